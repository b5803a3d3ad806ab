// Times Compare Geometry's two comparisons on one pair of parts of about a thousand faces, beside
// one kernel common of the same two bodies, the volume comparison and the common alternating in
// one run. Default pair: a plate with a grid of counterbored holes against a copy with a few holes
// moved; with a STEP path, that model against a copy with a hole through it; with --moved, the
// part against a copy of itself moved by 0.1 mm, where the kernel's Boolean may fail and the run
// answers within its budget. With --save [grid] [every]: a plate against a copy with every n-th
// hole moved, whose results are many small bodies, saved as body features the way the volume
// results are, beside the layout in which feature k stored k bodies. Not a test: run it by hand.
#include "bench/BenchSupport.h"
#include "bench/BenchUsage.h"
#include "bodydiff/BdfInterface.h"
#include "host/api/IEnumFaces.h"
#include "host/api/IFeature.h"
#include "host/api/IModeler.h"
#include "host/api/IPartDoc.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/StepExport.h"
#include "host/geometry/StepImport.h"
#include "host/model/Application.h"
#include "tools/shapediff/GdfVolumeEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kv::bench::Clock;
using kv::bench::Seconds;

kv::ComPtr<IBody2> Block(IModeler* modeler, double x, double y, double z, double cx, double cy, double top) {
    const double data[9] = {cx, cy, top, 0, 0, 1, x, y, z};
    kv::ComPtr<IBody2> block;
    modeler->CreateBlockBody(data, &block);
    return block;
}

kv::ComPtr<IBody2> Cylinder(IModeler* modeler, double x, double y, double z, double radius, double height) {
    const double data[8] = {x, y, z, 0, 0, 1, radius, height};
    kv::ComPtr<IBody2> cylinder;
    modeler->CreateCylinderBody(data, &cylinder);
    return cylinder;
}

GdfBodyList ReadBack(const std::vector<kv::host::GeometryShapePtr>& shapes, bool solids);

/// `body` minus every tool in one host call, as one body however many solids it holds; null when
/// the host failed.
kv::ComPtr<IBody2> Subtract(IBody2* body, const GdfBodyList& tools) {
    GdfOperationContext context;
    bool goOn = true;
    GdfBodyList out;
    if (RunBodyOperation({kv::ComPtr<IBody2>(body)}, tools, kGdfSubtract, context, &out, &goOn) != 0 ||
        out.empty())
        return {};
    if (out.size() == 1)
        return out.front();
    std::vector<kv::host::GeometryShapePtr> pieces;
    for (const kv::ComPtr<IBody2>& piece : out)
        pieces.push_back(kv::host::ShapeOfBody(piece.Get()));
    const GdfBodyList whole = ReadBack(pieces, false);
    return whole.empty() ? kv::ComPtr<IBody2>() : whole.front();
}

/// A 20 mm plate with a grid of counterbored holes; the holes listed in `moved` sit 1 mm aside.
kv::ComPtr<IBody2> Plate(IModeler* modeler, int grid, const std::vector<int>& moved) {
    const double pitch = 0.012, thickness = 0.02;
    const double side = pitch * grid;
    kv::ComPtr<IBody2> plate = Block(modeler, side, side, thickness, side / 2, side / 2, thickness);
    GdfBodyList tools;
    for (int i = 0; i < grid * grid; ++i) {
        double x = pitch / 2 + pitch * (i % grid), y = pitch / 2 + pitch * (i / grid);
        for (int m : moved)
            if (m == i)
                x += 0.001;
        tools.push_back(Cylinder(modeler, x, y, -0.001, 0.0025, thickness + 0.002));
        tools.push_back(Cylinder(modeler, x, y, thickness - 0.005, 0.004, 0.006));
    }
    return Subtract(plate.Get(), tools);
}

std::vector<IFace2*> Faces(IBody2* body) {
    std::vector<IFace2*> faces;
    kv::ComPtr<IEnumFaces> all;
    if (FAILED(body->EnumFaces(&all)) || !all)
        return faces;
    IFace2* face = nullptr;
    ULONG fetched = 0;
    while (all->Next(1, &face, &fetched) == S_OK && fetched == 1)
        faces.push_back(face);
    return faces;
}

/// Writes the part of `features` into `path`; answers the seconds it took and sets the size.
double WriteLayout(const std::filesystem::path& path, const std::vector<kv::host::FeatureData>& features,
                   const std::vector<kv::host::BodyData>& bodies, std::uintmax_t* bytes) {
    kv::host::DocumentData data;
    data.kind = kv::host::DocumentKind::Part;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    data.bodies = bodies;
    data.features = features;
    const auto start = Clock::now();
    kv::host::FileError error;
    if (!kv::host::WriteDocumentFile(path.wstring(), data, &error))
        std::fprintf(stderr, "writing %s failed\n", path.c_str());
    const double seconds = Seconds(start);
    *bytes = std::filesystem::file_size(path);
    return seconds;
}

