/*
 * Pins the vector routines at the edges of their tolerances: which lengths count as zero, when two
 * points are equal, and when directions are parallel or perpendicular. Inputs sit just inside, on
 * or just outside a bound, and outputs are often preset to odd values so that an untouched output
 * can be told from a written one. The tolerances are process-wide, so the one test that rescales
 * them holds a ToleranceGuard. The rest covers projections, angles and calls whose output is also
 * an input.
 */
#include "MIL/MilVector.h"
#include "MIL/tests/MilTestUtil.h"

#include <cmath>

TEST(MilVector, UnitVectorsSnapToZeroBelowTheirThresholds) {
    struct Case {
        mil_vector in;
        mil_vector make_unit;     // mil_vector_make_unit / mil_vector_normalise: below 1e-9 is zero
        mil_vector normalise_pos; // mil_vector_normalise_pos: not above the position tolerance is zero
    } cases[] = {
        {{0, 0, 1e-10}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 1e-8}, {0, 0, 1}, {0, 0, 0}},
        {{0, 0, 5e-5}, {0, 0, 1}, {0, 0, 0}},
        {{3, 0, 4}, {0.6, 0, 0.8}, {0.6, 0, 0.8}},
    };
    // A length of 5e-5 lies above 1e-9 but below the position tolerance of 1e-4, so the first two
    // routines return (0, 0, 1) and the third returns zero for the same input.
    for (const auto& c : cases) {
        mil_vector a, b, p;
        mil_vector_make_unit(&a, c.in.x, c.in.y, c.in.z);
        mil_vector_normalise(&b, &c.in);
        mil_vector_normalise_pos(&c.in, &p);
        EXPECT_TRUE(VectorNear(a, c.make_unit)) << c.in;
        EXPECT_TRUE(VectorNear(b, c.make_unit)) << c.in;
        EXPECT_TRUE(VectorNear(p, c.normalise_pos)) << c.in;
    }
    mil_vector2 tiny = {1e-10, 0}, out;
    mil_vector2_normalise(&out, &tiny);
    // Exact comparison, because the short vector is replaced by zeros and not merely scaled down.
    EXPECT_EQ(out.u, 0.0);
    EXPECT_EQ(out.v, 0.0);
}

TEST(MilVector, EqualityBoundsAreStrictAndScaleWithTheModel) {
    const mil_vector origin = {0, 0, 0};
    const mil_vector at_tol = {1e-4, 0, 0};
    const mil_vector inside = {0.9e-4, 0, 0};
    // A gap of exactly the tolerance already counts as different; 0.9e-4 is still equal.
    EXPECT_FALSE(mil_vector_is_equal(&origin, &at_tol));
    EXPECT_TRUE(mil_vector_is_equal(&origin, &inside));
    EXPECT_TRUE(mil_vector_is_not_equal(&origin, &at_tol));

    // Componentwise inclusive, then the squared distance strictly below t squared.
    const mil_vector one = {1, 0, 0};
    // The x difference of 1 passes the inclusive component check, but the squared distance 1 is
    // not below 1.
    EXPECT_FALSE(mil_vector_equal_tol(&one, &origin, 1.0));
    const mil_vector diagonal = {0.8, 0.8, 0};
    // Both components of 0.8 pass on their own, but 0.64 + 0.64 = 1.28 exceeds 1.
    EXPECT_FALSE(mil_vector_equal_tol(&diagonal, &origin, 1.0));
    EXPECT_TRUE(mil_vector_equal_tol(&inside, &origin, 1e-4));
    EXPECT_FALSE(mil_vector_equal_within(&at_tol, &origin, 1e-4));

    // Its destructor resets the tolerances however the test ends; otherwise the scaled values
    // would leak into later tests in the process.
    ToleranceGuard guard;
    mil_set_model_scale(1000.0);
    // The position tolerance scales with the model, 1e-4 * 1000 = 0.1, while the normalisation
    // tolerance stays fixed.
    EXPECT_DOUBLE_EQ(mil_pos_tol, 0.1);
    EXPECT_EQ(mil_norm_tol, 1e-9);
    // The following copy goes along; the load-time copies stay.
    EXPECT_EQ(mil_pos_tol_copy, mil_pos_tol);
    EXPECT_EQ(mil_pos_tol_load_copy, 1e-4);
    EXPECT_EQ(mil_pos_tol_load_copy2, 1e-4);
    const mil_vector near = {0.09, 0, 0};
    // A gap of 0.09 is equal only while the tolerance is 0.1, so the same pair differs again after
    // the reset below.
    EXPECT_TRUE(mil_vector_is_equal(&origin, &near));
    mil_reset_position_tolerance();
    EXPECT_EQ(mil_pos_tol, 1e-4);
    EXPECT_EQ(mil_pos_tol_copy, 1e-4);
    EXPECT_FALSE(mil_vector_is_equal(&origin, &near));
}

