// A task pane holding one control created by ProgID through the COM registry.
#pragma once

#include "host/api/ITaskPaneView.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <string>

namespace kv::host {

class TaskPaneView final : public HostObject<ITaskPaneView> {
public:
    TaskPaneView(std::wstring bitmap, std::wstring tooltip);

    /// The hosted control, null when none.
    IUnknown* Control() const { return control_.Get(); }
    const std::wstring& Bitmap() const { return bitmap_; }

    HRESULT AddControl(BSTR progId, BSTR license, IUnknown** control) override;
    HRESULT DeleteView() override;
    HRESULT get_Tooltip(BSTR* tooltip) override;

private:
    std::wstring bitmap_;
    std::wstring tooltip_;
    kv::ComPtr<IUnknown> control_;
    bool deleted_ = false;
};

} // namespace kv::host
