/*
 * Measures planes and picks planar faces: a point or line against a plane, whether two faces lie
 * on one surface, which faces of a body look along a direction or lie furthest out, and how high a
 * wall between two faces is. The pickers that work on a body gather its faces and filter them by
 * surface kind and normal. Where a position is needed, the start point of a loop's first coedge
 * stands for the whole face, since on a plane square to the direction one point is as good as
 * another. The wall height instead walks the coedges of the wall face through the loop queries.
 */
#include "MIL/KV/MDL/MilPlaneQueries.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilBodyEntries.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilFaceTopology.h"
#include "MIL/KV/MDL/MilGeometryQueries.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/MilComList.h"

#include <cmath>

namespace {

// A loop walk comes back to its first coedge; the bound guards a host that never does.
constexpr int kMaxPlaneWalk = 100000;
// |n . d| above this makes a planar face square to a direction.
constexpr double kFacingCosine = 0.9999;

MDLFace FaceAt(mil_com_list& list, int i) {
    return MDLFace(static_cast<IFace2*>(list.GetAt(i)));
}

int FaceType(const MDLFace& face) {
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    if (mil_face_query_surface_type(face, &type, &recognised).status != MIL_OK)
        return MIL_SURFACE_UNDETERMINED;
    return type;
}

// The host's own surface kind, without recognition (MIL_SURFACE_UNDETERMINED when unknown).
int HostSurfaceType(const MDLFace& face) {
    const mil_surface_result surface = face.GetSurface();
    int type = MIL_SURFACE_UNDETERMINED;
    if (surface.status != MIL_OK || surface.value == nullptr || surface.value.GetType(&type).status != MIL_OK)
        return MIL_SURFACE_UNDETERMINED;
    return type;
}

// Start point of the loop's first coedge; false for a null loop or a vertex loop.
bool LoopStart(const MDLLoop& loop, mil_vector* point) {
    if (loop == nullptr)
        return false;
    const MDLCoEdge first = loop.GetFirstCoEdge().value;
    if (first == nullptr)
        return false;
    const mil_vector_result start = mil_coedge_start_point(first);
    *point = start.value;
    return start.status == MIL_OK;
}

// The product of two unit directions clamped to [-1, 1].
double ClampedDot(const mil_vector& a, const mil_vector& b) {
    const double d = mil_vector_dot(&a, &b);
    return d > 1.0 ? 1.0 : (d < -1.0 ? -1.0 : d);
}

// Either sense counts, so the top and the bottom of a box both face z. The bound of 0.9999 lets
// the normal lean by about 0.8 degrees; unit_direction must have length 1 for that to hold.
bool Facing(const MDLFace& face, const mil_vector& unit_direction) {
    const mil_vector_result normal = mil_face_plane_normal(face);
    return normal.status == MIL_OK && !mil_vector_is_zero(&normal.value) &&
           std::fabs(ClampedDot(normal.value, unit_direction)) > kFacingCosine;
}

// Both root points on one plane (the line between them square to both normals), then the planes
// equal as they are or with the second one reversed.
bool SamePlane(const MDLFace& a, const MDLFace& b) {
    mil_vector pa{}, na{}, pb{}, nb{};
    if (mil_face_plane_params(a, &pa, &na).status != MIL_OK ||
        mil_face_plane_params(b, &pb, &nb).status != MIL_OK)
        return false;
    mil_vector between, w;
    // With one root at (0,0,0) and the other at (0,0,5), w is (0,0,-1) and its product with a z
    // normal is -1, so the planes differ; with the other at (5,0,0) it is 0 and the test goes on.
    // Coinciding roots have no direction between them, and the zero vector lets them pass.
    mil_vector_subtract(&between, &pa, &pb);
    if (mil_vector_length(&between) < mil_pos_tol)
        w = mil_zero_vector;
    else
        mil_vector_unit(&w, &between);
    if (std::fabs(mil_vector_dot(&w, &na)) >= mil_pos_tol ||
        std::fabs(mil_vector_dot(&w, &nb)) >= mil_pos_tol)
        return false;
    const mil_plane first(pa, na), second(pb, nb);
    mil_plane flipped;
    return mil_plane_coincident(first, second) ||
           mil_plane_coincident(first, *mil_plane_reversed(second, &flipped));
}

using Coordinate = double mil_vector::*;

void ExtremeFaces(mil_com_list& faces, MDLFace* max, MDLFace* min, Coordinate c) {
    const int count = faces.GetCount();
    if (count == 1) {
        *max = FaceAt(faces, 0);
        *min = *max;
        return;
    }
    bool first = true;
    double high = 0.0, low = 0.0;
    for (int i = 0; i < count; ++i) {
        const MDLFace face = FaceAt(faces, i);
        mil_vector p{};
        if (!LoopStart(mil_get_face_outer_loop(face), &p))
            continue;
        // The first usable face sets both extremes, so the zeros that high and low start from
        // never compete with real coordinates. Ties keep the earlier face: for 3, 7, 7, 1 the
        // maximum is the second face and the minimum the fourth.
        if (first || p.*c > high) {
            *max = face;
            high = p.*c;
        }
        if (first || p.*c < low) {
            *min = face;
            low = p.*c;
        }
        first = false;
    }
}

} // namespace

