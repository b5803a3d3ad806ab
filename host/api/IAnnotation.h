// The generic annotation: every note, dimension, symbol and table placed in a document has one,
// and its kind object (`INote`, `ITableAnnotation`, ...) is a separate object reached through
// `GetSpecificAnnotation`. Part and assembly annotations belong to the "DetailCabinet" feature;
// drawing annotations belong to a view (a sheet's own view for sheet-level ones).
#pragma once

#include "host/api/iids_annotations.h"

struct IAnnotation : IDispatch {
    using ChainBase = IDispatch;

    virtual HRESULT get_Name(BSTR* name) = 0;
    /// 2 datum feature, 3 datum target, 4 display dimension, 5 tolerance frame, 6 note,
    /// 7 surface finish, 8 weld, 14 table, 1 other.
    virtual HRESULT GetType(LONG* type) = 0;
    /// The kind object (`INote`, `ITableAnnotation`, ...), with a reference.
    virtual HRESULT GetSpecificAnnotation(IDispatch** specific) = 0;
    /// 1 visible, 0 hidden.
    virtual HRESULT get_Visible(LONG* visible) = 0;
    /// Selects the annotation (appending when `append` is non-zero); `data` may be null or a
    /// selection data object (a table's cell range).
    virtual HRESULT Select(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) = 0;
    /// 0 view, 1 sheet, 2 drawing.
    virtual HRESULT GetOwnerType(LONG* ownerType) = 0;
    virtual HRESULT GetOwner(IDispatch** owner) = 0;
    /// The next annotation of the same owner, in owner order; S_FALSE after the last.
    virtual HRESULT GetNext(IAnnotation** next) = 0;
    /// The next annotation of the whole document; S_FALSE after the last.
    virtual HRESULT GetNextInDocument(IAnnotation** next) = 0;
};

KV_DECLARE_INTERFACE_ID(IAnnotation, IID_IAnnotation);
