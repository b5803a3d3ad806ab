/*
 * Drives the window toolkit's controls the way an application and its user would, and checks both
 * the state they end in and the notices they send. A test creates controls under a parent that
 * turns WM_COMMAND and WM_NOTIFY messages into text lines, changes them through their own methods
 * or through the simulated input of kv::wnd, then compares the recorded lines in order. Clearing
 * the log between steps matters, because creation, filling and focus changes can add lines of
 * their own. Small subclasses record reflected messages and owner-draw requests in the same
 * manner. Many expected numbers follow from fixed metrics such as 8-pixel characters and 16-pixel
 * text rows, so a change of metrics moves hit points and rectangles together.
 */
#include "platform/base/Utf.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CCheckListBox.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/CEdit.h"
#include "platform/mfc/window/CListBox.h"
#include "platform/mfc/window/CListCtrl.h"
#include "platform/mfc/window/CProgressCtrl.h"
#include "platform/mfc/window/CRichEditCtrl.h"
#include "platform/mfc/window/CSliderCtrl.h"
#include "platform/mfc/window/CSpinButtonCtrl.h"
#include "platform/mfc/window/CStatic.h"
#include "platform/mfc/window/CTabCtrl.h"
#include "platform/mfc/window/CToolBar.h"
#include "platform/mfc/window/CToolTipCtrl.h"
#include "platform/mfc/window/CTreeCtrl.h"
#include "platform/mfc/window/Scrolling.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/SystemInfo.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

/// A parent that records every control notification it hears.
class Host : public CWnd {
public:
    // Lines stand in order of arrival, so comparing the whole log checks order and absence of
    // extra notices as well as presence.
    Log log;
    /// The answer to a tree's label-editing notices, and the text the last end notice carried.
    LRESULT labelAnswer = 0;
    // Empty both before any end notice and after a cancelled edit. A test of cancelling therefore
    // needs an earlier edit to have stored a text first.
    std::optional<std::wstring> endedLabel;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The low word is the control's id and the high word its notice code. A click on button 12
        // gives "command 12 code 0", as BN_CLICKED is 0.
        log.push_back("command " + std::to_string(LOWORD(wParam)) + " code " +
                      std::to_string(HIWORD(wParam)));
        // Recording does not consume the command; the base class still routes it.
        return CWnd::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // WM_NOTIFY structures begin with an NMHDR, so the code can be read first and the pointer
        // cast to the larger structure that this code implies.
        const NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        // Notice codes are unsigned values counted down from zero, so the cast prints them as
        // small negative numbers: NM_CLICK becomes -2. Expected strings in the tests must use the
        // same cast.
        std::string line =
            "notify " + std::to_string(header->idFrom) + " code " + std::to_string(int(header->code));
        // The clicked column is added for this code alone, since only some notices carry an
        // NMLISTVIEW and reading it from others would read past their structure.
        if (header->code == LVN_COLUMNCLICK)
            line += " column " + std::to_string(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // States are printed as raw bits. LVIS_SELECTED is 2, so "item 0 0->2" means that row
            // 0 became selected and "2->0" that it lost the selection.
            line += " item " + std::to_string(change->iItem) + " " + std::to_string(change->uOldState) +
                    "->" + std::to_string(change->uNewState);
        }
        log.push_back(line);
        // Label notices are answered here and never reach the base class. Returning TRUE makes the
        // value in result the answer the tree sees; the same field serves both notices, although a
        // non-zero value refuses the begin notice and accepts the end notice.
        if (header->code == TVN_BEGINLABELEDITW || header->code == TVN_ENDLABELEDITW) {
            if (header->code == TVN_ENDLABELEDITW) {
                // A null text marks a cancelled edit and must not reach the wstring constructor. A
                // real text is copied, because the pointer is good only while the notice is being
                // handled.
                const auto* info = reinterpret_cast<const NMTVDISPINFOW*>(lParam);
                endedLabel =
                    info->item.pszText ? std::optional<std::wstring>(info->item.pszText) : std::nullopt;
            }
            *result = labelAnswer;
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, result);
    }
};

// Gives a test a visible 400 by 300 parent window. The controls are locals of the test body, so
// they are destroyed before TearDown resets the window driver, and host_ goes last with the
// fixture.
class ControlTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on a
        // valid parent handle.
        ASSERT_TRUE(
            host_.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    void TearDown() override { kv::wnd::ResetForTests(); }

    Host host_;
};

// Builds the same text as Host::OnCommand; the two formats must change together or the comparisons
// fail.
std::string Command(int id, int code) {
    return "command " + std::to_string(id) + " code " + std::to_string(code);
}

TEST_F(ControlTest, ClickSendsBnClickedAndAutoRadiosKeepOneCheckedPerGroup) {
    CButton first, second, third, otherGroup, check;
    const DWORD radio = BS_AUTORADIOBUTTON | WS_VISIBLE;
    // WS_GROUP opens a group that runs to the next control with that style: 11, 12 and 13 form one
    // group, and 14 starts another.
    ASSERT_TRUE(first.Create(L"1", radio | WS_GROUP, CRect(0, 0, 10, 10), &host_, 11));
    ASSERT_TRUE(second.Create(L"2", radio, CRect(0, 0, 10, 10), &host_, 12));
    ASSERT_TRUE(third.Create(L"3", radio, CRect(0, 0, 10, 10), &host_, 13));
    ASSERT_TRUE(otherGroup.Create(L"4", radio | WS_GROUP, CRect(0, 0, 10, 10), &host_, 14));
    ASSERT_TRUE(check.Create(L"c", BS_AUTOCHECKBOX | WS_VISIBLE, CRect(0, 0, 10, 10), &host_, 15));

    otherGroup.SetCheck(BST_CHECKED); // from code: no notification
    first.SetCheck(BST_CHECKED);
    EXPECT_TRUE(host_.log.empty());

    // With 11 and 14 both checked beforehand, one click on 12 shows two things: 11 is cleared as a
    // member of the same group, and 14 keeps its check.
    EXPECT_TRUE(kv::wnd::Click(second.m_hWnd));
    EXPECT_EQ(first.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(second.GetCheck(), BST_CHECKED);
    EXPECT_EQ(third.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(otherGroup.GetCheck(), BST_CHECKED);

    EXPECT_TRUE(kv::wnd::Check(check.m_hWnd, 1));
    EXPECT_TRUE(kv::wnd::Check(check.m_hWnd, 1)); // already there: no click
    // Just one line from control 15 although Check was called twice: Check brings the box to the
    // wanted state instead of toggling it, and a second click would have left it unchecked.
    EXPECT_EQ(host_.log, (Log{Command(12, BN_CLICKED), Command(15, BN_CLICKED)}));

    check.EnableWindow(FALSE);
    EXPECT_FALSE(kv::wnd::Click(check.m_hWnd)); // a user cannot click a disabled control
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
}

TEST_F(ControlTest, ComboFindStringExactStartsAfterTheIndexWithoutCaseAndWraps) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(0, 0, 100, 200), &host_, 20));
    // CBS_SORT is not set, so the indexes below are the insertion order: Alpha 0, beta 1, ALPHA 2,
    // Gamma 3.
    for (const wchar_t* text : {L"Alpha", L"beta", L"ALPHA", L"Gamma"})
        combo.AddString(text);

    struct Case {
        int start;
        const wchar_t* text;
        int expected;
    };
    // The start item is looked at last, not first. From 2 the search tries 3, then wraps to 0 and
    // finds "Alpha"; from 1 it tries 2, 3 and 0 before coming back to "beta" at 1. "alp" fails
    // because the whole text must match, and an index past the end, 99, does not stop "gamma" from
    // being found at 3.
    const Case cases[] = {{-1, L"alpha", 0}, {0, L"alpha", 2}, {2, L"alpha", 0}, {3, L"BETA", 1},
                          {1, L"beta", 1},   {-1, L"alp", -1}, {99, L"gamma", 3}};
    for (const Case& c : cases)
        EXPECT_EQ(combo.FindStringExact(c.start, c.text), c.expected) << c.start << " " << c.text;
    // Starting after 0, the first item with the prefix is "ALPHA" at 2.
    EXPECT_EQ(combo.FindString(0, L"al"), 2); // prefix search, same rules

    combo.SetItemData(1, 0xBEEF);
    EXPECT_EQ(combo.GetItemData(1), 0xBEEFu);
    EXPECT_EQ(combo.SetCurSel(1), 1); // from code: no notification
    EXPECT_TRUE(host_.log.empty());
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString(L"beta"));

    // The driver matches the item text without regard to case, as "gamma" picks "Gamma". Unlike
    // SetCurSel above, this counts as user input, so the combo takes the focus and reports the
    // choice.
    EXPECT_TRUE(kv::wnd::Select(combo.m_hWnd, L"gamma"));
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_EQ(host_.log,
              (Log{Command(20, CBN_SETFOCUS), Command(20, CBN_SELCHANGE), Command(20, CBN_SELENDOK)}));
    // Removing a row above the selected one keeps the same item selected, so its index falls from
    // 3 to 2.
    combo.DeleteString(0);
    EXPECT_EQ(combo.GetCurSel(), 2);
}

