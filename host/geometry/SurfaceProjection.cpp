/*
 * Finds the (u, v) of the point on a surface nearest a query point, trying a cheap local search
 * before the kernel's own projection. On B-spline and Bézier surfaces, the first seeded query
 * samples the surface into a grid that later queries reuse. Each query starts damped Newton steps
 * from the nearest sample. The result is kept only if it converged, lies on the surface within a
 * small tolerance and is not on a border where parameters are ambiguous. In every other case,
 * including kernel exceptions, the seeded search answers false and the full projection takes over.
 */
#include "host/geometry/SurfaceProjection.h"

#include "host/geometry/GeometryQueries.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

namespace kv::host {

namespace {

/// Sample parameters of one direction: `perSpan` equal steps in each span between distinct knots.
std::vector<double> SpanSamples(const std::vector<double>& knots, int perSpan) {
    // Each span contributes its start but not its end, so shared knots appear once and the last
    // knot is added after the loop. Knots {0, 1, 3} with perSpan 2 give 0, 0.5, 1, 2, 3. The list
    // must not be empty, because back() is read unconditionally.
    std::vector<double> out;
    for (size_t i = 0; i + 1 < knots.size(); ++i)
        for (int k = 0; k < perSpan; ++k)
            out.push_back(knots[i] + (knots[i + 1] - knots[i]) * k / perSpan);
    out.push_back(knots.back());
    return out;
}

/// The distinct knots of a direction, thinned to at most `most` spans.
std::vector<double> Spans(const TColStd_Array1OfReal& knots, double first, double last, size_t most) {
    std::vector<double> out;
    // The strict comparisons drop knots at or beyond the bounds, so first and last, added below,
    // each occur once and no span has zero length.
    for (int i = knots.Lower(); i <= knots.Upper(); ++i)
        if (knots(i) > first && knots(i) < last)
            out.push_back(knots(i));
    out.insert(out.begin(), first);
    out.push_back(last);
    if (out.size() - 1 > most) {
        std::vector<double> thinned;
        // Picks evenly spaced entries by index, not by parameter value. With 48 spans and most =
        // 24 the step is 2, which takes entries 0, 2, ... 46 and then last. The index stays below
        // that of the final entry, so last is not doubled.
        const double step = double(out.size() - 1) / most;
        for (size_t k = 0; k < most; ++k)
            thinned.push_back(out[size_t(k * step)]);
        thinned.push_back(last);
        out = std::move(thinned);
    }
    return out;
}

constexpr size_t kMostSpans = 24;
constexpr int kMostSamples = 40; ///< steps along one direction

/// Steps per span: one more than the degree, fewer where there are many spans.
int PerSpan(const std::vector<double>& knots, int degree) {
    // Degree 3 asks for 4 steps: one span gets 4, 20 spans get 40 / 20 = 2 and 24 spans get 1.
    // With at most kMostSpans spans, a direction never exceeds 40 steps, so the grid has at most
    // 41 x 41 samples.
    const int spans = int(knots.size()) - 1;
    return std::max(1, std::min(std::clamp(degree + 1, 2, 8), kMostSamples / std::max(1, spans)));
}
constexpr int kNewtonSteps = 40;

} // namespace

SurfaceProjection::SurfaceProjection(const Handle(Geom_Surface) & surface) : surface_(surface) {
    // A trimmed surface over a B-spline is a different kernel type, so it does not match here and
    // takes the full projection.
    seeded_ = !surface_.IsNull() && (surface_->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) ||
                                     surface_->IsKind(STANDARD_TYPE(Geom_BezierSurface)));
}

bool SurfaceProjection::FullParameters(const double p[3], double* u, double* v) const {
    return ReverseEvaluate(surface_, p, u, v);
}

bool SurfaceProjection::Parameters(const double p[3], double* u, double* v) const {
    // The seeded search writes u and v only on success, so the fallback starts with the caller's
    // values untouched.
    return SeededParameters(p, u, v) || FullParameters(p, u, v);
}

