// VARIANTs holding one-dimensional SAFEARRAYs: built from C++ values and read back into them.
// The element type follows the C++ type: numbers (double VT_R8, float VT_R4, 16/32/64-bit
// integers VT_I2/VT_I4/VT_I8, BYTE VT_UI1, ULONG VT_UI4), texts (VT_BSTR) and interfaces
// (VT_DISPATCH for IDispatch and what derives from it, VT_UNKNOWN otherwise).
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kv::com {

namespace detail {

template <class T> struct IsComPtrElement : std::false_type {};
template <class T> struct IsComPtrElement<ComPtr<T>> : std::true_type { using Interface = T; };

template <class T>
constexpr bool kIsText =
    std::is_convertible_v<const T&, std::wstring_view> || std::is_convertible_v<const T&, const wchar_t*>;

template <class T>
constexpr bool kIsInterfacePointer =
    std::is_pointer_v<T>&& std::is_base_of_v<IUnknown, std::remove_cv_t<std::remove_pointer_t<T>>>;

template <class I> constexpr VARTYPE InterfaceType() {
    return std::is_base_of_v<IDispatch, I> ? VARTYPE(VT_DISPATCH) : VARTYPE(VT_UNKNOWN);
}

/// The element type of an array of T.
template <class T> constexpr VARTYPE ElementType() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, double>)
        return VT_R8;
    else if constexpr (std::is_same_v<U, float>)
        return VT_R4;
    else if constexpr (std::is_same_v<U, BYTE>)
        return VT_UI1;
    else if constexpr (std::is_same_v<U, ULONG>)
        return VT_UI4;
    else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 2)
        return VT_I2;
    else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 4)
        return VT_I4;
    else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 8)
        return VT_I8;
    else if constexpr (kIsInterfacePointer<U>)
        return InterfaceType<std::remove_cv_t<std::remove_pointer_t<U>>>();
    else if constexpr (IsComPtrElement<U>::value)
        return InterfaceType<typename IsComPtrElement<U>::Interface>();
    else if constexpr (kIsText<U>)
        return VT_BSTR;
    else
        static_assert(sizeof(U) == 0, "no array element type for this C++ type");
}

/// The characters of a text element; a null pointer gives a view with no data.
template <class T> std::wstring_view TextOf(const T& value) {
    if constexpr (std::is_convertible_v<const T&, const wchar_t*>) {
        const wchar_t* text = value;
        return text ? std::wstring_view(text) : std::wstring_view();
    } else {
        return std::wstring_view(value);
    }
}

/// Adopts `array` (null when it could not be made) as a VT_ARRAY | `type` variant.
inline _variant_t Adopt(SAFEARRAY* array, VARTYPE type) {
    _variant_t holder;
    if (!array)
        return holder;
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VARTYPE(VT_ARRAY | type);
    V_ARRAY(&value) = array;
    holder.Attach(value);
    return holder;
}

} // namespace detail

/// A VT_ARRAY variant of copies of `values[0..count)`, lower bound 0 (texts copied, interfaces
/// AddRef'd; a null text stays null). VT_EMPTY only when the array cannot be allocated.
template <class T> _variant_t MakeArray(const T* values, std::size_t count) {
    constexpr VARTYPE type = detail::ElementType<T>();
    SAFEARRAY* array = SafeArrayCreateVector(type, 0, ULONG(count));
    void* block = nullptr;
    if (array && count && SUCCEEDED(SafeArrayAccessData(array, &block))) {
        for (std::size_t i = 0; i < count; ++i) {
            if constexpr (type == VT_BSTR) {
                const std::wstring_view text = detail::TextOf(values[i]);
                const bool null = text.data() == nullptr;
                static_cast<BSTR*>(block)[i] =
                    null ? nullptr : SysAllocStringLen(text.data(), UINT(text.size()));
            } else if constexpr (type == VT_DISPATCH || type == VT_UNKNOWN) {
                IUnknown* object = nullptr;
                if constexpr (detail::IsComPtrElement<std::remove_cv_t<T>>::value)
                    object = values[i].Get();
                else
                    object = values[i];
                if (object)
                    object->AddRef();
                static_cast<IUnknown**>(block)[i] = object;
            } else {
                std::memcpy(static_cast<char*>(block) + i * sizeof(T), &values[i], sizeof(T));
            }
        }
        SafeArrayUnaccessData(array);
    }
    return detail::Adopt(array, type);
}

