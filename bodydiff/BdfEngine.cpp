/*
 * Compares two sets of faces and sorts their faces and edges into identical, modified and
 * unmatched. The engine pairs faces of one surface class whose boxes clash, keeps the pairs whose
 * surfaces agree, and has each FaceDiff compare the boundaries. Findings travel on marks hung on
 * the model's own faces and edges: edge records written by one pair steer the comparisons that
 * follow, and face marks list the rival pairs of a face. The marks hold plain pointers to pairs
 * the engine owns, so a pair must leave its marks before it is deleted. The results are copied out
 * before the marks are removed.
 */
#include "bodydiff/BdfEngine.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MDLSurface.h"
#include "MIL/KV/MDL/MDLVertex.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilEdgeEntries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilFaceTopology.h"
#include "MIL/KV/MDL/MilGeometryQueries.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/KV/MDL/MilSurfaceQueries.h"
#include "MIL/MilComList.h"
#include "MIL/MilInterval.h"
#include "MIL/MilLines.h"
#include "MIL/SrNumerics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace bdf {

namespace {

/// Progress stage codes of the candidate search and the matching.
enum Stage {
    // Sent with the number of pairs found, once the three numbered stages are over: 1 sorts side
    // A's faces, 2 side B's, and 3 pairs them. A false answer to a report makes the running loop
    // stop early.
    kPairsFound = 100,
    kGeometryCompared = 101,
    kGeometryMatches = 102,
    kInteractionDone = 103,
    kStage1Count = 104,
    kStage1Face = 105,
    kStage1Over = 106,
    kStage2Count = 107,
    kStage2Face = 108,
    kStage2Over = 109,
    kStage3Count = 110,
    kStage3Face = 111,
    kStage3Over = 112,
};

/// The corner test's slack (the recognition zero tolerance).
constexpr double kCornerSlack = 1e-8;

// Refers to the shared options object, not to a copy, and is fetched anew at each call.
const BdfOptions& Options() {
    return *BdfGetOptions();
}

bool Equal(const mil_vector& a, const mil_vector& b, double t) {
    return mil_vector_equal_tol(&a, &b, t);
}

// Takes no tolerance, so the positionTolerance option does not reach it. Equal and SamePosition
// can therefore disagree about the same two points.
bool SamePosition(const mil_vector& a, const mil_vector& b) {
    return mil_vector_is_equal(&a, &b);
}

/// The angle between two directions in [0, pi]; false for a zero direction.
bool Angle(const mil_vector& a, const mil_vector& b, double* angle) {
    return mil_vector_angle(&a, &b, angle, 1);
}

bool Parallel(double angle, double t) {
    return -t < angle && angle < t;
}

bool ParallelOrOpposite(double angle, double t) {
    return Parallel(angle, t) || (std::numbers::pi - t < angle && angle < std::numbers::pi + t);
}

/// Parallel or opposite; a zero direction fails.
bool DirectionsAgree(const mil_vector& a, const mil_vector& b, double t) {
    // The call to Angle comes first in the test below, so when it fails this starting value is not
    // taken for a parallel pair.
    double angle = 0.0;
    return Angle(a, b, &angle) && ParallelOrOpposite(angle, t);
}

// The cast target is derived from T's own Get(), so the list must hold the interface that T wraps;
// nothing checks this at run time.
template <class T> std::vector<T> ListOf(mil_com_list& list) {
    std::vector<T> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.emplace_back(static_cast<decltype(std::declval<T>().Get())>(list.GetAt(i)));
    return out;
}

void LoopLists(const MDLFace& face, std::vector<MDLLoop>* outer, std::vector<MDLLoop>* inner) {
    mil_com_list outerList, innerList;
    mil_get_face_loop_lists(face, &outerList, &innerList);
    *outer = ListOf<MDLLoop>(outerList);
    *inner = ListOf<MDLLoop>(innerList);
}

int LoopEdgeCount(const MDLLoop& loop) {
    return mil_loop_edge_count(loop).value;
}

/// Loop class: 0 for two or more edges, 1 for one edge, 2 for a vertex loop.
int LoopClass(const MDLLoop& loop) {
    const int count = LoopEdgeCount(loop);
    return count >= 2 ? 0 : count == 1 ? 1 : 2;
}

mil_vector StartOf(const MDLCoEdge& c) {
    return mil_coedge_start_point(c).value;
}
mil_vector EndOf(const MDLCoEdge& c) {
    return mil_coedge_end_point(c).value;
}
mil_vector MidOf(const MDLCoEdge& c) {
    return mil_coedge_mid_point(c).value;
}

// Drops the parameter along the edge. ContactNotOpposed needs it and calls the library directly.
mil_vector ClosestOnEdge(const MDLEdge& edge, const mil_vector& point) {
    mil_vector closest{};
    double parameter = 0.0;
    mil_edge_closest_point(edge, point, &closest, &parameter);
    return closest;
}

bool BoxesClash(const mil_box& a, const mil_box& b) {
    return mil_box_overlaps(&a, &b);
}

// Moves both ends of each axis, so 0..10 enlarged by 0.001 becomes -0.001..10.001. The box passed
// in is left as it was.
mil_box Enlarged(const mil_box& box, double by) {
    mil_box out = box;
    for (mil_interval* axis : {&out.x, &out.y, &out.z}) {
        axis->low -= by;
        axis->high += by;
    }
    return out;
}

/// The product of the interval lengths; a length below the MIL position tolerance counts as 1.
double BoxSize(const mil_box& box) {
    // A flat face would otherwise have size 0 and could not be ranked against another flat one: a
    // 10 x 5 x 0 box gives 10 * 5 * 1 = 50.
    double size = 1.0;
    for (const mil_interval* axis : {&box.x, &box.y, &box.z}) {
        const double length = mil_interval_length(axis);
        size *= std::fabs(length) < mil_pos_tol ? 1.0 : length;
    }
    return size;
}

/// The outline of a face sampled along its outer loops; false for faces it does not serve.
bool SampleOutlineBox(const MDLFace& face, mil_box* box) {
    if (face == nullptr)
        return false;
    const int loops = mil_face_valid_loop_count(face).value;
    if (loops == 0)
        return false;
    int code = MIL_SURFACE_UNDETERMINED;
    bool fromRecord = false;
    mil_get_face_surface_type_checked(face, &code, &fromRecord);
    // The edges of such a face do not show its extent; a sphere patch, for instance, bulges beyond
    // its outline. On false, SmallAndLarge uses the stored boxes.
    if (code == MIL_SURFACE_SPHERE || code == MIL_SURFACE_TORUS || code == MIL_SURFACE_EXTRUSION ||
        (code == MIL_SURFACE_FREE_FORM && loops == 1))
        return false;
    std::vector<MDLLoop> outer, inner;
    LoopLists(face, &outer, &inner);
    bool any = false;
    mil_vector low{}, high{};
    for (const MDLLoop& loop : outer) {
        mil_com_list list;
        mil_loop_coedges(loop, &list);
        for (const MDLCoEdge& coedge : ListOf<MDLCoEdge>(list)) {
            // One sample per 0.1 of length, but at least 16: an edge of length 5.05 gets 50, one
            // of length 0.3 gets 16.
            const int n = std::max(16, static_cast<int>(std::floor(mil_coedge_edge_length(coedge) / 0.1)));
            double t0 = 0.0, t1 = 0.0;
            mil_vector p0{}, p1{};
            mil_coedge_start_end_params(coedge, &t0, &t1, &p0, &p1);
            // k stops short of n, which leaves out the end point of the coedge; the next coedge in
            // the loop starts there and samples it.
            for (int k = 0; k < n; ++k) {
                const mil_vector p = mil_coedge_point_at(coedge, t0 + k * (t1 - t0) / n).value;
                if (!any) {
                    low = high = p;
                    any = true;
                    continue;
                }
                double* lows[] = {&low.x, &low.y, &low.z};
                double* highs[] = {&high.x, &high.y, &high.z};
                const double values[] = {p.x, p.y, p.z};
                for (int i = 0; i < 3; ++i) {
                    // A bound moves only when the point passes it by more than sr_zero_tol, so
                    // rounding noise does not widen the box.
                    if (values[i] < *lows[i] - sr_zero_tol)
                        *lows[i] = values[i];
                    if (values[i] > *highs[i] + sr_zero_tol)
                        *highs[i] = values[i];
                }
            }
        }
    }
    // Without a single sample, low and high are still zero and would make a false box at the
    // origin.
    if (!any)
        return false;
    mil_box_set(box, &low, &high);
    return true;
}

/// The 4 x 4 parameter samples of a face (none on the high bounds).
std::vector<std::pair<double, double>> ParameterSamples(const MDLFace& face) {
    std::vector<std::pair<double, double>> samples;
    double bounds[4] = {};
    if (!mil_get_face_uv_bounds(face, bounds))
        return samples;
    // Quarter steps from the low bound: u from 0 to 1 gives 0, 0.25, 0.5 and 0.75, and with four
    // values of v that makes 16 pairs.
    const double du = (bounds[1] - bounds[0]) * 0.25;
    const double dv = (bounds[3] - bounds[2]) * 0.25;
    // The negated form turns away a NaN step as well as an empty or reversed range.
    if (!(du > 0.0) || !(dv > 0.0))
        return samples;
    for (double u = bounds[0]; u < bounds[1]; u += du)
        for (double v = bounds[2]; v < bounds[3]; v += dv)
            samples.emplace_back(u, v);
    return samples;
}

mil_vector SurfacePoint(const MDLFace& face, double u, double v) {
    mil_vector point{}, normal{};
    mil_surface_point_unit_normal(mil_get_face_surface(face), u, v, &point, &normal);
    return point;
}

/// The small and the large face of a pair by their sampled (or stored) boxes.
void SmallAndLarge(const FaceDiff& pair, const MDLFace** small, const MDLFace** large) {
    mil_box a{}, b{};
    // The two sizes must come from the same kind of box to be comparable, so when either face has
    // no sampled outline, both fall back to the stored boxes.
    if (!SampleOutlineBox(pair.faceA, &a) || !SampleOutlineBox(pair.faceB, &b)) {
        a = pair.boxA;
        b = pair.boxB;
    }
    // On a tie face B is the small one. The pointers handed out aim into the pair and are good
    // only as long as it lives.
    const bool aSmaller = BoxSize(a) < BoxSize(b);
    *small = aSmaller ? &pair.faceA : &pair.faceB;
    *large = aSmaller ? &pair.faceB : &pair.faceA;
}

bool Sense(const MDLFace& face) {
    return mil_face_sense(face).value;
}

// One point in the middle of a face with its normal, from which FacesAxis, PointsInward and
// OutOfTube judge which way the face is turned.
struct MidNormal {
    mil_vector point{}, normal{};
};

MidNormal MidPointNormal(const MDLFace& face) {
    MidNormal m;
    double u = 0.0, v = 0.0;
    mil_get_face_mid_point_normal(face, &u, &v, &m.point, &m.normal);
    return m;
}

/// The parameters of a face for a class: from its record when there is one, else from the
/// face-level (free-form) or surface-level query.
template <class Record>
Record ParamsOf(const MDLFace& face, const BDiffSurfParams* record, SurfClass surfaceClass) {
    // A null record, or one of another class, fails the cast, and the parameters are then read
    // from the face. Either way the caller gets a copy, so it does not matter that the record made
    // below dies on return.
    if (const auto* found = dynamic_cast<const Record*>(record))
        return *found;
    const std::unique_ptr<BDiffSurfParams> made = MakeSurfParams(
        face, surfaceClass, mil_get_surface_type(mil_get_face_surface(face)) == MIL_SURFACE_FREE_FORM);
    if (const auto* found = dynamic_cast<const Record*>(made.get()))
        return *found;
    // Reached when MakeSurfParams returns null or a record of another type; the caller then works
    // with default-constructed parameters.
    return Record();
}

int CurveType(const MDLEdge& edge) {
    return mil_get_curve_type(mil_edge_curve(edge));
}

/// The first record of an edge's mark; null without mark or records.
BdfEdgeDiffRecord* FirstRecord(const MDLEdge& edge) {
    // An edge can carry several records, for example when one A edge was recorded against two B
    // edges. Callers of this function see only the first.
    EDGEDIFF_ATTRIBUTE* mark = GetEdgeDiffAttrib(edge);
    return mark && !mark->records.empty() ? mark->records.front() : nullptr;
}

// Compares the edges the records name, not the records' addresses. Two null records do not count
// as the same.
bool SameRecordEdges(const BdfEdgeDiffRecord* a, const BdfEdgeDiffRecord* b) {
    return a && b && a->edgeA == b->edgeA && a->edgeB == b->edgeB;
}

std::vector<MDLVertex> FaceVertices(const MDLFace& face) {
    mil_com_list list;
    mil_get_face_vertices(face, &list);
    return ListOf<MDLVertex>(list);
}

mil_vector PointOf(const MDLVertex& vertex) {
    return vertex.GetPoint().value;
}

} // namespace

