// A polymorphic counted reference to one host entity, the base of the face and body references.
#pragma once

/// Holds one counted reference of T (null allowed).
template <class T> class FRENTITYBASEREF {
public:
    FRENTITYBASEREF() = default;
    explicit FRENTITYBASEREF(T* pointer) { SetPointer(pointer); }
    FRENTITYBASEREF(const FRENTITYBASEREF& other) { SetPointer(other.GetPointer()); }
    virtual ~FRENTITYBASEREF() {
        if (m_pointer)
            m_pointer->Release();
    }

    /// Nothing on self-assignment; otherwise takes the other's pointer with its own reference.
    virtual FRENTITYBASEREF& operator=(const FRENTITYBASEREF& other) {
        if (this != &other)
            SetPointer(other.GetPointer());
        return *this;
    }
    virtual bool operator==(const FRENTITYBASEREF& other) const { return other.GetPointer() == m_pointer; }
    virtual bool operator!=(const FRENTITYBASEREF& other) const { return !(*this == other); }
    /// The held pointer (not counted for the caller).
    virtual T* GetPointer() const { return m_pointer; }

    /// Holds pointer instead of the current one.
    void SetPointer(T* pointer) {
        if (pointer == m_pointer)
            return;
        if (pointer)
            pointer->AddRef();
        T* old = m_pointer;
        m_pointer = pointer;
        if (old)
            old->Release();
    }

private:
    T* m_pointer = nullptr;
};