/// The same over a contiguous range (vector, std::array, C array).
template <class Range>
requires requires(const Range& r) {
    std::data(r);
    std::size(r);
}
_variant_t MakeArray(const Range& values) {
    return MakeArray(std::data(values), std::size(values));
}

template <class T> _variant_t MakeArray(std::initializer_list<T> values) {
    return MakeArray(values.begin(), values.size());
}

/// The elements of a one-dimensional array whose element type is T's, from its lower bound, in
/// `*out` (texts as std::wstring, a null text as ""; interfaces as ComPtr<IDispatch> or
/// ComPtr<IUnknown>). False, and `*out` emptied, for a null array or another element type.
template <class T> bool ReadArray(SAFEARRAY* array, std::vector<T>* out) {
    out->clear();
    VARTYPE stored = VT_EMPTY;
    if (!array || FAILED(SafeArrayGetVartype(array, &stored)))
        return false;
    if constexpr (std::is_same_v<T, std::wstring>) {
        if (stored != VT_BSTR)
            return false;
    } else if constexpr (detail::IsComPtrElement<T>::value) {
        using I = typename detail::IsComPtrElement<T>::Interface;
        static_assert(std::is_same_v<I, IDispatch> || std::is_same_v<I, IUnknown>,
                      "interface arrays read as ComPtr<IDispatch> or ComPtr<IUnknown>");
        if (stored != detail::InterfaceType<I>())
            return false;
    } else if (stored != detail::ElementType<T>()) {
        return false;
    }
    void* block = nullptr;
    if (FAILED(SafeArrayAccessData(array, &block)))
        return false;
    const ULONG count = SafeArrayCount(array);
    out->reserve(count);
    for (ULONG i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<T, std::wstring>) {
            BSTR text = static_cast<BSTR*>(block)[i];
            out->emplace_back(text ? std::wstring(text, SysStringLen(text)) : std::wstring());
        } else if constexpr (detail::IsComPtrElement<T>::value) {
            using I = typename detail::IsComPtrElement<T>::Interface;
            out->emplace_back(static_cast<I*>(static_cast<IUnknown**>(block)[i]));
        } else {
            T value;
            std::memcpy(&value, static_cast<const char*>(block) + i * sizeof(T), sizeof(T));
            out->push_back(value);
        }
    }
    SafeArrayUnaccessData(array);
    return true;
}

/// ReadArray over a variant that must be exactly VT_ARRAY | T's element type (not by reference).
template <class T> bool ReadArray(const VARIANT& value, std::vector<T>* out) {
    VARTYPE type;
    if constexpr (std::is_same_v<T, std::wstring>)
        type = VT_BSTR;
    else if constexpr (detail::IsComPtrElement<T>::value)
        type = detail::InterfaceType<typename detail::IsComPtrElement<T>::Interface>();
    else
        type = detail::ElementType<T>();
    if (V_VT(&value) != VARTYPE(VT_ARRAY | type)) {
        out->clear();
        return false;
    }
    return ReadArray(V_ARRAY(&value), out);
}

/// The elements ReadArray answers, or none.
template <class T> std::vector<T> ArrayElements(const VARIANT& value) {
    std::vector<T> elements;
    ReadArray(value, &elements);
    return elements;
}

/// The elements of a VT_ARRAY | VT_DISPATCH variant that answer the interface I, one reference
/// each, in array order; null elements and those that do not answer I are left out.
template <class I> std::vector<ComPtr<I>> ObjectsOf(const VARIANT& value) {
    std::vector<ComPtr<I>> objects;
    for (const ComPtr<IDispatch>& element : ArrayElements<ComPtr<IDispatch>>(value)) {
        ComPtr<I> object;
        if (element && SUCCEEDED(element.As(object)) && object)
            objects.push_back(std::move(object));
    }
    return objects;
}

} // namespace kv::com
