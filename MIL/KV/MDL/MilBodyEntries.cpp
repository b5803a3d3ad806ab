/*
 * Turns MDLBody operations into flat functions and builds larger body operations out of them. The
 * forwarding half keeps the status in a result record or drops it for a plain value or bool, in
 * which case a failure can look like an empty answer. The checked booleans in the composite half
 * rehearse on copies before they touch the bodies passed in. Mirroring goes through
 * mil_body_transform, because a successful transform also has to clear the body's geometry
 * records. Nothing is held here between calls.
 */
#include "MIL/KV/MDL/MilBodyEntries.h"

#include "MIL/KV/MDL/FRFACEREF.h"
#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/MilEdgeChains.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/MilBox.h"
#include "MIL/MilComList.h"
#include "MIL/MilTransform.h"
#include "host/api/IModeler.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

// ---- forwarding ----

mil_bool_result mil_body_mass_properties(const MDLBody& body, mil_vector* point, double* values) {
    return body.GetMassProperties(point, values);
}

mil_double_result mil_body_volume(const MDLBody& body) {
    double values[9] = {};
    mil_bool_result result = body.GetMassProperties(nullptr, values);
    return {result.status, result.status == MIL_OK ? values[0] : 0.0};
}

// A failed query arrives as value 0.0, so volume is written on failure too and the answer is
// false.
bool mil_body_volume_positive(const MDLBody& body, double* volume) {
    mil_double_result result = mil_body_volume(body);
    if (volume)
        *volume = result.value;
    return result.status == MIL_OK && result.value > 0.0;
}

mil_box_result mil_body_box(const MDLBody& body) {
    return body.GetBox();
}

mil_int_result mil_body_face_count(const MDLBody& body) {
    return body.GetNumFaces();
}

MDLFace mil_get_body_first_face(const MDLBody& body) {
    return body.GetFirstFace().value;
}

int mil_get_body_faces(const MDLBody& body, mil_com_list* list) {
    mil_int_result result = body.GetAllFaces(list);
    return result.status == MIL_OK ? result.value : 0;
}

MDLEdge mil_body_first_edge(const MDLBody& body) {
    return body.GetFirstEdge().value;
}

int mil_get_body_edges(const MDLBody& body, mil_com_list* list) {
    mil_int_result result = body.GetAllEdges(list);
    return result.status == MIL_OK ? result.value : 0;
}

mil_int_result mil_get_body_vertices(const MDLBody& body, mil_com_list* list) {
    return body.GetAllVertices(list);
}

bool mil_get_body_vertices_flag(const MDLBody& body, mil_com_list* list) {
    return body.GetAllVertices(list).status == MIL_OK;
}

mil_bool_result mil_body_faces_have_surfaces(const MDLBody& body) {
    return body.HasAllSurfaces();
}

mil_bool_result mil_body_intersection_edges(const MDLBody& body, const MDLBody& tool, mil_com_list* list) {
    return body.GetIntersectionEdges(tool, list);
}

bool mil_body_intersection_edges_flag(const MDLBody& body, const MDLBody& tool, mil_com_list* list) {
    return body.GetIntersectionEdges(tool, list).value;
}

mil_bool_result mil_body_transform_to(const MDLBody& body, const MDLBody& other, mil_transform* transform) {
    // The status is still MIL_OK, so a caller must test value, not status, to learn that no
    // transform was written.
    if (!other.Get())
        return {MIL_OK, false};
    return body.GetTransformTo(other, transform);
}

mil_bool_result mil_body_remove_redundant_topology(const MDLBody& body) {
    return body.RemoveRedundantTopology();
}

MDLBody mil_copy_body(const MDLBody& body) {
    return body.Copy().value;
}

MDLBody mil_body_from_faces(const MDLBody& body, const mil_com_list& faces) {
    return body.CreateBodyFromFaces(faces).value;
}

MDLBody mil_unite_bodies(const MDLBody& body, MDLBody* tool) {
    // A null pointer becomes an empty MDLBody, which leaves the missing tool for Unite to judge;
    // the subtract and intersect wrappers do the same.
    return body.Unite(tool ? *tool : MDLBody()).value;
}

