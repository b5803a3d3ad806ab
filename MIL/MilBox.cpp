/*
 * Calculates with axis-aligned boxes, made of three intervals in space or two in a u, v parameter
 * plane. Nearly all the work is done one axis at a time by the interval functions, which decide
 * what empty and unbounded intervals mean. Results go to storage that the caller supplies, and
 * most functions return that pointer so that calls can be nested; nothing is allocated and no
 * state is kept. Where a null box is accepted, it stands for a box without limits. The other
 * functions read their boxes unchecked, so callers must pass real ones.
 */
#include "MIL/MilBox.h"

#include <algorithm>

namespace {

// Low above high marks the interval as holding nothing, even though it is flagged as bounded.
const mil_interval kEmpty = {1.0, 0.0, MIL_INTERVAL_BOUNDED};
// The numbers are the same as in kEmpty and only the flag differs, so code that reads low and high
// without the flag takes an unbounded interval for an empty one.
const mil_interval kUnbounded = {1.0, 0.0, MIL_INTERVAL_UNBOUNDED};

// Both ends move by the same amount and the flag is untouched, so the width survives, and an
// inverted interval stays inverted apart from rounding.
void shift(mil_interval* i, double d) {
    i->low += d;
    i->high += d;
}

// The width grows by twice d. A negative d shrinks the interval and can turn it over: [0, 2]
// widened by -1.5 becomes [1.5, 0.5], with low above high.
void widen(mil_interval* i, double d) {
    i->low -= d;
    i->high += d;
}

} // namespace

mil_box* mil_box_init_empty(mil_box* box) {
    *box = {kEmpty, kEmpty, kEmpty};
    return box;
}

mil_box* mil_box_from_point(mil_box* out, const mil_vector* p) {
    // Passing the same point as both corners gives a box of zero size, which is different from the
    // empty box.
    return mil_box_set(out, p, p);
}

mil_box* mil_box_set(mil_box* out, const mil_vector* a, const mil_vector* b) {
    // The corners are passed on in the order given. Nothing here sorts them, so any treatment of a
    // greater than b is up to mil_interval_make.
    mil_interval_make(&out->x, a->x, b->x);
    mil_interval_make(&out->y, a->y, b->y);
    mil_interval_make(&out->z, a->z, b->z);
    return out;
}

mil_box* mil_box_from_intervals(mil_box* out, const mil_interval* x, const mil_interval* y,
                                const mil_interval* z) {
    *out = {*x, *y, *z};
    return out;
}

mil_box* mil_box_copy(mil_box* out, const mil_box* a) {
    *out = *a;
    return out;
}

mil_box* mil_box_of_points(mil_box* out, const mil_vector* points, int count) {
    // No points gives a zero-size box at the origin, not an empty box. A caller that merges the
    // result into a hull would pull the origin in, so it should test the count first.
    if (count <= 0 || !points) {
        const mil_vector origin = mil_zero_vector;
        return mil_box_from_point(out, &origin);
    }
    // Starting from the first point, not from zero, keeps the origin out: x values 5 and 7 give
    // [5, 7], where a start at zero would give [0, 7].
    mil_vector low = points[0], high = points[0];
    for (int i = 1; i < count; ++i) {
        low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y), std::min(low.z, points[i].z)};
        high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y), std::max(high.z, points[i].z)};
    }
    return mil_box_set(out, &low, &high);
}

mil_vector* mil_box_low_corner(const mil_box* box, mil_vector* out) {
    *out = {box->x.low, box->y.low, box->z.low};
    return out;
}

mil_vector* mil_box_high_corner(const mil_box* box, mil_vector* out) {
    *out = {box->x.high, box->y.high, box->z.high};
    return out;
}

mil_vector* mil_box_centre(const mil_box* box, mil_vector* out) {
    *out = {mil_interval_mid(&box->x), mil_interval_mid(&box->y), mil_interval_mid(&box->z)};
    return out;
}

mil_interval* mil_box_x_interval(const mil_box* box, mil_interval* out) {
    *out = box ? box->x : kUnbounded;
    return out;
}

