// Recognition of analytic faces and edges on spline copies of host bodies: the copy's B-spline
// faces and edges must give back the original surface's and curve's parameters.
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/SrEdgeRecognition.h"
#include "MIL/KV/MDL/SrSurfaceRecognition.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MDL/tests/SrTestBodies.h"
#include "MIL/MilComList.h"
#include "MIL/SrNumerics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using mdl_test::Corner;
using mdl_test::Faces;
using mdl_test::KindOf;
using mdl_test::Revolved;
using sr_test::SlantCutCylinder;
using sr_test::SplineCopy;

// One tolerance serves for lengths and for the components of unit vectors. Against the usual
// radius of 0.01 it is one part in ten thousand.
constexpr double kFitTol = 1e-6;

// The faces of the body with their spline twins, in body order.
struct FacePair {
    MDLFace original;
    MDLFace spline;
};

// Faces are matched by index alone, so this relies on the spline copy keeping the order of the
// original's faces. If the counts differ, the result is empty. Callers must check for that, or a
// loop over the pairs would pass without testing anything.
std::vector<FacePair> Pairs(const MDLBody& body) {
    const std::vector<MDLFace> original = Faces(body), spline = Faces(SplineCopy(body));
    std::vector<FacePair> pairs;
    if (original.size() != spline.size())
        return pairs;
    for (size_t i = 0; i < original.size(); ++i)
        pairs.push_back({original[i], spline[i]});
    return pairs;
}

// The first face pair whose original surface is of the MIL kind.
FacePair PairOfKind(const MDLBody& body, int kind) {
    for (const FacePair& p : Pairs(body))
        if (KindOf(p.original) == kind)
            return p;
    // No match gives a pair of null faces, which the tests catch by comparing p.spline with null.
    return {};
}

MDLSurface SurfaceOf(const MDLFace& face) {
    return face.GetSurface().value;
}

