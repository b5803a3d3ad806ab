/*
 * Turns loose curves into planar sheets. Each curve becomes a chain item with its ends, middle and
 * kind; Attach and Gather join items whose ends nearly meet, Fit replaces curves so that the
 * joints meet closely, and CreateSheet hands curves and start points to the modeler. That order
 * matters, because the sheet is built from whatever the items hold at that moment. Items are plain
 * heap objects that pass from a pool or list to a chain, whose destructor deletes them. The
 * modeler's two sheet methods at the end drive this sequence, one for unordered curves and one for
 * curves already in order.
 */
#include "MIL/KV/MilCurveChains.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilEdgeEntries.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/modeler.h"
#include "MIL/MilComList.h"
#include "MIL/MilLines.h"
#include "MIL/SrNumerics.h"
#include "host/api/ISketchSegment.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Much finer than the 1e-5 at which ends attach: a gap of 1e-6 joins two items in a chain but
// still has to be closed by Fit.
constexpr double kFitTolerance = 1e-9;

mil_vector Difference(const mil_vector& a, const mil_vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

mil_vector UnitOf(const mil_vector& v) {
    mil_vector u;
    mil_vector_unit(&u, &v);
    return u;
}

// Compares coordinate by coordinate, so the points may be up to sqrt(3) * t apart in a straight
// line.
bool SamePoint(const mil_vector& a, const mil_vector& b, double t) {
    return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t && std::fabs(a.z - b.z) <= t;
}

/// The process-wide modeler's spline through the points (null when none).
MDLCurve SplineThrough(const std::vector<mil_vector>& points) {
    MDLCurve spline;
    const int n = int(points.size());
    MIL_MODELER(mil_process_modeler()).CreateSplineThroughPoints(&spline, &n, points.data());
    return spline;
}

MDLCurve TrimmedCopyBetween(const MDLCurve& curve, const mil_vector& a, const mil_vector& b) {
    MDLCurve copy;
    if (!curve.Get())
        return copy;
    ICurve* made = nullptr;
    curve->CreateTrimmedCurve(mil_vector_data(&a), mil_vector_data(&b), &made);
    mdl_take(copy, made);
    return copy;
}

} // namespace

// An item whose curve is null or gives no end parameters keeps valid false, and Attach then
// refuses it.
mil_chain_item::mil_chain_item(ICurve* host) : curve(host) {
    if (!curve.Get())
        return;
    double t0 = 0.0, t1 = 0.0;
    bool isClosed = false;
    if (!curve.GetEndParams(&t0, &t1, &isClosed, nullptr).value)
        return;
    closed = isClosed;
    curve.Evaluate(t0, &start, nullptr);
    curve.Evaluate(t1, &end, nullptr);
    // Taken halfway in parameter, not in length. With the two ends it fixes the circle when an arc
    // has to be rebuilt.
    curve.Evaluate((t0 + t1) / 2, &middle, nullptr);
    VARIANT_BOOL state = 0;
    modified = curve->get_IsTrimmable(&state) == S_OK && state == 1;
    valid = true;
    // An unknown kind is still a valid item; Fit then treats it as a general curve and refits it
    // by a spline.
    int kind = MIL_CURVE_UNKNOWN;
    mil_classify_chain_curve(this, curve, start, middle, end, &kind);
    is_line = kind == MIL_CURVE_LINE;
    is_circle = kind == MIL_CURVE_CIRCLE;
}

bool mil_chain_item::Reverse() {
    const MDLCurve reversed = curve.Reverse().value;
    if (reversed.Get())
        curve = reversed;
    std::swap(start, end);
    return true;
}

