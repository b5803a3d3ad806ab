// The planar mesher, the triangle subdivision and the surface mesh refinement.
#include "thickness/section/dnmshTriangulation2d.h"
#include "thickness/section/dntklSurfaceRefinement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Adds up the Corner flags, so the sum is a head count only while each flag is 0 or 1. The callers
// expect 0, which also requires that no flag is set at all.
int CountCorners(const dnmshTriangulation2d& mesh) {
    int corners = 0;
    for (const dnmshPoint2d* p : mesh.GetPoints())
        corners += p->Corner;
    return corners;
}

TEST(Mesher, AUnitSquareGivesTwoTrianglesAndNoEnclosingPoints) {
    dnmshTriangulation2d mesh;
    // Five points go in and four are counted: the last lies 1e-6 away from (1, 1) in x and y and
    // is merged with it, so the match is by tolerance and not by exact equality.
    const double square[] = {0, 0, 1, 0, 1, 1, 0, 1, 1.000001, 1.000001}; // the last repeats a corner
    mesh.AddOuterLoop(square, 5);
    EXPECT_EQ(mesh.GetOuterLoopCount(), 4);
    EXPECT_EQ(mesh.Generate(2.0, 0.0), 0);
    // With four boundary points and none inside, a triangulation has 4 - 2 = 2 triangles. The size
    // factor of 2.0 is large enough that no edge is cut.
    EXPECT_EQ(mesh.GetTriangles().size(), 2u);
    EXPECT_EQ(mesh.GetPoints().size(), 4u);
    EXPECT_EQ(CountCorners(mesh), 0);
    for (const dnmshTriangle2d* t : mesh.GetTriangles())
        EXPECT_GT(t->SignedArea(), 0.0);
    double bounds[4];
    mesh.GetBounds(bounds);
    // The expected maximum is the coordinate of the repeated point, not 1, so the bounds still
    // cover a point that the loop does not count as a corner.
    EXPECT_EQ(bounds[2], 1.000001);
}

TEST(Mesher, EdgesAreCutAtTheirTenthsAndAClockwiseLoopIsTurned) {
    dnmshTriangulation2d mesh;
    // Run in this order the square has a negative signed area. The checks for positive triangle
    // areas below hold only if the loop is reversed before meshing.
    const double clockwise[] = {0, 0, 0, 10, 10, 10, 10, 0};
    mesh.AddOuterLoop(clockwise, 4);
    ASSERT_EQ(mesh.Generate(0.1, 0.0), 0);
    int boundary = 0;
    for (const dnmshPoint2d* p : mesh.GetPoints())
        boundary += p->Boundary;
    // The factor 0.1 on a side of 10 gives h = 1, so the boundary holds 4 corners plus 4 * 9 = 36
    // cut points. Taken as a plain length, 0.1 would cut each side into 100 pieces.
    EXPECT_EQ(boundary, 40); // 9 new points on each side of 10 h
    double area = 0.0;
    for (const dnmshTriangle2d* t : mesh.GetTriangles()) {
        EXPECT_GT(t->SignedArea(), 0.0);
        area += t->SignedArea();
    }
    // Since each area is positive, nothing can cancel out in the sum: a gap would bring it below
    // 100 and an overlap would push it above.
    EXPECT_NEAR(area, 100.0, 1e-9);
}

