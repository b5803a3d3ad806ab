/*
 * Moves the settings of five kinds of sheet-metal feature between their wrappers and parameter
 * rows: edge flanges, hems, jogs, miter flanges and flat patterns. In each class BuildParams adds
 * the rows, LoadValues fills them from the wrapper and StoreFeatureValues writes them back, with
 * bare row ids as the link between the three. Some rows are helper switches computed on load from
 * other members; they gate further rows and are not stored. Edge flanges and jogs also decide row
 * by row whether a value that depends on an end condition may pass to the target.
 */
#include "tools/featurebrush/painters/modKvfptFlanges.h"

#include "featurewrappers/modKvSmWrappers.h"

namespace {

// The value-text maps, value to message id.
const dnParamLabelMap* EndTexts() {
    // In this and the following functions the map is a function-local static: built once, then
    // returned by the same address, so rows can refer to it after BuildParams has ended.
    static const fptValueTexts texts{{1, 516}, {2, 517}, {3, 518}, {4, 519}, {5, 520}};
    return &texts;
}
// Shared by rows 766 and 773 of the edge flange and row 736 of the jog, so a change here shows in
// both features.
const dnParamLabelMap* OptionTexts() {
    static const fptValueTexts texts{{0, 514}, {1, 515}};
    return &texts;
}
const dnParamLabelMap* DistanceTexts() {
    static const fptValueTexts texts{{1, 529}, {2, 530}};
    return &texts;
}
// Serves both edge flange row 768 and miter flange row 803. The message ids do not run in step
// with the values (3 gives 523, 4 gives 528, 5 gives 704), so they cannot be computed from an
// offset.
const dnParamLabelMap* PositionTexts() {
    static const fptValueTexts texts{{1, 521}, {2, 522}, {3, 523}, {4, 528}, {5, 704}};
    return &texts;
}
// Used by the edge flange (776) and the miter flange (810). Value 2 is the one that both
// LoadValues methods treat apart when they set the relief switches.
const dnParamLabelMap* ReliefTexts() {
    static const fptValueTexts texts{{1, 524}, {2, 525}, {3, 526}, {4, 527}};
    return &texts;
}
const dnParamLabelMap* ReliefShapeTexts() {
    static const fptValueTexts texts{{1, 531}, {2, 532}};
    return &texts;
}
const dnParamLabelMap* HemSideTexts() {
    static const fptValueTexts texts{{0, 533}, {1, 534}};
    return &texts;
}
// Values 0 to 3 each turn on some size rows in modKvfptHem::LoadValues; value 4 turns on none.
const dnParamLabelMap* HemTypeTexts() {
    static const fptValueTexts texts{{0, 547}, {1, 548}, {2, 549}, {3, 550}, {4, 551}};
    return &texts;
}
const dnParamLabelMap* JogOffsetTexts() {
    static const fptValueTexts texts{{1, 535}, {2, 536}, {3, 537}, {4, 538}, {5, 539}};
    return &texts;
}
const dnParamLabelMap* JogDimensionTexts() {
    static const fptValueTexts texts{{1, 544}, {2, 545}, {3, 546}};
    return &texts;
}
const dnParamLabelMap* JogPositionTexts() {
    static const fptValueTexts texts{{1, 540}, {2, 541}, {3, 542}, {4, 543}};
    return &texts;
}
const dnParamLabelMap* CornerTexts() {
    static const fptValueTexts texts{{2, 831}, {1, 832}};
    return &texts;
}
const dnParamLabelMap* FlatReliefTexts() {
    static const fptValueTexts texts{{0, 899}, {1, 900}, {2, 901}};
    return &texts;
}

// The initializers are positional: five consecutive ids alternate with the four that follow them,
// as in 786, 791, 787, 792. Each block starts right after the last row id of its class (785, 720,
// 741 and 817), so a new row in one of these classes needs an id outside both ranges.
constexpr fptAllowanceIds kEdgeFlangeAllowance{786, 791, 787, 792, 788, 793, 789, 794, 790};
constexpr fptAllowanceIds kHemAllowance{721, 726, 722, 727, 723, 728, 724, 729, 725};
constexpr fptAllowanceIds kJogAllowance{742, 747, 743, 748, 744, 749, 745, 750, 746};
constexpr fptAllowanceIds kMiterAllowance{818, 823, 819, 824, 820, 825, 821, 826, 822};

/// The copy's parameter `id` is painted from the source's: value and state, and `enabled` 1.
void CopyEnabled(const modfptFeature* source, modfptFeature* copy, int id) {
    // The copy's row is dereferenced without a test of its own, so success of fptCopyFrom has to
    // mean that the copy owns this id. Setting enabled matters because BuildParams may have added
    // the target's row as disabled, going by the target's own second end condition.
    if (fptCopyFrom(source->FindParam(id), copy, id))
        copy->FindParam(id)->enabled = 1;
}

// Offsets up to this size count as zero, so a rounding remainder such as 1e-12 does not turn on
// the relief group, while 0.002 does.
constexpr double kMiterGapFloor = 1e-9;

} // namespace

