/*
 * Answers questions about edges, their curves and their coedges, mostly by forwarding to the
 * holder classes and often dropping the status in favour of a null, zero or false answer. The kind
 * of an edge's curve is decided in two stages: the host's own type first, then a recognition whose
 * text record is stored on the edge's entity. The line, circle and ellipse readers resolve the
 * kind first and then take the parameters from whichever stage decided it. The coedge functions
 * build tangency, convexity and neighbour tests on the coedge queries, which work in the coedge's
 * own sense.
 */
#include "MIL/KV/MDL/MilEdgeEntries.h"

#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/SrEdgeRecognition.h"
#include "MIL/MilComList.h"
#include "MIL/MilInterval.h"
#include "MIL/SimGeomCurve.h"
#include "MIL/SrNumerics.h"
#include "host/api/ICurve.h"

#include <cstdlib>
#include <memory>

// ---- edge forwarding ----

MDLEntity mil_edge_entity(const MDLEdge& edge) {
    return edge.GetEntity().value;
}

mil_bool_result mil_edge_param_info(const MDLEdge& edge, double t, mil_vector* point, mil_vector* tangent) {
    return edge.GetParamInfo(t, point, tangent);
}

mil_bool_result mil_edge_curve_params(const MDLEdge& edge, double* start, double* end,
                                      mil_vector* start_point, mil_vector* end_point) {
    return edge.GetCurveParams(start, end, start_point, end_point);
}

namespace {

// The values start at zero, so the single-value functions below have something defined to return
// beside a failing status.
struct CurveEnds {
    mil_bool_result result;
    double start = 0.0, end = 0.0;
    mil_vector start_point = {0, 0, 0}, end_point = {0, 0, 0};
};

CurveEnds EndsOf(const MDLEdge& edge) {
    CurveEnds ends;
    // One host call delivers all four values; each of the functions below picks one and passes the
    // status on.
    ends.result = edge.GetCurveParams(&ends.start, &ends.end, &ends.start_point, &ends.end_point);
    return ends;
}

} // namespace

mil_double_result mil_edge_start_param(const MDLEdge& edge) {
    CurveEnds ends = EndsOf(edge);
    return {ends.result.status, ends.start};
}

mil_double_result mil_edge_end_param(const MDLEdge& edge) {
    CurveEnds ends = EndsOf(edge);
    return {ends.result.status, ends.end};
}

mil_vector_result mil_edge_start_point(const MDLEdge& edge) {
    CurveEnds ends = EndsOf(edge);
    return {ends.result.status, ends.start_point};
}

mil_vector_result mil_edge_end_point(const MDLEdge& edge) {
    CurveEnds ends = EndsOf(edge);
    return {ends.result.status, ends.end_point};
}

mil_vector_result mil_edge_mid_point(const MDLEdge& edge) {
    // The middle is that of the parameter range, (start + end) / 2, so it need not halve the
    // length. It is reached through the first coedge, and an edge that yields none returns that
    // call's status with a zero point.
    mil_coedge_result first = edge.GetFirstCoEdge();
    if (first.status != MIL_OK)
        return {first.status, {0, 0, 0}};
    return mil_coedge_mid_point(first.value);
}

mil_box_result mil_edge_box(const MDLEdge& edge) {
    return edge.GetBox();
}

mil_double_result mil_edge_length(const MDLEdge& edge) {
    return edge.GetLength();
}

mil_bool_result mil_edge_closest_point(const MDLEdge& edge, const mil_vector& point, mil_vector* closest,
                                       double* parameter) {
    return edge.GetClosestPointOn(point, closest, parameter);
}

mil_bool_result mil_edge_contains_point(const MDLEdge& edge, const mil_vector& point) {
    return edge.IsOnEdge(point);
}

mil_bool_result mil_edge_in_face_sense(const MDLEdge& edge, const MDLFace& face) {
    return edge.EdgeInFaceSense(face);
}

MDLCurve mil_edge_curve(const MDLEdge& edge) {
    return edge.GetCurve().value;
}

MDLCoEdge mil_edge_first_coedge(const MDLEdge& edge, MDLCoEdge* second) {
    MDLCoEdge first = edge.GetFirstCoEdge().value;
    // second receives the same coedge that is returned, not another coedge of the edge.
    if (second)
        *second = first;
    return first;
}

