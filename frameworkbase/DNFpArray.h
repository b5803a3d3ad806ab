// The system's own growable array of plain values (host pointers, record pointers, numbers).
#pragma once

#include <cstring>
#include <new>

#include "platform/mfc/Afx.h"

/// Growable array of plain values whose capacity grows by a widening step; it never owns
/// what its elements point to.
template <typename T> class DNFpArray {
public:
    /// Compare function for FindIf: 0 when the two elements match.
    using CompareFn = int (*)(const T* element, const T* value);

    /// An empty array with a zeroed block of 10 elements and a growth step of 1.
    DNFpArray() : m_items(NewBlock(kInitialCapacity)), m_count(0), m_capacity(kInitialCapacity), m_step(1) {}
    ~DNFpArray() { delete[] m_items; }

    DNFpArray(const DNFpArray& other) : DNFpArray() { *this = other; }

    /// Takes over the other array's capacity, step and count with a copy of its elements.
    DNFpArray& operator=(const DNFpArray& other) {
        if (this == &other)
            return *this;
        T* block = NewBlock(other.m_capacity);
        std::memcpy(static_cast<void*>(block), other.m_items, sizeof(T) * other.m_count);
        delete[] m_items;
        m_items = block;
        m_capacity = other.m_capacity;
        m_step = other.m_step;
        m_count = other.m_count;
        return *this;
    }

    /// Number of elements in use.
    int GetSize() const { return m_count; }
    /// Number of elements the block holds.
    int GetCapacity() const { return m_capacity; }
    /// How many elements the next growth adds.
    int GetStep() const { return m_step; }

    /// Address of element `index`; the caller keeps the index below the count.
    T* ElementAt(int index) { return m_items + index; }
    const T* ElementAt(int index) const { return m_items + index; }

    /// Appends `value`, growing the block when it is full; answers the new count.
    int Add(T value) {
        if (m_count >= m_capacity)
            Grow();
        m_items[m_count++] = value;
        return m_count;
    }

    /// Empties the array back to a zeroed block of 10; the elements themselves are untouched.
    void RemoveAll() {
        if (m_capacity != kInitialCapacity) {
            T* block = NewBlock(kInitialCapacity);
            delete[] m_items;
            m_items = block;
            m_capacity = kInitialCapacity;
        } else {
            std::memset(static_cast<void*>(m_items), 0, sizeof(T) * kInitialCapacity);
        }
        m_step = 1;
        m_count = 0;
    }

    /// Removes element `index`, moving the later ones down; false when the index is out of range.
    bool RemoveAt(int index) {
        if (index < 0 || index >= m_count)
            return false;
        std::memmove(static_cast<void*>(m_items + index), m_items + index + 1,
                     sizeof(T) * (m_count - index - 1));
        --m_count;
        m_items[m_count] = T{};
        return true;
    }

    /// Removes the first element equal to `value`; false when there is none.
    bool Remove(T value) {
        for (int i = 0; i < m_count; ++i)
            if (m_items[i] == value)
                return RemoveAt(i);
        return false;
    }

    /// Appends every element of `other`.
    void AddAll(const DNFpArray& other) {
        const int count = other.m_count; // `other` may be this array
        for (int i = 0; i < count; ++i)
            Add(other.m_items[i]);
    }

    /// Keeps the first occurrence of each value, in order.
    void RemoveDuplicates() {
        int kept = 0;
        for (int i = 0; i < m_count; ++i) {
            bool seen = false;
            for (int j = 0; j < kept && !seen; ++j)
                seen = m_items[j] == m_items[i];
            if (!seen)
                m_items[kept++] = m_items[i];
        }
        for (int i = kept; i < m_count; ++i)
            m_items[i] = T{};
        m_count = kept;
    }

    /// Address of the first element that `compare` matches with `value`; null when none does.
    T* FindIf(T value, CompareFn compare) {
        for (int i = 0; i < m_count; ++i)
            if (compare(m_items + i, &value) == 0)
                return m_items + i;
        return nullptr;
    }

private:
    static constexpr int kInitialCapacity = 10;

    /// A zeroed block; a failed allocation raises the platform's out-of-memory exception.
    static T* NewBlock(int capacity) {
        T* block = new (std::nothrow) T[capacity];
        if (!block)
            AfxThrowMemoryException();
        std::memset(static_cast<void*>(block), 0, sizeof(T) * capacity);
        return block;
    }

    /// Capacity and step change only once the new block exists, so a failed growth leaves the
    /// array as it was.
    void Grow() {
        const int capacity = m_capacity + m_step;
        T* block = NewBlock(capacity);
        std::memcpy(static_cast<void*>(block), m_items, sizeof(T) * m_count);
        delete[] m_items;
        m_items = block;
        m_capacity = capacity;
        m_step = m_step >= 10 ? static_cast<int>(m_step * 1.2) : m_step + 3;
    }

    T* m_items;
    int m_count;
    int m_capacity;
    int m_step;
};

/// Compare function for arrays of host object pointers: 0 when equal, 1 when they differ,
/// -1 when either address is null.
template <typename P> int DNFpComparePointers(P* const* element, P* const* value) {
    if (!element || !value)
        return -1;
    return *element == *value ? 0 : 1;
}
