// The host objects over OCCT bodies: identity by pointer, the host's topology through the
// interfaces, face ids and attributes through copies and transforms, the answer conventions,
// tessellation fin order and the math utility.
#include "host/api/ICoEdge.h"
#include "host/api/ICurve.h"
#include "host/api/IEdge.h"
#include "host/api/IEnumBodies.h"
#include "host/api/IEnumCoEdges.h"
#include "host/api/IEnumEdges.h"
#include "host/api/IEnumFaces.h"
#include "host/api/IFace.h"
#include "host/api/ILoop.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModeler.h"
#include "host/api/ISurface.h"
#include "host/api/ITessellation.h"
#include "host/api/IVertex.h"
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/BrepText.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/tests/Primitives.h"
#include "host/model/CallLog.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/ui/Activity.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace kv::host {
namespace {

/// A BSTR argument freed at the end of the statement's scope.
struct OwnedBstr {
    // SysAllocString makes its own copy of the text, so the BSTR does not depend on the literal.
    // Used as a temporary in a call's argument list, the object lives until the whole call has
    // returned, so the callee reads a valid string.
    explicit OwnedBstr(const wchar_t* text) : value(SysAllocString(text)) {}
    ~OwnedBstr() { SysFreeString(value); }
    BSTR Get() const { return value; }
    BSTR value;
};

using test::Temporary;

// Walks the faces by IGetFirstFace and IGetNextFace and keeps a reference to each. The end of the
// walk is S_OK with a null face, not a failure code. Tests index into the result and compare two
// walks place by place, so they rely on the walk order staying the same between calls.
std::vector<ComPtr<IFace2>> FacesByNext(IBody2* body) {
    std::vector<ComPtr<IFace2>> faces;
    ComPtr<IFace2> face;
    EXPECT_EQ(body->IGetFirstFace(&face), S_OK);
    while (face) {
        faces.push_back(face);
        // A fresh pointer for each step starts out null, so a call that writes nothing ends the
        // loop instead of repeating the last face.
        ComPtr<IFace2> next;
        EXPECT_EQ(face->IGetNextFace(&next), S_OK);
        face = next;
    }
    return faces;
}

// Copies the numbers out, so the result stays valid after the caller clears the VARIANT. The array
// must be one-dimensional, start at index 0 and hold doubles, as the data pointer is reinterpreted
// without looking at the element type.
std::vector<double> Doubles(const VARIANT& v) {
    std::vector<double> values;
    double* data = nullptr;
    SafeArrayAccessData(V_ARRAY(&v), reinterpret_cast<void**>(&data));
    LONG high = -1;
    SafeArrayGetUBound(V_ARRAY(&v), 1, &high);
    // SafeArrayGetUBound gives the last index, not the count, hence the + 1. For 16 elements
    // `high` is 15; for an empty array it is -1 and the range is empty.
    values.assign(data, data + high + 1);
    SafeArrayUnaccessData(V_ARRAY(&v));
    return values;
}

// The counterpart of Doubles for arrays of 32-bit integers, such as facet, fin and vertex ids. The
// same preconditions hold: one dimension, lower bound 0, and elements that really are LONG.
std::vector<LONG> Longs(const VARIANT& v) {
    std::vector<LONG> values;
    LONG* data = nullptr;
    SafeArrayAccessData(V_ARRAY(&v), reinterpret_cast<void**>(&data));
    LONG high = -1;
    SafeArrayGetUBound(V_ARRAY(&v), 1, &high);
    values.assign(data, data + high + 1);
    SafeArrayUnaccessData(V_ARRAY(&v));
    return values;
}

// Compares raw pointers on purpose: callers of the host recognise an entity by its address, so
// each route to a face, coedge or edge has to hand out the one object that stands for it. The
// enumerator is also held to the order of the next-face walk, since the two are compared step by
// step.
TEST(BodyObjects, TheSameEntityReachedByTwoWalksIsTheSamePointer) {
    ComPtr<IBody2> body = Temporary(test::PlateWithHole());
    const std::vector<ComPtr<IFace2>> walked = FacesByNext(body);
    ComPtr<IEnumFaces> faces;
    ASSERT_EQ(body->EnumFaces(&faces), S_OK);
    for (const ComPtr<IFace2>& expected : walked) {
        ComPtr<IFace2> face;
        ULONG fetched = 0;
        ASSERT_EQ(faces->Next(1, &face, &fetched), S_OK);
        EXPECT_EQ(face.Get(), expected.Get());
        // Through a loop and a coedge back to the face.
        ComPtr<ILoop2> loop;
        ASSERT_EQ(face->IGetFirstLoop(&loop), S_OK);
        ComPtr<IFace2> again;
        ASSERT_EQ(loop->IGetFace(&again), S_OK);
        EXPECT_EQ(again.Get(), face.Get());
        ComPtr<ICoEdge> coedge, partner, back;
        ASSERT_EQ(loop->IGetFirstCoEdge(&coedge), S_OK);
        ASSERT_EQ(coedge->IGetPartner(&partner), S_OK);
        ASSERT_TRUE(partner);
        // Partnership is mutual: the partner of the partner is the coedge started from, and both
        // lie on one edge object.
        ASSERT_EQ(partner->IGetPartner(&back), S_OK);
        EXPECT_EQ(back.Get(), coedge.Get());
        ComPtr<IEdge> edge, partnerEdge;
        coedge->IGetEdge(&edge);
        partner->IGetEdge(&partnerEdge);
        EXPECT_EQ(edge.Get(), partnerEdge.Get());
    }
    ComPtr<IFace2> end;
    // Starts at 5 so that the zero expected below must have been written by the call; at the end
    // of the enumeration the answer is S_FALSE with nothing fetched.
    ULONG fetched = 5;
    EXPECT_EQ(faces->Next(1, &end, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    // Every interface of the chain answers the same pointer.
    IUnknown* asEntity = nullptr;
    // The pointer is received as a plain IUnknown and compared without a cast, so the test sees
    // the very address that QueryInterface gave. The successful query added a reference, which is
    // released by hand below.
    ASSERT_EQ(walked[0]->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&asEntity)), S_OK);
    EXPECT_EQ(asEntity, static_cast<IUnknown*>(walked[0].Get()));
    asEntity->Release();
}

// Ids and attributes are set on the original before it is copied, then read from the copy after a
// move. This covers both ways of losing them: the copy not taking them over, and the transform
// replacing the face objects that carry them.
TEST(BodyObjects, FaceIdsAndAttributesSurviveCopyAndTransform) {
    ComPtr<IBody2> body = Temporary(test::FilletedBlock());
    std::vector<ComPtr<IFace2>> faces = FacesByNext(body);
    for (size_t i = 0; i < faces.size(); ++i)
        ASSERT_EQ(faces[i]->SetFaceId(static_cast<LONG>(100 + i)), S_OK);
    // Attribute names are defined once a process: each run of the test takes a name of its own.
    static int run = 0;
    LONG attribute = 0;
    const std::wstring mark = L"GeometryTestMark" + std::to_wstring(++run);
    // The attribute is defined through one face, but its number is then used on that face and on
    // faces of the copy as well.
    ASSERT_EQ(faces[2]->DefineAttribute(OwnedBstr(mark.c_str()).Get(), &attribute), S_OK);
    ASSERT_GT(attribute, 0);
    ASSERT_EQ(faces[2]->SetAttributeText(attribute, OwnedBstr(L"marked").Get()), S_OK);

    ComPtr<IBody2> copy;
    ASSERT_EQ(body->ICopy(&copy), S_OK);
    ASSERT_NE(copy.Get(), body.Get());
    std::vector<ComPtr<IFace2>> copied = FacesByNext(copy);
    ASSERT_EQ(copied.size(), faces.size());
    // The transform record holds nine rotation values in rows, then the move, then the scale, then
    // three entries left at zero here. This one has no rotation, moves by (5, 6, 7) and has scale
    // 1.
    const double move[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7, 1, 0, 0, 0};
    // The host answers true as 1, whereas COM's VARIANT_TRUE is -1. Starting at -1 shows that the
    // call wrote the flag and which of the two values it wrote.
    VARIANT_BOOL done = -1;
    ASSERT_EQ(copy->ISetXform(move, &done), S_OK);
    EXPECT_EQ(done, 1);
    // The face objects stay attached through the transform, with their ids.
    std::vector<ComPtr<IFace2>> moved = FacesByNext(copy);
    for (size_t i = 0; i < copied.size(); ++i) {
        // Copy and original must have separate face objects, while the copy's own objects must be
        // the same before and after its transform.
        EXPECT_NE(copied[i].Get(), faces[i].Get());
        EXPECT_EQ(moved[i].Get(), copied[i].Get());
        LONG id = -1;
        ASSERT_EQ(moved[i]->GetFaceId(&id), S_OK);
        EXPECT_EQ(id, static_cast<LONG>(100 + i));
    }
    BSTR text = nullptr;
    ASSERT_EQ(moved[2]->GetAttributeText(attribute, &text), S_OK);
    EXPECT_STREQ(text, L"marked");
    SysFreeString(text);
    // The text was set on face 2 alone, so its neighbour has none: S_FALSE, and the out pointer
    // stays null.
    BSTR none = nullptr;
    EXPECT_EQ(moved[3]->GetAttributeText(attribute, &none), S_FALSE);
    EXPECT_EQ(none, nullptr);

    double box[6];
    ASSERT_EQ(copy->IGetBodyBox(box), S_OK);
    // The block spans 0 to 10, 0 to 20 and 0 to 30; adding the move (5, 6, 7) gives the corners
    // (5, 6, 7) and (15, 26, 37).
    const double expected[6] = {5, 6, 7, 15, 26, 37};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(box[i], expected[i], 1e-9);
}

// One face object and one edge object are held throughout while the body changes under them. Their
// answers are taken three times: at the start, after a curve handed out by the edge has moved, and
// after the body itself was transformed.
TEST(BodyObjects, FaceAndEdgeGeometryFollowTheBodyThroughATransform) {
    ComPtr<IBody2> body = Temporary(BRepPrimAPI_MakeBox(10, 20, 30).Shape());
    ComPtr<IFace2> face;
    ASSERT_EQ(body->IGetFirstFace(&face), S_OK);
    VARIANT edges;
    VariantInit(&edges);
    ASSERT_EQ(body->GetEdges(&edges), S_OK);
    // The ComPtr takes a reference of its own here, because VariantClear on the next line releases
    // the ones that the array holds.
    ComPtr<IEdge> edge(static_cast<IEdge*>(reinterpret_cast<IDispatch**>(V_ARRAY(&edges)->pvData)[0]));
    VariantClear(&edges);
    // Asks the face and the edge for a new surface and a new curve on each run, so the answers
    // show where the entities are now. An ASSERT in here leaves the lambda only, not the test.
    auto answers = [&](double plane[6], double bounds[4], double line[6], double* length) {
        ComPtr<ISurface> surface;
        ASSERT_EQ(face->IGetSurface(&surface), S_OK);
        ASSERT_EQ(surface->get_IPlaneParams(plane), S_OK);
        ASSERT_EQ(face->IGetUVBounds(bounds), S_OK);
        ComPtr<ICurve> curve;
        ASSERT_EQ(edge->IGetCurve(&curve), S_OK);
        ASSERT_EQ(curve->get_ILineParams(line), S_OK);
        double params[12];
        ASSERT_EQ(edge->IGetCurveParams(params), S_OK);
        // Entries 6 and 7 of the curve parameters are the edge's two ends on its curve, so this
        // measures the edge and not the unbounded line beneath it.
        ASSERT_EQ(curve->GetLength(params[6], params[7], length), S_OK);
    };
    double plane[6], bounds[4], line[6], length = 0;
    answers(plane, bounds, line, &length);
    // A curve the edge handed out moves alone; the edge's next curve is where the edge is.
    {
        ComPtr<ICurve> moved;
        ASSERT_EQ(edge->IGetCurve(&moved), S_OK);
        ComPtr<IMathUtility> math;
        math.Attach(CreateMathUtility());
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_ARRAY | VT_R8;
        V_ARRAY(&v) = SafeArrayCreateVector(VT_R8, 0, 16);
        // A move by 100 along x and nothing else, so the line's point must shift by exactly that
        // while the edge stays in place.
        const double shift[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0, 1, 0, 0, 0};
        for (LONG i = 0; i < 16; ++i)
            SafeArrayPutElement(V_ARRAY(&v), &i, const_cast<double*>(&shift[i]));
        ComPtr<IMathTransform> transform;
        ASSERT_EQ(math->CreateTransform(v, &transform), S_OK);
        VariantClear(&v);
        ASSERT_EQ(moved->ApplyTransform(transform), S_OK);
        double movedLine[6], again[6], b[4], p[6], l = 0;
        ASSERT_EQ(moved->get_ILineParams(movedLine), S_OK);
        EXPECT_NEAR(movedLine[0], line[0] + 100, 1e-9);
        answers(p, b, again, &l);
        // Exact equality is meant here: nothing may have touched the edge's geometry, so not even
        // rounding may differ.
        EXPECT_EQ(again[0], line[0]);
        EXPECT_EQ(l, length);
    }
    // Twice the size, moved by (5, 6, 7): the face and edge objects carry on with the new geometry.
    const double scaleAndMove[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7, 2, 0, 0, 0};
    VARIANT_BOOL done = 0;
    ASSERT_EQ(body->ISetXform(scaleAndMove, &done), S_OK);
    ASSERT_EQ(done, 1);
    double plane2[6], bounds2[4], line2[6], length2 = 0;
    answers(plane2, bounds2, line2, &length2);
    EXPECT_NEAR(length2, 2 * length, 1e-9);
    for (int i = 0; i < 3; ++i) {
        // Entries 0 to 2 of the plane are its normal and 3 to 5 a point on it. Only the point
        // follows the scale and the move.
        EXPECT_NEAR(plane2[3 + i], 2 * plane[3 + i] + (i == 0 ? 5 : i == 1 ? 6 : 7), 1e-9);
        EXPECT_NEAR(line2[i], 2 * line[i] + (i == 0 ? 5 : i == 1 ? 6 : 7), 1e-9);
    }
    // i ^ 1 pairs index 0 with 1 and 2 with 3, so the sizes of the two parameter spans are
    // compared whatever the order of their ends. On a plane parameters are lengths, so a span of
    // 20 has to become 40.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(std::fabs(bounds2[i] - bounds2[i ^ 1]), 2 * std::fabs(bounds[i] - bounds[i ^ 1]), 1e-9);
}

// Checks that normal and sense together point away from the body's middle. Either of them may flip
// in the mirror; what callers depend on is their product.
TEST(BodyObjects, PlaneNormalsAndFaceSensesPointOutwardAfterAMirror) {
    // A mirror gives the planes left-handed frames; normal and sense must still agree.
    const double mirrorZ[16] = {1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0, 1, 0, 0, 0};
    // The block's z range 0 to 30 becomes -30 to 0 in the mirror, so its middle is at (5, 10,
    // -15).
    const double centre[3] = {5, 10, -15};
    ComPtr<IBody2> body = Temporary(BRepPrimAPI_MakeBox(10, 20, 30).Shape());
    VARIANT_BOOL done = 0;
    ASSERT_EQ(body->ISetXform(mirrorZ, &done), S_OK);
    ASSERT_EQ(done, 1);
    for (const ComPtr<IFace2>& face : FacesByNext(body)) {
        ComPtr<ISurface> surface;
        ASSERT_EQ(face->IGetSurface(&surface), S_OK);
        double plane[6];
        ASSERT_EQ(surface->get_IPlaneParams(plane), S_OK);
        VARIANT_BOOL opposite = 0;
        ASSERT_EQ(face->FaceInSurfaceSense(&opposite), S_OK);
        // A true answer means that the face looks against its surface's normal, so the normal is
        // turned round before use.
        const double sign = opposite ? -1 : 1;
        double outward = 0;
        // The dot product of the outward normal with the way from the centre to a point on the
        // plane is the centre's distance from that plane: 5, 10 or 15 here, whichever point the
        // plane reports. A normal pointing inward gives the same size with a minus sign.
        for (int i = 0; i < 3; ++i)
            outward += sign * plane[i] * (plane[3 + i] - centre[i]);
        EXPECT_GT(outward, 0);
    }
}

// The cylinder of radius 5 runs from z = -5 to 15 and so passes right through the plate of height
// 10. The result has the six plate faces, two of them now with a hole, and one new wall: seven in
// all.
TEST(BodyObjects, SubtractKeepsFaceIdsAndObjectsOfTheFacesItCarries) {
    ComPtr<IBody2> plate = Temporary(BRepPrimAPI_MakeBox(100, 50, 10).Shape());
    ComPtr<IBody2> tool =
        Temporary(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50, 25, -5), gp::DZ()), 5, 20).Shape());
    std::vector<ComPtr<IFace2>> before = FacesByNext(plate);
    // Ids start at 1, so that the 0 answered by a face without an id can be told from those given
    // here.
    for (size_t i = 0; i < before.size(); ++i)
        before[i]->SetFaceId(static_cast<LONG>(i + 1));
    IBody2* results[4] = {nullptr, nullptr, nullptr, nullptr};
    LONG count = -1;
    ASSERT_EQ(plate->IOperations(15902, tool, 4, results, &count), S_OK);
    ASSERT_EQ(count, 1);
    // IOperations changes the body it is called on and hands that same object back as the first
    // result, with a reference of its own that the caller has to release.
    EXPECT_EQ(results[0], plate.Get());
    results[0]->Release();
    std::vector<ComPtr<IFace2>> after = FacesByNext(plate);
    ASSERT_EQ(after.size(), 7u);
    std::vector<LONG> ids;
    for (const ComPtr<IFace2>& face : after) {
        LONG id = -1;
        ASSERT_EQ(face->GetFaceId(&id), S_OK);
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    // The six plate faces keep their ids; the hole face is new.
    EXPECT_EQ(ids, (std::vector<LONG>{0, 1, 2, 3, 4, 5, 6}));
    // The plate's face objects carry on as the faces of the result.
    for (const ComPtr<IFace2>& face : before) {
        // Compares addresses and not ids, since a new object with the old id would satisfy the
        // check above. The order of the faces may change in the operation, hence the search.
        EXPECT_TRUE(std::find_if(after.begin(), after.end(), [&](const ComPtr<IFace2>& f) {
                        return f.Get() == face.Get();
                    }) != after.end());
    }
}

