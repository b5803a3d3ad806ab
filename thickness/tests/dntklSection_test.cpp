// Section edges, rectangles, the 2D grid, section loops and their assembly, and section faces.
#include "MeshFixtures.h"

#include "thickness/index/dntkl2DGrid.h"
#include "thickness/index/dntklRectangle.h"
#include "thickness/model/dntklEdge.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklOperationParams.h"
#include "thickness/ops/dntklSession.h"
#include "thickness/section/dntklSectionAssembly.h"
#include "thickness/section/dntklSectionFace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

dntklPoint P(double x, double y) {
    return {x, y, 0.0};
}

TEST(SectionEdge, LinesFeetIntersectionsAndBisectors) {
    const dntklEdge horizontal(P(0, 0), P(4, 0), 0);
    EXPECT_EQ(horizontal.A(), 0.0);
    EXPECT_EQ(horizontal.B(), 1.0);
    EXPECT_EQ(horizontal.C(), 0.0);
    struct Case {
        dntklPoint point;
        int onSegment, onLine;
    };
    // The second point tells the two tests apart: x = 5 is on the line through the edge but past
    // its end at x = 4.
    for (const Case& c : {Case{P(2, 0), 1, 1}, Case{P(5, 0), 0, 1}, Case{P(2, 1), 0, 0}}) {
        EXPECT_EQ(horizontal.ContainsOnSegment(c.point), c.onSegment) << c.point.x << "," << c.point.y;
        EXPECT_EQ(horizontal.ContainsOnLine(c.point), c.onLine) << c.point.x << "," << c.point.y;
    }

    const dntklEdge vertical(P(1, 1), P(1, 5), 1);
    EXPECT_EQ(vertical.A(), 1.0);
    EXPECT_EQ(vertical.B(), 0.0);
    EXPECT_EQ(vertical.C(), -1.0);
    // Dropping (4, 3) onto the line x = 1 keeps y and lands on (1, 3), three units away.
    const dntklPoint foot = vertical.FootOfPerpendicular(P(4, 3));
    EXPECT_DOUBLE_EQ(foot.x, 1.0);
    EXPECT_DOUBLE_EQ(foot.y, 3.0);
    EXPECT_DOUBLE_EQ(foot.z, 0.0);
    EXPECT_DOUBLE_EQ(vertical.DistanceToLine(P(4, 3)), 3.0);

    double x = 0, y = 0;
    // These edges are built from line coefficients instead of end points: 1, 0, -1 is x - 1 = 0
    // and 0, 1, -2 is y - 2 = 0, so they meet at (1, 2). The next pair, y = 0 and y = 4, is
    // parallel and answers 0.
    EXPECT_EQ(dntklEdge(1, 0, -1, 0).Intersect(dntklEdge(0, 1, -2, 0), x, y), 1);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 2.0);
    EXPECT_EQ(dntklEdge(0, 1, 0, 0).Intersect(dntklEdge(0, 1, -4, 0), x, y), 0);

    dntklEdge first, second;
    const dntklEdge yAxis(P(0, 0), P(0, 3), 2);
    // The result is the number of bisectors. Crossing lines have two, at right angles to each
    // other, which the zero dot product below checks. Parallel lines have only the one halfway
    // between them.
    EXPECT_EQ(horizontal.Bisectors(yAxis, first, second), 2);
    for (const dntklEdge* b : {&first, &second}) {
        // Absolute values are compared because either bisector may come first and a line's
        // coefficients may have either sign.
        EXPECT_NEAR(std::fabs(b->A()), std::fabs(b->B()), 1e-12); // +-45 degrees
        EXPECT_NEAR(b->C(), 0.0, 1e-12);                          // through the origin
    }
    EXPECT_NEAR(first.A() * second.A() + first.B() * second.B(), 0.0, 1e-12);
    const dntklEdge four(P(0, 4), P(4, 4), 3);
    dntklEdge middle;
    EXPECT_EQ(horizontal.Bisectors(four, middle, second), 1);
    EXPECT_NEAR(-middle.C() / middle.B(), 2.0, 1e-12); // y = 2
    EXPECT_NEAR(middle.A(), 0.0, 1e-12);

    // Both ends lie at z = 0.5, and unlike the edges in the plane z = 0 this one reads back zero
    // for all its line coefficients.
    const dntklEdge lifted(0, 0, 0.5, 1, 1, 0.5, 4);
    EXPECT_EQ(lifted.A(), 0.0);
    EXPECT_EQ(lifted.B(), 0.0);
    EXPECT_EQ(lifted.C(), 0.0);
    dntklEdge failed(P(0, 0), P(1, 0), 5);
    // A negative value is stored as -1, the mark that the section tests below read as not
    // measured.
    failed.SetValue(-2.0);
    EXPECT_EQ(failed.GetValue(), -1.0);
}

