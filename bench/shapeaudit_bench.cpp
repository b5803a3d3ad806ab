// Runs all seven Geometry Analysis checks through the run controller (no page; the progress window
// from the tool's installed resource library, as in a user's run) on every solid of a STEP file
// and, on the same bodies in the same run, the host's body check (IBody2::Check), and prints both
// times; then the same on the bodies' spline copies (every face and edge a B-spline). The goal: all
// checks no slower than the body check. Each figure is the best of a few rounds, every round on
// newly read bodies (the checks keep nothing between runs, but the host may). The results lines
// give the counts per kind and per kind a checksum of the records' measures, which a change of
// speed must leave as they are: with the timed run's thresholds (a clean model has no results) and,
// untimed, with wide ones that find many. The checksums print nine significant digits: the host's
// point projection on spline surfaces may move a parameter in its last bits (it agrees with the
// full projection to about 1e-12), and what the checks measure may follow it by about 1e-9 of its
// value, which leaves the printed figure as it is. Not a test: run it by hand, with a STEP file as
// its argument (default: as1_pe_203.stp of the shared test models) and optionally the number of
// rounds (default 5).
#include "bench/BenchSupport.h"
#include "bench/BenchUsage.h"
#include "host/builder/SplineCopy.h"
#include "platform/base/Utf.h"
#include "platform/res/Resources.h"
#include "platform/win32/Module.h"
#include "tools/shapeaudit/checklib/dngckLibInterface.h"
#include "tools/shapeaudit/checklib/tests/CheckFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using kv::bench::Clock;
using kv::bench::Seconds;

struct Figures {
    size_t bodies = 0;
    int faces = 0;
    double checks = 1e300;
    double bodyCheck = 1e300;
    int run = 0;
    int valid = 0;
    int counts[dngckKindCount] = {};
    double checksums[dngckKindCount] = {};
    int wideCounts[dngckKindCount] = {};
    double wideChecksums[dngckKindCount] = {};
};

double Measure(const dngckLibInterface& controller, int kind, int index) {
    double value = 0;
    switch (kind) {
    case dngckShortEdges:
        controller.GetShortEdge(index)->GetLength(&value);
        break;
    case dngckSmallFaces:
        controller.GetSmallFace(index)->GetArea(&value);
        break;
    case dngckSliverFaces:
        controller.GetSliverFace(index)->GetArea(&value);
        break;
    case dngckKnifeEdges:
        controller.GetKnifeEdge(index)->GetAngle(&value);
        break;
    case dngckKnifeVertices:
        controller.GetKnifeVertex(index)->GetAngle(&value);
        break;
    default:
        value = 1;
        break;
    }
    return value;
}

void SetOptions(dngckCheckOptions& o, bool wide) {
    o.CheckSmallEdge = o.CheckSmallFace = o.CheckSliverFace = o.CheckKnifeEdge = o.CheckKnifeVertex = 1;
    o.CheckDiscontEdge = o.CheckDiscontFace = 1;
    o.ParamSmallEdge = o.ParamSmallFace = o.ParamSliverFace = wide ? 0.005 : 0.0001;
    o.ParamKnifeEdge = o.ParamKnifeVertex = wide ? 100 : 5;
}

/// The counts and the checksums of the controller's sorted records per kind.
void Results(const dngckLibInterface& controller, int counts[dngckKindCount],
             double checksums[dngckKindCount]) {
    for (int kind = 0; kind < dngckKindCount; ++kind) {
        counts[kind] = controller.GetCount(dngckResultKind(kind));
        checksums[kind] = 0;
        for (int i = 0; i < counts[kind]; ++i)
            checksums[kind] += Measure(controller, kind, i) * (i + 1);
    }
}

