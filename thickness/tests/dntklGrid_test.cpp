// The facet indexes and the largest-empty-sphere contact radius.
#include "MeshFixtures.h"

#include "thickness/index/dntklFlatTriangle.h"
#include "thickness/index/dntklKdTreeGrid.h"
#include "thickness/index/dntklUniformGrid.h"
#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklOperationParams.h"
#include "thickness/ops/dntklSphereCalculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

TEST(UniformGrid, CellCountIsCappedNearTwoHundredThousand) {
    dntklLibBody body(0, 0);
    AddBoxSides(body, 10, 10, 10, 5);
    dntklUniformGrid grid(&body, 0.1);
    EXPECT_EQ(grid.CountX(), 59);
    EXPECT_EQ(grid.CountY(), 59);
    EXPECT_EQ(grid.CountZ(), 59);
    EXPECT_NEAR(grid.GetCellSize(), 10 * std::cbrt(1.0 / 200000), 1e-12);
    EXPECT_EQ(grid.IsValid(), 1);
}

TEST(UniformGrid, FlatBodiesAndMissingBodiesGiveNoCells) {
    dntklLibBody flat(0, 0);
    dntklTriangleSet set;
    set.Points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    set.Triangles = {0, 1, 2};
    flat.AddTriangles(set, 1.0);
    EXPECT_EQ(dntklUniformGrid(&flat, 0.1).IsValid(), 0);
    EXPECT_EQ(dntklUniformGrid(nullptr, 0.1).IsValid(), 0);
    dntklLibBody box(0, 0);
    AddBoxSides(box, 1, 1, 1, 1);
    EXPECT_EQ(dntklUniformGrid(&box, 0.0).IsValid(), 0);
    EXPECT_EQ(CreateGrid(&box, 1.0, 4), nullptr);
    EXPECT_EQ(CreateGrid(&box, 1.0, -1), nullptr);
}

TEST(UniformGrid, TheCornerTestAcceptsOnlyWhatTheFullOverlapTestAccepts) {
    // The grid takes a facet into a cell on the corner test alone when it answers 1: it must never
    // answer 1 where the full test answers 0, and it should answer 1 for the usual corner in a cell.
    const double nan = std::nan("");
    const double cell[6] = {1, 1, 1, 2, 2, 2}, low[6] = {0, 0, 0, 0.9, 0.9, 0.9},
                 even[6] = {0, 0, 0, 2, 2, 2}, large[6] = {0, 0, 0, 100, 100, 100};
    struct Case {
        const char* name;
        const double* box;
        double a[3], b[3], c[3];
        int corner, meets;
    };
    const Case cases[] = {
        {"corner inside", cell, {1.5, 1.5, 1.5}, {3, 1.5, 1.5}, {1.5, 3, 1.5}, 1, 1},
        {"corner on a face", cell, {2, 1.5, 1.5}, {3, 1.6, 1.5}, {3, 1.4, 1.6}, 1, 1},
        {"corner on a box corner", cell, {2, 2, 2}, {3, 3, 2.5}, {3, 2.5, 3}, 1, 1},
        {"lying on the bottom face", low, {0.5, 0.5, 0}, {0.9, 0.5, 0}, {0.5, 0.9, 0}, 1, 1},
        {"sliver along a face", cell, {1.2, 1.2, 1}, {1.8, 1.2, 1}, {1.5, 1.2 - 1e-12, 1}, 1, 1},
        {"all corners at one point", cell, {1.5, 1.5, 1.5}, {1.5, 1.5, 1.5}, {1.5, 1.5, 1.5}, 1, 1},
        {"an edge through, corners outside", cell, {0.5, 1.5, 1.5}, {2.5, 1.5, 1.5}, {2.5, 3, 1.5}, 0, 1},
        {"corners outside, missing", cell, {2.5, 2.5, 1.5}, {3, 2.5, 1.5}, {2.5, 3, 1.5}, 0, 0},
        // A normal component in (0, 1e-8] makes the full test's plane check take a corner of the box
        // that is not its lowest along the normal: left to the full test, which may then refuse a
        // triangle touching the box, as in the second case.
        {"normal barely positive", cell, {1.5, 1.5, 1.5}, {1.5, 1.6, 1.5}, {1.4, 1.6, 1.5 + 1e-9}, 0, 1},
        {"on a box edge, tilted just below it", even, {0, 1, 0}, {0.5, 1, -1.8e-8}, {0, 1.5, 0}, 0, 0},
        {"cell too large for the error bound", large, {50, 50, 50}, {60, 50, 50}, {50, 60, 50}, 0, 1},
        {"corners too far from the cell", cell, {1.5, 1.5, 1.5}, {100, 1.5, 1.5}, {1.5, 100, 1.5}, 0, 1},
        {"corner not a number", cell, {1.5, 1.5, 1.5}, {nan, 1.5, 1.5}, {1.5, 1.6, 1.5}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dntkl::TriangleCornerMeetsBox(c.box, c.a, c.b, c.c), c.corner) << c.name;
        EXPECT_EQ(dntkl::TriangleMeetsBox(c.box, c.a, c.b, c.c), c.meets) << c.name;
    }
}

