/*
 * Finds the radius of the sphere that passes through a start point, has its centre along the start
 * normal and touches another facet. ContactRadius first solves for tangency with the facet's
 * plane, then keeps that radius or turns to edges and vertices, depending on where the contact
 * point falls. Edge and vertex radii are cached on the mesh, so facets that share them need not
 * solve again. The cache does not record its start point, so its values must be back at -1 before
 * another point or normal is measured.
 */
#include "thickness/ops/dntklSphereCalculation.h"

#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"

#include <algorithm>
#include <cmath>

namespace {

double Dot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

/// Roots of alpha t^2 + beta t + gamma = 0 by the library's rule; answers their count.
int SolveQuadratic(double alpha, double beta, double gamma, double* roots) {
    if (alpha > dntklLengthTolerance) {
        const double disc = beta * beta - 4.0 * alpha * gamma;
        if (disc == 0.0) {
            roots[0] = -beta / (2.0 * alpha);
            return 1;
        }
        if (disc < 0.0)
            return 0;
        roots[0] = (-beta - std::sqrt(disc)) / (2.0 * alpha);
        roots[1] = (std::sqrt(disc) - beta) / (2.0 * alpha);
        return 2;
    }
    // A beta at or below zero can be dropped for EdgeCandidate: its gamma is g * g - h, not above
    // zero but for rounding, so the root would not be positive.
    if (beta > dntklLengthTolerance) {
        roots[0] = -gamma / beta;
        return 1;
    }
    return 0;
}

/// A cache slot of a vertex or edge, or a local one when the mesh has no edges yet.
struct Slot {
    // -1 means not computed yet; -2 means computed, but no sphere exists.
    double value = -1.0;
    dntklLibVertex* vertex = nullptr;
    dntkl3DEdge* edge = nullptr;

    void Store() const {
        if (vertex)
            vertex->SetValue(value);
        if (edge)
            edge->Candidate = value;
    }
};

} // namespace

dntklSphereCalculation::dntklSphereCalculation(const dntklLibFacet* start, dntklLibFacet* other)
    : m_other(other) {
    start->GetCentroid(m_centroid);
    start->GetNormal(m_normal);
}

dntklSphereCalculation::dntklSphereCalculation(const double* centroid, const double* normal,
                                               dntklLibFacet* other)
    : m_centroid{centroid[0], centroid[1], centroid[2]}, m_normal{normal[0], normal[1], normal[2]},
      m_other(other) {}

// The centre p + r n is as far from x as from p, which gives r = |u|^2 / (2 u.n) for a unit n.
// With p at the origin, n = (0,0,1) and x = (3,0,1), r is 10 / 2 = 5. A point level with p or
// behind it has no such sphere.
double dntklSphereCalculation::VertexCandidate(const double* x, const double* p, const double* n) {
    const double u[3] = {x[0] - p[0], x[1] - p[1], x[2] - p[2]};
    const double w = Dot(u, n);
    if (w <= 0.0)
        return -2.0;
    return Dot(u, u) / (2.0 * w);
}

double dntklSphereCalculation::EdgeCandidate(const double* a, const double* b, const double* p,
                                             const double* n) {
    double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double len = dntkl::VectorLength(u);
    if (len == 0.0)
        return VertexCandidate(a, p, n);
    for (double& c : u)
        c /= len;
    const double q[3] = {a[0] - p[0], a[1] - p[1], a[2] - p[2]};
    const double e = Dot(n, u), f = Dot(n, q), g = Dot(u, q), h = Dot(q, q);
    double roots[2];
    // Setting the distance from p + t n to the edge's line equal to t gives this quadratic. An
    // edge square to n has e = 0 and leaves the linear case.
    const int count = SolveQuadratic(e * e, 2.0 * (f - g * e), g * g - h, roots);
    auto valueOf = [&](double t) {
        if (!(t > 0.0))
            return -1.0;
        double x[3];
        for (int i = 0; i < 3; ++i)
            x[i] = a[i] + u[i] * (t * e - g);
        // The gap is zero when the touching point x lies between a and b and negative beyond
        // either end, where the line is touched but not the edge.
        const double gap = len - dntkl::PointDistance(a, x) - dntkl::PointDistance(b, x);
        return gap > -dntklLengthTolerance && gap < dntklLengthTolerance ? t : -1.0;
    };
    double candidate = -2.0;
    if (count == 2) {
        candidate = valueOf(roots[0]);
        const double second = valueOf(roots[1]);
        if (second > -1.0)
            candidate = std::max(candidate, second);
    } else if (count == 1) {
        candidate = roots[0] > 0.0 ? valueOf(roots[0]) : -2.0;
    }
    // -1 would read as not computed in the cache, so failure leaves as -2.
    return candidate == -1.0 ? -2.0 : candidate;
}

