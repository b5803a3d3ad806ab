// A table-driven IDispatch core: a static table of members {id, name, kind, return type, parameter
// types, thunk}, looked up by id or by name (ASCII case folded), invoked with the arguments of
// DISPPARAMS (reverse order) coerced to the declared types. Dispatch maps are built on it.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/DispArgs.h"
#include "platform/com/Variant.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Parameter descriptions: one byte per parameter, the VT code, with 0x40 added for a by-reference
// parameter. They concatenate: VTS_I4 VTS_BSTR describes (LONG, LPCTSTR).
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_CY "\x06"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_I1 "\x10"
#define VTS_UI1 "\x11"
#define VTS_UI2 "\x12"
#define VTS_UI4 "\x13"
#define VTS_I8 "\x14"
#define VTS_UI8 "\x15"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"
#define VTS_PDISPATCH "\x49"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PUNKNOWN "\x4D"
#define VTS_PUI4 "\x53"
#define VTS_PI8 "\x54"
#define VTS_PUI8 "\x55"

namespace kv::com {

enum class MemberKind {
    Method,      ///< invoked with DISPATCH_METHOD (or DISPATCH_PROPERTYGET, as scripts do)
    PropertyGet, ///< read-only property
    PropertyPut, ///< write-only property
    Property,    ///< get/put pair
};

/// Calls one member. `object` is the table owner's root pointer (see DispatchTable::Invoke);
/// `args` are the arguments in declaration order, already coerced to the declared types (for a
/// put the new value comes last); `result` is an empty VARIANT to fill.
using DispatchThunk = HRESULT (*)(void* object, VARIANT* args, VARIANT* result);

/// Turns a VTS_* description into VT codes (0x40 becomes VT_BYREF).
std::vector<VARTYPE> ParamTypes(const char* description);

struct DispatchEntry {
    DISPID id = DISPID_UNKNOWN; ///< DISPID_UNKNOWN: numbered by position (see DispatchTable)
    std::wstring name;
    MemberKind kind = MemberKind::Method;
    VARTYPE returnType = VT_EMPTY; ///< of a method, or the property's type; VT_EMPTY: no value
    std::vector<VARTYPE> params;   ///< method parameters, or the index parameters of a property
    DispatchThunk get = nullptr;   ///< method or property get
    DispatchThunk put = nullptr;   ///< property put
};

/// The member table of one class, chained to its base class's table.
///
/// Entries without an explicit id get 1, 2, … in table order, counting only such entries; a
/// derived table continues after the positional ids of its base chain. Lookups search the own
/// entries first, then the base chain.
class DispatchTable {
public:
    DispatchTable(const DispatchTable* base, std::initializer_list<DispatchEntry> entries);
    DispatchTable(const DispatchTable* base, std::vector<DispatchEntry> entries);

    const DispatchTable* Base() const { return base_; }
    const std::vector<DispatchEntry>& Entries() const { return entries_; }
    const DispatchEntry* Find(DISPID id) const;
    /// Case-insensitive (ASCII folding).
    const DispatchEntry* Find(const wchar_t* name) const;

    /// IDispatch::GetIDsOfNames: names[0] is the member; parameter names are not known, so any
    /// further name gives DISPID_UNKNOWN and DISP_E_UNKNOWNNAME.
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;