TEST(UniformGrid, AFacetIsListedInExactlyTheCellsItsTriangleMeets) {
    // Cells of 1 over [0, 8]^3 (two triangles set the box). A facet must be listed in a cell exactly
    // when its box lies within the cell's or the full overlap test meets the cell's box: a corner
    // within the cell may only spare that test. (The full test refuses a few triangles within a box,
    // whose normal has a component in (0, 1e-8]; the box alone takes those.) Corners on multiples of
    // a quarter lie on cell planes, edges and corners; some facets span many cells, some lie just
    // outside a cell, within the test's slack or past it, or turn their normal by a hair off an axis.
    std::vector<std::array<double, 9>> triangles = {
        {0, 0, 0, 8, 0, 0, 0, 8, 0},                           // the box: its floor
        {8, 8, 8, 0, 8, 8, 8, 0, 8},                           // and its roof
        {2, 2, 2, 3, 2, 2, 2, 3, 2},                           // on cell planes, edges and a corner
        {1.5, 1.5, 1.5, 2.5, 1.5, 1.5, 1.5, 2.5, 1.5},         // spanning four cells
        {0.5, 0.5, 0.5, 6.5, 0.6, 0.5, 0.6, 6.5, 0.7},         // spanning seven along two axes
        {4 + 5e-9, 1.2, 1.2, 4.5, 1.3, 1.2, 4.4, 1.8, 1.6},    // a corner just past a plane, in the slack
        {4 + 5e-8, 1.2, 1.2, 4.5, 1.3, 1.2, 4.4, 1.8, 1.6},    // and past it
        {3.5, 3.5, 3.5, 3.5, 3.6, 3.5, 3.4, 3.6, 3.5 + 1e-9},  // a normal barely off an axis
        {1.2, 6.2, 1.0, 1.8, 6.2, 1.0, 1.5, 6.2 - 1e-12, 1.0}, // a sliver on a plane
        {5.1, 5.1, 5.1, 5.1, 5.1, 5.1, 5.1, 5.1, 5.1 + 1e-13}, // next to nothing
        // A corner in the cell (1..2)^3, the triangle tilted a hair off its floor: within the cell's
        // box (which takes it, although the full test refuses it), and reaching past it, where the
        // full test's refusal holds (the facet keeps the corners reversed).
        {1, 1.6221474810377479, 1, 1.2538341925075041, 1.2577656529755554, 1.0000000169786667,
         1.0090572960610444, 1.5378787435040797, 1.0000000276549452},
        {1.0954586597611211, 1.3770779986430435, 1, 1.2497483490099965, 1.1607538785780056,
         1.0000000285275796, 0.89500323914957192, 1.5040386766680052, 1.0000000256541011},
        {1.1964339816637266, 1.0840334834393626, 1, 1.0187190858704231, 1.0044463427834227,
         1.0000000166482612, 0.95488073875943202, 1.7016734740461721, 0.99999999316100285},
        {1, 1.2279029478876926, 1, 0.98689842312061482, 1.6086076982567794, 0.99999997969199317,
         1.2476993936109402, 1.0198681469857171, 0.99999999070120416},
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> quarter(0, 32);
    std::uniform_real_distribution<double> anywhere(0.0, 8.0), near(-1.2, 1.2);
    for (int n = 0; n < 400; ++n) {
        std::array<double, 9> t;
        if (n % 2 == 0) {
            for (double& c : t)
                c = quarter(random) / 4.0;
        } else {
            const double at[3] = {anywhere(random), anywhere(random), anywhere(random)};
            for (int c = 0; c < 9; ++c)
                t[c] = std::clamp(at[c % 3] + near(random), 0.0, 8.0);
        }
        triangles.push_back(t);
    }
    dntklTriangleSet set;
    for (const auto& t : triangles) {
        for (double c : t)
            set.Points.push_back(c);
        const int first = static_cast<int>(set.Points.size() / 3) - 3;
        set.Triangles.insert(set.Triangles.end(), {first, first + 1, first + 2});
    }
    dntklLibBody body(0, 0);
    body.AddTriangles(set, 1.0);
    std::vector<dntklLibFacet*> facets;
    for (int f = 0; f < body.GetFaceCount(); ++f)
        for (int i = 0; i < body.GetFace(f)->GetFacetCount(); ++i)
            facets.push_back(body.GetFace(f)->GetFacet(i));
    ASSERT_GT(facets.size(), 300u);
    // One by one, and as a batch whose cells Finish finds on threads.
    dntklUniformGrid oneByOne(&body, 1.0), batch(&body, 1.0);
    ASSERT_EQ(oneByOne.CountX(), 8);
    for (dntklLibFacet* facet : facets)
        oneByOne.AddFacet(facet);
    batch.AddFacets(facets.data(), facets.size(), 4);
    batch.Finish();
    int listed = 0, spared = 0;
    for (dntklUniformGrid* grid : {&oneByOne, &batch})
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                for (int k = 0; k < 8; ++k) {
                    const double centre[3] = {i + 0.5, j + 0.5, k + 0.5};
                    const double cellBox[6] = {0.0 + i,       0.0 + j,       0.0 + k,
                                               0.0 + (i + 1), 0.0 + (j + 1), 0.0 + (k + 1)};
                    std::vector<dntklCell*> cells;
                    grid->GetCellsAtPoint(centre, cells);
                    ASSERT_EQ(cells.size(), 1u);
                    std::set<const dntklLibFacet*> inCell;
                    for (int n = 0; n < cells[0]->GetCount(); ++n)
                        inCell.insert(cells[0]->GetFacet(n));
                    for (const dntklLibFacet* facet : facets) {
                        dntklLibVertex* const* v = facet->GetLibVertices();
                        const double *a = v[0]->Position(), *b = v[1]->Position(), *c = v[2]->Position();
                        double box[6];
                        dntkl::TriangleBox(a, b, c, box);
                        const bool within = cellBox[0] <= box[0] && cellBox[1] <= box[1] &&
                                            cellBox[2] <= box[2] && box[3] <= cellBox[3] &&
                                            box[4] <= cellBox[4] && box[5] <= cellBox[5];
                        const int meets = within || dntkl::TriangleMeetsBox(cellBox, a, b, c);
                        EXPECT_EQ(inCell.count(facet), static_cast<size_t>(meets))
                            << "facet " << facet->GetId() << " in cell " << i << " " << j << " " << k;
                        listed += meets;
                        spared += meets && dntkl::TriangleCornerMeetsBox(cellBox, a, b, c);
                    }
                }
    // Both kinds of cell met: by a corner, and by the triangle alone.
    EXPECT_GT(spared, 1000);
    EXPECT_GT(listed - spared, 1000);
}

TEST(UniformGrid, PointsOnCellCornersTouchEveryAdjacentCell) {
    dntklLibBody body(0, 0);
    AddBoxSides(body, 4, 4, 4, 2);
    dntklUniformGrid grid(&body, 1.0);
    struct Case {
        double p[3];
        size_t cells;
    };
    const Case cases[] = {{{2, 2, 2}, 8},       {{4, 4, 4}, 1},     {{0, 0, 0}, 1},
                          {{0.5, 0.5, 0.5}, 1}, {{2, 0.5, 0.5}, 2}, {{5, 1, 1}, 0}};
    for (const Case& c : cases) {
        std::vector<dntklCell*> cells;
        grid.GetCellsAtPoint(c.p, cells);
        EXPECT_EQ(cells.size(), c.cells) << c.p[0] << ", " << c.p[1] << ", " << c.p[2];
    }
}

TEST(UniformGrid, ListsLeftToFinishEqualTheListsOfFacetsAddedOneByOne) {
    // Enough facets for a batch on several threads, whose cells' lists Finish lays out; the lists are
    // read before Finish, after it, and after a facet added once they were laid out. One grid takes a
    // few facets one by one between two batches; one takes the body's list of them on one thread; one
    // has its cells read before any facet comes, which must list what the lay-out gives them after.
    dntklLibBody body(0, 0);
    AddBoxSides(body, 10, 8, 1, 0.1);
    std::vector<dntklLibFacet*> facets;
    for (int f = 0; f < body.GetFaceCount(); ++f)
        for (int i = 0; i < body.GetFace(f)->GetFacetCount(); ++i)
            facets.push_back(body.GetFace(f)->GetFacet(i));
    ASSERT_GT(facets.size(), 2u * 4096);
    const double size = body.GetMeanFacetSize() * 0.45;
    dntklUniformGrid oneByOne(&body, size), beforeFinish(&body, size), finished(&body, size),
        addedAfter(&body, size), mixed(&body, size), listOnOneThread(&body, size), readFirst(&body, size);
    auto cellAt = [](dntklUniformGrid& grid, const double* point) {
        std::vector<dntklCell*> cells;
        grid.GetCellsAtPoint(point, cells);
        return cells.size() == 1 ? cells[0] : nullptr;
    };
    double box[6];
    body.GetBox(box);
    auto centreOf = [&](int i, int j, int k, double* centre) {
        centre[0] = box[0] + (i + 0.5) * size;
        centre[1] = box[1] + (j + 0.5) * size;
        centre[2] = box[2] + (k + 0.5) * size;
    };
    for (int i = 0; i < readFirst.CountX(); ++i)
        for (int j = 0; j < readFirst.CountY(); ++j)
            for (int k = 0; k < readFirst.CountZ(); ++k) {
                double centre[3];
                centreOf(i, j, k, centre);
                ASSERT_EQ(cellAt(readFirst, centre)->GetCount(), 0);
            }
    readFirst.AddFacets(
        std::vector<dntklLibFacet*, dntklUntouchedAllocator<dntklLibFacet*>>(facets.begin(), facets.end()),
        4);
    readFirst.Finish();
    for (dntklLibFacet* facet : facets)
        oneByOne.AddFacet(facet);
    for (dntklUniformGrid* grid : {&beforeFinish, &finished, &addedAfter})
        grid->AddFacets(facets.data(), facets.size(), 4);
    finished.Finish();
    addedAfter.Finish();
    listOnOneThread.AddFacets(
        std::vector<dntklLibFacet*, dntklUntouchedAllocator<dntklLibFacet*>>(facets.begin(), facets.end()),
        1);
    listOnOneThread.Finish();
    const size_t half = facets.size() / 2;
    mixed.AddFacets(facets.data(), half, 4);
    for (size_t i = half; i < half + 10; ++i)
        mixed.AddFacet(facets[i]);
    mixed.AddFacets(facets.data() + half + 10, facets.size() - half - 10, 4);
    mixed.Finish();
    // The same facets again, in every cell they meet, after the lay-out.
    for (size_t i = 0; i < facets.size(); i += 97)
        addedAfter.AddFacet(facets[i]);
    auto expectEqual = [](const dntklCell* expected, const dntklCell* cell) {
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->GetCount(), expected->GetCount());
        for (int n = 0; n < expected->GetCount(); ++n)
            ASSERT_EQ(cell->GetFacet(n), expected->GetFacet(n));
    };
    int filled = 0;
    for (int i = 0; i < oneByOne.CountX(); ++i)
        for (int j = 0; j < oneByOne.CountY(); ++j)
            for (int k = 0; k < oneByOne.CountZ(); ++k) {
                double centre[3];
                centreOf(i, j, k, centre);
                const dntklCell* expected = cellAt(oneByOne, centre);
                ASSERT_NE(expected, nullptr);
                filled += expected->GetCount() > 0;
                expectEqual(expected, cellAt(beforeFinish, centre));
                expectEqual(expected, cellAt(finished, centre));
                expectEqual(expected, cellAt(mixed, centre));
                expectEqual(expected, cellAt(listOnOneThread, centre));
                expectEqual(expected, cellAt(readFirst, centre));
            }
    EXPECT_GT(filled, 1000);
    for (size_t i = 0; i < facets.size(); i += 97)
        oneByOne.AddFacet(facets[i]);
    for (int i = 0; i < oneByOne.CountX(); ++i)
        for (int j = 0; j < oneByOne.CountY(); ++j)
            for (int k = 0; k < oneByOne.CountZ(); ++k) {
                double centre[3];
                centreOf(i, j, k, centre);
                expectEqual(cellAt(oneByOne, centre), cellAt(addedAfter, centre));
            }
}

