/*
 * Cuts a set of mesh facets with a plane and turns the cuts into closed section loops. Each facet
 * is reduced to a pair of merged nodes, and walks from node to node over shared facets build
 * chains, which are then joined end to end where their ends meet on the mesh. The chains become
 * loops beside those the caller's list already holds; open ones are joined by nearest ends, and
 * loops that touch a larger one, are too short or run straight are dropped. The order matters:
 * every facet must be crossed before the first walk, because a walk reads the crossings of
 * neighbouring facets.
 */
#include "thickness/section/dntklSectionAssembly.h"

#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/section/dntklSectionLoop.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

struct Chain;

/// Points where facets cross the plane, merged within 5e-4.
struct Node {
    double p[3];
    // Facets whose crossing ends here, in crossing order. A facet that meets the plane in a single
    // point is listed twice.
    std::vector<const dntklLibFacet*> facets;
    // Set by Append and not cleared again, so a node is taken by one walk only.
    int used = 0;
    // The chain whose walk took the node. JoinChains moves nodes without updating it, so it is
    // meaningful only during the walks.
    const Chain* chain = nullptr;
};

// The two ends of one facet's cut. Both are the same node when the facet touches the plane at one
// point or its cut is shorter than the merge distance; such a crossing offers no step.
struct Crossing {
    Node* first = nullptr;
    Node* second = nullptr;
};

struct Chain {
    std::vector<Node*> nodes;
    Node* start = nullptr;
    Node* end = nullptr;
    // 1 when the walk came back to its start or the joined ends meet. It is also set on a chain
    // emptied by a join, which takes it out of further joining.
    int closed = 0;
};

// Holds the state of one run. The plane point and normal are borrowed pointers, so the caller's
// arrays must outlive the object.
class Assembly {
public:
    Assembly(const double* p, const double* n, dntklPtrList<dntklLibFacet>& facets)
        : m_point(p), m_normal(n), m_facets(facets.begin(), facets.end()) {}

    void Run(dntklLoopList& loops);

private:
    void CrossFacet(dntklLibFacet* facet);
    Node* NodeAt(const double* p);
    /// The first vertex of the crossing facets within 5e-4 of the node.
    const dntklLibVertex* VertexAt(const Node* node) const;
    const Crossing* CrossingOf(const dntklLibFacet* facet) const;
    /// Next node of the walk; closes the chain when a facet leads back to its start.
    Node* Next(Chain& chain, Node* cur);
    bool TryFacet(Chain& chain, Node* cur, const dntklLibFacet* facet, Node*& next, bool& stop);
    void Walk(Chain& chain, Node* start);
    bool Meet(const Node* a, const Node* b) const;
    void JoinChains();

    const double* m_point;
    const double* m_normal;
    std::vector<dntklLibFacet*> m_facets;
    // Nodes are held by pointer so that their addresses survive growth of the vector; crossings
    // and chains keep plain pointers to them.
    std::vector<std::unique_ptr<Node>> m_nodes;
    std::unordered_map<const dntklLibFacet*, Crossing> m_crossings;
    std::vector<std::unique_ptr<Chain>> m_chains;
};

bool InChain(const Chain& chain, const Node* node) {
    return node->chain == &chain;
}

void Append(Chain& chain, Node* node) {
    chain.nodes.push_back(node);
    node->chain = &chain;
    node->used = 1;
}

