/*
 * Compares the features of two part documents type by type and leaves the outcome in the
 * documents' own unique, same and modified lists. Constructing a set saves and switches off host
 * preferences and document toggles, then collects features and faces; PerformFeatureDiff needs
 * those lists and runs the rules over them. The destructor goes through ClearDiffData, which puts
 * the saved state back and empties the documents' lists. Progress travels as step numbers through
 * Step to an optional hook, to one state shared by all sets and to the run's window. The host and
 * the admin interface are reached through g_pFDFApp, which may be null.
 */
#include "tools/featurecompare/dnfdfDiffSet.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "comparebase/dnfdfDefs.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvFeature.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvGraphicsView.h"
#include "frameworkbase/dnScopedValue.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IModelView.h"
#include "host/api/PreferenceIds.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "tools/featurecompare/dnVoziRadoResultDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfKvAPI.h"
#include "tools/featurecompare/dnfdfKvDoc.h"

namespace {

// PerformFeatureDiff runs the types in exactly this order, which is not numeric: 6 follows 26. A
// type left out is not compared there, even if it has a display text; 13, 24 and 41 are such
// cases.
constexpr int kComparisonOrder[] = {1,  4,  2,  3,  5,  7,  8,  9,  10, 11, 12, 16, 17, 14, 15, 34, 35, 36,
                                    37, 38, 39, 45, 40, 42, 43, 18, 19, 44, 20, 22, 23, 25, 26, 6,  46, 47,
                                    48, 49, 51, 50, 54, 55, 52, 53, 57, 58, 61, 59, 60, 56, 62, 64, 65};

/// The display texts of the type values; other values are named by text 383.
constexpr struct {
    int type;
    unsigned text;
} kTypeNames[] = {
    {1, 355},   {2, 356},   {3, 357},   {4, 358},   {5, 359},   {6, 360},   {7, 361},   {8, 508},
    {9, 362},   {10, 363},  {11, 364},  {12, 385},  {13, 365},  {14, 366},  {15, 367},  {16, 368},
    {17, 369},  {18, 370},  {19, 371},  {20, 372},  {22, 374},  {23, 374},  {24, 387},  {25, 375},
    {26, 375},  {34, 406},  {35, 407},  {36, 423},  {37, 424},  {38, 426},  {39, 425},  {40, 439},
    {41, 439},  {42, 440},  {43, 441},  {44, 519},  {45, 750},  {46, 762},  {47, 768},  {48, 798},
    {49, 806},  {50, 819},  {51, 809},  {52, 937},  {53, 938},  {54, 939},  {55, 940},  {56, 1040},
    {57, 1041}, {58, 1042}, {59, 1043}, {60, 1044}, {61, 1045}, {62, 1046}, {64, 1074}, {65, 1078},
};

// One weight for each stage that Show selects: reading part 1, reading part 2, comparing. They add
// up to 100, and the count 3 given to the indicators must match the length of this array.
constexpr int kStageWeights[] = {5, 5, 90};

/// The progress state every run shares.
struct ProgressState {
    CString typeText;
    long typeCount = 0;
    // Goes up by one at each step 4 and returns to zero at step 0, not when a new total arrives.
    long done = 0;
    // Set by step 7. Zero means not known yet, and Show then leaves the percentage alone.
    long total = 0;
    dnfdfProgressHook hook = nullptr;
};

// The state is built on first use, so a hook can be set before any comparison exists. It outlives
// each run, and step 0 resets the counters but not the hook.
ProgressState& Progress() {
    static ProgressState state;
    return state;
}

/// True while SyncroniseViews runs: the view events it causes do nothing.
bool g_synchronising = false;

CString Format(unsigned id, const CString& argument) {
    dnResLoader resources;
    CString format;
    format.LoadString(id);
    CString text;
    // A text without %s is returned unchanged and the argument is dropped.
    if (format.Find(L"%s") >= 0)
        text.Format(format, argument.GetString());
    else
        text = format;
    return text;
}

CString LoadText(unsigned id) {
    dnResLoader resources;
    CString text;
    text.LoadString(id);
    return text;
}

/// The second text of step 4: text 421 with the row and the per-type count.
CString RowCountText(long row, long count) {
    dnResLoader resources;
    CString text;
    text.LoadString(kFdfIdsTypeProgress);
    CString first, second;
    first.Format(L"%ld", row);
    second.Format(L"%ld", count);
    // With row 3 and count 12, a text such as \"%1 of %2\" becomes \"3 of 12\". The first
    // insertion holds digits only, so it cannot create a second %2.
    text.Replace(L"%1", first);
    text.Replace(L"%2", second);
    return text;
}

/// Shows step `step` in the run's window.
void Show(dnMultiProgressIndicator& window, int step, long number, const CString& text) {
    const ProgressState& state = Progress();
    switch (step) {
    case 0:
        window.SetStage(0);
        window.SetStepPercent(25);
        break;
    case 1:
    // Steps 1 and 3 differ only in stage and text: step 1 is part 1 in stage 0, step 3 is part 2
    // in stage 1.
    case 3:
        window.SetStage(step == 1 ? 0 : 1);
        window.SetTexts(1, LoadText(step == 1 ? kFdfIdsReadingPart1 : kFdfIdsReadingPart2), CString());
        window.SetStepPercent(100);
        break;
    case 2:
        window.SetTexts(2, Format(kFdfIdsReadingType, text), CString());
        break;
    case 4:
        window.SetStage(2);
        window.SetTexts(1, LoadText(kFdfIdsComparing), CString());
        window.SetTexts(2, Format(kFdfIdsTypeCount, state.typeText), RowCountText(number, state.typeCount));
        // Step has already counted the current row when this runs. The division drops the
        // fraction: 7 of 40 gives 17.
        if (state.total != 0)
            window.SetStepPercent(int(state.done * 100 / state.total));
        break;
    case 7:
        window.SetStage(2);
        break;
    default:
        break;
    }
}

// Tells the hook first, then updates the shared state, then draws, because Show reads the state
// just written. False asks the caller to stop; it can come only from the window, since the hook's
// result is not used.
bool Step(int step, long number, const CString& text) {
    ProgressState& state = Progress();
    if (state.hook)
        state.hook(step, number, text);
    switch (step) {
    case 0:
        state.done = 0;
        state.total = 0;
        break;
    case 4:
        ++state.done;
        break;
    case 5:
        state.typeText = text;
        break;
    case 6:
        state.typeCount = number;
        break;
    case 7:
        state.total = number;
        break;
    default:
        break;
    }
    // The steps show in the window of the run; without one (progress display off) they only keep
    // the state, and no window opens for them.
    if (!dnMultiProgressIndicator::Current())
        return true;
    // Reached only while an indicator is current, and built with the same stage count and weights
    // as the one RunProgress creates.
    dnMultiProgressIndicator window(3, kStageWeights);
    Show(window, step, number, text);
    return window.Continue();
}

/// The indicator of one run: a window only while the progress display is on.
class RunProgress {
public:
    RunProgress() {
        if (dnfdfKvAPI::GetPrgBarVisibility())
            m_indicator = std::make_unique<dnMultiProgressIndicator>(3, kStageWeights);
    }
    // True only when this object made an indicator, one is still current and it refuses to
    // continue. With the progress display off a run therefore cannot be stopped this way.
    bool Stopped() const {
        return m_indicator && dnMultiProgressIndicator::Current() && !m_indicator->Continue();
    }
    // The exact negation of Stopped, written out: no indicator, none current, or leave to
    // continue.
    bool GoOn() const {
        return !m_indicator || !dnMultiProgressIndicator::Current() || m_indicator->Continue();
    }

private:
    std::unique_ptr<dnMultiProgressIndicator> m_indicator;
};

// On a null host or a failed read the result is false, so the caller must not rely on the value.
bool HostToggle(IKelvane* host, LONG id, VARIANT_BOOL& value) {
    return host && SUCCEEDED(host->GetUserPreferenceToggle(id, &value));
}

// Depends on the running flags at the moment of the call. The constructor asks before it sets this
// tool's flag, and ClearDiffData asks before the destructor resets it; moving either call changes
// the answer.
bool RunsOnItsOwn(CKvApp* app) {
    dnkvAdminInterface* admin = app ? app->GetAdminInterface() : nullptr;
    return admin && admin->GetToolRunning(kFdfToolId) && !admin->GetToolRunning(dnCompareDocuments);
}

bool OrientationOf(IModelView* view, double values[16]) {
    _variant_t array;
    if (FAILED(view->get_Orientation(array.GetAddress())))
        return false;
    const std::vector<double> read = TakeDoubleArray(array, 16);
    // Anything but a full set of 16 numbers counts as failure, and the output array is then left
    // unwritten.
    if (read.size() != 16)
        return false;
    std::copy(read.begin(), read.end(), values);
    return true;
}

/// Gives `target` the orientation of `source` when an entry differs by more than 1e-9.
void CopyOrientation(CKvGraphicsView* target, CKvGraphicsView* source) {
    IModelView* to = target ? target->GetModelView() : nullptr;
    IModelView* from = source ? source->GetModelView() : nullptr;
    double mine[16], theirs[16];
    // The order of the tests matters: both arrays are filled here, and the loop below reads them
    // only when both reads succeeded.
    if (!to || !from || to == from || !OrientationOf(from, theirs) || !OrientationOf(to, mine))
        return;
    bool differs = false;
    for (int i = 0; i < 16; ++i)
        differs = differs || std::fabs(mine[i] - theirs[i]) > kFdfScoreTolerance;
    if (!differs)
        return;
    to->put_Orientation(HeldDoubleArray(theirs, 16));
}

// Stores the nine material values of each record's host feature and of the faces it owns, keyed by
// the host objects. Records without a host feature are skipped, and those without parameters
// contribute no faces.
void SaveFeatureColours(dnfdfDoc* doc, const dnFeatureList& records) {
    dnSavedAppearances& saved = doc->SavedAppearances();
    for (int i = 0; i < records.GetSize(); ++i) {
        modFeature* record = dnAt(records, i);
        if (!record->hostFeature)
            continue;
        const _variant_t configuration;
        _variant_t array;
        if (SUCCEEDED(record->hostFeature->GetMaterialPropertyValues(configuration, array.GetAddress()))) {
            const std::vector<double> values = TakeDoubleArray(array, 9);
            if (values.size() == 9)
                std::copy(values.begin(), values.end(), saved.features[record->hostFeature].begin());
        }
        if (!record->GetParams())
            continue;
        for (const kv::ComPtr<IFace2>& face : dnOwnFaces(record->GetParams())) {
            if (!face)
                continue;
            _variant_t faceValues;
            std::vector<double> values;
            if (SUCCEEDED(face->GetMaterialPropertyValues(faceValues.GetAddress())))
                values = TakeDoubleArray(faceValues, 9);
            // The first values read for a face stay. A face that belongs to two records, or is met
            // again in a later call, does not replace its entry.
            if (values.size() != 9 || saved.faces.count(face))
                continue;
            std::copy(values.begin(), values.end(), saved.faces[face].begin());
        }
    }
}

} // namespace

