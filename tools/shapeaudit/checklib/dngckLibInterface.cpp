/*
 * Runs the seven geometry checks over a set of bodies, keeps their records and hands them out by
 * kind and index. Run copies the document's options, opens the progress window and then goes kind
 * by kind through the bodies, with RunCheck setting the limits before each analysis. The analyses
 * append to one library list per kind, which owns the records; a second list per kind holds the
 * same pointers in display order, so the two must be cleared together. Progress goes through a
 * file-wide state that the library's callback updates, which allows one run at a time. A run that
 * was not stopped may end by writing a diagnostic file.
 */
#include "tools/shapeaudit/checklib/dngckLibInterface.h"

#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/win32/Registry.h"

#include "host/api/IBody.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The stages of a run, in kind order: the phases that report them, what their totals count and
// their labels.
enum Total { kFaces = 0, kEdges = 1, kVertices = 2 };
struct Stage {
    DrtPhase pre;
    DrtPhase post;
    Total total;
    UINT label;
    int weight;
};
// A row's index is also its result kind, its place in Flag and its stage in the progress window,
// so the rows cannot be reordered alone. The weights add up to 100: six times 15 and one 10.
const Stage kStages[dngckKindCount] = {
    {DRT_PRE_SHORT_EDGE_ANALYSIS, DRT_POST_SHORT_EDGE_ANALYSIS, kEdges, IDS_GCK_SHORT_EDGE_STAGE, 15},
    {DRT_PRE_SMALL_FACE_ANALYSIS, DRT_POST_SMALL_FACE_ANALYSIS, kFaces, IDS_GCK_SMALL_FACE_STAGE, 15},
    {DRT_PRE_SLIVER_ANALYSIS, DRT_POST_SLIVER_ANALYSIS, kFaces, IDS_GCK_SLIVER_STAGE, 15},
    {DRT_PRE_SKEW_EDGE_ANGLE_ANALYSIS, DRT_POST_SKEW_EDGE_ANGLE_ANALYSIS, kEdges, IDS_GCK_KNIFE_EDGE_STAGE,
     15},
    {DRT_PRE_SKEW_VERTEX_ANGLE_ANALYSIS, DRT_POST_SKEW_VERTEX_ANGLE_ANALYSIS, kVertices,
     IDS_GCK_KNIFE_VERTEX_STAGE, 15},
    {DRT_PRE_DISCONTINUOUS_EDGE_ANALYSIS, DRT_POST_DISCONTINUOUS_EDGE_ANALYSIS, kEdges,
     IDS_GCK_DISCONT_EDGE_STAGE, 15},
    {DRT_PRE_DISCONTINUOUS_FACE_ANALYSIS, DRT_POST_DISCONTINUOUS_FACE_ANALYSIS, kFaces,
     IDS_GCK_DISCONT_FACE_STAGE, 10},
};

/// Module-wide state of the one run whose progress window is up.
struct RunProgress {
    // While this is null, Stopped answers true and the callback lets analyses go on without
    // counting.
    std::unique_ptr<dnMultiProgressIndicator> indicator;
    // Indexed by Total, not by kind, and summed over all bodies of the run: the three edge checks
    // share one total.
    int totals[3] = {};
    int processed[dngckKindCount] = {};
    // Counts second reports that came with a record, while processed counts first reports.
    int found[dngckKindCount] = {};
    // Texts loaded once per run: the callback runs for every entity.
    CString labels[dngckKindCount];
    // This format receives an int, whereas processedFormat receives its two numbers as text
    // through FormatCounts.
    CString foundFormat;
    CString processedFormat;
    CString processing;
};
RunProgress g_run;

// The array has to follow the order of the result kinds. The index is not checked, so kind must
// lie from 0 to dngckKindCount - 1.
int Flag(const dngckCheckOptions& options, int kind) {
    const int flags[dngckKindCount] = {
        options.CheckSmallEdge,   options.CheckSmallFace,   options.CheckSliverFace, options.CheckKnifeEdge,
        options.CheckKnifeVertex, options.CheckDiscontEdge, options.CheckDiscontFace};
    return flags[kind];
}

/// Ends the run's progress on every way out of Run.
struct ProgressScope {
    // The callback is removed before the window goes, so no report arrives for a run that is over.
    ~ProgressScope() {
        DrtSetCallback(nullptr, nullptr);
        g_run.indicator.reset();
    }
};

