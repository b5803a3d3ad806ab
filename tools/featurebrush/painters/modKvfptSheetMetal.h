// The painters of the sheet-metal feature, sketched and lofted bends, rips, closed and break
// corners and base flanges. Bend-allowance values pass only between features of one allowance
// kind; base-flange directions only between flanges with the same sketch count.
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

/// The frame of the sheet-metal painters: the record of the feature's host type with its wrapper.
class modKvfptSheetMetalAdapter : public modKvfptAdapter {
protected:
    modKvfptSheetMetalAdapter(IFeature* hostFeature, IModelDoc* document, const wchar_t* typeName);
};

class modKvfptSheetMetal : public modKvfptSheetMetalAdapter {
public:
    modKvfptSheetMetal(IFeature* hostFeature, IModelDoc* document);
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};

class modKvfptSketchedBend : public modKvfptSheetMetalAdapter {
public:
    modKvfptSketchedBend(IFeature* hostFeature, IModelDoc* document);
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};

class modKvfptLoftedbend : public modKvfptSheetMetalAdapter {
public:
    modKvfptLoftedbend(IFeature* hostFeature, IModelDoc* document);
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};

class modKvfptRip : public modKvfptSheetMetalAdapter {
public:
    modKvfptRip(IFeature* hostFeature, IModelDoc* document);
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};

class modKvfptClosedCorner : public modKvfptSheetMetalAdapter {
public:
    modKvfptClosedCorner(IFeature* hostFeature, IModelDoc* document);
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};

class modKvfptBreakCorner : public modKvfptAdapter {
public:
    modKvfptBreakCorner(IFeature* hostFeature, IModelDoc* document);
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};

class modKvfptBaseFlange : public modKvfptSheetMetalAdapter {
public:
    modKvfptBaseFlange(IFeature* hostFeature, IModelDoc* document);
    /// The direction rows only for a flange whose sketch count is above 0.
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    /// The first direction: end conditions 1 and 5 pass, the values under them only between
    /// flanges that end alike.
    bool PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitCustomParam(modfptParam* param) override;
    /// No first-direction row passes between flanges of different (or no) sketch counts.
    bool PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitLeadingParam(modfptParam* param) override;
    void GetEnumText(CString& text, int value) override;
};
