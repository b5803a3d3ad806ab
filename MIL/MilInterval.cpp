/*
 * Does arithmetic, set operations and tolerant tests on intervals whose ends count only as their
 * kind says. The arithmetic computes both end values regardless and works out the kind separately,
 * so a number at an end that does not count must not be read as a bound. Empty intervals are
 * handled before the arithmetic, because their reversed ends could otherwise turn into an ordinary
 * range. Results are built as a whole value before being stored, which lets the assign variants
 * pass the same interval as input and output.
 */
#include "MIL/MilInterval.h"

#include "MIL/MilVector.h"

#include <algorithm>
#include <utility>

namespace {

int kind_of(bool has_low, bool has_high) {
    if (has_low && has_high)
        return MIL_INTERVAL_BOUNDED;
    if (has_low)
        return MIL_INTERVAL_LOW_ONLY;
    if (has_high)
        return MIL_INTERVAL_HIGH_ONLY;
    return MIL_INTERVAL_UNBOUNDED;
}

// Used when a sign change mirrors the interval: a lower bound becomes an upper one and the
// reverse. Bounded and unbounded kinds are symmetric and stay as they are.
int swap_sides(int kind) {
    if (kind == MIL_INTERVAL_LOW_ONLY)
        return MIL_INTERVAL_HIGH_ONLY;
    if (kind == MIL_INTERVAL_HIGH_ONLY)
        return MIL_INTERVAL_LOW_ONLY;
    return kind;
}

const mil_interval canonical_empty = {1.0, 0.0, MIL_INTERVAL_BOUNDED};

} // namespace

// A nonzero kind is stored as given and the values only fill the ends; with kind 0 the values
// present decide the kind. For example, kind 0 with only low = 5 gives a LOW_ONLY interval
// starting at 5.
mil_interval* mil_interval_init(mil_interval* out, int kind, const double* low, const double* high) {
    if (kind != 0) {
        out->kind = kind;
        if (low && high) {
            out->low = *low;
            out->high = *high;
            // Ends are put in order only for a bounded interval; for other kinds at least one of
            // them is not a bound, so their order means nothing.
            if (kind == MIL_INTERVAL_BOUNDED && out->low > out->high)
                std::swap(out->low, out->high);
        } else if (low || high) {
            // A single value fills both ends, so a bounded kind becomes the one-point interval at
            // that value.
            out->low = out->high = low ? *low : *high;
        } else {
            // With a bounded kind and no values, low above high makes the interval empty.
            out->low = 1.0;
            out->high = 0.0;
        }
        return out;
    }
    if (low && high)
        return mil_interval_make(out, *low, *high);
    if (low)
        *out = {*low, 0.0, MIL_INTERVAL_LOW_ONLY};
    else if (high)
        *out = {1.0, *high, MIL_INTERVAL_HIGH_ONLY};
    else
        *out = {1.0, 0.0, MIL_INTERVAL_UNBOUNDED};
    return out;
}

mil_interval* mil_interval_make(mil_interval* out, double a, double b) {
    *out = {std::min(a, b), std::max(a, b), MIL_INTERVAL_BOUNDED};
    return out;
}

mil_interval* mil_interval_copy(mil_interval* out, const mil_interval* a) {
    *out = *a;
    return out;
}

bool mil_interval_has_low(const mil_interval* a) {
    return a->kind == MIL_INTERVAL_BOUNDED || a->kind == MIL_INTERVAL_LOW_ONLY;
}

bool mil_interval_has_high(const mil_interval* a) {
    return a->kind == MIL_INTERVAL_BOUNDED || a->kind == MIL_INTERVAL_HIGH_ONLY;
}

bool mil_interval_is_empty(const mil_interval* a) {
    return a->kind == MIL_INTERVAL_BOUNDED && a->low > a->high;
}

// Mirroring about zero exchanges the ends: [2, 5] becomes [-5, -2], and "at least 3" becomes "at
// most -3".
mil_interval* mil_interval_negate(mil_interval* out, const mil_interval* a) {
    if (mil_interval_is_empty(a))
        return mil_interval_copy(out, a);
    *out = {-a->high, -a->low, swap_sides(a->kind)};
    return out;
}

