// A list of host interface pointers that holds one counted reference per element.
#pragma once

#include "MIL/MilList.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Unknown.h"

#include <cstddef>
#include <vector>

/// mil_list of interface pointers: AddRef when an element enters, Release when it leaves or the
/// list goes. Null elements are allowed and never counted. Use the list through this class: the
/// mil_list operations it hides do not count.
class mil_com_list : public mil_list {
public:
    mil_com_list() = default;
    mil_com_list(const mil_com_list& other);
    mil_com_list& operator=(const mil_com_list& other);
    ~mil_com_list();

    IUnknown* GetAt(int index) { return static_cast<IUnknown*>(mil_list::GetAt(index)); }
    void Add(IUnknown* element);
    void AddAll(const mil_list& other);
    bool InsertAt(IUnknown* element, int position);
    /// Adds (and counts) element unless the list holds it; true when added.
    bool AddUnique(IUnknown* element);
    void AddAllUnique(const mil_list& other);
    /// Removes the first match at or after the start and releases it.
    bool Remove(IUnknown* element, int* start = nullptr);
    /// Removes the first occurrence of the element at index and releases it.
    bool RemoveAt(int index);
    /// Removes (and releases) the first occurrence of each element of other.
    void RemoveAllOf(const mil_list& other);
    /// Releases every element and empties the list.
    void ReleaseAll();
    /// Removes the logical last element and releases it: the caller must hold its own reference.
    IUnknown* Pop();
    /// Asks each of the first n non-null elements for iid into the same index of array (the
    /// caller releases what it receives); true only when all n answered.
    bool QueryToArray(int n, void** array, REFIID iid) const;
};

/// Takes over the reference each element of a plain `list` holds (a list its filler gave one
/// reference per element, each a `T*`), in order, and empties the list; null elements stay null.
template <class T> std::vector<kv::ComPtr<T>> mil_take_references(mil_list& list) {
    std::vector<kv::ComPtr<T>> held(static_cast<std::size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i)
        held[static_cast<std::size_t>(i)].Attach(static_cast<T*>(list.GetAt(i)));
    list.RemoveAll();
    return held;
}
