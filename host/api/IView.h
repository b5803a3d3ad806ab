// A drawing view: a sheet's own view or a model view on a sheet.
#pragma once

#include "host/api/iids.h"

struct IAnnotation;

struct IView : IDispatch {
    using ChainBase = IDispatch;

    /// The next view of the same sheet (null after the last).
    virtual HRESULT GetNextView(IView** next) = 0;
    virtual HRESULT GetName(BSTR* name) = 0;
    /// The view's outline on the sheet: x1, y1, x2, y2 in metres (VT_R8 array).
    virtual HRESULT GetOutline(VARIANT* outline) = 0;
    /// The view scale; -1.0 for a sheet's own view.
    virtual HRESULT get_Scale(double* scale) = 0;
    /// A scale that is not positive answers E_INVALIDARG; the outline grows with it.
    virtual HRESULT put_Scale(double scale) = 0;
    virtual HRESULT GetReferencedConfiguration(BSTR* configuration) = 0;
    /// Recorded flag.
    virtual HRESULT put_ShowFlat(VARIANT_BOOL flat) = 0;
    /// The view's first annotation (null when it has none); the next ones through
    /// `IAnnotation::GetNext`. A sheet's tables belong to the sheet's own view.
    virtual HRESULT GetFirstAnnotation(IAnnotation** annotation) = 0;
    /// The view's annotations in order (VT_ARRAY | VT_DISPATCH of IAnnotation, VT_EMPTY when none).
    virtual HRESULT GetAnnotations(VARIANT* annotations) = 0;
};

KV_DECLARE_INTERFACE_ID(IView, IID_IView);