    /// IDispatch::Invoke on `object`, which must be the pointer type the thunks were made for
    /// (their Root). The result, when asked for, is initialised first. Answers DISP_E_MEMBERNOTFOUND,
    /// DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH (with *argError = the rgvarg index),
    /// DISP_E_NONAMEDARGS and DISP_E_PARAMNOTFOUND as on Windows. A wrong count or a wrong argument
    /// is also described in `exception`, when given ("Add takes 2 arguments, 1 given", "argument 2
    /// of Add takes a number"), for the caller to show; the caller frees its texts. So is a member
    /// that failed and set the thread's error object (SetErrorInfo, kv::com::ReportError): its
    /// source and description, the member's own HRESULT answered as it is. Exceptions
    /// thrown by a member pass through; the IDispatch implementation catches them (see
    /// ExceptionToDispatchError).
    HRESULT Invoke(void* object, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argError,
                   EXCEPINFO* exception = nullptr) const;

private:
    const DispatchTable* base_;
    DISPID positional_ = 0; ///< positional ids handed out here and in the base chain
    std::vector<DispatchEntry> entries_;
};

/// Asked of an automation object (QueryInterface) for the names of its members, so that a caller
/// who wrote a name the object does not know can be told the closest one. Objects built on a
/// DispatchTable answer it with a small companion object.
struct IMemberNames : IUnknown {
    /// The name of member `index` (from 0) as a new BSTR in `*name`; S_FALSE (and null) past the
    /// last member.
    virtual HRESULT GetMemberName(UINT index, BSTR* name) = 0;
};

inline constexpr IID IID_IMemberNames = {
    0x3C1F7A52, 0x8E46, 0x4B1D, {0xA2, 0x59, 0x0D, 0x6E, 0x71, 0xC4, 0x93, 0x2B}};

/// Answers, in `*out`, an IMemberNames listing `table` (and its base chain) for `owner`, which it
/// keeps alive and to which every other interface is referred.
HRESULT QueryMemberNames(const DispatchTable& table, IUnknown* owner, void** out);

/// Inside a catch block: fills `exception` (when given) from the exception being handled and
/// returns DISP_E_EXCEPTION.
HRESULT ExceptionToDispatchError(EXCEPINFO* exception);
/// Fills `exception` with the source and description texts (BSTR copies the receiver frees).
void FillException(EXCEPINFO* exception, SCODE code, const wchar_t* source, const wchar_t* description);

// ---- thunks generated from member pointers ----

namespace detail {

template <class M> struct MemberTraits;
template <class C, class R, class... A> struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) const> : MemberTraits<R (C::*)(A...)> {};
template <class C, class T> struct MemberTraits<T C::*> {
    using Class = C;
    using Value = T;
};

/// Reads an argument already coerced to its declared type as the C++ parameter type A.
template <class A> decltype(auto) FromArg(VARIANT& v) {
    using U = std::remove_cvref_t<A>;
    if constexpr (std::is_base_of_v<VARIANT, U> && !std::is_pointer_v<U>) {
        return static_cast<VARIANT&>(v);
    } else if constexpr (std::is_same_v<U, VARIANT*>) {
        return (v.vt == (VT_BYREF | VT_VARIANT)) ? v.pvarVal : &v;
    } else if constexpr (std::is_same_v<U, const wchar_t*>) {
        return static_cast<const wchar_t*>(v.bstrVal ? v.bstrVal : L"");
    } else if constexpr (std::is_same_v<U, wchar_t*>) {
        return v.bstrVal;
    } else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<IUnknown, std::remove_pointer_t<U>>) {
        return static_cast<U>(v.vt == VT_DISPATCH ? v.pdispVal : v.punkVal);
    } else if constexpr (std::is_pointer_v<U>) {
        return static_cast<U>(v.byref);
    } else if constexpr (std::is_same_v<U, bool>) {
        return U(v.boolVal != 0);
    } else if constexpr (std::is_arithmetic_v<U>) {
        switch (v.vt) {
        case VT_BOOL:
            // A VARIANT_BOOL parameter keeps -1; a BOOL parameter gets TRUE.
            if constexpr (std::is_same_v<U, SHORT>)
                return U(v.boolVal);
            else
                return U(v.boolVal != 0);
        case VT_I1:
            return U(v.cVal);
        case VT_UI1:
            return U(v.bVal);
        case VT_I2:
            return U(v.iVal);
        case VT_UI2:
            return U(v.uiVal);
        case VT_I4:
        case VT_INT:
        case VT_ERROR:
            return U(v.lVal);
        case VT_UI4:
        case VT_UINT:
            return U(v.ulVal);
        case VT_I8:
            return U(v.llVal);
        case VT_UI8:
            return U(v.ullVal);
        case VT_R4:
            return U(v.fltVal);
        case VT_R8:
        case VT_DATE:
            return U(v.dblVal);
        default:
            return U(0);
        }
    } else if constexpr (std::is_constructible_v<U, const wchar_t*>) {
        return U(v.bstrVal ? v.bstrVal : L"");
    } else {
        static_assert(sizeof(U) == 0, "no argument conversion for this parameter type");
    }
}

/// Whether a parameter of type A receives its text as a C string, which ends at the first NUL.
template <class A> constexpr bool TakesCString() {
    using U = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<U, const wchar_t*>)
        return true;
    else
        return !std::is_base_of_v<VARIANT, U> && !std::is_pointer_v<U> && !std::is_arithmetic_v<U> &&
               std::is_constructible_v<U, const wchar_t*>;
}

