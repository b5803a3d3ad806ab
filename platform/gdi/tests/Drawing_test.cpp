#include "platform/gdi/Drawing.h"

#include "platform/base/Utf.h"
#include "platform/gdi/GlyphFace.h"

#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/WindowDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

class Drawing : public testing::Test {
protected:
    void SetUp() override {
        bitmap = CreateBitmap(20, 10, 1, 32, nullptr);
        dc = CreateCompatibleDC(nullptr);
        previous = SelectObject(dc, bitmap);
    }
    void TearDown() override {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
        kv::wnd::ResetForTests();
        EXPECT_EQ(kv::gdi::LiveObjectCount(), 0u);
        EXPECT_EQ(kv::gdi::LiveBitmapCount(), 0u);
    }
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};

TEST_F(Drawing, FillsFramesAndDrawsLinesWithPenAndMixMode) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT all{0, 0, 20, 10};
    FillRect(dc, &all, red);
    const RECT frame{2, 2, 8, 6};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 2), 0u);
    EXPECT_EQ(GetPixel(dc, 7, 5), 0u);
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 0, 0));

    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(dc, blue);
    MoveToEx(dc, 10, 8, nullptr);
    LineTo(dc, 15, 8); // the end point is not drawn
    EXPECT_EQ(GetPixel(dc, 10, 8), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 14, 8), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 15, 8), RGB(255, 0, 0));
    SetROP2(dc, R2_XORPEN);
    MoveToEx(dc, 10, 8, nullptr);
    LineTo(dc, 11, 8);
    EXPECT_EQ(GetPixel(dc, 10, 8), 0u);
    SelectObject(dc, oldPen);
    DeleteObject(blue);
    DeleteObject(red);
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH)));
}

TEST_F(Drawing, AClipRegionKeepsDrawingInsideItAndSaveAndRestoreKeepIt) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    const RECT all{0, 0, 20, 10};
    FillRect(dc, &all, red);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right * 100 + box.bottom, 20 * 100 + 10) << "no clip: the whole bitmap";
    HRGN left = CreateRectRgn(0, 0, 5, 10);
    EXPECT_EQ(SelectClipRgn(dc, left), SIMPLEREGION);
    DeleteObject(left); // the DC keeps its own copy
    const int saved = SaveDC(dc);
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 20, 4), SIMPLEREGION);
    FillRect(dc, &all, green);
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 2, 6), RGB(255, 0, 0)) << "below the intersected rectangle";
    EXPECT_EQ(GetPixel(dc, 10, 2), RGB(255, 0, 0)) << "right of the region";
    RestoreDC(dc, saved);
    FillRect(dc, &all, green);
    EXPECT_EQ(GetPixel(dc, 2, 6), RGB(0, 255, 0)) << "the region as it was before SaveDC";
    EXPECT_EQ(GetPixel(dc, 10, 6), RGB(255, 0, 0));
    SelectClipRgn(dc, nullptr);
    FillRect(dc, &all, green);
    EXPECT_EQ(GetPixel(dc, 10, 6), RGB(0, 255, 0));
    DeleteObject(red);
    DeleteObject(green);
}

