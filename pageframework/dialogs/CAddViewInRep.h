// Choosing the views a report shows: the host's nine standard views and the model's named views.
#pragma once

#include "framework/app/dnViewNameMap.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/CListCtrl.h"

#include <vector>

/// What the dialog needs of the tool's document.
class dnAddViewDocument {
public:
    virtual ~dnAddViewDocument() = default;
    /// The model's named views, the standard views left out.
    virtual std::vector<CString> GetCustomViewNames() const = 0;
    /// A copy of the chosen named views.
    virtual std::vector<CString> CopyViewIDList() const = 0;
    virtual void SetViewIDList(const std::vector<CString>& names) = 0;
};

/// The add-view dialog's resource ids: each module's resource library has its own.
struct dnAddViewIds {
    UINT templateId = 326;
    int addSelected = 1075;
    int removeSelected = 1076;
    int addAll = 1078;
    int removeAll = 1079;
    unsigned helpTopic = 1074;
};

/// The standard views travel as view numbers each followed by a comma ("1,3,7,").
class CAddViewInRep : public CDialog {
public:
    /// The two view lists of every tool's copy of the template: chosen and available.
    enum Control : int {
        kIdChosen = 1074,
        kIdAvailable = 1110,
    };

    /// `views` is the tool application's view-name map.
    CAddViewInRep(const CString& standardViews, dnAddViewDocument* document, const dnViewNameMap& views,
                  CWnd* parent = nullptr, const dnAddViewIds& ids = {});

    /// After IDOK: the new choice of standard views.
    CString m_standardViews;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    /// Appends `text` to the chosen list unless it is there already.
    void AddChosen(const CString& text);
    void AddSelected(bool all);
    void RemoveSelected();
    void ShowHelp();

    dnAddViewDocument* m_document;
    const dnViewNameMap& m_views;
    dnAddViewIds m_ids;
    CListCtrl m_chosen;
    CListCtrl m_available;
};
