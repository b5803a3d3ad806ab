/*
 * Keeps ticks and bold type consistent in a check box tree. A click or a programmatic tick sets
 * one item's box and then calls UpdateItemState, which refreshes bold type up the ancestors and
 * passes on to UpdateGroupState, where groups spread their tick down and parents are recomputed
 * from their children. The recursive walks take any item as their start and also cover its later
 * siblings, so passing the root item covers the whole tree. The records hung on the items must be
 * freed while the items still exist, which OnDestroy takes care of.
 */
#include "tools/filterpick/dnFeatCheckTreePanelCtl.h"

#include "platform/mfc/window/MessageMap.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(dnFeatCheckTreePanelCtl, CTreeCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_DESTROY()
END_MESSAGE_MAP()

bool dnFeatCheckTreePanelCtl::IsGroupA(int id) {
    // Membership is by exact id: 501 and 503 are in the list, 502 is not.
    static const int kGroups[] = {501, 503, 505, 507, 509, 511, 517, 520, 523, 525};
    return std::find(std::begin(kGroups), std::end(kGroups), id) != std::end(kGroups);
}

bool dnFeatCheckTreePanelCtl::IsGroupB(int id) {
    return id >= 1002 && id <= 1009;
}

dnCheckTreeItem* dnFeatCheckTreePanelCtl::ItemData(HTREEITEM item) const {
    return item ? reinterpret_cast<dnCheckTreeItem*>(GetItemData(item)) : nullptr;
}

void dnFeatCheckTreePanelCtl::AttachItemData(HTREEITEM item, std::unique_ptr<dnCheckTreeItem> data) {
    // The item must not hold a record yet, because this overwrites the stored pointer without
    // deleting what it pointed to.
    SetItemData(item, reinterpret_cast<DWORD_PTR>(data.release()));
}

int dnFeatCheckTreePanelCtl::ItemId(HTREEITEM item) const {
    const dnCheckTreeItem* data = ItemData(item);
    return data ? data->id : 0;
}

