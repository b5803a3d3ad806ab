/*
 * Holds the values of a host curve driven pattern, which repeats its seeds along one path or two.
 * Both directions have the same set of values, so shared helpers read, write and compare them,
 * told by a selector which direction is meant. The flag for the second direction guards its values
 * throughout, and it must be settled before they are touched. Reference comparison adds the seed
 * geometry and the paths, where a path may be a sketch segment, another entity or absent.
 */
#include "featurewrappers/modKvCurvePattern.h"

#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modRefEntity.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IEntity.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISketchSegment.h"
#include "host/api/features/IPatternFeatureData.h"

namespace {

// The host getters and setters select the direction by a VARIANT_BOOL, so the second direction is
// 0 and not 2.
constexpr VARIANT_BOOL kCurveDir1 = 1;
constexpr VARIANT_BOOL kCurveDir2 = 0;

modKvCurveDrivenPattern* CurveOf(modFeature* record) {
    return record ? dynamic_cast<modKvCurveDrivenPattern*>(record->parameters) : nullptr;
}

// Serves any flag that exists once per direction, with the getter passed as a member pointer. The
// value starts as the current one, so a getter that writes nothing changes nothing.
bool ReadDirectionFlag(ICurvePatternData* data,
                       HRESULT (ICurvePatternData::*getter)(VARIANT_BOOL, VARIANT_BOOL*), VARIANT_BOOL which,
                       bool current) {
    VARIANT_BOOL value = current ? 1 : 0;
    (data->*getter)(which, &value);
    return value != 0;
}

/// Reads one direction: reverse flag, instance count, equal spacing and, without it, the distance.
void ReadDirection(ICurvePatternData* data, VARIANT_BOOL which, modParam<bool>& reverse, modParam<int>& count,
                   modParam<bool>& equalSpacing, modParam<double>& spacing) {
    LONG instances = count.value;
    data->get_InstanceCount(which, &instances);
    count.value = instances;
    reverse.value = ReadDirectionFlag(data, &ICurvePatternData::get_Reverse, which, reverse.value);
    equalSpacing.value =
        ReadDirectionFlag(data, &ICurvePatternData::get_EqualSpacing, which, equalSpacing.value);
    // Depends on the flag read just above. With equal spacing on, the member keeps whatever it
    // held before, so it says nothing about the pattern in that state.
    if (!equalSpacing.value)
        data->get_Spacing(which, &spacing.value);
}

// Counterpart of ReadDirection. Every result goes through the caller's put, so a refusal in either
// direction ends up in the one accepted flag of WriteParams.
void WriteDirection(ICurvePatternData* data, VARIANT_BOOL which, const modParam<bool>& reverse,
                    const modParam<int>& count, const modParam<bool>& equalSpacing,
                    const modParam<double>& spacing, const std::function<void(HRESULT)>& put) {
    put(data->put_Reverse(which, reverse.value ? 1 : 0));
    put(data->put_InstanceCount(which, count.value));
    put(data->put_EqualSpacing(which, equalSpacing.value ? 1 : 0));
    // Skipped under equal spacing, when ReadDirection has not refreshed the member and it may hold
    // an old distance.
    if (!equalSpacing.value)
        put(data->put_Spacing(which, spacing.value));
}

/// A path as the comparison sees it: a sketch segment, another entity, or nothing.
struct PathSide {
    // The segment query comes first and the entity query runs only if it fails, so an object that
    // offers both interfaces counts as a segment and at most one of the two flags is set.
    explicit PathSide(IDispatch* path) {
        kv::ComPtr<ISketchSegment> asSegment;
        kv::ComPtr<IEntity> asEntity;
        if (path &&
            SUCCEEDED(path->QueryInterface(IID_ISketchSegment,
                                           reinterpret_cast<void**>(asSegment.GetAddressOf()))) &&
            asSegment) {
            segment = true;
            text = modSegmentRef(path).GetDescription();
        } else if (path &&
                   SUCCEEDED(path->QueryInterface(IID_IEntity,
                                                  reinterpret_cast<void**>(asEntity.GetAddressOf()))) &&
                   asEntity) {
            entity = true;
            text = modRefEntity(path).GetTypeText();
        }
    }
    /// The segment's kind text: the part before the first "@".
    CString KindText() const {
        // A text without "@" is returned whole; "abc@x@y" gives "abc".
        const int at = text.Find(L'@');
        return at < 0 ? text : text.Left(at);
    }