// ---- edge flanges ----
//
// The wrapper's members in declared order: bools useDefaultRadius, flag479, flag481,
// secondCondition, flag485, reliefRatioOn, customRelief; doubles length, firstDistance,
// flangeAngle, secondDistance, reliefRatio, reliefWidth, reliefDepth; longs firstEndCondition,
// distanceMode, positionCode, secondEndCondition, reliefType, reliefSubtype.

modKvfptEdgeFlange::modKvfptEdgeFlange(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSheetMetalAdapter(hostFeature, document, L"EdgeFlange") {}

// Reads the wrapper while building, because some rows start enabled or disabled according to the
// feature's current second end condition and position code. A null wrapper counts as having no
// second condition.
void modKvfptEdgeFlange::BuildParams() {
    const modKvEdgeFlange* flange = fptWrapperOf<modKvEdgeFlange>(this);
    const bool second = flange && flange->secondCondition.value;
    const int end2 = flange ? flange->secondEndCondition.value : 0;
    // The value rows 772 and 773 start enabled only for second end conditions 1 and 4. With the
    // second condition on and end condition 3, row 771 is enabled but these two are not; with end
    // condition 4 all three are.
    const BYTE withValue = second && (end2 == 1 || end2 == 4) ? 1 : 0;
    // The switches form chains: 783 gates 765 to 767, 784 gates 777, which in turn gates 778, 782
    // gates 779 and 780, and 785 gates 781. The rows from 782 to 785 are helpers, added as
    // disabled. Row 770 starts disabled at position code 5.
    fptAddRows(this, {
                         {761, 830, fptBool},
                         {762, 831, fptDouble, fptKindSwitchOff, 761},
                         {763, 829, fptAngle},
                         {764, 869, fptMappedLong, fptKindCustom, -1, 1, EndTexts()},
                         {783, 0, fptBool, fptKindPlain, -1, 0},
                         {765, 870, fptLength, fptKindSwitchOn, 783},
                         {766, 871, fptMappedByte, fptKindSwitchOn, 783, 1, OptionTexts()},
                         {767, 872, fptMappedLong, fptKindSwitchOn, 783, 1, DistanceTexts()},
                         {768, 873, fptMappedLong, fptKindPlain, -1, 1, PositionTexts()},
                         {769, 874, fptBool},
                         {770, 875, fptBool, fptKindPlain, -1,
                          BYTE(flange && flange->positionCode.value == 5 ? 0 : 1)},
                         {771, 876, fptMappedLong, fptKindCustom, -1, BYTE(second ? 1 : 0), EndTexts()},
                         {772, 877, fptLength, fptKindCustom, -1, withValue},
                         {773, 879, fptMappedByte, fptKindCustom, -1, withValue, OptionTexts()},
                         {775, 886, fptBool},
                         {776, 887, fptMappedLong, fptKindSwitchOn, 775, 1, ReliefTexts()},
                         {784, 0, fptBool, fptKindPlain, -1, 0},
                         {777, 880, fptBool, fptKindSwitchOn, 784},
                         {778, 881, fptDouble, fptKindSwitchOn, 777},
                         {782, 0, fptBool, fptKindPlain, -1, 0},
                         {779, 882, fptLength, fptKindSwitchOn, 782},
                         {780, 883, fptLength, fptKindSwitchOn, 782},
                         {785, 0, fptBool, fptKindPlain, -1, 0},
                         {781, 884, fptMappedLong, fptKindSwitchOn, 785, 1, ReliefShapeTexts()},
                         {774, 885, fptBool},
                     });
    // The allowance rows come after the table because they hang on row 774, which is its last
    // entry.
    fptAddAllowanceRows(this, kEdgeFlangeAllowance, 774);
    modKvfptFeature::BuildParams();
}

void modKvfptEdgeFlange::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvEdgeFlange* f = fptWrapperOf<modKvEdgeFlange>(this);
    if (!f)
        return;
    fptLoadFlag(this, 761, f->useDefaultRadius.value);
    fptLoadDouble(this, 762, f->length.value);
    fptLoadDouble(this, 763, f->flangeAngle.value);
    fptLoadInt(this, 764, f->firstEndCondition.value);
    // Helper for distance rows 765 to 767, which apply only under first end condition 1.
    fptLoadFlag(this, 783, f->firstEndCondition.value == 1);
    fptLoadDouble(this, 765, f->firstDistance.value);
    fptLoadFlag(this, 766, f->flag479.value);
    fptLoadInt(this, 767, f->distanceMode.value);
    fptLoadInt(this, 768, f->positionCode.value);
    fptLoadFlag(this, 769, f->flag481.value);
    fptLoadFlag(this, 770, f->secondCondition.value);
    fptLoadInt(this, 771, f->secondEndCondition.value);
    fptLoadDouble(this, 772, f->secondDistance.value);
    fptLoadFlag(this, 773, f->flag485.value);
    const bool relief = f->customRelief.value;
    fptLoadFlag(this, 775, relief);
    fptLoadInt(this, 776, f->reliefType.value);
    // Relief type 2 uses the shape row; the other types use ratio or sizes. With relief on and
    // type 1, 784 is on, and 782 is on only while the ratio is off. With type 2, just 785 is on.
    // With relief off, all three are off, whatever the type member still holds.
    const bool notTwo = relief && f->reliefType.value != 2;
    fptLoadFlag(this, 784, notTwo);
    fptLoadFlag(this, 777, f->reliefRatioOn.value);
    fptLoadDouble(this, 778, f->reliefRatio.value);
    // Ratio and explicit width and depth exclude each other, so this switch is the opposite of the
    // ratio flag within the same relief types.
    fptLoadFlag(this, 782, notTwo && !f->reliefRatioOn.value);
    fptLoadDouble(this, 779, f->reliefWidth.value);
    fptLoadDouble(this, 780, f->reliefDepth.value);
    fptLoadFlag(this, 785, relief && f->reliefType.value == 2);
    fptLoadInt(this, 781, f->reliefSubtype.value);
    fptLoadFlag(this, 774, f->customBendAllowance.value);
    fptLoadAllowance(this, kEdgeFlangeAllowance, f->bendAllowance.value, f->customBendAllowance.value);
}

