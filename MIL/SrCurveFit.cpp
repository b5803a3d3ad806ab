#include "MIL/SrCurveFit.h"

#include "MIL/MilTransform.h"
#include "MIL/SrNumerics.h"
#include "MIL/SrVectorValues.h"

#include <cmath>
#include <vector>

namespace {

// Largest circle radius the fit accepts.
constexpr double kMaxCircleRadius = 1e6;
// A later point replaces the farthest so far only when it is farther by more than this.
constexpr double kFartherBy = 1e-8;

using sr_vec::cross;
using sr_vec::unit;
// The vector from b to a.
mil_vector difference(const mil_vector& a, const mil_vector& b) {
    return sr_vec::sub(a, b);
}

// Distance of p from the line through r along the unit direction c.
double off_line(const mil_vector& p, const mil_vector& r, const mil_vector& c) {
    const mil_vector d = difference(p, r);
    mil_vector along, rest;
    mil_vector_scale(&along, &c, mil_vector_dot(&d, &c));
    mil_vector_subtract(&rest, &d, &along);
    return mil_vector_length(&rest);
}

// The five well-spread points of a conic fit: the first, those near a third, a half and two
// thirds of the way, and the last, each moved on to the next point distinct from those before.
bool five_points(const mil_vector* points, int count, mil_vector out[5]) {
    if (count < 6)
        return false;
    const int preferred[5] = {0, count / 3, count / 2, 2 * count / 3, count - 1};
    int index[5] = {0, 0, 0, 0, 0};
    const auto distinct = [&](int candidate, int taken) {
        for (int k = 0; k < taken; ++k)
            if (mil_vector_distance(&points[candidate], &points[index[k]]) <= mil_pos_tol)
                return false;
        return true;
    };
    for (int k = 1; k < 5; ++k) {
        if (distinct(preferred[k], k)) {
            index[k] = preferred[k];
            continue;
        }
        int i = index[k - 1] + 1;
        while (i < count && !distinct(i, k))
            ++i;
        if (i >= count)
            return false;
        index[k] = i;
    }
    for (int k = 0; k < 5; ++k)
        out[k] = points[index[k]];
    return true;
}

// a x + b y + c = 0 through two points of the plane.
struct line2 {
    double a, b, c;
};

line2 line_through(const mil_vector& p, const mil_vector& q) {
    line2 l;
    if (std::fabs(q.x - p.x) <= mil_pos_tol) {
        l.a = 1.0;
        l.b = -(q.x - p.x) / (q.y - p.y);
    } else {
        l.b = 1.0;
        l.a = -(q.y - p.y) / (q.x - p.x);
    }
    l.c = -(l.a * p.x + l.b * p.y);
    return l;
}

// A x^2 + B y^2 + 2H x y + 2G x + 2F y + C.
struct conic {
    double A, B, H, G, F, C;

