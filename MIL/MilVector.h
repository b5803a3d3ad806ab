// Three- and two-component vectors of the modeler interface layer and the process-wide
// tolerances every geometric comparison of the layer uses.
//
// Units: model units (metres). Points and vectors are row vectors. Comparisons with the
// position tolerance are strict (|a - b| < mil_pos_tol) unless an operation says otherwise.
#pragma once

/// A point, a free vector or a unit vector (nothing marks which).
struct mil_vector {
    double x;
    double y;
    double z;
};

/// A point or vector in a surface's parameter space.
struct mil_vector2 {
    double u;
    double v;
};

/// Position tolerance: 1e-4 times the model scale.
extern double mil_pos_tol;
/// Normalisation tolerance: the zero threshold of the unit-vector operations.
extern const double mil_norm_tol;
/// Interval and box tolerance.
extern const double mil_interval_tol;
/// Scale factor of the position tolerance.
extern double mil_model_scale;
/// Copies of the position tolerance taken when the module loads (1e-4). The first follows the
/// tolerance: the scale setter and the resets write it too; the other two keep the load value.
extern double mil_pos_tol_copy;
extern const double mil_pos_tol_load_copy;
extern const double mil_pos_tol_load_copy2;

/// The layer's pi: the literal 3.14159265358979, not the double nearest to pi.
constexpr double mil_pi = 3.14159265358979;
/// Twice the layer's pi.
constexpr double mil_two_pi = 2.0 * 3.14159265358979;

extern const mil_vector mil_zero_vector;
extern const mil_vector mil_x_axis;
extern const mil_vector mil_y_axis;
extern const mil_vector mil_z_axis;

/// Sets the model scale s and the position tolerance s x 1e-4.
void mil_set_model_scale(double s);
/// Puts the position tolerance back to 1e-4 (the model scale is left as it is).
void mil_reset_position_tolerance();
/// Alias of mil_reset_position_tolerance kept for its older callers.
void mil_reset_pos_tol();
/// Restores the scale 1.0 and the tolerance 1e-4 (start-up state; for tests).
void mil_reset_tolerances();

// ---- arithmetic (out may alias an input; each returns out) ----
mil_vector* mil_vector_add(mil_vector* out, const mil_vector* a, const mil_vector* b);
mil_vector* mil_vector_subtract(mil_vector* out, const mil_vector* a, const mil_vector* b);
mil_vector* mil_vector_scale(mil_vector* out, const mil_vector* a, double s);
mil_vector* mil_vector_scale(mil_vector* out, double s, const mil_vector* a);
/// a / s without a check of s.
mil_vector* mil_vector_divide(mil_vector* out, const mil_vector* a, double s);
mil_vector* mil_vector_negate(mil_vector* out, const mil_vector* a);
/// (1 - t) a + t b per component.
mil_vector* mil_vector_lerp(mil_vector* out, double t, const mil_vector* a, const mil_vector* b);
mil_vector* mil_vector_cross(mil_vector* out, const mil_vector* a, const mil_vector* b);
mil_vector* mil_vector_copy(mil_vector* out, const mil_vector* a);
/// Copies a into out; nothing when out is null.
void mil_vector_copy_out(const mil_vector* a, mil_vector* out);
double mil_vector_dot(const mil_vector* a, const mil_vector* b);
double mil_vector_length(const mil_vector* a);
double mil_vector_distance(const mil_vector* a, const mil_vector* b);
/// Dot product of two vectors taken as unit vectors, clamped to [-1, 1].
double mil_vector_cos_angle(const mil_vector* a, const mil_vector* b);
/// The three components as an array, for calls that take three doubles.
double* mil_vector_data(mil_vector* a);
const double* mil_vector_data(const mil_vector* a);

mil_vector* mil_vector_add_assign(mil_vector* a, const mil_vector* b);
mil_vector* mil_vector_subtract_assign(mil_vector* a, const mil_vector* b);
mil_vector* mil_vector_scale_assign(mil_vector* a, double s);
mil_vector* mil_vector_divide_assign(mil_vector* a, double s);

