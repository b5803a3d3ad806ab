// Intervals that may be unbounded on either side, with interval arithmetic and tolerant tests.
// Tests use the interval tolerance mil_interval_tol (1e-6).
#pragma once

/// Which ends of an interval count.
enum mil_interval_kind : int {
    MIL_INTERVAL_BOUNDED = 1,   ///< bounded on both sides
    MIL_INTERVAL_LOW_ONLY = 2,  ///< bounded below only
    MIL_INTERVAL_HIGH_ONLY = 3, ///< bounded above only
    MIL_INTERVAL_UNBOUNDED = 4, ///< bounded on neither side
};

/// A range [low, high]; an end that does not count keeps a meaningless value.
struct mil_interval {
    double low;
    double high;
    int kind;
};

/// Builds an interval from a kind (0: derived from the values given) and optional ends.
mil_interval* mil_interval_init(mil_interval* out, int kind, const double* low, const double* high);
/// The bounded interval [min(a, b), max(a, b)].
mil_interval* mil_interval_make(mil_interval* out, double a, double b);
mil_interval* mil_interval_copy(mil_interval* out, const mil_interval* a);

bool mil_interval_has_low(const mil_interval* a);
bool mil_interval_has_high(const mil_interval* a);
/// Bounded on both sides with low > high.
bool mil_interval_is_empty(const mil_interval* a);

mil_interval* mil_interval_negate(mil_interval* out, const mil_interval* a);
mil_interval* mil_interval_add(mil_interval* out, const mil_interval* a, const mil_interval* b);
mil_interval* mil_interval_add_assign(mil_interval* a, const mil_interval* b);
mil_interval* mil_interval_subtract(mil_interval* out, const mil_interval* a, const mil_interval* b);
mil_interval* mil_interval_subtract_assign(mil_interval* a, const mil_interval* b);
mil_interval* mil_interval_scale(mil_interval* out, const mil_interval* a, double s);
mil_interval* mil_interval_scale(mil_interval* out, double s, const mil_interval* a);
mil_interval* mil_interval_scale_assign(mil_interval* a, double s);
mil_interval* mil_interval_divide(mil_interval* out, const mil_interval* a, double s);
mil_interval* mil_interval_divide_assign(mil_interval* a, double s);
mil_interval* mil_interval_hull(mil_interval* out, const mil_interval* a, const mil_interval* b);
mil_interval* mil_interval_hull_assign(mil_interval* a, const mil_interval* b);
mil_interval* mil_interval_intersect(mil_interval* out, const mil_interval* a, const mil_interval* b);
/// Intersection in place; ends closer than the tolerance across each other meet in the middle.
mil_interval* mil_interval_intersect_assign(mil_interval* a, const mil_interval* b);

/// The later-starting interval starts strictly before the other's end plus the tolerance.
bool mil_interval_overlaps(const mil_interval* a, const mil_interval* b);
/// x within the counting ends, widened by the tolerance (inclusive); true for a null interval.
bool mil_interval_contains_value(const mil_interval* a, double x);
/// b lies inside a within the tolerance.
bool mil_interval_contains(const mil_interval* a, const mil_interval* b);
double mil_interval_mid(const mil_interval* a);
/// (1 - t) low + t high.
double mil_interval_at(const mil_interval* a, double t);
/// high - low; -1 when empty, -2 when not bounded on both sides.
double mil_interval_length(const mil_interval* a);
bool mil_interval_same_kind(const mil_interval* a, const mil_interval* b);
bool mil_interval_other_kind(const mil_interval* a, const mil_interval* b);
