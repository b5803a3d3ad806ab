// The analysis run on closed meshes made in code: ray and sphere thickness, cancellation,
// face lists and bad input.
#include "MeshFixtures.h"

#include "thickness/index/dntklGrid.h"
#include "thickness/index/dntklUniformGrid.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

/// A session with one body (id 0) holding a box of the given size.
struct BoxSession {
    // The initialisers run in this order, each later one using the one above, and all of them
    // before the constructor's body, so the body exists when the box's sides are added.
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* body = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);

    BoxSession(double x, double y, double z, double edge) { AddBoxSides(*body, x, y, z, edge); }
    ~BoxSession() { dntklDestroySession(handle); }

    template <typename Fn> void ForEachFacet(int faceId, Fn fn) const {
        // FindFace looks up by id, not by position; the overload below therefore passes each
        // face's id rather than its index.
        const dntklLibFace* face = body->FindFace(faceId);
        for (int i = 0; i < face->GetFacetCount(); ++i)
            fn(face->GetFacet(i));
    }
    template <typename Fn> void ForEachFacet(Fn fn) const {
        for (int f = 0; f < body->GetFaceCount(); ++f)
            ForEachFacet(body->GetFace(f)->GetId(), fn);
    }
};

double CentroidZ(const dntklLibFacet* facet) {
    double c[3];
    facet->GetCentroid(c);
    return c[2];
}

TEST(Engine, OneRayOnAThinBoxMeasuresItsThicknessOnTheLargeFaces) {
    BoxSession box(100, 50, 2, 2);
    dntklOperationParams params;
    // Details are kept on request: with default parameters GetDetails answers null after a run, as
    // the test of the kept split below expects.
    params.KeepDetails = 1;
    ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 0);
    for (int side : {MinusZ, PlusZ}) {
        box.ForEachFacet(side, [&](const dntklLibFacet* facet) {
            ASSERT_NEAR(facet->GetValue(), 2.0, 1e-6);
            ASSERT_NE(facet->GetOppositeFacet(), nullptr);
            EXPECT_NEAR(std::fabs(CentroidZ(facet->GetOppositeFacet()) - CentroidZ(facet)), 2.0, 1e-9);
        });
    }
    // Rays from the narrow side run the length of the box, so 100 rather than 2.
    box.ForEachFacet(MinusX, [](const dntklLibFacet* facet) { ASSERT_NEAR(facet->GetValue(), 100.0, 1e-6); });
    const dntklLibFacet* top = box.body->FindFace(PlusZ)->GetFacet(0);
    const dntklFacetDetails* details = top->GetDetails();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->RayIndex, 0);
    EXPECT_NEAR(details->Angle, 0.0, 1e-9);
    // The top lies at z = 2 and its ray runs down, so it lands on z = 0.
    EXPECT_NEAR(details->HitPoint[2], 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(details->Value, top->GetValue());
    // The one ray runs along the normal; there is no second one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(details->Direction[i], top->Normal()[i]);
        // 1e9 in every component marks a direction that was not used.
        EXPECT_EQ(details->SecondDirection[i], 1e9);
    }
}

TEST(Engine, FiveRaysAgreeOnTheThinBox) {
    BoxSession box(40, 30, 2, 2);
    dntklOperationParams params;
    ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklFiveRayThicknessOp, 0, 0, nullptr, nullptr), 0);
    // A ray tilted by an angle a crosses the box over 2 / cos a, more than 2, yet the expected
    // result is the perpendicular distance.
    box.ForEachFacet(PlusZ, [](const dntklLibFacet* facet) { ASSERT_NEAR(facet->GetValue(), 2.0, 1e-6); });
}

TEST(Engine, SphereThicknessOfAPlateEqualsItsThickness) {
    BoxSession plate(30, 30, 2, 1);
    dntklOperationParams params;
    ASSERT_EQ(dntklRunOperation(plate.handle, &params, dntklSphereThicknessOp, 0, 0, nullptr, nullptr), 0);
    int checked = 0;
    for (int side : {MinusZ, PlusZ}) {
        plate.ForEachFacet(side, [&](const dntklLibFacet* facet) {
            double c[3];
            facet->GetCentroid(c);
            // Near the rim the sphere meets the side walls first.
            if (c[0] < 2 || c[0] > 28 || c[1] < 2 || c[1] > 28)
                return;
            ++checked;
            ASSERT_NEAR(facet->GetValue(), 2.0, 1e-6);
            const dntklLibFacet* opposite = facet->GetOppositeFacet();
            ASSERT_NE(opposite, nullptr);
            EXPECT_NEAR(std::fabs(CentroidZ(opposite) - c[2]), 2.0, 1e-9);
        });
    }
    // Guards the checks above: they sit behind an early return, and would pass without testing
    // anything if the filter dropped every facet.
    EXPECT_GT(checked, 1000);
    // Every sphere search leaves its caches clean.
    plate.ForEachFacet([](const dntklLibFacet* facet) {
        // -1 is the unset mark on facets and corners alike. The checks cover the whole body, side
        // walls included, since spheres near the rim meet those walls too.
        ASSERT_EQ(facet->GetSphereCandidate(), -1.0);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(facet->GetLibVertices()[i]->GetValue(), -1.0);
    });
}

