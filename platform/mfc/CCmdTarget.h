// The automation base: a counted object with its own IDispatch, dispatch maps (members by
// position or explicit id), interface maps with nested parts, and event-sink maps.
#pragma once

#include "platform/base/ModuleState.h"
#include "platform/base/WinTypes.h"
#include "platform/com/Unknown.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/DispatchThunks.h"

#include <atomic>
#include <cstddef>

class CCmdTarget;

/// Filled by command routing with the target that would handle a command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

#ifndef CN_EVENT
#define CN_EVENT (-100)
#endif

namespace kv::mfc {

/// Dispatch ids of entries without an explicit id: 1, 2, … in map order.
constexpr DISPID kIdByPosition = static_cast<DISPID>(0x80000000u);

enum class MemberKind : unsigned char {
    Method,                ///< a function
    Property,              ///< get and put without parameters
    ParameterisedProperty, ///< get and put with leading parameters
    Stock,                 ///< a stock member answered by CCmdTarget::OnStockMember
};

/// One member of a dispatch map.
struct DispatchMapEntry {
    LPCSTR name;   ///< null ends the map
    DISPID dispid; ///< kIdByPosition or an explicit id
    MemberKind kind;
    WORD type;        ///< return type of a method, value type of a property
    LPCSTR params;    ///< VTS_ description of the parameters
    MemberThunk call; ///< method, or property get
    MemberThunk put;  ///< property put; null when read-only
};

struct DispatchMap {
    const DispatchMap* base;
    const DispatchMapEntry* entries;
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

/// One handled event of an event-sink map.
struct EventSinkMapEntry {
    int controlId; ///< -1 matches every control
    DISPID dispid;
    LPCSTR params; ///< null ends the map
    MemberThunk handler;
};

struct EventSinkMap {
    const EventSinkMap* base;
    const EventSinkMapEntry* entries;
};

/// The object's own IDispatch: it answers IUnknown and IDispatch with one pointer and calls the
/// members of the outer object's dispatch map. Named `m_xDispatch` in CCmdTarget so interface
/// maps can answer an event interface with it as the part "Dispatch".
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

} // namespace kv::mfc

/// A counted object that can answer automation, interfaces and events.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget();
    ~CCmdTarget() override;

    /// Creates the object's own IDispatch over its dispatch map.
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
    HRESULT InternalQueryInterface(const void* iid, void** out);

    /// Called when the last reference goes; deletes the object.
    virtual void OnFinalRelease();
    /// Answers an interface before the interface maps are searched; null to fall through.
    virtual IUnknown* GetInterfaceHook(const void* iid);

    /// Command routing; the base answers only event-sink notifications (CN_EVENT).
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
    /// Finds the event-sink entry for the control and the event's dispatch id, then the base
    /// maps, and calls its handler. FALSE when no entry handles the event.
    BOOL OnEvent(UINT controlId, AFX_EVENT* event, AFX_CMDHANDLERINFO* handlerInfo);

    /// Members for properties without a get or a put in a dispatch map.
    void GetNotSupported();
    void SetNotSupported();

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor() {}

    /// Answers a stock dispatch member; the base has none (DISP_E_MEMBERNOTFOUND).
    virtual HRESULT OnStockMember(DISPID dispid, WORD flags, kv::mfc::CallFrame& frame);

    virtual const kv::mfc::DispatchMap* GetDispatchMap() const;
    virtual const kv::mfc::InterfaceMap* GetInterfaceMap() const;
    virtual const kv::mfc::EventSinkMap* GetEventSinkMap() const;

    std::atomic<LONG> m_dwRef{1};
    kv::ModuleState* m_pModuleState; ///< the module that created the object

    static const kv::mfc::DispatchMap dispatchMap;
    static const kv::mfc::InterfaceMap interfaceMap;
    static const kv::mfc::EventSinkMap eventsinkMap;

protected:
    kv::mfc::OwnDispatch m_xDispatch;
};

// Dispatch maps ------------------------------------------------------------------------------

#define DECLARE_DISPATCH_MAP()                                                                               \
private:                                                                                                     \
    static const kv::mfc::DispatchMapEntry kvDispatchEntries[];                                              \
                                                                                                             \
public:                                                                                                      \
    static const kv::mfc::DispatchMap dispatchMap;                                                           \
    const kv::mfc::DispatchMap* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(cls, base)                                                                        \
    const kv::mfc::DispatchMap* cls::GetDispatchMap() const {                                                \
        return &cls::dispatchMap;                                                                            \
    }                                                                                                        \
    const kv::mfc::DispatchMap cls::dispatchMap = {&base::dispatchMap, &cls::kvDispatchEntries[0]};          \
    const kv::mfc::DispatchMapEntry cls::kvDispatchEntries[] = {

#define END_DISPATCH_MAP()                                                                                   \
    { nullptr, 0, kv::mfc::MemberKind::Method, 0, nullptr, nullptr, nullptr }                                \
    }                                                                                                        \
    ;

#define DISP_FUNCTION_ID(cls, name, dispid, memfn, vtRet, vtsParams)                                         \
    {name,   dispid, kv::mfc::MemberKind::Method, vtRet, vtsParams, &kv::mfc::MethodThunk<&cls::memfn>,      \
     nullptr},
#define DISP_FUNCTION(cls, name, memfn, vtRet, vtsParams)                                                    \
    DISP_FUNCTION_ID(cls, name, kv::mfc::kIdByPosition, memfn, vtRet, vtsParams)

#define DISP_PROPERTY_EX_ID(cls, name, dispid, getfn, setfn, vt)                                             \
    {name,                                                                                                   \
     dispid,                                                                                                 \
     kv::mfc::MemberKind::Property,                                                                          \
     vt,                                                                                                     \
     "",                                                                                                     \
     kv::mfc::AccessorThunk<&cls::getfn>(),                                                                  \
     kv::mfc::AccessorThunk<&cls::setfn>()},
