// Scroll bars of a window (range, page, position and the tracking position), scrolling a
// window's contents, and deferred window positioning applied all at once.
#pragma once

#include "platform/mfc/window/CWnd.h"

#define SIF_RANGE 0x0001u
#define SIF_PAGE 0x0002u
#define SIF_POS 0x0004u
#define SIF_DISABLENOSCROLL 0x0008u
#define SIF_TRACKPOS 0x0010u
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

#define SW_SCROLLCHILDREN 0x0001u
#define SW_INVALIDATE 0x0002u
#define SW_ERASE 0x0004u

#define ESB_ENABLE_BOTH 0x0000u
#define SB_BOTH 3

/// One scroll bar's state, as SetScrollInfo and GetScrollInfo exchange it.
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

KV_DECLARE_HANDLE(HDWP);

/// Sets the fields named by fMask of bar SB_HORZ or SB_VERT (SB_CTL for a scroll-bar control);
/// the page is limited to the range and the position to [min, max - page + 1]. A window bar is
/// shown while its range holds more than one page and hidden otherwise. Answers the position.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
/// FALSE for a window without scroll information on that bar.
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
/// Moves the window's children by (dx, dy) (the pixels move with them; nothing is painted).
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip);
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip, HRGN update,
                   LPRECT updateRect, UINT flags);

/// Starts collecting moves for about `count` windows.
HDWP BeginDeferWindowPos(int count);
/// Adds one move; on an invalid window the whole positioning is dropped and null returned.
HDWP DeferWindowPos(HDWP positions, HWND hwnd, HWND insertAfter, int x, int y, int width, int height,
                    UINT flags);
/// Applies every collected move in order and frees the positioning.
BOOL EndDeferWindowPos(HDWP positions);
