/*
 * Indexes facets in a binary tree of boxes and answers ray, nearest facet and inscribed sphere
 * queries on it. Facets go in through AddFacet, and Finish then tightens the leaf boxes that the
 * queries prune with. Ray and sphere searches begin at the leaves holding the start point and
 * climb through the parents, entering other subtrees only where their boxes are met; the nearest
 * facet search descends from the node it is called on. The sphere search stores interim values on
 * the facets, their vertices and edges, so searches over the same body must not overlap in time.
 */
#include "thickness/index/dntklKdTreeGrid.h"

#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklSphereCalculation.h"

#include <algorithm>
#include <cmath>

namespace {

// The cast is unchecked, so every entity in the tree has to be a facet.
dntklLibFacet* AsFacet(dntklEntity* entity) {
    return static_cast<dntklLibFacet*>(entity);
}

/// Facet whose three corners and normal go to the ray-triangle test.
int HitFacet(const dntklLibFacet* facet, const double* origin, const double* dir, double& squared) {
    dntklLibVertex* const* v = facet->GetLibVertices();
    return dntkl::RayTriangleHit(origin, dir, v[0]->Position(), v[1]->Position(), v[2]->Position(),
                                 facet->Normal(), squared);
}

/// State of one largest-empty-sphere search from a start facet.
struct SphereSearch {
    dntklLibFacet* start;
    double centroid[3];
    double origin[3];
    double dir[3];
    double radius;
    // Facets whose stored values ResetCaches has to clear.
    std::vector<dntklLibFacet*> touched;

    bool Overlaps(const kdTree* node) const {
        double centre[3];
        for (int i = 0; i < 3; ++i)
            centre[i] = origin[i] + radius * dir[i];
        return dntkl::SphereMeetsBox(centre, radius, node->Box());
    }

    // Lowers the radius to the candidate and notes the facet as opposite to the start; true only
    // if the radius shrank. The facet is recorded even when it does not limit the sphere.
    bool Limit(dntklLibFacet* other, double candidate) {
        touched.push_back(other);
        if (!(radius > candidate))
            return false;
        radius = candidate;
        start->SetOppositeFacet(other);
        return true;
    }

    bool SameSurface(const dntklLibFacet* other) const {
        const dntklLibFace* a = start->GetLibFace();
        const dntklLibFace* b = other->GetLibFace();
        return a->GetSurfaceKind() == 2 && b->GetSurfaceKind() == 2 &&
               a->GetSurfaceTag() == b->GetSurfaceTag();
    }

    // Applies only to a start facet with the corner flag. Neighbours across an edge are left out,
    // but one sharing just a vertex is left out only if that vertex has exactly the coordinates of
    // the centroid.
    bool CornerExcludes(const dntklLibFacet* other) const {
        if (!start->GetCornerFlag())
            return false;
        if (other->GetSharedEdge(start))
            return true;
        const dntklLibVertex* shared = other->GetSharedVertex(start);
        if (!shared)
            return false;
        const double* p = shared->Position();
        return p[0] == centroid[0] && p[1] == centroid[1] && p[2] == centroid[2];
    }

    bool LeafTest(const kdTree* leaf) {
        bool improved = false;
        for (dntklEntity* entity : leaf->Entities()) {
            dntklLibFacet* other = AsFacet(entity);
            if (other == start || other->IsSliver())
                continue;
            const double cached = other->GetSphereCandidate();
            // -1 means that nothing is stored yet and -2 that the facet is to be skipped. Any
            // other value is a radius: with 5 as the current radius a stored 3 lowers it to 3,
            // while a stored 6 changes nothing.
            if (cached != -1.0) {
                if (cached == -2.0 || cached >= radius)
                    continue;
                radius = cached;
                start->SetOppositeFacet(other);
                improved = true;
                continue;
            }
            double candidate = 0.0;
            if (SameSurface(other)) {
                // On a shared surface no contact is calculated: the face's flag either drops the
                // facet or lets the surface's own radius be the candidate.
                if (start->GetFace()->GetSurfaceFlag() != 0) {
                    touched.push_back(other);
                    continue;
                }
                candidate = start->GetFace()->GetSurfaceRadius();
            } else {
                if (CornerExcludes(other))
                    continue;
                dntklSphereCalculation calculation(centroid, start->Normal(), other);
                if (!calculation.ContactRadius(candidate)) {
                    // Recorded without a contact too, so that whatever the calculation stored is
                    // cleared afterwards.
                    touched.push_back(other);
                    continue;
                }
            }
            // Limit stands first because the other order would skip the call once improved is
            // true; the Traverse calls below are ordered for the same reason.
            improved = Limit(other, candidate) || improved;
        }
        return improved;
    }

