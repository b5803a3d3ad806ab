// BomDiffCtl's module: the control module object, its class list and registration exports.
#include "platform/mfc/window/ControlModule.h"
#include "tools/bomdiff/CBomDiffCtlCtrl.h"
#include "tools/bomdiff/dnbomDefs.h"

namespace {

kv::mfc::SingleControlModule<CBomDiffCtlCtrl> g_module(
    L"BomDiffCtl.tlb",
    kv::mfc::ControlRegistration(dnbom::kClsid, dnbom::kProgId, L"BomDiffCtl Control", dnbom::kLibId, L"1.0",
                                 1),
    kv::mfc::ServerRegistration(dnbom::kPropPageClsid, dnbom::kPropPageProgId, L"BomDiffCtl Property Page"));

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_module.factories)
