/*
 * Keeps a copy of a host chamfer definition in parameter members and carries the values both ways:
 * read from the definition, taken over from another record, written back and compared. The
 * definition is queried once, in the constructor, and the methods that talk to the host test that
 * pointer first, while copying, ranking and value comparison work on the members alone. The
 * chamfer type steers nearly everything, since it decides which measures are read, written and
 * given rows. The comparisons gather a compared and an equal count, from which the score is made.
 */
#include "featurewrappers/modKvChamfer.h"

#include "featurewrappers/modCollectionCompare.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/features/IAppliedFeatureData.h"

namespace {

// Gives null for a null record as well as for one whose parameters are of another feature kind, so
// callers need a single test.
modKvChamfer* ChamferOf(modFeature* record) {
    return record ? dynamic_cast<modKvChamfer*>(record->parameters) : nullptr;
}

// The flip and keep options are reached through a second interface of the same definition. The
// HRESULT is not looked at: under COM rules a refused query leaves the pointer null, and callers
// test the pointer.
kv::ComPtr<IChamferData2> Second(IChamferData* data) {
    kv::ComPtr<IChamferData2> second;
    if (data)
        data->QueryInterface(IID_IChamferData2, reinterpret_cast<void**>(second.GetAddressOf()));
    return second;
}

// Used by Score alone; reading, writing and CompareParams keep the equal types apart from the
// general ones.
int Normalised(int type) {
    if (type == kChamferEqualDistance)
        return kChamferDistances;
    if (type == kChamferEqualVertex)
        return kChamferVertex;
    return type;
}

} // namespace

modChamfer::modChamfer(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvChamfer(this));
}

modKvChamfer::modKvChamfer(modFeature* record) : modKvFeature(record) {
    chamferData.Attach(static_cast<IChamferData*>(QueryDefinition(record, IID_IChamferData)));
    // A virtual call made in a constructor stays in the class being built, so this runs
    // modKvChamfer::ReadParams. Without a definition the members keep their declared defaults.
    if (chamferData)
        ReadParams();
}

modKvChamfer::~modKvChamfer() = default;

bool modKvChamfer::ReadParams() {
    if (!chamferData)
        return false;
    kv::ComPtr<IChamferData2> second = Second(chamferData);
    // The switch below fills only the measures of the current type, so all six are cleared first.
    // After a change from type 1 to type 3 the old angle would otherwise remain and be counted by
    // Score, which compares the measures whatever the type.
    angle.value = distance1.value = distance2.value = 0.0;
    vertexDistance1.value = vertexDistance2.value = vertexDistance3.value = 0.0;
    // Remains 1, angle and distance, if the getter fails without writing a value.
    int type = 1;
    chamferData->get_Type(&type);
    chamferType.value = type;
    auto readEqual = [&] {
        VARIANT_BOOL equal = 0;
        chamferData->get_EqualDistance(&equal);
        equalDistance.value = equal != 0;
    };
    switch (type) {
    case kChamferAngleDistance:
        chamferData->get_Angle(&angle.value);
        chamferData->get_Distance(0, &distance1.value);
        break;
    // Only the first distance is filled for this type; distance2 stays 0, which Score allows for
    // when the other record is of this type.
    case kChamferEqualDistance:
        chamferData->get_Distance(0, &distance1.value);
        break;
    case kChamferDistances:
        chamferData->get_Distance(0, &distance1.value);
        readEqual();
        // With the equal flag set the second distance is derived, not queried: a first distance of
        // 0.002 gives 0.002 for both.
        if (equalDistance.value)
            distance2.value = distance1.value;
        else
            chamferData->get_Distance(1, &distance2.value);
        break;
    case kChamferVertex:
        chamferData->get_VertexDistance(0, &vertexDistance1.value);
        readEqual();
        if (equalDistance.value) {
            vertexDistance2.value = vertexDistance3.value = vertexDistance1.value;
        } else {
            chamferData->get_VertexDistance(1, &vertexDistance2.value);
            chamferData->get_VertexDistance(2, &vertexDistance3.value);
        }
        break;
    case kChamferEqualVertex:
        chamferData->get_VertexDistance(0, &vertexDistance1.value);
        break;
    default:
        break;
    }
    if (second) {
        VARIANT_BOOL flag = 0;
        second->get_FlipDirection(&flag);
        option1.value = flag != 0;
        // Reset so that a second getter that writes nothing yields false and not the flip flag
        // read just before.
        flag = 0;
        second->get_KeepFeatures(&flag);
        option2.value = flag != 0;
    }
    return true;
}

