// WallGauge's exports: start-up in the host, the Thickness Analysis command and its enable
// states, registration and the automation object.
#include "framework/app/dnToolModule.h"
#include "platform/base/Export.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckEntry.h"

// The callback tests g_pTCKApp first, so the module can come and go without a tool object ever
// having been made; with none there is nobody to notify.
extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return dnToolModuleMain(instance, reason, [] {
        if (g_pTCKApp)
            g_pTCKApp->OnAppDestroyNotify();
    });
}

KV_EXPORT int InitUserDLL3(IDispatch* application) {
    return dntckInitUserDLL3(application);
}

KV_EXPORT void g_OnThickCheck() {
    dnRunToolCommand(dntckOnThickCheck);
}

KV_EXPORT int UpdateButtonState() {
    return dnToolEnableState(dntckUpdateButtonState);
}

KV_EXPORT int UpdateMenuState() {
    return dnToolEnableState(dntckUpdateMenuState);
}

KV_EXPORT HRESULT DllRegisterServer() {
    return dntckRegisterServer();
}

// Removes nothing and reports success: whatever DllRegisterServer set up stays in place.
KV_EXPORT HRESULT DllUnregisterServer() {
    return S_OK;
}

// The tool passes its own getter to the shared helper, together with E_FAIL, so both arguments
// have to agree with what dnToolObject expects.
KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    return dnToolObject(dntckGetToolObject, application, object, E_FAIL);
}

KV_EXPORT int HasAutomationObject() {
    return dntckHasAutomationObject();
}
