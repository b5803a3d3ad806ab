/*
 * Runs the tool from a host task pane: connecting creates the application object, Init builds the
 * dialog and opens the paint set, and EndTool closes the set and fires the closing event.
 * ConnectToDadiVuvid has to come first, because Init returns at once without an initialised
 * application. Controls share the application through g_pFPTApp, while g_appOwner records which
 * control made it, so another control can go without ending it.
 */
#include "tools/featurebrush/CFeatureBrushCtlCtrl.h"

#include "framework/app/dnResLoader.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ComPtr.h"
#include "tools/featurebrush/dnfptApp.h"
#include "tools/featurebrush/dnfptGuards.h"
#include "tools/featurebrush/dnfptMainDlg.h"
#include "tools/featurebrush/dnfptSet.h"

namespace {

/// The control that made the tool application; only it ends the application when it goes.
CFeatureBrushCtlCtrl* g_appOwner = nullptr;

} // namespace

BEGIN_DISPATCH_MAP(CFeatureBrushCtlCtrl, COleControl)
DISP_FUNCTION_ID(CFeatureBrushCtlCtrl, "ConnectToDadiVuvid", 1, ConnectToDadiVuvid, VT_BOOL, VTS_DISPATCH)
DISP_FUNCTION_ID(CFeatureBrushCtlCtrl, "Init", 2, Init, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

CFeatureBrushCtlCtrl::CFeatureBrushCtlCtrl() {
    InitializeIIDs(&DIID__DFeatureBrushCtl, &DIID__DFeatureBrushCtlEvents);
    SetPropertyPage(200, 200);
}

// OnFinalRelease leaves mainDialog null, so the dialog part does nothing when that has already
// run.
CFeatureBrushCtlCtrl::~CFeatureBrushCtlCtrl() {
    if (mainDialog) {
        if (mainDialog->GetSafeHwnd())
            mainDialog->DestroyWindow();
        delete mainDialog;
        mainDialog = nullptr;
    }
    if (g_appOwner == this) {
        g_appOwner = nullptr;
        if (dnfptKvApp* app = g_pFPTApp) {
            // Ending the application deletes the paint set, so the set's pointer to this
            // half-destroyed control is cleared beforehand.
            if (app->paintSet && app->paintSet->control == this)
                app->paintSet->control = nullptr;
            g_pFPTApp = nullptr;
            app->OnAppDestroyNotify();
        }
    } else if (g_pFPTApp && g_pFPTApp->paintSet && g_pFPTApp->paintSet->control == this) {
        // Another control made the application: it lives on and just loses its set's pointer to
        // this control.
        g_pFPTApp->paintSet->control = nullptr;
    }
}

void CFeatureBrushCtlCtrl::OnFinalRelease() {
    if (mainDialog) {
        if (mainDialog->GetSafeHwnd())
            mainDialog->DestroyWindow();
        delete mainDialog;
        mainDialog = nullptr;
    }
    COleControl::OnFinalRelease();
}

VARIANT_BOOL CFeatureBrushCtlCtrl::ConnectToDadiVuvid(LPDISPATCH host) {
    kv::ComPtr<IKelvane> application;
    if (!host || FAILED(host->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&application))) ||
        !application)
        return VARIANT_FALSE;
    // A later control joins the existing application; the reference queried above is released by
    // its smart pointer.
    if (g_pFPTApp)
        return VARIANT_TRUE;
    auto* app = new dnfptKvApp();
    g_pFPTApp = app;
    g_appOwner = this;
    app->Init(application.Detach()); // takes over the reference; a failed start refuses every entry later
    return VARIANT_TRUE;
}

void CFeatureBrushCtlCtrl::Init() {
    dnfptKvApp* app = g_pFPTApp;
    if (!app || !app->IsInitialised())
        return;
    resourcePath = app->GetResourcePath();
    if (mainDialog)
        return;
    mainDialog = new dnfptMainDlg(this);
    {
        dnResLoader resources;
        if (!mainDialog->Create(kFptIddMainDialog, this))
            return;
    }
    mainDialog->ShowWindow(SW_SHOW);
    app->OpenPaintSet(this);
    // Read back from the application and not from the call's result: if a set was already open,
    // this is that set.
    paintSet = app->paintSet;
    if (paintSet) {
        // Keeps the part's selection event from feeding the set while the present selection is
        // handed over.
        dnfptBusy busy;
        dnResLoader resources;
        BuildPaintableIdTable();
        DNFpArray<IFeature*> selected;
        IModelDoc* document = nullptr;
        app->GetSelectedFeatures(selected, &document);
        paintSet->OnSelectionChanged(selected, document);
        // The features came with counted references, which are given back here.
        dnReleaseReferences(selected);
    }
    mainDialog->RefreshLists();
}

void CFeatureBrushCtlCtrl::FireEndDadiVuvid() {
    // The loader releases this control from inside the event: keep it alive until we return.
    const dnCmdTargetPtr<CFeatureBrushCtlCtrl> alive = dnHoldCmdTarget(this);
    FireEvent(1);
}

void CFeatureBrushCtlCtrl::EndTool() {
    // A close during a paint waits for the paint's end (the dialog then asks again).
    if (dnfptFlags::busy) {
        if (mainDialog)
            mainDialog->RequestClose();
        return;
    }
    if (dnfptKvApp* app = g_pFPTApp; app && app->paintSetOpen && app->paintSet)
        app->ClosePaintSet();
    // The set has been deleted by now, so the pointer goes before the event lets other code run.
    paintSet = nullptr;
    FireEndDadiVuvid();
}

short CFeatureBrushCtlCtrl::SelectTarget(int index) {
    if (!mainDialog)
        return 0;
    mainDialog->SelectTargetRow(index);
    return -1;
}

BOOL CFeatureBrushCtlCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kFptCmdEndTool) {
        EndTool();
        return TRUE;
    }
    return COleControl::OnCommand(wParam, lParam);
}

BOOL CFeatureBrushCtlCtrl::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        // The dialog passes its own Escape key to this method too, so both windows end the tool in
        // the same way.
        EndTool();
        return TRUE;
    }
    return COleControl::PreTranslateMessage(msg);
}

void CFeatureBrushCtlCtrl::OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) {
    COleControl::OnDraw(dc, bounds, invalid);
    // The dialog fills the control, so it follows the bounds of the draw.
    if (mainDialog && mainDialog->GetSafeHwnd())
        mainDialog->MoveWindow(&bounds, TRUE);
}
