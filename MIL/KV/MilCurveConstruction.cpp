// New curves through the modeler: splines through points, segments, projections onto a plane and
// along a direction, B-spline forms of lines and arcs, and small curve and edge queries.
//
// Tolerances: sr_zero_tol (1e-8), mil_pos_tol; tessellations at 1e-6.
#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MilCurveChains.h"
#include "MIL/KV/modeler.h"
#include "MIL/MilList.h"
#include "MIL/SrCurveFit.h"
#include "MIL/SrNumerics.h"
#include "host/api/IMathUtility.h"
#include "platform/com/ArrayVariant.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

mil_vector Sub(const mil_vector& a, const mil_vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

/// A VT_R8 array of the values.
VARIANT Doubles(const double* values, int n) {
    // Detaching hands the array to the caller, who has to clear the variant.
    return kv::com::MakeArray(values, size_t(n)).Detach();
}

/// The curve's evaluations (7 values, the point first) at both ends of its range.
bool EndEvaluations(const MDLCurve& curve, double* start, double* end) {
    double t0 = 0.0, t1 = 0.0;
    VARIANT_BOOL closed = 0, periodic = 0;
    if (curve->GetEndParams(&t0, &t1, &closed, &periodic) != S_OK)
        return false;
    // The buffers are larger than the seven values copied out below, leaving room for what the
    // evaluation writes.
    double a[20] = {}, b[20] = {};
    if (curve->IEvaluate(t0, a) != S_OK || curve->IEvaluate(t1, b) != S_OK)
        return false;
    std::copy(a, a + 7, start);
    std::copy(b, b + 7, end);
    return true;
}

MDLCurve CurveFromBsplineData(IModeler* modeler, VARIANT* data);

/// The curve the modeler builds from packed B-spline data (two headers, knots, controls) into out;
/// false (out unchanged) when it builds none. Clears data.
bool FromBsplineData(IModeler* modeler, VARIANT* data, MDLCurve* out) {
    // The result goes through a local curve so that a failed build cannot overwrite out.
    const MDLCurve curve = CurveFromBsplineData(modeler, data);
    if (curve.Get())
        *out = curve;
    return curve.Get() != nullptr;
}

// Reads the packed layout: two doubles of header, order + count knots, then the controls. With
// order 4 and count 5 the knots fill indices 2 to 10 and the controls start at 11.
MDLCurve CurveFromBsplineData(IModeler* modeler, VARIANT* data) {
    MDLCurve curve;
    // The values are copied first, as clearing the variant frees its array.
    std::vector<double> values = kv::com::ArrayElements<double>(*data);
    VariantClear(data);
    if (!modeler || values.size() < 2)
        return curve;
    int32_t halves[2][2];
    // Each header double carries two 32-bit integers as raw bits, so they are copied out, not
    // converted: order is the second integer and count the third.
    std::memcpy(halves, values.data(), sizeof(halves));
    const int order = halves[0][1], count = halves[1][0];
    // Checked before the knot and control pointers are formed from these numbers.
    if (order < 2 || count < order || values.size() < size_t(2 + order + count))
        return curve;
    kv::ComPtr<ICurve> made;
    if (modeler->CreateBsplineCurve(values.data(), values.data() + 2, values.data() + 2 + order + count,
                                    &made) == S_OK)
        curve = made.Get();
    return curve;
}

// A null curve or a failed query counts as no, so callers need no check of their own.
bool IsKind(const MDLCurve& curve, HRESULT (ICurve::*query)(VARIANT_BOOL*)) {
    VARIANT_BOOL yes = 0;
    return curve.Get() && (curve.Get()->*query)(&yes) == S_OK && yes == 1;
}

/// The curve's copy between its end points (the trimmed-copy form that takes two points).
MDLCurve TrimmedBetween(const MDLCurve& curve, const mil_vector& a, const mil_vector& b) {
    MDLCurve copy;
    ICurve* made = nullptr;
    curve->CreateTrimmedCurve(mil_vector_data(&a), mil_vector_data(&b), &made);
    mdl_take(copy, made);
    return copy;
}

} // namespace

