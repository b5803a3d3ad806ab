/*
 * Creates controls from a ProgID inside a parent window, and moves them or finds their window
 * later. Callers hold only an IUnknown; each function queries IKvControlSite from it when needed
 * and releases that before returning.
 */
#include "platform/com/ControlSite.h"

#include "platform/com/Activation.h"

namespace kv::com {

HRESULT CreateControl(LPCOLESTR progId, HWND parent, const RECT& rect, IUnknown** control, HWND* window) {
    if (!control)
        return E_POINTER;
    *control = nullptr;
    if (window)
        *window = nullptr;
    // Checked before activation, so a missing parent never creates an object.
    if (!parent)
        return E_INVALIDARG;
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    if (FAILED(hr))
        return hr;
    IKvControlSite* site = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IKvControlSite,
                          reinterpret_cast<void**>(&site));
    if (FAILED(hr))
        return hr == E_NOINTERFACE ? E_NOINTERFACE : hr;
    hr = site->CreateInParent(parent, &rect);
    if (FAILED(hr)) {
        site->Release();
        return hr;
    }
    if (window)
        site->GetWindow(window);
    // The caller's reference is taken before the site's is released; the other order could destroy
    // the new control.
    hr = site->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(control));
    site->Release();
    return hr;
}

HRESULT MoveControl(IUnknown* control, const RECT& rect) {
    if (!control)
        return E_POINTER;
    IKvControlSite* site = nullptr;
    HRESULT hr = control->QueryInterface(IID_IKvControlSite, reinterpret_cast<void**>(&site));
    if (FAILED(hr))
        return hr;
    hr = site->SetRect(&rect);
    site->Release();
    return hr;
}

HWND ControlWindow(IUnknown* control) {
    IKvControlSite* site = nullptr;
    if (!control || FAILED(control->QueryInterface(IID_IKvControlSite, reinterpret_cast<void**>(&site))))
        return nullptr;
    // Starts null, so the result stays null if GetWindow stores nothing; its HRESULT is not
    // checked.
    HWND window = nullptr;
    site->GetWindow(&window);
    site->Release();
    return window;
}

} // namespace kv::com
