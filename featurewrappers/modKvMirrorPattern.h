// The parameter object of a host mirror of features or faces about a face or a plane: seeds,
// the option, the kind of the mirror entity; the seed faces and the mirror entity in the
// reference comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modPatternSeeds.h"

struct IMirrorPatternData;

/// Message ids of the mirror pattern's rows.
enum : int {
    kMsgMirrorSeedFeatures = 120,
    kMsgMirrorOption = 122,
    kMsgMirrorEntityKind = 123,
    kMsgMirrorFace = 124,
    kMsgMirrorPlane = 125,
    kMsgMirrorEntityGroup = 126,
    kMsgMirrorFaceRow = 710,
    kMsgMirrorFaceCount = 711,
    kMsgMirrorSeedFeatureCount = 720,
};

class modKvMirrorPattern : public modKvDefinitionOf<IMirrorPatternData> {
public:
    explicit modKvMirrorPattern(modFeature* record);
    ~modKvMirrorPattern() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    /// The score of the two mirror entities (1.0 when nothing was compared).
    double CompareMirrorEntity(modKvMirrorPattern* other, dnCompareList* list);

    modParam<dnFeatureArray> seedFeatures;
    modParam<int> seedFeatureCount{0};
    modParam<bool> option{false};
    /// Message 197 for a face, 198 for a plane.
    modParam<CString> mirrorKindText;
    modParam<dnFaceArray> seedFaces;
    modParam<int> seedFaceCount{0};
    modParam<int> seedKind{0};
};

/// The mirror pattern record (feature type 34).
class modMirrorPattern : public modFeatureOf<dnfdfMirrorPattern> {
public:
    modMirrorPattern(IFeature* feature, IModelDoc* document);
};
