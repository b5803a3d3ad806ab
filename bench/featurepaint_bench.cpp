// Times Feature Paint's paint of one fillet onto the fillets of a generated plate through the
// paint set (painters, painting rules, definition commit and part rebuild per target) and prints
// targets per second. Not a test: run it by hand; the argument is the number of target fillets
// (default: 10, 20, 40, 80 and 200 in turn, with the time per target and how it grows).
#include "bench/BenchSupport.h"
#include "bench/BenchUsage.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"
#include "host/builder/PartBuilder.h"
#include "tools/featurebrush/dnfptSet.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using kv::bench::Clock;
using kv::bench::Seconds;
using kv::host::builder::EdgeAt;
using kv::host::builder::PartBuilder;
using kv::host::builder::Sketch;
using kv::host::builder::SketchPlane;

constexpr double kPitch = 0.01, kBoss = 0.004, kThickness = 0.01, kBossHeight = 0.004;

/// A plate with `count` small square bosses in rows of 20, each with a 0.5 mm fillet on one
/// vertical edge, and a 1 mm fillet on one corner of the plate (the source).
kv::host::DocumentData Plate(int count) {
    const int columns = 20, rows = (count + columns - 1) / columns;
    const double length = kPitch * (columns + 1), width = kPitch * (rows + 1);
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, length, width), kThickness);
    part.Fillet(L"Source Fillet", {EdgeAt(0, 0, kThickness / 2)}, 0.001);
    for (int i = 0; i < count; ++i) {
        const double x0 = kPitch * (i % columns + 1) - kBoss / 2, y0 = kPitch * (i / columns + 1) - kBoss / 2;
        const std::wstring n = std::to_wstring(i + 1);
        // Bodies of their own: a fillet then rounds one small body, not the whole plate.
        part.Extrude(L"Boss " + n,
                     Sketch(SketchPlane::Front(kThickness)).Rectangle(x0, y0, x0 + kBoss, y0 + kBoss),
                     kBossHeight)
            .values[L"MergeResult"] = false;
        part.Fillet(L"Fillet " + n, {EdgeAt(x0, y0, kThickness + kBossHeight / 2)}, 0.0005);
    }
    return part.Document();
}

/// Paints `count` targets on a fresh plate and prints the figures; the seconds the paint took, or
/// a negative number when a target was not painted.
double Run(int count) {
    auto start = Clock::now();
    kv::ComPtr<IModelDoc2> part = OpenTestPart(Plate(count), L"Plate");
    std::printf("plate with %d target fillets built in %.2f s, volume %.9e m^3\n", count, Seconds(start),
                SolidVolume(part.Get()));

    // The source first, then the targets, as one host selection hands them over.
    start = Clock::now();
    BuildPaintableIdTable();
    dnfptKvSet set(nullptr);
    DNFpArray<IFeature*> selection;
    selection.Add(FeatureNamed(part.Get(), L"Source Fillet").Detach());
    for (int i = 1; i <= count; ++i)
        selection.Add(FeatureNamed(part.Get(), (L"Fillet " + std::to_wstring(i)).c_str()).Detach());
    set.OnSelectionChanged(selection, part.Get());
    const double picked = Seconds(start);
    std::printf("source and %d targets taken in %.3f s (%.0f targets/s)\n", set.GetTargetCount(), picked,
                set.GetTargetCount() / picked);

    start = Clock::now();
    set.Paint(0);
    const double painted = Seconds(start);
    const int done = count - set.GetTargetCount();
    std::printf("%d of %d targets painted in %.2f s: %.3f targets/s, volume %.9e m^3\n", done, count, painted,
                done / painted, SolidVolume(part.Get()));
    return done == count ? painted : -1;
}

} // namespace

constexpr const char* kUsage =
    "usage: featurepaint_bench [TARGETS]\n"
    "  Paints one fillet onto TARGETS fillets of a generated plate through Feature Paint's paint set\n"
    "  (default: 10, 20, 40, 80 and 200 in turn). Prints each run's seconds, targets per second and its\n"
    "  growth per target.\n";

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    if (argc > 1)
        return Run(std::max(1, std::atoi(argv[1]))) < 0 ? 1 : 0;
    // Each size on its own plate. With the part rebuilt from the painted fillet on, the time per
    // target grows about as the part does (ratio near the size ratio), not as its square.
    int previous = 0;
    double previousPerTarget = 0;
    bool all = true;
    std::vector<std::pair<int, double>> rows;
    for (int count : {10, 20, 40, 80, 200}) {
        const double seconds = Run(count);
        all = all && seconds >= 0;
        rows.emplace_back(count, seconds);
    }
    std::printf("\n%8s %10s %14s %22s\n", "targets", "paint s", "ms per target", "per-target growth");
    for (const auto& [count, seconds] : rows) {
        const double perTarget = seconds / count;
        if (previous > 0)
            std::printf("%8d %10.2f %14.2f %10.2f for size %4.2f\n", count, seconds, 1000 * perTarget,
                        perTarget / previousPerTarget, double(count) / previous);
        else
            std::printf("%8d %10.2f %14.2f %22s\n", count, seconds, 1000 * perTarget, "");
        previous = count;
        previousPerTarget = perTarget;
    }
    return all ? 0 : 1;
}