// A missing window counts as stopped, so this gives a useful answer only between StartProgress and
// the reset of the indicator.
bool Stopped() {
    return !g_run.indicator || !g_run.indicator->Continue();
}

// The cast trusts kind, so the record must come from the list of that same kind. The two
// discontinuity kinds have no measure and give 0.
double Measure(int kind, void* record) {
    double value = 0;
    switch (kind) {
    case dngckShortEdges:
        static_cast<DrtShortEdge*>(record)->GetLength(&value);
        break;
    case dngckSmallFaces:
        static_cast<DrtSmallFace*>(record)->GetArea(&value);
        break;
    case dngckSliverFaces:
        static_cast<DrtSliverFace*>(record)->GetArea(&value);
        break;
    case dngckKnifeEdges:
        static_cast<DrtSkewEdgeAngle*>(record)->GetAngle(&value);
        break;
    case dngckKnifeVertices:
        static_cast<DrtSkewVertexAngle*>(record)->GetAngle(&value);
        break;
    default:
        break;
    }
    return value;
}

/// The number in decimal digits, as std::to_wstring writes it, without its trip through the C
/// library's formatted output: a run writes two for every entity it checks.
std::wstring DecimalText(int value) {
    // The longest int, -2147483648, takes 11 characters, so the conversion always fits. to_chars
    // writes no terminating zero, which is why the string is built from the two ends.
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    return std::wstring(digits, written.ptr);
}

/// The two counts as text in a format's first and second place: "%1"/"%2" inserts, or two "%s".
CString FormatCounts(const CString& format, int first, int second) {
    const std::wstring a = DecimalText(first), b = DecimalText(second);
    // Numbered inserts let a translation swap the counts, while "%s" takes them in the given
    // order. For 3 and 12, "%1 of %2" and "%s of %s" both give "3 of 12".
    if (std::wstring_view(format.GetString()).find(L"%1") != std::wstring_view::npos)
        return kv::FormatInserts(format, {a.c_str(), b.c_str()});
    CString text;
    text.Format(format.GetString(), a.c_str(), b.c_str());
    return text;
}

// The library list grows from body to body and is walked from its start each time, so records from
// earlier bodies come by again. If the first body gave 3 records and the second 2, the second pass
// offers 5 and adds 2.
template <class List> void CollectInto(List& library, mil_list* sorted) {
    for (void* record : library)
        sorted->AddUnique(record);
}

/// One sorting kind's run: the analysis appends to the library list, each record enters the
/// sorted list once, and the sorted list is sorted again when there are records.
template <class List>
DrtStatus RunSorted(dngckResultKind kind, void (*analyze)(DrtStatus*, MilHostBody*, DrtAnalysisParams, List*),
                    IBody2* body, const DrtAnalysisParams& params, List& library, mil_list* sorted) {
    DrtStatus status;
    analyze(&status, body, params, &library);
    // Done whatever the status says, so records found before an analysis was stopped are still
    // listed.
    CollectInto(library, sorted);
    if (library.GetCount() > 0)
        dngckLibInterface::SortRecords(kind, sorted);
    return status;
}

/// The folder diagnostic files go to: below the Kelvane home, never beside a user's document.
std::filesystem::path DiagnosticsFolder() {
    // The folder is a sibling of the registry hive's: a hive in home/registry gives
    // home/diagnostics.
    return std::filesystem::path(kv::registry::HiveFolder()).parent_path() / "diagnostics";
}

} // namespace

dngckLibInterface::dngckLibInterface(dngckRunDocument* document) : m_document(document) {}

dngckLibInterface::~dngckLibInterface() {
    // Free all seven lists whatever ran: a script session runs single checks without a Run.
    DrtDeleteSliverFaces(nullptr, &m_sliverFaces);
    DrtDeleteShortEdges(nullptr, &m_shortEdges);
    DrtDeleteSkewVertexAngles(nullptr, &m_knifeVertices);
    DrtDeleteSkewEdgeAngles(nullptr, &m_knifeEdges);
    DrtDeleteSmallFaces(nullptr, &m_smallFaces);
    DrtDeleteDiscontinuousEdges(nullptr, &m_discontEdges);
    DrtDeleteDiscontinuousFaces(nullptr, &m_discontFaces);
    // These lists only borrow the records just freed above, so they are emptied and nothing in
    // them is deleted.
    for (mil_list& sorted : m_sorted)
        sorted.RemoveAll();
}

