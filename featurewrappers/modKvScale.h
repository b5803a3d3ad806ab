// The parameter object of a host scale: what it scales about, the uniform flag and the three
// factors; the entity it scales about in the reference comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct IScaleData;

/// Message ids of the scale's rows.
enum : int {
    kMsgScaleType = 208,
    kMsgScaleUniform = 209,
    kMsgScaleFactorX = 210,
    kMsgScaleFactorY = 211,
    kMsgScaleFactorZ = 212,
    kMsgScaleFactor = 214,
};

class modKvScale : public modKvFeature {
public:
    explicit modKvScale(modFeature* record);
    ~modKvScale() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    /// 0 about the centroid, 1 about the origin, 2 about a reference.
    modParam<int> scaleType{0};
    modParam<bool> uniform{true};
    modParam<double> factorX{1.0};
    modParam<double> factorY{1.0};
    modParam<double> factorZ{1.0};
    /// The entity a type 2 scale is made about, one reference held until the next reading.
    modParam<IDispatch*> reference{nullptr};

private:
    void SetFallbackValues();

    kv::ComPtr<IScaleData> m_data;
};

/// The scale record (feature type 44).
class modScale : public modFeatureOf<dnfdfScale> {
public:
    modScale(IFeature* feature, IModelDoc* document);
};
