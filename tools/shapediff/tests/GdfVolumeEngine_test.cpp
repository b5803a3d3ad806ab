// The Boolean road of the volume comparison on the shipped brackets and on small blocks: the three
// volumes, the scale factor, and the cut-in-halves retry that a host hook forces.
#include "tools/shapediff/GdfVolumeEngine.h"

#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/MilComList.h"
#include "host/api/IFace.h"
#include "host/api/IModeler.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISurface.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/StepImport.h"
#include "host/model/Application.h"
#include "platform/testing/TestText.h"
#include "platform/ui/Activity.h"
#include "tools/shapediff/CAddInDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class GdfVolumeEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.Attach(new kv::host::Application);
        host_->GetModeler(&modeler_);
        context_.modeler = modeler_.Get();
    }
    void TearDown() override { kv::host::SetBooleanExtentLimit(0); }

    /// Closes what Bodies opened: a part opens in another configuration only when it is closed.
    void CloseAll() {
        for (const kv::ComPtr<IModelDoc2>& doc : open_) {
            BSTR title = nullptr;
            if (doc && SUCCEEDED(doc->GetTitle(&title)))
                host_->CloseDocument(title);
            SysFreeString(title);
        }
        open_.clear();
    }

    /// The solid bodies of an example part opened in `configuration`.
    GdfBodyList Bodies(const std::string& file, const std::wstring& configuration) {
        const fs::path path = fs::path(KV_BIN_DIR) / "examples" / file;
        kv::ComPtr<IModelDoc2> doc;
        LONG errors = 0, warnings = 0;
        host_->OpenDocument(kv::testing::Text(path.wstring()), 1, 1, kv::testing::Text(configuration),
                            &errors, &warnings, doc.GetAddressOf());
        open_.push_back(doc);
        kv::ComPtr<IPartDoc> part;
        if (!doc || doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf())) != S_OK)
            return {};
        VARIANT bodies;
        VariantInit(&bodies);
        part->GetBodies(0, 0, &bodies);
        int count = 0;
        void** pointers = mil_extract_safearray_pointers(&bodies, &count);
        GdfBodyList list;
        // The document holds its bodies: the extracted pointers carry no reference of their own.
        for (int i = 0; i < count; ++i)
            list.emplace_back(static_cast<IBody2*>(static_cast<IDispatch*>(pointers[i])));
        delete[] pointers;
        return list;
    }

    /// A block with its bottom-face corner at the origin.
    kv::ComPtr<IBody2> Block(double x, double y, double z) {
        const double data[9] = {x / 2, y / 2, z, 0, 0, 1, x, y, z};
        kv::ComPtr<IBody2> block;
        modeler_->CreateBlockBody(data, &block);
        return block;
    }

    /// A block from its corner ranges, in millimetres.
    kv::ComPtr<IBody2> BlockBetween(double x0, double x1, double y0, double y1, double z0, double z1) {
        const double data[9] = {(x0 + x1) / 2e3, (y0 + y1) / 2e3, z1 / 1e3,       0, 0, 1,
                                (x1 - x0) / 1e3, (y1 - y0) / 1e3, (z1 - z0) / 1e3};
        kv::ComPtr<IBody2> block;
        modeler_->CreateBlockBody(data, &block);
        return block;
    }

    /// The face ids of every body of the list, sorted.
    static std::vector<LONG> FaceIds(const GdfBodyList& bodies) {
        std::vector<LONG> ids;
        for (const kv::ComPtr<IBody2>& body : bodies) {
            kv::ComPtr<IFace2> face;
            body->IGetFirstFace(&face);
            while (face) {
                LONG id = -1;
                face->GetFaceId(&id);
                ids.push_back(id);
                kv::ComPtr<IFace2> next;
                face->IGetNextFace(&next);
                face = next;
            }
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    /// Numbers every face of the bodies: body k's from 100 k + 1.
    static void NumberFaces(const GdfBodyList& bodies, LONG first) {
        for (const kv::ComPtr<IBody2>& body : bodies) {
            LONG id = first;
            kv::ComPtr<IFace2> face;
            body->IGetFirstFace(&face);
            while (face) {
                face->SetFaceId(++id);
                kv::ComPtr<IFace2> next;
                face->IGetNextFace(&next);
                face = next;
            }
            first += 100;
        }
    }

    /// An 8 × 8 grid of radius 3 mm holes on a pitch of 10 mm through a 10 mm plate, each moved by
    /// `shift` along x: two with different shifts make Booleans whose every hole wall crosses
    /// another, long enough to be ended on their way.
    kv::ComPtr<IBody2> PerforatedPlate(double shift) {
        constexpr int kGrid = 8;
        constexpr double kPitch = 0.01;
        GdfBodyList holes;
        for (int i = 0; i < kGrid * kGrid; ++i) {
            const double data[8] = {
                kPitch * (i % kGrid + 0.5) + shift, kPitch * (i / kGrid + 0.5), -0.005, 0, 0, 1, 0.003, 0.02};
            kv::ComPtr<IBody2> hole;
            modeler_->CreateCylinderBody(data, &hole);
            holes.push_back(hole);
        }
        bool goOn = true;
        GdfBodyList plate;
        RunBodyOperation({Block(kPitch * kGrid, kPitch * kGrid, 0.01)}, holes, kGdfSubtract, context_, &plate,
                         &goOn);
        return plate.size() == 1 ? plate.front() : kv::ComPtr<IBody2>();
    }

    static double Volume(const GdfBodyList& bodies) {
        double sum = 0;
        for (const kv::ComPtr<IBody2>& body : bodies)
            sum += BodyVolume(body.Get());
        return sum * 1e6; // cm³
    }

    kv::ComPtr<kv::host::Application> host_;
    kv::ComPtr<IModeler> modeler_;
    std::vector<kv::ComPtr<IModelDoc2>> open_;
    GdfOperationContext context_;
};

TEST_F(GdfVolumeEngineTest, BracketVolumesByConfigurationWholeAndCutInHalves) {
    if (!fs::exists(fs::path(KV_BIN_DIR) / "examples" / "bracket.kvlprt"))
        GTEST_SKIP() << "the built examples are missing";
    struct Case {
        const wchar_t* configuration;
        double extentLimit; // 0: whole bodies; else the host refuses bodies longer than this
        int aMinusBCode;
        double aMinusB, bMinusA, common;
    };
    const Case cases[] = {
        {L"Default", 0, kGdfOperationEmpty, 0, 5.456, 29.294},
        {L"Light", 0, kGdfOperationDone, 1.056, 5.456, 25.838},
        {L"Default", 0.06, kGdfOperationEmpty, 0, 5.456, 29.294},
        {L"Light", 0.06, kGdfOperationDone, 1.056, 5.456, 25.838},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::string(c.configuration, c.configuration + wcslen(c.configuration)) << " limit "
                     << c.extentLimit);
        const GdfBodyList a = Bodies("bracket.kvlprt", c.configuration);
        const GdfBodyList b = Bodies("bracket-v2.kvlprt", c.configuration);
        ASSERT_EQ(a.size(), 1u);
        ASSERT_EQ(b.size(), 1u);
        kv::host::SetBooleanExtentLimit(c.extentLimit);
        bool goOn = true;
        GdfBodyList aMinusB, bMinusA, common;
        EXPECT_EQ(RunBodyOperation(a, b, kGdfSubtract, context_, &aMinusB, &goOn), c.aMinusBCode);
        EXPECT_EQ(RunBodyOperation(b, a, kGdfSubtract, context_, &bMinusA, &goOn), kGdfOperationDone);
        EXPECT_EQ(RunBodyOperation(a, b, kGdfIntersect, context_, &common, &goOn), kGdfOperationDone);
        EXPECT_TRUE(goOn);
        EXPECT_NEAR(Volume(aMinusB), c.aMinusB, 1e-3);
        EXPECT_NEAR(Volume(bMinusA), c.bMinusA, 1e-3);
        EXPECT_NEAR(Volume(common), c.common, 1e-3);
        // The compared parts are never operated on.
        EXPECT_GT(BodyVolume(a.front().Get()), 0);
        // The shared intersection gives the same three results; a body the host refuses leaves
        // them to the one-by-one operations and their retries.
        GdfBodyList shared[3];
        GdfBodyList* const outputs[3] = {&shared[0], &shared[1], &shared[2]};
        int codes[3] = {-1, -1, -1};
        const bool took = RunSharedVolumeOperations(a, b, context_, outputs, codes);
        EXPECT_EQ(took, c.extentLimit == 0);
        if (took) {
            EXPECT_EQ(codes[0], c.aMinusBCode);
            const GdfBodyList* separate[3] = {&aMinusB, &bMinusA, &common};
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(Volume(shared[i]), Volume(*separate[i]), 1e-9) << "operation " << i;
                ASSERT_EQ(shared[i].size(), separate[i]->size()) << "operation " << i;
                for (size_t k = 0; k < shared[i].size(); ++k) {
                    LONG sharedFaces = 0, separateFaces = 0;
                    shared[i][k]->GetFaceCount(&sharedFaces);
                    (*separate[i])[k]->GetFaceCount(&separateFaces);
                    EXPECT_EQ(sharedFaces, separateFaces) << "operation " << i;
                }
            }
        } else {
            EXPECT_TRUE(shared[0].empty() && shared[1].empty() && shared[2].empty());
        }
        if (c.extentLimit > 0) {
            EXPECT_EQ(common.size(), 1u) << "the halves of the intersection glue back into one body";
        }
        CloseAll();
    }
}

