// The parameter object of a host shell: thickness, direction, the number of removed faces and
// the faces with a thickness of their own; the removed and multi-thickness faces in the
// reference comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modPatternSeeds.h"

struct IShellData;

/// Message ids of the shell's rows.
enum : int {
    kMsgShellThickness = 215,
    kMsgShellOutward = 216,
    kMsgShellRemovedCount = 217,
    kMsgShellMultiCount = 218,
    kMsgShellFaceThickness = 219,
    kMsgShellFace = 197,
    kMsgShellRemovedFaces = 1686,
    kMsgShellMultiFaces = 1687,
};

class modKvShell : public modKvFeature {
public:
    explicit modKvShell(modFeature* record);
    ~modKvShell() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    /// Metres.
    modParam<double> thickness{0.0};
    modParam<bool> outward{false};
    modParam<int> removedFaceCount{0};
    modParam<int> multiThicknessCount{0};
    /// One owned entry per multi-thickness face the host gave a thickness for, in host order.
    dnDoubleParamList faceThicknesses;
    modParam<dnFaceArray> removedFaces;
    modParam<dnFaceArray> multiThicknessFaces;
    /// 1 when there are multi-thickness faces; mode 0 after a host reading (no criterion).
    modParam<int> hasFaceThicknesses{0, kModeUnset};

private:
    void SetFallbackValues();
    void FetchRemovedFaces();
    void FetchMultiThicknessFaces();
    void ClearFaceLists();

    kv::ComPtr<IShellData> m_data;
};

/// The shell record (feature type 20).
class modShell : public modFeatureOf<dnfdfShell> {
public:
    modShell(IFeature* feature, IModelDoc* document);
};
