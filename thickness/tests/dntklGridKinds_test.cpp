// The two-level grid, the multi-grid, and the one-ray values every grid kind gives.
#include "MeshFixtures.h"

#include "thickness/index/dntklMultiGrid.h"
#include "thickness/index/dntklTwoLevelGrid.h"
#include "thickness/index/dntklUniformGrid.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklOperation.h"
#include "thickness/ops/dntklOperationParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

template <typename Fn> void ForEachFacet(const dntklLibBody& body, Fn fn) {
    for (int f = 0; f < body.GetFaceCount(); ++f)
        for (int i = 0; i < body.GetFace(f)->GetFacetCount(); ++i)
            fn(body.GetFace(f)->GetFacet(i));
}

void Fill(dntklGrid& grid, const dntklLibBody& body) {
    ForEachFacet(body, [&](dntklLibFacet* facet) { grid.AddFacet(facet); });
    grid.Finish();
}

/// A body made of the set's triangles, with its connectivity, and a uniform grid of 1 mm cells over it
/// filled with its facets.
struct GridOverSet {
    explicit GridOverSet(const dntklTriangleSet& set) : made(body.AddTriangles(set, 1.0)) {
        body.BuildConnectivity();
        grid = std::make_unique<dntklUniformGrid>(&body, 1.0);
        Fill(*grid, body);
    }
    dntklLibBody body{0, 0};
    /// The facets AddTriangles made.
    int made;
    std::unique_ptr<dntklUniformGrid> grid;
};

TEST(TwoLevelGrid, TopCellsAreCappedAndOccupiedCellsGetSubGrids) {
    dntklLibBody cube(0, 0);
    AddBoxSides(cube, 1, 1, 1, 1);
    ASSERT_NEAR(cube.GetTotalArea(), 6.0, 1e-12);
    dntklTwoLevelGrid grid(&cube, 0.01);
    // (3e-6 / 6)^(1/4) gives 38^3 cells, above the cap, so the size becomes (1/50000)^(1/3).
    EXPECT_NEAR(grid.GetCellSize(), std::cbrt(1.0 / 50000.0), 1e-12);
    EXPECT_NEAR(grid.GetCellSize(), 0.0271, 1e-4);
    EXPECT_EQ(grid.CountX(), 37);
    EXPECT_EQ(grid.CountY(), 37);
    EXPECT_EQ(grid.CountZ(), 37);
    EXPECT_EQ(grid.GetType(), dntklTwoLevelGridKind);

    dntklLibBody plate(0, 0);
    AddBoxSides(plate, 4, 4, 1, 4);
    dntklTwoLevelGrid coarse(&plate, 0.5);
    ForEachFacet(plate, [&](dntklLibFacet* facet) { coarse.AddFacet(facet); });
    dntklTwoLevelCell* single = nullptr;
    for (int i = 0; i < coarse.CountX() && !single; ++i)
        for (int j = 0; j < coarse.CountY() && !single; ++j)
            for (int k = 0; k < coarse.CountZ() && !single; ++k)
                if (coarse.CellAt(i, j, k)->GetCount() == 1)
                    single = coarse.CellAt(i, j, k);
    ASSERT_NE(single, nullptr);
    coarse.Finish();
    EXPECT_TRUE(single->HasSubGrid());
    EXPECT_EQ(single->GetCount(), 0);
    EXPECT_EQ(single->GetSubGrid()->GetParent(), &coarse);

    EXPECT_EQ(dntklTwoLevelGrid(nullptr, 0.1).IsValid(), 0);
    EXPECT_EQ(dntklTwoLevelGrid(&cube, 0.0).IsValid(), 0);
}

