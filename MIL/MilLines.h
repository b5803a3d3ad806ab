// Lines, planes and their intersections. A line is a point and a direction, a plane a point
// and a normal. Tolerance: the position tolerance unless an operation takes its own; "within"
// is strict on both sides.
#pragma once

#include "MIL/MilVector.h"

/// A plane as a point on it and its normal, kept as supplied (not normalised: callers that need a
/// unit normal normalise it). Polymorphic so that a derived plane is deleted whole.
struct mil_plane {
    mil_plane() = default;
    mil_plane(const mil_vector& point_on_plane, const mil_vector& plane_normal)
        : point(point_on_plane), normal(plane_normal) {}
    mil_plane(const mil_plane&) = default;
    mil_plane& operator=(const mil_plane&) = default;
    virtual ~mil_plane() = default;

    mil_vector point{0.0, 0.0, 0.0};
    mil_vector normal{0.0, 0.0, 0.0};
};

/// Whether two planes with unit normals coincide: the normals differ by at most 1e-9 (1e-8 with
/// layer option 1 set) and a's point lies within 1e-6 of b's plane along a's normal. Planes that
/// face opposite ways do not coincide.
bool mil_plane_coincident(const mil_plane& a, const mil_plane& b);
/// The same plane facing the other way: the same point, the normal negated; returns out.
mil_plane* mil_plane_reversed(const mil_plane& plane, mil_plane* out);

/// p lies on the plane (q, n); false for a zero normal.
bool mil_point_on_plane(const mil_vector* p, const mil_vector* q, const mil_vector* n);
/// p lies on the line through q along d; false for a zero direction.
bool mil_point_on_line(const mil_vector* p, const mil_vector* d, const mil_vector* q);
/// p lies closer than t to the line through q along d.
bool mil_point_near_line(const mil_vector* p, const mil_vector* d, const mil_vector* q, double t);
/// The lines are parallel and one base point lies closer than t to the other line.
bool mil_lines_coincident(const mil_vector* P1, const mil_vector* D1, const mil_vector* P2,
                          const mil_vector* D2, double t);
/// Crossing point of two coplanar, non-parallel lines.
bool mil_lines_intersect(const mil_vector* P1, const mil_vector* P2, const mil_vector* D1,
                         const mil_vector* D2, mil_vector* point);
/// 1 with the crossing point, 0 when the line runs parallel to the plane.
int mil_line_plane_intersect(const mil_vector* P, const mil_vector* D, const mil_vector* Q,
                             const mil_vector* N, mil_vector* point);
/// 1 with a point and the unit direction of the common line, 0 for parallel planes.
int mil_plane_plane_intersect(const mil_vector* P1, const mil_vector* P2, const mil_vector* N1,
                              const mil_vector* N2, mil_vector* point, mil_vector* direction);
/// Number of points (0, 1 or 2) where the circle (C, r, N1) meets the plane (P2, N2).
int mil_circle_plane_intersect(const mil_vector* C, const double* r, const mil_vector* N1,
                               const mil_vector* P2, const mil_vector* N2, mil_vector points[2]);
/// Meeting points of the line (L, D) and the sphere (C, r) in a new array the caller frees with delete[].
bool mil_line_sphere_intersect(const mil_vector* L, const mil_vector* D, const mil_vector* C, const double* r,
                               int* count, mil_vector** points);
/// Splits w into s d1 + t d2 (unit directions); s and t are left unwritten when d1 and d2 agree.
bool mil_vector_decompose(const mil_vector* w, const mil_vector* d1, const mil_vector* d2, double* s,
                          double* t);
