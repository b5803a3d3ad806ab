/*
 * Mirrors a host extrusion in held params and scores two extrusions against each other.
 * Construction attaches the definition and reads it, which also fetches the profile sketch and the
 * corner option that depends on it. CopyParams changes held values alone, and WriteParams sends
 * them to the host. CompareParams scores held values, with both directions going through one
 * shared routine, while CompareReferences reads the referenced entities from the two live
 * definitions. It asks for selection access only when ReadsRolledBackPart says so, so the
 * conditions there have to stay in step with those guarding the comparisons themselves.
 */
#include "featurewrappers/modKvExtrude.h"

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modRefEntity.h"
#include "featurewrappers/modSelectionAccess.h"
#include "framework/docs/CKvPartDoc.h"
#include "host/api/IBody.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISketch.h"
#include "host/api/ISketchSegment.h"
#include "host/api/IVertex.h"
#include "host/api/features/ICoreFeatureData.h"

#include <optional>

namespace {

// Reads name the first direction with all bits set, writes with 1.
constexpr VARIANT_BOOL kReadFirst = -1;
constexpr VARIANT_BOOL kReadSecond = 0;
constexpr VARIANT_BOOL kWriteFirst = 1;
constexpr VARIANT_BOOL kWriteSecond = 0;

constexpr int kExtrudeEndOffsetFromSurface = 5;
constexpr int kEndMidPlane = 6;
constexpr int kStartOffset = 3;
constexpr int kThinTwoSides = 3;
/// The sketch usage query that counts the profiles its owning feature uses.
constexpr LONG kUsageOfProfiles = 2;

// Any nonzero value is true, so the host's -1 and a plain 1 read the same.
bool Flag(VARIANT_BOOL value) {
    return value != 0;
}
VARIANT_BOOL Bit(bool value) {
    return value ? 1 : 0;
}

// Null for a missing record and for one whose parameters belong to another kind of feature, so
// callers need a single test.
modKvExtrude* ExtrudeOf(modFeature* record) {
    return record ? dynamic_cast<modKvExtrude*>(record->parameters) : nullptr;
}

} // namespace

/// One direction's members, for the shared direction comparison.
struct modKvExtrude::Direction {
    // The members are references, so an object is good only while both wrappers live; here it
    // exists just for the length of one call. It is filled by position: swapping flag23 with
    // angleOn, or the two end flags, would still compile because their types are the same, and
    // would compare the wrong pairs.
    const modParam<bool>& flag23;
    const modParam<bool>& angleOn;
    const modParam<int>& endCondition;
    const modParam<double>& depth;
    const modParam<double>& angle;
    const modParam<bool>& endFlag789;
    const modParam<bool>& endFlag463;
};

modKvExtrude::modKvExtrude(modFeature* record) : modKvFeature(record) {
    definition.Attach(static_cast<IExtrudeData*>(QueryDefinition(record, IID_IExtrudeData)));
    // Named with its class, since a virtual call made during construction would reach no further
    // than this class anyway.
    modKvExtrude::ReadParams();
}

modKvExtrude::~modKvExtrude() {
    // profileSketch holds a raw pointer with one reference to give back. CopyParams leaves it out;
    // copying the pointer without adding a reference would make two objects release the same one.
    if (profileSketch.value)
        profileSketch.value->Release();
}

void modKvExtrude::ReadProfileSketch() {
    IFeature* feature = featureRecord ? featureRecord->hostFeature : nullptr;
    if (!feature)
        return;
    // ReadParams can run again on the same object, so the sketch from the last read is released
    // before its pointer is overwritten. Without a host feature the method has already returned
    // and the old sketch stays.
    if (profileSketch.value)
        profileSketch.value->Release();
    profileSketch.value = GetFeatureSketch(feature);
    profileSketchFlag.value = false;
    if (!profileSketch.value)
        return;
    // Used only to learn whether the sketch also answers as a feature; the smart pointer gives the
    // reference back on leaving.
    kv::ComPtr<IFeature> object;
    profileSketch.value->QueryInterface(IID_IFeature, reinterpret_cast<void**>(object.GetAddressOf()));
    profileSketchFlag.value = object != nullptr;
    ReadSketchThinOption();
}

// Uses profileSketch without a test, so it may be called only once the sketch is known to be
// there, as ReadProfileSketch does.
void modKvExtrude::ReadSketchThinOption() {
    // The corner option belongs to the walls of a sketch a feature uses as its profile.
    LONG profiles = 0;
    // GetUsage fills these two as well, but only the number of profiles decides here.
    LONG closed = 0;
    LONG open = 0;
    profileSketch.value->GetUsage(kUsageOfProfiles, &profiles, &closed, &open);
    // On this exit the option and its value keep what they held before.
    if (profiles == 0 || !definition)
        return;
    VARIANT_BOOL corners = 0;
    definition->get_ThinFilletCorners(&corners);
    thinOption1156.value = Flag(corners);
    if (thinOption1156.value)
        definition->get_ThinFilletRadius(&thinValue1157.value);
}

