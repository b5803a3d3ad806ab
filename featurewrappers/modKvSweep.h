// The parameter object of a host sweep (boss or cut, solid or thin): its orientation, tangencies,
// options and thin wall, and the profile, path, guide curves and references it is built on.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct ISketch;
struct ISweepData;

/// Message ids of the sweep's rows.
enum : int {
    kMsgSweepGuideCount = 223,
    kMsgSweepOrientation = 224,
    kMsgSweepOption = 225,
    kMsgSweepSecondOption = 227,
    kMsgSweepStartTangency = 228,
    kMsgSweepEndTangency = 229,
    kMsgSweepIsThin = 230,
    kMsgSweepThinType = 231,
    kMsgSweepThickness = 232,
    kMsgSweepIsBoss = 233,
    kMsgSweepPath = 236,
    kMsgSweepProfile = 238,
    kMsgSweepGuide = 239,
    kMsgSweepStartReference = 240,
    kMsgSweepEndReference = 241,
    kMsgSweepGuideOption = 417,
    kMsgSweepGuideCurveFlag = 792,
    kMsgSweepThinReversed = 856,
    kMsgSweepBossOption = 857,
    kMsgSweepMode = 858,
    kMsgSweepExtraTangency = 1150,
    kMsgSweepThirdReference = 1152,
    kMsgSweepTwist = 1170,
};

class modKvSweep : public modKvFeature {
public:
    /// Reads the definition only when the host says it can be read (its read state is 1).
    explicit modKvSweep(modFeature* record);
    ~modKvSweep() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    /// The profile sketches, then (when both definitions grant access) the paths, guide curves,
    /// constraint references and multi-body options; 1.0 when a child of either feature is
    /// flagged or the other record has no sweep.
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    void ComparePath(modKvSweep* other, dnCompareList* list, double* compared, double* equal);
    void CompareGuides(modKvSweep* other, dnCompareList* list, double* compared, double* equal);
    /// `which`: 0 start, 1 end, 2 the third constraint's reference.
    void CompareConstraintReference(modKvSweep* other, int which, dnCompareList* list, double* compared,
                                    double* equal);
    void CompareBodyOptions(modKvSweep* other, dnCompareList* list, double* compared, double* equal);

    kv::ComPtr<ISweepData> definition;
    /// One reference held while the wrapper lives.
    modParam<ISketch*> profileSketch{nullptr};
    modParam<short> guideCurveCount{0};
    /// 0 to 3, 8 and 9.
    modParam<short> orientationType{0};
    modParam<bool> sweepOption{false};
    /// Applies when `secondOptionApplies`.
    modParam<bool> secondOption{false};
    modParam<short> startTangencyType{0};
    modParam<short> endTangencyType{0};
    modParam<bool> isThin{false};
    /// 0, 2 or 3; the host's 1 is 0 with `thinReversed`.
    modParam<short> thinType{0};
    /// Metres.
    modParam<double> thickness1{0.0};
    /// Metres; thin type 3 only.
    modParam<double> thickness2{0.0};
    modParam<bool> isBoss{true};
    /// The host feature's own flag.
    modParam<bool> hostFeatureFlag{true};
    modParam<bool> bossOption{false};
    /// Applies when `guideOptionApplies`.
    modParam<bool> guideOption{false};
    modParam<bool> thinReversed{false};
    /// The selection type of the path.
    modParam<int> sweepMode{0};
    /// Set on reading when the path or a guide curve is an edge; never cleared.
    modParam<bool> guideOptionApplies{false};
    /// Set on reading when the host feature flag is clear and there are no guide curves; never cleared.
    modParam<bool> secondOptionApplies{false};
    modParam<bool> guideCurveFlag{false};
    /// 0, 2 or 3; 2 names the third reference.
    modParam<int> extraTangencyMode{0};
    /// Radians, for orientation types 8 and 9.
    modParam<double> twistValue{0.0};

private:
    bool ReadFrom(ISweepData* d);
};

/// The sweep records (feature types 22 and 23).
template <dnfdfFeatType_e Type> class modSweepOf : public modFeatureOf<Type> {
public:
    modSweepOf(IFeature* feature, IModelDoc* document) : modFeatureOf<Type>(feature, document) {
        this->SetParams(new modKvSweep(this));
    }
};
using modSweep = modSweepOf<dnfdfSweep>;
using modCutSweep = modSweepOf<dnfdfCutSweep>;