TEST_F(ControlTest, EditSetTextClearsModifyAndTypingSetsIt) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &host_, 30));
    // The flag is set by hand first; otherwise a clear flag after SetWindowText would prove
    // nothing.
    edit.SetModify(TRUE);
    edit.SetWindowText(L"from code");
    EXPECT_FALSE(edit.GetModify());
    // Setting the text from code still sends the update and change notices, so a parent cannot
    // take EN_CHANGE as proof of user input; the modify flag tells the two apart.
    EXPECT_EQ(host_.log, (Log{Command(30, EN_UPDATE), Command(30, EN_CHANGE)}));

    host_.log.clear();
    edit.SetLimitText(4);
    EXPECT_TRUE(kv::wnd::Type(edit.m_hWnd, L"typed text"));
    EXPECT_TRUE(edit.GetModify());
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"type")); // typing respects the limit
    // The focus notice comes first because typing moves the focus to the edit. One update and
    // change pair covers the whole call, not one pair for each character.
    EXPECT_EQ(host_.log, (Log{Command(30, EN_SETFOCUS), Command(30, EN_UPDATE), Command(30, EN_CHANGE)}));

    // The end of the selection is exclusive: 1 to 3 covers "yp" in "type", and replacing it leaves
    // "t", "X", "e".
    edit.SetSel(1, 3);
    edit.ReplaceSel(L"X");
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"tXe"));

    edit.SetReadOnly(TRUE);
    // Type reports failure on a read-only edit, and the text checked below is untouched.
    EXPECT_FALSE(kv::wnd::Type(edit.m_hWnd, L"refused"));
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"tXe"));
}

TEST_F(ControlTest, ListViewKeepsRowsAndReportsStateChanges) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE, CRect(0, 0, 300, 200), &host_, 40));
    EXPECT_EQ(list.InsertColumn(0, L"Name", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.InsertColumn(1, L"Value", LVCFMT_RIGHT, 80), 1);
    for (int i = 0; i < 3; ++i) {
        const std::wstring name = L"row" + std::to_wstring(i);
        ASSERT_EQ(list.InsertItem(i, name.c_str()), i);
        // Column 0 is the item's own text; other columns are sub-items and are filled separately.
        // The rows get "0", "10" and "20".
        list.SetItemText(i, 1, std::to_wstring(i * 10).c_str());
        list.SetItemData(i, 100 + i);
    }
    // Drops whatever filling the list has reported, so that the exact comparison below covers only
    // the state changes.
    host_.log.clear();

    wchar_t heading[16];
    // Positional fields: the mask, then format and width, then the text buffer with its size in
    // characters. The size must match heading, since GetColumn writes into that array.
    LVCOLUMN column{LVCF_TEXT | LVCF_WIDTH, 0, 0, heading, 16, 0, 0, 0};
    ASSERT_TRUE(list.GetColumn(1, &column));
    EXPECT_STREQ(heading, L"Value");
    EXPECT_EQ(column.cx, 80);
    EXPECT_EQ(list.GetItemText(2, 1), CString(L"20"));

    // Searches by item data instead of text. The rows hold 100, 101 and 102, so 101 belongs to row
    // 1.
    LVFINDINFO byData{LVFI_PARAM, nullptr, 101, {0, 0}, 0};
    EXPECT_EQ(list.FindItem(&byData), 1);
    LVFINDINFO byText{LVFI_STRING, L"ROW0", 0, {0, 0}, 0};
    // The search begins after the given index, so from 0 it sees only rows 1 and 2 and misses
    // "row0".
    EXPECT_EQ(list.FindItem(&byText, 0), -1);
    // With wrapping allowed, the same search comes round to row 0 itself; the case difference does
    // not matter.
    byText.flags |= LVFI_WRAP;
    EXPECT_EQ(list.FindItem(&byText, 0), 0);

    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED); // single selection: row 0 loses it
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED); // no change, no notification
    const std::string changed = "notify 40 code " + std::to_string(int(LVN_ITEMCHANGED));
    // The three calls give one, two and no lines. In the second call the old row's loss of
    // selection is reported before the new row's gain.
    EXPECT_EQ(host_.log, (Log{changed + " item 0 0->2", changed + " item 0 2->0", changed + " item 2 0->2"}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetSelectedCount(), 1u);

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 2);
    // Item data travels with its row: the former row 1, holding 101, is now row 0.
    EXPECT_EQ(list.GetItemData(0), 101u);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ControlTest, ProgressStepsByTenUntilToldOtherwise) {
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(0, 0, 100, 10), &host_, 50));
    int lower = -1, upper = -1;
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    bar.StepIt();
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 20);
    // SetStep and StepIt both answer the value they replace: the old step 10 here, then the old
    // position 20, while the bar itself moves to 20 + 25 = 45.
    EXPECT_EQ(bar.SetStep(25), 10);
    EXPECT_EQ(bar.StepIt(), 20);
    EXPECT_EQ(bar.GetPos(), 45);
    // A position outside the range is clamped to its end, not refused.
    bar.SetPos(500);
    EXPECT_EQ(bar.GetPos(), 100);
}

TEST_F(ControlTest, ListViewKeepsSubItemImagesApartOnlyWhenAskedTo) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 100), &host_, 5));
    for (int column = 0; column < 3; ++column)
        list.InsertColumn(column, L"", LVCFMT_LEFT, 100);
    list.InsertItem(0, L"row");
    // Writes the image alone: the mask names only LVIF_IMAGE, and the zeroed iItem addresses row
    // 0.
    auto setImage = [&](int subItem, int image) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iSubItem = subItem;
        item.iImage = image;
        list.SetItem(&item);
    };
    // Reads back the image of one cell of row 0 through the same mask, so nothing else in the
    // structure is filled in.
    auto image = [&](int subItem) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iSubItem = subItem;
        list.GetItem(&item);
        return item.iImage;
    };
    // Without the style every sub-item answers the row's image.
    setImage(2, 7);
    // Image 7 was written through sub-item 2, yet columns 0 and 1 answer it too, because without
    // the style the write goes to the row as a whole.
    EXPECT_EQ(image(0), 7);
    EXPECT_EQ(image(1), 7);
    list.SetExtendedStyle(LVS_EX_SUBITEMIMAGES);
    setImage(1, 331);
    EXPECT_EQ(image(0), 7);
    EXPECT_EQ(image(1), 331);
    // Sub-item 2 answers -1, no image, and not 7: the earlier write went to the row, so this cell
    // has no image of its own.
    EXPECT_EQ(image(2), -1);
}

