// Device contexts, drawing objects and drawing calls. A DC draws into a 32-bit raster: the bitmap
// selected into a memory DC, or a window's own raster (window and paint DCs). Windows paint on
// request only: BitBlt from a window DC paints what is out of date in the window and its visible
// children, then reads the composed client area, which is how a capture sees a control with its
// child windows. Text uses the fixed metrics of the headless screen: a font of height h has an
// average width max(1, h/2) (+1 when bold), every character advances by it, and glyphs are
// the built-in face's patterns (GlyphFace.h).
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/gdi/Bitmaps.h"

// ---- stock objects ----
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// ---- pens, modes, raster operations ----
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5
#define TRANSPARENT 1
#define OPAQUE 2
#define R2_BLACK 1
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_COPYPEN 13
#define R2_WHITE 16
#define SRCCOPY 0x00CC0020
#define SRCINVERT 0x00660046
#define PATCOPY 0x00F00021
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062
#define CLR_INVALID 0xFFFFFFFF

// ---- DrawText ----
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000

#define FW_NORMAL 400
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define LF_FACESIZE 32
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SHIFTJIS_CHARSET 128

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTW LOGFONT;

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICW TEXTMETRIC;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};
#define BS_SOLID 0
#define BS_NULL 1

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// ---- objects ----
HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);
HFONT CreateFontIndirectW(const LOGFONTW* font);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
/// BITMAP for a bitmap, LOGFONTW for a font, LOGBRUSH for a brush; the bytes written, 0 for an
/// unknown handle or a buffer too small.
int GetObjectW(HANDLE object, int size, LPVOID buffer);
/// Frees a bitmap, brush, pen or font; stock objects and unknown handles answer FALSE.
BOOL DeleteObject(HGDIOBJ object);
/// The stock brushes, pens and fonts above, and DEFAULT_PALETTE.
HGDIOBJ GetStockObject(int object);
/// A bitmap of the screen's depth (32 bits) and the given size, black.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// ---- device contexts ----
/// The client area of `window`; the screen's DC for a null window.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
/// A memory DC with a 1 × 1 bitmap selected, as on Windows.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
/// Selects a bitmap (memory DCs only), brush, pen or font; answers the previous one, null on
/// failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
int SaveDC(HDC dc);
/// -1 restores the last saved state.
BOOL RestoreDC(HDC dc, int saved);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
/// Sends WM_ERASEBKGND and answers a DC over the window's client area.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_FONT 6

// ---- drawing ----
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
/// A one-pixel frame in the brush's colour.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
/// A one-pixel line in the pen's colour and the DC's mix mode, the end point excluded.
BOOL LineTo(HDC dc, int x, int y);
/// Outline with the pen, inside with the brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
/// Text at (x, y) (top left of the first cell) in the text colour, on the background colour when
/// the mode is OPAQUE.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);
/// Text laid out in the rectangle with alignment: one line with DT_SINGLELINE, else a line per
/// line break, broken at blanks to the rectangle's width with DT_WORDBREAK. DT_CALCRECT only
/// measures (the widest line and the lines' height). Answers the text's height.
int DrawTextW(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, LPSIZE size);
/// SRCCOPY, SRCINVERT, BLACKNESS and WHITENESS. From a window DC the source is the window's
/// client area with its children, painted first where out of date.
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);

/// The dotted focus frame, drawn by inverting pixels, so a second call removes it.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
#define DFC_BUTTON 4
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_INACTIVE 0x0100
#define DFCS_CHECKED 0x0400
#define DFCS_FLAT 0x4000
/// A check box square (DFC_BUTTON with DFCS_BUTTONCHECK): the window colour inside a grey
/// frame, with a check mark in the window-text colour when DFCS_CHECKED.
BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);
/// The brush of system colour `index` (not to be deleted).
HBRUSH GetSysColorBrush(int index);

// ---- regions: sets of rectangles, compared by the pixels they cover ----
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
/// `target` = `first` op `second` (RGN_COPY takes `first`); answers the kind of the result.
int CombineRgn(HRGN target, HRGN first, HRGN second, int mode);
/// TRUE when both regions cover the same pixels.
BOOL EqualRgn(HRGN first, HRGN second);
BOOL PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, LPRECT box);
int OffsetRgn(HRGN region, int dx, int dy);
/// The DC's clip region becomes a copy of `region` (client coordinates); null removes it, so
/// the whole surface is drawn on. Drawing changes only pixels inside the clip region; SaveDC
/// and RestoreDC keep it. Answers the kind of the new clip region.
int SelectClipRgn(HDC dc, HRGN region);
/// The clip region becomes its part inside the rectangle (the rectangle alone when none).
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
/// The box of the clip region, or of the whole surface when there is none (NULLREGION when the
/// clip region is empty).
int GetClipBox(HDC dc, LPRECT box);
/// Gives the window this region (window coordinates); the window owns it from then on and
/// frees it when replaced or when the window goes. A null region removes it.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
/// Copies the window's region into `region`; ERROR when the window has none.
int GetWindowRgn(HWND window, HRGN region);

#define TextOut TextOutW
#define DrawText DrawTextW
#define GetTextMetrics GetTextMetricsW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define CreateFontIndirect CreateFontIndirectW
#define CreateFont CreateFontW
#define GetObject GetObjectW

namespace kv::gdi {

/// Live DCs, brushes, pens and fonts (stock objects not counted), for leak checks in tests.
std::size_t LiveObjectCount();
/// The font's text height in pixels: |lfHeight|, 16 for the stock and default fonts.
int FontHeight(HFONT font);

} // namespace kv::gdi