TEST_F(GdfVolumeEngineTest, SeveralSolidsASideShareOneIntersectionThatGivesWhatTheOperationsOneByOneGive) {
    // A's two blocks touch at x = 20, and B's first crosses that contact; B's two touch at x = 25,
    // inside A's second block, and B's second reaches out of A. With far blocks, each side also
    // holds one whose box meets nothing of the other side: it comes out of the shared road whole,
    // and A's, standing on part of A's second block, leaves that block's faces as the operations
    // one by one leave them. All in millimetres.
    for (const bool farBlocks : {false, true}) {
        SCOPED_TRACE(farBlocks ? "with far blocks" : "touching blocks only");
        GdfBodyList a{BlockBetween(0, 20, 0, 10, 0, 10), BlockBetween(20, 30, 0, 10, 0, 10)};
        GdfBodyList b{BlockBetween(10, 25, 0, 10, 0, 5), BlockBetween(25, 40, 0, 10, 0, 10)};
        if (farBlocks) {
            a.insert(a.begin() + 1, BlockBetween(20, 24, 2, 8, 10, 15));
            b.push_back(BlockBetween(100, 110, 0, 10, 0, 10));
        }
        NumberFaces(a, 0);
        NumberFaces(b, 1000);
        bool goOn = true;
        GdfBodyList separate[3];
        const int separateCodes[3] = {RunBodyOperation(a, b, kGdfSubtract, context_, &separate[0], &goOn),
                                      RunBodyOperation(b, a, kGdfSubtract, context_, &separate[1], &goOn),
                                      RunBodyOperation(a, b, kGdfIntersect, context_, &separate[2], &goOn)};
        GdfBodyList shared[3];
        GdfBodyList* const outputs[3] = {&shared[0], &shared[1], &shared[2]};
        int codes[3] = {-1, -1, -1};
        ASSERT_TRUE(RunSharedVolumeOperations(a, b, context_, outputs, codes));
        const double farA = farBlocks ? 0.12 : 0.0, farB = farBlocks ? 1.0 : 0.0;
        const double volumes[3] = {1.5 + 0.25 + farA, 1.0 + farB, 0.5 + 0.25 + 0.5}; // cm³
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "operation " << i);
            EXPECT_EQ(codes[i], separateCodes[i]);
            EXPECT_NEAR(Volume(shared[i]), volumes[i], 1e-9);
            EXPECT_NEAR(Volume(shared[i]), Volume(separate[i]), 1e-9);
            EXPECT_EQ(shared[i].size(), separate[i].size());
            // Each piece carries the ids of the faces of the body it comes from.
            EXPECT_EQ(FaceIds(shared[i]), FaceIds(separate[i]));
        }
        // The whole comparison takes the shared road: both parts' sums hold.
        const GdfVolumeRun run = RunVolumeComparison(a, b, context_, {});
        EXPECT_TRUE(run.goOn);
        EXPECT_FALSE(run.inconsistent);
        EXPECT_NEAR(Volume(run.results[0]) + Volume(run.results[2]), Volume(a), 1e-9);
        EXPECT_NEAR(Volume(run.results[1]) + Volume(run.results[2]), Volume(b), 1e-9);
    }
}