// The count may be null when the caller wants only the array. The array is static, so it must not
// be freed.
const int* GetComparisonOrder(int* count) {
    if (count)
        *count = static_cast<int>(std::size(kComparisonOrder));
    return kComparisonOrder;
}

void SetProgressHook(dnfdfProgressHook hook) {
    Progress().hook = hook;
}

CString dnfdfDiffSet::GetFeatTypeName(int type) {
    unsigned id = kFdfIdsUnknownType;
    // Values missing from the table, such as 21 or 63, keep the unknown-type text. Several types
    // may share one text, as 22 and 23 do.
    for (const auto& entry : kTypeNames)
        if (entry.type == type)
            id = entry.text;
    return LoadText(id);
}

bool dnfdfDiffSet::ReportProgress(int step, long value) {
    return Step(step, value, CString());
}

bool dnfdfDiffSet::ReportProgress(int step, const CString& value) {
    return Step(step, 0, value);
}

// Either document may be null. Both are kept as plain pointers that the destructor still uses but
// does not delete, so they must outlive the set.
dnfdfDiffSet::dnfdfDiffSet(dnfdfDoc* doc1, dnfdfDoc* doc2) : m_doc1(doc1), m_doc2(doc2) {
    IKelvane* host = g_pFDFApp ? g_pFDFApp->GetHostApp() : nullptr;
    if (HostToggle(host, kv::host::app_toggle::kRegenerateOnEditPrompt, m_savedToggle77))
        host->SetUserPreferenceToggle(kv::host::app_toggle::kRegenerateOnEditPrompt, 0);
    LONG preference = 0;
    // The preference is set to 0 only after its old value has been read, because ClearDiffData
    // writes the saved one back.
    if (host &&
        SUCCEEDED(host->GetUserPreferenceIntegerValue(kv::host::app_integer::kSavedState, &preference))) {
        m_savedPreference3 = preference;
        VARIANT_BOOL done = 0;
        host->SetUserPreferenceIntegerValue(kv::host::app_integer::kSavedState, 0, &done);
    }
    const bool onItsOwn = RunsOnItsOwn(g_pFDFApp);
    // Remembered for ClearDiffData, which may reload a document only if its modified state was
    // read here.
    m_statesRead = onItsOwn;
    dnfdfDoc* docs[2] = {m_doc1, m_doc2};
    for (int k = 0; k < 2; ++k) {
        dnfdfDoc* doc = docs[k];
        if (!doc)
            continue;
        // Read before the run switches the toggles off: those writes modify the document, and the
        // state must tell whether the user had unsaved changes.
        if (onItsOwn)
            doc->ReadModifiedState();
        doc->SaveUserToggles();
        doc->ClearUserToggles();
        doc->ClearUserToggle197();
        // Has to be read before ClearToggle3. ClearDiffData picks its message about kept colours
        // from these two flags.
        m_toggle3On[k] = doc->GetUserToggle(3);
        doc->SaveToggle3();
        doc->ClearToggle3();
    }
    // A stop here or in the loop below ends construction early: the toggles are already off, the
    // features may be missing and the tool is not marked as running by this set. The destructor
    // still restores what was saved.
    if (!ReportProgress(0, 0L))
        return;
    const int steps[2] = {1, 3};
    for (int k = 0; k < 2; ++k) {
        if (!ReportProgress(steps[k], 0L))
            return;
        if (!docs[k])
            continue;
        // Recording before and restoring after the collection leaves the rollback position where
        // it stood.
        docs[k]->RecordRollbackPosition();
        docs[k]->CollectFeatures();
        docs[k]->RestoreRollbackPosition();
    }
    for (dnfdfDoc* doc : docs)
        if (doc)
            doc->CollectBodyFaces();
    // The cast passes over null documents and those of another class. Indexing starts once the
    // body faces of both parts have been collected.
    for (dnfdfDoc* doc : docs)
        if (auto* kvDoc = dynamic_cast<dnfdfKvDoc*>(doc))
            kvDoc->IndexFeatureFaces();
    if (dnkvAdminInterface* admin = g_pFDFApp ? g_pFDFApp->GetAdminInterface() : nullptr) {
        admin->PartialModifyBlock(kFdfToolId, host);
        admin->SetToolRunning(kFdfToolId);
    }
}

