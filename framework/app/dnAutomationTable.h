// A tool's automation surface written once: one table of its members gives the early-bound
// interface's slots, the nested part's overrides, the dispatch map and the early-bound thunks.
//
// A tool's header defines its table as an X-macro, one row per member in the early-bound slot
// order (callers compiled against the interface rely on it; the dispatch map puts the members in
// id order itself), each row `X(Kind, …)`:
//
//   X(Method, Name, dispid, VT_result, VTS_params, (early types))
//       both forms; the early-bound slot forwards to the member `Name`, whose answer goes into
//       the last early argument.
//   X(CheckedMethod, Name, dispid, VT_result, VTS_params, (early types))
//       as Method, but without a place for the answer the member does not run (E_POINTER).
//   X(OwnMethod, Name, dispid, VT_result, VTS_params, (early types))
//       both forms; the tool writes the early-bound slot itself (its answer is not only the
//       member's: an HRESULT of its own, say).
//   X(OwnSlot, Name, (early types))
//       early-bound only, written by the tool.
//   X(LateMethod, Name, dispid, VT_result, VTS_params)
//       late-bound only.
//   X(Property, Name, dispid, GetFn, SetFn, VT_type, type)
//       both forms; the slots get_Name and put_Name forward to the accessors.
//   X(LateProperty, Name, dispid, GetFn, SetFn, VT_type)
//       late-bound only (SetNotSupported for a read-only one).
//
// The dispatch map lists the late-bound members by dispatch id, the order scripts and the
// member-name suggestions see.
#pragma once

#include "platform/com/DispatchTable.h"
#include "platform/mfc/CCmdTarget.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace dn_automation {

/// An early-bound method's answer: `value` into the caller's out-argument and S_OK; E_POINTER
/// when the caller gave none.
template <class T> HRESULT Answer(std::type_identity_t<T> value, T* out) {
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

/// The late-bound entries in dispatch id order.
std::vector<kv::com::DispatchEntry> ById(std::initializer_list<kv::com::DispatchEntry> entries);

namespace detail {

/// A text or a value that the late-bound member owns once made: it is only made when the caller
/// gave somewhere to put it.
template <class R> constexpr bool kHandsOver = std::is_same_v<R, BSTR> || std::is_same_v<R, VARIANT>;

/// An early-bound argument as the late-bound member takes it: a 16-bit Boolean becomes TRUE or
/// FALSE, a missing text an empty one.
template <class Late, class Early> decltype(auto) ToLate(Early&& value) {
    using L = std::remove_cvref_t<Late>;
    using E = std::remove_cvref_t<Early>;
    if constexpr (std::is_same_v<E, VARIANT_BOOL> && !std::is_same_v<L, VARIANT_BOOL>)
        return L(value != 0);
    else if constexpr (std::is_same_v<E, BSTR> && std::is_same_v<L, LPCTSTR>)
        return static_cast<LPCTSTR>(value ? value : L"");
    else
        return std::forward<Early>(value);
}

/// A late-bound result as the early-bound out-argument holds it.
template <class Out, class R> Out ToEarly(R value) {
    if constexpr (std::is_same_v<Out, VARIANT_BOOL> && !std::is_same_v<R, VARIANT_BOOL>)
        return value ? VARIANT_TRUE : VARIANT_FALSE;
    else
        return value;
}

template <auto Member, class Object, class Tuple, std::size_t... I>
decltype(auto) CallLate(Object& object, Tuple& early, std::index_sequence<I...>) {
    using Args = typename kv::com::detail::MemberTraits<decltype(Member)>::Args;
    return (object.*Member)(ToLate<std::tuple_element_t<I, Args>>(std::get<I>(early))...);
}

} // namespace detail

/// An early-bound slot over the late-bound member `Member`: the slot's arguments are the
/// member's, then (unless the member answers nothing) the out-argument its answer goes into.
/// With `Checked` (or a result the member hands over) nothing runs unless the caller gave a place
/// for the answer.
template <auto Member, bool Checked = false, class Object, class... Early>
HRESULT Forward(Object& object, Early... early) {
    using Traits = kv::com::detail::MemberTraits<decltype(Member)>;
    using R = typename Traits::Result;
    constexpr std::size_t count = std::tuple_size_v<typename Traits::Args>;
    std::tuple<Early...> arguments(early...);
    if constexpr (std::is_void_v<R>) {
        static_assert(sizeof...(Early) == count, "a slot answering nothing takes the member's arguments");
        detail::CallLate<Member>(object, arguments, std::make_index_sequence<count>());
        return S_OK;
    } else {
        static_assert(sizeof...(Early) == count + 1, "a slot takes the member's arguments and its answer");
        auto* out = std::get<count>(arguments);
        using Out = std::remove_pointer_t<decltype(out)>;
        if constexpr (Checked || detail::kHandsOver<R>) {
            if (!out)
                return E_POINTER;
        }
        return Answer<Out>(detail::ToEarly<Out>(detail::CallLate<Member>(object, arguments,
                                                                         std::make_index_sequence<count>())),
                           out);
    }
}

} // namespace dn_automation

