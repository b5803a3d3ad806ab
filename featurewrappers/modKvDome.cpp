/*
 * Reads a dome's options and height from the host definition, writes them back, and scores one
 * dome against another. Construction attaches the definition and reads it at once, so the held
 * params are filled before a comparison or copy uses them. CompareParams works on those held
 * values, whereas CompareReferences goes back to both live definitions under selection access.
 * There the edge, the direction reference and the faces are read through the second dome
 * interface, and when either dome lacks it each of the three comparisons counts as a match.
 */
#include "featurewrappers/modKvDome.h"

#include <vector>

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modPatternSeeds.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISketch.h"
#include "host/api/features/IAppliedFeatureData.h"

namespace {

// Codes of the reference-kind row, produced by kindOf in CompareOtherReferences; anything else
// gets -1. They are a numbering of their own, apart from the selection types IsPointLike tests.
constexpr LONG kPointLike = 3;
constexpr LONG kSketchKind = 1;

modKvDome* DomeOf(modFeature* record) {
    return record ? dynamic_cast<modKvDome*>(record->parameters) : nullptr;
}

// Empty when the dome is null or does not answer as IDomeData2; callers take that as having
// nothing to compare, not as an error.
kv::ComPtr<IDomeData2> SecondOf(IDomeData* data) {
    kv::ComPtr<IDomeData2> second;
    if (data)
        data->QueryInterface(IID_IDomeData2, reinterpret_cast<void**>(second.GetAddressOf()));
    return second;
}

/// A vertex, a point or a sketch point.
bool IsPointLike(IDispatch* entity) {
    const LONG type = SelectionTypeOf(entity);
    return type == 3 || type == 6 || type == 11;
}

kv::ComPtr<ISketch> SketchOf(IDispatch* entity) {
    kv::ComPtr<ISketch> sketch;
    if (entity)
        entity->QueryInterface(IID_ISketch, reinterpret_cast<void**>(sketch.GetAddressOf()));
    return sketch;
}

// For a reference that exactly one side has. The texts mirror each other, so mineThere false gives
// absent against present; calling it when both or neither have the reference would report a
// difference that is not there.
void AddPresenceRow(dnCompareList* list, int nameId, int groupId, bool mineThere) {
    if (!list)
        return;
    const CString present = GetMessageText(kMsgDomePresent);
    const CString absent = GetMessageText(kMsgDomeAbsent);
    AddTextRow(list, GetMessageText(nameId), mineThere ? present : absent, mineThere ? absent : present,
               groupId);
}

/// The faces of a dome definition (one reference each).
void FetchFaces(IDomeData2* data, DNFpArray<IFace2*>& faces) {
    VARIANT array;
    VariantInit(&array);
    data->GetFaces(&array);
    TakeFaces(array, faces);
}

} // namespace

modDome::modDome(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvDome(this));
}

modKvDome::modKvDome(modFeature* record) : modKvFeature(record) {
    // The cast relies on the id asked for and the type named being the same interface, so change
    // both together.
    m_data.Attach(static_cast<IDomeData*>(QueryDefinition(record, IID_IDomeData)));
    ReadParams();
}

modKvDome::~modKvDome() = default;

// Each getter starts from the held value, so one that fails without writing leaves the param
// unchanged. The result says only whether there is a definition, not whether the getters
// succeeded.
bool modKvDome::ReadParams() {
    if (!m_data)
        return false;
    VARIANT_BOOL flag = flagA.value ? 1 : 0;
    m_data->get_Reverse(&flag);
    flagA.value = flag != 0;
    flag = flagB.value ? 1 : 0;
    m_data->get_Elliptical(&flag);
    flagB.value = flag != 0;
    m_data->get_Height(&distance.value);
    return true;
}

bool modKvDome::WriteParams() {
    if (!m_data)
        return false;
    bool accepted = SUCCEEDED(m_data->put_Reverse(flagA.value ? 1 : 0));
    // The put stands left of &&, so it runs even after an earlier refusal; with the operands
    // swapped, a refused Reverse would keep the later values from being sent.
    accepted = SUCCEEDED(m_data->put_Elliptical(flagB.value ? 1 : 0)) && accepted;
    accepted = SUCCEEDED(m_data->put_Height(distance.value)) && accepted;
    return ApplyDefinition(m_data, accepted);
}

void modKvDome::CopyParams(modFeature* source) {
    modKvDome* from = DomeOf(source);
    if (!from)
        return;
    CopyUnlessSkipped(flagA, from->flagA);
    CopyUnlessSkipped(flagB, from->flagB);
    CopyUnlessSkipped(distance, from->distance);
}

double modKvDome::CompareParams(modFeature* other, dnCompareList* list) {
    modKvDome* theirs = DomeOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareParam(kMsgDomeFlagA, flagA, theirs->flagA, list, &compared, &equal, 0);
    CompareParam(kMsgDomeFlagB, flagB, theirs->flagB, list, &compared, &equal, 0);
    const int length = kRowKindLength;
    CompareParam(kMsgDomeDistance, distance, theirs->distance, list, &compared, &equal, 0, &length);
    return ScoreOf(compared, equal);
}

