// The tree with check boxes of the feature type panel: ticks spread down to a group's children and
// back up, ticked and partly ticked items are bold, ticked items are counted and turned into a key
// text and back.
#pragma once

#include "platform/mfc/window/CTreeCtrl.h"

#include <memory>

/// Item data of every tree item, owned by the tree and freed with FreeItemData.
struct dnCheckTreeItem {
    int id = 0;
    HTREEITEM item = nullptr;
    CString caption;
    CString key;
};

/// The feature type tree.
class dnFeatCheckTreePanelCtl : public CTreeCtrl {
public:
    /// Group ids inside groups (list A) and top-level groups (list B, not counted as types).
    static bool IsGroupA(int id);
    static bool IsGroupB(int id);

    /// The item's data record, or null.
    dnCheckTreeItem* ItemData(HTREEITEM item) const;
    /// Makes `data` the item's record, which the tree then owns.
    void AttachItemData(HTREEITEM item, std::unique_ptr<dnCheckTreeItem> data);
    int ItemId(HTREEITEM item) const;
    bool IsChecked(HTREEITEM item) const { return GetCheck(item) != FALSE; }
    bool IsBold(HTREEITEM item) const;
    void SetBold(HTREEITEM item, bool bold);

    // Tree operations; the walk handles an item's later siblings and children before the item.
    void FindItemById(HTREEITEM item, int id, HTREEITEM& found);
    void SetCheckById(HTREEITEM item, int id, bool tick);
    void CheckFromKeys(HTREEITEM item, const CString& text);
    void KeysOfCheckedItems(HTREEITEM item, CString& text);
    void CountCheckedTypes(HTREEITEM item, int& counter);
    void FirstCheckedItem(HTREEITEM item, HTREEITEM& found);
    void CheckAll(HTREEITEM item, bool tick);
    void FreeItemData(HTREEITEM item);
    bool AnyChecked(HTREEITEM item);
    bool HasUncheckedDescendant(HTREEITEM item);

    /// Bold state of the item and its ancestors, then the group rules.
    void UpdateItemState(HTREEITEM item, bool skipSpread);
    void UpdateGroupState(HTREEITEM item, bool skipSpread);
    void SpreadCheckDown(HTREEITEM item);
    void UpdateParentCheck(HTREEITEM item);
    /// Ticked items of the whole tree that are not list-B groups.
    int CountAllCheckedTypes();

    /// Told after a click on an item changed its tick (the item given, its state already
    /// updated) and after the space key (null: the caret item); the feature type panel answers.
    void (*m_onChecksChanged)(void* owner, HTREEITEM item) = nullptr;
    void* m_owner = nullptr;

    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    /// The records go with the items: a panel destroyed with its window finds none left to free.
    void OnDestroy();

protected:
    DECLARE_MESSAGE_MAP()

private:
    /// True when a child is ticked or has ticked descendants.
    bool ChildAnyChecked(HTREEITEM item);
};
