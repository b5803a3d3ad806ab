/*
 * Implements row-vector geometry: 3x3 matrices, transforms that apply their matrix, then their
 * scale, then their translation, and a closed-form 2x2 eigen-solver. The basic transform
 * constructors start from mil_transform_init and overwrite the parts they need; longer motions are
 * chained by mil_transform_compose, whose left operand acts first. The line alignments build on
 * both: they shift the line, rotate it about the target point and get the way back from
 * mil_transform_inverse. The flags travel beside the numbers and are not recomputed from them, and
 * only non_orthogonal steers the code here, by deciding whether an inverse is formed. No mutable
 * state is shared between calls.
 */
#include "MIL/MilTransform.h"

#include "platform/base/Format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Closeness limits of the line alignment, tighter than the position tolerance.
constexpr double kAlignTol = 1e-10;
// These limits bound the dot product of two unit vectors and only tell same from opposite
// direction. The cosine is flat near 1, so 1 - 1e-10 still admits about 1.4e-5 radians; the cross
// product test against kAlignTol is the one that decides parallelism.
constexpr double kAlignCosLow = 0.9999999999;
constexpr double kAlignCosHigh = 1.0000000001;

// Both bounds are strict, so a tolerance of 0 accepts nothing, not even x equal to centre; a NaN
// is rejected as well.
bool within(double x, double centre, double t) {
    return centre - t < x && x < centre + t;
}

const mil_matrix& unit_matrix() {
    static const mil_matrix unit = {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
    return unit;
}

} // namespace

mil_matrix* mil_matrix_zero(mil_matrix* m) {
    return mil_matrix_scalar(m, 0.0);
}

mil_matrix* mil_matrix_scalar(mil_matrix* m, double s) {
    return mil_matrix_diagonal(m, s, s, s);
}

mil_matrix* mil_matrix_diagonal(mil_matrix* m, double a, double b, double c) {
    *m = {{{a, 0.0, 0.0}, {0.0, b, 0.0}, {0.0, 0.0, c}}};
    return m;
}

mil_matrix* mil_matrix_from_rows(mil_matrix* m, const mil_vector* r0, const mil_vector* r1,
                                 const mil_vector* r2) {
    *m = {{{r0->x, r0->y, r0->z}, {r1->x, r1->y, r1->z}, {r2->x, r2->y, r2->z}}};
    return m;
}

// Rodrigues' formula, transposed for row vectors: the symmetric part is filled first, then the
// sine terms are added with opposite signs across the diagonal. For 90 degrees about +Z row 0
// becomes (0, 1, 0), so (1, 0, 0) turns to (0, 1, 0). Swapping the signs would turn the other way.
// The axis may have any nonzero length because it is normalised into u.
mil_matrix* mil_matrix_rotation(mil_matrix* m, double angle, const mil_vector* axis) {
    mil_vector u;
    mil_vector_unit(&u, axis);
    const double c = std::cos(angle), s = std::sin(angle);
    const double* uv = mil_vector_data(&u);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m->m[i][j] = (1.0 - c) * uv[i] * uv[j] + (i == j ? c : 0.0);
    m->m[0][1] += s * u.z;
    m->m[1][0] -= s * u.z;
    m->m[2][0] += s * u.y;
    m->m[0][2] -= s * u.y;
    m->m[1][2] += s * u.x;
    m->m[2][1] -= s * u.x;
    return m;
}

// Forms I - 2 n n^T from the normalised normal. The result is symmetric, so it acts alike on rows
// and columns, and it is its own inverse. For n = (0, 0, 5) it is the diagonal (1, 1, -1).
mil_matrix* mil_matrix_reflection(mil_matrix* m, const mil_vector* n) {
    mil_vector u;
    mil_vector_unit(&u, n);
    const double* uv = mil_vector_data(&u);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m->m[i][j] = -2.0 * uv[i] * uv[j] + (i == j ? 1.0 : 0.0);
    return m;
}

mil_matrix* mil_matrix_copy(mil_matrix* m, const mil_matrix* a) {
    *m = *a;
    return m;
}

void mil_matrix_copy_out(const mil_matrix* source, mil_matrix* destination) {
    if (destination)
        *destination = *source;
}

void mil_matrix_copy_from(const mil_matrix* source, mil_matrix* destination) {
    if (source)
        *destination = *source;
}