int g_reports = 0;
// The callbacks are free functions, so what they are told goes into globals. A test that reads
// g_stages has to clear it first, or it sees the reports of earlier tests.
std::vector<std::pair<int, int>> g_stages;

// Records the report before answering, so the report that cancels the run is the last entry. Stage
// 3 is the measuring, after the grid is built (0 and 1) and the facets are gathered (2).
int CancelAtFirstFacet(int stage, int count) {
    g_stages.emplace_back(stage, count);
    return stage == 3 ? 0 : 1;
}

// Answers 0 at one exact count, ten facets in, which leaves a grid partly filled. It records
// nothing.
int CancelWhileFillingTheGrid(int stage, int count) {
    return stage == 1 && count == 10 ? 0 : 1;
}

int Record(int stage, int count) {
    ++g_reports;
    g_stages.emplace_back(stage, count);
    return 1;
}

TEST(Engine, ProgressThatAnswersZeroCancelsAndResetsEveryValue) {
    BoxSession box(10, 10, 2, 1);
    dntklOperationParams params;
    // A complete run first, so that there are real values for the cancelled one to reset.
    ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 0);
    g_stages.clear();
    dntklSetProgressCallback(box.handle, CancelAtFirstFacet);
    EXPECT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 1);
    box.ForEachFacet([](const dntklLibFacet* facet) { ASSERT_EQ(facet->GetValue(), -1.0); });
    ASSERT_FALSE(g_stages.empty());
    // No report may follow the one that was answered with 0.
    EXPECT_EQ(g_stages.back(), std::make_pair(3, 1));

    // The sphere run has to fill a grid even though the ray run left one, or stage 1 would never
    // be reported. The partly filled grid must not stay on the body, where a later run could take
    // it for complete.
    dntklSetProgressCallback(box.handle, CancelWhileFillingTheGrid);
    EXPECT_EQ(dntklRunOperation(box.handle, &params, dntklSphereThicknessOp, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(box.body->GetCurrentGrid(), nullptr);
    box.ForEachFacet([](const dntklLibFacet* facet) { ASSERT_EQ(facet->GetValue(), -1.0); });
}

TEST(Engine, ProgressCountsTheGridBuildAndEveryFacetInOnePass) {
    BoxSession box(6, 4, 2, 1);
    const int total = box.body->GetTotalFacetCount();
    g_stages.clear();
    dntklSetProgressCallback(box.handle, Record);
    dntklOperationParams params;
    ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 0);
    std::vector<std::pair<int, int>> stageTwo;
    int lastProcessed = 0, inserted = 0;
    // Stage 0 carries the number of facets, 1 the running count put into the grid, 2 the size of a
    // pass and 3 the running count measured. Stages 1 and 3 are overwritten in the loop, so their
    // final counts remain.
    for (const auto& [stage, count] : g_stages) {
        if (stage == 1)
            inserted = count;
        if (stage == 2)
            stageTwo.emplace_back(stage, count);
        if (stage == 3)
            lastProcessed = count;
    }
    EXPECT_EQ(g_stages.front(), std::make_pair(0, total));
    EXPECT_EQ(inserted, total);
    // One connected shell: pass 1 reaches every facet, pass 2 finds none.
    ASSERT_EQ(stageTwo.size(), 2u);
    EXPECT_EQ(stageTwo[0].second, total);
    EXPECT_EQ(stageTwo[1].second, 0);
    EXPECT_EQ(lastProcessed, total);
}