TEST_F(ControlTest, MultipleSelectionListBoxReportsSelectedItems) {
    CListBox list;
    // LBS_NOTIFY is what makes the list box send LBN_SELCHANGE; the last check depends on it.
    ASSERT_TRUE(list.Create(LBS_MULTIPLESEL | LBS_NOTIFY | WS_VISIBLE, CRect(0, 0, 100, 100), &host_, 60));
    for (const wchar_t* text : {L"a", L"b", L"c", L"d"})
        list.AddString(text);
    list.SetSel(1);
    list.SetSel(3);
    // The call must fail without touching the selection, as the two rows set above are still
    // counted below.
    EXPECT_EQ(list.SetCurSel(0), LB_ERR); // single-selection message on a multiple list
    int selected[4] = {};
    // The answer is how many indexes were written, in ascending order, and never exceeds the 4
    // offered.
    ASSERT_EQ(list.GetSelItems(4, selected), 2);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[1], 3);
    // Row 1 was already selected, so the simulated click clears it and only row 3 stays: the count
    // goes from 2 to 1.
    EXPECT_TRUE(kv::wnd::Select(list.m_hWnd, 1)); // a user click toggles it
    EXPECT_EQ(list.GetSelCount(), 1);
    EXPECT_EQ(host_.log.back(), Command(60, LBN_SELCHANGE));
}

// ---- tree view ----

class TreeView : public ::testing::Test {
protected:
    void SetUp() override {
        host.CreateEx(0, nullptr, L"host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr);
        // The id 5 appears in the notice strings below. Buttons and lines at the root give root
        // items an indent of their own, so their labels start at x = 19 and the button lies to the
        // left of them.
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 200, 200), &host,
                    5);
    }
    void TearDown() override { kv::wnd::ResetForTests(); }
    // Declared before tree, so the child is destroyed before its parent.
    Host host;
    CTreeCtrl tree;
};

