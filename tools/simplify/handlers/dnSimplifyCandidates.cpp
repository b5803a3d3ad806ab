/*
 * Lists the features of a part that are small enough to be simplified away, by either of two
 * measures. The size method collects records by feature type and keeps those whose radius,
 * diameter, distance or depth lies within a limit drawn from the volume of the body. The volume
 * method walks the features, rolls the model to before and after each wanted one and compares the
 * part's volumes. Both pass a hit to a builder, whose candidate takes the record over. The size
 * limits read the document's volume map, which SizeMethod has to build before a filter runs.
 */
#include "tools/simplify/handlers/dnSimplifyCandidates.h"

#include "featurewrappers/modKvChamfer.h"
#include "featurewrappers/modKvExtrude.h"
#include "featurewrappers/modKvFillet.h"
#include "featurewrappers/modKvHole.h"
#include "featurewrappers/modKvRevolve.h"
#include "featurewrappers/modKvVarFillet.h"
#include "featurewrappers/modKvWzdHole.h"
#include "framework/app/CKvApp.h"
#include "framework/docs/dnUserToggleScope.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IDocExtension.h"
#include "host/api/IFeatureManager.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

// Searched as one text by the volume method: a host type is taken when it occurs anywhere inside,
// case included, as "Boss" does in "kvTnBoss". A type added here also needs a branch in
// VolumeRecord, or it never yields a candidate.
const wchar_t* const SimplifiableTypeNames = L"kvTnBoss,kvTnCut,kvTnSketchHole,kvTnChamfer,kvTnFillet,"
                                             L"kvTnVarFillet,kvTnHoleWzd,kvTnRevolution,RevolutionThin,"
                                             L"kvTnRevCut,RevCutThin";