TEST(Engine, MeshAndGridBuiltOnThreadsEqualThoseBuiltOnOne) {
    // Two equal boxes, each with a face over part of the top side triangulated the other way, so that
    // its facets find some edges made already and must add the others.
    // The top side alone has enough facets to be split between threads.
    BoxSession boxes[2] = {{10, 8, 1, 0.1}, {10, 8, 1, 0.1}};
    for (int b = 0; b < 2; ++b) {
        dntklLibBody& body = *boxes[b].body;
        dntklLibFace* face = body.CreateFace(100, 0);
        int id = 0;
        for (int i = 0; i < 30; ++i)
            for (int j = 0; j < 20; ++j) {
                // For the patch to share corners and edges with the top side, AddVertex has to
                // hand back the box's vertex where one is at that position.
                auto at = [&](int u, int v) { return body.AddVertex(0.1 * u, 0.1 * v, 1.0, 0); };
                face->CreateFacet(at(i, j), at(i + 1, j), at(i, j + 1), id++, 0);
                face->CreateFacet(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), id++, 0);
            }
        const int threads = b == 0 ? 1 : 4;
        body.BuildConnectivity(threads);
        int cancel = 0;
        // 0.45 is the same factor that a one-ray run with default parameters traces, so the grid
        // is cut as such a run would cut it.
        body.BuildGridForRun(body.GetMeanFacetSize() * 0.45,
                             dntklLibBody::GridKindFor(dntklOneRayThicknessOp), nullptr, cancel, threads);
        // Both measuring runs use one thread, so a difference in the results can come from nothing
        // but the mesh or the grid.
        dntklSetThreadCount(boxes[b].handle, 1);
        dntklOperationParams params;
        ASSERT_EQ(dntklRunOperation(boxes[b].handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr),
                  0);
    }
    // A facet or an edge by its place: positions are equal, pointers are not.
    auto place = [](const dntklLibFacet* facet) {
        return facet ? std::make_pair(facet->GetLibFace()->GetId(), facet->GetId()) : std::make_pair(-1, -1);
    };
    // First and Second are kept in order, so an edge stored from its other end counts as
    // different.
    auto ends = [](const dntkl3DEdge* edge) {
        return edge ? std::make_pair(edge->First->GetId(), edge->Second->GetId()) : std::make_pair(-1, -1);
    };
    const dntklLibBody& one = *boxes[0].body;
    const dntklLibBody& four = *boxes[1].body;
    ASSERT_GT(one.FindFace(PlusZ)->GetFacetCount(), 2 * 4096);
    ASSERT_EQ(one.GetEdgeCount(), four.GetEdgeCount());
    ASSERT_EQ(one.GetVertexCount(), four.GetVertexCount());
    for (int v = 0; v < one.GetVertexCount(); ++v) {
        ASSERT_EQ(one.GetVertex(v)->GetFacetCount(), four.GetVertex(v)->GetFacetCount());
        // The order within a vertex's list counts too: threads must leave the facets in the order
        // one thread would.
        for (int k = 0; k < one.GetVertex(v)->GetFacetCount(); ++k)
            ASSERT_EQ(place(one.GetVertex(v)->GetFacet(k)), place(four.GetVertex(v)->GetFacet(k)));
    }
    for (int f = 0; f < one.GetFaceCount(); ++f)
        for (int i = 0; i < one.GetFace(f)->GetFacetCount(); ++i) {
            const dntklLibFacet* a = one.GetFace(f)->GetFacet(i);
            const dntklLibFacet* b = four.GetFace(f)->GetFacet(i);
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(place(a->GetNeighbour(k)), place(b->GetNeighbour(k)));
                ASSERT_NE(a->GetEdges()[k], nullptr);
                ASSERT_EQ(ends(a->GetEdges()[k]), ends(b->GetEdges()[k]));
            }
            ASSERT_EQ(a->GetValue(), b->GetValue());
            ASSERT_EQ(place(a->GetOppositeFacet()), place(b->GetOppositeFacet()));
        }
    // Every cell's list, in order, read at the cell's centre.
    auto* gridOne = static_cast<dntklUniformGrid*>(one.GetCurrentGrid());
    auto* gridFour = static_cast<dntklUniformGrid*>(four.GetCurrentGrid());
    ASSERT_EQ(gridOne->CountX(), gridFour->CountX());
    double box[6];
    one.GetBox(box);
    const double size = gridOne->GetCellSize();
    for (int i = 0; i < gridOne->CountX(); ++i)
        for (int j = 0; j < gridOne->CountY(); ++j)
            for (int k = 0; k < gridOne->CountZ(); ++k) {
                // A cell's centre touches no border, so exactly one cell answers. For size 0.5 and
                // i = 2 it is 1.25 from the box's lower corner.
                const double centre[3] = {box[0] + (i + 0.5) * size, box[1] + (j + 0.5) * size,
                                          box[2] + (k + 0.5) * size};
                std::vector<dntklCell*> a, b;
                gridOne->GetCellsAtPoint(centre, a);
                gridFour->GetCellsAtPoint(centre, b);
                ASSERT_EQ(a.size(), 1u);
                ASSERT_EQ(b.size(), 1u);
                ASSERT_EQ(a[0]->GetCount(), b[0]->GetCount());
                for (int n = 0; n < a[0]->GetCount(); ++n)
                    ASSERT_EQ(place(a[0]->GetFacet(n)), place(b[0]->GetFacet(n)));
            }
}