// Spreads the share of the disabled checks over the enabled ones in proportion to their weights.
// With only short edges and slivers on, enabled is 30 and each gets 15 * 70 / 30 + 15 = 50. The
// division drops fractions: three checks of 15 get 33 each, 99 in all. With nothing enabled all
// weights are 0, which also avoids dividing by zero.
void dngckLibInterface::ComputeStageWeights(const dngckCheckOptions& options, int weights[dngckKindCount]) {
    int total = 0, enabled = 0;
    for (int s = 0; s < dngckKindCount; ++s) {
        total += kStages[s].weight;
        enabled += kStages[s].weight * (Flag(options, s) ? 1 : 0);
    }
    for (int s = 0; s < dngckKindCount; ++s) {
        const int w = kStages[s].weight;
        weights[s] = enabled < 1 ? 0 : (w * (total - enabled) / enabled + w) * (Flag(options, s) ? 1 : 0);
    }
}

void dngckLibInterface::StartProgress(const dngckCheckOptions& options) {
    int weights[dngckKindCount];
    ComputeStageWeights(options, weights);
    // Sets every count and total back to zero, so Run may add its body totals only after this
    // call.
    g_run = RunProgress();
    g_run.indicator = std::make_unique<dnMultiProgressIndicator>(int(dngckKindCount), weights);
    for (int s = 0; s < dngckKindCount; ++s)
        g_run.labels[s] = m_document->LoadString(kStages[s].label);
    g_run.foundFormat = m_document->LoadString(IDS_GCK_FOUND);
    g_run.processedFormat = m_document->LoadString(IDS_GCK_PROCESSED);
    g_run.processing = m_document->LoadString(IDS_GCK_PROCESSING);
    if (dnMultiProgressDlg* window = dnMultiProgressIndicator::Current()) {
        CString title;
        window->GetWindowText(title);
        window->SetWindowText((title + m_document->GetTitle()).GetString());
    }
    g_run.indicator->SetTexts(1, m_document->LoadString(IDS_GCK_PROGRESS_TITLE), CString());
    // Set last, once the window and the texts that the callback uses are in place.
    DrtSetCallback(&dngckLibInterface::OnCheckProgress, nullptr);
}

// Called by the library before and after each entity; 1 lets the analysis go on and 0 asks it to
// stop.
int dngckLibInterface::OnCheckProgress(int phase, void* pointer) {
    dnMultiProgressIndicator* indicator = g_run.indicator.get();
    // Without a window there is nothing to update or to stop, so the check carries on.
    if (!indicator)
        return 1;
    if (!indicator->Continue())
        return 0;
    const int entry = DrtPhaseOf(phase);
    for (int s = 0; s < dngckKindCount; ++s) {
        const bool pre = entry == kStages[s].pre;
        // A phase that matches no row runs through the loop and changes neither counts nor texts.
        if (!pre && entry != kStages[s].post)
            continue;
        // The first report counts the entity as processed. The second one counts as a find only
        // with a record, since the walks pass null for an entity that is in order.
        if (pre)
            ++g_run.processed[s];
        else if (pointer)
            ++g_run.found[s];
        indicator->SetStage(s);
        CString found;
        found.Format(g_run.foundFormat.GetString(), g_run.found[s]);
        indicator->SetTexts(1, g_run.labels[s], found);
        const int total = g_run.totals[kStages[s].total];
        const CString processed = FormatCounts(g_run.processedFormat, g_run.processed[s], total);
        indicator->SetTexts(2, g_run.processing, processed);
        // With 50 of 200 done this is 25. A total of 0 would divide by zero, and the factor 100.0
        // moves the product to double, where a large count cannot overflow an int.
        indicator->SetStepPercent(total == 0 ? 0 : int(g_run.processed[s] * 100.0 / total));
        break;
    }
    // Asked a second time, so that a stop made while the window was being updated takes effect
    // with this report.
    return indicator->Continue() ? 1 : 0;
}

