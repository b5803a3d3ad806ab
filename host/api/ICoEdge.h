// One use of an edge by one face, in the face's loop direction.
#pragma once

#include "host/api/IEntity.h"

struct IEdge;
struct ILoop;

namespace kv::host {

/// ICoEdge::GetSense's answers: the coedge against its edge.
inline constexpr VARIANT_BOOL kCoEdgeAgainstEdge = 0;
inline constexpr VARIANT_BOOL kCoEdgeWithEdge = 1;

} // namespace kv::host

struct ICoEdge : IEntity {
    using ChainBase = IEntity;
    /// Start point 3, end point 3 (coedge direction), start and end curve parameters, 2 spare.
    virtual HRESULT IGetCurveParams(double* params) = 0;
    /// Point 3 and unit tangent 3 along the coedge at curve parameter t.
    virtual HRESULT IEvaluate(double t, double* values) = 0;
    /// kv::host::kCoEdgeWithEdge when the coedge runs with its edge, else kCoEdgeAgainstEdge.
    virtual HRESULT GetSense(VARIANT_BOOL* sense) = 0;
    virtual HRESULT IGetNext(ICoEdge** next) = 0;
    virtual HRESULT IGetPrevious(ICoEdge** previous) = 0;
    /// The other face's coedge; null (S_OK) on a boundary edge.
    virtual HRESULT IGetPartner(ICoEdge** partner) = 0;
    virtual HRESULT IGetLoop(ILoop** loop) = 0;
    virtual HRESULT IGetEdge(IEdge** edge) = 0;
    /// (u, v) 2 on the surface of the coedge's face at curve parameter t, from the edge's own curve
    /// on that face: no projection. S_FALSE (uv untouched) where the kernel keeps no such curve
    /// running with the edge's parameter.
    virtual HRESULT IGetFaceParams(double t, double* uv) = 0;
};

KV_DECLARE_INTERFACE_ID(ICoEdge, IID_ICoEdge);
