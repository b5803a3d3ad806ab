/*
 * Connects the tool application to the host and switches the page shown in the control between the
 * part selection and the result dialog. ConnectToUtils has to come first, because StartGeomDiff
 * returns false without m_pTheApp. StartGeomDiff makes and owns the part-selection dialog, while
 * ShowResults hides it and borrows the window of the current comparison. m_page points at the page
 * in front, and drawing fits it to the control. A run's end, by command or by Escape, goes out as
 * event 1.
 */
#include "tools/shapediff/CShapeDiffCtlCtrl.h"

#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "host/api/IKelvane.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CGDFDialogOpenPartFiles.h"
#include "tools/shapediff/CResultDlg.h"

namespace {

constexpr UINT kIdsStartRefused = 241;
constexpr UINT kIdsHelpFile = 211;
/// HTML Help's "show the topic of a context number".
constexpr int kHelpContext = 15;

/// The control that made the tool application; only it ends the application when it goes (a
/// second control in the application's own pane must not end what it did not start).
CShapeDiffCtlCtrl* g_appOwner = nullptr;

} // namespace

BEGIN_DISPATCH_MAP(CShapeDiffCtlCtrl, COleControl)
DISP_FUNCTION_ID(CShapeDiffCtlCtrl, "ConnectToUtils", 1, ConnectToUtils, VT_BOOL, VTS_UNKNOWN)
DISP_FUNCTION_ID(CShapeDiffCtlCtrl, "StartGeomDiff", 2, StartGeomDiff, VT_BOOL, VTS_NONE)
END_DISPATCH_MAP()

CShapeDiffCtlCtrl::CShapeDiffCtlCtrl() {
    InitializeIIDs(&DIID__DShapeDiffCtl, &DIID__DShapeDiffCtlEvents);
    SetPropertyPage(200, 200);
}

CShapeDiffCtlCtrl::~CShapeDiffCtlCtrl() {
    // This comes first because it unregisters the dialog from the application, which Terminate
    // below may delete.
    ClosePartSelection();
    // The result dialog belongs to its comparison, which destroys it when it ends.
    m_resultDialog = nullptr;
    m_page = nullptr;
    if (m_pTheApp && m_pTheApp->GetCtrlWnd() == this)
        m_pTheApp->SetCtrlWnd(nullptr);
    if (g_appOwner == this) {
        g_appOwner = nullptr;
        if (CAddInApp* app = m_pTheApp)
            app->Terminate();
    }
}

VARIANT_BOOL CShapeDiffCtlCtrl::ConnectToUtils(LPUNKNOWN host) {
    kv::ComPtr<IKelvane> application;
    if (host)
        host->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(application.GetAddressOf()));
    // An existing application is only bound to this control; g_appOwner stays with the control
    // that made it, so destroying this one will not end it.
    if (m_pTheApp) {
        m_pTheApp->SetCtrlWnd(this);
        return VARIANT_TRUE;
    }
    if (!application)
        return VARIANT_FALSE;
    // Detach hands the host reference over without releasing it, so `application` is empty from
    // here on.
    if (!CAddInApp::Make(application.Detach())) {
        m_pTheApp->Terminate(); // deletes the application and clears m_pTheApp
        return VARIANT_FALSE;
    }
    CAddInApp* app = m_pTheApp;
    g_appOwner = this;
    app->SetCtrlWnd(this);
    // The pane and its frame lose the dialog border the control's window class gave them.
    if (CWnd* parent = GetParent()) {
        parent->ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
        if (CWnd* frame = parent->GetParent())
            frame->ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
    }
    return VARIANT_TRUE;
}

VARIANT_BOOL CShapeDiffCtlCtrl::StartGeomDiff() {
    CAddInApp* app = m_pTheApp;
    if (!app)
        return VARIANT_FALSE;
    dnkvAdminInterface* admin = app->GetDNAdmin();
    if (admin && app->GetKVptr())
        admin->SkipPlayBack(kGdfToolId, app->GetKVptr());
    dnResLoader resources;
    if (app->GetDiffSetCount() > 0) {
        AfxMessageBox(CAddInApp::LoadResourceText(kIdsStartRefused), MB_OK);
        return VARIANT_FALSE;
    }
    app->DeleteAllDiffSets();
    if (admin)
        admin->SetToolRunning(kGdfToolId);
    // The local pointer owns the dialog until its window exists. If Create fails, the
    // application's pointer is cleared before the dialog is deleted on return, so it never
    // dangles.
    auto dialog = std::make_unique<CGDFDialogOpenPartFiles>(this);
    app->SetOpenDialog(dialog.get());
    if (!dialog->Create(kGdfIddPartSelection, this)) {
        app->SetOpenDialog(nullptr);
        return VARIANT_FALSE;
    }
    dialog->ShowWindow(SW_SHOW);
    dialog->Invalidate(TRUE);
    dialog->UpdateWindow();
    dialog->EnableControls(TRUE);
    // An earlier dialog goes only now. The application already has the new one registered, so the
    // comparison in ClosePartSelection fails and that registration survives.
    ClosePartSelection();
    m_page = dialog.get();
    m_partSelection = std::move(dialog);
    return VARIANT_TRUE;
}

