#include "thickness/model/dntklGeometry.h"

#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <numbers>
#include <vector>

namespace dntkl {
namespace {

void Sub(const double* a, const double* b, double* out) {
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

double Dot3(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross3(const double* a, const double* b, double* out) {
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

double Cross2(const double* u, const double* v) {
    return u[0] * v[1] - u[1] * v[0];
}

bool Within(double a, double b, double tol) {
    return std::fabs(a - b) < tol;
}

} // namespace

double VectorLength(const double* v) {
    return std::sqrt(Dot3(v, v));
}

int NormaliseVector(double* v) {
    const double len = VectorLength(v);
    if (len == 0.0)
        return 0;
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
    return 1;
}

double DotProduct(const double* a, const double* b) {
    if (!a || !b)
        return 0.0;
    return Dot3(a, b);
}

int UnitCross(const double* a, const double* b, double* out) {
    double c[3];
    Cross3(a, b, c);
    for (double& v : c)
        if (std::fabs(v) < dntklLengthTolerance)
            v = 0.0;
    if (c[0] == 0.0 && c[1] == 0.0 && c[2] == 0.0)
        return 0;
    const double len = VectorLength(c);
    out[0] = c[0] / len;
    out[1] = c[1] / len;
    out[2] = c[2] / len;
    return 1;
}

double PointDistance(const double* a, const double* b) {
    if (!a || !b)
        return 0.0;
    double d[3];
    Sub(a, b, d);
    return VectorLength(d);
}

int IsWithinSquaredDistance(const double* a, const double* b, double s) {
    double d[3];
    Sub(a, b, d);
    return s + dntklLengthTolerance > Dot3(d, d);
}

void NormalBisector(const double* a, const double* b, double* out) {
    out[0] = a[0] + b[0];
    out[1] = a[1] + b[1];
    out[2] = a[2] + b[2];
    NormaliseVector(out);
}

double AngleBetween(const double* a, const double* b) {
    if (Within(a[0], b[0], 5e-5) && Within(a[1], b[1], 1e-4) && Within(a[2], b[2], 1e-4))
        return 0.0;
    if (Within(a[0], -b[0], 5e-5) && Within(a[1], -b[1], 1e-4) && Within(a[2], -b[2], 1e-4))
        return 180.0;
    const double la = VectorLength(a);
    const double lb = VectorLength(b);
    // A zero-length operand has no direction; answering the sentinel avoids dividing by zero.
    if (std::fabs(la) < dntklLengthTolerance || std::fabs(lb) < dntklLengthTolerance)
        return -180.0 / std::numbers::pi;
    const double c = std::clamp(Dot3(a, b) / (la * lb), -1.0, 1.0);
    return std::acos(c) * 180.0 / std::numbers::pi;
}

int NormalsConverge(const double* p, const double* m, const double* q, const double* k) {
    const double len = PointDistance(p, q);
    double a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = p[i] + m[i] * len / 2.0;
        b[i] = q[i] + k[i] * len / 2.0;
    }
    return len > PointDistance(a, b);
}

int IsCollinear(const double* a, const double* b, const double* c) {
    double u[3], v[3], out[3];
    Sub(b, a, u);
    Sub(c, a, v);
    return UnitCross(u, v, out) == 0;
}

int PlaneSide(const double* p, const double* n, const double* q) {
    const double s = Dot3(n, q) - Dot3(n, p);
    if (s > -dntklBoxTestTolerance && s < dntklBoxTestTolerance)
        return 0;
    return s < 0.0 ? -1 : 1;
}

void MinMaxOfValues(int count, const double* values, double& max, double& min) {
    if (count < 1)
        return;
    max = min = values[0];
    for (int i = 1; i < count; ++i) {
        if (values[i] > max)
            max = values[i];
        else if (values[i] < min)
            min = values[i];
    }
}

void TriangleCentroid(const double* a, const double* b, const double* c, double* out) {
    for (int i = 0; i < 3; ++i)
        out[i] = (a[i] + b[i] + c[i]) * 0.3333333333333333;
}

double PointTriangleDistanceSquared(const double* p, const double* b0, const double* v1, const double* v2,
                                    double* closest) {
    double e0[3], e1[3], diff[3];
    Sub(v1, b0, e0);
    Sub(v2, b0, e1);
    Sub(b0, p, diff);
    const double a = Dot3(e0, e0), b = Dot3(e0, e1), c = Dot3(e1, e1);
    const double d = Dot3(e0, diff), e = Dot3(e1, diff), f = Dot3(diff, diff);
    const double det = a * c - b * b;
    double s = b * e - c * d;
    double t = b * d - a * e;

    // Clamp helpers for the edges s = 0, t = 0 and s + t = 1.
    auto onEdgeS0 = [&] { return e >= 0.0 ? 0.0 : (-e >= c ? 1.0 : -e / c); };
    auto onEdgeT0 = [&] { return d >= 0.0 ? 0.0 : (-d >= a ? 1.0 : -d / a); };
    auto onHypotenuse = [&](double numer) {
        const double denom = a - 2.0 * b + c;
        return numer >= denom ? 1.0 : numer / denom;
    };

    if (s + t <= det) {
        if (s < 0.0) {
            if (t < 0.0) { // region 4
                if (d < 0.0) {
                    t = 0.0;
                    s = -d >= a ? 1.0 : -d / a;
                } else {
                    s = 0.0;
                    t = onEdgeS0();
                }
            } else { // region 3
                s = 0.0;
                t = onEdgeS0();
            }
        } else if (t < 0.0) { // region 5
            t = 0.0;
            s = onEdgeT0();
        } else if (det > 0.0) { // region 0
            s /= det;
            t /= det;
        } else {
            // A degenerate triangle has no interior; its first corner stands for it.
            s = t = 0.0;
        }
    } else if (s < 0.0) { // region 2
        const double tmp0 = b + d, tmp1 = c + e;
        if (tmp1 > tmp0) {
            s = onHypotenuse(tmp1 - tmp0);
            t = 1.0 - s;
        } else {
            s = 0.0;
            t = tmp1 <= 0.0 ? 1.0 : (e >= 0.0 ? 0.0 : -e / c);
        }
    } else if (t < 0.0) { // region 6
        const double tmp0 = b + e, tmp1 = a + d;
        if (tmp1 > tmp0) {
            t = onHypotenuse(tmp1 - tmp0);
            s = 1.0 - t;
        } else {
            t = 0.0;
            s = tmp1 <= 0.0 ? 1.0 : (d >= 0.0 ? 0.0 : -d / a);
        }
    } else { // region 1
        const double numer = c + e - b - d;
        s = numer <= 0.0 ? 0.0 : onHypotenuse(numer);
        t = 1.0 - s;
    }
    if (closest)
        for (int i = 0; i < 3; ++i)
            closest[i] = b0[i] + s * e0[i] + t * e1[i];
    return a * s * s + 2.0 * b * s * t + c * t * t + 2.0 * d * s + 2.0 * e * t + f;
}

int IsTriangleWithinRadius(const double* p, double r, const double* a, const double* b, const double* c) {
    return PointTriangleDistanceSquared(p, a, b, c, nullptr) < r * r + dntklLengthTolerance;
}

int IsCloserToTriangle(const double* p, const double* a, const double* b, const double* c, double& best,
                       double margin) {
    const double d = std::sqrt(std::fabs(PointTriangleDistanceSquared(p, a, b, c, nullptr)));
    if (d < best - margin) {
        best = d;
        return 1;
    }
    return 0;
}

int RayTriangleHit(const double* origin, const double* dir, const double* a, const double* b, const double* c,
                   const double* normal, double& squared) {
    double t = 0.0;
    if (!RayPlaneParameter(origin, dir, normal, -Dot3(normal, a), t))
        return 0;
    double hit[3];
    for (int i = 0; i < 3; ++i)
        hit[i] = origin[i] + t * dir[i];
    if (!IsPointInTriangle(hit, a, b, c))
        return 0;
    squared = t * t * Dot3(dir, dir);
    return 1;
}

namespace {

/// What EdgeSidesSquared answers where its squares leave the answer to the distances.
constexpr int kUndecided = -2;

/// PointInTriangleByEdgeSides' answer where every one of its comparisons is clear without its square
/// roots and divisions: each compared on squares (lengths, distances times the lengths they are divided
/// by), which rounding moves by a few units in the last place, and taken only when the two sides differ
/// by far more, so that the rooted comparison gives the same. kUndecided where a comparison is too close to
/// call (the rooted form then decides), or where a number lies where squaring it could overflow or
/// lose its digits. A ray's candidate triangles are clearly missed or clearly hit nearly always.
int EdgeSidesSquared(const double* p, const double* a, const double* b, const double* c, double n0, double n1,
                     double n2, double area2, double reachSquared, double scale) {
    constexpr double Slack = 1e-9;
    auto ordinary = [](double x) { return x > 1e-100 && x < 1e100; };
    if (!ordinary(area2) || !ordinary(reachSquared))
        return kUndecided;
    // reach > 1e-6 (scale + 1), on the same bound.
    const double least = 1e-6 * (scale + 1.0);
    if (!(reachSquared > least * least * (1.0 + Slack)))
        return kUndecided;
    // |ap . n| / |n| <= 1e-9 reach, the same sum of products on the left.
    const double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const double off = ap[0] * n0 + ap[1] * n1 + ap[2] * n2;
    if (!(off * off < 1e-18 * reachSquared * area2 * (1.0 - Slack)))
        return kUndecided;
    // distance = side / (|n| |e|) against margin = 0.004 reach: side^2 against margin^2 |n|^2 |e|^2.
    const double marginSquared = 0.004 * 0.004 * reachSquared * area2;
    const double* corners[4] = {a, b, c, a};
    bool inside = true, clear = true;
    for (int k = 0; k < 3; ++k) {
        const double* s = corners[k];
        const double* t = corners[k + 1];
        const double e0 = t[0] - s[0], e1 = t[1] - s[1], e2 = t[2] - s[2];
        const double sp0 = p[0] - s[0], sp1 = p[1] - s[1], sp2 = p[2] - s[2];
        const double side0 = e1 * sp2 - e2 * sp1;
        const double side1 = e2 * sp0 - e0 * sp2;
        const double side2 = e0 * sp1 - e1 * sp0;
        const double edgeSquared = e0 * e0 + e1 * e1 + e2 * e2;
        // A shorter edge could round to no length, which the rooted loop answers on its own.
        if (!ordinary(edgeSquared))
            return kUndecided;
        const double side = side0 * n0 + side1 * n1 + side2 * n2;
        const double bound = marginSquared * edgeSquared;
        if (side * side > bound * (1.0 + Slack)) {
            // Beyond the margin outside one edge is outside, whatever the edges before it gave (none can
            // answer otherwise: none has no length).
            if (side < 0.0)
                return 0;
        } else if (side * side < bound * (1.0 - Slack)) {
            inside = false;
        } else {
            clear = false;
        }
    }
    if (!clear)
        return kUndecided;
    return inside ? 1 : -1;
}

/// What the edge tests take of the triangle and the point: the normal (ab x ac), its squared length,
/// the largest squared distance from the point to a corner and the largest of the point's magnitudes.
struct EdgeTerms {
    double n0, n1, n2, area2, reachSquared, scale;
};

EdgeTerms TermsOf(const double* p, const double* a, const double* b, const double* c) {
    // Written out on scalars, which stay in registers, with every operation of the vector helpers in
    // their order: the same numbers as Sub, Cross3 and Dot3 give, in half the instructions.
    const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    EdgeTerms terms;
    terms.n0 = ab[1] * ac[2] - ab[2] * ac[1];
    terms.n1 = ab[2] * ac[0] - ab[0] * ac[2];
    terms.n2 = ab[0] * ac[1] - ab[1] * ac[0];
    terms.area2 = terms.n0 * terms.n0 + terms.n1 * terms.n1 + terms.n2 * terms.n2;
    auto squaredTo = [p](const double* corner) {
        const double u0 = corner[0] - p[0], u1 = corner[1] - p[1], u2 = corner[2] - p[2];
        return u0 * u0 + u1 * u1 + u2 * u2;
    };
    terms.reachSquared = 0.0;
    terms.reachSquared = std::max(terms.reachSquared, squaredTo(a));
    terms.reachSquared = std::max(terms.reachSquared, squaredTo(b));
    terms.reachSquared = std::max(terms.reachSquared, squaredTo(c));
    terms.scale = 0.0;
    terms.scale = std::max(terms.scale, std::fabs(p[0]));
    terms.scale = std::max(terms.scale, std::fabs(p[1]));
    terms.scale = std::max(terms.scale, std::fabs(p[2]));
    return terms;
}

} // namespace

#if defined(__x86_64__) || defined(__i386__)

bool HasFourWideDoubles() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

namespace {

/// u v - s t and u0 v0 + u1 v1 + u2 v2, lane by lane, in the order the scalar forms take them.
#define DNTKL_WIDE __attribute__((target("avx2"), always_inline)) inline
DNTKL_WIDE __m256d WideMinus(__m256d u, __m256d v, __m256d s, __m256d t) {
    return _mm256_sub_pd(_mm256_mul_pd(u, v), _mm256_mul_pd(s, t));
}
DNTKL_WIDE __m256d WideDot(__m256d u0, __m256d v0, __m256d u1, __m256d v1, __m256d u2, __m256d v2) {
    return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(u0, v0), _mm256_mul_pd(u1, v1)), _mm256_mul_pd(u2, v2));
}
#undef DNTKL_WIDE

} // namespace

/// EdgeSidesSquared on TermsOf's terms, the three edges side by side in the lanes of four-wide
/// registers (the fourth lane repeats the first and is never read): every number is the one the scalar
/// form computes, by the same operations in the same order (ab x ac is taken as (a - c) x (b - a),
/// whose products and differences are the same up to their signs, which rounding keeps), and the
/// answer is chosen as the scalar loop chooses it, edge by edge. A non-finite input leaves both to
/// the distances: it makes the area, the reach or every comparison fail.
namespace {

__attribute__((target("avx2"), always_inline)) inline int EdgeSidesWide(const double* p, const double* a,
                                                                        const double* b, const double* c) {
    constexpr double Slack = 1e-9;
    // Lane k holds corner k (a, b, c, then a again).
    const __m256d x = _mm256_set_pd(a[0], c[0], b[0], a[0]);
    const __m256d y = _mm256_set_pd(a[1], c[1], b[1], a[1]);
    const __m256d z = _mm256_set_pd(a[2], c[2], b[2], a[2]);
    // Lane k: edge k, from corner k to the next, and the point from corner k.
    constexpr int next = _MM_SHUFFLE(1, 0, 2, 1);
    const __m256d ex = _mm256_sub_pd(_mm256_permute4x64_pd(x, next), x);
    const __m256d ey = _mm256_sub_pd(_mm256_permute4x64_pd(y, next), y);
    const __m256d ez = _mm256_sub_pd(_mm256_permute4x64_pd(z, next), z);
    const __m256d sx = _mm256_sub_pd(_mm256_set1_pd(p[0]), x);
    const __m256d sy = _mm256_sub_pd(_mm256_set1_pd(p[1]), y);
    const __m256d sz = _mm256_sub_pd(_mm256_set1_pd(p[2]), z);
    // The normal in every lane: edge 2 (a - c) x edge 0 (b - a).
    constexpr int lane0 = _MM_SHUFFLE(0, 0, 0, 0), lane2 = _MM_SHUFFLE(2, 2, 2, 2);
    const __m256d cx = _mm256_permute4x64_pd(ex, lane2), cy = _mm256_permute4x64_pd(ey, lane2),
                  cz = _mm256_permute4x64_pd(ez, lane2);
    const __m256d bx = _mm256_permute4x64_pd(ex, lane0), by = _mm256_permute4x64_pd(ey, lane0),
                  bz = _mm256_permute4x64_pd(ez, lane0);
    const __m256d nx = WideMinus(cy, bz, cz, by), ny = WideMinus(cz, bx, cx, bz),
                  nz = WideMinus(cx, by, cy, bx);
    const double area2 = _mm256_cvtsd_f64(WideDot(nx, nx, ny, ny, nz, nz));
    const __m256d squaredTo = WideDot(sx, sx, sy, sy, sz, sz);
    __m256d widest = _mm256_max_pd(squaredTo, _mm256_permute4x64_pd(squaredTo, _MM_SHUFFLE(1, 0, 3, 2)));
    widest = _mm256_max_pd(widest, _mm256_permute4x64_pd(widest, _MM_SHUFFLE(2, 3, 0, 1)));
    const double reachSquared = _mm256_cvtsd_f64(widest);
    auto ordinary = [](double v) { return v > 1e-100 && v < 1e100; };
    if (!ordinary(area2) || !ordinary(reachSquared))
        return kUndecided;
    double scale = 0.0;
    scale = std::max(scale, std::fabs(p[0]));
    scale = std::max(scale, std::fabs(p[1]));
    scale = std::max(scale, std::fabs(p[2]));
    const double least = 1e-6 * (scale + 1.0);
    if (!(reachSquared > least * least * (1.0 + Slack)))
        return kUndecided;
    const double off = _mm256_cvtsd_f64(WideDot(sx, nx, sy, ny, sz, nz));
    if (!(off * off < 1e-18 * reachSquared * area2 * (1.0 - Slack)))
        return kUndecided;
    const double marginSquared = 0.004 * 0.004 * reachSquared * area2;
    const __m256d edgeSquared = WideDot(ex, ex, ey, ey, ez, ez);
    const __m256d side =
        WideDot(WideMinus(ey, sz, ez, sy), nx, WideMinus(ez, sx, ex, sz), ny, WideMinus(ex, sy, ey, sx), nz);
    const __m256d bound = _mm256_mul_pd(_mm256_set1_pd(marginSquared), edgeSquared);
    const __m256d sideSquared = _mm256_mul_pd(side, side);
    const int ordinaryEdges =
        _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(edgeSquared, _mm256_set1_pd(1e-100), _CMP_GT_OQ),
                                         _mm256_cmp_pd(edgeSquared, _mm256_set1_pd(1e100), _CMP_LT_OQ)));
    const int far = _mm256_movemask_pd(
        _mm256_cmp_pd(sideSquared, _mm256_mul_pd(bound, _mm256_set1_pd(1.0 + Slack)), _CMP_GT_OQ));
    const int near = _mm256_movemask_pd(
        _mm256_cmp_pd(sideSquared, _mm256_mul_pd(bound, _mm256_set1_pd(1.0 - Slack)), _CMP_LT_OQ));
    const int outside = far & _mm256_movemask_pd(_mm256_cmp_pd(side, _mm256_setzero_pd(), _CMP_LT_OQ));
    // The scalar loop stops at the first edge that is too short or clearly outside.
    const int stops = (~ordinaryEdges | outside) & 7;
    if (stops) {
        const int first = stops & -stops;
        return (ordinaryEdges & first) ? 0 : kUndecided;
    }
    if (((far | near) & 7) != 7)
        return kUndecided;
    return (far & 7) == 7 ? 1 : -1;
}

} // namespace

