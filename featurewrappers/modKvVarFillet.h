// The parameter object of a host variable-radius fillet: per filleted edge the radius at its
// start and at its end vertex, the radii of the host's point list, the options and the flag.
#pragma once

#include "featurewrappers/modKvFeature.h"
#include "platform/com/ComPtr.h"

struct IVariableFilletData;

/// Radius objects a variable fillet owns.
using dnRadiusArray = DNFpArray<modParam<double>*>;

/// Message ids of the variable fillet's rows.
enum : int {
    kMsgVarFilletCountPrefix = 3,
    kMsgVarFilletEdgeCount = 86,
    kMsgVarFilletOption = 87,
    kMsgVarFilletFlag = 88,
    kMsgVarFilletStartRadius = 90,
    kMsgVarFilletEndRadius = 91,
    kMsgVarFilletSecondOption = 204,
    kMsgVarFilletPointCount = 1124,
};

class modKvVariableFillet : public modKvFeature {
public:
    explicit modKvVariableFillet(modFeature* record);
    ~modKvVariableFillet() override;

    bool ReadParams() override;
    /// False when a child of the feature is flagged; radii are written only when the host's edge
    /// count equals both radius lists' lengths.
    bool WriteParams() override;
    /// Answers 0.0 when nothing was compared.
    double CompareParams(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;

    /// Replaces the start and end radii by `count.value` zero radii of mode 3 each and takes
    /// `count` as the edge count.
    void ResetRadii(modParam<int> count);
    /// Compares two radius lists position by position; with a list, lengths that differ count
    /// their surplus and add one count row.
    void CompareRadiusLists(const dnRadiusArray& mine, const dnRadiusArray& theirs, int nameId,
                            dnCompareList* list, double* compared, double* equal) const;
    /// The find rule: per criteria position, the other's edges whose larger radius matches the
    /// start criterion and whose smaller one matches the end criterion.
    int CountRadiusMatches(const modKvVariableFillet* other) const;

    kv::ComPtr<IVariableFilletData> data;
    modParam<int> edgeCount{0};
    modParam<int> option{0};
    modParam<int> secondOption{0};
    /// Metres, per edge at its start vertex.
    dnRadiusArray startRadii;
    /// Metres, per edge at its end vertex.
    dnRadiusArray endRadii;
    /// Metres, per entry of the host's point list.
    dnRadiusArray pointRadii;
    modParam<bool> flag{false};
    modParam<int> pointCount{0};
};

/// Deletes every radius object of `radii` and empties it.
void ClearRadii(dnRadiusArray& radii);

/// The variable fillet record (feature type 3).
class modVariableFillet : public modFeatureOf<dnfdfVariableFillet> {
public:
    modVariableFillet(IFeature* feature, IModelDoc* document);
};
