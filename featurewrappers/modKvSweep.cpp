/*
 * Keeps the parameters of a sweep feature in step with the host's sweep definition: reads them,
 * writes them back, copies them from another record and scores two sweeps against each other. The
 * constructor fetches the definition, and ReadFrom fills the members from it; it also derives
 * flags that say which optional values apply. CompareParams works on those stored values alone, so
 * both sweeps must have been read before. CompareReferences also goes back to the two definitions
 * for the path, guides, constraint references and body scopes. Both comparisons collect a compared
 * and an equal count, which ScoreOf turns into the result.
 */
#include "featurewrappers/modKvSweep.h"

#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modProfileShared.h"
#include "featurewrappers/modRefEntity.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISketch.h"
#include "host/api/features/ICoreFeatureData.h"

namespace {

constexpr int kMapSweepTangency = 14;
constexpr int kMapSweepExtraTangency = 91;
constexpr int kReadable = 1;
// The same code is tested for the start, end and third constraint; only with it does
// CompareReferences fetch the entity behind that constraint.
constexpr short kConstraintReference = 2;
// Tested against the path type as well as the type of each guide curve.
constexpr LONG kPathEdge = 1;

// Null for a missing record and also for a record whose parameter object is of another kind, so
// callers need just one test.
modKvSweep* SweepOf(modFeature* record) {
    return record ? dynamic_cast<modKvSweep*>(record->parameters) : nullptr;
}

// Gates both the reading and the comparison of the twist angle. For other orientations twistValue
// is not refreshed and must not be relied on.
bool HasTwist(short orientation) {
    return orientation == 8 || orientation == 9;
}

} // namespace

modKvSweep::modKvSweep(modFeature* record) : modKvFeature(record) {
    definition.Attach(static_cast<ISweepData*>(QueryDefinition(record, IID_ISweepData)));
    // Starts at -1 so that a missing definition or a call that sets nothing does not pass for
    // readable; the members then keep their defaults.
    LONG state = -1;
    if (definition)
        definition->get_ReadState(&state);
    if (state == kReadable)
        ReadFrom(definition);
}

// The parameter holds a bare interface pointer, so its reference has to be given back by hand,
// while the definition is released by its ComPtr.
modKvSweep::~modKvSweep() {
    if (profileSketch.value)
        profileSketch.value->Release();
    profileSketch.value = nullptr;
}

// Unlike the constructor, this does not ask for the read state; having a definition is enough.
bool modKvSweep::ReadParams() {
    return definition && ReadFrom(definition);
}