TEST(Rectangle, SegmentOverlap) {
    const dntklRectangle r(P(0, 0), P(4, 2));
    struct Case {
        const char* name;
        dntklPoint a, b;
        int overlaps;
    };
    // The two corner cases both have boxes that overlap the rectangle's, so a box test alone could
    // not separate them. At x = 0 the first segment is at y = 1.5 and enters, while the second is
    // at y = 2.5, above the top at 2. Running along a side counts as overlap.
    const Case cases[] = {
        {"inside", P(1, 0.5), P(3, 1.5), 1},
        {"crossing with both ends outside", P(-1, 1), P(5, 1), 1},
        {"top-left corner region", P(-1, 0.5), P(1, 2.5), 1},
        {"near the corner but outside", P(-1, 1.5), P(0.5, 3), 0},
        {"beside", P(5, -1), P(5, 3), 0},
        {"along the bottom side beyond both ends", P(-1, 0), P(5, 0), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.OverlapsSegment(dntklEdge(c.a, c.b, 0)), c.overlaps) << c.name;
}

TEST(Grid2D, CellsLookupAndRangeQuery) {
    dntkl2DGrid grid(dntklRectangle(P(0, 0), P(20, 5)));
    EXPECT_DOUBLE_EQ(grid.GetCellSize(), 0.5);
    EXPECT_EQ(grid.GetColumnCount(), 40);
    EXPECT_EQ(grid.GetRowCount(), 10);
    int column = -1, row = -1;
    // 1.5 / 0.5 is exactly 3, and a point on a border belongs to the lower cell, here 2. The point
    // at 0 shows that the first border does not step down to -1.
    grid.FindCell(P(1.5, 0.2), column, row); // on the border of columns 2 and 3
    EXPECT_EQ(column, 2);
    grid.FindCell(P(0.0, 0.2), column, row);
    EXPECT_EQ(column, 0);
    grid.FindCell(P(-7.0, 99.0), column, row); // outside: the nearest border cell
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 9);
    EXPECT_EQ(grid.GetCell(40, 0), nullptr);
    EXPECT_NE(grid.GetCell(39, 9), nullptr);

    // 23.5 units in cells of 1 need 24 columns, so a part cell at the end is a whole column.
    dntkl2DGrid raised(dntklRectangle(P(0, 0), P(23.5, 10)));
    EXPECT_DOUBLE_EQ(raised.GetCellSize(), 1.0);
    EXPECT_EQ(raised.GetColumnCount(), 24);

    // A diagonal whose box spans cells it does not pass through is registered only where it runs.
    const dntklEdge diagonal(P(0.1, 0.1), P(1.4, 0.4), 0);
    const dntklConcavePointOrEdge item(&diagonal);
    grid.AddEdgeItem(&item);
    std::vector<const dntklConcavePointOrEdge*> found;
    // The edge runs from x = 0.1 to 1.4 below y = 0.5, which is columns 0, 1 and 2 of row 0. The
    // query answers the item once for each of those cells, so a caller has to expect repeats. The
    // smaller box below touches column 0 only.
    grid.CollectInBox(dntklRectangle(P(0, 0), P(1.49, 0.49)), found);
    EXPECT_EQ(found.size(), 3u);
    found.clear();
    grid.CollectInBox(dntklRectangle(P(0.05, 0.05), P(0.1, 0.1)), found);
    EXPECT_EQ(found.size(), 1u);
}

