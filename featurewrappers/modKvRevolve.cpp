/*
 * Keeps a revolve's settings in fields read from the host's definition, and carries them back to
 * the host, over to another feature or into a comparison score. The constructor obtains the
 * definition and reads it at once; WriteParams puts the fields back and then applies the
 * definition. CompareParams scores the cached fields, while CompareReferences covers the sketch,
 * the axis and the body options and returns to both definitions for the axis and the bodies. The
 * sketch is a counted reference released by hand, in ReadParams and in the destructor.
 */
#include "featurewrappers/modKvRevolve.h"

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modProfileShared.h"
#include "featurewrappers/modRefEntity.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/features/ICoreFeatureData.h"

namespace {

// The first of a pair of values is addressed with -1 when reading but with 1 when writing, so the
// two directions of transfer have their own constants. The second is 0 in both.
constexpr VARIANT_BOOL kReadFirst = -1;
constexpr VARIANT_BOOL kReadSecond = 0;
constexpr VARIANT_BOOL kWriteFirst = 1;
constexpr VARIANT_BOOL kWriteSecond = 0;
constexpr int kTwoDirections = 2;
// The axis kinds whose entities are compared; for any other, CompareAxis stops after the row for
// the kind.
constexpr LONG kAxisEdge = 1;
constexpr LONG kAxisReference = 5;
constexpr LONG kAxisSegment = 10;
constexpr int kMapRevolveAxisKind = 96;

modKvRevolve* RevolveOf(modFeature* record) {
    return record ? dynamic_cast<modKvRevolve*>(record->parameters) : nullptr;
}

/// The axis of a revolve definition with its kind (-1 when the host gives none).
kv::ComPtr<IDispatch> ReadAxis(IRevolveData* d, LONG* kind) {
    kv::ComPtr<IDispatch> axis;
    *kind = -1;
    // Without a definition the caller gets a null axis and kind -1.
    if (d)
        d->GetAxis(axis.GetAddressOf(), kind);
    return axis;
}

} // namespace

modKvRevolve::modKvRevolve(modFeature* record) : modKvFeature(record) {
    definition.Attach(static_cast<IRevolveData*>(QueryDefinition(record, IID_IRevolveData)));
    // The qualified name makes it plain that this class's version runs; a virtual call during
    // construction could not reach a derived class either.
    modKvRevolve::ReadParams();
}

modKvRevolve::~modKvRevolve() {
    // The parameter holds a plain pointer, so nothing else gives this reference back.
    if (profileSketch.value)
        profileSketch.value->Release();
    profileSketch.value = nullptr;
}

bool modKvRevolve::ReadParams() {
    IRevolveData* d = definition;
    if (!d)
        return false;
    IFeature* feature = featureRecord ? featureRecord->hostFeature : nullptr;
    VARIANT_BOOL b = 0;
    if (feature)
        feature->GetFeatureFlag(&b);
    featureFlag.value = b != 0;
    LONG type = 0;
    d->get_RevolveType(&type);
    revolveType.value = type;
    // Takes the getter as a member pointer. The value starts at 0, so a getter that sets nothing
    // reads as false instead of keeping the earlier setting.
    auto readFlag = [d](HRESULT (IRevolveData::*getter)(VARIANT_BOOL*), modParam<bool>& target) {
        VARIANT_BOOL value = 0;
        (d->*getter)(&value);
        target.value = value != 0;
    };
    readFlag(&IRevolveData::get_MergeResult, flag71);
    readFlag(&IRevolveData::get_IsThin, thin);
    readFlag(&IRevolveData::get_ReverseDirection, directionFlag);
    double value = 0.0;
    d->get_Angle(kReadFirst, &value);
    angleFirst.value = value;
    // Reset before the next getter, or one that sets nothing would pass the first angle off as the
    // second.
    value = 0.0;
    d->get_Angle(kReadSecond, &value);
    angleSecond.value = value;
    LONG wall = 0;
    d->get_ThinType(&wall);
    thinType.value = wall;
    value = 0.0;
    d->get_ThinThickness(kReadFirst, &value);
    thinValueFirst.value = value;
    value = 0.0;
    d->get_ThinThickness(kReadSecond, &value);
    thinValueSecond.value = value;
    // A repeated read replaces the pointer, and without this release each one would leak a
    // reference.
    if (profileSketch.value)
        profileSketch.value->Release();
    profileSketch.value = GetFeatureSketch(feature);
    readFlag(&IRevolveData::get_AutoFillet, flag857);
    return true;
}

