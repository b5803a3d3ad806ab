// The parameter object of a host sketch-driven pattern: seeds, the driving sketch's count, the
// option, the reference (default or a selected entity); the seed geometry, the driving sketch,
// the reference entity and the reference point in the reference comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modPatternSeeds.h"

struct ISketch;
struct ISketchPatternData;

/// Message ids of the sketch and table patterns' rows.
enum : int {
    kMsgSketchPatternSeedFeatures = 129,
    kMsgSketchPatternOption = 131,
    kMsgPatternReferenceKind = 133,
    kMsgSketchPatternPointX = 134,
    kMsgSketchPatternPointY = 135,
    kMsgSketchPatternPointZ = 136,
    kMsgSketchPatternSketch = 137,
    kMsgSketchPatternGroup = 138,
    kMsgPatternReferenceMode = 139,
    kMsgPatternReferenceEntity = 150,
    kMsgSketchPatternSketchCount = 221,
};

/// One side of a reference comparison: the reference mode, the kind read at reading, and the
/// getter of the kind and entity the definition holds now.
struct dnPointReference {
    const modParam<int>& mode;
    const modParam<int>& kind;
    std::function<void(LONG* kind, IDispatch** entity)> fetch;
};

/// The getter of a sketch or table pattern definition's reference kind and, for a kind, its
/// entity; none without a definition.
template <class Data> std::function<void(LONG*, IDispatch**)> ReferenceOf(Data* data) {
    if (!data)
        return nullptr;
    return [data](LONG* kind, IDispatch** entity) {
        data->get_ReferenceKind(kind);
        LONG type = -1;
        if (*kind >= 0)
            data->GetReference(entity, &type);
    };
}

/// The reference comparison of the sketch and table patterns (1.0 when nothing was compared):
/// only when both use a selected reference, their kinds and then, for equal kinds, the entities.
double ComparePatternReferences(const dnPointReference& mine, const dnPointReference& theirs, int edgeGroup,
                                dnCompareList* list);

/// The driving sketch of a pattern: the first parent feature that stands for a sketch, or whose
/// sub-feature does (a reference the caller releases); null when none does.
ISketch* FindDrivingSketch(IFeature* feature);

class modKvSketchPattern : public modKvPatternOf<ISketchPatternData> {
public:
    explicit modKvSketchPattern(modFeature* record);

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    double CompareSketch(modKvSketchPattern* other, dnCompareList* list);
    double CompareReference(modKvSketchPattern* other, dnCompareList* list);
    /// Reads both definitions' points into both wrappers and compares them.
    double ComparePoint(modKvSketchPattern* other, dnCompareList* list);

    modParam<int> sketchCount{0};
    modParam<bool> option{false};
    modParam<double> pointX{0.0};
    modParam<double> pointY{0.0};
    modParam<double> pointZ{0.0};
    /// 0 edge, 1 point-like entity, 2 sketch point.
    modParam<int> referenceKind{0};
    /// 1 with a selected reference entity, 0 with the default reference.
    modParam<int> referenceMode{0};
};

/// The sketch pattern record (feature type 38).
class modSketchPattern : public modFeatureOf<dnfdfSketchPattern> {
public:
    modSketchPattern(IFeature* feature, IModelDoc* document);
};
