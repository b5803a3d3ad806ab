/*
 * Holds the values of a host circular pattern and moves them between the definition, the members
 * and another record. Seeds and skipped instances go through helpers shared with other patterns,
 * while the flags, axis kind, spacing and count are handled here. Reading happens on construction,
 * and a write ends by fetching the definition anew, so the pointer used by later calls can change.
 * Values and references are compared separately: the first works on the members, the second asks
 * both definitions for their seed geometry and axis.
 */
#include "featurewrappers/modKvCirPattern.h"

#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IEdge.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/IRefGeometry.h"
#include "host/api/features/IPatternFeatureData.h"

namespace {

modKvCircularPattern* CircularOf(modFeature* record) {
    return record ? dynamic_cast<modKvCircularPattern*>(record->parameters) : nullptr;
}

} // namespace

modCircularPattern::modCircularPattern(IFeature* feature, IModelDoc* document)
    : modFeatureOf(feature, document) {
    SetParams(new modKvCircularPattern(this));
}

modKvCircularPattern::modKvCircularPattern(modFeature* record)
    : modKvPatternOf(record, IID_ICircularPatternData) {
    // Needs no test here, because ReadParams returns false by itself when the base class obtained
    // no definition.
    ReadParams();
}

bool modKvCircularPattern::ReadParams() {
    if (!m_data)
        return false;
    // Emptied before anything is read, so a list from an earlier read cannot outlive a definition
    // that no longer skips instances.
    skippedInstances.value.RemoveAll();
    skippedText.value.Empty();
    ReadSeedCounts(m_data.Get(), *this);
    flagA.value = ReadFlag(m_data.Get(), &ICircularPatternData::get_EqualSpacing, flagA.value);
    flagB.value = ReadFlag(m_data.Get(), &ICircularPatternData::get_ReverseDirection, flagB.value);
    flagC.value = ReadFlag(m_data.Get(), &ICircularPatternData::get_GeometryPattern, flagC.value);
    flagD.value = ReadFlag(m_data.Get(), &ICircularPatternData::get_VaryInstance, flagD.value);
    // The getter wants a LONG while the member holds an int, hence the detour. Starting from the
    // current value keeps it if the getter writes nothing; the count below works alike.
    LONG type = axisType.value;
    m_data->get_AxisType(&type);
    axisType.value = type;
    LONG count = instanceCount.value;
    m_data->get_InstanceCount(&count);
    instanceCount.value = count;
    ReadSkippedInstances(m_data.Get(), skippedInstances.value);
    m_data->get_Spacing(&spacing.value);
    ReadSeedFeatures(m_data.Get(), *this);
    // Built from the list, so it has to come after ReadSkippedInstances.
    skippedText.value = SkippedInstancesText(skippedInstances.value, 1, false);
    return true;
}

bool modKvCircularPattern::WriteParams() {
    if (!m_data)
        return false;
    bool accepted = true;
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(m_data->put_EqualSpacing(flagA.value ? 1 : 0));
    put(m_data->put_ReverseDirection(flagB.value ? 1 : 0));
    put(m_data->put_GeometryPattern(flagC.value ? 1 : 0));
    put(m_data->put_VaryInstance(flagD.value ? 1 : 0));
    put(m_data->put_Spacing(spacing.value));
    put(m_data->put_InstanceCount(instanceCount.value));
    // The array is needed only for the setter call and is released right after it, before the
    // definition is applied.
    VARIANT array;
    MakeSkippedArray(skippedInstances.value, &array);
    put(m_data->SetSkippedInstances(array));
    VariantClear(&array);
    const bool applied = ApplyDefinition(m_data, accepted);
    // The applied feature hands out a new definition; later writes go through it.
    if (auto* fresh =
            static_cast<ICircularPatternData*>(QueryDefinition(featureRecord, IID_ICircularPatternData))) {
        // Reached after a refused write as well as after an applied one. If no definition is
        // handed out, the old pointer stays in use.
        m_data.Attach(fresh);
    }
    return applied;
}

void modKvCircularPattern::CopyParams(modFeature* source) {
    modKvCircularPattern* from = CircularOf(source);
    if (!from)
        return;
    CopyUnlessSkipped(flagA, from->flagA);
    CopyUnlessSkipped(flagB, from->flagB);
    CopyUnlessSkipped(flagC, from->flagC);
    CopyUnlessSkipped(flagD, from->flagD);
    CopyUnlessSkipped(spacing, from->spacing);
    CopyUnlessSkipped(instanceCount, from->instanceCount);
}

