/*
 * Implements the static control: a text painted in its window's font, stored image handles and
 * optional click notifications. The CStatic members send messages that StaticProc answers from the
 * window's StaticData. Painting takes its background from the parent, so the parent can colour the
 * control through WM_CTLCOLORSTATIC.
 */
#include "platform/mfc/window/CStatic.h"

#include "platform/gdi/Drawing.h"
#include "platform/mfc/window/Internal.h"
#include "platform/win32/SystemInfo.h"

KV_PLATFORM_CLASS(CStatic, CWnd)

namespace kv::wnd {
namespace {

// Handles are stored as given and handed back when replaced. Nothing here destroys them, so they
// remain the caller's to release.
struct StaticData : ControlData {
    HANDLE images[3] = {nullptr, nullptr, nullptr}; // by IMAGE_ type
};

/// The parent's WM_CTLCOLORSTATIC brush (else the dialog face) under the text in the window's font.
void PaintStatic(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    // A brush from the parent belongs to the parent and is not deleted. The fallback brush is
    // created for this paint, so it must be deleted here or each repaint would leak one.
    if (brush) {
        FillRect(dc, &paint.rcPaint, brush);
    } else {
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &paint.rcPaint, face);
        DeleteObject(face);
    }
    // The window is looked up after the message to the parent, whose handler may have changed or
    // destroyed it.
    if (Window* window = Find(hwnd); window && !window->text.empty()) {
        if (window->font)
            SelectObject(dc, window->font);
        TextOutW(dc, 0, 0, window->text.c_str(), int(window->text.size()));
    }
    EndPaint(hwnd, &paint);
}

} // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    StaticData& data = ControlState<StaticData>(*window);
    switch (message) {
    case STM_SETIMAGE:
    case STM_SETICON: {
        // STM_SETICON implies the icon slot and carries its handle in wParam, while STM_SETIMAGE
        // has the type in wParam and the handle in lParam. The type is unsigned, so the one
        // comparison below also rejects negative values before they index the array.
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
    case WM_PAINT:
        PaintStatic(hwnd);
        return 0;
    case WM_LBUTTONUP:
        // Without SS_NOTIFY the click is swallowed and the parent hears nothing.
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