// Writes the rows that mirror a wrapper member. Helper switches 782 to 785 are left out, since
// LoadValues derives them from the end condition and relief members, which are stored through
// their own rows.
void modKvfptEdgeFlange::StoreFeatureValues() {
    modKvEdgeFlange* f = fptWrapperOf<modKvEdgeFlange>(this);
    if (!f)
        return;
    fptStoreFlag(this, 761, f->useDefaultRadius);
    fptStoreDouble(this, 762, f->length);
    fptStoreDouble(this, 763, f->flangeAngle);
    fptStoreInt(this, 764, f->firstEndCondition);
    fptStoreDouble(this, 765, f->firstDistance);
    fptStoreFlag(this, 766, f->flag479);
    fptStoreInt(this, 767, f->distanceMode);
    fptStoreInt(this, 768, f->positionCode);
    fptStoreFlag(this, 769, f->flag481);
    fptStoreFlag(this, 770, f->secondCondition);
    fptStoreInt(this, 771, f->secondEndCondition);
    fptStoreDouble(this, 772, f->secondDistance);
    fptStoreFlag(this, 773, f->flag485);
    fptStoreFlag(this, 775, f->customRelief);
    fptStoreInt(this, 776, f->reliefType);
    fptStoreFlag(this, 777, f->reliefRatioOn);
    fptStoreDouble(this, 778, f->reliefRatio);
    fptStoreDouble(this, 779, f->reliefWidth);
    fptStoreDouble(this, 780, f->reliefDepth);
    fptStoreInt(this, 781, f->reliefSubtype);
    fptStoreFlag(this, 774, f->customBendAllowance);
    // Unlike the load call, this one takes no switch: customBendAllowance has just been stored
    // through row 774.
    fptStoreAllowance(this, kEdgeFlangeAllowance, f->bendAllowance.value);
}