double mil_plane_signed_distance(const mil_plane& plane, const mil_vector& point) {
    return mil_vector_dot(&plane.normal, &point) - mil_vector_dot(&plane.normal, &plane.point);
}

bool mil_plane_line_intersection(const mil_plane& plane, const mil_vector& direction, const mil_vector& point,
                                 mil_vector* out) {
    if (mil_vector_is_zero(&direction))
        return false;
    mil_vector d;
    mil_vector_unit(&d, &direction);
    const double c = ClampedDot(d, plane.normal);
    if (c > -mil_pos_tol && c < mil_pos_tol) {
        // Parallel: the line meets the plane only when it lies in it.
        if (std::fabs(mil_plane_signed_distance(plane, point)) >= mil_pos_tol)
            return false;
        *out = point;
        return true;
    }
    mil_vector to_plane;
    mil_vector_subtract(&to_plane, &plane.point, &point);
    // Here c is far enough from zero to divide by, and t may be negative, since the line runs both
    // ways. For the plane z = 2, the point (0,0,5) and the direction (0,0,-4), d is (0,0,-1), c is
    // -1 and t is -3 / -1 = 3, which gives (0,0,2).
    const double t = mil_vector_dot(&to_plane, &plane.normal) / c;
    mil_vector step;
    mil_vector_add(out, &point, mil_vector_scale(&step, &d, t));
    return true;
}

bool mil_faces_same_surface(const MDLFace& a, const MDLFace& b) {
    const int ta = FaceType(a), tb = FaceType(b);
    if (ta == MIL_SURFACE_UNDETERMINED || tb == MIL_SURFACE_UNDETERMINED)
        return false;
    if (ta == MIL_SURFACE_FREE_FORM)
        return mil_faces_on_same_surface(a, b);
    if (tb == MIL_SURFACE_FREE_FORM)
        return mil_faces_on_same_surface(b, a);
    if (ta != tb)
        return false;
    switch (ta) {
    case MIL_SURFACE_PLANE:
        return SamePlane(a, b);
    case MIL_SURFACE_CONE:
    case MIL_SURFACE_SPHERE:
    case MIL_SURFACE_TORUS:
        return mil_faces_same_geometry(a, b);
    case MIL_SURFACE_EXTRUSION:
    case MIL_SURFACE_REVOLUTION:
        // The host answers no axis for these kinds: the point-by-point test decides alone.
        return mil_faces_on_same_surface(a, b);
    default:
        return false;
    }
}

