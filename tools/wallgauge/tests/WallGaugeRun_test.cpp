// Analysis runs on real bodies through the session and the run controller: the housing's walls,
// its rim, the re-run rules and the statistics a script reads.
#include "framework/docs/TessRecords.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IModelView.h"
#include "host/api/ISurface.h"
#include "host/app/Examples.h"
#include "host/builder/PartBuilder.h"
#include "host/model/CallLog.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckEntry.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckResolution.h"
#include "tools/wallgauge/dntckRunController.h"
#include "tools/wallgauge/tests/TubeBundle.h"
#include "tools/wallgauge/tests/WallGaugeFixture.h"

#include <algorithm>
#include <functional>

namespace wallgauge_test {
namespace {

/// The housing's session after the command, its one solid body (one reference) and the shared
/// parameters set as the page sets them for `level`.
class HousingRun : public WallGaugeTest {
protected:
    void SetUp() override {
        WallGaugeTest::SetUp();
        StartOn(kv::host::HousingExample(), "housing.kvlprt");
    }
    void StartOn(const kv::host::DocumentData& part, const std::string& name) {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Open(part, name));
        dntckOnThickCheck();
        session_ = ActiveSession();
        ASSERT_NE(nullptr, session_);
        DNFpArray<IBody2*> listed;
        ASSERT_TRUE(session_->CollectPartEntities(listed));
        body_ = dnTakeReferences(listed).front();
        session_->SetSilent(true);
    }
    void TearDown() override {
        body_ = nullptr;
        WallGaugeTest::TearDown();
    }

    dntckParameters& Params() { return *g_pTCKApp->GetParameters(); }
    void SetResolution(int choice) {
        const dntckResolutionEstimate estimate = dntckEstimateResolution(choice, Params().UsesSphereMethod());
        Params().Resolution = dntckResolutionLevel(choice);
        Params().TessellationTolerance = estimate.tessellationTolerance;
        Params().MidSurfaceTolerance = estimate.midSurfaceTolerance;
    }
    void SetThin(double target, int choice) {
        Params().Analysis_Type = 0;
        Params().TargetThickness = target;
        SetResolution(choice);
    }
    void SetThick(double target, double limit, bool corners, int choice) {
        Params().Analysis_Type = 1;
        Params().TargetThickness = target;
        Params().ThickRegionLimit = limit;
        Params().CornersZeroThickness = corners ? 1 : 0;
        SetResolution(choice);
    }
    bool Run(const std::vector<IFace2*>& faces = {}) { return session_->RunAnalysis({body_}, faces); }
    dntckRunStatistics Summary() {
        dntckRunStatistics record;
        session_->FillResultsSummary(record);
        return record;
    }

    dntckKvDoc* session_ = nullptr;
    kv::ComPtr<IBody2> body_;
};

TEST_F(HousingRun, ThinRunFindsTheWallsCriticalAndTheRimAsMaximum) {
    SetThin(0.003, 3);
    ASSERT_TRUE(Run());
    EXPECT_EQ(1, session_->GetLastStatus());
    const dntckRunStatistics s = Summary();
    EXPECT_NEAR(0.002, s.MinimumThickness, 1e-6);
    EXPECT_NEAR(0.04, s.MaximumThickness, 1e-6);
    EXPECT_NEAR(0.036352, s.AnalysedArea, 1e-9);
    EXPECT_NEAR(0.035728, s.CriticalArea, 1e-9);
    EXPECT_NEAR(98.28, s.CriticalArea / s.AnalysedArea * 100, 0.01);
    EXPECT_EQ(10, s.CriticalFaceCount);
    EXPECT_EQ(2, s.CriticalFeatureCount);
    EXPECT_NEAR(0.001, s.Deviation, 1e-6);
    // Thin bands run from the thickest down: the walls lie in the last one.
    EXPECT_GT(s.BandBounds[0], s.BandBounds[4]);
    EXPECT_NEAR(s.CriticalArea, s.BandAreas[3], 1e-9);
}

TEST_F(HousingRun, ThickRunWithoutCornersMarksOnlyTheRim) {
    SetThick(0.003, 0.05, false, 3);
    ASSERT_TRUE(Run());
    const dntckRunStatistics s = Summary();
    // The whole 2 mm rim, 100 × 60 less 96 × 56 mm: every rim facet is measured, none a sliver.
    EXPECT_NEAR(0.000624, s.CriticalArea, 1e-9);
    EXPECT_NEAR(0.037, s.Deviation, 1e-6);
    EXPECT_EQ(1, s.CriticalFaceCount);
    // Thick bands run from the thinnest up.
    EXPECT_LT(s.BandBounds[0], s.BandBounds[4]);
    // Every critical facet lies in the rim's plane, 40 mm up.
    dntklLibBody* body = session_->GetRunController()->GetLibraryBody();
    for (int i = 0; i < body->GetFaceCount(); ++i)
        for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j) {
            dntklLibFacet* facet = body->GetFace(i)->GetFacet(j);
            const double value = facet->GetValue();
            if (value <= 3 || value >= 50)
                continue;
            for (int k = 0; k < 3; ++k) {
                double corner[3];
                facet->GetLibVertices()[k]->GetPosition(corner);
                EXPECT_NEAR(40, corner[2], 1e-9);
            }
        }
}

} // namespace
} // namespace wallgauge_test

