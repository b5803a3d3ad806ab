// The automation base: a counted object with its own IDispatch, dispatch maps (members by
// position or explicit id), interface maps with nested parts, and event-sink maps.
#pragma once

#include "platform/base/ModuleState.h"
#include "platform/base/WinTypes.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Unknown.h"
#include "platform/mfc/CObject.h"

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

class CCmdTarget;

/// Filled by command routing with the target that would handle a command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

// Framework names for parameter and value types of controls' members and events.
#ifndef VT_COLOR
#define VT_COLOR VT_I4
#endif
#ifndef VTS_COLOR
#define VTS_COLOR VTS_I4
#endif
#ifndef VTS_HANDLE
#define VTS_HANDLE VTS_I4
#endif
#ifndef VTS_XPOS_PIXELS
#define VTS_XPOS_PIXELS VTS_I4
#endif
#ifndef VTS_YPOS_PIXELS
#define VTS_YPOS_PIXELS VTS_I4
#endif

#ifndef CN_EVENT
#define CN_EVENT (-100)
#endif

namespace kv::mfc {

/// A class's dispatch map: its members, chained to the base class's map. Entries without an
/// explicit id are numbered 1, 2, … in map order after those of the base maps.
class DispatchMap {
public:
    DispatchMap(const DispatchMap* base, std::initializer_list<kv::com::DispatchEntry> entries);
    DispatchMap(const DispatchMap* base, std::vector<kv::com::DispatchEntry> entries);
    const kv::com::DispatchTable& Table() const { return table_; }

private:
    kv::com::DispatchTable table_;
};

/// Returns the interface of a nested part of `target`.
using PartAccessor = IUnknown* (*)(CCmdTarget* target);

/// One interface answered by an object: its IID and where the implementation lives.
struct InterfaceMapEntry {
    const IID* iid; ///< null ends the map
    PartAccessor part;
};

struct InterfaceMap {
    const InterfaceMap* base;
    const InterfaceMapEntry* entries;
};

/// One handled event: the control it comes from (-1: any) and the handler's dispatch entry,
/// whose id is the event's dispatch id.
struct EventSinkEntry {
    int controlId;
    kv::com::DispatchEntry handler;
};

/// A class's event-sink map, chained to the base class's map.
class EventSinkMap {
public:
    EventSinkMap(const EventSinkMap* base, std::initializer_list<EventSinkEntry> entries);

