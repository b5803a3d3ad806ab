// The geometry toolkit of the thickness library: predicates and measures on raw triples
// (three doubles), triangles, boxes (min x, y, z, max x, y, z), rays, planes and polygons.
// Lengths are in the units of the body coordinates; the tolerances are absolute.
#pragma once

#include "thickness/model/dntklPtrList.h"
#include "thickness/model/dntklTolerances.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

class dntklLibBody;
class dntklLibFacet;

namespace dntkl {

/// Length of a vector.
double VectorLength(const double* v);
/// Divides v by its length and answers 1; 0 and v unchanged when the length is exactly 0.
int NormaliseVector(double* v);
/// a . b; 0 when either is missing.
double DotProduct(const double* a, const double* b);
/// Unit a x b after zeroing components below 1e-5; 0 and out unchanged when that is zero.
int UnitCross(const double* a, const double* b, double* out);
/// |a - b|; 0 when either is missing.
double PointDistance(const double* a, const double* b);
/// 1 when s + 1e-5 exceeds |a - b|^2.
int IsWithinSquaredDistance(const double* a, const double* b, double s);
/// normalise(a + b).
void NormalBisector(const double* a, const double* b, double* out);
/// Replaces p by (row0 . p, row1 . p, row2 . p).
void TransformByRows(double* p, const double* row0, const double* row1, const double* row2);
/// v rotated by angle (radians) about the axis, which is normalised in place; 0 and v unchanged for a
/// zero axis.
int RotateAboutAxis(const double* v, double angle, double* axis, double* out);
/// Degrees between two vectors, with the near-equal, opposite and zero-length answers.
double AngleBetween(const double* a, const double* b);
/// 1 when two facets at p and q with normals m and k face each other.
int NormalsConverge(const double* p, const double* m, const double* q, const double* k);
/// 1 when a, b and c lie on one line.
int IsCollinear(const double* a, const double* b, const double* c);
/// Side of q against the plane (p, n): -1, 0 (within 1e-8) or 1.
int PlaneSide(const double* p, const double* n, const double* q);
/// Largest and smallest of count values, both starting at the first.
void MinMaxOfValues(int count, const double* values, double& max, double& min);
/// Largest of count values; 0 when count is below 1.
double MaxOfValues(int count, const double* values);
/// Smallest of count values; 0 when count is below 1.
double MinOfValues(int count, const double* values);

/// Mean of the three corners.
void TriangleCentroid(const double* a, const double* b, const double* c, double* out);
/// Box of the three corners. Inline: the grids and boxes take it for every facet.
inline void TriangleBox(const double* a, const double* b, const double* c, double* box) {
    for (int i = 0; i < 3; ++i) {
        box[i] = std::min({a[i], b[i], c[i]});
        box[i + 3] = std::max({a[i], b[i], c[i]});
    }
}
/// Centre of the inscribed circle; a itself for a triangle of no perimeter.
void TriangleIncentre(const double* a, const double* b, const double* c, double* out);
/// Centre of the circumscribed circle; the midpoint of bc for a triangle without one.
void TriangleCircumcentre(const double* a, const double* b, const double* c, double* out);
/// Squared distance from p to the triangle and the closest point (optional).
double PointTriangleDistanceSquared(const double* p, const double* a, const double* b, const double* c,
                                    double* closest);
/// 1 when the triangle comes within r of p.
int IsTriangleWithinRadius(const double* p, double r, const double* a, const double* b, const double* c);
/// Lowers best to the distance of the triangle when it is closer than best - margin.
int IsCloserToTriangle(const double* p, const double* a, const double* b, const double* c, double& best,
                       double margin);
/// Hit of a ray on a triangle: 1 with the squared hit length.
int RayTriangleHit(const double* origin, const double* dir, const double* a, const double* b, const double* c,
                   const double* normal, double& squared);
/// Angle-sum point-in-triangle test with a 1e-5 box pre-test.
int IsPointInTriangle(const double* p, const double* a, const double* b, const double* c);
/// IsPointInTriangle for a point the caller has found inside the triangle's box widened by 1e-5, as
/// the pre-test widens it: the same answer without taking the box again.
int IsPointInTriangleWithinBox(const double* p, const double* a, const double* b, const double* c);
/// The shortcut IsPointInTriangleWithinBox takes before the angle sum: 0 or 1 where the edges decide
/// the sum's answer, -1 where the sum must be taken. It compares distances from the edges; with
/// `squaredFirst` it first compares their squares, without roots or divisions, and keeps that answer
/// where every comparison is clear by far more than rounding, which the distances then give too.
int PointInTriangleByEdgeSides(const double* p, const double* a, const double* b, const double* c,
                               bool squaredFirst);
/// The squares' part of that shortcut alone: 0, 1 or -1 where the squares decide, -2 where they leave
/// the answer to the distances. With `wide`, on four-wide registers where the processor has them (the
/// shortcut's own choice), else a number at a time; both forms answer alike on every input.
int EdgeSidesBySquares(const double* p, const double* a, const double* b, const double* c, bool wide);
/// Whether the processor has the four-wide double registers (AVX2) EdgeSidesBySquaresWide runs on.
bool HasFourWideDoubles();
/// EdgeSidesBySquares on four-wide registers, for callers that test many triangles: only where
/// HasFourWideDoubles holds. An answer of 0 or 1 is IsPointInTriangleWithinBox's.
int EdgeSidesBySquaresWide(const double* p, const double* a, const double* b, const double* c);
/// Of the entries from `entry` up to `end`, the first whose box holds the point strictly inside on every
/// axis (`end` for none): entry e's box is the six floats from `boxes` + stride e (records of `stride`
/// floats, at least six, each starting with its box), its low corner then its high one, each widened to
/// double for the comparison. With `wide`, four-wide where the processor has it; both forms read the
/// boxes alone and answer alike on every input.
const std::uint32_t* NextBoxHolding(const float* boxes, std::size_t stride, const std::uint32_t* entry,
                                    const std::uint32_t* end, const double* p, bool wide);
/// Whether p lies strictly inside the triangle's box (TriangleBox) grown by 1e-5 (IsPointInBox), on the
/// same numbers. With `wide`, four-wide where the processor has it; both forms answer alike on every
/// input, a coordinate not a number included.
bool IsPointInTriangleBox(const double* p, const double* a, const double* b, const double* c, bool wide);
/// IsPointInTriangleBox four-wide, for callers that test many triangles: only where HasFourWideDoubles
/// holds.
bool IsPointInTriangleBoxWide(const double* p, const double* a, const double* b, const double* c);
/// IsPointInTriangleBoxWide, then EdgeSidesBySquaresWide where the box holds the point, in one call: 0
/// where the box turns the point away, else the squares' answer. Only where HasFourWideDoubles holds.
int TriangleBoxThenEdgeSidesWide(const double* p, const double* a, const double* b, const double* c);
/// NextBoxHolding four-wide, for callers that scan many boxes: only where HasFourWideDoubles holds.
const std::uint32_t* NextBoxHoldingWide(const float* boxes, std::size_t stride, const std::uint32_t* entry,
                                        const std::uint32_t* end, const double* p);
/// Angle-sum point-in-triangle test with the given box tolerance and a 0.02 angle slack.
int IsPointInTriangleTol(const double* p, const double* a, const double* b, const double* c, double tol);
/// Edge-side point-in-triangle test against the triangle's normal.
int IsPointInTriangleByEdges(const double* p, const double* a, const double* b, const double* c,
                             const double* normal);

/// Union of two boxes; of equal bounds, a's. Inline, as TriangleBox.
inline void BoxUnion(const double* a, const double* b, double* out) {
    for (int i = 0; i < 3; ++i) {
        out[i] = std::min(a[i], b[i]);
        out[i + 3] = std::max(a[i + 3], b[i + 3]);
    }
}
/// Union of the boxes of count bodies; all zeros without bodies.
void BodiesBox(const dntklLibBody* const* bodies, int count, double* out);
/// 2 (dx dy + dy dz + dz dx).
double BoxSurfaceArea(const double* box);
/// 1 when p lies strictly inside the box grown by tol. Inline: ray walks ask for every facet they test.
inline int IsPointInBoxTol(const double* p, const double* box, double tol) {
    for (int i = 0; i < 3; ++i)
        if (!(box[i] - tol < p[i] && p[i] < box[i + 3] + tol))
            return 0;
    return 1;
}
/// 1 when p lies strictly inside the box grown by 1e-5.
inline int IsPointInBox(const double* p, const double* box) {
    return IsPointInBoxTol(p, box, dntklLengthTolerance);
}
/// Whether p lies strictly inside the single-precision box (low corner, then high), each bound widened
/// to double for the comparison.
inline bool FloatBoxHolds(const float* box, const double* p) {
    return box[0] < p[0] && p[0] < box[3] && box[1] < p[1] && p[1] < box[4] && box[2] < p[2] && p[2] < box[5];
}
/// 1 when two boxes overlap or touch.
int DoesBoxMeetBox(const double* a, const double* b);
/// 1 when the solid sphere meets the solid box.
int SphereMeetsBox(const double* centre, double radius, const double* box);
/// 1 when the sphere's surface meets the solid box.
int SphereShellMeetsBox(const double* centre, double radius, const double* box);
/// 1 when the plane (point, normal) meets the box.
int PlaneMeetsBox(const double* point, const double* normal, const double* box);
/// 1 when the plane n . x + offset = 0 meets the box of half extents h centred at the origin.
int PlaneMeetsHalfBox(const double* n, double offset, const double* h);
/// Separating-axis triangle-box overlap with a 1e-8 slack in favour of overlap.
int TriangleMeetsBox(const double* box, const double* a, const double* b, const double* c);
/// 1 when a corner of the triangle lies in the box and the numbers are small enough (coordinates
/// within 32 of the box's centre, half extents within 32) that TriangleMeetsBox answers 1 whatever
/// its roundings; 0 when that is not certain. Far cheaper than the full test it stands in for.
int TriangleCornerMeetsBox(const double* box, const double* a, const double* b, const double* c);
/// What TriangleCornerMeetsBox takes of the box along one axis, from the box's bounds there and the
/// corners' coordinates along it, computed as TriangleMeetsBox computes them: whether the corners
/// about the box's centre and the half extent are within 32, which corners lie within the half extent
/// (bit k for corner k), and the first two edges about the centre. A grid whose cells share their
/// bounds along an axis takes these once per cell index.
struct CornerTestAxis {
    bool Small;
    unsigned Corners;
    double Edge0, Edge1;
};
inline CornerTestAxis CornerTestAlong(double low, double high, double a, double b, double c) {
    const double centre = (low + high) / 2.0, half = (high - low) / 2.0;
    const double qa = a - centre, qb = b - centre, qc = c - centre;
    // A NaN fails every comparison.
    CornerTestAxis axis;
    axis.Small = (half <= 32.0) & (std::fabs(qa) <= 32.0) & (std::fabs(qb) <= 32.0) & (std::fabs(qc) <= 32.0);
    axis.Corners = static_cast<unsigned>(std::fabs(qa) <= half) |
                   static_cast<unsigned>(std::fabs(qb) <= half) << 1 |
                   static_cast<unsigned>(std::fabs(qc) <= half) << 2;
    axis.Edge0 = qb - qa;
    axis.Edge1 = qc - qb;
    return axis;
}
/// TriangleCornerMeetsBox from what it takes of the box along its three axes.
inline bool CornerTestMeets(const CornerTestAxis& x, const CornerTestAxis& y, const CornerTestAxis& z) {
    if (!(x.Small && y.Small && z.Small && (x.Corners & y.Corners & z.Corners)))
        return false;
    // The normal (v1 - v0) x (v2 - v1); for a component in (0, 1e-8] the full test's plane check takes
    // the box's corner at +h on that axis, which is not the lowest along n: such triangles are left to
    // it.
    const double n0 = y.Edge0 * z.Edge1 - z.Edge0 * y.Edge1;
    const double n1 = z.Edge0 * x.Edge1 - x.Edge0 * z.Edge1;
    const double n2 = x.Edge0 * y.Edge1 - y.Edge0 * x.Edge1;
    return !(n0 > 0.0 && n0 <= dntklBoxTestTolerance) && !(n1 > 0.0 && n1 <= dntklBoxTestTolerance) &&
           !(n2 > 0.0 && n2 <= dntklBoxTestTolerance);
}
/// Nearest point of the box's boundary to p (box corners min and max); inside, p moved to the top face.
void NearestBoxBoundaryPoint(const double* p, const double* min, const double* max, double* out);

/// Ray parameter t of the plane n . x + offset = 0; 1 when t > 1e-5.
int RayPlaneParameter(const double* origin, const double* dir, const double* n, double offset, double& t);
/// Slab test of a ray against the box (slabs as wide as the box's full extents).
int DoesRayMeetBox(const double* origin, const double* dir, const double* box);
/// Foot of p on the line through a with unit direction d.
void ProjectOntoLine(const double* p, const double* a, const double* d, double* out);
/// Signed distance of p from the plane (a, n); writes the foot.
double ProjectOntoPlane(const double* p, const double* a, const double* n, double* foot);
/// Where the line through p with unit direction d leaves the sphere; 0 and out unchanged when the line
/// misses it.
int LineSphereIntersection(const double* centre, double radius, const double* p, const double* d,
                           double* out);
/// 0, 1 or 2 intersection points of two 2D segments.
int IntersectSegments2d(const double* p0, const double* p1, const double* q0, const double* q1, double* out,
                        double* out2);
/// Segment-plane intersection: 0 none, 1 inside, 2 at p0, 3 at p1, 4 segment in the plane.
int IntersectSegmentPlane(const double* p0, const double* p1, const double* planePoint, const double* n,
                          double* out, double tol);
/// 1 when p lies between a and b along their dominant axis (2D).
int IsPointOnSegment2d(const double* p, const double* a, const double* b);

/// Normal of a 3D polygon of count points; 0 when none can be found.
int PolygonNormal(const double* points, int count, double* out);
/// 1 when the 2D point lies inside or on the boundary of the 2D polygon.
int IsPointInPolygon2d(const double* points, int count, const double* p);
/// 1 when the point lies in the planar 3D polygon (projected along its normal's largest axis).
int IsPointInPlanarPolygon(const double* points, int count, const double* p);

/// Writes every facet as a closed polyline of four points to the caller's path (never a symbolic link);
/// 0 when the file cannot be written.
int WriteFacetPolylines(const dntklPtrList<dntklLibFacet>& facets, const char* path);

} // namespace dntkl

/// A plane with a 2D coordinate system.
class dntklPlaneFrame {
public:
    double XAxis[3] = {1.0, 0.0, 0.0};
    double YAxis[3] = {0.0, 1.0, 0.0};
    double Normal[3] = {0.0, 0.0, 1.0};
    double Origin[3] = {0.0, 0.0, 0.0};

    /// Frame whose y axis follows world z as closely as the normal allows.
    void SetFromNormal(const double* n, const double* o);
    /// Plane coordinates to space.
    void ToWorld(double u, double v, double* out) const;
    /// Space to plane coordinates (third coordinate 0).
    void ToPlane(const double* point, double* out) const;
};