bool modKvfptEdgeFlange::InitCustomParam(modfptParam* param) {
    // The five custom rows start as set; PaintCustomParam later decides for each whether the
    // source's value goes through. Other kinds keep their state.
    if (param && param->kind == fptKindCustom)
        param->state = fptStateSet;
    return true;
}

bool modKvfptEdgeFlange::PaintCustomParam(modfptParam* param, modfptFeature* source,
                                          modfptFeature* targetCopy) {
    // False is returned only for a missing source or target. A row that is not custom, or one
    // whose value is held back, still returns true, so true does not mean that something was
    // copied.
    if (!source || !targetCopy)
        return false;
    if (!param || param->kind != fptKindCustom)
        return true;
    const modfptParam* theirs = source->FindParam(param->id);
    // A row that the source does not have cannot be compared, so it is marked as skipped on both
    // sides.
    if (!theirs) {
        fptSkipInBoth(param, targetCopy);
        return true;
    }
    const int value = theirs->HasValue() ? theirs->GetIntegral() : 0;
    switch (param->id) {
    case 764:
        // Only the first end condition's value 1 passes; the rest stays with the target.
        if (theirs->HasValue() && value == 1)
            fptCopyFrom(theirs, targetCopy, 764);
        break;
    case 771:
        if (!fptIsOn(source, 770) || !theirs->HasValue())
            break;
        // Value 1 passes even if the target has no second condition yet. Value 4 passes only onto
        // a target that already has it: source 4 and target 4 copies, source 4 and target 1 does
        // not. Other values stay with the target.
        if (value == 1 || (value == 4 && fptIsOn(targetCopy, 770) && fptValueOf(targetCopy, 771) == 4))
            CopyEnabled(source, targetCopy, 771);
        break;
    case 772:
    case 773: {
        if (!fptIsOn(source, 770) || !fptIsOn(targetCopy, 770))
            break;
        // Both sides must have the same second end condition, or the value would be applied under
        // a condition it was not entered for. The target is read as it stands now, so if row 771
        // has already been painted from 3 to 1, a source with 1 matches.
        const int shared = fptValueOf(source, 771);
        if (shared != fptValueOf(targetCopy, 771))
            break;
        // The distance passes only under condition 4, the flag under 1 and 4. With both sides at
        // 1, row 773 is copied and row 772 keeps the target's distance.
        if ((param->id == 772 && shared == 4) || (param->id == 773 && (shared == 1 || shared == 4)))
            CopyEnabled(source, targetCopy, param->id);
        break;
    }
    default:
        break;
    }
    return true;
}

// ---- hems ----
//
// The wrapper's names: positionCode and hemType are longs 1 and 2; angle, radius, length, gap
// are doubles 1 to 4; customBendAllowance is the bend-allowance switch.

modKvfptHem::modKvfptHem(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSheetMetalAdapter(hostFeature, document, L"Hem") {}

// Each size row hangs on one of three disabled helpers: 717 gates the length, 718 the gap, 719 the
// angle and radius. The rows do not depend on the wrapper; the hem type comes in through
// LoadValues.
void modKvfptHem::BuildParams() {
    fptAddRows(this, {
                         {711, 893, fptMappedLong, fptKindPlain, -1, 1, HemSideTexts()},
                         {712, 894, fptMappedLong, fptKindPlain, -1, 1, HemTypeTexts()},
                         {717, 0, fptBool, fptKindPlain, -1, 0},
                         {713, 895, fptLength, fptKindSwitchOn, 717},
                         {718, 0, fptBool, fptKindPlain, -1, 0},
                         {714, 896, fptLength, fptKindSwitchOn, 718},
                         {719, 0, fptBool, fptKindPlain, -1, 0},
                         {715, 897, fptAngle, fptKindSwitchOn, 719},
                         {716, 898, fptLength, fptKindSwitchOn, 719},
                         {720, 885, fptBool},
                     });
    fptAddAllowanceRows(this, kHemAllowance, 720);
    modKvfptFeature::BuildParams();
}

void modKvfptHem::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvHem* hem = fptWrapperOf<modKvHem>(this);
    if (!hem)
        return;
    const int type = hem->hemType.value;
    fptLoadInt(this, 711, hem->positionCode.value);
    fptLoadInt(this, 712, type);
    // The hem type selects the sizes: type 0 turns on length and gap, type 1 length alone, types 2
    // and 3 angle and radius. All four sizes are loaded regardless, so the switches alone say
    // which of them count.
    fptLoadFlag(this, 717, type == 0 || type == 1);
    fptLoadDouble(this, 713, hem->length.value);
    fptLoadFlag(this, 718, type == 0);
    fptLoadDouble(this, 714, hem->gap.value);
    fptLoadFlag(this, 719, type == 2 || type == 3);
    fptLoadDouble(this, 715, hem->angle.value);
    fptLoadDouble(this, 716, hem->radius.value);
    fptLoadFlag(this, 720, hem->customBendAllowance.value);
    fptLoadAllowance(this, kHemAllowance, hem->bendAllowance.value, hem->customBendAllowance.value);
}