void ExpectNear(const mil_vector& a, const mil_vector& b, double tol = kFitTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// a and b are parallel unit vectors, in either sense.
void ExpectSameLine(const mil_vector& a, const mil_vector& b) {
    EXPECT_NEAR(std::fabs(mil_vector_dot(&a, &b)), 1.0, kFitTol);
}

double DistanceFromLine(const mil_vector& p, const mil_vector& point, const mil_vector& direction) {
    return SrPointLineDistance(&p, &point, &direction);
}

// Asks for the record as well as the code and takes ownership of it. The record is null when
// nothing is recognised. The code tells which class the record has, so callers check it before
// they cast.
std::unique_ptr<CSimGeomSurface> Recognise(const MDLFace& face, int* code) {
    CSimGeomSurface* record = nullptr;
    *code = SrRecogniseFace(face, 1, &record, true);
    return std::unique_ptr<CSimGeomSurface>(record);
}

// The cone profile (apex at y 0.02, radius 0.01 at y 0), listed in the given order of its corners.
MDLBody Cone(bool reversed) {
    // Both lists describe the same triangle, but they go round it in opposite directions. This
    // changes how the resulting face runs its parameters, not its shape.
    if (reversed)
        return Revolved({{0, 0}, {0, 0.02}, {0.01, 0}});
    return Revolved({{0, 0}, {0.01, 0}, {0, 0.02}});
}

TEST(SrRecogniseFace, SplinePlanesGiveTheOriginalPlanes) {
    const std::vector<FacePair> pairs = Pairs(mdl_test::Block());
    // Checks the count first, because Pairs answers a mismatch with an empty list.
    ASSERT_EQ(pairs.size(), 6u);
    for (const FacePair& p : pairs) {
        // Makes sure the face really is a spline; on a face that was still analytic, recognition
        // would prove nothing.
        ASSERT_EQ(KindOf(p.spline), MIL_SURFACE_FREE_FORM);
        int code = 0;
        const auto record = Recognise(p.spline, &code);
        ASSERT_EQ(code, SR_SURFACE_PLANE);
        mil_vector root, normal, original_root, original_normal;
        static_cast<const CSimGeomPlanarSurface*>(record.get())->GetParams(&root, &normal);
        ASSERT_EQ(SurfaceOf(p.original).GetPlaneParams(&original_root, &original_normal).status, MIL_OK);
        ExpectNear(normal, original_normal);
        // The root may be any point of the plane, so only its offset along the original normal is
        // compared.
        mil_vector between;
        mil_vector_subtract(&between, &root, &original_root);
        EXPECT_NEAR(mil_vector_dot(&between, &original_normal), 0.0, kFitTol);
        // Without the make flag: the code alone.
        CSimGeomPlanarSurface stale;
        // The pointer starts out non-null to show that the call clears it. The object is on the
        // stack, so the call must not delete it either.
        CSimGeomSurface* none = &stale;
        EXPECT_EQ(SrRecogniseFace(p.spline, 0, &none, true), SR_SURFACE_PLANE);
        EXPECT_EQ(none, nullptr);
    }
}

TEST(SrRecogniseFace, SplineCylinderGivesItsAxisAndRadius) {
    // A rectangle of 0.01 by 0.02 turned about the y axis. The host reports the cylindrical wall
    // as the cone kind, so that is the kind to search for, and the flat caps are passed over.
    const FacePair p = PairOfKind(Revolved({{0, 0}, {0.01, 0}, {0.01, 0.02}, {0, 0.02}}), MIL_SURFACE_CONE);
    ASSERT_NE(p.spline, nullptr);
    int code = 0;
    const auto record = Recognise(p.spline, &code);
    ASSERT_EQ(code, SR_SURFACE_CYLINDER);
    mil_vector point, radius_vector, axis;
    unsigned char sense = 0;
    static_cast<const CSimGeomCylindricalSurface*>(record.get())
        ->GetParams(&point, &radius_vector, &axis, &sense);
    mil_vector origin, original_axis;
    double radius = 0.0, half_angle = 0.0;
    ASSERT_EQ(SurfaceOf(p.original).GetConeParams(&origin, &radius, &half_angle, &original_axis).status,
              MIL_OK);
    // The record has no separate radius: it is the length of the radius vector.
    EXPECT_NEAR(mil_vector_length(&radius_vector), radius, kFitTol);
    ExpectSameLine(axis, original_axis);
    // The recognised point may sit at another height than the original's origin, so its distance
    // from the axis line is what counts.
    EXPECT_NEAR(DistanceFromLine(point, origin, original_axis), 0.0, kFitTol);
}

// The apex lies on the side of the axis point that the axis turns away from.
mil_vector Apex(const mil_vector& point, const mil_vector& radius_vector, const mil_vector& axis, double sine,
                double cosine) {
    // The distance back to the apex is the radius divided by the tangent of the half angle. With
    // radius 0.01 and tangent 0.5 it is 0.02, so from (0, 0, 0) with axis (0, -1, 0) the apex
    // comes out at (0, 0.02, 0). The sine must not be zero, which holds once the code has said
    // cone and not cylinder.
    const double back = mil_vector_length(&radius_vector) * cosine / sine;
    return {point.x - back * axis.x, point.y - back * axis.y, point.z - back * axis.z};
}

TEST(SrRecogniseFace, SplineConeAxisPointsAwayFromTheApexWhicheverWayItRuns) {
    // Keeps one surface point for each profile, taken at the low corner of the parameter box, so
    // that the two parametrisations can be compared after the loop.
    mil_vector corner[2];
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed profile" : "profile");
        const FacePair p = PairOfKind(Cone(reversed), MIL_SURFACE_CONE);
        ASSERT_NE(p.spline, nullptr);
        int code = 0;
        const auto record = Recognise(p.spline, &code);
        ASSERT_EQ(code, SR_SURFACE_CONE);
        mil_vector point, radius_vector, axis;
        double sine = 0.0, cosine = 0.0;
        unsigned char sense = 0;
        static_cast<const CSimGeomConicalSurface*>(record.get())
            ->GetParams(&point, &radius_vector, &axis, &sine, &cosine, &sense);
        mil_vector origin, original_axis;
        double radius = 0.0, half_angle = 0.0;
        ASSERT_EQ(SurfaceOf(p.original).GetConeParams(&origin, &radius, &half_angle, &original_axis).status,
                  MIL_OK);
        // The sense matters here, so the vectors are compared by component and not just as
        // parallel lines.
        ExpectNear(axis, original_axis);
        ExpectNear(axis, {0, -1, 0});
        EXPECT_NEAR(std::asin(sine), half_angle, kFitTol);
        // The radius and the axis point depend on the height chosen, but the apex worked out from
        // them does not, so it is the value to compare.
        ExpectNear(Apex(point, radius_vector, axis, sine, cosine), {0, 0.02, 0});
        double bounds[4] = {};
        ASSERT_EQ(p.spline.GetUVBounds(bounds).status, MIL_OK);
        // The flag serves as the index: 0 for the profile as listed, 1 for the reversed one.
        SurfaceOf(p.spline).EvalAtUVParam(bounds[0], bounds[2], &corner[reversed], nullptr);
    }
    // The two spline faces run their parameters differently.
    EXPECT_GT(mil_vector_distance(&corner[0], &corner[1]), 1e-3);
}

