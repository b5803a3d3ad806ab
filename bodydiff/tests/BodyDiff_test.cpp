// The body-difference engine on real host bodies: blocks, plates and split faces from the host's
// modeler and part builder.
#include "bodydiff/BdfEngine.h"
#include "bodydiff/BdfFaceArrays.h"
#include "bodydiff/BdfInterface.h"
#include "bodydiff/BdfMarks.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/MilBodyEntries.h"
#include "MIL/KV/MDL/MilEdgeEntries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/MilComList.h"
#include "MIL/MilTransform.h"
#include "host/builder/ApexRedraw.h"
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using mdl_test::BlockAt;
using mdl_test::FaceAt;
using mdl_test::Faces;

/// The face outputs of an array-style call, released when it goes; every count -1 until a call
/// writes it.
struct FaceResults : BdfFaceArrays {
    // The -1 start lets a test tell a count that the call wrote as 0 from one it never touched.
    FaceResults() { identicalCount = modifiedCount = onlyACount = onlyBCount = -1; }

    // Hands the engine the addresses of this object's own fields, so the counts and arrays can be
    // read from the object afterwards. Each test uses a fresh object per run.
    bool Bodies(const MDLBody& a, const MDLBody& b) {
        return BdfBodyDiff(a.Get(), b.Get(), &identicalCount, &identicalA, &identicalB, &modifiedCount,
                           &modifiedA, &modifiedB, &onlyACount, &onlyA, &onlyBCount, &onlyB);
    }
    // The vectors are taken by value so that a test can pass brace lists and `data()` still yields
    // the non-const array the engine wants. They hold bare pointers: the caller keeps the faces
    // alive for the whole call.
    bool Sets(std::vector<IFace2*> a, std::vector<IFace2*> b) {
        return BdfBodySetDiff(static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data(),
                              &identicalCount, &identicalA, &identicalB, &modifiedCount, &modifiedA,
                              &modifiedB, &onlyACount, &onlyA, &onlyBCount, &onlyB);
    }
    // Entries at the same index of the two arrays form one pair, so both sides have to match at
    // one `i`. Faces are compared by pointer. A count still at -1 runs no iteration and answers
    // false.
    bool Paired(const MDLFace& a, const MDLFace& b, bool asIdentical) const {
        IFace2** left = asIdentical ? identicalA : modifiedA;
        IFace2** right = asIdentical ? identicalB : modifiedB;
        for (int i = 0; i < (asIdentical ? identicalCount : modifiedCount); ++i)
            if (left[i] == a.Get() && right[i] == b.Get())
                return true;
        return false;
    }
};

/// Restores the default options and clears the callback after each case.
class BodyDiff : public ::testing::Test {
protected:
    // The options and the callback are shared by the whole process, and the tests change them in
    // place. Without this reset a case that switches the orientation check off would change the
    // outcome of the cases run after it.
    void TearDown() override {
        *BdfGetOptions() = BdfOptions();
        // A callback left in place would still be called by later cases, and the one of `RunProbe`
        // can throw.
        BdfSetProgressCallback(nullptr);
    }
};

// Lengths are in metres, so this is a 10 mm side.
constexpr double kSide = 0.01;

// The third argument of `BlockAt` is the height of the top face and the last one the block's own
// height, so this cube spans z from 0 to 0.01. In x and y it is centred on the point given, here
// from -0.005 to 0.005.
MDLBody Cube() {
    return BlockAt(0, 0, kSide, kSide, kSide, kSide);
}
// Top at 0.012 and height 0.012 put the base at z = 0, the same base square as the cube's, so just
// the height differs.
MDLBody TallBlock() {
    return BlockAt(0, 0, 0.012, kSide, kSide, 0.012);
}

/// Two blocks side by side along x, united: their top, bottom, front and back faces are split.
MDLBody TwoBlocks() {
    // The left block spans x from -0.01 to 0 and the right one from 0 to 0.01, so they meet in the
    // plane x = 0 and the union is as large as one block 0.02 wide.
    const MDLBody left = BlockAt(-kSide / 2, 0, kSide, kSide, kSide, kSide);
    const MDLBody right = BlockAt(kSide / 2, 0, kSide, kSide, kSide, kSide);
    return left.Unite(right).value;
}

TEST_F(BodyDiff, BlockAgainstItsCopyIsIdenticalFaceByFace) {
    // The two cubes are built separately, so they share no face pointer and have to be matched by
    // their geometry.
    const MDLBody a = Cube();
    const MDLBody b = Cube();
    ASSERT_NE(a, nullptr);
    FaceResults r;
    ASSERT_TRUE(r.Bodies(a, b));
    EXPECT_EQ(r.identicalCount, 6);
    EXPECT_EQ(r.modifiedCount, 0);
    EXPECT_EQ(r.onlyACount, 0);
    EXPECT_EQ(r.onlyBCount, 0);
    // The counts alone would not show a wrong pairing, so a top and a side are looked up by
    // position and checked as partners.
    EXPECT_TRUE(r.Paired(FaceAt(a, 0, 0, kSide), FaceAt(b, 0, 0, kSide), true));
    EXPECT_TRUE(r.Paired(FaceAt(a, kSide / 2, 0, kSide / 2), FaceAt(b, kSide / 2, 0, kSide / 2), true));
}