// Works in three steps: the curve's own type settles lines and circles, then a wire body made from
// the curve lets its edge be recognised, and without a wire the tessellation is measured against a
// circle through start, middle and end. A curve that passes none of these keeps the type the host
// gave.
void mil_classify_chain_curve(mil_chain_item*, MDLCurve curve, const mil_vector& start,
                              const mil_vector& middle, const mil_vector& end, int* kind) {
    *kind = MIL_CURVE_UNKNOWN;
    curve.GetType(kind);
    if (*kind == MIL_CURVE_LINE || *kind == MIL_CURVE_CIRCLE)
        return;
    IBody2* made = nullptr;
    curve->CreateWireBody(&made);
    MDLBody wire;
    mdl_take(wire, made);
    if (!wire.Get()) {
        const std::vector<mil_vector> points = mil_curve_tessellation(curve, 10 * sr_zero_tol);
        mil_vector centre{}, axis{};
        double r = 0.0;
        // More than three points are needed because the loop below starts at index 3. The radius
        // limit keeps almost straight curves from counting as circles of enormous radius.
        if (points.size() > 3 && mil_circle_through_points(nullptr, start, middle, end, &centre, &axis, &r) &&
            std::fabs(r) <= 1e6) {
            bool round = true;
            // Stops at the first point that lies more than 1e-8 off the circle.
            for (size_t i = 3; i < points.size() && round; ++i)
                round = std::fabs(mil_vector_distance(&points[i], &centre) - r) <= 1e-8;
            if (round)
                *kind = MIL_CURVE_CIRCLE;
        }
        return;
    }
    mil_com_list edges;
    wire.GetAllEdges(&edges);
    // The wire comes from a single curve, so its first edge is the one asked.
    if (edges.GetCount() > 0 &&
        mil_get_edge_curve_type(MDLEdge(static_cast<IEdge*>(edges.GetAt(0)))) == MIL_CURVE_CIRCLE)
        *kind = MIL_CURVE_CIRCLE;
}

// Intersects the perpendicular bisectors of the chords a-b and b-c in their common plane. For a =
// (1, 0, 0), b = (0, 1, 0), c = (-1, 0, 0) the normal is +z, the bisectors start at (0.5, 0.5, 0)
// and (-0.5, 0.5, 0) and meet at the origin, giving radius 1 and axis +z. The outputs are written
// only on success.
bool mil_circle_through_points(const mil_list*, const mil_vector& a, const mil_vector& b, const mil_vector& c,
                               mil_vector* centre, mil_vector* axis, double* radius) {
    const mil_vector d1 = UnitOf(Difference(b, a)), d2 = UnitOf(Difference(c, b));
    const double cosine = mil_vector_dot(&d1, &d2);
    // Chords with exactly equal or opposite directions span no plane, and n below would have no
    // direction.
    if (cosine == 1.0 || cosine == -1.0)
        return false;
    mil_vector n;
    mil_vector_cross(&n, &d1, &d2);
    n = UnitOf(n);
    mil_vector b1, b2;
    mil_vector_cross(&b1, &n, &d1);
    mil_vector_cross(&b2, &n, &d2);
    b1 = UnitOf(b1);
    b2 = UnitOf(b2);
    const mil_vector m1 = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    const mil_vector m2 = {(b.x + c.x) / 2, (b.y + c.y) / 2, (b.z + c.z) / 2};
    mil_vector found{};
    // Nearly collinear points give bisectors that do not meet: no circle then.
    if (!mil_lines_intersect(&m1, &m2, &b1, &b2, &found))
        return false;
    *centre = found;
    mil_vector ca = UnitOf(Difference(a, found)), cb = UnitOf(Difference(b, found)), cross;
    // The axis is oriented so that the short turn from a to b is counterclockwise about it; an arc
    // built on it depends on this sense.
    mil_vector_cross(&cross, &ca, &cb);
    *axis = UnitOf(cross);
    const mil_vector rb = Difference(b, found);
    *radius = mil_vector_length(&rb);
    return true;
}

// The list holds bare pointers, so the items have to be deleted before it is emptied.
mil_curve_chain::~mil_curve_chain() {
    for (int i = 0; i < m_items.GetCount(); ++i)
        delete At(i);
    m_items.RemoveAll();
}

// On true the chain owns the item; on false the item is untouched and stays with the caller. Items
// are kept in running order, each one's end near the next one's start, which is why an item that
// arrives backwards is reversed before it goes in.
bool mil_curve_chain::Attach(mil_chain_item* item) {
    if (!item || !item->valid || m_closed)
        return false;
    const double t = m_tolerance;
    if (m_items.GetCount() == 0) {
        // The first item sets the direction of the whole chain.
        m_items.Add(item);
        m_start = item->start;
        m_end = item->end;
    } else if (SamePoint(item->start, m_start, t)) {
        // Both start at the same point, so the item has to run the other way to lead into the
        // chain. With the chain starting at A, an item A to B becomes B to A and the chain now
        // starts at B.
        item->Reverse();
        m_items.InsertAt(item, 0);
        m_start = item->start;
    } else if (SamePoint(item->end, m_start, t)) {
        m_items.InsertAt(item, 0);
        m_start = item->start;
    } else if (SamePoint(item->start, m_end, t)) {
        m_items.Add(item);
        m_end = item->end;
    } else if (SamePoint(item->end, m_end, t)) {
        item->Reverse();
        m_items.Add(item);
        m_end = item->end;
    } else {
        return false;
    }
    // Tested after the first item too, so a full circle closes the chain on its own.
    if (SamePoint(m_start, m_end, t))
        m_closed = 1;
    return true;
}