bool modKvRevolve::WriteParams() {
    IRevolveData* d = definition;
    if (!d)
        return false;
    // A value the definition refuses (an angle beyond a full turn) fails the write instead of
    // applying the definition without it.
    bool accepted = true;
    // Only the stored result is short-circuited. The setter has already run as the argument, so
    // the remaining values are still put after a refusal.
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(d->put_RevolveType(revolveType.value));
    put(d->put_ReverseDirection(directionFlag.value ? 1 : 0));
    put(d->put_Angle(kWriteFirst, angleFirst.value));
    put(d->put_Angle(kWriteSecond, angleSecond.value));
    put(d->put_ThinType(thinType.value));
    put(d->put_AutoFillet(flag857.value ? 1 : 0));
    put(d->put_ThinThickness(kWriteFirst, thinValueFirst.value));
    // The second thickness matters only for a two-sided wall; for other thin types the definition
    // keeps the one it has.
    if (thinType.value == kThinTwoSides)
        put(d->put_ThinThickness(kWriteSecond, thinValueSecond.value));
    // The feature's state is queried only after the definition was applied, and a state other than
    // 0 makes the write fail even then.
    return ApplyDefinition(d, accepted) && QueryHostFeatureState() == 0;
}

void modKvRevolve::CopyParams(modFeature* source) {
    modKvRevolve* s = RevolveOf(source);
    if (!s)
        return;
    // The sketch is not among the copied values: a plain copy of its pointer would leave two
    // objects releasing one reference.
    CopyUnlessSkipped(revolveType, s->revolveType);
    CopyUnlessSkipped(flag71, s->flag71);
    CopyUnlessSkipped(thin, s->thin);
    CopyUnlessSkipped(directionFlag, s->directionFlag);
    CopyUnlessSkipped(angleFirst, s->angleFirst);
    CopyUnlessSkipped(angleSecond, s->angleSecond);
    CopyUnlessSkipped(thinType, s->thinType);
    CopyUnlessSkipped(thinValueFirst, s->thinValueFirst);
    CopyUnlessSkipped(thinValueSecond, s->thinValueSecond);
    CopyUnlessSkipped(flag857, s->flag857);
}

double modKvRevolve::CompareParams(modFeature* other, dnCompareList* list) {
    modKvRevolve* o = RevolveOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    CompareEnumParam(kMsgRevolveType, revolveType, o->revolveType, list, &c, &e,
                     GetParamLabelMap(kMapRevolveType), -1);
    CompareParam(kMsgRevolveFlag71, flag71, o->flag71, list, &c, &e, 0);
    CompareParam(kMsgRevolveThin, thin, o->thin, list, &c, &e, 0);
    CompareParam(kMsgRevolveDirection, directionFlag, o->directionFlag, list, &c, &e, 0);
    // The wall is compared only between two thin revolves; thin against solid already differs in
    // the row above.
    if (thin.value && o->thin.value) {
        CompareEnumParam(kMsgRevolveThinType, thinType, o->thinType, list, &c, &e,
                         GetParamLabelMap(kMapEndDirection));
        // Walls are compared by total thickness. A two-sided wall of 0.002 and 0.003 counts as
        // 0.005, the same total as a one-sided 0.005, and the thin type row tells them apart. For
        // other thin types the second value is ignored, and the mode is that of the first value.
        auto total = [](const modKvRevolve* w) {
            double value = w->thinValueFirst.value;
            if (w->thinType.value == kThinTwoSides)
                value += w->thinValueSecond.value;
            return modParam<double>(value, w->thinValueFirst.mode);
        };
        const int lengthKind = kRowKindLength;
        CompareParam(kMsgRevolveThickness, total(this), total(o), list, &c, &e, 0, &lengthKind);
    }
    const int angleKind = kRowKindAngle;
    const bool bothTwoWays = revolveType.value == kTwoDirections && o->revolveType.value == kTwoDirections;
    if (directionFlag.mode == kModeUnset) {
        // One comparison that holds when the first angles match or, for a two-way revolve on the
        // other side, the second angles do; the first angles' row still shows a difference.
        c += 1;
        // Local sums keep the rows' own counts out of the score: the whole rule adds 1 to `c` and
        // at most 1 to `e`.
        double c1 = 0;
        double e1 = 0;
        CompareParam(kMsgRevolveAngle, angleFirst, o->angleFirst, list, &c1, &e1, kMsgRevolveAngleGroup1,
                     &angleKind);
        // If nothing was compared both sums are 0, and the test for c1 > 0 keeps that from passing
        // as a match.
        if (c1 > 0 && e1 == c1) {
            e += 1;
        } else if (o->revolveType.value == kTwoDirections) {
            // Reached only when the first angles did not match. Angles 1.0 and 0.5 against 2.0 and
            // 0.5, with the other side two-way, still count as 1 equal out of 1.
            double c2 = 0;
            double e2 = 0;
            CompareParam(kMsgRevolveAngle, angleSecond, o->angleSecond, list, &c2, &e2,
                         kMsgRevolveAngleGroup2, &angleKind);
            if (c2 > 0 && e2 == c2)
                e += 1;
        }
    } else {
        // With the mode set, each angle counts separately, and the second only if both revolves
        // are two-way. Angles 1.0 and 0.5 against 1.0 and 0.7 then give 1 equal out of 2, where
        // the rule above would give 1 out of 1.
        CompareParam(kMsgRevolveAngle, angleFirst, o->angleFirst, list, &c, &e, kMsgRevolveAngleGroup1,
                     &angleKind);
        if (bothTwoWays)
            CompareParam(kMsgRevolveAngle, angleSecond, o->angleSecond, list, &c, &e, kMsgRevolveAngleGroup2,
                         &angleKind);
    }
    return ScoreOf(c, e);
}

