/*
 * Keeps the sinks advised on each event interface of a source object, fires calls to them and lets
 * clients find and list the points. Advise stores the interface it queried from the sink under a
 * cookie, and Unadvise or UnadviseAll gives that reference back. Points and container have no
 * count of their own: AddRef and Release go to the outer object they live in. The mutex guards the
 * connection list only and is not held while a sink is queried, called or released, since a sink
 * may call back into the point. The two Afx functions do the client's side of the handshake.
 */
#include "platform/com/ConnectionPoint.h"

#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/com/Variant.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

/// A snapshot of connections, handed out by EnumConnections; it holds its own references.
class ConnectionEnumerator final : public kv::com::RefCounted<IEnumConnections> {
public:
    // Takes one reference per item, balanced by the destructor. Clone relies on this when it
    // passes a plain copy of the vector.
    explicit ConnectionEnumerator(std::vector<CONNECTDATA> items) : items_(std::move(items)) {
        for (CONNECTDATA& item : items_)
            item.pUnk->AddRef();
    }

    HRESULT Next(ULONG count, CONNECTDATA* items, ULONG* fetched) override {
        // `fetched` may be null only when one item is asked for, since the return value then tells
        // whether it was delivered.
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        // With three items, Next(2) gives two and S_OK; a second Next(2) gives one and S_FALSE.
        // The caller must release each item it receives.
        for (; done < count && position_ < items_.size(); ++done, ++position_) {
            items[done] = items_[position_];
            items[done].pUnk->AddRef();
        }
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        std::size_t target = position_ + count;
        // The position stops at the end: Skip(5) from position 1 of 3 lands on 3 and returns
        // S_FALSE.
        position_ = std::min(target, items_.size());
        return target <= items_.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumConnections** copy) override {
        if (!copy)
            return E_POINTER;
        auto* clone = new ConnectionEnumerator(items_);
        clone->position_ = position_;
        *copy = clone;
        return S_OK;
    }

private:
    ~ConnectionEnumerator() {
        for (CONNECTDATA& item : items_)
            item.pUnk->Release();
    }
    std::vector<CONNECTDATA> items_;
    std::size_t position_ = 0;
};

// Lists the points of a source. One reference on the owner is enough to keep the raw point
// pointers valid, because the points live inside the source and forward their counting to it.
class PointEnumerator final : public kv::com::RefCounted<IEnumConnectionPoints> {
public:
    PointEnumerator(IUnknown* owner, std::vector<IConnectionPoint*> points)
        : owner_(owner), points_(std::move(points)) {
        owner_->AddRef();
    }

    HRESULT Next(ULONG count, IConnectionPoint** items, ULONG* fetched) override {
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        for (; done < count && position_ < points_.size(); ++done, ++position_) {
            items[done] = points_[position_];
            items[done]->AddRef();
        }
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        std::size_t target = position_ + count;
        position_ = std::min(target, points_.size());
        return target <= points_.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumConnectionPoints** copy) override {
        if (!copy)
            return E_POINTER;
        auto* clone = new PointEnumerator(owner_, points_);
        // The clone continues from the current position, not from the start, and takes its own
        // reference on the owner.
        clone->position_ = position_;
        *copy = clone;
        return S_OK;
    }

private:
    ~PointEnumerator() { owner_->Release(); }
    IUnknown* owner_;
    std::vector<IConnectionPoint*> points_;
    std::size_t position_ = 0;
};

} // namespace

namespace kv::com {

ConnectionPoint::ConnectionPoint(IUnknown* outer, REFIID iid, CallReferences references)
    : outer_(outer), iid_(iid), references_(references) {}

ConnectionPoint::~ConnectionPoint() {
    UnadviseAll();
}

// Only IConnectionPoint is answered here. IUnknown goes to the source, so a point has the same COM
// identity as its source.
HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    return outer_->QueryInterface(iid, object);
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid)
        return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container)
        return E_POINTER;
    return outer_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    // The sink is queried before the lock is taken, because its QueryInterface is foreign code and
    // the mutex is not recursive. The reference it returns becomes the connection's own.
    void* events = nullptr;
    if (FAILED(sink->QueryInterface(iid_, &events)) || !events)
        return CONNECT_E_CANNOTCONNECT;
    std::lock_guard lock(mutex_);
    *cookie = nextCookie_++;
    // The cast from void* holds only because an interface pointer starts with the IUnknown
    // methods. FireInvoke later casts the same pointer to IDispatch, so iid_ must name a dispatch
    // interface there.
    connections_.push_back({*cookie, static_cast<IUnknown*>(events)});
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    IUnknown* sink = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(connections_.begin(), connections_.end(),
                               [&](const Connection& c) { return c.cookie == cookie; });
        if (it == connections_.end())
            return CONNECT_E_NOCONNECTION;
        // The entry leaves the list before the sink is released, so a nested Unadvise with the
        // same cookie gets CONNECT_E_NOCONNECTION and does not release twice.
        sink = it->sink;
        connections_.erase(it);
    }
    // The sink may go away here, and it may call back into this point.
    sink->Release();
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
    if (!connections)
        return E_POINTER;
    std::vector<CONNECTDATA> items;
    {
        std::lock_guard lock(mutex_);
        for (const Connection& c : connections_)
            items.push_back({c.sink, c.cookie});
    }
    *connections = new ConnectionEnumerator(std::move(items));
    return S_OK;
}

