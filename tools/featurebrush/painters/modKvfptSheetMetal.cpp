#include "tools/featurebrush/painters/modKvfptSheetMetal.h"

#include "featurewrappers/modKvBreakCorner.h"
#include "featurewrappers/modKvSmWrappers.h"
#include "framework/app/dnResLoader.h"

namespace {

const dnParamLabelMap* OptionTexts() {
    static const fptValueTexts texts{{0, 514}, {1, 515}};
    return &texts;
}

const dnParamLabelMap* BendPositionTexts() {
    static const fptValueTexts texts{{1, 521}, {2, 522}, {3, 523}, {4, 528}};
    return &texts;
}

const dnParamLabelMap* ReliefTypeTexts() {
    static const fptValueTexts texts{{1, 524}, {2, 525}, {3, 526}, {4, 527}};
    return &texts;
}

const dnParamLabelMap* LoftedAllowanceTexts() {
    static const fptValueTexts texts{{0, 1310}, {1, 1311}};
    return &texts;
}

const dnParamLabelMap* CornerTypeTexts() {
    static const fptValueTexts texts{{1, 824}, {2, 825}, {3, 826}};
    return &texts;
}

const dnParamLabelMap* BreakTypeTexts() {
    static const fptValueTexts texts{{1, 832}, {2, 831}};
    return &texts;
}

const dnParamLabelMap* EndConditionTexts() {
    static const fptValueTexts texts{{1, 516}, {2, 517}, {3, 518}, {4, 519}, {5, 520}};
    return &texts;
}

constexpr fptAllowanceIds kSheetMetalAllowance{619, 624, 620, 625, 621, 626, 622, 627, 623};
constexpr fptAllowanceIds kSketchedBendAllowance{566, 571, 567, 572, 568, 573, 569, 574, 570};

enum : int {
    kSmRadius = 610,
    kSmRelief = 612,
    kSmReliefType = 614,
    kSmRatioSwitch = 616,
    kSmReliefRatio = 618,

    kSbPosition = 560,
    kSbFlip = 561,
    kSbAngle = 562,
    kSbDefaultRadius = 563,
    kSbRadius = 564,
    kSbAllowanceOn = 565,

    kLbFlag = 631,
    kLbLength = 632,
    kLbKind = 633,
    kLbValue = 634,
    kLbSwitch = 635,

    kRipGap = 605,

    kCcType = 645,
    kCcLength = 646,
    kCcRatio = 647,
    kCcFlag = 648,
    kCcRatioSwitch = 649,

    kBcType = 550,
    kBcTypeOne = 551,
    kBcSize1 = 552,
    kBcSize2 = 553,

    kBfFlag = 681,
    kBfSecondLength = 683,
    kBfSketchCount = 685,
    kBfFirstLength = 687,
    kBfEnd = 689,
    kBfEndFlag = 691,
    kBfDepth = 693,
    kBfDepth4 = 695,
    kBfFlag4 = 697,
    kBfMode = 698,
    kBfEnd2 = 699,
    kBfDepth2 = 700,
    kBfFlag2 = 702,
    kBfHasDir2 = 703,
    kBfDir2Depth = 704,
    kBfFlag2Switch = 705,
};

} // namespace

modKvfptSheetMetalAdapter::modKvfptSheetMetalAdapter(IFeature* hostFeature, IModelDoc* document,
                                                     const wchar_t* typeName) {
    feature = CreateSheetMetalRecord(hostFeature, typeName, nullptr, document);
}

// ---- the sheet-metal feature ----