const SurfaceProjection::Grid& SurfaceProjection::SampleGrid() const {
    // Concurrent first queries wait here until one of them has filled the grid. Kernel exceptions
    // are caught inside the lambda, so a failed attempt also counts as done: the grid stays
    // unusable and sampling is not tried again.
    std::call_once(once_, [this] {
        Grid& g = grid_;
        try {
            surface_->Bounds(g.u0, g.u1, g.v0, g.v1);
            if (Precision::IsInfinite(g.u0) || Precision::IsInfinite(g.u1) || Precision::IsInfinite(g.v0) ||
                Precision::IsInfinite(g.v1) || !(g.u1 > g.u0) || !(g.v1 > g.v0))
                return;
            // A Bézier surface has no inner knots, so its whole range is one span and only the
            // degree sets the sample count.
            std::vector<double> uk{g.u0, g.u1}, vk{g.v0, g.v1};
            int udegree = 0, vdegree = 0;
            if (auto b = Handle(Geom_BSplineSurface)::DownCast(surface_); !b.IsNull()) {
                uk = Spans(b->UKnots(), g.u0, g.u1, kMostSpans);
                vk = Spans(b->VKnots(), g.v0, g.v1, kMostSpans);
                udegree = b->UDegree();
                vdegree = b->VDegree();
            } else if (auto z = Handle(Geom_BezierSurface)::DownCast(surface_); !z.IsNull()) {
                udegree = z->UDegree();
                vdegree = z->VDegree();
            }
            g.us = SpanSamples(uk, PerSpan(uk, udegree));
            g.vs = SpanSamples(vk, PerSpan(vk, vdegree));
            g.nu = int(g.us.size());
            g.nv = int(g.vs.size());
            g.points.resize(size_t(g.nu) * g.nv * 3);
            double* out = g.points.data();
            for (double su : g.us)
                for (double sv : g.vs) {
                    const gp_Pnt q = surface_->Value(su, sv);
                    out[0] = q.X();
                    out[1] = q.Y();
                    out[2] = q.Z();
                    out += 3;
                }
            double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
            for (size_t i = 0; i < g.points.size(); i += 3)
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], g.points[i + k]);
                    hi[k] = std::max(hi[k], g.points[i + k]);
                }
            const double size = std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
            // Relative to the diagonal of the samples' box: a surface 200 across accepts answers
            // up to 0.0002 from the query point.
            g.onSurface = 1e-6 * size;
            // A side shrinks to a point when all its samples coincide.
            auto point = [&](int i, int j) { return g.points.data() + (size_t(i) * g.nv + j) * 3; };
            // Tests the side at a fixed u index (alongV) or a fixed v index by comparing each of
            // its samples with the first one.
            auto collapsed = [&](bool alongV, int fixed) {
                const int n = alongV ? g.nv : g.nu;
                const double* first = alongV ? point(fixed, 0) : point(0, fixed);
                for (int k = 1; k < n; ++k) {
                    const double* q = alongV ? point(fixed, k) : point(k, fixed);
                    if (std::hypot(q[0] - first[0], q[1] - first[1], q[2] - first[2]) > 1e-9 * size)
                        return false;
                }
                return true;
            };
            const bool uClosed = surface_->IsUClosed() || surface_->IsUPeriodic();
            const bool vClosed = surface_->IsVClosed() || surface_->IsVPeriodic();
            g.ambiguous[0] = uClosed || collapsed(true, 0);
            g.ambiguous[1] = uClosed || collapsed(true, g.nu - 1);
            g.ambiguous[2] = vClosed || collapsed(false, 0);
            g.ambiguous[3] = vClosed || collapsed(false, g.nv - 1);
            // Set last, so an exception anywhere above leaves the grid unusable. A zero size means
            // all samples coincide and offer no starting point.
            g.usable = size > 0;
        } catch (const Standard_Failure&) {
            g.usable = false;
        }
    });
    return grid_;
}

