// Typed calls through IDispatch: C++ arguments packed into DISPPARAMS (reverse order, owned copies),
// and kv::com::Invoke / InvokeByName over them.
#pragma once

#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kv {
template <class T> class ComPtr;
}

namespace kv::com {

namespace detail {

template <class T> struct IsComPtr : std::false_type {};
template <class T> struct IsComPtr<ComPtr<T>> : std::true_type {};

template <class T> void SetInterface(VARIANT& v, T* p) {
    if constexpr (std::is_base_of_v<IDispatch, T>) {
        v.vt = VT_DISPATCH;
        v.pdispVal = p;
    } else {
        v.vt = VT_UNKNOWN;
        v.punkVal = p;
    }
    if (p)
        p->AddRef();
}

template <class T> void SetByRef(VARIANT& v, T* p) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, VARIANT> || std::is_base_of_v<VARIANT, U>)
        v.vt = VT_BYREF | VT_VARIANT;
    else if constexpr (std::is_same_v<U, BSTR>)
        v.vt = VT_BYREF | VT_BSTR;
    else if constexpr (std::is_same_v<U, IDispatch*>)
        v.vt = VT_BYREF | VT_DISPATCH;
    else if constexpr (std::is_same_v<U, IUnknown*>)
        v.vt = VT_BYREF | VT_UNKNOWN;
    else if constexpr (std::is_same_v<U, SHORT>)
        v.vt = VT_BYREF | VT_I2;
    else if constexpr (std::is_same_v<U, LONG>)
        v.vt = VT_BYREF | VT_I4;
    else if constexpr (std::is_same_v<U, ULONG>)
        v.vt = VT_BYREF | VT_UI4;
    else if constexpr (std::is_same_v<U, LONGLONG>)
        v.vt = VT_BYREF | VT_I8;
    else if constexpr (std::is_same_v<U, ULONGLONG>)
        v.vt = VT_BYREF | VT_UI8;
    else if constexpr (std::is_same_v<U, FLOAT>)
        v.vt = VT_BYREF | VT_R4;
    else if constexpr (std::is_same_v<U, DOUBLE>)
        v.vt = VT_BYREF | VT_R8;
    else if constexpr (std::is_same_v<U, SAFEARRAY*>)
        v.vt = VT_BYREF | VT_ARRAY | VT_VARIANT;
    else
        static_assert(sizeof(U) == 0, "no VT_BYREF form for this pointer type");
    v.byref = const_cast<U*>(p);
}

} // namespace detail

