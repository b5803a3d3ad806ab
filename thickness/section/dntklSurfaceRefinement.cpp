/*
 * Remeshes a triangle surface until its edges come near a target length, flipping edges to improve
 * the triangles. RefineSurface merges the input points into nodes, links faces and edges, marks
 * the edges to preserve and hands over to Refine, which alternates splitting with flipping. Nodes,
 * edges and faces refer to one another by raw pointers, so a split or flip has to update all of
 * them together. When too many slivers remain, some feature edges are released and refinement runs
 * again.
 */
#include "thickness/section/dntklSurfaceRefinement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace {

// Examine queues an edge for a flip test, Split picks it for halving at the current level, and
// Short takes it out of later length checks. Feature bars flipping; Boundary, set along with
// Feature, is for edges with a single face.
enum Flag : unsigned {
    Examine = 4,
    Split = 8,
    Short = 0x10,
    Feature = 0x80,
    Boundary = 0x100,
};

struct Face;
struct Edge;

struct Node {
    double p[3];
    unsigned flags = 0;
    int number = 0;
    std::vector<Edge*> edges;
};

struct Edge {
    Node* n[2];
    Face* f[2] = {nullptr, nullptr};
    unsigned flags = 0;
};

// Edge e[k] joins n[k] and n[k + 1], wrapping at 3. Splits and flips keep this pairing, and the
// corner order decides which way the normal points.
struct Face {
    Node* n[3];
    Edge* e[3] = {nullptr, nullptr, nullptr};
    double normal[3] = {0, 0, 0};
};

double Dot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Length(const double* a) {
    return std::sqrt(Dot(a, a));
}

double EdgeLength(const Edge* e) {
    const double d[3] = {e->n[1]->p[0] - e->n[0]->p[0], e->n[1]->p[1] - e->n[0]->p[1],
                         e->n[1]->p[2] - e->n[0]->p[2]};
    return Length(d);
}

/// Angle at the corner between the directions to a and b, in radians.
double CornerAngle(const double* corner, const double* a, const double* b) {
    double u[3] = {a[0] - corner[0], a[1] - corner[1], a[2] - corner[2]};
    double v[3] = {b[0] - corner[0], b[1] - corner[1], b[2] - corner[2]};
    const double lu = Length(u), lv = Length(v);
    for (int i = 0; i < 3; ++i) {
        if (lu >= 1e-20)
            u[i] /= lu;
        if (lv >= 1e-20)
            v[i] /= lv;
    }
    const double c = Dot(u, v);
    if (c < -1.0)
        return std::numbers::pi;
    if (c > 1.0)
        return 0.0;
    return std::acos(c);
}

// Sums over the three edges to a vector twice as long as the triangle's area: corners (0,0,0),
// (1,0,0), (0,1,0) give (0,0,1). A collapsed face keeps a near-zero normal.
void ComputeNormal(Face* f) {
    double n[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const double* i = f->n[k]->p;
        const double* j = f->n[(k + 1) % 3]->p;
        n[0] += (i[2] + j[2]) * (i[1] - j[1]);
        n[1] += (i[2] - j[2]) * (i[0] + j[0]);
        n[2] += (i[0] - j[0]) * (i[1] + j[1]);
    }
    const double l = Length(n);
    if (l > 1e-20)
        for (double& c : n)
            c /= l;
    std::copy(n, n + 3, f->normal);
}

