// A base for the event sinks of the host's tests: it answers IUnknown, IDispatch and one event
// interface on itself, counts its references (starting at 1) and leaves Invoke to the test.
#pragma once

#include "platform/com/Unknown.h"

namespace kv::host::testing {

class TestEventSink : public IDispatch {
public:
    explicit TestEventSink(REFIID events) : events_(events) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != events_)
            return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

    ULONG references = 1;

protected:
    virtual ~TestEventSink() = default;

private:
    IID events_;
};

} // namespace kv::host::testing
