// The hem, the jog and the rip.
#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvSmShared.h"
#include "featurewrappers/modRefEntity.h"
#include "host/api/IFeature.h"

#include <cmath>
#include <vector>

using namespace sm;

// ---- hem ----

modKvHem::modKvHem(modFeature* record) : modKvFeature(record) {
    // The cast is valid only because the IID asked for names the same interface, so the two must
    // change together.
    data.Attach(static_cast<IHemData*>(QueryDefinition(record, IID_IHemData)));
    // Without a definition the parameters keep their initial values, and ReadParams, WriteParams
    // and the reference comparison each check `data` again.
    if (data)
        ReadParams();
}

// The allowance record is created with new in ReadBendAllowance and the names are BSTRs held by
// the list, so both have to be freed by hand. Deleting a null allowance is harmless.
modKvHem::~modKvHem() {
    delete bendAllowance.value;
    FreeNameList(bendNames.value);
}

// False means there is no definition. A getter that fails leaves its preset in place and the
// result is still true. Calling this again is allowed: the name list is emptied first and a newly
// read allowance replaces the old one.
bool modKvHem::ReadParams() {
    if (!data)
        return false;
    ReadBendNames(this, bendNames, bendCount, L"OneBend");
    LONG edges = 0;
    {
        // The edges a hem stands on exist while the part is rolled back to before it.
        modSelectionAccess access(data, GetDocument());
        // `edges` starts at 0, so a failed count reads as a hem with no edges, and the miter gap
        // is then skipped. The block ends the selection access as soon as the count is taken.
        data->GetEdgeCount(&edges);
    }
    edgeCount.value = edges;
    // Only a hem on two or more edges has its miter gap read. The flag is kept so that WriteParams
    // can tell a value that was read from one that was not.
    miterGapRead = edges > 1;
    if (miterGapRead)
        miterGap.value = GetDouble<IHemData>(data, &IHemData::get_MiterGap, 0.0);
    reverse.value = GetBool<IHemData>(data, &IHemData::get_Reverse, false);
    positionCode.value = GetLong<IHemData>(data, &IHemData::get_PositionCode, 1);
    hemType.value = GetLong<IHemData>(data, &IHemData::get_HemType, 1);
    // The type decides which dimensions are read: types 0 and 1 have a length, the others an angle
    // and a radius, and type 0 also a gap. Type 0 thus reads length and gap, type 2 angle and
    // radius. Members that do not belong to the type keep whatever they held before.
    if (hemType.value == 0 || hemType.value == 1) {
        length.value = GetDouble<IHemData>(data, &IHemData::get_Length, 0.0);
    } else {
        angle.value = GetDouble<IHemData>(data, &IHemData::get_Angle, 0.0);
        radius.value = GetDouble<IHemData>(data, &IHemData::get_Radius, 0.0);
    }
    if (hemType.value == 0)
        gap.value = GetDouble<IHemData>(data, &IHemData::get_Gap, 0.0);
    // The host stores the opposite flag. The preset true makes a failed read come out as "not
    // custom".
    customBendAllowance.value = !GetBool<IHemData>(data, &IHemData::get_UseDefaultBendAllowance, true);
    ReadBendAllowance(data.Get(), bendAllowance);
    return true;
}

// Sends the values by the same type rules as ReadParams. A refused value does not stop the later
// setters; it only clears `accepted`, which ApplyAndCheck receives at the end.
bool modKvHem::WriteParams() {
    if (!data)
        return false;
    Writer put;
    put(data->put_Reverse(Flag(reverse.value)));
    put(data->put_PositionCode(positionCode.value));
    put(data->put_HemType(hemType.value));
    if (hemType.value != 0 && hemType.value != 1) {
        put(data->put_Angle(angle.value));
        put(data->put_Radius(radius.value));
    } else {
        put(data->put_Length(length.value));
        if (hemType.value == 0)
            put(data->put_Gap(gap.value));
    }
    // A miter gap that was never read is the member's default, not the hem's.
    if (miterGapRead)
        put(data->put_MiterGap(miterGap.value));
    put(data->put_UseDefaultBendAllowance(Flag(!customBendAllowance.value)));
    // The allowance record may exist even when the default is in use, since ReadParams asks for it
    // regardless of the flag. It is written only when the hem has a custom one.
    if (customBendAllowance.value)
        WriteBendAllowance(data.Get(), bendAllowance.value, GetDocument(), put);
    return ApplyAndCheck(this, data, put.accepted);
}

