// The event side of a host object: one connection point for its default source interface and
// the delegate objects answering IConnectionPointContainer and IProvideClassInfo2 for it.
//
// The point fires without holding references around the calls (CallReferences::None): a handler
// may unadvise itself or delete its own sink, so a sink is never touched after its Invoke returns.
#pragma once

#include "platform/com/ConnectionPoint.h"
#include "platform/com/Unknown.h"

namespace kv::host {

/// The delegates a source object hands out from its QueryOther.
class EventSource {
public:
    EventSource(IUnknown* outer, REFIID eventIid);
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    /// Answers IConnectionPointContainer, IProvideClassInfo and IProvideClassInfo2.
    HRESULT Query(REFIID iid, void** object);
    kv::com::ConnectionPoint& Point() { return point_; }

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
    kv::com::ConnectionPoint point_;
};

} // namespace kv::host