// Lists the corners counterclockwise and does not repeat the first one. The closing side exists
// only through the closed flag, so with closed set to 0 the loop has three sides.
std::unique_ptr<dntklSectionLoop> Square(double x0, double y0, double size, int closed = 1) {
    auto loop = std::make_unique<dntklSectionLoop>();
    loop->AddPoint(x0, y0, 0);
    loop->AddPoint(x0 + size, y0, 0);
    loop->AddPoint(x0 + size, y0 + size, 0);
    loop->AddPoint(x0, y0 + size, 0);
    loop->SetClosed(closed);
    return loop;
}

TEST(SectionLoop, DensifyKeepsTheEndsOfAnOpenLoopAndClosesAClosedOne) {
    dntklSectionLoop open;
    open.AddPoint(0, 0, 0);
    open.AddPoint(10, 0, 0);
    open.AddPoint(20, 0, 0);
    // Each side is 10 long and gets one new point, set 4 back from the side's end: 10 - 4 = 6 and
    // 20 - 4 = 16. The original points stay where they are.
    open.Densify(4.0);
    const double expected[] = {0, 6, 10, 16, 20};
    ASSERT_EQ(open.GetPointCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(open.GetPoint(i).x, expected[i]);

    std::unique_ptr<dntklSectionLoop> closed = Square(0, 0, 10);
    closed->Densify(4.0);
    EXPECT_EQ(closed->GetPointCount(), 8);        // each side gets one point, the closing one included
    EXPECT_DOUBLE_EQ(closed->LastPoint().y, 4.0); // the closing side reads (0, 10), (0, 4), (0, 0)

    std::unique_ptr<dntklSectionLoop> simple = Square(0, 0, 10);
    simple->Densify(1.0);
    // The points added along the straight sides go again and the four corners remain.
    simple->Simplify(0.01);
    EXPECT_EQ(simple->GetPointCount(), 4);
}

TEST(SectionLoop, NestingMakesRingFacesAndIslandFaces) {
    dntklLibBody body(0, 0);
    dntklOwnedLoopList loops;
    // The island comes before the loops around it, so the nesting cannot rely on outer loops being
    // listed first.
    loops.Add(Square(3, 3, 4));  // island inside the hole
    loops.Add(Square(0, 0, 10)); // outer
    loops.Add(Square(2, 2, 6));  // hole
    loops.Add(Square(20, 0, 5)); // a separate outline
    const double normal[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
    NestLoops(loops, normal, origin);
    // A parent is the nearest enclosing loop: the island lies inside both the hole and the outer
    // square, but belongs to the hole. The loops keep their places in the list.
    EXPECT_EQ(loops.Get(2)->GetParent(), loops.Get(1));
    EXPECT_EQ(loops.Get(0)->GetParent(), loops.Get(2));
    // Needs the parents set by NestLoops. It takes the loops out of the list, so pointers have to
    // be fetched from the faces afterwards.
    body.BuildSectionFaces(normal, loops);
    EXPECT_EQ(loops.GetCount(), 0);
    ASSERT_EQ(body.GetSectionFaceCount(), 3);
    EXPECT_EQ(body.GetSectionFace(0)->GetInnerLoopCount(), 1); // the ring
    EXPECT_EQ(body.GetSectionFace(0)->GetId(), 0);
    EXPECT_EQ(body.GetSectionFace(1)->GetInnerLoopCount(), 0); // the separate outline
    EXPECT_EQ(body.GetSectionFace(1)->GetId(), 1);
    EXPECT_EQ(body.GetSectionFace(2)->GetInnerLoopCount(), 0); // the island, a face of the next pass
    // Ids start again at 0 in each pass, so two faces of one body can share an id. The island is
    // told apart by its box, whose lowest x is 3.
    EXPECT_EQ(body.GetSectionFace(2)->GetId(), 0);
    EXPECT_DOUBLE_EQ(body.GetSectionFace(2)->GetOuterLoop()->GetBox()[0], 3.0);
}

/// The crossing facets of a plane, as the k-d tree grid hands them to the assembly.
struct Cut {
    // The members are initialised in the order declared, and each uses the one before it, so they
    // must not be reordered.
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* body = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    Cut(double x, double y, double z, double edge) {
        // The facets have to be in the body before the grid is built over them.
        AddBoxSides(*body, x, y, z, edge);
        body->BuildKdTreeGrid();
    }
    ~Cut() { dntklDestroySession(handle); }
    // Goes through each facet of the body instead of asking the grid, and appends to the list
    // without clearing it. The list holds pointers to facets that stay with the body.
    void Crossing(const double* point, const double* normal, dntklPtrList<dntklLibFacet>& list) const {
        for (int f = 0; f < body->GetFaceCount(); ++f)
            for (int i = 0; i < body->GetFace(f)->GetFacetCount(); ++i)
                if (body->GetFace(f)->GetFacet(i)->CrossesPlane(point, normal))
                    list.Append(body->GetFace(f)->GetFacet(i));
    }
};

TEST(SectionAssembly, APlaneThroughAClosedBoxGivesOneClosedLoop) {
    Cut cut(100, 50, 2, 5);
    const double s = std::sqrt(0.5);
    struct Case {
        const char* name;
        double point[3], normal[3];
    };
    // The box is meshed with an edge length of 5, so x = 47.3 misses the vertices and x = 50 runs
    // along facet edges. The slanted plane is x + y = 75, which passes through mesh vertices such
    // as (50, 25).
    const Case cases[] = {
        {"between the vertices", {47.3, 25, 1}, {1, 0, 0}},
        {"containing facet edges", {50, 25, 1}, {1, 0, 0}},
        {"through a mesh vertex", {50, 25, 1}, {s, s, 0}},
    };
    for (const Case& c : cases) {
        double normal[3] = {c.normal[0], c.normal[1], c.normal[2]};
        // Sections stay on the body from one cut to the next, and the face count of 1 below holds
        // only if they are cleared.
        cut.body->ClearSections();
        ASSERT_EQ(cut.body->CutSection(c.point, normal), 0) << c.name;
        ASSERT_EQ(cut.body->GetSectionFaceCount(), 1) << c.name;
        const dntklSectionFace* face = cut.body->GetSectionFace(0);
        EXPECT_EQ(face->GetOuterLoop()->IsClosed(), 1) << c.name;
        EXPECT_EQ(face->GetInnerLoopCount(), 0) << c.name;
        EXPECT_GE(face->GetOuterLoopPointCount(), 4) << c.name;
        // The three cases cut the same body, so the marks on its facets must be back at 0 after
        // each cut.
        for (int f = 0; f < cut.body->GetFaceCount(); ++f)
            for (int i = 0; i < cut.body->GetFace(f)->GetFacetCount(); ++i)
                ASSERT_EQ(cut.body->GetFace(f)->GetFacet(i)->GetVisitedMark(), 0) << c.name;
    }
}

TEST(SectionAssembly, DuplicateOutlinesAreKeptOnceAndStraightLoopsDropped) {
    Cut cut(10, 10, 2, 2.5);
    double point[3] = {5, 5, 1}, normal[3] = {0, 1, 0};
    dntklPtrList<dntklLibFacet> crossing;
    cut.Crossing(point, normal, crossing);
    dntklOwnedLoopList loops;
    auto copy = std::make_unique<dntklSectionLoop>(); // the same outline, handed in beforehand
    // The plane y = 5 cuts the 10 by 10 by 2 box in a rectangle with x from 0 to 10 and z from 0
    // to 2, given here by its corners alone.
    const double outline[4][3] = {{0, 5, 0}, {10, 5, 0}, {10, 5, 2}, {0, 5, 2}};
    for (const auto& p : outline)
        copy->AddPoint(p[0], p[1], p[2]);
    copy->SetClosed(1);
    loops.Add(std::move(copy));
    auto straight = std::make_unique<dntklSectionLoop>();
    // Three points in a row enclose no area, so this loop is dropped although it is marked closed.
    for (int i = 0; i < 3; ++i)
        straight->AddPoint(20 + i, 30, 0);
    straight->SetClosed(1);
    loops.Add(std::move(straight));
    // Three outlines are in play: the copy, the straight one and the one assembled from the
    // facets. One is left, and the test does not ask which of the two equal ones it is.
    EXPECT_EQ(AssembleSectionLoops(point, normal, crossing, loops), 0);
    ASSERT_EQ(loops.GetCount(), 1);
    EXPECT_EQ(loops.Get(0)->IsClosed(), 1);
}

TEST(SectionFace, AcrossThePlateTheLongEdgesMeasureTheWallAndTheShortOnesTheWidth) {
    Cut cut(100, 50, 2, 5);
    // The first run measures with rays and the second with circles. Clearing the sections gives
    // each run fresh, unmeasured edges.
    for (int circles = 0; circles <= 1; ++circles) {
        cut.body->ClearSections();
        double point[3] = {47.3, 25, 1}, normal[3] = {1, 0, 0};
        ASSERT_EQ(cut.body->CutSection(point, normal), 0);
        ASSERT_EQ(cut.body->GetSectionFaceCount(), 1);
        dntklSectionFace* face = cut.body->GetSectionFace(0);
        EXPECT_EQ(face->MeasureSection(nullptr, circles, 1.0), 0);
        const dntklSectionLoop* loop = face->GetOuterLoop();
        ASSERT_GT(loop->GetEdgeCount(), 4);
        for (int e = 0; e < loop->GetEdgeCount(); ++e) {
            const dntklEdge* edge = loop->GetEdge(e);
            // The short sides are 2 long, so none of their edges can exceed 2.5, and the length
            // alone tells which side an edge is on.
            const double length = Distance(edge->GetStart(), edge->GetEnd());
            // A ray across the short side runs the plate's width; a circle there is held by the walls.
            const double expected = length > 2.5 || circles ? 2.0 : 50.0;
            EXPECT_NEAR(edge->GetValue(), expected, 1e-6) << "edge " << e << " circles " << circles;
        }
        if (circles)
            continue;
        // The first point lies on the long side at z = 0, the second halfway up the short side at
        // y = 0. They find edges with different values only in the ray run, which is why the
        // circle run stops above.
        const double nearLong[3] = {47.3, 20, 0}, nearShort[3] = {47.3, 0, 1};
        const dntklEdge* found = dntklNearestSectionEdge(cut.handle, nearLong);
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->GetValue(), 2.0, 1e-6);
        found = dntklNearestSectionEdge(cut.handle, nearShort);
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->GetValue(), 50.0, 1e-6);
    }
    double u = 0, v = 0;
    const double somewhere[3] = {1, 2, 3};
    // The face has been measured but not meshed here, and both coordinates come back as -1.
    cut.body->GetSectionFace(0)->LocateInPlane(somewhere, u, v);
    EXPECT_EQ(u, -1.0);
    EXPECT_EQ(v, -1.0);
}

