#include "featurewrappers/modHostArrays.h"

#include <algorithm>

int TakeObjectArray(VARIANT& array, std::vector<kv::ComPtr<IDispatch>>& objects) {
    int read = 0;
    if ((V_VT(&array) & VT_ARRAY) && V_ARRAY(&array)) {
        SAFEARRAY* items = V_ARRAY(&array);
        const LONG count = static_cast<LONG>(kv::com::SafeArrayCount(items));
        LONG low = 0;
        SafeArrayGetLBound(items, 1, &low);
        for (LONG i = 0; i < count; ++i) {
            VARIANT element;
            VariantInit(&element);
            kv::ComPtr<IDispatch> object;
            if (SUCCEEDED(kv::com::SafeArrayGetAs(items, low + i, VT_DISPATCH, &element)) &&
                V_DISPATCH(&element)) {
                object = V_DISPATCH(&element);
            }
            VariantClear(&element);
            objects.push_back(object);
            ++read;
        }
    }
    VariantClear(&array);
    return read;
}

std::vector<double> TakeDoubleArray(VARIANT& array, size_t limit) {
    std::vector<double> values;
    if ((V_VT(&array) & VT_ARRAY) && V_ARRAY(&array)) {
        SAFEARRAY* items = V_ARRAY(&array);
        const size_t count = std::min<size_t>(kv::com::SafeArrayCount(items), limit);
        LONG low = 0;
        SafeArrayGetLBound(items, 1, &low);
        for (size_t i = 0; i < count; ++i) {
            VARIANT element;
            VariantInit(&element);
            double value = 0.0;
            if (SUCCEEDED(kv::com::SafeArrayGetAs(items, low + static_cast<LONG>(i), VT_R8, &element)))
                value = V_R8(&element);
            VariantClear(&element);
            values.push_back(value);
        }
    }
    VariantClear(&array);
    return values;
}

VARIANT MakeDoubleArray(const double* values, int count) {
    VARIANT variant;
    VariantInit(&variant);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(count));
    if (!array)
        AfxThrowMemoryException();
    for (LONG i = 0; i < count; ++i) {
        double value = values[i];
        SafeArrayPutElement(array, &i, &value);
    }
    V_VT(&variant) = VT_ARRAY | VT_R8;
    V_ARRAY(&variant) = array;
    return variant;
}

CString TakeBstr(BSTR text) {
    const _bstr_t held(text, false);
    return CString(held.GetBSTR());
}