    bool segment = false;
    bool entity = false;
    // Set before the constructor body runs, so it remains for a null path and for an object that
    // offers neither interface. Two absent paths therefore compare as equal texts.
    CString text = L"-";
};

/// The paths of one direction: two segments of one kind by their geometry, anything else by the
/// path texts and, for two entities of the same text, by their content.
void ComparePaths(IDispatch* pathA, IDispatch* pathB, int labelId, int groupId, dnCompareList* list,
                  double* compared, double* equal) {
    const PathSide a(pathA);
    const PathSide b(pathB);
    // Segments of different kinds do not get here; they fall through to the text row, which shows
    // the two descriptions side by side.
    if (a.segment && b.segment && a.KindText() == b.KindText()) {
        modSegmentRef(pathA).CompareTo(modSegmentRef(pathB), labelId, list, compared, equal);
        return;
    }
    CompareParam(kMsgCurvePathText, modParam<CString>(a.text), modParam<CString>(b.text), list, compared,
                 equal, groupId);
    // Adds to the text row already counted above. A segment against an entity ends with the text
    // row alone.
    if (a.entity && b.entity && a.text == b.text)
        modRefEntity(pathA).CompareTo(modRefEntity(pathB), labelId, list, compared, equal);
}

} // namespace

modCurveDrivenPattern::modCurveDrivenPattern(IFeature* feature, IModelDoc* document)
    : modFeatureOf(feature, document) {
    SetParams(new modKvCurveDrivenPattern(this));
}

modKvCurveDrivenPattern::modKvCurveDrivenPattern(modFeature* record)
    : modKvPatternOf(record, IID_ICurvePatternData) {
    ReadParams();
}

// Returns false without touching a member when there is no definition. Otherwise each value starts
// from the current one, so a getter that writes nothing leaves it unchanged.
bool modKvCurveDrivenPattern::ReadParams() {
    if (!m_data)
        return false;
    skippedInstances.value.RemoveAll();
    skippedText.value.Empty();
    ReadSeedCounts(m_data.Get(), *this);
    ReadSeedFeatures(m_data.Get(), *this);
    optionA.value = ReadFlag(m_data.Get(), &ICurvePatternData::get_OptionA, optionA.value);
    optionB.value = ReadFlag(m_data.Get(), &ICurvePatternData::get_OptionB, optionB.value);
    ReadSkippedInstances(m_data.Get(), skippedInstances.value);
    ReadDirection(m_data, kCurveDir1, dir1Option, dir1Count, dir1EqualSpacing, dir1Spacing);
    LONG mode = firstMode.value;
    m_data->get_CurveMethod(&mode);
    firstMode.value = mode;
    // The local is loaded again from secondMode; without this, a failing second getter would hand
    // the first mode on to it.
    mode = secondMode.value;
    m_data->get_AlignmentMethod(&mode);
    secondMode.value = mode;
    hasDir2.value = ReadFlag(m_data.Get(), &ICurvePatternData::get_HasDirection2, hasDir2.value);
    // Direction two is read only when the flag just read says it exists; otherwise its members
    // keep their earlier values.
    if (hasDir2.value) {
        ReadDirection(m_data, kCurveDir2, dir2Option, dir2Count, dir2EqualSpacing, dir2Spacing);
        dir2ExtraOption.value =
            ReadFlag(m_data.Get(), &ICurvePatternData::get_Direction2Extra, dir2ExtraOption.value);
    }
    // Comes last because the text depends on dir2Count as well as on the list, and the count is
    // read only in the block above.
    skippedText.value = SkippedInstancesText(skippedInstances.value, dir2Count.value, true);
    return true;
}

