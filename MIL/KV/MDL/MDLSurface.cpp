/*
 * Answers geometry queries on one host surface: its kind and defining values, points, derivatives
 * and curvatures, parameter ranges, B-spline data and iso curves. The host fills flat arrays of
 * doubles, and the code here cuts them into vectors and scalars by fixed positions, so each
 * position must match the orders or the kind that was asked for. Several queries also turn
 * directions round when MIL_OPTION_ORIENTATION is off. The kind-specific queries first ask the
 * host whether the surface is of that kind and answer MIL_WRONG_GEOMETRY if not. Most outputs are
 * written only after the host calls have succeeded, and the record's value turns true last.
 */
#include "MIL/KV/MDL/MDLSurface.h"

#include "MIL/KV/MDL/MDLCurve.h"
#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilOptions.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MDLSurface.cpp";

// Room for the point, its derivatives up to order (2, 2) and the normal.
constexpr int kEvaluationSize = 30;

// The index counts vectors, not doubles: index 2 reads values[6] to values[8]. The caller must
// make sure the array reaches that far.
mil_vector vector_at(const double* values, int index) {
    return {values[3 * index], values[3 * index + 1], values[3 * index + 2]};
}

// Source and target are the same vector, so the original direction is gone afterwards.
void negate(mil_vector* v) {
    mil_vector_negate(v, v);
}

// Asks one of the host's yes/no kind queries; a failing call counts as no.
bool host_says(ISurface* surface, HRESULT (ISurface::*query)(VARIANT_BOOL*)) {
    VARIANT_BOOL yes = 0;
    return (surface->*query)(&yes) == S_OK && yes == 1;
}

// The host's boundary kind of a periodic parameter direction.

// Whether either boundary of the direction (0 u, 1 v) is periodic; failures reported for the caller.
bool periodic_in(const MDLSurface& surface, LONG direction, const mdl_failure& failure) {
    // This record only serves the reporting helpers. Its status is dropped, so a caller sees false
    // both for a direction that is not periodic and for a failure.
    mil_bool_result result{MIL_OK, false};
    if (!surface.Get()) {
        MDL_NULL(result);
        return false;
    }
    double range[4] = {};
    kv::ComPtr<ISurfaceParameterization> parameterization;
    // An S_OK answer without an object counts as a failure too, because the boundary queries below
    // need the object.
    if (mdl_failed(surface->IParameterization(range, &parameterization)) || !parameterization) {
        mdl_fail(result, failure, kSource, __LINE__);
        return false;
    }
    bool periodic = false;
    // One periodic end is enough. An end whose query fails counts as not periodic and is not
    // reported, so the other end can still decide.
    for (LONG end = 0; end < 2; ++end) {
        LONG kind = 0;
        if (parameterization->GetBoundaryKind(direction, end, &kind) == S_OK &&
            kind == kv::host::kBoundaryPeriodic)
            periodic = true;
    }
    return periodic;
}

} // namespace

// Reads two 32-bit integers that the host stored in the eight bytes of one double. The double's
// numeric value means nothing here; a slot holding the integers 4 and 3 in memory order gives low
// 4 and high 3.
void mil_unpack_pair(double packed, int* low, int* high) {
    std::uint32_t halves[2];
    static_assert(sizeof(halves) == sizeof(double));
    // Copying the bytes keeps the bit pattern and avoids reading a double through an integer
    // pointer, which the language does not allow.
    std::memcpy(halves, &packed, sizeof(halves));
    *low = static_cast<int>(halves[0]);
    *high = static_cast<int>(halves[1]);
}

