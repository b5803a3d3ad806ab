#include "featurewrappers/modKvLinPattern.h"

#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modRefEntity.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IEdge.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/IRefGeometry.h"
#include "host/api/features/IPatternFeatureData.h"

namespace {

constexpr VARIANT_BOOL kLinearDir1 = 1;
constexpr VARIANT_BOOL kLinearDir2 = 0;

modKvLinearPattern* LinearOf(modFeature* record) {
    return record ? dynamic_cast<modKvLinearPattern*>(record->parameters) : nullptr;
}

/// The text of a direction reference kind; `current` for a kind without one.
CString ReferenceText(LONG type, const CString& current) {
    switch (type) {
    case 0:
        return GetMessageText(200);
    case 1:
        return GetMessageText(199);
    case 2:
        return GetMessageText(721);
    case 3:
        return GetMessageText(867);
    default:
        return current;
    }
}

/// Reads one direction's count, flag and spacing.
void ReadDirection(ILinearPatternData* data, VARIANT_BOOL which, modParam<int>& count, modParam<bool>& flag,
                   modParam<double>& spacing) {
    LONG instances = count.value;
    data->get_InstanceCount(which, &instances);
    count.value = instances;
    VARIANT_BOOL reverse = flag.value ? 1 : 0;
    data->get_Reverse(which, &reverse);
    flag.value = reverse != 0;
    data->get_Spacing(which, &spacing.value);
}

} // namespace

modLinearPattern::modLinearPattern(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvLinearPattern(this));
}

modKvLinearPattern::modKvLinearPattern(modFeature* record) : modKvPatternOf(record, IID_ILinearPatternData) {
    ReadParams();
}

bool modKvLinearPattern::ReadParams() {
    if (!m_data)
        return false;
    skippedInstances.value.RemoveAll();
    skippedText.value.Empty();
    ReadSeedCounts(m_data.Get(), *this);
    ReadSeedFeatures(m_data.Get(), *this);
    flagA.value = ReadFlag(m_data.Get(), &ILinearPatternData::get_GeometryPattern, flagA.value);
    flagB.value = ReadFlag(m_data.Get(), &ILinearPatternData::get_VaryInstance, flagB.value);
    ReadSkippedInstances(m_data.Get(), skippedInstances.value);
    LONG type = -1;
    m_data->get_DirectionType(kLinearDir1, &type);
    dir1Reference.value = ReferenceText(type, dir1Reference.value);
    ReadDirection(m_data, kLinearDir1, dir1Count, dir1Flag, dir1Spacing);
    type = -1;
    m_data->get_DirectionType(kLinearDir2, &type);
    hasDir2.value = ReadFlag(m_data.Get(), &ILinearPatternData::get_HasDirection2, hasDir2.value);
    if (hasDir2.value) {
        dir2Reference.value = ReferenceText(type, dir2Reference.value);
        ReadDirection(m_data, kLinearDir2, dir2Count, dir2Flag, dir2Spacing);
        dir2PatternOption.value =
            ReadFlag(m_data.Get(), &ILinearPatternData::get_SeedOnlyInDirection2, dir2PatternOption.value);
    }
    skippedText.value = SkippedInstancesText(skippedInstances.value, dir2Count.value, true);
    return true;
}

bool modKvLinearPattern::WriteParams() {
    if (!m_data)
        return false;
    bool accepted = true;
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(m_data->put_GeometryPattern(flagA.value ? 1 : 0));
    put(m_data->put_VaryInstance(flagB.value ? 1 : 0));
    put(m_data->put_Reverse(kLinearDir1, dir1Flag.value ? 1 : 0));
    put(m_data->put_Spacing(kLinearDir1, dir1Spacing.value));
    put(m_data->put_InstanceCount(kLinearDir1, dir1Count.value));
    if (hasDir2.value) {
        put(m_data->put_Reverse(kLinearDir2, dir2Flag.value ? 1 : 0));
        put(m_data->put_Spacing(kLinearDir2, dir2Spacing.value));
        put(m_data->put_InstanceCount(kLinearDir2, dir2Count.value));
        put(m_data->put_SeedOnlyInDirection2(dir2PatternOption.value ? 1 : 0));
    }
    VARIANT array;
    MakeSkippedArray(skippedInstances.value, &array);
    put(m_data->SetSkippedInstances(array));
    VariantClear(&array);
    return ApplyDefinition(m_data, accepted);
}

void modKvLinearPattern::CopyParams(modFeature* source) {
    modKvLinearPattern* from = LinearOf(source);
    if (!from)
        return;
    CopyUnlessSkipped(flagA, from->flagA);
    CopyUnlessSkipped(flagB, from->flagB);
    CopyUnlessSkipped(hasDir2, from->hasDir2);
    CopyUnlessSkipped(dir1Flag, from->dir1Flag);
    CopyUnlessSkipped(dir1Count, from->dir1Count);
    CopyUnlessSkipped(dir1Spacing, from->dir1Spacing);
    if (hasDir2.value && from->hasDir2.value) {
        CopyUnlessSkipped(dir2Flag, from->dir2Flag);
        CopyUnlessSkipped(dir2Spacing, from->dir2Spacing);
        CopyUnlessSkipped(dir2Count, from->dir2Count);
        CopyUnlessSkipped(dir2PatternOption, from->dir2PatternOption);
    }
    CopyUnlessSkipped(skippedInstances, from->skippedInstances);
}

