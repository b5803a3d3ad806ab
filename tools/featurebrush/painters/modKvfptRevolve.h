// The painter of a revolve: its angles and, on thin revolves, the total wall thickness, painted
// only between revolves of one class (boss or cut, thin or not).
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

class modKvfptRevolve : public modKvfptAdapter {
public:
    modKvfptRevolve(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    bool PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    /// The class is never painted as a value: state 7. The extrusion painter shares it.
    bool InitLeadingParam(modfptParam* param) override;
};
