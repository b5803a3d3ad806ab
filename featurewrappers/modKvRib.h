// The parameter object of a host rib: its draft, material side, thickness and rib type.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct IRibData;

/// Message ids of the rib's rows.
enum : int {
    kMsgRibAngleFlag = 79,
    kMsgRibAngleOption = 80,
    kMsgRibFlag81 = 81,
    kMsgRibAngle = 84,
    kMsgRibThickness = 85,
    kMsgRibType = 799,
    kMsgRibSubType = 800,
    kMsgRibSideCode = 1112,
};

class modKvRib : public modKvFeature {
public:
    explicit modKvRib(modFeature* record);
    ~modKvRib() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    kv::ComPtr<IRibData> definition;
    modParam<bool> angleFlag{false};
    modParam<bool> angleOption{true};
    modParam<bool> flag81{false};
    modParam<bool> sideA{false};
    modParam<bool> sideB{false};
    /// Radians.
    modParam<double> angle{0.0};
    /// Metres.
    modParam<double> thickness{0.0};
    modParam<int> ribType{0};
    /// Read only for rib type 1.
    modParam<int> ribSubType{0};
    /// 2 when side A is set, else 1 when side B is, else 0; derived on reading only.
    modParam<int> sideCode{0};
};

/// The rib record (feature type 18).
class modRib : public modFeatureOf<dnfdfRib> {
public:
    modRib(IFeature* feature, IModelDoc* document);
};
