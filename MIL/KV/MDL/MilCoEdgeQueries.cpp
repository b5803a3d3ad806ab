/*
 * Answers questions about a coedge: points, tangents and face normals along it, its vertices and
 * neighbours, and how the two faces beside it meet. Tangents and normals at the start, middle or
 * end first get a parameter from param_of and hand that record, status included, to a shared
 * helper, so a failed lookup passes straight through. Convexity builds on the rest:
 * mil_coedge_convexity evaluates the coedge and its partner, adds the normal curvature on both
 * faces and classifies the pair. Nothing is cached between calls.
 */
#include "MIL/KV/MDL/MilCoEdgeQueries.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/MilComList.h"

#include <algorithm>
#include <cmath>

namespace {

// The layer's zero tolerance and its second, finer one; their ratio is the curvature tolerance.
constexpr double kZeroTol = 1e-8;
constexpr double kFineTol = 1e-11;
// Comes to 1e-3: in mil_coedge_convexity a curvature between -0.001 and 0.001 counts as flat.
constexpr double kCurvatureTol = kFineTol / kZeroTol;
// The full turn a negative convexity angle is lifted by: the layer's own rounding of 2 pi, on purpose
// (it is neither mil_two_pi nor the nearest double), so the angles it hands out stay the same.
constexpr double kFullTurn = 6.2831853071796;

enum class At { start, mid, end };

// The coedge's parameter at its start, middle or end.
mil_double_result param_of(const MDLCoEdge& coedge, At where) {
    mil_double_result result{MIL_OK, 0.0};
    double start = 0.0, end = 0.0;
    const mil_bool_result params = coedge.GetStartEndParamsPos(&start, &end, nullptr, nullptr);
    result.status = params.status;
    // The middle is the mean of the two parameters, 4 for a range from 2 to 6, which need not be
    // halfway along the curve's length.
    if (params.status == MIL_OK)
        result.value = where == At::start ? start : (where == At::end ? end : (start + end) / 2.0);
    return result;
}

// Takes the parameter as a result record, so a failed param_of skips the evaluation and its status
// comes back with a zero vector. tangent_at and normal_at keep the same rule.
mil_vector_result point_at(const MDLCoEdge& coedge, mil_double_result t) {
    mil_vector_result result{t.status, mil_zero_vector};
    if (t.status == MIL_OK)
        result.status = coedge.GetParamInfo(t.value, &result.value, nullptr).status;
    if (result.status != MIL_OK)
        result.value = mil_zero_vector;
    return result;
}

mil_vector_result tangent_at(const MDLCoEdge& coedge, mil_double_result t) {
    mil_vector_result result{t.status, mil_zero_vector};
    if (t.status == MIL_OK)
        result.status = coedge.GetParamInfo(t.value, nullptr, &result.value).status;
    if (result.status != MIL_OK)
        result.value = mil_zero_vector;
    return result;
}

mil_vector_result normal_at(const MDLCoEdge& coedge, mil_double_result t) {
    const mil_vector_result point = point_at(coedge, t);
    if (point.status != MIL_OK)
        return point;
    mil_vector_result result{MIL_OK, mil_zero_vector};
    MDLFace face;
    result.status = mil_coedge_get_face(coedge, &face);
    if (result.status != MIL_OK)
        return result;
    result = mil_face_normal_at(face, point.value);
    if (result.status != MIL_OK)
        result.value = mil_zero_vector;
    return result;
}

double cos_between(const mil_vector& a, const mil_vector& b) {
    mil_vector ua, ub;
    mil_vector_unit(&ua, &a);
    mil_vector_unit(&ub, &b);
    // Rounding can push the product of two unit vectors just past 1, hence the clamp. (1, 0, 0)
    // and (1, 1, 0) give about 0.7071.
    return std::clamp(mil_vector_dot(&ua, &ub), -1.0, 1.0);
}

mil_bool_result convexity_at(const MDLCoEdge& coedge, At where, unsigned* kind, double* angle) {
    mil_bool_result result{MIL_OK, false};
    *kind = MIL_CONVEXITY_UNCLASSIFIED;
    *angle = 0.0;
    const mil_coedge_result partner = coedge.GetPartner();
    if (partner.status != MIL_OK) {
        result.status = partner.status;
        return result;
    }
    // A coedge without a partner is not an error: the answer is MIL_OK with false, and kind and
    // angle keep the values set above.
    if (partner.value == nullptr)
        return result;
    // The partner runs the other way: its end meets the coedge's start.
    const At across = where == At::start ? At::end : (where == At::end ? At::start : At::mid);
    // Both parameters must name the same spot on the edge. For the start of a coedge running from
    // 0 to 5, a is 0 and b is the partner's end parameter.
    const mil_double_result a = param_of(coedge, where), b = param_of(partner.value, across);
    if (a.status != MIL_OK) {
        result.status = a.status;
        return result;
    }
    if (b.status != MIL_OK) {
        result.status = b.status;
        return result;
    }
    return mil_coedge_convexity(coedge, a.value, b.value, kind, angle);
}

} // namespace

