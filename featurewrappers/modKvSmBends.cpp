// Process and flatten bends, the single bend, the closed corner, fold and unfold, the sketched
// bend.
#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvSmShared.h"
#include "featurewrappers/modRefEntity.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IFeature.h"
#include "host/api/ISketch.h"

#include <vector>

using namespace sm;

namespace {

/// The fixed entities of two definitions compared by `modRefEntity` under `label`; nothing when
/// either is missing.
template <class I>
void CompareFixedEntities(I* mine, I* theirs, int label, dnCompareList* list, double* compared, double* equal,
                          bool countMissing) {
    // The smart pointers hold what GetFixedEntity hands out until the function returns, so the
    // early return needs no release of its own. Both calls write the same kind variable, and its
    // value is not used afterwards.
    kv::ComPtr<IDispatch> a, b;
    LONG kind = -1;
    mine->GetFixedEntity(a.GetAddressOf(), &kind);
    theirs->GetFixedEntity(b.GetAddressOf(), &kind);
    // With countMissing false, a side without an entity leaves the tallies as they were, neither a
    // match nor a mismatch. With true, the null pointer goes on into modRefEntity and the row is
    // compared anyway.
    if ((!a || !b) && !countMissing)
        return;
    modRefEntity x(a.Get()), y(b.Get());
    x.CompareTo(y, label, list, compared, equal);
}

} // namespace

// ---- process and flatten bends ----

modKvBend::modKvBend(modFeature* record) : modKvFeature(record) {
    // The interface id and the cast must name the same interface, because static_cast checks
    // nothing at run time.
    data.Attach(static_cast<IBendsData*>(QueryDefinition(record, IID_IBendsData)));
    if (data)
        ReadParams();
}

// The allowance and the name list sit in the parameters as raw data owned by this wrapper, so both
// are freed here. Deleting a null allowance, as when the default was in use, does nothing.
modKvBend::~modKvBend() {
    delete bendAllowance.value;
    FreeNameList(bendNames.value);
}

bool modKvBend::ReadParams() {
    if (!data)
        return false;
    radius.value = GetDouble<IBendsData>(data, &IBendsData::get_Radius, 0.0);
    bendsFlag.value = GetBool<IBendsData>(data, &IBendsData::get_BendsFlag, false);
    useDefaultBendAllowance.value =
        GetBool<IBendsData>(data, &IBendsData::get_UseDefaultBendAllowance, false);
    // Only a bend with its own allowance fills bendAllowance. CompareParams looks at the object
    // under the same condition, so a new use of it has to test the flag first.
    if (!useDefaultBendAllowance.value)
        ReadBendAllowance(data.Get(), bendAllowance);
    // One call fills both the names and their number, and it works from the wrapper instead of the
    // definition.
    ReadBendNames(this, bendNames, bendCount, L"OneBend");
    return true;
}

// Each row adds to the compared and equal tallies, and ScoreOf turns the two into the result. A
// record without a wrapper of this class gives 0.0 and adds no rows.
double modKvBend::CompareParams(modFeature* other, dnCompareList* list) {
    modKvBend* b = WrapperOf<modKvBend>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    CompareParam(473, bendsFlag, b->bendsFlag, list, &compared, &equal, 0);
    CompareParam(604, radius, b->radius, list, &compared, &equal, 0, &kLength);
    CompareEnumParam(610, useDefaultBendAllowance, b->useDefaultBendAllowance, list, &compared, &equal,
                     Map(kMapCustom), -1);
    // The allowances are compared only when both sides have their own. If one side is custom and
    // the other default, row 610 already carries the difference and nothing more is counted.
    if (!useDefaultBendAllowance.value && !b->useDefaultBendAllowance.value)
        CompareBendAllowances(bendAllowance.value, b->bendAllowance.value, list, &compared, &equal);
    CompareParam(623, bendCount, b->bendCount, list, &compared, &equal);
    CompareStringArrayParam(624, bendNames, b->bendNames, list, &compared, &equal);
    return ScoreOf(compared, equal);
}

