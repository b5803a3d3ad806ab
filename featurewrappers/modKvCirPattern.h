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

class modKvCircularPattern : public modKvFeature {
public:
    explicit modKvCircularPattern(modFeature* record);
    ~modKvCircularPattern() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    /// The score of the two axes (1.0 when nothing was compared, 0.0 without a definition).
    double CompareAxis(modKvCircularPattern* other, dnCompareList* list);

    modParam<dnFeatureArray> seedFeatures;
    modParam<int> seedFeatureCount{0};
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
    modParam<dnFaceArray> seedFaces;
    modParam<int> seedFaceCount{0};
    modParam<dnBodyArray> seedBodies;
    modParam<int> seedBodyCount{0};
    modParam<int> seedKind{0};
    modParam<int> seedTotal{0};
    modParam<CString> skippedText;

private:
    ICircularPatternData* m_data = nullptr;
};

/// The circular pattern record (feature type 35).
class modCircularPattern : public modFeatureOf<dnfdfCircularPattern> {
public:
    modCircularPattern(IFeature* feature, IModelDoc* document);
};
