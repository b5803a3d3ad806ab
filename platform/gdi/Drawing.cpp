/*
 * Draws in software into arrays of 0x00BBGGRR pixels: window DCs write to a raster kept for each
 * window, memory DCs to the bitmap selected into them. Brushes, pens, fonts, DCs and regions live
 * in one table and are named by tokens, while real bitmaps stay in the bitmap store, so a handle
 * that misses in the table is tried there. A drawing call takes the lock, resolves the DC and its
 * selected handles, and passes a lambda to WithPixels, which finds the pixels, applies the clip
 * and stores bitmap pixels back. Reading goes through ReadSource, which may first make windows
 * paint and lays child windows over their parent.
 */
#include "platform/gdi/Drawing.h"

#include "platform/gdi/BitmapStore.h"
#include "platform/gdi/GlyphFace.h"
#include "platform/gdi/RegionShape.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/WindowTable.h"
#include "platform/win32/SystemInfo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using kv::gdi::detail::Raster;

namespace {

// Bitmaps made by the bitmap store have no kind here. DefaultBitmap only marks the placeholder a
// new memory DC starts with.
enum class Kind { Brush, Pen, Font, Dc, DefaultBitmap, Region };

/// What a DC has selected and set; SaveDC pushes a copy.
struct DcSettings {
    // The selections are handles, not pointers, and are looked up again at each use, so an object
    // deleted while selected is noticed instead of followed.
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr; ///< memory DCs: the selected bitmap or the default 1 × 1 one
    COLORREF text = 0;
    COLORREF background = 0xFFFFFF;
    int backgroundMode = OPAQUE;
    // Only LineTo, and Rectangle through it, obeys this; fills and text overwrite whatever the mix
    // is.
    int mix = R2_COPYPEN;
    POINT position{0, 0};
    /// Drawing changes only these pixels; none: every pixel.
    std::optional<kv::gdi::detail::RegionShape> clip;
};

struct DcData {
    HWND window = nullptr; ///< window DCs
    bool screen = false;
    DcSettings settings;
    // A stack for SaveDC and RestoreDC: level 1 is the first element and the newest level is the
    // last.
    std::vector<DcSettings> saved;
};

// One record serves every kind, and `kind` tells which fields count: colour and style for brushes
// and pens, font for fonts, dc for device contexts, region for regions.
struct Object {
    Kind kind = Kind::Brush;
    bool stock = false;
    COLORREF colour = 0;
    int style = 0;
    LOGFONTW font{};
    DcData dc;
    kv::gdi::detail::RegionShape region;
};

// Everything the drawing calls share. Access needs g_lock held, which the public functions take
// before they call the helpers.
struct Table {
    std::map<std::uintptr_t, Object> objects;
    std::uintptr_t next = 1;
    std::map<int, HGDIOBJ> stock;
    HGDIOBJ defaultBitmap = nullptr;
    // An entry appears when a window is first drawn or read, and goes at the next WindowRaster
    // call after the window has died.
    std::map<HWND, Raster> windows; ///< each window's own pixels (client area)
    // The window owns the region named here: DeleteObject refuses it, and it is freed when it is
    // replaced or when the window is found to be gone.
    std::map<HWND, HRGN> windowRegions;
};

// Every call runs on the UI thread; the lock keeps the tables sound should a worker touch them.
std::recursive_mutex g_lock;

Table& TheTable() {
    static Table* table = new Table; // windows may be torn down by static objects at exit
    return *table;
}

// Tokens keep their low 16 bits zero, which no bitmap handle has, so both tables share the
// handle space; the counter wraps below 2^31 and skips live tokens.
HGDIOBJ Add(Object object) {
    Table& table = TheTable();
    for (int tries = 0; tries < 0x7fff; ++tries) {
        const std::uintptr_t token = table.next << 16;
        table.next = table.next >= 0x7ffd ? 1 : table.next + 1;
        if (!table.objects.count(token)) {
            table.objects.emplace(token, std::move(object));
            return reinterpret_cast<HGDIOBJ>(token);
        }
    }
    return nullptr;
}

// Null, bitmap handles and the small system-colour brush values all fail the token test and give
// null. The pointer returned stays good while other objects are added, because map nodes do not
// move, but it ends when its own object is erased.
Object* Find(const void* handle) {
    const auto token = reinterpret_cast<std::uintptr_t>(handle);
    if (token == 0 || (token & 0xffff) != 0)
        return nullptr;
    auto it = TheTable().objects.find(token);
    return it == TheTable().objects.end() ? nullptr : &it->second;
}

// A live handle of the wrong kind counts as no handle, so a pen passed where a font is wanted
// cannot be read as one.
Object* FindKind(const void* handle, Kind kind) {
    Object* object = Find(handle);
    return object && object->kind == kind ? object : nullptr;
}

DcData* FindDc(HDC dc) {
    Object* object = FindKind(dc, Kind::Dc);
    return object ? &object->dc : nullptr;
}

// Stock objects are made on first use and kept under their index, so repeated calls give the same
// handle. The stock flag makes DeleteObject refuse them and LiveObjectCount leave them out.
HGDIOBJ Stock(int which) {
    Table& table = TheTable();
    if (auto it = table.stock.find(which); it != table.stock.end())
        return it->second;
    Object object;
    object.stock = true;
    switch (which) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH: {
        // Indexed by the constant itself: the five brushes from WHITE_BRUSH to BLACK_BRUSH are
        // numbered 0 to 4, so GRAY_BRUSH (2) picks 0x808080. The order of this table must follow
        // those numbers.
        static const COLORREF kGreys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0};
        object.kind = Kind::Brush;
        object.colour = kGreys[which];
        break;
    }
    case NULL_BRUSH:
        object.kind = Kind::Brush;
        object.style = BS_NULL;
        break;
    case WHITE_PEN:
    case BLACK_PEN:
        object.kind = Kind::Pen;
        object.colour = which == WHITE_PEN ? 0xFFFFFF : 0;
        break;
    case NULL_PEN:
        object.kind = Kind::Pen;
        object.style = PS_NULL;
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        object.kind = Kind::Font;
        // All the stock fonts share one height. Only SYSTEM_FONT is bold, which makes its cells 9
        // pixels wide instead of 8 (see AverageWidth).
        object.font.lfHeight = 16;
        object.font.lfWeight = which == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
        break;
    default:
        return nullptr;
    }
    HGDIOBJ handle = Add(std::move(object));
    table.stock[which] = handle;
    return handle;
}

