// Runs all seven Geometry Analysis checks through the run controller (no page, no progress
// window) on every solid of a STEP file and, on the same bodies in the same run, the host's body
// check (IBody2::Check), and prints both times. The goal: all checks faster than the body check.
// Not a test: run it by hand, with a STEP file as its argument (default: as1_pe_203.stp of the
// shared test models).
#include "bench/BenchSupport.h"
#include "tools/shapeaudit/checklib/dngckLibInterface.h"
#include "tools/shapeaudit/checklib/tests/CheckFixtures.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using kv::bench::Clock;
using kv::bench::Seconds;

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : std::string(KV_STEP_TESTDATA) + "/as1_pe_203.stp";
    const std::vector<MDLBody> bodies = checklib_test::StepBodies(path);
    if (bodies.empty()) {
        std::fprintf(stderr, "%s: no bodies\n", path.c_str());
        return 1;
    }
    checklib_test::TestRunDocument document;
    dngckCheckOptions& o = document.options;
    o.CheckSmallEdge = o.CheckSmallFace = o.CheckSliverFace = o.CheckKnifeEdge = o.CheckKnifeVertex = 1;
    o.CheckDiscontEdge = o.CheckDiscontFace = 1;
    o.ParamSmallEdge = o.ParamSmallFace = o.ParamSliverFace = 0.0001;
    o.ParamKnifeEdge = o.ParamKnifeVertex = 5;
    DNFpArray<IBody2*> array;
    int faces = 0;
    for (const MDLBody& body : bodies) {
        array.Add(body.Get());
        faces += document.GetBodyFaceCount(body.Get());
    }

    Clock::time_point start = Clock::now();
    dngckLibInterface controller(&document);
    const int result = controller.Run(array);
    const double checks = Seconds(start);

    start = Clock::now();
    int valid = 0;
    for (const MDLBody& body : bodies) {
        LONG answer = 0;
        body->Check(&answer);
        valid += answer == 1 ? 1 : 0;
    }
    const double analyzer = Seconds(start);

    int found = 0;
    for (int kind = 0; kind < dngckKindCount; ++kind)
        found += controller.GetCount(dngckResultKind(kind));
    std::printf("%s: %zu bodies, %d faces; all seven checks %.3f s (run %d, %d results); body check %.3f s "
                "(%d valid); ratio %.2f\n",
                path.c_str(), bodies.size(), faces, checks, result, found, analyzer, valid,
                analyzer > 0 ? checks / analyzer : 0.0);
    return result == 0 ? 0 : 1;
}