mil_interval* mil_box_y_interval(const mil_box* box, mil_interval* out) {
    *out = box ? box->y : kUnbounded;
    return out;
}

mil_interval* mil_box_z_interval(const mil_box* box, mil_interval* out) {
    *out = box ? box->z : kUnbounded;
    return out;
}

void mil_box_set_x_interval(mil_box* box, const mil_interval* i) {
    box->x = *i;
}

void mil_box_set_y_interval(mil_box* box, const mil_interval* i) {
    box->y = *i;
}

void mil_box_set_z_interval(mil_box* box, const mil_interval* i) {
    box->z = *i;
}

bool mil_box_is_empty(const mil_box* box) {
    // One empty axis is enough to make the whole box empty. A null box has no limits, so it is
    // reported as not empty.
    return box && (mil_interval_is_empty(&box->x) || mil_interval_is_empty(&box->y) ||
                   mil_interval_is_empty(&box->z));
}

mil_box* mil_box_hull(mil_box* out, const mil_box* a, const mil_box* b) {
    // The result is built in a local so that out may be the same box as a or b, which
    // mil_box_hull_assign relies on. Both inputs must be real boxes, as null is not accepted here.
    mil_box r;
    mil_interval_hull(&r.x, &a->x, &b->x);
    mil_interval_hull(&r.y, &a->y, &b->y);
    mil_interval_hull(&r.z, &a->z, &b->z);
    *out = r;
    return out;
}

mil_box* mil_box_hull_assign(mil_box* a, const mil_box* b) {
    return mil_box_hull(a, a, b);
}

mil_box* mil_box_intersect(mil_box* out, const mil_box* a, const mil_box* b) {
    // A null operand sets no limit, so the other box is the answer. If both are null, out is
    // returned as it was, and the caller must not take its contents for a result.
    if (!a)
        return b ? mil_box_copy(out, b) : out;
    // Working on a copy of a keeps b intact until the end, even when out and b are the same box.
    mil_box r = *a;
    mil_box_intersect_assign(&r, b);
    *out = r;
    return out;
}

mil_box* mil_box_intersect_assign(mil_box* a, const mil_box* b) {
    if (!b)
        return a;
    mil_interval_intersect_assign(&a->x, &b->x);
    mil_interval_intersect_assign(&a->y, &b->y);
    mil_interval_intersect_assign(&a->z, &b->z);
    return a;
}

bool mil_box_overlaps(const mil_box* a, const mil_box* b) {
    // A null box overlaps everything, even an empty box, because the intervals are not looked at
    // in that case.
    if (!a || !b)
        return true;
    // The boxes are apart as soon as one axis separates them, so all three axes have to overlap.
    return mil_interval_overlaps(&a->x, &b->x) && mil_interval_overlaps(&a->y, &b->y) &&
           mil_interval_overlaps(&a->z, &b->z);
}

bool mil_box_contains_point(const mil_box* box, const mil_vector* p) {
    if (!box)
        return true;
    return mil_interval_contains_value(&box->x, p->x) && mil_interval_contains_value(&box->y, p->y) &&
           mil_interval_contains_value(&box->z, p->z);
}

bool mil_box_contains(const mil_box* a, const mil_box* b) {
    // The order of the two tests matters: a box without limits contains everything, including
    // another null box, while a real box cannot contain a null one. Swapping them would make two
    // null boxes return false.
    if (!a)
        return true;
    if (!b)
        return false;
    return mil_interval_contains(&a->x, &b->x) && mil_interval_contains(&a->y, &b->y) &&
           mil_interval_contains(&a->z, &b->z);
}

// The copy is taken first and then moved in place, so the input box keeps its position unless it
// is also out.
mil_box* mil_box_add_vector(mil_box* out, const mil_box* box, const mil_vector* v) {
    *out = *box;
    return mil_box_add_vector_assign(out, v);
}

mil_box* mil_box_add_vector(mil_box* out, const mil_vector* v, const mil_box* box) {
    return mil_box_add_vector(out, box, v);
}

mil_box* mil_box_subtract_vector(mil_box* out, const mil_box* box, const mil_vector* v) {
    *out = *box;
    return mil_box_subtract_vector_assign(out, v);
}

