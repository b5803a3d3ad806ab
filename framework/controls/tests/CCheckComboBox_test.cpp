// The check combo box: the joined text and its buffer rules, the list that stays open while
// items are clicked, the all item, and one selection change per click.
#include "framework/controls/CCheckComboBox.h"

#include "platform/mfc/window/WindowDriver.h"
#include "platform/win32/SystemInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Counts the selection changes its check combo reports.
class Dialog : public CWnd {
public:
    int changes = 0;

protected:
    void OnChanged() { ++changes; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Dialog, CWnd)
ON_CBN_SELCHANGE(20, OnChanged)
END_MESSAGE_MAP()

class CheckCombo : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(font_.CreatePointFont(80, L"Segoe UI"));
        ASSERT_TRUE(dialog_.CreateEx(0, nullptr, L"Simplify", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                                     nullptr, 0));
        dialog_.SetFont(&font_);
        ASSERT_TRUE(combo_.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 30), &dialog_, 20));
        for (const wchar_t* text : {L"All", L"a", L"b", L"c"})
            combo_.AddString(text);
    }
    void TearDown() override {
        kv::sys::ResetForTests();
        kv::wnd::ResetForTests();
    }

    CString Text() {
        CString text;
        combo_.GetWindowText(text);
        return text;
    }
    /// Opens the list and answers it.
    HWND Open() {
        combo_.ShowDropDown(TRUE);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        combo_.SendMessage(CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info.hwndList;
    }
    /// Clicks item `index` of the open list, as the mouse would.
    void ClickItem(HWND list, int index) {
        const int height = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        kv::wnd::ClickAt(list, POINT{30, index * height + height / 2});
    }
    bool Checked(int index) { return combo_.GetItemData(index) != 0; }

    CFont font_;
    Dialog dialog_;
    CCheckComboBox combo_;
};

TEST_F(CheckCombo, JoinsTickedItemsWithTheListSeparator) {
    EXPECT_EQ(Text(), CString(L""));
    EXPECT_EQ(combo_.GetWindowTextLength(), 0);
    combo_.SetCheck(1, TRUE);
    combo_.SetCheck(2, TRUE);
    kv::sys::SetListSeparator(L",");
    EXPECT_EQ(Text(), CString(L"a, b"));
    kv::sys::SetListSeparator(L"");
    combo_.SetCheck(3, FALSE); // any change builds the text again
    EXPECT_EQ(Text(), CString(L"a; b"));
    EXPECT_EQ(combo_.SetCheck(9, TRUE), CB_ERR);
}

TEST_F(CheckCombo, AShortBufferGetsACutTextAndTheFullLength) {
    combo_.SetCheck(1, TRUE);
    combo_.SetCheck(3, TRUE); // "a, c"
    wchar_t buffer[3] = {L'x', L'x', L'x'};
    EXPECT_EQ(combo_.SendMessage(WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::wstring(buffer), L"a,");
    buffer[0] = L'x';
    EXPECT_EQ(combo_.SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(buffer[0], L'x') << "a buffer of size 0 is not written";
    EXPECT_EQ(combo_.SendMessage(WM_GETTEXT, 3, 0), 0);
}

TEST_F(CheckCombo, ItemsAreMeasuredFromTheFont) {
    // The 8-point font is 11 pixels high here; no external leading; 2 pixels more.
    EXPECT_EQ(combo_.GetItemHeight(0), 13);
    EXPECT_EQ(combo_.GetItemHeight(-1), 13);
}

TEST_F(CheckCombo, ClicksTickItemsKeepTheListOpenAndReportOnceEach) {
    combo_.SetAllIndex(0);
    HWND list = Open();
    ASSERT_TRUE(::IsWindow(list));
    ClickItem(list, 0);
    EXPECT_TRUE(Checked(0) && Checked(1) && Checked(2) && Checked(3)) << "the all item ticks every item";
    EXPECT_TRUE(combo_.GetDroppedState());
    EXPECT_EQ(dialog_.changes, 1);
    ClickItem(list, 2);
    EXPECT_FALSE(Checked(2));
    EXPECT_FALSE(Checked(0)) << "clearing any item clears the all item";
    ClickItem(list, 2);
    EXPECT_TRUE(Checked(0)) << "ticking the last clear item ticks the all item again";
    EXPECT_EQ(dialog_.changes, 3);
    EXPECT_EQ(combo_.GetCurSel(), CB_ERR);
    EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), -1);
    ::SendMessageW(list, WM_CHAR, L' ', 0); // the list's current item: the last one clicked
    EXPECT_FALSE(Checked(2));
    EXPECT_TRUE(Checked(0)) << "the space key has no all-item rule";
    EXPECT_EQ(dialog_.changes, 4);
}

TEST_F(CheckCombo, AListWithoutItemHeightIgnoresClicks) {
    HWND list = Open();
    ::SendMessageW(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(0, 0));
    kv::wnd::ClickAt(list, POINT{30, 5});
    EXPECT_FALSE(Checked(0));
    EXPECT_EQ(dialog_.changes, 0);
}

} // namespace