// `count` tells how many pieces there are, not how many were written: room for one result is
// offered, two pieces arise, and the count is still 2. The first piece is the body itself.
TEST(BodyObjects, UniteOfDisjointBodiesAnswersThisBodyThenANewOne) {
    ComPtr<IBody2> a = Temporary(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    ComPtr<IBody2> b = Temporary(BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 1, 1, 1).Shape());
    IBody2* results[1] = {nullptr};
    LONG count = -1;
    ASSERT_EQ(a->IOperations(15903, b, 1, results, &count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(results[0], a.Get());
    results[0]->Release();
    // An empty intersection leaves the body as it was.
    ComPtr<IBody2> c = Temporary(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    count = -1;
    ASSERT_EQ(c->IOperations(15901, b, 1, results, &count), S_OK);
    // An empty result is no failure of the call here: S_OK with a count of 0, and the six faces
    // checked below show that the block was not emptied.
    EXPECT_EQ(count, 0);
    LONG faces = -1;
    c->GetFaceCount(&faces);
    EXPECT_EQ(faces, 6);
    // An operation code that the host does not know is refused as a bad argument.
    EXPECT_EQ(c->IOperations(12345, b, 1, results, &count), E_INVALIDARG);
}

TEST(BodyObjects, OverlappingCoplanarSheetsIntersectInTheirCommonArea) {
    // Unit squares in z = 0, the second moved by (0.25, 0.5): they share 0.75 x 0.5.
    ComPtr<IBody2> a = Temporary(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Shape());
    ComPtr<IBody2> b = Temporary(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0.25, 1.25, 0.5, 1.5).Shape());
    IBody2* results[2] = {nullptr, nullptr};
    LONG count = -1;
    ASSERT_EQ(a->IOperations(15901, b, 2, results, &count), S_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(results[0], a.Get());
    results[0]->Release();
    std::vector<ComPtr<IFace2>> faces = FacesByNext(a);
    ASSERT_EQ(faces.size(), 1u);
    double area = 0.0;
    ASSERT_EQ(faces[0]->GetArea(&area), S_OK);
    // The common area runs from 0.25 to 1 in x and from 0.5 to 1 in y: 0.75 × 0.5 = 0.375.
    EXPECT_NEAR(area, 0.375, 1e-9);
    // Apart sheets have nothing in common.
    ComPtr<IBody2> c = Temporary(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 5, 6, 0, 1).Shape());
    count = -1;
    ASSERT_EQ(c->IOperations(15901, b, 2, results, &count), S_OK);
    EXPECT_EQ(count, 0);
}

/// A VARIANT holding a SAFEARRAY of one body.
struct BodyArray {
    // The array takes a reference to the body when the element is put in, and VariantClear in the
    // destructor gives it back. The caller's own reference is not used up.
    explicit BodyArray(IBody2* body) {
        VariantInit(&value);
        V_VT(&value) = VT_ARRAY | VT_DISPATCH;
        V_ARRAY(&value) = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
        LONG index = 0;
        // For VT_DISPATCH elements SafeArrayPutElement expects the interface pointer itself and
        // not its address. As the parameter is an untyped pointer, the cast to IDispatch has to be
        // made explicitly.
        SafeArrayPutElement(V_ARRAY(&value), &index, static_cast<IDispatch*>(body));
    }
    ~BodyArray() { VariantClear(&value); }
    VARIANT value;
};

// Unlike IOperations, Operations leaves its body alone, answers new bodies through an enumerator
// and tells the outcome in a separate error code. The same plate therefore serves all cases and
// must still have its six faces at the end.
TEST(BodyObjects, OperationsAnswerNewBodiesAndAnErrorCode) {
    ComPtr<IBody2> plate = Temporary(BRepPrimAPI_MakeBox(100, 50, 10).Shape());
    ComPtr<IBody2> hole =
        Temporary(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50, 25, -5), gp::DZ()), 5, 20).Shape());
    ComPtr<IBody2> far = Temporary(BRepPrimAPI_MakeBox(gp_Pnt(500, 0, 0), 1, 1, 1).Shape());
    // One operation and what it must answer. The hole leaves one piece, uniting with the far block
    // gives two, and intersecting with it gives none, which is told as error 6 while the call
    // itself still returns S_OK.
    struct Case {
        LONG code;
        IBody2* tool;
        LONG error;
        ULONG pieces;
    } cases[] = {{15902, hole, 0, 1}, {15903, far, 0, 2}, {15901, far, 6, 0}};
    for (const Case& c : cases) {
        BodyArray tools(c.tool);
        LONG error = -2;
        ComPtr<IEnumBodies> bodies;
        ASSERT_EQ(plate->Operations(c.code, tools.value, 0, 0, 0, 0, &error, &bodies), S_OK);
        EXPECT_EQ(error, c.error);
        IBody2* items[4] = {};
        ULONG fetched = 0;
        // The enumerator is used without a null check, so one has to be handed out even when the
        // result is empty. Next adds a reference to each body it returns; they are released in the
        // loop below.
        bodies->Next(4, items, &fetched);
        EXPECT_EQ(fetched, c.pieces);
        for (ULONG i = 0; i < fetched; ++i) {
            EXPECT_NE(items[i], plate.Get());
            items[i]->Release();
        }
    }
    LONG faces = -1;
    plate->GetFaceCount(&faces);
    EXPECT_EQ(faces, 6);
}

