/*
 * Checks the geometry toolkit, the point and vector operators and the plane frame against worked
 * values, mostly in tables of named cases that a loop feeds to the function under test. Several
 * toolkit functions have a slower plain form and a quicker one, chosen by a last bool argument or
 * a separate name. Those tests run both on the same input and demand one answer, with inputs
 * gathered where a comparison turns. They also count the answers that came up, so a test whose
 * inputs miss the interesting range fails instead of passing empty. Random inputs come from fixed
 * seeds, so a failing case number means the same input on the next run.
 */
#include "MeshFixtures.h"

#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

/// A named point and triangle, for the tables that compare a test's four-wide form with its form a
/// number at a time.
struct PointAndTriangle {
    const char* name;
    double p[3], a[3], b[3], c[3];
};

/// Numbers drawn the same way on every run.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        // Unsigned arithmetic wraps modulo 2^64, which this recurrence relies on. The low bits of
        // such a generator repeat after short periods, so callers shift them away. Uniform keeps
        // the top 53 bits and divides by 2^53, so its greatest result is 1 - 2^-53 and 1 itself is
        // never returned.
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return m_state;
    }
    /// Evenly from [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

private:
    std::uint64_t m_state;
};

TEST(PointVector, NearIsStrictWithinOneHundredThousandth) {
    // The bound itself is excluded: a gap of 0.00001 is not near, while 0.0000099 is.
    EXPECT_EQ(IsNear(dntklPoint(0, 0, 0), dntklPoint(0.00001, 0, 0)), 0);
    EXPECT_EQ(IsNear(dntklPoint(0, 0, 0), dntklPoint(0.0000099, 0, 0)), 1);
    // IsEqual is tighter than IsNear: the same pair, a millionth apart in x and in y, is near but
    // not equal.
    EXPECT_EQ(IsEqual(dntklPoint(1e-6, -1e-6, 0), dntklPoint(0, 0, 0)), 0);
    EXPECT_EQ(IsNear(dntklPoint(1e-6, -1e-6, 0), dntklPoint(0, 0, 0)), 1);
}

TEST(PointVector, NormalizeChangesTheOperandAndCrossFollowsTheRightHand) {
    dntklVector v(3, 0, 4);
    // The operand is normalised in place as well as returned: (3, 0, 4) has length 5, so v itself
    // becomes (0.6, 0, 0.8). A caller that still needs the old length must take it first.
    const dntklVector unit = Normalize(v);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
    EXPECT_DOUBLE_EQ(unit.x, 0.6);
    const dntklVector c = Cross(dntklVector(1, 0, 0), dntklVector(0, 1, 0));
    EXPECT_EQ(c.x, 0.0);
    EXPECT_EQ(c.y, 0.0);
    EXPECT_EQ(c.z, 1.0);
}

TEST(Toolkit, UnitCrossOfNearlyParallelVectorsIsZero) {
    const double a[3] = {1, 0, 0}, b[3] = {1, 0.000001, 0};
    // The sevens show whether the output is written. On a zero answer it keeps its old content, so
    // callers must look at the return value before they read the vector.
    double out[3] = {7, 7, 7};
    EXPECT_EQ(dntkl::UnitCross(a, b, out), 0);
    EXPECT_EQ(out[0], 7.0);
}

TEST(Toolkit, AngleBetweenAnswersItsSnappedValues) {
    const double x[3] = {1, 0, 0}, nearX[3] = {1, 0.00005, 0}, minusX[3] = {-1, 0, 0}, y[3] = {0, 1, 0};
    const double zero[3] = {0, 0, 0};
    // These two use exact equality on purpose: nearX is about 0.003 degrees off the x axis, yet
    // the answer must be 0 itself and not merely something small.
    EXPECT_EQ(dntkl::AngleBetween(x, nearX), 0.0);
    EXPECT_EQ(dntkl::AngleBetween(x, minusX), 180.0);
    EXPECT_NEAR(dntkl::AngleBetween(x, y), 90.0, 1e-12);
    // A zero-length operand has no direction: the sentinel instead of a division by zero.
    EXPECT_NEAR(dntkl::AngleBetween(zero, x), -57.29578, 1e-5);
}

