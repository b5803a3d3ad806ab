/*
 * Keeps a list of tools and shows one pop-up window for whichever tool lies under the mouse.
 * Relayed messages drive it: a mouse move is turned into a screen point, ToolAt looks for a tool
 * there, and Show fetches the text, sizes the window and records the tool, while other mouse
 * messages and keys end in Pop. A window and an id together name a tool, with id 0 for a whole
 * window, and the record of the shown tool uses the same pair.
 */
#include "platform/mfc/window/CToolTipCtrl.h"

#include "platform/gdi/Drawing.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/res/Resources.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

KV_PLATFORM_CLASS(CToolTipCtrl, CWnd)

namespace {

constexpr wchar_t kTipClass[] = L"tooltips_class32";
/// The tip's margin around its text, and its distance below the cursor.
constexpr int kTipMargin = 2;
constexpr int kBelowCursor = 20;

// The range runs from moves through button messages to the wheel, so RelayEvent has to single out
// WM_MOUSEMOVE itself.
bool IsMouseMessage(UINT message) {
    return message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL;
}

} // namespace

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    kv::wnd::RegisterClassProc(kTipClass, &::DefWindowProcW);
    // The window starts hidden and with no size, whatever `style` asks, because Show gives it its
    // place and size once there is a text.
    return CreateEx(WS_EX_TOPMOST, kTipClass, nullptr, WS_POPUP | (style & ~WS_VISIBLE), 0, 0, 0, 0,
                    parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCWSTR text, LPCRECT rect, UINT_PTR id) {
    if (!window || !window->GetSafeHwnd())
        return FALSE;
    // Adding a tool again replaces the earlier one, so a window and id pair occurs once in the
    // list. A rectangle without an id, or an id without a rectangle, counts as the whole window.
    DelTool(window, rect && id ? id : 0);
    Tool tool;
    tool.window = window->GetSafeHwnd();
    tool.whole = !(rect && id);
    if (!tool.whole) {
        tool.id = id;
        tool.rect = *rect;
    }
    tool.callback = text == LPSTR_TEXTCALLBACKW;
    if (!tool.callback && text)
        tool.text = text;
    m_tools.push_back(tool);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, UINT textId, LPCRECT rect, UINT_PTR id) {
    CString text;
    text.LoadString(textId);
    return AddTool(window, text.GetString(), rect, id);
}

CToolTipCtrl::Tool* CToolTipCtrl::FindTool(HWND window, UINT_PTR id) {
    // Id 0 matches the whole-window tool alone; any other id matches a rectangle tool of that
    // window.
    for (Tool& tool : m_tools)
        if (tool.window == window && (id ? !tool.whole && tool.id == id : tool.whole))
            return &tool;
    return nullptr;
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id) {
    const HWND handle = window ? window->GetSafeHwnd() : nullptr;
    if (Tool* tool = FindTool(handle, id)) {
        // The tip goes before its tool does, so the shown pair does not name an erased tool.
        if (m_showing && m_shownWindow == tool->window && m_shownId == tool->id)
            Pop();
        m_tools.erase(m_tools.begin() + (tool - m_tools.data()));
    }
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* window, UINT_PTR id) {
    if (Tool* tool = FindTool(window ? window->GetSafeHwnd() : nullptr, id)) {
        tool->callback = text == LPSTR_TEXTCALLBACKW;
        tool->text = tool->callback || !text ? CString() : CString(text);
    }
}

void CToolTipCtrl::Activate(BOOL activate) {
    m_active = activate != FALSE;
    if (!m_active)
        Pop();
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
    const int previous = m_maxWidth;
    m_maxWidth = width;
    return previous;
}

const CToolTipCtrl::Tool* CToolTipCtrl::ToolAt(POINT point) const {
    // The first match in order of adding wins, so a rectangle tool must be added before a
    // whole-window tool that covers it.
    for (const Tool& tool : m_tools) {
        if (!::IsWindow(tool.window) || !::IsWindowVisible(tool.window))
            continue;
        RECT area{};
        if (tool.whole) {
            ::GetWindowRect(tool.window, &area);
        } else {
            area = tool.rect;
            // Rectangle tools are kept in client coordinates and converted on every call, so they
            // follow their window when it moves.
            POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
            ::ClientToScreen(tool.window, &corners[0]);
            ::ClientToScreen(tool.window, &corners[1]);
            area = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        }
        if (point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom)
            return &tool;
    }
    return nullptr;
}

