// Resource maps: the bitmap number of each value that is shown as a picture, by the value's
// message id; and Compare Documents' map of them.
#pragma once

#include "platform/mfc/Afx.h"

/// A map from message id to the number of a bitmap in the tool's resource library.
class dnResMap {
public:
    dnResMap() = default;
    dnResMap(const dnResMap&) = delete;
    dnResMap& operator=(const dnResMap&) = delete;
    virtual ~dnResMap() { m_numbers.RemoveAll(); }

    /// Stores the map's entries; true when all were stored.
    virtual bool Fill() = 0;

    void SetNumber(int messageId, int bitmap) { m_numbers.SetAt(messageId, bitmap); }
    /// The bitmap number of `messageId`; -1 when the map has none (nothing is added).
    int GetNumber(int messageId) const;
    bool IsEmpty() const { return m_numbers.IsEmpty(); }

private:
    CMap<int, int, int, int> m_numbers;
};

/// Compare Documents' pictures: line styles, arrow heads, dimension and sharp symbols.
class dncodKvResMap : public dnResMap {
public:
    bool Fill() override;
};

/// The resource map lookups go through (null until the tool sets one).
extern dnResMap* dncodCurrentResMap;

/// The bitmap number of `messageId` in the current resource map; -1 when there is no current
/// map, the map is empty or it holds no such id.
int GetMessageBitmapNumber(int messageId);
