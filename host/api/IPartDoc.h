// A part document.
#pragma once

#include "host/api/IModelDoc.h"
#include "platform/com/Variant.h"

struct IBody2;

struct IPartDoc : IModelDoc2 {
    using ChainBase = IModelDoc2;
    /// Case-sensitive; null (S_OK) when no feature has that name.
    virtual HRESULT FeatureByName(BSTR name, IFeature** feature) = 0;
    /// The part's bodies as an array of IDispatch: kind kv::host::kBodySolid, kBodySheet or
    /// kBodyAnyType (host/api/IBody.h); with
    /// `visibleOnly` non-zero only the visible ones. E_INVALIDARG for another kind.
    virtual HRESULT GetBodies(LONG kind, VARIANT_BOOL visibleOnly, VARIANT* bodies) = 0;
    /// The number of top-level features after the rollback bar.
    virtual HRESULT GetRollbackState(LONG* count) = 0;
    /// A "BaseBody" feature holding a copy of the body, at the end of the tree (the two values are
    /// accepted and ignored); null when the body is no host body.
    virtual HRESULT CreateFeatureFromBody(IBody2* body, LONG first, LONG second, IFeature** feature) = 0;
    /// The follow-up after CreateFeatureFromBody: recorded only (the feature is complete already).
    virtual HRESULT FinishFeatureFromBody() = 0;
    /// Splits a copy of the solid `body` with the sheet body `sheet` (neither changes) into new
    /// temporary bodies: `count` is the number of pieces, the first `capacity` of them are stored
    /// (one reference each) and the rest dropped, so a caller asks again with the exact room.
    /// Faces keep the face ids of the faces they come from; the cut faces answer 0.
    virtual HRESULT SplitBodyWithSheet(IBody2* body, IBody2* sheet, LONG capacity, LONG* count,
                                       IBody2** pieces) = 0;
};

KV_DECLARE_INTERFACE_ID(IPartDoc, IID_IPartDoc);
