// The library's ordered pointer list: a doubly linked list with a cursor that remembers its index,
// so that a loop reading the list in increasing index order costs one step per element.
#pragma once

#include "thickness/model/dntklBlockStore.h"

#include <cstddef>
#include <iterator>

/// Ordered list of non-owned pointers with a cursor; indexed access walks from the cursor.
template <class T> class dntklPtrList {
    struct Node {
        T* Element;
        Node* Next;
        Node* Previous;

        // A mesh makes a few nodes per vertex, by the million.
        DNTKL_STORED_IN_BLOCKS
    };

public:
    dntklPtrList() = default;
    dntklPtrList(const dntklPtrList&) = delete;
    dntklPtrList& operator=(const dntklPtrList&) = delete;
    ~dntklPtrList() { Clear(); }

    /// Links a node right after the cursor and moves the cursor to it; after Last it appends.
    void Add(T* element) {
        Node* node = new Node{element, nullptr, nullptr};
        if (m_cursor == nullptr) {
            m_cursor = m_first = m_last = node;
            m_count = 1;
            m_index = 0;
            return;
        }
        node->Previous = m_cursor;
        node->Next = m_cursor->Next;
        if (m_cursor->Next != nullptr)
            m_cursor->Next->Previous = node;
        else
            m_last = node;
        m_cursor->Next = node;
        m_cursor = node;
        ++m_count;
        ++m_index;
    }
    /// Appends whatever the cursor position, leaving the cursor on the new node.
    void Append(T* element) {
        Last();
        Add(element);
    }
    void First() {
        m_cursor = m_first;
        m_index = m_cursor != nullptr ? 0 : -1;
    }
    void Last() {
        m_cursor = m_last;
        m_index = m_count - 1;
    }
    /// One step forwards; nothing at the last node.
    void Next() {
        if (m_cursor != nullptr && m_cursor->Next != nullptr) {
            m_cursor = m_cursor->Next;
            ++m_index;
            ++m_steps;
        }
    }
    /// One step backwards; nothing at the first node.
    void Previous() {
        if (m_cursor != nullptr && m_cursor->Previous != nullptr) {
            m_cursor = m_cursor->Previous;
            --m_index;
            ++m_steps;
        }
    }
    /// Moves the cursor to the index (clamped to the list) walking from where it stands; the element
    /// there, none for an empty list.
    T* GetAt(int index) {
        if (m_cursor == nullptr)
            return nullptr;
        if (index < 0)
            index = 0;
        if (index >= m_count)
            index = m_count - 1;
        while (m_index < index)
            Next();
        while (m_index > index)
            Previous();
        return m_cursor->Element;
    }
    /// The element at the cursor; none for an empty list.
    T* GetCurrent() const { return m_cursor != nullptr ? m_cursor->Element : nullptr; }
    /// Unlinks the cursor node; the cursor moves to the following node, or back when it was the last.
    void RemoveCurrent() {
        Node* node = m_cursor;
        if (node == nullptr)
            return;
        if (node->Previous != nullptr)
            node->Previous->Next = node->Next;
        else
            m_first = node->Next;
        if (node->Next != nullptr) {
            node->Next->Previous = node->Previous;
            m_cursor = node->Next;
        } else {
            m_last = node->Previous;
            m_cursor = node->Previous;
            --m_index;
        }
        delete node;
        --m_count;
    }
    /// Removes the first entry holding the element; 1 when there was one.
    int Remove(const T* element) {
        First();
        while (m_cursor != nullptr) {
            if (m_cursor->Element == element) {
                RemoveCurrent();
                return 1;
            }
            if (m_cursor->Next == nullptr)
                return 0;
            Next();
        }
        return 0;
    }
    /// 1 when an entry holds the element; the cursor stays where it is.
    int Contains(const T* element) const {
        for (const Node* n = m_first; n != nullptr; n = n->Next)
            if (n->Element == element)
                return 1;
        return 0;
    }
    void Clear() {
        First();
        while (m_cursor != nullptr)
            RemoveCurrent();
    }
    int GetCount() const { return m_count; }
    /// Index of the cursor node; -1 for an empty list.
    int GetCursorIndex() const { return m_index; }
    bool IsEmpty() const { return m_count == 0; }
    /// Cursor moves made by Next, Previous and GetAt since the list was made.
    long GetStepCount() const { return m_steps; }

    /// Read-only walk over the elements in order; it leaves the cursor alone.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;
        explicit const_iterator(const Node* node) : m_node(node) {}
        reference operator*() const { return m_node->Element; }
        const_iterator& operator++() {
            m_node = m_node->Next;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_node == other.m_node; }
        bool operator!=(const const_iterator& other) const { return m_node != other.m_node; }

    private:
        const Node* m_node;
    };
    const_iterator begin() const { return const_iterator(m_first); }
    const_iterator end() const { return const_iterator(nullptr); }

private:
    Node* m_cursor = nullptr;
    int m_count = 0;
    int m_index = -1;
    // Both ends are kept so that First and Last, and with them a first-in first-out queue, cost one step.
    Node* m_first = nullptr;
    Node* m_last = nullptr;
    long m_steps = 0;
};