TEST_F(Drawing, TextFollowsTheFixedMetrics) {
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    EXPECT_EQ(metrics.tmHeight, 16);
    LOGFONTW description{};
    description.lfHeight = -14;
    description.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&description);
    HGDIOBJ oldFont = SelectObject(dc, bold);
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"abcd", 4, &extent));
    EXPECT_EQ(extent.cx, 4 * (7 + 1));
    EXPECT_EQ(extent.cy, 14);
    RECT measured{5, 5, 5, 5};
    EXPECT_EQ(DrawTextW(dc, L"ab", -1, &measured, DT_CALCRECT | DT_SINGLELINE), 14);
    EXPECT_EQ(measured.right, 5 + 16);
    // Several lines (cells of 8 × 14): with word breaks "aa bb" (40) fits 45 and "cc" goes below;
    // a word wider than the rectangle keeps a line of its own; without word breaks only the line
    // breaks count, and a single line ignores them.
    const struct {
        const wchar_t* text;
        LONG width;
        UINT format;
        int height;
        LONG widest;
    } layouts[] = {
        {L"aa bb cc", 45, DT_WORDBREAK, 28, 40},
        {L"abcdef gh\r\nij", 20, DT_WORDBREAK, 42, 48},
        {L"aa bb\ncc", 20, 0, 28, 40},
        {L"aa bb cc", 45, DT_SINGLELINE | DT_WORDBREAK, 14, 64},
    };
    for (const auto& layout : layouts) {
        RECT box{2, 3, 2 + layout.width, 3};
        EXPECT_EQ(DrawTextW(dc, layout.text, -1, &box, DT_CALCRECT | layout.format), layout.height)
            << kv::ToUtf8(layout.text);
        EXPECT_EQ(box.right - box.left, layout.widest) << kv::ToUtf8(layout.text);
        EXPECT_EQ(box.bottom - box.top, layout.height);
    }
    LOGFONTW back{};
    ASSERT_EQ(GetObjectW(bold, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(back.lfWeight, FW_BOLD);

    SetTextColor(dc, RGB(0, 128, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 0, 0, L"x ", 2);
    // 'x' in its 8 × 14 cell: the 5 × 7 pattern stands on the base line (row 12), one pixel in.
    EXPECT_EQ(GetPixel(dc, 1, 8), RGB(0, 128, 0)); // its first row, "#...#"
    EXPECT_EQ(GetPixel(dc, 3, 8), 0u);
    EXPECT_EQ(GetPixel(dc, 2, 9), RGB(0, 128, 0)); // the next, ".#.#."
    EXPECT_EQ(GetPixel(dc, 1, 7), 0u);             // nothing above a lower-case x
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(GetPixel(dc, 9, y), 0u); // a blank leaves its cell alone
    SelectObject(dc, oldFont);
    DeleteObject(bold);
}

/// The rows and columns that `character` inks when drawn alone at (0, 0) in `font` (null: the DC's
/// stock font), as a half-open box; empty when nothing is inked.
RECT InkedBox(HFONT font, wchar_t character) {
    HBITMAP picture = CreateBitmap(40, 40, 1, 32, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(memory, picture);
    HGDIOBJ oldFont = font ? SelectObject(memory, font) : nullptr;
    SetTextColor(memory, RGB(0, 0, 255));
    SetBkMode(memory, TRANSPARENT);
    TextOutW(memory, 0, 0, &character, 1);
    RECT box{40, 40, 0, 0};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (GetPixel(memory, x, y) == RGB(0, 0, 255))
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    if (font)
        SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    DeleteObject(picture);
    return box;
}

TEST_F(Drawing, CellsOfSixteenPixelsAndMoreDrawTheLargerFace) {
    // A figure inks 12 rows below the cell's empty top row in every stock font's 16-pixel cell,
    // whole multiples of that in cells twice as large, and the small face's 7 rows in a smaller
    // cell; the advance and the extent stay the fixed metrics either way.
    const struct {
        LONG height;
        int weight;
        RECT eight;
    } cells[] = {
        {0, FW_NORMAL, {0, 1, 7, 13}},   // the DC's stock system font (bold, 9 wide)
        {16, FW_NORMAL, {0, 1, 7, 13}},  //
        {-16, FW_BOLD, {0, 1, 7, 13}},   //
        {20, FW_NORMAL, {1, 5, 8, 17}},  // one factor, at the cell's bottom, centred across
        {32, FW_NORMAL, {0, 2, 14, 26}}, //
        {14, FW_NORMAL, {1, 6, 6, 13}},  // the small face
    };
    for (const auto& cell : cells) {
        HFONT font = nullptr;
        if (cell.height != 0) {
            LOGFONTW description{};
            description.lfHeight = cell.height;
            description.lfWeight = cell.weight;
            font = CreateFontIndirectW(&description);
        }
        const RECT box = InkedBox(font, L'8');
        EXPECT_EQ(box.left, cell.eight.left) << cell.height;
        EXPECT_EQ(box.top, cell.eight.top) << cell.height;
        EXPECT_EQ(box.right, cell.eight.right) << cell.height;
        EXPECT_EQ(box.bottom, cell.eight.bottom) << cell.height;
        if (font)
            DeleteObject(font);
    }
    // Descenders reach below the figures into the cell's last rows, inside the cell.
    EXPECT_EQ(InkedBox(nullptr, L'g').bottom, 16);
    EXPECT_EQ(InkedBox(nullptr, L'g').top, 5);
}

/// A window that paints itself one colour.
class Painted : public CWnd {
public:
    explicit Painted(COLORREF colour) : colour_(colour) {}
    int paints = 0;

protected:
    void OnPaint() {
        CPaintDC paint(this);
        CRect client;
        GetClientRect(&client);
        paint.FillSolidRect(&client, colour_);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()

private:
    COLORREF colour_;
};

BEGIN_MESSAGE_MAP(Painted, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

/// Checks that every character of `characters` has a pattern of its own in one face: none looks
/// like another, none is the box a missing character gets, and only the space is empty.
template <typename Pattern, typename Lookup>
void ExpectDistinctPatterns(const std::wstring& characters, Lookup patternOf, const char* face) {
    const Pattern box = patternOf(L'\u4E2D');
    EXPECT_NE(box, Pattern{}) << face;
    std::map<Pattern, wchar_t> seen;
    for (wchar_t c : characters) {
        const Pattern pattern = patternOf(c);
        EXPECT_EQ(pattern == Pattern{}, c == L' ') << face << " " << int(c);
        EXPECT_NE(pattern, box) << face << " " << int(c);
        const auto [at, fresh] = seen.emplace(pattern, c);
        EXPECT_TRUE(fresh) << face << " " << int(c) << " looks like " << int(at->second);
    }
    EXPECT_EQ(patternOf(L'\n'), Pattern{}) << face;
}

TEST(GlyphFace, EveryPrintableCharacterAndUnitSignHasItsOwnPatternInBothFaces) {
    // Numbers, units and labels stay readable in either face.
    std::wstring characters;
    for (wchar_t c = 0x20; c < 0x7F; ++c)
        characters += c;
    characters += L"\u00B0\u00B5\u00B2\u00B3";
    EXPECT_FALSE(kv::gdi::HasGlyph(L'\u4E2D'));
    for (wchar_t c : characters)
        EXPECT_TRUE(kv::gdi::HasGlyph(c)) << int(c);
    ExpectDistinctPatterns<kv::gdi::GlyphPattern>(characters, kv::gdi::GlyphOf, "small");
    ExpectDistinctPatterns<kv::gdi::LargeGlyphPattern>(characters, kv::gdi::LargeGlyphOf, "large");
}

TEST_F(Drawing, CapturingAWindowPaintsItAndItsChildrenOnce) {
    Painted parent(RGB(0, 0, 200));
    Painted child(RGB(0, 200, 0));
    parent.CreateEx(0, nullptr, L"parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 20, 10, nullptr, nullptr);
    child.CreateEx(0, nullptr, L"child", WS_CHILD | WS_VISIBLE, 10, 0, 5, 5, parent.m_hWnd, nullptr);

    HDC window = GetDC(parent.m_hWnd);
    ASSERT_TRUE(BitBlt(dc, 0, 0, 20, 10, window, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 200));
    EXPECT_EQ(GetPixel(dc, 12, 2), RGB(0, 200, 0));
    EXPECT_EQ(GetPixel(dc, 12, 7), RGB(0, 0, 200));
    BitBlt(dc, 0, 0, 20, 10, window, 0, 0, SRCCOPY);
    EXPECT_EQ(parent.paints + child.paints, 2); // nothing was out of date the second time
    child.Invalidate();
    BitBlt(dc, 0, 0, 20, 10, window, 0, 0, SRCCOPY);
    EXPECT_EQ(child.paints, 2);
    ReleaseDC(parent.m_hWnd, window);
    parent.DestroyWindow();
}

} // namespace

TEST(Regions, CompareByCoveredPixelsAfterCombining) {
    // A 10 x 10 square with a 4 x 4 hole, built two ways, covers the same pixels.
    HRGN square = CreateRectRgn(0, 0, 10, 10);
    HRGN hole = CreateRectRgn(3, 3, 7, 7);
    HRGN holed = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(holed, square, hole, RGN_DIFF), COMPLEXREGION);
    HRGN pieces = CreateRectRgn(0, 0, 10, 3);
    HRGN part = CreateRectRgn(0, 3, 3, 10);
    EXPECT_EQ(CombineRgn(pieces, pieces, part, RGN_OR), COMPLEXREGION);
    for (RECT rect : {RECT{7, 3, 10, 10}, RECT{3, 7, 7, 10}}) {
        HRGN more = CreateRectRgnIndirect(&rect);
        CombineRgn(pieces, pieces, more, RGN_OR);
        DeleteObject(more);
    }
    EXPECT_TRUE(EqualRgn(holed, pieces));
    EXPECT_FALSE(EqualRgn(holed, square));
    EXPECT_FALSE(PtInRegion(holed, 5, 5));
    EXPECT_TRUE(PtInRegion(holed, 9, 9));
    RECT box{};
    EXPECT_EQ(GetRgnBox(holed, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(CombineRgn(hole, hole, square, RGN_DIFF), NULLREGION);
    for (HRGN region : {square, hole, holed, pieces, part})
        EXPECT_TRUE(DeleteObject(region));
}

TEST(Regions, AWindowOwnsItsRegionAndHandsOutCopies) {
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"R", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(window.GetWindowRgn(copy), ERROR);
    HRGN region = CreateRectRgn(0, 0, 20, 20);
    EXPECT_TRUE(window.SetWindowRgn(region, TRUE));
    EXPECT_FALSE(DeleteObject(region)); // the window's now
    EXPECT_EQ(window.GetWindowRgn(copy), SIMPLEREGION);
    HRGN same = CreateRectRgn(0, 0, 20, 20);
    EXPECT_TRUE(EqualRgn(copy, same));
    const std::size_t live = kv::gdi::LiveObjectCount();
    window.SetWindowRgn(nullptr, FALSE);
    EXPECT_EQ(kv::gdi::LiveObjectCount(), live - 1);
    DeleteObject(copy);
    DeleteObject(same);
    window.DestroyWindow();
    kv::wnd::ResetForTests();
}
