// The back end of IGeometryAnalysis: sessions, one-check runs over all bodies, the report and
// the results page on the session's results.
#include "framework/app/dnResLoader.h"
#include "frameworkbase/dnSplitPath.h"
#include "frameworkbase/dnTakeReferences.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/mfc/CWinApp.h"
#include "tools/shapeaudit/dnPMPropPageGckResults.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckKvDoc.h"
#include "tools/shapeaudit/dngckReportGenerator.h"
#include "tools/shapeaudit/dngckkvInterface.h"

#include <cmath>

namespace {

/// The smallest accepted angle in radians: 0.0001 degree.
const double kSmallestAngle = 0.0001 * dngck::kDegree;

// Gate shared by the count, results and report calls. The tests run in order, so a missing
// document answers kNoPart before a missing session can answer kNoSession. On kOk the array holds
// body references the caller must give back with dnReleaseReferences; the callers here also do so
// after a refusal.
LONG CheckAutomationDocument(dngckKvDoc* doc, DNFpArray<IBody2*>& bodies) {
    if (!doc)
        return dngck::kNoPart;
    if (!doc->GetLibInterface())
        return dngck::kNoSession;
    if (!doc->CollectBodies(bodies))
        return dngck::kNoBodies;
    return dngck::kOk;
}

// Limits shared by the checks that take parameters; the threshold is set separately in RunCount.
// The area tolerance is the square of the linear one: 1e-8 times 1e-8 gives 1e-16.
void SetCommonCheckParams(DrtAnalysisParams* params) {
    DrtStatus status;
    DrtSetAbsoluteMode(&status, params, 1);
    DrtSetLinearTolerance(&status, params, 1e-8);
    DrtSetAreaTolerance(&status, params, 1e-16);
    DrtSetAngularTolerance(&status, params, 1e-11);
    DrtSetMaxAngle(&status, params, 181);
    DrtSetSliverMode(&status, params, 0);
}

/// What differs between the seven count methods.
struct CountKind {
    // Selects the Run method in RunCount and the result list that is cleared and counted.
    dngckResultKind kind;
    /// 0 none, 1 length, 2 angle.
    int range;
    /// The library's threshold from the value, for the checks that take one.
    double (*threshold)(double value);
    /// Sets the flag and the parameter in the check options.
    void (*record)(dngckCheckOptions& options, double value);
};

// Runs one check over the bodies of the part and answers the library's count for that kind. The
// limit is tested before the document, so a bad limit on a null document answers kOutOfRange, not
// kNoPart. Callers must read status beside the count, because a body that fails leaves a count
// taken from the others.
int RunCount(const CountKind& check, dngckKvDoc* doc, double value, LONG& status) {
    dngckCheckOptions* options = g_pGCKApp ? g_pGCKApp->GetCheckOptions() : nullptr;
    if (check.range) {
        // Lengths are compared as given, in metres from 1e-8 to 20000. Angles arrive in degrees
        // and are compared in radians: 180 becomes kPi and passes, while 200 becomes about 3.49
        // and is refused.
        const LONG range = check.range == 1
                               ? IsInRange(value, 1e-8, 1, 20000, 1)
                               : IsInRange(value * dngck::kDegree, kSmallestAngle, 1, dngck::kPi, 1);
        if (range != dngck::kOk) {
            status = range;
            // A refused limit also switches the check off, so an earlier accepted count of this
            // kind no longer makes ShowAutomationResults see it as requested. The stored parameter
            // stays as it was.
            if (options) {
                // Indexed by kind, so the five kinds with a limit must have the values 0 to 4 in
                // this order. The discontinuity kinds have range 0 and never get here.
                int* flags[] = {&options->CheckSmallEdge, &options->CheckSmallFace, &options->CheckSliverFace,
                                &options->CheckKnifeEdge, &options->CheckKnifeVertex};
                *flags[check.kind] = 0;
            }
            // A refused limit counted nothing: no count of 0 that reads as a clean part.
            return dngck::kNotCounted;
        }
    }
    DNFpArray<IBody2*> bodies;
    status = CheckAutomationDocument(doc, bodies);
    if (status != dngck::kOk) {
        dnReleaseReferences(bodies);
        return 0;
    }
    // Recorded before the run, so the check counts as requested even when a body fails later.
    if (options)
        check.record(*options, value);
    DrtAnalysisParams params;
    DrtStatus ignored;
    // The two knife checks set an angle threshold, the length checks a plain one. The
    // discontinuity checks have no threshold function and set neither.
    if (check.kind == dngckKnifeEdges || check.kind == dngckKnifeVertices)
        DrtSetAngleThreshold(&ignored, &params, check.threshold(value));
    else if (check.threshold)
        DrtSetThreshold(&ignored, &params, check.threshold(value));
    SetCommonCheckParams(&params);
    dngckLibInterface* lib = doc->GetLibInterface();
    // Cleared once before the loop and not per body, so the final count covers the whole part and
    // nothing from an earlier run of this kind.
    lib->Clear(check.kind);
    for (int i = 0; i < bodies.GetSize(); ++i) {
        IBody2* body = *bodies.ElementAt(i);
        DrtStatus started;
        DrtStart(&started, body);
        // A body that cannot be started is skipped without DrtEnd, and the loop goes on with the
        // next. The failure stays in status, since nothing in the loop sets it back to kOk.
        if (started.GetCode() != 0) {
            status = dngck::kCheckFailed;
            continue;
        }
        DrtStatus result;
        switch (check.kind) {
        case dngckShortEdges:
            result = lib->RunShortEdges(body, params);
            break;
        case dngckSmallFaces:
            result = lib->RunSmallFaces(body, params);
            break;
        case dngckSliverFaces:
            result = lib->RunSliverFaces(body, params);
            break;
        case dngckKnifeEdges:
            result = lib->RunKnifeEdges(body, params);
            break;
        case dngckKnifeVertices:
            result = lib->RunKnifeVertices(body, params);
            break;
        case dngckDiscontEdges:
            // The discontinuity runs take the body alone; the parameters prepared above are not
            // passed to them.
            result = lib->RunDiscontinuousEdges(body);
            break;
        default:
            result = lib->RunDiscontinuousFaces(body);
            break;
        }
        if (result.GetCode() != 0)
            status = dngck::kCheckFailed;
        DrtStatus ended;
        DrtEnd(&ended, body);
    }
    dnReleaseReferences(bodies);
    return lib->GetCount(check.kind);
}

// Length limits reach the library unchanged.
double Same(double value) {
    return value;
}

constexpr CountKind kShortEdges{dngckShortEdges, 1, Same, [](dngckCheckOptions& o, double v) {
                                    o.CheckSmallEdge = 1;
                                    o.ParamSmallEdge = v;
                                }};
constexpr CountKind kSmallFaces{dngckSmallFaces, 1, Same, [](dngckCheckOptions& o, double v) {
                                    o.CheckSmallFace = 1;
                                    o.ParamSmallFace = v;
                                }};
constexpr CountKind kSliverFaces{dngckSliverFaces, 1, Same, [](dngckCheckOptions& o, double v) {
                                     o.CheckSliverFace = 1;
                                     o.ParamSliverFace = v;
                                 }};
// The library takes the angle measured from 180: a limit of 5 degrees becomes 175 plus 1e-11. The
// added amount equals the angular tolerance set in SetCommonCheckParams.
constexpr CountKind kKnifeEdges{dngckKnifeEdges, 2, [](double v) { return 180 - v + 1e-11; },
                                [](dngckCheckOptions& o, double v) {
                                    o.CheckKnifeEdge = 1;
                                    o.ParamKnifeEdge = v;
                                }};
// Same conversion without the added amount: 5 degrees becomes exactly 175.
constexpr CountKind kKnifeVertices{dngckKnifeVertices, 2, [](double v) { return 180 - v; },
                                   [](dngckCheckOptions& o, double v) {
                                       o.CheckKnifeVertex = 1;
                                       o.ParamKnifeVertex = v;
                                   }};
// With range 0 and no threshold, the caller's value is neither tested nor stored.
constexpr CountKind kDiscontEdges{dngckDiscontEdges, 0, nullptr, [](dngckCheckOptions& o, double) {
                                      o.CheckDiscontEdge = 1;
                                      o.ReservedDiscontEdge = -1.0;
                                  }};
constexpr CountKind kDiscontFaces{dngckDiscontFaces, 0, nullptr, [](dngckCheckOptions& o, double) {
                                      o.CheckDiscontFace = 1;
                                      o.ReservedDiscontFace = -1.0;
                                  }};

} // namespace

