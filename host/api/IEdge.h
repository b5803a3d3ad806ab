// An edge of a body: seams and degenerate edges are never edges.
#pragma once

#include "host/api/IEntity.h"

struct IBody2;
struct ICurve;
struct IEnumCoEdges;
struct IFace;
struct IFace2;
struct IVertex;

namespace kv::host {

/// IEdgeInFaceSense's answers: the edge against its coedge on the face.
inline constexpr VARIANT_BOOL kEdgeAgainstCoEdge = 0;
inline constexpr VARIANT_BOOL kEdgeWithCoEdge = 1;

} // namespace kv::host

struct IEdge : IEntity {
    using ChainBase = IEntity;
    /// The 3D curve, unbounded basis.
    virtual HRESULT IGetCurve(ICurve** curve) = 0;
    /// Start 3, end 3, start and end parameter, [8] high 32 bits the curve identity, [9] start
    /// vertex handle, [10] high 32 bits 1 when the edge runs with its curve, [11] end vertex handle.
    virtual HRESULT IGetCurveParams(double* params) = 0;
    /// Point 3, unit tangent 3 at t.
    virtual HRESULT IEvaluate(double t, double* values) = 0;
    /// Point 3 of the edge nearest (x, y, z), then its parameter.
    virtual HRESULT IGetClosesePointOn(double x, double y, double z, double* pointAndParam) = 0;
    /// Parameter and distance; S_FALSE (outs untouched) when the point lies farther than 1e-6.
    virtual HRESULT IsPointOnEdge(double x, double y, double z, double* paramAndDistance) = 0;
    /// kv::host::kEdgeWithCoEdge when the edge runs with its coedge on `face`, else
    /// kEdgeAgainstCoEdge; E_INVALIDARG when not on the face.
    virtual HRESULT IEdgeInFaceSense(IFace* face, VARIANT_BOOL* sense) = 0;
    virtual HRESULT EnumCoEdges(IEnumCoEdges** coedges) = 0;
    /// The faces on either side; null where none.
    virtual HRESULT IGetTwoAdjacentFaces2(IFace2** first, IFace2** second) = 0;
    /// Null (S_OK) for a closed edge whose vertex no other edge meets.
    virtual HRESULT IGetStartVertex(IVertex** vertex) = 0;
    virtual HRESULT IGetEndVertex(IVertex** vertex) = 0;
    /// The edge tolerance; flag 1 when it exceeds 1e-7.
    virtual HRESULT GetTolerance(double* tolerance, VARIANT_BOOL* tolerant) = 0;
    /// Point 3, then `derivatives` (≤ 3) derivatives along the curve parameter, 3 values each.
    virtual HRESULT IEvaluate2(double t, LONG derivatives, double* values) = 0;
    /// Always 0.
    virtual HRESULT QueryFlag(VARIANT_BOOL* flag) = 0;
    /// A temporary wire body from a copy of the edge.
    virtual HRESULT CreateWireBody(IBody2** body) = 0;
    /// Draws the edge in the views in the colour (0–1 each) while `on`; mode 0 off, 1 face or
    /// feature colour, 2 edge or loop colour. The document's ClearAllHighlights removes it.
    virtual HRESULT SetDisplayOverride(LONG mode, double red, double green, double blue, VARIANT_BOOL on) = 0;
};

KV_DECLARE_INTERFACE_ID(IEdge, IID_IEdge);
