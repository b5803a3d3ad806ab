// The body-difference engine on real host bodies: blocks, plates and split faces from the host's
// modeler and part builder.
#include "bodydiff/BdfInterface.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/MilComList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using mdl_test::BlockAt;
using mdl_test::FaceAt;
using mdl_test::Faces;

/// The twelve face outputs of an array-style call, released when it goes.
struct FaceResults {
    int identical = -1, modified = -1, unmatchedA = -1, unmatchedB = -1;
    IFace2** identicalA = nullptr;
    IFace2** identicalB = nullptr;
    IFace2** modifiedA = nullptr;
    IFace2** modifiedB = nullptr;
    IFace2** onlyA = nullptr;
    IFace2** onlyB = nullptr;

    ~FaceResults() {
        Free(identicalA, identical);
        Free(identicalB, identical);
        Free(modifiedA, modified);
        Free(modifiedB, modified);
        Free(onlyA, unmatchedA);
        Free(onlyB, unmatchedB);
    }
    static void Free(IFace2** array, int count) {
        for (int i = 0; i < count; ++i)
            array[i]->Release();
        delete[] array;
    }
    bool Bodies(const MDLBody& a, const MDLBody& b) {
        return BdfBodyDiff(a.Get(), b.Get(), &identical, &identicalA, &identicalB, &modified, &modifiedA,
                           &modifiedB, &unmatchedA, &onlyA, &unmatchedB, &onlyB);
    }
    bool Sets(std::vector<IFace2*> a, std::vector<IFace2*> b) {
        return BdfBodySetDiff(static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data(),
                              &identical, &identicalA, &identicalB, &modified, &modifiedA, &modifiedB,
                              &unmatchedA, &onlyA, &unmatchedB, &onlyB);
    }
    bool Paired(const MDLFace& a, const MDLFace& b, bool asIdentical) const {
        IFace2** left = asIdentical ? identicalA : modifiedA;
        IFace2** right = asIdentical ? identicalB : modifiedB;
        for (int i = 0; i < (asIdentical ? identical : modified); ++i)
            if (left[i] == a.Get() && right[i] == b.Get())
                return true;
        return false;
    }
};

/// Restores the default options and clears the callback after each case.
class BodyDiff : public ::testing::Test {
protected:
    void TearDown() override {
        *BdfGetOptions() = BdfOptions();
        BdfSetProgressCallback(nullptr);
    }
};

constexpr double kSide = 0.01;

MDLBody Cube() {
    return BlockAt(0, 0, kSide, kSide, kSide, kSide);
}
MDLBody TallBlock() {
    return BlockAt(0, 0, 0.012, kSide, kSide, 0.012);
}

/// Two blocks side by side along x, united: their top, bottom, front and back faces are split.
MDLBody TwoBlocks() {
    const MDLBody left = BlockAt(-kSide / 2, 0, kSide, kSide, kSide, kSide);
    const MDLBody right = BlockAt(kSide / 2, 0, kSide, kSide, kSide, kSide);
    return left.Unite(right).value;
}

TEST_F(BodyDiff, BlockAgainstItsCopyIsIdenticalFaceByFace) {
    const MDLBody a = Cube();
    const MDLBody b = Cube();
    ASSERT_NE(a, nullptr);
    FaceResults r;
    ASSERT_TRUE(r.Bodies(a, b));
    EXPECT_EQ(r.identical, 6);
    EXPECT_EQ(r.modified, 0);
    EXPECT_EQ(r.unmatchedA, 0);
    EXPECT_EQ(r.unmatchedB, 0);
    EXPECT_TRUE(r.Paired(FaceAt(a, 0, 0, kSide), FaceAt(b, 0, 0, kSide), true));
    EXPECT_TRUE(r.Paired(FaceAt(a, kSide / 2, 0, kSide / 2), FaceAt(b, kSide / 2, 0, kSide / 2), true));
}

