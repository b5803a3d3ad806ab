// The matching engine of one comparison run: candidates by surface class and box clash, the
// per-pair surface test and boundary classification, faces in several pairs, split and merged
// groups, rigid changes and edge pairs. It works through the marks of BdfMarks.h, which a run
// removes on every way out.
#pragma once

#include "bodydiff/BdfInterface.h"
#include "bodydiff/BdfMarks.h"

#include "MIL/KV/MDL/MDLCoEdge.h"
#include "MIL/KV/MDL/MDLEdge.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLLoop.h"
#include "MIL/KV/MDL/MilSurfaceQueries.h"
#include "MIL/MilBox.h"
#include "MIL/MilVector.h"

#include <memory>
#include <vector>

namespace bdf {

/// Surface parameters of a face of one class (a cylinder is a cone of half angle 0).
struct BDiffSurfParams {
    virtual ~BDiffSurfParams() = default;
};
struct BDiffPlaneParams : BDiffSurfParams {
    mil_vector root{}, normal{};
};
struct BDiffConeParams : BDiffSurfParams {
    mil_vector root{}, axis{};
    double radius = 0.0, halfAngle = 0.0;
};
struct BDiffSphParams : BDiffSurfParams {
    mil_vector centre{};
    double radius = 0.0;
};
struct BDiffTorParams : BDiffSurfParams {
    mil_vector centre{};
    double major = 0.0, minor = 0.0;
    mil_vector axis{};
};

/// The surface class of a face: MIL's surface classes, plane to free-form and the rest.
enum class SurfClass : int {
    Plane = MIL_SURFACE_CLASS_PLANE,
    Cone = MIL_SURFACE_CLASS_CONE,
    Sphere = MIL_SURFACE_CLASS_SPHERE,
    Torus = MIL_SURFACE_CLASS_TORUS,
    FreeForm = MIL_SURFACE_CLASS_FREE_FORM,
    Other = MIL_SURFACE_CLASS_UNKNOWN,
};
/// The classes the candidate search sorts faces into (plane to free-form).
inline constexpr int kMatchedClassCount = 5;

/// The verdict on one candidate pairing: only identical and modified pairs are kept.
enum class PairResult : int { Identical = 0, Apart = 2, Modified = 3, Undecided = 4 };

/// The surface class of a face (a cylinder is a cone); a free-form face is typed through shape
/// recognition (*recognised set).
SurfClass SurfaceClass(const MDLFace& face, bool* recognised = nullptr);
/// A new parameter record of the face for plane, cone, sphere and torus; null for the others.
std::unique_ptr<BDiffSurfParams> MakeSurfParams(const MDLFace& face, SurfClass surfaceClass, bool recognised);

/// One candidate pairing of a face of side A with a face of side B.
class FaceDiff {
public:
    FaceDiff(const MDLFace& a, const MDLFace& b);
    virtual ~FaceDiff();
    FaceDiff(const FaceDiff&) = delete;
    FaceDiff& operator=(const FaceDiff&) = delete;

    virtual bool FindCommonCoedge(const MDLLoop& loopA, const MDLLoop& loopB, MDLCoEdge* a, MDLCoEdge* b);
    virtual bool CompareSingleEdgeLoops(const MDLLoop& loopA, const MDLLoop& loopB);
    virtual bool CompareLoops(const MDLLoop& loopA, const MDLLoop& loopB);
    virtual bool CompareVertexLoops(const MDLLoop& loopA, const MDLLoop& loopB);
    virtual bool MatchEdges();
    /// The two faces' bounding edges (every loop's, seams and apexes left out) pair one to one,
    /// however the kernel split them into loops; the pairs are recorded as the loop comparison
    /// records them.
    virtual bool SameBoundaryAcrossLoops();

    bool MatchSurfaces(bool checkOrientation);
    void ClassifyLoopRelation();
    PairResult Classify();
    bool ContactNotOpposed();
    bool NeighboursDecided() const;
    bool EdgeCountsDiffer() const;
    bool FaceInSeveralPairs() const;

    bool AttachToFaceMarks();
    bool DetachFromFaceMarks();
    bool RemoveFaceMarks();

