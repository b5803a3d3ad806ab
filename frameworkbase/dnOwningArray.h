// The array that owns its elements: the records built of other records (a body's face lists, a
// face's triangles) hold their parts in it.
#pragma once

#include <memory>

#include "frameworkbase/DNFpArray.h"

/// Growable array of owned elements, each slot its element's one owner. The slots stay plain
/// pointers because callers reach the elements by the address of their slot, as in a DNFpArray;
/// a caller that empties a slot, or removes it with RemoveAt, takes the element over.
template <typename T> class dnOwningArray {
public:
    dnOwningArray() = default;
    ~dnOwningArray() {
        for (int i = 0; i < m_slots.GetSize(); ++i)
            std::unique_ptr<T> going(*m_slots.ElementAt(i));
    }
    dnOwningArray(const dnOwningArray&) = delete;
    dnOwningArray& operator=(const dnOwningArray&) = delete;

    int GetSize() const { return m_slots.GetSize(); }
    /// Address of slot `index`; the caller keeps the index below the count.
    T** ElementAt(int index) { return m_slots.ElementAt(index); }
    /// The same slot for a reader: it reaches the element but cannot empty the slot.
    T* const* ElementAt(int index) const { return m_slots.ElementAt(index); }
    /// Appends `element`; a null one is ignored.
    void AddIfNotNull(std::unique_ptr<T> element) {
        if (element)
            m_slots.Add(element.release());
    }
    /// Removes slot `index`, moving the later ones down, without deleting its element: the caller
    /// read it through ElementAt and owns it now. False when the index is out of range.
    bool RemoveAt(int index) { return m_slots.RemoveAt(index); }

private:
    DNFpArray<T*> m_slots;
};
