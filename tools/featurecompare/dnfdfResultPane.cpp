/*
 * Creates the result dialog inside the application's task pane, links it to the comparison and
 * hands its ownership to the hosting control. The task pane has to come first, since the control
 * is looked up only after it exists.
 */
#include "tools/featurecompare/dnfdfResultPane.h"

#include <memory>

#include "framework/app/dnResLoader.h"
#include "tools/featurecompare/CFeatureCompareCtlCtrl.h"
#include "tools/featurecompare/dnVoziRadoResultDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"

void dnfdfShowResultInOwnPane(dnfdfDiffSet* set) {
    if (!set || !g_pFDFApp)
        return;
    g_pFDFApp->CreateTaskPaneViewForResultDlg();
    // The pane's control connected itself to the application: it is the control window now.
    CFeatureCompareCtlCtrl* control = g_pFDFApp->GetCtrlWnd();
    if (!control)
        return;
    auto owned = std::make_unique<dnVoziRadoResultDlg>(set, control);
    dnVoziRadoResultDlg* pane = owned.get();
    set->SetResultDlg(pane);
    BOOL created = FALSE;
    {
        dnResLoader resources;
        created = pane->CreatePane(control);
    }
    if (!created) {
        // The dialog is destroyed when `owned` goes out of scope on this return, so the comparison
        // must not keep a pointer to it.
        set->SetResultDlg(nullptr);
        return;
    }
    pane->ShowWindow(SW_SHOW);
    // Ownership passes to the control here; `pane` stays usable below only as long as the control
    // keeps the dialog.
    control->SetDialog(std::move(owned));
    if (CWnd* main = AfxGetMainWnd())
        main->ShowWindow(SW_SHOWMAXIMIZED);
    if (CWnd* close = pane->GetDlgItem(dnVoziRadoResultDlg::kCloseButton)) {
        close->ShowWindow(SW_SHOW);
        close->EnableWindow(TRUE);
    }
    pane->UpdateWindow();
}

void dnfdfReselectResultNodes(dnVoziRadoResultDlg* pane) {
    if (pane)
        pane->ReselectNodes();
}