__attribute__((target("avx2"))) int EdgeSidesBySquaresWide(const double* p, const double* a, const double* b,
                                                           const double* c) {
    return EdgeSidesWide(p, a, b, c);
}

/// IsPointInTriangleBox four-wide: the three axes side by side. The least and the greatest corner are
/// taken as std::min and std::max take them over the corners in order (a later corner replaces the one
/// kept only when it compares below, or above, it), so a coordinate not a number gives what it gives
/// there; each corner and the point are read three doubles at a time.
namespace {

__attribute__((target("avx2"), always_inline)) inline bool
InTriangleBoxWide(const double* p, const double* a, const double* b, const double* c) {
    const __m256i three = _mm256_setr_epi64x(-1, -1, -1, 0);
    const __m256d pa = _mm256_maskload_pd(a, three), pb = _mm256_maskload_pd(b, three),
                  pc = _mm256_maskload_pd(c, three), point = _mm256_maskload_pd(p, three);
    __m256d low = pa, high = pa;
    low = _mm256_blendv_pd(low, pb, _mm256_cmp_pd(pb, low, _CMP_LT_OQ));
    low = _mm256_blendv_pd(low, pc, _mm256_cmp_pd(pc, low, _CMP_LT_OQ));
    high = _mm256_blendv_pd(high, pb, _mm256_cmp_pd(high, pb, _CMP_LT_OQ));
    high = _mm256_blendv_pd(high, pc, _mm256_cmp_pd(high, pc, _CMP_LT_OQ));
    const __m256d tol = _mm256_set1_pd(dntklLengthTolerance);
    const int inside =
        _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(low, tol), point, _CMP_LT_OQ),
                                         _mm256_cmp_pd(point, _mm256_add_pd(high, tol), _CMP_LT_OQ)));
    return (inside & 7) == 7;
}

} // namespace

