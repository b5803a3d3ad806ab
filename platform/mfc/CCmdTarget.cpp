/*
 * Gives a reference-counted object its COM side: interface lookup, late-bound calls and incoming
 * events. The embedded OwnDispatch sends its IUnknown calls back to the outer object, so both
 * share the count m_dwRef. The maps are fetched through virtual getters, so a search begins at the
 * most derived class and follows the base links. Automation calls and event handlers both end in
 * InvokeGuarded, which turns C++ exceptions into HRESULTs. EnableAutomation has to run before
 * GetIDispatch returns a pointer.
 */
#include "platform/mfc/CCmdTarget.h"

#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/Exceptions.h"

#include <utility>

KV_IMPLEMENT_PLATFORM_DYNAMIC(CCmdTarget, CObject)

const kv::mfc::DispatchMap* CCmdTarget::KvDispatchMapOf() {
    static const kv::mfc::DispatchMap map(nullptr, {});
    return &map;
}

const kv::mfc::InterfaceMap* CCmdTarget::KvInterfaceMapOf() {
    // The null iid is the end mark and here also the whole list, so searches pass over this root
    // map and stop at its null base.
    static const kv::mfc::InterfaceMapEntry entries[] = {{nullptr, nullptr}};
    static const kv::mfc::InterfaceMap map{nullptr, entries};
    return &map;
}

const kv::mfc::EventSinkMap* CCmdTarget::KvEventSinkMapOf() {
    static const kv::mfc::EventSinkMap map(nullptr, {});
    return &map;
}

// The count starts at 1, so the creator holds the first reference. The module state current at
// this moment is kept for later calls and for the final release.
CCmdTarget::CCmdTarget() : m_pModuleState(kv::CurrentModuleState()), m_xDispatch(this) {}

CCmdTarget::~CCmdTarget() = default;

void CCmdTarget::EnableAutomation() {
    m_xDispatch.enabled_ = true;
}

IDispatch* CCmdTarget::GetIDispatch(BOOL addRef) {
    if (!m_xDispatch.enabled_)
        return nullptr;
    if (addRef)
        ExternalAddRef();
    return &m_xDispatch;
}

CCmdTarget* CCmdTarget::FromIDispatch(IDispatch* dispatch) {
    // dynamic_cast turns null into null, so a null argument needs no check. A dual interface part
    // is a class of its own, not an OwnDispatch, and gives null too.
    auto* own = dynamic_cast<kv::mfc::OwnDispatch*>(dispatch);
    return own ? own->outer_ : nullptr;
}

DWORD CCmdTarget::ExternalAddRef() {
    return InternalAddRef();
}

DWORD CCmdTarget::ExternalRelease() {
    return InternalRelease();
}

HRESULT CCmdTarget::ExternalQueryInterface(const void* iid, void** out) {
    return InternalQueryInterface(iid, out);
}

DWORD CCmdTarget::InternalAddRef() {
    return static_cast<DWORD>(++m_dwRef);
}

DWORD CCmdTarget::InternalRelease() {
    // The decremented value is kept in a local because another thread may change the counter right
    // after. With a count of 2, two releases get 1 and 0, and just the second goes on to
    // OnFinalRelease.
    LONG remaining = --m_dwRef;
    if (remaining != 0)
        return static_cast<DWORD>(remaining);
    // Opened first so that the destructor also runs under the object's module state. The object is
    // normally gone once OnFinalRelease returns, hence the literal 0 instead of another read of
    // m_dwRef.
    kv::ModuleStateScope scope(m_pModuleState);
    OnFinalRelease();
    return 0;
}

HRESULT CCmdTarget::InternalQueryInterface(const void* iidPointer, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!iidPointer)
        return E_INVALIDARG;
    const IID& iid = *static_cast<const IID*>(iidPointer);
    IUnknown* found = GetInterfaceHook(iidPointer);
    for (const kv::mfc::InterfaceMap* map = GetInterfaceMap(); !found && map; map = map->base) {
        // The break leaves just this inner loop; the outer one stops because found is set. An
        // accessor that returns null lets the search go on in the base map.
        for (const kv::mfc::InterfaceMapEntry* entry = map->entries; entry->iid; ++entry) {
            if (*entry->iid == iid) {
                found = entry->part(this);
                break;
            }
        }
    }
    if (!found && m_xDispatch.enabled_ && (iid == IID_IDispatch || iid == IID_IUnknown))
        found = &m_xDispatch;
    // QueryMemberNames receives out itself, so this path returns at once and skips the shared
    // AddRef and store below.
    if (!found && m_xDispatch.enabled_ && iid == kv::com::IID_IMemberNames)
        return kv::com::QueryMemberNames(GetDispatchMap()->Table(), &m_xDispatch, out);
    if (!found && iid == IID_IUnknown) {
        // Without automation the object's identity is its first interface part.
        for (const kv::mfc::InterfaceMap* map = GetInterfaceMap(); !found && map; map = map->base) {
            // A map holding nothing but its end mark is skipped for its base, so the identity
            // comes from the nearest map that has a part.
            if (map->entries->iid)
                found = map->entries->part(this);
        }
    }
    if (!found)
        return E_NOINTERFACE;
    // The one place where a found interface is counted: the hook and the part accessors hand over
    // pointers without adding a reference for the caller.
    found->AddRef();
    *out = found;
    return S_OK;
}

