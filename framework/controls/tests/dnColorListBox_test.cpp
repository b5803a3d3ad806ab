// The owner-drawn colour list boxes: row colours from selection and focus, the horizontal
// extent, and the menu command the Simplify box forwards to its page.
#include "framework/controls/dnColorListBox.h"

#include "platform/mfc/window/WindowDriver.h"
#include "platform/win32/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

/// Stands for the Simplify find page that holds the box.
class Page : public CWnd, public dnfrsResultSelectionOwner {
public:
    int cleared = 0;
    void ClearResultSelection() override { ++cleared; }
};

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;

class ColorListBox : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            page_.CreateEx(0, nullptr, L"Find", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override { kv::wnd::ResetForTests(); }

    /// The colour of row `row`'s right end after the list painted itself.
    static COLORREF RowColour(CListBox& list, int row) {
        list.UpdateWindow();
        CRect rect;
        list.GetItemRect(row, &rect);
        CClientDC dc(&list);
        return dc.GetPixel(rect.right - 2, rect.top + 1);
    }

    Page page_;
};

TEST_F(ColorListBox, RowsShowTheFieldColourAndTheSelectionHighlight) {
    dnColorListBox list;
    ASSERT_TRUE(list.Create(kStyle, CRect(0, 0, 120, 60), &page_, 10));
    list.SetItemHeight(0, 13);
    list.AddString(L"abcdefghijk");
    list.AddString(L"ab");
    list.SetCurSel(0);
    EXPECT_EQ(RowColour(list, 0), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(RowColour(list, 1), dnColorListBox::kFieldColour);
    // Drawing refits the extent: the widest row is 11 characters of 9 pixels, 99 pixels.
    EXPECT_EQ(list.GetHorizontalExtent(), 79);
}

TEST_F(ColorListBox, HorizontalExtentIsFourFifthsOfTheWidestRowAndZeroWhenEmpty) {
    dnColorListBox list;
    ASSERT_TRUE(list.Create(kStyle, CRect(0, 0, 120, 60), &page_, 10));
    list.SetHorizontalExtent(50);
    dnColorListBox::FitListBoxHorizontalExtent(&list);
    EXPECT_EQ(list.GetHorizontalExtent(), 0);
    list.AddString(CString(L'x', 20)); // 180 pixels
    dnColorListBox::FitListBoxHorizontalExtent(&list);
    EXPECT_EQ(list.GetHorizontalExtent(), 144);
    dnColorListBox::FitListBoxHorizontalExtent(nullptr);
}

TEST_F(ColorListBox, SimplifyBoxColoursItsWholeFieldFromSelectionAndFocus) {
    dnfrsColorListBox list;
    ASSERT_TRUE(list.Create(kStyle, CRect(0, 0, 120, 60), &page_, 11));
    list.SetItemHeight(0, 13);
    list.AddString(L"Boss-Extrude1");
    list.AddString(L"");
    list.SelectAndRedraw(-1);
    EXPECT_EQ(RowColour(list, 0), GetSysColor(COLOR_WINDOW));
    list.SelectAndRedraw(0);
    EXPECT_EQ(RowColour(list, 0), dnColorListBox::kFieldColour);
    EXPECT_EQ(RowColour(list, 1), dnColorListBox::kFieldColour) << "every row takes the field's look";
    list.SetFocus();
    EXPECT_EQ(RowColour(list, 0), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(RowColour(list, 1), dnColorListBox::kFieldColour) << "an empty row keeps what was there";
    page_.SetFocus();
    EXPECT_EQ(RowColour(list, 0), dnColorListBox::kFieldColour);
}

TEST_F(ColorListBox, SimplifyBoxForwardsItsClearCommandToThePage) {
    dnfrsColorListBox list;
    ASSERT_TRUE(list.Create(kStyle, CRect(0, 0, 120, 60), &page_, 11));
    list.SendMessage(WM_COMMAND, dnfrsColorListBox::kClearSelectionCommand);
    EXPECT_EQ(page_.cleared, 1);
}

} // namespace
