#include "MIL/KV/MDL/SrSurfaceRecognition.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilSurfaceQueries.h"
#include "MIL/KV/MDL/SrSampling.h"
#include "MIL/MilLines.h"
#include "MIL/SrCurveFit.h"
#include "MIL/SrNumerics.h"
#include "MIL/SrVectorValues.h"

#include <cmath>
#include <vector>

namespace {

// The sampling grid: both ends of each parameter range and eight steps between them.
constexpr int kGridSize = 10;
// A cylinder sample whose principal curvatures both lie within this of 0 is flat.
constexpr double kFlatCurvature = 0.01;
// Mean |cos(normal, axis)| below this is a cylinder, not a cone.
constexpr double kCylinderCosine = 0.01;

using sr_vec::add;
using sr_vec::cross;
using sr_vec::dot;
using sr_vec::scaled;
using sr_vec::sub;
using sr_vec::unit;

double length(const mil_vector& a) {
    return mil_vector_length(&a);
}

double cosine(const mil_vector& a, const mil_vector& b) {
    return mil_vector_cos_angle(&a, &b);
}

/// A point of the surface with its unit normal.
struct sample {
    mil_vector p;
    mil_vector n;
};

/// The face's surface and the parameter box the tests sample.
class sampler {
public:
    sampler(const MDLFace& face, bool use_face_box) {
        if (face == nullptr)
            return;
        m_surface = mil_face_surface(face);
        if (m_surface == nullptr)
            return;
        m_ok = use_face_box ? mil_face_uv_box(face, &m_box)
                            : mil_surface_uv_range(m_surface, &m_box).status == MIL_OK;
    }

    bool ok() const { return m_ok; }
    const MDLSurface& surface() const { return m_surface; }
    const mil_par_box& box() const { return m_box; }
    double u_mid() const { return (m_box.u.low + m_box.u.high) / 2.0; }
    double v_mid() const { return (m_box.v.low + m_box.v.high) / 2.0; }
    double du() const { return (m_box.u.high - m_box.u.low) / (kGridSize - 1); }
    double dv() const { return (m_box.v.high - m_box.v.low) / (kGridSize - 1); }

    bool at(double u, double v, sample* s) const {
        return mil_surface_point_normal_at(m_surface, u, v, &s->p, &s->n).status == MIL_OK;
    }
    bool at_centre(sample* s) const { return at(u_mid(), v_mid(), s); }

    /// The grid points (i, j) for i, j from first to last, u outer.
    bool grid(int first, int last, std::vector<sample>* out) const {
        for (int i = first; i <= last; ++i)
            for (int j = first; j <= last; ++j) {
                sample s;
                if (!at(m_box.u.low + i * du(), m_box.v.low + j * dv(), &s))
                    return false;
                out->push_back(s);
            }
        return true;
    }
    bool full_grid(std::vector<sample>* out) const { return grid(0, kGridSize - 1, out); }
    bool interior_grid(std::vector<sample>* out) const { return grid(1, kGridSize - 2, out); }

    /// The staggered samples A, B, C, D (E, F): irrational fractions of the box, with the v values
    /// of the first four exchanged so that no two of them share a parameter line.
    bool staggered(int count, sample* out) const {
        const double lo[2] = {m_box.u.low, m_box.v.low}, hi[2] = {m_box.u.high, m_box.v.high};
        const double divisors[5] = {std::sqrt(7.0), std::sqrt(5.0), std::sqrt(2.0), std::sqrt(3.0),
                                    std::sqrt(6.0)};
        double uv[6][2];
        for (int k = 0; k < 2; ++k) {
            uv[0][k] = lo[k] + (hi[k] - lo[k]) / 7.0;
            for (int s = 0; s < 5; ++s)
                uv[s + 1][k] = uv[0][k] + (hi[k] - uv[0][k]) / divisors[s];
        }
        const double va = uv[0][1], vb = uv[1][1], vc = uv[2][1], vd = uv[3][1];
        uv[0][1] = vc;
        uv[1][1] = vd;
        uv[2][1] = (va + vc) / 2.0;
        uv[3][1] = (vb + vd) / 2.0;
        for (int s = 0; s < count; ++s)
            if (!at(uv[s][0], uv[s][1], &out[s]))
                return false;
        return true;
    }

