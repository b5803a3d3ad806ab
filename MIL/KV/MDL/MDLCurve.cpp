/*
 * Wraps a host curve for queries, evaluation, copying, conversion, tessellation and
 * transformation. Most queries have the host fill a flat array of doubles, which is then split
 * into vectors and numbers, with null outputs skipped. With the orientation option off, the
 * evaluating methods turn the first derivative and the tangent round, while points, parameters and
 * the line, circle and ellipse data stay as the host gives them. Trimming and tessellation go from
 * parameters to end points through Evaluate, because the host takes points there. An empty wrapper
 * or a failing host call generally leaves the value false, zero or empty.
 */
#include "MIL/KV/MDL/MDLCurve.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/MilList.h"
#include "MIL/MilOptions.h"
#include "MIL/MilTransform.h"
#include "host/api/IKelvane.h"
#include "host/api/IMathUtility.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MDLCurve.cpp";

// The host's evaluation record: the point, then up to five derivatives.
constexpr int kEvaluationSize = 20;

// A query that fails counts as a no, so one failing question does not stop ResolveType from asking
// the others.
bool host_says(ICurve* curve, HRESULT (ICurve::*query)(VARIANT_BOOL*)) {
    VARIANT_BOOL yes = 0;
    return (curve->*query)(&yes) == S_OK && yes == 1;
}

// The MIL kind of a host curve identity code; MIL_CURVE_GENERAL asks the host's kind queries.
int kind_of_identity(LONG identity) {
    switch (identity) {
    case kv::host::kCurveLine:
        return MIL_CURVE_LINE;
    case kv::host::kCurveCircle:
        return MIL_CURVE_CIRCLE;
    case kv::host::kCurveEllipse:
        return MIL_CURVE_ELLIPSE;
    case kv::host::kCurveOtherConic:
        return MIL_CURVE_CONIC;
    case kv::host::kCurveBSpline:
        return MIL_CURVE_BSPLINE;
    case kv::host::kCurveOffset:
        return MIL_CURVE_OFFSET;
    case kv::host::kCurveTrimmed:
        return MIL_CURVE_TRIMMED;
    case kv::host::kCurveGeneric:
        return MIL_CURVE_GENERAL;
    default:
        // A code outside the list becomes unknown and not general, so GetType does not put the
        // further questions to the host for it.
        return MIL_CURVE_UNKNOWN;
    }
}

// The point (values 0-2) and the unit tangent of the first derivative (values 3-5) of an
// evaluation record; the tangent turns round with orientation off. Either output may be null.
void point_and_tangent(const double* record, bool reversed, mil_vector* point, mil_vector* tangent) {
    if (point)
        *point = {record[0], record[1], record[2]};
    if (tangent) {
        const mil_vector first{record[3], record[4], record[5]};
        // The derivative is scaled to unit length first and then negated. Its size, the speed
        // along the curve, is lost here; callers who need it take the derivatives instead.
        mil_vector_unit(tangent, &first);
        if (reversed)
            mil_vector_negate(tangent, tangent);
    }
}

} // namespace

mil_entity_result MDLCurve::GetEntity() const {
    mil_entity_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IEntity* entity = nullptr;
    // QueryInterface adds a reference of its own, which passes to the result, so the entity can
    // outlive this wrapper.
    if (mdl_failed(Get()->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity))))
        return MDL_FAIL(result, "ICurve::QueryInterface");
    mdl_take(result.value, entity);
    return result;
}

mil_bool_result MDLCurve::GetLineParams(mil_vector* root, mil_vector* direction) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // Values 0-2 are the root and 3-5 the direction. The direction is the host's even with
    // orientation off, so it can run against the derivative that Evaluate gives for the same line.
    double record[6] = {};
    if (mdl_failed(Get()->get_ILineParams(record)))
        return MDL_FAIL(result, "ICurve::get_ILineParams");
    if (root)
        *root = {record[0], record[1], record[2]};
    if (direction)
        *direction = {record[3], record[4], record[5]};
    result.value = true;
    return result;
}

