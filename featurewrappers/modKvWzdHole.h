// The parameter object of a hole-wizard hole: its type, end condition, texts, options and the
// dimension values kept by their position in the type's parameter list.
#pragma once

#include "featurewrappers/modKvFeature.h"

struct IWizardHoleData;
struct IFace;
struct IVertex;

/// Message ids of the hole-wizard rows.
enum : int {
    kMsgWzdHoleType = 187,
    kMsgWzdEndCondition = 188,
    kMsgWzdText1 = 784,
    kMsgWzdText2 = 785,
    kMsgWzdText3 = 786,
    kMsgWzdKind2Option = 794,
    kMsgWzdThreadOption = 793,
};

/// Number of dimension slots; the longest parameter list has eleven names.
inline constexpr int kWzdHoleValueCount = 15;

class modKvWzdHole : public modKvFeature {
public:
    explicit modKvWzdHole(modFeature* record);
    ~modKvWzdHole() override;

    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareType(modFeature* other, dnCompareList* list) override;
    double CompareSubType(modFeature* other) override;
    /// The placement sketches: their point counts, then the sketches when the counts agree.
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature* source) override;
    /// This wrapper as a criterion: the values whose state is not 0 are asked for. No rows.
    double Score(modFeature* other) override;
    /// Matches a criterion against a hole of type 1 or 6 by its major or minor diameter.
    virtual double CompareExtra(modFeature* other);

    /// The value of parameter `name` of this hole's type; null when the type lacks it.
    modParam<double>* ValueOf(const CString& name) const;

    kv::ComPtr<IWizardHoleData> definition;
    modParam<int> holeType{0};
    modParam<int> endCondition{0};
    modParam<CString> text1;
    modParam<CString> text2;
    modParam<CString> text3;
    modParam<int> kind2Option{0};
    modParam<int> threadOption{0};
    DNFpArray<modParam<double>*> holeValues;
    modParam<IFace*> faceReference{nullptr};
    modParam<IVertex*> vertexReference{nullptr};

private:
    void CompareCommonValues(modKvWzdHole* other, bool applyRules, dnCompareList* list, double* compared,
                             double* equal);
    void CompareTypeAndEnd(modKvWzdHole* other, double* compared, double* equal);
};

/// Kind of a hole type: 0 for 0-9 and unknown types, else 1 to 5.
int GetWzdHoleKind(const modKvWzdHole* hole);
/// The hole's main diameter; -1.0 when its type has none.
double GetWzdHoleDiameter(const modKvWzdHole* hole);

/// The hole-wizard record (feature type 4).
class modWzdHole : public modFeatureOf<dnfdfWzdHole> {
public:
    modWzdHole(IFeature* feature, IModelDoc* document);
};
