// FeatureBrushCtl: the control library of Feature Paint: its application object, class list,
// registration exports and the export through which the suite reaches the automation object.
#include "platform/base/Export.h"
#include "tools/featurebrush/CFeatureBrushCtlCtrl.h"
#include "tools/featurebrush/dnfptkvInterface.h"

namespace {

class CFeatureBrushCtlApp : public COleControlModule {
public:
    BOOL InitInstance() override {
        const BOOL started = COleControlModule::InitInstance();
        if (started)
            m_pszAppName = L"KELVANE";
        return started;
    }
};
CFeatureBrushCtlApp theApp;

kv::com::ModuleFactories g_factories;
COleControlFactory<CFeatureBrushCtlCtrl> g_control(g_factories);
kv::mfc::PlainObjectFactory g_page(g_factories);

[[maybe_unused]] const bool g_registered = [] {
    g_factories.SetTypeLibrary(L"FeatureBrushCtl.tlb");
    g_factories.Add(&g_control, kv::mfc::ControlRegistration(
                                    CLSID_FeatureBrushCtl, L"FEATUREBRUSHCTL.FeatureBrushCtlCtrl.34",
                                    L"FeatureBrushCtl Control", LIBID_FeatureBrushCtlLib, L"1.0", 1));
    g_factories.Add(&g_page, kv::mfc::ServerRegistration(CLSID_FeatureBrushCtlPropPage,
                                                         L"FEATUREBRUSHCT.FeatureBrushCtPropPage.1",
                                                         L"FeatureBrushCtl Property Page"));
    return true;
}();

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_factories)

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return dnfptGetToolObject(application, object);
    } catch (...) {
        return E_FAIL;
    }
}