TEST_F(TreeView, ItemsKeepTextDataStateAndSiblingOrder) {
    HTREEITEM a = tree.InsertItem(L"a", 1, 2);
    HTREEITEM c = tree.InsertItem(L"c");
    HTREEITEM b = tree.InsertItem(L"b", TVI_ROOT, a);
    // The siblings now read first, a, b, c: a and c were appended, b was placed after a, and this
    // one goes to the front.
    HTREEITEM first = tree.InsertItem(L"first", TVI_ROOT, TVI_FIRST);
    HTREEITEM child = tree.InsertItem(L"child", a);
    EXPECT_EQ(tree.GetRootItem(), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetNextSiblingItem(b), c);
    EXPECT_EQ(tree.GetPrevSiblingItem(a), first);
    EXPECT_EQ(tree.GetChildItem(a), child);
    EXPECT_EQ(tree.GetParentItem(child), a);
    EXPECT_TRUE(tree.ItemHasChildren(a));
    EXPECT_EQ(tree.GetCount(), 5u);
    EXPECT_LT(reinterpret_cast<uintptr_t>(child), uintptr_t(0x80000000)); // survives 32-bit truncation
    int image = 0;
    int selected = 0;
    ASSERT_TRUE(tree.GetItemImage(a, image, selected));
    // Folds both images into one number: 1 * 10 + 2 = 12, so swapped images would show as 21.
    EXPECT_EQ(image * 10 + selected, 12);
    // The value needs more than 32 bits, so it comes back whole only if the data is held at
    // pointer width.
    tree.SetItemData(child, 0x123456789ABCLL);
    EXPECT_EQ(tree.GetItemData(child), DWORD_PTR(0x123456789ABCLL));
    tree.SetItemState(b, TVIS_BOLD, TVIS_BOLD);
    EXPECT_EQ(tree.GetItemState(b, TVIS_BOLD), UINT(TVIS_BOLD));
    // Several items may carry the selected bit besides the caret (multiple-selection trees).
    tree.SelectItem(c);
    tree.SetItemState(b, TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_EQ(tree.GetItemState(b, TVIS_SELECTED), UINT(TVIS_SELECTED));
    EXPECT_EQ(tree.GetItemState(c, TVIS_SELECTED), UINT(TVIS_SELECTED));
    // The second argument gives the new bits and the third says which may change; zero under this
    // mask clears the selected bit alone.
    tree.SetItemState(b, 0, TVIS_SELECTED);
    EXPECT_EQ(tree.GetItemState(b, TVIS_SELECTED), 0u);
    tree.SetItemText(b, L"bee");
    EXPECT_EQ(tree.GetItemText(b), L"bee");

    // Deleting an item deletes its children too, so the count drops from 5 to 3. The handle of the
    // deleted child then answers an empty text, and b closes up behind first.
    tree.DeleteItem(a);
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_EQ(tree.GetItemText(child), L"");
    EXPECT_EQ(tree.GetNextSiblingItem(first), b);
}

TEST_F(TreeView, ClicksAndKeysSelectWithTheirActionAndHitTestsFollowRows) {
    HTREEITEM a = tree.InsertItem(L"alpha");
    HTREEITEM b = tree.InsertItem(L"beta");
    tree.InsertItem(L"inside", a);
    host.log.clear();

    tree.SelectItem(a);
    EXPECT_EQ(tree.GetSelectedItem(), a);
    UINT flags = 0;
    // Rows are 16 pixels high and root labels start at 19, so the point (23, 19) falls on the
    // label of the second row.
    EXPECT_EQ(tree.HitTest(CPoint(19 + 4, 16 + 3), &flags), b);
    EXPECT_TRUE(flags & TVHT_ONITEMLABEL);
    // The whole width of a row belongs to its item: to the right of the label the answer is still
    // a, and only the flag tells where the point lies.
    EXPECT_EQ(tree.HitTest(CPoint(190, 3), &flags), a);
    EXPECT_EQ(flags, UINT(TVHT_ONITEMRIGHT));
    // Left of the label is the button, which a has because of its child.
    EXPECT_EQ(tree.HitTest(CPoint(5, 3), &flags), a);
    EXPECT_EQ(flags, UINT(TVHT_ONITEMBUTTON));
    // Only two rows show while a is collapsed; y = 60 would be the fourth row, so there is no
    // item.
    EXPECT_EQ(tree.HitTest(CPoint(30, 60), &flags), nullptr);

    kv::wnd::ClickAt(tree, POINT{25, 20});
    EXPECT_EQ(tree.GetSelectedItem(), b);
    tree.SendMessage(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(tree.GetSelectedItem(), a);
    tree.SendMessage(WM_KEYDOWN, VK_RIGHT); // expands
    EXPECT_TRUE(tree.GetItemState(a, TVIS_EXPANDED));
    // Expanding puts "inside" on the second row, where b was before. It sits one level deeper, so
    // its label starts at 2 * 19 = 38 and x = 45 is on it.
    EXPECT_EQ(tree.HitTest(CPoint(45, 20), &flags), tree.GetChildItem(a));
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(b, &label, TRUE));
    // b is now the third row, 32 to 48. The label is four characters of 8 pixels plus 6 pixels of
    // padding: 19 + 38 = 57.
    EXPECT_EQ(label, CRect(19, 32, 19 + 4 * 8 + 6, 48));

    // In order: SelectItem gives the first pair, for a tree reports selection made from code as
    // well. The click gives focus, the change pair and NM_CLICK; the up key gives another pair,
    // and the right key gives the expanding pair.
    const std::vector<std::string> expected = {"notify 5 code " + std::to_string(int(TVN_SELCHANGING)),
                                               "notify 5 code " + std::to_string(int(TVN_SELCHANGED)),
                                               "notify 5 code " + std::to_string(int(NM_SETFOCUS)),
                                               "notify 5 code " + std::to_string(int(TVN_SELCHANGING)),
                                               "notify 5 code " + std::to_string(int(TVN_SELCHANGED)),
                                               "notify 5 code " + std::to_string(int(NM_CLICK)),
                                               "notify 5 code " + std::to_string(int(TVN_SELCHANGING)),
                                               "notify 5 code " + std::to_string(int(TVN_SELCHANGED)),
                                               "notify 5 code " + std::to_string(int(TVN_ITEMEXPANDING)),
                                               "notify 5 code " + std::to_string(int(TVN_ITEMEXPANDED))};
    EXPECT_EQ(host.log, expected);
}

TEST_F(TreeView, CheckBoxesToggleByTheirBoxAndTheSpaceKey) {
    // The style comes before the items, so that they are inserted with the unchecked state image.
    tree.ModifyStyle(0, TVS_CHECKBOXES);
    HTREEITEM a = tree.InsertItem(L"alpha");
    HTREEITEM b = tree.InsertItem(L"beta");
    EXPECT_FALSE(tree.GetCheck(a)) << "new items start unchecked";
    // The state image index sits in bits 12 to 15 of the item state, hence the shift before
    // comparing.
    EXPECT_EQ(tree.GetItemState(a, TVIS_STATEIMAGEMASK) >> 12, kv::wnd::kUncheckedStateImage);
    tree.SetCheck(a);
    EXPECT_TRUE(tree.GetCheck(a));

    // The box sits before the label, which moves right to make room for it.
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(b, &label, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(CPoint(label.left - 8, label.top + 3), &flags), b);
    EXPECT_EQ(flags, UINT(TVHT_ONITEMSTATEICON));
    // The point is taken from the label rectangle because the box moves with the label; 8 pixels
    // to its left lands on the box.
    kv::wnd::ClickAt(tree, POINT{label.left - 8, label.top + 3});
    EXPECT_TRUE(tree.GetCheck(b));
    EXPECT_NE(tree.GetSelectedItem(), b) << "a click on the box does not select";
    kv::wnd::ClickAt(tree, POINT{label.left + 2, label.top + 3});
    EXPECT_TRUE(tree.GetCheck(b)) << "a click on the label selects without toggling";
    EXPECT_EQ(tree.GetSelectedItem(), b);
    // Space acts on the selected item, which is b after the click on its label.
    tree.SendMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_FALSE(tree.GetCheck(b));

    tree.SetItemState(a, TVIS_BOLD, TVIS_BOLD);
    EXPECT_TRUE(tree.GetCheck(a)) << "bold and checked are separate states";
}

TEST_F(TreeView, LabelsAreEditedInPlaceAndTheParentDecidesWhatTheyBecome) {
    HTREEITEM a = tree.InsertItem(L"alpha");
    tree.InsertItem(L"beta");
    // The answer stays in force until changed, so it has to be set before the call that raises the
    // notice.
    host.labelAnswer = 1;
    EXPECT_EQ(tree.EditLabel(a), nullptr) << "a non-zero answer to the begin notice refuses";
    host.labelAnswer = 0;
    CEdit* edit = tree.EditLabel(a);
    ASSERT_NE(edit, nullptr);
    // The tree hands out the same edit window that EditLabel returned, and it holds the focus,
    // which the keys below depend on.
    EXPECT_EQ(tree.GetEditControl()->GetSafeHwnd(), edit->GetSafeHwnd());
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    ASSERT_TRUE(kv::wnd::Type(edit->GetSafeHwnd(), L"gamma"));
    // The meaning turns round between the notices: zero let the edit begin, and non-zero now lets
    // the typed text become the label. It may be set only after EditLabel has returned, or the
    // edit would be refused.
    host.labelAnswer = 1;
    // The key is addressed to the host, but it ends the edit in the focused control and commits
    // the text.
    kv::wnd::Key(host.GetSafeHwnd(), VK_RETURN);
    EXPECT_EQ(host.endedLabel, std::optional<std::wstring>(L"gamma"));
    EXPECT_EQ(tree.GetItemText(a), L"gamma");
    EXPECT_EQ(tree.GetEditControl(), nullptr);

    // Escape cancels: the end notice carries no text.
    host.labelAnswer = 0;
    edit = tree.EditLabel(a);
    ASSERT_NE(edit, nullptr);
    kv::wnd::Type(edit->GetSafeHwnd(), L"delta");
    kv::wnd::Key(host.GetSafeHwnd(), VK_ESCAPE);
    // endedLabel held "gamma" from the edit before, so finding it empty shows that a cancelled
    // edit also sends an end notice.
    EXPECT_EQ(host.endedLabel, std::nullopt);
    EXPECT_EQ(tree.GetItemText(a), L"gamma");
    // A zero answer to the end notice keeps the old text.
    edit = tree.EditLabel(a);
    ASSERT_NE(edit, nullptr);
    kv::wnd::Type(edit->GetSafeHwnd(), L"epsilon");
    // FALSE means not to cancel: the typed text is offered to the parent, whose answer is still
    // zero, so the label stays as it was.
    EXPECT_TRUE(tree.EndEditLabelNow(FALSE));
    EXPECT_EQ(host.endedLabel, std::optional<std::wstring>(L"epsilon"));
    EXPECT_EQ(tree.GetItemText(a), L"gamma");
}

TEST_F(TreeView, TheIndentHasAFloorAndTheDriverSelectsRowsByTheirText) {
    HTREEITEM a = tree.InsertItem(L"alpha");
    HTREEITEM child = tree.InsertItem(L"inside", a);
    // Without expanding, the child has no visible row and so no rectangle to measure.
    tree.Expand(a, TVE_EXPAND);
    CRect before;
    ASSERT_TRUE(tree.GetItemRect(child, &before, TRUE));
    EXPECT_EQ(tree.GetIndent(), 19u);
    tree.SetIndent(0);
    EXPECT_EQ(tree.GetIndent(), 5u);
    CRect after;
    ASSERT_TRUE(tree.GetItemRect(child, &after, TRUE));
    // The child's label lies two indents in, one for the root level and one for its own: 38 pixels
    // before and 10 after, a difference of 28.
    EXPECT_EQ(before.left - after.left, 2 * (19 - 5)) << "a child of a root, with lines at the root";
    EXPECT_TRUE(kv::wnd::Select(tree.GetSafeHwnd(), L"inside"));
    EXPECT_EQ(tree.GetSelectedItem(), child);
    EXPECT_EQ(tree.GetPrevVisibleItem(child), a);
}

// ---- rich edit ----

TEST(RichEdit, FindsDownUpByWholeWordAndCase) {
    Host host;
    host.CreateEx(0, nullptr, L"host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr);
    CRichEditCtrl edit;
    ASSERT_TRUE(
        edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(0, 0, 100, 50), &host, 7));
    // Twenty characters, the line break counting as one. The words start at 0, 5, 11 and 16, which
    // are the positions the table refers to.
    edit.SetWindowText(L"Bolt bolts BOLT\nbolt");
    EXPECT_EQ(edit.GetTextLength(), 20);
    struct Case {
        const wchar_t* text;
        DWORD flags;
        LONG from;
        LONG to;
        LONG found;
    };
    // A limit of -1 means the end of the text. Matching case skips "Bolt" and finds the start of
    // "bolts" at 5; whole words skip "bolts" as well. Without FR_DOWN the search runs backwards,
    // so from 20 to 0 it meets the last word, 16, first. The range 6 to 9 is too short to hold
    // four characters.
    const Case cases[] = {
        {L"bolt", FR_DOWN, 0, -1, 0},
        {L"bolt", FR_DOWN | FR_MATCHCASE, 0, -1, 5},
        {L"bolt", FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD, 0, -1, 16},
        {L"bolt", FR_DOWN | FR_WHOLEWORD, 1, -1, 11},
        {L"bolt", 0, 20, 0, 16},
        {L"bolt", FR_WHOLEWORD, 15, 0, 11},
        {L"bolt", FR_DOWN, 6, 9, -1},
        {L"nut", FR_DOWN, 0, -1, -1},
    };
    for (const Case& c : cases) {
        FINDTEXTEXW find{{c.from, c.to}, c.text, {0, 0}};
        EXPECT_EQ(edit.FindText(c.flags, &find), c.found) << kv::ToUtf8(c.text) << " " << c.flags;
        if (c.found >= 0) {
            // The end of the found range is exclusive, so it is the start plus the four letters of
            // "bolt".
            EXPECT_EQ(find.chrgText.cpMax, c.found + 4);
        }
    }

    edit.SetSel(0, 4);
    edit.Clear(); // refused while read-only
    EXPECT_EQ(edit.GetTextLength(), 20);
    // Read-only stops Clear but not this call: "Bolt" gives way to "Nut", and an empty selection
    // is left behind the new text at 3, which the next check reads as 3 * 100 + 3.
    edit.ReplaceSel(L"Nut");
    LONG start = 0;
    LONG end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start * 100 + end, 303);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"Nut bolts BOLT\nbolt");
}

