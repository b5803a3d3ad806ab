// The parameter object of a host draft: type, step value, flags, angle and propagation; the
// reference entities and the drafted faces or parting lines in the reference comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct IDraftData;

/// Message ids of the draft's rows.
enum : int {
    kMsgDraftType = 18,
    kMsgDraftFlag = 19,
    kMsgDraftAngle = 20,
    kMsgDraftStep = 427,
    kMsgDraftPropagation = 769,
    kMsgDraftNeutralPlane = 913,
    kMsgDraftFaceCount = 914,
    kMsgDraftFaces = 915,
    kMsgDraftDirection = 916,
    kMsgDraftPartingCount = 917,
    kMsgDraftPartingEntry = 918,
    kMsgDraftPartingSide = 919,
    kMsgDraftPartingSideGroup = 920,
    kMsgDraftFlagGroup = 921,
    kMsgDraftNeutralFlagGroup = 922,
    kMsgDraftType1Flag = 923,
    kMsgDraftEntityGroup = 754,
};

class modKvDraft : public modKvFeature {
public:
    explicit modKvDraft(modFeature* record);
    ~modKvDraft() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;
    /// Type 0: the faces to draft; types 1 and 3: the feature's faces as the host lists them.
    bool GetOwnFaces(int* count, IFace2*** faces) override;

    /// 0 neutral plane, 1 parting line, 3 step.
    modParam<int> draftType{0};
    /// Type 3 only.
    modParam<short> stepValue{0};
    modParam<bool> draftFlag{false};
    /// Radians.
    modParam<double> draftAngle{0.0};
    modParam<short> propagation{0};
    /// Type 1 only.
    modParam<bool> type1Flag{true};

private:
    void CompareNeutral(modKvDraft* other, dnCompareList* list, double* compared, double* equal);
    void ComparePartingLines(modKvDraft* other, dnCompareList* list, double* compared, double* equal);

    kv::ComPtr<IDraftData> m_data;
};

/// The draft record (feature type 6).
class modDraft : public modFeatureOf<dnfdfDraft> {
public:
    modDraft(IFeature* feature, IModelDoc* document);
};
