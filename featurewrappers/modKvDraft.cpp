/*
 * Holds a draft's settings and scores two drafts against each other, with the draft type deciding
 * which settings and which geometry take part. Construction attaches the definition and reads it;
 * copying and CompareParams then work on the held values, and WriteParams sends them to the host.
 * CompareReferences reads both live definitions instead: two neutral-plane drafts compare plane
 * and faces, two parting-type drafts compare direction and parting edges. Both routes add to one
 * pair of counters that ScoreOf turns into the result. GetOwnFaces stands apart from the
 * comparison and hands its caller an array of faces to own.
 */
#include "featurewrappers/modKvDraft.h"

#include <algorithm>
#include <vector>

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modPatternSeeds.h"
#include "featurewrappers/modRefEntity.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/features/IAppliedFeatureData.h"

namespace {

constexpr int kNeutral = 0;
constexpr int kPartingLine = 1;
constexpr int kStep = 3;

modKvDraft* DraftOf(modFeature* record) {
    return record ? dynamic_cast<modKvDraft*>(record->parameters) : nullptr;
}

// Types 1 and 3 share their geometry, so a parting-line draft can be compared with a step draft;
// that their types differ is counted in CompareParams.
bool IsPartingType(int type) {
    return type == kPartingLine || type == kStep;
}

/// The reference entities of two drafts compared as referenced entities: one comparison of their
/// types, then of their content. The label carries the type when both have the same.
void CompareTypedEntities(IDispatch* first, IDispatch* second, int labelId, dnCompareList* list,
                          double* compared, double* equal) {
    const modRefEntity a(first);
    const modRefEntity b(second);
    CString label;
    // Text is fetched only when there is a list to show it; a call made just for the score passes
    // an empty label.
    if (list) {
        label = GetMessageText(labelId);
        const CString typeText = a.GetTypeText();
        if (typeText == b.GetTypeText())
            label += L" (" + typeText + L")";
    }
    a.CompareTo(b, label, list, compared, equal);
}

// The getter comes in as a member pointer, so the direction reference and the neutral plane share
// one call. The kind it reports is dropped, and a getter that sets nothing yields an empty
// pointer.
kv::ComPtr<IDispatch> EntityOf(IDraftData* data, HRESULT (IDraftData::*getter)(IDispatch**, LONG*)) {
    kv::ComPtr<IDispatch> entity;
    LONG kind = -1;
    (data->*getter)(&entity, &kind);
    return entity;
}

std::vector<kv::ComPtr<IDispatch>> ListOf(IDraftData* data, HRESULT (IDraftData::*getter)(VARIANT*)) {
    VARIANT array;
    VariantInit(&array);
    std::vector<kv::ComPtr<IDispatch>> objects;
    (data->*getter)(&array);
    TakeObjectArray(array, objects);
    return objects;
}

} // namespace

modDraft::modDraft(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvDraft(this));
}

modKvDraft::modKvDraft(modFeature* record) : modKvFeature(record) {
    m_data.Attach(static_cast<IDraftData*>(QueryDefinition(record, IID_IDraftData)));
    ReadParams();
}

modKvDraft::~modKvDraft() = default;

bool modKvDraft::ReadParams() {
    if (!m_data)
        return false;
    // The type has to be read first, because it decides which of the next getters is asked. A type
    // that skips them keeps the values held before: a neutral draft's type1Flag stays at its
    // initial true.
    int type = draftType.value;
    m_data->get_Type(&type);
    draftType.value = type;
    if (type == kStep) {
        // Starts at -1, not at the held value, so a getter that sets nothing leaves -1 instead of
        // an earlier step.
        short step = -1;
        m_data->get_StepType(&step);
        stepValue.value = step;
    } else if (type == kPartingLine) {
        VARIANT_BOOL flag = type1Flag.value ? 1 : 0;
        m_data->get_OtherFaceDraft(&flag);
        type1Flag.value = flag != 0;
    }
    m_data->get_PropagationType(&propagation.value);
    VARIANT_BOOL flag = draftFlag.value ? 1 : 0;
    m_data->get_ReverseDirection(&flag);
    draftFlag.value = flag != 0;
    m_data->get_Angle(&draftAngle.value);
    return true;
}

bool modKvDraft::WriteParams() {
    if (!m_data)
        return false;
    bool accepted = true;
    // The host call is the argument, so it has been made before the lambda looks at its result. A
    // refused step value still lets the angle be put, and `accepted` stays false to the end.
    auto put = [&](HRESULT hr) { accepted = SUCCEEDED(hr) && accepted; };
    if (draftType.value == kStep)
        put(m_data->put_StepType(stepValue.value));
    put(m_data->put_PropagationType(propagation.value));
    put(m_data->put_ReverseDirection(draftFlag.value ? 1 : 0));
    put(m_data->put_Angle(draftAngle.value));
    return ApplyDefinition(m_data, accepted);
}