modKvfptSheetMetal::modKvfptSheetMetal(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSheetMetalAdapter(hostFeature, document, L"SheetMetal") {}

void modKvfptSheetMetal::BuildParams() {
    fptAddRows(this, {{kSmRadius, 791, fptLength}});
    fptAddAllowanceRows(this, kSheetMetalAllowance, -1);
    fptAddRows(this,
               {
                   {kSmRelief, 792, fptBool},
                   {kSmReliefType, 793, fptMappedLong, fptKindSwitchOn, kSmRelief, 1, ReliefTypeTexts()},
                   {kSmRatioSwitch, 0, fptBool, fptKindSwitchOn, kSmRelief, 0},
                   {kSmReliefRatio, 794, fptDouble, fptKindSwitchOn, kSmRatioSwitch},
               });
    modKvfptFeature::BuildParams();
}

// The wrapper's names: bendRadius is the first length value, autoRelief the relief flag.
void modKvfptSheetMetal::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvSheetMetal* sheet = fptWrapperOf<modKvSheetMetal>(this);
    if (!sheet)
        return;
    fptLoadDouble(this, kSmRadius, sheet->bendRadius.value);
    fptLoadAllowance(this, kSheetMetalAllowance, sheet->bendAllowance.value, true);
    fptLoadFlag(this, kSmRelief, sheet->autoRelief.value);
    fptLoadInt(this, kSmReliefType, sheet->reliefType.value);
    const int type = fptValueOf(this, kSmReliefType);
    fptLoadFlag(this, kSmRatioSwitch, type == 1 || type == 3);
    fptLoadDouble(this, kSmReliefRatio, sheet->reliefRatio.value);
}

void modKvfptSheetMetal::StoreFeatureValues() {
    modKvSheetMetal* sheet = fptWrapperOf<modKvSheetMetal>(this);
    if (!sheet)
        return;
    fptStoreDouble(this, kSmRadius, sheet->bendRadius);
    fptStoreFlag(this, kSmRelief, sheet->autoRelief);
    fptStoreInt(this, kSmReliefType, sheet->reliefType);
    fptStoreDouble(this, kSmReliefRatio, sheet->reliefRatio);
    fptStoreAllowance(this, kSheetMetalAllowance, sheet->bendAllowance.value);
}

// ---- sketched bends ----

modKvfptSketchedBend::modKvfptSketchedBend(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSheetMetalAdapter(hostFeature, document, L"SM3dBend") {}

void modKvfptSketchedBend::BuildParams() {
    fptAddRows(this, {
                         {kSbPosition, 827, fptMappedLong, fptKindPlain, -1, 1, BendPositionTexts()},
                         {kSbFlip, 828, fptMappedByte, fptKindPlain, -1, 1, OptionTexts()},
                         {kSbAngle, 829, fptAngle},
                         {kSbDefaultRadius, 830, fptBool},
                         {kSbRadius, 831, fptLength, fptKindSwitchOff, kSbDefaultRadius},
                         {kSbAllowanceOn, 885, fptBool},
                     });
    fptAddAllowanceRows(this, kSketchedBendAllowance, kSbAllowanceOn);
    modKvfptFeature::BuildParams();
}

// The wrapper's names: flipSide is the option flag, useDefaultRadius the radius flag and
// customBendAllowance the bend-allowance switch.
void modKvfptSketchedBend::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvSketchedBend* bend = fptWrapperOf<modKvSketchedBend>(this);
    if (!bend)
        return;
    fptLoadInt(this, kSbPosition, bend->bendPosition.value);
    fptLoadFlag(this, kSbFlip, bend->flipSide.value);
    fptLoadDouble(this, kSbAngle, bend->angle.value);
    fptLoadFlag(this, kSbDefaultRadius, bend->useDefaultRadius.value);
    fptLoadDouble(this, kSbRadius, bend->radius.value);
    fptLoadFlag(this, kSbAllowanceOn, bend->customBendAllowance.value);
    fptLoadAllowance(this, kSketchedBendAllowance, bend->bendAllowance.value,
                     bend->customBendAllowance.value);
}

void modKvfptSketchedBend::StoreFeatureValues() {
    modKvSketchedBend* bend = fptWrapperOf<modKvSketchedBend>(this);
    if (!bend)
        return;
    fptStoreInt(this, kSbPosition, bend->bendPosition);
    fptStoreFlag(this, kSbFlip, bend->flipSide);
    fptStoreDouble(this, kSbAngle, bend->angle);
    fptStoreFlag(this, kSbDefaultRadius, bend->useDefaultRadius);
    fptStoreDouble(this, kSbRadius, bend->radius);
    fptStoreFlag(this, kSbAllowanceOn, bend->customBendAllowance);
    fptStoreAllowance(this, kSketchedBendAllowance, bend->bendAllowance.value);
}

