// The parameter object of a host table-driven pattern: seeds, the option, the reference (default
// or a selected entity), the instance count of the coordinate table; the seed geometry, the
// reference point object, the reference entity and the table positions in the reference
// comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modPatternSeeds.h"

struct ITablePatternData;

/// Message ids of the table pattern's rows.
enum : int {
    kMsgTablePatternSeedFeatures = 140,
    kMsgTablePatternOption = 142,
    kMsgTablePatternGroup = 149,
    kMsgTablePatternInstanceCount = 196,
    kMsgTablePatternPosition = 756,
};

class modKvTablePattern : public modKvPatternOf<ITablePatternData> {
public:
    explicit modKvTablePattern(modFeature* record);
    ~modKvTablePattern() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    /// The reference point objects through their placement records (1.0 when nothing compares).
    double CompareReferencePoint(modKvTablePattern* other, dnCompareList* list);
    double CompareReference(modKvTablePattern* other, dnCompareList* list);
    /// Reads both wrappers' positions afresh and compares them triplet by triplet.
    double ComparePositions(modKvTablePattern* other, dnCompareList* list);
    /// The base point (when the table has one) and the table coordinates, three values each.
    void ReadPositions();

    modParam<bool> option{false};
    /// On: the default reference.
    modParam<bool> referenceFlag{false};
    /// Table coordinates / 3 + 1.
    modParam<int> instanceCount{0};
    /// Owned entries.
    dnDoubleParamList positions;
    /// True when the last reading of the positions found a base point.
    bool positionsHaveBase = false;
    modParam<int> referenceKind{0};
    modParam<int> referenceMode{0};

private:
    void ClearPositions();
};

/// The table pattern record (feature type 39).
class modTablePattern : public modFeatureOf<dnfdfTablePattern> {
public:
    modTablePattern(IFeature* feature, IModelDoc* document);
};
