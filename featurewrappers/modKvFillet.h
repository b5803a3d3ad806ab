// The parameter object of a host fillet: type, radius, per-item radii, option and flags.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct IFilletData;

using dnDoubleArray = DNFpArray<double>;

/// Message ids of the fillet's rows.
enum : int {
    kMsgFilletType = 421,
    kMsgFilletFlag51 = 51,
    kMsgFilletMultiple = 50,
    kMsgFilletFlag52 = 52,
    kMsgFilletFlag774 = 774,
    kMsgFilletOption = 49,
    kMsgFilletRadius = 54,
    kMsgFilletFlag1115 = 1115,
    kMsgFilletFlag1155 = 1155,
};

class modKvFillet : public modKvFeature {
public:
    explicit modKvFillet(modFeature* record);
    ~modKvFillet() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    /// The detail values the host keeps on the fillet's second interface, per fillet type, and
    /// the base's referenced entities; 1.0 when the details cannot be read.
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    /// Compares the per-item radii position by position; surplus radii count as mismatches.
    void CompareRadiusLists(modKvFillet* other, dnCompareList* list, double* compared, double* equal);

    modParam<int> filletType{0};
    modParam<int> itemCount{0};
    modParam<int> option{-1};
    modParam<double> radius{0.0};
    modParam<dnDoubleArray> itemRadii;
    modParam<bool> multipleRadius{false};
    modParam<bool> flag51{false};
    modParam<bool> flag52{false};
    modParam<bool> flag774{false};
    modParam<bool> flag1115{false};
    modParam<bool> flag1155{false};
    modParam<int> edgeCount{0};

private:
    void SetFallbackValues();
    bool ReadFrom(IFilletData* data);

    kv::ComPtr<IFilletData> m_data;
};

/// The fillet record (feature type 2).
class modFillet : public modFeatureOf<dnfdfFillet> {
public:
    modFillet(IFeature* feature, IModelDoc* document);
};
