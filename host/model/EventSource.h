// The event side of a host object: one connection point for its default source interface and
// the delegate objects answering IConnectionPointContainer and IProvideClassInfo2 for it.
//
// Firing follows the host's rules rather than the generic ones of platform/com: a snapshot of
// (cookie, sink) is taken first; an entry whose cookie is no longer advised when its turn comes
// is skipped; no reference is taken on a sink around its call and a sink is never touched after
// its Invoke returns, because a handler may unadvise itself or delete its own sink.
#pragma once

#include "platform/com/DispArgs.h"
#include "platform/com/Unknown.h"

#include <vector>

namespace kv::host {

/// The connection point of one event interface; reference counting goes to its source.
class EventPoint final : public IConnectionPoint {
public:
    EventPoint(IUnknown* outer, REFIID iid, IConnectionPointContainer* container);
    ~EventPoint();
    EventPoint(const EventPoint&) = delete;
    EventPoint& operator=(const EventPoint&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return outer_->AddRef(); }
    ULONG Release() override { return outer_->Release(); }
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    /// Keeps the sink's event interface (queried) with its reference; cookies start at 1.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    /// Releases the sink's reference; CONNECT_E_NOCONNECTION for an unknown cookie.
    HRESULT Unadvise(DWORD cookie) override;
    /// Not offered: answers E_NOTIMPL.
    HRESULT EnumConnections(IEnumConnections** connections) override;

    std::size_t ConnectionCount() const { return connections_.size(); }
    /// Releases every sink still advised (the source is going away).
    void UnadviseAll();

    /// Fires `id` on every sink; true when one of them answered VT_BOOL true.
    bool FireInvoke(DISPID id, DISPPARAMS& params);
    template <class... A> bool Fire(DISPID id, const A&... args) {
        kv::com::DispArgs packed(args...);
        return FireInvoke(id, *packed.Params());
    }

private:
    struct Connection {
        DWORD cookie;
        IDispatch* sink;
    };
    bool IsAdvised(DWORD cookie, IDispatch* sink) const;

    IUnknown* outer_;
    IID iid_;
    IConnectionPointContainer* container_;
    std::vector<Connection> connections_;
    DWORD nextCookie_ = 1;
};

/// The delegates a source object hands out from its QueryOther.
class EventSource {
public:
    EventSource(IUnknown* outer, REFIID eventIid);
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    /// Answers IConnectionPointContainer, IProvideClassInfo and IProvideClassInfo2.
    HRESULT Query(REFIID iid, void** object);
    EventPoint& Point() { return point_; }

private:
    class Container final : public IConnectionPointContainer {
    public:
        explicit Container(EventSource& owner) : owner_(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override { return owner_.outer_->AddRef(); }
        ULONG Release() override { return owner_.outer_->Release(); }
        HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
        HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    private:
        EventSource& owner_;
    };
    class ClassInfo final : public IProvideClassInfo2 {
    public:
        explicit ClassInfo(EventSource& owner) : owner_(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override { return owner_.outer_->AddRef(); }
        ULONG Release() override { return owner_.outer_->Release(); }
        HRESULT GetClassInfo(ITypeInfo** info) override;
        /// GUIDKIND_DEFAULT_SOURCE_DISP_IID: the event interface.
        HRESULT GetGUID(DWORD kind, GUID* guid) override;

    private:
        EventSource& owner_;
    };

    IUnknown* outer_;
    IID eventIid_;
    Container container_;
    ClassInfo classInfo_;
    EventPoint point_;
};

} // namespace kv::host
