// The machinery every host object shares: one single-inheritance chain of interfaces answered
// with one pointer, an atomic reference count, late-bound IDispatch from the chain's method
// tables, exceptions turned into E_FAIL, and the call log hook.
#pragma once

#include "host/model/CallLog.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Unknown.h"

#include <atomic>
#include <string>
#include <type_traits>
#include <utility>

namespace kv::host {

/// The late-bound member table of interface I, chained to the table of I::ChainBase. Each
/// interface defines its specialisation once (host/model/tables/), built with ComMethod and
/// ComProperty so that names resolve without case and out-parameters become results.
template <class I> const kv::com::DispatchTable& MethodTable();

/// The table I's own table chains to: none above the first interface of a chain.
template <class I> const kv::com::DispatchTable* BaseMethodTable() {
    using Base = typename I::ChainBase;
    if constexpr (std::is_same_v<Base, IDispatch>)
        return nullptr;
    else
        return &MethodTable<Base>();
}

namespace detail {

template <class M> struct ComMember;
template <class C, class... A> struct ComMember<HRESULT (C::*)(A...)> {
    using Class = C;
    using Args = std::tuple<A...>;
    static constexpr std::size_t Count = sizeof...(A);
};

/// Hands a value an out-parameter received to a dispatch result.
template <class T> void OutToResult(T& value, VARTYPE type, VARIANT* result) {
    kv::com::detail::ToResult(std::move(value), type, result);
}

template <class Root, auto Fn, VARTYPE Ret, class... A, std::size_t... I>
HRESULT CallWithResult(void* object, VARIANT* args, VARIANT* result, std::index_sequence<I...>) {
    using Traits = ComMember<decltype(Fn)>;
    auto* self = static_cast<typename Traits::Class*>(static_cast<Root*>(static_cast<IDispatch*>(object)));
    using Out = std::remove_pointer_t<std::tuple_element_t<sizeof...(I), std::tuple<A...>>>;
    Out value{};
    HRESULT hr =
        (self->*Fn)(kv::com::detail::FromArg<std::tuple_element_t<I, std::tuple<A...>>>(args[I])..., &value);
    if (SUCCEEDED(hr) && result)
        OutToResult(value, Ret, result);
    return SUCCEEDED(hr) ? S_OK : hr;
}

template <class Root, auto Fn, class... A, std::size_t... I>
HRESULT CallPlain(void* object, VARIANT* args, std::index_sequence<I...>) {
    using Traits = ComMember<decltype(Fn)>;
    auto* self = static_cast<typename Traits::Class*>(static_cast<Root*>(static_cast<IDispatch*>(object)));
    HRESULT hr = (self->*Fn)(kv::com::detail::FromArg<A>(args[I])...);
    return SUCCEEDED(hr) ? S_OK : hr;
}

template <class Root, auto Fn, VARTYPE Ret, class Tuple> struct ComThunk;
template <class Root, auto Fn, VARTYPE Ret, class... A> struct ComThunk<Root, Fn, Ret, std::tuple<A...>> {
    static HRESULT Call(void* object, VARIANT* args, VARIANT* result) {
        if constexpr (Ret == VT_EMPTY)
            return CallPlain<Root, Fn, A...>(object, args, std::index_sequence_for<A...>{});
        else
            return CallWithResult<Root, Fn, Ret, A...>(object, args, result,
                                                       std::make_index_sequence<sizeof...(A) - 1>{});
    }
};

} // namespace detail

/// A member `HRESULT Fn(in…, out*)` called by name: `params` describes the in-parameters only;
/// with `Ret` other than VT_EMPTY the last C++ parameter is the out-parameter that becomes the
/// dispatch result. A failing HRESULT is the Invoke answer.
template <class Root, auto Fn, VARTYPE Ret = VT_EMPTY>
kv::com::DispatchEntry ComMethod(const wchar_t* name, const char* params = VTS_NONE,
                                 DISPID id = DISPID_UNKNOWN) {
    kv::com::DispatchEntry entry;
    entry.id = id;
    entry.name = name;
    entry.kind = kv::com::MemberKind::Method;
    entry.returnType = Ret;
    entry.params = kv::com::ParamTypes(params);
    entry.get = &detail::ComThunk<Root, Fn, Ret, typename detail::ComMember<decltype(Fn)>::Args>::Call;
    return entry;
}

/// A property from `HRESULT get_X(T*)` and/or `HRESULT put_X(T)` (either may be nullptr).
template <class Root, auto Get, auto Put, VARTYPE Type>
kv::com::DispatchEntry ComProperty(const wchar_t* name, DISPID id = DISPID_UNKNOWN) {
    kv::com::DispatchEntry entry;
    entry.id = id;
    entry.name = name;
    entry.returnType = Type;
    constexpr bool hasGet = !std::is_same_v<decltype(Get), std::nullptr_t>;
    constexpr bool hasPut = !std::is_same_v<decltype(Put), std::nullptr_t>;
    if constexpr (hasGet)
        entry.get = &detail::ComThunk<Root, Get, Type, typename detail::ComMember<decltype(Get)>::Args>::Call;
    if constexpr (hasPut)
        entry.put =
            &detail::ComThunk<Root, Put, VT_EMPTY, typename detail::ComMember<decltype(Put)>::Args>::Call;
    entry.kind = hasGet && hasPut ? kv::com::MemberKind::Property
                 : hasGet         ? kv::com::MemberKind::PropertyGet
                                  : kv::com::MemberKind::PropertyPut;
    return entry;
}

// Table rows by member name. Method: in-parameters described, last out-parameter as the result
// (VT_EMPTY: none). Properties from get_Name and/or put_Name.
#define KV_METHOD(I, Fn, Ret, Params) ComMethod<I, &I::Fn, Ret>(L## #Fn, Params)
#define KV_PROPERTY(I, Name, Type) ComProperty<I, &I::get_##Name, &I::put_##Name, Type>(L## #Name)
#define KV_READONLY(I, Name, Type) ComProperty<I, &I::get_##Name, nullptr, Type>(L## #Name)
#define KV_WRITEONLY(I, Name, Type) ComProperty<I, nullptr, &I::put_##Name, Type>(L## #Name)

/// True when `iid` names Chain or one of the interfaces it derives from (IDispatch, IUnknown).
template <class Chain> bool ChainAnswers(REFIID iid) {
    if (iid == kv::com::IidOf<Chain>())
        return true;
    if constexpr (std::is_same_v<typename Chain::ChainBase, IDispatch>)
        return iid == IID_IDispatch || iid == IID_IUnknown;
    else
        return ChainAnswers<typename Chain::ChainBase>(iid);
}

/// Runs `body` and turns any exception into E_FAIL: no exception leaves the host's interface.
template <class F> HRESULT Guarded(F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return E_FAIL;
    }
}