TEST_F(GdfVolumeEngineTest, AModelOfSeveralSolidsAgainstACopyWithAHoleAddsUp) {
    const fs::path model = fs::path(KV_STEP_TESTDATA) / "as1_pe_203.stp";
    if (!fs::exists(model))
        GTEST_SKIP() << "the shared STEP models are not at " << model.parent_path();
    std::vector<kv::host::GeometryShapePtr> shapes;
    std::string error;
    ASSERT_TRUE(kv::host::ImportStepSolids(model.string(), &shapes, &error)) << error;
    GdfBodyList a;
    for (const kv::host::GeometryShapePtr& shape : shapes) {
        kv::ComPtr<IBody2> body;
        body.Attach(kv::host::CreateTemporaryBody(shape, nullptr, L""));
        a.push_back(body);
    }
    ASSERT_GT(a.size(), 1u);
    // B: A with a hole along z through the middle of its largest solid, across the whole model.
    const auto largest = std::max_element(a.begin(), a.end(), [](const auto& x, const auto& y) {
        return BodyVolume(x.Get()) < BodyVolume(y.Get());
    });
    double box[6] = {}, modelBox[6] = {};
    (*largest)->IGetBodyBox(box);
    for (const kv::ComPtr<IBody2>& body : a) {
        double each[6] = {};
        body->IGetBodyBox(each);
        for (int axis = 0; axis < 3; ++axis) {
            modelBox[axis] = body == a.front() ? each[axis] : std::min(modelBox[axis], each[axis]);
            modelBox[axis + 3] =
                body == a.front() ? each[axis + 3] : std::max(modelBox[axis + 3], each[axis + 3]);
        }
    }
    const double hole[8] = {(box[0] + box[3]) / 2,
                            (box[1] + box[4]) / 2,
                            modelBox[2] - 0.001,
                            0,
                            0,
                            1,
                            std::min(box[3] - box[0], box[4] - box[1]) / 8,
                            modelBox[5] - modelBox[2] + 0.002};
    kv::ComPtr<IBody2> cylinder;
    modeler_->CreateCylinderBody(hole, &cylinder);
    bool goOn = true;
    GdfBodyList b;
    ASSERT_EQ(RunBodyOperation(a, {cylinder}, kGdfSubtract, context_, &b, &goOn), kGdfOperationDone);

    const GdfVolumeRun run = RunVolumeComparison(a, b, context_, {});
    ASSERT_TRUE(run.goOn);
    EXPECT_FALSE(run.inconsistent);
    EXPECT_EQ(run.codes[0], kGdfOperationDone);
    EXPECT_EQ(run.codes[1], kGdfOperationEmpty);
    EXPECT_EQ(run.codes[2], kGdfOperationDone);
    // A's sum always holds; B's too, as no two bodies of a part overlap.
    const GdfVolumeCheck check = CheckVolumeSums(TotalVolume(a), TotalVolume(b), TotalVolume(run.results[0]),
                                                 TotalVolume(run.results[1]), TotalVolume(run.results[2]));
    EXPECT_FALSE(check.Failed());
    EXPECT_GT(TotalVolume(run.results[0]), 0);

    // Every solid the hole misses is left out of the Booleans, and the results are the full
    // run's: every solid through the shared intersection.
    EXPECT_EQ(FindUnchangedBodies(a, b, context_).size(), a.size() - 1);
    GdfBodyList full[3];
    GdfBodyList* const outputs[3] = {&full[0], &full[1], &full[2]};
    int fullCodes[3] = {-1, -1, -1};
    ASSERT_TRUE(RunSharedVolumeOperations(a, b, context_, outputs, fullCodes));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "operation " << i);
        EXPECT_EQ(run.codes[i], fullCodes[i]);
        EXPECT_EQ(run.results[i].size(), full[i].size());
        EXPECT_NEAR(TotalVolume(run.results[i]), TotalVolume(full[i]), 1e-9 * TotalVolume(a));
    }
}

