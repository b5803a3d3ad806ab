// Discontinuous edge and face checks: B-spline geometry whose tangent breaks at an interior knot of
// multiplicity equal to the degree. Knots compare exactly; a break is a cross product of the two
// control polygon legs longer than the normalisation tolerance 1e-9.
#include "tools/shapeaudit/checklib/DrtInternal.h"

#include "MIL/KV/MDL/MilGeometryQueries.h"
#include "MIL/KV/MDL/MilSurfaceQueries.h"

#include <functional>

namespace {

// Finds B-spline edges and faces that have a tangent break, and reports each one through the phase
// callback and an optional result list. A public entry point gathers edges or faces from the
// registration or from a face list and passes them to a walk inside drt::Guarded. The walk calls a
// counting function, which lets KnotWalk pick the candidate knots and BreaksAt test the control
// points around them. The registration forms depend on DrtStart having run; without a registered
// body they succeed and add nothing.
constexpr double kBreakTolerance = 1e-9;

/// True when the polygon Q turns at the point the knot at index j passes through.
bool BreaksAt(const std::function<mil_vector(int)>& q, int count, int j, int order) {
    // j must be the last index of its knot run, because only then is the point on the curve the
    // middle one of the three. For order 4 and knots 0,0,0,0,1,1,1,2,2,2,2, the run of ones ends
    // at j = 6, so a = 2 and the legs run from point 2 to 3 and from 3 to 4, meeting at the shared
    // point 3.
    const int a = j - order;
    // Rejects knots whose three points would fall outside the polygon, so q is not called with a
    // bad index.
    if (a < 0 || a + 2 >= count)
        return false;
    const mil_vector pa = q(a), pb = q(a + 1), pc = q(a + 2);
    mil_vector leg1, leg2, u1, u2, cross;
    mil_vector_subtract(&leg1, &pb, &pa);
    mil_vector_subtract(&leg2, &pc, &pb);
    // Scaling both legs to unit length makes the cross product's length the sine of the turning
    // angle, so the tolerance does not depend on model size or point spacing. A right-angled turn
    // gives 1.
    mil_vector_unit(&u1, &leg1);
    mil_vector_unit(&u2, &leg2);
    mil_vector_cross(&cross, &u1, &u2);
    return mil_vector_length(&cross) > kBreakTolerance;
}

/// Walks the interior knots; at each knot of multiplicity exactly the degree counts a C0 knot and
/// asks test for the rows that break there (added to breaks).
void KnotWalk(const std::vector<double>& t, int order, int* c0Knots, int* breaks,
              const std::function<int(int j)>& test) {
    const int k = int(t.size());
    const int degree = order - 1;
    int run = 0;
    // Starts after the first order knots and stops before the last order knots, so clamped end
    // runs are not taken for interior knots. The second condition keeps the read of t[j + 1]
    // inside the array.
    for (int j = order; j <= k - order - 1 && j + 1 < k; ++j) {
        if (t[j] != t[j - 1]) {
            run = 1;
            continue;
        }
        ++run;
        if (run != degree)
            continue;
        // The run is judged only at its last knot, which is also the index BreaksAt needs.
        if (t[j + 1] != t[j]) {
            ++*c0Knots;
            *breaks += test(j);
        } else {
            run = 1;
        }
    }
}

void DiscontEdgeWalk(DrtStatus* status, const std::vector<MDLEdge>& edges, DrtDiscontinuousEdgeList* list) {
    const int pre = DrtPhaseCode(DRT_PRE_DISCONTINUOUS_EDGE_ANALYSIS);
    const int post = DrtPhaseCode(DRT_POST_DISCONTINUOUS_EDGE_ANALYSIS);
    for (const MDLEdge& edge : edges) {
        // A zero answer stops the walk with Drt_ERROR_user_abort. Records appended for earlier
        // edges stay in the list.
        if (!DrtNotify(pre, edge.Get()))
            return drt::SetError(status, Drt_ERROR_user_abort);
        const MDLCurve curve = edge.GetCurve().value;
        VARIANT_BOOL bspline = 0;
        // Edges without a curve or with a curve that is no B-spline leave here, so they get a
        // pre-phase report but no post-phase report.
        if (!curve.Get() || curve->IsBCurve(&bspline) != S_OK || !bspline)
            continue;
        DrtDiscontinuousEdge* record = nullptr;
        std::unique_ptr<DrtDiscontinuousEdge> unlisted; // freed after its report when no list takes it
        int c0 = 0, breaks = 0;
        if (DrtCountCurveBreaks(curve.Get(), &c0, &breaks)) {
            record = new DrtDiscontinuousEdge;
            record->SetEdge(edge.Get());
            // With a list, the list takes the record and unlisted stays null. Without one,
            // unlisted owns it until the end of this pass, so a listener must not keep the pointer
            // after the post report.
            unlisted = drt::AppendRecord(list, record);
        }
        // The post report also goes out for a B-spline edge without breaks; the record pointer is
        // then null and listeners must allow for it.
        if (!DrtNotify(post, record))
            return drt::SetError(status, Drt_ERROR_user_abort);
    }
    drt::SetSuccess(status);
}

void DiscontFaceWalk(DrtStatus* status, const std::vector<MDLFace>& faces, DrtDiscontinuousFaceList* list) {
    const int pre = DrtPhaseCode(DRT_PRE_DISCONTINUOUS_FACE_ANALYSIS);
    const int post = DrtPhaseCode(DRT_POST_DISCONTINUOUS_FACE_ANALYSIS);
    for (const MDLFace& face : faces) {
        const MDLSurface surface = face.GetSurface().value;
        if (!DrtNotify(pre, face.Get()))
            return drt::SetError(status, Drt_ERROR_user_abort);
        // Faces on other surface types are skipped after their pre-phase report and get no post
        // report.
        if (mil_get_surface_type(surface) != MIL_SURFACE_FREE_FORM)
            continue;
        DrtDiscontinuousFace* record = nullptr;
        std::unique_ptr<DrtDiscontinuousFace> unlisted; // freed after its report when no list takes it
        int uc0 = 0, ub = 0, vc0 = 0, vb = 0;
        if (DrtCountSurfaceBreaks(face.Get(), &uc0, &ub, &vc0, &vb)) {
            record = new DrtDiscontinuousFace;
            record->SetFace(face.Get());
            unlisted = drt::AppendRecord(list, record);
        }
        if (!DrtNotify(post, record))
            return drt::SetError(status, Drt_ERROR_user_abort);
    }
    drt::SetSuccess(status);
}

} // namespace