bool modKvExtrude::ReadParams() {
    IExtrudeData* d = definition;
    if (!d)
        return false;
    LONG start = startCondition.value;
    d->get_StartCondition(&start);
    startCondition.value = start;
    // For other start conditions the offset and its flag keep their old values. CompareParams
    // looks at them only when both starts are 3, so such leftovers do not reach the score.
    if (start == kStartOffset) {
        d->get_StartOffset(&startOffset.value);
        VARIANT_BOOL reverse = 0;
        d->get_StartOffsetReverse(&reverse);
        startOffsetFlag.value = Flag(reverse);
    }
    VARIANT_BOOL b = 0;
    // Clears the shared temporary before each getter, so a getter that sets nothing reads as false
    // and not as the flag read before it.
    auto readFlag = [&](HRESULT (IExtrudeData::*getter)(VARIANT_BOOL*), modParam<bool>& target) {
        b = 0;
        (d->*getter)(&b);
        target.value = Flag(b);
    };
    readFlag(&IExtrudeData::get_BothDirections, secondDirection);
    readFlag(&IExtrudeData::get_FlipSideToCut, option29);
    readFlag(&IExtrudeData::get_CapEnds, option30);
    readFlag(&IExtrudeData::get_IsBossFeature, option31);
    readFlag(&IExtrudeData::get_IsThin, thin);
    // Depends on option30 and thin having just been read above; moving this block up would test
    // the values of the previous read.
    if (option30.value && thin.value) {
        readFlag(&IExtrudeData::get_CapThicknessOn, thinOption205);
        if (thinOption205.value)
            d->get_CapThickness(&thinValue206.value);
    }
    readFlag(&IExtrudeData::get_MergeResult, option788);
    // The second direction's read reuses the first's temporary, as the host leaves it.
    auto readPair = [&](HRESULT (IExtrudeData::*getter)(VARIANT_BOOL, VARIANT_BOOL*), modParam<bool>& first,
                        modParam<bool>& second) {
        // Cleared once per pair, not per direction. If the first read gives -1 and the second sets
        // nothing, both params become true.
        b = 0;
        (d->*getter)(kReadFirst, &b);
        first.value = Flag(b);
        (d->*getter)(kReadSecond, &b);
        second.value = Flag(b);
    };
    readPair(&IExtrudeData::get_DraftOutward, flag23First, flag23Second);
    readPair(&IExtrudeData::get_DraftOn, angleOnFirst, angleOnSecond);
    // End condition, depth, angle and thickness follow the same rule as readPair: the temporary
    // carries over from the first direction to the second.
    LONG code = 0;
    d->get_EndCondition(kReadFirst, &code);
    endConditionFirst.value = code;
    d->get_EndCondition(kReadSecond, &code);
    endConditionSecond.value = code;
    // These two flags are read for an offset from a surface only, and CompareDirection compares
    // them only when both sides have that end condition.
    if (endConditionFirst.value == kExtrudeEndOffsetFromSurface) {
        b = 0;
        d->get_ReverseOffset(kReadFirst, &b);
        endFlag789First.value = Flag(b);
        b = 0;
        d->get_TranslateSurface(kReadFirst, &b);
        endFlag463First.value = Flag(b);
    }
    if (endConditionSecond.value == kExtrudeEndOffsetFromSurface) {
        b = 0;
        d->get_ReverseOffset(kReadSecond, &b);
        endFlag789Second.value = Flag(b);
        b = 0;
        d->get_TranslateSurface(kReadSecond, &b);
        endFlag463Second.value = Flag(b);
    }
    double value = 0.0;
    d->get_Depth(kReadFirst, &value);
    depthFirst.value = value;
    d->get_Depth(kReadSecond, &value);
    depthSecond.value = value;
    // Cleared between the groups, so that a depth cannot turn up as an angle when the getter sets
    // nothing.
    value = 0.0;
    d->get_DraftAngle(kReadFirst, &value);
    angleFirst.value = value;
    d->get_DraftAngle(kReadSecond, &value);
    angleSecond.value = value;
    LONG type = 0;
    d->get_ThinType(&type);
    thinType.value = type;
    // Each read sets this mode again, undoing whatever was chosen for it before; the other params
    // read here keep theirs.
    thinType.mode = kModeEqual;
    value = 0.0;
    d->get_ThinThickness(kReadFirst, &value);
    thinValueFirst.value = value;
    // Reset first because only type 3 reads a second thickness. After a change from type 3 to
    // another type the old value would otherwise remain and count as a difference in
    // CompareParams.
    thinValueSecond.value = 0.0;
    if (type == kThinTwoSides) {
        d->get_ThinThickness(kReadSecond, &value);
        thinValueSecond.value = value;
    }
    readFlag(&IExtrudeData::get_AutoFillet, option857);
    ReadProfileSketch();
    std::fill(reservedBlock, reservedBlock + 4, nullptr);
    return true;
}