TEST_F(GdfVolumeEngineTest, BodiesAreAlikeOnlyWhereEverySurfaceAndCurveIsTheSame) {
    // A 40 × 20 × 10 mm plate with a 3 mm hole at (x, 10).
    const auto holed = [this](double x) {
        const double data[8] = {x / 1e3, 0.01, -0.001, 0, 0, 1, 0.003, 0.012};
        kv::ComPtr<IBody2> hole;
        modeler_->CreateCylinderBody(data, &hole);
        bool goOn = true;
        GdfBodyList plate;
        RunBodyOperation({BlockBetween(0, 40, 0, 20, 0, 10)}, {hole}, kGdfSubtract, context_, &plate, &goOn);
        return plate.size() == 1 ? plate.front() : kv::ComPtr<IBody2>();
    };
    const kv::ComPtr<IBody2> plate = holed(10);
    ASSERT_TRUE(plate);
    struct Case {
        const char* name;
        kv::ComPtr<IBody2> other;
        bool alike;
    };
    const Case cases[] = {
        {"a copy", CopyBody(plate.Get()), true},
        {"the same plate made again", holed(10), true},
        {"the hole 1 mm aside: same box and counts", holed(11), false},
        {"the plate without its hole", BlockBetween(0, 40, 0, 20, 0, 10), false},
        {"no body", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AreBodiesAlike(plate.Get(), c.other.Get()), c.alike) << c.name;
        EXPECT_EQ(AreBodiesAlike(c.other.Get(), plate.Get()), c.alike) << c.name;
    }

    // Faces of no analytic kind compare by their B-spline records.
    const fs::path model = fs::path(KV_STEP_TESTDATA) / "splinecage.stp";
    if (!fs::exists(model))
        GTEST_SKIP() << "the shared STEP models are not at " << model.parent_path();
    kv::host::GeometryShapePtr shape;
    std::string error;
    ASSERT_TRUE(kv::host::ImportStep(model.string(), &shape, &error)) << error;
    kv::ComPtr<IBody2> cage;
    cage.Attach(kv::host::CreateTemporaryBody(shape, nullptr, L""));
    int splines = 0;
    kv::ComPtr<IFace2> face;
    cage->IGetFirstFace(&face);
    while (face) {
        kv::ComPtr<ISurface> surface;
        LONG identity = 0;
        if (SUCCEEDED(face->IGetSurface(&surface)) && surface && SUCCEEDED(surface->Identity(&identity)))
            splines += identity == kv::host::kSurfaceBSpline;
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(&next);
        face = next;
    }
    ASSERT_GT(splines, 0);
    EXPECT_TRUE(AreBodiesAlike(cage.Get(), CopyBody(cage.Get()).Get()));
}