TEST(Engine, RaysOnSeveralThreadsGiveTheResultsAndReportsOfOne) {
    BoxSession box(30, 20, 3, 0.5);
    struct Run {
        // Pointers may be compared here, unlike in the test above, since all runs measure the same
        // body.
        std::vector<std::pair<double, const dntklLibFacet*>> results;
        std::vector<std::pair<int, int>> stages;
    };
    auto run = [&](dntklOperationRoutine routine, int threads, const double* region) {
        dntklSetThreadCount(box.handle, threads);
        dntklSetProgressCallback(box.handle, Record);
        g_stages.clear();
        dntklOperationParams params;
        EXPECT_EQ(dntklRunOperation(box.handle, &params, routine, 0, 0, nullptr, region), 0);
        Run result;
        box.ForEachFacet([&](const dntklLibFacet* facet) {
            result.results.emplace_back(facet->GetValue(), facet->GetOppositeFacet());
        });
        result.stages = g_stages;
        return result;
    };
    // The first run builds the grid, which the others then share.
    run(dntklOneRayThicknessOp, 1, nullptr);
    // Lower corner, then upper. With x up to 12 of 30 the region leaves out part of the box, so
    // the runs must also agree on which facets they skip.
    const double region[6] = {0, 0, 0, 12, 30, 3};
    for (dntklOperationRoutine routine : {dntklOneRayThicknessOp, dntklFiveRayThicknessOp}) {
        // This `box` hides the session of the same name inside the loop; the `run` lambda still
        // measures the session it captured.
        for (const double* box : {static_cast<const double*>(nullptr), region}) {
            const Run one = run(routine, 1, box);
            const Run four = run(routine, 4, box);
            // Values are compared for exact equality, and the reports with their order, so
            // progress from several threads has to come out as the single-threaded sequence.
            EXPECT_TRUE(one.results == four.results);
            EXPECT_TRUE(one.stages == four.stages);
        }
    }

    // A cancel on another thread's facets still resets everything and stops at the count it met.
    dntklSetThreadCount(box.handle, 4);
    g_stages.clear();
    dntklSetProgressCallback(box.handle, CancelAtFirstFacet);
    dntklOperationParams params;
    EXPECT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 1);
    box.ForEachFacet([](const dntklLibFacet* facet) { ASSERT_EQ(facet->GetValue(), -1.0); });
    EXPECT_EQ(g_stages.back(), std::make_pair(3, 1));
}

TEST(Engine, RayRunsSplitTheFacetsAsTheWalkDoesOnAnyThreadCount) {
    // Two thin boxes in one body, whose narrow sides are slivers, and an empty face, listed as the
    // first box's faces, the empty face, the second box's. The first floods stop at the empty face:
    // only the first box's slivers are valued as slivers, and the second box is reported as the rest
    // and measured whole.
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* body = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    // Named after the place in the face list, not the order of making: this box has faces 0 to 5,
    // listed last, and the next one 6 to 11, listed first.
    const int second = AddBoxSides(*body, 40, 30, 0.01, 1);
    const double away[3] = {-50, 0, 0};
    // Translate moves what the body holds so far, hence this box alone. A shift of 50 against a
    // length of 40 leaves a gap of 10.
    body->Translate(away);
    const int first = AddBoxSides(*body, 40, 30, 0.01, 1);
    body->CreateFace(12, 0);
    const int faces[] = {6, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5};
    std::vector<double> values[2];
    std::vector<std::pair<int, int>> stages[2];
    for (int run = 0; run < 2; ++run) {
        dntklSetThreadCount(handle, run == 0 ? 1 : 4);
        dntklSetProgressCallback(handle, Record);
        g_stages.clear();
        dntklOperationParams params;
        ASSERT_EQ(dntklRunOperation(handle, &params, dntklOneRayThicknessOp, 0, 13, faces, nullptr), 0);
        // The first run also builds the grid (stages 0 and 1).
        for (const auto& stage : g_stages)
            if (stage.first >= 2)
                stages[run].push_back(stage);
        int slivers[2] = {0, 0};
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            const dntklLibFace* face = body->GetFace(f);
            for (int i = 0; i < face->GetFacetCount(); ++i) {
                const dntklLibFacet* facet = face->GetFacet(i);
                values[run].push_back(facet->GetValue());
                // The comparison indexes the array: [1] counts sliver marks on faces 0 to 5, [0]
                // those on the others.
                slivers[face->GetId() < 6] += facet->GetValue() == dntklSliverFacet;
                ASSERT_EQ(facet->GetVisitedMark(), 1);
                ASSERT_EQ(facet->GetSelected(), 0);
                // These facets have the same narrow shape as the first box's, but must hold a
                // measured distance.
                if (face->GetId() < 6 && facet->IsSliver()) {
                    ASSERT_GE(facet->GetValue(), 0.0);
                }
            }
        }
        EXPECT_GT(slivers[0], 0);
        EXPECT_EQ(slivers[1], 0);
        std::vector<int> stageTwo;
        int lastProcessed = 0;
        for (const auto& [stage, count] : g_stages) {
            if (stage == 2)
                stageTwo.push_back(count);
            if (stage == 3)
                lastProcessed = count;
        }
        // Pass 1 reports the facets of both boxes, pass 2 the second box's, and the count of
        // measured facets ends at the second box's number.
        EXPECT_EQ(stageTwo, (std::vector<int>{first + second, second}));
        EXPECT_EQ(lastProcessed, second);
    }
    EXPECT_TRUE(values[0] == values[1]);
    EXPECT_TRUE(stages[0] == stages[1]);
    dntklDestroySession(handle);
}