#define DISP_PROPERTY_EX(cls, name, getfn, setfn, vt)                                                        \
    DISP_PROPERTY_EX_ID(cls, name, kv::mfc::kIdByPosition, getfn, setfn, vt)

#define DISP_PROPERTY_PARAM_ID(cls, name, dispid, getfn, setfn, vt, vtsParams)                               \
    {name,                                                                                                   \
     dispid,                                                                                                 \
     kv::mfc::MemberKind::ParameterisedProperty,                                                             \
     vt,                                                                                                     \
     vtsParams,                                                                                              \
     kv::mfc::AccessorThunk<&cls::getfn>(),                                                                  \
     kv::mfc::AccessorThunk<&cls::setfn>()},
#define DISP_PROPERTY_PARAM(cls, name, getfn, setfn, vt, vtsParams)                                          \
    DISP_PROPERTY_PARAM_ID(cls, name, kv::mfc::kIdByPosition, getfn, setfn, vt, vtsParams)

#define KV_DISP_STOCK(name, dispid, vt, params)                                                              \
    {name, dispid, kv::mfc::MemberKind::Stock, vt, params, nullptr, nullptr},

#define DISP_STOCKPROP_BACKCOLOR() KV_DISP_STOCK("BackColor", DISPID_BACKCOLOR, VT_I4, "")
#define DISP_STOCKPROP_FORECOLOR() KV_DISP_STOCK("ForeColor", DISPID_FORECOLOR, VT_I4, "")
#define DISP_STOCKPROP_ENABLED() KV_DISP_STOCK("Enabled", DISPID_ENABLED, VT_BOOL, "")
#define DISP_STOCKPROP_FONT() KV_DISP_STOCK("Font", DISPID_FONT, VT_DISPATCH, "")
#define DISP_STOCKPROP_HWND() KV_DISP_STOCK("hWnd", DISPID_HWND, VT_I4, "")
#define DISP_STOCKPROP_APPEARANCE() KV_DISP_STOCK("Appearance", DISPID_APPEARANCE, VT_I2, "")
#define DISP_STOCKPROP_BORDERSTYLE() KV_DISP_STOCK("BorderStyle", DISPID_BORDERSTYLE, VT_I2, "")
#define DISP_STOCKFUNC_REFRESH() KV_DISP_STOCK("Refresh", DISPID_REFRESH, VT_EMPTY, "")
#define DISP_STOCKFUNC_DOCLICK() KV_DISP_STOCK("DoClick", DISPID_DOCLICK, VT_EMPTY, "")

// Interface maps -----------------------------------------------------------------------------

#define DECLARE_INTERFACE_MAP()                                                                              \
private:                                                                                                     \
    static const kv::mfc::InterfaceMapEntry kvInterfaceEntries[];                                            \
                                                                                                             \
public:                                                                                                      \
    static const kv::mfc::InterfaceMap interfaceMap;                                                         \
    const kv::mfc::InterfaceMap* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(cls, base)                                                                       \
    const kv::mfc::InterfaceMap* cls::GetInterfaceMap() const {                                              \
        return &cls::interfaceMap;                                                                           \
    }                                                                                                        \
    const kv::mfc::InterfaceMap cls::interfaceMap = {&base::interfaceMap, &cls::kvInterfaceEntries[0]};      \
    const kv::mfc::InterfaceMapEntry cls::kvInterfaceEntries[] = {

#define INTERFACE_PART(cls, iid, localClass)                                                                 \
    {&iid, [](CCmdTarget* target) -> IUnknown* {                                                             \
         return kv::mfc::PartPointer(static_cast<cls*>(target)->m_x##localClass);                            \
     }},

#define END_INTERFACE_MAP()                                                                                  \
    { nullptr, nullptr }                                                                                     \
    }                                                                                                        \
    ;

/// A nested implementation of `baseInterface` whose IUnknown members delegate to the outer object.
#define BEGIN_INTERFACE_PART(localClass, baseInterface)                                                      \
    class X##localClass : public baseInterface {                                                             \
    public:                                                                                                  \
        ULONG STDMETHODCALLTYPE AddRef() override;                                                           \
        ULONG STDMETHODCALLTYPE Release() override;                                                          \
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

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
#define METHOD_PROLOGUE_EX_(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)

// Event-sink maps ----------------------------------------------------------------------------

#define DECLARE_EVENTSINK_MAP()                                                                              \
private:                                                                                                     \
    static const kv::mfc::EventSinkMapEntry kvEventSinkEntries[];                                            \
                                                                                                             \
public:                                                                                                      \
    static const kv::mfc::EventSinkMap eventsinkMap;                                                         \
    const kv::mfc::EventSinkMap* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(cls, base)                                                                       \
    const kv::mfc::EventSinkMap* cls::GetEventSinkMap() const {                                              \
        return &cls::eventsinkMap;                                                                           \
    }                                                                                                        \
    const kv::mfc::EventSinkMap cls::eventsinkMap = {&base::eventsinkMap, &cls::kvEventSinkEntries[0]};      \
    const kv::mfc::EventSinkMapEntry cls::kvEventSinkEntries[] = {

/// Handles event `dispid` of control `id` (-1: any control) with `memfn`, which returns BOOL.
#define ON_EVENT(cls, id, dispid, memfn, vtsParams)                                                          \
    {id, dispid, vtsParams, &kv::mfc::EventThunk<&cls::memfn>},

#define END_EVENTSINK_MAP()                                                                                  \
    { 0, 0, nullptr, nullptr }                                                                               \
    }                                                                                                        \
    ;
