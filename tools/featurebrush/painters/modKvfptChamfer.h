// The painter of a chamfer: its type and the distances and angle of that type. Angle-distance
// and distance-distance chamfers change into each other; a vertex chamfer keeps its type.
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

class modKvfptChamfer : public modKvfptAdapter {
public:
    modKvfptChamfer(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    bool PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitLeadingParam(modfptParam* param) override;
    void GetEnumText(CString& text, int value) override;
};