mil_interval* mil_interval_add(mil_interval* out, const mil_interval* a, const mil_interval* b) {
    // An empty operand makes the sum empty. Without this check, {1, 0} plus [0, 5] would come out
    // as the non-empty [1, 5].
    if (mil_interval_is_empty(a))
        return mil_interval_copy(out, a);
    if (mil_interval_is_empty(b))
        return mil_interval_copy(out, b);
    // A sum is bounded on a side only when both operands are bounded there.
    const int kind = kind_of(mil_interval_has_low(a) && mil_interval_has_low(b),
                             mil_interval_has_high(a) && mil_interval_has_high(b));
    *out = {a->low + b->low, a->high + b->high, kind};
    return out;
}

mil_interval* mil_interval_add_assign(mil_interval* a, const mil_interval* b) {
    return mil_interval_add(a, a, b);
}

mil_interval* mil_interval_subtract(mil_interval* out, const mil_interval* a, const mil_interval* b) {
    if (mil_interval_is_empty(a))
        return mil_interval_copy(out, a);
    if (mil_interval_is_empty(b))
        return mil_interval_copy(out, b);
    // The lowest difference pairs a's low with b's high, so the kind is derived from opposite
    // sides. For example, [5, 7] minus [1, 2] is [3, 6].
    const int kind = kind_of(mil_interval_has_low(a) && mil_interval_has_high(b),
                             mil_interval_has_high(a) && mil_interval_has_low(b));
    *out = {a->low - b->high, a->high - b->low, kind};
    return out;
}

mil_interval* mil_interval_subtract_assign(mil_interval* a, const mil_interval* b) {
    return mil_interval_subtract(a, a, b);
}

mil_interval* mil_interval_scale(mil_interval* out, const mil_interval* a, double s) {
    // Scaling the ends {1, 0} by zero would give [0, 0], which is no longer empty.
    if (mil_interval_is_empty(a))
        return mil_interval_copy(out, a);
    // A negative factor reverses the order, so the ends and their kind change sides: [2, 5] times
    // -2 is [-10, -4].
    if (s >= 0.0)
        *out = {a->low * s, a->high * s, a->kind};
    else
        *out = {a->high * s, a->low * s, swap_sides(a->kind)};
    return out;
}

mil_interval* mil_interval_scale(mil_interval* out, double s, const mil_interval* a) {
    return mil_interval_scale(out, a, s);
}

mil_interval* mil_interval_scale_assign(mil_interval* a, double s) {
    return mil_interval_scale(a, a, s);
}

mil_interval* mil_interval_divide(mil_interval* out, const mil_interval* a, double s) {
    if (mil_interval_is_empty(a))
        return mil_interval_copy(out, a);
    // Division by zero yields no usable bound, so the result is unbounded; the old ends are
    // carried along but do not count.
    if (s == 0.0)
        *out = {a->low, a->high, MIL_INTERVAL_UNBOUNDED};
    else if (s > 0.0)
        *out = {a->low / s, a->high / s, a->kind};
    else
        *out = {a->high / s, a->low / s, swap_sides(a->kind)};
    return out;
}

mil_interval* mil_interval_divide_assign(mil_interval* a, double s) {
    return mil_interval_divide(a, a, s);
}

mil_interval* mil_interval_hull(mil_interval* out, const mil_interval* a, const mil_interval* b) {
    // An empty interval adds nothing to a hull. Its stored ends must stay out of the min and max,
    // or {1, 0} joined with [5, 6] would give [1, 6].
    if (mil_interval_is_empty(a))
        return mil_interval_copy(out, b);
    if (mil_interval_is_empty(b))
        return mil_interval_copy(out, a);
    const int kind = kind_of(mil_interval_has_low(a) && mil_interval_has_low(b),
                             mil_interval_has_high(a) && mil_interval_has_high(b));
    *out = {std::min(a->low, b->low), std::max(a->high, b->high), kind};
    return out;
}

mil_interval* mil_interval_hull_assign(mil_interval* a, const mil_interval* b) {
    return mil_interval_hull(a, a, b);
}

mil_interval* mil_interval_intersect(mil_interval* out, const mil_interval* a, const mil_interval* b) {
    // Working on a local copy lets out be the same object as b, which is still read while the
    // result is being narrowed.
    mil_interval result = *a;
    mil_interval_intersect_assign(&result, b);
    *out = result;
    return out;
}