__attribute__((target("avx2"))) bool IsPointInTriangleBoxWide(const double* p, const double* a,
                                                              const double* b, const double* c) {
    return InTriangleBoxWide(p, a, b, c);
}

__attribute__((target("avx2"))) int TriangleBoxThenEdgeSidesWide(const double* p, const double* a,
                                                                 const double* b, const double* c) {
    // One call where two took a call each, with the registers' clearing after each.
    return InTriangleBoxWide(p, a, b, c) ? EdgeSidesWide(p, a, b, c) : 0;
}

/// NextBoxHolding four-wide: a box's bounds widened and compared together, which leaves one branch per
/// box where a bound at a time takes six. Each corner is read as four of the box's floats, the low one
/// from its first, the high one from its third turned a lane down; the fourth lane of each (the high x,
/// the low z) never counts. Nothing past the box is read: what follows it in a record may be anything,
/// an integer whose bits would make a float slow to widen among them.
__attribute__((target("avx2"))) const std::uint32_t*
NextBoxHoldingWide(const float* boxes, std::size_t stride, const std::uint32_t* entry,
                   const std::uint32_t* end, const double* p) {
    const __m256d point = _mm256_setr_pd(p[0], p[1], p[2], 0.0);
    for (; entry != end; ++entry) {
        const float* box = boxes + stride * static_cast<std::size_t>(*entry);
        const __m256d low = _mm256_cvtps_pd(_mm_loadu_ps(box));
        const __m128 fromLowZ = _mm_loadu_ps(box + 2);
        const __m256d high = _mm256_cvtps_pd(_mm_shuffle_ps(fromLowZ, fromLowZ, _MM_SHUFFLE(0, 3, 2, 1)));
        const int holds = _mm256_movemask_pd(
            _mm256_and_pd(_mm256_cmp_pd(low, point, _CMP_LT_OQ), _mm256_cmp_pd(point, high, _CMP_LT_OQ)));
        if ((holds & 7) == 7)
            return entry;
    }
    return end;
}

