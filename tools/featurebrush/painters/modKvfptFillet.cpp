/*
 * Carries radius and options between a fillet record and its parameter rows. The rows hang on a
 * switch that is on for fillet type 0; the switch is computed on load and never written back, so
 * painting does not change the fillet type. CommitDefinition runs the store step and then has the
 * record write itself.
 */
#include "tools/featurebrush/painters/modKvfptFillet.h"

#include "featurewrappers/modKvFillet.h"
#include "framework/app/dnResLoader.h"
#include "tools/featurebrush/painters/fptAdapterSupport.h"

namespace {

enum : int {
    kFilletPlain = 87,
    kFilletRadius = 81,
    kFilletOption1 = 84,
    kFilletOption3 = 85,
    kFilletOption2 = 88,
    kFilletChoice = 89,
};

// The map is built on the first call and lives until the program ends, so the pointer stays valid
// for the rows that receive it.
const dnParamLabelMap* ChoiceTexts() {
    static const fptValueTexts texts{{0, 284}, {1, 285}, {2, 286}};
    return &texts;
}

} // namespace

modKvfptFillet::modKvfptFillet(IFeature* hostFeature, IModelDoc* document) {
    feature = new modFillet(hostFeature, document);
}

void modKvfptFillet::BuildParams() {
    // Added first and disabled: it is not a setting to paint but the condition that the five rows
    // below refer to.
    AddParam(0, kFilletPlain, fptBool, fptKindPlain)->enabled = 0;
    AddParam(552, kFilletRadius, fptLength, fptKindSwitchOn, kFilletPlain);
    AddParam(814, kFilletOption1, fptBool, fptKindSwitchOn, kFilletPlain);
    AddParam(758, kFilletOption3, fptBool, fptKindSwitchOn, kFilletPlain);
    AddParam(780, kFilletOption2, fptBool, fptKindSwitchOn, kFilletPlain);
    AddParam(781, kFilletChoice, fptMappedLong, fptKindSwitchOn, kFilletPlain, ChoiceTexts());
    modKvfptFeature::BuildParams();
}

// The wrapper's three yes/no options in its order are tangent propagation (flag51), keeping
// features (flag52) and the second interface's first flag (flag774).
void modKvfptFillet::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvFillet* fillet = fptWrapperOf<modKvFillet>(this);
    if (!fillet)
        return;
    fptLoadFlag(this, kFilletPlain, fillet->filletType.value == 0);
    fptLoadDouble(this, kFilletRadius, fillet->radius.value);
    fptLoadFlag(this, kFilletOption1, fillet->flag51.value);
    fptLoadFlag(this, kFilletOption3, fillet->flag774.value);
    fptLoadFlag(this, kFilletOption2, fillet->flag52.value);
    fptLoadInt(this, kFilletChoice, fillet->option.value);
}

void modKvfptFillet::StoreFeatureValues() {
    modKvFillet* fillet = fptWrapperOf<modKvFillet>(this);
    if (!fillet)
        return;
    fptStoreDouble(this, kFilletRadius, fillet->radius);
    fptStoreFlag(this, kFilletOption1, fillet->flag51);
    fptStoreFlag(this, kFilletOption2, fillet->flag52);
    fptStoreFlag(this, kFilletOption3, fillet->flag774);
    fptStoreInt(this, kFilletChoice, fillet->option);
}

bool modKvfptFillet::CommitDefinition() {
    // Declared first, so it is destroyed last, after the return expression and with it WriteParams
    // has finished. The store must precede the write, or the record would write its old values; a
    // null feature gives false.
    dnResLoader scope;
    StoreFeatureValues();
    return feature && feature->WriteParams();
}
