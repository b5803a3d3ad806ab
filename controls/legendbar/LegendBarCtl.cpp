// The colour legend library: its application object, class list and registration exports.
#include "CLegendBarCtl1Ctrl.h"
#include "CLegendBarCtl2Ctrl.h"
#include "LegendBarIds.h"

namespace {

class CLegendBarCtlApp : public COleControlModule {};
CLegendBarCtlApp theApp;

kv::com::ModuleFactories g_factories;
COleControlFactory<CLegendBarCtl1Ctrl> g_control1(g_factories);
COleControlFactory<CLegendBarCtl2Ctrl> g_control2(g_factories);
kv::mfc::PlainObjectFactory g_pages(g_factories);

[[maybe_unused]] const bool g_registered = [] {
    g_factories.SetTypeLibrary(L"LegendBarCtl.tlb");
    g_factories.Add(&g_control1,
                    kv::mfc::ControlRegistration(CLSID_LegendBarCtl1, L"LEGENDBARCTL1.LegendBarCtl1Ctrl.34",
                                                 L"LegendBarCtl1 Control", LIBID_LEGENDBARCTLLib, L"34.0",
                                                 IDB_LEGENDBARCTL1));
    g_factories.Add(&g_pages, kv::mfc::ServerRegistration(CLSID_LegendBarCtl1PropPage,
                                                          L"LEGENDBARCTL.LegendBarCtl1PropPage.1",
                                                          L"LegendBarCtl1 Property Page"));
    g_factories.Add(&g_control2,
                    kv::mfc::ControlRegistration(CLSID_LegendBarCtl2, L"LEGENDBARCTL2.LegendBarCtl2Ctrl.34",
                                                 L"LegendBarCtl2 Control", LIBID_LEGENDBARCTLLib, L"34.0",
                                                 IDB_LEGENDBARCTL2));
    g_factories.Add(&g_pages, kv::mfc::ServerRegistration(CLSID_LegendBarCtl2PropPage,
                                                          L"LEGENDBARCTL.LegendBarCtl2PropPage.1",
                                                          L"LegendBarCtl2 Property Page"));
    return true;
}();

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_factories)