TEST_F(BodyDiff, TallerBlockOnOneBaseKeepsTheBottomModifiesTheSidesAndPairsTheTopsByTopology) {
    // The expected split of six faces per body is 1 + 4 + 1. The bottoms coincide. The four sides
    // lie in the same planes but are 10 mm high on one body and 12 mm on the other. The tops lie
    // in parallel planes 2 mm apart.
    const MDLBody a = Cube();
    const MDLBody b = TallBlock();
    FaceResults r;
    ASSERT_TRUE(r.Bodies(a, b));
    EXPECT_EQ(r.identicalCount, 1);
    EXPECT_TRUE(r.Paired(FaceAt(a, 0, 0, 0), FaceAt(b, 0, 0, 0), true));
    EXPECT_EQ(r.modifiedCount, 4);
    // The point at height 0.005 lies on the +x side of both bodies, as it is below the lower top
    // at 0.010.
    EXPECT_TRUE(r.Paired(FaceAt(a, kSide / 2, 0, 0.005), FaceAt(b, kSide / 2, 0, 0.005), false));
    // These two checks stop the test on failure, because the lines below read element 0 of each
    // array.
    ASSERT_EQ(r.onlyACount, 1);
    ASSERT_EQ(r.onlyBCount, 1);
    EXPECT_EQ(r.onlyA[0], FaceAt(a, 0, 0, kSide).Get());
    EXPECT_EQ(r.onlyB[0], FaceAt(b, 0, 0, 0.012).Get());

    // The record form has to agree with the array form above, and its lists are then the input of
    // the topology step.
    BdfDiffResult result;
    BdfStatus status;
    const BdfOptions options;
    EXPECT_EQ(BdfBodyDiffRecord(&status, a.Get(), b.Get(), &result, &options)->GetCode(), 0);
    EXPECT_EQ(result.identicalPairs.size(), 1u);
    EXPECT_EQ(result.modifiedPairs.size(), 4u);
    // Each top is unmatched on its own side (a face of side B is never listed as one of side A).
    ASSERT_EQ(result.unmatchedFacesA.size(), 1u);
    ASSERT_EQ(result.unmatchedFacesB.size(), 1u);
    EXPECT_EQ(result.unmatchedFacesA[0], FaceAt(a, 0, 0, kSide).Get());
    EXPECT_EQ(result.unmatchedFacesB[0], FaceAt(b, 0, 0, 0.012).Get());
    const BdfTopoDiffControl control;
    // This step works on the record filled above, so it has to come after `BdfBodyDiffRecord`. It
    // takes the two tops out of the unmatched lists and joins them in `topologyPairs`, which is
    // why those lists are checked before the call and expected to be empty after it.
    EXPECT_EQ(BdfTopoDiff(&status, a.Get(), nullptr, &result, &control)->GetCode(), 0);
    ASSERT_EQ(result.topologyPairs.size(), 1u);
    EXPECT_EQ(result.topologyPairs[0]->GetKind(), 3);
    EXPECT_EQ(result.topologyPairs[0]->GetFaceA(), FaceAt(a, 0, 0, kSide).Get());
    EXPECT_EQ(result.topologyPairs[0]->GetFaceB(), FaceAt(b, 0, 0, 0.012).Get());
    // Same class and orientation; the tops' boxes do not meet: a translational change only.
    ASSERT_EQ(result.topologyPairs[0]->Changes().size(), 1u);
    EXPECT_EQ(result.topologyPairs[0]->Changes()[0]->changeKind, 3);
    EXPECT_TRUE(result.unmatchedFacesA.empty());
    EXPECT_TRUE(result.unmatchedFacesB.empty());
}

TEST_F(BodyDiff, StoppingTheCandidateSearchLeavesEveryFaceUnmatched) {
    // Returning false from the callback asks the engine to stop that stage. Every stage other than
    // 104 goes ahead.
    BdfSetProgressCallback([](int stage, int) { return stage != 104; });
    const MDLBody a = Cube();
    const MDLBody b = Cube();
    FaceResults r;
    // A stopped search is still a successful run: the call answers true and reports all six faces
    // of each body as unmatched, although the cubes are equal.
    ASSERT_TRUE(r.Bodies(a, b));
    EXPECT_EQ(r.identicalCount, 0);
    EXPECT_EQ(r.modifiedCount, 0);
    EXPECT_EQ(r.onlyACount, 6);
    EXPECT_EQ(r.onlyBCount, 6);
}

