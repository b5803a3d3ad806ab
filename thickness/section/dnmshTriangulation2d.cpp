/*
 * Fills a planar region, given as an outer loop and optional hole loops, with triangles. Loop
 * points are stored once by position, then cleaned, subdivided and oriented by PrepareBoundary;
 * Triangulate inserts them into a helper square, forces the loop edges into the mesh and deletes
 * what lies outside. Refine then grows layers of new points inward from the loops, so it needs a
 * finished triangulation. Points and triangles are owned by two lists, while loops, incident lists
 * and neighbour links hold bare pointers into them, so triangles must go before their points.
 * Throughout, neighbour N[k] lies across the edge opposite vertex V[k].
 */
#include "thickness/section/dnmshTriangulation2d.h"

#include "thickness/model/dntklGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>

namespace {

/// Parameters closer than this to an end of an edge do not split it.
const double kEdgeEnd = std::pow(dntklLengthTolerance, 2.4);

// Lifts both vectors to z = 0 for the 3D helper. Callers compare the result with limits such as
// 180.0 and 169.99999, so it is taken in degrees.
double Angle(double ux, double uy, double vx, double vy) {
    const double u[3] = {ux, uy, 0.0}, v[3] = {vx, vy, 0.0};
    return dntkl::AngleBetween(u, v);
}

// Removes the first match and keeps the order of the rest, which matters for loops, where order is
// the boundary. A missing value is no error, so DeletePoint can run it over every loop.
template <class T> void EraseValue(std::vector<T*>& list, const T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

template <class T> auto FindOwned(std::vector<std::unique_ptr<T>>& list, const T* value) {
    return std::find_if(list.begin(), list.end(),
                        [value](const std::unique_ptr<T>& element) { return element.get() == value; });
}

/// Takes `value` out of the owning list, which keeps its order; null when the list does not hold it.
template <class T> std::unique_ptr<T> TakeOwned(std::vector<std::unique_ptr<T>>& list, const T* value) {
    auto it = FindOwned(list, value);
    if (it == list.end())
        return nullptr;
    // Ownership moves out before the erase, so the element lives on in `taken`; a caller that
    // ignores the result destroys it at that point.
    std::unique_ptr<T> taken = std::move(*it);
    list.erase(it);
    return taken;
}

template <class T> bool Holds(const std::vector<std::unique_ptr<T>>& list, const T* value) {
    return std::any_of(list.begin(), list.end(),
                       [value](const std::unique_ptr<T>& element) { return element.get() == value; });
}

/// Makes a new element at the end of the owning list.
template <class T, class... Args> T* Append(std::vector<std::unique_ptr<T>>& list, Args&&... args) {
    // The element sits in its own heap block, so the returned pointer stays valid when the list
    // grows or is reordered, until the element itself is removed.
    list.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    return list.back().get();
}

/// The list's elements as they stand, for a walk during which the list may change.
template <class T> std::vector<T*> Snapshot(const std::vector<std::unique_ptr<T>>& owned) {
    std::vector<T*> elements;
    elements.reserve(owned.size());
    for (const std::unique_ptr<T>& element : owned)
        elements.push_back(element.get());
    return elements;
}

/// 1 when the segments a-b and c-d cross at a point inside both.
bool SegmentsCross(const dnmshPoint2d& a, const dnmshPoint2d& b, const dnmshPoint2d& c,
                   const dnmshPoint2d& d) {
    const double eps = dntklSegmentTolerance;
    // Each pair of signed areas tells on which sides of one segment the ends of the other lie;
    // both pairs must have opposite signs beyond eps. With a=(0,0), b=(2,0), c=(1,-1), d=(1,1)
    // they are -1 and 1, then 1 and -1, so the segments cross. Segments that touch at an end or
    // lie on one line give an area near 0 and do not count.
    const double o1 = a.SignedArea(b, c), o2 = a.SignedArea(b, d);
    const double o3 = c.SignedArea(d, a), o4 = c.SignedArea(d, b);
    return ((o1 > eps && o2 < -eps) || (o1 < -eps && o2 > eps)) &&
           ((o3 > eps && o4 < -eps) || (o3 < -eps && o4 > eps));
}

/// Shared edge of two triangles: the index in each of the vertex the other lacks.
bool SharedEdge(const dnmshTriangle2d* t, const dnmshTriangle2d* u, int& i, int& j) {
    int common = 0;
    i = j = -1;
    for (int k = 0; k < 3; ++k) {
        // Vertices are matched by pointer, not by position. Two triangles on the same three points
        // give common = 3 and are refused, and with exactly two common vertices i and j are
        // unambiguous.
        if (u->IndexOf(t->V[k]) >= 0)
            ++common;
        else
            i = k;
        if (t->IndexOf(u->V[k]) < 0)
            j = k;
    }
    return common == 2 && i >= 0 && j >= 0;
}

/// Links two triangles across their shared edge, when they have one.
void Connect(dnmshTriangle2d* t, dnmshTriangle2d* u) {
    // Both directions are written here, which keeps the links mutual; Across and InsertOnEdge
    // depend on finding the way back. Null triangles and pairs without a common edge are ignored,
    // so callers may try all combinations.
    int i = 0, j = 0;
    if (!t || !u || !SharedEdge(t, u, i, j))
        return;
    t->N[i] = u;
    u->N[j] = t;
}

/// Grading of the parameters along an edge whose ends want relative sizes a and b.
std::vector<double> Grading(double a, double b) {
    // Walks from both ends towards the middle, parameters from 0 in `front` and from 1 in `back`,
    // and closes with one midpoint when the remaining gap is below 0.7 of the next step. For a = b
    // = 0.25 the first round stores 0 and 1, the second 0.25 and 0.75, the gap is then 0 and 0.5
    // is added, giving 0, 0.25, 0.5, 0.75, 1.
    std::vector<double> front, back;
    double c = 1.0, d = 0.0;
    // Sizes that together reach the whole edge give an empty list, which Subdivide reads as no
    // inner points: a = b = 0.5 leaves the edge whole.
    if (1.0 - b > a) {
        for (int guard = 0; c > d && guard < 1000000; ++guard) {
            front.push_back(d);
            back.push_back(c);
            const double e = c - d;
            // The next step blends the two end sizes by how far the walk has come, and grows by at
            // most a tenth per step. With equal sizes it stays constant.
            const double f = std::min((1.0 - a / e) * a + (a / e) * b, 1.1 * a);
            const double g = std::min((b / e) * a + (1.0 - b / e) * b, 1.1 * b);
            if (0.7 * std::min(f, g) > (c - b) - (d + a)) {
                front.push_back((c + d) / 2.0);
                break;
            }
            c -= b;
            d += a;
            a = f;
            b = g;
        }
    }
    // `back` was collected from 1 downwards, so it is appended in reverse to leave the parameters
    // ascending.
    front.insert(front.end(), back.rbegin(), back.rend());
    return front;
}

} // namespace

// The tolerance applies to X and Y separately and strictly. An object of another type, or null,
// fails the cast and compares unequal.
int dnmshPoint2d::Equals(const dntklEntity* other) const {
    const auto* p = dynamic_cast<const dnmshPoint2d*>(other);
    return p && std::fabs(p->X - X) < dntklLengthTolerance && std::fabs(p->Y - Y) < dntklLengthTolerance;
}

int dnmshPoint2d::InBox(const double* box) const {
    const double p[3] = {X, Y, 0.0};
    return dntkl::IsPointInBox(p, box);
}

// Six values, the minimum x, y, z and then the maximum; z is 0 for these flat elements.
void dnmshPoint2d::GetBox(double* box) const {
    box[0] = box[3] = X;
    box[1] = box[4] = Y;
    box[2] = box[5] = 0.0;
}

// Positive when this point, a and b run counterclockwise: (0,0), (1,0), (0,1) gives 0.5. Swapping
// a and b changes the sign, and the flip and collapse tests rely on that.
double dnmshPoint2d::SignedArea(const dnmshPoint2d& a, const dnmshPoint2d& b) const {
    return ((b.Y - Y) * (a.X - X) - (b.X - X) * (a.Y - Y)) / 2.0;
}

// The largest of the three angles of the triangle formed with a and b. QualityFlip uses it as the
// measure of a badly shaped triangle, and the order of the points does not matter.
double dnmshPoint2d::LargestAngle(const dnmshPoint2d& a, const dnmshPoint2d& b) const {
    const double at0 = Angle(a.X - X, a.Y - Y, b.X - X, b.Y - Y);
    const double at1 = Angle(X - a.X, Y - a.Y, b.X - a.X, b.Y - a.Y);
    const double at2 = Angle(X - b.X, Y - b.Y, a.X - b.X, a.Y - b.Y);
    return std::max({at0, at1, at2});
}

// Enters the triangle in the incident list of its three points; the destructor takes it out again.
// The points must therefore outlive the triangle. Neighbour links are not set here, that is left
// to Connect.
dnmshTriangle2d::dnmshTriangle2d(dnmshPoint2d* a, dnmshPoint2d* b, dnmshPoint2d* c) : V{a, b, c} {
    for (dnmshPoint2d* p : V)
        p->Triangles.push_back(this);
}

dnmshTriangle2d::~dnmshTriangle2d() {
    for (dnmshPoint2d* p : V)
        EraseValue(p->Triangles, this);
}

// Compares by position, in any vertex order: every vertex here must coincide with some vertex of
// the other triangle.
int dnmshTriangle2d::Equals(const dntklEntity* other) const {
    const auto* t = dynamic_cast<const dnmshTriangle2d*>(other);
    if (!t)
        return 0;
    for (const dnmshPoint2d* v : V)
        if (!v->Equals(t->V[0]) && !v->Equals(t->V[1]) && !v->Equals(t->V[2]))
            return 0;
    return 1;
}

int dnmshTriangle2d::InBox(const double* box) const {
    // The box grows by 5e-6 in x and y, so a triangle lying right on its border still counts; the
    // z range is passed on unchanged.
    const double grown[6] = {box[0] - 5e-6, box[1] - 5e-6, box[2], box[3] + 5e-6, box[4] + 5e-6, box[5]};
    const double a[3] = {V[0]->X, V[0]->Y, 0.0}, b[3] = {V[1]->X, V[1]->Y, 0.0},
                 c[3] = {V[2]->X, V[2]->Y, 0.0};
    return dntkl::TriangleMeetsBox(grown, a, b, c);
}

void dnmshTriangle2d::GetBox(double* box) const {
    const double xs[3] = {V[0]->X, V[1]->X, V[2]->X}, ys[3] = {V[0]->Y, V[1]->Y, V[2]->Y};
    // The helper takes the maximum before the minimum, hence box[3] ahead of box[0].
    dntkl::MinMaxOfValues(3, xs, box[3], box[0]);
    dntkl::MinMaxOfValues(3, ys, box[4], box[1]);
    box[2] = box[5] = 0.0;
}

int dnmshTriangle2d::IndexOf(const dnmshPoint2d* p) const {
    for (int k = 0; k < 3; ++k)
        if (V[k] == p)
            return k;
    return -1;
}

// Passing null finds the first side without a neighbour, so a caller looking for a particular
// triangle must pass a real one.
int dnmshTriangle2d::NeighbourIndex(const dnmshTriangle2d* t) const {
    for (int k = 0; k < 3; ++k)
        if (N[k] == t)
            return k;
    return -1;
}

// Changes this side of the link and leaves `to` untouched; the caller has to keep the pair mutual.
// Does nothing when `from` is not a neighbour.
void dnmshTriangle2d::ReplaceNeighbour(const dnmshTriangle2d* from, dnmshTriangle2d* to) {
    const int k = NeighbourIndex(from);
    if (k >= 0)
        N[k] = to;
}

void dnmshTriangle2d::Centroid(double& x, double& y) const {
    x = (V[0]->X + V[1]->X + V[2]->X) / 3.0;
    y = (V[0]->Y + V[1]->Y + V[2]->Y) / 3.0;
}

int dnmshTriangle2d::HasCorner() const {
    return V[0]->Corner || V[1]->Corner || V[2]->Corner;
}

// Each weight is the signed area of the triangle formed by the point and the side opposite that
// vertex, divided by the whole area, so either winding works. In (0,0), (1,0), (0,1) the point
// (0.25,0.25) gets 0.5, 0.25, 0.25. A negative weight puts the point beyond the side opposite that
// vertex. With zero area the result is 0 and lambda is not written.
int dnmshTriangle2d::Barycentric(double x, double y, double* lambda) const {
    const double area = SignedArea();
    if (area == 0.0)
        return 0;
    const dnmshPoint2d p(x, y, 0);
    lambda[0] = V[1]->SignedArea(*V[2], p) / area;
    lambda[1] = V[2]->SignedArea(*V[0], p) / area;
    lambda[2] = 1.0 - lambda[0] - lambda[1];
    return 1;
}

/// The working steps of the triangulation; a friend so that the class's header stays small.
class dnmshMesher {
public:
    explicit dnmshMesher(dnmshTriangulation2d& t) : m(t) {}