TEST(MilVector, ParallelSenseTellsSameOppositeOrNeither) {
    struct Case {
        mil_vector a, b;
        int sense;
    } cases[] = {
        {{1, 0, 0}, {-2, 0, 0}, -1},   {{1, 0, 0}, {0, 1, 0}, 0},    {{1, 0, 0}, {0, 0, 0}, 0},
        {{1, 0, 0}, {3, 1e-6, 0}, 1},  {{1, 0, 0}, {1, 1e-3, 0}, 0}, // off by more than the tolerance
        {{0, 0, 1e-10}, {0, 0, 1}, 0},                               // too short to have a direction
    };
    for (const auto& c : cases)
        EXPECT_EQ(mil_vector_parallel_sense(&c.a, &c.b), c.sense) << c.a << " " << c.b;

    // The _tol form loosens only the parallel test.
    const mil_vector a = {1, 0, 0}, b = {1, 1e-3, 0};
    // The two directions are about 1e-3 radians apart: rejected in the table above, accepted with
    // a bound of 1e-2.
    EXPECT_EQ(mil_vector_parallel_sense_tol(&a, &b, 1e-2), 1);
}

TEST(MilVector, PerpendicularAndAngle) {
    const mil_vector x = {1, 0, 0}, y = {0, 5, 0}, zero = {0, 0, 0}, minus_x = {-1, 0, 0};
    const mil_vector nearly_x = {1, 1e-12, 0}, slanted = {1, 0, 1e-3};
    EXPECT_TRUE(mil_vector_is_perpendicular(&x, &y));
    // The dot product is 0 here, but a zero vector has no direction and so is perpendicular to
    // nothing.
    EXPECT_FALSE(mil_vector_is_perpendicular(&x, &zero));
    EXPECT_FALSE(mil_vector_is_perpendicular(&x, &slanted));
    EXPECT_TRUE(mil_vector_is_perpendicular_tol(&y, &slanted, 0.5));

    double angle = -1.0;
    ASSERT_TRUE(mil_vector_angle(&x, &minus_x, &angle, 1));
    EXPECT_DOUBLE_EQ(angle, std::atan2(0.0, -1.0));
    ASSERT_TRUE(mil_vector_angle(&x, &nearly_x, &angle, 0));
    // An angle of about 1e-12 is returned as exactly 0.
    EXPECT_EQ(angle, 0.0);
    // A zero vector makes the call fail, and the preset 7.0 shows that the output is then left
    // alone.
    angle = 7.0;
    EXPECT_FALSE(mil_vector_angle(&x, &zero, &angle, 0));
    EXPECT_EQ(angle, 7.0);
}

TEST(MilVector, ProjectionsOntoLineAndPlane) {
    const mil_vector p = {3, 4, 5}, base = {1, 1, 1};
    mil_vector dir = {0, 0, 2}, foot;
    // The offset from base to p is (2, 3, 4). Its part along unit z is 4, which gives (1, 1, 1 +
    // 4). Using dir at its length of 2 without normalising would give a different foot.
    mil_vector_project_to_line(&p, &foot, &base, &dir);
    EXPECT_TRUE(VectorNear(foot, {1, 1, 5}));
    EXPECT_TRUE(VectorNear(dir, {0, 0, 1})); // the caller's direction is made a unit vector

    const mil_vector n = {0, 0, 3};
    // The point is 4 above the plane z = 1 measured along the unit normal, so only z changes, from
    // 5 to 1.
    mil_vector_project_to_plane(&p, &foot, &base, &n);
    EXPECT_TRUE(VectorNear(foot, {3, 4, 1}));
    EXPECT_TRUE(VectorNear(n, {0, 0, 3})); // the normal is left alone
}

TEST(MilVector, ArithmeticAliasesItsOutput) {
    mil_vector a = {1, 2, 3};
    const mil_vector b = {4, 5, 6};
    // The output is also the first operand, so all three components must be computed before any is
    // stored. Storing x = -3 early would turn y from 6 into 3 * 4 + 3 * 6 = 30.
    mil_vector_cross(&a, &a, &b);
    EXPECT_TRUE(VectorNear(a, {2 * 6 - 3 * 5, 3 * 4 - 1 * 6, 1 * 5 - 2 * 4}));
    mil_vector l;
    const mil_vector p = {0, 0, 0}, q = {2, 4, 6};
    EXPECT_TRUE(VectorNear(*mil_vector_lerp(&l, 0.25, &p, &q), {0.5, 1, 1.5}));
    // The plain dot product is 4 + 16 + 36 = 56, cut to 1. Callers have to pass unit vectors to
    // get a real cosine.
    EXPECT_DOUBLE_EQ(mil_vector_cos_angle(&q, &q), 1.0); // clamped, not normalised
    // A null destination is accepted.
    mil_vector_copy_out(&q, nullptr);
}

TEST(MilVector, UncheckedUnitHasNoToleranceAndKeepsTheZeroVector) {
    mil_vector out = {9, 9, 9};
    const mil_vector tiny = {3e-12, 4e-12, 0}; // far below the normalisation tolerance
    // The length is 5e-12, so dividing by it gives 0.6 and 0.8 where mil_vector_normalise would
    // return zero.
    EXPECT_TRUE(VectorNear(*mil_vector_unit_unchecked(&out, &tiny), {0.6, 0.8, 0}));
    const mil_vector zero = {0, 0, 0};
    // Dividing by a zero length would give NaN; the exact zeros show that this case is handled
    // separately, and that the preset 9s are overwritten.
    mil_vector_unit_unchecked(&out, &zero);
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_EQ(out.z, 0.0);
}