TEST(TwoLevelGrid, ARayStartingInARefinedCellVisitsItsFineCellsFirst) {
    dntklLibBody box(0, 0);
    AddBoxSides(box, 4, 4, 1, 1);
    dntklTwoLevelGrid grid(&box, 0.1);
    Fill(grid, box);
    const double origin[3] = {2.05, 2.05, 0.0}, up[3] = {0, 0, 1};
    std::vector<dntklCell*> cells;
    grid.GetCellsAtPoint(origin, cells);
    ASSERT_FALSE(cells.empty());
    for (const dntklCell* cell : cells)
        EXPECT_NE(static_cast<const dntklTwoLevelCell*>(cell)->GetOwner(), &grid); // fine cells
    dntklOperationParams params;
    double squared = 0.0;
    const dntklLibFacet* hit = grid.RayCast(origin, up, &params, squared, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(std::sqrt(squared), 1.0, 1e-9);
}

TEST(MultiGrid, MembersGrowAndTheRadiusChoosesTheMember) {
    dntklLibBody body(0, 0);
    AddBoxSides(body, 10, 4, 2, 1);
    dntklMultiGrid grid(&body, 1.0);
    ASSERT_EQ(grid.GetMemberCount(), 4);
    const double sizes[4] = {1, 2, 8, 64};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(grid.GetMember(i)->GetCellSize(), sizes[i]);
    EXPECT_EQ(grid.MemberForRadius(12.0), 1);  // q = 1
    EXPECT_EQ(grid.MemberForRadius(100.0), 3); // q = 3.4375
    EXPECT_EQ(grid.GetType(), dntklMultiGridKind);
    EXPECT_EQ(grid.IsValid(), 1);

    dntklMultiGrid empty(nullptr, 1.0);
    EXPECT_EQ(empty.GetMemberCount(), 0);
    EXPECT_EQ(empty.IsValid(), 1);
    EXPECT_EQ(empty.MemberForRadius(1.0), -1);
}

/// The sides of the box [0, x] x [0, y] x [0, z] as AddBoxSides makes them with legs of 1, the top's
/// triangles with legs of topEdge: its rays meet the bottom's facets on their edges and corners too.
void AddBoxSidesWithTop(dntklLibBody& body, double x, double y, double z, double topEdge) {
    dntklTriangleSet set;
    for (int side = 0; side < 6; ++side) {
        BoxSideTriangles(side, x, y, z, side == PlusZ ? topEdge : 1.0, set);
        body.AddTriangles(set, 1.0);
    }
    body.BuildConnectivity();
}

TEST(GridKinds, EveryKindGivesTheSameOneRayValues) {
    // With a gap, a second box lies on the first, so that rays cross the walls past their first hit:
    // less than a cell apart, and within the cells' 1e-5 tolerance. In that tolerance the kd-tree
    // settles the hits on the two touching walls its own way, so there only the uniform grid's two
    // walks are compared.
    // With a top meshed apart from the bottom, rays meet the bottom on edges and corners of its facets,
    // in cells of several facets' size that hold many facets of one plane: the first facet of the
    // cell's list that holds the point is the answer. The kd-tree settles those its own way.
    struct Fixture {
        const char* name;
        double x, y, z, gap;
        bool everyKind;
        double cells = 0.45, topEdge = 1.0;
    };
    for (const Fixture& f :
         {Fixture{"box", 10, 4, 2, 0, true}, Fixture{"plate", 30, 30, 2, 0, true},
          Fixture{"stacked boxes", 10, 4, 2, 0.3, true}, Fixture{"touching boxes", 10, 4, 2, 4e-6, false},
          Fixture{"plate with a coarser top", 30, 30, 12, 0, false, 3.0, 1.5}}) {
        dntklLibBody body(0, 0);
        if (f.gap > 0) {
            AddBoxSides(body, f.x, f.y, f.z, 1);
            const double up[3] = {0, 0, f.z + f.gap};
            body.Translate(up);
        }
        if (f.topEdge != 1.0)
            AddBoxSidesWithTop(body, f.x, f.y, f.z, f.topEdge);
        else
            AddBoxSides(body, f.x, f.y, f.z, 1);
        const double size = body.GetMeanFacetSize() * f.cells;
        std::vector<double> reference;
        std::vector<int> referenceOpposite;
        // Kind 0 three times: cell by cell, then over the data a run takes ahead (-1), which passes runs
        // of cells and coplanar cells at once, taken on one thread and on four (-2).
        for (int kind : {0, -1, -2, 1, 2, 3}) {
            if (kind > 0 && !f.everyKind)
                continue;
            std::unique_ptr<dntklGrid> grid(CreateGrid(&body, size, std::max(kind, 0)));
            ASSERT_NE(grid, nullptr) << f.name << " kind " << kind;
            Fill(*grid, body);
            ASSERT_EQ(grid->IsValid(), 1) << f.name << " kind " << kind;
            if (kind < 0)
                static_cast<dntklUniformGrid*>(grid.get())->PrepareRayRun(kind == -1 ? 1 : 4);
            dntklOperationParams params;
            std::vector<double> values;
            std::vector<int> opposite;
            ForEachFacet(body, [&](dntklLibFacet* facet) {
                facet->SetValue(-1.0);
                facet->SetOppositeFacet(static_cast<dntklLibFacet*>(nullptr));
                dntkl1RayThickness operation;
                operation.Run(params, grid.get(), facet);
                values.push_back(facet->GetValue());
                opposite.push_back(facet->GetOppositeFacet() ? facet->GetOppositeFacet()->GetId() : -1);
            });
            if (kind == 0) {
                reference = values;
                referenceOpposite = opposite;
                continue;
            }
            ASSERT_EQ(values.size(), reference.size());
            int differ = 0;
            for (size_t i = 0; i < values.size(); ++i)
                differ += std::fabs(values[i] - reference[i]) > 1e-9 || opposite[i] != referenceOpposite[i];
            EXPECT_EQ(differ, 0) << f.name << " kind " << kind;
        }
    }
}

TEST(UniformGrid, ARunTakesThePlanesAgainOnlyAfterAVertexMovedOrANormalTurned) {
    // A ray from the plate's bottom up to its top face; the top face is then moved down within its
    // cells, or its normals tilted, between prepared runs.
    struct Change {
        const char* name;
        void (*apply)(dntklLibBody&);
    };
    const Change changes[] = {
        {"vertices moved",
         [](dntklLibBody& plate) {
             for (int v = 0; v < plate.GetVertexCount(); ++v) {
                 double p[3];
                 plate.GetVertex(v)->GetPosition(p);
                 if (p[2] == 2.0) {
                     p[2] = 1.95;
                     plate.GetVertex(v)->SetPosition(p);
                 }
             }
         }},
        {"normals turned",
         [](dntklLibBody& plate) {
             const double tilted[3] = {0.0, 0.1, -1.0};
             const dntklLibFace* top = plate.FindFace(PlusZ);
             for (int i = 0; i < top->GetFacetCount(); ++i)
                 top->GetFacet(i)->SetNormal(tilted);
         }},
    };
    for (const Change& change : changes) {
        dntklLibBody plate(0, 0);
        AddBoxSides(plate, 10, 10, 2, 1);
        dntklUniformGrid grid(&plate, plate.GetMeanFacetSize() * 0.45);
        Fill(grid, plate);
        // Off every facet's centre, where a tilted plane through the centre still meets the ray.
        const double origin[3] = {2.2, 3.3, 0.0}, up[3] = {0.0, 0.0, 1.0};
        dntklOperationParams params;
        auto cast = [&](bool prepared) {
            if (prepared)
                grid.PrepareRayRun();
            double squared = 0.0;
            const dntklLibFacet* hit = grid.RayCast(origin, up, &params, squared, nullptr);
            grid.EndRayRun();
            return hit ? std::sqrt(squared) : -1.0;
        };
        EXPECT_NEAR(cast(true), 2.0, 1e-12) << change.name;
        EXPECT_NEAR(cast(true), 2.0, 1e-12) << change.name;
        change.apply(plate);
        // The cell-by-cell cast reads the facets as they are now (the tilted facets no longer hold the
        // point where the ray meets their planes); a run must see the same.
        const double reference = cast(false);
        EXPECT_GT(std::fabs(reference - 2.0), 1e-3) << change.name;
        EXPECT_EQ(cast(true), reference) << change.name;
        EXPECT_EQ(cast(true), reference) << change.name;
    }
}

/// The facet a ray up the z axis from each origin meets, and its squared distance (-1 for none): cast
/// cell by cell, or as one prepared run.
using UpAnswers = std::vector<std::pair<const dntklLibFacet*, double>>;
UpAnswers CastsUp(dntklUniformGrid& grid, const std::vector<std::array<double, 3>>& origins, bool prepared) {
    const double up[3] = {0.0, 0.0, 1.0};
    dntklOperationParams params;
    if (prepared)
        grid.PrepareRayRun();
    UpAnswers answers;
    for (const auto& origin : origins) {
        double squared = 0.0;
        const dntklLibFacet* hit = grid.RayCast(origin.data(), up, &params, squared, nullptr);
        answers.emplace_back(hit, hit ? squared : -1.0);
    }
    grid.EndRayRun();
    return answers;
}

/// Two prepared runs over the origins give the cell-by-cell answers, ray by ray.
void ExpectRunsAnswerAsCellByCell(dntklUniformGrid& grid, const std::vector<std::array<double, 3>>& origins,
                                  const UpAnswers& reference) {
    for (int run = 0; run < 2; ++run) {
        const UpAnswers answers = CastsUp(grid, origins, true);
        ASSERT_EQ(answers.size(), reference.size());
        for (size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(answers[i].first, reference[i].first) << "ray " << i << ", run " << run;
            EXPECT_EQ(answers[i].second, reference[i].second) << "ray " << i << ", run " << run;
        }
    }
}

} // namespace