std::vector<MDLEdge> FaceEdges(const MDLFace& face) {
    mil_com_list list;
    mil_get_face_edges(face, &list);
    return ListOf<MDLEdge>(list);
}

std::vector<MDLCoEdge> OuterInnerCoedges(const MDLFace& face) {
    mil_com_list outer, inner;
    mil_get_face_outer_inner_edges(face, &outer, &inner);
    std::vector<MDLCoEdge> all = ListOf<MDLCoEdge>(outer);
    for (const MDLCoEdge& c : ListOf<MDLCoEdge>(inner))
        all.push_back(c);
    return all;
}

// Goes by the surface's own type and asks the face-level recognition only for a free-form surface,
// which may really be a plane or a cone. `recognised` comes back true for a free-form surface even
// if the class stays free-form; it tells MakeSurfParams which family of queries to use. A code
// outside the matched classes gives Other.
SurfClass SurfaceClass(const MDLFace& face, bool* recognised) {
    int code = mil_get_surface_type(mil_get_face_surface(face));
    const bool freeForm = code == MIL_SURFACE_FREE_FORM;
    if (freeForm)
        code = mil_get_face_surface_type(face);
    if (recognised)
        *recognised = freeForm;
    return code >= 0 && code < kMatchedClassCount ? static_cast<SurfClass>(code) : SurfClass::Other;
}

// Returns null for a free-form or unmatched class, so the paramsA and paramsB of a pair can be
// null and must be tested before use.
std::unique_ptr<BDiffSurfParams> MakeSurfParams(const MDLFace& face, SurfClass surfaceClass,
                                                bool recognised) {
    // A recognised face still has a free-form surface underneath, from which the surface-level
    // queries could not read a plane or a cone. The surface stays empty then, and the face-level
    // queries below are used.
    const MDLSurface surface = recognised ? MDLSurface() : mil_get_face_surface(face);
    switch (surfaceClass) {
    case SurfClass::Plane: {
        auto p = std::make_unique<BDiffPlaneParams>();
        if (recognised)
            mil_face_plane_params(face, &p->root, &p->normal);
        else
            mil_surface_plane_params(surface, &p->root, &p->normal);
        return p;
    }
    case SurfClass::Cone: {
        auto p = std::make_unique<BDiffConeParams>();
        if (recognised)
            mil_face_cone_params(face, &p->root, &p->radius, &p->halfAngle, &p->axis);
        else
            mil_surface_cone_params(surface, &p->root, &p->radius, &p->halfAngle, &p->axis);
        return p;
    }
    case SurfClass::Sphere: {
        auto p = std::make_unique<BDiffSphParams>();
        if (recognised)
            mil_face_sphere_params(face, &p->centre, &p->radius);
        else
            mil_surface_sphere_params(surface, &p->centre, &p->radius);
        return p;
    }
    case SurfClass::Torus: {
        auto p = std::make_unique<BDiffTorParams>();
        if (recognised)
            mil_face_torus_params(face, &p->centre, &p->major, &p->minor, &p->axis);
        else
            mil_surface_torus_params(surface, &p->centre, &p->major, &p->minor, &p->axis);
        return p;
    }
    default:
        return nullptr;
    }
}

// ---- edge records ----

bool AttachEdgeDiffRecord(BdfEdgeDiffRecord* record) {
    // The same record hangs on both edges, so it can be reached from either side. The record of an
    // unmatched edge has a null partner and hangs on one edge alone.
    for (const MDLEdge* edge : {&record->edgeA, &record->edgeB}) {
        if (*edge == nullptr)
            continue;
        if (EDGEDIFF_ATTRIBUTE* mark = GetEdgeDiffAttrib(*edge))
            mark->AddRecord(record);
        else
            AddEdgeDiffAttrib(*edge, record);
    }
    return true;
}

// Marks the faces on both sides of both edges, up to four. CheckSharedResolvedEdge reads these
// marks: once one pair has matched an edge, a later pair made of the faces across that edge is
// known to be in contact without a search.
bool MarkResolvedFaces(const MDLCoEdge& a, const MDLCoEdge& b) {
    for (const MDLCoEdge* c : {&a, &b}) {
        for (const MDLFace& face : {mil_coedge_face(*c), mil_coedge_partner_face(*c)})
            if (face != nullptr)
                MarkEdgeResolved(face);
    }
    return true;
}

namespace {

/// A curve type that recognition may resolve: a conic, a B-spline or an offset curve.
bool Resolvable(int type) {
    return type >= MIL_CURVE_CONIC && type <= MIL_CURVE_OFFSET;
}

} // namespace

// True when both edges lie on one infinite line, whichever way they run and wherever they begin.
// Where the edges end is not looked at; MatchEdges compares that afterwards.
bool SameLine(const MDLEdge& a, const MDLEdge& b, int typeA, int typeB) {
    mil_vector root[2], direction[2];
    const MDLEdge* edges[] = {&a, &b};
    const int types[] = {typeA, typeB};
    for (int i = 0; i < 2; ++i) {
        // The type passed in may be a resolved one already. A raw conic, B-spline or offset curve
        // is put to recognition here, so both kinds of caller are served.
        if (types[i] != MIL_CURVE_LINE &&
            !(Resolvable(types[i]) && mil_get_edge_curve_type(*edges[i]) == MIL_CURVE_LINE))
            return false;
        if (!mil_edge_line_params(*edges[i], &root[i], &direction[i]).value)
            return false;
    }
    const double t = Options().angleTolerance;
    if (!DirectionsAgree(direction[0], direction[1], t))
        return false;
    // This has to come before the test of d: two equal roots have no direction between them, and
    // DirectionsAgree fails for a zero vector.
    if (Equal(root[0], root[1], Options().positionTolerance))
        return true;
    // Roots (5,0,0) and (0,0,0) of two lines along x differ by (5,0,0), which is parallel to the
    // lines. Roots (5,0,0) and (0,1,0) differ by (5,-1,0), about 0.2 rad off, and fail for any
    // smaller tolerance.
    mil_vector d;
    mil_vector_subtract(&d, &root[0], &root[1]);
    return DirectionsAgree(d, direction[0], t);
}

// Compares the full circles, so two separate arcs of one circle pass as well. The axes may be
// opposite, since an edge can run round its circle either way.
bool SameCircle(const MDLEdge& a, const MDLEdge& b, int typeA, int typeB) {
    mil_vector centre[2], axis[2];
    double radius[2] = {};
    const MDLEdge* edges[] = {&a, &b};
    const int types[] = {typeA, typeB};
    for (int i = 0; i < 2; ++i) {
        if (types[i] != MIL_CURVE_CIRCLE &&
            !(Resolvable(types[i]) && mil_get_edge_curve_type(*edges[i]) == MIL_CURVE_CIRCLE))
            return false;
        if (!mil_edge_circle_params(*edges[i], &centre[i], &axis[i], &radius[i]).value)
            return false;
    }
    const double tol = Options().positionTolerance;
    return Equal(centre[0], centre[1], tol) && std::fabs(radius[0] - radius[1]) < tol &&
           DirectionsAgree(axis[0], axis[1], Options().angleTolerance);
}

// Like SameCircle, this compares the full curves and not the arcs. Radii and axes are compared
// first with first and second with second, in the order in which the library returns them.
bool SameEllipse(const MDLEdge& a, const MDLEdge& b, int typeA, int typeB) {
    mil_vector centre[2], axis1[2], axis2[2];
    double r1[2] = {}, r2[2] = {};
    const MDLEdge* edges[] = {&a, &b};
    const int types[] = {typeA, typeB};
    for (int i = 0; i < 2; ++i) {
        if (types[i] != MIL_CURVE_ELLIPSE &&
            !(Resolvable(types[i]) && mil_get_edge_curve_type(*edges[i]) == MIL_CURVE_ELLIPSE))
            return false;
        if (!mil_edge_ellipse_params(*edges[i], &centre[i], &r1[i], &axis1[i], &r2[i], &axis2[i]).value)
            return false;
    }
    const double tol = Options().positionTolerance;
    const double t = Options().angleTolerance;
    return Equal(centre[0], centre[1], tol) && std::fabs(r1[0] - r1[1]) < tol &&
           std::fabs(r2[0] - r2[1]) < tol && DirectionsAgree(axis1[0], axis1[1], t) &&
           DirectionsAgree(axis2[0], axis2[1], t);
}

// ---- FaceDiff ----

FaceDiff::FaceDiff(const MDLFace& a, const MDLFace& b) : faceA(a), faceB(b) {
    // Both boxes start empty; FindCandidatePairs fills them in after construction, and
    // ClassifyLoopRelation and SmallAndLarge read them.
    mil_box_init_empty(&boxA);
    mil_box_init_empty(&boxB);
}

FaceDiff::~FaceDiff() {
    // The parameter records belong to the engine's surfRecords. A pair only points at them, so
    // there is nothing to free here.
    paramsA = paramsB = nullptr;
}

std::vector<MDLCoEdge> FaceDiff::LoopCoedges(const MDLLoop& loop) const {
    mil_com_list list;
    mil_loop_coedges(loop, &list);
    return ListOf<MDLCoEdge>(list);
}

// A conic, B-spline or offset curve that is really a line or a circle is reported as such, so an
// edge described differently on the two sides can still compare. If recognition finds nothing, the
// raw type stands.
int FaceDiff::ResolvedCurveType(const MDLEdge& edge) const {
    const int type = CurveType(edge);
    if (Resolvable(type)) {
        const int recognised = mil_get_edge_curve_type(edge);
        if (recognised != MIL_CURVE_UNKNOWN)
            return recognised;
    }
    return type;
}

bool FaceDiff::MatchSurfaces(bool checkOrientation) {
    switch (surfaceClass) {
    case SurfClass::Plane:
        return MatchPlanes(checkOrientation);
    case SurfClass::Cone:
        return MatchCones(checkOrientation);
    case SurfClass::Sphere:
        return MatchSpheres(checkOrientation);
    case SurfClass::Torus:
        return MatchTori(checkOrientation);
    case SurfClass::FreeForm:
        return MatchFreeForm(checkOrientation);
    default:
        return false;
    }
}

