// The body-difference engine's public entry points: two solids (or two face sets) compared face
// by face within the process-wide position and angle tolerances, reporting identical, modified
// and unmatched faces (and, on request, edges).
//
// Every comparing tool links this library. The options, the progress callback and the engine's
// working marks are process-wide or per-run state without locks: comparisons never overlap.
#pragma once

#include "MIL/MilComList.h"
#include "MIL/MilStatus.h"
#include "host/api/IBody.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <vector>

/// The process-wide comparison options; every engine step reads them when it runs.
struct BdfOptions {
    double positionTolerance = 1e-4;
    double angleTolerance = 1e-9;
    unsigned char checkOrientation = 1;
    unsigned char compareEdges = 0;
    unsigned char requireSameLoops = 0;
    unsigned char tolerantCompare = 0;
    unsigned char mergeSplitFaces = 0;
    unsigned char acceptRigidChanges = 0;
    double minOverlapRatio = -1.0;
};

/// Codes of the record-style entry points' BdfStatus: 0 success, 200 exception, 201 missing input.
inline constexpr int BDF_OK = 0;
inline constexpr int BDF_ERROR_exception = 200;
inline constexpr int BDF_ERROR_general_error = 201;

/// Called with (stage code, count); false ends the current stage early.
typedef bool (*BdfProgressCallback)(int stage, int count);

/// How the two faces of a topology pair differ: 0 geometry (surface classes differ), 1 radius,
/// 2 rotational, 3 translational.
class BdfFacepairChangeInfo {
public:
    explicit BdfFacepairChangeInfo(int kind) : changeKind(kind) {}
    virtual ~BdfFacepairChangeInfo() = default;
    int changeKind;
};
class BdfFacepairGeometryChange : public BdfFacepairChangeInfo {
public:
    BdfFacepairGeometryChange() : BdfFacepairChangeInfo(0) {}
};
class BdfFacepairRadiusChange : public BdfFacepairChangeInfo {
public:
    BdfFacepairRadiusChange() : BdfFacepairChangeInfo(1) {}
};
class BdfFacepairRotationalChange : public BdfFacepairChangeInfo {
public:
    BdfFacepairRotationalChange() : BdfFacepairChangeInfo(2) {}
};
class BdfFacepairTranslationalChange : public BdfFacepairChangeInfo {
public:
    BdfFacepairTranslationalChange() : BdfFacepairChangeInfo(3) {}
};

/// One or more faces of side A against one or more of side B. Kinds: 0 split or merged pair not
/// yet classified, 1 identical, 2 modified, 3 found by the topology pass. Holds one reference per
/// face; origin is 1 for the engine's modified pairs and 2 for topology pairs. The change records
/// of the topology pass belong to the pair and go with it.
class BdfFacePair {
public:
    explicit BdfFacePair(int kind) : m_kind(kind) {}
    BdfFacePair(const BdfFacePair&) = delete;
    BdfFacePair& operator=(const BdfFacePair&) = delete;

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    int GetOrigin() const { return m_origin; }
    void SetOrigin(int origin) { m_origin = origin; }
    /// The single face of a side (no reference added); null unless the side holds exactly one.
    IFace2* GetFaceA() const { return m_facesA.size() == 1 ? m_facesA.front().Get() : nullptr; }
    IFace2* GetFaceB() const { return m_facesB.size() == 1 ? m_facesB.front().Get() : nullptr; }
    const std::vector<kv::ComPtr<IFace2>>& FacesA() const { return m_facesA; }
    const std::vector<kv::ComPtr<IFace2>>& FacesB() const { return m_facesB; }
    /// The status forms: the single face of a side (no reference added), the general error with
    /// the output untouched unless the side holds exactly one.
    BdfStatus* GetFaceA(BdfStatus* status, IFace2** out) const;
    BdfStatus* GetFaceB(BdfStatus* status, IFace2** out) const;
    /// Adds every face of a side, in order, to target (which takes its own references); the
    /// general error for an empty side.
    BdfStatus* CopyFacesA(BdfStatus* status, mil_com_list* target) const;
    BdfStatus* CopyFacesB(BdfStatus* status, mil_com_list* target) const;
    void AddFaceA(IFace2* face);
    void AddFaceB(IFace2* face);
    const std::vector<std::unique_ptr<BdfFacepairChangeInfo>>& Changes() const { return m_changes; }
    void AddChange(BdfFacepairChangeInfo* change) { m_changes.emplace_back(change); }

private:
    int m_kind;
    int m_origin = 0;
    std::vector<kv::ComPtr<IFace2>> m_facesA;
    std::vector<kv::ComPtr<IFace2>> m_facesB;
    std::vector<std::unique_ptr<BdfFacepairChangeInfo>> m_changes;
};

