// The point-in-triangle answer of a ray's candidate facet decided in the facet's own plane, for a
// triangle square to an axis, where the full test's margins cannot change it.
#pragma once

/// The answer of the point-in-triangle test (dntkl::IsPointInTriangle: the triangle's box widened by
/// 1e-5, then IsPointInTriangleWithinBox) for a triangle whose corners share their coordinate along
/// `axis` (0 to 2) to the bit, decided in that plane where the test's margins cannot change it: 1 where
/// h lies inside every edge, 0 where it lies outside one, by more than a hundredth of the diagonal of
/// `box`; -1 where the test must decide.
/// `box` is single precision, low corner then high, holds the corners and holds h strictly inside (a
/// ray run's RayBox): its diagonal bounds h's distance from every corner, the test's reach, and its
/// extent in the plane bounds every edge. The test's edge margins are 0.004 of the reach, and its angle
/// sum, for a point outside an edge by d, falls short of 2 pi by at least 4 asin(d / reach), here above
/// 0.04 where 0.01 is its slack; in the plane its edge sides are these products times the normal's one
/// component, whatever h's distance off the plane. So on every one of its paths the test answers as
/// here, for a point off the plane by far less than the box tolerance and the margin, and a triangle
/// whose orientation rounding cannot turn (both checked here); the roundings of the products are some
/// 1e-14 of the margin.
int dntklFlatTriangleSide(const float* box, const double* h, const double* p0, const double* p1,
                          const double* p2, int axis);
/// dntklFlatTriangleSide on four-wide registers, the three edges and the area side by side: the same
/// numbers, the same answer. Only where dntkl::HasFourWideDoubles holds.
int dntklFlatTriangleSideWide(const float* box, const double* h, const double* p0, const double* p1,
                              const double* p2, int axis);