#else

bool HasFourWideDoubles() {
    return false;
}

int EdgeSidesBySquaresWide(const double*, const double*, const double*, const double*) {
    return kUndecided;
}

int TriangleBoxThenEdgeSidesWide(const double* p, const double* a, const double* b, const double* c) {
    return IsPointInTriangleBox(p, a, b, c, false) ? kUndecided : 0;
}

bool IsPointInTriangleBoxWide(const double* p, const double* a, const double* b, const double* c) {
    return IsPointInTriangleBox(p, a, b, c, false);
}

const std::uint32_t* NextBoxHoldingWide(const float* boxes, std::size_t stride, const std::uint32_t* entry,
                                        const std::uint32_t* end, const double* p) {
    return NextBoxHolding(boxes, stride, entry, end, p, false);
}

#endif

bool IsPointInTriangleBox(const double* p, const double* a, const double* b, const double* c, bool wide) {
    if (wide && HasFourWideDoubles())
        return IsPointInTriangleBoxWide(p, a, b, c);
    double box[6];
    TriangleBox(a, b, c, box);
    return IsPointInBox(p, box) != 0;
}

const std::uint32_t* NextBoxHolding(const float* boxes, std::size_t stride, const std::uint32_t* entry,
                                    const std::uint32_t* end, const double* p, bool wide) {
    if (wide && HasFourWideDoubles())
        return NextBoxHoldingWide(boxes, stride, entry, end, p);
    while (entry != end && !FloatBoxHolds(boxes + stride * static_cast<std::size_t>(*entry), p))
        ++entry;
    return entry;
}

int EdgeSidesBySquares(const double* p, const double* a, const double* b, const double* c, bool wide) {
    if (wide && HasFourWideDoubles())
        return EdgeSidesBySquaresWide(p, a, b, c);
    const EdgeTerms t = TermsOf(p, a, b, c);
    return EdgeSidesSquared(p, a, b, c, t.n0, t.n1, t.n2, t.area2, t.reachSquared, t.scale);
}

/// The angle-sum answer, decided without the three arc cosines when the point lies in the triangle's
/// plane and clearly inside or clearly outside it; -1 when the sum must be taken. Outside an edge by d,
/// with every corner within R, the three angles sum to at most 2 pi - 4 asin(d / R): d > 0.004 R keeps
/// that below the sum's 0.01 slack with room for rounding, and a point that far inside every edge sums
/// to 2 pi. Rays test many triangles that they miss by far, which this spares the arc cosines.
int PointInTriangleByEdgeSides(const double* p, const double* a, const double* b, const double* c,
                               bool squaredFirst) {
    if (squaredFirst && HasFourWideDoubles()) {
        const int decided = EdgeSidesBySquaresWide(p, a, b, c);
        if (decided != kUndecided)
            return decided;
        // The squares one at a time would leave it too.
        squaredFirst = false;
    }
    const EdgeTerms terms = TermsOf(p, a, b, c);
    const double n0 = terms.n0, n1 = terms.n1, n2 = terms.n2;
    const double area2 = terms.area2, reachSquared = terms.reachSquared, scale = terms.scale;
    if (squaredFirst) {
        const int decided = EdgeSidesSquared(p, a, b, c, n0, n1, n2, area2, reachSquared, scale);
        if (decided != kUndecided)
            return decided;
    }
    const double reach = std::sqrt(reachSquared);
    if (!(area2 > 0.0) || !(reach > 1e-6 * (scale + 1.0)) || !std::isfinite(area2 + reach))
        return -1;
    const double normalLength = std::sqrt(area2);
    const double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    if (!(std::fabs(ap[0] * n0 + ap[1] * n1 + ap[2] * n2) / normalLength <= 1e-9 * reach))
        return -1;
    const double margin = 0.004 * reach;
    // The signed distance of p from the edge s-t, inside positive; false for an edge of no length.
    auto distanceFrom = [&](const double* s, const double* t, double& distance) {
        const double e0 = t[0] - s[0], e1 = t[1] - s[1], e2 = t[2] - s[2];
        const double sp0 = p[0] - s[0], sp1 = p[1] - s[1], sp2 = p[2] - s[2];
        const double side0 = e1 * sp2 - e2 * sp1;
        const double side1 = e2 * sp0 - e0 * sp2;
        const double side2 = e0 * sp1 - e1 * sp0;
        const double edgeLength = std::sqrt(e0 * e0 + e1 * e1 + e2 * e2);
        if (!(edgeLength > 0.0))
            return false;
        distance = (side0 * n0 + side1 * n1 + side2 * n2) / (normalLength * edgeLength);
        return true;
    };
    const double* corners[4] = {a, b, c, a};
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
        double distance = 0.0;
        if (!distanceFrom(corners[k], corners[k + 1], distance))
            return -1;
        if (distance < -margin)
            return 0;
        inside = inside && distance > margin;
    }
    return inside ? 1 : -1;
}

