// The automation object handed out through GetToolObject, and the back end of its methods on
// the active part's session.
#include "tools/wallgauge/dntckkvInterface.h"

#include "frameworkbase/dnSplitPath.h"
#include "host/api/IBody.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/com/ArrayVariant.h"
#include "platform/win32/FileSystem.h"
#include "tools/wallgauge/dnPMPropPageThicknessChecker.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckDefs.h"
#include "tools/wallgauge/dntckEntry.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckKvJournalManager.h"
#include "tools/wallgauge/dntckPageHolder.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckReport.h"
#include "tools/wallgauge/dntckRunStatistics.h"

#include <utility>

const IID IID_IThicknessAnalysis = {
    0xF0E87488, 0x135E, 0x43EC, {0xB8, 0x1D, 0x0D, 0x83, 0x5B, 0x30, 0xC4, 0xF4}};

dntckkvInterface* g_pTCKInterface = nullptr;
bool g_bTCKInitialised = false;

namespace {

using namespace dntck;

constexpr double kTolerance = kEpsilon;

/// The progress display stays off for the whole run and is switched on again on every way out.
class QuietProgress {
public:
    QuietProgress() { dnSetProgressDisplay(false); }
    ~QuietProgress() { dnSetProgressDisplay(true); }
    QuietProgress(const QuietProgress&) = delete;
    QuietProgress& operator=(const QuietProgress&) = delete;
};

kv::ComPtr<IModelDoc2> ActiveHostDocument() {
    kv::ComPtr<IModelDoc2> doc;
    if (IKelvane* host = g_pTCKApp ? g_pTCKApp->GetHostApp() : nullptr)
        host->GetActiveDocument(doc.GetAddressOf());
    return doc;
}

/// Validates the run arguments; 0 when they are usable. `option` 0 is taken as 2 on the way.
LONG Validate(bool thick, double target, double limit, LONG level, LONG& option) {
    if (option == 0)
        option = 2;
    auto levelAndOption = [&]() -> LONG {
        if (level < 1 || level > 3)
            return kBadResolution;
        if (option < 0 || option > 3)
            return kBadReportOption;
        return kOk;
    };
    const bool targetOk = target >= 1e-4 - kTolerance && target <= 1e6 + kTolerance;
    if (thick) {
        if (LONG code = levelAndOption())
            return code;
        if (!targetOk)
            return kBadTarget;
        // Written as the range the limit must lie in, so that a NaN falls outside it.
        if (!(limit >= target + kTolerance && limit <= 1e6 + kTolerance))
            return kBadLimit;
        return kOk;
    }
    if (!targetOk)
        return kBadTarget;
    return levelAndOption();
}

/// Records a run that wrote its report as the report generator records one from the page: with
/// the folder the report went to, absolute so that a replay from any working folder writes that
/// same folder, and with the run's package and viewer choices. The page's close that follows
/// records nothing more.
void RecordScriptRun(dntckKvDoc* session, const CString& reportPath, bool package, bool viewer) {
    if (dntckKvJournalManager* journal = g_pTCKApp ? g_pTCKApp->GetJournalManager() : nullptr) {
        journal->SetPackageFlag(package);
        journal->SetViewerFlag(viewer);
    }
    session->RecordJournal(CString(kv::fs::AbsolutePath(reportPath.Str())));
    session->MarkRunRecorded();
}

LONG CodeOfStatus(bool thick, int status) {
    switch (status) {
    case kStatusResults:
        return kOk;
    case kStatusNoTessellation:
        return kNoTessellation;
    case kStatus557:
        return thick ? -1 : LONG(kThinStatus557);
    case kStatus561:
        return thick ? -1 : LONG(kThinStatus561);
    case kStatus555:
        return thick ? LONG(kThickStatus555) : -1;
    case kStatus556:
        return thick ? LONG(kThickStatus556) : -1;
    case kStatusNone:
        return thick ? LONG(kThickNoResult) : -1;
    default:
        return -1;
    }
}

} // namespace

IMPLEMENT_DYNCREATE(dntckkvInterface, CCmdTarget)

BEGIN_INTERFACE_MAP(dntckkvInterface, CCmdTarget)
INTERFACE_PART(dntckkvInterface, IID_IThicknessAnalysis, Dispatch)
END_INTERFACE_MAP()

dntckkvInterface::dntckkvInterface() : dnToolAutomation(g_pTCKInterface) {}

void dntckkvInterface::OnLastClientGone() {
    Close();
}

IDispatch* dntckGetAutomationDispatch() {
    return dntckkvInterface::DispatchForClient(g_pTCKInterface);
}