// Scores two hems by the share of compared parameters that are equal, adding rows to `list` for
// display. A record whose wrapper is not a hem scores 0. A parameter that only one of the two hems
// uses is left out of the tallies.
double modKvHem::CompareParams(modFeature* other, dnCompareList* list) {
    modKvHem* b = WrapperOf<modKvHem>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    CompareParam(750, bendCount, b->bendCount, list, &compared, &equal);
    CompareStringArrayParam(751, bendNames, b->bendNames, list, &compared, &equal);
    CompareEnumParam(494, hemType, b->hemType, list, &compared, &equal, Map(kMapHemType), -1);
    CompareEnumParam(493, positionCode, b->positionCode, list, &compared, &equal, Map(kMapHemPosition), -1);
    CompareParam(492, reverse, b->reverse, list, &compared, &equal, 0);
    // Dimensions are compared only where both types have them. Type 0 against type 1 compares the
    // length but not the gap; type 0 against type 2 compares none of the four, and only the type
    // row covers the difference.
    const int a = hemType.value, c = b->hemType.value;
    if ((a == 0 || a == 1) && (c == 0 || c == 1))
        CompareParam(497, length, b->length, list, &compared, &equal, 0, &kLength);
    if (a == 0 && c == 0)
        CompareParam(498, gap, b->gap, list, &compared, &equal, 0, &kLength);
    if ((a == 2 || a == 3) && (c == 2 || c == 3)) {
        CompareParam(495, angle, b->angle, list, &compared, &equal, 0, &kAngle);
        CompareParam(496, radius, b->radius, list, &compared, &equal, 0, &kLength);
    }
    CompareParam(555, edgeCount, b->edgeCount, list, &compared, &equal);
    // Same limit as miterGapRead: with a single edge on either side at least one gap was never
    // read, so there is nothing to compare.
    if (edgeCount.value > 1 && b->edgeCount.value > 1)
        CompareParam(705, miterGap, b->miterGap, list, &compared, &equal, 0, &kLength);
    CompareEnumParam(610, customBendAllowance, b->customBendAllowance, list, &compared, &equal,
                     Map(kMapCustom), -1);
    if (customBendAllowance.value && b->customBendAllowance.value)
        CompareBendAllowances(bendAllowance.value, b->bendAllowance.value, list, &compared, &equal);
    return ScoreOf(compared, equal);
}

// Scores the edges the two hems stand on as all or nothing: 1.0 when each compared pair matches,
// else 0.0.
double modKvHem::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvHem* b = WrapperOf<modKvHem>(other);
    const modReferenceGate gate(*this, b, data, b ? b->data : nullptr, 0.0,
                                modReferenceGate::Order::FlaggedFirst);
    // Below this point `b` and its definition are used directly, so an open gate has to mean that
    // both are present.
    if (!gate.open)
        return gate.score;
    // The edge count from ReadParams caps each list. A count of 0 gives an empty list, for which
    // CompareEdgeArrays returns false and the score is 0.0.
    const auto a = EntityList<IHemData>(data, &IHemData::GetEdges, edgeCount.value);
    const auto c = EntityList<IHemData>(b->data, &IHemData::GetEdges, b->edgeCount.value);
    // The raw arrays borrow their pointers from `a` and `c`, which must stay alive until the
    // comparison is done.
    const auto rawA = Raw(a), rawC = Raw(c);
    return CompareEdgeArrays(rawA.data(), rawC.data(), static_cast<int>(rawA.size()),
                             static_cast<int>(rawC.size()), list)
               ? 1.0
               : 0.0;
}

// ---- jog ----

modKvJog::modKvJog(modFeature* record) : modKvFeature(record) {
    data.Attach(static_cast<IJogData*>(QueryDefinition(record, IID_IJogData)));
    if (data)
        ReadParams();
}

// Besides the allowance and the names, the jog holds a counted reference to its sketch, which is
// released here.
modKvJog::~modKvJog() {
    delete bendAllowance.value;
    ReleaseSketch(jogSketch);
    FreeNameList(bendNames.value);
}

