#include "tools/featurebrush/painters/modKvfptPattern.h"

#include "featurewrappers/modKvCirPattern.h"
#include "featurewrappers/modKvCurvePattern.h"
#include "featurewrappers/modKvLinPattern.h"

namespace {

enum : int {
    kCirAngle = 350,
    kCirCount = 352,
    kCirEqual = 354,
    kCirSkipped = 356,
    kCirSkippedText = 358,

    kLinSpacing1 = 361,
    kLinCount1 = 363,
    kLinHasDir2 = 365,
    kLinSpacing2 = 367,
    kLinCount2 = 369,
    kLinDir2Option = 379,
    kLinSkipped1 = 371,
    kLinSkipped2 = 373,
    kLinSkippedText1 = 375,
    kLinSkippedText2 = 377,

    kCurveFlag = 446,
    kCurveOption1 = 447,
    kCurveCount1 = 448,
    kCurveEqual1 = 449,
    kCurveSpacing1 = 450,
    kCurveMethod = 451,
    kCurveAlignment = 452,
    kCurveHasDir2 = 458,
    kCurveOption2 = 453,
    kCurveCount2 = 454,
    kCurveEqual2 = 455,
    kCurveUnequal2 = 459,
    kCurveSpacing2 = 456,
    kCurveFlag2 = 457,
    kCurveSkipped2 = 460,
    kCurveSkipped1 = 461,
    kCurveSkippedText2 = 462,
    kCurveSkippedText1 = 463,
};

const dnParamLabelMap* DirectionOptionTexts() {
    static const fptValueTexts texts{{0, 514}, {1, 515}};
    return &texts;
}

const dnParamLabelMap* CurveMethodTexts() {
    static const fptValueTexts texts{{0, 510}, {1, 511}};
    return &texts;
}

const dnParamLabelMap* AlignmentTexts() {
    static const fptValueTexts texts{{0, 512}, {1, 513}};
    return &texts;
}

/// The skip rows a pattern stores: the two-direction pair when its own second direction is on.
bool StoresGridSkips(const modfptFeature* painter, int switchId) {
    const modfptParam* dir2 = painter->FindParam(switchId);
    return dir2 && dir2->HasValue() && dir2->GetIntegral() != 0;
}

} // namespace

// ---- circular ----

modKvfptCircularPattern::modKvfptCircularPattern(IFeature* hostFeature, IModelDoc* document) {
    feature = new modCircularPattern(hostFeature, document);
}

void modKvfptCircularPattern::BuildParams() {
    fptAddRows(this, {
                         {kCirAngle, 561, fptAngle},
                         {kCirCount, 562, fptLong},
                         {kCirEqual, 563, fptBool},
                         {kCirSkipped, 564, fptLongArray, fptKindPlain, -1, 0},
                         {kCirSkippedText, 564, fptString},
                     });
    modKvfptFeature::BuildParams();
}

// The wrapper's names: spacing is the angle, flagA the equal-spacing flag.
void modKvfptCircularPattern::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvCircularPattern* pattern = fptWrapperOf<modKvCircularPattern>(this);
    if (!pattern)
        return;
    fptLoadDouble(this, kCirAngle, pattern->spacing.value);
    fptLoadInt(this, kCirCount, pattern->instanceCount.value);
    fptLoadFlag(this, kCirEqual, pattern->flagA.value);
    fptLoadIntArray(this, kCirSkipped, pattern->skippedInstances.value);
    fptLoadText(this, kCirSkippedText, pattern->skippedText.value);
}

void modKvfptCircularPattern::StoreFeatureValues() {
    modKvCircularPattern* pattern = fptWrapperOf<modKvCircularPattern>(this);
    if (!pattern)
        return;
    fptStoreDouble(this, kCirAngle, pattern->spacing);
    fptStoreInt(this, kCirCount, pattern->instanceCount);
    fptStoreFlag(this, kCirEqual, pattern->flagA);
    fptStoreIntArray(this, kCirSkipped, pattern->skippedInstances);
    fptStoreText(this, kCirSkippedText, pattern->skippedText);
}

// ---- linear ----

modKvfptLinearPattern::modKvfptLinearPattern(IFeature* hostFeature, IModelDoc* document) {
    feature = new modLinearPattern(hostFeature, document);
}

