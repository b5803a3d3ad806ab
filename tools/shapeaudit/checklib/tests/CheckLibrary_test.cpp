// The check library on real host bodies: the size, angle and continuity checks with the run
// controller's values, the stop protocol and the measurement caches.
#include "tools/shapeaudit/checklib/DrtCheckLib.h"
#include "tools/shapeaudit/checklib/DrtInternal.h"
#include "tools/shapeaudit/checklib/tests/CheckFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace checklib_test;

/// The block the run controller hands every check.
DrtAnalysisParams ControllerParams() {
    // The threshold of 0.0001 is 0.1 mm. The angle threshold follows the controller's rule for
    // knife edges: 180 minus a user angle of 5, plus 1e-11. Knife vertices get no such margin, so
    // tests of that check set 175 themselves.
    DrtAnalysisParams params;
    params.absolute = 1;
    params.linearTolerance = 1e-8;
    params.areaTolerance = 1e-16;
    params.angularTolerance = 1e-11;
    params.sliverMode = 0;
    params.threshold = 0.0001;
    params.angleThreshold = 175 + 1e-11;
    params.maxAngle = 181;
    return params;
}

/// Registers a body for the life of the object.
struct Registration {
    // The analyses look only at registered bodies, so a test opens a scope around them and the
    // destructor ends the registration even when an assertion leaves early.
    explicit Registration(const MDLBody& body) : body(body) { DrtStart(nullptr, body.Get()); }
    ~Registration() { DrtEnd(nullptr, body.Get()); }
    // A holder of its own: members are destroyed after the destructor's body, so the body still
    // exists when DrtEnd is called.
    MDLBody body;
};

TEST(CheckLibrary, ChamferedBlockHasTwoShortEdgesAndTheChamferAsSliver) {
    const MDLBody block = ChamferedBlock();
    ASSERT_NE(nullptr, block.Get());
    DrtShortEdgeList edges;
    DrtSmallFaceList small;
    DrtSliverFaceList slivers;
    DrtStatus status;
    {
        Registration registration(block);
        // The measurement caches are stored on the body as attributes. They must be there while it
        // is registered and gone once the scope has ended.
        EXPECT_FALSE(CacheAttributeNames(block).empty());
        DrtAnalyzeShortEdges(&status, block.Get(), ControllerParams(), &edges);
        EXPECT_EQ(0, status.GetCode());
        DrtAnalyzeSmallFaces(&status, block.Get(), ControllerParams(), &small);
        DrtAnalyzeSliverFaces(&status, block.Get(), ControllerParams(), &slivers);
        EXPECT_EQ(0, status.GetCode());
    }
    EXPECT_TRUE(CacheAttributeNames(block).empty());
    // The records are read after the registration has ended; they belong to the lists and stay
    // usable until they are deleted.
    ASSERT_EQ(2, edges.GetCount());
    for (int i = 0; i < 2; ++i) {
        double length = 0;
        edges.GetAt(i)->GetLength(&length);
        // Each end of the chamfer is the hypotenuse of two 0.05 mm legs: 0.0707 mm, below the 0.1
        // mm threshold.
        EXPECT_NEAR(0.05e-3 * std::sqrt(2.0), length, 1e-9);
    }
    // Even the chamfer, the smallest face at about 1.41e-6 square metres, is not small to this
    // check; it is listed for its narrow shape alone.
    EXPECT_EQ(0, small.GetCount());
    ASSERT_EQ(1, slivers.GetCount());
    double area = 0;
    slivers.GetAt(0)->GetArea(&area);
    EXPECT_NEAR(0.02 * 0.05e-3 * std::sqrt(2.0), area, 1e-10);
    // Deleting frees the records and also empties the list, which the count of 0 confirms.
    DrtDeleteShortEdges(&status, &edges);
    DrtDeleteSliverFaces(&status, &slivers);
    EXPECT_EQ(0, edges.GetCount());
    EXPECT_EQ(0, status.GetCode());
}