// The order matters: the result pane lets go of the set first, ClearDiffData then works while the
// running flag still stands, and temporary documents are closed last because the clean-up still
// calls the two documents.
dnfdfDiffSet::~dnfdfDiffSet() {
    // A pane that outlives its comparison (its caller ends it later) shows nothing more of it.
    if (m_resultDlg)
        m_resultDlg->ForgetDiffSet();
    ClearDiffData();
    m_collectors.clear();
    if (g_pFDFApp) {
        g_pFDFApp->SetActive(false);
        if (dnkvAdminInterface* admin = g_pFDFApp->GetAdminInterface())
            admin->ReSetToolRunning(kFdfToolId);
        g_pFDFApp->CloseTemporaryDocs();
    }
}

// False means stopped. A stop in mid-run does not leave the loop: each remaining PerformDiff
// returns 1 at once, and the rollback positions are still restored and the lists pruned.
bool dnfdfDiffSet::PerformFeatureDiff() {
    RunProgress progress;
    if (progress.Stopped())
        return false;
    // The total behind the percentage is the feature count of part 1 alone.
    ReportProgress(7, long(m_doc1 ? m_doc1->AllFeatures().GetSize() : 0));
    for (dnfdfDoc* doc : {m_doc1, m_doc2})
        if (doc)
            doc->RecordRollbackPosition();
    // Kept in a named local so that the rules live through the whole loop along with the list made
    // from them.
    const dnOwnedRules rules = CreateStandardRules();
    const dnRuleList ruleList = RuleListOf(rules);
    for (int type : kComparisonOrder)
        PerformDiff(static_cast<dnfdfFeatType_e>(type), ruleList);
    for (dnfdfDoc* doc : {m_doc1, m_doc2})
        if (doc) {
            doc->RestoreRollbackPosition();
            // Pruning waits until every type has been compared, and comes before the log so that
            // its counts match the final lists.
            doc->PruneUniqueFeatures();
        }
    GenerateAutoTLog();
    return progress.GoOn();
}

