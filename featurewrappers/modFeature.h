// The generic record of one host feature: the feature, its document, the names and context the
// tools need to find it again, its colour, and the owned parameter object that reads, writes,
// copies and compares the feature's parameters.
#pragma once

#include "featurewrappers/dnCompareInfo.h"

struct IDocExtension;
struct IFeature;
struct IModelDoc;
class modKvFeature;

/// Feature type numbers of the record classes.
enum dnfdfFeatType_e : int {
    dnfdfHole = 1,
    dnfdfFillet = 2,
    dnfdfVariableFillet = 3,
    dnfdfWzdHole = 4,
    dnfdfChamfer = 5,
    dnfdfDraft = 6,
    dnfdfExtrude = 7,
    dnfdfExtrudeThin = 8,
    dnfdfBossExtrude = 9,
    dnfdfBossThin = 10,
    dnfdfCutExtrude = 11,
    dnfdfCutThin = 12,
    dnfdfRevolve = 13,
    dnfdfCutRevolve = 14,
    dnfdfCutRevolveThin = 15,
    dnfdfBossRevolve = 16,
    dnfdfBossRevolveThin = 17,
    dnfdfRib = 18,
    dnfdfSweep = 22,
    dnfdfCutSweep = 23,
    dnfdfUnsupportedFeat = 24,
    dnfdfLoft = 25,
    dnfdfCutLoft = 26,
    dnfdfDome = 19,
    dnfdfShell = 20,
    dnfdfMirrorPattern = 34,
    dnfdfCircularPattern = 35,
    dnfdfLinearPattern = 36,
    dnfdfMirrorSolid = 37,
    dnfdfSketchPattern = 38,
    dnfdfTablePattern = 39,
    dnfdfScale = 44,
    dnfdfCurveDrivenPattern = 45,
    dnfdfBaseBody = 40,
    dnfdfImported = 41,
    dnfdfStock = 42,
    dnfdfMirrorStock = 43,
    dnfdfBaseFlange = 46,
    dnfdfMiterFlange = 47,
    dnfdfEdgeFlange = 48,
    dnfdfHem = 49,
    dnfdfJog = 50,
    dnfdfRip = 51,
    dnfdfOneBend = 52,
    dnfdfProcessBend = 54,
    dnfdfFlattenBend = 55,
    dnfdfSheetMetal = 56,
    dnfdfBreakCorner = 57,
    dnfdfClosedCorner = 58,
    dnfdfFold = 59,
    dnfdfUnFold = 60,
    dnfdfSketchedBend = 61,
    dnfdfFlatPattern = 62,
    dnfdfUiBend = 64,
    dnfdfLoftedBend = 65,
};

/// Message ids of the suppression row.
inline constexpr int kMsgSuppressed = 4;
inline constexpr int kMsgNotSuppressed = 5;
inline constexpr int kMsgSuppressionName = 6;

class modFeature {
public:
    /// A record of `feature` in `document`; both are borrowed and must outlive the record.
    modFeature(IFeature* feature, IModelDoc* document);
    /// A sub-feature record under `parent`.
    modFeature(IFeature* feature, modFeature* parent, IModelDoc* document);
    virtual ~modFeature();
    modFeature(const modFeature&) = delete;
    modFeature& operator=(const modFeature&) = delete;

    virtual bool ReservedQuery();
    virtual void ReservedHook() {}
    virtual bool ReadParams();
    virtual bool WriteParams();
    virtual double CompareParams(modFeature* other, dnCompareList* list);
    virtual double CompareType(modFeature* other, dnCompareList* list);
    /// The referenced geometry and the feature's faces, as the wrapper compares them.
    virtual double CompareReferences(modFeature* other, dnCompareList* list);
    virtual double CompareFaces(modFeature* other, dnCompareList* list);
    /// 1.0 when both features are suppressed or both are not (each in its query configuration).
    virtual double CompareSuppression(modFeature* other, dnCompareList* list);
    virtual double CompareAppearance(modFeature* other, dnCompareList* list);
    virtual void CopyParams(modFeature* source);
    virtual double Score(modFeature* other);
    virtual dnfdfFeatType_e GetFeatType() const = 0;
    virtual CString GetName() const { return featureName; }
    /// 1.0 when the two names are equal ignoring case.
    virtual double CompareName(modFeature* other);
    virtual int QueryHostFeatureState();
    virtual bool ReservedFlag() { return false; }

    /// The feature named like this record inside the component at `path` of the active assembly
    /// (instance names from the top down, joined by "/"); a new reference, or null.
    IFeature* FindFeatureInComponent(const CString& path) const;

    /// Takes ownership of the parameter object (the previous one is deleted).
    void SetParams(modKvFeature* params);
    modKvFeature* GetParams() const { return parameters; }
    modParam<ULONG> GetColour() const { return packedColour; }
    modParam<bool> GetOwnAppearance() const { return ownAppearance; }
    bool HasParentRecord() const { return parentRecord != nullptr; }

    IFeature* hostFeature = nullptr;
    modKvFeature* parameters = nullptr;
    IModelDoc* document = nullptr;
    modFeature* parentRecord = nullptr;
    IDispatch* component = nullptr;
    CString componentPath;
    CString componentModelPath;
    CString foundConfiguration;
    /// Where the suppression state is asked; empty for the host's current configuration.
    CString configurationName;
    CString featureName;
    int64_t reserved = 0;
    /// Red in bits 0-7, green 8-15, blue 16-23; all bits set for no colour.
    modParam<ULONG> packedColour;
    modParam<bool> ownAppearance;
    int selectionMark = 0;
};

/// The host selection name of the component at `path` of the active assembly: each level's
/// instance name, "@" and its parent model's file title, the levels joined by "/".
CString BuildComponentSelectionName(IDocExtension* extension, const CString& path);
/// The component at `path`, selected in the active assembly (a new reference), or null.
IDispatch* SelectComponentByPath(const CString& path);

/// Packs three colour components between 0 and 1 (each times 255, truncated, low 8 bits).
ULONG PackColour(double red, double green, double blue);

/// The record classes built here: each fixes its type number and attaches its parameter object.
template <dnfdfFeatType_e Type> class modFeatureOf : public modFeature {
public:
    using modFeature::modFeature;
    dnfdfFeatType_e GetFeatType() const override { return Type; }
};
