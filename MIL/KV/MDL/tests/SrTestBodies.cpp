/*
 * Builds test solids by recording sketch features in a part builder, regenerating them and
 * wrapping the first resulting shape as a temporary host body. The body functions share that path
 * through Built and Hold, so a failed build reaches the caller as a null body. The spline
 * functions start from a finished body instead: they copy it and find the copied face that matches
 * a face of the original by index and box.
 */
#include "MIL/KV/MDL/tests/SrTestBodies.h"

#include "MIL/KV/MDL/tests/MdlTestBodies.h"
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
    // The holder keeps its own reference, so the one that came with raw is released; otherwise the
    // body would outlive its holders.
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
    // Origin, unit normal and x direction of the plane. The normal (0, -0.5, 0.866) leans 30
    // degrees from z, so the cut crosses the cylinder at z = 0.02 +/- 0.01 * tan 30, about 0.0142
    // to 0.0258, clear of both caps.
    slant.record = {0, 0, 0.02, 0, -0.5, std::sqrt(0.75), 1, 0, 0};
    part.Cut(L"Slant", Sketch(slant).Rectangle(-0.05, -0.05, 0.05, 0.05), 0.1);
    return Built(part);
}

MDLBody HalfDiskPlate() {
    PartBuilder part;
    // The arc runs about the origin from (0, -0.01) to (0, 0.01) and the line returns to its
    // start, which closes the profile.
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Arc(0, 0, 0, -0.01, 0, 0.01).Line(0, 0.01, 0, -0.01),
                 0.005);
    return Built(part);
}

MDLBody EllipticPrism(double draft) {
    PartBuilder part;
    kv::host::FeatureData& boss =
        part.Extrude(L"Prism", Sketch(SketchPlane::Front()).Ellipse(0, 0, 0.02, 0.01), 0.03);
    if (draft != 0.0) {
        boss.values[L"DraftOn[0]"] = true;
        boss.values[L"DraftAngle[0]"] = draft;
    }
    return Built(part);
}

MDLBody EllipticRing() {
    PartBuilder part;
    // The profile spans x from 0.015 to 0.025 and so stays clear of the y axis it turns about.
    part.Revolve(L"Ring", Sketch(SketchPlane::Front()).Ellipse(0.02, 0, 0.005, 0.01), 0, 0, 0, 1, 2 * M_PI);
    return Built(part);
}

MDLSurface SplineSurfaceOfKind(const MDLBody& body, int kind, MDLBody* keep) {
    *keep = SplineCopy(body);
    const std::vector<MDLFace> faces = mdl_test::Faces(body), copies = mdl_test::Faces(*keep);
    // Faces are paired by index, and the shorter list bounds the search in case the copy has fewer
    // faces.
    for (size_t i = 0; i < faces.size() && i < copies.size(); ++i) {
        if (mdl_test::KindOf(faces[i]) != kind)
            continue;
        // The copy keeps the body's face order; the box tells the face again.
        const mil_box a = faces[i].GetBox().value, b = copies[i].GetBox().value;
        // A pair whose boxes differ is passed over and the search goes on with the next face of
        // the kind.
        if (std::fabs(a.x.low - b.x.low) < 1e-6 && std::fabs(a.z.high - b.z.high) < 1e-6)
            return copies[i].GetSurface().value;
    }
    return {};
}

} // namespace sr_test
