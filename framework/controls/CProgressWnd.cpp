/*
 * Shows how far a long task has come while that task keeps the window's thread busy. The task
 * reports positions through SetPos and calls PumpMessages between its steps, which lets the window
 * repaint and notice a cancel. Cancel sets a flag; the task has to read it and stop by itself.
 * Creation runs Layout before Place, because centring needs the final window size, and Show last.
 * Modal mode disables one window below, and DestroyWindow enables it again.
 */
#include "framework/controls/CProgressWnd.h"

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/ui/Activity.h"
#include "platform/win32/SystemInfo.h"

namespace {

constexpr int kMargin = 10;
constexpr int kWidth = 390;
constexpr int kHeight = 130;
constexpr int kTextBufferSize = 512;
constexpr wchar_t kSection[] = L"Settings";

} // namespace

// Adding 0.5 before the cast does the rounding: 2 in 0..3 gives 66.67 + 0.5, cut to 67. The
// position is not clamped, so 150 in 0..100 gives 150.
int ProgressPercent(int position, int lower, int upper) {
    if (lower >= upper)
        return 0;
    return static_cast<int>(static_cast<double>(position - lower) * 100.0 / (upper - lower) + 0.5);
}

CProgressWnd::CProgressWnd() = default;

CProgressWnd::CProgressWnd(CWnd* parent, const CString& title, bool smooth) {
    // Create uses its title for the first caption but does not store it; SetPos builds later
    // captions from m_title.
    m_title = title;
    Create(parent, title, smooth);
}

CProgressWnd::~CProgressWnd() {
    // The base destructor cannot reach the DestroyWindow override, so it is called here, where it
    // still saves the position and enables the window below.
    if (GetSafeHwnd())
        DestroyWindow();
}

bool CProgressWnd::Create(CWnd* parent, const CString& title, bool smooth) {
    LPCWSTR windowClass = AfxRegisterWndClass(CS_OWNDC | CS_HREDRAW | CS_VREDRAW, nullptr,
                                              reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    m_parent = parent ? parent : AfxGetMainWnd();
    if (!CreateEx(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, windowClass, title, WS_POPUP | WS_CAPTION | WS_BORDER,
                  0, 0, kWidth, kHeight, m_parent ? m_parent->GetSafeHwnd() : nullptr, nullptr))
        return false;
    const CRect small(0, 0, kMargin, kMargin);
    if (!m_text.Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, small, this, kTextId) ||
        !m_bar.Create(WS_CHILD | WS_VISIBLE | (smooth ? PBS_SMOOTH : 0), small, this, kBarId) ||
        !m_cancel.Create(m_cancelText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, small, this,
                         kCancelId))
        return false;
    Layout(m_textLines);
    Place();
    Show();
    return true;
}

bool CProgressWnd::GoModal(CWnd* parent, const CString& title, bool smooth) {
    if (!GetSafeHwnd() && !Create(parent, title.IsEmpty() ? m_title : title, smooth))
        return false;
    // The window below us is the last of the enabled windows up the parent chain.
    CWnd* below = m_parent;
    // The walk stops below a disabled parent. If a dialog has already disabled the main window, it
    // ends at the dialog, and that is the one window disabled here.
    while (below && below->GetParent() && below->GetParent()->IsWindowEnabled())
        below = below->GetParent();
    if (below && below->IsWindowEnabled()) {
        below->EnableWindow(FALSE);
        m_parent = below;
    } else {
        // Null records that nothing was disabled here, so DestroyWindow will not enable a window
        // that someone else disabled.
        m_parent = nullptr;
    }
    EnableWindow(TRUE);
    SetActiveWindow();
    SetFocus();
    m_modal = true;
    return true;
}

void CProgressWnd::Layout(int lines) {
    CRect text(kMargin, kMargin, kWidth - 2 * kMargin, 120);
    CClientDC dc(this);
    CString sample(L"M");
    for (int i = 1; i < lines; ++i)
        sample += L"\nM";
    // DT_CALCRECT draws nothing but fits the rectangle to the sample, one M per line. It changes
    // the width as well, so the right edge is set again afterwards.
    dc.DrawText(sample, &text, DT_CALCRECT | DT_NOPREFIX | DT_NOCLIP);
    text.right = text.left + kWidth - 2 * kMargin;
    const int edgeX = GetSystemMetrics(SM_CXEDGE);
    const int edgeY = GetSystemMetrics(SM_CYEDGE);
    CSize button = dc.GetTextExtent(m_cancelText + L"  ");
    button.cx += 4 * edgeX;
    button.cy += 3 * edgeY;
    const CRect cancel(text.right - button.cx, text.bottom + kMargin, text.right,
                       text.bottom + kMargin + button.cy);
    const CRect bar(text.left, cancel.top + edgeY, cancel.left - kMargin, cancel.bottom - edgeY);
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    const int frameX = window.Width() - client.Width();
    const int frameY = window.Height() - client.Height();
    const int width = text.Width() + 2 * kMargin;
    // With 64 pixels of text and a 22-pixel button the client height is 64 + 30 + 22 + 10 = 126.
    // The frame is added because SetWindowPos takes the outer size.
    const int height = text.Height() + 3 * kMargin + button.cy + kMargin;
    SetWindowPos(nullptr, 0, 0, width + frameX, height + frameY, SWP_NOMOVE | SWP_NOZORDER);
    m_text.MoveWindow(&text);
    m_bar.MoveWindow(&bar);
    m_cancel.MoveWindow(&cancel);
}

