// FeatureCompareCtl: the control library of Compare Features: its application object, class
// list, registration exports and the exports other tools bind by name.
#include "platform/base/Export.h"
#include "tools/featurecompare/CFeatureCompareCtlCtrl.h"
#include "tools/featurecompare/dnfdfKvAPI.h"

namespace {

class CFeatureCompareCtlApp : public COleControlModule {
public:
    BOOL InitInstance() override {
        const BOOL started = COleControlModule::InitInstance();
        if (started)
            m_pszAppName = L"KELVANE";
        return started;
    }
};
CFeatureCompareCtlApp theApp;

kv::com::ModuleFactories g_factories;
COleControlFactory<CFeatureCompareCtlCtrl> g_control(g_factories);
kv::mfc::PlainObjectFactory g_page(g_factories);

[[maybe_unused]] const bool g_registered = [] {
    g_factories.SetTypeLibrary(L"FeatureCompareCtl.tlb");
    g_factories.Add(&g_control, kv::mfc::ControlRegistration(
                                    CLSID_FeatureCompareCtl, L"FEATURECOMPARECTL.FeatureCompareCtlCtrl.34",
                                    L"FeatureCompareCtl Control", LIBID_FeatureCompareCtlLib, L"1.0", 1));
    g_factories.Add(&g_page, kv::mfc::ServerRegistration(CLSID_FeatureCompareCtlPropPage,
                                                         L"FEATURECOMPARECTL.FeatureCompareCtlPropPage.1",
                                                         L"FeatureCompareCtl Property Page"));
    return true;
}();

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_factories)

KV_EXPORT HRESULT GetToolObject1(IDispatch* application, IDispatch** object) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return dnfdfGetToolObject1(application, object);
    } catch (...) {
        return E_FAIL;
    }
}

KV_EXPORT_ORDINAL(1, GetToolObject1);
