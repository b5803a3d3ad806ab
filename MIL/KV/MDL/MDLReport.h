// How the entity classes report: one failure text per failing operation through the layer's
// callback, the status stored in the operation's result record. Used by the MDL sources only.
#pragma once

#include "MIL/MilStatus.h"
#include "platform/com/ComPtr.h"

#include <vector>

/// Reports text from source at line and stores status in result; returns result.
template <class R>
R& mdl_report(R& result, mil_status status, const char* text, const char* source, int line) {
    mil_report_failure(text, source, line);
    result.status = status;
    return result;
}

/// Gives the host's reference on pointer to holder (which takes its own) and drops the host's.
template <class H, class I> void mdl_take(H& holder, I* pointer) {
    kv::ComPtr<I> taken;
    taken.Attach(pointer);
    holder = pointer;
}

/// Holders that adopt the host's reference on each pointer of an array it filled (null stays null).
template <class I> std::vector<kv::ComPtr<I>> mdl_adopt_all(const std::vector<I*>& pointers) {
    std::vector<kv::ComPtr<I>> held(pointers.size());
    for (size_t i = 0; i < pointers.size(); ++i)
        held[i].Attach(pointers[i]);
    return held;
}

/// Any answer other than S_OK is a failure for the layer, S_FALSE included.
inline bool mdl_failed(HRESULT hr) {
    return hr != S_OK;
}

// Each MDL source defines kSource, the path its failure texts name.
#define MDL_NULL(result) mdl_report(result, MIL_NULL_ENTITY, MIL_NULL_ENTITY_TEXT, kSource, __LINE__)
#define MDL_FAIL(result, text) mdl_report(result, MIL_HOST_FAILURE, text, kSource, __LINE__)