    bool curvatures(const mil_vector& p, double* k1, double* k2) const {
        return m_surface.EvalAtPos(p, nullptr, k1, nullptr, k2, nullptr).status == MIL_OK;
    }

private:
    MDLSurface m_surface;
    mil_par_box m_box{};
    bool m_ok = false;
};

double axis_distance(const mil_vector& p, const mil_vector& point, const mil_vector& axis) {
    return SrPointLineDistance(&p, &point, &axis);
}

// The determinant of the 3 x 3 matrix whose rows take, column by column, dN where mask has the
// column's bit set and dP elsewhere.
double mixed_determinant(const mil_vector dP[3], const mil_vector dN[3], int mask) {
    double m[3][3];
    for (int row = 0; row < 3; ++row) {
        const double* p = mil_vector_data(&dP[row]);
        const double* n = mil_vector_data(&dN[row]);
        for (int col = 0; col < 3; ++col)
            m[row][col] = (mask & (1 << col)) ? n[col] : p[col];
    }
    return SrDeterminant3(m);
}

// Whether the face lies on the inner part of a self-intersecting torus: its normal line crosses
// the axis before it reaches the tube's centre. -1 undecided, 0 outer, 1 inner.
int inner_part(const sampler& s, const mil_vector& centre, const mil_vector& axis, double minor) {
    sample c;
    if (!s.at_centre(&c))
        return -1;
    int b = 0;
    for (int attempt = 0; attempt < 2 && b == 0; ++attempt) {
        if (attempt == 1 && !s.at(s.u_mid() + s.du(), s.v_mid() + s.dv(), &c))
            return -1;
        mil_vector foot, along = axis;
        mil_vector_project_to_line(&c.p, &foot, &centre, &along);
        const double cos_out = cosine(c.n, unit(sub(c.p, foot)));
        b = cos_out > sr_zero_tol ? 1 : cos_out < -sr_zero_tol ? -1 : 0;
    }
    if (b == 0)
        return -1;
    const mil_vector start = add(c.p, scaled(c.n, b * minor));
    const mil_vector direction = unit(scaled(c.n, -b));
    mil_vector crossing;
    if (!mil_lines_intersect(&start, &centre, &direction, &axis, &crossing))
        return -1;
    const double d = mil_vector_distance(&c.p, &crossing);
    if (std::fabs(d) <= sr_zero_tol)
        return -1;
    if (d < minor - sr_zero_tol)
        return 1;
    if (d > minor + sr_zero_tol)
        return 0;
    return -1;
}

} // namespace

bool SrIsPlanarFace(const MDLFace& face, mil_vector* root, mil_vector* normal, bool use_face_box) {
    const sampler s(face, use_face_box);
    std::vector<sample> grid;
    if (!s.ok() || !s.full_grid(&grid))
        return false;
    std::vector<mil_vector> points;
    for (const sample& g : grid)
        points.push_back(g.p);
    mil_vector fitted_root, fitted_normal;
    if (!SrFitPlane(points.data(), static_cast<int>(points.size()), &fitted_root, &fitted_normal))
        return false;
    sample c;
    if (!s.at_centre(&c))
        return false;
    *root = c.p;
    *normal = c.n;
    return true;
}

bool SrIsCylindricalFace(const MDLFace& face, mil_vector* axis_point, mil_vector* radius_vector,
                         mil_vector* axis, unsigned char* sense, bool use_face_box) {
    const sampler s(face, use_face_box);
    if (!s.ok())
        return false;
    const double um = s.u_mid(), vm = s.v_mid();
    sample s0, s1, s2;
    if (!s.at(um, vm, &s0) || !s.at(um + (s.box().u.high - um) / 2.0, vm, &s1) ||
        !s.at(um, vm + (s.box().v.high - vm) / 2.0, &s2))
        return false;
    for (const sample* x : {&s0, &s1, &s2}) {
        double k1 = 0.0, k2 = 0.0;
        if (!s.curvatures(x->p, &k1, &k2))
            return false;
        if (std::fabs(k1) < kFlatCurvature && std::fabs(k2) < kFlatCurvature)
            return false;
    }
    // The second sample is the one whose normal turns further from the first.
    if (std::fabs(cosine(s2.n, s0.n)) < std::fabs(cosine(s1.n, s0.n)))
        s1 = s2;
    const mil_vector A = cross(s0.n, s1.n);
    const double a = length(A);
    if (a < mil_norm_tol)
        return false;
    // Where the normal lines of the two samples meet.
    const double t = dot(cross(sub(s1.p, s0.p), s1.n), A) / (a * a);
    const mil_vector C = add(s0.p, scaled(s0.n, t));
    const mil_vector direction = unit(A);
    const double r = mil_vector_distance(&s0.p, &C);
    if (r > sr_max_radius)
        return false;
    if (!SrIsEqualRelative(axis_distance(s0.p, C, direction), r) ||
        !SrIsEqualRelative(axis_distance(s1.p, C, direction), r))
        return false;
    std::vector<sample> grid;
    if (!s.interior_grid(&grid))
        return false;
    for (const sample& g : grid)
        if (!SrIsEqualRelative(axis_distance(g.p, C, direction), r))
            return false;
    *axis_point = C;
    *radius_vector = sub(s0.p, C);
    *axis = direction;
    *sense = t < 0.0;
    return true;
}