TEST_F(BodyDiff, MissingInputFailsOrLeavesTheRecordUntouched) {
    const MDLBody a = Cube();
    // The vector holds the faces, which keeps the bare pointer `one` valid to the end of the test.
    std::vector<MDLFace> faces = Faces(a);
    IFace2* one = faces[0].Get();
    FaceResults r;
    // An empty side makes the array form fail, yet the outputs are written: the counts go from -1
    // to 0 and the arrays are null, so a caller can read or release them after a failure.
    EXPECT_FALSE(r.Sets({one}, {}));
    EXPECT_EQ(r.identicalCount, 0);
    EXPECT_EQ(r.onlyACount, 0);
    EXPECT_EQ(r.identicalA, nullptr);
    EXPECT_EQ(r.onlyB, nullptr);
    FaceResults none;
    EXPECT_FALSE(none.Bodies(a, MDLBody()));

    BdfDiffResult result;
    BdfStatus status;
    // The code 7 is a leftover put there on purpose. The call below has to replace it with 0
    // instead of handing it back.
    status.SetCode(7);
    // Unlike the array form, the record form answers 0 for an empty side and does not list the
    // lone face of side B as unmatched.
    EXPECT_EQ(BdfBodySetDiffRecord(&status, 0, nullptr, 1, &one, &result, nullptr)->GetCode(), 0);
    EXPECT_TRUE(result.unmatchedFacesA.empty() && result.unmatchedFacesB.empty());
    // A null body, in contrast to an empty face set, is an error in the record form.
    EXPECT_EQ(BdfBodyDiffRecord(&status, nullptr, a.Get(), &result, nullptr)->GetCode(),
              BDF_ERROR_general_error);
}

TEST_F(BodyDiff, CoplanarFacesOfOppositeOrientationPairOnlyWithoutTheOrientationCheck) {
    const MDLBody lower = Cube();
    // With its top at 0.02 and a height of 0.01 this cube starts at z = 0.01, exactly on the lower
    // cube's top. The two faces there share plane and outline, but one faces up and the other
    // down.
    const MDLBody upper = BlockAt(0, 0, 2 * kSide, kSide, kSide, kSide);
    const MDLFace top = FaceAt(lower, 0, 0, kSide);
    const MDLFace bottom = FaceAt(upper, 0, 0, kSide);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    {
        FaceResults r;
        ASSERT_TRUE(r.Sets({top.Get()}, {bottom.Get()}));
        EXPECT_EQ(r.identicalCount, 0);
        // With the default options the opposite normals keep the faces apart, although everything
        // else about them agrees.
        EXPECT_EQ(r.onlyACount, 1);
    }
    // The engine reads the shared options at each run, so the change takes effect from the next
    // call on.
    BdfGetOptions()->checkOrientation = 0;
    FaceResults r;
    ASSERT_TRUE(r.Sets({top.Get()}, {bottom.Get()}));
    // Their loops run opposite ways, so the boundary comparison keeps them as modified.
    EXPECT_EQ(r.identicalCount + r.modifiedCount, 1);
    EXPECT_EQ(r.onlyACount, 0);
    EXPECT_EQ(r.onlyBCount, 0);
}

TEST_F(BodyDiff, RequireSameLoopsDropsAPairWithAHoleOnOneSide) {
    const MDLBody holed = mdl_test::PlateWithHole();
    kv::host::builder::Sketch sketch(kv::host::builder::SketchPlane::Front());
    // A plate of 40 by 40 mm, extruded by 5 mm below.
    sketch.Rectangle(-0.02, -0.02, 0.02, 0.02);
    const MDLBody plain = mdl_test::Extruded(sketch, 0.005);
    // The point (0.015, 0.015) is 5 mm inside two of the outer edges and away from the middle, so
    // it picks the top face on both plates.
    const MDLFace a = FaceAt(holed, 0.015, 0.015, 0.005);
    const MDLFace b = FaceAt(plain, 0.015, 0.015, 0.005);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    {
        FaceResults r;
        ASSERT_TRUE(r.Sets({a.Get()}, {b.Get()}));
        // A hole on one side alone does not prevent a pair by default: the faces count as
        // modified.
        EXPECT_EQ(r.modifiedCount, 1);
    }
    BdfGetOptions()->requireSameLoops = 1;
    FaceResults r;
    ASSERT_TRUE(r.Sets({a.Get()}, {b.Get()}));
    EXPECT_EQ(r.modifiedCount, 0);
    // The dropped pair is not lost: each face returns to the unmatched list of its own side.
    EXPECT_EQ(r.onlyACount, 1);
    EXPECT_EQ(r.onlyBCount, 1);
}

/// A copy of the body drawn as other systems' files draw a cone: no apex edge, one loop fewer.
MDLBody WithoutApexEdges(const MDLBody& body) {
    kv::ComPtr<IBody2> copy;
    // `Attach` takes over the reference that the call returns instead of adding a second one.
    copy.Attach(kv::host::builder::CreateCopyWithoutApexEdges(body.Get()));
    return MDLBody(copy.Get());
}

