// The geometry equality tests: face and body sets through the body-difference engine on real
// blocks, vertex positions and edge records within the framework's tolerance; the sketch services
// on a built part.
#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"
#include "framework/docs/dnUserToggleScope.h"

#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/MilComList.h"
#include "bodydiff/BdfInterface.h"
#include "host/api/IPartDoc.h"
#include "host/builder/PartBuilder.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/DocumentObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using mdl_test::BlockAt;
using mdl_test::FaceAt;

// Both the blocks and the points that pick their faces are built from this length, so they move
// together when it changes. The 0.012 of the tall block is written out separately and has to stay
// different, or the two tops would coincide.
constexpr double kSide = 0.01;

/// A cube of side 0.01 standing on z = 0, and one 0.012 tall on the same base: the bottoms are
/// identical, the sides modified, the tops apart.
struct Blocks {
    MDLBody cube = BlockAt(0, 0, kSide, kSide, kSide, kSide);
    MDLBody copy = BlockAt(0, 0, kSide, kSide, kSide, kSide);
    MDLBody tall = BlockAt(0, 0, 0.012, kSide, kSide, 0.012);

    /// The bottom and the four sides of a block of height `height`.
    static std::vector<MDLFace> Lower(const MDLBody& body, double height) {
        // The tests index into this order: 0 is the bottom, 1 and 2 are the sides at +x and -x, 3
        // and 4 those at +y and -y. A side is picked at half the given height, z = 0.006 for the
        // tall block, so `height` must be the body's own.
        return {FaceAt(body, 0, 0, 0), FaceAt(body, kSide / 2, 0, height / 2),
                FaceAt(body, -kSide / 2, 0, height / 2), FaceAt(body, 0, kSide / 2, height / 2),
                FaceAt(body, 0, -kSide / 2, height / 2)};
    }
};

// Takes no reference on the faces it lists, so the vector of MDLFace passed in has to outlive the
// returned pointers.
std::vector<IFace2*> Pointers(const std::vector<MDLFace>& faces) {
    std::vector<IFace2*> out;
    for (const MDLFace& face : faces)
        out.push_back(face.Get());
    return out;
}

class ModelServices : public ::testing::Test {
protected:
    // The engine's options are one shared object that the comparisons write to. Putting the
    // defaults back keeps a tolerance left by one test out of the next.
    void TearDown() override { *BdfGetOptions() = BdfOptions(); }
};

TEST_F(ModelServices, FaceSetsMatchWhenEveryFacePairsModifiedOrNot) {
    const Blocks blocks;
    std::vector<MDLFace> cubeFaces = Blocks::Lower(blocks.cube, kSide);
    std::vector<MDLFace> tallFaces = Blocks::Lower(blocks.tall, 0.012);
    // The tops go in last, at index 5, so that a count of 5 compares just the bottoms and sides
    // and a count of 6 brings in the pair that doesn't match.
    cubeFaces.push_back(FaceAt(blocks.cube, 0, 0, kSide));
    tallFaces.push_back(FaceAt(blocks.tall, 0, 0, 0.012));
    std::vector<IFace2*> cube = Pointers(cubeFaces);
    std::vector<IFace2*> tall = Pointers(tallFaces);
    ASSERT_EQ(cube.size(), 6u);
    for (IFace2* face : cube)
        ASSERT_NE(face, nullptr);

    // Different counts never reach the engine: its options stay as they were.
    BdfGetOptions()->positionTolerance = 0.5;
    // The 0.5 set above serves as a marker. A run of the engine replaces it with 1e-6, as the
    // check after the five-face comparison shows, so finding 0.5 here proves that 2 against 3
    // faces was answered from the counts alone.
    EXPECT_EQ(CompareBodySets(2, cube.data(), 3, tall.data()), 0);
    EXPECT_EQ(BdfGetOptions()->positionTolerance, 0.5);
    EXPECT_EQ(CompareBodySets(1, cube.data(), 1, nullptr), 1);

    EXPECT_EQ(CompareBodySets(5, cube.data(), 5, tall.data()), 1) << "the modified sides pair up";
    EXPECT_EQ(BdfGetOptions()->positionTolerance, 1e-6);
    EXPECT_EQ(CompareBodySetsReordered(cube.data(), 5, tall.data(), 5), 1);
    EXPECT_EQ(CompareBodies(cube[1], tall[1]), 1) << "one modified pair";
    EXPECT_EQ(CompareSingleEntities(cube[0], tall[0]), 1) << "one identical pair";
    EXPECT_EQ(CompareBodies(cube[0], tall[1]), 0) << "the bottom against a side";
    EXPECT_EQ(CompareBodySets(6, cube.data(), 6, tall.data()), 0) << "the tops are apart";

    // A run the engine refuses is no proof of sameness.
    IFace2* none = nullptr;
    EXPECT_EQ(CompareBodies(none, tall[0]), 0);

    DNFpArray<IFace2*> left, right;
    EXPECT_EQ(CompareBodyLists(left, right), 1) << "two empty lists";
    // One face against an empty list differs by count. Adding the matching side of the tall block
    // makes the counts equal again, and the modified pair is then accepted.
    left.Add(cube[1]);
    EXPECT_EQ(CompareBodyLists(left, right), 0);
    right.Add(tall[1]);
    EXPECT_EQ(CompareBodyLists(left, right), 1);
}