TEST(UniformGrid, RayFindsTheNearestOppositeWallAndSpheresSeeWalls) {
    dntklLibBody body(0, 0);
    AddBoxSides(body, 10, 10, 4, 1);
    std::unique_ptr<dntklGrid> grid(CreateGrid(&body, 0.5, 0));
    for (int f = 0; f < body.GetFaceCount(); ++f)
        for (int i = 0; i < body.GetFace(f)->GetFacetCount(); ++i)
            grid->AddFacet(body.GetFace(f)->GetFacet(i));
    grid->Finish();
    dntklLibFacet* top = body.FindFace(PlusZ)->GetFacet(30);
    double origin[3];
    top->GetCentroid(origin);
    double squared = 0;
    dntklOperationParams params;
    const dntklLibFacet* hit = grid->RayCast(origin, top->Normal(), &params, squared, top);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetFace()->GetId(), MinusZ);
    EXPECT_NEAR(squared, 16.0, 1e-9);
    const double away[3] = {0, 0, 1};
    EXPECT_EQ(grid->RayCast(origin, away, &params, squared, top), nullptr);
    EXPECT_EQ(squared, 1e9);

    const double inside[3] = {origin[0], origin[1], 2.0};
    double small = 1.0, large = 2.5;
    EXPECT_EQ(grid->IsSphereEmpty(top, origin, inside, small), 1);
    EXPECT_EQ(grid->IsSphereEmpty(top, origin, inside, large), 0);
}