double Area(const Face* f) {
    const double* a = f->n[0]->p;
    const double* b = f->n[1]->p;
    const double* c = f->n[2]->p;
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                 v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double x[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return Length(x) / 2.0;
}

// Compares the longest edge squared with the area: about 2.3 for an equilateral triangle, 66.7 for
// a right triangle with legs 10 and 0.3, which is a sliver. A zero or NaN area counts as one
// before the division is reached.
bool IsSliver(const Face* f) {
    double longest = 0.0;
    for (const Edge* e : f->e)
        longest = std::max(longest, EdgeLength(e));
    const double area = Area(f);
    return !(area > 0.0) || longest * longest / area > 60.0;
}

// Gives 0 for an equilateral triangle and 1 for a collapsed one. Angles of 90, 45 and 45 give 30 /
// 120 and 15 / 60, both 0.25.
double ShapeMeasure(const Face* f) {
    double largest = 0.0, smallest = 180.0;
    for (int k = 0; k < 3; ++k) {
        const double a =
            CornerAngle(f->n[k]->p, f->n[(k + 1) % 3]->p, f->n[(k + 2) % 3]->p) * 180.0 / std::numbers::pi;
        largest = std::max(largest, a);
        smallest = std::min(smallest, a);
    }
    const double ideal = 60.0;
    return std::max((largest - ideal) / (180.0 - ideal), (ideal - smallest) / ideal);
}

/// 1 when the face runs from a to b in its corner order.
bool RunsFrom(const Face* f, const Node* a, const Node* b) {
    for (int k = 0; k < 3; ++k)
        if (f->n[k] == a && f->n[(k + 1) % 3] == b)
            return true;
    return false;
}

int IndexOf(const Face* f, const Node* n) {
    for (int k = 0; k < 3; ++k)
        if (f->n[k] == n)
            return k;
    return -1;
}

void ReplaceFace(Edge* e, const Face* from, Face* to) {
    for (Face*& f : e->f)
        if (f == from) {
            f = to;
            return;
        }
}

void RemoveEdge(Node* n, const Edge* e) {
    auto it = std::find(n->edges.begin(), n->edges.end(), e);
    if (it != n->edges.end())
        n->edges.erase(it);
}

// Owns nodes, edges and faces through unique_ptr, so the raw pointers between them stay valid
// while the vectors grow. Nothing is removed before the mesh itself goes, so a node's number stays
// its position in m_nodes and Output can use it as a vertex index.
class Mesh {
public:
    Node* AddNode(const double* p);
    Node* MergeNode(const double* p);
    bool AddFace(Node* a, Node* b, Node* c);
    int MarkEdges(int flipMode);
    double Refine(int flipMode);
    void ReleaseFeatures(double degrees);
    void Output(dntklTriangleSoup& out) const;

    double Target = 0.0;
    double FeatureAngle = 2.0;

private:
    Edge* NewEdge(Node* a, Node* b);
    Edge* FindEdge(const Node* a, const Node* b) const;
    void SplitEdge(Edge* e);
    bool FlipEdge(Edge* e);
    Face* NewFace(Node* a, Node* b, Node* c);

    std::vector<std::unique_ptr<Node>> m_nodes;
    std::vector<std::unique_ptr<Edge>> m_edges;
    std::vector<std::unique_ptr<Face>> m_faces;
};

Node* Mesh::AddNode(const double* p) {
    auto node = std::make_unique<Node>();
    std::copy(p, p + 3, node->p);
    node->number = static_cast<int>(m_nodes.size());
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

// Returns the first node within 1e-6 in each coordinate. Triangles that repeat a point under
// another index thus get common nodes, which FindEdge needs to see a shared edge.
Node* Mesh::MergeNode(const double* p) {
    for (const auto& node : m_nodes) {
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i)
            inside = node->p[i] >= p[i] - 1e-6 && node->p[i] <= p[i] + 1e-6;
        if (inside)
            return node.get();
    }
    return AddNode(p);
}

Edge* Mesh::NewEdge(Node* a, Node* b) {
    auto edge = std::make_unique<Edge>();
    edge->n[0] = a;
    edge->n[1] = b;
    m_edges.push_back(std::move(edge));
    Edge* e = m_edges.back().get();
    a->edges.push_back(e);
    b->edges.push_back(e);
    return e;
}

Edge* Mesh::FindEdge(const Node* a, const Node* b) const {
    for (Edge* e : a->edges)
        if ((e->n[0] == a && e->n[1] == b) || (e->n[0] == b && e->n[1] == a))
            return e;
    return nullptr;
}

Face* Mesh::NewFace(Node* a, Node* b, Node* c) {
    auto face = std::make_unique<Face>();
    face->n[0] = a;
    face->n[1] = b;
    face->n[2] = c;
    ComputeNormal(face.get());
    m_faces.push_back(std::move(face));
    return m_faces.back().get();
}

// False for a repeated corner, which merging can cause, or for an edge that would get a third
// face. By then the face may be stored half linked, so the mesh has to be abandoned, as
// RefineSurface does.
bool Mesh::AddFace(Node* a, Node* b, Node* c) {
    if (a == b || b == c || c == a)
        return false;
    Face* face = NewFace(a, b, c);
    for (int k = 0; k < 3; ++k) {
        Node* s = face->n[k];
        Node* t = face->n[(k + 1) % 3];
        Edge* e = FindEdge(s, t);
        if (e) {
            if (e->f[1])
                return false;
            e->f[1] = face;
        } else {
            e = NewEdge(s, t);
            e->f[0] = face;
        }
        face->e[k] = e;
    }
    return true;
}

// Returns the number of feature edges, or -1 when two neighbours wind differently or, without
// flipMode, their normals are more than 90 degrees apart.
int Mesh::MarkEdges(int flipMode) {
    const double c = std::cos(FeatureAngle * std::numbers::pi / 180.0);
    for (auto& e : m_edges)
        e->flags &= ~Feature;
    int features = 0;
    for (size_t i = m_edges.size(); i-- > 0;) {
        Edge* e = m_edges[i].get();
        if (!e->f[1]) {
            e->flags |= Boundary | Feature;
            e->n[0]->flags |= Boundary;
            e->n[1]->flags |= Boundary;
            ++features;
            continue;
        }
        // Neighbours that wind alike run along their shared edge in opposite directions.
        if (RunsFrom(e->f[0], e->n[0], e->n[1]) == RunsFrom(e->f[1], e->n[0], e->n[1]))
            return -1;
        // The normal of a nearly collapsed face says little about the surface, so its edges are
        // not judged by it.
        if (flipMode && (ShapeMeasure(e->f[0]) > 0.9999 || ShapeMeasure(e->f[1]) > 0.9999))
            continue;
        const double d = Dot(e->f[0]->normal, e->f[1]->normal);
        if (!flipMode && d < 0.0)
            return -1;
        // With 2 degrees c is about 0.99939. The absolute value makes normals almost 180 degrees
        // apart count as flat too.
        if (c > std::fabs(d)) {
            e->flags |= Feature;
            ++features;
        }
    }
    return features;
}

// Halves e at a new node m: e becomes s to m, a new edge runs from m to t, and each adjoining face
// is cut in two by an edge from m to its opposite corner o.
void Mesh::SplitEdge(Edge* e) {
    Node* s = e->n[0];
    Node* t = e->n[1];
    const double mid[3] = {(s->p[0] + t->p[0]) / 2.0, (s->p[1] + t->p[1]) / 2.0, (s->p[2] + t->p[2]) / 2.0};
    Node* m = AddNode(mid);
    m->flags = e->flags & (Feature | Boundary);
    RemoveEdge(t, e);
    e->n[1] = m;
    m->edges.push_back(e);
    Edge* half = NewEdge(m, t);
    half->flags = e->flags & (Feature | Boundary);
    e->flags &= ~Split;
    // Copied up front, because ReplaceFace changes e->f inside the loop.
    Face* faces[2] = {e->f[0], e->f[1]};
    for (Face* f : faces) {
        if (!f)
            continue;
        int k = -1;
        for (int i = 0; i < 3; ++i)
            if ((f->n[i] == s && f->n[(i + 1) % 3] == t) || (f->n[i] == t && f->n[(i + 1) % 3] == s))
                k = i;
        if (k < 0)
            continue;
        Node* xk = f->n[k];
        Node* xk1 = f->n[(k + 1) % 3];
        Node* o = f->n[(k + 2) % 3];
        Edge* nextEdge = f->e[(k + 1) % 3];
        Edge* prevEdge = f->e[(k + 2) % 3];
        Edge* first = xk == s ? e : half;
        Edge* second = xk == s ? half : e;
        Edge* across = NewEdge(o, m);
        auto g = std::make_unique<Face>();
        Face* gf = g.get();
        m_faces.push_back(std::move(g));
        // f is reused for the part at xk and gf takes the part at xk1. Both keep the winding and
        // plane of the old face, so its normal is simply copied.
        f->n[0] = xk;
        f->n[1] = m;
        f->n[2] = o;
        f->e[0] = first;
        f->e[1] = across;
        f->e[2] = prevEdge;
        gf->n[0] = m;
        gf->n[1] = xk1;
        gf->n[2] = o;
        gf->e[0] = second;
        gf->e[1] = nextEdge;
        gf->e[2] = across;
        std::copy(f->normal, f->normal + 3, gf->normal);
        across->f[0] = f;
        across->f[1] = gf;
        ReplaceFace(nextEdge, f, gf);
        // If f ran from s to t, e stays with f and gf gets the new half; otherwise it is the other
        // way round, and e must name gf instead of f.
        if (second == half) {
            if (!half->f[0])
                half->f[0] = gf;
            else
                half->f[1] = gf;
        } else {
            ReplaceFace(e, f, gf);
            if (!half->f[0])
                half->f[0] = f;
            else
                half->f[1] = f;
        }
        for (Edge* x : {nextEdge, prevEdge, across})
            x->flags |= Examine;
    }
    e->flags |= Examine;
    half->flags |= Examine;
}

// Turns the shared edge r-s of two faces into o0-o1, reusing the edge and both faces. A refusal
// changes nothing but Examine flags.
bool Mesh::FlipEdge(Edge* e) {
    if (e->flags & Feature)
        return false;
    Face* f0 = e->f[0];
    Face* f1 = e->f[1];
    if (!f0 || !f1)
        return false;
    Node* r = e->n[0];
    Node* s = e->n[1];
    if (!RunsFrom(f0, r, s))
        std::swap(f0, f1);
    if (!RunsFrom(f0, r, s) || !RunsFrom(f1, s, r))
        return false;
    Node* o0 = f0->n[(IndexOf(f0, s) + 1) % 3];
    Node* o1 = f1->n[(IndexOf(f1, r) + 1) % 3];
    if (o0 == o1 || FindEdge(o0, o1))
        return false;
    const double a0r = CornerAngle(r->p, s->p, o0->p), a1r = CornerAngle(r->p, s->p, o1->p);
    const double a0s = CornerAngle(s->p, r->p, o0->p), a1s = CornerAngle(s->p, r->p, o1->p);
    const double a = a0r + a1r, b = a0s + a1s;
    // a and b are the full angles at r and s; opposite is the larger of those at o0 and o1, and
    // the flip needs it to be at least as large. With r (0,0), s (4,0), o0 (2,1) and o1 (2,-1), it
    // is 126.9 degrees against 53.1, and the edge shrinks from 4 to 2.
    const double opposite = std::max(std::numbers::pi - a0r - a0s, std::numbers::pi - a1r - a1s);
    Edge* rs0 = FindEdge(s, o0);
    Edge* o0r = FindEdge(o0, r);
    Edge* ro1 = FindEdge(r, o1);
    Edge* o1s = FindEdge(o1, s);
    for (Edge* x : {rs0, o0r, ro1, o1s})
        if (x)
            x->flags |= Examine;
    e->flags &= ~Examine;
    // An angle of 180 degrees or more at r or s would put the new edge on or outside the outline
    // and collapse or fold a face.
    const double limit = 179.95 * std::numbers::pi / 180.0;
    if (a > limit || b > limit || opposite < std::max(a, b))
        return false;
    if (!rs0 || !o0r || !ro1 || !o1s)
        return false;
    RemoveEdge(r, e);
    RemoveEdge(s, e);
    e->n[0] = o1;
    e->n[1] = o0;
    o0->edges.push_back(e);
    o1->edges.push_back(e);
    f0->n[0] = r;
    f0->n[1] = o1;
    f0->n[2] = o0;
    f0->e[0] = ro1;
    f0->e[1] = e;
    f0->e[2] = o0r;
    f1->n[0] = o1;
    f1->n[1] = s;
    f1->n[2] = o0;
    f1->e[0] = o1s;
    f1->e[1] = rs0;
    f1->e[2] = e;
    ReplaceFace(ro1, f1, f0);
    ReplaceFace(rs0, f0, f1);
    ComputeNormal(f0);
    ComputeNormal(f1);
    return true;
}

double Mesh::Refine(int flipMode) {
    for (auto& e : m_edges)
        e->flags |= Examine;
    for (int level = 0; level < 100; ++level) {
        std::printf("Refinement level %d\n", level);
        int marked = 0;
        auto examine = [&](Edge* e) {
            const double d = EdgeLength(e);
            // The halves of an edge this long are at least 0.625 of the target. With a target of
            // 1, an edge of 2 becomes two of 1, and one of 1.2 is left alone.
            if (d >= 1.25 * Target) {
                bool busy = false;
                // A face gets one split per level. An edge beside a marked one waits for the next
                // level, which is sure to be tried because marked is then not 0, unless the limit
                // of 100 is reached.
                for (const Face* f : e->f)
                    if (f)
                        for (const Edge* other : f->e)
                            busy = busy || (other != e && (other->flags & Split));
                if (!busy) {
                    e->flags |= Split;
                    ++marked;
                }
            } else if (d < Target) {
                e->flags |= Short;
            }
        };
        // Feature edges claim their split first, so that inner edges give way to them.
        for (size_t i = m_edges.size(); i-- > 0;)
            if ((m_edges[i]->flags & Feature) && !(m_edges[i]->flags & Short))
                examine(m_edges[i].get());
        for (size_t i = m_edges.size(); i-- > 0;)
            if (!(m_edges[i]->flags & (Feature | Short)))
                examine(m_edges[i].get());
        // Collected beforehand, since SplitEdge adds to m_edges.
        std::vector<Edge*> toSplit;
        for (size_t i = m_edges.size(); i-- > 0;)
            if (m_edges[i]->flags & Split)
                toSplit.push_back(m_edges[i].get());
        for (Edge* e : toSplit)
            SplitEdge(e);
        std::printf("Swapping edges\n");
        for (int pass = 0; pass < 10; ++pass) {
            bool flipped = false;
            for (size_t i = m_edges.size(); i-- > 0;) {
                Edge* e = m_edges[i].get();
                if (!(e->flags & Feature) && (e->flags & Examine))
                    flipped = FlipEdge(e) || flipped;
            }
            if (!flipped)
                break;
        }
        if (marked == 0)
            break;
    }
    // Flips have changed normals, so features are marked afresh. This also undoes ReleaseFeatures,
    // which therefore has to run between two calls of Refine.
    MarkEdges(flipMode);
    int slivers = 0;
    for (size_t i = m_faces.size(); i-- > 0;)
        slivers += IsSliver(m_faces[i].get());
    const int faces = static_cast<int>(m_faces.size());
    const double percent = faces > 0 ? slivers * 100.0 / faces : 0.0;
    std::printf("Total faces: %d Slivers: %d(%f %%)\n", faces, slivers, percent);
    return faces > 0 ? static_cast<double>(slivers) / faces : 0.0;
}

// Lets folds below the given angle be flipped where a sliver touches them; boundary edges keep
// their mark.
void Mesh::ReleaseFeatures(double degrees) {
    const double c = std::cos(degrees * std::numbers::pi / 180.0);
    for (auto& e : m_edges) {
        if (!e->f[0] || !e->f[1])
            continue;
        if (!IsSliver(e->f[0]) && !IsSliver(e->f[1]))
            continue;
        if (c < std::fabs(Dot(e->f[0]->normal, e->f[1]->normal)))
            e->flags &= ~Feature;
    }
}

void Mesh::Output(dntklTriangleSoup& out) const {
    out = dntklTriangleSoup();
    for (const auto& node : m_nodes)
        out.Points.insert(out.Points.end(), {node->p[0], node->p[1], node->p[2]});
    for (const auto& face : m_faces)
        out.Triangles.insert(out.Triangles.end(),
                             {face->n[0]->number, face->n[1]->number, face->n[2]->number});
}

} // namespace

