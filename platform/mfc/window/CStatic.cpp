#include "platform/mfc/window/CStatic.h"

#include "platform/mfc/window/Internal.h"

KV_PLATFORM_CLASS(CStatic, CWnd)

namespace kv::wnd {
namespace {

struct StaticData : ControlData {
    HANDLE images[3] = {nullptr, nullptr, nullptr}; // by IMAGE_ type
};

} // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    StaticData& data = ControlState<StaticData>(*window);
    switch (message) {
    case STM_SETIMAGE:
    case STM_SETICON: {
        const size_t type = message == STM_SETICON ? IMAGE_ICON : static_cast<size_t>(wParam);
        if (type > IMAGE_CURSOR)
            return 0;
        HANDLE old = data.images[type];
        data.images[type] =
            reinterpret_cast<HANDLE>(message == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
        window->dirty = true;
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
        return wParam <= IMAGE_CURSOR ? reinterpret_cast<LRESULT>(data.images[wParam]) : 0;
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(data.images[IMAGE_ICON]);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONUP:
        if (window->style & SS_NOTIFY)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (window->style & SS_NOTIFY)
            NotifyParent(hwnd, STN_DBLCLK);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"Static", text, style, rect, parent, id);
}
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(
        SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CStatic::GetBitmap() const {
    return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}
HICON CStatic::SetIcon(HICON icon) {
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}
HICON CStatic::GetIcon() const {
    return reinterpret_cast<HICON>(SendMessage(STM_GETICON));
}