bool mil_loop_opposite_face_distance(MDLLoop loop, double* distance) {
    if (loop == nullptr)
        return false;
    const MDLCoEdge first = loop.GetFirstCoEdge().value;
    if (first == nullptr)
        return false;
    MDLFace opposite;
    MDLCoEdge coedge = first;
    for (int step = 0; coedge != nullptr && step < kMaxPlaneWalk; ++step) {
        const MDLCoEdge partner = coedge.GetPartner().value;
        if (partner == nullptr)
            return false;
        // In a four-sided side face the coedge two steps on from the partner is the one across
        // from it. From the top of a box this leads over each side to a bottom edge, whose partner
        // face is the bottom. With triangular sides, as on a pyramid, it leads to the neighbouring
        // side, which differs from coedge to coedge, so the answer is false.
        const MDLCoEdge across = partner.GetNext().value.GetNext().value;
        if (across == nullptr)
            return false;
        const MDLFace face = across.GetPartnerFace().value;
        if (face == nullptr || (opposite != nullptr && face != opposite))
            return false;
        opposite = face;
        coedge = coedge.GetNext().value;
        if (coedge == first)
            break;
    }
    const MDLFace own = first.GetLoop().value.GetFace().value;
    if (own == nullptr || opposite == nullptr || own.GetSurface().value == nullptr ||
        opposite.GetSurface().value == nullptr)
        return false;
    if (FaceType(own) != MIL_SURFACE_PLANE || FaceType(opposite) != MIL_SURFACE_PLANE)
        return false;
    const mil_vector_result normal = mil_face_plane_normal(own);
    mil_vector pa{}, pb{};
    if (normal.status != MIL_OK || !LoopStart(mil_face_query_first_loop(own), &pa) ||
        !LoopStart(mil_face_query_first_loop(opposite), &pb))
        return false;
    // Only the part along the normal counts: from (0,0,5) to (3,2,0) on a box of height 5, between
    // is (3,2,-5) and the distance is 5.
    mil_vector between;
    mil_vector_subtract(&between, &pb, &pa);
    *distance = std::fabs(mil_vector_dot(&normal.value, &between));
    return true;
}

bool mil_get_body_faces_normal_to(MDLBody body, const mil_vector& direction, mil_com_list* faces) {
    mil_com_list all;
    mil_get_body_faces(body, &all);
    mil_vector d;
    mil_vector_unit(&d, &direction);
    for (int i = 0; i < all.GetCount(); ++i) {
        const MDLFace face = FaceAt(all, i);
        const int host = HostSurfaceType(face);
        if (host != MIL_SURFACE_PLANE &&
            !(host == MIL_SURFACE_FREE_FORM && FaceType(face) == MIL_SURFACE_PLANE))
            continue;
        if (Facing(face, d))
            faces->AddUnique(face.Get());
    }
    return true;
}

void mil_get_body_axis_planar_faces(const MDLBody& body, mil_com_list* x, mil_com_list* y, mil_com_list* z) {
    mil_com_list all;
    mil_get_body_faces(body, &all);
    const mil_vector* axes[3] = {&mil_x_axis, &mil_y_axis, &mil_z_axis};
    mil_com_list* lists[3] = {x, y, z};
    for (int i = 0; i < all.GetCount(); ++i) {
        const MDLFace face = FaceAt(all, i);
        if (HostSurfaceType(face) != MIL_SURFACE_PLANE)
            continue;
        for (int k = 0; k < 3; ++k) {
            if (!lists[k] || !Facing(face, *axes[k]))
                continue;
            // A face that the geometry test finds equal to a listed one is left out, so the first
            // of such a group stands for the rest. Entries the caller already had in the list
            // count too.
            bool known = false;
            for (int j = 0; j < lists[k]->GetCount() && !known; ++j)
                known = mil_faces_same_geometry(FaceAt(*lists[k], j), face);
            if (!known)
                lists[k]->Add(face.Get());
        }
    }
}

void mil_get_extreme_faces_x(mil_com_list& faces, MDLFace* max, MDLFace* min) {
    ExtremeFaces(faces, max, min, &mil_vector::x);
}

void mil_get_extreme_faces_y(mil_com_list& faces, MDLFace* max, MDLFace* min) {
    ExtremeFaces(faces, max, min, &mil_vector::y);
}

void mil_get_extreme_faces_z(mil_com_list& faces, MDLFace* max, MDLFace* min) {
    ExtremeFaces(faces, max, min, &mil_vector::z);
}