    static void Orient(std::vector<dnmshPoint2d*>& loop, bool outer, const double* box);
    static bool InsideLoop(const std::vector<dnmshPoint2d*>& loop, double x, double y, const double* box);
    void Clean(std::vector<dnmshPoint2d*>& loop);
    void Subdivide(std::vector<dnmshPoint2d*>& loop, double h);
    void DeletePoint(dnmshPoint2d* p);
    dnmshTriangle2d* AddTriangle(dnmshPoint2d* a, dnmshPoint2d* b, dnmshPoint2d* c);
    void DeleteTriangle(dnmshTriangle2d* t);
    dnmshTriangle2d* Locate(double x, double y) const;
    bool Insert(dnmshPoint2d* p, dnmshTriangle2d* t, bool protect);
    bool InsertOnEdge(dnmshPoint2d* p, dnmshTriangle2d* t, int k, bool protect);
    bool HasEdge(const dnmshPoint2d* p, const dnmshPoint2d* q) const;
    /// The neighbour across the edge opposite vertex k and the index of t's opposite vertex in it.
    static bool Across(const dnmshTriangle2d* t, int k, dnmshTriangle2d*& u, int& j);
    bool Flip(dnmshTriangle2d* t, int k);
    bool EnforceByFlips(dnmshPoint2d* p, dnmshPoint2d* q);
    bool EnforceBySteiner(dnmshPoint2d* p, dnmshPoint2d* q);
    bool Collapse(dnmshPoint2d* s, dnmshPoint2d* p);
    bool InsertLoop(std::vector<dnmshPoint2d*>& loop, bool hole);
    bool InDomain(double x, double y) const;
    bool QualityFlip(dnmshTriangle2d* t, int k);
    void Cleanup();

private:
    // The mesher keeps no state of its own: every step edits the triangulation's lists directly,
    // so a mesher made later sees the same mesh.
    dnmshTriangulation2d& m;
};

bool dnmshMesher::InsideLoop(const std::vector<dnmshPoint2d*>& loop, double x, double y, const double* box) {
    const double p[2] = {x, y};
    // The segment ends beyond the box's upper corner, thus outside any loop the box encloses, and
    // an odd number of crossings means the start was inside. The box must already cover the loop,
    // which is why AddLoop widens it before Orient runs.
    const double far[2] = {box[2] + 100.0 + 2.3e-5, box[3] + 100.0 + 2.1e-5};
    int crossings = 0;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        const double a[2] = {loop[i]->X, loop[i]->Y};
        const double b[2] = {loop[(i + 1) % n]->X, loop[(i + 1) % n]->Y};
        double out[2], out2[2];
        if (dntkl::IntersectSegments2d(p, far, a, b, out, out2) > 0)
            ++crossings;
    }
    return crossings % 2 == 1;
}