double mil_matrix_get(const mil_matrix* m, int i, int j) {
    return m->m[i][j];
}

void mil_matrix_set(mil_matrix* m, int i, int j, double x) {
    m->m[i][j] = x;
}

// Filled through a local matrix, so out may be m itself; writing directly would overwrite elements
// still to be read.
mil_matrix* mil_matrix_transpose(const mil_matrix* m, mil_matrix* out) {
    mil_matrix t;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t.m[i][j] = m->m[j][i];
    *out = t;
    return out;
}

mil_matrix* mil_matrix_mul(mil_matrix* out, const mil_matrix* a, const mil_matrix* b) {
    mil_matrix p;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j];
    *out = p;
    return out;
}

// The sizes are taken from the local matrices because an array parameter is really a pointer, and
// sizeof on it would give the pointer's size. Copying the inputs first also keeps them intact
// while out is written.
void mil_matrix_multiply(double out[3][3], const double a[3][3], const double b[3][3]) {
    mil_matrix ma, mb, product;
    std::memcpy(ma.m, a, sizeof ma.m);
    std::memcpy(mb.m, b, sizeof mb.m);
    mil_matrix_mul(&product, &ma, &mb);
    std::memcpy(out, product.m, sizeof product.m);
}

void mil_matrix_apply(mil_vector* out, const double m[3][3], const mil_vector* v) {
    mil_matrix mm;
    std::memcpy(mm.m, m, sizeof mm.m);
    mil_matrix_mul_vector(out, &mm, v);
}

// The sums are finished in r before out is written. The in-place callers below, which pass the
// same vector as v and out, depend on this.
mil_vector* mil_vector_mul_matrix(mil_vector* out, const mil_vector* v, const mil_matrix* m) {
    const mil_vector r = {v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0],
                          v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1],
                          v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2]};
    *out = r;
    return out;
}

// Column-vector product, the opposite convention to the one transforms use: for a rotation matrix
// it turns v the other way from mil_vector_mul_matrix.
mil_vector* mil_matrix_mul_vector(mil_vector* out, const mil_matrix* m, const mil_vector* v) {
    const mil_vector r = {m->m[0][0] * v->x + m->m[0][1] * v->y + m->m[0][2] * v->z,
                          m->m[1][0] * v->x + m->m[1][1] * v->y + m->m[1][2] * v->z,
                          m->m[2][0] * v->x + m->m[2][1] * v->y + m->m[2][2] * v->z};
    *out = r;
    return out;
}

mil_vector* mil_vector_mul_matrix_assign(mil_vector* v, const mil_matrix* m) {
    if (m)
        mil_vector_mul_matrix(v, v, m);
    return v;
}

// Treats the three rows as a 3x3 matrix and multiplies it by m from the right, in place. Unlike
// mil_vector_mul_matrix_assign, it needs a non-null m.
void mil_matrix_mul_rows(mil_vector rows[3], const mil_matrix* m) {
    for (int i = 0; i < 3; ++i)
        mil_vector_mul_matrix(&rows[i], &rows[i], m);
}

mil_transform* mil_transform_init(mil_transform* t) {
    t->matrix = unit_matrix();
    t->translation = mil_zero_vector;
    t->scale = 1.0;
    t->rotates = t->reflects = t->non_orthogonal = false;
    return t;
}

// Accepts null as the identity, which mil_transform_compose and other callers of optional
// transforms can build on; mil_transform_assign needs a real source.
mil_transform* mil_transform_copy(mil_transform* out, const mil_transform* a) {
    if (!a)
        return mil_transform_init(out);
    *out = *a;
    return out;
}

mil_transform* mil_transform_assign(mil_transform* out, const mil_transform* a) {
    *out = *a;
    return out;
}

mil_transform* mil_transform_set(mil_transform* out, const mil_matrix* matrix, const mil_vector* translation,
                                 double scale, bool rotates, bool reflects, bool non_orthogonal) {
    out->matrix = *matrix;
    out->translation = *translation;
    out->scale = scale;
    out->rotates = rotates;
    out->reflects = reflects;
    out->non_orthogonal = non_orthogonal;
    return out;
}

mil_transform* mil_transform_scaling(mil_transform* out, double s) {
    mil_transform_init(out);
    out->scale = s;
    return out;
}