// Works from the sketches of the two host features and not from the definitions, so it needs both
// records but no selection access. If either feature has no sketch, the score is 0.0 and no row is
// added.
double modKvProcessBend::CompareReferences(modFeature* other, dnCompareList* list) {
    if (!other || !featureRecord)
        return 0.0;
    kv::ComPtr<ISketch> mine, theirs;
    // GetFeatureSketch returns a reference that the caller owns, and Attach takes it over so that
    // it is released on each return path.
    mine.Attach(GetFeatureSketch(featureRecord->hostFeature));
    theirs.Attach(GetFeatureSketch(other->hostFeature));
    if (!mine || !theirs)
        return 0.0;
    double compared = 0, equal = 0;
    // The temporary parameters only wrap the raw pointers for the length of this call, while mine
    // and theirs keep the sketches alive.
    CompareParam(625, modParam<ISketch*>(mine.Get()), modParam<ISketch*>(theirs.Get()), list, &compared,
                 &equal, 39);
    return ScoreOf(compared, equal);
}

// ---- single bend ----

modKvOneBend::modKvOneBend(modFeature* record) : modKvFeature(record) {
    data.Attach(static_cast<IOneBendData*>(QueryDefinition(record, IID_IOneBendData)));
    if (data)
        ReadParams();
}

modKvOneBend::~modKvOneBend() {
    delete bendAllowance.value;
}

// The bend type is read first because it decides which of the other values are fetched. A value
// that is skipped keeps what the field held before, so CompareParams repeats these conditions
// before using it.
bool modKvOneBend::ReadParams() {
    if (!data)
        return false;
    bendType.value = GetLong<IOneBendData>(data, &IOneBendData::get_BendType, 2);
    const int type = bendType.value;
    if (type == 2)
        type2Flag.value = GetBool<IOneBendData>(data, &IOneBendData::get_Type2Flag, false);
    angle.value = GetDouble<IOneBendData>(data, &IOneBendData::get_Angle, 0.0);
    // Type 1 has no default-radius flag read for it. The radius itself is read for every type,
    // even when the default one is in use.
    if (type == 0 || type == 2)
        useDefaultRadius.value = GetBool<IOneBendData>(data, &IOneBendData::get_UseDefaultRadius, true);
    radius.value = GetDouble<IOneBendData>(data, &IOneBendData::get_Radius, 0.0);
    // The field names differ from the getters here: bendCode holds the relief code, and the next
    // field holds the flip direction.
    bendCode.value = GetLong<IOneBendData>(data, &IOneBendData::get_ReliefCode, 0);
    secondBendFlag.value = GetBool<IOneBendData>(data, &IOneBendData::get_FlipDirection, false);
    useDefaultBendAllowance.value =
        GetBool<IOneBendData>(data, &IOneBendData::get_UseDefaultBendAllowance, false);
    if (!useDefaultBendAllowance.value)
        ReadBendAllowance(data.Get(), bendAllowance);
    // Each level opens the next: type 0 or 1, then a relief that is not the default, then relief
    // type 1 or 3, then either the ratio or the width and depth. For type 0 with its own relief of
    // type 2, reading stops after reliefType.
    if (type == 0 || type == 1) {
        useDefaultRelief.value = GetBool<IOneBendData>(data, &IOneBendData::get_UseDefaultRelief, true);
        if (!useDefaultRelief.value) {
            reliefType.value = GetLong<IOneBendData>(data, &IOneBendData::get_ReliefGroup, 0);
            if (reliefType.value == 1 || reliefType.value == 3) {
                useReliefRatio.value = GetBool<IOneBendData>(data, &IOneBendData::get_UseReliefRatio, false);
                if (useReliefRatio.value) {
                    reliefRatio.value = GetDouble<IOneBendData>(data, &IOneBendData::get_ReliefRatio, 0.0);
                } else {
                    reliefWidth.value = GetDouble<IOneBendData>(data, &IOneBendData::get_ReliefWidth, 0.0);
                    reliefDepth.value = GetDouble<IOneBendData>(data, &IOneBendData::get_ReliefDepth, 0.0);
                }
            }
        }
    }
    return true;
}