double modKvLinearPattern::CompareParams(modFeature* other, dnCompareList* list) {
    modKvLinearPattern* theirs = LinearOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareSeedParams(*this, *theirs, kMsgSeedFeatureCount, kMsgLinSeedFeatures, list, &compared, &equal);
    if (seedBodyCount.value == 0 && theirs->seedBodyCount.value == 0)
        CompareParam(kMsgLinFlagA, flagA, theirs->flagA, list, &compared, &equal, 0);
    CompareParam(kMsgLinFlagB, flagB, theirs->flagB, list, &compared, &equal, 0);
    const int length = kRowKindLength;
    auto direction = [&](int group, const modParam<int>& count, const modParam<int>& theirCount,
                         const modParam<bool>& flag, const modParam<bool>& theirFlag,
                         const modParam<CString>& kind, const modParam<CString>& theirKind,
                         const modParam<double>& step, const modParam<double>& theirStep) {
        CompareParam(kMsgLinInstanceCount, count, theirCount, list, &compared, &equal, group, nullptr);
        CompareParam(kMsgLinDirectionFlag, flag, theirFlag, list, &compared, &equal, group);
        CompareParam(kMsgLinReferenceType, kind, theirKind, list, &compared, &equal, group);
        CompareParam(kMsgLinSpacing, step, theirStep, list, &compared, &equal, group, &length);
    };
    direction(kMsgLinDirection1Group, dir1Count, theirs->dir1Count, dir1Flag, theirs->dir1Flag, dir1Reference,
              theirs->dir1Reference, dir1Spacing, theirs->dir1Spacing);
    const int myColumns = hasDir2.value ? dir2Count.value : 1;
    const int theirColumns = theirs->hasDir2.value ? theirs->dir2Count.value : 1;
    CompareSkippedInstances(skippedInstances, theirs->skippedInstances, myColumns, theirColumns, true, list,
                            &compared, &equal);
    CompareParam(kMsgLinHasDir2, hasDir2, theirs->hasDir2, list, &compared, &equal, 0);
    if (hasDir2.value && theirs->hasDir2.value && hasDir2.mode != kModeUnset &&
        theirs->hasDir2.mode != kModeUnset) {
        direction(kMsgLinDirection2Group, dir2Count, theirs->dir2Count, dir2Flag, theirs->dir2Flag,
                  dir2Reference, theirs->dir2Reference, dir2Spacing, theirs->dir2Spacing);
        CompareParam(kMsgLinDir2Option, dir2PatternOption, theirs->dir2PatternOption, list, &compared, &equal,
                     0);
    }
    return ScoreOf(compared, equal);
}

double modKvLinearPattern::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvLinearPattern* theirs = LinearOf(other);
    return CompareSeedReferences(
        *this, theirs, m_data.Get(), theirs ? theirs->m_data.Get() : nullptr,
        {kMsgSeedFaceCount, kMsgSeedFaceRow, false}, 1, [&] { return CompareDirections(theirs, list); },
        list);
}

double modKvLinearPattern::CompareDirections(modKvLinearPattern* other, dnCompareList* list) {
    if (!other || !m_data || !other->m_data)
        return 0.0;
    double compared = 0;
    double equal = 0;
    const int directions = hasDir2.value && other->hasDir2.value ? 2 : 1;
    for (int d = 0; d < directions; ++d) {
        const VARIANT_BOOL which = d == 0 ? kLinearDir1 : kLinearDir2;
        const int nameId = d == 0 ? kMsgLinDirection1 : kMsgLinDirection2;
        kv::ComPtr<IDispatch> entityA;
        kv::ComPtr<IDispatch> entityB;
        LONG kind = -1;
        m_data->GetDirection(which, &entityA, &kind);
        other->m_data->GetDirection(which, &entityB, &kind);
        LONG typeA = -1;
        LONG typeB = -1;
        m_data->get_DirectionType(which, &typeA);
        other->m_data->get_DirectionType(which, &typeB);
        if (!entityA || !entityB || typeA != typeB)
            continue;
        const CString name = list ? GetMessageText(nameId) : CString();
        const CString group = list ? GetMessageText(kMsgLinDirectionGroup) : CString();
        if (typeA == 0) {
            CompareEntityRef<IRefAxis>(name, entityA.Get(), entityB.Get(), list, &compared, &equal, group);
        } else if (typeA == 1) {
            CompareEntityRef<IEdge>(name, entityA.Get(), entityB.Get(), list, &compared, &equal, group);
        } else if (typeA == 2) {
            CompareParam(name, modParam<CString>(EntityName(entityA.Get())),
                         modParam<CString>(EntityName(entityB.Get())), list, &compared, &equal, CString());
        } else if (typeA == 3) {
            modSegmentRef(entityA.Get())
                .CompareTo(modSegmentRef(entityB.Get()), name, list, &compared, &equal);
        }
    }
    return ScoreOf(compared, equal);
}