TEST(Engine, RayRunsOverAFaceListedTwiceMeasureAsOverEachOnce) {
    // A face listed twice leaves the split side by side to the walk's own floods, which spread over the
    // faces' facets: the thin box's narrow sides are slivers the first flood reaches and values as such.
    BoxSession box(40, 30, 0.01, 1);
    // The seventh entry repeats face 0. The two runs must agree although they get their facets in
    // different ways.
    const int once[] = {0, 1, 2, 3, 4, 5}, twice[] = {0, 1, 2, 3, 4, 5, 0};
    for (int threads : {1, 4}) {
        dntklSetThreadCount(box.handle, threads);
        std::vector<double> values[2];
        for (int run = 0; run < 2; ++run) {
            dntklOperationParams params;
            ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, run == 0 ? 6 : 7,
                                        run == 0 ? once : twice, nullptr),
                      0);
            box.ForEachFacet([&](const dntklLibFacet* facet) {
                values[run].push_back(facet->GetValue());
                ASSERT_EQ(facet->GetVisitedMark(), 1);
                ASSERT_EQ(facet->GetSelected(), 0);
            });
        }
        EXPECT_TRUE(values[0] == values[1]) << threads << " threads";
        // If no facet carried the sliver mark, the comparison above would hold without showing
        // that the floods valued them.
        EXPECT_GT(std::count(values[1].begin(), values[1].end(), dntklSliverFacet), 0)
            << threads << " threads";
    }
}