bool modKvExtrude::WriteParams() {
    IExtrudeData* d = definition;
    if (!d)
        return false;
    // A value the definition refuses (a negative depth) fails the write instead of applying the
    // definition without it.
    bool accepted = true;
    // The argument is evaluated before the lambda runs, so each put reaches the host even after a
    // refusal. With a refused depth the angle is still sent, and ApplyDefinition then gets false.
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(d->put_EndCondition(kWriteFirst, endConditionFirst.value));
    put(d->put_Depth(kWriteFirst, depthFirst.value));
    put(d->put_DraftAngle(kWriteFirst, angleFirst.value));
    put(d->put_DraftOutward(kWriteFirst, Bit(flag23First.value)));
    put(d->put_DraftOn(kWriteFirst, Bit(angleOnFirst.value)));
    put(d->put_AutoFillet(Bit(option857.value)));
    put(d->put_FlipSideToCut(Bit(option29.value)));
    if (endConditionFirst.value == kExtrudeEndOffsetFromSurface) {
        put(d->put_ReverseOffset(kWriteFirst, Bit(endFlag789First.value)));
        put(d->put_TranslateSurface(kWriteFirst, Bit(endFlag463First.value)));
    }
    put(d->put_BothDirections(Bit(secondDirection.value)));
    // With the second direction off, its end condition, depth and angle are not sent, and the
    // definition keeps the ones it has.
    if (secondDirection.value) {
        put(d->put_EndCondition(kWriteSecond, endConditionSecond.value));
        put(d->put_Depth(kWriteSecond, depthSecond.value));
        put(d->put_DraftAngle(kWriteSecond, angleSecond.value));
        put(d->put_DraftOutward(kWriteSecond, Bit(flag23Second.value)));
        put(d->put_DraftOn(kWriteSecond, Bit(angleOnSecond.value)));
    }
    if (endConditionSecond.value == kExtrudeEndOffsetFromSurface) {
        put(d->put_ReverseOffset(kWriteSecond, Bit(endFlag789Second.value)));
        put(d->put_TranslateSurface(kWriteSecond, Bit(endFlag463Second.value)));
    }
    put(d->put_ThinType(thinType.value));
    put(d->put_MergeResult(Bit(option788.value)));
    put(d->put_ThinThickness(kWriteFirst, thinValueFirst.value));
    if (thinType.value == kThinTwoSides)
        put(d->put_ThinThickness(kWriteSecond, thinValueSecond.value));
    // The same condition under which ReadParams fetches the cap values; outside it the held ones
    // may be left over from an earlier read.
    if (thin.value && option30.value) {
        put(d->put_CapThicknessOn(Bit(thinOption205.value)));
        if (thinOption205.value)
            put(d->put_CapThickness(thinValue206.value));
    }
    return ApplyDefinition(d, accepted);
}

void modKvExtrude::CopyParams(modFeature* source) {
    modKvExtrude* s = ExtrudeOf(source);
    if (!s)
        return;
    CopyUnlessSkipped(secondDirection, s->secondDirection);
    CopyUnlessSkipped(option29, s->option29);
    CopyUnlessSkipped(option30, s->option30);
    CopyUnlessSkipped(option31, s->option31);
    CopyUnlessSkipped(thin, s->thin);
    CopyUnlessSkipped(option788, s->option788);
    CopyUnlessSkipped(flag23First, s->flag23First);
    CopyUnlessSkipped(flag23Second, s->flag23Second);
    CopyUnlessSkipped(angleOnFirst, s->angleOnFirst);
    CopyUnlessSkipped(angleOnSecond, s->angleOnSecond);
    CopyUnlessSkipped(endConditionFirst, s->endConditionFirst);
    CopyUnlessSkipped(endConditionSecond, s->endConditionSecond);
    CopyUnlessSkipped(depthFirst, s->depthFirst);
    CopyUnlessSkipped(depthSecond, s->depthSecond);
    CopyUnlessSkipped(angleFirst, s->angleFirst);
    CopyUnlessSkipped(angleSecond, s->angleSecond);
    CopyUnlessSkipped(thinType, s->thinType);
    CopyUnlessSkipped(thinValueFirst, s->thinValueFirst);
    CopyUnlessSkipped(thinValueSecond, s->thinValueSecond);
    CopyUnlessSkipped(thinOption205, s->thinOption205);
    CopyUnlessSkipped(thinValue206, s->thinValue206);
    CopyUnlessSkipped(endFlag789First, s->endFlag789First);
    CopyUnlessSkipped(endFlag789Second, s->endFlag789Second);
    CopyUnlessSkipped(endFlag463First, s->endFlag463First);
    CopyUnlessSkipped(endFlag463Second, s->endFlag463Second);
    std::copy(s->reservedBlock, s->reservedBlock + 4, reservedBlock);
    // A draft switched on with no angle is no draft.
    if (-kParamTolerance < angleFirst.value && angleFirst.value < kParamTolerance)
        angleOnFirst.value = false;
    // Both tests look at the angle held after the copy, so an angle that was skipped is judged by
    // this object's own value. A source with its draft on and an angle of 0 gives a draft that is
    // off here, while the source itself is not changed.
    if (-kParamTolerance < angleSecond.value && angleSecond.value < kParamTolerance)
        angleOnSecond.value = false;
    CopyUnlessSkipped(option857, s->option857);
}