TEST_F(GdfVolumeEngineTest, UnchangedBodiesSkipTheBooleansAndTheResultsStayTheFullRuns) {
    // A: a plate, a block standing on it, a block far off and a block that reaches into the
    // plate. B: the plate cut short, where the last block reaches in, and the same three blocks
    // made again. The standing and the far block are unchanged; the one reaching into A's plate
    // is alike too, but shares volume with the plate, so the Booleans must still meet it. All in
    // millimetres.
    const auto blocks = [this] {
        return GdfBodyList{BlockBetween(5, 15, 5, 15, 10, 20), BlockBetween(100, 110, 0, 10, 0, 10),
                           BlockBetween(35, 45, 5, 15, 5, 15)};
    };
    GdfBodyList a{BlockBetween(0, 40, 0, 20, 0, 10)}, b{BlockBetween(0, 30, 0, 20, 0, 10)};
    for (const kv::ComPtr<IBody2>& block : blocks())
        a.push_back(block);
    for (const kv::ComPtr<IBody2>& block : blocks())
        b.push_back(block);
    NumberFaces(a, 0);
    NumberFaces(b, 1000);

    const std::vector<GdfUnchangedPair> pairs = FindUnchangedBodies(a, b, context_);
    EXPECT_EQ(pairs.size(), 2u);
    for (size_t k = 0; k < std::min<size_t>(pairs.size(), 2); ++k) {
        EXPECT_EQ(pairs[k].a, k + 1);
        EXPECT_EQ(pairs[k].b, k + 1);
        EXPECT_NEAR(pairs[k].volumeA * 1e6, 1.0, 1e-9);
        EXPECT_NEAR(pairs[k].volumeB, pairs[k].volumeA, 1e-15);
    }

    // The full run: every body through the shared intersection.
    GdfBodyList full[3];
    GdfBodyList* const outputs[3] = {&full[0], &full[1], &full[2]};
    int fullCodes[3] = {-1, -1, -1};
    ASSERT_TRUE(RunSharedVolumeOperations(a, b, context_, outputs, fullCodes));
    int steps = 0;
    const GdfVolumeRun run = RunVolumeComparison(a, b, context_, [&steps](int) { return ++steps > 0; });
    EXPECT_TRUE(run.goOn);
    EXPECT_FALSE(run.inconsistent);
    EXPECT_EQ(steps, 3);
    const double volumes[3] = {2.0 - 0.25, 0.0, 6.0 + 0.25 + 3.0}; // cm³
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "operation " << i);
        EXPECT_EQ(run.codes[i], fullCodes[i]);
        EXPECT_EQ(run.results[i].size(), full[i].size());
        EXPECT_NEAR(Volume(run.results[i]), Volume(full[i]), 1e-9);
        EXPECT_NEAR(Volume(run.results[i]), volumes[i], 1e-9);
        // The same faces of the parts; the full run also splits a face where an unchanged body
        // stands on it, which leaves the face's id as it is.
        std::vector<LONG> ids = FaceIds(run.results[i]), fullIds = FaceIds(full[i]);
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        fullIds.erase(std::unique(fullIds.begin(), fullIds.end()), fullIds.end());
        EXPECT_EQ(ids, fullIds);
    }
    // The common copies of the unchanged blocks are new bodies, as the Booleans' pieces are.
    for (const kv::ComPtr<IBody2>& body : run.results[2])
        for (const kv::ComPtr<IBody2>& part : a)
            EXPECT_NE(body.Get(), part.Get());

    // A part all of whose bodies the other holds unchanged goes through the Booleans whole, so
    // that a kernel that cannot operate on it still says so.
    kv::host::SetBooleanExtentLimit(1e-6);
    const GdfBodyList same = blocks(), again = blocks();
    EXPECT_EQ(FindUnchangedBodies({same[0], same[1]}, {again[0], again[1]}, context_).size(), 2u);
    GdfOperationContext noRetry;
    const GdfVolumeRun refused = RunVolumeComparison({same[0], same[1]}, {again[0], again[1]}, noRetry, {});
    EXPECT_TRUE(IsOperationError(refused.codes[2]));
}

