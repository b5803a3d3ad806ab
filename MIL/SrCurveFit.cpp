#include "MIL/SrCurveFit.h"

#include "MIL/SrNumerics.h"

namespace {

// Largest circle radius the fit accepts.
constexpr double kMaxCircleRadius = 1e6;
// A later point replaces the farthest so far only when it is farther by more than this.
constexpr double kFartherBy = 1e-8;

mil_vector difference(const mil_vector& a, const mil_vector& b) {
    mil_vector d;
    return *mil_vector_subtract(&d, &a, &b);
}

mil_vector unit(const mil_vector& a) {
    mil_vector u;
    return *mil_vector_unit(&u, &a);
}

mil_vector cross(const mil_vector& a, const mil_vector& b) {
    mil_vector c;
    return *mil_vector_cross(&c, &a, &b);
}

// Distance of p from the line through r along the unit direction c.
double off_line(const mil_vector& p, const mil_vector& r, const mil_vector& c) {
    const mil_vector d = difference(p, r);
    mil_vector along, rest;
    mil_vector_scale(&along, &c, mil_vector_dot(&d, &c));
    mil_vector_subtract(&rest, &d, &along);
    return mil_vector_length(&rest);
}

} // namespace

bool SrFitLine(const mil_vector* points, int count, mil_vector* root, mil_vector* direction) {
    if (!points || count < 2)
        return false;
    int a = 0, b = count - 1;
    if (mil_vector_distance(&points[b], &points[a]) <= mil_pos_tol) {
        b = -1;
        for (int i = 1; i < count && b < 0; ++i)
            if (mil_vector_distance(&points[i], &points[a]) > mil_pos_tol)
                b = i;
        if (b < 0)
            return false;
    }
    // Inner points make a steadier direction than the ends of a long sample.
    if (count > 3 && count / 3 < 2 * count / 3) {
        a = count / 3;
        b = 2 * count / 3;
    }
    const mil_vector d = unit(difference(points[b], points[a]));
    for (int i = 0; i < count; ++i) {
        const mil_vector off = cross(unit(difference(points[i], points[a])), d);
        if (!SrIsZeroFine(mil_vector_length(&off)))
            return false;
    }
    if (root)
        *root = points[a];
    if (direction)
        *direction = d;
    return true;
}

bool SrFitCircle(const mil_vector* points, int count, mil_vector* centre, mil_vector* radius_vector,
                 mil_vector* normal) {
    if (!points || count < 3)
        return false;
    const mil_vector& r = points[0];
    int s = 0;
    double best = -1.0;
    for (int i = 1; i < count; ++i) {
        const double d = mil_vector_distance(&points[i], &r);
        if (best < 0.0 || d > best + kFartherBy) {
            best = d;
            s = i;
        }
    }
    const mil_vector c = unit(difference(points[s], r));
    int b = 0;
    best = -1.0;
    for (int i = 1; i < count; ++i) {
        const double d = off_line(points[i], r, c);
        if (best < 0.0 || d > best + kFartherBy) {
            best = d;
            b = i;
        }
    }
    const mil_vector e = unit(difference(points[s], r));
    const mil_vector g = unit(difference(points[b], points[s]));
    const mil_vector eg = cross(e, g);
    if (mil_vector_length(&eg) < mil_norm_tol)
        return false;
    const mil_vector n = unit(eg);
    // The perpendicular bisectors of r-s and s-b within the circle's plane meet at the centre.
    mil_vector half_rs, half_sb, m1, m2;
    const mil_vector rs = difference(points[s], r), sb = difference(points[b], points[s]);
    mil_vector_scale(&half_rs, &rs, 0.5);
    mil_vector_scale(&half_sb, &sb, 0.5);
    mil_vector_add(&m1, &r, &half_rs);
    mil_vector_add(&m2, &points[s], &half_sb);
    const mil_vector C = unit(cross(e, n)), E = unit(cross(g, n));
    const mil_vector w = cross(C, E);
    if (mil_vector_length(&w) < mil_norm_tol)
        return false;
    const mil_vector between = cross(C, difference(m1, m2));
    mil_vector shift, o;
    mil_vector_scale(&shift, &E, mil_vector_dot(&between, &w) / mil_vector_dot(&w, &w));
    mil_vector_add(&o, &m2, &shift);
    const mil_vector radius = difference(r, o);
    const double R = mil_vector_length(&radius);
    if (R > kMaxCircleRadius)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!SrIsEqualRelative(mil_vector_distance(&points[i], &o), R))
            return false;
        const mil_vector to = unit(difference(points[i], o));
        if (!SrIsZeroFine(mil_vector_dot(&n, &to)))
            return false;
    }
    if (centre)
        *centre = o;
    if (radius_vector)
        *radius_vector = radius;
    if (normal)
        *normal = n;
    return true;
}