/// An edge pair: status 1 identical, 2 modified, 3 unmatched (side 2: an edge of body A only,
/// 3: of body B only; 0 for a two-sided pair). Holds one reference per edge.
class BdfEdgePair {
public:
    BdfEdgePair(int status, int info) : m_status(status), m_info(info) {}
    BdfEdgePair(const BdfEdgePair&) = delete;
    BdfEdgePair& operator=(const BdfEdgePair&) = delete;

    /// Hands out the status and then sets it to 3; the general error for a two-sided pair.
    BdfStatus* GetStatus(BdfStatus* status, int* out);
    /// The one edge of a side (no reference added); the general error, output untouched, unless
    /// the side holds exactly one.
    BdfStatus* GetEdgeA(BdfStatus* status, IEdge** out) const;
    BdfStatus* GetEdgeB(BdfStatus* status, IEdge** out) const;
    BdfStatus* GetInfo(BdfStatus* status, int* info, bool* flag) const;
    void AddEdgeA(IEdge* edge);
    void AddEdgeB(IEdge* edge);
    void SetSide(int side) { m_side = side; }
    int Side() const { return m_side; }
    const std::vector<kv::ComPtr<IEdge>>& EdgesA() const { return m_edgesA; }
    const std::vector<kv::ComPtr<IEdge>>& EdgesB() const { return m_edgesB; }

private:
    int m_status;
    int m_info;
    int m_side = 0;
    bool m_infoFlag = false;
    std::vector<kv::ComPtr<IEdge>> m_edgesA;
    std::vector<kv::ComPtr<IEdge>> m_edgesB;
};

/// The result of a record-style comparison. It owns what the engine appends to it: pairs are
/// deleted and faces released when the record goes.
struct BdfDiffResult {
    BdfDiffResult() = default;
    ~BdfDiffResult();
    BdfDiffResult(const BdfDiffResult&) = delete;
    BdfDiffResult& operator=(const BdfDiffResult&) = delete;

    std::vector<BdfFacePair*> identicalPairs;
    std::vector<BdfFacePair*> modifiedPairs;
    std::vector<IFace2*> unmatchedFacesA;
    std::vector<IFace2*> unmatchedFacesB;
    std::vector<BdfFacePair*> topologyPairs;
    std::vector<BdfEdgePair*> identicalEdgePairs;
    std::vector<BdfEdgePair*> modifiedEdgePairs;
    std::vector<BdfEdgePair*> unmatchedEdgesA;
    std::vector<BdfEdgePair*> unmatchedEdgesB;
};

/// Control of the topology pass, which pairs still-unmatched faces through their paired
/// neighbours.
struct BdfTopoDiffControl {
    unsigned char enabled = 1;
    unsigned char ignoreSurfaceType = 0;
};

BdfOptions* BdfGetOptions();
/// Stores the options (mergeSplitFaces is left as it is). A tolerance that is not finite or is
/// negative keeps the default (1e-4, 1e-9): callers pass -1 for a missing setting. Always true.
bool BdfSetOptions(const BdfOptions& options);
bool BdfSetProgressCallback(BdfProgressCallback callback);
/// The stored callback's answer; true when none is stored.
bool BdfReportProgress(int stage, int count);
/// Copies "2.0.2" into text as a bounded copy padding with zero bytes (no terminator when length
/// is 5 or less).
BdfStatus* BdfGetVersion(BdfStatus* status, char* text, int length);
bool BdfInit(IEntity* entity, const char* module);
bool BdfTerminate();