// Repeats its passes because each attached item moves a chain end and may make room for one
// refused earlier. With pool items A-B, C-D, B-C the first pass takes A-B, skips C-D and takes
// B-C; the second takes C-D. Refused items stay in the pool.
bool mil_curve_chain::Gather(mil_list* pool) {
    if (!pool || pool->GetCount() == 0)
        return false;
    bool attached = true;
    while (attached && !m_closed) {
        attached = false;
        for (int i = 0; i < pool->GetCount() && !m_closed;) {
            if (Attach(static_cast<mil_chain_item*>(pool->GetAt(i)))) {
                // The next item slides into this index, so i must not advance here.
                pool->RemoveAt(i);
                attached = true;
            } else {
                ++i;
            }
        }
    }
    // An open chain also gives true; callers ask IsClosed separately.
    return m_items.GetCount() > 0;
}

// Neither the order nor the joints are checked here, and the chain's end points are not set. After
// the call the caller must not delete the items.
void mil_curve_chain::SetItems(const mil_list& items, int closed) {
    m_items = items;
    m_closed = closed;
}

void mil_curve_chain::Drop(int i) {
    mil_chain_item* item = At(i);
    item->end = item->start;
    m_items.RemoveAt(i);
    delete item;
}

// Closes a chain of one curve onto itself. A line cannot close, a circular arc becomes the full
// circle, and another curve is refitted by a spline that returns to its first point.
bool mil_curve_chain::FitSingle(mil_chain_item* item) {
    if (item->is_line)
        return false;
    const bool ends_meet = SamePoint(item->start, item->end, kFitTolerance);
    if (item->is_circle) {
        if (ends_meet)
            return true;
        mil_vector centre{}, axis{};
        double radius = 0.0;
        // A spline recognised as a circle has no circle parameters of its own.
        if (!item->curve.GetCircleParams(&centre, &axis, &radius).value &&
            !mil_circle_through_points(&m_items, item->start, item->middle, item->end, &centre, &axis,
                                       &radius))
            return false;
        MDLCurve circle;
        // The start point serves as both ends, which asks for the full turn.
        MIL_MODELER(mil_process_modeler()).CreateArc(&circle, centre, axis, radius, item->start, item->start);
        if (!circle.Get())
            return false;
        item->curve = circle;
        return true;
    }
    if (ends_meet)
        return true;
    std::vector<mil_vector> points = mil_curve_tessellation(item->curve, 1e-6);
    if (points.empty())
        return false;
    // The last point is overwritten rather than a copy appended, so no tiny extra span appears at
    // the seam.
    points.back() = points.front();
    const MDLCurve spline = SplineThrough(points);
    if (!spline.Get())
        return false;
    item->curve = spline;
    item->end = item->start;
    return true;
}