// ---- lofted bends ----

modKvfptLoftedbend::modKvfptLoftedbend(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSheetMetalAdapter(hostFeature, document, L"LoftedBend") {}

void modKvfptLoftedbend::BuildParams() {
    const modKvLoftedBend* bend = fptWrapperOf<modKvLoftedBend>(this);
    const BYTE listed = bend && bend->subdivide.value ? 1 : 0;
    fptAddRows(this,
               {
                   {kLbFlag, 821, fptMappedByte, fptKindPlain, -1, 1, OptionTexts()},
                   {kLbLength, 822, fptLength},
                   {kLbSwitch, 0, fptBool, fptKindSourceSwitch, kLbSwitch, 0},
                   {kLbKind, 323, fptMappedLong, fptKindSwitchOn, kLbSwitch, listed, LoftedAllowanceTexts()},
                   {kLbValue, 3, fptDouble, fptKindSwitchOn, kLbSwitch, listed},
               });
    modKvfptFeature::BuildParams();
}

// The wrapper's names: flipSide is the flag, thickness the length value, subdivide the
// bend-allowance switch, subdivisionType the kind, subdivisionCount and subdivisionLength the
// values of kinds 0 and 1.
void modKvfptLoftedbend::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvLoftedBend* bend = fptWrapperOf<modKvLoftedBend>(this);
    if (!bend)
        return;
    fptLoadFlag(this, kLbFlag, bend->flipSide.value);
    fptLoadDouble(this, kLbLength, bend->thickness.value);
    fptLoadFlag(this, kLbSwitch, bend->subdivide.value);
    fptLoadInt(this, kLbKind, bend->subdivisionType.value);
    if (bend->subdivisionType.value == 0)
        fptLoadDouble(this, kLbValue, bend->subdivisionCount.value);
    else if (bend->subdivisionType.value == 1)
        fptLoadDouble(this, kLbValue, bend->subdivisionLength.value);
}

void modKvfptLoftedbend::StoreFeatureValues() {
    modKvLoftedBend* bend = fptWrapperOf<modKvLoftedBend>(this);
    if (!bend)
        return;
    fptStoreFlag(this, kLbFlag, bend->flipSide);
    fptStoreDouble(this, kLbLength, bend->thickness);
    fptStoreInt(this, kLbKind, bend->subdivisionType);
    if (bend->subdivisionType.value == 0)
        fptStoreDouble(this, kLbValue, bend->subdivisionCount);
    else if (bend->subdivisionType.value == 1)
        fptStoreDouble(this, kLbValue, bend->subdivisionLength);
}

// ---- rips ----

