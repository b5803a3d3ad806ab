// The glue between map entries and member functions: parameter descriptions (VTS_*), the call
// frame, and thunks that read coerced VARIANT arguments into the member's C++ parameter types.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class CCmdTarget;

// A parameter description is a string of type codes, one character per parameter; a by-reference
// parameter carries the 0x40 bit so the codes stay printable and concatenate as literals.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_UI1 "\x11"
#define VTS_UI4 "\x13"
#define VTS_I8 "\x14"
#define VTS_UI8 "\x15"
#define VTS_COLOR VTS_I4
#define VTS_HANDLE VTS_I4
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"
#define VTS_PDISPATCH "\x49"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PUNKNOWN "\x4D"
#define VTS_PI8 "\x54"

/// Event record handed to CCmdTarget::OnEvent by a sink's Invoke.
struct AFX_EVENT {
    enum { event, propRequest, propChanged, propDSCNotify };

    AFX_EVENT(int eventKind, DISPID dispid, DISPPARAMS* params = nullptr, EXCEPINFO* exception = nullptr,
              UINT* argError = nullptr)
        : m_eventKind(eventKind), m_dispid(dispid), m_pDispParams(params), m_pExcepInfo(exception),
          m_puArgError(argError) {}

    int m_eventKind;
    DISPID m_dispid;
    DISPPARAMS* m_pDispParams;
    EXCEPINFO* m_pExcepInfo;
    UINT* m_puArgError;
    BOOL m_bPropChanged = FALSE;
    HRESULT m_hResult = S_OK;
};

namespace kv::mfc {

/// The VARIANT types of a parameter description, in order.
std::vector<VARTYPE> ParameterTypes(LPCSTR vtsParams);

/// One call into a member: arguments in declaration order, already converted to their declared
/// types (by-reference ones point at the caller's storage), and where the result goes.
struct CallFrame {
    VARIANT* args = nullptr;
    UINT argCount = 0;
    VARTYPE resultType = VT_EMPTY; ///< declared type of the result
    VARIANT* result = nullptr;     ///< null when the caller wants no result
};

/// Calls one member of a map entry with the frame's arguments.
using MemberThunk = HRESULT (*)(CCmdTarget* target, CallFrame& frame);

namespace detail {

inline const VARIANT& Deref(const VARIANT& v) {
    return (v.vt == (VT_VARIANT | VT_BYREF) && v.pvarVal) ? *v.pvarVal : v;
}

inline LONGLONG IntegerOf(const VARIANT& arg) {
    const VARIANT& v = Deref(arg);
    switch (v.vt) {
    case VT_I2:
        return v.iVal;
    case VT_I4:
        return v.lVal;
    case VT_I8:
        return v.llVal;
    case VT_UI1:
        return v.bVal;
    case VT_UI2:
        return v.uiVal;
    case VT_UI4:
        return v.ulVal;
    case VT_UI8:
        return static_cast<LONGLONG>(v.ullVal);
    case VT_INT:
        return v.intVal;
    case VT_UINT:
        return v.uintVal;
    case VT_I1:
        return v.cVal;
    case VT_BOOL:
        return v.boolVal ? 1 : 0;
    case VT_R4:
        return static_cast<LONGLONG>(v.fltVal);
    case VT_R8:
        return static_cast<LONGLONG>(v.dblVal);
    case VT_ERROR:
        return v.scode;
    default:
        return 0;
    }
}

inline double RealOf(const VARIANT& arg) {
    const VARIANT& v = Deref(arg);
    switch (v.vt) {
    case VT_R4:
        return v.fltVal;
    case VT_R8:
    case VT_DATE:
        return v.dblVal;
    case VT_UI8:
        return static_cast<double>(v.ullVal);
    default:
        return static_cast<double>(IntegerOf(v));
    }
}

template <class T> struct ArgReader;

template <class T>
requires(std::is_arithmetic_v<T> && !std::is_floating_point_v<T>) struct ArgReader<T> {
    static T Read(VARIANT& v) { return static_cast<T>(IntegerOf(v)); }
};
template <class T>
requires std::is_floating_point_v<T>
struct ArgReader<T> {
    static T Read(VARIANT& v) { return static_cast<T>(RealOf(v)); }
};
template <> struct ArgReader<BSTR> {
    static BSTR Read(VARIANT& v) { return Deref(v).bstrVal; }
};
template <> struct ArgReader<const wchar_t*> {
    static const wchar_t* Read(VARIANT& v) {
        BSTR text = Deref(v).bstrVal;
        return text ? text : L"";
    }
};
template <> struct ArgReader<IDispatch*> {
    static IDispatch* Read(VARIANT& v) { return Deref(v).pdispVal; }
};
template <> struct ArgReader<IUnknown*> {
    static IUnknown* Read(VARIANT& v) { return Deref(v).punkVal; }
};
template <> struct ArgReader<VARIANT*> {
    static VARIANT* Read(VARIANT& v) {
        return (v.vt == (VT_VARIANT | VT_BYREF) && v.pvarVal) ? v.pvarVal : &v;
    }
};
template <> struct ArgReader<const VARIANT*> {
    static const VARIANT* Read(VARIANT& v) { return ArgReader<VARIANT*>::Read(v); }
};
template <> struct ArgReader<VARIANT&> {
    static VARIANT& Read(VARIANT& v) { return *ArgReader<VARIANT*>::Read(v); }
};
template <> struct ArgReader<const VARIANT&> {
    static const VARIANT& Read(VARIANT& v) { return *ArgReader<VARIANT*>::Read(v); }
};
template <> struct ArgReader<VARIANT> {
    static const VARIANT& Read(VARIANT& v) { return *ArgReader<VARIANT*>::Read(v); }
};
// By-reference parameters arrive with VT_BYREF and point at the caller's storage.
template <class T>
requires(std::is_pointer_v<T> && !std::is_same_v<T, BSTR> && !std::is_same_v<T, const wchar_t*> &&
         !std::is_same_v<T, IDispatch*> && !std::is_same_v<T, IUnknown*> && !std::is_same_v<T, VARIANT*> &&
         !std::is_same_v<T, const VARIANT*>) struct ArgReader<T> {
    static T Read(VARIANT& v) { return static_cast<T>(v.byref); }
};

/// Writes a member's C++ result into `out` as the declared type.
HRESULT StoreLong(VARIANT* out, VARTYPE declared, LONGLONG value);
HRESULT StoreUnsigned(VARIANT* out, VARTYPE declared, ULONGLONG value);
HRESULT StoreReal(VARIANT* out, VARTYPE declared, double value);
/// Takes ownership of `text`.
HRESULT StoreText(VARIANT* out, VARTYPE declared, BSTR text);
/// Takes ownership of the reference held by `object`.
HRESULT StoreObject(VARIANT* out, VARTYPE declared, IUnknown* object, bool isDispatch);
/// Copies `value`; the member keeps its own.
HRESULT StoreVariant(VARIANT* out, VARTYPE declared, const VARIANT& value);

template <class R> HRESULT StoreResult(VARIANT* out, VARTYPE declared, R&& value) {
    using T = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<T, bool>) {
        return StoreLong(out, declared, value ? 1 : 0);
    } else if constexpr (std::is_floating_point_v<T>) {
        return StoreReal(out, declared, value);
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        return StoreUnsigned(out, declared, value);
    } else if constexpr (std::is_integral_v<T>) {
        return StoreLong(out, declared, value);
    } else if constexpr (std::is_same_v<T, BSTR>) {
        return StoreText(out, declared, value);
    } else if constexpr (std::is_same_v<T, IDispatch*>) {
        return StoreObject(out, declared, value, true);
    } else if constexpr (std::is_same_v<T, IUnknown*>) {
        return StoreObject(out, declared, value, false);
    } else if constexpr (std::is_same_v<T, VARIANT>) {
        HRESULT hr = StoreVariant(out, declared, value);
        VARIANT owned = value;
        VariantClear(&owned);
        return hr;
    } else {
        static_assert(sizeof(T) == 0, "unsupported automation result type");
    }
}

template <class F> struct MemberTraits;
template <class C, class R, class... A> struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    static constexpr std::size_t arity = sizeof...(A);
    template <std::size_t I> using Arg = std::tuple_element_t<I, std::tuple<A...>>;
};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) const> : MemberTraits<R (C::*)(A...)> {};

