// The application's main frame.
#pragma once

#include "host/api/IFrameElement.h"

struct IFrame : IDispatch {
    using ChainBase = IDispatch;
    /// The frame's status element; the same object on every call.
    virtual HRESULT GetStatusElement(IFrameElement** element) = 0;
    /// Adds the menu `path` ("name@parent…") to the main window's menus at `position` (-1: last);
    /// answers 1, or 0 when the path exists or its parent does not.
    virtual HRESULT AddMenu(BSTR path, LONG position, VARIANT_BOOL* done) = 0;
    /// Adds `item` to `menu` for a document type with the callback text
    /// "<module>@<command>[@<enable>][,<hint>]"; a null item and callback add a separator.
    /// Answers 1, or 0 when the menu is missing, the item exists or the callback does not parse.
    virtual HRESULT AddMenuItem(LONG documentType, BSTR menu, BSTR item, LONG position, BSTR callback,
                                VARIANT_BOOL* done) = 0;
    /// The main window's MDI client window (made on the first call): the client of the document
    /// windows. The tile message it is sent is recorded; the windows keep their order.
    virtual HRESULT GetMDIClient(HWND* client) = 0;
    /// Redraws the main window with all its children at once; recorded only.
    virtual HRESULT RedrawAll() = 0;
    /// The main window's rectangle in screen coordinates; all zero when there is no main window.
    virtual HRESULT GetMainWindowRect(LONG* left, LONG* top, LONG* right, LONG* bottom) = 0;
    /// The main window's placement: its show state (0 hidden, 1 normal, 2 minimised, 3
    /// maximised) and its rectangle in screen coordinates; state 0 and all zero without a main
    /// window.
    virtual HRESULT GetPlacement(LONG* showState, LONG* left, LONG* top, LONG* right, LONG* bottom) = 0;
    /// Moves the main window to the rectangle, then shows it in `showState` (as above); E_FAIL
    /// without a main window, E_INVALIDARG for another state or an empty rectangle.
    virtual HRESULT SetPlacement(LONG showState, LONG left, LONG top, LONG right, LONG bottom) = 0;
};

KV_DECLARE_INTERFACE_ID(IFrame, IID_IFrame);