void modKvDraft::CopyParams(modFeature* source) {
    modKvDraft* from = DraftOf(source);
    if (!from)
        return;
    // The type goes first because the step test below reads it after the copy. Copying a step
    // draft onto a neutral one thus carries the step value too, unless the type itself was
    // skipped.
    CopyUnlessSkipped(draftType, from->draftType);
    if (draftType.value == kStep && from->draftType.value == kStep)
        CopyUnlessSkipped(stepValue, from->stepValue);
    CopyUnlessSkipped(draftFlag, from->draftFlag);
    CopyUnlessSkipped(draftAngle, from->draftAngle);
    CopyUnlessSkipped(propagation, from->propagation);
}

double modKvDraft::CompareParams(modFeature* other, dnCompareList* list) {
    modKvDraft* theirs = DraftOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareEnumParam(list ? GetMessageText(kMsgDraftType) : CString(), draftType, theirs->draftType, list,
                     &compared, &equal, GetParamLabelMap(kMapDraftKind), CString());
    if (draftType.value == kStep && theirs->draftType.value == kStep)
        CompareEnumParam(kMsgDraftStep, stepValue, theirs->stepValue, list, &compared, &equal,
                         GetParamLabelMap(kMapDraftStep));
    // The flags are compared only within one type. Type 0 against type 3 is left with three
    // comparisons: type, angle and propagation; the step comparison above needs type 3 on both
    // sides.
    if (draftType.value == theirs->draftType.value) {
        CompareParam(kMsgDraftFlag, draftFlag, theirs->draftFlag, list, &compared, &equal,
                     draftType.value == kNeutral ? kMsgDraftNeutralFlagGroup : kMsgDraftFlagGroup);
        CompareParam(kMsgDraftType1Flag, type1Flag, theirs->type1Flag, list, &compared, &equal, 0);
    }
    const int angle = kRowKindAngle;
    CompareParam(kMsgDraftAngle, draftAngle, theirs->draftAngle, list, &compared, &equal, 0, &angle);
    CompareEnumParam(kMsgDraftPropagation, propagation, theirs->propagation, list, &compared, &equal,
                     GetParamLabelMap(kMapDraftPropagationKind));
    return ScoreOf(compared, equal);
}

double modKvDraft::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvDraft* theirs = DraftOf(other);
    // Both tests are false when `theirs` is null, so the branches below reach it only when it
    // exists, while the gate can still be given the null and decide the score.
    const bool neutral = theirs && draftType.value == kNeutral && theirs->draftType.value == kNeutral;
    const bool parting = theirs && IsPartingType(draftType.value) && IsPartingType(theirs->draftType.value);
    const modReferenceGate gate(*this, theirs, m_data.Get(), theirs ? theirs->m_data.Get() : nullptr, 0.0,
                                modReferenceGate::Order::OtherFirst, modReferenceGate::Refused::Ends,
                                neutral || parting);
    if (!gate.open)
        return gate.score;
    double compared = 0;
    double equal = 0;
    // A mixed pair, such as neutral against parting line, has no geometry in common and scores 1
    // here.
    if (neutral)
        CompareNeutral(theirs, list, &compared, &equal);
    else if (parting)
        ComparePartingLines(theirs, list, &compared, &equal);
    else
        return 1.0;
    return ScoreOf(compared, equal);
}

