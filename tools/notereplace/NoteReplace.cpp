// NoteReplace's exports: start-up in the host, the Find/Replace command and its enable states
// and the automation object.
#include "platform/base/Export.h"
#include "platform/mfc/CWinApp.h"
#include "tools/notereplace/dnFrakvInterface.h"
#include "tools/notereplace/dnfraApp.h"
#include "tools/notereplace/dnfraEntry.h"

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
        if (g_pFraApp)
            g_pFraApp->OnAppDestroyNotify();
        AfxTermExtensionModule(g_extension);
        g_library = nullptr;
    }
    return TRUE;
}

KV_EXPORT int InitUserDLL3(IDispatch* application) {
    return dnfraInitUserDLL3(application);
}

KV_EXPORT void g_OnFRAnnot() {
    try {
        dnfraOnFRAnnot();
    } catch (...) {
        // A command that failed leaves the host as it was.
    }
}

KV_EXPORT int UpdateMenuState() {
    try {
        return dnfraUpdateMenuState();
    } catch (...) {
        return 0;
    }
}

KV_EXPORT int UpdateButtonState() {
    try {
        return dnfraUpdateButtonState();
    } catch (...) {
        return 0;
    }
}

KV_EXPORT HRESULT DllRegisterServer() {
    return S_OK;
}

KV_EXPORT HRESULT DllUnregisterServer() {
    return S_OK;
}

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    try {
        return dnfraGetToolObject(application, object);
    } catch (...) {
        return S_OK;
    }
}

KV_EXPORT int HasAutomationObject() {
    return dnfraHasAutomationClient();
}
