#include "platform/mfc/CCmdTarget.h"

#include "platform/mfc/CWaitCursor.h"

const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", static_cast<int>(sizeof(CCmdTarget)), 0xFFFF,
                                                   nullptr, &CObject::classCObject};
static const kv::mfc::ClassRegistration kvClassRegistrationCCmdTarget(&CCmdTarget::classCCmdTarget, nullptr);

CRuntimeClass* CCmdTarget::GetRuntimeClass() const {
    return RUNTIME_CLASS(CCmdTarget);
}

namespace {

const kv::mfc::DispatchMapEntry kNoDispatchEntries[] = {
    {nullptr, 0, kv::mfc::MemberKind::Method, 0, nullptr, nullptr, nullptr}};
const kv::mfc::InterfaceMapEntry kNoInterfaceEntries[] = {{nullptr, nullptr}};
const kv::mfc::EventSinkMapEntry kNoEventSinkEntries[] = {{0, 0, nullptr, nullptr}};

} // namespace

const kv::mfc::DispatchMap CCmdTarget::dispatchMap = {nullptr, kNoDispatchEntries};
const kv::mfc::InterfaceMap CCmdTarget::interfaceMap = {nullptr, kNoInterfaceEntries};
const kv::mfc::EventSinkMap CCmdTarget::eventsinkMap = {nullptr, kNoEventSinkEntries};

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
    LONG remaining = --m_dwRef;
    if (remaining != 0)
        return static_cast<DWORD>(remaining);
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
        for (const kv::mfc::InterfaceMapEntry* entry = map->entries; entry->iid; ++entry) {
            if (*entry->iid == iid) {
                found = entry->part(this);
                break;
            }
        }
    }
    if (!found && m_xDispatch.enabled_ && (iid == IID_IDispatch || iid == IID_IUnknown))
        found = &m_xDispatch;
    if (!found && iid == IID_IUnknown) {
        // Without automation the object's identity is its first interface part.
        for (const kv::mfc::InterfaceMap* map = GetInterfaceMap(); !found && map; map = map->base) {
            if (map->entries->iid)
                found = map->entries->part(this);
        }
    }
    if (!found)
        return E_NOINTERFACE;
    found->AddRef();
    *out = found;
    return S_OK;
}

void CCmdTarget::OnFinalRelease() {
    delete this;
}

IUnknown* CCmdTarget::GetInterfaceHook(const void* iid) {
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (code == CN_EVENT)
        return OnEvent(id, static_cast<AFX_EVENT*>(extra), handlerInfo);
    return FALSE;
}

void CCmdTarget::GetNotSupported() {}

void CCmdTarget::SetNotSupported() {}

void CCmdTarget::BeginWaitCursor() {
    kv::BeginWaitCursor();
}

void CCmdTarget::EndWaitCursor() {
    kv::EndWaitCursor();
}

HRESULT CCmdTarget::OnStockMember(DISPID dispid, WORD flags, kv::mfc::CallFrame& frame) {
    return DISP_E_MEMBERNOTFOUND;
}

const kv::mfc::DispatchMap* CCmdTarget::GetDispatchMap() const {
    return &dispatchMap;
}

const kv::mfc::InterfaceMap* CCmdTarget::GetInterfaceMap() const {
    return &interfaceMap;
}

const kv::mfc::EventSinkMap* CCmdTarget::GetEventSinkMap() const {
    return &eventsinkMap;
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

HRESULT OwnDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) {
    return E_NOTIMPL;
}

HRESULT OwnDispatch::Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* exception, UINT* argError) {
    return E_NOTIMPL;
}

} // namespace kv::mfc