int dntckHasAutomationObject() {
    return g_pTCKInterface ? 1 : 0;
}

LONG dntckkvInterface::Init() {
    dntckApp* app = g_pTCKApp;
    if (app)
        if (dnkvAdminInterface* admin = app->GetAdminInterface(); admin && admin->GetToolRunning(dnAnyTool)) {
            // The session of an earlier Init still holds the suite: it stays reachable, so Close
            // can end it.
            if (!admin->GetToolRunning(kToolId))
                g_bTCKInitialised = false;
            return kToolRunning;
        }
    g_bTCKInitialised = false;
    if (!app || !app->IsInitialised())
        return kFailed;
    kv::ComPtr<IModelDoc2> doc = ActiveHostDocument();
    if (!doc)
        return kNoSession;
    if (app->IsActiveDocUnavailable() == 1)
        return kDocumentUnavailable;
    if (app->GetActiveDocType() != kv::host::doc_type::kPart)
        return kNoSession;
    // The application takes over the reference.
    auto* session = dynamic_cast<dntckKvDoc*>(app->SetCurrentDoc(doc.Detach()));
    if (!session)
        return kFailed;
    session->SetSilent(true);
    if (!session->CheckPart()) {
        app->OnDocDestroyNotify(session);
        return kNoBody;
    }
    g_bTCKInitialised = true;
    return kOk;
}

dntckKvDoc* dntckkvInterface::ScriptSession(LONG& code) {
    dntckApp* app = g_pTCKApp;
    dntckKvDoc* session = app ? app->GetActiveSession() : nullptr;
    if (!session && app) {
        kv::ComPtr<IModelDoc2> doc = ActiveHostDocument();
        if (!doc) {
            code = kNoSession;
            return nullptr;
        }
        if (app->IsActiveDocUnavailable() == 1) {
            code = kDocumentUnavailable;
            return nullptr;
        }
        // The application takes over the reference.
        session = dynamic_cast<dntckKvDoc*>(app->SetCurrentDoc(doc.Detach()));
    }
    if (!session) {
        code = kNoSession;
        return nullptr;
    }
    session->SetSilent(true);
    return session;
}

LONG dntckkvInterface::Run(bool thick, double target, double limit, bool corners, LONG level, LONG option,
                           const CString& path, bool package, bool viewer, bool overwrite) {
    if (!g_bTCKInitialised)
        return kNotInitialised;
    if (LONG code = Validate(thick, target, limit, level, option))
        return code;
    QuietProgress quiet;
    LONG code = kOk;
    dntckKvDoc* session = ScriptSession(code);
    if (!session)
        return code;
    if (session->GetPageHolder())
        return kToolRunning;
    if (!session->GetSelectedBody() && session->GetEntityArrayCount() > 1)
        return kNoAnalysisBody;
    dntckParameters* params = session->GetParameters();
    if (!params)
        return kFailed;
    params->TargetThickness = target;
    params->Analysis_Type = thick ? 1 : 0;
    if (thick) {
        params->CornersZeroThickness = corners ? 1 : 0;
        params->ThickRegionLimit = limit;
    }
    params->Resolution = level == 1 ? 40 : level == 2 ? 60 : 80;

    // The part is kept while the session starts.
    kv::ComPtr<IModelDoc2> doc(session->GetModelDoc2());
    session->Start();
    // A part without a body ends the session inside Start: nothing of it may be touched again.
    dntckKvDoc* started = g_pTCKApp ? g_pTCKApp->GetActiveSession() : nullptr;
    if (!started || started != session || !session->GetPageHolder())
        return kNoBody;
    doc = nullptr;
    if (dnPMPropPageThicknessChecker* page = session->GetPageHolder()->GetPage())
        page->Run();

    const int status = session->GetLastStatus();
    // The report is written while the page is still open: the colour band is captured from it.
    bool reported = false;
    if ((option & 2) && status != kStatusNoBody && status != kStatusNoTessellation && status != kStatusNone) {
        code = dntckReportGenerator(session).WriteScriptReport(path, overwrite);
        reported = code == kOk;
    }
    // Each step asked for and not done answers its code: a package that was not made and
    // attached, or a viewer file that was not written, is a failure of its own.
    if (package && code == kOk) {
        if (session->IsFileStored(dnSplitPath(path).GetFileName() + L".ruz") && !overwrite)
            code = kPackageExists;
        else if (session->PackFolderAndAttach(path) != 1)
            code = kReportFolderFailed;
    }
    if (viewer && code == kOk) {
        bool written = false;
        if (!overwrite)
            code = kViewerWithoutOverwrite;
        else if (const int exported = session->ExportToViewer(path, nullptr, &written); exported != kOk)
            code = exported;
        else if (!written)
            code = kFailed;
    }

    if (reported)
        RecordScriptRun(session, path, package, viewer);

    dntckRunStatistics statistics;
    session->FillResultsSummary(statistics);
    if (option == 2) {
        const kv::ComPtr<IBody2> body = session->GetAnalysisBody();
        // The page ends as the user's close would end it; a fresh script session keeps the result.
        session->SetSilent(false);
        if (dntckPageHolder* holder = session->GetPageHolder())
            holder->PageClosed();
        LONG again = kOk;
        if (dntckKvDoc* fresh = ScriptSession(again)) {
            fresh->SetSelectedBody(body);
            fresh->StoreResultsSummary(statistics);
        }
    } else {
        // The queries read the stored record: the session keeps the result it still shows.
        session->StoreResultsSummary(statistics);
        session->SetSilent(false);
    }
    // A report, package or viewer file asked for and not written answers its step's code even
    // after a run that found results.
    if (code != kOk)
        return code;
    return status == kStatusResults ? LONG(kOk) : CodeOfStatus(thick, status);
}