// Decodes a record laid out as four packed headers, the u knots, the v knots and then the points.
// It returns false for a missing, short or inconsistent record; info may then already hold the
// header values, so a caller must clear it or ignore it.
bool mil_bsurf_info_read(const double* record, long size, mil_bsurf_info* info) {
    *info = mil_bsurf_info();
    // The four packed slots must be present before any of them is read.
    constexpr long kHeaders = 4;
    if (!record || size < kHeaders)
        return false;
    int spare = 0;
    mil_unpack_pair(record[0], &info->u_order, &info->v_order);
    mil_unpack_pair(record[1], &info->u_count, &info->v_count);
    mil_unpack_pair(record[2], &info->u_periodic, &info->v_periodic);
    // The last header carries one useful integer; the other half is read only because the slot
    // holds a pair.
    mil_unpack_pair(record[3], &info->dimension, &spare);
    // Negative counts would turn into negative lengths below. Dimension 3 means plain points, and
    // 4 means points followed by a weight.
    if (info->u_order < 0 || info->v_order < 0 || info->u_count < 0 || info->v_count < 0 ||
        (info->dimension != 3 && info->dimension != 4))
        return false;
    // A periodic direction has one knot more than it has points, any other has points plus order.
    // With 5 points and order 4 that is 6 knots when periodic and 9 when not.
    const long u_knots =
        info->u_periodic ? info->u_count + 1L : info->u_count + static_cast<long>(info->u_order);
    const long v_knots =
        info->v_periodic ? info->v_count + 1L : info->v_count + static_cast<long>(info->v_order);
    // For example, counts 5 and 6 with orders 4 and 4, neither direction periodic and dimension 3,
    // need 4 + 9 + 10 + 30 * 3 = 113 doubles.
    const long points = static_cast<long>(info->u_count) * info->v_count;
    // The headers come from the host: read nothing beyond the record they describe.
    if (size < kHeaders + u_knots + v_knots + points * info->dimension)
        return false;
    // From here on the reading position only moves forward, so the blocks must be taken in the
    // order u knots, v knots, points.
    const double* at = record + kHeaders;
    info->u_knots.assign(at, at + u_knots);
    at += u_knots;
    info->v_knots.assign(at, at + v_knots);
    at += v_knots;
    info->points.reserve(points);
    // The step is the dimension, so a weight is skipped over together with its point. Coordinates
    // are stored as they stand in the record, not divided by the weight, and weights stays empty
    // for dimension 3.
    for (long i = 0; i < points; ++i, at += info->dimension) {
        info->points.push_back({at[0], at[1], at[2]});
        if (info->dimension == 4)
            info->weights.push_back(at[3]);
    }
    return true;
}

mil_entity_result MDLSurface::GetEntity() const {
    mil_entity_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IEntity* entity = nullptr;
    if (mdl_failed(Get()->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity))))
        return MDL_FAIL(result, "ISurface::QueryInterface");
    mdl_take(result.value, entity);
    return result;
}

// The record holds the new surface the host made, not another reference to this one.
mil_surface_result MDLSurface::Copy() const {
    mil_surface_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    ISurface* copy = nullptr;
    if (mdl_failed(Get()->ICopy(&copy)))
        return MDL_FAIL(result, "ISurface::ICopy");
    mdl_take(result.value, copy);
    return result;
}

mil_bool_result MDLSurface::GetPlaneParams(mil_vector* root, mil_vector* normal) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    VARIANT_BOOL yes = 0;
    if (mdl_failed(Get()->IsPlane(&yes)))
        return MDL_FAIL(result, "ISurface::IsPlane");
    // Being another kind of surface is an ordinary answer and not a host failure, so the status is
    // set without a report.
    if (yes == 0) {
        result.status = MIL_WRONG_GEOMETRY;
        return result;
    }
    double record[6] = {};
    if (mdl_failed(Get()->get_IPlaneParams(record)))
        return MDL_FAIL(result, "ISurface::get_IPlaneParams");
    // The plane record has the normal first and the root point second, the reverse of this
    // method's parameter order.
    mil_vector n = vector_at(record, 0);
    if (!mil_option_on(MIL_OPTION_ORIENTATION))
        negate(&n);
    mil_vector_copy_out(&n, normal);
    const mil_vector r = vector_at(record, 1);
    mil_vector_copy_out(&r, root);
    result.value = true;
    return result;
}