    const EventSinkMap* Base() const { return base_; }
    /// The handler index for an event of `controlId`, or -1.
    int Find(UINT controlId, DISPID dispid) const;
    /// Converts the event's arguments and calls handler `index`; `handled` gets its BOOL result.
    HRESULT Call(CCmdTarget* target, int index, DISPPARAMS* params, BOOL* handled, EXCEPINFO* exception,
                 UINT* argError) const;

private:
    const EventSinkMap* base_;
    std::vector<int> controlIds_;
    std::vector<DISPID> dispids_;
    kv::com::DispatchTable table_; ///< the handlers, with ids 1, 2, … by index
};

/// Invokes a member of `table` on `target`; exceptions a member raises become DISP_E_EXCEPTION
/// with `exception` filled.
HRESULT InvokeGuarded(const kv::com::DispatchTable& table, CCmdTarget* target, DISPID id, WORD flags,
                      DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError);

/// The object's own IDispatch: it answers IUnknown and IDispatch with one pointer and calls the
/// members of the outer object's dispatch map under the object's module state. Named
/// `m_xDispatch` in CCmdTarget so interface maps can answer an event interface with it as the
/// part "Dispatch".
class OwnDispatch final : public IDispatch {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;

private:
    friend class ::CCmdTarget;
    explicit OwnDispatch(CCmdTarget* outer) : outer_(outer) {}
    CCmdTarget* outer_;
    bool enabled_ = false;
};

/// The interface pointer of a nested part, for interface maps.
template <class Part> IUnknown* PartPointer(Part& part) {
    return static_cast<IUnknown*>(&part);
}

/// A property accessor for the dispatch table; the "not supported" members of CCmdTarget mean
/// there is none.
template <auto Fn> constexpr auto AccessorOf() {
    if constexpr (std::is_same_v<decltype(Fn), void (CCmdTarget::*)()>)
        return nullptr;
    else
        return Fn;
}

HRESULT StockGet(void* object, DISPID dispid, VARIANT* result);
HRESULT StockPut(void* object, DISPID dispid, VARIANT* value);
HRESULT StockCall(void* object, DISPID dispid);

template <DISPID Id> HRESULT StockGetThunk(void* object, VARIANT*, VARIANT* result) {
    return StockGet(object, Id, result);
}
template <DISPID Id> HRESULT StockPutThunk(void* object, VARIANT* args, VARIANT*) {
    return StockPut(object, Id, &args[0]);
}
template <DISPID Id> HRESULT StockCallThunk(void* object, VARIANT*, VARIANT*) {
    return StockCall(object, Id);
}

/// A stock property answered by CCmdTarget::GetStockProperty/SetStockProperty.
template <DISPID Id, VARTYPE Type, bool ReadOnly = false>
kv::com::DispatchEntry StockProperty(const wchar_t* name) {
    kv::com::DispatchEntry entry;
    entry.id = Id;
    entry.name = name;
    entry.kind = ReadOnly ? kv::com::MemberKind::PropertyGet : kv::com::MemberKind::Property;
    entry.returnType = Type;
    entry.get = &StockGetThunk<Id>;
    entry.put = ReadOnly ? nullptr : &StockPutThunk<Id>;
    return entry;
}

/// A stock method answered by CCmdTarget::CallStockMethod.
template <DISPID Id> kv::com::DispatchEntry StockMethod(const wchar_t* name) {
    kv::com::DispatchEntry entry;
    entry.id = Id;
    entry.name = name;
    entry.get = &StockCallThunk<Id>;
    return entry;
}

} // namespace kv::mfc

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

/// A counted object that can answer automation, interfaces and events.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget();
    ~CCmdTarget() override;

    /// Makes the object's own IDispatch available over its dispatch map.
    void EnableAutomation();
    /// The object's own IDispatch (null unless automation is enabled); `addRef` adds a reference.
    IDispatch* GetIDispatch(BOOL addRef);
    /// The object behind an IDispatch made by GetIDispatch, or null for any other IDispatch.
    static CCmdTarget* FromIDispatch(IDispatch* dispatch);

    DWORD ExternalAddRef();
    DWORD ExternalRelease();
    HRESULT ExternalQueryInterface(const void* iid, void** out);
    DWORD InternalAddRef();
    /// Drops a reference; at zero, OnFinalRelease runs under the object's module state.
    DWORD InternalRelease();
    /// The interface hook first, then the interface maps (own before base), then the own IDispatch.
    HRESULT InternalQueryInterface(const void* iid, void** out);

    /// Called when the last reference goes; deletes the object.
    virtual void OnFinalRelease();
    /// Answers an interface before the interface maps are searched; null to fall through.
    virtual IUnknown* GetInterfaceHook(const void* iid);

    /// Command routing; the base answers only event-sink notifications (CN_EVENT).
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
    /// Finds the event-sink entry for the control and the event's dispatch id (own map, then the
    /// base maps), converts the arguments and calls the handler. FALSE when no entry handles the
    /// event; `event->m_hResult` tells whether the arguments could be converted. Nothing of the
    /// object is touched after the handler returns, so a handler may delete its own sink.
    BOOL OnEvent(UINT controlId, AFX_EVENT* event, AFX_CMDHANDLERINFO* handlerInfo);

    /// Members for properties without a get or a put in a dispatch map.
    void GetNotSupported();
    void SetNotSupported();

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor() {}

    /// Stock members of a dispatch map (DISP_STOCKPROP_*, DISP_STOCKFUNC_*); the base has none
    /// and answers DISP_E_MEMBERNOTFOUND.
    virtual HRESULT GetStockProperty(DISPID dispid, VARIANT* result);
    virtual HRESULT SetStockProperty(DISPID dispid, const VARIANT& value);
    virtual HRESULT CallStockMethod(DISPID dispid);

    virtual const kv::mfc::DispatchMap* GetDispatchMap() const;
    virtual const kv::mfc::InterfaceMap* GetInterfaceMap() const;
    virtual const kv::mfc::EventSinkMap* GetEventSinkMap() const;

    std::atomic<LONG> m_dwRef{1};
    kv::ModuleState* m_pModuleState; ///< the module that created the object