MDLCurve* MIL_MODELER::CreateSplineThroughPoints(MDLCurve* out, const int* count,
                                                 const mil_vector* points) const {
    *out = nullptr;
    // One point defines no curve; out is already null here.
    if (!points || !count || *count < 2)
        return out;
    const int n = *count;
    std::vector<double> values(3 * n);
    for (int i = 0; i < n; ++i) {
        values[3 * i] = points[i].x;
        values[3 * i + 1] = points[i].y;
        values[3 * i + 2] = points[i].z;
    }
    // The host offers this spline call on a body, so a throwaway cylinder serves as the object to
    // call it on. Its radius and height are not passed to the spline.
    MDLBody carrier;
    mil_vector axis;
    mil_vector_make_unit(&axis, 0.0, 0.0, -1.0);
    CreateCylinderBody(&carrier, mil_zero_vector, axis, 1.0, 2.0);
    if (carrier.Get()) {
        kv::ComPtr<ICurve> made;
        if (carrier->CreateSplineThroughPoints(n, values.data(), &made) == S_OK)
            *out = made.Get();
    }
    // The carrier is done with once the curve has been made, and it goes on failure too.
    carrier.Discard();
    return out;
}

MDLCurve* MIL_MODELER::CreateSplineThroughPoints(MDLCurve* out, const mil_vector* points,
                                                 const int* count) const {
    return CreateSplineThroughPoints(out, count, points);
}

// The modeler's line is made first and then cut to the two points; out is written only when both
// steps succeed.
bool MIL_MODELER::CreateLineSegment(const mil_vector& start, const mil_vector& end, MDLCurve* out) {
    MDLCurve line;
    MIL_MODELER().CreateLine(&line, start, end);
    if (!line.Get())
        return false;
    const MDLCurve piece = TrimmedBetween(line, start, end);
    if (!piece.Get())
        return false;
    *out = piece;
    return true;
}

bool MIL_MODELER::CreateShortLineSegment(const mil_vector& start, const mil_vector& end, MDLCurve* out) {
    // The length limit is exclusive: 0.0005 passes, while 0.001 and coinciding points are refused.
    if (mil_vector_distance(&start, &end) >= 0.001 || mil_vector_is_equal(&start, &end))
        return false;
    return CreateLineSegment(start, end, out);
}

// A line is projected by its two ends. Another curve is projected point by point from its
// tessellation and becomes an arc when a circle fits the points, or else a spline. Returns 1 with
// the trimmed result in out, or 0 with out unchanged.
int MIL_MODELER::ProjectCurveOntoPlane(const MDLCurve& curve, const mil_vector& point,
                                       const mil_vector& normal, MDLCurve* out) const {
    if (!curve.Get())
        return 0;
    double t0 = 0.0, t1 = 0.0;
    curve.GetEndParams(&t0, &t1, nullptr, nullptr);
    mil_vector a{}, b{};
    curve.Evaluate(t0, &a, nullptr);
    curve.Evaluate(t1, &b, nullptr);
    MDLCurve made;
    mil_vector first{}, last{};
    const MIL_MODELER process(mil_process_modeler());
    if (IsKind(curve, &ICurve::IsLine)) {
        if (mil_vector_distance(&a, &b) < sr_zero_tol)
            return 0;
        mil_vector_project_to_plane(&a, &first, &point, &normal);
        mil_vector_project_to_plane(&b, &last, &point, &normal);
        process.CreateLine(&made, first, last);
    } else {
        std::vector<mil_vector> kept;
        for (const mil_vector& p : mil_curve_tessellation(curve, 1e-6)) {
            mil_vector q;
            mil_vector_project_to_plane(&p, &q, &point, &normal);
            // Stretches that run along the normal project onto nearly one spot; dropping points
            // closer than 1e-7 to the last kept one keeps repeated points out of the circle fit
            // and the spline.
            if (kept.empty() || mil_vector_distance(&q, &kept.back()) >= 1e-7)
                kept.push_back(q);
        }
        // The whole curve fell onto one point, or gave no tessellation.
        if (kept.size() < 2)
            return 0;
        first = kept.front();
        last = kept.back();
        mil_vector centre{}, radius{}, axis{};
        if (kept.size() >= 3 && SrFitCircle(kept.data(), int(kept.size()), &centre, &radius, &axis)) {
            // The fit returns the radius as a vector, and its length is the size the arc needs.
            const double r = mil_vector_length(&radius);
            process.CreateArc(&made, centre, axis, r, first, last);
            // Two arcs of the circle join first and last. The middle one of the kept points, index
            // 2 of five, tells which is meant; when the arc misses it, the reversed axis gives the
            // other.
            if (made.Get() && !ArcPassesThroughPoint(first, kept[kept.size() / 2], last, made)) {
                const mil_vector reversed = {-axis.x, -axis.y, -axis.z};
                process.CreateArc(&made, centre, reversed, r, first, last);
            }
        } else {
            const int n = int(kept.size());
            CreateSplineThroughPoints(&made, &n, kept.data());
        }
    }
    if (!made.Get())
        return 0;
    // Cut to the projected ends so that the result covers just the projected range.
    const MDLCurve piece = TrimmedBetween(made, first, last);
    if (!piece.Get())
        return 0;
    *out = piece;
    return 1;
}

