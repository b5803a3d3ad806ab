// FilterPickCtl.so: the Power Select control library. Its exports are the control module's
// registration and class factories (the control and its property page) and the automation
// object's entry points.
#include "platform/base/Export.h"
#include "tools/filterpick/CFilterPickCtlCtrl.h"
#include "tools/filterpick/dnpslkvInterface.h"

namespace {

/// Message boxes of the library carry the host's product name as their caption.
class CFilterPickCtlApp : public COleControlModule {
public:
    BOOL InitInstance() override {
        if (!COleControlModule::InitInstance())
            return FALSE;
        m_pszAppName = L"KELVANE";
        return TRUE;
    }
};
CFilterPickCtlApp theApp;

kv::com::ModuleFactories g_factories;
COleControlFactory<CFilterPickCtlCtrl> g_control(g_factories);
kv::mfc::PlainObjectFactory g_page(g_factories);

[[maybe_unused]] const bool g_registered = [] {
    g_factories.SetTypeLibrary(L"FilterPickCtl.tlb");
    // The class registration names the type library as version 1.0 (the library itself is 34.2).
    g_factories.Add(&g_control,
                    kv::mfc::ControlRegistration(CLSID_FilterPickCtl, L"FILTERPICKCTL.FilterPickCtlCtrl.34",
                                                 L"FilterPickCtl Control", LIBID_FilterPickCtlLib, L"1.0",
                                                 IDB_FILTERPICKCTL));
    g_factories.Add(&g_page, kv::mfc::ServerRegistration(CLSID_FilterPickCtlPropPage,
                                                         L"FILTERPICKCTL.FilterPickCtlPropPage.1",
                                                         L"FilterPickCtl Property Page"));
    return true;
}();

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_factories)

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return dnpslGetToolObject(application, object);
    } catch (...) {
        return E_FAIL;
    }
}

KV_EXPORT int HasAutomationObject() {
    return dnpslHasAutomationObject();
}
