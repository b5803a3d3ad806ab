// The main frame and its status element.
#pragma once

#include "host/api/IFrame.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <string>

namespace kv::host {

class MenuBar;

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
    /// `menus` are the application's menus the frame's menu calls extend (not owned).
    explicit Frame(MenuBar* menus);
    FrameElement& StatusElement() { return *status_.Get(); }
    /// The application is going: menu calls answer E_FAIL from now on.
    void DetachMenus() { menus_ = nullptr; }

    HRESULT GetStatusElement(IFrameElement** element) override;
    HRESULT AddMenu(BSTR path, LONG position, VARIANT_BOOL* done) override;
    HRESULT AddMenuItem(LONG documentType, BSTR menu, BSTR item, LONG position, BSTR callback,
                        VARIANT_BOOL* done) override;
    HRESULT GetMDIClient(HWND* client) override;
    HRESULT RedrawAll() override { return Log("RedrawAll", S_OK); }
    HRESULT GetMainWindowRect(LONG* left, LONG* top, LONG* right, LONG* bottom) override;
    HRESULT GetPlacement(LONG* showState, LONG* left, LONG* top, LONG* right, LONG* bottom) override;
    HRESULT SetPlacement(LONG showState, LONG left, LONG top, LONG right, LONG bottom) override;

private:
    ~Frame() override = default;
    kv::ComPtr<FrameElement> status_;
    MenuBar* menus_;
};

} // namespace kv::host