mil_int_result mil_edge_coedges(const MDLEdge& edge, mil_com_list* list) {
    return edge.GetAllCoEdges(list);
}

mil_bool_result mil_edge_adjacent_faces(const MDLEdge& edge, MDLFace* first, MDLFace* second) {
    return edge.GetAdjFaces(first, second);
}

MDLVertex mil_edge_start_vertex(const MDLEdge& edge) {
    return edge.GetStartVertex().value;
}

MDLVertex mil_edge_end_vertex(const MDLEdge& edge) {
    return edge.GetEndVertex().value;
}

int mil_edge_has_curve_params(const MDLEdge& edge, mil_vector* start_point, mil_vector* end_point) {
    // The two parameters are read into locals and dropped; only the points and the status matter
    // here.
    double start = 0.0, end = 0.0;
    return edge.GetCurveParams(&start, &end, start_point, end_point).status == MIL_OK
               ? MIL_EDGE_CURVE_PARAMS_READ
               : MIL_EDGE_CURVE_PARAMS_UNREAD;
}

// ---- curves ----

int mil_get_curve_type(const MDLCurve& curve) {
    int kind = MIL_CURVE_UNKNOWN;
    // A null curve and a failed query both give MIL_CURVE_UNKNOWN. A general curve is reported as
    // such, without the refinement that mil_edge_curve_kind adds.
    if (!curve.Get() || curve.GetType(&kind).status != MIL_OK)
        return MIL_CURVE_UNKNOWN;
    return kind;
}

MDLEntity mil_curve_entity(const MDLCurve& curve) {
    return curve.GetEntity().value;
}

bool mil_curve_closest_point(const MDLCurve& curve, const mil_vector& point, mil_vector* closest,
                             double* parameter) {
    return curve.GetClosestPoint(point, closest, parameter).value;
}

bool mil_curve_param_of_point(const MDLCurve& curve, const mil_vector& point, double* parameter) {
    return curve.GetParam(point, parameter).value;
}

mil_vector mil_curve_point_at(const MDLCurve& curve, double t) {
    mil_vector point = {0, 0, 0};
    // The point is reset on failure because the call may have written part of it. The origin is
    // therefore also the answer for a null or failing curve.
    if (curve.Get() && curve.Evaluate(t, &point, nullptr).status != MIL_OK)
        point = {0, 0, 0};
    return point;
}

bool mil_curve_range(const MDLCurve& curve, mil_interval* range, const mil_vector* start,
                     const mil_vector* end) {
    if (!curve.Get() || !range)
        return false;
    double a = 0.0, b = 0.0;
    // Both points are needed to set the range; with only one of them the curve's own end
    // parameters are used. range stays untouched whenever the answer is false.
    if (start && end) {
        if (!curve.GetParam(*start, &a).value || !curve.GetParam(*end, &b).value)
            return false;
    } else if (curve.GetEndParams(&a, &b, nullptr, nullptr).status != MIL_OK) {
        return false;
    }
    mil_interval_make(range, a, b);
    return true;
}

namespace {

/// The point at the low end, middle or high end of the curve's bounds; without bounds the
/// parameter used is 1, 0.5 and 0.
mil_vector PointOfBounds(const MDLCurve& curve, double weight, double fallback) {
    if (!curve.Get())
        return {0, 0, 0};
    double a = 0.0, b = 0.0;
    // The parameter is interpolated between the bounds: with bounds 2 and 6 a weight of 0.5 gives
    // 2 + 0.5 * 4 = 4, while 0 and 1 give the bounds themselves.
    const double t =
        curve.GetEndParams(&a, &b, nullptr, nullptr).status == MIL_OK ? a + weight * (b - a) : fallback;
    return mil_curve_point_at(curve, t);
}

} // namespace

mil_vector mil_curve_start_point(const MDLCurve& curve) {
    return PointOfBounds(curve, 0.0, 1.0);
}

mil_vector mil_curve_mid_point(const MDLCurve& curve) {
    return PointOfBounds(curve, 0.5, 0.5);
}