bool modKvJog::ReadParams() {
    if (!data)
        return false;
    ReadBendNames(this, bendNames, bendCount, L"OneBend");
    if (featureRecord && featureRecord->hostFeature) {
        // The old sketch is released before the new one is stored; otherwise each repeated read
        // would leak a reference. If the record has no host feature, the sketch already held
        // stays.
        ReleaseSketch(jogSketch);
        jogSketch.value = GetFeatureSketch(featureRecord->hostFeature);
    }
    useDefaultRadius.value = GetBool<IJogData>(data, &IJogData::get_UseDefaultRadius, false);
    radius.value = GetDouble<IJogData>(data, &IJogData::get_Radius, 0.0);
    offsetEndCondition.value = GetLong<IJogData>(data, &IJogData::get_OffsetEndCondition, 1);
    reverseDirection.value = GetBool<IJogData>(data, &IJogData::get_ReverseDirection, false);
    // Conditions 1 and 4 carry an offset distance, and only 4 carries the reverse-offset flag. For
    // condition 2, for example, neither is read and both members keep their earlier values.
    const int condition = offsetEndCondition.value;
    if (condition == 1 || condition == 4)
        offsetDistance.value = GetDouble<IJogData>(data, &IJogData::get_OffsetDistance, 0.0);
    if (condition == 4)
        reverseOffset.value = GetBool<IJogData>(data, &IJogData::get_ReverseOffset, false);
    dimensionPosition.value = GetLong<IJogData>(data, &IJogData::get_DimensionPosition, 1);
    fixProjectedLength.value = GetBool<IJogData>(data, &IJogData::get_FixProjectedLength, false);
    jogPosition.value = GetLong<IJogData>(data, &IJogData::get_JogPosition, 1);
    jogAngle.value = GetDouble<IJogData>(data, &IJogData::get_JogAngle, 0.0);
    customBendAllowance.value = !GetBool<IJogData>(data, &IJogData::get_UseDefaultBendAllowance, true);
    ReadBendAllowance(data.Get(), bendAllowance);
    return true;
}

// Sends the jog's values to the definition, leaving out those that do not apply, then applies it.
// As with the hem, one refused value does not keep the remaining ones from being sent.
bool modKvJog::WriteParams() {
    if (!data)
        return false;
    Writer put;
    put(data->put_UseDefaultRadius(Flag(useDefaultRadius.value)));
    // The radius is sent only when the jog has one of its own; otherwise the default flag alone
    // decides it.
    if (!useDefaultRadius.value)
        put(data->put_Radius(radius.value));
    const int condition = offsetEndCondition.value;
    put(data->put_OffsetEndCondition(condition));
    if (condition == 1 || condition == 2)
        put(data->put_ReverseDirection(Flag(reverseDirection.value)));
    if (condition == 1 || condition == 4)
        put(data->put_OffsetDistance(offsetDistance.value));
    if (condition == 4)
        put(data->put_ReverseOffset(Flag(reverseOffset.value)));
    put(data->put_DimensionPosition(dimensionPosition.value));
    put(data->put_FixProjectedLength(Flag(fixProjectedLength.value)));
    put(data->put_JogPosition(jogPosition.value));
    put(data->put_JogAngle(jogAngle.value));
    put(data->put_UseDefaultBendAllowance(Flag(!customBendAllowance.value)));
    if (customBendAllowance.value)
        WriteBendAllowance(data.Get(), bendAllowance.value, GetDocument(), put);
    return ApplyAndCheck(this, data, put.accepted);
}

