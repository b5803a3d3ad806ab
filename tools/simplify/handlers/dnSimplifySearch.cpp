// The simplification search of the handlers: the current part's candidates as result rows, and
// one component's candidates for the assembly scan.
#include "tools/simplify/handlers/dnFeatureList.h"
#include "tools/simplify/handlers/dnSimplifyCandidates.h"

namespace {

/// The type groups and size of the simplify page; size mode divides the size by 0.1.
struct PageChoice {
    // When this is true, `types` stays empty, so code that tests for a group has to look at this
    // flag first.
    bool all = false;
    CString types;
    double size = 0.0;
};

// Without a page the defaults come back: no group asked for and size 0.
PageChoice ReadPage(int mode) {
    PageChoice choice;
    const dnfrsRunState& run = dnfrsRun();
    if (!run.hasPage)
        return choice;
    choice.all = run.typeChecks[0];
    // In size mode an entry of 0.05 becomes 0.5. GetBodyReferenceSize already carries a factor of
    // 0.1, and the division makes up for it. The volume method takes the entry unchanged, as a
    // fraction of the part's volume.
    choice.size = mode == kSimplifyBySize ? run.sizeValue / 0.1 : run.sizeValue;
    // Indexed like `typeChecks`, where entry 0 is the "all" box and so has no text. The trailing
    // commas let groups be joined directly: boxes 1 and 3 give
    // "Fillet,VarFillet,SketchHole,HoleWzd,".
    static const wchar_t* const kGroups[] = {nullptr,      L"Fillet,VarFillet,",
                                             L"Chamfer,",  L"SketchHole,HoleWzd,",
                                             L"Boss,Cut,", L"Revolution,RevCut,"};
    if (!choice.all)
        for (int i = 1; i < 6; ++i)
            if (run.typeChecks[i])
                choice.types += kGroups[i];
    return choice;
}

/// The size factors of the four groups: the size where the group is asked for, else 0.
void Factors(const PageChoice& page, double* fillet, double* chamfer, double* hole, double* extrusion) {
    // One word stands for its whole group. Extrusions are looked up by "Boss" because "Cut" would
    // also match inside "RevCut,". The revolve group has no factor, so checking it alone leaves
    // all four at 0.
    const auto factor = [&](const wchar_t* word) {
        return page.all || page.types.Find(word) >= 0 ? page.size : 0.0;
    };
    *extrusion = factor(L"Boss");
    *hole = factor(L"SketchHole");
    *chamfer = factor(L"Chamfer");
    *fillet = factor(L"Fillet");
}

} // namespace

// `index` is the position of the candidate's record in `m_found`, so the record has to be added
// there before the row.
int dnFeatureList::AddCandidateRow(dnAPSFeature* candidate, int index, int rowMode, int) {
    if (!candidate)
        return 0;
    CStringArray texts;
    texts.Add(candidate->featureName);
    return InsertResultItem(texts, index, rowMode);
}

int dnFeatureList::AddNamedCandidateRow(const CString& text, dnAPSFeature* candidate, int index, int rowMode,
                                        int) {
    if (!candidate)
        return 0;
    CStringArray texts;
    texts.Add(text);
    return InsertResultItem(texts, index, rowMode);
}

