/*
 * Moves and stretches a dialog's controls as its size changes. A control has four factors, the
 * shares of the width or height change added to its left, top, right and bottom edges. Initialize
 * records the starting size, and Resize then applies the change since the previous layout, so
 * Initialize must come first. The dialog adds scroll bars once its client area is smaller than it
 * was at OnInitDialog. The layout and the scrolling share m_origin, the scroll offset at which the
 * controls were last placed.
 */
#include "framework/controls/CResizeDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kGripId = 0x7FFF;
constexpr int kLineStep = 30;

// Stricter than the usual empty test: a rectangle of no width at x = 5 does not count.
bool IsEmptyRect(const RECT& r) {
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

/// The change a layout applies along one axis: below the minimum the layout shrinks no further.
int Change(bool followAlways, int newExtent, int layoutExtent, int minimum) {
    // With a minimum of 400, going from 500 to 300 gives -100, which leaves the layout at 400; the
    // next call gives 0. The min with 0 keeps a layout already under the minimum from growing.
    if (followAlways || newExtent >= minimum)
        return newExtent - layoutExtent;
    return std::min(minimum - layoutExtent, 0);
}

} // namespace

CResize::CResize(CWnd* parent, UINT flags) : m_parent(parent), m_flags(flags) {}

CResize::~CResize() {
    // A window object made here lets go of its control before it goes.
    for (const std::unique_ptr<CItem>& item : m_items)
        if (item->madeWindow)
            item->madeWindow->Detach();
    // The detached objects go without their controls; a CWnd destroyed while still attached would
    // destroy its window too.
    m_items.clear();
    if (m_gripBitmap)
        ::DeleteObject(m_gripBitmap);
}

// Factors {1, 0, 1, 0} move a control with the right edge, and {0, 0, 1, 0} stretch it. A second
// call for the same control adds its factors to the held ones. An id without a control is ignored.
void CResize::SetControl(int controlId, const float factors[4]) {
    for (const std::unique_ptr<CItem>& held : m_items) {
        CItem* item = held.get();
        if (::IsWindow(item->window->GetSafeHwnd()) && item->window->GetDlgCtrlID() == controlId) {
            for (int k = 0; k < 4; ++k)
                item->factors[k] += factors[k];
            return;
        }
    }
    HWND child = ::GetDlgItem(m_parent->GetSafeHwnd(), controlId);
    if (!child)
        return;
    m_items.push_back(std::make_unique<CItem>());
    CItem* item = m_items.back().get();
    item->window = CWnd::FromHandlePermanent(child);
    // MFC allows one permanent CWnd per handle, so an existing one is used and a new one is
    // attached just when there is none.
    if (!item->window) {
        item->madeWindow = std::make_unique<CWnd>();
        item->window = item->madeWindow.get();
        item->window->Attach(child);
        item->owned = 1;
    }
    CRect r;
    item->window->GetWindowRect(&r);
    m_parent->ScreenToClient(&r);
    item->rect[0] = static_cast<float>(r.left);
    item->rect[1] = static_cast<float>(r.top);
    item->rect[2] = static_cast<float>(r.right);
    item->rect[3] = static_cast<float>(r.bottom);
    std::copy(factors, factors + 4, item->factors);

    if (!(m_flags & RSZ_NOTRANSPARENT)) {
        wchar_t className[8] = {};
        ::GetClassNameW(child, className, 8);
        const DWORD style = static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE));
        // Picks out buttons such as group boxes, which have a nonzero type and no tab stop. The
        // transparent style has the siblings beneath them painted first, so the box does not cover
        // its contents.
        if (CString(className).CompareNoCase(L"Button") == 0 && (style & 7) != 0 && !(style & WS_TABSTOP))
            item->window->ModifyStyleEx(0, WS_EX_TRANSPARENT);
    }
}

// Tells the layout that a control now belongs at `rect`, without moving it. Without this the next
// layout change would start from the old rectangle. False when the window is not registered.
bool CResize::SetControlRect(HWND window, const RECT& rect) {
    for (const std::unique_ptr<CItem>& held : m_items) {
        CItem* item = held.get();
        if (item->window->GetSafeHwnd() != window)
            continue;
        // The layout rectangles are unscrolled: the last layout's scroll offset is added back.
        item->rect[0] = static_cast<float>(rect.left + m_origin.x);
        item->rect[1] = static_cast<float>(rect.top + m_origin.y);
        item->rect[2] = static_cast<float>(rect.right + m_origin.x);
        item->rect[3] = static_cast<float>(rect.bottom + m_origin.y);
        return true;
    }
    return false;
}