// The tallies are members here, not locals, so they can still be read after the call returns. They
// are cleared before the wrapper is checked, so a record of another kind leaves zeros and not the
// numbers of the previous comparison.
double modKvOneBend::CompareParams(modFeature* other, dnCompareList* list) {
    lastCompared = 0;
    lastEqual = 0;
    modKvOneBend* b = WrapperOf<modKvOneBend>(other);
    if (!b)
        return 0.0;
    double* compared = &lastCompared;
    double* equal = &lastEqual;
    const int x = bendType.value, y = b->bendType.value;
    CompareEnumParam(892, bendType, b->bendType, list, compared, equal, Map(kMapBendType), -1);
    if (x == 2 && y == 2)
        CompareEnumParam(601, type2Flag, b->type2Flag, list, compared, equal, Map(kMapYesNo), -1);
    CompareParam(602, angle, b->angle, list, compared, equal, 0, &kAngle);
    // The flag was read only for types 0 and 2, and it is compared only between bends of the same
    // type. Types 0 and 2 against each other show up in row 892 alone.
    if (x == y && (x == 0 || x == 2))
        CompareParam(893, useDefaultRadius, b->useDefaultRadius, list, compared, equal, 0);
    CompareParam(604, radius, b->radius, list, compared, equal, 0, &kLength);
    CompareParam(605, bendCode, b->bendCode, list, compared, equal);
    CompareParam(894, secondBendFlag, b->secondBendFlag, list, compared, equal, 0);
    CompareEnumParam(610, useDefaultBendAllowance, b->useDefaultBendAllowance, list, compared, equal,
                     Map(kMapCustom), -1);
    if (!useDefaultBendAllowance.value && !b->useDefaultBendAllowance.value)
        CompareBendAllowances(bendAllowance.value, b->bendAllowance.value, list, compared, equal);
    // Both bends must have the same type, so a type 0 against a type 1 compares no relief rows
    // even though relief was read for both.
    if (x == y && (x == 0 || x == 1)) {
        CompareEnumParam(742, useDefaultRelief, b->useDefaultRelief, list, compared, equal, Map(kMapCustom),
                         -1);
        if (!useDefaultRelief.value && !b->useDefaultRelief.value) {
            CompareEnumParam(613, reliefType, b->reliefType, list, compared, equal, Map(kMapReliefType), -1);
            // A type 2 relief on either side ends the relief comparison, since neither a ratio nor
            // a size is read for it.
            if (reliefType.value != 2 && b->reliefType.value != 2) {
                CompareParam(895, useReliefRatio, b->useReliefRatio, list, compared, equal, 0);
                // A ratio is compared with a ratio, and a width and depth with a width and depth.
                // When one side uses the ratio and the other the sizes, only row 895 records the
                // difference.
                if (useReliefRatio.value && b->useReliefRatio.value) {
                    CompareParam(896, reliefRatio, b->reliefRatio, list, compared, equal, 0, nullptr);
                } else if (!useReliefRatio.value && !b->useReliefRatio.value) {
                    CompareParam(614, reliefWidth, b->reliefWidth, list, compared, equal, 0, &kLength);
                    CompareParam(615, reliefDepth, b->reliefDepth, list, compared, equal, 0, &kLength);
                }
            }
        }
    }
    return ScoreOf(lastCompared, lastEqual);
}

// ---- closed corner ----

modKvClosedCorner::modKvClosedCorner(modFeature* record) : modKvFeature(record) {
    data.Attach(static_cast<IClosedCornerData*>(QueryDefinition(record, IID_IClosedCornerData)));
    // Called even without a definition, because ReadParams then sets the fallback values. Being
    // called from the constructor, it runs this class's version and not an override in a derived
    // class.
    ReadParams();
}

modKvClosedCorner::~modKvClosedCorner() = default;

// Sets the values of a corner without a definition. The type is 1, the one for which no overlap
// ratio is read or written. cornerFlag is not touched.
void modKvClosedCorner::SetFallbackValues() {
    faceCount.value = 0;
    cornerType.value = 1;
    gap.value = 0.0;
    overlapRatio.value = 0.0;
}

