/*
 * Checks the numeric helpers: tolerance comparisons, polynomial roots, determinants, plane and
 * circle estimates, point-list cleaning, unit conversion, and the spline dump. The tolerance
 * values and the custom mode are shared by the process, so the tests that use the fixture get them
 * reset afterwards. Most routines return success and write through pointers, so failing calls are
 * followed by a look at the outputs where those are promised to stay unchanged or be cleared.
 */
#include "MIL/SimGeomSurface.h"
#include "MIL/SrNumerics.h"
#include "MIL/tests/MilTestUtil.h"
#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

class SrNumericsTest : public ::testing::Test {
protected:
    // Runs after each fixture test even when an ASSERT ended it early, so a changed tolerance or
    // mode does not reach the next one.
    void TearDown() override { SrResetTolerances(); }
};

TEST_F(SrNumericsTest, ToleranceSettingCapsUnlessExact) {
    struct Case {
        double t;
        unsigned char exact;
        double tol, fine;
    } cases[] = {{0.05, 0, 0.01, 0.001}, {0.05, 1, 0.05, 0.005}, {0.002, 0, 0.002, 0.0002}};
    // Without the exact flag 0.05 is cut to 0.01, while 0.002 is below the cap and kept. The fine
    // tolerance is a tenth of whatever was stored.
    for (const auto& c : cases) {
        EXPECT_EQ(SrSetTolerance(c.t, c.exact), 1);
        EXPECT_DOUBLE_EQ(sr_tol, c.tol);
        EXPECT_DOUBLE_EQ(sr_fine_tol, c.fine);
    }
}

TEST_F(SrNumericsTest, ComparisonsFollowTheCustomMode) {
    // The custom mode is on after a reset, and the expectations up to the switch below depend on
    // it.
    ASSERT_TRUE(SrGetUseCustomTolerance());
    EXPECT_TRUE(SrIsEqualRelative(1.000000005, 1));
    EXPECT_TRUE(SrIsEqualRelative(1.0005, 1));
    EXPECT_FALSE(SrIsEqualRelative(1.002, 1));
    // The bounds are inclusive: a value equal to the tolerance still counts as zero.
    EXPECT_TRUE(SrIsZero(0.001));
    EXPECT_TRUE(SrIsZeroFine(0.0001));
    EXPECT_FALSE(SrIsZeroFine(0.00011));

    // With the custom mode off the bounds are much tighter: a gap of 5e-9 still passes, but 5e-4
    // no longer does.
    SrUseCustomTolerance(0);
    EXPECT_TRUE(SrIsEqualRelative(1.000000005, 1));
    EXPECT_FALSE(SrIsEqualRelative(1.0005, 1));
    EXPECT_FALSE(SrIsZero(2e-8));
    EXPECT_TRUE(SrIsZeroFine(1e-11));
    EXPECT_FALSE(SrIsNearTight(1.0 + 1e-10, 1.0));

    // A negative bound is not taken literally, since 5e-9 is above -1 and still passes. With a
    // positive bound the value is compared against it.
    EXPECT_TRUE(SrIsNotAbove(5e-9, -1));
    EXPECT_FALSE(SrIsNotAbove(2e-8, 1e-8));
    EXPECT_FALSE(SrIsSmall(0.001));
    EXPECT_TRUE(SrIsNegligible(-9e-7));
    EXPECT_FALSE(SrIsTiny(1e-30));
}

