/*
 * Tests and intersects points, lines, planes, circles and spheres given as points and direction
 * vectors. Results go out through pointers, while the return value says whether, or how many,
 * solutions exist. The plane-plane and circle-plane routines share common_line, and the line tests
 * rest on projecting a point to its foot on the line. Near-equality is mostly judged by within,
 * against shared tolerances. Argument order varies between functions, so check it at each call.
 */
#include "MIL/MilLines.h"

#include "MIL/MilOptions.h"

#include <algorithm>
#include <cmath>

namespace {

// Both ends are excluded, so a difference of exactly t fails, and so does a NaN.
bool within(double x, double centre, double t) {
    return centre - t < x && x < centre + t;
}

// Distance from p to its foot on the line (q, d); the caller's d is not changed.
double distance_to_line(const mil_vector* p, const mil_vector* q, const mil_vector* d) {
    mil_vector dir = *d, foot;
    mil_vector_project_to_line(p, &foot, q, &dir);
    return mil_vector_distance(&foot, p);
}

// A point of the line where the planes (P1, N1) and (P2, N2) meet, with its unit direction.
bool common_line(const mil_vector* P1, const mil_vector* N1, const mil_vector* P2, const mil_vector* N2,
                 mil_vector* point, mil_vector* direction) {
    mil_vector c, w, d21;
    if (mil_vector_is_zero(N1) || mil_vector_is_zero(N2))
        return false;
    // The cross product shrinks as the planes turn parallel, and then there is no single common
    // line; coincident planes are refused here too.
    if (mil_vector_length(mil_vector_cross(&c, N1, N2)) < mil_pos_tol)
        return false;
    mil_vector_unit(direction, &c);
    if (mil_vector_is_zero(direction))
        return false;
    // w lies in the first plane at right angles to the common line, so moving from P1 along it
    // stays in that plane until it meets the second.
    mil_vector_cross(&w, N1, direction);
    const double cc = mil_vector_dot(mil_vector_subtract(&d21, P2, P1), N2);
    const double d = mil_vector_dot(&w, N2);
    if (within(d, 0.0, mil_pos_tol))
        return false;
    // For P1 at the origin, N1 = (0, 0, 1), P2 = (3, 0, 0) and N2 = (1, 0, 0), w is (-1, 0, 0), cc
    // is 3 and d is -1. The step -3 w leads to (3, 0, 0). The lengths of the normals cancel in the
    // quotient.
    mil_vector_scale(&w, &w, cc / d);
    mil_vector_add(point, P1, &w);
    return true;
}

} // namespace

bool mil_point_on_plane(const mil_vector* p, const mil_vector* q, const mil_vector* n) {
    if (mil_vector_is_zero(n))
        return false;
    mil_vector un, d, offset;
    mil_vector_unit(&un, n);
    const double g = mil_vector_dot(mil_vector_subtract(&d, p, q), &un);
    mil_vector_scale(&offset, &un, g);
    // Each component of the offset is tested by itself, so a slanted normal allows a slightly
    // larger total distance than one along an axis.
    return within(offset.x, 0.0, mil_pos_tol) && within(offset.y, 0.0, mil_pos_tol) &&
           within(offset.z, 0.0, mil_pos_tol);
}

// The direction d comes before the line's point q here, unlike in distance_to_line.
bool mil_point_on_line(const mil_vector* p, const mil_vector* d, const mil_vector* q) {
    if (mil_vector_is_zero(d))
        return false;
    mil_vector dir = *d, foot;
    mil_vector_project_to_line(p, &foot, q, &dir);
    return mil_vector_is_equal(&foot, p);
}

bool mil_point_near_line(const mil_vector* p, const mil_vector* d, const mil_vector* q, double t) {
    if (mil_vector_is_zero(d))
        return false;
    return distance_to_line(p, q, d) < t;
}

