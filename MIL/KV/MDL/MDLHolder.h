// What every entity wrapper of the layer is: one counted host interface, null allowed.
#pragma once

#include "platform/com/ComPtr.h"

/// Holds one host interface (null allowed) for the wrapper `Derived`, which adds its queries;
/// two wrappers are equal when they hold the same interface.
template <class Derived, class Interface> class MDLHolder {
public:
    MDLHolder() = default;
    /// Takes its own reference on entity.
    MDLHolder(Interface* entity) : m_held(entity) {}
    Derived& operator=(Interface* entity) {
        m_held = entity;
        return static_cast<Derived&>(*this);
    }
    Interface* Get() const { return m_held.Get(); }
    Interface* operator->() const { return m_held.Get(); }
    bool operator==(const MDLHolder& other) const = default;
    bool operator==(const Interface* entity) const { return m_held.Get() == entity; }

private:
    kv::ComPtr<Interface> m_held;
};
