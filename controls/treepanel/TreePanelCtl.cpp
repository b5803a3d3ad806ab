// The tree control library: its application object, class list and registration exports.
#include "CTreePanelCtlCtrl.h"
#include "TreePanelIds.h"

namespace {

class CTreePanelCtlApp : public COleControlModule {};
CTreePanelCtlApp theApp;

kv::com::ModuleFactories g_factories;
COleControlFactory<CTreePanelCtlCtrl> g_control(g_factories);
kv::mfc::PlainObjectFactory g_page(g_factories);

[[maybe_unused]] const bool g_registered = [] {
    g_factories.SetTypeLibrary(L"TreePanelCtl.tlb");
    kv::com::ServerClass control = kv::mfc::ControlRegistration(
        CLSID_TreePanelCtl, L"TREEPANELCTL.TreePanelCtlCtrl.34", L"TreePanelCtl Control",
        LIBID_TREEPANELCTLLib, L"34.0", IDB_TREEPANELCTL);
    control.insertable = true;
    g_factories.Add(&g_control, control);
    g_factories.Add(&g_page, kv::mfc::ServerRegistration(CLSID_TreePanelCtlPropPage,
                                                         L"TREEPANELCTL.TreePanelCtlPropPage.1",
                                                         L"TreePanelCtl Property Page"));
    return true;
}();

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_factories)
