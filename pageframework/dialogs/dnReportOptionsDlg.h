// The report options dialog the tools share: the current view only, or additional views chosen
// through the add-view dialog, kept in the tool's settings key. Each tool gives its own template,
// value name, add-views button and help topic.
#pragma once

#include "framework/app/dnViewNameMap.h"
#include "pageframework/dialogs/CAddViewInRep.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CDialog.h"

class CSettingsKey;

/// What differs between the tools that show the dialog.
struct dnReportOptionsParams {
    UINT templateId;
    /// The add-views button; the radio group is 381/382 and the reset button 404 in every tool.
    UINT addViewsButton;
    /// The settings value of the radio choice ("AdditionalViewsOpt", "bAdditionalViewsOpt").
    const wchar_t* choiceValue;
    UINT helpTopic;
    /// The string of the tool's help file name in its resource library.
    UINT helpFileString;
    /// The tool's ids of the add-view dialog.
    dnAddViewIds addViewIds = {};
};

class dnReportOptionsDlg : public CDialog {
public:
    /// The controls every tool's copy of the template shares: the view radios and the reset button.
    enum Control : int {
        kIdCurrentViewOnly = 381,
        kIdAdditionalViews = 382,
        kIdReset = 404,
    };

    /// `settings` holds the choice, "ViewIDList" and "UserDefinedViewList"; `views` is the tool
    /// application's view-name map. None is owned.
    dnReportOptionsDlg(const dnReportOptionsParams& params, CSettingsKey* settings,
                       dnAddViewDocument* document, const dnViewNameMap& views, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;

    /// The numbers of the chosen standard views, each followed by ",".
    CString m_viewList;
    CButton m_addViews;
    /// 0: the current view only (381); 1: additional views (382); -1 until initialised.
    int m_additionalViews = -1;

private:
    void ShowHelp();

    dnReportOptionsParams m_params;
    CSettingsKey* m_settings;
    dnAddViewDocument* m_document;
    const dnViewNameMap& m_views;
};