TEST(UniformGrid, AWalkAlongAnAxisStopsOnlyWhereNoLaterCellCanHoldANearerHit) {
    // Cells of 1 mm from z = 0 (a floor facet sets the box). A ray up the z axis meets a tilted facet
    // first, in the cell below z = 1, at z = 1 + 8e-6: past the cell's top but within its 1e-5
    // tolerance. A flat facet at z = 1 + 3e-6 lies in the cell above alone, and is nearer: the walk must
    // go on to that cell although it has a hit.
    const double tilted = 1 + 8e-6, flat = 1 + 3e-6;
    dntklTriangleSet set;
    set.Points = {
        0,   0,   0,      4,   0,   0,    0,   4,   0,    0.5, 0.5, tilted - 0.1, 2.5, 0.5, tilted + 0.1,
        1.5, 2.5, tilted, 0.2, 0.2, flat, 2.8, 0.2, flat, 1.5, 2.9, flat};
    set.Triangles = {0, 2, 1, 3, 5, 4, 6, 8, 7};
    const GridOverSet built(set);
    ASSERT_EQ(built.made, 3);
    dntklUniformGrid& grid = *built.grid;
    const double origin[3] = {1.5, 1.5, 0.5}, up[3] = {0.0, 0.0, 1.0};
    dntklOperationParams params;
    for (bool prepared : {false, true}) {
        if (prepared)
            grid.PrepareRayRun();
        double squared = 0.0;
        ASSERT_NE(grid.RayCast(origin, up, &params, squared, nullptr), nullptr) << prepared;
        EXPECT_NEAR(std::sqrt(squared), flat - 0.5, 1e-12) << prepared;
        grid.EndRayRun();
    }
}

