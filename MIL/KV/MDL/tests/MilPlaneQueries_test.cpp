// Planes, line-plane meeting points and the plane queries on faces, loops and bodies, over real
// host bodies.
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilPlaneQueries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/MilComList.h"
#include "host/builder/Builder.h"
#include "host/geometry/GeometryFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace mdl_test;
using kv::host::builder::PartBuilder;
using kv::host::builder::Sketch;
using kv::host::builder::SketchPlane;

TEST(MilPlane, NormalKeptAsGivenAndExtensionDeletedThroughBase) {
    const mil_plane plane({0, 0, 1}, {0, 0, 2});
    EXPECT_EQ(plane.normal.z, 2.0);
    EXPECT_DOUBLE_EQ(mil_plane_signed_distance(plane, {5, 5, 3}), 4.0); // 2 x 2: not normalised

    std::unique_ptr<mil_plane> extension = std::make_unique<mil_plane_extension>();
    EXPECT_EQ(static_cast<mil_plane_extension*>(extension.get())->flags, 0);
    EXPECT_TRUE(static_cast<mil_plane_extension*>(extension.get())->coedge == nullptr);
}

TEST(MilPlane, LineIntersection) {
    const mil_plane plane({0, 0, 1}, {0, 0, 1});
    struct Case {
        const char* name;
        mil_vector direction;
        mil_vector point;
        bool meets;
        mil_vector expected;
    };
    const Case cases[] = {
        {"tilted line", {1, 0, 1}, {0, 0, 0}, true, {1, 0, 1}},
        {"direction shorter than the tolerance", {0, 0, 5e-5}, {0, 0, 0}, false, {}},
        {"parallel line in the plane gives its own point", {1, 0, 0}, {3, 4, 1}, true, {3, 4, 1}},
        {"parallel line off the plane", {1, 0, 0}, {3, 4, 2}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mil_vector out{-7, -7, -7};
        EXPECT_EQ(mil_plane_line_intersection(plane, c.direction, c.point, &out), c.meets);
        if (c.meets)
            ExpectVector(out, c.expected);
    }
}

MDLBody ConeFrustum(double r0, double y0, double half_angle, double height) {
    const double r1 = r0 - height * std::tan(half_angle);
    return Revolved({{0, y0}, {r0, y0}, {r1, y0 + height}, {0, y0 + height}});
}

TEST(MilFacesSameSurface, CylindersConesAndPlanes) {
    const MDLFace cylinder = FirstOfKind(Cylinder(10.0), MIL_SURFACE_CONE);
    const MDLFace close = FirstOfKind(Cylinder(10.00005), MIL_SURFACE_CONE);
    const MDLFace apart = FirstOfKind(Cylinder(10.001), MIL_SURFACE_CONE);
    EXPECT_TRUE(mil_faces_same_surface(cylinder, close));
    EXPECT_FALSE(mil_faces_same_surface(cylinder, apart));

    // Two frusta 0.05 apart along one cone's axis lie on it only when their radii differ by
    // 0.05 tan(h).
    const double h = 0.3;
    const MDLFace low = FirstOfKind(ConeFrustum(0.03, 0.0, h, 0.01), MIL_SURFACE_CONE);
    const MDLFace high = FirstOfKind(ConeFrustum(0.03 - 0.05 * std::tan(h), 0.05, h, 0.01), MIL_SURFACE_CONE);
    const MDLFace wide =
        FirstOfKind(ConeFrustum(0.03 - 0.05 * std::tan(h) + 0.002, 0.05, h, 0.01), MIL_SURFACE_CONE);
    ASSERT_TRUE(low != nullptr && high != nullptr && wide != nullptr);
    EXPECT_TRUE(mil_faces_same_surface(low, high));
    EXPECT_FALSE(mil_faces_same_surface(low, wide));
    EXPECT_FALSE(mil_faces_same_surface(low, cylinder));

    // The top and bottom of a slab seen from the other side: one plane, opposite normals.
    const MDLBody block = BlockAt(0, 0, 0.01, 0.02, 0.02, 0.01);
    const MDLBody below = BlockAt(0.05, 0, 0.0, 0.02, 0.02, 0.01);
    const MDLFace bottom = FaceAt(block, 0.005, 0.005, 0.0);
    const MDLFace top_below = FaceAt(below, 0.055, 0.005, 0.0);
    const MDLFace top = FaceAt(block, 0.005, 0.005, 0.01);
    ASSERT_TRUE(bottom != nullptr && top_below != nullptr && top != nullptr);
    EXPECT_TRUE(mil_faces_same_surface(bottom, top_below));
    EXPECT_FALSE(mil_faces_same_surface(bottom, top));
}

MDLBody Built(const PartBuilder& part) {
    const kv::host::builder::BuildResult result =
        kv::host::builder::Regenerate(part.Features(), L"Default", L"");
    if (result.bodies.empty())
        return {};
    IBody2* body = kv::host::CreateTemporaryBody(result.bodies.front().shape, nullptr, L"");
    MDLBody holder(body);
    if (body)
        body->Release();
    return holder;
}

// A 0.04 square plate, z 0 to 0.01, with a 0.01 square pocket 0.004 deep in its top.
MDLBody PocketPlate() {
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(-0.02, -0.02, 0.02, 0.02), 0.01);
    part.Cut(L"Pocket", Sketch(SketchPlane::Front(0.01).Flipped()).Rectangle(-0.005, -0.005, 0.005, 0.005),
             0.004);
    return Built(part);
}