bool modKvClosedCorner::ReadParams() {
    if (!data) {
        SetFallbackValues();
        return false;
    }
    LONG faces = 0;
    {
        // The faces a corner closes exist while the part is rolled back to before it.
        modSelectionAccess access(data, GetDocument());
        // The enclosing braces end the selection access as soon as the count is taken, before the
        // remaining values are read. The count starts at 0 and stays there if the call does not
        // set it.
        data->GetFaceCount(&faces);
    }
    faceCount.value = faces;
    cornerType.value = GetLong<IClosedCornerData>(data, &IClosedCornerData::get_CornerType, 1);
    gap.value = GetDouble<IClosedCornerData>(data, &IClosedCornerData::get_Gap, 0.0);
    // Type 1 has no overlap ratio to read, and WriteParams leaves it out under the same test. The
    // two conditions have to change together.
    if (cornerType.value != 1)
        overlapRatio.value = GetDouble<IClosedCornerData>(data, &IClosedCornerData::get_OverlapRatio, 0.0);
    cornerFlag.value = GetBool<IClosedCornerData>(data, &IClosedCornerData::get_Flag, false);
    return true;
}

bool modKvClosedCorner::WriteParams() {
    if (!data)
        return false;
    // Each setter's result passes through put, and what it gathers in accepted goes to
    // ApplyAndCheck, which gives the method its result.
    Writer put;
    put(data->put_CornerType(cornerType.value));
    put(data->put_Gap(gap.value));
    if (cornerType.value != 1)
        put(data->put_OverlapRatio(overlapRatio.value));
    put(data->put_Flag(Flag(cornerFlag.value)));
    return ApplyAndCheck(this, data, put.accepted);
}

// Only the face count and the corner type enter this score. The gap, the overlap ratio and the
// flag are read and written but add no rows.
double modKvClosedCorner::CompareParams(modFeature* other, dnCompareList* list) {
    modKvClosedCorner* b = WrapperOf<modKvClosedCorner>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    CompareParam(827, faceCount, b->faceCount, list, &compared, &equal);
    CompareEnumParam(823, cornerType, b->cornerType, list, &compared, &equal, Map(kMapCornerType), -1);
    return ScoreOf(compared, equal);
}

double modKvClosedCorner::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvClosedCorner* b = WrapperOf<modKvClosedCorner>(other);
    // A flagged child on either side settles the score at 1.0 before the definitions are looked
    // at. The test on b comes first because the other record may have no wrapper of this class.
    if (AnyChildFlagged() != 0 || (b && b->AnyChildFlagged() != 0))
        return 1.0;
    if (!data || !b || !b->data)
        return 0.0;
    // Both accesses have to outlive the loop, since the faces are fetched and compared while the
    // selections are open. The face lists are therefore requested after this line.
    modSelectionAccess mine(data, GetDocument()), theirs(b->data, b->GetDocument());
    const auto a = EntityList<IClosedCornerData>(data, &IClosedCornerData::GetFaces, faceCount.value);
    const auto c = EntityList<IClosedCornerData>(b->data, &IClosedCornerData::GetFaces, b->faceCount.value);
    double compared = 0, equal = 0;
    if (mine.Granted() && theirs.Granted()) {
        // Faces are paired by position up to the shorter list. With 3 and 5 faces, 3 pairs are
        // compared and the two left over add nothing here; the differing number is the business of
        // row 827 in CompareParams.
        const std::size_t pairs = std::min(a.size(), c.size());
        for (std::size_t i = 0; i < pairs; ++i) {
            modRefEntity x(a[i].Get()), y(c[i].Get());
            x.CompareTo(y, NumberedCaption(838, static_cast<int>(i) + 1, false, list), list, &compared,
                        &equal);
        }
    }
    return ScoreOf(compared, equal);
}

// ---- fold and unfold ----

modKvFold::modKvFold(modFeature* record) : modKvFeature(record) {
    data.Attach(static_cast<IFoldData*>(QueryDefinition(record, IID_IFoldData)));
    ReadParams();
}

modKvFold::~modKvFold() {
    ReleaseBends();
}

// Gives back the feature references that ReadParams collected. It runs both at destruction and
// before each new read.
void modKvFold::ReleaseBends() {
    dnReleaseReferences(bends.value);
}

bool modKvFold::ReadParams() {
    if (!data) {
        bendCount.value = 0;
        return false;
    }
    LONG count = 0;
    data->GetBendCount(&count);
    bendCount.value = count;
    ReleaseBends();
    for (const auto& entry : EntityList<IFoldData>(data, &IFoldData::GetBends, count)) {
        IFeature* feature = nullptr;
        // QueryInterface hands out a reference of its own, which stays with the list until
        // ReleaseBends. Entries that are not features are skipped, so the list can be shorter than
        // bendCount.
        if (entry && SUCCEEDED(entry->QueryInterface(IID_IFeature, reinterpret_cast<void**>(&feature))) &&
            feature)
            bends.value.Add(feature);
    }
    return true;
}