mil_box* mil_box_add_vector_assign(mil_box* box, const mil_vector* v) {
    shift(&box->x, v->x);
    shift(&box->y, v->y);
    shift(&box->z, v->z);
    return box;
}

mil_box* mil_box_subtract_vector_assign(mil_box* box, const mil_vector* v) {
    shift(&box->x, -v->x);
    shift(&box->y, -v->y);
    shift(&box->z, -v->z);
    return box;
}

mil_box* mil_box_scale(mil_box* out, const mil_box* box, double s) {
    // Each axis depends only on its own input axis, so the results are written straight to out.
    // The in-place form passes one interval as input and output, and mil_interval_scale must go on
    // accepting that.
    mil_interval_scale(&out->x, &box->x, s);
    mil_interval_scale(&out->y, &box->y, s);
    mil_interval_scale(&out->z, &box->z, s);
    return out;
}

mil_box* mil_box_scale(mil_box* out, double s, const mil_box* box) {
    return mil_box_scale(out, box, s);
}

mil_box* mil_box_scale_assign(mil_box* box, double s) {
    return mil_box_scale(box, box, s);
}

mil_box* mil_box_divide(mil_box* out, const mil_box* box, double s) {
    // The divisor is not tested here, so zero or negative values are left to mil_interval_divide.
    mil_interval_divide(&out->x, &box->x, s);
    mil_interval_divide(&out->y, &box->y, s);
    mil_interval_divide(&out->z, &box->z, s);
    return out;
}

mil_box* mil_box_divide_assign(mil_box* box, double s) {
    return mil_box_divide(box, box, s);
}

// (x a + y b) + z c in interval arithmetic.
static mil_interval* combine(mil_interval* out, const mil_box* box, double a, double b, double c) {
    mil_interval px, py, pz;
    mil_interval_scale(&px, &box->x, a);
    mil_interval_scale(&py, &box->y, b);
    mil_interval_scale(&pz, &box->z, c);
    // The partial sum is kept in out and then passed to mil_interval_add as both input and output.
    // The products are in locals by then, so out no longer matters to the inputs.
    mil_interval_add(out, &px, &py);
    return mil_interval_add(out, out, &pz);
}

mil_interval* mil_box_dot(mil_interval* out, const mil_vector* v, const mil_box* box) {
    return combine(out, box, v->x, v->y, v->z);
}

mil_interval* mil_box_dot(mil_interval* out, const mil_box* box, const mil_vector* v) {
    return mil_box_dot(out, v, box);
}

mil_box* mil_box_mul_matrix(mil_box* out, const mil_box* box, const mil_matrix* m) {
    // A null matrix means no change, so the box is simply copied.
    if (!m)
        return mil_box_copy(out, box);
    // Each new axis needs all three old ones, so writing x straight to out would spoil y and z
    // when the box is transformed in place.
    mil_box r;
    // Points are treated as row vectors, so the new x uses the first column of the matrix. No
    // translation is added. The result encloses the turned box and may be larger: x and y of [-1,
    // 1] turned by 45 degrees about z become about [-1.414, 1.414], and turning back gives [-2,
    // 2], not the original.
    combine(&r.x, box, m->m[0][0], m->m[1][0], m->m[2][0]);
    combine(&r.y, box, m->m[0][1], m->m[1][1], m->m[2][1]);
    combine(&r.z, box, m->m[0][2], m->m[1][2], m->m[2][2]);
    *out = r;
    return out;
}

mil_box* mil_box_mul_matrix_assign(mil_box* box, const mil_matrix* m) {
    return mil_box_mul_matrix(box, box, m);
}

void mil_box_enlarge(mil_box* box, double d) {
    // Every side moves out by d, so each dimension grows by 2d. A negative d shrinks the box and
    // can invert a thin axis.
    widen(&box->x, d);
    widen(&box->y, d);
    widen(&box->z, d);
}

void mil_box_enlarge_x(mil_box* box, double d) {
    widen(&box->x, d);
}

void mil_box_enlarge_y(mil_box* box, double d) {
    widen(&box->y, d);
}