// ---- the table's expansions ---------------------------------------------------------------------

#define DN_AUTOMATION_CAT_(a, b) a##b
#define DN_AUTOMATION_CAT(a, b) DN_AUTOMATION_CAT_(a, b)
#define DN_AUTOMATION_COUNT_(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, n, ...) n
#define DN_AUTOMATION_COUNT(...)                                                                             \
    DN_AUTOMATION_COUNT_(__VA_OPT__(__VA_ARGS__, ) 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)

// The slots' parameters are named by position: the table gives their types only.
#define DN_AUTOMATION_P0()
#define DN_AUTOMATION_P1(t1) t1 a1
#define DN_AUTOMATION_P2(t1, t2) t1 a1, t2 a2
#define DN_AUTOMATION_P3(t1, t2, t3) DN_AUTOMATION_P2(t1, t2), t3 a3
#define DN_AUTOMATION_P4(t1, t2, t3, t4) DN_AUTOMATION_P3(t1, t2, t3), t4 a4
#define DN_AUTOMATION_P5(t1, t2, t3, t4, t5) DN_AUTOMATION_P4(t1, t2, t3, t4), t5 a5
#define DN_AUTOMATION_P6(t1, t2, t3, t4, t5, t6) DN_AUTOMATION_P5(t1, t2, t3, t4, t5), t6 a6
#define DN_AUTOMATION_P7(t1, t2, t3, t4, t5, t6, t7) DN_AUTOMATION_P6(t1, t2, t3, t4, t5, t6), t7 a7
#define DN_AUTOMATION_P8(t1, t2, t3, t4, t5, t6, t7, t8) DN_AUTOMATION_P7(t1, t2, t3, t4, t5, t6, t7), t8 a8
#define DN_AUTOMATION_P9(t1, t2, t3, t4, t5, t6, t7, t8, t9)                                                 \
    DN_AUTOMATION_P8(t1, t2, t3, t4, t5, t6, t7, t8), t9 a9
#define DN_AUTOMATION_P10(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10)                                           \
    DN_AUTOMATION_P9(t1, t2, t3, t4, t5, t6, t7, t8, t9), t10 a10
#define DN_AUTOMATION_P11(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11)                                      \
    DN_AUTOMATION_P10(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10), t11 a11
#define DN_AUTOMATION_P12(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12)                                 \
    DN_AUTOMATION_P11(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11), t12 a12
#define DN_AUTOMATION_A0
#define DN_AUTOMATION_A1 a1
#define DN_AUTOMATION_A2 a1, a2
#define DN_AUTOMATION_A3 DN_AUTOMATION_A2, a3
#define DN_AUTOMATION_A4 DN_AUTOMATION_A3, a4
#define DN_AUTOMATION_A5 DN_AUTOMATION_A4, a5
#define DN_AUTOMATION_A6 DN_AUTOMATION_A5, a6
#define DN_AUTOMATION_A7 DN_AUTOMATION_A6, a7
#define DN_AUTOMATION_A8 DN_AUTOMATION_A7, a8
#define DN_AUTOMATION_A9 DN_AUTOMATION_A8, a9
#define DN_AUTOMATION_A10 DN_AUTOMATION_A9, a10
#define DN_AUTOMATION_A11 DN_AUTOMATION_A10, a11
#define DN_AUTOMATION_A12 DN_AUTOMATION_A11, a12
#define DN_AUTOMATION_PARAMS_(...)                                                                           \
    DN_AUTOMATION_CAT(DN_AUTOMATION_P, DN_AUTOMATION_COUNT(__VA_ARGS__))(__VA_ARGS__)