// Returns 2 when the run was stopped, and 0 when it finished or there is no document. The bodies
// are remembered in either case.
int dngckLibInterface::Run(const DNFpArray<IBody2*>& bodies) {
    m_bodies = bodies;
    if (!m_document)
        return 0;
    const dngckCheckOptions* given = m_document->GetCheckOptions();
    // A copy, so the whole run uses one set of values even if the document's options change
    // meanwhile. Without options every flag is 0 and no check runs.
    const dngckCheckOptions options = given ? *given : dngckCheckOptions();
    DrtAnalysisParams params;
    DrtSetAbsoluteMode(nullptr, &params, 1);
    // The size checks subtract these from their limits: a threshold of 0.001 reports lengths below
    // 0.00099999.
    DrtSetLinearTolerance(nullptr, &params, 1e-8);
    DrtSetAreaTolerance(nullptr, &params, 1e-16);
    DrtSetAngularTolerance(nullptr, &params, 1e-11);
    // Mode 0 takes the default branch of StripArea, the rectangle with the face's perimeter.
    DrtSetSliverMode(nullptr, &params, 0);

    // Stands before StartProgress, so that the callback and the window are also cleared away if
    // starting fails with an exception.
    ProgressScope scope;
    StartProgress(options);
    // Has to sit between StartProgress, which zeroes the totals, and the first check, whose
    // percentage divides by them.
    for (int i = 0; i < bodies.GetSize(); ++i) {
        IBody2* body = *bodies.ElementAt(i);
        g_run.totals[kFaces] += m_document->GetBodyFaceCount(body);
        g_run.totals[kEdges] += m_document->GetBodyEdgeCount(body);
        g_run.totals[kVertices] += m_document->GetBodyVertexCount(body);
    }
    if (given)
        m_document->RecordRunStart(options);

    // Kinds form the outer loop, so each progress stage covers all bodies before the next begins.
    // Stopped is asked before every check, so after a stop the remaining ones are passed over.
    for (int kind = 0; kind < dngckKindCount; ++kind)
        for (int i = 0; i < bodies.GetSize(); ++i)
            if (Flag(options, kind) == 1 && !Stopped())
                RunCheck(dngckResultKind(kind), *bodies.ElementAt(i), &params, options);

    // Must be read before the reset on the next line, because Stopped takes a missing window for a
    // stop.
    const int result = Stopped() ? 2 : 0;
    g_run.indicator.reset();
    if (result == 0)
        WriteDiagnosticFile(options);
    return result;
}

// Run uses one parameter block for all kinds, so every kind sets its own limit just before its
// analysis. The discontinuity kinds take no parameters and leave the block as it was.
void dngckLibInterface::SetCheckParams(dngckResultKind kind, const dngckCheckOptions& options,
                                       DrtAnalysisParams* params) {
    switch (kind) {
    case dngckShortEdges:
        return DrtSetThreshold(nullptr, params, options.ParamSmallEdge);
    case dngckSmallFaces:
        return DrtSetThreshold(nullptr, params, options.ParamSmallFace);
    case dngckSliverFaces:
        return DrtSetThreshold(nullptr, params, options.ParamSliverFace);
    case dngckKnifeEdges:
        // A knife-edge angle of 5 degrees becomes a limit of 175 plus 1e-11, the same amount as
        // the angular tolerance set in Run.
        DrtSetAngleThreshold(nullptr, params, options.GetKnifeEdgeSkewLimit() + 1e-11);
        // Above 180, so this bound cuts off no angle up to a full half turn. It stays in the block
        // for the kinds that follow.
        return DrtSetMaxAngle(nullptr, params, 181);
    case dngckKnifeVertices:
        return DrtSetAngleThreshold(nullptr, params, options.GetKnifeVertexSkewLimit());
    default:
        return;
    }
}

// Brackets one analysis of one body between DrtStart and DrtEnd. The limits have to be set before
// the switch, since the run methods receive the block by value.
void dngckLibInterface::RunCheck(dngckResultKind kind, IBody2* body, DrtAnalysisParams* params,
                                 const dngckCheckOptions& options) {
    DrtStart(nullptr, body);
    SetCheckParams(kind, options, params);
    switch (kind) {
    case dngckShortEdges:
        RunShortEdges(body, *params);
        break;
    case dngckSmallFaces:
        RunSmallFaces(body, *params);
        break;
    case dngckSliverFaces:
        RunSliverFaces(body, *params);
        break;
    case dngckKnifeEdges:
        RunKnifeEdges(body, *params);
        break;
    case dngckKnifeVertices:
        RunKnifeVertices(body, *params);
        break;
    case dngckDiscontEdges:
        RunDiscontinuousEdges(body);
        break;
    case dngckDiscontFaces:
        RunDiscontinuousFaces(body);
        break;
    default:
        break;
    }
    DrtEnd(nullptr, body);
}

