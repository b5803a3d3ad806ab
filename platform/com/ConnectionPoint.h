// Connection points: one IConnectionPoint per event interface, living inside its source object
// (reference counting goes to the source), and the container part that finds them by IID.
//
// Firing rules: the sinks are a snapshot taken when firing starts; a sink unadvised meanwhile (by
// itself or another) is skipped; a sink may fire again from inside its call. By default the source
// and each sink are held by a reference during the sink's call. A source whose sinks may delete
// themselves inside their call (the host's documents and views) fires without those references
// and never touches a sink after its call returns.
#pragma once

#include "platform/com/DispArgs.h"
#include "platform/com/Unknown.h"

#include <functional>
#include <mutex>
#include <vector>

namespace kv::com {

/// Whether firing holds references on the source and on each sink during the sink's call.
enum class CallReferences { Held, None };

class ConnectionPoint : public IConnectionPoint {
public:
    /// `outer` is the source object: its IUnknown answers QueryInterface, AddRef and Release.
    ConnectionPoint(IUnknown* outer, REFIID iid, CallReferences references = CallReferences::Held);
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

    /// Calls IDispatch::Invoke(id, DISPATCH_METHOD) on every sink under the firing rules, each with
    /// an empty result; the event interface must be a dispatch interface. Returns S_OK;
    /// `answeredTrue` (optional) tells whether a sink stored VT_BOOL true in its result.
    HRESULT FireInvoke(DISPID id, DISPPARAMS& params, bool* answeredTrue = nullptr);
    /// FireInvoke with C++ arguments packed as kv::com::Invoke packs them.
    template <class... A> HRESULT Fire(DISPID id, const A&... args) {
        DispArgs packed(args...);
        return FireInvoke(id, *packed.Params());
    }
    /// Fire, answering whether a sink stored VT_BOOL true in its result.
    template <class... A> bool FireForAnswer(DISPID id, const A&... args) {
        DispArgs packed(args...);
        bool answeredTrue = false;
        FireInvoke(id, *packed.Params(), &answeredTrue);
        return answeredTrue;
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
    CallReferences references_;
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