// The order matters: the guide count, the orientation and the host feature flag are read first
// because later steps branch on them. Results of the single host calls are not checked, so true
// means that the pass ran, not that each value was delivered.
bool modKvSweep::ReadFrom(ISweepData* d) {
    // Seeds the local with the current value, so a getter that writes nothing leaves the parameter
    // as it was. Any nonzero answer counts as true, which covers VARIANT_TRUE being -1.
    auto readFlag = [d](HRESULT (ISweepData::*getter)(VARIANT_BOOL*), modParam<bool>& target) {
        VARIANT_BOOL value = target.value ? 1 : 0;
        (d->*getter)(&value);
        target.value = value != 0;
    };
    kv::ComPtr<IDispatch> profile;
    LONG kind = -1;
    d->GetProfile(profile.GetAddressOf(), &kind);
    if (profile) {
        // The old sketch is given up only once a new profile has arrived; without one, the sketch
        // of the previous read stays.
        if (profileSketch.value)
            profileSketch.value->Release();
        profileSketch.value = modRefEntity(profile.Get()).GetSketch();
    }
    LONG guides = 0;
    d->GetGuideCurveCount(&guides);
    guideCurveCount.value = static_cast<short>(guides);
    // If the host sets nothing, -1 is stored, and HasTwist(-1) is false, so no angle is asked for.
    short orientation = -1;
    d->get_OrientationType(&orientation);
    orientationType.value = orientation;
    readFlag(&ISweepData::get_MergeTangentFaces, sweepOption);
    if (HasTwist(orientation))
        d->get_TwistAngle(&twistValue.value);
    VARIANT_BOOL flag = hostFeatureFlag.value ? 1 : 0;
    if (featureRecord && featureRecord->hostFeature)
        featureRecord->hostFeature->GetFeatureFlag(&flag);
    hostFeatureFlag.value = flag != 0;
    if (!hostFeatureFlag.value) {
        LONG mode = extraTangencyMode.value;
        d->get_ThirdConstraint(&mode);
        extraTangencyMode.value = mode;
    }
    // A clear host flag with 0 guide curves makes the second option apply; a single guide curve is
    // enough for this test to fail.
    if (!hostFeatureFlag.value && guideCurveCount.value == 0)
        secondOptionApplies.value = true;
    if (secondOptionApplies.value)
        readFlag(&ISweepData::get_Guideless, secondOption);
    if (guideCurveCount.value > 0) {
        LONG option = 0;
        d->get_GuideOption(&option);
        guideCurveFlag.value = option != 0;
    }
    short tangency = -1;
    d->get_StartTangency(&tangency);
    startTangencyType.value = tangency;
    // Reset so that an end tangency the host does not deliver is stored as -1 and does not repeat
    // the start value.
    tangency = -1;
    d->get_EndTangency(&tangency);
    endTangencyType.value = tangency;
    readFlag(&ISweepData::get_IsThin, isThin);
    readFlag(&ISweepData::get_IsBossFeature, isBoss);
    readFlag(&ISweepData::get_MergeResult, bossOption);
    LONG path = sweepMode.value;
    d->get_PathType(&path);
    sweepMode.value = path;
    // One edge among the guides is enough. With a path type of 2 and guide types 2.0 and 1.0, the
    // second guide sets edgeGuide, and the tangent propagation option is read although the path
    // itself is no edge.
    bool edgeGuide = false;
    if (guideCurveCount.value > 0) {
        VARIANT types;
        VariantInit(&types);
        d->GetGuideTypes(&types);
        for (double type : TakeDoubleArray(types, static_cast<size_t>(guideCurveCount.value)))
            edgeGuide = edgeGuide || static_cast<LONG>(type) == kPathEdge;
    }
    if (path == kPathEdge || edgeGuide)
        guideOptionApplies.value = true;
    if (guideOptionApplies.value)
        readFlag(&ISweepData::get_TangentPropagation, guideOption);
    if (isThin.value)
        ReadThinWall(d, {thinType, thickness1, thickness2, thinReversed});
    return true;
}

bool modKvSweep::WriteParams() {
    ISweepData* d = definition;
    if (!d)
        return false;
    // A value the definition refuses (an orientation type it does not have) fails the write
    // instead of applying the definition without it.
    bool accepted = true;
    // The call is made before its result is looked at, so the remaining values are still put after
    // a refusal. One failure keeps accepted false to the end, whatever the later calls return.
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(d->put_OrientationType(orientationType.value));
    put(d->put_MergeTangentFaces(sweepOption.value ? 1 : 0));
    if (!hostFeatureFlag.value)
        put(d->put_Guideless(secondOption.value ? 1 : 0));
    put(d->put_StartTangency(startTangencyType.value));
    put(d->put_EndTangency(endTangencyType.value));
    put(d->put_TangentPropagation(guideOption.value ? 1 : 0));
    put(d->put_MergeResult(bossOption.value ? 1 : 0));
    if (isThin.value)
        WriteThinWall(d, {thinType, thickness1, thickness2, thinReversed}, accepted);
    return ApplyDefinition(d, accepted);
}

// Changes only the members of this object; the host sees the values when WriteParams runs. A
// source that is no sweep leaves everything untouched.
void modKvSweep::CopyParams(modFeature* source) {
    modKvSweep* s = SweepOf(source);
    if (!s)
        return;
    CopyUnlessSkipped(isThin, s->isThin);
    CopyUnlessSkipped(isBoss, s->isBoss);
    CopyUnlessSkipped(orientationType, s->orientationType);
    CopyUnlessSkipped(sweepOption, s->sweepOption);
    CopyUnlessSkipped(secondOption, s->secondOption);
    CopyUnlessSkipped(startTangencyType, s->startTangencyType);
    CopyUnlessSkipped(endTangencyType, s->endTangencyType);
    // Decided by the source, since the wall values of a source that is not thin were not read from
    // its definition.
    if (s->isThin.value)
        CopyThinWall({thinType, thickness1, thickness2, thinReversed},
                     {s->thinType, s->thickness1, s->thickness2, s->thinReversed});
    // Looks at this sweep's own path type, which is not among the copied values.
    if (sweepMode.value == kPathEdge)
        CopyUnlessSkipped(guideOption, s->guideOption);
    CopyUnlessSkipped(bossOption, s->bossOption);
}

