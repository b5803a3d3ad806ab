// The grid recogniser: its sample grid and point-set fits, and its tests on spline copies of
// analytic patches, extrusions of an ellipse and a surface that cannot be evaluated.
#include "MIL/KV/MDL/SrRecognizer.h"
#include "MIL/KV/MDL/SrRecognizerHandle.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MDL/tests/SrTestBodies.h"
#include "MIL/SrAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Every evaluation fails; the parameter box is the unit square.
class DeadSurface : public SrSurfaceTrait {
public:
    // Returns the failure code and leaves the outputs as they were.
    int Evaluate(double, double, mil_vector*, int*, mil_vector*, mil_vector*, mil_vector*, mil_vector*,
                 mil_vector*) const override {
        return 1;
    }
    // The range succeeds, so a grid can still be laid out over the square, and the failures come
    // from the evaluations at its nodes.
    int ParamRange(double* low, double* high) const override {
        low[0] = low[1] = 0.0;
        high[0] = high[1] = 1.0;
        return 0;
    }
    int SplineSizes(int*, int*, int*, int*, int*) const override { return 1; }
    int SplineData(int*, int*, int*, int*, int*, int*, int*, int*, double*, int*, double*, int*, mil_vector*,
                   double*) const override {
        return 1;
    }
};

// The wall of an ellipse (semi-axes 0.02, 0.01) extruded 0.03 along z with its section shrinking
// at the draft angle: each point moves along z and inwards along the ellipse's normal, so every
// surface normal makes the same angle with z. Derivatives by central differences.
class DraftedEllipse : public SrSurfaceTrait {
public:
    // The slope is the inward shift per unit of z. At 5 degrees it is about 0.0875, so the top
    // edge at v = 0.03 lies about 0.0026 inside the base. That is less than the ellipse's smallest
    // radius of curvature, 0.01 * 0.01 / 0.02 = 0.005, so the section does not fold over itself.
    explicit DraftedEllipse(double draft) : slope_(std::tan(draft)) {}
    int Evaluate(double u, double v, mil_vector* point, int* order, mil_vector* du, mil_vector* dv,
                 mil_vector* duu, mil_vector* dvv, mil_vector* duv) const override {
        // One step serves both u, an angle, and v, a length. Nodes on the border of the box step
        // outside it by h, which works because At is a plain formula with no range check.
        const double h = 1e-4;
        auto diff = [](const mil_vector& a, const mil_vector& b, double s) {
            return mil_vector{(a.x - b.x) * s, (a.y - b.y) * s, (a.z - b.z) * s};
        };
        auto second = [h](const mil_vector& a, const mil_vector& m, const mil_vector& b) {
            return mil_vector{(a.x - 2 * m.x + b.x) / (h * h), (a.y - 2 * m.y + b.y) / (h * h),
                              (a.z - 2 * m.z + b.z) / (h * h)};
        };
        // The point and the five derivative pointers are written without a test, so callers must
        // supply them; order alone may be null.
        const mil_vector p = At(u, v);
        *point = p;
        if (order)
            *order = 2;
        *du = diff(At(u + h, v), At(u - h, v), 0.5 / h);
        *dv = diff(At(u, v + h), At(u, v - h), 0.5 / h);
        *duu = second(At(u + h, v), p, At(u - h, v));
        *dvv = second(At(u, v + h), p, At(u, v - h));
        // The mixed derivative needs the four diagonal neighbours: the two where u and v move the
        // same way count as plus, the other two as minus.
        const mil_vector a = At(u + h, v + h), b = At(u + h, v - h), c = At(u - h, v + h),
                         d = At(u - h, v - h);
        *duv = {(a.x - b.x - c.x + d.x) / (4 * h * h), (a.y - b.y - c.y + d.y) / (4 * h * h),
                (a.z - b.z - c.z + d.z) / (4 * h * h)};
        return 0;
    }
    int ParamRange(double* low, double* high) const override {
        low[0] = 0.0;
        low[1] = 0.0;
        high[0] = 1.5; // a part of the wall: the grid's ends must not meet
        high[1] = 0.03;
        return 0;
    }
    int SplineSizes(int*, int*, int*, int*, int*) const override { return 1; }
    int SplineData(int*, int*, int*, int*, int*, int*, int*, int*, double*, int*, double*, int*, mil_vector*,
                   double*) const override {
        return 1;
    }

private:
    // (nx, ny) / n is the outward unit normal of the ellipse at u, and subtracting v * slope_
    // times it moves the point inwards. At u = 0 the normal is (1, 0), so the point is (0.02 - v *
    // slope_, 0, v).
    mil_vector At(double u, double v) const {
        const double a = 0.02, b = 0.01;
        const double nx = b * std::cos(u), ny = a * std::sin(u), n = std::sqrt(nx * nx + ny * ny);
        return {a * std::cos(u) - v * slope_ * nx / n, b * std::sin(u) - v * slope_ * ny / n, v};
    }
    double slope_;
};