// Serves cylinders as well as cones, a cylinder being given as a cone of half angle 0. The record
// holds the origin in 0 to 2, the axis in 3 to 5, the radius in 6 and the half angle in 7.
mil_bool_result MDLSurface::GetConeParams(mil_vector* origin, double* radius, double* half_angle,
                                          mil_vector* axis) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    VARIANT_BOOL cylinder = 0, cone = 0;
    if (mdl_failed(Get()->IsCylinder(&cylinder)))
        return MDL_FAIL(result, "ISurface::IsCylinder");
    if (mdl_failed(Get()->IsCone(&cone)))
        return MDL_FAIL(result, "ISurface::IsCone");
    // Both kinds are asked for before the decision, so a failure of either query ends the call
    // even when the other would have said yes.
    if (cylinder == 0 && cone == 0) {
        result.status = MIL_WRONG_GEOMETRY;
        return result;
    }
    double record[8] = {};
    if (cylinder != 0) {
        if (mdl_failed(Get()->get_ICylinderParams(record)))
            return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::get_ICylinderParams in ");
        // Sets the half angle slot explicitly, so the shared code below can read it for both
        // kinds.
        record[7] = 0.0;
    } else if (mdl_failed(Get()->get_IConeParams(record))) {
        return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::get_IConeParams in ");
    }
    const mil_vector o = vector_at(record, 0);
    mil_vector a = vector_at(record, 1);
    // The host's cone axis points toward the apex; the layer's cones point away from it.
    if (cylinder == 0)
        negate(&a);
    mil_vector_copy_out(&o, origin);
    mil_vector_copy_out(&a, axis);
    if (radius)
        *radius = record[6];
    if (half_angle)
        *half_angle = record[7];
    result.value = true;
    return result;
}

mil_bool_result MDLSurface::GetTorusParams(mil_vector* centre, double* first_radius, double* second_radius,
                                           mil_vector* axis) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    VARIANT_BOOL yes = 0;
    if (mdl_failed(Get()->IsTorus(&yes)))
        return MDL_FAIL(result, "ISurface::IsTorus");
    if (yes == 0) {
        result.status = MIL_WRONG_GEOMETRY;
        return result;
    }
    double record[8] = {};
    if (mdl_failed(Get()->get_ITorusParams(record)))
        return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::get_ITorusParams in ");
    // The record has the centre, then the axis, then the two radii at 6 and 7. The axis is passed
    // on as the host gives it, whatever the orientation option says.
    const mil_vector c = vector_at(record, 0), a = vector_at(record, 1);
    mil_vector_copy_out(&c, centre);
    mil_vector_copy_out(&a, axis);
    if (first_radius)
        *first_radius = record[6];
    if (second_radius)
        *second_radius = record[7];
    result.value = true;
    return result;
}

mil_bool_result MDLSurface::GetSphereParams(mil_vector* centre, double* radius) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    VARIANT_BOOL yes = 0;
    if (mdl_failed(Get()->IsSphere(&yes)))
        return MDL_FAIL(result, "ISurface::IsSphere");
    if (yes == 0) {
        result.status = MIL_WRONG_GEOMETRY;
        return result;
    }
    // Four doubles suffice: the centre in 0 to 2 and the radius in 3.
    double record[4] = {};
    if (mdl_failed(Get()->get_ISphereParams(record)))
        return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::get_ISphereParams in ");
    const mil_vector c = vector_at(record, 0);
    mil_vector_copy_out(&c, centre);
    if (radius)
        *radius = record[3];
    result.value = true;
    return result;
}

// Evaluates the surface with derivatives up to the given orders. The host's array holds (nu + 1) *
// (nv + 1) vectors, the point being the first, and then the normal.
mil_bool_result MDLSurface::Evaluate(double u, double v, int nu, int nv, mil_vector* point,
                                     mil_vector* derivatives, mil_vector* normal) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // Orders outside 0 to 2 are clamped, not refused, because the buffer has room for no more than
    // (2, 2): nine vectors and the normal, 30 doubles.
    nu = nu < 0 ? 0 : (nu > 2 ? 2 : nu);
    nv = nv < 0 ? 0 : (nv > 2 ? 2 : nv);
    double values[kEvaluationSize] = {};
    if (mdl_failed(Get()->IEvaluate(u, v, nu, nv, values)))
        return MDL_FAIL(result, "ISurface::IEvaluate");
    // The count is also the index of the normal. Orders (2, 1) give 6 vectors, so the normal is in
    // doubles 18 to 20.
    const int count = (nu + 1) * (nv + 1);
    const bool reversed = !mil_option_on(MIL_OPTION_ORIENTATION);
    const mil_vector p = vector_at(values, 0);
    mil_vector_copy_out(&p, point);
    if (derivatives) {
        // Entry 0 is the point again, so the caller's array follows the host's indexing.
        for (int i = 0; i < count; ++i)
            derivatives[i] = vector_at(values, i);
        const int order = nu > nv ? nu : nv;
        if (reversed && order == 1) {
            negate(&derivatives[1]);
            negate(&derivatives[2]);
        } else if (reversed && order == 2) {
            negate(&derivatives[1]);
            negate(&derivatives[3]);
        }
    }
    if (normal) {
        const mil_vector raw = vector_at(values, count);
        // Normalising comes before the turn, which changes the direction and keeps the length.
        mil_vector_normalise(normal, &raw);
        if (reversed)
            negate(normal);
    }
    result.value = true;
    return result;
}

