// Curve and surface kinds, parameter records and evaluation on the primitives' faces and edges.
#include "host/geometry/BrepTopology.h"
#include "host/geometry/GeometryQueries.h"
#include "host/geometry/SurfaceProjection.h"
#include "host/geometry/tests/Primitives.h"

#include <BRep_Tool.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace kv::host {
namespace {

// The expected kinds are multisets, so the order in which faces and edges are presented does not
// matter but the number of each kind does.
struct KindCase {
    const char* name;
    std::function<TopoDS_Shape()> make;
    std::multiset<int> surfaces;
    std::multiset<int> curves;
};

// Edges that the topology hides have no entry: the sphere and the torus list no curves, and the
// cone lists its base circle but not its seam line.
const KindCase kKinds[] = {
    {"Block",
     test::Block,
     {kSurfacePlane, kSurfacePlane, kSurfacePlane, kSurfacePlane, kSurfacePlane, kSurfacePlane},
     {kCurveLine, kCurveLine, kCurveLine, kCurveLine, kCurveLine, kCurveLine, kCurveLine, kCurveLine,
      kCurveLine, kCurveLine, kCurveLine, kCurveLine}},
    {"Cylinder",
     test::Cylinder,
     {kSurfaceCylinder, kSurfacePlane, kSurfacePlane},
     {kCurveCircle, kCurveCircle}},
    {"ConeWithApex", test::ConeWithApex, {kSurfaceCone, kSurfacePlane}, {kCurveCircle}},
    {"Sphere", test::Sphere, {kSurfaceSphere}, {}},
    {"Torus", test::Torus, {kSurfaceTorus}, {}},
};

TEST(GeometryQueries, SurfaceAndCurveKindsOfThePrimitives) {
    for (const KindCase& c : kKinds) {
        // Adds the shape's name to any failure inside the loop, which is needed because all shapes
        // run within one test.
        SCOPED_TRACE(c.name);
        const BrepTopology topology(c.make());
        std::multiset<int> surfaces, curves;
        for (const PresentedFace& f : topology.Faces())
            surfaces.insert(IdentifySurface(BRep_Tool::Surface(f.face)));
        for (const PresentedEdge& e : topology.Edges()) {
            // The curve's range is demanded by the BRep_Tool call but plays no part in identifying
            // the kind.
            double first, last;
            curves.insert(IdentifyCurve(BRep_Tool::Curve(e.edge, first, last)));
        }
        EXPECT_EQ(surfaces, c.surfaces);
        EXPECT_EQ(curves, c.curves);
    }
}

// Returns the geometry of the first presented face of the given kind, or a null handle. The handle
// is reference counted, so the surface outlives the topology and the temporary shape it came from.
Handle(Geom_Surface) SurfaceOfKind(const TopoDS_Shape& shape, int kind) {
    const BrepTopology topology(shape);
    for (const PresentedFace& f : topology.Faces()) {
        if (IdentifySurface(BRep_Tool::Surface(f.face)) == kind)
            return BRep_Tool::Surface(f.face);
    }
    return nullptr;
}

TEST(GeometryQueries, ConeAxisPointsTowardItsApex) {
    const Handle(Geom_Surface) cone = SurfaceOfKind(test::ConeWithApex(), kSurfaceCone);
    ASSERT_FALSE(cone.IsNull());
    double p[8];
    ASSERT_TRUE(ConeParams(cone, p));
    // The half-angle has to be positive, so that the direction toward the apex is carried by the
    // axis and not by the angle's sign.
    EXPECT_GT(p[7], 0);
    // Distance along the axis from the reference point to the apex: the radius there divided by
    // the tangent of the half-angle. A radius of 2 at 45° would give 2. Following the axis by this
    // much must land on the apex; an axis pointing the other way would miss it.
    const double reach = std::fabs(p[6] / std::tan(p[7]));
    // The apex of the test cone is at (1, 2, 13).
    EXPECT_NEAR(p[0] + p[3] * reach, 1, 1e-9);
    EXPECT_NEAR(p[1] + p[4] * reach, 2, 1e-9);
    EXPECT_NEAR(p[2] + p[5] * reach, 13, 1e-9);
    EXPECT_NEAR(p[5], 1, 1e-12);
}

TEST(GeometryQueries, AnalyticSurfaceParameters) {
    // The array sizes match the records: a point and an axis direction fill six values, with the
    // radius or radii after them. The sphere needs no axis, so its radius follows its centre at
    // index 3.
    double cyl[7], sph[4], tor[8];
    ASSERT_TRUE(CylinderParams(SurfaceOfKind(test::Cylinder(), kSurfaceCylinder), cyl));
    EXPECT_DOUBLE_EQ(cyl[6], 5);
    EXPECT_DOUBLE_EQ(cyl[5], 1);
    ASSERT_TRUE(SphereParams(SurfaceOfKind(test::Sphere(), kSurfaceSphere), sph));
    EXPECT_DOUBLE_EQ(sph[3], 5);
    ASSERT_TRUE(TorusParams(SurfaceOfKind(test::Torus(), kSurfaceTorus), tor));
    // For the torus the major radius comes first, 10, and then the minor one, 2.
    EXPECT_DOUBLE_EQ(tor[6], 10);
    EXPECT_DOUBLE_EQ(tor[7], 2);
    double plane[6];
    // Asking for the wrong kind is answered with false, so callers can probe a surface without
    // identifying it beforehand.
    EXPECT_FALSE(PlaneParams(SurfaceOfKind(test::Sphere(), kSurfaceSphere), plane));
}

TEST(GeometryQueries, CircleEdgesSpanAFullTurnAndEvaluateOnTheirCircle) {
    const BrepTopology topology(test::Cylinder());
    for (const PresentedEdge& e : topology.Edges()) {
        double first, last;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(e.edge, first, last);
        // With no vertex to split it, each circle is one edge whose range is a complete period.
        EXPECT_NEAR(last - first, 2 * M_PI, 1e-12);
        double circle[7];
        ASSERT_TRUE(CircleParams(curve, circle));
        EXPECT_DOUBLE_EQ(circle[6], 5);
        std::vector<double> values;
        // Asks for the point and the first derivative: values 0 to 2 are the point, 3 to 5 the
        // derivative.
        ASSERT_TRUE(EvaluateCurve(curve, 0.3, 1, &values));
        EXPECT_NEAR(std::hypot(values[0] - circle[0], values[1] - circle[1]), 5, 1e-12);
        EXPECT_NEAR(std::hypot(values[3], values[4]), 5, 1e-12); // |C'| = r
        double point[3], t;
        // The target lies in the circle's own plane at x = 20. The nearest point of a circle of
        // radius 5 around the axis is (5, 0), 15 away.
        const double target[3] = {20, 0, circle[2]};
        ASSERT_TRUE(ClosestPointOnCurve(curve, first, last, target, point, &t));
        EXPECT_NEAR(point[0], 5, 1e-9);
        EXPECT_NEAR(point[1], 0, 1e-9);
    }
}

TEST(GeometryQueries, BSplineRecordRoundTripsThroughItsPackedLayout) {
    // The array is a reference-counted OCCT object; the handle made from it for the interpolation
    // takes over its lifetime, so there is no delete.
    auto points = new TColgp_HArray1OfPnt(1, 5);
    for (int i = 1; i <= 5; ++i)
        points->SetValue(i, gp_Pnt(i, i * i * 0.1, std::sin(i)));
    // The False asks for an open curve, which is why the periodic flag read from the record below
    // has to be 0.
    GeomAPI_Interpolate interpolate(points, Standard_False, 1e-9);
    interpolate.Perform();
    const Handle(Geom_BSplineCurve) spline = interpolate.Curve();
    std::vector<double> record;
    ASSERT_TRUE(BCurveRecord(spline, spline->FirstParameter(), spline->LastParameter(), &record));
    // Two integers are packed into each of the record's first two doubles: dimension and order,
    // then pole count and periodic flag.
    int dimension, order, count, periodic;
    UnpackInts(record[0], &dimension, &order);
    UnpackInts(record[1], &count, &periodic);
    EXPECT_EQ(dimension, 3);
    EXPECT_EQ(order, spline->Degree() + 1);
    EXPECT_EQ(count, spline->NbPoles());
    EXPECT_EQ(periodic, 0);
    // Two header values, order + count knots written out with repetition, and three coordinates a
    // pole. A cubic with 7 poles, for example, takes 2 + 4 + 7 + 21 = 34 doubles.
    EXPECT_EQ(record.size(), static_cast<size_t>(2 + order + count + 3 * count));
    const Handle(Geom_Curve) rebuilt = CurveFromBRecord(record.data(), record.size());
    ASSERT_FALSE(rebuilt.IsNull());
    // Both curves are compared at equal parameters, so the test covers the parameterisation and
    // not just the shape. The fractions include both ends of the range.
    for (double t : {0.0, 0.25, 0.5, 1.0}) {
        const double u = spline->FirstParameter() + t * (spline->LastParameter() - spline->FirstParameter());
        EXPECT_LT(rebuilt->Value(u).Distance(spline->Value(u)), 1e-12);
    }
    // A record shorter than its header says is refused, not read past its end.
    EXPECT_TRUE(CurveFromBRecord(record.data(), record.size() - 1).IsNull());
}

TEST(GeometryQueries, SurfaceEvaluationOrdersDerivativesUFirstAndReverseEvaluates) {
    const Handle(Geom_Surface) sphere = SurfaceOfKind(test::Sphere(), kSurfaceSphere);
    std::vector<double> values;
    // First derivatives in both directions give 2 × 2 = 4 vectors, and the normal comes last: 5 ×
    // 3 = 15 values. The u derivative starts at index 3, the v derivative at 6 and the normal at
    // 12.
    ASSERT_TRUE(EvaluateSurface(sphere, 0.4, 0.2, 1, 1, &values));
    ASSERT_EQ(values.size(), 15u);
    gp_Pnt p;
    gp_Vec du, dv;
    sphere->D1(0.4, 0.2, p, du, dv);
    EXPECT_NEAR(values[3], du.X(), 1e-12);
    EXPECT_NEAR(values[6], dv.X(), 1e-12);
    const gp_Vec normal(values[12], values[13], values[14]);
    // The sphere is centred on the origin, so the unit vector to a point is its outward normal,
    // and a dot product of 1 means the same direction and unit length.
    EXPECT_NEAR(normal.Dot(gp_Vec(p.XYZ()).Normalized()), 1, 1e-12); // outward for a sphere
    double u, v;
    const double at[3] = {p.X(), p.Y(), p.Z()};
    // Evaluating and then reversing has to return the parameters that were started from; (0.4,
    // 0.2) lies well away from the seam and the poles, where the answer would not be unique.
    ASSERT_TRUE(ReverseEvaluate(sphere, at, &u, &v));
    EXPECT_NEAR(u, 0.4, 1e-9);
    EXPECT_NEAR(v, 0.2, 1e-9);
}

TEST(GeometryQueries, ANormalAtAPoleIsTheLimitOfTheNormalsBesideIt) {
    const Handle(Geom_Surface) sphere = SurfaceOfKind(test::Sphere(), kSurfaceSphere);
    ASSERT_FALSE(sphere.IsNull());
    // The spline form has no analytic normal to fall back on at its poles.
    for (const Handle(Geom_Surface) & surface :
         {sphere, Handle(Geom_Surface)(GeomConvert::SurfaceToBSplineSurface(sphere))}) {
        double u0, u1, v0, v1;
        surface->Bounds(u0, u1, v0, v1);
        // The v bounds are the two poles. There the whole u range shrinks to one point and the u
        // derivative vanishes, so the cross product of the derivatives gives no normal.
        for (double v : {v0, v1}) {
            // Different u values at a pole all name the same point, and each has to give the same
            // normal.
            for (double t : {0.0, 0.3, 0.7}) {
                std::vector<double> values;
                ASSERT_TRUE(EvaluateSurface(surface, u0 + t * (u1 - u0), v, 0, 0, &values));
                const gp_Vec point(values[0], values[1], values[2]), normal(values[3], values[4], values[5]);
                // The point divided by the radius 5 is the unit outward direction, so the product
                // is 1 only for a unit normal that points outward.
                EXPECT_NEAR(normal.Dot(point / 5.0), 1.0, 1e-9) << v << " " << t; // outward, unit
            }
        }
    }
}

/// A wavy open cubic patch over [0, 1] × [0, 1] with an inner knot at u = 0.3.
Handle(Geom_Surface) WavyPatch() {
    // Five poles in u and four in v. The sine and cosine heights leave no symmetry that could hide
    // swapped directions.
    TColgp_Array2OfPnt poles(1, 5, 1, 4);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 4; ++j)
            poles(i, j) = gp_Pnt(2.0 * i, 3.0 * j, std::sin(i) + 0.5 * std::cos(j));
    TColStd_Array1OfReal uKnots(1, 3), vKnots(1, 2);
    // Multiplicities have to add up to poles + degree + 1: 4 + 1 + 4 = 9 for five poles in u, 4 +
    // 4 = 8 for four in v. The fourfold end knots make the patch reach its border poles.
    TColStd_Array1OfInteger uMults(1, 3), vMults(1, 2);
    uKnots(1) = 0, uKnots(2) = 0.3, uKnots(3) = 1;
    uMults(1) = 4, uMults(2) = 1, uMults(3) = 4;
    vKnots(1) = 0, vKnots(2) = 1;
    vMults(1) = 4, vMults(2) = 4;
    return new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 3, 3);
}