// Settled in order: another kind of feature gives 0, a flagged child on either side gives 1,
// refused access gives 0. After that the face score stands only if the edge and the direction
// reference both match.
double modKvDome::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvDome* theirs = DomeOf(other);
    if (!theirs)
        return 0.0;
    if (AnyChildFlagged() != 0 || theirs->AnyChildFlagged() != 0)
        return 1.0;
    modSelectionAccess mine(m_data, GetDocument());
    modSelectionAccess their(theirs->m_data, theirs->GetDocument());
    if (!mine.Granted() || !their.Granted())
        return 0.0;
    // All three run before the result is formed, so a differing edge does not hide the rows of the
    // later comparisons.
    const bool edges = CompareEdgeReferences(theirs, list);
    const bool references = CompareOtherReferences(theirs, list);
    const double faces = CompareDomeFaces(theirs, list);
    return edges && references ? faces : 0.0;
}

bool modKvDome::CompareEdgeReferences(modKvDome* other, dnCompareList* list) {
    kv::ComPtr<IDomeData2> a = SecondOf(m_data);
    kv::ComPtr<IDomeData2> b = SecondOf(other->m_data);
    if (!a || !b)
        return true;
    kv::ComPtr<IDispatch> edgeA;
    kv::ComPtr<IDispatch> edgeB;
    LONG kind = -1;
    a->GetEdgeReference(&edgeA, &kind);
    b->GetEdgeReference(&edgeB, &kind);
    if (!edgeA && !edgeB)
        return true;
    if (edgeA && edgeB) {
        kv::ComPtr<IEdge> first;
        kv::ComPtr<IEdge> second;
        edgeA.As(first);
        edgeB.As(second);
        const bool same = AreEntityParamsEqual(first.Get(), second.Get()) != 0;
        if (!same)
            AddDashRow(list, kMsgDomeEdgeReference, kMsgDomeGroup);
        return same;
    }
    AddPresenceRow(list, kMsgDomeEdgeReference, -1, edgeA != nullptr);
    return false;
}

bool modKvDome::CompareOtherReferences(modKvDome* other, dnCompareList* list) {
    kv::ComPtr<IDomeData2> a = SecondOf(m_data);
    kv::ComPtr<IDomeData2> b = SecondOf(other->m_data);
    if (!a || !b)
        return true;
    kv::ComPtr<IDispatch> referenceA;
    kv::ComPtr<IDispatch> referenceB;
    LONG kind = -1;
    a->GetDirectionReference(&referenceA, &kind);
    b->GetDirectionReference(&referenceB, &kind);
    if (!referenceA && !referenceB)
        return true;
    if (!referenceA || !referenceB) {
        AddPresenceRow(list, kMsgDomeOtherReference, -1, referenceA != nullptr);
        return false;
    }
    double compared = 0;
    double equal = 0;
    kv::ComPtr<ISketch> sketchA = SketchOf(referenceA.Get());
    kv::ComPtr<ISketch> sketchB = SketchOf(referenceB.Get());
    const bool pointA = IsPointLike(referenceA.Get());
    const bool pointB = IsPointLike(referenceB.Get());
    // Sketch and position are compared only when both sides have one, while the kind row below is
    // compared regardless. A point against a sketch therefore skips the first two and differs in
    // the kind row alone, 3 against 1.
    if (sketchA && sketchB)
        CompareParam(kMsgDomeOtherReference, modParam<ISketch*>(sketchA.Get()),
                     modParam<ISketch*>(sketchB.Get()), list, &compared, &equal, kMsgDomeSketchGroup);
    if (pointA && pointB)
        CompareEntityPositionParam(referenceA.Get(), referenceB.Get(), kMsgDomeReferencePosition, list,
                                   &compared, &equal);
    auto kindOf = [](bool point, bool sketch) { return point ? kPointLike : (sketch ? kSketchKind : -1); };
    CompareEnumParam(kMsgDomeReferenceKind, modParam<int>(kindOf(pointA, sketchA != nullptr)),
                     modParam<int>(kindOf(pointB, sketchB != nullptr)), list, &compared, &equal,
                     GetParamLabelMap(kMapDomeReferenceKind), -1);
    return equal == compared;
}

double modKvDome::CompareDomeFaces(modKvDome* other, dnCompareList* list) {
    kv::ComPtr<IDomeData2> a = SecondOf(m_data);
    kv::ComPtr<IDomeData2> b = SecondOf(other->m_data);
    // Faces are asked of the second interface only; a dome without one has none to compare.
    if (!a || !b)
        return 1.0;
    LONG countA = 0;
    LONG countB = 0;
    a->GetFaceCount(&countA);
    b->GetFaceCount(&countB);
    // Nothing has been fetched yet, so this exit has no faces to release.
    if (countA != countB) {
        double compared = 0;
        double equal = 0;
        CompareParam(kMsgDomeFaceCount, modParam<int>(countA), modParam<int>(countB), list, &compared,
                     &equal);
        AddDashRow(list, kMsgDomeFaces, kMsgDomeGroup);
        return 0.0;
    }
    DNFpArray<IFace2*> facesA;
    DNFpArray<IFace2*> facesB;
    FetchFaces(a.Get(), facesA);
    FetchFaces(b.Get(), facesB);
    bool same = false;
    if (facesA.GetSize() == 1 && facesB.GetSize() == 1)
        same = CompareBodies(*facesA.ElementAt(0), *facesB.ElementAt(0)) != 0;
    else
        same = CompareBodySets(facesA.GetSize(), facesA.ElementAt(0), facesB.GetSize(),
                               facesB.ElementAt(0)) != 0;
    // The arrays hold raw pointers, so the faces have to be given back here, after their last use;
    // an early return added after the fetch would need to do the same.
    ReleaseFaces(facesA);
    ReleaseFaces(facesB);
    if (!same)
        AddDashRow(list, kMsgDomeFaces, kMsgDomeGroup);
    return same ? 1.0 : 0.0;
}
