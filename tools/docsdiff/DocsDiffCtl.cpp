// DocsDiffCtl's module: the control module object, its class list, registration exports and the
// exports through which the suite's automation object reaches Compare Documents.
#include "platform/base/Export.h"
#include "platform/mfc/window/ControlModule.h"
#include "platform/mfc/window/ToolObjectExport.h"
#include "tools/docsdiff/CDocsDiffCtlCtrl.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodkvInterface.h"

namespace {

kv::mfc::SingleControlModule<CDocsDiffCtlCtrl> g_module(
    L"DocsDiffCtl.tlb",
    kv::mfc::ControlRegistration(dncod::kClsid, dncod::kProgId, L"DocsDiffCtl Control", dncod::kLibId, L"1.0",
                                 1),
    kv::mfc::ServerRegistration(dncod::kPropPageClsid, dncod::kPropPageProgId, L"DocsDiffCtl Property Page"));

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_module.factories)

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    return kv::mfc::ExportToolObject(dncodGetToolObject, application, object,
                                     kv::mfc::OnGetterThrow::ClearObject);
}

KV_EXPORT int HasAutomationObject() {
    return dncodHasAutomationObject();
}
