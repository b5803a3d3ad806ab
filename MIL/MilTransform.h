// 3x3 matrices, rigid-plus-scale transforms and a small 2x2 eigen-solver.
//
// Points and vectors are row vectors: a transform maps p to (p M) s + t; composing a then b
// applies a first. Angles are in radians, with the layer's truncated pi.
#pragma once

#include "MIL/MilVector.h"

#include <cstdio>

/// Row-major 3x3 matrix: element (i, j) is m[i][j].
struct mil_matrix {
    double m[3][3];
};

/// Linear part, translation, uniform scale and the flags its constructors set.
struct mil_transform {
    mil_matrix matrix;
    mil_vector translation;
    double scale;
    bool rotates;        ///< the matrix part is more than a diagonal scaling
    bool reflects;       ///< the matrix part reverses orientation
    bool non_orthogonal; ///< axis scaling: no inverse is formed
};

/// Row-major 2x2 matrix with the tolerance of its tests.
struct mil_matrix2 {
    double m00;
    double m01;
    double m10;
    double m11;
    double tol;
};

// ---- matrices ----
mil_matrix* mil_matrix_zero(mil_matrix* m);
mil_matrix* mil_matrix_scalar(mil_matrix* m, double s);
mil_matrix* mil_matrix_diagonal(mil_matrix* m, double a, double b, double c);
mil_matrix* mil_matrix_from_rows(mil_matrix* m, const mil_vector* r0, const mil_vector* r1,
                                 const mil_vector* r2);
/// Turns row vectors by angle about axis by the right-hand rule.
mil_matrix* mil_matrix_rotation(mil_matrix* m, double angle, const mil_vector* axis);
/// Reflection in the plane through the origin with normal n.
mil_matrix* mil_matrix_reflection(mil_matrix* m, const mil_vector* n);
mil_matrix* mil_matrix_copy(mil_matrix* m, const mil_matrix* a);
/// Copies source into destination; nothing when destination is null.
void mil_matrix_copy_out(const mil_matrix* source, mil_matrix* destination);
/// Copies source into destination; nothing when source is null.
void mil_matrix_copy_from(const mil_matrix* source, mil_matrix* destination);
double mil_matrix_get(const mil_matrix* m, int i, int j);
void mil_matrix_set(mil_matrix* m, int i, int j, double x);
mil_matrix* mil_matrix_transpose(const mil_matrix* m, mil_matrix* out);
/// a b, so that v (a b) = (v a) b.
mil_matrix* mil_matrix_mul(mil_matrix* out, const mil_matrix* a, const mil_matrix* b);
/// v m (row vector).
mil_vector* mil_vector_mul_matrix(mil_vector* out, const mil_vector* v, const mil_matrix* m);
/// m v (column vector).
mil_vector* mil_matrix_mul_vector(mil_vector* out, const mil_matrix* m, const mil_vector* v);
/// v = v m; nothing when m is null.
mil_vector* mil_vector_mul_matrix_assign(mil_vector* v, const mil_matrix* m);
/// out = a b for 3 x 3 arrays, row by row (out may be a or b).
void mil_matrix_multiply(double out[3][3], const double a[3][3], const double b[3][3]);
/// out = m v (v as a column).
void mil_matrix_apply(mil_vector* out, const double m[3][3], const mil_vector* v);
/// Each of the three rows replaced by row m.
void mil_matrix_mul_rows(mil_vector rows[3], const mil_matrix* m);

// ---- transforms ----
mil_transform* mil_transform_init(mil_transform* t);
/// Copy of a; the identity when a is null.
mil_transform* mil_transform_copy(mil_transform* out, const mil_transform* a);
mil_transform* mil_transform_assign(mil_transform* out, const mil_transform* a);
mil_transform* mil_transform_set(mil_transform* out, const mil_matrix* matrix, const mil_vector* translation,
                                 double scale, bool rotates, bool reflects, bool non_orthogonal);
mil_transform* mil_transform_scaling(mil_transform* out, double s);
/// Scaling by (a, b, c) as a unit diagonal times their length; the length must not be 0.
mil_transform* mil_transform_axis_scaling(mil_transform* out, double a, double b, double c);
mil_transform* mil_transform_translate(mil_transform* out, const mil_vector* v);
mil_transform* mil_transform_rotation(mil_transform* out, double angle, const mil_vector* axis);
/// Rotation about the line through point along axis.
mil_transform* mil_transform_rotation_about(mil_transform* out, double angle, const mil_vector* point,
                                            const mil_vector* axis);
