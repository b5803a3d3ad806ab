// Mass properties of chosen bodies, asked of a document (IModelDoc2::CreateMassProperty).
#pragma once

#include "host/api/iids.h"

struct IMassProperty : IDispatch {
    using ChainBase = IDispatch;
    /// The bodies to measure: a SAFEARRAY of IBody2 (VT_DISPATCH or VT_UNKNOWN); 1 when every
    /// element is a solid body with volume, 0 (and the earlier bodies kept) otherwise.
    virtual HRESULT SetBodies(VARIANT bodies, VARIANT_BOOL* done) = 0;
    /// Principal axis `index` (0, 1, 2 by increasing moment) through the centre of mass as a unit
    /// vector (VT_ARRAY | VT_R8, 3 values), its first non-zero coordinate positive; E_FAIL before
    /// SetBodies succeeded, E_INVALIDARG for another index.
    virtual HRESULT GetPrincipalAxes(LONG index, VARIANT* axis) = 0;
    /// The centre of mass (VT_ARRAY | VT_R8, 3 values); E_FAIL before SetBodies succeeded.
    virtual HRESULT GetCenterOfMass(VARIANT* centre) = 0;
};

KV_DECLARE_INTERFACE_ID(IMassProperty, IID_IMassProperty);