TEST_F(ModelServices, BodiesCompareByTheirFaces) {
    const Blocks blocks;
    EXPECT_EQ(CompareTwoBodies(blocks.cube.Get(), blocks.copy.Get()), 1);
    // Five of the six face pairs would match as identical or modified, but a body comparison takes
    // in the tops as well, and those lie 0.002 apart.
    EXPECT_EQ(CompareTwoBodies(blocks.cube.Get(), blocks.tall.Get()), 0);
    IUnknown* ones[] = {blocks.cube.Get()};
    IUnknown* twos[] = {blocks.copy.Get(), blocks.tall.Get()};
    // With a count of 1 the second array is read up to the copy and the tall block behind it plays
    // no part. Raising that count to 2 in the next calls is what makes the answer 0.
    EXPECT_EQ(CompareBodyFaceSets(1, ones, 1, twos), 1);
    EXPECT_EQ(CompareBodyFaceSetsCounted(1, ones, 2, twos), 0);
    EXPECT_EQ(CompareBodyFaceSets(1, ones, 2, twos), 0) << "6 faces against 12";
    DNFpArray<IUnknown*> a, b;
    a.Add(blocks.cube.Get());
    b.Add(blocks.copy.Get());
    EXPECT_EQ(CompareBodyArrays(a, b), 1);

    // The faces a comparison collects are given back.
    IUnknown* body = blocks.copy.Get();
    body->AddRef();
    // Release returns the count that remains, so an AddRef and Release pair reads the reference
    // count without changing it. The same pair after the comparison must give the same number, or
    // a collected face still holds on to the body.
    const ULONG before = body->Release();
    CompareTwoBodies(blocks.cube.Get(), body);
    body->AddRef();
    EXPECT_EQ(body->Release(), before);
}

