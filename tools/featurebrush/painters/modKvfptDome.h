// The painter of a dome: its height.
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

class modKvfptDome : public modKvfptAdapter {
public:
    modKvfptDome(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};
