// Planar sheets bounded by a closed chain: the two-faced sheet from topology tables, the trimmed
// plane, the robust chain sheet, the disc from a circle and the front ends over edge lists.
//
// Chain points: point i is where piece i starts; piece i ends at point i + 1 (point 0 for the
// last). Tolerances: mil_pos_tol, sr_zero_tol (1e-8) and sr_fine_zero_tol (1e-11).
#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilEdgeChains.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/KV/MilCurveChains.h"
#include "MIL/KV/modeler.h"
#include "MIL/MilComList.h"
#include "MIL/MilList.h"
#include "MIL/SrNumerics.h"
#include "host/api/IModeler.h"

#include <cmath>
#include <vector>

namespace {

using kv::host::kTopologyAgainstCurve;
using kv::host::kTopologyBody;
using kv::host::kTopologyEdge;
using kv::host::kTopologyFace;
using kv::host::kTopologyNoSense;
using kv::host::kTopologySheetBody;
using kv::host::kTopologyShell;
using kv::host::kTopologyVertex;
using kv::host::kTopologyWithCurve;

/// Counted host curves for one host call: each entry keeps its curve until the array goes.
struct CurveArray {
    // Both vectors get their n slots here and never grow, so raw.data() keeps its address while
    // the slots are filled. A slot that Set has not reached stays null.
    explicit CurveArray(int n) : holders(n), raw(n, nullptr) {}
    // The holder takes the curve first and raw then borrows the same pointer, so the two vectors
    // stay parallel. The index is not checked and must lie in 0 to n - 1.
    void Set(int i, const MDLCurve& curve) {
        holders[i] = curve;
        raw[i] = curve.Get();
    }
    std::vector<MDLCurve> holders;
    // Borrowed pointers in the shape the host call takes; raw[i] is valid only while holders[i]
    // keeps its curve, and nothing is released through this vector.
    std::vector<ICurve*> raw;
};

mil_vector Unitised(const mil_vector& v) {
    mil_vector u;
    mil_vector_unit(&u, &v);
    return u;
}

mil_vector Negated(const mil_vector& v) {
    return {-v.x, -v.y, -v.z};
}

// The order matters to the callers: Minus(q, p) is the step from p to q, and it is handed to
// CreateLine as the direction of a line starting at p.
mil_vector Minus(const mil_vector& a, const mil_vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

/// Every coordinate of v strictly within ±t.
bool WithinBox(const mil_vector& v, double t) {
    // Each axis is tested by itself, so the vector may be longer than t: with t = 1e-4, (0.00009,
    // 0.00009, 0.00009) counts as inside although its length is about 0.000156.
    return std::fabs(v.x) < t && std::fabs(v.y) < t && std::fabs(v.z) < t;
}

int KindOf(const MDLCurve& curve) {
    // Preset so that a GetType call that writes nothing reads as an unknown kind, not as a random
    // one.
    int kind = MIL_CURVE_UNKNOWN;
    curve.GetType(&kind);
    return kind;
}

/// The get_IsTrimmable answer: true only for 1.
bool StateYes(const MDLCurve& curve) {
    // A null curve and a failed call both give false, the same as a plain no.
    // CreatePlanarSheetFromChain passes such a curve on without trimming it.
    VARIANT_BOOL state = 0;
    return curve.Get() && curve->get_IsTrimmable(&state) == S_OK && state == 1;
}

/// The copy between two points (the two-array form); the host's answer in hr.
MDLCurve Trimmed(const MDLCurve& curve, const mil_vector& a, const mil_vector& b, HRESULT* hr) {
    // The curve is dereferenced at once, so it must not be null. The copy stays null when the host
    // hands nothing back, which is why the callers test both hr and the copy.
    MDLCurve copy;
    ICurve* made = nullptr;
    *hr = curve->CreateTrimmedCurve(mil_vector_data(&a), mil_vector_data(&b), &made);
    mdl_take(copy, made);
    return copy;
}

/// The copy between two points given as six coordinates; S_FALSE when the host cannot trim.
MDLCurve TrimmedXYZ(const MDLCurve& curve, const mil_vector& a, const mil_vector& b, HRESULT* hr) {
    // S_FALSE is a COM success code, so a SUCCEEDED test would let it through. Callers compare hr
    // with S_OK or S_FALSE by name.
    MDLCurve copy;
    ICurve* made = nullptr;
    *hr = curve->CreateTrimmedCurveXYZ(a.x, a.y, a.z, b.x, b.y, b.z, &made);
    mdl_take(copy, made);
    return copy;
}

/// A host copy of a surface (null when none).
MDLSurface SurfaceCopy(const MDLSurface& surface) {
    return surface.Get() ? surface.Copy().value : MDLSurface();
}

/// The faces of body in body order.
std::vector<MDLFace> FacesOf(const MDLBody& body) {
    // The faces are gathered before a caller deletes one, so a deletion cannot disturb the
    // GetFirstFace and GetNext walk.
    std::vector<MDLFace> faces;
    for (MDLFace face = body.GetFirstFace().value; face.Get(); face = face.GetNext().value)
        faces.push_back(face);
    return faces;
}

/// Deletes one face of the body (sheet bodies keep their other faces).
bool DeleteFace(const MDLBody& body, const MDLFace& face) {
    IFace2* faces[1] = {face.Get()};
    // The flag starts at 0, so the answer is true only when the host both returns S_OK and reports
    // the deletion.
    VARIANT_BOOL done = 0;
    return body.Get() && body->IDeleteFaces2(1, faces, 0, 1, &done) == S_OK && done != 0;
}

/// Keeps the face whose plane normal is the sheet normal: the first face whose normal differs
/// (position tolerance) is deleted. False unless the body has exactly two faces.
bool KeepFaceAlong(const MDLBody& body, const mil_vector& normal) {
    const std::vector<MDLFace> faces = FacesOf(body);
    if (faces.size() != 2)
        return false;
    // The normal is brought to unit length before the comparison. With normal (0, 0, 2) the wanted
    // direction is (0, 0, 1); of two faces with normals (0, 0, 1) and (0, 0, -1), the second is
    // deleted.
    const mil_vector wanted = Unitised(normal);
    for (const MDLFace& face : faces) {
        const mil_vector n = mil_face_plane_normal(face).value;
        // Returning straight after the deletion means that at most one face goes, so the body
        // cannot lose both. The result is then the host's answer, and a refused deletion reads as
        // false. If neither face differs, nothing is deleted and the answer is true.
        if (!mil_vector_is_equal(&n, &wanted))
            return DeleteFace(body, face);
    }
    return true;
}

/// The host body check, read as "non-zero is valid".
bool CheckPasses(IBody2* body) {
    // Starts as not valid, so a null body or a call that fails is reported as a failed check.
    LONG valid = 0;
    return body && body->Check(&valid) == S_OK && valid != 0;
}

/// A plane surface through point with normal on the process-wide modeler.
MDLSurface ProcessPlane(const mil_vector& point, const mil_vector& normal) {
    MDLSurface plane;
    // The result of the call is not looked at; a failure shows as a plane that is still null,
    // which ChainPlane tests.
    MIL_MODELER(mil_process_modeler()).CreatePlaneSurface(point, normal, &plane);
    return plane;
}

/// The host body interface of a sheet the host made (takes the host's reference).
MDLBody BodyOf(IBody2* made) {
    kv::ComPtr<IBody2> taken;
    // Attach adopts the reference the host returned without adding another, so it is released
    // once, when taken goes out of scope. A null pointer skips the query and gives an empty body.
    taken.Attach(made);
    MDLBody sheet;
    if (taken) {
        kv::ComPtr<IBody2> body;
        taken->QueryInterface(IID_IBody, reinterpret_cast<void**>(&body));
        sheet = body.Get();
    }
    return sheet;
}

/// The spline through the curve's tessellation, trimmed between its own ends (null when none).
MDLCurve SplineThroughTessellation(const MDLCurve& curve) {
    const std::vector<mil_vector> array = mil_curve_tessellation(curve, 1e-6);
    int n = int(array.size());
    MDLCurve spline;
    // The point count travels by pointer and the points as a plain array, so the vector has to
    // outlive the call.
    MIL_MODELER(mil_process_modeler()).CreateSplineThroughPoints(&spline, &n, array.data());
    if (!spline.Get())
        return spline;
    double t0 = 0.0, t1 = 0.0;
    spline.GetEndParams(&t0, &t1, nullptr, nullptr);
    mil_vector a{}, b{};
    spline.Evaluate(t0, &a, nullptr);
    spline.Evaluate(t1, &b, nullptr);
    HRESULT hr = S_OK;
    // The trim runs between the points found at the spline's own end parameters. If it yields
    // nothing, the untrimmed spline is returned, so a null result means that the fit itself
    // failed.
    MDLCurve trimmed = Trimmed(spline, a, b, &hr);
    return trimmed.Get() ? trimmed : spline;
}

} // namespace

// ---- topology tables ----

bool mil_sheet_topology_polygon(int n, int* types, int* parents, int* children, int* senses) {
    // Needs room for 2n + 5 types and 4n + 4 entries in each relation array. Entities are numbered
    // body 0, shells 1 and 2, faces 3 and 4, then n edges, then n vertices. For n = 4 that gives
    // edges 5 to 8, vertices 9 to 12, 13 entities and 20 relations. A count below 2 is refused
    // because one piece has no second point; mil_sheet_topology_single covers that case.
    if (n < 2 || !types || !parents || !children || !senses)
        return false;
    types[0] = kTopologyBody;
    types[1] = types[2] = kTopologyShell;
    types[3] = types[4] = kTopologyFace;
    for (int k = 0; k < n; ++k) {
        types[5 + k] = kTopologyEdge;
        types[n + 5 + k] = kTopologyVertex;
    }
    // The fixed top of the tree: the body owns both shells and each shell owns one face. These
    // four rows come first, and r then runs on through all the later groups.
    const int head[4][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 4}};
    int r = 0;
    for (const auto& [parent, child] : head) {
        parents[r] = parent;
        children[r] = child;
        senses[r++] = kTopologyNoSense;
    }
    // The first face takes the edges in chain order, each along its curve.
    for (int k = 0; k < n; ++k, ++r) {
        parents[r] = 3;
        children[r] = 5 + k;
        senses[r] = kTopologyWithCurve;
    }
    // The second face shares the same edges but looks the other way, so both the order and the
    // sense are reversed. For n = 3 it lists edges 7, 6, 5, each against its curve. Changing only
    // one of the two would leave a loop whose edges do not follow on from each other.
    for (int k = n - 1; k >= 0; --k, ++r) {
        parents[r] = 4;
        children[r] = 5 + k;
        senses[r] = kTopologyAgainstCurve;
    }
    // Each edge gets two rows, its start vertex and then its end vertex. The remainder closes the
    // chain: for n = 4 the last edge, 8, runs from vertex 12 back to vertex 9.
    for (int k = 0; k < n; ++k) {
        parents[r] = parents[r + 1] = 5 + k;
        children[r] = n + 5 + k;
        children[r + 1] = n + 5 + (k + 1) % n;
        senses[r] = senses[r + 1] = kTopologyNoSense;
        r += 2;
    }
    return true;
}

