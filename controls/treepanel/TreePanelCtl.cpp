// The tree control library: its application object, class list and registration exports.
#include "CTreePanelCtlCtrl.h"
#include "TreePanelIds.h"

#include "platform/mfc/window/ControlModule.h"

namespace {

// Only the insertable flag departs from what ControlRegistration returns. The 34 ending the ProgID
// agrees with the version string 34.0.
kv::com::ServerClass TreePanelControl() {
    kv::com::ServerClass control = kv::mfc::ControlRegistration(
        CLSID_TreePanelCtl, L"TREEPANELCTL.TreePanelCtlCtrl.34", L"TreePanelCtl Control",
        LIBID_TREEPANELCTLLib, L"34.0", IDB_TREEPANELCTL);
    control.insertable = true;
    return control;
}

// Lives at namespace scope, so it is constructed when the library loads, before the exports below
// use its factories.
kv::mfc::SingleControlModule<CTreePanelCtlCtrl>
    g_module(L"TreePanelCtl.tlb", TreePanelControl(),
             kv::mfc::ServerRegistration(CLSID_TreePanelCtlPropPage, L"TREEPANELCTL.TreePanelCtlPropPage.1",
                                         L"TreePanelCtl Property Page"));

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_module.factories)