// ---- per-kind runs ----

void dngckLibInterface::CollectSorted(dngckResultKind kind) {
    mil_list* sorted = &m_sorted[kind];
    switch (kind) {
    case dngckShortEdges:
        return CollectInto(m_shortEdges, sorted);
    case dngckSmallFaces:
        return CollectInto(m_smallFaces, sorted);
    case dngckSliverFaces:
        return CollectInto(m_sliverFaces, sorted);
    case dngckKnifeEdges:
        return CollectInto(m_knifeEdges, sorted);
    case dngckKnifeVertices:
        return CollectInto(m_knifeVertices, sorted);
    case dngckDiscontEdges:
        return CollectInto(m_discontEdges, sorted);
    case dngckDiscontFaces:
        return CollectInto(m_discontFaces, sorted);
    default:
        return;
    }
}

void dngckLibInterface::SortRecords(dngckResultKind kind, mil_list* records) {
    // An exchange sort: two records of equal value never trade places. It runs on a copy of the
    // measures so that the linked list is walked once each way.
    mil_list& sorted = *records;
    std::vector<std::pair<void*, double>> items;
    for (void* record : sorted)
        items.emplace_back(record, record ? Measure(kind, record) : 0.0);
    // Lengths and areas go smallest first, angles largest first. The comparison relies on the
    // three size kinds coming before the angle kinds in the enumeration.
    const bool ascending = kind <= dngckSliverFaces;
    // Measures 3, 1, 2 become 1, 3, 2 in the first round and 1, 2, 3 in the second. The condition
    // i + 1 < size also copes with an empty list, where size - 1 would wrap around.
    for (size_t i = 0; i + 1 < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            // Null entries have no measure; they keep their places and the others are sorted
            // around them.
            if (!items[i].first || !items[j].first)
                continue;
            const double a = items[i].second, b = items[j].second;
            if (ascending ? a > b : b > a)
                std::swap(items[i], items[j]);
        }
    sorted.RemoveAll();
    for (const auto& item : items)
        sorted.Add(item.first);
}

// Appends to what is already there: running the same body twice without ClearShortEdges lists its
// short edges twice, as new records. The same holds for the other kinds.
DrtStatus dngckLibInterface::RunShortEdges(IBody2* body, DrtAnalysisParams params) {
    // The analysis function is overloaded, and the pointer type in RunSorted picks the version
    // that takes a body.
    return RunSorted(dngckShortEdges, &DrtAnalyzeShortEdges, body, params, m_shortEdges,
                     &m_sorted[dngckShortEdges]);
}

DrtStatus dngckLibInterface::RunSmallFaces(IBody2* body, DrtAnalysisParams params) {
    return RunSorted(dngckSmallFaces, &DrtAnalyzeSmallFaces, body, params, m_smallFaces,
                     &m_sorted[dngckSmallFaces]);
}

DrtStatus dngckLibInterface::RunSliverFaces(IBody2* body, DrtAnalysisParams params) {
    return RunSorted(dngckSliverFaces, &DrtAnalyzeSliverFaces, body, params, m_sliverFaces,
                     &m_sorted[dngckSliverFaces]);
}

// Uses the block as it is given, so a caller other than RunCheck has to set the angle limits
// first.
DrtStatus dngckLibInterface::RunKnifeEdges(IBody2* body, DrtAnalysisParams params) {
    return RunSorted(dngckKnifeEdges, &DrtAnalyzeSkewEdgeAngles, body, params, m_knifeEdges,
                     &m_sorted[dngckKnifeEdges]);
}

DrtStatus dngckLibInterface::RunKnifeVertices(IBody2* body, DrtAnalysisParams params) {
    return RunSorted(dngckKnifeVertices, &DrtAnalyzeSkewVertexAngles, body, params, m_knifeVertices,
                     &m_sorted[dngckKnifeVertices]);
}