// Splits the factors into a diagonal of unit length and a uniform scale: (3, 4, 0) gives the
// diagonal (0.6, 0.8, 0) and scale 5. Even equal factors leave a matrix that is not orthogonal,
// (1, 1, 1) giving about 0.577 on the diagonal, so the flag is set in every case and keeps
// mil_transform_inverse from using the transpose.
mil_transform* mil_transform_axis_scaling(mil_transform* out, double a, double b, double c) {
    const double len = std::sqrt(a * a + b * b + c * c);
    mil_transform_init(out);
    mil_matrix_diagonal(&out->matrix, a / len, b / len, c / len);
    out->scale = len;
    out->non_orthogonal = true;
    return out;
}

mil_transform* mil_transform_translate(mil_transform* out, const mil_vector* v) {
    mil_transform_init(out);
    out->translation = *v;
    return out;
}

mil_transform* mil_transform_rotation(mil_transform* out, double angle, const mil_vector* axis) {
    mil_transform_init(out);
    mil_matrix_rotation(&out->matrix, angle, axis);
    // Only an angle of exactly 0 leaves the flag off; a full turn still counts as rotating.
    out->rotates = angle != 0.0;
    return out;
}

// The transform "move point to the origin, apply core, move back".
static mil_transform* about_point(mil_transform* out, const mil_vector* point, const mil_transform* core) {
    mil_vector minus;
    mil_transform to_origin, back;
    mil_transform_translate(&to_origin, mil_vector_negate(&minus, point));
    mil_transform_translate(&back, point);
    mil_transform_compose(out, &to_origin, core);
    return mil_transform_compose(out, out, &back);
}

mil_transform* mil_transform_rotation_about(mil_transform* out, double angle, const mil_vector* point,
                                            const mil_vector* axis) {
    mil_transform rotation;
    mil_transform_rotation(&rotation, angle, axis);
    return about_point(out, point, &rotation);
}

mil_transform* mil_transform_reflection(mil_transform* out, const mil_vector* n) {
    mil_transform_init(out);
    mil_matrix_reflection(&out->matrix, n);
    out->reflects = true;
    // A normal with two zero components lies along a coordinate axis and gives a diagonal matrix,
    // so rotates stays false: (1, 0, 0) yields the diagonal (-1, 1, 1). A normal such as (1, 1, 0)
    // has one zero and fills off-diagonal elements, so rotates is true.
    const int zeros = (n->x == 0.0) + (n->y == 0.0) + (n->z == 0.0);
    out->rotates = zeros < 2;
    return out;
}

mil_transform* mil_transform_reflection_about(mil_transform* out, const mil_vector* point,
                                              const mil_vector* n) {
    mil_transform reflection;
    mil_transform_reflection(&reflection, n);
    return about_point(out, point, &reflection);
}

// Removes from the hint its part along x, normalises the rest to y and takes z as x cross y, which
// makes the frame right-handed. With x = (1, 0, 0) and hint (0.6, 0.8, 0), along is 0.6, the rest
// is (0, 0.8, 0) and y becomes (0, 1, 0). The hint must not be parallel to x, since nothing would
// remain for y.
mil_transform* mil_transform_from_frame(mil_transform* out, const mil_vector* origin, const mil_vector* x,
                                        const mil_vector* y_hint) {
    // The clamp suits unit vectors, whose dot product leaves [-1, 1] only by rounding. A longer
    // hint with a larger projection would not lose its whole part along x.
    const double along = std::clamp(mil_vector_dot(y_hint, x), -1.0, 1.0);
    mil_vector y, z, offset;
    mil_vector_scale(&offset, x, along);
    mil_vector_subtract(&y, y_hint, &offset);
    mil_vector_unit(&y, &y);
    mil_vector_cross(&z, x, &y);
    mil_transform_init(out);
    mil_matrix_from_rows(&out->matrix, x, &y, &z);
    out->translation = *origin;
    out->rotates = true;
    return out;
}

