// A polymorphic counted reference to one host entity, the base of the face and body references.
#pragma once

#include "platform/com/ComPtr.h"

/// Holds one counted reference of T (null allowed).
template <class T> class FRENTITYBASEREF {
public:
    FRENTITYBASEREF() = default;
    explicit FRENTITYBASEREF(T* pointer) : m_pointer(pointer) {}
    FRENTITYBASEREF(const FRENTITYBASEREF& other) : m_pointer(other.GetPointer()) {}
    virtual ~FRENTITYBASEREF() = default;

    /// Nothing on self-assignment; otherwise takes the other's pointer with its own reference.
    virtual FRENTITYBASEREF& operator=(const FRENTITYBASEREF& other) {
        if (this != &other)
            SetPointer(other.GetPointer());
        return *this;
    }
    virtual bool operator==(const FRENTITYBASEREF& other) const {
        return other.GetPointer() == m_pointer.Get();
    }
    virtual bool operator!=(const FRENTITYBASEREF& other) const { return !(*this == other); }
    /// The held pointer (not counted for the caller).
    virtual T* GetPointer() const { return m_pointer.Get(); }

    /// Holds pointer instead of the current one.
    void SetPointer(T* pointer) { m_pointer = pointer; }

private:
    kv::ComPtr<T> m_pointer;
};