TEST(MilLoopOppositeFace, PocketOpeningGivesItsDepth) {
    const MDLBody plate = PocketPlate();
    const MDLFace top = FaceAt(plate, 0.015, 0.015, 0.01);
    ASSERT_TRUE(top != nullptr);
    mil_com_list outer, inner;
    mil_face_loop_lists(top, &outer, &inner);
    ASSERT_EQ(inner.GetCount(), 1);
    double depth = -1;
    ASSERT_TRUE(mil_loop_opposite_face_distance(MDLLoop(static_cast<ILoop*>(inner.GetAt(0))), &depth));
    EXPECT_NEAR(depth, 0.004, 1e-9);
    // Across the outer loop the side walls lead to the bottom: the plate's thickness.
    ASSERT_TRUE(mil_loop_opposite_face_distance(MDLLoop(static_cast<ILoop*>(outer.GetAt(0))), &depth));
    EXPECT_NEAR(depth, 0.01, 1e-9);
    // Every neighbour of a pocket wall leads on to the opposite wall: the pocket's width.
    const MDLFace wall = FaceAt(plate, 0.005, 0.0, 0.008);
    ASSERT_TRUE(wall != nullptr);
    ASSERT_TRUE(mil_loop_opposite_face_distance(mil_get_face_outer_loop(wall), &depth));
    EXPECT_NEAR(depth, 0.01, 1e-9);
    // A cylinder's side: its end circle leads across the cap back to the curved side.
    const MDLFace side = FirstOfKind(Cylinder(), MIL_SURFACE_CONE);
    ASSERT_TRUE(side != nullptr);
    EXPECT_FALSE(mil_loop_opposite_face_distance(mil_get_face_outer_loop(side), &depth));
}

TEST(MilBodyPlanarFaces, AxisListsFacingAndExtremes) {
    const MDLBody block = Block(); // 0.01 x 0.02 x 0.03
    mil_com_list x, y, z;
    mil_get_body_axis_planar_faces(block, &x, &y, &z);
    EXPECT_EQ(x.GetCount(), 2);
    EXPECT_EQ(y.GetCount(), 2);
    EXPECT_EQ(z.GetCount(), 2);

    // Pocket plate: the top is split by the pocket's opening yet stays one face; the pocket's
    // floor is one more plane facing z.
    mil_com_list px, py, pz;
    mil_get_body_axis_planar_faces(PocketPlate(), &px, &py, &pz);
    EXPECT_EQ(pz.GetCount(), 3);
    EXPECT_EQ(px.GetCount(), 4);

    mil_com_list facing;
    EXPECT_TRUE(mil_get_body_faces_normal_to(block, {0, 0, -2}, &facing));
    EXPECT_EQ(facing.GetCount(), 2);

    MDLFace high, low;
    mil_get_extreme_faces_along(block, &low, &high, {0, 0, 1});
    ASSERT_TRUE(high != nullptr && low != nullptr);
    const mil_box top = mil_face_box(high).value, bottom = mil_face_box(low).value;
    EXPECT_GT(top.z.low, bottom.z.high);
    EXPECT_NEAR(top.z.high - bottom.z.low, 0.03, 1e-9);

    MDLFace max, min;
    mil_get_extreme_faces_z(facing, &max, &min);
    EXPECT_TRUE(max == high.Get() || max == low.Get());
    EXPECT_TRUE(max != min);

    MDLFace closest;
    mil_get_closest_parallel_face(&closest, block, high);
    EXPECT_TRUE(closest == high);

    // One face only: both extremes; an empty list leaves the outputs as they were.
    mil_com_list one;
    one.Add(high.Get());
    MDLFace a, b;
    mil_get_extreme_faces_x(one, &a, &b);
    EXPECT_TRUE(a == high && b == high);
    mil_com_list none;
    mil_get_extreme_faces_x(none, &a, &b);
    EXPECT_TRUE(a == high && b == high);
}

TEST(MilWallHeight, BossAbovePlateAndBlockSides) {
    // The boss (r 0.005, z 0.005 to 0.01) meets the plate's top in a concave edge.
    const MDLBody plate = PlateWithBoss();
    const MDLFace top = FaceAt(plate, 0.015, 0.015, 0.005);
    const MDLFace boss = FirstOfKind(plate, MIL_SURFACE_CONE);
    ASSERT_TRUE(top != nullptr && boss != nullptr);
    EXPECT_NEAR(mil_get_wall_height(top, boss, MIL_WALL_ON_CONCAVE_EDGE, false), 0.005, 1e-9);
    EXPECT_EQ(mil_get_wall_height(top, boss, MIL_WALL_ON_CONVEX_EDGE, false), 0.0); // not a convex edge

    // A block's side stands on its bottom at a convex edge, the block's height above it.
    const MDLBody block = BlockAt(0, 0, 0.03, 0.01, 0.02, 0.03);
    const MDLFace bottom = FaceAt(block, 0.001, 0.001, 0.0);
    const MDLFace side = FaceAt(block, 0.005, 0.001, 0.01);
    ASSERT_TRUE(bottom != nullptr && side != nullptr);
    EXPECT_NEAR(mil_get_wall_height(bottom, side, MIL_WALL_ON_CONVEX_EDGE, false), 0.03, 1e-9);
    EXPECT_NEAR(mil_get_wall_height(bottom, side, MIL_WALL_ON_CONVEX_EDGE, true), 0.03, 1e-9);
    EXPECT_EQ(mil_get_wall_height(bottom, side, MIL_WALL_ON_CONCAVE_EDGE, false), 0.0);
    // Faces that do not meet.
    EXPECT_EQ(mil_get_wall_height(bottom, FaceAt(block, 0.001, 0.001, 0.03), MIL_WALL_ON_CONVEX_EDGE, false),
              0.0);
}

} // namespace