int IsPointInTriangle(const double* p, const double* a, const double* b, const double* c) {
    double box[6];
    TriangleBox(a, b, c, box);
    if (!IsPointInBox(p, box))
        return 0;
    return IsPointInTriangleWithinBox(p, a, b, c);
}

int IsPointInTriangleWithinBox(const double* p, const double* a, const double* b, const double* c) {
    const int decided = PointInTriangleByEdgeSides(p, a, b, c, true);
    if (decided >= 0)
        return decided;
    const double* corners[3] = {a, b, c};
    double u[3][3];
    for (int k = 0; k < 3; ++k) {
        if (p[0] == corners[k][0] && p[1] == corners[k][1] && p[2] == corners[k][2])
            return 1;
        Sub(corners[k], p, u[k]);
        NormaliseVector(u[k]);
    }
    double sum = 0.0;
    for (int k = 0; k < 3; ++k)
        sum += std::acos(std::clamp(Dot3(u[k], u[(k + 1) % 3]), -1.0, 1.0));
    return std::fabs(sum - 2.0 * std::numbers::pi) < 0.01;
}

int IsPointInTriangleByEdges(const double* p, const double* a, const double* b, const double* c,
                             const double* normal) {
    double box[6];
    TriangleBox(a, b, c, box);
    if (!IsPointInBox(p, box))
        return 0;
    const double* corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        const double* s = corners[k];
        const double* e = corners[(k + 1) % 3];
        double u[3], v[3], n[3];
        for (int i = 0; i < 3; ++i) {
            u[i] = 10.0 * (e[i] - s[i]);
            v[i] = 10.0 * (p[i] - s[i]);
        }
        if (!UnitCross(u, v, n))
            continue;
        for (int i = 0; i < 3; ++i)
            if (!Within(n[i], normal[i], dntklDirectionTolerance))
                return 0;
    }
    return 1;
}

double BoxSurfaceArea(const double* box) {
    const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
    return 2.0 * (dx * dy + dy * dz + dz * dx);
}

int DoesBoxMeetBox(const double* a, const double* b) {
    for (int i = 0; i < 3; ++i) {
        const double ca = (a[i] + a[i + 3]) / 2.0, cb = (b[i] + b[i + 3]) / 2.0;
        const double ha = (a[i + 3] - a[i]) / 2.0, hb = (b[i + 3] - b[i]) / 2.0;
        if (ha + hb < std::fabs(ca - cb))
            return 0;
    }
    return 1;
}

int SphereMeetsBox(const double* centre, double radius, const double* box) {
    double d = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (centre[i] < box[i])
            d += (centre[i] - box[i]) * (centre[i] - box[i]);
        else if (centre[i] > box[i + 3])
            d += (centre[i] - box[i + 3]) * (centre[i] - box[i + 3]);
    }
    return d <= radius * radius;
}

int SphereShellMeetsBox(const double* centre, double radius, const double* box) {
    double dmin = 0.0, dmax = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double a = (centre[i] - box[i]) * (centre[i] - box[i]);
        const double b = (centre[i] - box[i + 3]) * (centre[i] - box[i + 3]);
        dmax += std::max(a, b);
        if (centre[i] < box[i] - dntklLengthTolerance)
            dmin += a;
        else if (centre[i] > box[i + 3] + dntklLengthTolerance)
            dmin += b;
    }
    const double r2 = radius * radius;
    return dmin < r2 + dntklLengthTolerance && r2 < dmax + dntklLengthTolerance;
}

int PlaneMeetsBox(const double* point, const double* normal, const double* box) {
    double c[3], e[3], foot[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = (box[i] + box[i + 3]) / 2.0;
        e[i] = (box[i + 3] - box[i]) / 2.0;
    }
    const double d = ProjectOntoPlane(c, point, normal, foot);
    return std::fabs(e[0] * normal[0]) + std::fabs(e[1] * normal[1]) + std::fabs(e[2] * normal[2]) +
               dntklLengthTolerance >
           std::fabs(d);
}

int PlaneMeetsHalfBox(const double* n, double offset, const double* h) {
    double vmin[3], vmax[3];
    for (int i = 0; i < 3; ++i) {
        vmin[i] = n[i] > dntklBoxTestTolerance ? -h[i] : h[i];
        vmax[i] = -vmin[i];
    }
    return Dot3(n, vmin) + offset <= dntklBoxTestTolerance && Dot3(n, vmax) + offset > -dntklBoxTestTolerance;
}

namespace {

/// The box's half extents and the triangle's corners about the box's centre, as the box tests take them.
void CornersAboutCentre(const double* box, const double* a, const double* b, const double* c, double* h,
                        double (*v)[3]) {
    double centre[3];
    for (int i = 0; i < 3; ++i) {
        centre[i] = (box[i] + box[i + 3]) / 2.0;
        h[i] = (box[i + 3] - box[i]) / 2.0;
    }
    Sub(a, centre, v[0]);
    Sub(b, centre, v[1]);
    Sub(c, centre, v[2]);
}

} // namespace