mil_bool_result mil_subtract_bodies(const MDLBody& body, MDLBody* tool, mil_com_list* list) {
    return body.Subtract(tool ? *tool : MDLBody(), list);
}

mil_bool_result mil_intersect_bodies(const MDLBody& body, MDLBody* tool, mil_com_list* list) {
    return body.Intersect(tool ? *tool : MDLBody(), list);
}

bool mil_intersect_bodies_flag(const MDLBody& body, MDLBody* tool, mil_com_list* list) {
    return mil_intersect_bodies(body, tool, list).value;
}

mil_bool_result mil_body_split_by_plane(const MDLBody& body, const mil_vector& point,
                                        const mil_vector& normal, mil_com_list* a, mil_com_list* b) {
    return body.SplitByPlane(point, normal, a, b);
}

bool mil_body_split_by_plane_flag(const MDLBody& body, const mil_vector& point, const mil_vector& normal,
                                  mil_com_list* a, mil_com_list* b) {
    return body.SplitByPlane(point, normal, a, b).value;
}

mil_bool_result mil_body_check(const MDLBody& body) {
    return body.MILCheck();
}

mil_bool_result mil_body_check_with(const MDLBody& body, unsigned char* check) {
    return body.MILCheck(check);
}

mil_bool_result mil_body_align_transforms(const MDLBody& body, const mil_vector& point,
                                          const mil_vector& direction, mil_transform* forward,
                                          mil_transform* inverse) {
    return body.AlignToAxis(point, direction, forward, inverse);
}

mil_bool_result mil_body_tessellate(const MDLBody& body, double a, double b, FRBODYREF* out) {
    return body.Tessellate(a, b, out);
}

mil_bool_result mil_body_is_sheet(const MDLBody& body) {
    return body.CheckIfSheet();
}

bool mil_body_is_sheet_flag(const MDLBody& body) {
    return body.CheckIfSheet().value;
}

bool mil_delete_faces(const MDLBody& body, const mil_com_list& faces, unsigned char flag) {
    return body.DeleteFaces(faces, flag).value;
}

bool mil_delete_faces_keep(const MDLBody& body, const mil_com_list& faces) {
    return mil_delete_faces(body, faces, 0);
}

bool mil_delete_faces_heal(const MDLBody& body, const mil_com_list& faces) {
    return mil_delete_faces(body, faces, 1);
}

bool mil_delete_blends(const MDLBody& body, const mil_com_list& faces) {
    return body.DeleteBlends(faces).value;
}

mil_bool_result mil_body_extreme_point(const MDLBody& body, const mil_vector& direction, mil_vector* point) {
    // The comparison is exact: (0, 0, 0) is refused here, while a tiny vector such as (1e-12, 0,
    // 0) still goes to GetExtremePoint.
    if (direction.x == 0.0 && direction.y == 0.0 && direction.z == 0.0)
        return {MIL_OK, false};
    return body.GetExtremePoint(direction, point);
}

bool mil_body_extreme_point_flag(const MDLBody& body, const mil_vector& direction, mil_vector* point) {
    return mil_body_extreme_point(body, direction, point).value;
}

bool mil_delete_body(const MDLBody& body) {
    body.Discard();
    return true;
}

mil_bool_result mil_body_reset() {
    return {MIL_OK, false};
}

MDLBody mil_body_null() {
    return MDLBody();
}

MDLFace mil_face_null() {
    return MDLFace();
}

bool mil_is_false() {
    return false;
}

bool mil_is_true() {
    return true;
}

void mil_no_op() {}

// ---- composite ----

mil_bool_result mil_body_transform(const MDLBody& body, const mil_transform* t) {
    // Only value is looked at, and a failure becomes {MIL_OK, false}, so the status of the
    // transform call does not reach the caller. The records are kept in that case.
    if (!body.Trandform(t).value)
        return {MIL_OK, false};
    // The records describe the geometry where it was; they would now mislead the recognition.
    mil_body_clear_geom_records(body);
    return {MIL_OK, true};
}

