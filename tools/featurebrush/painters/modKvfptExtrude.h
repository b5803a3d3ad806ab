// The painter of an extrusion (plain, boss or cut, thin or not): per direction the depth under
// end conditions 0 and 5, the angle with its switch and flag, the flags of end condition 5, and
// the cut option, the total wall thickness and further options, painted only between features of
// one record class.
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

class modKvfptExtrude : public modKvfptAdapter {
public:
    modKvfptExtrude(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    bool PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    /// The class is never painted as a value: state 7.
    bool InitLeadingParam(modfptParam* param) override;
};