// Finds the winding from the first corner that is neither flat nor nearly straight, then reverses
// the loop if needed. An outer loop ends counterclockwise and a hole clockwise, which puts the
// region to be meshed on the left of every edge; Refine places its new points on that side.
void dnmshMesher::Orient(std::vector<dnmshPoint2d*>& loop, bool outer, const double* box) {
    const size_t n = loop.size();
    double normal = 0.0;
    for (size_t i = 0; i + 2 < n + 2 && n >= 3 && i < n; ++i) {
        const dnmshPoint2d* a = loop[i];
        const dnmshPoint2d* b = loop[(i + 1) % n];
        const dnmshPoint2d* c = loop[(i + 2) % n];
        const double angle = Angle(c->X - b->X, c->Y - b->Y, a->X - b->X, a->Y - b->Y);
        if (!(angle > dntklAngleTolerance && angle < 169.99999))
            continue;
        const double u[3] = {c->X - b->X, c->Y - b->Y, 0.0}, v[3] = {a->X - b->X, a->Y - b->Y, 0.0};
        double cross[3] = {0.0, 0.0, 0.0};
        const double cx = (a->X + b->X + c->X) / 3.0, cy = (a->Y + b->Y + c->Y) / 3.0;
        // At a convex corner the centroid of the three points lies inside the loop, at a reflex
        // one outside. Swapping the operands for the latter makes the sign describe the loop
        // rather than the corner: for (0,0), (1,0), (1,1) on a counterclockwise square the cross
        // product points to +z.
        if (InsideLoop(loop, cx, cy, box))
            dntkl::UnitCross(u, v, cross);
        else
            dntkl::UnitCross(v, u, cross);
        normal = cross[2];
        break;
    }
    const bool keep =
        outer ? (normal > 0.99999 && normal < 1.00001) : (normal > -1.00001 && normal < -0.99999);
    if (!keep)
        std::reverse(loop.begin(), loop.end());
}

// Takes the point out of the loops and fronts first, then destroys it. Triangles are not looked
// at, so none may still hold the point.
void dnmshMesher::DeletePoint(dnmshPoint2d* p) {
    EraseValue(m.m_outer, p);
    EraseValue(m.m_outerFront, p);
    for (auto& hole : m.m_holes)
        EraseValue(hole, p);
    for (auto& front : m.m_holeFronts)
        EraseValue(front, p);
    TakeOwned(m.m_points, p);
}

// The loop must be m_outer or one of m_holes: DeletePoint erases from those lists, and that is how
// `loop` shrinks here. Loops of up to three points are left as they are.
void dnmshMesher::Clean(std::vector<dnmshPoint2d*>& loop) {
    if (loop.size() < 4)
        return;
    // The first walk compares with the last point kept, not with the direct predecessor, so a run
    // of close points shrinks to its first one. Removal waits until the walk is over because it
    // would shift the indices.
    const double near = std::sqrt(dntklLengthTolerance);
    auto distance = [](const dnmshPoint2d* a, const dnmshPoint2d* b) {
        return std::hypot(a->X - b->X, a->Y - b->Y);
    };
    std::vector<dnmshPoint2d*> doomed;
    const dnmshPoint2d* kept = loop.front();
    for (size_t i = 1; i < loop.size(); ++i) {
        if (distance(loop[i], kept) < near)
            doomed.push_back(loop[i]);
        else
            kept = loop[i];
    }
    // The loop is closed, so its last point is also measured against the first, unless it is
    // already on the list; deleting it twice would use a destroyed point.
    if (std::find(doomed.begin(), doomed.end(), loop.back()) == doomed.end() &&
        distance(loop.back(), loop.front()) < near)
        doomed.push_back(loop.back());
    for (dnmshPoint2d* p : doomed)
        DeletePoint(p);
    // Nearly straight corners are dropped; after a removal the walk keeps its predecessor.
    for (size_t i = 0; loop.size() >= 3 && i < loop.size();) {
        const size_t n = loop.size();
        dnmshPoint2d* a = loop[(i + n - 1) % n];
        dnmshPoint2d* b = loop[i];
        dnmshPoint2d* c = loop[(i + 1) % n];
        // Corners within one degree of straight go: 179.5 is dropped, 178 stays. The index does
        // not advance after a removal, since the next point has moved into its place.
        if (std::fabs(180.0 - Angle(a->X - b->X, a->Y - b->Y, c->X - b->X, c->Y - b->Y)) < 1.0)
            DeletePoint(b);
        else
            ++i;
    }
}

// Spaces points about h apart along every edge. The target becomes the relative size h / length,
// equal at both ends, so an edge of 10 with h = 2 gets points at 0.2, 0.4, 0.5, 0.6 and 0.8 of its
// length.
void dnmshMesher::Subdivide(std::vector<dnmshPoint2d*>& loop, double h) {
    const size_t n = loop.size();
    if (n < 2)
        return;
    std::vector<dnmshPoint2d*> result;
    for (size_t i = 0; i < n; ++i) {
        dnmshPoint2d* p = loop[i];
        dnmshPoint2d* q = loop[(i + 1) % n];
        const double length = std::hypot(q->X - p->X, q->Y - p->Y);
        if (length > 0.0) {
            const double s = h / length;
            const std::vector<double> t = Grading(s, s);
            // The first and last parameters are the edge's own ends and are skipped. The bound is
            // written k + 1 < size so that an empty grading does not wrap around.
            for (size_t k = 1; k + 1 < t.size(); ++k) {
                const double x = p->X * (1.0 - t[k]) + q->X * t[k], y = p->Y * (1.0 - t[k]) + q->Y * t[k];
                if (m.FindEqual(x, y))
                    continue;
                result.push_back(Append(m.m_points, x, y, 1));
            }
        }
        // The end point of each edge is stored, not its start, so the new list closes with the
        // former first point. The cyclic order, and with it the winding, is unchanged.
        result.push_back(q);
    }
    loop = result;
}

// The new triangle has no neighbours yet; the caller connects it. Corners are expected
// counterclockwise, since Flip accepts positive areas.
dnmshTriangle2d* dnmshMesher::AddTriangle(dnmshPoint2d* a, dnmshPoint2d* b, dnmshPoint2d* c) {
    return Append(m.m_triangles, a, b, c);
}

// Clears the links pointing at t before destroying it. A corner left without any triangle is
// deleted too, and so vanishes from the loops; copied corner pointers may be dead after this call.
// Points not yet in m_points, such as Refine's candidates, are left to their owner.
void dnmshMesher::DeleteTriangle(dnmshTriangle2d* t) {
    for (dnmshTriangle2d* n : t->N)
        if (n)
            n->ReplaceNeighbour(t, nullptr);
    dnmshPoint2d* corners[3] = {t->V[0], t->V[1], t->V[2]};
    TakeOwned(m.m_triangles, t);
    for (dnmshPoint2d* p : corners)
        if (p->Triangles.empty() && Holds(m.m_points, p))
            DeletePoint(p);
}