bool mil_body_mirror(const MDLBody& body, const mil_vector& normal, const mil_vector& point) {
    mil_transform mirror;
    // The helper takes point before normal, the reverse of this function's own order. Both have
    // the same type, so the compiler would not catch a swap.
    mil_transform_reflection_about(&mirror, &point, &normal);
    return mil_body_transform(body, &mirror).value;
}

mil_bool_result mil_body_split_by_face(const MDLBody& body, const MDLFace& face, mil_com_list* a,
                                       mil_com_list* b) {
    // The normal is asked for at the box centre and the plane needs both, which fixes the order. A
    // failing status from either is returned before anything is split.
    mil_box_result box = face.GetBox();
    if (box.status != MIL_OK)
        return {box.status, false};
    mil_vector centre;
    mil_box_centre(&box.value, &centre);
    mil_vector_result normal = mil_face_normal_at(face, centre);
    if (normal.status != MIL_OK)
        return {normal.status, false};
    return body.SplitByPlane(centre, normal.value, a, b);
}

namespace {

/// The trial both checked subtractions make: the tool's copy from the body's copy. True when it
/// succeeded; single is set when it left exactly the body's copy itself.
bool Trial(const MDLBody& body, const MDLBody& tool, bool* single) {
    // Whatever the subtraction does to its operands stays with the copies. If either copy is null,
    // single is not written, so both callers start it at false.
    MDLBody mine = body.Copy().value;
    MDLBody theirs = tool.Copy().value;
    if (!mine.Get() || !theirs.Get())
        return false;
    mil_com_list pieces;
    // The piece is compared by pointer: a lone result that is a different object is not single.
    // The flag is written even when the subtraction fails, so it counts only together with a true
    // return.
    mil_bool_result trial = mine.Subtract(theirs, &pieces);
    *single = pieces.GetCount() == 1 && pieces.GetAt(0) == static_cast<IUnknown*>(mine.Get());
    return trial.status == MIL_OK && trial.value;
}

/// Unites tool into body with room for 100 results; true when the host answered exactly one
/// result and every result it handed back passes the check.
bool UnitesIntoOne(IBody2* body, IBody2* tool) {
    constexpr int kCapacity = 100;
    IBody2* results[kCapacity] = {};
    LONG count = 0;
    const HRESULT hr = body->IOperations(kv::host::kBooleanUnite, tool, kCapacity, results, &count);
    bool sound = SUCCEEDED(hr) && count == 1;
    // count comes from the host, so it is held between 0 and the array size: -1 gives no passes
    // and 250 gives 100.
    for (int i = 0; i < std::min<int>(std::max<LONG>(count, 0), kCapacity); ++i) {
        kv::ComPtr<IBody2> result;
        // Attach takes over the host's reference and ComPtr releases it at the end of the pass.
        // That is why the loop runs on after a failure: with count == 3 no check is made, yet all
        // three pointers are still released.
        result.Attach(results[i]);
        if (result)
            sound = sound && MDLBody(result.Get()).MILCheck().value;
    }
    return sound;
}

} // namespace

bool mil_bodies_single_result(const MDLBody& body, const MDLBody& other) {
    if (!body.Get() || !other.Get())
        return false;
    MDLBody mine = body.Copy().value;
    MDLBody theirs = other.Copy().value;
    if (!mine.Get() || !theirs.Get() || !UnitesIntoOne(mine.Get(), theirs.Get()) || !mine.MILCheck().value)
        return false;
    // This union runs on the caller's bodies, so a true answer means the operation has been
    // carried out, not merely found possible.
    return UnitesIntoOne(body.Get(), other.Get()) && body.MILCheck().value;
}