TEST(Mesher, NoTriangleIsLeftInAHole) {
    dnmshTriangulation2d mesh;
    const double outer[] = {0, 0, 10, 0, 10, 10, 0, 10};
    const double hole[] = {3, 3, 7, 3, 7, 7, 3, 7}; // counter-clockwise: turned round
    mesh.AddOuterLoop(outer, 4);
    // One hole is announced first, then its loop is entered under index 0.
    mesh.SetHoleCount(1);
    mesh.AddHoleLoop(hole, 4, 0);
    ASSERT_EQ(mesh.Generate(0.2, 0.0), 0);
    ASSERT_FALSE(mesh.GetTriangles().empty());
    double area = 0.0;
    for (const dnmshTriangle2d* t : mesh.GetTriangles()) {
        double x = 0, y = 0;
        t->Centroid(x, y);
        // The centroid is enough to place a triangle here: if the hole's edges are kept, a
        // triangle lies wholly inside or wholly outside the hole.
        EXPECT_FALSE(x > 3 && x < 7 && y > 3 && y < 7) << x << "," << y;
        area += t->SignedArea();
    }
    // The outer square has area 100 and the hole 4 * 4 = 16, which leaves 84. This also catches
    // triangles missing around the hole, which the centroid check would not notice.
    EXPECT_NEAR(area, 84.0, 1e-9);
    EXPECT_EQ(CountCorners(mesh), 0);

    // Refine changes the mesh that Generate left behind, so the hole has to stay empty after it as
    // well. Only the centroids are checked again, not the area or the triangle count.
    mesh.Refine();
    for (const dnmshTriangle2d* t : mesh.GetTriangles()) {
        double x = 0, y = 0;
        t->Centroid(x, y);
        EXPECT_FALSE(x > 3 && x < 7 && y > 3 && y < 7) << x << "," << y;
    }
}

TEST(Mesher, SubdivisionCutsEdgesIntoWholePieces) {
    struct Case {
        const char* name;
        double corners[6];
        double maximum;
        // A triangle count of 0 means that no exact number is set. The checks below then want an
        // empty list if only the 3 corners remain, and more than 4 triangles otherwise.
        size_t triangles, points;
    };
    // An edge gets its length divided by the maximum, rounded down, as its number of pieces. Thus
    // 1.5 stays whole, and 2.5 becomes two pieces of 1.25, each longer than the maximum. In the
    // last case the edges 4, 4 and 5.66 give 4 + 4 + 5 = 13 pieces, hence 13 points, all on the
    // boundary.
    const Case cases[] = {
        {"all edges short", {0, 0, 1.5, 0, 0.5, 1}, 1.0, 0, 3},
        {"2.5 with maximum 1 is cut in two", {0, 0, 2.5, 0, 1.25, 1}, 1.0, 2, 4},
        {"every edge cut", {0, 0, 4, 0, 0, 4}, 1.0, 0, 13},
    };
    for (const Case& c : cases) {
        dnmshTriangleSubdivision mesh;
        mesh.AddOuterLoop(c.corners, 3);
        EXPECT_EQ(mesh.Generate(0.1, c.maximum, 1), 0) << c.name;
        EXPECT_EQ(mesh.GetPoints().size(), c.points) << c.name;
        if (c.triangles)
            EXPECT_EQ(mesh.GetTriangles().size(), c.triangles) << c.name;
        else if (c.points == 3)
            EXPECT_TRUE(mesh.GetTriangles().empty()) << c.name;
        else
            EXPECT_GT(mesh.GetTriangles().size(), 4u) << c.name;
    }
}

// Builds a counter-clockwise loop that alternates between radius 0.3 * scale at even indices and
// scale at odd ones. The number of points must be even, or two inner points meet where the loop
// closes. Twelve points make six spikes.
std::vector<double> Star(int points, double scale) {
    std::vector<double> star;
    for (int i = 0; i < points; ++i) {
        const double r = scale * (i % 2 ? 1.0 : 0.3), a = 2.0 * 3.14159265358979 * i / points;
        star.insert(star.end(), {r * std::cos(a), r * std::sin(a)});
    }
    return star;
}

TEST(Mesher, ABoundaryEdgeThatCannotBeKeptFailsAndClearsTheMesh) {
    dnmshTriangulation2d large;
    const std::vector<double> big = Star(12, 1.0);
    large.AddOuterLoop(big.data(), 12);
    EXPECT_EQ(large.Generate(2.0, 0.0), 0);
    // The 12 corners are the only points, so there are 12 - 2 = 10 triangles.
    EXPECT_EQ(large.GetTriangles().size(), 10u);
    // A hundred times smaller, no flip can make triangles of area above 1e-5: an edge stays missing.
    dnmshTriangulation2d small;
    const std::vector<double> tiny = Star(12, 0.01);
    small.AddOuterLoop(tiny.data(), 12);
    // The star's area is 12 * 0.5 * 0.3 * sin(30 degrees) = 0.9 at scale 1 and 9e-5 at scale 0.01.
    // Shared among ten triangles that is 9e-6 on average, below the 1e-5 limit, so at least one
    // needed triangle is refused. A result other than 0 must leave neither points nor triangles
    // behind.
    EXPECT_EQ(small.Generate(2.0, 0.0), 3001);
    EXPECT_TRUE(small.GetTriangles().empty());
    EXPECT_TRUE(small.GetPoints().empty());
}