// Returns false with both counters untouched when the curve yields no B-spline data, has no points
// or has fewer than three coordinates per point.
bool DrtCountCurveBreaks(ICurve* curve, int* c0Knots, int* breaks) {
    mil_bcurve_info info{};
    std::vector<double> knots, controls;
    if (!MDLCurve(curve).GetBCurveParams(&info, &knots, &controls).value || info.count <= 0 ||
        info.dimension < 3)
        return false;
    std::vector<mil_vector> points(info.count);
    for (int i = 0; i < info.count; ++i) {
        // dimension is the stride between points, and only the first three values of each are
        // used. With dimension 4, point 2 starts at controls[8].
        const double* c = controls.data() + size_t(i) * info.dimension;
        points[i] = {c[0], c[1], c[2]};
    }
    return drt::CountPolygonBreaks(knots, info.order, points, c0Knots, breaks);
}

// Adds to both counters instead of resetting them, so callers start them at zero. c0Knots can grow
// even when the result is false, since a knot of full multiplicity need not turn the polygon.
bool drt::CountPolygonBreaks(const std::vector<double>& knots, int order,
                             const std::vector<mil_vector>& points, int* c0Knots, int* breaks) {
    int found = 0;
    KnotWalk(knots, order, c0Knots, &found, [&](int j) {
        return BreaksAt([&](int i) { return points[i]; }, int(points.size()), j, order) ? 1 : 0;
    });
    *breaks += found;
    return found > 0;
}

bool DrtCountSurfaceBreaks(MilHostFace* face, int* uC0Knots, int* uBreaks, int* vC0Knots, int* vBreaks) {
    mil_bsurf_info info;
    const MDLSurface surface = MDLFace(face).GetSurface().value;
    if (!mil_surface_bsurf_params(surface, &info).value)
        return false;
    const int uc = info.u_count, vc = info.v_count;
    // The product is formed in size_t so that large nets do not overflow int, and a net with too
    // few points is refused before any indexing.
    if (uc <= 0 || vc <= 0 || info.points.size() < size_t(uc) * vc)
        return false;
    int u = 0, v = 0;
    // Points lie with v running fastest, at u * vc + v; with vc = 3, the point at u = 2, v = 1 is
    // index 7. One u knot is tested along every column, so it counts once as a C0 knot but may add
    // up to vc breaks.
    KnotWalk(info.u_knots, info.u_order, uC0Knots, &u, [&](int j) {
        int rows = 0;
        for (int col = 0; col < vc; ++col)
            rows += BreaksAt([&](int i) { return info.points[size_t(i) * vc + col]; }, uc, j, info.u_order);
        return rows;
    });
    // The same walk in the other direction: the row stays fixed and v varies, so one v knot may
    // add up to uc breaks.
    KnotWalk(info.v_knots, info.v_order, vC0Knots, &v, [&](int j) {
        int rows = 0;
        for (int row = 0; row < uc; ++row)
            rows += BreaksAt([&](int i) { return info.points[size_t(row) * vc + i]; }, vc, j, info.v_order);
        return rows;
    });
    *uBreaks += u;
    *vBreaks += v;
    return u > 0 || v > 0;
}

// The body argument is ignored; the edges come from the registered bodies, exactly as in the form
// without a body.
void DrtAnalyzeDiscontinuousEdges(DrtStatus* status, MilHostBody*, DrtDiscontinuousEdgeList* list) {
    DrtAnalyzeDiscontinuousEdges(status, list);
}

void DrtAnalyzeDiscontinuousEdges(DrtStatus* status, DrtFaceList& faces, DrtDiscontinuousEdgeList* list) {
    // The edges are collected inside the guard, so an exception thrown while gathering them also
    // ends as an error status. An edge shared by listed faces is checked once.
    drt::Guarded(status, [&](DrtStatus* local) { DiscontEdgeWalk(local, drt::FaceListEdges(faces), list); });
}

void DrtAnalyzeDiscontinuousEdges(DrtStatus* status, DrtDiscontinuousEdgeList* list) {
    drt::Guarded(status, [&](DrtStatus* local) { DiscontEdgeWalk(local, drt::RegisteredEdges(), list); });
}

void DrtAnalyzeDiscontinuousFaces(DrtStatus* status, MilHostBody*, DrtDiscontinuousFaceList* list) {
    DrtAnalyzeDiscontinuousFaces(status, list);
}

void DrtAnalyzeDiscontinuousFaces(DrtStatus* status, DrtFaceList& faces, DrtDiscontinuousFaceList* list) {
    drt::Guarded(status, [&](DrtStatus* local) { DiscontFaceWalk(local, drt::FaceListFaces(faces), list); });
}

void DrtAnalyzeDiscontinuousFaces(DrtStatus* status, DrtDiscontinuousFaceList* list) {
    drt::Guarded(status, [&](DrtStatus* local) { DiscontFaceWalk(local, drt::RegisteredFaces(), list); });
}
