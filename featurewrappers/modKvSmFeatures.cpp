// The sheet-metal feature, its flat pattern and the lofted bend.
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvSmShared.h"
#include "featurewrappers/modRefEntity.h"
#include "framework/controls/dnUnits.h"
#include "host/api/IFeature.h"

#include <cmath>
#include <vector>

using namespace sm;

// ---- sheet-metal feature ----

modKvSheetMetal::modKvSheetMetal(modFeature* record) : modKvFeature(record) {
    data.Attach(static_cast<ISheetMetalData*>(QueryDefinition(record, IID_ISheetMetalData)));
    if (data)
        ReadParams();
}

modKvSheetMetal::~modKvSheetMetal() {
    // The allowance object belongs to this wrapper from the moment ReadBendAllowance stores it.
    delete bendAllowance.value;
}

bool modKvSheetMetal::ReadParams() {
    if (!data) {
        // These fallbacks leave automatic relief off, so the relief type of 4 is not used by
        // CompareParams or WriteParams unless the flag is changed later.
        bendRadius.value = 0.0;
        thickness.value = 0.0;
        reliefRatio.value = 0.0;
        fixedEntityPresent.value = false;
        autoRelief.value = false;
        reliefType.value = 4;
        return false;
    }
    bendRadius.value = GetDouble<ISheetMetalData>(data, &ISheetMetalData::get_BendRadius, 0.0);
    thickness.value = GetDouble<ISheetMetalData>(data, &ISheetMetalData::get_Thickness, 0.0);
    // Read without a condition, because this feature has no default-allowance flag here.
    // CompareParams and WriteParams likewise use the allowance in every case.
    ReadBendAllowance(data.Get(), bendAllowance);
    autoRelief.value = GetBool<ISheetMetalData>(data, &ISheetMetalData::get_AutoRelief, false);
    // Relief values exist only with automatic relief, and the ratio only for types 1 and 3. With
    // type 2 the type is read and reliefRatio keeps its earlier value.
    if (autoRelief.value) {
        reliefType.value = GetLong<ISheetMetalData>(data, &ISheetMetalData::get_ReliefType, 4);
        if (reliefType.value == 1 || reliefType.value == 3)
            reliefRatio.value = GetDouble<ISheetMetalData>(data, &ISheetMetalData::get_ReliefRatio, 0.0);
    }
    return true;
}

bool modKvSheetMetal::WriteParams() {
    if (!data)
        return false;
    Writer put;
    put(data->put_BendRadius(bendRadius.value));
    WriteBendAllowance(data.Get(), bendAllowance.value, GetDocument(), put);
    put(data->put_AutoRelief(Flag(autoRelief.value)));
    // The conditions match those in ReadParams, so a relief type or ratio is sent only in the
    // cases where it would also be read. The thickness is not among the values written.
    if (autoRelief.value) {
        put(data->put_ReliefType(reliefType.value));
        if (reliefType.value == 1 || reliefType.value == 3)
            put(data->put_ReliefRatio(reliefRatio.value));
    }
    return ApplyAndCheck(this, data, put.accepted);
}

double modKvSheetMetal::CompareParams(modFeature* other, dnCompareList* list) {
    modKvSheetMetal* b = WrapperOf<modKvSheetMetal>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    CompareParam(604, bendRadius, b->bendRadius, list, &compared, &equal, 0, &kLength);
    CompareParam(842, thickness, b->thickness, list, &compared, &equal, 0, &kLength);
    CompareBendAllowances(bendAllowance.value, b->bendAllowance.value, list, &compared, &equal);
    CompareParam(844, autoRelief, b->autoRelief, list, &compared, &equal, 0);
    // If only one side has automatic relief, row 844 records that and the type and ratio are left
    // out, as they were not read for the other side.
    if (autoRelief.value && b->autoRelief.value) {
        CompareEnumParam(846, reliefType, b->reliefType, list, &compared, &equal, Map(kMapReliefType), -1);
        if (reliefType.value != 2 && b->reliefType.value != 2)
            CompareParam(845, reliefRatio, b->reliefRatio, list, &compared, &equal, 0, nullptr);
    }
    return ScoreOf(compared, equal);
}