double modKvCircularPattern::CompareParams(modFeature* other, dnCompareList* list) {
    modKvCircularPattern* theirs = CircularOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareSeedParams(*this, *theirs, kMsgSeedFeatureCount, kMsgCirSeedFeatures, list, &compared, &equal);
    // Compared only if neither pattern has seed bodies; a single body seed on either side drops
    // the row and its weight in the score.
    if (seedBodyCount.value == 0 && theirs->seedBodyCount.value == 0)
        CompareParam(kMsgCirFlagA, flagA, theirs->flagA, list, &compared, &equal, 0);
    CompareParam(kMsgCirFlagB, flagB, theirs->flagB, list, &compared, &equal, 0);
    CompareParam(kMsgCirFlagC, flagC, theirs->flagC, list, &compared, &equal, 0);
    CompareParam(kMsgCirFlagD, flagD, theirs->flagD, list, &compared, &equal, 0);
    CompareEnumParam(kMsgCirAxisType, axisType, theirs->axisType, list, &compared, &equal,
                     GetParamLabelMap(kMapAxisKind), -1);
    CompareParam(kMsgCirInstanceCount, instanceCount, theirs->instanceCount, list, &compared, &equal);
    CompareSkippedInstances(skippedInstances, theirs->skippedInstances, 1, 1, false, list, &compared, &equal);
    const int angle = kRowKindAngle;
    // The spacing is an angle in radians, so its row is marked with the angle kind and not with
    // the length kind.
    CompareParam(kMsgCirSpacing, spacing, theirs->spacing, list, &compared, &equal, 0, &angle);
    return ScoreOf(compared, equal);
}

double modKvCircularPattern::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvCircularPattern* theirs = CircularOf(other);
    // The axis comparison is passed in as a callback. It may be handed a null partner, which
    // CompareAxis answers with 0.0.
    return CompareSeedReferences(
        *this, theirs, m_data.Get(), theirs ? theirs->m_data.Get() : nullptr,
        {kMsgSeedFaceCount, kMsgSeedFaceRow, false}, 1, [&] { return CompareAxis(theirs, list); }, list);
}

double modKvCircularPattern::CompareAxis(modKvCircularPattern* other, dnCompareList* list) {
    if (!other || !m_data || !other->m_data)
        return 0.0;
    double compared = 0;
    double equal = 0;
    // The types are asked from the definitions, not taken from axisType. A getter that writes
    // nothing leaves -1, in which case the axis is not requested and stays null.
    LONG typeA = -1;
    LONG typeB = -1;
    kv::ComPtr<IDispatch> axisA;
    kv::ComPtr<IDispatch> axisB;
    LONG kind = -1;
    m_data->get_AxisType(&typeA);
    other->m_data->get_AxisType(&typeB);
    if (typeA >= 0)
        m_data->GetAxis(&axisA, &kind);
    if (typeB >= 0)
        other->m_data->GetAxis(&axisB, &kind);
    // Axes of different kinds add nothing to the counts: a reference axis (0) against an edge (1)
    // leaves both at 0 and scores 1.0. The differing kind is counted by the axis type row in
    // CompareParams.
    if (axisA && axisB && typeA == typeB) {
        // The texts serve the rows only, so they are not loaded when just the score is wanted.
        const CString name = list ? GetMessageText(kMsgCirAxis) : CString();
        const CString group = list ? GetMessageText(kMsgCirAxisGroup) : CString();
        if (typeA == 0) {
            CompareEntityRef<IRefAxis>(name, axisA.Get(), axisB.Get(), list, &compared, &equal, group);
        } else if (typeA == 1) {
            CompareEntityRef<IEdge>(name, axisA.Get(), axisB.Get(), list, &compared, &equal, group);
        } else if (typeA == 2) {
            // A named entity is compared by its name alone, without looking at its geometry.
            CompareParam(kMsgCirAxis, modParam<CString>(EntityName(axisA.Get())),
                         modParam<CString>(EntityName(axisB.Get())), list, &compared, &equal, 0);
        }
    }
    return ScoreOf(compared, equal);
}
