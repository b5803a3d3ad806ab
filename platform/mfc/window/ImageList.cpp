#include "platform/mfc/window/ImageList.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/res/Resources.h"
#include "platform/win32/Module.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct List {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    std::vector<std::vector<kv::ctl::ImagePixel>> images; ///< cx * cy pixels each, top row first
};

std::mutex g_lock;
std::map<std::uintptr_t, std::unique_ptr<List>>& Lists() {
    static auto* lists = new std::map<std::uintptr_t, std::unique_ptr<List>>;
    return *lists;
}
std::uintptr_t g_next = 1;
DWORD g_major = 6;
DWORD g_minor = 10;

List* Find(HIMAGELIST handle) {
    auto it = Lists().find(reinterpret_cast<std::uintptr_t>(handle));
    return it == Lists().end() ? nullptr : it->second.get();
}

int Depth(UINT flags) {
    return static_cast<int>(flags & 0xFEu);
}

/// A bitmap's pixels, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};

bool ReadBitmap(HBITMAP bitmap, Pixels& out) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return false;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    std::vector<BYTE> bytes(std::size_t(info.bmWidth) * info.bmHeight * 4);
    HDC screen = GetDC(nullptr);
    const int lines =
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), bytes.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (lines != info.bmHeight)
        return false;
    out.width = info.bmWidth;
    out.height = info.bmHeight;
    out.pixels.resize(std::size_t(info.bmWidth) * info.bmHeight);
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = RGB(bytes[i * 4 + 2], bytes[i * 4 + 1], bytes[i * 4]);
    return true;
}

/// Cuts a strip into images; `transparent` tells which strip pixels the mask removes.
template <class Masked> int AddStrip(HIMAGELIST handle, HBITMAP image, Masked transparent) {
    Pixels raster;
    if (!ReadBitmap(image, raster))
        return -1;
    std::vector<BYTE> alpha;
    const bool hasAlpha = kv::gdi::GetBitmapAlpha(image, alpha);
    std::lock_guard guard(g_lock);
    List* list = Find(handle);
    if (!list || raster.width < list->cx || raster.height < list->cy)
        return -1;
    const bool keepAlpha = hasAlpha && Depth(list->flags) == 32;
    const bool masked = (list->flags & ILC_MASK) != 0;
    const int first = static_cast<int>(list->images.size());
    for (int left = 0; left + list->cx <= raster.width; left += list->cx) {
        std::vector<kv::ctl::ImagePixel> pixels(std::size_t(list->cx) * list->cy);
        for (int y = 0; y < list->cy; ++y)
            for (int x = 0; x < list->cx; ++x) {
                const std::size_t at = std::size_t(y) * raster.width + left + x;
                kv::ctl::ImagePixel& pixel = pixels[std::size_t(y) * list->cx + x];
                pixel.colour = raster.pixels[at];
                pixel.alpha = keepAlpha ? alpha[at] : 255;
                pixel.transparent = masked && transparent(left + x, y, raster.pixels[at]);
            }
        list->images.push_back(std::move(pixels));
    }
    return first;
}

HRESULT CommonControlsVersion(DLLVERSIONINFO* info) {
    if (!info || info->cbSize < sizeof(DLLVERSIONINFO))
        return E_INVALIDARG;
    info->dwMajorVersion = g_major;
    info->dwMinorVersion = g_minor;
    info->dwBuildNumber = 0;
    info->dwPlatformID = 2;
    return S_OK;
}

// Programs load "comctl32.dll" by name to ask which common controls they run with.
[[maybe_unused]] const bool kCommonControlsModule = kv::RegisterBuiltinModule(
    L"comctl32.dll", {{"DllGetVersion", 0, reinterpret_cast<FARPROC>(&CommonControlsVersion)}});

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0 || std::int64_t(cx) * cy > (std::int64_t{1} << 24))
        return nullptr;
    auto list = std::make_unique<List>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    std::lock_guard guard(g_lock);
    const std::uintptr_t token = (g_next++ << 4) | 0x7;
    Lists()[token] = std::move(list);
    return reinterpret_cast<HIMAGELIST>(token);
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
    std::lock_guard guard(g_lock);
    return Lists().erase(reinterpret_cast<std::uintptr_t>(handle)) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    Pixels maskPixels;
    if (mask && !ReadBitmap(mask, maskPixels))
        return -1;
    return AddStrip(list, image, [&](int x, int y, COLORREF) {
        return mask && x < maskPixels.width && y < maskPixels.height &&
               maskPixels.pixels[std::size_t(y) * maskPixels.width + x] != 0;
    });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
    return AddStrip(list, image, [&](int, int, COLORREF colour) { return colour == (mask & 0xFFFFFF); });
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    std::lock_guard guard(g_lock);
    const List* list = Find(handle);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
    std::lock_guard guard(g_lock);
    const List* list = Find(handle);
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

namespace kv::ctl {

bool GetImagePixel(HIMAGELIST handle, int index, int x, int y, ImagePixel& pixel) {
    std::lock_guard guard(g_lock);
    const List* list = Find(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size()) || x < 0 || y < 0 ||
        x >= list->cx || y >= list->cy)
        return false;
    pixel = list->images[static_cast<std::size_t>(index)][std::size_t(y) * list->cx + x];
    return true;
}

UINT GetImageListFlags(HIMAGELIST handle) {
    std::lock_guard guard(g_lock);
    const List* list = Find(handle);
    return list ? list->flags : 0;
}

std::size_t LiveImageListCount() {
    std::lock_guard guard(g_lock);
    return Lists().size();
}

void SetCommonControlsVersion(DWORD major, DWORD minor) {
    g_major = major;
    g_minor = minor;
}

} // namespace kv::ctl

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}
BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(bitmapId), RT_BITMAP);
    HBITMAP strip = LoadBitmapW(module, MAKEINTRESOURCEW(bitmapId));
    if (!strip)
        return FALSE;
    BITMAP shape{};
    GetObjectW(strip, sizeof(shape), &shape);
    BOOL made = FALSE;
    if (shape.bmWidth > 0 && cx > 0 && Create(cx, shape.bmHeight, ILC_COLOR24 | ILC_MASK, 0, grow))
        made = ImageList_AddMasked(m_hImageList, strip, mask) >= 0 || shape.bmWidth < cx;
    DeleteObject(strip);
    return made;
}
BOOL CImageList::DeleteImageList() {
    if (!m_hImageList)
        return FALSE;
    return ImageList_Destroy(std::exchange(m_hImageList, nullptr));
}
BOOL CImageList::Attach(HIMAGELIST list) {
    if (m_hImageList || !list)
        return FALSE;
    m_hImageList = list;
    return TRUE;
}
HIMAGELIST CImageList::Detach() {
    return std::exchange(m_hImageList, nullptr);
}
int CImageList::Add(CBitmap* image, CBitmap* mask) {
    return image ? ImageList_Add(m_hImageList, *image, mask ? static_cast<HBITMAP>(*mask) : nullptr) : -1;
}
int CImageList::Add(CBitmap* image, COLORREF mask) {
    return image ? ImageList_AddMasked(m_hImageList, *image, mask) : -1;
}
int CImageList::GetImageCount() const {
    return ImageList_GetImageCount(m_hImageList);
}