// Besides scoring, this fills fixedEntityPresent in both wrappers, so the other record's wrapper
// is changed as well. With a definition, ReadParams does not set that field.
double modKvSheetMetal::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvSheetMetal* b = WrapperOf<modKvSheetMetal>(other);
    const modReferenceGate gate(*this, b, data, b ? b->data : nullptr, 1.0,
                                modReferenceGate::Order::OtherFirst);
    // An open gate is what permits the unchecked use of b and both definitions below.
    if (!gate.open)
        return gate.score;
    kv::ComPtr<IDispatch> entityA, entityB;
    LONG kind = -1;
    // True only when the call succeeded and also produced an entity. The order matters: the
    // pointer is tested after the call has had its chance to fill it.
    fixedEntityPresent.value = SUCCEEDED(data->GetFixedEntity(entityA.GetAddressOf(), &kind)) && entityA;
    b->fixedEntityPresent.value =
        SUCCEEDED(b->data->GetFixedEntity(entityB.GetAddressOf(), &kind)) && entityB;
    // The fields are members that live on between comparisons, so their modes are set to equal
    // along with the fresh values before the row is compared.
    fixedEntityPresent.mode = kModeEqual;
    b->fixedEntityPresent.mode = kModeEqual;
    double compared = 0, equal = 0;
    CompareParam(843, fixedEntityPresent, b->fixedEntityPresent, list, &compared, &equal, 0);
    // Needs an entity on both sides. When only one side has one, the presence row above already
    // counts the difference.
    if (entityA && entityB) {
        modRefEntity x(entityA.Get()), y(entityB.Get());
        x.CompareTo(y, 843, list, &compared, &equal);
    }
    return ScoreOf(compared, equal);
}

// ---- flat pattern ----

modKvFlatPattern::modKvFlatPattern(modFeature* record) : modKvFeature(record) {
    data.Attach(static_cast<IFlatPatternData*>(QueryDefinition(record, IID_IFlatPatternData)));
    if (data)
        ReadParams();
}

modKvFlatPattern::~modKvFlatPattern() {
    FreeNameList(bendNames.value);
}

// Reads in stages and stops early: the options, then the corner relief, then the corner treatment.
// The two read flags record how far it got, and WriteParams uses them to decide which groups it
// may send.
bool modKvFlatPattern::ReadParams() {
    if (!data)
        return false;
    ReadBendNames(this, bendNames, bendCount, L"UiBend");
    optionA.value = GetBool<IFlatPatternData>(data, &IFlatPatternData::get_OptionA, true);
    optionC.value = GetBool<IFlatPatternData>(data, &IFlatPatternData::get_OptionC, true);
    optionB.value = GetBool<IFlatPatternData>(data, &IFlatPatternData::get_OptionB, true);
    // Cleared before the first early return, so that a repeated read which stops sooner does not
    // keep the flags of the previous one.
    reliefRead = false;
    treatmentRead = false;
    VARIANT_BOOL answered = 0, value = 0;
    data->GetCornerRelief(&answered, &value);
    // A VARIANT_BOOL is true as -1, so it is tested against 0 and not against 1. The variable
    // starts at 0, and a call that sets nothing therefore reads as no relief.
    cornerRelief.value = value != 0;
    // Without corner relief the treatment is not queried either, and both read flags stay false.
    if (!cornerRelief.value)
        return true;
    reliefRead = true;
    reliefType.value = GetLong<IFlatPatternData>(data, &IFlatPatternData::get_ReliefType, 0);
    ratioInUse.value = GetBool<IFlatPatternData>(data, &IFlatPatternData::get_RatioInUse, false);
    // Only the measure in use is fetched. The other field keeps its earlier value, and WriteParams
    // chooses by the same flag.
    if (ratioInUse.value)
        reliefRatio.value = GetDouble<IFlatPatternData>(data, &IFlatPatternData::get_Ratio, 1.0);
    else
        reliefSize.value = GetDouble<IFlatPatternData>(data, &IFlatPatternData::get_Size, 1.0);
    // The two variables are reused, so they are cleared to keep the relief answer from passing for
    // the treatment answer if the next call sets nothing.
    answered = 0;
    value = 0;
    data->GetCornerTreatment(&answered, &value);
    cornerTreatment.value = value != 0;
    // Set before the value is tested, because a treatment that is switched off is also something
    // that was read and may be written back.
    treatmentRead = true;
    if (!cornerTreatment.value)
        return true;
    cornerType.value = GetLong<IFlatPatternData>(data, &IFlatPatternData::get_CornerType, 0);
    // The host has one size, while the wrapper keeps a field for each type. A size of 0.002 with
    // type 2 goes into secondCornerSize and leaves firstCornerSize alone; with a type other than 1
    // or 2 it is dropped.
    const double size = GetDouble<IFlatPatternData>(data, &IFlatPatternData::get_CornerSize, 1.0);
    if (cornerType.value == 1)
        firstCornerSize.value = size;
    else if (cornerType.value == 2)
        secondCornerSize.value = size;
    return true;
}

