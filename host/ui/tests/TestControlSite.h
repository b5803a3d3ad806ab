// The container protocol of a test control: a plain child window in the parent the container
// gives. The control class supplies IUnknown.
#pragma once

#include "platform/com/ControlSite.h"
#include "platform/mfc/window/CWnd.h"

class TestControlSite : public IKvControlSite {
public:
    HRESULT CreateInParent(HWND parent, const RECT* rect) override {
        if (window_)
            return E_UNEXPECTED;
        if (!rect)
            return E_POINTER;
        window_ = CreateWindowExW(0, L"Static", L"test control", WS_CHILD | WS_VISIBLE, rect->left, rect->top,
                                  rect->right - rect->left, rect->bottom - rect->top, parent, nullptr,
                                  nullptr, nullptr);
        return window_ ? S_OK : E_FAIL;
    }
    HRESULT SetRect(const RECT* rect) override {
        if (!window_)
            return E_UNEXPECTED;
        return rect && MoveWindow(window_, rect->left, rect->top, rect->right - rect->left,
                                  rect->bottom - rect->top, FALSE)
                   ? S_OK
                   : E_FAIL;
    }
    HRESULT GetWindow(HWND* window) override {
        if (!window)
            return E_POINTER;
        *window = window_;
        return S_OK;
    }
    HRESULT SetAmbientProperty(DISPID, const VARIANT*) override { return S_OK; }
    HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }
    HRESULT DestroyWindow() override {
        if (window_ && IsWindow(window_))
            ::DestroyWindow(window_);
        window_ = nullptr;
        return S_OK;
    }

protected:
    ~TestControlSite() { DestroyWindow(); }

    HWND window_ = nullptr;
};
