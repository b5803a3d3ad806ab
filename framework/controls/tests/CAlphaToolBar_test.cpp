// Alpha tool bars: list depth from the common controls' version, the derived hot and disabled
// images, the tool-bar resource, the floating frame without close button, and bitmap scaling.
#include "framework/controls/CAlphaToolBar.h"

#include "framework/controls/tests/ToolLibrary.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/res/tests/BmpWriter.h"

#include <gtest/gtest.h>

namespace {

using kv::res::test::MakeBmp;

// Bitmap 458: two 2 x 1 images at 32 bits (grey 128, white, mask grey, black with alpha 7);
// bitmap 459: the same at 24 bits; tool bar 458: buttons 501, separator, 502.
constexpr const char* kResources = R"({
  "bitmaps": {"458": "bitmaps/458.bmp", "459": "bitmaps/459.bmp"},
  "toolbars": {"458": {"bitmap": 458, "width": 2, "height": 1, "ids": [501, 0, 502]}}
})";

// Indexed by x across the whole strip as 0xAARRGGBB. With images 2 pixels wide, image i starts at
// index 2 * i.
const uint32_t kPixels[4] = {0xFF808080, 0xFFFFFFFF, 0xFFC0C0C0, 0x07000000};

// The keys must match the paths in kResources. Both files come from the same four pixels; only the
// bit depth differs.
std::map<std::string, std::vector<uint8_t>> Bitmaps() {
    auto pixel = [](int x, int) { return kPixels[x]; };
    return {{"bitmaps/458.bmp", MakeBmp(4, 1, 32, {}, pixel)},
            {"bitmaps/459.bmp", MakeBmp(4, 1, 24, {}, pixel)}};
}

// Uses EXPECT because a function that returns a value cannot use ASSERT; after a failed read the
// caller gets a default pixel.
kv::ctl::ImagePixel PixelOf(const CAlphaImageList& images, int kind, int image, int x) {
    kv::ctl::ImagePixel pixel;
    EXPECT_TRUE(kv::ctl::GetImagePixel(images.GetList(kind), image, x, 0, pixel));
    return pixel;
}

class AlphaToolBar : public testing::Test {
protected:
    void TearDown() override {
        // The version is global state that one test lowers to 5.82, so it is put back for the
        // tests that follow.
        kv::ctl::SetCommonControlsVersion(6, 10);
        kv::wnd::ResetForTests();
    }
};

TEST_F(AlphaToolBar, ThirtyTwoBitImagesKeepAlphaAndDeriveGreyAndDarkImages) {
    kv::test::ToolLibrary tool(kResources, Bitmaps());
    ASSERT_TRUE(tool.Loaded());
    CAlphaImageList images;
    // Create sets the image size, so a bitmap added before it is refused with 0.
    EXPECT_EQ(images.AddBitmap(458), 0) << "no image size yet";
    ASSERT_EQ(images.Create(2, 1, 2), 1);
    EXPECT_EQ(images.GetDepth(), 32);
    ASSERT_EQ(images.AddBitmap(458), 1);
    EXPECT_EQ(kv::ctl::GetImageListFlags(images.GetList(CAlphaImageList::Normal)), ILC_COLOR32 | ILC_MASK);
    EXPECT_EQ(PixelOf(images, CAlphaImageList::Normal, 0, 0).colour, RGB(128, 128, 128));
    // Grey 128 becomes lighter (180) for Disabled and darker (97) for Hot, while white stays white
    // in both.
    EXPECT_EQ(PixelOf(images, CAlphaImageList::Disabled, 0, 0).colour, RGB(180, 180, 180));
    EXPECT_EQ(PixelOf(images, CAlphaImageList::Hot, 0, 0).colour, RGB(97, 97, 97));
    for (int kind : {CAlphaImageList::Disabled, CAlphaImageList::Hot})
        EXPECT_EQ(PixelOf(images, kind, 0, 1).colour, RGB(255, 255, 255)) << kind;
    // Image 1, x 1 is kPixels[3]: black with alpha 7. The derived Hot image must carry that alpha
    // over unchanged.
    const kv::ctl::ImagePixel black = PixelOf(images, CAlphaImageList::Hot, 1, 1);
    EXPECT_EQ(black.alpha, 7);
    EXPECT_FALSE(black.transparent) << "32-bit images are added without a mask colour";
    EXPECT_EQ(images.GetList(3), nullptr);
}

