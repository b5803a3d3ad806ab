// The container side of controls: a control library's object answers IKvControlSite, and a
// container (the host's task pane, a page's control holder, a test) creates it by ProgID and
// gives it its window inside a parent window with CreateControl. There are no in-place
// activation interfaces: window creation, resizing, ambient properties and key hand-off are
// the whole protocol.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/com/Unknown.h"

struct MSG;

/// What a control offers its container.
struct IKvControlSite : public IUnknown {
    /// Creates the control's window as a visible child of `parent` over `rect` (parent client
    /// coordinates). E_UNEXPECTED when it already has one, E_FAIL when creation failed.
    virtual HRESULT CreateInParent(HWND parent, const RECT* rect) = 0;
    /// Moves the control's window to `rect`; E_UNEXPECTED without a window.
    virtual HRESULT SetRect(const RECT* rect) = 0;
    /// The control's window, or null before CreateInParent or after it was destroyed.
    virtual HRESULT GetWindow(HWND* window) = 0;
    /// An ambient property of the container (DISPID_AMBIENT_*), read by the control when it
    /// needs it; the control keeps a copy.
    virtual HRESULT SetAmbientProperty(DISPID id, const VARIANT* value) = 0;
    /// Offers a keyboard message before it is dispatched: S_OK when the control consumed it,
    /// S_FALSE when the container goes on with it.
    virtual HRESULT TranslateAccelerator(MSG* message) = 0;
    /// Destroys the control's window (the object lives on while it is referenced).
    virtual HRESULT DestroyWindow() = 0;
};

inline constexpr IID IID_IKvControlSite = {
    0x6B0D4E21, 0x53A7, 0x4F0C, {0x9A, 0x3E, 0x41, 0x7C, 0x2B, 0x90, 0x11, 0xD5}};
KV_DECLARE_INTERFACE_ID(IKvControlSite, IID_IKvControlSite);

// Ambient properties a container may give.
#define DISPID_AMBIENT_BACKCOLOR (-701)
#define DISPID_AMBIENT_FORECOLOR (-704)

namespace kv::com {

/// Creates the control registered under `progId` (CLSIDFromProgID, then CoCreateInstance) and
/// gives it its window as a child of `parent` over `rect`. On success `*control` holds one
/// reference to the control's IUnknown and `*window` (optional) its window. CO_E_CLASSSTRING
/// for an unknown ProgID, the activation error when the class cannot be created, E_NOINTERFACE
/// for an object that is not a control, E_INVALIDARG for a missing parent window, E_FAIL when
/// its window could not be made; `*control` is null on failure.
HRESULT CreateControl(LPCOLESTR progId, HWND parent, const RECT& rect, IUnknown** control,
                      HWND* window = nullptr);
/// Moves a control made by CreateControl; E_NOINTERFACE for an object that is not a control.
HRESULT MoveControl(IUnknown* control, const RECT& rect);
/// The window of a control made by CreateControl, or null.
HWND ControlWindow(IUnknown* control);

} // namespace kv::com