// Substituting a into b gives matrix Ma Mb, scale sa sb and translation (ta Mb) sb + tb. A shift
// by (1, 0, 0) followed by scaling by 2 therefore ends with translation (2, 0, 0), while the
// reverse order keeps (1, 0, 0).
mil_transform* mil_transform_compose(mil_transform* out, const mil_transform* a, const mil_transform* b) {
    if (!a && !b)
        return mil_transform_init(out);
    if (!a || !b)
        return mil_transform_copy(out, a ? a : b);
    // The result is built in a local, so out may be a or b; the chained calls in this code rely on
    // that.
    mil_transform r;
    mil_matrix_mul(&r.matrix, &a->matrix, &b->matrix);
    mil_vector_mul_matrix(&r.translation, &a->translation, &b->matrix);
    mil_vector_scale_assign(&r.translation, b->scale);
    mil_vector_add_assign(&r.translation, &b->translation);
    r.scale = a->scale * b->scale;
    r.rotates = a->rotates || b->rotates;
    // Two reflections cancel, so this flag is an exclusive or. The other two are carried over once
    // set, even when the combined matrix happens to be the identity again.
    r.reflects = a->reflects != b->reflects;
    r.non_orthogonal = a->non_orthogonal || b->non_orthogonal;
    *out = r;
    return out;
}

mil_transform* mil_transform_compose_assign(mil_transform* a, const mil_transform* b) {
    if (b)
        mil_transform_compose(a, a, b);
    return a;
}

// Undoes the steps in reverse: subtract the translation first, then apply the transposed matrix
// and the reciprocal scale. With scale 2 and translation (4, 0, 0), x = 1 maps to 6; the inverse
// has scale 0.5 and translation -2, and 6 * 0.5 - 2 gives 1. The transpose is the inverse only for
// an orthogonal matrix, and the scale must not be 0.
mil_transform* mil_transform_inverse(const mil_transform* a, mil_transform* out) {
    if (!a || a->non_orthogonal)
        return mil_transform_init(out);
    mil_transform back, q;
    mil_vector minus;
    mil_transform_translate(&back, mil_vector_negate(&minus, &a->translation));
    mil_transform_init(&q);
    mil_matrix_transpose(&a->matrix, &q.matrix);
    q.scale = 1.0 / a->scale;
    q.rotates = a->rotates;
    q.reflects = a->reflects;
    return mil_transform_compose(out, &back, &q);
}

// Compares exactly, without tolerance, so two transforms that differ by rounding count as
// different, and one that holds a NaN is not identical even to itself.
bool mil_transform_is_identical(const mil_transform* a, const mil_transform* b) {
    if (a->scale != b->scale || a->translation.x != b->translation.x ||
        a->translation.y != b->translation.y || a->translation.z != b->translation.z)
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a->matrix.m[i][j] != b->matrix.m[i][j])
                return false;
    return true;
}

// The translation is added after scaling and is itself not scaled, which is the order
// mil_transform_compose and mil_transform_inverse assume.
mil_vector* mil_transform_point(mil_vector* out, const mil_vector* p, const mil_transform* t) {
    if (!t)
        return mil_vector_copy(out, p);
    mil_vector_mul_matrix(out, p, &t->matrix);
    mil_vector_scale_assign(out, t->scale);
    return mil_vector_add_assign(out, &t->translation);
}

mil_vector* mil_transform_point_assign(mil_vector* p, const mil_transform* t) {
    return mil_transform_point(p, p, t);
}

// For differences between points: translation cancels out of a difference, but scale does not.
mil_vector* mil_transform_vector(mil_vector* out, const mil_vector* v, const mil_transform* t) {
    if (!t)
        return mil_vector_copy(out, v);
    mil_vector_mul_matrix(out, v, &t->matrix);
    return mil_vector_scale_assign(out, t->scale);
}

mil_vector* mil_transform_vector_assign(mil_vector* v, const mil_transform* t) {
    return mil_transform_vector(v, v, t);
}

// Leaves out scale as well as translation, so a unit direction stays a unit vector under an
// orthogonal matrix. Under an axis scaling its length can change.
mil_vector* mil_transform_direction(mil_vector* out, const mil_vector* v, const mil_transform* t) {
    if (!t)
        return mil_vector_copy(out, v);
    return mil_vector_mul_matrix(out, v, &t->matrix);
}

mil_matrix* mil_transform_get_matrix(const mil_transform* t, mil_matrix* out) {
    *out = t ? t->matrix : unit_matrix();
    return out;
}

mil_vector* mil_transform_get_translation(const mil_transform* t, mil_vector* out) {
    *out = t ? t->translation : mil_zero_vector;
    return out;
}

double mil_transform_get_scale(const mil_transform* t) {
    return t ? t->scale : 1.0;
}

bool mil_transform_rotates(const mil_transform* t) {
    return t && t->rotates;
}

