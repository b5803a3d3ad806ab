// Chamfers on a 10 × 20 × 30 block against the closed-form material they take away.
#include "host/builder/applied/Chamfer.h"
#include "host/builder/applied/tests/Bodies.h"
#include "host/builder/applied/tests/ShapeLookup.h"

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>

#include <gtest/gtest.h>

#include <cmath>

namespace kv::host::builder {
namespace {

using test::FaceCount;
using test::kBlock;
using test::NearestEdge;
using test::NearestFace;

// Relies on the default unit density of the surface properties, which makes the mass equal to the
// area in square millimetres.
double AreaOf(const TopoDS_Shape& face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.Mass();
}

TEST(Chamfer, EdgeChamfersTakeAwayTheirTriangularPrism) {
    // The vertical edge at x = 10, y = 20 (30 long); the first distance is measured on the x = 10 face.
    const TopoDS_Edge edge = NearestEdge(kBlock, gp_Pnt(10, 20, 15));
    // The reference face decides which side of the edge carries the first distance. It must be one
    // of the two faces that meet at the edge.
    const TopoDS_Face face = NearestFace(kBlock, gp_Pnt(10, 10, 15));
    struct Case {
        const char* name;
        ChamferType type;
        double distance, second, angle;
        double removed;
    };
    // Each expected volume is a right triangle swept along the 30 long edge. For the angle case
    // the second leg is 2 · tan 30° ≈ 1.155, so about 2 · 1.155 / 2 · 30 ≈ 69.3 goes; the second
    // distance is passed as 0 there.
    const Case cases[] = {
        {"distance-distance", kChamferDistanceDistance, 1, 2, 0, 1 * 2 / 2.0 * 30},
        {"equal distances", kChamferDistanceDistance, 2, 2, 0, 2 * 2 / 2.0 * 30},
        {"angle-distance", kChamferAngleDistance, 2, 0, M_PI / 6, 2 * 2 * std::tan(M_PI / 6) / 2 * 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ShapeEdit> edit =
            ChamferEdges(kBlock, {{edge, face}}, c.type, c.distance, c.second, c.angle);
        ASSERT_TRUE(edit.has_value());
        EXPECT_NEAR(VolumeOf(kBlock) - VolumeOf(edit->shape), c.removed, 1e-6);
        // The six faces of the block survive and the bevel is the seventh.
        EXPECT_EQ(FaceCount(edit->shape), 7);
    }
}

TEST(Chamfer, FirstDistanceLiesOnTheChosenFace) {
    const TopoDS_Edge edge = NearestEdge(kBlock, gp_Pnt(10, 20, 15));
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        const TopoDS_Face face = ChamferFace(kBlock, edge, flip);
        // Both values of flip have to give different faces, otherwise the two passes would measure
        // the same side twice.
        ASSERT_FALSE(face.IsSame(ChamferFace(kBlock, edge, !flip)));
        const std::optional<ShapeEdit> edit =
            ChamferEdges(kBlock, {{edge, face}}, kChamferDistanceDistance, 1, 3, 0);
        // The distances 1 and 3 are unequal on purpose: were they swapped between the faces, the
        // chosen one would lose 90 instead of 30.
        ASSERT_TRUE(edit.has_value());
        // The chosen face loses a strip 1 wide along the 30 long edge.
        const std::vector<TopoDS_Shape> images = edit->images(face);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_NEAR(AreaOf(face) - AreaOf(images[0]), 30, 1e-9);
    }
}

TEST(Chamfer, VertexChamferCutsOffTheCornerTetrahedron) {
    const std::optional<ShapeEdit> edit =
        ChamferVertex(kBlock, test::NearestVertex(kBlock, gp_Pnt(10, 20, 30)), {1, 2, 3});
    ASSERT_TRUE(edit.has_value());
    // The three cuts run along perpendicular edges, so the corner piece is a tetrahedron of volume
    // 1 · 2 · 3 / 6 = 1.
    EXPECT_NEAR(VolumeOf(kBlock) - VolumeOf(edit->shape), 1 * 2 * 3 / 6.0, 1e-6);
    EXPECT_EQ(FaceCount(edit->shape), 7);
}

TEST(Chamfer, RefusesDistancesAndAnglesItCannotBuild) {
    const TopoDS_Edge edge = NearestEdge(kBlock, gp_Pnt(10, 20, 15));
    const TopoDS_Face face = NearestFace(kBlock, gp_Pnt(10, 10, 15));
    // Refusal shows as an empty optional. The inputs are a zero distance, a negative one, a right
    // angle whose tangent has no finite leg, and a corner distance of 40, longer than the block's
    // longest edge of 30.
    EXPECT_FALSE(ChamferEdges(kBlock, {{edge, face}}, kChamferDistanceDistance, 0, 1, 0).has_value());
    EXPECT_FALSE(ChamferEdges(kBlock, {{edge, face}}, kChamferDistanceDistance, 1, -1, 0).has_value());
    EXPECT_FALSE(ChamferEdges(kBlock, {{edge, face}}, kChamferAngleDistance, 1, 0, M_PI / 2).has_value());
    EXPECT_FALSE(
        ChamferVertex(kBlock, test::NearestVertex(kBlock, gp_Pnt(10, 20, 30)), {1, 2, 40}).has_value());
}

} // namespace
} // namespace kv::host::builder