// The edges between the two halves of a hole wall are tangent: each face's normal is taken where
// the edge lies on that face, also where the edge is a parameter boundary of a spline surface.
TEST(CheckLibrary, TangentEdgesOfASplitHoleAreNoKnifeEdges) {
    for (const bool spline : {false, true}) {
        SCOPED_TRACE(spline ? "spline copy" : "analytic");
        const MDLBody block = SplitHoleBlock(spline);
        ASSERT_NE(nullptr, block.Get());
        DrtSkewEdgeAngleList edges;
        DrtStatus status;
        DrtAnalysisParams params = ControllerParams();
        // Every edge whose faces turn by more than 5 degrees, so the block's own 90 degree edges
        // are listed and the hole's two seams must not be.
        params.angleThreshold = 5;
        {
            Registration registration(block);
            DrtAnalyzeSkewEdgeAngles(&status, block.Get(), params, &edges);
        }
        EXPECT_EQ(0, status.GetCode());
        // 12 block edges and the hole's two rims, each in two halves: 16 edges at 90 degrees.
        ASSERT_EQ(16, edges.GetCount());
        // Checking each angle as well as the count keeps a seam from standing in unnoticed for a
        // block edge that was missed.
        for (int i = 0; i < edges.GetCount(); ++i) {
            double angle = 0;
            edges.GetAt(i)->GetAngle(&angle);
            EXPECT_NEAR(90, angle, 1e-6);
        }
        DrtDeleteSkewEdgeAngles(nullptr, &edges);
    }
}

// The same on a part made elsewhere: its B-spline copy has the part's knife edges (none).
TEST(CheckLibrary, TheSplineCopyOfTheSamplePartHasNoKnifeEdges) {
    if (StepFolder().empty())
        GTEST_SKIP() << "the shared STEP models are not beside the project";
    const std::vector<MDLBody> bodies = StepBodies(StepFolder() + "/face_recognition_sample_part.stp");
    ASSERT_EQ(1u, bodies.size());
    const MDLBody copy = SplineCopy(bodies.front());
    ASSERT_NE(nullptr, copy.Get());
    DrtSkewEdgeAngleList edges;
    DrtStatus status;
    {
        // The copy is registered, not the imported body, because the normals have to be found on
        // spline surfaces here.
        Registration registration(copy);
        DrtAnalyzeSkewEdgeAngles(&status, copy.Get(), ControllerParams(), &edges);
    }
    EXPECT_EQ(0, status.GetCode());
    EXPECT_EQ(0, edges.GetCount());
    DrtDeleteSkewEdgeAngles(nullptr, &edges);
}

TEST(CheckLibrary, ThreeDegreeTipIsOneKnifeEdgeAndTwoKnifeVertices) {
    const MDLBody prism = KnifePrism();
    ASSERT_NE(nullptr, prism.Get());
    DrtSkewEdgeAngleList edges;
    DrtSkewVertexAngleList vertices;
    DrtStatus status;
    {
        Registration registration(prism);
        DrtAnalyzeSkewEdgeAngles(&status, prism.Get(), ControllerParams(), &edges);
        DrtAnalysisParams vertexParams = ControllerParams();
        // Knife vertices compare against the plain 175, without the 1e-11 that knife edges add.
        vertexParams.angleThreshold = 175;
        DrtAnalyzeSkewVertexAngles(&status, prism.Get(), vertexParams, &vertices);
    }
    // The angle is the turn between the faces' normals, 180 minus the angle inside the material.
    // The 3 degree tip gives 177, above 175; the 88.5 degree corners give 91.5 and the end faces'
    // edges 90, so they stay out.
    ASSERT_EQ(1, edges.GetCount());
    double angle = 0;
    edges.GetAt(0)->GetAngle(&angle);
    EXPECT_NEAR(177, angle, 1e-6);
    MilHostFace *face1 = nullptr, *face2 = nullptr;
    edges.GetAt(0)->GetFace1(&face1);
    edges.GetAt(0)->GetFace2(&face2);
    EXPECT_TRUE(face1 && face2 && face1 != face2);
    // These are the two ends of the one knife edge, hence two different vertices with the same
    // angle of 177.
    ASSERT_EQ(2, vertices.GetCount());
    MilHostVertex *v1 = nullptr, *v2 = nullptr;
    vertices.GetAt(0)->GetVertex(&v1);
    vertices.GetAt(1)->GetVertex(&v2);
    EXPECT_TRUE(v1 && v2 && v1 != v2);
    vertices.GetAt(0)->GetAngle(&angle);
    EXPECT_NEAR(177, angle, 1e-6);
    DrtDeleteSkewEdgeAngles(nullptr, &edges);
    DrtDeleteSkewVertexAngles(nullptr, &vertices);
}