// Looks at the body's sources before analysing. A body that offers no source list is not refused
// and goes straight to the analysis.
DrtStatus dngckLibInterface::RunDiscontinuousEdges(IBody2* body) {
    kv::ComPtr<IBody2> second;
    if (body && body->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&second)) == S_OK && second) {
        kv::ComPtr<IBodySourceList> sources;
        if (second->GetSourceList(&sources) == S_OK && sources) {
            LONG count = 0;
            sources->GetCount(&count);
            bool refused = false;
            // Stops at the first mesh or graphics entry: one such source among several refuses the
            // whole body.
            for (LONG i = 0; i < count && !refused; ++i) {
                LONG type = 0;
                sources->GetEntryType(i, &type);
                // Mesh and graphics bodies get no discontinuous-edge analysis.
                refused = type == kv::host::kBodySourceMesh || type == kv::host::kBodySourceGraphics;
            }
            // Returns before the analysis, so neither list changes.
            if (refused)
                return DrtStatus(DrtErrorCode(Drt_ERROR_invalid_part), nullptr);
        }
    }
    DrtStatus status;
    DrtAnalyzeDiscontinuousEdges(&status, body, &m_discontEdges);
    CollectSorted(dngckDiscontEdges);
    return status;
}

// Unlike the edge run, this makes no test of the body's sources.
DrtStatus dngckLibInterface::RunDiscontinuousFaces(IBody2* body) {
    DrtStatus status;
    DrtAnalyzeDiscontinuousFaces(&status, body, &m_discontFaces);
    CollectSorted(dngckDiscontFaces);
    return status;
}

// ---- clears and reads ----

void dngckLibInterface::ClearShortEdges() {
    DrtDeleteShortEdges(nullptr, &m_shortEdges);
    m_sorted[dngckShortEdges].RemoveAll();
}
void dngckLibInterface::ClearSmallFaces() {
    DrtDeleteSmallFaces(nullptr, &m_smallFaces);
    m_sorted[dngckSmallFaces].RemoveAll();
}
void dngckLibInterface::ClearSliverFaces() {
    DrtDeleteSliverFaces(nullptr, &m_sliverFaces);
    m_sorted[dngckSliverFaces].RemoveAll();
}
void dngckLibInterface::ClearKnifeEdges() {
    DrtDeleteSkewEdgeAngles(nullptr, &m_knifeEdges);
    m_sorted[dngckKnifeEdges].RemoveAll();
}
void dngckLibInterface::ClearKnifeVertices() {
    DrtDeleteSkewVertexAngles(nullptr, &m_knifeVertices);
    m_sorted[dngckKnifeVertices].RemoveAll();
}
void dngckLibInterface::ClearDiscontinuousEdges() {
    DrtDeleteDiscontinuousEdges(nullptr, &m_discontEdges);
    m_sorted[dngckDiscontEdges].RemoveAll();
}
void dngckLibInterface::ClearDiscontinuousFaces() {
    DrtDeleteDiscontinuousFaces(nullptr, &m_discontFaces);
    m_sorted[dngckDiscontFaces].RemoveAll();
}

void dngckLibInterface::Clear(dngckResultKind kind) {
    switch (kind) {
    case dngckShortEdges:
        return ClearShortEdges();
    case dngckSmallFaces:
        return ClearSmallFaces();
    case dngckSliverFaces:
        return ClearSliverFaces();
    case dngckKnifeEdges:
        return ClearKnifeEdges();
    case dngckKnifeVertices:
        return ClearKnifeVertices();
    case dngckDiscontEdges:
        return ClearDiscontinuousEdges();
    case dngckDiscontFaces:
        return ClearDiscontinuousFaces();
    default:
        return;
    }
}

// Counts the sorted list, the one the getters index, and gives 0 for a kind out of range.
int dngckLibInterface::GetCount(dngckResultKind kind) const {
    return kind >= 0 && kind < dngckKindCount ? m_sorted[kind].GetCount() : 0;
}

