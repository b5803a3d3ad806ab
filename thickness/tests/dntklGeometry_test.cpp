#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklPoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PointVector, NearIsStrictWithinOneHundredThousandth) {
    EXPECT_EQ(IsNear(dntklPoint(0, 0, 0), dntklPoint(0.00001, 0, 0)), 0);
    EXPECT_EQ(IsNear(dntklPoint(0, 0, 0), dntklPoint(0.0000099, 0, 0)), 1);
    EXPECT_EQ(IsEqual(dntklPoint(1e-6, -1e-6, 0), dntklPoint(0, 0, 0)), 0);
    EXPECT_EQ(IsNear(dntklPoint(1e-6, -1e-6, 0), dntklPoint(0, 0, 0)), 1);
}

TEST(PointVector, NormalizeChangesTheOperandAndCrossFollowsTheRightHand) {
    dntklVector v(3, 0, 4);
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
    double out[3] = {7, 7, 7};
    EXPECT_EQ(dntkl::UnitCross(a, b, out), 0);
    EXPECT_EQ(out[0], 7.0);
}

TEST(Toolkit, AngleBetweenAnswersItsSnappedValues) {
    const double x[3] = {1, 0, 0}, nearX[3] = {1, 0.00005, 0}, minusX[3] = {-1, 0, 0}, y[3] = {0, 1, 0};
    const double zero[3] = {0, 0, 0};
    EXPECT_EQ(dntkl::AngleBetween(x, nearX), 0.0);
    EXPECT_EQ(dntkl::AngleBetween(x, minusX), 180.0);
    EXPECT_NEAR(dntkl::AngleBetween(x, y), 90.0, 1e-12);
    // A zero-length operand has no direction: the sentinel instead of a division by zero.
    EXPECT_NEAR(dntkl::AngleBetween(zero, x), -57.29578, 1e-5);
}

TEST(Toolkit, PlaneSideTreatsFiveBillionthsAsOnThePlane) {
    const double p[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    const double on[3] = {3, 4, 5e-9}, above[3] = {0, 0, 2e-8}, below[3] = {0, 0, -2e-8};
    EXPECT_EQ(dntkl::PlaneSide(p, n, on), 0);
    EXPECT_EQ(dntkl::PlaneSide(p, n, above), 1);
    EXPECT_EQ(dntkl::PlaneSide(p, n, below), -1);
}

struct DistanceCase {
    const char* region;
    double p[3], a[3], b[3], c[3];
    double closest[3];
    double squared;
};

TEST(Toolkit, PointTriangleDistanceCoversEveryRegion) {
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
    const double square[] = {0, 0, 1, 0, 1, 1, 0, 1};
    struct Case {
        double p[2];
        int inside;
    };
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
    const double origin[3] = {-5, 0.5, 0.5}, ahead[3] = {1, 0, 0}, behind[3] = {-1, 0, 0};
    EXPECT_EQ(dntkl::DoesRayMeetBox(origin, ahead, box), 1);
    EXPECT_EQ(dntkl::DoesRayMeetBox(origin, behind, box), 0);
}

TEST(PlaneFrame, DownwardNormalFlipsTheXAxis) {
    dntklPlaneFrame frame;
    const double n[3] = {0, 0, -1}, o[3] = {1, 2, 3};
    frame.SetFromNormal(n, o);
    EXPECT_NEAR(frame.XAxis[0], -1.0, 1e-12);
    EXPECT_NEAR(frame.XAxis[1], 0.0, 1e-12);
    EXPECT_NEAR(frame.YAxis[1], 1.0, 1e-12);
    double world[3], plane[3];
    frame.ToWorld(2, 5, world);
    frame.ToPlane(world, plane);
    EXPECT_NEAR(world[0], -1.0, 1e-12);
    EXPECT_NEAR(plane[0], 2.0, 1e-12);
    EXPECT_NEAR(plane[1], 5.0, 1e-12);
}

TEST(PlaneFrame, TiltedNormalGivesAnOrthonormalFrame) {
    dntklPlaneFrame frame;
    double n[3] = {1, 0, 1};
    dntkl::NormaliseVector(n);
    const double o[3] = {0, 0, 0};
    frame.SetFromNormal(n, o);
    EXPECT_NEAR(dntkl::DotProduct(frame.XAxis, frame.YAxis), 0.0, 1e-12);
    EXPECT_NEAR(dntkl::DotProduct(frame.YAxis, n), 0.0, 1e-12);
    EXPECT_NEAR(dntkl::VectorLength(frame.XAxis), 1.0, 1e-12);
}

} // namespace
