/*
 * Passes four shared entity lists through the filters one after another, records after the first
 * filter which faces, loops and edges belong together, and uses that record to drop results
 * already covered by a larger found entity. The lists are arrays of plain pointers that own one
 * reference per element, so removals go through helpers that release, while the maps hold
 * references of their own. SelectResults hands over whatever the lists hold at that moment, so it
 * belongs after Run. Reset empties only the lists; the maps live on until they are rebuilt or
 * cleared.
 */
#include "tools/filterpick/dnpslEngine.h"

#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/ILoop.h"
#include "tools/filterpick/dnKvAnnotMgr.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslProgress.h"

#include <unordered_set>

namespace {

// The keys are ComPtrs and release themselves in clear(), but the lists hold plain pointers, so
// their references have to be given back first.
template <typename K, typename L> void ClearMap(dnpslRelationMaps::Map<K, L>& map) {
    for (auto& [key, list] : map)
        dnReleaseReferences(list);
    map.clear();
}

/// Adds `list` under `key` (a new reference to the key) unless it is empty.
template <typename K, typename L> void Enter(dnpslRelationMaps::Map<K, L>& map, K* key, L& list) {
    // A null from Lookup therefore covers both an unknown entity and one with nothing below it.
    if (list.GetSize() == 0)
        return;
    // The assignment copies the pointers and RemoveAll then forgets them in the source without
    // releasing, so the references belong to the map alone and the caller's list comes back empty.
    map[kv::ComPtr<K>(key)] = list;
    list.RemoveAll();
}

/// Each element once, in order; the repeated references are released.
template <typename T> void DropRepeats(DNFpArray<T*>& list) {
    // An edge between two faces of one feature is reached through a loop of each, so it arrives
    // twice. For e1, e2, e1 the first two move into `unique` with their references, and the third
    // ComPtr still owns its reference and releases it.
    DNFpArray<T*> unique;
    std::unordered_set<T*> seen;
    for (kv::ComPtr<T>& item : dnTakeReferences(list))
        if (seen.insert(item.Get()).second)
            unique.Add(item.Detach());
    list = unique;
}

// std::less<> in the map type lets find compare a plain pointer with the ComPtr keys. The result
// points into the map, so it must not be kept across Build or Clear.
template <typename K, typename L> const L* Lookup(const dnpslRelationMaps::Map<K, L>& map, K* key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

/// Removes `item` from `list` when it is there, releasing it.
template <typename T> void RemoveReleasing(DNFpArray<T*>& list, T* item) {
    // Attach adopts the reference the list held without adding one, so it is released on return.
    // An item that is not listed is left alone, which lets the tidying passes ask for the same
    // item repeatedly.
    kv::ComPtr<T> listed;
    if (list.Remove(item))
        listed.Attach(item);
}

/// Removes element `index` of `list`, releasing it.
template <typename T> void ReleaseAt(DNFpArray<T*>& list, int index) {
    kv::ComPtr<T> listed;
    listed.Attach(*list.ElementAt(index));
    list.RemoveAt(index);
}

} // namespace

void dnpslRelationMaps::Clear() {
    ClearMap(featureFaces);
    ClearMap(featureLoops);
    ClearMap(featureEdges);
    ClearMap(faceLoops);
    ClearMap(faceEdges);
    ClearMap(loopEdges);
}

// The maps describe the lists as passed in. Entities that later filters drop stay in them, and an
// entity missing from these lists gets no key.
void dnpslRelationMaps::Build(const dnpslFeatureList& features, const dnpslFaceList& faces,
                              const dnpslLoopList& loops) {
    Clear();
    for (int i = 0; i < features.GetSize(); ++i) {
        IFeature* feature = *features.ElementAt(i);
        dnpslFaceList ownFaces;
        int count = 0;
        FacesOfFeature(feature, ownFaces, count);
        dnpslLoopList ownLoops;
        dnpslEdgeList ownEdges;
        for (int f = 0; f < ownFaces.GetSize(); ++f)
            LoopsOfFace(*ownFaces.ElementAt(f), ownLoops);
        for (int l = 0; l < ownLoops.GetSize(); ++l)
            EdgesOfLoop(*ownLoops.ElementAt(l), ownEdges);
        DropRepeats(ownEdges);
        // Enter empties the list handed to it, so these calls have to wait until the loops and
        // edges have been gathered from ownFaces and ownLoops.
        Enter(featureFaces, feature, ownFaces);
        Enter(featureLoops, feature, ownLoops);
        Enter(featureEdges, feature, ownEdges);
    }
    for (int i = 0; i < faces.GetSize(); ++i) {
        IFace2* face = *faces.ElementAt(i);
        dnpslLoopList ownLoops;
        dnpslEdgeList ownEdges;
        LoopsOfFace(face, ownLoops);
        for (int l = 0; l < ownLoops.GetSize(); ++l)
            EdgesOfLoop(*ownLoops.ElementAt(l), ownEdges);
        DropRepeats(ownEdges);
        Enter(faceLoops, face, ownLoops);
        Enter(faceEdges, face, ownEdges);
    }
    for (int i = 0; i < loops.GetSize(); ++i) {
        ILoop2* loop = *loops.ElementAt(i);
        dnpslEdgeList ownEdges;
        EdgesOfLoop(loop, ownEdges);
        Enter(loopEdges, loop, ownEdges);
    }
}

dnpslEngine::~dnpslEngine() {
    ClearRelationMaps();
    Reset();
    m_filters.RemoveAll();
}

void dnpslEngine::Reset() {
    dnReleaseReferences(m_edges);
    dnReleaseReferences(m_faces);
    dnReleaseReferences(m_loops);
    dnReleaseReferences(m_features);
}

void dnpslEngine::ClearRelationMaps() {
    m_maps.Clear();
}

// Picks the highest remaining priority from a copy, so m_filters keeps its order. With priorities
// 20, 18, 20 the >= moves the choice to the third filter, then the first follows, then the second.
DNFpArray<dnpslFilter*> dnpslEngine::RunOrder() const {
    DNFpArray<dnpslFilter*> copy = m_filters;
    DNFpArray<dnpslFilter*> order;
    const int count = copy.GetSize();
    for (int n = 0; n < count; ++n) {
        int best = 0;
        for (int i = 1; i < copy.GetSize(); ++i)
            if ((*copy.ElementAt(i))->m_priority >= (*copy.ElementAt(best))->m_priority)
                best = i;
        order.Add(*copy.ElementAt(best));
        copy.RemoveAt(best);
    }
    return order;
}

// Edge order does not matter: {e1, e2, e3} equals {e3, e1, e2}. Containment is tested one way
// only, which relies on the equal edge counts checked first. A loop without an entry in loopEdges
// compares unequal even to itself.
bool dnpslEngine::SameLoop(ILoop2* a, ILoop2* b) const {
    LONG countA = -1, countB = -1;
    if (!a || !b || FAILED(a->GetEdgeCount(&countA)) || FAILED(b->GetEdgeCount(&countB)))
        return false;
    if (countA != countB || countA == -1)
        return false;
    const dnpslEdgeList* edgesA = Lookup(m_maps.loopEdges, a);
    const dnpslEdgeList* edgesB = Lookup(m_maps.loopEdges, b);
    if (!edgesA || !edgesB || edgesA->GetSize() == 0)
        return false;
    for (int i = 0; i < edgesA->GetSize(); ++i)
        if (!dnpslContains(*edgesB, *edgesA->ElementAt(i)))
            return false;
    return true;
}

void dnpslEngine::Run(dnpslRunCounts* counts) {
    const DNFpArray<dnpslFilter*> order = RunOrder();
    const int kinds = (m_selectEdges ? 1 : 0) + (m_selectFaces ? 1 : 0) + (m_selectLoops ? 1 : 0) +
                      (m_selectFeatures ? 1 : 0);
    // Any two selected kinds make at least one of the tidying flags below true, hence one extra
    // step: three filters with edges and faces selected announce 4.
    dnpslReportProgress(PSL_PROGRESS_STEPS, order.GetSize() + (kinds > 1 ? 1 : 0));
    for (int i = 0; i < order.GetSize(); ++i) {
        dnpslFilter* filter = *order.ElementAt(i);
        // Only the first filter gets the hidden setting and a 1 as first argument of Apply. The
        // maps are built from what it leaves in the lists, before later filters narrow them.
        if (i == 0) {
            dnpslReportProgress(PSL_PROGRESS_FIRST_FILTER, 0);
            filter->SetShowHidden(m_showHidden);
            filter->Apply(1, m_features, m_faces, m_loops, m_edges);
            m_maps.Build(m_features, m_faces, m_loops);
        } else {
            filter->Apply(0, m_features, m_faces, m_loops, m_edges);
        }
    }

    const bool tidyEdges = m_selectEdges && (m_selectLoops || m_selectFaces || m_selectFeatures);
    const bool tidyLoops = m_selectLoops && (m_selectFaces || m_selectFeatures);
    const bool tidyFaces = m_selectFaces && m_selectFeatures;
    dnpslReportProgress(PSL_PROGRESS_TIDY, (tidyEdges ? m_edges.GetSize() : 0) +
                                               (tidyLoops ? m_loops.GetSize() : 0) +
                                               (tidyFaces ? m_faces.GetSize() : 0));
    // Smaller kinds go first because each pass needs the larger lists still complete. If TidyLoops
    // ran earlier, the edges of a loop it dropped would no longer find that loop in m_loops and
    // would stay.
    if (tidyEdges)
        TidyEdges();
    if (tidyLoops)
        TidyLoops();
    if (tidyFaces)
        TidyFaces();
    if (m_selectLoops && m_loops.GetSize() > 0)
        RemoveDuplicateLoops();

    dnpslRunCounts found;
    found.edges = m_selectEdges ? m_edges.GetSize() : -1;
    found.loops = m_selectLoops ? m_loops.GetSize() : -1;
    found.faces = m_selectFaces ? m_faces.GetSize() : -1;
    found.features = m_selectFeatures ? m_features.GetSize() : -1;
    if (counts)
        *counts = found;
    dnpslReportProgress(PSL_PROGRESS_COUNTS, 0);
    // Kinds that are not selected count as -1 and must not lower the sum: 5 edges, 2 faces and two
    // unselected kinds give 7.
    const int total = (found.edges > 0 ? found.edges : 0) + (found.loops > 0 ? found.loops : 0) +
                      (found.faces > 0 ? found.faces : 0) + (found.features > 0 ? found.features : 0);
    dnpslReportProgress(PSL_PROGRESS_FOUND, total);
}

void dnpslEngine::TidyEdges() {
    dnpslReportProgress(PSL_PROGRESS_TIDY_EDGES, m_edges.GetSize());
    // m_edges shrinks inside the loop, so the walk needs a copy. The copy takes no references; its
    // pointers serve only for comparison by address.
    const dnpslEdgeList copy = m_edges;
    for (int i = 0; i < copy.GetSize(); ++i) {
        IEdge* edge = *copy.ElementAt(i);
        const dnpslEdgeList* owner = nullptr;
        // Just one larger kind is consulted: loops if selected, otherwise faces, otherwise
        // features. With loops and faces both selected, an edge of a found face stays unless a
        // found loop has it.
        if (m_selectLoops) {
            for (int l = 0; l < m_loops.GetSize() && !owner; ++l) {
                const dnpslEdgeList* edges = Lookup(m_maps.loopEdges, *m_loops.ElementAt(l));
                if (edges && dnpslContains(*edges, edge))
                    owner = edges;
            }
        } else if (m_selectFaces) {
            for (int f = 0; f < m_faces.GetSize() && !owner; ++f) {
                const dnpslEdgeList* edges = Lookup(m_maps.faceEdges, *m_faces.ElementAt(f));
                if (edges && dnpslContains(*edges, edge))
                    owner = edges;
            }
        } else {
            // Here `owner` stays null and only the edge itself is removed; the feature's other
            // edges are handled in their own turn.
            for (int f = 0; f < m_features.GetSize(); ++f) {
                const dnpslEdgeList* edges = Lookup(m_maps.featureEdges, *m_features.ElementAt(f));
                if (edges && dnpslContains(*edges, edge) && dnpslContains(m_edges, edge))
                    RemoveReleasing(m_edges, edge);
            }
        }
        // All edges of the owner go at once. For a face whose 4 edges are listed, the first turn
        // removes four and the next three find nothing left, but still report progress so that the
        // announced number is reached.
        if (owner)
            for (int e = 0; e < owner->GetSize(); ++e)
                RemoveReleasing(m_edges, *owner->ElementAt(e));
        dnpslReportProgress(PSL_PROGRESS_ITEM_DONE, 1);
    }
}

void dnpslEngine::TidyLoops() {
    dnpslReportProgress(PSL_PROGRESS_TIDY_LOOPS, m_loops.GetSize());
    const dnpslLoopList copy = m_loops;
    // Pointers are compared first because SameLoop needs map entries for both loops; it then
    // catches two different objects that describe one loop.
    auto holds = [this](const dnpslLoopList& list, ILoop2* loop) {
        for (int i = 0; i < list.GetSize(); ++i)
            if (*list.ElementAt(i) == loop || SameLoop(*list.ElementAt(i), loop))
                return true;
        return false;
    };
    for (int i = 0; i < copy.GetSize(); ++i) {
        ILoop2* loop = *copy.ElementAt(i);
        // The loop may be released below while this copy still names it: look it up only while
        // it is listed.
        if (!dnpslContains(m_loops, loop)) {
            dnpslReportProgress(PSL_PROGRESS_ITEM_DONE, 1);
            continue;
        }
        if (m_selectFaces) {
            for (int f = 0; f < m_faces.GetSize(); ++f) {
                const dnpslLoopList* loops = Lookup(m_maps.faceLoops, *m_faces.ElementAt(f));
                if (!loops || !holds(*loops, loop))
                    continue;
                for (int l = 0; l < loops->GetSize(); ++l)
                    RemoveReleasing(m_loops, *loops->ElementAt(l));
                // `holds` may have matched by edges rather than by pointer, in which case the loop
                // itself is not in `loops` and needs its own removal.
                RemoveReleasing(m_loops, loop);
                break;
            }
        } else {
            for (int f = 0; f < m_features.GetSize(); ++f) {
                const dnpslLoopList* loops = Lookup(m_maps.featureLoops, *m_features.ElementAt(f));
                if (!loops || !holds(*loops, loop))
                    continue;
                for (int l = 0; l < loops->GetSize(); ++l)
                    RemoveReleasing(m_loops, *loops->ElementAt(l));
                RemoveReleasing(m_loops, loop);
            }
        }
        dnpslReportProgress(PSL_PROGRESS_ITEM_DONE, 1);
    }
}

void dnpslEngine::TidyFaces() {
    dnpslReportProgress(PSL_PROGRESS_TIDY_FACES, m_faces.GetSize());
    const dnpslFaceList copy = m_faces;
    for (int i = 0; i < copy.GetSize(); ++i) {
        IFace2* face = *copy.ElementAt(i);
        for (int f = 0; f < m_features.GetSize(); ++f) {
            const dnpslFaceList* faces = Lookup(m_maps.featureFaces, *m_features.ElementAt(f));
            if (!faces || !dnpslContains(*faces, face))
                continue;
            // The feature stands for all its faces, so they leave together; later turns for the
            // same faces find nothing to remove.
            for (int k = 0; k < faces->GetSize(); ++k)
                RemoveReleasing(m_faces, *faces->ElementAt(k));
            break;
        }
        dnpslReportProgress(PSL_PROGRESS_ITEM_DONE, 1);
    }
}

void dnpslEngine::RemoveDuplicateLoops() {
    dnpslReportProgress(PSL_PROGRESS_DUPLICATE_LOOPS, m_loops.GetSize());
    for (int i = 0; i < m_loops.GetSize();) {
        ILoop2* loop = *m_loops.ElementAt(i);
        LONG count = -1;
        // A loop whose edge count is zero or cannot be read is dropped too. The index stays put
        // because the next loop has moved into this place.
        if (FAILED(loop->GetEdgeCount(&count)) || count <= 0) {
            ReleaseAt(m_loops, i);
            continue;
        }
        for (int j = i + 1; j < m_loops.GetSize(); ++j)
            if (SameLoop(loop, *m_loops.ElementAt(j))) {
                ReleaseAt(m_loops, j);
                break;
            }
        dnpslReportProgress(PSL_PROGRESS_ITEM_DONE, 1);
        ++i;
    }
}

int dnpslEngine::SelectResults() {
    // Finding nothing counts as success, even without a document, so this test comes before the
    // document is looked up.
    if (m_features.GetSize() == 0 && m_faces.GetSize() == 0 && m_loops.GetSize() == 0 &&
        m_edges.GetSize() == 0)
        return 1;
    dnpslKvDoc* doc = g_pPSLApp ? g_pPSLApp->GetActivePslDoc() : nullptr;
    dnKvAnnotMgr* notes = doc ? doc->GetNotes() : nullptr;
    if (!notes)
        return 0;
    notes->CollectSelection();
    // Below, each select call stands left of `&& all`, so one failure makes the result 0 but does
    // not keep the remaining entities from being selected.
    bool all = true;
    const CString none;
    // The flags are tested because a list can hold entities the filters worked on although its
    // kind was not asked for.
    if (m_selectFeatures)
        for (int i = 0; i < m_features.GetSize(); ++i)
            all = notes->SelectFeature(none, *m_features.ElementAt(i), false, 1) && all;
    if (m_selectFaces)
        for (int i = 0; i < m_faces.GetSize(); ++i)
            all = notes->SelectFace(none, *m_faces.ElementAt(i), false, 1) && all;
    if (m_selectLoops)
        for (int i = 0; i < m_loops.GetSize(); ++i)
            all = notes->SelectLoop(none, *m_loops.ElementAt(i), false, 1) && all;
    if (m_selectEdges)
        for (int i = 0; i < m_edges.GetSize(); ++i)
            all = notes->SelectEdgeAsEntity(none, *m_edges.ElementAt(i), false, 1) && all;
    return all ? 1 : 0;
}
