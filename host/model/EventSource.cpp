#include "host/model/EventSource.h"

#include "platform/com/Variant.h"

#include <algorithm>

namespace kv::host {

EventPoint::EventPoint(IUnknown* outer, REFIID iid, IConnectionPointContainer* container)
    : outer_(outer), iid_(iid), container_(container) {}

EventPoint::~EventPoint() {
    UnadviseAll();
}

HRESULT EventPoint::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IConnectionPoint)
        return E_NOINTERFACE;
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

HRESULT EventPoint::GetConnectionInterface(IID* iid) {
    if (!iid)
        return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT EventPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container)
        return E_POINTER;
    *container = container_;
    container_->AddRef();
    return S_OK;
}

HRESULT EventPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    void* events = nullptr;
    if (FAILED(sink->QueryInterface(iid_, &events)) || !events)
        return CONNECT_E_CANNOTCONNECT;
    *cookie = nextCookie_++;
    connections_.push_back({*cookie, static_cast<IDispatch*>(events)});
    return S_OK;
}

HRESULT EventPoint::Unadvise(DWORD cookie) {
    auto found = std::find_if(connections_.begin(), connections_.end(),
                              [cookie](const Connection& c) { return c.cookie == cookie; });
    if (found == connections_.end())
        return CONNECT_E_NOCONNECTION;
    IDispatch* sink = found->sink;
    connections_.erase(found);
    sink->Release();
    return S_OK;
}

HRESULT EventPoint::EnumConnections(IEnumConnections** connections) {
    if (connections)
        *connections = nullptr;
    return E_NOTIMPL;
}

void EventPoint::UnadviseAll() {
    std::vector<Connection> dropped;
    dropped.swap(connections_);
    for (const Connection& connection : dropped)
        connection.sink->Release();
}

bool EventPoint::IsAdvised(DWORD cookie, IDispatch* sink) const {
    return std::any_of(connections_.begin(), connections_.end(),
                       [&](const Connection& c) { return c.cookie == cookie && c.sink == sink; });
}

bool EventPoint::FireInvoke(DISPID id, DISPPARAMS& params) {
    const std::vector<Connection> snapshot = connections_;
    bool answeredTrue = false;
    for (const Connection& connection : snapshot) {
        if (!IsAdvised(connection.cookie, connection.sink))
            continue;
        VARIANT result;
        VariantInit(&result);
        connection.sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
        if (result.vt == VT_BOOL && result.boolVal != VARIANT_FALSE)
            answeredTrue = true;
        VariantClear(&result);
    }
    return answeredTrue;
}

EventSource::EventSource(IUnknown* outer, REFIID eventIid)
    : outer_(outer), eventIid_(eventIid), container_(*this), classInfo_(*this),
      point_(outer, eventIid, &container_) {}

HRESULT EventSource::Query(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(&container_);
    else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
        *object = static_cast<IProvideClassInfo2*>(&classInfo_);
    else
        return E_NOINTERFACE;
    outer_->AddRef();
    return S_OK;
}

HRESULT EventSource::Container::QueryInterface(REFIID iid, void** object) {
    if (iid == IID_IConnectionPointContainer || iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
        return owner_.Query(iid, object);
    return owner_.outer_->QueryInterface(iid, object);
}

HRESULT EventSource::Container::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points)
        *points = nullptr;
    return E_NOTIMPL;
}

HRESULT EventSource::Container::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (iid != owner_.eventIid_)
        return CONNECT_E_NOCONNECTION;
    *point = &owner_.point_;
    owner_.outer_->AddRef();
    return S_OK;
}

HRESULT EventSource::ClassInfo::QueryInterface(REFIID iid, void** object) {
    if (iid == IID_IConnectionPointContainer || iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
        return owner_.Query(iid, object);
    return owner_.outer_->QueryInterface(iid, object);
}

HRESULT EventSource::ClassInfo::GetClassInfo(ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT EventSource::ClassInfo::GetGUID(DWORD kind, GUID* guid) {
    if (!guid)
        return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID)
        return E_INVALIDARG;
    *guid = owner_.eventIid_;
    return S_OK;
}

} // namespace kv::host