mil_bool_result mil_coedge_start_end_params(const MDLCoEdge& coedge, double* start, double* end,
                                            mil_vector* start_point, mil_vector* end_point) {
    return coedge.GetStartEndParamsPos(start, end, start_point, end_point);
}

mil_double_result mil_coedge_mid_param(const MDLCoEdge& coedge) {
    return param_of(coedge, At::mid);
}

mil_vector_result mil_coedge_start_point(const MDLCoEdge& coedge) {
    mil_vector_result result{MIL_OK, mil_zero_vector};
    result.status = coedge.GetStartEndParamsPos(nullptr, nullptr, &result.value, nullptr).status;
    if (result.status != MIL_OK)
        result.value = mil_zero_vector;
    return result;
}

mil_vector_result mil_coedge_end_point(const MDLCoEdge& coedge) {
    mil_vector_result result{MIL_OK, mil_zero_vector};
    result.status = coedge.GetStartEndParamsPos(nullptr, nullptr, nullptr, &result.value).status;
    if (result.status != MIL_OK)
        result.value = mil_zero_vector;
    return result;
}

mil_vector_result mil_coedge_mid_point(const MDLCoEdge& coedge) {
    return point_at(coedge, param_of(coedge, At::mid));
}

mil_vector_result mil_coedge_point_at(const MDLCoEdge& coedge, double t) {
    return point_at(coedge, {MIL_OK, t});
}

mil_vector_result mil_coedge_start_tangent(const MDLCoEdge& coedge) {
    return tangent_at(coedge, param_of(coedge, At::start));
}

mil_vector_result mil_coedge_end_tangent(const MDLCoEdge& coedge) {
    return tangent_at(coedge, param_of(coedge, At::end));
}

mil_vector_result mil_coedge_mid_tangent(const MDLCoEdge& coedge) {
    return tangent_at(coedge, param_of(coedge, At::mid));
}

mil_vector_result mil_coedge_tangent_at(const MDLCoEdge& coedge, double t) {
    return tangent_at(coedge, {MIL_OK, t});
}

mil_vector_result mil_coedge_start_normal(const MDLCoEdge& coedge) {
    return normal_at(coedge, param_of(coedge, At::start));
}

mil_vector_result mil_coedge_end_normal(const MDLCoEdge& coedge) {
    return normal_at(coedge, param_of(coedge, At::end));
}

mil_vector_result mil_coedge_mid_normal(const MDLCoEdge& coedge) {
    return normal_at(coedge, param_of(coedge, At::mid));
}

mil_vector_result mil_coedge_normal_at(const MDLCoEdge& coedge, double t) {
    return normal_at(coedge, {MIL_OK, t});
}

void mil_coedge_evaluate(const MDLCoEdge& coedge, mil_bool_result* result, double t, mil_vector* point,
                         mil_vector* tangent, mil_vector* normal) {
    // Evaluated into a local because the normal needs the point even when the caller does not ask
    // for it.
    mil_vector p = mil_zero_vector;
    *result = coedge.GetParamInfo(t, &p, tangent);
    if (point)
        *point = p;
    // When no normal is wanted, the record from GetParamInfo is the final answer; when that call
    // failed, normal is left unwritten.
    if (!normal || result->status != MIL_OK)
        return;
    MDLFace face;
    result->status = mil_coedge_get_face(coedge, &face);
    if (result->status != MIL_OK) {
        result->value = false;
        return;
    }
    const mil_vector_result n = mil_face_normal_at(face, p);
    result->status = n.status;
    result->value = n.status == MIL_OK;
    *normal = n.value;
}

