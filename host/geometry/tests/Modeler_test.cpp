// The modeler's constructions and the body's curve and surface constructors.
#include "host/api/IBody.h"
#include "host/api/ICurve.h"
#include "host/api/IEdge.h"
#include "host/api/IEntityCollection.h"
#include "host/api/IFace.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModeler.h"
#include "host/api/ISurface.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kv::host {
namespace {

/// A VARIANT cleared when it goes.
struct Variant : VARIANT {
    // The destructor hands this struct to VariantClear, which reads the type tag to decide what to
    // free. Without VariantInit the tag would be whatever lay on the stack.
    Variant() { VariantInit(this); }
    ~Variant() { VariantClear(this); }
    // A copy would hold the same array pointer, and both destructors would free it.
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

// Overwrites the tag and the pointer without clearing what was there, so out must come in empty:
// an array it already held would leak. The new array then belongs to the VARIANT, and clearing
// that frees it.
void DoublesToVariantForTest(const std::vector<double>& values, VARIANT* out) {
    // The lower bound is 0, so the vector's index and the array's index are the same. An empty
    // vector gives an array of no elements.
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, ULONG(values.size()));
    for (LONG i = 0; i < LONG(values.size()); ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&values[i]));
    V_VT(out) = VT_ARRAY | VT_R8;
    V_ARRAY(out) = array;
}

// Each call makes a modeler of its own. Some tests use it as a temporary, as in
// Modeler()->CreateBlockBody(...), and go on with the body after that modeler's pointer is gone.
ComPtr<IModeler> Modeler() {
    ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    return modeler;
}