bool modKvChamfer::WriteParams() {
    if (!chamferData)
        return false;
    // A value the definition refuses fails the write instead of applying the definition without it.
    bool accepted = true;
    // The setter has already run when put is entered, so the later values are still offered after
    // a refusal; accepted simply cannot become true again.
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(chamferData->put_Type(chamferType.value));
    kv::ComPtr<IChamferData2> second = Second(chamferData);
    // Read after the type has been put, so it shows the flag as the definition holds it under the
    // new type.
    VARIANT_BOOL current = 0;
    chamferData->get_EqualDistance(&current);
    // Leaves the flag alone when it is off on both sides. Wanted true puts 1; wanted false puts 0
    // only if the definition currently has it set.
    auto writeEqual = [&] {
        if (equalDistance.value || current)
            put(chamferData->put_EqualDistance(equalDistance.value ? 1 : 0));
    };
    switch (chamferType.value) {
    case kChamferAngleDistance:
        put(chamferData->put_Angle(angle.value));
        put(chamferData->put_Distance(0, distance1.value));
        break;
    case kChamferEqualDistance:
        put(chamferData->put_Distance(0, distance1.value));
        break;
    case kChamferDistances:
        put(chamferData->put_Distance(0, distance1.value));
        writeEqual();
        put(chamferData->put_Distance(1, distance2.value));
        break;
    case kChamferVertex:
        put(chamferData->put_VertexDistance(0, vertexDistance1.value));
        writeEqual();
        put(chamferData->put_VertexDistance(1, vertexDistance2.value));
        put(chamferData->put_VertexDistance(2, vertexDistance3.value));
        break;
    case kChamferEqualVertex:
        put(chamferData->put_VertexDistance(0, vertexDistance1.value));
        break;
    default:
        break;
    }
    if (second) {
        put(second->put_FlipDirection(option1.value ? 1 : 0));
        put(second->put_KeepFeatures(option2.value ? 1 : 0));
    }
    return ApplyDefinition(chamferData, accepted);
}

// Changes the members only; the host definition follows when WriteParams is called. A source that
// is not a chamfer leaves this object as it was.
void modKvChamfer::CopyParams(modFeature* source) {
    modKvChamfer* s = ChamferOf(source);
    if (!s)
        return;
    CopyUnlessSkipped(chamferType, s->chamferType);
    CopyUnlessSkipped(angle, s->angle);
    CopyUnlessSkipped(distance1, s->distance1);
    CopyUnlessSkipped(distance2, s->distance2);
    CopyUnlessSkipped(vertexDistance1, s->vertexDistance1);
    CopyUnlessSkipped(vertexDistance2, s->vertexDistance2);
    CopyUnlessSkipped(vertexDistance3, s->vertexDistance3);
    CopyUnlessSkipped(equalDistance, s->equalDistance);
    CopyUnlessSkipped(option1, s->option1);
    CopyUnlessSkipped(option2, s->option2);
}

double modKvChamfer::CompareParams(modFeature* other, dnCompareList* list) {
    modKvChamfer* o = ChamferOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    const dnParamLabelMap* yesNo = GetParamLabelMap(kMapChamferSide);
    const int angleKind = kRowKindAngle;
    const int lengthKind = kRowKindLength;
    CompareEnumParam(kMsgChamferType, chamferType, o->chamferType, list, &c, &e,
                     GetParamLabelMap(kMapChamferType));
    // Measures get rows only under a shared type, because each type fills a different set of
    // members. When the types differ, the type row above carries the difference.
    if (chamferType.value == o->chamferType.value) {
        switch (chamferType.value) {
        case kChamferAngleDistance:
            CompareParam(kMsgChamferAngle, angle, o->angle, list, &c, &e, 0, &angleKind);
            CompareParam(kMsgChamferDistance1, distance1, o->distance1, list, &c, &e, 0, &lengthKind);
            break;
        case kChamferDistances:
            CompareEnumParam(kMsgChamferEqual, equalDistance, o->equalDistance, list, &c, &e, yesNo, -1);
            CompareParam(kMsgChamferDistance1, distance1, o->distance1, list, &c, &e, 0, &lengthKind);
            CompareParam(kMsgChamferDistance2, distance2, o->distance2, list, &c, &e, 0, &lengthKind);
            break;
        case kChamferVertex:
            CompareEnumParam(kMsgChamferEqual, equalDistance, o->equalDistance, list, &c, &e, yesNo, -1);
            // The vertex distances share the message ids of the plain distances; the two sets
            // never appear together, as one type selects one case.
            CompareParam(kMsgChamferDistance1, vertexDistance1, o->vertexDistance1, list, &c, &e, 0,
                         &lengthKind);
            CompareParam(kMsgChamferDistance2, vertexDistance2, o->vertexDistance2, list, &c, &e, 0,
                         &lengthKind);
            CompareParam(kMsgChamferDistance3, vertexDistance3, o->vertexDistance3, list, &c, &e, 0,
                         &lengthKind);
            break;
        default:
            break;
        }
    }
    CompareEnumParam(kMsgChamferOption1, option1, o->option1, list, &c, &e, yesNo, -1);
    CompareParam(kMsgChamferOption2, option2, o->option2, list, &c, &e, 0);
    return ScoreOf(c, e);
}

