// The painters of circular, linear and curve-driven patterns: counts, spacings and the skipped
// instances in their number and text forms, the second direction's rows only between patterns
// that both have one.
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

class modKvfptCircularPattern : public modKvfptAdapter {
public:
    modKvfptCircularPattern(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};

class modKvfptLinearPattern : public modKvfptAdapter {
public:
    modKvfptLinearPattern(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    /// The skipped instances go by the painter's own second direction, which is never painted.
    void StoreFeatureValues() override;
};

class modKvfptCurveDrivenPattern : public modKvfptAdapter {
public:
    modKvfptCurveDrivenPattern(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};
