// The painters of shells (thickness and direction) and of scale features, whose rows follow their
// own uniform setting, which a source of the other setting switches over whole; a scale has no
// appearance rows.
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

class modKvfptShell : public modKvfptAdapter {
public:
    modKvfptShell(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
};

class modKvfptScale : public modKvfptAdapter {
public:
    modKvfptScale(IFeature* hostFeature, IModelDoc* document);

    /// The reference type, the uniform flag and one factor (uniform) or three; no appearance rows.
    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    /// A reference type above 1 goes with a coordinate system of its own and is never painted.
    bool PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitCustomParam(modfptParam* param) override;
    /// A source of the other uniform setting replaces the copy's factor rows by its own.
    bool PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitLeadingParam(modfptParam* param) override;
    void GetEnumText(CString& text, int value) override;
};