TEST(SectionFace, CancellingLeavesTheRemainingEdgesUnmeasured) {
    Cut cut(100, 50, 2, 5);
    double point[3] = {47.3, 25, 1}, normal[3] = {1, 0, 0};
    ASSERT_EQ(cut.body->CutSection(point, normal), 0);
    dntklSectionFace* face = cut.body->GetSectionFace(0);
    // A lambda without captures is needed for a plain function pointer, so the counter has to be
    // static. It is set to 0 separately because a static keeps its value if the test runs again in
    // the same process.
    static int calls;
    calls = 0;
    // The callback answers 1 to go on and 0 to cancel, so the third call stops the work. The first
    // edge is measured by then and the last still has its initial -1.
    face->MeasureSection([](int, int) { return ++calls < 3 ? 1 : 0; }, 0, 1.0);
    const dntklSectionLoop* loop = face->GetOuterLoop();
    EXPECT_GT(loop->GetEdge(0)->GetValue(), 0.0);
    EXPECT_EQ(loop->GetEdge(loop->GetEdgeCount() - 1)->GetValue(), -1.0);
}

double FacetArea(const dntklSectionFace& face) {
    double area = 0.0;
    for (int i = 0; i < face.GetFacetCount(); ++i)
        area += face.GetFacet(i)->GetArea();
    return area;
}