modKvfptRip::modKvfptRip(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSheetMetalAdapter(hostFeature, document, L"Rip") {}

void modKvfptRip::BuildParams() {
    fptAddRows(this, {{kRipGap, 790, fptLength}});
    modKvfptFeature::BuildParams();
}

void modKvfptRip::LoadValues() {
    modKvfptFeature::LoadValues();
    if (const modKvRip* rip = fptWrapperOf<modKvRip>(this))
        fptLoadDouble(this, kRipGap, rip->gap.value);
}

void modKvfptRip::StoreFeatureValues() {
    if (modKvRip* rip = fptWrapperOf<modKvRip>(this))
        fptStoreDouble(this, kRipGap, rip->gap);
}

// ---- closed corners ----

modKvfptClosedCorner::modKvfptClosedCorner(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSheetMetalAdapter(hostFeature, document, L"CornerFeat") {}

void modKvfptClosedCorner::BuildParams() {
    fptAddRows(this, {
                         {kCcType, 823, fptMappedLong, fptKindPlain, -1, 1, CornerTypeTexts()},
                         {kCcLength, 118, fptLength},
                         {kCcRatioSwitch, 0, fptBool, fptKindPlain, -1, 0},
                         {kCcRatio, 119, fptDouble, fptKindSwitchOn, kCcRatioSwitch},
                         {kCcFlag, 120, fptBool},
                     });
    modKvfptFeature::BuildParams();
}

// The wrapper's names: gap is the length value, overlapRatio the ratio, cornerFlag the flag.
void modKvfptClosedCorner::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvClosedCorner* corner = fptWrapperOf<modKvClosedCorner>(this);
    if (!corner)
        return;
    fptLoadInt(this, kCcType, corner->cornerType.value);
    fptLoadFlag(this, kCcRatioSwitch, corner->cornerType.value != 1);
    fptLoadDouble(this, kCcLength, corner->gap.value);
    fptLoadDouble(this, kCcRatio, corner->overlapRatio.value);
    fptLoadFlag(this, kCcFlag, corner->cornerFlag.value);
}

void modKvfptClosedCorner::StoreFeatureValues() {
    modKvClosedCorner* corner = fptWrapperOf<modKvClosedCorner>(this);
    if (!corner)
        return;
    fptStoreInt(this, kCcType, corner->cornerType);
    fptStoreDouble(this, kCcLength, corner->gap);
    fptStoreDouble(this, kCcRatio, corner->overlapRatio);
    fptStoreFlag(this, kCcFlag, corner->cornerFlag);
}

// ---- break corners ----

modKvfptBreakCorner::modKvfptBreakCorner(IFeature* hostFeature, IModelDoc* document) {
    feature = new modBreakCorner(hostFeature, document);
}

void modKvfptBreakCorner::BuildParams() {
    fptAddRows(this, {
                         {kBcType, 798, fptMappedLong, fptKindPlain, -1, 1, BreakTypeTexts()},
                         {kBcTypeOne, 0, fptBool, fptKindPlain, -1, 0},
                         {kBcSize1, 799, fptLength, fptKindSwitchOn, kBcTypeOne},
                         {kBcSize2, 800, fptLength, fptKindSwitchOff, kBcTypeOne},
                     });
    modKvfptFeature::BuildParams();
}

void modKvfptBreakCorner::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvBreakCorner* corner = fptWrapperOf<modKvBreakCorner>(this);
    if (!corner)
        return;
    fptLoadInt(this, kBcType, corner->cornerType.value);
    fptLoadFlag(this, kBcTypeOne, corner->cornerType.value == 1);
    fptLoadDouble(this, kBcSize1, corner->size1.value);
    fptLoadDouble(this, kBcSize2, corner->size2.value);
}

void modKvfptBreakCorner::StoreFeatureValues() {
    modKvBreakCorner* corner = fptWrapperOf<modKvBreakCorner>(this);
    if (!corner)
        return;
    fptStoreInt(this, kBcType, corner->cornerType);
    fptStoreDouble(this, kBcSize1, corner->size1);
    fptStoreDouble(this, kBcSize2, corner->size2);
}

// ---- base flanges ----

