// The sheet-metal and body features: their records, the custom bend allowance they carry, the
// helpers that list bend sub-features and compare edge lists, and one parameter object per
// sheet-metal kind (flanges, hem, jog, rip, bends, corner, fold, sketched and lofted bends, the
// sheet-metal feature and its flat pattern). The sheet-metal wrappers read, write and compare;
// none copies.
#pragma once

#include "featurewrappers/modCollectionCompare.h"
#include "featurewrappers/modKvFeature.h"
#include "platform/com/ComPtr.h"

struct IBendAllowance;
struct IBaseFlangeData;
struct IBendsData;
struct IClosedCornerData;
struct IEdge;
struct IEdgeFlangeData;
struct IFlatPatternData;
struct IFoldData;
struct IHemData;
struct IJogData;
struct ILoftedBendData;
struct IMiterFlangeData;
struct IOneBendData;
struct IRipData;
struct ISketch;
struct ISheetMetalData;
struct ISketchedBendData;

// ---- comparison helpers ----

/// Compares two edge lists position by position up to the shorter count; a pair with a missing
/// edge or with different curve records is unequal and, with a list, makes a "%s<%d>" row (edge
/// text, position from 1). True when every visited pair is equal, also when none is visited.
bool CompareEdgePairs(IEdge* const* first, IEdge* const* second, int firstCount, int secondCount,
                      dnCompareList* list);
/// CompareEdgePairs on the edges of two entity lists; false when either list is empty.
bool CompareEdgeArrays(IDispatch* const* first, IDispatch* const* second, int firstCount, int secondCount,
                       dnCompareList* list);

/// Frees the names of a list that owns them and empties it.
void FreeNameList(dnTextArray& names);

// ---- bend allowance ----

/// How a sheet-metal feature's bends are developed: by a bend table, a K-factor, an allowance or a
/// deduction, with the value of that method. Holds the host's allowance object (one reference,
/// taken over from its creator). Feature Paint sets the members directly.
class modKvBendAllowance {
public:
    /// Takes over the reference of `host`; reads nothing.
    explicit modKvBendAllowance(IBendAllowance* host);
    virtual ~modKvBendAllowance();
    modKvBendAllowance(const modKvBendAllowance&) = delete;
    modKvBendAllowance& operator=(const modKvBendAllowance&) = delete;

    /// The type, then only the value of that type; false without a host object.
    virtual bool ReadParams();
    /// The type and its value, as a score in [0, 1]; 0.0 without another allowance.
    virtual double CompareParams(modKvBendAllowance* other, dnCompareList* list);
    /// Sets the type and its value on the host object; false without one or when refused.
    virtual bool WriteParams();

    IBendAllowance* GetHost() const { return host.Get(); }

    /// 1 bend table, 2 K-factor, 3 bend allowance, 4 bend deduction.
    modParam<int> allowanceType{0};
    modParam<CString> bendTable;
    modParam<double> kFactor{0.0};
    modParam<double> bendAllowance{0.0};
    modParam<double> bendDeduction{0.0};

private:
    kv::ComPtr<IBendAllowance> host;
};

/// One comparison of two features' own allowances: equal when `mine` compared with `theirs`
/// (adding its rows) scores perfectly; unequal when `mine` is missing.
void CompareBendAllowances(modKvBendAllowance* mine, modKvBendAllowance* theirs, dnCompareList* list,
                           double* compared, double* equal);

// ---- records ----

