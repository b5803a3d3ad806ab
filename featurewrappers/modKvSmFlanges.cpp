// The base, miter and edge flanges.
#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvSmShared.h"
#include "featurewrappers/modRefEntity.h"
#include "host/api/IFeature.h"

#include <vector>

using namespace sm;

namespace {

// VARIANT_BOOL truth values serve as side selectors here: -1 picks the first side and 0 the
// second. The edge flange's EndCondition and Distance calls number their ends 0 and 1 instead, so
// 0 means the second side with these constants but the first end there. Do not swap one scheme for
// the other.
constexpr VARIANT_BOOL kFlangeFirst = -1;
constexpr VARIANT_BOOL kFlangeSecond = 0;

// Reading, writing and comparing the base flange all ask this, so they agree on which end
// conditions carry a depth. Conditions 1, 4 and 5 do. For 2 or 3 the depth is neither read nor
// written, and the parameter keeps the value it had.
bool HasDistance(int endCondition) {
    return endCondition == 1 || endCondition == 4 || endCondition == 5;
}

// Fetches the sketch of the host feature behind the wrapper's record. With no record or no host
// feature it returns early and leaves the parameter as it was, so callers must still test the
// sketch for null.
void ReadSketch(modKvFeature* wrapper, modParam<ISketch*>& sketch) {
    IFeature* feature = wrapper->GetRecord() ? wrapper->GetRecord()->hostFeature : nullptr;
    if (!feature)
        return;
    // The parameter holds a raw pointer that the wrapper must give back, so the old sketch is
    // released before it is overwritten. Without this a second read would lose the first
    // reference.
    ReleaseSketch(sketch);
    sketch.value = GetFeatureSketch(feature);
}

/// Both references' entities compared by kind under one of three labels (kinds 3, 4, 5).
void CompareReferenceByKind(IDispatch* mine, IDispatch* theirs, int kind, const int labels[3],
                            dnCompareList* list, double* compared, double* equal) {
    // Keeps the index into labels within its three entries: kind 3 uses labels[0] and kind 5 uses
    // labels[2]. Any other kind, including the 0 left by a failed kind query, adds nothing to the
    // counters.
    if (kind < 3 || kind > 5)
        return;
    modRefEntity a(mine), b(theirs);
    a.CompareTo(b, labels[kind - 3], list, compared, equal);
}

} // namespace

// ---- base flange ----

modKvBaseFlange::modKvBaseFlange(modFeature* record) : modKvFeature(record) {
    // Attach takes over the pointer that the query returns. If the definition is not available,
    // data stays null, the parameters keep their initial values, and ReadParams and WriteParams
    // both return false.
    data.Attach(static_cast<IBaseFlangeData*>(QueryDefinition(record, IID_IBaseFlangeData)));
    if (data)
        ReadParams();
}

// The sketch and the name list sit in the parameters as raw values, which do not free themselves,
// so they are given back here.
modKvBaseFlange::~modKvBaseFlange() {
    ReleaseSketch(profileSketch);
    FreeNameList(sketchBendNames.value);
}

// The order matters: the profile check fills the two counts that decide whether any direction
// values are read. Fallback values are used where a host getter fails.
bool modKvBaseFlange::ReadParams() {
    if (!data)
        return false;
    thickness.value = GetDouble<IBaseFlangeData>(data, &IBaseFlangeData::get_Thickness, 0.0);
    bendRadius.value = GetDouble<IBaseFlangeData>(data, &IBaseFlangeData::get_BendRadius, 0.0);
    reverseThickness.value = GetBool<IBaseFlangeData>(data, &IBaseFlangeData::get_ReverseThickness, false);
    ReadSketch(this, profileSketch);
    if (profileSketch.value) {
        // The locals start from the stored counts, so a call that writes nothing leaves both
        // parameters unchanged.
        LONG a = profileCountA.value, b = profileCountB.value;
        VARIANT_BOOL ok = 0;
        profileSketch.value->Check(22, &a, &b, &ok);
        profileCountA.value = a;
        profileCountB.value = b;
    }
    // Done before the early return below, so the bend names and their count are filled in for
    // every kind of profile.
    ReadBendNames(this, sketchBendNames, sketchBendCount, L"SketchBend");
    // Only a profile with counts 1 and 0 has its directions read. For any other the read still
    // succeeds, and the direction count, end conditions and depths keep their earlier values.
    if (profileCountA.value != 1 || profileCountB.value != 0)
        return true;
    directionCount.value = GetLong<IBaseFlangeData>(data, &IBaseFlangeData::get_DirectionCount, 1);
    // Starts at 1 so that a getter that fails without writing still leaves a defined end
    // condition.
    LONG condition = 1;
    data->get_EndCondition(kFlangeFirst, &condition);
    endCondition1.value = condition;
    if (HasDistance(condition))
        data->get_Depth(kFlangeFirst, &depth1.value);
    // End condition 5 has no direction flag, here or in WriteParams. The flag then keeps its
    // previous value.
    if (condition != 5)
        direction1Flag.value = GetBool<IBaseFlangeData>(data, &IBaseFlangeData::get_Dir1Flag, false);
    if (condition == 4)
        upToFlag1.value = GetBool<IBaseFlangeData>(data, &IBaseFlangeData::get_UpToFlagA, false);
    if (directionCount.value == 2) {
        // The variable still holds the first side's condition. Resetting it keeps a failed call
        // from copying that condition to the second side.
        condition = 1;
        data->get_EndCondition(kFlangeSecond, &condition);
        endCondition2.value = condition;
        if (HasDistance(condition))
            data->get_Depth(kFlangeSecond, &depth2.value);
        if (condition == 4)
            upToFlag2.value = GetBool<IBaseFlangeData>(data, &IBaseFlangeData::get_UpToFlagB, false);
    }
    return true;
}

