#include "platform/mfc/window/CProgressCtrl.h"

#include "platform/mfc/window/Internal.h"
#include "platform/ui/Activity.h"

#include <algorithm>

KV_PLATFORM_CLASS(CProgressCtrl, CWnd)

namespace kv::wnd {
namespace {

struct ProgressData : ControlData {
    int lower = 0;
    int upper = 100;
    int position = 0;
    int step = 10;
};

int Clamp(const ProgressData& data, int value) {
    return std::clamp(value, std::min(data.lower, data.upper), std::max(data.lower, data.upper));
}

/// Tells the long-work line what the bar's window shows: the texts beside the bar (or, without
/// any, the window's caption) and the bar's percentage.
void ReportToActivity(HWND bar, const ProgressData& data) {
    if (!kv::ui::ProgressWanted())
        return;
    const HWND window = GetParent(bar);
    std::wstring text;
    for (HWND child = window ? GetWindow(window, GW_CHILD) : nullptr; child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsClass(child, L"Static") || !IsWindowVisible(child))
            continue;
        const std::wstring shown = TextOf(child);
        if (!shown.empty())
            text += (text.empty() ? L"" : L" ") + shown;
    }
    if (text.empty() && window)
        text = TextOf(TopLevel(window));
    for (wchar_t& c : text)
        if (c == L'\n' || c == L'\r' || c == L'\t')
            c = L' ';
    const int span = data.upper - data.lower;
    const int percent = span > 0 ? int(int64_t(data.position - data.lower) * 100 / span) : -1;
    kv::ui::ReportProgress(std::move(text), percent);
}

} // namespace

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    ProgressData& data = ControlState<ProgressData>(*window);
    const int old = data.position;
    switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        const LRESULT previous = MAKELONG(data.lower, data.upper);
        if (message == PBM_SETRANGE) {
            data.lower = static_cast<short>(LOWORD(lParam));
            data.upper = static_cast<short>(HIWORD(lParam));
        } else {
            data.lower = static_cast<int>(static_cast<intptr_t>(wParam));
            data.upper = static_cast<int>(lParam);
        }
        data.position = Clamp(data, data.position);
        return previous;
    }
    case PBM_GETRANGE:
        if (lParam) {
            reinterpret_cast<PBRANGE*>(lParam)->iLow = data.lower;
            reinterpret_cast<PBRANGE*>(lParam)->iHigh = data.upper;
        }
        return wParam ? data.lower : data.upper;
    case PBM_SETPOS:
        data.position = Clamp(data, static_cast<int>(static_cast<intptr_t>(wParam)));
        window->dirty = true;
        ReportToActivity(hwnd, data);
        return old;
    case PBM_DELTAPOS:
        data.position = Clamp(data, data.position + static_cast<int>(static_cast<intptr_t>(wParam)));
        window->dirty = true;
        ReportToActivity(hwnd, data);
        return old;
    case PBM_GETPOS:
        return data.position;
    case PBM_SETSTEP: {
        const int previous = data.step;
        data.step = static_cast<int>(static_cast<intptr_t>(wParam));
        return previous;
    }
    case PBM_STEPIT: {
        // Past the end the bar starts over from the beginning, as the system's bar does.
        int next = data.position + data.step;
        const int span = data.upper - data.lower;
        if (span > 0 && next > data.upper)
            next = data.lower + (next - data.upper) % span;
        else if (span > 0 && next < data.lower)
            next = data.upper - (data.lower - next) % span;
        data.position = Clamp(data, next);
        window->dirty = true;
        ReportToActivity(hwnd, data);
        return old;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"msctls_progress32", nullptr, style, rect, parent, id);
}
void CProgressCtrl::SetRange(short lower, short upper) {
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}
void CProgressCtrl::SetRange32(int lower, int upper) {
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}
void CProgressCtrl::GetRange(int& lower, int& upper) const {
    PBRANGE range{0, 0};
    SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    lower = range.iLow;
    upper = range.iHigh;
}
int CProgressCtrl::GetPos() const {
    return static_cast<int>(SendMessage(PBM_GETPOS));
}
int CProgressCtrl::SetPos(int position) {
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position)));
}
int CProgressCtrl::OffsetPos(int delta) {
    return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta)));
}
int CProgressCtrl::SetStep(int step) {
    return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step)));
}
int CProgressCtrl::StepIt() {
    return static_cast<int>(SendMessage(PBM_STEPIT));
}