#define DN_AUTOMATION_ARGS_(...) DN_AUTOMATION_CAT(DN_AUTOMATION_A, DN_AUTOMATION_COUNT(__VA_ARGS__))
/// `(LONG, double*)` → `LONG a1, double* a2`.
#define DN_AUTOMATION_PARAMS(types) DN_AUTOMATION_PARAMS_ types
/// `(LONG, double*)` → `a1, a2`.
#define DN_AUTOMATION_ARGS(types) DN_AUTOMATION_ARGS_ types

// The early-bound interface's pure slots, inside its struct.
#define DN_AUTOMATION_PURE(kind, ...) DN_AUTOMATION_PURE_##kind(__VA_ARGS__)
#define DN_AUTOMATION_PURE_Method(name, id, vt, vts, types)                                                  \
    virtual HRESULT name(DN_AUTOMATION_PARAMS(types)) = 0;
#define DN_AUTOMATION_PURE_CheckedMethod DN_AUTOMATION_PURE_Method
#define DN_AUTOMATION_PURE_OwnMethod DN_AUTOMATION_PURE_Method
#define DN_AUTOMATION_PURE_OwnSlot(name, types) virtual HRESULT name(DN_AUTOMATION_PARAMS(types)) = 0;
#define DN_AUTOMATION_PURE_Property(name, id, getfn, setfn, vt, type)                                        \
    virtual HRESULT get_##name(type* a1) = 0;                                                                \
    virtual HRESULT put_##name(type a1) = 0;
#define DN_AUTOMATION_PURE_LateMethod(...)
#define DN_AUTOMATION_PURE_LateProperty(...)

// The nested part's overrides, inside BEGIN_INTERFACE_PART.
#define DN_AUTOMATION_OVERRIDE(kind, ...) DN_AUTOMATION_OVERRIDE_##kind(__VA_ARGS__)
#define DN_AUTOMATION_OVERRIDE_Method(name, id, vt, vts, types)                                              \
    HRESULT name(DN_AUTOMATION_PARAMS(types)) override;
#define DN_AUTOMATION_OVERRIDE_CheckedMethod DN_AUTOMATION_OVERRIDE_Method
#define DN_AUTOMATION_OVERRIDE_OwnMethod DN_AUTOMATION_OVERRIDE_Method
#define DN_AUTOMATION_OVERRIDE_OwnSlot(name, types) HRESULT name(DN_AUTOMATION_PARAMS(types)) override;
#define DN_AUTOMATION_OVERRIDE_Property(name, id, getfn, setfn, vt, type)                                    \
    HRESULT get_##name(type* a1) override;                                                                   \
    HRESULT put_##name(type a1) override;
#define DN_AUTOMATION_OVERRIDE_LateMethod(...)
#define DN_AUTOMATION_OVERRIDE_LateProperty(...)

