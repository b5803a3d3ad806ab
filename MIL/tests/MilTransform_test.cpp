/*
 * Checks how transforms are built, combined, inverted, aligned and printed, along with the small
 * matrix routines beside them. The point tests follow one path: a builder fills a transform
 * through its first argument, compose or inverse may derive another from it, and Apply sends
 * sample points through the result for VectorNear to compare. Many calls return a pointer as well
 * as filling an output, which is why they nest inside an expectation. The flags rotates, reflects
 * and non_orthogonal are checked apart from the numbers, because they are kept beside the matrix
 * and the identity comparison does not look at reflects.
 */
#include "MIL/MilTransform.h"
#include "MIL/tests/MilTestUtil.h"

#include <cstdio>
#include <string>

namespace {

// Takes the point by value so a test can pass a braced list, and returns a copy of the result so
// nothing refers to the local afterwards.
mil_vector Apply(const mil_transform& t, mil_vector p) {
    mil_vector out;
    return *mil_transform_point(&out, &p, &t);
}

} // namespace

TEST(MilTransform, RotationTurnsRowVectorsByTheRightHandRule) {
    mil_matrix m;
    const mil_vector x = {1, 0, 0};
    mil_matrix_rotation(&m, mil_pi / 2, &mil_z_axis);
    mil_vector r;
    // With x as a row on the left the product is row 0 of the matrix, here (0, 1, 0). With x as a
    // column on the right it is column 0, here (0, -1, 0), so swapping the two calls turns the
    // opposite way.
    EXPECT_TRUE(VectorNear(*mil_vector_mul_matrix(&r, &x, &m), {0, 1, 0}, 1e-14));
    // The column form multiplies the other way round.
    EXPECT_TRUE(VectorNear(*mil_matrix_mul_vector(&r, &m, &x), {0, -1, 0}, 1e-14));
}

TEST(MilTransform, CompositionAppliesTheFirstOperandFirst) {
    mil_transform move, turn, both;
    const mil_vector dx = {1, 0, 0}, origin = {0, 0, 0};
    mil_transform_translate(&move, &dx);
    mil_transform_rotation(&turn, mil_pi / 2, &mil_z_axis);
    // Move first: the origin goes to (1, 0, 0) and the quarter turn takes it to (0, 1, 0). Turn
    // first: the origin stays put and the move then leaves it at (1, 0, 0).
    EXPECT_TRUE(VectorNear(Apply(*mil_transform_compose(&both, &move, &turn), origin), {0, 1, 0}, 1e-14));
    EXPECT_TRUE(VectorNear(Apply(*mil_transform_compose(&both, &turn, &move), origin), {1, 0, 0}, 1e-14));
    EXPECT_TRUE(both.rotates);
    mil_transform id;
    // A null operand is allowed on both sides, and two of them compose to the identity.
    EXPECT_TRUE(
        mil_transform_is_identical(mil_transform_compose(&both, nullptr, nullptr), mil_transform_init(&id)));
}

TEST(MilTransform, InverseMapsTransformedPointsBack) {
    struct Case {
        const char* name;
        mil_transform t;
    };
    mil_transform rot, move, rot_move, scaled, reflect_about;
    const mil_vector axis = {1, 2, 3}, shift = {0.5, -2, 7}, point = {0, 0, 1}, n = {0, 1, 1};
    mil_transform_rotation(&rot, 0.7, &axis);
    mil_transform_translate(&move, &shift);
    mil_transform_compose(&rot_move, &rot, &move);
    // The scaling is built in scaled, which is also the output of the compose, so compose has to
    // cope with an operand that shares storage with its result.
    mil_transform_compose(&scaled, &rot_move, mil_transform_scaling(&scaled, 2.5));
    mil_transform_reflection_about(&reflect_about, &point, &n);
    const Case cases[] = {{"rotate then move", rot_move}, {"scaled", scaled}, {"reflection", reflect_about}};
    // The origin is moved by the translation part alone, so the first sample separates a
    // translation error from a matrix error.
    const mil_vector samples[] = {{0, 0, 0}, {1, -2, 3}, {-40, 0.25, 9}};
    for (const auto& c : cases) {
        mil_transform inv;
        mil_transform_inverse(&c.t, &inv);
        for (const auto& p : samples)
            EXPECT_TRUE(VectorNear(Apply(inv, Apply(c.t, p)), p, 1e-12)) << c.name << " " << p;
    }

    mil_transform axis_scaled, inv, id;
    // Unequal factors set non_orthogonal, and the inverse of such a transform comes out as the
    // identity. The round trip checked above therefore cannot be relied on once that flag is set.
    mil_transform_axis_scaling(&axis_scaled, 2, 1, 1);
    EXPECT_TRUE(axis_scaled.non_orthogonal);
    EXPECT_TRUE(
        mil_transform_is_identical(mil_transform_inverse(&axis_scaled, &inv), mil_transform_init(&id)));
}

