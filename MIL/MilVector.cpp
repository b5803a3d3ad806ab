/*
 * Does vector arithmetic, normalisation and tolerant comparison on storage owned by the caller.
 * Most operations write through an out pointer and return it, so calls can be nested, as the
 * distance and cross-length computations do. The position comparisons read the mutable global
 * mil_pos_tol, so changing the model scale changes their answers for the whole process; it is a
 * plain double without locking, so set it before other threads compare. Normalising a vector that
 * is too short yields the zero vector, which the direction tests then look for.
 */
#include "MIL/MilVector.h"

#include <algorithm>
#include <cmath>

double mil_pos_tol = 1e-4;
extern const double mil_norm_tol = 1e-9;
extern const double mil_interval_tol = 1e-6;
double mil_model_scale = 1.0;
// Has to stay below mil_pos_tol: initialisers in one source file run in order of definition, and
// this one reads that variable.
double mil_pos_tol_copy = mil_pos_tol;
extern const double mil_pos_tol_load_copy = 1e-4;
extern const double mil_pos_tol_load_copy2 = 1e-4;

extern const mil_vector mil_zero_vector = {0.0, 0.0, 0.0};
extern const mil_vector mil_x_axis = {1.0, 0.0, 0.0};
extern const mil_vector mil_y_axis = {0.0, 1.0, 0.0};
extern const mil_vector mil_z_axis = {0.0, 0.0, 1.0};

// With s = 10 the tolerance becomes 1e-3. s has to be positive: the comparisons are strict, so at
// tolerance 0 even identical vectors compare as different.
void mil_set_model_scale(double s) {
    mil_model_scale = s;
    mil_pos_tol = s * 1e-4;
    mil_pos_tol_copy = mil_pos_tol;
}

void mil_reset_position_tolerance() {
    mil_pos_tol = 1e-4;
    mil_pos_tol_copy = mil_pos_tol;
}

void mil_reset_pos_tol() {
    mil_reset_position_tolerance();
}

void mil_reset_tolerances() {
    mil_model_scale = 1.0;
    mil_pos_tol = 1e-4;
    mil_pos_tol_copy = mil_pos_tol;
}

// Rounding can push the dot product of two unit vectors slightly past 1, which is outside the
// range of a cosine.
static double clamp_unit(double d) {
    return std::clamp(d, -1.0, 1.0);
}

static bool within(double x, double t) {
    return -t < x && x < t;
}

mil_vector* mil_vector_add(mil_vector* out, const mil_vector* a, const mil_vector* b) {
    *out = {a->x + b->x, a->y + b->y, a->z + b->z};
    return out;
}

mil_vector* mil_vector_subtract(mil_vector* out, const mil_vector* a, const mil_vector* b) {
    *out = {a->x - b->x, a->y - b->y, a->z - b->z};
    return out;
}

mil_vector* mil_vector_scale(mil_vector* out, const mil_vector* a, double s) {
    *out = {a->x * s, a->y * s, a->z * s};
    return out;
}

mil_vector* mil_vector_scale(mil_vector* out, double s, const mil_vector* a) {
    return mil_vector_scale(out, a, s);
}

mil_vector* mil_vector_divide(mil_vector* out, const mil_vector* a, double s) {
    *out = {a->x / s, a->y / s, a->z / s};
    return out;
}

mil_vector* mil_vector_negate(mil_vector* out, const mil_vector* a) {
    *out = {-a->x, -a->y, -a->z};
    return out;
}

// Values of t outside [0, 1] extrapolate. For a.x = 2, b.x = 6 and t = 0.25 the result is 0.75 * 2
// + 0.25 * 6 = 3.
mil_vector* mil_vector_lerp(mil_vector* out, double t, const mil_vector* a, const mil_vector* b) {
    const double s = 1.0 - t;
    *out = {s * a->x + t * b->x, s * a->y + t * b->y, s * a->z + t * b->z};
    return out;
}

