// A surface: a face's underlying surface or a constructed one, with its kind and parameters.
#pragma once

#include "host/api/IEntity.h"
#include "host/api/iids_geometry.h"

struct IBody2;
struct ICurve;

namespace kv::host {

/// How a surface's parameter range ends (ISurfaceParameterization::GetBoundaryKind).
enum BoundaryKind : LONG {
    kBoundaryPeriodic = 13701,
    kBoundaryClosed = 13702,
    kBoundaryOpen = 13703,
};

} // namespace kv::host

/// How a surface's parameter range ends in each direction.
struct ISurfaceParameterization : IDispatch {
    using ChainBase = IDispatch;
    /// `direction` 0 u, 1 v; `end` 0 low, 1 high: a kv::host::BoundaryKind.
    virtual HRESULT GetBoundaryKind(LONG direction, LONG end, LONG* kind) = 0;
};

KV_DECLARE_INTERFACE_ID(ISurfaceParameterization, IID_ISurfaceParameterization);

namespace kv::host {

/// Surface identity codes (ISurface::Identity).
enum SurfaceIdentity : int {
    kSurfacePlane = 4001,
    kSurfaceCylinder = 4002,
    kSurfaceCone = 4003,
    kSurfaceSphere = 4004,
    kSurfaceTorus = 4005,
    kSurfaceBSpline = 4006,
    kSurfaceBlend = 4007, ///< named by callers; the host answers no blend
    kSurfaceOffset = 4008,
    kSurfaceExtrusion = 4009,
    kSurfaceRevolution = 4010,
    kSurfaceOther = 4000,
};

} // namespace kv::host

struct ISurface : IEntity {
    using ChainBase = IEntity;
    /// One of kv::host::SurfaceIdentity.
    virtual HRESULT Identity(LONG* identity) = 0;
    virtual HRESULT IsPlane(VARIANT_BOOL* yes) = 0;
    virtual HRESULT IsCylinder(VARIANT_BOOL* yes) = 0;
    virtual HRESULT IsCone(VARIANT_BOOL* yes) = 0;
    virtual HRESULT IsTorus(VARIANT_BOOL* yes) = 0;
    virtual HRESULT IsSphere(VARIANT_BOOL* yes) = 0;
    virtual HRESULT IsRevolved(VARIANT_BOOL* yes) = 0;
    virtual HRESULT IsSwept(VARIANT_BOOL* yes) = 0;
    /// Normal 3, root 3.
    virtual HRESULT get_IPlaneParams(double* params) = 0;
    /// Origin 3, axis 3, radius.
    virtual HRESULT get_ICylinderParams(double* params) = 0;
    /// Origin 3 on the axis at the radius, axis toward the apex 3, radius, positive half angle.
    virtual HRESULT get_IConeParams(double* params) = 0;
    /// Centre 3, axis 3, major radius, minor radius.
    virtual HRESULT get_ITorusParams(double* params) = 0;
    /// Centre 3, radius.
    virtual HRESULT get_ISphereParams(double* params) = 0;
    /// Number of doubles IGetBSurfParams writes.
    virtual HRESULT IGetBSurfParamsSize(VARIANT_BOOL wantCubic, LONG* size) = 0;
    /// The packed B-spline surface record (headers as int32 pairs, knots, control points).
    virtual HRESULT IGetBSurfParams(VARIANT_BOOL wantCubic, double* record) = 0;
    /// (nu+1)(nv+1) vectors, u order fastest, then the unit normal; nu, nv ≤ 2.
    virtual HRESULT IEvaluate(double u, double v, LONG nu, LONG nv, double* values) = 0;
    virtual HRESULT IReverseEvaluate(double x, double y, double z, double* uv) = 0;
    /// Point 3 of the untrimmed surface nearest (x, y, z).
    virtual HRESULT IGetClosestPointOn(double x, double y, double z, double* point) = 0;
    virtual HRESULT ICopy(ISurface** copy) = 0;
    /// At the surface point nearest (x, y, z): unit normal 3, principal directions 3 + 3, curvatures
    /// k1, k2 (11 values).
    virtual HRESULT IEvaluateAtPoint(double x, double y, double z, double* values) = 0;
    /// Axis point 3, axis 3, 2 spare, for surfaces of revolution, cylinders, cones, spheres and tori.
    virtual HRESULT GetRevolutionParams(double* values) = 0;
    /// The parameter range as 4 doubles (u0, v0, u1, v1; unbounded directions ±1e6) and the
    /// boundary kinds.
    virtual HRESULT IParameterization(double* range, ISurfaceParameterization** parameterization) = 0;
    /// A temporary planar sheet on this plane bounded by `count` curves (a closed chain in any
    /// order); `option` 1 or -1. E_INVALIDARG for a surface that is not a plane or curves that do
    /// not close.
    virtual HRESULT CreateTrimmedSheet(LONG count, ICurve** curves, LONG option, IBody2** sheet) = 0;
    /// The u (direction 0) or v (direction 1) iso-curve at `parameter`.
    virtual HRESULT MakeIsoCurve(LONG direction, double parameter, ICurve** curve) = 0;
};

KV_DECLARE_INTERFACE_ID(ISurface, IID_ISurface);
