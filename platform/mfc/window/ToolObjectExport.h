// The body of a control library's tool-object export (GetToolObject and its kin): the library's
// getter run under the library's own module state, an exception answered with E_FAIL.
#pragma once

#include "platform/mfc/CWinApp.h"

namespace kv::mfc {

/// What a tool-object export leaves in its output when the getter throws.
enum class OnGetterThrow { KeepObject, ClearObject };

/// Runs `getter(application, object)` under this module's state; E_FAIL when it throws (the
/// output set to null first with OnGetterThrow::ClearObject).
template <class Getter>
HRESULT ExportToolObject(Getter getter, IDispatch* application, IDispatch** object,
                         OnGetterThrow onThrow = OnGetterThrow::KeepObject) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return getter(application, object);
    } catch (...) {
        if (onThrow == OnGetterThrow::ClearObject && object)
            *object = nullptr;
        return E_FAIL;
    }
}

} // namespace kv::mfc
