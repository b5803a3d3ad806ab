/*
 * Answers questions about a single face loop: whether it is outer, closed or a mere vertex, and
 * what its coedges, neighbours, length and box are. The vertex-loop test is the base: counting,
 * collecting coedges and the winding test ask it first, because such a loop has no edge to
 * measure. Length, box, closedness and adjacent faces then work on the coedge list that the
 * collecting function builds. Functions that return a bare holder pass on the value alone, without
 * the host's status.
 */
#include "MIL/KV/MDL/MilLoopQueries.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/MilComList.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kWindingTol = 1e-4;
constexpr double kApexTol = 1e-4;

// The face's mil_surface_kind, MIL_SURFACE_UNDETERMINED when it cannot be told.
int face_type(const MDLFace& face) {
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    mil_face_query_surface_type(face, &type, &recognised);
    return type;
}

// A loop without coedges on a face that is no cylinder or cone.
bool degenerate(const MDLLoop& loop) {
    const MDLFace face = loop.GetFace().value;
    return face != nullptr && loop.GetFirstCoEdge().value == nullptr && face_type(face) != MIL_SURFACE_CONE;
}

mil_vector unit_from(const mil_vector& centre, const mil_vector& p) {
    mil_vector d, u;
    mil_vector_subtract(&d, &p, &centre);
    return *mil_vector_unit(&u, &d);
}

// atan2(|d x f|, cos(d, f)) and d x f.
double turn(const mil_vector& d, const mil_vector& f, mil_vector* cross) {
    mil_vector_cross(cross, &d, &f);
    // Both directions are unit vectors, so this is atan2(sine, cosine) and lies in 0 to pi
    // whichever way the turn goes. From (1,0,0) to (0,1,0) it gives pi/2, and so does the way
    // back; only the cross product, which reverses, tells the two apart.
    return std::atan2(mil_vector_length(cross), mil_vector_dot(&d, &f));
}

// The edges of the loop's coedges (coedges without an edge left out); the status of the walk.
mil_status loop_edges(const MDLLoop& loop, std::vector<MDLEdge>* edges) {
    mil_com_list coedges;
    const mil_int_result count = mil_loop_coedges(loop, &coedges);
    for (int i = 0; count.status == MIL_OK && i < coedges.GetCount(); ++i) {
        const MDLEdge edge = MDLCoEdge(static_cast<ICoEdge*>(coedges.GetAt(i))).GetEdge().value;
        // An edge that the loop runs along twice, as at a seam, has two coedges and is entered
        // twice, so the length counts it twice.
        if (edge != nullptr)
            edges->push_back(edge);
    }
    return count.status;
}

} // namespace

kv::ComPtr<IEntity> mil_loop_entity(const MDLLoop& loop) {
    return loop.GetEntity().value;
}

MDLBody mil_loop_revolve(const MDLLoop& loop, const mil_vector& point, const mil_vector& direction,
                         double angle) {
    return loop.RevolvePlanarLoop(point, direction, angle).value;
}

mil_int_result mil_loop_host_edge_count(const MDLLoop& loop) {
    return loop.GetNumEdges();
}

MDLFace mil_loop_face(const MDLLoop& loop) {
    return loop.GetFace().value;
}

MDLCoEdge mil_loop_first_coedge(const MDLLoop& loop) {
    return loop.GetFirstCoEdge().value;
}

MDLLoop mil_loop_host_next(const MDLLoop& loop) {
    return loop.GetNext().value;
}

MDLLoop mil_loop_next(const MDLLoop& loop) {
    MDLLoop next = loop.GetNext().value;
    // A face's loops end at a null next loop, so the walk ends.
    while (next != nullptr && degenerate(next))
        next = next.GetNext().value;
    return next;
}

mil_bool_result mil_loop_is_degenerate(const MDLLoop& loop) {
    mil_bool_result result{MIL_OK, false};
    if (loop == nullptr)
        return result;
    result.value = degenerate(loop);
    return result;
}

mil_bool_result mil_loop_is_vertex_loop(const MDLLoop& loop) {
    mil_bool_result result{MIL_OK, false};
    if (loop == nullptr)
        return result;
    const mil_coedge_result first = loop.GetFirstCoEdge();
    if (first.status != MIL_OK) {
        result.status = first.status;
        return result;
    }
    if (first.value == nullptr) {
        result.value = true;
        return result;
    }
    const MDLCoEdge& c = first.value;
    const MDLCoEdge partner = c.GetPartner().value;
    const MDLEdge edge = c.GetEdge().value;
    // All the conditions are needed: the single coedge of a full circle is its own neighbour too,
    // but its edge has a curve, so that loop is not a vertex loop.
    result.value = (partner == nullptr || partner == c) && c.GetPrevious().value == c &&
                   c.GetNext().value == c && edge.GetCurve().value == nullptr;
    return result;
}