TEST(SrRecogniseFace, SplineSphereGivesItsCentreAndRadius) {
    // The profile is a half circle about the origin from (0, -0.01) to (0, 0.01), with both ends
    // on the axis.
    const FacePair p = PairOfKind(Revolved({{0, -0.01, true, 0, 0}, {0, 0.01}}), MIL_SURFACE_SPHERE);
    ASSERT_NE(p.spline, nullptr);
    int code = 0;
    const auto record = Recognise(p.spline, &code);
    ASSERT_EQ(code, SR_SURFACE_SPHERE);
    mil_vector centre;
    double radius = 0.0;
    unsigned char sense = 0;
    static_cast<const CSimGeomSphericalSurface*>(record.get())->GetParams(&centre, &radius, &sense);
    ExpectNear(centre, {0, 0, 0});
    EXPECT_NEAR(radius, 0.01, kFitTol);
}

TEST(SrRecogniseFace, SplineToriGiveTheirRadiiAndTheInnerPartANegativeMajorRadius) {
    const struct {
        const char* name;
        MDLBody body;
        mil_vector centre;
        // The major radius is signed. In the second case the tube's centre is at x = -0.006 and
        // the surface lies on the other side of the axis. At y = 0.008 the tube reaches x = -0.006
        // + sqrt(0.01 * 0.01 - 0.008 * 0.008) = 0, so the arc starts and ends on the axis and
        // bulges out to x = 0.004.
        double major;
        double minor;
    } cases[] = {
        {"ring torus", mdl_test::Torus(), {0, 0.01, 0}, 0.02, 0.005},
        // The arc of a tube of radius 0.01 about (-0.006, 0) that lies beyond the axis.
        {"inner part of a self-intersecting torus",
         Revolved({{0, -0.008, true, -0.006, 0}, {0, 0.008}}),
         {0, 0, 0},
         -0.006,
         0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FacePair> pairs = Pairs(c.body);
        ASSERT_FALSE(pairs.empty());
        // The first face is the one tested, and the code asserted below confirms that it is a
        // torus.
        const FacePair& p = pairs.front();
        int code = 0;
        const auto record = Recognise(p.spline, &code);
        ASSERT_EQ(code, SR_SURFACE_TORUS);
        mil_vector centre, axis;
        double major = 0.0, minor = 0.0;
        unsigned char sense = 0;
        static_cast<const CSimGeomToroidalSurface*>(record.get())
            ->GetParams(&centre, &axis, &major, &minor, &sense);
        ExpectNear(centre, c.centre);
        ExpectSameLine(axis, mil_y_axis);
        EXPECT_NEAR(major, c.major, kFitTol);
        EXPECT_NEAR(minor, c.minor, kFitTol);
    }
}

TEST(SrRecogniseFace, RadiiBeyondTheLimitAreRefused) {
    // A thin ring with walls at radius 1999.99 and 2000. Either wall may come first in the body,
    // and both are far beyond the limit, so the outcome does not depend on which one is found.
    const FacePair cylinder =
        PairOfKind(Revolved({{1999.99, 0}, {2000, 0}, {2000, 0.01}, {1999.99, 0.01}}), MIL_SURFACE_CONE);
    ASSERT_NE(cylinder.spline, nullptr);
    mil_vector a, b, c;
    unsigned char sense = 0;
    EXPECT_FALSE(SrIsCylindricalFace(cylinder.spline, &a, &b, &c, &sense, true));
    CSimGeomSurface* record = nullptr;
    // The general entry point must agree with the single test, and must not fall back to some
    // other kind of surface or leave a record behind.
    EXPECT_EQ(SrRecogniseFace(cylinder.spline, 1, &record, true), SR_SURFACE_NONE);
    EXPECT_EQ(record, nullptr);

    // A sphere of radius 1000.5 is already refused.
    const FacePair sphere = PairOfKind(Revolved({{0, -1000.5, true, 0, 0}, {0, 1000.5}}), MIL_SURFACE_SPHERE);
    ASSERT_NE(sphere.spline, nullptr);
    double radius = 0.0;
    EXPECT_FALSE(SrIsSphericalFace(sphere.spline, &a, &radius, &sense, true));
    EXPECT_EQ(SrRecogniseFace(sphere.spline, 1, &record, true), SR_SURFACE_NONE);
    EXPECT_EQ(record, nullptr);
}

std::vector<MDLEdge> Edges(const MDLBody& body) {
    mil_com_list list;
    body.GetAllEdges(&list);
    std::vector<MDLEdge> edges;
    for (int i = 0; i < list.GetCount(); ++i)
        edges.push_back(MDLEdge(static_cast<IEdge*>(list.GetAt(i))));
    return edges;
}

// The kind starts at -1, so an edge whose curve gives no type does not match an expected kind by
// chance.
int CurveKind(const MDLEdge& edge) {
    int kind = -1;
    edge.GetCurve().value.GetType(&kind);
    return kind;
}

TEST(SrRecogniseEdgeCurve, SplineLinesAndCirclesAreRecognised) {
    const MDLBody cylinder = Revolved({{0, 0}, {0.01, 0}, {0.01, 0.02}, {0, 0.02}});
    int lines = 0, circles = 0;
    for (const MDLBody& body : {SplineCopy(mdl_test::Block()), SplineCopy(cylinder)}) {
        for (const MDLEdge& edge : Edges(body)) {
            ASSERT_EQ(CurveKind(edge), MIL_CURVE_BSPLINE);
            CSimGeomCurve* raw = nullptr;
            const int code = SrRecogniseEdgeCurve(edge, 1, &raw);
            // Takes ownership at once, so a failing ASSERT further down, which returns from the
            // test, does not leak the record.
            const std::unique_ptr<CSimGeomCurve> record(raw);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->GetType(), code);
            double start = 0, end = 0;
            mil_vector start_point, end_point;
            ASSERT_EQ(edge.GetCurveParams(&start, &end, &start_point, &end_point).status, MIL_OK);
            if (code == SR_CURVE_LINE) {
                ++lines;
                mil_vector root, direction, s, e, m, sample, chord;
                static_cast<const CSimGeomLinearCurve*>(record.get())
                    ->GetParams(&root, &direction, &s, &e, &m);
                // The root is the sample at index 20 / 3 of 20 even steps.
                edge.GetParamInfo(std::min(start, end) + 6.0 * std::fabs(end - start) / 19.0, &sample,
                                  nullptr);
                // 20 / 3 is 6 in integer division, and 20 samples have 19 gaps, so the root is
                // 6/19 of the way along, about 0.316. Counting from the smaller parameter keeps
                // this true for an edge that runs backwards.
                ExpectNear(root, sample, 1e-12);
                // With a tolerance of zero the start point must be the edge's own, not one
                // projected onto the fitted line.
                ExpectNear(s, start_point, 0.0);
                // The chord is both the input and the output: the subtraction fills it and passes
                // its address on to be normalised.
                mil_vector_unit(&chord, mil_vector_subtract(&chord, &end_point, &start_point));
                ExpectSameLine(direction, chord);
            } else {
                ASSERT_EQ(code, SR_CURVE_CIRCLE);
                ++circles;
                mil_vector centre, radius_vector, normal, s, e, m;
                static_cast<const CSimGeomCircularCurve*>(record.get())
                    ->GetParams(&centre, &radius_vector, &normal, &s, &e, &m);
                EXPECT_NEAR(mil_vector_length(&radius_vector), 0.01, kFitTol);
                ExpectSameLine(normal, mil_y_axis);
                // The height is left out because the two circles lie at y = 0 and y = 0.02.
                EXPECT_NEAR(centre.x, 0.0, kFitTol);
                EXPECT_NEAR(centre.z, 0.0, kFitTol);
            }
        }
    }
    // The block has 12 straight edges and the cylinder two rims. The totals also show that no rim
    // was taken for a line and that the cylinder's wall adds no seam edge.
    EXPECT_EQ(lines, 12);
    EXPECT_EQ(circles, 2);
}