// Sends the parameters to the host definition through one Writer. There is no early exit on a
// refused value: the later ones are still sent, and the Writer's accepted state goes to
// ApplyAndCheck at the end.
bool modKvBaseFlange::WriteParams() {
    if (!data)
        return false;
    Writer put;
    put(data->put_BendRadius(bendRadius.value));
    put(data->put_ReverseThickness(Flag(reverseThickness.value)));
    // Without a positive first count, only the bend radius and the reverse flag are written.
    // Thickness and all direction values are left as the host has them.
    if (profileCountA.value > 0) {
        put(data->put_Thickness(thickness.value));
        const int condition = endCondition1.value;
        // The condition decides which values follow. Condition 1 sends the direction flag and a
        // depth, 4 adds the up-to flag, 2 and 3 send the direction flag without a depth, and 5
        // sends a depth without the flag.
        put(data->put_EndCondition(kFlangeFirst, condition));
        if (condition != 5)
            put(data->put_Dir1Flag(Flag(direction1Flag.value)));
        if (condition == 4)
            put(data->put_UpToFlagA(Flag(upToFlag1.value)));
        if (HasDistance(condition))
            put(data->put_Depth(kFlangeFirst, depth1.value));
        // With end condition 5 on the first side, neither the direction count nor anything of the
        // second side is written.
        if (condition != 5) {
            put(data->put_DirectionCount(directionCount.value));
            if (directionCount.value == 2) {
                put(data->put_EndCondition(kFlangeSecond, endCondition2.value));
                // A second end that has no distance keeps the host's.
                if (HasDistance(endCondition2.value))
                    put(data->put_Depth(kFlangeSecond, depth2.value));
                if (endCondition2.value == 4)
                    put(data->put_UpToFlagB(Flag(upToFlag2.value)));
            }
        }
    }
    return ApplyAndCheck(this, data, put.accepted);
}

// Each helper gets the two running counters and the row list, and ScoreOf turns the counters into
// the result. The number that leads each call is the label of its row. Without a base flange
// wrapper on the other feature the score is 0.
double modKvBaseFlange::CompareParams(modFeature* other, dnCompareList* list) {
    modKvBaseFlange* b = WrapperOf<modKvBaseFlange>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    CompareParam(574, sketchBendCount, b->sketchBendCount, list, &compared, &equal);
    CompareStringArrayParam(575, sketchBendNames, b->sketchBendNames, list, &compared, &equal);
    // A sketch present on one side only is not counted at all, neither as compared nor as a
    // difference.
    if (profileSketch.value && b->profileSketch.value)
        CompareParam(702, profileSketch, b->profileSketch, list, &compared, &equal, 562);
    CompareParam(447, thickness, b->thickness, list, &compared, &equal, 0, &kLength);
    CompareParam(448, bendRadius, b->bendRadius, list, &compared, &equal, 0, &kLength);
    CompareEnumParam(449, reverseThickness, b->reverseThickness, list, &compared, &equal, Map(kMapYesNo), -1);
    // The direction values are meaningful only for profiles whose directions were read, so both
    // flanges must have a first count of 1.
    if (profileCountA.value == 1 && b->profileCountA.value == 1) {
        CompareEnumParam(450, directionCount, b->directionCount, list, &compared, &equal,
                         Map(kMapDirectionCount), -1);
        // The row joins group 453 unless either flange uses condition 5. In that case -1 is passed
        // in place of a group.
        const int a1 = endCondition1.value, b1 = b->endCondition1.value;
        CompareEnumParam(452, endCondition1, b->endCondition1, list, &compared, &equal, Map(kMapEndCondition),
                         a1 == 5 || b1 == 5 ? -1 : 453);
        if (a1 == 4 && b1 == 4)
            CompareParam(463, upToFlag1, b->upToFlag1, list, &compared, &equal, 464);
        // Depths are compared only under the same condition, and the condition also picks the
        // label: 4 on both sides gives 455, while 1 or 5 gives 701. If one flange has 1 and the
        // other 4, the condition row alone shows the difference.
        if (a1 == b1 && HasDistance(a1))
            CompareParam(a1 == 4 ? 455 : 701, depth1, b->depth1, list, &compared, &equal, 456, &kLength);
        if (a1 == b1 && a1 != 5)
            CompareEnumParam(451, direction1Flag, b->direction1Flag, list, &compared, &equal, Map(kMapYesNo),
                             453);
        // Second side values count only when both flanges run in two directions. A differing
        // direction count has already been recorded in its own row.
        if (directionCount.value == 2 && b->directionCount.value == 2) {
            const int a2 = endCondition2.value, b2 = b->endCondition2.value;
            CompareEnumParam(452, endCondition2, b->endCondition2, list, &compared, &equal,
                             Map(kMapEndCondition), 454);
            if (a2 == 4 && b2 == 4) {
                CompareParam(463, upToFlag2, b->upToFlag2, list, &compared, &equal, 465);
                CompareParam(455, depth2, b->depth2, list, &compared, &equal, 457, &kLength);
            } else if (a2 == 1 && b2 == 1) {
                CompareParam(701, depth2, b->depth2, list, &compared, &equal, 457, &kLength);
            }
        }
    }
    return ScoreOf(compared, equal);
}

