// The feature type tree: ticks spread down to a group's children and back up, bold marks ticked and
// partly ticked items, ticked items become a key text (and back) and are counted.
#include "tools/filterpick/dnFeatCheckTreePanelCtl.h"

#include "platform/mfc/window/WindowDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a real tree control in a popup window of its own, filled by hand through Add.
// Spreading and recomputing depend on the ids given there: 1002 and 1006 behave as list-B groups,
// 501 as a list-A group.
class CheckTree : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            parent_.CreateEx(0, nullptr, L"Types", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0));
        ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES | TVS_HASBUTTONS,
                                 CRect(0, 0, 280, 380), &parent_, 462));
    }
    void TearDown() override {
        // The item data is freed while the items still exist; once the window is destroyed there
        // is no tree left to walk.
        tree_.FreeItemData(tree_.GetRootItem());
        tree_.DestroyWindow();
        parent_.DestroyWindow();
        kv::wnd::ResetForTests();
    }

    // A null parent puts the item at the root. The key serves as the label too, and ownership of
    // the data passes to the tree, which gives it up in TearDown through FreeItemData.
    HTREEITEM Add(int id, HTREEITEM parent, const wchar_t* key) {
        HTREEITEM item = tree_.InsertItem(key, parent ? parent : TVI_ROOT);
        auto data = std::make_unique<dnCheckTreeItem>();
        data->id = id;
        data->item = item;
        data->key = key;
        tree_.AttachItemData(item, std::move(data));
        return item;
    }
    HTREEITEM Find(int id) {
        HTREEITEM found = nullptr;
        tree_.FindItemById(tree_.GetRootItem(), id, found);
        return found;
    }
    // Setting the check marks the one item; the update that follows carries the change to children
    // and groups, so it has to come second.
    void Tick(int id, bool tick) {
        tree_.SetCheck(Find(id), tick);
        tree_.UpdateItemState(Find(id), false);
    }

    CWnd parent_;
    dnFeatCheckTreePanelCtl tree_;
};

TEST_F(CheckTree, TicksOfAListBGroupFollowItsChildren) {
    HTREEITEM group = Add(1002, nullptr, L"");
    Add(1, group, L"a");
    Add(2, group, L"b");

    Tick(1, true);
    EXPECT_FALSE(tree_.IsChecked(group));
    EXPECT_TRUE(tree_.IsBold(group)) << "a group with a ticked child is bold";
    Tick(2, true);
    EXPECT_TRUE(tree_.IsChecked(group)) << "the last child ticked ticks the group";

    // With one of two children ticked the group loses its tick but stays bold; it loses the bold
    // only when no child is ticked.
    Tick(2, false);
    EXPECT_FALSE(tree_.IsChecked(group));
    EXPECT_TRUE(tree_.IsBold(group)) << "another child is still ticked";
    EXPECT_FALSE(tree_.IsBold(Find(2)));

    Tick(1002, true);
    EXPECT_TRUE(tree_.IsChecked(Find(1)) && tree_.IsChecked(Find(2))) << "a group tick spreads down";
    Tick(1002, false);
    EXPECT_FALSE(tree_.IsChecked(Find(1)) || tree_.IsChecked(Find(2)));
    EXPECT_FALSE(tree_.IsBold(group));
}

TEST_F(CheckTree, AListAGroupSpreadsDownAndItsLeavesRecomputeTheListBGrandparent) {
    HTREEITEM sheetMetal = Add(1006, nullptr, L"");
    HTREEITEM flange = Add(501, sheetMetal, L"SMBaseFlange");
    Add(502, flange, L"BaseBends");
    Add(519, sheetMetal, L"Rip");

    // Ticking 501 also ticks 502, and with 519 added the whole of 1006 is ticked. Unticking 502
    // then clears 1006 although both of its direct children, 501 and 519, keep their ticks.
    Tick(501, true);
    EXPECT_TRUE(tree_.IsChecked(Find(502))) << "list-A group ticks its children";
    Tick(519, true);
    EXPECT_TRUE(tree_.IsChecked(sheetMetal));

    // Unticking the leaf recomputes the list-B grandparent, not the list-A parent.
    Tick(502, false);
    EXPECT_FALSE(tree_.IsChecked(sheetMetal));
    EXPECT_TRUE(tree_.IsChecked(flange));
}