// The placeholder has no pixels of its own. It exists so that a memory DC has a handle to hand
// back from SelectObject, and other functions recognise it by comparing against this handle.
HGDIOBJ DefaultBitmap() {
    Table& table = TheTable();
    if (!table.defaultBitmap) {
        Object object;
        object.kind = Kind::DefaultBitmap;
        object.stock = true;
        table.defaultBitmap = Add(std::move(object));
    }
    return table.defaultBitmap;
}

// Only a memory DC gets a bitmap handle; for window and screen DCs it stays null. ReleaseDC and
// SelectObject rely on that null to tell the two sorts apart, so it must not be filled in for a
// window.
HDC NewDc(HWND window, bool screen, bool memory) {
    Object object;
    object.kind = Kind::Dc;
    object.dc.window = window;
    object.dc.screen = screen;
    object.dc.settings.brush = Stock(WHITE_BRUSH);
    object.dc.settings.pen = Stock(BLACK_PEN);
    object.dc.settings.font = Stock(SYSTEM_FONT);
    if (memory)
        object.dc.settings.bitmap = DefaultBitmap();
    return reinterpret_cast<HDC>(Add(std::move(object)));
}

/// A brush's colour; system-colour brushes are COLOR_* + 1. Empty for a null brush.
std::optional<COLORREF> BrushColour(HBRUSH brush) {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Values 1 to 31 stand for colour indexes 0 to 30: a brush of COLOR_WINDOW + 1 is 6 and asks
    // for index 5. Tokens start at 0x10000, so the two ranges cannot meet.
    if (value >= 1 && value <= 31)
        return GetSysColor(static_cast<int>(value - 1));
    // An unknown or deleted brush gives the same empty answer as a null brush, so callers draw
    // nothing for it.
    Object* object = FindKind(brush, Kind::Brush);
    if (!object || object->style == BS_NULL)
        return std::nullopt;
    return object->colour;
}

// The sign of lfHeight is dropped, so -12 and 12 both mean 12 pixels. A missing font or a height
// of 0 gives 16, the height of the stock fonts.
int HeightOf(const Object* font) {
    if (!font || font->font.lfHeight == 0)
        return 16;
    return std::abs(font->font.lfHeight);
}

// Every character has the same width: half the height, plus one pixel for bold. A 16-pixel font
// gives 8, or 9 when bold, and the result is at least 1, so text measuring and drawing agree.
int AverageWidth(const Object* font) {
    const int width = std::max(1, HeightOf(font) / 2);
    return font && font->font.lfWeight >= FW_BOLD ? width + 1 : width;
}

// ---- rasters ----

CRect ClientOf(HWND window) {
    CRect client;
    ::GetClientRect(window, &client);
    return client;
}

/// The window's own raster at its client size; a new or resized raster is white and marks the
/// window for painting.
Raster& WindowRaster(HWND window) {
    Table& table = TheTable();
    // Rasters of destroyed windows are dropped here, on each call, as nothing else in the table is
    // told when a window goes.
    std::erase_if(table.windows, [](const auto& entry) { return !kv::wnd::Find(entry.first); });
    const CRect client = ClientOf(window);
    Raster& raster = table.windows[window];
    // A change of size throws the old picture away instead of stretching or keeping it, which is
    // why the window has to paint again.
    if (raster.width != client.Width() || raster.height != client.Height()) {
        raster.width = std::max(0, client.Width());
        raster.height = std::max(0, client.Height());
        raster.pixels.assign(std::size_t(raster.width) * std::size_t(raster.height), 0xFFFFFF);
        if (kv::wnd::Window* record = kv::wnd::Find(window))
            record->dirty = true;
    }
    return raster;
}

/// Paints the window when it is out of date (new, resized or invalidated).
void PaintIfNeeded(HWND window) {
    // This comes first because it is what notices a new size and sets the dirty flag; asked the
    // other way round, UpdateWindow would run before the window was marked.
    WindowRaster(window);
    ::UpdateWindow(window);
}

// Copies pixel by pixel and clips at the target's edges. Places outside the source read as black,
// so a copy paints them black while SRCINVERT leaves the target there as it was. A width or height
// of 0 or less does nothing.
void Blit(Raster& target, int x, int y, const Raster& source, int sourceX, int sourceY, int width, int height,
          DWORD rop) {
    for (int row = 0; row < height; ++row) {
        const int ty = y + row;
        const int sy = sourceY + row;
        if (ty < 0 || ty >= target.height)
            continue;
        for (int column = 0; column < width; ++column) {
            const int tx = x + column;
            const int sx = sourceX + column;
            if (tx < 0 || tx >= target.width)
                continue;
            COLORREF& out = target.pixels[std::size_t(ty) * target.width + tx];
            const bool inside = sx >= 0 && sy >= 0 && sx < source.width && sy < source.height;
            const COLORREF in = inside ? source.pixels[std::size_t(sy) * source.width + sx] : 0;
            switch (rop) {
            case SRCINVERT:
                out = (out ^ in) & 0xFFFFFF;
                break;
            case BLACKNESS:
                out = 0;
                break;
            case WHITENESS:
                out = 0xFFFFFF;
                break;
            default:
                out = in;
                break;
            }
        }
    }
}

/// The window's client area with its visible children over it, each painted first where needed.
Raster Compose(HWND window) {
    PaintIfNeeded(window);
    // A copy, since the children are laid over it and must not end up in the window's stored
    // pixels.
    Raster out = WindowRaster(window);
    kv::wnd::Window* record = kv::wnd::Find(window);
    if (!record)
        return out;
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    // The list is copied because composing a child can run its paint code, which may change the
    // parent's children while the loop is going.
    const std::vector<HWND> children = record->children;
    // Walked from the back, so the first child in the list is drawn last and covers its siblings.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!::IsWindowVisible(*it))
            continue;
        POINT childOrigin{0, 0};
        ::ClientToScreen(*it, &childOrigin);
        const Raster child = Compose(*it);
        // Both origins are in screen coordinates, and their difference places the child: a child
        // at (110, 70) in a parent whose client area starts at (100, 50) lands at (10, 20). Blit
        // cuts off what hangs over the parent's edge.
        Blit(out, childOrigin.x - origin.x, childOrigin.y - origin.y, child, 0, 0, child.width, child.height,
             SRCCOPY);
    }
    return out;
}