bool mil_sheet_topology_single(int* count, int* relations, int* types, int* parents, int* children,
                               int* senses) {
    // One closed edge has no vertices, so the table stops at entity 5. Both faces, 3 and 4, border
    // that same edge, one along the curve and one against it. The four output arrays must hold six
    // entries each, and none of the pointers may be null, since they are written without a test.
    const int t[6] = {kTopologyBody, kTopologyShell, kTopologyShell,
                      kTopologyFace, kTopologyFace,  kTopologyEdge};
    const int p[6] = {0, 0, 1, 2, 3, 4}, c[6] = {1, 2, 3, 4, 5, 5};
    const int s[6] = {kTopologyNoSense, kTopologyNoSense,   kTopologyNoSense,
                      kTopologyNoSense, kTopologyWithCurve, kTopologyAgainstCurve};
    *count = 6;
    *relations = 6;
    for (int i = 0; i < 6; ++i) {
        types[i] = t[i];
        parents[i] = p[i];
        children[i] = c[i];
        senses[i] = s[i];
    }
    return true;
}

// ---- the two-faced sheet ----

bool MIL_MODELER::BuildPolygonGeometry(int n, const mil_vector* points, const mil_vector& normal,
                                       const int* kinds, const double* radii, const mil_vector* centres,
                                       MDLSurface* surfaces, ICurve** curves, double* point_array,
                                       double* const* spline_headers, double* const* spline_knots,
                                       double* const* spline_controls, const mil_vector* axes) const {
    // Only what every kind of segment needs is tested here. An arc segment also reads radii[i],
    // and centres[i] both for its axis and for the arc itself, so a caller with arcs must pass
    // those arrays.
    if (n < 1 || mil_vector_is_zero(&normal) || !points || !kinds)
        return false;
    const MIL_MODELER process(mil_process_modeler());
    const mil_vector down = {0.0, 0.0, -1.0};
    MDLBody first, second;
    // The geometry calls below are methods of a body, so two tiny cylinders are made just to have
    // something to call them on. They never become part of the sheet and are discarded before the
    // function ends.
    process.CreateCylinderBody(&first, mil_zero_vector, Unitised(down), 0.001, 0.001);
    process.CreateCylinderBody(&second, mil_zero_vector, Unitised(down), 0.001, 0.001);
    if (!first.Get() || !second.Get())
        return false;
    const mil_vector reversed = Negated(normal);
    {
        // Two planes through the first point with opposite normals: entry 0 faces along normal and
        // entry 1 against it, in the order in which the tables list the two faces. Only copies
        // leave this block; the host's originals are released at its end.
        kv::ComPtr<ISurface> made[2];
        first->CreatePlanarSurface(mil_vector_data(&points[0]), mil_vector_data(&normal), &made[0]);
        second->CreatePlanarSurface(mil_vector_data(&points[0]), mil_vector_data(&reversed), &made[1]);
        for (int k = 0; k < 2; ++k)
            surfaces[k] = SurfaceCopy(MDLSurface(made[k].Get()));
    }
    bool ok = surfaces[0].Get() && surfaces[1].Get();
    // Stops at the first segment that fails. Curves made before that stay in the caller's array,
    // each with a reference the caller has to release, even when the function returns false. The
    // caller must therefore fill the array with nulls beforehand.
    for (int i = 0; ok && i < n; ++i) {
        const mil_vector& p = points[i];
        const mil_vector& q = points[(i + 1) % n];
        ICurve* curve = nullptr;
        switch (kinds[i]) {
        case MIL_SEGMENT_LINE: {
            const mil_vector d = Minus(q, p);
            // Two points that coincide give no direction, so the whole build fails instead of
            // asking the host for a line of zero length. Otherwise the line gets only p and the
            // direction; where it ends is known from the points alone.
            if (WithinBox(d, 1e-8))
                ok = false;
            else
                first->CreateLine(mil_vector_data(&p), mil_vector_data(&d), &curve);
            break;
        }
        case MIL_SEGMENT_ARC: {
            mil_vector axis;
            if (axes) {
                axis = axes[i];
            } else {
                // Without given axes, the axis is the cross product of the arms from the centre to
                // p and to the middle of the chord. With centre (0, 0, 0), p (1, 0, 0) and q (0,
                // 1, 0), the middle is (0.5, 0.5, 0) and the axis (0, 0, 1). This always describes
                // the shorter way round, so an arc of more than a half turn needs its axis passed
                // in axes.
                const mil_vector m = {(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
                const mil_vector a = Unitised(Minus(p, centres[i])), b = Unitised(Minus(m, centres[i]));
                mil_vector cross;
                mil_vector_cross(&cross, &a, &b);
                axis = Unitised(cross);
                // For a half circle the middle of the chord is the centre itself, and for p equal
                // to q both arms are parallel. Either way the cross product vanishes and gives no
                // direction, so the sheet normal decides which way the arc turns.
                if (mil_vector_is_zero(&axis))
                    axis = normal;
            }
            first->CreateArc(mil_vector_data(&centres[i]), mil_vector_data(&axis), radii[i],
                             mil_vector_data(&p), mil_vector_data(&q), &curve);
            break;
        }
        case MIL_SEGMENT_BSPLINE:
            // The three spline tables are optional for the function as a whole but not for this
            // kind; if one of them is missing, the build fails.
            if (spline_headers && spline_knots && spline_controls)
                first->CreateBsplineCurve(spline_headers[i], spline_knots[i], spline_controls[i], &curve);
            else
                ok = false;
            break;
        default:
            ok = false;
        }
        curves[i] = curve;
    }
    // Discarded before ok is tested, so that the carriers go on success and on failure alike.
    first.Discard();
    second.Discard();
    if (!ok)
        return false;
    // The points are packed as x, y, z, so point_array must hold 3n numbers. It is written only on
    // success.
    for (int i = 0; i < n; ++i) {
        point_array[3 * i] = points[i].x;
        point_array[3 * i + 1] = points[i].y;
        point_array[3 * i + 2] = points[i].z;
    }
    return true;
}

MDLBody* MIL_MODELER::CreateSheetFromPolygon(MDLBody* out, int n, const mil_vector* points,
                                             const mil_vector& normal, const int* kinds, const double* radii,
                                             const mil_vector* centres, bool keep_one_face,
                                             double* const* spline_headers, double* const* spline_knots,
                                             double* const* spline_controls, const mil_vector* axes) const {
    *out = nullptr;
    // The length of the normal is tested as given, before it is unitised, so a correct direction
    // with a length under 1e-4 is refused too.
    if (IsNullModeler() || std::fabs(mil_vector_length(&normal)) < 1e-4 || n < 2)
        return out;
    // These sizes follow from mil_sheet_topology_polygon, and the same two expressions are passed
    // to CreateBodyFromTopology below; all three places have to change together.
    std::vector<int> types(2 * n + 5), parents(4 * n + 4), children(4 * n + 4), senses(4 * n + 4);
    mil_sheet_topology_polygon(n, types.data(), parents.data(), children.data(), senses.data());
    MDLSurface surfaces[2];
    std::vector<ICurve*> curves(n, nullptr);
    std::vector<double> point_array(3 * n);
    // The result is only stored here, because the curves have to be adopted first: a failed build
    // can still have left references in the array.
    const bool built =
        BuildPolygonGeometry(n, points, normal, kinds, radii, centres, surfaces, curves.data(),
                             point_array.data(), spline_headers, spline_knots, spline_controls, axes);
    // The references the geometry builder handed out, held until this returns.
    const std::vector<kv::ComPtr<ICurve>> held = mdl_adopt_all(curves);
    if (built) {
        ISurface* pair[2] = {surfaces[0].Get(), surfaces[1].Get()};
        MIL_MODELER(mil_process_modeler())
            .CreateBodyFromTopology(out, kTopologySheetBody, 2 * n + 5, types.data(), point_array.data(),
                                    curves.data(), pair, 4 * n + 4, parents.data(), children.data(),
                                    senses.data());
        // When one face is asked for and the other cannot be removed, the result is dropped, so
        // the caller never gets a two-faced sheet by mistake. Without keep_one_face, both faces
        // stay.
        if (keep_one_face && out->Get() && !KeepFaceAlong(*out, normal))
            *out = nullptr;
    }
    return out;
}

MDLBody* MIL_MODELER::CreateSheetFromCurveChain(MDLBody* out, int n, ICurve* const* curves,
                                                const mil_vector* points, const mil_vector& normal) const {
    *out = nullptr;
    if (IsNullModeler() || n < 1 || !curves || !points)
        return out;
    // A lone circle is tried as a disc first. CreateDiscSheetFromCircle leaves out null for other
    // kinds, and those go on to the table with a single edge.
    if (n == 1) {
        CreateDiscSheetFromCircle(out, curves, points, normal);
        if (out->Get())
            return out;
    }
    // The single-edge table has a fixed size of six entities and six relations; the formulas for
    // several pieces hold only from n = 2 on. For n = 3 they give 11 and 16.
    const int count = n == 1 ? 6 : 2 * n + 5;
    const int relations = n == 1 ? 6 : 4 * n + 4;
    std::vector<int> types(count), parents(relations), children(relations), senses(relations);
    int c = 0, r = 0;
    if (n == 1)
        mil_sheet_topology_single(&c, &r, types.data(), parents.data(), children.data(), senses.data());
    else if (!mil_sheet_topology_polygon(n, types.data(), parents.data(), children.data(), senses.data()))
        return out;
    const MIL_MODELER process(mil_process_modeler());
    MDLSurface planes[2], pair[2];
    // Both planes pass through the first chain point and differ only in direction; without both of
    // them there is nothing to carry the two faces.
    if (!process.CreatePlaneSurface(points[0], normal, &planes[0]) ||
        !process.CreatePlaneSurface(points[0], Negated(normal), &planes[1]))
        return out;
    pair[0] = SurfaceCopy(planes[0]);
    pair[1] = SurfaceCopy(planes[1]);
    // Plain pointers for the host call; pair owns the copies and has to live until the body is
    // made.
    ISurface* surfaces[2] = {pair[0].Get(), pair[1].Get()};
    std::vector<double> point_array(3 * n);
    for (int i = 0; i < n; ++i) {
        point_array[3 * i] = points[i].x;
        point_array[3 * i + 1] = points[i].y;
        point_array[3 * i + 2] = points[i].z;
    }
    // The call takes a changeable array, so the pointers are copied. The copy holds no references
    // of its own, and the caller's curves must stay alive throughout.
    std::vector<ICurve*> edges(curves, curves + n);
    CreateBodyFromTopology(out, kTopologySheetBody, count, types.data(), point_array.data(), edges.data(),
                           surfaces, relations, parents.data(), children.data(), senses.data());
    // Here the sheet is always reduced to the face along normal, with no option to keep both. If
    // that fails, out goes back to null.
    if (out->Get() && !KeepFaceAlong(*out, normal))
        *out = nullptr;
    return out;
}

// ---- the trimmed plane ----

namespace {

/// A single curve bounds a sheet only when it is a closed kind (circle to offset); true when n is 1
/// and *out holds the answer.
bool SingleCurveSheet(const MIL_MODELER& modeler, MDLBody* out, int n, ICurve* const* curves,
                      const mil_vector* points, const mil_vector& normal) {
    // True means that the single-curve case is settled, not that a sheet exists. A lone line, for
    // instance, leaves out as ChainPlane reset it, and the caller must not try to trim a plane
    // with it.
    if (n != 1)
        return false;
    const int kind = KindOf(MDLCurve(curves[0]));
    // The test is a range, so it depends on the order of the MIL_CURVE values; a kind added
    // between circle and offset would be taken as closed.
    if (kind >= MIL_CURVE_CIRCLE && kind <= MIL_CURVE_OFFSET)
        modeler.CreateSheetFromCurveChain(out, 1, curves, points, normal);
    return true;
}

/// Resets out and, for a chain of several pieces, makes the plane through the first chain point the
/// sheet is trimmed from; false when out already holds the answer (null, or a single curve's sheet).
bool ChainPlane(const MIL_MODELER& modeler, MDLBody* out, int n, ICurve* const* curves,
                const mil_vector* points, const mil_vector& normal, MDLSurface* plane) {
    *out = nullptr;
    // These tests come before curves[0] and points[0] are read, so an empty or missing chain ends
    // here with out null.
    if (modeler.IsNullModeler() || n < 1 || !curves || !points || mil_vector_is_zero(&normal))
        return false;
    if (SingleCurveSheet(modeler, out, n, curves, points, normal))
        return false;
    *plane = ProcessPlane(points[0], Unitised(normal));
    return plane->Get() != nullptr;
}

/// The circle of curve made again to start at p (null when none).
MDLCurve CircleFrom(const MIL_MODELER& modeler, const MDLCurve& curve, const mil_vector& p) {
    // Centre, axis and radius are kept and only the start moves to p. A trim from p to q then
    // begins where the circle begins and does not have to run across its seam.
    mil_vector centre{}, axis{};
    double radius = 0.0;
    curve.GetCircleParams(&centre, &axis, &radius);
    MDLCurve circle;
    modeler.CreateCircleAtPoint(&circle, centre, axis, radius, p);
    return circle;
}

/// The trimmed-plane sheet; the robust form makes lines the host cannot trim again, keeps closed
/// curves on the chain's side and asks for the sheet with option -1.
MDLBody* TrimmedPlane(const MIL_MODELER& modeler, MDLBody* out, int n, ICurve* const* curves,
                      const mil_vector* points, const mil_vector& normal, bool robust) {
    // From here on out is not touched until the final check, so every early return leaves it null,
    // or holding the single-curve sheet that ChainPlane made.
    MDLSurface plane;
    if (!ChainPlane(modeler, out, n, curves, points, normal, &plane))
        return out;
    CurveArray array(n);
    for (int i = 0; i < n; ++i) {
        const mil_vector& p = points[i];
        // The remainder makes the last piece end at point 0, so the chain is closed without
        // repeating the first point: with n = 4, piece 3 runs from point 3 to point 0.
        const mil_vector& q = points[(i + 1) % n];
        MDLCurve curve(curves[i]);
        if (!curve.Get())
            return out;
        const int kind = KindOf(curve);
        // An ellipse goes to the host as it came, untrimmed, so its chain points have no influence
        // on it. The test must stay ahead of the trim below.
        if (kind == MIL_CURVE_ELLIPSE) {
            array.Set(i, curve);
            continue;
        }
        // Unlike CreatePlanarSheetFromChain, which falls back to the given circle, this form gives
        // up when the circle cannot be made again.
        if (kind == MIL_CURVE_CIRCLE) {
            curve = CircleFrom(modeler, curve, p);
            if (!curve.Get())
                return out;
        }
        HRESULT hr = S_OK;
        MDLCurve piece = Trimmed(curve, p, q, &hr);
        if (robust && (hr != S_OK || !piece.Get()) && kind == MIL_CURVE_LINE) {
            // A line the host cannot trim is made again between the chain points.
            MIL_MODELER(mil_process_modeler()).CreateLineThroughPoints(&curve, p, q);
            if (!curve.Get())
                return out;
            piece = Trimmed(curve, p, q, &hr);
        }
        if (hr != S_OK || !piece.Get())
            return out;
        if (robust) {
            // A closed curve trimmed against its direction keeps the other side of the chain points.
            double tp = 0.0, tq = 0.0, t0 = 0.0, t1 = 0.0;
            piece.GetParam(p, &tp);
            piece.GetParam(q, &tq);
            // The ends are read from the caller's curve and not from curve, which may by now be a
            // remade circle or line.
            const MDLCurve given(curves[i]);
            given.GetEndParams(&t0, &t1, nullptr, nullptr);
            mil_vector a{}, b{};
            given.Evaluate(t0, &a, nullptr);
            given.Evaluate(t1, &b, nullptr);
            // Two conditions together: the given curve closes on itself within 1e-8, and p lies
            // later on the piece than q. With tp = 5.0 and tq = 1.2 the difference is 3.8 and the
            // piece is made again; with tp = 1.2 and tq = 5.0 it stays. The second trim starts
            // from the whole curve, since piece has already lost the other side.
            if (mil_vector_distance(&a, &b) < sr_zero_tol && tp - tq > sr_fine_zero_tol) {
                piece = TrimmedXYZ(curve, p, q, &hr);
                if (hr != S_OK || !piece.Get())
                    return out;
            }
        }
        array.Set(i, piece);
    }
    IBody2* made = nullptr;
    const HRESULT hr = plane->CreateTrimmedSheet(n, array.raw.data(), robust ? -1 : 1, &made);
    // The host's reference is adopted before hr is looked at, so a body returned along with a
    // failure code is released as well.
    const MDLBody sheet = BodyOf(made);
    // The sheet reaches the caller only when the host call succeeded and the body passes its
    // check; otherwise out stays null.
    if (hr == S_OK && CheckPasses(sheet.Get()))
        *out = sheet;
    return out;
}

} // namespace

MDLBody* MIL_MODELER::CreateTrimmedPlaneSheet(MDLBody* out, int n, ICurve* const* curves,
                                              const mil_vector* points, const mil_vector& normal) const {
    return TrimmedPlane(*this, out, n, curves, points, normal, false);
}

// Takes the same arguments as CreateTrimmedPlaneSheet and differs only in the last flag, so a
// change in TrimmedPlane reaches both.
MDLBody* MIL_MODELER::CreateTrimmedPlaneSheetRobust(MDLBody* out, int n, ICurve* const* curves,
                                                    const mil_vector* points,
                                                    const mil_vector& normal) const {
    return TrimmedPlane(*this, out, n, curves, points, normal, true);
}

// ---- the robust chain sheet (the modeler's own higher operations end here) ----

MDLBody* MIL_MODELER::CreatePlanarSheetFromChain(MDLBody* out, int n, ICurve* const* curves,
                                                 const mil_vector* points, const mil_vector& normal) const {
    // Follows the same path as TrimmedPlane but is more lenient piece by piece: a circle that
    // cannot be remade is used as given, a curve that does not report itself trimmable is passed
    // on whole, and a curve the host answers S_FALSE for is replaced by a spline.
    MDLSurface plane;
    if (!ChainPlane(*this, out, n, curves, points, normal, &plane))
        return out;
    CurveArray array(n);
    for (int i = 0; i < n; ++i) {
        const mil_vector& p = points[i];
        const mil_vector& q = points[(i + 1) % n];
        const MDLCurve given(curves[i]);
        if (!given.Get())
            return out;
        MDLCurve used = given;
        if (KindOf(given) == MIL_CURVE_CIRCLE) {
            const MDLCurve circle = CircleFrom(*this, given, p);
            if (circle.Get())
                used = circle;
        }
        // The question goes to the given curve, not to the remade circle. Even when the answer is
        // no, it is the remade circle that goes into the array.
        if (!StateYes(given)) {
            array.Set(i, used);
            continue;
        }
        HRESULT hr = S_OK;
        const MDLCurve piece = TrimmedXYZ(used, p, q, &hr);
        if (hr == S_FALSE) {
            // The host cannot trim it: a spline through the curve's tessellation stands in.
            const MDLCurve spline = SplineThroughTessellation(given);
            // The spline goes in without a further trim between p and q. The chain is given up
            // when no spline was made or when the spline itself reports that it can be trimmed.
            if (!spline.Get() || StateYes(spline))
                return out;
            array.Set(i, spline);
            continue;
        }
        // S_FALSE has been dealt with above, so anything else but S_OK is a real failure and ends
        // the attempt with out null.
        if (hr != S_OK)
            return out;
        array.Set(i, piece);
    }
    IBody2* made = nullptr;
    const HRESULT hr = plane->CreateTrimmedSheet(n, array.raw.data(), 1, &made);
    const MDLBody sheet = BodyOf(made);
    if (hr == S_OK && CheckPasses(sheet.Get()))
        *out = sheet;
    return out;
}

MDLBody* MIL_MODELER::CreatePlanarSheetFromCurveArray(MDLBody* out, int n, ICurve* const* curves,
                                                      const mil_vector* points,
                                                      const mil_vector& normal) const {
    *out = nullptr;
    if (!curves)
        return out;
    // The lower limit of 0 keeps a negative n from forming an invalid range. A count below 1 then
    // goes on and comes back null from ChainPlane.
    const std::vector<ICurve*> copy(curves, curves + std::max(n, 0));
    return CreateTrimmedPlaneSheet(out, n, copy.data(), points, normal);
}

MDLBody* MIL_MODELER::CreateDiscSheetFromCircle(MDLBody* out, ICurve* const* curves, const mil_vector*,
                                                const mil_vector& normal) const {
    *out = nullptr;
    // The chain points take no part here, so the parameter has no name. Only curves[0] is read,
    // and the array must hold at least that one entry.
    if (!curves)
        return out;
    const MDLCurve circle(curves[0]);
    if (KindOf(circle) != MIL_CURVE_CIRCLE)
        return out;
    mil_vector centre{}, axis{};
    double radius = 0.0;
    circle.GetCircleParams(&centre, &axis, &radius);
    MDLBody disc;
    // The disc is cut from a thin cylinder with the circle's centre and radius. The cylinder is
    // set up along normal, not along the circle's own axis, so the two directions should be
    // parallel.
    CreateCylinderBody(&disc, centre, normal, radius, 0.01);
    const mil_vector wanted = Unitised(normal);
    for (const MDLFace& face : FacesOf(disc)) {
        int type = -1;
        face.GetSurface().value.GetType(&type);
        // The curved side of the cylinder has no plane normal to compare, so only the flat caps go
        // on to the test.
        if (type != MIL_SURFACE_PLANE)
            continue;
        mil_vector n = mil_face_plane_normal(face).value;
        const double cosine = mil_vector_dot(&n, &wanted);
        // Picks the cap that faces away from normal. For normal (0, 0, 1) the caps have normals
        // (0, 0, 1) and (0, 0, -1), with cosines 1 and -1, and the second one is taken. The small
        // band around -1 allows for rounding in the dot product.
        if (cosine > -1 - 1e-8 && cosine < -1 + 1e-8) {
            *out = face.CreateSheetBody().value;
            break;
        }
    }
    disc.Discard();
    return out;
}

void MIL_MODELER::CreateSheetsFromCurveList(mil_com_list* curves, const mil_vector& normal,
                                            mil_com_list* bodies, int* failures) {
    // A missing list counts as an empty one. No sheet can come of it, so it is reported as a
    // failure like any other.
    const int n = curves ? curves->GetCount() : 0;
    std::vector<ICurve*> array(n, nullptr);
    std::vector<mil_vector> points(n, mil_zero_vector);
    for (int i = 0; i < n; ++i) {
        const MDLCurve curve(static_cast<ICurve*>(curves->GetAt(i)));
        // Only the plain pointer is stored; the list keeps the curve alive, which is why it is
        // released at the very end.
        array[i] = curve.Get();
        double t0 = 0.0, t1 = 0.0;
        curve.GetEndParams(&t0, &t1, nullptr, nullptr);
        // The chain point of a curve is its own start, so the curves must already be listed head
        // to tail and run in the chain's direction; nothing is sorted or reversed here.
        curve.Evaluate(t0, &points[i], nullptr);
    }
    MDLBody sheet;
    MIL_MODELER(mil_process_modeler())
        .CreateTrimmedPlaneSheet(&sheet, n, array.data(), points.data(), normal);
    if (!sheet.Get()) {
        // The counter is added to and never reset, so one counter can serve several calls. A call
        // adds at most 1, since the whole list makes a single sheet.
        if (failures)
            ++*failures;
    } else if (bodies) {
        bodies->AddUnique(sheet.Get());
    }
    // Runs after success and failure alike, so the caller's list does not keep its curves past
    // this call. It must stay behind the sheet call, which still uses the borrowed pointers.
    if (curves)
        curves->ReleaseAll();
}

bool MIL_MODELER::GetEdgeChainPoints(const mil_com_list& edges, mil_vector* points, bool tolerant) {
    // Works on a copy, so the caller's list stays as it is. The points array must hold one entry
    // per edge for a closed chain and one more for an open one: three edges A-B, B-C, C-D give A,
    // B, C, D, while a closed triangle gives A, B, C.
    mil_com_list list(edges);
    bool closed = false;
    if (list.GetCount() == 0 || !points || !mil_edges_form_chain(list, &closed, tolerant))
        return false;
    const double tol = tolerant ? 1e-4 : 1e-8;
    auto edge = [&list](int i) { return MDLEdge(static_cast<IEdge*>(list.GetAt(i))); };
    auto ends = [](const MDLEdge& e, mil_vector* a, mil_vector* b) {
        e.GetCurveParams(nullptr, nullptr, a, b);
    };
    const int n = list.GetCount();
    // A single edge has no neighbour to show its direction, so its own start is taken as the start
    // of the chain.
    if (n == 1) {
        mil_vector a{}, b{};
        ends(edge(0), &a, &b);
        points[0] = a;
        if (!closed)
            points[1] = b;
        return true;
    }
    for (int i = 0; i + 1 < n; ++i) {
        mil_vector shared{};
        // Neighbours in the list must share a vertex. When a pair does not, the answer is false
        // and the points written so far are of no use.
        if (!mil_edges_touch(edge(i), edge(i + 1), &shared, tolerant))
            return false;
        mil_vector a{}, b{};
        ends(edge(i), &a, &b);
        // The end of edge i that is not the shared vertex.
        points[i] = mil_vector_equal_tol(&a, &shared, 1e-8) ? b : a;
        // The last edge has no successor, so the last pair settles it. With three edges, i = 1
        // writes point 1, then the shared vertex as point 2 and, if the chain is open, the far end
        // of the last edge as point 3.
        if (i + 2 == n) {
            points[i + 1] = shared;
            if (!closed) {
                mil_vector c{}, d{};
                ends(edge(i + 1), &c, &d);
                points[i + 2] = mil_vector_equal_tol(&c, &shared, tol) ? d : c;
            }
        }
    }
    return true;
}

// Answers by trying: a sheet is built from all the edges of the body and thrown away again. The
// trial normal is fixed at mil_z_axis, so the answer is about a sheet facing that way.
bool MIL_MODELER::CanFillEdgesAsPlanarSheet(const MDLBody& body) {
    mil_com_list edges;
    body.GetAllEdges(&edges);
    const int n = edges.GetCount();
    if (n == 0)
        return false;
    CurveArray array(n);
    std::vector<mil_vector> points(n, mil_zero_vector);
    for (int i = 0; i < n; ++i) {
        const MDLEdge edge(static_cast<IEdge*>(edges.GetAt(i)));
        array.Set(i, edge.GetCurve().value.Copy().value);
        // The start of each edge becomes its chain point, with the edges in the order in which
        // GetAllEdges lists them.
        edge.GetCurveParams(nullptr, nullptr, &points[i], nullptr);
    }
    MDLBody sheet;
    MIL_MODELER(mil_process_modeler())
        .CreatePlanarSheetFromChain(&sheet, n, array.raw.data(), points.data(), mil_z_axis);
    const bool made = sheet.Get() != nullptr;
    sheet.Discard();
    return made;
}

// ---- front ends over edges ----

MDLBody* MIL_MODELER::CreateSheetFromEdges(MDLBody* out, const mil_com_list& edges, const mil_vector* given,
                                           int point_count, const mil_vector& normal, bool chain_variant,
                                           bool tolerant, bool robust) const {
    *out = nullptr;
    if (IsNullModeler())
        return out;
    mil_com_list list(edges);
    bool closed = false;
    const bool chained = mil_edges_form_chain(list, &closed, tolerant);
    const int n = list.GetCount();
    if (n == 0)
        return out;
    // A list that is no chain as it stands is put in order first. The chain test then runs again,
    // because closed has to describe the new order.
    if (!chained) {
        mil_com_list ordered;
        if (!mil_order_edge_chain(list, &ordered))
            return out;
        list = ordered;
        mil_edges_form_chain(list, &closed, tolerant);
    }
    // Derived from the ordered chain: a closed loop listed out of order is still closed, and an
    // extra point would close it through the origin.
    if (point_count == 0)
        point_count = n + (closed ? 0 : 1);
    // Has room for n + 1 points even when fewer are used, because GetEdgeChainPoints writes that
    // many for an open chain. Three open edges give point_count 4; four closed edges also give 4,
    // with one spare entry.
    std::vector<mil_vector> points(std::max(point_count, n + 1), mil_zero_vector);
    // Given points are taken as they are and must number at least point_count, including a count
    // worked out above. Without them, a count below n is refused.
    if (given) {
        std::copy(given, given + point_count, points.begin());
    } else if (point_count < n || !GetEdgeChainPoints(list, points.data(), tolerant)) {
        return out;
    }
    // Points beyond the edges stand for extra straight pieces. Three edges with six points make
    // six pieces, with lines from point 3 to 4, from 4 to 5 and from 5 back to 0.
    const int pieces = std::max(point_count, n);
    CurveArray array(pieces);
    for (int j = 0; j < n; ++j) {
        const MDLEdge edge(static_cast<IEdge*>(list.GetAt(j)));
        mil_vector a{}, b{};
        edge.GetCurveParams(nullptr, nullptr, &a, &b);
        MDLCurve copy = edge.GetCurve().value.Copy().value;
        // The copy must start at its chain point. If point j lies on the end of an edge whose ends
        // are 2 apart, the difference is 2 - 0 = 2 and the copy is reversed. An edge whose ends
        // coincide gives 0 and keeps its direction.
        if (mil_vector_distance(&points[j], &a) - mil_vector_distance(&points[j], &b) > 1e-8)
            copy = copy.Reverse().value;
        array.Set(j, copy);
    }
    // Open chains close with straight pieces.
    const MIL_MODELER process(mil_process_modeler());
    MDLBody carrier;
    process.CreateCylinderBody(&carrier, mil_zero_vector, Unitised({0, 0, -1}), 0.001, 0.001);
    for (int j = n; j < pieces; ++j) {
        const mil_vector& p = points[j];
        const mil_vector& q = points[(j + 1) % pieces];
        const mil_vector d = Minus(q, p);
        // A gap this small cannot be bridged by a sensible line, so no sheet is made. The limit is
        // wider than the 1e-8 used for line segments in BuildPolygonGeometry.
        if (WithinBox(d, 1e-4) || !carrier.Get()) {
            carrier.Discard();
            return out;
        }
        ICurve* line = nullptr;
        carrier->CreateLine(mil_vector_data(&p), mil_vector_data(&d), &line);
        MDLCurve held;
        mdl_take(held, line);
        array.Set(j, held);
    }
    // The robust flag wins over chain_variant when both are set.
    if (robust)
        CreateTrimmedPlaneSheetRobust(out, pieces, array.raw.data(), points.data(), normal);
    else if (chain_variant)
        CreatePlanarSheetFromChain(out, pieces, array.raw.data(), points.data(), normal);
    else
        CreateSheetFromCurveChain(out, pieces, array.raw.data(), points.data(), normal);
    // Sheets that arrive with one face are left alone; only a sheet that still has two is reduced
    // to the side along normal.
    if (out->Get() && FacesOf(*out).size() == 2)
        KeepFaceAlong(*out, normal);
    carrier.Discard();
    return out;
}

MDLBody* MIL_MODELER::CreateSheetFromPointsAndEdges(MDLBody* out, const mil_com_list& edges,
                                                    const mil_vector* leading, int lead_count,
                                                    const mil_vector* trailing, int trail_count,
                                                    const mil_vector& normal, bool open) const {
    *out = nullptr;
    const int e = edges.GetCount();
    const int total = lead_count + e + trail_count + (open ? 0 : 1);
    if (IsNullModeler() || total < 1 || e < 1)
        return out;
    const MIL_MODELER process(mil_process_modeler());
    MDLBody carrier;
    process.CreateCylinderBody(&carrier, mil_zero_vector, Unitised({0, 0, -1}), 0.001, 0.001);
    if (!carrier.Get())
        return out;
    CurveArray array(total);
    std::vector<mil_vector> points(total + 1, mil_zero_vector);
    bool ok = true;
    // Failure is remembered in ok: one line that is too short or out of range stops the loops and
    // keeps the sheet from being made, while the carrier is still discarded at the end.
    auto line = [&](int index, const mil_vector& p, const mil_vector& q) {
        const mil_vector d = Minus(q, p);
        if (WithinBox(d, 1e-4) || index < 0 || index >= total) {
            ok = false;
            return;
        }
        ICurve* made = nullptr;
        carrier->CreateLine(mil_vector_data(&p), mil_vector_data(&d), &made);
        MDLCurve held;
        mdl_take(held, made);
        array.Set(index, held);
    };
    for (int k = 0; k < lead_count && ok; ++k) {
        points[k] = leading[k];
        // Each line runs to the next leading point, so leading must hold lead_count + 1 points;
        // the last one is where the edges take over.
        line(k, leading[k], leading[k + 1]);
    }
    auto edge = [&edges](int i) {
        return MDLEdge(static_cast<IEdge*>(const_cast<mil_com_list&>(edges).GetAt(i)));
    };
    auto ends = [](const MDLEdge& x, mil_vector* a, mil_vector* b) {
        x.GetCurveParams(nullptr, nullptr, a, b);
    };
    const int L = lead_count;
    // A lone edge keeps its own direction, so its start has to be where the leading lines end.
    if (e == 1) {
        mil_vector a{}, b{};
        ends(edge(0), &a, &b);
        points[L] = a;
        points[L + 1] = b;
        array.Set(L, edge(0).GetCurve().value.Copy().value);
    } else {
        for (int f = 0; f + 1 < e && ok; ++f) {
            mil_vector a{}, b{}, c{}, d{};
            ends(edge(f), &a, &b);
            ends(edge(f + 1), &c, &d);
            MDLCurve copy = edge(f).GetCurve().value.Copy().value;
            // The direction of an edge is read from its successor. If the start touches the next
            // edge, the edge runs backwards in the chain: with ends (0, 0, 0) and (1, 0, 0) and a
            // next edge at (0, 0, 0), the chain point is (1, 0, 0) and the copy is reversed.
            if (mil_vector_is_equal(&a, &c) || mil_vector_is_equal(&a, &d)) {
                points[L + f] = b;
                copy = copy.Reverse().value;
            } else {
                points[L + f] = a;
            }
            array.Set(L + f, copy);
            // The last edge has no successor, so its direction comes from the vertex it shares
            // with the edge before. It starts there, and its copy is reversed if that vertex is
            // its own end.
            if (f + 2 == e) {
                const mil_vector shared = mil_vector_is_equal(&b, &c) || mil_vector_is_equal(&a, &c) ? c : d;
                points[L + f + 1] = shared;
                MDLCurve last = edge(f + 1).GetCurve().value.Copy().value;
                if (mil_vector_is_equal(&d, &shared))
                    last = last.Reverse().value;
                array.Set(L + f + 1, last);
            }
        }
    }
    for (int k = 0; k < trail_count && ok; ++k) {
        const int index = total - trail_count + k - 1;
        points[index] = trailing[k];
        line(index, trailing[k], trailing[k + 1]);
    }
    if (!open && ok)
        line(total - 1, trailing ? trailing[trail_count] : points[total - 1],
             leading ? leading[0] : points[0]);
    if (ok)
        CreateSheetFromCurveChain(out, total, array.raw.data(), points.data(), normal);
    carrier.Discard();
    return out;
}

// ---- sheets from a chain of coedges of one planar face ----

namespace {

/// Whether the reference point is an end of one of the coedges (position tolerance).
bool ReferenceOnChain(const mil_com_list& coedges, const mil_vector& reference) {
    for (int i = 0; i < coedges.GetCount(); ++i) {
        mil_vector a{}, b{};
        // The cast is needed because GetAt cannot be called on a constant list; the list itself is
        // not changed.
        MDLCoEdge(static_cast<ICoEdge*>(const_cast<mil_com_list&>(coedges).GetAt(i)))
            .GetStartEndParamsPos(nullptr, nullptr, &a, &b);
        if (mil_vector_is_equal(&a, &reference) || mil_vector_is_equal(&b, &reference))
            return true;
    }
    return false;
}

/// The number of pieces of a coedge chain: the coedges and the closing piece, one fewer when the
/// pinned reference point is not on the chain.
int CoEdgePieces(int count, bool pin, int pin_index, bool found) {
    // With 3 coedges and pin_index 1 the result is 4 when the reference point is on the chain and
    // 3 when it is not. With 5 coedges and pin_index 2 neither condition holds, so the result is 6
    // either way.
    if (pin && (pin_index == 1 || count == pin_index + 2))
        return found ? count + 1 : count;
    return count + 1;
}

} // namespace

bool MIL_MODELER::BuildCoEdgeChainGeometry(const mil_com_list& coedges, MDLSurface* surfaces, ICurve** curves,
                                           double* point_array, int* pieces, bool pin, int pin_index,
                                           const mil_vector& reference, int exact) const {
    const int c = coedges.GetCount();
    if (c < 1 || !curves || !point_array || !pieces)
        return false;
    auto coedge = [&coedges](int i) {
        return MDLCoEdge(static_cast<ICoEdge*>(const_cast<mil_com_list&>(coedges).GetAt(i)));
    };
    const bool found = ReferenceOnChain(coedges, reference);
    const int n = pin ? CoEdgePieces(c, true, pin_index, found) : c + 1;
    // When the pin is at 1 and the reference point is off the chain, the first coedge is dropped
    // and piece j comes from coedge j + 1. For 3 coedges that gives n = 3: coedges 1 and 2, then
    // the closing line.
    const bool shifted = pin && pin_index == 1 && !found;
    const MDLCoEdge chosen = coedge(shifted && pin_index < c ? pin_index : 0);
    MDLLoop loop;
    // The chain must be a true part of its loop: in a loop of four edges at most three coedges are
    // accepted. A full loop would leave nothing for the closing piece to span.
    if (!chosen.Get() || mil_coedge_get_loop(chosen, &loop) != MIL_OK || c >= loop.GetNumEdges().value)
        return false;
    std::vector<mil_vector> points(std::max(n, c + 1) + 1, mil_zero_vector);
    if (!GetCoEdgeChainPoints(points.data(), coedges, pin, pin_index, reference, exact))
        return false;
    MDLFace face;
    mil_coedge_get_face(chosen, &face);
    // The sheet takes its normal from the face the coedges lie on, so the caller passes none. A
    // zero normal is refused below.
    const mil_vector normal = mil_face_plane_normal(face).value;
    const MIL_MODELER process(mil_process_modeler());
    MDLBody first, second;
    process.CreateCylinderBody(&first, mil_zero_vector, Unitised({0, 0, -1}), 0.001, 0.001);
    process.CreateCylinderBody(&second, mil_zero_vector, Unitised({0, 0, -1}), 0.001, 0.001);
    if (!first.Get() || !second.Get() || mil_vector_is_zero(&normal))
        return false;
    const mil_vector reversed = Negated(normal);
    {
        kv::ComPtr<ISurface> made[2];
        first->CreatePlanarSurface(mil_vector_data(&points[0]), mil_vector_data(&normal), &made[0]);
        second->CreatePlanarSurface(mil_vector_data(&points[0]), mil_vector_data(&reversed), &made[1]);
        for (int k = 0; k < 2; ++k)
            surfaces[k] = SurfaceCopy(MDLSurface(made[k].Get()));
    }
    // The piece that is drawn straight when the reference point is pinned off the chain: piece 0
    // for a pin index below 2, otherwise the piece at the pin index itself.
    const int straight = pin_index < 2 ? 0 : pin_index;
    for (int j = 0; j < n; ++j) {
        const mil_vector& p = points[j];
        const mil_vector& q = points[(j + 1) % n];
        ICurve* curve = nullptr;
        // The last piece has no coedge; it is the line from the last point back to point 0.
        const bool last = j == n - 1;
        MDLCoEdge piece;
        int kind = MIL_CURVE_LINE;
        if (!last) {
            piece = coedge(shifted ? j + 1 : j);
            if (!piece.Get())
                return false;
            MDLCurve own;
            mil_coedge_curve(piece, &own);
            kind = KindOf(own);
        }
        // The pinned piece becomes a line even if its coedge is curved, because the coedge's own
        // curve does not pass through a reference point that is off the chain.
        if (last || kind == MIL_CURVE_LINE || (pin && !found && j == straight)) {
            const mil_vector d = Minus(q, p);
            first->CreateLine(mil_vector_data(&p), mil_vector_data(&d), &curve);
        } else if (kind == MIL_CURVE_CIRCLE) {
            MDLCurve own;
            mil_coedge_curve(piece, &own);
            mil_vector centre{}, axis{};
            double radius = 0.0;
            own.GetCircleParams(&centre, &axis, &radius);
            mil_vector start = mil_coedge_start_point(piece).value,
                       middle = mil_coedge_mid_point(piece).value, end = mil_coedge_end_point(piece).value;
            // The arc has to start at the chain point. Swapping the ends also turns the axis
            // worked out below, so the arc still passes through the same middle point.
            if (!mil_vector_is_equal(&start, &p))
                std::swap(start, end);
            // The second arm goes to the middle of the arc, not of the chord, so arcs longer than
            // a half turn also get the right axis. For a sweep of 270 degrees the middle lies at
            // 135 degrees, and the cross product still points along the turning direction.
            mil_vector arm1 = Minus(start, centre), arm2 = Minus(middle, centre), cross;
            mil_vector_cross(&cross, &arm1, &arm2);
            const mil_vector around = Unitised(cross);
            first->CreateArc(mil_vector_data(&centre), mil_vector_data(&around), mil_vector_length(&arm1),
                             mil_vector_data(&start), mil_vector_data(&end), &curve);
        } else {
            MDLEdge edge;
            mil_coedge_get_edge(piece, &edge);
            MDLCurve copy = edge.GetCurve().value.Copy().value;
            // The curve has to follow the face's loop, so the copy is reversed when the edge runs
            // against it.
            if (!edge.EdgeInFaceSense(face).value)
                copy = copy.Reverse().value;
            curve = copy.Get();
            if (curve)
                curve->AddRef(); // curves keeps a reference of its own
        }
        curves[j] = curve;
    }
    first.Discard();
    second.Discard();
    for (int i = 0; i < n; ++i) {
        point_array[3 * i] = points[i].x;
        point_array[3 * i + 1] = points[i].y;
        point_array[3 * i + 2] = points[i].z;
    }
    *pieces = n;
    return true;
}

MDLBody* MIL_MODELER::CreateSheetFromCoEdgeChain(MDLBody* out, const mil_com_list& coedges, bool pin,
                                                 int pin_index, const mil_vector& reference,
                                                 bool keep_one_face, int exact) const {
    *out = nullptr;
    const int c = coedges.GetCount();
    if (IsNullModeler() || c < 1)
        return out;
    // The count follows the pin index whatever the pin flag says.
    const int n = CoEdgePieces(c, true, pin_index, ReferenceOnChain(coedges, reference));
    // With one coedge, pin_index 1 and the reference point off the chain, n is 1. The polygon
    // table refuses that, the geometry builder is then not called, and out stays null.
    std::vector<int> types(2 * n + 5), parents(4 * n + 4), children(4 * n + 4), senses(4 * n + 4);
    MDLSurface surfaces[2];
    // The builder writes at most c + 1 curves and as many points, so c + 2 entries are enough. The
    // nulls matter because every entry is adopted below, also after a failed build.
    std::vector<ICurve*> curves(c + 2, nullptr);
    std::vector<double> point_array(3 * (c + 2));
    int pieces = 0;
    // The tables must describe as many pieces as the geometry holds; otherwise nothing is made.
    const bool built =
        mil_sheet_topology_polygon(n, types.data(), parents.data(), children.data(), senses.data()) &&
        BuildCoEdgeChainGeometry(coedges, surfaces, curves.data(), point_array.data(), &pieces, pin,
                                 pin_index, reference, exact);
    // The references the geometry builder handed out, held until this returns.
    const std::vector<kv::ComPtr<ICurve>> held = mdl_adopt_all(curves);
    // With 3 coedges, pin false, pin_index 1 and the reference point off the chain, the tables
    // describe 3 pieces but the builder makes 4, so no body is asked for.
    if (built && pieces == n) {
        ISurface* pair[2] = {surfaces[0].Get(), surfaces[1].Get()};
        CreateBodyFromTopology(out, kTopologySheetBody, 2 * n + 5, types.data(), point_array.data(),
                               curves.data(), pair, 4 * n + 4, parents.data(), children.data(),
                               senses.data());
        if (keep_one_face && out->Get()) {
            // No normals are compared here, unlike in KeepFaceAlong: the first face in body order
            // is the one that goes, so the side that stays depends on that order.
            const std::vector<MDLFace> faces = FacesOf(*out);
            if (faces.size() != 2 || !DeleteFace(*out, faces[0]))
                *out = nullptr;
        }
    }
    return out;
}
