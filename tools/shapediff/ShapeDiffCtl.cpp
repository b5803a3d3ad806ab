// ShapeDiffCtl: the control library of Compare Geometry: its class list, registration exports
// and the exports other tools bind by name.
#include "platform/base/Export.h"
#include "tools/shapediff/CShapeDiffCtlCtrl.h"

namespace {

class CShapeDiffCtlApp : public COleControlModule {
public:
    BOOL InitInstance() override {
        const BOOL started = COleControlModule::InitInstance();
        if (started)
            m_pszAppName = L"KELVANE";
        return started;
    }
};
CShapeDiffCtlApp theApp;

kv::com::ModuleFactories g_factories;
COleControlFactory<CShapeDiffCtlCtrl> g_control(g_factories);
kv::mfc::PlainObjectFactory g_page(g_factories);

[[maybe_unused]] const bool g_registered = [] {
    g_factories.SetTypeLibrary(L"ShapeDiffCtl.tlb");
    g_factories.Add(&g_control,
                    kv::mfc::ControlRegistration(CLSID_ShapeDiffCtl, L"SHAPEDIFFCTL.ShapeDiffCtlCtrl.34",
                                                 L"ShapeDiffCtl Control", LIBID_ShapeDiffCtlLib, L"1.0", 1));
    g_factories.Add(&g_page, kv::mfc::ServerRegistration(CLSID_ShapeDiffCtlPropPage,
                                                         L"SHAPEDIFFCTL.ShapeDiffCtlPropPage.1",
                                                         L"ShapeDiffCtl Property Page"));
    return true;
}();

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_factories)