TEST_F(GdfVolumeEngineTest, RetryEndsWithTheHostCodeWhenNoCutHelps) {
    // Every body, however small its pieces, is refused: the retry stops at its depth limit.
    kv::host::SetBooleanExtentLimit(1e-9);
    const GdfBodyList a{Block(0.02, 0.01, 0.01)};
    const GdfBodyList b{Block(0.01, 0.02, 0.005)};
    bool goOn = true;
    GdfBodyList out;
    EXPECT_EQ(RunBodyOperation(a, b, kGdfSubtract, context_, &out, &goOn), 2);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(GetOperationErrorMessage(2), 2847);
}

TEST_F(GdfVolumeEngineTest, APairTheKernelCannotOperateOnAnswersWithinTheBudget) {
    // Every body is refused. Unlimited, the retries cut down to their depth limit, reporting each
    // piece; a spent budget stops them before their first piece, and the run answers the host's
    // code for all three operations at once.
    kv::host::SetBooleanExtentLimit(1e-9);
    const GdfBodyList a{Block(0.02, 0.01, 0.01)};
    const GdfBodyList b{Block(0.01, 0.02, 0.005)};
    struct Case {
        const char* name;
        std::optional<GdfBudget> budget;
        bool retried;
    };
    Case cases[] = {{"no budget", std::nullopt, true}, {"a spent budget", GdfBudget(0, 0), false}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        int pieces = 0;
        context_.progress = [&pieces](int done, int known) {
            EXPECT_LE(done, known);
            ++pieces;
            return true;
        };
        context_.budget = c.budget ? &*c.budget : nullptr;
        const GdfVolumeRun run = RunVolumeComparison(a, b, context_, {});
        EXPECT_TRUE(run.goOn);
        EXPECT_FALSE(run.inconsistent);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(run.codes[i], 2) << "operation " << i;
            EXPECT_TRUE(run.results[i].empty());
        }
        EXPECT_EQ(pieces > 0, c.retried);
    }

    // The user's stop in a retry ends the run at once.
    int pieces = 0;
    context_.progress = [&pieces](int, int) { return ++pieces < 3; };
    context_.budget = nullptr;
    EXPECT_FALSE(RunVolumeComparison(a, b, context_, {}).goOn);
    EXPECT_EQ(pieces, 3);
}