bool mil_lines_coincident(const mil_vector* P1, const mil_vector* D1, const mil_vector* P2,
                          const mil_vector* D2, double t) {
    // The absolute value lets lines running in opposite directions count as coincident.
    const double b = std::fabs(mil_vector_cos_angle(D2, D1));
    if (!within(b, 1.0, mil_pos_tol))
        return false;
    // One base point near the other line is enough; with slightly different directions the two
    // distances can differ, so both are tried.
    if (distance_to_line(P1, P2, D2) < t)
        return true;
    return distance_to_line(P2, P1, D1) < t;
}

bool mil_lines_intersect(const mil_vector* P1, const mil_vector* P2, const mil_vector* D1,
                         const mil_vector* D2, mil_vector* point) {
    mil_vector n, un, d12, c;
    mil_vector_cross(&n, D1, D2);
    // Parallel lines give no intersection, even when they coincide, and point is left unwritten.
    if (mil_vector_length(&n) < mil_norm_tol)
        return false;
    // The plane through P1 spanned by both directions must also hold P2; otherwise the lines are
    // skew and pass each other.
    if (!mil_point_on_plane(P2, P1, mil_vector_unit(&un, &n)))
        return false;
    mil_vector_cross(&c, D1, mil_vector_subtract(&d12, P1, P2));
    // k is the parameter along the second line, found by crossing P1 + s D1 = P2 + k D2 with D1 to
    // remove s. For P1 at the origin, D1 = (1, 0, 0), P2 = (2, -3, 0) and D2 = (0, 1, 0), k is 3
    // and the point is (2, 0, 0).
    const double k = mil_vector_dot(&c, &n) / mil_vector_dot(&n, &n);
    mil_vector along;
    mil_vector_add(point, P2, mil_vector_scale(&along, D2, k));
    return true;
}

int mil_line_plane_intersect(const mil_vector* P, const mil_vector* D, const mil_vector* Q,
                             const mil_vector* N, mil_vector* point) {
    mil_vector c, d;
    // N and D are parallel, so the line meets the plane head-on and the projection of P is the
    // intersection.
    if (mil_vector_length(mil_vector_cross(&c, N, D)) < mil_pos_tol) {
        mil_vector_project_to_plane(P, point, Q, N);
        return 1;
    }
    const double cosine = mil_vector_cos_angle(N, D);
    // A line parallel to the plane returns 0 even when it lies in the plane.
    if (within(cosine, 0.0, mil_pos_tol))
        return 0;
    // f is the height of P above the plane, so N and D are expected to have unit length. From P =
    // (0, 0, 5) along (0, 0.6, -0.8) to the plane z = 0, f / cosine is -6.25 and the point is (0,
    // 3.75, 0).
    const double f = mil_vector_dot(N, mil_vector_subtract(&d, P, Q));
    mil_vector along;
    mil_vector_subtract(point, P, mil_vector_scale(&along, D, f / cosine));
    return 1;
}

// On a result of 0, point is not written, but direction may already have been, so neither should
// be read.
int mil_plane_plane_intersect(const mil_vector* P1, const mil_vector* P2, const mil_vector* N1,
                              const mil_vector* N2, mil_vector* point, mil_vector* direction) {
    return common_line(P1, N1, P2, N2, point, direction) ? 1 : 0;
}

int mil_circle_plane_intersect(const mil_vector* C, const double* r, const mil_vector* N1,
                               const mil_vector* P2, const mil_vector* N2, mil_vector points[2]) {
    // Both slots are set first, so they hold defined values on every return.
    points[0] = points[1] = mil_zero_vector;
    // A missing or non-positive radius has no meeting points (and would divide by zero below).
    if (!r || !(*r > 0.0))
        return 0;
    mil_vector L, u;
    if (!common_line(C, N1, P2, N2, &L, &u))
        return 0;
    mil_vector foot, dir = u;
    mil_vector_project_to_line(C, &foot, &L, &dir);
    const double g = mil_vector_distance(&foot, C);
    // The line touches the circle: both slots receive the same point, though the count is 1.
    if (within(g, *r, mil_pos_tol)) {
        points[0] = points[1] = foot;
        return 1;
    }
    if (g > *r)
        return 0;
    // Half the chord, equal to the square root of r squared minus g squared: r = 5 and g = 3 give
    // 4. The checks above keep g / r from exceeding 1.
    const double h = *r * std::cos(std::asin(g / *r));
    mil_vector along;
    mil_vector_scale(&along, &u, h);
    mil_vector_add(&points[0], &foot, &along);
    mil_vector_subtract(&points[1], &foot, &along);
    return 2;
}