mil_bool_result MDLCurve::GetCircleParams(mil_vector* centre, mil_vector* axis, double* radius) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // Values 0-2 are the centre, 3-5 the axis and 6 the radius.
    double record[7] = {};
    if (mdl_failed(Get()->get_ICircleParams(record)))
        return MDL_FAIL(result, "ICurve::get_ICircleParams");
    if (centre)
        *centre = {record[0], record[1], record[2]};
    if (axis)
        *axis = {record[3], record[4], record[5]};
    if (radius)
        *radius = record[6];
    result.value = true;
    return result;
}

mil_double_result MDLCurve::GetLength(double start, double end) const {
    mil_double_result result{MIL_OK, 0.0};
    if (!Get())
        return MDL_NULL(result);
    double length = 0.0;
    if (mdl_failed(Get()->GetLength(start, end, &length)))
        return MDL_FAIL(result, "ICurve::GetLength");
    result.value = length;
    return result;
}

mil_bool_result MDLCurve::GetType(int* kind) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    LONG identity = 0;
    if (mdl_failed(Get()->Identity(&identity)))
        return MDL_FAIL(result, "ICurve::Identity");
    // The identity settles the kind in one host call, except for a generic curve, where
    // ResolveType puts four more questions. If none of them is answered with yes, the kind stays
    // MIL_CURVE_GENERAL.
    int answer = kind_of_identity(identity);
    if (answer == MIL_CURVE_GENERAL)
        ResolveType(&answer);
    if (kind)
        *kind = answer;
    result.value = true;
    return result;
}

mil_bool_result MDLCurve::ResolveType(int* kind) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The order decides when several answers are yes: a curve that the host calls both a circle
    // and an ellipse ends up as an ellipse, and a yes to the last question makes it a B-spline
    // whatever came before.
    int answer = MIL_CURVE_GENERAL;
    ICurve* curve = Get();
    // Asked in this order, a later yes overriding an earlier one.
    if (host_says(curve, &ICurve::IsLine))
        answer = MIL_CURVE_LINE;
    if (host_says(curve, &ICurve::IsCircle))
        answer = MIL_CURVE_CIRCLE;
    if (host_says(curve, &ICurve::IsEllipse))
        answer = MIL_CURVE_ELLIPSE;
    if (host_says(curve, &ICurve::IsBCurve))
        answer = MIL_CURVE_BSPLINE;
    if (kind)
        *kind = answer;
    result.value = true;
    return result;
}

mil_bool_result MDLCurve::Evaluate(double t, mil_vector* point, mil_vector* first_derivative) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double record[kEvaluationSize] = {};
    if (mdl_failed(Get()->IEvaluate(t, record)))
        return MDL_FAIL(result, "ICurve::IEvaluate");
    if (point)
        *point = {record[0], record[1], record[2]};
    // The derivative keeps its length, unlike the unit tangent of the longer overload: with
    // orientation off, (2,0,0) becomes (-2,0,0). The parameter t is not mirrored, so the point is
    // the same under both settings.
    if (first_derivative) {
        *first_derivative = {record[3], record[4], record[5]};
        if (!mil_option_on(MIL_OPTION_ORIENTATION))
            mil_vector_negate(first_derivative, first_derivative);
    }
    result.value = true;
    return result;
}

mil_bool_result MDLCurve::GetEndParams(double* start, double* end, bool* closed, bool* periodic) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The outputs are written after the host call has succeeded, so on failure the caller's
    // variables keep their values. Start and end are not exchanged with orientation off, in
    // contrast to the ends of a coedge.
    double t0 = 0.0, t1 = 0.0;
    VARIANT_BOOL is_closed = 0, is_periodic = 0;
    if (mdl_failed(Get()->GetEndParams(&t0, &t1, &is_closed, &is_periodic)))
        return MDL_FAIL(result, "ICurve::GetEndParams");
    if (start)
        *start = t0;
    if (end)
        *end = t1;
    if (closed)
        *closed = is_closed != 0;
    if (periodic)
        *periodic = is_periodic != 0;
    result.value = true;
    return result;
}

