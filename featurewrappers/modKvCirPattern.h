// The parameter object of a host circular pattern: seeds, flags, axis kind, spacing, instance
// count and skipped instances; the seed geometry and the axis in the reference comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modPatternSeeds.h"

struct ICircularPatternData;

/// Message ids of the circular pattern's rows.
enum : int {
    kMsgCirSeedFeatures = 102,
    kMsgCirFlagA = 94,
    kMsgCirFlagB = 95,
    kMsgCirFlagC = 96,
    kMsgCirFlagD = 97,
    kMsgCirAxisType = 98,
    kMsgCirInstanceCount = 99,
    kMsgCirSpacing = 101,
    kMsgCirAxis = 104,
    kMsgCirAxisGroup = 105,
};

class modKvCircularPattern : public modKvPatternOf<ICircularPatternData> {
public:
    explicit modKvCircularPattern(modFeature* record);

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    /// The score of the two axes (1.0 when nothing was compared, 0.0 without a definition).
    double CompareAxis(modKvCircularPattern* other, dnCompareList* list);

    modParam<bool> flagA{false};
    modParam<bool> flagB{false};
    modParam<bool> flagC{false};
    modParam<bool> flagD{false};
    /// 0 reference axis, 1 edge, 2 named entity.
    modParam<int> axisType{0};
    /// Radians.
    modParam<double> spacing{0.0};
    modParam<int> instanceCount{0};
    /// 1-based.
    modParam<dnIntArray> skippedInstances;
    modParam<CString> skippedText;
};

/// The circular pattern record (feature type 35).
class modCircularPattern : public modFeatureOf<dnfdfCircularPattern> {
public:
    modCircularPattern(IFeature* feature, IModelDoc* document);
};