namespace {

// An absolute tolerance, shared by the length tests of the size filters and the volume test of the
// other method.
constexpr double kTolerance = 1e-9;

template <class P> P* ParamsOf(modFeature* record) {
    return record ? dynamic_cast<P*>(record->parameters) : nullptr;
}

IKelvane* HostOf(dnfrsPartDoc* doc) {
    return doc && doc->GetApp() ? doc->GetApp()->GetHostApp() : nullptr;
}

/// A candidate for `record`; the builders hand it over to the candidate list, which owns it.
std::unique_ptr<dnAPSFeature> MakeCandidate(const CString& reason, double measure, double reference,
                                            modFeature* record) {
    auto candidate = std::make_unique<dnAPSFeature>(record);
    candidate->reason = reason;
    candidate->measure = measure;
    candidate->reference = reference;
    return candidate;
}

/// Runs `rule` over the working list: a record it qualifies stays (with its candidate), any
/// other is destroyed and removed.
template <class Rule> void Sift(DNFpArray<modFeature*>& work, double factor, dnfrsPartDoc* doc, Rule rule) {
    // The index moves on only when the record stays. RemoveAt brings the next record to the same
    // index, and a plain count would jump over it.
    for (int i = 0; i < work.GetSize();) {
        modFeature* record = *work.ElementAt(i);
        // Worked out for each record, because the features of one part can belong to bodies of
        // different volume. Without a known volume the size is 0, and so is the limit.
        const double limit =
            GetBodyReferenceSize(record->hostFeature, doc ? doc : dnfrsWorkingPartDoc()) * factor;
        if (rule(record, limit)) {
            ++i;
        } else {
            // Deletes the record at the end of this block, once its pointer has left the list. A
            // rule must therefore never make a candidate for a record it rejects, or the candidate
            // would hold a freed pointer.
            const std::unique_ptr<modFeature> dropped(record);
            work.RemoveAt(i);
        }
    }
}

template <class T> int CollectInto(DNFpArray<modFeature*>& work, dnfrsPartDoc* doc, const wchar_t* typeName) {
    ReportSearchProgress(0, -1);
    CCustomFMS<T> collector;
    return collector.CollectFeatures(work, doc, typeName);
}

/// One size group: its features collected, then sifted by `rule`; the collect status.
template <class T, class Rule>
int FilterGroup(const wchar_t* typeName, double factor, DNFpArray<modFeature*>& work, dnfrsPartDoc* doc,
                Rule rule) {
    const int status = CollectInto<T>(work, doc, typeName);
    // A failed collect skips the sift, and with it every candidate of the group.
    if (status == 0)
        Sift(work, factor, doc, rule);
    ReportSearchProgress(3, 0);
    return status;
}

bool SameNoCase(const CString& a, const wchar_t* b) {
    return a.CompareNoCase(b) == 0;
}

/// The part's volume from the mass-property object; the host status (0 when read).
LONG PartVolume(IDocExtension* extension, double* volume) {
    // Only a 0 set by the host counts as read: the status starts at -1 and goes back to -1 when
    // the call itself fails. The volume is written in the successful case alone, so callers must
    // test the status first.
    LONG status = -1;
    _variant_t values;
    if (FAILED(extension->GetMassProperties(0, &status, &values)))
        status = -1;
    if (status != 0)
        return status;
    const std::vector<double> record = kv::com::ArrayElements<double>(values);
    // Entry 3 is the one used, so at least four values are needed; a shorter or empty array turns
    // a reported success into -1.
    if (record.size() <= 3)
        return -1;
    *volume = record[3];
    return status;
}

template <class T> std::unique_ptr<modFeature> Record(IFeature* feature, IModelDoc* document) {
    return std::make_unique<T>(feature, document);
}

/// The record a volume candidate of host type `type` gets, built for `feature`; null for a type
/// without one.
std::unique_ptr<modFeature> VolumeRecord(const CString& type, IFeature* feature, IModelDoc* document,
                                         void (**builder)(const CString&, double, double, modFeature*,
                                                          dnCandidateList&)) {
    // Builder and record are chosen together: each branch that returns a record has set the
    // builder, and a null return leaves it as the caller had it.
    if (SameNoCase(type, L"Fillet")) {
        *builder = AddFilletCandidate;
        return std::make_unique<modFillet>(feature, document);
    }
    if (SameNoCase(type, L"VarFillet")) {
        *builder = AddVariableFilletCandidate;
        return std::make_unique<modVariableFillet>(feature, document);
    }
    if (SameNoCase(type, L"Chamfer")) {
        *builder = AddChamferCandidate;
        return std::make_unique<modChamfer>(feature, document);
    }
    if (SameNoCase(type, L"SketchHole")) {
        *builder = AddHoleCandidate;
        return std::make_unique<modHole>(feature, document);
    }
    if (SameNoCase(type, L"HoleWzd")) {
        *builder = AddWzdHoleCandidate;
        return std::make_unique<modWzdHole>(feature, document);
    }
    if (SameNoCase(type, L"Boss") || SameNoCase(type, L"Cut")) {
        *builder = AddExtrusionCandidate;
        // Solid and thin features can both arrive as "Boss" or "Cut", so a probe record reads the
        // flag first; its own scope destroys it before the real record is built. The exact class
        // matters, because AddExtrusionCandidate takes the label from the record's feature type.
        bool thin = false;
        {
            modExtrude probe(feature, document);
            const modKvExtrude* p = ParamsOf<modKvExtrude>(&probe);
            thin = p && p->thin.value;
        }
        if (SameNoCase(type, L"Boss"))
            return thin ? Record<modBossThin>(feature, document) : Record<modBossExtrude>(feature, document);
        return thin ? Record<modCutThin>(feature, document) : Record<modCutExtrude>(feature, document);
    }
    // The thin type names are accepted too, but the flag read from the probe, not the name, picks
    // the class.
    const bool boss = SameNoCase(type, L"Revolution") || SameNoCase(type, L"RevolutionThin");
    const bool cut = SameNoCase(type, L"RevCut") || SameNoCase(type, L"RevCutThin");
    if (boss || cut) {
        *builder = AddRevolveCandidate;
        bool thin = false;
        {
            modRevolve probe(feature, document);
            const modKvRevolve* p = ParamsOf<modKvRevolve>(&probe);
            thin = p && p->thin.value;
        }
        if (boss)
            return thin ? Record<modBossRevolveThin>(feature, document)
                        : Record<modBossRevolve>(feature, document);
        return thin ? Record<modCutRevolveThin>(feature, document) : Record<modCutRevolve>(feature, document);
    }
    return nullptr;
}

/// The size method's groups, shared by both entry points.
int RunSizeGroups(double fillet, double chamfer, double hole, double extrusion, int keep, dnfrsPartDoc* doc,
                  int* error, dnHostFeatureList& features, dnCandidateList& candidates) {
    DNFpArray<modFeature*> lists[6];
    // Asked again before each group, so a stop during one group keeps the later ones from
    // starting, while what was found so far is still listed.
    const auto open = [] { return !dnfrsRun().runStopped; };
    if (fillet > 0 && open()) {
        *error = FilterSmallFillets(fillet, lists[0], candidates, doc);
        *error = FilterSmallVariableFillets(fillet, lists[1], candidates, doc);
    }
    if (chamfer > 0 && open())
        *error = FilterSmallChamfers(chamfer, lists[2], candidates, doc);
    if (hole > 0 && open()) {
        *error = FilterSmallHoles(hole, lists[3], candidates, doc);
        *error = FilterSmallWzdHoles(hole, lists[4], candidates, doc);
    }
    // Runs with a factor of 0 as well when linked extrusions are to be kept. The limit is then 0,
    // so beside the linked ones only depths up to the tolerance pass.
    if ((extrusion > 0 || keep != 0) && open())
        *error = FilterSmallExtrusions(extrusion, keep, lists[5], candidates, doc);
    for (DNFpArray<modFeature*>& list : lists)
        for (int i = 0; i < list.GetSize(); ++i) {
            // Every kept record gives one entry, linked extrusions without a candidate included,
            // so the returned count can exceed the number of new candidates. AddRef gives the list
            // a reference of its own, which lets the feature outlive its record;
            // ReleaseFeatureList is its counterpart.
            IFeature* feature = (*list.ElementAt(i))->hostFeature;
            if (feature)
                feature->AddRef();
            features.Add(feature);
        }
    // A linked extrusion kept without a candidate has nobody else to free its record.
    for (int i = 0; i < lists[5].GetSize(); ++i) {
        modFeature* record = *lists[5].ElementAt(i);
        bool listed = false;
        // Compared by pointer: a record found in a candidate is deleted by that candidate, and
        // deleting it here would free it twice. This has to follow the loop above, which still
        // reads the host feature from these records.
        for (int c = 0; c < candidates.GetSize() && !listed; ++c)
            listed = (*candidates.ElementAt(c))->record == record;
        if (!listed)
            delete record;
    }
    return features.GetSize();
}

} // namespace