TEST(SectionFace, MeshingCoversTheSectionWithFacetsNumberedAfterTheBodys) {
    struct Case {
        const char* name;
        bool refine;
    };
    for (const Case& c : {Case{"prepared", true}, Case{"triangulated", false}}) {
        Cut cut(100, 50, 2, 5);
        double point[3] = {47.3, 25, 1}, normal[3] = {1, 0, 0};
        ASSERT_EQ(cut.body->CutSection(point, normal), 0);
        dntklSectionFace* face = cut.body->GetSectionFace(0);
        // Keeps what the meshing prints out of the test's output. The capture ends before the
        // first assertion, so a failure cannot leave it switched on.
        testing::internal::CaptureStdout();
        const int result = c.refine ? face->PrepareSection(0.05) : face->TriangulateSection(0.05);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(result, 0) << c.name;
        ASSERT_GT(face->GetFacetCount(), 0) << c.name;
        // The section is 50 wide and 2 high, so the facets must add up to 100 without gaps or
        // overlaps that change the sum.
        EXPECT_NEAR(FacetArea(*face), 100.0, 1e-6) << c.name;
        // The body's facets are numbered from 0, so the first free id equals their count.
        EXPECT_EQ(face->GetFacet(0)->GetId(), cut.body->GetTotalFacetCount()) << c.name;
        EXPECT_DOUBLE_EQ(face->GetMeshSize(), 0.05) << c.name;
        for (int i = 0; i < face->GetFacetCount(); ++i) {
            const double* n = face->GetFacet(i)->Normal();
            // The plane's normal is along x; the facets may face either way, hence the absolute
            // value.
            EXPECT_NEAR(std::fabs(n[0]), 1.0, 1e-9) << c.name;
            EXPECT_EQ(face->GetFacet(i)->GetLibVertices()[0]->GetFacetCount() > 0, true) << c.name;
        }
        const double centre[3] = {47.3, 25, 1};
        EXPECT_NE(dntklNearestSectionFacet(cut.handle, centre), nullptr) << c.name;
        double u = 0, v = 0;
        face->LocateInPlane(centre, u, v);
        if (!c.refine) {
            // A value from 0 to 1 also rules out the -1 that a face without facets gives.
            EXPECT_GE(u, 0.0);
            EXPECT_LE(u, 1.0);
        }
    }
}