mil_transform* mil_transform_reflection(mil_transform* out, const mil_vector* n);
/// Reflection in the plane through point with normal n.
mil_transform* mil_transform_reflection_about(mil_transform* out, const mil_vector* point,
                                              const mil_vector* n);
/// Frame with rows x (a unit vector), y from the hint made perpendicular, x cross y; translation origin.
mil_transform* mil_transform_from_frame(mil_transform* out, const mil_vector* origin, const mil_vector* x,
                                        const mil_vector* y_hint);
/// a, then b; a null side counts as the identity.
mil_transform* mil_transform_compose(mil_transform* out, const mil_transform* a, const mil_transform* b);
/// a = a then b; nothing when b is null.
mil_transform* mil_transform_compose_assign(mil_transform* a, const mil_transform* b);
/// Inverse of an orthogonal transform; the identity for null or non-orthogonal ones.
mil_transform* mil_transform_inverse(const mil_transform* a, mil_transform* out);
/// Scale, translation and matrix exactly equal; the flags are not compared.
bool mil_transform_is_identical(const mil_transform* a, const mil_transform* b);
mil_vector* mil_transform_point(mil_vector* out, const mil_vector* p, const mil_transform* t);
mil_vector* mil_transform_point_assign(mil_vector* p, const mil_transform* t);
mil_vector* mil_transform_vector(mil_vector* out, const mil_vector* v, const mil_transform* t);
mil_vector* mil_transform_vector_assign(mil_vector* v, const mil_transform* t);
mil_vector* mil_transform_direction(mil_vector* out, const mil_vector* v, const mil_transform* t);
mil_matrix* mil_transform_get_matrix(const mil_transform* t, mil_matrix* out);
mil_vector* mil_transform_get_translation(const mil_transform* t, mil_vector* out);
double mil_transform_get_scale(const mil_transform* t);
bool mil_transform_rotates(const mil_transform* t);
bool mil_transform_reflects(const mil_transform* t);
bool mil_transform_non_orthogonal(const mil_transform* t);
void mil_transform_set_matrix(mil_transform* t, const double values[3][3]);
void mil_transform_set_translation(mil_transform* t, const mil_vector* v);
void mil_transform_set_scale(mil_transform* t, double s);
void mil_transform_set_rotates(mil_transform* t, bool value);
void mil_transform_set_reflects(mil_transform* t, bool value);
void mil_transform_set_non_orthogonal(mil_transform* t, bool value);
double* mil_transform_matrix_ptr(mil_transform* t);
double* mil_transform_translation_ptr(mil_transform* t);
double* mil_transform_scale_ptr(mil_transform* t);
/// Writes the header and the three parts as fixed-point text; nothing for a null stream.
void mil_transform_dump(const mil_transform* t, const char* header, std::FILE* stream);
/// Matrix part turns d onto +Z; translation -p.
mil_transform* mil_transform_turn_to_z(mil_transform* out, const mil_vector* d, const mil_vector* p);
/// Takes the line (P, D) onto the line (Q, A); flag 1 also turns opposite directions round.
void mil_transform_align_line(const mil_vector* P, const mil_vector* D, const mil_vector* Q,
                              const mil_vector* A, mil_transform* out, mil_transform* inverse, int flag);
void mil_transform_align_to_z(const mil_vector* P, const mil_vector* D, mil_transform* out,
                              mil_transform* inverse);
void mil_transform_align_to_x(const mil_vector* P, const mil_vector* D, mil_transform* out,
                              mil_transform* inverse);
void mil_transform_align_to_y(const mil_vector* P, const mil_vector* D, mil_transform* out,
                              mil_transform* inverse);

// ---- 2x2 eigen-solver ----
mil_matrix2* mil_matrix2_init(mil_matrix2* m);
mil_matrix2* mil_matrix2_make(mil_matrix2* m, double m00, double m01, double m10, double m11, double tol);
mil_matrix2* mil_matrix2_copy(mil_matrix2* out, const mil_matrix2* a);
void mil_matrix2_destroy(mil_matrix2* m);
/// Writes the determinant; true unless it is below -tol.
bool mil_matrix2_det(const mil_matrix2* m, double* det);
/// Real eigenvalues (ascending) with unnormalised eigenvectors; false when there are none.
bool mil_matrix2_eigen(const mil_matrix2* m, int* count, double values[2], double vectors[2][2]);
void mil_matrix2_eigenvectors(const mil_matrix2* m, double l1, double l2, double w1[2], double w2[2]);
/// Axis-aligned eigenvectors when the diagonal already holds the eigenvalues.
bool mil_matrix2_axis_eigenvectors(const mil_matrix2* m, double l1, double l2, double tol,
                                   double vectors[2][2]);
