/*
 * Checks the intersection and coincidence routines for lines, planes, circles and spheres on cases
 * that can be worked out by hand. Lines are given as a point and a direction, planes as a point
 * and a normal. Each routine reports through its return value whether, or how often, the shapes
 * meet, and writes points through its output pointers. Tests read those outputs after checking the
 * return value, since a refusal may leave them as they were. Degenerate input such as a zero
 * normal or radius counts as no hit.
 */
#include "MIL/MilLines.h"
#include "MIL/MilOptions.h"
#include "MIL/tests/MilTestUtil.h"

#include <memory>

// Both points come first, then both directions. The x axis and the line through (5, -3, 0) along y
// cross at (5, 0, 0). Lifting that line by 1 in z makes the two skew, and giving both the
// direction x makes them parallel; either way the call refuses.
TEST(MilLines, LineCrossingsMeetOrRefuse) {
    const mil_vector origin = {0, 0, 0}, x = {1, 0, 0}, y = {0, 1, 0};
    const mil_vector p_meets = {5, -3, 0}, p_skew = {5, -3, 1};
    mil_vector point = {9, 9, 9};
    ASSERT_TRUE(mil_lines_intersect(&origin, &p_meets, &x, &y, &point));
    EXPECT_TRUE(VectorNear(point, {5, 0, 0}));
    EXPECT_FALSE(mil_lines_intersect(&origin, &p_skew, &x, &y, &point));
    EXPECT_FALSE(mil_lines_intersect(&origin, &p_meets, &x, &x, &point));

    const mil_vector near = {7, 0.00005, 0}, minus_x = {-1, 0, 0};
    // The opposite direction still describes the same line, and the offset of 5e-5 is within the
    // tolerance of 1e-4. The x distance of 7 runs along the line and does not count.
    EXPECT_TRUE(mil_lines_coincident(&origin, &x, &near, &minus_x, 1e-4));
    EXPECT_FALSE(mil_lines_coincident(&origin, &x, &near, &y, 1e-4));
}

TEST(MilLines, LineAndPlane) {
    const mil_vector p = {0, 0, 5}, down = {0, 0, -1}, across = {1, 0, 0}, origin = {0, 0, 0}, z = {0, 0, 1};
    mil_vector point;
    ASSERT_EQ(mil_line_plane_intersect(&p, &down, &origin, &z, &point), 1);
    EXPECT_TRUE(VectorNear(point, {0, 0, 0}));
    // A line parallel to the plane has no single crossing point, so the count is 0.
    EXPECT_EQ(mil_line_plane_intersect(&p, &across, &origin, &z, &point), 0);
    const mil_vector slanted = {0.6, 0, -0.8};
    // The height 5 falls by 0.8 per unit, so the plane is reached after 6.25 units, at x = 0.6 *
    // 6.25 = 3.75.
    ASSERT_EQ(mil_line_plane_intersect(&p, &slanted, &origin, &z, &point), 1);
    EXPECT_TRUE(VectorNear(point, {3.75, 0, 0}, 1e-12));

    const mil_vector zero = {0, 0, 0};
    // A zero normal makes every distance come out as 0, so a plain distance test would accept any
    // point. It has to be refused explicitly.
    EXPECT_FALSE(mil_point_on_plane(&p, &origin, &zero));
    EXPECT_TRUE(mil_point_on_plane(&across, &origin, &z));
    EXPECT_TRUE(mil_point_on_line(&p, &down, &origin));
    // The point lies 2e-4 beside the z axis: too far for the fixed tolerance of mil_point_on_line,
    // but within the 3e-4 passed to mil_point_near_line.
    const mil_vector off = {0, 2e-4, 3};
    EXPECT_FALSE(mil_point_on_line(&off, &down, &origin));
    EXPECT_TRUE(mil_point_near_line(&off, &down, &origin, 3e-4));
}

TEST(MilLines, PlanePlaneGivesTheCommonLine) {
    const mil_vector origin = {0, 0, 0}, z = {0, 0, 1}, x_at_1 = {1, 0, 0}, x = {1, 0, 0};
    mil_vector point, direction;
    ASSERT_EQ(mil_plane_plane_intersect(&origin, &x_at_1, &z, &x, &point, &direction), 1);
    // Any point of the common line is a valid answer, so y is left unchecked; x and z are fixed by
    // the two planes.
    EXPECT_NEAR(point.x, 1.0, 1e-12);
    EXPECT_NEAR(point.z, 0.0, 1e-12);
    EXPECT_TRUE(VectorNear(direction, {0, 1, 0})); // z cross x
    // Both points lie in z = 0 and both normals are z, so this is one plane given twice. It has no
    // single common line and yields 0.
    EXPECT_EQ(mil_plane_plane_intersect(&origin, &x_at_1, &z, &z, &point, &direction), 0);
}