/// One results line: the counts, then the checksums, per kind.
void PrintResults(const char* label, const int counts[dngckKindCount],
                  const double checksums[dngckKindCount]) {
    std::printf("  %s: counts", label);
    for (int kind = 0; kind < dngckKindCount; ++kind)
        std::printf(" %d", counts[kind]);
    std::printf("; checksums");
    for (int kind = 0; kind < dngckKindCount; ++kind)
        std::printf(" %.9g", checksums[kind]);
    std::printf("\n");
}

/// One round on newly read bodies (their spline copies with `spline`): keeps the better times.
bool Round(const std::string& path, bool spline, Figures* figures) {
    std::vector<MDLBody> bodies = checklib_test::StepBodies(path);
    if (spline)
        for (MDLBody& body : bodies)
            body = checklib_test::SplineCopy(body);
    if (bodies.empty() ||
        std::any_of(bodies.begin(), bodies.end(), [](const MDLBody& b) { return !b.Get(); }))
        return false;
    checklib_test::TestRunDocument document;
    SetOptions(document.options, false);
    DNFpArray<IBody2*> array;
    figures->bodies = bodies.size();
    figures->faces = 0;
    for (const MDLBody& body : bodies) {
        array.Add(body.Get());
        figures->faces += document.GetBodyFaceCount(body.Get());
    }

    Clock::time_point start = Clock::now();
    dngckLibInterface controller(&document);
    figures->run = controller.Run(array);
    figures->checks = std::min(figures->checks, Seconds(start));

    start = Clock::now();
    figures->valid = 0;
    for (const MDLBody& body : bodies) {
        LONG answer = 0;
        body->Check(&answer);
        figures->valid += answer == 1 ? 1 : 0;
    }
    figures->bodyCheck = std::min(figures->bodyCheck, Seconds(start));

    Results(controller, figures->counts, figures->checksums);

    checklib_test::TestRunDocument wideDocument;
    SetOptions(wideDocument.options, true);
    dngckLibInterface wide(&wideDocument);
    wide.Run(array);
    Results(wide, figures->wideCounts, figures->wideChecksums);
    return true;
}

} // namespace

constexpr const char* kUsage =
    "usage: shapeaudit_bench [STEP-FILE] [ROUNDS]\n"
    "  Times the seven Geometry Analysis checks on the file's solids (default as1_pe_203.stp of the\n"
    "  shared models) and on their spline copies beside the host's body check of the same bodies, each\n"
    "  the best of ROUNDS (default 5). Prints the result counts, the times and checksums.\n";

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    const std::string path = argc > 1 ? argv[1] : std::string(KV_STEP_TESTDATA) + "/as1_pe_203.stp";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    HMODULE resources = LoadLibraryW(kv::FromUtf8(KV_BIN_DIR "/lang/english/ShapeAuditKvResu.dll").c_str());
    if (!resources) {
        std::fprintf(stderr, "the tool's resource library is missing from %s/lang/english\n", KV_BIN_DIR);
        return 1;
    }
    AfxSetResourceHandle(resources);
    int failures = 0;
    for (const bool spline : {false, true}) {
        Figures f;
        bool read = true;
        for (int round = 0; round < rounds && read; ++round)
            read = Round(path, spline, &f);
        const char* form = spline ? "spline copy" : "as read";
        if (!read) {
            std::fprintf(stderr, "%s (%s): no bodies\n", path.c_str(), form);
            ++failures;
            continue;
        }
        std::printf("%s (%s): %zu bodies, %d faces; all seven checks %.4f s (run %d); body check %.4f s "
                    "(%d valid); ratio %.2f\n",
                    path.c_str(), form, f.bodies, f.faces, f.checks, f.run, f.bodyCheck, f.valid,
                    f.bodyCheck > 0 ? f.checks / f.bodyCheck : 0.0);
        PrintResults("results", f.counts, f.checksums);
        PrintResults("wide thresholds", f.wideCounts, f.wideChecksums);
        failures += f.run == 0 ? 0 : 1;
    }
    AfxSetResourceHandle(nullptr);
    FreeLibrary(resources);
    return failures ? 1 : 0;
}
