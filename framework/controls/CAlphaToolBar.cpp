/*
 * Builds tool bars whose normal, hot and disabled images are all derived from one bitmap resource,
 * and offers two helpers that scale and recolour bitmaps. LoadAlphaToolBar reads the button
 * layout, then has the image list object create three lists and fill them, and hands those lists
 * to the control. Create must succeed before AddBitmap, since it settles the image size and the
 * colour depth that decides between real alpha and a mask colour. Scaling works on 24-bit pixels
 * with weights computed separately for each axis.
 */
#include "framework/controls/CAlphaToolBar.h"

#include "framework/app/dnResLoader.h"
#include "platform/res/Resources.h"
#include "platform/win32/Module.h"

#include <cmath>
#include <vector>

namespace {

// Transformed compares against the same 192, 192, 192 as literals, so the two must be changed
// together.
constexpr COLORREF kMaskColour = RGB(192, 192, 192);

/// 32 when the common controls are version 6 or later, else 24 (also without the library).
int CommonControlsDepth() {
    HMODULE module = LoadLibraryW(L"comctl32.dll");
    if (!module)
        return 24;
    int depth = 24;
    if (auto version = reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(module, "DllGetVersion"))) {
        DLLVERSIONINFO info{};
        // DllGetVersion uses the size to tell which version structure it was given, so it must be
        // set before the call.
        info.cbSize = sizeof info;
        if (SUCCEEDED(version(&info)) && info.dwMajorVersion > 5)
            depth = 32;
    }
    // The function pointer is valid only while this reference holds the library, so it is released
    // after the call.
    FreeLibrary(module);
    return depth;
}

/// A bitmap's pixels at 24 or 32 bits, rows bottom-up and padded to 4 bytes.
struct Pixels {
    // The single colour entry in BITMAPINFO is enough, because uncompressed 24-bit and 32-bit
    // pixels have no colour table.
    BITMAPINFO info{};
    std::vector<BYTE> bytes;
    int bytesPerPixel = 3;
};

/// Each colour channel through `change`; with a mask, the mask colour stays as it is.
template <class Change> Pixels Transformed(const Pixels& source, bool keepMask, Change change) {
    // Starting from a copy keeps the header, the row padding and, at 32 bits, the alpha bytes,
    // since the changes touch only the three colour channels.
    Pixels out = source;
    const BITMAPINFOHEADER& header = source.info.bmiHeader;
    // Rows are rounded up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which gives 4
    // units or 16 bytes.
    const int stride = ((header.biWidth * header.biBitCount + 31) / 32) * 4;
    for (LONG y = 0; y < header.biHeight; ++y)
        for (LONG x = 0; x < header.biWidth; ++x) {
            BYTE* p = out.bytes.data() + std::size_t(y) * stride + std::size_t(x) * source.bytesPerPixel;
            // Masking needs an exact match. Darkening would turn 192 into 171 and the grey step
            // would turn it into 221, and the background would then be drawn instead of being
            // transparent.
            if (keepMask && p[0] == 192 && p[1] == 192 && p[2] == 192)
                continue;
            change(p);
        }
    return out;
}

/// A section holding `pixels`, added to `list` (with the mask colour unless 32 bits); the index
/// or -1.
int AddPixels(CImageList& list, const Pixels& pixels, bool masked) {
    HBITMAP section = CreateDIBSection(nullptr, &pixels.info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    if (!section)
        return -1;
    HDC screen = GetDC(nullptr);
    const bool copied = SetDIBits(screen, section, 0, static_cast<UINT>(pixels.info.bmiHeader.biHeight),
                                  pixels.bytes.data(), &pixels.info, DIB_RGB_COLORS) > 0;
    ReleaseDC(nullptr, screen);
    // The image list copies the pixels, so the section can be deleted whether or not the image was
    // added.
    const int index = !copied ? -1
                              : (masked ? ImageList_AddMasked(list, section, kMaskColour)
                                        : ImageList_Add(list, section, nullptr));
    DeleteObject(section);
    return index;
}

} // namespace