double modKvRevolve::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvRevolve* o = RevolveOf(other);
    // A record without a revolve scores 1.0 here but 0.0 in CompareParams, so that mismatch counts
    // there alone.
    if (!o || AnyChildFlagged() != 0 || o->AnyChildFlagged() != 0)
        return 1.0;
    double c = 0;
    double e = 0;
    CompareParam(kMsgRevolveFlag857, flag857, o->flag857, list, &c, &e, 0);
    CompareParam(kMsgRevolveSketch, profileSketch, o->profileSketch, list, &c, &e, kMsgRevolveSketchGroup);
    CompareAxis(o, list, &c, &e);
    CompareBodyOptions(o, list, &c, &e);
    return ScoreOf(c, e);
}

void modKvRevolve::CompareAxis(modKvRevolve* o, dnCompareList* list, double* c, double* e) {
    LONG mineKind = -1;
    LONG theirKind = -1;
    // This first pass is only after the kinds; the axes returned with them are temporaries and are
    // released at once.
    ReadAxis(definition, &mineKind);
    ReadAxis(o->definition, &theirKind);
    // Anything but a match of the kinds ends the comparison, which is why the tests below can look
    // at mineKind alone.
    if (CompareEnumParam(kMsgRevolveAxisKind, modParam<int>(mineKind), modParam<int>(theirKind), list, c, e,
                         GetParamLabelMap(kMapRevolveAxisKind), -1) != 1)
        return;
    if (mineKind != kAxisEdge && mineKind != kAxisReference && mineKind != kAxisSegment)
        return;
    // The axis is read with the part as the revolve found it; the access ends with this scope.
    modSelectionAccess mineAccess(definition, GetDocument());
    modSelectionAccess theirAccess(o->definition, o->GetDocument());
    // The kind was settled above, so this output is ignored. The axes are declared after the
    // access objects and are therefore released before the access ends.
    LONG kind = -1;
    kv::ComPtr<IDispatch> mine = ReadAxis(definition, &kind);
    kv::ComPtr<IDispatch> theirs = ReadAxis(o->definition, &kind);
    if (!mine || !theirs)
        return;
    const CString name = TextWithList(list, kMsgRevolveAxis);
    if (mineKind != kAxisSegment) {
        modRefEntity(mine.Get()).CompareTo(modRefEntity(theirs.Get()), name, list, c, e);
        return;
    }
    const modSegmentRef a(mine.Get());
    const modSegmentRef b(theirs.Get());
    *c += 1;
    // The segment kind is one comparison of its own: differing kinds count 0 out of 1, equal ones
    // 1 out of 1, and CompareKind then adds its own counts.
    if (a.GetKind() != b.GetKind())
        return;
    *e += 1;
    // The row has no values to show, so a dash on both sides merely marks the axis as different.
    // Without a list only the sums change.
    if (a.CompareKind(a.GetKind(), b, c, e) != 1 && list) {
        auto* row = new dnTplCompareStringInfo(CString(L"-"), CString(L"-"));
        row->name = name;
        row->group = GetMessageText(kMsgReferencesGroup);
        list->Add(row);
    }
}

void modKvRevolve::CompareBodyOptions(modKvRevolve* o, dnCompareList* list, double* c, double* e) {
    if (!definition || !o->definition || featureFlag.value || o->featureFlag.value)
        return;
    // The bodies are compared in two cases: flag71 is off on both sides, or both flags are on for
    // both. If flag71 differs, nothing is added here, as CompareParams already has a row for it.
    const bool noneMerged = !flag71.value && !o->flag71.value;
    const bool allSet = flag71.value && o->flag71.value && flag857.value && o->flag857.value;
    if (!noneMerged && !allSet)
        return;
    // Both access objects must live until CompareBodyScopes has returned, so they are locals of
    // the whole method.
    modSelectionAccess mineAccess(definition, GetDocument());
    modSelectionAccess theirAccess(o->definition, o->GetDocument());
    // The parts are asked about their bodies only once both accesses are granted, and the scopes
    // are compared only if both hold several.
    if (!mineAccess.Granted() || !theirAccess.Granted() ||
        !BothPartsHoldSeveralBodies(GetDocument(), o->GetDocument()))
        return;
    CompareBodyScopes(definition.Get(), o->definition.Get(), list, c, e);
}
