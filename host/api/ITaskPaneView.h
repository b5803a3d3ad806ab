// A task pane: a bitmap and tip on the pane tab, holding one control created by ProgID.
#pragma once

#include "host/api/iids.h"

struct ITaskPaneView : IDispatch {
    using ChainBase = IDispatch;

    /// Creates the control registered under `progId` with its window filling the pane's window
    /// and answers its IUnknown; the pane keeps its own reference. E_FAIL when the ProgID is
    /// unknown or the object is no control, E_UNEXPECTED when the pane already holds a control or
    /// was deleted.
    virtual HRESULT AddControl(BSTR progId, BSTR license, IUnknown** control) = 0;
    /// Destroys the pane's control (the pane's final reference to it) and the pane's window.
    virtual HRESULT DeleteView() = 0;
    virtual HRESULT get_Tooltip(BSTR* tooltip) = 0;
    /// The pane's window, parent of its control's window (early-bound only); E_FAIL once deleted.
    virtual HRESULT GetWindowHandle(HWND* window) = 0;
};
KV_DECLARE_INTERFACE_ID(ITaskPaneView, IID_ITaskPaneView);