int CAlphaImageList::Create(int width, int height, int initialCount) {
    // The size stays at -1 until all three lists exist, so after a failure AddBitmap refuses to
    // run.
    m_width = m_height = -1;
    m_normal.DeleteImageList();
    m_hot.DeleteImageList();
    m_disabled.DeleteImageList();
    m_depth = CommonControlsDepth();
    const UINT flags = (m_depth == 32 ? ILC_COLOR32 : ILC_COLOR24) | ILC_MASK;
    for (CImageList* list : {&m_normal, &m_hot, &m_disabled})
        if (!list->Create(width, height, flags, initialCount, 1))
            return 0;
    m_width = width;
    m_height = height;
    return 1;
}

int CAlphaImageList::AddBitmap(UINT id) {
    if (m_width <= 0)
        return 0;
    dnResLoader scope;
    HBITMAP loaded =
        static_cast<HBITMAP>(LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                        LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
    if (!loaded)
        return 0;
    HDC screen = GetDC(nullptr);
    Pixels pixels;
    BITMAPINFOHEADER& header = pixels.info.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    int result = 0;
    // With no buffer and a bit count of 0, GetDIBits only fills in the header, which describes the
    // bitmap's own format.
    if (GetDIBits(screen, loaded, 0, 0, nullptr, &pixels.info, DIB_RGB_COLORS)) {
        // Alpha is kept only when both the lists and the bitmap have 32 bits. In other cases the
        // pixels are converted to 24 bits and the mask colour marks what is transparent.
        const bool alpha = m_depth == 32 && header.biBitCount == 32;
        header.biBitCount = alpha ? 32 : 24;
        // The header may have come back as BI_BITFIELDS, which needs three mask entries where this
        // structure has room for one.
        header.biCompression = BI_RGB;
        header.biPlanes = 1;
        // A negative height means rows stored top-down. The buffer size and the row loops need a
        // positive one.
        header.biHeight = std::abs(header.biHeight);
        pixels.bytesPerPixel = alpha ? 4 : 3;
        const int stride = ((header.biWidth * header.biBitCount + 31) / 32) * 4;
        pixels.bytes.assign(std::size_t(stride) * header.biHeight, 0);
        if (GetDIBits(screen, loaded, 0, static_cast<UINT>(header.biHeight), pixels.bytes.data(),
                      &pixels.info, DIB_RGB_COLORS) == header.biHeight) {
            const bool masked = !alpha;
            // The bytes are in the order blue, green, red, hence the weights. The square root
            // lightens the grey: a luma of 64 becomes 127.
            const Pixels grey = Transformed(pixels, masked, [](BYTE* p) {
                const double luma = (p[1] * 0.587 + p[2] * 0.299 + p[0] * 0.114) / 255;
                const BYTE g = static_cast<BYTE>(std::pow(luma, 0.5) * 255);
                p[0] = p[1] = p[2] = g;
            });
            // A power above 1 darkens the middle tones and leaves 0 and 255 alone: 128 becomes 97.
            const Pixels dark = Transformed(pixels, masked, [](BYTE* p) {
                for (int channel = 0; channel < 3; ++channel)
                    p[channel] = static_cast<BYTE>(std::pow(p[channel] / 255.0, 1.4) * 255);
            });
            // The control uses one image index for all three states, so the result is 1 only when
            // every list took its image. The first failure stops the rest.
            result = AddPixels(m_normal, pixels, masked) >= 0 && AddPixels(m_disabled, grey, masked) >= 0 &&
                             AddPixels(m_hot, dark, masked) >= 0
                         ? 1
                         : 0;
        }
    }
    ReleaseDC(nullptr, screen);
    DeleteObject(loaded);
    return result;
}

// The lists still belong to this object, so callers must not destroy them. An unknown kind gives
// null.
HIMAGELIST CAlphaImageList::GetList(int kind) const {
    switch (kind) {
    case Normal:
        return m_normal;
    case Hot:
        return m_hot;
    case Disabled:
        return m_disabled;
    default:
        return nullptr;
    }
}

BEGIN_MESSAGE_MAP(CAlphaToolBar, CToolBar)
ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

int CAlphaToolBar::LoadAlphaToolBar(UINT id) {
    dnResLoader scope;
    HINSTANCE instance = AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_TOOLBAR);
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_TOOLBAR);
    const auto* words =
        found ? static_cast<const WORD*>(LockResource(LoadResource(instance, found))) : nullptr;
    const DWORD size = found ? SizeofResource(instance, found) : 0;
    // The resource is four words (the second to fourth being image width, image height and item
    // count) followed by one word per item. The size is checked against 8 before the count is
    // read, then against the whole: three items need 14 bytes.
    if (!words || size < 8 || size < 8 + 2u * words[3])
        return 0;
    const int width = words[1];
    const int height = words[2];
    // SetButtons expects UINT values, so the 16-bit ids are widened into a copy.
    const std::vector<UINT> ids(words + 4, words + 4 + words[3]);
    if (!SetButtons(ids.data(), static_cast<int>(ids.size())))
        return 0;
    // A button needs room around its image: a 16 by 15 image gets a 24 by 22 button.
    SetSizes(CSize(width + 8, height + 7), CSize(width, height));
    if (!m_images.Create(width, height, static_cast<int>(ids.size())) || !m_images.AddBitmap(id))
        return 0;
    // The control does not take ownership of the lists, so m_images has to live as long as the
    // control uses them.
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetList(CAlphaImageList::Normal)));
    SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetList(CAlphaImageList::Hot)));
    SendMessage(TB_SETDISABLEDIMAGELIST, 0,
                reinterpret_cast<LPARAM>(m_images.GetList(CAlphaImageList::Disabled)));
    return 1;
}

