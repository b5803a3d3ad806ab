// FeatureBrushCtl: the control library of Feature Paint: its application object, class list,
// registration exports and the exports through which the suite reaches the automation object and
// asks whether a client still holds it.
#include "platform/base/Export.h"
#include "platform/mfc/window/ControlModule.h"
#include "platform/mfc/window/ToolObjectExport.h"
#include "tools/featurebrush/CFeatureBrushCtlCtrl.h"
#include "tools/featurebrush/dnfptkvInterface.h"

namespace {

kv::mfc::SingleControlModule<CFeatureBrushCtlCtrl> g_module(
    L"FeatureBrushCtl.tlb",
    kv::mfc::ControlRegistration(CLSID_FeatureBrushCtl, L"FEATUREBRUSHCTL.FeatureBrushCtlCtrl.34",
                                 L"FeatureBrushCtl Control", LIBID_FeatureBrushCtlLib, L"1.0", 1),
    kv::mfc::ServerRegistration(CLSID_FeatureBrushCtlPropPage, L"FEATUREBRUSHCT.FeatureBrushCtPropPage.1",
                                L"FeatureBrushCtl Property Page"),
    L"KELVANE");

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_module.factories)

KV_EXPORT HRESULT GetToolObject(IDispatch* application, IDispatch** object) {
    return kv::mfc::ExportToolObject(dnfptGetToolObject, application, object);
}

KV_EXPORT int HasAutomationObject() {
    return dnfptHasAutomationObject();
}
