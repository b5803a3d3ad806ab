/*
 * Implements one-dimensional safe arrays whose elements are owned by the array. SafeArrayCreate
 * allocates a zeroed descriptor with the element type hidden in front of it, and a separate zeroed
 * data block. Access by index goes through OffsetOf, which turns an index into a checked
 * zero-based offset; StoreCopy makes owned copies and DestroyElements releases them. An all-zero
 * element means "owns nothing", and creation, growth, clearing and error cleanup rely on that. A
 * nonzero lock count blocks destroying, clearing and resizing, so pointers from
 * SafeArrayAccessData stay valid until the matching SafeArrayUnaccessData.
 */
#include "platform/com/SafeArray.h"

#include "platform/com/Bstr.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// The element type sits in front of the descriptor, where callers never look.
struct Descriptor {
    VARTYPE vartype;
    SAFEARRAY array;
};

// Steps back from the public pointer to the block that holds it. It works only for arrays made by
// SafeArrayCreate; any other SAFEARRAY has no type stored in front of it.
Descriptor* DescriptorOf(SAFEARRAY* array) {
    return reinterpret_cast<Descriptor*>(reinterpret_cast<char*>(array) - offsetof(Descriptor, array));
}

// The size in bytes of one element, or 0 for a type arrays cannot hold, which makes
// SafeArrayCreate return null. A type added here that owns a resource also needs a case in
// DestroyElements, StoreCopy and SafeArrayGetElement.
ULONG ElementSize(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
        return 8;
    case VT_BSTR:
        return sizeof(BSTR);
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return sizeof(IUnknown*);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

// Describes the element type to readers of the descriptor; the functions here decide by the stored
// VARTYPE instead.
USHORT FeaturesOf(VARTYPE vt) {
    switch (vt) {
    case VT_BSTR:
        return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_DISPATCH:
        return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_UNKNOWN:
        return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_VARIANT:
        return FADF_HAVEVARTYPE | FADF_VARIANT;
    default:
        return FADF_HAVEVARTYPE;
    }
}

VARTYPE TypeOf(SAFEARRAY* array) {
    return DescriptorOf(array)->vartype;
}

char* ElementAt(SAFEARRAY* array, ULONG offset) {
    return static_cast<char*>(array->pvData) + offset * array->cbElements;
}

/// Releases what the elements [first, last) own and zeroes them.
void DestroyElements(SAFEARRAY* array, ULONG first, ULONG last) {
    VARTYPE vt = TypeOf(array);
    for (ULONG i = first; i < last; ++i) {
        char* element = ElementAt(array, i);
        if (vt == VT_BSTR)
            SysFreeString(*reinterpret_cast<BSTR*>(element));
        else if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
            if (IUnknown* p = *reinterpret_cast<IUnknown**>(element))
                p->Release();
        } else if (vt == VT_VARIANT)
            VariantClear(reinterpret_cast<VARIANT*>(element));
    }
    // Zeroing keeps a later destroy from releasing the same content twice. The test skips empty
    // ranges, as an array without elements has null data.
    if (last > first)
        std::memset(ElementAt(array, first), 0, std::size_t(last - first) * array->cbElements);
}

/// Stores an owned copy of `value` (in SafeArrayPutElement's convention) into `element`, which
/// holds nothing.
HRESULT StoreCopy(VARTYPE vt, char* element, void* value, ULONG size) {
    switch (vt) {
    case VT_BSTR: {
        BSTR text = static_cast<BSTR>(value);
        // Copies by stored length, so embedded NULs survive. A null BSTR stays null and is not an
        // error.
        BSTR copy = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
        if (text && !copy)
            return E_OUTOFMEMORY;
        *reinterpret_cast<BSTR*>(element) = copy;
        return S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        IUnknown* p = static_cast<IUnknown*>(value);
        if (p)
            p->AddRef();
        *reinterpret_cast<IUnknown**>(element) = p;
        return S_OK;
    }
    case VT_VARIANT: {
        auto* target = reinterpret_cast<VARIANT*>(element);
        VariantInit(target);
        return VariantCopy(target, static_cast<VARIANT*>(value));
    }
    default:
        // For plain types `value` points to the data, whereas for strings and interfaces it is the
        // pointer itself, and null is a legal element there.
        if (!value)
            return E_INVALIDARG;
        std::memcpy(element, value, size);
        return S_OK;
    }
}

