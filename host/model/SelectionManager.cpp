/*
 * Answers the selection calls on top of the list that the document owns; the manager keeps no
 * copy, so each call sees the current state. Indices start at 1, and most lookups go through Item,
 * which can count only the items of one mark. Calls that remove items change the document's list
 * first and then tell the document, and only if something was removed. SelectData is a separate
 * holder of text, options and a mark.
 */
#include "host/model/SelectionManager.h"

#include "host/model/Document.h"
#include "host/model/VariantArrays.h"

#include <algorithm>
#include <set>

namespace kv::host {

// Counts only matching items, and a mark of -1 matches all. With marks 4, 0, 4, index 2 under mark
// 4 is the third item. The pointer leads into the document's vector and is good only until the
// selection changes.
SelectionItem* SelectionManager::Item(LONG index, LONG mark) const {
    if (!document_ || index < 1)
        return nullptr;
    LONG seen = 0;
    for (SelectionItem& item : document_->Selection())
        if ((mark == -1 || item.mark == mark) && ++seen == index)
            return &item;
    return nullptr;
}

HRESULT SelectionManager::GetSelectedObjectCount(LONG mark, LONG* count) {
    if (!count)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    const std::vector<SelectionItem>& items = document_->Selection();
    *count = LONG(std::count_if(items.begin(), items.end(), [mark](const SelectionItem& item) {
        // The same match as in Item, so indices 1 to count are valid under the same mark.
        return mark == -1 || item.mark == mark;
    }));
    return S_OK;
}

HRESULT SelectionManager::GetSelectedObject(LONG index, LONG mark, IDispatch** object) {
    if (!object)
        return E_POINTER;
    SelectionItem* item = Item(index, mark);
    // Item returns null for two reasons; the document pointer tells a bad index from a closed
    // document.
    if (!item)
        return document_ ? E_INVALIDARG : E_FAIL;
    return HandOut(item->object.Get(), object);
}

HRESULT SelectionManager::GetSelectedObjectType(LONG index, LONG mark, LONG* type) {
    if (!type)
        return E_POINTER;
    SelectionItem* item = Item(index, mark);
    if (!item)
        return document_ ? E_INVALIDARG : E_FAIL;
    *type = item->type;
    return S_OK;
}

HRESULT SelectionManager::GetSelectedObjectMark(LONG index, LONG* mark) {
    if (!mark)
        return E_POINTER;
    // The index runs over the whole selection here, not within one mark.
    SelectionItem* item = Item(index, -1);
    if (!item)
        return document_ ? E_INVALIDARG : E_FAIL;
    *mark = item->mark;
    return S_OK;
}

HRESULT SelectionManager::SetSelectedObjectMark(LONG index, LONG mark, VARIANT_BOOL* done) {
    SelectionItem* item = Item(index, -1);
    if (!item)
        return Log("SetSelectedObjectMark", document_ ? E_INVALIDARG : E_FAIL, index, mark);
    item->mark = mark;
    if (done)
        *done = 1;
    return Log("SetSelectedObjectMark", S_OK, index, mark);
}

HRESULT SelectionManager::DeSelect(VARIANT indices, LONG* removed) {
    if (!document_)
        return E_FAIL;
    std::vector<double> numbers;
    if (!VariantToDoubles(indices, &numbers))
        return Log("DeSelect", E_INVALIDARG);
    std::vector<SelectionItem>& items = document_->Selection();
    // Sorted from high to low, so each erase leaves the positions still to come unmoved, and
    // repeats collapse. Indices 1, 3, 3 on four items give positions 2 and 0, and `removed` is 2.
    std::set<std::size_t, std::greater<>> positions;
    for (double number : numbers)
        if (number >= 1 && number <= double(items.size()))
            positions.insert(std::size_t(number) - 1);
    for (std::size_t position : positions)
        items.erase(items.begin() + std::ptrdiff_t(position));
    if (removed)
        *removed = LONG(positions.size());
    Log("DeSelect", S_OK, LONG(positions.size()));
    // Comes last, when the list and the caller's count are already final.
    if (!positions.empty())
        document_->SelectionChanged();
    return S_OK;
}

// Empties the whole selection whatever the arguments, which go only into the log.
HRESULT SelectionManager::ClearHighlight(LONG mode, double first, double second, VARIANT_BOOL flag1,
                                         VARIANT_BOOL flag2) {
    if (!document_)
        return E_FAIL;
    std::vector<SelectionItem>& items = document_->Selection();
    const bool had = !items.empty();
    items.clear();
    Log("ClearHighlight", S_OK, mode, first, second, LONG(flag1), LONG(flag2));
    if (had)
        document_->SelectionChanged();
    return S_OK;
}

HRESULT SelectionManager::CreateSelectData(ISelectData** data) {
    if (!data)
        return E_POINTER;
    *data = new SelectData;
    return Log("CreateSelectData", S_OK);
}

HRESULT SelectData::put_Text(BSTR text) {
    // A null BSTR is stored as empty text, since assigning a null pointer to a string is
    // undefined.
    text_ = text ? text : L"";
    return S_OK;
}

HRESULT SelectData::get_Text(BSTR* text) {
    if (!text)
        return E_POINTER;
    *text = SysAllocString(text_.c_str());
    return S_OK;
}

HRESULT SelectData::SetOption(LONG id, LONG value) {
    options_[id] = value;
    return S_OK;
}

HRESULT SelectData::GetOption(LONG id, LONG* value) {
    if (!value)
        return E_POINTER;
    // Looks up with find, so reading an unset option answers 0 without adding an entry.
    auto found = options_.find(id);
    *value = found == options_.end() ? 0 : found->second;
    return S_OK;
}

HRESULT SelectData::put_Mark(LONG mark) {
    mark_ = mark;
    return S_OK;
}

HRESULT SelectData::get_Mark(LONG* mark) {
    if (!mark)
        return E_POINTER;
    *mark = mark_;
    return S_OK;
}

} // namespace kv::host
