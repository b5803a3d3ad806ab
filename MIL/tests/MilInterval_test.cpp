/*
 * Checks interval arithmetic, intersection, overlap and containment, then the boxes built from one
 * interval per axis. An interval holds a low, a high and a kind that tells which ends count: 1 for
 * both, 2 for the low, 3 for the high, 4 for neither. ExpectInterval compares the three fields
 * together, so the tests also fix the number stored at an end that does not count. Calls such as
 * mil_interval_add fill the result passed first and return its address, which lets them stand
 * inside an expectation.
 */
#include "MIL/MilBox.h"
#include "MIL/MilInterval.h"
#include "MIL/tests/MilTestUtil.h"

namespace {

mil_interval Bounded(double low, double high) {
    return {low, high, MIL_INTERVAL_BOUNDED};
}

// Ends are compared to within a few units in the last place, so expected values may be written as
// decimals; the kind must match exactly.
void ExpectInterval(const mil_interval& actual, double low, double high, int kind) {
    EXPECT_DOUBLE_EQ(actual.low, low);
    EXPECT_DOUBLE_EQ(actual.high, high);
    EXPECT_EQ(actual.kind, kind);
}

} // namespace

TEST(MilInterval, InitSortsBoundedEndsAndDerivesKindFromTheValuesGiven) {
    const double seven = 7, three = 3, five = 5;
    mil_interval i;
    // Kind 0 asks for the kind to be derived from which pointers are given. A missing low is
    // stored as 1 and a missing high as 0, so with neither given the fields read 1, 0, like an
    // empty interval, and kind 4 alone tells them apart.
    ExpectInterval(*mil_interval_init(&i, 0, nullptr, &five), 1.0, 5.0, 3);
    ExpectInterval(*mil_interval_init(&i, 0, &five, nullptr), 5.0, 0.0, 2);
    ExpectInterval(*mil_interval_init(&i, 0, nullptr, nullptr), 1.0, 0.0, 4);
    ExpectInterval(*mil_interval_init(&i, 0, &seven, &three), 3.0, 7.0, 1);
    ExpectInterval(*mil_interval_init(&i, 1, &seven, &three), 3.0, 7.0, 1);
    ExpectInterval(*mil_interval_init(&i, 2, &seven, &three), 7.0, 3.0, 2); // order kept
    // With a kind forced and one value given, that value fills both ends.
    ExpectInterval(*mil_interval_init(&i, 3, &seven, nullptr), 7.0, 7.0, 3);
}

// An end of the result counts only if the ends it is computed from count, yet the numbers are
// computed either way: 0..1 plus 1..2 with an open high stores 1..3 and kind 2.
TEST(MilInterval, ArithmeticCarriesWhichEndsCount) {
    const mil_interval unit = Bounded(0, 1);
    const mil_interval from_one = {1, 2, MIL_INTERVAL_LOW_ONLY};
    const mil_interval empty = {1, 0, MIL_INTERVAL_BOUNDED};
    mil_interval r;
    ExpectInterval(*mil_interval_add(&r, &unit, &from_one), 1, 3, 2);
    // The low of the subtrahend limits the high of the difference: 1 - 1 = 0 counts, while 0 - 2 =
    // -2 is stored but open, hence kind 3. Negative factors swap the ends in the same way.
    ExpectInterval(*mil_interval_subtract(&r, &unit, &from_one), -2, 0, 3);
    ExpectInterval(*mil_interval_scale(&r, &from_one, -1.0), -2, -1, 3);
    // Division by zero keeps the numbers and drops both limits by returning kind 4.
    ExpectInterval(*mil_interval_divide(&r, &unit, 0.0), 0, 1, 4);
    ExpectInterval(*mil_interval_divide(&r, &from_one, -2.0), -1, -0.5, 3);
    ExpectInterval(*mil_interval_negate(&r, &from_one), -2, -1, 3);
    // The hull skips an empty operand, whereas the sum below becomes empty.
    ExpectInterval(*mil_interval_hull(&r, &empty, &unit), 0, 1, 1);
    ExpectInterval(*mil_interval_add(&r, &unit, &empty), 1, 0, 1); // an empty operand wins
    EXPECT_EQ(mil_interval_length(&empty), -1.0);
    // The stored numbers differ by 1, but an open end makes the length -2, so a negative answer is
    // a signal and must not be used as a size.
    EXPECT_EQ(mil_interval_length(&from_one), -2.0);
    EXPECT_EQ(mil_interval_length(&unit), 1.0);
}