/// Two plates whose every hole wall crosses one of the other's, and the modeler that bounds their
/// Booleans: long enough to be ended on their way.
struct LongBooleanPair {
    // The modeler is attached in the body of the constructor, since it comes from a factory with
    // its first reference already counted.
    LongBooleanPair() : a(Temporary(test::PerforatedPlate(8, 0))), b(Temporary(test::PerforatedPlate(8, 2))) {
        modeler.Attach(CreateModeler());
    }
    // The limits and the stop request outlive this object: a limit set through the modeler binds
    // Operations called on a body. Both are put back here, also when an ASSERT leaves the test
    // early, so that later tests run without bounds.
    ~LongBooleanPair() {
        modeler->LimitOperations(0, 0);
        kv::ui::ClearStopRequest();
    }
    /// A − B: the host's error and how often the kernel's progress was called meanwhile.
    std::pair<LONG, std::size_t> Subtract() {
        BodyArray tools(b.Get());
        LONG error = -2;
        ComPtr<IEnumBodies> bodies;
        // The counter keeps running from one Boolean to the next, so the calls of this one are the
        // difference between its values before and after.
        const std::size_t before = BooleanProgressCalls();
        EXPECT_EQ(a->Operations(15902, tools.value, 0, 0, 0, 0, &error, &bodies), S_OK);
        return {error, BooleanProgressCalls() - before};
    }
    ComPtr<IModeler> modeler;
    ComPtr<IBody2> a, b;
};

// First measures an undisturbed run, then ends the same Boolean in three ways and compares the
// number of progress calls. Taking limits from the measured run keeps the test independent of the
// machine's speed.
TEST(BodyObjects, BoundedBooleansEndInsideTheKernelAtTheirDeadlineOrAtTheUsersStop) {
    LongBooleanPair pair;
    // A bound that never comes: the whole Boolean's progress calls and time.
    ASSERT_EQ(pair.modeler->LimitOperations(3600, 0), S_OK);
    const auto start = std::chrono::steady_clock::now();
    const auto [wholeError, wholeCalls] = pair.Subtract();
    const double wholeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(wholeError, 0);
    // The later checks take a tenth and a half of this number, so it must be large enough for
    // these shares to mean something: above 100, a tenth is at least 10 calls.
    ASSERT_GT(wholeCalls, 100u);

    ASSERT_EQ(pair.modeler->LimitOperations(wholeSeconds / 10, 0), S_OK);
    auto [error, calls] = pair.Subtract();
    EXPECT_EQ(error, body_operation::kStopped);
    // The error alone could also come from a check after the work was done. Less than half of the
    // progress calls shows that the Boolean ended on its way.
    EXPECT_LT(calls, wholeCalls / 2);

    // The user stops once a tenth of the whole Boolean's progress went by.
    ASSERT_EQ(pair.modeler->LimitOperations(0, -1), S_OK);
    // Lets the helper thread leave its loop if the Boolean ends before reaching a tenth of its
    // progress; without it the thread would wait for a counter that no longer moves, and join
    // would never return.
    std::atomic<bool> ended{false};
    const std::size_t from = BooleanProgressCalls();
    std::thread user([&] {
        while (!ended && BooleanProgressCalls() - from < wholeCalls / 10)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        kv::ui::RequestStop();
    });
    std::tie(error, calls) = pair.Subtract();
    // Has to come before join, because the helper thread may still be waiting for this flag.
    ended = true;
    user.join();
    EXPECT_EQ(error, body_operation::kStopped);
    EXPECT_LT(calls, wholeCalls / 2);

    // The shared intersection of the volume Booleans ends as well.
    LONG errors[3] = {};
    ComPtr<IEnumBodies> results[3];
    IBody2* first[] = {pair.a.Get()};
    IBody2* second[] = {pair.b.Get()};
    ASSERT_EQ(pair.modeler->IVolumeOperations(1, first, 1, second, 0, errors, &results[0], &results[1],
                                              &results[2]),
              S_OK);
    EXPECT_EQ(std::vector<LONG>(errors, errors + 3), std::vector<LONG>(3, body_operation::kStopped));

    // Unless asked, a Boolean does not stop for the user: the caller may not be able to go on without it.
    ASSERT_EQ(pair.modeler->LimitOperations(0, 0), S_OK);
    // The stop request has not been cleared yet. That this run still finishes with error 0 shows
    // that the limits decide whether the request counts.
    std::tie(error, calls) = pair.Subtract();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(pair.modeler->LimitOperations(-1, 0), E_INVALIDARG);
    // NaN needs a check of its own, as it compares false with everything and would pass a plain
    // test for less than zero.
    EXPECT_EQ(pair.modeler->LimitOperations(std::nan(""), 0), E_INVALIDARG);
}

/// What the kernel's Booleans report: the fractions, and whether each came on the thread that
/// ran the Boolean. Answers stop at report `stopAt` (0 never).
class RecordedProgress final : public kv::com::RefCounted<IOperationProgress> {
public:
    // Construct the recorder on the thread that will run the Boolean, since that thread's id is
    // kept as the one to compare with.
    explicit RecordedProgress(std::size_t stopAt = 0) : stopAt_(stopAt) {}
    HRESULT Advanced(double fraction) override {
        fractions.push_back(fraction);
        // Once false, the flag stays false, so a single report from another thread is enough to be
        // noticed at the end.
        onRunningThread = onRunningThread && std::this_thread::get_id() == thread_;
        // The report just received is already counted: with stopAt_ = 3 the first two answers are
        // S_OK and the third is S_FALSE. Further reports would also be answered with S_FALSE, but
        // they would be counted and so show up in the test.
        return stopAt_ && fractions.size() >= stopAt_ ? S_FALSE : S_OK;
    }
    std::vector<double> fractions;
    bool onRunningThread = true;

private:
    const std::size_t stopAt_;
    // Set by the default member initialiser when the object is constructed, not when the first
    // report arrives.
    const std::thread::id thread_ = std::this_thread::get_id();
};

// Three runs of Booleans on one pair of plates: reported to the end, stopped by the receiver of
// the reports, and run after reporting was switched off.
TEST(BodyObjects, AReportedBooleanShowsHowFarItHasGoneAndEndsWhenTheCallerSaysSo) {
    LongBooleanPair pair;
    // The volume Booleans report their way several times on their own thread.
    ComPtr<RecordedProgress> progress;
    // Attach takes over the reference that the new object is born with, so the object goes when
    // the last ComPtr lets go of it.
    progress.Attach(new RecordedProgress);
    ASSERT_EQ(pair.modeler->ReportOperations(progress.Get()), S_OK);
    IBody2* first[] = {pair.a.Get()};
    IBody2* second[] = {pair.b.Get()};
    LONG errors[3] = {-1, -1, -1};
    ComPtr<IEnumBodies> results[3];
    ASSERT_EQ(pair.modeler->IVolumeOperations(1, first, 1, second, 0, errors, &results[0], &results[1],
                                              &results[2]),
              S_OK);
    EXPECT_EQ(errors[0], 0);
    const std::vector<double>& seen = progress->fractions;
    EXPECT_TRUE(progress->onRunningThread);
    ASSERT_GE(seen.size(), 5u) << "several reports inside the one Boolean";
    for (size_t i = 0; i < seen.size(); ++i) {
        // Each report must be at least one step ahead of the one before, the first being measured
        // from 0. This also proves that the fractions rise, and that a caller is not flooded with
        // tiny changes.
        EXPECT_GE(seen[i] - (i ? seen[i - 1] : 0.0), body_operation::kProgressStep) << i;
        EXPECT_LE(seen[i], 1.0);
    }

    // A caller that says stop at its third report ends the Boolean there, whatever its bounds.
    ComPtr<RecordedProgress> stopping;
    stopping.Attach(new RecordedProgress(3));
    // Replaces the receiver set before. The reports are set up through the modeler but also reach
    // the Boolean that Subtract runs on a body.
    ASSERT_EQ(pair.modeler->ReportOperations(stopping.Get()), S_OK);
    EXPECT_EQ(pair.Subtract().first, body_operation::kStopped);
    // Exactly three: after the answer to stop, no further report may arrive.
    EXPECT_EQ(stopping->fractions.size(), 3u);

    // Reports end with the call that ends them: the same Boolean runs to its end unseen.
    ASSERT_EQ(pair.modeler->ReportOperations(nullptr), S_OK);
    // With no receiver left to say stop, the same Boolean has to reach its end with error 0, and
    // the count below must stay at three.
    EXPECT_EQ(pair.Subtract().first, 0);
    EXPECT_EQ(stopping->fractions.size(), 3u);
}

