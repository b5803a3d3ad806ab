// Curve objects made from explicit geometry (model coordinates, metres), for callers outside
// host/geometry: sketch segments hand these out. Each function answers a new curve with one
// reference, or null when the numbers describe no curve (zero length, coincident points, a
// radius below 1e-12 m).
#pragma once

#include "host/api/ICurve.h"

#include <array>
#include <vector>

namespace kv::host {

using Point3 = std::array<double, 3>;

/// The segment from `start` to `end`.
ICurve* CreateLineCurve(const Point3& start, const Point3& end);
/// The arc about `centre` from `start` to `end`, counter-clockwise about `normal` when `direction`
/// is positive, clockwise otherwise; the full circle when start and end meet.
ICurve* CreateArcCurve(const Point3& centre, const Point3& normal, const Point3& start, const Point3& end,
                       int direction);
/// The ellipse about `centre` with the given axis ends, from `start` to `end` counter-clockwise
/// about major × minor; the full ellipse when start and end meet.
ICurve* CreateEllipseCurve(const Point3& centre, const Point3& majorEnd, const Point3& minorEnd,
                           const Point3& start, const Point3& end);
/// The spline through the points, in order (two points at least).
ICurve* CreateSplineCurve(const std::vector<Point3>& points);
/// The parabola with `focus` and `apex`, from `start` to `end` (both on it).
ICurve* CreateParabolaCurve(const Point3& start, const Point3& end, const Point3& focus, const Point3& apex);

} // namespace kv::host