// Compares the directions of the planes but not their distance. Parallel planes that lie apart are
// left to the box clash before this step and to the contact tests in Classify.
bool FaceDiff::MatchPlanes(bool checkOrientation) {
    const BDiffPlaneParams a = ParamsOf<BDiffPlaneParams>(faceA, paramsA, SurfClass::Plane);
    const BDiffPlaneParams b = ParamsOf<BDiffPlaneParams>(faceB, paramsB, SurfClass::Plane);
    const double t = Options().angleTolerance;
    double angle = 0.0;
    Angle(a.normal, b.normal, &angle);
    if (!ParallelOrOpposite(angle, t))
        return false;
    if (!checkOrientation)
        return true;
    const bool sameSense = Sense(faceA) == Sense(faceB);
    // Normals that point the same way need equal face senses, and opposite normals need different
    // ones. Both cases mean that the material lies on the same side.
    return angle < t ? sameSense : !sameSense;
}

namespace {

/// The face faces its axis: the angle between (foot on the axis - mid point) and the surface
/// normal is below a right angle.
bool FacesAxis(const MDLFace& face, const BDiffConeParams& params) {
    // For a cylinder of radius 5 about z with its mid point at (5,0,0), the foot is (0,0,0) and
    // `towards` is (-5,0,0). A normal of (-1,0,0) gives the angle 0 and true; (1,0,0) gives pi and
    // false.
    const MidNormal m = MidPointNormal(face);
    mil_vector axis = params.axis;
    mil_vector foot;
    mil_vector_project_to_line(&m.point, &foot, &params.root, &axis);
    mil_vector towards;
    mil_vector_subtract(&towards, &foot, &m.point);
    double angle = 0.0;
    Angle(towards, m.normal, &angle);
    return angle < (std::numbers::pi / 2) + mil_pos_tol;
}

bool PointsInward(const MDLFace& face, const mil_vector& centre) {
    const MidNormal m = MidPointNormal(face);
    mil_vector d, unit;
    mil_vector_subtract(&d, &m.point, &centre);
    mil_vector_unit(&unit, &d);
    // The dot product of the direction out of the sphere with the normal is near 1 for a normal
    // pointing out and near -1 for one pointing in.
    const double c = std::clamp(mil_vector_dot(&unit, &m.normal), -1.0, 1.0);
    return c < mil_pos_tol;
}

bool OutOfTube(const MDLFace& face, const BDiffTorParams& params) {
    const MidNormal m = MidPointNormal(face);
    // Steps back from the surface by the tube radius. With major 10, minor 2 and the point
    // (12,0,0), a normal of (1,0,0) leads to (10,0,0) on the tube's centre circle, so `off` is 0.
    // The reversed normal leads to (14,0,0), so `off` is 4 and the answer false.
    mil_vector q{m.point.x - params.minor * m.normal.x, m.point.y - params.minor * m.normal.y,
                 m.point.z - params.minor * m.normal.z};
    const double off = mil_vector_distance(&q, &params.centre) - params.major;
    const double tol = Options().positionTolerance;
    return -tol < off && off < tol;
}

} // namespace

bool FaceDiff::MatchCones(bool checkOrientation) {
    const BDiffConeParams a = ParamsOf<BDiffConeParams>(faceA, paramsA, SurfClass::Cone);
    const BDiffConeParams b = ParamsOf<BDiffConeParams>(faceB, paramsB, SurfClass::Cone);
    if (!mil_lines_coincident(&a.root, &a.axis, &b.root, &b.axis, mil_pos_tol))
        return false;
    const double t = Options().angleTolerance;
    const double dh = a.halfAngle - b.halfAngle;
    if (!(-t < dh && dh < t))
        return false;
    // The radius of a true cone depends on where along the axis its root was placed, so radii are
    // compared only when the half angle is near 0, that is, for a cylinder.
    if (std::fabs(a.halfAngle) < t && !(std::fabs(a.radius - b.radius) < Options().positionTolerance))
        return false;
    if (!checkOrientation)
        return true;
    // The orientation test insists on the stored records; those that ParamsOf reads from the face
    // are not enough, and a pair without stored ones fails.
    const auto* ra = dynamic_cast<const BDiffConeParams*>(paramsA);
    const auto* rb = dynamic_cast<const BDiffConeParams*>(paramsB);
    if (!ra || !rb)
        return false;
    // True when the axis test and the sense agree on both faces, or when both differ, since a
    // flipped normal undone by a flipped sense leaves the face turned the same way. If one faces
    // its axis, the other does not and the senses are equal, this is true != true, so false.
    return (FacesAxis(faceA, *ra) != FacesAxis(faceB, *rb)) != (Sense(faceA) == Sense(faceB));
}

bool FaceDiff::MatchSpheres(bool checkOrientation) {
    const BDiffSphParams a = ParamsOf<BDiffSphParams>(faceA, paramsA, SurfClass::Sphere);
    const BDiffSphParams b = ParamsOf<BDiffSphParams>(faceB, paramsB, SurfClass::Sphere);
    const double tol = Options().positionTolerance;
    if (!Equal(a.centre, b.centre, tol) || !(std::fabs(a.radius - b.radius) < tol))
        return false;
    if (!checkOrientation)
        return true;
    if (!paramsA || !paramsB)
        return false;
    return (PointsInward(faceA, a.centre) != PointsInward(faceB, b.centre)) != (Sense(faceA) == Sense(faceB));
}

bool FaceDiff::MatchTori(bool checkOrientation) {
    const BDiffTorParams a = ParamsOf<BDiffTorParams>(faceA, paramsA, SurfClass::Torus);
    const BDiffTorParams b = ParamsOf<BDiffTorParams>(faceB, paramsB, SurfClass::Torus);
    if (!mil_lines_coincident(&a.centre, &a.axis, &b.centre, &b.axis, mil_pos_tol))
        return false;
    const double tol = Options().positionTolerance;
    if (!(std::fabs(a.minor - b.minor) < tol) || !(std::fabs(a.major - b.major) < tol))
        return false;
    if (checkOrientation) {
        if (!paramsA || !paramsB)
            return false;
        // The same rule as for cones and spheres, written as a rejection: a flipped normal must
        // come with a flipped sense.
        if ((OutOfTube(faceA, a) != OutOfTube(faceB, b)) == (Sense(faceA) == Sense(faceB)))
            return false;
    }
    // Coincident axes still allow one torus to be shifted along the axis, so the centres must
    // agree too. This test does not use the positionTolerance option.
    return SamePosition(a.centre, b.centre);
}

namespace {

/// Two faces on one B-spline form within the tolerances.
bool SameSplineForm(const MDLFace& a, const MDLFace& b) {
    // Compares the description and not the shape. The same surface with other knots, or with u and
    // v exchanged, returns false here and is left to the sampling in MatchFreeForm.
    mil_bsurf_info fa, fb;
    if (!mil_surface_bsurf_params(mil_get_face_surface(a), &fa).value ||
        !mil_surface_bsurf_params(mil_get_face_surface(b), &fb).value)
        return false;
    // Besides telling the forms apart, the equal sizes let the loops below index both sides with
    // one count.
    if (fa.u_order != fb.u_order || fa.v_order != fb.v_order || fa.u_count != fb.u_count ||
        fa.v_count != fb.v_count || fa.u_periodic != fb.u_periodic || fa.v_periodic != fb.v_periodic ||
        fa.dimension != fb.dimension || fa.u_knots.size() != fb.u_knots.size() ||
        fa.v_knots.size() != fb.v_knots.size() || fa.points.size() != fb.points.size())
        return false;
    for (size_t i = 0; i < fa.u_knots.size(); ++i)
        if (std::fabs(fa.u_knots[i] - fb.u_knots[i]) > mil_pos_tol)
            return false;
    for (size_t i = 0; i < fa.v_knots.size(); ++i)
        if (std::fabs(fa.v_knots[i] - fb.v_knots[i]) > mil_pos_tol)
            return false;
    for (size_t i = 0; i < fa.points.size(); ++i)
        if (!Equal(fa.points[i], fb.points[i], Options().positionTolerance))
            return false;
    if (fa.dimension == 4) {
        // The earlier size checks do not cover the weights, so their count is compared before they
        // are indexed.
        if (fa.weights.size() != fb.weights.size())
            return false;
        for (size_t i = 0; i < fa.weights.size(); ++i)
            if (std::fabs(fa.weights[i] - fb.weights[i]) > mil_pos_tol)
                return false;
    }
    return true;
}

} // namespace

bool FaceDiff::MatchFreeForm(bool checkOrientation) {
    if (SameSplineForm(faceA, faceB))
        return true;
    // The smaller face is sampled because points of the larger one could lie beyond the smaller
    // and fail although the surface is the same.
    const MDLFace* small = nullptr;
    const MDLFace* large = nullptr;
    SmallAndLarge(*this, &small, &large);
    const double tol = Options().positionTolerance;
    // Normals get ten times the slack of the option: with an angleTolerance of 0.001 they may
    // differ by up to 0.01.
    const double t = 10.0 * Options().angleTolerance;
    const MDLSurface largeSurface = mil_get_face_surface(*large);
    for (const auto& [u, v] : ParameterSamples(*small)) {
        const mil_vector p = SurfacePoint(*small, u, v);
        mil_vector g{};
        mil_get_surface_closest_point(largeSurface, p, &g);
        // When the closest point on the surface is too far from p, the closest point on the face
        // gets a second chance. The normal nb is then taken at whichever point was accepted.
        if (!Equal(g, p, tol)) {
            g = mil_face_closest_point(*large, p).value;
            if (!Equal(g, p, tol))
                return false;
        }
        const mil_vector na = mil_face_normal_at(*small, p).value;
        const mil_vector nb = mil_face_normal_at(*large, g).value;
        double angle = 0.0;
        Angle(na, nb, &angle);
        if (!(checkOrientation ? Parallel(angle, t) : ParallelOrOpposite(angle, t)))
            return false;
    }
    return true;
}

// ---- boundary classification ----

void FaceDiff::ClassifyLoopRelation() {
    // Sets loopRelation, which steers the contact search and Classify: 0 for equal loop counts, 1
    // for one box inside the other, 3 for equal boxes, 4 for anything else. With 1, containingSide
    // is 1 when A's box holds B's and 2 for the reverse. The value 2, no contact, is set by
    // Classify.
    std::vector<MDLLoop> outerA, innerA, outerB, innerB;
    LoopLists(faceA, &outerA, &innerA);
    LoopLists(faceB, &outerB, &innerB);
    if (outerA.size() == outerB.size() && innerA.size() == innerB.size()) {
        loopRelation = 0;
        return;
    }
    mil_vector lowA, highA, lowB, highB;
    mil_box_low_corner(&boxA, &lowA);
    mil_box_high_corner(&boxA, &highA);
    mil_box_low_corner(&boxB, &lowB);
    mil_box_high_corner(&boxB, &highB);
    // Tested before containment, because two equal boxes could also count as containing each
    // other.
    if (SamePosition(lowA, lowB) && SamePosition(highA, highB)) {
        loopRelation = 3;
    } else if (mil_box_contains(&boxA, &boxB)) {
        loopRelation = 1;
        containingSide = 1;
    } else if (mil_box_contains(&boxB, &boxA)) {
        loopRelation = 1;
        containingSide = 2;
    } else {
        loopRelation = 4;
    }
}