// A recogniser over the spline copy of body's first face of the MIL kind.
struct Patch {
    // The order of the members matters: they are destroyed in reverse, so the recogniser goes
    // before the adapter it was built over, and the adapter before the body its surface came from.
    MDLBody copy;
    std::unique_ptr<SrAppSurface> adapter;
    std::unique_ptr<SrRecognizer> recognizer;

    // A constructor cannot use the fatal ASSERT macros, so a missing surface is reported here as a
    // failure and the construction still goes on.
    Patch(const MDLBody& body, int kind) {
        const MDLSurface surface = sr_test::SplineSurfaceOfKind(body, kind, &copy);
        EXPECT_NE(surface, nullptr);
        adapter = std::make_unique<SrAppSurface>(surface);
        recognizer = std::make_unique<SrRecognizer>(SrBuildSampleGrid(adapter.get()));
    }
    // Casts away const so that tests can work on the grid directly. It dereferences the
    // recogniser's pointer, so the recogniser must still hold its grid.
    SrSampleGrid& Grid() { return const_cast<SrSampleGrid&>(*recognizer->Grid()); }
};

double Dot(const mil_vector& a, const mil_vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length(const mil_vector& a) {
    return std::sqrt(Dot(a, a));
}

// The analysis state is shared between tests. Resetting it on both sides keeps a test from seeing
// what an earlier one left, and from leaving anything behind itself.
class SrGrid : public ::testing::Test {
protected:
    void SetUp() override { SrResetAnalysis(); }
    void TearDown() override { SrResetAnalysis(); }
};

TEST_F(SrGrid, PlanarPatchHasOneNormalAndNoCurvature) {
    Patch plane(mdl_test::Block(), MIL_SURFACE_PLANE);
    SrSampleGrid& grid = plane.Grid();
    // The grid is 10 by 10, so indices run from 0 to 9 and Node(9, 9) is the far corner.
    ASSERT_EQ(grid.rows * grid.columns, 100);
    EXPECT_EQ(grid.order, 2);
    EXPECT_TRUE(grid.CollectNormals().AllEqual(1e-9));
    EXPECT_EQ(grid.CollectNormals().Count(), 100);
    for (const SrGridNode& node : grid.nodes) {
        EXPECT_NEAR(node.k1, 0.0, 1e-9);
        EXPECT_NEAR(node.k2, 0.0, 1e-9);
        // Values at or above the ceiling are passed over here, so a node may carry such a value
        // without failing the test.
        if (node.gauss < sr_curvature_ceiling) {
            EXPECT_NEAR(node.gauss, 0.0, 1e-9);
        }
    }
    // Both ends of each parameter interval are sampled.
    EXPECT_EQ(grid.Node(0, 0).u, grid.first.low);
    EXPECT_EQ(grid.Node(9, 9).v, grid.second.high);
}

TEST_F(SrGrid, CylinderSectionsAreCirclesAndItsNormalsAUnitCircle) {
    Patch cylinder(mdl_test::Cylinder(), MIL_SURFACE_CONE);
    SrSampleGrid& grid = cylinder.Grid();
    // Line(s, i) names the circular sections and Line(1 - s, i) the straight rulings. The patch
    // may have its straight direction in either parameter, so the test asks the grid and does not
    // assume one.
    const int s = grid.StraightDirection();
    for (int i = 0; i < grid.LineCount(s); ++i) {
        double radius = 0.0;
        EXPECT_TRUE(grid.FitLineCircle(SrGridLineRef::Line(s, i), nullptr, nullptr, &radius)) << i;
        EXPECT_NEAR(radius, 0.01, 1e-9);
    }
    EXPECT_FALSE(grid.FitLineCircle(SrGridLineRef::Line(1 - s, 0)));
    EXPECT_TRUE(grid.FitLineStraight(SrGridLineRef::Line(1 - s, 0)));
    mil_vector centre{}, normal{};
    double radius = 0.0;
    // Unit normals are treated as points about the origin. On a cylinder they are square to the
    // axis, so they lie on a circle of radius 1 centred at the origin. On a cone of half angle h
    // the circle would shrink to radius cos h and its centre would move off the origin by sin h.
    ASSERT_TRUE(grid.CollectNormals().FitCircle(&centre, &normal, &radius));
    EXPECT_NEAR(Length(centre), 0.0, 1e-9);
    EXPECT_NEAR(radius, 1.0, 1e-9);
    // The fitted circle's normal may point either way along the axis.
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-9);
}