double modKvSweep::CompareParams(modFeature* other, dnCompareList* list) {
    modKvSweep* o = SweepOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    auto text = [list](int id) { return TextWithList(list, id); };
    CompareParam(text(kMsgSweepIsBoss), isBoss, o->isBoss, list, &c, &e, CString());
    CompareParam(text(kMsgSweepIsThin), isThin, o->isThin, list, &c, &e, CString());
    CompareParam(kMsgSweepGuideCount, guideCurveCount, o->guideCurveCount, list, &c, &e);
    CompareEnumParam(kMsgSweepOrientation, orientationType, o->orientationType, list, &c, &e,
                     GetParamLabelMap(kMapSweepTwist));
    // With orientation 8 against 0, the difference is counted once by the orientation above, and
    // the angle is left out because one side has none.
    if (HasTwist(orientationType.value) && HasTwist(o->orientationType.value)) {
        const int angleKind = kRowKindAngle;
        CompareParam(text(kMsgSweepTwist), twistValue, o->twistValue, list, &c, &e, CString(), &angleKind);
    }
    CompareEnumParam(kMsgSweepExtraTangency, extraTangencyMode, o->extraTangencyMode, list, &c, &e,
                     GetParamLabelMap(kMapSweepExtraTangency), -1);
    CompareParam(text(kMsgSweepOption), sweepOption, o->sweepOption, list, &c, &e, CString());
    // The derived flags count without ever making a row.
    CompareParam(CString(), secondOptionApplies, o->secondOptionApplies, nullptr, &c, &e, CString());
    // If the option applies on one side only, the flag comparison above has already counted that;
    // comparing the values too would set a real one against a leftover.
    if (secondOptionApplies.value && o->secondOptionApplies.value)
        CompareParam(text(kMsgSweepSecondOption), secondOption, o->secondOption, list, &c, &e, CString());
    CompareEnumParam(kMsgSweepMode, sweepMode, o->sweepMode, list, &c, &e,
                     GetParamLabelMap(kMapReferenceKind), -1);
    CompareParam(CString(), guideOptionApplies, o->guideOptionApplies, nullptr, &c, &e, CString());
    if (guideOptionApplies.value && o->guideOptionApplies.value)
        CompareParam(text(kMsgSweepGuideOption), guideOption, o->guideOption, list, &c, &e, CString());
    CompareParam(text(kMsgSweepBossOption), bossOption, o->bossOption, list, &c, &e, CString());
    if (guideCurveCount.value > 0 && o->guideCurveCount.value > 0)
        CompareParam(text(kMsgSweepGuideCurveFlag), guideCurveFlag, o->guideCurveFlag, list, &c, &e,
                     CString());
    const dnParamLabelMap* tangency = GetParamLabelMap(kMapSweepTangency);
    CompareEnumParam(kMsgSweepStartTangency, startTangencyType, o->startTangencyType, list, &c, &e, tangency);
    CompareEnumParam(kMsgSweepEndTangency, endTangencyType, o->endTangencyType, list, &c, &e, tangency);
    if (isThin.value && o->isThin.value)
        CompareThinWall({thinType, thickness1, thickness2, thinReversed},
                        {o->thinType, o->thickness1, o->thickness2, o->thinReversed}, kMsgSweepThinType,
                        kMsgSweepThinReversed, kMsgSweepThickness, list, &c, &e);
    return ScoreOf(c, e);
}

