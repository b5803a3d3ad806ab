// The layer's list of pointer-sized elements: doubly linked, addressed by index through a
// cached cursor, with an optional hash index that makes membership tests cheap.
//
// Logical index order is insertion order. The prepend flag only changes the physical layout:
// new elements are linked at the head, and index i then names physical position count - 1 - i.
#pragma once

#include "MIL/MilListHash.h"

#include <memory>

struct mil_list_node {
    void* element;
    mil_list_node* previous;
    mil_list_node* next;
};

/// Walks a list in logical order.
class mil_list_iterator {
public:
    mil_list_iterator() = default;
    mil_list_iterator(bool backwards, mil_list_node* node) : m_backwards(backwards), m_node(node) {}
    /// The element; null at the end.
    void* operator*() const { return m_node ? m_node->element : nullptr; }
    mil_list_iterator& operator++();
    bool operator==(const mil_list_iterator& other) const { return m_node == other.m_node; }
    bool operator!=(const mil_list_iterator& other) const { return m_node != other.m_node; }

private:
    bool m_backwards = false;
    mil_list_node* m_node = nullptr;
};

/// Comparison of two elements for sorting: negative when a goes after b (sorting is descending
/// for a comparison that is negative when a is the smaller).
typedef int (*mil_list_compare)(void* a, void* b);
/// Predicate of FindIf: 0 for a match.
typedef int (*mil_list_predicate)(void* element, void* context);

class mil_list {
public:
    /// An empty list, or with a non-null first item the count items first, first + stride, ...
    explicit mil_list(void* first = nullptr, int count = 0, int stride = sizeof(void*), bool prepend = false);
    mil_list(const mil_list& other);
    mil_list& operator=(const mil_list& other);
    ~mil_list();

    int GetCount() const { return m_count; }
    bool GetPrepend() const { return m_prepend; }

    /// Address of the element slot at a logical index in 0..count-1 (the cursor moves there);
    /// null for an index out of range.
    void** ElementAt(int index);
    /// The element at index; null for an index out of range.
    void* GetAt(int index);
    /// Replaces the element at index, keeping the index in step; nothing for an index out of range.
    void SetAt(void* element, int index);
    void Add(void* element);
    /// Links element at logical position 0..count; false (nothing changed) for a null element or
    /// a position outside that range.
    bool InsertAt(void* element, int position);
    void AddAll(const mil_list& other);
    /// Adds element unless a keyed Find finds it; true when added.
    bool AddUnique(void* element);
    void AddAllUnique(const mil_list& other);
    /// With a start position: linear search from there, the match's index written back. Without
    /// one: keyed look-up, building the hash index on first use.
    bool Find(void* element, int* start = nullptr);
    /// First element from the start (0 when null) for which predicate(element, context) is 0.
    bool FindIf(void* context, mil_list_predicate predicate, int* start = nullptr);
    /// Removes the first match at or after the start; false when there is none.
    bool Remove(void* element, int* start = nullptr);
    /// Unlinks the node at index; false for an index out of range, and for a null element (whose
    /// node is removed all the same).
    bool RemoveAt(int index);
    /// Removes and returns the logical last element; null for an empty list.
    void* Pop();
    /// Frees all nodes and the hash index.
    void RemoveAll();
    /// Frees all nodes and empties the hash index, keeping it.
    void Clear();
    /// Exchanges two elements; nothing when either index is out of range.
    void Swap(int i, int j);
    /// Copies the first n elements (logical order) into array; true.
    bool CopyToArray(int n, void** array) const;
    /// Quicksort of the logical range first..last (last -1: the end) through ElementAt.
    void Sort(mil_list_compare compare, int first = 0, int last = -1);
    /// The same order as Sort (kept for its callers; the cursor makes both walk node by node).
    void SortNodes(mil_list_compare compare, int first = 0, int last = -1);

    mil_list_iterator begin() const;
    mil_list_iterator end() const { return m_end; }

    /// The hash index, null until the first keyed Find.
    const mil_list_hash* GetIndex() const { return m_index.get(); }
    /// Nodes walked by the last index look-up.
    int GetLastWalkLength() const { return m_last_walk; }

private:
    int Physical(int index) const { return m_prepend ? m_count - 1 - index : index; }
    mil_list_node* NodeAt(int index);
    void LinkBefore(mil_list_node* node, mil_list_node* before);
    void LinkAfter(mil_list_node* node, mil_list_node* after);
    void Unlink(mil_list_node* node);
    void IndexInsert(mil_list_node* node);
    void FreeNodes();
    void QuickSort(mil_list_compare compare, int lo, int hi);

    mil_list_iterator m_end;
    std::unique_ptr<mil_list_hash> m_index;
    int m_count = 0;
    bool m_prepend = false;
    mil_list_node* m_head = nullptr;
    mil_list_node* m_cursor = nullptr;
    mil_list_node* m_tail = nullptr;
    int m_cursor_index = 0;
    int m_last_walk = 0;
};