/// The records: each fixes its type number; CreateSheetMetalRecord attaches the parameter object.
using modBaseBody = modFeatureOf<dnfdfBaseBody>;
using modImported = modFeatureOf<dnfdfImported>;
using modStock = modFeatureOf<dnfdfStock>;
using modMirrorStock = modFeatureOf<dnfdfMirrorStock>;
using modBaseFlange = modFeatureOf<dnfdfBaseFlange>;
using modMiterFlange = modFeatureOf<dnfdfMiterFlange>;
using modEdgeFlange = modFeatureOf<dnfdfEdgeFlange>;
using modHem = modFeatureOf<dnfdfHem>;
using modJog = modFeatureOf<dnfdfJog>;
using modRip = modFeatureOf<dnfdfRip>;
using modOneBend = modFeatureOf<dnfdfOneBend>;
using modProcessBend = modFeatureOf<dnfdfProcessBend>;
using modFlattenBend = modFeatureOf<dnfdfFlattenBend>;
using modSheetMetal = modFeatureOf<dnfdfSheetMetal>;
using modClosedCorner = modFeatureOf<dnfdfClosedCorner>;
using modFold = modFeatureOf<dnfdfFold>;
using modUnFold = modFeatureOf<dnfdfUnFold>;
using modSketchedBend = modFeatureOf<dnfdfSketchedBend>;
using modFlatPattern = modFeatureOf<dnfdfFlatPattern>;
using modUiBend = modFeatureOf<dnfdfUiBend>;
using modLoftedBend = modFeatureOf<dnfdfLoftedBend>;

/// The record of a host feature of one of this file's kinds by its type name ("SMBaseFlange",
/// "OneBend" …) with its parameter object; null for another type. Bend sub-features ("OneBend",
/// "SketchBend", "UiBend") get `parent`.
modFeature* CreateSheetMetalRecord(IFeature* feature, const CString& typeName, modFeature* parent,
                                   IModelDoc* document);
/// True for the types whose "OneBend", "SketchBend" and "UiBend" sub-features get records.
bool HasBendSubRecords(const CString& parentTypeName);

/// Body features and bends without parameters: reading answers true, writing false, parameters
/// score 1.0. Body features compare their faces, a "UiBend" scores 1.0 on geometry.
class modKvBodyFeature : public modKvFeature {
public:
    /// `byFaces`: references are compared as the feature's faces (base and imported bodies).
    modKvBodyFeature(modFeature* record, int referenceRule);
    bool ReadParams() override { return true; }
    bool WriteParams() override { return false; }
    double CompareParams(modFeature*, dnCompareList*) override { return 1.0; }
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    enum : int { kByFaces = 0, kByBase = 1, kAlwaysSame = 2 };

private:
    int rule;
};

class modKvBaseBody : public modKvBodyFeature {
public:
    explicit modKvBaseBody(modFeature* record) : modKvBodyFeature(record, kByFaces) {}
};
class modKvImported : public modKvBodyFeature {
public:
    explicit modKvImported(modFeature* record) : modKvBodyFeature(record, kByFaces) {}
};
class modKvStock : public modKvBodyFeature {
public:
    explicit modKvStock(modFeature* record) : modKvBodyFeature(record, kByBase) {}
};
class modKvMirrorStock : public modKvBodyFeature {
public:
    explicit modKvMirrorStock(modFeature* record) : modKvBodyFeature(record, kByBase) {}
};
class modKvUiBend : public modKvBodyFeature {
public:
    explicit modKvUiBend(modFeature* record) : modKvBodyFeature(record, kAlwaysSame) {}
};

// ---- flanges ----

class modKvBaseFlange : public modKvFeature {
public:
    explicit modKvBaseFlange(modFeature* record);
    ~modKvBaseFlange() override;
    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    modParam<double> thickness{0.0};  ///< 447
    modParam<double> bendRadius{0.0}; ///< 448
    modParam<bool> reverseThickness{false};
    modParam<int> endCondition1{1};
    modParam<bool> direction1Flag{false};
    modParam<double> depth1{0.0};
    modParam<bool> upToFlag1{false};
    modParam<int> endCondition2{1};
    modParam<double> depth2{0.0};
    modParam<bool> upToFlag2{false};
    modParam<int> directionCount{1};
    modParam<int> profileCountA{0};
    modParam<int> profileCountB{0};
    modParam<int> sketchBendCount{0};
    modParam<ISketch*> profileSketch{nullptr};
    modParam<dnTextArray> sketchBendNames;

private:
    void ReferenceDirection(bool first, IBaseFlangeData* theirs, modKvBaseFlange* other, dnCompareList* list,
                            double* compared, double* equal);
    kv::ComPtr<IBaseFlangeData> data;
};