// The flags a and b say whether the lower and upper bounds are included; a flag other than 0 or 1
// is refused. The margin e widens an included bound and narrows an excluded one, so with a lower
// bound of 1e-8 included, 9.9995e-9 still passes. A NaN fails both comparisons and is out of
// range.
LONG IsInRange(double x, double lower, int a, double upper, int b) {
    constexpr double e = 1e-12;
    if ((a != 0 && a != 1) || (b != 0 && b != 1))
        return dngck::kOutOfRange;
    // Near 20000 the tolerance is below the spacing of doubles (upper + e == upper), so an
    // included bound is tested with <= to keep the bound itself inside.
    const bool above = a == 1 ? x >= lower - e : x > lower + e;
    const bool below = b == 1 ? x <= upper + e : x < upper - e;
    return above && below ? dngck::kOk : dngck::kOutOfRange;
}

// Switches off the seven checks and zeroes their limits, so a new session does not inherit
// requests from an earlier one.
void ResetCheckOptions() {
    dngckCheckOptions* options = g_pGCKApp ? g_pGCKApp->GetCheckOptions() : nullptr;
    if (!options)
        return;
    *options = dngckCheckOptions();
    options->ReservedDiscontEdge = -1.0;
    options->ReservedDiscontFace = -1.0;
}