bool modKvFlatPattern::WriteParams() {
    if (!data)
        return false;
    Writer put;
    put(data->put_OptionA(Flag(optionA.value)));
    put(data->put_OptionC(Flag(optionC.value)));
    put(data->put_OptionB(Flag(optionB.value)));
    put(data->put_CornerRelief(Flag(cornerRelief.value)));
    // Groups whose values were never read hold defaults, not the host's values: they are left as
    // the host has them.
    if (treatmentRead) {
        put(data->put_CornerTreatment(Flag(cornerTreatment.value)));
        // The type decides which field supplies the single host size. For a type other than 1 or 2
        // only the treatment flag is sent, and the host keeps its type and size.
        if (cornerTreatment.value && (cornerType.value == 1 || cornerType.value == 2)) {
            put(data->put_CornerType(cornerType.value));
            put(data->put_CornerSize(cornerType.value == 1 ? firstCornerSize.value : secondCornerSize.value));
        }
    }
    if (reliefRead) {
        put(data->put_ReliefType(reliefType.value));
        put(data->put_RatioInUse(Flag(ratioInUse.value)));
        if (ratioInUse.value)
            put(data->put_Ratio(reliefRatio.value));
        else
            put(data->put_Size(reliefSize.value));
    }
    return ApplyAndCheck(this, data, put.accepted);
}

double modKvFlatPattern::CompareParams(modFeature* other, dnCompareList* list) {
    modKvFlatPattern* b = WrapperOf<modKvFlatPattern>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    CompareParam(851, optionA, b->optionA, list, &compared, &equal, 0);
    CompareParam(910, optionC, b->optionC, list, &compared, &equal, 0);
    CompareParam(852, optionB, b->optionB, list, &compared, &equal, 0);
    CompareParam(902, cornerRelief, b->cornerRelief, list, &compared, &equal, 0);
    if (cornerRelief.value && b->cornerRelief.value) {
        CompareEnumParam(903, reliefType, b->reliefType, list, &compared, &equal, Map(kMapFlatRelief), -1);
        CompareParam(904, ratioInUse, b->ratioInUse, list, &compared, &equal, 0);
        // Ratios are compared when both sides use one. Sizes need more: both sides must use a size
        // and have the same relief type, because the row's label depends on that type.
        if (ratioInUse.value && b->ratioInUse.value) {
            CompareParam(905, reliefRatio, b->reliefRatio, list, &compared, &equal, 0, nullptr);
        } else if (!ratioInUse.value && !b->ratioInUse.value && reliefType.value == b->reliefType.value) {
            const int type = reliefType.value;
            // Type 1 is labelled 906, and types 0 and 2 share 907. A type outside 0 to 2 has no
            // label and adds no size row.
            if (type >= 0 && type <= 2)
                CompareParam(type == 1 ? 906 : 907, reliefSize, b->reliefSize, list, &compared, &equal, 0,
                             &kLength);
        }
    }
    CompareParam(853, cornerTreatment, b->cornerTreatment, list, &compared, &equal, 0);
    if (cornerTreatment.value && b->cornerTreatment.value) {
        CompareEnumParam(908, cornerType, b->cornerType, list, &compared, &equal, Map(kMapCornerSize), -1);
        // With different types the sizes sit in different fields, so only row 908 records the
        // difference.
        if (cornerType.value == b->cornerType.value) {
            if (cornerType.value == 1)
                CompareParam(837, firstCornerSize, b->firstCornerSize, list, &compared, &equal, 0, &kLength);
            else if (cornerType.value == 2)
                CompareParam(834, secondCornerSize, b->secondCornerSize, list, &compared, &equal, 0,
                             &kLength);
        }
    }
    CompareParam(911, bendCount, b->bendCount, list, &compared, &equal);
    CompareStringArrayParam(912, bendNames, b->bendNames, list, &compared, &equal);
    return ScoreOf(compared, equal);
}