void CProgressWnd::Place() {
    CRect window;
    GetWindowRect(&window);
    int x = -1;
    int y = -1;
    if (m_persistentPosition && AfxGetApp()) {
        x = static_cast<int>(AfxGetApp()->GetProfileInt(kSection, L"X", -1));
        y = static_cast<int>(AfxGetApp()->GetProfileInt(kSection, L"Y", -1));
    }
    const int screenX = GetSystemMetrics(SM_CXSCREEN);
    const int screenY = GetSystemMetrics(SM_CYSCREEN);
    // A missing value reads as -1 and leads to centring, as does a saved corner outside the
    // primary screen. A 396-pixel window on a 1920-pixel screen goes to x = 762.
    if (x < 0 || y < 0 || x >= screenX || y >= screenY) {
        x = (screenX - window.Width()) / 2;
        y = (screenY - window.Height()) / 2;
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CProgressWnd::SetTextLines(int lines) {
    m_textLines = lines < 1 ? 1 : lines;
    if (GetSafeHwnd())
        Layout(m_textLines);
}

void CProgressWnd::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    if (GetSafeHwnd())
        m_bar.SetRange32(lower, upper);
}

int CProgressWnd::SetStep(int step) {
    const int previous = m_step;
    m_step = step;
    if (GetSafeHwnd())
        m_bar.SetStep(step);
    return previous;
}

void CProgressWnd::ShowText(const std::wstring& text) {
    if (!GetSafeHwnd())
        return;
    m_text.SetWindowText(text.substr(0, kTextBufferSize - 1).c_str());
}

int CProgressWnd::SetPos(int position) {
    // Without a window the result is the new position, not the previous one.
    if (!GetSafeHwnd()) {
        m_position = position;
        m_percent = ProgressPercent(position, m_lower, m_upper);
        return m_position;
    }
    // This also brings back a window hidden by Hide or Cancel, so a caller checks IsCancelled
    // before it reports again.
    Show();
    m_position = position;
    const int percent = ProgressPercent(position, m_lower, m_upper);
    // The caption changes with the whole percentage: in 0..1000, position 4 still counts as 0 and
    // position 5 writes 1%.
    if (percent != m_percent) {
        m_percent = percent;
        CString caption;
        caption.Format(L"%s [%d%%]", m_title.GetString(), percent);
        SetWindowText(caption);
    }
    return m_bar.SetPos(position);
}

void CProgressWnd::Reset() {
    m_cancelled = false;
    m_position = 0;
    if (!GetSafeHwnd())
        return;
    m_text.SetWindowText(L"");
    m_bar.SetPos(0);
}

void CProgressWnd::Show() {
    if (GetSafeHwnd() && !IsWindowVisible()) {
        ModifyStyle(0, WS_VISIBLE);
        ShowWindow(SW_SHOWNA);
    }
}

void CProgressWnd::Hide() {
    if (GetSafeHwnd() && IsWindowVisible()) {
        ShowWindow(SW_HIDE);
        ModifyStyle(WS_VISIBLE, 0);
    }
}

void CProgressWnd::PumpMessages() {
    if (!GetSafeHwnd())
        return;
    // Ctrl-C at the terminal is the user's Cancel, wherever the focus is.
    if (!m_cancelled && kv::ui::StopRequested())
        Cancel();
    if (m_modal && GetFocus() != this)
        SetFocus();
    MSG msg;
    // Peeking first keeps AfxPumpMessage from waiting on an empty queue. The message stays queued,
    // so it is still dispatched below after a cancel.
    while (!m_cancelled && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_CHAR && msg.wParam == VK_ESCAPE)
            Cancel();
        if (m_modal && msg.message == WM_LBUTTONUP && m_cancel.GetSafeHwnd()) {
            CRect button;
            m_cancel.GetWindowRect(&button);
            POINT point = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            if (CWnd* source = msg.hwnd ? CWnd::FromHandle(msg.hwnd) : nullptr)
                source->ClientToScreen(&point);
            if (button.PtInRect(point))
                Cancel();
        }
        if (!AfxPumpMessage()) {
            // AfxPumpMessage returns false for WM_QUIT, which it has taken off the queue; posting
            // it again lets the outer message loop end too.
            PostQuitMessage(0);
            break;
        }
    }
}

void CProgressWnd::Cancel() {
    if (m_persistentPosition)
        SavePosition();
    m_cancelled = true;
    Hide();
    // Posted, not sent: Cancel can run inside this window's own message handling, and the window
    // must outlast that call.
    if (m_modal && GetSafeHwnd())
        PostMessage(WM_CLOSE);
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
        main->SetForegroundWindow();
}

BOOL CProgressWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCancelId) {
        Cancel();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CProgressWnd::PreTranslateMessage(MSG* msg) {
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_ESCAPE) {
        Cancel();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

BOOL CProgressWnd::DestroyWindow() {
    if (m_persistentPosition)
        SavePosition();
    // The window below is enabled before this one goes; otherwise Windows could hand the
    // activation to another application. Clearing m_modal keeps a second call from repeating this.
    if (m_modal) {
        m_modal = false;
        if (m_parent && m_parent->GetSafeHwnd())
            m_parent->EnableWindow(TRUE);
    }
    return GetSafeHwnd() ? CWnd::DestroyWindow() : FALSE;
}

void CProgressWnd::SavePosition() {
    if (!GetSafeHwnd() || !AfxGetApp())
        return;
    CRect window;
    GetWindowRect(&window);
    AfxGetApp()->WriteProfileInt(kSection, L"X", window.left);
    AfxGetApp()->WriteProfileInt(kSection, L"Y", window.top);
}
