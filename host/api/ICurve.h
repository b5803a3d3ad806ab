// A curve: an edge's 3D curve or a constructed one, with its kind, parameters and evaluation.
#pragma once

#include "host/api/IEntity.h"

struct IMathTransform;
struct IBody2;

namespace kv::host {

/// Curve identity codes (ICurve::Identity).
enum CurveIdentity : int {
    kCurveLine = 3001,
    kCurveCircle = 3002,
    kCurveEllipse = 3003,
    kCurveOtherConic = 3004,
    kCurveBSpline = 3005,
    kCurveOffset = 3006,
    kCurveTrimmed = 3008, ///< named by callers; the host answers the trimmed curve's kind
    kCurveGeneric = 3009,
};

} // namespace kv::host

struct ICurve : IEntity {
    using ChainBase = IEntity;
    /// One of kv::host::CurveIdentity.
    virtual HRESULT Identity(LONG* identity) = 0;
    virtual HRESULT IsLine(VARIANT_BOOL* yes) = 0;
    virtual HRESULT IsCircle(VARIANT_BOOL* yes) = 0;
    virtual HRESULT IsEllipse(VARIANT_BOOL* yes) = 0;
    virtual HRESULT IsBCurve(VARIANT_BOOL* yes) = 0;
    /// Root 3, unit direction 3; E_FAIL for a curve that is not a line.
    virtual HRESULT get_ILineParams(double* params) = 0;
    /// Centre 3, axis 3, radius.
    virtual HRESULT get_ICircleParams(double* params) = 0;
    /// Centre 3, major radius, major axis 3, minor radius, minor axis 3.
    virtual HRESULT IGetEllipseParams(double* params) = 0;
    /// Number of doubles IGetBCurveParams writes (`wantCubic` is accepted and ignored).
    virtual HRESULT IGetBCurveParamsSize(VARIANT_BOOL wantCubic, LONG* size) = 0;
    /// The packed B-spline record: (dimension, order), (count, periodic 0) as int32 pairs, order +
    /// count knots, dimension × count control values.
    virtual HRESULT IGetBCurveParams(VARIANT_BOOL wantCubic, double* record) = 0;
    virtual HRESULT GetLength(double t0, double t1, double* length) = 0;
    /// Point, then first to third derivatives (12 values; a 20-value buffer is zero-filled after).
    virtual HRESULT IEvaluate(double t, double* values) = 0;
    /// Point and `derivatives` (≤ 3) derivatives, 3 values each.
    virtual HRESULT IEvaluate2(double t, LONG derivatives, double* values) = 0;
    /// Point 3 of the bounded curve nearest (x, y, z), then its parameter.
    virtual HRESULT IGetClosestPointOn(double x, double y, double z, double* pointAndParam) = 0;
    /// Parameter range; unbounded lines answer (-1e6, 1e6).
    virtual HRESULT GetEndParams(double* t0, double* t1, VARIANT_BOOL* closed, VARIANT_BOOL* periodic) = 0;
    virtual HRESULT ICopy(ICurve** copy) = 0;
    /// A B-spline copy of the curve over its range.
    virtual HRESULT Convert(ICurve** spline) = 0;
    /// A copy running the other way.
    virtual HRESULT IReverseCurve(ICurve** reversed) = 0;
    /// 1 for lines, circles and ellipses, 0 for every other curve.
    virtual HRESULT get_IsTrimmable(VARIANT_BOOL* trimmable) = 0;
    /// A copy between the points nearest `start` and `end` (3 values each); E_FAIL (null) when the
    /// piece would be empty.
    virtual HRESULT CreateTrimmedCurve(const double* start, const double* end, ICurve** trimmed) = 0;
    /// The same from six coordinates; S_FALSE (null) when a point lies farther than 1e-6 from the
    /// curve.
    virtual HRESULT CreateTrimmedCurveXYZ(double x0, double y0, double z0, double x1, double y1, double z1,
                                          ICurve** trimmed) = 0;
    /// Transforms this curve in place: S_OK done, S_FALSE not transformed (never a failure code).
    virtual HRESULT ApplyTransform(IMathTransform* transform) = 0;
    /// Number of doubles (3 per point) GetTessellationPoints writes for the piece between the
    /// points nearest `start` and `end`.
    virtual HRESULT GetTessellationCount(double chordTolerance, double lengthTolerance, const double* start,
                                         const double* end, LONG* count) = 0;
    virtual HRESULT GetTessellationPoints(double chordTolerance, double lengthTolerance, const double* start,
                                          const double* end, double* points) = 0;
    /// The piece between the points nearest `start` and `end` (3 values each) as a new curve;
    /// E_FAIL (null) when the piece would be empty.
    virtual HRESULT CreateSegment(const double* start, const double* end, ICurve** segment) = 0;
    /// The same between two positions given by their coordinates.
    virtual HRESULT CreateSegmentXYZ(double x0, double y0, double z0, double x1, double y1, double z1,
                                     ICurve** segment) = 0;
    /// A temporary wire body of one edge along the curve's bounded range.
    virtual HRESULT CreateWireBody(IBody2** body) = 0;
    /// B-spline data of a line (this curve must be one) between two evaluations (VT_R8 arrays
    /// of at least 3 values, the point first): the packed layout of IGetBCurveParams as a VT_R8
    /// array in `data`.
    virtual HRESULT MakeBsplineFromLine(VARIANT start, VARIANT end, VARIANT* data) = 0;
    /// The same for an arc of this circle about `centre` and `axis` (3 values each) from the
    /// start to the end evaluation, counter-clockwise about the axis (the full circle when they
    /// coincide).
    virtual HRESULT MakeBsplineFromArc(VARIANT centre, VARIANT axis, VARIANT start, VARIANT end,
                                       VARIANT* data) = 0;
};

KV_DECLARE_INTERFACE_ID(ICurve, IID_ICurve);