TEST_F(GdfVolumeEngineTest, TheUsersStopAndTheBudgetEndALongBooleanInsideTheKernel) {
    const GdfBodyList a{PerforatedPlate(0)}, b{PerforatedPlate(0.002)};
    ASSERT_TRUE(a.front() && b.front());
    // The whole comparison: its kernel progress, what it showed of it, and its time.
    std::vector<double> shown;
    context_.kernelProgress = [&shown](double fraction) {
        shown.push_back(fraction);
        return true;
    };
    std::size_t from = kv::host::BooleanProgressCalls();
    const auto start = std::chrono::steady_clock::now();
    GdfVolumeRun run = RunVolumeComparison(a, b, context_, {});
    const double wholeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::size_t wholeCalls = kv::host::BooleanProgressCalls() - from;
    ASSERT_TRUE(run.goOn);
    ASSERT_FALSE(run.inconsistent);
    ASSERT_GT(wholeCalls, 100u);
    ASSERT_GE(shown.size(), 5u) << "the one shared Boolean moves the progress on several times";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.front(), 0.0);
    EXPECT_LE(shown.back(), 1.0);

    // The progress window's stop at its third report ends the Boolean there.
    shown.clear();
    context_.kernelProgress = [&shown](double fraction) {
        shown.push_back(fraction);
        return shown.size() < 3;
    };
    from = kv::host::BooleanProgressCalls();
    run = RunVolumeComparison(a, b, context_, {});
    EXPECT_FALSE(run.goOn);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_LT(kv::host::BooleanProgressCalls() - from, wholeCalls / 2);
    context_.kernelProgress = nullptr;

    // Ctrl-C once a tenth of the kernel's progress went by.
    std::atomic<bool> ended{false};
    from = kv::host::BooleanProgressCalls();
    std::thread user([&] {
        while (!ended && kv::host::BooleanProgressCalls() - from < wholeCalls / 10)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        kv::ui::RequestStop();
    });
    run = RunVolumeComparison(a, b, context_, {});
    ended = true;
    user.join();
    kv::ui::ClearStopRequest();
    EXPECT_FALSE(run.goOn);
    EXPECT_LT(kv::host::BooleanProgressCalls() - from, wholeCalls / 2);

    // A budget started by an earlier failure, with a tenth of the whole comparison's time left: the
    // operation answers that failure's code when the budget runs out in the kernel.
    GdfBudget budget(0, wholeSeconds / 10);
    budget.StartAfterFailure(0, 3);
    context_.budget = &budget;
    bool goOn = true;
    GdfBodyList out;
    from = kv::host::BooleanProgressCalls();
    EXPECT_EQ(RunBodyOperation(a, b, kGdfSubtract, context_, &out, &goOn), 3);
    EXPECT_TRUE(goOn);
    EXPECT_TRUE(out.empty());
    EXPECT_LT(kv::host::BooleanProgressCalls() - from, wholeCalls / 2);
}

