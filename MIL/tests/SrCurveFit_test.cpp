// Line and circle fits through sample points.
#include "MIL/SrCurveFit.h"
#include "MIL/SrNumerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// n points of a circle of radius r about c in the plane spanned by the unit vectors e1 and e2,
// over the angle span from 0.
std::vector<mil_vector> Arc(mil_vector c, mil_vector e1, mil_vector e2, double r, int n, double span) {
    std::vector<mil_vector> points;
    for (int i = 0; i < n; ++i) {
        const double t = span * i / (n - 1);
        const double a = r * std::cos(t), b = r * std::sin(t);
        points.push_back({c.x + a * e1.x + b * e2.x, c.y + a * e1.y + b * e2.y, c.z + a * e1.z + b * e2.z});
    }
    return points;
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

} // namespace