TEST_F(SrGrid, PatchReachingAPoleHasADegenerateLine) {
    Patch sphere(mdl_test::CylinderBulgeSphere(), MIL_SURFACE_SPHERE);
    SrSampleGrid& grid = sphere.Grid();
    // At a pole a whole boundary line shrinks to one point. The pole may sit on any of the four
    // sides, depending on how the copy is parametrised, so the four are added up and one is
    // enough.
    int degenerate = 0;
    for (int direction : {0, 1})
        for (int side : {0, 1})
            degenerate += grid.IsLineDegenerate(grid.Boundary(direction, side));
    EXPECT_GE(degenerate, 1);
}

TEST_F(SrGrid, FailedNodesCarryTheUndefinedMarker) {
    const DeadSurface dead;
    // Building does not fail when the evaluations do: the grid comes back with its nodes marked.
    // It is later handed to the recogniser, and the test does not delete it.
    SrSampleGrid* grid = SrBuildSampleGrid(&dead);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->order, -1);
    for (const SrGridNode& node : grid->nodes) {
        EXPECT_EQ(node.order, -1);
        EXPECT_EQ(node.k1, sr_curvature_undefined);
        EXPECT_EQ(node.k2, sr_curvature_undefined);
        EXPECT_EQ(node.gauss, sr_curvature_undefined);
    }
    // Failed nodes add nothing to the list, so it is empty and does not hold 100 zero vectors.
    EXPECT_EQ(grid->CollectNormals().Count(), 0);
    // Every line of failed nodes is one point.
    EXPECT_TRUE(grid->IsLineDegenerate(SrGridLineRef::Line(1, 3)));

    // The recogniser answers no to everything and frees cleanly.
    SrRecognizer recognizer(grid);
    EXPECT_FALSE(recognizer.IsPlane());
    EXPECT_FALSE(recognizer.IsExtrusion());
    EXPECT_FALSE(recognizer.IsCone());
    EXPECT_FALSE(recognizer.IsCylinder());
    EXPECT_FALSE(recognizer.IsRevolution());
    EXPECT_FALSE(recognizer.IsSphere());
    EXPECT_FALSE(recognizer.IsTorus());
    EXPECT_FALSE(recognizer.IsCurvatureProportional());
    EXPECT_FALSE(recognizer.IsGaussianFlat());
    EXPECT_FALSE(recognizer.SplineKnotProfile());
    recognizer.Release();
    // A second Release must not free the grid again, and neither must the destructor that runs
    // after it.
    recognizer.Release();
}

TEST_F(SrGrid, PointFitsTiesAndRadiusLimit) {
    // Two points farther than the rest by less than 1e-6 from the first: the earlier is taken.
    SrPointList list;
    list.points = {{0, 0, 0}, {1, 0, 0}, {0, 1.0000005, 0}, {0.5, 0.5, 0}};
    // The distances are 0, 1, 1.0000005 and about 0.707. A plain maximum would pick index 2, but
    // its lead of 5e-7 is inside the tie margin, so index 1 stays.
    EXPECT_EQ(list.FarthestFromPoint({0, 0, 0}), 1);
    // An empty list has no index to give and answers -1.
    EXPECT_EQ(SrPointList().FarthestFromPoint({0, 0, 0}), -1);

    // Points on a circle of radius 2e6 are no circle; the same arc shape at radius 2 is.
    SrPointList huge, small;
    // The large circle's points are 2e6 * 1e-7 = 0.2 apart. Over the 0.8 of arc they leave the
    // tangent by only about 1.6e-7. The small circle's points span 1.2 radians, which is clearly
    // bent.
    for (int i = 0; i < 5; ++i) {
        const double a = 1e-7 * i;
        huge.points.push_back({2e6 * std::cos(a), 2e6 * std::sin(a), 0});
        small.points.push_back({2 * std::cos(0.3 * i), 2 * std::sin(0.3 * i), 0});
    }
    EXPECT_FALSE(huge.FitCircle(nullptr, nullptr, nullptr));
    double radius = 0.0;
    EXPECT_TRUE(small.FitCircle(nullptr, nullptr, &radius));
    EXPECT_NEAR(radius, 2.0, 1e-12);
    EXPECT_TRUE(small.FitPlane(nullptr, nullptr));
    // Points that fit a circle also fit its plane, but this arc bends too much to pass as a line.
    EXPECT_FALSE(small.FitLine(nullptr, nullptr));

    SrValueList values;
    // An empty list is not near its mean, and its mean is 0, not the result of a division by zero.
    EXPECT_FALSE(values.AllNearMean(0.1));
    EXPECT_EQ(values.Mean(), 0.0);
    // The mean is 1 and the largest deviation 0.05, so a tolerance of 0.1 passes and 0.01 fails.
    // The value 1.05 is what breaks the upper bound of 1.
    values.values = {1.0, 1.05, 0.95};
    EXPECT_TRUE(values.AllNearMean(0.1));
    EXPECT_FALSE(values.AllNearMean(0.01));
    EXPECT_TRUE(values.AllAtLeast(0.0));
    EXPECT_FALSE(values.AllAtMost(1.0));
}

