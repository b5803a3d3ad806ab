// Line and circle fits through sample points.
#include "MIL/SrCurveFit.h"
#include "MIL/SrNumerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// n points of the ellipse c + a cos t e1 + b sin t e2 for t over span.
std::vector<mil_vector> EllipseArc(mil_vector c, mil_vector e1, mil_vector e2, double a, double b, int n,
                                   double span) {
    std::vector<mil_vector> points;
    for (int i = 0; i < n; ++i) {
        const double t = span * i / (n - 1);
        const double x = a * std::cos(t), y = b * std::sin(t);
        points.push_back({c.x + x * e1.x + y * e2.x, c.y + x * e1.y + y * e2.y, c.z + x * e1.z + y * e2.z});
    }
    return points;
}

// n points of a circle of radius r about c in the plane spanned by the unit vectors e1 and e2,
// over the angle span from 0.
std::vector<mil_vector> Arc(mil_vector c, mil_vector e1, mil_vector e2, double r, int n, double span) {
    return EllipseArc(c, e1, e2, r, r, n, span);
}

TEST(SrFitLine, PointsOnOneLineGiveItsDirection) {
    const double s = 1.0 / std::sqrt(3.0);
    const struct {
        const char* name;
        std::vector<mil_vector> points;
        bool fits;
    } cases[] = {
        {"two points", {{0, 0, 0}, {1, 2, 3}}, true},
        {"a line with a repeated point",
         {{1, 1, 1}, {2, 2, 2}, {2, 2, 2}, {3, 3, 3}, {5, 5, 5}, {6, 6, 6}},
         true},
        {"closing back on the first point", {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}, true},
        {"one point off the line", {{0, 0, 0}, {1, 1, 1}, {2, 2.01, 2}, {3, 3, 3}, {4, 4, 4}}, false},
        {"all points equal", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, false},
        {"one point", {{1, 1, 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mil_vector root{7, 7, 7}, direction{7, 7, 7};
        EXPECT_EQ(SrFitLine(c.points.data(), static_cast<int>(c.points.size()), &root, &direction), c.fits);
        if (!c.fits || c.points.size() < 6)
            continue;
        // Longer samples take their root and direction from the inner points.
        EXPECT_EQ(root.x, 2.0);
        EXPECT_NEAR(direction.x, s, 1e-12);
        EXPECT_NEAR(direction.y, s, 1e-12);
    }
}

TEST(SrFitCircle, PointsOnOneCircleGiveCentreRadiusAndNormal) {
    const double s = 1.0 / std::sqrt(2.0);
    const mil_vector centre{1, 2, 3}, e1{s, s, 0}, e2{0, 0, 1};
    std::vector<mil_vector> off = Arc(centre, e1, e2, 2.0, 12, 3.0);
    off[5].z += 0.01;
    const struct {
        const char* name;
        std::vector<mil_vector> points;
        bool fits;
    } cases[] = {
        {"a full circle", Arc(centre, e1, e2, 2.0, 20, 2 * M_PI), true},
        {"a quarter arc", Arc(centre, e1, e2, 2.0, 6, M_PI / 2), true},
        {"one point off the circle", off, false},
        {"collinear points", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, false},
        {"two points", {{0, 0, 0}, {1, 1, 1}}, false},
        {"radius above 1e6", Arc(centre, e1, e2, 2e6, 8, 0.5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mil_vector o{7, 7, 7}, radius{7, 7, 7}, normal{7, 7, 7};
        EXPECT_EQ(SrFitCircle(c.points.data(), static_cast<int>(c.points.size()), &o, &radius, &normal),
                  c.fits);
        if (!c.fits) {
            EXPECT_EQ(o.x, 7.0);
            continue;
        }
        EXPECT_NEAR(o.x, centre.x, 1e-9);
        EXPECT_NEAR(o.y, centre.y, 1e-9);
        EXPECT_NEAR(o.z, centre.z, 1e-9);
        EXPECT_NEAR(mil_vector_length(&radius), 2.0, 1e-9);
        // The radius vector runs to the first point; the normal is the plane's (either sense).
        EXPECT_NEAR(radius.x, c.points[0].x - centre.x, 1e-9);
        EXPECT_NEAR(std::fabs(normal.x), s, 1e-9);
        EXPECT_NEAR(std::fabs(normal.y), s, 1e-9);
        EXPECT_NEAR(normal.z, 0.0, 1e-9);
    }
}

TEST(SrFitEllipse, PointsOnOneEllipseGiveCentreAxesAndPlane) {
    const double s = 1.0 / std::sqrt(2.0);
    const mil_vector centre{0.01, 0.02, 0.03}, e1{s, 0, s}, e2{0, 1, 0};
    std::vector<mil_vector> off = EllipseArc(centre, e1, e2, 0.02, 0.01, 20, 4.5);
    off[7].y += 1e-4;
    const struct {
        const char* name;
        std::vector<mil_vector> points;
        bool fits;
    } cases[] = {
        {"a tilted ellipse", EllipseArc(centre, e1, e2, 0.02, 0.01, 20, 4.5), true},
        {"one point off it", off, false},
        {"five points", EllipseArc(centre, e1, e2, 0.02, 0.01, 5, 4.5), false},
        {"a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mil_vector o{7, 7, 7}, axis{7, 7, 7}, normal{7, 7, 7};
        double ratio = 7;
        EXPECT_EQ(
            SrFitEllipse(c.points.data(), static_cast<int>(c.points.size()), &o, &axis, &normal, &ratio),
            c.fits);
        if (!c.fits)
            continue;
        EXPECT_NEAR(mil_vector_distance(&o, &centre), 0.0, 1e-9);
        const double a = mil_vector_length(&axis);
        // The first axis is the conic's first principal axis, which may be either semi-axis.
        EXPECT_NEAR(std::fmin(a, a * ratio), 0.01, 1e-9);
        EXPECT_NEAR(std::fmax(a, a * ratio), 0.02, 1e-9);
        EXPECT_NEAR(std::fabs(mil_vector_dot(&normal, &e1)), 0.0, 1e-9);
        EXPECT_NEAR(std::fabs(mil_vector_dot(&normal, &e2)), 0.0, 1e-9);
    }
}

TEST(SrFitParabola, PointsOnOneParabolaGiveItsVertex) {
    // y = x^2 in the plane z = 2.
    std::vector<mil_vector> points;
    for (int i = 0; i < 20; ++i) {
        const double x = -0.5 + i / 19.0;
        points.push_back({x, x * x, 2});
    }
    mil_vector axis_point, vertex, normal;
    ASSERT_TRUE(SrFitParabola(points.data(), 20, &axis_point, &vertex, &normal));
    EXPECT_NEAR(vertex.x, 0.0, 1e-6);
    EXPECT_NEAR(vertex.y, 0.0, 1e-6);
    EXPECT_NEAR(vertex.z, 2.0, 1e-9);
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-9);
    // The axis point lies on the parabola's axis.
    EXPECT_NEAR(axis_point.x, 0.0, 1e-6);

    // A circle is no parabola.
    const mil_vector e1{1, 0, 0}, e2{0, 1, 0};
    const std::vector<mil_vector> arc = Arc({0, 0, 0}, e1, e2, 1.0, 20, 3.0);
    EXPECT_FALSE(SrFitParabola(arc.data(), 20, &axis_point, &vertex, &normal));
}

} // namespace
