/*
 * Runs an up-down control as window state plus a message procedure, with the MFC-style class on
 * top as thin wrappers that send messages. SpinProc answers the range, position, base and buddy
 * messages from the SpinData kept with the window, and StepSpin performs one arrow press on the
 * same data. When the spin owns its buddy's text, that text counts as input: reading the position
 * parses it first, and setting or stepping writes it back. Positions are clamped to the range
 * before they are stored, whichever limit is the larger.
 */
#include "platform/mfc/window/CSpinButtonCtrl.h"

#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/WindowDriver.h"

#include <algorithm>
#include <cwchar>

KV_PLATFORM_CLASS(CSpinButtonCtrl, CWnd)

namespace kv::wnd {
namespace {

// State of one spin control. The limits may be stored either way round, so code that needs an
// ordered pair takes the min and max of them. `buddyPlaced` records that the buddy has been looked
// up or set, which keeps the automatic search to one try.
struct SpinData : ControlData {
    int lower = 0;
    int upper = 100;
    int position = 0;
    int base = 10;
    HWND buddy = nullptr;
    bool buddyPlaced = false;
};

// Orders the limits first because std::clamp needs low <= high. With lower 100 and upper 0, a
// value of 120 becomes 100 and -5 becomes 0.
int Clamp(const SpinData& data, int value) {
    return std::clamp(value, std::min(data.lower, data.upper), std::max(data.lower, data.upper));
}

/// Shows the position in the buddy when the spin sets its buddy's text.
void ShowInBuddy(const Window& window, const SpinData& data) {
    if (!(window.style & UDS_SETBUDDYINT) || !IsWindow(data.buddy))
        return;
    wchar_t text[32];
    // Hexadecimal text has at least four digits, so 31 is shown as 0x001F. The longest decimal int
    // takes 11 characters, well within the buffer.
    if (data.base == 16)
        std::swprintf(text, 32, L"0x%04X", static_cast<unsigned>(data.position));
    else
        std::swprintf(text, 32, L"%d", data.position);
    SetWindowTextW(data.buddy, text);
}

/// The buddy's number when the spin owns its text; false when the text is not one.
bool ReadBuddy(const Window& window, const SpinData& data, int& value) {
    if (!(window.style & UDS_SETBUDDYINT) || !IsWindow(data.buddy))
        return false;
    const std::wstring text = TextOf(data.buddy);
    std::wstring digits;
    // Commas count as thousands separators and are dropped, so "1,234" reads as 1234. With
    // UDS_NOTHOUSANDS the comma stays, parsing stops at it and the text is rejected.
    for (wchar_t ch : text)
        if (ch != L',' || (window.style & UDS_NOTHOUSANDS))
            digits += ch;
    wchar_t* end = nullptr;
    const long parsed = std::wcstol(digits.c_str(), &end, data.base == 16 ? 16 : 10);
    // The whole text must be consumed: "12a" leaves `end` on the "a" and fails. `value` is written
    // only on success, so the caller keeps its old number otherwise.
    if (digits.empty() || (end && *end))
        return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

LRESULT SpinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    SpinData& data = ControlState<SpinData>(*window);
    // The search waits until the window has a parent, then runs once ahead of the message itself.
    // A spin that is the first child finds nobody and stays without a buddy.
    if (!data.buddyPlaced && (window->style & UDS_AUTOBUDDY) && window->parent) {
        // The buddy of an auto-buddy spin is the sibling just before it in z-order.
        data.buddyPlaced = true;
        if (Window* parent = Find(window->parent)) {
            const auto& siblings = parent->children;
            const auto self = std::find(siblings.begin(), siblings.end(), hwnd);
            if (self != siblings.begin() && self != siblings.end())
                data.buddy = *(self - 1);
        }
    }
    switch (message) {
    case UDM_SETRANGE:
        // The lower limit travels in the high word and the upper in the low word. The cast to
        // short restores the sign, so a word of 0xFFF6 gives -10.
        data.lower = static_cast<short>(HIWORD(lParam));
        data.upper = static_cast<short>(LOWORD(lParam));
        data.position = Clamp(data, data.position);
        return 0;
    case UDM_SETRANGE32:
        data.lower = static_cast<int>(static_cast<intptr_t>(wParam));
        data.upper = static_cast<int>(lParam);
        data.position = Clamp(data, data.position);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<short>(data.upper), static_cast<short>(data.lower));
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = data.lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = data.upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int old = data.position;
        const int wanted =
            message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
        data.position = Clamp(data, wanted);
        ShowInBuddy(*window, data);
        return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        int value = data.position;
        const bool fromBuddy = (window->style & UDS_SETBUDDYINT) && IsWindow(data.buddy);
        // Unreadable buddy text leaves the stored position alone and is reported as an error:
        // through the BOOL for UDM_GETPOS32, or as 1 in the high word for UDM_GETPOS.
        const bool ok = !fromBuddy || ReadBuddy(*window, data, value);
        if (ok)
            data.position = Clamp(data, value);
        if (message == UDM_GETPOS32) {
            if (lParam)
                *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
            return data.position;
        }
        return MAKELONG(static_cast<short>(data.position), ok ? 0 : 1);
    }
    case UDM_SETBUDDY: {
        HWND old = data.buddy;
        data.buddy = reinterpret_cast<HWND>(wParam);
        // An explicit buddy, even a null one, ends the automatic search, which would otherwise
        // overwrite it on a later message.
        data.buddyPlaced = true;
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(data.buddy);
    case UDM_SETACCEL:
        return TRUE;
    case UDM_SETBASE: {
        const int old = data.base;
        // Other bases are refused with 0, which cannot be mistaken for a previous base since only
        // 10 and 16 are ever stored.
        if (wParam != 10 && wParam != 16)
            return 0;
        data.base = static_cast<int>(wParam);
        return old;
    }
    case UDM_GETBASE:
        return data.base;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

bool StepSpin(HWND spin, int steps) {
    Window* window = Find(spin);
    // The class is checked before the state is fetched as SpinData, since another kind of window
    // keeps a different type there.
    if (!window || !(window->style & WS_VISIBLE) || (window->style & WS_DISABLED) ||
        !IsClass(spin, L"msctls_updown32"))
        return false;
    SpinData& data = ControlState<SpinData>(*window);
    // Read the buddy first, as the control does when an arrow is pressed.
    ::SendMessageW(spin, UDM_GETPOS32, 0, 0);
    // The "up" arrow moves towards the upper limit, whichever way round the range is.
    const int delta = data.lower <= data.upper ? steps : -steps;
    NMUPDOWN change{};
    change.iPos = data.position;
    change.iDelta = delta;
    // The parent receives the header at the start of `change`, so it can also alter iDelta. The
    // step below uses the value it leaves there. True is returned for a refusal too, as the press
    // was handled.
    if (NotifyParent(spin, change.hdr, UDN_DELTAPOS))
        return true; // the parent refused the step
    int next = data.position + change.iDelta;
    const int low = std::min(data.lower, data.upper);
    const int high = std::max(data.lower, data.upper);
    // Wrapping jumps to the opposite limit and drops the excess: in 0 to 100, a step of 5 from 98
    // gives 0, not 3. Without UDS_WRAP the clamp below stops at 100.
    if (window->style & UDS_WRAP) {
        if (next > high)
            next = low;
        else if (next < low)
            next = high;
    }
    data.position = std::clamp(next, low, high);
    ShowInBuddy(*window, data);
    // The parent hears of the new position as a scroll message followed by an end-of-scroll. Only
    // the low 16 bits fit in it, so a wider position has to be asked for with UDM_GETPOS32.
    const UINT scroll = (window->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    if (window->parent) {
        ::SendMessageW(window->parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(data.position)),
                       reinterpret_cast<LPARAM>(spin));
        ::SendMessageW(window->parent, scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(data.position)),
                       reinterpret_cast<LPARAM>(spin));
    }
    return true;
}

} // namespace kv::wnd

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"msctls_updown32", nullptr, style, rect, parent, id);
}
void CSpinButtonCtrl::SetRange(short lower, short upper) {
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
}
void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}
// Uses the 32-bit message so that limits set with SetRange32 come back whole.
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    GetRange32(lower, upper);
}
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
// Both the new and the returned old position pass through 16 bits: 70000 would arrive as 4464.
// SetPos32 carries the full int.
int CSpinButtonCtrl::SetPos(int position) {
    return static_cast<short>(LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(position, 0))));
}
int CSpinButtonCtrl::GetPos() const {
    return static_cast<int>(SendMessage(UDM_GETPOS));
}
int CSpinButtonCtrl::SetPos32(int position) {
    return static_cast<int>(SendMessage(UDM_SETPOS32, 0, position));
}
int CSpinButtonCtrl::GetPos32(BOOL* error) const {
    return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
}
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    return CWnd::FromHandle(
        reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy->GetSafeHwnd()))));
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
}
BOOL CSpinButtonCtrl::SetAccel(int count, UDACCEL* accel) {
    return static_cast<BOOL>(
        SendMessage(UDM_SETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)));
}
int CSpinButtonCtrl::SetBase(int base) {
    return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(base)));
}