void dnFeatureList::RunAutoSimplify(int, int, int mode) {
    dnfrsRunState& run = dnfrsRun();
    ReportSearchProgress(0, -1);
    if (CheckUserStop())
        return;
    const PageChoice page = ReadPage(mode);
    int error = 0;
    // Stays -1 unless a collector answers, and -1 skips the result rows below.
    int count = -1;
    dnHostFeatureList features;
    dnfrsPartDoc* doc = CurrentDoc();
    if (mode == kSimplifyByVolume) {
        count = CollectLowVolumeFeatures(page.size, page.all, page.types, m_candidates, &error, nullptr);
        if (doc && doc->GetModelDoc2())
            doc->GetModelDoc2()->RefreshGraphics();
    } else {
        double fillet = 0, chamfer = 0, hole = 0, extrusion = 0;
        Factors(page, &fillet, &chamfer, &hole, &extrusion);
        count =
            CollectSimplifiableFeatures(fillet, chamfer, hole, extrusion, 0, &error, features, m_candidates);
    }
    if (!CheckUserStop() && !run.runStopped && count != -1) {
        ReportSearchProgress(3, 0);
        const CString configuration = doc ? doc->GetActiveConfigurationName() : CString();
        ReportSearchProgress(0, -1);
        ReportSearchProgress(3, count);
        bool stopped = false;
        for (int i = 0; i < count && i < m_candidates.GetSize(); ++i) {
            dnAPSFeature* candidate = *m_candidates.ElementAt(i);
            // Ownership passes to `m_found` here. The candidate stays in `m_candidates` and can
            // still read the record, but no longer deletes it.
            modFeature* record = candidate->AdoptRecord();
            m_found.Add(record);
            AddCandidateRow(candidate, m_found.GetSize() - 1, kRowFound, mode);
            record->foundConfiguration = configuration;
            record->configurationName = configuration;
            ReportSearchProgress(5);
            ReportSearchProgress(6);
            // Tested only after the record has its row and configuration, so a stop never leaves a
            // half-filled entry.
            if (CheckUserStop()) {
                stopped = true;
                break;
            }
        }
        if (!stopped)
            ReportSearchProgress(7, count);
    }
    // Reached after a stop inside the loop too, since that breaks instead of returning; the list
    // holds one counted reference per entry.
    ReleaseFeatureList(features);
}

void dnFeatureList::FindSimplifiable(dnfrsPartDoc* partDoc, dnfrsComponentRecord* component, int mode) {
    if (!component || CheckUserStop() || !partDoc)
        return;
    const PageChoice page = ReadPage(mode);
    // Must come before the collection: features suppressed in the showing configuration are
    // skipped, and suppression can differ between configurations.
    if (!component->configuration.IsEmpty())
        partDoc->ShowConfiguration(component->configuration);
    int error = 0;
    int count = -1;
    dnHostFeatureList features;
    // The candidate list may hold other components' candidates; this component's follow them.
    const int first = m_candidates.GetSize();
    if (mode == kSimplifyByVolume) {
        // The volume method empties its list on a stop. A separate list keeps that from deleting
        // the candidates of components scanned earlier.
        dnCandidateList found;
        count = CollectLowVolumeFeatures(page.size, page.all, page.types, found, &error, partDoc);
        m_candidates.AddAll(found);
    } else {
        double fillet = 0, chamfer = 0, hole = 0, extrusion = 0;
        Factors(page, &fillet, &chamfer, &hole, &extrusion);
        count = CollectSimplifiableFeaturesInDoc(fillet, chamfer, hole, extrusion, 0, partDoc, &error,
                                                 features, m_candidates);
    }
    ReleaseFeatureList(features);
    // Covers both failure (-1) and nothing found (0). Candidates already appended stay in
    // `m_candidates` and still own their records.
    if (CheckUserStop() || count <= 0)
        return;
    // With 4 candidates from earlier components and 3 new ones, this runs over 4 to 6 and leaves 0
    // to 3 alone.
    for (int i = first; i < m_candidates.GetSize(); ++i) {
        dnAPSFeature* candidate = *m_candidates.ElementAt(i);
        candidate->componentText = component->path;
        candidate->component = component->component;
        modFeature* record = candidate->AdoptRecord();
        m_found.Add(record);
        record->component = component->component;
        record->componentPath = component->path;
        record->componentModelPath = component->modelPath;
        record->foundConfiguration = component->configuration;
        record->configurationName = component->configuration;
        // The path and configuration are added once per candidate, not once per component: 3
        // candidates give 3 equal pairs. Both lists must grow together, as they are matched by
        // index.
        if (component->componentPaths)
            component->componentPaths->Add(component->path);
        if (component->configurations)
            component->configurations->Add(component->configuration);
        component->candidates.Add(candidate);
        component->records.Add(record);
        // A stop takes effect between candidates, so the parallel lists stay in step; the
        // candidates not reached keep their records.
        if (CheckUserStop())
            break;
    }
}