/// Runs `draw` on the DC's pixels and stores them back; false for a DC without pixels.
template <class Draw> bool WithPixels(HDC dc, Draw draw) {
    DcData* data = FindDc(dc);
    if (!data)
        return false;
    // Drawing under a clip region: the pixels outside it are put back afterwards.
    const auto clipped = [&](Raster& raster) {
        if (!data->settings.clip) {
            draw(*data, raster);
            return;
        }
        // With a clip set, each call copies the whole raster and tests every pixel against the
        // region, so many small drawings under a clip cost far more than without one.
        const kv::gdi::detail::RegionShape clip = *data->settings.clip;
        const Raster before = raster;
        draw(*data, raster);
        for (int y = 0; y < raster.height && y < before.height; ++y)
            for (int x = 0; x < raster.width && x < before.width; ++x)
                if (!clip.Contains(x, y))
                    raster.pixels[std::size_t(y) * raster.width + x] =
                        before.pixels[std::size_t(y) * before.width + x];
    };
    if (data->window) {
        // Tested before WindowRaster, which would otherwise make a new map entry for a window that
        // no longer exists.
        if (!kv::wnd::Find(data->window))
            return false;
        clipped(WindowRaster(data->window));
        return true;
    }
    const HGDIOBJ bitmap = data->settings.bitmap;
    // A screen DC has no bitmap and answers false. A memory DC still holding the placeholder
    // answers true without running `draw`, so a caller must not count on its lambda having been
    // called.
    if (!bitmap || bitmap == DefaultBitmap())
        return !data->screen && bitmap; // the 1 × 1 default takes drawing and keeps nothing
    // A bitmap's pixels are drawn on as a copy and reach the bitmap only through WritePixels, so
    // the call succeeds only when reading and writing back both do.
    Raster raster;
    if (!kv::gdi::detail::ReadPixels(static_cast<HBITMAP>(bitmap), raster))
        return false;
    clipped(raster);
    return kv::gdi::detail::WritePixels(static_cast<HBITMAP>(bitmap), raster);
}

/// What the DC's pixels look like, for reading (a window DC shows its children too).
bool ReadSource(HDC dc, Raster& out) {
    DcData* data = FindDc(dc);
    if (!data)
        return false;
    if (data->window) {
        if (!kv::wnd::Find(data->window))
            return false;
        HWND window = data->window;
        out = Compose(window);
        return true;
    }
    const HGDIOBJ bitmap = data->settings.bitmap;
    if (!bitmap || bitmap == DefaultBitmap()) {
        // The screen and the placeholder bitmap read as a single black pixel.
        out = Raster{1, 1, {0}};
        return true;
    }
    return kv::gdi::detail::ReadPixels(static_cast<HBITMAP>(bitmap), out);
}

// Sets one pixel and ignores places outside the raster, so callers need not clip. XOR with the
// same colour twice restores the pixel, R2_NOT ignores the colour, and a mix not listed here
// simply stores the colour.
void Put(Raster& raster, int x, int y, COLORREF colour, int mix) {
    if (x < 0 || y < 0 || x >= raster.width || y >= raster.height)
        return;
    COLORREF& pixel = raster.pixels[std::size_t(y) * raster.width + x];
    switch (mix) {
    case R2_XORPEN:
        pixel = (pixel ^ colour) & 0xFFFFFF;
        break;
    case R2_NOT:
        pixel = ~pixel & 0xFFFFFF;
        break;
    case R2_BLACK:
        pixel = 0;
        break;
    case R2_WHITE:
        pixel = 0xFFFFFF;
        break;
    default:
        pixel = colour & 0xFFFFFF;
        break;
    }
}

// Right and bottom are exclusive: {0, 0, 10, 5} covers columns 0 to 9 and rows 0 to 4. The
// rectangle is cut to the raster, and an empty or reversed one fills nothing.
void Fill(Raster& raster, const RECT& rect, COLORREF colour) {
    for (LONG y = std::max(0, rect.top); y < std::min<LONG>(raster.height, rect.bottom); ++y)
        for (LONG x = std::max(0, rect.left); x < std::min<LONG>(raster.width, rect.right); ++x)
            raster.pixels[std::size_t(y) * raster.width + x] = colour & 0xFFFFFF;
}

/// The larger face in cells of at least its own 8 × 16: scaled by the largest whole factor that
/// fits, standing at the cell's bottom, centred across it.
void DrawLargeGlyphs(Raster& raster, const DcData& dc, int x, int y, int width, int height, int scale,
                     const std::wstring& text) {
    // In a 20 × 40 cell the scale is 2, so the 16 × 32 picture starts 2 pixels from the left and 8
    // from the top.
    const int left = x + (width - kv::gdi::kLargeCellWidth * scale) / 2;
    const int top = y + height - kv::gdi::kLargeGlyphRows * scale;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const kv::gdi::LargeGlyphPattern rows = kv::gdi::LargeGlyphOf(text[i]);
        const int cell = left + int(i) * width;
        for (int py = 0; py < kv::gdi::kLargeGlyphRows * scale; ++py) {
            // Dividing by the scale repeats each pattern row and column `scale` times. In a row
            // byte 0x40 is the leftmost column, and the bit moves right with each next one.
            const unsigned char row = rows[std::size_t(py / scale)];
            for (int px = 0; px < kv::gdi::kLargeGlyphColumns * scale; ++px)
                if (row & (0x40 >> (px / scale)))
                    Put(raster, cell + px, top + py, dc.settings.text, R2_COPYPEN);
        }
    }
}

/// The small face in a cell narrower or lower than the larger face's: scaled by the largest whole
/// factor that fits the cell, standing on the cell's base line a pixel in from its left (squeezed
/// into the cell when even factor 1 does not fit).
void DrawSmallGlyphs(Raster& raster, const DcData& dc, int x, int y, int width, int height,
                     const std::wstring& text) {
    // The area leaves a quarter of the height free above and an eighth below, the same eighth that
    // GetTextMetricsW reports as descent. A 6 × 12 cell leaves 4 columns and rows 3 to 10.
    const int areaTop = y + height / 4;
    const int areaBottom = y + height - 1 - height / 8;
    const int areaWidth = std::max(1, width - (width > 2 ? 2 : 1));
    const int areaHeight = std::max(1, areaBottom - areaTop + 1);
    const int factor = std::min(areaWidth / kv::gdi::kGlyphColumns, areaHeight / kv::gdi::kGlyphRows);
    // With a factor of 0 the glyph takes the whole area instead. Both sizes are then still at
    // least 1, which keeps the divisions below from dividing by zero.
    const int glyphWidth = factor > 0 ? factor * kv::gdi::kGlyphColumns : areaWidth;
    const int glyphHeight = factor > 0 ? factor * kv::gdi::kGlyphRows : areaHeight;
    const int top = areaBottom + 1 - glyphHeight;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const kv::gdi::GlyphPattern rows = kv::gdi::GlyphOf(text[i]);
        const int left = x + int(i) * width + (width > 2 ? 1 : 0);
        for (int py = 0; py < glyphHeight; ++py)
            for (int px = 0; px < glyphWidth; ++px) {
                // Maps a target pixel back to its pattern cell. At factor 2 pixels 0 and 1 both
                // give cell 0; when squeezed, some pattern rows or columns are skipped.
                const int row = py * kv::gdi::kGlyphRows / glyphHeight;
                const int column = px * kv::gdi::kGlyphColumns / glyphWidth;
                if (rows[std::size_t(row)] & (0x10 >> column))
                    Put(raster, left + px, top + py, dc.settings.text, R2_COPYPEN);
            }
    }
}

