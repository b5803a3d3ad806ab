/*
 * Tests loading bitmaps and icons from a resource module and reading their pixels back. The
 * fixture writes a small module folder to disk and loads it before each test, then frees it and
 * checks that no bitmap is left alive. The tests compare against pictures whose pixels follow
 * simple formulas, so each expected value can be worked out from its coordinates.
 */
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Icons.h"

#include "platform/base/Utf.h"
#include "platform/res/Resources.h"
#include "platform/res/tests/BmpWriter.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

/// A resource module with an 8-bit bitmap (id 10, two colours), a 32-bit one (id 11) and an icon
/// (id 12) whose picture is bitmap 10.
class ResourceBitmaps : public testing::Test {
protected:
    void SetUp() override {
        const fs::path folder = fs::path(std::getenv("TMPDIR")) / "lang" / "english" / "BmpResu";
        fs::create_directories(folder);
        std::ofstream(folder / "resources.json")
            << R"({"bitmaps": {"10": "b/10.bmp", "11": "b/11.bmp"}, "icons": {"12": "b/10.bmp"}})";
        // A checkerboard of table indices (x + y) % 2: (1, 0) is red and (1, 1) is black.
        WriteBytes(folder / "b" / "10.bmp",
                   kv::res::test::MakeBmp(3, 2, 8, {0x000000, 0xFF0000},
                                          [](int x, int y) { return uint32_t((x + y) % 2); }));
        // The left column is white, the right one 0x102030, in both rows.
        WriteBytes(folder / "b" / "11.bmp", kv::res::test::MakeBmp(2, 2, 32, {}, [](int x, int) {
                       return x ? 0x00102030u : 0x00FFFFFFu;
                   }));
        // The fixture writes no BmpResu.dll; the resources lie in the folder of that name beside
        // this path.
        module_ = LoadLibraryW(kv::FromUtf8((folder.parent_path() / "BmpResu.dll").string()).c_str());
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        FreeLibrary(module_);
        // A test that forgets to delete a bitmap fails here.
        EXPECT_EQ(kv::gdi::LiveBitmapCount(), 0u);
    }
    HINSTANCE module_ = nullptr;
};

BITMAP ObjectOf(HANDLE handle) {
    BITMAP info{};
    EXPECT_EQ(GetObjectW(handle, sizeof info, &info), int(sizeof info));
    return info;
}

