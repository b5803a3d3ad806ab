// The painter of a fillet of one radius: radius and options, painted only between fillets of
// fillet type 0.
#pragma once

#include "tools/featurebrush/modKvfptFeature.h"

class modKvfptFillet : public modKvfptFeature {
public:
    modKvfptFillet(IFeature* hostFeature, IModelDoc* document);
    ~modKvfptFillet() override;

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    /// Keeps the tool's resource library current over the value transfer as well as the write.
    bool CommitDefinition() override;
};
