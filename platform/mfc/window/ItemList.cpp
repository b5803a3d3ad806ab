#include "platform/mfc/window/ItemList.h"

#include "platform/mfc/window/Internal.h"

#include <algorithm>

namespace kv::wnd {
namespace {

wchar_t Lower(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
}

int CompareNoCase(const std::wstring& a, const std::wstring& b) {
    const size_t count = std::min(a.size(), b.size());
    for (size_t i = 0; i < count; ++i) {
        const wchar_t x = Lower(a[i]);
        const wchar_t y = Lower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsNoCase(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

int ItemList::Add(const std::wstring& text, bool sorted) {
    if (!sorted) {
        items.push_back({text});
        return Count() - 1;
    }
    auto at = std::upper_bound(
        items.begin(), items.end(), text,
        [](const std::wstring& value, const ListItem& item) { return CompareNoCase(value, item.text) < 0; });
    const int index = static_cast<int>(at - items.begin());
    items.insert(at, ListItem{text});
    return index;
}

int ItemList::Insert(int index, const std::wstring& text) {
    if (index == -1)
        index = Count();
    if (index < 0 || index > Count())
        return -1;
    items.insert(items.begin() + index, ListItem{text});
    return index;
}

int ItemList::Delete(int index) {
    if (!Valid(index))
        return -1;
    items.erase(items.begin() + index);
    return Count();
}

int ItemList::Find(int start, const std::wstring& text, bool exact) const {
    const int count = Count();
    if (count == 0)
        return -1;
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        const std::wstring& item = items[static_cast<size_t>(index)].text;
        if (exact ? EqualNoCase(item, text) : StartsNoCase(item, text))
            return index;
    }
    return -1;
}

} // namespace kv::wnd
