// The parameter object of a simple (sketch-placed) hole: depth, diameter, draft and end condition.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct ISimpleHoleData;

/// Message ids of the simple hole's rows.
enum : int {
    kMsgHoleDepth = 57,
    kMsgHoleOffsetDepth = 455,
    kMsgHoleDiameter = 58,
    kMsgHoleAngle = 59,
    kMsgHoleAngleOption = 60,
    kMsgHoleAngleFlag = 61,
    kMsgHoleEndCondition = 62,
    kMsgHoleFlag1301 = 1301,
    kMsgHoleFlag1302 = 1302,
    kMsgHolePosition = 63,
    kMsgHoleDirection = 65,
    kMsgHoleDirectionGroup = 66,
};

/// Two hole directions (unit vectors) are the same when their dot product is at least 1 - 1e-9.
bool SameHoleDirection(const double* first, const double* second);

class modKvHole : public modKvFeature {
public:
    explicit modKvHole(modFeature* record);
    ~modKvHole() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    /// The position of the hole's arc centre and the hole's direction (the arc's normal).
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;
    /// Takes the six criteria values with their states; nothing is read from or written to the host.
    void SetParams(modParam<double> newDiameter, modParam<double> newDepth, modParam<double> newAngle,
                   modParam<bool> newAngleOption, modParam<bool> newAngleFlag, modParam<int> newEndCondition);

    kv::ComPtr<ISimpleHoleData> definition;
    modParam<double> depth{0.0};
    modParam<double> diameter{0.0};
    modParam<double> angle{0.0};
    modParam<bool> angleOption{false};
    modParam<bool> angleFlag{false};
    modParam<int> endCondition{0};
    modParam<bool> endFlag1301{false};
    modParam<bool> endFlag1302{false};
};

/// The simple-hole record (feature type 1).
class modHole : public modFeatureOf<dnfdfHole> {
public:
    modHole(IFeature* feature, IModelDoc* document);
};
