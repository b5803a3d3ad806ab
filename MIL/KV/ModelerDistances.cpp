// MIL_MODELER's distances of a face from an axis: the sampling of MilFaceSampling with the face's
// holes left out of the boundary polygon, and the face's extreme point from its tessellation.
#include "MIL/KV/modeler.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilFaceSampling.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "host/api/ITessellation.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// Points closer than this per coordinate are one point.
constexpr double kDistanceTolerance = 1e-8;
// The tessellation's surface tolerance for the extreme point.
constexpr double kExtremeSurfaceTolerance = 0.02;

// The corners of the face's facets in the tessellation, each once per facet.
std::vector<mil_vector> FacetCorners(ITessellation* tessellation, IFace2* face) {
    std::vector<mil_vector> points;
    std::map<LONG, FRTessVertex*> corners;
    // The facets share their corner records: they go together once every corner was read.
    std::vector<std::unique_ptr<MILTessFacet>> facets;
    for (LONG id : mil_tess_face_facet_ids(tessellation, face)) {
        facets.emplace_back(mil_tess_facet_from_host(tessellation, face, id, &corners));
        // Preset to null so that a corner the facet does not supply is skipped below.
        FRTessVertex* vertices[3] = {nullptr, nullptr, nullptr};
        facets.back()->GetVertices(vertices);
        // Started afresh for each facet, so repeats are removed within a facet but not between
        // facets. Two triangles sharing an edge give six points, not four; a maximum search is not
        // affected by that, but a caller that counts or averages points would be.
        std::vector<mil_vector> own;
        for (FRTessVertex* vertex : vertices) {
            if (!vertex)
                continue;
            const mil_vector& p = vertex->GetPosition();
            bool seen = false;
            for (const mil_vector& q : own)
                seen = seen || mil_vector_equal_within(&p, &q, kDistanceTolerance);
            if (!seen)
                own.push_back(p);
        }
        points.insert(points.end(), own.begin(), own.end());
    }
    return points;
}

} // namespace

bool MIL_MODELER::GetFaceAxisDistance(const MDLFace& face, const mil_vector& point,
                                      const mil_vector& direction, double* distance, double pair[2]) {
    return mil_face_axis_max_distance(face, point, direction, distance, pair);
}

// The last argument is fixed to true here, as in the minimum, profile and UV boundary wrappers;
// the other wrappers pass no such flag. steps is a pointer in the maximum and minimum searches but
// a plain value in the profile.
bool MIL_MODELER::GetFaceSegmentMaxDistance(const MDLFace& face, const mil_vector& point,
                                            const mil_vector& direction, const mil_vector& a,
                                            const mil_vector& b, bool inside, int* steps, double* distance) {
    return mil_face_segment_max_distance(face, point, direction, a, b, inside, steps, distance, true);
}

bool MIL_MODELER::GetFaceSegmentMinDistance(const MDLFace& face, const mil_vector& point,
                                            const mil_vector& direction, const mil_vector& a,
                                            const mil_vector& b, bool inside, int* steps, double* distance) {
    return mil_face_segment_min_distance(face, point, direction, a, b, inside, steps, distance, true);
}

bool MIL_MODELER::GetFaceRadiusProfile(const MDLFace& face, const mil_vector& point,
                                       const mil_vector& direction, const mil_vector& a, const mil_vector& b,
                                       bool inside, int steps, int bins, double* distances,
                                       double* positions) {
    return mil_face_axis_distance_profile(face, point, direction, a, b, inside, steps, bins, distances,
                                          positions, true);
}

// Has no return value: what the refinement finds can reach the caller only through flatness and
// distance.
void MIL_MODELER::RefineFaceAxisDistance(const MDLFace& face, const double box[4], int steps,
                                         double* flatness, const mil_vector& point,
                                         const mil_vector& direction, double* distance) {
    mil_face_refine_axis_distance(face, box, steps, flatness, point, direction, distance);
}

void MIL_MODELER::RefineFaceSegmentDistance(const MDLFace& face, const double box[4], int steps,
                                            double* flatness, const mil_vector& point,
                                            const mil_vector& direction, const mil_vector& a,
                                            const mil_vector& b, const double* us, const double* vs,
                                            int count, bool inside, double* distance) {
    mil_face_refine_segment_distance(face, box, steps, flatness, point, direction, a, b, us, vs, count,
                                     inside, distance);
}

