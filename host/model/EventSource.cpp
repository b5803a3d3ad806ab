/*
 * Lets an outer COM object expose its event interfaces through two member delegates. Query hands
 * out a delegate, and FindConnectionPoint on the container then yields the single point for
 * eventIid_. References to the delegates are counted on the outer object, so they share its
 * lifetime.
 */
#include "host/model/EventSource.h"

namespace kv::host {

// outer_ is stored without AddRef; the outer object must outlive this one.
EventSource::EventSource(IUnknown* outer, REFIID eventIid)
    : outer_(outer), eventIid_(eventIid), container_(*this), classInfo_(*this),
      point_(outer, eventIid, kv::com::CallReferences::None) {}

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
    // Counted on the outer because the delegates forward Release there, which balances this call.
    outer_->AddRef();
    return S_OK;
}

HRESULT EventSource::Container::QueryInterface(REFIID iid, void** object) {
    if (iid == IID_IConnectionPointContainer || iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
        return owner_.Query(iid, object);
    // Other interfaces, IUnknown included, come from the outer object, so a delegate reports the
    // same COM identity as its source.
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
    // The point is a member, so the outer must stay alive while a caller holds it.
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
