#include "host/ui/TaskPaneView.h"

#include "platform/com/ControlSite.h"
#include "platform/mfc/window/CWnd.h"

namespace kv::host {

TaskPaneView::TaskPaneView(std::wstring bitmap, std::wstring tooltip)
    : HostObject("task pane"), bitmap_(std::move(bitmap)), tooltip_(std::move(tooltip)) {
    window_ = CreateWindowExW(0, L"Static", tooltip_.c_str(), WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                              nullptr, nullptr, nullptr);
}

TaskPaneView::~TaskPaneView() {
    DeleteView();
}

HRESULT TaskPaneView::AddControl(BSTR progId, BSTR, IUnknown** control) {
    if (!control)
        return E_POINTER;
    if (!progId || !*progId)
        return E_INVALIDARG;
    if (deleted_ || control_ || !window_)
        return E_UNEXPECTED;
    kv::ComPtr<IUnknown> created;
    if (FAILED(
            kv::com::CreateControl(progId, window_, RECT{0, 0, kWidth, kHeight}, created.GetAddressOf())) ||
        !created)
        return Log("AddControl", E_FAIL, progId);
    control_ = created;
    Log("AddControl", S_OK, progId);
    return HandOut(control_.Get(), control);
}

HRESULT TaskPaneView::DeleteView() {
    deleted_ = true;
    // The control goes first: its window is a child of the pane's.
    control_ = nullptr;
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
    return S_OK;
}

HRESULT TaskPaneView::get_Tooltip(BSTR* tooltip) {
    if (!tooltip)
        return E_POINTER;
    *tooltip = SysAllocString(tooltip_.c_str());
    return S_OK;
}

HRESULT TaskPaneView::GetWindowHandle(HWND* window) {
    if (!window)
        return E_POINTER;
    if (deleted_ || !window_)
        return E_FAIL;
    *window = window_;
    return S_OK;
}

} // namespace kv::host
