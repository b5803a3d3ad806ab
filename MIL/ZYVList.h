// Keyed list template of the body-difference engine and its users: a mil_list whose hash index
// is always kept, with owning instances that hold one counted reference per element.
#pragma once

#include "MIL/MilList.h"

#include <cstdint>

/// Key functor base: turns an element into its 64-bit hash key.
template <class T> class basekey {
public:
    virtual ~basekey() = default;
    virtual uint64_t Key(T element) const = 0;
};

/// The element itself is its key.
template <class T> class voidkey : public basekey<T> {
public:
    uint64_t Key(T element) const override {
        return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(element));
    }
};

/// List of T (a pointer type). Owning instances AddRef what they take and Release what leaves.
/// The reverse flag links new elements at the front; logical order stays insertion order.
template <class T, bool Owning> class ZYVList {
public:
    explicit ZYVList(bool reverse = false) : m_list(nullptr, 0, sizeof(void*), reverse) {
        m_list.Find(nullptr); // the index exists from the start, not on first look-up
    }
    ZYVList(const ZYVList&) = delete;
    ZYVList& operator=(const ZYVList&) = delete;
    virtual ~ZYVList() {
        if constexpr (Owning)
            for (void* element : m_list)
                if (element)
                    static_cast<T>(element)->Release();
    }

    /// Links element (no reference taken) and makes it the cursor.
    virtual void Append(T element) { m_list.Add(element); }
    /// Adds every element of other, in its logical order, through Add.
    virtual void AppendAll(const ZYVList& other) {
        if (&other == this)
            return AppendSnapshot();
        for (void* element : other.m_list)
            Add(static_cast<T>(element));
    }
    /// Appends element, taking a reference first in owning instances.
    virtual void Add(T element) {
        if constexpr (Owning)
            if (element)
                element->AddRef();
        Append(element);
    }

    int GetCount() const { return m_list.GetCount(); }
    T GetAt(int index) { return static_cast<T>(m_list.GetAt(index)); }
    /// Keyed membership test.
    bool Find(T element) { return m_list.Find(element); }
    /// Unlinks the element at index, releasing it in owning instances; false when out of range.
    bool RemoveAt(int index) {
        if (index < 0 || index >= GetCount())
            return false;
        T element = GetAt(index);
        m_list.RemoveAt(index);
        if constexpr (Owning)
            if (element)
                element->Release();
        return true;
    }
    mil_list_iterator begin() const { return m_list.begin(); }
    mil_list_iterator end() const { return m_list.end(); }

private:
    void AppendSnapshot() {
        const mil_list snapshot(m_list);
        for (void* element : snapshot)
            Add(static_cast<T>(element));
    }

    mil_list m_list;
};