void CAlphaToolBar::OnWindowPosChanged(WINDOWPOS* position) {
    CToolBar::OnWindowPosChanged(position);
    if (!IsFloating()) {
        // Docking clears the flag, so the next time the bar floats its new frame is treated again.
        m_menuRemoved = 0;
        return;
    }
    if (m_menuRemoved)
        return;
    // A floating bar sits in a dock bar, which in turn sits in the mini frame, so the frame is two
    // levels up. If it is not there yet, the flag stays 0 and the next position change tries
    // again.
    CWnd* holder = GetParent() ? GetParent()->GetParent() : nullptr;
    if (holder && holder->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) {
        holder->ModifyStyle(WS_SYSMENU, 0);
        m_menuRemoved = 1;
    }
}

namespace {

/// One output pixel's sources along an axis: (source index, weight).
using Weights = std::vector<std::vector<std::pair<int, double>>>;

/// Area-averaging weights from `from` source pixels to `to` target pixels.
Weights AxisWeights(int from, int to) {
    // The position b is kept in whole numbers, so no rounding error builds up along the axis.
    Weights weights(static_cast<std::size_t>(to));
    // Drops weights that are practically zero and indexes past the end, which the loops can reach
    // when a pixel boundary falls on the edge.
    auto add = [&](int target, int source, double weight) {
        if (weight > 1e-4 && target < to && source < from)
            weights[static_cast<std::size_t>(target)].emplace_back(source, weight);
    };
    int b = 0;
    if (to <= from) {
        // Shrinking: walk the source pixels.
        int target = 0;
        // From 3 pixels to 2, target 0 gets 2/3 of source 0 and 1/3 of source 1, and target 1 gets
        // 1/3 of source 1 and 2/3 of source 2. Equal sizes also come through here and give each
        // pixel a weight of 1.
        for (int source = 0; source < from; ++source) {
            const int c = b + to;
            if (c > from) {
                add(target, source, double(from - b) / from);
                ++target;
                add(target, source, double(c - from) / from);
                b = c - from;
            } else {
                add(target, source, double(to) / from);
                if (c == from) {
                    ++target;
                    b = 0;
                } else {
                    b = c;
                }
            }
        }
        return weights;
    }
    // Enlarging: walk the target pixels.
    int source = 0;
    // From 2 pixels to 3, the outer targets copy sources 0 and 1, and the middle one takes half of
    // each.
    for (int target = 0; target < to; ++target) {
        const int c = b + from;
        if (c > to) {
            add(target, source, double(to - b) / from);
            ++source;
            add(target, source, double(c - to) / from);
            b = c - to;
        } else {
            add(target, source, 1.0);
            if (c == to) {
                ++source;
                b = 0;
            } else {
                b = c;
            }
        }
    }
    return weights;
}

/// The 24-bit layout of the Part: a 40-byte header, one plane, rows of width x 3 + 3 bytes less
/// their remainder modulo 4.
BITMAPINFO Layout24(int width, int height, int& stride) {
    // The same rounding in another form: a width of 5 gives 18 less 2, or 16 bytes, and a width of
    // 4 gives 15 less 3, or 12.
    stride = width * 3 + 3;
    stride -= stride % 4;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(height * stride);
    return info;
}

} // namespace

