/*
 * Keeps COM reference counts in step with a list of raw pointers: the base mil_list stores them,
 * and this layer calls AddRef and Release around its operations. AddAll and the unique adds end in
 * Add, and the removals by index or by list end in Remove, so those paths share one counting step.
 * Copying, assigning and emptying walk the whole list instead.
 */
#include "MIL/MilComList.h"

namespace {

void add_ref(void* element) {
    if (element)
        static_cast<IUnknown*>(element)->AddRef();
}

void release(void* element) {
    if (element)
        static_cast<IUnknown*>(element)->Release();
}

} // namespace

// The base copy duplicates only the pointers, so the new list then takes its own reference on
// each.
mil_com_list::mil_com_list(const mil_com_list& other) : mil_list(other) {
    for (void* element : *this)
        add_ref(element);
}

mil_com_list& mil_com_list::operator=(const mil_com_list& other) {
    if (this == &other)
        return *this;
    // The old references must go before the base assignment overwrites the pointers they belong
    // to.
    for (void* element : *this)
        release(element);
    mil_list::operator=(other);
    for (void* element : *this)
        add_ref(element);
    return *this;
}

mil_com_list::~mil_com_list() {
    for (void* element : *this)
        release(element);
}

void mil_com_list::Add(IUnknown* element) {
    add_ref(element);
    mil_list::Add(element);
}

void mil_com_list::AddAll(const mil_list& other) {
    if (&other == this) {
        // Appending to the list being walked would disturb the loop. The snapshot is a plain
        // mil_list that counts nothing, and its different address ends the recursion after one
        // step.
        const mil_list snapshot(other);
        AddAll(snapshot);
        return;
    }
    for (void* element : other)
        Add(static_cast<IUnknown*>(element));
}

bool mil_com_list::InsertAt(IUnknown* element, int position) {
    if (!mil_list::InsertAt(element, position))
        return false;
    // Counted only once the base has accepted the position, so a refused insert leaves the count
    // alone.
    add_ref(element);
    return true;
}

bool mil_com_list::AddUnique(IUnknown* element) {
    if (Find(element))
        return false;
    Add(element);
    return true;
}

void mil_com_list::AddAllUnique(const mil_list& other) {
    for (void* element : other)
        AddUnique(static_cast<IUnknown*>(element));
}

bool mil_com_list::Remove(IUnknown* element, int* start) {
    if (!mil_list::Remove(element, start))
        return false;
    release(element);
    return true;
}

bool mil_com_list::RemoveAt(int index) {
    if (index < 0 || index >= GetCount())
        return false;
    return Remove(GetAt(index));
}

void mil_com_list::RemoveAllOf(const mil_list& other) {
    const mil_list snapshot(other); // other may be this very list
    for (void* element : snapshot)
        Remove(static_cast<IUnknown*>(element));
}

void mil_com_list::ReleaseAll() {
    for (void* element : *this)
        release(element);
    RemoveAll();
}

IUnknown* mil_com_list::Pop() {
    void* element = mil_list::Pop();
    release(element);
    return static_cast<IUnknown*>(element);
}

bool mil_com_list::QueryToArray(int n, void** array, REFIID iid) const {
    bool all = true;
    int i = 0;
    for (void* element : *this) {
        if (i >= n)
            break;
        void* asked = nullptr;
        if (element && static_cast<IUnknown*>(element)->QueryInterface(iid, &asked) == S_OK && asked)
            array[i] = asked;
        else
            all = false;
        // Advances on failure too, so array indexes match list positions; a failed slot is not
        // written. With n = 3 and two elements, i stops at 2 and the result is false.
        ++i;
    }
    return all && i == n;
}