/// Each character in a cell of the font's average width and height: the larger face where the
/// cell holds it, so that text in every stock font reads at 12 pixels, else the small face.
void DrawGlyphs(Raster& raster, const DcData& dc, int x, int y, const std::wstring& text) {
    // A font handle that no longer resolves gives null, and the size functions then fall back to
    // 16 high and 8 wide.
    const Object* font = FindKind(dc.settings.font, Kind::Font);
    const int height = HeightOf(font);
    const int width = AverageWidth(font);
    if (dc.settings.backgroundMode == OPAQUE)
        Fill(raster, RECT{x, y, LONG(x + width * LONG(text.size())), y + height}, dc.settings.background);
    // The smaller of the two whole factors decides: a 16-pixel font (8 wide) gives 1, a 32-pixel
    // font (16 wide) gives 2, and a 12-pixel font (6 wide) gives 0 and so the small face.
    const int scale = std::min(width / kv::gdi::kLargeCellWidth, height / kv::gdi::kLargeGlyphRows);
    if (scale > 0)
        DrawLargeGlyphs(raster, dc, x, y, width, height, scale, text);
    else
        DrawSmallGlyphs(raster, dc, x, y, width, height, text);
}

// A negative length means the text ends at its terminator. Otherwise exactly `length` characters
// are taken, so the caller must have that many. Null text gives an empty string whatever the
// length.
std::wstring TextOf(LPCWSTR text, int length) {
    if (!text)
        return {};
    return length < 0 ? std::wstring(text) : std::wstring(text, std::size_t(length));
}

} // namespace

// ---- objects ----

HBRUSH CreateSolidBrush(COLORREF colour) {
    std::lock_guard guard(g_lock);
    Object object;
    object.kind = Kind::Brush;
    object.colour = colour & 0xFFFFFF;
    return static_cast<HBRUSH>(Add(std::move(object)));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    std::lock_guard guard(g_lock);
    Object object;
    object.kind = Kind::Pen;
    // Any style is kept, but only PS_NULL changes the drawing; every other pen draws a solid line.
    object.style = style;
    object.colour = colour & 0xFFFFFF;
    (void)width; // every line is one pixel wide here
    return static_cast<HPEN>(Add(std::move(object)));
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font)
        return nullptr;
    std::lock_guard guard(g_lock);
    Object object;
    object.kind = Kind::Font;
    object.font = *font;
    // The caller's array may be full to its last character, so the end is forced here before
    // anyone reads the name as a string.
    object.font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    return static_cast<HFONT>(Add(std::move(object)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
    // Starts zeroed, and the copy of the face name below stops one short of the array, so the name
    // stays terminated even when it is cut.
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = BYTE(italic);
    font.lfUnderline = BYTE(underline);
    font.lfStrikeOut = BYTE(strikeOut);
    font.lfCharSet = BYTE(charSet);
    font.lfOutPrecision = BYTE(outPrecision);
    font.lfClipPrecision = BYTE(clipPrecision);
    font.lfQuality = BYTE(quality);
    font.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (face)
        wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

int GetObjectW(HANDLE handle, int size, LPVOID buffer) {
    {
        std::lock_guard guard(g_lock);
        // The object table is asked first, and a handle found there is answered there. Only fonts
        // and brushes can be described: pens, regions and DCs, a null buffer or a buffer too small
        // give 0.
        if (Object* object = Find(handle)) {
            if (!buffer)
                return 0;
            if (object->kind == Kind::Font && size >= int(sizeof(LOGFONTW))) {
                std::memcpy(buffer, &object->font, sizeof(LOGFONTW));
                return sizeof(LOGFONTW);
            }
            if (object->kind == Kind::Brush && size >= int(sizeof(LOGBRUSH))) {
                const LOGBRUSH brush{UINT(object->style == BS_NULL ? BS_NULL : BS_SOLID), object->colour, 0};
                std::memcpy(buffer, &brush, sizeof brush);
                return sizeof brush;
            }
            return 0;
        }
    }
    return kv::gdi::detail::GetBitmapObject(handle, size, buffer);
}

BOOL DeleteObject(HGDIOBJ handle) {
    {
        std::lock_guard guard(g_lock);
        if (Object* object = Find(handle)) {
            // DCs are freed through ReleaseDC or DeleteDC instead. Whether an object is selected
            // in some DC is not checked here.
            if (object->stock || object->kind == Kind::Dc)
                return FALSE;
            for (const auto& [window, region] : TheTable().windowRegions)
                if (region == handle)
                    return FALSE; // a window owns it
            TheTable().objects.erase(reinterpret_cast<std::uintptr_t>(handle));
            return TRUE;
        }
    }
    return kv::gdi::detail::DeleteBitmap(handle) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int which) {
    // The palette belongs to the bitmap store, so it never enters the stock table.
    if (which == DEFAULT_PALETTE)
        return kv::gdi::detail::DefaultPalette();
    std::lock_guard guard(g_lock);
    return Stock(which);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (!dc)
        return nullptr;
    // The result has 32 bits whatever the DC is, and sizes below 1 are raised to 1. The DC serves
    // only as a test for null.
    return CreateBitmap(std::max(width, 1), std::max(height, 1), 1, 32, nullptr);
}

// ---- device contexts ----

HDC GetDC(HWND window) {
    std::lock_guard guard(g_lock);
    if (window && !kv::wnd::Find(window))
        return nullptr;
    // Each call makes a new DC with default settings, so nothing set on an earlier DC of the same
    // window carries over, and each one stays in the table until it is released.
    return NewDc(window, window == nullptr, false);
}

int ReleaseDC(HWND, HDC dc) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    // A DC that has a bitmap is a memory DC and is refused here; DeleteDC frees those. The window
    // argument plays no part.
    if (!data || data->settings.bitmap)
        return 0;
    TheTable().objects.erase(reinterpret_cast<std::uintptr_t>(dc));
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    std::lock_guard guard(g_lock);
    return NewDc(nullptr, false, true);
}

BOOL DeleteDC(HDC dc) {
    std::lock_guard guard(g_lock);
    if (!FindDc(dc))
        return FALSE;
    TheTable().objects.erase(reinterpret_cast<std::uintptr_t>(dc));
    return TRUE;
}

// The kind of the object chooses the slot, and the handle that was there is returned so that the
// caller can put it back. Null means nothing changed.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data || !object)
        return nullptr;
    HGDIOBJ* slot = nullptr;
    if (Object* found = Find(object)) {
        switch (found->kind) {
        case Kind::Brush:
            slot = &data->settings.brush;
            break;
        case Kind::Pen:
            slot = &data->settings.pen;
            break;
        case Kind::Font:
            slot = &data->settings.font;
            break;
        case Kind::DefaultBitmap:
            // Putting the placeholder back is how a caller releases its bitmap from a memory DC.
            // Window and screen DCs have no bitmap slot and refuse it.
            slot = data->settings.bitmap ? &data->settings.bitmap : nullptr;
            break;
        case Kind::Dc:
        case Kind::Region: // selecting a region clips, which nothing here needs
            break;
        }
    } else if (data->settings.bitmap) {
        // A handle missing from the table can only be a bitmap. Reading its pixels is the test
        // that it is a live one, and the pixels themselves are thrown away.
        Raster probe;
        if (kv::gdi::detail::ReadPixels(static_cast<HBITMAP>(object), probe))
            slot = &data->settings.bitmap;
    }
    if (!slot)
        return nullptr;
    HGDIOBJ previous = *slot;
    *slot = object;
    return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data)
        return nullptr;
    switch (kind) {
    case OBJ_PEN:
        return data->settings.pen;
    case OBJ_BRUSH:
        return data->settings.brush;
    case OBJ_FONT:
        return data->settings.font;
    case OBJ_BITMAP:
        return data->settings.bitmap;
    default:
        return nullptr;
    }
}