void CResize::Initialize() {
    m_parent->GetClientRect(&m_layout);
    if (!(m_flags & RSZ_NOMINSIZE)) {
        m_minWidth = m_layout.right - m_layout.left;
        m_minHeight = m_layout.bottom - m_layout.top;
    }
    if (!(m_flags & RSZ_NOCLIPCHILDREN))
        m_parent->ModifyStyle(0, WS_CLIPCHILDREN);
    if (m_flags & RSZ_NOGRIP)
        return;
    m_gripBitmap = ::LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_SIZE));
    if (!m_grip.Create(nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(0, 0, 16, 16), m_parent, kGripId))
        return;
    // A bitmap static takes the size of its image, so the grip is measured after this and then put
    // in the corner. SetControl reads the position from the window and has to come last.
    m_grip.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_gripBitmap));
    CRect client, grip;
    m_parent->GetClientRect(&client);
    m_grip.GetWindowRect(&grip);
    ::SetWindowPos(m_grip, HWND_TOP, client.right - grip.Width(), client.bottom - grip.Height(), 0, 0,
                   SWP_NOSIZE);
    const float corner[4] = {1, 1, 1, 1};
    SetControl(kGripId, corner);
}

void CResize::Resize(const POINT* scrollOffset) {
    if (m_items.empty())
        return;
    CRect client;
    m_parent->GetClientRect(&client);
    const bool follow = (m_flags & RSZ_NOMINSIZE) != 0;
    const int dx = Change(follow, client.Width(), m_layout.right - m_layout.left, m_minWidth);
    const int dy = Change(follow, client.Height(), m_layout.bottom - m_layout.top, m_minHeight);
    const CPoint offset = scrollOffset ? CPoint(*scrollOffset) : CPoint(0, 0);
    // (0, 0) stands for the offset of the previous layout.
    const CPoint place = (offset.x == 0 && offset.y == 0) ? m_origin : offset;

    HDWP positions = ::BeginDeferWindowPos(static_cast<int>(m_items.size()));
    for (std::size_t i = 0; i < m_items.size() && positions; ++i) {
        CItem* item = m_items[i].get();
        // The rectangles stay in float so that fractions add up over many small changes. With
        // factor 0.5 and three steps of 1 pixel, an edge at 10 goes to 10.5, 11 and 11.5, shown as
        // 10, 11 and 11.
        const float next[4] = {item->rect[0] + dx * item->factors[0], item->rect[1] + dy * item->factors[1],
                               item->rect[2] + dx * item->factors[2], item->rect[3] + dy * item->factors[3]};
        if (std::equal(next, next + 4, item->rect) && offset == m_origin)
            continue;
        std::copy(next, next + 4, item->rect);
        HWND hwnd = item->window->GetSafeHwnd();
        if (!::IsWindow(hwnd))
            continue;
        positions = ::DeferWindowPos(positions, hwnd, nullptr, static_cast<int>(next[0]) - place.x,
                                     static_cast<int>(next[1]) - place.y, static_cast<int>(next[2] - next[0]),
                                     static_cast<int>(next[3] - next[1]), SWP_NOZORDER);
    }
    // A failed DeferWindowPos returns null and gives up the whole batch, which must then not be
    // ended.
    if (positions)
        ::EndDeferWindowPos(positions);
    m_origin = offset;
    // The layout grows by the applied change, not to the client size. Held at a minimum of 400
    // while the client is 300, it gives no change at 350 and +50 at 450.
    m_layout.right += dx;
    m_layout.bottom += dy;
}

void CResize::GetMinMaxInfo(MINMAXINFO* info) {
    // Windows can send this message before Initialize has measured anything.
    if (!info || IsEmptyRect(m_layout))
        return;
    if (m_flags & RSZ_FIXEDWIDTH) {
        info->ptMaxSize.x = m_layout.right - m_layout.left;
        info->ptMaxTrackSize.x = m_layout.right - m_layout.left;
    }
    if (m_flags & RSZ_FIXEDHEIGHT) {
        info->ptMaxSize.y = m_layout.bottom - m_layout.top;
        info->ptMaxTrackSize.y = m_layout.bottom - m_layout.top;
    }
    // Zero means no limit. The maximums come last and so override the fixed size set above.
    if (m_minWidth)
        info->ptMinTrackSize.x = m_minWidth;
    if (m_minHeight)
        info->ptMinTrackSize.y = m_minHeight;
    if (m_maxWidth)
        info->ptMaxTrackSize.x = m_maxWidth;
    if (m_maxHeight)
        info->ptMaxTrackSize.y = m_maxHeight;
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CResizeDialog, CDialog)
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_MESSAGE(WM_CTLCOLORDLG, OnCtlColorMessage)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorMessage)
END_MESSAGE_MAP()

CResizeDialog::CResizeDialog(UINT templateId, CWnd* parent, UINT flags)
    : CDialog(templateId, parent), CResize(this, flags) {
    // The brush keeps the colour m_background has now. It must live as long as the dialog, because
    // OnCtlColorMessage hands out its handle.
    m_backgroundBrush.CreateSolidBrush(m_background);
}

CResizeDialog::~CResizeDialog() = default;

BOOL CResizeDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    GetWindowRect(&m_initialRect);
    Initialize();
    CRect client;
    GetClientRect(&client);
    m_virtualSize[0] = client.Width();
    m_virtualSize[1] = client.Height();
    return TRUE;
}