// Compares what one side of each flange ends at, adding to the caller's counters. It uses data and
// theirs without testing them, so the caller must have made sure that both exist.
void modKvBaseFlange::ReferenceDirection(bool first, IBaseFlangeData* theirs, modKvBaseFlange* other,
                                         dnCompareList* list, double* compared, double* equal) {
    const VARIANT_BOOL side = first ? kFlangeFirst : kFlangeSecond;
    kv::ComPtr<IDispatch> mine, others;
    // GetReference insists on a kind output, but its value is not used. The kinds are asked for
    // separately below, once the end conditions are known to match.
    LONG unused = -1;
    data->GetReference(side, mine.GetAddressOf(), &unused);
    theirs->GetReference(side, others.GetAddressOf(), &unused);
    // A side with no reference on either flange adds nothing. This is what makes it harmless to
    // call this for the second side of a one-direction flange.
    if (!mine || !others)
        return;
    const int a = first ? endCondition1.value : endCondition2.value;
    const int b = first ? other->endCondition1.value : other->endCondition2.value;
    const int group = first ? 453 : 454;
    // Reads both kinds, records them as a row, and returns true only when they are equal. After a
    // true result kindA therefore stands for both flanges, and the code below looks at kindA
    // alone.
    auto kinds = [&](int label, modParam<int>* mineKind, modParam<int>* theirKind) {
        LONG kind = 0;
        data->get_ReferenceKind(side, &kind);
        mineKind->value = kind;
        // Cleared between the two calls so that a failed second getter cannot pass off the first
        // flange's kind as its own.
        kind = 0;
        theirs->get_ReferenceKind(side, &kind);
        theirKind->value = kind;
        return CompareEnumParam(label, *mineKind, *theirKind, list, compared, equal, Map(kMapEndReference),
                                group) == 1;
    };
    modParam<int> kindA(0), kindB(0);
    if (a == 2 && b == 2) {
        // References of different kinds are not compared any further. The kind row has already
        // counted the difference, so it is not counted twice.
        if (!kinds(768, &kindA, &kindB))
            return;
        // The kind chooses the comparison: 1 compares points, 6 compares entity positions and 2
        // compares through modRefEntity. Any other kind is judged by its kind row alone.
        if (kindA.value == 1) {
            ComparePointObjects(mine.Get(), others.Get(), first ? 733 : 734, list, compared, equal);
        } else if (kindA.value == 6) {
            CompareEntityPositionParam(mine.Get(), others.Get(), first ? 764 : 766, list, compared, equal);
        } else if (kindA.value == 2) {
            modRefEntity x(mine.Get()), y(others.Get());
            x.CompareTo(y, first ? 765 : 767, list, compared, equal);
        }
    } else if (a == b && (a == 3 || a == 4)) {
        if (!kinds(560, &kindA, &kindB))
            return;
        // Labels are picked by side and then by kind. On the first side kind 4 takes entry 4 - 3 =
        // 1, which is 729. On the second side kind 5 takes entry 2, which is 732.
        const int firstLabels[3] = {727, 729, 731};
        const int secondLabels[3] = {728, 730, 732};
        CompareReferenceByKind(mine.Get(), others.Get(), kindA.value, first ? firstLabels : secondLabels,
                               list, compared, equal);
    }
}

double modKvBaseFlange::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvBaseFlange* b = WrapperOf<modKvBaseFlange>(other);
    // The gate receives both wrappers and both definitions, and b is tested here because it may be
    // null. The code after the gate uses b and b->data unchecked, so it depends on the gate
    // staying closed when either is missing.
    const modReferenceGate gate(*this, b, data, b ? b->data : nullptr, 0.0,
                                modReferenceGate::Order::OtherFirst);
    if (!gate.open)
        return gate.score;
    double compared = 0, equal = 0;
    // Both sides add to the same counters, so the result is one score for the whole flange. If
    // neither side has a reference pair, ScoreOf receives zero for both counters.
    ReferenceDirection(true, b->data, b, list, &compared, &equal);
    ReferenceDirection(false, b->data, b, list, &compared, &equal);
    return ScoreOf(compared, equal);
}

// ---- miter flange ----

modKvMiterFlange::modKvMiterFlange(modFeature* record) : modKvFeature(record) {
    data.Attach(static_cast<IMiterFlangeData*>(QueryDefinition(record, IID_IMiterFlangeData)));
    if (data)
        ReadParams();
}

