// The parameter object of a host loft (boss or cut, solid or thin): its options, thin wall, end
// and guide constraints, and the profiles, guide curves and references it is built on.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct ILoftData;

using dnIntArray = DNFpArray<int>;
using dnLongArray = DNFpArray<LONG>;

/// Message ids of the loft's rows.
enum : int {
    kMsgLoftProfileCount = 248,
    kMsgLoftGuideCount = 249,
    kMsgLoftIsBoss = 250,
    kMsgLoftIsThin = 251,
    kMsgLoftOption = 253,
    kMsgLoftClosed = 254,
    kMsgLoftThickness = 255,
    kMsgLoftStartLength = 256,
    kMsgLoftStartFlag = 257,
    kMsgLoftEndLength = 258,
    kMsgLoftEndFlag = 259,
    kMsgLoftGuideConstraint = 260,
    kMsgLoftStartType = 261,
    kMsgLoftEndType = 262,
    kMsgLoftProfile = 263,
    kMsgLoftGuide = 264,
    kMsgLoftStartReference = 265,
    kMsgLoftEndReference = 266,
    kMsgLoftSingleReference = 267,
    kMsgLoftThinType = 268,
    kMsgLoftSingleValue = 626,
    kMsgLoftSingleValueGroup = 754,
    kMsgLoftThinReversed = 856,
    kMsgLoftBossOption = 859,
    kMsgLoftGuideMode = 1214,
    kMsgLoftStartConstraintFlag = 1219,
    kMsgLoftEndConstraintFlag = 1220,
    kMsgLoftStartDirection = 1221,
    kMsgLoftEndDirection = 1222,
    kMsgLoftStartReversed = 1223,
    kMsgLoftEndReversed = 1224,
};

class modKvLoft : public modKvFeature {
public:
    explicit modKvLoft(modFeature* record);
    ~modKvLoft() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    /// Profiles, guide curves, end references, the single reference and the multi-body options;
    /// 1.0 when a child of either feature is flagged or either definition refuses access, 0.0
    /// without a loft on both sides.
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    void CompareProfiles(modKvLoft* other, dnCompareList* list, double* compared, double* equal);
    void CompareGuides(modKvLoft* other, dnCompareList* list, double* compared, double* equal);
    /// The start (`start` true) or end reference, when both sides' constraint there is 2.
    void CompareConstraintReference(modKvLoft* other, bool start, dnCompareList* list, double* compared,
                                    double* equal);
    void CompareSingleReference(modKvLoft* other, dnCompareList* list, double* compared, double* equal);
    void CompareBodyOptions(modKvLoft* other, dnCompareList* list, double* compared, double* equal);
    /// Whether a closed loft may be written: every guide curve closes on itself (true when the
    /// definition refuses access).
    bool GuidesAllowClosing();

    kv::ComPtr<ILoftData> definition;
    modParam<bool> isBoss{true};
    modParam<bool> isThin{false};
    /// The host feature's own flag; when set on either side the multi-body options are not compared.
    modParam<bool> hostFeatureFlag{false};
    modParam<bool> loftOption{false};
    modParam<bool> isClosed{false};
    modParam<bool> bossOption{false};
    /// 0, 2 or 3; the host's 1 is 0 with `thinReversed`.
    modParam<short> thinType{0};
    /// Metres.
    modParam<double> thickness1{0.0};
    /// Metres; thin type 3 only.
    modParam<double> thickness2{0.0};
    modParam<bool> thinReversed{false};
    /// 0 to 4.
    modParam<short> startTangencyType{0};
    modParam<bool> startTangencyFlag{true};
    modParam<double> startTangentLength{0.0};
    modParam<short> endTangencyType{0};
    modParam<bool> endTangencyFlag{true};
    modParam<double> endTangentLength{0.0};
    modParam<short> profileCount{0};
    modParam<short> guideCurveCount{0};
    /// One constraint per guide curve.
    modParam<dnIntArray> guideTangencyTypes;
    /// The selection type of each guide curve.
    modParam<dnLongArray> guideCurveKinds;
    modParam<int> guideCurveMode{0};
    modParam<bool> startConstraintFlag{false};
    modParam<bool> endConstraintFlag{false};
    /// Radians.
    modParam<double> startDirectionValue{0.0};
    modParam<double> endDirectionValue{0.0};
    modParam<bool> startDirectionReversed{false};
    modParam<bool> endDirectionReversed{false};
};

/// The loft records (feature types 25 and 26).
template <dnfdfFeatType_e Type> class modLoftOf : public modFeatureOf<Type> {
public:
    modLoftOf(IFeature* feature, IModelDoc* document) : modFeatureOf<Type>(feature, document) {
        this->SetParams(new modKvLoft(this));
    }
};
using modLoft = modLoftOf<dnfdfLoft>;
using modCutLoft = modLoftOf<dnfdfCutLoft>;