TEST(Engine, RayRunsSplitTheFacetsAgainOnceFacetsCame) {
    // Two boxes in one body. Ray runs keep the split of the facets into parts from run to run; once a
    // face has more facets, that split must not be taken again.
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* body = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    const int first = AddBoxSides(*body, 40, 30, 2, 1);
    const double away[3] = {-50, 0, 0};
    body->Translate(away);
    const int second = AddBoxSides(*body, 40, 30, 2, 1);
    struct Result {
        std::vector<double> values;
        std::vector<std::pair<int, int>> stages;
        int processed = 0;
    };
    auto run = [&](int threads) {
        dntklSetThreadCount(handle, threads);
        dntklSetProgressCallback(handle, Record);
        g_stages.clear();
        dntklOperationParams params;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // lambda returns a Result.
        EXPECT_EQ(dntklRunOperation(handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 0);
        Result result;
        for (const auto& stage : g_stages) {
            // Stages 0 and 1 are dropped because a run that builds the grid reports them and a run
            // that finds it ready does not; kept, they would make equal runs look different.
            if (stage.first >= 2)
                result.stages.push_back(stage);
            if (stage.first == 3)
                result.processed = stage.second;
        }
        for (int f = 0; f < body->GetFaceCount(); ++f)
            for (int i = 0; i < body->GetFace(f)->GetFacetCount(); ++i)
                result.values.push_back(body->GetFace(f)->GetFacet(i)->GetValue());
        return result;
    };
    // The walk on one thread keeps what it found for the runs after it, on any number of threads.
    const Result one = run(1);
    // Four threads twice, so that a threaded run is also followed by another one.
    for (int threads : {1, 4, 4}) {
        const Result again = run(threads);
        EXPECT_TRUE(again.values == one.values) << threads;
        EXPECT_TRUE(again.stages == one.stages) << threads;
        EXPECT_EQ(again.processed, first + second) << threads;
    }
    // A loose pair of facets over the first box's top, a part of their own that no first flood reaches.
    dntklLibFace* top = body->FindFace(PlusZ);
    auto at = [&](double x, double y) { return body->AddVertex(x, y, 5.0, 0); };
    // The pair is added without a new BuildConnectivity, and its corners at z = 5 are none of the
    // boxes', whose tops are at z = 2. Each normal is computed at once, because the ray from a
    // facet runs along it.
    top->CreateFacet(at(10, 10), at(11, 10), at(10, 11), 1000, 0)->ComputeNormal();
    top->CreateFacet(at(11, 10), at(11, 11), at(10, 11), 1001, 0)->ComputeNormal();
    const Result afterOne = run(1);
    // Compared with afterOne and not with `one`: the reference is the first run on the enlarged
    // mesh.
    for (int threads : {1, 1, 4}) {
        const Result after = run(threads);
        EXPECT_TRUE(after.values == afterOne.values) << threads;
        EXPECT_TRUE(after.stages == afterOne.stages) << threads;
        // Every facet is counted and measured, the loose pair included.
        EXPECT_EQ(after.stages.front(), std::make_pair(2, first + second + 2)) << threads;
        // CreateFacet appended the pair to the face, so they are its last two facets.
        for (int i = top->GetFacetCount() - 2; i < top->GetFacetCount(); ++i)
            EXPECT_NE(top->GetFacet(i)->GetValue(), dntklNotAnalysed) << threads;
    }
    dntklDestroySession(handle);
}

TEST(Engine, ARayRunOnAKeptSplitLeavesEveryFacetAsAFullResetWould) {
    // A later run over every face takes the split the first kept, and resets each facet as it measures
    // it. Whatever an earlier run or a caller left on the facets and their corners must be gone after
    // it, as after the reset of every facet before a run.
    BoxSession box(30, 20, 2, 1);
    for (int threads : {1, 4}) {
        dntklSetThreadCount(box.handle, threads);
        dntklOperationParams params;
        ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 0);
        std::vector<double> first;
        box.ForEachFacet([&](const dntklLibFacet* facet) { first.push_back(facet->GetValue()); });
        box.ForEachFacet([](const dntklLibFacet* facet) {
            // The walk hands out const facets; the objects themselves are not const, so the cast
            // may be used to write to them.
            auto* left = const_cast<dntklLibFacet*>(facet);
            // 123 cannot be a distance in a 30 x 20 x 2 box, whose diagonal is about 36.1, so a
            // leftover would show.
            left->SetValue(123.0);
            left->SetSelected(1);
            left->SetVisitedMark(0);
            left->SetCornerFlag(1);
            left->SetCornerRecordFlag(1);
            left->SetDetails(std::make_unique<dntklFacetDetails>());
            for (int k = 0; k < 3; ++k)
                left->GetLibVertices()[k]->SetValue(7.0);
        });
        ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 0);
        size_t i = 0;
        box.ForEachFacet([&](const dntklLibFacet* facet) {
            EXPECT_EQ(facet->GetValue(), first[i]) << threads << " threads, facet " << i;
            EXPECT_EQ(facet->GetVisitedMark(), 1);
            EXPECT_EQ(facet->GetSelected(), 0);
            EXPECT_EQ(facet->GetCornerFlag(), 0);
            EXPECT_EQ(facet->GetCornerRecordFlag(), 0);
            EXPECT_EQ(facet->GetDetails(), nullptr);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(facet->GetLibVertices()[k]->GetValue(), -1.0);
            ++i;
        });
        // A run over some faces resets the others' facets, which it does not measure.
        const int top[1] = {PlusZ};
        // Just the top is measured, so every other facet must read as not analysed, whatever the
        // full run left there.
        ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 1, top, nullptr), 0);
        box.ForEachFacet([&](const dntklLibFacet* facet) {
            if (facet->GetFace()->GetId() != PlusZ) {
                EXPECT_EQ(facet->GetValue(), dntklNotAnalysed);
            }
        });
    }
}

TEST(Engine, RayRunsTakeTheMeshAsItIsAtTheirStart) {
    // The run's casts read planes the grid takes at its start; single casts read the facets. After
    // moving the top and turning every normal, both must still answer alike, bit for bit.
    BoxSession box(20, 10, 2, 1);
    dntklOperationParams params;
    ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 0);
    for (int i = 0; i < box.body->GetVertexCount(); ++i) {
        dntklLibVertex* vertex = box.body->GetVertex(i);
        double p[3] = {vertex->Position()[0], vertex->Position()[1], vertex->Position()[2]};
        // Only the top lies above z = 1. The lift grows from 0.001 at x = 0 to 0.002 at x = 20, so
        // the top ends up tilted as well as higher.
        if (p[2] > 1.0) {
            p[2] += 1e-3 * (1.0 + p[0] / 20.0);
            vertex->SetPosition(p);
        }
    }
    box.ForEachFacet([](const dntklLibFacet* facet) { const_cast<dntklLibFacet*>(facet)->ComputeNormal(); });
    for (int threads : {1, 4}) {
        dntklSetThreadCount(box.handle, threads);
        ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 0);
        int measured = 0;
        box.ForEachFacet([&](const dntklLibFacet* facet) {
            double origin[3], squared = 0.0;
            facet->GetCentroid(origin);
            const dntklLibFacet* hit =
                box.body->GetCurrentGrid()->RayCast(origin, facet->Normal(), &params, squared, facet);
            ASSERT_EQ(facet->GetOppositeFacet(), hit);
            if (hit) {
                ASSERT_EQ(facet->GetValue(), std::sqrt(squared));
                ++measured;
            }
        });
        // The equalities alone would also hold if no ray hit anything.
        EXPECT_GT(measured, 0);
    }
    // The least lift is 0.001, ten times the 1e-4 asked for here, so a run that still measured the
    // old top at 2 would fail.
    box.ForEachFacet(PlusZ, [](const dntklLibFacet* facet) { ASSERT_GT(facet->GetValue(), 2.0 + 1e-4); });
}