mil_bool_result mil_coedge_param_uv(const MDLCoEdge& coedge, const double* t, double* uv) {
    // The way to uv is by position: the parameter gives a point, and the face's surface is then
    // asked for the uv of that point. t is read at once and must not be null.
    const mil_vector_result point = point_at(coedge, {MIL_OK, *t});
    if (point.status != MIL_OK)
        return {point.status, false};
    MDLFace face;
    const mil_status found = mil_coedge_get_face(coedge, &face);
    if (found != MIL_OK)
        return {found, false};
    const mil_surface_result surface = face.GetSurface();
    if (surface.status != MIL_OK)
        return {surface.status, false};
    return surface.value.GetParam(point.value, uv);
}

mil_double_result mil_coedge_normal_curvature(const MDLCoEdge& coedge, double t) {
    mil_double_result result{MIL_OK, 0.0};
    mil_vector point, tangent;
    const mil_bool_result at = coedge.GetParamInfo(t, &point, &tangent);
    if (at.status != MIL_OK) {
        result.status = at.status;
        return result;
    }
    MDLFace face;
    result.status = mil_coedge_get_face(coedge, &face);
    if (result.status != MIL_OK)
        return result;
    const mil_surface_result surface = face.GetSurface();
    if (surface.status != MIL_OK) {
        result.status = surface.status;
        return result;
    }
    mil_vector d1, d2;
    double k1 = 0.0, k2 = 0.0;
    const mil_bool_result curvatures = surface.value.EvalAtPos(point, &d1, &k1, &d2, &k2, nullptr);
    if (curvatures.status != MIL_OK) {
        result.status = curvatures.status;
        return result;
    }
    const double c1 = cos_between(tangent, d1), c2 = cos_between(tangent, d2);
    // Euler's formula: each principal curvature is weighted by the squared cosine between its
    // direction and the tangent. With k1 = 0.5, k2 = 0 and the tangent at 45 degrees to d1, the
    // result is 0.5 * 0.5 = 0.25.
    result.value = k1 * c1 * c1 + k2 * c2 * c2;
    // The sign is turned round when the face's sense is false, so that it follows the face and not
    // the bare surface; the convexity test compares the signs of two faces.
    if (!face.GetSense().value)
        result.value = -result.value;
    return result;
}

mil_bool_result mil_coedge_extreme_points(const MDLCoEdge& coedge, const mil_vector& direction,
                                          mil_vector* high, mil_vector* low) {
    mil_bool_result result{MIL_OK, false};
    double start = 0.0, end = 0.0;
    mil_vector first;
    result = coedge.GetStartEndParamsPos(&start, &end, &first, nullptr);
    if (result.status != MIL_OK)
        return result;
    mil_vector top = first, bottom = first;
    for (int i = 0; i <= 20; ++i) {
        // Twenty equal steps give 21 samples, both ends included; from 0 to 10, i = 5 is 2.5. The
        // answers are sampled points and are not refined between samples.
        const mil_vector_result r = point_at(coedge, {MIL_OK, start + (end - start) * i / 20.0});
        // high and low are written after the loop, so a failed sample leaves them untouched.
        if (r.status != MIL_OK) {
            result.status = r.status;
            result.value = false;
            return result;
        }
        mil_vector d;
        // A sample is lower when the way to it from bottom makes more than a right angle with
        // direction. The 1e-4 margin on the cosine keeps nearly perpendicular moves from counting.
        if (cos_between(*mil_vector_subtract(&d, &r.value, &bottom), direction) + 1e-4 < 0.0)
            bottom = r.value;
        // The difference now runs from the sample to top, so a negative cosine means the sample is
        // higher. With direction (0, 0, 1), top at (0, 0, 1) and the sample at (0, 0, 3), the
        // cosine is -1 and top moves.
        if (cos_between(*mil_vector_subtract(&d, &top, &r.value), direction) + 1e-4 < 0.0)
            top = r.value;
    }
    *high = top;
    *low = bottom;
    result.value = true;
    return result;
}

mil_bool_result mil_coedge_sense(const MDLCoEdge& coedge) {
    return coedge.GetSense();
}

MDLVertex mil_coedge_start_vertex(const MDLCoEdge& coedge) {
    const MDLEdge edge = coedge.GetEdge().value;
    // A true sense means the coedge runs with its edge; otherwise the edge's two vertices swap
    // roles. mil_coedge_end_vertex must stay the mirror of this.
    return coedge.GetSense().value ? edge.GetStartVertex().value : edge.GetEndVertex().value;
}