TEST(UniformGrid, RaysResumedOnACoplanarCellGoOnWhereALaterCellCouldHoldANearerHit) {
    // Cells of 1 mm from (-2, -2, 0) (the floor and the roof set the box). In the column over
    // [1, 2) x [1, 2), the cell below z = 1 holds one flat facet just under its top, at
    // z = 1 - 4e-6: a hit there lies within the 1e-5 of the plane above, so the walk must go on to the
    // cell above, where the roof is. Rays from one height up the column resume on that cell; those
    // that miss the flat facet meet the roof.
    const double flat = 1 - 4e-6;
    dntklTriangleSet set;
    set.Points = {3.1, 3.1, 0,    3.9, 3.1, 0,    3.5, 3.9, 0,    // floor
                  1.1, 1.1, flat, 1.9, 1.1, flat, 1.5, 1.9, flat, // flat
                  -2,  -2,  1.5,  6,   -2,  1.5,  2,   6,   1.5}; // roof
    set.Triangles = {0, 2, 1, 3, 4, 5, 6, 8, 7};
    const GridOverSet built(set);
    ASSERT_EQ(built.made, 3);
    dntklUniformGrid& grid = *built.grid;
    ASSERT_EQ(grid.CountZ(), 2);
    std::vector<std::array<double, 3>> origins;
    for (double x : {1.2, 1.5, 1.8, 1.95})
        for (double y : {1.2, 1.5, 1.95})
            origins.push_back({x, y, 0.5});
    const UpAnswers reference = CastsUp(grid, origins, false);
    int flatHits = 0, roofHits = 0;
    for (const auto& answer : reference) {
        ASSERT_NE(answer.first, nullptr);
        const bool onFlat = std::fabs(std::sqrt(answer.second) - (flat - 0.5)) < 1e-12;
        flatHits += onFlat;
        roofHits += !onFlat && std::fabs(std::sqrt(answer.second) - 1.0) < 1e-12;
    }
    EXPECT_GT(flatHits, 0);
    EXPECT_GT(roofHits, 0);
    EXPECT_EQ(flatHits + roofHits, static_cast<int>(reference.size()));
    ExpectRunsAnswerAsCellByCell(grid, origins, reference);
}