TEST_F(SrGrid, PlanePatch) {
    Patch plane(mdl_test::Block(), MIL_SURFACE_PLANE);
    SrPlaneResult result;
    ASSERT_TRUE(plane.recognizer->IsPlane(&result));
    // Ten samples have no exact middle, so index 5 stands in for it. The comparison is exact
    // because the result should carry that node's point unchanged, not a fitted one.
    const SrGridNode& middle = plane.Grid().Node(5, 5);
    EXPECT_EQ(result.point.x, middle.point.x);
    EXPECT_NEAR(Length(result.normal), 1.0, 1e-9);
    // A plane could be swept or revolved in many ways, so the more general tests refuse it. Its
    // Gaussian curvature is still flat.
    EXPECT_FALSE(plane.recognizer->IsExtrusion());
    EXPECT_FALSE(plane.recognizer->IsRevolution());
    EXPECT_FALSE(plane.recognizer->IsCurvatureProportional());
    EXPECT_TRUE(plane.recognizer->IsGaussianFlat());
}

TEST_F(SrGrid, CylinderPatch) {
    Patch cylinder(mdl_test::Cylinder(), MIL_SURFACE_CONE);
    SrRecognizer& r = *cylinder.recognizer;
    EXPECT_FALSE(r.IsPlane());
    SrExtrusionResult extrusion;
    ASSERT_TRUE(r.IsExtrusion(&extrusion));
    EXPECT_NEAR(extrusion.half_angle, 0.0, 1e-9);
    EXPECT_TRUE(extrusion.planar_profile);
    SrConeResult cone;
    // A cylinder counts as a cone with a half angle of about zero. It does not work the other way:
    // a true cone is refused by IsCylinder. Code that tells the two apart must therefore look at
    // the angle or ask for the cylinder first.
    ASSERT_TRUE(r.IsCone(&cone));
    EXPECT_LT(cone.half_angle, mil_pos_tol);
    EXPECT_NEAR(cone.radius, 0.01, 1e-9);
    SrCylinderResult cylinder_result;
    ASSERT_TRUE(r.IsCylinder(&cylinder_result));
    EXPECT_NEAR(std::fabs(cylinder_result.axis.z), 1.0, 1e-9);
    // The centre may lie anywhere along the z axis, so z is not compared.
    EXPECT_NEAR(cylinder_result.centre.x, 0.0, 1e-9);
    EXPECT_NEAR(cylinder_result.centre.y, 0.0, 1e-9);
}

TEST_F(SrGrid, ConePatchGivesItsHalfAngleAndAnAxisFromTheApexSide) {
    Patch cone(mdl_test::Cone(), MIL_SURFACE_CONE);
    SrConeResult result;
    ASSERT_TRUE(cone.recognizer->IsCone(&result));
    // The base radius is 0.01 and the height 0.02, so the tangent of the half angle is 0.5.
    EXPECT_NEAR(result.half_angle, std::atan(0.5), 1e-7);
    // The apex is at y 0.02, the base at y 0: the axis runs from the apex towards the base.
    EXPECT_NEAR(result.axis.y, -1.0, 1e-7);
    EXPECT_FALSE(cone.recognizer->IsCylinder());
}