double modKvFold::CompareParams(modFeature* other, dnCompareList* list) {
    modKvFold* b = WrapperOf<modKvFold>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    CompareParam(841, bendCount, b->bendCount, list, &compared, &equal);
    CompareFeatureArrayParam(840, bends, b->bends, list, &compared, &equal);
    return ScoreOf(compared, equal);
}

double modKvFold::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvFold* b = WrapperOf<modKvFold>(other);
    // Without a definition there is no selection to be granted.
    const modReferenceGate gate(*this, b, data, b ? b->data : nullptr, 1.0,
                                modReferenceGate::Order::OtherFirst);
    // The lines below use b and both definitions without checking them, so they rely on the gate
    // being open only when all of these are there. A closed gate supplies the score itself.
    if (!gate.open)
        return gate.score;
    double compared = 0, equal = 0;
    CompareFixedEntities(data.Get(), b->data.Get(), 838, list, &compared, &equal, false);
    return ScoreOf(compared, equal);
}

// ---- sketched bend ----

modKvSketchedBend::modKvSketchedBend(modFeature* record) : modKvFeature(record) {
    data.Attach(static_cast<ISketchedBendData*>(QueryDefinition(record, IID_ISketchedBendData)));
    if (data)
        ReadParams();
}

modKvSketchedBend::~modKvSketchedBend() {
    delete bendAllowance.value;
    FreeNameList(bendNames.value);
}

// Without a definition the main values are set to fixed fallbacks and the result is false. The
// bend names and the allowance are then left alone.
bool modKvSketchedBend::ReadParams() {
    if (!data) {
        bendPosition.value = 4;
        flipSide.value = false;
        angle.value = 0.0;
        radius.value = 0.0;
        useDefaultRadius.value = true;
        return false;
    }
    ReadBendNames(this, bendNames, bendCount, L"OneBend");
    bendPosition.value = GetLong<ISketchedBendData>(data, &ISketchedBendData::get_Position, 4);
    flipSide.value = GetBool<ISketchedBendData>(data, &ISketchedBendData::get_FlipSide, false);
    angle.value = GetDouble<ISketchedBendData>(data, &ISketchedBendData::get_Angle, 0.0);
    useDefaultRadius.value = GetBool<ISketchedBendData>(data, &ISketchedBendData::get_UseDefaultRadius, true);
    radius.value = GetDouble<ISketchedBendData>(data, &ISketchedBendData::get_Radius, 0.0);
    // Stored the other way round from the host: its use-default flag becomes a custom flag here,
    // and WriteParams inverts it again.
    customBendAllowance.value =
        !GetBool<ISketchedBendData>(data, &ISketchedBendData::get_UseDefaultBendAllowance, false);
    // The allowance is read whether or not it is custom. WriteParams and CompareParams still use
    // it only when the custom flag is set.
    ReadBendAllowance(data.Get(), bendAllowance);
    return true;
}

bool modKvSketchedBend::WriteParams() {
    if (!data)
        return false;
    Writer put;
    put(data->put_Position(bendPosition.value));
    put(data->put_FlipSide(Flag(flipSide.value)));
    put(data->put_Angle(angle.value));
    put(data->put_UseDefaultRadius(Flag(useDefaultRadius.value)));
    // A radius is sent only when the bend does not use the default one, so a default bend keeps
    // the host's radius whatever the field holds.
    if (!useDefaultRadius.value)
        put(data->put_Radius(radius.value));
    put(data->put_UseDefaultBendAllowance(Flag(!customBendAllowance.value)));
    if (customBendAllowance.value)
        WriteBendAllowance(data.Get(), bendAllowance.value, GetDocument(), put);
    return ApplyAndCheck(this, data, put.accepted);
}