void MIL_MODELER::GetFaceUVBoundary(const MDLFace& face, double** us, double** vs, int* count) {
    mil_face_uv_boundary(face, us, vs, count, true);
}

// Tessellates the one face, projects the facet corners onto the line through an interior point
// along the direction, and keeps the corner whose projection lies farthest ahead. False means a
// null face, a zero direction, no owning body or a failed tessellation.
bool MIL_MODELER::GetFaceExtremePointAlong(const MDLFace& face, const mil_vector& direction,
                                           mil_vector* point) {
    if (face == nullptr || mil_vector_is_zero(&direction))
        return false;
    mil_vector s;
    // The unit length matters twice: the dot test below then yields about 1 or -1, and the final
    // step along s has exactly the length it is scaled to.
    mil_vector_unit(&s, &direction);
    const MDLBody body = face.GetBody().value;
    if (body == nullptr)
        return false;

    IDispatch* one[1] = {face.Get()};
    VARIANT faces = mil_pack_dispatch_array(one, 1);
    kv::ComPtr<ITessellation> tessellation;
    body->GetTessellation(faces, &tessellation);
    // Cleared before the null test, so the early return does not leak the packed array.
    VariantClear(&faces);
    if (!tessellation)
        return false;
    // The options are set before Tessellate runs. -1 is VARIANT_TRUE, so of the three maps only
    // the fin-to-vertex one is requested.
    tessellation->put_NeedEdgeFinMap(0);
    tessellation->put_NeedVertexPoints(0);
    tessellation->put_NeedFinVertexMap(-1);
    tessellation->put_SurfaceTolerance(kExtremeSurfaceTolerance);
    VARIANT_BOOL done = 0;
    // Both answers are needed, since the call can return S_OK and still leave done at 0.
    if (tessellation->Tessellate(&done) != S_OK || !done)
        return false;

    const std::vector<mil_vector> corners = FacetCorners(tessellation.Get(), face.Get());
    const mil_vector reference = mil_face_interior_point(face);
    double farthest = 0.0;
    for (const mil_vector& corner : corners) {
        // The projection gets a copy of s, which keeps s itself unchanged for the dot test and for
        // the next corner.
        mil_vector foot, ahead, unit = s;
        mil_vector_project_to_line(&corner, &foot, &reference, &unit);
        // A foot on the reference point has no direction to normalise, and it could not beat the
        // starting distance of 0 anyway.
        if (mil_vector_equal_within(&foot, &reference, kDistanceTolerance))
            continue;
        mil_vector_unit(&ahead, mil_vector_subtract(&ahead, &foot, &reference));
        // ahead runs either along s or against it; this drops the corners behind the reference.
        if (mil_vector_dot(&ahead, &s) <= kDistanceTolerance)
            continue;
        const double d = mil_vector_distance(&reference, &foot);
        // A later corner must be farther by more than the tolerance, so the first of equals stays.
        // With projections at 2, 5, -7 and 5 along s, 2 and then the first 5 are taken, -7 fails
        // the dot test and the second 5 changes nothing.
        if (d > farthest + kDistanceTolerance) {
            farthest = d;
            *point = corner;
        }
    }
    int kind = MIL_SURFACE_UNDETERMINED;
    const MDLSurface surface = face.GetSurface().value;
    // A plane needs no correction, and a surface of unknown type gets none. If no corner lay
    // ahead, *point still has the caller's value.
    if (std::fabs(farthest) <= kDistanceTolerance || surface == nullptr || !surface.GetType(&kind).value ||
        kind == MIL_SURFACE_PLANE)
        return true;
    // A curved face bulges past its facets' corners by up to the mesh's deviation.
    double deviation = 0.0;
    tessellation->get_MaxDeviation(&deviation);
    mil_vector step;
    // The point moves along s, not along the surface normal. A deviation of 0.5 moves it by
    // 0.0005.
    mil_vector_add(point, point, mil_vector_scale(&step, &s, deviation / 1000.0));
    return true;
}