bool mil_transform_reflects(const mil_transform* t) {
    return t && t->reflects;
}

bool mil_transform_non_orthogonal(const mil_transform* t) {
    return t && t->non_orthogonal;
}

// Writes the matrix alone; the flags keep their old values. A caller that stores a non-orthogonal
// matrix must also set non_orthogonal, or mil_transform_inverse will take the transpose for the
// inverse.
void mil_transform_set_matrix(mil_transform* t, const double values[3][3]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t->matrix.m[i][j] = values[i][j];
}

void mil_transform_set_translation(mil_transform* t, const mil_vector* v) {
    t->translation = *v;
}

void mil_transform_set_scale(mil_transform* t, double s) {
    t->scale = s;
}

void mil_transform_set_rotates(mil_transform* t, bool value) {
    t->rotates = value;
}

void mil_transform_set_reflects(mil_transform* t, bool value) {
    t->reflects = value;
}

void mil_transform_set_non_orthogonal(mil_transform* t, bool value) {
    t->non_orthogonal = value;
}

// Gives direct access to the nine elements, row after row. The pointer is valid only as long as t,
// and writes through it leave the flags unchanged.
double* mil_transform_matrix_ptr(mil_transform* t) {
    return &t->matrix.m[0][0];
}

double* mil_transform_translation_ptr(mil_transform* t) {
    return mil_vector_data(&t->translation);
}

double* mil_transform_scale_ptr(mil_transform* t) {
    return &t->scale;
}

// The flags are not printed, and t itself must not be null. Six decimals are written, so values
// below about 5e-7 in size show as zero.
void mil_transform_dump(const mil_transform* t, const char* header, std::FILE* stream) {
    if (!stream)
        return;
    std::fputs(header ? header : "", stream);
    std::fputs("\n Affine part : \n", stream);
    for (int i = 0; i < 3; ++i)
        kv::fprintf(stream, "%15.6lf %15.6lf %15.6lf\n", t->matrix.m[i][0], t->matrix.m[i][1],
                    t->matrix.m[i][2]);
    std::fputs("\n Translation part : \n", stream);
    kv::fprintf(stream, "%15.6lf %15.6lf %15.6lf\n", t->translation.x, t->translation.y, t->translation.z);
    std::fputs("\n Scaling part : \n", stream);
    kv::fprintf(stream, "%15.6lf\n\n", t->scale);
}

// Builds the opposite motion first: a turn about Y and one about X that together take +Z onto d,
// whose transpose then takes d onto +Z. For d = (0, 1, 0), h is 1, the Y turn is 0 and the X turn
// is -90 degrees. The length of d does not matter, because both angles come from ratios.
mil_transform* mil_transform_turn_to_z(mil_transform* out, const mil_vector* d, const mil_vector* p) {
    const double h = std::sqrt(d->y * d->y + d->z * d->z);
    const double alpha = std::atan2(d->x, h);
    mil_transform c, step;
    mil_transform_init(&c);
    mil_transform_compose(&c, &c, mil_transform_rotation(&step, alpha, &mil_y_axis));
    // When d runs along X, h vanishes; the Y turn of plus or minus 90 degrees is then the whole
    // motion, and skipping this step avoids dividing by zero.
    if (h > 2.220446049250313e-16)
        mil_transform_compose(&c, &c,
                              mil_transform_rotation(&step, -std::atan2(d->y / h, d->z / h), &mil_x_axis));
    mil_vector minus;
    // Composed last, so the stored translation is exactly -p, untouched by the two turns.
    mil_transform_compose(&c, &c, mil_transform_translate(&step, mil_vector_negate(&minus, p)));
    mil_matrix turned;
    mil_matrix_transpose(&c.matrix, &turned);
    return mil_transform_set(out, &turned, &c.translation, c.scale, c.rotates, c.reflects, c.non_orthogonal);
}

