/*
 * Edits, orients and nests the polygons that a plane cuts from a body. A loop is filled point by
 * point, thinned by RemoveDuplicates or Simplify or filled up by Densify, and turned to a fixed
 * sense about the plane normal. BuildEdges and then BuildBoundaryItems derive edges and concave
 * corners from the points, so a later change of the points calls for building both again.
 * NestLoops works on flat copies and carries the links it finds back to the originals by number.
 */
#include "thickness/section/dntklSectionLoop.h"

#include "thickness/model/dntklGeometry.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

double Distance3(const dntklLoopPoint& a, const dntklLoopPoint& b) {
    const double d[3] = {a.x - b.x, a.y - b.y, a.z - b.z};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

/// Distance of r from the line through p and q (from p itself when they coincide).
double DistanceToLine(const dntklLoopPoint& r, const dntklLoopPoint& p, const dntklLoopPoint& q) {
    double u[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
    const double w[3] = {r.x - p.x, r.y - p.y, r.z - p.z};
    if (!dntkl::NormaliseVector(u))
        return dntkl::VectorLength(w);
    // With u of unit length, the length of this cross product is the distance from the line.
    const double c[3] = {w[1] * u[2] - w[2] * u[1], w[2] * u[0] - w[0] * u[2], w[0] * u[1] - w[1] * u[0]};
    return dntkl::VectorLength(c);
}

} // namespace

// The list holds plain pointers, so the unique_ptr made in each turn is what deletes the loop. A
// loop may be listed once at most, or it would be deleted twice.
dntklOwnedLoopList::~dntklOwnedLoopList() {
    for (dntklSectionLoop* loop : Loops())
        std::unique_ptr<dntklSectionLoop> going(loop);
}

int dntklLoopList::Remove(const dntklSectionLoop* loop) {
    auto it = std::find(m_loops.begin(), m_loops.end(), loop);
    if (it == m_loops.end())
        return 0;
    m_loops.erase(it);
    return 1;
}

void dntklSectionLoop::AddPoint(double x, double y, double z, int mark) {
    m_points.push_back({x, y, z, mark});
    const double p[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        m_box[a] = std::min(m_box[a], p[a]);
        m_box[a + 3] = std::max(m_box[a + 3], p[a]);
    }
}

int dntklSectionLoop::AddPointUnique(double x, double y, double z) {
    for (const dntklLoopPoint& p : m_points)
        if (std::fabs(p.x - x) < dntklLengthTolerance && std::fabs(p.y - y) < dntklLengthTolerance &&
            std::fabs(p.z - z) < dntklLengthTolerance)
            return 0;
    AddPoint(x, y, z);
    return 1;
}

void dntklSectionLoop::AppendPoints(const dntklSectionLoop& other) {
    // The copy lets a loop be appended to itself, since vector insert must not read from the
    // vector it is growing.
    const std::vector<dntklLoopPoint> copy = other.m_points;
    m_points.insert(m_points.end(), copy.begin(), copy.end());
}

void dntklSectionLoop::PrependPoints(const dntklSectionLoop& other) {
    // The reversed copy joins two chains at their starts: a, b, c put before d, e gives c, b, a,
    // d, e.
    std::vector<dntklLoopPoint> copy(other.m_points.rbegin(), other.m_points.rend());
    m_points.insert(m_points.begin(), copy.begin(), copy.end());
}

int dntklSectionLoop::HasPointNear(const double* p, double tolerance) const {
    for (const dntklLoopPoint& q : m_points) {
        const double d[3] = {q.x - p[0], q.y - p[1], q.z - p[2]};
        if (dntkl::VectorLength(d) < tolerance)
            return 1;
    }
    return 0;
}

int dntklSectionLoop::Touches(const dntklSectionLoop& other) const {
    for (const dntklLoopPoint& q : other.m_points) {
        const double p[3] = {q.x, q.y, q.z};
        if (HasPointNear(p))
            return 1;
    }
    return 0;
}

void dntklSectionLoop::Reverse() {
    std::reverse(m_points.begin(), m_points.end());
}

void dntklSectionLoop::RemovePoint(int index) {
    m_points.erase(m_points.begin() + index);
}

void dntklSectionLoop::DeleteMarked() {
    std::erase_if(m_points, [](const dntklLoopPoint& p) { return p.Mark != 0; });
}

void dntklSectionLoop::RemoveDuplicates(double tolerance) {
    for (dntklLoopPoint& p : m_points)
        p.Mark = 0;
    // Each point is compared with its direct predecessor even if that one is already marked. With
    // a tolerance of 5e-5, x values of 0, 0.00004 and 0.00008 shrink to the first alone, as both
    // steps are too short.
    for (size_t i = 1; i < m_points.size(); ++i)
        if (Distance3(m_points[i], m_points[i - 1]) < tolerance)
            m_points[i].Mark = 1;
    DeleteMarked();
}

void dntklSectionLoop::Simplify(double tolerance) {
    if (m_points.size() < 4)
        return;
    RemoveDuplicates(5e-5);
    size_t p = 0, q = 1;
    while (q + 1 < m_points.size()) {
        size_t last = q;
        // The line stays the one through p and q while the run grows, so a slow bend cannot drift
        // further than the tolerance from it.
        while (last + 1 < m_points.size() &&
               DistanceToLine(m_points[last + 1], m_points[p], m_points[q]) < tolerance)
            ++last;
        // A closed loop's last run may reach round to point 0: then every point after p lies on it.
        if (m_closed && last + 1 == m_points.size() && p > 0 &&
            DistanceToLine(m_points[0], m_points[p], m_points[q]) < tolerance) {
            m_points.erase(m_points.begin() + static_cast<long>(q), m_points.end());
            break;
        }
        if (last > q) {
            // The points from q up to but not including last go; last ends the run, moves to index
            // q and becomes the next p.
            m_points.erase(m_points.begin() + static_cast<long>(q),
                           m_points.begin() + static_cast<long>(last));
            last = q;
        }
        p = last;
        q = last + 1;
    }
    // Point 0 goes when it lies on a straight run across the closing segment: (1,0), (2,0), (2,2),
    // (0,2), (0,0) loses (1,0). More than four points are required so that four remain.
    if (m_closed && m_points.size() > 4 &&
        DistanceToLine(m_points.back(), m_points[0], m_points[1]) < tolerance)
        m_points.erase(m_points.begin());
}

void dntklSectionLoop::Densify(double spacing) {
    if (m_points.size() < 2 || !(spacing > 0.0))
        return;
    // A closed loop densifies its closing segment through a temporary copy of its first point; an
    // open loop has no closing segment and keeps both its ends.
    if (m_closed)
        m_points.push_back(m_points.front());
    // Going backwards, an insertion after i shifts just the segments already done.
    for (size_t i = m_points.size() - 1; i-- > 0;) {
        const dntklLoopPoint p = m_points[i], q = m_points[i + 1];
        const double c = Distance3(p, q);
        if (!(c > spacing))
            continue;
        const double u[3] = {(q.x - p.x) / c, (q.y - p.y) / c, (q.z - p.z) / c};
        const double k = std::floor(c / spacing);
        if (k > 1e6)
            continue;
        std::vector<dntklLoopPoint> inserted;
        // Points are set back from q in steps of the spacing and the remainder stays next to p. A
        // segment of length 10 with spacing 3 has k = 3 and gets points 4 and 7 from p.
        for (int j = static_cast<int>(k) - 1; j >= 1; --j)
            inserted.push_back(
                {q.x - j * spacing * u[0], q.y - j * spacing * u[1], q.z - j * spacing * u[2], 0});
        m_points.insert(m_points.begin() + static_cast<long>(i) + 1, inserted.begin(), inserted.end());
    }
    if (m_closed)
        m_points.pop_back();
}

void dntklSectionLoop::BuildEdges() {
    m_edges.clear();
    const int n = GetPointCount();
    for (int i = 0; i < n; ++i) {
        const dntklLoopPoint& a = m_points[i];
        const dntklLoopPoint& b = m_points[(i + 1) % n];
        m_edges.push_back(std::make_unique<dntklEdge>(a.x, a.y, a.z, b.x, b.y, b.z, i));
    }
}

// BuildEdges has to run first, since the edge items are made from m_edges.
void dntklSectionLoop::BuildBoundaryItems() {
    m_items.clear();
    for (const auto& edge : m_edges)
        m_items.push_back(std::make_unique<dntklConcavePointOrEdge>(edge.get()));
    const int n = GetPointCount();
    for (int i = 0; i < n && n >= 3; ++i) {
        const dntklLoopPoint& a = m_points[(i + n - 1) % n];
        const dntklLoopPoint& b = m_points[i];
        const dntklLoopPoint& c = m_points[(i + 1) % n];
        double u[3] = {a.x - b.x, a.y - b.y, a.z - b.z};
        double v[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
        dntkl::NormaliseVector(u);
        dntkl::NormaliseVector(v);
        // Only x and y are used, so the loop must be in plane coordinates. The value is negative
        // at a left turn, which marks concave corners of the material when outer loops run
        // clockwise and holes counter-clockwise. At (1,0) of a hole running (0,0), (1,0), (1,1), u
        // is (-1,0), v is (0,1) and the value is -1.
        if (u[0] * v[1] - u[1] * v[0] < -dntklDirectionTolerance)
            m_items.push_back(std::make_unique<dntklConcavePointOrEdge>(dntklPoint(b.x, b.y, b.z)));
    }
}

std::vector<double> dntklSectionLoop::Flat() const {
    std::vector<double> flat;
    flat.reserve(m_points.size() * 3);
    for (const dntklLoopPoint& p : m_points)
        flat.insert(flat.end(), {p.x, p.y, p.z});
    return flat;
}

// Finds a point just inside the loop beside its first segment and takes the sense of that segment
// about it. With the normal pointing at the viewer, outer loops end up clockwise and inner loops
// counter-clockwise; without an inside point the order stays as it was.
void dntklSectionLoop::Orient(const double* normal, bool outer) {
    if (m_points.size() < 2)
        return;
    const dntklLoopPoint& a = m_points[0];
    const dntklLoopPoint& b = m_points[1];
    const double p0[3] = {a.x, a.y, a.z}, p1[3] = {b.x, b.y, b.z};
    const double m[3] = {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0};
    const double e[3] = {p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
    // For a unit normal in the loop's plane, d is perpendicular to the segment and equally long,
    // so the probe steps off by a thousandth of the segment's length: 0.01 for a length of 10.
    const double d[3] = {e[1] * normal[2] - e[2] * normal[1], e[2] * normal[0] - e[0] * normal[2],
                         e[0] * normal[1] - e[1] * normal[0]};
    const std::vector<double> flat = Flat();
    const int n = GetPointCount();
    double t[3];
    bool found = false;
    for (double side : {0.001, -0.001}) {
        for (int i = 0; i < 3; ++i)
            t[i] = m[i] + side * d[i];
        if (dntkl::IsPointInPlanarPolygon(flat.data(), n, t)) {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    const double u[3] = {p0[0] - t[0], p0[1] - t[1], p0[2] - t[2]};
    const double v[3] = {p1[0] - t[0], p1[1] - t[1], p1[2] - t[2]};
    double sense[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    dntkl::NormaliseVector(sense);
    const double dot = dntkl::DotProduct(sense, normal);
    if (outer ? dot >= 0.0 : dot < 0.0)
        Reverse();
}

void dntklSectionLoop::OrientOuter(const double* normal) {
    Orient(normal, true);
}

void dntklSectionLoop::OrientInner(const double* normal) {
    Orient(normal, false);
}

void dntklSectionLoop::ProjectTo2D(const dntklPlaneFrame& frame, std::vector<double>& out) const {
    for (const dntklLoopPoint& p : m_points) {
        const double q[3] = {p.x, p.y, p.z};
        double r[3];
        frame.ToPlane(q, r);
        out.push_back(r[0]);
        out.push_back(r[1]);
    }
}

void dntklSectionLoop::CopyProjected(const dntklPlaneFrame& frame, dntklSectionLoop& loop) const {
    std::vector<double> flat;
    ProjectTo2D(frame, flat);
    for (size_t i = 0; i + 1 < flat.size(); i += 2)
        loop.AddPoint(flat[i], flat[i + 1], 0.0);
}

int dntklSectionLoop::Contains(const dntklSectionLoop& other) const {
    if (dntkl::BoxSurfaceArea(m_box) < dntkl::BoxSurfaceArea(other.m_box))
        return 0;
    const std::vector<double> flat = Flat();
    for (const dntklLoopPoint& p : other.m_points) {
        const double q[3] = {p.x, p.y, p.z};
        if (!dntkl::IsPointInPlanarPolygon(flat.data(), GetPointCount(), q))
            return 0;
    }
    return 1;
}

// Loops are taken by ascending box area in the plane, so the first one found to contain a loop is
// its direct parent: of nested squares with areas 100, 25 and 4, the last gets the 25 as parent.
// Links are added to those already present, so a second call would list the children twice.
void NestLoops(dntklLoopList& loops, const double* normal, const double* planePoint) {
    dntklPlaneFrame frame;
    frame.SetFromNormal(normal, planePoint);
    std::vector<std::unique_ptr<dntklSectionLoop>> copies;
    for (int i = 0; i < loops.GetCount(); ++i) {
        dntklSectionLoop* loop = loops.Get(i);
        loop->RemoveDuplicates(5e-5);
        loop->SetNumber(i);
        auto copy = std::make_unique<dntklSectionLoop>();
        copy->SetNumber(i);
        loop->CopyProjected(frame, *copy);
        const double* box = copy->GetBox();
        // An empty copy still has its inverted starting box, whose sides would multiply to a huge
        // key, so it gets 0.
        copy->SetSortKey(copy->GetPointCount() ? std::fabs((box[3] - box[0]) * (box[4] - box[1])) : 0.0);
        copies.push_back(std::move(copy));
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const auto& a, const auto& b) { return a->GetSortKey() < b->GetSortKey(); });
    for (size_t i = 0; i < copies.size(); ++i)
        for (size_t j = i + 1; j < copies.size(); ++j)
            if (copies[j]->Contains(*copies[i])) {
                copies[i]->SetParent(copies[j].get());
                copies[j]->AddChild(copies[i].get());
                break;
            }
    // The copies are gone on return, so their links are translated into loops of the list through
    // the numbers set above.
    for (const auto& copy : copies) {
        dntklSectionLoop* loop = loops.Get(copy->GetNumber());
        if (copy->GetParent())
            loop->SetParent(loops.Get(copy->GetParent()->GetNumber()));
        for (const dntklSectionLoop* child : copy->GetChildren().Loops())
            loop->AddChild(loops.Get(child->GetNumber()));
    }
}