namespace wallgauge_test {
namespace {

/// A 1.28 m plate 10 × 2 mm in section along z with an 80 mm tube of radius 1.6 mm and a 0.5 mm
/// wall along one end of its edge: the default chord tolerances (76.8, 51.2 and 25.6 mm) are many
/// times the tube.
kv::host::DocumentData TubeOnPlate() {
    using kv::host::builder::Sketch;
    using kv::host::builder::SketchPlane;
    kv::host::builder::PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0.0012, -0.001, 0.0112, 0.001), 1.28);
    part.Extrude(L"Tube", Sketch(SketchPlane::Front()).Circle(0, 0, 0.0016), 0.08);
    part.CutThroughAll(L"Bore", Sketch(SketchPlane::Front()).Circle(0, 0, 0.0011));
    kv::host::DocumentData data = part.Document();
    data.bodies = part.Bodies();
    return data;
}

class TubeOnPlateRun : public HousingRun {
protected:
    void SetUp() override {
        WallGaugeTest::SetUp();
        StartOn(TubeOnPlate(), "tube.kvlprt");
    }
};

TEST_F(TubeOnPlateRun, TheThinWallAndTheAreaHoldAtEveryResolution) {
    double mass[12] = {};
    ASSERT_EQ(S_OK, body_->IGetMassProperties(1, mass));
    std::vector<double> faceAreas;
    kv::ComPtr<IFace2> face;
    body_->IGetFirstFace(&face);
    while (face) {
        double area = 0;
        face->GetArea(&area);
        faceAreas.push_back(area);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(&next);
        face = std::move(next);
    }
    for (int choice : {kResolution40, kResolution60, kResolution80}) {
        SCOPED_TRACE(choice);
        SetThin(0.001, choice);
        ASSERT_TRUE(Run());
        const dntckRunStatistics s = Summary();
        // A tube meshed as a square reads 0.09 to 0.36 mm, and its facets miss a tenth of its area.
        EXPECT_NEAR(0.0005, s.MinimumThickness, 0.05 * 0.0005);
        EXPECT_NEAR(mass[4], s.AnalysedArea, 0.01 * mass[4]);
        // Face by face: the facets with a value cover it (a face of needles only would have none).
        dntklLibBody* body = session_->GetRunController()->GetLibraryBody();
        ASSERT_EQ(faceAreas.size(), size_t(body->GetFaceCount()));
        for (int i = 0; i < body->GetFaceCount(); ++i) {
            double measured = 0;
            for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j) {
                dntklLibFacet* facet = body->GetFace(i)->GetFacet(j);
                if (facet->GetValue() >= 0)
                    measured += facet->GetArea() * 1e-6;
            }
            EXPECT_NEAR(faceAreas[i], measured, 0.01 * faceAreas[i]) << "face " << i;
        }
    }
}

/// The areas of a body's faces in body order, and which of them are tubes (cylinders).
struct FaceAreas {
    std::vector<double> areas;
    std::vector<bool> tubes;
};

FaceAreas AreasOf(IBody2* body) {
    FaceAreas faces;
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(&face);
    while (face) {
        double area = 0;
        face->GetArea(&area);
        faces.areas.push_back(area);
        kv::ComPtr<ISurface> surface;
        VARIANT_BOOL cylinder = 0;
        if (SUCCEEDED(face->IGetSurface(&surface)) && surface)
            surface->IsCylinder(&cylinder);
        faces.tubes.push_back(cylinder != 0);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(&next);
        face = std::move(next);
    }
    return faces;
}

class TubeBundleRun : public HousingRun {
protected:
    void SetUp() override {
        WallGaugeTest::SetUp();
        // Two tubes keep the run short; the bench runs the bundle of 81.
        StartOn(TubeBundle({.rows = 1, .columns = 2}), "bundle.kvlprt");
    }
};