// Moves P onto Q first and then rotates only about Q, so the point match survives every later
// step. D and A must be unit vectors, since their cross and dot products are compared with fixed
// limits.
void mil_transform_align_line(const mil_vector* P, const mil_vector* D, const mil_vector* Q,
                              const mil_vector* A, mil_transform* out, mil_transform* inverse, int flag) {
    mil_transform_init(out);
    mil_vector shift;
    mil_vector_subtract(&shift, Q, P);
    if (mil_vector_length(&shift) > kAlignTol)
        mil_transform_translate(out, &shift);

    mil_vector c;
    mil_vector_cross(&c, D, A);
    const double cross_len = mil_vector_length(&c);
    bool opposite = false;
    // A vanishing cross product means the directions are parallel and give no rotation axis. If
    // they also point the same way, the shift alone is the answer.
    if (within(cross_len, 0.0, kAlignTol)) {
        const double d = std::clamp(mil_vector_dot(D, A), -1.0, 1.0);
        if (kAlignCosLow < d && d < kAlignCosHigh) {
            mil_transform_inverse(out, inverse);
            return;
        }
        opposite = true;
    }
    mil_vector r;
    mil_vector_unit(&r, &c);
    if (!opposite) {
        double theta = 0.0;
        mil_vector_angle(D, A, &theta, 1);
        mil_transform rotation;
        mil_transform_rotation_about(&rotation, theta, Q, &r);
        mil_vector turned, miss;
        mil_vector_mul_matrix(&turned, D, &rotation.matrix);
        // Checks the rotation on D itself instead of relying on the sign of theta. If the turned
        // direction is parallel to A, only its sense is left to test; otherwise the same turn is
        // taken the other way.
        if (mil_vector_length(mil_vector_cross(&miss, &turned, A)) < kAlignTol) {
            const double d = mil_vector_dot(&turned, A);
            opposite = !(kAlignCosLow < d && d < kAlignCosHigh);
        } else {
            mil_transform_rotation_about(&rotation, -theta, Q, &r);
        }
        mil_transform_compose(out, out, &rotation);
    }
    // With any other flag value the result may run against A while still lying on the target line.
    // The three coordinate axis alignments below pass 0 and accept either sense.
    if (opposite && flag == 1) {
        mil_transform half_turn;
        mil_transform_rotation_about(&half_turn, mil_pi, Q, &r);
        mil_transform_compose(out, out, &half_turn);
    }
    mil_transform_inverse(out, inverse);
}

// Early return of the axis alignments: the line already runs along the axis through the origin.
static bool on_axis(const mil_vector* D, const mil_vector* axis, double across1, double across2) {
    mil_vector minus;
    mil_vector_negate(&minus, axis);
    const bool along = mil_vector_is_equal(D, axis) || mil_vector_is_equal(D, &minus);
    return along && within(across1, 0.0, mil_pos_tol) && within(across2, 0.0, mil_pos_tol);
}

// For a line already on the axis neither out nor inverse is written; both keep the values they
// held before the call. The X and Y variants behave the same way.
void mil_transform_align_to_z(const mil_vector* P, const mil_vector* D, mil_transform* out,
                              mil_transform* inverse) {
    if (on_axis(D, &mil_z_axis, P->x, P->y))
        return;
    mil_transform_align_line(P, D, &mil_zero_vector, &mil_z_axis, out, inverse, 0);
}

void mil_transform_align_to_x(const mil_vector* P, const mil_vector* D, mil_transform* out,
                              mil_transform* inverse) {
    if (on_axis(D, &mil_x_axis, P->y, P->z))
        return;
    mil_transform_align_line(P, D, &mil_zero_vector, &mil_x_axis, out, inverse, 0);
}

void mil_transform_align_to_y(const mil_vector* P, const mil_vector* D, mil_transform* out,
                              mil_transform* inverse) {
    if (on_axis(D, &mil_y_axis, P->x, P->z))
        return;
    mil_transform_align_line(P, D, &mil_zero_vector, &mil_y_axis, out, inverse, 0);
}

// Sets the tolerance only; the four elements must be filled in before anything reads them.
mil_matrix2* mil_matrix2_init(mil_matrix2* m) {
    m->tol = 0.0;
    return m;
}

mil_matrix2* mil_matrix2_make(mil_matrix2* m, double m00, double m01, double m10, double m11, double tol) {
    *m = {m00, m01, m10, m11, tol};
    return m;
}

mil_matrix2* mil_matrix2_copy(mil_matrix2* out, const mil_matrix2* a) {
    *out = *a;
    return out;
}

void mil_matrix2_destroy(mil_matrix2*) {}

// The determinant is written whatever the answer. With tol 0.01 a value of -0.005 still returns
// true.
bool mil_matrix2_det(const mil_matrix2* m, double* det) {
    *det = m->m00 * m->m11 - m->m10 * m->m01;
    return !(*det < -m->tol);
}