HRESULT OffsetOf(SAFEARRAY* array, const LONG* indices, ULONG& offset) {
    if (!array || !indices)
        return E_INVALIDARG;
    LONG index = indices[0];
    const SAFEARRAYBOUND& bound = array->rgsabound[0];
    // Subtracts in 64 bits, because an index far above a negative lower bound would overflow a
    // LONG. With lower bound -2 and 5 elements, index 2 gives offset 4, and index 3 gives 5 and is
    // refused.
    if (index < bound.lLbound || LONGLONG(index) - bound.lLbound >= LONGLONG(bound.cElements))
        return DISP_E_BADINDEX;
    offset = ULONG(LONGLONG(index) - bound.lLbound);
    return S_OK;
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dims, SAFEARRAYBOUND* bounds) {
    ULONG size = ElementSize(type);
    if (dims != 1 || !bounds || size == 0)
        return nullptr;
    auto* descriptor = static_cast<Descriptor*>(std::calloc(1, sizeof(Descriptor)));
    if (!descriptor)
        return nullptr;
    descriptor->vartype = type;
    SAFEARRAY* array = &descriptor->array;
    array->cDims = 1;
    array->fFeatures = FeaturesOf(type);
    array->cbElements = size;
    array->rgsabound[0] = bounds[0];
    // An array of no elements is valid and keeps pvData null.
    if (bounds[0].cElements > 0) {
        array->pvData = std::calloc(bounds[0].cElements, size);
        if (!array->pvData) {
            std::free(descriptor);
            return nullptr;
        }
    }
    return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count) {
    SAFEARRAYBOUND bound = {count, lowerBound};
    return SafeArrayCreate(type, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    if (!array)
        return S_OK;
    // A locked array is left untouched, and the caller still owns it.
    if (array->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    DestroyElements(array, 0, array->rgsabound[0].cElements);
    std::free(array->pvData);
    // The allocation began at the Descriptor, so that address has to be freed, not `array`.
    std::free(DescriptorOf(array));
    return S_OK;
}

HRESULT SafeArrayDestroyData(SAFEARRAY* array) {
    if (!array)
        return E_INVALIDARG;
    if (array->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    // Keeps the data block and the bounds: the array stays usable, with every element zero.
    DestroyElements(array, 0, array->rgsabound[0].cElements);
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value) {
    ULONG offset = 0;
    HRESULT hr = OffsetOf(array, indices, offset);
    if (FAILED(hr))
        return hr;
    VARTYPE vt = TypeOf(array);
    // StoreCopy would hand the null to VariantCopy as its source.
    if (vt == VT_VARIANT && !value)
        return E_INVALIDARG;
    // Build the copy first, so that putting an element onto itself works.
    alignas(VARIANT) char fresh[sizeof(VARIANT)] = {};
    hr = StoreCopy(vt, fresh, value, array->cbElements);
    if (FAILED(hr))
        return hr;
    DestroyElements(array, offset, offset + 1);
    // Moves ownership into the slot bytewise, so `fresh` must not be cleared afterwards. Its size
    // suffices because no element type is larger than a VARIANT.
    std::memcpy(ElementAt(array, offset), fresh, array->cbElements);
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value) {
    ULONG offset = 0;
    HRESULT hr = OffsetOf(array, indices, offset);
    if (FAILED(hr))
        return hr;
    if (!value)
        return E_INVALIDARG;
    char* element = ElementAt(array, offset);
    VARTYPE vt = TypeOf(array);
    // Strings, interfaces and variants are handed out as copies the caller must release. `value`
    // is overwritten without being released first, so it must not own anything yet. The size of 0
    // is unused for these types.
    switch (vt) {
    case VT_BSTR:
        return StoreCopy(vt, static_cast<char*>(value), *reinterpret_cast<BSTR*>(element), 0);
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return StoreCopy(vt, static_cast<char*>(value), *reinterpret_cast<IUnknown**>(element), 0);
    case VT_VARIANT:
        return StoreCopy(vt, static_cast<char*>(value), element, 0);
    default:
        std::memcpy(value, element, array->cbElements);
        return S_OK;
    }
}

// Gives a pointer into the array's own storage, without a copy or a reference. Resizing or
// destroying the array invalidates it, so hold a lock while using it.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, LONG* indices, void** element) {
    ULONG offset = 0;
    HRESULT hr = OffsetOf(array, indices, offset);
    if (FAILED(hr))
        return hr;
    if (!element)
        return E_INVALIDARG;
    *element = ElementAt(array, offset);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
    if (!array)
        return E_INVALIDARG;
    if (array->cLocks >= 65535)
        return E_UNEXPECTED;
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
    if (!array)
        return E_INVALIDARG;
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

// On success the lock stays held until SafeArrayUnaccessData. For an array without elements the
// call succeeds with null data.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    if (!array || !data)
        return E_INVALIDARG;
    HRESULT hr = SafeArrayLock(array);
    if (FAILED(hr))
        return hr;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    return SafeArrayUnlock(array);
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
    if (!array || !bound)
        return E_INVALIDARG;
    // Dimensions count from 1, so 0 is refused.
    if (dim < 1 || dim > array->cDims)
        return DISP_E_BADINDEX;
    *bound = array->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
    if (!array || !bound)
        return E_INVALIDARG;
    if (dim < 1 || dim > array->cDims)
        return DISP_E_BADINDEX;
    *bound = LONG(LONGLONG(array->rgsabound[0].lLbound) + array->rgsabound[0].cElements - 1);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) {
    return array ? array->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* array) {
    return array ? array->cbElements : 0;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type) {
    if (!array || !type)
        return E_INVALIDARG;
    *type = TypeOf(array);
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    if (!array)
        return S_OK;
    // The copy starts unlocked, whatever the lock count of the source.
    SAFEARRAY* fresh = SafeArrayCreate(TypeOf(array), 1, array->rgsabound);
    if (!fresh)
        return E_OUTOFMEMORY;
    VARTYPE vt = TypeOf(array);
    for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) {
        char* from = ElementAt(array, i);
        void* value = from;
        // Follows StoreCopy's convention: pointer types pass the stored pointer, others the
        // element's address.
        if (vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN)
            value = *reinterpret_cast<void**>(from);
        HRESULT hr = StoreCopy(vt, ElementAt(fresh, i), value, array->cbElements);
        if (FAILED(hr)) {
            // Elements not yet copied are still zero, so destroying the partial array releases
            // just what was copied.
            SafeArrayDestroy(fresh);
            return hr;
        }
    }
    *copy = fresh;
    return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* bound) {
    if (!array || !bound)
        return E_INVALIDARG;
    if (array->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    ULONG oldCount = array->rgsabound[0].cElements;
    ULONG newCount = bound->cElements;
    // The dropped tail must be released while its memory still exists: going from 5 to 3 elements
    // releases offsets 3 and 4.
    if (newCount < oldCount)
        DestroyElements(array, newCount, oldCount);
    void* data = nullptr;
    if (newCount > 0) {
        data = std::realloc(array->pvData, std::size_t(newCount) * array->cbElements);
        // A failed realloc leaves the old block in place, so the array keeps its old bounds; a
        // tail already released reads as zero elements.
        if (!data)
            return E_OUTOFMEMORY;
        // realloc does not clear the added memory, and DestroyElements would take garbage there
        // for owned pointers.
        if (newCount > oldCount)
            std::memset(static_cast<char*>(data) + std::size_t(oldCount) * array->cbElements, 0,
                        std::size_t(newCount - oldCount) * array->cbElements);
    } else {
        std::free(array->pvData);
    }
    array->pvData = data;
    // The lower bound changes too, without moving data: from 0 to 1, the element once at index 0
    // is found at index 1.
    array->rgsabound[0] = *bound;
    return S_OK;
}

namespace kv::com {

HRESULT SafeArrayGetAs(SAFEARRAY* array, LONG index, VARTYPE type, VARIANT* out) {
    if (!array || !out)
        return E_INVALIDARG;
    // Resets `out` without releasing its content, so it must not own anything; a bad index leaves
    // it empty.
    VariantInit(out);
    LONG indices[] = {index};
    void* element = nullptr;
    HRESULT hr = SafeArrayPtrOfIndex(array, indices, &element);
    if (FAILED(hr))
        return hr;
    VARTYPE vt = TypeOf(array);
    VARIANT view;
    VariantInit(&view);
    if (vt == VT_VARIANT) {
        view = *static_cast<VARIANT*>(element);
    } else {
        view.vt = vt;
        // Plain values and pointers take at most 8 bytes and share the start of the VARIANT's
        // union, so one copy into llVal serves each type.
        std::memcpy(&view.llVal, element, array->cbElements);
    }
    // `view` borrows the element's content; VariantChangeType copies from it.
    hr = VariantChangeType(out, &view, 0, type);
    // `view` is not cleared, since that would release what the array still owns. Any conversion
    // failure is reported as a type mismatch.
    return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

ULONG SafeArrayCount(SAFEARRAY* array) {
    return array ? array->rgsabound[0].cElements : 0;
}

} // namespace kv::com