/// False for a text holding a NUL given to a parameter that takes a C string: the member would
/// get the text cut short, a path naming another file than the one given.
template <class A> bool ArgumentFits(const VARIANT& v) {
    if constexpr (TakesCString<A>())
        return !v.bstrVal ||
               std::wstring_view(v.bstrVal, SysStringLen(v.bstrVal)).find(L'\0') == std::wstring_view::npos;
    else
        return true;
}

/// Stores a member's return value in `result` as the declared type; BSTRs, interfaces and VARIANTs
/// returned by value are handed over (the member gave up its ownership).
template <class R> void ToResult(R&& value, VARTYPE type, VARIANT* result) {
    using U = std::remove_cvref_t<R>;
    if constexpr (std::is_base_of_v<VARIANT, U>) {
        if constexpr (std::is_rvalue_reference_v<R&&>) {
            *static_cast<VARIANT*>(result) = static_cast<VARIANT&>(value);
            VariantInit(static_cast<VARIANT*>(&value));
        } else {
            VariantCopy(result, &value);
        }
    } else if constexpr (std::is_same_v<U, BSTR>) {
        result->vt = VT_BSTR;
        result->bstrVal =
            std::is_lvalue_reference_v<R> ? SysAllocStringLen(value, SysStringLen(value)) : value;
    } else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<IUnknown, std::remove_pointer_t<U>>) {
        if (std::is_lvalue_reference_v<R> && value)
            value->AddRef();
        // Only an interface that derives from IDispatch can travel as VT_DISPATCH; a plain
        // IUnknown is always handed out as VT_UNKNOWN, whatever the declared type.
        if constexpr (std::is_base_of_v<IDispatch, std::remove_pointer_t<U>>) {
            if (type != VT_UNKNOWN) {
                result->vt = VT_DISPATCH;
                result->pdispVal = value;
                return;
            }
        }
        result->vt = VT_UNKNOWN;
        result->punkVal = value;
    } else if constexpr (std::is_arithmetic_v<U>) {
        VARIANT raw;
        VariantInit(&raw);
        if constexpr (std::is_floating_point_v<U>) {
            raw.vt = VT_R8;
            raw.dblVal = double(value);
        } else if constexpr (std::is_unsigned_v<U>) {
            raw.vt = VT_UI8;
            raw.ullVal = ULONGLONG(value);
        } else {
            raw.vt = VT_I8;
            raw.llVal = LONGLONG(value);
        }
        if (type == VT_BOOL) {
            result->vt = VT_BOOL;
            result->boolVal =
                (raw.vt == VT_R8 ? raw.dblVal != 0 : raw.llVal != 0) ? VARIANT_TRUE : VARIANT_FALSE;
        } else if (type == VT_EMPTY || type == VT_VARIANT ||
                   FAILED(VariantChangeType(result, &raw, 0, type))) {
            *result = raw;
        }
    } else if constexpr (requires { value.AllocSysString(); }) {
        result->vt = VT_BSTR;
        result->bstrVal = value.AllocSysString();
    } else {
        static_assert(sizeof(U) == 0, "no result conversion for this return type");
    }
}

template <class Root, auto Fn, class R, class... A, std::size_t... I>
HRESULT CallMember(void* object, VARIANT* args, VARIANT* result, VARTYPE type, std::index_sequence<I...>) {
    using C = typename MemberTraits<decltype(Fn)>::Class;
    C* self = static_cast<C*>(static_cast<Root*>(object));
    // A text the member cannot take whole is refused rather than passed on cut.
    if (!(ArgumentFits<A>(args[I]) && ...))
        return E_INVALIDARG;
    if constexpr (std::is_void_v<R>) {
        (self->*Fn)(FromArg<A>(args[I])...);
    } else {
        ToResult((self->*Fn)(FromArg<A>(args[I])...), type, result);
    }
    return S_OK;
}

template <class Root, auto Fn, VARTYPE Type, class Tuple> struct MethodThunk;
template <class Root, auto Fn, VARTYPE Type, class... A>
struct MethodThunk<Root, Fn, Type, std::tuple<A...>> {
    static HRESULT Call(void* object, VARIANT* args, VARIANT* result) {
        using R = typename MemberTraits<decltype(Fn)>::Result;
        return CallMember<Root, Fn, R, A...>(object, args, result, Type, std::index_sequence_for<A...>{});
    }
};