// Returns 0 on success or when neither part has a feature of the type, 1 when stopped, otherwise
// the engine's own code. If only one part has such features, the engine still runs.
int dnfdfDiffSet::PerformDiff(dnfdfFeatType_e type, const dnRuleList& rules) {
    RunProgress progress;
    if (progress.Stopped())
        return 1;
    dnFeatureList list1, list2;
    if (m_doc1)
        m_doc1->GetFeaturesOfType(type, list1);
    if (m_doc2)
        m_doc2->GetFeaturesOfType(type, list2);
    if (list1.GetSize() == 0 && list2.GetSize() == 0)
        return 0;
    dnfdfEngine engine;
    dnCollectorList scored;
    const int result = engine.BuildScoreMatrix(list1, list2, rules, scored);
    // The set takes over the collectors whatever the result, so GetDiffCollector can also find
    // those of a type that was not resolved.
    for (std::unique_ptr<dnDiffCollector>& collector : TakeCollectors(scored))
        m_collectors.push_back(std::move(collector));
    if (result == 0) {
        engine.ResolveMatches();
        if (m_doc1) {
            // The lists grow from type to type, because each call appends its results to those
            // already there.
            m_doc1->UniqueFeatures().AddAll(engine.m_unique1);
            m_doc1->SameFeatures().AddAll(engine.m_same1);
            m_doc1->ModifiedFeatures().AddAll(engine.m_modified1);
        }
        if (m_doc2) {
            m_doc2->UniqueFeatures().AddAll(engine.m_unique2);
            m_doc2->SameFeatures().AddAll(engine.m_same2);
            m_doc2->ModifiedFeatures().AddAll(engine.m_modified2);
        }
    }
    return result;
}