mil_vector mil_curve_end_point(const MDLCurve& curve) {
    return PointOfBounds(curve, 1.0, 0.0);
}

mil_bool_result mil_curve_line_params(const MDLCurve& curve, mil_vector* root, mil_vector* direction,
                                      double* length) {
    // Locals take the host's answer, so root and direction keep their old values when the curve is
    // not read as a line.
    mil_vector r = {0, 0, 0}, d = {0, 0, 0};
    mil_bool_result result = curve.GetLineParams(&r, &d);
    if (result.status != MIL_OK)
        return result;
    if (root)
        *root = r;
    if (direction)
        *direction = d;
    if (length) {
        double a = 0.0, b = 0.0;
        // length is written only when the curve has end parameters. Otherwise it keeps the
        // caller's value while the result still reports the line, so the caller should set it
        // beforehand.
        if (curve.GetEndParams(&a, &b, nullptr, nullptr).status == MIL_OK)
            *length = curve.GetLength(a, b).value;
    }
    return result;
}

MDLCurve mil_curve_trim(const MDLCurve& curve, double a, double b) {
    return curve.CreateTrimmedCurve(a, b);
}

MDLCurve mil_curve_between_points(const MDLCurve& curve, const mil_vector& start, const mil_vector& end) {
    MDLCurve piece;
    if (!curve.Get())
        return piece;
    const double a[3] = {start.x, start.y, start.z}, b[3] = {end.x, end.y, end.z};
    kv::ComPtr<ICurve> made;
    // S_OK and a returned curve are both required; otherwise the null holder goes back without a
    // status.
    if (curve->CreateSegment(a, b, &made) == S_OK && made)
        piece = made.Get();
    return piece;
}

MDLCurve mil_curve_between_positions(const MDLCurve& curve, const double* start, const double* end) {
    MDLCurve piece;
    // start and end must each point to three doubles. This does the same job as
    // mil_curve_between_points through the host call that takes separate coordinates.
    if (!curve.Get() || !start || !end)
        return piece;
    kv::ComPtr<ICurve> made;
    if (curve->CreateSegmentXYZ(start[0], start[1], start[2], end[0], end[1], end[2], &made) == S_OK && made)
        piece = made.Get();
    return piece;
}

namespace {

bool WireOf(const MDLCurve& piece, MDLBody* body) {
    if (!piece.Get())
        return false;
    kv::ComPtr<IBody2> wire;
    if (piece->CreateWireBody(&wire) != S_OK || !wire)
        return false;
    kv::ComPtr<IBody2> asked;
    HRESULT hr = wire->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&asked));
    // The query has taken its own reference when it succeeds, so the first one can go here, before
    // the result is tested, and is released on either path.
    wire = nullptr;
    if (hr != S_OK || !asked)
        return false;
    *body = asked.Get();
    return true;
}

} // namespace

bool mil_curve_wire_body(const MDLCurve& curve, double u0, double u1, MDLBody* body) {
    // body is cleared before any test, so a false answer leaves it null and not holding an earlier
    // body.
    if (body)
        *body = nullptr;
    if (!curve.Get() || !body)
        return false;
    // The parameters are turned into points first, because the segment is cut between positions on
    // the curve and not between parameters.
    return WireOf(
        mil_curve_between_points(curve, mil_curve_point_at(curve, u0), mil_curve_point_at(curve, u1)), body);
}

bool mil_curve_wire_body(const MDLCurve& curve, const double* u, MDLBody* body) {
    if (body)
        *body = nullptr;
    if (!curve.Get() || !body || !u)
        return false;
    // u must hold two parameters, the start in u[0] and the end in u[1].
    const mil_vector a = mil_curve_point_at(curve, u[0]), b = mil_curve_point_at(curve, u[1]);
    const double start[3] = {a.x, a.y, a.z}, end[3] = {b.x, b.y, b.z};
    return WireOf(mil_curve_between_positions(curve, start, end), body);
}

MDLCurve mil_curve_null() {
    return MDLCurve();
}

// ---- the edge's curve kind ----