mil_bool_result mil_loop_is_outer(const MDLLoop& loop) {
    mil_bool_result result = loop.IsExternal();
    if (result.status != MIL_OK || result.value)
        return result;
    // A false flag from the host is questioned only on a cylinder or cone. There the winding test
    // decides, and it answers true for a vertex loop, so a cone's apex loop counts as outer as
    // well. A hole in a plane keeps the host's false.
    const MDLFace face = loop.GetFace().value;
    if (face != nullptr && face_type(face) == MIL_SURFACE_CONE)
        return mil_loop_winds_around_axis(loop);
    return result;
}

mil_bool_result mil_loop_winds_around_axis(const MDLLoop& loop) {
    mil_bool_result result = mil_loop_is_vertex_loop(loop);
    if (result.status != MIL_OK || result.value)
        return result;
    mil_vector centre, axis;
    double radius = 0.0, half_angle = 0.0;
    result = mil_face_cone_params(loop.GetFace().value, &centre, &radius, &half_angle, &axis);
    if (result.status != MIL_OK)
        return result;
    result.value = false;
    mil_vector n;
    mil_vector_unit(&n, &axis);

    std::vector<mil_vector> samples;
    const int edges = loop.GetNumEdges().value;
    // Each step between samples must stay below half a turn, or its direction is ambiguous. A lone
    // full circle gets ten samples 36 degrees apart; two half circles get four each, 45 degrees
    // apart. The end parameter is left out because the next coedge starts there.
    const int per_coedge = edges == 1 ? 10 : 4;
    MDLCoEdge coedge = loop.GetFirstCoEdge().value;
    for (int i = 0; i < edges && coedge != nullptr; ++i, coedge = coedge.GetNext().value) {
        double start = 0.0, end = 0.0;
        if (coedge.GetStartEndParamsPos(&start, &end, nullptr, nullptr).status != MIL_OK)
            continue;
        for (int j = 0; j < per_coedge; ++j) {
            mil_vector p;
            if (coedge.GetParamInfo(start + (end - start) * j / per_coedge, &p, nullptr).status != MIL_OK)
                continue;
            // Onto the plane through the axis point across the axis.
            mil_vector shift;
            // With the axis along z through (0,0,5), the sample (3,4,9) is shifted by (0,0,4) to
            // (3,4,5). Without this the height differences of a slanted loop would enter the
            // angles.
            mil_vector_scale(&shift, &n, mil_vector_dot(&n, &p) - mil_vector_dot(&n, &centre));
            mil_vector_subtract_assign(&p, &shift);
            samples.push_back(p);
        }
    }
    if (samples.empty())
        return result;
    const mil_vector& first = samples[0];
    size_t b = 1;
    while (b < samples.size() && mil_vector_is_equal(&samples[b], &first))
        ++b;
    if (b == samples.size())
        return result;
    mil_vector d = unit_from(centre, first), f = unit_from(centre, samples[b]), cross, reference;
    double running = turn(d, f, &cross);
    mil_vector_unit(&reference, &cross);
    d = f;
    // The index runs one past the end and wraps to sample 0, which closes the ring: ten samples
    // with b = 1 give the first turn plus nine more, ten times 36 degrees. Steps against the first
    // turn's sense are subtracted, so a loop that does not go round the axis sums to about zero.
    for (size_t i = b + 1; i <= samples.size(); ++i) {
        f = unit_from(centre, samples[i % samples.size()]);
        const double step = turn(d, f, &cross);
        if (!mil_vector_is_zero(&cross))
            running += mil_vector_dot(&cross, &reference) >= mil_pos_tol ? step : -step;
        d = f;
    }
    const double total = std::fabs(running);
    result.value = total > mil_two_pi - kWindingTol && total < mil_two_pi + kWindingTol;
    return result;
}

mil_bool_result mil_loop_cone_apex(const MDLLoop& loop, mil_vector* point) {
    mil_bool_result result{MIL_OK, false};
    const MDLFace face = loop.GetFace().value;
    mil_vector root, axis;
    double radius = 0.0, half_angle = 0.0;
    if (mil_face_cone_params(face, &root, &radius, &half_angle, &axis).status != MIL_OK)
        return result;
    result.value = true;
    // A cylinder has no apex, and a zero radius puts the root at the apex already, so the root is
    // the answer. Returning here also keeps a half angle near zero out of the division by its
    // tangent.
    if (std::fabs(half_angle) < kApexTol || radius == 0.0) {
        *point = root;
        return result;
    }
    const mil_vector closest = face.GetClosestPointOn(root).value;
    mil_vector normal = mil_face_normal_at(face, closest).value;
    // The foot of the closest point on the axis line.
    mil_vector along = axis, foot, inward;
    mil_vector_project_to_line(&closest, &foot, &root, &along);
    mil_vector_subtract(&inward, &foot, &closest);
    mil_vector u = mil_zero_vector;
    if (mil_vector_length(&inward) >= 1e-4)
        mil_vector_unit(&u, &inward);
    if (mil_vector_dot(&normal, &u) > 0.0)
        mil_vector_negate(&normal, &normal);
    mil_vector offset;
    mil_vector_scale(&offset, &axis, std::fabs(radius / std::tan(half_angle)));
    // The outward normal of a cone leans towards its apex, which fixes the side. With radius 2,
    // half angle 45 degrees, the root at the origin and the axis along z, the offset is 2; an
    // outward normal of (0.71,0,0.71) keeps its sign and the apex is (0,0,2).
    if (mil_vector_dot(&axis, &normal) < 0.0)
        mil_vector_negate(&offset, &offset);
    mil_vector_add(point, &root, &offset);
    return result;
}