TEST_F(AlphaToolBar, OlderCommonControlsGiveTwentyFourBitListsWithTheGreyMask) {
    kv::test::ToolLibrary tool(kResources, Bitmaps());
    // Set before Create, because the lists' depth is fixed when they are made.
    kv::ctl::SetCommonControlsVersion(5, 82);
    // The 32-bit and the 24-bit source must give the same result here.
    for (UINT id : {458u, 459u}) {
        SCOPED_TRACE(id);
        CAlphaImageList images;
        ASSERT_EQ(images.Create(2, 1, 2), 1);
        EXPECT_EQ(images.GetDepth(), 24);
        ASSERT_EQ(images.AddBitmap(id), 1);
        for (int kind : {CAlphaImageList::Normal, CAlphaImageList::Hot, CAlphaImageList::Disabled}) {
            EXPECT_EQ(kv::ctl::GetImageListFlags(images.GetList(kind)), ILC_COLOR24 | ILC_MASK);
            // Image 1, x 0 is kPixels[2], 0xC0C0C0 or 192 grey, which equals the mask colour and
            // so turns transparent.
            const kv::ctl::ImagePixel background = PixelOf(images, kind, 1, 0);
            EXPECT_TRUE(background.transparent) << kind;
            EXPECT_EQ(background.colour, RGB(192, 192, 192)) << "the mask colour is left alone";
            EXPECT_FALSE(PixelOf(images, kind, 0, 0).transparent);
        }
        EXPECT_EQ(PixelOf(images, CAlphaImageList::Disabled, 0, 0).colour, RGB(180, 180, 180));
    }
    CAlphaImageList missing;
    ASSERT_EQ(missing.Create(2, 1, 2), 1);
    // kResources names no bitmap 460. The list itself is valid, so the 0 comes from the missing
    // resource.
    EXPECT_EQ(missing.AddBitmap(460), 0);
}

TEST_F(AlphaToolBar, LoadsButtonsSizesAndListsAndItsFloatingFrameLosesTheCloseButton) {
    kv::test::ToolLibrary tool(kResources, Bitmaps());
    CMiniFrameWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"Floating", WS_POPUP | WS_SYSMENU | WS_VISIBLE,
                               CRect(0, 0, 200, 60), nullptr, 0));
    CWnd dock;
    // The dock window stands between bar and frame, so the bar has to find the frame above its
    // direct parent.
    ASSERT_TRUE(dock.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 40), &frame, 1));
    CAlphaToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&dock, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
    ASSERT_EQ(bar.LoadAlphaToolBar(), 1);
    // The separator counts as a button, which puts command 502 at index 2.
    EXPECT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetItemID(2), 502u);
    // The 2 x 1 image plus a margin of 8 across and 7 down.
    EXPECT_EQ(bar.SendMessage(TB_GETBUTTONSIZE), MAKELONG(2 + 8, 1 + 7));
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETHOTIMAGELIST)),
              bar.GetImages().GetList(CAlphaImageList::Hot));
    // 459 exists as a bitmap but not as a tool bar, so having the bitmap alone is not enough.
    EXPECT_EQ(bar.LoadAlphaToolBar(459), 0) << "no tool-bar resource 459";

    // Every move asks for a width other than the current one, so each is a real size change. The
    // frame's style is looked at after the move, not after the style change alone.
    bar.MoveWindow(0, 0, 100, 20);
    EXPECT_TRUE(frame.GetStyle() & WS_SYSMENU) << "docked";
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_FLOATING);
    bar.MoveWindow(0, 0, 110, 20);
    EXPECT_FALSE(frame.GetStyle() & WS_SYSMENU);
    // Put back by hand while the bar still floats; the next move must leave it alone.
    frame.ModifyStyle(0, WS_SYSMENU);
    bar.MoveWindow(0, 0, 120, 20);
    EXPECT_TRUE(frame.GetStyle() & WS_SYSMENU) << "removed once per floating";
    // Docking arms the removal again, so the second floating takes the close button away once
    // more.
    bar.SetBarStyle(bar.GetBarStyle() & ~CBRS_FLOATING);
    bar.MoveWindow(0, 0, 100, 20);
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_FLOATING);
    bar.MoveWindow(0, 0, 110, 20);
    EXPECT_FALSE(frame.GetStyle() & WS_SYSMENU) << "docked again, then floating";
}