namespace {

/// The edge's curve record, made by the recognition (and stored) when it has none yet.
std::string CurveRecord(const MDLEdge& edge) {
    MDLEntity entity = edge.GetEntity().value;
    // The stored text is a malloc copy owned by the caller, so it is copied and freed here. An
    // existing record is returned as it stands and the recognition does not run again.
    if (char* stored = mil_edge_get_geom_record(entity)) {
        std::string text = stored;
        std::free(stored);
        return text;
    }
    // The tolerance is not tied to any object, so it is set immediately before the recognition
    // that relies on it.
    SrSetTolerance(0.001, 0);
    CSimGeomCurve* made = nullptr;
    SrRecogniseEdgeCurve(edge, 1, &made);
    // The recognition hands over ownership of the curve object; it may also leave the pointer
    // null, and then the text for no curve is written instead.
    std::unique_ptr<CSimGeomCurve> record(made);
    char* text = nullptr;
    if (record)
        record->ToText(&text);
    else
        SrWriteNoCurveRecord(&text);
    // This text is released with delete[], unlike the stored record above, which needs free.
    const std::unique_ptr<char[]> owned(text);
    std::string value = owned ? owned.get() : "0";
    // Storing the text spares later calls the recognition and is what lets StoredRecord read the
    // same record afterwards.
    mil_edge_set_geom_record(entity, value.c_str());
    return value;
}

} // namespace

mil_bool_result mil_edge_curve_kind(const MDLEdge& edge, int* kind, bool ellipse) {
    mil_bool_result result{MIL_OK, false};
    // The kind is set before the first call that can fail, so callers that ignore the status, such
    // as mil_get_edge_curve_type, still see MIL_CURVE_UNKNOWN.
    if (kind)
        *kind = MIL_CURVE_UNKNOWN;
    mil_curve_result curve = edge.GetCurve();
    if (curve.status != MIL_OK)
        return {curve.status, false};
    int found = MIL_CURVE_UNKNOWN;
    mil_bool_result typed = curve.value.GetType(&found);
    if (typed.status != MIL_OK)
        return {typed.status, false};
    // Only a general curve is refined; the other host types are used as reported.
    if (found == MIL_CURVE_GENERAL) {
        mil_bool_result refined = curve.value.ResolveType(&found);
        if (refined.status != MIL_OK)
            return {refined.status, false};
    }
    // A kind settled here returns with value false, meaning that the host curve itself has the
    // parameters. With ellipse false, a host ellipse goes on to the recognition.
    if (found == MIL_CURVE_LINE || found == MIL_CURVE_CIRCLE || (found == MIL_CURVE_ELLIPSE && ellipse)) {
        if (kind)
            *kind = found;
        return result;
    }
    // For a curve that is still general while its record names a circle, kind becomes
    // MIL_CURVE_CIRCLE and value true. If the record names none of the three kinds, the host's
    // kind is kept and value stays false.
    const int code = ParseCurveRecordType(CurveRecord(edge).c_str());
    switch (code) {
    case SR_CURVE_LINE:
        found = MIL_CURVE_LINE;
        break;
    case SR_CURVE_CIRCLE:
        found = MIL_CURVE_CIRCLE;
        break;
    case SR_CURVE_ELLIPSE:
        found = MIL_CURVE_ELLIPSE;
        break;
    default:
        if (kind)
            *kind = found;
        return result;
    }
    if (kind)
        *kind = found;
    // True tells the parameter readers to parse the stored record and not to ask the host curve.
    result.value = true;
    return result;
}

int mil_get_edge_curve_type(const MDLEdge& edge) {
    int kind = MIL_CURVE_UNKNOWN;
    mil_edge_curve_kind(edge, &kind, true);
    return kind;
}

