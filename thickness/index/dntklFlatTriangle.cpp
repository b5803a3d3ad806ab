#include "thickness/index/dntklFlatTriangle.h"

#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

/// What both forms check besides the sides: the corners flat to the bit, h off their plane by rounding
/// alone, the box of a usable size. extent and diagonal are the squares of the box's extent in the plane
/// and of its diagonal.
inline bool FlatAndInRange(const float* box, const double* h, const double* p0, const double* p1,
                           const double* p2, int axis, int u, int v, double& extent, double& diagonal) {
    const double z = p0[axis];
    const double off = h[axis] - z;
    const double du = static_cast<double>(box[u + 3]) - static_cast<double>(box[u]);
    const double dv = static_cast<double>(box[v + 3]) - static_cast<double>(box[v]);
    const double dz = static_cast<double>(box[axis + 3]) - static_cast<double>(box[axis]);
    extent = du * du + dv * dv;
    diagonal = extent + dz * dz;
    return (p1[axis] == z) & (p2[axis] == z) & (std::fabs(off) < 1e-7) & (off * off < 1e-16 * diagonal) &
           (diagonal > 1e-100) & (diagonal < 1e100);
}

/// The answer from the sides w (lane k: edge k from corner k to the next, times h from corner k) and
/// twice the signed area: sign bits (bit k set for a negative side, bit 3 for a negative area) and the
/// sides, and the area, clear of their bounds (bits 0 to 2 beyond the margin, bit 3 beyond rounding).
inline int SideAnswer(int negative, int clear) {
    if (!(clear & 8))
        return -1;
    const int inward = (negative & 8) ? 7 : 0;
    // Bit k set where side k has the area's sign, or is zero (never clear).
    const int outside = clear & 7 & (negative ^ inward);
    if (outside)
        return 0;
    return (clear & 7) == 7 ? 1 : -1;
}

} // namespace

int dntklFlatTriangleSide(const float* box, const double* h, const double* p0, const double* p1,
                          const double* p2, int axis) {
    const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
    double extent = 0.0, diagonal = 0.0;
    if (!FlatAndInRange(box, h, p0, p1, p2, axis, u, v, extent, diagonal))
        return -1;
    const double* corner[4] = {p0, p1, p2, p0};
    double w[4];
    for (int k = 0; k < 3; ++k) {
        const double eu = corner[k + 1][u] - corner[k][u], ev = corner[k + 1][v] - corner[k][v];
        w[k] = eu * (h[v] - corner[k][v]) - ev * (h[u] - corner[k][u]);
    }
    // Twice the signed area: edge 0 times corner 2 from corner 0, as the four-wide form takes it.
    {
        const double eu = p1[u] - p0[u], ev = p1[v] - p0[v];
        w[3] = eu * (p2[v] - p0[v]) - ev * (p2[u] - p0[u]);
    }
    const double margin = 1e-4 * diagonal * extent, orientation = 1e-16 * extent * extent;
    int negative = 0, clear = 0;
    for (int k = 0; k < 4; ++k) {
        negative |= std::signbit(w[k]) ? 1 << k : 0;
        clear |= w[k] * w[k] > (k < 3 ? margin : orientation) ? 1 << k : 0;
    }
    return SideAnswer(negative, clear);
}

#if defined(__x86_64__) || defined(__i386__)

namespace {

/// dntklFlatTriangleSideWide on one axis, whose coordinates' places are then fixed.
template <int Axis>
__attribute__((target("avx2"), always_inline)) inline int
FlatSideWide(const float* box, const double* h, const double* p0, const double* p1, const double* p2) {
    constexpr int u = Axis == 0 ? 1 : 0, v = Axis == 2 ? 1 : 2;
    double extent = 0.0, diagonal = 0.0;
    if (!FlatAndInRange(box, h, p0, p1, p2, Axis, u, v, extent, diagonal))
        return -1;
    // Lane k holds corner k (and lane 3 corner 0 again); the edges run to the next lane's corner, and
    // lane 3's point is corner 2, so that its side is twice the area.
    const __m256d cu = _mm256_set_pd(p0[u], p2[u], p1[u], p0[u]);
    const __m256d cv = _mm256_set_pd(p0[v], p2[v], p1[v], p0[v]);
    constexpr int next = _MM_SHUFFLE(1, 0, 2, 1);
    const __m256d eu = _mm256_sub_pd(_mm256_permute4x64_pd(cu, next), cu);
    const __m256d ev = _mm256_sub_pd(_mm256_permute4x64_pd(cv, next), cv);
    const __m256d su = _mm256_sub_pd(_mm256_set_pd(p2[u], h[u], h[u], h[u]), cu);
    const __m256d sv = _mm256_sub_pd(_mm256_set_pd(p2[v], h[v], h[v], h[v]), cv);
    const __m256d w = _mm256_sub_pd(_mm256_mul_pd(eu, sv), _mm256_mul_pd(ev, su));
    const double margin = 1e-4 * diagonal * extent;
    const __m256d bound = _mm256_set_pd(1e-16 * extent * extent, margin, margin, margin);
    const int negative = _mm256_movemask_pd(w);
    const int clear = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_mul_pd(w, w), bound, _CMP_GT_OQ));
    return SideAnswer(negative, clear);
}

} // namespace

__attribute__((target("avx2"))) int dntklFlatTriangleSideWide(const float* box, const double* h,
                                                              const double* p0, const double* p1,
                                                              const double* p2, int axis) {
    return axis == 2   ? FlatSideWide<2>(box, h, p0, p1, p2)
           : axis == 1 ? FlatSideWide<1>(box, h, p0, p1, p2)
                       : FlatSideWide<0>(box, h, p0, p1, p2);
}

#else

int dntklFlatTriangleSideWide(const float* box, const double* h, const double* p0, const double* p1,
                              const double* p2, int axis) {
    return dntklFlatTriangleSide(box, h, p0, p1, p2, axis);
}

#endif
