/*
 * Implements the bitmap part of the drawing interface on a process-wide table, where a handle
 * names a slot and not a memory address. Creation paths build a BitmapData outside the lock and
 * hand it to Register; calls that take a bitmap handle lock g_lock, resolve the handle and finish
 * with the pixels before they let go. Pixels are held top row first, as colour-table indices or as
 * colours, and are flipped, padded and reordered only where DIB rows are read or written. The lock
 * is not recursive, so Register and CreateBitmap must be called without it.
 */
#include "platform/gdi/Bitmaps.h"

#include "platform/gdi/BitmapStore.h"
#include "platform/gdi/Icons.h"

#include "platform/res/Resources.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

/// A bitmap as the drawing interface keeps it: depths up to 8 hold colour-table indices, deeper
/// ones hold 0x00BBGGRR colours; `bitCount` is what GetObject reports.
struct BitmapData {
    int width = 0;
    int height = 0;
    int bitCount = 32;
    std::vector<RGBQUAD> table;        ///< depths up to 8
    std::vector<std::uint8_t> indices; ///< depths up to 8, top row first
    std::vector<COLORREF> colours;     ///< deeper, top row first
    // Empty for a bitmap without alpha; the readers test for that and not for the depth alone.
    std::vector<BYTE> alpha;           ///< 32-bit sections only, top row first
};

// Handles are slot + 1 in the low 16 bits and a generation above them, so a freed handle is not
// taken for the next bitmap that reuses its slot.
struct Slot {
    std::unique_ptr<BitmapData> bitmap;
    std::uint32_t generation = 1;
};

std::mutex g_lock;
std::vector<Slot> g_slots;

constexpr std::uintptr_t kDefaultPalette = 0x7ffe0002;

// Takes the first free slot, or adds one. Returns null when all 65535 slots are in use, as slot +
// 1 must fit in 16 bits; the bitmap is then destroyed with its owner.
HBITMAP Register(std::unique_ptr<BitmapData> bitmap) {
    std::lock_guard<std::mutex> guard(g_lock);
    std::size_t slot = 0;
    while (slot < g_slots.size() && g_slots[slot].bitmap)
        ++slot;
    if (slot == g_slots.size()) {
        if (slot >= 0xffff)
            return nullptr;
        g_slots.emplace_back();
    }
    g_slots[slot].bitmap = std::move(bitmap);
    // The first slot at generation 1 gives 0x10001, and after a delete the next bitmap there gets
    // 0x20001. Fifteen generation bits keep the token within 0x7fffffff, the limit SlotOf checks;
    // the generation repeats after 32768 deletes.
    const std::uintptr_t token =
        (static_cast<std::uintptr_t>(g_slots[slot].generation & 0x7fff) << 16) | (slot + 1);
    return reinterpret_cast<HBITMAP>(token);
}

/// The slot of a live bitmap handle, or -1. Call with the lock held.
long SlotOf(const void* handle) {
    const auto token = reinterpret_cast<std::uintptr_t>(handle);
    if (token == 0 || token > 0x7fffffff)
        return -1;
    // 0x20001 splits into slot number 1 and generation 2. Slot number 0 is never issued, and the
    // number is checked against the table before it is used as an index.
    const std::size_t slot = (token & 0xffff);
    if (slot == 0 || slot > g_slots.size())
        return -1;
    const Slot& entry = g_slots[slot - 1];
    if (!entry.bitmap || (entry.generation & 0x7fff) != ((token >> 16) & 0x7fff))
        return -1;
    return static_cast<long>(slot - 1);
}

// The pointer holds only while g_lock is held, because DeleteBitmap on another thread can free the
// bitmap.
BitmapData* Find(const void* handle) {
    const long slot = SlotOf(handle);
    return slot < 0 ? nullptr : g_slots[static_cast<std::size_t>(slot)].bitmap.get();
}

RGBQUAD Quad(BYTE r, BYTE g, BYTE b) {
    return RGBQUAD{b, g, r, 0};
}