class modKvMiterFlange : public modKvFeature {
public:
    explicit modKvMiterFlange(modFeature* record);
    ~modKvMiterFlange() override;
    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    modParam<bool> useDefaultRadius{false};
    modParam<double> gapDistance{0.0}; ///< 458
    modParam<int> positionCode{1};
    modParam<bool> trimSideBends{false}; ///< 459
    modParam<double> bendRadius{0.0};    ///< 462
    modParam<double> startOffset{0.0};   ///< 466
    modParam<double> endOffset{0.0};     ///< 467
    modParam<int> reliefType{1};
    modParam<bool> reliefRatioOn{false};
    modParam<double> reliefDepth{0.0}; ///< 472
    modParam<double> reliefWidth{0.0}; ///< 471
    modParam<double> reliefRatio{0.0};
    modParam<int> edgeCount{0};
    modParam<ISketch*> profileSketch{nullptr};
    modParam<bool> customRelief{false};
    modParam<bool> customBendAllowance{false};
    modParam<modKvBendAllowance*> bendAllowance{nullptr};
    modParam<int> sketchBendCount{0};
    modParam<dnTextArray> sketchBendNames;

private:
    bool HasRelief() const;
    kv::ComPtr<IMiterFlangeData> data;
};

class modKvEdgeFlange : public modKvFeature {
public:
    explicit modKvEdgeFlange(modFeature* record);
    ~modKvEdgeFlange() override;
    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    modParam<bool> useDefaultRadius{false}; ///< 473
    modParam<bool> flag479{false};
    modParam<bool> flag481{false};
    modParam<bool> secondCondition{false};
    modParam<bool> flag485{false};
    modParam<bool> reliefRatioOn{false};
    modParam<bool> customRelief{false};
    modParam<double> length{0.0}; ///< 474
    modParam<double> firstDistance{0.0};
    modParam<double> flangeAngle{0.0};
    modParam<double> secondDistance{0.0};
    modParam<double> reliefRatio{0.0};
    modParam<double> reliefWidth{0.0}; ///< 489
    modParam<double> reliefDepth{0.0}; ///< 490
    modParam<int> firstEndCondition{1};
    modParam<int> distanceMode{1};
    modParam<int> positionCode{1};
    modParam<int> secondEndCondition{1};
    modParam<int> reliefType{1};
    modParam<int> reliefSubtype{1};
    modParam<ISketch*> profileSketch{nullptr};
    modParam<bool> customBendAllowance{false};
    modParam<modKvBendAllowance*> bendAllowance{nullptr};
    modParam<int> bendCount{0};
    modParam<dnTextArray> bendNames;

private:
    kv::ComPtr<IEdgeFlangeData> data;
};

// ---- hem, jog, rip ----

class modKvHem : public modKvFeature {
public:
    explicit modKvHem(modFeature* record);
    ~modKvHem() override;
    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    modParam<bool> reverse{false};
    modParam<int> positionCode{1};
    modParam<int> hemType{1};
    modParam<double> angle{0.0};
    modParam<double> radius{0.0};
    modParam<double> length{0.0};
    modParam<double> gap{0.0};
    modParam<double> miterGap{0.0};
    modParam<int> edgeCount{0};
    modParam<bool> customBendAllowance{false};
    modParam<modKvBendAllowance*> bendAllowance{nullptr};
    modParam<int> bendCount{0};
    modParam<dnTextArray> bendNames;

private:
    kv::ComPtr<IHemData> data;
    /// The miter gap is written back only when the last read took it from the host.
    bool miterGapRead = false;
};