// Tubes of 1.15 m with a 0.5 mm wall, each face meshed as needles as long as the tube until they
// are split: every facet must come out measurable, or the tubes' critical area collapses.
TEST_F(TubeBundleRun, EveryTubeFaceIsCriticalOverItsWholeAreaAtEveryResolution) {
    const FaceAreas faces = AreasOf(body_);
    double total = 0, tubes = 0;
    for (size_t i = 0; i < faces.areas.size(); ++i) {
        total += faces.areas[i];
        tubes += faces.tubes[i] ? faces.areas[i] : 0;
    }
    for (int choice : {kResolution40, kResolution60, kResolution80}) {
        SCOPED_TRACE(choice);
        SetThin(0.001, choice);
        ASSERT_TRUE(Run());
        const dntckRunStatistics s = Summary();
        EXPECT_NEAR(0.0005, s.MinimumThickness, 0.05 * 0.0005);
        EXPECT_NEAR(tubes / total, s.CriticalArea / s.AnalysedArea, 0.01 * tubes / total);
        dntklLibBody* body = session_->GetRunController()->GetLibraryBody();
        ASSERT_EQ(faces.areas.size(), size_t(body->GetFaceCount()));
        for (int i = 0; i < body->GetFaceCount(); ++i) {
            if (!faces.tubes[i])
                continue;
            double critical = 0;
            for (int j = 0; j < body->GetFace(i)->GetFacetCount(); ++j) {
                dntklLibFacet* facet = body->GetFace(i)->GetFacet(j);
                if (facet->GetValue() >= 0 && facet->GetValue() < 1)
                    critical += facet->GetArea() * 1e-6;
            }
            EXPECT_NEAR(faces.areas[i], critical, 0.01 * faces.areas[i]) << "face " << i;
        }
    }
}

/// Adds to `body` a face record of triangles given by their corners in metres.
void AddFace(dnBodyTriangles& body, int id,
             const std::vector<std::array<std::array<double, 3>, 3>>& triangles) {
    auto face = std::make_unique<dnFaceTriangles>();
    face->SetFaceId(id);
    for (const auto& t : triangles)
        face->AddIfNotNull(new dnTriangle(new dnTessVertex(t[0][0], t[0][1], t[0][2]),
                                          new dnTessVertex(t[1][0], t[1][1], t[1][2]),
                                          new dnTessVertex(t[2][0], t[2][1], t[2][2])));
    body.AddIfNotNull(face.release());
}

// Two walls 2 mm apart are measured; a needle between them and a facet far off whose ray meets
// nothing are not, so neither counts in the analysed area nor in a band, and the diagnostics
// keep them.
TEST_F(WallGaugeTest, FacetsWithoutAThicknessAreLeftOutOfEveryArea) {
    ASSERT_TRUE(Start());
    auto tessellation = std::make_unique<dnBodyTriangles>();
    const double w = 0.1, t = 0.002;
    AddFace(*tessellation, 1, {{{{0, 0, 0}, {w, 0, 0}, {w, w, 0}}}, {{{0, 0, 0}, {w, w, 0}, {0, w, 0}}}});
    AddFace(*tessellation, 2, {{{{0, 0, t}, {w, w, t}, {w, 0, t}}}, {{{0, 0, t}, {0, w, t}, {w, w, t}}}});
    const double needleArea = 0.5 * w * 1e-4, lonelyArea = 0.5 * 1e-4;
    AddFace(*tessellation, 3, {{{{0, 0.05, t / 2}, {w, 0.05, t / 2}, {w / 2, 0.0501, t / 2}}}});
    AddFace(*tessellation, 4, {{{{1, 0, 0}, {1.01, 0, 0}, {1, 0.01, 0}}}});
    dntckParameters params;
    params.Analysis_Type = 0;
    params.TargetThickness = 0.003;
    dntckRunController controller(&params);
    ASSERT_TRUE(controller.Run(std::move(tessellation), {}));
    const double walls = 2 * w * w;
    EXPECT_NEAR(walls, controller.GetAnalysedArea(), 1e-12);
    EXPECT_NEAR(walls, controller.GetCriticalArea(), 1e-12);
    const dntckBandStatistics bands = controller.GetBandStatistics();
    EXPECT_NEAR(walls, bands.Areas[0] + bands.Areas[1] + bands.Areas[2] + bands.Areas[3], 1e-12);
    const dntckUnmeasuredFacets unmeasured = controller.GetUnmeasuredFacets();
    EXPECT_EQ(1, unmeasured.SliverCount);
    EXPECT_NEAR(needleArea, unmeasured.SliverArea, 1e-12);
    EXPECT_EQ(1, unmeasured.NoWallCount);
    EXPECT_NEAR(lonelyArea, unmeasured.NoWallArea, 1e-12);
}

