// The parameter object of a host linear pattern: seeds, two general flags, per direction the
// instance count, flag, reference kind and spacing, the skipped instances on the instance grid;
// the seed geometry and the direction references in the reference comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modPatternSeeds.h"

struct ILinearPatternData;

/// Message ids of the linear pattern's rows.
enum : int {
    kMsgLinFlagA = 106,
    kMsgLinFlagB = 107,
    kMsgLinDirection1Group = 109,
    kMsgLinInstanceCount = 110,
    kMsgLinDirectionFlag = 111,
    kMsgLinReferenceType = 112,
    kMsgLinSpacing = 113,
    kMsgLinHasDir2 = 114,
    kMsgLinDirection2Group = 115,
    kMsgLinSeedFeatures = 116,
    kMsgLinDirectionGroup = 119,
    kMsgLinDir2Option = 441,
    kMsgLinDirection1 = 597,
    kMsgLinDirection2 = 599,
};

class modKvLinearPattern : public modKvPatternOf<ILinearPatternData> {
public:
    explicit modKvLinearPattern(modFeature* record);

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    /// The score of the direction references (the second only when both patterns have one).
    double CompareDirections(modKvLinearPattern* other, dnCompareList* list);

    modParam<bool> flagA{false};
    modParam<bool> flagB{false};
    modParam<bool> hasDir2{false};
    /// 1-based; value v is row (v - 1) / dir2Count + 1, column (v - 1) % dir2Count + 1.
    modParam<dnIntArray> skippedInstances;
    modParam<int> dir1Count{1};
    modParam<int> dir2Count{1};
    modParam<bool> dir1Flag{false};
    modParam<bool> dir2Flag{false};
    modParam<CString> dir1Reference;
    modParam<CString> dir2Reference;
    modParam<double> dir1Spacing{0.0};
    modParam<double> dir2Spacing{0.0};
    modParam<CString> skippedText;
    modParam<bool> dir2PatternOption{false};
};

/// The linear pattern record (feature type 36).
class modLinearPattern : public modFeatureOf<dnfdfLinearPattern> {
public:
    modLinearPattern(IFeature* feature, IModelDoc* document);
};