// Tries the triangles one by one and returns the first that holds the point. The small margin lets
// a point on a shared edge be found in spite of rounding; triangles of zero area are passed over.
// Null means the point is outside the mesh.
dnmshTriangle2d* dnmshMesher::Locate(double x, double y) const {
    for (dnmshTriangle2d* t : dnmshPointers(m.m_triangles)) {
        double l[3];
        if (!t->Barycentric(x, y, l))
            continue;
        if (l[0] > -1e-10 && l[0] < 1.0 + 1e-10 && l[1] > -1e-10 && l[1] < 1.0 + 1e-10 && l[2] > -1e-10 &&
            l[2] < 1.0 + 1e-10)
            return t;
    }
    return nullptr;
}

// Splits t into three around p, or hands over to InsertOnEdge when p lies on a side. Refuses, with
// the mesh unchanged, a p that coincides with a vertex of t or a t of zero area.
bool dnmshMesher::Insert(dnmshPoint2d* p, dnmshTriangle2d* t, bool protect) {
    for (const dnmshPoint2d* v : t->V)
        if (v->Equals(p))
            return false;
    double l[3];
    if (!t->Barycentric(p->X, p->Y, l))
        return false;
    for (int k = 0; k < 3; ++k)
        if (l[k] < dntklLengthTolerance)
            return InsertOnEdge(p, t, k, protect);
    // Neighbours and corners are copied first because DeleteTriangle destroys t. In each new
    // triangle p takes the place of one corner, which keeps the winding of t.
    dnmshTriangle2d* outer[3] = {t->N[0], t->N[1], t->N[2]};
    dnmshPoint2d *a = t->V[0], *b = t->V[1], *c = t->V[2];
    DeleteTriangle(t);
    dnmshTriangle2d* made[3] = {AddTriangle(p, b, c), AddTriangle(a, p, c), AddTriangle(a, b, p)};
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j)
            Connect(made[i], made[j]);
        for (dnmshTriangle2d* n : outer)
            Connect(made[i], n);
    }
    return true;
}

// Splits side k of t at p, together with the triangle across it if there is one: two triangles
// become four, or one becomes two on the mesh border. Every refusal comes before the first
// deletion, so false means nothing changed.
bool dnmshMesher::InsertOnEdge(dnmshPoint2d* p, dnmshTriangle2d* t, int k, bool protect) {
    dnmshPoint2d* c = t->V[k];
    dnmshPoint2d* a = t->V[(k + 1) % 3];
    dnmshPoint2d* b = t->V[(k + 2) % 3];
    // Position of p along a-b, measured in x unless the side is nearly vertical, then in y. The
    // range test below is phrased so that the NaN from a side of zero length is refused too.
    const double s = std::fabs(b->X - a->X) > dntklLengthTolerance ? (p->X - a->X) / (b->X - a->X)
                                                                   : (p->Y - a->Y) / (b->Y - a->Y);
    if (!(s >= kEdgeEnd && s <= 1.0 - kEdgeEnd))
        return false;
    // The test looks at the two ends and not at the edge, so with `protect` an inner edge joining
    // two boundary points cannot be split either.
    if (protect && a->Boundary && b->Boundary)
        return false;
    dnmshTriangle2d* u = t->N[k];
    std::vector<dnmshTriangle2d*> outer;
    for (int i = 0; i < 3; ++i)
        if (i != k && t->N[i])
            outer.push_back(t->N[i]);
    dnmshPoint2d* d = nullptr;
    if (u) {
        const int j = u->NeighbourIndex(t);
        d = j >= 0 ? u->V[j] : nullptr;
        if (!d)
            return false;
        for (int i = 0; i < 3; ++i)
            if (i != j && u->N[i])
                outer.push_back(u->N[i]);
    }
    // t goes first; its deletion clears the link in u, while u itself and the collected outer
    // neighbours are still there to be used below.
    DeleteTriangle(t);
    std::vector<dnmshTriangle2d*> made = {AddTriangle(c, a, p), AddTriangle(c, p, b)};
    if (u) {
        DeleteTriangle(u);
        made.push_back(AddTriangle(d, b, p));
        made.push_back(AddTriangle(d, p, a));
    }
    for (size_t i = 0; i < made.size(); ++i) {
        for (size_t j = i + 1; j < made.size(); ++j)
            Connect(made[i], made[j]);
        for (dnmshTriangle2d* n : outer)
            Connect(made[i], n);
    }
    return true;
}

// Searching p's triangles is enough, because a triangle is in the incident list of all its
// corners.
bool dnmshMesher::HasEdge(const dnmshPoint2d* p, const dnmshPoint2d* q) const {
    for (const dnmshTriangle2d* t : p->Triangles)
        if (t->IndexOf(q) >= 0)
            return true;
    return false;
}

bool dnmshMesher::Across(const dnmshTriangle2d* t, int k, dnmshTriangle2d*& u, int& j) {
    u = t->N[k];
    j = u ? u->NeighbourIndex(t) : -1;
    return j >= 0;
}

// Swaps the diagonal b-c of the quadrilateral a, b, d, c for a-d. Both triangle objects are
// reused, so pointers held by callers and by Snapshot stay valid, but the vertex indices of t and
// u mean something else afterwards.
bool dnmshMesher::Flip(dnmshTriangle2d* t, int k) {
    dnmshTriangle2d* u = nullptr;
    int j = -1;
    if (!Across(t, k, u, j))
        return false;
    dnmshPoint2d* a = t->V[k];
    dnmshPoint2d* b = t->V[(k + 1) % 3];
    dnmshPoint2d* c = t->V[(k + 2) % 3];
    dnmshPoint2d* d = u->V[j];
    // Both new triangles must have clearly positive area, which holds when the quadrilateral is
    // convex. With a=(0,0), b=(1,-1), c=(1,1), d=(2,0) both areas are 1 and the flip goes ahead;
    // with d=(1.5,-3) the first is -0.75 and it is refused.
    if (!(b->SignedArea(*d, *a) > dntklLengthTolerance && c->SignedArea(*a, *d) > dntklLengthTolerance))
        return false;
    std::vector<dnmshTriangle2d*> outer;
    for (int i = 0; i < 3; ++i) {
        if (i != k && t->N[i])
            outer.push_back(t->N[i]);
        if (i != j && u->N[i])
            outer.push_back(u->N[i]);
    }
    // The incident lists follow the new corners: u leaves b, t leaves c, and further down t joins
    // d and u joins a.
    EraseValue(b->Triangles, u);
    EraseValue(c->Triangles, t);
    t->V[0] = b;
    t->V[1] = d;
    t->V[2] = a;
    u->V[0] = c;
    u->V[1] = a;
    u->V[2] = d;
    d->Triangles.push_back(t);
    a->Triangles.push_back(u);
    for (dnmshTriangle2d* x : {t, u})
        x->N[0] = x->N[1] = x->N[2] = nullptr;
    Connect(t, u);
    // An outer triangle may now border the other one of the pair, so its old links to both are
    // cleared and then rebuilt from the shared edges.
    for (dnmshTriangle2d* n : outer) {
        n->ReplaceNeighbour(t, nullptr);
        n->ReplaceNeighbour(u, nullptr);
        Connect(t, n);
        Connect(u, n);
    }
    return true;
}