// Returns a new bitmap that the caller must delete, or null on failure; the source bitmap is left
// as it is.
HBITMAP ScaleBitmap(HBITMAP bitmap, int width, int height) {
    BITMAP source{};
    if (width <= 0 || height <= 0 || !GetObjectW(bitmap, sizeof source, &source) || source.bmWidth <= 0 ||
        source.bmHeight <= 0)
        return nullptr;
    const bool growX = width > source.bmWidth;
    const bool growY = height > source.bmHeight;
    // One axis may not grow while the other shrinks: 10 by 10 can become 20 by 20 or 20 by 10, but
    // 20 by 5 gives null.
    if ((growX && height < source.bmHeight) || (growY && width < source.bmWidth))
        return nullptr;
    int fromStride = 0;
    BITMAPINFO fromInfo = Layout24(source.bmWidth, source.bmHeight, fromStride);
    std::vector<BYTE> from(std::size_t(fromStride) * source.bmHeight);
    HDC screen = GetDC(nullptr);
    const int read = GetDIBits(screen, bitmap, 0, static_cast<UINT>(source.bmHeight), from.data(), &fromInfo,
                               DIB_RGB_COLORS);
    HBITMAP scaled = nullptr;
    if (read == source.bmHeight) {
        // When one axis grows the other keeps its size, so each axis can take its own path.
        const Weights xs = AxisWeights(source.bmWidth, width);
        const Weights ys = AxisWeights(source.bmHeight, height);
        int toStride = 0;
        BITMAPINFO toInfo = Layout24(width, height, toStride);
        std::vector<BYTE> to(std::size_t(toStride) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int channel = 0; channel < 3; ++channel) {
                    double sum = 0;
                    // A source pixel counts with the product of its row and column weights. These
                    // add up to about 1 per output pixel, so brightness is kept.
                    for (const auto& [sy, wy] : ys[static_cast<std::size_t>(y)])
                        for (const auto& [sx, wx] : xs[static_cast<std::size_t>(x)])
                            sum +=
                                wx * wy * from[std::size_t(sy) * fromStride + std::size_t(sx) * 3 + channel];
                    // Rounding can push the sum slightly above 255, and converting that to a byte
                    // would not give white.
                    to[std::size_t(y) * toStride + std::size_t(x) * 3 + channel] =
                        static_cast<BYTE>(std::min(sum, 255.0));
                }
        scaled = CreateCompatibleBitmap(screen, width, height);
        if (scaled && SetDIBits(screen, scaled, 0, static_cast<UINT>(height), to.data(), &toInfo,
                                DIB_RGB_COLORS) != height) {
            DeleteObject(scaled);
            scaled = nullptr;
        }
    }
    ReleaseDC(nullptr, screen);
    return scaled;
}

// Changes the bitmap in place. Only exact black is replaced, so nearly black pixels stay.
void ReplaceBlackPixels(HBITMAP bitmap, COLORREF colour) {
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info))
        return;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return;
    // A bitmap can be selected into only one device context at a time, so the caller must not have
    // it selected elsewhere.
    HGDIOBJ previous = dc.SelectObject(bitmap);
    for (LONG y = 0; y < info.bmHeight; ++y)
        for (LONG x = 0; x < info.bmWidth; ++x)
            if (dc.GetPixel(x, y) == 0)
                dc.SetPixel(x, y, colour);
    // Puts the old bitmap back before the context is destroyed, which leaves the caller's bitmap
    // free to be used or deleted.
    dc.SelectObject(previous);
}
