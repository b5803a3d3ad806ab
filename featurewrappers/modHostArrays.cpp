#include "featurewrappers/modHostArrays.h"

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

CString TakeBstr(BSTR text) {
    CString result(text ? text : L"");
    SysFreeString(text);
    return result;
}
