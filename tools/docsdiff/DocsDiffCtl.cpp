// DocsDiffCtl's module: the control module object, its class list, registration exports and the
// exports through which the suite's automation object reaches Compare Documents.
#include "platform/base/Export.h"
#include "tools/docsdiff/CDocsDiffCtlCtrl.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodkvInterface.h"

namespace {

class CDocsDiffCtlApp : public COleControlModule {};
CDocsDiffCtlApp theApp;

kv::com::ModuleFactories g_factories;
COleControlFactory<CDocsDiffCtlCtrl> g_control(g_factories);
kv::mfc::PlainObjectFactory g_page(g_factories);

[[maybe_unused]] const bool g_registered = [] {
    g_factories.SetTypeLibrary(L"DocsDiffCtl.tlb");
    g_factories.Add(&g_control,
                    kv::mfc::ControlRegistration(dncod::kClsid, dncod::kProgId, L"DocsDiffCtl Control",
                                                 dncod::kLibId, L"1.0", 1));
    g_factories.Add(&g_page, kv::mfc::ServerRegistration(dncod::kPropPageClsid, dncod::kPropPageProgId,
                                                         L"DocsDiffCtl Property Page"));
    return true;
}();

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_factories)

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return dncodGetToolObject(application, object);
    } catch (...) {
        if (object)
            *object = nullptr;
        return E_FAIL;
    }
}

KV_EXPORT int HasAutomationObject() {
    return dncodHasAutomationObject();
}
