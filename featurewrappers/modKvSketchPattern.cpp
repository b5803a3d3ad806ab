/*
 * Reads, writes and compares a pattern whose instances are placed by a sketch. The driving sketch
 * is not taken from the pattern definition but searched for among the parents of the host feature,
 * both when points are counted and when sketches are compared. Seed handling is left to shared
 * pattern helpers, and ComparePatternReferences takes its two sides as plain descriptions, so it
 * does not depend on this class. Of the parameters read here, the geometry option alone is copied
 * and written back. CompareReferences adds up separate scores for sketch, reference entity and
 * reference point.
 */
#include "featurewrappers/modKvSketchPattern.h"

#include <vector>

#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IEdge.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISketch.h"
#include "host/api/features/IPatternFeatureData.h"

namespace {

modKvSketchPattern* SketchPatternOf(modFeature* record) {
    return record ? dynamic_cast<modKvSketchPattern*>(record->parameters) : nullptr;
}

/// The sketch a feature stands for, or its sub-feature stands for; null when neither does.
kv::ComPtr<ISketch> SketchOf(IFeature* feature) {
    kv::ComPtr<IDispatch> specific;
    feature->GetSpecificFeature(&specific);
    // The first sub-feature is tried only if the feature has no specific object itself. A specific
    // object that is not a sketch ends the search with null.
    if (!specific) {
        kv::ComPtr<IFeature> sub;
        feature->GetFirstSubFeature(&sub);
        if (sub)
            sub->GetSpecificFeature(&specific);
    }
    kv::ComPtr<ISketch> sketch;
    if (specific)
        specific.As(sketch);
    return sketch;
}

} // namespace

// Returns the sketch of the first parent that yields one, or null. The caller owns the reference
// and must release it; callers here do so by attaching it to a ComPtr.
ISketch* FindDrivingSketch(IFeature* feature) {
    if (!feature)
        return nullptr;
    VARIANT array;
    VariantInit(&array);
    std::vector<kv::ComPtr<IDispatch>> parents;
    if (SUCCEEDED(feature->GetParents(&array)))
        TakeObjectArray(array, parents);
    else
        VariantClear(&array);
    // Parents that are null or are not features are passed over, so one odd entry does not end the
    // search.
    for (const kv::ComPtr<IDispatch>& parent : parents) {
        kv::ComPtr<IFeature> related;
        if (!parent || FAILED(parent.As(related)) || !related)
            continue;
        // Detach keeps the reference alive past the end of this scope, where the ComPtr would
        // otherwise release it.
        if (kv::ComPtr<ISketch> sketch = SketchOf(related.Get()))
            return sketch.Detach();
    }
    return nullptr;
}

double ComparePatternReferences(const dnPointReference& mine, const dnPointReference& theirs, int edgeGroup,
                                dnCompareList* list) {
    // Unless both patterns use a chosen reference (mode 1), there is no entity to compare and the
    // result is a full score.
    if (mine.mode.value != 1 || theirs.mode.value != 1)
        return 1.0;
    double compared = 0;
    double equal = 0;
    CompareEnumParam(kMsgPatternReferenceKind, mine.kind, theirs.kind, list, &compared, &equal,
                     GetParamLabelMap(kMapPointReferenceKind), -1);
    // Entities of different kinds cannot be matched, so the kind row alone makes the score.
    if (mine.kind.value != theirs.kind.value)
        return ScoreOf(compared, equal);
    if (!mine.fetch || !theirs.fetch)
        return 0.0;
    LONG kindA = -1;
    LONG kindB = -1;
    kv::ComPtr<IDispatch> entityA;
    kv::ComPtr<IDispatch> entityB;
    mine.fetch(&kindA, &entityA);
    theirs.fetch(&kindB, &entityB);
    // If an entity is missing or the fetched kinds disagree, the score rests on the kind row and
    // no entity row is added.
    if (!entityA || !entityB || kindA != kindB)
        return ScoreOf(compared, equal);
    // Kind 0 is compared as an edge, kinds 1 and 2 by position. For another kind the score stays
    // that of the kind row.
    if (kindA == 0) {
        CompareEntityRef<IEdge>(list ? GetMessageText(kMsgPatternReferenceEntity) : CString(), entityA.Get(),
                                entityB.Get(), list, &compared, &equal,
                                list ? GetMessageText(edgeGroup) : CString());
    } else if (kindA == 1 || kindA == 2) {
        CompareEntityPositionParam(entityA.Get(), entityB.Get(), kMsgPatternReferenceEntity, list, &compared,
                                   &equal);
    }
    return ScoreOf(compared, equal);
}

modSketchPattern::modSketchPattern(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvSketchPattern(this));
}

// The base obtains the definition for the given IID; if there is none, ReadParams returns false
// and the member defaults remain.
modKvSketchPattern::modKvSketchPattern(modFeature* record) : modKvPatternOf(record, IID_ISketchPatternData) {
    ReadParams();
}