TEST_F(ResourceBitmaps, DeviceBitmapsTakeTheScreenDepthAndSectionsKeepTheFileDepth) {
    // The same 8-bit resource is loaded both ways, so only the kind of load can explain the
    // different depths.
    HBITMAP screen = LoadBitmapW(module_, MAKEINTRESOURCEW(10));
    HANDLE section = LoadImageW(module_, MAKEINTRESOURCEW(10), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    ASSERT_TRUE(screen && section);
    EXPECT_EQ(ObjectOf(screen).bmBitsPixel, 32);
    EXPECT_EQ(ObjectOf(section).bmBitsPixel, 8);
    EXPECT_EQ(ObjectOf(section).bmWidth, 3);
    EXPECT_EQ(ObjectOf(section).bmHeight, 2);
    EXPECT_EQ(kv::gdi::GetBitmapPixel(screen, 1, 0), RGB(0xFF, 0, 0));
    EXPECT_EQ(kv::gdi::GetBitmapPixel(static_cast<HBITMAP>(section), 1, 1), RGB(0, 0, 0));

    EXPECT_EQ(LoadBitmapW(module_, MAKEINTRESOURCEW(99)), nullptr);
    // The picture is 3 × 2, and a bitmap request for another size is expected to fail; icons are
    // scaled instead.
    EXPECT_EQ(LoadImageW(module_, MAKEINTRESOURCEW(10), IMAGE_BITMAP, 16, 16, 0), nullptr);
    EXPECT_TRUE(DeleteObject(screen));
    EXPECT_FALSE(DeleteObject(screen)); // a stale handle is refused
    // For a live bitmap a null buffer asks for the size needed, so 0 shows that the handle is
    // dead.
    EXPECT_EQ(GetObjectW(screen, sizeof(BITMAP), nullptr), 0);
    EXPECT_TRUE(DeleteObject(section));
}

TEST_F(ResourceBitmaps, IconsComeFromTheIconSectionAtTheAskedSizeAndStandardIconsAreShared) {
    HICON own = LoadIconW(module_, MAKEINTRESOURCEW(12));
    kv::gdi::IconDetails details;
    ASSERT_TRUE(kv::gdi::GetIconDetails(own, &details));
    EXPECT_EQ(details.width, 3);
    EXPECT_EQ(details.height, 2);
    EXPECT_EQ(details.id, 12u);
    EXPECT_FALSE(details.standard);
    EXPECT_EQ(kv::gdi::GetIconPixel(own, 1, 0), RGB(0xFF, 0, 0));
    // Scaled to the size asked for: each icon pixel takes the nearest picture pixel.
    HICON small = static_cast<HICON>(LoadImageW(module_, MAKEINTRESOURCEW(12), IMAGE_ICON, 6, 4, 0));
    ASSERT_TRUE(kv::gdi::GetIconDetails(small, &details));
    EXPECT_EQ(details.width, 6);
    EXPECT_EQ(details.height, 4);
    // From 6 × 4 back to 3 × 2, icon pixel (2, 0) takes picture pixel (1, 0), which is red, and
    // (2, 2) takes (1, 1), which is black.
    EXPECT_EQ(kv::gdi::GetIconPixel(small, 2, 0), RGB(0xFF, 0, 0));
    EXPECT_EQ(kv::gdi::GetIconPixel(small, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(LoadIconW(module_, MAKEINTRESOURCEW(10)), nullptr) << "a bitmap is no icon";
    EXPECT_EQ(LoadIconW(module_, MAKEINTRESOURCEW(99)), nullptr);
    EXPECT_TRUE(DestroyIcon(own));
    EXPECT_FALSE(DestroyIcon(own));
    EXPECT_FALSE(kv::gdi::GetIconDetails(own, &details));
    EXPECT_TRUE(DestroyIcon(small));

    HICON question = LoadIconW(nullptr, IDI_QUESTION);
    // Loading a standard icon again must give the very same handle.
    EXPECT_EQ(LoadIconW(nullptr, IDI_QUESTION), question);
    EXPECT_NE(LoadIconW(nullptr, IDI_ERROR), question);
    ASSERT_TRUE(kv::gdi::GetIconDetails(question, &details));
    EXPECT_TRUE(details.standard);
    EXPECT_EQ(details.id, 32514u);
    EXPECT_EQ(details.width, 32);
    // Destroying a shared icon reports success but must leave it usable, as the next check shows.
    EXPECT_TRUE(DestroyIcon(question));
    EXPECT_TRUE(kv::gdi::GetIconDetails(question, &details)) << "standard icons stay";
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(7)), nullptr);
}

TEST_F(ResourceBitmaps, GetDIBitsCompletesTheHeaderAndConvertsDepths) {
    HANDLE section = LoadImageW(module_, MAKEINTRESOURCEW(10), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    HBITMAP colour = LoadBitmapW(module_, MAKEINTRESOURCEW(11));
    HDC dc = GetDC(nullptr);
    // The 8-bit read further down maps colours to this palette; the old one goes back before the
    // DC is released.
    HPALETTE old = SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(dc);

    // BITMAPINFO itself declares just one table entry, so this struct makes room for the 256 that
    // an 8-bit read can fill.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD table[256];
    } info{};
    info.header = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    // Without a pixel buffer the call fills in the header and the table, which gives the size to
    // allocate.
    EXPECT_EQ(GetDIBits(dc, static_cast<HBITMAP>(section), 0, 2, nullptr,
                        reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
              2);
    EXPECT_EQ(info.header.biSizeImage, 8u); // two rows of 3 bytes padded to 4
    EXPECT_EQ(info.table[1].rgbRed, 0xFF);  // the bitmap's own table at its own depth

    std::vector<uint8_t> pixels(info.header.biSizeImage);
    ASSERT_EQ(GetDIBits(dc, static_cast<HBITMAP>(section), 0, 2, pixels.data(),
                        reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
              2);
    // Bottom-up: the first row written is the picture's bottom row, (x + 1) % 2.
    EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 0, 1, 0, 0, 1, 0, 0}));

    // The size is cleared so that the later check proves the call computed it. The width is still
    // 3, while this bitmap is 2 wide.
    info.header.biBitCount = 24;
    info.header.biSizeImage = 0;
    // A row of 2 pixels takes 6 bytes, padded to 8; two rows make 16.
    std::vector<uint8_t> rgb(16);
    ASSERT_EQ(GetDIBits(dc, colour, 0, 2, rgb.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
              0)
        << "the header names another width";
    info.header.biWidth = 2;
    ASSERT_EQ(GetDIBits(dc, colour, 0, 2, rgb.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
              2);
    EXPECT_EQ(info.header.biSizeImage, 16u);
    // Bytes come in the order blue, green, red, so 0x102030 reads 30 20 10. The two padding bytes
    // are left out of the comparison.
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x30, 0x20, 0x10}));

    // A colour bitmap read at 8 bits maps to the default palette: white is its last entry.
    info.header.biBitCount = 8;
    // Two one-byte pixels padded to 4, for two rows.
    std::vector<uint8_t> mapped(8);
    ASSERT_EQ(
        GetDIBits(dc, colour, 0, 2, mapped.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
    EXPECT_EQ(mapped[0], 255);
    EXPECT_EQ(info.table[255].rgbGreen, 255);

    SelectPalette(dc, old, FALSE);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    // TearDown counts live bitmaps, so both must go here.
    DeleteObject(section);
    DeleteObject(colour);
}

} // namespace