TEST(UniformGrid, RaysUpOneColumnGetTheAnswersOfCellByCellCasts) {
    // Cells of 1 mm over [0, 4] x [0, 4] x [0, 4] (a floor facet and a ceiling set the box). In the
    // column over [1, 2] x [1, 2], the cell from z = 1 holds one steep facet (z = x): its plane lies
    // ahead of a ray that starts at z = 1.5 only where x > 1.5. The cell from z = 2 holds two facets of
    // different planes, which lie ahead of a ray from z = 2.45 only in places; the ceiling is above.
    // The rays from one height share the direction, the height and the cells across the column, so a
    // run's walks may start where an earlier ray's came to a test. The first rays of each height start
    // where the planes lie behind them and the walk passes the cell, which must not carry over to the
    // rays after them.
    dntklTriangleSet set;
    set.Points = {3.1, 3.1, 0,   3.9, 3.1, 0,   3.5, 3.9, 0,            // floor
                  0,   0,   4,   4,   0,   4,   4,   4,   4,   0, 4, 4, // ceiling
                  1.1, 1.1, 1.1, 1.9, 1.1, 1.9, 1.5, 1.9, 1.5,          // steep
                  1.1, 1.1, 2.5, 1.5, 1.1, 2.5, 1.3, 1.9, 2.5,          // flat
                  1.5, 1.1, 2.4, 1.9, 1.1, 2.4, 1.7, 1.9, 2.6};         // tilted
    set.Triangles = {0, 2, 1, 3, 5, 4, 3, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const GridOverSet built(set);
    ASSERT_EQ(built.made, 6);
    dntklUniformGrid& grid = *built.grid;
    ASSERT_EQ(grid.CountZ(), 4);
    std::vector<std::array<double, 3>> origins;
    for (double z : {1.5, 2.45})
        for (double x : {1.2, 1.3, 1.45, 1.55, 1.7, 1.85})
            for (double y : {1.3, 1.5, 1.7})
                origins.push_back({x, y, z});
    const UpAnswers reference = CastsUp(grid, origins, false);
    // The steep facet, the flat and tilted ones and both of the ceiling's are each met by some rays.
    std::vector<const dntklLibFacet*> met;
    for (const auto& answer : reference)
        if (answer.first && std::find(met.begin(), met.end(), answer.first) == met.end())
            met.push_back(answer.first);
    EXPECT_EQ(met.size(), 5u);
    ExpectRunsAnswerAsCellByCell(grid, origins, reference);
}

TEST(UniformGrid, ARunReadsEveryCornerWhereverItsVertexLives) {
    // A 10 x 10 x 4 box whose vertices its body numbers; inside it a face with its own vertices (a
    // square at z = 2 over [1, 5] x [1, 5]), a facet of that face over two of its vertices and one of
    // the body's, and another body's small box, whose facets the grid holds too. A run lays the
    // vertices out by their owners' numbers and gives the other body's corners points of their own:
    // rays up from z = 0.5 must meet every one of them as casts cell by cell do.
    dntklLibBody body(0, 0);
    AddBoxSides(body, 10, 10, 4, 1);
    dntklLibFace* square = body.CreateFace(100, 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            dntklLibVertex* v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = square->AddVertex(1 + i + (k == 1 || k == 2), 1 + j + (k >= 2), 2, 0);
            square->CreateFacet(v[0], v[1], v[2], square->GetFacetCount(), 0);
            square->CreateFacet(v[0], v[2], v[3], square->GetFacetCount(), 0);
        }
    dntklLibVertex* numbered = body.AddVertex(6.5, 6.5, 3, 0);
    dntklLibFacet* mixed = square->CreateFacet(numbered, square->AddVertex(9.5, 6.5, 3, 0),
                                               square->AddVertex(6.5, 9.5, 3, 0), square->GetFacetCount(), 0);
    ASSERT_NE(mixed, nullptr);
    for (int i = 0; i < square->GetFacetCount(); ++i)
        square->GetFacet(i)->ComputeNormal();
    dntklLibBody other(1, 0);
    AddBoxSides(other, 2, 2, 1, 0.5);
    // Translate takes the offset off every position: the box then lies over [6, 8] x [1, 3] x [1, 2].
    const double into[3] = {-6, -1, -1};
    other.Translate(into);
    dntklUniformGrid grid(&body, 0.45);
    ForEachFacet(body, [&](dntklLibFacet* facet) { grid.AddFacet(facet); });
    ForEachFacet(other, [&](dntklLibFacet* facet) { grid.AddFacet(facet); });
    grid.Finish();
    ASSERT_EQ(grid.IsValid(), 1);
    std::vector<std::array<double, 3>> origins;
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 14; ++j)
            origins.push_back({0.3 + 0.7 * i, 0.3 + 0.7 * j, 0.5});
    const UpAnswers reference = CastsUp(grid, origins, false);
    int onSquare = 0, onMixed = 0, onOther = 0;
    for (const auto& answer : reference) {
        ASSERT_NE(answer.first, nullptr);
        onSquare += answer.first->GetLibFace() == square && answer.first != mixed;
        onMixed += answer.first == mixed;
        onOther += answer.first->GetLibFace()->GetBody() == &other;
    }
    EXPECT_GT(onSquare, 0);
    EXPECT_GT(onMixed, 0);
    EXPECT_GT(onOther, 0);
    ExpectRunsAnswerAsCellByCell(grid, origins, reference);
}
