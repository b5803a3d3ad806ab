/*
 * Reads, writes, copies and compares the settings of a mirror of features or faces through the
 * host's definition object. The record's constructor builds the parameter object, which reads its
 * values at once, so copying and CompareParams work on cached fields. Of these settings only
 * `option` is copied and written back; the seeds and the mirror entity are read and compared.
 * CompareReferences goes back to both definitions for the seed faces and the mirror entity, behind
 * a gate that first decides whether the comparison takes place.
 */
#include "featurewrappers/modKvMirrorPattern.h"

#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/IRefGeometry.h"
#include "host/api/features/IPatternFeatureData.h"

namespace {

// The two mirror kinds that are acted on. Any other kind leaves the kind text as it was and the
// entities uncompared.
constexpr LONG kMirrorFace = 0;
constexpr LONG kMirrorPlane = 1;

// Gives null for a null record and, through dynamic_cast, for a record whose parameters are of
// another class, so callers need a single test.
modKvMirrorPattern* MirrorOf(modFeature* record) {
    return record ? dynamic_cast<modKvMirrorPattern*>(record->parameters) : nullptr;
}

} // namespace

modMirrorPattern::modMirrorPattern(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvMirrorPattern(this));
}

modKvMirrorPattern::modKvMirrorPattern(modFeature* record)
    : modKvDefinitionOf(record, IID_IMirrorPatternData) {
    ReadParams();
}

modKvMirrorPattern::~modKvMirrorPattern() {
    ReleaseFeatures(seedFeatures.value);
    ReleaseFaces(seedFaces.value);
}

bool modKvMirrorPattern::ReadParams() {
    if (!m_data)
        return false;
    // The features of an earlier read are let go before ReadSeedFeatures is handed this object
    // again at the end.
    ReleaseFeatures(seedFeatures.value);
    // The locals start from the current values, so a getter that sets nothing leaves the old count
    // in place.
    LONG features = seedFeatureCount.value;
    LONG faces = seedFaceCount.value;
    m_data->GetSeedFeatureCount(&features);
    m_data->GetSeedFaceCount(&faces);
    seedFeatureCount.value = features;
    seedFaceCount.value = faces;
    // ApplySeedRule has an argument and an output that the mirror has no use for; 0 and a
    // throwaway parameter fill them.
    modParam<int> unused(0);
    ApplySeedRule(features, faces, 0, seedKind, unused);
    // A COM true is -1, so the answer is tested against 0 and not against 1.
    VARIANT_BOOL flag = option.value ? 1 : 0;
    m_data->get_GeometryPattern(&flag);
    option.value = flag != 0;
    // -1 matches neither kind, so if the host reports nothing, mirrorKindText keeps its value.
    LONG kind = -1;
    m_data->get_MirrorEntityKind(&kind);
    if (kind == kMirrorFace)
        mirrorKindText.value = GetMessageText(197);
    else if (kind == kMirrorPlane)
        mirrorKindText.value = GetMessageText(198);
    ReadSeedFeatures(m_data.Get(), *this);
    return true;
}

bool modKvMirrorPattern::WriteParams() {
    if (!m_data)
        return false;
    // The put runs while the arguments are evaluated, so the definition has received the flag
    // before ApplyDefinition starts, and its success is passed along.
    return ApplyDefinition(m_data, SUCCEEDED(m_data->put_GeometryPattern(option.value ? 1 : 0)));
}

void modKvMirrorPattern::CopyParams(modFeature* source) {
    if (modKvMirrorPattern* from = MirrorOf(source))
        CopyUnlessSkipped(option, from->option);
}

double modKvMirrorPattern::CompareParams(modFeature* other, dnCompareList* list) {
    modKvMirrorPattern* theirs = MirrorOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareEnumParam(kMsgSeedKind, seedKind, theirs->seedKind, list, &compared, &equal,
                     GetParamLabelMap(kMapSeedKind), -1);
    // The feature rows need seeds on both sides: with 0 features against 3, neither the count nor
    // the list is compared here.
    if (seedFeatureCount.value != 0 && theirs->seedFeatureCount.value != 0) {
        CompareParam(kMsgMirrorSeedFeatureCount, seedFeatureCount, theirs->seedFeatureCount, list, &compared,
                     &equal);
        CompareFeatureArrayParam(kMsgMirrorSeedFeatures, seedFeatures, theirs->seedFeatures, list, &compared,
                                 &equal);
    }
    CompareParam(kMsgMirrorOption, option, theirs->option, list, &compared, &equal, 0);
    CompareParam(kMsgMirrorEntityKind, mirrorKindText, theirs->mirrorKindText, list, &compared, &equal, 0);
    return ScoreOf(compared, equal);
}