TEST_F(SrNumericsTest, QuadraticAndCubicRootsInTheirFormulaOrder) {
    struct Case {
        const char* name;
        // Coefficients run from the constant term upwards, so {-6, 1, 1} means x squared + x - 6,
        // with roots 2 and -3.
        double a0, a1, a2, a3; // a3 == 0: quadratic
        bool loose;
        std::vector<double> roots;
    } cases[] = {
        {"double root", 1, -2, 1, 0, false, {1}},
        {"two roots", -6, 1, 1, 0, false, {2, -3}},
        {"none", 1, 0, 1, 0, false, {}},
        {"loose: exact double root writes none", 1, -2, 1, 0, true, {}},
        {"loose: slightly negative band", 1.0004, -2, 1, 0, true, {1}},
        {"cubic 3 2 1", -6, 11, -6, 1, false, {3, 2, 1}},
        {"cubic one real", -1, 0, 0, 1, false, {1}},
        {"cubic triple root", -1, 3, -3, 1, false, {1}},
        {"cubic double root", 2, -3, 0, 1, false, {-2, 1}},
        {"loose cubic 3 2 1", -6, 11, -6, 1, true, {3, 2, 1}},
    };
    // The roots are compared by position, so their order is part of what callers get. The loose
    // quadratic treats its edge differently: a discriminant of exactly 0 gives no root, while the
    // slightly negative 4 - 4 * 1.0004 = -0.0016 gives the root 1.
    for (const auto& c : cases) {
        double roots[5] = {};
        int n = 0;
        if (c.a3 == 0)
            n = c.loose ? SrSolveQuadraticLoose(c.a0, c.a1, c.a2, roots)
                        : SrSolveQuadratic(c.a0, c.a1, c.a2, roots);
        else
            n = c.loose ? SrSolveCubicLoose(c.a0, c.a1, c.a2, c.a3, roots)
                        : SrSolveCubic(c.a0, c.a1, c.a2, c.a3, roots);
        ASSERT_EQ(n, static_cast<int>(c.roots.size())) << c.name;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(roots[i], c.roots[i], 1e-9) << c.name << " root " << i;
    }
    double roots[5];
    // A zero leading coefficient returns 0 roots even though 1 + x has one; the call does not fall
    // back to the lower degree.
    EXPECT_EQ(SrSolveQuadratic(1, 1, 0, roots), 0); // not a quadratic: no division by zero
    EXPECT_EQ(SrSolveCubic(1, 1, 1, 0, roots), 0);
}

TEST_F(SrNumericsTest, DeterminantsWithPivotExchange) {
    const double m2[2][2] = {{1, 2}, {3, 4}};
    EXPECT_EQ(SrDeterminant2(m2), -2.0);
    const double m3[3][3] = {{2, 0, 1}, {1, 3, 2}, {1, 1, 1}};
    // The expansion is 2 * 1 + 1 * (-2) = 0, so this matrix is singular.
    EXPECT_DOUBLE_EQ(SrDeterminant3(m3), 2 * (3 - 2) - 0 + 1 * (1 - 3));

    // A zero first pivot: rows are exchanged and the sign follows.
    const double r0[] = {0, 2, 1}, r1[] = {1, 1, 0}, r2[] = {2, 0, 3};
    const double* rows[] = {r0, r1, r2};
    // Expansion along the first row gives -6 - 2 = -8. Losing the sign change of the row exchange
    // would give +8.
    const double expected = 0 * (3 - 0) - 2 * (3 - 0) + 1 * (0 - 2);
    EXPECT_DOUBLE_EQ(SrDeterminantN(rows, 3), expected);
    EXPECT_EQ(r0[0], 0.0); // the caller's rows are not changed
    const double z0[] = {0, 1}, z1[] = {0, 2};
    const double* zero_column[] = {z0, z1};
    // No row offers a nonzero pivot in the first column, so the result must be 0 without a
    // division.
    EXPECT_EQ(SrDeterminantN(zero_column, 2), 0.0);
    // The sign is kept; std::pow with a negative base and a fractional exponent would give NaN.
    EXPECT_DOUBLE_EQ(SrCubeRoot(-27), -3);
    EXPECT_EQ(SrCubeRoot(0), 0.0);
}

