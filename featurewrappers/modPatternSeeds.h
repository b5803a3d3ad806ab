// What the pattern and mirror wrappers share: the seeds of a pattern (features held by the
// wrapper, faces and bodies fetched only while references are compared), the seed kind, the
// skipped instances with their texts and comparison, and the seed geometry comparison.
#pragma once

#include <functional>

#include "featurewrappers/modCollectionCompare.h"
#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modSelectionAccess.h"

struct IFace2;

using dnIntArray = DNFpArray<int>;
using dnFaceArray = DNFpArray<IFace2*>;
using dnBodyArray = DNFpArray<IUnknown*>;

/// Seed kinds.
enum : int {
    kSeedFeatures = 0,
    kSeedFaces = 1,
    kSeedFeaturesAndFaces = 2,
    kSeedBodies = 3,
};

/// Message ids the pattern wrappers share.
enum : int {
    kMsgSeedKind = 719,
    kMsgSeedFeatureCount = 220,
    kMsgSkippedCount = 700,
    kMsgSkippedTexts = 443,
    kMsgSeedFaceCount = 708,
    kMsgSeedFaceRow = 709,
    kMsgSeedBodyCount = 712,
    kMsgSeedBodyRow = 713,
    kMsgGeometryGroup = 39,
};

/// Value-text maps of the applied and pattern wrappers (modParamLabelMaps).
enum : int {
    kMapScaleKind = 1,
    kMapReferenceMode = 2,
    kMapDraftKind = 11,
    kMapDraftStep = 12,
    kMapCurveFirstEnum = 15,
    kMapCurveSecondEnum = 17,
    kMapYesNoText = 18,
    kMapCornerKind = 22,
    kMapSelectionType = 51,
    kMapSeedKind = 61,
    kMapAxisKind = 71,
    kMapPointReferenceKind = 72,
    kMapDraftPropagationKind = 80,
    kMapDomeReferenceKind = 94,
};

/// The seed kind of the counts (left as it is when all three are 0) and the number of seeds of
/// that kind.
void ApplySeedRule(int features, int faces, int bodies, modParam<int>& kind, modParam<int>& total);

/// Takes the objects of a host array that answer IFeature (one reference each); clears the array.
void TakeFeatures(VARIANT& array, dnFeatureArray& features);
/// Takes the objects that answer the face interface; clears the array.
void TakeFaces(VARIANT& array, dnFaceArray& faces);
/// Takes the non-null objects; clears the array.
void TakeBodies(VARIANT& array, dnBodyArray& bodies);
void ReleaseFeatures(dnFeatureArray& features);
void ReleaseFaces(dnFaceArray& faces);
void ReleaseBodies(dnBodyArray& bodies);

/// Appends the host's 0-based skipped instances, each plus 1; clears the array.
void TakeSkippedInstances(VARIANT& array, dnIntArray& skipped);
/// The stored instances minus 1, as an array of longs for the host (the caller clears it).
void MakeSkippedArray(const dnIntArray& skipped, VARIANT* out);
/// "(v)" for a pattern in one row, "(row, column)" for `columns` columns (`grid`); empty when the
/// value names no instance (a value below 1, no columns).
CString SkippedInstanceText(int value, int columns, bool grid);
/// The texts of all values joined by ",".
CString SkippedInstancesText(const dnIntArray& skipped, int columns, bool grid);
/// Compares two skipped-instance lists when this one's mode is 3: their lengths (message 700),
/// then their texts regardless of order and case (message 443).
void CompareSkippedInstances(const modParam<dnIntArray>& mine, const modParam<dnIntArray>& theirs,
                             int myColumns, int theirColumns, bool grid, dnCompareList* list,
                             double* compared, double* equal);

/// A host list getter of one side: the objects as an array.
using dnListFetch = std::function<void(VARIANT*)>;

/// How one seed list is compared.
struct dnSeedListRule {
    int countLabel;
    int rowLabel;
    /// Two lists of 0 entries still count one comparison.
    bool compareEmpty;
};

/// Seed faces of two patterns: fetched when both counts are non-zero and both accesses were
/// granted (each count becomes the number of faces taken); the counts compared when both are
/// non-zero; the lists compared when the counts agree (see the rule); then released.
void CompareSeedFaces(int* myCount, int* theirCount, const dnListFetch& mine, const dnListFetch& theirs,
                      bool fetch, const dnSeedListRule& rule, dnCompareList* list, double* compared,
                      double* equal);
/// The same for seed bodies, compared through their faces when the counts agree and are positive.
void CompareSeedBodies(int* myCount, int* theirCount, const dnListFetch& mine, const dnListFetch& theirs,
                       bool fetch, int countLabel, int rowLabel, dnCompareList* list, double* compared,
                       double* equal);

/// Releases the seeds a pattern holds (features, and faces and bodies left from a comparison).
template <class Wrapper> void ReleaseSeeds(Wrapper& wrapper) {
    ReleaseFeatures(wrapper.seedFeatures.value);
    ReleaseFaces(wrapper.seedFaces.value);
    ReleaseBodies(wrapper.seedBodies.value);
}

/// A pattern's parameter object: its definition and the seeds every pattern reads (features,
/// faces and bodies, their counts, the seed kind and total), released before the definition.
template <class Data> class modKvPatternOf : public modKvDefinitionOf<Data> {
public:
    modParam<dnFeatureArray> seedFeatures;
    modParam<int> seedFeatureCount{0};
    modParam<dnFaceArray> seedFaces;
    modParam<int> seedFaceCount{0};
    modParam<dnBodyArray> seedBodies;
    modParam<int> seedBodyCount{0};
    modParam<int> seedKind{0};
    modParam<int> seedTotal{0};

protected:
    using modKvDefinitionOf<Data>::modKvDefinitionOf;
    ~modKvPatternOf() override { ReleaseSeeds(*this); }
};

