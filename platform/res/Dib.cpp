// BMP files read into DIBs with their own depth. Every size taken from the file is checked
// against the data before it is used, so a malformed file gives an error, never a crash.
#include "platform/res/Resources.h"

#include "platform/base/Utf.h"

#include <fstream>
#include <iterator>

namespace kv::res {
namespace {

// The DIB header follows these 14 bytes directly, so a header field at DIB offset n is read at
// file offset 14 + n: the width, at DIB offset 4, is read at 18.
constexpr size_t kFileHeaderSize = 14;
constexpr int64_t kMaxSide = 1 << 16;
// The side limit alone would still admit 65536 x 65536 = 2^32 pixels, so the area is capped too.
// At 32 bits a pixel the largest picture takes 2^30 bytes, and a stride stays at or below 262144,
// well inside int.
constexpr int64_t kMaxPixels = int64_t(1) << 28;
constexpr DWORD kRgb = 0;
constexpr DWORD kBitFields = 3;

// Little-endian, put together byte by byte, so neither the host's byte order nor the alignment of
// `at` matters. There is no bounds check here: the caller must already know that at + 4 <=
// b.size().
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

// `error` may be null when the caller needs only the null result. A successful load does not touch
// it, so old text in it is not cleared.
std::shared_ptr<const Dib> Fail(std::wstring* error, const wchar_t* why) {
    if (error)
        *error = why;
    return nullptr;
}

/// Scales the field `mask` selects in `value` to 0..255.
BYTE Channel(uint32_t value, uint32_t mask) {
    // A zero mask has no set bit for the loop below to stop at, and would make the divisor zero.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & (1u << shift)))
        ++shift;
    // For mask 0x7C00 the shift is 10 and max is 31; a field of 16 gives (16 * 255 + 15) / 31 =
    // 132. Adding max / 2 rounds to nearest, and 64 bits keep the product from overflowing with
    // wide masks.
    const uint64_t field = (value & mask) >> shift;
    const uint64_t max = mask >> shift;
    return BYTE((field * 255 + max / 2) / max);
}

// The 16-bit default is five bits a channel; a 5-6-5 picture has to state its masks as bit fields.
// Other depths are left alone because ColorAt takes their colours from the palette or straight
// from the bytes.
void DefaultMasks(Dib& dib) {
    if (dib.bitCount == 16) {
        dib.redMask = 0x7C00;
        dib.greenMask = 0x03E0;
        dib.blueMask = 0x001F;
    } else if (dib.bitCount == 32) {
        dib.redMask = 0x00FF0000;
        dib.greenMask = 0x0000FF00;
        dib.blueMask = 0x000000FF;
        dib.alphaMask = 0xFF000000;
    }
}

} // namespace

std::shared_ptr<const Dib> ParseBmp(const std::vector<uint8_t>& bytes, std::wstring* error) {
    // 18 bytes are just enough to read the header size at offset 14; the full header is checked
    // once that size is known.
    if (bytes.size() < kFileHeaderSize + 4)
        return Fail(error, L"BMP data too short");
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return Fail(error, L"not a BMP file (no BM signature)");
    const uint32_t offBits = Read32(bytes, 10);
    const uint32_t headerSize = Read32(bytes, kFileHeaderSize);
    // The smallest size admitted is 40, so after the next length check all the fixed fields below,
    // the last ending at offset 50, lie inside the data.
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        return Fail(error, L"unsupported BMP header size");
    if (bytes.size() < kFileHeaderSize + headerSize)
        return Fail(error, L"BMP header cut short");

    auto dib = std::make_shared<Dib>();
    const int32_t width = int32_t(Read32(bytes, 18));
    const int32_t height = int32_t(Read32(bytes, 22));
    const uint16_t planes = Read16(bytes, 26);
    dib->bitCount = Read16(bytes, 28);
    const uint32_t compression = Read32(bytes, 30);
    const uint32_t colorsUsed = Read32(bytes, 46);
    if (planes != 1)
        return Fail(error, L"BMP plane count is not 1");
    const int depth = dib->bitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return Fail(error, L"unsupported BMP bit depth");
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return Fail(error, L"BMP size is not positive");
    // A negative height is legal and means that the top row is stored first: -100 gives 100 rows
    // with topDown set.
    const int64_t rows = height < 0 ? -int64_t(height) : height;
    if (width > kMaxSide || rows > kMaxSide || int64_t(width) * rows > kMaxPixels)
        return Fail(error, L"BMP picture too large");
    dib->width = width;
    dib->height = int(rows);
    dib->topDown = height < 0;

    size_t tableAt = kFileHeaderSize + headerSize;
    if (compression == kBitFields) {
        if (depth != 16 && depth != 32)
            return Fail(error, L"BMP bit fields need 16 or 32 bits");
        // The masks start at offset 54 either way. After a 40-byte header they are 12 extra bytes
        // that push the colour table to 66; longer headers contain them, so the table still starts
        // at the header's end.
        size_t masksAt = kFileHeaderSize + 40;
        if (headerSize == 40) {
            if (bytes.size() < tableAt + 12)
                return Fail(error, L"BMP bit masks cut short");
            tableAt += 12;
        }
        dib->redMask = Read32(bytes, masksAt);
        dib->greenMask = Read32(bytes, masksAt + 4);
        dib->blueMask = Read32(bytes, masksAt + 8);
        if (headerSize >= 56)
            dib->alphaMask = Read32(bytes, masksAt + 12);
    } else if (compression == kRgb) {
        DefaultMasks(*dib);
    } else {
        return Fail(error, L"compressed BMP files are not supported");
    }

    if (depth <= 8) {
        const uint32_t maxColors = 1u << depth;
        // Zero colours used stands for a full table, 256 entries at 8 bits. A shorter table is
        // accepted, which is why ColorAt has to check each index.
        if (colorsUsed > maxColors)
            return Fail(error, L"BMP colour table larger than its depth allows");
        const uint32_t count = colorsUsed ? colorsUsed : maxColors;
        if (bytes.size() < tableAt + size_t(count) * 4)
            return Fail(error, L"BMP colour table cut short");
        dib->palette.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = tableAt + size_t(i) * 4;
            dib->palette[i] = {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
        }
    }
    const size_t tableEnd = tableAt + dib->palette.size() * 4;

    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
    // = 4 units, so 16 bytes with one of padding.
    dib->stride = int(((int64_t(width) * depth + 31) / 32) * 4);
    const uint64_t imageSize = uint64_t(dib->stride) * uint64_t(rows);
    const uint64_t bitsAt = offBits ? offBits : tableEnd;
    // The order matters: bitsAt must be known not to pass the end before the unsigned subtraction,
    // which would otherwise wrap to a huge size.
    if (bitsAt < tableEnd || bitsAt > bytes.size() || bytes.size() - bitsAt < imageSize)
        return Fail(error, L"BMP pixel data cut short or misplaced");
    dib->bits.assign(bytes.begin() + std::ptrdiff_t(bitsAt),
                     bytes.begin() + std::ptrdiff_t(bitsAt + imageSize));

    // The packed copy omits the file header and any gap before the pixels, so header, masks,
    // palette and rows are contiguous. LockResource hands out this block for bitmaps.
    dib->packed.assign(bytes.begin() + kFileHeaderSize, bytes.begin() + std::ptrdiff_t(tableEnd));
    dib->packed.insert(dib->packed.end(), dib->bits.begin(), dib->bits.end());
    return dib;
}

std::shared_ptr<const Dib> LoadBmpFile(const std::wstring& path, std::wstring* error) {
    std::ifstream in(ToUtf8(path), std::ios::binary);
    if (!in)
        return Fail(error, L"cannot open the BMP file");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Fail(error, L"cannot read the BMP file");
    return ParseBmp(bytes, error);
}

const uint8_t* Dib::Row(int y) const {
    if (y < 0 || y >= height)
        return nullptr;
    // Callers count y from the top whatever the storage order: in a bottom-up picture of height
    // 10, y = 0 is stored row 9.
    const int stored = topDown ? y : height - 1 - y;
    return bits.data() + size_t(stored) * size_t(stride);
}

COLORREF Dib::ColorAt(int x, int y) const {
    const uint8_t* row = Row(y);
    if (!row || x < 0 || x >= width)
        return 0;
    if (bitCount <= 8) {
        const int perByte = 8 / bitCount;
        // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is in byte 1 with shift 7
        // - 2 = 5.
        const int shift = (perByte - 1 - x % perByte) * bitCount;
        const unsigned index = (row[x / perByte] >> shift) & ((1u << bitCount) - 1);
        if (index >= palette.size())
            return 0;
        const PaletteEntry& e = palette[index];
        return RGB(e.red, e.green, e.blue);
    }
    if (bitCount == 24) {
        const uint8_t* p = row + size_t(x) * 3;
        // The file stores blue, green, red.
        return RGB(p[2], p[1], p[0]);
    }
    const uint32_t value = bitCount == 16
                               ? uint32_t(row[x * 2] | row[x * 2 + 1] << 8)
                               : uint32_t(row[x * 4]) | uint32_t(row[x * 4 + 1]) << 8 |
                                     uint32_t(row[x * 4 + 2]) << 16 | uint32_t(row[x * 4 + 3]) << 24;
    return RGB(Channel(value, redMask), Channel(value, greenMask), Channel(value, blueMask));
}

// Whatever has no alpha counts as opaque, including points outside the picture, where ColorAt
// returns 0.
BYTE Dib::AlphaAt(int x, int y) const {
    const uint8_t* row = Row(y);
    if (bitCount != 32 || !row || x < 0 || x >= width || alphaMask == 0)
        return 255;
    const uint8_t* p = row + size_t(x) * 4;
    return Channel(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24,
                   alphaMask);
}

} // namespace kv::res