// Returns 1 with the new surface in out, or 0 with out untouched when the input fails a check. The
// negated length test also rejects NaN.
int RefineSurface(const dntklTriangleSoup& soup, double length, int flipMode, dntklTriangleSoup& out) {
    const int vertices = soup.GetVertexCount();
    if (vertices == 0 || soup.GetTriangleCount() == 0 || !(length >= 1e-6))
        return 0;
    Mesh mesh;
    std::vector<Node*> nodes;
    for (int i = 0; i < vertices; ++i)
        nodes.push_back(mesh.MergeNode(&soup.Points[3 * static_cast<size_t>(i)]));
    for (int t = 0; t < soup.GetTriangleCount(); ++t) {
        const int* c = &soup.Triangles[3 * static_cast<size_t>(t)];
        for (int k = 0; k < 3; ++k)
            if (c[k] < 0 || c[k] >= vertices)
                return 0;
        if (!mesh.AddFace(nodes[static_cast<size_t>(c[0])], nodes[static_cast<size_t>(c[1])],
                          nodes[static_cast<size_t>(c[2])]))
            return 0;
    }
    mesh.Target = length;
    mesh.FeatureAngle = 2.0;
    if (mesh.MarkEdges(flipMode) < 0)
        return 0;
    double fraction = mesh.Refine(flipMode);
    // Above 5 percent slivers, folds below 5 and then 10 degrees are opened for another run: 6
    // slivers in 100 faces trigger it.
    for (double release : {5.0, 10.0}) {
        if (!(fraction > 0.05))
            break;
        mesh.ReleaseFeatures(release);
        fraction = mesh.Refine(flipMode);
    }
    mesh.Output(out);
    return 1;
}