bool modKvCurveDrivenPattern::WriteParams() {
    if (!m_data)
        return false;
    bool accepted = true;
    // Remembers the first refusal while the remaining setters still run; it is also what
    // WriteDirection receives as its put argument.
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(m_data->put_OptionA(optionA.value ? 1 : 0));
    put(m_data->put_OptionB(optionB.value ? 1 : 0));
    WriteDirection(m_data, kCurveDir1, dir1Option, dir1Count, dir1EqualSpacing, dir1Spacing, put);
    put(m_data->put_CurveMethod(firstMode.value));
    put(m_data->put_AlignmentMethod(secondMode.value));
    if (hasDir2.value) {
        WriteDirection(m_data, kCurveDir2, dir2Option, dir2Count, dir2EqualSpacing, dir2Spacing, put);
        put(m_data->put_Direction2Extra(dir2ExtraOption.value ? 1 : 0));
    }
    VARIANT array;
    MakeSkippedArray(skippedInstances.value, &array);
    put(m_data->SetSkippedInstances(array));
    // SetSkippedInstances has had the array by now, so it is released here, ahead of the return
    // below.
    VariantClear(&array);
    return ApplyDefinition(m_data, accepted);
}

void modKvCurveDrivenPattern::CopyParams(modFeature* source) {
    modKvCurveDrivenPattern* from = CurveOf(source);
    if (!from)
        return;
    CopyUnlessSkipped(optionA, from->optionA);
    CopyUnlessSkipped(optionB, from->optionB);
    CopyUnlessSkipped(dir1Option, from->dir1Option);
    CopyUnlessSkipped(dir1Count, from->dir1Count);
    CopyUnlessSkipped(dir1EqualSpacing, from->dir1EqualSpacing);
    CopyUnlessSkipped(dir1Spacing, from->dir1Spacing);
    CopyUnlessSkipped(firstMode, from->firstMode);
    CopyUnlessSkipped(secondMode, from->secondMode);
    // Has to come before the test below, which looks at the result of this copy. If the source has
    // a second direction and the flag is copied, its values follow; if the flag is skipped and
    // false here, they are left out.
    CopyUnlessSkipped(hasDir2, from->hasDir2);
    if (hasDir2.value && from->hasDir2.value) {
        CopyUnlessSkipped(dir2Option, from->dir2Option);
        CopyUnlessSkipped(dir2Count, from->dir2Count);
        CopyUnlessSkipped(dir2EqualSpacing, from->dir2EqualSpacing);
        CopyUnlessSkipped(dir2Spacing, from->dir2Spacing);
        CopyUnlessSkipped(dir2ExtraOption, from->dir2ExtraOption);
    }
    CopyUnlessSkipped(skippedInstances, from->skippedInstances);
}

double modKvCurveDrivenPattern::CompareParams(modFeature* other, dnCompareList* list) {
    modKvCurveDrivenPattern* theirs = CurveOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareSeedParams(*this, *theirs, kMsgCurveSeedFeatureCount, kMsgCurveSeedFeatures, list, &compared,
                      &equal);
    // Each side passes its own dir2Count, as the skipped instances are described in relation to
    // the number of instances in the second direction.
    CompareSkippedInstances(skippedInstances, theirs->skippedInstances, dir2Count.value,
                            theirs->dir2Count.value, true, list, &compared, &equal);
    // As soon as either pattern has seed bodies, this option is neither shown nor counted.
    if (seedBodyCount.value == 0 && theirs->seedBodyCount.value == 0)
        CompareParam(kMsgCurveOptionA, optionA, theirs->optionA, list, &compared, &equal, 0);
    CompareParam(kMsgCurveOptionB, optionB, theirs->optionB, list, &compared, &equal, 0);
    CompareParam(kMsgCurveHasDir2, hasDir2, theirs->hasDir2, list, &compared, &equal, 0);
    const int length = kRowKindLength;
    // Compares the values of one direction under the heading given by group, so both directions
    // share the same message ids and differ only in their group.
    auto direction = [&](int group, const modParam<bool>& reverse, const modParam<bool>& theirReverse,
                         const modParam<int>& count, const modParam<int>& theirCount,
                         const modParam<bool>& equalSpacing, const modParam<bool>& theirEqualSpacing,
                         const modParam<double>& spacing, const modParam<double>& theirSpacing) {
        CompareEnumParam(kMsgCurveReverse, reverse, theirReverse, list, &compared, &equal,
                         GetParamLabelMap(kMapYesNoText), group);
        CompareParam(kMsgCurveInstanceCount, count, theirCount, list, &compared, &equal, group, nullptr);
        CompareParam(kMsgCurveEqualSpacing, equalSpacing, theirEqualSpacing, list, &compared, &equal, group);
        // A distance is compared only if both sides use one. With equal spacing on either side,
        // the member there may be out of date, and the flag row above already shows a difference.
        if (!equalSpacing.value && !theirEqualSpacing.value)
            CompareParam(kMsgCurveSpacing, spacing, theirSpacing, list, &compared, &equal, group, &length);
    };
    direction(kMsgCurveDirection1Group, dir1Option, theirs->dir1Option, dir1Count, theirs->dir1Count,
              dir1EqualSpacing, theirs->dir1EqualSpacing, dir1Spacing, theirs->dir1Spacing);
    CompareEnumParam(kMsgCurveFirstEnum, firstMode, theirs->firstMode, list, &compared, &equal,
                     GetParamLabelMap(kMapCurveFirstEnum), -1);
    CompareEnumParam(kMsgCurveSecondEnum, secondMode, theirs->secondMode, list, &compared, &equal,
                     GetParamLabelMap(kMapCurveSecondEnum), -1);
    // Both sides must have a second direction, and neither flag may be in the unset mode. A
    // pattern with one against a pattern without is told apart by the hasDir2 row alone.
    if (hasDir2.value && hasDir2.mode != kModeUnset && theirs->hasDir2.value &&
        theirs->hasDir2.mode != kModeUnset) {
        direction(kMsgCurveDirection2Group, dir2Option, theirs->dir2Option, dir2Count, theirs->dir2Count,
                  dir2EqualSpacing, theirs->dir2EqualSpacing, dir2Spacing, theirs->dir2Spacing);
        CompareParam(kMsgCurveDir2Option, dir2ExtraOption, theirs->dir2ExtraOption, list, &compared, &equal,
                     0);
    }
    return ScoreOf(compared, equal);
}