TEST(Engine, FaceListLimitsTheRunToThoseFaces) {
    BoxSession box(20, 10, 2, 1);
    dntklOperationParams params;
    // 99 is no face of the box; an unknown id is passed over and the rest of the list still
    // counts.
    const int faces[] = {PlusZ, 99};
    ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 2, faces, nullptr), 0);
    box.ForEachFacet([](const dntklLibFacet* facet) {
        if (facet->GetFace()->GetId() == PlusZ)
            ASSERT_NEAR(facet->GetValue(), 2.0, 1e-6);
        else
            ASSERT_EQ(facet->GetValue(), -1.0);
        ASSERT_EQ(facet->GetSelected(), 0);
    });
}

TEST(Engine, RegionBoxSkipsFacetsOutsideIt) {
    BoxSession box(20, 10, 2, 1);
    dntklOperationParams params;
    const double region[6] = {0, 0, 1.5, 5, 5, 3};
    ASSERT_EQ(dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, region), 0);
    box.ForEachFacet([](const dntklLibFacet* facet) {
        double b[6];
        facet->GetBox(b);
        // Overlap is enough, touching included: a facet starting at x = 5 counts. Three
        // comparisons do, since on this box no facet lies below x = 0 or y = 0, or above z = 3.
        const bool inside = b[0] <= 5 && b[1] <= 5 && b[5] >= 1.5;
        ASSERT_EQ(facet->GetValue() != -1.0, inside);
    });
}

TEST(Engine, BadInputGivesTheFailureAnswerAndChangesNothing) {
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklOperationParams params;
    dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    dntklLibBody* withEmptyFace = dntklAddBody(handle, 1, nullptr, nullptr, 1.0);
    withEmptyFace->CreateFace(0, 0);
    // Index 0 is a body without faces, 1 a body with an empty face and 7 no body at all. Each
    // answers 0, as a finished run does, not the 1 of a cancelled one.
    for (auto routine : {dntklOneRayThicknessOp, dntklSphereThicknessOp, dntklFiveRayThicknessOp,
                         dntklSphereClearanceOp, dntklSectionThicknessOp}) {
        EXPECT_EQ(dntklRunOperation(handle, &params, routine, 0, 0, nullptr, nullptr), 0);
        EXPECT_EQ(dntklRunOperation(handle, &params, routine, 1, 0, nullptr, nullptr), 0);
        EXPECT_EQ(dntklRunOperation(handle, &params, routine, 7, 0, nullptr, nullptr), 0);
    }
    dntklLibBody* box = dntklAddBody(handle, 2, nullptr, nullptr, 1.0);
    AddBoxSides(*box, 4, 4, 2, 1);
    const int unknown[] = {42, -1};
    EXPECT_EQ(dntklRunOperation(handle, &params, dntklOneRayThicknessOp, 2, 2, unknown, nullptr), 0);
    // With no known face in the list nothing is measured; the list must not be taken for an empty
    // one, which would mean every face.
    EXPECT_EQ(box->GetFace(0)->GetFacet(0)->GetValue(), -1.0);
    EXPECT_EQ(dntklRunOperation(handle, nullptr, dntklOneRayThicknessOp, 2, 0, nullptr, nullptr), 0);
    EXPECT_EQ(dntklRunOperation(nullptr, &params, dntklOneRayThicknessOp, 2, 0, nullptr, nullptr), 0);
    EXPECT_EQ(dntklAddBody(handle, 3, nullptr, "/no/such/body.stl", 1.0), nullptr);
    // The failed body is counted although null was returned for it: three earlier ones and this
    // make 4.
    EXPECT_EQ(dntklGetBodyCount(handle), 4);
    dntklDestroySession(handle);
    EXPECT_EQ(session, nullptr);
    // The session pointer is null by now, so this second call has nothing left to destroy.
    dntklDestroySession(handle);
}

TEST(Engine, RunsTraceTheirFactorAndTime) {
    std::vector<std::string> records;
    // The sink writes to a local vector, so it is taken away below before the vector goes out of
    // scope.
    dntklSetTraceSink([&](const std::string& record) { records.push_back(record); });
    BoxSession box(4, 4, 2, 1);
    dntklOperationParams params;
    dntklRunOperation(box.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr);
    dntklSetTraceSink(nullptr);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], "\n<FACTOR>0.450000</FACTOR>");
    // rfind from position 0 can match just at the start, which makes it a prefix test; the time
    // itself varies from run to run.
    EXPECT_EQ(records[1].rfind("\n<TotalTime>", 0), 0u);
}