// The index is a place in the sorted order, so a later run can move a record to another index. The
// record still belongs to this object and lives until its kind is cleared or the object is
// destroyed.
DrtShortEdge* dngckLibInterface::GetShortEdge(int index) const {
    return index >= 0 && index < GetShortEdgeCount()
               ? static_cast<DrtShortEdge*>(m_sorted[dngckShortEdges].GetAt(index))
               : nullptr;
}
DrtSmallFace* dngckLibInterface::GetSmallFace(int index) const {
    return index >= 0 && index < GetSmallFaceCount()
               ? static_cast<DrtSmallFace*>(m_sorted[dngckSmallFaces].GetAt(index))
               : nullptr;
}
DrtSliverFace* dngckLibInterface::GetSliverFace(int index) const {
    return index >= 0 && index < GetSliverFaceCount()
               ? static_cast<DrtSliverFace*>(m_sorted[dngckSliverFaces].GetAt(index))
               : nullptr;
}
DrtSkewEdgeAngle* dngckLibInterface::GetKnifeEdge(int index) const {
    return index >= 0 && index < GetKnifeEdgeCount()
               ? static_cast<DrtSkewEdgeAngle*>(m_sorted[dngckKnifeEdges].GetAt(index))
               : nullptr;
}
DrtSkewVertexAngle* dngckLibInterface::GetKnifeVertex(int index) const {
    return index >= 0 && index < GetKnifeVertexCount()
               ? static_cast<DrtSkewVertexAngle*>(m_sorted[dngckKnifeVertices].GetAt(index))
               : nullptr;
}
// Here the index follows the order of discovery, because this kind is not sorted.
DrtDiscontinuousEdge* dngckLibInterface::GetDiscontinuousEdge(int index) const {
    return index >= 0 && index < GetDiscontinuousEdgeCount()
               ? static_cast<DrtDiscontinuousEdge*>(m_sorted[dngckDiscontEdges].GetAt(index))
               : nullptr;
}
DrtDiscontinuousFace* dngckLibInterface::GetDiscontinuousFace(int index) const {
    return index >= 0 && index < GetDiscontinuousFaceCount()
               ? static_cast<DrtDiscontinuousFace*>(m_sorted[dngckDiscontFaces].GetAt(index))
               : nullptr;
}

// ---- diagnostic file ----

void dngckLibInterface::WriteDiagnosticFile(const dngckCheckOptions& options) {
    const std::string marker = kv::ToUtf8(
        (m_document->GetInstallFolder() + m_document->LoadString(IDS_GCK_DIAG_MARKER)).GetString());
    std::error_code error;
    // The file is written only where the marker file exists in the install folder. Passing the
    // error code makes a failed lookup count as absent instead of throwing.
    if (marker.empty() || !std::filesystem::is_regular_file(marker, error))
        return;
    // Named after the document's file (cut at the last "." of the file name, not of a folder),
    // or its title when it was never saved.
    std::filesystem::path name =
        std::filesystem::path(kv::ToUtf8(m_document->GetPathName().GetString())).filename();
    if (name.empty())
        name = kv::ToUtf8(m_document->GetTitle().GetString());
    // Only the last extension goes: "part.v2.dat" gives "part.v2", and a name without a dot is
    // used whole.
    std::string stem = name.has_extension() ? name.stem().string() : name.string();
    // None of these can serve as a base name, so a fixed word takes their place.
    if (stem.empty() || stem == "." || stem == "..")
        stem = "document";
    const std::filesystem::path folder = DiagnosticsFolder();
    // A failure here is not tested: without the folder the stream below does not open, and the
    // method returns quietly.
    std::filesystem::create_directories(folder, error);
    // Opening for output empties an existing file, so the newest run replaces the earlier one of
    // the same name.
    std::ofstream file(folder / (stem + kv::ToUtf8(m_document->LoadString(IDS_GCK_DIAG_SUFFIX).GetString())));
    if (!file)
        return;
    file << kv::ToUtf8(m_document->LoadString(IDS_GCK_DIAG_HEADER).GetString());
    // The order is that of the file, not of the result kinds: slivers come first and short edges
    // third. The thresholds below follow the same order, so anything that reads the file by
    // position depends on both.
    const int counts[dngckKindCount] = {
        GetSliverFaceCount(),  GetSmallFaceCount(),         GetShortEdgeCount(),        GetKnifeEdgeCount(),
        GetKnifeVertexCount(), GetDiscontinuousEdgeCount(), GetDiscontinuousFaceCount()};
    int sum = 0;
    char line[64];
    for (int count : counts) {
        std::snprintf(line, sizeof line, "\n%d", count);
        file << line;
        sum += count;
    }
    // The sum of the seven counts gets a line of its own between the counts and the thresholds.
    std::snprintf(line, sizeof line, "\n%d", sum);
    file << line;
    for (double value : {options.ParamSliverFace, options.ParamSmallFace, options.ParamSmallEdge,
                         options.ParamKnifeEdge, options.ParamKnifeVertex}) {
        // Six decimals are written, so 0.001 appears as 0.001000.
        std::snprintf(line, sizeof line, "\n%f", value);
        file << line;
    }
}