// Compares one direction of two extrusions, adding to the caller's counters. The depth enters only
// when both end codes agree and are 0, 5, or, in the first direction, 6. Those cases exclude each
// other, so it is counted at most once; 0 against 6 leaves it out and shows the difference in the
// end condition.
void modKvExtrude::CompareDirection(const Direction& a, const Direction& b, bool first, double* compared,
                                    double* equal, dnCompareList* list) {
    const int group = first ? kMsgExtrudeDirection1 : kMsgExtrudeDirection2;
    const int lengthKind = kRowKindLength;
    const int angleKind = kRowKindAngle;
    CompareParam(kMsgExtrudeFlag23, a.flag23, b.flag23, list, compared, equal, group);
    CompareParam(kMsgExtrudeAngleOn, a.angleOn, b.angleOn, list, compared, equal, group);
    const int codeA = a.endCondition.value;
    const int codeB = b.endCondition.value;
    if (codeA == 0 && codeB == 0)
        CompareParam(kMsgExtrudeDepth, a.depth, b.depth, list, compared, equal, group, &lengthKind);
    if (first && codeA == kEndMidPlane && codeB == kEndMidPlane)
        CompareParam(kMsgExtrudeDepth, a.depth, b.depth, list, compared, equal, group, &lengthKind);
    CompareParam(kMsgExtrudeAngle, a.angle, b.angle, list, compared, equal, group, &angleKind);
    // The end condition is compared with no list and a counter of its own, because its row is
    // built by hand below from texts that EndConditionText supplies. The result has to be added to
    // `equal` separately.
    double matched = 0;
    CompareParam(CString(), a.endCondition, b.endCondition, nullptr, compared, &matched, CString(), nullptr);
    *equal += matched;
    if (list && matched < 1) {
        // The row is not deleted here: Add hands it to the list.
        auto* row = new dnTplCompareStringInfo(EndConditionText(codeA), EndConditionText(codeB));
        row->name = GetMessageText(kMsgExtrudeEndCondition);
        row->group = GetMessageText(group);
        list->Add(row);
    }
    if (codeA == kExtrudeEndOffsetFromSurface && codeB == kExtrudeEndOffsetFromSurface) {
        CompareParam(kMsgExtrudeEndFlag789, a.endFlag789, b.endFlag789, list, compared, equal, group);
        CompareParam(kMsgExtrudeEndFlag463, a.endFlag463, b.endFlag463, list, compared, equal, group);
        // For this end condition the depth is the offset, so it gets its own label instead of the
        // plain depth one.
        CompareParam(kMsgExtrudeOffsetDepth, a.depth, b.depth, list, compared, equal, group, &lengthKind);
    }
}

// The two lists must follow the member order of Direction exactly. The temporaries live until the
// call returns, which is as long as CompareDirection needs their references.
void modKvExtrude::CompareFirstDirection(modKvExtrude* other, double* compared, double* equal,
                                         dnCompareList* list) {
    CompareDirection({flag23First, angleOnFirst, endConditionFirst, depthFirst, angleFirst, endFlag789First,
                      endFlag463First},
                     {other->flag23First, other->angleOnFirst, other->endConditionFirst, other->depthFirst,
                      other->angleFirst, other->endFlag789First, other->endFlag463First},
                     true, compared, equal, list);
}

// Passing false selects the second direction's group text and also turns off the depth comparison
// for mid-plane ends.
void modKvExtrude::CompareSecondDirection(modKvExtrude* other, double* compared, double* equal,
                                          dnCompareList* list) {
    CompareDirection({flag23Second, angleOnSecond, endConditionSecond, depthSecond, angleSecond,
                      endFlag789Second, endFlag463Second},
                     {other->flag23Second, other->angleOnSecond, other->endConditionSecond,
                      other->depthSecond, other->angleSecond, other->endFlag789Second,
                      other->endFlag463Second},
                     false, compared, equal, list);
}

