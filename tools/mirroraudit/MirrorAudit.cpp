// MirrorAudit's exports: start-up in the host, the Symmetry Check command and its enable
// state, and registration.
#include "platform/base/Export.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Module.h"
#include "tools/mirroraudit/dnsckApp.h"

namespace {

AFX_EXTENSION_MODULE g_extension;
CDynLinkLibrary* g_library = nullptr;

} // namespace

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_extension, instance))
            return FALSE;
        g_library = new CDynLinkLibrary(g_extension);
    } else if (reason == DLL_PROCESS_DETACH) {
        if (g_pSCKApp)
            g_pSCKApp->OnAppDestroyNotify();
        AfxTermExtensionModule(g_extension);
        g_library = nullptr;
    }
    return TRUE;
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
    try {
        dnsckOnMirrorAudit();
    } catch (...) {
        // A command that failed leaves the host as it was.
    }
}

KV_EXPORT int OnUpdateMirrorAudit() {
    try {
        return dnsckOnUpdateMirrorAudit();
    } catch (...) {
        return 0;
    }
}

KV_EXPORT_ORDINAL(1, InitUserDLL3);
KV_EXPORT_ORDINAL(2, DllRegisterServer);
KV_EXPORT_ORDINAL(3, DllUnregisterServer);
KV_EXPORT_ORDINAL(4, OnMirrorAudit);
KV_EXPORT_ORDINAL(5, OnUpdateMirrorAudit);
