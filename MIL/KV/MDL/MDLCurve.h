// The curve wrapper: one counted host curve, its kind, analytic parameters, length and points.
// Derivatives follow layer option 3.
#pragma once

#include "MIL/KV/MDL/MDLHolder.h"
#include "MIL/MilStatus.h"
#include "host/api/ICurve.h"

#include <vector>

class mil_list;
struct mil_transform;
struct mil_entity_result;
struct mil_curve_result;

/// The size record of a B-spline curve.
struct mil_bcurve_info {
    int dimension; ///< 3, or 4 when the control points carry weights
    int order;
    int count; ///< control points
    int periodic;
};

/// The kinds of curve the layer tells apart, from the host's curve identities (3001 to 3009).
enum mil_curve_kind : int {
    MIL_CURVE_LINE = 0,
    MIL_CURVE_CIRCLE = 1,
    MIL_CURVE_ELLIPSE = 2,
    MIL_CURVE_CONIC = 3,
    MIL_CURVE_BSPLINE = 4,
    MIL_CURVE_OFFSET = 5,
    MIL_CURVE_TRIMMED = 6,
    /// The host's kind queries decide.
    MIL_CURVE_GENERAL = 7,
    MIL_CURVE_UNKNOWN = 8,
};

/// Holds one host curve (null allowed).
class MDLCurve : public MDLHolder<MDLCurve, ICurve> {
public:
    using MDLHolder::MDLHolder;
    using MDLHolder::operator=;

    mil_entity_result GetEntity() const;
    mil_bool_result GetLineParams(mil_vector* root, mil_vector* direction) const;
    mil_bool_result GetCircleParams(mil_vector* centre, mil_vector* axis, double* radius) const;
    mil_double_result GetLength(double start, double end) const;
    /// One of mil_curve_kind.
    mil_bool_result GetType(int* kind) const;
    /// The kind from the host's line, circle, ellipse and B-spline queries alone (MIL_CURVE_GENERAL
    /// when none).
    mil_bool_result ResolveType(int* kind) const;
    mil_bool_result GetEllipseParams(mil_vector* centre, double* major_radius, mil_vector* major_axis,
                                     double* minor_radius, mil_vector* minor_axis) const;
    /// An independent copy of the curve.
    mil_curve_result Copy() const;
    /// A reversed copy; the held curve is not changed.
    mil_curve_result Reverse() const;
    /// Point and first derivative (not normalised) at t.
    mil_bool_result Evaluate(double t, mil_vector* point, mil_vector* first_derivative) const;
    /// Point at t, entries 0 to n (n at most 5) of the point and its derivatives (may be null) and
    /// the unit tangent (may be null).
    mil_bool_result Evaluate(double t, int n, mil_vector* point, mil_vector* derivatives,
                             mil_vector* tangent) const;
    /// The closest point on the curve and its parameter (may be null).
    mil_bool_result GetClosestPoint(const mil_vector& point, mil_vector* closest, double* parameter) const;
    /// The parameter of the curve's point closest to point.
    mil_bool_result GetParam(const mil_vector& point, double* parameter) const;
    /// Point at t, the first to n-th derivative (n from 1 to 5, computed by the host) into
    /// derivatives (may be null) and the unit tangent (may be null).
    mil_bool_result Evaluate2(double t, int n, mil_vector* point, mil_vector* derivatives,
                              mil_vector* tangent) const;
    /// Parameter range and the closed and periodic flags; each output may be null.
    mil_bool_result GetEndParams(double* start, double* end, bool* closed, bool* periodic) const;
    /// The size record, order + count knots and dimension x count control values.
    mil_bool_result GetBCurveParams(mil_bcurve_info* info, std::vector<double>* knots,
                                    std::vector<double>* controls) const;
    /// A copy between the points at the two parameters; null when the host makes none.
    MDLCurve CreateTrimmedCurve(double start, double end) const;
    /// The host's B-spline form of the curve; null when there is none. Nothing is reported.
    MDLCurve Convert() const;
    /// Transforms the held curve in place through the host's math utility; false (status 0) when
    /// there is no host or the host does not transform it.
    mil_bool_result Transform(const mil_transform& t) const;
    /// Appends new points (owned by the caller, mil_vector) of a tessellation at tolerance to
    /// points; true when the list then holds at least two.
    mil_bool_result Tessellate(mil_list* points, double tolerance) const;
};
