// The painter of a fillet of one radius: radius and options, painted only between fillets of
// fillet type 0.
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

class modKvfptFillet : public modKvfptAdapter {
public:
    modKvfptFillet(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    /// Keeps the tool's resource library current over the value transfer as well as the write.
    bool CommitDefinition() override;
};