/// The volume results of a plate against a copy with every `every`-th hole moved, saved as body
/// features: through the host's document, and as the two file layouts side by side.
int SaveResults(IModeler* modeler, int grid, int every) {
    std::vector<int> moved;
    for (int i = 0; i < grid * grid; i += every)
        moved.push_back(i);
    kv::ComPtr<IBody2> a = Plate(modeler, grid, {}), b = Plate(modeler, grid, moved);
    if (!a || !b) {
        std::fprintf(stderr, "the pair could not be built\n");
        return 1;
    }
    GdfOperationContext context;
    context.modeler = modeler;
    GdfBodyList results;
    bool goOn = true;
    RunBodyOperation({a}, {b}, kGdfSubtract, context, &results, &goOn);
    RunBodyOperation({b}, {a}, kGdfSubtract, context, &results, &goOn);
    RunBodyOperation({a}, {b}, kGdfIntersect, context, &results, &goOn);
    std::printf("result bodies: %zu (%zu holes moved)\n", results.size(), moved.size());

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "shapediff_bench_save";
    std::filesystem::create_directories(folder);
    std::vector<kv::host::BodyData> bodies;
    std::vector<kv::host::FeatureData> before, after;
    for (size_t k = 0; k < results.size(); ++k) {
        const std::wstring name = L"Body-Imported" + std::to_wstring(k + 1);
        bodies.push_back({name, kv::host::ShapeOfBody(results[k].Get())});
        kv::host::FeatureData feature;
        feature.typeName = L"BaseBody";
        feature.name = name;
        feature.storedBodies = bodies; // feature k stood for the k bodies so far
        before.push_back(feature);
        feature.storedBodies = {bodies.back()};
        feature.values[kv::host::kAddsStoredBodies] = true;
        after.push_back(feature);
    }
    std::uintmax_t bytesBefore = 0, bytesAfter = 0;
    const double secondsBefore = WriteLayout(folder / "before.kvlprt", before, bodies, &bytesBefore);
    const double secondsAfter = WriteLayout(folder / "after.kvlprt", after, bodies, &bytesAfter);
    const size_t n = results.size();
    std::printf("file layout, feature k stores k bodies: %zu stored bodies, %.1f MB, %.3f s\n",
                n * (n + 1) / 2, bytesBefore / 1e6, secondsBefore);
    std::printf("file layout, each feature its own body: %zu stored bodies, %.1f MB, %.3f s\n", n,
                bytesAfter / 1e6, secondsAfter);
    std::printf("ratio before/after: size %.1f, time %.1f\n", double(bytesBefore) / double(bytesAfter),
                secondsBefore / secondsAfter);

    // The real path: a new part given each result as a body feature, then saved.
    kv::ComPtr<kv::host::Application> application;
    application.Attach(new kv::host::Application);
    kv::ComPtr<IModelDoc2> part;
    application->NewPart(part.GetAddressOf());
    kv::ComPtr<IPartDoc> partDoc;
    if (!part || part->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.GetAddressOf())) != S_OK)
        return 1;
    auto start = Clock::now();
    for (const kv::ComPtr<IBody2>& body : results) {
        kv::ComPtr<IFeature> feature;
        partDoc->CreateFeatureFromBody(body.Get(), 0, 1, feature.GetAddressOf());
    }
    const double makeSeconds = Seconds(start);
    const std::filesystem::path saved = folder / "document.kvlprt";
    BSTR path = SysAllocString(saved.wstring().c_str());
    LONG errors = 0, warnings = 0;
    VARIANT_BOOL done = 0;
    start = Clock::now();
    part->SaveAs(path, 0, 0, &errors, &warnings, &done);
    const double saveSeconds = Seconds(start);
    SysFreeString(path);
    std::printf("document: %zu body features made in %.3f s, saved in %.3f s, %.1f MB%s\n", n, makeSeconds,
                saveSeconds, done ? std::filesystem::file_size(saved) / 1e6 : 0.0,
                done ? "" : " (not saved)");
    std::filesystem::remove_all(folder);
    return 0;
}

} // namespace