    // The node we came from tells the direction: null at the start leaf, the parent on the way
    // down, a child on the way up. Each node is thus entered once per traversal, without marks.
    bool Traverse(kdTree* node, const kdTree* from) {
        if (!node)
            return false;
        bool improved = false;
        if (node->IsLeaf())
            improved = LeafTest(node);
        // Must come before the comparison with the parent: at the root the parent is null as well,
        // and a start there would be taken for a descent.
        if (!from)
            return Traverse(node->Parent(), node) || improved;
        if (from == node->Parent()) {
            for (kdTree* child : {node->Left(), node->Right()})
                if (child && Overlaps(child))
                    improved = Traverse(child, node) || improved;
            return improved;
        }
        // The climb goes first, so the subtrees hanging from the root are searched before the
        // start leaf's own sibling, which then meets the radius already narrowed.
        improved = Traverse(node->Parent(), node) || improved;
        kdTree* other = from == node->Left() ? node->Right() : node->Left();
        if (other && Overlaps(other))
            improved = Traverse(other, node) || improved;
        return improved;
    }

    // The stored values belong to one start facet; left in place, they would be taken as results
    // for the next one.
    void ResetCaches() {
        for (dntklLibFacet* facet : touched) {
            facet->SetSphereCandidate(-1.0);
            dntkl3DEdge* const* edges = facet->GetEdges();
            for (int i = 0; i < 3; ++i) {
                facet->GetLibVertices()[i]->SetValue(-1.0);
                // A side of the facet may have no edge object.
                if (dntkl3DEdge* edge = edges[i])
                    edge->Candidate = -1.0;
            }
        }
    }
};

/// Leaves a ray may reach from a start leaf: up through the parents, down where the ray meets a box.
void WalkRay(kdTree* node, const kdTree* from, const double* origin, const double* dir,
             std::vector<dntklKdTreeGrid*>& out) {
    if (!node)
        return;
    // The start leaf is taken without a box test, while other leaves come here only after their
    // box met the ray.
    if (node->IsLeaf() && !node->IsListEmpty())
        out.push_back(static_cast<dntklKdTreeGrid*>(node));
    auto meets = [&](const kdTree* child) {
        return child && dntkl::DoesRayMeetBox(origin, dir, child->Box());
    };
    if (!from) {
        WalkRay(node->Parent(), node, origin, dir, out);
        return;
    }
    if (from == node->Parent()) {
        if (node->IsLeaf())
            return;
        if (meets(node->Left()))
            WalkRay(node->Left(), node, origin, dir, out);
        if (meets(node->Right()))
            WalkRay(node->Right(), node, origin, dir, out);
        return;
    }
    if (from != node->Left() && from != node->Right())
        return;
    // Climbing first means that the leaves are not listed by distance along the ray, so a caller
    // has to look at all of them.
    WalkRay(node->Parent(), node, origin, dir, out);
    kdTree* other = from == node->Left() ? node->Right() : node->Left();
    if (meets(other))
        WalkRay(other, node, origin, dir, out);
}

} // namespace

dntklKdTreeGrid::dntklKdTreeGrid(dntklLibBody* body) {
    if (!body)
        return;
    double box[6];
    body->GetBox(box);
    SetBox(box);
    m_searchStep = body->GetMeanFacetSize();
    const double extent = std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
    // This is the extent to the power 3/13: an extent of 8192 gives 2, and cubed a minimum volume
    // of about 8. ShouldSplit leaves smaller boxes whole.
    m_minimumVolume = std::pow(std::pow(extent, 1.0 / 13.0), 3.0);
}