LONG dntckkvInterface::RunThinAnalysis(double target, LONG level, LONG option, LPCTSTR path, BOOL package,
                                       BOOL overwrite) {
    return Run(false, target, 0, false, level, option, CString(path ? path : L""), package != 0, false,
               overwrite != 0);
}

LONG dntckkvInterface::RunThickAnalysis(double target, double limit, BOOL corners, LONG level, LONG option,
                                        LPCTSTR path, BOOL package, BOOL overwrite) {
    return Run(true, target, limit, corners != 0, level, option, CString(path ? path : L""), package != 0,
               false, overwrite != 0);
}

LONG dntckkvInterface::RunThinAnalysis2(double target, LONG level, LONG option, LPCTSTR path, BOOL package,
                                        BOOL viewer, BOOL overwrite) {
    return Run(false, target, 0, false, level, option, CString(path ? path : L""), package != 0, viewer != 0,
               overwrite != 0);
}

LONG dntckkvInterface::RunThickAnalysis2(double target, double limit, BOOL corners, LONG level, LONG option,
                                         LPCTSTR path, BOOL package, BOOL viewer, BOOL overwrite) {
    return Run(true, target, limit, corners != 0, level, option, CString(path ? path : L""), package != 0,
               viewer != 0, overwrite != 0);
}

LONG dntckkvInterface::SetThicknessAnalysisBody(LPDISPATCH body) {
    if (!g_bTCKInitialised)
        return kNotInitialised;
    LONG code = kOk;
    dntckKvDoc* session = ScriptSession(code);
    if (!session)
        return code;
    if (session->GetPageHolder())
        return kToolRunning;
    IModelDoc2* doc = session->GetModelDoc2();
    if (!doc)
        return kBodyNotSelected;
    doc->ClearSelection();
    kv::ComPtr<IBody2> host;
    _bstr_t name;
    if (body && SUCCEEDED(body->QueryInterface(IID_IBody2, reinterpret_cast<void**>(host.GetAddressOf()))) &&
        host)
        host->get_Name(name.GetAddress());
    VARIANT_BOOL selected = 0;
    doc->SelectByID(name, _bstr_t(L"SOLIDBODY"), 0, 0, 0, 0, 0, nullptr, 0, &selected);
    if (!selected || !host)
        return kBodyNotSelected;
    session->SetSelectedBody(host.Get());
    return kOk;
}

LPDISPATCH dntckkvInterface::GetThicknessAnalysisBody(LONG* code) {
    LONG result = kOk;
    IDispatch* body = nullptr;
    dntckKvDoc* session = g_pTCKApp ? g_pTCKApp->GetActiveSession() : nullptr;
    if (!g_bTCKInitialised) {
        result = kNotInitialised;
    } else if (!session) {
        result = kNoSession;
    } else if (IBody2* selected = session->GetSelectedBody()) {
        selected->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&body));
    } else if (session->GetEntityArrayCount() > 1) {
        result = kNoAnalysisBody;
    }
    if (code)
        *code = result;
    return body;
}

LONG dntckkvInterface::Close() {
    if (!g_bTCKInitialised)
        return kNotInitialised;
    dntckKvDoc* session = g_pTCKApp ? g_pTCKApp->GetActiveSession() : nullptr;
    LONG code = kOk;
    if (!session) {
        code = kNoSession;
    } else if (session->GetPageHolder()) {
        code = kPageOpen;
    } else {
        session->Close(false);
        g_pTCKApp->OnDocDestroyNotify(session);
    }
    g_bTCKInitialised = false;
    return code;
}