// Fetches the B-spline record in two steps, first its size and then its contents. The info pointer
// must not be null, as it is cleared before anything is checked; after a failure it is left empty.
mil_bool_result MDLSurface::GetBSurfParams(mil_bsurf_info* info) const {
    mil_bool_result result{MIL_OK, false};
    *info = mil_bsurf_info();
    if (!Get())
        return MDL_NULL(result);
    double range[4] = {};
    kv::ComPtr<ISurfaceParameterization> parameterization; // only the range is read
    if (mdl_failed(Get()->IParameterization(range, &parameterization)))
        return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::IParameterization in ");
    LONG size = 0;
    if (mdl_failed(Get()->IGetBSurfParamsSize(1, &size)))
        return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::IGetBSurfParamsSize in ");
    // A size of zero or less leaves nothing to read and would not do as a vector length. The host
    // call itself succeeded, so the status is set without a report.
    if (size <= 0) {
        result.status = MIL_HOST_FAILURE;
        return result;
    }
    std::vector<double> record(static_cast<size_t>(size));
    // The record is decoded only if the host filled it. The reader may have stored headers before
    // refusing, so info is cleared again on this path.
    if (mdl_failed(Get()->IGetBSurfParams(1, record.data())) ||
        !mil_bsurf_info_read(record.data(), size, info)) {
        *info = mil_bsurf_info();
        result.status = MIL_HOST_FAILURE;
        return result;
    }
    result.value = true;
    return result;
}

mil_bool_result MDLSurface::EvalAtUVParam(double u, double v, mil_vector* point, mil_vector* normal) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double values[kEvaluationSize] = {};
    if (mdl_failed(Get()->IEvaluate(u, v, 0, 0, values)))
        return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::IEvaluate ");
    // With orders (0, 0) the point is the sole vector before the normal, which therefore has index
    // 1.
    const mil_vector p = vector_at(values, 0), raw = vector_at(values, 1);
    mil_vector_copy_out(&p, point);
    if (normal) {
        mil_vector_normalise(normal, &raw);
        if (!mil_option_on(MIL_OPTION_ORIENTATION))
            negate(normal);
    }
    result.value = true;
    return result;
}

mil_bool_result MDLSurface::EvalAtUVParam(double u, double v, mil_vector* du, mil_vector* dv,
                                          mil_vector* point, mil_vector* normal) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double values[kEvaluationSize] = {};
    // Orders (1, 1) give four vectors, so the normal has index 4. The u derivative is at 1 and the
    // v derivative at 2; entry 3 is not used.
    if (mdl_failed(Get()->IEvaluate(u, v, 1, 1, values)))
        return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::IEvaluate ");
    const bool reversed = !mil_option_on(MIL_OPTION_ORIENTATION);
    mil_vector a = vector_at(values, 1), b = vector_at(values, 2), n;
    const mil_vector p = vector_at(values, 0), raw = vector_at(values, 4);
    mil_vector_normalise(&n, &raw);
    // Both derivatives turn together with the normal, while the point stays. This works on local
    // copies, so the outputs receive finished values.
    if (reversed) {
        negate(&a);
        negate(&b);
        negate(&n);
    }
    mil_vector_copy_out(&a, du);
    mil_vector_copy_out(&b, dv);
    mil_vector_copy_out(&p, point);
    mil_vector_copy_out(&n, normal);
    result.value = true;
    return result;
}