double modKvExtrude::CompareParams(modFeature* other, dnCompareList* list) {
    modKvExtrude* o = ExtrudeOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    CompareEnumParam(kMsgExtrudeStartCondition, startCondition, o->startCondition, list, &c, &e,
                     GetParamLabelMap(kMapExtrudeFromType), -1);
    // An offset means something only for start condition 3, and ReadParams fetches it for no
    // other, so both sides must have it.
    if (startCondition.value == kStartOffset && o->startCondition.value == kStartOffset) {
        const int lengthKind = kRowKindLength;
        CompareParam(TextIf(list, kMsgExtrudeStartOffset), startOffset, o->startOffset, list, &c, &e,
                     CString(), &lengthKind);
        CompareEnumParam(kMsgExtrudeStartOffsetFlag, startOffsetFlag, o->startOffsetFlag, list, &c, &e,
                         GetParamLabelMap(kMapBinaryOption), -1);
    }
    // Binds references to avoid copying the params; the table lives only within this call, as do
    // the objects it points into for its purpose.
    struct FlagRow {
        int label;
        const modParam<bool>& mine;
        const modParam<bool>& theirs;
    };
    const FlagRow flags[] = {{29, option29, o->option29},
                             {30, option30, o->option30},
                             {31, option31, o->option31},
                             {32, thin, o->thin},
                             {33, secondDirection, o->secondDirection},
                             {857, option857, o->option857}};
    for (const FlagRow& row : flags)
        CompareParam(TextIf(list, row.label), row.mine, row.theirs, list, &c, &e, CString());
    CompareEnumParam(788, option788, o->option788, list, &c, &e, GetParamLabelMap(kMapBinaryOption), -1);
    // Wall details count only when both are thin. A thin extrusion against a solid one differs in
    // row 32 alone, not once more for each wall value that the solid one lacks.
    if (thin.value && o->thin.value) {
        const int lengthKind = kRowKindLength;
        CompareEnumParam(TextIf(list, kMsgExtrudeThinType), thinType, o->thinType, list, &c, &e,
                         GetParamLabelMap(kMapEndDirection), CString());
        CompareParam(TextIf(list, kMsgExtrudeThinValue), thinValueFirst, o->thinValueFirst, list, &c, &e,
                     CString(), &lengthKind);
        // Compared for each thin type: ReadParams leaves 0 here unless the type is 3, so two
        // freshly read one-sided walls meet as 0 against 0.
        CompareParam(TextIf(list, kMsgExtrudeThinValue), thinValueSecond, o->thinValueSecond, list, &c, &e,
                     TextIf(list, kMsgExtrudeThinSecond), &lengthKind);
        CompareParam(TextIf(list, kMsgExtrudeThinOption1156), thinOption1156, o->thinOption1156, list, &c, &e,
                     CString());
        // The value is read only while its option is on, so it is compared only when both sides
        // have the option.
        if (thinOption1156.value && o->thinOption1156.value)
            CompareParam(TextIf(list, kMsgExtrudeThinValue1157), thinValue1157, o->thinValue1157, list, &c,
                         &e, CString(), &lengthKind);
        if (option30.value && o->option30.value) {
            CompareParam(TextIf(list, kMsgExtrudeThinOption205), thinOption205, o->thinOption205, list, &c,
                         &e, CString());
            if (thinOption205.value && o->thinOption205.value)
                CompareParam(TextIf(list, kMsgExtrudeThinValue206), thinValue206, o->thinValue206, list, &c,
                             &e, CString(), &lengthKind);
        }
    }
    double c1 = 0;
    double e1 = 0;
    double c2 = 0;
    double e2 = 0;
    // The usual case: each row of a direction counts on its own. The second direction joins in
    // only when both extrusions have it; one having it and the other not is already counted in row
    // 33.
    if (secondDirection.mode != kModeUnset) {
        CompareFirstDirection(o, &c1, &e1, list);
        c += c1;
        e += e1;
        if (secondDirection.value && o->secondDirection.value) {
            CompareSecondDirection(o, &c2, &e2, list);
            c += c2;
            e += e2;
        }
    } else {
        // With the mode unset the directions count as one unit, all or nothing. Suppose the first
        // directions give 4 equal of 5, the other extrusion has a second direction and the second
        // ones give 5 of 5: c and e both grow by 1. Rows found on the way are still added to the
        // list.
        c += 1;
        CompareFirstDirection(o, &c1, &e1, list);
        if (c1 == e1) {
            e += 1;
        } else if (o->secondDirection.value) {
            CompareSecondDirection(o, &c2, &e2, list);
            if (c2 == e2)
                e += 1;
        }
    }
    return ScoreOf(c, e);
}

