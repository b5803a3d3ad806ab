// Runs all seven Geometry Analysis checks through the run controller (no page; the progress window
// from the tool's installed resource library, as in a user's run) on every solid of a STEP file
// and, on the same bodies in the same run, the host's body check (IBody2::Check), and prints both
// times; then the same on the bodies' spline copies (every face and edge a B-spline). The goal: all
// checks no slower than the body check. Each figure is the best and the median of a few rounds,
// every round on newly read bodies (the checks keep nothing between runs, but the host may). The
// ratio is the checks' time over the body check's in the same round. The results lines
// give the counts per kind and per kind a checksum of the records' measures, which a change of
// speed must leave as they are: with the timed run's thresholds (a clean model has no results) and,
// untimed, with wide ones that find many. The checksums print nine significant digits: the host's
// point projection on spline surfaces may move a parameter in its last bits (it agrees with the
// full projection to about 1e-12), and what the checks measure may follow it by about 1e-9 of its
// value, which leaves the printed figure as it is. Not a test: run it by hand, with a STEP file as
// its argument (default: every model of the shared test models) or "bosses:N" (a plate of N round
// bosses built in code, about 4 faces a boss: a large part whose spline copy is all B-splines) and
// optionally the number of rounds (default 5).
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
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kv::bench::Clock;
using kv::bench::Seconds;

struct Figures {
    size_t bodies = 0;
    int faces = 0;
    /// Per round: the checks' time, the body check's time and their ratio.
    std::vector<double> checks, bodyCheck, ratio;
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

constexpr std::string_view kBossPlate = "bosses:";

/// The bodies of a STEP file, or of the plate of round bosses that "bosses:N" names.
std::vector<MDLBody> ModelBodies(const std::string& model) {
    if (model.starts_with(kBossPlate))
        return {checklib_test::BossPlate(std::max(1, std::atoi(model.c_str() + kBossPlate.size())))};
    return checklib_test::StepBodies(model);
}

/// One round on newly read or built bodies (their spline copies with `spline`).
bool Round(const std::string& model, bool spline, Figures* figures) {
    std::vector<MDLBody> bodies = ModelBodies(model);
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
    const double checks = Seconds(start);

    start = Clock::now();
    figures->valid = 0;
    for (const MDLBody& body : bodies) {
        LONG answer = 0;
        body->Check(&answer);
        figures->valid += answer == 1 ? 1 : 0;
    }
    const double bodyCheck = Seconds(start);
    figures->checks.push_back(checks);
    figures->bodyCheck.push_back(bodyCheck);
    figures->ratio.push_back(bodyCheck > 0 ? checks / bodyCheck : 0.0);

    Results(controller, figures->counts, figures->checksums);

    checklib_test::TestRunDocument wideDocument;
    SetOptions(wideDocument.options, true);
    dngckLibInterface wide(&wideDocument);
    wide.Run(array);
    Results(wide, figures->wideCounts, figures->wideChecksums);
    return true;
}

/// The least and the median of the rounds' values.
struct Spread {
    double least = 0, median = 0;
};
Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return {values.front(), n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2};
}

/// Both forms of one file; the number of forms that did not read or whose run failed.
int Measure(const std::string& path, int rounds) {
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
        const Spread checks = SpreadOf(f.checks), bodyCheck = SpreadOf(f.bodyCheck),
                     ratio = SpreadOf(f.ratio);
        std::printf("%s (%s): %zu bodies, %d faces; all seven checks %.4f/%.4f s (run %d); body check "
                    "%.4f/%.4f s (%d valid); ratio %.2f/%.2f (min/median)\n",
                    path.c_str(), form, f.bodies, f.faces, checks.least, checks.median, f.run,
                    bodyCheck.least, bodyCheck.median, f.valid, ratio.least, ratio.median);
        PrintResults("results", f.counts, f.checksums);
        PrintResults("wide thresholds", f.wideCounts, f.wideChecksums);
        failures += f.run == 0 ? 0 : 1;
    }
    return failures;
}

} // namespace

constexpr const char* kUsage =
    "usage: shapeaudit_bench [STEP-FILE | bosses:N] [ROUNDS]\n"
    "  Times the seven Geometry Analysis checks on the file's solids (default: each of the shared\n"
    "  models; bosses:N, a plate of N round bosses with holes built in code) and on their spline\n"
    "  copies beside the host's body check of the same bodies, ROUNDS times (default 5). Prints the\n"
    "  result counts, the times and their ratio (min/median), and the checksums.\n";

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    std::vector<std::string> paths;
    if (argc > 1) {
        paths.push_back(argv[1]);
    } else {
        std::error_code absent;
        for (const auto& entry : std::filesystem::directory_iterator(KV_STEP_TESTDATA, absent))
            if (entry.path().extension() == ".stp")
                paths.push_back(entry.path().string());
        std::sort(paths.begin(), paths.end());
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    HMODULE resources = LoadLibraryW(kv::FromUtf8(KV_BIN_DIR "/lang/english/ShapeAuditKvResu.dll").c_str());
    if (!resources) {
        std::fprintf(stderr, "the tool's resource library is missing from %s/lang/english\n", KV_BIN_DIR);
        return 1;
    }
    AfxSetResourceHandle(resources);
    if (paths.empty())
        std::fprintf(stderr, "no STEP models in %s\n", KV_STEP_TESTDATA);
    int failures = paths.empty() ? 1 : 0;
    for (const std::string& path : paths)
        failures += Measure(path, rounds);
    AfxSetResourceHandle(nullptr);
    FreeLibrary(resources);
    return failures ? 1 : 0;
}
