// Times the one-ray and the sphere passes of the thickness library on a generated closed plate of
// about one million triangles and prints triangles per second. Not a test: run it by hand.
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/ops/dntklSession.h"
#include "thickness/tests/MeshFixtures.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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

/// Runs one pass and prints its time and rate; answers false when the run did not complete.
bool TimePass(const char* name, dntklSession** handle, dntklOperationRoutine routine,
              const dntklLibBody& body, double thickness) {
    dntklOperationParams params;
    const Clock::time_point start = Clock::now();
    const int cancelled = dntklRunOperation(handle, &params, routine, 0, 0, nullptr, nullptr);
    const double ms = MillisecondsSince(start);
    const int facets = body.GetTotalFacetCount();
    std::printf("%-9s %10.0f ms  %12.0f triangles/s  (%.1f%% of the large sides at %.1f mm)\n", name, ms,
                facets / (ms / 1000.0), ShareAtThickness(body, thickness), thickness);
    return cancelled == 0;
}

} // namespace

int main(int argc, char** argv) {
    // A 200 x 200 x 4 mm plate with 0.4 mm legs: 1 040 000 triangles.
    const double edge = argc > 1 ? std::atof(argv[1]) : 0.4;
    if (!(edge > 0.0)) {
        std::fprintf(stderr, "usage: thickness_bench [edge length in mm, default 0.4]\n");
        return 2;
    }
    const double thickness = 4.0;
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* body = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);

    Clock::time_point start = Clock::now();
    const int facets = AddBoxSides(*body, 200, 200, thickness, edge);
    const double buildMs = MillisecondsSince(start);
    std::printf("mesh      %10.0f ms  %12d triangles, %d vertices, %d edges\n", buildMs, facets,
                body->GetVertexCount(), body->GetEdgeCount());

    bool ok = TimePass("one-ray", handle, dntklOneRayThicknessOp, *body, thickness);
    ok = TimePass("sphere", handle, dntklSphereThicknessOp, *body, thickness) && ok;
    dntklDestroySession(handle);
    return ok ? 0 : 1;
}