mil_bool_result MDLCurve::GetEllipseParams(mil_vector* centre, double* major_radius, mil_vector* major_axis,
                                           double* minor_radius, mil_vector* minor_axis) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The record has 11 values: centre in 0-2, major radius in 3, major axis in 4-6, minor radius
    // in 7 and minor axis in 8-10. Each radius stands before its axis, the reverse of the circle
    // record.
    double record[11] = {};
    if (mdl_failed(Get()->IGetEllipseParams(record)))
        return MDL_FAIL_AS(result, "KV API Failure: [ ICurve::IGetEllipseParamsin ");
    if (centre)
        *centre = {record[0], record[1], record[2]};
    if (major_radius)
        *major_radius = record[3];
    if (major_axis)
        *major_axis = {record[4], record[5], record[6]};
    if (minor_radius)
        *minor_radius = record[7];
    if (minor_axis)
        *minor_axis = {record[8], record[9], record[10]};
    result.value = true;
    return result;
}

mil_curve_result MDLCurve::Copy() const {
    mil_curve_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    ICurve* copy = nullptr;
    if (mdl_failed(Get()->ICopy(&copy)))
        return MDL_FAIL(result, "ICurve::ICopy");
    // The new curve's reference is taken over, not added to, so the result is its sole holder
    // here.
    mdl_take(result.value, copy);
    return result;
}

mil_curve_result MDLCurve::Reverse() const {
    mil_curve_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    ICurve* reversed = nullptr;
    if (mdl_failed(Get()->IReverseCurve(&reversed)))
        return MDL_FAIL(result, "ICurve::IReverseCurve");
    mdl_take(result.value, reversed);
    return result;
}

mil_bool_result MDLCurve::Evaluate(double t, int n, mil_vector* point, mil_vector* derivatives,
                                   mil_vector* tangent) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The record holds the point and at most five derivatives.
    n = n < 0 ? 0 : (n > 5 ? 5 : n);
    // In this overload derivatives[0] is the point and derivatives[i] the i-th derivative, so the
    // caller must provide n + 1 entries. For n = 2 the last entry comes from values 6-8. At the
    // limit of n = 5 the last value read is 17, within the 20 of the record.
    double record[kEvaluationSize] = {};
    if (mdl_failed(Get()->IEvaluate(t, record)))
        return MDL_FAIL(result, "ICurve::IEvaluate");
    const bool reversed = !mil_option_on(MIL_OPTION_ORIENTATION);
    point_and_tangent(record, reversed, point, tangent);
    if (derivatives) {
        for (int i = 0; i <= n; ++i)
            derivatives[i] = {record[3 * i], record[3 * i + 1], record[3 * i + 2]};
        // Entry 1 is the first derivative here, because entry 0 holds the point. It is turned to
        // agree with the tangent, and the higher derivatives are passed on as the host gave them.
        if (reversed && n >= 1)
            mil_vector_negate(&derivatives[1], &derivatives[1]);
    }
    result.value = true;
    return result;
}

mil_bool_result MDLCurve::GetClosestPoint(const mil_vector& point, mil_vector* closest,
                                          double* parameter) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The host returns the point in values 0-2 and its parameter in value 3.
    double answer[4] = {};
    if (mdl_failed(Get()->IGetClosestPointOn(point.x, point.y, point.z, answer)))
        return MDL_FAIL(result, "ICurve::IGetClosestPointOn");
    if (closest)
        *closest = {answer[0], answer[1], answer[2]};
    if (parameter)
        *parameter = answer[3];
    result.value = true;
    return result;
}

mil_bool_result MDLCurve::GetParam(const mil_vector& point, double* parameter) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double answer[4] = {};
    if (mdl_failed(Get()->IGetClosestPointOn(point.x, point.y, point.z, answer)))
        return MDL_FAIL(result, "ICurve::IGetClosestPointOn");
    // This is the parameter of the nearest point on the curve. A point that lies off the curve is
    // not refused, so a caller who must know compares the distance through GetClosestPoint.
    if (parameter)
        *parameter = answer[3];
    result.value = true;
    return result;
}