// The answer goes to out and comes back as a reference to it. Since out is cleared before face is
// read, the two must not be the same holder. It stays null when face has no plane normal or start
// point, or when no planar face of body is parallel to it.
MDLFace& mil_get_closest_parallel_face(MDLFace* out, const MDLBody& body, const MDLFace& face) {
    *out = nullptr;
    const mil_vector_result normal = mil_face_plane_normal(face);
    mil_vector q{};
    if (normal.status != MIL_OK || mil_vector_is_zero(&normal.value) ||
        !LoopStart(mil_get_face_outer_loop(face), &q))
        return *out;
    mil_com_list all;
    mil_get_body_faces(body, &all);
    double best = 0.0;
    for (int i = 0; i < all.GetCount(); ++i) {
        const MDLFace candidate = FaceAt(all, i);
        if (HostSurfaceType(candidate) != MIL_SURFACE_PLANE || !Facing(candidate, normal.value))
            continue;
        mil_vector p{};
        if (!LoopStart(mil_get_face_outer_loop(candidate), &p))
            continue;
        mil_vector foot;
        mil_vector_project_to_plane(&p, &foot, &q, &normal.value);
        const double d = mil_vector_distance(&p, &foot);
        if (*out == nullptr || d < best) {
            *out = candidate;
            best = d;
        }
    }
    return *out;
}

void mil_get_extreme_faces_along(MDLBody body, MDLFace* low, MDLFace* high, const mil_vector& direction) {
    const mil_box_result box = mil_body_box(body);
    // After a failed box or with a zero direction, low and high keep what the caller had in them.
    if (box.status != MIL_OK || mil_vector_is_zero(&direction))
        return;
    mil_vector centre, low_corner, high_corner, d, far_point, reach;
    mil_box_centre(&box.value, &centre);
    mil_box_low_corner(&box.value, &low_corner);
    mil_box_high_corner(&box.value, &high_corner);
    const double length = mil_vector_distance(&low_corner, &high_corner);
    mil_vector_unit(&d, &direction);
    // Seen from a point this far out, the face furthest along the direction is the nearest. For a
    // cube from 0 to 10 and direction z, the diagonal is 17.3, the point lies at z = 178.2, and
    // top and bottom are 168.2 and 178.2 away.
    mil_vector_add(&far_point, &centre, mil_vector_scale(&reach, &d, 10.0 * length));

    mil_com_list all, facing;
    mil_get_body_faces(body, &all);
    for (int i = 0; i < all.GetCount(); ++i) {
        const MDLFace face = FaceAt(all, i);
        mil_vector p{};
        if (FaceType(face) != MIL_SURFACE_PLANE || !LoopStart(mil_face_query_first_loop(face), &p))
            continue;
        const mil_vector_result normal = mil_face_normal_at(face, p);
        if (normal.status == MIL_OK && mil_vector_parallel_sense(&normal.value, &d) != 0)
            facing.AddUnique(face.Get());
    }
    bool first = true;
    double nearest = 0.0, farthest = 0.0;
    for (int i = 0; i < facing.GetCount(); ++i) {
        const MDLFace face = FaceAt(facing, i);
        const mil_double_result distance = mil_face_point_distance(face, far_point);
        if (distance.status != MIL_OK)
            continue;
        // The first measured face becomes both high and low, so a body with one such face returns
        // it twice. Later ones must win by more than the tolerance, which keeps rounding from
        // swapping faces at equal distance.
        if (first || distance.value < nearest - mil_pos_tol) {
            *high = face;
            nearest = distance.value;
        }
        if (first || distance.value > farthest + mil_pos_tol) {
            *low = face;
            farthest = distance.value;
        }
        first = false;
    }
}

