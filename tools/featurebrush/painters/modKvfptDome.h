// The painter of a dome: its height.
#pragma once

#include "tools/featurebrush/modKvfptFeature.h"

class modKvfptDome : public modKvfptFeature {
public:
    modKvfptDome(IFeature* hostFeature, IModelDoc* document);
    ~modKvfptDome() override;

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};