// The wrapper owns the bend allowance object as well as the sketch and the names. Deleting a null
// allowance does nothing, so a wrapper that read nothing is destroyed the same way.
modKvMiterFlange::~modKvMiterFlange() {
    delete bendAllowance.value;
    ReleaseSketch(profileSketch);
    FreeNameList(sketchBendNames.value);
}

// Relief applies only when at least one end is set back by more than the tolerance. With both
// offsets 0, or negative, the result is false, and the relief settings are neither read, written
// nor compared.
bool modKvMiterFlange::HasRelief() const {
    return startOffset.value > kParamTolerance || endOffset.value > kParamTolerance;
}

bool modKvMiterFlange::ReadParams() {
    if (!data)
        return false;
    ReadSketch(this, profileSketch);
    ReadBendNames(this, sketchBendNames, sketchBendCount, L"SketchBend");
    // Stays 0 if the count cannot be obtained, and CompareReferences then does not ask for this
    // flange's edges.
    LONG edges = 0;
    {
        // The edges a flange stands on exist while the part is rolled back to before it.
        modSelectionAccess access(data, GetDocument());
        data->GetEdgeCount(&edges);
    }
    edgeCount.value = edges;
    // Falls back to the radius already stored, unlike the other lengths here, which fall back to
    // 0.
    bendRadius.value = GetDouble<IMiterFlangeData>(data, &IMiterFlangeData::get_BendRadius, bendRadius.value);
    gapDistance.value = GetDouble<IMiterFlangeData>(data, &IMiterFlangeData::get_GapDistance, 0.0);
    trimSideBends.value = GetBool<IMiterFlangeData>(data, &IMiterFlangeData::get_TrimSideBends, false);
    useDefaultRadius.value = GetBool<IMiterFlangeData>(data, &IMiterFlangeData::get_UseDefaultRadius, false);
    positionCode.value = GetLong<IMiterFlangeData>(data, &IMiterFlangeData::get_PositionCode, 1);
    startOffset.value = GetDouble<IMiterFlangeData>(data, &IMiterFlangeData::get_StartOffset, 0.0);
    endOffset.value = GetDouble<IMiterFlangeData>(data, &IMiterFlangeData::get_EndOffset, 0.0);
    // This test uses the two offsets, so they must be read before it. Moving them below would
    // decide on old values.
    if (HasRelief()) {
        // The host stores "use default" and the wrapper stores the opposite. The fallback is true,
        // so a failed getter gives no custom relief and the details below are skipped.
        customRelief.value = !GetBool<IMiterFlangeData>(data, &IMiterFlangeData::get_UseDefaultRelief, true);
        if (customRelief.value) {
            reliefType.value = GetLong<IMiterFlangeData>(data, &IMiterFlangeData::get_ReliefType, 1);
            // Relief type 2 has no dimensions. The other types are sized either by a ratio or by
            // depth and width, and only the set in use is read.
            if (reliefType.value != 2) {
                reliefRatioOn.value =
                    GetBool<IMiterFlangeData>(data, &IMiterFlangeData::get_ReliefRatioOn, false);
                if (reliefRatioOn.value) {
                    reliefRatio.value =
                        GetDouble<IMiterFlangeData>(data, &IMiterFlangeData::get_ReliefRatio, 0.0);
                } else {
                    reliefDepth.value =
                        GetDouble<IMiterFlangeData>(data, &IMiterFlangeData::get_ReliefDepth, 0.0);
                    reliefWidth.value =
                        GetDouble<IMiterFlangeData>(data, &IMiterFlangeData::get_ReliefWidth, 0.0);
                }
            }
        }
    }
    customBendAllowance.value =
        !GetBool<IMiterFlangeData>(data, &IMiterFlangeData::get_UseDefaultBendAllowance, true);
    // The allowance is read whether or not it is custom. WriteParams and CompareParams check
    // customBendAllowance before they use it.
    ReadBendAllowance(data.Get(), bendAllowance);
    return true;
}

// Mirrors the conditions of ReadParams, so a value that does not apply to the current settings is
// not sent to the host.
bool modKvMiterFlange::WriteParams() {
    if (!data)
        return false;
    Writer put;
    put(data->put_UseDefaultRadius(Flag(useDefaultRadius.value)));
    // The radius is sent only when the default one is switched off.
    if (!useDefaultRadius.value)
        put(data->put_BendRadius(bendRadius.value));
    put(data->put_PositionCode(positionCode.value));
    put(data->put_TrimSideBends(Flag(trimSideBends.value)));
    put(data->put_GapDistance(gapDistance.value));
    put(data->put_StartOffset(startOffset.value));
    put(data->put_EndOffset(endOffset.value));
    // Looks at this wrapper's offsets, not at the host's. If an edit sets both to 0, the relief
    // settings are not sent.
    if (HasRelief()) {
        put(data->put_UseDefaultRelief(Flag(!customRelief.value)));
        if (customRelief.value) {
            put(data->put_ReliefType(reliefType.value));
            if (reliefType.value != 2) {
                put(data->put_ReliefRatioOn(Flag(reliefRatioOn.value)));
                if (reliefRatioOn.value) {
                    put(data->put_ReliefRatio(reliefRatio.value));
                } else {
                    put(data->put_ReliefWidth(reliefWidth.value));
                    put(data->put_ReliefDepth(reliefDepth.value));
                }
            }
        }
    }
    put(data->put_UseDefaultBendAllowance(Flag(!customBendAllowance.value)));
    if (customBendAllowance.value)
        WriteBendAllowance(data.Get(), bendAllowance.value, GetDocument(), put);
    return ApplyAndCheck(this, data, put.accepted);
}

