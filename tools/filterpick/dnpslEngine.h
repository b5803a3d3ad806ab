// The selection engine of a Power Select part document: runs the enabled filters as a chain
// and tidies the four result lists (features, faces, loops, edges).
#pragma once

#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/ILoop.h"
#include "platform/com/ComPtr.h"
#include "tools/filterpick/dnpslFilter.h"

#include <functional>
#include <map>

/// What Run found: one count per kind, -1 for a kind that is not selected.
struct dnpslRunCounts {
    int edges = -1;
    int loops = -1;
    int faces = -1;
    int features = -1;
};

/// The relation maps the chain builds after its first filter (each key and element counted).
class dnpslRelationMaps {
public:
    dnpslRelationMaps() = default;
    ~dnpslRelationMaps() { Clear(); }
    dnpslRelationMaps(const dnpslRelationMaps&) = delete;
    dnpslRelationMaps& operator=(const dnpslRelationMaps&) = delete;

    /// Empties all six maps, releasing keys and elements.
    void Clear();
    void Build(const dnpslFeatureList& features, const dnpslFaceList& faces, const dnpslLoopList& loops);

    /// A map from an entity to its list, looked up by the entity's plain reference.
    template <class K, class L> using Map = std::map<kv::ComPtr<K>, L, std::less<>>;

    Map<IFeature, dnpslFaceList> featureFaces;
    Map<IFeature, dnpslLoopList> featureLoops;
    Map<IFeature, dnpslEdgeList> featureEdges;
    Map<IFace2, dnpslLoopList> faceLoops;
    Map<IFace2, dnpslEdgeList> faceEdges;
    Map<ILoop2, dnpslEdgeList> loopEdges;
};

/// Turns the user's filters and entity kinds into four lists of host entities of the part.
class dnpslEngine {
public:
    dnpslEngine() = default;
    virtual ~dnpslEngine();
    dnpslEngine(const dnpslEngine&) = delete;
    dnpslEngine& operator=(const dnpslEngine&) = delete;

    /// Releases every element of the four lists; filters, flags and maps stay.
    void Reset();
    /// Empties the relation maps.
    void ClearRelationMaps();
    /// Runs the chain of m_filters (ordered by priority) and the tidying passes; fills `counts`.
    void Run(dnpslRunCounts* counts);
    /// Selects the four lists in the host through the active document's note manager: 1 when every
    /// call succeeded or there was nothing to select, 0 otherwise or without document or manager.
    int SelectResults();
    /// True when A and B are the same loop by the relation maps.
    bool SameLoop(ILoop2* a, ILoop2* b) const;
    /// Priority order of the filters (a later filter wins a tie).
    DNFpArray<dnpslFilter*> RunOrder() const;

    dnpslFeatureList m_features;
    dnpslFaceList m_faces;
    dnpslLoopList m_loops;
    dnpslEdgeList m_edges;
    /// Borrowed from the document's filter set; never deleted here.
    DNFpArray<dnpslFilter*> m_filters;
    int m_selectEdges = 0;
    int m_selectFaces = 0;
    int m_selectLoops = 0;
    int m_selectFeatures = 0;
    int m_showHidden = 0;

private:
    void TidyEdges();
    void TidyLoops();
    void TidyFaces();
    void RemoveDuplicateLoops();

    dnpslRelationMaps m_maps;
};
