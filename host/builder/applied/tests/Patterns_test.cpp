// Pattern placements, copies of seed material and mirrored bodies on a 100 × 50 × 10 plate.
#include "host/builder/applied/Patterns.h"
#include "host/builder/applied/tests/Bodies.h"
#include "host/builder/applied/tests/ShapeLookup.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Bnd_Box.hxx>
#include <gp_Circ.hxx>

#include <gtest/gtest.h>

#include <cmath>

namespace kv::host::builder {
namespace {

using test::kHole;
using test::kPlate;

/// The plate with a radius 5 hole through it at (x, y).
TopoDS_Shape PlateWithHole(double x, double y) {
    // The cylinder sticks out by 1 on both sides of the plate, so its caps do not coincide with
    // the plate's faces.
    return BRepAlgoAPI_Cut(kPlate,
                           BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, -1), gp::DZ()), 5, 12).Shape())
        .Shape();
}

/// Where each placement takes `point`.
std::vector<gp_Pnt> Moved(const std::vector<gp_Trsf>& placements, const gp_Pnt& point) {
    std::vector<gp_Pnt> moved;
    for (const gp_Trsf& t : placements)
        moved.push_back(point.Transformed(t));
    return moved;
}

// Points are compared by position in the list, so the order of placements is part of what is
// tested. A size mismatch returns from this helper before expected[i] could run past its end; the
// calling test carries on.
void ExpectPoints(const std::vector<gp_Pnt>& actual, const std::vector<gp_Pnt>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(actual[i].Distance(expected[i]), 1e-9);
    }
}

TEST(Patterns, MaterialBetweenSeparatesAddedAndRemovedMaterial) {
    const TopoDS_Shape boss =
        BRepAlgoAPI_Fuse(kPlate,
                         BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, 10), gp::DZ()), 5, 10).Shape())
            .Shape();
    // A side with no material is a null shape, not an empty solid. The boss is 10 high and the
    // plate 10 thick, so both cylinders have the volume kHole.
    const SeedMaterial added = MaterialBetween(kPlate, boss);
    ASSERT_FALSE(added.added.IsNull());
    EXPECT_TRUE(added.removed.IsNull());
    EXPECT_NEAR(VolumeOf(added.added), kHole, 1e-6);

    const SeedMaterial removed = MaterialBetween(kPlate, PlateWithHole(10, 10));
    EXPECT_TRUE(removed.added.IsNull());
    ASSERT_FALSE(removed.removed.IsNull());
    EXPECT_NEAR(VolumeOf(removed.removed), kHole, 1e-6);
}

TEST(Patterns, LinearPlacementsFillTheGridLessSkippedInstances) {
    // The count includes the seed, so three instances at 20 reach 40 beyond it.
    const LinearStep x{gp_Vec(1, 0, 0), 20, 3};
    const LinearStep y{gp_Vec(0, 1, 0), 25, 2};
    const gp_Pnt seed(10, 10, 0);
    // The seed has no placement of its own, which leaves 3 · 2 - 1 = 5. The list runs along x
    // first and then steps in y, unlike the numbering used for skipping.
    ExpectPoints(Moved(LinearPlacements(x, y, false, {}), seed),
                 {{30, 10, 0}, {50, 10, 0}, {10, 35, 0}, {30, 35, 0}, {50, 35, 0}});
    // Instance i along x and j along y is number i × 2 + j: 1 is (0, 1) and 5 is (2, 1).
    ExpectPoints(Moved(LinearPlacements(x, y, false, {1, 5}), seed), {{30, 10, 0}, {50, 10, 0}, {30, 35, 0}});
    // With the flag set, just the seed's row and column are filled; (30, 35) and (50, 35) drop
    // out.
    ExpectPoints(Moved(LinearPlacements(x, y, true, {}), seed), {{30, 10, 0}, {50, 10, 0}, {10, 35, 0}});
    ExpectPoints(Moved(LinearPlacements(x, LinearStep{}, false, {}), seed), {{30, 10, 0}, {50, 10, 0}});
}

TEST(Patterns, CircularPlacementsShareTheAngle) {
    const gp_Ax1 axis(gp_Pnt(50, 25, 0), gp::DZ());
    // A full turn is divided by the count, 2π / 4, because a last instance at 2π would fall on the
    // first. A partial angle has instances at both ends, so it is divided by one less: π / (3 -
    // 1). Without equal spacing the angle is already the step.
    EXPECT_NEAR(CircularStep(2 * M_PI, 4, true), M_PI / 2, 1e-12);
    EXPECT_NEAR(CircularStep(M_PI, 3, true), M_PI / 2, 1e-12);
    EXPECT_NEAR(CircularStep(0.3, 3, false), 0.3, 1e-12);
    ExpectPoints(Moved(CircularPlacements(axis, M_PI / 2, 4, {}), gp_Pnt(60, 25, 0)),
                 {{50, 35, 0}, {40, 25, 0}, {50, 15, 0}});
    // A negative step turns the other way. Number 2, the half turn to (40, 25), is skipped, and
    // number 3 at -270° ends at (50, 35).
    ExpectPoints(Moved(CircularPlacements(axis, -M_PI / 2, 4, {2}), gp_Pnt(60, 25, 0)),
                 {{50, 15, 0}, {50, 35, 0}});
}