// Works from q's end: each round finds the triangle at q whose far side crosses q-p and flips that
// side. Since the outcome depends on the end it starts from, InsertLoop tries both orders. Rounds
// are limited, and false means the edge is still missing.
bool dnmshMesher::EnforceByFlips(dnmshPoint2d* p, dnmshPoint2d* q) {
    if (HasEdge(p, q))
        return true;
    for (int iteration = 0; iteration < 101; ++iteration) {
        if (HasEdge(p, q))
            return true;
        // A copy, because Flip edits q->Triangles during the walk.
        const std::vector<dnmshTriangle2d*> around = q->Triangles;
        for (dnmshTriangle2d* t : around) {
            const int k = t->IndexOf(q);
            if (!SegmentsCross(*t->V[(k + 1) % 3], *t->V[(k + 2) % 3], *q, *p))
                continue;
            // A blocked flip near the helper square can be freed by thinning out the triangles
            // round a Corner point: the inner loop flips sides that end at that point, one per
            // round.
            if (!Flip(t, k) && t->HasCorner()) {
                dnmshPoint2d* corner = t->V[0]->Corner ? t->V[0] : t->V[1]->Corner ? t->V[1] : t->V[2];
                // Flipping round the corner point is bounded: a pair that flips back and forth stops here.
                for (int round = 0; round < 20; ++round) {
                    bool flipped = false;
                    const std::vector<dnmshTriangle2d*> fan = corner->Triangles;
                    for (dnmshTriangle2d* f : fan)
                        for (int e = 0; e < 3 && !flipped; ++e)
                            if (f->V[e] != corner && Flip(f, e))
                                flipped = true;
                    if (!flipped)
                        break;
                }
            }
            break;
        }
    }
    return HasEdge(p, q);
}

// Walks from p to q along the straight segment. At each step it moves to the vertex the segment
// meets, or splits the side it crosses with a new point. True means p and q are joined, possibly
// by a chain of edges, as Collapse may refuse some of the points made on the way.
bool dnmshMesher::EnforceBySteiner(dnmshPoint2d* p, dnmshPoint2d* q) {
    if (HasEdge(p, q))
        return true;
    std::vector<dnmshPoint2d*> passed;
    dnmshPoint2d* cur = p;
    for (int step = 0; step < 300; ++step) {
        if (cur == q || HasEdge(cur, q)) {
            // The points made on the way are moved back onto p where the triangles allow it, so
            // that the hole keeps its own edge instead of a chain of extra points.
            for (dnmshPoint2d* s : passed)
                if (!s->Boundary)
                    Collapse(s, p);
            return true;
        }
        bool moved = false;
        const std::vector<dnmshTriangle2d*> around = cur->Triangles;
        for (dnmshTriangle2d* t : around) {
            const int k = t->IndexOf(cur);
            dnmshPoint2d* a = t->V[(k + 1) % 3];
            dnmshPoint2d* b = t->V[(k + 2) % 3];
            const double s0[2] = {cur->X, cur->Y}, s1[2] = {q->X, q->Y};
            const double e0[2] = {a->X, a->Y}, e1[2] = {b->X, b->Y};
            double x[2], x2[2];
            // A result other than 1, which is the case of a single meeting point, sends the search
            // to the next triangle round cur.
            if (dntkl::IntersectSegments2d(s0, s1, e0, e1, x, x2) != 1)
                continue;
            const dnmshPoint2d at(x[0], x[1], 0);
            if (at.Equals(a) || at.Equals(b)) {
                // The segment runs through an existing vertex, so the walk continues from there
                // and no point is made.
                cur = at.Equals(a) ? a : b;
            } else if (at.Equals(cur)) {
                // The walk stays; a flip that cannot be made leaves the other triangles to try.
                if (!Flip(t, k))
                    continue;
                moved = true;
                break;
            } else if (at.Equals(q)) {
                return HasEdge(cur, q);
            } else {
                dnmshPoint2d* point = m.FindEqual(x[0], x[1]);
                const bool made = point == nullptr;
                if (made)
                    point = Append(m.m_points, x[0], x[1], 0);
                // A successful split destroys t and possibly other triangles in `around`, so the
                // inner loop must end afterwards. A refused split has changed nothing, and a point
                // made for it is removed before the next triangle is tried.
                if (!InsertOnEdge(point, t, k, false)) {
                    if (made)
                        DeletePoint(point);
                    continue;
                }
                cur = point;
            }
            if (cur != q)
                passed.push_back(cur);
            moved = true;
            break;
        }
        if (!moved)
            return false;
    }
    return false;
}

/// Moves point s onto p, its neighbour: the triangles holding both go, s's other triangles take
/// p in its place. Refused when one of those would turn over, or when a point joined to both is
/// not across their shared edge (the mesh would fold).
bool dnmshMesher::Collapse(dnmshPoint2d* s, dnmshPoint2d* p) {
    std::vector<dnmshTriangle2d*> shared, kept;
    for (dnmshTriangle2d* t : s->Triangles)
        (t->IndexOf(p) >= 0 ? shared : kept).push_back(t);
    // s has to be a neighbour of p, and both need triangles beyond the shared ones. Otherwise p
    // would be left without a triangle and be deleted by DeleteTriangle, or nothing would remain
    // to be joined to p.
    if (shared.empty() || kept.empty() || p->Triangles.size() <= shared.size())
        return false;
    std::vector<const dnmshPoint2d*> apexes;
    for (const dnmshTriangle2d* t : shared)
        for (const dnmshPoint2d* v : t->V)
            if (v != s && v != p)
                apexes.push_back(v);
    for (const dnmshTriangle2d* t : kept) {
        const int i = t->IndexOf(s);
        const dnmshPoint2d* b = t->V[(i + 1) % 3];
        const dnmshPoint2d* c = t->V[(i + 2) % 3];
        // Each remaining triangle is measured with p in place of s. Its signed area must keep its
        // sign; a triangle flattened to zero is refused as well.
        const double before = t->SignedArea(), after = p->SignedArea(*b, *c);
        if (!(before > 0.0 ? after > 0.0 : after < 0.0))
            return false;
        for (const dnmshPoint2d* v : {b, c})
            if (HasEdge(p, v) && std::find(apexes.begin(), apexes.end(), v) == apexes.end())
                return false;
    }
    for (dnmshTriangle2d* t : shared) {
        // The triangles across t's two other edges become neighbours.
        const int i = t->IndexOf(p), j = t->IndexOf(s);
        // N[i] is opposite p and so borders the side from s to the third vertex; N[j] borders the
        // side from p to it. Once s sits on p these two sides are one, so the triangles beyond
        // them are linked to each other.
        dnmshTriangle2d* across_s = t->N[i];
        dnmshTriangle2d* across_p = t->N[j];
        if (across_s)
            across_s->ReplaceNeighbour(t, across_p);
        if (across_p)
            across_p->ReplaceNeighbour(t, across_s);
        // With these two links cleared, DeleteTriangle has just the neighbour across the side s-p
        // left to update. s survives these deletions because the kept triangles are still in its
        // list.
        t->N[i] = t->N[j] = nullptr;
        DeleteTriangle(t);
    }
    for (dnmshTriangle2d* t : kept) {
        t->V[t->IndexOf(s)] = p;
        p->Triangles.push_back(t);
    }
    s->Triangles.clear();
    DeletePoint(s);
    return true;
}

