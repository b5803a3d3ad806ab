// Curve trimming, transforming and tessellating; surface evaluation at a point, revolution axes and
// iso-curves; a face's display triangles.
#include "host/api/IBody.h"
#include "host/api/ICurve.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IMathUtility.h"
#include "host/api/ISurface.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/tests/Primitives.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <gp_Ax3.hxx>

#include <array>
#include <cmath>
#include <vector>

namespace kv::host {
namespace {

using test::Temporary;

/// The surface of the first face of `body` whose identity is `identity`.
ComPtr<ISurface> SurfaceOf(const ComPtr<IBody2>& body, SurfaceIdentity identity) {
    // Walks the body's faces through the first/next calls until no face is returned, and stops at
    // the first match. Which of several equal kinds comes back, such as one of a block's six
    // planes, depends on the face order.
    ComPtr<IFace2> face;
    body->IGetFirstFace(&face);
    while (face) {
        ComPtr<ISurface> surface;
        face->IGetSurface(&surface);
        LONG id = 0;
        surface->Identity(&id);
        if (id == identity)
            return surface;
        // The next face is fetched into its own pointer, so the current one is still held while it
        // is being asked; the assignment then lets it go.
        ComPtr<IFace2> next;
        face->IGetNextFace(&next);
        face = next;
    }
    // Null when the body has no such surface. Most callers use the result directly, so they should
    // ask only for a kind their body has.
    return nullptr;
}

// A line through the origin along X with a unit direction, so a point's parameter is simply its x
// value. The expected parameters in the tests below rely on this.
ComPtr<ICurve> Line(const ComPtr<IBody2>& body) {
    const double point[3] = {0, 0, 0}, direction[3] = {1, 0, 0};
    ComPtr<ICurve> line;
    body->CreateLine(point, direction, &line);
    return line;
}

TEST(CurveObjects, TrimmingByPointsOnAndOffTheCurve) {
    ComPtr<IBody2> body = Temporary(test::Block());
    ComPtr<ICurve> line = Line(body);
    ComPtr<ICurve> piece;
    // Both points lie on the line, so the piece runs over the parameters 2 to 5.
    ASSERT_EQ(line->CreateTrimmedCurveXYZ(2, 0, 0, 5, 0, 0, &piece), S_OK);
    double t0, t1;
    VARIANT_BOOL closed, periodic;
    piece->GetEndParams(&t0, &t1, &closed, &periodic);
    EXPECT_NEAR(t0, 2, 1e-12);
    EXPECT_NEAR(t1, 5, 1e-12);
    EXPECT_EQ(closed, 0);
    // An address that cannot be a real object, used to see whether a refused call writes to its
    // output. It is a raw pointer because a ComPtr would try to release it.
    ICurve* none = reinterpret_cast<ICurve*>(0x1);
    // The start is 1 away from the line, which the coordinate form refuses. S_FALSE counts as
    // success for SUCCEEDED, so the exact code has to be compared.
    EXPECT_EQ(line->CreateTrimmedCurveXYZ(2, 1, 0, 5, 0, 0, &none), S_FALSE);
    EXPECT_EQ(none, reinterpret_cast<ICurve*>(0x1));
    // The point form projects onto the curve.
    const double start[3] = {2, 1, 0}, end[3] = {5, 1, 0};
    // The same kind of off-curve points are accepted here: (2, 1, 0) and (5, 1, 0) drop onto x = 2
    // and x = 5. The new piece covers the same range as the first, so `t0` and `t1` still fit and
    // the length is 5 - 2 = 3.
    ASSERT_EQ(line->CreateTrimmedCurve(start, end, &piece), S_OK);
    double length = 0;
    piece->GetLength(t0, t1, &length);
    EXPECT_NEAR(length, 3, 1e-9);
}

TEST(CurveObjects, ApplyTransformMovesTheCurveOrAnswersNotTransformed) {
    ComPtr<IBody2> body = Temporary(test::Block());
    ComPtr<ICurve> line = Line(body);
    ComPtr<IMathUtility> math;
    math.Attach(CreateMathUtility());
    VARIANT data;
    VariantInit(&data);
    // The transform is passed in Automation form, as a VARIANT holding a SAFEARRAY of 16 doubles
    // indexed from 0.
    V_VT(&data) = VT_ARRAY | VT_R8;
    V_ARRAY(&data) = SafeArrayCreateVector(VT_R8, 0, 16);
    // The first nine values are an identity rotation; the 7 at index 10 is the shift along Y,
    // which the check on the line's point confirms below.
    const double values[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 7, 0, 1, 0, 0, 0};
    for (LONG i = 0; i < 16; ++i)
        SafeArrayPutElement(V_ARRAY(&data), &i, const_cast<double*>(&values[i]));
    ComPtr<IMathTransform> transform;
    ASSERT_EQ(math->CreateTransform(data, &transform), S_OK);
    // With VT_ARRAY set the VARIANT owns its array, so this call frees both; nothing in this test
    // reads `data` afterwards.
    VariantClear(&data);
    ASSERT_EQ(line->ApplyTransform(transform), S_OK);
    double params[6];
    line->get_ILineParams(params);
    // The line's point started at y = 0, so 7 shows that the curve object itself was moved.
    EXPECT_NEAR(params[1], 7, 1e-12);
    EXPECT_EQ(line->ApplyTransform(nullptr), S_FALSE);
}

TEST(CurveObjects, ConvertGivesASplineOnTheSameArc) {
    ComPtr<IBody2> body = Temporary(test::Block());
    const double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, start[3] = {2, 0, 0}, end[3] = {0, 2, 0};
    ComPtr<ICurve> arc, spline;
    ASSERT_EQ(body->CreateArc(centre, axis, 2, start, end, &arc), S_OK);
    ASSERT_EQ(arc->Convert(&spline), S_OK);
    // Starts at -1 so that an answer which was not written would show. The expected yes is 1, not
    // the usual VARIANT_TRUE, which is -1.
    VARIANT_BOOL isSpline = -1;
    spline->IsBCurve(&isSpline);
    EXPECT_EQ(isSpline, 1);
    double t0, t1;
    VARIANT_BOOL closed, periodic;
    spline->GetEndParams(&t0, &t1, &closed, &periodic);
    // Nine evenly spaced parameters, both ends included. Every point has to lie at distance 2 from
    // the centre, which a polynomial approximation would miss at this tolerance but a rational
    // spline meets.
    for (int i = 0; i <= 8; ++i) {
        double at[20];
        ASSERT_EQ(spline->IEvaluate(t0 + (t1 - t0) * i / 8, at), S_OK);
        EXPECT_NEAR(std::hypot(at[0], at[1]), 2, 1e-9);
    }
    // The rational arc measures as long as the arc it came from (the kernel's one fixed quadrature
    // read it 3e-5 long).
    double arcStart, arcEnd, arcLength = 0, splineLength = 0;
    arc->GetEndParams(&arcStart, &arcEnd, &closed, &periodic);
    ASSERT_EQ(arc->GetLength(arcStart, arcEnd, &arcLength), S_OK);
    ASSERT_EQ(spline->GetLength(t0, t1, &splineLength), S_OK);
    // A quarter turn at radius 2 is 2 · π/2 = π long.
    EXPECT_NEAR(arcLength, M_PI, 1e-12);
    EXPECT_NEAR(splineLength, M_PI, 1e-12);
}

TEST(CurveObjects, TessellationRunsFromStartToEndThreeValuesAPoint) {
    ComPtr<IBody2> body = Temporary(test::Block());
    const double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, start[3] = {1, 0, 0}, end[3] = {0, 1, 0};
    ComPtr<ICurve> arc;
    ASSERT_EQ(body->CreateArc(centre, axis, 1, start, end, &arc), S_OK);
    LONG count = -1;
    // The count is in doubles, not points. The points call below is given the same tolerances and
    // ends, because the buffer is sized from this answer.
    ASSERT_EQ(arc->GetTessellationCount(1e-3, 1e-6, start, end, &count), S_OK);
    // More than 6 doubles in multiples of three means at least three points, so the arc was really
    // divided and not replaced by its chord.
    ASSERT_GT(count, 6);
    ASSERT_EQ(count % 3, 0);
    std::vector<double> points(count);
    ASSERT_EQ(arc->GetTessellationPoints(1e-3, 1e-6, start, end, points.data()), S_OK);
    EXPECT_NEAR(points[0], 1, 1e-12);
    // Index count - 2 is the y value of the last point, which is 1 at the arc's end (0, 1, 0).
    EXPECT_NEAR(points[count - 2], 1, 1e-12);
    // The tolerance allows the chords to cut inside the arc, but the points themselves have to lie
    // on the circle.
    for (LONG i = 0; i < count; i += 3)
        EXPECT_NEAR(std::hypot(points[i], points[i + 1]), 1, 1e-12);
}

TEST(SurfaceObjects, EvaluationAtAPointRevolutionAxesAndIsoCurves) {
    ComPtr<ISurface> sphere = SurfaceOf(Temporary(test::Sphere()), kSurfaceSphere);
    ASSERT_TRUE(sphere);
    double at[11];
    // The point is off the sphere, straight above its pole, and is answered for the nearest
    // surface point. The 1 at index 2 is the z of the unit normal there; the position itself would
    // read 5.
    ASSERT_EQ(sphere->IEvaluateAtPoint(0, 0, 9, at), S_OK);
    EXPECT_NEAR(at[2], 1, 1e-9);
    // Both principal curvatures of a sphere of radius 5 are 1/5 = 0.2. Their sign depends on the
    // normal's convention, so only the size is checked.
    EXPECT_NEAR(std::fabs(at[9]), 0.2, 1e-9);
    EXPECT_NEAR(std::fabs(at[10]), 0.2, 1e-9);

    ComPtr<IBody2> cylinder = Temporary(test::Cylinder());
    ComPtr<ISurface> lateral = SurfaceOf(cylinder, kSurfaceCylinder);
    double axis[8];
    ASSERT_EQ(lateral->GetRevolutionParams(axis), S_OK);
    EXPECT_NEAR(axis[5], 1, 1e-12);
    // Filled with a value no valid answer would leave everywhere, to show that the refusal for a
    // plane does not write into the caller's array.
    double untouched[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(SurfaceOf(cylinder, kSurfacePlane)->GetRevolutionParams(untouched), E_FAIL);
    EXPECT_EQ(untouched[0], -1.0);
    ComPtr<ICurve> iso;
    // Holding the parameter around the axis fixed leaves a straight ruling of the cylinder, hence
    // a line.
    ASSERT_EQ(lateral->MakeIsoCurve(0, 0.0, &iso), S_OK);
    VARIANT_BOOL isLine = -1;
    iso->IsLine(&isLine);
    EXPECT_EQ(isLine, 1);
    // Only two parameter directions exist, so a selector of 2 is refused as a bad argument.
    EXPECT_EQ(lateral->MakeIsoCurve(2, 0.0, &iso), E_INVALIDARG);

    // The cylinder is periodic around its axis and open along it.
    double range[4];
    ComPtr<ISurfaceParameterization> parameterization;
    ASSERT_EQ(lateral->IParameterization(range, &parameterization), S_OK);
    EXPECT_NEAR(range[2] - range[0], 2 * M_PI, 1e-12);
    // The cylinder has no end along its axis; the range reports a finite limit of exactly 1e6
    // there, while around the axis it spans one turn.
    EXPECT_EQ(range[3], 1e6);
    LONG kind = -1;
    parameterization->GetBoundaryKind(0, 0, &kind);
    EXPECT_EQ(kind, kBoundaryPeriodic);
    parameterization->GetBoundaryKind(1, 1, &kind);
    EXPECT_EQ(kind, kBoundaryOpen);
}

TEST(SurfaceObjects, TrimmedSheetsFromCurvesInAnyOrderAndDirection) {
    ComPtr<IBody2> body = Temporary(test::Block());
    ComPtr<ISurface> plane = SurfaceOf(body, kSurfacePlane);
    double params[6];
    plane->get_IPlaneParams(params);
    // A 3 × 2 rectangle in the plane, its sides given shuffled and one reversed.
    gp_Dir n(params[0], params[1], params[2]);
    // Built from a point and a normal alone, so gp_Ax3 picks the X direction itself. Corners are
    // therefore computed through the frame and not from world axes, whichever plane the body lists
    // first.
    gp_Ax3 frame(gp_Pnt(params[3], params[4], params[5]), n);
    auto at = [&](double x, double y) {
        const gp_Pnt p =
            frame.Location().Translated(gp_Vec(frame.XDirection()) * x + gp_Vec(frame.YDirection()) * y);
        return std::array<double, 3>{p.X(), p.Y(), p.Z()};
    };
    const std::array<double, 3> corners[4] = {at(0, 0), at(3, 0), at(3, 2), at(0, 2)};
    // Going round, the corners are 0-1, 1-2, 2-3, 3-0. The pair {0, 3} is the side that runs
    // backwards, and no side here begins where the one listed before it ends, except where the
    // list wraps by chance of sharing a corner.
    const int order[4][2] = {{2, 3}, {0, 1}, {0, 3}, {1, 2}};
    std::vector<ComPtr<ICurve>> sides;
    for (const auto& side : order) {
        const auto& a = corners[side[0]];
        const auto& b = corners[side[1]];
        const double direction[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        ComPtr<ICurve> line, piece;
        body->CreateLine(a.data(), direction, &line);
        ASSERT_EQ(line->CreateTrimmedCurve(a.data(), b.data(), &piece), S_OK);
        sides.push_back(piece);
    }
    // Borrowed pointers for the array argument; `sides` keeps the references and has to outlive
    // both sheet calls.
    std::vector<ICurve*> raw;
    for (const ComPtr<ICurve>& side : sides)
        raw.push_back(side.Get());
    ComPtr<IBody2> sheet;
    ASSERT_EQ(plane->CreateTrimmedSheet(4, raw.data(), 1, &sheet), S_OK);
    double m[12];
    ASSERT_EQ(sheet->IGetMassProperties(1.0, m), S_OK);
    // The sheet's area, 3 × 2 = 6.
    EXPECT_NEAR(m[4], 6, 1e-9);
    // Three sides do not close.
    IBody2* none = reinterpret_cast<IBody2*>(0x1);
    // The first three entries are 2-3, 0-1 and 0-3, which leaves the side 1-2 open. The call is
    // refused and the output pointer keeps its marker value.
    EXPECT_EQ(plane->CreateTrimmedSheet(3, raw.data(), 1, &none), E_INVALIDARG);
    EXPECT_EQ(none, reinterpret_cast<IBody2*>(0x1));
}

TEST(FaceObjects, DisplayTrianglesOfTheTopFaceFaceUp) {
    ComPtr<IBody2> plate = Temporary(test::PlateWithHole());
    ComPtr<IFace2> face;
    plate->IGetFirstFace(&face);
    int checked = 0;
    while (face) {
        double box[6];
        face->IGetBox(box);
        // A face whose box has both its lowest and highest z at 10 is flat and lies at the top of
        // the plate.
        if (std::fabs(box[2] - 10) < 1e-9 && std::fabs(box[5] - 10) < 1e-9) {
            LONG count = 0;
            ASSERT_EQ(face->GetTessTriangleCount(1, &count), S_OK);
            ASSERT_GT(count, 0);
            // Nine floats a triangle: three corners of three coordinates each.
            std::vector<float> corners(9 * count);
            ASSERT_EQ(face->IGetTessTriangles(1, corners.data()), S_OK);
            for (LONG t = 0; t < count; ++t) {
                const float* c = &corners[9 * t];
                // The z part of the cross product of two successive sides, positive when the
                // corners run counter-clockwise seen from above. For (0,0), (1,0), (0,1) it is 1 ·
                // 1 - 0 · (-1) = 1. A triangle of zero area would fail too.
                const double ax = c[3] - c[0], ay = c[4] - c[1], bx = c[6] - c[3], by = c[7] - c[4];
                EXPECT_GT(ax * by - ay * bx, 0);
            }
            ++checked;
        }
        ComPtr<IFace2> next;
        face->IGetNextFace(&next);
        face = next;
    }
    // Without this the test would pass even if no face had matched, since all other checks sit
    // inside the condition.
    EXPECT_EQ(checked, 1);
}

} // namespace
} // namespace kv::host
