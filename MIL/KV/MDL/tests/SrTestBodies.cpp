#include "MIL/KV/MDL/tests/SrTestBodies.h"

#include "host/builder/Builder.h"
#include "host/builder/PartBuilder.h"
#include "host/builder/SplineCopy.h"
#include "host/geometry/GeometryFactory.h"

#include <cmath>

namespace sr_test {

using namespace kv::host::builder;

namespace {

// Takes the host's reference of raw into a holder.
MDLBody Hold(IBody2* raw) {
    MDLBody body(raw);
    if (raw)
        raw->Release();
    return body;
}

MDLBody Built(const PartBuilder& part) {
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    if (result.bodies.empty())
        return {};
    return Hold(kv::host::CreateTemporaryBody(result.bodies.front().shape, nullptr, L""));
}

} // namespace

MDLBody SplineCopy(const MDLBody& body) {
    return Hold(CreateSplineCopy(body.Get()));
}

MDLBody SlantCutCylinder() {
    PartBuilder part;
    part.Extrude(L"Boss", Sketch(SketchPlane::Front()).Circle(0, 0, 0.01), 0.04);
    SketchPlane slant;
    slant.record = {0, 0, 0.02, 0, -0.5, std::sqrt(0.75), 1, 0, 0};
    part.Cut(L"Slant", Sketch(slant).Rectangle(-0.05, -0.05, 0.05, 0.05), 0.1);
    return Built(part);
}

MDLBody HalfDiskPlate() {
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Arc(0, 0, 0, -0.01, 0, 0.01).Line(0, 0.01, 0, -0.01),
                 0.005);
    return Built(part);
}

} // namespace sr_test