bool dnFeatCheckTreePanelCtl::IsBold(HTREEITEM item) const {
    return (GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0;
}

void dnFeatCheckTreePanelCtl::SetBold(HTREEITEM item, bool bold) {
    SetItemState(item, bold ? TVIS_BOLD : 0, TVIS_BOLD);
}

// The walk: the later siblings (each with its own walk), then the children, then the item.

void dnFeatCheckTreePanelCtl::FindItemById(HTREEITEM item, int id, HTREEITEM& found) {
    // Callers pass found as null; once it is set, the remaining calls return at once. Since
    // siblings and children come first, the last match in display order wins if an id occurs
    // twice.
    if (!item || found)
        return;
    FindItemById(GetNextSiblingItem(item), id, found);
    if (found)
        return;
    FindItemById(GetChildItem(item), id, found);
    if (!found && ItemId(item) == id)
        found = item;
}

void dnFeatCheckTreePanelCtl::SetCheckById(HTREEITEM item, int id, bool tick) {
    HTREEITEM found = nullptr;
    FindItemById(item, id, found);
    if (!found)
        return;
    SetCheck(found, tick);
    UpdateItemState(found, false);
}

void dnFeatCheckTreePanelCtl::CheckFromKeys(HTREEITEM item, const CString& text) {
    // An empty text leaves the present ticks as they are; it does not clear them.
    if (!item || text.IsEmpty())
        return;
    CheckFromKeys(GetNextSiblingItem(item), text);
    CheckFromKeys(GetChildItem(item), text);
    const dnCheckTreeItem* data = ItemData(item);
    if (data && !data->key.IsEmpty()) {
        // The key counts as present wherever it occurs in the text, so one key must not be
        // contained in another.
        SetCheck(item, text.Find(data->key.GetString()) >= 0);
        // Spreading is skipped because the children were already set from their own keys, and a
        // group's tick would overwrite them.
        UpdateItemState(item, true);
    }
}

void dnFeatCheckTreePanelCtl::KeysOfCheckedItems(HTREEITEM item, CString& text) {
    if (!item)
        return;
    KeysOfCheckedItems(GetNextSiblingItem(item), text);
    KeysOfCheckedItems(GetChildItem(item), text);
    const dnCheckTreeItem* data = ItemData(item);
    // Keys are joined without a separator and in reverse display order: ticked siblings with keys
    // "a" and "b" give "ba".
    if (data && IsChecked(item))
        text += data->key;
}

void dnFeatCheckTreePanelCtl::CountCheckedTypes(HTREEITEM item, int& counter) {
    if (!item)
        return;
    CountCheckedTypes(GetNextSiblingItem(item), counter);
    CountCheckedTypes(GetChildItem(item), counter);
    // Ticked list A groups do count, in addition to their ticked children.
    if (IsChecked(item) && !IsGroupB(ItemId(item)))
        ++counter;
}

void dnFeatCheckTreePanelCtl::FirstCheckedItem(HTREEITEM item, HTREEITEM& found) {
    // Unlike the other walks this one goes in display order, an item before its children and those
    // before the next sibling, so the topmost ticked item is found.
    for (; item && !found; item = GetNextSiblingItem(item)) {
        if (IsChecked(item)) {
            found = item;
            return;
        }
        FirstCheckedItem(GetChildItem(item), found);
    }
}

void dnFeatCheckTreePanelCtl::CheckAll(HTREEITEM item, bool tick) {
    if (!item)
        return;
    CheckAll(GetNextSiblingItem(item), tick);
    CheckAll(GetChildItem(item), tick);
    SetCheck(item, tick);
    UpdateItemState(item, false);
}

void dnFeatCheckTreePanelCtl::FreeItemData(HTREEITEM item) {
    if (!item)
        return;
    FreeItemData(GetNextSiblingItem(item));
    FreeItemData(GetChildItem(item));
    const std::unique_ptr<dnCheckTreeItem> going(ItemData(item));
    // Clearing the pointer makes a second walk harmless, as it then finds null instead of a
    // deleted record.
    SetItemData(item, 0);
}

void dnFeatCheckTreePanelCtl::OnDestroy() {
    // This has to precede the base handler, while the items and their data can still be reached.
    FreeItemData(GetRootItem());
    CTreeCtrl::OnDestroy();
}

bool dnFeatCheckTreePanelCtl::AnyChecked(HTREEITEM item) {
    return item && (IsChecked(item) || ChildAnyChecked(item));
}

bool dnFeatCheckTreePanelCtl::ChildAnyChecked(HTREEITEM item) {
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        if (AnyChecked(child))
            return true;
    return false;
}

bool dnFeatCheckTreePanelCtl::HasUncheckedDescendant(HTREEITEM item) {
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        if (!IsChecked(child) || HasUncheckedDescendant(child))
            return true;
    return false;
}

void dnFeatCheckTreePanelCtl::UpdateItemState(HTREEITEM item, bool skipSpread) {
    if (!item)
        return;
    if (IsChecked(item)) {
        for (HTREEITEM up = item; up; up = GetParentItem(up))
            SetBold(up, true);
    } else {
        // An unticked item with a ticked descendant stays bold, which marks it as partly ticked.
        if (!ChildAnyChecked(item))
            SetBold(item, false);
        // Each ancestor is examined anew, since another branch below it may still hold a tick.
        for (HTREEITEM up = GetParentItem(item); up; up = GetParentItem(up))
            SetBold(up, IsChecked(up) || ChildAnyChecked(up));
    }
    UpdateGroupState(item, skipSpread);
}

void dnFeatCheckTreePanelCtl::UpdateGroupState(HTREEITEM item, bool skipSpread) {
    const int id = ItemId(item);
    if ((IsGroupA(id) || IsGroupB(id)) && !skipSpread)
        SpreadCheckDown(item);
    HTREEITEM parent = GetParentItem(item);
    if (!parent)
        return;
    const int parentId = ItemId(parent);
    // A change below a list A group leaves that group's own tick alone and recomputes the item
    // above it. If 501 sat under 1002, ticking a child of 501 would recompute 1002.
    if (IsGroupA(parentId))
        UpdateParentCheck(GetParentItem(parent));
    if (IsGroupB(parentId))
        UpdateParentCheck(parent);
}

void dnFeatCheckTreePanelCtl::SpreadCheckDown(HTREEITEM item) {
    const bool tick = IsChecked(item);
    // The whole subtree ends up with one state, so bold can simply follow the tick without looking
    // at descendants.
    SetBold(item, tick);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
        SetCheck(child, tick);
        SpreadCheckDown(child);
    }
}

void dnFeatCheckTreePanelCtl::UpdateParentCheck(HTREEITEM item) {
    if (!item || !ItemHasChildren(item))
        return;
    bool all = true;
    for (HTREEITEM child = GetChildItem(item); child && all; child = GetNextSiblingItem(child))
        all = IsChecked(child) && !HasUncheckedDescendant(child);
    // The parent is ticked only when its entire subtree is. With two of three children ticked it
    // is unticked, yet bold through the next line.
    SetCheck(item, all);
    SetBold(item, all || ChildAnyChecked(item));
}

int dnFeatCheckTreePanelCtl::CountAllCheckedTypes() {
    int counter = 0;
    CountCheckedTypes(GetRootItem(), counter);
    return counter;
}

void dnFeatCheckTreePanelCtl::OnLButtonDown(UINT flags, CPoint point) {
    CTreeCtrl::OnLButtonDown(flags, point);
    UINT hitFlags = 0;
    HTREEITEM item = HitTest(point, &hitFlags);
    if (!item || !(hitFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        return;
    // The tree control has already switched a box that was clicked directly, so only a click on
    // the label toggles here; doing both would undo the click.
    if (hitFlags & TVHT_ONITEMLABEL)
        SetCheck(item, !IsChecked(item));
    UpdateItemState(item, false);
    if (m_onChecksChanged)
        m_onChecksChanged(m_owner, item);
}

void dnFeatCheckTreePanelCtl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    CTreeCtrl::OnKeyDown(key, repeat, flags);
    if (key == VK_SPACE && m_onChecksChanged)
        m_onChecksChanged(m_owner, nullptr);
}
