/*
 * Takes the tool through its life in the host pane by way of two shared globals, g_pFRSApp and
 * g_pFRSSheet. StartVoziRod needs an initialised application, which ConnectToUtils makes from the
 * host's interface; it then creates the main window or reuses the open one. m_sheet is this
 * control's own copy of the window pointer. Because the window deletes itself, the destructor and
 * OnDraw compare the copy with g_pFRSSheet before they touch it.
 */
#include "tools/simplify/shell/CSimplifyCtlCtrl.h"

#include "framework/app/dnResLoader.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "host/api/IKelvane.h"
#include "platform/mfc/window/CDialog.h"
#include "tools/simplify/shell/dnfrsApp.h"
#include "tools/simplify/shell/dnfrsDefs.h"
#include "tools/simplify/ui/CMyPropertySheet.h"

namespace {
/// The module's about dialog.
constexpr UINT kIddAboutBox = 1;
} // namespace

BEGIN_DISPATCH_MAP(CSimplifyCtlCtrl, COleControl)
DISP_FUNCTION_ID(CSimplifyCtlCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CSimplifyCtlCtrl, "ConnectToUtils", 1, ConnectToUtils, VT_BOOL, VTS_UNKNOWN)
// The mode travels as a number; no address is ever read out of this argument.
DISP_FUNCTION_ID(CSimplifyCtlCtrl, "StartVoziRod", 2, StartVoziRod, VT_BOOL, VTS_I4)
END_DISPATCH_MAP()

CSimplifyCtlCtrl::CSimplifyCtlCtrl() {
    InitializeIIDs(&DIID__DSimplifyCtl, &DIID__DSimplifyCtlEvents);
    SetPropertyPage(200, 200);
}

CSimplifyCtlCtrl::~CSimplifyCtlCtrl() {
    if (g_pFRSSheet && m_sheet == g_pFRSSheet && m_sheet->GetSafeHwnd())
        m_sheet->DestroyWindow(); // the window object deletes itself (PostNcDestroy)
    m_sheet = nullptr;
    if (dnfrsApp* app = g_pFRSApp) {
        // The global is cleared before the notification, so code that runs during the shutdown
        // finds no application to use. The window went first, while the application still existed.
        g_pFRSApp = nullptr;
        app->OnAppDestroyNotify();
    }
}

void CSimplifyCtlCtrl::AboutBox() {
    CDialog about(kIddAboutBox, this);
    about.DoModal();
}

VARIANT_BOOL CSimplifyCtlCtrl::ConnectToUtils(LPUNKNOWN host) {
    kv::ComPtr<IKelvane> application;
    if (host)
        host->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&application));
    if (dnfrsApp* previous = g_pFRSApp) {
        g_pFRSApp = nullptr;
        previous->OnAppDestroyNotify();
    }
    // The application object is made even when the host gives no IKelvane. It then stays
    // uninitialised, and StartVoziRod returns without starting anything.
    auto* app = new dnfrsApp();
    g_pFRSApp = app;
    if (application)
        app->Init(application.Detach()); // takes over the reference; a failure leaves it uninitialised
    return VARIANT_TRUE;
}

VARIANT_BOOL CSimplifyCtlCtrl::StartVoziRod(long mode) {
    dnfrsApp* app = g_pFRSApp;
    if (!app || !app->IsInitialised())
        return VARIANT_TRUE;
    // A number outside the mode range falls back to find instead of being refused.
    if (mode < dnfrsModeFind || mode > dnfrsModeSimplify)
        mode = dnfrsModeFind;
    IKelvane* host = app->GetHostApp();
    dnkvAdminInterface* admin = app->GetAdminInterface();
    if (admin)
        admin->SkipPlayBack(kFrsToolId, host);
    dnResLoader resources;
    if (admin)
        admin->SetToolRunning(kFrsToolId);
    if (!g_pFRSSheet) {
        if (admin) {
            admin->UnSkipPlayBack(kFrsToolId, host);
            admin->ReSetToolRunning(kFrsToolId);
        }
        app->CloseTemporaryDocs();
        bool assembly = false;
        if (app->GetActiveDocType() == kv::host::doc_type::kAssembly) {
            app->SetAssemblyMode(1);
            // An assembly overrides the requested mode: a start in find mode still opens simplify.
            mode = dnfrsModeSimplify;
            assembly = true;
        } else {
            app->SetAssemblyMode(0);
        }
        auto sheet = std::make_unique<CMyPropertySheet>(this);
        // Published before Create, so code that runs while the window is being created can reach
        // the sheet. If Create fails, the unique_ptr deletes the sheet, and the global must be
        // emptied before that.
        g_pFRSSheet = sheet.get();
        sheet->SetModeAndDocument(static_cast<unsigned>(mode), assembly);
        if (!sheet->Create(CMyPropertySheet::kTemplate, this)) {
            g_pFRSSheet = nullptr;
            return VARIANT_TRUE;
        }
        sheet.release(); // the window deletes itself when it is destroyed
    }
    // A window that was already open is taken as it is; the mode passed in does not change it.
    m_sheet = g_pFRSSheet;
    if (CWnd* parent = m_sheet->GetParent())
        if (CWnd* pane = parent->GetParent())
            pane->ModifyStyleEx(WS_EX_DLGMODALFRAME, 0, 0);
    m_sheet->SetFocus();
    m_sheet->ShowWindow(SW_SHOW);
    m_sheet->Invalidate(TRUE);
    m_sheet->UpdateWindow();
    return VARIANT_TRUE;
}

void CSimplifyCtlCtrl::FireEndVoziRod() {
    FireEvent(1);
}

BOOL CSimplifyCtlCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kFrsCmdEndTool) {
        // The end event makes the container drop the pane and this control: it stays alive until
        // the handling is over, and its window, gone with the pane, handles nothing more.
        const dnCmdTargetPtr<CSimplifyCtlCtrl> alive = dnHoldCmdTarget(this);
        FireEndVoziRod();
        return TRUE;
    }
    return COleControl::OnCommand(wParam, lParam);
}

void CSimplifyCtlCtrl::OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) {
    COleControl::OnDraw(dc, bounds, invalid);
    // The main window follows the pane's size from here: each draw moves it to the control's
    // bounds.
    if (dc && m_sheet && m_sheet == g_pFRSSheet && m_sheet->GetSafeHwnd())
        m_sheet->MoveWindow(&bounds, TRUE);
}