// The three results share one call, so the errors are compared as a set. The blocks overlap within
// a list as well as across the lists, which makes the operation treat each list as one volume.
TEST(BodyObjects, VolumeOperationsTakeListsOfSolidsOnly) {
    ComPtr<IBody2> block = Temporary(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    ComPtr<IBody2> other = Temporary(BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 10, 10, 10).Shape());
    ComPtr<IBody2> third = Temporary(BRepPrimAPI_MakeBox(gp_Pnt(0, 5, 0), 20, 10, 10).Shape());
    ComPtr<IBody2> sheet = Temporary(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Shape());
    ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    // The lists hold plain pointers; the ComPtrs above own the bodies and outlive the cases. With
    // the same solids on either side both differences are empty, error 6 in the first two places,
    // while the common volume in the third is not.
    struct Case {
        const char* name;
        std::vector<IBody2*> first, second;
        HRESULT answer;
        std::vector<LONG> errors;
    } cases[] = {
        {"two solids against one", {block.Get(), other.Get()}, {third.Get()}, S_OK, {0, 0, 0}},
        {"the same solids a side", {block.Get(), other.Get()}, {other.Get(), block.Get()}, S_OK, {6, 6, 0}},
        {"an empty list", {}, {block.Get()}, E_INVALIDARG, {}},
        {"a null body", {block.Get()}, {nullptr}, E_INVALIDARG, {}},
        {"a sheet", {block.Get(), sheet.Get()}, {other.Get()}, E_INVALIDARG, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The values -1 are neither success nor the empty result, so an entry that the call did
        // not write is noticed.
        LONG errors[3] = {-1, -1, -1};
        ComPtr<IEnumBodies> results[3];
        EXPECT_EQ(modeler->IVolumeOperations(LONG(c.first.size()), c.first.data(), LONG(c.second.size()),
                                             c.second.data(), 0, errors, &results[0], &results[1],
                                             &results[2]),
                  c.answer);
        // A refused call has no results to compare; its case lists no errors.
        if (c.answer == S_OK) {
            EXPECT_EQ(std::vector<LONG>(errors, errors + 3), c.errors);
        }
    }
}

TEST(BodyObjects, VolumeOperationsLeaveBothBodiesAsTheyAre) {
    // B's side stands off A's by less than the kernel's precision: the intersection widens the
    // tolerances where they meet, which must not reach the bodies themselves.
    const TopoDS_Shape first = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    // The second block starts at x = 5 and is 5 - 4e-8 wide, so its side lies at x = 10 - 4e-8,
    // just short of the first block's side at x = 10. The kernel's usual precision is 1e-7, so it
    // takes the two sides as touching.
    const TopoDS_Shape second = BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 5), 5 - 4e-8, 10, 10).Shape();
    // The largest tolerance over all vertices and edges of a shape. A tolerance widened anywhere
    // above this maximum would change the result.
    auto largestTolerance = [](const TopoDS_Shape& shape) {
        double largest = 0;
        for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
            largest = std::max(largest, BRep_Tool::Tolerance(TopoDS::Vertex(it.Current())));
        for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next())
            largest = std::max(largest, BRep_Tool::Tolerance(TopoDS::Edge(it.Current())));
        return largest;
    };
    const double before[2] = {largestTolerance(first), largestTolerance(second)};
    // Copies of a TopoDS_Shape share the vertices and edges beneath them. A tolerance widened in
    // place would therefore show in `first` and `second`, which is why these are measured again
    // after the operation.
    ComPtr<IBody2> a = Temporary(first), b = Temporary(second);
    ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    LONG errors[3] = {};
    ComPtr<IEnumBodies> results[3];
    IBody2* firstList[] = {a.Get()};
    IBody2* secondList[] = {b.Get()};
    ASSERT_EQ(modeler->IVolumeOperations(1, firstList, 1, secondList, 0, errors, &results[0], &results[1],
                                         &results[2]),
              S_OK);
    EXPECT_EQ(errors[0], 0);
    EXPECT_EQ(errors[2], 0);
    // Compared exactly, since an untouched tolerance keeps its value to the last bit.
    EXPECT_EQ(largestTolerance(first), before[0]);
    EXPECT_EQ(largestTolerance(second), before[1]);
}

TEST(BodyObjects, RedundantTopologyMergesFacesAndKeepsTheFirstId) {
    // Two blocks sharing a face unite into one body whose top is split in two coplanar faces.
    ComPtr<IBody2> a = Temporary(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    ComPtr<IBody2> b = Temporary(BRepPrimAPI_MakeBox(gp_Pnt(1, 0, 0), 1, 1, 1).Shape());
    IBody2* results[1] = {nullptr};
    LONG count = -1;
    ASSERT_EQ(a->IOperations(15903, b, 1, results, &count), S_OK);
    results[0]->Release();
    LONG faces = -1;
    a->GetFaceCount(&faces);
    // Each block has six faces; the two that met are now inside the body and gone, which leaves 5
    // + 5 = 10.
    ASSERT_EQ(faces, 10);
    // With one id on all faces the outcome does not depend on which of two merged faces is taken
    // as the first.
    for (const ComPtr<IFace2>& face : FacesByNext(a))
        face->SetFaceId(7);
    VARIANT_BOOL done = -1;
    ASSERT_EQ(a->RemoveRedundantTopology(&done), S_OK);
    EXPECT_EQ(done, 1);
    a->GetFaceCount(&faces);
    // Top, bottom, front and back were each split in two. Merging these four pairs takes the ten
    // faces down to the six of a plain 2 × 1 × 1 block.
    EXPECT_EQ(faces, 6);
    for (const ComPtr<IFace2>& face : FacesByNext(a)) {
        LONG id = -1;
        face->GetFaceId(&id);
        EXPECT_EQ(id, 7);
    }
}

/// The face of `body` whose box is flat at z = `z`, or null.
ComPtr<IFace2> FlatFaceAt(IBody2* body, double z) {
    // The box lists the low corner first and then the high one, so entries 2 and 5 are the lowest
    // and highest z. Both must be at `z`; a side wall that only touches the height has one of them
    // elsewhere.
    for (const ComPtr<IFace2>& face : FacesByNext(body)) {
        double box[6];
        face->IGetBox(box);
        if (std::fabs(box[2] - z) < 1e-9 && std::fabs(box[5] - z) < 1e-9)
            return face;
    }
    return nullptr;
}

// Entry 3 of the mass properties is the volume; the density of 1.0 does not affect it. The array
// starts at zero, so a call that writes nothing reads as volume 0.
double Volume(IBody2* body) {
    double m[12] = {};
    body->IGetMassProperties(1.0, m);
    return m[3];
}

TEST(BodyObjects, PlanarLoopsExtrudeIntoPrisms) {
    ComPtr<IBody2> plate = Temporary(test::PlateWithHole());
    ComPtr<IFace2> top = FlatFaceAt(plate, 10);
    ASSERT_TRUE(top);
    ComPtr<ILoop2> outer;
    ComPtr<ILoop> inner;
    // The top face's first loop is its outer boundary, and the hole's circle follows as the next
    // one.
    top->IGetFirstLoop(&outer);
    outer->IGetNext(&inner);
    ASSERT_TRUE(inner);
    const double up[3] = {0, 0, 1}, threeUp[3] = {0, 0, 3};
    ComPtr<IBody2> prism;
    ComPtr<IFace2> start, end;
    ASSERT_EQ(outer->IExtrudePlanarLoop(up, 5, &prism, &start, &end), S_OK);
    // Only the loop that was asked is swept and the hole in the face plays no part: 100 × 50 × 5 =
    // 25000.
    EXPECT_NEAR(Volume(prism), 100 * 50 * 5, 1e-6);
    ASSERT_TRUE(start);
    ASSERT_TRUE(end);
    double box[6];
    end->IGetBox(box);
    // The end face lies at the loop's height of 10 plus the distance of 5.
    EXPECT_NEAR(box[2], 15, 1e-9);
    // A zero distance sweeps by the direction's length.
    ASSERT_EQ(inner->IExtrudePlanarLoop(threeUp, 0, &prism, &start, &end), S_OK);
    // The direction (0, 0, 3) has length 3, so the circle of radius 5 sweeps π × 25 × 3, about
    // 235.6.
    EXPECT_NEAR(Volume(prism), M_PI * 25 * 3, 1e-6);
    LONG valid = -1;
    ASSERT_EQ(prism->Check(&valid), S_OK);
    EXPECT_EQ(valid, 1);
    // The hole's circle turned half a turn about a line beside it: half a torus.
    const double point[3] = {60, 25, 10}, axis[3] = {0, 1, 0};
    ComPtr<IBody2> ring;
    ASSERT_EQ(inner->IRevolvePlanarLoop(point, axis, M_PI, &ring), S_OK);
    // The circle's centre is 10 from the axis and travels half a turn, π × 10. By Pappus's rule
    // the volume is the area times that path: 25π × 10π, about 2467.4.
    EXPECT_NEAR(Volume(ring), M_PI * 25 * M_PI * 10, 1e-3);
}

// Holds on to the fillet's face and loop objects beyond the deletion, to see what such leftovers
// answer once their entities are no longer in the body.
TEST(BodyObjects, DeletingTheFilletFaceHealsTheBlockAndDetachesItsObjects) {
    ComPtr<IBody2> body = Temporary(test::FilletedBlock());
    ComPtr<IFace2> fillet;
    for (const ComPtr<IFace2>& face : FacesByNext(body)) {
        ComPtr<ISurface> surface;
        face->IGetSurface(&surface);
        VARIANT_BOOL cylinder = -1;
        surface->IsCylinder(&cylinder);
        // The fillet is the block's one cylindrical face. The ComPtr keeps the object alive after
        // the list of faces is gone.
        if (cylinder == 1)
            fillet = face;
    }
    ASSERT_TRUE(fillet);
    ComPtr<ILoop2> loop;
    fillet->IGetFirstLoop(&loop);
    IFace2* faces[1] = {fillet.Get()};
    VARIANT_BOOL done = -1;
    ASSERT_EQ(body->IDeleteFaces2(1, faces, 0, 1, &done), S_OK);
    EXPECT_EQ(done, 1);
    LONG count = -1;
    body->GetFaceCount(&count);
    EXPECT_EQ(count, 6);
    // With the fillet gone and the neighbouring faces extended, the block is full again: 10 × 20 ×
    // 30 = 6000.
    EXPECT_NEAR(Volume(body), 6000, 1e-6);
    // The removed face and its loop are detached: failures, outs untouched, no crash.
    double area = -1;
    EXPECT_EQ(fillet->GetArea(&area), E_FAIL);
    EXPECT_EQ(area, -1.0);
    count = -1;
    EXPECT_EQ(loop->GetEdgeCount(&count), E_FAIL);
    EXPECT_EQ(count, -1);
    // The face is no longer one of the body's, so asking for its deletion a second time is a bad
    // argument.
    EXPECT_EQ(body->IDeleteFaces2(1, faces, 0, 1, &done), E_INVALIDARG);
}

/// A VARIANT holding a SAFEARRAY of faces.
struct FaceArray {
    // Takes a reference to each face, as BodyArray does for its body, so the array may outlive the
    // vector it was made from. VariantClear releases them all.
    explicit FaceArray(const std::vector<ComPtr<IFace2>>& faces) {
        VariantInit(&value);
        V_VT(&value) = VT_ARRAY | VT_DISPATCH;
        V_ARRAY(&value) = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(faces.size()));
        for (LONG i = 0; i < static_cast<LONG>(faces.size()); ++i)
            SafeArrayPutElement(V_ARRAY(&value), &i, static_cast<IDispatch*>(faces[i].Get()));
    }
    ~FaceArray() { VariantClear(&value); }
    VARIANT value;
};

// Six faces close into a solid, type 0, with the volume 10 × 20 × 30 = 6000. A single face stays a
// sheet, type 1, with no volume.
TEST(BodyObjects, FacesSewIntoASolidWhenTheyCloseElseASheet) {
    ComPtr<IBody2> block = Temporary(test::Block());
    std::vector<ComPtr<IFace2>> faces = FacesByNext(block);
    // The marked face comes first, so it is part of both cases; its id must arrive in the new body
    // exactly once.
    faces[0]->SetFaceId(42);
    struct Case {
        size_t faces;
        LONG type;
        double volume;
    } cases[] = {{6, 0, 6000}, {1, 1, 0}};
    for (const Case& c : cases) {
        const std::vector<ComPtr<IFace2>> some(faces.begin(), faces.begin() + c.faces);
        FaceArray array(some);
        ComPtr<IBody2> made;
        ASSERT_EQ(block->ICreateBodyFromFaces(static_cast<LONG>(c.faces), array.value, &made), S_OK);
        LONG type = 5;
        made->GetType(&type);
        EXPECT_EQ(type, c.type);
        EXPECT_NEAR(Volume(made), c.volume, 1e-6);
        std::vector<LONG> ids;
        for (const ComPtr<IFace2>& face : FacesByNext(made)) {
            LONG id = -1;
            face->GetFaceId(&id);
            ids.push_back(id);
        }
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 42), 1);
    }
    LONG faults = -1;
    VARIANT codes;
    VariantInit(&codes);
    // The block lent its faces to two new bodies and must still pass the check with no faults.
    ASSERT_EQ(block->CheckFaults(&faults, &codes), S_OK);
    EXPECT_EQ(faults, 0);
}

