/*
 * Reads and compares the settings of a mirror of whole bodies; nothing is written to the host or
 * copied between features. The parameter object is built by its record and reads the body count
 * and the two options at once, and CompareParams scores those cached options. CompareReferences
 * asks both definitions for their bodies and, once access is granted, for their mirror entities.
 */
#include "featurewrappers/modKvMirrorSolid.h"

#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modRefEntity.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/features/IPatternFeatureData.h"

namespace {

// Null when the record is null or its parameters belong to another kind of feature.
modKvMirrorSolid* MirrorSolidOf(modFeature* record) {
    return record ? dynamic_cast<modKvMirrorSolid*>(record->parameters) : nullptr;
}

/// The selection type of the definition's mirror entity, -1 without one; the entity in `entity`.
LONG MirrorEntityType(IMirrorSolidData* data, kv::ComPtr<IDispatch>& entity) {
    // Only takes the call's second output; the type returned is worked out from the entity itself.
    LONG kind = -1;
    data->GetMirrorEntity(&entity, &kind);
    if (!entity)
        return -1;
    const LONG type = SelectionTypeOf(entity.Get());
    // Types of 0 and below become -1, the same answer as for no entity, but `entity` stays set,
    // which lets the caller tell the two apart.
    return type > 0 ? type : -1;
}

} // namespace

modMirrorSolid::modMirrorSolid(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvMirrorSolid(this));
}

modKvMirrorSolid::modKvMirrorSolid(modFeature* record) : modKvDefinitionOf(record, IID_IMirrorSolidData) {
    ReadParams();
}

modKvMirrorSolid::~modKvMirrorSolid() {
    ReleaseBodies(bodies.value);
}

bool modKvMirrorSolid::ReadParams() {
    if (!m_data)
        return false;
    LONG count = bodyCount.value;
    m_data->GetBodyCount(&count);
    bodyCount.value = count;
    VARIANT_BOOL flag = optionA.value ? 1 : 0;
    m_data->get_Merge(&flag);
    optionA.value = flag != 0;
    // Loaded afresh from optionB, since a second getter that sets nothing would otherwise pass
    // optionA's value on to optionB.
    flag = optionB.value ? 1 : 0;
    m_data->get_KnitSurfaces(&flag);
    optionB.value = flag != 0;
    seedKind.value = kSeedBodies;
    return true;
}

bool modKvMirrorSolid::WriteParams() {
    return true;
}

void modKvMirrorSolid::CopyParams(modFeature*) {}

double modKvMirrorSolid::CompareParams(modFeature* other, dnCompareList* list) {
    modKvMirrorSolid* theirs = MirrorSolidOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareParam(kMsgMirrorSolidOptionA, optionA, theirs->optionA, list, &compared, &equal, 0);
    CompareParam(kMsgMirrorSolidOptionB, optionB, theirs->optionB, list, &compared, &equal, 0);
    return ScoreOf(compared, equal);
}

double modKvMirrorSolid::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvMirrorSolid* theirs = MirrorSolidOf(other);
    // The gate has to come before `theirs` is dereferenced, as it may still be null here.
    const modReferenceGate gate(*this, theirs, m_data.Get(), theirs ? theirs->m_data.Get() : nullptr, 0.0,
                                modReferenceGate::Order::FlaggedFirst, modReferenceGate::Refused::GoesOn);
    if (!gate.open)
        return gate.score;
    const bool granted = gate.granted;
    double compared = 0;
    double equal = 0;
    IMirrorSolidData* a = m_data;
    IMirrorSolidData* b = theirs->m_data;
    CompareSeedBodies(
        &bodyCount.value, &theirs->bodyCount.value, [a](VARIANT* out) { a->GetBodies(out); },
        [b](VARIANT* out) { b->GetBodies(out); }, granted, kMsgMirrorSolidBodyCount, kMsgMirrorSolidBodyRow,
        list, &compared, &equal);
    // Without access the score rests on the bodies alone.
    if (!granted)
        return ScoreOf(compared, equal);
    kv::ComPtr<IDispatch> entityA;
    kv::ComPtr<IDispatch> entityB;
    const LONG typeA = MirrorEntityType(m_data, entityA);
    const LONG typeB = MirrorEntityType(theirs->m_data, entityB);
    CompareEnumParam(kMsgMirrorSolidEntity, modParam<int>(typeA), modParam<int>(typeB), list, &compared,
                     &equal, GetParamLabelMap(kMapSelectionType), -1);
    // Differing types end with the row above. Two entities whose types are both -1 still count as
    // alike and are compared, whereas a missing entity stops here.
    if (entityA && entityB && typeA == typeB)
        modRefEntity(entityA.Get())
            .CompareTo(modRefEntity(entityB.Get()), kMsgMirrorSolidEntity, list, &compared, &equal);
    return ScoreOf(compared, equal);
}