// Helpers 717 to 719 are not written, as they follow from hemType, which is stored through row
// 712.
void modKvfptHem::StoreFeatureValues() {
    modKvHem* hem = fptWrapperOf<modKvHem>(this);
    if (!hem)
        return;
    fptStoreInt(this, 711, hem->positionCode);
    fptStoreInt(this, 712, hem->hemType);
    fptStoreDouble(this, 713, hem->length);
    fptStoreDouble(this, 714, hem->gap);
    fptStoreDouble(this, 715, hem->angle);
    fptStoreDouble(this, 716, hem->radius);
    fptStoreFlag(this, 720, hem->customBendAllowance);
    fptStoreAllowance(this, kHemAllowance, hem->bendAllowance.value);
}

// ---- jogs ----
//
// The wrapper's members in declared order: useDefaultRadius, offsetEndCondition,
// reverseDirection, radius, offsetDistance, dimensionPosition, fixProjectedLength, jogPosition,
// jogAngle, reverseOffset, the sketch, customBendAllowance and the allowance record.

modKvfptJog::modKvfptJog(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSheetMetalAdapter(hostFeature, document, L"Jog") {}

void modKvfptJog::BuildParams() {
    const modKvJog* jog = fptWrapperOf<modKvJog>(this);
    // The current offset end condition sets which custom rows start enabled: 1 enables 734 and
    // 736, 2 enables 736, 4 enables 734 and 735, and other values, or a null wrapper, enable none
    // of the three. PaintCustomParam tests the same values per row, so the two places must be
    // changed together.
    const int end = jog ? jog->offsetEndCondition.value : 0;
    fptAddRows(this,
               {
                   {731, 830, fptBool},
                   {732, 831, fptLength, fptKindSwitchOff, 731},
                   {733, 869, fptMappedLong, fptKindCustom, -1, 1, JogOffsetTexts()},
                   {734, 917, fptLength, fptKindCustom, -1, BYTE(end == 1 || end == 4 ? 1 : 0)},
                   {735, 918, fptBool, fptKindCustom, -1, BYTE(end == 4 ? 1 : 0)},
                   {736, 879, fptBool, fptKindCustom, -1, BYTE(end == 1 || end == 2 ? 1 : 0), OptionTexts()},
                   {737, 919, fptMappedLong, fptKindCustom, -1, 1, JogDimensionTexts()},
                   {738, 920, fptBool},
                   {739, 921, fptMappedLong, fptKindPlain, -1, 1, JogPositionTexts()},
                   {740, 897, fptAngle},
                   {741, 885, fptBool},
               });
    // Row 741 is the switch of the allowance rows and is therefore added before them.
    fptAddAllowanceRows(this, kJogAllowance, 741);
    modKvfptFeature::BuildParams();
}

void modKvfptJog::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvJog* jog = fptWrapperOf<modKvJog>(this);
    if (!jog)
        return;
    fptLoadFlag(this, 731, jog->useDefaultRadius.value);
    fptLoadDouble(this, 732, jog->radius.value);
    fptLoadInt(this, 733, jog->offsetEndCondition.value);
    fptLoadDouble(this, 734, jog->offsetDistance.value);
    fptLoadFlag(this, 735, jog->reverseOffset.value);
    fptLoadFlag(this, 736, jog->reverseDirection.value);
    fptLoadInt(this, 737, jog->dimensionPosition.value);
    fptLoadFlag(this, 738, jog->fixProjectedLength.value);
    fptLoadInt(this, 739, jog->jogPosition.value);
    fptLoadDouble(this, 740, jog->jogAngle.value);
    fptLoadFlag(this, 741, jog->customBendAllowance.value);
    fptLoadAllowance(this, kJogAllowance, jog->bendAllowance.value, jog->customBendAllowance.value);
}