double modKvMirrorPattern::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvMirrorPattern* theirs = MirrorOf(other);
    // `theirs` may be null at this point, hence the conditional for its definition. The
    // dereferences further down rely on the gate being closed in that case.
    const modReferenceGate gate(*this, theirs, m_data.Get(), theirs ? theirs->m_data.Get() : nullptr, 0.0,
                                modReferenceGate::Order::FlaggedFirst, modReferenceGate::Refused::GoesOn);
    if (!gate.open)
        return gate.score;
    // An open gate does not imply access. Without it the seed faces are still handed on, with
    // `granted` false, but the mirror entity is left out.
    const bool granted = gate.granted;
    double compared = 0;
    double equal = 0;
    IMirrorPatternData* a = m_data;
    IMirrorPatternData* b = theirs->m_data;
    CompareSeedFaces(
        &seedFaceCount.value, &theirs->seedFaceCount.value, [a](VARIANT* out) { a->GetSeedFaces(out); },
        [b](VARIANT* out) { b->GetSeedFaces(out); }, granted, {kMsgMirrorFaceCount, kMsgMirrorFaceRow, true},
        list, &compared, &equal);
    if (granted) {
        // The entity's score weighs as one comparison, however many were made inside. If the faces
        // gave 3 equal out of 4 and the entity scores 1.0, the sums become 4 out of 5.
        compared += 1;
        equal += CompareMirrorEntity(theirs, list);
    }
    return ScoreOf(compared, equal);
}

double modKvMirrorPattern::CompareMirrorEntity(modKvMirrorPattern* other, dnCompareList* list) {
    if (!other || !m_data || !other->m_data)
        return 0.0;
    double compared = 0;
    double equal = 0;
    LONG kindA = -1;
    LONG kindB = -1;
    m_data->get_MirrorEntityKind(&kindA);
    other->m_data->get_MirrorEntityKind(&kindB);
    kv::ComPtr<IDispatch> entityA;
    kv::ComPtr<IDispatch> entityB;
    // Only takes an output that both calls require; the choice below goes by kindA and kindB.
    LONG type = -1;
    if (kindA >= 0)
        m_data->GetMirrorEntity(&entityA, &type);
    if (kindB >= 0)
        other->m_data->GetMirrorEntity(&entityB, &type);
    // Entities of different kinds leave both sums at 0 here. Their difference counts in
    // CompareParams, through mirrorKindText.
    if (entityA && entityB && kindA == kindB) {
        // Texts are loaded only when there is a list to show them in; without one only the score
        // matters.
        const CString group = list ? GetMessageText(kMsgMirrorEntityGroup) : CString();
        if (kindA == kMirrorPlane) {
            // The parameters built below carry bare pointers, so these two must outlive the call.
            // If either entity lacks the interface, nothing is compared.
            kv::ComPtr<IRefPlane> first;
            kv::ComPtr<IRefPlane> second;
            entityA.As(first);
            entityB.As(second);
            if (first && second)
                CompareParam(list ? GetMessageText(kMsgMirrorPlane) : CString(),
                             modParam<IRefPlane*>(first.Get()), modParam<IRefPlane*>(second.Get()), list,
                             &compared, &equal, group);
        } else if (kindA == kMirrorFace) {
            kv::ComPtr<IFace> first;
            kv::ComPtr<IFace> second;
            entityA.As(first);
            entityB.As(second);
            if (first && second)
                CompareParam(list ? GetMessageText(kMsgMirrorFace) : CString(), modParam<IFace*>(first.Get()),
                             modParam<IFace*>(second.Get()), list, &compared, &equal, group);
        }
    }
    return ScoreOf(compared, equal);
}
