// The painter of a draft: its angle and its five-valued option, of which values 2 to 4 reach only
// drafts of draft type 0.
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

class modKvfptDraft : public modKvfptAdapter {
public:
    modKvfptDraft(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    bool PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitCustomParam(modfptParam* param) override;
};