void mil_box_enlarge_z(mil_box* box, double d) {
    widen(&box->z, d);
}

bool mil_box_corners_equal(const mil_box* a, const mil_box* b) {
    mil_vector pa, pb;
    // Only the corner coordinates are compared, not the interval flags, so an empty and an
    // unbounded interval with the same stored ends count as equal.
    if (!mil_vector_is_equal(mil_box_high_corner(a, &pa), mil_box_high_corner(b, &pb)))
        return false;
    return mil_vector_is_equal(mil_box_low_corner(a, &pa), mil_box_low_corner(b, &pb));
}

bool mil_box_corners_equal_within(const mil_box* a, const mil_box* b, double t) {
    mil_vector pa, pb;
    // The tolerance applies to each pair of corners separately, and both pairs must agree.
    if (!mil_vector_equal_within(mil_box_high_corner(a, &pa), mil_box_high_corner(b, &pb), t))
        return false;
    return mil_vector_equal_within(mil_box_low_corner(a, &pa), mil_box_low_corner(b, &pb), t);
}

// The eight corners in the order the extreme-corner search walks them.
static void box_corners(const mil_box* box, mil_vector corners[8]) {
    const double xl = box->x.low, xh = box->x.high, yl = box->y.low, yh = box->y.high;
    const double zl = box->z.low, zh = box->z.high;
    // Each corner differs from the one before in a single coordinate. The order is part of the
    // result, since the search below settles ties by it.
    corners[0] = {xl, yl, zl};
    corners[1] = {xh, yl, zl};
    corners[2] = {xh, yh, zl};
    corners[3] = {xl, yh, zl};
    corners[4] = {xl, yh, zh};
    corners[5] = {xl, yl, zh};
    corners[6] = {xh, yl, zh};
    corners[7] = {xh, yh, zh};
}

mil_vector* mil_box_extreme_corner(mil_vector* out, const mil_box* box, const mil_vector* d) {
    mil_vector corners[8];
    box_corners(box, corners);
    int best = 0;
    // Starting with the first corner's own product, not with zero, keeps the search right when all
    // eight products are negative.
    double best_dot = mil_vector_dot(&corners[0], d);
    for (int i = 1; i < 8; ++i) {
        const double dot = mil_vector_dot(&corners[i], d);
        // The strict comparison lets the earliest corner win a tie. For a unit box at the origin
        // and d = (1, 0, 0), corners 1, 2, 6 and 7 all give 1 and corner 1, (1, 0, 0), is
        // returned. A zero d gives the low corner.
        if (dot > best_dot) {
            best = i;
            best_dot = dot;
        }
    }
    *out = corners[best];
    return out;
}

mil_box* mil_box_project_to_plane(mil_box* out, const mil_box* box, const mil_vector* q,
                                  const mil_vector* n) {
    mil_vector corners[8];
    box_corners(box, corners);
    // All eight corners are needed, not just low and high. For the unit box and the plane x + y +
    // z = 0, both (0, 0, 0) and (1, 1, 1) project to the origin, while the other six spread out
    // around it.
    for (auto& corner : corners)
        mil_vector_project_to_plane(&corner, &corner, q, n);
    return mil_box_of_points(out, corners, 8);
}

mil_par_box* mil_par_box_init_empty(mil_par_box* box) {
    *box = {kEmpty, kEmpty};
    return box;
}

mil_par_box* mil_par_box_from_point(mil_par_box* out, const mil_vector2* p) {
    // As in space, this is a box of zero size at the point and not an empty one.
    return mil_par_box_set(out, p, p);
}

mil_par_box* mil_par_box_set(mil_par_box* out, const mil_vector2* a, const mil_vector2* b) {
    mil_interval_make(&out->u, a->u, b->u);
    mil_interval_make(&out->v, a->v, b->v);
    return out;
}

mil_par_box* mil_par_box_from_intervals(mil_par_box* out, const mil_interval* u, const mil_interval* v) {
    *out = {*u, *v};
    return out;
}

mil_par_box* mil_par_box_copy(mil_par_box* out, const mil_par_box* a) {
    *out = *a;
    return out;
}

