#include "tools/featurebrush/painters/modKvfptRib.h"

#include "featurewrappers/modKvRib.h"
#include "tools/featurebrush/painters/fptAdapterSupport.h"

namespace {

enum : int {
    kRibChoice = 80,
    kRibLength = 71,
    kRibAngleOn = 73,
    kRibAngle = 75,
    kRibAngleOption = 79,
    kRibModeOne = 77,
    kRibModeOption = 78,
};

const dnParamLabelMap* RibChoiceTexts() {
    static const fptValueTexts texts{{0, 1109}, {1, 1110}, {2, 1111}};
    return &texts;
}

const dnParamLabelMap* RibModeTexts() {
    static const fptValueTexts texts{{0, 1103}, {1, 1104}};
    return &texts;
}

} // namespace

modKvfptRib::modKvfptRib(IFeature* hostFeature, IModelDoc* document) {
    feature = new modRib(hostFeature, document);
}

void modKvfptRib::BuildParams() {
    AddParam(776, kRibChoice, fptMappedLong, fptKindPlain, -1, RibChoiceTexts());
    AddParam(544, kRibLength, fptLength, fptKindPlain);
    AddParam(545, kRibAngleOn, fptBool, fptKindPlain);
    AddParam(546, kRibAngle, fptAngle, fptKindSwitchOn, kRibAngleOn);
    AddParam(775, kRibAngleOption, fptBool, fptKindSwitchOn, kRibAngleOn);
    AddParam(0, kRibModeOne, fptBool, fptKindPlain)->enabled = 0;
    AddParam(770, kRibModeOption, fptMappedLong, fptKindSwitchOn, kRibModeOne, RibModeTexts());
    modKvfptFeature::BuildParams();
}

// The wrapper's names: thickness is the rib's length value, angleFlag its angle switch,
// angleOption the companion flag, sideA/sideB the two exclusive side flags with sideCode derived
// from them, ribType the mode and ribSubType the mode's option.
void modKvfptRib::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvRib* rib = fptWrapperOf<modKvRib>(this);
    if (!rib)
        return;
    fptLoadInt(this, kRibChoice, rib->sideCode.value);
    fptLoadDouble(this, kRibLength, rib->thickness.value);
    fptLoadFlag(this, kRibAngleOn, rib->angleFlag.value);
    fptLoadDouble(this, kRibAngle, rib->angle.value);
    fptLoadFlag(this, kRibAngleOption, rib->angleOption.value);
    fptLoadFlag(this, kRibModeOne, rib->ribType.value == 1);
    fptLoadInt(this, kRibModeOption, rib->ribSubType.value);
}

void modKvfptRib::StoreFeatureValues() {
    modKvRib* rib = fptWrapperOf<modKvRib>(this);
    if (!rib)
        return;
    fptStoreDouble(this, kRibLength, rib->thickness);
    fptStoreFlag(this, kRibAngleOn, rib->angleFlag);
    fptStoreDouble(this, kRibAngle, rib->angle);
    if (const modfptParam* choice = FindParam(kRibChoice)) {
        const int value = choice->GetIntegral();
        rib->sideB = modParam<bool>(value == 1, fptStateSet);
        rib->sideA = modParam<bool>(value != 0 && value != 1, fptStateSet);
    }
    fptStoreFlag(this, kRibAngleOption, rib->angleOption);
    fptStoreInt(this, kRibModeOption, rib->ribSubType);
}