// ---- spin buttons and sliders ----

/// A slider that records the scroll codes reflected back to it from its parent.
class RecordingSlider : public CSliderCtrl {
public:
    std::vector<int> codes;

protected:
    // ON_WM_HSCROLL_REFLECT binds to a member of exactly this name and these parameters, so
    // neither can be changed alone.
    void HScroll(UINT code, UINT) { codes.push_back(static_cast<int>(code)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RecordingSlider, CSliderCtrl)
ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()

TEST_F(ControlTest, SpinStepsItsBuddyWithinTheRangeAndTheParentMayRefuse) {
    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &host_, 10));
    CSpinButtonCtrl spin;
    // UDS_AUTOBUDDY takes the window before this one as the buddy, so the edit has to be created
    // first. UDS_SETBUDDYINT makes the spin button write its position there as text.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_AUTOBUDDY, CRect(60, 0, 76, 20),
                            &host_, 11));
    EXPECT_EQ(spin.GetBuddy()->GetSafeHwnd(), buddy.GetSafeHwnd());
    spin.SetRange32(-2, 3);
    // The answer is the previous position, 0; the new one is clamped to the range, from 9 to 3.
    EXPECT_EQ(spin.SetPos32(9), 0);
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, L"3"); // clamped, shown in the buddy
    buddy.SetWindowText(L"1");
    EXPECT_EQ(spin.GetPos32(), 1); // the buddy's text wins
    host_.log.clear();
    EXPECT_TRUE(kv::wnd::StepSpin(spin, 1));
    EXPECT_EQ(spin.GetPos32(), 2);
    ASSERT_FALSE(host_.log.empty());
    // Only the first line is compared: UDN_DELTAPOS must come before the change that the new text
    // causes in the buddy.
    EXPECT_EQ(host_.log.front(), "notify 11 code " + std::to_string(int(UDN_DELTAPOS)));
    // Five steps from 2 would give 7; the position stops at the upper limit 3 and the call still
    // succeeds.
    EXPECT_TRUE(kv::wnd::StepSpin(spin, 5));
    EXPECT_EQ(spin.GetPos32(), 3);
    buddy.SetWindowText(L"abc");
    BOOL error = FALSE;
    // A buddy text that is not a number is reported through the error flag.
    spin.GetPos32(&error);
    EXPECT_TRUE(error);
}

TEST_F(ControlTest, SliderMovesReachTheSliderThroughItsParent) {
    RecordingSlider slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &host_, 12));
    slider.SetRange(10, 20);
    slider.SetPos(5);
    EXPECT_EQ(slider.GetPos(), 10);
    EXPECT_TRUE(slider.codes.empty()); // code sets send nothing
    // The slider tells its parent, and the parent reflects the message back to HScroll. The target
    // 30 is clamped to 20, and the move ends with TB_ENDTRACK after the position code.
    EXPECT_TRUE(kv::wnd::MoveSlider(slider, 30));
    EXPECT_EQ(slider.GetPos(), 20);
    EXPECT_EQ(slider.codes, (std::vector<int>{TB_THUMBPOSITION, TB_ENDTRACK}));
}

/// A mouse move over `window` at (x, y) of its client area, as a parent relays it to its tip.
void RelayMove(CToolTipCtrl& tip, CWnd& window, int x, int y) {
    // The point is packed into lParam in the window's own client coordinates, so the same numbers
    // mean different places for label and for host_. The time and the screen point stay zero.
    MSG move{window.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, {}};
    tip.RelayEvent(&move);
}

TEST_F(ControlTest, TipsShowTheTextOfTheToolUnderTheMouseWrappedAtTheMaximumWidthInTheTipsFont) {
    CStatic label;
    ASSERT_TRUE(label.Create(L"bracket", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &host_, 411));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host_));
    const wchar_t* kLong = L"the part's path and its configuration, long enough to wrap";
    ASSERT_TRUE(tip.AddTool(&label, kLong));
    // A rectangle of the host is a tool of its own (a tab item's).
    const CRect item(200, 0, 218, 18);
    // The tool covers x from 200 to 218 and y from 0 to 18 of the host, under id 2; a move at
    // (205, 5) is inside and one at (300, 200) is not.
    ASSERT_TRUE(tip.AddTool(&host_, L"Features", &item, 2));
    // What the user reads over the host.
    const auto shown = [&] {
        return std::wstring(CToolTipCtrl::ShownTipText(host_.GetSafeHwnd()).GetString());
    };
    const auto tipRect = [&] {
        CRect rect;
        tip.GetWindowRect(&rect);
        return rect;
    };

    RelayMove(tip, label, 5, 5);
    EXPECT_EQ(shown(), kLong);
    const CRect oneLine = tipRect();
    RelayMove(tip, host_, 205, 5);
    EXPECT_EQ(shown(), L"Features");
    RelayMove(tip, host_, 300, 200);
    EXPECT_EQ(shown(), L"") << "off every tool";

    // The answer is the previous limit; -1 means that none was set, which is why oneLine was
    // measured on a single line.
    EXPECT_EQ(tip.SetMaxTipWidth(120), -1);
    RelayMove(tip, label, 5, 5);
    const CRect wrapped = tipRect();
    EXPECT_LT(wrapped.Width(), oneLine.Width());
    EXPECT_GT(wrapped.Height(), oneLine.Height()) << "the text wraps onto more lines";

    CFont large;
    // The size is in tenths of a point, so 160 asks for 16 points.
    ASSERT_TRUE(large.CreatePointFont(160, L"Lucida Sans Unicode"));
    tip.SetFont(&large);
    // The mouse first leaves the tools, so that the next move onto label shows the tip afresh and
    // measures it with the new font.
    RelayMove(tip, host_, 300, 200);
    RelayMove(tip, label, 5, 5);
    EXPECT_GT(tipRect().Height(), wrapped.Height()) << "measured in the tip's own font";

    // The owner updates the text as what the tool shows changes; an empty text shows no tip.
    tip.UpdateTipText(L"bracket-v2", &label);
    RelayMove(tip, host_, 300, 200);
    RelayMove(tip, label, 5, 5);
    EXPECT_EQ(shown(), L"bracket-v2");
    tip.UpdateTipText(L"", &label);
    RelayMove(tip, host_, 300, 200);
    RelayMove(tip, label, 5, 5);
    EXPECT_EQ(shown(), L"");
    // Brings back a text that would show, so the empty result below can only come from Activate.
    tip.UpdateTipText(L"bracket-v2", &label);
    tip.Activate(FALSE);
    RelayMove(tip, label, 6, 6);
    EXPECT_EQ(shown(), L"") << "an inactive control shows nothing";
}

