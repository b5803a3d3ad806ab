#include "framework/app/dnToolModule.h"

#include "platform/mfc/CWinApp.h"
#include "platform/win32/Module.h"

namespace {

// One per module: each module links its own copy of this library.
AFX_EXTENSION_MODULE g_extension;
// The resource chain owns the module's library record and AfxTermExtensionModule deletes it;
// this pointer only keeps it reachable while the module is loaded.
CDynLinkLibrary* g_library = nullptr;

} // namespace

IKelvane* dnToolHostOf(IDispatch* application) {
    IKelvane* host = nullptr;
    if (application)
        application->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&host));
    return host;
}

BOOL dnToolModuleMain(HINSTANCE instance, DWORD reason, void (*shutdown)()) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_extension, instance))
            return FALSE;
        g_library = new CDynLinkLibrary(g_extension);
    } else if (reason == DLL_PROCESS_DETACH) {
        if (shutdown)
            shutdown();
        AfxTermExtensionModule(g_extension);
        g_library = nullptr;
    }
    return TRUE;
}

void dnRunToolCommand(void (*command)()) {
    try {
        command();
    } catch (...) {
        // A command that failed leaves the host as it was.
    }
}

int dnToolEnableState(int (*state)()) {
    try {
        return state();
    } catch (...) {
        return 0;
    }
}

HRESULT dnToolObject(HRESULT (*getObject)(IDispatch*, IDispatch**), IDispatch* application,
                     IDispatch** object, HRESULT onFault) {
    try {
        return getObject(application, object);
    } catch (...) {
        return onFault;
    }
}
