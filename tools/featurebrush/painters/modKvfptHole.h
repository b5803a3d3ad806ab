// The painter of a simple hole: diameter, depth (between holes of end condition 0) and angle
// (between holes whose angle is on).
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

class modKvfptHole : public modKvfptAdapter {
public:
    modKvfptHole(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};