TEST_F(ControlTest, PointFontsReachControlsAndDieWithTheirObject) {
    // A baseline, because other objects may already be alive; only the difference is checked.
    const std::size_t before = kv::gdi::LiveObjectCount();
    {
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(80, L"Segoe UI"));
        EXPECT_FALSE(font.CreatePointFont(90, L"Tahoma")); // one font per object
        LOGFONTW logical{};
        ASSERT_EQ(font.GetLogFont(&logical), static_cast<int>(sizeof(LOGFONTW)));
        // 80 tenths are 8 points, and 8 * 96 / 72 = 10.67 rounds to 11. The negative sign asks for
        // the character height rather than the cell height.
        EXPECT_EQ(logical.lfHeight, -11); // 8 points at 96 DPI
        EXPECT_EQ(std::wstring(logical.lfFaceName), L"Segoe UI");
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &host_, 20));
        edit.SetFont(&font);
        EXPECT_EQ(edit.GetFont()->GetSafeHandle(), font.GetSafeHandle());
        // SetFont shares the font's handle with the edit instead of creating a second font, so the
        // count rises by one only. The font must therefore outlive its use by the control.
        EXPECT_EQ(kv::gdi::LiveObjectCount(), before + 1);
    }
    // Leaving the block destroys the edit first and then the font, in reverse order of
    // declaration, and the count returns to the baseline.
    EXPECT_EQ(kv::gdi::LiveObjectCount(), before);
}

TEST_F(ControlTest, ScrollBarsComeAndGoWithTheRangeAndChildrenScroll) {
    CRect client;
    host_.GetClientRect(&client);
    CEdit child;
    ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, CRect(10, 20, 60, 40), &host_, 30));
    // Positional fields: range 0 to 499, page 300, position 900. The largest position is 499 - 300
    // + 1 = 200, so 900 is cut to that.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 499, 300, 900, 0};
    EXPECT_EQ(::SetScrollInfo(host_, SB_VERT, &info, TRUE), 200); // limited to max - page + 1
    EXPECT_TRUE(host_.GetStyle() & WS_VSCROLL);
    CRect narrower;
    host_.GetClientRect(&narrower);
    // The bar takes its width out of the client area, so layout code must read the client
    // rectangle again after the range changes.
    EXPECT_EQ(narrower.Width(), client.Width() - GetSystemMetrics(SM_CXVSCROLL));
    SCROLLINFO read{};
    read.cbSize = sizeof(SCROLLINFO);
    ASSERT_TRUE(host_.GetScrollInfo(SB_VERT, &read, SIF_ALL));
    EXPECT_EQ(read.nTrackPos, 200);
    // With a range of 0 to 0 there is nothing to scroll, and the bar is removed together with its
    // style.
    info = {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    ::SetScrollInfo(host_, SB_VERT, &info, TRUE);
    EXPECT_FALSE(host_.GetStyle() & WS_VSCROLL);

    // Scrolling the parent's content also moves its child windows: the edit's top goes from 20 to
    // 5 and its bottom from 40 to 25.
    host_.ScrollWindow(0, -15);
    CRect moved;
    child.GetWindowRect(&moved);
    host_.ScreenToClient(&moved);
    EXPECT_EQ(moved, CRect(10, 5, 60, 25));
}

TEST_F(ControlTest, DeferredMovesApplyTogetherAndAFailedStepDropsThem) {
    CEdit a, b;
    ASSERT_TRUE(a.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host_, 31));
    ASSERT_TRUE(b.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host_, 32));
    HDWP positions = BeginDeferWindowPos(2);
    // The returned handle replaces the old one, as the call may answer a different handle or null.
    positions = DeferWindowPos(positions, a, nullptr, 5, 6, 20, 30, SWP_NOZORDER);
    positions = DeferWindowPos(positions, b, nullptr, 50, 60, 20, 30, SWP_NOZORDER);
    CRect r;
    a.GetWindowRect(&r);
    // GetWindowRect answers screen coordinates; they are turned into the host's before comparing
    // with the positions given above.
    host_.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(0, 0, 10, 10)); // nothing moves before the end
    EXPECT_TRUE(EndDeferWindowPos(positions));
    a.GetWindowRect(&r);
    host_.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(5, 6, 25, 36));

    positions = BeginDeferWindowPos(1);
    // A step without a window fails and discards the whole set, so the handle still kept in
    // positions is no longer valid and ending it fails too.
    EXPECT_EQ(DeferWindowPos(positions, nullptr, nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(positions));
}

/// An owner-drawn list box that records what it was asked to draw and the brush it answers.
class DrawnList : public CListBox {
public:
    std::vector<std::pair<int, UINT>> drawn; ///< item, state
    // A member, so the brush stays alive as long as the list that hands out its handle.
    CBrush field{RGB(1, 2, 3)};

    void DrawItem(LPDRAWITEMSTRUCT item) override {
        // Records the request and paints nothing, so the pixels of a row keep the background
        // brush.
        drawn.emplace_back(static_cast<int>(item->itemID), item->itemState);
    }
    // Reached through the reflected colour message; the brush returned here fills the background.
    HBRUSH CtlColor(CDC*, UINT) { return field; }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DrawnList, CListBox)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

/// An owner-drawn combo box that measures its items 21 pixels high and records draw requests.
class DrawnCombo : public CComboBox {
public:
    std::vector<int> drawn;
    HWND coloured = nullptr;

    // Answers for the closed field as well as for the list rows; both heights are read back in the
    // test.
    void MeasureItem(LPMEASUREITEMSTRUCT item) override { item->itemHeight = 21; }
    void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(static_cast<int>(item->itemID)); }

protected:
    LRESULT OnListColour(WPARAM wParam, LPARAM lParam) {
        // For this message lParam is the handle of the drop-down list, a window apart from the
        // combo itself. It is kept to be compared with the handle the combo reports, and Default
        // then lets the usual handling go on.
        coloured = reinterpret_cast<HWND>(lParam);
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DrawnCombo, CComboBox)
ON_MESSAGE(WM_CTLCOLORLISTBOX, OnListColour)
END_MESSAGE_MAP()

TEST_F(ControlTest, OwnerDrawnListBoxDrawsItsVisibleRowsOnItsBackground) {
    DrawnList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 30),
                            &host_, 7));
    // Set before any row exists: with LBS_OWNERDRAWFIXED one height serves the whole list.
    list.SetItemHeight(0, 13);
    for (const wchar_t* text : {L"a", L"b", L"c"})
        list.AddString(text);
    list.SetCurSel(1);
    list.UpdateWindow();
    // Two rows of 13 pixels fit the client (30 less the border); the third starts below it.
    ASSERT_EQ(list.drawn.size(), 3u);
    EXPECT_EQ(list.drawn[0], std::make_pair(0, 0u));
    EXPECT_EQ(list.drawn[1], std::make_pair(1, UINT(ODS_SELECTED)));
    CRect row;
    ASSERT_EQ(list.GetItemRect(1, &row), 0);
    EXPECT_EQ(row.top, 13);
    CClientDC dc(&list);
    // The point lies in the third row, which DrawItem left unpainted, so the colour there comes
    // from the brush that CtlColor returned.
    EXPECT_EQ(dc.GetPixel(row.right - 1, 27), RGB(1, 2, 3));
}

