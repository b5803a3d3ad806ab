#include "framework/app/CControlItem.h"

CControlItem::CControlItem() = default;

CControlItem::~CControlItem() {
    DisconnectPoint();
    m_source = nullptr;
}

int CControlItem::Connect(IUnknown* source) {
    m_source = source;
    if (!source)
        return 0;
    kv::ComPtr<IProvideClassInfo2> info;
    if (FAILED(source->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info))) || !info)
        return 0;
    info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &m_eventIid);
    info = nullptr;

    kv::ComPtr<IUnknown> unknown;
    if (FAILED(source->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown))) || !unknown)
        return 0;
    kv::ComPtr<IConnectionPointContainer> container;
    if (FAILED(
            unknown->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
        !container)
        return 0;
    kv::ComPtr<IConnectionPoint> point;
    if (SUCCEEDED(container->FindConnectionPoint(m_eventIid, &point)) && point) {
        DWORD cookie = 0;
        if (SUCCEEDED(point->Advise(&m_xEventHandler, &cookie))) {
            m_point = std::move(point);
            m_cookie = cookie;
        }
    }
    return 1;
}

void CControlItem::Disconnect() {
    DisconnectPoint();
}

void CControlItem::DisconnectPoint() {
    if (!m_point)
        return;
    m_point->Unadvise(m_cookie);
    m_point = nullptr;
}

IUnknown* CControlItem::GetInterfaceHook(const void* iid) {
    return *static_cast<const IID*>(iid) == m_eventIid ? &m_xEventHandler : nullptr;
}

BEGIN_EVENTSINK_MAP(CControlItem, CCmdTarget)
END_EVENTSINK_MAP()

ULONG CControlItem::XEventHandler::AddRef() {
    METHOD_PROLOGUE(CControlItem, EventHandler)
    return pThis->ExternalAddRef();
}

ULONG CControlItem::XEventHandler::Release() {
    METHOD_PROLOGUE(CControlItem, EventHandler)
    return pThis->ExternalRelease();
}

HRESULT CControlItem::XEventHandler::QueryInterface(REFIID iid, void** out) {
    METHOD_PROLOGUE(CControlItem, EventHandler)
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == pThis->m_eventIid) {
        *out = this;
        AddRef();
        return S_OK;
    }
    return pThis->ExternalQueryInterface(&iid, out);
}

HRESULT CControlItem::XEventHandler::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CControlItem::XEventHandler::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT CControlItem::XEventHandler::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT CControlItem::XEventHandler::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                            VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    METHOD_PROLOGUE(CControlItem, EventHandler)
    AFX_EVENT event(AFX_EVENT::event, id, params, exception, argError);
    const BOOL handled = pThis->OnEvent(1, &event, nullptr);
    // The handler may have deleted the sink: only the stack and the caller's variant from here.
    if (result && result->vt != VT_NULL) {
        VariantClear(result);
        result->vt = VT_BOOL;
        result->boolVal = handled ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return event.m_hResult;
}