TEST_F(ModelServices, PointsAndEdgeRecordsAgreeOnlyStrictlyInsideTheTolerance) {
    // The limit itself is outside: a difference of exactly 1e-9 is not the same, 0.999e-9 is, and
    // the sign of the difference doesn't matter.
    struct Case {
        double a, b;
        bool same;
    } cases[] = {
        {1e-9, 0, false}, {0, 1e-9, false}, {0.999e-9, 0, true}, {-1e-9, 0, false}, {2.0, 2.0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(dnIsSameDouble(c.a, c.b), c.same) << c.a << " against " << c.b;

    double record[12] = {0, 0, 0, 0.01, 0, 0, 0, 0.01, 0, 7, 0, 9};
    // Puts two 32-bit numbers into the bits of one double. The result is a carrier and not a
    // quantity, and memcpy moves the bits without converting them.
    auto pack = [](uint32_t high, uint32_t low) {
        const uint64_t bits = (uint64_t(high) << 32) | low;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    record[8] = pack(1, 5);
    record[10] = pack(1, 0);
    double other[12];
    std::memcpy(other, record, sizeof other);
    other[9] = 3;
    other[11] = 4;
    EXPECT_EQ(AreCurveRecordsEqual(record, other), 1) << "vertex handles are not compared";
    other[8] = pack(1, 6);
    EXPECT_EQ(AreCurveRecordsEqual(record, other), 1) << "only the high half of value 8 counts";
    // Value 8 still differs in its low half, which was just shown not to count, so the 0 comes
    // from the high half of value 10 being 0 instead of 1.
    other[10] = pack(0, 0);
    EXPECT_EQ(AreCurveRecordsEqual(record, other), 0);
    // Restores the whole record first, which leaves the step in value 7 as the one difference.
    std::memcpy(other, record, sizeof other);
    other[7] += 1e-9;
    EXPECT_EQ(AreCurveRecordsEqual(record, other), 0);

    // On the host's edges and vertices.
    const Blocks blocks;
    mil_com_list edges, copies;
    blocks.cube.GetAllEdges(&edges);
    blocks.copy.GetAllEdges(&copies);
    ASSERT_EQ(edges.GetCount(), 12);
    // Returns a borrowed pointer: the reference from QueryInterface is given back at once, so the
    // result is valid while the list lives and must not be released by the caller.
    auto edge = [](mil_com_list& list, int i) {
        IEdge* e = nullptr;
        list.GetAt(i)->QueryInterface(IID_IEdge, reinterpret_cast<void**>(&e));
        e->Release(); // the list keeps it
        return e;
    };
    // Taking index 0 from both lists relies on equally built blocks listing their edges in the
    // same order.
    EXPECT_EQ(AreEntityParamsEqual(edge(edges, 0), edge(copies, 0)), 1);
    EXPECT_EQ(AreEntityParamsEqual(edge(edges, 0), edge(copies, 1)), 0);
    EXPECT_EQ(AreEntityParamsEqual(edge(edges, 0), nullptr), 0);
    IVertex *start = nullptr, *copyStart = nullptr, *end = nullptr;
    edge(edges, 0)->IGetStartVertex(&start);
    edge(copies, 0)->IGetStartVertex(&copyStart);
    edge(edges, 0)->IGetEndVertex(&end);
    ASSERT_TRUE(start && copyStart && end);
    EXPECT_EQ(IsSamePoint(start, copyStart), 1);
    EXPECT_EQ(IsSamePoint(start, end), 0);
    EXPECT_EQ(IsSamePoint(start, nullptr), 0);
    for (IVertex* v : {start, copyStart, end})
        v->Release();
}

/// The three values of a math point or vector.
std::array<double, 3> Values(IDispatch* math) {
    // The -1 values stay when `math` is null or is neither a point nor a vector, because the
    // variant then remains empty and the loop below doesn't run. A failed transform therefore
    // can't pass for a result of zeros.
    std::array<double, 3> out{-1, -1, -1};
    VARIANT data;
    VariantInit(&data);
    IMathPoint* point = nullptr;
    IMathVector* vector = nullptr;
    if (math && math->QueryInterface(IID_IMathPoint, reinterpret_cast<void**>(&point)) == S_OK) {
        point->get_ArrayData(&data);
        point->Release();
    } else if (math && math->QueryInterface(IID_IMathVector, reinterpret_cast<void**>(&vector)) == S_OK) {
        vector->get_ArrayData(&data);
        vector->Release();
    }
    for (LONG i = 0; i < 3 && V_VT(&data) == (VT_ARRAY | VT_R8); ++i)
        SafeArrayGetElement(V_ARRAY(&data), &i, &out[static_cast<size_t>(i)]);
    VariantClear(&data);
    return out;
}

TEST(SketchServices, AFeaturesSketchAndItsPointsInModelSpace) {
    using namespace kv::host::builder;
    PartBuilder builder;
    builder.Extrude(L"Boss", Sketch(SketchPlane::Top(0.02)).Rectangle(0.01, 0.005, 0.03, 0.025), 0.01);
    kv::ComPtr<IModelDoc2> part;
    part.Attach(
        kv::host::CreateDocument(nullptr, builder.Document(), L"", L"Part1", false, true)->Interface());
    kv::ComPtr<ISketch> sketch;
    // Attach takes over the reference that GetFeatureSketch returns, so it is released once, with
    // `sketch`.
    sketch.Attach(GetFeatureSketch(FeatureNamed(part.Get(), L"Boss").Get()));
    ASSERT_TRUE(sketch);
    EXPECT_EQ(GetFeatureSketch(FeatureNamed(part.Get(), L"Front Plane").Get()), nullptr);
    EXPECT_EQ(GetFeatureSketch(nullptr), nullptr);

    kv::ComPtr<IMathUtility> utility;
    utility.Attach(kv::host::CreateMathUtility());
    double placement[13] = {};
    ASSERT_EQ(sketch->GetPlacementRecord(placement), S_OK);
    kv::ComPtr<IEnumSketchPoints> points;
    ASSERT_EQ(sketch->EnumPoints(points.GetAddressOf()), S_OK);
    ISketchPoint* point = nullptr;
    ULONG fetched = 0;
    int seen = 0;
    while (points->Next(1, &point, &fetched) == S_OK && fetched == 1) {
        double u = 0, v = 0;
        point->get_X(&u);
        point->get_Y(&v);
        // Values no corner can have, so a call that leaves its outputs alone fails the check
        // below. The expected position is the origin in placement[0..2] plus u times the axis in
        // [3..5] plus v times the axis in [6..8].
        double model[3] = {7, 7, 7};
        GetSketchPointPosition(point, utility.Get(), model[0], model[1], model[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(model[k], placement[k] + u * placement[3 + k] + v * placement[6 + k], 1e-12);
        // Into the sketch and back.
        VARIANT data;
        VariantInit(&data);
        SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
        for (LONG k = 0; k < 3; ++k)
            SafeArrayPutElement(array, &k, &model[k]);
        V_VT(&data) = VT_ARRAY | VT_R8;
        // From here the variant owns the array, and the VariantClear after CreatePoint frees it.
        V_ARRAY(&data) = array;
        kv::ComPtr<IMathPoint> math;
        utility->CreatePoint(data, math.GetAddressOf());
        VariantClear(&data);
        kv::ComPtr<IDispatch> local;
        local.Attach(TransformByObject(sketch.Get(), math.Get(), utility.Get()));
        const std::array<double, 3> back = Values(local.Get());
        EXPECT_NEAR(back[0], u, 1e-12);
        EXPECT_NEAR(back[1], v, 1e-12);
        kv::ComPtr<IDispatch> again;
        again.Attach(TransformByInverse(sketch.Get(), local.Get(), utility.Get()));
        EXPECT_NEAR(Values(again.Get())[2], model[2], 1e-12);
        // Next hands out a reference with each point, and the same pointer variable is filled
        // again on the next pass. The four points counted below are the rectangle's corners.
        point->Release();
        ++seen;
    }
    EXPECT_EQ(seen, 4);
    double untouched = 5;
    GetSketchPointPosition(nullptr, utility.Get(), untouched, untouched, untouched);
    EXPECT_EQ(untouched, 5);
    EXPECT_EQ(TransformByInverse(sketch.Get(), nullptr, utility.Get()), nullptr);

    const double from[3] = {1, 2, 3}, to[3] = {4, 6, 3};
    kv::ComPtr<IMathVector> between;
    between.Attach(MakeVectorBetween(from, to, utility.Get()));
    const std::array<double, 3> difference = Values(between.Get());
    EXPECT_EQ(difference[0], 3);
    EXPECT_EQ(difference[1], 4);
    EXPECT_EQ(difference[2], 0);

    // With equal seconds the lower first goes in front, here 1 before 2. In the next pair c has
    // the lower first, 0 against 5, yet second 2 comes to the front. Repeating the call on an
    // ordered pair changes nothing.
    dnPosition a{2, 1, nullptr}, b{1, 1, nullptr};
    OrderPositionPair(a, b);
    EXPECT_EQ(a.first, 1);
    dnPosition c{0, 3, nullptr}, d{5, 2, nullptr};
    OrderPositionPair(c, d);
    EXPECT_EQ(c.second, 2);
    OrderPositionPair(c, d);
    EXPECT_EQ(c.second, 2);
}

TEST(SettingScopes, ADocumentSettingIsSetForTheStepAndPutBack) {
    kv::ComPtr<IModelDoc2> part;
    part.Attach(kv::host::CreateDocument(nullptr, kv::host::builder::PartBuilder().Document(), L"", L"Part1",
                                         false, true)
                    ->Interface());
    LONG places = -1;
    part->GetUserPreferenceIntegerValue(49, &places);
    // The new value is derived from the one just read, so it differs from the document's setting
    // whatever that is, and a scope that did nothing would be noticed.
    dnUserIntScope scope(part.Get(), 49, places + 3);
    LONG during = -1;
    part->GetUserPreferenceIntegerValue(49, &during);
    EXPECT_EQ(during, places + 3);
    scope.Restore();
    LONG after = -1;
    part->GetUserPreferenceIntegerValue(49, &after);
    EXPECT_EQ(after, places);
    // A scope without a document has to be constructible and restorable without effect.
    dnUserIntScope none(nullptr, 49, 1);
    none.Restore();
}

} // namespace