void CResizeDialog::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    int moveX = 0, moveY = 0;
    if (!(m_flags & RSZ_NOHSCROLL))
        moveX = UpdateScrollBar(SB_HORZ, client.Width(), m_virtualSize[0], m_pageSize[0], m_scrollPos.x);
    if (!(m_flags & RSZ_NOVSCROLL))
        moveY = UpdateScrollBar(SB_VERT, client.Height(), m_virtualSize[1], m_pageSize[1], m_scrollPos.y);
    if (moveX || moveY) {
        // Pending painting is finished first, so that ScrollWindow does not shift stale pixels.
        UpdateWindow();
        ScrollWindow(moveX, moveY);
    }
    Resize(&m_scrollPos);
}

int CResizeDialog::UpdateScrollBar(int bar, int clientExtent, int virtualExtent, int& page, int& position) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    int result = 0;
    const int current = GetScrollPos(bar);
    if (clientExtent < virtualExtent) {
        // Scales the position with the page: 150 at page 400 becomes 112 at page 300. The result
        // is then 150 - 112 = 38, the distance the contents move back.
        if (page > 0 && position > 0)
            position = static_cast<int>(position * (static_cast<double>(clientExtent) / page));
        page = clientExtent;
        position = std::min(position, virtualExtent - clientExtent - 1);
        info.nMax = virtualExtent - 1;
        result = current - position;
    } else {
        page = 0;
        position = 0;
        // An empty range hides the bar, and returning the old position scrolls the contents back
        // to the start.
        info.nMax = 0;
        result = current;
    }
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    SetScrollInfo(bar, &info, TRUE);
    return result;
}

void CResizeDialog::Scroll(int bar, UINT code) {
    const bool horizontal = bar == SB_HORZ;
    if ((horizontal && (m_flags & RSZ_NOHSCROLL)) || (!horizontal && (m_flags & RSZ_NOVSCROLL)) ||
        code > SB_THUMBTRACK)
        return;
    const int page = m_pageSize[horizontal ? 0 : 1];
    int& position = horizontal ? m_scrollPos.x : m_scrollPos.y;
    int step = 0;
    switch (code) {
    case SB_LINEUP:
        step = -kLineStep;
        break;
    case SB_LINEDOWN:
        step = kLineStep;
        break;
    case SB_PAGEUP:
        step = -page;
        break;
    case SB_PAGEDOWN:
        step = page;
        break;
    default: { // thumb position and thumb track
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        // The track position comes from GetScrollInfo because the scroll message itself carries
        // just 16 bits of it.
        const int track = GetScrollInfo(bar, &info, SIF_TRACKPOS) ? info.nTrackPos : 0;
        step = track - position;
    }
    }
    // With a virtual size of 600 and a page of 400 the limit is 200, so a line down from 190 moves
    // 10 pixels, not 30.
    const int limit = std::max(m_virtualSize[horizontal ? 0 : 1] - page, 0);
    step = std::clamp(position + step, 0, limit) - position;
    if (step == 0)
        return;
    position += step;
    // ScrollWindow moves the child windows itself, so the layout must take the new offset as
    // already applied.
    m_origin = m_scrollPos;
    SetScrollPos(bar, position, TRUE);
    if (horizontal)
        ScrollWindow(-step, 0);
    else
        ScrollWindow(0, -step);
}

void CResizeDialog::OnHScroll(UINT code, UINT, CScrollBar*) {
    Scroll(SB_HORZ, code);
}

void CResizeDialog::OnVScroll(UINT code, UINT, CScrollBar*) {
    Scroll(SB_VERT, code);
}

BOOL CResizeDialog::OnMouseWheel(UINT, short delta, CPoint) {
    int minimum = 0, maximum = 0;
    GetScrollRange(SB_VERT, &minimum, &maximum);
    if (minimum == maximum)
        return FALSE;
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    if (lines == WHEEL_PAGESCROLL) {
        Scroll(SB_VERT, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN);
        return TRUE;
    }
    int steps = (std::abs(static_cast<int>(delta)) / WHEEL_DELTA) * static_cast<int>(lines);
    // One notch at 3 lines gives 3, hence one step of 30 pixels; two notches give 6 and two steps.
    // A delta under one notch still scrolls one step.
    steps = steps < 6 ? 1 : steps / 3;
    for (int i = 0; i < steps; ++i)
        Scroll(SB_VERT, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
    return TRUE;
}

void CResizeDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
    GetMinMaxInfo(info);
}

LRESULT CResizeDialog::OnCtlColorMessage(WPARAM wParam, LPARAM) {
    const UINT kind = GetCurrentMessage()->message;
    HDC dc = reinterpret_cast<HDC>(wParam);
    // Both messages arrive here, so the current message tells them apart. Statics get a
    // transparent text background, so their text shows on the dialog's brush without a box of
    // another colour.
    if (kind == WM_CTLCOLORDLG) {
        ::SetBkColor(dc, m_background);
        return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_backgroundBrush));
    }
    ::SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_backgroundBrush));
}