// Inserts the loop's points in order and forces an edge between successive ones, then the closing
// edge. Points that Insert refuses are passed over and the edge spans them. On false the mesh is
// left half done, and Triangulate clears it.
bool dnmshMesher::InsertLoop(std::vector<dnmshPoint2d*>& loop, bool hole) {
    std::vector<dnmshPoint2d*> aside;
    dnmshPoint2d* previous = nullptr;
    dnmshPoint2d* first = nullptr;
    auto enforce = [&](dnmshPoint2d* a, dnmshPoint2d* b) {
        if (hole)
            return EnforceBySteiner(a, b);
        // Outer edges are made by flips alone, which adds no points to the outer boundary; hole
        // edges may use extra points.
        return EnforceByFlips(a, b) || EnforceByFlips(b, a);
    };
    // A copy, since DeletePoint edits the loop itself. Points outside the mesh are gathered in
    // `aside` and deleted after the walk.
    const std::vector<dnmshPoint2d*> points = loop;
    for (dnmshPoint2d* p : points) {
        dnmshTriangle2d* t = Locate(p->X, p->Y);
        if (!t) {
            aside.push_back(p);
            continue;
        }
        if (!Insert(p, t, false))
            continue;
        if (!first)
            first = p;
        if (previous && !enforce(previous, p))
            return false;
        previous = p;
    }
    for (dnmshPoint2d* p : aside)
        DeletePoint(p);
    if (previous && first && previous != first && !enforce(previous, first))
        return false;
    return true;
}

// Tests against the loops as they stand now. Refine replaces them by the newest fronts, so the
// domain shrinks with every pass, and it is empty once the outer loop has three points or fewer.
bool dnmshMesher::InDomain(double x, double y) const {
    if (m.m_outer.size() <= 3 || !InsideLoop(m.m_outer, x, y, m.m_box))
        return false;
    for (const auto& hole : m.m_holes)
        if (hole.size() > 3 && InsideLoop(hole, x, y, m.m_box))
            return false;
    return true;
}

bool dnmshMesher::QualityFlip(dnmshTriangle2d* t, int k) {
    dnmshTriangle2d* u = nullptr;
    int j = -1;
    if (!Across(t, k, u, j))
        return false;
    const dnmshPoint2d& a = *t->V[k];
    const dnmshPoint2d& b = *t->V[(k + 1) % 3];
    const dnmshPoint2d& c = *t->V[(k + 2) % 3];
    const dnmshPoint2d& d = *u->V[j];
    // Flips when the worst angle of the present pair exceeds the worst angle after the swap. The
    // comparison is strict, so a square, with 90 degrees either way, is left alone instead of
    // flipping back and forth.
    if (std::max(a.LargestAngle(b, c), c.LargestAngle(b, d)) >
        std::max(a.LargestAngle(b, d), a.LargestAngle(d, c)))
        return Flip(t, k);
    return false;
}

// Removes the triangles touching a helper Corner first, then those whose centroid is outside the
// outer loop or inside a hole. The index stays put after a deletion because the list closes up.
// Corner points disappear with their last triangle.
void dnmshMesher::Cleanup() {
    for (size_t i = 0; i < m.m_triangles.size();) {
        if (m.m_triangles[i]->HasCorner())
            DeleteTriangle(m.m_triangles[i].get());
        else
            ++i;
    }
    for (size_t i = 0; i < m.m_triangles.size();) {
        dnmshTriangle2d* t = m.m_triangles[i].get();
        double x = 0.0, y = 0.0;
        t->Centroid(x, y);
        bool outside = !InsideLoop(m.m_outer, x, y, m.m_box);
        for (const auto& hole : m.m_holes)
            outside = outside || (hole.size() > 2 && InsideLoop(hole, x, y, m.m_box));
        if (outside)
            DeleteTriangle(t);
        else
            ++i;
    }
}

// Goes through Clear so that the triangles are destroyed while their points still exist; their
// destructor reaches into the points.
dnmshTriangulation2d::~dnmshTriangulation2d() {
    Clear();
}

void dnmshTriangulation2d::Clear() {
    // The triangles go first, each leaving the incident lists of its points, the last made first.
    while (!m_triangles.empty())
        m_triangles.pop_back();
    m_points.clear();
    m_outer.clear();
    m_outerFront.clear();
    m_holes.clear();
    m_holeFronts.clear();
}

// Searches all points, whichever loop they belong to, and returns the first within tolerance.
dnmshPoint2d* dnmshTriangulation2d::FindEqual(double x, double y) const {
    for (const std::unique_ptr<dnmshPoint2d>& p : m_points)
        if (std::fabs(p->X - x) < dntklLengthTolerance && std::fabs(p->Y - y) < dntklLengthTolerance)
            return p.get();
    return nullptr;
}

// Writes four values: minimum x, minimum y, maximum x, maximum y.
void dnmshTriangulation2d::GetBounds(double* out) const {
    std::copy(m_box, m_box + 4, out);
}

namespace {

// Reads `count` pairs of x and y. The box grows for every point, even one that is then skipped. A
// position already present in any loop is not taken again, so a loop that repeats its first point
// at the end is stored without the repeat.
void AddLoop(const double* points, int count, std::vector<dnmshPoint2d*>& loop,
             std::vector<std::unique_ptr<dnmshPoint2d>>& all, double* box, dnmshTriangulation2d& owner) {
    (void)owner;
    for (int i = 0; i < count; ++i) {
        const double x = points[2 * i], y = points[2 * i + 1];
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
        const bool seen = std::any_of(all.begin(), all.end(), [&](const std::unique_ptr<dnmshPoint2d>& p) {
            return std::fabs(p->X - x) < dntklLengthTolerance && std::fabs(p->Y - y) < dntklLengthTolerance;
        });
        if (seen)
            continue;
        loop.push_back(Append(all, x, y, 1));
    }
}

} // namespace

void dnmshTriangulation2d::AddOuterLoop(const double* points, int count) {
    if (!points || count <= 0)
        return;
    AddLoop(points, count, m_outer, m_points, m_box, *this);
    dnmshMesher::Orient(m_outer, true, m_box);
}

// Has to come before AddHoleLoop, which ignores an index beyond this count. A negative count is
// treated as 0.
void dnmshTriangulation2d::SetHoleCount(int count) {
    m_holes.assign(static_cast<size_t>(std::max(count, 0)), {});
    m_holeFronts.assign(static_cast<size_t>(std::max(count, 0)), {});
}

void dnmshTriangulation2d::AddHoleLoop(const double* points, int count, int index) {
    if (!points || count <= 0 || index < 0 || index >= static_cast<int>(m_holes.size()))
        return;
    AddLoop(points, count, m_holes[static_cast<size_t>(index)], m_points, m_box, *this);
    dnmshMesher::Orient(m_holes[static_cast<size_t>(index)], false, m_box);
}

// A point's Size is the mean length of its two loop edges: between edges of 2 and 4 it is 3.
// Refine takes its spacing from it, so sizes are set after the last subdivision.
void dnmshTriangulation2d::SetPointSizes() {
    auto sizeLoop = [](std::vector<dnmshPoint2d*>& loop) {
        for (dnmshPoint2d* p : loop)
            p->Size = 0.0;
        const size_t n = loop.size();
        for (size_t i = 0; i < n && n >= 2; ++i) {
            dnmshPoint2d* p = loop[i];
            dnmshPoint2d* q = loop[(i + 1) % n];
            const double length = std::hypot(q->X - p->X, q->Y - p->Y);
            p->Size += length;
            q->Size += length;
        }
        for (dnmshPoint2d* p : loop)
            p->Size /= 2.0;
    };
    sizeLoop(m_outer);
    for (auto& hole : m_holes)
        sizeLoop(hole);
}