TEST(CheckLibrary, AKinkedSplineEdgeIsDiscontinuousAndTheStraightOneIsNot) {
    for (bool kinked : {true, false}) {
        const MDLBody sheet = SplineSheet(kinked);
        ASSERT_NE(nullptr, sheet.Get());
        DrtDiscontinuousEdgeList edges;
        DrtDiscontinuousFaceList faces;
        DrtStatus status;
        {
            Registration registration(sheet);
            DrtAnalyzeDiscontinuousEdges(&status, sheet.Get(), &edges);
            EXPECT_EQ(0, status.GetCode());
            DrtAnalyzeDiscontinuousFaces(&status, sheet.Get(), &faces);
        }
        // The sheet has two edges, the spline and the straight closing one. Only the spline can
        // break, and only when its polygon turns at the inner knot.
        EXPECT_EQ(kinked ? 1 : 0, edges.GetCount()) << kinked;
        // The face lies on a plane, so a kink in its boundary must not be reported as a break of
        // the surface.
        EXPECT_EQ(0, faces.GetCount());
        DrtDeleteDiscontinuousEdges(nullptr, &edges);
    }
}

TEST(CheckLibrary, OnlyAKinkedKnotOfMultiplicityEqualToTheDegreeBreaks) {
    // The order is the degree plus 1. c0 is the expected number of inner knots whose multiplicity
    // equals the degree, and breaks is how many of those have a real kink.
    struct Case {
        const char* name;
        int order;
        std::vector<double> knots;
        std::vector<std::array<double, 2>> points;
        int c0;
        int breaks;
        bool hostCurve = true; ///< the host makes no curve with a knot above the degree
    };
    // At the tripled knot the legs before and after the fourth point decide. From (2, 2) over (3,
    // 3) to (4, 2) they turn, a break; from (2, 3) over (3, 3) to (4, 3) they run on. In the cusp
    // they go back to (2, 3), and legs that are parallel but opposed count as no break either. The
    // polyline's inner knots also match its degree of 1, yet it must give 0 for both counts.
    const Case cases[] = {
        {"cubic, multiplicity 3, kinked",
         4,
         {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 1}, {6, 0}},
         1,
         1},
        {"cubic, multiplicity 3, straight",
         4,
         {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
         {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 3}, {5, 1}, {6, 0}},
         1,
         0},
        {"cubic, multiplicity 3, cusp",
         4,
         {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
         {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {2, 3}, {5, 1}, {6, 0}},
         1,
         0},
        {"cubic, multiplicity 2 (C1)",
         4,
         {0, 0, 0, 0, 1, 1, 2, 2, 2, 2},
         {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 0}},
         0,
         0},
        {"cubic, multiplicity 4 (split)",
         4,
         {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2},
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 3}, {4, 2}, {5, 1}, {6, 0}},
         0,
         0,
         false},
        {"degree 1 polyline", 2, {0, 0, 1, 2, 3, 3}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 0, 0},
    };
    for (const Case& c : cases) {
        const MDLCurve curve = c.hostCurve ? Bspline(c.order, c.knots, c.points) : MDLCurve();
        ASSERT_EQ(c.hostCurve, curve.Get() != nullptr) << c.name;
        int c0 = 0, breaks = 0;
        // Both routes must agree on the rule: the return value is true exactly when at least one
        // break is counted. The split case goes to the polygon function with its raw knots and
        // points, as there is no host curve to ask.
        if (c.hostCurve) {
            EXPECT_EQ(c.breaks > 0, DrtCountCurveBreaks(curve.Get(), &c0, &breaks)) << c.name;
        } else {
            std::vector<mil_vector> points;
            for (const auto& p : c.points)
                points.push_back({p[0], p[1], 0});
            EXPECT_EQ(c.breaks > 0, drt::CountPolygonBreaks(c.knots, c.order, points, &c0, &breaks))
                << c.name;
        }
        EXPECT_EQ(c.c0, c0) << c.name;
        EXPECT_EQ(c.breaks, breaks) << c.name;
    }
}