// The search step is not handed down, so InscribedSphereRadius is meant for the root.
dntklKdTreeGrid::dntklKdTreeGrid(ChildTag, dntklKdTreeGrid* parent, double minimumVolume)
    : m_minimumVolume(minimumVolume) {
    m_parent = parent;
}

dntklKdTreeGrid::~dntklKdTreeGrid() {
    DeleteChildren();
}

void dntklKdTreeGrid::AddFacet(dntklLibFacet* facet) {
    Insert(facet);
}

// Shrinks each filled leaf to the part of its box that its facets span: a leaf from 0 to 10 with
// facets from 3 to 14 ends as 3 to 10. It has to follow the last AddFacet, because Accepts tests
// against the same box. Empty leaves and inner nodes keep theirs.
void dntklKdTreeGrid::Finish() {
    if (!IsLeaf()) {
        if (m_left)
            m_left->Finish();
        if (m_right)
            m_right->Finish();
        return;
    }
    if (m_entities.IsEmpty())
        return;
    double bounds[6];
    (*m_entities.begin())->GetBox(bounds);
    for (const dntklEntity* entity : m_entities) {
        double box[6];
        entity->GetBox(box);
        dntkl::BoxUnion(bounds, box, bounds);
    }
    for (int i = 0; i < 3; ++i) {
        m_box[i] = std::max(m_box[i], bounds[i]);
        m_box[i + 3] = std::min(m_box[i + 3], bounds[i + 3]);
    }
}

void dntklKdTreeGrid::CollectStartLeaves(const double* point, std::vector<kdTree*>& leaves) {
    // CollectLeaves takes an entity, so the point is wrapped in a temporary vertex.
    const dntklLibVertex probe(point[0], point[1], point[2], 0, 0);
    CollectLeaves(&probe, leaves);
}

std::vector<std::vector<dntklKdTreeGrid*>> dntklKdTreeGrid::RayLeaves(const double* origin,
                                                                      const double* dir) {
    std::vector<kdTree*> starts;
    CollectStartLeaves(origin, starts);
    // One walk for each start leaf. Walks may share leaves, which costs repeated tests but does
    // not change the nearest or farthest hit; without a start leaf there are no walks and no hit.
    std::vector<std::vector<dntklKdTreeGrid*>> walks(starts.size());
    for (size_t i = 0; i < starts.size(); ++i)
        WalkRay(starts[i], nullptr, origin, dir, walks[i]);
    return walks;
}

dntklLibFacet* dntklKdTreeGrid::RayCast(const double* origin, const double* dir, const dntklOperationParams*,
                                        double& squared, const dntklLibFacet* ignore) {
    squared = 1e9;
    dntklLibFacet* best = nullptr;
    for (const auto& walk : RayLeaves(origin, dir)) {
        for (const dntklKdTreeGrid* leaf : walk) {
            for (dntklEntity* entity : leaf->m_entities) {
                dntklLibFacet* facet = AsFacet(entity);
                double hit = 0.0;
                if (facet == ignore || !HitFacet(facet, origin, dir, hit))
                    continue;
                // The comparison is strict, so of equally near facets the first one met stays; a
                // squared distance of 1e9 or more is not reported.
                if (hit < squared) {
                    squared = hit;
                    best = facet;
                }
            }
        }
    }
    return best;
}

dntklLibFacet* dntklKdTreeGrid::LastHitOnSegment(const double* origin, const double* dir, double& squared) {
    // Starts below any squared distance so that the first hit is taken; it keeps this value when
    // nothing is hit. No facet is ignored here, so one at the origin can be the answer.
    squared = -1e9;
    dntklLibFacet* best = nullptr;
    for (const auto& walk : RayLeaves(origin, dir)) {
        for (const dntklKdTreeGrid* leaf : walk) {
            for (dntklEntity* entity : leaf->m_entities) {
                dntklLibFacet* facet = AsFacet(entity);
                double hit = 0.0;
                if (HitFacet(facet, origin, dir, hit) && hit > squared) {
                    squared = hit;
                    best = facet;
                }
            }
        }
    }
    return best;
}