void CShapeDiffCtlCtrl::ClosePartSelection() {
    if (!m_partSelection)
        return;
    if (m_pTheApp && m_pTheApp->GetOpenDialog() == m_partSelection.get())
        m_pTheApp->SetOpenDialog(nullptr);
    // The window goes while the object still exists, so messages sent during destruction still
    // find their handler object.
    if (m_partSelection->GetSafeHwnd())
        m_partSelection->DestroyWindow();
    m_partSelection.reset();
}

void CShapeDiffCtlCtrl::FireEndGeomDiff() {
    FireEvent(1);
}

void CShapeDiffCtlCtrl::ShowResults() {
    if (m_page && m_partSelection && m_partSelection->GetSafeHwnd())
        m_partSelection->ShowWindow(SW_HIDE);
    CDiffSet* set = m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
    // Without a comparison, or when its window is not a CDialog, this gives null; m_page then
    // becomes null too and no page is shown.
    m_resultDialog = set ? dynamic_cast<CDialog*>(set->m_pResultWnd) : nullptr;
    if (m_resultDialog && m_partSelection)
        if (CWnd* button = m_resultDialog->GetDlgItem(CResultDlg::kNewComparison))
            button->EnableWindow(TRUE);
    m_page = m_resultDialog;
    if (m_page && m_page->GetSafeHwnd()) {
        CRect bounds;
        GetClientRect(&bounds);
        m_page->MoveWindow(&bounds, TRUE);
        m_page->ShowWindow(SW_SHOW);
    }
    UpdateWindow();
}

// The low word is the command number; the notification code in the high word is ignored.
BOOL CShapeDiffCtlCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kGdfCmdEndRun) {
        // The end event makes the container drop the pane and this control: it stays alive until
        // the handling is over, and its window, gone with the pane, handles nothing more.
        const dnCmdTargetPtr<CShapeDiffCtlCtrl> alive = dnHoldCmdTarget(this);
        FireEndGeomDiff();
        return TRUE;
    }
    return COleControl::OnCommand(wParam, lParam);
}

// Escape is taken here before any dialog can handle it. Documents are unblocked before the event,
// because the container may drop the control in response; TRUE stops further dispatch.
BOOL CShapeDiffCtlCtrl::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        if (m_pTheApp)
            m_pTheApp->UnBlockAllOpenDocuments();
        FireEndGeomDiff();
        return TRUE;
    }
    return COleControl::PreTranslateMessage(msg);
}

void CShapeDiffCtlCtrl::OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) {
    COleControl::OnDraw(dc, bounds, invalid);
    if (m_page && m_page->GetSafeHwnd())
        m_page->MoveWindow(&bounds, TRUE);
}

CString dngdfLoadResString(UINT id) {
    dnResLoader resources;
    return CAddInApp::LoadResourceText(id);
}

CString dngdfGetHelpFilePath() {
    // Without an application the folder is empty and the result is the bare file name.
    const CString folder = m_pTheApp ? m_pTheApp->GetGeomDiffLanguageFolder() : CString();
    return folder + dngdfLoadResString(kIdsHelpFile);
}

void dngdfShowHelp(unsigned context) {
    GetHelpInstance()->ShowHtmlHelpTopic(kHelpContext, dngdfGetHelpFilePath(), context);
}

CString dngdfFixPathSeparators(const CString& path) {
    CString fixed = path;
    // Starting at index 2 leaves a leading double separator alone: "C:/a/b" becomes "C:\a\b", and
    // "//srv/a" becomes "//srv\a".
    for (int i = 2; i < fixed.GetLength(); ++i)
        if (fixed[i] == L'/')
            fixed.SetAt(i, L'\\');
    return fixed;
}