modKvfptBaseFlange::modKvfptBaseFlange(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSheetMetalAdapter(hostFeature, document, L"SMBaseFlange") {}

void modKvfptBaseFlange::BuildParams() {
    const modKvBaseFlange* flange = fptWrapperOf<modKvBaseFlange>(this);
    fptAddRows(this, {
                         {kBfFlag, 853, fptMappedByte, fptKindPlain, -1, 1, OptionTexts()},
                         {kBfSecondLength, 854, fptLength},
                         {kBfSketchCount, 0, fptOwnerEnum, fptKindLeading, -1, 0},
                     });
    if (flange && flange->profileCountA.value > 0) {
        const int end = flange->endCondition1.value;
        const BYTE notFive = end == 5 ? 0 : 1;
        const BYTE four = end == 4 ? 1 : 0;
        fptAddRows(
            this,
            {
                {kBfFirstLength, 855, fptLength},
                {kBfEnd, 856, fptMappedLong, fptKindCustom, -1, 1, EndConditionTexts()},
                {kBfEndFlag, 857, fptMappedByte, fptKindCustom, -1, notFive, OptionTexts()},
                {kBfDepth, 858, fptLength, fptKindCustom, -1, BYTE(end == 1 || end == 5 ? 1 : 0)},
                {kBfDepth4, 859, fptLength, fptKindCustom, -1, four},
                {kBfFlag4, 860, fptBool, fptKindCustom, -1, four},
                {kBfHasDir2, 0, fptBool, fptKindPlain, -1, 0},
                {kBfMode, 117, fptLong, fptKindSwitchOn, kBfHasDir2, notFive},
                {kBfEnd2, 319, fptMappedLong, fptKindSwitchOn, kBfHasDir2, notFive, EndConditionTexts()},
                {kBfDir2Depth, 0, fptBool, fptKindPlain, -1, 0},
                {kBfDepth2, 320, fptLength, fptKindSwitchOn, kBfDir2Depth},
                {kBfFlag2Switch, 0, fptBool, fptKindPlain, -1, 0},
                {kBfFlag2, 322, fptBool, fptKindSwitchOn, kBfFlag2Switch, four},
            });
    }
    modKvfptFeature::BuildParams();
}

// The wrapper's names: reverseThickness is the flag, thickness and bendRadius the first and
// second lengths, profileCountA the sketch count, directionCount the direction mode, depth1,
// direction1Flag and upToFlag1 the first direction's depth and flags.
void modKvfptBaseFlange::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvBaseFlange* flange = fptWrapperOf<modKvBaseFlange>(this);
    if (!flange)
        return;
    fptLoadFlag(this, kBfFlag, flange->reverseThickness.value);
    fptLoadDouble(this, kBfSecondLength, flange->bendRadius.value);
    fptLoadInt(this, kBfSketchCount, flange->profileCountA.value);
    if (flange->profileCountA.value <= 0)
        return;
    fptLoadDouble(this, kBfFirstLength, flange->thickness.value);
    fptLoadInt(this, kBfEnd, flange->endCondition1.value);
    fptLoadFlag(this, kBfEndFlag, flange->direction1Flag.value);
    fptLoadDouble(this, kBfDepth, flange->depth1.value);
    fptLoadDouble(this, kBfDepth4, flange->depth1.value);
    fptLoadFlag(this, kBfFlag4, flange->upToFlag1.value);
    const bool second = flange->endCondition1.value != 5 && flange->directionCount.value == 2;
    fptLoadFlag(this, kBfHasDir2, second);
    fptLoadFlag(this, kBfDir2Depth,
                second && (flange->endCondition2.value == 1 || flange->endCondition2.value == 4));
    fptLoadFlag(this, kBfFlag2Switch, false);
    fptLoadInt(this, kBfMode, flange->directionCount.value);
    fptLoadInt(this, kBfEnd2, flange->endCondition2.value);
    fptLoadDouble(this, kBfDepth2, flange->depth2.value);
    fptLoadFlag(this, kBfFlag2, flange->upToFlag2.value);
}

void modKvfptBaseFlange::StoreFeatureValues() {
    modKvBaseFlange* flange = fptWrapperOf<modKvBaseFlange>(this);
    if (!flange)
        return;
    fptStoreFlag(this, kBfFlag, flange->reverseThickness);
    fptStoreDouble(this, kBfSecondLength, flange->bendRadius);
    if (flange->profileCountA.value <= 0)
        return;
    fptStoreDouble(this, kBfFirstLength, flange->thickness);
    fptStoreInt(this, kBfEnd, flange->endCondition1);
    fptStoreFlag(this, kBfEndFlag, flange->direction1Flag);
    const int end = flange->endCondition1.value;
    if (end == 1 || end == 5)
        fptStoreDouble(this, kBfDepth, flange->depth1);
    if (end == 4) {
        fptStoreDouble(this, kBfDepth4, flange->depth1);
        fptStoreFlag(this, kBfFlag4, flange->upToFlag1);
    }
    if (end == 5)
        return;
    fptStoreInt(this, kBfMode, flange->directionCount);
    fptStoreInt(this, kBfEnd2, flange->endCondition2);
    fptStoreDouble(this, kBfDepth2, flange->depth2);
    fptStoreFlag(this, kBfFlag2, flange->upToFlag2);
}