TEST(SrRecogniseEdgeCurve, EllipsesOnlyWhenTheirFitIsSwitchedOn) {
    MDLEdge ellipse;
    for (const MDLEdge& edge : Edges(SplineCopy(SlantCutCylinder()))) {
        double start = 0, end = 0;
        mil_vector a, b;
        edge.GetCurveParams(&start, &end, &a, &b);
        // The closed edge on the slanted plane, not the bottom circle.
        if (mil_vector_is_equal(&a, &b) && a.z > 1e-3)
            ellipse = edge;
    }
    ASSERT_NE(ellipse, nullptr);
    CSimGeomCurve* record = nullptr;
    // With the switch off, which is how the test finds it, the same edge gives no code and no
    // record.
    EXPECT_EQ(SrRecogniseEdgeCurve(ellipse, 1, &record), SR_CURVE_NONE);
    EXPECT_EQ(record, nullptr);

    // The switch is global. It is put back straight after the call and before any ASSERT can
    // return, so later tests do not run with it on.
    sr_recognise_ellipses = 1;
    const int code = SrRecogniseEdgeCurve(ellipse, 1, &record);
    sr_recognise_ellipses = 0;
    const std::unique_ptr<CSimGeomCurve> owned(record);
    ASSERT_EQ(code, SR_CURVE_ELLIPSE);
    mil_vector centre, axis, normal, s, e, m;
    double ratio = 0.0;
    static_cast<const CSimGeomEllipticalCurve*>(record)->GetParams(&centre, &axis, &normal, &ratio, &s, &e,
                                                                   &m);
    ExpectNear(centre, {0, 0, 0.02}, 1e-6);
    // The plane is tilted by 30 degrees, and sqrt(0.75) is the cosine of that. The cut stretches
    // the radius of 0.01 to about 0.01155 along the slope and leaves it at 0.01 across.
    const double major = 0.01 / std::sqrt(0.75);
    const double a = mil_vector_length(&axis);
    // The fit's first axis may be either semi-axis.
    EXPECT_TRUE(std::fabs(a - major) < 1e-6 || std::fabs(a - 0.01) < 1e-6) << a;
    // The ratio is the second semi-axis over the first, so it is about 0.866 when the fit starts
    // from the longer one and about 1.155 when it starts from the shorter. Multiplying it by the
    // first must give the other one.
    EXPECT_NEAR(a * ratio, std::fabs(a - major) < 1e-6 ? 0.01 : major, 1e-6);
    ExpectSameLine(normal, {0, -0.5, std::sqrt(0.75)});
}

} // namespace