// Each row pairs with the same member as in LoadValues. This class has no helper switches, so all
// rows of its table are written back.
void modKvfptJog::StoreFeatureValues() {
    modKvJog* jog = fptWrapperOf<modKvJog>(this);
    if (!jog)
        return;
    fptStoreFlag(this, 731, jog->useDefaultRadius);
    fptStoreDouble(this, 732, jog->radius);
    fptStoreInt(this, 733, jog->offsetEndCondition);
    fptStoreDouble(this, 734, jog->offsetDistance);
    fptStoreFlag(this, 735, jog->reverseOffset);
    fptStoreFlag(this, 736, jog->reverseDirection);
    fptStoreInt(this, 737, jog->dimensionPosition);
    fptStoreFlag(this, 738, jog->fixProjectedLength);
    fptStoreInt(this, 739, jog->jogPosition);
    fptStoreDouble(this, 740, jog->jogAngle);
    fptStoreFlag(this, 741, jog->customBendAllowance);
    fptStoreAllowance(this, kJogAllowance, jog->bendAllowance.value);
}

bool modKvfptJog::InitCustomParam(modfptParam* param) {
    // Selects by id range where the edge flange selects by kind. The range covers exactly the rows
    // that BuildParams adds as custom, so a custom row with an id outside 733 to 737 would be
    // missed here and in PaintCustomParam.
    if (param && param->id >= 733 && param->id <= 737)
        param->state = fptStateSet;
    return true;
}

bool modKvfptJog::PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) {
    // As in the edge flange, false stands for a missing source or target only; rows outside the
    // range return true untouched.
    if (!source || !targetCopy)
        return false;
    if (!param || param->id < 733 || param->id > 737)
        return true;
    const modfptParam* theirs = source->FindParam(param->id);
    if (!theirs) {
        fptSkipInBoth(param, targetCopy);
        return true;
    }
    // The copy's end condition as it stands now: row 733 comes first and may have been painted.
    const int b = fptValueOf(source, 733);
    // With source 1 and target 3, painting row 733 first makes this read 1, so rows 734 and 736
    // then match and are copied as well. If 733 came later, they would be held back.
    const int c = fptValueOf(targetCopy, 733);
    bool copy = false;
    switch (param->id) {
    case 733:
    case 737:
        // The end condition and the dimension position pass only from a source with end condition
        // 1; the target's own condition does not matter.
        copy = b == 1;
        break;
    case 734:
        // The remaining rows need equal end conditions on both sides. With 4 and 4, rows 734 and
        // 735 pass and 736 does not; with 2 and 2, only 736 passes; with source 4 and target 2,
        // none does.
        copy = b == c && (b == 1 || b == 4);
        break;
    case 735:
        copy = b == c && b == 4;
        break;
    case 736:
        copy = b == c && (b == 1 || b == 2);
        break;
    default:
        break;
    }
    if (copy)
        fptCopyFrom(theirs, targetCopy, param->id);
    return true;
}

// ---- miter flanges ----
//
// The wrapper's names: useDefaultRadius, trimSideBends, reliefRatioOn, customRelief and
// customBendAllowance are bools 1 to 5; gapDistance, bendRadius, startOffset, endOffset,
// reliefDepth, reliefWidth and reliefRatio doubles 1 to 7; positionCode and reliefType longs 1
// and 2.