// Call it before the features are recoloured: a repeated call overwrites the values saved for a
// feature, while those of a face stay as first read. Same and not-compared features are not saved.
int dnfdfDiffSet::SaveOrigColors() {
    for (dnfdfDoc* doc : {m_doc1, m_doc2}) {
        if (!doc)
            continue;
        SaveFeatureColours(doc, doc->ModifiedFeatures());
        SaveFeatureColours(doc, doc->UniqueFeatures());
    }
    return 1;
}

int dnfdfDiffSet::ClearDiffData() {
    IKelvane* host = g_pFDFApp ? g_pFDFApp->GetHostApp() : nullptr;
    if (dnkvAdminInterface* admin = g_pFDFApp ? g_pFDFApp->GetAdminInterface() : nullptr)
        admin->PartialModifyUnBlock(kFdfToolId, host);
    dnfdfDoc* docs[2] = {m_doc1, m_doc2};
    if (!m_keepColours) {
        // Run on its own, the tool hands back each document as its file holds it, unless it held
        // unsaved changes when the comparison began. A state never read must not pass for saved.
        const bool reload = m_statesRead && RunsOnItsOwn(g_pFDFApp);
        for (dnfdfDoc* doc : docs)
            if (doc) {
                // Colours and toggle 3 go back before any reload, and the saved appearances they
                // may draw on are dropped only in a later loop.
                doc->RestoreResultColours();
                doc->RestoreToggle3();
                if (reload)
                    doc->ReloadFromFile();
            }
    } else if (m_toggle3On[0] || m_toggle3On[1]) {
        // Applies when the colours stay. With toggle 3 on in part 2 alone, the first two tests
        // fail and the part 2 text is chosen; if it was on in neither, no message appears.
        const unsigned message = m_toggle3On[0] && m_toggle3On[1] ? kFdfIdsKeptColoursBoth
                                 : m_toggle3On[0]                 ? kFdfIdsKeptColoursPart1
                                                                  : kFdfIdsKeptColoursPart2;
        AfxMessageBox(LoadText(message), MB_OK);
    }
    for (dnfdfDoc* doc : docs)
        if (doc) {
            doc->SavedAppearances().Clear();
            doc->RestoreUserToggles();
        }
    if (host) {
        host->SetUserPreferenceToggle(kv::host::app_toggle::kRegenerateOnEditPrompt, m_savedToggle77);
        VARIANT_BOOL done = 0;
        host->SetUserPreferenceIntegerValue(kv::host::app_integer::kSavedState, m_savedPreference3, &done);
    }
    for (dnfdfDoc* doc : docs)
        if (doc) {
            // Comes last, once the colours, toggles and host preferences are back, because it
            // empties what the comparison collected.
            doc->ClearAll();
            doc->ClearFaceLists();
        }
    return 0;
}