double modKvJog::CompareParams(modFeature* other, dnCompareList* list) {
    modKvJog* b = WrapperOf<modKvJog>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    // The sketches are compared only when both exist. A sketch missing on either side leaves both
    // tallies as they were.
    if (jogSketch.value && b->jogSketch.value)
        CompareParam(702, jogSketch, b->jogSketch, list, &compared, &equal, 557);
    CompareParam(752, bendCount, b->bendCount, list, &compared, &equal);
    CompareStringArrayParam(753, bendNames, b->bendNames, list, &compared, &equal);
    CompareParam(501, useDefaultRadius, b->useDefaultRadius, list, &compared, &equal, 0);
    CompareParam(502, radius, b->radius, list, &compared, &equal, 0, &kLength);
    CompareEnumParam(503, offsetEndCondition, b->offsetEndCondition, list, &compared, &equal,
                     Map(kMapJogEndCondition), -1);
    CompareParam(504, reverseDirection, b->reverseDirection, list, &compared, &equal, 0);
    const int a = offsetEndCondition.value, c = b->offsetEndCondition.value;
    // Distances are compared only under the same end condition. Conditions 1 and 4 both have a
    // distance, but 1 against 4 is still skipped and shows up in the end condition row instead.
    if (a == c && (a == 1 || a == 4))
        CompareParam(505, offsetDistance, b->offsetDistance, list, &compared, &equal, 0, &kLength);
    if (a == 4 && c == 4)
        CompareParam(552, reverseOffset, b->reverseOffset, list, &compared, &equal, 0);
    CompareEnumParam(506, dimensionPosition, b->dimensionPosition, list, &compared, &equal,
                     Map(kMapJogDimension), -1);
    CompareParam(507, fixProjectedLength, b->fixProjectedLength, list, &compared, &equal, 0);
    CompareEnumParam(508, jogPosition, b->jogPosition, list, &compared, &equal, Map(kMapJogPosition), -1);
    CompareParam(509, jogAngle, b->jogAngle, list, &compared, &equal, 0, &kAngle);
    CompareEnumParam(610, customBendAllowance, b->customBendAllowance, list, &compared, &equal,
                     Map(kMapCustom), -1);
    if (customBendAllowance.value && b->customBendAllowance.value)
        CompareBendAllowances(bendAllowance.value, b->bendAllowance.value, list, &compared, &equal);
    return ScoreOf(compared, equal);
}

// Works out a unit vector, in sketch space, that tells on which side of the sketch line the jog's
// side point lies. It is the cross product of the line's direction and the vector from the line to
// that point. The result stays all zero when it cannot be worked out, and CompareReferences tests
// for exactly that.
void modKvJog::GetJogDirection(double direction[3]) {
    direction[0] = direction[1] = direction[2] = 0;
    if (!data || !jogSketch.value)
        return;
    VARIANT lines;
    // The variant must be a valid empty one before the call, so that it can still be handled if
    // GetLines puts nothing in it.
    VariantInit(&lines);
    jogSketch.value->GetLines(&lines);
    // Each line is its start point, its end point and its kind.
    const std::vector<double> line = TakeDoubleArray(lines, 7);
    // Two end points take six numbers. The seventh, the kind, is not used, so six are enough.
    if (line.size() < 6)
        return;
    double side[3] = {0, 0, 0};
    data->GetSidePoint(&side[0], &side[1], &side[2]);
    double transform[16] = {};
    // The line is in sketch coordinates and the side point is not, so the point is brought into
    // sketch space before the two are combined.
    jogSketch.value->GetModelToSketchTransform(transform);
    double local[3];
    // Elements 0-8 are the rotation, 9-11 the translation and 12 the scale, applied to a row
    // vector. With no rotation, scale 1 and translation (1, 0, 0), the point (2, 3, 0) becomes (3,
    // 3, 0).
    for (int j = 0; j < 3; ++j)
        local[j] = (side[0] * transform[j] + side[1] * transform[3 + j] + side[2] * transform[6 + j]) *
                       transform[12] +
                   transform[9 + j];
    const double* first = &line[0];
    const double* second = &line[3];
    // The point with the smaller y first; on equal y the smaller x.
    if (second[1] < first[1] || (second[1] == first[1] && second[0] < first[0]))
        std::swap(first, second);
    const double along[3] = {second[0] - first[0], second[1] - first[1], second[2] - first[2]};
    const double across[3] = {local[0] - first[0], local[1] - first[1], local[2] - first[2]};
    // For a line from (0, 0, 0) to (2, 0, 0) and a side point at (1, 3, 0), the product is (0, 0,
    // 6), which becomes (0, 0, 1). A point at (1, -3, 0) on the other side gives (0, 0, -1).
    const double normal[3] = {along[1] * across[2] - along[2] * across[1],
                              along[2] * across[0] - along[0] * across[2],
                              along[0] * across[1] - along[1] * across[0]};
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // A line without length, or a side point on the line itself, gives no usable normal. Returning
    // here avoids a division by almost zero and leaves the direction zero.
    if (length < 1e-12)
        return;
    for (int j = 0; j < 3; ++j)
        direction[j] = normal[j] / length;
}