TEST(UniformGrid, OrderingByTilesKeepsEveryFacetAndBringsNearFacetsTogether) {
    // A long plate whose bottom rows run across it and whose top rows run along it: in face order the
    // bottom's facets jump the width of the plate at every row, the top's the length.
    dntklLibBody body(0, 0);
    AddBoxSides(body, 120, 40, 2, 0.5);
    dntklUniformGrid grid(&body, 0.7);
    using List = std::vector<dntklLibFacet*, dntklUntouchedAllocator<dntklLibFacet*>>;
    List facets;
    for (int f = 0; f < body.GetFaceCount(); ++f)
        for (int i = 0; i < body.GetFace(f)->GetFacetCount(); ++i)
            facets.push_back(body.GetFace(f)->GetFacet(i));
    grid.AddFacets(facets.data(), facets.size(), 1);
    grid.Finish();
    const double size = grid.GetCellSize();
    // How often one facet's first corner lies more than 16 cells from the one before it.
    auto jumps = [size](const List& list) {
        int count = 0;
        for (size_t i = 1; i < list.size(); ++i) {
            const double* a = list[i - 1]->GetLibVertices()[0]->Position();
            const double* b = list[i]->GetLibVertices()[0]->Position();
            count += std::max({std::fabs(a[0] - b[0]), std::fabs(a[1] - b[1]), std::fabs(a[2] - b[2])}) >
                     16 * size;
        }
        return count;
    };
    for (int threads : {1, 4}) {
        List ordered = facets;
        std::vector<size_t> starts;
        grid.OrderByTiles(ordered, threads, &starts);
        // The tiles' starts cut the list into runs of facets whose first corners lie in one tile (a
        // corner on a cell's side lies in the cells of both sides), each run's tile another than the
        // run's before it.
        ASSERT_GT(starts.size(), 10u);
        EXPECT_EQ(starts[0], 0u);
        using Tiles = std::set<std::array<int, 3>>;
        auto tilesAt = [&](const dntklLibFacet* facet) {
            std::vector<dntklCell*> cells;
            grid.GetCellsAtPoint(facet->GetLibVertices()[0]->Position(), cells);
            constexpr int Tile = dntklUniformGrid::TileCells;
            Tiles tiles;
            for (const dntklCell* cell : cells)
                tiles.insert({cell->I / Tile, cell->J / Tile, cell->K / Tile});
            return tiles;
        };
        Tiles before;
        for (size_t t = 0; t < starts.size(); ++t) {
            const size_t end = t + 1 < starts.size() ? starts[t + 1] : ordered.size();
            ASSERT_LT(starts[t], end);
            Tiles common = tilesAt(ordered[starts[t]]);
            for (size_t i = starts[t] + 1; i < end; ++i) {
                const Tiles here = tilesAt(ordered[i]);
                std::erase_if(common, [&](const std::array<int, 3>& tile) { return !here.count(tile); });
            }
            ASSERT_FALSE(common.empty()) << threads << " threads, tile " << t;
            if (common.size() == 1 && before.size() == 1) {
                EXPECT_NE(common, before) << threads << " threads, tile " << t;
            }
            before = common;
        }
        std::vector<dntklLibFacet*> sorted(ordered.begin(), ordered.end()),
            original(facets.begin(), facets.end());
        std::sort(sorted.begin(), sorted.end());
        std::sort(original.begin(), original.end());
        EXPECT_TRUE(sorted == original) << threads << " threads";
        EXPECT_LT(jumps(ordered), jumps(facets) / 10) << threads << " threads";
        // Facets whose first corners lie in one cell, and in no other, keep the order they had.
        std::map<const dntklCell*, size_t> lastPlace;
        std::map<const dntklLibFacet*, size_t> place;
        for (size_t i = 0; i < facets.size(); ++i)
            place[facets[i]] = i;
        int kept = 0;
        for (const dntklLibFacet* facet : ordered) {
            std::vector<dntklCell*> cells;
            grid.GetCellsAtPoint(facet->GetLibVertices()[0]->Position(), cells);
            if (cells.size() != 1)
                continue;
            auto [at, added] = lastPlace.emplace(cells[0], place[facet]);
            if (!added) {
                EXPECT_GT(place[facet], at->second) << threads << " threads";
                at->second = place[facet];
                ++kept;
            }
        }
        EXPECT_GT(kept, 1000);
        // The order of equal lists does not depend on the threads.
        if (threads == 4) {
            List single = facets;
            std::vector<size_t> singleStarts;
            grid.OrderByTiles(single, 1, &singleStarts);
            EXPECT_TRUE(single == ordered);
            EXPECT_EQ(singleStarts, starts);
        }
    }
}

