/*
 * Carries one comparison run inside an ActiveX control, from connection to end event.
 * ConnectToUtils has to come first, because it makes the global application that StartCompBOMs and
 * the dialogs work on. StartCompBOMs then creates the selection dialog as a child, and that
 * dialog's closing command leads through OnCommand to EndRun. The control owns the dialog, and
 * every way out passes through DestroySelections.
 */
#include "tools/bomdiff/CBomDiffCtlCtrl.h"

#include "framework/app/dnResLoader.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "host/api/IKelvane.h"
#include "platform/com/ComPtr.h"
#include "tools/bomdiff/CSelectionsDlg.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"
#include "tools/bomdiff/dnbomDefs.h"

BEGIN_MESSAGE_MAP(CBomDiffCtlCtrl, COleControl)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CBomDiffCtlCtrl, COleControl)
DISP_FUNCTION_ID(CBomDiffCtlCtrl, "ConnectToUtils", 1, ConnectToUtils, VT_BOOL, VTS_UNKNOWN)
DISP_FUNCTION_ID(CBomDiffCtlCtrl, "StartCompBOMs", 2, StartCompBOMs, VT_BOOL, VTS_NONE)
DISP_FUNCTION_ID(CBomDiffCtlCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

CBomDiffCtlCtrl::CBomDiffCtlCtrl() {
    InitializeIIDs(&dnbom::kDispatchIid, &dnbom::kEventsIid);
    SetPropertyPage(dnbom::kIddPropPage, 200);
}

CBomDiffCtlCtrl::~CBomDiffCtlCtrl() {
    // The dialog's window goes while the application is still there, and the global pointer is
    // cleared last, so later users that test it find null.
    DestroySelections();
    if (g_pBOMApp)
        g_pBOMApp->OnAppDestroyNotify();
    g_pBOMApp = nullptr;
}

VARIANT_BOOL CBomDiffCtlCtrl::ConnectToUtils(IUnknown* lpKvlWrks) {
    // A call from the container arrives with the caller's MFC module state; this switches to the
    // module's own for the length of the method.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Held until a started application takes the reference; released when it will not start.
    kv::ComPtr<IKelvane> host;
    if (lpKvlWrks)
        lpKvlWrks->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(host.GetAddressOf()));
    // A second connection replaces the application instead of leaving it listening.
    if (g_pBOMApp)
        g_pBOMApp->OnAppDestroyNotify();
    g_pBOMApp = new CdnCompBOMsApp(nullptr);
    if (g_pBOMApp->Init(host.Get())) {
        host.Detach();
        g_pBOMApp->SetCtrlWnd(this);
    }
    return VARIANT_TRUE;
}

VARIANT_BOOL CBomDiffCtlCtrl::StartCompBOMs() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CdnCompBOMsApp* app = dnbomStartedApp();
    if (!app) {
        // Nothing can run without the tool's texts: the pane goes at once.
        FireEvent(dnbom::kEventEndCompBOMs);
        return VARIANT_FALSE;
    }
    dnResLoader resources;
    dnkvAdminInterface* admin = app->GetAdminInterface();
    // Without the admin interface or the host application these two steps are skipped, but the
    // dialog still opens.
    if (admin && app->GetHostApp()) {
        admin->SkipPlayBack(dnbom::kToolId, app->GetHostApp());
        admin->SetToolRunning(dnbom::kToolId);
    }
    // DestroySelections only moves the old dialog to m_retired; the reset after it is what deletes
    // the object.
    DestroySelections();
    m_retired.reset();
    // Passing a parent makes the dialog interactive; without one it would take itself for silent.
    m_selections = std::make_unique<CSelectionsDlg>(this);
    m_selections->Create(dnbom::kIddSelections, this);
    m_selections->ShowWindow(SW_SHOW);
    m_selections->RedrawWindow();
    return VARIANT_TRUE;
}

void CBomDiffCtlCtrl::AboutBox() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog about(dnbom::kIddAbout, this);
    about.DoModal();
}

BOOL CBomDiffCtlCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    // CSelectionsDlg::OnCancel sends this command with code 2, which passes the test.
    if (LOWORD(wParam) != dnbom::kCmdSelectionsDone || HIWORD(wParam) == 1)
        return COleControl::OnCommand(wParam, lParam);
    // The end event makes the container drop the pane and its control: this object stays alive
    // until the handling is over.
    const dnCmdTargetPtr<CBomDiffCtlCtrl> alive = dnHoldCmdTarget(this);
    EndRun();
    return COleControl::OnCommand(wParam, lParam);
}

void CBomDiffCtlCtrl::EndRun() {
    // The temporary documents are closed while the dialog still exists. The event is fired last,
    // since the container may drop the control on it.
    if (g_pBOMApp)
        g_pBOMApp->CloseTemporaryDocs();
    DestroySelections();
    FireEvent(dnbom::kEventEndCompBOMs);
}

void CBomDiffCtlCtrl::DestroySelections() {
    if (!m_selections)
        return;
    // Moved before the window is destroyed, so that a repeated call or a draw during the
    // destruction finds no dialog and does nothing.
    m_retired = std::move(m_selections);
    if (m_retired->GetSafeHwnd())
        m_retired->DestroyWindow();
}

void CBomDiffCtlCtrl::OnDraw(CDC* dc, const CRect& bounds, const CRect&) {
    // The control paints nothing itself; a draw only fits the dialog to the control's bounds.
    if (dc && m_selections && m_selections->GetSafeHwnd())
        m_selections->MoveWindow(bounds.left, bounds.top, bounds.Width(), bounds.Height(), TRUE);
}

void CBomDiffCtlCtrl::OnDestroy() {
    DestroySelections();
    COleControl::OnDestroy();
}