TEST_F(BodyDiff, TallerBlockOnOneBaseKeepsTheBottomModifiesTheSidesAndPairsTheTopsByTopology) {
    const MDLBody a = Cube();
    const MDLBody b = TallBlock();
    FaceResults r;
    ASSERT_TRUE(r.Bodies(a, b));
    EXPECT_EQ(r.identical, 1);
    EXPECT_TRUE(r.Paired(FaceAt(a, 0, 0, 0), FaceAt(b, 0, 0, 0), true));
    EXPECT_EQ(r.modified, 4);
    EXPECT_TRUE(r.Paired(FaceAt(a, kSide / 2, 0, 0.005), FaceAt(b, kSide / 2, 0, 0.005), false));
    ASSERT_EQ(r.unmatchedA, 1);
    ASSERT_EQ(r.unmatchedB, 1);
    EXPECT_EQ(r.onlyA[0], FaceAt(a, 0, 0, kSide).Get());
    EXPECT_EQ(r.onlyB[0], FaceAt(b, 0, 0, 0.012).Get());

    BdfDiffResult result;
    BdfStatus status;
    const BdfOptions options;
    EXPECT_EQ(BdfBodyDiffRecord(&status, a.Get(), b.Get(), &result, &options)->GetCode(), 0);
    EXPECT_EQ(result.identicalPairs.size(), 1u);
    EXPECT_EQ(result.modifiedPairs.size(), 4u);
    ASSERT_EQ(result.unmatchedFacesA.size(), 1u);
    const BdfTopoDiffControl control;
    EXPECT_EQ(BdfTopoDiff(&status, a.Get(), nullptr, &result, &control)->GetCode(), 0);
    ASSERT_EQ(result.topologyPairs.size(), 1u);
    EXPECT_EQ(result.topologyPairs[0]->GetKind(), 3);
    EXPECT_EQ(result.topologyPairs[0]->GetFaceA(), FaceAt(a, 0, 0, kSide).Get());
    EXPECT_EQ(result.topologyPairs[0]->GetFaceB(), FaceAt(b, 0, 0, 0.012).Get());
    EXPECT_TRUE(result.unmatchedFacesA.empty());
    EXPECT_TRUE(result.unmatchedFacesB.empty());
}

TEST_F(BodyDiff, StoppingTheCandidateSearchLeavesEveryFaceUnmatched) {
    BdfSetProgressCallback([](int stage, int) { return stage != 104; });
    const MDLBody a = Cube();
    const MDLBody b = Cube();
    FaceResults r;
    ASSERT_TRUE(r.Bodies(a, b));
    EXPECT_EQ(r.identical, 0);
    EXPECT_EQ(r.modified, 0);
    EXPECT_EQ(r.unmatchedA, 6);
    EXPECT_EQ(r.unmatchedB, 6);
}

TEST_F(BodyDiff, MissingInputFailsOrLeavesTheRecordUntouched) {
    const MDLBody a = Cube();
    std::vector<MDLFace> faces = Faces(a);
    IFace2* one = faces[0].Get();
    FaceResults r;
    EXPECT_FALSE(r.Sets({one}, {}));
    EXPECT_EQ(r.identical, 0);
    EXPECT_EQ(r.unmatchedA, 0);
    EXPECT_EQ(r.identicalA, nullptr);
    EXPECT_EQ(r.onlyB, nullptr);
    FaceResults none;
    EXPECT_FALSE(none.Bodies(a, MDLBody()));

    BdfDiffResult result;
    BdfStatus status;
    status.SetCode(7);
    EXPECT_EQ(BdfBodySetDiffRecord(&status, 0, nullptr, 1, &one, &result, nullptr)->GetCode(), 0);
    EXPECT_TRUE(result.unmatchedFacesA.empty() && result.unmatchedFacesB.empty());
    EXPECT_EQ(BdfBodyDiffRecord(&status, nullptr, a.Get(), &result, nullptr)->GetCode(),
              BDF_ERROR_general_error);
}

