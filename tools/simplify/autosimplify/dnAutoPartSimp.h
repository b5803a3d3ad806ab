// The automatic part simplification as scripts and other deliverables reach it: a run over the
// tool's current part by the four size factors, counted, handed out as an array, or found and
// then fetched into the caller's array.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "tools/simplify/handlers/dnSimplifyCandidates.h"

/// The error code of a run refused for its factors: one of them is not a finite number, or none
/// is above 0 and the extrusion flag is clear (a run that could select nothing).
inline constexpr long kAutoSimpBadFactors = 22;

class dnAutoPartSimpInterface {
public:
    /// The process's object with one more reference (made on first use).
    static dnAutoPartSimpInterface* Acquire();
    /// The current object without a new reference (null when none exists).
    static dnAutoPartSimpInterface* Current();

    ULONG AddRef();
    /// The last release clears the run and the part's body maps and deletes the object.
    ULONG Release();

    /// The number of features the factors select; -1 with `*error` 25 (no part), 19 (no solid
    /// body) or kAutoSimpBadFactors. The run's state is left as it was.
    long GetSimplifiedFeaturesCount(double filletFactor, double chamferFactor, double holeFactor,
                                    double extrusionFactor, bool extrusionFlag, long* error);
    /// The selected features as an array of dispatch pointers (each with a reference of the
    /// array's own); VT_EMPTY on failure or when none qualifies.
    VARIANT GetSimplifiedFeatures(double filletFactor, double chamferFactor, double holeFactor,
                                  double extrusionFactor, bool extrusionFlag, long* error);
    /// Runs the selection and keeps its features for FetchSimplifiedFeatures; S_FALSE when the
    /// error code is not 0.
    HRESULT FindSimplifiedFeatures(double filletFactor, double chamferFactor, double holeFactor,
                                   double extrusionFactor, VARIANT_BOOL extrusionFlag, long* error,
                                   long* count);
    /// Copies the last run's features into `slots` (`*count` slots in, the feature count out),
    /// each with a reference of the caller's own. Status 1 before any run, 2 for too few slots
    /// (count 0); -1 on success.
    HRESULT FetchSimplifiedFeatures(long* status, long* count, IDispatch** slots);

    /// The last run's features (one reference each, held by the run).
    const dnHostFeatureList& RunFeatures() const { return m_features; }

private:
    dnAutoPartSimpInterface() = default;
    ~dnAutoPartSimpInterface();
    int Collect(double fillet, double chamfer, double hole, double extrusion, int flag, int* error,
                dnHostFeatureList& features);

    ULONG m_references = 0;
    dnHostFeatureList m_features;
    dnCandidateList m_candidates;
    bool m_runDone = false;
    bool m_fetched = false;
};
