/*
 * Packs vectors into SAFEARRAY variants for callers, and unpacks the variants and BSTRs they pass
 * in. The packing functions share ToArray and differ in element type, in how an element is put and
 * in what an empty vector gives. The unpacking ones look through by-reference variants first, then
 * read element by element and give up at the first that does not convert.
 */
#include "host/model/VariantArrays.h"

#include "platform/base/FsPath.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"

namespace kv::host {

namespace {

// Fills a zero-based array through `put`. `out` is initialised without being cleared, so it must
// not hold a value that still needs freeing; it stays VT_EMPTY if the array cannot be created.
template <class T, class Put>
void ToArray(const std::vector<T>& values, VARTYPE type, VARIANT* out, Put put) {
    VariantInit(out);
    SAFEARRAY* array = SafeArrayCreateVector(type, 0, ULONG(values.size()));
    if (!array)
        return;
    for (LONG i = 0; i < LONG(values.size()); ++i)
        put(array, i, values[std::size_t(i)]);
    out->vt = VT_ARRAY | type;
    out->parray = array;
}

// Unwraps one level of VT_BYREF | VT_VARIANT. The result refers to the caller's variant and is
// valid only as long as that is.
const VARIANT& Deref(const VARIANT& value) {
    return value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal ? *value.pvarVal : value;
}

} // namespace

void TextsToVariant(const std::vector<std::wstring>& texts, VARIANT* out) {
    if (texts.empty()) {
        VariantInit(out);
        return;
    }
    ToArray(texts, VT_BSTR, out, [](SAFEARRAY* array, LONG i, const std::wstring& text) {
        // SafeArrayPutElement stores its own copy of the string, so this one must be freed here.
        BSTR copy = SysAllocString(text.c_str());
        SafeArrayPutElement(array, &i, copy);
        SysFreeString(copy);
    });
}

void FlagsToVariant(const std::vector<VARIANT_BOOL>& flags, VARIANT* out) {
    // Sent as VT_I2, not VT_BOOL; an empty vector gives an array of length zero, not VT_EMPTY.
    ToArray(flags, VT_I2, out, [](SAFEARRAY* array, LONG i, VARIANT_BOOL flag) {
        SHORT value = flag;
        SafeArrayPutElement(array, &i, &value);
    });
}

void LongsToVariant(const std::vector<LONG>& values, VARIANT* out) {
    ToArray(values, VT_I4, out,
            [](SAFEARRAY* array, LONG i, LONG value) { SafeArrayPutElement(array, &i, &value); });
}

void DoublesToVariant(const std::vector<double>& values, VARIANT* out) {
    ToArray(values, VT_R8, out,
            [](SAFEARRAY* array, LONG i, double value) { SafeArrayPutElement(array, &i, &value); });
}

void ObjectsToVariant(const std::vector<IDispatch*>& objects, VARIANT* out) {
    if (objects.empty()) {
        VariantInit(out);
        return;
    }
    // For VT_DISPATCH the pointer itself is passed, not its address, and the array adds its own
    // reference.
    ToArray(objects, VT_DISPATCH, out,
            [](SAFEARRAY* array, LONG i, IDispatch* object) { SafeArrayPutElement(array, &i, object); });
}

bool VariantToTexts(const VARIANT& given, std::vector<std::wstring>* texts) {
    const VARIANT& value = Deref(given);
    texts->clear();
    if (value.vt == VT_BSTR) {
        texts->push_back(InText(value.bstrVal));
        return true;
    }
    if (!(value.vt & VT_ARRAY))
        return false;
    SAFEARRAY* array = (value.vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
    if (!array)
        return false;
    ULONG count = kv::com::SafeArrayCount(array);
    LONG lower = 0;
    SafeArrayGetLBound(array, 1, &lower);
    // Indices start at the array's own lower bound: with bound 1 and three elements, 1, 2 and 3
    // are read.
    for (ULONG i = 0; i < count; ++i) {
        VARIANT item;
        VariantInit(&item);
        if (FAILED(kv::com::SafeArrayGetAs(array, lower + LONG(i), VT_BSTR, &item)) || item.vt != VT_BSTR) {
            VariantClear(&item);
            return false;
        }
        texts->push_back(InText(item.bstrVal));
        VariantClear(&item);
    }
    return true;
}

bool VariantToDoubles(const VARIANT& given, std::vector<double>* values) {
    const VARIANT& value = Deref(given);
    values->clear();
    if (!(value.vt & VT_ARRAY)) {
        VARIANT number;
        VariantInit(&number);
        // A single value need not be VT_R8: whatever VariantChangeType can turn into a double
        // becomes a list of one.
        if (FAILED(VariantChangeType(&number, &value, 0, VT_R8)))
            return false;
        values->push_back(number.dblVal);
        return true;
    }
    SAFEARRAY* array = (value.vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
    if (!array)
        return false;
    ULONG count = kv::com::SafeArrayCount(array);
    LONG lower = 0;
    SafeArrayGetLBound(array, 1, &lower);
    for (ULONG i = 0; i < count; ++i) {
        VARIANT item;
        VariantInit(&item);
        if (FAILED(kv::com::SafeArrayGetAs(array, lower + LONG(i), VT_R8, &item))) {
            VariantClear(&item);
            return false;
        }
        values->push_back(item.dblVal);
        VariantClear(&item);
    }
    return true;
}

HRESULT TextOut(const std::wstring& text, BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = SysAllocString(text.c_str());
    return S_OK;
}

bool InPath(BSTR text, std::wstring* path) {
    // SysStringLen keeps the characters behind an embedded NUL, where InText would stop: `a`, NUL,
    // `b` gives a path of three characters, which the check below then refuses.
    path->assign(text ? text : L"", text ? SysStringLen(text) : 0);
    return kv::IsWholeFsPath(*path);
}

} // namespace kv::host
