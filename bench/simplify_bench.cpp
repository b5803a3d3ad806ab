// Times the automatic part simplification's two methods on a PartBuilder plate with a grid of
// simple holes, rounded corners and small filleted bosses, and prints features per second. Not a
// test: run it by hand; the argument is the number of holes along the plate (default 6).
#include "bench/BenchSupport.h"
#include "bench/BenchUsage.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"
#include "tools/simplify/handlers/dnSimplifyCandidates.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using kv::bench::Clock;
using kv::bench::Seconds;
using kv::host::builder::EdgeAt;
using kv::host::builder::PartBuilder;
using kv::host::builder::Sketch;
using kv::host::builder::SketchPlane;

/// A plate `n` holes long and n/2 + 1 wide, its four corners rounded one fillet each, and a row of
/// n small bosses each with a fillet on one vertical edge.
kv::host::DocumentData Plate(int n) {
    // Integer division: n = 6 gives 4 rows and so 24 holes, while n = 1 still gives one row.
    const int rows = n / 2 + 1;
    // The length leaves one pitch of margin at both ends of a row of holes. The width has two more
    // pitches than rows, to make room for the bosses beyond the last row: for n = 6 the plate is
    // 0.14 by 0.12.
    const double pitch = 0.02, length = pitch * (n + 1), width = pitch * (rows + 2), thickness = 0.01;
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, length, width), thickness);
    int index = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < rows; ++j) {
            ++index;
            // The index runs on across both loops, so each hole gets its own name. It also cycles
            // the first size through five values, 0.004 to 0.006, so neighbouring holes differ.
            part.Hole(L"Hole " + std::to_wstring(index), SketchPlane::Front(thickness), pitch * (i + 1),
                      pitch * (j + 1), 0.004 + 0.0005 * (index % 5), 0.006);
        }
    int corner = 0;
    // A vertical corner edge is picked by the point halfway up it, hence thickness / 2.
    for (double x : {0.0, length})
        for (double y : {0.0, width})
            part.Fillet(L"Corner " + std::to_wstring(++corner), {EdgeAt(x, y, thickness / 2)}, 0.003);
    // Centres the 0.008 wide bosses one pitch past the last row of holes: for n = 6 they span
    // 0.096 to 0.104 of the 0.12 width.
    const double y0 = pitch * (rows + 1) - 0.004;
    for (int i = 0; i < n; ++i) {
        const double x0 = pitch * (i + 1) - 0.004;
        // Each boss is 0.001 taller than the one before, so for n = 6 the heights run from 0.004
        // to 0.009.
        part.Extrude(L"Boss " + std::to_wstring(i + 1),
                     Sketch(SketchPlane::Front(thickness)).Rectangle(x0, y0, x0 + 0.008, y0 + 0.008),
                     0.004 + 0.001 * i);
        // The point lies 0.002 above the plate, below the top of even the lowest boss (0.004), so
        // the same offset meets the vertical edge of each one.
        part.Fillet(L"Boss Fillet " + std::to_wstring(i + 1), {EdgeAt(x0, y0, thickness + 0.002)}, 0.001);
    }
    kv::host::DocumentData data = part.Document();
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    return data;
}

} // namespace

constexpr const char* kUsage =
    "usage: simplify_bench [HOLES]\n"
    "  Times the automatic part simplification's two methods (by size, by volume) on a plate HOLES\n"
    "  simple holes long (default 6) and HOLES/2 + 1 wide, with rounded corners and a row of small\n"
    "  filleted bosses. Prints the features found, the features per second and the volume method's\n"
    "  rollbacks and volume evaluations.\n";

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    // Text that is not a number reads as 0 and becomes 1, so the plate has at least one hole.
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "simplify_bench.kvlprt";
    if (!kv::host::WriteDocumentFile(path.wstring(), Plate(n), nullptr)) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return 1;
    }
    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    kv::ComPtr<IModelDoc2> doc;
    LONG errors = 0, warnings = 0;
    host->OpenDocument(kv::testing::Text(path.wstring()), 1, 1, kv::testing::Text(L""), &errors, &warnings,
                       doc.GetAddressOf());
    // Success is judged by the document pointer alone; the error and warning codes are not looked
    // at.
    if (!doc) {
        std::fprintf(stderr, "cannot open %s\n", path.string().c_str());
        return 1;
    }
    VARIANT_BOOL done = 0;
    // Rebuilt before any clock starts, so this rebuild is in neither method's time.
    doc->ForceRebuild(0, &done);
    LONG features = 0;
    doc->GetFeatureCount(&features);
    {
        dnfrsPartDoc part(doc.Get());
        // The run state holds a plain pointer to this local object, so it must be set back to null
        // before the block ends.
        dnfrsRun().partDoc = &part;

        Clock::time_point start = Clock::now();
        dnHostFeatureList found;
        dnCandidateList candidates;
        int error = 0;
        const int size = CollectSimplifiableFeatures(2, 2, 2, 2, 0, &error, found, candidates);
        // Taken before the lists are released, so that the cleanup is not counted.
        const double sizeTime = Seconds(start);
        ReleaseFeatureList(found);
        // The volume method fills the same list next, so the first method's candidates have to go
        // first.
        ClearCandidateList(candidates);

        // The host calls show whether the walk stays one regeneration and one volume per feature.
        kv::host::CallLog& log = kv::host::CallLog::Instance();
        log.Clear();
        // Logging is on for the volume method only, so the counts below hold none of the size
        // method's calls.
        log.SetEnabled(true);
        start = Clock::now();
        const int volume = CollectLowVolumeFeatures(0.01, true, CString(), candidates, &error, nullptr);
        const double volumeTime = Seconds(start);
        log.SetEnabled(false);
        // The counts must be taken before the log is cleared.
        const std::size_t rollbacks = log.Find("EditRollback").size(),
                          volumes = log.Find("GetMassProperties").size();
        log.Clear();
        ClearCandidateList(candidates);

        // Both rates divide the part's whole feature count by the time, not the candidates found:
        // 50 features in 0.5 s print as 100 features/s.
        std::printf("%ld features; size method %.3f s (%d candidates, %.0f features/s); volume method %.3f s "
                    "(%d candidates, %.1f features/s)\n",
                    static_cast<long>(features), sizeTime, size, features / sizeTime, volumeTime, volume,
                    features / volumeTime);
        std::printf("volume method host calls: %zu rollbacks, %zu volumes\n", rollbacks, volumes);
        dnfrsRun().partDoc = nullptr;
    }
    // The document is let go before the host that opened it.
    doc = nullptr;
    host = nullptr;
    return 0;
}