std::size_t ConnectionPoint::ConnectionCount() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

// Swapping the list out lets the sinks be released without the lock. A sink that calls Unadvise
// from its Release finds an empty list.
void ConnectionPoint::UnadviseAll() {
    std::vector<Connection> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(connections_);
    }
    for (const Connection& c : dropped)
        c.sink->Release();
}

// Cookie and sink must both match. The lock ends with this call, so the sink called next is free
// to advise or unadvise.
bool ConnectionPoint::IsAdvised(DWORD cookie, IUnknown* sink) const {
    std::lock_guard lock(mutex_);
    return std::any_of(connections_.begin(), connections_.end(),
                       [&](const Connection& c) { return c.cookie == cookie && c.sink == sink; });
}

// Sinks advised during firing are not in the snapshot and are first called at the next firing.
void ConnectionPoint::ForEachSink(const std::function<void(IUnknown* sink)>& call) {
    std::vector<Connection> snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = connections_;
    }
    if (references_ == CallReferences::None) {
        // Each sink is checked right before its call. If sink 1 unadvises sink 2, whose pointer
        // may then be dangling, the check compares that pointer without dereferencing it.
        for (const Connection& c : snapshot)
            if (IsAdvised(c.cookie, c.sink))
                call(c.sink);
        return;
    }
    // The source may be released by a sink; our reference keeps this point alive until the end.
    ComPtr<IUnknown> source(outer_);
    // All sinks are referenced before the first call, because an early sink may unadvise a later
    // one and drop its last other reference. The loop below releases each of them, whether called
    // or skipped.
    for (const Connection& c : snapshot)
        c.sink->AddRef();
    for (const Connection& c : snapshot) {
        if (IsAdvised(c.cookie, c.sink))
            call(c.sink);
        c.sink->Release();
    }
}

// The HRESULT of each Invoke is ignored, so one failing sink does not keep the others from being
// called.
HRESULT ConnectionPoint::FireInvoke(DISPID id, DISPPARAMS& params, bool* answeredTrue) {
    if (answeredTrue)
        *answeredTrue = false;
    ForEachSink([&](IUnknown* sink) {
        EXCEPINFO exception{};
        VARIANT result;
        VariantInit(&result);
        static_cast<IDispatch*>(sink)->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, &exception,
                                              nullptr);
        // One true answer is enough, and a later false does not reset it. Only VT_BOOL counts: a
        // VT_I4 of 1 is no answer.
        if (answeredTrue && result.vt == VT_BOOL && result.boolVal != VARIANT_FALSE)
            *answeredTrue = true;
        VariantClear(&result);
        // The strings of a filled EXCEPINFO belong to the caller of Invoke. Unfilled ones are null
        // from the initialization, which SysFreeString accepts.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    });
    return S_OK;
}

HRESULT ConnectionPointContainer::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IConnectionPointContainer) {
        *object = static_cast<IConnectionPointContainer*>(this);
        AddRef();
        return S_OK;
    }
    return outer_->QueryInterface(iid, object);
}

HRESULT ConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (!points)
        return E_POINTER;
    *points = new PointEnumerator(outer_, std::vector<IConnectionPoint*>(points_.begin(), points_.end()));
    return S_OK;
}

// The first point added for an IID wins. The reference handed out counts on the source, which
// therefore stays alive as long as the client keeps the point.
HRESULT ConnectionPointContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point)
        return E_POINTER;
    *point = nullptr;
    for (ConnectionPoint* candidate : points_)
        if (candidate->Iid() == iid) {
            candidate->AddRef();
            *point = candidate;
            return S_OK;
        }
    return CONNECT_E_NOCONNECTION;
}

} // namespace kv::com

// With `addRef` FALSE, a sink with count 1 goes to 2 in Advise and back to 1 here. The point then
// holds an uncounted pointer, so the sink must be unadvised before it is destroyed.
BOOL AfxConnectionAdvise(IUnknown* source, REFIID iid, IUnknown* sink, BOOL addRef, DWORD* cookie) {
    if (!source || !sink || !cookie)
        return FALSE;
    kv::ComPtr<IConnectionPointContainer> container;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
        return FALSE;
    kv::ComPtr<IConnectionPoint> point;
    if (FAILED(container->FindConnectionPoint(iid, &point)) || FAILED(point->Advise(sink, cookie)))
        return FALSE;
    // Without a counted connection the caller keeps the only reference it meant to keep.
    if (!addRef)
        sink->Release();
    return TRUE;
}

BOOL AfxConnectionUnadvise(IUnknown* source, REFIID iid, IUnknown* sink, BOOL addRef, DWORD cookie) {
    if (!source || !sink)
        return FALSE;
    kv::ComPtr<IConnectionPointContainer> container;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
        return FALSE;
    kv::ComPtr<IConnectionPoint> point;
    if (FAILED(container->FindConnectionPoint(iid, &point)))
        return FALSE;
    // Give back the reference Unadvise is about to drop.
    if (!addRef)
        sink->AddRef();
    // The extra reference must exist before this call: a sink with count 1 goes to 2 and returns
    // to 1 when Unadvise releases it. If Unadvise fails, nothing was released and the extra
    // reference is taken back.
    if (FAILED(point->Unadvise(cookie))) {
        if (!addRef)
            sink->Release();
        return FALSE;
    }
    return TRUE;
}
