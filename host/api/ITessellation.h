// A triangle mesh of a body's faces with stable facet, fin and vertex ids.
#pragma once

#include "host/api/iids.h"

struct IFace2;

struct ITessellation : IDispatch {
    using ChainBase = IDispatch;
    /// Chord tolerance in metres; 0 (the default) uses 0.001 × the body's box diagonal.
    virtual HRESULT get_CurveChordTolerance(double* value) = 0;
    virtual HRESULT put_CurveChordTolerance(double value) = 0;
    /// Largest angle between the normals of neighbouring mesh points in radians (the finer of the
    /// curve and surface angles counts); once set it holds on every radius, however large the
    /// chord tolerance. Unset: 0.5 where the chord tolerance leaves room for it.
    virtual HRESULT put_CurveChordAngle(double value) = 0;
    virtual HRESULT put_SurfaceTolerance(double value) = 0;
    virtual HRESULT put_SurfaceAngle(double value) = 0;
    virtual HRESULT get_MaxDeviation(double* value) = 0;
    virtual HRESULT put_MaxDeviation(double value) = 0;
    /// The map options: the answers are given whatever they say.
    virtual HRESULT put_NeedFaceFacetMap(VARIANT_BOOL value) = 0;
    virtual HRESULT put_NeedFacetFinMap(VARIANT_BOOL value) = 0;
    virtual HRESULT put_NeedFinVertexMap(VARIANT_BOOL value) = 0;
    virtual HRESULT put_NeedVertexPoints(VARIANT_BOOL value) = 0;
    virtual HRESULT put_NeedEdgeFinMap(VARIANT_BOOL value) = 0;
    /// 0 (the default): the plain chord mesh, which may hold long thin facets (a narrow planar
    /// strip becomes a few needles). 1 and above: facets whose longest edge squared exceeds 20
    /// (level 1), 10 (level 2) or 6 (level 3 and above) times their area are split at an edge
    /// midpoint and edges in flat regions turned, as long as no facet comes out worse than the
    /// worst one it replaces; facets whose longest edge squared exceeds 60 times their area
    /// (needles a thickness analysis cannot measure) are split whatever their size. The mesh keeps its
    /// geometry, deviation and original vertex ids.
    virtual HRESULT put_ImprovementLevel(LONG value) = 0;
    /// 1 on success.
    virtual HRESULT Tessellate(VARIANT_BOOL* done) = 0;
    virtual HRESULT GetFacetCount(IFace2* face, LONG* count) = 0;
    /// Facet ids of the face: a SAFEARRAY of VT_I4 in a VARIANT.
    virtual HRESULT GetFacets(IFace2* face, VARIANT* ids) = 0;
    /// 3 for a known facet.
    virtual HRESULT GetFinCount(LONG facet, LONG* count) = 0;
    /// Fin ids of the facet, corner order.
    virtual HRESULT GetFins(LONG facet, VARIANT* ids) = 0;
    /// Start then end vertex id of the fin.
    virtual HRESULT GetFinVertices(LONG fin, VARIANT* ids) = 0;
    /// x, y, z of a vertex: a SAFEARRAY of VT_R8.
    virtual HRESULT GetVertexPoint(LONG vertex, VARIANT* point) = 0;
};

KV_DECLARE_INTERFACE_ID(ITessellation, IID_ITessellation);
