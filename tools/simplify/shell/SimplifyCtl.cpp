// SimplifyCtl: the control library of the Simplify tool: its module object, class list,
// registration exports and the automatic simplification other tools and scripts reach by name.
#include "platform/base/Export.h"
#include "tools/simplify/shell/CSimplifyCtlCtrl.h"
#include "tools/simplify/shell/dnAutoPartSimpAutomation.h"
#include "tools/simplify/shell/dnfrsDefs.h"

namespace {

class CSimplifyCtlApp : public COleControlModule {};
CSimplifyCtlApp theApp;

kv::com::ModuleFactories g_factories;
COleControlFactory<CSimplifyCtlCtrl> g_control(g_factories);
kv::mfc::PlainObjectFactory g_page(g_factories);

[[maybe_unused]] const bool g_registered = [] {
    g_factories.SetTypeLibrary(L"SimplifyCtl.tlb");
    g_factories.Add(&g_control,
                    kv::mfc::ControlRegistration(CLSID_SimplifyCtl, kSimplifyCtlProgId,
                                                 L"SimplifyCtl Control", LIBID_SimplifyCtlLib, L"1.0", 1));
    g_factories.Add(&g_page, kv::mfc::ServerRegistration(CLSID_SimplifyCtlPropPage, kSimplifyCtlPageProgId,
                                                         L"SimplifyCtl Property Page"));
    return true;
}();

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_factories)

KV_EXPORT LONG GetAutoPartSimplification(IDispatch* application, IDispatch** object) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return dnfrsGetAutoPartSimplification(application, object);
    } catch (...) {
        return 0;
    }
}

KV_EXPORT_ORDINAL(12, GetAutoPartSimplification);