// A star-shaped hole whose edges cross the triangles made before it: the walk along each edge
// adds points where it crosses, then moves them back onto the edge's start, so the hole keeps
// its own points and edges.
// A hole whose edges cross the triangles made before it: the walk along each edge adds points
// where it crosses, then moves them back onto the edge's start, so that the hole keeps its own
// points and edges and nothing else is left on it.
TEST(Mesher, PointsAddedAlongAHoleEdgeAreCollapsedAgain) {
    for (const int n : {5, 7, 12}) {
        dnmshTriangulation2d mesh;
        const double outer[] = {-10, -10, 10, -10, 10, 10, -10, 10};
        std::vector<double> hole;
        for (int i = 0; i < n; ++i) {
            // The offset of 0.3 radians keeps the hole's corners off the axes and diagonals of the
            // outer square for each n used here.
            const double a = 0.3 + 2.0 * 3.14159265358979 * i / n;
            hole.insert(hole.end(), {6.0 * std::cos(a), 6.0 * std::sin(a)});
        }
        mesh.AddOuterLoop(outer, 4);
        mesh.SetHoleCount(1);
        mesh.AddHoleLoop(hole.data(), n, 0);
        ASSERT_EQ(mesh.Generate(2.0, 0.0), 0) << n;
        // Four outer corners and n hole corners: a point left over from the walk along an edge
        // would raise this count.
        EXPECT_EQ(mesh.GetPoints().size(), 4u + n) << n;
        double area = 0.0;
        for (const dnmshTriangle2d* t : mesh.GetTriangles()) {
            EXPECT_GT(t->SignedArea(), 0.0) << n;
            area += t->SignedArea();
        }
        // A regular n-gon of radius 6 has area n * 0.5 * 36 * sin(2 pi / n). For n = 12 that is
        // 108, so 292 of the 400 remain.
        EXPECT_NEAR(area, 400.0 - n * 18.0 * std::sin(2.0 * 3.14159265358979 / n), 1e-9) << n;
        for (int i = 0; i < n; ++i) {
            const dnmshPoint2d a(hole[2 * i], hole[2 * i + 1], 0);
            // The index wraps round, so the last edge runs from corner n - 1 back to corner 0.
            const dnmshPoint2d b(hole[2 * ((i + 1) % n)], hole[2 * ((i + 1) % n) + 1], 0);
            bool edge = false;
            for (const dnmshTriangle2d* t : mesh.GetTriangles()) {
                int found = 0;
                for (const dnmshPoint2d* v : t->V)
                    found += v->Equals(&a) || v->Equals(&b);
                // Two matching corners mean that the triangle has a-b as one of its sides. The
                // test above for positive area rules out a triangle that matches one point twice.
                edge = edge || found == 2;
            }
            EXPECT_TRUE(edge) << n << " hole edge " << i;
        }
    }
}

// Points holds x, y, z in a row for each vertex, and Triangles holds three vertex indices for each
// face.
dntklTriangleSoup Soup(std::vector<double> points, std::vector<int> triangles) {
    dntklTriangleSoup soup;
    soup.Points = std::move(points);
    soup.Triangles = std::move(triangles);
    return soup;
}