// The label starts as the host's type name and stays so until a builder sets a text of its own. A
// record without a host feature skips both texts.
dnAPSFeature::dnAPSFeature(modFeature* owned) : record(owned) {
    if (record && record->hostFeature) {
        featureName = record->GetName();
        _bstr_t type;
        if (SUCCEEDED(record->hostFeature->GetTypeName(type.GetAddress())) && !!type)
            typeLabel = static_cast<const wchar_t*>(type);
    }
}

dnAPSFeature::~dnAPSFeature() {
    // Whoever clears ownsRecord takes over the duty to delete the record.
    if (ownsRecord)
        delete record;
}

void ClearCandidateList(dnCandidateList& list) {
    // An entry held twice would be deleted twice, so duplicates go first.
    list.RemoveDuplicates();
    for (int i = 0; i < list.GetSize(); ++i)
        delete *list.ElementAt(i);
    list.RemoveAll();
}

void ReleaseFeatureList(dnHostFeatureList& list) {
    dnReleaseReferences(list);
}

double GetBodyReferenceSize(IFeature* feature, dnfrsPartDoc* doc) {
    if (!feature || !doc || !doc->GetFeatureValueMap())
        return 0.0;
    double volume = 0.0;
    // Written as a negated comparison so that a volume that is not a number is refused along with
    // 0 and negative ones.
    if (!doc->GetFeatureValueMap()->Lookup(feature, volume) || !(volume > 0.0))
        return 0.0;
    return 0.1 * std::cbrt(volume);
}

double GetBodyReferenceSize(IFeature* feature) {
    return GetBodyReferenceSize(feature, dnfrsWorkingPartDoc());
}

CString GetWzdHoleKindText(const modKvWzdHole* hole) {
    if (!hole)
        return CString();
    // Indexed by the hole kind: kind 2 puts text 665 in the place of %1 in text 3014. The range
    // test below guards this table, so the two must grow together.
    static const UINT kKinds[] = {3026, 664, 665, 632, 667, 668};
    const int kind = GetWzdHoleKind(hole);
    if (kind < 0 || kind > 5)
        return CString();
    CString text = dnfrsText(3014);
    text.Replace(L"%1", dnfrsText(kKinds[kind]));
    return text;
}

// ---- builders ----