void CCmdTarget::OnFinalRelease() {
    // Needs an object made with new; a class whose objects live elsewhere must override this.
    delete this;
}

IUnknown* CCmdTarget::GetInterfaceHook(const void* iid) {
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    // The cast is unchecked, so with CN_EVENT extra must point to an AFX_EVENT or be null, which
    // OnEvent turns down.
    if (code == CN_EVENT)
        return OnEvent(id, static_cast<AFX_EVENT*>(extra), handlerInfo);
    return FALSE;
}

// Serves as a marker in property maps: AccessorOf recognises the member by its type and stores a
// null accessor in its place.
void CCmdTarget::GetNotSupported() {}

void CCmdTarget::SetNotSupported() {}

void CCmdTarget::BeginWaitCursor() {
    kv::BeginWaitCursor();
}

void CCmdTarget::EndWaitCursor() {
    kv::EndWaitCursor();
}

HRESULT CCmdTarget::GetStockProperty(DISPID dispid, VARIANT* result) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CCmdTarget::SetStockProperty(DISPID dispid, const VARIANT& value) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CCmdTarget::CallStockMethod(DISPID dispid) {
    return DISP_E_MEMBERNOTFOUND;
}

BOOL CCmdTarget::OnEvent(UINT controlId, AFX_EVENT* event, AFX_CMDHANDLERINFO* handlerInfo) {
    if (!event || event->m_eventKind != AFX_EVENT::event)
        return FALSE;
    for (const kv::mfc::EventSinkMap* map = GetEventSinkMap(); map; map = map->Base()) {
        int index = map->Find(controlId, event->m_dispid);
        if (index < 0)
            continue;
        // With handlerInfo the call is a query: it names the target and leaves the handler unrun.
        if (handlerInfo) {
            handlerInfo->pTarget = this;
            return TRUE;
        }
        // A found entry ends the search even if its handler answers FALSE; base maps are tried
        // only when this map has no match.
        BOOL handled = FALSE;
        // The handler may delete this object: from here on only locals and the event are used.
        event->m_hResult =
            map->Call(this, index, event->m_pDispParams, &handled, event->m_pExcepInfo, event->m_puArgError);
        return handled;
    }
    return FALSE;
}

const kv::mfc::DispatchMap* CCmdTarget::GetDispatchMap() const {
    return KvDispatchMapOf();
}

const kv::mfc::InterfaceMap* CCmdTarget::GetInterfaceMap() const {
    return KvInterfaceMapOf();
}

const kv::mfc::EventSinkMap* CCmdTarget::GetEventSinkMap() const {
    return KvEventSinkMapOf();
}

namespace kv::mfc {

HRESULT OwnDispatch::QueryInterface(REFIID iid, void** out) {
    return outer_->ExternalQueryInterface(&iid, out);
}

ULONG OwnDispatch::AddRef() {
    return outer_->ExternalAddRef();
}

ULONG OwnDispatch::Release() {
    return outer_->ExternalRelease();
}

HRESULT OwnDispatch::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT OwnDispatch::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

namespace {

/// Turns a framework exception into the dispatch error a caller sees.
HRESULT FrameworkExceptionToDispatchError(CException* error, EXCEPINFO* exception) {
    // The caller always gets DISP_E_EXCEPTION as the return value; the specific code travels in
    // the EXCEPINFO.
    HRESULT hr = DISP_E_EXCEPTION;
    if (auto* dispatchError = DYNAMIC_DOWNCAST(COleDispatchException, error)) {
        SCODE code = dispatchError->m_scError ? dispatchError->m_scError : DISP_E_EXCEPTION;
        kv::com::FillException(exception, code, dispatchError->m_strSource.GetString(),
                               dispatchError->m_strDescription.GetString());
        if (exception) {
            exception->wCode = dispatchError->m_wCode;
            exception->dwHelpContext = dispatchError->m_dwHelpContext;
        }
    } else {
        SCODE code = COleException::Process(error);
        wchar_t text[256];
        error->GetErrorMessage(text, 256);
        kv::com::FillException(exception, code, L"", text);
    }
    // Comes last because the strings passed to FillException above belong to the exception object.
    error->Delete();
    return hr;
}

} // namespace

HRESULT InvokeGuarded(const kv::com::DispatchTable& table, CCmdTarget* target, DISPID id, WORD flags,
                      DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    try {
        return table.Invoke(target, id, flags, params, result, argError, exception);
    } catch (CException* error) {
        // Framework exceptions are thrown as pointers, so they need a handler of their own, which
        // also deletes them.
        return FrameworkExceptionToDispatchError(error, exception);
    } catch (...) {
        return kv::com::ExceptionToDispatchError(exception);
    }
}

HRESULT OwnDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) {
    return outer_->GetDispatchMap()->Table().GetIDsOfNames(names, count, ids);
}