/// `solid` rebuilt with its first face turned inside out: a body the analyzer must refuse.
TopoDS_Shape WithAFaceReversed(const TopoDS_Shape& solid) {
    BRep_Builder builder;
    TopoDS_Shell shell;
    // BRep_Builder only puts the given parts together. It neither checks nor repairs orientations,
    // so the reversed face stays as it is.
    builder.MakeShell(shell);
    bool first = true;
    // `first` is cleared in the loop's step, after the first face has been added, so only that one
    // is reversed.
    for (TopExp_Explorer it(solid, TopAbs_FACE); it.More(); it.Next(), first = false)
        builder.Add(shell, first ? it.Current().Reversed() : it.Current());
    TopoDS_Solid made;
    builder.MakeSolid(made);
    builder.Add(made, shell);
    return made;
}

TEST(BodyObjects, TheSoundnessCheckGivesTheSameVerdictOnTheKernelsThreadsAsOnOne) {
    // A plate with a grid of holes has enough faces for the check to run on the kernel's threads.
    TopoDS_Compound holes;
    BRep_Builder builder;
    builder.MakeCompound(holes);
    // i % 8 and i / 8 are column and row of an 8 by 8 grid with centres 3 apart, from 1.5 to 22.5.
    // With radius 1 neighbouring holes keep a wall of 1 between them and stay 0.5 clear of the
    // plate's rim. The cylinders run from z = -1 to 3, right through the plate from 0 to 2.
    for (int i = 0; i < 64; ++i)
        builder.Add(holes,
                    BRepPrimAPI_MakeCylinder(
                        gp_Ax2(gp_Pnt(1.5 + 3 * (i % 8), 1.5 + 3 * (i / 8), -1), gp_Dir(0, 0, 1)), 1, 4)
                        .Shape());
    const TopoDS_Shape plate = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(24, 24, 2).Shape(), holes).Shape();
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
    const struct Case {
        const char* name;
        TopoDS_Shape shape;
        bool sound;
    } cases[] = {{"block", block, true},
                 {"plate", plate, true},
                 {"block with a face reversed", WithAFaceReversed(block), false},
                 {"plate with a face reversed", WithAFaceReversed(plate), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSound(c.shape, false), c.sound);
        // The second argument selects the kernel's threads. Both ways run on each shape, small and
        // large, so a verdict that depends on the way would fail here.
        EXPECT_EQ(IsSound(c.shape, true), c.sound);
        // The body's check answers the same, on whichever side of the face count it falls.
        LONG faults = -1;
        VARIANT codes;
        VariantInit(&codes);
        // The temporary body lives to the end of this statement, which is long enough for the
        // check.
        ASSERT_EQ(Temporary(c.shape)->CheckFaults(&faults, &codes), S_OK);
        // One reversed face counts as one fault, for the block as well as for the plate with its
        // many faces.
        EXPECT_EQ(faults, c.sound ? 0 : 1);
        VariantClear(&codes);
    }
    int faces = 0;
    for (TopExp_Explorer it(plate, TopAbs_FACE); it.More(); it.Next())
        ++faces;
    // Guards the test itself: the plate has 6 + 64 = 70 faces, and if that fell below the limit,
    // none of the sound bodies above would reach the threaded check.
    EXPECT_GE(faces, kSoundnessParallelFaces);
}

TEST(BodyObjects, CoincidentFacesShareTheirSurfaceAndTouch) {
    ComPtr<IBody2> lower = Temporary(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    // The upper block stands on the lower one, shifted by half a width: the two faces at z = 1
    // overlap from x = 0.5 to 1 and look in opposite directions.
    ComPtr<IBody2> upper = Temporary(BRepPrimAPI_MakeBox(gp_Pnt(0.5, 0, 1), 1, 1, 1).Shape());
    ComPtr<IFace2> top = FlatFaceAt(lower, 1), bottom = FlatFaceAt(upper, 1), base = FlatFaceAt(lower, 0);
    ASSERT_TRUE(top && bottom && base);
    VARIANT_BOOL coincident = -1;
    ASSERT_EQ(top->IsCoincident(bottom, &coincident), S_OK);
    EXPECT_EQ(coincident, 1);
    ASSERT_EQ(top->IsCoincident(base, &coincident), S_OK);
    EXPECT_EQ(coincident, 0);
    VARIANT_BOOL same = -1;
    top->IsSame(top, &same);
    EXPECT_EQ(same, 1);
    // Lying on each other does not make two faces one: IsSame asks for the same entity, not for
    // the same place.
    top->IsSame(bottom, &same);
    EXPECT_EQ(same, 0);
}

TEST(BodyObjects, ABlockCornerMeetsThreeEdgesAndThreeFaces) {
    ComPtr<IBody2> body = Temporary(test::Block());
    VARIANT edges;
    VariantInit(&edges);
    body->GetEdges(&edges);
    // A borrowed pointer: the array holds the reference, so the edge may be used only until
    // VariantClear. The vertex fetched from it has a reference of its own and stays valid.
    IEdge* edge = static_cast<IEdge*>(reinterpret_cast<IDispatch**>(V_ARRAY(&edges)->pvData)[0]);
    ComPtr<IVertex> vertex;
    ASSERT_EQ(edge->IGetStartVertex(&vertex), S_OK);
    VariantClear(&edges);
    ASSERT_TRUE(vertex);
    VARIANT around;
    VariantInit(&around);
    ASSERT_EQ(vertex->GetEdges(&around), S_OK);
    LONG high = -1;
    SafeArrayGetUBound(V_ARRAY(&around), 1, &high);
    EXPECT_EQ(high + 1, 3);
    // Cleared before the next call fills it again, since an out VARIANT is overwritten without its
    // old content being freed.
    VariantClear(&around);
    ASSERT_EQ(vertex->GetFaces(&around), S_OK);
    SafeArrayGetUBound(V_ARRAY(&around), 1, &high);
    EXPECT_EQ(high + 1, 3);
    VariantClear(&around);
    LONG faces = -1;
    vertex->GetFaceCount(&faces);
    EXPECT_EQ(faces, 3);
}

/// Every entity the interface walks reach from one body: faces, loops, coedges with their edges and
/// partners, edges with their faces and vertices, vertices with their edges and faces.
void WalkEverything(IBody2* body) {
    LONG bodyEdges = -1;
    body->GetEdgeCount(&bodyEdges);
    for (const ComPtr<IFace2>& face : FacesByNext(body)) {
        LONG faceEdges = -1;
        ASSERT_EQ(face->GetEdgeCount(&faceEdges), S_OK);
        EXPECT_GT(faceEdges, 0);
        // A face cannot have more edges than the whole body; an edge counted twice on its face
        // could break this limit.
        EXPECT_LE(faceEdges, bodyEdges);
        ComPtr<ILoop2> loop;
        ASSERT_EQ(face->IGetFirstLoop(&loop), S_OK);
        ComPtr<ILoop> current(loop.Get());
        while (current) {
            ComPtr<ICoEdge> first;
            ASSERT_EQ(current->IGetFirstCoEdge(&first), S_OK);
            ASSERT_TRUE(first);
            ComPtr<ICoEdge> coedge = first;
            // Counts the way round the loop, so that a chain of coedges that never returns to its
            // start fails the test instead of running for ever.
            int steps = 0;
            // The test for the end comes after the step, because the walk starts at the very
            // coedge that ends it. A loop of one coedge, which is its own next, is thus still
            // visited once.
            do {
                ComPtr<IEdge> edge;
                ASSERT_EQ(coedge->IGetEdge(&edge), S_OK);
                ASSERT_TRUE(edge);
                ComPtr<ICoEdge> partner;
                ASSERT_EQ(coedge->IGetPartner(&partner), S_OK);
                ASSERT_TRUE(partner); // a closed solid: every coedge has its partner
                ComPtr<IEdge> partnerEdge;
                partner->IGetEdge(&partnerEdge);
                EXPECT_EQ(partnerEdge.Get(), edge.Get());
                ComPtr<IFace2> one, two;
                ASSERT_EQ(edge->IGetTwoAdjacentFaces2(&one, &two), S_OK);
                // The order of the two faces is left open, so the face being walked may be either
                // of them.
                EXPECT_TRUE(one.Get() == face.Get() || two.Get() == face.Get());
                ComPtr<IEnumCoEdges> uses;
                ASSERT_EQ(edge->EnumCoEdges(&uses), S_OK);
                ComPtr<IVertex> start;
                ASSERT_EQ(edge->IGetStartVertex(&start), S_OK);
                // A closed edge whose vertex meets no other edge answers a null vertex with S_OK,
                // so there is nothing to walk from.
                if (start) {
                    VARIANT around;
                    VariantInit(&around);
                    ASSERT_EQ(start->GetEdges(&around), S_OK);
                    VariantClear(&around);
                    ASSERT_EQ(start->GetFaces(&around), S_OK);
                    VariantClear(&around);
                    ComPtr<IEnumEdges> atVertex;
                    ASSERT_EQ(start->EnumEdges(&atVertex), S_OK);
                }
                ComPtr<ICoEdge> next;
                ASSERT_EQ(coedge->IGetNext(&next), S_OK);
                coedge = next;
                ASSERT_LT(++steps, 100);
            } while (coedge.Get() != first.Get());
            ComPtr<ILoop> following;
            ASSERT_EQ(current->IGetNext(&following), S_OK);
            current = following;
        }
    }
}

TEST(BodyObjects, ABooleanResultWithASeamOnAFaceBoundaryWalksWhole) {
    // The cylinder's seam (x = 5, y = 0) lies on the block's face y = 0: the cut keeps the seam's
    // split as the edge between the groove and that face; the second cut splits that edge and
    // leaves its middle piece between two planes, off both groove faces of the cylinder surface.
    ComPtr<IBody2> block = Temporary(BRepPrimAPI_MakeBox(gp_Pnt(-10, 0, 0), gp_Pnt(10, 10, 10)).Shape());
    ComPtr<IBody2> cylinder =
        Temporary(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -5), gp::DZ()), 5, 20).Shape());
    // The slice covers z = 4 to 6 and ends at x = 5, the very line of the cylinder's seam. The
    // material from x = 5 to 10 remains and holds the upper and the lower half together.
    ComPtr<IBody2> slice = Temporary(BRepPrimAPI_MakeBox(gp_Pnt(-11, -1, 4), gp_Pnt(5, 11, 6)).Shape());
    auto subtract = [](IBody2* target, IBody2* tool) {
        BodyArray tools(tool);
        LONG error = -2;
        ComPtr<IEnumBodies> bodies;
        EXPECT_EQ(target->Operations(15902, tools.value, 0, 0, 0, 0, &error, &bodies), S_OK);
        EXPECT_EQ(error, 0);
        IBody2* items[2] = {};
        ULONG fetched = 0;
        if (bodies)
            bodies->Next(2, items, &fetched);
        EXPECT_EQ(fetched, 1u);
        ComPtr<IBody2> piece;
        // Takes over the reference that Next added. If nothing was fetched the item is still null,
        // and the callers' ASSERT_TRUE ends the test there.
        piece.Attach(items[0]);
        return piece;
    };
    ComPtr<IBody2> groove = subtract(block, cylinder);
    ASSERT_TRUE(groove);
    WalkEverything(groove);
    ComPtr<IBody2> sliced = subtract(groove, slice);
    ASSERT_TRUE(sliced);
    LONG faces = -1;
    sliced->GetFaceCount(&faces);
    // The count: two on each of the left end and the groove, three on y = 0 (two left, one right),
    // one each for the right end, the back, the top and the bottom, and three walls of the slice
    // at z = 4, z = 6 and x = 5. That is 4 + 3 + 4 + 3 = 14.
    EXPECT_EQ(faces, 14);
    WalkEverything(sliced);
}

