/*
 * Builds the bundle as one part: two rectangular plates, then the tubes as one extrusion, then the
 * bores cut through the lot, and returns the document data with the built bodies attached.
 */
#include "tools/wallgauge/tests/TubeBundle.h"

#include "host/builder/PartBuilder.h"

namespace wallgauge_test {

kv::host::DocumentData TubeBundle(const TubeBundleSize& size) {
    using kv::host::builder::Sketch;
    using kv::host::builder::SketchPlane;
    kv::host::builder::PartBuilder part;
    // The plates reach half a pitch beyond the outer tubes.
    const double width = size.columns * size.pitch, height = size.rows * size.pitch;
    // With the default sizes the plates start at z 0.04 and 1.106, so the far stub is 0.04 too.
    const double near = size.stub, far = size.length - size.stub - size.plateThickness;
    part.Extrude(L"Near Plate", Sketch(SketchPlane::Front(near)).Rectangle(0, 0, width, height),
                 size.plateThickness);
    part.Extrude(L"Far Plate", Sketch(SketchPlane::Front(far)).Rectangle(0, 0, width, height),
                 size.plateThickness);
    Sketch outside(SketchPlane::Front()), bores(SketchPlane::Front());
    for (int row = 0; row < size.rows; ++row)
        for (int column = 0; column < size.columns; ++column) {
            const double u = (column + 0.5) * size.pitch, v = (row + 0.5) * size.pitch;
            outside.Circle(u, v, size.outsideRadius);
            bores.Circle(u, v, size.boreRadius);
        }
    part.Extrude(L"Tubes", outside, size.length);
    // Cut last, so that the bores also pierce the plates around the tubes.
    part.CutThroughAll(L"Bores", bores);
    kv::host::DocumentData data = part.Document();
    data.bodies = part.Bodies();
    return data;
}

} // namespace wallgauge_test
