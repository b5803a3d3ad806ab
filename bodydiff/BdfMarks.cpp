/*
 * Creates, finds and removes the attribute objects that a comparison run attaches to faces and
 * edges. CreateDefinitions has to come first, because lookups go through the definition held in
 * the kind's slot. A mark enters the process table in its constructor and leaves it in its
 * destructor, so ClearRunMarks can delete whatever was not removed by hand. RunGuard ends a run in
 * a fixed order: marks first, then the definitions. The table is a plain static without a lock,
 * shared by all runs of the process.
 */
#include "bodydiff/BdfMarks.h"

#include <algorithm>
#include <map>
#include <memory>

namespace bdf {

namespace {

// Indexed by MarkKind, so the names must follow the order of the enum: kEdgeDiffMark is 2 and
// picks the third name.
constexpr const char* kDefinitionNames[4] = {
    "TKZ_ZYV_FACEDIFF_ATTRIBUTE",
    "TKZ_ZYV_BDFFACEDIFF_ATTRIBUTE",
    "TKZ_ZYV_EDGEDIFF_ATTRIBUTE",
    "TKZ_ZYV_EDGE_RESOLVED_ATTRIBUTE",
};

/// The live marks, in the order they were made, and the records of the run.
struct RunTable {
    // The map is ordered by address, so the number stored with each mark is what tells the order
    // of creation.
    std::map<Mark*, unsigned long long> marks;
    unsigned long long next = 0;
    std::vector<std::unique_ptr<BdfEdgeDiffRecord>> records;
};

RunTable& Table() {
    static RunTable table;
    return table;
}

const MOD_ATTRIB_DEF* Definition(MarkKind kind) {
    return mil_diff_attrib_def(static_cast<mil_diff_attrib_kind>(kind));
}

MDLEntity EntityOf(const MDLFace& face) {
    return face.Get() ? face.GetEntity().value : MDLEntity();
}

MDLEntity EntityOf(const MDLEdge& edge) {
    return edge.Get() ? edge.GetEntity().value : MDLEntity();
}

// Gives null for a null entity, for a kind without a definition, and for an attribute that is not
// a T.
template <class T> T* Lookup(const MDLEntity& entity, MarkKind kind) {
    if (!entity.Get() || !Definition(kind))
        return nullptr;
    return dynamic_cast<T*>(mil_entity_get_attrib(entity, Definition(kind)));
}

/// Removes the entity's mark of the kind from the entity; deletes it when destroy is set.
void Remove(const MDLEntity& entity, MarkKind kind, bool destroy) {
    Mark* mark = Lookup<Mark>(entity, kind);
    if (!mark)
        return;
    // The attribute goes before the object it names. With destroy unset the mark stays in the
    // table until someone deletes it, at the latest ClearRunMarks.
    mil_entity_delete_attrib(entity, Definition(kind));
    if (destroy)
        delete mark;
}

} // namespace

BdfEdgeDiffRecord* NewEdgeDiffRecord(const MDLEdge& a, const MDLEdge& b) {
    auto record = std::make_unique<BdfEdgeDiffRecord>();
    record->edgeA = a;
    record->edgeB = b;
    Table().records.push_back(std::move(record));
    // The pointer stays valid while the vector grows, since growth moves the unique_ptr and not
    // the record. ClearRunMarks ends its life.
    return Table().records.back().get();
}

// The base class takes the definition at construction, so the kind's slot has to be filled before
// a mark is made.
Mark::Mark(const MDLEntity& entity, MarkKind kind)
    : MOD_ATTRIB(entity, Definition(kind)), m_entity(entity), m_kind(kind) {
    RunTable& table = Table();
    table.marks[this] = table.next++;
}

Mark::~Mark() {
    Table().marks.erase(this);
}

void EDGEDIFF_ATTRIBUTE::RemoveRecord(BdfEdgeDiffRecord* record) {
    auto found = std::find(records.begin(), records.end(), record);
    if (found != records.end())
        records.erase(found);
}

void FACEDIFF_ATTRIBUTE::RemoveComparison(FaceDiff* comparison) {
    auto found = std::find(comparisons.begin(), comparisons.end(), comparison);
    if (found != comparisons.end())
        comparisons.erase(found);
}

void CreateDefinitions(const MDLFace& anchor, const char* context, bool onlyFaceDiff) {
    CreateDefinitions(EntityOf(anchor), context, onlyFaceDiff);
}

void CreateDefinitions(const MDLEntity& entity, const char* context, bool onlyFaceDiff) {
    if (context && !mil_get_attribute_prefix())
        mil_set_attribute_prefix(context);
    if (!entity.Get())
        return;
    // The face comparison kind comes first, which lets onlyFaceDiff break at the second. A filled
    // slot is left alone, so a repeated call adds just what is missing.
    for (MarkKind kind : {kFaceDiffMark, kBdfFaceDiffMark, kEdgeDiffMark, kEdgeResolvedMark}) {
        if (onlyFaceDiff && kind != kFaceDiffMark)
            break;
        const auto slot = static_cast<mil_diff_attrib_kind>(kind);
        if (!mil_diff_attrib_def(slot))
            mil_set_diff_attrib_def(slot, mil_create_attrib_def(kDefinitionNames[kind], entity));
    }
}

void ReleaseDefinitions() {
    for (MarkKind kind : {kFaceDiffMark, kEdgeDiffMark, kBdfFaceDiffMark, kEdgeResolvedMark}) {
        const auto slot = static_cast<mil_diff_attrib_kind>(kind);
        delete mil_diff_attrib_def(slot);
        // An emptied slot makes Lookup return null and lets a later CreateDefinitions fill it
        // again.
        mil_set_diff_attrib_def(slot, nullptr);
    }
}

EDGEDIFF_ATTRIBUTE* GetEdgeDiffAttrib(const MDLEdge& edge) {
    return Lookup<EDGEDIFF_ATTRIBUTE>(EntityOf(edge), kEdgeDiffMark);
}

// Makes a fresh mark without looking for an existing one; to extend a mark, get it and call
// AddRecord.
void AddEdgeDiffAttrib(const MDLEdge& edge, BdfEdgeDiffRecord* record) {
    const MDLEntity entity = EntityOf(edge);
    if (!entity.Get())
        return;
    (new EDGEDIFF_ATTRIBUTE(entity))->AddRecord(record);
}

void RemoveEdgeDiffAttrib(const MDLEdge& edge, bool destroy) {
    Remove(EntityOf(edge), kEdgeDiffMark, destroy);
}

EDGE_RESOLVED_ATTRIBUTE* GetEdgeResolvedAttrib(const MDLFace& face) {
    return Lookup<EDGE_RESOLVED_ATTRIBUTE>(EntityOf(face), kEdgeResolvedMark);
}

void MarkEdgeResolved(const MDLFace& face) {
    const MDLEntity entity = EntityOf(face);
    if (entity.Get() && !Lookup<EDGE_RESOLVED_ATTRIBUTE>(entity, kEdgeResolvedMark))
        new EDGE_RESOLVED_ATTRIBUTE(entity);
}

void RemoveEdgeResolvedAttrib(const MDLFace& face, bool destroy) {
    Remove(EntityOf(face), kEdgeResolvedMark, destroy);
}

FACEDIFF_ATTRIBUTE* GetFaceDiffAttrib(const MDLFace& face) {
    return Lookup<FACEDIFF_ATTRIBUTE>(EntityOf(face), kFaceDiffMark);
}

void AddFaceDiffAttrib(const MDLFace& face, FaceDiff* comparison) {
    const MDLEntity entity = EntityOf(face);
    if (!entity.Get())
        return;
    (new FACEDIFF_ATTRIBUTE(entity))->AddComparison(comparison);
}

void RemoveFaceDiffAttrib(const MDLFace& face, bool destroy) {
    Remove(EntityOf(face), kFaceDiffMark, destroy);
}

BDF_FACEDIFF_ATTRIBUTE* GetBdfFaceDiffAttrib(const MDLFace& face) {
    return Lookup<BDF_FACEDIFF_ATTRIBUTE>(EntityOf(face), kBdfFaceDiffMark);
}

void AddBdfFaceDiffAttrib(const MDLFace& face, BdfFacePair* pair) {
    const MDLEntity entity = EntityOf(face);
    if (!entity.Get())
        return;
    auto* mark = new BDF_FACEDIFF_ATTRIBUTE(entity);
    // A null pair leaves the list empty, which is how the topology pass recognises a face still to
    // be paired.
    if (pair)
        mark->AddPair(pair);
    mark->visited = 0;
}

void RemoveBdfFaceDiffAttrib(const MDLFace& face) {
    Remove(EntityOf(face), kBdfFaceDiffMark, true);
}

void ClearRunMarks() {
    RunTable& table = Table();
    while (!table.marks.empty()) {
        // Oldest first; a mark's destructor takes it out of the table.
        auto oldest = std::min_element(table.marks.begin(), table.marks.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
        Mark* mark = oldest->first;
        if (mark->Entity().Get() && Definition(mark->Kind()))
            mil_entity_delete_attrib(mark->Entity(), Definition(mark->Kind()));
        delete mark;
    }
    // Records go last because edge marks hold plain pointers to them.
    table.records.clear();
}

int LiveMarkCount() {
    return static_cast<int>(Table().marks.size());
}

RunGuard::~RunGuard() {
    // Marks go first: ClearRunMarks detaches a mark from its entity only while the definition is
    // still set.
    ClearRunMarks();
    if (!m_keepDefinitions)
        ReleaseDefinitions();
}

} // namespace bdf