/// Writes the face's record followed by a marker and answers the file, rewound.
std::FILE* Written(dntklSectionFace& face, int type) {
    // The caller has to close the file. The marker stands directly behind the record, so reading
    // it back shows whether the reader stopped at the record's exact end.
    std::FILE* file = std::tmpfile();
    EXPECT_EQ(face.WriteSectionRecord(file, type, 1.0), 1);
    const std::int32_t marker = 0x5eC7;
    std::fwrite(&marker, sizeof marker, 1, file);
    std::rewind(file);
    return file;
}

TEST(SectionFace, RecordsReadBackInEverySessionType) {
    Cut cut(100, 50, 2, 5);
    double point[3] = {47.3, 25, 1}, normal[3] = {1, 0, 0};
    ASSERT_EQ(cut.body->CutSection(point, normal), 0);
    dntklSectionFace* face = cut.body->GetSectionFace(0);
    face->MeasureSection(nullptr, 0, 1.0);
    ASSERT_EQ(face->TriangulateSection(0.5), 0);
    for (int type = 0; type <= 2; ++type) {
        std::FILE* file = Written(*face, type);
        // The copy has the same body and normal as the written face but starts without loops or
        // facets.
        dntklSectionFace copy(0, cut.body, normal);
        int counter = 0;
        ASSERT_EQ(copy.ReadSectionRecord(file, type, 0.5, counter), 1) << "type " << type;
        // The arrays are written in every type, so the record ends where the reader stops.
        std::int32_t marker = 0;
        ASSERT_EQ(std::fread(&marker, sizeof marker, 1, file), 1u) << "type " << type;
        EXPECT_EQ(marker, 0x5eC7) << "type " << type;
        EXPECT_EQ(copy.GetOuterLoopPointCount(), face->GetOuterLoopPointCount()) << "type " << type;
        // Only type 2 turns the stored arrays into facets; the other types read past them. The
        // counter goes up by one for each facet made.
        EXPECT_EQ(copy.GetFacetCount(), type == 2 ? face->GetFacetCount() : 0) << "type " << type;
        EXPECT_EQ(counter, type == 2 ? face->GetFacetCount() : 0) << "type " << type;
        // In a type 1 record each edge brings its measured value along, so the values match
        // without measuring again.
        if (type == 1) {
            const dntklSectionLoop* loop = copy.GetOuterLoop();
            for (int e = 0; e < loop->GetEdgeCount(); ++e)
                EXPECT_EQ(loop->GetEdge(e)->GetValue(), face->GetOuterLoop()->GetEdge(e)->GetValue());
        }
        std::fclose(file);
    }
}