// A wire body has type 2, one edge and no faces. The edge is borrowed from the array, so the array
// is cleared only after the body has been made.
TEST(BodyObjects, AnEdgeMakesAWireBody) {
    ComPtr<IBody2> body = Temporary(test::Block());
    VARIANT edges;
    VariantInit(&edges);
    body->GetEdges(&edges);
    IEdge* edge = static_cast<IEdge*>(reinterpret_cast<IDispatch**>(V_ARRAY(&edges)->pvData)[0]);
    ComPtr<IBody2> wire;
    ASSERT_EQ(edge->CreateWireBody(&wire), S_OK);
    VariantClear(&edges);
    LONG type = 5, faces = -1, count = -1;
    wire->GetType(&type);
    wire->GetFaceCount(&faces);
    wire->GetEdgeCount(&count);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(faces, 0);
    EXPECT_EQ(count, 1);
}

TEST(BodyObjects, ScaledTransformScalesTheBody) {
    ComPtr<IBody2> body = Temporary(test::Block());
    // The mass values the body keeps go with the shape they were measured on; the density weighs
    // them as asked.
    double m[12];
    ASSERT_EQ(body->IGetMassProperties(3.0, m), S_OK);
    EXPECT_NEAR(m[3], 6000, 1e-6);
    // Entry 5 is the mass: the volume in entry 3 times the density given in the call.
    EXPECT_NEAR(m[5], 3 * 6000, 1e-6);
    const double twice[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    VARIANT_BOOL done = -1;
    ASSERT_EQ(body->ISetXform(twice, &done), S_OK);
    ASSERT_EQ(body->IGetMassProperties(1.0, m), S_OK);
    // Twice the size in three directions is eight times the volume, 48000. Values kept from the
    // first measurement would still say 6000, and a mass kept with its density would show as a
    // factor of 3.
    EXPECT_NEAR(m[3], 8 * 6000, 1e-6);
    EXPECT_NEAR(m[5], 8 * 6000, 1e-6);
}

TEST(BodyObjects, TransformRecordsMapRowVectors) {
    // x → y and y → −x in row-vector form, then a move by (3, 4, 5).
    ComPtr<IBody2> body = Temporary(test::Block());
    // The box the body keeps goes with the shape it was measured on.
    double box[6];
    // Measured before the transform on purpose: without this call there would be no kept box that
    // could turn out to be stale.
    ASSERT_EQ(body->IGetBodyBox(box), S_OK);
    EXPECT_NEAR(box[5], 30, 1e-9);
    const double turn[16] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 3, 4, 5, 1, 0, 0, 0};
    VARIANT_BOOL done = -1;
    ASSERT_EQ(body->ISetXform(turn, &done), S_OK);
    ASSERT_EQ(body->IGetBodyBox(box), S_OK);
    // The corner (10, 20, 30) turns to (-20, 10, 30) and moves to (-17, 14, 35); the origin goes
    // to (3, 4, 5). Sorted by axis, the box runs from (-17, 4, 5) to (3, 14, 35).
    const double expected[6] = {-17, 4, 5, 3, 14, 35};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(box[i], expected[i], 1e-9) << i;
}

TEST(BodyObjects, TransformToAMovedCopyIsFound) {
    ComPtr<IBody2> body = Temporary(test::FilletedBlock());
    ComPtr<IBody2> copy;
    ASSERT_EQ(body->ICopy(&copy), S_OK);
    // A quarter turn about z in row-vector form, then a move.
    const double turn[16] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 3, 4, 5, 1, 0, 0, 0};
    VARIANT_BOOL done = -1;
    ASSERT_EQ(copy->ISetXform(turn, &done), S_OK);
    ComPtr<IMathTransform> transform;
    VARIANT_BOOL isCopy = -1;
    ASSERT_EQ(body->GetTransformTo(copy, &transform, &isCopy), S_OK);
    EXPECT_EQ(isCopy, 1);
    ASSERT_TRUE(transform);
    VARIANT data;
    VariantInit(&data);
    transform->get_ArrayData(&data);
    const std::vector<double> values = Doubles(data);
    VariantClear(&data);
    // Thirteen entries carry meaning: nine for the rotation, three for the move and one for the
    // scale. The last three are not compared.
    for (int i = 0; i < 13; ++i)
        EXPECT_NEAR(values[i], turn[i], 1e-9) << i;
    // A different body is no copy.
    ComPtr<IBody2> other = Temporary(test::Block());
    ASSERT_EQ(body->GetTransformTo(other, &transform, &isCopy), S_OK);
    EXPECT_EQ(isCopy, 0);
    // `transform` held the answer of the call before, so this also shows that the old transform
    // does not stay behind as if it belonged to the new body.
    EXPECT_FALSE(transform);
}

// Checks the lifetime as well as the name: the body and the test's own reference to the document
// are let go before the copy is asked for its owner.
TEST(BodyObjects, CopiesAnswerTheirSourceDocumentAsOwner) {
    // Any dispatch object stands for the document here.
    IMathUtility* document = CreateMathUtility();
    ComPtr<IBody2> body;
    body.Attach(
        CreateModelBody(std::make_shared<GeometryShape>(test::Block()), document, L"Part1", L"Body1"));
    ComPtr<IBody2> copy;
    ASSERT_EQ(body->ICopy(&copy), S_OK);
    body = nullptr;
    // The copy keeps the document alive and names it.
    document->Release();
    ComPtr<IFace2> face;
    copy->IGetFirstFace(&face);
    IDispatch* owner = nullptr;
    ASSERT_EQ(face->GetOwner(&owner), S_OK);
    EXPECT_EQ(owner, static_cast<IDispatch*>(document));
    owner->Release();
    BSTR title = nullptr;
    ASSERT_EQ(face->GetOwnerText(&title), S_OK);
    EXPECT_STREQ(title, L"Part1");
    SysFreeString(title);
}

// Sends a shape through text and back, then counts on the new body.
TEST(BodyObjects, ABodysShapeTravelsAsBrepText) {
    ComPtr<IBody2> body = Temporary(test::PlateWithHole());
    std::string text;
    ASSERT_TRUE(ShapeToBrepText(ShapeOfBody(body), &text));
    GeometryShapePtr shape;
    std::string error;
    ASSERT_TRUE(ShapeFromBrepText(text, &shape, &error)) << error;
    ComPtr<IBody2> back;
    back.Attach(CreateModelBody(shape, nullptr, L"Part1", L"Body1"));
    LONG faces = -1, edges = -1;
    back->GetFaceCount(&faces);
    back->GetEdgeCount(&edges);
    EXPECT_EQ(faces, 7);
    // Twelve edges of the block and the two circles of the hole. The kernel also has a seam edge
    // on the hole's wall, which the host's topology does not show.
    EXPECT_EQ(edges, 14);
    EXPECT_EQ(ShapeOfBody(nullptr), nullptr);
}

TEST(BodyObjects, ModelBodiesRefuseTransforms) {
    ComPtr<IBody2> body;
    body.Attach(CreateModelBody(std::make_shared<GeometryShape>(test::Block()), nullptr, L"Part1", L"Body1"));
    const double move[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7, 1, 0, 0, 0};
    VARIANT_BOOL done = -1;
    ASSERT_EQ(body->ISetXform(move, &done), S_OK);
    // The refusal is told through the flag alone; the call itself succeeds. A caller that looks
    // only at the HRESULT would take the body as moved.
    EXPECT_EQ(done, 0);
    BSTR name = nullptr;
    ASSERT_EQ(body->get_Name(&name), S_OK);
    EXPECT_STREQ(name, L"Body1");
    SysFreeString(name);
}

// One kind of body and what its first face must answer, so that a further kind needs only a new
// row in the table.
struct FaceCase {
    const char* name;
    // Kept as a function, so that the kernel builds the shape when the test runs and not while the
    // table is initialised at program start.
    std::function<TopoDS_Shape()> make;
    LONG surfaceIdentity;
    LONG loops;
    LONG edges;
    bool firstCoEdgeNull; ///< the first loop is a vertex loop, or there is no loop
};

// The kernel bounds a whole sphere or torus with seam edges, but the host shows such a face with
// no loops and no edges.
const FaceCase kFaces[] = {
    {"BlockSide", test::Block, 4001, 1, 4, false},
    {"SphereWithoutLoops", test::Sphere, 4004, 0, 0, true},
    {"TorusWithoutLoops", test::Torus, 4005, 0, 0, true},
};

TEST(BodyObjects, FaceAnswersFollowTheHostTopology) {
    for (const FaceCase& c : kFaces) {
        SCOPED_TRACE(c.name);
        ComPtr<IBody2> body = Temporary(c.make());
        ComPtr<IFace2> face;
        ASSERT_EQ(body->IGetFirstFace(&face), S_OK);
        ComPtr<ISurface> surface;
        ASSERT_EQ(face->IGetSurface(&surface), S_OK);
        LONG identity = 0, loops = -1, edges = -1;
        surface->Identity(&identity);
        face->GetLoopCount(&loops);
        face->GetEdgeCount(&edges);
        EXPECT_EQ(identity, c.surfaceIdentity);
        EXPECT_EQ(loops, c.loops);
        EXPECT_EQ(edges, c.edges);
        ComPtr<ILoop2> loop;
        ASSERT_EQ(face->IGetFirstLoop(&loop), S_OK);
        // A face without loops answers S_OK and a null loop, so callers have to test the pointer
        // and not the result code.
        EXPECT_EQ(!loop, c.loops == 0);
    }
}

TEST(BodyObjects, ConeApexLoopAndConeAxisThroughTheInterfaces) {
    ComPtr<IBody2> body = Temporary(test::ConeWithApex());
    for (const ComPtr<IFace2>& face : FacesByNext(body)) {
        ComPtr<ISurface> surface;
        face->IGetSurface(&surface);
        VARIANT_BOOL cone = -1;
        surface->IsCone(&cone);
        if (cone != 1)
            continue;
        double p[8];
        ASSERT_EQ(surface->get_IConeParams(p), S_OK);
        // Entry 6 is the radius at the cone's origin and entry 7 the half angle, so radius /
        // tan(angle) is the way along the axis to the apex. Starting at the origin in entries 0 to
        // 2 and following the axis in 3 to 5, it must end at z = 13.
        const double reach = p[6] / std::tan(p[7]);
        EXPECT_NEAR(p[2] + p[5] * reach, 13, 1e-9);
        // Base circle loop, then the apex loop: outer, no coedge, no edge.
        ComPtr<ILoop2> first;
        ComPtr<ILoop> apex;
        ASSERT_EQ(face->IGetFirstLoop(&first), S_OK);
        ASSERT_EQ(first->IGetNext(&apex), S_OK);
        ASSERT_TRUE(apex);
        // A pointer that is neither null nor usable, so the null expected below must have been
        // written by the call.
        ICoEdge* raw = reinterpret_cast<ICoEdge*>(0x1);
        ASSERT_EQ(apex->IGetFirstCoEdge(&raw), S_OK);
        EXPECT_EQ(raw, nullptr);
        LONG count = -1;
        VARIANT_BOOL outer = -1;
        apex->GetEdgeCount(&count);
        apex->IsOuter(&outer);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(outer, 1);
        // One cone face is enough. Coming to the end of the loop means that none was found, which
        // is a failure and not a silent pass.
        return;
    }
    FAIL() << "no cone face";
}