template <class Root, auto Member, VARTYPE Type>
HRESULT GetMemberThunk(void* object, VARIANT*, VARIANT* result) {
    using C = typename MemberTraits<decltype(Member)>::Class;
    C* self = static_cast<C*>(static_cast<Root*>(object));
    ToResult(self->*Member, Type, result);
    return S_OK;
}

template <class Root, auto Member, auto Notify>
HRESULT PutMemberThunk(void* object, VARIANT* args, VARIANT*) {
    using Traits = MemberTraits<decltype(Member)>;
    using C = typename Traits::Class;
    C* self = static_cast<C*>(static_cast<Root*>(object));
    using T = typename Traits::Value;
    if constexpr (std::is_same_v<T, BSTR>) {
        SysReAllocString(&(self->*Member), args[0].bstrVal);
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<IUnknown, std::remove_pointer_t<T>>) {
        T added = FromArg<T>(args[0]);
        if (added)
            added->AddRef();
        if (T old = std::exchange(self->*Member, added))
            old->Release();
    } else {
        if (!ArgumentFits<T>(args[0]))
            return E_INVALIDARG;
        self->*Member = FromArg<T>(args[0]);
    }
    if constexpr (!std::is_same_v<decltype(Notify), std::nullptr_t>)
        (self->*Notify)();
    return S_OK;
}

} // namespace detail

/// A method: `Method<Root, &Class::Fn>(L"Name", VT_I4, VTS_BSTR VTS_I4)`. The member's C++
/// parameters must read from the declared types (LONG for VTS_I4, LPCTSTR for VTS_BSTR, BOOL or
/// VARIANT_BOOL for VTS_BOOL, LONG* for VTS_PI4, BSTR* for VTS_PBSTR, const VARIANT& for VTS_VARIANT,
/// VARIANT* for VTS_PVARIANT, IDispatch* for VTS_DISPATCH …).
template <class Root, auto Fn, VARTYPE ReturnType = VT_EMPTY>
DispatchEntry Method(const wchar_t* name, const char* params, DISPID id = DISPID_UNKNOWN) {
    using Args = typename detail::MemberTraits<decltype(Fn)>::Args;
    DispatchEntry entry;
    entry.id = id;
    entry.name = name;
    entry.kind = MemberKind::Method;
    entry.returnType = ReturnType;
    entry.params = ParamTypes(params);
    entry.get = &detail::MethodThunk<Root, Fn, ReturnType, Args>::Call;
    return entry;
}

/// A property through accessor members; either may be nullptr (read-only or write-only).
/// `params` describes index parameters (a parameterised property): Get(index…) and Set(index…, value).
template <class Root, auto Get, auto Set, VARTYPE Type>
DispatchEntry Property(const wchar_t* name, const char* params = VTS_NONE, DISPID id = DISPID_UNKNOWN) {
    DispatchEntry entry;
    entry.id = id;
    entry.name = name;
    entry.returnType = Type;
    entry.params = ParamTypes(params);
    constexpr bool hasGet = !std::is_same_v<decltype(Get), std::nullptr_t>;
    constexpr bool hasSet = !std::is_same_v<decltype(Set), std::nullptr_t>;
    static_assert(hasGet || hasSet, "a property needs a get or a put member");
    if constexpr (hasGet)
        entry.get =
            &detail::MethodThunk<Root, Get, Type, typename detail::MemberTraits<decltype(Get)>::Args>::Call;
    if constexpr (hasSet)
        entry.put = &detail::MethodThunk<Root, Set, VT_EMPTY,
                                         typename detail::MemberTraits<decltype(Set)>::Args>::Call;
    entry.kind = hasGet && hasSet ? MemberKind::Property
                 : hasGet         ? MemberKind::PropertyGet
                                  : MemberKind::PropertyPut;
    return entry;
}

/// A property stored in a data member; `Notify` (a member function without arguments, or
/// nullptr) runs after each put.
template <class Root, auto Member, VARTYPE Type, auto Notify = nullptr>
DispatchEntry PropertyMember(const wchar_t* name, DISPID id = DISPID_UNKNOWN) {
    DispatchEntry entry;
    entry.id = id;
    entry.name = name;
    entry.kind = MemberKind::Property;
    entry.returnType = Type;
    entry.get = &detail::GetMemberThunk<Root, Member, Type>;
    entry.put = &detail::PutMemberThunk<Root, Member, Notify>;
    return entry;
}

} // namespace kv::com