TEST_F(BodyDiff, FacesWithTheSameSurfaceAndBoundaryAreIdenticalHoweverTheirLoopsAreSplit) {
    // The cone face of the copy shows one loop, the modeler's two (its apex is a loop of its own).
    const MDLBody cone = mdl_test::Cone();
    // The copy is tried on both sides, because the result must not depend on which body is A. The
    // last row shows that a shared cone surface alone is not enough for an identical pair.
    const struct {
        const char* what;
        MDLBody a, b;
        bool identical;
    } cases[] = {
        {"the cone against its copy drawn without the apex edge", cone, WithoutApexEdges(cone), true},
        {"the copy against the cone", WithoutApexEdges(cone), cone, true},
        // The same cone surface with a boundary of its own stays a modified pair.
        {"a frustum of that cone against the copy", mdl_test::Frustum(), WithoutApexEdges(cone), false},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.a, nullptr) << c.what;
        ASSERT_NE(c.b, nullptr) << c.what;
        // Kind 1 finds the conical face here; the base is left out of the face-set comparison.
        const MDLFace coneA = mdl_test::FirstOfKind(c.a, 1), coneB = mdl_test::FirstOfKind(c.b, 1);
        LONG loopsA = 0, loopsB = 0;
        coneA->GetLoopCount(&loopsA);
        coneB->GetLoopCount(&loopsB);
        // Guards the fixture. If both faces had the same number of loops, the case would pass
        // without testing anything about split loops.
        EXPECT_NE(loopsA, loopsB) << c.what;
        FaceResults r;
        ASSERT_TRUE(r.Sets({coneA.Get()}, {coneB.Get()})) << c.what;
        EXPECT_EQ(r.identicalCount, c.identical ? 1 : 0) << c.what;
        EXPECT_EQ(r.modifiedCount, c.identical ? 0 : 1) << c.what;
        if (c.identical) {
            FaceResults whole;
            ASSERT_TRUE(whole.Bodies(c.a, c.b)) << c.what;
            // The two faces are the cone and its base.
            EXPECT_EQ(whole.identicalCount, 2) << c.what;
            EXPECT_EQ(whole.modifiedCount, 0) << c.what;
        }
    }
}

TEST_F(BodyDiff, AFaceSplitInTwoBecomesOneOneToTwoPair) {
    // The block spans x from -0.01 to 0.01, just as the two united blocks do, so its top covers
    // exactly their two top halves.
    const MDLBody whole = BlockAt(0, 0, kSide, 2 * kSide, kSide, kSide);
    const MDLBody split = TwoBlocks();
    ASSERT_NE(split, nullptr);
    const MDLFace top = FaceAt(whole, 0, 0, kSide);
    const MDLFace left = FaceAt(split, -kSide / 2, 0, kSide);
    const MDLFace right = FaceAt(split, kSide / 2, 0, kSide);
    // If the union had merged the coplanar tops, both points would find the same face and there
    // would be no split to test.
    ASSERT_NE(left, right);
    BdfGetOptions()->mergeSplitFaces = 1;
    BdfDiffResult result;
    BdfStatus status;
    std::vector<IFace2*> a{top.Get()}, b{left.Get(), right.Get()};
    // The null options argument makes the run use the shared options, where `mergeSplitFaces` was
    // set above.
    ASSERT_EQ(BdfBodySetDiffRecord(&status, 1, a.data(), 2, b.data(), &result, nullptr)->GetCode(), 0);
    ASSERT_EQ(result.identicalPairs.size(), 1u);
    const BdfFacePair* pair = result.identicalPairs[0];
    EXPECT_EQ(pair->FacesA().size(), 1u);
    EXPECT_EQ(pair->FacesB().size(), 2u);
    // The group side answers its faces as a list, not as one face.
    IFace2* single = nullptr;
    // Asking for the one face of a two-face side fails and leaves the output null, so the pointer
    // can be reused for side A below.
    EXPECT_EQ(pair->GetFaceB(&status, &single)->GetCode(), BDF_ERROR_general_error);
    EXPECT_EQ(single, nullptr);
    EXPECT_EQ(pair->GetFaceA(&status, &single)->GetCode(), BDF_OK);
    EXPECT_EQ(single, top.Get());
    mil_com_list group;
    // The list form is the way to read a group side, here with both halves.
    EXPECT_EQ(pair->CopyFacesB(&status, &group)->GetCode(), BDF_OK);
    EXPECT_EQ(group.GetCount(), 2);
    EXPECT_TRUE(result.modifiedPairs.empty());

    // Three partners form no group.
    const MDLBody third = BlockAt(1.5 * kSide, 0, kSide, kSide, kSide, kSide);
    // The third block is centred at x = 0.015 and extends the row to x = 0.02. The wide block,
    // 0.03 long and centred at 0.005, covers the same range from -0.01 to 0.02.
    const MDLBody three = split.Unite(third).value;
    const MDLBody wide = BlockAt(kSide / 2, 0, kSide, 3 * kSide, kSide, kSide);
    BdfDiffResult threeResult;
    const MDLFace wideTop = FaceAt(wide, 0, 0, kSide);
    const std::vector<MDLFace> parts{FaceAt(three, -kSide / 2, 0, kSide), FaceAt(three, kSide / 2, 0, kSide),
                                     FaceAt(three, 1.5 * kSide, 0, kSide)};
    std::vector<IFace2*> c{wideTop.Get()};
    std::vector<IFace2*> d{parts[0].Get(), parts[1].Get(), parts[2].Get()};
    // Neighbouring parts have to be distinct faces, for the same reason as the two halves above.
    ASSERT_TRUE(parts[0] != parts[1] && parts[1] != parts[2]);
    ASSERT_EQ(BdfBodySetDiffRecord(&status, 1, c.data(), 3, d.data(), &threeResult, nullptr)->GetCode(), 0);
    // The wide top may still be paired with one of the parts. What must not appear is a side B
    // with several faces.
    for (const BdfFacePair* p : threeResult.modifiedPairs)
        EXPECT_EQ(p->FacesB().size(), 1u);
    EXPECT_TRUE(threeResult.identicalPairs.empty());
}

