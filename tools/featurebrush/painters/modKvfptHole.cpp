#include "tools/featurebrush/painters/modKvfptHole.h"

#include "featurewrappers/modKvHole.h"
#include "tools/featurebrush/painters/fptAdapterSupport.h"

namespace {

enum : int {
    kHoleBlind = 3,
    kHoleDepth = 9,
    kHoleDiameter = 1,
    kHoleAngleOn = 5,
    kHoleAngle = 7,
};

} // namespace

modKvfptHole::modKvfptHole(IFeature* hostFeature, IModelDoc* document) {
    feature = new modHole(hostFeature, document);
}

void modKvfptHole::BuildParams() {
    AddParam(0, kHoleBlind, fptBool, fptKindPlain);
    AddParam(528, kHoleDepth, fptLength, fptKindSwitchOn, kHoleBlind);
    AddParam(529, kHoleDiameter, fptLength, fptKindPlain);
    AddParam(530, kHoleAngleOn, fptBool, fptKindPlain);
    AddParam(531, kHoleAngle, fptAngle, fptKindSwitchOn, kHoleAngleOn);
    modKvfptFeature::BuildParams();
}

void modKvfptHole::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvHole* hole = fptWrapperOf<modKvHole>(this);
    if (!hole)
        return;
    fptLoadFlag(this, kHoleBlind, hole->endCondition.value == 0);
    fptLoadDouble(this, kHoleDepth, hole->depth.value);
    fptLoadDouble(this, kHoleDiameter, hole->diameter.value);
    fptLoadFlag(this, kHoleAngleOn, hole->angleFlag.value);
    fptLoadDouble(this, kHoleAngle, hole->angle.value);
}

void modKvfptHole::StoreFeatureValues() {
    modKvHole* hole = fptWrapperOf<modKvHole>(this);
    if (!hole)
        return;
    fptStoreDouble(this, kHoleDiameter, hole->diameter);
    fptStoreDouble(this, kHoleDepth, hole->depth);
    fptStoreFlag(this, kHoleAngleOn, hole->angleFlag);
    fptStoreDouble(this, kHoleAngle, hole->angle);
}
