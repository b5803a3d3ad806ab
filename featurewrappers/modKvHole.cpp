/*
 * Moves a simple hole's values between the host definition and modParam members, and scores two
 * holes by those values and by where they sit. The constructor obtains the definition and reads it
 * at once; WriteParams later pushes the members back through the same pointer. The end condition
 * code decides which depth and offset values are written or compared. Position and direction are
 * not stored as members: CompareReferences takes them from the first arc of each hole's profile
 * sketch.
 */
#include "featurewrappers/modKvHole.h"

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISketch.h"
#include "host/api/ISketchSegment.h"
#include "host/api/features/ICoreFeatureData.h"

namespace {

constexpr int kEndBlind = 0;
constexpr int kHoleEndOffsetFromSurface = 5;

// Null for a null record or one whose parameters are not a hole's, so CopyParams and CompareParams
// need one check.
modKvHole* HoleOf(modFeature* record) {
    return record ? dynamic_cast<modKvHole*>(record->parameters) : nullptr;
}

// The offset flags live on this second interface; a null result means they cannot be read or
// written.
kv::ComPtr<ISimpleHoleData2> Second(ISimpleHoleData* data) {
    kv::ComPtr<ISimpleHoleData2> second;
    if (data)
        data->QueryInterface(IID_ISimpleHoleData2, reinterpret_cast<void**>(second.GetAddressOf()));
    return second;
}

/// The first arc of the hole's profile sketch, or null.
kv::ComPtr<ISketchArc> GetHoleArc(modFeature* record) {
    if (!record || !record->hostFeature)
        return {};
    kv::ComPtr<ISketch> sketch;
    // Attach takes over the returned pointer without adding a reference, so the ComPtr's release
    // is the one that balances it.
    sketch.Attach(GetFeatureSketch(record->hostFeature));
    kv::ComPtr<IEnumSketchSegments> segments;
    if (sketch)
        sketch->EnumSegments(&segments);
    // Segments that are not arcs fail the cast and are passed over; the loop ends at the first arc
    // or when no item is left.
    while (kv::ComPtr<ISketchSegment> segment = NextEnumItem<ISketchSegment>(segments.Get())) {
        kv::ComPtr<ISketchArc> arc;
        if (SUCCEEDED(segment.As(arc)) && arc)
            return arc;
    }
    return {};
}

} // namespace

// Expects two unit vectors of three numbers, whose dot product is 1 when they point the same way.
// The sense matters: (0,0,1) with (0,0,1) gives 1 and passes, with (0,0,-1) gives -1 and fails. A
// zero vector gives 0 and does not match.
bool SameHoleDirection(const double* first, const double* second) {
    const double dot = first[0] * second[0] + first[1] * second[1] + first[2] * second[2];
    // Directions read back through sketch transforms differ in their last digits.
    return dot >= 1.0 - kParamTolerance;
}

modHole::modHole(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvHole(this));
}

modKvHole::modKvHole(modFeature* record) : modKvFeature(record) {
    definition.Attach(static_cast<ISimpleHoleData*>(QueryDefinition(record, IID_ISimpleHoleData)));
    // Without a definition the members keep their initial values; the zeros in ReadParams are set
    // only by a later call.
    if (definition)
        ReadParams();
}

modKvHole::~modKvHole() = default;

bool modKvHole::ReadParams() {
    if (!definition) {
        depth.value = diameter.value = angle.value = 0.0;
        angleOption.value = angleFlag.value = false;
        endCondition.value = 0;
        return false;
    }
    definition->get_Depth(&depth.value);
    definition->get_Diameter(&diameter.value);
    definition->get_DraftAngle(&angle.value);
    // One variable serves the flag getters and is cleared before each, so a failed call reads as
    // false instead of repeating the previous flag's answer.
    VARIANT_BOOL flag = 0;
    definition->get_DraftOutward(&flag);
    angleOption.value = flag != 0;
    flag = 0;
    definition->get_DraftOn(&flag);
    angleFlag.value = flag != 0;
    // Starts from the current code, so a failed get leaves the end condition unchanged.
    LONG code = endCondition.value;
    definition->get_EndCondition(&code);
    endCondition.value = code;
    // If the second interface is missing, both offset flags keep the values they had.
    if (kv::ComPtr<ISimpleHoleData2> second = Second(definition)) {
        flag = 0;
        second->get_OffsetReverse(&flag);
        endFlag1301.value = flag != 0;
        flag = 0;
        second->get_OffsetTranslate(&flag);
        endFlag1302.value = flag != 0;
    }
    return true;
}

bool modKvHole::WriteParams() {
    if (!definition)
        return false;
    // A value the definition refuses (a zero diameter) fails the write instead of applying the
    // definition without it.
    bool accepted = true;
    // The remaining setters still run after one is refused; accepted stays false from then on and
    // is passed to ApplyDefinition.
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(definition->put_Diameter(diameter.value));
    put(definition->put_DraftOn(angleFlag.value ? 1 : 0));
    put(definition->put_DraftOutward(angleOption.value ? 1 : 0));
    put(definition->put_DraftAngle(angle.value));
    put(definition->put_EndCondition(endCondition.value));
    put(definition->put_Depth(depth.value));
    // The offset flags are written for this end condition only; for others the definition keeps
    // its own.
    if (endCondition.value == kHoleEndOffsetFromSurface) {
        if (kv::ComPtr<ISimpleHoleData2> second = Second(definition)) {
            put(second->put_OffsetReverse(endFlag1301.value ? 1 : 0));
            put(second->put_OffsetTranslate(endFlag1302.value ? 1 : 0));
        }
    }
    return ApplyDefinition(definition, accepted);
}