TEST_F(SrNumericsTest, PlaneFitAndLineConstructions) {
    std::vector<mil_vector> plane;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            plane.push_back({double(i), double(j), 2.0});
    mil_vector point, normal;
    ASSERT_TRUE(SrFitPlane(plane.data(), int(plane.size()), &point, &normal));
    // The point returned is the first sample, not the middle of the grid at (2, 2, 2).
    EXPECT_TRUE(VectorNear(point, {0, 0, 2}));
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-12);

    // One point 0.01 off the plane among 26 is enough to reject the fit, so it is not an average
    // that absorbs outliers.
    plane.push_back({2, 2, 2.01});
    EXPECT_FALSE(SrFitPlane(plane.data(), int(plane.size()), &point, &normal));
    EXPECT_FALSE(SrFitPlane(plane.data(), 2, &point, &normal));

    const mil_vector p = {3, 4, 0}, a = {0, 0, 0}, x = {1, 0, 0}, y = {0, 1, 0}, off = {5, -3, 1};
    EXPECT_DOUBLE_EQ(SrPointLineDistance(&p, &a, &x), 4.0);
    mil_vector hit;
    EXPECT_FALSE(SrIntersectLines(&a, &off, &x, &x, &hit));
    // The first line runs along x at z = 0 and the second along y at x = 5, z = 1. They never
    // meet, yet the call succeeds, so true only means the lines are not parallel.
    ASSERT_TRUE(SrIntersectLines(&a, &off, &x, &y, &hit)); // skew: the nearest point of the second line
    EXPECT_TRUE(VectorNear(hit, {5, 0, 1}));
}

TEST_F(SrNumericsTest, CircleEstimateFromPointTriples) {
    std::vector<mil_vector> circle;
    for (int i = 0; i < 21; ++i) {
        // Steps of 0.3 over 21 points end at 6.0, just short of a full turn, so no point repeats
        // the first.
        const double t = 0.3 * i;
        circle.push_back({1 + 2 * std::cos(t), -1 + 2 * std::sin(t), 4});
    }
    mil_vector centre, radius_vector, normal;
    ASSERT_TRUE(SrEstimateCircle(circle.data(), int(circle.size()), &centre, &radius_vector, &normal));
    EXPECT_TRUE(VectorNear(centre, {1, -1, 4}, 1e-9));
    EXPECT_NEAR(mil_vector_length(&radius_vector), 2.0, 1e-9);
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-12);

    // A recognisable value, to show after both failing calls that the centre was not written.
    centre = {7, 7, 7};
    EXPECT_FALSE(SrEstimateCircle(circle.data(), 2, &centre, &radius_vector, &normal));
    // Collinear points have no circle through them.
    const mil_vector line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_FALSE(SrEstimateCircle(line, 3, &centre, &radius_vector, &normal));
    EXPECT_TRUE(VectorNear(centre, {7, 7, 7}));
}

TEST_F(SrNumericsTest, PointListCleaners) {
    const mil_vector closed[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1e-7}, {1, 1, 0}, {0, 0, 1e-7}};
    mil_vector out[5];
    int n = -1;
    // The third point is 1e-7 from the second and goes. The last is compared with the first as
    // well, so a closed list of five becomes three.
    ASSERT_TRUE(SrRemoveConsecutiveDuplicates(closed, 5, out, &n, 1e-6));
    ASSERT_EQ(n, 3); // the repeat of (1,0,0) goes, and the closing point is not kept twice
    EXPECT_TRUE(VectorNear(out[2], {1, 1, 0}));

    // The repeats are not neighbours here, so each point has to be compared with all those kept
    // before it.
    const mil_vector scattered[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1e-7}, {1, 1e-7, 0}, {2, 0, 0}};
    ASSERT_TRUE(SrRemoveDuplicates(scattered, 5, out, &n, 1e-6));
    ASSERT_EQ(n, 3);
    EXPECT_TRUE(VectorNear(out[2], {2, 0, 0}));
    // A single point is refused, not copied, and the count is set to 0.
    EXPECT_FALSE(SrRemoveDuplicates(scattered, 1, out, &n, 1e-6));
    EXPECT_EQ(n, 0);
}