// Goes round the ring once and compares each item's ends with its neighbours' current ends, so a
// change made to one item is already seen by the next. Lines meet at their intersection, while
// arcs and other curves move their ends onto their neighbours. A false result can leave earlier
// items already changed.
bool mil_curve_chain::Fit() {
    if (m_items.GetCount() == 0)
        return false;
    if (m_items.GetCount() == 1)
        return FitSingle(At(0));
    const MIL_MODELER process(mil_process_modeler());
    for (int i = 0; i < m_items.GetCount(); ++i) {
        const int n = m_items.GetCount();
        mil_chain_item* item = At(i);
        // The indices wrap around: with four items, item 0 has item 3 before it and item 1 after
        // it.
        mil_chain_item* previous = At((i + n - 1) % n);
        mil_chain_item* next = At((i + 1) % n);
        const mil_vector P = previous->end, N = next->start;
        const bool startOk = SamePoint(item->start, P, kFitTolerance),
                   endOk = SamePoint(item->end, N, kFitTolerance);
        if (startOk && endOk)
            continue;
        if (item->is_line) {
            mil_vector newStart = item->start, newEnd = item->end;
            const mil_vector d = UnitOf(Difference(item->end, item->start));
            bool moved = false;
            // Extends both lines to their crossing, or falls back to the neighbour's end when they
            // are parallel or do not meet. If this line ends at (1, 0, 0) and the next rises in y
            // from (1.000004, 0.000003, 0), the end moves to (1.000004, 0, 0), and the next line
            // later moves its start to the same point.
            auto meet = [&](const mil_chain_item* other, const mil_vector& fallback, mil_vector* end) {
                const mil_vector od = UnitOf(Difference(other->end, other->start));
                mil_vector candidate = fallback;
                if (mil_vector_parallel_sense(&d, &od) == 0 &&
                    !mil_lines_intersect(&item->start, &other->start, &d, &od, &candidate))
                    candidate = fallback;
                // Shifts up to sr_zero_tol do not count, which spares a rebuild for a correction
                // that small.
                if (mil_vector_distance(&candidate, end) > sr_zero_tol) {
                    *end = candidate;
                    moved = true;
                }
            };
            // A line gives way only to another line. A curved neighbour takes over the line's end
            // in its own turn.
            if (!startOk && previous->is_line)
                meet(previous, P, &newStart);
            if (!endOk && next->is_line)
                meet(next, N, &newEnd);
            if (!moved)
                continue;
            MDLCurve line;
            process.CreateLineThroughPoints(&line, newStart, newEnd);
            if (!line.Get()) {
                // The index steps back because the following item moves into this place; the
                // loop's increment then returns to it.
                Drop(i--);
                continue;
            }
            // The trimmed copy bounds the line to the segment between the two corners.
            const MDLCurve piece = TrimmedCopyBetween(line, newStart, newEnd);
            if (!piece.Get())
                return false;
            item->curve = piece;
            item->start = newStart;
            item->end = newEnd;
            item->modified = true;
        } else if (item->is_circle) {
            // The arc accepts its neighbours' ends but keeps its old middle, so the circle through
            // the three points stays close to the former arc.
            item->start = P;
            item->end = N;
            mil_vector centre{}, axis{};
            double radius = 0.0;
            MDLCurve arc;
            if (mil_circle_through_points(&m_items, item->start, item->middle, item->end, &centre, &axis,
                                          &radius)) {
                process.CreateArc(&arc, centre, axis, radius, item->start, item->end);
                if (!arc.Get()) {
                    // When the modeler builds no arc about the first axis, the opposite sense is
                    // tried once.
                    const mil_vector reversed = {-axis.x, -axis.y, -axis.z};
                    process.CreateArc(&arc, centre, reversed, radius, item->start, item->end);
                }
            }
            if (!arc.Get()) {
                Drop(i--);
                continue;
            }
            const MDLCurve piece = TrimmedCopyBetween(arc, item->start, item->end);
            if (!piece.Get())
                return false;
            item->curve = piece;
            item->modified = true;
        } else {
            // Other curves are rebuilt from their own tessellation, with just the two end points
            // moved onto the neighbours.
            std::vector<mil_vector> points = mil_curve_tessellation(item->curve, 1e-6);
            if (points.empty())
                return false;
            item->start = P;
            item->end = N;
            points.front() = P;
            points.back() = N;
            // Two points alone would give a straight spline and lose the curve's shape, so three
            // more are read from the old curve at the quarter points: parameters 0 and 2 at the
            // ends give 0.5, 1 and 1.5. Inserting at k keeps them in order between P and N.
            if (points.size() == 2) {
                double tp = 0.0, tn = 0.0;
                item->curve.GetParam(P, &tp);
                item->curve.GetParam(N, &tn);
                for (int k = 1; k <= 3; ++k) {
                    mil_vector q{};
                    item->curve.Evaluate(tp + (tn - tp) * k / 4, &q, nullptr);
                    points.insert(points.begin() + k, q);
                }
            }
            const MDLCurve spline = SplineThrough(points);
            if (!spline.Get())
                continue;
            double t0 = 0.0, t1 = 0.0;
            spline.GetEndParams(&t0, &t1, nullptr, nullptr);
            // The trim uses the spline's own evaluated ends, so both points lie on the curve being
            // cut.
            mil_vector a{}, b{};
            spline.Evaluate(t0, &a, nullptr);
            spline.Evaluate(t1, &b, nullptr);
            const MDLCurve piece = TrimmedCopyBetween(spline, a, b);
            if (piece.Get())
                item->curve = piece;
        }
    }
    return true;
}

// Expects a fitted chain. The curve pointers are borrowed from the items, which must stay alive
// during the call.
MDLBody* mil_curve_chain::CreateSheet(MDLBody* out, const mil_vector& normal) const {
    *out = nullptr;
    if (!m_closed)
        return out;
    const int n = m_items.GetCount();
    std::vector<ICurve*> curves(n, nullptr);
    std::vector<mil_vector> points(n);
    for (int i = 0; i < n; ++i) {
        curves[i] = At(i)->curve.Get();
        points[i] = At(i)->start;
    }
    return MIL_MODELER(mil_process_modeler())
        .CreatePlanarSheetFromChain(out, n, curves.data(), points.data(), normal);
}

