/*
 * Hosts Compare Documents' dialogs inside an ActiveX control and drives the tool from script calls
 * and window commands. ConnectToUtils has to come first: it makes the module-wide application or
 * joins the existing one, and StartTools returns false without it. StartTools shows the
 * open-documents dialog; after that, commands sent to the control pass through OnCommand to
 * DoAction, which swaps the two dialogs or ends the tool. The control owns the open-documents
 * dialog, while the result dialog is fetched from the running comparison, so m_pCurWnd is a
 * borrowed pointer that has to be cleared or replaced before its window goes.
 */
#include "tools/docsdiff/CDocsDiffCtlCtrl.h"

#include "framework/app/dnResLoader.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "host/api/IKelvane.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/window/CDialog.h"
#include "tools/docsdiff/CDialogOpenPartFiles.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDefs.h"

BEGIN_MESSAGE_MAP(CDocsDiffCtlCtrl, COleControl)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CDocsDiffCtlCtrl, COleControl)
DISP_FUNCTION_ID(CDocsDiffCtlCtrl, "ConnectToUtils", dncod::kDispConnectToUtils, ConnectToUtils, VT_BOOL,
                 VTS_UNKNOWN)
DISP_FUNCTION_ID(CDocsDiffCtlCtrl, "StartCompDocs", dncod::kDispStartCompDocs, StartCompDocs, VT_BOOL,
                 VTS_NONE)
DISP_FUNCTION_ID(CDocsDiffCtlCtrl, "StartTools", dncod::kDispStartTools, StartTools, VT_BOOL, VTS_I4)
DISP_FUNCTION_ID(CDocsDiffCtlCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

namespace {

/// The control that made the tool application; only it ends the application when it goes. The
/// control of the pane a script's run opens joins the application the automation object made,
/// which lives on for the script's next calls.
CDocsDiffCtlCtrl* g_appOwner = nullptr;

/// The running comparison's result dialog, null when none.
CWnd* ResultWindow() {
    dncodComparison* comparison = g_pCODApp ? g_pCODApp->GetComparison() : nullptr;
    return comparison ? comparison->GetResultWindow() : nullptr;
}

// Enabled state follows visibility, so a hidden dialog does not go on taking input under the shown
// one. A null pointer or a window not yet created is ignored.
void Show(CWnd* window, bool show) {
    if (!window || !window->GetSafeHwnd())
        return;
    window->EnableWindow(show ? TRUE : FALSE);
    window->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show)
        window->SetFocus();
}

} // namespace

CDocsDiffCtlCtrl::CDocsDiffCtlCtrl() {
    InitializeIIDs(&dncod::kDispatchIid, &dncod::kEventsIid);
    SetPropertyPage(dncod::kIddPropPage, 200);
}

CDocsDiffCtlCtrl::~CDocsDiffCtlCtrl() {
    // The dialog goes while the application can still be reached, because DestroyOpenDialog also
    // withdraws it from there.
    DestroyOpenDialog();
    if (!g_pCODApp)
        return;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Another control may have connected since and become the command target; its registration is
    // left alone.
    if (g_pCODApp->GetCtrlWnd() == this)
        g_pCODApp->SetCtrlWnd(nullptr);
    if (g_appOwner != this)
        return;
    g_appOwner = nullptr;
    g_pCODApp->OnAppDestroyNotify();
    g_pCODApp = nullptr;
}

VARIANT_BOOL CDocsDiffCtlCtrl::ConnectToUtils(IUnknown* host) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // QueryInterface hands over a counted reference that this pointer holds. It is released when
    // an application already exists or Init fails, and detached when Init succeeds, since the
    // application then holds it. With a null host, Init receives null.
    kv::ComPtr<IKelvane> app;
    if (host)
        host->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(app.GetAddressOf()));
    // WS_EX_CONTROLPARENT lets keyboard navigation go into the child dialogs' own controls.
    if (GetSafeHwnd())
        ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    if (g_pCODApp) {
        app = nullptr;
    } else {
        auto* created = new dncodApp();
        g_pCODApp = created;
        g_appOwner = this;
        if (created->Init(app.Get()))
            app.Detach(); // the application keeps it
        else
            app = nullptr;
    }
    g_pCODApp->SetCtrlWnd(this);
    // The step expression sets parent to null, so the body runs at most once: it strips the modal
    // frame from the parent and the grandparent and climbs no further.
    for (CWnd* parent = GetParent(); parent; parent = nullptr) {
        parent->ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
        if (CWnd* grand = parent->GetParent())
            grand->ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
    }
    return VARIANT_TRUE;
}

VARIANT_BOOL CDocsDiffCtlCtrl::StartCompDocs() {
    return StartTools(dncod::kStartProperties);
}