void dnmshTriangulation2d::PrepareBoundary(double relativeSpacing, double minimumSpacing) {
    dnmshMesher mesher(*this);
    mesher.Clean(m_outer);
    for (auto& hole : m_holes)
        mesher.Clean(hole);
    double longest = 0.0;
    auto longestOf = [&](const std::vector<dnmshPoint2d*>& loop) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const dnmshPoint2d* p = loop[i];
            const dnmshPoint2d* q = loop[(i + 1) % loop.size()];
            longest = std::max(longest, std::hypot(q->X - p->X, q->Y - p->Y));
        }
    };
    longestOf(m_outer);
    for (const auto& hole : m_holes)
        longestOf(hole);
    double h = longest * relativeSpacing;
    if (minimumSpacing > h)
        h = minimumSpacing;
    // A zero, negative, NaN or infinite spacing leaves the loops undivided; orientation and sizes
    // are still set.
    if (h > 0.0 && std::isfinite(h)) {
        mesher.Subdivide(m_outer, h);
        for (auto& hole : m_holes)
            mesher.Subdivide(hole, h);
    }
    dnmshMesher::Orient(m_outer, true, m_box);
    for (auto& hole : m_holes)
        dnmshMesher::Orient(hole, false, m_box);
    SetPointSizes();
}

// Handles a single three-point outer loop and does nothing for any other. Each edge is cut into
// equal pieces, their number being the length divided by maximumLength and rounded down: a length
// of 10 with 3 gives three pieces, so two new points.
void dnmshTriangleSubdivision::PrepareBoundary(double, double maximumLength) {
    if (m_outer.size() != 3)
        return;
    dnmshPoint2d* corners[3] = {m_outer[0], m_outer[1], m_outer[2]};
    // The corners are taken back from the points listed before; the others (none in the usual
    // case) go with this list.
    std::vector<std::unique_ptr<dnmshPoint2d>> previous = std::move(m_points);
    m_outer.clear();
    // A moved-from vector is guaranteed valid but not empty, so it is cleared before being filled
    // again.
    m_points.clear();
    // The corners are distinct (the loop took each position once); an edge point equal to a point
    // already in the loop, or to a corner, is dropped.
    auto keep = [&](std::unique_ptr<dnmshPoint2d> p) {
        if (FindEqual(p->X, p->Y) || p->Equals(corners[0]) || p->Equals(corners[1]) || p->Equals(corners[2]))
            return;
        m_outer.push_back(p.get());
        m_points.push_back(std::move(p));
    };
    for (int e = 0; e < 3; ++e) {
        dnmshPoint2d* p = corners[e];
        dnmshPoint2d* q = corners[(e + 1) % 3];
        m_outer.push_back(p);
        // The corner object itself moves back into m_points, so its address, held in `corners` and
        // m_outer, stays good.
        if (std::unique_ptr<dnmshPoint2d> corner = TakeOwned(previous, p))
            m_points.push_back(std::move(corner));
        const double length = std::hypot(q->X - p->X, q->Y - p->Y);
        const double pieces = maximumLength > 0.0 ? std::floor(length / maximumLength) : 0.0;
        // A length far below the edge would make more points than the linear mesher can place.
        if (pieces < 2.0 || pieces > 1e4)
            continue;
        const int n = static_cast<int>(pieces);
        for (int i = 1; i < n; ++i) {
            const double t = static_cast<double>(i) / n;
            keep(std::make_unique<dnmshPoint2d>(p->X + t * (q->X - p->X), p->Y + t * (q->Y - p->Y), 1));
        }
    }
    SetPointSizes();
}

// Returns 0 on success and 3001 when a loop edge could not be made. A region without holes whose
// outer loop has at most three points after preparation also returns 0, with no triangles made.
int dnmshTriangulation2d::Generate(double relativeSpacing, double minimumSpacing, int) {
    PrepareBoundary(relativeSpacing, minimumSpacing);
    if (m_holes.empty() && m_outer.size() <= 3)
        return 0;
    int result = 0;
    Triangulate(result);
    return result;
}

void dnmshTriangulation2d::Triangulate(int& result) {
    result = 0;
    if (m_outer.empty())
        return;
    dnmshMesher mesher(*this);
    const double cx = (m_box[0] + m_box[2]) / 2.0, cy = (m_box[1] + m_box[3]) / 2.0;
    // d is the diagonal of the box and the helper square reaches d from the centre on every side,
    // so the loops lie well inside. For a box of 3 by 4 at the origin the centre is (1.5,2), d is
    // 5 and the square runs from (-3.5,-3) to (6.5,7).
    const double d = std::hypot(m_box[2] - m_box[0], m_box[3] - m_box[1]);
    auto corner = [&](double x, double y) {
        dnmshPoint2d* p = FindEqual(x, y);
        if (!p)
            p = Append(m_points, x, y, 0);
        // Marks the square's points so that EnforceByFlips can recognise them and Cleanup can
        // strip their triangles.
        p->Corner = 1;
        return p;
    };
    dnmshPoint2d* p1 = corner(cx - d, cy - d);
    dnmshPoint2d* p2 = corner(cx + d, cy - d);
    dnmshPoint2d* p3 = corner(cx + d, cy + d);
    dnmshPoint2d* p4 = corner(cx - d, cy + d);
    dnmshPoint2d* g = corner(cx, cy - d);
    dnmshPoint2d* h = corner(cx + d, cy);
    dnmshPoint2d* l = corner(cx, cy + d);
    dnmshPoint2d* mm = corner(cx - d, cy);
    // All six triangles are counterclockwise, as Flip's area test requires, and together they
    // cover the square.
    dnmshTriangle2d* square[6] = {mesher.AddTriangle(mm, l, p4), mesher.AddTriangle(mm, g, l),
                                  mesher.AddTriangle(mm, p1, g), mesher.AddTriangle(l, g, h),
                                  mesher.AddTriangle(l, h, p3),  mesher.AddTriangle(g, p2, h)};
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            Connect(square[i], square[j]);
    if (!mesher.InsertLoop(m_outer, false)) {
        Clear();
        result = 3001;
        return;
    }
    for (auto& hole : m_holes) {
        if (hole.empty())
            continue;
        if (!mesher.InsertLoop(hole, true)) {
            // Clear empties m_holes, the list this loop is walking, so the function has to return
            // at once.
            Clear();
            result = 3001;
            return;
        }
    }
    mesher.Cleanup();
}