// Leaves the end condition as it is, so a copied depth is used under this hole's own end
// condition.
void modKvHole::CopyParams(modFeature* source) {
    modKvHole* s = HoleOf(source);
    if (!s)
        return;
    CopyUnlessSkipped(depth, s->depth);
    CopyUnlessSkipped(diameter, s->diameter);
    CopyUnlessSkipped(angle, s->angle);
    CopyUnlessSkipped(angleOption, s->angleOption);
    CopyUnlessSkipped(angleFlag, s->angleFlag);
    CopyUnlessSkipped(endFlag1301, s->endFlag1301);
    CopyUnlessSkipped(endFlag1302, s->endFlag1302);
}

// Replaces whole parameters, mode as well as value, in memory; the host sees them after
// WriteParams. The two offset flags are not touched.
void modKvHole::SetParams(modParam<double> newDiameter, modParam<double> newDepth, modParam<double> newAngle,
                          modParam<bool> newAngleOption, modParam<bool> newAngleFlag,
                          modParam<int> newEndCondition) {
    diameter = newDiameter;
    depth = newDepth;
    angle = newAngle;
    angleOption = newAngleOption;
    angleFlag = newAngleFlag;
    endCondition = newEndCondition;
}

double modKvHole::CompareParams(modFeature* other, dnCompareList* list) {
    modKvHole* w = HoleOf(other);
    if (!w)
        return 0.0;
    double c = 0;
    double e = 0;
    const int lengthKind = kRowKindLength;
    const int angleKind = kRowKindAngle;
    const int endA = endCondition.value;
    const int endB = w->endCondition.value;
    // Depth is compared only between holes that share end condition 0 or share 5, with a different
    // row name for each. For other pairs the end condition alone is scored.
    if (endA == kEndBlind && endB == kEndBlind)
        CompareParam(kMsgHoleDepth, depth, w->depth, list, &c, &e, 0, &lengthKind);
    if (endA == kHoleEndOffsetFromSurface && endB == kHoleEndOffsetFromSurface) {
        CompareParam(kMsgHoleOffsetDepth, depth, w->depth, list, &c, &e, 0, &lengthKind);
        CompareParam(kMsgHoleFlag1301, endFlag1301, w->endFlag1301, list, &c, &e, 0);
        CompareParam(kMsgHoleFlag1302, endFlag1302, w->endFlag1302, list, &c, &e, 0);
    }
    CompareParam(kMsgHoleDiameter, diameter, w->diameter, list, &c, &e, 0, &lengthKind);
    CompareParam(kMsgHoleAngleFlag, angleFlag, w->angleFlag, list, &c, &e, 0);
    // Angle and its option count only if both holes have the angle switched on; a difference in
    // the switch itself is scored just above.
    if (angleFlag.value && w->angleFlag.value) {
        CompareParam(kMsgHoleAngle, angle, w->angle, list, &c, &e, 0, &angleKind);
        CompareParam(kMsgHoleAngleOption, angleOption, w->angleOption, list, &c, &e, 0);
    }
    // A separate tally shows whether this one comparison matched. It gets no list because the row
    // below shows the end conditions as texts instead of numbers. For codes 0 and 5, if c grows by
    // 1 and endEqual stays 0, the row is added and e gains nothing.
    double endEqual = 0;
    const double before = c;
    CompareParam(CString(), endCondition, w->endCondition, nullptr, &c, &endEqual, CString(), nullptr);
    if (list && c > before && endEqual < 1) {
        auto* row = new dnTplCompareStringInfo(EndConditionText(endA), EndConditionText(endB));
        row->name = GetMessageText(kMsgHoleEndCondition);
        list->Add(row);
    }
    return ScoreOf(c, e + endEqual);
}

double modKvHole::CompareReferences(modFeature* other, dnCompareList* list) {
    double c = 0;
    double e = 0;
    kv::ComPtr<ISketchArc> mine = GetHoleArc(featureRecord);
    kv::ComPtr<ISketchArc> theirs = GetHoleArc(other);
    // Position is scored only when both holes have an arc; a missing arc shows up through the
    // direction below.
    if (mine && theirs) {
        kv::ComPtr<ISketchPoint> centreA;
        kv::ComPtr<ISketchPoint> centreB;
        mine->GetCenterPoint(&centreA);
        theirs->GetCenterPoint(&centreB);
        dnposition a;
        dnposition b;
        if (centreA) {
            centreA->get_X(&a.x);
            centreA->get_Y(&a.y);
            centreA->get_Z(&a.z);
        }
        if (centreB) {
            centreB->get_X(&b.x);
            centreB->get_Y(&b.y);
            centreB->get_Z(&b.z);
        }
        const int positionKind = 10;
        ComparePositionParam(kMsgHolePosition, modParam<dnposition>(a), modParam<dnposition>(b), list, &c, &e,
                             &positionKind);
    }
    // The arc normals are model directions already.
    double normalA[3] = {0, 0, 0};
    double normalB[3] = {0, 0, 0};
    if (mine)
        mine->IGetNormalVector(normalA);
    if (theirs)
        theirs->IGetNormalVector(normalB);
    // Direction counts once in every case. The normals start as zeros, so a hole without an arc
    // gives a dot product of 0 and scores as a mismatch, even when both lack one.
    c += 1;
    if (SameHoleDirection(normalA, normalB)) {
        e += 1;
    } else if (list) {
        auto* row =
            new dnTplCompareInfo<CString>(modParam<CString>(CString(L"-")), modParam<CString>(CString(L"-")));
        row->name = GetMessageText(kMsgHoleDirection);
        row->group = GetMessageText(kMsgHoleDirectionGroup);
        list->Add(row);
    }
    return ScoreOf(c, e);
}