TEST(BodyObjects, FailuresAndNoneLeaveOutsUntouched) {
    ComPtr<IBody2> cylinder = Temporary(test::Cylinder());
    VARIANT edges;
    VariantInit(&edges);
    ASSERT_EQ(cylinder->GetEdges(&edges), S_OK);
    IEdge* edge = static_cast<IEdge*>(reinterpret_cast<IDispatch**>(V_ARRAY(&edges)->pvData)[0]);
    // A closed edge whose vertex meets no other edge shows no vertex.
    IVertex* vertex = reinterpret_cast<IVertex*>(0x1);
    ASSERT_EQ(edge->IGetStartVertex(&vertex), S_OK);
    EXPECT_EQ(vertex, nullptr);
    ComPtr<ICurve> curve;
    ASSERT_EQ(edge->IGetCurve(&curve), S_OK);
    double line[6] = {-1, -1, -1, -1, -1, -1};
    // The curve is a circle, so asking it for a line fails, and none of the six values may have
    // been touched.
    EXPECT_EQ(curve->get_ILineParams(line), E_FAIL);
    for (double v : line)
        EXPECT_EQ(v, -1.0);
    double t0 = -1, t1 = -1;
    VARIANT_BOOL closed = -1, periodic = -1;
    ASSERT_EQ(curve->GetEndParams(&t0, &t1, &closed, &periodic), S_OK);
    // The full circle: its parameters span one turn, and it is both closed and periodic.
    EXPECT_NEAR(t1 - t0, 2 * M_PI, 1e-12);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(periodic, 1);
    // A point off the edge: S_FALSE, outs untouched.
    double onEdge[2] = {-1, -1};
    EXPECT_EQ(edge->IsPointOnEdge(0, 0, 50, onEdge), S_FALSE);
    EXPECT_EQ(onEdge[0], -1.0);
    VariantClear(&edges);

    // A sheet's boundary coedge has no partner: S_OK with null.
    ComPtr<IBody2> sheet = Temporary(test::Sheet());
    LONG type = 5;
    ASSERT_EQ(sheet->GetType(&type), S_OK);
    EXPECT_EQ(type, 1);
    ComPtr<IFace2> face;
    sheet->IGetFirstFace(&face);
    ComPtr<ILoop2> loop;
    face->IGetFirstLoop(&loop);
    ComPtr<ICoEdge> coedge;
    loop->IGetFirstCoEdge(&coedge);
    ICoEdge* partner = reinterpret_cast<ICoEdge*>(0x1);
    ASSERT_EQ(coedge->IGetPartner(&partner), S_OK);
    EXPECT_EQ(partner, nullptr);
    double mass[12];
    // Every entry starts at -1, so the volume of 0 expected below is an answer and not just a
    // leftover. A sheet has its area, 200, in entry 4.
    std::fill(mass, mass + 12, -1.0);
    ASSERT_EQ(sheet->IGetMassProperties(1.0, mass), S_OK);
    EXPECT_NEAR(mass[4], 200, 1e-9);
    EXPECT_EQ(mass[3], 0.0);
}

TEST(BodyObjects, CoedgeParamsRunInTheCoedgeDirection) {
    ComPtr<IBody2> body = Temporary(test::Block());
    for (const ComPtr<IFace2>& face : FacesByNext(body)) {
        ComPtr<ILoop2> loop;
        face->IGetFirstLoop(&loop);
        ComPtr<ICoEdge> first;
        loop->IGetFirstCoEdge(&first);
        ComPtr<ICoEdge> coedge = first;
        do {
            double params[10], next[10];
            ASSERT_EQ(coedge->IGetCurveParams(params), S_OK);
            ComPtr<ICoEdge> following;
            coedge->IGetNext(&following);
            following->IGetCurveParams(next);
            // Each coedge ends where the next one starts.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(params[3 + i], next[i], 1e-12);
            VARIANT_BOOL sense = -1;
            coedge->GetSense(&sense);
            // A coedge running against its edge has its parameters in falling order. Code that
            // assumes params[6] to be the smaller one would break on half of the block's coedges.
            EXPECT_EQ(params[6] < params[7], sense == 1);
            double at[6];
            // Halfway between the parameters, whichever is larger. Entries 3 to 5 of the answer
            // are the tangent there.
            ASSERT_EQ(coedge->IEvaluate(params[6] + 0.5 * (params[7] - params[6]), at), S_OK);
            const double chord[3] = {params[3] - params[0], params[4] - params[1], params[5] - params[2]};
            // The tangent must point from the coedge's start to its end. Taken from the edge
            // unturned, it would give a negative product wherever the sense is reversed.
            EXPECT_GT(at[3] * chord[0] + at[4] * chord[1] + at[5] * chord[2], 0);
            coedge = following;
        } while (coedge.Get() != first.Get());
    }
}

/// Every coedge of every loop of the body's faces: in loop order, each with its face.
std::vector<std::pair<ComPtr<ICoEdge>, ComPtr<IFace2>>> CoEdgesWithFaces(IBody2* body) {
    std::vector<std::pair<ComPtr<ICoEdge>, ComPtr<IFace2>>> out;
    for (const ComPtr<IFace2>& face : FacesByNext(body)) {
        ComPtr<ILoop2> first;
        face->IGetFirstLoop(&first);
        // A face without loops adds nothing, as its first loop is null. The loop's step is at the
        // end of the body, where the next loop is fetched.
        for (ComPtr<ILoop> loop(first.Get()); loop;) {
            ComPtr<ICoEdge> start;
            loop->IGetFirstCoEdge(&start);
            ComPtr<ICoEdge> coedge = start;
            // A vertex loop, such as the one at a cone's apex, has a null first coedge and is
            // passed over.
            while (coedge) {
                out.emplace_back(coedge, face);
                ComPtr<ICoEdge> next;
                coedge->IGetNext(&next);
                // The coedges form a ring, so coming back to the start is the end of the loop.
                coedge = next.Get() == start.Get() ? nullptr : next;
            }
            ComPtr<ILoop> following;
            loop->IGetNext(&following);
            loop = following;
        }
    }
    return out;
}

// The coedge's own (u, v) on its face put into the face's surface give the coedge's point, on
// closed surfaces, on pieces of a split seam and on a moved and scaled copy.
TEST(BodyObjects, CoedgeFaceParamsGiveTheCoedgesPointOnItsFacesSurface) {
    ComPtr<IBody2> scaled = Temporary(test::Cylinder());
    // A quarter turn, twice the size and a move at once, so that any of these missing from the
    // face parameters would show.
    const double scaleAndMove[16] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7, 2, 0, 0, 0};
    VARIANT_BOOL done = 0;
    ASSERT_EQ(scaled->ISetXform(scaleAndMove, &done), S_OK);
    ASSERT_EQ(done, 1);
    const struct {
        const char* name;
        ComPtr<IBody2> body;
    } cases[] = {
        {"torus", Temporary(test::Torus())},
        {"filleted block", Temporary(test::FilletedBlock())},
        {"plate with hole", Temporary(test::PlateWithHole())},
        {"groove on a cylinder's seam", Temporary(test::GrooveOnCylinderSeam())},
        {"moved and scaled cylinder", scaled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [coedge, face] : CoEdgesWithFaces(c.body)) {
            ComPtr<ISurface> surface;
            ASSERT_EQ(face->IGetSurface(&surface), S_OK);
            double params[10];
            ASSERT_EQ(coedge->IGetCurveParams(params), S_OK);
            for (const double share : {0.0, 0.3, 1.0}) {
                // Runs from the coedge's start to its end even where the parameters fall. The ends
                // are included because pieces of a split seam meet their neighbours there.
                const double t = params[6] + share * (params[7] - params[6]);
                double uv[2] = {}, at[6] = {}, onSurface[12] = {};
                ASSERT_EQ(coedge->IGetFaceParams(t, uv), S_OK);
                ASSERT_EQ(coedge->IEvaluate(t, at), S_OK);
                // No derivatives are asked for, so only the first three entries, the point, are
                // compared.
                ASSERT_EQ(surface->IEvaluate(uv[0], uv[1], 0, 0, onSurface), S_OK);
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(onSurface[i], at[i], 1e-7) << "share " << share;
            }
        }
    }
}

// An edge whose curves on its faces do not run with its own parameter has no face parameters.
TEST(BodyObjects, CoedgeFaceParamsNeedCurvesOnTheFaceThatRunWithTheEdge) {
    const TopoDS_Shape block = test::Block();
    // The edge reached by the explorer shares its data with `block`, so the flag set here is also
    // seen through `block` and the body made from it.
    BRep_Builder().SameParameter(TopoDS::Edge(TopExp_Explorer(block, TopAbs_EDGE).Current()), false);
    ComPtr<IBody2> body = Temporary(block);
    int none = 0, answered = 0;
    for (const auto& [coedge, face] : CoEdgesWithFaces(body)) {
        double params[10];
        coedge->IGetCurveParams(params);
        // A marker other than zero, as (0, 0) could be a real answer.
        double uv[2] = {7, 7};
        const HRESULT hr = coedge->IGetFaceParams(params[6], uv);
        if (hr == S_FALSE) {
            ++none;
            EXPECT_EQ(uv[0], 7.0);
            EXPECT_EQ(uv[1], 7.0);
        } else {
            EXPECT_EQ(hr, S_OK);
            ++answered;
        }
    }
    // The block's 12 edges have two coedges each, 24 in all. One edge was marked, so its two
    // coedges have no answer and the other 22 do.
    EXPECT_EQ(none, 2);
    EXPECT_EQ(answered, 22);
}