TEST(Engine, ProximityMeasuresTheGapToTheOtherBody) {
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* a = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    dntklLibBody* b = dntklAddBody(handle, 1, nullptr, nullptr, 1.0);
    AddBoxSides(*a, 2, 2, 2, 0.5);
    AddBoxSides(*b, 2, 2, 2, 0.5);
    // A shift of 3 on boxes 2 wide leaves a gap of 1, the value expected on the facing side below.
    const double shift[3] = {-3, 0, 0};
    b->Translate(shift);

    g_stages.clear();
    dntklSetProgressCallback(handle, Record);
    // No bodies on the first side: the answer is 0, stage 0 still counts b's facets, and the last
    // report is an empty pass.
    EXPECT_EQ(dntklMeasureProximityOneWay(handle, nullptr, 0, &b, 1, 0.1), 0);
    EXPECT_EQ(g_stages.front(), std::make_pair(0, b->GetTotalFacetCount()));
    EXPECT_EQ(g_stages.back(), std::make_pair(2, 0));

    // The nearest facet is found to within the distance given, which is also the search's margin.
    EXPECT_EQ(dntklMeasureProximity(handle, &a, 1, &b, 1, 0.001), 0);
    const dntklLibFace* facing = a->FindFace(PlusX);
    for (int i = 0; i < facing->GetFacetCount(); ++i) {
        const dntklLibFacet* facet = facing->GetFacet(i);
        ASSERT_NEAR(facet->GetValue(), 1.0, 0.001);
        ASSERT_NE(facet->GetOppositeFacet(), nullptr);
        EXPECT_EQ(facet->GetOppositeFacet()->GetFace()->GetBody(), b);
    }
    dntklResetResults(handle);
    dntklSetProgressCallback(handle, CancelAtFirstFacet);
    EXPECT_EQ(dntklMeasureProximity(handle, &a, 1, &b, 1, 0.1), 1);
    // The cancelling callback is still set, so the 0 also shows that without bodies to measure
    // against no facet reaches stage 3.
    EXPECT_EQ(dntklMeasureProximityOneWay(handle, &a, 1, nullptr, 0, 0.1), 0);
    dntklDestroySession(handle);
}

TEST(Session, BodiesAreFoundRemovedAndIndexedInOrder) {
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* first = dntklAddBody(handle, 5, nullptr, nullptr, 1.0);
    dntklAddBody(handle, 5, nullptr, nullptr, 1.0);
    dntklLibBody* other = dntklAddBody(handle, 6, nullptr, nullptr, 1.0);
    // Two bodies share id 5: finding gives the first, removing takes both, and the body with id 6
    // moves up to index 0.
    EXPECT_EQ(dntklFindBody(handle, 5), first);
    EXPECT_EQ(dntklGetBody(handle, -1), nullptr);
    EXPECT_EQ(dntklGetBody(handle, 3), nullptr);
    dntklRemoveBodies(handle, 5);
    ASSERT_EQ(dntklGetBodyCount(handle), 1);
    EXPECT_EQ(dntklGetBody(handle, 0), other);
    dntklDestroySession(handle);
}

TEST(Session, ScaleNormalisationPicksAPowerOfTen) {
    struct Case {
        double x, y, z, factor;
    };
    // The largest sides 4, 5000 and 900 become 4000, 500 and 900.
    const Case cases[] = {{0.5, 2, 4, 1000}, {20, 200, 5000, 0.1}, {20, 200, 900, 1}};
    for (const Case& c : cases) {
        BoxSession box(c.x, c.y, c.z, std::max({c.x, c.y, c.z}));
        // A value none of the cases expects, so the check fails unless the call below replaces the
        // factor.
        dntklSetScaleFactor(7.0);
        dntklNormaliseScale(box.handle);
        EXPECT_DOUBLE_EQ(dntklGetScaleFactor(), c.factor) << c.z;
        double b[6];
        box.body->GetBox(b);
        EXPECT_NEAR(b[5], c.z * c.factor, 1e-9);
        const dntklLibVertex* far = box.body->GetVertex(box.body->GetVertexCount() - 1);
        EXPECT_NEAR(far->Position()[2], c.z * c.factor, 1e-9);
    }
    // The factor is held outside any session, so later tests would inherit it.
    dntklSetScaleFactor(1.0);
}

TEST(Session, ResultFileNamesMapToOperationCodes) {
    EXPECT_EQ(dntklOperationCode("sectionthickness"), 2);
    EXPECT_EQ(dntklOperationCode("SECTION2D"), 1);
    EXPECT_EQ(dntklOperationCode("ThicknessChecker"), 0);
    // An unknown name gets the same code as ThicknessChecker, so 0 does not tell the two apart.
    EXPECT_EQ(dntklOperationCode("Other"), 0);
}

} // namespace
