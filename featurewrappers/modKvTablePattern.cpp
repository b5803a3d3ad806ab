/*
 * Reads a host table pattern into the wrapper and compares two such patterns, giving scores and,
 * when a list is passed, rows. The constructor reads the plain values through the inherited
 * definition `m_data`; ReadParams and WriteParams answer false without one. The positions are not
 * part of that reading: ComparePositions loads them on demand into the owned list `positions`,
 * base point first, with a flag that tells whether the base point is there. CompareReferences
 * joins the seed comparison with the scores of the reference point, the reference and the
 * positions.
 */
#include "featurewrappers/modKvTablePattern.h"

#include <algorithm>

#include "featurewrappers/modKvSketchPattern.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/features/IPatternFeatureData.h"

namespace {

constexpr int kCoordinatesPerPosition = 3;

// Null for a null record and for one whose parameter object is of another class, so callers use it
// as their type test.
modKvTablePattern* TablePatternOf(modFeature* record) {
    return record ? dynamic_cast<modKvTablePattern*>(record->parameters) : nullptr;
}

double PositionValue(const dnDoubleParamList& positions, int index) {
    return (*positions.ElementAt(index))->value;
}

} // namespace

modTablePattern::modTablePattern(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvTablePattern(this));
}

modKvTablePattern::modKvTablePattern(modFeature* record) : modKvPatternOf(record, IID_ITablePatternData) {
    ReadParams();
}

modKvTablePattern::~modKvTablePattern() {
    ClearPositions();
}

// The flag describes the first three entries of the list, so the two are reset together.
void modKvTablePattern::ClearPositions() {
    ClearDoubleParamList(positions);
    positionsHaveBase = false;
}

bool modKvTablePattern::ReadParams() {
    if (!m_data)
        return false;
    ReadSeedCounts(m_data.Get(), *this);
    // The option, flag and kind variables start with the current values, so a getter that fails
    // without writing leaves the member as it was.
    VARIANT_BOOL flag = option.value ? 1 : 0;
    m_data->get_GeometryPattern(&flag);
    option.value = flag != 0;
    flag = referenceFlag.value ? 1 : 0;
    m_data->get_UseCentroid(&flag);
    referenceFlag.value = flag != 0;
    // Derived, not read: flag on gives mode 0, flag off gives mode 1, and CompareReference works
    // from the mode.
    referenceMode.value = referenceFlag.value ? 0 : 1;
    LONG kind = referenceKind.value;
    m_data->get_ReferenceKind(&kind);
    referenceKind.value = kind;
    VARIANT array;
    VariantInit(&array);
    ReadSeedFeatures(m_data.Get(), *this);
    // Only the number of values is kept here: 12 coordinates are four positions and give an
    // instance count of 5, an empty table gives 1. The array is released and fetched again in
    // ReadPositions.
    LONG coordinates = 0;
    m_data->GetCoordinates(&coordinates, &array);
    VariantClear(&array);
    instanceCount.value = coordinates / kCoordinatesPerPosition + 1;
    return true;
}

bool modKvTablePattern::WriteParams() {
    if (!m_data)
        return false;
    return ApplyDefinition(m_data, SUCCEEDED(m_data->put_GeometryPattern(option.value ? 1 : 0)));
}

void modKvTablePattern::CopyParams(modFeature* source) {
    if (modKvTablePattern* from = TablePatternOf(source))
        CopyUnlessSkipped(option, from->option);
}

double modKvTablePattern::CompareParams(modFeature* other, dnCompareList* list) {
    modKvTablePattern* theirs = TablePatternOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareSeedParams(*this, *theirs, kMsgSeedFeatureCount, kMsgTablePatternSeedFeatures, list, &compared,
                      &equal);
    // One seed body on either side leaves the option out of both the score and the rows.
    if (seedBodyCount.value == 0 && theirs->seedBodyCount.value == 0)
        CompareParam(kMsgTablePatternOption, option, theirs->option, list, &compared, &equal, 0);
    // Without a list the flag counts in the score but adds no row; the row comes from the mode
    // below, which is derived from the flag.
    CompareParam(CString(), referenceFlag, theirs->referenceFlag, nullptr, &compared, &equal, CString());
    CompareEnumParam(kMsgPatternReferenceMode, referenceMode, theirs->referenceMode, list, &compared, &equal,
                     GetParamLabelMap(kMapReferenceMode));
    CompareParam(kMsgTablePatternInstanceCount, instanceCount, theirs->instanceCount, list, &compared,
                 &equal);
    return ScoreOf(compared, equal);
}

double modKvTablePattern::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvTablePattern* theirs = TablePatternOf(other);
    return CompareSeedReferences(
        *this, theirs, m_data.Get(), theirs ? theirs->m_data.Get() : nullptr,
        {kMsgSeedFaceCount, kMsgSeedFaceRow, true}, 3,
        [&] {
            // The sum of three part scores, not their average.
            return CompareReferencePoint(theirs, list) + CompareReference(theirs, list) +
                   ComparePositions(theirs, list);
        },
        list);
}