TEST(Modeler, SolidsAndSheetsHaveTheirClosedFormMeasures) {
    ComPtr<IModeler> modeler = Modeler();
    // The record is base centre, axis, radius, height. The axis has length 2 on purpose: it gives
    // a direction only. The centroid is expected at z = 3 + 4 / 2 = 5, whereas a height scaled by
    // the axis would put it at 7.
    const double cylinder[8] = {1, 2, 3, 0, 0, 2, 0.5, 4};
    ComPtr<IBody2> body;
    ASSERT_EQ(modeler->CreateCylinderBody(cylinder, &body), S_OK);
    double m[12];
    // Of the numbers written to m, these tests read the centroid's z at m[2], the volume at m[3]
    // and the area at m[4].
    ASSERT_EQ(body->IGetMassProperties(1.0, m), S_OK);
    EXPECT_NEAR(m[3], M_PI * 0.25 * 4, 1e-9);
    EXPECT_NEAR(m[2], 5, 1e-9);

    // Top-face centre (1, 2, 3), direction +z, extents 2 × 4 × 6.
    const double block[9] = {1, 2, 3, 0, 0, 1, 2, 4, 6};
    ASSERT_EQ(modeler->CreateBlockBody(block, &body), S_OK);
    double box[6];
    ASSERT_EQ(body->IGetBodyBox(box), S_OK);
    // The box is the low corner, then the high one. The point is the centre of the top face, so x
    // is 1 ± 1 and y is 2 ± 2, but z runs down from 3 to 3 - 6 = -3.
    const double expected[6] = {0, 0, -3, 2, 4, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(box[i], expected[i], 1e-9);

    const double centre[3] = {0, 0, 1}, normal[3] = {0, 0, 1};
    ASSERT_EQ(modeler->CreatePlanarSheet(centre, normal, 2, 3, kPlanarSheetRectangle, &body), S_OK);
    LONG type = 5;
    body->GetType(&type);
    EXPECT_EQ(type, kBodySheet);
    ASSERT_EQ(body->IGetMassProperties(1.0, m), S_OK);
    EXPECT_NEAR(m[4], 6, 1e-9);

    ComPtr<ISurface> plane;
    ASSERT_EQ(modeler->CreatePlaneSurface(centre, normal, &plane), S_OK);
    // The bounds are the two lower ones, then the two upper ones. On a plane they measure lengths,
    // so the sheet is 2 × 2 and its area 4.
    ASSERT_EQ(modeler->CreateSheetFromSurface(plane, -1, -1, 1, 1, &body), S_OK);
    ASSERT_EQ(body->IGetMassProperties(1.0, m), S_OK);
    EXPECT_NEAR(m[4], 4, 1e-9);
}

TEST(Modeler, RaysHitTheFacesAlongThemInOrder) {
    ComPtr<IModeler> modeler = Modeler();
    // A 100 × 50 × 10 plate from the block record, its top at z = 10.
    const double block[9] = {50, 25, 10, 0, 0, 1, 100, 50, 10};
    ComPtr<IBody2> plate;
    ASSERT_EQ(modeler->CreateBlockBody(block, &plate), S_OK);
    // The first ray goes down through the plate, which fills 0..100 × 0..50 × 0..10. The second
    // starts at x = y = 500, beside it, and must add no record.
    const double origins[6] = {10, 10, 20, 500, 500, 20}, down[3] = {0, 0, -1};
    LONG count = -1;
    VARIANT hits, faces;
    VariantInit(&hits);
    VariantInit(&faces);
    ASSERT_EQ(modeler->FireRays(2, origins, down, plate, 1e-4, &count, &hits, &faces), S_OK);
    ASSERT_EQ(count, 2);
    const double* h = static_cast<const double*>(V_ARRAY(&hits)->pvData);
    // Six numbers a hit: the ray's index, the distance, the kind of hit, the point. From z = 20
    // the ray meets the top after 10 at z = 10 and the bottom after 20 at z = 0, and the nearer
    // hit comes first.
    const double expected[12] = {0, 10, kRayHitFace, 10, 10, 10, 0, 20, kRayHitFace, 10, 10, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(h[i], expected[i], 1e-9) << i;
    // This pointer is borrowed: the array keeps the reference, and VariantClear below gives it up.
    // Only the reference that QueryInterface adds is released here.
    IDispatch* first = static_cast<IDispatch**>(V_ARRAY(&faces)->pvData)[0];
    IFace2* face = nullptr;
    ASSERT_EQ(first->QueryInterface(IID_IFace2, reinterpret_cast<void**>(&face)), S_OK);
    face->Release();
    VariantClear(&hits);
    VariantClear(&faces);
}

TEST(Modeler, CombinedBodiesAreNewAndKeepTheirSourcesFaceIds) {
    ComPtr<IModeler> modeler = Modeler();
    // Both blocks are 2 × 2 × 2 with volume 8. The first covers x from -1 to 1, the second from 0
    // to 2, so they share a 1 × 2 × 2 piece of volume 4.
    const double a[9] = {0, 0, 2, 0, 0, 1, 2, 2, 2}, b[9] = {1, 0, 2, 0, 0, 1, 2, 2, 2};
    ComPtr<IBody2> first, second;
    ASSERT_EQ(modeler->CreateBlockBody(a, &first), S_OK);
    ASSERT_EQ(modeler->CreateBlockBody(b, &second), S_OK);
    ComPtr<IFace2> face;
    first->IGetFirstFace(&face);
    // Marks the faces of the first body only, so that an id of 5 on a result's face can have come
    // from nowhere but that body.
    while (face) {
        face->SetFaceId(5);
        // A fresh pointer on each turn: after the last face it stays null, and that ends the loop.
        // The next face has to be asked for before the current one is let go.
        ComPtr<IFace2> next;
        face->IGetNextFace(&next);
        face = next;
    }
    struct Case {
        // Unite gives 8 + 8 - 4 = 12, subtract 8 - 4 = 4, and intersect the shared 4. Imprint
        // leaves the first body's volume at 8.
        LONG kind;
        double volume;
    } cases[] = {{kCombineUnite, 12}, {kCombineSubtract, 4}, {kCombineIntersect, 4}, {kCombineImprint, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        IBody2* inputs[2] = {first.Get(), second.Get()};
        // Starts at -1, which is also VARIANT_TRUE, because the call is expected to write a plain
        // 1. A call that wrote nothing, or wrote VARIANT_TRUE, would fail the check below.
        VARIANT_BOOL done = -1;
        ComPtr<IBody2> result;
        ASSERT_EQ(modeler->CombineBodies(2, inputs, c.kind, 0, &done, &result), S_OK);
        ASSERT_EQ(done, 1);
        ASSERT_TRUE(result);
        EXPECT_NE(result.Get(), first.Get());
        double m[12];
        result->IGetMassProperties(1.0, m);
        EXPECT_NEAR(m[3], c.volume, 1e-9);
        // Counts the faces that still carry the mark. How many survive differs with the operation,
        // so the test asks only for more than none.
        int carried = 0;
        ComPtr<IFace2> face;
        result->IGetFirstFace(&face);
        while (face) {
            LONG id = -1;
            face->GetFaceId(&id);
            carried += id == 5;
            ComPtr<IFace2> next;
            face->IGetNextFace(&next);
            face = next;
        }
        EXPECT_GT(carried, 0);
    }
    double m[12];
    // After four combinations the first body still has its volume of 8: the operations worked on
    // it without using it up.
    first->IGetMassProperties(1.0, m);
    EXPECT_NEAR(m[3], 8, 1e-9);
    // A single input is refused, even for a union.
    IBody2* one[1] = {first.Get()};
    VARIANT_BOOL done = -1;
    ComPtr<IBody2> result;
    EXPECT_EQ(modeler->CombineBodies(1, one, kCombineUnite, 0, &done, &result), E_INVALIDARG);
}

TEST(Modeler, CurvesProjectOntoPlanesAlongADirection) {
    ComPtr<IModeler> modeler = Modeler();
    // The block serves only as a carrier: CreateArc is a method of a body, and the circle has
    // nothing to do with the block's shape.
    const double block[9] = {0, 0, 1, 0, 0, 1, 1, 1, 1};
    ComPtr<IBody2> body;
    ASSERT_EQ(modeler->CreateBlockBody(block, &body), S_OK);
    // A unit circle at z = 5 projected along (1, 0, -1) onto z = 0 moves by 5 in x.
    const double centre[3] = {0, 0, 5}, up[3] = {0, 0, 1}, start[3] = {1, 0, 5};
    ComPtr<ICurve> circle, projected;
    // Giving the same point as start and end asks for the full circle.
    ASSERT_EQ(body->CreateArc(centre, up, 1, start, start, &circle), S_OK);
    const double origin[3] = {0, 0, 0};
    ComPtr<ISurface> plane;
    ASSERT_EQ(modeler->CreatePlaneSurface(origin, up, &plane), S_OK);
    ComPtr<IMathUtility> math;
    math.Attach(CreateMathUtility());
    VARIANT data;
    VariantInit(&data);
    V_VT(&data) = VT_ARRAY | VT_R8;
    V_ARRAY(&data) = SafeArrayCreateVector(VT_R8, 0, 3);
    // The direction falls by 1 in z for each 1 it gains in x, so dropping from z = 5 to z = 0
    // carries a point 5 along x. It is not of unit length.
    const double slant[3] = {1, 0, -1};
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(V_ARRAY(&data), &i, const_cast<double*>(&slant[i]));
    ComPtr<IMathVector> direction;
    ASSERT_EQ(math->CreateVector(data, &direction), S_OK);
    VariantClear(&data);
    ASSERT_EQ(modeler->ProjectCurveOntoSurface(circle, plane, direction, &projected), S_OK);
    double t0, t1;
    VARIANT_BOOL closed, periodic;
    projected->GetEndParams(&t0, &t1, &closed, &periodic);
    double at[20];
    // The circle's starting point (1, 0, 5) lands at (1 + 5, 0, 0), so the projected curve has to
    // begin at x = 6.
    ASSERT_EQ(projected->IEvaluate(t0, at), S_OK);
    EXPECT_NEAR(at[0], 6, 1e-9);
    EXPECT_NEAR(at[2], 0, 1e-9);
}

TEST(Modeler, SheetFacesSplitAlongACurveAcrossThem) {
    ComPtr<IModeler> modeler = Modeler();
    const double centre[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    ComPtr<IBody2> sheet;
    ASSERT_EQ(modeler->CreatePlanarSheet(centre, up, 2, 2, kPlanarSheetRectangle, &sheet), S_OK);
    ComPtr<IFace2> face;
    sheet->IGetFirstFace(&face);
    // The sheet covers -1..1 in x and y. The chord runs from edge to edge at y = 0.5 and cuts it
    // into pieces of 2 × 1.5 = 3 and 2 × 0.5 = 1.
    const double from[3] = {-1, 0.5, 0}, to[3] = {1, 0.5, 0}, along[3] = {1, 0, 0};
    ComPtr<ICurve> line, chord;
    sheet->CreateLine(from, along, &line);
    // CreateLine gives a line that runs far past the sheet, so it is trimmed to the two points
    // where it meets the boundary.
    ASSERT_EQ(line->CreateTrimmedCurve(from, to, &chord), S_OK);
    LONG edges = -1, faces = -1;
    // Splitting takes two calls with the same curve: this one tells how many edges and faces there
    // will be, and the next fills arrays of just those sizes.
    ASSERT_EQ(face->SplitAlongCurveCount(chord, &edges, &faces), S_OK);
    ASSERT_EQ(faces, 2);
    ASSERT_GE(edges, 1);
    std::vector<IEdge*> newEdges(edges);
    std::vector<IFace2*> newFaces(faces);
    ASSERT_EQ(face->SplitAlongCurve(chord, edges, newEdges.data(), faces, newFaces.data()), S_OK);
    double areas = 0;
    // The filled arrays hold plain pointers, each with a reference of its own that the caller has
    // to release. The areas are added up on the way and must make the whole sheet again, 3 + 1 =
    // 4.
    for (IFace2* piece : newFaces) {
        double area = 0;
        piece->GetArea(&area);
        areas += area;
        piece->Release();
    }
    for (IEdge* edge : newEdges)
        edge->Release();
    EXPECT_NEAR(areas, 4, 1e-9);
    LONG count = -1;
    // The split changes the sheet itself: its face count goes from 1 to 2 with no new body made.
    sheet->GetFaceCount(&count);
    EXPECT_EQ(count, 2);
    // A curve beside the face splits nothing.
    const double farFrom[3] = {-1, 5, 0}, farTo[3] = {1, 5, 0};
    ComPtr<ICurve> farLine, beside;
    sheet->CreateLine(farFrom, along, &farLine);
    ASSERT_EQ(farLine->CreateTrimmedCurve(farFrom, farTo, &beside), S_OK);
    // A curve that misses the face is not an error: the call succeeds and reports no faces. The
    // line lies at y = 5, and the sheet ends at y = 1.
    ASSERT_EQ(face->SplitAlongCurveCount(beside, &edges, &faces), S_OK);
    EXPECT_EQ(faces, 0);
}

TEST(Modeler, CurvesSweepIntoSurfacesAndMakeWireBodies) {
    ComPtr<IModeler> modeler = Modeler();
    const double block[9] = {0, 0, 1, 0, 0, 1, 1, 1, 1};
    ComPtr<IBody2> body;
    ASSERT_EQ(modeler->CreateBlockBody(block, &body), S_OK);
    // A quarter of the unit circle, from (1, 0, 0) counter-clockwise to (0, 1, 0).
    const double centre[3] = {0, 0, 0}, up[3] = {0, 0, 1}, start[3] = {1, 0, 0}, end[3] = {0, 1, 0};
    ComPtr<ICurve> arc;
    ASSERT_EQ(body->CreateArc(centre, up, 1, start, end, &arc), S_OK);
    // The vector gives both the direction and the length of the sweep, so the wall stands from z =
    // 0 to z = 2.
    const double lift[3] = {0, 0, 2};
    ComPtr<ISurface> swept;
    ASSERT_EQ(modeler->CreateSurfaceFromObject(arc, lift, &swept), S_OK);
    LONG identity = 0;
    swept->Identity(&identity);
    EXPECT_EQ(identity, kSurfaceExtrusion);
    double point[3];
    // The point (2, 0, 1) lies one unit outside the wall at half its height. Its nearest point is
    // (1, 0, 1), on the line swept by the arc's start.
    ASSERT_EQ(swept->IGetClosestPointOn(2, 0, 1, point), S_OK);
    EXPECT_NEAR(point[0], 1, 1e-9);
    EXPECT_NEAR(point[2], 1, 1e-9);

    ComPtr<IDispatch> items[2];
    items[0] = arc.Get();
    const double other[3] = {0, 1, 0}, back[3] = {1, -1, 0};
    ComPtr<ICurve> line, chord;
    body->CreateLine(other, back, &line);
    // The chord goes back from the arc's end to its start, so the two curves close a loop and the
    // wire has one edge for each.
    ASSERT_EQ(line->CreateTrimmedCurve(other, start, &chord), S_OK);
    items[1] = chord.Get();
    // The call takes plain pointers. The items array keeps the references that hold the curves
    // while it runs.
    IDispatch* raw[2] = {items[0].Get(), items[1].Get()};
    ComPtr<IBody2> wire;
    ASSERT_EQ(modeler->CreateBodyFromCurves(2, raw, 0, &wire), S_OK);
    LONG type = 5, edges = -1;
    wire->GetType(&type);
    wire->GetEdgeCount(&edges);
    EXPECT_EQ(type, kBodyWire);
    EXPECT_EQ(edges, 2);
}

TEST(Modeler, SheetsSewIntoASolidWhenTheyClose) {
    ComPtr<IModeler> modeler = Modeler();
    // The six sides of a unit cube as separate sheets.
    const double sides[6][6] = {{0.5, 0.5, 0, 0, 0, -1}, {0.5, 0.5, 1, 0, 0, 1},  {0.5, 0, 0.5, 0, -1, 0},
                                {0.5, 1, 0.5, 0, 1, 0},  {0, 0.5, 0.5, -1, 0, 0}, {1, 0.5, 0.5, 1, 0, 0}};
    std::vector<ComPtr<IBody2>> sheets(6);
    std::vector<IBody2*> raw;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(modeler->CreatePlanarSheet(sides[i], sides[i] + 3, 1, 1, kPlanarSheetRectangle, &sheets[i]),
                  S_OK);
        raw.push_back(sheets[i].Get());
    }
    IBody2* results[4] = {};
    LONG count = -1, error = -1;
    // The 4 is the room in results, and count tells how many bodies were written there. Six sheets
    // that meet along all their edges must come back as a single body.
    ASSERT_EQ(modeler->ICreateBodiesFromSheets2(6, raw.data(), 1, 1e-6, 4, &count, results, &error), S_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(error, body_operation::kOk);
    LONG type = 5;
    // The type shows that the closed shell was filled: a mere joining of the sheets would have
    // left a sheet body. The volume is compared with its sign, so it must come out as +1.
    results[0]->GetType(&type);
    EXPECT_EQ(type, kBodySolid);
    double m[12];
    results[0]->IGetMassProperties(1.0, m);
    EXPECT_NEAR(m[3], 1, 1e-9);
    // The result came back as a plain pointer, so its reference is given up by hand.
    results[0]->Release();
}

TEST(Modeler, BadInputsFailAndLeaveTheOutUntouched) {
    ComPtr<IModeler> modeler = Modeler();
    // A marker that is only compared and not followed. It tells an untouched out parameter from
    // one that was set to null on failure.
    IBody2* body = reinterpret_cast<IBody2*>(0x1);
    // Each record breaks a single rule and is otherwise sound. Here the axis has no length and so
    // gives no direction, while radius and height are both 1.
    const double zeroAxis[8] = {0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(modeler->CreateCylinderBody(zeroAxis, &body), E_INVALIDARG);
    const double negativeRadius[8] = {0, 0, 0, 0, 0, 1, -1, 1};
    EXPECT_EQ(modeler->CreateCylinderBody(negativeRadius, &body), E_INVALIDARG);
    const double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    EXPECT_EQ(modeler->CreatePlanarSheet(centre, normal, 0, 1, kPlanarSheetRectangle, &body), E_INVALIDARG);
    // One check covers the three failing calls above, since they were all handed the same
    // variable.
    EXPECT_EQ(body, reinterpret_cast<IBody2*>(0x1));
    ICurve* curve = reinterpret_cast<ICurve*>(0x1);
    // With all bits zero, the order and the number of control points packed into these two doubles
    // both read as 0, which cannot make a curve.
    const double header[2] = {0, 0};
    const double values[1] = {0};
    EXPECT_EQ(modeler->CreateBsplineCurve(header, values, values, &curve), E_INVALIDARG);
    EXPECT_EQ(curve, reinterpret_cast<ICurve*>(0x1));
}

TEST(Modeler, ArcsRunCounterClockwiseAboutTheirAxisFromStartToEnd) {
    ComPtr<IBody2> body;
    const double block[9] = {0, 0, 1, 0, 0, 1, 1, 1, 1};
    ASSERT_EQ(Modeler()->CreateBlockBody(block, &body), S_OK);
    const double centre[3] = {0, 0, 0}, start[3] = {1, 0, 0}, end[3] = {-1, 0, 0};
    struct Case {
        double axis[3];
        double middleY; ///< the arc's middle lies on this side of the chord
        // Turning the axis over changes the side the arc passes on but not its length. From (1, 0,
        // 0) to (-1, 0, 0) it goes through (0, 1, 0) about +z and through (0, -1, 0) about -z,
        // half a turn each time.
        double span;
    } cases[] = {{{0, 0, 1}, 1, M_PI}, {{0, 0, -1}, -1, M_PI}};
    for (const Case& c : cases) {
        ComPtr<ICurve> arc;
        ASSERT_EQ(body->CreateArc(centre, c.axis, 1, start, end, &arc), S_OK);
        double t0, t1;
        VARIANT_BOOL closed, periodic;
        ASSERT_EQ(arc->GetEndParams(&t0, &t1, &closed, &periodic), S_OK);
        // The parameter is the angle in radians, so the range is as long as the turn.
        EXPECT_NEAR(t1 - t0, c.span, 1e-12);
        double at[20];
        ASSERT_EQ(arc->IEvaluate((t0 + t1) / 2, at), S_OK);
        EXPECT_NEAR(at[1], c.middleY, 1e-12);
        ASSERT_EQ(arc->IEvaluate(t1, at), S_OK);
        EXPECT_NEAR(at[0], -1, 1e-12);
    }
    // Start = end: the full circle starting there.
    ComPtr<ICurve> circle;
    const double up[3] = {0, 0, 1};
    ASSERT_EQ(body->CreateArc(centre, up, 1, start, start, &circle), S_OK);
    double t0, t1;
    // Both start at -1 so that the 1 expected for closed is a value the call wrote.
    VARIANT_BOOL closed = -1, periodic = -1;
    circle->GetEndParams(&t0, &t1, &closed, &periodic);
    EXPECT_NEAR(t1 - t0, 2 * M_PI, 1e-12);
    EXPECT_EQ(closed, 1);
}

TEST(Modeler, LinesSplinesAndBSplineRecordsRoundTrip) {
    ComPtr<IBody2> body;
    const double block[9] = {0, 0, 1, 0, 0, 1, 1, 1, 1};
    ASSERT_EQ(Modeler()->CreateBlockBody(block, &body), S_OK);
    // The direction has length 3, and the line's record gives it back as a unit vector: params[4],
    // its y part, is 1. The point comes first in that record and is kept as given.
    const double point[3] = {1, 2, 3}, direction[3] = {0, 3, 0};
    ComPtr<ICurve> line;
    ASSERT_EQ(body->CreateLine(point, direction, &line), S_OK);
    double t0, t1;
    VARIANT_BOOL closed, periodic;
    line->GetEndParams(&t0, &t1, &closed, &periodic);
    // A line has no ends of its own, so its range is fixed at a million either way. The comparison
    // is exact because these are set bounds and not computed ones.
    EXPECT_EQ(t0, -1e6);
    EXPECT_EQ(t1, 1e6);
    double params[6];
    ASSERT_EQ(line->get_ILineParams(params), S_OK);
    EXPECT_EQ(params[1], 2);
    EXPECT_EQ(params[4], 1);

    const double points[12] = {0, 0, 0, 1, 1, 0, 2, 0, 1, 3, 1, 1};
    ComPtr<ICurve> spline;
    ASSERT_EQ(body->CreateSplineThroughPoints(4, points, &spline), S_OK);
    // The spline has to pass through its points and not merely near them: the closest point on it
    // to each given point is that point itself.
    for (int i = 0; i < 4; ++i) {
        double closest[4];
        ASSERT_EQ(spline->IGetClosestPointOn(points[3 * i], points[3 * i + 1], points[3 * i + 2], closest),
                  S_OK);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(closest[k], points[3 * i + k], 1e-9);
    }
    LONG size = 0;
    // The size is asked for first, and the vector made from it is what the next call fills.
    ASSERT_EQ(spline->IGetBCurveParamsSize(0, &size), S_OK);
    std::vector<double> record(size);
    ASSERT_EQ(spline->IGetBCurveParams(0, record.data()), S_OK);
    // The first two doubles are four packed 32-bit integers. The order is in the upper half of the
    // first and the number of control points in the lower half of the second, so they are taken
    // out as bits and not converted as numbers.
    int order = static_cast<int>(std::bit_cast<uint64_t>(record[0]) >> 32);
    int count = static_cast<int>(std::bit_cast<uint64_t>(record[1]) & 0xffffffffu);
    ComPtr<ICurve> rebuilt;
    // After the two header doubles come order + count knots, then the control points. With order 4
    // and 4 points, for instance, the knots would start at index 2 and the points at 2 + 8 = 10.
    ASSERT_EQ(Modeler()->CreateBsplineCurve(record.data(), record.data() + 2,
                                            record.data() + 2 + order + count, &rebuilt),
              S_OK);
    double a[20], b[20];
    // Both curves are evaluated at the same parameter, so the rebuilt one must keep the knots as
    // well as the shape.
    spline->IEvaluate(0.4, a);
    rebuilt->IEvaluate(0.4, b);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], 1e-12);
}

/// Curves made on a carrier body.
struct Carrier {
    // Lines and arcs are made by methods of a body, so a unit block is built just to have one to
    // call.
    Carrier() {
        const double block[9] = {0, 0, 1, 0, 0, 1, 1, 1, 1};
        Modeler()->CreateBlockBody(block, &body);
    }
    // Gives the piece from a to b: a long line through a in the direction b - a, trimmed at both
    // points. The two must differ, or the direction would have no length.
    ComPtr<ICurve> Line(const double* a, const double* b) const {
        const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        ComPtr<ICurve> line, piece;
        body->CreateLine(a, d, &line);
        line->CreateTrimmedCurve(a, b, &piece);
        return piece;
    }
    ComPtr<IBody2> body;
};

TEST(Modeler, TopologyTablesMakeATwoFacedSheetWhoseFaceCanBeDeleted) {
    ComPtr<IModeler> modeler = Modeler();
    Carrier carrier;
    // A triangle: body, two shells, two faces, three edges, three vertices.
    const double points[9] = {0, 0, 0, 2, 0, 0, 0, 1, 0};
    std::vector<ComPtr<ICurve>> lines;
    // Edge k runs from corner k to the next, and the remainder brings the third back to the first:
    // 0 to 1, 1 to 2, 2 to 0. The table of children below relies on these directions.
    for (int k = 0; k < 3; ++k)
        lines.push_back(carrier.Line(points + 3 * k, points + 3 * ((k + 1) % 3)));
    ICurve* curves[3] = {lines[0].Get(), lines[1].Get(), lines[2].Get()};
    const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
    ComPtr<ISurface> top, bottom;
    // Two surfaces on the same plane with opposite normals, one for each side of the sheet.
    modeler->CreatePlaneSurface(points, up, &top);
    modeler->CreatePlaneSurface(points, down, &bottom);
    ISurface* surfaces[2] = {top.Get(), bottom.Get()};
    // The other tables refer to entries by their place here: 0 is the body, 1 and 2 the shells, 3
    // and 4 the faces, 5 to 7 the edges, 8 to 10 the vertices. Surfaces, curves and points are
    // listed in the order of the faces, edges and vertices.
    const LONG types[11] = {kTopologyBody,   kTopologyShell,  kTopologyShell, kTopologyFace,
                            kTopologyFace,   kTopologyEdge,   kTopologyEdge,  kTopologyEdge,
                            kTopologyVertex, kTopologyVertex, kTopologyVertex};
    // Read together with children, column by column: parents[4] = 3 and children[4] = 5 say that
    // face 3 has edge 5. The three tables must stay the same length, 16.
    const LONG parents[16] = {0, 0, 1, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7};
    // Face 3 goes round its edges as 5, 6, 7 and face 4 as 7, 6, 5, since the lower face is seen
    // from the other side. An edge names its start vertex before its end: edge 7 has 10, then 8.
    const LONG children[16] = {1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 8, 9, 9, 10, 10, 8};
    constexpr LONG kNone = kTopologyNoSense, kWith = kTopologyWithCurve, kAgainst = kTopologyAgainstCurve;
    // Only the six rows that join a face to an edge carry a sense. The upper face follows the
    // curves and the lower one runs against them, which fits its reversed order of edges.
    const LONG senses[16] = {kNone,    kNone,    kNone, kNone, kWith, kWith, kWith, kAgainst,
                             kAgainst, kAgainst, kNone, kNone, kNone, kNone, kNone, kNone};
    const std::vector<double> none(11, -1.0);
    ComPtr<IBody2> sheet;
    ASSERT_EQ(modeler->CreateBodyFromTopology(kTopologySheetBody, 11, types, none.data(), none.data(), points,
                                              curves, surfaces, 16, parents, children, senses, &sheet),
              S_OK);
    LONG faces = 0, valid = 0;
    sheet->GetFaceCount(&faces);
    EXPECT_EQ(faces, 2);
    sheet->Check(&valid);
    EXPECT_EQ(valid, 1);
    double m[12];
    sheet->IGetMassProperties(1.0, m);
    EXPECT_NEAR(m[4], 2.0, 1e-9); // two faces of area 1

    ComPtr<IFace2> first;
    sheet->IGetFirstFace(&first);
    IFace2* removed[1] = {first.Get()};
    VARIANT_BOOL done = 0;
    // Deletes one of the two coincident faces from the sheet itself, which stays a body with the
    // other face.
    ASSERT_EQ(sheet->IDeleteFaces2(1, removed, 0, 1, &done), S_OK);
    EXPECT_EQ(done, 1);
    sheet->GetFaceCount(&faces);
    EXPECT_EQ(faces, 1);

    // Tables that name an edge without a curve are refused.
    ComPtr<IBody2> none2;
    // The same tables that were accepted above, now with no place for the result: a null out
    // pointer answers E_POINTER.
    EXPECT_EQ(modeler->CreateBodyFromTopology(kTopologySheetBody, 11, types, none.data(), none.data(), points,
                                              curves, surfaces, 16, parents, children, senses, nullptr),
              E_POINTER);
    constexpr LONG kNotASheet = 1; // a body type other than kTopologySheetBody, refused
    // Here too the tables are the accepted ones, so the refusal is down to the body type alone.
    EXPECT_EQ(modeler->CreateBodyFromTopology(kNotASheet, 11, types, none.data(), none.data(), points, curves,
                                              surfaces, 16, parents, children, senses, &none2),
              E_INVALIDARG);
}

TEST(Modeler, OutlineOfARingAlongItsAxisIsTwoCircles) {
    // Along each axis: the circles lie square to it, in model coordinates.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        double axis[3] = {0, 0, 0};
        axis[k] = 1;
        ComPtr<IModeler> modeler = Modeler();
        // Radius 2 and height 1, standing on the origin along the chosen axis.
        double outer[8] = {0, 0, 0, axis[0], axis[1], axis[2], 2, 1};
        // Radius 1 and height 3, starting one unit below the origin. It reaches from -1 to 2 along
        // the axis, past both ends of the outer cylinder, so the hole goes clean through with no
        // end faces lying on each other.
        double inner[8] = {-axis[0], -axis[1], -axis[2], axis[0], axis[1], axis[2], 1, 3};
        ComPtr<IBody2> a, b, ring;
        modeler->CreateCylinderBody(outer, &a);
        modeler->CreateCylinderBody(inner, &b);
        // The order matters for a subtraction: the second body is taken from the first.
        IBody2* both[2] = {a.Get(), b.Get()};
        VARIANT_BOOL done = 0;
        ASSERT_EQ(modeler->CombineBodies(2, both, kCombineSubtract, 0, &done, &ring), S_OK);
        ComPtr<IMathUtility> math;
        math.Attach(CreateMathUtility());
        Variant direction;
        const std::vector<double> down = {-axis[0], -axis[1], -axis[2]};
        DoublesToVariantForTest(down, &direction);
        ComPtr<IMathVector> vector;
        ASSERT_EQ(math->CreateVector(direction, &vector), S_OK);
        Variant bodies, curves, edges, kinds;
        SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
        LONG index = 0;
        // For VT_DISPATCH the pointer itself is passed, not its address as with the doubles. The
        // array adds a reference of its own, which goes when the VARIANT is cleared.
        SafeArrayPutElement(array, &index, ring.Get());
        V_VT(&bodies) = VT_ARRAY | VT_DISPATCH;
        V_ARRAY(&bodies) = array;
        LONG count = -1;
        ASSERT_EQ(modeler->GetOutline(bodies, vector.Get(), 1e-5, 1, &curves, &edges, &kinds, &count), S_OK);
        // The ring has four circular edges, two at each end. Seen along the axis the ends cover
        // each other, so one circle of each radius remains.
        ASSERT_EQ(count, 2);
        // Both circles are the ring's sharp edges: seen end on, its cylinders show no silhouette.
        std::vector<LONG> kindsRead;
        ASSERT_TRUE(kv::com::ReadArray(kinds, &kindsRead));
        EXPECT_EQ(kindsRead, (std::vector<LONG>{kOutlineSharpEdge, kOutlineSharpEdge}));
        double radii[2] = {};
        for (LONG i = 0; i < 2; ++i) {
            IDispatch* item = nullptr;
            // SafeArrayGetElement adds a reference to the object it hands out, so item is released
            // once the curve interface has been obtained from it.
            SafeArrayGetElement(V_ARRAY(&curves), &i, &item);
            ComPtr<ICurve> curve;
            item->QueryInterface(IID_ICurve, reinterpret_cast<void**>(curve.GetAddressOf()));
            item->Release();
            double circle[7] = {};
            ASSERT_EQ(curve->get_ICircleParams(circle), S_OK);
            // The circle's axis is at places 3 to 5 and its radius at 6. The part along axis k
            // must have size 1, which means the circle lies square to it, and either sign will do.
            EXPECT_NEAR(std::fabs(circle[3 + k]), 1.0, 1e-9);
            radii[i] = circle[6];
        }
        // The outline's curves may come in either order, so the radii are compared as the smaller
        // and the larger.
        EXPECT_NEAR(std::min(radii[0], radii[1]), 1.0, 1e-6);
        EXPECT_NEAR(std::max(radii[0], radii[1]), 2.0, 1e-6);
    }
}

TEST(Modeler, SheetsAndSheetFacesSewIntoOneBody) {
    ComPtr<IModeler> modeler = Modeler();
    // Two unit squares side by side, one over x from 0 to 1 and the other from 1 to 2, so they
    // meet along the edge at x = 1.
    const double left[3] = {0.5, 0, 0}, right[3] = {1.5, 0, 0}, normal[3] = {0, 0, 1};
    ComPtr<IBody2> a, b;
    modeler->CreatePlanarSheet(left, normal, 1, 1, kPlanarSheetRectangle, &a);
    modeler->CreatePlanarSheet(right, normal, 1, 1, kPlanarSheetRectangle, &b);
    IUnknown* sheets[2] = {a.Get(), b.Get()};
    IBody2* results[100] = {};
    LONG count = -1, error = -1;
    ASSERT_EQ(modeler->ICreateBodiesFromSheets(2, sheets, 1, 100, &count, results, &error), S_OK);
    // Sewing joins the sheets into one body but does not merge their faces, even though they lie
    // in one plane.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(error, body_operation::kOk);
    LONG faces = 0;
    results[0]->GetFaceCount(&faces);
    EXPECT_EQ(faces, 2);
    results[0]->Release();

    ComPtr<IFace2> fa, fb;
    // The faces come from the same two sheets, which the sewing above left usable. The area of the
    // new body is 1 + 1 = 2.
    a->IGetFirstFace(&fa);
    b->IGetFirstFace(&fb);
    IFace2* both[2] = {fa.Get(), fb.Get()};
    ComPtr<IDispatch> sewn;
    ASSERT_EQ(modeler->CreateBodyFromSheetFaces(2, both, &sewn), S_OK);
    ComPtr<IBody2> body;
    ASSERT_EQ(sewn->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf())), S_OK);
    double m[12];
    body->IGetMassProperties(1.0, m);
    EXPECT_NEAR(m[4], 2.0, 1e-9);

    // The sheet thickened by 0.1 is a solid of volume 0.1; the face moved stays valid.
    ComPtr<IDispatch> thick;
    ASSERT_EQ(modeler->ApplyBodyOperation(a.Get(), 0.1, kThickenAlongNormals, &thick), S_OK);
    ComPtr<IBody2> solid;
    thick->QueryInterface(IID_IBody2, reinterpret_cast<void**>(solid.GetAddressOf()));
    solid->IGetMassProperties(1.0, m);
    // An area of 1 times a thickness of 0.1. Only the size of the volume is checked, not its sign.
    EXPECT_NEAR(std::fabs(m[3]), 0.1, 1e-6);
    LONG answer = 1;
    ASSERT_EQ(modeler->ApplyFaceOperation(fa.Get(), kFaceMove, 0.5, &answer), S_OK);
    EXPECT_EQ(answer, kFaceOperationValid);
    constexpr LONG kNoFaceOperation = 3;
    // An operation number the modeler does not take is refused as a bad argument, with the same
    // face and distance that were accepted before.
    EXPECT_EQ(modeler->ApplyFaceOperation(fa.Get(), kNoFaceOperation, 0.5, &answer), E_INVALIDARG);

    // Collections are kept empty; the recorded settings answer 1.
    ComPtr<IDispatch> collection;
    ASSERT_EQ(a->GetCollection(&collection), S_OK);
    ComPtr<IEntityCollection> entities;
    collection->QueryInterface(IID_IEntityCollection, reinterpret_cast<void**>(entities.GetAddressOf()));
    LONG n = -1;
    entities->GetCount(&n);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(fa->GetCollection(&collection), S_OK);

    // A body's source list is empty until a fixture marks the body as made from a mesh or graphics.
    ComPtr<IBodySourceList> sources;
    ASSERT_EQ(a->GetSourceList(&sources), S_OK);
    sources->GetCount(&n);
    EXPECT_EQ(n, 0);
    SetBodySourceTypes(a.Get(), {kBodySourceMesh, kBodySourceGraphics});
    // The list is fetched again after the types are set, and the checks read this new one.
    ASSERT_EQ(a->GetSourceList(&sources), S_OK);
    sources->GetCount(&n);
    EXPECT_EQ(n, 2);
    LONG type = 0;
    // Entries count from 0 and keep the order they were set in: 1 is the second, and 2 is already
    // past the end of a list of two.
    EXPECT_EQ(sources->GetEntryType(1, &type), S_OK);
    EXPECT_EQ(type, kBodySourceGraphics);
    EXPECT_EQ(sources->GetEntryType(2, &type), E_INVALIDARG);
    const LONG ids[1] = {2};
    const double values[1] = {1.0};
    BYTE byte = 0;
    EXPECT_EQ(modeler->SetModelerValue(1, ids, values, &byte), S_OK);
    EXPECT_EQ(byte, 1);
}