int mil_merge_coplanar_sheets(const MDLBody& a, const MDLBody& b, MDLBody* out) {
    if (!out)
        return 0;
    *out = MDLBody();
    if (!a.Get() || !b.Get() || mil_body_face_count(a).value != 2 || mil_body_face_count(b).value != 2)
        return 0;
    const MDLFace first = mil_get_body_first_face(a);
    if (!mil_faces_coplanar(first, mil_get_body_first_face(b)))
        return 0;
    const mil_vector normal = mil_face_plane_normal(first).value;
    // Sweeping against the normal keeps the sheets' common plane as the outer face of each slab,
    // so it can still be found by its normal after the union.
    const mil_vector behind = {-normal.x, -normal.y, -normal.z};
    MDLBody slab_a, slab_b;
    // Faces of copies are extruded, which keeps a and b themselves out of the operation.
    if (!mil_extrude_planar_face(mil_get_body_first_face(a.Copy().value), behind, 0.01, &slab_a) ||
        !mil_extrude_planar_face(mil_get_body_first_face(b.Copy().value), behind, 0.01, &slab_b))
        return 0;
    MDLBody united = slab_a.Unite(slab_b).value;
    if (!united.Get())
        return 0;
    // The host's union keeps the faces the two slabs met in split along their old edges; merged
    // they are the one face the count below looks for.
    united.RemoveRedundantTopology();
    const double t = mil_pos_tol + 1e-6;
    mil_com_list faces;
    united.GetAllFaces(&faces);
    MDLFace top;
    int facing = 0;
    for (int i = 0; i < faces.GetCount(); ++i) {
        MDLFace face(static_cast<IFace2*>(faces.GetAt(i)));
        const mil_vector n = mil_face_plane_normal(face).value;
        // With normal (0, 0, 1) the back of a slab has n.z = -1 and its sides n.z = 0, so only the
        // front passes. Two sheets that lie apart leave two front faces; facing becomes 2 and the
        // merge is refused.
        if (std::fabs(n.x - normal.x) <= t && std::fabs(n.y - normal.y) <= t &&
            std::fabs(n.z - normal.z) <= t) {
            top = face;
            ++facing;
        }
    }
    if (facing != 1)
        return 0;
    // out is set only after the new sheet has passed its check; on every earlier return it stays
    // the empty body assigned at the top.
    MDLBody sheet = top.CreateSheetBody().value;
    if (!sheet.Get() || !sheet.MILCheck().value)
        return 0;
    sheet.RemoveRedundantTopology();
    *out = sheet;
    return 1;
}

bool mil_subtract_checked(const MDLBody& body, const MDLBody& tool, mil_com_list* list) {
    bool single = false;
    // A tool that cuts the body into two pieces passes the trial but is not single, so it is
    // refused before the real subtraction and list stays as it was.
    if (!Trial(body, tool, &single) || !single)
        return false;
    mil_bool_result result = body.Subtract(tool, list);
    return result.status == MIL_OK && result.value;
}

bool mil_subtract_trial(const MDLBody& body, const MDLBody& tool, mil_com_list* list) {
    bool single = false;
    // single is not consulted here, so a cut into several pieces goes ahead, unlike in
    // mil_subtract_checked.
    if (!Trial(body, tool, &single))
        return false;
    mil_bool_result result = body.Subtract(tool, list);
    return result.status == MIL_OK && result.value;
}

bool mil_unite_nonempty(const MDLBody& body, const MDLBody& tool) {
    // There is no trial on copies here, and the united body is dropped; only its existence is
    // reported.
    return body.Unite(tool).value.Get() != nullptr;
}

bool mil_intersect_nonempty(const MDLBody& body, const MDLBody& tool) {
    mil_com_list pieces;
    mil_bool_result result = body.Intersect(tool, &pieces);
    return result.status == MIL_OK && result.value && pieces.GetCount() > 0;
}

double mil_body_total_area(const MDLBody& body) {
    if (!body.Get())
        return 0.0;
    mil_com_list faces;
    body.GetAllFaces(&faces);
    double area = 0.0;
    for (int i = 0; i < faces.GetCount(); ++i)
        area += MDLFace(static_cast<IFace2*>(faces.GetAt(i))).GetArea().value;
    return area;
}

