// A drawing sheet.
#pragma once

#include "host/api/iids_assembly.h"

struct ISheet : IDispatch {
    using ChainBase = IDispatch;

    virtual HRESULT GetName(BSTR* name) = 0;
    /// Renames; an empty name or one another sheet has answers E_INVALIDARG.
    virtual HRESULT SetName(BSTR name) = 0;
    /// 7 doubles: paper size code, template code, scale numerator, scale denominator, first-angle
    /// (1 or 0), width, height (metres).
    virtual HRESULT GetProperties(VARIANT* properties) = 0;
    /// Width and height in metres; `unused` is left as it is.
    virtual HRESULT GetSize(double* width, double* height, LONG* unused) = 0;
    /// The title block rectangle: left, top, right, bottom (4 doubles, millimetres: the one host
    /// value given in millimetres).
    virtual HRESULT GetTitleBlock(VARIANT* rectangle) = 0;
    /// Sets the sheet scale; a numerator or denominator that is not positive answers E_INVALIDARG.
    virtual HRESULT SetScale(double numerator, double denominator, VARIANT_BOOL firstAngle,
                             VARIANT_BOOL unused) = 0;
};

KV_DECLARE_INTERFACE_ID(ISheet, IID_ISheet);
