// ShapeAudit's exports: start-up in the host, the Geometry Analysis command and its enable
// states, registration and the automation object.
#include "framework/app/dnToolModule.h"
#include "platform/base/Export.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckEntry.h"
#include "tools/shapeaudit/dngckkvInterface.h"

// The lambda handed to dnToolModuleMain is this tool's own clean-up step; it captures nothing and
// works on the global g_pGCKApp.
extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return dnToolModuleMain(instance, reason, [] {
        // The pointer is null when no application object exists, and then there is nothing to
        // notify.
        if (g_pGCKApp)
            g_pGCKApp->OnAppDestroyNotify();
    });
}

KV_EXPORT int InitUserDLL3(IDispatch* application) {
    return dngckInitUserDLL3(application);
}

KV_EXPORT void g_OnGeomCheck() {
    // The command is passed as a function, not called here, so dnRunToolCommand decides how it
    // runs.
    dnRunToolCommand(dngckOnGeomCheck);
}

KV_EXPORT int UpdateButtonState() {
    return dnToolEnableState(dngckUpdateButtonState);
}

KV_EXPORT int UpdateMenuState() {
    return dnToolEnableState(dngckUpdateMenuState);
}

KV_EXPORT HRESULT DllRegisterServer() {
    return dngckRegisterServer();
}

KV_EXPORT HRESULT DllUnregisterServer() {
    // Reports success without undoing anything dngckRegisterServer did.
    return S_OK;
}

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    return dnToolObject(dngckGetToolObject, application, object, E_FAIL);
}

KV_EXPORT int HasAutomationObject() {
    return HasGckInterfaceClient();
}
