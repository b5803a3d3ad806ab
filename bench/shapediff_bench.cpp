// Times Compare Geometry's two comparisons on one pair of parts of about a thousand faces, beside
// one kernel common of the same two bodies measured in the same run. Default pair: a plate with a
// grid of counterbored holes against a copy with a few holes moved; with a STEP path, that model
// against a copy with a corner cut away. Not a test: run it by hand.
#include "bench/BenchSupport.h"
#include "bodydiff/BdfInterface.h"
#include "host/api/IEnumFaces.h"
#include "host/api/IModeler.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/StepImport.h"
#include "tools/shapediff/GdfVolumeEngine.h"

#include <chrono>
#include <cstdio>
#include <string>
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

/// `body` minus every tool in one host call; null when the host failed.
kv::ComPtr<IBody2> Subtract(IBody2* body, const GdfBodyList& tools) {
    GdfOperationContext context;
    bool goOn = true;
    GdfBodyList out;
    if (RunBodyOperation({kv::ComPtr<IBody2>(body)}, tools, kGdfSubtract, context, &out, &goOn) != 0 ||
        out.size() != 1)
        return {};
    return out.front();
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

} // namespace

int main(int argc, char** argv) {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(kv::host::CreateModeler());
    kv::ComPtr<IBody2> a, b;
    if (argc > 1) {
        kv::host::GeometryShapePtr shape;
        std::string error;
        if (!kv::host::ImportStep(argv[1], &shape, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        a.Attach(kv::host::CreateTemporaryBody(shape, nullptr, L""));
        double box[6] = {};
        a->IGetBodyBox(box);
        const double dx = (box[3] - box[0]) / 4, dy = (box[4] - box[1]) / 4, dz = box[5] - box[2];
        kv::ComPtr<IBody2> corner =
            Block(modeler.Get(), 2 * dx, 2 * dy, dz + 0.002, box[3], box[4], box[5] + 0.001);
        b = Subtract(a.Get(), {corner});
    } else {
        a = Plate(modeler.Get(), 18, {});
        b = Plate(modeler.Get(), 18, {5, 100, 250});
    }
    if (!a || !b) {
        std::fprintf(stderr, "the pair could not be built\n");
        return 1;
    }
    std::vector<IFace2*> facesA = Faces(a.Get()), facesB = Faces(b.Get());
    std::printf("faces: A %zu, B %zu\n", facesA.size(), facesB.size());

    auto start = Clock::now();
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

    GdfOperationContext context;
    context.modeler = modeler.Get();
    const GdfBodyList listA{a}, listB{b};
    GdfBodyList aMinusB, bMinusA, common;
    bool goOn = true;
    start = Clock::now();
    const int codes[3] = {RunBodyOperation(listA, listB, kGdfSubtract, context, &aMinusB, &goOn),
                          RunBodyOperation(listB, listA, kGdfSubtract, context, &bMinusA, &goOn),
                          RunBodyOperation(listA, listB, kGdfIntersect, context, &common, &goOn)};
    const double volumeSeconds = Seconds(start);
    auto volume = [](const GdfBodyList& bodies) {
        double sum = 0;
        for (const kv::ComPtr<IBody2>& body : bodies)
            sum += BodyVolume(body.Get());
        return sum * 1e6;
    };
    std::printf("volume comparison: %.3f s (A-B %.3f cm3 [%d], B-A %.3f cm3 [%d], A*B %.3f cm3 [%d])\n",
                volumeSeconds, volume(aMinusB), codes[0], volume(bMinusA), codes[1], volume(common),
                codes[2]);
    std::printf("one kernel common: %.3f s\n", kv::host::TimeBooleanCommon(a.Get(), b.Get()));
    return 0;
}
