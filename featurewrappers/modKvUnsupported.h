// The parameter object of a feature whose type has no wrapper of its own: it takes part in a
// comparison by name, suppression, referenced geometry, faces and appearance (the base's), while
// its parameters count as equal.
#pragma once

#include "featurewrappers/modKvFeature.h"

class modKvUnsupportedFeat : public modKvFeature {
public:
    using modKvFeature::modKvFeature;

    /// Nothing to read: true.
    bool ReadParams() override { return true; }
    /// Nothing to write, the host feature is left alone: true.
    bool WriteParams() override { return true; }
    /// Nothing compared, no row: 1.0.
    double CompareParams(modFeature*, dnCompareList*) override { return 1.0; }
    void CopyParams(modFeature*) override {}
};

/// The record of a feature without a wrapper of its own (feature type 24).
class modUnsupportedFeat : public modFeatureOf<dnfdfUnsupportedFeat> {
public:
    modUnsupportedFeat(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
        SetParams(new modKvUnsupportedFeat(this));
    }
};