modKvfptMiterFlange::modKvfptMiterFlange(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSheetMetalAdapter(hostFeature, document, L"SMMiteredFlange") {}

void modKvfptMiterFlange::BuildParams() {
    fptAddRows(this, {
                         {801, 830, fptBool},
                         {802, 831, fptLength, fptKindSwitchOff, 801},
                         {803, 873, fptMappedLong, fptKindPlain, -1, 1, PositionTexts()},
                         {804, 874, fptBool},
                         {805, 896, fptLength},
                         {806, 113, fptLength},
                         {807, 115, fptLength},
                         {808, 885, fptBool},
                     });
    fptAddAllowanceRows(this, kMiterAllowance, 808);
    // The relief rows form a second table, so they follow the allowance rows in order. Here the
    // relief switch 809 itself hangs on helper 815, which makes 810 depend on both; 817 gates the
    // ratio switch and, through it, the ratio, while 816 gates width and depth.
    fptAddRows(this, {
                         {815, 0, fptBool, fptKindPlain, -1, 0},
                         {809, 886, fptBool, fptKindSwitchOn, 815},
                         {810, 887, fptMappedLong, fptKindSwitchOn, 809, 1, ReliefTexts()},
                         {817, 0, fptBool, fptKindPlain, -1, 0},
                         {811, 880, fptBool, fptKindSwitchOn, 817},
                         {812, 881, fptDouble, fptKindSwitchOn, 811},
                         {816, 0, fptBool, fptKindPlain, -1, 0},
                         {813, 882, fptLength, fptKindSwitchOn, 816},
                         {814, 883, fptLength, fptKindSwitchOn, 816},
                     });
    modKvfptFeature::BuildParams();
}

void modKvfptMiterFlange::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvMiterFlange* m = fptWrapperOf<modKvMiterFlange>(this);
    if (!m)
        return;
    fptLoadFlag(this, 801, m->useDefaultRadius.value);
    fptLoadDouble(this, 802, m->gapDistance.value);
    fptLoadInt(this, 803, m->positionCode.value);
    fptLoadFlag(this, 804, m->trimSideBends.value);
    fptLoadDouble(this, 805, m->bendRadius.value);
    fptLoadDouble(this, 806, m->startOffset.value);
    fptLoadDouble(this, 807, m->endOffset.value);
    fptLoadFlag(this, 808, m->customBendAllowance.value);
    fptLoadAllowance(this, kMiterAllowance, m->bendAllowance.value, m->customBendAllowance.value);
    // The relief group applies only to a flange with an offset, as the wrapper reads it.
    const bool offset = m->startOffset.value > kMiterGapFloor || m->endOffset.value > kMiterGapFloor;
    // Folds offset, relief switch and type into one condition. With start offset 0.002, relief on,
    // type 1 and the ratio off, 815, 817 and 816 are all on; turning the ratio on switches off
    // 816, and type 2 switches off both 817 and 816.
    const bool notTwo = offset && m->customRelief.value && m->reliefType.value != 2;
    fptLoadFlag(this, 815, offset);
    fptLoadFlag(this, 809, m->customRelief.value);
    fptLoadInt(this, 810, m->reliefType.value);
    fptLoadFlag(this, 817, notTwo);
    fptLoadFlag(this, 811, m->reliefRatioOn.value);
    fptLoadDouble(this, 812, m->reliefRatio.value);
    fptLoadFlag(this, 816, notTwo && !m->reliefRatioOn.value);
    fptLoadDouble(this, 813, m->reliefWidth.value);
    fptLoadDouble(this, 814, m->reliefDepth.value);
}

// The pairing must stay that of LoadValues, for instance 802 with gapDistance and 805 with
// bendRadius, or a load followed by a store would swap members. Helpers 815 to 817 are not
// written, as they are derived from offsets and relief members.
void modKvfptMiterFlange::StoreFeatureValues() {
    modKvMiterFlange* m = fptWrapperOf<modKvMiterFlange>(this);
    if (!m)
        return;
    fptStoreFlag(this, 801, m->useDefaultRadius);
    fptStoreDouble(this, 802, m->gapDistance);
    fptStoreInt(this, 803, m->positionCode);
    fptStoreFlag(this, 804, m->trimSideBends);
    fptStoreDouble(this, 805, m->bendRadius);
    fptStoreDouble(this, 806, m->startOffset);
    fptStoreDouble(this, 807, m->endOffset);
    fptStoreFlag(this, 808, m->customBendAllowance);
    fptStoreAllowance(this, kMiterAllowance, m->bendAllowance.value);
    fptStoreFlag(this, 809, m->customRelief);
    fptStoreInt(this, 810, m->reliefType);
    fptStoreFlag(this, 811, m->reliefRatioOn);
    fptStoreDouble(this, 812, m->reliefRatio);
    fptStoreDouble(this, 813, m->reliefWidth);
    fptStoreDouble(this, 814, m->reliefDepth);
}

// ---- flat patterns ----
//
// The wrapper's names: optionA, optionB, cornerRelief, cornerTreatment are bools 1 to 4,
// ratioInUse bool 5 and optionC bool 6; reliefType and cornerType longs 1 and 2; reliefSize,
// firstCornerSize, secondCornerSize and reliefRatio doubles 1 to 4.

