// The parameter object of a host revolve (boss or cut, solid or thin): its type and angles, thin
// wall, profile sketch and axis.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct IRevolveData;
struct ISketch;

/// Message ids of the revolve's rows.
enum : int {
    kMsgRevolveAngleGroup1 = 67,
    kMsgRevolveAngle = 68,
    kMsgRevolveAngleGroup2 = 69,
    kMsgRevolveType = 70,
    kMsgRevolveFlag71 = 71,
    kMsgRevolveThin = 72,
    kMsgRevolveDirection = 73,
    kMsgRevolveThickness = 74,
    kMsgRevolveSketch = 77,
    kMsgRevolveSketchGroup = 78,
    kMsgRevolveThinType = 222,
    kMsgRevolveFlag857 = 857,
    kMsgRevolveAxisKind = 1303,
    kMsgRevolveAxis = 1304,
};

class modKvRevolve : public modKvFeature {
public:
    explicit modKvRevolve(modFeature* record);
    ~modKvRevolve() override;

    bool ReadParams() override;
    /// True only when the host took the definition and the feature is in order afterwards.
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    /// Flag 857, the profile sketch, the axis and the multi-body options; 1.0 when a child of
    /// either feature is flagged or the other record has no revolve.
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    void CompareAxis(modKvRevolve* other, dnCompareList* list, double* compared, double* equal);
    void CompareBodyOptions(modKvRevolve* other, dnCompareList* list, double* compared, double* equal);

    kv::ComPtr<IRevolveData> definition;
    /// 0 one direction, 1 mid plane, 2 two directions.
    modParam<int> revolveType{0};
    modParam<bool> flag71{true};
    /// The host feature's own flag; when set on either side the multi-body options are not compared.
    modParam<bool> featureFlag{false};
    modParam<bool> thin{false};
    /// Its mode chooses the angle rule.
    modParam<bool> directionFlag{false};
    modParam<bool> flag857{false};
    /// Radians.
    modParam<double> angleFirst{0.0};
    /// Radians; revolve type 2 only.
    modParam<double> angleSecond{0.0};
    modParam<int> thinType{0};
    /// Metres.
    modParam<double> thinValueFirst{0.0};
    /// Metres; thin type 3 only.
    modParam<double> thinValueSecond{0.0};
    /// One reference held while the wrapper lives.
    modParam<ISketch*> profileSketch{nullptr};
};

/// The revolve record (feature type 13) and its kinds.
template <dnfdfFeatType_e Type> class modRevolveOf : public modFeatureOf<Type> {
public:
    modRevolveOf(IFeature* feature, IModelDoc* document) : modFeatureOf<Type>(feature, document) {
        this->SetParams(new modKvRevolve(this));
    }
};
using modRevolve = modRevolveOf<dnfdfRevolve>;
using modCutRevolve = modRevolveOf<dnfdfCutRevolve>;
using modCutRevolveThin = modRevolveOf<dnfdfCutRevolveThin>;
using modBossRevolve = modRevolveOf<dnfdfBossRevolve>;
using modBossRevolveThin = modRevolveOf<dnfdfBossRevolveThin>;
