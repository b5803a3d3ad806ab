#include "host/ui/TaskPaneView.h"

#include "platform/com/Activation.h"

namespace kv::host {

TaskPaneView::TaskPaneView(std::wstring bitmap, std::wstring tooltip)
    : HostObject("task pane"), bitmap_(std::move(bitmap)), tooltip_(std::move(tooltip)) {}

HRESULT TaskPaneView::AddControl(BSTR progId, BSTR, IUnknown** control) {
    if (!control)
        return E_POINTER;
    if (!progId || !*progId)
        return E_INVALIDARG;
    if (deleted_ || control_)
        return E_UNEXPECTED;
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(progId, &clsid)))
        return E_FAIL;
    kv::ComPtr<IUnknown> created;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&created))) ||
        !created)
        return E_FAIL;
    control_ = created;
    return HandOut(control_.Get(), control);
}

HRESULT TaskPaneView::DeleteView() {
    deleted_ = true;
    control_ = nullptr;
    return S_OK;
}

HRESULT TaskPaneView::get_Tooltip(BSTR* tooltip) {
    if (!tooltip)
        return E_POINTER;
    *tooltip = SysAllocString(tooltip_.c_str());
    return S_OK;
}

} // namespace kv::host