template <auto Fn, std::size_t... I>
HRESULT CallWith(CCmdTarget* target, CallFrame& frame, std::index_sequence<I...>) {
    using Traits = MemberTraits<decltype(Fn)>;
    using Class = typename Traits::Class;
    auto* object = static_cast<Class*>(target);
    if constexpr (std::is_void_v<typename Traits::Result>) {
        (object->*Fn)(ArgReader<typename Traits::template Arg<I>>::Read(frame.args[I])...);
        return S_OK;
    } else {
        auto value = (object->*Fn)(ArgReader<typename Traits::template Arg<I>>::Read(frame.args[I])...);
        if (!frame.result)
            return StoreResult(nullptr, VT_EMPTY, std::move(value));
        return StoreResult(frame.result, frame.resultType, std::move(value));
    }
}

} // namespace detail

/// Calls member `Fn` with the frame's arguments and stores its result.
template <auto Fn> HRESULT MethodThunk(CCmdTarget* target, CallFrame& frame) {
    using Traits = detail::MemberTraits<decltype(Fn)>;
    if (frame.argCount != Traits::arity)
        return DISP_E_BADPARAMCOUNT;
    return detail::CallWith<Fn>(target, frame, std::make_index_sequence<Traits::arity>{});
}

/// Calls event handler `Fn`; `frame.result` receives whether the handler handled the event (a
/// handler without a result handles every event it gets).
template <auto Fn> HRESULT EventThunk(CCmdTarget* target, CallFrame& frame) {
    using Traits = detail::MemberTraits<decltype(Fn)>;
    if (frame.argCount != Traits::arity)
        return DISP_E_BADPARAMCOUNT;
    if constexpr (std::is_void_v<typename Traits::Result>) {
        HRESULT hr = detail::CallWith<Fn>(target, frame, std::make_index_sequence<Traits::arity>{});
        if (SUCCEEDED(hr) && frame.result)
            hr = detail::StoreLong(frame.result, VT_BOOL, 1);
        return hr;
    } else {
        return detail::CallWith<Fn>(target, frame, std::make_index_sequence<Traits::arity>{});
    }
}

/// The get or put thunk of a property; null for the "not supported" members of CCmdTarget.
template <auto Fn> constexpr MemberThunk AccessorThunk() {
    if constexpr (std::is_same_v<decltype(Fn), void (CCmdTarget::*)()>)
        return nullptr;
    else
        return &MethodThunk<Fn>;
}

} // namespace kv::mfc