void dnfdfDiffSet::SyncroniseViews(CKvGraphicsView* view) {
    if (!m_viewSync || g_synchronising || !view)
        return;
    // Redrawing or turning the other view can raise view events that lead back here. The flag
    // makes those calls return at once, and it is reset on leaving the function.
    const dnScopedValue<bool> synchronising(g_synchronising, true);
    for (dnfdfDoc* doc : {m_doc1, m_doc2}) {
        if (!doc || doc == view->GetDocument())
            continue;
        if (CKvGraphicsView* mine = doc->FindChildByHostObject())
            CopyOrientation(mine, view);
        // Redraws even if no view was found or the orientation already matched.
        if (IModelDoc2* host = doc->GetModelDoc2())
            host->RedrawDocument();
    }
}

// Searches in the order the types were compared and returns the first hit. The set keeps
// ownership, so the pointer must not be used after the set is gone.
dnDiffCollector* dnfdfDiffSet::GetDiffCollector(const modFeature* feature) const {
    for (const std::unique_ptr<dnDiffCollector>& collector : m_collectors)
        if (collector->Involves(feature))
            return collector.get();
    return nullptr;
}

namespace {

CString JoinNames(const dnFeatureList& list) {
    CString text;
    for (int i = 0; i < list.GetSize(); ++i) {
        if (i > 0)
            text += L",";
        text += dnAt(list, i)->GetName();
    }
    return text;
}

} // namespace

void dnfdfDiffSet::GenerateAutoTLog() {
    if (!m_doc1 || !m_doc2 || !g_pFDFApp)
        return;
    const CString loader = CKvResourceLocator(g_pFDFApp).GetLoaderFolder();
    // The presence of this file in the loader folder is the switch for the log; without it nothing
    // is written.
    if (GetFileAttributesW(CString(loader + L"test.dbg").GetString()) == INVALID_FILE_ATTRIBUTES)
        return;
    // The log goes below the Kelvane home under part 1's file title, never beside the document.
    const std::wstring title = kv::fs::SplitPath(m_doc1->GetPathName().GetString()).fname;
    if (title.empty())
        return;
    std::error_code failed;
    const std::filesystem::path folder =
        std::filesystem::path(kv::registry::HiveFolder()).parent_path() / "diagnostics";
    // The error code form does not throw. If the folder cannot be made, opening the file below
    // fails and the log is skipped.
    std::filesystem::create_directories(folder, failed);
    CString line;
    // Six counts open the line, part 1 before part 2 in each pair: 10,11,1,2,3,3 means 10 and 11
    // features, 1 and 2 unique, 3 and 3 modified.
    line.Format(L"%d,%d,%d,%d,%d,%d|", m_doc1->AllFeatures().GetSize(), m_doc2->AllFeatures().GetSize(),
                m_doc1->GetNumUniqueFeats(), m_doc2->GetNumUniqueFeats(), m_doc1->GetNumModifiedFeats(),
                m_doc2->GetNumModifiedFeats());
    line += JoinNames(m_doc1->UniqueFeatures()) + L"|";
    line += JoinNames(m_doc2->UniqueFeatures()) + L"|";
    const dnFeatureList& modified1 = m_doc1->ModifiedFeatures();
    const dnFeatureList& modified2 = m_doc2->ModifiedFeatures();
    for (int i = 0; i < modified1.GetSize(); ++i) {
        if (i > 0)
            line += L",";
        line += dnAt(modified1, i)->GetName() + L":";
        // Modified features are paired by position. If the second list is shorter, the name is
        // followed by a bare colon; the length of the first list sets the number of pairs.
        if (i < modified2.GetSize())
            line += dnAt(modified2, i)->GetName();
    }
    line += L"|";
    // Named after part 1 alone, so a later comparison with the same first title replaces the
    // earlier log.
    std::ofstream file(folder / (kv::ToUtf8(title) + ".fdf"), std::ios::trunc);
    if (!file)
        return;
    file << "VoziRado\n" << kv::ToUtf8(line.GetString()) << "\n";
}