namespace {

// Three separate numberings follow: start conditions, kinds of the reference pair, and kinds of
// the end reference. The same number differs in meaning between them; 1 is kStartSurface,
// kPairEdge and kEndVertex in turn.
constexpr int kStartSurface = 1;
constexpr int kStartVertex = 2;
constexpr int kPairPoint = 3;
constexpr int kPairSegment = 10;
constexpr int kPairPosition = 11;
constexpr int kPairEdge = 1;
constexpr int kPairFace = 2;

/// End-reference kinds with the name label of each direction.
struct EndReferenceRow {
    int kind;
    int firstLabel;
    int secondLabel;
};
// A kind without a row here is compared by kind only, because CompareEndReference compares the
// entities inside the matching row. A kind must not appear twice, or its entities would be counted
// twice.
constexpr EndReferenceRow kEndReferenceRows[] = {{1, 733, 734}, {2, 765, 767}, {3, 727, 728},  {4, 729, 730},
                                                 {5, 731, 732}, {6, 764, 766}, {7, 1113, 1114}};
constexpr int kEndVertex = 1;
constexpr int kEndPoint = 6;
constexpr int kEndBody = 7;

// The end conditions whose end reference is compared. ReadsRolledBackPart and CompareReferences
// both use this test, so a code added here changes the access request and the comparison together.
bool UpTo(int code) {
    return code == 3 || code == 4 || code == 5 || code == 7;
}

// Takes the interface id from the type itself, so the two cannot drift apart. A null object or one
// without the interface gives an empty pointer.
template <class I> kv::ComPtr<I> As(IDispatch* object) {
    kv::ComPtr<I> result;
    if (object)
        object->QueryInterface(kv::com::IidOf<I>(), reinterpret_cast<void**>(result.GetAddressOf()));
    return result;
}

/// The entity comparison of two referenced entities under name `labelId`: their selection types,
/// then their content.
void CompareEntities(IDispatch* first, IDispatch* second, int labelId, dnCompareList* list, double* compared,
                     double* equal) {
    const modRefEntity a(first);
    const modRefEntity b(second);
    a.CompareTo(b, labelId, list, compared, equal);
}

void ComparePoints(IDispatch* first, IDispatch* second, int labelId, dnCompareList* list, double* compared,
                   double* equal) {
    ComparePointObjects(first, second, labelId, list, compared, equal);
}

struct ReferencePair {
    kv::ComPtr<IDispatch> first;
    kv::ComPtr<IDispatch> second;
    // A kind of -1 stands for no entity; CompareReferencePair uses it to tell whether there is a
    // second one.
    LONG firstKind = -1;
    LONG secondKind = -1;
    LONG count = 0;
};

ReferencePair ReadPair(IExtrudeData* definition) {
    ReferencePair pair;
    definition->GetReferencePair(pair.first.GetAddressOf(), &pair.firstKind, pair.second.GetAddressOf(),
                                 &pair.secondKind, &pair.count);
    // A negative count is treated as none, so -1 on one side and 0 on the other compare as equal.
    if (pair.count < 0)
        pair.count = 0;
    return pair;
}

/// The selection-access flag of the record's document (as IModelDoc2) and no component.
IDispatch* ModelDocOf(modKvFeature* wrapper) {
    // The result carries the reference that QueryInterface took, and CompareReferences passes it
    // to Attach for that reason. It is null when there is no document or the document does not
    // answer as IModelDoc2.
    IModelDoc* document = wrapper->GetDocument();
    IDispatch* model = nullptr;
    if (document)
        document->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&model));
    return model;
}

} // namespace

// Works in stages: count, then kinds, then the entities. A difference in one stage ends the
// method, since the next would set unlike things against each other. The pair is read from the
// host on each call and not held in params.
void modKvExtrude::CompareReferencePair(modKvExtrude* other, dnCompareList* list, double* compared,
                                        double* equal) {
    if (!definition || !other || !other->definition)
        return;
    const ReferencePair a = ReadPair(definition);
    const ReferencePair b = ReadPair(other->definition);
    CompareParam(TextIf(list, kMsgExtrudePairCount), modParam<int>(a.count), modParam<int>(b.count), list,
                 compared, equal, CString(), nullptr);
    if (a.count != b.count || a.count <= 0)
        return;
    const dnParamLabelMap* kinds = GetParamLabelMap(kMapReferenceKind);
    // Taken from this side only. Past the kind test below, both second kinds are the same, so it
    // holds for the other side too.
    const bool hasSecond = a.secondKind != -1;
    CompareEnumParam(hasSecond ? kMsgExtrudePairKinds : kMsgExtrudePairKind, modParam<int>(a.firstKind),
                     modParam<int>(b.firstKind), list, compared, equal, kinds, -1);
    if (hasSecond)
        CompareEnumParam(kMsgExtrudePairSecondKind, modParam<int>(a.secondKind), modParam<int>(b.secondKind),
                         list, compared, equal, kinds, -1);
    if (a.firstKind != b.firstKind || a.secondKind != b.secondKind)
        return;
    int label = kMsgExtrudePairOther;
    switch (a.firstKind) {
    case kPairPoint:
        label = kMsgExtrudePairPoint;
        ComparePoints(a.first, b.first, label, list, compared, equal);
        break;
    case kPairPosition:
        label = kMsgExtrudePairPosition;
        CompareEntityPositionParam(a.first, b.first, label, list, compared, equal);
        break;
    case kPairSegment: {
        const modSegmentRef segmentA(a.first);
        const modSegmentRef segmentB(b.first);
        // An object that does not answer as a sketch segment gets kind 0, and GetKind is not asked
        // of it.
        const int kindA = As<ISketchSegment>(a.first) ? segmentA.GetKind() : 0;
        const int kindB = As<ISketchSegment>(b.first) ? segmentB.GetKind() : 0;
        *compared += 1;
        // Leaves the switch, not the method: the differing kind has counted as one comparison
        // lost, and a second entity is still compared below.
        if (kindA != kindB)
            break;
        *equal += 1;
        // The kinds agree, which has earned one unit; CompareKind adds its own counts for the
        // content, and a result other than 1 puts a row in the list.
        if (segmentA.CompareKind(kindA, segmentB, compared, equal) != 1 && list)
            AddDashRow(list, kMsgExtrudePairOther, kMsgReferencesGroup);
        break;
    }
    case kPairEdge:
        label = kMsgExtrudePairEdge;
        CompareEntities(a.first, b.first, label, list, compared, equal);
        break;
    case kPairFace:
        label = kMsgExtrudePairFace;
        CompareEntities(a.first, b.first, label, list, compared, equal);
        break;
    default:
        CompareEntities(a.first, b.first, label, list, compared, equal);
        break;
    }
    if (!hasSecond)
        return;
    // For other second kinds the label is whatever the first entity left: kMsgExtrudePairEdge
    // after an edge, kMsgExtrudePairOther after a segment. Giving the first switch a new label
    // therefore changes the text for the second entity as well.
    switch (a.secondKind) {
    case kPairPoint:
        ComparePoints(a.second, b.second, kMsgExtrudePairSecondPoint, list, compared, equal);
        break;
    case kPairPosition:
        CompareEntityPositionParam(a.second, b.second, kMsgExtrudePairSecondPosition, list, compared, equal);
        break;
    default:
        CompareEntities(a.second, b.second, label, list, compared, equal);
        break;
    }
}