void AddFilletCandidate(const CString& reason, double measure, double reference, modFeature* record,
                        dnCandidateList& list) {
    std::unique_ptr<dnAPSFeature> candidate = MakeCandidate(reason, measure, reference, record);
    // Kind 2 outranks the multiple-radius flag. A record without fillet parameters keeps the
    // host's type name as its label.
    if (const modKvFillet* p = ParamsOf<modKvFillet>(record))
        candidate->typeLabel = dnfrsText(p->filletType.value == 2  ? 2769
                                         : p->multipleRadius.value ? 3019
                                                                   : 3020);
    list.Add(candidate.release());
}

void AddVariableFilletCandidate(const CString& reason, double measure, double reference, modFeature* record,
                                dnCandidateList& list) {
    std::unique_ptr<dnAPSFeature> candidate = MakeCandidate(reason, measure, reference, record);
    candidate->typeLabel = dnfrsText(3021);
    list.Add(candidate.release());
}

void AddChamferCandidate(const CString& reason, double measure, double reference, modFeature* record,
                         dnCandidateList& list) {
    std::unique_ptr<dnAPSFeature> candidate = MakeCandidate(reason, measure, reference, record);
    // Types 1 and 2 join two texts with a blank; a type other than 1 to 3 keeps the host's type
    // name.
    if (const modKvChamfer* p = ParamsOf<modKvChamfer>(record)) {
        const int type = p->chamferType.value;
        if (type == 1)
            candidate->typeLabel = dnfrsText(2735) + L" " + dnfrsText(2927);
        else if (type == 2)
            candidate->typeLabel = dnfrsText(2736) + L" " + dnfrsText(2927);
        else if (type == 3)
            candidate->typeLabel = dnfrsText(2737);
    }
    list.Add(candidate.release());
}

void AddHoleCandidate(const CString& reason, double measure, double reference, modFeature* record,
                      dnCandidateList& list) {
    std::unique_ptr<dnAPSFeature> candidate = MakeCandidate(reason, measure, reference, record);
    candidate->typeLabel = dnfrsText(3013);
    list.Add(candidate.release());
}

void AddWzdHoleCandidate(const CString& reason, double measure, double reference, modFeature* record,
                         dnCandidateList& list) {
    std::unique_ptr<dnAPSFeature> candidate = MakeCandidate(reason, measure, reference, record);
    // Missing parameters or an unknown hole kind give an empty text, which replaces the host's
    // type name.
    candidate->typeLabel = GetWzdHoleKindText(ParamsOf<modKvWzdHole>(record));
    list.Add(candidate.release());
}

void AddExtrusionCandidate(const CString& reason, double measure, double reference, modFeature* record,
                           dnCandidateList& list) {
    std::unique_ptr<dnAPSFeature> candidate = MakeCandidate(reason, measure, reference, record);
    // The label depends on the class of the record, so callers must pass a separate class for
    // solid and thin features. Any other feature type, or no record, blanks the label.
    const int type = record ? record->GetFeatType() : 0;
    candidate->typeLabel = type == dnfdfBossExtrude  ? dnfrsText(3022)
                           : type == dnfdfBossThin   ? dnfrsText(3023)
                           : type == dnfdfCutExtrude ? dnfrsText(3024)
                           : type == dnfdfCutThin    ? dnfrsText(3025)
                                                     : CString();
    list.Add(candidate.release());
}

void AddRevolveCandidate(const CString& reason, double measure, double reference, modFeature* record,
                         dnCandidateList& list) {
    std::unique_ptr<dnAPSFeature> candidate = MakeCandidate(reason, measure, reference, record);
    // The size method has no group for revolved features, so here only the volume method reaches
    // this builder.
    const int type = record ? record->GetFeatType() : 0;
    candidate->typeLabel = type == dnfdfBossRevolve       ? dnfrsText(3061)
                           : type == dnfdfBossRevolveThin ? dnfrsText(3062)
                           : type == dnfdfCutRevolve      ? dnfrsText(3063)
                           : type == dnfdfCutRevolveThin  ? dnfrsText(3064)
                                                          : CString();
    list.Add(candidate.release());
}

// ---- size filters ----
// A measure the wrapper could not read (-1) never qualifies: a missing value is no evidence that
// the feature is small.