double modKvChamfer::Score(modFeature* other) {
    modKvChamfer* o = ChamferOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    const CString none;
    // The temporary holds the folded type but keeps this record's mode, so CompareParam sees the
    // same mode as it would with the member itself.
    CompareParam(none, modParam<int>(Normalised(chamferType.value), chamferType.mode),
                 modParam<int>(Normalised(o->chamferType.value)), nullptr, &c, &e, none, nullptr);
    CompareParam(none, angle, o->angle, nullptr, &c, &e, none, nullptr);
    CompareParam(none, distance1, o->distance1, nullptr, &c, &e, none, nullptr);
    CompareParam(none, equalDistance, o->equalDistance, nullptr, &c, &e, none);
    // The other record may hold its second distance only implicitly. For distances 5 and 5 here
    // against a type 18 chamfer of 5, distance2 is compared with the other's distance1, 5, and not
    // with the 0 that ReadParams left in its distance2.
    const bool otherEqualDistances = o->chamferType.value == kChamferEqualDistance || o->equalDistance.value;
    CompareParam(none, distance2, otherEqualDistances ? o->distance1 : o->distance2, nullptr, &c, &e, none,
                 nullptr);
    CompareParam(none, vertexDistance1, o->vertexDistance1, nullptr, &c, &e, none, nullptr);
    // The same substitution for vertex chamfers: one stored vertex distance stands in for the
    // second and third of the other record.
    const bool otherEqualVertex = o->chamferType.value == kChamferEqualVertex || o->equalDistance.value;
    CompareParam(none, vertexDistance2, otherEqualVertex ? o->vertexDistance1 : o->vertexDistance2, nullptr,
                 &c, &e, none, nullptr);
    CompareParam(none, vertexDistance3, otherEqualVertex ? o->vertexDistance1 : o->vertexDistance3, nullptr,
                 &c, &e, none, nullptr);
    CompareParam(none, option1, o->option1, nullptr, &c, &e, none);
    CompareParam(none, option2, o->option2, nullptr, &c, &e, none);
    return ScoreOf(c, e);
}

double modKvChamfer::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvChamfer* theirs = ChamferOf(other);
    if (!theirs)
        return 0.0;
    const int a = chamferType.value;
    const int b = theirs->chamferType.value;
    const bool vertices = a == 3 && b == 3;
    const bool details = a == 1 && b == 1;
    // Types 1 and 2 may be mixed, since both are described by the reference lists; details is set
    // only when both sides are type 1. Any pair outside these combinations, such as 3 against 1,
    // ends with 1.0 below.
    const bool lists = details || (a == 2 && b == 2) || (a == 1 && b == 2) || (a == 2 && b == 1);
    if (!vertices && !lists)
        return 1.0;
    if (!chamferData || !theirs->chamferData)
        return 1.0;
    kv::ComPtr<IChamferData2> mine;
    kv::ComPtr<IChamferData2> other2;
    chamferData->QueryInterface(IID_IChamferData2, reinterpret_cast<void**>(mine.GetAddressOf()));
    theirs->chamferData->QueryInterface(IID_IChamferData2, reinterpret_cast<void**>(other2.GetAddressOf()));
    if (!mine || !other2)
        return 1.0;
    // Both access objects live until the method returns, so they cover the vertex reads as well as
    // the list comparisons. Each is built with the document of its own record.
    const modSelectionAccess accessA(mine.Get(), GetDocument());
    const modSelectionAccess accessB(other2.Get(), theirs->GetDocument());
    if (!accessA.Granted() || !accessB.Granted())
        return 1.0;
    if (vertices) {
        double c = 0;
        double e = 0;
        kv::ComPtr<IDispatch> vertexA;
        kv::ComPtr<IDispatch> vertexB;
        LONG kind = -1;
        mine->GetVertex(vertexA.GetAddressOf(), &kind);
        other2->GetVertex(vertexB.GetAddressOf(), &kind);
        ComparePointObjects(vertexA, vertexB, 201, list, &c, &e);
        return ScoreOf(c, e);
    }
    double score = 0;
    double compared = 3;
    bool countsEqual = true;
    // Each list that matches adds one point out of three. same is fresh for every list, and one
    // list that leaves it false keeps countsEqual false for good.
    for (int index = 1; index <= 3; ++index) {
        bool same = false;
        if (CompareChamferRefList(index, mine.Get(), other2.Get(), details, list, &same))
            score += 1;
        countsEqual = countsEqual && same;
    }
    // The base comparison joins in only if all three lists reported same, and it then raises the
    // divisor too. Two matching lists plus a perfect base give 3 / 4 = 0.75; two matching lists
    // without the base step give 2 / 3.
    if (countsEqual) {
        compared += 1;
        if (IsPerfectScore(modKvFeature::CompareReferences(other, list)))
            score += 1;
    }
    return score / compared;
}