namespace {

/// Resolves the edge's kind; status 3 when it is not `wanted`. recognised tells whether the
/// parameters come from the curve record.
mil_bool_result KindFor(const MDLEdge& edge, int wanted, bool ellipse, bool* recognised) {
    int kind = MIL_CURVE_UNKNOWN;
    mil_bool_result resolved = mil_edge_curve_kind(edge, &kind, ellipse);
    if (resolved.status != MIL_OK)
        return resolved;
    // A different kind gets its own status, so callers can tell it from a failed host call.
    // recognised is written only when the kind matches.
    if (kind != wanted)
        return {MIL_WRONG_GEOMETRY, false};
    *recognised = resolved.value;
    return {MIL_OK, true};
}

std::string StoredRecord(const MDLEdge& edge) {
    // This is meant to be called after mil_edge_curve_kind answered true, since that call leaves
    // the record on the entity. With no record the text is empty, and free accepts the null
    // pointer.
    char* text = mil_edge_get_geom_record(edge.GetEntity().value);
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

} // namespace

mil_bool_result mil_edge_line_params(const MDLEdge& edge, mil_vector* root, mil_vector* direction) {
    bool recognised = false;
    mil_bool_result kind = KindFor(edge, MIL_CURVE_LINE, true, &recognised);
    if (kind.status != MIL_OK)
        return kind;
    // The parameters are gathered in locals and copied out at the end, so a failing host call
    // leaves the caller's vectors unchanged.
    mil_vector r = {0, 0, 0}, d = {0, 0, 0};
    if (recognised) {
        ParseLinearRecord(StoredRecord(edge).c_str(), &r, &d);
    } else {
        mil_bool_result host = edge.GetCurve().value.GetLineParams(&r, &d);
        if (host.status != MIL_OK)
            return host;
    }
    if (root)
        *root = r;
    if (direction)
        *direction = d;
    return {MIL_OK, true};
}

mil_bool_result mil_edge_circle_params(const MDLEdge& edge, mil_vector* centre, mil_vector* axis,
                                       double* radius) {
    bool recognised = false;
    // ellipse is false here, unlike in the line and ellipse readers: an edge that the host types
    // as an ellipse still goes through the recognition and can come back as a circle.
    mil_bool_result kind = KindFor(edge, MIL_CURVE_CIRCLE, false, &recognised);
    if (kind.status != MIL_OK)
        return kind;
    mil_vector c = {0, 0, 0}, a = {0, 0, 0};
    double r = 0.0;
    if (recognised) {
        ParseCircularRecord(StoredRecord(edge).c_str(), &c, &a, &r);
    } else {
        mil_bool_result host = edge.GetCurve().value.GetCircleParams(&c, &a, &r);
        if (host.status != MIL_OK)
            return host;
    }
    if (centre)
        *centre = c;
    if (axis)
        *axis = a;
    if (radius)
        *radius = r;
    return {MIL_OK, true};
}

mil_bool_result mil_edge_ellipse_params(const MDLEdge& edge, mil_vector* centre, double* major_radius,
                                        mil_vector* major_axis, double* minor_radius,
                                        mil_vector* minor_axis) {
    bool recognised = false;
    mil_bool_result kind = KindFor(edge, MIL_CURVE_ELLIPSE, true, &recognised);
    if (kind.status != MIL_OK)
        return kind;
    mil_vector c = {0, 0, 0}, major = {0, 0, 0}, minor = {0, 0, 0};
    double a = 0.0, b = 0.0;
    if (recognised) {
        mil_vector second = {0, 0, 0};
        double ratio = 0.0;
        ParseEllipticalRecord(StoredRecord(edge).c_str(), &c, &major, &second, &ratio);
        // The record carries the major radius as the length of the major vector and the minor one
        // as a ratio: a vector (4,0,0) with ratio 0.5 gives radii 4 and 2. The vector is passed on
        // at that length, not as a unit vector.
        a = mil_vector_length(&major);
        b = a * ratio;
        // The minor direction is not in the record; it is derived as perpendicular to the major
        // vector and the record's second vector.
        mil_vector_cross(&minor, &major, &second);
    } else {
        mil_bool_result host = edge.GetCurve().value.GetEllipseParams(&c, &a, &major, &b, &minor);
        if (host.status != MIL_OK)
            return host;
    }
    if (centre)
        *centre = c;
    if (major_radius)
        *major_radius = a;
    if (major_axis)
        *major_axis = major;
    if (minor_radius)
        *minor_radius = b;
    if (minor_axis)
        *minor_axis = minor;
    return {MIL_OK, true};
}

bool mil_edges_same_kind(const MDLEdge& a, const MDLEdge& b) {
    // Only the host's types are compared, without refinement or recognition, so a general curve
    // that would be recognised as a circle does not match a host circle.
    return mil_get_curve_type(a.GetCurve().value) == mil_get_curve_type(b.GetCurve().value);
}

// ---- coedges ----

MDLLoop mil_coedge_loop(const MDLCoEdge& coedge) {
    return coedge.GetLoop().value;
}

MDLFace mil_coedge_face(const MDLCoEdge& coedge) {
    MDLLoop loop = coedge.GetLoop().value;
    // The face is asked for only when there is a loop; otherwise the answer is a null face.
    return loop.Get() ? loop.GetFace().value : MDLFace();
}

MDLFace mil_coedge_partner_face(const MDLCoEdge& coedge) {
    return coedge.GetPartnerFace().value;
}

MDLEdge mil_coedge_edge(const MDLCoEdge& coedge) {
    return coedge.GetEdge().value;
}

double mil_coedge_edge_length(const MDLCoEdge& coedge) {
    mil_edge_result edge = coedge.GetEdge();
    if (edge.status != MIL_OK)
        return 0.0;
    mil_double_result length = edge.value.GetLength();
    return length.status == MIL_OK ? length.value : 0.0;
}

double mil_coedge_length_to(const MDLCoEdge& coedge, double t) {
    mil_edge_result edge = coedge.GetEdge();
    if (edge.status != MIL_OK)
        return 0.0;
    mil_curve_result curve = edge.value.GetCurve();
    if (curve.status != MIL_OK)
        return 0.0;
    // The length runs from parameter 0, not from the coedge's start. On a line with unit speed
    // whose edge covers 2 to 5, t = 5 gives 5 and not 3.
    mil_double_result length = curve.value.GetLength(0.0, t);
    return length.status == MIL_OK ? length.value : 0.0;
}

namespace {

using ConvexityQuery = mil_bool_result (*)(const MDLCoEdge&, unsigned*, double*);

unsigned ConvexityKind(ConvexityQuery query, const MDLCoEdge& coedge, double* angle) {
    // The kind is preset and the query's result is dropped, so a query that fails without writing
    // looks the same as an edge with no partner: MIL_CONVEXITY_UNCLASSIFIED with angle 0.
    unsigned kind = MIL_CONVEXITY_UNCLASSIFIED;
    double value = 0.0;
    query(coedge, &kind, &value);
    if (angle)
        *angle = value;
    return kind;
}

} // namespace

unsigned mil_coedge_start_convexity_kind(const MDLCoEdge& coedge, double* angle) {
    return ConvexityKind(mil_coedge_start_convexity, coedge, angle);
}

unsigned mil_coedge_mid_convexity_kind(const MDLCoEdge& coedge, double* angle) {
    return ConvexityKind(mil_coedge_mid_convexity, coedge, angle);
}

unsigned mil_coedge_end_convexity_kind(const MDLCoEdge& coedge, double* angle) {
    return ConvexityKind(mil_coedge_end_convexity, coedge, angle);
}

unsigned mil_coedge_mid_convexity_kind2(const MDLCoEdge& coedge, double* angle) {
    return ConvexityKind(mil_coedge_mid_convexity, coedge, angle);
}

int mil_coedge_vertex_kind(const MDLCoEdge& coedge, int flag) {
    // The preset answer stands when the query returns without writing one.
    int answer = MIL_VERTEX_NOT_EXAMINED;
    mil_coedge_vertex_has_kind1_edge(coedge, flag, &answer);
    return answer;
}

bool mil_coedge_same_loop_flag(const MDLCoEdge& coedge, const MDLCoEdge& other, const unsigned char* flag) {
    return mil_coedge_same_loop(coedge, other, flag).value;
}

int mil_coedge_recognised_kind(const MDLCoEdge& coedge, mil_vector* centre, mil_vector* axis) {
    mil_edge_result edge = coedge.GetEdge();
    if (edge.status != MIL_OK)
        return MIL_CURVE_UNKNOWN;
    SrSetTolerance(0.001, 0);
    CSimGeomCurve* made = nullptr;
    // The recognition runs anew on each call; the record on the entity is neither read nor
    // updated, unlike in mil_edge_curve_kind.
    const int code = SrRecogniseEdgeCurve(edge.value, 1, &made);
    std::unique_ptr<CSimGeomCurve> record(made);
    switch (code) {
    case SR_CURVE_LINE:
        return MIL_CURVE_LINE;
    case SR_CURVE_CIRCLE:
        // centre and axis are written only if the object really is a circular curve. Of the six
        // vectors read, the first is the centre and the third the axis; MIL_CURVE_CIRCLE is
        // returned either way.
        if (auto* circle = dynamic_cast<CSimGeomCircularCurve*>(record.get())) {
            mil_vector c, r, n, a, b, m;
            circle->GetParams(&c, &r, &n, &a, &b, &m);
            if (centre)
                *centre = c;
            if (axis)
                *axis = n;
        }
        return MIL_CURVE_CIRCLE;
    case SR_CURVE_ELLIPSE:
        return MIL_CURVE_ELLIPSE;
    default:
        return MIL_CURVE_UNKNOWN;
    }
}

namespace {

/// The unit vector from the coedge's start point to its end point.
bool Chord(const MDLCoEdge& coedge, mil_vector* unit) {
    double t0, t1;
    mil_vector start, end, chord;
    if (mil_coedge_start_end_params(coedge, &t0, &t1, &start, &end).status != MIL_OK)
        return false;
    mil_vector_subtract(&chord, &end, &start);
    // The chord stands for the direction of the whole coedge, which is exact only for a straight
    // one; mil_coedges_parallel_lines checks for lines before it comes here.
    mil_vector_unit(unit, &chord);
    return true;
}

} // namespace

bool mil_coedges_parallel_lines(const MDLCoEdge& a, const MDLCoEdge& b) {
    if (mil_coedge_recognised_kind(a, nullptr, nullptr) != MIL_CURVE_LINE ||
        mil_coedge_recognised_kind(b, nullptr, nullptr) != MIL_CURVE_LINE)
        return false;
    mil_vector u, v;
    // Any non-zero sense is accepted, so the test does not depend on which non-zero value is
    // returned.
    return Chord(a, &u) && Chord(b, &v) && mil_vector_parallel_sense(&u, &v) != 0;
}

bool mil_coedges_tangent(const MDLCoEdge& a, const MDLCoEdge& b) {
    double a_params[2], b_params[2];
    mil_vector a_points[2], b_points[2];
    if (mil_coedge_start_end_params(a, &a_params[0], &a_params[1], &a_points[0], &a_points[1]).status !=
            MIL_OK ||
        mil_coedge_start_end_params(b, &b_params[0], &b_params[1], &b_points[0], &b_points[1]).status !=
            MIL_OK)
        return false;
    // Start-start, start-end, end-start, end-end, in that order.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // Only ends that coincide are compared, and the first such pair decides. Two coedges
            // that meet at both ends are judged at one of them, and the other is not tried.
            if (!mil_vector_is_equal(&a_points[i], &b_points[j]))
                continue;
            mil_bool_result first{MIL_OK, false}, second{MIL_OK, false};
            mil_vector point, ta, tb, normal;
            // Each tangent is taken at the coedge's own parameter for the shared point. point and
            // normal merely receive output and are overwritten by the second call.
            mil_coedge_evaluate(a, &first, a_params[i], &point, &ta, &normal);
            mil_coedge_evaluate(b, &second, b_params[j], &point, &tb, &normal);
            return first.status == MIL_OK && second.status == MIL_OK &&
                   mil_vector_parallel_sense(&ta, &tb) != 0;
        }
    return false;
}