// ---- normalisation ----
/// Unit vector of (x, y, z); the zero vector when its length is below mil_norm_tol.
mil_vector* mil_vector_make_unit(mil_vector* out, double x, double y, double z);
mil_vector* mil_vector_unit(mil_vector* out, const mil_vector* a);
mil_vector* mil_vector_normalise(mil_vector* out, const mil_vector* a);
/// Unit vector of a, or the zero vector unless its length exceeds mil_pos_tol.
mil_vector* mil_vector_normalise_pos(const mil_vector* a, mil_vector* out);
/// a divided by its length, with no tolerance: only a zero (or non-finite) length gives the zero
/// vector.
mil_vector* mil_vector_unit_unchecked(mil_vector* out, const mil_vector* a);

// ---- comparisons ----
/// Every component strictly within mil_pos_tol.
bool mil_vector_is_equal(const mil_vector* a, const mil_vector* b);
bool mil_vector_is_not_equal(const mil_vector* a, const mil_vector* b);
/// True when a is the zero vector by mil_vector_is_equal.
bool mil_vector_is_zero(const mil_vector* a);
/// Every component strictly inside (b - t, b + t).
bool mil_vector_equal_within(const mil_vector* a, const mil_vector* b, double t);
/// Every component within t (inclusive), then the squared distance strictly below t squared.
bool mil_vector_equal_tol(const mil_vector* a, const mil_vector* b, double t);

// ---- directions ----
/// +1 same direction, -1 opposite, 0 not parallel or a vector shorter than mil_norm_tol.
int mil_vector_parallel_sense(const mil_vector* a, const mil_vector* b);
/// As mil_vector_parallel_sense with t as the parallel threshold.
int mil_vector_parallel_sense_tol(const mil_vector* a, const mil_vector* b, double t);
bool mil_vector_is_perpendicular(const mil_vector* a, const mil_vector* b);
bool mil_vector_is_perpendicular_tol(const mil_vector* a, const mil_vector* b, double t);
/// Angle in [0, pi]; false (angle untouched) when either vector is the zero vector.
bool mil_vector_angle(const mil_vector* a, const mil_vector* b, double* angle, unsigned char flag);

// ---- projections of a point ----
/// Foot of p on the line (base, dir); dir is replaced by its unit vector.
mil_vector* mil_vector_project_to_line(const mil_vector* p, mil_vector* out, const mil_vector* base,
                                       mil_vector* dir);
/// Foot of p on the plane through q with normal n (n is not changed).
mil_vector* mil_vector_project_to_plane(const mil_vector* p, mil_vector* out, const mil_vector* q,
                                        const mil_vector* n);

// ---- parameter-space vectors ----
mil_vector2* mil_vector2_add(mil_vector2* out, const mil_vector2* a, const mil_vector2* b);
mil_vector2* mil_vector2_subtract(mil_vector2* out, const mil_vector2* a, const mil_vector2* b);
double mil_vector2_dot(const mil_vector2* a, const mil_vector2* b);
mil_vector2* mil_vector2_negate(mil_vector2* out, const mil_vector2* a);
mil_vector2* mil_vector2_scale(mil_vector2* out, const mil_vector2* a, double s);
mil_vector2* mil_vector2_divide(mil_vector2* out, const mil_vector2* a, double s);
/// The scalar a.u b.v - a.v b.u.
double mil_vector2_cross(const mil_vector2* a, const mil_vector2* b);
mil_vector2* mil_vector2_add_assign(mil_vector2* a, const mil_vector2* b);
mil_vector2* mil_vector2_subtract_assign(mil_vector2* a, const mil_vector2* b);
mil_vector2* mil_vector2_scale_assign(mil_vector2* a, double s);
mil_vector2* mil_vector2_divide_assign(mil_vector2* a, double s);
double mil_vector2_length(const mil_vector2* a);
/// Unit vector of (u, v); (0, 0) when its length is below mil_norm_tol.
mil_vector2* mil_vector2_make_unit(mil_vector2* out, double u, double v);
mil_vector2* mil_vector2_normalise(mil_vector2* out, const mil_vector2* a);
mil_vector2* mil_vector2_zero(mil_vector2* out);