MDLVertex mil_coedge_end_vertex(const MDLCoEdge& coedge) {
    const MDLEdge edge = coedge.GetEdge().value;
    return coedge.GetSense().value ? edge.GetEndVertex().value : edge.GetStartVertex().value;
}

MDLCoEdge mil_coedge_next(const MDLCoEdge& coedge) {
    return coedge.GetNext().value;
}

MDLCoEdge mil_coedge_previous(const MDLCoEdge& coedge) {
    return coedge.GetPrevious().value;
}

MDLCoEdge mil_coedge_partner(const MDLCoEdge& coedge) {
    return coedge.GetPartner().value;
}

mil_status mil_coedge_get_loop(const MDLCoEdge& coedge, MDLLoop* out) {
    const mil_loop_result loop = coedge.GetLoop();
    *out = loop.value;
    return loop.status;
}

mil_status mil_coedge_get_face(const MDLCoEdge& coedge, MDLFace* out) {
    *out = nullptr;
    // The face is reached through the loop; when that lookup fails, out stays null.
    const mil_loop_result loop = coedge.GetLoop();
    if (loop.status != MIL_OK)
        return loop.status;
    const mil_face_result face = loop.value.GetFace();
    *out = face.value;
    return face.status;
}

mil_status mil_coedge_get_edge(const MDLCoEdge& coedge, MDLEdge* out) {
    const mil_edge_result edge = coedge.GetEdge();
    *out = edge.value;
    return edge.status;
}

mil_status mil_coedge_get_partner_face(const MDLCoEdge& coedge, MDLFace* out) {
    const mil_face_result face = coedge.GetPartnerFace();
    *out = face.value;
    return face.status;
}

void mil_coedge_curve(const MDLCoEdge&, MDLCurve* out) {
    *out = nullptr;
}

mil_bool_result mil_coedge_same_loop(const MDLCoEdge& coedge, const MDLCoEdge& other,
                                     const unsigned char* flag) {
    mil_bool_result result{MIL_OK, false};
    // A flag that is present and non-zero settles the answer as false without a lookup; a null
    // flag counts as zero.
    if (flag && *flag != 0)
        return result;
    MDLLoop mine, theirs;
    result.status = mil_coedge_get_loop(coedge, &mine);
    if (result.status == MIL_OK)
        result.status = mil_coedge_get_loop(other, &theirs);
    // Two null loops do not count as the same loop.
    result.value = result.status == MIL_OK && mine != nullptr && mine == theirs;
    return result;
}