// Gives one first derivative, chosen by which: 1 asks for v, and any other value for u. The
// derivative and the normal keep the host's direction, unlike in the other two overloads, which
// follow the orientation option.
mil_bool_result MDLSurface::EvalAtUVParam(double u, double v, int which, mil_vector* derivative,
                                          mil_vector* point, mil_vector* normal) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The u derivative comes with orders (1, 0), the v derivative with (1, 1).
    const bool along_v = which == 1;
    double values[kEvaluationSize] = {};
    if (mdl_failed(Get()->IEvaluate(u, v, 1, along_v ? 1 : 0, values)))
        return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::IEvaluate ");
    // Both positions depend on the orders asked for. Orders (1, 0) give two vectors, so the u
    // derivative is at 1 and the normal at 2; orders (1, 1) give four, so the v derivative is at 2
    // and the normal at 4.
    const mil_vector d = vector_at(values, along_v ? 2 : 1), p = vector_at(values, 0),
                     raw = vector_at(values, along_v ? 4 : 2);
    mil_vector n;
    mil_vector_normalise(&n, &raw);
    mil_vector_copy_out(&d, derivative);
    mil_vector_copy_out(&p, point);
    mil_vector_copy_out(&n, normal);
    result.value = true;
    return result;
}

mil_bool_result MDLSurface::EvalAtPos(const mil_vector& point, mil_vector* first_direction,
                                      double* first_curvature, mil_vector* second_direction,
                                      double* second_curvature, mil_vector* normal) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // Eleven doubles: the normal, the two directions, and the two curvatures at 9 and 10, each
    // curvature belonging to the direction of the same rank.
    double values[11] = {};
    if (mdl_failed(Get()->IEvaluateAtPoint(point.x, point.y, point.z, values)))
        return MDL_FAIL(result, "ISurface::IEvaluateAtPoint");
    const mil_vector n = vector_at(values, 0), d1 = vector_at(values, 1), d2 = vector_at(values, 2);
    mil_vector_copy_out(&n, normal);
    mil_vector_copy_out(&d1, first_direction);
    mil_vector_copy_out(&d2, second_direction);
    if (first_curvature)
        *first_curvature = values[9];
    if (second_curvature)
        *second_curvature = values[10];
    result.value = true;
    return result;
}

mil_bool_result MDLSurface::GetCurvatures(double u, double v, mil_vector* first_direction,
                                          double* first_curvature, mil_vector* second_direction,
                                          double* second_curvature, mil_vector* normal) const {
    mil_vector point;
    // The host's curvature query takes a position in space, so the parameters are first turned
    // into a point. A failure here has already been reported by the inner call, and its record is
    // passed on as it is.
    const mil_bool_result at = EvalAtUVParam(u, v, &point, nullptr);
    if (at.status != MIL_OK)
        return at;
    return EvalAtPos(point, first_direction, first_curvature, second_direction, second_curvature, normal);
}

// Gives the curvatures at the middle of the parameter range. Both pointers are required, and both
// values stay at -1 when the call fails.
mil_bool_result MDLSurface::GetCurvatures(double* first_curvature, double* second_curvature) const {
    mil_bool_result result{MIL_OK, false};
    *first_curvature = -1.0;
    *second_curvature = -1.0;
    if (!Get())
        return MDL_NULL(result);
    mil_par_box range;
    GetUVRange(&range);
    // A u range from 0 to 4 and a v range from 1 to 2 give the parameters 2 and 1.5.
    const double u = (range.u.low + range.u.high) / 2.0, v = (range.v.low + range.v.high) / 2.0;
    double values[kEvaluationSize] = {};
    if (mdl_failed(Get()->IEvaluate(u, v, 2, 2, values)))
        return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::IEvaluate ");
    double at_point[11] = {};
    // Only the first three doubles of the evaluation, the point, are used; they lead to the host's
    // query by position.
    if (mdl_failed(Get()->IEvaluateAtPoint(values[0], values[1], values[2], at_point)))
        return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::IEvaluateAtPoint ");
    *first_curvature = at_point[9];
    *second_curvature = at_point[10];
    result.value = true;
    return result;
}