bool dntklSphereCalculation::ContactRadius(double& radius) {
    const double* p = m_centroid;
    const double* n = m_normal;
    double m[3];
    m_other->GetNormal(m);
    dntklLibVertex* const* v = m_other->GetLibVertices();
    dntkl3DEdge* const* edges = m_other->GetEdges();
    const double* v1 = v[0]->Position();
    const double* v2 = v[1]->Position();
    const double* v3 = v[2]->Position();

    Slot c[3], e[3];
    for (int i = 0; i < 3; ++i) {
        c[i].vertex = v[i];
        c[i].value = v[i]->GetValue();
        e[i].edge = edges[i];
        e[i].value = edges[i] ? edges[i]->Candidate : -1.0;
    }
    auto vertex = [&](int i) {
        if (c[i].value == -1.0)
            c[i].value = VertexCandidate(v[i]->Position(), p, n);
        return c[i].value;
    };
    // Edge 0 joins V1-V2, edge 1 V2-V3, edge 2 V3-V1.
    auto edge = [&](int i) {
        if (e[i].value == -1.0)
            e[i].value = EdgeCandidate(v[i]->Position(), v[(i + 1) % 3]->Position(), p, n);
        return e[i].value;
    };

    const double pv[3] = {p[0] - v1[0], p[1] - v1[1], p[2] - v1[2]};
    const double mn[3] = {m[0] - n[0], m[1] - n[1], m[2] - n[2]};
    // Tangency puts p + k n - k m on the plane, hence k = pv.m / (1 - n.m) for unit normals.
    // Facing planes 10 apart give 10 / 2 = 5.
    const double denominator = Dot(mn, m);
    double k;
    // Equal normals would divide by zero.
    if (denominator == 0.0) {
        double foot[3];
        k = std::fabs(dntkl::ProjectOntoPlane(p, v1, m, foot)) / 2.0;
    } else {
        k = Dot(pv, m) / denominator;
    }

    double result = -1.0;
    bool contact = false;
    // A negative k means no tangent sphere ahead of p, so the smallest radius among the corners
    // and edges is taken.
    if (k != -1.0 && k < 0.0) {
        double smallest = 999999.0;
        for (int i = 0; i < 3; ++i) {
            for (double value : {vertex(i), edge(i)})
                if (value >= 0.0)
                    smallest = std::min(smallest, value);
        }
        result = smallest == 999999.0 ? -1.0 : smallest;
        contact = result > 0.0;
    } else if (k != -1.0) {
        double t3[3];
        for (int i = 0; i < 3; ++i)
            t3[i] = p[i] + k * n[i] - k * m[i];
        const double e0[3] = {v2[0] - v1[0], v2[1] - v1[1], v2[2] - v1[2]};
        const double e1[3] = {v3[0] - v1[0], v3[1] - v1[1], v3[2] - v1[2]};
        const double d3[3] = {v1[0] - t3[0], v1[1] - t3[1], v1[2] - t3[2]};
        const double a = Dot(e0, e0), b = Dot(e0, e1), cc = Dot(e1, e1), d = Dot(e0, d3), ee = Dot(e1, d3);
        // s and t are the contact point's coordinates along e0 and e1, scaled by det to avoid a
        // division. For V1 (0,0,0), V2 (4,0,0), V3 (0,4,0) and contact (-1,1,0), s = -64, t = 64
        // and det = 256: region 3, beyond edge V3-V1.
        const double s = b * ee - cc * d, t = b * d - a * ee, det = a * cc - b * b;
        int region;
        if (s + t <= det)
            region = s < 0.0 ? (t < 0.0 ? 4 : 3) : (t < 0.0 ? 5 : 0);
        else
            region = s < 0.0 ? 2 : (t < 0.0 ? 6 : 1);
        switch (region) {
        case 0:
            result = k;
            contact = true;
            break;
        case 1:
            result = edge(1);
            break;
        case 3:
            result = edge(2);
            break;
        case 5:
            result = edge(0);
            break;
        case 2:
            // Beyond a corner either adjoining edge or the corner itself may be touched; the
            // maximum lets a found radius win over -2.
            result = std::max({edge(2), edge(1), vertex(2)});
            break;
        case 4:
            result = std::max({edge(2), edge(0), vertex(0)});
            break;
        default:
            result = std::max({edge(0), edge(1), vertex(1)});
            break;
        }
        contact = contact || result > 0.0;
    }

    // Slots that were not needed write back the value they were read with.
    for (int i = 0; i < 3; ++i) {
        c[i].Store();
        e[i].Store();
    }
    m_other->SetSphereCandidate(contact ? result : -2.0);
    if (contact)
        radius = result;
    return contact;
}
