// The painters of edge flanges, hems, jogs, miter flanges and flat patterns: option groups under
// derived switches, bend-allowance values only between features of one allowance kind, and the
// custom rules of the edge flange's and the jog's end conditions.
#pragma once

#include "tools/featurebrush/painters/modKvfptSheetMetal.h"

class modKvfptEdgeFlange : public modKvfptSheetMetalAdapter {
public:
    modKvfptEdgeFlange(IFeature* hostFeature, IModelDoc* document);
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    bool PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitCustomParam(modfptParam* param) override;
};

class modKvfptHem : public modKvfptSheetMetalAdapter {
public:
    modKvfptHem(IFeature* hostFeature, IModelDoc* document);
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};

class modKvfptJog : public modKvfptSheetMetalAdapter {
public:
    modKvfptJog(IFeature* hostFeature, IModelDoc* document);
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    bool PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitCustomParam(modfptParam* param) override;
};

class modKvfptMiterFlange : public modKvfptSheetMetalAdapter {
public:
    modKvfptMiterFlange(IFeature* hostFeature, IModelDoc* document);
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};

class modKvfptFlatPattern : public modKvfptSheetMetalAdapter {
public:
    modKvfptFlatPattern(IFeature* hostFeature, IModelDoc* document);
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};
