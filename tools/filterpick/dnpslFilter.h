// Power Select's filter interface: the base filter, the three category bases (edge, face and
// feature filters) whose Apply collects the part's entities and carries a verdict between the
// four entity kinds, and the shared collection, narrowing and colour steps.
#pragma once

#include "frameworkbase/DNFpArray.h"
#include "frameworkbase/dnTakeReferences.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "tools/filterpick/dnpslProgress.h"

#include <unordered_set>

struct IFeature;
struct IFace2;
struct ILoop2;
struct IEdge;

/// The four entity lists a run hands every filter; each element holds one counted reference.
using dnpslFeatureList = DNFpArray<IFeature*>;
using dnpslFaceList = DNFpArray<IFace2*>;
using dnpslLoopList = DNFpArray<ILoop2*>;
using dnpslEdgeList = DNFpArray<IEdge*>;

/// Kind bits, one per filter; the automation object reports the applied filters by them.
enum dnpslFilterKind : int {
    PSL_KIND_EDGE_CONVEXITY = 1,
    PSL_KIND_EDGE_ANGLE = 2,
    PSL_KIND_FACE_COLOR = 4,
    PSL_KIND_FEATURE_COLOR = 8,
    PSL_KIND_FEATURE_TYPE = 16,
    PSL_KIND_FEATURE_NAME = 32,
    PSL_KIND_SURFACE_TYPE = 64,
};

/// One filter of the chain. The engine runs the enabled ones in descending priority.
class dnpslFilter {
public:
    dnpslFilter(int enabled, const CString& displayName, int kindBit, int priority,
                const wchar_t* enabledValueName);
    virtual ~dnpslFilter();
    dnpslFilter(const dnpslFilter&) = delete;
    dnpslFilter& operator=(const dnpslFilter&) = delete;

    /// The category step: collects the part's entities when `first`, runs Test, and narrows the
    /// other kinds by the verdict. Edge and face filters answer 1, feature filters 0.
    virtual int Apply(int first, dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
                      dnpslEdgeList& edges) = 0;
    /// The concrete filter's own test on the list of its kind.
    virtual int Test(dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
                     dnpslEdgeList& edges) = 0;
    /// Writes m_enabled under the filter's enabled value name; 0 without application or settings.
    virtual int SaveState();
    /// Writes the filter's parameters to the settings; 0 here.
    virtual int SaveParameters();
    virtual void SetShowHidden(int showHidden) { m_showHidden = showHidden; }
    virtual int GetShowHidden() const { return m_showHidden; }

    /// The settings value that holds m_enabled ("EdgeConvexityFilter", …).
    const wchar_t* GetEnabledValueName() const { return m_enabledValueName; }

    int m_enabled = 0;
    int m_showHidden = 0;
    CString m_displayName;
    int m_kindBit = 0;
    int m_priority = 0;

private:
    const wchar_t* m_enabledValueName;
};

/// Edge filters narrow the edges; loops, faces and features survive only when all below survived.
class dnpslEdgeFilter : public dnpslFilter {
public:
    using dnpslFilter::dnpslFilter;
    int Apply(int first, dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
              dnpslEdgeList& edges) override;
};

/// Face filters decide on every face of the part and keep the loops and edges of passing faces.
class dnpslFaceFilter : public dnpslFilter {
public:
    using dnpslFilter::dnpslFilter;
    ~dnpslFaceFilter() override;
    int Apply(int first, dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
              dnpslEdgeList& edges) override;

    /// Faces that passed the test of the current Apply (one reference each); empty outside it.
    dnpslFaceList m_passing;

protected:
    /// The shared test pattern: every face of the part into m_passing, progress `event` with their
    /// number, `passes` per face (event 17 after each), then `faces` intersected with m_passing.
    void TestAllFaces(dnpslFaceList& faces, int event,
                      bool (*passes)(const dnpslFaceFilter& self, IFace2* face));
};

/// Feature filters decide on features and keep the faces, loops and edges of passing features.
class dnpslFeatureFilter : public dnpslFilter {
public:
    using dnpslFilter::dnpslFilter;
    ~dnpslFeatureFilter() override;
    int Apply(int first, dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
              dnpslEdgeList& edges) override;

    /// Features that passed the test of the current Apply (one reference each); empty outside it.
    dnpslFeatureList m_passing;
};

// ---- shared steps (membership is reference identity) ----

