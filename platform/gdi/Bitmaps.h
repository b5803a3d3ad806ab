// Bitmaps, the screen device context and the default palette: the part of the drawing interface
// that turns resource bitmaps into device-independent pixels and files. A bitmap is width,
// height, depth and pixel rows (plus a colour table up to 8 bits); handles are tokens from one
// table, so a stale or foreign handle is refused instead of followed.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <vector>

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO;

static_assert(sizeof(BITMAPINFOHEADER) == 40, "the header is written to files as it is");

#define BI_RGB 0L
#define DIB_RGB_COLORS 0
#define IMAGE_BITMAP 0
#define LR_DEFAULTCOLOR 0x0000
#define LR_DEFAULTSIZE 0x0040
#define LR_CREATEDIBSECTION 0x2000
#define DEFAULT_PALETTE 15
#define OBJ_BITMAP 7

#define OBM_SIZE 32766

/// A bitmap at the screen's depth (32 bits) made from bitmap resource `name` of `instance`
/// (MAKEINTRESOURCEW(id)); null when the resource is missing or malformed. A null instance
/// gives the system bitmap OBM_SIZE (16 x 16).
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
/// IMAGE_ICON gives an icon (Icons.h) scaled to cx by cy, 0 keeping the picture's size. For
/// IMAGE_BITMAP: with LR_CREATEDIBSECTION the bitmap keeps its file depth, otherwise it is
/// made at the screen's depth. Sizes other than 0 (natural size) are refused.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
/// A bitmap of the given size and depth (1, 4, 8, 24 or 32), pixels zero; the colour table of a
/// depth up to 8 starts as the default palette's colours. Tests and drawing code use it.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
/// Fills `buffer` with a BITMAP for a bitmap handle; answers the bytes written, 0 for any other
/// handle or a buffer too small.
int GetObjectW(HANDLE object, int size, LPVOID buffer);
/// Frees a bitmap; stock objects and unknown handles answer FALSE.
BOOL DeleteObject(HGDIOBJ object);
/// DEFAULT_PALETTE; null for the rest.
HGDIOBJ GetStockObject(int object);
/// The screen's device context for a null window; null for any window (not drawn here).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
/// The palette calls are accepted and change nothing: every device here is true colour.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
UINT RealizePalette(HDC dc);

/// A device-independent bitmap of the header's size and depth (24 or 32 bits, BI_RGB), pixels
/// zero. Its memory is not handed out: `*bits` is set to null, and pixels go in and out
/// through SetDIBits and GetDIBits. 32-bit sections keep an alpha channel.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
/// Writes rows of 24- or 32-bit pixels laid out as `info` says (BI_RGB, bottom-up unless
/// biHeight is negative) into a bitmap of the same width; a 32-bit source sets the alpha of a
/// bitmap that keeps one. Answers the lines written, 0 on failure.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);

/// Reads a bitmap's pixels as a device-independent bitmap of the depth `info` asks for (1, 4,
/// 8, 24 or 32 bits, BI_RGB, rows bottom-up unless biHeight is negative). Without `bits` it only
/// completes the header (biSizeImage) and, up to 8 bits, the colour table; a depth of 0 then
/// asks for the bitmap's own depth and size. Depths up to 8 take
/// the bitmap's own colour table when the depths match, otherwise the nearest colour of the
/// default palette. Answers the lines copied (or, without `bits`, the bitmap's height), 0 on
/// failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);

namespace kv::gdi {

/// The colour at (x, y) from the top left as 0x00BBGGRR; 0 for a bad handle or outside.
COLORREF GetBitmapPixel(HBITMAP bitmap, int x, int y);
/// Sets a pixel (depths up to 8 store the nearest colour-table entry).
bool SetBitmapPixel(HBITMAP bitmap, int x, int y, COLORREF colour);
/// The alpha channel of a 32-bit bitmap that keeps one (a 32-bit resource loaded as a section,
/// or a 32-bit section), top row first; false for any other bitmap.
bool GetBitmapAlpha(HBITMAP bitmap, std::vector<BYTE>& alpha);
/// Live bitmaps, for leak checks in tests.
std::size_t LiveBitmapCount();

} // namespace kv::gdi