/// Two thin plates on one base, the second moved by 3 mm along x and 1 mm along y: their tops
/// (and bottoms) overlap by 63 % of a face, and no boundary of one touches the other's.
struct OffsetPlates {
    // The bodies are declared before the faces because default initialisers run in the order of
    // declaration and the lookups below need both bodies. Plate A spans -5 to 5 mm in x and y,
    // plate B -2 to 8 mm in x and -4 to 6 mm in y. The overlap is 7 by 9 mm, 63 of 100 square mm.
    MDLBody a = BlockAt(0, 0, 0.001, kSide, kSide, 0.001);
    MDLBody b = BlockAt(0.003, 0.001, 0.001, kSide, kSide, 0.001);
    // The point x = 0.002 lies in the overlap, so the same position finds the top of either plate.
    MDLFace topA = FaceAt(a, 0.002, 0, 0.001);
    MDLFace topB = FaceAt(b, 0.002, 0, 0.001);
};

/// The twelve edge outputs of BdfBodyDiffEdges, released when it goes.
struct EdgeResults {
    // Counts of -1 and null arrays make the destructor harmless when no call has filled them: the
    // release loop does not run, and deleting a null array does nothing.
    int identical = -1, modified = -1, unmatchedA = -1, unmatchedB = -1;
    IEdge **ia = nullptr, **ib = nullptr, **ma = nullptr, **mb = nullptr, **ua = nullptr, **ub = nullptr;
    // Each paired list has one count for two arrays; the unmatched lists have a count of their
    // own. An object is meant for one run and must not be copied, as both copies would release the
    // same edges.
    ~EdgeResults() {
        Free(ia, identical);
        Free(ib, identical);
        Free(ma, modified);
        Free(mb, modified);
        Free(ua, unmatchedA);
        Free(ub, unmatchedB);
    }
    // The caller owns what the engine returns: one reference per entry and the array itself. The
    // entries have to be released before the array that holds them is deleted.
    static void Free(IEdge** array, int count) {
        for (int i = 0; i < count; ++i)
            array[i]->Release();
        delete[] array;
    }
    // The face outputs go into `r`, which releases them, and the edge outputs into this object. In
    // the unmatched part each count comes directly before its array.
    bool Run(const MDLBody& a, const MDLBody& b, FaceResults* r) {
        return BdfBodyDiffEdges(a.Get(), b.Get(), &r->identicalCount, &r->identicalA, &r->identicalB,
                                &r->modifiedCount, &r->modifiedA, &r->modifiedB, &r->onlyACount, &r->onlyA,
                                &r->onlyBCount, &r->onlyB, &identical, &ia, &ib, &modified, &ma, &mb,
                                &unmatchedA, &ua, &unmatchedB, &ub);
    }
    bool Modified(IEdge* a, IEdge* b) const {
        for (int i = 0; i < modified; ++i)
            if (ma[i] == a && mb[i] == b)
                return true;
        return false;
    }
};

TEST_F(BodyDiff, TheCallersOptionSetsOnOverlappingPlates) {
    const OffsetPlates plates;
    ASSERT_NE(plates.topA, nullptr);
    ASSERT_NE(plates.topB, nullptr);
    {
        // The framework's face-set check: the tops share no boundary and nothing else pairs them.
        BdfSetOptions({.positionTolerance = 1e-6, .angleTolerance = 1e-9, .minOverlapRatio = -1});
        FaceResults r;
        ASSERT_TRUE(r.Sets({plates.topA.Get()}, {plates.topB.Get()}));
        // The tops do overlap by 63 %, but a ratio of -1 keeps the overlap from pairing them.
        EXPECT_EQ(r.identicalCount + r.modifiedCount, 0);
        EXPECT_EQ(r.onlyACount, 1);
        EXPECT_EQ(r.onlyBCount, 1);
    }
    {
        // Compare Geometry: the tops overlap by more than half, so they are modified.
        BdfSetOptions({.positionTolerance = 1e-4, .angleTolerance = 1e-9, .minOverlapRatio = 0.5});
        FaceResults r;
        ASSERT_TRUE(r.Sets({plates.topA.Get()}, {plates.topB.Get()}));
        // 0.63 is above the ratio of 0.5 asked for here, so the same two faces now pair, although
        // their outlines differ.
        EXPECT_EQ(r.modifiedCount, 1);
        EXPECT_TRUE(r.Paired(plates.topA, plates.topB, false));
        // The comparison of whole bodies has to find the same pair among all the other faces.
        FaceResults bodies;
        ASSERT_TRUE(bodies.Bodies(plates.a, plates.b));
        EXPECT_TRUE(bodies.Paired(plates.topA, plates.topB, false));
    }
    // Symmetry Check, edges compared: the tops stay apart; every edge is reported once.
    BdfSetOptions({.positionTolerance = 1e-4,
                   .angleTolerance = 1e-9,
                   .compareEdges = 1,
                   .tolerantCompare = 1,
                   .acceptRigidChanges = 1,
                   .minOverlapRatio = -1});
    FaceResults r;
    EdgeResults e;
    ASSERT_TRUE(e.Run(plates.a, plates.b, &r));
    EXPECT_FALSE(r.Paired(plates.topA, plates.topB, false));
    // The outlines are shifted against each other in both directions, so no edge of one plate
    // coincides with an edge of the other.
    EXPECT_EQ(e.identical, 0);
    EXPECT_GE(e.unmatchedA, 1);
    EXPECT_GE(e.unmatchedB, 1);
}

