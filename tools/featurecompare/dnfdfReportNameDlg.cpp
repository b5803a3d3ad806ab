/*
 * Sends the options button of the report name dialog to the settings sheet, and both its Help
 * button and F1 to one help topic.
 */
#include "tools/featurecompare/dnfdfReportNameDlg.h"

#include "comparebase/dnOptSheet.h"
#include "comparebase/dnfdfDefs.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "pageframework/dialogs/ResourceHandles.h"

namespace {

constexpr int kReportViewsPage = 2;
constexpr unsigned kReportNameHelpTopic = 1007;
constexpr int kHtmlHelpContext = 15;

} // namespace

BEGIN_MESSAGE_MAP(dnfdfReportNameDlg, CReportNameDlg)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

dnfdfReportNameDlg::dnfdfReportNameDlg(const CString& keyPath, int binderAllowed, CWnd* parent)
    : CReportNameDlg(keyPath, binderAllowed, parent, kIds) {}

void dnfdfReportNameDlg::OnOptions() {
    const dnResLoader scope;
    dnOptSheet sheet(nullptr, false);
    // Start pages count from zero, so 2 opens the third page of the sheet.
    sheet.m_psh.nStartPage = kReportViewsPage;
    sheet.DoModal();
}

BOOL dnfdfReportNameDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The Help click is handled before the base class sees it; OnHelpInfo does not use its
    // argument, so null will do. Other commands must go on to the base class, or its buttons stop
    // responding.
    if (LOWORD(wParam) == IDHELP && HIWORD(wParam) == BN_CLICKED) {
        OnHelpInfo(nullptr);
        return TRUE;
    }
    return CReportNameDlg::OnCommand(wParam, lParam);
}

BOOL dnfdfReportNameDlg::OnHelpInfo(HELPINFO*) {
    const dnResLoader scope;
    GetHelpInstance()->ShowContextHelp(kReportNameHelpTopic, ResourceFilePath(kFdfIdsHelpFile),
                                       kHtmlHelpContext);
    return TRUE;
}