TEST(CheckLibrary, SliverRuleComparesTheStripAreaWithBoundaryAndArea) {
    // Mode 0, absolute, threshold 0.01: d = (P / 2 - 0.01) x 0.01.
    struct Case {
        double width, height;
        int slivers;
        double perimeter;
    };
    // The strip has P = 2 x (10 + 0.001) = 20.002, so d = (10.001 - 0.01) x 0.01 = 0.09991, and
    // its area of 0.01 lies below that. The square has d = (2 - 0.01) x 0.01 = 0.0199 against an
    // area of 1 and is not listed.
    for (const Case& c : {Case{10, 0.001, 1, 20.002}, Case{1, 1, 0, 4}}) {
        const MDLBody sheet = RectangleSheet(c.width, c.height);
        ASSERT_NE(nullptr, sheet.Get());
        DrtAnalysisParams params = ControllerParams();
        params.threshold = 0.01;
        DrtSliverFaceList slivers;
        {
            Registration registration(sheet);
            DrtAnalyzeSliverFaces(nullptr, sheet.Get(), params, &slivers);
            mil_com_list faces;
            sheet.GetAllFaces(&faces);
            double polygon = 0;
            // With four straight edges the boundary polygon is the rectangle itself, so its area
            // must equal width x height.
            ASSERT_TRUE(DrtBoundaryPolygonArea(static_cast<MilHostFace*>(faces.GetAt(0)), &polygon));
            EXPECT_NEAR(c.width * c.height, polygon, 1e-9);
        }
        // Has to be an assertion that ends the test, because the first record is read next.
        ASSERT_EQ(c.slivers, slivers.GetCount()) << c.width;
        if (c.slivers) {
            double perimeter = 0, area = 0;
            slivers.GetAt(0)->GetPerimeter(&perimeter);
            slivers.GetAt(0)->GetArea(&area);
            EXPECT_NEAR(c.perimeter, perimeter, 1e-9);
            EXPECT_NEAR(0.01, area, 1e-9);
        }
        DrtDeleteSliverFaces(nullptr, &slivers);
    }
}

/// Stops the walk at the first post report that carries a record.
struct StopAtFirstRecord : DrtCallbackHandler {
    int posts = 0;
    unsigned char OnPhase(const DrtCallbackRecord& record) override {
        // Other phases let the walk go on, as does a post report without a record.
        if (DrtPhaseOf(record.phase) != DRT_POST_SHORT_EDGE_ANALYSIS)
            return 1;
        ++posts;
        // 0 asks the library to stop, 1 to go on.
        return record.info->GetPointer() ? 0 : 1;
    }
};

TEST(CheckLibrary, AStopKeepsTheRecordsFoundAndReportsUserAbort) {
    const MDLBody block = ChamferedBlock();
    StopAtFirstRecord handler;
    DrtSetCallbackHandler(&handler);
    DrtShortEdgeList edges;
    DrtStatus status;
    {
        Registration registration(block);
        // This form names no body and works on the registered one.
        DrtAnalyzeShortEdges(&status, ControllerParams(), &edges);
    }
    // The handler is a local object, so the library must let go of it before the test returns.
    DrtSetCallbackHandler(nullptr);
    EXPECT_EQ(DrtErrorCode(Drt_ERROR_user_abort), status.GetCode());
    EXPECT_STREQ("Drt_ERROR_user_abort", status.GetEntry().name);
    EXPECT_STREQ("DRT", status.GetModuleName());
    // The block has two short edges. The one reported just before the stop stays in the list and
    // the second is never reached.
    EXPECT_EQ(1, edges.GetCount());
    DrtDeleteShortEdges(nullptr, &edges);

    // Disabled, the callback is not asked: the walk runs to the end.
    int calls = 0;
    static int* counter = &calls;
    // The comma expression counts the call and then returns 0, a request to stop. Had the callback
    // been asked even once, calls would not be 0 and the walk would not have found both edges.
    DrtSetCallback([](int, void*) { return ++*counter, 0; }, nullptr);
    DrtDisableCallback();
    {
        Registration registration(block);
        DrtAnalyzeShortEdges(&status, ControllerParams(), &edges);
    }
    // The switch and the callback outlast the analysis, so both are put back for the tests that
    // follow.
    DrtEnableCallback();
    DrtSetCallback(nullptr, nullptr);
    EXPECT_EQ(0, calls);
    // The status still held the abort from the first half, so 0 shows that a run that finishes
    // overwrites it.
    EXPECT_EQ(0, status.GetCode());
    EXPECT_EQ(2, edges.GetCount());
    DrtDeleteShortEdges(nullptr, &edges);
}

/// Counts the post reports that carry a record.
struct CountRecordPosts : DrtCallbackHandler {
    int records = 0;
    unsigned char OnPhase(const DrtCallbackRecord& record) override {
        const int phase = DrtPhaseOf(record.phase);
        // Between the start and end phases, the even numbers are the reports made after a step.
        // Those without a record are passed over.
        if (phase > DRT_START && phase < DRT_END && phase % 2 == 0 && record.info->GetPointer())
            ++records;
        return 1;
    }
};

