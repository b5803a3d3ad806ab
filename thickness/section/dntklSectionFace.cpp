/*
 * Measures the wall thickness along the loops of a planar section, fills the section with facets,
 * and stores both in records. Measuring works on flat copies of the loops: their edges go into a
 * 2D grid, each edge looks across the material for the nearest wall, and the values are copied
 * back to the edges of the face's own loops. Meshing projects the loops into a plane frame,
 * triangulates them there and lifts the triangles back into space as facets. Measuring and meshing
 * need the outer loop first and do nothing without it.
 */
#include "thickness/section/dntklSectionFace.h"

#include "thickness/index/dntkl2DGrid.h"
#include "thickness/io/dntklRecordFile.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklTolerances.h"
#include "thickness/section/dnmshTriangulation2d.h"
#include "thickness/section/dntklSurfaceRefinement.h"

#include "platform/base/Binary.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Means that nothing was hit. It is also the start value of the minimum searches and is compared
// by equality, so it has to be passed on unchanged; MeasureSection turns it into -1.
constexpr double kNoWall = 1e9;

double Cross2(double ax, double ay, double bx, double by) {
    // Positive when b lies counter-clockwise of a, negative when clockwise, 0 when they are
    // parallel. The searches below use the sign to tell the sides of a line apart.
    return ax * by - ay * bx;
}

/// Distance from the edge's midpoint along its inward normal to the nearest other boundary edge.
double RayDistance(dntkl2DGrid& grid, const dntklEdge& edge) {
    const dntklPoint s = edge.GetMidpoint();
    // Inward only because the loops were oriented beforehand: the outer loop and the holes are
    // turned differently, so that this perpendicular points into the material for both.
    dntklVector n = edge.GetPerpendicular(dntklVector(0.0, 0.0, 1.0));
    Normalize(n);
    int column = 0, row = 0;
    if (!grid.FindCell(s, column, row))
        return kNoWall;
    // Only cells on the ray's side are visited. With the midpoint in column 3 of 10, a positive
    // n.x gives columns 3 to 9, otherwise 0 to 3; rows work the same way. Surplus cells are sorted
    // out by the corner test.
    const int i0 = n.x > 0.0 ? column : 0, i1 = n.x < 0.0   ? column
                                                : n.x > 0.0 ? grid.GetColumnCount() - 1
                                                            : column;
    const int j0 = n.y > 0.0 ? row : 0, j1 = n.y < 0.0 ? row : n.y > 0.0 ? grid.GetRowCount() - 1 : row;
    double best = kNoWall;
    auto consider = [&](double d) {
        // The line passes through the measured edge itself at distance 0, and neighbours may touch
        // it there; hits that close are no opposite wall.
        if (std::fabs(d) >= dntklLengthTolerance && d < best)
            best = d;
    };
    for (int i = (n.x < 0.0 ? 0 : i0); i <= i1; ++i)
        for (int j = (n.y < 0.0 ? 0 : j0); j <= j1; ++j) {
            dntkl2DCell* cell = grid.GetCell(i, j);
            if (!cell)
                continue;
            const dntklRectangle& r = cell->GetRectangle();
            bool searched = false;
            // The line through s along n meets the cell when the two ends of one of its sides lie
            // on different sides of the line, or an end lies on it. Other cells need no look at
            // their items.
            for (int k = 0; k < 4 && !searched; ++k) {
                const dntklPoint& a = r.Corner(k);
                const dntklPoint& b = r.Corner((k + 1) % 4);
                const double sa = Cross2(n.x, n.y, a.x - s.x, a.y - s.y);
                const double sb = Cross2(n.x, n.y, b.x - s.x, b.y - s.y);
                searched = sa * sb <= 0.0;
            }
            if (!searched)
                continue;
            for (const dntklConcavePointOrEdge* item : cell->GetItems()) {
                if (!item->IsEdge())
                    continue;
                const dntklPoint& e1 = item->GetEdge()->GetStart();
                const dntklPoint& e2 = item->GetEdge()->GetEnd();
                const double a = Cross2(n.x, n.y, e1.x - s.x, e1.y - s.y);
                const double b = Cross2(n.x, n.y, e2.x - s.x, e2.y - s.y);
                // The ends lie strictly on either side of the line, so a - b cannot be 0. With a =
                // 2 and b = -6, t is 0.25: the hit lies a quarter of the way from e1 to e2.
                if ((a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0)) {
                    const double t = a / (a - b);
                    if (t > 0.0 && t < 1.0) {
                        const double x = e1.x + t * (e2.x - e1.x) - s.x, y = e1.y + t * (e2.y - e1.y) - s.y;
                        // The test is against the whole line; a positive projection on n keeps the
                        // hits in front of the edge.
                        if (x * n.x + y * n.y > 0.0)
                            consider(std::sqrt(x * x + y * y));
                    }
                }
                // An end lying on the line fails the strict sign test above and is measured
                // directly. As n has length 1, a and b are distances from the line and can be
                // compared with a length tolerance. Taking s.z for the end keeps height out of the
                // distance.
                if (std::fabs(a) < dntklLengthTolerance)
                    consider(Distance(s, dntklPoint(e1.x, e1.y, s.z)));
                else if (std::fabs(b) < dntklLengthTolerance)
                    consider(Distance(s, dntklPoint(e2.x, e2.y, s.z)));
            }
        }
    return best;
}

