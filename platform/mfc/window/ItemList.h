// The item list shared by combo boxes and list boxes: texts, data, selection bits, sorting
// and the search rules both controls follow.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

namespace kv::wnd {

/// One item of a combo box or list box.
struct ListItem {
    std::wstring text;
    ULONG_PTR data = 0;
    bool selected = false;
};

/// Items with the add, insert and find rules of the list controls.
struct ItemList {
    std::vector<ListItem> items;

    int Count() const { return static_cast<int>(items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    /// Appends, or inserts in order (without case) when `sorted`; returns the index.
    int Add(const std::wstring& text, bool sorted);
    /// Inserts at `index` (-1 appends); returns the index or -1 when out of range.
    int Insert(int index, const std::wstring& text);
    /// Removes an item; returns the remaining count or -1 when out of range.
    int Delete(int index);
    /// The first item after `start` (-1: from the top), wrapping around, whose text equals
    /// `text` (exact) or starts with it (prefix), without case; -1 when none.
    int Find(int start, const std::wstring& text, bool exact) const;
};

} // namespace kv::wnd