double modKvSketchedBend::CompareParams(modFeature* other, dnCompareList* list) {
    modKvSketchedBend* b = WrapperOf<modKvSketchedBend>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    CompareEnumParam(801, bendPosition, b->bendPosition, list, &compared, &equal, Map(kMapPositionCode), -1);
    CompareParam(806, flipSide, b->flipSide, list, &compared, &equal, 0);
    CompareParam(807, angle, b->angle, list, &compared, &equal, 0, &kAngle);
    CompareParam(808, useDefaultRadius, b->useDefaultRadius, list, &compared, &equal, 0);
    CompareParam(809, radius, b->radius, list, &compared, &equal, 0, &kLength);
    CompareEnumParam(610, customBendAllowance, b->customBendAllowance, list, &compared, &equal,
                     Map(kMapCustom), -1);
    if (customBendAllowance.value && b->customBendAllowance.value)
        CompareBendAllowances(bendAllowance.value, b->bendAllowance.value, list, &compared, &equal);
    CompareParam(897, bendCount, b->bendCount, list, &compared, &equal);
    CompareStringArrayParam(898, bendNames, b->bendNames, list, &compared, &equal);
    return ScoreOf(compared, equal);
}

// Finds the sketch by walking the feature's parents and returns the first one whose specific
// object is a sketch. The caller receives a counted reference and must release it; null means that
// no parent qualified.
ISketch* modKvSketchedBend::FindBendSketch() {
    IFeature* feature = featureRecord ? featureRecord->hostFeature : nullptr;
    if (!feature)
        return nullptr;
    VARIANT array;
    // Initialised before the call so that the failure branch can pass it to VariantClear even if
    // GetParents never wrote to it.
    VariantInit(&array);
    std::vector<kv::ComPtr<IDispatch>> related;
    if (SUCCEEDED(feature->GetParents(&array)))
        TakeObjectArray(array, related);
    else
        VariantClear(&array);
    for (const auto& entry : related) {
        kv::ComPtr<IFeature> parent;
        if (!entry || FAILED(entry.As(parent)) || !parent)
            continue;
        kv::ComPtr<IDispatch> specific;
        parent->GetSpecificFeature(specific.GetAddressOf());
        ISketch* sketch = nullptr;
        // The reference obtained here is not released on return but passes to the caller. The
        // smart pointers around it release only the parent and the specific object.
        if (specific && SUCCEEDED(specific->QueryInterface(IID_ISketch, reinterpret_cast<void**>(&sketch))) &&
            sketch)
            return sketch;
    }
    return nullptr;
}

double modKvSketchedBend::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvSketchedBend* b = WrapperOf<modKvSketchedBend>(other);
    if (!b)
        return 0.0;
    // The flags are tested before the definitions, so a flagged child gives 1.0 even when a
    // definition is missing.
    if (AnyChildFlagged() != 0 || b->AnyChildFlagged() != 0)
        return 1.0;
    double compared = 0, equal = 0;
    if (data && b->data) {
        modSelectionAccess mine(data, GetDocument()), theirs(b->data, b->GetDocument());
        // Only the fixed entity and the fixed point depend on both accesses being granted. The
        // sketches further down are found through the parents and are compared either way.
        if (mine.Granted() && theirs.Granted()) {
            CompareFixedEntities(data.Get(), b->data.Get(), 810, list, &compared, &equal, false);
            double a[3] = {0, 0, 0}, c[3] = {0, 0, 0};
            data->GetFixedPoint(&a[0], &a[1], &a[2]);
            b->data->GetFixedPoint(&c[0], &c[1], &c[2]);
            // The three coordinates become rows 812, 813 and 814, each compared as a length and
            // counted separately. A point that differs in one coordinate therefore still scores
            // two equal rows.
            for (int i = 0; i < 3; ++i)
                CompareParam(812 + i, modParam<double>(a[i]), modParam<double>(c[i]), list, &compared, &equal,
                             0, &kLength);
        }
        kv::ComPtr<ISketch> sketchA, sketchB;
        sketchA.Attach(FindBendSketch());
        // Attach takes over the reference that FindBendSketch returns; a plain assignment of a
        // counted pointer would normally add a second one and leak the sketch.
        sketchB.Attach(b->FindBendSketch());
        if (sketchA && sketchB)
            CompareParam(815, modParam<ISketch*>(sketchA.Get()), modParam<ISketch*>(sketchB.Get()), list,
                         &compared, &equal, 811);
    }
    return ScoreOf(compared, equal);
}