/// Radius of the smallest circle touching the edge at its midpoint and another boundary item.
double InscribedRadius(dntkl2DGrid& grid, const dntklEdge& edge, double d) {
    const dntklPoint m = edge.GetMidpoint();
    dntklVector n = edge.GetPerpendicular(dntklVector(0.0, 0.0, 1.0));
    Normalize(n);
    // The circle with diameter d along the ray is the largest that can fit. Any smaller one
    // touching the edge at m lies within it, so items outside its box cannot matter. For d = 4 the
    // centre is 2 away from m and the box is 4 by 4.
    const dntklPoint c(m.x + n.x * d / 2.0, m.y + n.y * d / 2.0, 0.0);
    const dntklRectangle box({c.x - d / 2.0, c.y - d / 2.0, 0.0}, {c.x + d / 2.0, c.y + d / 2.0, 0.0});
    std::vector<const dntklConcavePointOrEdge*> items;
    grid.CollectInBox(box, items);
    // A circle touching the edge at m has its centre on this line, so each candidate centre is
    // found by intersecting it with a bisector.
    const dntklEdge normalLine = edge.PerpendicularThrough(m);
    const dntklPoint& es = edge.GetStart();
    const dntklPoint& ee = edge.GetEnd();
    auto inner = [&](double x, double y) {
        // Accepts centres to the right of the edge's direction, or on it. For m at (0, 0) and an
        // edge along +x, (0, -1) gives 1 and passes, while (0, 1) gives -1 and fails.
        return Cross2(x - m.x, y - m.y, ee.x - es.x, ee.y - es.y) >= 0.0;
    };
    double best = kNoWall;
    for (const dntklConcavePointOrEdge* item : items) {
        double found = kNoWall;
        if (item->IsEdge()) {
            const dntklEdge& f = *item->GetEdge();
            // Compared by address, so the edge passed in must be the very object the grid's items
            // refer to, not a copy of it.
            if (&f == &edge)
                continue;
            dntklEdge first, second;
            // A circle touching two lines has its centre on a bisector of their angle; there can
            // be two, one, or none.
            const int count = edge.Bisectors(f, first, second);
            const dntklEdge* bisectors[2] = {&first, &second};
            for (int k = 0; k < count; ++k) {
                double x = 0.0, y = 0.0;
                if (!normalLine.Intersect(*bisectors[k], x, y) || !inner(x, y))
                    continue;
                // The circle must touch the segment itself. A foot on the edge's extension would
                // report a wall where there is none.
                if (!f.ContainsOnSegment(f.FootOfPerpendicular(dntklPoint(x, y, 0.0))))
                    continue;
                found = std::min(found, Distance(dntklPoint(x, y, 0.0), dntklPoint(m.x, m.y, 0.0)));
            }
        } else {
            const dntklPoint& p = *item->GetPoint();
            // A point on the edge's own line, such as one of its ends, has a bisector parallel to
            // the normal line, so there is no centre to find.
            if (edge.ContainsOnLine(dntklPoint(p.x, p.y, 0.0)))
                continue;
            const dntklEdge chord(dntklPoint(m.x, m.y, 0.0), dntklPoint(p.x, p.y, 0.0), -1);
            // The centre is equally far from m and p, so it lies on the perpendicular bisector of
            // the chord. With m at (0, 0), the edge along +x and p at (3, -1), it is (0, -5) and
            // the radius is 5.
            const dntklEdge bisector = chord.PerpendicularThrough(chord.GetMidpoint());
            double x = 0.0, y = 0.0;
            if (normalLine.Intersect(bisector, x, y) && inner(x, y))
                found = Distance(dntklPoint(x, y, 0.0), dntklPoint(m.x, m.y, 0.0));
        }
        best = std::min(best, found);
    }
    return best;
}

