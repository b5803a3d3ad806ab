// The main frame and its status element.
#pragma once

#include "host/api/IFrame.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <string>

namespace kv::host {

class FrameElement final : public HostObject<IFrameElement> {
public:
    FrameElement() : HostObject("frame element") {}
    const std::wstring& Text() const { return text_; }

    HRESULT get_Text(BSTR* text) override;
    HRESULT put_Text(BSTR text) override;

private:
    ~FrameElement() override = default;
    std::wstring text_;
};

class Frame final : public HostObject<IFrame> {
public:
    Frame();
    FrameElement& StatusElement() { return *status_.Get(); }

    HRESULT GetStatusElement(IFrameElement** element) override;

private:
    ~Frame() override = default;
    kv::ComPtr<FrameElement> status_;
};

} // namespace kv::host
