// FeatureCompareCtl: the control library of Compare Features: its application object, class
// list, registration exports and the exports other tools bind by name.
#include "platform/base/Export.h"
#include "platform/mfc/window/ControlModule.h"
#include "platform/mfc/window/ToolObjectExport.h"
#include "tools/featurecompare/CFeatureCompareCtlCtrl.h"
#include "tools/featurecompare/dnfdfKvAPI.h"

namespace {

kv::mfc::SingleControlModule<CFeatureCompareCtlCtrl> g_module(
    L"FeatureCompareCtl.tlb",
    kv::mfc::ControlRegistration(CLSID_FeatureCompareCtl, L"FEATURECOMPARECTL.FeatureCompareCtlCtrl.34",
                                 L"FeatureCompareCtl Control", LIBID_FeatureCompareCtlLib, L"1.0", 1),
    kv::mfc::ServerRegistration(CLSID_FeatureCompareCtlPropPage,
                                L"FEATURECOMPARECTL.FeatureCompareCtlPropPage.1",
                                L"FeatureCompareCtl Property Page"),
    L"KELVANE");

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_module.factories)

KV_EXPORT HRESULT GetToolObject1(IDispatch* application, IDispatch** object) {
    return kv::mfc::ExportToolObject(dnfdfGetToolObject1, application, object);
}

KV_EXPORT_ORDINAL(1, GetToolObject1);