class modKvJog : public modKvFeature {
public:
    explicit modKvJog(modFeature* record);
    ~modKvJog() override;
    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}
    /// The unit normal of the plane through the jog line and the side point, in sketch
    /// coordinates; zeros when the jog has no sketch, no line or a side point on the line.
    void GetJogDirection(double direction[3]);

    modParam<bool> useDefaultRadius{false};
    modParam<int> offsetEndCondition{1};
    modParam<bool> reverseDirection{false};
    modParam<double> radius{0.0};
    modParam<double> offsetDistance{0.0};
    modParam<int> dimensionPosition{1};
    modParam<bool> fixProjectedLength{false};
    modParam<int> jogPosition{1};
    modParam<double> jogAngle{0.0};
    modParam<bool> reverseOffset{false};
    modParam<ISketch*> jogSketch{nullptr};
    modParam<bool> customBendAllowance{false};
    modParam<modKvBendAllowance*> bendAllowance{nullptr};
    modParam<int> bendCount{0};
    modParam<dnTextArray> bendNames;

private:
    kv::ComPtr<IJogData> data;
};

class modKvRip : public modKvFeature {
public:
    explicit modKvRip(modFeature* record);
    ~modKvRip() override;
    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    modParam<bool> useDefaultGap{false};
    modParam<double> gap{0.0};
    modParam<int> edgeCount{0};

private:
    kv::ComPtr<IRipData> data;
};

// ---- bends ----

/// Process and flatten bends: radius, flag, allowance and the single bends' names.
class modKvBend : public modKvFeature {
public:
    explicit modKvBend(modFeature* record);
    ~modKvBend() override;
    bool ReadParams() override;
    bool WriteParams() override { return true; }
    double CompareParams(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    modParam<double> radius{0.0};
    modParam<bool> bendsFlag{false};
    modParam<bool> useDefaultBendAllowance{false};
    modParam<modKvBendAllowance*> bendAllowance{nullptr};
    modParam<int> bendCount{0};
    modParam<dnTextArray> bendNames;

private:
    kv::ComPtr<IBendsData> data;
};

class modKvProcessBend : public modKvBend {
public:
    using modKvBend::modKvBend;
    /// The two features' sketches.
    double CompareReferences(modFeature* other, dnCompareList* list) override;
};

class modKvFlattenBend : public modKvBend {
public:
    using modKvBend::modKvBend;
    double CompareReferences(modFeature*, dnCompareList*) override { return 1.0; }
};

/// One bend of a sheet-metal feature ("OneBend", "SketchBend"); reads and compares only.
class modKvOneBend : public modKvFeature {
public:
    explicit modKvOneBend(modFeature* record);
    ~modKvOneBend() override;
    bool ReadParams() override;
    bool WriteParams() override { return true; }
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature*, dnCompareList*) override { return 1.0; }
    void CopyParams(modFeature*) override {}

    modParam<int> bendType{2};
    modParam<double> angle{0.0};
    modParam<bool> useDefaultRadius{true};
    modParam<double> radius{0.0};
    modParam<int> bendCode{0};
    modParam<bool> secondBendFlag{false};
    modParam<bool> useDefaultBendAllowance{false};
    modParam<modKvBendAllowance*> bendAllowance{nullptr};
    modParam<bool> useDefaultRelief{true};
    modParam<int> reliefType{0};
    modParam<bool> useReliefRatio{false};
    modParam<double> reliefRatio{0.0};
    modParam<double> reliefWidth{0.0};
    modParam<double> reliefDepth{0.0};
    modParam<bool> type2Flag{false};
    /// The counts of the last CompareParams.
    double lastCompared = 0;
    double lastEqual = 0;

private:
    kv::ComPtr<IOneBendData> data;
};

