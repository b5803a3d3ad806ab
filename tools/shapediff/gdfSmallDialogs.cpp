/*
 * Routes the options and help actions of two small dialogs to the shared options sheet and help
 * call, and places the progress window. In both dialogs the help command and F1 meet in OnHelp, so
 * one topic number serves both routes.
 */
#include "tools/shapediff/gdfSmallDialogs.h"

#include "framework/app/dnResLoader.h"
#include "host/api/IFrame.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/com/ComPtr.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CPropertySheetOptions.h"
#include "tools/shapediff/CShapeDiffCtlCtrl.h"

namespace {
constexpr int kHelpButton = 9;
constexpr unsigned kReportNameHelp = 1015;
constexpr unsigned kSaveResultsHelp = 1069;
} // namespace

BEGIN_MESSAGE_MAP(dngdfReportNameDlg, CReportNameDlg)
ON_COMMAND(kHelpButton, OnHelp)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

void dngdfReportNameDlg::OnOptions() {
    CPropertySheetOptions::ShowModal(CPropertySheetOptions::kReportPage);
}

void dngdfReportNameDlg::OnHelp() {
    dngdfShowHelp(kReportNameHelp);
}

BOOL dngdfReportNameDlg::OnHelpInfo(HELPINFO*) {
    OnHelp();
    // TRUE without a call to the base class ends the F1 message here.
    return TRUE;
}

BEGIN_MESSAGE_MAP(CSaveVolDiffResults, CDialog)
ON_BN_CLICKED(CSaveVolDiffResults::kDoNotSave, OnDoNotSave)
ON_COMMAND(kHelpButton, OnHelp)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

void CSaveVolDiffResults::OnHelp() {
    dngdfShowHelp(kSaveResultsHelp);
}

BOOL CSaveVolDiffResults::OnHelpInfo(HELPINFO*) {
    OnHelp();
    return TRUE;
}

void CenterProgressWindow() {
    dnMultiProgressDlg* progress = dnMultiProgressIndicator::Current();
    if (!progress || !progress->GetSafeHwnd() || !m_pTheApp)
        return;
    kv::ComPtr<IFrame> frame;
    // Attach adds no reference, so the release at the end of the scope gives back the one that
    // came with the pointer.
    frame.Attach(m_pTheApp->GetFramePtr());
    LONG left = 0, top = 0, right = 0, bottom = 0;
    if (!frame || FAILED(frame->GetMainWindowRect(&left, &top, &right, &bottom)))
        return;
    CRect own;
    progress->GetWindowRect(&own);
    // The cast cuts towards zero: with left 100, right 1100 and a window 301 wide, 600 - 150.5 =
    // 449.5 gives x = 449.
    const int x = static_cast<int>((left + right) / 2 - own.Width() / 2.0);
    const int y = static_cast<int>((top + bottom) / 2 - own.Height() / 2.0);
    progress->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    progress->Invalidate();
}