TEST(SectionFace, AnOpenLoopKeepsEveryPointInAType1Record) {
    dntklLibBody body(0, 0);
    const double normal[3] = {0, 0, 1};
    dntklSectionFace face(0, &body, normal);
    auto open = std::make_unique<dntklSectionLoop>();
    // The points (0, 0), (1, 1) and (2, 4) are not in one line, and the last has a y of its own to
    // look for.
    for (double x : {0.0, 1.0, 2.0})
        open->AddPoint(x, x * x, 0);
    // The edges have to exist before values can be set on them. Three open points give two edges.
    open->BuildEdges();
    for (int e = 0; e < open->GetEdgeCount(); ++e)
        open->GetEdge(e)->SetValue(3.0);
    // The face takes over the loop, so the smart pointer has to let go of it.
    face.SetOuterLoop(open.release());
    std::FILE* file = Written(face, 1);
    // A 12-byte face header, a 12-byte loop header and three entries of 40 bytes, 144 in all.
    unsigned char bytes[12 + 12 + 3 * 40];
    ASSERT_EQ(std::fread(bytes, 1, sizeof bytes, file), sizeof bytes);
    double last[4];
    // The third entry starts at 24 + 80 = 104, and its four doubles start 8 bytes in: x, y, z and
    // the edge's value. No edge starts at the last point of an open loop, so its value is -1
    // although both edges hold 3.
    std::memcpy(last, bytes + 24 + 2 * 40 + 8, sizeof last);
    EXPECT_EQ(last[0], 2.0); // the loop's last point
    EXPECT_EQ(last[3], -1.0);
    std::rewind(file);
    dntklSectionFace copy(0, &body, normal);
    int counter = 0;
    ASSERT_EQ(copy.ReadSectionRecord(file, 1, 1.0, counter), 1);
    ASSERT_EQ(copy.GetOuterLoopPointCount(), 3);
    EXPECT_EQ(copy.GetOuterLoop()->LastPoint().y, 4.0);
    EXPECT_EQ(copy.GetOuterLoop()->IsClosed(), 0);
    std::fclose(file);
}