// Opens a session on the active part. Refusals are tested first and the busy mark is set last, so
// a refused start leaves no run objects and no busy state of its own behind.
void StartAutomationSession(LONG& code) {
    if (g_pGCKApp && g_pGCKApp->AnyToolRunning()) {
        code = dngck::kToolRunning;
        return;
    }
    code = -1;
    if (g_pGCKApp && g_pGCKApp->IsBusy()) {
        code = dngck::kBusy;
        return;
    }
    dngckKvDoc* doc = g_pGCKApp ? g_pGCKApp->GetActivePartDoc() : nullptr;
    if (!doc) {
        code = dngck::kNoPart;
        return;
    }
    // Collected only to learn whether the part has bodies; each count collects them again, so they
    // are released at once.
    DNFpArray<IBody2*> bodies;
    if (!doc->CollectBodies(bodies)) {
        code = dngck::kNoBodies;
        return;
    }
    dnReleaseReferences(bodies);
    doc->CreateRunObjects();
    ResetCheckOptions();
    code = dngck::kOk;
    // From here a second start answers kBusy and the interactive command refuses, until the
    // session is ended or dropped. The application pointer cannot be null here, because doc was
    // obtained through it.
    g_pGCKApp->SetBusy(1);
}

// Closes the session unless its results page is still open. In that case the run objects and the
// busy mark stay, the answer is kPageOpen, and the caller has to end the session again later. The
// check options are saved in both cases, but not for a null document.
void EndAutomationSession(dngckKvDoc* doc, LONG& code) {
    if (!doc) {
        code = dngck::kNoPart;
        return;
    }
    if (!doc->GetResultsPage()) {
        doc->DeleteRunObjects();
        if (g_pGCKApp) {
            g_pGCKApp->SetBusy(0);
            if (dnkvAdminInterface* admin = g_pGCKApp->GetAdminInterface())
                admin->ReSetToolRunning(dngck::kToolId);
        }
        code = dngck::kOk;
    } else {
        code = dngck::kPageOpen;
    }
    if (g_pGCKApp)
        g_pGCKApp->SaveCheckOptions();
}

// Ends a session without reporting a code. The flag is copied and cleared first, so a repeated
// call returns early and does not reset busy or the running tool again.
void DropAutomationSession(dngckKvDoc* doc) {
    const bool open = g_bGCKSessionOpen;
    g_bGCKSessionOpen = false;
    if (!g_pGCKApp || !open)
        return;
    // With no document given, the application's documents are searched for leftover run objects.
    // Those with an open results page keep theirs, because the page still shows them.
    if (!doc)
        for (int i = 0; i < g_pGCKApp->GetDocCount(); ++i)
            if (auto* part = dynamic_cast<dngckKvDoc*>(g_pGCKApp->GetDoc(i));
                part && part->GetLibInterface() && !part->GetResultsPage())
                part->DeleteRunObjects();
    g_pGCKApp->SetBusy(0);
    if (dnkvAdminInterface* admin = g_pGCKApp->GetAdminInterface())
        admin->ReSetToolRunning(dngck::kToolId);
}

