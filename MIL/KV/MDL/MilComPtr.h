// The counted holder of one host interface that every MDL entity class is built on.
#pragma once

/// Holds one counted reference of T (an interface with AddRef and Release) while non-null.
template <class T> class MilComPtr {
public:
    MilComPtr() = default;
    MilComPtr(T* pointer) : m_pointer(pointer) {
        if (m_pointer)
            m_pointer->AddRef();
    }
    MilComPtr(const MilComPtr& other) : MilComPtr(other.m_pointer) {}
    ~MilComPtr() {
        if (m_pointer)
            m_pointer->Release();
    }
    MilComPtr& operator=(const MilComPtr& other) { return *this = other.m_pointer; }
    MilComPtr& operator=(T* pointer) {
        if (pointer == m_pointer)
            return *this;
        // Take the new reference before dropping the old, in case the old one owns the new.
        if (pointer)
            pointer->AddRef();
        T* old = m_pointer;
        m_pointer = pointer;
        if (old)
            old->Release();
        return *this;
    }

    T* Get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    bool operator==(const T* pointer) const { return m_pointer == pointer; }
    bool operator!=(const T* pointer) const { return m_pointer != pointer; }
    bool operator==(const MilComPtr& other) const { return m_pointer == other.m_pointer; }
    bool operator!=(const MilComPtr& other) const { return m_pointer != other.m_pointer; }

private:
    T* m_pointer = nullptr;
};