void modKvfptLinearPattern::BuildParams() {
    fptAddRows(this, {
                         {kLinSpacing1, 565, fptLength},
                         {kLinCount1, 566, fptLong},
                         {kLinHasDir2, 567, fptBool},
                         {kLinSpacing2, 568, fptLength, fptKindSwitchOn, kLinHasDir2},
                         {kLinCount2, 569, fptLong, fptKindSwitchOn, kLinHasDir2},
                         {kLinDir2Option, 749, fptBool, fptKindSwitchOn, kLinHasDir2},
                         {kLinSkipped1, 570, fptLongArray, fptKindSwitchOff, kLinHasDir2, 0},
                         {kLinSkipped2, 570, fptLongArray, fptKindSwitchOn, kLinHasDir2, 0},
                         {kLinSkippedText1, 570, fptString, fptKindSwitchOff, kLinHasDir2},
                         {kLinSkippedText2, 570, fptString, fptKindSwitchOn, kLinHasDir2},
                     });
    modKvfptFeature::BuildParams();
}

void modKvfptLinearPattern::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvLinearPattern* pattern = fptWrapperOf<modKvLinearPattern>(this);
    if (!pattern)
        return;
    fptLoadDouble(this, kLinSpacing1, pattern->dir1Spacing.value);
    fptLoadInt(this, kLinCount1, pattern->dir1Count.value);
    fptLoadFlag(this, kLinHasDir2, pattern->hasDir2.value);
    fptLoadDouble(this, kLinSpacing2, pattern->dir2Spacing.value);
    fptLoadInt(this, kLinCount2, pattern->dir2Count.value);
    fptLoadFlag(this, kLinDir2Option, pattern->dir2PatternOption.value);
    for (int id : {kLinSkipped1, kLinSkipped2})
        fptLoadIntArray(this, id, pattern->skippedInstances.value);
    for (int id : {kLinSkippedText1, kLinSkippedText2})
        fptLoadText(this, id, pattern->skippedText.value);
}

void modKvfptLinearPattern::StoreFeatureValues() {
    modKvLinearPattern* pattern = fptWrapperOf<modKvLinearPattern>(this);
    if (!pattern)
        return;
    fptStoreDouble(this, kLinSpacing1, pattern->dir1Spacing);
    fptStoreInt(this, kLinCount1, pattern->dir1Count);
    fptStoreFlag(this, kLinHasDir2, pattern->hasDir2);
    fptStoreDouble(this, kLinSpacing2, pattern->dir2Spacing);
    fptStoreInt(this, kLinCount2, pattern->dir2Count);
    fptStoreFlag(this, kLinDir2Option, pattern->dir2PatternOption);
    const bool grid = StoresGridSkips(this, kLinHasDir2);
    fptStoreIntArray(this, grid ? kLinSkipped2 : kLinSkipped1, pattern->skippedInstances);
    fptStoreText(this, grid ? kLinSkippedText2 : kLinSkippedText1, pattern->skippedText);
}

// ---- curve-driven ----

modKvfptCurveDrivenPattern::modKvfptCurveDrivenPattern(IFeature* hostFeature, IModelDoc* document) {
    feature = new modCurveDrivenPattern(hostFeature, document);
}

void modKvfptCurveDrivenPattern::BuildParams() {
    fptAddRows(this, {
                         {kCurveFlag, 685, fptBool},
                         {kCurveOption1, 686, fptMappedByte, fptKindPlain, -1, 1, DirectionOptionTexts()},
                         {kCurveCount1, 687, fptLong},
                         {kCurveEqual1, 688, fptBool},
                         {kCurveSpacing1, 689, fptLength, fptKindSwitchOff, kCurveEqual1},
                         {kCurveMethod, 690, fptMappedLong, fptKindPlain, -1, 1, CurveMethodTexts()},
                         {kCurveAlignment, 691, fptMappedLong, fptKindPlain, -1, 1, AlignmentTexts()},
                         {kCurveHasDir2, 0, fptBool},
                         {kCurveOption2, 692, fptMappedByte, fptKindSwitchOn, kCurveHasDir2, 1,
                          DirectionOptionTexts()},
                         {kCurveCount2, 693, fptLong, fptKindSwitchOn, kCurveHasDir2},
                         {kCurveEqual2, 694, fptBool, fptKindSwitchOn, kCurveHasDir2},
                         {kCurveUnequal2, 0, fptBool, fptKindPlain, -1, 0},
                         {kCurveSpacing2, 695, fptLength, fptKindSwitchOn, kCurveUnequal2},
                         {kCurveFlag2, 696, fptBool, fptKindSwitchOn, kCurveHasDir2},
                         {kCurveSkipped1, 684, fptLongArray, fptKindSwitchOff, kCurveHasDir2, 0},
                         {kCurveSkipped2, 684, fptLongArray, fptKindSwitchOn, kCurveHasDir2, 0},
                         {kCurveSkippedText1, 684, fptString, fptKindSwitchOff, kCurveHasDir2},
                         {kCurveSkippedText2, 684, fptString, fptKindSwitchOn, kCurveHasDir2},
                     });
    modKvfptFeature::BuildParams();
}

