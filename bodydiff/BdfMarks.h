// The marks a comparison run hangs on the host's faces and edges: which comparisons a face takes
// part in, the edge pairings of an edge, whether a face borders a paired edge, and the face pairs
// of the topology pass. Each mark is a live object that the entity's attribute names by an opaque
// id (never an address); every mark made is also kept in a table of the process, so a run can
// remove whatever it left behind on any way out, exceptions included.
#pragma once

#include "MIL/KV/MDL/MDLEdge.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MilAttributes.h"

#include <vector>

class BdfFacePair;

namespace bdf {

class FaceDiff;

/// One pairing of an edge of side A with an edge of side B: status 3 just made, 0 identical,
/// 1 modified (they share an end point only), 2 unmatched (one edge null). Both edges' marks list
/// the same record; records live until the run ends.
struct BdfEdgeDiffRecord {
    MDLEdge edgeA;
    MDLEdge edgeB;
    int status = 3;
};

/// A new record of the run (owned by the run's table).
BdfEdgeDiffRecord* NewEdgeDiffRecord(const MDLEdge& a, const MDLEdge& b);

/// The mark kinds, in the order of the layer's definition slots.
enum MarkKind { kFaceDiffMark = 0, kBdfFaceDiffMark = 1, kEdgeDiffMark = 2, kEdgeResolvedMark = 3 };

/// A mark on one entity; registered in the process table while it lives.
class Mark : public MOD_ATTRIB {
public:
    Mark(const MDLEntity& entity, MarkKind kind);
    ~Mark() override;
    MarkKind Kind() const { return m_kind; }
    const MDLEntity& Entity() const { return m_entity; }

private:
    MDLEntity m_entity;
    MarkKind m_kind;
};

class EDGEDIFF_ATTRIBUTE : public Mark {
public:
    explicit EDGEDIFF_ATTRIBUTE(const MDLEntity& entity) : Mark(entity, kEdgeDiffMark) {}
    void AddRecord(BdfEdgeDiffRecord* record) { records.push_back(record); }
    void RemoveRecord(BdfEdgeDiffRecord* record);
    std::vector<BdfEdgeDiffRecord*> records;
};

class EDGE_RESOLVED_ATTRIBUTE : public Mark {
public:
    explicit EDGE_RESOLVED_ATTRIBUTE(const MDLEntity& entity) : Mark(entity, kEdgeResolvedMark) {}
};

class FACEDIFF_ATTRIBUTE : public Mark {
public:
    explicit FACEDIFF_ATTRIBUTE(const MDLEntity& entity) : Mark(entity, kFaceDiffMark) {}
    void AddComparison(FaceDiff* comparison) { comparisons.push_back(comparison); }
    void RemoveComparison(FaceDiff* comparison);
    std::vector<FaceDiff*> comparisons;
};

class BDF_FACEDIFF_ATTRIBUTE : public Mark {
public:
    explicit BDF_FACEDIFF_ATTRIBUTE(const MDLEntity& entity) : Mark(entity, kBdfFaceDiffMark) {}
    void AddPair(BdfFacePair* pair) { pairs.push_back(pair); }
    std::vector<BdfFacePair*> pairs;
    int visited = 0;
};

// ---- definitions ----
/// Sets the attribute-name prefix to context (when given) unless one is set, then creates the
/// definitions not yet made, through the anchor entity, in the order face comparison, face pair,
/// edge difference, resolved edge (only the face comparison's when onlyFaceDiff is set).
void CreateDefinitions(const MDLEntity& anchor, const char* context, bool onlyFaceDiff = false);
void CreateDefinitions(const MDLFace& anchor, const char* context, bool onlyFaceDiff = false);
/// Deletes the definitions in the order face comparison, edge difference, face pair, resolved
/// edge.
void ReleaseDefinitions();

// ---- marks ----
EDGEDIFF_ATTRIBUTE* GetEdgeDiffAttrib(const MDLEdge& edge);
void AddEdgeDiffAttrib(const MDLEdge& edge, BdfEdgeDiffRecord* record);
void RemoveEdgeDiffAttrib(const MDLEdge& edge, bool destroy);
EDGE_RESOLVED_ATTRIBUTE* GetEdgeResolvedAttrib(const MDLFace& face);
void MarkEdgeResolved(const MDLFace& face);
void RemoveEdgeResolvedAttrib(const MDLFace& face, bool destroy);
FACEDIFF_ATTRIBUTE* GetFaceDiffAttrib(const MDLFace& face);
void AddFaceDiffAttrib(const MDLFace& face, FaceDiff* comparison);
void RemoveFaceDiffAttrib(const MDLFace& face, bool destroy);
BDF_FACEDIFF_ATTRIBUTE* GetBdfFaceDiffAttrib(const MDLFace& face);
void AddBdfFaceDiffAttrib(const MDLFace& face, BdfFacePair* pair);
void RemoveBdfFaceDiffAttrib(const MDLFace& face);

/// Removes every mark still in the table from its entity and deletes it, then deletes every
/// edge-difference record of the run.
void ClearRunMarks();
/// The number of marks alive.
int LiveMarkCount();

/// Clears the run's marks when it goes, and, unless the entry point keeps them, the definitions:
/// nothing of a run stays on the model, whichever way it ends.
class RunGuard {
public:
    explicit RunGuard(bool keepDefinitions = false) : m_keepDefinitions(keepDefinitions) {}
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    bool m_keepDefinitions;
};

} // namespace bdf
