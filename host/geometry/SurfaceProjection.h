// The parameters of the surface point nearest a given point, for repeated queries on one surface.
// Private to host/geometry: it includes OCCT.
#pragma once

#include <Geom_Surface.hxx>

#include <mutex>
#include <vector>

namespace kv::host {

/// Projects points onto one surface. On a B-spline or Bézier surface a point is first projected by
/// Newton steps from the nearest point of a sample grid of the surface (made on the first query and
/// kept); the full projection (sampling the whole surface each time) answers whenever the seeded one
/// does not converge, ends on a border where the surface meets itself or shrinks to a point, or
/// ends off the surface (then another part of the surface may be nearer). Other surfaces always
/// take the full projection, which is closed-form for them.
class SurfaceProjection {
public:
    explicit SurfaceProjection(const Handle(Geom_Surface) & surface);
    SurfaceProjection(const SurfaceProjection&) = delete;
    SurfaceProjection& operator=(const SurfaceProjection&) = delete;

    const Handle(Geom_Surface) & Surface() const { return surface_; }

    /// The parameters of the surface point nearest p; false when there is none.
    bool Parameters(const double p[3], double* u, double* v) const;
    /// The same answer from the full projection only.
    bool FullParameters(const double p[3], double* u, double* v) const;
    /// The seeded answer alone; false where Parameters would fall back to the full projection.
    bool SeededParameters(const double p[3], double* u, double* v) const;

private:
    struct Grid {
        bool usable = false;
        int nu = 0, nv = 0;
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        std::vector<double> us, vs;
        std::vector<double> points; ///< 3 values per sample, u-major
        double onSurface = 0;       ///< farthest a seeded answer may lie from its point
        /// Borders where a seeded answer is not kept: the ends of a closed direction (the surface
        /// meets itself there) and sides that shrink to a point (any parameter along them fits):
        /// u0, u1, v0, v1.
        bool ambiguous[4] = {};
    };
    const Grid& SampleGrid() const;

    Handle(Geom_Surface) surface_;
    bool seeded_ = false;
    mutable std::once_flag once_;
    mutable Grid grid_;
};

} // namespace kv::host
