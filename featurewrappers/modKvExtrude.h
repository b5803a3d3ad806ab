// The parameter object of a host extrusion (boss or cut, solid or thin): its directions, end
// conditions, thin walls and start condition.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct IExtrudeData;
struct ISketch;

/// Message ids of the extrusion's rows.
enum : int {
    kMsgExtrudeDirection1 = 22,
    kMsgExtrudeDirection2 = 28,
    kMsgExtrudeFlag23 = 23,
    kMsgExtrudeAngleOn = 24,
    kMsgExtrudeDepth = 25,
    kMsgExtrudeAngle = 26,
    kMsgExtrudeEndCondition = 27,
    kMsgExtrudeOffsetDepth = 455,
    kMsgExtrudeEndFlag789 = 789,
    kMsgExtrudeEndFlag463 = 463,
    kMsgExtrudeStartCondition = 1162,
    kMsgExtrudeStartOffset = 1164,
    kMsgExtrudeStartOffsetFlag = 1163,
    kMsgExtrudeThinType = 207,
    kMsgExtrudeThinValue = 35,
    kMsgExtrudeThinSecond = 37,
    kMsgExtrudeThinOption1156 = 1156,
    kMsgExtrudeThinValue1157 = 1157,
    kMsgExtrudeThinOption205 = 205,
    kMsgExtrudeThinValue206 = 206,
    kMsgExtrudeProfileSketch = 38,
    kMsgExtrudeStartPoint = 1160,
    kMsgExtrudeStartKind = 1165,
    kMsgExtrudeStartReference = 1166,
    kMsgExtrudePairCount = 1201,
    kMsgExtrudePairKind = 1202,
    kMsgExtrudePairKinds = 1209,
    kMsgExtrudePairSecondKind = 1210,
    kMsgExtrudePairPoint = 1203,
    kMsgExtrudePairSecondPoint = 1204,
    kMsgExtrudePairEdge = 1205,
    kMsgExtrudePairFace = 1206,
    kMsgExtrudePairPosition = 1207,
    kMsgExtrudePairSecondPosition = 1208,
    kMsgExtrudePairOther = 1211,
    kMsgExtrudeExtraNumber = 1213,
    kMsgExtrudeEndKind = 588,
};

class modKvExtrude : public modKvFeature {
public:
    explicit modKvExtrude(modFeature* record);
    ~modKvExtrude() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    /// The profile sketch, the start reference, the reference pair, the end references, the
    /// body scope and the extra number; 0.0 when the other record holds no extrusion.
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    /// The reference pairs of the two definitions: counts, kinds, then the entities.
    void CompareReferencePair(modKvExtrude* other, dnCompareList* list, double* compared, double* equal);
    /// The end references of one direction (`direction` 1 first, 0 second).
    void CompareEndReference(modKvExtrude* other, dnCompareList* list, int direction, double* compared,
                             double* equal);
    void CompareExtraNumber(modKvExtrude* other, dnCompareList* list, double* compared, double* equal);

    void CompareFirstDirection(modKvExtrude* other, double* compared, double* equal, dnCompareList* list);
    void CompareSecondDirection(modKvExtrude* other, double* compared, double* equal, dnCompareList* list);

    kv::ComPtr<IExtrudeData> definition;

    modParam<bool> secondDirection{false};
    modParam<bool> option29{false};
    modParam<bool> option30{false};
    modParam<bool> option31{false};
    modParam<bool> thin{false};
    modParam<bool> option788{false};
    modParam<bool> thinOption205{false};
    modParam<bool> thinOption1156{false};
    modParam<bool> flag23First{false};
    modParam<bool> flag23Second{false};
    modParam<bool> angleOnFirst{false};
    modParam<bool> angleOnSecond{false};
    modParam<bool> option857{false};
    modParam<bool> endFlag789First{false};
    modParam<bool> endFlag789Second{false};
    modParam<bool> endFlag463First{false};
    modParam<bool> endFlag463Second{false};
    modParam<int> endConditionFirst{0};
    modParam<int> endConditionSecond{0};
    modParam<double> depthFirst{0.0};
    modParam<double> depthSecond{0.0};
    modParam<double> angleFirst{0.0};
    modParam<double> angleSecond{0.0};
    modParam<int> thinType{0};
    modParam<double> thinValueFirst{0.0};
    modParam<double> thinValueSecond{0.0};
    modParam<double> thinValue206{0.0};
    modParam<double> thinValue1157{0.0};
    modParam<int> startCondition{0};
    modParam<double> startOffset{0.0};
    modParam<bool> startOffsetFlag{false};
    modParam<ISketch*> profileSketch{nullptr};
    modParam<bool> profileSketchFlag{false};
    void* reservedBlock[4] = {nullptr, nullptr, nullptr, nullptr};

private:
    struct Direction;
    void ReadProfileSketch();
    /// The thin walls' corner option and radius, which only a sketch used as a profile has.
    void ReadSketchThinOption();
    void CompareStartReference(modKvExtrude* other, dnCompareList* list, double* compared, double* equal);
    void CompareScope(modKvExtrude* other, dnCompareList* list, double* compared, double* equal);
    /// True when the scopes of the two extrusions are compared (their bodies are counted).
    bool ScopeCompared(const modKvExtrude* other) const;
    /// True when comparing the references with `other` reads entities or bodies that only the
    /// parts rolled back to before the features show.
    bool ReadsRolledBackPart(const modKvExtrude* other) const;
    void CompareDirection(const Direction& mine, const Direction& theirs, bool first, double* compared,
                          double* equal, dnCompareList* list);
};

/// The extrusion records: one class per kind, all holding an extrusion wrapper.
template <dnfdfFeatType_e Type> class modExtrudeOf : public modFeatureOf<Type> {
public:
    modExtrudeOf(IFeature* feature, IModelDoc* document) : modFeatureOf<Type>(feature, document) {
        this->SetParams(new modKvExtrude(this));
    }
};
using modExtrude = modExtrudeOf<dnfdfExtrude>;
using modExtrudeThin = modExtrudeOf<dnfdfExtrudeThin>;
using modBossExtrude = modExtrudeOf<dnfdfBossExtrude>;
using modBossThin = modExtrudeOf<dnfdfBossThin>;
using modCutExtrude = modExtrudeOf<dnfdfCutExtrude>;
using modCutThin = modExtrudeOf<dnfdfCutThin>;