mil_bool_result mil_coedge_convexity(const MDLCoEdge& coedge, double a, double b, unsigned* kind,
                                     double* angle) {
    mil_bool_result result{MIL_OK, false};
    const mil_coedge_result partner = coedge.GetPartner();
    if (partner.status != MIL_OK) {
        result.status = partner.status;
        return result;
    }
    mil_vector point, tangent, nc, partner_point, partner_tangent, np;
    mil_coedge_evaluate(coedge, &result, a, &point, &tangent, &nc);
    if (result.status != MIL_OK)
        return result;
    mil_coedge_evaluate(partner.value, &result, b, &partner_point, &partner_tangent, &np);
    if (result.status != MIL_OK)
        return result;
    mil_vector cross;
    mil_vector_cross(&cross, &nc, &np);
    // The sign tells which way the normals turn about the coedge. With nc (0, 0, 1), np (1, 0, 0)
    // and tangent (0, 1, 0), as on the top edge of a box, the cross product is (0, 1, 0), y is 1
    // and the edge is convex.
    const double y = mil_vector_dot(&cross, &tangent);
    const double x = cos_between(nc, np);
    const double ka = mil_coedge_normal_curvature(coedge, a).value;
    const double kb = mil_coedge_normal_curvature(partner.value, b).value;
    // The band treated as tangent widens with curvature: two flat faces give the floor of 1e-11,
    // while ka = kb = 1 gives sqrt(1e-8) = 1e-4.
    const double threshold = std::max(kFineTol, std::sqrt((std::fabs(ka) + std::fabs(kb)) / 2.0 * kZeroTol));
    const double t = kCurvatureTol, mean = (ka + kb) / 2.0;
    bool tangent_faces = false;
    if (y < -threshold) {
        *kind = MIL_CONVEXITY_CONCAVE;
    } else if (y > threshold) {
        *kind = MIL_CONVEXITY_CONVEX;
    } else if (x > 0.0) {
        // y is near zero here, so x alone separates normals that point the same way from opposed
        // ones, the folded case below.
        tangent_faces = true;
        // One face curving outwards is enough if the other does not curve inwards: ka = 0.5 with
        // kb = 0 is smooth convex. Opposite signs such as 0.5 and -0.2 are settled by the mean,
        // here 0.15, also smooth convex.
        if ((ka > t && kb > -t) || (ka > -t && kb > t))
            *kind = MIL_CONVEXITY_SMOOTH_CONVEX;
        else if ((kb < -t && ka < t) || (kb < t && ka < -t))
            *kind = MIL_CONVEXITY_SMOOTH_CONCAVE;
        else
            *kind = mean > t    ? MIL_CONVEXITY_SMOOTH_CONVEX
                    : mean < -t ? MIL_CONVEXITY_SMOOTH_CONCAVE
                                : MIL_CONVEXITY_SMOOTH_FLAT;
    } else {
        *kind = mean > t    ? MIL_CONVEXITY_FOLDED_CONVEX
                : mean < -t ? MIL_CONVEXITY_FOLDED_CONCAVE
                            : MIL_CONVEXITY_FOLDED_FLAT;
    }
    *angle = 0.0;
    if (!tangent_faces) {
        *angle = std::atan2(y, x);
        // atan2 answers from -pi to pi, and the lift moves the negative half above pi: y = -1 with
        // x = 0 gives -1.571 and then about 4.712, while y = 1 stays at 1.571. Folded faces land
        // near pi whichever sign their tiny y has.
        if (*angle < 0.0)
            *angle += kFullTurn;
    }
    result.status = MIL_OK;
    result.value = true;
    return result;
}

mil_bool_result mil_coedge_start_convexity(const MDLCoEdge& coedge, unsigned* kind, double* angle) {
    return convexity_at(coedge, At::start, kind, angle);
}

mil_bool_result mil_coedge_mid_convexity(const MDLCoEdge& coedge, unsigned* kind, double* angle) {
    return convexity_at(coedge, At::mid, kind, angle);
}

mil_bool_result mil_coedge_end_convexity(const MDLCoEdge& coedge, unsigned* kind, double* angle) {
    return convexity_at(coedge, At::end, kind, angle);
}

mil_bool_result mil_coedge_vertex_has_kind1_edge(const MDLCoEdge& coedge, int flag, int* answer) {
    mil_bool_result result{MIL_OK, false};
    *answer = MIL_VERTEX_NOT_EXAMINED;
    const MDLEdge edge = coedge.GetEdge().value;
    if (edge == nullptr)
        return result;
    // flag picks the vertex by the edge's own direction; the coedge's sense is not applied, unlike
    // in mil_coedge_start_vertex.
    const MDLVertex vertex = flag == 0 ? edge.GetStartVertex().value : edge.GetEndVertex().value;
    if (vertex == nullptr)
        return result;
    *answer = MIL_VERTEX_NO_CONCAVE_EDGE;
    // True says only that the vertex was examined; whether a concave edge was found is in answer.
    result.value = true;
    mil_com_list edges;
    vertex.GetEdges(&edges);
    // The break further down leaves just the inner loop; the test on answer is what ends this one.
    for (int i = 0; i < edges.GetCount() && *answer == MIL_VERTEX_NO_CONCAVE_EDGE; ++i) {
        mil_com_list coedges;
        MDLEdge(static_cast<IEdge*>(edges.GetAt(i))).GetAllCoEdges(&coedges);
        for (int j = 0; j < coedges.GetCount(); ++j) {
            // Fresh for each coedge: one without a partner, or whose evaluation fails, stays
            // unclassified and does not count as concave.
            unsigned kind = MIL_CONVEXITY_UNCLASSIFIED;
            double angle = 0.0;
            mil_coedge_mid_convexity(MDLCoEdge(static_cast<ICoEdge*>(coedges.GetAt(j))), &kind, &angle);
            // Only the sharp concave kind counts; smooth concave and folded concave coedges do
            // not.
            if (kind == MIL_CONVEXITY_CONCAVE) {
                *answer = MIL_VERTEX_HAS_CONCAVE_EDGE;
                break;
            }
        }
    }
    return result;
}