// Goes from a matched edge to common or touching edges and then to points or area lying on both
// faces. ClassifyLoopRelation must have run, since loopRelation is read here and may be
// overwritten with 2. MatchFaces drops the pair afterwards if `decided` is false.
PairResult FaceDiff::Classify() {
    // A matched edge with these two faces at it proves contact, so what remains is to tell
    // identical from modified.
    if (CheckSharedResolvedEdge()) {
        result =
            CompareAllLoops() || SameBoundaryAcrossLoops() ? PairResult::Identical : PairResult::Modified;
        decided = true;
        return result;
    }
    MDLCoEdge a, b;
    mil_vector point{};
    // The first search can answer true and leave a and b null. Only the fact of contact is used
    // here, so they need no test.
    const bool contact = FindCommonCoedgeInFaces(&a, &b) || FindTouchingEdges(&a, &b, &point);
    if (!contact) {
        // Two faces without loops have no boundary that could differ, and MatchSurfaces has
        // already found their surfaces to agree.
        if ((surfaceClass >= SurfClass::Sphere && surfaceClass <= SurfClass::FreeForm) &&
            mil_face_valid_loop_count(faceA).value == 0 && mil_face_valid_loop_count(faceB).value == 0) {
            result = PairResult::Identical;
            decided = true;
            return result;
        }
        // One face can lie inside the other without their edges meeting, which the edge searches
        // miss. A negative minOverlapRatio turns the area test off.
        if (SamplesOnOtherFace() || (Options().minOverlapRatio >= 0.0 && OverlapAboveRatio())) {
            result = PairResult::Modified;
            decided = true;
            return result;
        }
        loopRelation = 2;
    }
    switch (loopRelation) {
    case 0:
        if (CompareAllLoops() || SameBoundaryAcrossLoops()) {
            result = PairResult::Identical;
            decided = true;
        } else if (CornerInside()) {
            result = PairResult::Modified;
            decided = true;
        } else {
            // The faces touch, but at no common corner does B open within A. They are taken for
            // neighbours, and MatchFaces drops the pair.
            result = PairResult::Undecided;
            decided = false;
        }
        break;
    case 2:
        result = PairResult::Apart;
        decided = false;
        break;
    default:
        // Loops that differ in number may still draw the same boundary; the boxes then differ
        // at most by how each kernel bounds an apex or a seam.
        result = SameBoundaryAcrossLoops() ? PairResult::Identical : PairResult::Modified;
        decided = true;
        break;
    }
    return result;
}

// Intersects sheet bodies made from the two faces and sets the common area against the smaller
// face. A common area of 3 on faces of 4 and 10 gives 0.75, which passes a ratio of 0.5. When a
// sheet cannot be made or the intersection fails, the answer is no overlap.
bool FaceDiff::OverlapAboveRatio() const {
    const MDLBody sheetA = mil_make_face_sheet_body(faceA);
    const MDLBody sheetB = mil_make_face_sheet_body(faceB);
    if (sheetA == nullptr || sheetB == nullptr)
        return false;
    mil_com_list bodies;
    if (!sheetA.Intersect(sheetB, &bodies).value)
        return false;
    double common = 0.0;
    for (int i = 0; i < bodies.GetCount(); ++i) {
        const MDLBody body(static_cast<IBody2*>(bodies.GetAt(i)));
        const MDLFace first = body.GetFirstFace().value;
        if (first != nullptr)
            common += mil_face_area(first).value;
    }
    const double smaller = std::min(mil_face_area(faceA).value, mil_face_area(faceB).value);
    // The first condition guards the division against a face of zero area.
    return smaller > 0.0 && common / smaller > Options().minOverlapRatio;
}

bool FaceDiff::FindCommonCoedgeInFaces(MDLCoEdge* a, MDLCoEdge* b) {
    std::vector<MDLLoop> outerA, innerA, outerB, innerB;
    LoopLists(faceA, &outerA, &innerA);
    LoopLists(faceB, &outerB, &innerB);
    auto tryAll = [&](const std::vector<MDLLoop>& la, const std::vector<MDLLoop>& lb) {
        for (const MDLLoop& x : la)
            for (const MDLLoop& y : lb)
                if (FindCommonCoedge(x, y, a, b))
                    return true;
        return false;
    };
    if (tryAll(outerA, outerB))
        return true;
    // With one face inside the other's box, it may fill a hole there, so its outer loops are tried
    // against the inner loops of the containing face.
    if (loopRelation == 1 && (containingSide == 1 ? tryAll(innerA, outerB) : tryAll(outerA, innerB)))
        return true;
    return tryAll(innerA, innerB);
}

// Looks for the first two coedges with the same start and end. True with a and b set means a
// common coedge; true with both left as they were means that only the start points meet, which is
// contact but gives no place to begin a walk. A caller that goes on to walk the loops must test a
// and b, as CompareLoops does.
bool FaceDiff::FindCommonCoedge(const MDLLoop& loopA, const MDLLoop& loopB, MDLCoEdge* a, MDLCoEdge* b) {
    // On a cone, a vertex loop has no edge to share, so a pair with one on either side is turned
    // away.
    if (surfaceClass == SurfClass::Cone) {
        const bool vertexA = mil_loop_is_vertex_loop(loopA).value;
        if (vertexA || mil_loop_is_vertex_loop(loopB).value != vertexA)
            return false;
    }
    if (*a != nullptr && *b != nullptr)
        return false;
    const double tol = Options().positionTolerance;
    const std::vector<MDLCoEdge> coedgesB = LoopCoedges(loopB);
    // Looked up once, because the inner loop below needs them again for each coedge of A.
    std::vector<BdfEdgeDiffRecord*> recordsB;
    for (const MDLCoEdge& cb : coedgesB)
        recordsB.push_back(FirstRecord(mil_coedge_edge(cb)));
    for (const MDLCoEdge& ca : LoopCoedges(loopA)) {
        const mil_vector s = StartOf(ca);
        const bool markedA = GetEdgeDiffAttrib(mil_coedge_edge(ca)) != nullptr;
        BdfEdgeDiffRecord* ra = markedA ? FirstRecord(mil_coedge_edge(ca)) : nullptr;
        for (size_t j = 0; j < coedgesB.size(); ++j) {
            const MDLCoEdge& cb = coedgesB[j];
            // When both edges have records, those decide without geometry: the same two edges are
            // a hit, and any other partner rules this combination out even where the points meet.
            if (markedA && recordsB[j]) {
                if (SameRecordEdges(ra, recordsB[j])) {
                    *a = ca;
                    *b = cb;
                    return true;
                }
                continue;
            }
            if (Equal(StartOf(cb), s, tol)) {
                if (Equal(EndOf(ca), EndOf(cb), tol)) {
                    *a = ca;
                    *b = cb;
                }
                return true;
            }
        }
    }
    return false;
}

// The matches found by a pair are written here: the record goes on both edges, and the faces
// around them are marked as resolved for later pairs to read. Status 0 means identical and 1
// modified. Status 2, unmatched, comes from ClassifyLeftoverEdges.
void FaceDiff::RecordPair(const MDLCoEdge& a, const MDLCoEdge& b, int status) {
    BdfEdgeDiffRecord* record = NewEdgeDiffRecord(mil_coedge_edge(a), mil_coedge_edge(b));
    AttachEdgeDiffRecord(record);
    record->status = status;
    MarkResolvedFaces(a, b);
}

// A loop of one edge is closed and may start anywhere along itself, so start and end points are
// left out and the curves are compared instead.
bool FaceDiff::CompareSingleEdgeLoops(const MDLLoop& loopA, const MDLLoop& loopB) {
    const MDLCoEdge a = mil_loop_first_coedge(loopA);
    const MDLCoEdge b = mil_loop_first_coedge(loopB);
    const MDLEdge ea = mil_coedge_edge(a);
    const MDLEdge eb = mil_coedge_edge(b);
    // Edges matched earlier, for example by a neighbouring pair, need no second look. If their
    // first records name different partners, the geometry still decides.
    if (GetEdgeDiffAttrib(ea) && GetEdgeDiffAttrib(eb)) {
        const BdfEdgeDiffRecord* ra = FirstRecord(ea);
        const BdfEdgeDiffRecord* rb = FirstRecord(eb);
        if (!ra || !rb)
            return false;
        if (SameRecordEdges(ra, rb))
            return true;
    }
    const int ta = ResolvedCurveType(ea);
    const int tb = ResolvedCurveType(eb);
    bool match = false;
    if (ta != tb) {
        match = false;
    } else if (ta == MIL_CURVE_CIRCLE) {
        match = SameCircle(ea, eb, ta, tb);
    } else if (ta == MIL_CURVE_ELLIPSE) {
        match = SameEllipse(ea, eb, ta, tb);
    } else {
        // Other curves have no parameters to set side by side. Each mid point must lie on the
        // other edge and the lengths must agree, so a short piece lying on a longer curve does not
        // pass.
        const double tol = Options().positionTolerance;
        const mil_vector ma = MidOf(a), mb = MidOf(b);
        match = Equal(ClosestOnEdge(ea, mb), mb, tol) && Equal(ClosestOnEdge(eb, ma), ma, tol) &&
                std::fabs(mil_coedge_edge_length(a) - mil_coedge_edge_length(b)) < tol;
    }
    if (match)
        RecordPair(a, b, 0);
    return match;
}

// Finds one common coedge and walks both loops in step from there, so it does not matter where
// either loop begins: edges 1,2,3,4 against 3,4,1,2 are lined up first. Both loops must run the
// same way round.
bool FaceDiff::CompareLoops(const MDLLoop& loopA, const MDLLoop& loopB) {
    const int count = LoopEdgeCount(loopA);
    if (count != LoopEdgeCount(loopB))
        return false;
    MDLCoEdge a, b;
    if (!FindCommonCoedge(loopA, loopB, &a, &b) || a == nullptr || b == nullptr)
        return false;
    const double tol = Options().positionTolerance;
    for (int i = 0; i < count; ++i) {
        if (!Equal(StartOf(a), StartOf(b), tol) || !Equal(EndOf(a), EndOf(b), tol))
            return false;
        const mil_vector ma = MidOf(a), mb = MidOf(b);
        const MDLEdge ea = mil_coedge_edge(a), eb = mil_coedge_edge(b);
        // Equal ends do not make equal curves, as two arcs can bulge to either side of one chord;
        // the mid points tell them apart. If the mid points differ, the edges still pass when each
        // one contains the other's.
        if (!Equal(ma, mb, tol) &&
            (!mil_edge_contains_point(ea, mb).value || !mil_edge_contains_point(eb, ma).value))
            return false;
        // Written at once, so the edges matched before a later mismatch stay recorded.
        // SameBoundaryAcrossLoops, by contrast, waits for the full match.
        if (!(GetEdgeDiffAttrib(ea) && GetEdgeDiffAttrib(eb)))
            RecordPair(a, b, 0);
        a = mil_coedge_next(a);
        b = mil_coedge_next(b);
    }
    return true;
}

bool FaceDiff::CompareVertexLoops(const MDLLoop& loopA, const MDLLoop& loopB) {
    mil_vector apexA{}, apexB{};
    mil_loop_cone_apex(loopA, &apexA);
    mil_loop_cone_apex(loopB, &apexB);
    return Equal(apexA, apexB, Options().positionTolerance);
}

bool FaceDiff::CompareLoopOfClass(const MDLLoop& loopA, const MDLLoop& loopB) {
    // Reads the class of loopA alone, so the caller must hand over two loops of one class, as
    // CompareAllLoops does.
    switch (LoopClass(loopA)) {
    case 0:
        return CompareLoops(loopA, loopB);
    case 1:
        return CompareSingleEdgeLoops(loopA, loopB);
    default:
        return CompareVertexLoops(loopA, loopB);
    }
}

