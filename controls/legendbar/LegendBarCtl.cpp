// The colour legend library: its application object, class list and registration exports.
#include "CLegendBarCtl1Ctrl.h"
#include "CLegendBarCtl2Ctrl.h"
#include "LegendBarIds.h"

#include "platform/mfc/window/ControlModule.h"

namespace {

// The two registration entries stand in the same order as the two classes in the template
// arguments, each pairing a control with its property page. Containers create the controls by
// these exact ProgID strings, so changing one breaks them. The control ProgIDs start with a
// numbered prefix, while both pages share the unnumbered one.
kv::mfc::ControlModule<CLegendBarCtl1Ctrl, CLegendBarCtl2Ctrl> g_module(
    L"LegendBarCtl.tlb",
    {kv::mfc::ControlAndPage{
         kv::mfc::ControlRegistration(CLSID_LegendBarCtl1, L"LEGENDBARCTL1.LegendBarCtl1Ctrl.34",
                                      L"LegendBarCtl1 Control", LIBID_LEGENDBARCTLLib, L"34.0",
                                      IDB_LEGENDBARCTL1),
         kv::mfc::ServerRegistration(CLSID_LegendBarCtl1PropPage, L"LEGENDBARCTL.LegendBarCtl1PropPage.1",
                                     L"LegendBarCtl1 Property Page")},
     kv::mfc::ControlAndPage{
         kv::mfc::ControlRegistration(CLSID_LegendBarCtl2, L"LEGENDBARCTL2.LegendBarCtl2Ctrl.34",
                                      L"LegendBarCtl2 Control", LIBID_LEGENDBARCTLLib, L"34.0",
                                      IDB_LEGENDBARCTL2),
         kv::mfc::ServerRegistration(CLSID_LegendBarCtl2PropPage, L"LEGENDBARCTL.LegendBarCtl2PropPage.1",
                                     L"LegendBarCtl2 Property Page")}});

} // namespace

// The exported entry points work on g_module's factories, so the module object has to be defined
// above.
KV_CONTROL_MODULE_EXPORTS(g_module.factories)