/// The array-style comparisons. Every output array is allocated with new[] (empty for a count of
/// 0) and each element carries one reference: the caller releases them and delete[]s the arrays.
/// Element i of the two identical (modified) arrays form pair i. On false every count is 0 and
/// every array null.
bool BdfBodyDiff(IBody2* bodyA, IBody2* bodyB, int* identicalCount, IFace2*** identicalA,
                 IFace2*** identicalB, int* modifiedCount, IFace2*** modifiedA, IFace2*** modifiedB,
                 int* unmatchedCountA, IFace2*** unmatchedA, int* unmatchedCountB, IFace2*** unmatchedB);
bool BdfBodySetDiff(int countA, IFace2** facesA, int countB, IFace2** facesB, int* identicalCount,
                    IFace2*** identicalA, IFace2*** identicalB, int* modifiedCount, IFace2*** modifiedA,
                    IFace2*** modifiedB, int* unmatchedCountA, IFace2*** unmatchedA, int* unmatchedCountB,
                    IFace2*** unmatchedB);
/// As BdfBodyDiff; with compareEdges set the edge outputs are filled in the same pattern, else
/// their counts are 0 and their arrays null.
bool BdfBodyDiffEdges(IBody2* bodyA, IBody2* bodyB, int* identicalCount, IFace2*** identicalA,
                      IFace2*** identicalB, int* modifiedCount, IFace2*** modifiedA, IFace2*** modifiedB,
                      int* unmatchedCountA, IFace2*** unmatchedA, int* unmatchedCountB, IFace2*** unmatchedB,
                      int* identicalEdgeCount, IEdge*** identicalEdgesA, IEdge*** identicalEdgesB,
                      int* modifiedEdgeCount, IEdge*** modifiedEdgesA, IEdge*** modifiedEdgesB,
                      int* unmatchedEdgeCountA, IEdge*** unmatchedEdgesA, int* unmatchedEdgeCountB,
                      IEdge*** unmatchedEdgesB);

/// The record-style comparisons: options taken from the record (tolerantCompare forced off,
/// mergeSplitFaces untouched), results appended to result.
BdfStatus* BdfBodyDiffRecord(BdfStatus* status, IBody2* bodyA, IBody2* bodyB, BdfDiffResult* result,
                             const BdfOptions* options);
/// Status 0 without any work when either count is 0.
BdfStatus* BdfBodySetDiffRecord(BdfStatus* status, int countA, IFace2** facesA, int countB, IFace2** facesB,
                                BdfDiffResult* result, const BdfOptions* options);
/// The topology pass on a filled result: an unmatched face of side A whose paired neighbours'
/// partners all border one unmatched face of side B is paired with it (kind 3, origin 2, into
/// topologyPairs), with the changes between the two faces.
BdfStatus* BdfTopoDiff(BdfStatus* status, IBody2* body, IBody2* unused, BdfDiffResult* result,
                       const BdfTopoDiffControl* control);
/// As BdfTopoDiff, the anchor face taken from the result.
BdfStatus* BdfTopoDiffOptimise(BdfStatus* status, BdfDiffResult* result, const BdfTopoDiffControl* control);
/// Moves every modified pair whose neighbours across all edges are in identical or modified
/// pairs into identicalPairs.
BdfStatus* BdfOptimiser(BdfStatus* status, BdfDiffResult* result, const BdfOptions* options);

/// Body A against a face set: only the candidate search, the geometry and boundary comparison
/// and the face marks; no prefix is set and the face-comparison definition stays for the next
/// call. Outputs as BdfBodyDiff.
bool BdfBodyDiffMulti(IBody2* bodyA, int countB, IFace2*** facesB, int* identicalCount, IFace2*** identicalA,
                      IFace2*** identicalB, int* modifiedCount, IFace2*** modifiedA, IFace2*** modifiedB,
                      int* unmatchedCountA, IFace2*** unmatchedA, int* unmatchedCountB, IFace2*** unmatchedB);