TEST_F(GdfVolumeEngineTest, GluingThePiecesOfARetryKeepsWithinTheBudgetAndTheUsersStop) {
    // Two halves of a block, as a retry leaves them: glued unless the budget is spent or the user
    // stops, when they stay as they are, which still holds the right material.
    struct Case {
        const char* name;
        bool budgetSpent, ctrlC, progressStops;
        size_t bodies;
        bool goOn;
    };
    const Case cases[] = {
        {"unbounded", false, false, false, 1, true},
        {"a spent budget", true, false, false, 2, true},
        {"Ctrl-C", false, true, false, 2, false},
        {"the progress window's stop", false, false, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double right[9] = {0.015, 0.005, 0.01, 0, 0, 1, 0.01, 0.01, 0.01};
        kv::ComPtr<IBody2> half;
        modeler_->CreateBlockBody(right, &half);
        GdfBodyList pieces{Block(0.01, 0.01, 0.01), half};
        GdfBudget budget(0, 0);
        budget.StartAfterFailure(0, 3);
        context_.budget = c.budgetSpent ? &budget : nullptr;
        int shown = -1;
        context_.progress = [&](int done, int known) {
            EXPECT_EQ(done, known);
            shown = known;
            return !c.progressStops;
        };
        if (c.ctrlC)
            kv::ui::RequestStop();
        bool goOn = true;
        MergePieces(&pieces, context_, 2, &goOn);
        kv::ui::ClearStopRequest();
        EXPECT_EQ(pieces.size(), c.bodies);
        EXPECT_EQ(goOn, c.goOn);
        EXPECT_NEAR(Volume(pieces), 2.0, 1e-9);
        EXPECT_EQ(shown, c.budgetSpent ? -1 : 2);
    }
}

TEST_F(GdfVolumeEngineTest, ScaleFactorLiftsTinyPartsAndKeepsTheirVolumes) {
    struct Case {
        double x, y, z;
        double factor;
    };
    const Case cases[] = {
        {0.02, 0.01, 0.01, 1.0},
        {0.002, 0.001, 0.00005, 2.0},
        {0.002, 0.001, 0.00001, 10.0},
        // 1e-4 / 1e-5 is 10, but the largest extent allows only 100 / 50 m.
        {50.0, 0.001, 0.00001, 2.0},
        {5.0, 0.001, 0.000001, 20.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GetScaleFactor({Block(c.x, c.y, c.z)}), c.factor, 1e-9) << c.x << " " << c.z;
    EXPECT_EQ(GetScaleFactor({}), 1.0);

    // A subtraction of two thin plates runs scaled and comes back at its own size.
    const GdfBodyList a{Block(0.002, 0.001, 0.00001)};
    const GdfBodyList b{Block(0.001, 0.001, 0.00001)};
    bool goOn = true;
    GdfBodyList out;
    ASSERT_EQ(RunBodyOperation(a, b, kGdfSubtract, context_, &out, &goOn), kGdfOperationDone);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(BodyVolume(out.front().Get()), 0.001 * 0.001 * 0.00001, 1e-15);
}

TEST_F(GdfVolumeEngineTest, TheVolumeOfABodyListTakesTheListOver) {
    // The sum gives back the reference each element of the list holds and empties it; the
    // comparison hands it a counted copy of a result list, which it then still shows, saves and
    // finally releases.
    const kv::ComPtr<IBody2> blocks[] = {Block(0.02, 0.01, 0.01), Block(0.01, 0.01, 0.01)};
    mil_com_list results;
    for (const kv::ComPtr<IBody2>& block : blocks)
        results.Add(block.Get());
    mil_com_list taken;
    taken.AddAll(results);
    EXPECT_NEAR(GetBodiesVolume(taken) * 1e6, 3.0, 1e-9); // cm³
    EXPECT_EQ(taken.GetCount(), 0);
    EXPECT_EQ(results.GetCount(), 2);
    for (const kv::ComPtr<IBody2>& block : blocks) {
        EXPECT_EQ(block.Get()->AddRef(), 3u) << "the holder here, the result list's and this call's";
        block.Get()->Release();
    }
    results.ReleaseAll();
}

} // namespace