// On true, points receives an array made with new[], which the caller must free with delete[]. On
// false, count and points are left unwritten.
bool mil_line_sphere_intersect(const mil_vector* L, const mil_vector* D, const mil_vector* C, const double* r,
                               int* count, mil_vector** points) {
    if (!r || !(*r > 0.0))
        return false;
    mil_vector foot, dir = *D;
    mil_vector_project_to_line(C, &foot, L, &dir);
    const double b = mil_vector_distance(&foot, C);
    if (b > *r + mil_pos_tol)
        return false;
    if (within(b, *r, mil_pos_tol)) {
        *count = 1;
        *points = new mil_vector[1]{foot};
        return true;
    }
    mil_vector along;
    mil_vector* result = new mil_vector[2];
    // The line runs through the centre, so the points lie a full radius from C on either side.
    if (within(b, 0.0, mil_pos_tol)) {
        mil_vector_scale(&along, D, *r);
        mil_vector_add(&result[0], C, &along);
        mil_vector_subtract(&result[1], C, &along);
    } else {
        // Half the chord again, from the other angle: r = 5 and b = 4 give 3. It is measured in
        // multiples of D, so D needs unit length.
        mil_vector_scale(&along, D, *r * std::sin(std::acos(b / *r)));
        mil_vector_add(&result[0], &foot, &along);
        mil_vector_subtract(&result[1], &foot, &along);
    }
    *count = 2;
    *points = result;
    return true;
}

bool mil_vector_decompose(const mil_vector* w, const mil_vector* d1, const mil_vector* d2, double* s,
                          double* t) {
    const double h = std::clamp(mil_vector_dot(d2, d1), -1.0, 1.0);
    if (1.0 - mil_pos_tol <= h && h <= 1.0 + mil_pos_tol)
        return true;
    mil_vector n;
    // The triple product is the part of w that leaves the plane of d1 and d2, which no combination
    // of the two can produce.
    if (!within(mil_vector_dot(mil_vector_cross(&n, d1, d2), w), 0.0, mil_pos_tol))
        return false;
    const double k = 1.0 - h * h;
    if (within(k, 0.0, mil_pos_tol))
        return false;
    // Solves w = s d1 + t d2 for unit directions from the two dot products. With d1 = (1, 0, 0),
    // d2 = (0.6, 0.8, 0) and w = (2.2, 1.6, 0), w1 is 2.2, w2 is 2.6 and k is 0.64, giving s = 1
    // and t = 2.
    const double w1 = mil_vector_dot(w, d1), w2 = mil_vector_dot(w, d2);
    *s = (w1 - w2 * h) / k;
    *t = (w2 - w1 * h) / k;
    return true;
}

bool mil_plane_coincident(const mil_plane& a, const mil_plane& b) {
    const double tol = mil_option_on(MIL_OPTION_FINE_PLANES) ? 1e-8 : 1e-9;
    mil_vector d;
    // Normals are compared with their sign, so the same plane facing the other way does not count
    // as coincident.
    if (mil_vector_length(mil_vector_subtract(&d, &a.normal, &b.normal)) > tol)
        return false;
    // Only the offset along the normal matters; the two base points may lie far apart within the
    // plane.
    return std::fabs(mil_vector_dot(mil_vector_subtract(&d, &a.point, &b.point), &a.normal)) < 1e-6;
}

// Keeps the base point and flips the normal, so for a unit normal mil_plane_coincident reports
// false between a plane and its reverse.
mil_plane* mil_plane_reversed(const mil_plane& plane, mil_plane* out) {
    out->point = plane.point;
    mil_vector_negate(&out->normal, &plane.normal);
    return out;
}