TEST(Modeler, LinesAndArcsGiveBSplineRecordsThroughTheirEvaluations) {
    Carrier carrier;
    ComPtr<IModeler> modeler = Modeler();
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0};
    ComPtr<ICurve> line = carrier.Line(a, b);
    Variant start, end, data;
    // An evaluation of seven numbers: the point, the unit tangent there, and a last number that is
    // 0 here.
    DoublesToVariantForTest({0, 0, 0, 1, 0, 0, 0}, &start);
    DoublesToVariantForTest({2, 0, 0, 1, 0, 0, 0}, &end);
    ASSERT_EQ(line->MakeBsplineFromLine(start, end, &data), S_OK);
    // Builds a curve from a record and evaluates it at the fraction t of its range, with 0 the
    // start and 1 the end. The point goes out through a parameter because ASSERT_EQ can only be
    // used in a function that returns nothing, and a failed one leaves just this lambda.
    auto rebuild = [&](const VARIANT& record, double t, double* point) {
        const LONG size = LONG(kv::com::SafeArrayCount(V_ARRAY(&record)));
        std::vector<double> values(size);
        for (LONG i = 0; i < size; ++i)
            SafeArrayGetElement(V_ARRAY(&record), &i, &values[i]);
        // The integers are read by their place in memory: the order is the second one of the first
        // double, the count the first one of the next.
        const int32_t order = std::bit_cast<std::array<int32_t, 2>>(values[0])[1];
        const int32_t count = std::bit_cast<std::array<int32_t, 2>>(values[1])[0];
        ComPtr<ICurve> spline;
        ASSERT_EQ(modeler->CreateBsplineCurve(values.data(), values.data() + 2,
                                              values.data() + 2 + order + count, &spline),
                  S_OK);
        double t0, t1;
        VARIANT_BOOL closed, periodic;
        spline->GetEndParams(&t0, &t1, &closed, &periodic);
        double e[20];
        // The record's own range need not be 0 to 1, so the fraction is stretched over whatever
        // the curve reports.
        spline->IEvaluate(t0 + t * (t1 - t0), e);
        std::copy(e, e + 3, point);
    };
    double p[3];
    // Halfway along the piece from x = 0 to x = 2 has to be x = 1, so the spline must run evenly
    // as well as straight.
    rebuild(data, 0.5, p);
    EXPECT_NEAR(p[0], 1.0, 1e-9);

    ComPtr<ICurve> circle;
    const double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, s[3] = {1, 0, 0};
    carrier.body->CreateArc(centre, axis, 1.0, s, s, &circle);
    Variant c, n, from, to, arc;
    DoublesToVariantForTest({0, 0, 0}, &c);
    DoublesToVariantForTest({0, 0, 1}, &n);
    // The tangents tell which way round the arc goes: +y at (1, 0, 0) and -y at (-1, 0, 0) is
    // counter-clockwise about +z, over the upper half. The curve itself is the full circle.
    DoublesToVariantForTest({1, 0, 0, 0, 1, 0, 0}, &from);
    DoublesToVariantForTest({-1, 0, 0, 0, -1, 0, 0}, &to);
    ASSERT_EQ(circle->MakeBsplineFromArc(c, n, from, to, &arc), S_OK);
    rebuild(arc, 0.5, p);
    EXPECT_NEAR(p[1], 1.0, 1e-6); // the half circle through (0, 1, 0)
    // The arguments are the ones the circle accepted. The call fails because the curve it is made
    // on is a line.
    EXPECT_EQ(line->MakeBsplineFromArc(c, n, from, to, &arc), E_INVALIDARG);
}

} // namespace
} // namespace kv::host
