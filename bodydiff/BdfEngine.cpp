#include "bodydiff/BdfEngine.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilEdgeEntries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/MilComList.h"

#include <algorithm>
#include <cmath>

namespace bdf {

namespace {

/// Progress stage codes of the candidate search and the matching.
enum Stage {
    kPairsFound = 100,
    kGeometryCompared = 101,
    kGeometryMatches = 102,
    kInteractionDone = 103,
    kStage1Count = 104,
    kStage1Face = 105,
    kStage1Over = 106,
    kStage2Count = 107,
    kStage2Face = 108,
    kStage2Over = 109,
    kStage3Count = 110,
    kStage3Face = 111,
    kStage3Over = 112,
};

/// The overlap test of the candidate search: on each axis the larger low end lies below the
/// smaller high end plus this slack.
constexpr double kBoxSlack = 1e-6;

const BdfOptions& Options() {
    return *BdfGetOptions();
}

bool Near(const mil_vector& a, const mil_vector& b, double tolerance) {
    return mil_vector_distance(&a, &b) < tolerance;
}

/// The angle between two vectors, well conditioned near 0 and pi.
double AngleBetween(const mil_vector& a, const mil_vector& b) {
    mil_vector cross;
    mil_vector_cross(&cross, &a, &b);
    return std::atan2(mil_vector_length(&cross), mil_vector_dot(&a, &b));
}

mil_box Enlarged(const mil_box& box, double by) {
    mil_box out = box;
    for (mil_interval* axis : {&out.x, &out.y, &out.z}) {
        axis->low -= by;
        axis->high += by;
    }
    return out;
}

bool BoxesClash(const mil_box& a, const mil_box& b) {
    const mil_interval* ia[] = {&a.x, &a.y, &a.z};
    const mil_interval* ib[] = {&b.x, &b.y, &b.z};
    for (int i = 0; i < 3; ++i)
        if (std::max(ia[i]->low, ib[i]->low) >= std::min(ia[i]->high, ib[i]->high) + kBoxSlack)
            return false;
    return true;
}

std::vector<MDLEdge> EdgesOf(const MDLFace& face) {
    mil_com_list list;
    mil_face_edges(face, &list);
    std::vector<MDLEdge> edges;
    for (int i = 0; i < list.GetCount(); ++i)
        edges.emplace_back(static_cast<IEdge*>(list.GetAt(i)));
    return edges;
}

struct EdgePoints {
    mil_vector start{}, end{}, mid{};
};

EdgePoints PointsOf(const MDLEdge& edge) {
    return {mil_edge_start_point(edge).value, mil_edge_end_point(edge).value, mil_edge_mid_point(edge).value};
}

/// 1 when the two edges run through the same points in the same direction, -1 in the opposite
/// one, 0 when they are not coincident.
int EdgeAgreement(const EdgePoints& a, const EdgePoints& b, double tolerance) {
    if (!Near(a.mid, b.mid, tolerance))
        return 0;
    if (Near(a.start, b.start, tolerance) && Near(a.end, b.end, tolerance))
        return 1;
    if (Near(a.start, b.end, tolerance) && Near(a.end, b.start, tolerance))
        return -1;
    return 0;
}

void LoopCounts(const MDLFace& face, int* outer, int* inner) {
    mil_com_list outerList, innerList;
    mil_face_loop_lists(face, &outerList, &innerList);
    *outer = outerList.GetCount();
    *inner = innerList.GetCount();
}

/// The vertices of a face, each once.
std::vector<MDLVertex> VerticesOf(const MDLFace& face) {
    std::vector<MDLVertex> vertices;
    for (const MDLEdge& edge : EdgesOf(face))
        for (MDLVertex vertex : {edge.GetStartVertex().value, edge.GetEndVertex().value})
            if (vertex != nullptr && std::find(vertices.begin(), vertices.end(), vertex) == vertices.end())
                vertices.push_back(vertex);
    return vertices;
}

mil_vector PointOf(const MDLVertex& vertex) {
    return vertex.GetPoint().value;
}

/// The face normal where the face comes closest to point.
mil_vector NormalNear(const MDLFace& face, const mil_vector& point) {
    const mil_vector on = mil_face_closest_point(face, point).value;
    return mil_face_normal_at(face, on).value;
}

/// The area that the sheet bodies of the two faces have in common; 0 when the host makes none.
double CommonArea(const MDLFace& a, const MDLFace& b) {
    const MDLBody sheetA = mil_make_face_sheet_body(a);
    const MDLBody sheetB = mil_make_face_sheet_body(b);
    if (sheetA == nullptr || sheetB == nullptr)
        return 0.0;
    mil_com_list bodies;
    if (sheetA.Intersect(sheetB, &bodies).status != MIL_OK)
        return 0.0;
    double area = 0.0;
    for (int i = 0; i < bodies.GetCount(); ++i) {
        const MDLBody body(static_cast<IBody2*>(bodies.GetAt(i)));
        for (MDLFace face = body.GetFirstFace().value; face != nullptr; face = face.GetNext().value)
            area += mil_face_area(face).value;
    }
    return area;
}

} // namespace

int SurfaceClass(const MDLFace& face) {
    int type = 7;
    bool recognised = false;
    if (mil_face_query_surface_type(face, &type, &recognised).status != MIL_OK)
        return -1;
    if (type >= 0 && type <= 3)
        return type;
    if (type >= 4 && type <= 6)
        return 4;
    return -1;
}

std::vector<MDLFace> NeighbourFaces(const MDLFace& face) {
    std::vector<MDLFace> faces;
    for (const MDLEdge& edge : EdgesOf(face)) {
        MDLFace first, second;
        mil_edge_adjacent_faces(edge, &first, &second);
        for (const MDLFace& other : {first, second})
            if (other != nullptr && !(other == face) &&
                std::find(faces.begin(), faces.end(), other) == faces.end())
                faces.push_back(other);
    }
    return faces;
}

Engine::Engine(IFace2* const* facesA, int countA, IFace2* const* facesB, int countB) {
    for (int i = 0; i < countA; ++i)
        m_a.push_back({MDLFace(facesA[i])});
    for (int i = 0; i < countB; ++i)
        m_b.push_back({MDLFace(facesB[i])});
}

void Engine::FindCandidates(std::vector<FaceDiff>* candidates) {
    const double tol = Options().positionTolerance;
    const int countA = CountA();
    const int countB = CountB();
    if (!BdfReportProgress(kStage1Count, countA))
        return;
    for (int i = 0; i < countA; ++i) {
        if (!BdfReportProgress(kStage1Face, i))
            return;
        m_a[i].surfaceClass = SurfaceClass(m_a[i].face);
        m_a[i].box = m_a[i].face.GetBox().value;
    }
    if (!BdfReportProgress(kStage1Over, 0) || !BdfReportProgress(kStage2Count, countB))
        return;
    for (int i = 0; i < countB; ++i) {
        if (!BdfReportProgress(kStage2Face, i))
            return;
        m_b[i].surfaceClass = SurfaceClass(m_b[i].face);
        m_b[i].box = Enlarged(m_b[i].face.GetBox().value, tol);
    }
    if (!BdfReportProgress(kStage2Over, 0) || !BdfReportProgress(kStage3Count, countA))
        return;
    int running = 0;
    for (int surfaceClass = 0; surfaceClass <= 4; ++surfaceClass) {
        for (int i = 0; i < countA; ++i) {
            if (m_a[i].surfaceClass != surfaceClass)
                continue;
            if (!BdfReportProgress(kStage3Face, ++running))
                return;
            const mil_box boxA = Enlarged(m_a[i].box, tol);
            for (int j = 0; j < countB; ++j)
                if (m_b[j].surfaceClass == surfaceClass && BoxesClash(boxA, m_b[j].box))
                    candidates->push_back({i, j});
        }
    }
    if (BdfReportProgress(kStage3Over, 0))
        BdfReportProgress(kPairsFound, static_cast<int>(candidates->size()));
}

bool Engine::MatchSurfaces(const FaceDiff& pair) const {
    const BdfOptions& options = Options();
    const MDLFace& a = m_a[pair.a].face;
    const MDLFace& b = m_b[pair.b].face;
    if (m_a[pair.a].surfaceClass == 0) {
        mil_vector rootA, normalA, rootB, normalB;
        if (mil_face_plane_params(a, &rootA, &normalA).status != MIL_OK ||
            mil_face_plane_params(b, &rootB, &normalB).status != MIL_OK)
            return false;
        const double angle = AngleBetween(normalA, normalB);
        const bool same = angle <= options.angleTolerance;
        const bool opposite = angle >= mil_pi - options.angleTolerance;
        if (!same && !(opposite && !options.checkOrientation))
            return false;
        mil_vector offset;
        mil_vector_subtract(&offset, &rootB, &rootA);
        return std::fabs(mil_vector_dot(&offset, &normalA)) < options.positionTolerance;
    }
    const bool sameSurface =
        m_a[pair.a].surfaceClass == 4 ? mil_faces_on_same_surface(a, b) : mil_faces_same_geometry(a, b);
    if (!sameSurface)
        return false;
    if (!options.checkOrientation)
        return true;
    // The two face normals where the faces come near one point of A's box.
    mil_vector corner;
    mil_box_high_corner(&m_a[pair.a].box, &corner);
    const mil_vector normalA = NormalNear(a, corner);
    const mil_vector normalB = NormalNear(b, corner);
    return mil_vector_dot(&normalA, &normalB) > 0.0;
}

void Engine::Classify(FaceDiff* pair) const {
    const double tol = Options().positionTolerance;
    const MDLFace& a = m_a[pair->a].face;
    const MDLFace& b = m_b[pair->b].face;
    std::vector<EdgePoints> pointsA, pointsB;
    for (const MDLEdge& edge : EdgesOf(a))
        pointsA.push_back(PointsOf(edge));
    for (const MDLEdge& edge : EdgesOf(b))
        pointsB.push_back(PointsOf(edge));

    // Identical: the same loops, every edge of A on an edge of B.
    if (pair->loopRelation == 0 && pointsA.size() == pointsB.size()) {
        std::vector<bool> used(pointsB.size(), false);
        bool all = true;
        for (const EdgePoints& edgeA : pointsA) {
            bool found = false;
            for (size_t j = 0; j < pointsB.size() && !found; ++j)
                if (!used[j] && EdgeAgreement(edgeA, pointsB[j], tol) != 0)
                    used[j] = found = true;
            if (!found) {
                all = false;
                break;
            }
        }
        if (all) {
            pair->result = 0;
            pair->decided = true;
            return;
        }
    }
    // Modified: the boundaries share a corner or one touches the other along an edge.
    for (const EdgePoints& edgeA : pointsA)
        for (const EdgePoints& edgeB : pointsB)
            for (const mil_vector& p : {edgeA.start, edgeA.end})
                for (const mil_vector& q : {edgeB.start, edgeB.end})
                    if (Near(p, q, tol)) {
                        pair->result = 3;
                        pair->decided = true;
                        return;
                    }
    const std::vector<MDLEdge> edgesA = EdgesOf(a);
    const std::vector<MDLEdge> edgesB = EdgesOf(b);
    for (size_t i = 0; i < edgesA.size(); ++i)
        for (size_t j = 0; j < edgesB.size(); ++j)
            if (mil_edge_contains_point(edgesB[j], pointsA[i].mid).value ||
                mil_edge_contains_point(edgesA[i], pointsB[j].mid).value) {
                pair->result = 3;
                pair->decided = true;
                return;
            }
    // Otherwise only an overlap above the caller's ratio makes them modified.
    const double ratio = Options().minOverlapRatio;
    if (ratio >= 0.0) {
        const double smaller = std::min(mil_face_area(a).value, mil_face_area(b).value);
        if (smaller > 0.0 && CommonArea(a, b) / smaller > ratio) {
            pair->result = 3;
            pair->decided = true;
            return;
        }
    }
    pair->result = 2;
    pair->decided = false;
}

bool Engine::EdgeMarked(const MDLEdge& edge) const {
    return m_edgeMarks.count(edge.Get()) != 0;
}

void Engine::MatchEdges(const FaceDiff& pair) {
    const double tol = Options().positionTolerance;
    const std::vector<MDLEdge> edgesA = EdgesOf(m_a[pair.a].face);
    const std::vector<MDLEdge> edgesB = EdgesOf(m_b[pair.b].face);
    for (const MDLEdge& ea : edgesA) {
        const EdgePoints pa = PointsOf(ea);
        for (const MDLEdge& eb : edgesB) {
            if (EdgeMarked(ea) && EdgeMarked(eb))
                continue;
            const int agreement = EdgeAgreement(pa, PointsOf(eb), tol);
            if (agreement == 0)
                continue;
            m_edges.push_back({ea, eb, agreement > 0 ? 0 : 1});
            ++m_edgeMarks[ea.Get()];
            ++m_edgeMarks[eb.Get()];
        }
    }
}

void Engine::ClassifyLeftoverEdges() {
    if (Options().requireSameLoops)
        return;
    const double tol = Options().positionTolerance;
    for (const FaceInfo& fa : m_a) {
        for (const MDLEdge& ea : EdgesOf(fa.face)) {
            if (EdgeMarked(ea))
                continue;
            const EdgePoints pa = PointsOf(ea);
            bool any = false;
            for (const FaceInfo& fb : m_b) {
                for (const MDLEdge& eb : EdgesOf(fb.face)) {
                    if (EdgeMarked(eb))
                        continue;
                    const EdgePoints pb = PointsOf(eb);
                    bool touch = false;
                    for (const mil_vector& p : {pa.start, pa.end})
                        for (const mil_vector& q : {pb.start, pb.end})
                            touch = touch || Near(p, q, tol);
                    if (touch) {
                        m_edges.push_back({ea, eb, 1});
                        any = true;
                    }
                }
            }
            // Marked only now, so that one side-A edge can take several side-B edges.
            for (size_t k = 0; k < m_edges.size(); ++k)
                if (m_edges[k].a == ea && m_edges[k].b != nullptr)
                    ++m_edgeMarks[m_edges[k].b.Get()];
            if (!any)
                m_edges.push_back({ea, MDLEdge(), 2});
            ++m_edgeMarks[ea.Get()];
        }
    }
    for (const FaceInfo& fb : m_b)
        for (const MDLEdge& eb : EdgesOf(fb.face))
            if (!EdgeMarked(eb)) {
                m_edges.push_back({MDLEdge(), eb, 2});
                ++m_edgeMarks[eb.Get()];
            }
}

void Engine::MatchFaces() {
    const BdfOptions& options = Options();
    std::vector<FaceDiff> candidates;
    FindCandidates(&candidates);

    int handled = 0;
    for (const FaceDiff& candidate : candidates) {
        if (MatchSurfaces(candidate))
            m_pairs.push_back(candidate);
        if (!BdfReportProgress(kGeometryCompared, ++handled))
            break;
    }
    for (size_t i = 0; i < m_pairs.size();) {
        FaceDiff& pair = m_pairs[i];
        int outerA, innerA, outerB, innerB;
        LoopCounts(m_a[pair.a].face, &outerA, &innerA);
        LoopCounts(m_b[pair.b].face, &outerB, &innerB);
        pair.loopRelation = (outerA == outerB && innerA == innerB) ? 0 : 1;
        if (options.requireSameLoops && pair.loopRelation != 0)
            m_pairs.erase(m_pairs.begin() + static_cast<long>(i));
        else
            ++i;
    }
    if (BdfReportProgress(kGeometryMatches, static_cast<int>(m_pairs.size()))) {
        int running = 0;
        for (FaceDiff& pair : m_pairs) {
            Classify(&pair);
            if (options.compareEdges && pair.decided)
                MatchEdges(pair);
            if (!BdfReportProgress(kInteractionDone, ++running))
                break;
        }
    }
    if (options.compareEdges)
        ClassifyLeftoverEdges();
    m_pairs.erase(
        std::remove_if(m_pairs.begin(), m_pairs.end(), [](const FaceDiff& p) { return !p.decided; }),
        m_pairs.end());
}

std::vector<int> Engine::PairsOf(int side, int face) const {
    std::vector<int> found;
    for (size_t i = 0; i < m_pairs.size(); ++i)
        if ((side == 0 ? m_pairs[i].a : m_pairs[i].b) == face)
            found.push_back(static_cast<int>(i));
    return found;
}

void Engine::ErasePair(size_t index) {
    m_pairs.erase(m_pairs.begin() + static_cast<long>(index));
}

bool Engine::ContactNotOpposed(const FaceDiff& pair) const {
    // The faces either share part of their area or meet along their boundary; a pair that only
    // touches at a vertex from the far side shares neither.
    const MDLFace& a = m_a[pair.a].face;
    const MDLFace& b = m_b[pair.b].face;
    for (const MDLFace& inner : {a, b}) {
        const MDLFace& outer = (inner == a) ? b : a;
        const mil_vector p = mil_face_interior_point(inner);
        if (mil_face_contains_point(outer, p, false).value)
            return true;
    }
    const double tol = Options().positionTolerance;
    for (const MDLEdge& ea : EdgesOf(a))
        for (const MDLEdge& eb : EdgesOf(b))
            if (EdgeAgreement(PointsOf(ea), PointsOf(eb), tol) != 0 ||
                mil_edge_contains_point(eb, mil_edge_mid_point(ea).value).value ||
                mil_edge_contains_point(ea, mil_edge_mid_point(eb).value).value)
                return true;
    return false;
}

void Engine::ResolveMultiplePairs() {
    std::vector<int> ambiguous[2];
    for (int side = 0; side < 2; ++side) {
        const int count = side == 0 ? CountA() : CountB();
        for (int f = 0; f < count; ++f) {
            std::vector<int> mine = PairsOf(side, f);
            if (mine.empty()) {
                (side == 0 ? m_unmatchedA : m_unmatchedB).push_back(f);
                continue;
            }
            if (mine.size() < 2)
                continue;
            int keep = -1;
            for (int index : mine)
                if (m_pairs[index].result == 0) {
                    keep = index;
                    break;
                }
            if (keep < 0) {
                ambiguous[side].push_back(f);
                continue;
            }
            // The identical pair wins; partners left without a pair are unmatched.
            const FaceDiff kept = m_pairs[keep];
            for (auto it = mine.rbegin(); it != mine.rend(); ++it) {
                if (*it == keep)
                    continue;
                const int other = side == 0 ? m_pairs[*it].b : m_pairs[*it].a;
                ErasePair(*it);
                if (PairsOf(1 - side, other).empty())
                    (side == 0 ? m_unmatchedB : m_unmatchedA).push_back(other);
            }
            (void)kept;
        }
    }
    std::vector<int> split[2];
    for (int side = 0; side < 2; ++side) {
        for (int f : ambiguous[side]) {
            std::vector<int> mine = PairsOf(side, f);
            for (auto it = mine.rbegin(); it != mine.rend(); ++it)
                if (!ContactNotOpposed(m_pairs[*it])) {
                    const int other = side == 0 ? m_pairs[*it].b : m_pairs[*it].a;
                    ErasePair(*it);
                    if (PairsOf(1 - side, other).empty())
                        (side == 0 ? m_unmatchedB : m_unmatchedA).push_back(other);
                }
            if (PairsOf(side, f).size() > 1)
                split[side].push_back(f);
            else if (PairsOf(side, f).empty())
                (side == 0 ? m_unmatchedA : m_unmatchedB).push_back(f);
        }
    }
    if (Options().mergeSplitFaces)
        MergeSplitFaces(split[0], split[1]);
    for (std::vector<int>* list : {&m_unmatchedA, &m_unmatchedB}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
}

void Engine::MergeSplitFaces(const std::vector<int>& splitA, const std::vector<int>& splitB) {
    const double tol = mil_pos_tol;
    for (int side = 0; side < 2; ++side) {
        for (int f : side == 0 ? splitA : splitB) {
            const std::vector<int> mine = PairsOf(side, f);
            std::vector<int> group;
            for (int index : mine) {
                const int other = side == 0 ? m_pairs[index].b : m_pairs[index].a;
                if (std::find(group.begin(), group.end(), other) == group.end())
                    group.push_back(other);
            }
            if (group.size() != 2)
                continue;
            const std::vector<FaceInfo>& others = side == 0 ? m_b : m_a;
            const MDLFace& first = others[group[0]].face;
            const MDLFace& second = others[group[1]].face;
            const std::vector<MDLEdge> secondEdges = EdgesOf(second);
            std::vector<MDLEdge> shared;
            for (const MDLEdge& edge : EdgesOf(first))
                if (std::find(secondEdges.begin(), secondEdges.end(), edge) != secondEdges.end())
                    shared.push_back(edge);
            if (shared.empty())
                continue;

            auto pair = std::make_unique<BdfFacePair>(0);
            const MDLFace& single = (side == 0 ? m_a : m_b)[f].face;
            if (side == 0) {
                pair->AddFaceA(single.Get());
                pair->AddFaceB(first.Get());
                pair->AddFaceB(second.Get());
            } else {
                pair->AddFaceA(first.Get());
                pair->AddFaceA(second.Get());
                pair->AddFaceB(single.Get());
            }
            // Identical when the outline of the two group faces, without the ends of the edges
            // between them, has exactly the corners of the single face.
            std::vector<MDLVertex> corners;
            for (const MDLEdge& edge : shared)
                for (MDLVertex vertex : {edge.GetStartVertex().value, edge.GetEndVertex().value})
                    if (vertex != nullptr &&
                        std::find(corners.begin(), corners.end(), vertex) == corners.end())
                        corners.push_back(vertex);
            std::vector<MDLVertex> outline = VerticesOf(first);
            for (const MDLVertex& vertex : VerticesOf(second))
                if (std::find(outline.begin(), outline.end(), vertex) == outline.end())
                    outline.push_back(vertex);
            auto removeAt = [&](const mil_vector& point) {
                for (auto it = outline.begin(); it != outline.end(); ++it)
                    if (Near(PointOf(*it), point, tol)) {
                        outline.erase(it);
                        return true;
                    }
                return false;
            };
            for (const MDLVertex& corner : corners)
                removeAt(PointOf(corner));
            const std::vector<MDLVertex> singleVertices = VerticesOf(single);
            int kind = 2;
            if (singleVertices.size() == outline.size()) {
                kind = 1;
                for (const MDLVertex& vertex : singleVertices)
                    if (!removeAt(PointOf(vertex))) {
                        kind = 2;
                        break;
                    }
            }
            pair->SetKind(kind);
            for (int index : mine)
                m_pairs[index].inGroup = true;
            m_groupPairs.push_back(std::move(pair));
        }
    }
}

} // namespace bdf
