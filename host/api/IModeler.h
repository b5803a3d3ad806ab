// The modeler: temporary bodies, surfaces and curves made from numbers. Every result is a new
// temporary object owned by the caller.
#pragma once

#include "host/api/iids.h"

struct IBody2;
struct ICurve;
struct ISurface;

struct IModeler : IDispatch {
    using ChainBase = IDispatch;
    /// Solid cylinder from 8 values: base point 3, axis 3, radius, height.
    virtual HRESULT CreateCylinderBody(const double* data, IBody2** body) = 0;
    /// Block from 9 values: top-face centre x, y, z; direction 3 (from the bottom to the top face);
    /// extents along x, y and the direction.
    virtual HRESULT CreateBlockBody(const double* data, IBody2** body) = 0;
    /// Unbounded plane through `point` with `normal`.
    virtual HRESULT CreatePlaneSurface(const double* point, const double* normal, ISurface** surface) = 0;
    /// Rectangular planar sheet centred on `centre`, `width` × `height` (option 0).
    virtual HRESULT CreatePlanarSheet(const double* centre, const double* normal, double width, double height,
                                      LONG option, IBody2** sheet) = 0;
    /// Sheet of `surface` over [u0, u1] × [v0, v1].
    virtual HRESULT CreateSheetFromSurface(ISurface* surface, double u0, double v0, double u1, double v1,
                                           IBody2** sheet) = 0;
    /// B-spline from the packed layout of ICurve::IGetBCurveParams: 2 header values (dimension and
    /// order, count and periodic flag as int32 pairs), order + count knots, dimension × count
    /// control values.
    virtual HRESULT CreateBsplineCurve(const double* header, const double* knots, const double* controls,
                                       ICurve** curve) = 0;
    /// Combines `count` bodies into a new temporary body: `kind` 1 unite, 2 subtract (the others
    /// from the first), 3 intersect, 4 imprint (the first split by the others), 255 sew (a solid
    /// when the sheets close). The bodies are unchanged; faces keep the ids of the faces they come
    /// from. `done` 0 with a null body when the result is empty or the operation fails.
    virtual HRESULT CombineBodies(LONG count, IBody2** bodies, LONG kind, VARIANT_BOOL reserved,
                                  VARIANT_BOOL* done, IBody2** result) = 0;
    /// The projection of `curve` onto `surface`: along `direction` (an IMathVector) onto a plane,
    /// else along the surface normal.
    virtual HRESULT ProjectCurveOntoSurface(ICurve* curve, ISurface* surface, IDispatch* direction,
                                            ICurve** projected) = 0;
    /// The surface swept by a curve (an ICurve, or an IEdge's curve) along `vector` (3 values).
    virtual HRESULT CreateSurfaceFromObject(IDispatch* curve, const double* vector, ISurface** surface) = 0;
    /// A temporary wire body from `count` curves or edges (an array of ICurve or IEdge).
    virtual HRESULT CreateBodyFromCurves(LONG count, IDispatch** curves, LONG option, IBody2** body) = 0;
    /// Sews `count` sheet bodies with `tolerance` into new temporary bodies, one per connected
    /// shell (a solid when it closes): up to `capacity` in `results` (one reference each),
    /// `resultCount` may exceed it. `error` 0 ok, 6 nothing sewn.
    virtual HRESULT ICreateBodiesFromSheets2(LONG count, IBody2** sheets, LONG option, double tolerance,
                                             LONG capacity, LONG* resultCount, IBody2** results,
                                             LONG* error) = 0;
    /// Fires `count` rays from `origins` (3 values each) along `direction` at `body`, hitting faces
    /// within `radius`. Per hit, in ray order then along the ray: 6 doubles in `hits` (ray index,
    /// distance along the ray, kind 1 = face, point 3) and the face in `entities` (SAFEARRAYs of
    /// VT_R8 and VT_DISPATCH; empty VARIANTs when nothing is hit).
    virtual HRESULT FireRays(LONG count, const double* origins, const double* direction, IBody2* body,
                             double radius, LONG* hitCount, VARIANT* hits, VARIANT* entities) = 0;
};

KV_DECLARE_INTERFACE_ID(IModeler, IID_IModeler);