    double at(double x, double y) const {
        return A * x * x + B * y * y + 2.0 * H * x * y + 2.0 * G * x + 2.0 * F * y + C;
    }
    void scale(double s) {
        A *= s;
        B *= s;
        H *= s;
        G *= s;
        F *= s;
        C *= s;
    }
};

conic product(const line2& l, const line2& m) {
    return {l.a * m.a,
            l.b * m.b,
            (l.a * m.b + m.a * l.b) / 2.0,
            (l.a * m.c + m.a * l.c) / 2.0,
            (l.b * m.c + m.b * l.c) / 2.0,
            l.c * m.c};
}

// A planar sample turned so that its plane normal lies along z, and the conic of the pencil
// lambda P2 - P1 (P1 and P2 two line pairs through four of the five points) through the fifth.
struct planar_conic {
    mil_transform back;          // from the turned frame to the model
    std::vector<mil_vector> all; // every point, turned
    double z0 = 0.0;             // height of the turned plane
    mil_vector normal{};         // of the plane, in the model
    conic value{};
};

// The conic of a fit: the plane normal unit((p1 - p0) x (p[third] - p1)) of the five points p, the
// pencil of the line pairs (indices into p) through p[fifth].
bool conic_through(const mil_vector* points, int count, int third, const int pairs[2][4], int fifth,
                   planar_conic* out) {
    mil_vector five[5];
    if (!points || !five_points(points, count, five))
        return false;
    const mil_vector normal = unit(cross(difference(five[1], five[0]), difference(five[third], five[1])));
    out->normal = normal;
    mil_vector plane_root, plane_normal;
    if (!SrFitPlane(points, count, &plane_root, &plane_normal))
        return false;
    const mil_vector axis = cross(normal, mil_z_axis);
    const double s = mil_vector_length(&axis);
    double angle = s >= 1.0 ? 1.5707963267949 : std::asin(s);
    if (mil_vector_dot(&normal, &mil_z_axis) <= 0.0)
        angle = -angle;
    mil_transform turn;
    if (s < mil_norm_tol)
        mil_transform_init(&turn);
    else
        mil_transform_rotation(&turn, angle, &axis);
    mil_transform_inverse(&turn, &out->back);
    out->all.resize(count);
    for (int i = 0; i < count; ++i)
        mil_transform_point(&out->all[i], &points[i], &turn);
    mil_vector q[5];
    for (int k = 0; k < 5; ++k)
        mil_transform_point(&q[k], &five[k], &turn);
    out->z0 = q[0].z;
    const conic P1 =
        product(line_through(q[pairs[0][0]], q[pairs[0][1]]), line_through(q[pairs[0][2]], q[pairs[0][3]]));
    const conic P2 =
        product(line_through(q[pairs[1][0]], q[pairs[1][1]]), line_through(q[pairs[1][2]], q[pairs[1][3]]));
    const double p1 = P1.at(q[fifth].x, q[fifth].y), p2 = P2.at(q[fifth].x, q[fifth].y);
    if (std::fabs(p2) > std::fabs(p1) / mil_pos_tol)
        return false;
    const double lambda = p2 == 0.0 ? 0.0 : p1 / p2;
    out->value = {lambda * P2.A - P1.A, lambda * P2.B - P1.B, lambda * P2.H - P1.H,
                  lambda * P2.G - P1.G, lambda * P2.F - P1.F, lambda * P2.C - P1.C};
    return true;
}

mil_vector to_model(const planar_conic& pc, double x, double y) {
    const mil_vector turned{x, y, pc.z0};
    mil_vector p;
    return *mil_transform_point(&p, &turned, &pc.back);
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

bool SrFitEllipse(const mil_vector* points, int count, mil_vector* centre, mil_vector* axis_vector,
                  mil_vector* normal, double* axis_ratio) {
    // P1 = (p0 p1)(p3 p4), P2 = (p1 p3)(p4 p0), through p2.
    const int pairs[2][4] = {{0, 1, 3, 4}, {1, 3, 4, 0}};
    planar_conic pc;
    if (!conic_through(points, count, 3, pairs, 2, &pc))
        return false;
    const mil_vector n = pc.normal;
    conic k = pc.value;
    const double t = mil_pos_tol;
    if (k.H * k.H > k.A * k.B - t)
        return false;
    const double theta = k.A == k.B ? 0.0 : std::atan(2.0 * k.H / (k.A - k.B)) / 2.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const double A1 = k.A * c * c + 2.0 * k.H * s * c + k.B * s * s;
    const double B1 = k.B * c * c - 2.0 * k.H * s * c + k.A * s * s;
    const double G1 = k.G * c + k.F * s, F1 = k.F * c - k.G * s;
    const double x1 = A1 == 0.0 ? 0.0 : -G1 / A1, y1 = B1 == 0.0 ? 0.0 : -F1 / B1;
    const double K = (B1 == 0.0 ? 0.0 : F1 * F1 / B1) + (A1 == 0.0 ? 0.0 : G1 * G1 / A1) - k.C;
    const double a2 = A1 == 0.0 ? 0.0 : K / A1, b2 = B1 == 0.0 ? 0.0 : K / B1;
    if (!(a2 > 0.0) || !(b2 > 0.0))
        return false;
    const double a = std::sqrt(a2), b = std::sqrt(b2);
    const mil_vector o = to_model(pc, x1 * c - y1 * s, x1 * s + y1 * c);
    const mil_vector along_turned = unit({1.0, std::tan(theta), 0.0});
    mil_vector along;
    mil_transform_vector(&along, &along_turned, &pc.back);
    mil_vector_scale(&along, &along, a);
    if (mil_vector_length(&along) > kMaxCircleRadius)
        return false;
    double largest = std::fmax(
        std::fmax(std::fabs(k.A), std::fabs(k.B)),
        std::fmax(std::fmax(std::fabs(k.H), std::fabs(k.G)), std::fmax(std::fabs(k.F), std::fabs(k.C))));
    if (largest != 0.0)
        k.scale(1.0 / largest);
    const double limit = (b * sr_rel_tol) * (b * sr_rel_tol);
    for (const mil_vector& q : pc.all) {
        if (!SrIsZero(q.z - pc.z0))
            return false;
        const double v = std::fabs(k.at(q.x, q.y));
        if (SrGetUseCustomTolerance() ? v > limit : !SrIsZero(v))
            return false;
    }
    if (centre)
        *centre = o;
    if (axis_vector)
        *axis_vector = along;
    if (normal)
        *normal = n;
    if (axis_ratio)
        *axis_ratio = b / a;
    return true;
}

bool SrFitParabola(const mil_vector* points, int count, mil_vector* axis_point, mil_vector* vertex,
                   mil_vector* normal) {
    // P1 = (p0 p1)(p2 p4), P2 = (p1 p2)(p4 p0), through p3.
    const int pairs[2][4] = {{0, 1, 2, 4}, {1, 2, 4, 0}};
    planar_conic pc;
    if (!conic_through(points, count, 2, pairs, 3, &pc))
        return false;
    const mil_vector n = pc.normal;
    conic k = pc.value;
    for (double* x : {&k.A, &k.B, &k.H})
        if (std::fabs(*x) < 0.001)
            *x = 0.0;
    if ((k.A == 0.0 && k.B < 0.0) || (k.A < 0.0 && k.B == 0.0))
        k.scale(-1.0);
    if (!(std::fabs(k.H * k.H - k.A * k.B) < 1e-6))
        return false;
    if (k.A < 0.0 && k.B < 0.0)
        k.scale(-1.0);
    if ((k.A < 0.0 && k.B > 0.0) || (k.A > 0.0 && k.B < 0.0))
        return false;
    const double R = std::sqrt(k.A), S = std::sqrt(k.B), U = k.A + k.B;
    const double V = S * k.F + R * k.G, D = 2.0 * k.F * R - 2.0 * k.G * S;
    // A degenerate pencil leaves nothing to divide by.
    if (D == 0.0 || U == 0.0)
        return false;
    const double w = V * V / (U * U) + k.C;
    const double x = ((V / U) * 2.0 * k.F + w * S) / D, y = (-w * R - (V / U) * 2.0 * k.G) / D;
    const double angle = S == 0.0 ? 1.5707963267949 : std::atan(-R / S);
    const double Z = (R * k.F - S * k.G) / (2.0 * U * U);
    for (const mil_vector& q : pc.all)
        if (!SrIsZero(q.z - pc.z0) || !SrIsZero(std::fabs(k.at(q.x, q.y))))
            return false;
    if (vertex)
        *vertex = to_model(pc, x, y);
    if (axis_point)
        *axis_point = to_model(pc, x + Z * std::cos(angle), y + Z * std::sin(angle));
    if (normal)
        *normal = n;
    return true;
}