// Combines up to three checks into one score: the fixed face, the reference the offset is measured
// to, and the jog direction. The first two count only when they can be read on both sides; the
// direction counts in each full comparison.
double modKvJog::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvJog* b = WrapperOf<modKvJog>(other);
    // A flagged child on either side settles the score at 1.0 before anything else is looked at,
    // even before the test for a missing definition.
    if (AnyChildFlagged() != 0 || (b && b->AnyChildFlagged() != 0))
        return 1.0;
    if (!data || !b || !b->data)
        return 0.0;
    double compared = 0, equal = 0;
    {
        modSelectionAccess mine(data, GetDocument()), theirs(b->data, b->GetDocument());
        // Faces and offset references are read only with access to both models. If either is
        // refused, the direction alone decides and the score is 0 or 1. The block ends both
        // accesses before the directions are worked out.
        if (mine.Granted() && theirs.Granted()) {
            kv::ComPtr<IDispatch> faceA, faceB;
            LONG kind = -1;
            data->GetFixedFace(faceA.GetAddressOf(), &kind);
            b->data->GetFixedFace(faceB.GetAddressOf(), &kind);
            if (faceA && faceB) {
                // Counted before the interface queries, so an object that turns out not to be a
                // face is a difference and is not passed over.
                compared += 1;
                kv::ComPtr<IFace2> a, c;
                faceA->QueryInterface(IID_IFace2, reinterpret_cast<void**>(a.GetAddressOf()));
                faceB->QueryInterface(IID_IFace2, reinterpret_cast<void**>(c.GetAddressOf()));
                if (a && c && CompareBodies(a.Get(), c.Get()))
                    equal += 1;
                else
                    AddDashRow(list, Caption(556, list), Caption(754, list));
            }
            kv::ComPtr<IDispatch> referenceA, referenceB;
            LONG kindA = 0, kindB = 0;
            data->GetOffsetReference(referenceA.GetAddressOf(), &kindA);
            b->data->GetOffsetReference(referenceB.GetAddressOf(), &kindB);
            // The end condition says how the references are to be compared: as points for 2, as
            // entities of a stated kind for 3 and 4. With differing conditions they are not
            // compared at all.
            const int x = offsetEndCondition.value, y = b->offsetEndCondition.value;
            if (referenceA && referenceB) {
                if (x == 2 && y == 2) {
                    ComparePointObjects(referenceA.Get(), referenceB.Get(), 736, list, &compared, &equal);
                } else if (x == y && (x == 3 || x == 4)) {
                    // The entities themselves are compared only when the comparison of their kinds
                    // returns 1 and the kind is 3 to 5. The caption follows from the kind: 3 uses
                    // 737, 4 uses 738 and 5 uses 739.
                    if (CompareEnumParam(560, modParam<int>(kindA), modParam<int>(kindB), list, &compared,
                                         &equal, Map(kMapEndReference), -1) == 1 &&
                        kindA >= 3 && kindA <= 5) {
                        modRefEntity p(referenceA.Get()), q(referenceB.Get());
                        p.CompareTo(q, 737 + (kindA - 3), list, &compared, &equal);
                    }
                }
            }
        }
    }
    double mine[3], theirs[3];
    GetJogDirection(mine);
    b->GetJogDirection(theirs);
    const double product = mine[0] * theirs[0] + mine[1] * theirs[1] + mine[2] * theirs[2];
    // A zero vector gives a product of 0, which the sign test alone would accept as the same
    // direction, so it has to be caught separately.
    const bool zero = (mine[0] == 0 && mine[1] == 0 && mine[2] == 0) ||
                      (theirs[0] == 0 && theirs[1] == 0 && theirs[2] == 0);
    // A jog whose direction cannot be made cannot be shown to point the same way.
    if (zero || product < 0)
        AddDashRow(list, Caption(755, list), Caption(754, list));
    else
        equal += 1;
    // The added 1 stands for the direction check, which raises `equal` but not `compared`; it also
    // keeps the divisor above zero. With only a face to compare, a differing face and an equal
    // direction give 1 / (1 + 1) = 0.5.
    return equal / (compared + 1);
}

// ---- rip ----

modKvRip::modKvRip(modFeature* record) : modKvFeature(record) {
    data.Attach(static_cast<IRipData*>(QueryDefinition(record, IID_IRipData)));
    if (data)
        ReadParams();
}

modKvRip::~modKvRip() = default;

bool modKvRip::ReadParams() {
    if (!data)
        return false;
    gap.value = GetDouble<IRipData>(data, &IRipData::get_Gap, 0.0);
    // A gap of exactly -1.0 is the mark for "use the default". A failed read gives 0.0 and
    // therefore counts as a gap of its own.
    useDefaultGap.value = gap.value == -1.0;
    return true;
}

