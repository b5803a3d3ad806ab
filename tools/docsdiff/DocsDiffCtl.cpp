// DocsDiffCtl's module: the control module object, its class list and registration exports.
#include "tools/docsdiff/CDocsDiffCtlCtrl.h"
#include "tools/docsdiff/dncodDefs.h"

namespace {

class CDocsDiffCtlApp : public COleControlModule {};
CDocsDiffCtlApp theApp;

kv::com::ModuleFactories g_factories;
COleControlFactory<CDocsDiffCtlCtrl> g_control(g_factories);
kv::mfc::PlainObjectFactory g_page(g_factories);

[[maybe_unused]] const bool g_registered = [] {
    g_factories.SetTypeLibrary(L"DocsDiffCtl.tlb");
    g_factories.Add(&g_control,
                    kv::mfc::ControlRegistration(dncod::kClsid, dncod::kProgId, L"DocsDiffCtl Control",
                                                 dncod::kLibId, L"1.0", 1));
    g_factories.Add(&g_page, kv::mfc::ServerRegistration(dncod::kPropPageClsid, dncod::kPropPageProgId,
                                                         L"DocsDiffCtl Property Page"));
    return true;
}();

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_factories)