/// True when the feature is in neither exclusion state and its type name occurs in the
/// collectable type text.
bool dnpslIsSelectableFeature(IFeature* feature);
/// The collectable type text (solid, sheet-metal and surface feature names, no separator needed).
const wchar_t* dnpslCollectableTypeText();
/// Appends the active part's collectable features (and bend sub-features of sheet-metal features)
/// with one reference each; 0 without an active Power Select document or when it has no features.
int CollectFeatures(const dnpslFilter& filter, dnpslFeatureList& features);
/// 1 when the feature has faces and none of them lies on a visible body.
int FeatureIsHidden(IFeature* feature);
/// Appends the bend sub-features of a sheet-metal feature under the hidden rule.
void CollectBendSubFeatures(const dnpslFilter& filter, IFeature* feature, dnpslFeatureList& features);
/// The faces the feature owns (library features: the faces of their members), one reference each;
/// `count` -1 when a library feature's members cannot be read.
void FacesOfFeature(IFeature* feature, dnpslFaceList& out, int& count);
void FacesOfFeatures(dnpslFaceList& faces, const dnpslFeatureList& features);
void LoopsOfFaces(dnpslLoopList& loops, const dnpslFaceList& faces);
void EdgesOfLoops(dnpslEdgeList& edges, const dnpslLoopList& loops);
/// The loops of a face and the edges of a loop, one reference each, in the host's order.
void LoopsOfFace(IFace2* face, dnpslLoopList& out);
void EdgesOfLoop(ILoop2* loop, dnpslEdgeList& out);
void KeepLoopsWithinEdges(dnpslLoopList& loops, const dnpslEdgeList& edges);
void KeepFacesWithinLoops(dnpslFaceList& faces, const dnpslLoopList& loops);
void KeepFeaturesWithinFaces(dnpslFeatureList& features, const dnpslFaceList& faces);
void DropFeaturesWithoutFaces(dnpslFeatureList& features);
void KeepLoopsOfFaces(dnpslLoopList& loops, const dnpslFaceList& passing);
void KeepEdgesOfFaces(dnpslEdgeList& edges, const dnpslFaceList& passing);
void KeepFacesOfFeatures(dnpslFaceList& faces, const dnpslFeatureList& passing);
void KeepLoopsOfFeatures(dnpslLoopList& loops, const dnpslFeatureList& passing);
void KeepEdgesOfFeatures(dnpslEdgeList& edges, const dnpslFeatureList& passing);
/// 1 when both loops have the same positive edge count and every edge of `a` is an edge of `b`.
int SameLoopByEdges(ILoop2* a, ILoop2* b);
/// The Windows RGB value of a material-values record (red, green, blue first, 0 to 1): each
/// component x 255 written with two decimals, read back and truncated.
int ColorFromMaterialValues(const double* values);
/// The coedge count of an edge, its enumeration read to the end.
int CountCoEdges(IEdge* edge);

/// True when the list holds exactly this reference.
template <typename T> bool dnpslContains(const DNFpArray<T*>& list, const T* item) {
    for (int i = 0; i < list.GetSize(); ++i)
        if (*list.ElementAt(i) == item)
            return true;
    return false;
}
/// The references a list holds, for membership tests that would otherwise walk the list once per
/// element asked about.
template <typename T> std::unordered_set<const T*> dnpslMembersOf(const DNFpArray<T*>& list) {
    std::unordered_set<const T*> members;
    members.reserve(static_cast<size_t>(list.GetSize()));
    for (int i = 0; i < list.GetSize(); ++i)
        members.insert(*list.ElementAt(i));
    return members;
}
/// Removes (releasing) the elements of `list` for which `keep` answers false, asking once per
/// element in list order; the kept keep their order.
template <typename T, typename Keep> void dnpslKeepWhere(DNFpArray<T*>& list, Keep keep) {
    int written = 0;
    for (int i = 0; i < list.GetSize(); ++i) {
        kv::ComPtr<T> item;
        item.Attach(*list.ElementAt(i));
        if (keep(item.Get()))
            *list.ElementAt(written++) = item.Detach();
    }
    while (list.GetSize() > written)
        list.RemoveAt(list.GetSize() - 1);
}
/// Keeps in `passing` the elements `passes` accepts, releasing the others, with progress event
/// 17 (one item done) after each element.
template <typename T, class Passes> void dnpslNarrowPassing(DNFpArray<T*>& passing, Passes passes) {
    dnpslKeepWhere(passing, [&passes](T* item) {
        const bool passed = passes(item);
        dnpslReportProgress(PSL_PROGRESS_ITEM_DONE, 1);
        return passed;
    });
}
/// Removes (releasing them) the elements of `list` that are not in `keep`, keeping the order of
/// the rest. The lists hold every entity of a part, so membership is hashed.
template <typename T> void dnpslKeepOnly(DNFpArray<T*>& list, const DNFpArray<T*>& keep) {
    const std::unordered_set<const T*> kept = dnpslMembersOf(keep);
    dnpslKeepWhere(list, [&kept](T* item) { return kept.count(item) > 0; });
}