/// Base of every host object implementing the chain whose most derived interface is Chain.
/// QueryInterface answers `this` for every IID of the chain; other interfaces (event container,
/// class info, usage sink) come from QueryOther, served by delegate objects.
template <class Chain> class HostObject : public Chain {
public:
    /// `kind` names the object in the call log ("document", "feature", "face", …).
    explicit HostObject(const char* kind) : kind_(kind) {}
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (ChainAnswers<Chain>(iid)) {
            *object = static_cast<Chain*>(this);
            AddRef();
            return S_OK;
        }
        if (iid == kv::com::IID_IMemberNames)
            return kv::com::QueryMemberNames(MethodTable<Chain>(), static_cast<Chain*>(this), object);
        return QueryOther(iid, object);
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return MethodTable<Chain>().GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override {
        try {
            return MethodTable<Chain>().Invoke(static_cast<IDispatch*>(static_cast<Chain*>(this)), id, flags,
                                               params, result, argError, exception);
        } catch (...) {
            return kv::com::ExceptionToDispatchError(exception);
        }
    }

    /// The object kind named in the call log.
    const char* Kind() const { return kind_; }

protected:
    virtual ~HostObject() = default;

    /// Interfaces outside the chain; `*object` is already null.
    virtual HRESULT QueryOther(REFIID, void**) { return E_NOINTERFACE; }

    /// Logs a call and hands its answer back: `return Log("SetTitle", hr, title);`.
    template <class... A> HRESULT Log(const char* method, HRESULT result, const A&... args) const {
        CallLog& log = CallLog::Instance();
        if (log.Enabled())
            log.Record(kind_, method, LogArgs(args...), result);
        return result;
    }

private:
    std::atomic<ULONG> references_{1};
    const char* kind_;
};

/// Stores a new reference to `object` in an out-parameter (null stays null).
template <class T, class U> HRESULT HandOut(U* object, T** out) {
    if (!out)
        return E_POINTER;
    *out = object;
    if (object)
        object->AddRef();
    return S_OK;
}

} // namespace kv::host
