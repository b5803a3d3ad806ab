// ShapeDiffCtl: the control library of Compare Geometry: its class list, registration exports
// and the exports other tools bind by name.
#include "platform/base/Export.h"
#include "platform/mfc/window/ControlModule.h"
#include "tools/shapediff/CShapeDiffCtlCtrl.h"

namespace {

kv::mfc::SingleControlModule<CShapeDiffCtlCtrl>
    g_module(L"ShapeDiffCtl.tlb",
             kv::mfc::ControlRegistration(CLSID_ShapeDiffCtl, L"SHAPEDIFFCTL.ShapeDiffCtlCtrl.34",
                                          L"ShapeDiffCtl Control", LIBID_ShapeDiffCtlLib, L"1.0", 1),
             kv::mfc::ServerRegistration(CLSID_ShapeDiffCtlPropPage, L"SHAPEDIFFCTL.ShapeDiffCtlPropPage.1",
                                         L"ShapeDiffCtl Property Page"),
             L"KELVANE");

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_module.factories)