int SaveDC(HDC dc) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data)
        return 0;
    data->saved.push_back(data->settings);
    // The new depth doubles as the level to pass to RestoreDC, so the first save answers 1, and 0
    // is free to mean failure.
    return int(data->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data || data->saved.empty())
        return FALSE;
    // Negative values count back from the newest save: with three saved, -1 gives 3 + -1 + 1 =
    // level 3, and -3 gives level 1. A value of 0 falls out of range and is refused.
    const int level = saved < 0 ? int(data->saved.size()) + saved + 1 : saved;
    if (level < 1 || level > int(data->saved.size()))
        return FALSE;
    data->settings = data->saved[std::size_t(level - 1)];
    // The restored level goes too, along with all saved after it, so the same level cannot be
    // restored twice without saving again.
    data->saved.resize(std::size_t(level - 1));
    return TRUE;
}

namespace {
// Shared body of the setters: swaps one field, named by a member pointer, and answers its old
// value. T must come out the same from every argument, which is why the callers cast CLR_INVALID
// to COLORREF.
template <class T> T Exchange(HDC dc, T DcSettings::*member, T value, T failure) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data)
        return failure;
    return std::exchange(data->settings.*member, value);
}
template <class T> T Read(HDC dc, T DcSettings::*member, T failure) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    return data ? data->settings.*member : failure;
}
} // namespace

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return Exchange(dc, &DcSettings::text, colour & 0xFFFFFF, COLORREF(CLR_INVALID));
}
COLORREF GetTextColor(HDC dc) {
    return Read(dc, &DcSettings::text, COLORREF(CLR_INVALID));
}
COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return Exchange(dc, &DcSettings::background, colour & 0xFFFFFF, COLORREF(CLR_INVALID));
}
COLORREF GetBkColor(HDC dc) {
    return Read(dc, &DcSettings::background, COLORREF(CLR_INVALID));
}
int SetBkMode(HDC dc, int mode) {
    // Checked before the exchange so that no other value is ever stored. Both real modes are
    // nonzero, which leaves 0 for failure.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return Exchange(dc, &DcSettings::backgroundMode, mode, 0);
}
int GetBkMode(HDC dc) {
    return Read(dc, &DcSettings::backgroundMode, 0);
}
int SetROP2(HDC dc, int mode) {
    return Exchange(dc, &DcSettings::mix, mode, 0);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!paint || !kv::wnd::Find(window))
        return nullptr;
    HDC dc = GetDC(window);
    {
        std::lock_guard guard(g_lock);
        // Brings the raster to the current client size before the dirty flag is cleared. If that
        // waited for the first drawing call, a resize would mark the window again in the middle of
        // its own painting.
        WindowRaster(window);
    }
    if (kv::wnd::Window* record = kv::wnd::Find(window))
        record->dirty = false;
    *paint = PAINTSTRUCT{};
    // The area to paint is always the full client area, as only a flag is kept, not the invalid
    // part.
    paint->hdc = dc;
    paint->rcPaint = ClientOf(window);
    // The background is erased after the flag is cleared and without the lock held. fErase is TRUE
    // when the handler answered 0, meaning the painter still has to erase.
    paint->fErase = ::SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint)
        return FALSE;
    ReleaseDC(window, paint->hdc);
    return TRUE;
}

