// Drafts of a 10 × 20 × 30 block's side faces about its bottom.
#include "host/builder/applied/Draft.h"
#include "host/builder/applied/tests/Bodies.h"
#include "host/builder/applied/tests/ShapeLookup.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

#include <cmath>

namespace kv::host::builder {
namespace {

using test::kBlock;
using test::NearestFace;

// Serves as neutral plane and pull direction at once: faces keep their position at z = 0 and tilt
// inwards as z grows along the normal.
const gp_Pln kBottom(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));

TEST(Draft, SideFacesLeanInTowardsThePullDirection) {
    const double angle = 5 * M_PI / 180;
    const double t = std::tan(angle);
    const TopoDS_Face right = NearestFace(kBlock, gp_Pnt(10, 10, 15));
    const TopoDS_Face back = NearestFace(kBlock, gp_Pnt(5, 20, 15));
    // Each drafted face moves in by z tan(angle); the section at height z is (10 − a z)(20 − b z).
    const double h = 30;
    // One face loses a wedge of 20 · 30 · 30 t / 2, leaving about 5212.6.
    const double one = 6000 - 20 * t * h * h / 2;
    // Integrates (10 - t z)(20 - t z) = 200 - 30 t z + t² z² from 0 to h, about 4887.8. The last
    // term gives back the corner that both wedges would otherwise remove twice.
    const double two = 200 * h - (10 + 20) * t * h * h / 2 + t * t * h * h * h / 3;
    struct Case {
        const char* name;
        std::vector<TopoDS_Face> faces;
        double volume;
    };
    for (const Case& c : {Case{"one face", {right}, one}, Case{"two faces", {right, back}, two}}) {
        SCOPED_TRACE(c.name);
        const std::optional<ShapeEdit> edit = DraftFaces(kBlock, c.faces, angle, kBottom);
        ASSERT_TRUE(edit.has_value());
        EXPECT_NEAR(VolumeOf(edit->shape), c.volume, 1e-6);
        // A draft tilts faces without creating any, so the count stays at six and each drafted
        // face has exactly one image.
        EXPECT_EQ(test::FaceCount(edit->shape), 6);
        for (const TopoDS_Face& f : c.faces)
            EXPECT_EQ(edit->images(f).size(), 1u);
    }
}

TEST(Draft, RefusesAnglesOutsideAQuarterTurn) {
    const TopoDS_Face right = NearestFace(kBlock, gp_Pnt(10, 10, 15));
    // Both ends of the range are excluded: at 0 nothing would tilt, and at a right angle the
    // tangent is unbounded. A negative angle is refused too and does not mean a lean outwards.
    for (const double angle : {0.0, -0.1, M_PI / 2}) {
        SCOPED_TRACE(angle);
        EXPECT_FALSE(DraftFaces(kBlock, {right}, angle, kBottom).has_value());
    }
}

} // namespace
} // namespace kv::host::builder
