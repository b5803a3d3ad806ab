#include "tools/filterpick/CFilterPickCtlCtrl.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/dnResLoader.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "host/api/IKelvane.h"
#include "platform/mfc/CWinApp.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslMainDlg.h"

#include <memory>
#include <utility>

namespace {

constexpr long kToolId = 4;
constexpr UINT kAlreadyRunning = 2687;
constexpr UINT kNoPart = 2689;

/// A resource string of the tool's language library.
CString ToolString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CFilterPickCtlCtrl, COleControl)
ON_WM_ACTIVATE()
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CFilterPickCtlCtrl, COleControl)
DISP_FUNCTION_ID(CFilterPickCtlCtrl, "ConnectToUtils", 1, ConnectToUtils, VT_BOOL, VTS_UNKNOWN)
DISP_FUNCTION_ID(CFilterPickCtlCtrl, "StartVovozAvevuv", 2, StartVovozAvevuv, VT_BOOL, VTS_NONE)
DISP_FUNCTION_ID(CFilterPickCtlCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

CFilterPickCtlCtrl::CFilterPickCtlCtrl() {
    InitializeIIDs(&IID_DFilterPickCtl, &IID_DFilterPickCtlEvents);
    SetPropertyPage(IDD_PROPPAGE_FILTERPICKCTL, IDS_FILTERPICKCTL_PPG_CAPTION);
    g_pPSLMainDialog = nullptr;
}

CFilterPickCtlCtrl::~CFilterPickCtlCtrl() {
    CloseMainDialog();
    if (dnpslApp* app = g_pPSLApp) {
        g_pPSLApp = nullptr;
        app->OnAppDestroyNotify();
        dnResLoader::SetApplication(nullptr);
    }
}

void CFilterPickCtlCtrl::CloseMainDialog() {
    // The module-wide pointer is the dialog's owner; taking it over empties it first, so nothing
    // the window's destruction calls reaches a dialog on its way out.
    if (std::unique_ptr<dnpslMainDlg> dialog{std::exchange(g_pPSLMainDialog, nullptr)};
        dialog && dialog->m_hWnd)
        dialog->DestroyWindow();
}

VARIANT_BOOL CFilterPickCtlCtrl::ConnectToUtils(IUnknown* host) {
    IKelvane* application = nullptr;
    if (!host || FAILED(host->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&application))) ||
        !application)
        return VARIANT_FALSE;
    auto* app = new dnpslKvApp;
    g_pPSLApp = app;
    dnResLoader::SetApplication(app);
    // The application keeps the reference the query gave and releases it when it ends.
    app->Init(application);
    return VARIANT_TRUE;
}

VARIANT_BOOL CFilterPickCtlCtrl::StartVovozAvevuv() {
    // The loader reads no answer: whether a session opened shows in the module's main dialog.
    dnpslApp* app = g_pPSLApp;
    if (!app)
        return VARIANT_TRUE;
    dnResLoader resources;
    // A start while a session runs warns, then starts as usual: the new dialog takes the place of
    // the one still open, which goes first.
    if (app->m_active)
        AfxMessageBox(ToolString(kAlreadyRunning), MB_OK | MB_ICONWARNING);
    app->m_active = 1;
    dnpslKvDoc* doc = app->GetActivePslDoc();
    if (!doc && app->GetActiveDocType() == kv::host::doc_type::kPart) {
        app->AttachOpenDocs();
        doc = app->GetActivePslDoc();
    }
    if (!doc) {
        // Without a part nothing starts and no end event follows, so playback is not suspended:
        // nothing would resume it.
        AfxMessageBox(ToolString(kNoPart), MB_OK);
        app->m_active = 0;
        return VARIANT_TRUE;
    }
    if (dnkvAdminInterface* admin = app->GetAdminInterface())
        admin->SkipPlayBack(kToolId, app->GetHostApp());
    CloseMainDialog();
    auto dialog = std::make_unique<dnpslMainDlg>(doc, this);
    dialog->m_onEnd = [this] { FireEndSession(); };
    // The dialog's set-up reads the module's main dialog, which owns it once its window exists.
    g_pPSLMainDialog = dialog.get();
    if (!dialog->Create(dnpslMainDlg::IDD, this)) {
        g_pPSLMainDialog = nullptr;
        dialog.reset();
        AfxMessageBox(L"Error creating Dialog", MB_OK | MB_ICONERROR);
        app->m_active = 0;
        return VARIANT_TRUE;
    }
    dialog.release()->ShowWindow(SW_SHOW);
    return VARIANT_TRUE;
}

void CFilterPickCtlCtrl::AboutBox() {
    CDialog about(IDD_ABOUTBOX_FILTERPICKCTL, this);
    about.DoModal();
}

void CFilterPickCtlCtrl::FireEndSession() {
    // The loader destroys the pane, and with it this control, from inside the event.
    const dnCmdTargetPtr<CFilterPickCtlCtrl> alive = dnHoldCmdTarget(this);
    FireEvent(DISPID_ENDPSSESSION);
}

void CFilterPickCtlCtrl::OnDraw(CDC*, const CRect& bounds, const CRect&) {
    dnpslMainDlg* dialog = g_pPSLMainDialog;
    if (!dialog || !dialog->m_hWnd)
        return;
    dialog->MoveWindow(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    dialog->Invalidate();
}

void CFilterPickCtlCtrl::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    COleControl::OnActivate(state, other, minimized);
    if (dnpslMainDlg* dialog = g_pPSLMainDialog; dialog && dialog->m_hWnd)
        dialog->Invalidate(TRUE);
}

void CFilterPickCtlCtrl::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (dnpslMainDlg* dialog = g_pPSLMainDialog; dialog && dialog->m_hWnd && info) {
        CRect client;
        dialog->GetClientRect(&client);
        info->ptMinTrackSize.x = client.Width();
        info->ptMinTrackSize.y = client.Height();
    }
    COleControl::OnGetMinMaxInfo(info);
}

BOOL CFilterPickCtlCtrl::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        if (dnpslMainDlg* dialog = g_pPSLMainDialog) {
            dialog->OnCancel();
            return TRUE;
        }
    }
    return COleControl::PreTranslateMessage(msg);
}
