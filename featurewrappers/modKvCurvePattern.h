// The parameter object of a host curve-driven pattern: seeds, skipped instances, two options,
// per direction the flags, instance count and distance, two enumerations and the second
// direction's option; the seed geometry and each direction's path in the reference comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modPatternSeeds.h"

struct ICurvePatternData;

/// Message ids of the curve-driven pattern's rows.
enum : int {
    kMsgCurveOptionA = 432,
    kMsgCurveOptionB = 433,
    kMsgCurveSeedFeatureCount = 434,
    kMsgCurveEqualSpacing = 435,
    kMsgCurveInstanceCount = 436,
    kMsgCurveReverse = 437,
    kMsgCurveSpacing = 438,
    kMsgCurveFirstEnum = 439,
    kMsgCurveSecondEnum = 440,
    kMsgCurveDir2Option = 441,
    kMsgCurveSeedFeatures = 442,
    kMsgCurveDirection1Group = 444,
    kMsgCurveDirection2Group = 445,
    kMsgCurveHasDir2 = 446,
    kMsgCurveSeedFaceCount = 587,
    kMsgCurvePath1 = 597,
    kMsgCurvePathText = 598,
    kMsgCurvePath2 = 599,
    kMsgCurveSeedFaceRow = 600,
};

class modKvCurveDrivenPattern : public modKvPatternOf<ICurvePatternData> {
public:
    explicit modKvCurveDrivenPattern(modFeature* record);

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;
    /// The score of direction `direction`'s paths (1 the first, any other value the second).
    double CompareExtra(modFeature* other, dnCompareList* list, int direction);

    /// 1-based; value v is row (v - 1) / dir2Count + 1, column (v - 1) % dir2Count + 1.
    modParam<dnIntArray> skippedInstances;
    modParam<bool> optionA{false};
    modParam<bool> optionB{false};
    modParam<bool> dir1Option{false};
    modParam<int> dir1Count{1};
    modParam<bool> dir1EqualSpacing{false};
    /// Metres; held only while equal spacing is off.
    modParam<double> dir1Spacing{0.0};
    modParam<int> firstMode{0};
    modParam<int> secondMode{0};
    modParam<bool> dir2Option{false};
    modParam<int> dir2Count{1};
    modParam<bool> dir2EqualSpacing{false};
    modParam<double> dir2Spacing{0.0};
    modParam<bool> dir2ExtraOption{false};
    modParam<bool> hasDir2{false};
    modParam<CString> skippedText;
};

/// The curve-driven pattern record (feature type 45).
class modCurveDrivenPattern : public modFeatureOf<dnfdfCurveDrivenPattern> {
public:
    modCurveDrivenPattern(IFeature* feature, IModelDoc* document);
};