bool SurfaceProjection::SeededParameters(const double p[3], double* u, double* v) const {
    if (!seeded_)
        return false;
    const Grid& g = SampleGrid();
    if (!g.usable)
        return false;
    // The nearest sample.
    size_t best = 0;
    double nearest = HUGE_VAL;
    for (size_t i = 0, n = g.points.size(); i < n; i += 3) {
        const double dx = g.points[i] - p[0], dy = g.points[i + 1] - p[1], dz = g.points[i + 2] - p[2];
        const double d = dx * dx + dy * dy + dz * dz;
        if (d < nearest) {
            nearest = d;
            best = i / 3;
        }
    }
    // Samples are stored u-major: with nv = 5, sample 13 is us[2], vs[3].
    double a = g.us[best / g.nv], b = g.vs[best % g.nv];
    const gp_Pnt target(p[0], p[1], p[2]);
    const double uTol = (g.u1 - g.u0) * 1e-14, vTol = (g.v1 - g.v0) * 1e-14;
    try {
        gp_Pnt s;
        gp_Vec su, sv, suu, svv, suv;
        surface_->D2(a, b, s, su, sv, suu, svv, suv);
        double distance = s.SquareDistance(target);
        bool converged = false;
        for (int step = 0; step < kNewtonSteps && !converged; ++step) {
            // r runs from the target to the surface point. gu and gv are the gradient of half the
            // squared distance, and huu, huv, hvv its second derivatives, which include the
            // surface's curvature terms.
            const gp_Vec r(target, s);
            const double gu = r.Dot(su), gv = r.Dot(sv);
            double huu = su.Dot(su) + r.Dot(suu), huv = su.Dot(sv) + r.Dot(suv),
                   hvv = sv.Dot(sv) + r.Dot(svv);
            // Newton steps lead to a minimum only where this matrix is positive definite. Without
            // the curvature terms it cannot be indefinite, only singular, which happens where the
            // tangents vanish or are parallel; the search then gives up.
            if (!(huu > 0) || !(huu * hvv - huv * huv > 0)) { // not convex here: Gauss-Newton
                huu = su.Dot(su);
                huv = su.Dot(sv);
                hvv = sv.Dot(sv);
            }
            const double det = huu * hvv - huv * huv;
            if (!(det > 0))
                return false;
            double du = -(hvv * gu - huv * gv) / det, dv = -(huu * gv - huv * gu) / det;
            // Halve the step until it brings the point no farther.
            bool taken = false;
            for (int halving = 0; halving < 30 && !taken; ++halving, du *= 0.5, dv *= 0.5) {
                // Clamping keeps the evaluation inside the surface's bounds. A step pushing
                // straight out over a border therefore does not move, gives an equal distance,
                // passes the <= test below and counts as converged.
                const double na = std::clamp(a + du, g.u0, g.u1), nb = std::clamp(b + dv, g.v0, g.v1);
                gp_Pnt ns;
                gp_Vec nsu, nsv, nsuu, nsvv, nsuv;
                surface_->D2(na, nb, ns, nsu, nsv, nsuu, nsvv, nsuv);
                const double nd = ns.SquareDistance(target);
                if (nd <= distance) {
                    converged = std::fabs(na - a) <= uTol && std::fabs(nb - b) <= vTol;
                    a = na;
                    b = nb;
                    s = ns;
                    su = nsu;
                    sv = nsv;
                    suu = nsuu;
                    svv = nsvv;
                    suv = nsuv;
                    distance = nd;
                    taken = true;
                }
            }
            if (!taken)
                converged = true; // no step improves: a minimum to rounding
        }
        if (!converged)
            return false;
        // This band is far wider than the convergence tolerance, so an answer that stopped just
        // short of an ambiguous border is turned down too.
        const double uEdge = (g.u1 - g.u0) * 1e-9, vEdge = (g.v1 - g.v0) * 1e-9;
        if ((g.ambiguous[0] && a <= g.u0 + uEdge) || (g.ambiguous[1] && a >= g.u1 - uEdge) ||
            (g.ambiguous[2] && b <= g.v0 + vEdge) || (g.ambiguous[3] && b >= g.v1 - vEdge))
            return false;
        if (std::sqrt(distance) > g.onSurface)
            return false;
        *u = a;
        *v = b;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

} // namespace kv::host