mil_bool_result mil_loop_is_closed(const MDLLoop& loop, double tolerance) {
    mil_bool_result result{MIL_OK, false};
    mil_com_list coedges;
    const mil_int_result count = mil_loop_coedges(loop, &coedges);
    if (count.status != MIL_OK) {
        result.status = count.status;
        return result;
    }
    const int n = coedges.GetCount();
    for (int i = 0; i < n; ++i) {
        const MDLCoEdge a(static_cast<ICoEdge*>(coedges.GetAt(i)));
        // The modulo pairs the last coedge with the first; a single coedge is compared with
        // itself, which a full circle passes. A loop without coedges never gets here and counts as
        // closed.
        const MDLCoEdge b(static_cast<ICoEdge*>(coedges.GetAt((i + 1) % n)));
        const mil_vector end = mil_coedge_end_point(a).value, start = mil_coedge_start_point(b).value;
        if (std::fabs(end.x - start.x) > tolerance || std::fabs(end.y - start.y) > tolerance ||
            std::fabs(end.z - start.z) > tolerance)
            return result;
    }
    result.value = true;
    return result;
}

mil_int_result mil_loop_edge_count(const MDLLoop& loop) {
    const mil_bool_result vertex_loop = mil_loop_is_vertex_loop(loop);
    if (vertex_loop.status != MIL_OK)
        return {vertex_loop.status, 0};
    if (vertex_loop.value)
        return {MIL_OK, 0};
    return loop.GetNumEdges();
}

mil_int_result mil_loop_coedges(const MDLLoop& loop, mil_com_list* list) {
    const mil_bool_result vertex_loop = mil_loop_is_vertex_loop(loop);
    if (vertex_loop.status != MIL_OK)
        return {vertex_loop.status, 0};
    if (vertex_loop.value || loop == nullptr)
        return {MIL_OK, 0};
    const mil_int_result count = loop.GetNumEdges();
    if (count.status != MIL_OK)
        return count;
    MDLCoEdge coedge = loop.GetFirstCoEdge().value;
    // The coedges form a ring, so the host's count is what normally ends the walk, not a null
    // next. The list is added to, not cleared.
    for (int i = 0; i < count.value && coedge != nullptr; ++i) {
        list->AddUnique(coedge.Get());
        coedge = coedge.GetNext().value;
    }
    return count;
}

mil_bool_result mil_loop_adjacent_faces(const MDLLoop& loop, mil_com_list* list) {
    mil_com_list coedges;
    mil_loop_coedges(loop, &coedges);
    for (int i = 0; i < coedges.GetCount(); ++i) {
        MDLFace face;
        mil_coedge_get_partner_face(MDLCoEdge(static_cast<ICoEdge*>(coedges.GetAt(i))), &face);
        list->AddUnique(face.Get());
    }
    return {MIL_OK, true};
}

mil_double_result mil_loop_length(const MDLLoop& loop) {
    mil_double_result result{MIL_OK, 0.0};
    std::vector<MDLEdge> edges;
    result.status = loop_edges(loop, &edges);
    if (result.status != MIL_OK)
        return result;
    for (const MDLEdge& edge : edges)
        result.value += edge.GetLength().value;
    // The sum stays in the value even with this status. A vertex loop ends here too, as it has no
    // edges to add.
    if (std::fabs(result.value) < mil_pos_tol)
        result.status = MIL_EMPTY_LENGTH;
    return result;
}

mil_box_result mil_loop_box(const MDLLoop& loop) {
    mil_box_result result{MIL_OK, {}};
    mil_box_init_empty(&result.value);
    std::vector<MDLEdge> edges;
    result.status = loop_edges(loop, &edges);
    // Without edges the box stays empty; the status alone tells a failed walk from a vertex loop.
    for (const MDLEdge& edge : edges) {
        const mil_box box = edge.GetBox().value;
        mil_box_hull_assign(&result.value, &box);
    }
    return result;
}