// The dispatch map's entries; `Self` is the automation class (see DN_AUTOMATION_DEFINE).
#define DN_AUTOMATION_ENTRY(kind, ...) DN_AUTOMATION_ENTRY_##kind(__VA_ARGS__)
#define DN_AUTOMATION_ENTRY_Method(name, id, vt, vts, types) DISP_FUNCTION_ID(Self, #name, id, name, vt, vts)
#define DN_AUTOMATION_ENTRY_CheckedMethod DN_AUTOMATION_ENTRY_Method
#define DN_AUTOMATION_ENTRY_OwnMethod DN_AUTOMATION_ENTRY_Method
#define DN_AUTOMATION_ENTRY_OwnSlot(...)
#define DN_AUTOMATION_ENTRY_LateMethod(name, id, vt, vts) DISP_FUNCTION_ID(Self, #name, id, name, vt, vts)
#define DN_AUTOMATION_ENTRY_Property(name, id, getfn, setfn, vt, type)                                       \
    DISP_PROPERTY_EX_ID(Self, #name, id, getfn, setfn, vt)
#define DN_AUTOMATION_ENTRY_LateProperty(name, id, getfn, setfn, vt)                                         \
    DISP_PROPERTY_EX_ID(Self, #name, id, getfn, setfn, vt)

// The forwarding slots' definitions.
#define DN_AUTOMATION_THUNK(kind, ...) DN_AUTOMATION_THUNK_##kind(__VA_ARGS__)
#define DN_AUTOMATION_THUNK_Method(name, id, vt, vts, types)                                                 \
    DN_AUTOMATION_FORWARD(name, name, false, types, DN_AUTOMATION_SELF, DN_AUTOMATION_PART)
#define DN_AUTOMATION_THUNK_CheckedMethod(name, id, vt, vts, types)                                          \
    DN_AUTOMATION_FORWARD(name, name, true, types, DN_AUTOMATION_SELF, DN_AUTOMATION_PART)
#define DN_AUTOMATION_THUNK_OwnMethod(...)
#define DN_AUTOMATION_THUNK_OwnSlot(...)
#define DN_AUTOMATION_THUNK_Property(name, id, getfn, setfn, vt, type)                                       \
    DN_AUTOMATION_FORWARD(get_##name, getfn, false, (type*), DN_AUTOMATION_SELF, DN_AUTOMATION_PART)         \
    DN_AUTOMATION_FORWARD(put_##name, setfn, false, (type), DN_AUTOMATION_SELF, DN_AUTOMATION_PART)
#define DN_AUTOMATION_THUNK_LateMethod(...)
#define DN_AUTOMATION_THUNK_LateProperty(...)
#define DN_AUTOMATION_FORWARD(slot, member, checked, types, self, part)                                      \
    DN_AUTOMATION_FORWARD_(slot, member, checked, types, self, part)
#define DN_AUTOMATION_FORWARD_(slot, member, checked, types, self, part)                                     \
    HRESULT self::X##part::slot(DN_AUTOMATION_PARAMS(types)) {                                               \
        METHOD_PROLOGUE(self, part)                                                                          \
        return dn_automation::Forward<&self::member, checked>(*pThis DN_AUTOMATION_COMMA_ARGS(types));       \
    }
#define DN_AUTOMATION_COMMA_ARGS_(...) __VA_OPT__(, ) DN_AUTOMATION_ARGS_(__VA_ARGS__)
#define DN_AUTOMATION_COMMA_ARGS(types) DN_AUTOMATION_COMMA_ARGS_ types

#define DN_AUTOMATION_DUAL(self, part) KV_IMPLEMENT_DUAL_DISPATCH(self, part)

/// In the early-bound interface's struct: its slots.
#define DN_AUTOMATION_INTERFACE(table) table(DN_AUTOMATION_PURE)
/// Inside the object's BEGIN_INTERFACE_PART: the slots' overrides.
#define DN_AUTOMATION_OVERRIDES(table) table(DN_AUTOMATION_OVERRIDE)

/// In the object's source, with DN_AUTOMATION_SELF defined as the object's class and
/// DN_AUTOMATION_PART as its nested part: the dispatch map (members by dispatch id), the part's
/// IUnknown and IDispatch members, and every forwarding slot. OwnMethod and OwnSlot slots are
/// the tool's to define.
#define DN_AUTOMATION_DEFINE(table)                                                                          \
    const kv::mfc::DispatchMap* DN_AUTOMATION_SELF::GetDispatchMap() const {                                 \
        return KvDispatchMapOf();                                                                            \
    }                                                                                                        \
    const kv::mfc::DispatchMap* DN_AUTOMATION_SELF::KvDispatchMapOf() {                                      \
        using Self = DN_AUTOMATION_SELF;                                                                     \
        static const kv::mfc::DispatchMap map(CCmdTarget::KvDispatchMapOf(),                                 \
                                              dn_automation::ById({table(DN_AUTOMATION_ENTRY)}));            \
        return &map;                                                                                         \
    }                                                                                                        \
    DN_AUTOMATION_DUAL(DN_AUTOMATION_SELF, DN_AUTOMATION_PART)                                               \
    table(DN_AUTOMATION_THUNK)