/// A coincident edge pair of the two faces whose edges run opposite ways (nulls when none).
std::pair<MDLEdge, MDLEdge> ReversedEdgePair(const MDLFace& a, const MDLFace& b) {
    // Tries each edge of one face with each edge of the other and returns the first match, with
    // the edge of `a` first.
    for (const MDLEdge& ea : bdf::FaceEdges(a))
        for (const MDLEdge& eb : bdf::FaceEdges(b)) {
            // `ea1` and `eb1` are the end points of the edges `ea` and `eb`.
            const mil_vector sa = mil_edge_start_point(ea).value, ea1 = mil_edge_end_point(ea).value;
            const mil_vector sb = mil_edge_start_point(eb).value, eb1 = mil_edge_end_point(eb).value;
            // Start lies on end and end on start, as for an edge from (-5, 5) to (5, 5) against
            // one from (5, 5) to (-5, 5). Only end points are compared, which is enough for the
            // straight edges of a cube; an edge that starts and ends in one point would match in
            // either direction.
            if (mil_vector_distance(&sa, &eb1) < 1e-9 && mil_vector_distance(&ea1, &sb) < 1e-9)
                return {ea, eb};
        }
    return {};
}

TEST_F(BodyDiff, CoincidentLinesOfOppositeDirectionAreAModifiedEdgePair) {
    // The cube's top against the bottom of a cube set on it (opposite orientation), turned half a
    // turn about z when its edges otherwise run the cube's way.
    const MDLBody lower = Cube();
    MDLBody upper = BlockAt(0, 0, 2 * kSide, kSide, kSide, kSide);
    const MDLFace top = FaceAt(lower, 0, 0, kSide);
    MDLFace bottom = FaceAt(upper, 0, 0, kSide);
    std::pair<MDLEdge, MDLEdge> reversed = ReversedEdgePair(top, bottom);
    // How the modeler directs its edges is not assumed. A half turn maps the square onto itself,
    // and an edge running towards +x at y = 5 mm becomes one running towards -x at y = -5 mm,
    // which can supply the reversed pair.
    if (reversed.first == nullptr) {
        mil_transform turn;
        const mil_vector z{0, 0, 1};
        mil_transform_rotation(&turn, mil_pi, &z);
        ASSERT_TRUE(mil_body_transform(upper, &turn).value);
        // The body has moved, so the face is looked up again before its edges are compared.
        bottom = FaceAt(upper, 0, 0, kSide);
        reversed = ReversedEdgePair(top, bottom);
    }
    ASSERT_NE(reversed.first, nullptr) << "the fixture needs edges running opposite ways";

    // The two faces have opposite normals and would not pair at all with the orientation check on,
    // and then there would be no edges to compare.
    BdfGetOptions()->checkOrientation = 0;
    BdfGetOptions()->compareEdges = 1;
    BdfDiffResult result;
    BdfStatus status;
    std::vector<IFace2*> a{top.Get()}, b{bottom.Get()};
    ASSERT_EQ(BdfBodySetDiffRecord(&status, 1, a.data(), 1, b.data(), &result, nullptr)->GetCode(), 0);
    ASSERT_EQ(result.modifiedPairs.size(), 1u);
    bool found = false;
    for (BdfEdgePair* pair : result.modifiedEdgePairs) {
        IEdge *edgeA = nullptr, *edgeB = nullptr;
        EXPECT_EQ(pair->GetEdgeA(&status, &edgeA)->GetCode(), 0);
        EXPECT_EQ(pair->GetEdgeB(&status, &edgeB)->GetCode(), 0);
        // The edge of side A comes from the cube's top, as in `reversed.first`, so the order of
        // the two comparisons matters.
        found = found || (edgeA == reversed.first.Get() && edgeB == reversed.second.Get());
    }
    EXPECT_TRUE(found);
    // The same edge must not turn up as identical as well: the opposite direction alone makes the
    // pair modified.
    for (BdfEdgePair* pair : result.identicalEdgePairs)
        EXPECT_FALSE(pair->EdgesA().front() == reversed.first.Get());
    // A two-sided pair answers its status with the general error, and 3 afterwards.
    ASSERT_FALSE(result.modifiedEdgePairs.empty());
    int code = 0;
    EXPECT_EQ(result.modifiedEdgePairs[0]->GetStatus(&status, &code)->GetCode(), BDF_ERROR_general_error);
    EXPECT_EQ(code, 2);
    // The second call gives another code than the first, so reading the status changes the pair.
    // An extra `GetStatus` before these checks would break them.
    result.modifiedEdgePairs[0]->GetStatus(&status, &code);
    EXPECT_EQ(code, 3);
}

/// The definition ids a run used, read while it runs; an exception thrown at stage 103 on request.
struct RunProbe {
    // The members are static because the callback is a plain function without a context argument.
    // The ids outlive the run that set them, so `Unmarked` can still ask for them after the
    // definitions are gone.
    static inline long long ids[4] = {};
    static inline int liveMarks = 0;
    static inline bool fail = false;
    static bool Callback(int stage, int) {
        if (stage != 103)
            return true;
        // A kind without a definition at this moment keeps the id noted earlier, or 0.
        for (int kind = 0; kind < 4; ++kind)
            if (const MOD_ATTRIB_DEF* definition =
                    mil_diff_attrib_def(static_cast<mil_diff_attrib_kind>(kind)))
                ids[kind] = definition->GetId();
        liveMarks = bdf::LiveMarkCount();
        // The throw comes after the readings, so a failing run also leaves its ids and mark count
        // for the checks.
        if (fail)
            throw std::runtime_error("stopped");
        return true;
    }
};

