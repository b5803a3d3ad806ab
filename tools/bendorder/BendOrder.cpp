// BendOrder's exports: start-up in the host, the Bend Sequence command and its enable state, the
// automation object and registration.
#include "framework/app/dnToolModule.h"
#include "platform/base/Export.h"
#include "platform/win32/Module.h"
#include "tools/bendorder/dnBendSeqApp.h"

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return dnToolModuleMain(instance, reason, dnBendSeqDetach);
}

KV_EXPORT int InitUserDLL3(IDispatch* application) {
    return dnBendSeqInitUserDLL3(application);
}

KV_EXPORT void OnBendSequence() {
    dnRunToolCommand(dnBendSeqOnBendSequence);
}

KV_EXPORT int OnUpdateBendSequence() {
    return dnToolEnableState(dnBendSeqOnUpdateBendSequence);
}

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    return dnToolObject(dnBendSeqGetToolObject, application, object, E_FAIL);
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
