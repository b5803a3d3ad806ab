// MirrorAudit's exports: start-up in the host, the Symmetry Check command and its enable
// state, and registration.
#include "framework/app/dnToolModule.h"
#include "platform/base/Export.h"
#include "platform/win32/Module.h"
#include "tools/mirroraudit/dnsckApp.h"

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // The callback does nothing while no application object exists, since g_pSCKApp may still be
    // null when it runs.
    return dnToolModuleMain(instance, reason, [] {
        if (g_pSCKApp)
            g_pSCKApp->OnAppDestroyNotify();
    });
}

KV_EXPORT int InitUserDLL3(IDispatch* application) {
    return dnsckInitUserDLL3(application);
}

KV_EXPORT HRESULT DllRegisterServer() {
    return dnsckRegisterServer();
}

KV_EXPORT HRESULT DllUnregisterServer() {
    return S_OK;
}

KV_EXPORT void OnMirrorAudit() {
    dnRunToolCommand(dnsckOnMirrorAudit);
}

KV_EXPORT int OnUpdateMirrorAudit() {
    return dnToolEnableState(dnsckOnUpdateMirrorAudit);
}

// Callers that bind by ordinal rely on these numbers, so an existing export keeps its number and a
// new one takes the next free number, 6.
KV_EXPORT_ORDINAL(1, InitUserDLL3);
KV_EXPORT_ORDINAL(2, DllRegisterServer);
KV_EXPORT_ORDINAL(3, DllUnregisterServer);
KV_EXPORT_ORDINAL(4, OnMirrorAudit);
KV_EXPORT_ORDINAL(5, OnUpdateMirrorAudit);