// Direction 1 is the first and 0 the second. Expects the caller to have checked that both end
// conditions agree and pass UpTo, since neither is tested here.
void modKvExtrude::CompareEndReference(modKvExtrude* other, dnCompareList* list, int direction,
                                       double* compared, double* equal) {
    if (!definition || !other || !other->definition)
        return;
    // This call names the first direction with 1, unlike the property reads in ReadParams, which
    // pass all bits set.
    const VARIANT_BOOL which = direction ? kWriteFirst : kWriteSecond;
    kv::ComPtr<IDispatch> entityA;
    kv::ComPtr<IDispatch> entityB;
    LONG kindA = -1;
    LONG kindB = -1;
    definition->GetEndReference(which, entityA.GetAddressOf(), &kindA);
    other->definition->GetEndReference(which, entityB.GetAddressOf(), &kindB);
    CompareEnumParam(kMsgExtrudeEndKind, modParam<int>(kindA), modParam<int>(kindB), list, compared, equal,
                     GetParamLabelMap(kMapEndReference),
                     direction ? kMsgExtrudeDirection1 : kMsgExtrudeDirection2);
    // The kind picks the way of comparing, so differing kinds end it here with only the kind row
    // counted.
    if (kindA != kindB)
        return;
    for (const EndReferenceRow& row : kEndReferenceRows) {
        if (row.kind != kindA)
            continue;
        // Kind 6, for instance, is shown under 764 in the first direction and under 766 in the
        // second.
        const int label = direction ? row.firstLabel : row.secondLabel;
        if (kindA == kEndVertex) {
            ComparePoints(entityA, entityB, label, list, compared, equal);
        } else if (kindA == kEndPoint) {
            CompareEntityPositionParam(entityA, entityB, label, list, compared, equal);
        } else if (kindA == kEndBody) {
            *compared += 1;
            // An entity that does not answer as a body counts as a difference, because the unit
            // has already been added to `compared`.
            kv::ComPtr<IBody> bodyA = As<IBody>(entityA);
            kv::ComPtr<IBody> bodyB = As<IBody>(entityB);
            if (bodyA && bodyB && CompareTwoBodies(bodyA.Get(), bodyB.Get()))
                *equal += 1;
            else if (list)
                AddDashRow(list, label, kMsgReferencesGroup);
        } else {
            CompareEntities(entityA, entityB, label, list, compared, equal);
        }
    }
}

void modKvExtrude::CompareExtraNumber(modKvExtrude* other, dnCompareList* list, double* compared,
                                      double* equal) {
    if (!definition || !other || !other->definition)
        return;
    // Both start at 0, so a getter that sets nothing is compared as 0.
    LONG a = 0;
    LONG b = 0;
    definition->get_ExtraNumber(&a);
    other->definition->get_ExtraNumber(&b);
    CompareParam(TextIf(list, kMsgExtrudeExtraNumber), modParam<int>(a), modParam<int>(b), list, compared,
                 equal, CString(), nullptr);
}

// Uses `other` and both definitions without a test, unlike the other reference comparisons;
// CompareReferences has checked them before calling. Differing start conditions add nothing here,
// as CompareParams counts them.
void modKvExtrude::CompareStartReference(modKvExtrude* other, dnCompareList* list, double* compared,
                                         double* equal) {
    const int start = startCondition.value;
    if (start != other->startCondition.value || (start != kStartSurface && start != kStartVertex))
        return;
    kv::ComPtr<IDispatch> entityA;
    kv::ComPtr<IDispatch> entityB;
    LONG kindA = -1;
    LONG kindB = -1;
    definition->GetStartReference(entityA.GetAddressOf(), &kindA);
    other->definition->GetStartReference(entityB.GetAddressOf(), &kindB);
    // A vertex start is compared by its points alone, so the kinds read above play no part in it.
    if (start == kStartVertex) {
        ComparePoints(entityA, entityB, kMsgExtrudeStartPoint, list, compared, equal);
        return;
    }
    CompareEnumParam(kMsgExtrudeStartKind, modParam<int>(kindA), modParam<int>(kindB), list, compared, equal,
                     GetParamLabelMap(kMapReferenceKind), -1);
    if (kindA == kindB)
        CompareEntities(entityA, entityB, kMsgExtrudeStartReference, list, compared, equal);
}