bool mil_edge_tangent_neighbours(const MDLEdge& edge, mil_com_list* list) {
    mil_com_list coedges;
    if (edge.GetAllCoEdges(&coedges).status != MIL_OK)
        return false;
    for (int i = 0; i < coedges.GetCount(); ++i) {
        MDLCoEdge coedge(static_cast<ICoEdge*>(coedges.GetAt(i)));
        // Neighbours are sought in the loop of each of the edge's coedges, so both sides of an
        // edge between two faces are covered.
        for (const MDLCoEdge& neighbour : {coedge.GetNext().value, coedge.GetPrevious().value}) {
            if (!neighbour.Get() || !mil_coedges_tangent(coedge, neighbour))
                continue;
            MDLEdge other = neighbour.GetEdge().value;
            // A neighbour can lie on the same edge, as in a loop of one closed edge, so the edge
            // itself is left out. AddUnique keeps an edge met through several coedges from being
            // listed twice.
            if (other.Get() && other.Get() != edge.Get() && list)
                list->AddUnique(other.Get());
        }
    }
    // True means that the coedges could be read, not that a neighbour was found.
    return true;
}

bool mil_coedge_face_sense(const MDLCoEdge& coedge, const MDLFace& face) {
    bool sense = coedge.GetEdge().value.EdgeInFaceSense(face).value;
    // The edge's sense in the face is turned round when the coedge's own sense is false: an edge
    // sense of true with a coedge sense of false gives false.
    return coedge.GetSense().value ? sense : !sense;
}

