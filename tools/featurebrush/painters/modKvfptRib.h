// The painter of a rib: its thickness, its side choice, its angle with the companion flag (between
// ribs whose angle is on) and its mode option (between ribs of mode 1).
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

class modKvfptRib : public modKvfptAdapter {
public:
    modKvfptRib(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};