// Ends that miss each other by less than the tolerance still give a one-point interval halfway: 1
// and 1.0000005 meet at 1.00000025. A real gap, as from 1 to 1.1, gives the empty form 1..0 with
// kind 1. The stored 9 of the low-only case must not reach the result, so its high comes from the
// unit interval.
TEST(MilInterval, IntersectionMeetsInTheMiddleWithinTheTolerance) {
    const mil_interval unit = Bounded(0, 1);
    struct Case {
        mil_interval other;
        mil_interval expected;
    } cases[] = {
        {Bounded(1.0000005, 2), {1.00000025, 1.00000025, 1}},
        {Bounded(1.1, 2), {1.0, 0.0, 1}},
        {Bounded(0.5, 2), {0.5, 1, 1}},
        {{0.25, 9, MIL_INTERVAL_LOW_ONLY}, {0.25, 1, 1}},
        {{1, 0, MIL_INTERVAL_UNBOUNDED}, {0, 1, 1}},
    };
    for (const auto& c : cases) {
        mil_interval r;
        mil_interval_intersect(&r, &unit, &c.other);
        ExpectInterval(r, c.expected.low, c.expected.high, c.expected.kind);
    }
}

// A gap of 5e-7 counts as touching and one of 1e-5 does not, on either side of the unit interval.
TEST(MilInterval, OverlapAndContainmentAtTheToleranceBoundary) {
    const mil_interval unit = Bounded(0, 1);
    struct Case {
        mil_interval other;
        bool overlaps;
    } cases[] = {
        {Bounded(1.0000005, 2), true},
        {Bounded(1.00001, 2), false},
        {Bounded(-2, -0.0000005), true},
        {Bounded(-2, -0.00001), false},
        {{1.00001, 0, MIL_INTERVAL_LOW_ONLY}, false},
        {{0, -0.5, MIL_INTERVAL_HIGH_ONLY}, false},
        {{0, 0, MIL_INTERVAL_UNBOUNDED}, true},
        {{1, 0, MIL_INTERVAL_BOUNDED}, false}, // empty
    };
    // Both argument orders are tried because overlap has to be symmetric, also when one operand is
    // open or empty.
    for (const auto& c : cases) {
        EXPECT_EQ(mil_interval_overlaps(&unit, &c.other), c.overlaps) << c.other.low << " " << c.other.high;
        EXPECT_EQ(mil_interval_overlaps(&c.other, &unit), c.overlaps) << c.other.low << " " << c.other.high;
    }

    EXPECT_TRUE(mil_interval_contains_value(&unit, 1.0000005));
    EXPECT_FALSE(mil_interval_contains_value(&unit, 1.00001));
    const mil_interval all = {1, 0, MIL_INTERVAL_UNBOUNDED};
    EXPECT_TRUE(mil_interval_contains_value(&all, -1e300));
    // A null interval restricts nothing, so any value lies in it.
    EXPECT_TRUE(mil_interval_contains_value(nullptr, 3));

    const mil_interval slightly_wider = Bounded(-0.0000005, 1.0000005);
    // The first argument is the container. It may be exceeded by the tolerance at either end.
    EXPECT_TRUE(mil_interval_contains(&unit, &slightly_wider));
    const mil_interval from_zero = {0, 0, MIL_INTERVAL_LOW_ONLY};
    // The stored ends 0..0 would fit into 0..1, but the high does not count, so the interval runs
    // on beyond 1.
    EXPECT_FALSE(mil_interval_contains(&unit, &from_zero));
    EXPECT_TRUE(mil_interval_contains(&from_zero, &unit));
}