int TriangleMeetsBox(const double* box, const double* a, const double* b, const double* c) {
    const double eps = dntklBoxTestTolerance;
    double h[3], v[3][3];
    CornersAboutCentre(box, a, b, c, h, v);
    double edges[3][3];
    Sub(v[1], v[0], edges[0]);
    Sub(v[2], v[1], edges[1]);
    Sub(v[0], v[2], edges[2]);

    // The box's own face normals first: they are the cheapest and reject most far triangles.
    for (int i = 0; i < 3; ++i) {
        const double lo = std::min({v[0][i], v[1][i], v[2][i]});
        const double hi = std::max({v[0][i], v[1][i], v[2][i]});
        if (lo > h[i] + eps || hi < -h[i] - eps)
            return 0;
    }
    // Nine axes: each box axis crossed with each triangle edge.
    bool finite = true;
    for (int i = 0; i < 3; ++i)
        finite = finite && std::isfinite(v[i][0]) && std::isfinite(v[i][1]) && std::isfinite(v[i][2]) &&
                 std::isfinite(h[i]);
    if (finite) {
        // The same numbers without the products by the unit axes' zeros and ones: with finite values
        // those products and the sums they enter change nothing but the sign of a zero, which no
        // comparison below sees.
        for (const auto& e : edges) {
            for (int axis = 0; axis < 3; ++axis) {
                // The two coordinates of each corner the axis weighs, with their weights.
                const int i = axis == 0 ? 1 : 0, j = axis == 2 ? 1 : 2;
                const double wi = axis == 1 ? e[2] : -e[axis == 0 ? 2 : 1];
                const double wj = axis == 0 ? e[1] : (axis == 1 ? -e[0] : e[0]);
                const double p0 = wi * v[0][i] + wj * v[0][j], p1 = wi * v[1][i] + wj * v[1][j],
                             p2 = wi * v[2][i] + wj * v[2][j];
                const double lo = std::min({p0, p1, p2}), hi = std::max({p0, p1, p2});
                const double rad = h[i] * std::fabs(wi) + h[j] * std::fabs(wj);
                if (lo > rad + eps || hi < -rad - eps)
                    return 0;
            }
        }
    } else {
        for (const auto& e : edges) {
            for (int axis = 0; axis < 3; ++axis) {
                double unit[3] = {0.0, 0.0, 0.0};
                unit[axis] = 1.0;
                double sep[3];
                Cross3(unit, e, sep);
                const double p0 = Dot3(sep, v[0]), p1 = Dot3(sep, v[1]), p2 = Dot3(sep, v[2]);
                const double lo = std::min({p0, p1, p2}), hi = std::max({p0, p1, p2});
                const double rad =
                    h[0] * std::fabs(sep[0]) + h[1] * std::fabs(sep[1]) + h[2] * std::fabs(sep[2]);
                if (lo > rad + eps || hi < -rad - eps)
                    return 0;
            }
        }
    }
    double n[3];
    Cross3(edges[0], edges[1], n);
    return PlaneMeetsHalfBox(n, -Dot3(n, v[0]), h);
}

int TriangleCornerMeetsBox(const double* box, const double* a, const double* b, const double* c) {
    // The numbers TriangleMeetsBox takes, computed as it computes them, axis by axis. With coordinates
    // within 32 of the centre and half extents within 32, every edge component is below 64, which
    // bounds every rounding below.
    // A corner q within the half extents passes the box's own axes exactly. On each of the nine edge
    // axes q's projection is a sum of two products whose factors are at most those of the box's radius
    // on that axis, so it exceeds the radius by at most five roundings of a sum below 2 * 64 * 32, far
    // less than the 1e-8 slack.
    // Where no normal component lies in (0, 1e-8] the plane test takes the box's lowest and highest
    // corners along n, between which n . q lies. Its offset comes from the first corner rather than q,
    // which moves it by the roundings of the edges and of the normal; with the dot products' own, all
    // of them stay below 78 * 2^-53 * 64^3, under a quarter of the slack.
    return CornerTestMeets(CornerTestAlong(box[0], box[3], a[0], b[0], c[0]),
                           CornerTestAlong(box[1], box[4], a[1], b[1], c[1]),
                           CornerTestAlong(box[2], box[5], a[2], b[2], c[2]));
}

int RayPlaneParameter(const double* origin, const double* dir, const double* n, double offset, double& t) {
    const double d = Dot3(n, dir);
    if (d > -dntklDirectionTolerance && d < dntklDirectionTolerance)
        return 0;
    t = -(Dot3(n, origin) + offset) / d;
    return t > dntklLengthTolerance;
}

int DoesRayMeetBox(const double* origin, const double* dir, const double* box) {
    double enter = -1e9, leave = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double c = (box[i] + box[i + 3]) / 2.0;
        const double w = box[i + 3] - box[i];
        if (std::fabs(dir[i]) > dntklDirectionTolerance) {
            double t0 = (c - origin[i] - w) / dir[i];
            double t1 = (c - origin[i] + w) / dir[i];
            if (t0 > t1)
                std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave || leave < 0.0)
                return 0;
        } else if (std::fabs(c - origin[i]) > w + dntklLengthTolerance) {
            return 0;
        }
    }
    return 1;
}

void ProjectOntoLine(const double* p, const double* a, const double* d, double* out) {
    double u[3];
    Sub(p, a, u);
    const double s = Dot3(u, d);
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] + s * d[i];
}

double ProjectOntoPlane(const double* p, const double* a, const double* n, double* foot) {
    double u[3];
    Sub(p, a, u);
    double s = Dot3(n, u);
    const double len = VectorLength(n);
    if (!(len > -dntklLengthTolerance && len < dntklLengthTolerance))
        s /= len;
    for (int i = 0; i < 3; ++i)
        foot[i] = p[i] - s * n[i];
    return s;
}