// The one rule for whether the scope counts, shared by ReadsRolledBackPart and CompareScope.
// Option30 on either side rules it out. Two extrusions with option31 need option857 on both, two
// without it need nothing more, and a mixed pair never qualifies.
bool modKvExtrude::ScopeCompared(const modKvExtrude* other) const {
    if (option30.value || other->option30.value)
        return false;
    const bool bothBoss = option31.value && other->option31.value;
    const bool bothFilleted = option857.value && other->option857.value;
    const bool neitherBoss = !option31.value && !other->option31.value;
    return (bothBoss && bothFilleted) || neitherBoss;
}

// True as soon as one comparison in CompareReferences would read what the rolled-back part shows.
// Each test repeats the condition guarding that comparison; a new comparison of this sort needs
// its test here too, or it would run against a part that has not been rolled back.
bool modKvExtrude::ReadsRolledBackPart(const modKvExtrude* other) const {
    const int start = startCondition.value;
    if (start == other->startCondition.value && (start == kStartSurface || start == kStartVertex))
        return true;
    const int first = endConditionFirst.value;
    if (first == other->endConditionFirst.value && UpTo(first))
        return true;
    const int second = endConditionSecond.value;
    // Looks at this side's secondDirection only, exactly as CompareReferences does before it
    // compares the second end.
    if (second == other->endConditionSecond.value && secondDirection.value && UpTo(second))
        return true;
    if (ScopeCompared(other))
        return true;
    // Placed last because it asks the host, whereas the tests above use held values. Entities on
    // either side are enough, since the method cannot know yet whether the counts will agree.
    return ReadPair(definition).count > 0 || ReadPair(other->definition).count > 0;
}

void modKvExtrude::CompareScope(modKvExtrude* other, dnCompareList* list, double* compared, double* equal) {
    if (!ScopeCompared(other))
        return;
    IModelDoc* documentA = GetDocument();
    IModelDoc* documentB = other->GetDocument();
    if (!documentA || !documentB)
        return;
    CKvPartDoc partA(documentA);
    CKvPartDoc partB(documentB);
    // If either part reports one or none, the scope is left out of the count altogether; it is not
    // scored as equal. Access has been granted by now, because ScopeCompared is also a reason to
    // ask for it.
    if (partA.GetEntityArrayCount() <= 1 || partB.GetEntityArrayCount() <= 1)
        return;
    VARIANT_BOOL allA = 0;
    VARIANT_BOOL allB = 0;
    LONG countA = 0;
    LONG countB = 0;
    definition->get_ScopeAllBodies(&allA);
    other->definition->get_ScopeAllBodies(&allB);
    definition->get_ScopeBodyCount(&countA);
    other->definition->get_ScopeBodyCount(&countB);
    CompareOptionAndCount(Flag(allA), Flag(allB), countA, countB, list, compared, equal);
}

double modKvExtrude::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvExtrude* o = ExtrudeOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    // Compared from held params before anything else, so the sketch counts even when a definition
    // is missing or access is refused.
    CompareParam(kMsgExtrudeProfileSketch, profileSketch, o->profileSketch, list, &c, &e,
                 kMsgReferencesGroup);
    // The referenced entities are read afresh from both definitions; without them there is
    // nothing more to compare.
    if (definition && o->definition) {
        kv::ComPtr<IDispatch> documentA;
        kv::ComPtr<IDispatch> documentB;
        // Attach takes over the reference ModelDocOf returns, so the documents are released when
        // this block ends.
        documentA.Attach(ModelDocOf(this));
        documentB.Attach(ModelDocOf(o));
        // The access rolls each part back to before its feature and forward again: the matrix
        // compares every pair, so it is asked for only when a comparison reads what the rolled-back
        // part shows. The definitions' values read the same either way.
        std::optional<modSelectionAccess> accessA;
        // Declared outside the inner block so that both accesses last until the comparisons are
        // done; inside it they would end before anything is read. They are destroyed in reverse
        // order, the second part's first.
        std::optional<modSelectionAccess> accessB;
        // When no comparison needs the rolled-back part, this stays true and the references are
        // compared without access.
        bool granted = documentA && documentB;
        if (granted && ReadsRolledBackPart(o)) {
            accessA.emplace(definition, documentA);
            accessB.emplace(o->definition, documentB);
            // A refusal skips all comparisons below and leaves the score to the profile sketch
            // alone.
            granted = accessA->Granted() && accessB->Granted();
        }
        if (granted) {
            CompareStartReference(o, list, &c, &e);
            CompareReferencePair(o, list, &c, &e);
            const int first = endConditionFirst.value;
            // Differing end conditions are not counted here, because CompareParams already does
            // so; the entities behind them would have nothing in common to compare.
            if (first == o->endConditionFirst.value && UpTo(first))
                CompareEndReference(o, list, 1, &c, &e);
            const int second = endConditionSecond.value;
            if (second == o->endConditionSecond.value && secondDirection.value && UpTo(second))
                CompareEndReference(o, list, 0, &c, &e);
            CompareScope(o, list, &c, &e);
            CompareExtraNumber(o, list, &c, &e);
        }
    }
    return ScoreOf(c, e);
}