/// The host's reference count of each entity of the list.
std::vector<ULONG> References(mil_com_list& entities) {
    std::vector<ULONG> counts;
    for (int i = 0; i < entities.GetCount(); ++i) {
        IUnknown* entity = entities.GetAt(i);
        // COM offers no direct way to read a reference count, but Release returns what is left,
        // and the AddRef before it keeps the count unchanged overall.
        entity->AddRef();
        counts.push_back(entity->Release());
    }
    return counts;
}

// Without a result list a check still reports each record it makes, then frees it: every entity
// the records referred to has as many references after the analysis as before.
TEST(CheckLibrary, WithoutAListTheRecordsAreReportedAndFreed) {
    DrtAnalysisParams params = ControllerParams();
    DrtAnalysisParams vertexParams = params;
    vertexParams.angleThreshold = 175;
    // The lambdas refer to the parameter blocks declared above, which have to outlive the cases.
    struct Case {
        const char* name;
        MDLBody body;
        std::function<void(DrtStatus*)> analyse;
        int records;
    };
    // The square's side of 0.05 mm makes it the small face; the other three bodies are the ones
    // whose findings are checked in the tests above.
    const MDLBody block = ChamferedBlock(), square = RectangleSheet(0.05e-3, 0.05e-3), prism = KnifePrism(),
                  sheet = SplineSheet(true);
    const Case cases[] = {
        {"short edges", block, [&](DrtStatus* s) { DrtAnalyzeShortEdges(s, params, nullptr); }, 2},
        {"small faces", square, [&](DrtStatus* s) { DrtAnalyzeSmallFaces(s, params, nullptr); }, 1},
        {"sliver faces", block, [&](DrtStatus* s) { DrtAnalyzeSliverFaces(s, params, nullptr); }, 1},
        {"knife edges", prism, [&](DrtStatus* s) { DrtAnalyzeSkewEdgeAngles(s, params, nullptr); }, 1},
        {"knife vertices", prism, [&](DrtStatus* s) { DrtAnalyzeSkewVertexAngles(s, vertexParams, nullptr); },
         2},
        {"discontinuous edges", sheet, [&](DrtStatus* s) { DrtAnalyzeDiscontinuousEdges(s, nullptr); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, c.body.Get());
        mil_com_list entities;
        c.body.GetAllFaces(&entities);
        c.body.GetAllEdges(&entities);
        c.body.GetAllVertices(&entities);
        // Taken before the registration and compared after it has ended, so references held only
        // while the body is registered do not matter. A record that was not freed would leave a
        // higher count on its entities.
        const std::vector<ULONG> before = References(entities);
        CountRecordPosts handler;
        DrtSetCallbackHandler(&handler);
        // Starts with a code other than 0, so that a later 0 proves the check wrote the status.
        DrtStatus status(7, nullptr);
        {
            Registration registration(c.body);
            c.analyse(&status);
        }
        DrtSetCallbackHandler(nullptr);
        EXPECT_EQ(0, status.GetCode());
        EXPECT_EQ(c.records, handler.records);
        EXPECT_EQ(before, References(entities));
    }
}

TEST(CheckLibrary, WithoutARegisteredBodyAnalysesFindNothing) {
    const MDLBody block = ChamferedBlock();
    DrtShortEdgeList edges;
    DrtNonManifoldVertexList vertices;
    DrtStatus status(7, nullptr);
    // The body is passed but was never registered. That is no error: the status becomes 0 and the
    // list stays empty, although this block has two short edges.
    DrtAnalyzeShortEdges(&status, block.Get(), ControllerParams(), &edges);
    EXPECT_EQ(0, status.GetCode());
    EXPECT_EQ(0, edges.GetCount());
    {
        Registration registration(block);
        // Here the body is registered, and the list stays empty because a plain block has no
        // non-manifold vertex.
        DrtAnalyzeNonManifoldVertices(&status, block.Get(), ControllerParams(), &vertices);
        EXPECT_EQ(0, status.GetCode());
    }
    EXPECT_EQ(0, vertices.GetCount());
    // Deleting from an empty list is allowed and reports success.
    DrtDeleteNonManifoldVertices(&status, &vertices);
    EXPECT_EQ(0, status.GetCode());
}

} // namespace