COLORREF ColourOf(const RGBQUAD& q) {
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

/// The default palette's colours for a depth up to 8; for 8 bits the twenty fixed colours sit at
/// both ends of the table and the middle stays black (`defined` tells which entries count).
std::vector<RGBQUAD> DefaultTable(int bitCount, std::vector<bool>* defined) {
    static const RGBQUAD kLow[10] = {
        Quad(0, 0, 0),     Quad(128, 0, 0),   Quad(0, 128, 0),     Quad(128, 128, 0),   Quad(0, 0, 128),
        Quad(128, 0, 128), Quad(0, 128, 128), Quad(192, 192, 192), Quad(192, 220, 192), Quad(166, 202, 240)};
    static const RGBQUAD kHigh[10] = {Quad(255, 251, 240), Quad(160, 160, 164), Quad(128, 128, 128),
                                      Quad(255, 0, 0),     Quad(0, 255, 0),     Quad(255, 255, 0),
                                      Quad(0, 0, 255),     Quad(255, 0, 255),   Quad(0, 255, 255),
                                      Quad(255, 255, 255)};
    static const RGBQUAD kVga[16] = {
        Quad(0, 0, 0),       Quad(128, 0, 0),   Quad(0, 128, 0),   Quad(128, 128, 0),
        Quad(0, 0, 128),     Quad(128, 0, 128), Quad(0, 128, 128), Quad(192, 192, 192),
        Quad(128, 128, 128), Quad(255, 0, 0),   Quad(0, 255, 0),   Quad(255, 255, 0),
        Quad(0, 0, 255),     Quad(255, 0, 255), Quad(0, 255, 255), Quad(255, 255, 255)};
    // A depth of 4 gives 16 entries and 8 gives 256, so the fixed colours of an 8-bit table land
    // at 0 to 9 and 246 to 255.
    const std::size_t size = std::size_t{1} << bitCount;
    std::vector<RGBQUAD> table(size, Quad(0, 0, 0));
    std::vector<bool> used(size, false);
    if (bitCount == 1) {
        table[1] = Quad(255, 255, 255);
        used = {true, true};
    } else if (bitCount == 4) {
        std::copy(std::begin(kVga), std::end(kVga), table.begin());
        used.assign(16, true);
    } else if (bitCount == 8) {
        std::copy(std::begin(kLow), std::end(kLow), table.begin());
        std::copy(std::begin(kHigh), std::end(kHigh), table.end() - 10);
        std::fill(used.begin(), used.begin() + 10, true);
        std::fill(used.end() - 10, used.end(), true);
    }
    if (defined)
        *defined = std::move(used);
    return table;
}

// Picks the entry with the smallest squared distance over red, green and blue; on a tie the lower
// index wins. An empty `defined` admits the whole table. In a black and white table, grey 0x808080
// is 49152 from black and 48387 from white, so it becomes index 1.
std::uint8_t Nearest(const std::vector<RGBQUAD>& table, const std::vector<bool>& defined, COLORREF colour) {
    long best = -1;
    std::uint8_t index = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!defined.empty() && !defined[i])
            continue;
        const long dr = long(table[i].rgbRed) - long(colour & 0xff);
        const long dg = long(table[i].rgbGreen) - long((colour >> 8) & 0xff);
        const long db = long(table[i].rgbBlue) - long((colour >> 16) & 0xff);
        const long distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < best) {
            best = distance;
            index = static_cast<std::uint8_t>(i);
        }
    }
    return index;
}

COLORREF PixelOf(const BitmapData& bitmap, int x, int y) {
    const std::size_t at = std::size_t(y) * std::size_t(bitmap.width) + std::size_t(x);
    if (bitmap.bitCount <= 8) {
        const std::uint8_t index = bitmap.indices[at];
        return index < bitmap.table.size() ? ColourOf(bitmap.table[index]) : 0;
    }
    return bitmap.colours[at];
}

/// The stored palette index of a pixel in a DIB row.
std::uint8_t IndexIn(const std::uint8_t* row, int x, int bitCount) {
    // The leftmost pixel sits in the highest bits: at 1 bit, pixel 9 is bit 6 of byte 1; at 4
    // bits, pixel 0 is the high half of byte 0.
    switch (bitCount) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xf;
    default:
        return row[x];
    }
}