int FilterSmallFillets(double factor, DNFpArray<modFeature*>& work, dnCandidateList& candidates,
                       dnfrsPartDoc* doc) {
    return FilterGroup<modFillet>(L"Fillet", factor, work, doc, [&](modFeature* record, double limit) {
        const modKvFillet* p = ParamsOf<modKvFillet>(record);
        // Kind 3 is never measured, nor is kind 2 when it lists edges; kind 2 without edges goes
        // on to the radius tests.
        if (!p || p->filletType.value == 3 || (p->filletType.value == 2 && p->edgeCount.value > 0))
            return false;
        if (p->multipleRadius.value) {
            const dnDoubleArray& radii = p->itemRadii.value;
            // One small radius is enough, and the first in list order becomes the measure, not the
            // smallest: with a limit of 4 the radii 6, 3, 1 report 3. The loop heeds both the
            // count and the array size, so a count that is too high reads nothing beyond the end.
            for (int i = 0; i < p->itemCount.value && i < radii.GetSize(); ++i) {
                const double r = *radii.ElementAt(i);
                if (r >= 0 && limit > r + kTolerance) {
                    AddFilletCandidate(dnfrsText(3017), r, limit, record, candidates);
                    return true;
                }
            }
            return false;
        }
        const double r = p->radius.value;
        // A radius equal to the limit still passes, since 0.005 is not above 0.005 plus the
        // tolerance.
        if (r < 0 || r > limit + kTolerance)
            return false;
        AddFilletCandidate(dnfrsText(3017), r, limit, record, candidates);
        return true;
    });
}

int FilterSmallVariableFillets(double factor, DNFpArray<modFeature*>& work, dnCandidateList& candidates,
                               dnfrsPartDoc* doc) {
    return FilterGroup<modVariableFillet>(
        L"VarFillet", factor, work, doc, [&](modFeature* record, double limit) {
            const modKvVariableFillet* p = ParamsOf<modKvVariableFillet>(record);
            if (!p)
                return false;
            // Tests one radius and makes the candidate on a hit. Callers must return at once on
            // true, because a second candidate for the same record would delete it a second time.
            auto hit = [&](double r, UINT message) {
                if (r < 0 || !(limit > r + kTolerance))
                    return false;
                AddVariableFilletCandidate(dnfrsText(message), r, limit, record, candidates);
                return true;
            };
            for (int i = 0; i < p->edgeCount.value && i < p->startRadii.GetSize(); ++i) {
                if (hit((*p->startRadii.ElementAt(i))->value, 3004))
                    return true;
                // The end radii get a bounds test of their own, as the two lists need not be
                // equally long.
                if (i < p->endRadii.GetSize() && hit((*p->endRadii.ElementAt(i))->value, 3004))
                    return true;
            }
            // Reached only when no edge radius was small enough, so an edge message takes
            // precedence over a point message.
            for (int j = 0; j < p->pointCount.value && j < p->pointRadii.GetSize(); ++j)
                if (hit((*p->pointRadii.ElementAt(j))->value, 3007))
                    return true;
            return false;
        });
}

int FilterSmallChamfers(double factor, DNFpArray<modFeature*>& work, dnCandidateList& candidates,
                        dnfrsPartDoc* doc) {
    return FilterGroup<modChamfer>(L"Chamfer", factor, work, doc, [&](modFeature* record, double limit) {
        const modKvChamfer* p = ParamsOf<modKvChamfer>(record);
        if (!p)
            return false;
        const double over = limit + kTolerance;
        switch (p->chamferType.value) {
        case 1: {
            const double d1 = p->distance1.value;
            if (d1 > over)
                return false;
            AddChamferCandidate(dnfrsText(3018), d1, limit, record, candidates);
            return true;
        }
        case 2: {
            const double d1 = p->distance1.value, d2 = p->distance2.value;
            // Rejected only when both distances are above the limit. With a limit of 2, distances
            // of 1 and 8 qualify and report 1 with message 3008; equal distances report the
            // second.
            if (d1 > over && d2 > over)
                return false;
            if (d1 < d2)
                AddChamferCandidate(dnfrsText(3008), d1, limit, record, candidates);
            else
                AddChamferCandidate(dnfrsText(3009), d2, limit, record, candidates);
            return true;
        }
        case 3: {
            const double c1 = p->vertexDistance1.value, c2 = p->vertexDistance2.value,
                         c3 = p->vertexDistance3.value;
            if (c1 > over && c2 > over && c3 > over)
                return false;
            // Finds the smallest of the three and the message that goes with it: for 4, 3, 2 the
            // first step gives 3 with 3009, then the third distance takes over with 2 and 3010. On
            // a tie the second wins over the first, and either over the third.
            double m = c1 < c2 ? c1 : c2;
            UINT message = c1 < c2 ? 3008 : 3009;
            if (c3 < m) {
                m = c3;
                message = 3010;
            }
            AddChamferCandidate(dnfrsText(message), m, limit, record, candidates);
            return true;
        }
        default:
            return false;
        }
    });
}

