/*
 * Connects the shared report dialogs to Geometry Analysis by giving them this module's control
 * ids, help topics and settings. The options button of the name dialog leads to
 * RunGckReportOptions, which reads and changes the part's report views through
 * dngckReportViewDocument. That adapter converts between the document's string arrays and the
 * dialogs' vectors.
 */
#include "tools/shapeaudit/dngckReportDialogs.h"

#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "pageframework/dialogs/dnReportOptionsDlg.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckKvDoc.h"
#include "tools/shapeaudit/dngckSettings.h"

namespace {

constexpr int kHelp = 9;
constexpr unsigned kNameHelpTopic = 1033;
constexpr int kHtmlHelpContext = 15;

// This module's ids of the shared add-view and report name dialogs.
const dnAddViewIds kGckAddViewIds{348, 434, 435, 440, 436, 1074};
const dnReportNameIds kGckReportNameIds{326, 400, 401, 403, 404, 405, 3};

// Defined after kGckAddViewIds because it takes that object in, and objects in one source file are
// initialised in the order of their definitions.
const dnReportOptionsParams kGckReportOptions{
    347, 433, L"bAdditionalViewsOpt", 1073, dngck::kIdsHelpFile, kGckAddViewIds};

} // namespace

std::vector<CString> dngckReportViewDocument::GetCustomViewNames() const {
    std::vector<CString> names;
    if (!m_document)
        return names;
    CStringArray list;
    m_document->GetCustomViewNames(list);
    for (int i = 0; i < list.GetSize(); ++i)
        names.push_back(list[i]);
    return names;
}

// GetReportViews leaves its argument alone when nothing is stored, so the fresh array makes that
// case an empty result.
std::vector<CString> dngckReportViewDocument::CopyViewIDList() const {
    std::vector<CString> names;
    if (!m_document)
        return names;
    CStringArray list;
    m_document->GetReportViews(list);
    for (int i = 0; i < list.GetSize(); ++i)
        names.push_back(list[i]);
    return names;
}

// Replaces the whole stored list; an empty vector clears it.
void dngckReportViewDocument::SetViewIDList(const std::vector<CString>& names) {
    if (!m_document)
        return;
    CStringArray list;
    for (const CString& name : names)
        list.Add(name);
    m_document->SetReportViews(list);
}

dngckReportNameDlg::dngckReportNameDlg(dngckKvDoc* document, const CString& keyPath, int package,
                                       CWnd* parent)
    : CReportNameDlg(keyPath, package, parent, kGckReportNameIds), m_document(document) {}

// The result is dropped, so cancelling the options leaves the name dialog open as it was.
void dngckReportNameDlg::OnOptions() {
    RunGckReportOptions(m_document);
}

BOOL dngckReportNameDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Help is answered here and reported as handled with TRUE, so the base class does not see it;
    // other commands go on to the base.
    if (LOWORD(wParam) == kHelp) {
        GetHelpInstance()->ShowContextHelp(kNameHelpTopic, ResourceFilePath(dngck::kIdsHelpFile),
                                           kHtmlHelpContext);
        return TRUE;
    }
    return CReportNameDlg::OnCommand(wParam, lParam);
}

// Without an application there is no settings key or view map to work on, which counts as a
// cancel.
int RunGckReportOptions(dngckKvDoc* document) {
    if (!g_pGCKApp)
        return IDCANCEL;
    dnResLoader scope;
    // Declared before the dialog, which is given its address, so that it is destroyed after it.
    dngckReportViewDocument views(document);
    dnReportOptionsDlg dialog(kGckReportOptions, g_pGCKApp->GetReportSettingsKey(), &views,
                              g_pGCKApp->GetViewMaps());
    return static_cast<int>(dialog.DoModal());
}
