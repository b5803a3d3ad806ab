// Image lists (images of one size with a mask and, at 32 bits, an alpha channel) and the
// "comctl32.dll" pseudo-module with its version query.
#pragma once

#include "platform/mfc/window/CDC.h"

#define ILC_MASK 0x0001u
#define ILC_COLOR 0x0000u
#define ILC_COLOR4 0x0004u
#define ILC_COLOR8 0x0008u
#define ILC_COLOR16 0x0010u
#define ILC_COLOR24 0x0018u
#define ILC_COLOR32 0x0020u
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

/// What DllGetVersion of "comctl32.dll" fills in (cbSize 20).
struct DLLVERSIONINFO {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
};
typedef HRESULT (*DLLGETVERSIONPROC)(DLLVERSIONINFO*);

/// A list of `initial` images of cx x cy (growing by `grow`); null for a size of 0 or below.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
/// Adds the images of a strip (its width divided by the image width); pixels whose mask pixel
/// is not black are transparent when the list has ILC_MASK. Answers the first new index or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
/// As ImageList_Add with every pixel of colour `mask` transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);

namespace kv::ctl {

/// One pixel of an image, as the list keeps it.
struct ImagePixel {
    COLORREF colour = 0;
    BYTE alpha = 0;
    bool transparent = false; ///< masked out
};
/// The pixel (x, y) of image `index`; false outside the list or the image.
bool GetImagePixel(HIMAGELIST list, int index, int x, int y, ImagePixel& pixel);
/// The flags the list was created with (depth and ILC_MASK).
UINT GetImageListFlags(HIMAGELIST list);
/// Live image lists, for leak checks in tests.
std::size_t LiveImageListCount();
/// Makes DllGetVersion of "comctl32.dll" answer this version (6.10 unless a test changes it).
void SetCommonControlsVersion(DWORD major, DWORD minor);

} // namespace kv::ctl

/// An image list that destroys the list it created with itself.
class CImageList {
public:
    CImageList() = default;
    virtual ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    /// A list of the images of bitmap strip `bitmapId` (from the current resource modules), `cx`
    /// pixels wide each, with every pixel of colour `mask` transparent. FALSE when the bitmap is
    /// missing.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    int Add(CBitmap* image, CBitmap* mask);
    int Add(CBitmap* image, COLORREF mask);
    int GetImageCount() const;
};