double modKvFlatPattern::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvFlatPattern* b = WrapperOf<modKvFlatPattern>(other);
    const modReferenceGate gate(*this, b, data, b ? b->data : nullptr, 0.0,
                                modReferenceGate::Order::OtherFirst);
    // A closed gate returns its own score. This class passes 0.0 to the gate where the sheet-metal
    // feature passes 1.0.
    if (!gate.open)
        return gate.score;
    kv::ComPtr<IDispatch> entityA, entityB;
    LONG kind = -1;
    data->GetFixedEntity(entityA.GetAddressOf(), &kind);
    b->data->GetFixedEntity(entityB.GetAddressOf(), &kind);
    double compared = 0, equal = 0;
    // The entities are passed on without a null check, unlike in the sheet-metal comparison, so
    // row 854 is left to modRefEntity even when a side has none.
    modRefEntity x(entityA.Get()), y(entityB.Get());
    x.CompareTo(y, 854, list, &compared, &equal);
    return ScoreOf(compared, equal);
}

// ---- lofted bend ----

namespace {

/// The factor from metres to the document's length unit; 0 when the document gives no unit.
double LengthFactor(IModelDoc* document) {
    dnKvLengthUnit unit(document);
    const double factor = unit.GetConversionFactor();
    // A factor that is not positive becomes 0, which gives callers one value to test before they
    // divide by it.
    return factor > 0 ? factor : 0.0;
}

} // namespace

modKvLoftedBend::modKvLoftedBend(modFeature* record) : modKvFeature(record) {
    // A null record leaves the wrapper without a definition; the read, write and reference methods
    // all test for that first.
    if (!record)
        return;
    data.Attach(static_cast<ILoftedBendData*>(QueryDefinition(record, IID_ILoftedBendData)));
    if (data)
        ReadParams();
}

modKvLoftedBend::~modKvLoftedBend() = default;

bool modKvLoftedBend::ReadParams() {
    if (!data)
        return false;
    flipSide.value = GetBool<ILoftedBendData>(data, &ILoftedBendData::get_FlipSide, false);
    thickness.value = GetDouble<ILoftedBendData>(data, &ILoftedBendData::get_Thickness, 0.0);
    subdivide.value = GetBool<ILoftedBendData>(data, &ILoftedBendData::get_Subdivide, false);
    // The subdivision values are read only when the bend is subdivided. Otherwise they keep what
    // they held, and the read still counts as successful.
    if (!subdivide.value)
        return true;
    subdivisionType.value = GetLong<ILoftedBendData>(data, &ILoftedBendData::get_SubdivisionType, 0);
    int count = 0;
    data->get_SubdivisionCount(&count);
    subdivisionCount.value = count;
    // Held in the document's unit at full precision: a write converts it back exactly.
    const double metres = GetDouble<ILoftedBendData>(data, &ILoftedBendData::get_SubdivisionLength, 0.0);
    // With a factor of 1000, a length of 0.025 metres is held as 25. With a factor of 0 the length
    // becomes 0, and WriteParams then does not send it.
    subdivisionLength.value = metres * LengthFactor(GetDocument());
    return true;
}

