#include "host/geometry/EntitySelection.h"

#include "platform/com/SafeArray.h"

namespace kv::host {

namespace {

EntitySelectionHook& Hook() {
    static EntitySelectionHook hook;
    return hook;
}

OwningFeatureHook& FeatureHook() {
    static OwningFeatureHook hook;
    return hook;
}

} // namespace

void SetOwningFeatureHook(OwningFeatureHook hook) {
    FeatureHook() = std::move(hook);
}

const OwningFeatureHook& GetOwningFeatureHook() {
    return FeatureHook();
}

void SetEntitySelectionHook(EntitySelectionHook hook) {
    Hook() = std::move(hook);
}

const EntitySelectionHook& GetEntitySelectionHook() {
    return Hook();
}

bool VariantToObjects(const VARIANT& value, std::vector<IUnknown*>* out) {
    const VARIANT* v = &value;
    if (V_VT(v) == (VT_BYREF | VT_VARIANT) && v->pvarVal)
        v = v->pvarVal;
    if (!(V_VT(v) & VT_ARRAY))
        return false;
    const VARTYPE type = V_VT(v) & ~(VT_ARRAY | VT_BYREF);
    SAFEARRAY* array = (V_VT(v) & VT_BYREF) ? (v->pparray ? *v->pparray : nullptr) : V_ARRAY(v);
    if (!array || SafeArrayGetDim(array) != 1)
        return false;
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    std::vector<IUnknown*> result;
    for (LONG i = low; i <= high; ++i) {
        void* element = nullptr;
        if (FAILED(SafeArrayPtrOfIndex(array, &i, &element)))
            return false;
        if (type == VT_DISPATCH || type == VT_UNKNOWN) {
            result.push_back(*static_cast<IUnknown**>(element));
        } else if (type == VT_VARIANT) {
            const VARIANT* item = static_cast<VARIANT*>(element);
            if (V_VT(item) != VT_DISPATCH && V_VT(item) != VT_UNKNOWN)
                return false;
            result.push_back(V_UNKNOWN(item));
        } else {
            return false;
        }
    }
    *out = std::move(result);
    return true;
}

} // namespace kv::host