// Builds an unregistered bitmap from a resource. With keepDepth the resource's own depth, colour
// table and alpha survive; without it every pixel becomes a 32-bit colour and alpha is dropped.
std::unique_ptr<BitmapData> FromResource(HINSTANCE instance, LPCWSTR name, bool keepDepth) {
    // Names are accepted only as integer ids, which fit in 16 bits; a real string pointer is
    // larger and gives null.
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    if (id == 0 || id > 0xffff)
        return nullptr;
    std::shared_ptr<const kv::res::Dib> dib = kv::res::LoadDib(instance, static_cast<UINT>(id));
    if (!dib || dib->width <= 0 || dib->height <= 0)
        return nullptr;
    auto bitmap = std::make_unique<BitmapData>();
    bitmap->width = dib->width;
    bitmap->height = dib->height;
    const std::size_t count = std::size_t(dib->width) * std::size_t(dib->height);
    if (keepDepth && dib->bitCount <= 8) {
        bitmap->bitCount = dib->bitCount;
        for (const kv::res::PaletteEntry& entry : dib->palette)
            bitmap->table.push_back(Quad(entry.red, entry.green, entry.blue));
        // The resource may list fewer colours than the depth allows. Padding with black gives
        // every possible index an entry.
        bitmap->table.resize(std::size_t{1} << dib->bitCount, Quad(0, 0, 0));
        bitmap->indices.resize(count);
        for (int y = 0; y < dib->height; ++y)
            for (int x = 0; x < dib->width; ++x)
                bitmap->indices[std::size_t(y) * dib->width + x] = IndexIn(dib->Row(y), x, dib->bitCount);
        return bitmap;
    }
    bitmap->bitCount = keepDepth ? dib->bitCount : 32;
    bitmap->colours.resize(count);
    const bool alpha = keepDepth && dib->bitCount == 32;
    if (alpha)
        bitmap->alpha.resize(count);
    for (int y = 0; y < dib->height; ++y)
        for (int x = 0; x < dib->width; ++x) {
            bitmap->colours[std::size_t(y) * dib->width + x] = dib->ColorAt(x, y);
            if (alpha)
                bitmap->alpha[std::size_t(y) * dib->width + x] = dib->AlphaAt(x, y);
        }
    return bitmap;
}

bool ValidDepth(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

// Bytes per DIB row, rounded up to a multiple of four: 5 pixels at 24 bits are 120 bits, (120 +
// 31) / 32 = 4 units, so 16 bytes. The 64-bit product avoids overflow for wide bitmaps.
DWORD Stride(LONG width, int bitCount) {
    return static_cast<DWORD>(((std::int64_t(width) * bitCount + 31) / 32) * 4);
}

} // namespace

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    if (!instance && reinterpret_cast<std::uintptr_t>(name) == OBM_SIZE) {
        // The size grip: three diagonal ridges in the button shadow colour on the face colour.
        auto grip = std::make_unique<BitmapData>();
        grip->width = grip->height = 16;
        grip->colours.assign(256, 0x00F0F0F0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x + y) >= 15 && (x + y) % 4 == 3)
                    grip->colours[std::size_t(y) * 16 + x] = 0x00A0A0A0;
        return Register(std::move(grip));
    }
    std::unique_ptr<BitmapData> bitmap = FromResource(instance, name, false);
    return bitmap ? Register(std::move(bitmap)) : nullptr;
}

// Bitmaps are served only at their stored size, so a non-zero cx or cy fails. LR_CREATEDIBSECTION
// keeps depth and alpha; without it the resource is converted to 32-bit colours as in LoadBitmapW.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    if (type == IMAGE_ICON)
        return kv::gdi::detail::LoadIconImage(instance, name, cx, cy);
    if (type != IMAGE_BITMAP || cx != 0 || cy != 0)
        return nullptr;
    std::unique_ptr<BitmapData> bitmap = FromResource(instance, name, (flags & LR_CREATEDIBSECTION) != 0);
    return bitmap ? Register(std::move(bitmap)) : nullptr;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    // Initial bits are refused, so a new bitmap starts out with index 0 or black throughout. The
    // 64-bit product caps the area at 2^28 pixels.
    if (width <= 0 || height <= 0 || planes != 1 || !ValidDepth(static_cast<int>(bitCount)) || bits ||
        std::int64_t(width) * height > (std::int64_t{1} << 28))
        return nullptr;
    auto bitmap = std::make_unique<BitmapData>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitCount = static_cast<int>(bitCount);
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (bitCount <= 8) {
        bitmap->table = DefaultTable(static_cast<int>(bitCount), nullptr);
        bitmap->indices.assign(count, 0);
    } else {
        bitmap->colours.assign(count, 0);
    }
    return Register(std::move(bitmap));
}