class modKvClosedCorner : public modKvFeature {
public:
    explicit modKvClosedCorner(modFeature* record);
    ~modKvClosedCorner() override;
    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    modParam<int> faceCount{0};
    modParam<int> cornerType{1};
    modParam<double> gap{0.0};
    modParam<double> overlapRatio{0.0};
    modParam<bool> cornerFlag{false};

private:
    void SetFallbackValues();
    kv::ComPtr<IClosedCornerData> data;
};

/// A fold or unfold: the bends it acts on and its fixed entity; reads and compares only.
class modKvFold : public modKvFeature {
public:
    explicit modKvFold(modFeature* record);
    ~modKvFold() override;
    bool ReadParams() override;
    bool WriteParams() override { return true; }
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    modParam<int> bendCount{0};
    modParam<dnFeatureArray> bends;

private:
    void ReleaseBends();
    kv::ComPtr<IFoldData> data;
};

class modKvSketchedBend : public modKvFeature {
public:
    explicit modKvSketchedBend(modFeature* record);
    ~modKvSketchedBend() override;
    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}
    /// The first related feature that gives a sketch (one reference), or null.
    ISketch* FindBendSketch();

    modParam<int> bendPosition{4};
    modParam<bool> flipSide{false};
    modParam<double> angle{0.0};
    modParam<bool> useDefaultRadius{true};
    modParam<double> radius{0.0};
    modParam<bool> customBendAllowance{false};
    modParam<modKvBendAllowance*> bendAllowance{nullptr};
    modParam<int> bendCount{0};
    modParam<dnTextArray> bendNames;

private:
    kv::ComPtr<ISketchedBendData> data;
};

// ---- the sheet-metal feature, flat pattern and lofted bend ----

class modKvSheetMetal : public modKvFeature {
public:
    explicit modKvSheetMetal(modFeature* record);
    ~modKvSheetMetal() override;
    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    modParam<double> bendRadius{0.0};
    modParam<double> thickness{0.0};
    modParam<bool> fixedEntityPresent{false};
    modParam<modKvBendAllowance*> bendAllowance{nullptr};
    modParam<bool> autoRelief{false};
    modParam<double> reliefRatio{0.0};
    modParam<int> reliefType{4};

private:
    kv::ComPtr<ISheetMetalData> data;
};

class modKvFlatPattern : public modKvFeature {
public:
    explicit modKvFlatPattern(modFeature* record);
    ~modKvFlatPattern() override;
    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    modParam<bool> optionA{true};
    modParam<bool> optionB{true};
    modParam<bool> cornerRelief{false};
    modParam<bool> cornerTreatment{false};
    modParam<int> reliefType{0};
    modParam<double> reliefSize{1.0};
    modParam<int> cornerType{1};
    modParam<double> firstCornerSize{1.0};
    modParam<double> secondCornerSize{1.0};
    modParam<bool> ratioInUse{false};
    modParam<double> reliefRatio{1.0};
    modParam<bool> optionC{true};
    modParam<int> bendCount{0};
    modParam<dnTextArray> bendNames;

private:
    kv::ComPtr<IFlatPatternData> data;
    /// What the last read took from the host: the corner relief and corner treatment groups are
    /// written back only when they were read.
    bool reliefRead = false;
    bool treatmentRead = false;
};

class modKvLoftedBend : public modKvFeature {
public:
    explicit modKvLoftedBend(modFeature* record);
    ~modKvLoftedBend() override;
    bool ReadParams() override;
    bool WriteParams() override;
    double CompareParams(modFeature* other, dnCompareList* list) override;
    double CompareReferences(modFeature* other, dnCompareList* list) override;
    void CopyParams(modFeature*) override {}

    modParam<bool> flipSide{true};
    modParam<double> thickness{0.0};
    modParam<int> subdivisionType{0};
    modParam<double> subdivisionCount{0.0};
    /// In the document's length unit, at full precision.
    modParam<double> subdivisionLength{0.0};
    modParam<bool> subdivide{false};

private:
    kv::ComPtr<ILoftedBendData> data;
};