TEST(Toolkit, PlaneSideTreatsFiveBillionthsAsOnThePlane) {
    const double p[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    // The tolerance lies between the two heights used: 5e-9 from the plane counts as on it, 2e-8
    // does not, on either side.
    const double on[3] = {3, 4, 5e-9}, above[3] = {0, 0, 2e-8}, below[3] = {0, 0, -2e-8};
    EXPECT_EQ(dntkl::PlaneSide(p, n, on), 0);
    EXPECT_EQ(dntkl::PlaneSide(p, n, above), 1);
    EXPECT_EQ(dntkl::PlaneSide(p, n, below), -1);
}

struct DistanceCase {
    const char* region;
    double p[3], a[3], b[3], c[3];
    // The nearest point of the triangle to p, and below it the squared length between the two. For
    // "1 far edge" that is (1, 1, 0) to (0.5, 0.5, 0), which gives 0.25 + 0.25 = 0.5.
    double closest[3];
    double squared;
};

TEST(Toolkit, PointTriangleDistanceCoversEveryRegion) {
    // The obtuse row is the subtle one. With b at (1, 0) and c at (-1, 1), the point (0.5, -1) is
    // -0.5 of ab plus -1 of ac, so it is behind both edges as seen from a. The nearest point is
    // still (0.5, 0) on edge ab, so two negative parameters do not by themselves mean corner a.
    const std::vector<DistanceCase> cases = {
        {"0 inside", {0.25, 0.25, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25, 0.25, 0}, 1.0},
        {"1 far edge", {1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0.5, 0}, 0.5},
        {"2 corner c", {-1, 2, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, 2.0},
        {"3 edge ac", {-1, 0.5, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0.5, 0}, 1.0},
        {"4 corner a", {-1, -1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 2.0},
        {"4 obtuse", {0.5, -1, 0}, {0, 0, 0}, {1, 0, 0}, {-1, 1, 0}, {0.5, 0, 0}, 1.0},
        {"5 edge ab", {0.5, -1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0, 0}, 1.0},
        {"6 corner b", {2, -1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, 2.0},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.region);
        double closest[3];
        EXPECT_NEAR(dntkl::PointTriangleDistanceSquared(c.p, c.a, c.b, c.c, closest), c.squared, 1e-12);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(closest[i], c.closest[i], 1e-12);
    }
}

TEST(Toolkit, PointInPolygonCountsTheBoundaryWithinItsTolerance) {
    // Four corners as flat x, y pairs; the function takes the number of corners, not of values.
    const double square[] = {0, 0, 1, 0, 1, 1, 0, 1};
    struct Case {
        double p[2];
        int inside;
    };
    // The boundary counts as inside, corners included. Above the top edge, 5e-10 is still within
    // the tolerance and a millionth is not.
    const Case cases[] = {
        {{1, 1}, 1},          {{0.5, 0.5}, 1}, {{1.5, 0.5}, 0}, {{0.5, 1.0000000005}, 1},
        {{0.5, 1.000001}, 0}, {{0, 0.5}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dntkl::IsPointInPolygon2d(square, 4, c.p), c.inside) << c.p[0] << ", " << c.p[1];
}

TEST(Toolkit, SegmentIntersectionFindsOverlapsAndCrossings) {
    struct Case {
        double p0[2], p1[2], q0[2], q1[2];
        int count;
        double first[2], second[2];
    };
    // The count tells how many output points are meaningful. Collinear segments from 0 to 2 and
    // from 1 to 3 share a stretch and give its two ends, 1 and 2. Collinear segments that only
    // touch, as in the last row, give one point and not the same point twice.
    const Case cases[] = {
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, 2, {1, 0}, {2, 0}},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, 0, {0, 0}, {0, 0}},
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1}, {0, 0}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, 0, {0, 0}, {0, 0}},
        {{0, 0}, {1, 0}, {1, 0}, {2, 0}, 1, {1, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        double out[2] = {0, 0}, out2[2] = {0, 0};
        ASSERT_EQ(dntkl::IntersectSegments2d(c.p0, c.p1, c.q0, c.q1, out, out2), c.count);
        // Only as many points are compared as the count promises; the zeros that fill the
        // remaining columns of the table are not expectations.
        if (c.count >= 1) {
            EXPECT_NEAR(out[0], c.first[0], 1e-12);
            EXPECT_NEAR(out[1], c.first[1], 1e-12);
        }
        if (c.count == 2) {
            EXPECT_NEAR(out2[0], c.second[0], 1e-12);
            EXPECT_NEAR(out2[1], c.second[1], 1e-12);
        }
    }
}

TEST(Toolkit, TriangleBoxOverlapSeparatesOnlyBeyondItsSlack) {
    const double box[6] = {0, 0, 0, 1, 1, 1};
    struct Case {
        const char* name;
        double a[3], b[3], c[3];
        int meets;
    };
    // The last row needs more than a comparison of bounds. The triangle's own box overlaps the
    // unit box on all three axes, but x + y is 2.1 at each of its corners and at most 2 in the
    // box, so only a slanting direction separates them. In the slicing row no corner is in the
    // box, yet the plane z = 0.5 cuts through it.
    const Case cases[] = {
        {"inside", {0.2, 0.2, 0.5}, {0.8, 0.2, 0.5}, {0.2, 0.8, 0.5}, 1},
        {"far", {5, 5, 5}, {6, 5, 5}, {5, 6, 5}, 0},
        {"lying on the top face", {0.2, 0.2, 1}, {0.8, 0.2, 1}, {0.2, 0.8, 1}, 1},
        {"a millionth above", {0.2, 0.2, 1.000001}, {0.8, 0.2, 1.000001}, {0.2, 0.8, 1.000001}, 0},
        {"slicing through, corners outside", {-5, -5, 0.5}, {10, -5, 0.5}, {-5, 10, 0.5}, 1},
        {"beside a box edge", {1.6, 0.5, -1}, {0.5, 1.6, -1}, {0.5, 1.6, 2}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dntkl::TriangleMeetsBox(box, c.a, c.b, c.c), c.meets) << c.name;
}

TEST(Toolkit, RayMeetsBoxAheadOnly) {
    const double box[6] = {0, 0, 0, 1, 1, 1};
    // Both directions lie on the same line, which does pass through the box. Only the side of the
    // origin on which the box lies tells the two apart.
    const double origin[3] = {-5, 0.5, 0.5}, ahead[3] = {1, 0, 0}, behind[3] = {-1, 0, 0};
    EXPECT_EQ(dntkl::DoesRayMeetBox(origin, ahead, box), 1);
    EXPECT_EQ(dntkl::DoesRayMeetBox(origin, behind, box), 0);
}

void ExpectPoint(const double* got, const double* want, const char* what) {
    // The tolerance is absolute and applies to each coordinate by itself, so it suits the small
    // coordinates in these tables.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << what << " coordinate " << i;
}

TEST(Toolkit, RotationAboutAnAxisFollowsTheRightHandAndNormalisesTheAxis) {
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        double v[3], angle, axis[3];
        double rotated[3];
        int result;
    };
    // A turn of 120 degrees about (1, 1, 1) carries x to y, y to z and z to x, hence (1, 0, 0) to
    // (0, 1, 0). With a zero axis the call answers 0 but still writes the output, as a copy of the
    // vector.
    const Case cases[] = {
        {"quarter turn about z", {1, 0, 0}, pi / 2, {0, 0, 5}, {0, 1, 0}, 1},
        {"half turn about x", {0, 1, 2}, pi, {3, 0, 0}, {0, -1, -2}, 1},
        {"vector on the axis stays", {1, 1, 1}, 1.0, {1, 1, 1}, {1, 1, 1}, 1},
        {"third turn about the diagonal cycles the axes", {1, 0, 0}, 2 * pi / 3, {1, 1, 1}, {0, 1, 0}, 1},
        {"zero axis leaves the vector", {1, 2, 3}, 1.0, {0, 0, 0}, {1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        // The function normalises the axis it is given, so each case hands over a copy; the table
        // is const.
        double axis[3] = {c.axis[0], c.axis[1], c.axis[2]}, out[3];
        EXPECT_EQ(dntkl::RotateAboutAxis(c.v, c.angle, axis, out), c.result) << c.name;
        ExpectPoint(out, c.rotated, c.name);
        // A zero axis cannot be brought to length 1, so the length is checked only where the
        // rotation succeeded.
        if (c.result == 1) {
            EXPECT_NEAR(dntkl::VectorLength(axis), 1.0, 1e-12) << c.name;
        }
    }
}

TEST(Toolkit, TransformByRowsAppliesTheRowsInPlace) {
    double p[3] = {1, 2, 3};
    const double r0[3] = {0, 1, 0}, r1[3] = {-1, 0, 0}, r2[3] = {1, 1, 1};
    // Each new coordinate is a row times the old point: 2, then -1, then 1 + 2 + 3 = 6. All three
    // must be formed before any is stored. With x already overwritten by 2, the second row would
    // give -2.
    dntkl::TransformByRows(p, r0, r1, r2);
    const double want[3] = {2, -1, 6};
    ExpectPoint(p, want, "rows");
}

TEST(Toolkit, ExtremeValuesOfAListAndOfNoList) {
    const double values[] = {3, -7, 12, 0.5};
    EXPECT_EQ(dntkl::MaxOfValues(4, values), 12.0);
    EXPECT_EQ(dntkl::MinOfValues(4, values), -7.0);
    // A count of zero or less answers 0.0, which cannot be told from a list whose extreme value is
    // 0, so callers must know the count.
    EXPECT_EQ(dntkl::MaxOfValues(0, values), 0.0);
    EXPECT_EQ(dntkl::MinOfValues(-1, values), 0.0);
    // One negative value is its own maximum, so the search must start from the first value and not
    // from zero.
    EXPECT_EQ(dntkl::MaxOfValues(1, values + 1), -7.0);
}

TEST(Toolkit, TriangleCentresAndTheirDegenerateAnswers) {
    struct Case {
        const char* name;
        double a[3], b[3], c[3];
        double incentre[3], circumcentre[3];
    };
    const double r = 2.0 - std::sqrt(2.0); // inradius of the right isosceles triangle with legs 2
    // The degenerate rows fix answers for triangles without a proper centre. Collinear corners at
    // 0, 1 and 3 have opposite sides 2, 3 and 1, so the weighted incentre is (0 + 3 + 3) / 6 = 1.
    // The circumcentre is expected at 2, midway between b and c, and not at 1.5, the middle of the
    // longest side. With all corners in one point, both centres are that point.
    const Case cases[] = {
        {"right isosceles", {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {r, r, 0}, {1, 1, 0}},
        {"equilateral",
         {0, 0, 0},
         {2, 0, 0},
         {1, std::sqrt(3.0), 0},
         {1, std::sqrt(3.0) / 3, 0},
         {1, std::sqrt(3.0) / 3, 0}},
        {"obtuse, circumcentre outside",
         {0, 0, 0},
         {4, 0, 0},
         {2, 1, 0},
         {2, 0.4721359549995794, 0},
         {2, -1.5, 0}},
        {"clockwise in a tilted plane",
         {0, 0, 0},
         {0, 2, 2},
         {2, 0, 0},
         {0.6821627548042177, 0.4823619097949585, 0.4823619097949585},
         {1, 1, 1}},
        {"all corners in one point", {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        {"collinear", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        double in[3], circ[3];
        dntkl::TriangleIncentre(c.a, c.b, c.c, in);
        dntkl::TriangleCircumcentre(c.a, c.b, c.c, circ);
        ExpectPoint(in, c.incentre, c.name);
        ExpectPoint(circ, c.circumcentre, c.name);
    }
}

TEST(Toolkit, PointInTriangleWithToleranceWidensOnlyTheBoxAndTheAngleSlack) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    struct Case {
        const char* name;
        double p[3], tol;
        int strict, tolerant;
    };
    // At height 0.001 the tolerance decides: 0.01 lets the point in and 1e-5 does not. The corner
    // row shows that the two functions are not interchangeable: a point exactly on b is inside for
    // the strict form and outside for the tolerant one.
    const Case cases[] = {
        {"inside", {0.25, 0.25, 0}, 1e-5, 1, 1},
        {"outside the box", {2, 2, 0}, 1e-5, 0, 0},
        {"a little above the plane, wide box", {0.25, 0.25, 0.001}, 0.01, 0, 1},
        {"a little above the plane, narrow box", {0.25, 0.25, 0.001}, 1e-5, 0, 0},
        {"on a corner: no corner shortcut", {1, 0, 0}, 1e-5, 1, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(dntkl::IsPointInTriangle(k.p, a, b, c), k.strict) << k.name;
        EXPECT_EQ(dntkl::IsPointInTriangleTol(k.p, a, b, c, k.tol), k.tolerant) << k.name;
    }
}

// The angle sum itself: the answer the edge-side shortcut must give wherever it decides.
int AngleSumHolds(const double* p, const double* a, const double* b, const double* c) {
    const double* corners[3] = {a, b, c};
    double u[3][3];
    for (int k = 0; k < 3; ++k) {
        // On a corner the direction has length zero and the division below would yield numbers
        // that are not numbers, so this case is answered first.
        if (p[0] == corners[k][0] && p[1] == corners[k][1] && p[2] == corners[k][2])
            return 1;
        const double d[3] = {corners[k][0] - p[0], corners[k][1] - p[1], corners[k][2] - p[2]};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int i = 0; i < 3; ++i)
            u[k][i] = d[i] / length;
    }
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double* v = u[(k + 1) % 3];
        // Rounding can push the product of two unit vectors slightly beyond 1, where acos gives no
        // number; the clamp keeps it in range.
        sum += std::acos(std::clamp(u[k][0] * v[0] + u[k][1] * v[1] + u[k][2] * v[2], -1.0, 1.0));
    }
    // From a point in the triangle's plane, the corners are seen around a full turn when it is
    // inside or on an edge, where one angle is already half a turn. From outside, the largest
    // angle equals the other two together and the sum falls short. The slack of 0.01 radians also
    // admits points just outside an edge.
    return std::fabs(sum - 2.0 * std::numbers::pi) < 0.01;
}

// Triangles the point-in-triangle shortcut must answer as the angle sum on: both windings, tilted, a
// sliver, far from the origin, near the least size it takes, and one with two corners together.
struct ShortcutTriangle {
    const char* name;
    double a[3], b[3], c[3];
};
// Two tests below walk this whole table, so a row added here is checked both against the angle sum
// and for squares against distances.
const ShortcutTriangle kShortcutTriangles[] = {
    {"unit, counter-clockwise", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    {"unit, clockwise", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
    {"tilted", {0.2, -0.1, 0.3}, {1.1, 0.4, -0.2}, {-0.3, 0.9, 0.5}},
    {"sliver", {0, 0, 0}, {1, 0, 0}, {0.5, 0.002, 0}},
    {"small and far out", {1000.0, 2000.0, -500.0}, {1000.4, 2000.0, -500.0}, {1000.0, 2000.4, -500.1}},
    {"near the least size", {0, 0, 0}, {1e-6, 0, 0}, {0, 1e-6, 0}},
    {"two corners together", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
};

void CentroidOf(const ShortcutTriangle& t, double* centroid) {
    for (int i = 0; i < 3; ++i)
        centroid[i] = (t.a[i] + t.b[i] + t.c[i]) / 3.0;
}

TEST(Toolkit, PointInTriangleAnswersAsTheAngleSumOnEveryTriangleAndNearEveryEdge) {
    // Points outside the box are skipped, so this counts the real comparisons; without it the test
    // could pass having compared nothing.
    int compared = 0;
    for (const ShortcutTriangle& t : kShortcutTriangles) {
        const double* corners[3] = {t.a, t.b, t.c};
        double box[6];
        // The box holds the three least coordinates first and then the three greatest, as the
        // lattice below reads it.
        dntkl::TriangleBox(t.a, t.b, t.c, box);
        // Points on a lattice over the triangle's box, and points about each edge's middle at distances
        // across the band where the shortcut leaves the answer to the sum.
        std::vector<std::array<double, 3>> points;
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                // The z coordinate follows the mean of u and v, so for a tilted triangle the
                // lattice crosses its plane and gives points off it too. For a triangle of
                // constant z all the lattice points stay in the plane.
                const double u = i / 20.0, v = j / 20.0;
                points.push_back({box[0] + u * (box[3] - box[0]), box[1] + v * (box[4] - box[1]),
                                  box[2] + (u + v) / 2.0 * (box[5] - box[2])});
            }
        double centroid[3];
        CentroidOf(t, centroid);
        for (int k = 0; k < 3; ++k) {
            const double* s = corners[k];
            const double* e = corners[(k + 1) % 3];
            // f times about the triangle's size outside the edge (inside where negative).
            for (double f : {-0.02, -0.005, -0.004, -0.003, -1e-9, 0.0, 1e-9, 0.003, 0.004, 0.005, 0.02}) {
                std::array<double, 3> q;
                for (int i = 0; i < 3; ++i) {
                    const double middle = (s[i] + e[i]) / 2.0;
                    // The centroid lies a third of a median from the edge's middle, so three times
                    // that gap is the whole median. With f at 0.02 the point lies 2 percent of the
                    // median outside the edge.
                    q[i] = middle + 3.0 * f * (middle - centroid[i]);
                }
                points.push_back(q);
            }
        }
        for (const auto& q : points) {
            // The function under test expects its caller to have made the box test already, so it
            // is asked only about points that pass it.
            if (!dntkl::IsPointInBox(q.data(), box))
                continue;
            ++compared;
            EXPECT_EQ(dntkl::IsPointInTriangleWithinBox(q.data(), t.a, t.b, t.c),
                      AngleSumHolds(q.data(), t.a, t.b, t.c))
                << t.name << " at " << q[0] << ", " << q[1] << ", " << q[2];
        }
    }
    EXPECT_GT(compared, 0);
}

// The shortcut compares squares first and keeps their answer only where it is clear: across the bands
// where its distance comparisons turn (a margin from each edge, a height off the plane, a triangle near
// the least size it takes), both forms must answer alike.
TEST(Toolkit, EdgeSideShortcutAnswersAlikeOnSquaresAndOnDistances) {
    // The shortcut answers -1, 0 or 1, and adding one turns that into an index. An answer of -1
    // leaves the decision to the angle sum.
    int answers[3] = {0, 0, 0};
    for (const ShortcutTriangle& t : kShortcutTriangles) {
        const double* corners[3] = {t.a, t.b, t.c};
        const double ab[3] = {t.b[0] - t.a[0], t.b[1] - t.a[1], t.b[2] - t.a[2]};
        const double ac[3] = {t.c[0] - t.a[0], t.c[1] - t.a[1], t.c[2] - t.a[2]};
        double normal[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                            ab[0] * ac[1] - ab[1] * ac[0]};
        dntkl::NormaliseVector(normal);
        double centroid[3];
        CentroidOf(t, centroid);
        for (int k = 0; k < 3; ++k) {
            const double* s = corners[k];
            const double* e = corners[(k + 1) % 3];
            for (double along : {0.25, 0.5}) {
                // Across the edge in steps of a ten-thousandth of the centroid's distance, through the margin
                // on either side.
                for (int step = -1000; step <= 1000; ++step) {
                    const double f = step * 1e-4;
                    // Heights above the plane as fractions of the distance to the farthest corner.
                    // The pair 9.9e-10 and 1.01e-9 stands close on either side of the turning
                    // point at 1e-9.
                    for (double lift : {0.0, 5e-10, 9.9e-10, 1.01e-9, 2e-9}) {
                        double q[3];
                        // The distance to the farthest corner, taken while the point is still in
                        // the plane. The lift below is scaled by it, so it must be known before
                        // the point is moved.
                        double reach = 0.0;
                        for (int i = 0; i < 3; ++i) {
                            const double on = s[i] + along * (e[i] - s[i]);
                            q[i] = on + f * (on - centroid[i]);
                        }
                        for (const double* corner : corners)
                            reach = std::max(reach, dntkl::PointDistance(q, corner));
                        for (int i = 0; i < 3; ++i)
                            q[i] += lift * reach * normal[i];
                        // With false the distances decide directly, with true the squares are
                        // tried first. The first form is the reference here.
                        const int rooted = dntkl::PointInTriangleByEdgeSides(q, t.a, t.b, t.c, false);
                        ++answers[rooted + 1];
                        // The loops visit about 420,000 points, so a mismatch ends the test at
                        // once and does not print one failure for each point.
                        ASSERT_EQ(dntkl::EdgeSidesBySquares(q, t.a, t.b, t.c, true),
                                  dntkl::EdgeSidesBySquares(q, t.a, t.b, t.c, false))
                            << t.name << ", edge " << k << " at " << along << ", " << f << " out, lifted "
                            << lift;
                        ASSERT_EQ(dntkl::PointInTriangleByEdgeSides(q, t.a, t.b, t.c, true), rooted)
                            << t.name << ", edge " << k << " at " << along << ", " << f << " out, lifted "
                            << lift;
                    }
                }
            }
        }
    }
    // The bands were crossed: each answer was given.
    EXPECT_GT(answers[0], 0);
    EXPECT_GT(answers[1], 0);
    EXPECT_GT(answers[2], 0);
}

// The squares taken four at a time must give what they give one at a time, undecided answers included,
// on the inputs where their checks turn: numbers that do not square, a short edge before or after one
// the point is clearly outside, a point off the plane, and triangles and points of every size.
TEST(Toolkit, EdgeSideSquaresAnswerAlikeFourAtATimeAndOneAtATime) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The two rows named "outside before" and "outside after" have the same triangle, whose middle
    // edge bc is the short one. The sign of x puts the point beyond ab, which comes before bc in
    // corner order, or beyond ca, which comes after it. Code that takes the edges in turn may meet
    // either condition first, while four at a time sees them together, and the answers must still
    // agree.
    const PointAndTriangle cases[] = {
        {"inside", {0.2, 0.2, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"outside", {0.8, 0.8, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"on an edge", {0.5, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"at a corner", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"off the plane", {0.2, 0.2, 1e-3}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"point not a number", {nan, 0.2, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"point infinite", {inf, 0.2, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"corner not a number", {0.2, 0.2, 0}, {0, 0, 0}, {1, nan, 0}, {0, 1, 0}},
        {"corner infinite", {0.2, 0.2, 0}, {0, 0, 0}, {1, 0, 0}, {0, inf, 0}},
        {"too large to square", {2e59, 2e59, 0}, {0, 0, 0}, {1e60, 0, 0}, {0, 1e60, 0}},
        {"too small to square", {2e-61, 2e-61, 0}, {0, 0, 0}, {1e-60, 0, 0}, {0, 1e-60, 0}},
        {"short first edge", {1e-56, 1e9, 0}, {0, 0, 0}, {1e-55, 0, 0}, {0, 1e10, 0}},
        {"outside before a short edge", {-1e9, 5e9, 0}, {0, 1e10, 0}, {0, 0, 0}, {1e-55, 0, 0}},
        {"outside after a short edge", {1e9, 5e9, 0}, {0, 1e10, 0}, {0, 0, 0}, {1e-55, 0, 0}},
        {"two corners together", {0.5, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const PointAndTriangle& c : cases)
        EXPECT_EQ(dntkl::EdgeSidesBySquares(c.p, c.a, c.b, c.c, true),
                  dntkl::EdgeSidesBySquares(c.p, c.a, c.b, c.c, false))
            << c.name;
    // Points inside and outside each of the slack bands around the squares' three turning points (a
    // margin from an edge, a height off the plane, the least reach), on the unit triangle and on a tiny
    // one: found by halving, as the ratio that turns grows with the parameter.
    auto solve = [](auto ratio, double low, double high, double target) {
        for (int i = 0; i < 200; ++i) {
            // The conditional picks which of the two bounds is overwritten. This needs a ratio
            // that grows with its argument and starts below the target at the low end. Two hundred
            // halvings are far more than a double's 53 bits can resolve, so the result is the last
            // value found below the target.
            const double middle = (low + high) / 2.0;
            (ratio(middle) < target ? low : high) = middle;
        }
        return low;
    };
    // The squared distance from (x, y, z) to the farthest corner of the right triangle with legs
    // of the given size at the origin. All its corners have z = 0, so the height adds the same
    // amount to each and can stay outside the maximum.
    auto reachSquared = [](double x, double y, double z, double size) {
        return std::max({x * x + y * y, (x - size) * (x - size) + y * y, x * x + (y - size) * (y - size)}) +
               z * z;
    };
    const double unitA[3] = {0, 0, 0}, unitB[3] = {1, 0, 0}, unitC[3] = {0, 1, 0};
    int banded = 0;
    // Each target is a fraction of the bound: 0.5e-9 and 3e-9 short of it, and the same beyond it.
    // The near pair is meant to fall where squares cannot decide, the far pair where they can.
    for (double target : {1 - 3e-9, 1 - 0.5e-9, 1 + 0.5e-9, 1 + 3e-9}) {
        // The margin is 0.004 of the reach. From (0.3, y) the farthest corner is c, about 1.04
        // away, so y settles near 0.0042.
        const double y = solve([&](double t) { return t * t / (0.004 * 0.004 * reachSquared(0.3, t, 0, 1)); },
                               0, 0.1, target);
        const double nearEdge[3] = {0.3, y, 0};
        // The same for the height, whose bound is 1e-9 of the reach. From (0.3, 0.3) the farthest
        // corners are about 0.76 away, so h settles near 7.6e-10.
        const double h =
            solve([&](double t) { return t * t / (1e-18 * reachSquared(0.3, 0.3, t, 1)); }, 0, 1e-6, target);
        const double offPlane[3] = {0.3, 0.3, h};
        // Here the triangle itself shrinks until its reach, about 0.76 of its size, meets a
        // millionth of one plus the point's coordinate. That happens at a size near 1.3e-6, within
        // the search range given.
        const double size = solve(
            [&](double t) {
                return reachSquared(0.3 * t, 0.3 * t, 0, t) / (1e-12 * (0.3 * t + 1) * (0.3 * t + 1));
            },
            1e-7, 1e-5, target);
        const double tinyB[3] = {size, 0, 0}, tinyC[3] = {0, size, 0}, tinyP[3] = {0.3 * size, 0.3 * size, 0};
        for (const auto& [name, q, b, c] : {std::tuple{"near an edge", nearEdge, unitB, unitC},
                                            std::tuple{"off the plane", offPlane, unitB, unitC},
                                            std::tuple{"near the least reach", tinyP, tinyB, tinyC}}) {
            EXPECT_EQ(dntkl::EdgeSidesBySquares(q, unitA, b, c, true),
                      dntkl::EdgeSidesBySquares(q, unitA, b, c, false))
                << name << " at " << target << " of its bound";
            // An answer of -2 means the squares did not decide. Counting these proves that the
            // solved inputs really landed in a slack band.
            banded += dntkl::EdgeSidesBySquares(q, unitA, b, c, false) == -2;
        }
    }
    // Within the bands the squares leave the answer to the distances.
    EXPECT_GT(banded, 0);
    // Triangles and points drawn at scales from 1e-9 to 1e9, about half the points inside.
    Draws draws(12345);
    auto uniform = [&draws] { return draws.Uniform(); };
    int answers[4] = {0, 0, 0, 0};
    for (int n = 0; n < 20000; ++n) {
        // The exponent is drawn evenly, so each power of ten is as likely as another. Size and
        // position are independent: near 1e9 neighbouring doubles are about 1e-7 apart, so a tiny
        // triangle there collapses into equal corners, which is a case worth comparing as well.
        const double size = std::pow(10.0, -9.0 + 18.0 * uniform());
        const double at = std::pow(10.0, -9.0 + 18.0 * uniform());
        double corners[3][3], p[3] = {0, 0, 0};
        for (auto& corner : corners)
            for (int i = 0; i < 3; ++i)
                corner[i] = at + size * (uniform() - 0.5);
        // Neither u nor v is negative and their sum stays below 1.2. The point is inside while the
        // sum is at most 1, which comes out at a little over half the draws.
        const double u = uniform() * 1.2, v = uniform() * (1.2 - u);
        for (int i = 0; i < 3; ++i)
            p[i] = corners[0][i] + u * (corners[1][i] - corners[0][i]) + v * (corners[2][i] - corners[0][i]);
        const int wide = dntkl::EdgeSidesBySquares(p, corners[0], corners[1], corners[2], true);
        ASSERT_EQ(wide, dntkl::EdgeSidesBySquares(p, corners[0], corners[1], corners[2], false))
            << "case " << n << " of size " << size << " at " << at;
        // The answers run from -2 to 1, so adding two gives an index from 0 to 3.
        ++answers[wide + 2];
    }
    // Every answer came up: undecided, outside the margin, inside it, and clearly inside.
    for (int count : answers)
        EXPECT_GT(count, 0);
}

TEST(Toolkit, PointsInATrianglesGrownBoxAreFoundAlikeFourAtATimeAndOneAtATime) {
    // The grown box's bounds met exactly and by a rounding step, corners not a number in each place (the
    // least and greatest corner keep the first of those that compare), infinite corners and a point not
    // a number, then points drawn about the bounds.
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    // Written as a corner coordinate less or plus the growth, so that a point can sit on the grown
    // bound itself and not merely close to it.
    const double low = 0.0 - 1e-5, high = 1.0 + 1e-5;
    const double aboveLow = std::nextafter(low, 1.0), belowHigh = std::nextafter(high, 0.0);
    const PointAndTriangle cases[] = {
        {"inside", {0.2, 0.2, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"outside", {1.2, 0.2, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"on the grown low bound", {low, 0.2, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"a step inside the grown low bound", {aboveLow, 0.2, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"on the grown high bound", {high, 0.2, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"a step inside the grown high bound", {belowHigh, 0.2, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"first corner not a number", {0.2, 0.2, 0}, {nan, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"second corner not a number", {0.2, 0.2, 0}, {0, 0, 0}, {nan, 0, 0}, {0, 1, 0}},
        {"third corner not a number", {0.2, 0.2, 0}, {0, 0, 0}, {1, 0, 0}, {0, nan, 0}},
        {"an infinite corner", {5e300, 0.2, 0}, {0, 0, 0}, {inf, 0, 0}, {0, 1, 0}},
        {"point not a number", {0.2, nan, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const PointAndTriangle& c : cases) {
        EXPECT_EQ(dntkl::IsPointInTriangleBox(c.p, c.a, c.b, c.c, true),
                  dntkl::IsPointInTriangleBox(c.p, c.a, c.b, c.c, false))
            << c.name;
        // The box and the edge squares in one call answer as the two calls do.
        if (dntkl::HasFourWideDoubles()) {
            EXPECT_EQ(dntkl::TriangleBoxThenEdgeSidesWide(c.p, c.a, c.b, c.c),
                      dntkl::IsPointInTriangleBox(c.p, c.a, c.b, c.c, false)
                          ? dntkl::EdgeSidesBySquares(c.p, c.a, c.b, c.c, false)
                          : 0)
                << c.name;
        }
    }
    // Agreement alone would not show which answer is right, so the plain form is pinned here: the
    // grown bound is outside, one rounding step further in is inside. The indices follow the order
    // of the table, so rows added above these two must shift them.
    EXPECT_FALSE(dntkl::IsPointInTriangleBox(cases[2].p, cases[2].a, cases[2].b, cases[2].c, false));
    EXPECT_TRUE(dntkl::IsPointInTriangleBox(cases[3].p, cases[3].a, cases[3].b, cases[3].c, false));
    Draws draws(7);
    auto uniform = [&draws] { return draws.Uniform(); };
    int inside = 0;
    for (int n = 0; n < 5000; ++n) {
        // Each coordinate starts from that of corner n % 3 and moves by between 0.999 and 1.001
        // times the growth. Where that corner is the extreme one on an axis, the point lands
        // within a thousandth of the growth from the bound, on either side of it.
        double corners[3][3], p[3];
        for (auto& corner : corners)
            for (double& x : corner)
                x = uniform() - 0.5;
        // Each coordinate at a corner's own, moved out by about the growth.
        for (int a = 0; a < 3; ++a)
            p[a] = corners[n % 3][a] + (uniform() < 0.5 ? -1.0 : 1.0) * 1e-5 * (0.999 + 0.002 * uniform());
        const bool wide = dntkl::IsPointInTriangleBox(p, corners[0], corners[1], corners[2], true);
        ASSERT_EQ(wide, dntkl::IsPointInTriangleBox(p, corners[0], corners[1], corners[2], false))
            << "case " << n;
        // Counts the points found inside; the checks after the loop require both outcomes, since a
        // box test that gave a constant answer would otherwise agree with itself.
        inside += wide;
        if (dntkl::HasFourWideDoubles()) {
            ASSERT_EQ(dntkl::TriangleBoxThenEdgeSidesWide(p, corners[0], corners[1], corners[2]),
                      wide ? dntkl::EdgeSidesBySquares(p, corners[0], corners[1], corners[2], false) : 0)
                << "case " << n;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_LT(inside, 5000);
}

TEST(Toolkit, BoxesHoldingAPointAreFoundAlikeFourAtATimeAndOneAtATime) {
    // Boxes in the order the entries name them, with bounds on, just beside and far from the point's
    // coordinates, bounds not a number or infinite, and a point not a number: the first entry whose box
    // holds the point strictly inside on every axis, compared in double. The boxes are records of their
    // six floats alone (the last box ends the array) and of nine whose last three are not numbers: what
    // follows a box never counts.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The three coordinates test different things: 0.1 has no exact float, -2.5 has one and so can
    // meet a bound exactly, and 1e20 needs bounds that are very large or infinite.
    const double p[3] = {0.1, -2.5, 1e20};
    // As a float 0.1 becomes about 0.1000000015, slightly more than the double. A high bound of
    // that value still holds the point, but only if the bound is widened to double; rounding the
    // point to float would make the two equal and lose the box. The rows below choose between x
    // and its neighbour, so they hold whichever way the rounding goes.
    const float x = static_cast<float>(p[0]), below = std::nextafter(x, -inf), above = std::nextafter(x, inf);
    for (const std::size_t stride : {std::size_t{6}, std::size_t{9}}) {
        std::vector<float> boxes;
        // Appends a box, fills the rest of its record with values that are not numbers and returns
        // the record's index. With a stride of 6 there is no filling, so reading past the last box
        // would leave the array.
        auto add = [&](float lx, float ly, float lz, float hx, float hy, float hz) {
            boxes.insert(boxes.end(), {lx, ly, lz, hx, hy, hz});
            boxes.resize(boxes.size() + stride - 6, nan);
            return static_cast<std::uint32_t>(boxes.size() / stride - 1);
        };
        struct Case {
            const char* name;
            std::uint32_t box;
            bool holds;
        };
        // A braced list is evaluated from left to right, so the calls to add store the boxes in
        // row order. The storage may move while it grows, which does no harm because only indices
        // are kept and the data pointer is taken afterwards.
        const Case cases[] = {
            {"holding", add(0, -3, 1e19f, 1, -2, inf), true},
            {"low bound at the point", add(-2.5f, -2.5f, 0, 1, 0, inf), false},
            {"high bound at the point", add(0, -3, 0, 1, -2.5f, inf), false},
            {"single-precision bound just below the point", add(x < p[0] ? x : below, -3, 0, 1, 0, inf),
             true},
            {"single-precision bound just above the point", add(0, -3, 0, x > p[0] ? x : above, 0, inf),
             true},
            {"single-precision bound beyond the point", add(x > p[0] ? x : above, -3, 0, 1, 0, inf), false},
            {"bound not a number", add(0, nan, 0, 1, 0, inf), false},
            {"high bound below the point along z", add(0, -3, 0, 1, 0, 1e19f), false},
            {"empty", add(1, 1, 1, 0, 0, 0), false},
        };
        for (const Case& c : cases) {
            const std::uint32_t entry[1] = {c.box};
            // The search returns a pointer to the first entry whose box holds the point, or the
            // end of the range. With a single entry, getting that entry back means the box holds
            // the point.
            for (bool wide : {false, true})
                EXPECT_EQ(dntkl::NextBoxHolding(boxes.data(), stride, entry, entry + 1, p, wide) == entry,
                          c.holds)
                    << c.name << (wide ? ", four-wide" : "") << ", records of " << stride;
        }
        const double notANumber[3] = {std::nan(""), -2.5, 1e20};
        const std::uint32_t first[1] = {cases[0].box};
        for (bool wide : {false, true})
            EXPECT_EQ(dntkl::NextBoxHolding(boxes.data(), stride, first, first + 1, notANumber, wide),
                      first + 1);
        // Entries in any order, the same box more than once: the first holding one in the entries' order.
        std::vector<std::uint32_t> entries;
        Draws draws(99);
        // The shift keeps the generator's upper bits, as its low ones repeat quickly, and the
        // remainder makes each entry a valid row of the table.
        for (int n = 0; n < 2000; ++n)
            entries.push_back(static_cast<std::uint32_t>((draws.Next() >> 33) % std::size(cases)));
        // A step of 37 is one more than a multiple of four, so the lengths of the remaining ranges
        // run through every remainder by four. That covers the entries left over when groups of
        // four run out.
        for (size_t from = 0; from < entries.size(); from += 37) {
            const std::uint32_t* begin = entries.data() + from;
            const std::uint32_t* end = entries.data() + entries.size();
            EXPECT_EQ(dntkl::NextBoxHolding(boxes.data(), stride, begin, end, p, true),
                      dntkl::NextBoxHolding(boxes.data(), stride, begin, end, p, false))
                << "from " << from << ", records of " << stride;
        }
    }
}

TEST(Toolkit, NearestBoxBoundaryPointClampsOutsideAndLiftsInsideToTheTop) {
    const double min[3] = {0, 0, 0}, max[3] = {2, 2, 2};
    struct Case {
        const char* name;
        double p[3], nearest[3];
    };
    // Outside the box each coordinate is clamped by itself, so (-1, 3, 5) becomes (0, 2, 2). An
    // inside point goes straight up to the top face even where another is nearer: at z = 0.1 the
    // bottom is 0.1 away, yet the answer has z = 2.
    const Case cases[] = {
        {"beyond a corner", {-1, 3, 5}, {0, 2, 2}},        {"beside an edge", {-1, 1, 3}, {0, 1, 2}},
        {"in front of a face", {1, 0.5, -4}, {1, 0.5, 0}}, {"on a face", {0, 1, 1}, {0, 1, 1}},
        {"inside", {0.5, 1.5, 0.1}, {0.5, 1.5, 2}},
    };
    for (const Case& c : cases) {
        double out[3];
        dntkl::NearestBoxBoundaryPoint(c.p, min, max, out);
        ExpectPoint(out, c.nearest, c.name);
    }
}

TEST(Toolkit, LineSphereIntersectionTakesTheExitAlongTheDirection) {
    const double centre[3] = {1, 0, 0};
    struct Case {
        const char* name;
        double p[3], d[3];
        int result;
        double point[3];
    };
    // The direction orders the two crossings but does not limit the line to what is ahead. From x
    // = -5 pointing away, the sphere is crossed at -4 and -8 along the direction; the larger, -4,
    // gives x = -1. Pointing towards it, the values are 4 and 8, and 8 gives x = 3. A tangent
    // counts as a hit.
    const Case cases[] = {
        {"from the centre", {1, 0, 0}, {0, 1, 0}, 1, {1, 2, 0}},
        {"from outside, ahead", {-5, 0, 0}, {1, 0, 0}, 1, {3, 0, 0}},
        {"from outside, pointing away", {-5, 0, 0}, {-1, 0, 0}, 1, {-1, 0, 0}},
        {"tangent", {-5, 2, 0}, {1, 0, 0}, 1, {1, 2, 0}},
        {"missing", {-5, 3, 0}, {1, 0, 0}, 0, {9, 9, 9}},
    };
    for (const Case& c : cases) {
        // The nines double as the expected point of the missing row: without a crossing the output
        // must stay as it was.
        double out[3] = {9, 9, 9};
        EXPECT_EQ(dntkl::LineSphereIntersection(centre, 2.0, c.p, c.d, out), c.result) << c.name;
        ExpectPoint(out, c.point, c.name);
    }
}

TEST(Toolkit, BodiesBoxIsTheUnionAndZeroWithoutBodies) {
    dntklLibBody first(0, 0), second(1, 0);
    AddBoxSides(first, 1, 1, 1, 0.5);
    AddBoxSides(second, 3, 0.5, 2, 0.5);
    double offset[3] = {1, 1, 1};
    second.Translate(offset);
    const dntklLibBody* bodies[2] = {&first, &second};
    // Filled with sevens so that the call with no bodies is seen to write zeros and not merely to
    // leave the array alone.
    double box[6] = {7, 7, 7, 7, 7, 7};
    dntkl::BodiesBox(bodies, 0, box);
    for (double v : box)
        EXPECT_EQ(v, 0.0);
    dntkl::BodiesBox(bodies, 2, box);
    const double want[6] = {-1, -1, -1, 2, 1, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(box[i], want[i], 1e-12) << i;
}

std::string TempPath(const char* name) {
    // The variable may be unset, and a std::string must not be built from a null pointer, so /tmp
    // stands in for it.
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

TEST(Toolkit, FacetPolylinesGoOnlyToTheGivenRegularFile) {
    dntklLibBody body(0, 0);
    dntklTriangleSet set;
    set.Points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    set.Triangles = {0, 1, 2};
    // The first face and its facet are dereferenced below, so the test must stop here if the
    // triangle was not added.
    ASSERT_EQ(body.AddTriangles(set, 1.0), 1);
    dntklPtrList<dntklLibFacet> facets;
    facets.Append(body.GetFace(0)->GetFacet(0));

    const std::string path = TempPath("polylines.txt");
    ASSERT_EQ(dntkl::WriteFacetPolylines(facets, path.c_str()), 1);
    std::ifstream in(path);
    std::stringstream text;
    // The file starts with the number of points, 4 for a triangle because the first corner is
    // repeated, and then holds one point on each line with six decimals.
    text << in.rdbuf();
    // Corners reversed by the body, then the first one again to close the loop.
    EXPECT_EQ(text.str(), "4\n0.000000 1.000000 0.000000\n1.000000 0.000000 0.000000\n"
                          "0.000000 0.000000 0.000000\n0.000000 1.000000 0.000000\n");

    const std::string target = TempPath("kept.txt"), link = TempPath("link.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the link to it is used.
    std::ofstream(target) << "kept";
    // A repeated run of the program (--gtest_repeat) finds the link the run before made.
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // The link leads to a regular file that could be written, yet the call must refuse it. Reading
    // the target back afterwards shows that it was neither truncated nor overwritten.
    EXPECT_EQ(dntkl::WriteFacetPolylines(facets, link.c_str()), 0);
    std::ifstream kept(target);
    std::string word;
    kept >> word;
    EXPECT_EQ(word, "kept");
    // Each path that cannot be used gives 0: none at all, an empty one, a directory and a file in
    // a directory that does not exist.
    EXPECT_EQ(dntkl::WriteFacetPolylines(facets, nullptr), 0);
    EXPECT_EQ(dntkl::WriteFacetPolylines(facets, ""), 0);
    EXPECT_EQ(dntkl::WriteFacetPolylines(facets, TempPath("").c_str()), 0); // a directory
    EXPECT_EQ(dntkl::WriteFacetPolylines(facets, TempPath("no/such/dir.txt").c_str()), 0);
}

TEST(PlaneFrame, DownwardNormalFlipsTheXAxis) {
    dntklPlaneFrame frame;
    const double n[3] = {0, 0, -1}, o[3] = {1, 2, 3};
    // With the normal pointing down, x becomes (-1, 0, 0) and y stays (0, 1, 0). Their cross
    // product is (0, 0, -1), so the frame remains right-handed about the given normal.
    frame.SetFromNormal(n, o);
    EXPECT_NEAR(frame.XAxis[0], -1.0, 1e-12);
    EXPECT_NEAR(frame.XAxis[1], 0.0, 1e-12);
    EXPECT_NEAR(frame.YAxis[1], 1.0, 1e-12);
    double world[3], plane[3];
    // The point is the origin plus 2 along x and 5 along y: (1 - 2, 2 + 5, 3) = (-1, 7, 3).
    // ToPlane must then bring back 2 and 5.
    frame.ToWorld(2, 5, world);
    frame.ToPlane(world, plane);
    EXPECT_NEAR(world[0], -1.0, 1e-12);
    EXPECT_NEAR(plane[0], 2.0, 1e-12);
    EXPECT_NEAR(plane[1], 5.0, 1e-12);
}

TEST(PlaneFrame, TiltedNormalGivesAnOrthonormalFrame) {
    dntklPlaneFrame frame;
    double n[3] = {1, 0, 1};
    // Normalised in place, from (1, 0, 1) to about (0.707, 0, 0.707), before it serves both as the
    // frame's normal and in the perpendicularity check below.
    dntkl::NormaliseVector(n);
    const double o[3] = {0, 0, 0};
    frame.SetFromNormal(n, o);
    EXPECT_NEAR(dntkl::DotProduct(frame.XAxis, frame.YAxis), 0.0, 1e-12);
    EXPECT_NEAR(dntkl::DotProduct(frame.YAxis, n), 0.0, 1e-12);
    EXPECT_NEAR(dntkl::VectorLength(frame.XAxis), 1.0, 1e-12);
}

} // namespace