    MDLFace faceA;
    MDLFace faceB;
    bool decided = false;
    SurfClass surfaceClass = SurfClass::Other;
    PairResult result = PairResult::Undecided;
    mil_box boxA{};
    mil_box boxB{};
    int loopRelation = 0;
    int containingSide = 0;
    const BDiffSurfParams* paramsA = nullptr;
    const BDiffSurfParams* paramsB = nullptr;
    bool inGroup = false;
    bool sharesResolvedEdge = false;
    int changeCode = 0;

protected:
    /// The coedges of a loop: the loop's list, or (tolerant form) the walk along the next links.
    virtual std::vector<MDLCoEdge> LoopCoedges(const MDLLoop& loop) const;
    /// Replaces a curve type by the recognised one where this form resolves it.
    virtual int ResolvedCurveType(const MDLEdge& edge) const;

private:
    bool MatchPlanes(bool checkOrientation);
    bool MatchCones(bool checkOrientation);
    bool MatchSpheres(bool checkOrientation);
    bool MatchTori(bool checkOrientation);
    bool MatchFreeForm(bool checkOrientation);
    bool FindCommonCoedgeInFaces(MDLCoEdge* a, MDLCoEdge* b);
    bool CompareAllLoops();
    /// The coedges of the face's loops whose edge the face runs along only once.
    std::vector<MDLCoEdge> BoundingCoedges(const MDLFace& face) const;
    /// Two bounding coedges run along the same curve from the same start (a closed one from
    /// anywhere on it) to the same end, within the position tolerance.
    bool SameBoundaryPiece(const MDLCoEdge& a, const MDLCoEdge& b) const;
    bool CompareLoopOfClass(const MDLLoop& loopA, const MDLLoop& loopB);
    bool FindTouchingEdges(MDLCoEdge* a, MDLCoEdge* b, mil_vector* point);
    bool FindTouchingCoedges(const MDLLoop& loopA, const MDLLoop& loopB, MDLCoEdge* a, MDLCoEdge* b,
                             mil_vector* point);
    bool SamplesOnOtherFace();
    bool CheckSharedResolvedEdge();
    bool CornerInside();
    bool OverlapAboveRatio() const;
    /// Records a pairing of the edges of two coedges with the status and marks the faces.
    void RecordPair(const MDLCoEdge& a, const MDLCoEdge& b, int status);
};

/// The tolerant comparison: loops walked by their next links, one-edge loops never equal, only
/// curve type 4 resolved by recognition.
class FaceDiffTol : public FaceDiff {
public:
    using FaceDiff::FaceDiff;
    bool FindCommonCoedge(const MDLLoop& loopA, const MDLLoop& loopB, MDLCoEdge* a, MDLCoEdge* b) override;
    bool CompareSingleEdgeLoops(const MDLLoop& loopA, const MDLLoop& loopB) override;
    bool CompareLoops(const MDLLoop& loopA, const MDLLoop& loopB) override;
    bool CompareVertexLoops(const MDLLoop& loopA, const MDLLoop& loopB) override;
    bool MatchEdges() override;
    /// Never: like its one-edge loops, the tolerant form keeps to its own loop comparison.
    bool SameBoundaryAcrossLoops() override;

protected:
    std::vector<MDLCoEdge> LoopCoedges(const MDLLoop& loop) const override;
    int ResolvedCurveType(const MDLEdge& edge) const override;
};

/// Appends a record to the marks of both its edges.
bool AttachEdgeDiffRecord(BdfEdgeDiffRecord* record);
/// Gives the faces on both sides of both coedges' edges the resolved-edge mark.
bool MarkResolvedFaces(const MDLCoEdge& a, const MDLCoEdge& b);
bool SameLine(const MDLEdge& a, const MDLEdge& b, int typeA, int typeB);
bool SameCircle(const MDLEdge& a, const MDLEdge& b, int typeA, int typeB);
bool SameEllipse(const MDLEdge& a, const MDLEdge& b, int typeA, int typeB);

/// One face against the faces of the other side it was compared with: direction 1 for n:1 (the
/// single face is of side B), 2 for 1:n.
struct BdfFaceGroup {
    MDLFace face;
    std::vector<MDLFace> groupFaces;
    bool grouped = false;
    int direction = 0;
    BdfFacePair* pair = nullptr;
    std::vector<MDLEdge> sharedEdges;
    std::vector<MDLVertex> cornerVertices;

    int AddFace(const MDLFace& other);
    bool Build(BdfFacePair** out);
    bool SetPairStatus();
};

class BdfDiffEngine {
public:
    BdfDiffEngine(IFace2* const* facesA, int countA, IFace2* const* facesB, int countB);
    ~BdfDiffEngine();
    BdfDiffEngine(const BdfDiffEngine&) = delete;
    BdfDiffEngine& operator=(const BdfDiffEngine&) = delete;

    bool MatchFaces();
    FaceDiff* PairAt(int i) const { return keptPairs[static_cast<size_t>(i)].get(); }
    void AttachFaceMarks();
    void ResolveMultiplePairs();
    void AcceptRigidChanges();
    void ReleaseFaceMarks();
    void RemoveEdgeMarks();
    void RunForResult(BdfDiffResult* result);
    void CollectFacePairs(BdfDiffResult* result);
    void CollectEdgePairs(BdfDiffResult* result);

    std::vector<MDLFace> sideAFaces;
    std::vector<MDLFace> sideBFaces;
    std::vector<std::unique_ptr<FaceDiff>> keptPairs;
    std::vector<std::unique_ptr<BDiffSurfParams>> surfRecords;
    std::vector<std::unique_ptr<BdfFacePair>> resultPairs;
    std::vector<MDLFace> unmatchedA;
    std::vector<MDLFace> unmatchedB;

private:
    void FindCandidatePairs(std::vector<std::unique_ptr<FaceDiff>>* candidates);
    bool ClassifyLeftoverEdges();
    void MergeSplitFaces(const std::vector<MDLFace>& splitA, const std::vector<MDLFace>& splitB);
    void DeleteKept(FaceDiff* pair);
};

/// The edges of a face (host order) and the faces across its outer, then inner, loop coedges.
std::vector<MDLEdge> FaceEdges(const MDLFace& face);
std::vector<MDLCoEdge> OuterInnerCoedges(const MDLFace& face);

} // namespace bdf