double modKvMiterFlange::CompareParams(modFeature* other, dnCompareList* list) {
    modKvMiterFlange* b = WrapperOf<modKvMiterFlange>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    if (profileSketch.value && b->profileSketch.value)
        CompareParam(703, profileSketch, b->profileSketch, list, &compared, &equal, 581);
    CompareParam(746, sketchBendCount, b->sketchBendCount, list, &compared, &equal);
    CompareStringArrayParam(747, sketchBendNames, b->sketchBendNames, list, &compared, &equal);
    CompareParam(460, useDefaultRadius, b->useDefaultRadius, list, &compared, &equal, 0);
    CompareParam(458, bendRadius, b->bendRadius, list, &compared, &equal, 0, &kLength);
    CompareParam(459, trimSideBends, b->trimSideBends, list, &compared, &equal, 0);
    CompareEnumParam(461, positionCode, b->positionCode, list, &compared, &equal, Map(kMapFlangePosition),
                     -1);
    CompareParam(462, gapDistance, b->gapDistance, list, &compared, &equal, 0, &kLength);
    CompareParam(466, startOffset, b->startOffset, list, &compared, &equal, 0, &kLength);
    CompareParam(467, endOffset, b->endOffset, list, &compared, &equal, 0, &kLength);
    // Relief is compared only if both flanges have it. When just one does, the difference shows in
    // the offset rows above.
    if (HasRelief() && b->HasRelief()) {
        CompareEnumParam(742, customRelief, b->customRelief, list, &compared, &equal, Map(kMapCustom), -1);
        if (customRelief.value && b->customRelief.value) {
            CompareEnumParam(468, reliefType, b->reliefType, list, &compared, &equal, Map(kMapReliefType),
                             -1);
            if (reliefType.value != 2 && b->reliefType.value != 2) {
                CompareParam(469, reliefRatioOn, b->reliefRatioOn, list, &compared, &equal, 0);
                // A ratio is compared with a ratio, and a width and depth with a width and depth.
                // If one flange uses a ratio and the other does not, only the row for the switch
                // records it.
                if (reliefRatioOn.value == b->reliefRatioOn.value) {
                    if (reliefRatioOn.value) {
                        CompareParam(470, reliefRatio, b->reliefRatio, list, &compared, &equal, 0, nullptr);
                    } else {
                        CompareParam(471, reliefWidth, b->reliefWidth, list, &compared, &equal, 0, &kLength);
                        CompareParam(472, reliefDepth, b->reliefDepth, list, &compared, &equal, 0, &kLength);
                    }
                }
            }
        }
    }
    CompareEnumParam(610, customBendAllowance, b->customBendAllowance, list, &compared, &equal,
                     Map(kMapCustom), -1);
    if (customBendAllowance.value && b->customBendAllowance.value)
        CompareBendAllowances(bendAllowance.value, b->bendAllowance.value, list, &compared, &equal);
    return ScoreOf(compared, equal);
}

double modKvMiterFlange::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvMiterFlange* b = WrapperOf<modKvMiterFlange>(other);
    if (!b)
        return 0.0;
    // A flagged child on either side gives the full score at once. This comes before the data
    // test, so it holds even when a definition is missing.
    if (AnyChildFlagged() != 0 || b->AnyChildFlagged() != 0)
        return 1.0;
    if (!data || !b->data)
        return 0.0;
    double compared = 0, equal = 0;
    // Uses the counts stored by ReadParams, so this row is made even if selection access is
    // refused below.
    CompareParam(Caption(553, list), edgeCount, b->edgeCount, list, &compared, &equal, CString(), nullptr);
    // Both accesses are held until the function returns, which covers fetching the edges and
    // comparing them. Unless both are granted, the score rests on the edge count alone.
    modSelectionAccess mine(data, GetDocument()), theirs(b->data, b->GetDocument());
    if (mine.Granted() && theirs.Granted()) {
        std::vector<kv::ComPtr<IDispatch>> a, c;
        if (edgeCount.value > 0)
            a = EntityList<IMiterFlangeData>(data, &IMiterFlangeData::GetEdges);
        if (b->edgeCount.value > 0)
            c = EntityList<IMiterFlangeData>(b->data, &IMiterFlangeData::GetEdges);
        // The whole edge list weighs as one item, however many edges it has: a single differing
        // edge among ten costs the same as ten differing ones.
        compared += 1;
        // The raw arrays are taken from a and c, which keep the edges alive during the comparison
        // and must not be cleared before it ends.
        const auto rawA = Raw(a), rawC = Raw(c);
        if (CompareEdgeArrays(rawA.data(), rawC.data(), static_cast<int>(rawA.size()),
                              static_cast<int>(rawC.size()), list))
            equal += 1;
    }
    return ScoreOf(compared, equal);
}