mil_interval* mil_interval_intersect_assign(mil_interval* a, const mil_interval* b) {
    if (mil_interval_is_empty(a))
        return a;
    if (mil_interval_is_empty(b)) {
        *a = *b;
        return a;
    }
    // Which ends count is recorded before a is changed, since the kind is rebuilt from these flags
    // below.
    const bool a_low = mil_interval_has_low(a), a_high = mil_interval_has_high(a);
    const bool b_low = mil_interval_has_low(b), b_high = mil_interval_has_high(b);
    // b's end replaces a's when a has no bound on that side or b's is tighter; a stale number in a
    // is never compared.
    if (b_low && (!a_low || a->low < b->low))
        a->low = b->low;
    if (b_high && (!a_high || a->high > b->high))
        a->high = b->high;
    // One operand's bound is enough to limit an intersection, whereas a hull needs both.
    a->kind = kind_of(a_low || b_low, a_high || b_high);
    if (a->kind == MIL_INTERVAL_BOUNDED && a->low > a->high) {
        // [0, 1] and [1.0000005, 2] cross by 5e-7, so they meet at the single point 1.00000025. A
        // wider gap gives the canonical empty interval.
        if (a->low - a->high <= mil_interval_tol)
            a->low = a->high = (a->low + a->high) * 0.5;
        else
            *a = canonical_empty;
    }
    return a;
}

bool mil_interval_overlaps(const mil_interval* a, const mil_interval* b) {
    if (mil_interval_is_empty(a) || mil_interval_is_empty(b))
        return false;
    const double tol = mil_interval_tol;
    // Two intervals that both run down without limit always share values; otherwise only a's upper
    // end against b's lower end can separate them.
    if (!mil_interval_has_low(a)) {
        if (!mil_interval_has_low(b))
            return true;
        if (!mil_interval_has_high(a))
            return true;
        return b->low < a->high + tol;
    }
    if (b->kind == MIL_INTERVAL_UNBOUNDED)
        return true;
    if (b->kind == MIL_INTERVAL_HIGH_ONLY)
        return a->low < b->high + tol;
    // Both intervals have a lower end by now, so the one starting first must reach the start of
    // the other. [0, 1] and [1.0000005, 2] overlap, because the gap is below the tolerance.
    if (a->low < b->low)
        return !mil_interval_has_high(a) || b->low < a->high + tol;
    return !mil_interval_has_high(b) || a->low < b->high + tol;
}

bool mil_interval_contains_value(const mil_interval* a, double x) {
    if (!a)
        return true;
    if (mil_interval_is_empty(a))
        return false;
    if (mil_interval_has_low(a) && x < a->low - mil_interval_tol)
        return false;
    if (mil_interval_has_high(a) && x > a->high + mil_interval_tol)
        return false;
    return true;
}

// The order of the checks settles the special cases: a null a contains even a null b, and an empty
// b lies inside an empty a.
bool mil_interval_contains(const mil_interval* a, const mil_interval* b) {
    if (!a)
        return true;
    if (!b)
        return false;
    if (mil_interval_is_empty(b))
        return true;
    if (mil_interval_is_empty(a))
        return false;
    // Where a has a bound, b must have one too: "at least 0" cannot contain "at most 5", whatever
    // number b keeps in its low end.
    if (mil_interval_has_low(a) && (!mil_interval_has_low(b) || a->low - mil_interval_tol > b->low))
        return false;
    if (mil_interval_has_high(a) && (!mil_interval_has_high(b) || b->high > a->high + mil_interval_tol))
        return false;
    return true;
}

// Reads both ends without looking at the kind, so the result has meaning only for a bounded
// interval.
double mil_interval_mid(const mil_interval* a) {
    return (a->low + a->high) * 0.5;
}

// A t outside 0 to 1 extrapolates: on [2, 6], 0.25 gives 3 and 1.5 gives 8.
double mil_interval_at(const mil_interval* a, double t) {
    return (1.0 - t) * a->low + t * a->high;
}

// Negative results are markers, not lengths, so callers must test the sign before using the value.
double mil_interval_length(const mil_interval* a) {
    if (a->kind != MIL_INTERVAL_BOUNDED)
        return -2.0;
    if (mil_interval_is_empty(a))
        return -1.0;
    return a->high - a->low;
}

// Compares only which ends count: [0, 1], [5, 9] and an empty interval are all of the same kind.
bool mil_interval_same_kind(const mil_interval* a, const mil_interval* b) {
    return a->kind == b->kind;
}

bool mil_interval_other_kind(const mil_interval* a, const mil_interval* b) {
    return a->kind != b->kind;
}
