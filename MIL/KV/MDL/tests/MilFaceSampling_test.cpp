// Radial distance sampling of faces about an axis, the boundary polygon in parameter space and
// its crossing test, over real host bodies.
#include "MIL/KV/MDL/MilFaceSampling.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mdl_test;

const mil_vector kOrigin{0, 0, 0};
const mil_vector kUp{0, 0, 1};

struct Boundary {
    double* u = nullptr;
    double* v = nullptr;
    int n = 0;
    ~Boundary() {
        delete[] u;
        delete[] v;
    }
};

TEST(MilFaceSampling, CylinderAboutItsAxisGivesItsRadiusPlusTheFlatnessBound) {
    const MDLFace face = FirstOfKind(Cylinder(), MIL_SURFACE_CONE); // r 0.01, z 0 to 0.02
    ASSERT_TRUE(face != nullptr);
    double distance = -1, pair[2] = {-1, -1};
    ASSERT_TRUE(mil_face_axis_max_distance(face, kOrigin, kUp, &distance, pair));
    // The flatness stop needs a patch flatter than 1e-4 - T = 0: the bound stays 1e-4.
    EXPECT_NEAR(distance, 0.01 + 1e-4, 1e-7);
    EXPECT_NEAR(pair[0], 0.0, 1e-9);
    EXPECT_NEAR(pair[1], 0.02, 1e-9);

    int grid = 4;
    ASSERT_TRUE(mil_face_segment_max_distance(face, kOrigin, kUp, {0, 0, 0.005}, {0, 0, 0.015}, false, &grid,
                                              &distance));
    EXPECT_EQ(grid, 32);
    EXPECT_NEAR(distance, 0.01 + 1e-4, 1e-7);

    // An axis moved 0.003 sideways: the far side of the cylinder is 0.013 away.
    ASSERT_TRUE(mil_face_axis_max_distance(face, {0.003, 0, 0}, kUp, &distance, pair));
    EXPECT_NEAR(distance, 0.013 + 1e-4, 1e-6);
}

TEST(MilFaceSampling, SegmentBeyondTheFaceAndZeroDirectionGiveFalse) {
    const MDLFace face = FirstOfKind(Cylinder(), MIL_SURFACE_CONE);
    const mil_vector a{0, 0, 0.05}, b{0, 0, 0.06};
    double distance = -1, pair[2], bins[4], positions[4];
    int grid = 32;
    EXPECT_FALSE(mil_face_segment_max_distance(face, kOrigin, kUp, a, b, false, &grid, &distance));
    EXPECT_FALSE(mil_face_axis_distance_profile(face, kOrigin, kUp, a, b, false, 32, 4, bins, positions));
    EXPECT_EQ(distance, -1);

    const mil_vector zero{0, 0, 0};
    EXPECT_FALSE(mil_face_axis_max_distance(face, kOrigin, zero, &distance, pair));
    EXPECT_FALSE(mil_face_segment_max_distance(face, kOrigin, zero, kOrigin, kUp, false, &grid, &distance));
    EXPECT_FALSE(mil_face_segment_min_distance(face, kOrigin, zero, kOrigin, kUp, false, &grid, &distance));
    EXPECT_FALSE(
        mil_face_axis_distance_profile(face, kOrigin, zero, kOrigin, kUp, false, 32, 4, bins, positions));
    EXPECT_FALSE(mil_face_axis_max_distance(MDLFace(), kOrigin, kUp, &distance, pair));
}

TEST(MilFaceSampling, ProfileFillsEveryBinOrFails) {
    const MDLFace face = FirstOfKind(Cylinder(), MIL_SURFACE_CONE);
    const mil_vector a{0, 0, 0}, b{0, 0, 0.02};
    double bins[40], positions[40];
    ASSERT_TRUE(mil_face_axis_distance_profile(face, kOrigin, kUp, a, b, false, 32, 4, bins, positions));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(bins[i], 0.01, 1e-9);
        EXPECT_GE(positions[i], 0.005 * i);
        EXPECT_LE(positions[i], 0.005 * (i + 1) + 1e-9);
    }
    // 33 sampled heights cannot fill 40 bins.
    EXPECT_FALSE(mil_face_axis_distance_profile(face, kOrigin, kUp, a, b, false, 32, 40, bins, positions));
    EXPECT_FALSE(mil_face_axis_distance_profile(face, kOrigin, kUp, a, b, false, 32, 1, bins, positions));
}