// ---- edge flange ----

modKvEdgeFlange::modKvEdgeFlange(modFeature* record) : modKvFeature(record) {
    data.Attach(static_cast<IEdgeFlangeData*>(QueryDefinition(record, IID_IEdgeFlangeData)));
    if (data)
        ReadParams();
}

modKvEdgeFlange::~modKvEdgeFlange() {
    delete bendAllowance.value;
    ReleaseSketch(profileSketch);
    FreeNameList(bendNames.value);
}

// Settings that depend on others are read after them: the second end after the position code, and
// the relief sizes after the relief type. Values that do not apply keep what they held before.
bool modKvEdgeFlange::ReadParams() {
    if (!data)
        return false;
    ReadBendNames(this, bendNames, bendCount, L"OneBend");
    useDefaultRadius.value = GetBool<IEdgeFlangeData>(data, &IEdgeFlangeData::get_UseDefaultRadius, false);
    length.value = GetDouble<IEdgeFlangeData>(data, &IEdgeFlangeData::get_Length, 0.0);
    flangeAngle.value = GetDouble<IEdgeFlangeData>(data, &IEdgeFlangeData::get_Angle, 0.0);
    LONG condition = 1;
    // This call numbers the ends 0 and 1. Passing kFlangeFirst or kFlangeSecond here would be
    // wrong, because kFlangeSecond is 0 and would name the first end.
    data->get_EndCondition(0, &condition);
    firstEndCondition.value = condition;
    if (condition == 1) {
        double distance = 0.0;
        data->get_Distance(0, &distance);
        firstDistance.value = distance;
        distanceMode.value = GetLong<IEdgeFlangeData>(data, &IEdgeFlangeData::get_DistanceMode, 1);
    }
    flag479.value = GetBool<IEdgeFlangeData>(data, &IEdgeFlangeData::get_FlagA, false);
    positionCode.value = GetLong<IEdgeFlangeData>(data, &IEdgeFlangeData::get_PositionCode, 1);
    flag481.value = GetBool<IEdgeFlangeData>(data, &IEdgeFlangeData::get_FlagB, false);
    // Position code 5 allows no second end, so nothing about one is read, written or compared for
    // it.
    if (positionCode.value != 5) {
        secondCondition.value = GetBool<IEdgeFlangeData>(data, &IEdgeFlangeData::get_SecondCondition, false);
        if (secondCondition.value) {
            // Clears the first end's condition, so a failed call gives 1 and not a copy of the
            // first end.
            condition = 1;
            data->get_EndCondition(1, &condition);
            secondEndCondition.value = condition;
            // The second end has a distance for conditions 1 and 4 only. HasDistance is not used
            // because it would also let 5 through.
            if (condition == 1 || condition == 4) {
                double distance = 0.0;
                data->get_Distance(1, &distance);
                secondDistance.value = distance;
                flag485.value = GetBool<IEdgeFlangeData>(data, &IEdgeFlangeData::get_FlagC, false);
            }
        }
    }
    // Unlike the miter flange, relief here does not depend on any offset, so the switch is always
    // read.
    customRelief.value = !GetBool<IEdgeFlangeData>(data, &IEdgeFlangeData::get_UseDefaultRelief, true);
    if (customRelief.value) {
        reliefType.value = GetLong<IEdgeFlangeData>(data, &IEdgeFlangeData::get_ReliefGroup, 1);
        if (reliefType.value != 2) {
            reliefRatioOn.value = GetBool<IEdgeFlangeData>(data, &IEdgeFlangeData::get_ReliefRatioOn, false);
            if (reliefRatioOn.value) {
                reliefRatio.value = GetDouble<IEdgeFlangeData>(data, &IEdgeFlangeData::get_ReliefRatio, 0.0);
            } else {
                reliefWidth.value = GetDouble<IEdgeFlangeData>(data, &IEdgeFlangeData::get_ReliefWidth, 0.0);
                reliefDepth.value = GetDouble<IEdgeFlangeData>(data, &IEdgeFlangeData::get_ReliefDepth, 0.0);
            }
        } else {
            // Type 2 is described by a subtype in place of a ratio or a width and depth.
            reliefSubtype.value = GetLong<IEdgeFlangeData>(data, &IEdgeFlangeData::get_ReliefSubtype, 1);
        }
    }
    ReadSketch(this, profileSketch);
    customBendAllowance.value =
        !GetBool<IEdgeFlangeData>(data, &IEdgeFlangeData::get_UseDefaultBendAllowance, true);
    ReadBendAllowance(data.Get(), bendAllowance);
    return true;
}