bool modKvfptBaseFlange::InitCustomParam(modfptParam* param) {
    if (param && param->kind == fptKindCustom)
        param->state = fptStateSet;
    return true;
}

bool modKvfptBaseFlange::InitLeadingParam(modfptParam* param) {
    if (param)
        param->state = fptStateSkip;
    return true;
}

bool modKvfptBaseFlange::PaintLeadingParams(modfptParam* param, modfptFeature* source,
                                            modfptFeature* targetCopy) {
    if (!param || param->id != kBfSketchCount)
        return true;
    const modfptParam* theirs = source ? source->FindParam(kBfSketchCount) : nullptr;
    if (theirs && theirs->HasValue() && param->HasValue() && theirs->GetIntegral() == param->GetIntegral() &&
        theirs->GetIntegral() != 0)
        return true;
    fptSkipTypeParams(
        this, param, targetCopy,
        fptIds({kBfSketchCount, kBfFirstLength, kBfEnd, kBfEndFlag, kBfDepth, kBfDepth4, kBfFlag4}));
    return true;
}

bool modKvfptBaseFlange::PaintCustomParam(modfptParam* param, modfptFeature* source,
                                          modfptFeature* targetCopy) {
    if (!source || !targetCopy)
        return false;
    if (!param)
        return true;
    const modfptParam* theirs = source->FindParam(param->id);
    modfptParam* copied = targetCopy->FindParam(param->id);
    const modfptParam* sourceEnd = source->FindParam(kBfEnd);
    const modfptParam* copyEnd = targetCopy->FindParam(kBfEnd);
    const auto disable = [&] {
        param->enabled = 0;
        if (copied)
            copied->enabled = 0;
    };
    const auto enable = [&] {
        param->enabled = 1;
        if (copied)
            copied->enabled = 1;
    };
    switch (param->id) {
    case kBfEnd: {
        if (!theirs) {
            fptSkipInBoth(param, targetCopy);
            break;
        }
        const int value = theirs->GetIntegral();
        if (theirs->HasValue() && (value == 1 || value == 5))
            fptCopyFrom(theirs, targetCopy, kBfEnd);
        break;
    }
    case kBfEndFlag:
        if (!theirs || !sourceEnd || !copyEnd) {
            fptSkipInBoth(param, targetCopy);
            break;
        }
        if (sourceEnd->GetIntegral() == copyEnd->GetIntegral() || sourceEnd->GetIntegral() != 5) {
            fptCopyFrom(theirs, targetCopy, kBfEndFlag);
            if (copied)
                copied->enabled = 1;
        }
        break;
    case kBfDepth:
        disable();
        if (!theirs || !sourceEnd) {
            fptSkipInBoth(param, targetCopy);
            break;
        }
        if (sourceEnd->HasValue() && (sourceEnd->GetIntegral() == 1 || sourceEnd->GetIntegral() == 5)) {
            fptCopyFrom(theirs, targetCopy, kBfDepth);
            enable();
        }
        break;
    case kBfDepth4:
    case kBfFlag4:
        disable();
        if (!theirs || !sourceEnd || !copyEnd) {
            fptSkipInBoth(param, targetCopy);
            break;
        }
        if (sourceEnd->GetIntegral() == 4 && copyEnd->GetIntegral() == 4) {
            fptCopyFrom(theirs, targetCopy, param->id);
            enable();
        }
        break;
    default:
        break;
    }
    return true;
}

void modKvfptBaseFlange::GetEnumText(CString& text, int) {
    dnResLoader scope;
    text = dnLoadToolText(851);
}