int FilterSmallHoles(double factor, DNFpArray<modFeature*>& work, dnCandidateList& candidates,
                     dnfrsPartDoc* doc) {
    return FilterGroup<modHole>(L"SketchHole", factor, work, doc, [&](modFeature* record, double limit) {
        const modKvHole* p = ParamsOf<modKvHole>(record);
        // Missing parameters become -1, so the test below turns them away together with diameters
        // that could not be read.
        const double d = p ? p->diameter.value : -1.0;
        if (d < 0 || d > limit + kTolerance)
            return false;
        AddHoleCandidate(dnfrsText(2724), d, limit, record, candidates);
        return true;
    });
}

int FilterSmallWzdHoles(double factor, DNFpArray<modFeature*>& work, dnCandidateList& candidates,
                        dnfrsPartDoc* doc) {
    return FilterGroup<modWzdHole>(L"HoleWzd", factor, work, doc, [&](modFeature* record, double limit) {
        const modKvWzdHole* p = ParamsOf<modKvWzdHole>(record);
        const double d = p ? GetWzdHoleDiameter(p) : -1.0;
        if (d < 0 || d > limit + kTolerance)
            return false;
        AddWzdHoleCandidate(dnfrsText(2724), d, limit, record, candidates);
        return true;
    });
}

int FilterSmallExtrusions(double factor, int keepLinked, DNFpArray<modFeature*>& work,
                          dnCandidateList& candidates, dnfrsPartDoc* doc) {
    // All four types go into one list that is sifted once. Using FilterGroup for each would run
    // the rule again over records kept earlier and give them a second candidate.
    int status = CollectInto<modBossExtrude>(work, doc, L"Boss");
    status = CollectInto<modBossThin>(work, doc, L"BossThin");
    status = CollectInto<modCutExtrude>(work, doc, L"Cut");
    status = CollectInto<modCutThin>(work, doc, L"CutThin");
    if (status == 0)
        Sift(work, factor, doc, [&](modFeature* record, double limit) {
            const modKvExtrude* p = ParamsOf<modKvExtrude>(record);
            if (!p)
                return false;
            // Kept whatever its size and without a candidate, so it shows up in the feature list
            // alone and RunSizeGroups frees its record. As this test comes before the measuring, a
            // small linked extrusion gets no candidate either.
            if (keepLinked == 1 && p->profileSketchFlag.value)
                return true;
            if (p->secondDirection.value) {
                // Two directions are measured by the sum of their depths, and only when both end
                // conditions are 0. Depths of 0.002 and 0.003 make 0.005 and fail a limit of
                // 0.004, though each alone would pass.
                if (p->endConditionFirst.value != 0 || p->endConditionSecond.value != 0)
                    return false;
                const double sum = p->depthFirst.value + p->depthSecond.value;
                if (sum > limit + kTolerance)
                    return false;
                AddExtrusionCandidate(dnfrsText(3012), sum, limit, record, candidates);
                return true;
            }
            const int end = p->endConditionFirst.value;
            // A single direction accepts end condition 6 beside 0; with any other the depth is not
            // used as a measure.
            if (end != 0 && end != 6)
                return false;
            const double d1 = p->depthFirst.value;
            if (d1 > limit + kTolerance)
                return false;
            AddExtrusionCandidate(dnfrsText(3011), d1, limit, record, candidates);
            return true;
        });
    ReportSearchProgress(3, 0);
    return status;
}

// ---- the two methods ----

namespace {

/// The size method on `doc`; the filters look the document up themselves when `filterDoc` is
/// null. `reportEnd` ends the run's progress.
int SizeMethod(double fillet, double chamfer, double hole, double extrusion, int keep, dnfrsPartDoc* doc,
               dnfrsPartDoc* filterDoc, bool reportEnd, int* error, dnHostFeatureList& features,
               dnCandidateList& candidates) {
    int ignored = 0;
    // Callers may pass null when they do not want the error; the local stands in, so the code
    // below can write without asking.
    if (!error)
        error = &ignored;
    *error = 0;
    // The caller's feature list is released and emptied first. The candidates are not, so new ones
    // are added to whatever that list already holds.
    ReleaseFeatureList(features);
    if (!doc) {
        *error = 25;
        return -1;
    }
    // The prompt is switched off for the whole run, and each exit below restores it explicitly.
    dnUserToggleScope toggle(HostOf(doc), kv::host::app_toggle::kRegenerateOnEditPrompt, 0);
    // A part without a solid body has no volumes to measure against.
    doc->BuildFeatureValueMap();
    if (!doc->GetFeatureValueMap() || doc->GetEntityArrayCount() == 0) {
        toggle.Restore();
        *error = 19;
        return -1;
    }
    const int count =
        RunSizeGroups(fillet, chamfer, hole, extrusion, keep, filterDoc, error, features, candidates);
    if (reportEnd)
        ReportSearchProgress(7, -1);
    // Has to stay behind the filters, whose limits are looked up in the document's volume map.
    doc->ClearBodyMaps();
    toggle.Restore();
    return count;
}

} // namespace

