#include "host/model/Frame.h"

#include "host/model/VariantArrays.h"
#include "host/ui/FrameWindows.h"
#include "host/ui/MenuBar.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/Menu.h"

namespace kv::host {

HRESULT FrameElement::get_Text(BSTR* text) {
    return TextOut(text_, text);
}

HRESULT FrameElement::put_Text(BSTR text) {
    text_ = InText(text);
    return Log("put_Text", S_OK, text);
}

Frame::Frame(MenuBar* menus) : HostObject("frame"), menus_(menus) {
    status_.Attach(new FrameElement);
}

HRESULT Frame::GetStatusElement(IFrameElement** element) {
    return HandOut(static_cast<IFrameElement*>(status_.Get()), element);
}

HRESULT Frame::AddMenu(BSTR path, LONG position, VARIANT_BOOL* done) {
    if (!menus_)
        return Log("AddMenu", E_FAIL, path, position);
    return Guarded([&] {
        bool added = menus_->AddMenu(0, InText(path), position);
        if (done)
            *done = added ? 1 : 0;
        return Log("AddMenu", S_OK, path, position);
    });
}

HRESULT Frame::AddMenuItem(LONG documentType, BSTR menu, BSTR item, LONG position, BSTR callback,
                           VARIANT_BOOL* done) {
    if (!menus_)
        return Log("AddMenuItem", E_FAIL, documentType, menu, item, position, callback);
    return Guarded([&] {
        bool added =
            menus_->AddMenuItem(documentType, InText(menu), InText(item), position, InText(callback));
        if (done)
            *done = added ? 1 : 0;
        return Log("AddMenuItem", S_OK, documentType, menu, item, position, callback);
    });
}

HRESULT Frame::GetMDIClient(HWND* client) {
    if (!client)
        return E_POINTER;
    *client = MdiClientWindow();
    return Log("GetMDIClient", *client ? S_OK : E_FAIL);
}

HRESULT Frame::GetMainWindowRect(LONG* left, LONG* top, LONG* right, LONG* bottom) {
    if (!left || !top || !right || !bottom)
        return E_POINTER;
    RECT rect = {};
    if (HWND main = kv::wnd::MainFrameWindow())
        GetWindowRect(main, &rect);
    *left = rect.left;
    *top = rect.top;
    *right = rect.right;
    *bottom = rect.bottom;
    return Log("GetMainWindowRect", S_OK);
}

HRESULT Frame::GetPlacement(LONG* showState, LONG* left, LONG* top, LONG* right, LONG* bottom) {
    if (!showState || !left || !top || !right || !bottom)
        return E_POINTER;
    RECT rect = {};
    *showState = 0;
    if (HWND main = kv::wnd::MainFrameWindow()) {
        GetWindowRect(main, &rect);
        const LONG style = GetWindowLongW(main, GWL_STYLE);
        if (!(style & WS_VISIBLE))
            *showState = 0;
        else if (style & WS_MAXIMIZE)
            *showState = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE)
            *showState = SW_SHOWMINIMIZED;
        else
            *showState = SW_SHOWNORMAL;
    }
    *left = rect.left;
    *top = rect.top;
    *right = rect.right;
    *bottom = rect.bottom;
    return Log("GetPlacement", S_OK, *showState);
}

HRESULT Frame::SetPlacement(LONG showState, LONG left, LONG top, LONG right, LONG bottom) {
    HWND main = kv::wnd::MainFrameWindow();
    if (!main)
        return Log("SetPlacement", E_FAIL, showState);
    if (showState < 0 || showState > SW_SHOWMAXIMIZED || right <= left || bottom <= top)
        return Log("SetPlacement", E_INVALIDARG, showState);
    MoveWindow(main, left, top, right - left, bottom - top, TRUE);
    ShowWindow(main, showState == 0 ? SW_HIDE : int(showState));
    return Log("SetPlacement", S_OK, showState, left, top, right, bottom);
}

} // namespace kv::host