// The unit circle lies in z = 0 and is cut by the plane x = plane_x. At 1 the plane touches it in
// one point, at 0.5 it cuts at y = ±0.866, and at 2 it misses. A point is checked by its x and by
// its distance of 1 from the centre.
TEST(MilLines, CircleAgainstPlaneCountsItsPoints) {
    const mil_vector origin = {0, 0, 0}, z = {0, 0, 1}, x = {1, 0, 0};
    const double r = 1.0;
    struct Case {
        double plane_x;
        int count;
    } cases[] = {{1.0, 1}, {0.5, 2}, {2.0, 0}};
    for (const auto& c : cases) {
        const mil_vector at = {c.plane_x, 0, 0};
        mil_vector points[2];
        EXPECT_EQ(mil_circle_plane_intersect(&origin, &r, &z, &at, &x, points), c.count) << c.plane_x;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_NEAR(points[i].x, c.plane_x, 1e-12);
            EXPECT_NEAR(mil_vector_length(&points[i]), 1.0, 1e-12);
        }
    }
    const double zero_radius = 0.0;
    mil_vector points[2];
    // The centre lies on the plane, but a circle of radius zero, like a null radius, still yields
    // no point.
    EXPECT_EQ(mil_circle_plane_intersect(&origin, &zero_radius, &z, &origin, &x, points), 0);
    EXPECT_EQ(mil_circle_plane_intersect(&origin, nullptr, &z, &origin, &x, points), 0);
}

TEST(MilLines, LineThroughSphere) {
    const mil_vector origin = {0, 0, 0}, x = {1, 0, 0}, touching = {0, 1, 0}, missing = {0, 2, 0};
    const double r = 1.0;
    int count = 0;
    mil_vector* raw = nullptr;
    ASSERT_TRUE(mil_line_sphere_intersect(&origin, &x, &origin, &r, &count, &raw));
    // The routine hands over an array that the caller must free with delete[], hence the
    // unique_ptr for arrays. The point farther along the direction comes first.
    std::unique_ptr<mil_vector[]> points(raw);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(VectorNear(points[0], {1, 0, 0}));
    EXPECT_TRUE(VectorNear(points[1], {-1, 0, 0}));

    ASSERT_TRUE(mil_line_sphere_intersect(&touching, &x, &origin, &r, &count, &raw));
    points.reset(raw);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(VectorNear(points[0], {0, 1, 0}));

    count = -1;
    EXPECT_FALSE(mil_line_sphere_intersect(&missing, &x, &origin, &r, &count, &raw));
    // A miss leaves the caller's count untouched, so the return value has to be tested before
    // count is used.
    EXPECT_EQ(count, -1);
    const double zero = 0.0;
    EXPECT_FALSE(mil_line_sphere_intersect(&origin, &x, &origin, &zero, &count, &raw));
}

// Solves w = s·x + t·diag. From y follows t = 4 / 0.8 = 5, and then s = 2 - 5 * 0.6 = -1. A vector
// outside the plane of the two directions is refused.
TEST(MilLines, DecomposeAlongTwoDirections) {
    const mil_vector x = {1, 0, 0}, diag = {0.6, 0.8, 0}, w = {2, 4, 0};
    double s = 0, t = 0;
    ASSERT_TRUE(mil_vector_decompose(&w, &x, &diag, &s, &t));
    EXPECT_NEAR(s * 1 + t * 0.6, 2, 1e-12);
    EXPECT_NEAR(t * 0.8, 4, 1e-12);
    const mil_vector out_of_plane = {0, 0, 1};
    EXPECT_FALSE(mil_vector_decompose(&out_of_plane, &x, &diag, &s, &t));
    s = t = 42;
    // True does not prove that s and t were set: for parallel directions both keep their old
    // values, so callers must initialise them.
    EXPECT_TRUE(mil_vector_decompose(&w, &x, &x, &s, &t)); // same direction: nothing written
    EXPECT_EQ(s, 42);
}

TEST(MilLines, PlanesCoincideOnlyFacingTheSameWay) {
    // The option is global state, so the test sets its starting value itself and restores the
    // defaults at the end.
    mil_set_option(MIL_OPTION_FINE_PLANES, 0);
    const mil_plane a = {{0, 0, 1}, {0, 0, 1}};
    mil_plane reversed;
    EXPECT_EQ(mil_plane_reversed(a, &reversed), &reversed);
    EXPECT_TRUE(VectorNear(reversed.point, a.point));
    EXPECT_TRUE(VectorNear(reversed.normal, {0, 0, -1}));
    EXPECT_FALSE(mil_plane_coincident(a, reversed));
    // Moving the point by 5 and -3 stays inside the plane and does not matter. Only the offset
    // along the normal counts: 5e-7 is accepted and 2e-6 is not.
    EXPECT_TRUE(mil_plane_coincident(a, {{5, -3, 1 + 5e-7}, {0, 0, 1}}));
    EXPECT_FALSE(mil_plane_coincident(a, {{5, -3, 1 + 2e-6}, {0, 0, 1}}));
    // Normals 5e-9 apart: only the loose normal tolerance of option 1 accepts them.
    const mil_plane tilted = {{0, 0, 1}, {5e-9, 0, 1}};
    EXPECT_FALSE(mil_plane_coincident(a, tilted));
    mil_set_option(MIL_OPTION_FINE_PLANES, 1);
    EXPECT_TRUE(mil_plane_coincident(a, tilted));
    mil_reset_options();
}