double modKvCurveDrivenPattern::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvCurveDrivenPattern* theirs = CurveOf(other);
    const modReferenceGate gate(*this, theirs, m_data.Get(), theirs ? theirs->m_data.Get() : nullptr, 0.0,
                                modReferenceGate::Order::FlaggedFirst, modReferenceGate::Refused::GoesOn);
    // The code below uses theirs and both definitions without testing them, so it relies on an
    // open gate meaning that they are present.
    if (!gate.open)
        return gate.score;
    // Refused access does not end the comparison here; it is passed on to the seed geometry, and
    // the paths are compared either way.
    const bool granted = gate.granted;
    double compared = 0;
    double equal = 0;
    CompareSeedGeometry(m_data.Get(), theirs->m_data.Get(), *this, *theirs, granted,
                        {kMsgCurveSeedFaceCount, kMsgCurveSeedFaceRow, false}, list, &compared, &equal);
    // A path comparison yields a score, not a count, so each direction weighs as much as one row.
    // Four equal seed rows and a path score of 0.5 make 4.5 equal out of 5 compared.
    compared += 1;
    equal += CompareExtra(other, list, 1);
    if (hasDir2.value && theirs->hasDir2.value) {
        compared += 1;
        equal += CompareExtra(other, list, 2);
    }
    return ScoreOf(compared, equal);
}

// Scores the path of one direction; any direction other than 1 means the second. Callers check
// beforehand that both patterns have a second direction, as this method does not.
double modKvCurveDrivenPattern::CompareExtra(modFeature* other, dnCompareList* list, int direction) {
    modKvCurveDrivenPattern* theirs = CurveOf(other);
    if (!theirs || !m_data || !theirs->m_data)
        return 0.0;
    const VARIANT_BOOL which = direction == 1 ? kCurveDir1 : kCurveDir2;
    kv::ComPtr<IDispatch> pathA;
    kv::ComPtr<IDispatch> pathB;
    LONG kind = -1;
    // A path that is not delivered stays null, which ComparePaths accepts and treats as "-". The
    // kind is only required by the call and not used afterwards.
    m_data->GetPath(which, &pathA, &kind);
    theirs->m_data->GetPath(which, &pathB, &kind);
    double compared = 0;
    double equal = 0;
    ComparePaths(pathA.Get(), pathB.Get(), direction == 1 ? kMsgCurvePath1 : kMsgCurvePath2,
                 direction == 1 ? kMsgCurveDirection1Group : kMsgCurveDirection2Group, list, &compared,
                 &equal);
    return ScoreOf(compared, equal);
}