TEST_F(BodyDiff, CoplanarFacesOfOppositeOrientationPairOnlyWithoutTheOrientationCheck) {
    const MDLBody lower = Cube();
    const MDLBody upper = BlockAt(0, 0, 2 * kSide, kSide, kSide, kSide);
    const MDLFace top = FaceAt(lower, 0, 0, kSide);
    const MDLFace bottom = FaceAt(upper, 0, 0, kSide);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    {
        FaceResults r;
        ASSERT_TRUE(r.Sets({top.Get()}, {bottom.Get()}));
        EXPECT_EQ(r.identical, 0);
        EXPECT_EQ(r.unmatchedA, 1);
    }
    BdfGetOptions()->checkOrientation = 0;
    FaceResults r;
    ASSERT_TRUE(r.Sets({top.Get()}, {bottom.Get()}));
    EXPECT_EQ(r.identical, 1);
    EXPECT_EQ(r.unmatchedA, 0);
}

TEST_F(BodyDiff, RequireSameLoopsDropsAPairWithAHoleOnOneSide) {
    const MDLBody holed = mdl_test::PlateWithHole();
    kv::host::builder::Sketch sketch(kv::host::builder::SketchPlane::Front());
    sketch.Rectangle(-0.02, -0.02, 0.02, 0.02);
    const MDLBody plain = mdl_test::Extruded(sketch, 0.005);
    const MDLFace a = FaceAt(holed, 0.015, 0.015, 0.005);
    const MDLFace b = FaceAt(plain, 0.015, 0.015, 0.005);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    {
        FaceResults r;
        ASSERT_TRUE(r.Sets({a.Get()}, {b.Get()}));
        EXPECT_EQ(r.modified, 1);
    }
    BdfGetOptions()->requireSameLoops = 1;
    FaceResults r;
    ASSERT_TRUE(r.Sets({a.Get()}, {b.Get()}));
    EXPECT_EQ(r.modified, 0);
    EXPECT_EQ(r.unmatchedA, 1);
    EXPECT_EQ(r.unmatchedB, 1);
}

TEST_F(BodyDiff, AFaceSplitInTwoBecomesOneOneToTwoPair) {
    const MDLBody whole = BlockAt(0, 0, kSide, 2 * kSide, kSide, kSide);
    const MDLBody split = TwoBlocks();
    ASSERT_NE(split, nullptr);
    const MDLFace top = FaceAt(whole, 0, 0, kSide);
    const MDLFace left = FaceAt(split, -kSide / 2, 0, kSide);
    const MDLFace right = FaceAt(split, kSide / 2, 0, kSide);
    ASSERT_NE(left, right);
    BdfGetOptions()->mergeSplitFaces = 1;
    BdfDiffResult result;
    BdfStatus status;
    std::vector<IFace2*> a{top.Get()}, b{left.Get(), right.Get()};
    ASSERT_EQ(BdfBodySetDiffRecord(&status, 1, a.data(), 2, b.data(), &result, nullptr)->GetCode(), 0);
    ASSERT_EQ(result.identicalPairs.size(), 1u);
    const BdfFacePair* pair = result.identicalPairs[0];
    EXPECT_EQ(pair->FacesA().size(), 1u);
    EXPECT_EQ(pair->FacesB().size(), 2u);
    EXPECT_TRUE(result.modifiedPairs.empty());

    // Three partners form no group.
    const MDLBody third = BlockAt(1.5 * kSide, 0, kSide, kSide, kSide, kSide);
    const MDLBody three = split.Unite(third).value;
    const MDLBody wide = BlockAt(kSide / 2, 0, kSide, 3 * kSide, kSide, kSide);
    BdfDiffResult threeResult;
    const MDLFace wideTop = FaceAt(wide, 0, 0, kSide);
    const std::vector<MDLFace> parts{FaceAt(three, -kSide / 2, 0, kSide), FaceAt(three, kSide / 2, 0, kSide),
                                     FaceAt(three, 1.5 * kSide, 0, kSide)};
    std::vector<IFace2*> c{wideTop.Get()};
    std::vector<IFace2*> d{parts[0].Get(), parts[1].Get(), parts[2].Get()};
    ASSERT_TRUE(parts[0] != parts[1] && parts[1] != parts[2]);
    ASSERT_EQ(BdfBodySetDiffRecord(&status, 1, c.data(), 3, d.data(), &threeResult, nullptr)->GetCode(), 0);
    for (const BdfFacePair* p : threeResult.modifiedPairs)
        EXPECT_EQ(p->FacesB().size(), 1u);
    EXPECT_TRUE(threeResult.identicalPairs.empty());
}