int IntersectSegments2d(const double* p0, const double* p1, const double* q0, const double* q1, double* out,
                        double* out2) {
    const double eps = dntklSegmentTolerance;
    const double d0[2] = {p1[0] - p0[0], p1[1] - p0[1]};
    const double d1[2] = {q1[0] - q0[0], q1[1] - q0[1]};
    const double w[2] = {p0[0] - q0[0], p0[1] - q0[1]};
    const double m = Cross2(d0, d1);
    auto write = [](double* dst, const double* src) {
        dst[0] = src[0];
        dst[1] = src[1];
    };
    if (std::fabs(m) >= eps) {
        const double s = Cross2(d1, w) / m, t = Cross2(d0, w) / m;
        if (s < -eps || s > 1.0 + eps || t < -eps || t > 1.0 + eps)
            return 0;
        out[0] = p0[0] + s * d0[0];
        out[1] = p0[1] + s * d0[1];
        return 1;
    }
    if (std::fabs(Cross2(d0, w)) >= eps || std::fabs(Cross2(d1, w)) >= eps)
        return 0;
    const double len0 = d0[0] * d0[0] + d0[1] * d0[1], len1 = d1[0] * d1[0] + d1[1] * d1[1];
    if (len0 < eps) {
        if (len1 < eps) {
            if (!Within(p0[0], q0[0], dntklLengthTolerance) || !Within(p0[1], q0[1], dntklLengthTolerance))
                return 0;
            write(out, p0);
            return 1;
        }
        if (!IsPointOnSegment2d(p0, q0, q1))
            return 0;
        write(out, p0);
        return 1;
    }
    if (len1 < eps) {
        if (!IsPointOnSegment2d(q0, p0, p1))
            return 0;
        write(out, q0);
        return 1;
    }
    double ta, tb;
    if (std::fabs(d1[0]) < eps) {
        ta = (p0[1] - q0[1]) / d1[1];
        tb = (p1[1] - q0[1]) / d1[1];
    } else {
        ta = (p0[0] - q0[0]) / d1[0];
        tb = (p1[0] - q0[0]) / d1[0];
    }
    const double lo = std::min(ta, tb), hi = std::max(ta, tb);
    if (lo > 1.0 + eps || hi < -eps)
        return 0;
    const double from = std::max(0.0, lo), to = std::min(1.0, hi);
    out[0] = q0[0] + from * d1[0];
    out[1] = q0[1] + from * d1[1];
    if (from == to)
        return 1;
    out2[0] = q0[0] + to * d1[0];
    out2[1] = q0[1] + to * d1[1];
    return 2;
}

