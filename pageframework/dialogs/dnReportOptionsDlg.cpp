/*
 * Runs a modal dialog that edits one radio choice and one list of views and keeps both in a
 * settings key. OnInitDialog reads the key into the members and pushes them to the controls,
 * OnCommand reacts to clicks while the dialog is open, and OnOK pulls the controls back and writes
 * the key. The add-views button opens a second dialog whose result replaces m_viewList in memory,
 * so it reaches the key when this dialog is closed with OK.
 */
#include "pageframework/dialogs/dnReportOptionsDlg.h"

#include "framework/app/dnContextHelp.h"
#include "framework/settings/CSettingsKey.h"
#include "pageframework/dialogs/CAddViewInRep.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "platform/mfc/window/DataExchange.h"

namespace {

constexpr int kHelp = 9;
constexpr int kHtmlHelpContext = 15;

} // namespace

dnReportOptionsDlg::dnReportOptionsDlg(const dnReportOptionsParams& params, CSettingsKey* settings,
                                       dnAddViewDocument* document, const dnViewNameMap& views, CWnd* parent)
    : CDialog(params.templateId, parent), m_params(params), m_settings(settings), m_document(document),
      m_views(views) {}

void dnReportOptionsDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, static_cast<int>(m_params.addViewsButton), m_addViews);
    DDX_Radio(dx, kIdCurrentViewOnly, m_additionalViews);
}

BOOL dnReportOptionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // With a null key the members keep the values they had, and a choice of -1 leaves both radios
    // unchecked and the add-views button enabled.
    if (m_settings) {
        m_settings->GetIntValue(m_params.choiceValue, m_additionalViews);
        m_settings->GetStringValue(L"ViewIDList", m_viewList);
    }
    if (m_additionalViews == 0)
        m_addViews.EnableWindow(FALSE);
    // The exchange in the base call ran before the settings were read, so the radios need a second
    // one.
    UpdateData(FALSE);
    return TRUE;
}

void dnReportOptionsDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_settings) {
        m_settings->SetIntValue(m_params.choiceValue, m_additionalViews);
        m_settings->SetStringValue(L"ViewIDList", m_viewList);
        // Each name is followed by "@", so views A and B are stored as "A@B@", the form
        // dnKeepListedViews splits.
        CString names;
        if (m_document)
            for (const CString& name : m_document->CopyViewIDList())
                names += name + L"@";
        m_settings->SetStringValue(L"UserDefinedViewList", names);
        m_settings->SaveValues();
    }
    CDialog::OnOK();
}

BOOL dnReportOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id == kIdCurrentViewOnly) {
        m_addViews.EnableWindow(FALSE);
        return TRUE;
    }
    if (id == kIdAdditionalViews) {
        m_addViews.EnableWindow(TRUE);
        return TRUE;
    }
    if (id == kIdReset) {
        // Reset puts back the choice but leaves m_viewList as it is, and stores nothing until OK.
        m_additionalViews = 0;
        m_addViews.EnableWindow(FALSE);
        UpdateData(FALSE);
        return TRUE;
    }
    if (id == static_cast<int>(m_params.addViewsButton)) {
        CAddViewInRep addViews(m_viewList, m_document, m_views, this, m_params.addViewIds);
        if (addViews.DoModal() == IDOK)
            m_viewList = addViews.m_standardViews;
        return TRUE;
    }
    if (id == kHelp) {
        ShowHelp();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void dnReportOptionsDlg::ShowHelp() {
    GetHelpInstance()->ShowContextHelp(m_params.helpTopic, ResourceFilePath(m_params.helpFileString),
                                       kHtmlHelpContext);
}