// The wrapper's names: optionA is the first flag, dir1Option/dir2Option the directions' options,
// firstMode the curve option, secondMode the alignment and dir2ExtraOption the second flag.
void modKvfptCurveDrivenPattern::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvCurveDrivenPattern* pattern = fptWrapperOf<modKvCurveDrivenPattern>(this);
    if (!pattern)
        return;
    fptLoadFlag(this, kCurveFlag, pattern->optionA.value);
    fptLoadFlag(this, kCurveOption1, pattern->dir1Option.value);
    fptLoadInt(this, kCurveCount1, pattern->dir1Count.value);
    fptLoadFlag(this, kCurveEqual1, pattern->dir1EqualSpacing.value);
    fptLoadDouble(this, kCurveSpacing1, pattern->dir1Spacing.value);
    fptLoadInt(this, kCurveMethod, pattern->firstMode.value);
    fptLoadInt(this, kCurveAlignment, pattern->secondMode.value);
    fptLoadFlag(this, kCurveHasDir2, pattern->hasDir2.value);
    fptLoadFlag(this, kCurveUnequal2, pattern->hasDir2.value && !pattern->dir2EqualSpacing.value);
    fptLoadFlag(this, kCurveOption2, pattern->dir2Option.value);
    fptLoadInt(this, kCurveCount2, pattern->dir2Count.value);
    fptLoadFlag(this, kCurveEqual2, pattern->dir2EqualSpacing.value);
    fptLoadDouble(this, kCurveSpacing2, pattern->dir2Spacing.value);
    fptLoadFlag(this, kCurveFlag2, pattern->dir2ExtraOption.value);
    // Only the pair of the pattern's own case is filled; the other keeps no value.
    const bool grid = StoresGridSkips(this, kCurveHasDir2);
    fptLoadIntArray(this, grid ? kCurveSkipped2 : kCurveSkipped1, pattern->skippedInstances.value);
    fptLoadText(this, grid ? kCurveSkippedText2 : kCurveSkippedText1, pattern->skippedText.value);
}

void modKvfptCurveDrivenPattern::StoreFeatureValues() {
    modKvCurveDrivenPattern* pattern = fptWrapperOf<modKvCurveDrivenPattern>(this);
    if (!pattern)
        return;
    fptStoreFlag(this, kCurveFlag, pattern->optionA);
    fptStoreFlag(this, kCurveOption1, pattern->dir1Option);
    fptStoreInt(this, kCurveCount1, pattern->dir1Count);
    fptStoreFlag(this, kCurveEqual1, pattern->dir1EqualSpacing);
    fptStoreDouble(this, kCurveSpacing1, pattern->dir1Spacing);
    fptStoreInt(this, kCurveMethod, pattern->firstMode);
    fptStoreInt(this, kCurveAlignment, pattern->secondMode);
    fptStoreFlag(this, kCurveOption2, pattern->dir2Option);
    fptStoreInt(this, kCurveCount2, pattern->dir2Count);
    fptStoreFlag(this, kCurveEqual2, pattern->dir2EqualSpacing);
    fptStoreDouble(this, kCurveSpacing2, pattern->dir2Spacing);
    fptStoreFlag(this, kCurveFlag2, pattern->dir2ExtraOption);
    const bool grid = StoresGridSkips(this, kCurveHasDir2);
    fptStoreIntArray(this, grid ? kCurveSkipped2 : kCurveSkipped1, pattern->skippedInstances);
    fptStoreText(this, grid ? kCurveSkippedText2 : kCurveSkippedText1, pattern->skippedText);
}
