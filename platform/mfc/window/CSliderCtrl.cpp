/*
 * Implements the slider as a window procedure that keeps range, position and step sizes in a
 * SliderData attached to the window. CSliderCtrl's methods only send messages to it, while
 * MoveSlider acts for the user: it changes the same data directly and then tells the parent. Every
 * change of position or range passes through Clamp, so the position stays inside the range.
 * Setting the position by message does not notify the parent.
 */
#include "platform/mfc/window/CSliderCtrl.h"

#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/WindowDriver.h"

#include <algorithm>

KV_PLATFORM_CLASS(CSliderCtrl, CWnd)

namespace kv::wnd {
namespace {

struct SliderData : ControlData {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int line = 1;
    int page = 20;
};

// `std::clamp` needs its lower bound not to exceed the upper one, so a maximum below the minimum
// is treated as equal to it. With minimum 50 and maximum 10, every value becomes 50.
int Clamp(const SliderData& data, int value) {
    return std::clamp(value, data.minimum, std::max(data.minimum, data.maximum));
}

} // namespace

LRESULT SliderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    SliderData& data = ControlState<SliderData>(*window);
    switch (message) {
    case TBM_GETPOS:
        return data.position;
    case TBM_GETRANGEMIN:
        return data.minimum;
    case TBM_GETRANGEMAX:
        return data.maximum;
    case TBM_SETPOS:
        data.position = Clamp(data, static_cast<int>(lParam));
        window->dirty = true;
        return 0;
    case TBM_SETRANGE:
        // Both ends travel as 16-bit halves of `lParam`; the cast to `short` restores the sign, so
        // 0xFFF6 becomes -10.
        data.minimum = static_cast<short>(LOWORD(lParam));
        data.maximum = static_cast<short>(HIWORD(lParam));
        data.position = Clamp(data, data.position);
        return 0;
    case TBM_SETRANGEMIN:
        data.minimum = static_cast<int>(lParam);
        data.position = Clamp(data, data.position);
        return 0;
    case TBM_SETRANGEMAX:
        data.maximum = static_cast<int>(lParam);
        data.position = Clamp(data, data.position);
        return 0;
    case TBM_SETLINESIZE: {
        // Setting a line or page size returns the previous one, so a caller can restore it later.
        const int old = data.line;
        data.line = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETLINESIZE:
        return data.line;
    case TBM_SETPAGESIZE: {
        const int old = data.page;
        data.page = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETPAGESIZE:
        return data.page;
    case TBM_SETTICFREQ:
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Moves the slider as a user would and returns false if a user could not: the window is missing,
// hidden, disabled or of another class. A position outside the range is clamped, and the result is
// still true.
bool MoveSlider(HWND slider, int position) {
    Window* window = Find(slider);
    // The class test must come before ControlState, which would otherwise be asked for slider data
    // on some other control's window.
    if (!window || !(window->style & WS_VISIBLE) || (window->style & WS_DISABLED) ||
        !IsClass(slider, L"msctls_trackbar32"))
        return false;
    SliderData& data = ControlState<SliderData>(*window);
    // Stored before the parent is told, so a scroll handler that calls GetPos already sees the new
    // value. The message itself carries just the low 16 bits: 70000 arrives as 4464. TB_ENDTRACK
    // follows to close the move.
    data.position = Clamp(data, position);
    window->dirty = true;
    const UINT scroll = (window->style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    if (window->parent) {
        ::SendMessageW(window->parent, scroll, MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(data.position)),
                       reinterpret_cast<LPARAM>(slider));
        ::SendMessageW(window->parent, scroll, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    }
    return true;
}

} // namespace kv::wnd

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"msctls_trackbar32", nullptr, style, rect, parent, id);
}
// Uses two messages rather than TBM_SETRANGE, whose packed ends hold 16 bits each, so full `int`
// limits survive. The position is clamped after each: going from 0-100 at 20 to 200-300, the first
// message moves it to 200 and the second leaves it there.
void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
    SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
    SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maximum);
}
void CSliderCtrl::GetRange(int& minimum, int& maximum) const {
    minimum = GetRangeMin();
    maximum = GetRangeMax();
}
void CSliderCtrl::SetRangeMin(int minimum, BOOL redraw) {
    SendMessage(TBM_SETRANGEMIN, static_cast<WPARAM>(redraw), minimum);
}
void CSliderCtrl::SetRangeMax(int maximum, BOOL redraw) {
    SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maximum);
}
int CSliderCtrl::GetRangeMin() const {
    return static_cast<int>(SendMessage(TBM_GETRANGEMIN));
}
int CSliderCtrl::GetRangeMax() const {
    return static_cast<int>(SendMessage(TBM_GETRANGEMAX));
}
int CSliderCtrl::GetPos() const {
    return static_cast<int>(SendMessage(TBM_GETPOS));
}
void CSliderCtrl::SetPos(int position) {
    SendMessage(TBM_SETPOS, TRUE, position);
}
int CSliderCtrl::SetLineSize(int size) {
    return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size));
}
int CSliderCtrl::GetLineSize() const {
    return static_cast<int>(SendMessage(TBM_GETLINESIZE));
}
int CSliderCtrl::SetPageSize(int size) {
    return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size));
}
int CSliderCtrl::GetPageSize() const {
    return static_cast<int>(SendMessage(TBM_GETPAGESIZE));
}
void CSliderCtrl::SetTicFreq(int frequency) {
    SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(frequency));
}