mil_vector_result mil_body_nearest_face(const MDLBody& body, const mil_vector& point, MDLFace* face) {
    mil_vector_result result{MIL_OK, {0.0, 0.0, 0.0}};
    mil_com_list faces;
    mil_int_result listed = body.GetAllFaces(&faces);
    if (listed.status != MIL_OK)
        return {listed.status, result.value};
    // Starting at DBL_MAX lets the first face that yields a point win. If none does, the status
    // stays MIL_OK, the point stays (0, 0, 0) and face is not written.
    double best = DBL_MAX;
    for (int i = 0; i < faces.GetCount(); ++i) {
        MDLFace candidate(static_cast<IFace2*>(faces.GetAt(i)));
        mil_box_result box = candidate.GetBox();
        // No point of a face is nearer than the face's box, so a box at least as far away as the
        // best distance rules the face out without a closest point query. With best at 2, a box 3
        // away is skipped.
        if (mil_point_box_distance(point, box.value) >= best)
            continue;
        mil_vector_result closest = mil_face_closest_point(candidate, point);
        if (closest.status != MIL_OK)
            continue;
        const double d = mil_vector_distance(&closest.value, &point);
        // On an edge shared by two faces both give the same point; the margin keeps rounding from
        // moving the choice to the later face.
        if (d < best - mil_pos_tol) {
            best = d;
            result.value = closest.value;
            if (face)
                *face = candidate;
        }
    }
    return result;
}

mil_vector mil_body_closest_point(const MDLBody& body, const mil_vector& point, MDLFace* face) {
    return mil_body_nearest_face(body, point, face).value;
}

double mil_box_axis_distance(double coordinate, const mil_interval& interval) {
    if (coordinate >= interval.low - mil_norm_tol && coordinate <= interval.high + mil_norm_tol)
        return 0.0;
    // For the interval 1 to 3, coordinate 0 gives 1 - 0 = 1 and coordinate 5 gives 3 - 5 = -2. The
    // gap runs to the true end, not to the widened one.
    return (interval.low > coordinate ? interval.low : interval.high) - coordinate;
}