// Answers 1.0 for another kind or when either side has a flagged child, so references do not lower
// the result there, whereas CompareParams gives 0.0 for another kind.
double modKvSweep::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvSweep* o = SweepOf(other);
    if (!o || AnyChildFlagged() != 0 || o->AnyChildFlagged() != 0)
        return 1.0;
    double c = 0;
    double e = 0;
    // Uses the sketches kept from the last read, so it counts even when the access below is not
    // granted.
    CompareParam(kMsgSweepProfile, profileSketch, o->profileSketch, list, &c, &e, kMsgReferenceGroup);
    if (definition && o->definition) {
        // Both access objects live until the end of the block, so every getter called by the
        // helpers below runs while they are held. If either is refused, the score rests on the
        // profile alone.
        modSelectionAccess mineAccess(definition, GetDocument());
        modSelectionAccess theirAccess(o->definition, o->GetDocument());
        if (mineAccess.Granted() && theirAccess.Granted()) {
            ComparePath(o, list, &c, &e);
            CompareGuides(o, list, &c, &e);
            for (int which = 0; which < 3; ++which)
                CompareConstraintReference(o, which, list, &c, &e);
            CompareBodyOptions(o, list, &c, &e);
        }
    }
    return ScoreOf(c, e);
}

void modKvSweep::ComparePath(modKvSweep* o, dnCompareList* list, double* c, double* e) {
    kv::ComPtr<IDispatch> mine;
    kv::ComPtr<IDispatch> theirs;
    // Both calls overwrite it and nobody reads it; the path types are already compared in
    // CompareParams.
    LONG kind = -1;
    definition->GetPath(mine.GetAddressOf(), &kind);
    o->definition->GetPath(theirs.GetAddressOf(), &kind);
    CompareReferenceAndPlacement(mine.Get(), theirs.Get(), TextWithList(list, kMsgSweepPath), list, c, e);
}

// The stored guide counts tell how many entities to fetch, so they must match the definitions as
// last read.
void modKvSweep::CompareGuides(modKvSweep* o, dnCompareList* list, double* c, double* e) {
    CompareEntityPairs(
        ReadEntityList(definition.Get(), &ISweepData::GetGuideCurves, guideCurveCount.value),
        ReadEntityList(o->definition.Get(), &ISweepData::GetGuideCurves, o->guideCurveCount.value),
        kMsgSweepGuide, false, list, c, e);
}

void modKvSweep::CompareConstraintReference(modKvSweep* o, int which, dnCompareList* list, double* c,
                                            double* e) {
    using Getter = HRESULT (ISweepData::*)(IDispatch**, LONG*);
    // Set when both sweeps use a reference for the chosen constraint. With codes 2 and 1 nothing
    // is counted here, as CompareParams already counts the differing types.
    bool both = false;
    int labelId = 0;
    Getter getter = nullptr;
    if (which == 0) {
        both = startTangencyType.value == kConstraintReference &&
               o->startTangencyType.value == kConstraintReference;
        labelId = kMsgSweepStartReference;
        getter = &ISweepData::GetStartReference;
    } else if (which == 1) {
        both =
            endTangencyType.value == kConstraintReference && o->endTangencyType.value == kConstraintReference;
        labelId = kMsgSweepEndReference;
        getter = &ISweepData::GetEndReference;
    } else {
        both = extraTangencyMode.value == kConstraintReference &&
               o->extraTangencyMode.value == kConstraintReference;
        labelId = kMsgSweepThirdReference;
        getter = &ISweepData::GetThirdReference;
    }
    if (!both)
        return;
    kv::ComPtr<IDispatch> mine;
    kv::ComPtr<IDispatch> theirs;
    LONG unused = -1;
    (definition->*getter)(mine.GetAddressOf(), &unused);
    (o->definition->*getter)(theirs.GetAddressOf(), &unused);
    // A reference that only one side delivers, or neither, adds nothing to the counts.
    if (mine && theirs)
        modRefEntity(mine.Get())
            .CompareTo(modRefEntity(theirs.Get()), TextWithList(list, labelId), list, c, e);
}

void modKvSweep::CompareBodyOptions(modKvSweep* o, dnCompareList* list, double* c, double* e) {
    if (hostFeatureFlag.value || o->hostFeatureFlag.value)
        return;
    // Scopes are compared when neither sweep is a boss, or when both are bosses with the merge
    // option on. A boss against a non-boss, or two bosses of which one does not merge, is skipped.
    const bool noneBoss = !isBoss.value && !o->isBoss.value;
    const bool allSet = isBoss.value && o->isBoss.value && bossOption.value && o->bossOption.value;
    if ((!noneBoss && !allSet) || !BothPartsHoldSeveralBodies(GetDocument(), o->GetDocument()))
        return;
    CompareBodyScopes(definition.Get(), o->definition.Get(), list, c, e);
}