namespace {

// Points sampled along a curved coedge of the wall.
constexpr int kWallSamples = 21;

// The best height found so far among one kind of candidate (lines or curves).
struct Best {
    double value = 0.0;
    int accepted = 0;
    // Whether length beats the best in the chosen sense (any length while none was accepted).
    bool Beaten(double length, bool minimum) const {
        // The starting value of 0 is no height; in a minimum search no length could fall below it.
        if (accepted == 0)
            return true;
        return minimum ? length < value : length > value;
    }
};

bool Along(const mil_vector& unit, const mil_vector& direction) {
    return mil_vector_parallel_sense(&unit, &direction) == 1;
}

// The sample of the coedge lying furthest against towards (the first one unless another lies
// further by more than the tolerance).
mil_vector FurthestAgainst(const MDLCoEdge& coedge, const mil_vector& towards) {
    double t0 = 0.0, t1 = 0.0;
    mil_coedge_start_end_params(coedge, &t0, &t1, nullptr, nullptr);
    mil_vector kept = mil_coedge_point_at(coedge, t0).value;
    for (int i = 1; i < kWallSamples; ++i) {
        // The 21 samples include both ends, in steps of a twentieth of the range. Each is compared
        // with the kept point, not with the first one: with towards along z and heights 5, 3, 4
        // the kept height goes to 3 and stays there.
        const mil_vector p = mil_coedge_point_at(coedge, t0 + (t1 - t0) * i / (kWallSamples - 1)).value;
        mil_vector step, unit;
        mil_vector_subtract(&step, &p, &kept);
        if (mil_vector_length(&step) < mil_pos_tol)
            continue;
        mil_vector_unit(&unit, &step);
        if (mil_vector_dot(&unit, &towards) < -mil_pos_tol)
            kept = p;
    }
    return kept;
}

} // namespace