bool FaceDiff::CompareAllLoops() {
    std::vector<MDLLoop> outerA, innerA, outerB, innerB;
    LoopLists(faceA, &outerA, &innerA);
    LoopLists(faceB, &outerB, &innerB);
    if (outerA.size() != outerB.size() || innerA.size() != innerB.size())
        return false;
    // lb is taken by value because matched loops are erased from it, so one loop of B cannot
    // answer for two loops of A. As the counts are equal, nothing is left over when the last loop
    // of A has found its partner.
    auto matchAll = [&](const std::vector<MDLLoop>& la, std::vector<MDLLoop> lb) {
        for (const MDLLoop& x : la) {
            const int loopClass = LoopClass(x);
            auto found = std::find_if(lb.begin(), lb.end(), [&](const MDLLoop& y) {
                return LoopClass(y) == loopClass && CompareLoopOfClass(x, y);
            });
            if (found == lb.end())
                return false;
            lb.erase(found);
        }
        return true;
    };
    return matchAll(outerA, outerB) && matchAll(innerA, innerB);
}

// Collects the coedges whose edge occurs once in the face. A cylinder side bounded by circle,
// seam, circle, seam keeps its two circles, and so compares equal to one that is bounded by two
// loops of one circle each.
std::vector<MDLCoEdge> FaceDiff::BoundingCoedges(const MDLFace& face) const {
    std::vector<MDLLoop> outer, inner;
    LoopLists(face, &outer, &inner);
    std::vector<MDLCoEdge> all;
    for (const std::vector<MDLLoop>* loops : {&outer, &inner})
        for (const MDLLoop& loop : *loops)
            for (const MDLCoEdge& coedge : LoopCoedges(loop))
                all.push_back(coedge);
    std::vector<MDLEdge> edges;
    for (const MDLCoEdge& coedge : all)
        edges.push_back(mil_coedge_edge(coedge));
    // A seam shown as an edge is run along once on each side of it: it bounds nothing.
    std::vector<MDLCoEdge> bounding;
    for (size_t i = 0; i < all.size(); ++i)
        if (std::count(edges.begin(), edges.end(), edges[i]) == 1)
            bounding.push_back(all[i]);
    return bounding;
}

// Says whether two coedges draw the same piece of boundary, whichever loops they belong to. It
// writes no record; SameBoundaryAcrossLoops does that later.
bool FaceDiff::SameBoundaryPiece(const MDLCoEdge& a, const MDLCoEdge& b) const {
    const double tol = Options().positionTolerance;
    const bool sameEnds = Equal(StartOf(a), StartOf(b), tol) && Equal(EndOf(a), EndOf(b), tol);
    // A closed edge may start anywhere along itself: where it starts is the kernel's choice.
    const bool bothClosed = Equal(StartOf(a), EndOf(a), tol) && Equal(StartOf(b), EndOf(b), tol);
    if (!sameEnds && !bothClosed)
        return false;
    // Closed edges come this far without any comparison of position, so length and mid point must
    // tell them apart: full circles of radius 5 and 6 differ in length by 2 pi.
    if (std::fabs(mil_coedge_edge_length(a) - mil_coedge_edge_length(b)) >= tol)
        return false;
    const mil_vector ma = MidOf(a), mb = MidOf(b);
    return Equal(ma, mb, tol) || (mil_edge_contains_point(mil_coedge_edge(a), mb).value &&
                                  mil_edge_contains_point(mil_coedge_edge(b), ma).value);
}

// Compares the boundaries as two collections of edges, without regard to loops or to outer and
// inner. It can therefore find faces identical whose loop counts differ, which CompareAllLoops
// refuses from the start. A face with no bounding edge gives false.
bool FaceDiff::SameBoundaryAcrossLoops() {
    const std::vector<MDLCoEdge> boundaryA = BoundingCoedges(faceA);
    std::vector<MDLCoEdge> boundaryB = BoundingCoedges(faceB);
    if (boundaryA.empty() || boundaryA.size() != boundaryB.size())
        return false;
    std::vector<std::pair<MDLCoEdge, MDLCoEdge>> pieces;
    for (const MDLCoEdge& a : boundaryA) {
        auto found = std::find_if(boundaryB.begin(), boundaryB.end(),
                                  [&](const MDLCoEdge& b) { return SameBoundaryPiece(a, b); });
        if (found == boundaryB.end())
            return false;
        pieces.emplace_back(a, *found);
        boundaryB.erase(found);
    }
    // The records are written only after each piece has found its partner, so a failed comparison
    // leaves none behind. Two edges that both have marks are not recorded again.
    for (const auto& [a, b] : pieces)
        if (!(GetEdgeDiffAttrib(mil_coedge_edge(a)) && GetEdgeDiffAttrib(mil_coedge_edge(b))))
            RecordPair(a, b, 0);
    return true;
}

// Two edges touch when the mid point of one lies on the other. For lines along x from 0 to 10 and
// from 4 to 20, the mid point 12 is off the first, but 5 lies on the second, so `point` becomes
// the one at 5.
bool FaceDiff::FindTouchingCoedges(const MDLLoop& loopA, const MDLLoop& loopB, MDLCoEdge* a, MDLCoEdge* b,
                                   mil_vector* point) {
    if (*a != nullptr && *b != nullptr)
        return false;
    const double tol = Options().positionTolerance;
    const std::vector<MDLCoEdge> coedgesB = LoopCoedges(loopB);
    for (const MDLCoEdge& ca : LoopCoedges(loopA)) {
        const mil_vector ma = MidOf(ca);
        const MDLEdge ea = mil_coedge_edge(ca);
        for (const MDLCoEdge& cb : coedgesB) {
            const mil_vector mb = MidOf(cb);
            if (Equal(ClosestOnEdge(ea, mb), mb, tol)) {
                *a = ca;
                *b = cb;
                *point = mb;
                return true;
            }
            if (Equal(ClosestOnEdge(mil_coedge_edge(cb), ma), ma, tol)) {
                *a = ca;
                *b = cb;
                *point = ma;
                return true;
            }
        }
    }
    return false;
}

// Compares outer loops with outer and inner with inner. When one face lies inside the other's box,
// the inner loops of the containing face are also tried against the outer loops of the other.
bool FaceDiff::FindTouchingEdges(MDLCoEdge* a, MDLCoEdge* b, mil_vector* point) {
    std::vector<MDLLoop> outerA, innerA, outerB, innerB;
    LoopLists(faceA, &outerA, &innerA);
    LoopLists(faceB, &outerB, &innerB);
    const bool sameLoops = Options().requireSameLoops != 0;
    auto tryAll = [&](const std::vector<MDLLoop>& la, const std::vector<MDLLoop>& lb, bool oneEdgeRule) {
        for (const MDLLoop& x : la)
            for (const MDLLoop& y : lb) {
                // Under requireSameLoops, touching counts only between two loops of one edge each.
                // FindCommonCoedge can miss those, because two equal closed edges may start at
                // different points.
                if (oneEdgeRule && sameLoops && !(LoopEdgeCount(x) == 1 && LoopEdgeCount(y) == 1))
                    continue;
                if (FindTouchingCoedges(x, y, a, b, point))
                    return true;
            }
        return false;
    };
    if (tryAll(outerA, outerB, true) || tryAll(innerA, innerB, true))
        return true;
    if (loopRelation == 1)
        return containingSide == 1 ? tryAll(innerA, outerB, false) : tryAll(outerA, innerB, false);
    return false;
}

// True when the points sampled on the smaller face also lie on the larger one. A single point that
// does not is enough for false.
bool FaceDiff::SamplesOnOtherFace() {
    const MDLFace* small = nullptr;
    const MDLFace* large = nullptr;
    SmallAndLarge(*this, &small, &large);
    bool any = false;
    for (const auto& [u, v] : ParameterSamples(*small)) {
        const mil_vector p = SurfacePoint(*small, u, v);
        // The samples fill the parameter rectangle, which can reach beyond a trimmed face. Points
        // in a hole or outside the boundary say nothing and are passed over.
        if (!mil_face_contains_point(*small, p, false).value)
            continue;
        if (!mil_face_contains_point(*large, p, false).value)
            return false;
        any = true;
    }
    // False when no sample fell on the smaller face, since nothing was then shown about the other.
    return any;
}

bool FaceDiff::CheckSharedResolvedEdge() {
    // Only a positive answer is kept. A negative one may change as other pairs record more edges,
    // so it is worked out again.
    if (sharesResolvedEdge)
        return true;
    // RecordPair marks the faces around the edges it matches, so without both marks the walk over
    // the edges can be spared.
    if (!GetEdgeResolvedAttrib(faceA) || !GetEdgeResolvedAttrib(faceB))
        return false;
    for (const MDLEdge& edge : FaceEdges(faceA)) {
        const BdfEdgeDiffRecord* r = FirstRecord(edge);
        if (!r || r->edgeB == nullptr)
            continue;
        // The first coedge and its partner give the faces on the two sides of the B edge, and
        // faceB may be either.
        const MDLCoEdge c = mil_edge_first_coedge(r->edgeB);
        if (mil_coedge_face(c) == faceB || mil_coedge_partner_face(c) == faceB) {
            sharesResolvedEdge = true;
            return true;
        }
    }
    return false;
}

namespace {

/// The coedge of one of the vertex's edges that lies on face (the edge's first coedge or its
/// partner).
MDLCoEdge CoedgeAtVertexOnFace(const MDLVertex& vertex, const MDLFace& face) {
    mil_com_list edges;
    mil_get_vertex_edges(vertex, &edges);
    for (const MDLEdge& edge : ListOf<MDLEdge>(edges)) {
        const MDLCoEdge first = mil_edge_first_coedge(edge);
        if (mil_coedge_face(first) == face)
            return first;
        const MDLCoEdge partner = mil_coedge_partner(first);
        if (partner != nullptr && mil_coedge_face(partner) == face)
            return partner;
    }
    // An empty result tells CornerInside that the corner cannot be judged.
    return MDLCoEdge();
}

/// The two boundary directions of a face at a corner V reached through coedge q.
void CornerDirections(const MDLCoEdge& q, const mil_vector& v, mil_vector* g, mil_vector* h) {
    // g and h both point away from the corner along the boundary. A coedge that arrives at v has
    // its end tangent reversed for this: arriving along (1,0,0) gives g = (-1,0,0), and h is the
    // start of the next coedge. One that leaves v uses the coedge before it in the same way.
    mil_vector reversed;
    if (SamePosition(EndOf(q), v)) {
        const mil_vector end = mil_coedge_end_tangent(q).value;
        mil_vector_scale(&reversed, &end, -1.0);
        *g = reversed;
        *h = mil_coedge_start_tangent(mil_coedge_next(q)).value;
    } else {
        *g = mil_coedge_start_tangent(q).value;
        const mil_vector end = mil_coedge_end_tangent(mil_coedge_previous(q)).value;
        mil_vector_scale(&reversed, &end, -1.0);
        *h = reversed;
    }
}

} // namespace

// Tells overlapping faces from mere neighbours: at a point where both faces have a corner, does
// B's corner open within A's? One such corner is enough for true, and Classify then calls the pair
// modified.
bool FaceDiff::CornerInside() {
    const std::vector<MDLVertex> verticesA = FaceVertices(faceA);
    const std::vector<MDLVertex> verticesB = FaceVertices(faceB);
    std::vector<std::pair<MDLCoEdge, MDLCoEdge>> corners;
    std::vector<mil_vector> points;
    size_t coedgesA = 0, coedgesB = 0;
    for (const MDLVertex& va : verticesA) {
        const mil_vector pa = PointOf(va);
        for (const MDLVertex& vb : verticesB) {
            if (!SamePosition(pa, PointOf(vb)))
                continue;
            const MDLCoEdge qa = CoedgeAtVertexOnFace(va, faceA);
            const MDLCoEdge qb = CoedgeAtVertexOnFace(vb, faceB);
            coedgesA += qa != nullptr;
            coedgesB += qb != nullptr;
            corners.emplace_back(qa, qb);
            points.push_back(pa);
        }
    }
    // Without a common corner, or with a coedge missing at one of them, overlap cannot be ruled
    // out, so the answer is true.
    if (corners.empty() || coedgesA != corners.size() || coedgesB != corners.size())
        return true;
    for (size_t i = 0; i < corners.size(); ++i) {
        mil_vector g, h, m, o;
        CornerDirections(corners[i].first, points[i], &g, &h);
        CornerDirections(corners[i].second, points[i], &m, &o);
        // A direction within the corner makes no larger angle with g or h than they make with each
        // other, so its dot products are no smaller. For g = (1,0,0) and h = (0,1,0), c is just
        // below 0: m = (0.8,0.6,0) gives 0.8 and 0.6 and passes, while (-1,0,0) gives -1 and
        // fails. The slack admits a direction that lies on g or h itself.
        const double c = mil_vector_dot(&g, &h) - kCornerSlack;
        if (mil_vector_dot(&g, &m) > c && mil_vector_dot(&h, &m) > c && mil_vector_dot(&g, &o) > c &&
            mil_vector_dot(&h, &o) > c)
            return true;
    }
    return false;
}