// Returns the number of bytes written, or 0 for a bad handle, a null buffer or one smaller than a
// BITMAP.
int kv::gdi::detail::GetBitmapObject(HANDLE object, int size, LPVOID buffer) {
    std::lock_guard<std::mutex> guard(g_lock);
    const BitmapData* bitmap = Find(object);
    if (!bitmap || !buffer || size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP info{};
    info.bmWidth = bitmap->width;
    info.bmHeight = bitmap->height;
    // Rows here are rounded to two bytes, not to four as in Stride: one pixel at 1 bit gives 2.
    info.bmWidthBytes = static_cast<LONG>(((std::int64_t(bitmap->width) * bitmap->bitCount + 15) / 16) * 2);
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(bitmap->bitCount);
    std::memcpy(buffer, &info, sizeof info);
    return sizeof info;
}

bool kv::gdi::detail::DeleteBitmap(HGDIOBJ object) {
    std::lock_guard<std::mutex> guard(g_lock);
    const long slot = SlotOf(object);
    if (slot < 0)
        return false;
    Slot& entry = g_slots[static_cast<std::size_t>(slot)];
    entry.bitmap.reset();
    // The new generation makes copies of the old handle fail in SlotOf, even once the slot is
    // reused.
    ++entry.generation;
    return true;
}

// No palette is kept per device context; whatever is selected, the default palette is reported as
// the previous one.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    if (!dc || !palette)
        return nullptr;
    return reinterpret_cast<HPALETTE>(kDefaultPalette);
}

UINT RealizePalette(HDC dc) {
    return dc ? 0 : static_cast<UINT>(-1);
}