TEST(KdTreeGrid, SplitVolumeFollowsTheLargestExtent) {
    dntklLibBody body(0, 0);
    AddBoxSides(body, 100, 20, 10, 10);
    dntklKdTreeGrid grid(&body);
    EXPECT_NEAR(grid.GetMinimumSplitVolume(), std::pow(100.0, 3.0 / 13.0), 1e-12);
    EXPECT_NEAR(grid.GetMinimumSplitVolume(), 2.894, 1e-3);
    EXPECT_DOUBLE_EQ(grid.GetSearchStep(), body.GetMeanFacetSize());
}

struct KdBox {
    dntklLibBody body{0, 0};
    dntklGrid* grid = nullptr;

    KdBox(double x, double y, double z, double edge) {
        AddBoxSides(body, x, y, z, edge);
        body.BuildKdTreeGrid();
        grid = body.GetCurrentGrid();
    }
};

TEST(KdTreeGrid, FindsTheFacetUnderAPointAndTheWallsAlongARay) {
    KdBox box(10, 8, 2, 0.5);
    ASSERT_NE(box.grid, nullptr);
    dntklLibFacet* top = box.body.FindFace(PlusZ)->GetFacet(100);
    double c[3];
    top->GetCentroid(c);
    double radius = 1.0;
    EXPECT_EQ(box.body.FindFacetAt(c, radius), top);
    EXPECT_NEAR(radius, 0.0, 1e-6);

    double squared = 0;
    dntklOperationParams params;
    const dntklLibFacet* nearest = box.grid->RayCast(c, top->Normal(), &params, squared, top);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->GetFace()->GetId(), MinusZ);
    EXPECT_NEAR(squared, 4.0, 1e-9);

    double onBottom[3];
    nearest->GetCentroid(onBottom);
    const double up[3] = {0, 0, 1}, outside[3] = {5, 4, 5};
    const dntklLibFacet* last = box.grid->LastHitOnSegment(onBottom, up, squared);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetFace()->GetId(), PlusZ);
    EXPECT_NEAR(squared, 4.0, 1e-9);
    // A ray that starts in no leaf walks nowhere.
    EXPECT_EQ(box.grid->LastHitOnSegment(outside, up, squared), nullptr);

    dntklLibFacet* found = top;
    double tiny = 0.001;
    EXPECT_EQ(box.grid->FindFacetInSphere(c, tiny, found, 0.01), 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(box.grid->IsSphereEmpty(top, c, c, tiny), 0);
}

