// Connection points: one IConnectionPoint per event interface, living inside its source object
// (reference counting goes to the source), and the container part that finds them by IID.
//
// Firing rules: the sinks are a snapshot taken when firing starts; the source and each sink are
// held by a reference during the sink's call; a sink unadvised meanwhile (by itself or another)
// is skipped; a sink may fire again from inside its call.
#pragma once

#include "platform/com/DispArgs.h"
#include "platform/com/Unknown.h"

#include <functional>
#include <mutex>
#include <vector>

namespace kv::com {

class ConnectionPoint : public IConnectionPoint {
public:
    /// `outer` is the source object: its IUnknown answers QueryInterface, AddRef and Release.
    ConnectionPoint(IUnknown* outer, REFIID iid);
    /// Releases the sinks still advised.
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return outer_->AddRef(); }
    ULONG Release() override { return outer_->Release(); }
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    /// Queries the sink for the event interface and keeps that reference; cookies start at 1 and
    /// are never reused. CONNECT_E_CANNOTCONNECT when the sink lacks the interface.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    /// CONNECT_E_NOCONNECTION for an unknown cookie.
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

    const IID& Iid() const { return iid_; }
    std::size_t ConnectionCount() const;
    /// Releases every sink (a source going away).
    void UnadviseAll();

    /// Calls IDispatch::Invoke(id, DISPATCH_METHOD) on every sink under the firing rules; the
    /// event interface must be a dispatch interface. Returns S_OK; sinks' results are ignored.
    HRESULT FireInvoke(DISPID id, DISPPARAMS& params);
    /// FireInvoke with C++ arguments packed as kv::com::Invoke packs them.
    template <class... A> HRESULT Fire(DISPID id, const A&... args) {
        DispArgs packed(args...);
        return FireInvoke(id, *packed.Params());
    }
    /// Calls `call` for every sink (the interface pointer queried at Advise) under the firing rules.
    void ForEachSink(const std::function<void(IUnknown* sink)>& call);

private:
    struct Connection {
        DWORD cookie;
        IUnknown* sink;
    };
    bool IsAdvised(DWORD cookie, IUnknown* sink) const;

    IUnknown* outer_;
    IID iid_;
    mutable std::mutex mutex_;
    std::vector<Connection> connections_;
    DWORD nextCookie_ = 1;
};

/// The IConnectionPointContainer part of a source object: it finds the points added to it.
class ConnectionPointContainer : public IConnectionPointContainer {
public:
    explicit ConnectionPointContainer(IUnknown* outer) : outer_(outer) {}
    ConnectionPointContainer(const ConnectionPointContainer&) = delete;
    ConnectionPointContainer& operator=(const ConnectionPointContainer&) = delete;

    void Add(ConnectionPoint& point) { points_.push_back(&point); }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return outer_->AddRef(); }
    ULONG Release() override { return outer_->Release(); }
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    /// CONNECT_E_NOCONNECTION when no point serves `iid`.
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

private:
    IUnknown* outer_;
    std::vector<ConnectionPoint*> points_;
};

} // namespace kv::com

/// Finds the connection point of `source` for `iid` and advises `sink`. With `addRef` FALSE the
/// connection holds no reference on the sink (the reference Advise took is given back).
BOOL AfxConnectionAdvise(IUnknown* source, REFIID iid, IUnknown* sink, BOOL addRef, DWORD* cookie);
/// Undoes AfxConnectionAdvise; `addRef` must match the advise call.
BOOL AfxConnectionUnadvise(IUnknown* source, REFIID iid, IUnknown* sink, BOOL addRef, DWORD cookie);
