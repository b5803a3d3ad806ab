// A task pane: a window of fixed size holding one control created by ProgID.
#pragma once

#include "host/api/ITaskPaneView.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <string>

namespace kv::host {

class TaskPaneView final : public HostObject<ITaskPaneView> {
public:
    /// The size of every pane's window, in pixels.
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 700;

    TaskPaneView(std::wstring bitmap, std::wstring tooltip);
    ~TaskPaneView() override;

    /// The hosted control, null when none.
    IUnknown* Control() const { return control_.Get(); }
    const std::wstring& Bitmap() const { return bitmap_; }

    HRESULT AddControl(BSTR progId, BSTR license, IUnknown** control) override;
    HRESULT DeleteView() override;
    HRESULT get_Tooltip(BSTR* tooltip) override;
    HRESULT GetWindowHandle(HWND* window) override;

private:
    std::wstring bitmap_;
    std::wstring tooltip_;
    kv::ComPtr<IUnknown> control_;
    HWND window_ = nullptr;
    bool deleted_ = false;
};

} // namespace kv::host