/// Two thin plates on one base, the second moved by 2 mm along x and y: their tops (and bottoms)
/// overlap by 64 % of a face, and no boundary touches the other's.
struct OffsetPlates {
    MDLBody a = BlockAt(0, 0, 0.001, kSide, kSide, 0.001);
    MDLBody b = BlockAt(0.002, 0.002, 0.001, kSide, kSide, 0.001);
};

TEST_F(BodyDiff, TheCallersOptionSetsOnOverlappingPlates) {
    const OffsetPlates plates;
    {
        // The framework's face-set check: nothing matches.
        BdfSetOptions(1e-6, 1e-9, 1, 0, 0, 0, 0, -1);
        FaceResults r;
        ASSERT_TRUE(r.Bodies(plates.a, plates.b));
        EXPECT_EQ(r.identical + r.modified, 0);
        EXPECT_EQ(r.unmatchedA, 6);
        EXPECT_EQ(r.unmatchedB, 6);
    }
    // Symmetry Check, edges compared: no face pair, and no edge end meets another.
    BdfSetOptions(1e-4, 1e-9, 1, 0, 1, 1, 1, -1);
    FaceResults r;
    int identical = -1, modified = -1, onlyA = -1, onlyB = -1;
    IEdge **ia = nullptr, **ib = nullptr, **ma = nullptr, **mb = nullptr, **ua = nullptr, **ub = nullptr;
    ASSERT_TRUE(BdfBodyDiffEdges(plates.a.Get(), plates.b.Get(), &r.identical, &r.identicalA, &r.identicalB,
                                 &r.modified, &r.modifiedA, &r.modifiedB, &r.unmatchedA, &r.onlyA,
                                 &r.unmatchedB, &r.onlyB, &identical, &ia, &ib, &modified, &ma, &mb, &onlyA,
                                 &ua, &onlyB, &ub));
    EXPECT_EQ(r.unmatchedA, 6);
    EXPECT_EQ(identical, 0);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(onlyA, 12);
    EXPECT_EQ(onlyB, 12);
    for (IEdge** array : {ia, ib, ma, mb})
        delete[] array;
    for (IEdge** array : {ua, ub}) {
        for (int i = 0; i < 12; ++i)
            array[i]->Release();
        delete[] array;
    }
}

TEST_F(BodyDiff, VersionIsABoundedCopy) {
    char text[8];
    std::memset(text, 'x', sizeof text);
    BdfStatus status;
    EXPECT_EQ(BdfGetVersion(&status, text, 3)->GetCode(), 0);
    EXPECT_EQ(std::string(text, 4), "2.0x");
    EXPECT_EQ(BdfGetVersion(&status, text, 8)->GetCode(), 0);
    EXPECT_STREQ(text, "2.0.2");
}

TEST_F(BodyDiff, AToleranceThatIsMissingKeepsTheDefault) {
    EXPECT_TRUE(BdfSetOptions(-1.0, std::nan(""), 1, 0, 0, 0, 0, 0.5));
    EXPECT_EQ(BdfGetOptions()->positionTolerance, 1e-4);
    EXPECT_EQ(BdfGetOptions()->angleTolerance, 1e-9);
    EXPECT_EQ(BdfGetOptions()->minOverlapRatio, 0.5);
    EXPECT_TRUE(BdfSetOptions(1e-6, 0.0, 1, 0, 0, 0, 0, -1));
    EXPECT_EQ(BdfGetOptions()->positionTolerance, 1e-6);
    EXPECT_EQ(BdfGetOptions()->angleTolerance, 0.0);
}

} // namespace