constexpr const char* kUsage =
    "usage: shapediff_bench [--repeats N] [--one-by-one] [--moved] [--pattern N] [--solids] [STEP-FILE]\n"
    "       shapediff_bench --save [GRID] [EVERY]\n"
    "  Times Compare Geometry's face comparison and its volume comparison (the Booleans, their retries\n"
    "  within the budget and the check of the results) on a plate of about a thousand faces against a\n"
    "  copy with three holes moved (or the STEP model against a copy with a hole through it; with\n"
    "  --moved, against a copy of itself moved by 0.1 mm), alternating N times (default 3) with one\n"
    "  kernel common of the same bodies; prints each time, the minimum and median and their ratios.\n"
    "  --one-by-one also times the three operations run separately. --pattern N makes the part N\n"
    "  copies of the model side by side in one body (a STEP model only); --solids compares the parts\n"
    "  as one body per solid, as a part holds them (the common stays one of the whole bodies; one of\n"
    "  the solids as the kernel's arguments and tools is timed beside it, with its own ratio). A\n"
    "  common the kernel fails counts with the time it took to fail; the progress the comparison\n"
    "  reports is counted, with its longest silence, and the pairs of unchanged bodies it leaves out\n"
    "  of the Booleans are counted, with what finding them costs. With --save: a GRID x GRID plate\n"
    "  (default 10) against a copy with every EVERY-th hole moved (default 3), its results saved as\n"
    "  body features; prints the save times.\n";

namespace {

/// The sum of the bodies' volumes in cm³.
double Volume(const GdfBodyList& bodies) {
    return TotalVolume(bodies) * 1e6;
}

double Minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// The pair to compare: the plate or the STEP model, against its changed or moved copy.
/// `shapes` written to a STEP file and read back: as one body, or with `solids` one body per solid;
/// empty on failure.
GdfBodyList ReadBack(const std::vector<kv::host::GeometryShapePtr>& shapes, bool solids) {
    const std::string written = (std::filesystem::temp_directory_path() /
                                 ("shapediff_bench_pattern." + std::to_string(getpid()) + ".stp"))
                                    .string();
    std::string error;
    std::vector<kv::host::GeometryShapePtr> read(1);
    bool done = kv::host::ExportStep(shapes, written, &error);
    done = done && (solids ? kv::host::ImportStepSolids(written, &read, &error)
                           : kv::host::ImportStep(written, &read.front(), &error));
    std::filesystem::remove(written);
    if (!done) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return {};
    }
    GdfBodyList bodies;
    for (const kv::host::GeometryShapePtr& shape : read) {
        kv::ComPtr<IBody2> body;
        body.Attach(kv::host::CreateTemporaryBody(shape, nullptr, L""));
        bodies.push_back(body);
    }
    return bodies;
}