std::vector<mil_vector> mil_curve_tessellation(const MDLCurve& curve, double tolerance) {
    mil_list list;
    curve.Tessellate(&list, tolerance);
    std::vector<mil_vector> points;
    for (int i = 0; i < list.GetCount(); ++i) {
        // The list hands over heap-allocated points, so each is deleted once its value has been
        // copied.
        auto* p = static_cast<mil_vector*>(list.GetAt(i));
        points.push_back(*p);
        delete p;
    }
    return points;
}

// Lets callers tell which side of the chord an arc takes. For first (1, 0, 0), last (-1, 0, 0) and
// middle (0, 1, 0) the given offset is (0, 1, 0); an arc through the lower half has the offset (0,
// -1, 0). The arc is passed by value, so trimming it here leaves the caller's curve alone.
void mil_arc_chord_offsets(const mil_vector& first, const mil_vector& middle, const mil_vector& last,
                           MDLCurve arc, mil_vector* given, mil_vector* own) {
    VARIANT_BOOL state = 0;
    if (arc->get_IsTrimmable(&state) == S_OK && state == 0) {
        const MDLCurve piece = TrimmedBetween(arc, first, last);
        if (piece.Get())
            arc = piece;
    }
    double t0 = 0.0, t1 = 0.0;
    arc.GetEndParams(&t0, &t1, nullptr, nullptr);
    mil_vector m{};
    // The halfway parameter stands for the arc's middle only when its range is that of the chord,
    // hence the trim above.
    arc.Evaluate((t0 + t1) / 2, &m, nullptr);
    const mil_vector c = {(first.x + last.x) / 2, (first.y + last.y) / 2, (first.z + last.z) / 2};
    mil_vector d = Sub(first, last);
    mil_vector footGiven, footArc;
    // Both feet are taken on the same line, through the chord's centre along the chord, so the two
    // offsets can be compared directly.
    mil_vector_project_to_line(&middle, &footGiven, &c, &d);
    mil_vector_project_to_line(&m, &footArc, &c, &d);
    *given = Sub(middle, footGiven);
    *own = Sub(m, footArc);
}

bool MIL_MODELER::ArcPassesThroughPoint(const mil_vector& first, const mil_vector& middle,
                                        const mil_vector& last, MDLCurve arc) {
    if (!arc.Get())
        return false;
    mil_vector p{}, q{};
    mil_arc_chord_offsets(first, middle, last, arc, &p, &q);
    const double lp = mil_vector_length(&p), lq = mil_vector_length(&q);
    // With two real offsets, they must point the same way and their lengths must agree within the
    // position tolerance times ten.
    if (lp >= sr_zero_tol && lq >= sr_zero_tol && mil_vector_cos_angle(&p, &q) > 1.0 - 1e-4)
        return std::fabs(lq - lp) <= 10 * mil_pos_tol;
    // Covers nearly flat arcs, where an offset below 1e-8 has no reliable direction: the other one
    // may then reach 1e-4. Offsets that are both larger but point apart fail here as well.
    return (lp < 1e-8 && lq < 1e-4) || (lq < 1e-8 && lp < 1e-4);
}

// Fails without touching out for a curve that is not a line, which lets ProjectCurveAlongDirection
// try the conversions one after another.
bool MIL_MODELER::ConvertLineToBSpline(const MDLCurve& curve, MDLCurve* out) const {
    if (!IsKind(curve, &ICurve::IsLine))
        return false;
    double start[7], end[7];
    if (!EndEvaluations(curve, start, end))
        return false;
    VARIANT a = Doubles(start, 7), b = Doubles(end, 7), data;
    // Initialised before the call so that the variant is in a defined state even if the host
    // writes nothing.
    VariantInit(&data);
    const HRESULT hr = curve->MakeBsplineFromLine(a, b, &data);
    // The inputs are cleared before the result is looked at, so a failure does not leak them; data
    // is cleared where it is unpacked.
    VariantClear(&a);
    VariantClear(&b);
    return hr == S_OK && FromBsplineData(m_modeler.Get(), &data, out);
}

