/*
 * Implements the button control as a window procedure, with CButton as a thin wrapper that turns
 * method calls into messages for it. Check, pushed and image state lives in a ButtonData per
 * window, while the button type is read from the window style on every message. Clicks and the
 * space key meet in BM_CLICK, which updates the check state first and then notifies the parent.
 * Setting a check by message changes state without notifying.
 */
#include "platform/mfc/window/CButton.h"

#include "platform/mfc/window/Internal.h"

#include <algorithm>

KV_PLATFORM_CLASS(CButton, CWnd)

namespace kv::wnd {
namespace {

struct ButtonData : ControlData {
    int check = BST_UNCHECKED;
    bool pushed = false;
    HANDLE image = nullptr;
};

DWORD Type(const Window& window) {
    return window.style & BS_TYPEMASK;
}

bool IsRadio(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

/// Unchecks the other auto radio buttons of the group (WS_GROUP to the next WS_GROUP).
void UncheckGroup(HWND button) {
    Window* window = Find(button);
    Window* parent = window ? Find(window->parent) : nullptr;
    if (!parent)
        return;
    // A copy, because the messages sent below can run code that changes the parent's list and
    // would invalidate the iterators.
    const std::vector<HWND> children = parent->children;
    auto self = std::find(children.begin(), children.end(), button);
    if (self == children.end())
        return;
    auto first = self;
    // The backward walk stops on the button carrying WS_GROUP and includes it, while the forward
    // walk stops before the next one. With A (group), B, C, D (group), clicking B unchecks A and C
    // but not D.
    while (first != children.begin() && !(Find(*first)->style & WS_GROUP))
        --first;
    auto last = self + 1;
    while (last != children.end() && !(Find(*last)->style & WS_GROUP))
        ++last;
    for (auto it = first; it != last; ++it) {
        if (*it == button || !IsClass(*it, L"button"))
            continue;
        if (Window* other = Find(*it); other && Type(*other) == BS_AUTORADIOBUTTON)
            SendMessageW(*it, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

} // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    ButtonData& data = ControlState<ButtonData>(*window);
    const DWORD type = Type(*window);
    switch (message) {
    case BM_GETCHECK:
        return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX) ? 0 : data.check;
    case BM_SETCHECK:
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX)
            return 0;
        data.check = static_cast<int>(wParam);
        // Only three-state types can hold the indeterminate value 2; for others it becomes
        // checked, 1.
        if (data.check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
            data.check = BST_CHECKED;
        window->dirty = true;
        return 0;
    case BM_GETSTATE:
        return data.check | (data.pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
        data.pushed = wParam != 0;
        return 0;
    case BM_SETSTYLE:
        // The low word holds the button type and flags, the high word the general window styles,
        // which must survive: 0x50010002 with 3 gives 0x50010003.
        window->style = (window->style & 0xFFFF0000u) | static_cast<WORD>(wParam);
        return 0;
    case BM_SETIMAGE: {
        // The old handle goes back to the caller and nothing is freed here, so ownership stays
        // outside the control.
        HANDLE old = data.image;
        data.image = reinterpret_cast<HANDLE>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(data.image);
    case BM_CLICK: {
        if (window->style & WS_DISABLED)
            return 0;
        switch (type) {
        case BS_AUTOCHECKBOX:
            data.check = data.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            break;
        case BS_AUTO3STATE:
            // Cycles unchecked 0, checked 1, indeterminate 2 and back to 0.
            data.check = (data.check + 1) % 3;
            break;
        case BS_AUTORADIOBUTTON:
            data.check = BST_CHECKED;
            UncheckGroup(hwnd);
            break;
        default:
            break;
        }
        // Unchecking the group sends messages that may destroy this window, so it is looked up
        // again, and neither window nor data is used after that point.
        if (Find(hwnd) && type != BS_GROUPBOX)
            NotifyParent(hwnd, BN_CLICKED);
        return 0;
    }
    case WM_GETDLGCODE:
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return IsRadio(type) ? DLGC_BUTTON | DLGC_RADIOBUTTON : DLGC_BUTTON;
    case WM_CHAR:
        // Goes through the click path, so a disabled button ignores the key too.
        if (wParam == VK_SPACE)
            return ButtonProc(hwnd, BM_CLICK, 0, 0);
        return 0;
    case WM_SETFOCUS:
        // Focus notifications are sent only to parents that asked for them with BS_NOTIFY; clicks
        // need no such flag.
        if (window->style & BS_NOTIFY)
            NotifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (window->style & BS_NOTIFY)
            NotifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"Button", caption, style, rect, parent, id);
}
int CButton::GetCheck() const {
    return static_cast<int>(SendMessage(BM_GETCHECK));
}
void CButton::SetCheck(int check) {
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}
UINT CButton::GetState() const {
    return static_cast<UINT>(SendMessage(BM_GETSTATE));
}
void CButton::SetState(BOOL highlight) {
    SendMessage(BM_SETSTATE, highlight);
}
UINT CButton::GetButtonStyle() const {
    // The same low 16 bits that BM_SETSTYLE replaces.
    return GetStyle() & 0xFFFF;
}
void CButton::SetButtonStyle(UINT style, BOOL redraw) {
    SendMessage(BM_SETSTYLE, style, redraw);
}
// Returns the previous bitmap, null the first time, which the caller may still have to delete.
HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(
        SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CButton::GetBitmap() const {
    return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}
void CButton::Click() {
    SendMessage(BM_CLICK);
}
