// IUnknown for small objects that answer one interface: the creator holds the first reference
// and the object deletes itself when the last one is released.
#pragma once

#include "platform/com/Unknown.h"

#include <atomic>

namespace kv::com {

/// Implements QueryInterface (for IUnknown and `Interface`), AddRef and Release over an atomic count.
template <class Interface> class RefCounted : public Interface {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IidOf<Interface>()) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~RefCounted() = default;

private:
    std::atomic<ULONG> refs_{1};
};

} // namespace kv::com