bool SrIsConicalFace(const MDLFace& face, mil_vector* axis_point, mil_vector* radius_vector, mil_vector* axis,
                     double* sine, double* cosine_out, unsigned char* sense, bool use_face_box) {
    const sampler s(face, use_face_box);
    sample x[4];
    if (!s.ok() || !s.staggered(4, x))
        return false;
    // The normals of a cone end on one plane perpendicular to its axis.
    const mil_vector E1 = sub(x[0].n, x[1].n), E2 = sub(x[1].n, x[2].n), E3 = sub(x[2].n, x[3].n);
    const double rows[3][3] = {{E1.x, E1.y, E1.z}, {E2.x, E2.y, E2.z}, {E3.x, E3.y, E3.z}};
    if (!SrIsSmall(SrDeterminant3(rows)))
        return false;
    const mil_vector minors = cross(E1, E2);
    const double I = minors.x, J = minors.y, K = minors.z;
    if (SrIsTiny(I) && SrIsTiny(J) && SrIsTiny(K))
        return false;
    const double pivot = (std::fabs(I) > std::fabs(J) && std::fabs(I) > std::fabs(K)) ? I
                         : std::fabs(J) > std::fabs(K)                                ? J
                                                                                      : K;
    mil_vector direction = unit(scaled(minors, 1.0 / pivot));
    double c = 0.0;
    for (const sample& g : x)
        c += cosine(g.n, direction);
    c /= 4.0;
    if (std::fabs(c) < kCylinderCosine || SrIsZeroFine(1.0 - std::fabs(c)))
        return false;
    mil_vector generators[4];
    for (int i = 0; i < 4; ++i)
        generators[i] = unit(cross(cross(x[i].n, direction), x[i].n));
    mil_vector apex = mil_zero_vector;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            mil_vector meet;
            if (!SrIntersectLines(&x[i].p, &x[j].p, &generators[i], &generators[j], &meet))
                return false;
            apex = add(apex, meet);
        }
    apex = scaled(apex, 1.0 / 6.0);
    const mil_vector v = cross(cross(direction, sub(apex, x[0].p)), direction);
    const mil_vector on_axis = add(x[0].p, v);
    std::vector<sample> grid;
    if (!s.interior_grid(&grid))
        return false;
    for (const sample& g : grid) {
        if (!SrIsZeroFine(std::fabs(cosine(direction, g.n) - c)))
            return false;
        if (!SrIsZeroFine(std::fabs(cosine(unit(sub(g.p, apex)), g.n))))
            return false;
    }
    if (cosine(unit(sub(apex, on_axis)), direction) > mil_pos_tol)
        mil_vector_negate(&direction, &direction);
    *axis_point = on_axis;
    *radius_vector = scaled(v, -1.0);
    *axis = direction;
    *sense = dot(v, x[0].n) < 0.0;
    *sine = std::fabs(c);
    *cosine_out = std::fabs(std::sqrt(1.0 - c * c));
    return true;
}

bool SrIsSphericalFace(const MDLFace& face, mil_vector* centre, double* radius, unsigned char* sense,
                       bool use_face_box) {
    const sampler s(face, use_face_box);
    if (!s.ok())
        return false;
    sample s0, s1;
    if (!s.at_centre(&s0) || !s.at(s.u_mid() + (s.box().u.high - s.u_mid()) / 2.0, s.v_mid(), &s1))
        return false;
    // The two normal lines must lie in one plane to meet.
    if (!SrIsZeroFine(dot(cross(unit(sub(s0.p, s1.p)), s0.n), s1.n)))
        return false;
    mil_vector C;
    if (!mil_lines_intersect(&s0.p, &s1.p, &s0.n, &s1.n, &C))
        return false;
    const double d0 = mil_vector_distance(&C, &s0.p), d1 = mil_vector_distance(&C, &s1.p);
    if (!SrIsZero(std::fabs(d0 - d1)))
        return false;
    const double r = d1;
    if (r > sr_max_radius + mil_pos_tol)
        return false;
    std::vector<sample> grid;
    if (!s.full_grid(&grid))
        return false;
    for (const sample& g : grid)
        if (!SrIsEqualRelative(mil_vector_distance(&C, &g.p), r))
            return false;
    *centre = C;
    *radius = r;
    *sense = dot(sub(s0.p, C), s0.n) > 0.0;
    return true;
}