TEST_F(CheckTree, KeysComeInReverseTreeOrderAndTicksComeBackFromKeys) {
    HTREEITEM group = Add(1002, nullptr, L"");
    Add(1, group, L"a");
    Add(2, group, L"b");
    Add(3, group, L"c");
    Add(701, nullptr, L"Stock_");
    // Item 701 stays unticked, so its key must be missing from the text. The group's empty key
    // could add nothing.
    for (int id : {1, 2, 3})
        tree_.SetCheck(Find(id), TRUE);

    // Keys are joined without a separator, so reading them back is a substring search: "xxbcyy"
    // contains "b" and "c" but not "a".
    CString keys;
    tree_.KeysOfCheckedItems(tree_.GetRootItem(), keys);
    EXPECT_EQ(keys, CString(L"cba"));

    // A key that is part of another key ticks both items; an empty text changes nothing.
    tree_.CheckAll(tree_.GetRootItem(), false);
    tree_.CheckFromKeys(tree_.GetRootItem(), CString(L"xxbcyy"));
    EXPECT_FALSE(tree_.IsChecked(Find(1)));
    EXPECT_TRUE(tree_.IsChecked(Find(2)));
    EXPECT_TRUE(tree_.IsChecked(Find(3)));
    tree_.CheckFromKeys(tree_.GetRootItem(), CString());
    EXPECT_TRUE(tree_.IsChecked(Find(3)));
}

TEST_F(CheckTree, CountsListAGroupsAsTypesButNotListBGroups) {
    HTREEITEM sheetMetal = Add(1006, nullptr, L"");
    HTREEITEM flange = Add(501, sheetMetal, L"SMBaseFlange");
    Add(502, flange, L"BaseBends");
    Tick(1006, true);
    EXPECT_EQ(tree_.CountAllCheckedTypes(), 2) << "501 and 502, not 1006";

    // The group that the count leaves out is still the first checked item, because this search
    // goes by ticks and not by types.
    HTREEITEM first = nullptr;
    tree_.FirstCheckedItem(tree_.GetRootItem(), first);
    EXPECT_EQ(first, sheetMetal);
}

TEST_F(CheckTree, AClickOnTheBoxOrTheLabelTogglesAndSpreads) {
    HTREEITEM group = Add(1002, nullptr, L"");
    Add(1, group, L"a");
    tree_.Expand(group, TVE_EXPAND);
    int told = 0;
    tree_.m_owner = &told;
    tree_.m_onChecksChanged = [](void* owner, HTREEITEM) { ++*static_cast<int*>(owner); };

    CRect label;
    ASSERT_TRUE(tree_.GetItemRect(group, &label, TRUE));
    tree_.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(label.left + 2, label.top + 2));
    EXPECT_TRUE(tree_.IsChecked(group));
    EXPECT_TRUE(tree_.IsChecked(Find(1))) << "the group's tick spread to its child";

    // The hit test proves that the point lies on the check box before the click, so a layout
    // change fails here and not as a wrong toggle.
    UINT flags = 0;
    const CPoint box(label.left - 8, label.top + 2);
    ASSERT_EQ(tree_.HitTest(box, &flags), group);
    ASSERT_TRUE(flags & TVHT_ONITEMSTATEICON);
    tree_.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(box.x, box.y));
    EXPECT_FALSE(tree_.IsChecked(group));
    EXPECT_FALSE(tree_.IsChecked(Find(1)));
    // The callback comes once for each click, not for each changed item: both clicks changed the
    // group and its child, yet the total is 2.
    EXPECT_EQ(told, 2);
}

} // namespace