// Follows the line conversion, but the host also needs the circle's centre and axis; the radius is
// read along with them and not passed on.
bool MIL_MODELER::ConvertArcToBSpline(const MDLCurve& curve, MDLCurve* out) const {
    if (!IsKind(curve, &ICurve::IsCircle))
        return false;
    double start[7], end[7];
    mil_vector centre{}, axis{};
    double radius = 0.0;
    if (!EndEvaluations(curve, start, end) || !curve.GetCircleParams(&centre, &axis, &radius).value)
        return false;
    VARIANT c = Doubles(mil_vector_data(&centre), 3), n = Doubles(mil_vector_data(&axis), 3),
            a = Doubles(start, 7), b = Doubles(end, 7), data;
    VariantInit(&data);
    const HRESULT hr = curve->MakeBsplineFromArc(c, n, a, b, &data);
    for (VARIANT* v : {&c, &n, &a, &b})
        VariantClear(v);
    return hr == S_OK && FromBsplineData(m_modeler.Get(), &data, out);
}

// The modeler is given a B-spline, so the curve is converted first: as a line, then as an arc, and
// lastly by rebuilding a B-curve from its own data. A curve of another kind ends with no spline
// and gives false.
bool MIL_MODELER::ProjectCurveAlongDirection(const MDLCurve& curve, const MDLSurface& surface,
                                             const mil_vector& direction, MDLCurve* out) const {
    if (!curve.Get() || !surface.Get() || mil_vector_is_zero(&direction) || IsNullModeler())
        return false;
    // The host takes the direction as a point object whose coordinates are the vector's.
    kv::ComPtr<IMathPoint> along;
    if (!mil_host_point(direction, &along) || !along)
        return false;
    MDLCurve spline;
    if (!ConvertLineToBSpline(curve, &spline) && !ConvertArcToBSpline(curve, &spline) &&
        IsKind(curve, &ICurve::IsBCurve)) {
        mil_bcurve_info info{};
        std::vector<double> knots, controls;
        if (curve.GetBCurveParams(&info, &knots, &controls).value) {
            kv::ComPtr<ICurve> made;
            // Packs four integers into two doubles, bit for bit, in the same order that
            // CurveFromBsplineData reads back: dimension, order, count, periodic.
            int32_t halves[2][2] = {{info.dimension, info.order}, {info.count, info.periodic}};
            double header[2];
            std::memcpy(header, halves, sizeof(header));
            if (m_modeler->CreateBsplineCurve(header, knots.data(), controls.data(), &made) == S_OK)
                spline = made.Get();
        }
    }
    if (!spline.Get())
        return false;
    kv::ComPtr<ICurve> projected;
    m_modeler->ProjectCurveOntoSurface(spline.Get(), surface.Get(), along.Get(), &projected);
    along = nullptr;
    if (projected)
        *out = projected.Get();
    return out->Get() != nullptr;
}

// The midpoint is halfway in parameter, so on an unevenly parameterised edge it need not halve the
// length. A null edge or a failed query gives the zero vector, which a caller cannot tell from a
// midpoint at the origin.
mil_vector* MIL_MODELER::GetEdgeMidPoint(mil_vector* out, const MDLEdge& edge) {
    *out = mil_zero_vector;
    if (!edge.Get())
        return out;
    double params[12] = {};
    if (edge->IGetCurveParams(params) != S_OK)
        return out;
    double values[20] = {};
    // Entries 6 and 7 of the curve parameters are used as the ends of the edge's range: 2 and 6
    // there evaluate the edge at 4.
    if (edge->IEvaluate2((params[6] + params[7]) / 2, 0, values) != S_OK)
        return out;
    *out = {values[0], values[1], values[2]};
    return out;
}

bool MIL_MODELER::EvaluateCurveTangent(const MDLCurve& curve, const double* parameter, mil_vector* tangent) {
    mil_vector point{};
    // The point is evaluated along with the tangent and then dropped; a null parameter gives false
    // before anything is read.
    return parameter && curve.Evaluate(*parameter, 1, &point, nullptr, tangent).value;
}

bool MIL_MODELER::GetCurveClosestParam(const MDLCurve& curve, const mil_vector& point, double* parameter) {
    return curve.GetClosestPoint(point, nullptr, parameter).value;
}