/// The point of the surface at (u, v), moved `off` along its normal.
gp_Pnt Beside(const Handle(Geom_Surface) & surface, double u, double v, double off) {
    // With `off` at 0 this is the surface point itself. The two derivatives must not be parallel
    // or zero, since their cross product is normalised even then.
    gp_Pnt p;
    gp_Vec du, dv;
    surface->D1(u, v, p, du, dv);
    return p.Translated(du.Crossed(dv).Normalized() * off);
}

TEST(GeometryQueries, SeededProjectionAgreesWithTheFullOneOrLeavesItTheAnswer) {
    const Handle(Geom_Surface) patch = WavyPatch();
    // A full turn turned into a spline: closed in u, so u = 0 and u = 2π are the same points in
    // space.
    const Handle(Geom_Surface) tube = GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(
        new Geom_CylindricalSurface(gp_Ax3(), 5), 0.0, 2 * M_PI, 0.0, 10.0));
    // The seeded answer is expected for points on a spline, its borders and corners included, or
    // within a tiny distance of it. It is expected to decline for surfaces that are not splines,
    // for points 0.4 off the patch or past its border, and on the seam of the closed tube, where
    // two u values fit the same point.
    struct Case {
        const char* name;
        Handle(Geom_Surface) surface;
        gp_Pnt point;
        bool seeded; ///< the seeded projection answers (else the full one does)
    } cases[] = {
        {"plane", new Geom_Plane(gp_Pln()), gp_Pnt(1, 2, 3), false},
        {"cylinder", new Geom_CylindricalSurface(gp_Ax3(), 5), gp_Pnt(7, 1, 2), false},
        {"spline inside", patch, Beside(patch, 0.62, 0.41, 0), true},
        {"spline beside the inner knot", patch, Beside(patch, 0.3, 0.77, 1e-9), true},
        {"spline near a border", patch, Beside(patch, 1e-7, 0.5, 0), true},
        {"spline on a border", patch, Beside(patch, 1, 0.25, 0), true},
        {"spline corner", patch, Beside(patch, 0, 1, 0), true},
        {"off the spline", patch, Beside(patch, 0.5, 0.5, 0.4), false},
        {"beyond the spline's border", patch, Beside(patch, 1, 0.5, 0).Translated(gp_Vec(3, 0, 0)), false},
        {"closed spline inside", tube, Beside(tube, 2.0, 4.0, 0), true},
        {"closed spline on its seam", tube, Beside(tube, 0, 4.0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfaceProjection projection(c.surface);
        const double p[3] = {c.point.X(), c.point.Y(), c.point.Z()};
        double u = 0, v = 0, fu = 0, fv = 0, su = 0, sv = 0;
        // `Parameters` is what callers use; the full and the seeded projection are asked
        // separately to find out which of the two it passed on.
        ASSERT_TRUE(projection.Parameters(p, &u, &v));
        ASSERT_TRUE(projection.FullParameters(p, &fu, &fv));
        EXPECT_EQ(projection.SeededParameters(p, &su, &sv), c.seeded);
        if (c.seeded) {
            // Exact equality is intended: the combined answer has to be the seeded one itself.
            // Against the full projection only closeness is required, as the two get there by
            // different calculations.
            EXPECT_EQ(u, su);
            EXPECT_EQ(v, sv);
            EXPECT_NEAR(u, fu, 1e-9);
            EXPECT_NEAR(v, fv, 1e-9);
        } else {
            // When the seed declines, the combined answer has to be the full projection's, bit for
            // bit; `su` and `sv` are not looked at.
            EXPECT_EQ(u, fu);
            EXPECT_EQ(v, fv);
        }
    }
    // On a small spline quarter cylinder the full projection of a point on the border u = pi/2
    // answers the opposite border, 7 mm away; the seeded one answers the point itself.
    const Handle(Geom_Surface) quarter =
        GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(
            new Geom_CylindricalSurface(gp_Ax3(), 0.005), 0.0, M_PI / 2, 0.0, 0.005));
    // The point is (0, 0.005) in plan and the opposite border is at (0.005, 0), so the distance
    // between them is 0.005 · √2 ≈ 0.00707. Halfway up the height, it is well away from the
    // corners.
    const gp_Pnt onBorder = quarter->Value(M_PI / 2, 0.0025);
    const double p[3] = {onBorder.X(), onBorder.Y(), onBorder.Z()};
    double u = 0, v = 0;
    ASSERT_TRUE(SurfaceProjection(quarter).Parameters(p, &u, &v));
    EXPECT_NEAR(u, M_PI / 2, 1e-12);
    EXPECT_NEAR(v, 0.0025, 1e-12);
}

} // namespace
} // namespace kv::host
