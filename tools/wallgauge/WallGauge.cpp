// WallGauge's exports: start-up in the host, the Thickness Analysis command and its enable
// states, registration and the automation object.
#include "platform/base/Export.h"
#include "platform/mfc/CWinApp.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckEntry.h"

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
        if (g_pTCKApp)
            g_pTCKApp->OnAppDestroyNotify();
        AfxTermExtensionModule(g_extension);
        g_library = nullptr;
    }
    return TRUE;
}

KV_EXPORT int InitUserDLL3(IDispatch* application) {
    return dntckInitUserDLL3(application);
}

KV_EXPORT void g_OnThickCheck() {
    try {
        dntckOnThickCheck();
    } catch (...) {
        // A command that failed leaves the host as it was.
    }
}

KV_EXPORT int UpdateButtonState() {
    try {
        return dntckUpdateButtonState();
    } catch (...) {
        return 0;
    }
}

KV_EXPORT int UpdateMenuState() {
    try {
        return dntckUpdateMenuState();
    } catch (...) {
        return 0;
    }
}

KV_EXPORT HRESULT DllRegisterServer() {
    return dntckRegisterServer();
}

KV_EXPORT HRESULT DllUnregisterServer() {
    return S_OK;
}

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    try {
        return dntckGetToolObject(application, object);
    } catch (...) {
        return E_FAIL;
    }
}

KV_EXPORT int HasAutomationObject() {
    return dntckHasAutomationObject();
}
