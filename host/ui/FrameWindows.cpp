/*
 * Makes child windows of the main frame: one MDI client that is kept and reused, and a new tool
 * bar window on each call. Both register their class just before creation and start at zero size.
 * The client's own procedure logs the two arrangement messages and leaves the others to default
 * handling.
 */
#include "host/ui/FrameWindows.h"

#include "host/model/CallLog.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/Menu.h"
#include "platform/mfc/window/Messages.h"

namespace kv::host {

namespace {

constexpr const wchar_t* kClassName = L"MDIClient";
constexpr const wchar_t* kToolbarClassName = L"KvHostToolBar";

LRESULT MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MDITILE || message == WM_MDICASCADE) {
        CallLog::Instance().Record("mdi client", message == WM_MDITILE ? "WM_MDITILE" : "WM_MDICASCADE",
                                   LogArgs(static_cast<LONG>(wParam)), S_OK);
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

HWND MdiClientWindow() {
    static HWND client = nullptr;
    // A window destroyed since the last call fails IsWindow, so a new client is made rather than a
    // stale handle returned.
    if (client && IsWindow(client))
        return client;
    KvRegisterWindowClass(kClassName, MdiClientProc);
    client = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                             kv::wnd::MainFrameWindow(), nullptr, nullptr, nullptr);
    return client;
}

HWND CreateToolbarWindow(LONG id, const std::wstring& title) {
    KvRegisterWindowClass(kToolbarClassName, DefWindowProcW);
    return CreateWindowExW(0, kToolbarClassName, title.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                           kv::wnd::MainFrameWindow(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           nullptr, nullptr);
}

} // namespace kv::host
