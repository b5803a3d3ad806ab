// A document's options object (its appearance as a whole, selection through it, the display
// options flag) and its view settings (a flag and the view mode).
#pragma once

#include "host/api/iids.h"

struct IDocOptions : IDispatch {
    using ChainBase = IDispatch;
    /// The document's own appearance (nine values, 2.30 layout) into `values`; untouched when
    /// the document has none. `which` 1, `configuration` and `option` 0 are recorded.
    virtual HRESULT GetAppearance(LONG which, LONG configuration, LONG option, double* values) = 0;
    /// Gives the document an appearance of its own (nine values).
    virtual HRESULT SetAppearance(const double* values, LONG which, LONG configuration, LONG option) = 0;
    /// -1 when the document has an appearance of its own, else 0.
    virtual HRESULT GetAppearanceState(LONG which, LONG configuration, LONG option, VARIANT_BOOL* own) = 0;
    /// Selects the `count` entities in place of the selection, with one selection event; the two
    /// options are recorded. Answers how many are selected.
    virtual HRESULT SelectMany(LONG count, IDispatch** entities, LONG first, LONG second, LONG* selected) = 0;
    /// As the document's SelectByID, with a callout or label object (recorded) in place of the
    /// callout.
    virtual HRESULT SelectByIDWithLabel(BSTR name, BSTR typeText, double x, double y, double z,
                                        VARIANT_BOOL append, LONG mark, IDispatch* label, LONG option,
                                        VARIANT_BOOL* selected) = 0;
    /// The display-options flag (0 unless set).
    virtual HRESULT get_Flag(LONG* flag) = 0;
    virtual HRESULT put_Flag(LONG flag) = 0;
};

struct IViewSettings : IDispatch {
    using ChainBase = IDispatch;
    /// The view flag `index` (0 unless set).
    virtual HRESULT GetFlag(LONG index, VARIANT_BOOL* on) = 0;
    virtual HRESULT SetFlag(LONG index, VARIANT_BOOL on) = 0;
    /// The document's view mode (0 unless set).
    virtual HRESULT get_ViewMode(LONG* mode) = 0;
    virtual HRESULT put_ViewMode(LONG mode) = 0;
};

/// The object whose `Finish` ends a finished check's work on the document (recorded).
struct IDocFinalizer : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT Finish() = 0;
    virtual HRESULT SetName(BSTR name) = 0;
};

/// A part's bodies and named states as a tool hands them over at the end of its work: the solid
/// bodies, an operation on some of them (removal), and the naming of the state (recorded; the
/// current state is always "Default" here).
struct IBodyState : IDispatch {
    using ChainBase = IDispatch;
    /// The part's solid bodies as VT_ARRAY | VT_DISPATCH of IBody2 (VT_EMPTY for an assembly or a
    /// part without one).
    virtual HRESULT GetBodies(VARIANT* bodies) = 0;
    /// An operation `code` on `bodies` (VT_ARRAY of IBody2 as IDispatch) with parallel `options`
    /// and `names`, recorded with the number of bodies. Code -1 removes the bodies from the part:
    /// a "DeleteBody" feature ("Body-Delete1", …) at the end of the tree names them, is saved with
    /// the part, and suppressing or deleting it brings them back; `result` is that feature
    /// (IFeature). E_INVALIDARG when an element is not a solid body of this part, E_FAIL for an
    /// assembly or a part whose tree builds no body (nothing changes then). An empty list and the
    /// other codes change nothing; `result` is null.
    virtual HRESULT ApplyBodyOperation(VARIANT bodies, LONG code, VARIANT options, VARIANT names,
                                       IDispatch** result) = 0;
    /// Names the state: code 3 with the origin plane's name, code 4 with the state name (null
    /// for none); recorded.
    virtual HRESULT NameState(LONG code, BSTR name) = 0;
    /// Reads the state names again (recorded) and the current one.
    virtual HRESULT RefreshStateNames() = 0;
    virtual HRESULT get_CurrentStateName(BSTR* name) = 0;
};

KV_DECLARE_INTERFACE_ID(IDocOptions, IID_IDocOptions);
KV_DECLARE_INTERFACE_ID(IViewSettings, IID_IViewSettings);
KV_DECLARE_INTERFACE_ID(IDocFinalizer, IID_IDocFinalizer);
KV_DECLARE_INTERFACE_ID(IBodyState, IID_IBodyState);