// Returns the first node within reach, not the nearest, and a node keeps the position of its first
// point. Points at 0, 0.0004 and 0.0008 on a line therefore give two nodes: the second merges into
// the first, while the third is 0.0008 from it and gets its own.
Node* Assembly::NodeAt(const double* p) {
    for (const auto& node : m_nodes)
        if (dntkl::PointDistance(node->p, p) < 5e-4)
            return node.get();
    auto node = std::make_unique<Node>();
    std::copy(p, p + 3, node->p);
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

void Assembly::CrossFacet(dntklLibFacet* facet) {
    dntklLibVertex* const* v = facet->GetLibVertices();
    const double* corners[3] = {v[0]->Position(), v[1]->Position(), v[2]->Position()};
    double first[3], second[3];
    bool hasFirst = false, hasSecond = false;
    bool inPlane[3];
    for (int e = 0; e < 3; ++e) {
        double out[3];
        const int answer = dntkl::IntersectSegmentPlane(corners[e], corners[(e + 1) % 3], m_point, m_normal,
                                                        out, dntklLengthTolerance);
        // Answer 4 marks the edge as lying in the plane and supplies no point here; answers 1 to 3
        // supply one in out.
        inPlane[e] = answer == 4;
        if (answer < 1 || answer > 3)
            continue;
        // Two edges sharing a corner on the plane can both report that corner, so a later point
        // counts as the second only if it differs from the first by the tolerance in at least one
        // coordinate.
        if (!hasFirst) {
            std::copy(out, out + 3, first);
            hasFirst = true;
        } else if (!hasSecond && (std::fabs(out[0] - first[0]) >= dntklLengthTolerance ||
                                  std::fabs(out[1] - first[1]) >= dntklLengthTolerance ||
                                  std::fabs(out[2] - first[2]) >= dntklLengthTolerance)) {
            std::copy(out, out + 3, second);
            hasSecond = true;
        }
    }
    if (!hasSecond) {
        // Edge e runs from corner e to corner (e + 1) % 3. An edge in the plane becomes the whole
        // cut and overwrites a single point found before.
        auto take = [&](int a, int b) {
            std::copy(corners[a], corners[a] + 3, first);
            std::copy(corners[b], corners[b] + 3, second);
            hasFirst = hasSecond = true;
        };
        if (inPlane[0]) {
            take(0, 1);
        } else if (!inPlane[1] && !inPlane[2]) {
            // One point only: both ends become that point, so the facet is listed at the node but
            // gives the walk no step.
            std::copy(first, first + 3, second);
            hasSecond = hasFirst;
        } else {
            if (inPlane[1])
                take(1, 2);
            if (inPlane[2])
                take(2, 0);
        }
    }
    if (!hasFirst)
        return;
    Node* a = NodeAt(first);
    a->facets.push_back(facet);
    Node* b = NodeAt(second);
    b->facets.push_back(facet);
    m_crossings[facet] = {a, b};
}

const Crossing* Assembly::CrossingOf(const dntklLibFacet* facet) const {
    auto it = m_crossings.find(facet);
    return it == m_crossings.end() ? nullptr : &it->second;
}

const dntklLibVertex* Assembly::VertexAt(const Node* node) const {
    for (const dntklLibFacet* facet : m_facets)
        for (int i = 0; i < 3; ++i) {
            const dntklLibVertex* v = facet->GetLibVertices()[i];
            if (dntkl::PointDistance(v->Position(), node->p) < 5e-4)
                return v;
        }
    return nullptr;
}

// Tries to leave cur through one facet. True means the search is over: either next holds an unused
// node, or stop is set because the facet leads back to the start and the chain is closed. False
// means the facet has no crossing, is a single point, does not end at cur or leads to a used node.
bool Assembly::TryFacet(Chain& chain, Node* cur, const dntklLibFacet* facet, Node*& next, bool& stop) {
    const Crossing* c = CrossingOf(facet);
    if (!c || c->first == c->second)
        return false;
    // With only two nodes A and B, the facet just crossed also links B to A and would close the
    // chain at once, hence the minimum of three.
    if (chain.nodes.size() >= 3 &&
        ((c->first == cur && c->second == chain.start) || (c->second == cur && c->first == chain.start))) {
        if (!InChain(chain, cur))
            Append(chain, cur);
        chain.closed = 1;
        stop = true;
        return true;
    }
    Node* other = c->first == cur ? c->second : c->second == cur ? c->first : nullptr;
    if (other && !other->used) {
        next = other;
        return true;
    }
    return false;
}

Node* Assembly::Next(Chain& chain, Node* cur) {
    Node* next = nullptr;
    bool stop = false;
    for (const dntklLibFacet* facet : cur->facets)
        if (TryFacet(chain, cur, facet, next, stop))
            return stop ? nullptr : next;
    // Facets that only touch the plane at a mesh vertex carry no step: the vertex's facets do.
    const dntklLibVertex* vertex = VertexAt(cur);
    if (!vertex)
        return nullptr;
    // Facets around the vertex that have no crossing, or whose crossing does not end at cur, are
    // turned down by TryFacet.
    for (const dntklLibFacet* facet : vertex->Facets())
        if (TryFacet(chain, cur, facet, next, stop))
            return stop ? nullptr : next;
    return nullptr;
}

void Assembly::Walk(Chain& chain, Node* start) {
    Node* cur = start;
    // Every step marks a new node used, so the walk ends after at most as many steps as nodes.
    for (size_t guard = 0; guard <= m_nodes.size() + 1; ++guard) {
        Node* next = Next(chain, cur);
        if (!next)
            return;
        // The start is added only once a step from it exists. An isolated node thus leaves the
        // chain empty and itself unused, so a chain with nodes has at least two.
        if (!InChain(chain, cur)) {
            Append(chain, cur);
            if (chain.nodes.size() == 1)
                chain.start = cur;
        }
        cur = next;
        if (!InChain(chain, next)) {
            Append(chain, next);
            chain.end = next;
        }
    }
}

// Tells whether two nodes can be neighbours on the mesh. The tests go from cheap to costly: a
// facet listed at both nodes, a facet around the mesh vertex at either node, a facet common to
// both vertices, and last a scan for one facet that contains both points.
bool Assembly::Meet(const Node* a, const Node* b) const {
    auto shares = [](const std::vector<const dntklLibFacet*>& list, const dntklLibFacet* facet) {
        return std::find(list.begin(), list.end(), facet) != list.end();
    };
    for (const dntklLibFacet* facet : a->facets)
        if (shares(b->facets, facet))
            return true;
    const dntklLibVertex* va = VertexAt(a);
    const dntklLibVertex* vb = VertexAt(b);
    if (va)
        for (const dntklLibFacet* facet : va->Facets())
            if (shares(b->facets, facet))
                return true;
    if (vb)
        for (const dntklLibFacet* facet : vb->Facets())
            if (shares(a->facets, facet))
                return true;
    if (va && vb)
        for (const dntklLibFacet* facet : va->Facets())
            if (vb->Facets().Contains(facet))
                return true;
    for (const dntklLibFacet* facet : m_facets) {
        dntklLibVertex* const* v = facet->GetLibVertices();
        if (dntkl::IsPointInTriangle(a->p, v[0]->Position(), v[1]->Position(), v[2]->Position()) &&
            dntkl::IsPointInTriangle(b->p, v[0]->Position(), v[1]->Position(), v[2]->Position()))
            return true;
    }
    return false;
}

void Assembly::JoinChains() {
    auto open = [](const Chain& c) { return !c.nodes.empty() && !c.closed; };
    // A chain takes in at most one other in its turn of a pass, so a contour in many pieces needs
    // several passes; five is the limit.
    for (int pass = 0; pass < 5; ++pass) {
        if (std::none_of(m_chains.begin(), m_chains.end(), [&](const auto& c) { return open(*c); }))
            return;
        for (auto& a : m_chains) {
            if (!open(*a))
                continue;
            for (auto& b : m_chains) {
                if (b == a || !open(*b))
                    continue;
                std::vector<Node*>& an = a->nodes;
                std::vector<Node*>& bn = b->nodes;
                if (Meet(an.front(), bn.front())) {
                    // For a contour A-B-C-D walked as {B, A} and {C, D}, the fronts B and C meet;
                    // reversing the first and adding the second gives A, B, C, D.
                    std::reverse(an.begin(), an.end());
                    an.insert(an.end(), bn.begin(), bn.end());
                } else if (Meet(an.front(), bn.back())) {
                    an.insert(an.begin(), bn.begin(), bn.end());
                } else if (Meet(an.back(), bn.front())) {
                    an.insert(an.end(), bn.begin(), bn.end());
                } else if (Meet(an.back(), bn.back())) {
                    an.insert(an.end(), bn.rbegin(), bn.rend());
                } else {
                    continue;
                }
                // The absorbed chain stays in m_chains, empty and marked closed, so that the
                // iteration stays valid; Run skips it.
                bn.clear();
                b->closed = 1;
                a->start = an.front();
                a->end = an.back();
                a->closed = Meet(a->start, a->end) ? 1 : 0;
                break;
            }
        }
    }
}

// Shoelace area in a frame of the plane, with the last point linked to the first. The absolute
// value makes it independent of the loop's direction: a unit square sums to 2 or -2 and gives 1
// either way.
double ProjectedArea(const dntklSectionLoop& loop, const double* normal) {
    if (loop.GetPointCount() == 0)
        return 0.0;
    dntklPlaneFrame frame;
    const dntklLoopPoint& first = loop.FirstPoint();
    const double origin[3] = {first.x, first.y, first.z};
    frame.SetFromNormal(normal, origin);
    std::vector<double> xy;
    loop.ProjectTo2D(frame, xy);
    const size_t n = xy.size() / 2;
    double sum = 0.0;
    for (size_t k = 0; k < n; ++k) {
        const size_t l = (k + 1) % n;
        sum += xy[2 * k] * xy[2 * l + 1] - xy[2 * k + 1] * xy[2 * l];
    }
    return std::fabs(sum / 2.0);
}

/// Unit b - a and c - b of three consecutive points, and whether either is zero.
bool TurnAt(const dntklLoopPoint& a, const dntklLoopPoint& b, const dntklLoopPoint& c, double& angle) {
    double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    double v[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
    dntkl::NormaliseVector(u);
    dntkl::NormaliseVector(v);
    auto zero = [](const double* w) {
        return std::fabs(w[0]) < dntklDirectionTolerance && std::fabs(w[1]) < dntklDirectionTolerance &&
               std::fabs(w[2]) < dntklDirectionTolerance;
    };
    if (zero(u) || zero(v))
        return true;
    // 0 means straight on and 180 a full reversal. When the function returns true, angle is left
    // as the caller set it.
    angle = dntkl::AngleBetween(u, v);
    return false;
}

// Looks at consecutive triples without wrapping round the end. A loop of one or two points has no
// triple and counts as straight, while an empty one does not.
bool IsStraight(const dntklSectionLoop& loop) {
    const int n = loop.GetPointCount();
    if (n == 0)
        return false;
    for (int i = 0; i + 2 < n; ++i) {
        double angle = 0.0;
        if (TurnAt(loop.GetPoint(i), loop.GetPoint(i + 1), loop.GetPoint(i + 2), angle))
            continue;
        if (std::fabs(angle) >= dntklAngleTolerance && std::fabs(angle - 180.0) >= dntklAngleTolerance)
            return false;
    }
    return true;
}

// Removes the middle point of a triple that doubles back or has a zero step. In (0,0), (2,0),
// (1,0) the directions are opposite, so (2,0) goes. The first and last points are never marked.
void RemoveReversingPoints(dntklSectionLoop& loop) {
    const int n = loop.GetPointCount();
    std::vector<int> marked(static_cast<size_t>(n), 0);
    for (int i = 0; i + 2 < n; ++i) {
        double angle = 0.0;
        if (TurnAt(loop.GetPoint(i), loop.GetPoint(i + 1), loop.GetPoint(i + 2), angle) ||
            (angle > 179.0 && angle < 181.0))
            marked[static_cast<size_t>(i) + 1] = 1;
    }
    // The marks refer to the positions before any removal, so points are removed from the back to
    // keep the lower indices valid.
    for (int i = n - 1; i >= 0; --i)
        if (marked[static_cast<size_t>(i)])
            loop.RemovePoint(i);
}

/// The loops of the list being assembled, in its order, each slot its loop's owner.
using OwnedLoops = std::vector<std::unique_ptr<dntklSectionLoop>>;

// Joins open loops end to end, nearest ends first for each loop in turn. Loops of fewer than three
// points count as open even if flagged closed. An absorbed loop is deleted from the list, so
// pointers to it become invalid.
void JoinOpenLoops(OwnedLoops& loops) {
    std::vector<dntklSectionLoop*> working;
    for (const std::unique_ptr<dntklSectionLoop>& loop : loops)
        if (!loop->IsClosed() || loop->GetPointCount() < 3) {
            loop->SetClosed(0);
            working.push_back(loop.get());
        }
    auto distance = [](const dntklLoopPoint& a, const dntklLoopPoint& b) {
        const double d[3] = {a.x - b.x, a.y - b.y, a.z - b.z};
        return dntkl::VectorLength(d);
    };
    for (int pass = 0; pass < 20 && !working.empty(); ++pass) {
        for (size_t i = 0; i < working.size(); ++i) {
            dntklSectionLoop* x = working[i];
            if (x->IsClosed() || x->GetPointCount() == 0)
                continue;
            const double a = distance(x->FirstPoint(), x->LastPoint());
            double best = 1e15;
            int bestCase = 0;
            size_t bestIndex = 0;
            for (size_t j = 0; j < working.size(); ++j) {
                dntklSectionLoop* y = working[j];
                if (j == i || y->IsClosed() || y->GetPointCount() == 0)
                    continue;
                const double c[4] = {
                    distance(x->FirstPoint(), y->FirstPoint()), distance(x->FirstPoint(), y->LastPoint()),
                    distance(x->LastPoint(), y->FirstPoint()), distance(x->LastPoint(), y->LastPoint())};
                // A later pair must be nearer by more than the tolerance, so near ties keep the
                // pair found first.
                for (int k = 0; k < 4; ++k)
                    if (c[k] < best - dntklLengthTolerance) {
                        best = c[k];
                        bestCase = k + 2;
                        bestIndex = j;
                    }
            }
            // Joins only when another loop's end is nearer than the loop's own other end: with an
            // own gap of 0.2 and a nearest end at 0.5 the loop is left alone. A single-point loop
            // has a gap of 0, so it never takes in another but can be taken in.
            if (bestCase == 0 || !(a > best))
                continue;
            dntklSectionLoop* y = working[bestIndex];
            // Cases 2 to 5 are first-first, first-last, last-first and last-last, naming the end
            // of x before that of y. The reversals in cases 3 and 5 depend on the order in which
            // PrependPoints and AppendPoints add points.
            switch (bestCase) {
            case 2:
                x->PrependPoints(*y);
                break;
            case 3:
                y->Reverse();
                x->PrependPoints(*y);
                break;
            case 4:
                x->AppendPoints(*y);
                break;
            default:
                y->Reverse();
                x->AppendPoints(*y);
                break;
            }
            working.erase(working.begin() + static_cast<long>(bestIndex));
            std::erase_if(loops,
                          [y](const std::unique_ptr<dntklSectionLoop>& loop) { return loop.get() == y; });
            // The merged loop is looked at again from its (possibly moved) position.
            if (bestIndex < i)
                --i;
            // With i = 2 and bestIndex = 0, i drops to 0 and the loop's increment makes it 1,
            // where x now sits. At i = 0 the unsigned value wraps and the increment brings it back
            // to 0. Each join shortens working, so this repetition ends.
            --i;
        }
    }
}

void Assembly::Run(dntklLoopList& loops) {
    for (dntklLibFacet* facet : m_facets) {
        CrossFacet(facet);
        facet->SetVisitedMark(0);
    }
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        Node* node = m_nodes[i].get();
        if (node->used)
            continue;
        auto chain = std::make_unique<Chain>();
        chain->start = node;
        Walk(*chain, node);
        if (!chain->nodes.empty())
            m_chains.push_back(std::move(chain));
    }
    JoinChains();

    // The list's loops are the assembly's to merge and delete until the ones kept go back to it.
    OwnedLoops list;
    for (dntklSectionLoop* loop : loops.Loops())
        list.emplace_back(loop);
    loops.Loops().clear();
    for (const auto& chain : m_chains) {
        if (chain->nodes.empty())
            continue;
        auto loop = std::make_unique<dntklSectionLoop>();
        loop->SetClosed(chain->closed);
        for (const Node* node : chain->nodes)
            loop->AddPointUnique(node->p[0], node->p[1], node->p[2]);
        list.push_back(std::move(loop));
    }
    JoinOpenLoops(list);

    // Loops are only marked here, so a doomed loop still competes: if B touches the larger C and
    // the smaller A, both A and B go. With equal areas the later loop is dropped.
    std::vector<char> doomed(list.size(), 0);
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[i]->Touches(*list[j])) {
                const double ai = ProjectedArea(*list[i], m_normal);
                const double aj = ProjectedArea(*list[j], m_normal);
                doomed[ai < aj ? i : j] = 1;
            }
    OwnedLoops kept;
    for (size_t i = 0; i < list.size(); ++i) {
        if (doomed[i] || list[i]->GetPointCount() < 3)
            continue;
        // Merging duplicates can leave fewer than three points after the count was checked;
        // IsStraight then rejects a loop of one or two.
        list[i]->RemoveDuplicates(5e-5);
        if (IsStraight(*list[i]))
            continue;
        kept.push_back(std::move(list[i]));
    }
    for (std::unique_ptr<dntklSectionLoop>& loop : kept) {
        RemoveReversingPoints(*loop);
        // Ownership passes back to the caller's list; loops not kept are deleted with the local
        // lists.
        loops.Add(loop.release());
    }
}

} // namespace

// Adds the section's loops to the given list and returns 0 in every case. Loops already in the
// list take part in joining and dropping, so pointers to them may be invalid afterwards. The
// visited mark of each facet is set to 0.
int AssembleSectionLoops(const double* planePoint, const double* normal, dntklPtrList<dntklLibFacet>& facets,
                         dntklLoopList& loops) {
    Assembly assembly(planePoint, normal, facets);
    assembly.Run(loops);
    return 0;
}
