// The geometry equality tests: face and body sets through the body-difference engine on real
// blocks, vertex positions and edge records within the framework's tolerance.
#include "framework/docs/dnModelServices.h"

#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/MilComList.h"
#include "bodydiff/BdfInterface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using mdl_test::BlockAt;
using mdl_test::FaceAt;

constexpr double kSide = 0.01;

/// A cube of side 0.01 standing on z = 0, and one 0.012 tall on the same base: the bottoms are
/// identical, the sides modified, the tops apart.
struct Blocks {
    MDLBody cube = BlockAt(0, 0, kSide, kSide, kSide, kSide);
    MDLBody copy = BlockAt(0, 0, kSide, kSide, kSide, kSide);
    MDLBody tall = BlockAt(0, 0, 0.012, kSide, kSide, 0.012);

    /// The bottom and the four sides of a block of height `height`.
    static std::vector<MDLFace> Lower(const MDLBody& body, double height) {
        return {FaceAt(body, 0, 0, 0), FaceAt(body, kSide / 2, 0, height / 2),
                FaceAt(body, -kSide / 2, 0, height / 2), FaceAt(body, 0, kSide / 2, height / 2),
                FaceAt(body, 0, -kSide / 2, height / 2)};
    }
};

std::vector<IFace2*> Pointers(const std::vector<MDLFace>& faces) {
    std::vector<IFace2*> out;
    for (const MDLFace& face : faces)
        out.push_back(face.Get());
    return out;
}

class ModelServices : public ::testing::Test {
protected:
    void TearDown() override { *BdfGetOptions() = BdfOptions(); }
};

TEST_F(ModelServices, FaceSetsMatchWhenEveryFacePairsModifiedOrNot) {
    const Blocks blocks;
    std::vector<MDLFace> cubeFaces = Blocks::Lower(blocks.cube, kSide);
    std::vector<MDLFace> tallFaces = Blocks::Lower(blocks.tall, 0.012);
    cubeFaces.push_back(FaceAt(blocks.cube, 0, 0, kSide));
    tallFaces.push_back(FaceAt(blocks.tall, 0, 0, 0.012));
    std::vector<IFace2*> cube = Pointers(cubeFaces);
    std::vector<IFace2*> tall = Pointers(tallFaces);
    ASSERT_EQ(cube.size(), 6u);
    for (IFace2* face : cube)
        ASSERT_NE(face, nullptr);

    // Different counts never reach the engine: its options stay as they were.
    BdfGetOptions()->positionTolerance = 0.5;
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
    left.Add(cube[1]);
    EXPECT_EQ(CompareBodyLists(left, right), 0);
    right.Add(tall[1]);
    EXPECT_EQ(CompareBodyLists(left, right), 1);
}

TEST_F(ModelServices, BodiesCompareByTheirFaces) {
    const Blocks blocks;
    EXPECT_EQ(CompareTwoBodies(blocks.cube.Get(), blocks.copy.Get()), 1);
    EXPECT_EQ(CompareTwoBodies(blocks.cube.Get(), blocks.tall.Get()), 0);
    IUnknown* ones[] = {blocks.cube.Get()};
    IUnknown* twos[] = {blocks.copy.Get(), blocks.tall.Get()};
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
    const ULONG before = body->Release();
    CompareTwoBodies(blocks.cube.Get(), body);
    body->AddRef();
    EXPECT_EQ(body->Release(), before);
}

TEST_F(ModelServices, PointsAndEdgeRecordsAgreeOnlyStrictlyInsideTheTolerance) {
    struct Case {
        double a, b;
        bool same;
    } cases[] = {
        {1e-9, 0, false}, {0, 1e-9, false}, {0.999e-9, 0, true}, {-1e-9, 0, false}, {2.0, 2.0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(dnIsSameDouble(c.a, c.b), c.same) << c.a << " against " << c.b;

    double record[12] = {0, 0, 0, 0.01, 0, 0, 0, 0.01, 0, 7, 0, 9};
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
    other[10] = pack(0, 0);
    EXPECT_EQ(AreCurveRecordsEqual(record, other), 0);
    std::memcpy(other, record, sizeof other);
    other[7] += 1e-9;
    EXPECT_EQ(AreCurveRecordsEqual(record, other), 0);

    // On the host's edges and vertices.
    const Blocks blocks;
    mil_com_list edges, copies;
    blocks.cube.GetAllEdges(&edges);
    blocks.copy.GetAllEdges(&copies);
    ASSERT_EQ(edges.GetCount(), 12);
    auto edge = [](mil_com_list& list, int i) {
        IEdge* e = nullptr;
        list.GetAt(i)->QueryInterface(IID_IEdge, reinterpret_cast<void**>(&e));
        e->Release(); // the list keeps it
        return e;
    };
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

} // namespace
