// The parameter object of a host break corner: the number of corner entities, the corner type
// and its size; the corner edges and faces in the reference comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct IBreakCornerData;

/// Message ids of the break corner's rows.
enum : int {
    kMsgCornerType = 830,
    kMsgCornerEntityCount = 833,
    kMsgCornerSize2 = 834,
    kMsgCornerSize1 = 837,
    kMsgCornerEdgeCount = 760,
    kMsgCornerFaceCount = 761,
    kMsgCornerEdge = 762,
    kMsgCornerFace = 763,
};

class modKvBreakCorner : public modKvFeature {
public:
    explicit modKvBreakCorner(modFeature* record);
    ~modKvBreakCorner() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    modParam<int> entityCount{0};
    /// 1 or 2: which size member holds the corner size.
    modParam<int> cornerType{1};
    modParam<double> size1{0.0};
    modParam<double> size2{0.0};

private:
    void SetFallbackValues();

    kv::ComPtr<IBreakCornerData> m_data;
};

/// The break corner record (feature type 57).
class modBreakCorner : public modFeatureOf<dnfdfBreakCorner> {
public:
    modBreakCorner(IFeature* feature, IModelDoc* document);
};