bool SrIsToroidalFace(const MDLFace& face, mil_vector* centre, mil_vector* axis, double* major_radius,
                      double* minor_radius, unsigned char* sense, bool use_face_box) {
    const sampler s(face, use_face_box);
    sample x[6];
    if (!s.ok() || !s.staggered(6, x))
        return false;
    for (int i = 0; i < 4; ++i) {
        double k1 = 0.0, k2 = 0.0;
        if (!s.curvatures(x[i].p, &k1, &k2))
            return false;
        if (std::fabs(k1) < mil_pos_tol || std::fabs(k2) < mil_pos_tol)
            return false;
    }
    // Offset by the tube radius along their normals, the samples lie on the spine circle, so four
    // of them are coplanar: det[dP_i + r dN_i] = 0, a cubic in r.
    mil_vector dP[3], dN[3];
    for (int i = 1; i <= 3; ++i) {
        dP[i - 1] = sub(x[i - 1].p, x[i].p);
        dN[i - 1] = sub(x[i - 1].n, x[i].n);
    }
    const double c0 = mixed_determinant(dP, dN, 0);
    const double c1 =
        mixed_determinant(dP, dN, 1) + mixed_determinant(dP, dN, 2) + mixed_determinant(dP, dN, 4);
    const double c2 =
        mixed_determinant(dP, dN, 3) + mixed_determinant(dP, dN, 5) + mixed_determinant(dP, dN, 6);
    const double c3 = mixed_determinant(dP, dN, 7);
    double roots[5];
    int count = 0;
    if (!SrIsTiny(c3))
        count = SrSolveCubicLoose(c0, c1, c2, c3, roots);
    else if (!SrIsTiny(c2))
        count = SrSolveQuadraticLoose(c0, c1, c2, roots);
    else
        return false;
    for (int k = 0; k < count; ++k) {
        const double r = roots[k];
        if (std::fabs(r) > sr_max_radius)
            continue;
        mil_vector offset[6];
        for (int i = 0; i < 6; ++i)
            offset[i] = add(x[i].p, scaled(x[i].n, r));
        mil_vector C, radius_vector, normal;
        if (!SrFitCircle(offset, 6, &C, &radius_vector, &normal))
            continue;
        double major = length(radius_vector);
        const double minor = std::fabs(r);
        if (major > sr_max_radius)
            continue;
        std::vector<mil_vector> spine;
        SrSampleOffsetPoints(s.surface(), s.box(), r, &spine);
        SrEstimateCircle(spine.data(), static_cast<int>(spine.size()), &C, &radius_vector, &normal);
        major = length(radius_vector);
        if (major > sr_max_radius)
            continue;
        const bool inner = minor > major + sr_zero_tol && inner_part(s, C, normal, minor) == 1;
        std::vector<sample> grid;
        if (!s.full_grid(&grid))
            return false;
        for (const sample& g : grid) {
            const mil_vector on_spine = add(g.p, scaled(g.n, r));
            if (!SrIsNotAbove(std::fabs(major - mil_vector_distance(&C, &on_spine)), sr_rel_tol * major))
                return false;
        }
        *centre = C;
        *axis = normal;
        *major_radius = inner ? -major : major;
        *minor_radius = minor;
        *sense = r < 0.0;
        return true;
    }
    return false;
}

int SrRecogniseFace(const MDLFace& face, unsigned char make, CSimGeomSurface** record, bool use_face_box) {
    if (record)
        *record = nullptr;
    const bool want = make == 1 && record;
    mil_vector p, q, a;
    double x = 0.0, y = 0.0;
    unsigned char sense = 0;
    if (SrIsPlanarFace(face, &p, &q, use_face_box)) {
        if (want)
            *record = new CSimGeomPlanarSurface(&p, &q);
        return SR_SURFACE_PLANE;
    }
    if (SrIsConicalFace(face, &p, &q, &a, &x, &y, &sense, use_face_box)) {
        if (want)
            *record = new CSimGeomConicalSurface(&p, &q, &a, &x, &y, &sense);
        return SR_SURFACE_CONE;
    }
    if (SrIsCylindricalFace(face, &p, &q, &a, &sense, use_face_box)) {
        if (want)
            *record = new CSimGeomCylindricalSurface(&p, &q, &a, &sense);
        return SR_SURFACE_CYLINDER;
    }
    if (SrIsToroidalFace(face, &p, &a, &x, &y, &sense, use_face_box)) {
        if (want)
            *record = new CSimGeomToroidalSurface(&p, &a, &x, &y, &sense);
        return SR_SURFACE_TORUS;
    }
    if (SrIsSphericalFace(face, &p, &x, &sense, use_face_box)) {
        if (want)
            *record = new CSimGeomSphericalSurface(&p, &x, &sense);
        return SR_SURFACE_SPHERE;
    }
    return SR_SURFACE_NONE;
}