// Advances a front: each pass proposes one point per edge of the current loops, thins out crowded
// ones, inserts the rest, improves the mesh by flips, and takes the new points as the next loops.
// It ends when nothing is proposed or the mesh stops growing. Afterwards m_outer and m_holes hold
// the last fronts, not the input boundary.
void dnmshTriangulation2d::Refine() {
    dnmshMesher mesher(*this);
    const double root3 = std::sqrt(3.0) / 2.0;
    for (int pass = 0; pass < 1000; ++pass) {
        bool anyFront = false;
        // The candidates of this pass, each held in its slot until the mesh takes it or it is dropped.
        std::vector<std::unique_ptr<dnmshPoint2d>> proposed;
        std::unordered_map<const dnmshPoint2d*, size_t> slotOf;
        auto propose = [&](std::vector<dnmshPoint2d*>& loop, std::vector<dnmshPoint2d*>& front) {
            const size_t n = loop.size();
            if (n < 3)
                return;
            for (size_t i = 0; i < n; ++i) {
                const dnmshPoint2d* p = loop[i];
                const dnmshPoint2d* q = loop[(i + 1) % n];
                const double e = std::hypot(q->X - p->X, q->Y - p->Y);
                if (!(e > 0.0))
                    continue;
                // The new point stands on the left of the edge over its middle, at the height of
                // an equilateral triangle of side f. For an edge from (0,0) to (2,0) with both
                // sizes 2, f is min(2, 2.2) = 2 and the point is (1, 1.732). The limit of 1.1 * e
                // keeps the spacing from growing too fast.
                const double f = std::min((p->Size + q->Size) / 2.0, 1.1 * e);
                const double x = (p->X + q->X) / 2.0 + root3 * f * (-(q->Y - p->Y) / e);
                const double y = (p->Y + q->Y) / 2.0 + root3 * f * ((q->X - p->X) / e);
                if (!mesher.InDomain(x, y))
                    continue;
                dnmshTriangle2d* t = mesher.Locate(x, y);
                if (!t || std::any_of(front.begin(), front.end(), [&](const dnmshPoint2d* o) {
                        return std::fabs(o->X - x) < dntklLengthTolerance &&
                               std::fabs(o->Y - y) < dntklLengthTolerance;
                    }))
                    continue;
                proposed.push_back(std::make_unique<dnmshPoint2d>(x, y, 0));
                dnmshPoint2d* c = proposed.back().get();
                // Thinning and insertion handle candidates by bare pointer; this map leads back to
                // the owning slot.
                slotOf.emplace(c, proposed.size() - 1);
                c->Size = f;
                front.push_back(c);
                t->Candidates.push_back(c);
                anyFront = true;
            }
        };
        propose(m_outer, m_outerFront);
        for (size_t i = 0; i < m_holes.size(); ++i)
            propose(m_holes[i], m_holeFronts[i]);
        if (!anyFront)
            break;
        // Takes the candidate out of the fronts and destroys it. The triangle's Candidates list is
        // not touched, so the caller must drop the pointer there itself.
        auto dropCandidate = [&](dnmshPoint2d* c) {
            EraseValue(m_outerFront, c);
            for (auto& front : m_holeFronts)
                EraseValue(front, c);
            proposed[slotOf.at(c)].reset();
        };
        auto tooClose = [](const dnmshPoint2d* a, const dnmshPoint2d* b) {
            // The larger Size of the two decides: sizes 1 and 2 must be at least 1.4 apart.
            return std::hypot(a->X - b->X, a->Y - b->Y) < 0.7 * std::max(a->Size, b->Size);
        };
        for (dnmshTriangle2d* t : dnmshPointers(m_triangles)) {
            std::vector<dnmshPoint2d*>& own = t->Candidates;
            std::vector<char> marked(own.size(), 0);
            for (size_t i = 0; i < own.size(); ++i)
                for (size_t j = i + 1; j < own.size(); ++j)
                    if (!marked[i] && !marked[j] && tooClose(own[i], own[j]))
                        marked[own[j]->Size > own[i]->Size ? j : i] = 1;
            std::vector<dnmshPoint2d*> kept;
            for (size_t i = 0; i < own.size(); ++i) {
                if (marked[i])
                    dropCandidate(own[i]);
                else
                    kept.push_back(own[i]);
            }
            own = kept;
            // The same contest with the candidates of the three neighbours, since two points can
            // be close across a shared edge. Here a tie drops the candidate of t.
            for (dnmshTriangle2d* n : t->N) {
                if (!n || n->Candidates.empty() || own.empty())
                    continue;
                std::vector<char> mine(own.size(), 0), theirs(n->Candidates.size(), 0);
                for (size_t i = 0; i < own.size(); ++i)
                    for (size_t j = 0; j < n->Candidates.size(); ++j)
                        if (!mine[i] && !theirs[j] && tooClose(own[i], n->Candidates[j])) {
                            if (n->Candidates[j]->Size > own[i]->Size)
                                theirs[j] = 1;
                            else
                                mine[i] = 1;
                        }
                std::vector<dnmshPoint2d*> keptTheirs, keptMine;
                for (size_t j = 0; j < n->Candidates.size(); ++j)
                    theirs[j] ? dropCandidate(n->Candidates[j]) : keptTheirs.push_back(n->Candidates[j]);
                n->Candidates = keptTheirs;
                for (size_t i = 0; i < own.size(); ++i)
                    mine[i] ? dropCandidate(own[i]) : keptMine.push_back(own[i]);
                own = keptMine;
            }
        }
        // Collected before any insertion, because splitting a triangle destroys it along with its
        // Candidates list.
        std::vector<dnmshPoint2d*> gathered;
        for (dnmshTriangle2d* t : dnmshPointers(m_triangles)) {
            gathered.insert(gathered.end(), t->Candidates.begin(), t->Candidates.end());
            t->Candidates.clear();
        }
        const size_t before = m_triangles.size();
        for (dnmshPoint2d* c : gathered) {
            // Looked up afresh, as earlier insertions may have replaced the triangle the candidate
            // was first found in. The mesh uses the bare pointer, and ownership passes to m_points
            // once the insertion has worked; the address does not change.
            dnmshTriangle2d* t = mesher.Locate(c->X, c->Y);
            if (t && mesher.Insert(c, t, true))
                m_points.push_back(std::move(proposed[slotOf.at(c)]));
            else
                dropCandidate(c);
        }
        const bool grew = m_triangles.size() > before;
        for (int flipPass = 0; flipPass < 102; ++flipPass) {
            bool flipped = false;
            const std::vector<dnmshTriangle2d*> all = Snapshot(m_triangles);
            for (dnmshTriangle2d* t : all) {
                double x = 0.0, y = 0.0;
                t->Centroid(x, y);
                if (!mesher.InDomain(x, y))
                    continue;
                for (int k = 0; k < 3; ++k)
                    flipped = mesher.QualityFlip(t, k) || flipped;
            }
            if (!flipped)
                break;
        }
        // The fronts were filled in the order of the loop edges, so they can serve as the next
        // loops. This waits until the flips are done, because InDomain still needs the old loops
        // there.
        m_outer = m_outerFront;
        m_outerFront.clear();
        for (size_t i = 0; i < m_holes.size(); ++i) {
            m_holes[i] = m_holeFronts[i];
            m_holeFronts[i].clear();
        }
        if (!grew)
            break;
    }
    // One last round of flips over the whole mesh, without the domain test that held back
    // triangles outside the current loops.
    const std::vector<dnmshTriangle2d*> all = Snapshot(m_triangles);
    for (dnmshTriangle2d* t : all)
        for (int k = 0; k < 3; ++k)
            mesher.QualityFlip(t, k);
}

// Writes a text STL with z = 0 and the normal +z, matching counterclockwise triangles. Coordinates
// are rounded to six decimals by %f. A null path or a file that cannot be opened ends the call
// without a message.
void dnmshTriangulation2d::WriteStl(const char* path) const {
    std::FILE* file = path ? std::fopen(path, "w") : nullptr;
    if (!file)
        return;
    std::fputs("solid \n", file);
    for (const dnmshTriangle2d* t : GetTriangles()) {
        std::fprintf(file, "\tfacet normal %f %f %f\n", 0.0, 0.0, 1.0);
        std::fputs("\t\touter loop\n", file);
        for (const dnmshPoint2d* p : t->V)
            std::fprintf(file, "\t\t\tvertex %f %f %f\n", p->X, p->Y, 0.0);
        std::fputs("\t\tendloop\n", file);
        std::fputs("\tendfacet\n", file);
    }
    std::fputs("endsolid \n", file);
    std::fclose(file);
}
