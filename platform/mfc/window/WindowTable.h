// The process's window records behind HWND tokens. Internal to the window model: system code
// reaches windows through CWnd and the HWND functions.
#pragma once

#include "platform/base/ModuleState.h"
#include "platform/mfc/window/CRect.h"
#include "platform/mfc/window/Messages.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;

namespace kv::wnd {

/// Behaviour state a window class keeps per window (edit text buffer, combo items, ...).
struct ControlData {
    virtual ~ControlData() = default;
};

/// One entry of a window's subclass chain.
struct Subclass {
    SUBCLASSPROC proc;
    UINT_PTR id;
    DWORD_PTR data;
};

/// One scroll bar of a window (SB_HORZ, SB_VERT) or of a scroll-bar control (SB_CTL).
struct ScrollBarState {
    int minimum = 0;
    int maximum = 0;
    UINT page = 0;
    int position = 0;
    int trackPosition = 0;
    bool set = false; ///< SetScrollInfo was called for this bar
};

/// Everything the platform knows about one window.
struct Window {
    HWND handle = nullptr;
    int id = 0;
    std::wstring className;
    WNDPROC classProc = nullptr; ///< the class's default procedure
    DWORD style = 0;
    DWORD exStyle = 0;
    std::wstring text;
    CRect rect; ///< window rectangle in screen coordinates
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children; ///< z-order, top first
    HFONT font = nullptr;
    LONG_PTR userData = 0;
    HICON icons[2] = {nullptr, nullptr};
    kv::ModuleState* module = nullptr; ///< the module that created the window
    CWnd* object = nullptr;            ///< the permanent C++ object, if any
    bool routed = false;               ///< messages go through `object`'s message map
    std::unique_ptr<CWnd> temporary;   ///< the object FromHandle made for a window without one
    std::vector<Subclass> subclasses;  ///< run first, the last added first
    std::unique_ptr<ControlData> control;
    bool dirty = false;
    bool destroying = false;
    ScrollBarState scrollBars[2]; ///< horizontal (and SB_CTL), vertical

    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

/// The live window for a handle, or nullptr for a null, unknown or stale handle.
Window* Find(HWND hwnd);
/// Adds a window record and returns its new handle; null when no handle is free.
HWND Register(std::unique_ptr<Window> window);
/// Frees the record of `hwnd`; later lookups of the handle fail.
void Unregister(HWND hwnd);
/// Every live window handle, in creation order.
std::vector<HWND> AllWindows();

/// The class data `T` of `window`, created on first use.
template <class T> T& ControlState(Window& window) {
    if (!window.control)
        window.control = std::make_unique<T>();
    return static_cast<T&>(*window.control);
}

/// Registers a built-in or program window class; names compare without case.
void RegisterClassProc(const std::wstring& name, WNDPROC proc);
/// The default procedure of a class, or nullptr when the class is unknown.
WNDPROC FindClassProc(const std::wstring& name);

/// Fixed non-client sizes (border, frame, caption, scroll bars) of a window with these styles.
CRect NonClientInsets(DWORD style, DWORD exStyle);

} // namespace kv::wnd