mil_bool_result MDLCurve::Evaluate2(double t, int n, mil_vector* point, mil_vector* derivatives,
                                    mil_vector* tangent) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The record holds the point and at most five derivatives.
    n = n < 1 ? 1 : (n > 5 ? 5 : n);
    // Here derivatives[0] is the first derivative and the point is left out, so n entries are
    // enough. For n = 3 the last entry comes from values 9-11. The lower limit of n is 1, not 0,
    // because the tangent and the turned entry both need the first derivative.
    double record[kEvaluationSize] = {};
    if (mdl_failed(Get()->IEvaluate2(t, n, record)))
        return MDL_FAIL(result, "ICurve::IEvaluate2");
    const bool reversed = !mil_option_on(MIL_OPTION_ORIENTATION);
    point_and_tangent(record, reversed, point, tangent);
    if (derivatives) {
        for (int i = 0; i < n; ++i)
            derivatives[i] = {record[3 * i + 3], record[3 * i + 4], record[3 * i + 5]};
        // Entry 0 is turned here, where the other overload turns entry 1, since this array starts
        // with the first derivative. The clamp above guarantees that the entry exists.
        if (reversed)
            mil_vector_negate(&derivatives[0], &derivatives[0]);
    }
    result.value = true;
    return result;
}

mil_bool_result MDLCurve::GetBCurveParams(mil_bcurve_info* info, std::vector<double>* knots,
                                          std::vector<double>* controls) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    LONG size = 0;
    // The size counts doubles, header included. It is asked with the same first argument as the
    // data call below, so that the buffer fits the record which that call writes.
    if (mdl_failed(Get()->IGetBCurveParamsSize(1, &size)))
        return MDL_FAIL(result, "ICurve::IGetBCurveParamsSize");
    std::vector<double> record(static_cast<size_t>(size > 0 ? size : 0));
    // The header takes up two doubles, so a smaller record is refused before the copy below reads
    // 16 bytes from it.
    if (size < 2 || mdl_failed(Get()->IGetBCurveParams(1, record.data())))
        return MDL_FAIL(result, "ICurve::IGetBCurveParams");
    // The first two doubles are not numbers but four 32-bit integers packed together. Copying the
    // bytes reads them without a cast between pointer types, and they fill mil_bcurve_info in the
    // order they are stored.
    std::uint32_t halves[4];
    std::memcpy(halves, record.data(), sizeof(halves));
    const mil_bcurve_info read{static_cast<int>(halves[0]), static_cast<int>(halves[1]),
                               static_cast<int>(halves[2]), static_cast<int>(halves[3])};
    // There are order + count knots and dimension * count control values. With order 4, count 6
    // and dimension 3 that is 10 knots in values 2-11 and 18 control values in 12-29, so the
    // record must hold at least 30 doubles.
    const long knot_count = static_cast<long>(read.order) + read.count;
    const long control_count = static_cast<long>(read.dimension) * read.count;
    // The headers come from the host: read nothing beyond the record they describe.
    if (read.order < 0 || read.count < 0 || read.dimension < 0 || size < 2 + knot_count + control_count) {
        result.status = MIL_HOST_FAILURE;
        return result;
    }
    *info = read;
    // All three outputs are written once the sizes have been checked, and none of them may be
    // null. The vectors are replaced and not appended to.
    knots->assign(record.begin() + 2, record.begin() + 2 + knot_count);
    controls->assign(record.begin() + 2 + knot_count, record.begin() + 2 + knot_count + control_count);
    result.value = true;
    return result;
}

MDLCurve MDLCurve::CreateTrimmedCurve(double start, double end) const {
    MDLCurve trimmed;
    if (!Get()) {
        // This result exists only so that the null case can be reported: the method returns a bare
        // curve, and the caller recognises failure by its being empty.
        mil_bool_result result{MIL_OK, false};
        MDL_NULL(result);
        return trimmed;
    }
    mil_vector a = mil_zero_vector, b = mil_zero_vector;
    Evaluate(start, &a, nullptr);
    Evaluate(end, &b, nullptr);
    // The host trims between two points, not two parameters, so the ends are evaluated first. On a
    // closed curve, parameters a full turn apart give the same point twice.
    const double from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    ICurve* piece = nullptr;
    Get()->CreateTrimmedCurve(from, to, &piece);
    mdl_take(trimmed, piece);
    return trimmed;
}