TEST(Patterns, CurvePlacementsFollowThePath) {
    const TopoDS_Edge line = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)).Edge();
    const gp_Pnt origin(0, 0, 0);
    // Equal spacing ignores the distance of 0 and spreads the instances to the path's end: 100 /
    // (3 - 1) = 50.
    ExpectPoints(Moved(CurvePlacements(line, 3, 0, true, false, {}), origin), {{50, 0, 0}, {100, 0, 0}});
    ExpectPoints(Moved(CurvePlacements(line, 3, 30, false, false, {}), origin), {{30, 0, 0}, {60, 0, 0}});
    ExpectPoints(Moved(CurvePlacements(line, 3, 30, false, true, {1}), origin), {{-60, 0, 0}});
    // The third instance would need 120 of a path 100 long. The whole pattern is given up,
    // although the second at 60 would still fit.
    EXPECT_TRUE(CurvePlacements(line, 3, 60, false, false, {}).empty());

    // On a quarter circle of radius 10 about the origin, equal spacing puts the middle instance at 45°.
    const TopoDS_Edge arc =
        BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 10), 0, M_PI / 2).Edge();
    const double r = 10 / std::sqrt(2.0);
    ExpectPoints(Moved(CurvePlacements(arc, 3, 0, true, false, {}), gp_Pnt(10, 0, 0)),
                 {{r, r, 0}, {0, 10, 0}});
}

TEST(Patterns, CopiesOfSeedMaterialAddTheirVolumeAndMakeNewFaces) {
    const TopoDS_Shape seeded = PlateWithHole(10, 10);
    const SeedMaterial hole = MaterialBetween(kPlate, seeded);
    const std::vector<gp_Trsf> placements =
        LinearPlacements({gp_Vec(1, 0, 0), 20, 3}, {gp_Vec(0, 1, 0), 25, 2}, false, {});
    const std::optional<ShapeEdit> edit = CopyMaterial(seeded, {hole}, placements);
    ASSERT_TRUE(edit.has_value());
    // Five placements plus the seed already in the plate make six holes.
    EXPECT_NEAR(VolumeOf(edit->shape), 50000 - 6 * kHole, 1e-6);
    // Each hole is one cylindrical face; only the seed's is an image of the old body's faces.
    const TopoDS_Face seedWall = test::NearestFace(seeded, gp_Pnt(15, 10, 5));
    ASSERT_EQ(edit->images(seedWall).size(), 1u);
    EXPECT_TRUE(test::NearestFace(edit->shape, gp_Pnt(15, 10, 5)).IsSame(edit->images(seedWall)[0]));
    EXPECT_EQ(test::FaceCount(edit->shape), 12);

    const TopoDS_Shape bossed =
        BRepAlgoAPI_Fuse(kPlate,
                         BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, 10), gp::DZ()), 5, 10).Shape())
            .Shape();
    // Quarter turns about the plate's centre put two bosses beyond its sides, at (65, -15) and
    // (35, 65). They touch nothing, so the volumes still add up to four bosses.
    const std::optional<ShapeEdit> bosses =
        CopyMaterial(bossed, {MaterialBetween(kPlate, bossed)},
                     CircularPlacements(gp_Ax1(gp_Pnt(50, 25, 0), gp::DZ()), M_PI / 2, 4, {}));
    ASSERT_TRUE(bosses.has_value());
    EXPECT_NEAR(VolumeOf(bosses->shape), 50000 + 4 * kHole, 1e-6);

    // Seed material with neither an added nor a removed part leaves nothing to copy, and that is a
    // refusal, not an unchanged body.
    EXPECT_FALSE(CopyMaterial(seeded, {SeedMaterial{}}, placements).has_value());
}

TEST(Patterns, MirroredBodyIsMergedOrKeptApart) {
    const gp_Pln plane(gp_Pnt(100, 0, 0), gp::DX());
    const std::optional<MirroredBody> merged = MirrorBody(kPlate, plane, true);
    ASSERT_TRUE(merged.has_value());
    EXPECT_NEAR(VolumeOf(merged->body.shape), 100000, 1e-6);
    // The mirror plane is the plate's end face, so the halves meet there. Six faces mean that the
    // joint has vanished and the coplanar sides were joined into a single 200 × 50 × 10 box.
    EXPECT_EQ(test::FaceCount(merged->body.shape), 6);
    EXPECT_TRUE(merged->image.IsNull());

    const std::optional<MirroredBody> apart = MirrorBody(kPlate, gp_Pln(gp_Pnt(120, 0, 0), gp::DX()), false);
    ASSERT_TRUE(apart.has_value());
    EXPECT_NEAR(VolumeOf(apart->image), 50000, 1e-6);
    Bnd_Box box;
    BRepBndLib::Add(apart->image, box);
    // Mirroring sends x to 240 - x, so the plate from 0 to 100 becomes 140 to 240. The bounding
    // box is widened slightly by the shape's tolerance, which the margin of 1e-6 absorbs.
    EXPECT_NEAR(box.CornerMin().X(), 140, 1e-6);
    EXPECT_NEAR(box.CornerMax().X(), 240, 1e-6);
    // Kept apart, the original body is handed back as the same shape and the mirrored one travels
    // separately in image.
    EXPECT_TRUE(apart->body.shape.IsSame(kPlate));
}

} // namespace
} // namespace kv::host::builder
