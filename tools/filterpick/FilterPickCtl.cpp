// FilterPickCtl.so: the Power Select control library. Its exports are the control module's
// registration and class factories (the control and its property page) and the automation
// object's entry points.
#include "platform/base/Export.h"
#include "platform/mfc/window/ControlModule.h"
#include "platform/mfc/window/ToolObjectExport.h"
#include "tools/filterpick/CFilterPickCtlCtrl.h"
#include "tools/filterpick/dnpslkvInterface.h"

namespace {

// Message boxes of the library carry the host's product name as their caption. The class
// registration names the type library as version 1.0 (the library itself is 34.2).
kv::mfc::SingleControlModule<CFilterPickCtlCtrl> g_module(
    L"FilterPickCtl.tlb",
    kv::mfc::ControlRegistration(CLSID_FilterPickCtl, L"FILTERPICKCTL.FilterPickCtlCtrl.34",
                                 L"FilterPickCtl Control", LIBID_FilterPickCtlLib, L"1.0", IDB_FILTERPICKCTL),
    kv::mfc::ServerRegistration(CLSID_FilterPickCtlPropPage, L"FILTERPICKCTL.FilterPickCtlPropPage.1",
                                L"FilterPickCtl Property Page"),
    L"KELVANE");

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_module.factories)

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    return kv::mfc::ExportToolObject(dnpslGetToolObject, application, object);
}

KV_EXPORT int HasAutomationObject() {
    return dnpslHasAutomationObject();
}
