// Axis-aligned boxes (three intervals) and parameter boxes (two intervals).
// A null box pointer stands for "no restriction" where an operation accepts one.
#pragma once

#include "MIL/MilInterval.h"
#include "MIL/MilTransform.h"
#include "MIL/MilVector.h"

/// Box of model space: intervals along x, y and z.
struct mil_box {
    mil_interval x;
    mil_interval y;
    mil_interval z;
};

/// Box of a surface's parameter space: intervals along u and v.
struct mil_par_box {
    mil_interval u;
    mil_interval v;
};

mil_box* mil_box_init_empty(mil_box* box);
mil_box* mil_box_from_point(mil_box* out, const mil_vector* p);
mil_box* mil_box_set(mil_box* out, const mil_vector* a, const mil_vector* b);
mil_box* mil_box_from_intervals(mil_box* out, const mil_interval* x, const mil_interval* y,
                                const mil_interval* z);
mil_box* mil_box_copy(mil_box* out, const mil_box* a);
/// Bounding box of count points; [0, 0] on every axis for no points.
mil_box* mil_box_of_points(mil_box* out, const mil_vector* points, int count);
mil_vector* mil_box_low_corner(const mil_box* box, mil_vector* out);
mil_vector* mil_box_high_corner(const mil_box* box, mil_vector* out);
mil_vector* mil_box_centre(const mil_box* box, mil_vector* out);
/// Copies of the intervals; the unbounded interval for a null box.
mil_interval* mil_box_x_interval(const mil_box* box, mil_interval* out);
mil_interval* mil_box_y_interval(const mil_box* box, mil_interval* out);
mil_interval* mil_box_z_interval(const mil_box* box, mil_interval* out);
void mil_box_set_x_interval(mil_box* box, const mil_interval* i);
void mil_box_set_y_interval(mil_box* box, const mil_interval* i);
void mil_box_set_z_interval(mil_box* box, const mil_interval* i);
/// True when any interval is empty; false for a null box.
bool mil_box_is_empty(const mil_box* box);
mil_box* mil_box_hull(mil_box* out, const mil_box* a, const mil_box* b);
mil_box* mil_box_hull_assign(mil_box* a, const mil_box* b);
/// Per-axis intersection; a null side gives the other box.
mil_box* mil_box_intersect(mil_box* out, const mil_box* a, const mil_box* b);
mil_box* mil_box_intersect_assign(mil_box* a, const mil_box* b);
/// True when either box is null, else when every axis overlaps.
bool mil_box_overlaps(const mil_box* a, const mil_box* b);
bool mil_box_contains_point(const mil_box* box, const mil_vector* p);
/// b inside a: true when a is null, false when only b is null.
bool mil_box_contains(const mil_box* a, const mil_box* b);
mil_box* mil_box_add_vector(mil_box* out, const mil_box* box, const mil_vector* v);
mil_box* mil_box_add_vector(mil_box* out, const mil_vector* v, const mil_box* box);
mil_box* mil_box_subtract_vector(mil_box* out, const mil_box* box, const mil_vector* v);
mil_box* mil_box_add_vector_assign(mil_box* box, const mil_vector* v);
mil_box* mil_box_subtract_vector_assign(mil_box* box, const mil_vector* v);
mil_box* mil_box_scale(mil_box* out, const mil_box* box, double s);
mil_box* mil_box_scale(mil_box* out, double s, const mil_box* box);
mil_box* mil_box_scale_assign(mil_box* box, double s);
mil_box* mil_box_divide(mil_box* out, const mil_box* box, double s);
mil_box* mil_box_divide_assign(mil_box* box, double s);
/// The range of v . p over the box.
mil_interval* mil_box_dot(mil_interval* out, const mil_vector* v, const mil_box* box);
mil_interval* mil_box_dot(mil_interval* out, const mil_box* box, const mil_vector* v);
/// The box of the row vectors p m; a copy for a null matrix.
mil_box* mil_box_mul_matrix(mil_box* out, const mil_box* box, const mil_matrix* m);
mil_box* mil_box_mul_matrix_assign(mil_box* box, const mil_matrix* m);
void mil_box_enlarge(mil_box* box, double d);
void mil_box_enlarge_x(mil_box* box, double d);
void mil_box_enlarge_y(mil_box* box, double d);
void mil_box_enlarge_z(mil_box* box, double d);
/// High corners, then low corners, equal within the position tolerance.
bool mil_box_corners_equal(const mil_box* a, const mil_box* b);
bool mil_box_corners_equal_within(const mil_box* a, const mil_box* b, double t);
/// The corner with the largest dot product with d; ties keep the earlier corner.
mil_vector* mil_box_extreme_corner(mil_vector* out, const mil_box* box, const mil_vector* d);
/// Bounding box of the eight corners projected onto the plane (q, n).
mil_box* mil_box_project_to_plane(mil_box* out, const mil_box* box, const mil_vector* q, const mil_vector* n);

mil_par_box* mil_par_box_init_empty(mil_par_box* box);
mil_par_box* mil_par_box_from_point(mil_par_box* out, const mil_vector2* p);
mil_par_box* mil_par_box_set(mil_par_box* out, const mil_vector2* a, const mil_vector2* b);
mil_par_box* mil_par_box_from_intervals(mil_par_box* out, const mil_interval* u, const mil_interval* v);
mil_par_box* mil_par_box_copy(mil_par_box* out, const mil_par_box* a);
mil_vector2* mil_par_box_low_corner(const mil_par_box* box, mil_vector2* out);
mil_vector2* mil_par_box_high_corner(const mil_par_box* box, mil_vector2* out);
mil_vector2* mil_par_box_centre(const mil_par_box* box, mil_vector2* out);
void mil_par_box_set_v_interval(mil_par_box* box, const mil_interval* i);
mil_par_box* mil_par_box_hull(mil_par_box* out, const mil_par_box* a, const mil_par_box* b);
mil_par_box* mil_par_box_hull_assign(mil_par_box* a, const mil_par_box* b);
mil_par_box* mil_par_box_intersect(mil_par_box* out, const mil_par_box* a, const mil_par_box* b);
mil_par_box* mil_par_box_intersect_assign(mil_par_box* a, const mil_par_box* b);
bool mil_par_box_overlaps(const mil_par_box* a, const mil_par_box* b);
bool mil_par_box_contains_point(const mil_par_box* box, const mil_vector2* p);
bool mil_par_box_contains(const mil_par_box* a, const mil_par_box* b);
mil_par_box* mil_par_box_add_vector(mil_par_box* out, const mil_par_box* box, const mil_vector2* v);
mil_par_box* mil_par_box_subtract_vector(mil_par_box* out, const mil_par_box* box, const mil_vector2* v);
mil_par_box* mil_par_box_add_vector_assign(mil_par_box* box, const mil_vector2* v);
mil_par_box* mil_par_box_subtract_vector_assign(mil_par_box* box, const mil_vector2* v);
/// The range of v . p over the parameter box.
mil_interval* mil_par_box_dot(mil_interval* out, const mil_vector2* v, const mil_par_box* box);