bool modKvSketchPattern::ReadParams() {
    if (!m_data)
        return false;
    ReadSeedCounts(m_data.Get(), *this);
    // Reset first, so a pattern whose sketch cannot be found counts 0 points and not those of an
    // earlier reading.
    sketchCount.value = 0;
    kv::ComPtr<ISketch> sketch;
    // Attach takes over the reference that FindDrivingSketch returns; plain assignment would add
    // one and leak.
    sketch.Attach(FindDrivingSketch(featureRecord ? featureRecord->hostFeature : nullptr));
    if (sketch) {
        LONG points = 0;
        sketch->GetPointCount(&points);
        sketchCount.value = points;
    }
    VARIANT_BOOL flag = option.value ? 1 : 0;
    m_data->get_GeometryPattern(&flag);
    option.value = flag != 0;
    // The host flag and the mode run in opposite directions: centroid in use is mode 0, not in use
    // is mode 1. Seeding the flag from the mode means a getter that writes nothing leaves 0 as 0
    // and 1 as 1.
    flag = referenceMode.value == 0 ? 1 : 0;
    m_data->get_UseCentroid(&flag);
    referenceMode.value = flag != 0 ? 0 : 1;
    LONG kind = referenceKind.value;
    m_data->get_ReferenceKind(&kind);
    referenceKind.value = kind;
    ReadSeedFeatures(m_data.Get(), *this);
    return true;
}

bool modKvSketchPattern::WriteParams() {
    if (!m_data)
        return false;
    return ApplyDefinition(m_data, SUCCEEDED(m_data->put_GeometryPattern(option.value ? 1 : 0)));
}

void modKvSketchPattern::CopyParams(modFeature* source) {
    if (modKvSketchPattern* from = SketchPatternOf(source))
        CopyUnlessSkipped(option, from->option);
}

double modKvSketchPattern::CompareParams(modFeature* other, dnCompareList* list) {
    modKvSketchPattern* theirs = SketchPatternOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareSeedParams(*this, *theirs, kMsgSeedFeatureCount, kMsgSketchPatternSeedFeatures, list, &compared,
                      &equal);
    CompareParam(kMsgSketchPatternSketchCount, sketchCount, theirs->sketchCount, list, &compared, &equal);
    // The option is compared only when neither pattern has seed bodies.
    if (seedBodyCount.value == 0 && theirs->seedBodyCount.value == 0)
        CompareParam(kMsgSketchPatternOption, option, theirs->option, list, &compared, &equal, 0);
    CompareEnumParam(kMsgPatternReferenceMode, referenceMode, theirs->referenceMode, list, &compared, &equal,
                     GetParamLabelMap(kMapReferenceMode));
    return ScoreOf(compared, equal);
}

double modKvSketchPattern::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvSketchPattern* theirs = SketchPatternOf(other);
    // The callback sums three scores and the argument before it is 3, so keep the two in step when
    // adding or removing a comparison.
    return CompareSeedReferences(
        *this, theirs, m_data.Get(), theirs ? theirs->m_data.Get() : nullptr,
        {kMsgSeedFaceCount, kMsgSeedFaceRow, true}, 3,
        [&] {
            return CompareSketch(theirs, list) + CompareReference(theirs, list) + ComparePoint(theirs, list);
        },
        list);
}

double modKvSketchPattern::CompareSketch(modKvSketchPattern* other, dnCompareList* list) {
    if (!other || !m_data || !other->m_data)
        return 0.0;
    kv::ComPtr<ISketch> mine;
    kv::ComPtr<ISketch> theirs;
    mine.Attach(FindDrivingSketch(featureRecord ? featureRecord->hostFeature : nullptr));
    theirs.Attach(FindDrivingSketch(other->featureRecord ? other->featureRecord->hostFeature : nullptr));
    double compared = 0;
    double equal = 0;
    // The ComPtrs own the sketches and the parameters just carry the raw pointers. If either
    // sketch is missing no row is added, and ScoreOf gets two zeros.
    if (mine && theirs)
        CompareParam(kMsgSketchPatternSketch, modParam<ISketch*>(mine.Get()),
                     modParam<ISketch*>(theirs.Get()), list, &compared, &equal, kMsgSketchPatternGroup);
    return ScoreOf(compared, equal);
}

double modKvSketchPattern::CompareReference(modKvSketchPattern* other, dnCompareList* list) {
    // Each side is passed as mode, kind and a way to fetch the entity, so the entity is requested
    // only after mode and kind have been found to agree.
    return ComparePatternReferences(
        {referenceMode, referenceKind, ReferenceOf(m_data.Get())},
        {other->referenceMode, other->referenceKind, ReferenceOf(other->m_data.Get())},
        kMsgSketchPatternGroup, list);
}

double modKvSketchPattern::ComparePoint(modKvSketchPattern* other, dnCompareList* list) {
    if (!other || !m_data || !other->m_data)
        return 0.0;
    // ReadParams does not fetch the point. Both objects are filled here from their definitions, so
    // this comparison changes the point fields of the other pattern too.
    m_data->GetReferencePoint(&pointX.value, &pointY.value, &pointZ.value);
    other->m_data->GetReferencePoint(&other->pointX.value, &other->pointY.value, &other->pointZ.value);
    double compared = 0;
    double equal = 0;
    const int length = kRowKindLength;
    CompareParam(kMsgSketchPatternPointX, pointX, other->pointX, list, &compared, &equal, 0, &length);
    CompareParam(kMsgSketchPatternPointY, pointY, other->pointY, list, &compared, &equal, 0, &length);
    CompareParam(kMsgSketchPatternPointZ, pointZ, other->pointZ, list, &compared, &equal, 0, &length);
    return ScoreOf(compared, equal);
}