TEST_F(ControlTest, OwnerDrawnComboMeasuresOpensItsListAndTakesAClickedItem) {
    DrawnCombo combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                     CRect(0, 0, 100, 20), &host_, 9));
    combo.AddString(L"one");
    combo.AddString(L"two");
    // Index -1 asks for the height of the closed field; 0 asks for the first row of the list.
    EXPECT_EQ(combo.GetItemHeight(-1), 21);
    EXPECT_EQ(combo.GetItemHeight(0), 21);
    combo.ShowDropDown(TRUE);
    COMBOBOXINFO info{};
    // The size must be filled in before the call, as with other structures of this kind.
    info.cbSize = sizeof info;
    ASSERT_TRUE(combo.SendMessage(CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(combo.coloured, info.hwndList);
    EXPECT_EQ(::SendMessageW(info.hwndList, LB_GETCOUNT, 0, 0), 2);
    ::UpdateWindow(info.hwndList);
    EXPECT_EQ(combo.drawn, (std::vector<int>{0, 1}));
    host_.log.clear();
    // Rows are 21 pixels high, so y = 25 is in the second one, which covers 21 to 42. The click
    // also closes the list.
    ASSERT_TRUE(kv::wnd::ClickAt(info.hwndList, POINT{5, 25}));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(host_.log, (Log{"command 9 code " + std::to_string(CBN_SELCHANGE),
                              "command 9 code " + std::to_string(CBN_SELENDOK),
                              "command 9 code " + std::to_string(CBN_CLOSEUP)}));
}

/// A list that refuses column tracking when told to.
class TrackedList : public CListCtrl {
public:
    bool refuse = false;

protected:
    // The header is a child of the list, so its notices arrive here and not at the list's parent.
    // A result of 1 with TRUE refuses the drag or the double-click; the rest goes on to the base
    // class.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        const UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
        if (refuse && (code == HDN_BEGINTRACKW || code == HDN_DIVIDERDBLCLICKW)) {
            *result = 1;
            return TRUE;
        }
        return CListCtrl::OnNotify(wParam, lParam, result);
    }
};

TEST_F(ControlTest, ReportViewRowsScrollHitTestAndResizeThroughTheHeader) {
    TrackedList list;
    // 200 x 100 client: a 24-pixel header and rows of 16 + 4 pixels, so three whole rows.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &host_, 4));
    for (int column = 0; column < 3; ++column)
        list.InsertColumn(column, L"c", LVCFMT_LEFT, 100);
    for (int row = 0; row < 6; ++row)
        list.InsertItem(row, L"r");
    // (100 - 24) / 20 = 3.8, and only whole rows count.
    EXPECT_EQ(list.GetCountPerPage(), 3);
    CRect rect;
    ASSERT_TRUE(list.GetItemRect(1, &rect, LVIR_BOUNDS));
    // Row 1 begins at 24 + 20 = 44. Its width is that of the three columns, 300, and so reaches
    // beyond the 200-pixel client.
    EXPECT_EQ(rect, CRect(0, 44, 300, 64));
    LVHITTESTINFO hit{};
    hit.pt = POINT{150, 50};
    EXPECT_EQ(list.SubItemHitTest(&hit), 1);
    EXPECT_EQ(hit.iSubItem, 1);

    // Sideways there are only 300 - 200 = 100 pixels to scroll. Downwards 21 pixels are more than
    // one row of 20, and the list moves by whole rows, so row 2 becomes the top one.
    EXPECT_TRUE(list.Scroll(CSize(250, 21)));
    EXPECT_EQ(list.GetScrollPos(SB_HORZ), 100); // no further than the content
    EXPECT_EQ(list.GetTopIndex(), 2);
    ASSERT_TRUE(list.GetItemRect(2, &rect, LVIR_BOUNDS));
    // The scrolled rectangle starts at -100, and the top row sits right below the 24-pixel header.
    EXPECT_EQ(rect, CRect(-100, 24, 200, 44));
    EXPECT_TRUE(list.EnsureVisible(0, FALSE));
    EXPECT_EQ(list.GetTopIndex(), 0);

    HWND header = list.GetHeaderCtrl()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(header));
    // The divider after column 1 sits at 200 - 100 scrolled = 100.
    list.refuse = true;
    // One pixel beside the divider still counts as on it, so this tries to start a resize, which
    // the list refuses.
    kv::wnd::ClickAt(header, POINT{101, 5});
    EXPECT_EQ(list.GetColumnWidth(1), 100);
    ::SendMessageW(header, WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, 5));
    EXPECT_EQ(list.GetColumnWidth(1), 100);
    list.refuse = false;
    ::SendMessageW(header, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 5));
    ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(130, 5));
    // The drag went from 100 to 130, so the column grew by 30.
    EXPECT_EQ(list.GetColumnWidth(1), 130);
}

TEST_F(ControlTest, ListViewReportsColumnClicksAndDoubleClicksToItsParent) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 100), &host_, 7));
    for (int column = 0; column < 3; ++column)
        list.InsertColumn(column, L"c", LVCFMT_LEFT, 100);
    for (int row = 0; row < 2; ++row)
        list.InsertItem(row, L"r");
    HWND header = list.GetHeaderCtrl()->GetSafeHwnd();
    const std::string columnClick = "notify 7 code " + std::to_string(int(LVN_COLUMNCLICK)) + " column 1";
    const std::string doubleClick = "notify 7 code " + std::to_string(int(NM_DBLCLK));
    // Filters the log, because the clicks may bring other notices that are not the subject here.
    auto notices = [&](const std::string& code) {
        Log kept;
        for (const std::string& line : host_.log)
            if (line == code)
                kept.push_back(line);
        return kept;
    };

    // A press and release on one column, away from its dividers, clicks it; a press released
    // on another column, or a drag of a divider, clicks nothing.
    host_.log.clear();
    // Column 1 covers 100 to 200, so 150 is its middle, far from both dividers.
    ASSERT_TRUE(kv::wnd::ClickAt(header, POINT{150, 5}));
    EXPECT_EQ(notices(columnClick), Log{columnClick});
    host_.log.clear();
    ::SendMessageW(header, WM_LBUTTONDOWN, 0, MAKELPARAM(150, 5));
    ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(250, 5));
    kv::wnd::ClickAt(header, POINT{100, 5});
    EXPECT_TRUE(notices(columnClick).empty());
    // This style stops the header from acting as a row of buttons, so the same click that was
    // reported before is now silent.
    list.ModifyStyle(0, LVS_NOSORTHEADER);
    kv::wnd::ClickAt(header, POINT{150, 5});
    EXPECT_TRUE(notices(columnClick).empty());

    // A double-click selects the row under it and tells the parent which row it was.
    host_.log.clear();
    // Below the 24-pixel header, y = 50 falls in row 1, which covers 44 to 64. The last argument
    // makes the click a double one.
    ASSERT_TRUE(kv::wnd::ClickAt(list.GetSafeHwnd(), POINT{10, 50}, true));
    EXPECT_EQ(notices(doubleClick), Log{doubleClick});
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
}

TEST(ImageLists, KeepAlphaAtThirtyTwoBitsAndMaskTheMaskColour) {
    // Two 2 x 1 images in one strip: a 32-bit section with alpha, and its mask colour pixel.
    BITMAPINFO info{};
    // Four pixels wide and one high; the negative height stores rows from the top down.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP strip = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    ASSERT_NE(strip, nullptr);
    // Bytes run blue, green, red, alpha. The first pixel is thus RGB(30, 20, 10) with alpha 40,
    // and the second has the mask colour, 192 in all three channels.
    const BYTE pixels[16] = {10, 20, 30, 40, 192, 192, 192, 255, 1, 2, 3, 4, 5, 6, 7, 8};
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(SetDIBits(screen, strip, 0, 1, pixels, &info, DIB_RGB_COLORS), 1);
    ReleaseDC(nullptr, screen);
    for (UINT depth : {ILC_COLOR32, ILC_COLOR24}) {
        SCOPED_TRACE(depth);
        CImageList list;
        ASSERT_TRUE(list.Create(2, 1, depth | ILC_MASK, 2, 1));
        CBitmap bitmap;
        // The strip is only lent to the wrapper. It has to be detached before bitmap goes out of
        // scope, or its destructor would delete the strip that the second pass and DeleteObject
        // still need.
        bitmap.Attach(strip);
        // The answer is the index of the first new image; the 4-pixel strip is cut into two images
        // of width 2.
        EXPECT_EQ(list.Add(&bitmap, RGB(192, 192, 192)), 0);
        bitmap.Detach();
        EXPECT_EQ(list.GetImageCount(), 2);
        kv::ctl::ImagePixel pixel;
        ASSERT_TRUE(kv::ctl::GetImagePixel(list, 0, 0, 0, pixel));
        EXPECT_EQ(pixel.colour, RGB(30, 20, 10));
        // Only the 32-bit list keeps the pixel's alpha of 40; the 24-bit one answers fully opaque.
        EXPECT_EQ(pixel.alpha, depth == ILC_COLOR32 ? 40 : 255);
        ASSERT_TRUE(kv::ctl::GetImagePixel(list, 0, 1, 0, pixel));
        EXPECT_TRUE(pixel.transparent);
        // With two images, index 2 is one past the last and is refused.
        EXPECT_FALSE(kv::ctl::GetImagePixel(list, 2, 0, 0, pixel));
    }
    // Both lists went with their loop passes, so none may be left.
    EXPECT_EQ(kv::ctl::LiveImageListCount(), 0u);
    DeleteObject(strip);
    // A width of zero is refused and gives no list.
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR24, 1, 1), nullptr);
}