// Pairs each eigenvalue with the diagonal element it matches: w1 belongs to l1 and w2 to l2, so l1
// found in m11 gives w1 = (0, 1). When both eigenvalues are equal the first test wins. On false,
// w1 and w2 are untouched.
static bool set_if_axis_pair(const mil_matrix2* m, double l1, double l2, double eps, double w1[2],
                             double w2[2]) {
    if (within(m->m00, l2, eps) && within(m->m11, l1, eps)) {
        w2[0] = 1.0, w2[1] = 0.0, w1[0] = 0.0, w1[1] = 1.0;
        return true;
    }
    if (within(m->m00, l1, eps) && within(m->m11, l2, eps)) {
        w2[0] = 0.0, w2[1] = 1.0, w1[0] = 1.0, w1[1] = 0.0;
        return true;
    }
    return false;
}

void mil_matrix2_eigenvectors(const mil_matrix2* m, double l1, double l2, double w1[2], double w2[2]) {
    const double eps = m->tol;
    // The narrow tolerance goes first so that, for eigenvalues lying close together, the nearer
    // pairing is found before the ten times wider test can accept the swapped one.
    if (set_if_axis_pair(m, l1, l2, eps, w1, w2) || set_if_axis_pair(m, l1, l2, 10.0 * eps, w1, w2))
        return;
    if (within(m->m01, 0.0, eps) && within(m->m10, 0.0, eps)) {
        w2[0] = 1.0, w2[1] = 0.0, w1[0] = 0.0, w1[1] = 1.0;
    } else if (within(m->m01, 0.0, eps)) {
        w2[0] = l2 - m->m11, w2[1] = m->m10;
        w1[0] = l1 - m->m11, w1[1] = m->m10;
    } else {
        // Perpendicular to the first row of M - l I. For the matrix 2, 1, 1, 2 with eigenvalues 1
        // and 3 this gives w1 = (-1, 1) and w2 = (-1, -1).
        w2[0] = -m->m01, w2[1] = m->m00 - l2;
        w1[0] = -m->m01, w1[1] = m->m00 - l1;
    }
}

// Solves the characteristic quadratic: for 2, 1, 1, 2 the trace is 4, the determinant 3 and disc 4
// - 3 = 1, so the values are 2 - 1 and 2 + 1. vectors[k] belongs to values[k]. On false, count,
// values and vectors are all zero.
bool mil_matrix2_eigen(const mil_matrix2* m, int* count, double values[2], double vectors[2][2]) {
    *count = 0;
    values[0] = values[1] = 0.0;
    // The size is spelled out because vectors is a pointer here, and sizeof vectors would not
    // cover the four elements.
    std::memset(vectors, 0, sizeof(double) * 4);
    const double trace = m->m00 + m->m11;
    const double disc = trace * trace / 4.0 - (m->m00 * m->m11 - m->m10 * m->m01);
    if (disc < -m->tol)
        return false;
    *count = 2;
    double l1 = trace / 2.0, l2 = trace / 2.0;
    // A disc within the tolerance of zero counts as a double root at half the trace, so a slightly
    // negative value never reaches the square root.
    if (disc > m->tol) {
        l1 = trace / 2.0 - std::sqrt(disc);
        l2 = trace / 2.0 + std::sqrt(disc);
    }
    mil_matrix2_eigenvectors(m, l1, l2, vectors[0], vectors[1]);
    values[0] = l1;
    values[1] = l2;
    return true;
}

// Same pairing as set_if_axis_pair, but with the caller's tolerance and one array, whose row 0
// belongs to l1. The array is left unchanged on false.
bool mil_matrix2_axis_eigenvectors(const mil_matrix2* m, double l1, double l2, double tol,
                                   double vectors[2][2]) {
    if (within(m->m00, l2, tol) && within(m->m11, l1, tol)) {
        vectors[0][0] = 0.0, vectors[0][1] = 1.0, vectors[1][0] = 1.0, vectors[1][1] = 0.0;
        return true;
    }
    if (within(m->m00, l1, tol) && within(m->m11, l2, tol)) {
        vectors[0][0] = 1.0, vectors[0][1] = 0.0, vectors[1][0] = 0.0, vectors[1][1] = 1.0;
        return true;
    }
    return false;
}