bool mil_curve_chain::DrawInSketch() const {
    IKelvane* host = mil_host_app();
    kv::ComPtr<IModelDoc2> document;
    if (!host || host->GetActiveDocument(&document) != S_OK || !document)
        return false;
    document->InsertSketch(1);
    auto line = [&document](const mil_vector& a, const mil_vector& b) {
        kv::ComPtr<ISketchSegment> segment;
        document->CreateLine(a.x, a.y, a.z, b.x, b.y, b.z, &segment);
    };
    for (int i = 0; i < m_items.GetCount(); ++i) {
        const mil_chain_item* item = At(i);
        if (item->is_line) {
            line(item->start, item->end);
            continue;
        }
        const std::vector<mil_vector> points = mil_curve_tessellation(item->curve, 10 * sr_zero_tol);
        // Consecutive points become one line each; k + 1 < size also copes with an empty
        // tessellation, where size - 1 would wrap around.
        for (size_t k = 0; k + 1 < points.size(); ++k)
            line(points[k], points[k + 1]);
    }
    VARIANT_BOOL done = 0;
    document->SetSketchSettingA(1, &done);
    document->SetSketchSettingB(1, &done);
    return done != 0;
}

// Takes chains out of one pool until it is empty. Items of a chain that stays open or yields no
// sheet are deleted with that chain and are not tried again.
bool MIL_MODELER::CreateSheetsFromCurves(const mil_com_list& curves, const mil_vector&,
                                         const mil_vector& normal, mil_com_list* bodies) const {
    if (curves.GetCount() == 0)
        return false;
    mil_list pool;
    for (int i = 0; i < curves.GetCount(); ++i) {
        // An item that is not valid is freed by the unique_ptr at the end of its pass and never
        // enters the pool.
        auto item = std::make_unique<mil_chain_item>(
            static_cast<ICurve*>(const_cast<mil_com_list&>(curves).GetAt(i)));
        item->index = i;
        if (item->valid)
            pool.Add(item.release()); // the pool owns its items
    }
    while (pool.GetCount() > 0) {
        mil_curve_chain chain;
        const int before = pool.GetCount();
        if (chain.Gather(&pool) && chain.IsClosed() && chain.Fit()) {
            MDLBody sheet;
            chain.CreateSheet(&sheet, normal);
            if (sheet.Get() && bodies)
                bodies->Add(sheet.Get());
        }
        // Each pass has to shrink the pool, or the loop would not end.
        if (pool.GetCount() == before) {
            // Nothing attached: the first item cannot start a chain; drop it.
            delete static_cast<mil_chain_item*>(pool.GetAt(0));
            pool.RemoveAt(0);
        }
    }
    // Also true when the list already held bodies before the call.
    return bodies && bodies->GetCount() > 0;
}

// The caller vouches for order, direction and closure: no ends are matched or reversed, and the
// chain is marked closed as it stands. One unreadable curve makes the whole result null.
MDLBody* MIL_MODELER::CreateSheetFromOrderedCurves(MDLBody* out, const mil_com_list& curves,
                                                   const mil_vector& normal) const {
    *out = nullptr;
    mil_list items;
    bool all = true;
    for (int i = 0; i < curves.GetCount(); ++i) {
        auto* item = new mil_chain_item(static_cast<ICurve*>(const_cast<mil_com_list&>(curves).GetAt(i)));
        item->index = i;
        all = all && item->valid;
        // Unreadable items are added too, so the cleanup below reaches them.
        items.Add(item);
    }
    if (!all || items.GetCount() == 0) {
        for (int i = 0; i < items.GetCount(); ++i)
            delete static_cast<mil_chain_item*>(items.GetAt(i));
        return out;
    }
    mil_curve_chain chain;
    // From here the chain deletes the items; the local list just lets go of its pointers.
    chain.SetItems(items, 1);
    if (chain.Fit())
        chain.CreateSheet(out, normal);
    return out;
}

bool MIL_MODELER::ArcOnSideOfPoint(const mil_vector& first, const mil_vector& middle, const mil_vector& last,
                                   MDLCurve arc) {
    if (!arc.Get())
        return false;
    mil_vector p{}, q{};
    mil_arc_chord_offsets(first, middle, last, arc, &p, &q);
    p = UnitOf(p);
    q = UnitOf(q);
    const double cosine = mil_vector_dot(&p, &q);
    return cosine > 1 - 1e-4 && cosine < 1 + 1e-4;
}
