// Small helpers for the host calls the Power Select filters share.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <vector>

struct IFeature;

/// The elements of a host object array that answer `iid`, one new reference each (the array
/// itself is left to the caller).
template <typename I> std::vector<I*> dnpslObjectsOf(const VARIANT& array, const IID& iid) {
    std::vector<I*> out;
    if (V_VT(&array) != (VT_ARRAY | VT_DISPATCH) || !V_ARRAY(&array))
        return out;
    LONG low = 0, high = -1;
    SafeArrayGetLBound(V_ARRAY(&array), 1, &low);
    SafeArrayGetUBound(V_ARRAY(&array), 1, &high);
    for (LONG i = low; i <= high; ++i) {
        IDispatch* element = nullptr;
        if (FAILED(SafeArrayGetElement(V_ARRAY(&array), &i, &element)) || !element)
            continue;
        I* object = nullptr;
        if (SUCCEEDED(element->QueryInterface(iid, reinterpret_cast<void**>(&object))) && object)
            out.push_back(object);
        element->Release();
    }
    return out;
}

/// Releases every element.
template <typename I> void dnpslReleaseVector(std::vector<I*>& objects) {
    for (I* object : objects)
        if (object)
            object->Release();
    objects.clear();
}

/// The host's text answer as a CString (empty for a failed call or no text); frees the BSTR.
CString dnpslTakeText(HRESULT result, BSTR text, bool* ok = nullptr);
/// The feature's host type name ("Extrusion", "Fillet", ...); `ok` false when the host refused.
CString dnpslTypeNameOf(IFeature* feature, bool* ok = nullptr);

/// The nine values of a host material-values answer into `out` (zeroed first); true only when
/// the call answered S_OK with an array. Clears `values`.
bool dnpslTakeMaterial(HRESULT result, VARIANT& values, double out[9]);