/// True when no face or edge of the body carries an attribute of the ids.
bool Unmarked(const MDLBody& body) {
    mil_com_list entities;
    body.GetAllFaces(&entities);
    body.GetAllEdges(&entities);
    for (int i = 0; i < entities.GetCount(); ++i) {
        const MDLEntity entity = mdl_test::EntityOf(entities.GetAt(i));
        for (long long id : RunProbe::ids) {
            // An id of 0 was never seen in a run, so there is nothing to look for.
            if (id == 0)
                continue;
            BSTR text = nullptr;
            const HRESULT hr = entity->GetAttributeText(LONG(id), &text);
            // The text is freed before the result is judged, so the early return leaks nothing.
            // `SysFreeString` accepts null.
            SysFreeString(text);
            if (hr == S_OK)
                return false;
        }
    }
    return true;
}

TEST_F(BodyDiff, AModelBodyAgainstATemporaryCopyKeepsNoMarkAfterAnyRun) {
    // One definition id marks faces of both bodies: a model body and a temporary copy of it.
    const MDLBody model = mdl_test::PlateWithHole();
    const MDLBody copy = model.Copy().value;
    ASSERT_NE(copy, nullptr);
    BdfSetProgressCallback(&RunProbe::Callback);
    // True when none of the four kinds has a definition registered.
    auto noDefinitions = [] {
        for (int kind = 0; kind < 4; ++kind)
            if (mil_diff_attrib_def(static_cast<mil_diff_attrib_kind>(kind)))
                return false;
        return true;
    };
    // The normal run comes first. The second one throws from inside the engine, and the same
    // cleanup has to happen on that way out.
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "exception" : "normal run");
        RunProbe::fail = fail;
        RunProbe::liveMarks = 0;
        FaceResults r;
        // The exception does not reach the caller of the array form; it shows as a false result.
        EXPECT_EQ(r.Bodies(model, copy), !fail);
        if (!fail) {
            // Six faces of the plate and the wall of its hole.
            EXPECT_EQ(r.identicalCount, 7);
        }
        // Proves that the probe saw marks during the run. Without this, the checks that no mark is
        // left would also pass for a run that never set one.
        EXPECT_GT(RunProbe::liveMarks, 0);
        EXPECT_NE(RunProbe::ids[0], 0);
        EXPECT_TRUE(Unmarked(model));
        EXPECT_TRUE(Unmarked(copy));
        EXPECT_EQ(bdf::LiveMarkCount(), 0);
        EXPECT_TRUE(noDefinitions());

        BdfDiffResult result;
        BdfStatus status;
        BdfOptions options;
        // The record form runs with edges compared, so the checks below also cover a run that
        // deals with edges.
        options.compareEdges = 1;
        EXPECT_EQ(BdfBodyDiffRecord(&status, model.Get(), copy.Get(), &result, &options)->GetCode(),
                  fail ? BDF_ERROR_exception : BDF_OK);
        EXPECT_TRUE(Unmarked(model));
        EXPECT_TRUE(Unmarked(copy));
        EXPECT_EQ(bdf::LiveMarkCount(), 0);
        EXPECT_TRUE(noDefinitions());
    }
    // The multi-face form keeps its face-comparison definition for the next call, and no mark.
    RunProbe::fail = false;
    // The faces stay held while the run uses their bare pointers.
    const std::vector<MDLFace> copyFaces = Faces(copy);
    std::vector<IFace2*> facesB;
    for (const MDLFace& face : copyFaces)
        facesB.push_back(face.Get());
    // The multi-face form takes the address of the array pointer, hence this extra variable.
    IFace2** arrayB = facesB.data();
    FaceResults r;
    ASSERT_TRUE(BdfBodyDiffMulti(model.Get(), static_cast<int>(facesB.size()), &arrayB, &r.identicalCount,
                                 &r.identicalA, &r.identicalB, &r.modifiedCount, &r.modifiedA, &r.modifiedB,
                                 &r.onlyACount, &r.onlyA, &r.onlyBCount, &r.onlyB));
    EXPECT_EQ(r.identicalCount, 7);
    EXPECT_EQ(bdf::LiveMarkCount(), 0);
    EXPECT_TRUE(Unmarked(model));
    // This has to be checked before `BdfTerminate`, which drops the definition kept for the next
    // call.
    EXPECT_NE(mil_diff_attrib_def(MIL_FACEDIFF_ATTRIB), nullptr);
    EXPECT_EQ(mil_diff_attrib_def(MIL_EDGEDIFF_ATTRIB), nullptr);
    EXPECT_TRUE(BdfTerminate());
    EXPECT_TRUE(noDefinitions());
}