double mil_point_box_distance(const mil_vector& point, const mil_box& box) {
    const double dx = mil_box_axis_distance(point.x, box.x);
    const double dy = mil_box_axis_distance(point.y, box.y);
    const double dz = mil_box_axis_distance(point.z, box.z);
    // Squaring drops the signs. For a box from 1 to 3 on each axis, the point (0, 5, 2) has gaps
    // 1, -2 and 0, so the distance is sqrt(5), about 2.236.
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool mil_body_symmetric(const MDLBody& body, const mil_vector& normal, const mil_vector& point) {
    // The split and the mirroring are done on a copy, so the body under test keeps its shape and
    // place.
    MDLBody copy = body.Copy().value;
    if (!copy.Get())
        return false;
    mil_com_list front, back;
    // A plane that misses the body, or leaves several pieces on one side, ends the test here.
    if (!copy.SplitByPlane(point, normal, &front, &back).value || front.GetCount() != 1 ||
        back.GetCount() != 1)
        return false;
    MDLBody first(static_cast<IBody2*>(front.GetAt(0)));
    MDLBody second(static_cast<IBody2*>(back.GetAt(0)));
    if (!mil_body_mirror(second, normal, point))
        return false;
    mil_vector a, b;
    double va[9] = {}, vb[9] = {};
    if (first.GetMassProperties(&a, va).status != MIL_OK || second.GetMassProperties(&b, vb).status != MIL_OK)
        return false;
    // The halves are compared by volume and centre of mass, not face by face. Volumes 100 and
    // 100.9 pass, since 100 * 0.01 = 1 covers the gap of 0.9; 100 and 102 do not.
    return mil_relative_equal(va[0], vb[0], 0.01) && mil_vector_distance(&a, &b) < mil_pos_tol;
}

bool mil_body_ray_hits(const MDLBody& body, const mil_vector& direction, const double* origins, int count,
                       IModeler* modeler, const mil_vector& reference, bool* hit, mil_vector* out,
                       bool skip) {
    if (hit)
        *hit = false;
    if (!body.Get() || !modeler || !origins || count <= 0)
        return false;
    const double along[3] = {direction.x, direction.y, direction.z};
    LONG hits = 0;
    VARIANT values, entities;
    // Initialised before the call, so that clearing them later is valid even if the host writes
    // nothing.
    VariantInit(&values);
    VariantInit(&entities);
    HRESULT hr = modeler->FireRays(count, origins, along, body.Get(), 1e-4, &hits, &values, &entities);
    std::vector<mil_vector> points;
    // Only S_OK itself counts, not other success codes, and the array must be one of doubles
    // before it is read as such.
    if (hr == S_OK && hits > 0 && V_VT(&values) == (VT_ARRAY | VT_R8)) {
        // Each hit takes six doubles. The smaller of the reported and the stored number bounds the
        // loop: 3 hits with an array of 12 values give 2 records.
        const LONG available = LONG(kv::com::SafeArrayCount(V_ARRAY(&values))) / 6;
        for (LONG i = 0; i < std::min(hits, available); ++i) {
            double record[6];
            for (LONG k = 0; k < 6; ++k) {
                LONG index = 6 * i + k;
                SafeArrayGetElement(V_ARRAY(&values), &index, &record[k]);
            }
            // Slot 2 tells what was struck and slots 3 to 5 hold the point; hits on anything but a
            // face are dropped.
            if (record[2] == kv::host::kRayHitFace)
                points.push_back({record[3], record[4], record[5]});
        }
    }
    // Cleared ahead of the empty test, so the early return releases the arrays as well.
    VariantClear(&values);
    VariantClear(&entities);
    if (points.empty())
        return false;
    if (hit)
        *hit = true;
    mil_vector unit;
    mil_vector_normalise(&unit, &direction);
    double best = DBL_MAX;
    for (const mil_vector& point : points) {
        mil_vector offset;
        mil_vector_subtract(&offset, &point, &reference);
        // With reference at the origin and direction (0, 0, 2), unit is (0, 0, 1); a hit at (1, 0,
        // 5) gives t = 5 and the projection (0, 0, 5). Dropping the sideways offset makes hits of
        // different rays comparable along one line.
        const double t = offset.x * unit.x + offset.y * unit.y + offset.z * unit.z;
        const mil_vector projection = {reference.x + t * unit.x, reference.y + t * unit.y,
                                       reference.z + t * unit.z};
        // Hits behind reference compete on equal terms: t = -1 beats t = 3.
        const double d = std::fabs(t);
        if (skip && d < mil_pos_tol)
            continue;
        if (d < best) {
            best = d;
            if (out)
                *out = projection;
        }
    }
    // True means that a face was hit. When skip passes over every hit, hit is still true and out
    // keeps the caller's value.
    return true;
}

bool mil_face_prism(const MDLBody& body, const mil_vector& direction, double distance, MDLBody* out) {
    MDLFace face = body.GetFirstFace().value;
    if (!face.Get() || !out)
        return false;
    mil_com_list outer, inner;
    mil_face_loop_lists(face, &outer, &inner);
    MDLLoop outline;
    if (outer.GetCount() > 0) {
        outline = static_cast<ILoop*>(outer.GetAt(0));
    } else if (inner.GetCount() == 1) {
        outline = static_cast<ILoop*>(inner.GetAt(0));
        // This loop is now the outline; left in the list, it would also be cut out of its own
        // solid.
        inner.RemoveAll();
    } else {
        return false;
    }
    MDLBody solid;
    mil_loop_extrude(outline, &solid, direction, distance, nullptr);
    if (!solid.Get())
        return false;
    for (int i = 0; i < inner.GetCount(); ++i) {
        MDLBody hole;
        // The host sweeps a loop along the direction given whatever the loop's sense, so the
        // holes are swept over the outline's own slab to cut through it.
        mil_loop_extrude(MDLLoop(static_cast<ILoop*>(inner.GetAt(i))), &hole, direction, distance, nullptr);
        mil_com_list pieces;
        // The check demands that solid itself remains as the lone piece, which lets the next pass
        // cut the same object again. A hole that breaks it apart ends the function with out
        // unwritten.
        if (!hole.Get() || !mil_subtract_checked(solid, hole, &pieces))
            return false;
    }
    *out = solid.Copy().value;
    return out->Get() != nullptr;
}

// a alone sets the scale, so the order matters: with factor 0.01, (100, 101.005) fails as 1 <
// 1.005, while (101.005, 100) passes as 1.01005 >= 1.005. With a at 0, only b equal to 0 passes.
bool mil_relative_equal(double a, double b, double factor) {
    return std::fabs(a) * factor >= std::fabs(a - b);
}