TEST(MilTransform, ReflectionFlags) {
    mil_transform a, b, both;
    const mil_vector on_axis = {0, 0, 5}, slanted = {1, 1, 0};
    // Mirroring along z only flips the sign of z, so no axis mixes with another and rotates stays
    // clear. The normal (1, 1, 0) sends (1, 0, 0) to (0, -1, 0), which does mix axes and sets it.
    EXPECT_FALSE(mil_transform_reflection(&a, &on_axis)->rotates);
    EXPECT_TRUE(mil_transform_reflection(&b, &slanted)->rotates);
    mil_transform_compose(&both, &a, &b);
    // Two mirrorings restore the handedness, so the flags cancel instead of adding up.
    EXPECT_FALSE(both.reflects);
    EXPECT_TRUE(a.reflects);

    mil_transform about;
    const mil_vector point = {0, 0, 1};
    mil_transform_reflection_about(&about, &point, &mil_z_axis);
    // The mirror plane is z = 1. A point at z = 3 is 2 above it and lands 2 below, at -1, while a
    // point in the plane stays where it is.
    EXPECT_TRUE(VectorNear(Apply(about, {0, 0, 3}), {0, 0, -1}));
    EXPECT_TRUE(VectorNear(Apply(about, {5, 2, 1}), {5, 2, 1}));
}

TEST(MilTransform, AlignmentOntoAxes) {
    mil_transform out, inv, id;
    mil_transform_init(&id);
    const mil_vector seven = {0, 0, 7}, down = {0, 0, -1};
    mil_transform_init(&out);
    out.scale = 3.0; // must stay untouched
    // The line through (0, 0, 7) along -z already lies on the z axis. The preset scale of 3.0
    // would be lost if the call rebuilt the output from scratch.
    mil_transform_align_to_z(&seven, &down, &out, &inv);
    EXPECT_EQ(out.scale, 3.0);

    const mil_vector p = {1, 0, 0};
    // This line is parallel to z but passes through x = 1, so a shift by -1 in x is enough and
    // rotates must stay clear. The inverse adds the 1 back.
    mil_transform_align_to_z(&p, &mil_z_axis, &out, &inv);
    EXPECT_TRUE(VectorNear(Apply(out, {1, 5, 2}), {0, 5, 2}));
    EXPECT_TRUE(VectorNear(Apply(inv, {0, 5, 2}), {1, 5, 2}));
    EXPECT_FALSE(out.rotates);

    const mil_vector origin = {0, 0, 0};
    // Both lines pass through the origin, so only a turn is needed: x goes onto z, and the inverse
    // brings z back onto x.
    mil_transform_align_line(&origin, &mil_x_axis, &origin, &mil_z_axis, &out, &inv, 0);
    mil_vector d;
    EXPECT_TRUE(VectorNear(*mil_transform_direction(&d, &mil_x_axis, &out), {0, 0, 1}, 1e-14));
    EXPECT_TRUE(VectorNear(Apply(inv, {0, 0, 1}), {1, 0, 0}, 1e-14));

    const mil_vector diagonal = {1, 1, 1};
    mil_transform turn;
    mil_transform_turn_to_z(&turn, &diagonal, &origin);
    mil_vector du;
    // The turn is built from the unnormalised diagonal, but a turn keeps lengths, so the vector
    // sent through it must be a unit vector to arrive at (0, 0, 1).
    mil_vector_unit(&du, &diagonal);
    EXPECT_TRUE(VectorNear(*mil_transform_direction(&d, &du, &turn), {0, 0, 1}, 1e-14));
}

