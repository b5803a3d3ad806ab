/*
 * Keeps the range, page and position of each window's scroll bars, and moves windows singly or in
 * batches. The position and range setters build a masked SCROLLINFO and pass it to SetScrollInfo,
 * where the values are merged, limited and turned into the style bits that show a bar. Deferred
 * moves wait in a table keyed by handle: BeginDeferWindowPos creates the entry, DeferWindowPos
 * adds to it, and no window moves until EndDeferWindowPos. The CWnd members pass m_hWnd on to the
 * global functions.
 */
#include "platform/mfc/window/Scrolling.h"

#include "platform/mfc/window/Internal.h"

#include <algorithm>
#include <map>
#include <vector>

using kv::wnd::Find;
using kv::wnd::ScrollBarState;
using kv::wnd::Window;

namespace {

// SB_HORZ and SB_CTL share slot 0 and SB_VERT has slot 1. SB_BOTH (3) lies above SB_CTL, so it
// names no single state and gives null. The pointer leads into the Window, so it must not outlive
// it.
ScrollBarState* BarOf(HWND hwnd, int bar) {
    Window* window = Find(hwnd);
    if (!window || bar < SB_HORZ || bar > SB_CTL)
        return nullptr;
    return &window->scrollBars[bar == SB_VERT ? 1 : 0];
}

/// Shows or hides a window's bar by its style bit; the client area changes with it.
void ShowBar(HWND hwnd, int bar, bool show) {
    Window* window = Find(hwnd);
    if (!window || bar == SB_CTL)
        return;
    // SB_CTL has already returned, so any value other than SB_HORZ or SB_VERT, such as SB_BOTH,
    // changes both bits.
    const DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
    window->style = show ? (window->style | bits) : (window->style & ~bits);
}

// With range 0 to 99 and page 10, span is 100 and highest is 99 - 9 = 90, so position 95 becomes
// 90. Page 0 leaves the whole range reachable.
void Normalise(ScrollBarState& state) {
    const UINT span = static_cast<UINT>(std::max(0, state.maximum - state.minimum + 1));
    state.page = std::min(state.page, span);
    const int highest = state.maximum - std::max(static_cast<int>(state.page) - 1, 0);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // forbids. An inverted range therefore pins the position to minimum.
    state.position = std::clamp(state.position, state.minimum, std::max(state.minimum, highest));
}

// The arguments of one SetWindowPos call, held until the batch is applied.
struct Deferred {
    HWND hwnd;
    HWND insertAfter;
    int x, y, width, height;
    UINT flags;
};

std::map<uintptr_t, std::vector<Deferred>>& Positionings() {
    static std::map<uintptr_t, std::vector<Deferred>> table;
    return table;
}

} // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL) {
    ScrollBarState* state = BarOf(hwnd, bar);
    if (!state || !info)
        return 0;
    // Set even when the mask names no field; GetScrollInfo answers FALSE until this has happened
    // once.
    state->set = true;
    if (info->fMask & SIF_RANGE) {
        state->minimum = info->nMin;
        state->maximum = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        state->page = info->nPage;
    if (info->fMask & SIF_POS)
        state->position = info->nPos;
    // Runs whatever the mask holds, so shrinking only the range or page also pulls the old
    // position back inside.
    Normalise(*state);
    state->trackPosition = state->position;
    // The bar is needed while the range holds more than one page.
    const bool needed =
        state->maximum > state->minimum &&
        (state->page == 0 || static_cast<int>(state->page) <= state->maximum - state->minimum);
    // A call that sets only the position leaves the bar's visibility alone. For range 0 to 99,
    // page 99 still shows the bar and page 100 hides it, unless SIF_DISABLENOSCROLL keeps it.
    if (info->fMask & (SIF_RANGE | SIF_PAGE))
        ShowBar(hwnd, bar, needed || (info->fMask & SIF_DISABLENOSCROLL));
    return state->position;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    ScrollBarState* state = BarOf(hwnd, bar);
    if (!state || !info || !state->set)
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = state->minimum;
        info->nMax = state->maximum;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = state->page;
    if (info->fMask & SIF_POS)
        info->nPos = state->position;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = state->trackPosition;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
    // Read before the change, because SetScrollInfo answers the new position and this function the
    // previous one.
    const int old = GetScrollPos(hwnd, bar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollBarState* state = BarOf(hwnd, bar);
    return state ? state->position : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw) {
    // Tested here because SetScrollInfo's 0 may mean either a failure or a real position.
    if (!BarOf(hwnd, bar))
        return FALSE;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
    ScrollBarState* state = BarOf(hwnd, bar);
    if (!state || !minimum || !maximum)
        return FALSE;
    *minimum = state->minimum;
    *maximum = state->maximum;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!Find(hwnd))
        return FALSE;
    ShowBar(hwnd, bar, show != FALSE);
    return TRUE;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
    // Children move only when no rectangle limits the scroll.
    return ScrollWindowEx(hwnd, dx, dy, rect, clip, nullptr, nullptr, rect ? 0 : SW_SCROLLCHILDREN) != 0;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT*, const RECT*, HRGN, LPRECT updateRect, UINT flags) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    if (flags & SW_SCROLLCHILDREN) {
        // Loops over a copy, so a child list that changes during the moves cannot invalidate the
        // iteration.
        for (HWND child : std::vector<HWND>(window->children)) {
            RECT r{};
            if (!GetWindowRect(child, &r))
                continue;
            POINT topLeft{r.left, r.top};
            // GetWindowRect gives screen coordinates, but a child is placed in its parent's client
            // coordinates. A child at client (10, 40) scrolled by dy -15 ends at (10, 25).
            ScreenToClient(hwnd, &topLeft);
            SetWindowPos(child, nullptr, topLeft.x + dx, topLeft.y + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The whole client area is reported, not just the strip that was uncovered.
    if (updateRect)
        GetClientRect(hwnd, updateRect);
    // Looked up again, since moving the children may have destroyed the window and left the first
    // pointer dangling.
    if (Window* still = Find(hwnd))
        still->dirty = true;
    return 2; // SIMPLEREGION: the uncovered strip
}

HDWP BeginDeferWindowPos(int count) {
    if (count < 0)
        return nullptr;
    static uintptr_t next = 0;
    // Counting starts at 1, so the first handle is distinct from the null that signals failure.
    const uintptr_t key = ++next;
    // The count only reserves room; more moves than that may be added.
    Positionings()[key].reserve(static_cast<size_t>(count));
    return reinterpret_cast<HDWP>(key);
}

HDWP DeferWindowPos(HDWP positions, HWND hwnd, HWND insertAfter, int x, int y, int width, int height,
                    UINT flags) {
    auto& table = Positionings();
    const auto found = table.find(reinterpret_cast<uintptr_t>(positions));
    if (found == table.end())
        return nullptr;
    if (!Find(hwnd)) {
        table.erase(found); // as the system does: a failed step frees the whole positioning
        return nullptr;
    }
    found->second.push_back({hwnd, insertAfter, x, y, width, height, flags});
    return positions;
}

BOOL EndDeferWindowPos(HDWP positions) {
    auto& table = Positionings();
    const auto found = table.find(reinterpret_cast<uintptr_t>(positions));
    if (found == table.end())
        return FALSE;
    // The moves are taken out and the entry erased before any window moves, so code run by a move
    // can start another batch without touching this list, and the handle is already spent.
    const std::vector<Deferred> moves = std::move(found->second);
    table.erase(found);
    for (const Deferred& move : moves)
        if (Find(move.hwnd))
            SetWindowPos(move.hwnd, move.insertAfter, move.x, move.y, move.width, move.height, move.flags);
    return TRUE;
}

// ---- the CWnd members ----

BOOL CWnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) {
    if (!info)
        return FALSE;
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    return TRUE;
}
BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const {
    if (!info)
        return FALSE;
    // The mask argument replaces whatever fMask the caller had filled in.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}
int CWnd::GetScrollPos(int bar) const {
    return ::GetScrollPos(m_hWnd, bar);
}
int CWnd::SetScrollPos(int bar, int position, BOOL redraw) {
    return ::SetScrollPos(m_hWnd, bar, position, redraw);
}
void CWnd::SetScrollRange(int bar, int minimum, int maximum, BOOL redraw) {
    ::SetScrollRange(m_hWnd, bar, minimum, maximum, redraw);
}
void CWnd::GetScrollRange(int bar, int* minimum, int* maximum) const {
    ::GetScrollRange(m_hWnd, bar, minimum, maximum);
}
void CWnd::ShowScrollBar(UINT bar, BOOL show) {
    ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show);
}
void CWnd::ScrollWindow(int dx, int dy, LPCRECT rect, LPCRECT clip) {
    ::ScrollWindow(m_hWnd, dx, dy, rect, clip);
}