int CollectSimplifiableFeatures(double filletFactor, double chamferFactor, double holeFactor,
                                double extrusionFactor, int keepLinkedExtrusions, int* error,
                                dnHostFeatureList& features, dnCandidateList& candidates) {
    // The null makes the filters look up the working part themselves, which is the document passed
    // before it. The result is the number of kept features, or -1 with error 25 when there is no
    // part and 19 when there are no volumes.
    return SizeMethod(filletFactor, chamferFactor, holeFactor, extrusionFactor, keepLinkedExtrusions,
                      dnfrsWorkingPartDoc(), nullptr, true, error, features, candidates);
}

// Serves a part that need not be the working one: the filters get the document handed in, and
// reporting the end of the progress is left to the caller.
int CollectSimplifiableFeaturesInDoc(double filletFactor, double chamferFactor, double holeFactor,
                                     double extrusionFactor, int, dnfrsPartDoc* doc, int* error,
                                     dnHostFeatureList& features, dnCandidateList& candidates) {
    // Linked extrusions are never kept here; a factor of 0 or less leaves the extrusions out.
    return SizeMethod(filletFactor, chamferFactor, holeFactor, extrusionFactor, 0, doc, doc, false, error,
                      features, candidates);
}

int CollectLowVolumeFeatures(double fraction, bool allTypes, const CString& typeList,
                             dnCandidateList& candidates, int* error, dnfrsPartDoc* doc) {
    int ignored = 0;
    if (!error)
        error = &ignored;
    *error = 0;
    // Emptied before the document is checked, so a call that fails also leaves no old candidates
    // behind.
    ClearCandidateList(candidates);
    if (!doc)
        doc = dnfrsWorkingPartDoc();
    ReportSearchProgress(11, 0);
    if (!doc) {
        *error = 25;
        return -1;
    }
    IModelDoc2* model = doc->GetModelDoc2();
    IDocExtension* extension = doc->GetExtension();
    kv::ComPtr<IFeatureManager> rollback;
    // If one of these cannot be had, the result is 0 with no error set, as the list has just been
    // cleared.
    if (!model || !extension || FAILED(model->GetFeatureManager(rollback.GetAddressOf())) || !rollback)
        return candidates.GetSize();
    dnUserToggleScope toggle(HostOf(doc), kv::host::app_toggle::kRegenerateOnEditPrompt, 0);
    double whole = 0.0;
    // The yardstick for every later change; it must be read before the first rollback alters the
    // model.
    const LONG status = PartVolume(extension, &whole);
    if (status != 0) {
        toggle.Restore();
        // Only status 2 gets an error code; other failures show by the -1 alone.
        if (status == 2)
            *error = 19;
        return -1;
    }
    // Tree updates stay off while the model is rolled back and forth. A stop leaves the loop by
    // break, not by return, because the calls behind the loop must run to undo this.
    rollback->put_EnableFeatureTreeUpdate(0);
    ReportSearchProgress(3, doc->GetHostFeatureCount());
    // Positions count the unflagged features from 1. The start value -2 makes lastTaken + 1 equal
    // to -1, which no position has, so the first wanted feature always gets its own measurement
    // before.
    int position = 0, lastTaken = -2;
    double before = 0.0, after = 0.0;
    bool stopped = false;
    CString lastName;
    VARIANT_BOOL moved = 0;
    const auto cancelled = [] { return dnfrsRun().runStopped; };
    kv::ComPtr<IFeature> feature;
    feature.Attach(doc->GetFirstFeature());
    while (feature) {
        ReportSearchProgress(5);
        VARIANT_BOOL flagged = 0;
        feature->IsFlagged(&flagged);
        if (!flagged) {
            if (CheckUserStop() || cancelled()) {
                stopped = true;
                break;
            }
            ++position;
            _bstr_t typeText, nameText;
            feature->GetTypeName(typeText.GetAddress());
            feature->get_Name(nameText.GetAddress());
            const CString type(!typeText ? L"" : static_cast<const wchar_t*>(typeText));
            const CString name(!nameText ? L"" : static_cast<const wchar_t*>(nameText));
            // Noted for every unflagged feature, wanted or not, because the closing EditRollback
            // needs the last one reached.
            lastName = name;
            bool taken = false;
            if (allTypes) {
                taken = !type.IsEmpty() && std::wcsstr(SimplifiableTypeNames, type.GetString()) != nullptr;
            } else if (!cancelled()) {
                // A word counts when it occurs anywhere in the list. "Fillet" brings in the
                // variable fillets as well, "SketchHole" the "HoleWzd" type, "Boss" also the cuts,
                // and "Revolution" all four revolve types.
                const auto listed = [&](const wchar_t* word) { return typeList.Find(word) >= 0; };
                taken =
                    (listed(L"Fillet") && (SameNoCase(type, L"Fillet") || SameNoCase(type, L"VarFillet"))) ||
                    (listed(L"SketchHole") &&
                     (SameNoCase(type, L"SketchHole") || SameNoCase(type, L"HoleWzd"))) ||
                    (listed(L"Boss") && (SameNoCase(type, L"Boss") || SameNoCase(type, L"Cut"))) ||
                    (listed(L"Revolution") &&
                     (SameNoCase(type, L"Revolution") || SameNoCase(type, L"RevCut") ||
                      SameNoCase(type, L"RevolutionThin") || SameNoCase(type, L"RevCutThin"))) ||
                    (!type.IsEmpty() && listed(type.GetString()) && SameNoCase(type, L"Chamfer"));
            }
            if (taken) {
                // For two wanted features in a row, the volume after the first is the volume
                // before the second, which saves a rollback and a measurement. After position 4
                // this holds for 5, while 6 would be measured anew.
                if (position == lastTaken + 1) {
                    before = after;
                } else {
                    // The volume read after this call serves as the one before the feature; the
                    // call with 4 further down gives the one after it.
                    rollback->EditRollback(3, nameText, &moved);
                    double volume = 0.0;
                    if (PartVolume(extension, &volume) == 0)
                        before = volume;
                }
                lastTaken = position;
                rollback->EditRollback(4, nameText, &moved);
                double volume = 0.0;
                if (PartVolume(extension, &volume) == 0) {
                    after = volume;
                    // Taken without its sign, because a boss adds volume and a cut removes it.
                    const double change = std::fabs(after - before);
                    LONG state = -1;
                    feature->GetEditState(&state);
                    kv::ComPtr<IFeatureData> definition;
                    feature->GetDefinition(definition.GetAddressOf());
                    // With a whole volume of 0.001 and a fraction of 0.01 the limit is 0.00001, so
                    // a change of 0.000005 qualifies. The feature must also report edit state 0
                    // and have a definition.
                    if (fraction * whole > change + kTolerance && state == 0 && definition) {
                        // Starts as null and is called only when VolumeRecord returned a record,
                        // which implies that it was set; a type without a record is passed over.
                        void (*builder)(const CString&, double, double, modFeature*, dnCandidateList&) =
                            nullptr;
                        // The builder's candidate takes the record over.
                        if (std::unique_ptr<modFeature> record =
                                VolumeRecord(type, feature.Get(), doc->GetModelDoc(), &builder))
                            builder(dnfrsText(104), change, whole, record.release(), candidates);
                    }
                }
            }
        }
        // A failed call is treated like the end of the features, so the loop finishes and the
        // model is still restored.
        IFeature* next = nullptr;
        if (FAILED(feature->GetNextFeature(&next)))
            next = nullptr;
        feature.Attach(next);
    }
    // Runs after a stop as well, and before the tree updates come back on, so the model is not
    // left at the last measured feature.
    rollback->EditRollback(1, _bstr_t(lastName.GetString()), &moved);
    rollback->put_EnableFeatureTreeUpdate(-1);
    toggle.Restore();
    if (stopped) {
        // A stopped run hands back no partial result. The candidates are deleted, and -1 tells it
        // apart from a full run that found nothing, which returns 0.
        ClearCandidateList(candidates);
        return -1;
    }
    return candidates.GetSize();
}