TEST_F(SrGrid, SpherePatch) {
    Patch sphere(mdl_test::CylinderBulgeSphere(), MIL_SURFACE_SPHERE);
    SrRecognizer& r = *sphere.recognizer;
    SrRevolutionResult revolution;
    ASSERT_TRUE(r.IsRevolution(&revolution));
    // Any line through the centre is an axis of a sphere; the one expected from this patch is
    // along y, in either sense.
    EXPECT_NEAR(std::fabs(revolution.axis_direction.y), 1.0, 1e-6);
    SrSphereResult result;
    ASSERT_TRUE(r.IsSphere(&result));
    EXPECT_NEAR(result.radius, 0.01, 1e-8);
    EXPECT_NEAR(result.centre.y, 0.03, 1e-8);
    SrTorusResult torus;
    // A sphere passes as a torus whose major radius is zero, while a ring torus is not a sphere.
    ASSERT_TRUE(r.IsTorus(&torus));
    EXPECT_NEAR(torus.major_radius, 0.0, 1e-8);
    EXPECT_NEAR(torus.minor_radius, 0.01, 1e-8);
}

TEST_F(SrGrid, TorusPatchGivesTheProfileCentreDistance) {
    Patch torus(mdl_test::Torus(), MIL_SURFACE_TORUS);
    SrTorusResult result;
    ASSERT_TRUE(torus.recognizer->IsTorus(&result));
    // The tube's centre is 0.02 from the axis and the tube's own radius is 0.005.
    EXPECT_NEAR(result.major_radius, 0.02, 1e-8);
    EXPECT_NEAR(result.minor_radius, 0.005, 1e-8);
    EXPECT_NEAR(result.centre.y, 0.01, 1e-8);
    EXPECT_FALSE(torus.recognizer->IsSphere());
}

TEST_F(SrGrid, ExtrusionsOfAnEllipse) {
    Patch straight(sr_test::EllipticPrism(0.0), MIL_SURFACE_EXTRUSION);
    SrExtrusionResult result;
    ASSERT_TRUE(straight.recognizer->IsExtrusion(&result));
    EXPECT_NEAR(result.half_angle, 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(result.direction.z), 1.0, 1e-9);
    // The section is an ellipse, so it has no single radius for a cone or a revolution to use.
    EXPECT_FALSE(straight.recognizer->IsCone());
    EXPECT_FALSE(straight.recognizer->IsRevolution());

    // The host's drafted prism is lofted to an approximate offset of its profile, so its draft
    // angle is not constant; the exact drafted wall is given by formula.
    const double draft = 5.0 * kPi / 180.0;
    // The wall is declared before the recogniser built over it, so it is destroyed after it.
    const DraftedEllipse wall(draft);
    struct {
        std::unique_ptr<SrRecognizer> recognizer;
    } tapered{std::make_unique<SrRecognizer>(SrBuildSampleGrid(&wall))};
    ASSERT_TRUE(tapered.recognizer->IsExtrusion(&result));
    // The tolerance is 1e-4, against 1e-9 for the straight prism, because this wall's derivatives
    // are finite differences.
    EXPECT_NEAR(result.half_angle, draft, 1e-4);
    EXPECT_FALSE(tapered.recognizer->IsCone());
}

TEST_F(SrGrid, FacadeAnswersZeroWhenATestHolds) {
    MDLBody copy;
    const MDLSurface surface = sr_test::SplineSurfaceOfKind(mdl_test::Cone(), MIL_SURFACE_CONE, &copy);
    const SrAppSurface adapter(surface);
    SrRecognizerHandle handle(&adapter);
    EXPECT_EQ(handle.IsCone(), SR_TEST_FAILS); // not built yet
    ASSERT_EQ(handle.Build(), SR_TEST_HOLDS);
    EXPECT_EQ(handle.IsPlane(), SR_TEST_FAILS);
    EXPECT_EQ(handle.IsCone(), SR_TEST_HOLDS);
    mil_vector centre{}, axis{};
    double half = -1.0;
    // Outputs that are not wanted may be passed as null.
    EXPECT_EQ(handle.GetCone(&centre, &axis, nullptr, &half, nullptr), SR_TEST_HOLDS);
    EXPECT_NEAR(half, std::atan(0.5), 1e-7);
    mil_vector point{7, 7, 7}, normal{};
    EXPECT_EQ(handle.GetPlane(&point, &normal), SR_TEST_FAILS);
    EXPECT_EQ(point.x, 7); // untouched when the test fails
    int counts[4] = {9, 9, 9, 9};
    EXPECT_EQ(handle.GetSplineKnotProfile(&counts[0], &counts[1], &counts[2], &counts[3], nullptr),
              SR_TEST_FAILS);
    int classes[3] = {};
    EXPECT_EQ(handle.GetCurvatureSignClass(&classes[0], &classes[1], &classes[2]), SR_TEST_HOLDS);
    handle.Release();
    // After Release the handle answers as it did before Build, even though the adapter still
    // exists.
    EXPECT_EQ(handle.IsCone(), SR_TEST_FAILS);
}

} // namespace
