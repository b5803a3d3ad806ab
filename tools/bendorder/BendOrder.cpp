// BendOrder's exports: start-up in the host, the Bend Sequence command and its enable state, the
// automation object and registration.
#include "platform/base/Export.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Module.h"
#include "tools/bendorder/dnBendSeqApp.h"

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
        dnBendSeqDetach();
        AfxTermExtensionModule(g_extension);
        g_library = nullptr;
    }
    return TRUE;
}

KV_EXPORT int InitUserDLL3(IDispatch* application) {
    return dnBendSeqInitUserDLL3(application);
}

KV_EXPORT void OnBendSequence() {
    try {
        dnBendSeqOnBendSequence();
    } catch (...) {
        // A command that failed leaves the host as it was.
    }
}

KV_EXPORT int OnUpdateBendSequence() {
    try {
        return dnBendSeqOnUpdateBendSequence();
    } catch (...) {
        return 0;
    }
}

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    try {
        return dnBendSeqGetToolObject(application, object);
    } catch (...) {
        return E_FAIL;
    }
}

KV_EXPORT int HasAutomationObject() {
    return dnBendSeqHasAutomationObject();
}

KV_EXPORT HRESULT DllRegisterServer() {
    return S_OK;
}

KV_EXPORT HRESULT DllUnregisterServer() {
    return S_OK;
}