TEST_F(SrNumericsTest, LengthUnitConversion) {
    const mil_vector p = {1, 2, 3};
    mil_vector out;
    struct Case {
        int from, to;
        double factor;
    } cases[] = {{5, 2, 25.4}, {2, 5, 0.039370079}, {4, 1, 1e6}, {1, 3, 1e-4},
                 {6, 5, 12},   {3, 3, 1},           {9, 2, 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SrConvertLengthUnits(c.from, c.to, &p, &out));
        EXPECT_DOUBLE_EQ(out.z, 3 * c.factor) << c.from << " -> " << c.to;
    }
    // Code 0 is refused, whereas code 9 above is accepted with a factor of 1.
    EXPECT_FALSE(SrConvertLengthUnits(0, 2, &p, &out));
}

TEST_F(SrNumericsTest, RecordParametersByKind) {
    const mil_vector centre = {1, 2, 3}, axis = {0, 0, 1};
    const double major = 5, minor = 1, radius = 2;
    const unsigned char sense = 1;
    const CSimGeomToroidalSurface torus(&centre, &axis, &major, &minor, &sense);
    const CSimGeomSphericalSurface sphere(&centre, &radius, &sense);
    mil_vector first = {9, 9, 9}, second;
    // The kind must match the record. These numbers are not the codes of the record texts: a
    // sphere is kind 4 here but starts its text with 5.
    EXPECT_FALSE(SrRecordParamsByKind(&torus, 4, &first, &second));
    ASSERT_TRUE(SrRecordParamsByKind(&torus, 5, &first, &second));
    EXPECT_TRUE(VectorNear(first, axis));
    EXPECT_TRUE(VectorNear(second, centre));
    first = {9, 9, 9};
    ASSERT_TRUE(SrRecordParamsByKind(&sphere, 4, &first, &second));
    EXPECT_TRUE(VectorNear(first, {9, 9, 9})); // a sphere has no axis
    EXPECT_FALSE(SrRecordParamsByKind(nullptr, 4, &first, &second));
}

TEST(SrDumpSplineData, AppendsTheHeaderKnotsAndControlValuesToTheDiagnosticLog) {
    // The arrays carry no length, so they must agree with this header: order 2 plus 2 control
    // points gives 4 knots, and 2 points of dimension 3 give 6 values.
    const SrSplineData data{3, 2, 2, 0};
    const double knots[] = {0, 0, 1, 1};
    const double values[] = {0, 0, 0, 1.5, 2, 0.25};
    const std::string log = kv::ToUtf8(kv::fs::TempFolder() + L"splinedata.log");
    // The dump appends, so a log left behind would make the comparison below fail.
    std::filesystem::remove(log); // the log of an earlier run of this test in the process
    SrDumpSplineData(&data, knots, values);
    SrDumpSplineData(&data, knots, values);
    std::ifstream in(log);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string one =
        "\n-----------------------------------------------\n"
        "Properties -->\nDimension : 3\nOrder : 2\nNumControlPoints : 2\nPeriodicity : 0\n"
        "Knots : 4\n\nKnot array points to use : 4\n"
        "Knot ID[0] : 0\nKnot ID[1] : 0\nKnot ID[2] : 1\nKnot ID[3] : 1\n\n"
        "Control Points array to use : 6\n"
        "Control Point ID[0] : 0\nControl Point ID[1] : 0\nControl Point ID[2] : 0\n"
        "Control Point ID[3] : 1.5\nControl Point ID[4] : 2\nControl Point ID[5] : 0.25\n"
        "\n-----------------------------------------------\n";
    // Two equal blocks in a row show that the second dump neither overwrote nor truncated the
    // first.
    EXPECT_EQ(text, one + one) << "each dump is appended";
}

} // namespace
