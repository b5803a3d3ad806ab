// Compares each shared STEP model with its copy moved by a rigid transform and back (new entity
// objects, round-off in every coordinate) through the body-difference engine with its default
// options, and prints the counts and the rate. Every face should come out identical. Not a test:
// run it by hand, with the STEP folder as its argument (default: the shared test models beside the
// source tree).
#include "bench/BenchSupport.h"
#include "bench/BenchUsage.h"
#include "bodydiff/BdfInterface.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilTransform.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/StepImport.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using kv::bench::Clock;

MDLBody LoadStep(const std::string& path) {
    kv::host::GeometryShapePtr shape;
    std::string error;
    if (!kv::host::ImportStep(path, &shape, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return {};
    }
    IBody2* raw = kv::host::CreateTemporaryBody(shape, nullptr, L"");
    MDLBody body(raw);
    if (raw)
        raw->Release();
    return body;
}

/// A copy of body turned about an oblique axis and moved, then moved back.
MDLBody MovedAndBack(const MDLBody& body) {
    MDLBody copy = body.Copy().value;
    if (copy == nullptr)
        return copy;
    const mil_vector point{0.013, -0.021, 0.007};
    const mil_vector axis{0.267261241912424, 0.534522483824849, 0.801783725737273};
    mil_transform there, back;
    mil_transform_rotation_about(&there, 0.7, &point, &axis);
    mil_transform_inverse(&there, &back);
    if (copy.Trandform(&there).status != MIL_OK || copy.Trandform(&back).status != MIL_OK)
        return {};
    return copy;
}

} // namespace

constexpr const char* kUsage =
    "usage: bodydiff_bench [STEP-FOLDER]\n"
    "  Compares each STEP model of the folder (default: ../shared/testdata/step beside the source tree)\n"
    "  with a copy moved and moved back through the body difference engine. Prints the counts and the\n"
    "  rate; every face should come out identical.\n";

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    const std::string folder = argc > 1 ? argv[1] : KV_STEP_TESTDATA;
    int failures = 0;
    for (const char* file : {"face_recognition_sample_part.stp", "as1_pe_203.stp"}) {
        const MDLBody body = LoadStep(folder + "/" + file);
        const MDLBody copy = body == nullptr ? MDLBody() : MovedAndBack(body);
        if (copy == nullptr) {
            std::fprintf(stderr, "%s: no body or no moved copy\n", file);
            ++failures;
            continue;
        }
        int identical = 0, modified = 0, unmatchedA = 0, unmatchedB = 0;
        IFace2 **identicalA = nullptr, **identicalB = nullptr, **modifiedA = nullptr, **modifiedB = nullptr;
        IFace2 **onlyA = nullptr, **onlyB = nullptr;
        const Clock::time_point start = Clock::now();
        const bool ok = BdfBodyDiff(body.Get(), copy.Get(), &identical, &identicalA, &identicalB, &modified,
                                    &modifiedA, &modifiedB, &unmatchedA, &onlyA, &unmatchedB, &onlyB);
        const double seconds = kv::bench::Seconds(start);
        const int faces = body.GetNumFaces().value;
        std::printf("%s: %d faces, %d identical, %d modified, %d unmatched; %.0f faces/s\n", file, faces,
                    identical, modified, unmatchedA + unmatchedB, seconds > 0.0 ? faces / seconds : 0.0);
        if (!ok || identical != faces)
            ++failures;
        kv::bench::FreeFaces(identicalA, identical);
        kv::bench::FreeFaces(identicalB, identical);
        kv::bench::FreeFaces(modifiedA, modified);
        kv::bench::FreeFaces(modifiedB, modified);
        kv::bench::FreeFaces(onlyA, unmatchedA);
        kv::bench::FreeFaces(onlyB, unmatchedB);
    }
    return failures ? 1 : 0;
}