TEST(SectionFace, ADamagedRecordFailsAndLeavesTheFaceAlone) {
    Cut cut(100, 50, 2, 5);
    double point[3] = {47.3, 25, 1}, normal[3] = {1, 0, 0};
    ASSERT_EQ(cut.body->CutSection(point, normal), 0);
    dntklSectionFace* face = cut.body->GetSectionFace(0);
    ASSERT_EQ(face->TriangulateSection(0.5), 0);
    std::FILE* file = Written(*face, 2);
    std::fseek(file, 0, SEEK_END);
    // Leaves out the four bytes of the marker, so the last byte kept is the record's own.
    const long size = std::ftell(file) - 4;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    std::rewind(file);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    struct Case {
        const char* name;
        size_t keep;
        size_t patchAt;
        std::int32_t patch;
    };
    // The facets follow the 12-byte header and the vertices of 24 bytes each.
    const size_t firstFacet = 12 + static_cast<size_t>(face->GetVertexCount()) * 24;
    // Each case gives the bytes to keep, then where to write which value. Keeping 40 bytes of
    // facets ends 8 bytes into the second one. An id of 1 << 20 is far above the vertex count, and
    // 1 << 28 elements need gigabytes that the file does not have.
    const Case cases[] = {
        {"cut in the facet array", firstFacet + 40, 0, 0},
        {"cut in the loop records", bytes.size() - 10, 0, 0},
        {"a vertex id out of range", bytes.size(), firstFacet + 4, 1 << 20},
        {"a negative loop count", bytes.size(), 0, -1},
        {"counts beyond the file", bytes.size(), 4, 1 << 28},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> damaged(bytes.begin(), bytes.begin() + static_cast<long>(c.keep));
        // Both being 0 means no patch. Testing the offset alone would skip the negative loop
        // count, which is written at offset 0.
        if (c.patchAt || c.patch)
            std::memcpy(damaged.data() + c.patchAt, &c.patch, sizeof c.patch);
        std::FILE* in = std::tmpfile();
        std::fwrite(damaged.data(), 1, damaged.size(), in);
        std::rewind(in);
        dntklSectionFace copy(0, cut.body, normal);
        int counter = 0;
        EXPECT_EQ(copy.ReadSectionRecord(in, 2, 0.5, counter), 0) << c.name;
        // These are the values of a newly made face, so a read that fails late, in the loop
        // records, must not leave earlier parts behind.
        EXPECT_EQ(copy.GetOuterLoop(), nullptr) << c.name;
        EXPECT_EQ(copy.GetFacetCount(), 0) << c.name;
        EXPECT_EQ(copy.GetMeshSize(), -1.0) << c.name;
        std::fclose(in);
    }
}

TEST(SectionFace, TheSectionRoutineWalksTheSectionFacets) {
    Cut cut(100, 50, 2, 5);
    double point[3] = {47.3, 25, 1}, normal[3] = {1, 0, 0};
    ASSERT_EQ(cut.body->CutSection(point, normal), 0);
    dntklSectionFace* face = cut.body->GetSectionFace(0);
    ASSERT_EQ(face->TriangulateSection(0.05), 0);
    dntklOperationParams params;
    ASSERT_EQ(dntklRunOperation(cut.handle, &params, dntklSectionThicknessOp, 0, 0, nullptr, nullptr), 0);
    int analysed = 0;
    // A facet counts as analysed once its value is no longer -1, and the total has to reach the
    // facet count, so none may be skipped.
    for (int i = 0; i < face->GetFacetCount(); ++i)
        analysed += face->GetFacet(i)->GetValue() != -1.0;
    EXPECT_EQ(analysed, face->GetFacetCount());
}

} // namespace
