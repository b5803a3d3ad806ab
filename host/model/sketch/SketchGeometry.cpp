/*
 * Turns the stored segments and free points of one sketch, held in model coordinates, into derived
 * facts: merged points, names, frames, contours and value lists. Much of it rests on OwnPoints,
 * which knows where each kind keeps its points in the flat values array and asks SegmentValuesFit
 * first, so a segment with the wrong number of values yields no points. Nothing is cached; each
 * call recomputes from the SketchData it is given. The value lists pass their points through
 * SketchFrame and ToSketch, while Layout and SegmentEnds stay in model coordinates.
 */
#include "host/model/sketch/SketchGeometry.h"

#include <cmath>
#include <map>
#include <numeric>

namespace kv::host::sketch {

namespace {

/// Axes shorter than this are no axis.
constexpr double kTinyLength = 1e-12;

Point3 At(const std::vector<double>& values, std::size_t offset) {
    return {values[offset], values[offset + 1], values[offset + 2]};
}

Point3 Minus(const Point3& a, const Point3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double Dot(const Point3& a, const Point3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Point3 Cross(const Point3& a, const Point3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Length(const Point3& a) {
    return std::sqrt(Dot(a, a));
}

// Writes *out only on success; a vector shorter than kTinyLength is refused before the division.
bool Unit(const Point3& a, Point3* out) {
    const double length = Length(a);
    if (length < kTinyLength)
        return false;
    *out = {a[0] / length, a[1] / length, a[2] / length};
    return true;
}

// Closeness is not transitive: with points at 0, 0.8e-9 and 1.6e-9 on one axis, neighbours match
// but the outer two do not, so what merges depends on which point came first.
bool Same(const Point3& a, const Point3& b) {
    return Length(Minus(a, b)) < kPointTolerance;
}

/// The segment's own points in the order of SketchLayout::segmentPoints.
std::vector<Point3> OwnPoints(const SketchSegmentData& segment) {
    // The fixed offsets below hold only once the count fits the kind. SegmentEnds relies on start
    // and end being the first two entries for each kind but the spline.
    if (!SegmentValuesFit(segment))
        return {};
    const std::vector<double>& v = segment.values;
    switch (segment.kind) {
    case segment_kind::kLine:
        return {At(v, 0), At(v, 3)};
    case segment_kind::kArc:
        // Stored as centre, start, end, normal, direction; the centre goes last here so that the
        // ends lead.
        return {At(v, 3), At(v, 6), At(v, 0)};
    case segment_kind::kEllipse:
        // Stored as centre, major end, minor end, start, end.
        return {At(v, 9), At(v, 12), At(v, 0), At(v, 3), At(v, 6)};
    case segment_kind::kSpline: {
        std::vector<Point3> points;
        for (std::size_t i = 0; i + 2 < v.size(); i += 3)
            points.push_back(At(v, i));
        return points;
    }
    case segment_kind::kParabola:
        return {At(v, 0), At(v, 3), At(v, 6), At(v, 9)};
    default:
        return {};
    }
}

/// Closed on its own: a full circle or ellipse, a spline back at its start.
bool SelfClosed(const SketchSegmentData& segment) {
    Point3 start;
    Point3 end;
    return segment.kind != segment_kind::kLine && SegmentEnds(segment, &start, &end) && Same(start, end);
}

void Append(std::vector<double>* out, const Point3& p) {
    out->insert(out->end(), p.begin(), p.end());
}

} // namespace

// The counts mirror the layouts OwnPoints reads: an arc is three points (9), a normal (3) and a
// direction (1), so 13. A spline of 6 values has two points, while 7 values fail the multiple-of-3
// test.
bool SegmentValuesFit(const SketchSegmentData& segment) {
    const std::size_t n = segment.values.size();
    switch (segment.kind) {
    case segment_kind::kLine:
        return n == 6;
    case segment_kind::kArc:
        return n == 13;
    case segment_kind::kEllipse:
        return n == 15;
    case segment_kind::kSpline:
        return n >= 6 && n % 3 == 0;
    case segment_kind::kText:
        return n == 3;
    case segment_kind::kParabola:
        return n == 12;
    default:
        return false;
    }
}

// Leaves *start and *end untouched when it returns false, which also happens when the values do
// not fit the kind.
bool SegmentEnds(const SketchSegmentData& segment, Point3* start, Point3* end) {
    if (segment.kind == segment_kind::kText)
        return false;
    std::vector<Point3> points = OwnPoints(segment);
    if (points.size() < 2)
        return false;
    *start = points.front();
    *end = segment.kind == segment_kind::kSpline ? points.back() : points[1];
    return true;
}

// Points are numbered by first appearance. Lines (0,0,0)-(1,0,0) and (1,0,0)-(1,1,0) give three
// points and the index lists {0,1} and {1,2}; a merged point keeps the coordinates of its first
// occurrence.
SketchLayout Layout(const SketchData& sketch) {
    SketchLayout layout;
    auto indexOf = [&layout](const Point3& p) {
        for (std::size_t i = 0; i < layout.points.size(); ++i)
            if (Same(layout.points[i], p))
                return LONG(i);
        layout.points.push_back(p);
        return LONG(layout.points.size() - 1);
    };
    for (const SketchSegmentData& segment : sketch.segments) {
        std::vector<LONG> indices;
        for (const Point3& p : OwnPoints(segment))
            indices.push_back(indexOf(p));
        // Pushed even when empty, so segmentPoints stays parallel to sketch.segments.
        layout.segmentPoints.push_back(std::move(indices));
    }
    // Free points come after the segments, so they never shift the numbers of segment points; one
    // lying on a segment point adds nothing.
    for (const Point3& p : sketch.points)
        indexOf(p);
    return layout;
}

std::wstring SegmentName(const SketchData& sketch, std::size_t index) {
    // Indexed by segment kind, so the order must follow the segment_kind values.
    static const wchar_t* const kNames[] = {L"Line", L"Arc", L"Ellipse", L"Spline", L"Text", L"Parabola"};
    if (index >= sketch.segments.size())
        return L"";
    const LONG kind = sketch.segments[index].kind;
    if (kind < 0 || kind > segment_kind::kParabola)
        return L"";
    // The number is counted, not stored: in Line, Arc, Line the segment at index 2 is "Line2", and
    // it would become "Line1" if the first line went away.
    std::size_t number = 0;
    for (std::size_t i = 0; i <= index; ++i)
        if (sketch.segments[i].kind == kind)
            ++number;
    return kNames[kind] + std::to_wstring(number);
}

std::wstring PointName(std::size_t index) {
    return L"Point" + std::to_wstring(index + 1);
}

// Works on a local and copies it out at the end, so *frame keeps its old value on failure;
// SketchFrame depends on this.
bool FrameFromRecord(const std::array<double, 9>& record, Frame* frame) {
    Frame result;
    result.origin = {record[0], record[1], record[2]};
    if (!Unit({record[3], record[4], record[5]}, &result.normal))
        return false;
    // The x axis is made perpendicular to the normal, so a slightly skewed record still gives a
    // right-handed orthonormal frame.
    const Point3 rawX = {record[6], record[7], record[8]};
    // With normal (0,0,2) scaled to (0,0,1), an x axis of (1,0,0.5) has along = 0.5 and becomes
    // (1,0,0). One parallel to the normal leaves a zero vector, which Unit refuses.
    const double along = Dot(rawX, result.normal);
    if (!Unit({rawX[0] - along * result.normal[0], rawX[1] - along * result.normal[1],
               rawX[2] - along * result.normal[2]},
              &result.x))
        return false;
    result.y = Cross(result.normal, result.x);
    *frame = result;
    return true;
}

Frame SketchFrame(const SketchData& sketch) {
    Frame frame;
    // A plane record that yields no frame leaves the default one, that is the model axes at the
    // model origin.
    if (!sketch.is3D)
        FrameFromRecord(sketch.plane, &frame);
    return frame;
}

Transform16 ModelToFrame(const Frame& f) {
    // p' = (p - o)·[x y n] as columns: M's column c is axis c.
    Transform16 t{};
    const Point3* axes[3] = {&f.x, &f.y, &f.normal};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            t[row * 3 + column] = (*axes[column])[row];
    // The origin has to be expressed along the frame's axes: with default axes and origin (10,0,5)
    // the translation is (-10,0,-5), which takes model point (12,0,5) to (2,0,0).
    for (int column = 0; column < 3; ++column)
        t[9 + column] = -Dot(f.origin, *axes[column]);
    // The scale; the three values after it stay 0.
    t[12] = 1.0;
    return t;
}

// The rotation part is the transpose of the one in ModelToFrame, which is its inverse only because
// the axes are unit length and perpendicular.
Transform16 FrameToModel(const Frame& f) {
    // p = p'·[x; y; n] as rows + o.
    Transform16 t{};
    const Point3* axes[3] = {&f.x, &f.y, &f.normal};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            t[row * 3 + column] = (*axes[row])[column];
    for (int column = 0; column < 3; ++column)
        t[9 + column] = f.origin[column];
    t[12] = 1.0;
    return t;
}

Point3 ToSketch(const Frame& f, const Point3& model) {
    const Point3 d = Minus(model, f.origin);
    return {Dot(d, f.x), Dot(d, f.y), Dot(d, f.normal)};
}

Point3 ToModel(const Frame& f, const Point3& local) {
    Point3 p = f.origin;
    for (int i = 0; i < 3; ++i)
        p[i] += local[0] * f.x[i] + local[1] * f.y[i] + local[2] * f.normal[i];
    return p;
}

// Joins segment ends into nodes, groups linked nodes with a union-find, then judges each group by
// how many segment ends meet at its nodes. A square has four nodes of degree 2 and is closed; an L
// of two lines has degrees 1, 2, 1 and is open.
ContourCounts Contours(const SketchData& sketch) {
    ContourCounts counts;
    std::vector<Point3> nodes;
    auto nodeOf = [&nodes](const Point3& p) {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (Same(nodes[i], p))
                return i;
        nodes.push_back(p);
        return nodes.size() - 1;
    };
    std::vector<std::pair<std::size_t, std::size_t>> links;
    for (const SketchSegmentData& segment : sketch.segments) {
        Point3 start;
        Point3 end;
        if (segment.construction || !SegmentEnds(segment, &start, &end))
            continue;
        // A self-closed segment gets no node, so a line that touches a circle's start point does
        // not share a chain with it.
        if (SelfClosed(segment)) {
            ++counts.closed;
            continue;
        }
        // The two calls may run in either order; that changes the node numbers but not the counts.
        links.emplace_back(nodeOf(start), nodeOf(end));
    }
    std::vector<std::size_t> parent(nodes.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&parent](std::size_t n) {
        // Each step also points a node at its grandparent, which keeps later lookups short.
        while (parent[n] != n)
            n = parent[n] = parent[parent[n]];
        return n;
    };
    std::vector<int> degree(nodes.size(), 0);
    for (const auto& [a, b] : links) {
        ++degree[a];
        ++degree[b];
        parent[root(a)] = root(b);
    }
    // A chain is closed when every node on it joins exactly two segment ends.
    std::map<std::size_t, bool> chainClosed;
    // Runs after all links are joined, because a root can still change until then and serves as
    // the key of its chain.
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        auto [entry, added] = chainClosed.emplace(root(n), true);
        // One loose end or one branching node is enough to make the whole chain open.
        if (degree[n] != 2)
            entry->second = false;
        if (degree[n] > 2)
            counts.wellChained = false;
    }
    for (const auto& [chain, closed] : chainClosed)
        ++(closed ? counts.closed : counts.open);
    return counts;
}

std::vector<double> PointValues(const SketchData& sketch) {
    const Frame frame = SketchFrame(sketch);
    std::vector<double> values;
    for (const Point3& p : Layout(sketch).points)
        Append(&values, ToSketch(frame, p));
    return values;
}

std::vector<double> LineValues(const SketchData& sketch) {
    const Frame frame = SketchFrame(sketch);
    std::vector<double> values;
    for (const SketchSegmentData& segment : sketch.segments) {
        if (segment.kind != segment_kind::kLine || !SegmentValuesFit(segment))
            continue;
        Append(&values, ToSketch(frame, At(segment.values, 0)));
        Append(&values, ToSketch(frame, At(segment.values, 3)));
        values.push_back(segment.construction ? 1.0 : 0.0);
    }
    return values;
}

// Each arc gives centre, start, end, radius and direction: 3 + 3 + 3 + 1 + 1 = 11 values.
std::vector<double> ArcValues(const SketchData& sketch) {
    const Frame frame = SketchFrame(sketch);
    std::vector<double> values;
    for (const SketchSegmentData& segment : sketch.segments) {
        if (segment.kind != segment_kind::kArc || !SegmentValuesFit(segment))
            continue;
        const std::vector<double>& v = segment.values;
        Append(&values, ToSketch(frame, At(v, 0)));
        Append(&values, ToSketch(frame, At(v, 3)));
        Append(&values, ToSketch(frame, At(v, 6)));
        values.push_back(Length(Minus(At(v, 3), At(v, 0))));
        // The direction is told about the sketch normal: an arc drawn about the reversed normal
        // turns the other way.
        const double sense = Dot(At(v, 9), frame.normal) < 0 ? -1.0 : 1.0;
        // A stored direction of 1 about normal (0,0,-1) is told as -1 in a frame whose normal is
        // (0,0,1).
        values.push_back((v[12] < 0 ? -1.0 : 1.0) * sense);
    }
    return values;
}

// Five points in stored order (15), the major and minor radii, the construction flag and two zeros
// make 20 values.
std::vector<double> EllipseValues(const SketchData& sketch) {
    const Frame frame = SketchFrame(sketch);
    std::vector<double> values;
    for (const SketchSegmentData& segment : sketch.segments) {
        if (segment.kind != segment_kind::kEllipse || !SegmentValuesFit(segment))
            continue;
        const std::vector<double>& v = segment.values;
        for (std::size_t offset = 0; offset < 15; offset += 3)
            Append(&values, ToSketch(frame, At(v, offset)));
        values.push_back(Length(Minus(At(v, 3), At(v, 0))));
        values.push_back(Length(Minus(At(v, 6), At(v, 0))));
        values.push_back(segment.construction ? 1.0 : 0.0);
        values.push_back(0.0);
        values.push_back(0.0);
    }
    return values;
}

// Gives one row per spline point, not per spline: spline number, point number, three coordinates,
// the spline's point count and ten zeros, 16 values. Both numbers start at 1.
std::vector<double> SplineValues(const SketchData& sketch) {
    const Frame frame = SketchFrame(sketch);
    std::vector<double> values;
    double number = 0;
    for (const SketchSegmentData& segment : sketch.segments) {
        if (segment.kind != segment_kind::kSpline || !SegmentValuesFit(segment))
            continue;
        // Counts only splines whose values fit, so a skipped one leaves no gap in the numbering.
        ++number;
        const std::vector<Point3> points = OwnPoints(segment);
        for (std::size_t i = 0; i < points.size(); ++i) {
            values.push_back(number);
            values.push_back(double(i + 1));
            Append(&values, ToSketch(frame, points[i]));
            values.push_back(double(points.size()));
            values.insert(values.end(), 10, 0.0);
        }
    }
    return values;
}

} // namespace kv::host::sketch