MDLCurve MDLCurve::Convert() const {
    MDLCurve converted;
    kv::ComPtr<ICurve> spline;
    // No failure is reported here: an empty wrapper and a refused conversion both come back as an
    // empty curve. The result is assigned and not taken with mdl_take because spline still holds
    // its own reference and releases it on return.
    if (Get() && Get()->Convert(&spline) == S_OK)
        converted = spline.Get();
    return converted;
}

mil_bool_result MDLCurve::Tessellate(mil_list* points, double tolerance) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double t0 = 0.0, t1 = 0.0;
    // The whole curve is tessellated, from its start to its end parameter. Without these there is
    // nothing to evaluate, and points stays as it was.
    if (!GetEndParams(&t0, &t1, nullptr, nullptr).value)
        return result;
    mil_vector a = mil_zero_vector, b = mil_zero_vector;
    Evaluate(t0, &a, nullptr);
    Evaluate(t1, &b, nullptr);
    const double from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    // The chord tolerance is derived from the one tolerance given: 0.001 makes it 0.1. Both host
    // calls must get the same values, because the first one sizes the buffer that the second one
    // fills.
    const double chord = 100.0 * tolerance;
    LONG count = 0;
    if (Get()->GetTessellationCount(chord, tolerance, from, to, &count) != S_OK || count <= 0)
        return result;
    // The count is in doubles, not points, so 12 means four points. The loop below stops at the
    // last complete triple, and a count of 7 would give two points.
    std::vector<double> values(static_cast<size_t>(count));
    if (Get()->GetTessellationPoints(chord, tolerance, from, to, values.data()) != S_OK)
        return result;
    for (LONG i = 0; i + 2 < count; i += 3)
        points->Add(new mil_vector{values[i], values[i + 1], values[i + 2]});
    // Two points are the least that make a polyline. The whole list is counted, including entries
    // it held before the call, so callers should pass an empty one. The points are allocated one
    // by one and not deleted here.
    result.value = points->GetCount() >= 2;
    return result;
}

mil_bool_result MDLCurve::Transform(const mil_transform& t) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The layout is the matrix row by row in 0-8, the translation in 9-11 and the scale in 12,
    // with the last three left at zero. For example, m[1][2] goes to 3 * 1 + 2 = 5.
    double values[16] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            values[3 * i + j] = t.matrix.m[i][j];
    values[9] = t.translation.x;
    values[10] = t.translation.y;
    values[11] = t.translation.z;
    values[12] = t.scale;
    IKelvane* host = mil_host_app();
    kv::ComPtr<IMathUtility> utility;
    // Without a host or its math utility the answer is false with status MIL_OK, and the curve has
    // not been touched.
    if (!host || host->GetMathUtility(&utility) != S_OK || !utility)
        return result;
    kv::ComPtr<IMathTransform> transform;
    VARIANT data;
    VariantInit(&data);
    data.vt = VT_ARRAY | VT_R8;
    // The array can come back null when memory runs out, so both the filling loop and the
    // transform creation test it first.
    data.parray = SafeArrayCreateVector(VT_R8, 0, 16);
    for (LONG i = 0; data.parray && i < 16; ++i)
        SafeArrayPutElement(data.parray, &i, &values[i]);
    if (data.parray && utility->CreateTransform(data, &transform) == S_OK && transform) {
        // The host answers 1 (S_FALSE) for a curve it did not transform.
        result.value = Get()->ApplyTransform(transform.Get()) != S_FALSE;
    }
    // Frees the array along with the variant, whether or not a transform was made from it. The
    // method is const for the wrapper only: the transform is applied to the host curve itself, so
    // other holders of that curve see the change.
    VariantClear(&data);
    return result;
}
