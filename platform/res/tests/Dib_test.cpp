/*
 * Builds small BMP files in memory with MakeBmp and checks what ParseBmp makes of them. The first
 * tests read good pictures back through size, palette, colour, alpha and packed bytes. The later
 * ones damage a good 8-bit file, by cutting it short or overwriting one header field, and expect
 * both a null result and a reason in `error`.
 */
#include "platform/res/Resources.h"
#include "platform/res/tests/BmpWriter.h"

#include <gtest/gtest.h>

using kv::res::ParseBmp;
using kv::res::test::MakeBmp;
using kv::res::test::Put32;

namespace {

const std::vector<uint32_t> kFourColours{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

/// 5 x 3 pixels cycling through the colours that fit the depth (two at 1 bit).
std::vector<uint8_t> Checker(int bitCount) {
    const std::vector<uint32_t> palette(kFourColours.begin(), kFourColours.begin() + (bitCount == 1 ? 2 : 4));
    // The index is the diagonal x + y wrapped to the palette: pixel (4, 2) gives 6 % 4 = 2, and at
    // 1 bit a further % 2 makes it 0.
    return MakeBmp(5, 3, bitCount, palette,
                   [bitCount](int x, int y) { return uint32_t((x + y) % 4 % (1 << bitCount)); });
}

} // namespace

TEST(Dib, PalettedPicturesKeepTheirDepthAndColours) {
    for (int depth : {1, 4, 8}) {
        SCOPED_TRACE(depth);
        std::wstring error;
        auto dib = ParseBmp(Checker(depth), &error);
        ASSERT_TRUE(dib) << error;
        EXPECT_EQ(dib->bitCount, depth);
        EXPECT_EQ(dib->width, 5);
        EXPECT_EQ(dib->height, 3);
        EXPECT_EQ(dib->palette.size(), depth == 1 ? 2u : 4u);
        EXPECT_EQ(dib->ColorAt(0, 0), RGB(0, 0, 0));
        EXPECT_EQ(dib->ColorAt(1, 0), RGB(255, 0, 0));
        EXPECT_EQ(dib->ColorAt(4, 2), depth == 1 ? RGB(0, 0, 0) : RGB(0, 255, 0)); // index 2, or 0 at 1 bit
        EXPECT_EQ(dib->ColorAt(5, 0), 0u);
        EXPECT_EQ(dib->AlphaAt(0, 0), 255);
    }
}

TEST(Dib, ThirtyTwoBitPictureKeepsAlphaAndPackedFormDropsFileHeader) {
    const auto bytes =
        MakeBmp(2, 2, 32, {}, [](int x, int y) { return x == 1 && y == 0 ? 0x80102030u : 0xFF000000u; });
    auto dib = ParseBmp(bytes);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->bitCount, 32);
    EXPECT_EQ(dib->ColorAt(1, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(dib->AlphaAt(1, 0), 0x80);
    EXPECT_EQ(dib->AlphaAt(0, 1), 0xFF);
    // The file has 14 + 40 header bytes and two rows of 8, 70 in all, so the packed form must have
    // 56.
    ASSERT_EQ(dib->packed.size(), bytes.size() - 14);
    EXPECT_TRUE(std::equal(dib->packed.begin(), dib->packed.end(), bytes.begin() + 14));
}

TEST(Dib, EveryTruncationFailsCleanly) {
    const auto bytes = Checker(8);
    // Lengths run from 0 to 93 of 94 bytes. The longest lacks only a padding byte of the last row,
    // so even padding must be present.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::wstring error;
        EXPECT_FALSE(
            ParseBmp(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(size)), &error))
            << size;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Dib, MalformedHeadersFail) {
    struct Case {
        const char* name;
        size_t offset;
        size_t width; // bytes of the field
        uint32_t value;
    };
    const Case cases[] = {
        {"signature", 0, 2, 0x4D43},
        {"header size", 14, 4, 12},
        {"width zero", 18, 4, 0},
        {"huge width", 18, 4, 0x7FFFFFFF},
        {"huge height", 22, 4, 0x80000001},
        {"two planes", 26, 2, 2},
        {"depth 7", 28, 2, 7},
        {"compression RLE8", 30, 4, 1},
        {"too many colours", 46, 4, 257},
        {"bits past end", 10, 4, 0x7FFFFFF0},
        {"bits inside table", 10, 4, 20},
    };
    for (const Case& c : cases) {
        auto bytes = Checker(8);
        std::vector<uint8_t> value;
        Put32(value, c.value);
        // Put32 writes the low byte first, so copying `width` bytes fills a two-byte field and
        // leaves its neighbour alone: depth 7 writes 07 00 at 28 and 29, and compression at 30
        // stays 0.
        std::copy_n(value.begin(), c.width, bytes.begin() + std::ptrdiff_t(c.offset));
        std::wstring error;
        EXPECT_FALSE(ParseBmp(bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}