// The braced value is complete before it is assigned, which is what lets out be a or b. Writing x,
// y and z one after another would feed the new x into the later components.
mil_vector* mil_vector_cross(mil_vector* out, const mil_vector* a, const mil_vector* b) {
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    return out;
}

mil_vector* mil_vector_copy(mil_vector* out, const mil_vector* a) {
    *out = *a;
    return out;
}

void mil_vector_copy_out(const mil_vector* a, mil_vector* out) {
    if (out)
        *out = *a;
}

double mil_vector_dot(const mil_vector* a, const mil_vector* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

double mil_vector_length(const mil_vector* a) {
    return std::sqrt(a->x * a->x + a->y * a->y + a->z * a->z);
}

double mil_vector_distance(const mil_vector* a, const mil_vector* b) {
    mil_vector d;
    return mil_vector_length(mil_vector_subtract(&d, a, b));
}

// Does not normalise: (2, 0, 0) and (1, 0, 0) have the dot product 2, which is clamped to 1.
double mil_vector_cos_angle(const mil_vector* a, const mil_vector* b) {
    return clamp_unit(mil_vector_dot(a, b));
}

// Relies on x, y and z lying next to each other in that order. The pointer refers into a itself
// and is valid only as long as a is.
double* mil_vector_data(mil_vector* a) {
    return &a->x;
}

const double* mil_vector_data(const mil_vector* a) {
    return &a->x;
}

mil_vector* mil_vector_add_assign(mil_vector* a, const mil_vector* b) {
    return mil_vector_add(a, a, b);
}

mil_vector* mil_vector_subtract_assign(mil_vector* a, const mil_vector* b) {
    return mil_vector_subtract(a, a, b);
}

mil_vector* mil_vector_scale_assign(mil_vector* a, double s) {
    return mil_vector_scale(a, a, s);
}

mil_vector* mil_vector_divide_assign(mil_vector* a, double s) {
    return mil_vector_divide(a, a, s);
}

// The threshold is fixed and does not follow the model scale. A length of exactly 1e-9 is still
// divided, because the test is strict.
mil_vector* mil_vector_make_unit(mil_vector* out, double x, double y, double z) {
    const double len = std::sqrt(x * x + y * y + z * z);
    if (len < mil_norm_tol)
        *out = {0.0, 0.0, 0.0};
    else
        *out = {x / len, y / len, z / len};
    return out;
}

mil_vector* mil_vector_unit(mil_vector* out, const mil_vector* a) {
    return mil_vector_make_unit(out, a->x, a->y, a->z);
}

mil_vector* mil_vector_normalise(mil_vector* out, const mil_vector* a) {
    return mil_vector_unit(out, a);
}

// Stricter than mil_vector_unit: at scale 1 a vector of length 5e-5 gives zero here but a unit
// vector there. The output comes second in this signature.
mil_vector* mil_vector_normalise_pos(const mil_vector* a, mil_vector* out) {
    const double len = mil_vector_length(a);
    if (len > mil_pos_tol)
        return mil_vector_divide(out, a, len);
    *out = {0.0, 0.0, 0.0};
    return out;
}

// Tests a box, not a distance: at tolerance 1e-4 a difference of 0.9e-4 in all three components
// counts as equal although the points are about 1.56e-4 apart. Equality is therefore not
// transitive either.
bool mil_vector_is_equal(const mil_vector* a, const mil_vector* b) {
    return std::fabs(a->x - b->x) < mil_pos_tol && std::fabs(a->y - b->y) < mil_pos_tol &&
           std::fabs(a->z - b->z) < mil_pos_tol;
}

bool mil_vector_is_not_equal(const mil_vector* a, const mil_vector* b) {
    return !mil_vector_is_equal(a, b);
}

bool mil_vector_is_zero(const mil_vector* a) {
    return mil_vector_is_equal(a, &mil_zero_vector);
}

bool mil_vector_equal_within(const mil_vector* a, const mil_vector* b, double t) {
    return b->x - t < a->x && a->x < b->x + t && b->y - t < a->y && a->y < b->y + t && b->z - t < a->z &&
           a->z < b->z + t;
}

// The box test rejects distant points first and also turns away a negative t, whose square would
// otherwise look valid. For t = 1 a difference of (0.8, 0.8, 0) passes the box but fails here,
// since 1.28 is not below 1.
bool mil_vector_equal_tol(const mil_vector* a, const mil_vector* b, double t) {
    mil_vector d;
    mil_vector_subtract(&d, a, b);
    if (std::fabs(d.x) > t || std::fabs(d.y) > t || std::fabs(d.z) > t)
        return false;
    return mil_vector_dot(&d, &d) < t * t;
}

int mil_vector_parallel_sense_tol(const mil_vector* a, const mil_vector* b, double t) {
    mil_vector ua, ub, c;
    mil_vector_unit(&ua, a);
    mil_vector_unit(&ub, b);
    if (mil_vector_is_zero(&ua) || mil_vector_is_zero(&ub))
        return 0;
    // For unit vectors the length of the cross product is the sine of their angle, so t bounds a
    // sine and both senses pass. For (2, 0, 0) and (-3, 0, 0) it is 0, the dot product is -1 and
    // the result is -1.
    if (!within(mil_vector_length(mil_vector_cross(&c, &ub, &ua)), t))
        return 0;
    const double d = clamp_unit(mil_vector_dot(&ub, &ua));
    return (1.0 - mil_pos_tol < d && d < 1.0 + mil_pos_tol) ? 1 : -1;
}

int mil_vector_parallel_sense(const mil_vector* a, const mil_vector* b) {
    return mil_vector_parallel_sense_tol(a, b, mil_pos_tol);
}

// The zero test looks at the raw vectors, so short ones are refused before normalising. t bounds
// the cosine: (1, 0, 0) and (0.00005, 1, 0) give about 5e-5, which passes at 1e-4.
bool mil_vector_is_perpendicular_tol(const mil_vector* a, const mil_vector* b, double t) {
    if (mil_vector_is_zero(a) || mil_vector_is_zero(b))
        return false;
    mil_vector ua, ub;
    mil_vector_unit(&ua, a);
    mil_vector_unit(&ub, b);
    return within(std::fabs(clamp_unit(mil_vector_dot(&ua, &ub))), t);
}

bool mil_vector_is_perpendicular(const mil_vector* a, const mil_vector* b) {
    return mil_vector_is_perpendicular_tol(a, b, mil_pos_tol);
}

bool mil_vector_angle(const mil_vector* a, const mil_vector* b, double* angle, unsigned char /*flag*/) {
    if (mil_vector_is_zero(a) || mil_vector_is_zero(b))
        return false;
    mil_vector ua, ub, c;
    mil_vector_normalise_pos(a, &ua);
    mil_vector_normalise_pos(b, &ub);
    const double s = mil_vector_length(mil_vector_cross(&c, &ua, &ub));
    const double cosine = clamp_unit(mil_vector_dot(&ua, &ub));
    // atan2 stays accurate near 0 and pi, where an arc cosine loses digits. The sine is a length
    // and never negative, so the angle is unsigned and swapping a and b does not change it.
    double result = std::atan2(s, cosine);
    if (std::fabs(result) < mil_norm_tol)
        result = 0.0;
    *angle = result;
    return true;
}

mil_vector* mil_vector_project_to_line(const mil_vector* p, mil_vector* out, const mil_vector* base,
                                       mil_vector* dir) {
    // Must come first, because the dot product is a distance along the line only for a unit
    // direction. For p = (3, 4, 0), base at the origin and dir = (2, 0, 0), dir becomes (1, 0, 0)
    // and the foot is (3, 0, 0). A dir shorter than mil_norm_tol becomes zero and the foot is
    // base.
    mil_vector_unit(dir, dir);
    mil_vector d;
    mil_vector_subtract(&d, p, base);
    const double along = mil_vector_dot(&d, dir);
    mil_vector offset;
    mil_vector_scale(&offset, dir, along);
    return mil_vector_add(out, base, &offset);
}

mil_vector* mil_vector_project_to_plane(const mil_vector* p, mil_vector* out, const mil_vector* q,
                                        const mil_vector* n) {
    mil_vector un;
    mil_vector_unit(&un, n);
    // Signed distance from the plane; reversing n flips both offset and un, so the foot is the
    // same. For p = (1, 2, 5), q = (0, 0, 2) and n = (0, 0, 4) it is 3 and the foot is (1, 2, 2).
    const double offset = mil_vector_dot(p, &un) - mil_vector_dot(q, &un);
    mil_vector shift;
    mil_vector_scale(&shift, &un, offset);
    return mil_vector_subtract(out, p, &shift);
}

mil_vector2* mil_vector2_add(mil_vector2* out, const mil_vector2* a, const mil_vector2* b) {
    *out = {a->u + b->u, a->v + b->v};
    return out;
}

mil_vector2* mil_vector2_subtract(mil_vector2* out, const mil_vector2* a, const mil_vector2* b) {
    *out = {a->u - b->u, a->v - b->v};
    return out;
}

double mil_vector2_dot(const mil_vector2* a, const mil_vector2* b) {
    return a->u * b->u + a->v * b->v;
}

mil_vector2* mil_vector2_negate(mil_vector2* out, const mil_vector2* a) {
    *out = {-a->u, -a->v};
    return out;
}

mil_vector2* mil_vector2_scale(mil_vector2* out, const mil_vector2* a, double s) {
    *out = {a->u * s, a->v * s};
    return out;
}

mil_vector2* mil_vector2_divide(mil_vector2* out, const mil_vector2* a, double s) {
    *out = {a->u / s, a->v / s};
    return out;
}

// Positive when b is counter-clockwise from a: (1, 0) with (0, 1) gives 1, and swapping them gives
// -1.
double mil_vector2_cross(const mil_vector2* a, const mil_vector2* b) {
    return a->u * b->v - a->v * b->u;
}

mil_vector2* mil_vector2_add_assign(mil_vector2* a, const mil_vector2* b) {
    return mil_vector2_add(a, a, b);
}

mil_vector2* mil_vector2_subtract_assign(mil_vector2* a, const mil_vector2* b) {
    return mil_vector2_subtract(a, a, b);
}

mil_vector2* mil_vector2_scale_assign(mil_vector2* a, double s) {
    return mil_vector2_scale(a, a, s);
}

mil_vector2* mil_vector2_divide_assign(mil_vector2* a, double s) {
    return mil_vector2_divide(a, a, s);
}

double mil_vector2_length(const mil_vector2* a) {
    return std::sqrt(a->u * a->u + a->v * a->v);
}

mil_vector2* mil_vector2_make_unit(mil_vector2* out, double u, double v) {
    const double len = std::sqrt(u * u + v * v);
    if (len < mil_norm_tol)
        *out = {0.0, 0.0};
    else
        *out = {u / len, v / len};
    return out;
}

mil_vector2* mil_vector2_normalise(mil_vector2* out, const mil_vector2* a) {
    return mil_vector2_make_unit(out, a->u, a->v);
}

mil_vector2* mil_vector2_zero(mil_vector2* out) {
    *out = {0.0, 0.0};
    return out;
}

// A length of 1e-12 still yields a unit vector here, unlike in mil_vector_unit. Components near
// 1e200 overflow when squared, so their infinite length takes the zero branch.
mil_vector* mil_vector_unit_unchecked(mil_vector* out, const mil_vector* a) {
    const double length = mil_vector_length(a);
    // A zero vector has no direction: it stays the zero vector rather than turning non-finite.
    if (length == 0.0 || !std::isfinite(length)) {
        *out = mil_zero_vector;
        return out;
    }
    return mil_vector_divide(out, a, length);
}