TEST(KdTreeGrid, InscribedSphereOfAThinWallIsHalfItsThickness) {
    KdBox box(20, 20, 3, 1);
    // Facet 420 lies mid-plate, far from the side walls.
    dntklLibFacet* top = box.body.FindFace(PlusZ)->GetFacet(420);
    double start[3], end[3];
    top->GetCentroid(start);
    for (int i = 0; i < 3; ++i)
        end[i] = start[i] + 3.0 * top->Normal()[i];
    dntklOperationParams params;
    EXPECT_NEAR(box.grid->InscribedSphereRadius(&params, top, start, end), 1.5, 1e-9);
    ASSERT_NE(top->GetOppositeFacet(), nullptr);
    EXPECT_EQ(top->GetOppositeFacet()->GetFace()->GetId(), MinusZ);
}

TEST(SphereCalculation, VertexAndEdgeCandidates) {
    const double p[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    const double above[3] = {1, 0, 1}, below[3] = {1, 0, -1};
    EXPECT_DOUBLE_EQ(dntklSphereCalculation::VertexCandidate(above, p, n), 1.0);
    EXPECT_DOUBLE_EQ(dntklSphereCalculation::VertexCandidate(below, p, n), -2.0);
    const double a[3] = {-5, 1, 2}, b[3] = {5, 1, 2};
    EXPECT_DOUBLE_EQ(dntklSphereCalculation::EdgeCandidate(a, b, p, n), 1.25);
    const double behindA[3] = {-5, 1, -2}, behindB[3] = {5, 1, -2};
    EXPECT_DOUBLE_EQ(dntklSphereCalculation::EdgeCandidate(behindA, behindB, p, n), -2.0);
}

/// A start facet facing +z at the origin and one other facet, in one connected body.
struct Pair {
    dntklLibBody body{0, 0};
    dntklLibFacet* start;
    dntklLibFacet* other;

    Pair(const double (&a)[3], const double (&b)[3], const double (&c)[3]) {
        dntklLibFace* face = body.CreateFace(0, 0);
        start = face->CreateFacet(body.AddVertex(-0.1, -0.1, 0, 0), body.AddVertex(0.2, -0.1, 0, 0),
                                  body.AddVertex(-0.1, 0.2, 0, 0), 0, 0);
        start->ComputeNormal();
        other = face->CreateFacet(body.AddVertex(a[0], a[1], a[2], 0), body.AddVertex(b[0], b[1], b[2], 0),
                                  body.AddVertex(c[0], c[1], c[2], 0), 1, 0);
        other->ComputeNormal();
        body.BuildConnectivity();
    }
};

TEST(SphereCalculation, ContactFollowsTheRegionOfTheTouchingPoint) {
    struct Case {
        const char* name;
        double a[3], b[3], c[3];
        bool contact;
        double radius;
    };
    const Case cases[] = {
        {"facing facet over the centroid", {-1, -1, 2}, {-1, 1, 2}, {1, -1, 2}, true, 1.0},
        {"shifted beyond an edge", {1, -1, 2}, {1, 1, 2}, {3, -1, 2}, true, 1.25},
        {"beyond a corner", {1, 1, 2}, {1, 3, 2}, {3, 1, 2}, true, 1.5},
        {"behind the start plane", {-1, -1, -2}, {-1, 1, -2}, {1, -1, -2}, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair(c.a, c.b, c.c);
        double radius = -7;
        dntklSphereCalculation calculation(pair.start, pair.other);
        ASSERT_EQ(calculation.ContactRadius(radius), c.contact);
        if (c.contact) {
            EXPECT_NEAR(radius, c.radius, 1e-9);
        }
        EXPECT_EQ(pair.other->GetSphereCandidate(), c.contact ? radius : -2.0);
    }
}

// The in-plane answer for a candidate square to an axis: wherever it decides, the point-in-triangle test
// answers the same, across the bands about each edge where the test's margins and its angle sum turn,
// off the plane by rounding and beyond it, on slivers and on triangles far from the origin; the
// four-wide form answers as the other everywhere.
TEST(FlatTriangle, DecidesOnlyAsThePointInTriangleTestAnswers) {
    struct Flat {
        const char* name;
        double a[2], b[2], c[2], z;
    };
    const Flat triangles[] = {
        {"lower half of a square", {37.2, 81.6}, {37.6, 81.6}, {37.6, 82.0}, 4.0},
        {"upper half of a square", {37.2, 81.6}, {37.6, 82.0}, {37.2, 82.0}, 4.0},
        {"upper half turned the other way", {37.2, 81.6}, {37.2, 82.0}, {37.6, 82.0}, 0.0},
        {"scalene", {-3.0, 1.0}, {2.5, 0.2}, {0.7, 4.1}, -12.5},
        {"obtuse", {0.0, 0.0}, {10.0, 0.0}, {9.0, 0.3}, 1.0},
        {"sliver", {0.0, 0.0}, {10.0, 0.0}, {5.0, 1e-7}, 1.0},
        {"tiny, far out", {150.0001, 150.0}, {150.0002, 150.0}, {150.0001, 150.0001}, 150.0},
        {"large", {-50.0, -40.0}, {60.0, -35.0}, {0.0, 70.0}, 3.0},
    };
    std::mt19937_64 draws(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int compared = 0, decided = 0, squareCompared = 0, squareDecided = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
        for (const Flat& t : triangles) {
            double a[3], b[3], c[3];
            a[axis] = b[axis] = c[axis] = t.z;
            a[u] = t.a[0], a[v] = t.a[1], b[u] = t.b[0], b[v] = t.b[1], c[u] = t.c[0], c[v] = t.c[1];
            double exact[6];
            dntkl::TriangleBox(a, b, c, exact);
            // The candidate's box as a ray run keeps it: widened by the test's tolerance, rounded out.
            float box[6];
            for (int i = 0; i < 3; ++i) {
                box[i] = std::nextafter(static_cast<float>(exact[i] - 2e-5), -INFINITY);
                box[i + 3] = std::nextafter(static_cast<float>(exact[i + 3] + 2e-5), INFINITY);
            }
            const double* corners[4] = {a, b, c, a};
            const double size =
                std::max(exact[3] - exact[0], std::max(exact[4] - exact[1], exact[5] - exact[2]));
            std::vector<std::array<double, 3>> points;
            for (int n = 0; n < 3000; ++n) {
                std::array<double, 3> q;
                for (int i = 0; i < 3; ++i)
                    q[i] = box[i] + unit(draws) * (static_cast<double>(box[i + 3]) - box[i]);
                q[axis] = t.z;
                points.push_back(q);
            }
            // About each edge, at distances across the bands, in the triangle's size.
            for (int k = 0; k < 3; ++k)
                for (double f : {-0.05, -0.02, -0.011, -0.01, -0.009, -0.004, -0.0025, -1e-6, 0.0, 1e-6,
                                 0.0025, 0.004, 0.009, 0.01, 0.011, 0.02, 0.05})
                    for (double along : {0.01, 0.3, 0.5, 0.97}) {
                        const double* s0 = corners[k];
                        const double* s1 = corners[k + 1];
                        const double eu = s1[u] - s0[u], ev = s1[v] - s0[v];
                        const double length = std::hypot(eu, ev);
                        const double area = (b[u] - a[u]) * (c[v] - a[v]) - (b[v] - a[v]) * (c[u] - a[u]);
                        // The outward normal in the plane, for either orientation.
                        const double sign = area > 0 ? 1.0 : -1.0;
                        std::array<double, 3> q;
                        q[axis] = t.z;
                        q[u] = s0[u] + along * eu + sign * f * size * ev / length;
                        q[v] = s0[v] + along * ev - sign * f * size * eu / length;
                        points.push_back(q);
                    }
            for (auto q : points)
                for (double off : {0.0, 1e-13, -1e-10, 1e-8, 3e-6}) {
                    double h[3] = {q[0], q[1], q[2]};
                    h[axis] = t.z + off;
                    if (!dntkl::FloatBoxHolds(box, h))
                        continue;
                    const int side = dntklFlatTriangleSide(box, h, a, b, c, axis);
                    if (dntkl::HasFourWideDoubles()) {
                        ASSERT_EQ(dntklFlatTriangleSideWide(box, h, a, b, c, axis), side) << t.name;
                    }
                    ++compared;
                    const bool square = t.name[0] == 'l' || t.name[0] == 'u';
                    squareCompared += square && off == 0.0;
                    if (side < 0)
                        continue;
                    ++decided;
                    squareDecided += square && off == 0.0;
                    ASSERT_EQ(side, dntkl::IsPointInTriangle(h, a, b, c))
                        << t.name << " on axis " << axis << " at " << h[0] << ", " << h[1] << ", " << h[2];
                }
            // Corners not flat to the bit: always left to the test.
            double lifted[3] = {c[0], c[1], c[2]};
            lifted[axis] = std::nextafter(t.z, INFINITY);
            const double centre[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3,
                                      (a[2] + b[2] + c[2]) / 3};
            EXPECT_EQ(dntklFlatTriangleSide(box, centre, a, b, lifted, axis), -1) << t.name;
        }
    }
    // It decides most points on the plane of a square's halves, the faces it serves.
    EXPECT_GT(decided, 0);
    EXPECT_GT(squareDecided, squareCompared * 4 / 5);
}

} // namespace