mil_vector2* mil_par_box_low_corner(const mil_par_box* box, mil_vector2* out) {
    *out = {box->u.low, box->v.low};
    return out;
}

mil_vector2* mil_par_box_high_corner(const mil_par_box* box, mil_vector2* out) {
    *out = {box->u.high, box->v.high};
    return out;
}

mil_vector2* mil_par_box_centre(const mil_par_box* box, mil_vector2* out) {
    *out = {mil_interval_mid(&box->u), mil_interval_mid(&box->v)};
    return out;
}

void mil_par_box_set_v_interval(mil_par_box* box, const mil_interval* i) {
    box->v = *i;
}

mil_par_box* mil_par_box_hull(mil_par_box* out, const mil_par_box* a, const mil_par_box* b) {
    // The local lets out be a or b, as the in-place form below needs.
    mil_par_box r;
    mil_interval_hull(&r.u, &a->u, &b->u);
    mil_interval_hull(&r.v, &a->v, &b->v);
    *out = r;
    return out;
}

mil_par_box* mil_par_box_hull_assign(mil_par_box* a, const mil_par_box* b) {
    return mil_par_box_hull(a, a, b);
}

mil_par_box* mil_par_box_intersect(mil_par_box* out, const mil_par_box* a, const mil_par_box* b) {
    // The null rules match those of the spatial box: one null gives a copy of the other, and two
    // nulls leave out unchanged.
    if (!a)
        return b ? mil_par_box_copy(out, b) : out;
    mil_par_box r = *a;
    mil_par_box_intersect_assign(&r, b);
    *out = r;
    return out;
}

mil_par_box* mil_par_box_intersect_assign(mil_par_box* a, const mil_par_box* b) {
    if (!b)
        return a;
    mil_interval_intersect_assign(&a->u, &b->u);
    mil_interval_intersect_assign(&a->v, &b->v);
    return a;
}

bool mil_par_box_overlaps(const mil_par_box* a, const mil_par_box* b) {
    // A null box has no limits and so overlaps whatever it is compared with.
    if (!a || !b)
        return true;
    return mil_interval_overlaps(&a->u, &b->u) && mil_interval_overlaps(&a->v, &b->v);
}

bool mil_par_box_contains_point(const mil_par_box* box, const mil_vector2* p) {
    if (!box)
        return true;
    return mil_interval_contains_value(&box->u, p->u) && mil_interval_contains_value(&box->v, p->v);
}

bool mil_par_box_contains(const mil_par_box* a, const mil_par_box* b) {
    // Testing a first makes a null a contain even a null b, as in mil_box_contains.
    if (!a)
        return true;
    if (!b)
        return false;
    return mil_interval_contains(&a->u, &b->u) && mil_interval_contains(&a->v, &b->v);
}

mil_par_box* mil_par_box_add_vector(mil_par_box* out, const mil_par_box* box, const mil_vector2* v) {
    *out = *box;
    return mil_par_box_add_vector_assign(out, v);
}

mil_par_box* mil_par_box_subtract_vector(mil_par_box* out, const mil_par_box* box, const mil_vector2* v) {
    *out = *box;
    return mil_par_box_subtract_vector_assign(out, v);
}

mil_par_box* mil_par_box_add_vector_assign(mil_par_box* box, const mil_vector2* v) {
    shift(&box->u, v->u);
    shift(&box->v, v->v);
    return box;
}

mil_par_box* mil_par_box_subtract_vector_assign(mil_par_box* box, const mil_vector2* v) {
    shift(&box->u, -v->u);
    shift(&box->v, -v->v);
    return box;
}

mil_interval* mil_par_box_dot(mil_interval* out, const mil_vector2* v, const mil_par_box* box) {
    mil_interval pu, pv;
    // Each parameter range is scaled by its own component of v and the two are added. With u in
    // [0, 2], v in [1, 3] and the vector (2, 1), that is [0, 4] + [1, 3] = [1, 7].
    mil_interval_scale(&pu, &box->u, v->u);
    mil_interval_scale(&pv, &box->v, v->v);
    return mil_interval_add(out, &pu, &pv);
}