mil_bool_result MDLSurface::GetParam(const mil_vector& point, double* uv) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The caller's array goes straight to the host, so it must have room for the parameters the
    // host writes.
    if (mdl_failed(Get()->IReverseEvaluate(point.x, point.y, point.z, uv)))
        return MDL_FAIL(result, "ISurface::IReverseEvaluate");
    result.value = true;
    return result;
}

mil_bool_result MDLSurface::GetUVRange(mil_par_box* range) const {
    mil_bool_result result{MIL_OK, false};
    // Emptying the box first means a caller that does not look at the status finds an empty range,
    // not old values. The pointer must not be null.
    mil_par_box_init_empty(range);
    if (!Get())
        return MDL_NULL(result);
    double record[4] = {};
    kv::ComPtr<ISurfaceParameterization> parameterization; // only the range is read
    if (mdl_failed(Get()->IParameterization(record, &parameterization)))
        return MDL_FAIL_AS(result, "KV\tAPI Failure: [ ISurface::IParameterization ");
    // The host's record holds both lower bounds and then both upper ones, so the pairs interleave:
    // 0, 1, 4, 2 means u from 0 to 4 and v from 1 to 2.
    mil_interval_make(&range->u, record[0], record[2]);
    mil_interval_make(&range->v, record[1], record[3]);
    result.value = true;
    return result;
}

mil_bool_result MDLSurface::GetClosestPoint(const mil_vector& point, mil_vector* closest) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double answer[3] = {};
    if (mdl_failed(Get()->IGetClosestPointOn(point.x, point.y, point.z, answer)))
        return MDL_FAIL(result, "ISurface::IGetClosestPointOn");
    const mil_vector c{answer[0], answer[1], answer[2]};
    mil_vector_copy_out(&c, closest);
    result.value = true;
    return result;
}

// Asks the host's kind queries in turn and takes the first yes. A cylinder is given as a cone, in
// line with GetConeParams.
mil_bool_result MDLSurface::GetType(int* kind) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    result.value = true;
    ISurface* surface = Get();
    const struct {
        HRESULT (ISurface::*query)(VARIANT_BOOL*);
        int kind;
    } queries[] = {
        {&ISurface::IsPlane, MIL_SURFACE_PLANE},     {&ISurface::IsCylinder, MIL_SURFACE_CONE},
        {&ISurface::IsCone, MIL_SURFACE_CONE},       {&ISurface::IsTorus, MIL_SURFACE_TORUS},
        {&ISurface::IsSphere, MIL_SURFACE_SPHERE},   {&ISurface::IsRevolved, MIL_SURFACE_REVOLUTION},
        {&ISurface::IsSwept, MIL_SURFACE_EXTRUSION},
    };
    // Free form is the answer when no query says yes. As a failing query counts as no, it can also
    // stand for a surface the host could not classify, and nothing is reported then.
    int answer = MIL_SURFACE_FREE_FORM;
    for (const auto& q : queries) {
        if (host_says(surface, q.query)) {
            answer = q.kind;
            break;
        }
    }
    if (kind)
        *kind = answer;
    return result;
}

bool MDLSurface::IsPeriodic_U() const {
    // The failure is built here and not in the helper, so its text names this method as the one
    // reporting.
    return periodic_in(*this, 0, MDL_CALL_AS("KV\tAPI Failure: [ ISurface::IParameterization "));
}

bool MDLSurface::IsPeriodic_V() const {
    return periodic_in(*this, 1, MDL_CALL_AS("KV\tAPI Failure: [ ISurface::IParameterization "));
}

// The outcome is read from curve, which is cleared before the other checks and so is null unless
// the host made a curve. Directions other than 0 and 1 are turned away before the host is asked,
// and nothing is reported on these paths.
mil_bool_result MDLSurface::MakeIsoCurve(int direction, double parameter, MDLCurve* curve) const {
    mil_bool_result result{MIL_OK, false};
    if (!curve)
        return result;
    *curve = nullptr;
    if (!Get() || (direction != 0 && direction != 1))
        return result;
    // The local pointer owns the host's reference and drops it at the end of the method; the
    // caller's holder takes its own.
    kv::ComPtr<ICurve> iso;
    if (Get()->MakeIsoCurve(direction, parameter, &iso) == S_OK)
        *curve = iso.Get();
    return result;
}

mil_bool_result MDLSurface::Validate() const {
    return {MIL_OK, false};
}
