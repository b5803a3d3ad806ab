// The parameter object of a host chamfer: its type, angle, distances and option flags.
#pragma once

#include "featurewrappers/modKvFeature.h"
#include "platform/com/ComPtr.h"

struct IChamferData;

/// Message ids of the chamfer's rows.
enum : int {
    kMsgChamferType = 8,
    kMsgChamferAngle = 9,
    kMsgChamferDistance1 = 10,
    kMsgChamferDistance2 = 11,
    kMsgChamferDistance3 = 12,
    kMsgChamferEqual = 775,
    kMsgChamferOption1 = 774,
    kMsgChamferOption2 = 88,
};

/// Chamfer types the wrapper knows.
enum : int {
    kChamferAngleDistance = 1,
    kChamferDistances = 2,
    kChamferVertex = 3,
    kChamferEqualDistance = 18,
    kChamferEqualVertex = 19,
};

class modKvChamfer : public modKvFeature {
public:
    explicit modKvChamfer(modFeature* record);
    ~modKvChamfer() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    /// The chamfer vertices (vertex chamfers) or the three reference lists and the base's
    /// entities; 1.0 for types compared no further or when the lists cannot be read.
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;
    /// A looser ranking without rows: types 18 and 19 count as 2 and 3.
    double Score(modFeature* other) override;

    kv::ComPtr<IChamferData> chamferData;
    modParam<int> chamferType{1};
    modParam<bool> equalDistance{false};
    modParam<double> angle{0.0};
    modParam<double> distance1{0.0};
    modParam<double> distance2{0.0};
    modParam<double> vertexDistance1{0.0};
    modParam<double> vertexDistance2{0.0};
    modParam<double> vertexDistance3{0.0};
    modParam<bool> option1{false};
    modParam<bool> option2{false};
};

/// The chamfer record (feature type 5).
class modChamfer : public modFeatureOf<dnfdfChamfer> {
public:
    modChamfer(IFeature* feature, IModelDoc* document);
};
