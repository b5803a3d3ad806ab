#include "tools/featurecompare/CFeatureCompareCtlCtrl.h"

#include "comparebase/dnfdfDefs.h"
#include "framework/app/dnResLoader.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "host/api/IKelvane.h"
#include "platform/com/ComPtr.h"
#include "tools/featurecompare/CFDFOpenPartFilesDlg.h"
#include "tools/featurecompare/dnfdfApp.h"

namespace {

/// The template of the part-selection dialog.
constexpr UINT kIddPartSelection = 102;

/// The control that made the tool application; only it ends the application when it goes (a
/// second control in the application's own pane must not end what it did not start).
CFeatureCompareCtlCtrl* g_appOwner = nullptr;

} // namespace

BEGIN_DISPATCH_MAP(CFeatureCompareCtlCtrl, COleControl)
DISP_FUNCTION_ID(CFeatureCompareCtlCtrl, "ConnectToUtils", 1, ConnectToUtils, VT_BOOL, VTS_UNKNOWN)
DISP_FUNCTION_ID(CFeatureCompareCtlCtrl, "StartVoziRado", 2, StartVoziRado, VT_BOOL, VTS_NONE)
END_DISPATCH_MAP()

CFeatureCompareCtlCtrl::CFeatureCompareCtlCtrl() {
    InitializeIIDs(&DIID__DFeatureCompareCtl, &DIID__DFeatureCompareCtlEvents);
    SetPropertyPage(200, 200);
}

CFeatureCompareCtlCtrl::~CFeatureCompareCtlCtrl() {
    if (m_dialog) {
        if (m_dialog->GetSafeHwnd())
            m_dialog->DestroyWindow();
        m_dialog.reset();
    }
    if (g_pFDFApp && g_pFDFApp->GetCtrlWnd() == this)
        g_pFDFApp->SetCtrlWnd(nullptr);
    if (g_appOwner == this) {
        g_appOwner = nullptr;
        if (dnfdfApp* app = g_pFDFApp) {
            g_pFDFApp = nullptr;
            app->OnAppDestroyNotify();
        }
    }
}

VARIANT_BOOL CFeatureCompareCtlCtrl::ConnectToUtils(LPUNKNOWN host) {
    kv::ComPtr<IKelvane> application;
    if (host)
        host->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(application.GetAddressOf()));
    if (g_pFDFApp) {
        g_pFDFApp->SetCtrlWnd(this);
        return VARIANT_TRUE;
    }
    auto* app = new dnfdfApp();
    g_pFDFApp = app;
    g_appOwner = this;
    app->Init(application.Detach()); // takes over the reference
    app->SetCtrlWnd(this);
    return VARIANT_TRUE;
}

VARIANT_BOOL CFeatureCompareCtlCtrl::StartVoziRado() {
    dnfdfApp* app = g_pFDFApp;
    if (!app)
        return VARIANT_FALSE;
    dnkvAdminInterface* admin = app->GetAdminInterface();
    if (admin && app->GetHostApp())
        admin->SkipPlayBack(kFdfToolId, app->GetHostApp());
    if (app->GetDiffSetCount() > 0 || app->GetIfActive()) {
        CString text;
        {
            dnResLoader resources;
            text.LoadString(kFdfIdsStartRefused);
        }
        AfxMessageBox(text, MB_OK);
        return VARIANT_FALSE;
    }
    app->DeleteAllDiffSets();
    if (admin)
        admin->SetToolRunning(kFdfToolId);
    auto dialog = std::make_unique<CFDFOpenPartFilesDlg>(this, CString(), CString(), CString(), CString(),
                                                         CString(), CString());
    {
        dnResLoader resources;
        if (!dialog->Create(kIddPartSelection, this))
            return VARIANT_FALSE;
    }
    dialog->ShowWindow(SW_SHOW);
    dialog->Invalidate(TRUE);
    dialog->UpdateWindow();
    m_dialog = std::move(dialog);
    return VARIANT_TRUE;
}

void CFeatureCompareCtlCtrl::FireEndVoziRado() {
    FireEvent(1);
}

void CFeatureCompareCtlCtrl::SetDialog(std::unique_ptr<CDialog> dialog) {
    // The dialog shown before (the part selection that ran the comparison) ends by itself.
    (void)m_dialog.release();
    m_dialog = std::move(dialog);
}

BOOL CFeatureCompareCtlCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kFdfCmdEndRun) {
        // The end event makes the container drop the pane and this control: it stays alive until
        // the handling is over, and its window, gone with the pane, handles nothing more.
        const dnCmdTargetPtr<CFeatureCompareCtlCtrl> alive = dnHoldCmdTarget(this);
        FireEndVoziRado();
        return TRUE;
    }
    return COleControl::OnCommand(wParam, lParam);
}

BOOL CFeatureCompareCtlCtrl::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        if (g_pFDFApp)
            CFDFOpenPartFilesDlg::UnBlockAllOpenDocuments();
        FireEndVoziRado();
        return TRUE;
    }
    return COleControl::PreTranslateMessage(msg);
}

void CFeatureCompareCtlCtrl::OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) {
    COleControl::OnDraw(dc, bounds, invalid);
    if (m_dialog && m_dialog->GetSafeHwnd())
        m_dialog->MoveWindow(&bounds, TRUE);
}