int IntersectSegmentPlane(const double* p0, const double* p1, const double* planePoint, const double* n,
                          double* out, double tol) {
    double d[3], w[3];
    Sub(p1, p0, d);
    const double h = Dot3(n, d);
    if (std::fabs(h) < tol) {
        double foot[3];
        const double u = std::fabs(ProjectOntoPlane(p0, planePoint, n, foot));
        const double v = std::fabs(ProjectOntoPlane(p1, planePoint, n, foot));
        if (u < tol && v < tol)
            return 4;
        if (u < tol) {
            std::copy(p0, p0 + 3, out);
            return 2;
        }
        if (v < tol) {
            std::copy(p1, p1 + 3, out);
            return 3;
        }
        return 0;
    }
    Sub(planePoint, p0, w);
    const double t = Dot3(n, w) / h;
    if (!(-tol < t && t < 1.0 + tol))
        return 0;
    if (t < tol) {
        std::copy(p0, p0 + 3, out);
        return 2;
    }
    if (t > 1.0 - tol) {
        std::copy(p1, p1 + 3, out);
        return 3;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = p0[i] + t * d[i];
    return 1;
}

int IsPointOnSegment2d(const double* p, const double* a, const double* b) {
    const int axis = std::fabs(a[0] - b[0]) > dntklLengthTolerance ? 0 : 1;
    const double lo = std::min(a[axis], b[axis]), hi = std::max(a[axis], b[axis]);
    return p[axis] >= lo - dntklLengthTolerance && p[axis] <= hi + dntklLengthTolerance;
}

int PolygonNormal(const double* points, int count, double* out) {
    if (count < 3)
        return 0;
    const double* p0 = points;
    const double* p1 = points + 3;
    double back[3];
    Sub(p0, p1, back);
    for (int i = 2; i < count; ++i) {
        double u[3];
        Sub(points + 3 * i, p1, u);
        const double angle = AngleBetween(u, back);
        if (angle > dntklAngleTolerance && angle < 179.99999 && UnitCross(u, back, out))
            return 1;
    }
    return 0;
}

int IsPointInPolygon2d(const double* points, int count, const double* p) {
    const double eps = dntklPolygonTolerance;
    if (count < 1)
        return 0;
    auto side = [&](int i) {
        const double y = points[2 * (i % count) + 1];
        if (y >= p[1] + eps)
            return 1;
        if (y <= p[1] - eps)
            return -1;
        return 0;
    };
    int k = 0, previous = 0, remembered = 0;
    for (int i = 0; i < count; ++i) {
        if (side(i) != 0) {
            k = i;
            previous = side(i);
            break;
        }
    }
    int crossings = 0;
    for (int n = 0; n < count; ++n) {
        const int i = (k + n) % count;
        const double* start = points + 2 * i;
        const double* end = points + 2 * ((i + 1) % count);
        const int s = side(i + 1);
        if (s == previous && s != 0)
            continue;
        if (s == 0 && std::fabs(end[0] - p[0]) < eps)
            return 1;
        if (previous == 0 && s == 0) {
            if ((start[0] <= p[0] - eps && end[0] >= p[0] + eps) ||
                (end[0] <= p[0] - eps && start[0] >= p[0] + eps))
                return 1;
            continue;
        }
        if (previous == 0) {
            if (s != remembered && start[0] > p[0])
                ++crossings;
            previous = s;
            continue;
        }
        if (s == 0) {
            remembered = previous;
            previous = 0;
            continue;
        }
        if (start[0] <= p[0] - eps && end[0] <= p[0] - eps) {
            // both ends left of the point: the ray does not cross
        } else if (start[0] >= p[0] + eps && end[0] >= p[0] + eps) {
            ++crossings;
        } else {
            const double x = start[0] + (end[0] - start[0]) * (p[1] - start[1]) / (end[1] - start[1]);
            if (x > p[0] - eps) {
                if (x < p[0] + eps)
                    return 1;
                ++crossings;
            }
        }
        remembered = previous;
        previous = s;
    }
    return crossings % 2;
}

int IsPointInPlanarPolygon(const double* points, int count, const double* p) {
    double n[3];
    if (!PolygonNormal(points, count, n))
        return 0;
    const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
    int drop = 1;
    if (az > std::max(ax, ay))
        drop = 2;
    else if (ax > ay)
        drop = 0;
    const int i0 = drop == 0 ? 1 : 0;
    const int i1 = drop == 2 ? 1 : 2;
    std::vector<double> flat(2 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        flat[2 * i] = points[3 * i + i0];
        flat[2 * i + 1] = points[3 * i + i1];
    }
    const double q[2] = {p[i0], p[i1]};
    return IsPointInPolygon2d(flat.data(), count, q);
}

void TransformByRows(double* p, const double* row0, const double* row1, const double* row2) {
    const double q[3] = {p[0], p[1], p[2]};
    p[0] = Dot3(row0, q);
    p[1] = Dot3(row1, q);
    p[2] = Dot3(row2, q);
}

int RotateAboutAxis(const double* v, double angle, double* axis, double* out) {
    const double in[3] = {v[0], v[1], v[2]};
    if (!NormaliseVector(axis)) {
        // No axis, no rotation: a zero axis would otherwise shrink the vector by cos(angle).
        std::copy(in, in + 3, out);
        return 0;
    }
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    const double x = axis[0], y = axis[1], z = axis[2];
    const double rows[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                               {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                               {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    for (int i = 0; i < 3; ++i)
        out[i] = Dot3(rows[i], in);
    return 1;
}

double MaxOfValues(int count, const double* values) {
    if (count < 1)
        return 0.0;
    return *std::max_element(values, values + count);
}

double MinOfValues(int count, const double* values) {
    if (count < 1)
        return 0.0;
    return *std::min_element(values, values + count);
}

void TriangleIncentre(const double* a, const double* b, const double* c, double* out) {
    const double la = PointDistance(a, b), lb = PointDistance(b, c), lc = PointDistance(c, a);
    const double s = la + lb + lc;
    if (-dntklLengthTolerance < s && s < dntklLengthTolerance) {
        std::copy(a, a + 3, out);
        return;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = (lb * a[i] + lc * b[i] + la * c[i]) / s;
}

void TriangleCircumcentre(const double* a, const double* b, const double* c, double* out) {
    double ab[3], ac[3], cb[3];
    Sub(b, a, ab);
    Sub(c, a, ac);
    Sub(c, b, cb);
    double n[3] = {0, 0, 0}, m[3] = {0, 0, 0};
    UnitCross(ab, ac, n);
    UnitCross(ab, n, m);
    double midAb[3], midBc[3], step[3];
    for (int i = 0; i < 3; ++i) {
        midAb[i] = (a[i] + b[i]) * 0.5;
        midBc[i] = (b[i] + c[i]) * 0.5;
        step[i] = midBc[i] - midAb[i];
    }
    // m points away from c for every proper triangle, so the denominator is negative: only its size
    // tells a proper triangle from a degenerate one.
    const double t = Dot3(m, cb);
    if (std::fabs(t) > dntklLengthTolerance) {
        const double k = Dot3(step, cb) / t;
        for (int i = 0; i < 3; ++i)
            out[i] = midAb[i] + k * m[i];
        return;
    }
    std::copy(midBc, midBc + 3, out);
}

int IsPointInTriangleTol(const double* p, const double* a, const double* b, const double* c, double tol) {
    double box[6];
    TriangleBox(a, b, c, box);
    if (!IsPointInBoxTol(p, box, tol))
        return 0;
    const double* corners[3] = {a, b, c};
    double u[3][3];
    for (int k = 0; k < 3; ++k) {
        Sub(corners[k], p, u[k]);
        NormaliseVector(u[k]);
    }
    double sum = 0.0;
    for (int k = 0; k < 3; ++k)
        sum += std::acos(std::clamp(Dot3(u[k], u[(k + 1) % 3]), -1.0, 1.0));
    return std::fabs(sum - 2.0 * std::numbers::pi) < 0.02;
}

void BodiesBox(const dntklLibBody* const* bodies, int count, double* out) {
    std::fill(out, out + 6, 0.0);
    for (int i = 0; i < count; ++i) {
        double box[6];
        bodies[i]->GetBox(box);
        if (i == 0)
            std::copy(box, box + 6, out);
        else
            BoxUnion(out, box, out);
    }
}

void NearestBoxBoundaryPoint(const double* p, const double* min, const double* max, double* out) {
    int outside = 0;
    for (int i = 0; i < 3; ++i) {
        if (p[i] <= min[i]) {
            out[i] = min[i];
            ++outside;
        } else if (p[i] >= max[i]) {
            out[i] = max[i];
            ++outside;
        } else {
            out[i] = p[i];
        }
    }
    // Clamping gives the nearest corner, edge point or face point; a point inside goes to the top.
    if (outside == 0)
        out[2] = max[2];
}

int LineSphereIntersection(const double* centre, double radius, const double* p, const double* d,
                           double* out) {
    double w[3];
    Sub(p, centre, w);
    const double e = Dot3(w, d);
    const double radicand = e * e - Dot3(w, w) + radius * radius;
    if (radicand < 0.0)
        return 0;
    const double h = std::sqrt(radicand);
    const double r2 = radius * radius;
    double q[3];
    for (int i = 0; i < 3; ++i)
        q[i] = p[i] + (h - e) * d[i];
    if (IsWithinSquaredDistance(q, centre, r2)) {
        std::copy(q, q + 3, out);
        return 1;
    }
    for (int i = 0; i < 3; ++i)
        q[i] = p[i] + (-h - e) * d[i];
    std::copy(q, q + 3, out);
    return IsWithinSquaredDistance(q, centre, r2);
}

int WriteFacetPolylines(const dntklPtrList<dntklLibFacet>& facets, const char* path) {
    if (path == nullptr || *path == '\0')
        return 0;
    // Never through a link and only into a regular file: the name comes from the caller.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return 0;
    }
    FILE* file = ::fdopen(fd, "w");
    if (file == nullptr) {
        ::close(fd);
        return 0;
    }
    bool ok = true;
    for (const dntklLibFacet* facet : facets) {
        ok = ok && std::fputs("4\n", file) >= 0;
        dntklLibVertex* const* v = facet->GetLibVertices();
        for (int k = 0; k < 4 && ok; ++k) {
            const double* q = v[k % 3]->Position();
            ok = std::fprintf(file, "%lf %lf %lf\n", q[0], q[1], q[2]) > 0;
        }
    }
    ok = std::fclose(file) == 0 && ok;
    return ok ? 1 : 0;
}

} // namespace dntkl

void dntklPlaneFrame::SetFromNormal(const double* n, const double* o) {
    std::copy(o, o + 3, Origin);
    std::copy(n, n + 3, Normal);
    YAxis[0] = 0.0;
    YAxis[1] = 1.0;
    YAxis[2] = 0.0;
    XAxis[0] = 1.0;
    XAxis[1] = 0.0;
    XAxis[2] = 0.0;
    const double nz = n[2];
    if (!(std::fabs(nz - 1.0) < dntklDirectionTolerance || std::fabs(nz + 1.0) < dntklDirectionTolerance)) {
        YAxis[0] = -nz * n[0];
        YAxis[1] = -nz * n[1];
        YAxis[2] = 1.0 - nz * n[2];
        dntkl::NormaliseVector(YAxis);
    }
    dntkl::UnitCross(YAxis, Normal, XAxis);
}

void dntklPlaneFrame::ToWorld(double u, double v, double* out) const {
    for (int i = 0; i < 3; ++i)
        out[i] = Origin[i] + u * XAxis[i] + v * YAxis[i];
}

void dntklPlaneFrame::ToPlane(const double* point, double* out) const {
    double d[3] = {point[0] - Origin[0], point[1] - Origin[1], point[2] - Origin[2]};
    out[0] = dntkl::Dot3(d, XAxis);
    out[1] = dntkl::Dot3(d, YAxis);
    out[2] = 0.0;
}