/// A 24-bit bitmap of `width` x `height` whose left half is black and right half 160 grey.
HBITMAP HalfGrey(int width, int height) {
    // The screen's device context is used because a bitmap compatible with a fresh memory context
    // would be monochrome.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    // Only the right half is written; the left half relies on the new bitmap starting out black.
    // The caller deletes the bitmap.
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            kv::gdi::SetBitmapPixel(bitmap, x, y, RGB(160, 160, 160));
    return bitmap;
}

TEST(BitmapFunctions, ScaleByAreaAveragingAndRefuseMixedDirectionsAndEmptySizes) {
    HBITMAP source = HalfGrey(16, 16);
    HBITMAP smaller = ScaleBitmap(source, 13, 13);
    ASSERT_NE(smaller, nullptr);
    BITMAP info{};
    GetObjectW(smaller, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 13);
    // One target pixel covers 16 / 13, about 1.23, source pixels. Pixel 0 covers 0 to 1.23 and
    // pixel 12 covers 14.77 to 16, so neither touches the edge at 8 and both keep a pure colour.
    EXPECT_EQ(kv::gdi::GetBitmapPixel(smaller, 0, 5), RGB(0, 0, 0));
    EXPECT_EQ(kv::gdi::GetBitmapPixel(smaller, 12, 5), RGB(160, 160, 160));
    // Target pixel 6 takes half of source pixel 7 (black) and half of source pixel 8 (grey).
    EXPECT_EQ(kv::gdi::GetBitmapPixel(smaller, 6, 5), RGB(80, 80, 80));
    // Only the width grows; an unchanged height goes with either direction. Target pixels 15 and
    // 16 come from source pixels 7 and 8, so the edge stays sharp.
    HBITMAP larger = ScaleBitmap(source, 32, 16);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(kv::gdi::GetBitmapPixel(larger, 16, 0), RGB(160, 160, 160));
    EXPECT_EQ(kv::gdi::GetBitmapPixel(larger, 15, 0), RGB(0, 0, 0));
    // The first two pairs grow one side and shrink the other; the last two have a side of zero or
    // less.
    for (const auto& [width, height] : {std::pair{20, 12}, {12, 20}, {0, 16}, {16, -1}})
        EXPECT_EQ(ScaleBitmap(source, width, height), nullptr) << width << " x " << height;
    for (HBITMAP bitmap : {source, smaller, larger})
        DeleteObject(bitmap);
}

TEST(BitmapFunctions, ReplaceBlackPixelsTouchesOnlyExactBlack) {
    HBITMAP bitmap = HalfGrey(4, 1);
    // One step away from black, to show that the match has no tolerance.
    kv::gdi::SetBitmapPixel(bitmap, 1, 0, RGB(0, 0, 1));
    ReplaceBlackPixels(bitmap, RGB(0, 255, 0));
    EXPECT_EQ(kv::gdi::GetBitmapPixel(bitmap, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(kv::gdi::GetBitmapPixel(bitmap, 1, 0), RGB(0, 0, 1));
    EXPECT_EQ(kv::gdi::GetBitmapPixel(bitmap, 3, 0), RGB(160, 160, 160));
    DeleteObject(bitmap);
}

} // namespace
