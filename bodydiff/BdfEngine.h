// The matching engine of one comparison run: candidate search by surface class and box clash,
// per-pair geometry and boundary comparison, resolution of faces in several pairs, split and
// merged groups and edge pairs. Its marks (the comparisons a face or an edge takes part in) live
// in tables of the run, keyed by the entity, so nothing of a run survives on the model, whatever
// way the run ends.
#pragma once

#include "bodydiff/BdfInterface.h"

#include "MIL/KV/MDL/MDLEdge.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/MilBox.h"

#include <map>
#include <memory>
#include <vector>

namespace bdf {

/// A face with what the candidate search reads once per face.
struct FaceInfo {
    MDLFace face;
    int surfaceClass = -1; ///< 0 plane, 1 cone or cylinder, 2 sphere, 3 torus, 4 free-form, -1 none
    mil_box box{};
};

/// One candidate pairing of a face of side A with a face of side B.
struct FaceDiff {
    int a = 0; ///< index into the side-A faces
    int b = 0;
    int result = 4; ///< 0 identical, 3 modified, 2 apart, 4 undecided
    bool decided = false;
    int loopRelation = 0; ///< 0 when both faces have the same numbers of outer and inner loops
    bool inGroup = false;
};

/// An edge pairing: status 0 identical, 1 modified, 2 unmatched (one side null).
struct EdgeDiff {
    MDLEdge a;
    MDLEdge b;
    int status = 2;
};

class Engine {
public:
    Engine(IFace2* const* facesA, int countA, IFace2* const* facesB, int countB);

    /// Candidate search, geometry comparison, loop check, classification and, with compareEdges,
    /// the edge pairs.
    void MatchFaces();
    /// Faces in several pairs: an identical pair wins; the others stay only while their faces
    /// touch; with mergeSplitFaces a face against two adjacent faces becomes one 1:n or n:1 pair.
    void ResolveMultiplePairs();

    /// The kept pairs in order, each identical (0) or modified (3).
    const std::vector<FaceDiff>& Pairs() const { return m_pairs; }
    const FaceInfo& A(int i) const { return m_a[i]; }
    const FaceInfo& B(int i) const { return m_b[i]; }
    int CountA() const { return static_cast<int>(m_a.size()); }
    int CountB() const { return static_cast<int>(m_b.size()); }
    /// Faces left without any pair.
    const std::vector<int>& UnmatchedA() const { return m_unmatchedA; }
    const std::vector<int>& UnmatchedB() const { return m_unmatchedB; }
    /// The split and merged pairs built by ResolveMultiplePairs.
    std::vector<std::unique_ptr<BdfFacePair>>& GroupPairs() { return m_groupPairs; }
    const std::vector<EdgeDiff>& EdgeDiffs() const { return m_edges; }

private:
    void FindCandidates(std::vector<FaceDiff>* candidates);
    bool MatchSurfaces(const FaceDiff& pair) const;
    void Classify(FaceDiff* pair) const;
    void MatchEdges(const FaceDiff& pair);
    void ClassifyLeftoverEdges();
    bool EdgeMarked(const MDLEdge& edge) const;
    bool ContactNotOpposed(const FaceDiff& pair) const;
    void MergeSplitFaces(const std::vector<int>& splitA, const std::vector<int>& splitB);
    std::vector<int> PairsOf(int side, int face) const;
    void ErasePair(size_t index);

    std::vector<FaceInfo> m_a;
    std::vector<FaceInfo> m_b;
    std::vector<FaceDiff> m_pairs;
    std::vector<int> m_unmatchedA;
    std::vector<int> m_unmatchedB;
    std::vector<std::unique_ptr<BdfFacePair>> m_groupPairs;
    std::vector<EdgeDiff> m_edges;
    std::map<IUnknown*, int> m_edgeMarks; ///< edge -> number of edge comparisons naming it
};

/// The surface class the candidate search uses (-1 for a face that takes part in no pair).
int SurfaceClass(const MDLFace& face);
/// The faces on the other side of each edge of face.
std::vector<MDLFace> NeighbourFaces(const MDLFace& face);

} // namespace bdf