// False only when the faces touch along edges that run in opposite directions and the samples show
// no overlap, as with neighbours on one surface. Of the squares 0..1 and 1..2, one runs up the
// line x = 1 and the other down it, so the angle is pi. ResolveMultiplePairs drops such pairs.
bool FaceDiff::ContactNotOpposed() {
    if (SamplesOnOtherFace())
        return true;
    MDLCoEdge a, b;
    mil_vector point{};
    if (!FindTouchingEdges(&a, &b, &point))
        return true;
    const MDLEdge ea = mil_coedge_edge(a), eb = mil_coedge_edge(b);
    mil_vector closest{};
    double ta = 0.0, tb = 0.0;
    // The one contact point has a parameter of its own on each edge, and the tangents below must
    // be read at those.
    mil_edge_closest_point(ea, point, &closest, &ta);
    mil_edge_closest_point(eb, point, &closest, &tb);
    const mil_vector da = mil_coedge_tangent_at(a, ta).value;
    const mil_vector db = mil_coedge_tangent_at(b, tb).value;
    double angle = 0.0;
    Angle(da, db, &angle);
    const double t = Options().angleTolerance;
    return !(std::numbers::pi - t < angle && angle < std::numbers::pi + t);
}

// True when each face across an edge of either face is itself in a comparison, and those
// comparisons ended as identical or modified. AcceptRigidChanges relies on it.
bool FaceDiff::NeighboursDecided() const {
    bool answer = true;
    std::vector<MDLCoEdge> coedges = OuterInnerCoedges(faceA);
    for (const MDLCoEdge& c : OuterInnerCoedges(faceB))
        coedges.push_back(c);
    for (const MDLCoEdge& c : coedges) {
        const MDLFace across = mil_coedge_partner_face(c);
        FACEDIFF_ATTRIBUTE* mark = across != nullptr ? GetFaceDiffAttrib(across) : nullptr;
        // An edge without a face across it, as on the rim of an open sheet, also ends here, as
        // does a neighbour that has no comparison left.
        if (!mark || mark->comparisons.empty())
            return false;
        for (const FaceDiff* other : mark->comparisons)
            if (other->result != PairResult::Identical && other->result != PairResult::Modified)
                answer = false;
    }
    return answer;
}

bool FaceDiff::EdgeCountsDiffer() const {
    return mil_face_edge_count(faceA).value != mil_face_edge_count(faceB).value;
}

bool FaceDiff::FaceInSeveralPairs() const {
    const FACEDIFF_ATTRIBUTE* a = GetFaceDiffAttrib(faceA);
    const FACEDIFF_ATTRIBUTE* b = GetFaceDiffAttrib(faceB);
    return (a && a->comparisons.size() > 1) || (b && b->comparisons.size() > 1);
}

// ---- edge pairs of a modified face pair ----

bool FaceDiff::MatchEdges() {
    // For an identical pair whose boundary was compared, the edges were recorded during that
    // comparison, so only modified pairs are walked here.
    if (result != PairResult::Modified)
        return false;
    mil_com_list outerA, innerA, outerB, innerB;
    mil_get_face_outer_inner_edges(faceA, &outerA, &innerA);
    mil_get_face_outer_inner_edges(faceB, &outerB, &innerB);
    const double tol = Options().positionTolerance;
    auto walk = [&](mil_com_list& listA, mil_com_list& listB) {
        const std::vector<MDLCoEdge> coedgesB = ListOf<MDLCoEdge>(listB);
        for (const MDLCoEdge& a : ListOf<MDLCoEdge>(listA)) {
            const MDLEdge ea = mil_coedge_edge(a);
            const mil_vector sA = mil_edge_start_point(ea).value, eA = mil_edge_end_point(ea).value;
            // Tested once for each A coedge, before the loop over B. One A edge can thus be
            // recorded against several B edges in a single pass, while a B edge is passed over
            // once it has a record.
            if (GetEdgeDiffAttrib(ea))
                continue;
            const int tA = ResolvedCurveType(ea);
            for (const MDLCoEdge& b : coedgesB) {
                const MDLEdge eb = mil_coedge_edge(b);
                if (GetEdgeDiffAttrib(eb))
                    continue;
                const mil_vector sB = mil_edge_start_point(eb).value, eB = mil_edge_end_point(eb).value;
                const int tB = ResolvedCurveType(eb);
                bool same = false;
                if (tA == MIL_CURVE_LINE || tA == MIL_CURVE_CIRCLE || tA == MIL_CURVE_ELLIPSE) {
                    if (tB != tA)
                        continue;
                    same = tA == MIL_CURVE_LINE     ? SameLine(ea, eb, tA, tB)
                           : tA == MIL_CURVE_CIRCLE ? SameCircle(ea, eb, tA, tB)
                                                    : SameEllipse(ea, eb, tA, tB);
                } else {
                    if (tB != tA)
                        continue;
                    const mil_vector ma = MidOf(a), mb = MidOf(b);
                    // For other curve types, it is enough that one mid point lies on the other
                    // edge. The length then chooses between identical (0) and modified (1).
                    if (Equal(mb, ClosestOnEdge(ea, mb), tol) || Equal(ma, ClosestOnEdge(eb, ma), tol))
                        RecordPair(
                            a, b,
                            std::fabs(mil_coedge_edge_length(a) - mil_coedge_edge_length(b)) < tol ? 0 : 1);
                    continue;
                }
                if (!same)
                    continue;
                // A closed edge has one point for both ends, so two closed edges agree when that
                // point agrees.
                const bool closedAlike = Equal(sA, eA, tol) && Equal(sB, eB, tol) && Equal(sA, sB, tol);
                // A line along x from 0 to 10 against one from 0 to 12 shares its start and gets
                // status 1. Against one from 20 to 30 it shares no end, gets no record here and is
                // left to ClassifyLeftoverEdges.
                if (closedAlike || (Equal(sA, sB, tol) && Equal(eA, eB, tol)))
                    RecordPair(a, b, 0);
                else if (Equal(sA, sB, tol) || Equal(eA, eB, tol) || Equal(sA, eB, tol) || Equal(eA, sB, tol))
                    RecordPair(a, b, 1);
            }
        }
    };
    walk(outerA, outerB);
    walk(innerA, innerB);
    return true;
}

// ---- face marks ----

bool FaceDiff::AttachToFaceMarks() {
    // The marks keep a plain pointer to this pair. Before the pair is destroyed it must be taken
    // out of both marks, by DetachFromFaceMarks or RemoveComparison, or the marks must go as well.
    for (const MDLFace* face : {&faceA, &faceB}) {
        if (FACEDIFF_ATTRIBUTE* mark = GetFaceDiffAttrib(*face))
            mark->AddComparison(this);
        else
            AddFaceDiffAttrib(*face, this);
    }
    return true;
}

bool FaceDiff::DetachFromFaceMarks() {
    for (const MDLFace* face : {&faceA, &faceB})
        if (FACEDIFF_ATTRIBUTE* mark = GetFaceDiffAttrib(*face))
            mark->RemoveComparison(this);
    return true;
}

bool FaceDiff::RemoveFaceMarks() {
    const bool resolvedA = GetEdgeResolvedAttrib(faceA) != nullptr;
    const bool resolvedB = GetEdgeResolvedAttrib(faceB) != nullptr;
    RemoveFaceDiffAttrib(faceA, true);
    RemoveFaceDiffAttrib(faceB, true);
    if (resolvedA)
        RemoveEdgeResolvedAttrib(faceA, true);
    if (resolvedB)
        RemoveEdgeResolvedAttrib(faceB, true);
    return true;
}

// ---- FaceDiffTol ----

std::vector<MDLCoEdge> FaceDiffTol::LoopCoedges(const MDLLoop& loop) const {
    std::vector<MDLCoEdge> coedges;
    const MDLCoEdge first = mil_loop_first_coedge(loop);
    // A loop that never comes back to its first coedge stops at its host edge count.
    const int limit = std::max(1, mil_loop_host_edge_count(loop).value) + 1;
    // The loop normally ends on reaching the first coedge again. Otherwise the limit ends it: with
    // a host count of 4, at most 5 coedges are collected.
    for (MDLCoEdge c = first; c != nullptr && static_cast<int>(coedges.size()) < limit;
         c = mil_coedge_next(c)) {
        coedges.push_back(c);
        if (mil_coedge_next(c) == first)
            break;
    }
    return coedges;
}

int FaceDiffTol::ResolvedCurveType(const MDLEdge& edge) const {
    const int type = CurveType(edge);
    // Only B-splines are put to recognition here. Conics and offset curves keep their raw type,
    // unlike in FaceDiff.
    if (type == MIL_CURVE_BSPLINE) {
        const int recognised = mil_get_edge_curve_type(edge);
        if (recognised != MIL_CURVE_UNKNOWN)
            return recognised;
    }
    return type;
}

bool FaceDiffTol::FindCommonCoedge(const MDLLoop& loopA, const MDLLoop& loopB, MDLCoEdge* a, MDLCoEdge* b) {
    return FaceDiff::FindCommonCoedge(loopA, loopB, a, b);
}

bool FaceDiffTol::SameBoundaryAcrossLoops() {
    // Leaves CompareAllLoops as the boundary comparison of a tolerant pair, so loops that differ
    // in number cannot make it identical.
    return false;
}

bool FaceDiffTol::CompareSingleEdgeLoops(const MDLLoop&, const MDLLoop&) {
    // Loops of one edge, such as a full circle, do not match in the tolerant comparison, so
    // CompareAllLoops fails for faces that have one.
    return false;
}

bool FaceDiffTol::CompareLoops(const MDLLoop& loopA, const MDLLoop& loopB) {
    return FaceDiff::CompareLoops(loopA, loopB);
}

bool FaceDiffTol::CompareVertexLoops(const MDLLoop& loopA, const MDLLoop& loopB) {
    return FaceDiff::CompareVertexLoops(loopA, loopB);
}

bool FaceDiffTol::MatchEdges() {
    return FaceDiff::MatchEdges();
}

// ---- split and merged groups ----

int BdfFaceGroup::AddFace(const MDLFace& other) {
    if (std::find(groupFaces.begin(), groupFaces.end(), other) == groupFaces.end())
        groupFaces.push_back(other);
    return static_cast<int>(groupFaces.size());
}