modKvfptFlatPattern::modKvfptFlatPattern(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSheetMetalAdapter(hostFeature, document, L"FlatPattern") {}

// Most rows nest under relief switch 654: 655, 656 and 657 hang on it directly, and the corner
// rows hang on 655 in turn. Helpers 665 and 666 each gate one way of giving the relief size.
void modKvfptFlatPattern::BuildParams() {
    fptAddRows(this, {
                         {651, 836, fptBool},
                         {652, 837, fptBool},
                         {653, 838, fptBool},
                         {654, 839, fptBool},
                         {655, 840, fptBool, fptKindSwitchOn, 654},
                         {660, 845, fptMappedLong, fptKindSwitchOn, 655, 1, CornerTexts()},
                         {663, 0, fptBool, fptKindSwitchOn, 655, 0},
                         {661, 849, fptLength, fptKindSwitchOn, 663},
                         {664, 0, fptBool, fptKindSwitchOn, 655, 0},
                         {662, 850, fptLength, fptKindSwitchOn, 664},
                         {656, 841, fptMappedLong, fptKindSwitchOn, 654, 1, FlatReliefTexts()},
                         {657, 842, fptBool, fptKindSwitchOn, 654},
                         {665, 0, fptBool, fptKindPlain, 665, 0},
                         {658, 843, fptLength, fptKindSwitchOn, 665},
                         {666, 0, fptBool, fptKindPlain, 666, 0},
                         {659, 844, fptDouble, fptKindSwitchOn, 666},
                     });
    modKvfptFeature::BuildParams();
}

void modKvfptFlatPattern::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvFlatPattern* f = fptWrapperOf<modKvFlatPattern>(this);
    if (!f)
        return;
    const bool relief = f->cornerRelief.value;
    // Corner helpers need both switches on, because cornerTreatment can still be set while
    // cornerRelief is off. Row 655 gets the raw flag, so a store puts back what the wrapper held.
    const bool treated = relief && f->cornerTreatment.value;
    fptLoadFlag(this, 651, f->optionA.value);
    fptLoadFlag(this, 652, f->optionC.value);
    fptLoadFlag(this, 653, f->optionB.value);
    fptLoadFlag(this, 654, relief);
    fptLoadFlag(this, 655, f->cornerTreatment.value);
    fptLoadInt(this, 660, f->cornerType.value);
    fptLoadFlag(this, 663, treated && f->cornerType.value == 0);
    fptLoadDouble(this, 661, f->firstCornerSize.value);
    fptLoadFlag(this, 664, treated && f->cornerType.value == 1);
    fptLoadDouble(this, 662, f->secondCornerSize.value);
    fptLoadInt(this, 656, f->reliefType.value);
    fptLoadFlag(this, 657, f->ratioInUse.value);
    // With relief on, exactly one of 665 and 666 is on: the size applies while the ratio is off,
    // the ratio while it is on. With relief off, both are off.
    fptLoadFlag(this, 665, relief && !f->ratioInUse.value);
    fptLoadDouble(this, 658, f->reliefSize.value);
    fptLoadFlag(this, 666, relief && f->ratioInUse.value);
    fptLoadDouble(this, 659, f->reliefRatio.value);
}

// Row 652 goes with optionC and row 653 with optionB, the same crossing as in LoadValues; changing
// it on one side only would exchange the two options. Helpers 663 to 666 have no member of their
// own and are not written.
void modKvfptFlatPattern::StoreFeatureValues() {
    modKvFlatPattern* f = fptWrapperOf<modKvFlatPattern>(this);
    if (!f)
        return;
    fptStoreFlag(this, 651, f->optionA);
    fptStoreFlag(this, 652, f->optionC);
    fptStoreFlag(this, 653, f->optionB);
    fptStoreFlag(this, 654, f->cornerRelief);
    fptStoreFlag(this, 655, f->cornerTreatment);
    fptStoreInt(this, 656, f->reliefType);
    fptStoreDouble(this, 658, f->reliefSize);
    fptStoreInt(this, 660, f->cornerType);
    fptStoreDouble(this, 661, f->firstCornerSize);
    fptStoreDouble(this, 662, f->secondCornerSize);
    fptStoreFlag(this, 657, f->ratioInUse);
    fptStoreDouble(this, 659, f->reliefRatio);
}