void modKvDraft::ComparePartingLines(modKvDraft* other, dnCompareList* list, double* compared,
                                     double* equal) {
    CompareTypedEntities(EntityOf(m_data, &IDraftData::GetDirectionReference).Get(),
                         EntityOf(other->m_data, &IDraftData::GetDirectionReference).Get(),
                         kMsgDraftDirection, list, compared, equal);
    LONG countA = -1;
    LONG countB = -1;
    m_data->GetPartingLineCount(&countA);
    other->m_data->GetPartingLineCount(&countB);
    CompareParam(kMsgDraftPartingCount, modParam<short>(static_cast<short>(countA)),
                 modParam<short>(static_cast<short>(countB)), list, compared, equal);
    // Entries are paired by position, which means nothing once the counts differ; the count row
    // already carries the difference.
    if (countA != countB)
        return;
    const std::vector<kv::ComPtr<IDispatch>> a = ListOf(m_data, &IDraftData::GetPartingLines);
    const std::vector<kv::ComPtr<IDispatch>> b = ListOf(other->m_data, &IDraftData::GetPartingLines);
    // The arrays are fetched separately from the counts, so the shorter one bounds the loop and
    // keeps both indexes in range.
    const std::size_t entries = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < entries; ++i) {
        const int n = static_cast<int>(i) + 1;
        *compared += 1;
        kv::ComPtr<IEdge> edgeA;
        kv::ComPtr<IEdge> edgeB;
        if (a[i])
            a[i].As(edgeA);
        if (b[i])
            b[i].As(edgeB);
        // A side is compared only for a matching edge, so an entry counts once or twice. Say the
        // first edge matches with differing sides and the second edge differs: the loop adds 3
        // compared and 1 equal.
        if (!AreEntityParamsEqual(edgeA.Get(), edgeB.Get())) {
            if (list)
                AddDashRow(list, FormatWithOneInt(GetMessageText(kMsgDraftPartingEntry), n),
                           kMsgDraftEntityGroup);
            continue;
        }
        *equal += 1;
        short sideA = 0;
        short sideB = 0;
        // The host index starts at 0, while the entry number n shown in the rows starts at 1.
        m_data->get_PartingLineDirection(static_cast<LONG>(i), &sideA);
        other->m_data->get_PartingLineDirection(static_cast<LONG>(i), &sideB);
        *compared += 1;
        if (sideA == sideB)
            *equal += 1;
        else if (list)
            AddDashRow(list, FormatWithOneInt(GetMessageText(kMsgDraftPartingSide), n),
                       kMsgDraftPartingSideGroup);
    }
}

// Unlike the parting lines, the faces count as one unit together: one differing face among ten
// costs the same as ten.
void modKvDraft::CompareNeutral(modKvDraft* other, dnCompareList* list, double* compared, double* equal) {
    CompareTypedEntities(EntityOf(m_data, &IDraftData::GetNeutralPlane).Get(),
                         EntityOf(other->m_data, &IDraftData::GetNeutralPlane).Get(), kMsgDraftNeutralPlane,
                         list, compared, equal);
    LONG countA = -1;
    LONG countB = -1;
    m_data->GetFaceCount(&countA);
    other->m_data->GetFaceCount(&countB);
    CompareParam(kMsgDraftFaceCount, modParam<short>(static_cast<short>(countA)),
                 modParam<short>(static_cast<short>(countB)), list, compared, equal);
    if (countA != countB)
        return;
    // One variant serves both fetches, which relies on TakeFaces being done with its contents
    // before the second GetFaces writes to it.
    VARIANT array;
    VariantInit(&array);
    dnFaceArray facesA;
    dnFaceArray facesB;
    m_data->GetFaces(&array);
    TakeFaces(array, facesA);
    other->m_data->GetFaces(&array);
    TakeFaces(array, facesB);
    *compared += 1;
    if (CompareBodyLists(facesA, facesB))
        *equal += 1;
    else
        AddDashRow(list, kMsgDraftFaces, kMsgDraftEntityGroup);
    ReleaseFaces(facesA);
    ReleaseFaces(facesB);
}

// The caller owns the result: the array comes from new[] and each non-null entry carries a
// reference from QueryInterface. False means a missing output pointer, definition or host feature;
// true with a count of 0 means there are no faces to give.
bool modKvDraft::GetOwnFaces(int* count, IFace2*** faces) {
    if (!count || !faces)
        return false;
    *count = 0;
    *faces = nullptr;
    IFeature* feature = featureRecord ? featureRecord->hostFeature : nullptr;
    if (!m_data || !feature)
        return false;
    // Asked of the host and not taken from draftType, which CopyParams may have changed since the
    // last read.
    int type = -1;
    m_data->get_Type(&type);
    std::vector<kv::ComPtr<IDispatch>> objects;
    if (IsPartingType(type)) {
        VARIANT array;
        VariantInit(&array);
        if (SUCCEEDED(feature->GetFaces(&array)))
            TakeObjectArray(array, objects);
        else
            VariantClear(&array);
    } else {
        objects = ListOf(m_data, &IDraftData::GetFaces);
        // A list that starts with an empty entry is taken as no faces at all.
        if (!objects.empty() && !objects.front())
            return true;
    }
    if (objects.empty())
        return true;
    *count = static_cast<int>(objects.size());
    *faces = new IFace2*[objects.size()];
    // An object that is not an IFace2 leaves null in its place, so positions and count still match
    // the host's list and callers must allow for null entries.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        IFace2* face = nullptr;
        if (objects[i])
            objects[i]->QueryInterface(IID_IFace2, reinterpret_cast<void**>(&face));
        (*faces)[i] = face;
    }
    return true;
}