protected:
    static const kv::mfc::DispatchMap* KvDispatchMapOf();
    static const kv::mfc::InterfaceMap* KvInterfaceMapOf();
    static const kv::mfc::EventSinkMap* KvEventSinkMapOf();

    kv::mfc::OwnDispatch m_xDispatch;
};

// Maps are built on first use, so no static constructor runs map code and a module's maps go
// with the module.

// Dispatch maps ------------------------------------------------------------------------------

#define DECLARE_DISPATCH_MAP()                                                                               \
protected:                                                                                                   \
    static const kv::mfc::DispatchMap* KvDispatchMapOf();                                                    \
                                                                                                             \
public:                                                                                                      \
    const kv::mfc::DispatchMap* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(cls, base)                                                                        \
    const kv::mfc::DispatchMap* cls::GetDispatchMap() const {                                                \
        return cls::KvDispatchMapOf();                                                                       \
    }                                                                                                        \
    const kv::mfc::DispatchMap* cls::KvDispatchMapOf() {                                                     \
        static const kv::mfc::DispatchMap map(base::KvDispatchMapOf(), {

#define END_DISPATCH_MAP()                                                                                   \
    });                                                                                                      \
    return &map;                                                                                             \
    }

#define DISP_FUNCTION_ID(cls, name, dispid, memfn, vtRet, vtsParams)                                         \
    kv::com::Method<CCmdTarget, &cls::memfn, vtRet>(L##name, vtsParams, dispid),
#define DISP_FUNCTION(cls, name, memfn, vtRet, vtsParams)                                                    \
    DISP_FUNCTION_ID(cls, name, DISPID_UNKNOWN, memfn, vtRet, vtsParams)

#define DISP_PROPERTY_EX_ID(cls, name, dispid, getfn, setfn, vt)                                             \
    kv::com::Property<CCmdTarget, kv::mfc::AccessorOf<&cls::getfn>(), kv::mfc::AccessorOf<&cls::setfn>(),    \
                      vt>(L##name, VTS_NONE, dispid),
#define DISP_PROPERTY_EX(cls, name, getfn, setfn, vt)                                                        \
    DISP_PROPERTY_EX_ID(cls, name, DISPID_UNKNOWN, getfn, setfn, vt)

/// A property with index parameters: get(params…) and set(params…, value).
#define DISP_PROPERTY_PARAM_ID(cls, name, dispid, getfn, setfn, vt, vtsParams)                               \
    kv::com::Property<CCmdTarget, kv::mfc::AccessorOf<&cls::getfn>(), kv::mfc::AccessorOf<&cls::setfn>(),    \
                      vt>(L##name, vtsParams, dispid),
#define DISP_PROPERTY_PARAM(cls, name, getfn, setfn, vt, vtsParams)                                          \
    DISP_PROPERTY_PARAM_ID(cls, name, DISPID_UNKNOWN, getfn, setfn, vt, vtsParams)

/// A property stored in a data member.
#define DISP_PROPERTY_ID(cls, name, dispid, member, vt)                                                      \
    kv::com::PropertyMember<CCmdTarget, &cls::member, vt>(L##name, dispid),
#define DISP_PROPERTY(cls, name, member, vt) DISP_PROPERTY_ID(cls, name, DISPID_UNKNOWN, member, vt)
/// A property stored in a data member; `notifyfn` runs after each put.
#define DISP_PROPERTY_NOTIFY_ID(cls, name, dispid, member, notifyfn, vt)                                     \
    kv::com::PropertyMember<CCmdTarget, &cls::member, vt, &cls::notifyfn>(L##name, dispid),
#define DISP_PROPERTY_NOTIFY(cls, name, member, notifyfn, vt)                                                \
    DISP_PROPERTY_NOTIFY_ID(cls, name, DISPID_UNKNOWN, member, notifyfn, vt)

#define DISP_STOCKPROP_BACKCOLOR() kv::mfc::StockProperty<DISPID_BACKCOLOR, VT_I4>(L"BackColor"),
#define DISP_STOCKPROP_FORECOLOR() kv::mfc::StockProperty<DISPID_FORECOLOR, VT_I4>(L"ForeColor"),
#define DISP_STOCKPROP_ENABLED() kv::mfc::StockProperty<DISPID_ENABLED, VT_BOOL>(L"Enabled"),
#define DISP_STOCKPROP_FONT() kv::mfc::StockProperty<DISPID_FONT, VT_DISPATCH>(L"Font"),
#define DISP_STOCKPROP_HWND() kv::mfc::StockProperty<DISPID_HWND, VT_I4, true>(L"hWnd"),
#define DISP_STOCKPROP_APPEARANCE() kv::mfc::StockProperty<DISPID_APPEARANCE, VT_I2>(L"Appearance"),
#define DISP_STOCKPROP_BORDERSTYLE() kv::mfc::StockProperty<DISPID_BORDERSTYLE, VT_I2>(L"BorderStyle"),
#define DISP_STOCKFUNC_REFRESH() kv::mfc::StockMethod<DISPID_REFRESH>(L"Refresh"),
#define DISP_STOCKFUNC_DOCLICK() kv::mfc::StockMethod<DISPID_DOCLICK>(L"DoClick"),

// Interface maps -----------------------------------------------------------------------------

#define DECLARE_INTERFACE_MAP()                                                                              \
protected:                                                                                                   \
    static const kv::mfc::InterfaceMap* KvInterfaceMapOf();                                                  \
                                                                                                             \
public:                                                                                                      \
    const kv::mfc::InterfaceMap* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(cls, base)                                                                       \
    const kv::mfc::InterfaceMap* cls::GetInterfaceMap() const {                                              \
        return cls::KvInterfaceMapOf();                                                                      \
    }                                                                                                        \
    const kv::mfc::InterfaceMap* cls::KvInterfaceMapOf() {                                                   \
        const kv::mfc::InterfaceMap* kvBaseMap = base::KvInterfaceMapOf();                                   \
        static const kv::mfc::InterfaceMapEntry kvEntries[] = {

#define INTERFACE_PART(cls, iid, localClass)                                                                 \
    {&iid, [](CCmdTarget* target) -> IUnknown* {                                                             \
         return kv::mfc::PartPointer(static_cast<cls*>(target)->m_x##localClass);                            \
     }},

#define END_INTERFACE_MAP()                                                                                  \
    { nullptr, nullptr }                                                                                     \
    }                                                                                                        \
    ;                                                                                                        \
    static const kv::mfc::InterfaceMap kvMap{kvBaseMap, kvEntries};                                          \
    return &kvMap;                                                                                           \
    }

/// A nested implementation of `baseInterface` whose IUnknown members delegate to the outer object.
#define BEGIN_INTERFACE_PART(localClass, baseInterface)                                                      \
    class X##localClass : public baseInterface {                                                             \
    public:                                                                                                  \
        ULONG AddRef() override;                                                                             \
        ULONG Release() override;                                                                            \
        HRESULT QueryInterface(REFIID iid, void** out) override;

#define END_INTERFACE_PART(localClass)                                                                       \
    }                                                                                                        \
    m_x##localClass;                                                                                         \
    friend class X##localClass;

#define KV_CONCAT_INNER(a, b) a##b
#define KV_CONCAT(a, b) KV_CONCAT_INNER(a, b)

/// Inside a nested part: `pThis` is the outer object, whose module state is made current.
#define METHOD_PROLOGUE(theClass, localClass)                                                                \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")                  \
        theClass* pThis = reinterpret_cast<theClass*>(reinterpret_cast<char*>(this) -                        \
                                                      offsetof(theClass, m_x##localClass));                  \
    _Pragma("GCC diagnostic pop")                                                                            \
        kv::ModuleStateScope KV_CONCAT(kvPartScope, __LINE__)(pThis->m_pModuleState);
#define METHOD_PROLOGUE_EX(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)

/// The IUnknown and IDispatch members of a dual interface part (declared with
/// BEGIN_INTERFACE_PART, IDispatch's four members declared in it): each forwards to the command
/// target's own reference count and dispatch implementation under its module state.
#define KV_IMPLEMENT_DUAL_DISPATCH(theClass, localClass)                                                     \
    ULONG theClass::X##localClass::AddRef() {                                                                \
        METHOD_PROLOGUE(theClass, localClass)                                                                \
        return pThis->ExternalAddRef();                                                                      \
    }                                                                                                        \
    ULONG theClass::X##localClass::Release() {                                                               \
        METHOD_PROLOGUE(theClass, localClass)                                                                \
        return pThis->ExternalRelease();                                                                     \
    }                                                                                                        \
    HRESULT theClass::X##localClass::QueryInterface(REFIID iid, void** out) {                                \
        METHOD_PROLOGUE(theClass, localClass)                                                                \
        return pThis->ExternalQueryInterface(&iid, out);                                                     \
    }                                                                                                        \
    HRESULT theClass::X##localClass::GetTypeInfoCount(UINT* count) {                                         \
        METHOD_PROLOGUE(theClass, localClass)                                                                \
        return pThis->GetIDispatch(FALSE)->GetTypeInfoCount(count);                                          \
    }                                                                                                        \
    HRESULT theClass::X##localClass::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {                \
        METHOD_PROLOGUE(theClass, localClass)                                                                \
        return pThis->GetIDispatch(FALSE)->GetTypeInfo(index, locale, info);                                 \
    }                                                                                                        \
    HRESULT theClass::X##localClass::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,     \
                                                   DISPID* ids) {                                            \
        METHOD_PROLOGUE(theClass, localClass)                                                                \
        return pThis->GetIDispatch(FALSE)->GetIDsOfNames(iid, names, count, locale, ids);                    \
    }                                                                                                        \
    HRESULT theClass::X##localClass::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,                  \
                                            DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,       \
                                            UINT* argError) {                                                \
        METHOD_PROLOGUE(theClass, localClass)                                                                \
        return pThis->GetIDispatch(FALSE)->Invoke(id, iid, locale, flags, params, result, exception,         \
                                                  argError);                                                 \
    }
#define METHOD_PROLOGUE_EX_(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)

// Event-sink maps ----------------------------------------------------------------------------

#define DECLARE_EVENTSINK_MAP()                                                                              \
protected:                                                                                                   \
    static const kv::mfc::EventSinkMap* KvEventSinkMapOf();                                                  \
                                                                                                             \
public:                                                                                                      \
    const kv::mfc::EventSinkMap* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(cls, base)                                                                       \
    const kv::mfc::EventSinkMap* cls::GetEventSinkMap() const {                                              \
        return cls::KvEventSinkMapOf();                                                                      \
    }                                                                                                        \
    const kv::mfc::EventSinkMap* cls::KvEventSinkMapOf() {                                                   \
        static const kv::mfc::EventSinkMap map(base::KvEventSinkMapOf(), {

/// Handles event `dispid` of control `id` (-1: any control) with `memfn`, which returns BOOL.
#define ON_EVENT(cls, id, dispid, memfn, vtsParams)                                                          \
    kv::mfc::EventSinkEntry{id, kv::com::Method<CCmdTarget, &cls::memfn, VT_BOOL>(L"", vtsParams, dispid)},

#define END_EVENTSINK_MAP()                                                                                  \
    });                                                                                                      \
    return &map;                                                                                             \
    }
