// BomDiffCtl's module: the control module object, its class list and registration exports.
#include "tools/bomdiff/CBomDiffCtlCtrl.h"
#include "tools/bomdiff/dnbomDefs.h"

namespace {

class CBomDiffCtlApp : public COleControlModule {};
CBomDiffCtlApp theApp;

kv::com::ModuleFactories g_factories;
COleControlFactory<CBomDiffCtlCtrl> g_control(g_factories);
kv::mfc::PlainObjectFactory g_page(g_factories);

[[maybe_unused]] const bool g_registered = [] {
    g_factories.SetTypeLibrary(L"BomDiffCtl.tlb");
    g_factories.Add(&g_control,
                    kv::mfc::ControlRegistration(dnbom::kClsid, dnbom::kProgId, L"BomDiffCtl Control",
                                                 dnbom::kLibId, L"1.0", 1));
    g_factories.Add(&g_page, kv::mfc::ServerRegistration(dnbom::kPropPageClsid, dnbom::kPropPageProgId,
                                                         L"BomDiffCtl Property Page"));
    return true;
}();

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_factories)