// Opens the results page on the counts already made; no check is run here. An open page is
// reported before an empty request, so kPageOpen wins over kNothingRan.
void ShowAutomationResults(dngckKvDoc* doc, LONG& code) {
    DNFpArray<IBody2*> bodies;
    code = CheckAutomationDocument(doc, bodies);
    dnReleaseReferences(bodies);
    if (code != dngck::kOk)
        return;
    if (doc->GetResultsPage()) {
        code = dngck::kPageOpen;
        return;
    }
    if (g_pGCKApp && g_pGCKApp->GetCheckOptions() && dngckNoCheckEnabled(*g_pGCKApp->GetCheckOptions())) {
        code = dngck::kNothingRan;
        return;
    }
    if (g_pGCKApp)
        g_pGCKApp->SaveCheckOptions();
    // An answer of 0 means that no page was shown, which is reported with the same code as a page
    // already open.
    if (doc->ShowResultsPage() == 0) {
        code = dngck::kPageOpen;
        return;
    }
    if (dnPMPropPageGckResults* page = doc->GetResultsPage()) {
        // The inputs are locked before the results are filled in, so the limits on the page stay
        // those the counts were made with.
        page->LockInputs();
        if (IModelDoc2* model = doc->GetModelDoc2())
            model->Resync();
        page->ShowResults();
    }
    code = dngck::kOk;
}

// Writes the report and, when package is 1, attaches a package to the document. The steps share
// one code, and a later step runs only while it is kOk.
void SaveAutomationReport(dngckKvDoc* doc, const CString& path, int package, int overwrite, LONG& code) {
    dnResLoader scope;
    DNFpArray<IBody2*> bodies;
    code = CheckAutomationDocument(doc, bodies);
    dnReleaseReferences(bodies);
    if (code != dngck::kOk)
        return;
    dnSplitPath split(path);
    const CString folder = split.GetFolder();
    const CString name = split.GetFileName();
    dngckReportGenerator generator(doc);
    generator.PrepareAutomationReport();
    int location = 0;
    InitReportLocation(folder, name, overwrite, location);
    code = location;
    // A report that was not written whole, or a package asked for and not made, answers the
    // report folder's code; no package is made from an incomplete report.
    if (code == dngck::kOk && !generator.WriteReport(name))
        code = dngck::kReportFolderFailed;
    // Reached whether or not the report was written, so the report that InitReportLocation began
    // is closed on each path.
    RepEnd();
    if (package == 1 && code == dngck::kOk) {
        // A report named Part1 gives the package name Part1.ruz. A stored package of that name is
        // replaced only when overwrite is 1; otherwise the answer is kPackageExists although the
        // report itself has been written.
        const CString packageName = name + L".ruz";
        if (doc->IsFileStored(packageName) && overwrite != 1)
            code = dngck::kPackageExists;
        else if (generator.AttachPackage(path) != 1)
            code = dngck::kReportFolderFailed;
    }
}

int CountShortEdges(dngckKvDoc* doc, double value, LONG& status) {
    return RunCount(kShortEdges, doc, value, status);
}
int CountSmallFaces(dngckKvDoc* doc, double value, LONG& status) {
    return RunCount(kSmallFaces, doc, value, status);
}
int CountSliverFaces(dngckKvDoc* doc, double value, LONG& status) {
    return RunCount(kSliverFaces, doc, value, status);
}
int CountKnifeEdges(dngckKvDoc* doc, double value, LONG& status) {
    return RunCount(kKnifeEdges, doc, value, status);
}
int CountKnifeVertices(dngckKvDoc* doc, double value, LONG& status) {
    return RunCount(kKnifeVertices, doc, value, status);
}
// The value is accepted only to match the other count methods and has no effect on the result.
int CountDiscontinuousEdges(dngckKvDoc* doc, double value, LONG& status) {
    return RunCount(kDiscontEdges, doc, value, status);
}
int CountDiscontinuousFaces(dngckKvDoc* doc, double value, LONG& status) {
    return RunCount(kDiscontFaces, doc, value, status);
}