// Serves three requests. A zero biBitCount with null bits asks for the bitmap's format, a set
// depth with null bits fills in the header and colour table, and non-null bits also receives the
// rows. Success returns the height for the first two and the number of rows copied for the third;
// failure returns 0.
int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
    if (!dc || !info || usage != DIB_RGB_COLORS)
        return 0;
    std::lock_guard<std::mutex> guard(g_lock);
    const BitmapData* bitmap = Find(handle);
    if (!bitmap)
        return 0;
    BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB)
        return 0;
    if (header.biBitCount == 0 && !bits) {
        // Asked for the bitmap's own format.
        header.biBitCount = static_cast<WORD>(bitmap->bitCount);
        header.biWidth = header.biHeight = 0;
    }
    const int bitCount = header.biBitCount;
    if (!ValidDepth(bitCount))
        return 0;
    if (header.biWidth == 0 && header.biHeight == 0) {
        header.biWidth = bitmap->width;
        header.biHeight = bitmap->height;
    }
    // Nothing is scaled: the size must match, and only the sign of the height is free, negative
    // for top row first.
    if (header.biWidth != bitmap->width ||
        (header.biHeight != bitmap->height && header.biHeight != -bitmap->height))
        return 0;
    const DWORD stride = Stride(bitmap->width, bitCount);
    header.biPlanes = 1;
    header.biSizeImage = stride * static_cast<DWORD>(bitmap->height);

    std::vector<RGBQUAD> table;
    std::vector<bool> defined;
    // At its own depth the bitmap's indices and table go out unchanged. Another table depth gets
    // the default table, and each pixel is matched to it by colour.
    const bool ownTable = bitCount <= 8 && bitmap->bitCount == bitCount;
    if (bitCount <= 8) {
        table = ownTable ? bitmap->table : DefaultTable(bitCount, &defined);
        // info must have room for the full table behind its header, 1024 bytes at 8 bits, even
        // when only the format was asked for.
        std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    }
    if (!bits)
        return bitmap->height;

    const bool topDown = header.biHeight < 0;
    if (start >= static_cast<UINT>(bitmap->height))
        return 0;
    // start is below the height here, so the subtraction can't wrap; a request for too many lines
    // is cut to those that remain.
    const UINT count = std::min<UINT>(lines, static_cast<UINT>(bitmap->height) - start);
    auto* out = static_cast<std::uint8_t*>(bits);
    for (UINT line = 0; line < count; ++line) {
        // Scan line n counts from the bottom in a bottom-up picture and from the top otherwise.
        const UINT scan = start + line;
        // With a height of 10, scan 0 is row 9 in a bottom-up picture and row 0 in a top-down one.
        const int y = topDown ? static_cast<int>(scan) : bitmap->height - 1 - static_cast<int>(scan);
        std::uint8_t* row = out + std::size_t(line) * stride;
        // The packed depths below OR their bits in, so the row must start at zero; padding and
        // absent alpha then come out as zero too.
        std::memset(row, 0, stride);
        for (int x = 0; x < bitmap->width; ++x) {
            const COLORREF colour = PixelOf(*bitmap, x, y);
            if (bitCount <= 8) {
                const std::uint8_t index = ownTable ? bitmap->indices[std::size_t(y) * bitmap->width + x]
                                                    : Nearest(table, defined, colour);
                if (bitCount == 8)
                    row[x] = index;
                else if (bitCount == 4)
                    row[x / 2] |= static_cast<std::uint8_t>(index << (x % 2 ? 0 : 4));
                else
                    row[x / 8] |= static_cast<std::uint8_t>((index & 1) << (7 - x % 8));
            } else {
                const std::size_t at = std::size_t(x) * (bitCount / 8);
                row[at] = static_cast<std::uint8_t>((colour >> 16) & 0xff);
                row[at + 1] = static_cast<std::uint8_t>((colour >> 8) & 0xff);
                row[at + 2] = static_cast<std::uint8_t>(colour & 0xff);
                if (bitCount == 32 && !bitmap->alpha.empty())
                    row[at + 3] = bitmap->alpha[std::size_t(y) * bitmap->width + x];
            }
        }
    }
    return static_cast<int>(count);
}

// Makes a 24-bit or 32-bit bitmap in the shared table. *bits is null on success as well, so pixels
// go in through calls such as SetDIBits.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB ||
        (header.biBitCount != 24 && header.biBitCount != 32) || header.biPlanes != 1)
        return nullptr;
    HBITMAP bitmap = CreateBitmap(header.biWidth, height, 1, header.biBitCount, nullptr);
    if (bitmap && header.biBitCount == 32) {
        std::lock_guard<std::mutex> guard(g_lock);
        BitmapData* data = Find(bitmap);
        // A non-empty alpha array is what marks the bitmap as having alpha for GetDIBits,
        // SetDIBits and GetBitmapAlpha.
        data->alpha.assign(data->colours.size(), 0);
    }
    return bitmap;
}

// The reverse of GetDIBits for 24-bit and 32-bit input. It writes only to bitmaps that hold
// colours, so depths up to 8 are refused, and returns the number of rows stored or 0.
int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    if (!bits || !info || usage != DIB_RGB_COLORS)
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const int bitCount = header.biBitCount;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB ||
        (bitCount != 24 && bitCount != 32))
        return 0;
    std::lock_guard<std::mutex> guard(g_lock);
    BitmapData* bitmap = Find(handle);
    if (!bitmap || bitmap->bitCount <= 8 || header.biWidth != bitmap->width ||
        (header.biHeight != bitmap->height && header.biHeight != -bitmap->height) ||
        start >= static_cast<UINT>(bitmap->height))
        return 0;
    const bool topDown = header.biHeight < 0;
    const DWORD stride = Stride(bitmap->width, bitCount);
    const UINT count = std::min<UINT>(lines, static_cast<UINT>(bitmap->height) - start);
    const auto* in = static_cast<const std::uint8_t*>(bits);
    for (UINT line = 0; line < count; ++line) {
        const UINT scan = start + line;
        const int y = topDown ? static_cast<int>(scan) : bitmap->height - 1 - static_cast<int>(scan);
        const std::uint8_t* row = in + std::size_t(line) * stride;
        for (int x = 0; x < bitmap->width; ++x) {
            const std::uint8_t* p = row + std::size_t(x) * (bitCount / 8);
            const std::size_t at = std::size_t(y) * bitmap->width + x;
            bitmap->colours[at] = RGB(p[2], p[1], p[0]);
            if (bitCount == 32 && !bitmap->alpha.empty())
                bitmap->alpha[at] = p[3];
        }
    }
    return static_cast<int>(count);
}