TEST_F(WallGaugeTest, AStepModelAnalysesToResultsWithAPositiveMinimum) {
    const fs::path model = fs::path(KV_STEP_TESTDATA) / "face_recognition_sample_part.stp";
    if (!fs::exists(model))
        GTEST_SKIP() << "the shared STEP models are not here: " << model;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(OpenFile(model));
    dntckOnThickCheck();
    dntckKvDoc* session = ActiveSession();
    ASSERT_NE(nullptr, session);
    session->SetSilent(true);
    DNFpArray<IBody2*> listed;
    ASSERT_TRUE(session->CollectPartEntities(listed));
    const std::vector<kv::ComPtr<IBody2>> bodies = dnTakeReferences(listed);
    IBody2* body = bodies.front().Get();
    dntckParameters& params = *g_pTCKApp->GetParameters();
    const dntckResolutionEstimate estimate = dntckEstimateResolution(kResolution40, false);
    params.Resolution = 40;
    params.TessellationTolerance = estimate.tessellationTolerance;
    params.MidSurfaceTolerance = estimate.midSurfaceTolerance;
    EXPECT_TRUE(session->RunAnalysis({body}, {}));
    EXPECT_EQ(1, session->GetLastStatus());
    dntckRunStatistics s;
    session->FillResultsSummary(s);
    EXPECT_GT(s.MinimumThickness, 0);
    EXPECT_GE(s.MaximumThickness, s.MinimumThickness);
}

} // namespace
} // namespace wallgauge_test

namespace wallgauge_test {
namespace {

TEST_F(HousingRun, ASecondRunRecomputesOnlyWhatItsChangeNeeds) {
    SetThin(0.003, 1);
    ASSERT_TRUE(Run());
    struct Case {
        const char* change;
        std::function<void(dntckParameters&)> apply;
        bool newBody;     // tessellated and built again
        bool newAnalysis; // the library ran again
        bool oneFace = false;
    };
    const Case cases[] = {
        {"nothing", [](dntckParameters&) {}, false, false},
        {"colour", [](dntckParameters& p) { p.MinimumThicknessColor = 0x00FF00; }, false, false},
        {"target", [](dntckParameters& p) { p.TargetThickness = 0.0025; }, false, false},
        {"faces", [](dntckParameters&) {}, false, true, true},
        {"resolution", [](dntckParameters& p) { p.Resolution = 60; }, true, true},
        // A typed chord deviation must tessellate again as a new level does.
        {"chord deviation", [](dntckParameters& p) { p.UserTessFlag = 1, p.UserTessValue = 0.0005; }, true,
         true},
    };
    kv::host::CallLog& log = kv::host::CallLog::Instance();
    log.SetEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_NE(nullptr, session_->GetRunController());
        // Marks a facet so that a library run (which measures every facet again) shows.
        dntklLibFacet* probe = session_->GetRunController()->GetLibraryBody()->GetFace(0)->GetFacet(0);
        const double measured = probe->GetValue();
        probe->SetValue(-1234);
        log.Clear();
        c.apply(Params());
        std::vector<IFace2*> faces;
        kv::ComPtr<IFace2> first;
        if (c.oneFace && SUCCEEDED(body_->IGetFirstFace(&first)) && first)
            faces.push_back(first.Get());
        ASSERT_TRUE(Run(faces));
        EXPECT_EQ(1, session_->GetLastStatus());
        dntckRunController* after = session_->GetRunController();
        ASSERT_NE(nullptr, after);
        EXPECT_EQ(c.newBody, !log.Find("Tessellate").empty());
        if (!c.newBody) {
            EXPECT_EQ(c.newAnalysis, probe->GetValue() != -1234);
        }
        if (!c.newBody && !c.newAnalysis)
            probe->SetValue(measured);
        // Whatever ran, the result follows the current parameters.
        EXPECT_EQ(Params().MinimumThicknessColor, after->GetSnapshot().MinimumThicknessColor);
    }
    log.SetEnabled(false);
}

TEST_F(HousingRun, TheHostIsPutBackWhenTheSessionEndsAfterTwoRuns) {
    IModelDoc2* doc = session_->GetModelDoc2();
    VARIANT_BOOL done = 0;
    doc->SetUserPreferenceToggle(32, 1, &done);
    doc->SetDisplayMode(5, 1);
    host_->SetUserPreferenceToggle(136, 1);
    SetThin(0.003, 1);
    ASSERT_TRUE(Run());
    SetResolution(2);
    ASSERT_TRUE(Run());
    VARIANT_BOOL on = 1;
    doc->GetUserPreferenceToggle(32, &on);
    EXPECT_EQ(0, on);
    // A script's session goes without a page: the close still restores what the runs changed.
    session_->Close(false);
    g_pTCKApp->OnDocDestroyNotify(session_);
    session_ = nullptr;
    doc->GetUserPreferenceToggle(32, &on);
    EXPECT_EQ(1, on);
    kv::ComPtr<IModelView> view;
    doc->GetFirstModelView(view.GetAddressOf());
    ASSERT_TRUE(view);
    view->get_DisplayMode(5, &on);
    EXPECT_EQ(1, on);
    host_->GetUserPreferenceToggle(136, &on);
    EXPECT_EQ(1, on);
}

} // namespace
} // namespace wallgauge_test