/// Stores an owned copy of `value` in `v` (which must be empty): numbers, bool, text (BSTR copy;
/// narrow text is UTF-8),
/// interfaces (AddRef'd), variants (VariantCopy); a pointer to a number, BSTR, VARIANT or interface
/// becomes a VT_BYREF argument that the callee may write through.
template <class T> void ToVariantArg(VARIANT& v, const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        v.vt = VT_BOOL;
        v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else if constexpr (std::is_base_of_v<VARIANT, U>) {
        VariantCopy(&v, &value);
    } else if constexpr (std::is_same_v<U, SHORT>) {
        v.vt = VT_I2;
        v.iVal = value;
    } else if constexpr (std::is_same_v<U, LONG>) {
        v.vt = VT_I4;
        v.lVal = value;
    } else if constexpr (std::is_same_v<U, ULONG>) {
        v.vt = VT_UI4;
        v.ulVal = value;
    } else if constexpr (std::is_same_v<U, LONGLONG>) {
        v.vt = VT_I8;
        v.llVal = value;
    } else if constexpr (std::is_same_v<U, ULONGLONG>) {
        v.vt = VT_UI8;
        v.ullVal = value;
    } else if constexpr (std::is_same_v<U, FLOAT>) {
        v.vt = VT_R4;
        v.fltVal = value;
    } else if constexpr (std::is_same_v<U, DOUBLE>) {
        v.vt = VT_R8;
        v.dblVal = value;
    } else if constexpr (std::is_same_v<U, const wchar_t*> || std::is_same_v<U, wchar_t*>) {
        v.vt = VT_BSTR;
        v.bstrVal = value ? SysAllocString(value) : nullptr;
    } else if constexpr (std::is_array_v<U> && std::is_same_v<std::remove_extent_t<U>, wchar_t>) {
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(value);
    } else if constexpr (std::is_convertible_v<U, std::wstring_view>) {
        std::wstring_view text(value);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
    } else if constexpr (std::is_convertible_v<U, std::string_view>) {
        std::wstring text = kv::FromUtf8(std::string_view(value));
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
    } else if constexpr (requires { value.AllocSysString(); }) {
        v.vt = VT_BSTR;
        v.bstrVal = value.AllocSysString();
    } else if constexpr (requires { value.GetBSTR(); }) {
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocStringLen(value.GetBSTR(), SysStringLen(value.GetBSTR()));
    } else if constexpr (detail::IsComPtr<U>::value) {
        detail::SetInterface(v, value.Get());
    } else if constexpr (std::is_same_v<U, SAFEARRAY*>) {
        VARTYPE type = VT_EMPTY;
        if (value && SUCCEEDED(SafeArrayGetVartype(value, &type)) &&
            SUCCEEDED(SafeArrayCopy(value, &v.parray)))
            v.vt = VARTYPE(VT_ARRAY | type);
    } else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<IUnknown, std::remove_pointer_t<U>>) {
        detail::SetInterface(v, value);
    } else if constexpr (std::is_pointer_v<U>) {
        detail::SetByRef(v, value);
    } else if constexpr (std::is_enum_v<U> || (std::is_integral_v<U> && sizeof(U) <= 4)) {
        v.vt = VT_I4;
        v.lVal = LONG(value);
    } else {
        static_assert(sizeof(U) == 0, "no VARIANT form for this argument type");
    }
}

/// Arguments for IDispatch::Invoke built from C++ values: owned copies in reverse order, freed with
/// the object.
class DispArgs {
public:
    template <class... A> explicit DispArgs(const A&... args) : values_(sizeof...(A)) {
        for (VARIANT& v : values_)
            VariantInit(&v);
        std::size_t slot = sizeof...(A);
        (ToVariantArg(values_[--slot], args), ...);
        params_ = {values_.empty() ? nullptr : values_.data(), nullptr, UINT(values_.size()), 0};
    }
    ~DispArgs() {
        for (VARIANT& v : values_)
            VariantClear(&v);
    }
    DispArgs(const DispArgs&) = delete;
    DispArgs& operator=(const DispArgs&) = delete;

    /// Names the last argument DISPID_PROPERTYPUT, as a property put needs.
    void MarkPropertyPut() {
        if (values_.empty())
            return;
        params_.rgdispidNamedArgs = &putId_;
        params_.cNamedArgs = 1;
    }
    DISPPARAMS* Params() { return &params_; }

private:
    std::vector<VARIANT> values_;
    DISPPARAMS params_{};
    DISPID putId_ = DISPID_PROPERTYPUT;
};

/// Invokes `id` on `target`. `result` may be null; otherwise it is initialised and receives the
/// value the caller then owns. For DISPATCH_PROPERTYPUT the last argument is the new value.
template <class... A>
HRESULT Invoke(IDispatch* target, DISPID id, WORD flags, VARIANT* result, const A&... args) {
    if (!target)
        return E_POINTER;
    DispArgs packed(args...);
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
        packed.MarkPropertyPut();
    if (result)
        VariantInit(result);
    return target->Invoke(id, IID_NULL, 0, flags, packed.Params(), result, nullptr, nullptr);
}

/// Looks `name` up with GetIDsOfNames, then invokes it as Invoke does.
template <class... A>
HRESULT InvokeByName(IDispatch* target, const wchar_t* name, WORD flags, VARIANT* result, const A&... args) {
    if (!target || !name)
        return E_POINTER;
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = target->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr))
        return hr;
    return Invoke(target, id, flags, result, args...);
}

} // namespace kv::com
