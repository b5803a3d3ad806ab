// A model view: one window on a document.
#pragma once

#include "host/api/DocumentCodes.h"
#include "host/api/iids.h"

struct IModelView : IDispatch {
    using ChainBase = IDispatch;
    /// The view's platform window (one per view, destroyed with the view).
    virtual HRESULT GetWindowHandle(HWND* window) = 0;
    /// 16 doubles: rotation 3×3 (rows), translation 3, scale 1, three unused.
    virtual HRESULT get_Orientation(VARIANT* orientation) = 0;
    /// The rotation part of 16 (or at least 9) doubles; fires view event 2 when it changes.
    virtual HRESULT put_Orientation(VARIANT orientation) = 0;
    virtual HRESULT get_Scale(double* scale) = 0;
    /// Fires view event 2 when it changes; a scale that is not positive answers E_INVALIDARG.
    virtual HRESULT put_Scale(double scale) = 0;
    /// 3 doubles (metres).
    virtual HRESULT get_Translation(VARIANT* translation) = 0;
    virtual HRESULT put_Translation(VARIANT translation) = 0;
    /// 0 normal, 1 maximised, 2 minimised.
    virtual HRESULT get_FrameState(LONG* state) = 0;
    virtual HRESULT put_FrameState(LONG state) = 0;
    /// 1 (2 when a fixture sets it).
    virtual HRESULT GetViewState(LONG* state) = 0;
    /// Answers 2.
    virtual HRESULT GetIntegerMode(LONG* mode) = 0;
    /// Repaints now: view event 1, then 5 unless a sink answered true to 1.
    virtual HRESULT Redraw(LONG flag) = 0;
    /// Repaints as Redraw does; `erase` changes nothing, every repaint starts from a cleared view.
    virtual HRESULT Invalidate(VARIANT_BOOL erase) = 0;
    /// A tool's call on the view before its display is refreshed (0 as its argument); recorded only.
    virtual HRESULT ZeroCall(LONG value) = 0;
    /// Whether display `mode` is on: modes 1–5 (wireframe, shaded, hidden lines removed, hidden
    /// lines greyed, shaded with edges) are exclusive, a new view shows 2; mode 6 (edges drawn
    /// over the faces) is a switch of its own, off at first. Other modes: E_INVALIDARG.
    virtual HRESULT get_DisplayMode(LONG mode, VARIANT_BOOL* on) = 0;
    /// The view's own automation object (a new reference; recorded).
    virtual HRESULT GetViewObject(IDispatch** object) = 0;
};

KV_DECLARE_INTERFACE_ID(IModelView, IID_IModelView);
