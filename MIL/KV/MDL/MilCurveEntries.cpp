/*
 * Hands calls on one curve holder to the MDLCurve method that does the work, in three styles. Most
 * entries return the method's result record as it is. Others keep only its value, so a failure
 * shows as a null holder. The rest put MIL_OK in the status whatever happened, so their callers
 * have to test the value. No state is kept between calls.
 */
#include "MIL/KV/MDL/MilCurveEntries.h"

namespace {

// A circle with a radius this small is a point.
constexpr double kSmallestRadius = 1e-8;

} // namespace

MDLEntity mil_curve_get_entity(const MDLCurve& curve) {
    return curve.GetEntity().value;
}

mil_bool_result mil_curve_get_line_params(const MDLCurve& curve, mil_vector* root, mil_vector* direction) {
    return curve.GetLineParams(root, direction);
}

mil_bool_result mil_curve_get_circle_params(const MDLCurve& curve, mil_vector* centre, mil_vector* axis,
                                            double* radius) {
    // The radius goes through a local because the size test needs it even when the caller passes
    // no radius.
    double r = 0.0;
    const mil_bool_result circle = curve.GetCircleParams(centre, axis, &r);
    if (radius)
        *radius = r;
    // The outputs are filled before this test, so a false answer can come with written values: a
    // host circle of radius 1e-9 stores that radius and still answers false.
    return {MIL_OK, circle.status == MIL_OK && circle.value && r > kSmallestRadius};
}

mil_bool_result mil_curve_get_ellipse_params(const MDLCurve& curve, mil_vector* centre, double* major_radius,
                                             mil_vector* major_axis, double* minor_radius,
                                             mil_vector* minor_axis) {
    return curve.GetEllipseParams(centre, major_radius, major_axis, minor_radius, minor_axis);
}

mil_bool_result mil_curve_bcurve_params(const MDLCurve& curve, mil_bcurve_info* info,
                                        std::vector<double>* knots, std::vector<double>* controls) {
    return curve.GetBCurveParams(info, knots, controls);
}

mil_bool_result mil_curve_evaluate(const MDLCurve& curve, double t, int n, mil_vector* point,
                                   mil_vector* derivatives, mil_vector* tangent) {
    return curve.Evaluate(t, n, point, derivatives, tangent);
}

mil_bool_result mil_curve_evaluate2(const MDLCurve& curve, double t, int n, mil_vector* point,
                                    mil_vector* derivatives, mil_vector* tangent) {
    return curve.Evaluate2(t, n, point, derivatives, tangent);
}

mil_bool_result mil_curve_eval_point(const MDLCurve& curve, double t, mil_vector* point,
                                     mil_vector* first_derivative) {
    return curve.Evaluate(t, point, first_derivative);
}

mil_double_result mil_curve_length(const MDLCurve& curve, double start, double end) {
    return curve.GetLength(start, end);
}

mil_bool_result mil_curve_type(const MDLCurve& curve, int* kind) {
    return curve.GetType(kind);
}

mil_bool_result mil_curve_resolve_type(const MDLCurve& curve, int* kind) {
    return curve.ResolveType(kind);
}

MDLCurve mil_curve_copy(const MDLCurve& curve) {
    return curve.Copy().value;
}

MDLCurve mil_curve_reverse(const MDLCurve& curve) {
    return curve.Reverse().value;
}

mil_bool_result mil_curve_contains_point(const MDLCurve& curve, const mil_vector& point) {
    mil_vector closest;
    const mil_bool_result found = curve.GetClosestPoint(point, &closest, nullptr);
    // The distance is taken only after the search succeeded, so closest is not read when nothing
    // was found. A point exactly mil_pos_tol away still counts as on the curve.
    return {MIL_OK,
            found.status == MIL_OK && found.value && mil_vector_distance(&closest, &point) <= mil_pos_tol};
}

bool mil_curve_trimmed_copy(const MDLCurve& curve, double start, double end, MDLCurve* out) {
    *out = curve.CreateTrimmedCurve(start, end);
    // The holder itself is the success flag, and a failed trim replaces what out held before.
    return *out != nullptr;
}

mil_bool_result mil_curve_transform(const MDLCurve& curve, const mil_transform& t) {
    return {MIL_OK, curve.Transform(t).value};
}

mil_bool_result mil_curve_transformed_copy(const MDLCurve& curve, const mil_transform& t, MDLCurve* out) {
    *out = curve.Copy().value;
    // The transform is applied to the copy already in out, so the curve passed in keeps its place.
    return {MIL_OK, out->Transform(t).value};
}

mil_bool_result mil_curve_end_params(const MDLCurve& curve, double* start, double* end, bool* closed,
                                     bool* periodic) {
    // The outputs are cleared before the call, so they hold defined values even if the method
    // fails without writing them.
    for (double* v : {start, end})
        if (v)
            *v = 0.0;
    for (bool* flag : {closed, periodic})
        if (flag)
            *flag = false;
    return {MIL_OK, curve.GetEndParams(start, end, closed, periodic).value};
}

mil_bool_result mil_curve_tessellate(const MDLCurve& curve, mil_list* points, double tolerance) {
    return {MIL_OK, curve.Tessellate(points, tolerance).value};
}

int mil_curve_type_from_host(int kind) {
    // The range test relies on the kinds from MIL_CURVE_LINE to MIL_CURVE_GENERAL being
    // consecutive values; a kind inserted between them would pass through unchanged.
    return kind >= MIL_CURVE_LINE && kind <= MIL_CURVE_GENERAL ? kind : MIL_CURVE_UNKNOWN;
}