namespace kv::gdi {

// Copies the alpha out, so the caller can use it without the lock. `alpha` is untouched when the
// result is false.
bool GetBitmapAlpha(HBITMAP handle, std::vector<BYTE>& alpha) {
    std::lock_guard<std::mutex> guard(g_lock);
    const BitmapData* bitmap = Find(handle);
    if (!bitmap || bitmap->alpha.empty())
        return false;
    alpha = bitmap->alpha;
    return true;
}

// 0 stands for a bad handle or position as well as for a black pixel.
COLORREF GetBitmapPixel(HBITMAP handle, int x, int y) {
    std::lock_guard<std::mutex> guard(g_lock);
    const BitmapData* bitmap = Find(handle);
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height)
        return 0;
    return PixelOf(*bitmap, x, y);
}

bool SetBitmapPixel(HBITMAP handle, int x, int y, COLORREF colour) {
    std::lock_guard<std::mutex> guard(g_lock);
    BitmapData* bitmap = Find(handle);
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height)
        return false;
    const std::size_t at = std::size_t(y) * bitmap->width + x;
    if (bitmap->bitCount <= 8)
        bitmap->indices[at] = Nearest(bitmap->table, {}, colour);
    else
        bitmap->colours[at] = colour & 0xffffff;
    return true;
}

std::size_t LiveBitmapCount() {
    std::lock_guard<std::mutex> guard(g_lock);
    return static_cast<std::size_t>(std::count_if(g_slots.begin(), g_slots.end(),
                                                  [](const Slot& slot) { return slot.bitmap != nullptr; }));
}

} // namespace kv::gdi

namespace kv::gdi::detail {

HGDIOBJ DefaultPalette() {
    return reinterpret_cast<HGDIOBJ>(kDefaultPalette);
}

// Fills the raster with colours at any depth and resizes it to fit. The raster is a separate copy,
// so changes to it reach the bitmap only through WritePixels.
bool ReadPixels(HBITMAP handle, Raster& raster) {
    std::lock_guard<std::mutex> guard(g_lock);
    const BitmapData* bitmap = Find(handle);
    if (!bitmap)
        return false;
    raster.width = bitmap->width;
    raster.height = bitmap->height;
    raster.pixels.resize(std::size_t(bitmap->width) * std::size_t(bitmap->height));
    for (int y = 0; y < bitmap->height; ++y)
        for (int x = 0; x < bitmap->width; ++x)
            raster.pixels[std::size_t(y) * bitmap->width + x] = PixelOf(*bitmap, x, y);
    return true;
}

// The sizes must match exactly. Alpha is left alone, and the unused top byte of a colour is
// cleared.
bool WritePixels(HBITMAP handle, const Raster& raster) {
    std::lock_guard<std::mutex> guard(g_lock);
    BitmapData* bitmap = Find(handle);
    if (!bitmap || bitmap->width != raster.width || bitmap->height != raster.height)
        return false;
    if (bitmap->bitCount > 8) {
        for (std::size_t i = 0; i < raster.pixels.size(); ++i)
            bitmap->colours[i] = raster.pixels[i] & 0xffffff;
        return true;
    }
    // Each colour becomes its nearest table entry, so a later ReadPixels can return other colours
    // than were written.
    for (std::size_t i = 0; i < raster.pixels.size(); ++i)
        bitmap->indices[i] = Nearest(bitmap->table, {}, raster.pixels[i]);
    return true;
}

} // namespace kv::gdi::detail