VARIANT_BOOL CDocsDiffCtlCtrl::StartTools(long type) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!g_pCODApp)
        return VARIANT_FALSE;
    dnResLoader resources;
    if (g_pCODApp->GetComparison()) {
        AfxMessageBox(dncod::kIdsRunning, MB_OK);
        return VARIANT_FALSE;
    }
    // Runs even though no comparison exists, because a full EndRun also closes temporary copies
    // left by an earlier start. It has to precede SkipPlayBack and SetToolRunning below, as it
    // takes back both for the same tool id.
    g_pCODApp->EndRun(true);
    DestroyOpenDialog();
    dnkvAdminInterface* admin = g_pCODApp->GetAdminInterface();
    if (admin && g_pCODApp->GetHostApp()) {
        admin->SkipPlayBack(dncod::kToolId, g_pCODApp->GetHostApp());
        admin->SetToolRunning(dncod::kToolId);
    }
    m_pOpenDlg = std::make_unique<CDialogOpenPartFiles>(this, type);
    // Registered before Create, so that code running while the window is made can already find the
    // dialog through the application.
    g_pCODApp->SetOpenDlg(m_pOpenDlg.get());
    m_bShowingResults = false;
    if (!m_pOpenDlg->Create(dncod::kIddOpenDocuments, this)) {
        m_pCurWnd = nullptr;
        return VARIANT_TRUE;
    }
    m_pCurWnd = m_pOpenDlg.get();
    CRect bounds;
    GetClientRect(&bounds);
    // Moved without repainting, as the window is still to be shown and redrawn below.
    m_pOpenDlg->MoveWindow(bounds.left, bounds.top, bounds.Width(), bounds.Height(), FALSE);
    m_pOpenDlg->ShowWindow(SW_SHOW);
    m_pOpenDlg->RedrawWindow();
    return VARIANT_TRUE;
}

void CDocsDiffCtlCtrl::AboutBox() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog about(dncod::kIddAbout, this);
    about.DoModal();
}

BOOL CDocsDiffCtlCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word is the command and the high word the action. For example, 0x01A88002 splits
    // into command 32770 and action 424, the switch between the dialogs. The end command ignores
    // its high word.
    const UINT id = LOWORD(wParam);
    if (id != dncod::kCmdEndTool && id != dncod::kCmdAction)
        return COleControl::OnCommand(wParam, lParam);
    // The end event makes the container drop the pane and this control: it stays alive until
    // the handling is over.
    const dnCmdTargetPtr<CDocsDiffCtlCtrl> alive = dnHoldCmdTarget(this);
    DoAction(id == dncod::kCmdEndTool ? dncod::kActionEnd : HIWORD(wParam));
    return TRUE;
}

void CDocsDiffCtlCtrl::DoAction(UINT action) {
    // Without an open-documents window a switch request is not handled here and runs on to
    // EndTool. With one, it returns even when there is no result window to switch to, leaving the
    // display as it was.
    if (action == dncod::kActionSwitch && m_pOpenDlg && m_pOpenDlg->GetSafeHwnd()) {
        if (m_bShowingResults) {
            m_bShowingResults = false;
            Show(m_pCurWnd, false);
            Show(m_pOpenDlg.get(), true);
            m_pCurWnd = m_pOpenDlg.get();
        } else if (CWnd* results = ResultWindow()) {
            m_bShowingResults = true;
            Show(m_pCurWnd, false);
            m_pCurWnd = results;
            Show(results, true);
        }
        return;
    }
    if (action == dncod::kActionShowResults) {
        // The old window is hidden before m_pCurWnd is overwritten, since the pointer is the one
        // record of what is on show.
        if (m_pCurWnd && m_pCurWnd->GetSafeHwnd()) {
            m_pCurWnd->EnableWindow(FALSE);
            m_pCurWnd->ShowWindow(SW_HIDE);
        }
        m_pCurWnd = ResultWindow();
        if (m_pCurWnd) {
            CRect bounds;
            GetClientRect(&bounds);
            m_pCurWnd->MoveWindow(bounds.left, bounds.top, bounds.Width(), bounds.Height(), FALSE);
            Show(m_pCurWnd, true);
        }
        m_bShowingResults = true;
        return;
    }
    EndTool();
}

void CDocsDiffCtlCtrl::EndTool() {
    if (m_pOpenDlg)
        m_pOpenDlg->UnblockAllDocuments();
    // Cleared before EndRun, which ends the comparison and with it the result dialog this pointer
    // may refer to.
    m_pCurWnd = nullptr;
    m_bShowingResults = false;
    if (g_pCODApp) {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        g_pCODApp->EndRun(true);
    }
    // The sibling tools go with the dialog, after the comparison that used them.
    DestroyOpenDialog();
    // Fired last, when the run and the dialog are gone, because the container may drop the control
    // in response. The reference held in OnCommand keeps the object valid until this returns.
    FireEvent(dncod::kEventEndCompDocs);
}

void CDocsDiffCtlCtrl::DestroyOpenDialog() {
    // Nothing reaches the dialog through the control or the application once its window starts
    // going.
    std::unique_ptr<CDialogOpenPartFiles> dialog = std::move(m_pOpenDlg);
    if (!dialog)
        return;
    // A result window that is current stays current; the pointer is reset just when it refers to
    // the dialog being destroyed. The dialog object itself is deleted when the local owner leaves
    // scope.
    if (m_pCurWnd == dialog.get())
        m_pCurWnd = nullptr;
    if (g_pCODApp && g_pCODApp->GetOpenDlg() == dialog.get())
        g_pCODApp->SetOpenDlg(nullptr);
    if (dialog->GetSafeHwnd())
        dialog->DestroyWindow();
}

void CDocsDiffCtlCtrl::OnDraw(CDC* dc, const CRect& bounds, const CRect&) {
    // The control paints nothing of its own; each draw refits the current child to the control's
    // bounds.
    if (dc && m_pCurWnd && m_pCurWnd->GetSafeHwnd())
        m_pCurWnd->MoveWindow(bounds.left, bounds.top, bounds.Width(), bounds.Height(), TRUE);
}

void CDocsDiffCtlCtrl::OnDestroy() {
    // The comparison and the dialog are taken down before the base class handles the message,
    // while the control's window, their parent, still exists.
    if (g_pCODApp && g_pCODApp->GetComparison())
        g_pCODApp->EndRun(true);
    DestroyOpenDialog();
    COleControl::OnDestroy();
}