TEST(SurfaceRefinement, SplitsAtOneAndAQuarterTheTargetAndWeldsCloseVertices) {
    struct Case {
        const char* name;
        dntklTriangleSoup soup;
        double target;
        int vertices, triangles;
    };
    // The limit itself counts as too long: at target 1 an edge of 1.25 is split, giving one new
    // vertex and two triangles, while 1.2 stays. In the last case vertices 3 and 5 lie 5e-7 from
    // vertices 1 and 2, so six vertices become four and the two faces share an edge.
    const Case cases[] = {
        {"short edges", Soup({0, 0, 0, 1, 0, 0, 0.5, 0.8, 0}, {0, 1, 2}), 2.0, 3, 1},
        {"1.25 L is split", Soup({0, 0, 0, 1.25, 0, 0, 0.625, 0.3, 0}, {0, 1, 2}), 1.0, 4, 2},
        {"1.2 L is not", Soup({0, 0, 0, 1.2, 0, 0, 0.6, 0.3, 0}, {0, 1, 2}), 1.0, 3, 1},
        {"a vertex repeated within 1e-6 is welded",
         Soup({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 5e-7, 1, 1, 0, 0, 1, 5e-7}, {0, 1, 2, 3, 4, 5}), 5.0, 4, 2},
    };
    for (const Case& c : cases) {
        dntklTriangleSoup out;
        testing::internal::CaptureStdout();
        const int result = RefineSurface(c.soup, c.target, 0, out);
        // The capture ends before the ASSERT, which may leave the test early. Google Test allows
        // one stdout capture at a time, so one left open would break the next test that starts
        // another.
        testing::internal::GetCapturedStdout();
        // RefineSurface reports success with 1, whereas Generate in the mesher reports it with 0.
        ASSERT_EQ(result, 1) << c.name;
        EXPECT_EQ(out.GetVertexCount(), c.vertices) << c.name;
        EXPECT_EQ(out.GetTriangleCount(), c.triangles) << c.name;
    }
}

TEST(SurfaceRefinement, BrokenSurfacesFail) {
    struct Case {
        const char* name;
        dntklTriangleSoup soup;
        double target;
    };
    // In the two edge cases the order of indices matters. Faces 0-1-2 and 1-0-3 run their common
    // edge in opposite directions, as neighbours must, so there only the third face breaks the
    // rule. Faces 0-1-2 and 0-1-3 both run it from 0 to 1.
    const Case cases[] = {
        {"no triangles", Soup({0, 0, 0}, {}), 1.0},
        {"target below 1e-6", Soup({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}), 1e-7},
        {"a repeated vertex", Soup({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 1}), 1.0},
        {"a third face on an edge",
         Soup({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1}, {0, 1, 2, 1, 0, 3, 0, 1, 4}), 1.0},
        {"a shared edge run the same way", Soup({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -1, 0}, {0, 1, 2, 0, 1, 3}),
         1.0},
        {"an index outside the vertices", Soup({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 3}), 1.0},
    };
    for (const Case& c : cases) {
        dntklTriangleSoup out;
        testing::internal::CaptureStdout();
        EXPECT_EQ(RefineSurface(c.soup, c.target, 0, out), 0) << c.name;
        testing::internal::GetCapturedStdout();
        // A failed run must also hand back a result without triangles, so a caller does not see a
        // half-refined surface.
        EXPECT_EQ(out.GetTriangleCount(), 0) << c.name;
    }
}

TEST(SurfaceRefinement, ATenthOfSliversReleasesFeaturesAndRefinesAgain) {
    std::vector<double> points;
    std::vector<int> triangles;
    // The triangles stand 10 apart and share no vertex, and their edges are far below the target
    // of 5. Nothing is split, so the ten faces and the one sliver stay the same from run to run.
    for (int i = 0; i < 10; ++i) {
        const double x = 10.0 * i;
        const double top = i == 0 ? 0.01 : 0.8; // the first one is a sliver
        points.insert(points.end(), {x, 0, 0, x + 1, 0, 0, x + 0.5, top, 0});
        triangles.insert(triangles.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    }
    dntklTriangleSoup out;
    testing::internal::CaptureStdout();
    ASSERT_EQ(RefineSurface(Soup(points, triangles), 5.0, 0, out), 1);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Total faces: 10 Slivers: 1(10.000000 %)"), std::string::npos) << printed;
    // Each run prints its level line once, so counting that text counts the runs: the first one
    // and one after each release.
    size_t runs = 0;
    for (size_t at = printed.find("Refinement level 0"); at != std::string::npos;
         at = printed.find("Refinement level 0", at + 1))
        ++runs;
    EXPECT_EQ(runs, 3u); // 0.1 stays above 0.05 after the 5-degree and the 10-degree release
    EXPECT_EQ(out.GetTriangleCount(), 10);
}

} // namespace