/// Appends a pattern definition's skipped instances, 1-based.
template <class Data> void ReadSkippedInstances(Data* data, dnIntArray& skipped) {
    LONG count = 0;
    VARIANT array;
    VariantInit(&array);
    data->GetSkippedInstances(&count, &array);
    TakeSkippedInstances(array, skipped);
}

/// The reference comparison of a pattern: 1.0 when a child of either feature is flagged, 0.0
/// without the other wrapper or either definition; else the seed faces (by `faceRule`) and bodies
/// and, when both selection accesses are granted, `extra` (a sum of `extraCount` scores, each
/// counted as one comparison).
template <class Wrapper, class Data>
double CompareSeedReferences(Wrapper& mine, Wrapper* theirs, Data* a, Data* b, const dnSeedListRule& faceRule,
                             int extraCount, const std::function<double()>& extra, dnCompareList* list) {
    const modReferenceGate gate(mine, theirs, a, b, 0.0, modReferenceGate::Order::FlaggedFirst,
                                modReferenceGate::Refused::GoesOn);
    if (!gate.open)
        return gate.score;
    const bool granted = gate.granted;
    double compared = 0;
    double equal = 0;
    CompareSeedGeometry(a, b, mine, *theirs, granted, faceRule, list, &compared, &equal);
    if (granted) {
        compared += extraCount;
        equal += extra();
    }
    return ScoreOf(compared, equal);
}

/// The seed kinds (message 719, their map) and the seed totals (counted, never a row).
void CompareSeedKinds(const modParam<int>& kind, const modParam<int>& theirKind, const modParam<int>& total,
                      const modParam<int>& theirTotal, dnCompareList* list, double* compared, double* equal);

/// A yes/no value of a definition (`current` when the host leaves it unset).
template <class Data> bool ReadFlag(Data* data, HRESULT (Data::*getter)(VARIANT_BOOL*), bool current) {
    VARIANT_BOOL value = current ? 1 : 0;
    (data->*getter)(&value);
    return value != 0;
}

/// Reads a pattern's three seed counts into `wrapper` (its seedFeatureCount, seedFaceCount,
/// seedBodyCount), then its seed kind and total; the seed features held are released.
template <class Data, class Wrapper> void ReadSeedCounts(Data* data, Wrapper& wrapper) {
    ReleaseFeatures(wrapper.seedFeatures.value);
    LONG features = wrapper.seedFeatureCount.value;
    LONG faces = wrapper.seedFaceCount.value;
    LONG bodies = wrapper.seedBodyCount.value;
    data->GetSeedFeatureCount(&features);
    data->GetSeedFaceCount(&faces);
    data->GetSeedBodyCount(&bodies);
    wrapper.seedFeatureCount.value = features;
    wrapper.seedFaceCount.value = faces;
    wrapper.seedBodyCount.value = bodies;
    ApplySeedRule(features, faces, bodies, wrapper.seedKind, wrapper.seedTotal);
}

/// Takes the seed features when the pattern has any.
template <class Data, class Wrapper> void ReadSeedFeatures(Data* data, Wrapper& wrapper) {
    if (wrapper.seedFeatureCount.value <= 0)
        return;
    VARIANT array;
    VariantInit(&array);
    data->GetSeedFeatures(&array);
    TakeFeatures(array, wrapper.seedFeatures.value);
}

/// The seed comparisons every pattern starts its parameters with: the seed kinds, the seed totals
/// (counted, never a row) and, when both have seed features, their counts and names.
template <class Wrapper>
void CompareSeedParams(const Wrapper& mine, const Wrapper& theirs, int countLabel, int namesLabel,
                       dnCompareList* list, double* compared, double* equal) {
    CompareSeedKinds(mine.seedKind, theirs.seedKind, mine.seedTotal, theirs.seedTotal, list, compared, equal);
    if (mine.seedFeatureCount.value != 0 && theirs.seedFeatureCount.value != 0) {
        CompareParam(countLabel, mine.seedFeatureCount, theirs.seedFeatureCount, list, compared, equal);
        CompareFeatureArrayParam(namesLabel, mine.seedFeatures, theirs.seedFeatures, list, compared, equal);
    }
}

/// The seed faces and bodies of two patterns (each side's definition asked for its lists).
template <class Data, class Wrapper>
void CompareSeedGeometry(Data* a, Data* b, Wrapper& mine, Wrapper& theirs, bool granted,
                         const dnSeedListRule& faceRule, dnCompareList* list, double* compared,
                         double* equal) {
    CompareSeedFaces(
        &mine.seedFaceCount.value, &theirs.seedFaceCount.value, [a](VARIANT* out) { a->GetSeedFaces(out); },
        [b](VARIANT* out) { b->GetSeedFaces(out); }, granted, faceRule, list, compared, equal);
    CompareSeedBodies(
        &mine.seedBodyCount.value, &theirs.seedBodyCount.value, [a](VARIANT* out) { a->GetSeedBodies(out); },
        [b](VARIANT* out) { b->GetSeedBodies(out); }, granted, kMsgSeedBodyCount, kMsgSeedBodyRow, list,
        compared, equal);
}

/// The host's selection type of an entity (0 when it answers none).
LONG SelectionTypeOf(IDispatch* entity);
/// The name of a named entity (a feature); empty when it has none.
CString EntityName(IDispatch* entity);