const dntckRunStatistics* dntckkvInterface::Statistics(LONG* code, bool needsCritical) {
    dntckKvDoc* session = g_pTCKApp ? g_pTCKApp->GetActiveSession() : nullptr;
    LONG result = kOk;
    const dntckRunStatistics* statistics = nullptr;
    if (!g_bTCKInitialised) {
        result = kNotInitialised;
    } else if (!session) {
        result = kNoSession;
    } else {
        const dntckRunStatistics& stored = session->GetStoredStatistics();
        // Before a run has analysed any area there is no figure to give, not even the area
        // figures a result without critical area still has.
        const double needed = needsCritical ? stored.CriticalArea : stored.AnalysedArea;
        if (needed > kTolerance)
            statistics = &stored;
        else
            result = kNoCriticalArea;
    }
    if (code)
        *code = result;
    return statistics;
}

namespace {

/// One figure of the statistics a query reads, 0 when there are none.
template <class T> T StatisticOf(const dntckRunStatistics* statistics, T dntckRunStatistics::*figure) {
    return statistics ? statistics->*figure : T{};
}

} // namespace

double dntckkvInterface::GetTotalSurfaceAreaAnalyzed(LONG* code) {
    return StatisticOf(Statistics(code, false), &dntckRunStatistics::AnalysedArea);
}
double dntckkvInterface::GetCriticalSurfaceArea(LONG* code) {
    return StatisticOf(Statistics(code, false), &dntckRunStatistics::CriticalArea);
}
double dntckkvInterface::GetMinTckOnAnalArea(LONG* code) {
    return StatisticOf(Statistics(code, false), &dntckRunStatistics::MinimumThickness);
}
double dntckkvInterface::GetMaxTckOnAnalArea(LONG* code) {
    return StatisticOf(Statistics(code, false), &dntckRunStatistics::MaximumThickness);
}
double dntckkvInterface::GetMaxDeviationfromTargetThickness(LONG* code) {
    return StatisticOf(Statistics(code, true), &dntckRunStatistics::Deviation);
}
double dntckkvInterface::GetAvgWeightedTckOnCritArea(LONG* code) {
    return StatisticOf(Statistics(code, true), &dntckRunStatistics::AverageCriticalThickness);
}
double dntckkvInterface::GetAvgWeightedTckOnAnalArea(LONG* code) {
    return StatisticOf(Statistics(code, true), &dntckRunStatistics::AverageThickness);
}
LONG dntckkvInterface::GetNumCriticalFaces(LONG* code) {
    return StatisticOf(Statistics(code, true), &dntckRunStatistics::CriticalFaceCount);
}
LONG dntckkvInterface::GetNumCriticalFeatures(LONG* code) {
    return StatisticOf(Statistics(code, true), &dntckRunStatistics::CriticalFeatureCount);
}
LONG dntckkvInterface::GetIntervalCount(LONG* code) {
    return StatisticOf(Statistics(code, true), &dntckRunStatistics::BandCount);
}

VARIANT dntckkvInterface::GetCriticalFeatureNames(LONG* code) {
    VARIANT names;
    VariantInit(&names);
    const dntckRunStatistics* s = Statistics(code, true);
    if (!s || s->CriticalFeatureNames.empty())
        return names;
    return kv::com::MakeArray(s->CriticalFeatureNames).Detach();
}

LONG dntckkvInterface::GetAnalysisDetails(LONG band, double* lower, double* upper, LONG* faces, double* area,
                                          double* percent) {
    LONG code = kOk;
    const dntckRunStatistics* s = Statistics(&code, true);
    if (!s)
        return code;
    if (band < 1 || band > s->BandCount || band > 4)
        return kBadBandIndex;
    double low = s->BandBounds[band - 1];
    double high = s->BandBounds[band];
    if (low > high)
        std::swap(low, high);
    if (lower)
        *lower = low;
    if (upper)
        *upper = high;
    if (faces)
        *faces = LONG(s->BandFaceCounts[band - 1]);
    if (area)
        *area = s->BandAreas[band - 1];
    if (percent)
        *percent = s->BandShares[band - 1];
    return kOk;
}

// ---- the early-bound interface -----------------------------------------------------------------

#define DN_AUTOMATION_SELF dntckkvInterface
#define DN_AUTOMATION_PART Dispatch
DN_AUTOMATION_DEFINE(DNTCK_AUTOMATION)
#undef DN_AUTOMATION_SELF
#undef DN_AUTOMATION_PART
