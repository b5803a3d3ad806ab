/*
 * Selects features by four size factors and a flag, through one shared, reference-counted object.
 * Counting and array requests work on a local list and so leave the last found run alone, while
 * FindSimplifiedFeatures fills m_features and FetchSimplifiedFeatures copies from it, so the find
 * has to come first. These selecting calls go through Collect, which checks the factors and clears
 * the shared candidate list after the selection.
 */
#include "tools/simplify/autosimplify/dnAutoPartSimp.h"

#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"

#include <algorithm>
#include <cmath>

namespace {
dnAutoPartSimpInterface* g_instance = nullptr;
} // namespace

dnAutoPartSimpInterface* dnAutoPartSimpInterface::Acquire() {
    if (!g_instance)
        g_instance = new dnAutoPartSimpInterface;
    // A new object starts at 0 references, so this makes it 1; every Acquire needs a Release of
    // its own.
    g_instance->AddRef();
    return g_instance;
}

dnAutoPartSimpInterface* dnAutoPartSimpInterface::Current() {
    return g_instance;
}

ULONG dnAutoPartSimpInterface::AddRef() {
    return ++m_references;
}

ULONG dnAutoPartSimpInterface::Release() {
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    // Returned from the local copy, because the object and its counter are gone once the count has
    // reached 0.
    return left;
}

dnAutoPartSimpInterface::~dnAutoPartSimpInterface() {
    if (dnfrsPartDoc* doc = dnfrsWorkingPartDoc())
        doc->ClearBodyMaps();
    ReleaseFeatureList(m_features);
    ClearCandidateList(m_candidates);
    // Lets the next Acquire build a fresh object, with no run done, instead of reaching the
    // deleted one.
    if (g_instance == this)
        g_instance = nullptr;
}

int dnAutoPartSimpInterface::Collect(double fillet, double chamfer, double hole, double extrusion, int flag,
                                     int* error, dnHostFeatureList& features) {
    const double factors[] = {fillet, chamfer, hole, extrusion};
    // A set flag is enough to run without any positive factor. Factors 0, 0, 0, 0 with flag 0 are
    // refused with code 22 and -1, while the same factors with flag 1 go on to the selection; a
    // NaN or an infinity is refused whatever the flag.
    bool finite = true, anyKind = flag != 0;
    for (double factor : factors) {
        finite = finite && std::isfinite(factor);
        anyKind = anyKind || factor > 0;
    }
    if (!finite || !anyKind) {
        ReleaseFeatureList(features);
        if (error)
            *error = static_cast<int>(kAutoSimpBadFactors);
        return -1;
    }
    const int count =
        CollectSimplifiableFeatures(fillet, chamfer, hole, extrusion, flag, error, features, m_candidates);
    ClearCandidateList(m_candidates);
    return count;
}

long dnAutoPartSimpInterface::GetSimplifiedFeaturesCount(double filletFactor, double chamferFactor,
                                                         double holeFactor, double extrusionFactor,
                                                         bool extrusionFlag, long* error) {
    int code = -1;
    dnHostFeatureList features;
    const int count = Collect(filletFactor, chamferFactor, holeFactor, extrusionFactor, extrusionFlag ? 1 : 0,
                              &code, features);
    ReleaseFeatureList(features);
    if (error)
        *error = code;
    return count;
}

VARIANT dnAutoPartSimpInterface::GetSimplifiedFeatures(double filletFactor, double chamferFactor,
                                                       double holeFactor, double extrusionFactor,
                                                       bool extrusionFlag, long* error) {
    _variant_t result;
    int code = -1;
    dnHostFeatureList features;
    const int count = Collect(filletFactor, chamferFactor, holeFactor, extrusionFactor, extrusionFlag ? 1 : 0,
                              &code, features);
    if (error)
        *error = code;
    // The array keeps a reference of its own; the run's list lets go of its one below.
    if (count > 0 && code == 0)
        result = kv::com::MakeArray(features.ElementAt(0),
                                    static_cast<size_t>(std::min(count, features.GetSize())));
    ReleaseFeatureList(features);
    // Detach hands the array to the caller, who has to clear it; without it the destructor of
    // result would free the array on return.
    return result.Detach();
}

HRESULT dnAutoPartSimpInterface::FindSimplifiedFeatures(double filletFactor, double chamferFactor,
                                                        double holeFactor, double extrusionFactor,
                                                        VARIANT_BOOL extrusionFlag, long* error,
                                                        long* count) {
    // The run's list always holds its own references; a new run lets go of them once.
    ReleaseFeatureList(m_features);
    // Set before the selection, so a run that fails also counts as done and a later fetch does not
    // answer with status 1.
    m_runDone = true;
    int code = -1;
    // Only VARIANT_TRUE, which is -1, sets the flag; a plain 1 counts as clear.
    const int found = Collect(filletFactor, chamferFactor, holeFactor, extrusionFactor,
                              extrusionFlag == VARIANT_TRUE ? 1 : 0, &code, m_features);
    m_fetched = false;
    if (error)
        *error = code;
    if (count)
        *count = found;
    return code == 0 ? S_OK : S_FALSE;
}

HRESULT dnAutoPartSimpInterface::FetchSimplifiedFeatures(long* status, long* count, IDispatch** slots) {
    if (!status || !count)
        return E_POINTER;
    *status = -1;
    if (!m_runDone) {
        *status = 1;
        return S_FALSE;
    }
    const int n = m_features.GetSize();
    // Checked before any slot is written: 3 features with *count 2 give status 2 and leave the
    // array untouched. An empty run passes even with null slots and ends with count 0.
    if (n > *count || (n > 0 && !slots)) {
        *status = 2;
        *count = 0;
        return S_FALSE;
    }
    for (int i = 0; i < n; ++i)
        if (IFeature* feature = *m_features.ElementAt(i))
            slots[i] = kv::ComPtr<IFeature>(feature).Detach(); // the caller's reference
    *count = n;
    m_fetched = true;
    return S_OK;
}