HRESULT OwnDispatch::Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* exception, UINT* argError) {
    CCmdTarget* outer = outer_;
    kv::ModuleStateScope scope(outer->m_pModuleState);
    // Maps built by the macros are function statics, so this reference stays good even if the call
    // deletes the object.
    const kv::com::DispatchTable& table = outer->GetDispatchMap()->Table();
    // A member may release the last reference to the object: nothing of it is used afterwards.
    return InvokeGuarded(table, outer, id, flags, params, result, exception, argError);
}

namespace {

std::vector<kv::com::DispatchEntry> Entries(std::initializer_list<kv::com::DispatchEntry> entries) {
    return std::vector<kv::com::DispatchEntry>(entries);
}

// Replaces event ids by position, since two controls may raise the same one. Entries for controls
// 10 and 11, both with event 5, get ids 1 and 2; Find(11, 5) then returns index 1 and Call invokes
// id 2.
std::vector<kv::com::DispatchEntry> HandlerEntries(std::initializer_list<EventSinkEntry> entries) {
    std::vector<kv::com::DispatchEntry> handlers;
    DISPID index = 0;
    for (const EventSinkEntry& entry : entries) {
        handlers.push_back(entry.handler);
        handlers.back().id = ++index;
    }
    return handlers;
}

} // namespace

DispatchMap::DispatchMap(const DispatchMap* base, std::initializer_list<kv::com::DispatchEntry> entries)
    : table_(base ? &base->table_ : nullptr, Entries(entries)) {}

DispatchMap::DispatchMap(const DispatchMap* base, std::vector<kv::com::DispatchEntry> entries)
    : table_(base ? &base->table_ : nullptr, std::move(entries)) {}

// The handler table has no base because its ids restart at 1 in each map; OnEvent follows base_
// instead. controlIds_, dispids_ and the table must stay in the same order, as one index serves
// all three.
EventSinkMap::EventSinkMap(const EventSinkMap* base, std::initializer_list<EventSinkEntry> entries)
    : base_(base), table_(nullptr, HandlerEntries(entries)) {
    for (const EventSinkEntry& entry : entries) {
        controlIds_.push_back(entry.controlId);
        dispids_.push_back(entry.handler.id);
    }
}

int EventSinkMap::Find(UINT controlId, DISPID dispid) const {
    // The first match wins, so an entry for any control (-1) placed ahead of one for a specific
    // control hides it for the same event.
    for (std::size_t index = 0; index < dispids_.size(); ++index) {
        if (dispids_[index] == dispid &&
            (controlIds_[index] == -1 || static_cast<UINT>(controlIds_[index]) == controlId))
            return static_cast<int>(index);
    }
    return -1;
}

HRESULT EventSinkMap::Call(CCmdTarget* target, int index, DISPPARAMS* params, BOOL* handled,
                           EXCEPINFO* exception, UINT* argError) const {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    // Handler ids are one higher than the index from Find. An event without parameters is passed
    // as an empty argument list.
    HRESULT hr = InvokeGuarded(table_, target, index + 1, DISPATCH_METHOD, params ? params : &none, &result,
                               exception, argError);
    // A handler without a result handles every event it gets.
    *handled = SUCCEEDED(hr) && (result.vt == VT_EMPTY || (result.vt == VT_BOOL && result.boolVal != 0));
    // Frees whatever the handler returned, after handled has been worked out from it.
    VariantClear(&result);
    return hr;
}

HRESULT StockGet(void* object, DISPID dispid, VARIANT* result) {
    // A cast from void* adjusts nothing, so object must be the CCmdTarget address itself, as
    // InvokeGuarded passes it. The virtual call then reaches the derived class's stock members.
    return static_cast<CCmdTarget*>(object)->GetStockProperty(dispid, result);
}

HRESULT StockPut(void* object, DISPID dispid, VARIANT* value) {
    return static_cast<CCmdTarget*>(object)->SetStockProperty(dispid, *value);
}

HRESULT StockCall(void* object, DISPID dispid) {
    return static_cast<CCmdTarget*>(object)->CallStockMethod(dispid);
}

} // namespace kv::mfc