TEST(MilBox, NullBoxesStandForNoRestriction) {
    mil_box box, r;
    const mil_vector low = {0, 0, 0}, high = {1, 2, 3};
    // The corners are passed high first; the box still ends up with sorted intervals.
    mil_box_set(&box, &high, &low);
    EXPECT_EQ(mil_box_intersect(&r, &box, nullptr)->z.high, 3.0);
    EXPECT_EQ(mil_box_intersect(&r, nullptr, &box)->y.high, 2.0);
    EXPECT_TRUE(mil_box_overlaps(&box, nullptr));
    // Null as the contained box means all of space, which a bounded box cannot hold; as the
    // container it holds everything.
    EXPECT_FALSE(mil_box_contains(&box, nullptr));
    EXPECT_TRUE(mil_box_contains(nullptr, &box));
    EXPECT_FALSE(mil_box_is_empty(nullptr));
    mil_interval x;
    ExpectInterval(*mil_box_x_interval(nullptr, &x), 1.0, 0.0, 4);
}

TEST(MilBox, CornersPointsAndProducts) {
    mil_box cube;
    const mil_vector o = {0, 0, 0}, one = {1, 1, 1};
    mil_box_set(&cube, &o, &one);
    mil_vector corner;
    const mil_vector diagonal_xy = {1, 1, 0};
    // The corner farthest along the direction is chosen per axis. Where the direction has no
    // component, here z, the low end 0 is taken.
    EXPECT_TRUE(VectorNear(*mil_box_extreme_corner(&corner, &cube, &diagonal_xy), {1, 1, 0}));

    mil_box none;
    // No points give a box at the origin with ends 0..0, not an empty box.
    mil_box_of_points(&none, nullptr, 0);
    ExpectInterval(none.x, 0, 0, 1);
    ExpectInterval(none.z, 0, 0, 1);

    const mil_vector pts[] = {{1, -1, 2}, {-3, 4, 0}, {0, 0, 5}};
    mil_box b;
    mil_box_of_points(&b, pts, 3);
    ExpectInterval(b.x, -3, 1, 1);
    ExpectInterval(b.y, -1, 4, 1);

    mil_interval range;
    const mil_vector v = {1, -2, 0};
    // The range of v·p over the cube takes the best end per axis: the minimum is 0 - 2 = -2 and
    // the maximum 1 - 0 = 1.
    ExpectInterval(*mil_box_dot(&range, &v, &cube), -2, 1, 1);

    mil_matrix swap;
    const mil_vector r0 = {0, 1, 0}, r1 = {1, 0, 0}, r2 = {0, 0, -1};
    mil_matrix_from_rows(&swap, &r0, &r1, &r2);
    mil_box turned;
    // The matrix exchanges x and y and negates z, so the old y range -1..4 becomes x, and z 0..5
    // becomes -5..0 with its ends sorted again.
    mil_box_mul_matrix(&turned, &b, &swap);
    ExpectInterval(turned.x, -1, 4, 1);
    ExpectInterval(turned.z, -5, 0, 1);

    mil_box flat;
    // The plane normal is deliberately not of unit length; the projection must not depend on it.
    const mil_vector zn = {0, 0, 2};
    mil_box_project_to_plane(&flat, &cube, &o, &zn);
    ExpectInterval(flat.z, 0, 0, 1);
    ExpectInterval(flat.x, 0, 1, 1);

    mil_box moved = cube;
    mil_box_enlarge(&moved, 0.5e-4);
    EXPECT_TRUE(mil_box_corners_equal(&cube, &moved));
    // The enlargements add up to 1.5e-4 in x, which is more than the corner comparison accepts,
    // while 0.5e-4 alone was within it.
    mil_box_enlarge_x(&moved, 1e-4);
    EXPECT_FALSE(mil_box_corners_equal(&cube, &moved));
}