// ---- drawing ----

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!rect)
        return 0;
    std::lock_guard guard(g_lock);
    const std::optional<COLORREF> colour = BrushColour(brush);
    // A null brush is a success that draws nothing, as long as the DC exists.
    if (!colour)
        return FindDc(dc) ? 1 : 0;
    return WithPixels(dc, [&](DcData&, Raster& raster) { Fill(raster, *rect, *colour); }) ? 1 : 0;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!rect)
        return 0;
    std::lock_guard guard(g_lock);
    const std::optional<COLORREF> colour = BrushColour(brush);
    if (!colour || rect->right <= rect->left || rect->bottom <= rect->top)
        return FindDc(dc) ? 1 : 0;
    return WithPixels(
               dc,
               [&](DcData&, Raster& raster) {
                   // Four strips one pixel thick, drawn inside the rectangle: for {0, 0, 10, 5}
                   // the lower one is row 4 and the right one column 9. The corners are filled
                   // twice, which does no harm as Fill overwrites.
                   Fill(raster, RECT{rect->left, rect->top, rect->right, rect->top + 1}, *colour);
                   Fill(raster, RECT{rect->left, rect->bottom - 1, rect->right, rect->bottom}, *colour);
                   Fill(raster, RECT{rect->left, rect->top, rect->left + 1, rect->bottom}, *colour);
                   Fill(raster, RECT{rect->right - 1, rect->top, rect->right, rect->bottom}, *colour);
               })
               ? 1
               : 0;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data)
        return FALSE;
    if (previous)
        *previous = data->settings.position;
    data->settings.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data)
        return FALSE;
    const POINT from = data->settings.position;
    // The position moves before anything is drawn, so it also moves with a null pen or when the DC
    // turns out to have no pixels.
    data->settings.position = POINT{x, y};
    const Object* pen = FindKind(data->settings.pen, Kind::Pen);
    if (pen && pen->style == PS_NULL)
        return TRUE;
    // A pen that no longer resolves draws in black.
    const COLORREF colour = pen ? pen->colour : 0;
    return WithPixels(dc, [&](DcData& state, Raster& raster) {
        // Bresenham from the start point up to, not including, the end point.
        int cx = from.x, cy = from.y;
        const int dx = std::abs(x - cx), sx = cx < x ? 1 : -1;
        const int dy = -std::abs(y - cy), sy = cy < y ? 1 : -1;
        // dy is kept negative, so one error value serves both axes. From (0, 0) to (3, 1) the
        // error starts at 3 - 1 = 2, and the pixels set are (0, 0), (1, 0) and (2, 1). Equal start
        // and end points set none.
        int error = dx + dy;
        while (cx != x || cy != y) {
            Put(raster, cx, cy, colour, state.settings.mix);
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                cx += sx;
            }
            if (twice <= dx) {
                error += dx;
                cy += sy;
            }
        }
    });
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    {
        std::lock_guard guard(g_lock);
        DcData* data = FindDc(dc);
        if (!data)
            return FALSE;
        brush = static_cast<HBRUSH>(data->settings.brush);
        pen = static_cast<HPEN>(data->settings.pen);
    }
    // The brush fills only within the one-pixel border, so a null pen leaves that border as it
    // was. The lock is free by now, and each call below takes it for itself.
    const RECT inside{left + 1, top + 1, right - 1, bottom - 1};
    FillRect(dc, &inside, brush);
    POINT saved{};
    MoveToEx(dc, left, top, &saved);
    // Each line leaves out its end point, which the next one draws as its start, so every corner
    // is set once. With an XOR mix a second drawing would undo the first.
    LineTo(dc, right - 1, top);
    LineTo(dc, right - 1, bottom - 1);
    LineTo(dc, left, bottom - 1);
    LineTo(dc, left, top);
    // The outline has moved the current position, and the caller must find it unchanged.
    MoveToEx(dc, saved.x, saved.y, nullptr);
    (void)pen;
    return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    std::lock_guard guard(g_lock);
    Raster raster;
    // Reads through a copy of the whole surface, and for a window its children too, so a loop over
    // many pixels pays for that copy each time.
    if (!ReadSource(dc, raster) || x < 0 || y < 0 || x >= raster.width || y >= raster.height)
        return CLR_INVALID;
    return raster.pixels[std::size_t(y) * raster.width + x];
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    std::lock_guard guard(g_lock);
    // Put ignores places outside without a word, so the lambda records whether the pixel exists.
    // It stays false when WithPixels never runs the lambda, and the answer is then CLR_INVALID.
    bool inside = false;
    WithPixels(dc, [&](DcData&, Raster& raster) {
        inside = x >= 0 && y >= 0 && x < raster.width && y < raster.height;
        Put(raster, x, y, colour, R2_COPYPEN);
    });
    return inside ? colour & 0xFFFFFF : CLR_INVALID;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) {
    std::lock_guard guard(g_lock);
    const std::wstring content = TextOf(text, length);
    return WithPixels(dc, [&](DcData& state, Raster& raster) { DrawGlyphs(raster, state, x, y, content); });
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data || !metrics)
        return FALSE;
    const Object* font = FindKind(data->settings.font, Kind::Font);
    *metrics = TEXTMETRICW{};
    metrics->tmHeight = HeightOf(font);
    // Ascent and descent always add up to the height: 16 gives 14 and 2, 12 gives 11 and 1.
    metrics->tmAscent = metrics->tmHeight - metrics->tmHeight / 8;
    metrics->tmDescent = metrics->tmHeight - metrics->tmAscent;
    metrics->tmAveCharWidth = AverageWidth(font);
    metrics->tmMaxCharWidth = AverageWidth(font);
    metrics->tmWeight = font ? font->font.lfWeight : FW_NORMAL;
    metrics->tmItalic = font ? font->font.lfItalic : 0;
    metrics->tmCharSet = font ? font->font.lfCharSet : 0;
    metrics->tmFirstChar = L' ';
    metrics->tmLastChar = 0xFFFF;
    metrics->tmDefaultChar = L'?';
    metrics->tmBreakChar = L' ';
    metrics->tmDigitizedAspectX = 96;
    metrics->tmDigitizedAspectY = 96;
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, LPSIZE size) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data || !size || (length > 0 && !text))
        return FALSE;
    const Object* font = FindKind(data->settings.font, Kind::Font);
    // Width is the cell width times the count, with no look at the characters. A negative length
    // counts as 0, but the height is still a full line, which DrawTextW needs for empty text.
    size->cx = AverageWidth(font) * std::max(length, 0);
    size->cy = HeightOf(font);
    return TRUE;
}

