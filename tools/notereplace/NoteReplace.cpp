// NoteReplace's exports: start-up in the host, the Find/Replace command and its enable states
// and the automation object.
#include "framework/app/dnToolModule.h"
#include "platform/base/Export.h"
#include "tools/notereplace/dnFrakvInterface.h"
#include "tools/notereplace/dnfraApp.h"
#include "tools/notereplace/dnfraEntry.h"

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // The callback tests the pointer because the module can be unloaded without an application
    // object ever having been made.
    return dnToolModuleMain(instance, reason, [] {
        if (g_pFraApp)
            g_pFraApp->OnAppDestroyNotify();
    });
}

KV_EXPORT int InitUserDLL3(IDispatch* application) {
    return dnfraInitUserDLL3(application);
}

KV_EXPORT void g_OnFRAnnot() {
    dnRunToolCommand(dnfraOnFRAnnot);
}

KV_EXPORT int UpdateMenuState() {
    return dnToolEnableState(dnfraUpdateMenuState);
}

KV_EXPORT int UpdateButtonState() {
    return dnToolEnableState(dnfraUpdateButtonState);
}

// Nothing is written to the registry; registration and its reverse just report success, so a
// registration tool does not fail on this library.
KV_EXPORT HRESULT DllRegisterServer() {
    return S_OK;
}

KV_EXPORT HRESULT DllUnregisterServer() {
    return S_OK;
}

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    return dnToolObject(dnfraGetToolObject, application, object, S_OK);
}

// The answer follows the object's reference count: 1 from a count of two on, 0 for a lower count
// or no object.
KV_EXPORT int HasAutomationObject() {
    return dnfraHasAutomationClient();
}