TEST(BodyObjects, TessellatedPlateTopFacetsGiveTheOutwardNormalByFinOrder) {
    ComPtr<IBody2> plate = Temporary(test::PlateWithHole());
    // The improvement level splits the top face's long thin facets; fins keep their order.
    std::size_t topFacets[2] = {};
    for (LONG level : {0, 1}) {
        SCOPED_TRACE(level);
        VARIANT all;
        VariantInit(&all);
        ComPtr<ITessellation> mesh;
        ASSERT_EQ(plate->GetTessellation(all, &mesh), S_OK);
        ASSERT_EQ(mesh->put_ImprovementLevel(level), S_OK);
        VARIANT_BOOL done = -1;
        ASSERT_EQ(mesh->Tessellate(&done), S_OK);
        ASSERT_EQ(done, 1);
        int topFaces = 0;
        for (const ComPtr<IFace2>& face : FacesByNext(plate)) {
            double box[6];
            face->IGetBox(box);
            if (std::fabs(box[2] - 10) > 1e-9 || std::fabs(box[5] - 10) > 1e-9)
                continue;
            ++topFaces;
            VARIANT facets;
            VariantInit(&facets);
            ASSERT_EQ(mesh->GetFacets(face, &facets), S_OK);
            const std::vector<LONG> ids = Longs(facets);
            ASSERT_FALSE(ids.empty());
            // Filled once for each level, as the plate has a single face with both ends of its box
            // at z = 10, which is checked below.
            topFacets[level] = ids.size();
            for (LONG facet : ids) {
                VARIANT fins;
                VariantInit(&fins);
                ASSERT_EQ(mesh->GetFins(facet, &fins), S_OK);
                double corner[3][3];
                const std::vector<LONG> finIds = Longs(fins);
                ASSERT_EQ(finIds.size(), 3u);
                for (int k = 0; k < 3; ++k) {
                    VARIANT vertices, point;
                    VariantInit(&vertices);
                    VariantInit(&point);
                    mesh->GetFinVertices(finIds[k], &vertices);
                    // The first vertex of each fin, taken in fin order, gives the three corners in
                    // the order in which the fins go round the facet.
                    mesh->GetVertexPoint(Longs(vertices)[0], &point);
                    const std::vector<double> p = Doubles(point);
                    std::copy(p.begin(), p.end(), corner[k]);
                    VariantClear(&vertices);
                    VariantClear(&point);
                }
                // (second − first) × (third − second) points out of the top face.
                const double a[3] = {corner[1][0] - corner[0][0], corner[1][1] - corner[0][1], 0};
                const double b[3] = {corner[2][0] - corner[1][0], corner[2][1] - corner[1][1], 0};
                // The z part of the cross product, which is all that counts on a flat horizontal
                // face. Corners (0, 0), (1, 0), (0, 1) give a = (1, 0), b = (-1, 1) and 1 × 1 - 0
                // × (-1) = 1; going round the other way gives a negative value.
                EXPECT_GT(a[0] * b[1] - a[1] * b[0], 0);
                VariantClear(&fins);
            }
            VariantClear(&facets);
        }
        EXPECT_EQ(topFaces, 1);
    }
    EXPECT_GT(topFacets[1], topFacets[0]);
}

// Sends a point through a transform and back through its inverse. Turn, scale and move are all
// present, so an inverse that undoes them in the wrong order would miss the starting point.
TEST(BodyObjects, MathUtilityMapsRowVectorsAndInverts) {
    ComPtr<IMathUtility> math;
    math.Attach(CreateMathUtility());
    // A quarter turn about z (x → y in row-vector form), scale 2, then a move by (1, 2, 3).
    std::vector<double> data = {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3, 2, 0, 0, 0};
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_ARRAY | VT_R8;
    V_ARRAY(&v) = SafeArrayCreateVector(VT_R8, 0, 16);
    for (LONG i = 0; i < 16; ++i)
        SafeArrayPutElement(V_ARRAY(&v), &i, &data[i]);
    ComPtr<IMathTransform> transform, inverse;
    ASSERT_EQ(math->CreateTransform(v, &transform), S_OK);
    ASSERT_EQ(transform->Inverse(&inverse), S_OK);
    VARIANT pv;
    VariantInit(&pv);
    V_VT(&pv) = VT_ARRAY | VT_R8;
    V_ARRAY(&pv) = SafeArrayCreateVector(VT_R8, 0, 3);
    const double p[3] = {1, 0, 0};
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(V_ARRAY(&pv), &i, const_cast<double*>(&p[i]));
    ComPtr<IMathPoint> point, moved, back;
    ASSERT_EQ(math->CreatePoint(pv, &point), S_OK);
    ASSERT_EQ(point->MultiplyTransform(transform, &moved), S_OK);
    VARIANT out;
    VariantInit(&out);
    moved->get_ArrayData(&out);
    const std::vector<double> q = Doubles(out);
    // Step by step: (1, 0, 0) turns to (0, 1, 0), doubles to (0, 2, 0) and moves by (1, 2, 3) to
    // (1, 4, 3).
    EXPECT_NEAR(q[0], 1, 1e-12);
    EXPECT_NEAR(q[1], 4, 1e-12);
    EXPECT_NEAR(q[2], 3, 1e-12);
    VariantClear(&out);
    ASSERT_EQ(moved->MultiplyTransform(inverse, &back), S_OK);
    back->get_ArrayData(&out);
    const std::vector<double> r = Doubles(out);
    EXPECT_NEAR(r[0], 1, 1e-12);
    EXPECT_NEAR(r[1], 0, 1e-12);
    EXPECT_NEAR(r[2], 0, 1e-12);
    VariantClear(&out);
    VariantClear(&v);
    VariantClear(&pv);
}

// The log is one object for the whole process. It is cleared first so that earlier calls do not
// count, and switched off and cleared again so that nothing stays behind for other tests.
TEST(BodyObjects, CallsAreLoggedWhenTheLogIsOn) {
    ComPtr<IBody2> body = Temporary(test::Block());
    CallLog& log = CallLog::Instance();
    log.Clear();
    log.SetEnabled(true);
    ComPtr<IFace2> face;
    body->IGetFirstFace(&face);
    double area = 0;
    face->GetArea(&area);
    double missing[8];
    ComPtr<ISurface> surface;
    face->IGetSurface(&surface);
    // The block's face is a plane, so this call fails. Failed calls must be logged too, with their
    // result; the array is not read afterwards.
    surface->get_ISphereParams(missing);
    log.SetEnabled(false);
    const std::vector<CallRecord> areas = log.Find("GetArea");
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].kind, "face");
    EXPECT_EQ(areas[0].result, S_OK);
    const std::vector<CallRecord> spheres = log.Find("get_ISphereParams");
    ASSERT_EQ(spheres.size(), 1u);
    EXPECT_EQ(spheres[0].result, E_FAIL);
    log.Clear();
}

TEST(BodyObjects, BodyCallsByName) {
    ComPtr<IBody2> body = Temporary(test::Block());
    // Written in lower case on purpose: names are looked up without regard to case. The cast is
    // needed because GetIDsOfNames takes pointers to non-const text.
    LPOLESTR name = const_cast<LPOLESTR>(L"getfacecount");
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(body->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(body->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
    // The method's own out parameter comes back as the return value of the call by name, as a
    // 32-bit integer.
    EXPECT_EQ(V_VT(&result), VT_I4);
    EXPECT_EQ(V_I4(&result), 6);
}

TEST(BodyObjects, IntersectionEdgesComeInPairsAlongTheSameCurves) {
    // A cylinder standing in the block's corner: its side meets the block's faces along arcs
    // and lines, its caps along lines.
    ComPtr<IBody2> block = Temporary(test::Block());
    ComPtr<IBody2> cylinder = Temporary(test::Cylinder());
    LONG count = -1;
    ASSERT_EQ(block->IGetIntersectionEdgeCount(cylinder.Get(), &count), S_OK);
    ASSERT_GT(count, 0);
    // The count is of pairs, so the buffer needs twice as many places. Entries 2i and 2i + 1
    // belong together.
    std::vector<IEdge*> edges(2 * count, nullptr);
    ASSERT_EQ(block->IGetIntersectionEdges(cylinder.Get(), count, edges.data()), S_OK);
    for (LONG i = 0; i < count; ++i) {
        ASSERT_TRUE(edges[2 * i] && edges[2 * i + 1]);
        double mine[12] = {}, theirs[12] = {};
        edges[2 * i]->IGetCurveParams(mine);
        edges[2 * i + 1]->IGetCurveParams(theirs);
        // The first six values are the edge's start and end points. They must agree in this order,
        // so the two edges of a pair also run the same way.
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(mine[k], theirs[k], 1e-9);
        EXPECT_NE(edges[2 * i], edges[2 * i + 1]);
    }
    // The edges were written to plain pointers, each with a reference that the caller owns.
    for (IEdge* edge : edges)
        edge->Release();

    // Asked for fewer pairs, the host writes no more; bodies apart meet nowhere.
    std::vector<IEdge*> one(4, nullptr);
    ASSERT_EQ(block->IGetIntersectionEdges(cylinder.Get(), 1, one.data()), S_OK);
    EXPECT_TRUE(one[0] && one[1]);
    EXPECT_FALSE(one[2] || one[3]);
    one[0]->Release();
    one[1]->Release();
    gp_Trsf away;
    away.SetTranslation(gp_Vec(100, 0, 0));
    ComPtr<IBody2> far = Temporary(test::Cylinder().Moved(TopLoc_Location(away)));
    ASSERT_EQ(block->IGetIntersectionEdgeCount(far.Get(), &count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(block->IGetIntersectionEdgeCount(nullptr, &count), E_INVALIDARG);
}

// Cuts an edge's curve at the middle between its ends, once with points given as arrays and once
// as single coordinates, and expects the same piece from both.
TEST(BodyObjects, ACurveSegmentAndItsWireBody) {
    ComPtr<IBody2> block = Temporary(test::Block());
    VARIANT edges;
    VariantInit(&edges);
    block->GetEdges(&edges);
    IEdge* edge = static_cast<IEdge*>(reinterpret_cast<IDispatch**>(V_ARRAY(&edges)->pvData)[0]);
    ComPtr<ICurve> curve;
    ASSERT_EQ(edge->IGetCurve(&curve), S_OK);
    double params[12] = {};
    edge->IGetCurveParams(params);
    VariantClear(&edges);
    // The first three curve parameters are the edge's start point, so the array itself can be
    // passed as the point.
    const double* start = params;
    const double middle[3] = {(params[0] + params[3]) / 2, (params[1] + params[4]) / 2,
                              (params[2] + params[5]) / 2};
    ComPtr<ICurve> half, same;
    ASSERT_EQ(curve->CreateSegment(start, middle, &half), S_OK);
    ASSERT_EQ(curve->CreateSegmentXYZ(start[0], start[1], start[2], middle[0], middle[1], middle[2], &same),
              S_OK);
    double t0 = 0, t1 = 0;
    VARIANT_BOOL closed = -1, periodic = -1;
    half->GetEndParams(&t0, &t1, &closed, &periodic);
    double length = 0, full = 0;
    half->GetLength(t0, t1, &length);
    edge = nullptr;
    double e0 = 0, e1 = 0;
    EXPECT_EQ(same->GetEndParams(&e0, &e1, &closed, &periodic), S_OK);
    EXPECT_NEAR(e1 - e0, t1 - t0, 1e-12);
    curve->GetLength(params[6], params[7], &full);
    // The whole is measured between the edge's own end parameters, since the curve itself goes on
    // beyond the edge.
    EXPECT_NEAR(length, full / 2, 1e-9);
    ComPtr<ICurve> none;
    // A segment from a point to itself has no length: the call fails and gives no curve.
    EXPECT_EQ(curve->CreateSegment(start, start, &none), E_FAIL);
    EXPECT_FALSE(none);

    ComPtr<IBody2> wire;
    // The segment already has its ends, so it can be made into a body directly: one edge, type 2,
    // as for the wire made from an edge.
    ASSERT_EQ(half->CreateWireBody(&wire), S_OK);
    LONG type = 5, count = -1;
    wire->GetType(&type);
    wire->GetEdgeCount(&count);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(count, 1);
}

} // namespace
} // namespace kv::host
