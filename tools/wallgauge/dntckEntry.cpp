/*
 * Connects the host's commands and scripts to the one application object kept in g_pTCKApp.
 * Start-up, or the first request for the automation object, fills that pointer; the command and
 * the two state queries read it and do nothing or answer 0 while it is null or not initialised.
 * The command hands the active part to the application as a session and starts it.
 */
#include "tools/wallgauge/dntckEntry.h"

#include "framework/app/dnResLoader.h"
#include "framework/app/dnToolModule.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckDefs.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckSettings.h"

int dntckInitUserDLL3(IDispatch* application) {
    return dnStartToolApp<dntckKvApp>(g_pTCKApp, application,
                                      L"Could not initialize Thickness Check application.");
}

void dntckOnThickCheck() {
    dntckApp* app = g_pTCKApp;
    // A start without its resources has no settings nor journal to run with.
    if (!app || !app->IsInitialised())
        return;
    dnResLoader scope;
    if (app->IsBusy() == 1) {
        AfxMessageBox(dnLoadToolText(dntck::kIdsBusy).GetString(), MB_OK, 0);
        return;
    }
    // With a session already active the command ends here, so repeated clicks never put a second
    // session beside the first.
    if (app->GetActiveSession())
        return;
    kv::ComPtr<IModelDoc2> active;
    if (IKelvane* host = app->GetHostApp())
        host->GetActiveDocument(active.GetAddressOf());
    if (!active || app->GetActiveDocType() != kv::host::doc_type::kPart)
        return;
    // The application takes over the reference.
    if (auto* session = dynamic_cast<dntckKvDoc*>(app->SetCurrentDoc(active.Detach())))
        session->Start();
}

int dntckUpdateButtonState() {
    dntckApp* app = g_pTCKApp;
    if (!app || !app->IsInitialised())
        return 0;
    if (app->GetActiveDocType() != kv::host::doc_type::kPart)
        return 0;
    kv::ComPtr<IModelDoc2> active;
    if (IKelvane* host = app->GetHostApp())
        host->GetActiveDocument(active.GetAddressOf());
    int solids = 0;
    if (active) {
        CKvPartDoc probe(active.Get());
        solids = probe.GetEntityArrayCount();
    }
    if (solids < 1 || app->RefusesToolCommand())
        return 0;
    return 1;
}

int dntckUpdateMenuState() {
    dntckApp* app = g_pTCKApp;
    if (!app || !app->IsInitialised())
        return 0;
    return app->RefusesToolCommand() ? 0 : 1;
}

HRESULT dntckRegisterServer() {
    dntckSettings settings;
    settings.SaveValues();
    dntckKvReportSettings report;
    report.SaveValues();
    return S_OK;
}

// An application that already exists is reused and `application` is then ignored. The check of
// `object` comes after this step, so a call with a null `object` still leaves the application made
// before it answers E_POINTER.
HRESULT dntckGetToolObject(IDispatch* application, IDispatch** object) {
    if (!g_pTCKApp && !dnCreateToolApp<dntckKvApp>(g_pTCKApp, application))
        return E_FAIL;
    if (!object)
        return E_POINTER;
    *object = dntckGetAutomationDispatch();
    return *object ? S_OK : E_FAIL;
}
