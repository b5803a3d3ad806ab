// Flat entry points over one curve holder. Each forwards one MDLCurve method and passes its
// result record on (status and value) unless its comment says otherwise; a failing method has
// already reported its text. Tolerance: the position tolerance mil_pos_tol.
#pragma once

#include "MIL/KV/MDL/MDLCurve.h"
#include "MIL/KV/MDL/MDLResults.h"

/// The curve's generic entity; null on failure.
MDLEntity mil_curve_get_entity(const MDLCurve& curve);
mil_bool_result mil_curve_get_line_params(const MDLCurve& curve, mil_vector* root, mil_vector* direction);
/// Status 0 always; true only when the host answered a circle of radius above 1e-8.
mil_bool_result mil_curve_get_circle_params(const MDLCurve& curve, mil_vector* centre, mil_vector* axis,
                                            double* radius);
mil_bool_result mil_curve_get_ellipse_params(const MDLCurve& curve, mil_vector* centre, double* major_radius,
                                             mil_vector* major_axis, double* minor_radius,
                                             mil_vector* minor_axis);
mil_bool_result mil_curve_bcurve_params(const MDLCurve& curve, mil_bcurve_info* info,
                                        std::vector<double>* knots, std::vector<double>* controls);
/// Point, entries 0 to n of the point and its derivatives, and the unit tangent at t.
mil_bool_result mil_curve_evaluate(const MDLCurve& curve, double t, int n, mil_vector* point,
                                   mil_vector* derivatives, mil_vector* tangent);
/// As mil_curve_evaluate with the derivatives computed by the host's second evaluation.
mil_bool_result mil_curve_evaluate2(const MDLCurve& curve, double t, int n, mil_vector* point,
                                    mil_vector* derivatives, mil_vector* tangent);
mil_bool_result mil_curve_eval_point(const MDLCurve& curve, double t, mil_vector* point,
                                     mil_vector* first_derivative);
mil_double_result mil_curve_length(const MDLCurve& curve, double start, double end);
mil_bool_result mil_curve_type(const MDLCurve& curve, int* kind);
mil_bool_result mil_curve_resolve_type(const MDLCurve& curve, int* kind);
/// The copy alone (null on failure).
MDLCurve mil_curve_copy(const MDLCurve& curve);
/// The reversed copy alone (null on failure).
MDLCurve mil_curve_reverse(const MDLCurve& curve);
/// Status 0; true when the curve's closest point lies within mil_pos_tol of point.
mil_bool_result mil_curve_contains_point(const MDLCurve& curve, const mil_vector& point);
/// The piece between the two parameters into out (null when the host makes none); whether one was made.
bool mil_curve_trimmed_copy(const MDLCurve& curve, double start, double end, MDLCurve* out);
/// Status 0; whether the curve itself was transformed by t.
mil_bool_result mil_curve_transform(const MDLCurve& curve, const mil_transform& t);
/// A copy of the curve transformed by t into out (also when the transform fails); status 0 and
/// whether the transform succeeded.
mil_bool_result mil_curve_transformed_copy(const MDLCurve& curve, const mil_transform& t, MDLCurve* out);
/// Status 0; start, end, closed and periodic (each may be null) start as 0 and false; the value
/// is the method's.
mil_bool_result mil_curve_end_params(const MDLCurve& curve, double* start, double* end, bool* closed,
                                     bool* periodic);
/// Status 0; appends the tessellation's points (mil_vector, owned by the caller) to points; the
/// value is the method's.
mil_bool_result mil_curve_tessellate(const MDLCurve& curve, mil_list* points, double tolerance);
/// The coarse class of a MIL curve kind: the kinds up to MIL_CURVE_GENERAL kept, anything else
/// MIL_CURVE_UNKNOWN.
int mil_curve_type_from_host(int kind);