/// Unit normal of a loop at its first proper corner, turned to the loop's sense; zero without one.
void LoopNormal(const dntklSectionLoop& loop, double* out) {
    out[0] = out[1] = out[2] = 0.0;
    const int n = loop.GetPointCount();
    const std::vector<double> flat = loop.Flat();
    // Corners are taken from consecutive points without wrapping round, so fewer than three points
    // leave the result at zero.
    for (int i = 0; i + 2 < n; ++i) {
        const double* a = &flat[3 * static_cast<size_t>(i)];
        const double* b = a + 3;
        const double* c = a + 6;
        const double u[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
        const double v[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
        const double angle = dntkl::AngleBetween(u, v);
        // Skips folded and straight corners, whose cross product gives no usable direction.
        // Written as a negation so that a NaN angle is skipped as well.
        if (!(angle > dntklAngleTolerance && angle < 179.99999))
            continue;
        double centroid[3];
        dntkl::TriangleCentroid(a, b, c, centroid);
        // A centroid inside the loop means a convex corner, where u x v follows the loop's sense:
        // for a = (0, 0), b = (1, 0), c = (1, 1) it points to +z. At a reflex corner the product
        // is reversed, hence the swap.
        if (dntkl::IsPointInPlanarPolygon(flat.data(), n, centroid))
            dntkl::UnitCross(u, v, out);
        else
            dntkl::UnitCross(v, u, out);
        return;
    }
}

} // namespace

dntklSectionFace::dntklSectionFace(int number, dntklLibBody* body, const double* normal)
    : dntklLibFace(number, body, 0), m_normal{normal[0], normal[1], normal[2]} {}

dntklSectionFace::~dntklSectionFace() = default;

void dntklSectionFace::GetPlaneNormal(double* out) const {
    std::copy(m_normal, m_normal + 3, out);
}

void dntklSectionFace::SetOuterLoop(dntklSectionLoop* loop) {
    // Takes ownership and deletes the outer loop held before. The caller must drop its own claim,
    // as BuildSectionFaces does by taking the loop off its list.
    m_outer.reset(loop);
}

void dntklSectionFace::AddInnerLoop(dntklSectionLoop* loop) {
    // Takes ownership too, so the same loop must not be added twice.
    m_inner.emplace_back(loop);
}

dntklSectionLoop* dntklSectionFace::GetInnerLoop(int index) const {
    // Null for an index out of range; the point count and point getters rely on this to give 0 or
    // nothing.
    return index >= 0 && index < GetInnerLoopCount() ? m_inner[index].get() : nullptr;
}

int dntklSectionFace::GetOuterLoopPointCount() const {
    return m_outer ? m_outer->GetPointCount() : 0;
}

int dntklSectionFace::GetInnerLoopPointCount(int index) const {
    const dntklSectionLoop* loop = GetInnerLoop(index);
    return loop ? loop->GetPointCount() : 0;
}

// Appends the coordinates as x, y, z triples; what is already in the vector stays.
void dntklSectionFace::GetOuterLoopPoints(std::vector<double>& out) const {
    if (m_outer) {
        const std::vector<double> flat = m_outer->Flat();
        out.insert(out.end(), flat.begin(), flat.end());
    }
}

void dntklSectionFace::GetInnerLoopPoints(std::vector<double>& out, int index) const {
    if (const dntklSectionLoop* loop = GetInnerLoop(index)) {
        const std::vector<double> flat = loop->Flat();
        out.insert(out.end(), flat.begin(), flat.end());
    }
}

// The outer loop comes first, then the holes in the order they were added. The record writer and
// the copying back of measured values depend on this order. The face keeps ownership.
std::vector<dntklSectionLoop*> dntklSectionFace::AllLoops() const {
    std::vector<dntklSectionLoop*> loops;
    if (m_outer)
        loops.push_back(m_outer.get());
    for (const auto& loop : m_inner)
        loops.push_back(loop.get());
    return loops;
}

// Clearing and attaching are separate passes because facets share vertices: in a single pass,
// clearing a vertex for a later facet would lose the links to earlier ones. Starting from cleared
// lists also keeps a repeated call from doubling them.
void dntklSectionFace::AttachFacetsToVertices() {
    for (int i = 0; i < GetFacetCount(); ++i)
        for (dntklLibVertex* v : {GetFacet(i)->GetLibVertices()[0], GetFacet(i)->GetLibVertices()[1],
                                  GetFacet(i)->GetLibVertices()[2]})
            v->ClearFacets();
    for (int i = 0; i < GetFacetCount(); ++i)
        for (int k = 0; k < 3; ++k)
            GetFacet(i)->GetLibVertices()[k]->AttachFacet(GetFacet(i));
}

int dntklSectionFace::NeedsRefinement(double factor) const {
    if (GetFacetCount() == 0)
        return 0;
    double box[6];
    GetBox(box);
    const double extent = std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
    double sum = 0.0;
    for (int i = 0; i < GetFacetCount(); ++i) {
        dntklLibVertex* const* v = GetFacet(i)->GetLibVertices();
        sum += std::max({dntkl::PointDistance(v[0]->Position(), v[1]->Position()),
                         dntkl::PointDistance(v[1]->Position(), v[2]->Position()),
                         dntkl::PointDistance(v[2]->Position(), v[0]->Position())});
    }
    return extent * factor > sum / GetFacetCount();
}

// The corners may be any two opposite ones, since minimum and maximum are sorted per axis. The
// result replaces an earlier mapping, including one set by TriangulateSection.
void dntklSectionFace::SetPlaneOrigin(const double* corner1, const double* corner2) {
    auto mapping = std::make_unique<Mapping>();
    mapping->Frame.SetFromNormal(m_normal, corner1);
    double a[3], b[3];
    mapping->Frame.ToPlane(corner1, a);
    mapping->Frame.ToPlane(corner2, b);
    mapping->Min[0] = std::min(a[0], b[0]);
    mapping->Min[1] = std::min(a[1], b[1]);
    mapping->Max[0] = std::max(a[0], b[0]);
    mapping->Max[1] = std::max(a[1], b[1]);
    mapping->Width = mapping->Max[0] - mapping->Min[0];
    mapping->Height = mapping->Max[1] - mapping->Min[1];
    m_mapping = std::move(mapping);
}

void dntklSectionFace::LocateInPlane(const double* point, double& u, double& v) const {
    // Both stay at -1 when there is no mapping or the rectangle is flat in one direction.
    u = v = -1.0;
    if (!m_mapping || m_mapping->Width == 0.0 || m_mapping->Height == 0.0)
        return;
    double p[3];
    m_mapping->Frame.ToPlane(point, p);
    // Dividing both axes by the longer side keeps the proportions: in a 20 by 10 rectangle the far
    // corner becomes u = 1, v = 0.5. Points outside the rectangle are not clamped.
    const double scale = std::max(m_mapping->Width, m_mapping->Height);
    u = (p[0] - m_mapping->Min[0]) / scale;
    v = (p[1] - m_mapping->Min[1]) / scale;
}

int dntklSectionFace::MeasureSection(dntklProgressCallback progress, int useCircles, double meshSize) {
    m_meshSize = meshSize;
    if (!m_outer || m_outer->GetPointCount() == 0)
        return 0;
    for (dntklSectionLoop* loop : AllLoops()) {
        // A loop is prepared once. A later call with another mesh size measures the same edges
        // again and does not simplify or densify a second time.
        if (loop->IsPrepared())
            continue;
        loop->Simplify(0.01);
        loop->Densify(10.0 * meshSize);
        if (loop == m_outer.get())
            loop->OrientOuter(m_normal);
        else
            loop->OrientInner(m_normal);
        // Comes after simplifying, densifying and turning, because the edges are made from the
        // points in their final order.
        loop->BuildEdges();
        loop->SetPrepared(1);
    }
    // One frame for all loops, so that holes and outer loop keep their positions relative to each
    // other in 2D.
    const dntklPlaneFrame frame = OuterFrame();
    std::vector<std::unique_ptr<dntklSectionLoop>> copies;
    double bounds[4] = {1e9, 1e9, -1e9, -1e9};
    int total = 0;
    for (const dntklSectionLoop* loop : AllLoops()) {
        auto copy = std::make_unique<dntklSectionLoop>();
        copy->SetClosed(loop->IsClosed());
        loop->CopyProjected(frame, *copy);
        copy->BuildEdges();
        copy->BuildBoundaryItems();
        // The box holds the three minima first and then the three maxima, so 3 and 4 are the
        // largest x and y.
        const double* box = copy->GetBox();
        bounds[0] = std::min(bounds[0], box[0]);
        bounds[1] = std::min(bounds[1], box[1]);
        bounds[2] = std::max(bounds[2], box[3]);
        bounds[3] = std::max(bounds[3], box[4]);
        total += copy->GetEdgeCount();
        copies.push_back(std::move(copy));
    }
    // A section without width or height cannot carry a grid. The negated form also catches NaN.
    // The edges keep the values they had.
    if (!(bounds[2] - bounds[0] > 0.0) || !(bounds[3] - bounds[1] > 0.0))
        return 0;
    dntkl2DGrid grid(dntklRectangle({bounds[0], bounds[1], 0.0}, {bounds[2], bounds[3], 0.0}));
    // All loops must be in the grid before the first edge is measured, since the wall facing an
    // edge may belong to another loop, as between a hole and the outline.
    for (const auto& copy : copies)
        grid.AddItems(copy->GetBoundaryItems());
    bool cancelled = false;
    for (const auto& copy : copies)
        for (int e = 0; e < copy->GetEdgeCount(); ++e) {
            // Called before each edge; a return of 0 cancels. The edges left over keep the value
            // BuildEdges gave them, the values are still copied back below, and the result is 0 as
            // well.
            if (!cancelled && progress && progress(2, total) == 0)
                cancelled = true;
            if (cancelled)
                break;
            dntklEdge* edge = copy->GetEdge(e);
            const double d = RayDistance(grid, *edge);
            if (!useCircles) {
                edge->SetValue(d == kNoWall ? -1.0 : d);
            } else {
                const double r = InscribedRadius(grid, *edge, d);
                // Twice the radius, so that both methods give a thickness: between parallel walls
                // 4 apart the ray gives 4, and the circle of radius 2 gives 4 too. Without a wall
                // the value is -1.
                edge->SetValue(r == kNoWall ? -1.0 : 2.0 * r);
            }
        }
    // Loops and copies were made in the same order, so they match by index. The second bound
    // guards against a copy whose projection ended up with fewer edges.
    const std::vector<dntklSectionLoop*> loops = AllLoops();
    for (size_t i = 0; i < loops.size(); ++i)
        for (int e = 0; e < loops[i]->GetEdgeCount() && e < copies[i]->GetEdgeCount(); ++e)
            loops[i]->GetEdge(e)->SetValue(copies[i]->GetEdge(e)->Value());
    return 0;
}

// Counts the body's facets and those of all its section faces: 100 body facets and sections with
// 20 and 5 give 125. Callers fetch it once before adding facets and count on themselves, as each
// added facet may change the result.
int dntklSectionFace::NextFacetNumber() const {
    const dntklLibBody* body = GetLibBody();
    if (!body)
        return GetFacetCount();
    int count = body->GetTotalFacetCount();
    for (int i = 0; i < body->GetSectionFaceCount(); ++i)
        count += body->GetSectionFace(i)->GetFacetCount();
    return count;
}

void dntklSectionFace::AddTriangle(const double* a, const double* b, const double* c, int id,
                                   const double* normal) {
    dntklLibVertex* v1 = AddVertex(a[0], a[1], a[2], 0);
    dntklLibVertex* v2 = AddVertex(b[0], b[1], b[2], 0);
    dntklLibVertex* v3 = AddVertex(c[0], c[1], c[2], 0);
    // A triangle whose vertices or facet cannot be made is dropped without an error.
    if (!v1 || !v2 || !v3)
        return;
    if (dntklLibFacet* facet = CreateFacet(v1, v2, v3, id, 0))
        facet->SetNormal(normal);
}

namespace {

/// Projects the face's loops into the frame and meshes them; the mesher's result.
int MeshLoops(const dntklPlaneFrame& frame, dntklSectionLoop& outer,
              const std::vector<dntklSectionLoop*>& inner, dnmshTriangulation2d& mesher, double meshSize,
              double extent) {
    std::vector<double> xy;
    outer.ProjectTo2D(frame, xy);
    // The array holds x, y pairs, so half its size is the number of points.
    mesher.AddOuterLoop(xy.data(), static_cast<int>(xy.size() / 2));
    mesher.SetHoleCount(static_cast<int>(inner.size()));
    for (size_t i = 0; i < inner.size(); ++i) {
        xy.clear();
        inner[i]->ProjectTo2D(frame, xy);
        mesher.AddHoleLoop(xy.data(), static_cast<int>(xy.size() / 2), static_cast<int>(i));
    }
    // The second size grows with the body: a mesh size of 0.02 and a body 500 long give 10.
    // Without a body the extent, and so this size, is 0.
    return mesher.Generate(meshSize, meshSize * extent);
}

double BodyExtent(const dntklLibBody* body) {
    if (!body)
        return 0.0;
    double box[6];
    body->GetBox(box);
    return std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
}

} // namespace

dntklPlaneFrame dntklSectionFace::OuterFrame() const {
    dntklPlaneFrame frame;
    // Needs an outer loop; the callers check for one first.
    const dntklLoopPoint& first = m_outer->FirstPoint();
    const double origin[3] = {first.x, first.y, first.z};
    frame.SetFromNormal(m_normal, origin);
    return frame;
}

// Shared first step of PrepareSection and TriangulateSection. Frame and mesher are handed back
// together because the triangles are in the frame's coordinates and need it to return to space. A
// negative result, as for a missing outer loop, is turned into 0 by both callers.
int dntklSectionFace::MeshSection(double meshSize, dntklPlaneFrame& frame, dnmshTriangulation2d& mesher) {
    m_meshSize = meshSize;
    if (!m_outer || m_outer->GetPointCount() == 0)
        return -1;
    frame = OuterFrame();
    std::vector<dntklSectionLoop*> inner;
    for (const auto& loop : m_inner)
        inner.push_back(loop.get());
    return MeshLoops(frame, *m_outer, inner, mesher, meshSize, BodyExtent(GetLibBody()));
}

int dntklSectionFace::PrepareSection(double meshSize) {
    dntklPlaneFrame frame;
    dnmshTriangulation2d mesher;
    const int result = MeshSection(meshSize, frame, mesher);
    // A face without an outer loop has nothing to mesh.
    if (result != 0)
        return result < 0 ? 0 : result;
    dntklTriangleSoup soup;
    for (const dnmshTriangle2d* t : mesher.GetTriangles()) {
        // Each triangle brings its own three points, so none are shared in the soup. The corners
        // are entered backwards, which turns the winding round: the first triangle is 2, 1, 0 and
        // the second 5, 4, 3.
        const int base = soup.GetVertexCount();
        for (int k = 0; k < 3; ++k) {
            double p[3];
            frame.ToWorld(t->V[k]->X, t->V[k]->Y, p);
            soup.Points.insert(soup.Points.end(), {p[0], p[1], p[2]});
        }
        soup.Triangles.insert(soup.Triangles.end(), {base + 2, base + 1, base});
    }
    int id = NextFacetNumber();
    dntklTriangleSoup refined;
    bool accepted = false;
    if (soup.GetTriangleCount() > 0) {
        // The refinement is tried without flips first, then with them.
        if (!RefineSurface(soup, 60.0 * meshSize, 0, refined)) {
            // Starts the second attempt from an empty result, so that nothing the first one left
            // behind is mixed in.
            refined = dntklTriangleSoup();
            RefineSurface(soup, 60.0 * meshSize, 1, refined);
        }
        // The outcome of the second attempt is judged by its triangles alone: a result that has no
        // more of them than the input counts as no refinement, and the 2D mesher refines instead.
        accepted = refined.GetTriangleCount() > soup.GetTriangleCount();
    }
    if (accepted) {
        const int vertices = refined.GetVertexCount();
        for (int t = 0; t < refined.GetTriangleCount(); ++t) {
            const int* corner = &refined.Triangles[3 * static_cast<size_t>(t)];
            // Guards the pointer arithmetic below against corner indices outside the refined
            // points.
            if (corner[0] < 0 || corner[1] < 0 || corner[2] < 0 || corner[0] >= vertices ||
                corner[1] >= vertices || corner[2] >= vertices)
                continue;
            AddTriangle(&refined.Points[3 * static_cast<size_t>(corner[0])],
                        &refined.Points[3 * static_cast<size_t>(corner[1])],
                        &refined.Points[3 * static_cast<size_t>(corner[2])], id++, m_normal);
        }
    } else {
        mesher.Refine();
        // The triangles are fetched again, as Refine changes the mesh; the soup made from the
        // earlier ones is not used on this path.
        for (const dnmshTriangle2d* t : mesher.GetTriangles()) {
            double p[3][3];
            for (int k = 0; k < 3; ++k)
                frame.ToWorld(t->V[k]->X, t->V[k]->Y, p[k]);
            AddTriangle(p[0], p[1], p[2], id++, m_normal);
        }
    }
    AttachFacetsToVertices();
    return 0;
}

// Unlike PrepareSection, it takes the triangles as first meshed, keeps the frame and bounds for
// LocateInPlane, and gives the facets the normal found from the outer loop instead of the stored
// plane normal.
int dntklSectionFace::TriangulateSection(double meshSize) {
    dntklPlaneFrame frame;
    dnmshTriangulation2d mesher;
    const int result = MeshSection(meshSize, frame, mesher);
    if (result != 0)
        return result < 0 ? 0 : result;
    auto mapping = std::make_unique<Mapping>();
    mapping->Frame = frame;
    double bounds[4];
    // The bounds come as smallest x, smallest y, largest x, largest y.
    mesher.GetBounds(bounds);
    mapping->Min[0] = bounds[0];
    mapping->Min[1] = bounds[1];
    mapping->Max[0] = bounds[2];
    mapping->Max[1] = bounds[3];
    mapping->Width = bounds[2] - bounds[0];
    mapping->Height = bounds[3] - bounds[1];
    m_mapping = std::move(mapping);
    double normal[3];
    LoopNormal(*m_outer, normal);
    int id = NextFacetNumber();
    for (const dnmshTriangle2d* t : mesher.GetTriangles()) {
        double p[3][3];
        for (int k = 0; k < 3; ++k)
            frame.ToWorld(t->V[k]->X, t->V[k]->Y, p[k]);
        AddTriangle(p[0], p[1], p[2], id++, normal);
    }
    AttachFacetsToVertices();
    return 0;
}

namespace {

// Overwrites 8 bytes in place and does not grow the vector, so the caller must have sized it. The
// same holds for PutI32 with 4 bytes.
void PutF64(std::vector<std::uint8_t>& bytes, size_t at, double v) {
    kv::bin::Writer w;
    w.WriteF64(v);
    std::copy(w.Data().begin(), w.Data().end(), bytes.begin() + static_cast<long>(at));
}

void PutI32(std::vector<std::uint8_t>& bytes, size_t at, std::int32_t v) {
    kv::bin::Writer w;
    w.WriteI32(v);
    std::copy(w.Data().begin(), w.Data().end(), bytes.begin() + static_cast<long>(at));
}

// The 8 bytes from the offset on must lie within the vector; a failed read gives 0.
double GetF64(const std::vector<std::uint8_t>& bytes, size_t at) {
    double v = 0.0;
    kv::bin::Reader r(bytes.data() + at, 8);
    r.ReadF64(v);
    return v;
}

std::int32_t GetI32(const std::vector<std::uint8_t>& bytes, size_t at) {
    std::int32_t v = 0;
    kv::bin::Reader r(bytes.data() + at, 4);
    r.ReadI32(v);
    return v;
}

dntklLoopRecord LoopRecord(dntklSectionLoop& loop, bool edgeLayout) {
    dntklLoopRecord record;
    record.Number = loop.GetNumber();
    record.Closed = loop.IsClosed();
    record.EdgeData = edgeLayout;
    if (edgeLayout) {
        // A loop that was never measured may have points but no edges yet; they are built here,
        // which is why the loop is not const.
        if (loop.GetEdgeCount() == 0 && loop.GetPointCount() > 1)
            loop.BuildEdges();
        const int count = loop.GetEdgeCount();
        // Filled with zeros first, so the bytes between the number at 0 and the coordinates at 8
        // have a fixed content.
        record.Entries.assign(static_cast<size_t>(count) * dntklRecordSize::EdgeLoopEntry, 0);
        for (int e = 0; e < count; ++e) {
            const dntklEdge& edge = *loop.GetEdge(e);
            // The last entry of an open loop carries no thickness. It keeps its own start point: the
            // end point of that closing edge is the loop's first point, and writing it there would
            // lose the loop's last point.
            const bool lastOfOpen = !loop.IsClosed() && e == count - 1;
            const dntklPoint& p = edge.GetStart();
            const size_t at = static_cast<size_t>(e) * dntklRecordSize::EdgeLoopEntry;
            PutI32(record.Entries, at, edge.GetNumber());
            PutF64(record.Entries, at + 8, p.x);
            PutF64(record.Entries, at + 16, p.y);
            PutF64(record.Entries, at + 24, p.z);
            PutF64(record.Entries, at + 32, lastOfOpen ? -1.0 : edge.Value());
        }
    } else {
        const int count = loop.GetPointCount();
        record.Entries.assign(static_cast<size_t>(count) * dntklRecordSize::PointLoopEntry, 0);
        for (int i = 0; i < count; ++i) {
            const dntklLoopPoint& p = loop.GetPoint(i);
            const size_t at = static_cast<size_t>(i) * dntklRecordSize::PointLoopEntry;
            PutF64(record.Entries, at, p.x);
            PutF64(record.Entries, at + 8, p.y);
            PutF64(record.Entries, at + 16, p.z);
            PutI32(record.Entries, at + 24, p.Mark);
        }
    }
    return record;
}

std::unique_ptr<dntklSectionLoop> LoopFromRecord(const dntklLoopRecord& record) {
    auto loop = std::make_unique<dntklSectionLoop>();
    loop->SetNumber(record.Number);
    loop->SetClosed(record.Closed != 0);
    if (!record.EdgeData) {
        // The whole-number division ignores an incomplete entry at the end.
        const size_t count = record.Entries.size() / dntklRecordSize::PointLoopEntry;
        for (size_t i = 0; i < count; ++i) {
            const size_t at = i * dntklRecordSize::PointLoopEntry;
            loop->AddPoint(GetF64(record.Entries, at), GetF64(record.Entries, at + 8),
                           GetF64(record.Entries, at + 16), GetI32(record.Entries, at + 24));
        }
        return loop;
    }
    const size_t count = record.Entries.size() / dntklRecordSize::EdgeLoopEntry;
    struct Entry {
        int number;
        double p[3];
        double value;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = i * dntklRecordSize::EdgeLoopEntry;
        entries.push_back({GetI32(record.Entries, at),
                           {GetF64(record.Entries, at + 8), GetF64(record.Entries, at + 16),
                            GetF64(record.Entries, at + 24)},
                           GetF64(record.Entries, at + 32)});
    }
    // Every entry's point is kept; an open loop's last entry holds its end point.
    for (const Entry& e : entries)
        loop->AddPoint(e.p[0], e.p[1], e.p[2]);
    // Needs all points in place. Numbers and values are set afterwards, on the edges this creates,
    // with edge e taking those of entry e.
    loop->BuildEdges();
    const int edges = loop->GetEdgeCount();
    for (int e = 0; e < edges; ++e) {
        const Entry& from = entries[static_cast<size_t>(e)];
        loop->GetEdge(e)->SetNumber(from.number);
        const bool closing = e == edges - 1;
        loop->GetEdge(e)->SetValue(closing && !record.Closed ? -1.0 : from.value);
    }
    return loop;
}

} // namespace

int dntklSectionFace::WriteSectionRecord(std::FILE* file, int sessionType, double scale) {
    if (!file)
        return 0;
    // The vertex coordinates are divided by this; 0, infinity and NaN fall back to 1. With a scale
    // of 1000, an x of 2500 is written as 2.5.
    const double k = scale != 0.0 && std::isfinite(scale) ? scale : 1.0;
    // The arrays are written in every session type, so that the reader, which reads arrays of the
    // counts written, always finds them.
    dntklSectionFaceRecord record;
    record.InnerLoopCount = GetInnerLoopCount();
    std::unordered_map<const dntklLibVertex*, int> index;
    std::vector<const dntklLibVertex*> vertices;
    for (int i = 0; i < GetVertexCount(); ++i) {
        index.emplace(GetVertex(i), i);
        vertices.push_back(GetVertex(i));
    }
    auto indexOf = [&](const dntklLibVertex* v) {
        // A corner missing from the face's vertex list is appended and gets the next index: with
        // 10 vertices listed, the first such corner becomes 10. The facets are therefore encoded
        // before the vertex array is sized and filled.
        auto [it, added] = index.emplace(v, static_cast<int>(vertices.size()));
        if (added)
            vertices.push_back(v);
        return it->second;
    };
    record.Facets.assign(static_cast<size_t>(GetFacetCount()) * dntklRecordSize::FacetEntry, 0);
    for (int f = 0; f < GetFacetCount(); ++f) {
        const dntklLibFacet* facet = GetFacet(f);
        const size_t at = static_cast<size_t>(f) * dntklRecordSize::FacetEntry;
        for (int c = 0; c < 3; ++c)
            PutI32(record.Facets, at + 4 * static_cast<size_t>(c), indexOf(facet->GetLibVertices()[c]));
        PutF64(record.Facets, at + 16, facet->GetValue());
        const dntklLibFacet* opposite = facet->GetOppositeFacet();
        // Pointers cannot be stored, so the opposite facet goes in as its id at 24 and its face's
        // id at 28, each -1 when there is none.
        PutI32(record.Facets, at + 24, opposite ? opposite->GetId() : -1);
        PutI32(record.Facets, at + 28,
               opposite && opposite->GetLibFace() ? opposite->GetLibFace()->GetId() : -1);
    }
    record.Vertices.assign(vertices.size() * dntklRecordSize::VertexEntry, 0);
    for (size_t i = 0; i < vertices.size(); ++i)
        for (int c = 0; c < 3; ++c)
            PutF64(record.Vertices, i * dntklRecordSize::VertexEntry + 8 * static_cast<size_t>(c),
                   vertices[i]->Position()[c] / k);
    if (!dntklWriteRecord(file, record))
        return 0;
    const bool edgeLayout = sessionType == 1;
    for (dntklSectionLoop* loop : AllLoops())
        if (!dntklWriteRecord(file, LoopRecord(*loop, edgeLayout)))
            return 0;
    return 1;
}

int dntklSectionFace::ReadSectionRecord(std::FILE* file, int sessionType, double meshSize, int& facetCounter,
                                        std::vector<dntklOppositeLink>* opposites) {
    if (!file)
        return 0;
    dntklSectionFaceRecord record;
    if (!dntklReadRecord(file, record) || record.InnerLoopCount < 0)
        return 0;
    const bool edgeLayout = sessionType == 1;
    std::vector<std::unique_ptr<dntklSectionLoop>> loops;
    // The count leaves out the outer loop, which comes first: a count of 2 means three loops.
    // There is thus at least one loop to take as the outer one.
    for (std::int64_t i = 0; i <= record.InnerLoopCount; ++i) {
        dntklLoopRecord loopRecord;
        // Set before reading, because the two layouts have entries of different size.
        loopRecord.EdgeData = edgeLayout;
        if (!dntklReadRecord(file, loopRecord))
            return 0;
        loops.push_back(LoopFromRecord(loopRecord));
    }
    const size_t vertexCount = record.Vertices.size() / dntklRecordSize::VertexEntry;
    const size_t facetCount = record.Facets.size() / dntklRecordSize::FacetEntry;
    if (sessionType == 2)
        for (size_t f = 0; f < facetCount; ++f)
            for (int c = 0; c < 3; ++c) {
                const std::int32_t id =
                    GetI32(record.Facets, f * dntklRecordSize::FacetEntry + 4 * static_cast<size_t>(c));
                // The indices are used below without another check, so a single bad one rejects
                // the whole record.
                if (id < 0 || static_cast<size_t>(id) >= vertexCount)
                    return 0;
            }
    // Everything was read and checked: only now does the face change.
    m_inner.clear();
    m_outer = std::move(loops.front());
    for (size_t i = 1; i < loops.size(); ++i)
        m_inner.push_back(std::move(loops[i]));
    if (sessionType == 2) {
        std::vector<dntklLibVertex*> vertices;
        for (size_t i = 0; i < vertexCount; ++i) {
            const size_t at = i * dntklRecordSize::VertexEntry;
            vertices.push_back(AddVertex(GetF64(record.Vertices, at), GetF64(record.Vertices, at + 8),
                                         GetF64(record.Vertices, at + 16), 0));
        }
        // The caller's counter moves on for every stored facet, including those skipped below, so
        // the numbers stay in step with the file.
        for (size_t f = 0; f < facetCount; ++f, ++facetCounter) {
            const size_t at = f * dntklRecordSize::FacetEntry;
            if (FindFacet(facetCounter))
                continue;
            dntklLibVertex* v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = vertices[static_cast<size_t>(GetI32(record.Facets, at + 4 * static_cast<size_t>(c)))];
            if (!v[0] || !v[1] || !v[2])
                continue;
            if (dntklLibFacet* facet = CreateFacet(v[0], v[1], v[2], facetCounter, 0)) {
                facet->SetValue(GetF64(record.Facets, at + 16));
                facet->ComputeNormal();
                // The opposite facet may belong to a face not yet read, so only the face id and
                // facet id are passed on, for the caller to connect later.
                if (opposites)
                    opposites->push_back(
                        {facet, GetI32(record.Facets, at + 28), GetI32(record.Facets, at + 24)});
            }
        }
    }
    m_meshSize = meshSize;
    AttachFacetsToVertices();
    return 1;
}