TEST_F(BodyDiff, ABodyAgainstItselfIsIdenticalAndKeepsNoMark) {
    // Every edge pair joins an edge with itself: its one mark is released once.
    const MDLBody a = Cube();
    FaceResults r;
    // Both sides are the same body, so each of the six faces is expected to be paired with itself.
    ASSERT_TRUE(r.Bodies(a, a));
    EXPECT_EQ(r.identicalCount, 6);
    EXPECT_TRUE(Unmarked(a));
    EXPECT_EQ(bdf::LiveMarkCount(), 0);
}

TEST_F(BodyDiff, TheOptimiserPromotesModifiedPairsWhoseNeighboursAreAllPaired) {
    const MDLBody a = Cube();
    const MDLBody b = TallBlock();
    BdfDiffResult result;
    BdfStatus status;
    const BdfOptions options;
    ASSERT_EQ(BdfBodyDiffRecord(&status, a.Get(), b.Get(), &result, &options)->GetCode(), 0);
    ASSERT_EQ(result.modifiedPairs.size(), 4u);
    // The tops are unmatched: every side borders one, so nothing moves.
    EXPECT_EQ(BdfOptimiser(&status, &result, nullptr)->GetCode(), 0);
    EXPECT_EQ(result.modifiedPairs.size(), 4u);
    EXPECT_EQ(bdf::LiveMarkCount(), 0);
    // With the tops paired as modified too, every pair's neighbourhood is resolved.
    auto* tops = new BdfFacePair(2);
    // The pair is built by hand from the two faces left unmatched. They stay in the unmatched
    // lists as well, so it is the pair that makes them count as resolved.
    tops->AddFaceA(result.unmatchedFacesA[0]);
    tops->AddFaceB(result.unmatchedFacesB[0]);
    result.modifiedPairs.push_back(tops);
    EXPECT_EQ(BdfOptimiser(&status, &result, nullptr)->GetCode(), 0);
    EXPECT_TRUE(result.modifiedPairs.empty());
    // The four sides and the added pair of tops join the bottom, which was identical from the
    // start: 4 + 1 + 1.
    EXPECT_EQ(result.identicalPairs.size(), 6u);
}

TEST_F(BodyDiff, TheTolerantComparisonNeverFindsOneEdgeLoopsEqual) {
    const MDLBody a = mdl_test::Cylinder();
    const MDLBody b = mdl_test::Cylinder();
    const MDLFace sideA = mdl_test::FirstOfKind(a, 1);
    const MDLFace sideB = mdl_test::FirstOfKind(b, 1);
    ASSERT_NE(sideA, nullptr);
    {
        FaceResults r;
        // With the default comparison two equal cylinder sides are identical, which shows that the
        // option below causes the difference.
        ASSERT_TRUE(r.Sets({sideA.Get()}, {sideB.Get()}));
        EXPECT_EQ(r.identicalCount, 1);
    }
    BdfGetOptions()->tolerantCompare = 1;
    FaceResults r;
    ASSERT_TRUE(r.Sets({sideA.Get()}, {sideB.Get()}));
    // Only the identical list is checked; the test leaves open where the pair goes instead.
    EXPECT_EQ(r.identicalCount, 0);
}

TEST_F(BodyDiff, VersionIsABoundedCopy) {
    char text[8];
    // The filler shows which bytes a call has written.
    std::memset(text, 'x', sizeof text);
    BdfStatus status;
    EXPECT_EQ(BdfGetVersion(&status, text, 3)->GetCode(), 0);
    // With a size of 3 the characters "2.0" fill the whole allowance and no terminator is added:
    // the fourth byte is still the filler. The string is therefore built with an explicit length.
    EXPECT_EQ(std::string(text, 4), "2.0x");
    EXPECT_EQ(BdfGetVersion(&status, text, 8)->GetCode(), 0);
    // Five characters and the terminator fit into 8 bytes, so here the text is complete and
    // terminated.
    EXPECT_STREQ(text, "2.0.2");
    // The error codes and progress stages are codes of the library's two status modules.
    ASSERT_NE(mil_status_module_of(BDF_ERROR_general_error), nullptr);
    EXPECT_STREQ(mil_status_module_of(BDF_ERROR_general_error)->GetName(), "BDF");
    EXPECT_STREQ(mil_status_module_of(BDF_ERROR_exception)->GetEntry(0).name, "BDF_ERROR_exception");
    EXPECT_STREQ(mil_status_module_of(103)->GetName(), "BDiff");
}

TEST_F(BodyDiff, AToleranceThatIsMissingKeepsTheDefault) {
    EXPECT_TRUE(
        BdfSetOptions({.positionTolerance = -1.0, .angleTolerance = std::nan(""), .minOverlapRatio = 0.5}));
    // A negative number and a NaN both count as not given. The call still succeeds, and the valid
    // ratio beside them is taken over.
    EXPECT_EQ(BdfGetOptions()->positionTolerance, 1e-4);
    EXPECT_EQ(BdfGetOptions()->angleTolerance, 1e-9);
    EXPECT_EQ(BdfGetOptions()->minOverlapRatio, 0.5);
    EXPECT_TRUE(BdfSetOptions({.positionTolerance = 1e-6, .angleTolerance = 0.0, .minOverlapRatio = -1}));
    EXPECT_EQ(BdfGetOptions()->positionTolerance, 1e-6);
    // Zero is a real value and is stored; the fallback to the default starts below zero.
    EXPECT_EQ(BdfGetOptions()->angleTolerance, 0.0);
}

} // namespace