TEST(MilTransform, IdenticalComparesNumbersExactlyButNotFlags) {
    mil_transform a, b;
    mil_transform_init(&a);
    mil_transform_init(&b);
    b.reflects = true;
    EXPECT_TRUE(mil_transform_is_identical(&a, &b));
    // Even a difference of 1e-15 counts, so results of floating-point work should be compared
    // through points with a tolerance, as the other tests do.
    b.matrix.m[1][2] = 1e-15;
    EXPECT_FALSE(mil_transform_is_identical(&a, &b));
}

TEST(MilTransform, EigenSolverOfTwoByTwo) {
    mil_matrix2 m;
    // Starts at -1 so that a count that was never written shows up.
    int count = -1;
    double values[2], vectors[2][2];
    ASSERT_TRUE(mil_matrix2_eigen(mil_matrix2_make(&m, 2, 0, 0, 3, 1e-9), &count, values, vectors));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(values[0], 2.0);
    EXPECT_EQ(values[1], 3.0);
    EXPECT_EQ(vectors[0][0], 1.0);
    EXPECT_EQ(vectors[0][1], 0.0);
    EXPECT_EQ(vectors[1][0], 0.0);
    EXPECT_EQ(vectors[1][1], 1.0);

    // The characteristic equation is lambda squared + 1 = 0, which has no real root. The call
    // returns false but still writes a count of 0.
    EXPECT_FALSE(mil_matrix2_eigen(mil_matrix2_make(&m, 0, -1, 1, 0, 1e-9), &count, values, vectors));
    EXPECT_EQ(count, 0);

    // A general symmetric matrix: each vector satisfies M w = lambda w.
    ASSERT_TRUE(mil_matrix2_eigen(mil_matrix2_make(&m, 2, 1, 1, 2, 1e-9), &count, values, vectors));
    // The eigenvalues here are 1 and 3. Testing the defining equation leaves their order and the
    // sign and length of the vectors open.
    for (int k = 0; k < 2; ++k) {
        const double* w = vectors[k];
        EXPECT_NEAR(2 * w[0] + 1 * w[1], values[k] * w[0], 1e-12);
        EXPECT_NEAR(1 * w[0] + 2 * w[1], values[k] * w[1], 1e-12);
    }
    double det = 0;
    // The determinant 0 * 0 - 1 * 1 = -1 is written although the call returns false, so a false
    // result does not mean the output is unset.
    EXPECT_FALSE(mil_matrix2_det(mil_matrix2_make(&m, 0, 1, 1, 0, 1e-9), &det));
    EXPECT_EQ(det, -1.0);
}

TEST(MilTransform, DumpWritesFixedPointRows) {
    mil_transform t;
    const mil_vector shift = {1, -2, 0.5};
    mil_transform_translate(&t, &shift);
    mil_transform_dump(&t, "T", nullptr);
    char buffer[512] = {};
    // The stream gets one byte less than the zeroed buffer, so the last byte stays 0 and the text
    // is terminated. The text is only sure to be in the buffer after fclose flushes it.
    std::FILE* f = fmemopen(buffer, sizeof buffer - 1, "w");
    mil_transform_dump(&t, "T", f);
    std::fclose(f);
    EXPECT_EQ(std::string(buffer), "T\n Affine part : \n"
                                   "       1.000000        0.000000        0.000000\n"
                                   "       0.000000        1.000000        0.000000\n"
                                   "       0.000000        0.000000        1.000000\n"
                                   "\n Translation part : \n"
                                   "       1.000000       -2.000000        0.500000\n"
                                   "\n Scaling part : \n"
                                   "       1.000000\n\n");
}

TEST(MilTransform, ArrayMatrixProductAndColumnApplication) {
    const double a[3][3] = {{1, 2, 0}, {0, 1, 0}, {0, 0, 3}};
    const double b[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    double out[3][3];
    // Row 0 is 1 * (0, 1, 0) + 2 * (1, 0, 0) = (2, 1, 0). The product b times a would start with
    // (0, 1, 0), so the operand order is pinned too.
    mil_matrix_multiply(out, a, b);
    const double expected[3][3] = {{2, 1, 0}, {1, 0, 0}, {0, 0, 3}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(out[i][j], expected[i][j]) << i << j;
    mil_vector v = {1, 1, 1}, applied;
    // The vector is a column here, so ones give the row sums 3, 1, 3; the row form would give the
    // column sums 1, 3, 3.
    mil_matrix_apply(&applied, a, &v);
    EXPECT_TRUE(VectorNear(applied, {3, 1, 3}));
}