// Needs `other` and a definition on both sides, since it calls through them directly. The two
// smart pointers keep the point objects alive while their raw pointers are compared.
double modKvTablePattern::CompareReferencePoint(modKvTablePattern* other, dnCompareList* list) {
    kv::ComPtr<IDispatch> pointA;
    kv::ComPtr<IDispatch> pointB;
    LONG kind = -1;
    m_data->GetReferencePoint(&pointA, &kind);
    other->m_data->GetReferencePoint(&pointB, &kind);
    double compared = 0;
    double equal = 0;
    CompareDispatchParam(modParam<IDispatch*>(pointA.Get()), modParam<IDispatch*>(pointB.Get()), list,
                         &compared, &equal, GetDocument(), other->GetDocument());
    return ScoreOf(compared, equal);
}

double modKvTablePattern::CompareReference(modKvTablePattern* other, dnCompareList* list) {
    return ComparePatternReferences(
        {referenceMode, referenceKind, ReferenceOf(m_data.Get())},
        {other->referenceMode, other->referenceKind, ReferenceOf(other->m_data.Get())}, kMsgTablePatternGroup,
        list);
}

void modKvTablePattern::ReadPositions() {
    ClearPositions();
    if (!m_data)
        return;
    double base[kCoordinatesPerPosition] = {0, 0, 0};
    // Without a base point the flag stays false and the list begins with the first table
    // coordinate.
    if (SUCCEEDED(m_data->GetBasePoint(&base[0], &base[1], &base[2]))) {
        for (double value : base)
            positions.Add(new modParam<double>(value));
        positionsHaveBase = true;
    }
    LONG count = 0;
    VARIANT array;
    VariantInit(&array);
    m_data->GetCoordinates(&count, &array);
    if ((V_VT(&array) & VT_ARRAY) && V_ARRAY(&array)) {
        SAFEARRAY* items = V_ARRAY(&array);
        // The host reports a count beside the array; the smaller of the two bounds the loop, which
        // keeps it inside the array when they disagree.
        const LONG held = std::min<LONG>(count, static_cast<LONG>(kv::com::SafeArrayCount(items)));
        // A SAFEARRAY may start at an index other than 0, so elements are addressed from its lower
        // bound.
        LONG low = 0;
        SafeArrayGetLBound(items, 1, &low);
        for (LONG i = 0; i < held; ++i) {
            VARIANT element;
            VariantInit(&element);
            if (SUCCEEDED(kv::com::SafeArrayGetAs(items, low + i, VT_R8, &element)))
                positions.Add(new modParam<double>(V_R8(&element)));
            VariantClear(&element);
        }
    }
    VariantClear(&array);
}

double modKvTablePattern::ComparePositions(modKvTablePattern* other, dnCompareList* list) {
    if (!other || !m_data || !other->m_data)
        return 0.0;
    // Both lists are emptied and refilled, so pointers to entries of an earlier reading are
    // invalid from here on.
    ReadPositions();
    other->ReadPositions();
    // A table whose base point is missing would pair its first instance with the other's base
    // point: both base points are then left out.
    const bool bothBases = positionsHaveBase && other->positionsHaveBase;
    // Example: nine values with a base point against six without give starts 3 and 0, and min(6,
    // 6) / 3 = 2 pairs, instance against instance.
    const int myStart = positionsHaveBase && !bothBases ? kCoordinatesPerPosition : 0;
    const int theirStart = other->positionsHaveBase && !bothBases ? kCoordinatesPerPosition : 0;
    // The shorter table sets the number of pairs. Surplus positions are not counted here; a
    // differing table length shows in the instance count of CompareParams.
    const int n = std::min(positions.GetSize() - myStart, other->positions.GetSize() - theirStart) /
                  kCoordinatesPerPosition;
    double compared = 0;
    double equal = 0;
    const int kind = 10;
    for (int i = 0; i < n; ++i) {
        const int a = myStart + i * kCoordinatesPerPosition;
        const int b = theirStart + i * kCoordinatesPerPosition;
        const dnposition mine{PositionValue(positions, a), PositionValue(positions, a + 1),
                              PositionValue(positions, a + 2)};
        const dnposition theirs{PositionValue(other->positions, b), PositionValue(other->positions, b + 1),
                                PositionValue(other->positions, b + 2)};
        CString name;
        // The index counts compared triplets from 0, so when both base points are present [0] is
        // the base point and [1] the first table position.
        if (list)
            name = GetMessageText(kMsgTablePatternPosition) + FormatWithOneInt(L"[%d]", i);
        ComparePositionParam(name, modParam<dnposition>(mine), modParam<dnposition>(theirs), list, &compared,
                             &equal, CString(), &kind);
    }
    return ScoreOf(compared, equal);
}