int mil_coedge_circle(const MDLCoEdge& coedge, mil_vector* centre, double* radius) {
    mil_edge_result edge = coedge.GetEdge();
    if (edge.status != MIL_OK)
        return MIL_CURVE_UNKNOWN;
    mil_curve_result curve = edge.value.GetCurve();
    int kind = MIL_CURVE_UNKNOWN;
    if (curve.status != MIL_OK || curve.value.GetType(&kind).status != MIL_OK)
        return MIL_CURVE_UNKNOWN;
    // This goes by the host's type alone; centre and radius stay as they were for any other kind.
    if (kind == MIL_CURVE_CIRCLE) {
        mil_vector axis;
        curve.value.GetCircleParams(centre, &axis, radius);
    }
    return kind;
}

int mil_coedge_circle_resolved(const MDLCoEdge& coedge, mil_vector* centre, double* radius) {
    mil_edge_result edge = coedge.GetEdge();
    if (edge.status != MIL_OK)
        return MIL_CURVE_UNKNOWN;
    int kind = MIL_CURVE_UNKNOWN;
    // Passing false for ellipse matches the choice in mil_edge_circle_params, which resolves the
    // kind again. With the same setting both calls come to the same kind, and a record stored by
    // the first can serve the second.
    if (mil_edge_curve_kind(edge.value, &kind, false).status != MIL_OK)
        return MIL_CURVE_UNKNOWN;
    if (kind == MIL_CURVE_CIRCLE)
        mil_edge_circle_params(edge.value, centre, nullptr, radius);
    return kind;
}

