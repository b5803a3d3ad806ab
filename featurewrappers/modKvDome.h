// The parameter object of a host dome: two options and the height; the edge reference, the
// direction reference and the faces in the reference comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct IDomeData;

/// Message ids of the dome's rows.
enum : int {
    kMsgDomeFlagA = 13,
    kMsgDomeFlagB = 14,
    kMsgDomeDistance = 15,
    kMsgDomeFaces = 16,
    kMsgDomeGroup = 17,
    kMsgDomeSketchGroup = 811,
    kMsgDomeEdgeReference = 1148,
    kMsgDomePresent = 1149,
    kMsgDomeAbsent = 1146,
    kMsgDomeOtherReference = 1167,
    kMsgDomeReferencePosition = 1168,
    kMsgDomeReferenceKind = 1169,
    kMsgDomeFaceCount = 1305,
};

class modKvDome : public modKvFeature {
public:
    explicit modKvDome(modFeature* record);
    ~modKvDome() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    modParam<bool> flagA{false};
    modParam<bool> flagB{false};
    /// Metres.
    modParam<double> distance{0.0};

private:
    bool CompareEdgeReferences(modKvDome* other, dnCompareList* list);
    bool CompareOtherReferences(modKvDome* other, dnCompareList* list);
    double CompareDomeFaces(modKvDome* other, dnCompareList* list);

    kv::ComPtr<IDomeData> m_data;
};

/// The dome record (feature type 19).
class modDome : public modFeatureOf<dnfdfDome> {
public:
    modDome(IFeature* feature, IModelDoc* document);
};