TEST(ImageLists, CommonControlsAnswerTheirVersionByName) {
    HMODULE module = LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(module, nullptr);
    auto version = reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(module, "DllGetVersion"));
    ASSERT_NE(version, nullptr);
    DLLVERSIONINFO info{};
    // cbSize is still zero here, and the function refuses a structure whose size it does not know.
    EXPECT_EQ(version(&info), E_INVALIDARG);
    info.cbSize = sizeof info;
    ASSERT_EQ(version(&info), S_OK);
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 10u);
    kv::ctl::SetCommonControlsVersion(5, 82);
    ASSERT_EQ(version(&info), S_OK);
    EXPECT_EQ(info.dwMajorVersion, 5u);
    // The version set above outlasts the calls, so it is put back for whatever reads it later.
    kv::ctl::SetCommonControlsVersion(6, 10);
    EXPECT_TRUE(FreeLibrary(module));
}

/// A window holding a tool bar: command 11 has a handler, 12 an update handler that checks it.
class BarHost : public CWnd {
public:
    int clicked = 0;

protected:
    void OnEleven() { ++clicked; }
    // Runs when the bar asks for the state of command 12, not when its button is clicked.
    void OnUpdateTwelve(CCmdUI* state) {
        state->Enable(TRUE);
        state->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BarHost, CWnd)
ON_COMMAND(11, OnEleven)
ON_UPDATE_COMMAND_UI(12, OnUpdateTwelve)
END_MESSAGE_MAP()

TEST_F(ControlTest, ToolBarButtonsTakeTheirStateFromTheOwnersHandlers) {
    BarHost owner;
    // The bar needs an owner whose message map has the handlers, so host_ is not used here.
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"Bar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&owner, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    EXPECT_EQ(bar.GetBarStyle(), DWORD(CBRS_TOP));
    EXPECT_EQ(bar.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
    const UINT ids[] = {11, ID_SEPARATOR, 12, 13};
    ASSERT_TRUE(bar.SetButtons(ids, 4));
    bar.SetSizes(CSize(24, 22), CSize(16, 15));
    // Positions count the separator: 11 is at 0, the separator at 1 and 12 at 2.
    EXPECT_EQ(bar.GetItemID(2), 12u);
    // Button states change only when this message asks the owner's handlers. TRUE also disables
    // buttons whose command has no handler, which is how 13 becomes disabled.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, 11));
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONCHECKED, 12));
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, 13)); // no handler
    SIZE size{};
    bar.SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    // Three buttons of 24 pixels and a separator of 8 make 80.
    EXPECT_EQ(size.cx, 3 * 24 + 8);
    kv::wnd::ClickAt(bar, POINT{5, 5});
    // Skips two buttons and the separator: x = 56 is where button 13 starts, and 5 more lands
    // inside it.
    kv::wnd::ClickAt(bar, POINT{24 + 8 + 24 + 5, 5}); // disabled 13
    EXPECT_EQ(owner.clicked, 1);
}

class DrawnTabs : public CTabCtrl {
public:
    std::vector<std::pair<int, UINT>> drawn;
    // Keeps the item and its state, so that order and selection can be compared in one step.
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        drawn.emplace_back(static_cast<int>(item->itemID), item->itemState);
    }
};

TEST_F(ControlTest, TabClicksAskBeforeChangingAndOwnerDrawnTabsAreDrawnByTheirOwner) {
    DrawnTabs tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(0, 0, 300, 100), &host_, 3));
    tabs.InsertItem(0, L"One");
    tabs.InsertItem(1, L"Two");
    EXPECT_EQ(tabs.GetCurSel(), 0);
    CRect second;
    ASSERT_TRUE(tabs.GetItemRect(1, &second));
    EXPECT_EQ(second.left, 3 * 8 + 12); // three characters of the 16-pixel font and the padding
    host_.log.clear();
    kv::wnd::ClickAt(tabs, second.CenterPoint());
    EXPECT_EQ(tabs.GetCurSel(), 1);
    // The question comes before the change, and Host leaves its answer to the base class, so the
    // change goes ahead.
    EXPECT_EQ(host_.log, (Log{"notify 3 code " + std::to_string(int(TCN_SELCHANGING)),
                              "notify 3 code " + std::to_string(int(TCN_SELCHANGE))}));
    // Answers the tab selected before, 1, and selects the first again for the drawing check below.
    EXPECT_EQ(tabs.SetCurSel(0), 1); // from code: no notification
    tabs.UpdateWindow();
    EXPECT_EQ(tabs.drawn, (std::vector<std::pair<int, UINT>>{{0, ODS_SELECTED}, {1, 0}}));
    CRect display(0, 0, 300, 100);
    tabs.AdjustRect(FALSE, &display);
    // The tab row takes the top 24 pixels, and the page area begins below it.
    EXPECT_EQ(display.top, 24);
}

// ---- check list box ----

TEST_F(ControlTest, CheckListBoxTogglesByItsBoxOrSpaceAndKeepsTicksWithTheirRows) {
    CCheckListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 150, 100), &host_, 61));
    for (const wchar_t* text : {L"a", L"b", L"c"})
        list.AddString(text);
    const int row = list.GetItemHeight(0);
    ASSERT_GT(row, 0);
    // A click on the second row's box ticks it and tells the parent; one on its text only selects.
    ASSERT_TRUE(kv::wnd::ClickAt(list.m_hWnd, POINT{2, row + 1}));
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(host_.log.back(), Command(61, CLBN_CHKCHANGE));
    // Twenty pixels past the box is on the text of the third row, which is selected without being
    // ticked.
    ASSERT_TRUE(kv::wnd::ClickAt(list.m_hWnd, POINT{list.CheckBoxWidth() + 20, 2 * row + 1}));
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.GetCheck(2), 0);
    // Space toggles the current row; a disabled row keeps its tick.
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(list.GetCheck(2), 1);
    list.Enable(2, FALSE);
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(list.GetCheck(2), 1);
    // Removing a row moves the ticks below it up with their rows.
    list.DeleteString(0);
    // Rows b and c were ticked at 1 and 2 and now stand at 0 and 1.
    EXPECT_EQ(list.GetCheck(0), 1);
    EXPECT_EQ(list.GetCheck(1), 1);
    list.InsertString(0, L"z");
    // The new row starts unticked and pushes b's tick down to 1, so ticks move with their rows in
    // both directions.
    EXPECT_EQ(list.GetCheck(0), 0);
    EXPECT_EQ(list.GetCheck(1), 1);
    list.ResetContent();
    // Asking for a row that no longer exists answers unticked.
    EXPECT_EQ(list.GetCheck(0), 0);
}

} // namespace
