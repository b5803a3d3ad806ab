// The parameter object of a host mirror of whole bodies: its two options, read and compared;
// the mirrored bodies and the mirror entity in the reference comparison. It writes nothing.
#pragma once

#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modPatternSeeds.h"

struct IMirrorSolidData;

/// Message ids of the mirror solid's rows.
enum : int {
    kMsgMirrorSolidEntity = 127,
    kMsgMirrorSolidBodyRow = 714,
    kMsgMirrorSolidBodyCount = 715,
    kMsgMirrorSolidOptionA = 722,
    kMsgMirrorSolidOptionB = 723,
};

class modKvMirrorSolid : public modKvDefinitionOf<IMirrorSolidData> {
public:
    explicit modKvMirrorSolid(modFeature* record);
    ~modKvMirrorSolid() override;

    bool ReadParams() override;
    /// Nothing to write: true.
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    /// Nothing is copied.
    void CopyParams(modFeature* source) override;

    modParam<dnBodyArray> bodies;
    modParam<int> bodyCount{0};
    modParam<bool> optionA{false};
    modParam<bool> optionB{false};
    /// Always 3, bodies.
    modParam<int> seedKind{kSeedBodies};
};

/// The mirror solid record (feature type 37).
class modMirrorSolid : public modFeatureOf<dnfdfMirrorSolid> {
public:
    modMirrorSolid(IFeature* feature, IModelDoc* document);
};