namespace {

/// The lines DrawText lays out: one for DT_SINGLELINE; else a line per line break ("\n" or
/// "\r\n"), and with DT_WORDBREAK a line broken at blanks wherever the next word would pass
/// `width` (a word wider than the width keeps a line of its own). Blanks at a break are dropped.
std::vector<std::wstring> LayoutLines(HDC dc, const std::wstring& content, UINT format, LONG width) {
    if (format & DT_SINGLELINE)
        return {content};
    const auto measure = [dc](const std::wstring& part) {
        SIZE size{};
        GetTextExtentPoint32W(dc, part.c_str(), int(part.size()), &size);
        return size.cx;
    };
    // At least one line always comes out, even for empty text, and text ending in a line break
    // gets an empty last line.
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = content.find(L'\n', start);
        std::wstring line =
            content.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (!(format & DT_WORDBREAK) || measure(line) <= width) {
            lines.push_back(line);
        } else {
            std::wstring current;
            std::size_t at = 0;
            while (at < line.size()) {
                const std::size_t blank = line.find(L' ', at);
                const std::wstring word =
                    line.substr(at, blank == std::wstring::npos ? std::wstring::npos : blank - at);
                const std::wstring joined = current.empty() ? word : current + L" " + word;
                // Words are added for as long as the joined line still fits. With 8-pixel
                // characters and a width of 40, "aa bb cc" gives "aa bb" (exactly 40) and "cc".
                // The test for an empty `current` stops a word that is too wide from pushing an
                // empty line before it.
                if (!current.empty() && measure(joined) > width) {
                    lines.push_back(current);
                    current = word;
                } else {
                    current = joined;
                }
                if (blank == std::wstring::npos)
                    break;
                at = blank + 1;
                // Skips a run of blanks, so in a line that gets wrapped several blanks between two
                // words become one. Lines that fit are kept as they are.
                while (at < line.size() && line[at] == L' ')
                    ++at;
            }
            lines.push_back(current);
        }
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

int DrawTextW(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format) {
    if (!rect)
        return 0;
    const std::wstring content = TextOf(text, length);
    SIZE extent{};
    // Besides the line height, this checks the DC: a bad one ends the call with 0 before any
    // layout.
    if (!GetTextExtentPoint32W(dc, content.c_str(), int(content.size()), &extent))
        return 0;
    const std::vector<std::wstring> lines = LayoutLines(dc, content, format, rect->right - rect->left);
    const LONG lineHeight = extent.cy;
    const LONG height = lineHeight * LONG(lines.size());
    // Measuring only: right and bottom are moved to fit the text, left and top stay, and nothing
    // is drawn.
    if (format & DT_CALCRECT) {
        LONG widest = 0;
        for (const std::wstring& line : lines) {
            SIZE size{};
            GetTextExtentPoint32W(dc, line.c_str(), int(line.size()), &size);
            widest = std::max(widest, size.cx);
        }
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    LONG y = rect->top;
    // Vertical placement applies to single lines only; other text starts at the top. A 16-pixel
    // line in a rectangle 30 high starts 7 pixels down.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - extent.cy) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        y = rect->bottom - extent.cy;
    // Each line is aligned by its own width: 16 pixels of text centred in 100 start at 42. The
    // rectangle places the text but does not cut it, so a line wider than it runs past its edges.
    for (const std::wstring& line : lines) {
        SIZE size{};
        GetTextExtentPoint32W(dc, line.c_str(), int(line.size()), &size);
        LONG x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - size.cx) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - size.cx;
        TextOutW(dc, x, y, line.c_str(), int(line.size()));
        y += lineHeight;
    }
    return height;
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    std::lock_guard guard(g_lock);
    Raster from;
    // Only these two operations load the source, so the others work with a null source DC. The
    // source is copied in full before the target is touched, which lets a DC be copied onto an
    // overlapping part of itself.
    if (rop == SRCCOPY || rop == SRCINVERT) {
        if (!ReadSource(source, from))
            return FALSE;
    }
    return WithPixels(target, [&](DcData& state, Raster& raster) {
        // The brush is the target DC's own, and a null brush leaves the target as it was.
        if (rop == PATCOPY) {
            if (std::optional<COLORREF> colour = BrushColour(static_cast<HBRUSH>(state.settings.brush)))
                Fill(raster, RECT{x, y, x + width, y + height}, *colour);
            return;
        }
        Blit(raster, x, y, from, sourceX, sourceY, width, height, rop);
    });
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    if (!rect)
        return FALSE;
    std::lock_guard guard(g_lock);
    return WithPixels(dc, [&](DcData&, Raster& raster) {
        // Every second pixel is inverted, so drawing the same rectangle again removes it. For {0,
        // 0, 5, 5} these are columns 0, 2 and 4 in rows 0 and 4.
        for (LONG x = rect->left; x < rect->right; x += 2) {
            Put(raster, x, rect->top, 0xFFFFFF, R2_XORPEN);
            Put(raster, x, rect->bottom - 1, 0xFFFFFF, R2_XORPEN);
        }
        // Starts below the top row and stops before the bottom one, because a corner inverted by
        // both loops would cancel itself out.
        for (LONG y = rect->top + 2; y < rect->bottom - 1; y += 2) {
            Put(raster, rect->left, y, 0xFFFFFF, R2_XORPEN);
            Put(raster, rect->right - 1, y, 0xFFFFFF, R2_XORPEN);
        }
    });
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
    // Only the check box is drawn. The low byte of the state holds the button type, while
    // DFCS_CHECKED lies above it and is looked at later.
    if (!rect || type != DFC_BUTTON || (state & 0xFF) != DFCS_BUTTONCHECK)
        return FALSE;
    std::lock_guard guard(g_lock);
    const LONG size = std::min(rect->right - rect->left, rect->bottom - rect->top);
    // The box is the largest square that fits, set at the rectangle's top left corner.
    const RECT box{rect->left, rect->top, rect->left + size, rect->top + size};
    return WithPixels(dc, [&](DcData&, Raster& raster) {
        Fill(raster, box, GetSysColor(COLOR_WINDOW));
        for (LONG i = box.left; i < box.right; ++i) {
            Put(raster, i, box.top, 0x808080, R2_COPYPEN);
            Put(raster, i, box.bottom - 1, 0x808080, R2_COPYPEN);
        }
        for (LONG i = box.top; i < box.bottom; ++i) {
            Put(raster, box.left, i, 0x808080, R2_COPYPEN);
            Put(raster, box.right - 1, i, 0x808080, R2_COPYPEN);
        }
        // Below 6 pixels there is no room for a tick, so the box is left empty even when checked.
        if (!(state & DFCS_CHECKED) || size < 6)
            return;
        const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
        const LONG third = size / 3;
        // The tick is a short stroke down and a longer one up. For a 13-pixel box the first runs
        // from (2, 5) to (5, 8) and the second from (6, 8) to (11, 3), stopping just inside the
        // right border.
        for (LONG i = 0; i < third; ++i)
            Put(raster, box.left + 2 + i, box.top + size / 2 + i - 1, ink, R2_COPYPEN);
        for (LONG i = 0; i < size - third - 3; ++i)
            Put(raster, box.left + 2 + third + i, box.top + size / 2 + third - 2 - i, ink, R2_COPYPEN);
    });
}

HBRUSH GetSysColorBrush(int index) {
    // No object is made: the handle is the index plus one, which BrushColour turns back into the
    // colour at the time of drawing.
    return index >= 0 && index <= 30 ? reinterpret_cast<HBRUSH>(std::uintptr_t(index + 1)) : nullptr;
}

// ---- regions ----

namespace {

// The pointer leads into the table, so changes through it change the region itself. It lasts until
// that region is erased.
kv::gdi::detail::RegionShape* ShapeOf(HRGN region) {
    Object* object = FindKind(region, Kind::Region);
    return object ? &object->region : nullptr;
}

HRGN AddRegion(kv::gdi::detail::RegionShape shape) {
    Object object;
    object.kind = Kind::Region;
    object.region = std::move(shape);
    return static_cast<HRGN>(Add(std::move(object)));
}

/// Forgets the regions of windows that are gone, freeing them.
void DropDeadWindowRegions() {
    auto& regions = TheTable().windowRegions;
    for (auto it = regions.begin(); it != regions.end();) {
        if (kv::wnd::Find(it->first)) {
            ++it;
            continue;
        }
        TheTable().objects.erase(reinterpret_cast<std::uintptr_t>(it->second));
        it = regions.erase(it);
    }
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    std::lock_guard guard(g_lock);
    // The corners may come in any order: (10, 0, 2, 5) gives the rectangle (2, 0, 10, 5).
    return AddRegion(kv::gdi::detail::RegionShape::FromRect(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int CombineRgn(HRGN target, HRGN first, HRGN second, int mode) {
    using kv::gdi::detail::RegionShape;
    std::lock_guard guard(g_lock);
    RegionShape* out = ShapeOf(target);
    const RegionShape* a = ShapeOf(first);
    const RegionShape* b = ShapeOf(second);
    // The target must already be a region, as the result replaces its shape and no handle is made.
    // RGN_COPY uses the first source only, so the second may be null for that mode alone.
    if (!out || !a || (mode != RGN_COPY && !b) || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    *out = mode == RGN_COPY ? *a : RegionShape::Combine(*a, *b, mode);
    return out->Kind();
}

BOOL EqualRgn(HRGN first, HRGN second) {
    std::lock_guard guard(g_lock);
    const auto* a = ShapeOf(first);
    const auto* b = ShapeOf(second);
    return a && b && *a == *b ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN region, int x, int y) {
    std::lock_guard guard(g_lock);
    const auto* shape = ShapeOf(region);
    return shape && shape->Contains(x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, LPRECT box) {
    std::lock_guard guard(g_lock);
    const auto* shape = ShapeOf(region);
    // A missing box is an error too, so the kind is never answered without the rectangle.
    if (!shape || !box)
        return ERROR;
    *box = shape->Box();
    return shape->Kind();
}

int SelectClipRgn(HDC dc, HRGN region) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data)
        return ERROR;
    if (!region) {
        // A null region removes the clip altogether, which is different from an empty region that
        // would let no pixel through.
        data->settings.clip.reset();
        return SIMPLEREGION;
    }
    const auto* shape = ShapeOf(region);
    if (!shape)
        return ERROR;
    // The DC keeps a copy, so the caller may change or delete the region afterwards without
    // affecting the clip. As part of the settings, the copy is also saved and restored by SaveDC
    // and RestoreDC.
    data->settings.clip = *shape;
    return shape->Kind();
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data)
        return ERROR;
    const auto rect = kv::gdi::detail::RegionShape::FromRect(RECT{left, top, right, bottom});
    // Without a clip the rectangle becomes the clip; with one, only the common part remains.
    // Repeated calls can therefore only narrow it, and widening needs SelectClipRgn or RestoreDC.
    data->settings.clip = data->settings.clip
                              ? kv::gdi::detail::RegionShape::Combine(*data->settings.clip, rect, RGN_AND)
                              : rect;
    return data->settings.clip->Kind();
}

int GetClipBox(HDC dc, LPRECT box) {
    std::lock_guard guard(g_lock);
    DcData* data = FindDc(dc);
    if (!data || !box)
        return ERROR;
    // A clip is reported as it is, not cut to the surface. Without one the box is the size of the
    // window's client area or the bitmap, and it stays empty for the screen and the placeholder
    // bitmap.
    if (data->settings.clip) {
        *box = data->settings.clip->Box();
        return data->settings.clip->Kind();
    }
    *box = RECT{0, 0, 0, 0};
    if (data->window) {
        if (kv::wnd::Find(data->window))
            ::GetClientRect(data->window, box);
    } else if (data->settings.bitmap && data->settings.bitmap != DefaultBitmap()) {
        Raster raster;
        if (kv::gdi::detail::ReadPixels(static_cast<HBITMAP>(data->settings.bitmap), raster))
            *box = RECT{0, 0, raster.width, raster.height};
    }
    return SIMPLEREGION;
}

int OffsetRgn(HRGN region, int dx, int dy) {
    std::lock_guard guard(g_lock);
    auto* shape = ShapeOf(region);
    if (!shape)
        return ERROR;
    // Moves the region in place. DCs that selected it earlier keep their own copy where it was.
    shape->Offset(dx, dy);
    return shape->Kind();
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
    std::lock_guard guard(g_lock);
    kv::wnd::Window* record = kv::wnd::Find(window);
    // A handle that is not a region is refused before anything changes, so the window keeps the
    // region it had.
    if (!record || (region && !ShapeOf(region)))
        return 0;
    DropDeadWindowRegions();
    auto& regions = TheTable().windowRegions;
    if (auto it = regions.find(window); it != regions.end()) {
        // The old region belonged to the window and is freed here, unless the same handle is being
        // set again, which must survive. Its entry goes in both cases, so a null region simply
        // leaves the window without one.
        if (it->second != region)
            TheTable().objects.erase(reinterpret_cast<std::uintptr_t>(it->second));
        regions.erase(it);
    }
    if (region)
        regions[window] = region;
    if (redraw)
        record->dirty = true;
    return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
    std::lock_guard guard(g_lock);
    DropDeadWindowRegions();
    auto* out = ShapeOf(region);
    const auto& regions = TheTable().windowRegions;
    const auto it = regions.find(window);
    if (!out || it == regions.end())
        return ERROR;
    const auto* shape = ShapeOf(it->second);
    if (!shape)
        return ERROR;
    *out = *shape;
    return out->Kind();
}

namespace kv::gdi {

// Counts DCs and regions owned by windows as well as brushes, pens and fonts. Bitmaps from the
// bitmap store are not in this table.
std::size_t LiveObjectCount() {
    std::lock_guard guard(g_lock);
    const auto& objects = TheTable().objects;
    return std::size_t(
        std::count_if(objects.begin(), objects.end(), [](const auto& entry) { return !entry.second.stock; }));
}

int FontHeight(HFONT font) {
    std::lock_guard guard(g_lock);
    // Null, a deleted font or a handle of another kind gives the default of 16.
    return HeightOf(FindKind(font, Kind::Font));
}

} // namespace kv::gdi