/// `count` copies of the model at `step` side by side along x, a tenth of its length apart, read
/// back as one body the way a part of several solids imports; null on failure.
kv::ComPtr<IBody2> Pattern(const char* step, int count) {
    kv::host::GeometryShapePtr shape;
    std::string error;
    if (!kv::host::ImportStep(step, &shape, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return {};
    }
    kv::ComPtr<IBody2> model;
    model.Attach(kv::host::CreateTemporaryBody(shape, nullptr, L""));
    if (count == 1)
        return model;
    double box[6] = {};
    model->IGetBodyBox(box);
    std::vector<kv::host::GeometryShapePtr> copies;
    for (int i = 0; i < count; ++i) {
        kv::ComPtr<IBody2> copy = CopyBody(model.Get());
        const double shift[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, i * (box[3] - box[0]) * 1.1, 0, 0, 1, 0, 0, 0};
        VARIANT_BOOL done = 0;
        if (!copy || FAILED(copy->ISetXform(shift, &done)))
            return {};
        copies.push_back(kv::host::ShapeOfBody(copy.Get()));
    }
    const GdfBodyList read = ReadBack(copies, false);
    return read.empty() ? kv::ComPtr<IBody2>() : read.front();
}

/// The bodies of the solids of `body`, one each, as the host holds a part of several solids.
GdfBodyList Solids(IBody2* body) {
    return ReadBack({kv::host::ShapeOfBody(body)}, true);
}

bool MakePair(IModeler* modeler, const char* step, bool moved, int pattern, kv::ComPtr<IBody2>& a,
              kv::ComPtr<IBody2>& b) {
    if (step) {
        a = Pattern(step, pattern);
        if (!a)
            return false;
        if (!moved) {
            // A hole along z through the whole model, through the middle of its largest solid's
            // box: the middle of the model's may be empty.
            double box[6] = {}, solidBox[6] = {};
            a->IGetBodyBox(box);
            double largest = -1;
            for (const kv::ComPtr<IBody2>& solid : Solids(a.Get()))
                if (const double volume = BodyVolume(solid.Get()); volume > largest) {
                    largest = volume;
                    solid->IGetBodyBox(solidBox);
                }
            const double radius = std::min(solidBox[3] - solidBox[0], solidBox[4] - solidBox[1]) / 8;
            kv::ComPtr<IBody2> hole =
                Cylinder(modeler, (solidBox[0] + solidBox[3]) / 2, (solidBox[1] + solidBox[4]) / 2,
                         box[2] - 0.001, radius, box[5] - box[2] + 0.002);
            b = Subtract(a.Get(), {hole});
        }
    } else {
        a = Plate(modeler, 18, {});
        if (!moved)
            b = Plate(modeler, 18, {5, 100, 250});
    }
    if (moved && a) {
        b = CopyBody(a.Get());
        // The host's transform record: identity rotation, the translation, the scale.
        const double shift[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.0001, 0, 0, 1, 0, 0, 0};
        VARIANT_BOOL done = 0;
        if (b)
            b->ISetXform(shift, &done);
    }
    return a && b;
}

void CompareFaces(IBody2* a, IBody2* b) {
    std::vector<IFace2*> facesA = Faces(a), facesB = Faces(b);
    std::printf("faces: A %zu, B %zu\n", facesA.size(), facesB.size());
    const auto start = Clock::now();
    int same = 0, modified = 0, uniqueA = 0, uniqueB = 0;
    IFace2 **sameA, **sameB, **modifiedA, **modifiedB, **onlyA, **onlyB;
    const bool ran =
        BdfBodySetDiff(int(facesA.size()), facesA.data(), int(facesB.size()), facesB.data(), &same, &sameA,
                       &sameB, &modified, &modifiedA, &modifiedB, &uniqueA, &onlyA, &uniqueB, &onlyB);
    const double faceSeconds = Seconds(start);
    if (ran) {
        std::printf("face comparison: %.3f s (same %d, modified %d, unique A %d, unique B %d)\n", faceSeconds,
                    same, modified, uniqueA, uniqueB);
        kv::bench::FreeFaces(sameA, same);
        kv::bench::FreeFaces(sameB, same);
        kv::bench::FreeFaces(modifiedA, modified);
        kv::bench::FreeFaces(modifiedB, modified);
        kv::bench::FreeFaces(onlyA, uniqueA);
        kv::bench::FreeFaces(onlyB, uniqueB);
    } else {
        std::printf("face comparison failed after %.3f s\n", faceSeconds);
    }
    for (IFace2* face : facesA)
        face->Release();
    for (IFace2* face : facesB)
        face->Release();
}

} // namespace

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(kv::host::CreateModeler());
    if (argc > 1 && std::string(argv[1]) == "--save")
        return SaveResults(modeler.Get(), argc > 2 ? std::atoi(argv[2]) : 10,
                           argc > 3 ? std::atoi(argv[3]) : 3);
    int repeats = 3, pattern = 1;
    bool moved = false, oneByOne = false, solids = false;
    const char* step = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--repeats" && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--pattern" && i + 1 < argc)
            pattern = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--solids")
            solids = true;
        else if (arg == "--moved")
            moved = true;
        else if (arg == "--one-by-one")
            oneByOne = true;
        else
            step = argv[i];
    }
    kv::ComPtr<IBody2> a, b;
    if (!MakePair(modeler.Get(), step, moved, pattern, a, b)) {
        std::fprintf(stderr, "the pair could not be built\n");
        return 1;
    }
    CompareFaces(a.Get(), b.Get());

    GdfOperationContext context;
    context.modeler = modeler.Get();
    // The comparison takes the parts' bodies: with --solids one per solid, as a part holds them.
    const GdfBodyList listA = solids ? Solids(a.Get()) : GdfBodyList{a};
    const GdfBodyList listB = solids ? Solids(b.Get()) : GdfBodyList{b};
    if (listA.empty() || listB.empty())
        return 1;
    std::printf("bodies: A %zu, B %zu\n", listA.size(), listB.size());
    if (oneByOne) {
        GdfBodyList aMinusB, bMinusA, common;
        bool goOn = true;
        const auto start = Clock::now();
        const int codes[3] = {RunBodyOperation(listA, listB, kGdfSubtract, context, &aMinusB, &goOn),
                              RunBodyOperation(listB, listA, kGdfSubtract, context, &bMinusA, &goOn),
                              RunBodyOperation(listA, listB, kGdfIntersect, context, &common, &goOn)};
        std::printf(
            "three operations one by one: %.3f s (A-B %.3f cm3 [%d], B-A %.3f cm3 [%d], A*B %.3f cm3 [%d])\n",
            Seconds(start), Volume(aMinusB), codes[0], Volume(bMinusA), codes[1], Volume(common), codes[2]);
    }
    // The volume comparison as the tool runs it (the Booleans, their retries within the budget and
    // the check of the results), alternating with one kernel common of the same bodies.
    // With --solids also one common of the solids as the kernel's arguments and tools, which, as
    // the comparison's intersection, meets the solids of each side with one another. It runs on
    // copies: the kernel's common widens tolerances of its arguments, which the comparison would
    // then meet.
    const auto arguments = [](const GdfBodyList& bodies, GdfBodyList* copies) {
        std::vector<IBody2*> pointers;
        for (const kv::ComPtr<IBody2>& body : bodies) {
            copies->push_back(CopyBody(body.Get()));
            pointers.push_back(copies->back().Get());
        }
        return pointers;
    };
    std::vector<double> runs, commons, solidCommons, silences;
    bool commonFailed = false;
    for (int r = 0; r < repeats; ++r) {
        auto start = Clock::now();
        double commonSeconds = kv::host::TimeBooleanCommon(a.Get(), b.Get());
        const bool failed = commonSeconds < 0;
        if (failed)
            commonSeconds = Seconds(start); // what the kernel took to give up
        commonFailed = commonFailed || failed;
        if (solids) {
            GdfBodyList copiesA, copiesB;
            const std::vector<IBody2*> argumentsA = arguments(listA, &copiesA);
            const std::vector<IBody2*> argumentsB = arguments(listB, &copiesB);
            start = Clock::now();
            const double seconds = kv::host::TimeBooleanCommon(argumentsA, argumentsB);
            solidCommons.push_back(seconds < 0 ? Seconds(start) : seconds);
            commonFailed = commonFailed || seconds < 0;
            std::printf("repeat %d: one kernel common of the solids %.3f s\n", r + 1, solidCommons.back());
        }
        GdfBudget budget;
        context.budget = &budget;
        // What the user sees of the run: how often it reports progress, and its longest silence.
        int reports = 0;
        Clock::time_point last = Clock::now();
        double silence = 0;
        const auto report = [&] {
            ++reports;
            silence = std::max(silence, Seconds(last));
            last = Clock::now();
            return true;
        };
        context.progress = [&](int, int) { return report(); };
        context.kernelProgress = [&](double) { return report(); };
        start = last = Clock::now();
        const GdfVolumeRun run = RunVolumeComparison(listA, listB, context, [&](int) { return report(); });
        const double runSeconds = Seconds(start);
        silence = std::max(silence, Seconds(last));
        std::printf(
            "repeat %d: one kernel common %s %.3f s, volume comparison %.3f s (A-B %.3f cm3 [%d], B-A "
            "%.3f cm3 [%d], A*B %.3f cm3 [%d]%s), %d progress reports, longest silence %.3f s\n",
            r + 1, failed ? "failed after" : "", commonSeconds, runSeconds, Volume(run.results[0]),
            run.codes[0], Volume(run.results[1]), run.codes[1], Volume(run.results[2]), run.codes[2],
            run.inconsistent ? ", inconsistent" : "", reports, silence);
        runs.push_back(runSeconds);
        commons.push_back(commonSeconds);
        silences.push_back(silence);
    }
    {
        // The bodies the comparison left out of the Booleans, and what finding them costs.
        const auto start = Clock::now();
        const size_t unchanged = FindUnchangedBodies(listA, listB, context).size();
        std::printf("unchanged bodies left out of the Booleans: %zu pairs, found in %.3f s\n", unchanged,
                    Seconds(start));
    }
    std::printf("volume comparison: min %.3f s, median %.3f s\n", Minimum(runs), Median(runs));
    std::printf("one kernel common%s: min %.3f s, median %.3f s\n", commonFailed ? " (failed or not)" : "",
                Minimum(commons), Median(commons));
    std::printf("longest silence of the comparison: min %.3f s, median %.3f s\n", Minimum(silences),
                Median(silences));
    std::printf("ratio, volume comparison / one common: min %.2f, median %.2f (goal at most %s)\n",
                Minimum(runs) / Minimum(commons), Median(runs) / Median(commons), moved ? "3" : "1.2");
    if (solids) {
        std::printf("one kernel common of the solids: min %.3f s, median %.3f s\n", Minimum(solidCommons),
                    Median(solidCommons));
        std::printf("ratio, volume comparison / one common of the solids: min %.2f, median %.2f\n",
                    Minimum(runs) / Minimum(solidCommons), Median(runs) / Median(solidCommons));
    }
    return 0;
}