bool modKvEdgeFlange::WriteParams() {
    if (!data)
        return false;
    Writer put;
    IDispatch* document = GetDocument();
    put(data->put_UseDefaultRadius(Flag(useDefaultRadius.value)));
    if (!useDefaultRadius.value)
        put(data->put_Length(length.value));
    put(data->put_Angle(flangeAngle.value));
    put(data->put_EndCondition(0, firstEndCondition.value));
    if (firstEndCondition.value == 1) {
        {
            // Access is needed for just these two writes, and the braces end it before the
            // remaining values are sent. If it is not granted, both are skipped and the method
            // carries on.
            modSelectionAccess access(data, document);
            if (access.Granted()) {
                put(data->put_Distance(0, firstDistance.value));
                put(data->put_FlagA(Flag(flag479.value)));
            }
        }
        put(data->put_DistanceMode(distanceMode.value));
    }
    put(data->put_PositionCode(positionCode.value));
    put(data->put_FlagB(Flag(flag481.value)));
    // Follows the same conditions as ReadParams: the second end is sent only if the position
    // allows one, and its distance only for conditions 1 and 4.
    if (positionCode.value != 5) {
        put(data->put_SecondCondition(Flag(secondCondition.value)));
        if (secondCondition.value) {
            put(data->put_EndCondition(1, secondEndCondition.value));
            if (secondEndCondition.value == 1 || secondEndCondition.value == 4) {
                put(data->put_Distance(1, secondDistance.value));
                put(data->put_FlagC(Flag(flag485.value)));
            }
        }
    }
    put(data->put_UseDefaultRelief(Flag(!customRelief.value)));
    if (customRelief.value) {
        put(data->put_ReliefGroup(reliefType.value));
        if (reliefType.value == 2) {
            put(data->put_ReliefSubtype(reliefSubtype.value));
        } else {
            put(data->put_ReliefRatioOn(Flag(reliefRatioOn.value)));
            if (reliefRatioOn.value) {
                put(data->put_ReliefRatio(reliefRatio.value));
            } else {
                put(data->put_ReliefWidth(reliefWidth.value));
                put(data->put_ReliefDepth(reliefDepth.value));
            }
        }
    }
    put(data->put_UseDefaultBendAllowance(Flag(!customBendAllowance.value)));
    if (customBendAllowance.value)
        WriteBendAllowance(data.Get(), bendAllowance.value, document, put);
    return ApplyAndCheck(this, data, put.accepted);
}

double modKvEdgeFlange::CompareParams(modFeature* other, dnCompareList* list) {
    modKvEdgeFlange* b = WrapperOf<modKvEdgeFlange>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    if (profileSketch.value && b->profileSketch.value)
        CompareParam(573, profileSketch, b->profileSketch, list, &compared, &equal, 559);
    CompareParam(748, bendCount, b->bendCount, list, &compared, &equal);
    CompareStringArrayParam(749, bendNames, b->bendNames, list, &compared, &equal);
    CompareParam(473, useDefaultRadius, b->useDefaultRadius, list, &compared, &equal, 0);
    CompareParam(474, length, b->length, list, &compared, &equal, 0, &kLength);
    CompareParam(475, flangeAngle, b->flangeAngle, list, &compared, &equal, 0, &kAngle);
    CompareEnumParam(476, firstEndCondition, b->firstEndCondition, list, &compared, &equal,
                     Map(kMapEndCondition), -1);
    // The first distance was read only for condition 1, so under any other condition the stored
    // number means nothing and is left out of the score.
    if (firstEndCondition.value == 1 && b->firstEndCondition.value == 1) {
        CompareParam(477, firstDistance, b->firstDistance, list, &compared, &equal, 0, &kLength);
        CompareEnumParam(478, distanceMode, b->distanceMode, list, &compared, &equal, Map(kMapDistanceMode),
                         -1);
    }
    CompareEnumParam(479, flag479, b->flag479, list, &compared, &equal, Map(kMapYesNo), -1);
    CompareEnumParam(480, positionCode, b->positionCode, list, &compared, &equal, Map(kMapFlangePosition),
                     -1);
    CompareParam(481, flag481, b->flag481, list, &compared, &equal, 0);
    // If the position codes differ, that row already shows it, and whether a second end exists is
    // not counted as a further difference.
    if (positionCode.value == b->positionCode.value && positionCode.value != 5)
        CompareParam(482, secondCondition, b->secondCondition, list, &compared, &equal, 0);
    if (secondCondition.value && b->secondCondition.value) {
        CompareEnumParam(483, secondEndCondition, b->secondEndCondition, list, &compared, &equal,
                         Map(kMapEndCondition), -1);
        const int a2 = secondEndCondition.value;
        // Needs the same condition on both flanges and one that has a distance. With 1 against 4,
        // only the condition row is unequal and the distances are not compared.
        if (a2 == b->secondEndCondition.value && (a2 == 1 || a2 == 4)) {
            CompareParam(484, secondDistance, b->secondDistance, list, &compared, &equal, 0, &kLength);
            CompareEnumParam(485, flag485, b->flag485, list, &compared, &equal, Map(kMapYesNo), -1);
        }
    }
    CompareEnumParam(742, customRelief, b->customRelief, list, &compared, &equal, Map(kMapCustom), -1);
    if (customRelief.value && b->customRelief.value) {
        CompareEnumParam(486, reliefType, b->reliefType, list, &compared, &equal, Map(kMapReliefType), -1);
        // Sizes are compared when neither relief is type 2, and subtypes when both are. If just
        // one is type 2, the type row is the only one made.
        if (reliefType.value != 2 && b->reliefType.value != 2) {
            CompareParam(487, reliefRatioOn, b->reliefRatioOn, list, &compared, &equal, 0);
            if (reliefRatioOn.value == b->reliefRatioOn.value) {
                if (reliefRatioOn.value) {
                    CompareParam(488, reliefRatio, b->reliefRatio, list, &compared, &equal, 0, nullptr);
                } else {
                    CompareParam(490, reliefDepth, b->reliefDepth, list, &compared, &equal, 0, &kLength);
                    CompareParam(489, reliefWidth, b->reliefWidth, list, &compared, &equal, 0, &kLength);
                }
            }
        }
        if (reliefType.value == 2 && b->reliefType.value == 2)
            CompareEnumParam(491, reliefSubtype, b->reliefSubtype, list, &compared, &equal,
                             Map(kMapReliefSubtype), -1);
    }
    CompareEnumParam(610, customBendAllowance, b->customBendAllowance, list, &compared, &equal,
                     Map(kMapCustom), -1);
    if (customBendAllowance.value && b->customBendAllowance.value)
        CompareBendAllowances(bendAllowance.value, b->bendAllowance.value, list, &compared, &equal);
    return ScoreOf(compared, equal);
}