namespace {

int FindInNode(kdTree* node, const double* centre, double& radius, dntklLibFacet*& facet, double tolerance) {
    // The radius is already finer than the tolerance, so no closer facet is looked for.
    if (tolerance > radius)
        return 1;
    if (!dntkl::SphereMeetsBox(centre, radius, node->Box()))
        return 0;
    if (node->IsLeaf()) {
        dntklLibFacet* found = nullptr;
        for (dntklEntity* entity : node->Entities()) {
            dntklLibFacet* candidate = AsFacet(entity);
            dntklLibVertex* const* v = candidate->GetLibVertices();
            if (dntkl::IsCloserToTriangle(centre, v[0]->Position(), v[1]->Position(), v[2]->Position(),
                                          radius, tolerance))
                found = candidate;
        }
        if (!found)
            return 0;
        facet = found;
        return 1;
    }
    int answer = 0;
    // Both children are visited in turn; a find on the right leaves a smaller sphere for the left
    // one's box test.
    if (node->Right())
        answer |= FindInNode(node->Right(), centre, radius, facet, tolerance);
    if (node->Left())
        answer |= FindInNode(node->Left(), centre, radius, facet, tolerance);
    return answer;
}

} // namespace

int dntklKdTreeGrid::FindFacetInSphere(const double* centre, double& radius, dntklLibFacet*& facet,
                                       double tolerance) {
    // A search that starts below the tolerance answers without a facet; callers only see real finds.
    facet = nullptr;
    FindInNode(this, centre, radius, facet, tolerance);
    return facet != nullptr;
}

dntklLibFacet* dntklKdTreeGrid::FindFacetAt(const double* centre, double& radius) {
    dntklLibFacet* facet = nullptr;
    FindFacetInSphere(centre, radius, facet, dntklLengthTolerance);
    return facet;
}

// Starts from half the distance between start and end and widens until some facet limits the
// sphere. With a distance of 8 and a step of 1 the radii tried are 5, 6 and so on up to 10; -1
// means that none was limited. Unlike the default search it leaves end unmoved.
double dntklKdTreeGrid::InscribedSphereRadius(const dntklOperationParams*, dntklLibFacet* facet,
                                              const double* start, double* end) {
    SphereSearch search;
    search.start = facet;
    facet->GetCentroid(search.centroid);
    std::copy(start, start + 3, search.origin);
    const double length = dntkl::PointDistance(start, end);
    if (length > 0.0) {
        for (int i = 0; i < 3; ++i)
            search.dir[i] = (end[i] - start[i]) / length;
    } else {
        // Start and end coincide and give no direction, so the facet's normal serves.
        facet->GetNormal(search.dir);
    }
    search.radius = length / 2.0;

    std::vector<kdTree*> starts;
    CollectStartLeaves(start, starts);
    bool improved = false;
    for (int attempt = 0; attempt < 6 && !improved; ++attempt) {
        search.radius += m_searchStep;
        for (kdTree* leaf : starts) {
            // A traversal from one leaf can reach the whole tree, so the first leaf that gives an
            // improvement is enough. Stored candidates stay valid between attempts, as the contact
            // calculation does not take the radius.
            if (search.Traverse(leaf, nullptr)) {
                improved = true;
                break;
            }
        }
    }
    search.ResetCaches();
    return improved ? search.radius : -1.0;
}

int dntklKdTreeGrid::Accepts(const dntklEntity* entity) const {
    return entity->InBox(m_box);
}

// Splitting needs both a box of at least the minimum volume and more entities than the leaf
// capacity; the volume limit stops facets crowded at one spot from dividing the tree without end.
int dntklKdTreeGrid::ShouldSplit() const {
    const double volume = std::fabs((m_box[3] - m_box[0]) * (m_box[4] - m_box[1]) * (m_box[5] - m_box[2]));
    if (volume < m_minimumVolume)
        return 0;
    return m_entities.GetCount() > m_leafCapacity;
}

// Both children receive the root's minimum volume unchanged, so the limit is the same at every
// depth.
void dntklKdTreeGrid::CreateChildren() {
    m_left.reset(new dntklKdTreeGrid(ChildTag{}, this, m_minimumVolume));
    m_right.reset(new dntklKdTreeGrid(ChildTag{}, this, m_minimumVolume));
}