CString CToolTipCtrl::TextOf(const Tool& tool) {
    if (!tool.callback)
        return tool.text;
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = tool.whole ? reinterpret_cast<UINT_PTR>(tool.window) : tool.id;
    info.hdr.code = TTN_NEEDTEXTW;
    info.uFlags = tool.whole ? TTF_IDISHWND : 0;
    // For a pop-up, GetParent gives its owner; a tip made without one asks the parent of the
    // tool's window instead.
    HWND owner = ::GetParent(m_hWnd);
    if (!owner)
        owner = ::GetParent(tool.window);
    if (owner)
        ::SendMessageW(owner, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // The owner may answer with a string resource id in place of a pointer, which must be loaded
    // and not read as text.
    if (info.hinst && info.lpszText && IS_INTRESOURCE(info.lpszText)) {
        WCHAR buffer[512] = {};
        LoadStringW(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)), buffer, 512);
        return CString(buffer);
    }
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW)
        return CString(info.lpszText);
    // The owner may have filled the 80-character array to its end, so the last place is forced to
    // be a terminator.
    info.szText[79] = L'\0';
    return CString(info.szText);
}

void CToolTipCtrl::Show(const Tool& tool, POINT cursor) {
    const CString text = TextOf(tool);
    if (text.IsEmpty()) {
        Pop();
        return;
    }
    // DT_CALCRECT draws nothing and shrinks or grows this rectangle to the text; 0x7FFF stands in
    // for no width limit.
    RECT measured{0, 0, m_maxWidth > 0 ? m_maxWidth : 0x7FFF, 0};
    {
        // The tip is as large as its text in the tip's own font (SetFont), else the system's.
        CClientDC dc(this);
        CFont* font = GetFont();
        CFont* previous = font ? dc.SelectObject(font) : nullptr;
        dc.DrawText(text, &measured,
                    DT_CALCRECT | DT_NOPREFIX | (m_maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
        if (previous)
            dc.SelectObject(previous);
    }
    SetWindowText(text.GetString());
    // A text measuring 60 by 13 with the cursor at y 100 gives a window of 64 by 17 whose top is
    // at 120.
    SetWindowPos(nullptr, cursor.x, cursor.y + kBelowCursor, measured.right - measured.left + 2 * kTipMargin,
                 measured.bottom - measured.top + 2 * kTipMargin, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    m_showing = true;
    m_shownWindow = tool.window;
    m_shownId = tool.id;
}

void CToolTipCtrl::Pop() {
    // Works before Create as well, since Activate and DelTool can lead here at any time.
    m_showing = false;
    if (m_hWnd && IsWindowVisible())
        ShowWindow(SW_HIDE);
}

CString CToolTipCtrl::ShownTipText(HWND window) {
    // A pop-up's owner is the top-level window around the window it was made for.
    for (HWND popup : kv::wnd::OwnedPopups(::GetAncestor(window, GA_ROOT))) {
        WCHAR name[std::size(kTipClass)] = {};
        ::GetClassNameW(popup, name, static_cast<int>(std::size(name)));
        if (std::wstring_view(name) != std::wstring_view(kTipClass))
            continue;
        // One place more than the length leaves room for the terminator, and the count really
        // copied then cuts the string.
        std::wstring text(std::size_t(::GetWindowTextLengthW(popup)) + 1, L'\0');
        text.resize(std::size_t(::GetWindowTextW(popup, text.data(), int(text.size()))));
        return CString(text.c_str());
    }
    return CString();
}

void CToolTipCtrl::RelayEvent(LPMSG msg) {
    if (!msg || !m_hWnd)
        return;
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN ||
        (IsMouseMessage(msg->message) && msg->message != WM_MOUSEMOVE)) {
        Pop();
        return;
    }
    if (msg->message != WM_MOUSEMOVE || !msg->hwnd)
        return;
    POINT point{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    ::ClientToScreen(msg->hwnd, &point);
    // A move within the tool already shown does nothing, so the tip stays where it first appeared.
    const Tool* tool = m_active ? ToolAt(point) : nullptr;
    if (!tool)
        Pop();
    else if (!m_showing || tool->window != m_shownWindow || tool->id != m_shownId || !IsWindowVisible())
        Show(*tool, point);
}