bool BdfFaceGroup::Build(BdfFacePair** out) {
    // Handles a face that was split in two or merged from two: exactly two partners that share at
    // least one edge. In other cases no group pair is made, `out` is not written, and the separate
    // pairs stand.
    if (groupFaces.size() != 2)
        return false;
    mil_com_list common = mil_get_face_shared_coedges(groupFaces[0], groupFaces[1]);
    if (common.GetCount() == 0)
        return false;
    grouped = true;
    pair = new BdfFacePair(0);
    // Direction 1 puts the two faces on side A and the single face on side B; otherwise the sides
    // are exchanged. MergeSplitFaces sets it by the side the single face comes from.
    if (direction == 1) {
        for (const MDLFace& f : groupFaces)
            pair->AddFaceA(f.Get());
        pair->AddFaceB(face.Get());
    } else {
        for (const MDLFace& f : groupFaces)
            pair->AddFaceB(f.Get());
        pair->AddFaceA(face.Get());
    }
    if (out)
        *out = pair;
    for (const MDLCoEdge& c : ListOf<MDLCoEdge>(common)) {
        const MDLEdge edge = mil_coedge_edge(c);
        if (std::find(sharedEdges.begin(), sharedEdges.end(), edge) == sharedEdges.end())
            sharedEdges.push_back(edge);
    }
    // Must come last, because it reads sharedEdges and sets the kind of the pair made above, which
    // was created with kind 0.
    SetPairStatus();
    return true;
}

bool BdfFaceGroup::SetPairStatus() {
    for (const MDLEdge& edge : sharedEdges)
        for (const MDLVertex& v : {mil_edge_start_vertex(edge), mil_edge_end_vertex(edge)})
            if (v != nullptr &&
                std::find(cornerVertices.begin(), cornerVertices.end(), v) == cornerVertices.end())
                cornerVertices.push_back(v);
    const std::vector<MDLVertex> single = FaceVertices(face);
    std::vector<MDLVertex> group;
    for (const MDLFace& f : groupFaces)
        for (const MDLVertex& v : FaceVertices(f))
            if (std::find(group.begin(), group.end(), v) == group.end())
                group.push_back(v);
    auto removeAt = [&](const mil_vector& point) {
        for (auto it = group.begin(); it != group.end(); ++it)
            if (SamePosition(PointOf(*it), point)) {
                group.erase(it);
                return true;
            }
        return false;
    };
    // The ends of the shared edges are taken away first, as corners that the split introduced;
    // what is left should be the corners of the single face.
    for (const MDLVertex& corner : cornerVertices)
        removeAt(PointOf(corner));
    int kind = 2;
    // A rectangle cut across into two has 6 distinct corners. Removing the 2 ends of the cut
    // leaves 4, and if they lie where the 4 corners of the single face lie, the kind is 1,
    // identical. A different number, or a corner without a counterpart, gives 2, modified.
    if (single.size() == group.size()) {
        kind = 1;
        for (const MDLVertex& v : single)
            if (!removeAt(PointOf(v))) {
                kind = 2;
                break;
            }
    }
    if (pair)
        pair->SetKind(kind);
    return true;
}

// ---- the engine ----

BdfDiffEngine::BdfDiffEngine(IFace2* const* facesA, int countA, IFace2* const* facesB, int countB) {
    for (int i = 0; i < countA; ++i)
        sideAFaces.emplace_back(facesA[i]);
    for (int i = 0; i < countB; ++i)
        sideBFaces.emplace_back(facesB[i]);
}

BdfDiffEngine::~BdfDiffEngine() = default;

// Sorts both sides by surface class and pairs faces within a class only, by their boxes. A false
// answer to a progress report returns early, and the pairs found so far stay in the list.
void BdfDiffEngine::FindCandidatePairs(std::vector<std::unique_ptr<FaceDiff>>* candidates) {
    const BdfOptions& options = Options();
    const double tol = options.positionTolerance;
    struct Entry {
        MDLFace face;
        const BDiffSurfParams* params;
        mil_box box;
    };
    std::vector<Entry> sideA[kMatchedClassCount], sideB[kMatchedClassCount];
    if (!BdfReportProgress(kStage1Count, static_cast<int>(sideAFaces.size())))
        return;
    for (size_t i = 0; i < sideAFaces.size(); ++i) {
        if (!BdfReportProgress(kStage1Face, static_cast<int>(i)))
            return;
        bool recognised = false;
        const SurfClass c = SurfaceClass(sideAFaces[i], &recognised);
        // The arrays have room for the matched classes alone, so a face of another class must not
        // get as far as the index below. Such a face ends up without a mark, and so as unmatched.
        if (c > SurfClass::FreeForm)
            continue;
        // The record may be null for a free-form face and is stored all the same, so that back()
        // belongs to this face. Growth of the vector does no harm to the pointers handed out,
        // because they aim at the records and not at its slots.
        surfRecords.push_back(MakeSurfParams(sideAFaces[i], c, recognised));
        sideA[static_cast<int>(c)].push_back({sideAFaces[i], surfRecords.back().get(), {}});
    }
    if (!BdfReportProgress(kStage1Over, 0) ||
        !BdfReportProgress(kStage2Count, static_cast<int>(sideBFaces.size())))
        return;
    for (size_t i = 0; i < sideBFaces.size(); ++i) {
        if (!BdfReportProgress(kStage2Face, static_cast<int>(i)))
            return;
        // Worked out once here, because the box is compared with many faces of side A in stage 3.
        const mil_box box = Enlarged(sideBFaces[i].GetBox().value, tol);
        bool recognised = false;
        const SurfClass c = SurfaceClass(sideBFaces[i], &recognised);
        if (c > SurfClass::FreeForm)
            continue;
        surfRecords.push_back(MakeSurfParams(sideBFaces[i], c, recognised));
        sideB[static_cast<int>(c)].push_back({sideBFaces[i], surfRecords.back().get(), box});
    }
    if (!BdfReportProgress(kStage2Over, 0) ||
        !BdfReportProgress(kStage3Count, static_cast<int>(sideAFaces.size())))
        return;
    int running = 0;
    for (int c = 0; c < kMatchedClassCount; ++c) {
        for (const Entry& a : sideA[c]) {
            if (!BdfReportProgress(kStage3Face, ++running))
                return;
            const mil_box box = a.face.GetBox().value;
            // Both boxes have grown by tol, so faces up to twice tol apart still become
            // candidates. With tol = 0.001, an A box ending at x = 10 reaches 10.001, and a B box
            // starting at 10.0015 reaches down to 10.0005.
            const mil_box enlarged = Enlarged(box, tol);
            for (const Entry& b : sideB[c]) {
                if (!BoxesClash(enlarged, b.box))
                    continue;
                std::unique_ptr<FaceDiff> pair = options.tolerantCompare
                                                     ? std::make_unique<FaceDiffTol>(a.face, b.face)
                                                     : std::make_unique<FaceDiff>(a.face, b.face);
                pair->surfaceClass = static_cast<SurfClass>(c);
                pair->boxA = box;
                pair->boxB = b.box;
                pair->paramsA = a.params;
                pair->paramsB = b.params;
                candidates->push_back(std::move(pair));
            }
        }
    }
    if (BdfReportProgress(kStage3Over, 0))
        BdfReportProgress(kPairsFound, static_cast<int>(candidates->size()));
}

// Runs the matching up to the decided pairs: candidates, agreement of the surfaces, relation of
// the loops, boundaries and then edges. Afterwards keptPairs holds decided pairs alone, but no
// face mark points at them yet.
bool BdfDiffEngine::MatchFaces() {
    const BdfOptions& options = Options();
    std::vector<std::unique_ptr<FaceDiff>> candidates;
    FindCandidatePairs(&candidates);
    int handled = 0;
    for (std::unique_ptr<FaceDiff>& candidate : candidates) {
        if (candidate->MatchSurfaces(options.checkOrientation != 0))
            keptPairs.push_back(std::move(candidate));
        if (!BdfReportProgress(kGeometryCompared, ++handled))
            break;
    }
    candidates.clear();
    // The relation must be known before Classify runs. With requireSameLoops, pairs whose loop
    // counts differ are removed here, before any of their edges can be recorded.
    for (size_t i = 0; i < keptPairs.size();) {
        keptPairs[i]->ClassifyLoopRelation();
        if (options.requireSameLoops && keptPairs[i]->loopRelation != 0)
            keptPairs.erase(keptPairs.begin() + static_cast<long>(i));
        else
            ++i;
    }
    bool ranToEnd = false;
    if (BdfReportProgress(kGeometryMatches, static_cast<int>(keptPairs.size()))) {
        ranToEnd = true;
        int running = 0;
        for (std::unique_ptr<FaceDiff>& pair : keptPairs) {
            // The order of the pairs matters: the edges one pair records send later pairs through
            // CheckSharedResolvedEdge and the record test in FindCommonCoedge.
            pair->Classify();
            if (options.compareEdges)
                pair->MatchEdges();
            if (!BdfReportProgress(kInteractionDone, ++running)) {
                ranToEnd = false;
                break;
            }
        }
    }
    bool answer = ranToEnd;
    // Comes after the loop over the pairs, because it handles the edges that are still without a
    // mark then.
    if (options.compareEdges)
        answer = ClassifyLeftoverEdges();
    // Undecided pairs are destroyed before AttachFaceMarks runs, so no face mark ever points at
    // one. Their edge records, if any, remain.
    keptPairs.erase(std::remove_if(keptPairs.begin(), keptPairs.end(),
                                   [](const std::unique_ptr<FaceDiff>& p) { return !p->decided; }),
                    keptPairs.end());
    return answer;
}

// Gives a record to each edge that the face pairs left without one: modified (1) when it touches a
// free edge of the other side at an end point, else unmatched (2). Under requireSameLoops nothing
// is classified.
bool BdfDiffEngine::ClassifyLeftoverEdges() {
    if (Options().requireSameLoops)
        return false;
    const double tol = Options().positionTolerance;
    std::vector<MDLEdge> edgesB;
    for (const MDLFace& fb : sideBFaces)
        for (const MDLEdge& e : FaceEdges(fb))
            edgesB.push_back(e);
    for (const MDLFace& fa : sideAFaces) {
        for (const MDLEdge& ea : FaceEdges(fa)) {
            if (GetEdgeDiffAttrib(ea))
                continue;
            const mil_vector endsA[] = {mil_edge_start_point(ea).value, mil_edge_end_point(ea).value};
            bool any = false;
            for (const MDLEdge& eb : edgesB) {
                // A B edge goes to the first A edge that touches it. The A edge is not tested
                // again in this loop, so it can take several B edges.
                if (GetEdgeDiffAttrib(eb))
                    continue;
                const mil_vector endsB[] = {mil_edge_start_point(eb).value, mil_edge_end_point(eb).value};
                bool touch = false;
                for (const mil_vector& p : endsA)
                    for (const mil_vector& q : endsB)
                        touch = touch || mil_vector_distance(&p, &q) < tol;
                if (!touch)
                    continue;
                BdfEdgeDiffRecord* record = NewEdgeDiffRecord(ea, eb);
                record->status = 1;
                AttachEdgeDiffRecord(record);
                any = true;
            }
            if (!any) {
                BdfEdgeDiffRecord* record = NewEdgeDiffRecord(ea, MDLEdge());
                record->status = 2;
                AttachEdgeDiffRecord(record);
            }
        }
    }
    // By now the B edges that touched a free A edge are marked, so the rest have no counterpart.
    for (const MDLEdge& eb : edgesB) {
        if (GetEdgeDiffAttrib(eb))
            continue;
        BdfEdgeDiffRecord* record = NewEdgeDiffRecord(MDLEdge(), eb);
        record->status = 2;
        AttachEdgeDiffRecord(record);
    }
    return true;
}

void BdfDiffEngine::AttachFaceMarks() {
    for (std::unique_ptr<FaceDiff>& pair : keptPairs)
        pair->AttachToFaceMarks();
}

