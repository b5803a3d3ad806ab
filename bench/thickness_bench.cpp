// Times the mesh build and the one-ray and sphere passes of the thickness library on a generated
// closed plate of about one million triangles, prints triangles per second and a checksum of every
// facet's value and opposite facet, so that a faster build can be shown to compute the same results.
// The one-ray pass runs on one thread and then on one thread per processor, and the two must agree.
// Not a test: run it by hand. Usage: thickness_bench [edge length in mm, default 0.4] [--no-sphere]
// [--threads N]
#include "bench/BenchUsage.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/ops/dntklSession.h"
#include "thickness/tests/MeshFixtures.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Processor time of the process so far: on a shared machine the wall clock also counts the waits.
double CpuMilliseconds() {
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

/// Share of facets of the two large sides whose value is the plate's thickness.
double ShareAtThickness(const dntklLibBody& body, double thickness) {
    int total = 0, matching = 0;
    for (int side : {MinusZ, PlusZ}) {
        const dntklLibFace* face = body.FindFace(side);
        for (int i = 0; i < face->GetFacetCount(); ++i) {
            ++total;
            matching += std::fabs(face->GetFacet(i)->GetValue() - thickness) < 1e-6;
        }
    }
    return total ? 100.0 * matching / total : 0.0;
}

/// Runs one pass and prints its time, rate and checksum; answers false when the run did not complete.
bool TimePass(const char* name, dntklSession** handle, dntklOperationRoutine routine,
              const dntklLibBody& body, double thickness, std::uint64_t* checksum = nullptr) {
    dntklOperationParams params;
    const double cpuStart = CpuMilliseconds();
    const Clock::time_point start = Clock::now();
    const int cancelled = dntklRunOperation(handle, &params, routine, 0, 0, nullptr, nullptr);
    const double ms = MillisecondsSince(start);
    const double cpuMs = CpuMilliseconds() - cpuStart;
    const int facets = body.GetTotalFacetCount();
    const std::uint64_t sum = ResultChecksum(body);
    if (checksum)
        *checksum = sum;
    std::printf(
        "%-9s %10.0f ms  %12.0f triangles/s  (processor %.0f ms, %.0f triangles/s; %.1f%% of the large "
        "sides at %.1f mm)  checksum %016llx\n",
        name, ms, facets / (ms / 1000.0), cpuMs, facets / (cpuMs / 1000.0), ShareAtThickness(body, thickness),
        thickness, static_cast<unsigned long long>(sum));
    return cancelled == 0;
}

} // namespace

constexpr const char* kUsage =
    "usage: thickness_bench [EDGE] [--no-sphere] [--threads N]\n"
    "  The thickness library's mesh build and ray passes on a 200 x 200 x 4 mm plate of about a million\n"
    "  triangles (EDGE, the triangles' leg in mm, default 0.4), on one thread and on N (default: the\n"
    "  library's own count); --no-sphere leaves the sphere pass out. Prints each stage's milliseconds, "
    "triangles\n"
    "  per second and a checksum.\n";

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    // A 200 x 200 x 4 mm plate with 0.4 mm legs: 1 040 000 triangles.
    double edge = 0.4;
    bool sphere = true;
    int threads = 0;
    bool usable = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-sphere") == 0)
            sphere = false;
        else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (i == 1)
            edge = std::atof(argv[i]);
        else
            usable = false;
    }
    if (!usable || !(edge > 0.0)) {
        std::fprintf(stderr,
                     "usage: thickness_bench [edge length in mm, default 0.4] [--no-sphere] [--threads N]\n");
        return 2;
    }
    const double thickness = 4.0;
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* body = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);

    // The build the tool pays for before the first pass: body, connectivity and the ray pass's grid
    // (the run finds that grid in the body and keeps it).
    const double cpuStart = CpuMilliseconds();
    Clock::time_point start = Clock::now();
    const int facets = AddBoxSides(*body, 200, 200, thickness, edge);
    const double bodyMs = MillisecondsSince(start);
    int cancel = 0;
    dntklSetThreadCount(handle, threads);
    const int threadCount = (*handle)->Threads;
    body->BuildGridForRun(body->GetMeanFacetSize() * 0.45, dntklLibBody::GridKindFor(dntklOneRayThicknessOp),
                          nullptr, cancel, threadCount);
    const double buildMs = MillisecondsSince(start);
    const double buildCpuMs = CpuMilliseconds() - cpuStart;
    std::printf("mesh      %10.0f ms  %12d triangles, %d vertices, %d edges (body and connectivity %.0f ms, "
                "grid %.0f ms; processor %.0f ms)\n",
                buildMs, facets, body->GetVertexCount(), body->GetEdgeCount(), bodyMs, buildMs - bodyMs,
                buildCpuMs);
    std::printf("threads   %10d\n", threadCount);

    // One thread first, then all of them: the second run must give every facet the same results.
    dntklSetThreadCount(handle, 1);
    std::uint64_t single = 0, parallel = 0;
    bool ok = TimePass("one-ray/1", handle, dntklOneRayThicknessOp, *body, thickness, &single);
    dntklSetThreadCount(handle, threadCount);
    ok = TimePass("one-ray", handle, dntklOneRayThicknessOp, *body, thickness, &parallel) && ok;
    std::printf("one-ray results on %d threads %s those on one\n", threadCount,
                single == parallel ? "equal" : "DIFFER FROM");
    ok = ok && single == parallel;
    if (sphere)
        ok = TimePass("sphere", handle, dntklSphereThicknessOp, *body, thickness) && ok;
    dntklDestroySession(handle);
    return ok ? 0 : 1;
}
