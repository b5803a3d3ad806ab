// The automatic part simplification: the features that are small against their body, found by
// the size of each feature kind (fillets, chamfers, holes, extrusions) against its body's
// reference size, or by each feature's own share of the part's volume.
#pragma once

#include "featurewrappers/modFeature.h"
#include "frameworkbase/DNFpArray.h"
#include "tools/simplify/handlers/dnfrsPartDoc.h"

class modKvWzdHole;
struct IFeature;

/// One simplification candidate: the record of its feature (owned until a handler adopts it into
/// its found list), where it was found, and why it qualified.
class dnAPSFeature {
public:
    explicit dnAPSFeature(modFeature* record);
    virtual ~dnAPSFeature();
    dnAPSFeature(const dnAPSFeature&) = delete;
    dnAPSFeature& operator=(const dnAPSFeature&) = delete;

    /// Hands the record over (the candidate no longer deletes it).
    modFeature* AdoptRecord() {
        ownsRecord = false;
        return record;
    }

    modFeature* record;
    bool ownsRecord = true;
    IDispatch* component = nullptr;
    CString componentText;
    CString featureName;
    CString typeLabel;
    CString reason;
    double measure = 0.0;
    double reference = 0.0;
};

using dnCandidateList = DNFpArray<dnAPSFeature*>;
/// Host features, one counted reference per entry.
using dnHostFeatureList = DNFpArray<IFeature*>;

/// What the assembly scan hands to FindSimplifiable for one component: its path, the host
/// component, the assembly's parallel lists of component paths and configurations, and the two
/// lists that collect the component's candidates and records.
struct dnfrsComponentRecord {
    CString path;
    IDispatch* component = nullptr; ///< borrowed
    /// The component's configuration and its model's path.
    CString configuration;
    CString modelPath;
    CStringArray* componentPaths = nullptr;
    CStringArray* configurations = nullptr;
    DNFpArray<dnAPSFeature*> candidates; ///< borrowed from the handler's candidate list
    DNFpArray<modFeature*> records;      ///< borrowed from the handler's found list
};

/// Deletes every candidate and empties the list.
void ClearCandidateList(dnCandidateList& list);
/// Releases every feature and empties the list.
void ReleaseFeatureList(dnHostFeatureList& list);

/// The host type names the volume method takes when all kinds are asked for (a substring test).
extern const wchar_t* const SimplifiableTypeNames;

/// The records of one type's features that are not suppressed, in tree order; 25 without a part
/// document, else 0.
template <class T> class CCustomFMS {
public:
    virtual ~CCustomFMS() = default;
    int CollectFeatures(DNFpArray<modFeature*>& list, dnfrsPartDoc* doc, const wchar_t* typeName);
};

/// 0.1 times the cube root of the volume the working part's feature-volume map holds for the
/// feature; 0 without a feature, a map, an entry or a positive volume.
double GetBodyReferenceSize(IFeature* feature);
/// The same on a given part document.
double GetBodyReferenceSize(IFeature* feature, dnfrsPartDoc* doc);
/// The type label of a hole-wizard candidate ("Hole Wizard <kind>"); empty for null.
CString GetWzdHoleKindText(const modKvWzdHole* hole);

// ---- the candidate builders: (reason text, measure, reference, record, candidate list) ----
void AddFilletCandidate(const CString& reason, double measure, double reference, modFeature* record,
                        dnCandidateList& list);
void AddVariableFilletCandidate(const CString& reason, double measure, double reference, modFeature* record,
                                dnCandidateList& list);
void AddChamferCandidate(const CString& reason, double measure, double reference, modFeature* record,
                         dnCandidateList& list);
void AddHoleCandidate(const CString& reason, double measure, double reference, modFeature* record,
                      dnCandidateList& list);
void AddWzdHoleCandidate(const CString& reason, double measure, double reference, modFeature* record,
                         dnCandidateList& list);
void AddExtrusionCandidate(const CString& reason, double measure, double reference, modFeature* record,
                           dnCandidateList& list);
void AddRevolveCandidate(const CString& reason, double measure, double reference, modFeature* record,
                         dnCandidateList& list);

// ---- the size filters: (factor, working list, candidates, document) → the collect status ----
int FilterSmallFillets(double factor, DNFpArray<modFeature*>& work, dnCandidateList& candidates,
                       dnfrsPartDoc* doc);
int FilterSmallVariableFillets(double factor, DNFpArray<modFeature*>& work, dnCandidateList& candidates,
                               dnfrsPartDoc* doc);
int FilterSmallChamfers(double factor, DNFpArray<modFeature*>& work, dnCandidateList& candidates,
                        dnfrsPartDoc* doc);
int FilterSmallHoles(double factor, DNFpArray<modFeature*>& work, dnCandidateList& candidates,
                     dnfrsPartDoc* doc);
int FilterSmallWzdHoles(double factor, DNFpArray<modFeature*>& work, dnCandidateList& candidates,
                        dnfrsPartDoc* doc);
int FilterSmallExtrusions(double factor, int keepLinked, DNFpArray<modFeature*>& work,
                          dnCandidateList& candidates, dnfrsPartDoc* doc);

/// The size method on the working part document: the candidates are appended to `candidates`
/// and their features (one reference each) replace the content of `features`. Answers the
/// feature count, or -1 with `*error` 25 (no part document) or 19 (no solid body).
int CollectSimplifiableFeatures(double filletFactor, double chamferFactor, double holeFactor,
                                double extrusionFactor, int keepLinkedExtrusions, int* error,
                                dnHostFeatureList& features, dnCandidateList& candidates);
/// The same on `doc`, never keeping linked extrusions and reporting no end of run.
int CollectSimplifiableFeaturesInDoc(double filletFactor, double chamferFactor, double holeFactor,
                                     double extrusionFactor, int unused, dnfrsPartDoc* doc, int* error,
                                     dnHostFeatureList& features, dnCandidateList& candidates);
/// The volume method: the features of the asked kinds whose own volume change is below
/// `fraction` of the part's volume, in tree order. Answers the candidate count, or -1 (25 no
/// part document, 19 no solid body, or a stop: the candidates are emptied).
int CollectLowVolumeFeatures(double fraction, bool allTypes, const CString& typeList,
                             dnCandidateList& candidates, int* error, dnfrsPartDoc* doc);

template <class T>
int CCustomFMS<T>::CollectFeatures(DNFpArray<modFeature*>& list, dnfrsPartDoc* doc, const wchar_t* typeName) {
    if (!doc)
        doc = dnfrsWorkingPartDoc();
    if (!doc)
        return 25;
    doc->MoveCursorToFirst();
    for (std::unique_ptr<T> record = doc->template GetFirstFeature<T>(typeName); record;
         record = doc->template GetNextFeature<T>(typeName)) {
        bool suppressed = false;
        if (record->parameters)
            record->parameters->IsSuppressedInConfig(&suppressed);
        if (suppressed)
            record.reset();
        else
            list.Add(record.release());
    }
    return 0;
}