bool mil_coedges_closed_pair(const MDLCoEdge& a, const MDLCoEdge& b) {
    double t0, t1;
    mil_vector a_start, a_end, b_start, b_end;
    if (mil_coedge_start_end_params(a, &t0, &t1, &a_start, &a_end).status != MIL_OK ||
        mil_coedge_start_end_params(b, &t0, &t1, &b_start, &b_end).status != MIL_OK)
        return false;
    // The pair has to run head to tail. With a from P to Q, b from Q to P answers true, while b
    // from P to Q answers false although it joins the same points.
    return mil_vector_equal_tol(&b_end, &a_start, mil_pos_tol) &&
           mil_vector_equal_tol(&b_start, &a_end, mil_pos_tol);
}

bool mil_edge_faces(const MDLEdge& edge, mil_com_list* list) {
    mil_com_list coedges;
    edge.GetAllCoEdges(&coedges);
    for (int i = 0; i < coedges.GetCount(); ++i) {
        MDLFace face = mil_coedge_face(MDLCoEdge(static_cast<ICoEdge*>(coedges.GetAt(i))));
        // AddUnique lists a face once even when two coedges of the edge lie on it, as along the
        // seam of a cylinder.
        if (face.Get() && list)
            list->AddUnique(face.Get());
    }
    // The answer is constant, so only the list shows whether any face was found.
    return true;
}

// ---- constant answers ----

mil_bool_result mil_result_true() {
    return {MIL_OK, true};
}

mil_bool_result mil_result_false() {
    return {MIL_OK, false};
}

bool mil_zero_point(mil_vector* point) {
    if (point)
        *point = {0, 0, 0};
    // The answer is false whether or not a point was given.
    return false;
}

int mil_zero() {
    return 0;
}
