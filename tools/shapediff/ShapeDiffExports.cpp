// The plain exports of ShapeDiffCtl.so that the add-in loader binds by name: the tool object and
// the tolerances. The menu commands come with their library object, kept here by one reference.
#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"
#include "tools/shapediff/dngdfKvAPI.h"
#include "tools/shapediff/dngdfMenuHandlers.h"

namespace {

[[maybe_unused]] void (*const g_menuCommands)() = &OnOpenFiles;

} // namespace

KV_EXPORT HRESULT GetToolObject2(IDispatch* application, IDispatch** object) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return dngdfGetToolObject2(application, object);
    } catch (...) {
        if (object)
            *object = nullptr;
        return E_FAIL;
    }
}

KV_EXPORT void APISetPositionTol(double metres) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    dngdfSetPositionTol(metres);
}

KV_EXPORT void APISetAngularTol(double radians) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    dngdfSetAngularTol(radians);
}

KV_EXPORT double APIGetPositionTol() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return dngdfGetPositionTol();
}

KV_EXPORT double APIGetAngularTol() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return dngdfGetAngularTol();
}