double modKvEdgeFlange::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvEdgeFlange* b = WrapperOf<modKvEdgeFlange>(other);
    // As with the base flange, b may be null here, and the code below relies on the gate being
    // closed when b or its definition is missing.
    const modReferenceGate gate(*this, b, data, b ? b->data : nullptr, 0.0,
                                modReferenceGate::Order::OtherFirst);
    if (!gate.open)
        return gate.score;
    double compared = 0, equal = 0;
    // The flange edge always counts; a missing edge leaves the pair unequal without a row.
    compared += 1;
    {
        kv::ComPtr<IDispatch> edgeA, edgeB;
        LONG kind = -1;
        data->GetFlangeEdge(edgeA.GetAddressOf(), &kind);
        b->data->GetFlangeEdge(edgeB.GetAddressOf(), &kind);
        kv::ComPtr<IEdge> a, c;
        // The host returns a general dispatch pointer. If it is null or is not an edge, the typed
        // pointer stays null and the edges are treated as not matching.
        if (edgeA)
            edgeA->QueryInterface(IID_IEdge, reinterpret_cast<void**>(a.GetAddressOf()));
        if (edgeB)
            edgeB->QueryInterface(IID_IEdge, reinterpret_cast<void**>(c.GetAddressOf()));
        if (a && c) {
            // The item was counted as compared beforehand, so equal edges make 1 of 1. Differing
            // edges leave 0 of 1 and add a row that names the difference.
            if (AreEntityParamsEqual(a.Get(), c.Get()))
                equal += 1;
            else
                AddDashRow(list, Caption(199, list), Caption(39, list));
        }
    }
    kv::ComPtr<IDispatch> firstA, firstB, secondA, secondB;
    LONG kind = -1;
    data->GetReference(kFlangeFirst, firstA.GetAddressOf(), &kind);
    b->data->GetReference(kFlangeFirst, firstB.GetAddressOf(), &kind);
    // The first end's reference matters only when both flanges use end condition 2, and it is then
    // compared as a point. The kind returned with it is not used.
    if (firstA && firstB && firstEndCondition.value == 2 && b->firstEndCondition.value == 2)
        ComparePointObjects(firstA.Get(), firstB.Get(), 735, list, &compared, &equal);
    LONG kindA = 0, kindB = 0;
    data->GetReference(kFlangeSecond, secondA.GetAddressOf(), &kindA);
    b->data->GetReference(kFlangeSecond, secondB.GetAddressOf(), &kindB);
    if (secondA && secondB) {
        const int a2 = secondEndCondition.value, b2 = b->secondEndCondition.value;
        if (a2 == 2 && b2 == 2) {
            ComparePointObjects(secondA.Get(), secondB.Get(), 736, list, &compared, &equal);
        } else if (a2 == b2 && (a2 == 3 || a2 == 4)) {
            // The kinds returned by GetReference are dropped and asked for again. Starting from 0
            // means a failed call gives a kind outside 3 to 5, which CompareReferenceByKind
            // ignores.
            kindA = 0;
            kindB = 0;
            data->GetSecondReferenceKind(&kindA);
            b->data->GetSecondReferenceKind(&kindB);
            // A result of 1 means the kinds are equal, so kindA can stand for both. Unequal kinds
            // are counted by this row, and the entities are then not compared.
            if (CompareEnumParam(565, modParam<int>(kindA), modParam<int>(kindB), list, &compared, &equal,
                                 Map(kMapEndReference), -1) == 1) {
                // Kind 3 takes the label 737, 4 takes 738 and 5 takes 739.
                const int labels[3] = {737, 738, 739};
                CompareReferenceByKind(secondA.Get(), secondB.Get(), kindA, labels, list, &compared, &equal);
            }
        }
    }
    return ScoreOf(compared, equal);
}