// Measures how far face b rises from or drops below face a, along the normal of a, starting at the
// edge they share. The other coedges of b give candidate heights; straight and curved ones are
// tracked apart and merged at the end, with minimum choosing the smallest or the largest. The
// answer is 0 when there is no shared edge, the edge does not match mode, a has no plane normal,
// or no candidate qualifies.
double mil_get_wall_height(const MDLFace& a, const MDLFace& b, int mode, bool minimum) {
    const MDLCoEdge e = mil_face_first_shared_coedge(a, b);
    if (e == nullptr)
        return 0.0;
    unsigned kind = MIL_CONVEXITY_UNCLASSIFIED;
    double angle = 0.0;
    mil_coedge_mid_convexity(e, &kind, &angle);
    // Brings the edge angle to a fraction of pi that is alike for both kinds: a concave edge of
    // 1.5 pi and a convex one of -0.5 pi both give 0.5, the right angle tested below.
    const double h = (kind == MIL_CONVEXITY_CONCAVE  ? angle - mil_pi
                      : kind == MIL_CONVEXITY_CONVEX ? angle + mil_pi
                                                     : angle) /
                     mil_pi;
    const MDLCoEdge partner = e.GetPartner().value;
    bool sense = minimum;
    // The edge's convexity fixes which way the wall runs: at a convex edge it drops against the
    // normal of a, at a concave one it rises along it. For these two kinds the caller's minimum
    // stands in only when the partner does not lie on b.
    if (partner != nullptr && partner.GetLoop().value.GetFace().value == b)
        sense = kind == MIL_CONVEXITY_CONVEX || kind == MIL_CONVEXITY_SMOOTH_CONVEX     ? true
                : kind == MIL_CONVEXITY_CONCAVE || kind == MIL_CONVEXITY_SMOOTH_CONCAVE ? false
                                                                                        : minimum;
    if (!((mode == MIL_WALL_ON_CONCAVE_EDGE && kind == MIL_CONVEXITY_CONCAVE) ||
          (mode == MIL_WALL_ON_CONVEX_EDGE && kind == MIL_CONVEXITY_CONVEX)) ||
        partner == nullptr)
        return 0.0;
    if (FaceType(b) == MIL_SURFACE_PLANE && mil_face_edge_count(b).value <= 2)
        return 0.0;

    const mil_vector_result normal = mil_face_plane_normal(a);
    if (normal.status != MIL_OK || mil_vector_is_zero(&normal.value))
        return 0.0;
    const mil_vector c = normal.value;
    mil_vector against;
    mil_vector_negate(&against, &c);
    const mil_vector& wanted = sense ? against : c; // the direction the wall runs from A
    const mil_vector o = mil_coedge_start_point(partner).value;
    const bool right_angle = std::fabs(h - 0.5) < mil_pos_tol && mil_face_outer_loop_count(b).value == 1;
    mil_vector plane_point{}, plane_normal{};
    const bool a_plane = mil_face_plane_params(a, &plane_point, &plane_normal).status == MIL_OK;

    mil_com_list loops;
    mil_face_valid_loops(b, &loops);
    Best line, curve;
    double result = 0.0;
    int outer_run = 0, inner_run = 0;
    for (int l = 0; l < loops.GetCount(); ++l) {
        const MDLLoop loop(static_cast<ILoop*>(loops.GetAt(l)));
        const bool outer = mil_loop_is_outer(loop).value;
        mil_com_list coedges;
        mil_loop_coedges(loop, &coedges);
        for (int i = 0; i < coedges.GetCount(); ++i) {
            const MDLCoEdge coedge(static_cast<ICoEdge*>(coedges.GetAt(i)));
            if (coedge == partner)
                continue;
            mil_vector p = mil_coedge_start_point(coedge).value, f, unit = c;
            mil_vector_project_to_line(&p, &f, &o, &unit);
            // A start point level with o gives no height, so the end point is tried; an edge with
            // both ends level is dropped. With o at the origin and the normal along z, a side from
            // (4,0,0) to (4,0,6) fails with its start and gives a height of 6 with its end.
            if (mil_vector_is_equal(&p, &o) || mil_vector_is_equal(&f, &o)) {
                p = mil_coedge_end_point(coedge).value;
                unit = c;
                mil_vector_project_to_line(&p, &f, &o, &unit);
                if (mil_vector_is_equal(&p, &o) || mil_vector_is_equal(&f, &o))
                    continue;
            }
            // At a right angle a point counts only if its projection onto the plane of a falls
            // within a, so parts of the wall that reach past a are ignored.
            if (right_angle) {
                mil_vector on_a;
                if (!a_plane)
                    continue;
                mil_vector_project_to_plane(&p, &on_a, &plane_point, &plane_normal);
                if (!mil_face_contains_point(a, on_a, false).value)
                    continue;
            }
            int curve_kind = -1;
            const MDLCurve edge_curve = coedge.GetEdge().value.GetCurve().value;
            if (edge_curve != nullptr)
                edge_curve.GetType(&curve_kind);
            if (curve_kind == MIL_CURVE_LINE) {
                mil_vector j, d;
                mil_vector_subtract(&j, &f, &o);
                const double length = mil_vector_length(&j);
                // In a maximum search a line is also looked at while no height has been found. A
                // length becomes the best only when it points the wanted way, so one on the wrong
                // side never blocks a later one.
                if (!line.Beaten(length, minimum) && !(!minimum && result == 0.0))
                    continue;
                mil_vector_unit(&d, &j);
                if (Along(d, wanted)) {
                    result = length;
                    line.value = length;
                    ++line.accepted;
                }
                continue;
            }
            // A curve counts with its lowest point in the wanted direction: an arched edge between
            // 3 and 5 above the shared edge gives 3. One whose lowest point is level with o gives
            // no height.
            const mil_vector sample = FurthestAgainst(coedge, wanted);
            mil_vector foot, j, d, axis = wanted;
            mil_vector_project_to_line(&sample, &foot, &o, &axis);
            mil_vector_subtract(&j, &foot, &o);
            const double length = mil_vector_length(&j);
            if (length < mil_pos_tol || !curve.Beaten(length, minimum))
                continue;
            mil_vector_unit(&d, &j);
            if (!Along(d, wanted))
                continue;
            curve.value = length;
            ++curve.accepted;
            // The counters clear each other, so after the last accepted curve only the one for its
            // kind of loop is above zero.
            if (outer) {
                ++outer_run;
                inner_run = 0;
            } else {
                ++inner_run;
                outer_run = 0;
            }
        }
    }
    // Curved walls count when they run on without a straight one: a run of curved coedges of the
    // outer loop (or, failing that, of a hole) gives the height of a wall without straight sides.
    if (line.accepted == 0 && outer_run == 0) {
        if (inner_run > 0)
            result = curve.value;
    } else if (curve.accepted > 0 && (outer_run > 0 || inner_run > 0)) {
        // With a line of 6 and a curve of 4, a minimum search answers 4 and a maximum search 6;
        // without an accepted line the curve stands alone.
        if (line.accepted == 0 || (minimum ? curve.value < result : curve.value > result))
            result = curve.value;
    }
    return result;
}