// Destroys the pair as well as removing it from the list. Face marks that still list it would be
// left with a dangling pointer, so it has to be detached first.
void BdfDiffEngine::DeleteKept(FaceDiff* pair) {
    for (auto it = keptPairs.begin(); it != keptPairs.end(); ++it)
        if (it->get() == pair) {
            keptPairs.erase(it);
            return;
        }
}

namespace {

void AddOnce(std::vector<MDLFace>* list, const MDLFace& face) {
    if (std::find(list->begin(), list->end(), face) == list->end())
        list->push_back(face);
}

} // namespace

// Settles faces that appear in several pairs. The first pass lets an identical pair win over its
// rivals; the second drops pairs that are only neighbours, and what is still in several pairs
// counts as split or merged. The passes stay apart, because the first one can shorten the list of
// a face met earlier.
void BdfDiffEngine::ResolveMultiplePairs() {
    std::vector<MDLFace> ambiguous[2];
    for (int side = 0; side < 2; ++side) {
        for (const MDLFace& face : side == 0 ? sideAFaces : sideBFaces) {
            FACEDIFF_ATTRIBUTE* mark = GetFaceDiffAttrib(face);
            if (!mark) {
                // A face of either side without any pair is unmatched on its own side.
                AddOnce(side == 0 ? &unmatchedA : &unmatchedB, face);
                continue;
            }
            // One comparison is settled. A list emptied by the clean-up of another face needs
            // nothing more either, since its face was put among the unmatched there.
            if (mark->comparisons.size() < 2)
                continue;
            auto identical =
                std::find_if(mark->comparisons.begin(), mark->comparisons.end(),
                             [](const FaceDiff* p) { return p->result == PairResult::Identical; });
            if (identical == mark->comparisons.end()) {
                AddOnce(&ambiguous[side], face);
                continue;
            }
            // The first identical pair wins, and its rivals go even if they are identical too.
            FaceDiff* keep = *identical;
            // Loops over a copy, because RemoveComparison changes the mark's own list during the
            // loop.
            for (FaceDiff* other : std::vector<FaceDiff*>(mark->comparisons)) {
                if (other == keep)
                    continue;
                mark->RemoveComparison(other);
                const MDLFace& partner = side == 0 ? other->faceB : other->faceA;
                FACEDIFF_ATTRIBUTE* partnerMark = GetFaceDiffAttrib(partner);
                if (partnerMark) {
                    partnerMark->RemoveComparison(other);
                    if (partnerMark->comparisons.empty())
                        AddOnce(side == 0 ? &unmatchedB : &unmatchedA, partner);
                }
                // Comes last, because `partner` refers into this pair and both marks must have let
                // go of it.
                DeleteKept(other);
            }
        }
    }
    std::vector<MDLFace> split[2];
    for (int side = 0; side < 2; ++side) {
        for (const MDLFace& face : ambiguous[side]) {
            FACEDIFF_ATTRIBUTE* mark = GetFaceDiffAttrib(face);
            if (!mark)
                continue;
            // Loops over a copy, because DetachFromFaceMarks shortens the list.
            for (FaceDiff* pair : std::vector<FaceDiff*>(mark->comparisons))
                if (!pair->ContactNotOpposed()) {
                    // Copied and not referenced, since DeleteKept destroys the pair before the
                    // partner's mark is looked up.
                    const MDLFace partner = side == 0 ? pair->faceB : pair->faceA;
                    pair->DetachFromFaceMarks();
                    DeleteKept(pair);
                    // A partner left without comparisons is unmatched, as a face that never had one.
                    const FACEDIFF_ATTRIBUTE* partnerMark = GetFaceDiffAttrib(partner);
                    if (!partnerMark || partnerMark->comparisons.empty())
                        AddOnce(side == 0 ? &unmatchedB : &unmatchedA, partner);
                }
            // With exactly one comparison left, the face is settled and goes on neither list.
            if (mark->comparisons.empty())
                AddOnce(side == 0 ? &unmatchedA : &unmatchedB, face);
            else if (mark->comparisons.size() > 1)
                AddOnce(&split[side], face);
        }
    }
    if (Options().mergeSplitFaces)
        MergeSplitFaces(split[0], split[1]);
}

void BdfDiffEngine::MergeSplitFaces(const std::vector<MDLFace>& splitA, const std::vector<MDLFace>& splitB) {
    for (int side = 0; side < 2; ++side) {
        for (const MDLFace& face : side == 0 ? splitA : splitB) {
            FACEDIFF_ATTRIBUTE* mark = GetFaceDiffAttrib(face);
            if (!mark)
                continue;
            BdfFaceGroup group;
            group.face = face;
            // A face of side A with several partners in B was split, so the group lies on side B
            // (2). For a face of side B the group lies on side A (1).
            group.direction = side == 0 ? 2 : 1;
            for (const FaceDiff* pair : mark->comparisons)
                group.AddFace(side == 0 ? pair->faceB : pair->faceA);
            BdfFacePair* built = nullptr;
            // When no group can be built, the separate pairs keep inGroup false and are reported
            // one by one.
            if (!group.Build(&built))
                continue;
            // Keeps CollectFacePairs from reporting these faces a second time beside the group
            // pair.
            for (FaceDiff* pair : mark->comparisons)
                pair->inGroup = true;
            resultPairs.emplace_back(built);
        }
    }
}

void BdfDiffEngine::AcceptRigidChanges() {
    // Turning a modified pair into an identical one does not alter what NeighboursDecided says of
    // its neighbours, as it accepts both results, so the order of the pairs does not matter.
    // changeCode keeps the reason: 1 for a face in several pairs, 2 for different edge counts, 3
    // for neither.
    for (std::unique_ptr<FaceDiff>& pair : keptPairs) {
        if (pair->result != PairResult::Modified || !pair->NeighboursDecided())
            continue;
        pair->changeCode = pair->FaceInSeveralPairs() ? 1 : pair->EdgeCountsDiffer() ? 2 : 3;
        pair->result = PairResult::Identical;
    }
}

// Takes the edge marks off both sides. An edge shared by two faces is met twice, and the second
// time it has no mark and is passed over.
void BdfDiffEngine::RemoveEdgeMarks() {
    for (const std::vector<MDLFace>* side : {&sideAFaces, &sideBFaces}) {
        for (const MDLFace& face : *side) {
            for (const MDLEdge& edge : FaceEdges(face)) {
                EDGEDIFF_ATTRIBUTE* mark = GetEdgeDiffAttrib(edge);
                if (!mark)
                    continue;
                // Loops over a copy, since RemoveRecord shortens the list. Records with status 0
                // or 1 hang on a second edge too and are taken off there first.
                for (BdfEdgeDiffRecord* record : std::vector<BdfEdgeDiffRecord*>(mark->records)) {
                    if (record->status == 0 || record->status == 1) {
                        const MDLEdge& other = record->edgeA == edge ? record->edgeB : record->edgeA;
                        // An edge paired with itself (a set compared with itself) has one mark,
                        // which this edge's own removal below takes care of.
                        if (other != nullptr && other != edge) {
                            if (EDGEDIFF_ATTRIBUTE* otherMark = GetEdgeDiffAttrib(other)) {
                                otherMark->RemoveRecord(record);
                                if (otherMark->records.empty())
                                    RemoveEdgeDiffAttrib(other, true);
                            }
                        }
                    }
                    mark->RemoveRecord(record);
                }
                RemoveEdgeDiffAttrib(edge, true);
            }
        }
    }
}

void BdfDiffEngine::ReleaseFaceMarks() {
    RemoveEdgeMarks();
    for (std::unique_ptr<FaceDiff>& pair : keptPairs)
        pair->RemoveFaceMarks();
}

// The order matters. Face marks can only be attached to decided pairs, and ResolveMultiplePairs
// reads those marks. Rigid changes are accepted after it, or a pair turned identical could win
// over its rivals. CollectEdgePairs reads the edge marks, so the release comes last.
void BdfDiffEngine::RunForResult(BdfDiffResult* result) {
    MatchFaces();
    AttachFaceMarks();
    ResolveMultiplePairs();
    if (Options().acceptRigidChanges)
        AcceptRigidChanges();
    CollectFacePairs(result);
    CollectEdgePairs(result);
    ReleaseFaceMarks();
}

void BdfDiffEngine::CollectFacePairs(BdfDiffResult* result) {
    for (std::unique_ptr<FaceDiff>& pair : keptPairs) {
        // Pairs in a group are already represented by the group pair that MergeSplitFaces put into
        // resultPairs.
        if (pair->inGroup || (pair->result != PairResult::Identical && pair->result != PairResult::Modified))
            continue;
        auto made = std::make_unique<BdfFacePair>(pair->result == PairResult::Identical ? 1 : 2);
        made->AddFaceA(pair->faceA.Get());
        made->AddFaceB(pair->faceB.Get());
        resultPairs.push_back(std::move(made));
    }
    // release() hands each pair to the result, which holds plain pointers from then on. A pair
    // whose kind is neither 1 nor 2 is not handed over and is freed by the clear below.
    for (std::unique_ptr<BdfFacePair>& pair : resultPairs) {
        if (pair->GetKind() == 1) {
            result->identicalPairs.push_back(pair.release());
        } else if (pair->GetKind() == 2) {
            pair->SetOrigin(1);
            result->modifiedPairs.push_back(pair.release());
        }
    }
    resultPairs.clear();
    for (const MDLFace& face : unmatchedA) {
        // The result keeps a plain interface pointer, so it needs a reference of its own that
        // outlives the engine's wrapper.
        face.Get()->AddRef();
        result->unmatchedFacesA.push_back(face.Get());
    }
    for (const MDLFace& face : unmatchedB) {
        face.Get()->AddRef();
        result->unmatchedFacesB.push_back(face.Get());
    }
}

void BdfDiffEngine::CollectEdgePairs(BdfDiffResult* result) {
    if (!Options().compareEdges)
        return;
    for (int side = 0; side < 2; ++side) {
        std::vector<MDLEdge> edges;
        // An edge belongs to more than one face as a rule; without this check its records would be
        // reported once for each of them.
        for (const MDLFace& face : side == 0 ? sideAFaces : sideBFaces)
            for (const MDLEdge& e : FaceEdges(face))
                if (std::find(edges.begin(), edges.end(), e) == edges.end())
                    edges.push_back(e);
        for (const MDLEdge& edge : edges) {
            EDGEDIFF_ATTRIBUTE* mark = GetEdgeDiffAttrib(edge);
            if (!mark)
                continue;
            for (const BdfEdgeDiffRecord* record : mark->records) {
                // A matched pair hangs on the edges of both sides, so it is reported from side A
                // alone. The kind is the status plus one: 0 becomes 1, identical, and 1 becomes 2,
                // modified.
                if (side == 0 && record->status < 2 && record->edgeA == edge) {
                    auto pair = std::make_unique<BdfEdgePair>(record->status + 1, 0);
                    pair->AddEdgeA(record->edgeA.Get());
                    pair->AddEdgeB(record->edgeB.Get());
                    (record->status == 0 ? result->identicalEdgePairs : result->modifiedEdgePairs)
                        .push_back(pair.release());
                } else if (record->status == 2 && (side == 0 ? record->edgeA : record->edgeB) == edge) {
                    // Kind 3 is an edge without a partner. It fills one side of the pair, and
                    // SetSide tells which: 2 for an edge of side A, 3 for one of side B.
                    auto pair = std::make_unique<BdfEdgePair>(3, 0);
                    if (side == 0)
                        pair->AddEdgeA(edge.Get());
                    else
                        pair->AddEdgeB(edge.Get());
                    pair->SetSide(side == 0 ? 2 : 3);
                    (side == 0 ? result->unmatchedEdgesA : result->unmatchedEdgesB).push_back(pair.release());
                }
            }
        }
    }
}

} // namespace bdf