bool modKvRip::WriteParams() {
    if (!data)
        return false;
    // The default has no setter of its own and is sent as the -1.0 that ReadParams recognises.
    // Whoever clears useDefaultGap must also set a real gap, since the held value is sent as it
    // is.
    if (useDefaultGap.value)
        gap.value = -1.0;
    Writer put;
    put(data->put_Gap(gap.value));
    return ApplyAndCheck(this, data, put.accepted);
}

double modKvRip::CompareParams(modFeature* other, dnCompareList* list) {
    modKvRip* b = WrapperOf<modKvRip>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    CompareParam(499, useDefaultGap, b->useDefaultGap, list, &compared, &equal, 0);
    // If either rip uses the default, its gap is only the -1.0 mark and not a length to compare.
    if (!useDefaultGap.value && !b->useDefaultGap.value)
        CompareParam(500, gap, b->gap, list, &compared, &equal, 0, &kLength);
    return ScoreOf(compared, equal);
}

// Pairs the edges of both rips by their position in the lists and checks two things for each pair:
// the rip direction and the edge itself. The edge count is compared as well, so a rip with extra
// edges differs there although those edges have no partner.
double modKvRip::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvRip* b = WrapperOf<modKvRip>(other);
    const modReferenceGate gate(*this, b, data, b ? b->data : nullptr, 0.0,
                                modReferenceGate::Order::FlaggedFirst);
    if (!gate.open)
        return gate.score;
    double compared = 0, equal = 0;
    LONG count = 0;
    data->GetEdgeCount(&count);
    // ReadParams does not fill edgeCount; it is set here for both wrappers, and the lists below
    // are capped by it.
    edgeCount.value = count;
    // Reset so that a failed second call reads as 0 and not as the first rip's count.
    count = 0;
    b->data->GetEdgeCount(&count);
    b->edgeCount.value = count;
    CompareParam(554, edgeCount, b->edgeCount, list, &compared, &equal);
    const auto a = EntityList<IRipData>(data, &IRipData::GetEdges, edgeCount.value);
    const auto c = EntityList<IRipData>(b->data, &IRipData::GetEdges, b->edgeCount.value);
    const std::size_t pairs = std::min(a.size(), c.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        kv::ComPtr<IEdge> edgeA, edgeC;
        if (a[i])
            a[i]->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edgeA.GetAddressOf()));
        if (c[i])
            c[i]->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edgeC.GetAddressOf()));
        // A pair in which either entity is not an edge is left out of both tallies.
        if (!edgeA || !edgeC)
            continue;
        const int number = static_cast<int>(i) + 1;
        // Both codes start at -1, so a failed read on one side differs from a real code on the
        // other. The host index is zero-based, while `number` in the captions starts at 1.
        LONG codeA = -1, codeC = -1;
        data->get_RipDirection(static_cast<LONG>(i), &codeA);
        b->data->get_RipDirection(static_cast<LONG>(i), &codeC);
        compared += 1;
        if (codeA == codeC) {
            equal += 1;
        } else if (list) {
            const CString pair = FormatWithOneInt(GetMessageText(1107), number);
            // True only for the codes 0 and 1 in either order. The test for a 0 rules out other
            // sums of 1, such as -1 and 2. Codes 0 and 1 share one text below, so showing them as
            // values would give two identical entries; a dash row with its own caption is used
            // instead.
            if (codeA + codeC == 1 && (codeA == 0 || codeC == 0)) {
                auto* row = new dnTplCompareStringInfo(L"-", L"-");
                row->name = GetMessageText(757);
                row->group = GetMessageText(583) + pair;
                list->Add(row);
            } else {
                auto text = [](LONG code) {
                    return code == 0 || code == 1 ? GetMessageText(584)
                                                  : (code == 2 ? GetMessageText(585) : CString(L"-"));
                };
                auto* row = new dnTplCompareStringInfo(text(codeA), text(codeC));
                row->name = GetMessageText(758);
                row->group = pair;
                list->Add(row);
            }
        }
        // The edge is counted apart from its direction, so each usable pair adds two to
        // `compared`. An equal edge with a different direction earns one of the two.
        compared += 1;
        if (AreEntityParamsEqual(edgeA.Get(), edgeC.Get()))
            equal += 1;
        else
            AddDashRow(list, NumberedCaption(578, number, true, list), Caption(582, list));
    }
    return ScoreOf(compared, equal);
}
