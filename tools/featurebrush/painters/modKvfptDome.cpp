#include "tools/featurebrush/painters/modKvfptDome.h"

#include "featurewrappers/modKvDome.h"
#include "tools/featurebrush/painters/fptAdapterSupport.h"

namespace {

constexpr int kDomeHeight = 51;

} // namespace

modKvfptDome::modKvfptDome(IFeature* hostFeature, IModelDoc* document) {
    feature = new modDome(hostFeature, document);
}

void modKvfptDome::BuildParams() {
    AddParam(543, kDomeHeight, fptLength, fptKindPlain);
    modKvfptFeature::BuildParams();
}

void modKvfptDome::LoadValues() {
    modKvfptFeature::LoadValues();
    if (const modKvDome* dome = fptWrapperOf<modKvDome>(this))
        fptLoadDouble(this, kDomeHeight, dome->distance.value);
}

void modKvfptDome::StoreFeatureValues() {
    if (modKvDome* dome = fptWrapperOf<modKvDome>(this))
        fptStoreDouble(this, kDomeHeight, dome->distance);
}