TEST(MilFaceSampling, BoundaryPolygonsAndTheInsideTest) {
    // A block face: four lines and the closing point.
    const MDLFace side = FirstOfKind(Block(), MIL_SURFACE_PLANE);
    Boundary square;
    mil_face_uv_boundary(side, &square.u, &square.v, &square.n);
    EXPECT_EQ(square.n, 5);
    ASSERT_TRUE(square.u != nullptr);
    EXPECT_EQ(square.u[4], square.u[0]);
    EXPECT_EQ(square.v[4], square.v[0]);

    // The plate's top: the hole's circle adds ten points and its own closing point, inner loops
    // only when asked for.
    const MDLFace top = FaceAt(PlateWithHole(), 0.015, 0.015, 0.005);
    ASSERT_TRUE(top != nullptr);
    Boundary outer, all;
    mil_face_uv_boundary(top, &outer.u, &outer.v, &outer.n);
    mil_face_uv_boundary(top, &all.u, &all.v, &all.n, true);
    EXPECT_EQ(outer.n, 5);
    ASSERT_EQ(all.n, 17);
    EXPECT_EQ(all.u[15], all.u[5]); // the hole closes on its own first point
    EXPECT_EQ(all.u[16], all.u[0]); // and leads back to the first: the bridge is crossed twice

    const double us[] = {0, 1, 1, 0, 0}, vs[] = {0, 0, 1, 1, 0};
    struct Case {
        const char* name;
        double u, v;
        const double* pu;
        int n;
        bool inside;
    };
    const Case cases[] = {{"inside", 0.5, 0.5, us, 5, true},
                          {"right of it", 1.5, 0.5, us, 5, false},
                          {"above its v range", 0.5, 1.5, us, 5, false},
                          {"one point", 5, 5, us, 1, true},
                          {"no arrays", 5, 5, nullptr, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mil_uv_point_in_polygon(c.u, c.v, c.pu, vs, c.n), c.inside);
    }
}

TEST(MilFaceSampling, InsideFlagWithHolesSkipsPointsInTheHole) {
    // The plate's top about the z axis through its hole (r 0.005).
    const MDLFace top = FaceAt(PlateWithHole(), 0.015, 0.015, 0.005);
    ASSERT_TRUE(top != nullptr);
    const mil_vector a{0, 0, -1}, b{0, 0, 1};
    int grid = 32;
    double everywhere = -1, outside_hole = -1;
    ASSERT_TRUE(mil_face_segment_min_distance(top, kOrigin, kUp, a, b, false, &grid, &everywhere));
    ASSERT_TRUE(mil_face_segment_min_distance(top, kOrigin, kUp, a, b, true, &grid, &outside_hole, true));
    EXPECT_LT(everywhere, 0.001);
    EXPECT_GT(outside_hole, 0.0047); // the hole's polygon cuts its arcs by chords
    EXPECT_LT(outside_hole, 0.0065);

    // Outer loops only: the hole's samples count.
    double outer_only = -1;
    ASSERT_TRUE(mil_face_segment_min_distance(top, kOrigin, kUp, a, b, true, &grid, &outer_only));
    EXPECT_LT(outer_only, 0.001);
}

TEST(MilFaceSampling, ZeroWidthBoxSamplesOneLineAndStops) {
    const MDLFace face = FirstOfKind(Cylinder(), MIL_SURFACE_CONE);
    double bounds[4];
    ASSERT_EQ(face.GetUVBounds(bounds).status, MIL_OK);
    const double line[4] = {bounds[0], bounds[0], bounds[2], bounds[3]};
    double flatness = 1e-4, out = -1;
    mil_face_refine_axis_distance(face, line, 32, &flatness, kOrigin, kUp, &out);
    EXPECT_NEAR(out, 0.01, 1e-9);
    const double point[4] = {bounds[0], bounds[0], bounds[2], bounds[2]};
    mil_face_refine_axis_distance(face, point, 32, &flatness, kOrigin, kUp, &out);
    EXPECT_NEAR(out, 0.01, 1e-9);
    // A grid of one step cannot shrink its box: the refinement still ends.
    mil_face_refine_axis_distance(face, bounds, 1, &flatness, kOrigin, kUp, &out);
    EXPECT_NEAR(out, 0.01, 1e-9);
}

} // namespace