bool modKvLoftedBend::WriteParams() {
    if (!data)
        return false;
    Writer put;
    put(data->put_FlipSide(Flag(flipSide.value)));
    put(data->put_Thickness(thickness.value));
    if (subdivide.value) {
        put(data->put_SubdivisionType(subdivisionType.value));
        // The type selects the one measure that is sent: the count for type 0, the length for type
        // 1, and neither for other types.
        if (subdivisionType.value == 0) {
            put(data->put_SubdivisionCount(static_cast<int>(subdivisionCount.value)));
        } else if (subdivisionType.value == 1) {
            const double factor = LengthFactor(GetDocument());
            // Guards the division. Without a usable unit the length cannot be turned back into
            // metres, so the host keeps its own. With a factor of 1000, a held 25 is sent as
            // 0.025.
            if (factor > 0)
                put(data->put_SubdivisionLength(subdivisionLength.value / factor));
        }
    }
    return ApplyAndCheck(this, data, put.accepted);
}

// Scores only the thickness and the flipped side; the subdivision values add no rows.
double modKvLoftedBend::CompareParams(modFeature* other, dnCompareList* list) {
    modKvLoftedBend* b = WrapperOf<modKvLoftedBend>(other);
    if (!b)
        return 0.0;
    double compared = 0, equal = 0;
    CompareParam(842, thickness, b->thickness, list, &compared, &equal, 0, &kLength);
    CompareEnumParam(449, flipSide, b->flipSide, list, &compared, &equal, Map(kMapYesNo), -1);
    return ScoreOf(compared, equal);
}

double modKvLoftedBend::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvLoftedBend* b = WrapperOf<modKvLoftedBend>(other);
    // Here a missing wrapper or definition is tested before the child flags, so it gives 0.0 even
    // when a child is flagged.
    if (!data || !b || !b->data)
        return 0.0;
    if (AnyChildFlagged() != 0 || b->AnyChildFlagged() != 0)
        return 1.0;
    modSelectionAccess mine(data, GetDocument()), theirs(b->data, b->GetDocument());
    if (!mine.Granted() || !theirs.Granted())
        return 1.0;
    double compared = 0, equal = 0;
    LONG countA = 0, countB = 0;
    data->GetProfileCount(&countA);
    b->data->GetProfileCount(&countB);
    // Profiles are matched by position, which only makes sense for equal counts. With differing
    // counts or none at all, no row is added for them.
    if (countA == countB && countA > 0) {
        const auto a = EntityList<ILoftedBendData>(data, &ILoftedBendData::GetProfiles);
        const auto c = EntityList<ILoftedBendData>(b->data, &ILoftedBendData::GetProfiles);
        for (LONG i = 0; i < countA; ++i) {
            // The loop runs to the host's count while the lists may hold fewer entries, so the
            // index is checked and a missing entry becomes null instead of reading past the end.
            IDispatch* p = i < static_cast<LONG>(a.size()) ? a[static_cast<std::size_t>(i)].Get() : nullptr;
            IDispatch* q = i < static_cast<LONG>(c.size()) ? c[static_cast<std::size_t>(i)].Get() : nullptr;
            modRefEntity x(p), y(q);
            const CString label = NumberedCaption(263, static_cast<int>(i) + 1, false, list);
            // The running totals are noted so that the outcome of this one pair can be told apart
            // from the pairs before it.
            const double comparedBefore = compared, equalBefore = equal;
            x.CompareTo(y, label, list, &compared, &equal);
            // Equal growth in both tallies means that this pair showed no mismatch, and only then
            // is the sketch placement compared too. Going from 2 and 2 to 3 and 3 passes, while 3
            // and 2 does not. A pair that added nothing also passes.
            if (compared - comparedBefore == equal - equalBefore)
                x.CompareSketchPlacement(y, label, list, &compared, &equal);
        }
    }
    return ScoreOf(compared, equal);
}
