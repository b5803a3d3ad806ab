// Sheets from chains, tolerant chains, curve construction and projection, and stitching, on the
// host's modeler (behind a counting double where a test needs to see or change a host answer).
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MilCurveChains.h"
#include "MIL/KV/modeler.h"
#include "MIL/KV/tests/ForwardingModeler.h"
#include "MIL/MilComList.h"
#include "host/api/IModeler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace mdl_test;
using mil_test::ForwardingModeler;

/// A MIL_MODELER over a counting double that is the process-wide modeler while it lives.
struct SheetModeler {
    // Any earlier process-wide modeler is released before the double takes its place. The double's
    // creation reference is dropped last, once modeler and the process-wide slot have been given
    // it, so host is a borrowed pointer from then on.
    SheetModeler() : host(new ForwardingModeler), modeler(host) {
        MIL_MODELER::ReleaseProcessModeler();
        mil_attach_process_modeler(host, nullptr);
        host->Release();
    }
    // Empties the process-wide slot so that the next test does not inherit this double and its
    // answers.
    ~SheetModeler() { MIL_MODELER::ReleaseProcessModeler(); }
    ForwardingModeler* host;
    MIL_MODELER modeler;

    // The creation result is not checked here, so a failed segment shows up only in the test that
    // uses the curve.
    MDLCurve Segment(const mil_vector& a, const mil_vector& b) const {
        MDLCurve segment;
        MIL_MODELER::CreateLineSegment(a, b, &segment);
        return segment;
    }
    /// Segments around the closed polygon.
    std::vector<MDLCurve> Sides(const std::vector<mil_vector>& corners) const {
        std::vector<MDLCurve> sides;
        // The modulo closes the polygon: with three corners the last side runs from corner 2 back
        // to corner 0.
        for (size_t i = 0; i < corners.size(); ++i)
            sides.push_back(Segment(corners[i], corners[(i + 1) % corners.size()]));
        return sides;
    }
    // The circle lies in a plane with normal z, and at must be a point on it, at distance radius
    // from centre.
    MDLCurve Circle(const mil_vector& centre, double radius, const mil_vector& at) const {
        MDLCurve circle;
        modeler.CreateCircleAtPoint(&circle, centre, {0, 0, 1}, radius, at);
        return circle;
    }
};

/// A right triangle of area 1e-4.
const std::vector<mil_vector> kTriangle = {{0, 0, 0}, {0.02, 0, 0}, {0, 0.01, 0}};

// Adds up all faces, so for a body with several faces this is the whole surface, not the area of
// one side.
double Area(const MDLBody& body) {
    double area = 0.0;
    for (const MDLFace& face : Faces(body))
        area += face.GetArea().value;
    return area;
}

/// The raw curves of holders.
std::vector<ICurve*> Raw(const std::vector<MDLCurve>& curves) {
    // The pointers are borrowed, so the vector of holders must stay alive as long as the result is
    // used.
    std::vector<ICurve*> raw;
    for (const MDLCurve& c : curves)
        raw.push_back(c.Get());
    return raw;
}

mil_com_list ListOf(const std::vector<MDLCurve>& curves) {
    mil_com_list list;
    for (const MDLCurve& c : curves)
        list.Add(c.Get());
    return list;
}

TEST(ModelerSheets, PolygonTablesOfATriangle) {
    // For n = 3 there are 1 body, 2 shells, 2 faces, 3 edges and 3 vertices, 2n + 5 = 11 entries.
    // The relations are 2 to shells, 2 to faces, 3 edges for each of 2 faces and 2 vertices for
    // each of 3 edges, 4n + 4 = 16.
    int types[11], parents[16], children[16], senses[16];
    ASSERT_TRUE(mil_sheet_topology_polygon(3, types, parents, children, senses));
    using namespace kv::host;
    const int expectedTypes[11] = {kTopologyBody,   kTopologyShell,  kTopologyShell, kTopologyFace,
                                   kTopologyFace,   kTopologyEdge,   kTopologyEdge,  kTopologyEdge,
                                   kTopologyVertex, kTopologyVertex, kTopologyVertex};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(types[i], expectedTypes[i]) << i;
    // Relations 0 to 3 link body, shells and faces, so 4 is the first that ties a face to an edge:
    // face 3 to edge 5, along its curve.
    EXPECT_EQ(parents[4], 3);
    EXPECT_EQ(children[4], 5);
    EXPECT_EQ(senses[4], kTopologyWithCurve);
    // The second face starts at the last edge, 7, and takes it against the curve. The two faces
    // walk the same edges in opposite directions.
    EXPECT_EQ(parents[7], 4);
    EXPECT_EQ(children[7], 7);
    EXPECT_EQ(senses[7], kTopologyAgainstCurve);
    // The last relation closes the ring: edge 7 ends at vertex 8, the first one. Links from edges
    // to vertices carry no sense.
    EXPECT_EQ(parents[15], 7);
    EXPECT_EQ(children[15], 8);
    EXPECT_EQ(senses[15], kTopologyNoSense);
    // A single closed curve needs just six entries. The last of its relations runs against the
    // curve, like the second face of the polygon.
    int count = 0, relations = 0, t[6], p[6], c[6], s[6];
    EXPECT_TRUE(mil_sheet_topology_single(&count, &relations, t, p, c, s));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(s[5], kTopologyAgainstCurve);
}

TEST(ModelerSheets, ChainsOfLinesAndCirclesMakeSheetsOneLineDoesNot) {
    SheetModeler pm;
    const std::vector<mil_vector> corners = kTriangle;
    const std::vector<MDLCurve> sides = pm.Sides(corners);
    // raw points into sides, which is why sides is a named local and not a temporary.
    const std::vector<ICurve*> raw = Raw(sides);
    const mil_vector up = {0, 0, 1};
    MDLBody sheet;
    // Each construction gives the triangle's one-faced sheet.
    pm.modeler.CreateSheetFromCurveChain(&sheet, 3, raw.data(), corners.data(), up);
    ASSERT_NE(sheet.Get(), nullptr);
    EXPECT_EQ(Faces(sheet).size(), 1u);
    // The legs are 0.02 and 0.01, so the area is 0.02 * 0.01 / 2 = 1e-4.
    EXPECT_NEAR(Area(sheet), 1e-4, 1e-12);
    pm.modeler.CreateTrimmedPlaneSheet(&sheet, 3, raw.data(), corners.data(), up);
    EXPECT_NEAR(Area(sheet), 1e-4, 1e-12);
    pm.modeler.CreatePlanarSheetFromChain(&sheet, 3, raw.data(), corners.data(), up);
    EXPECT_NEAR(Area(sheet), 1e-4, 1e-12);
    pm.modeler.CreateTrimmedPlaneSheetRobust(&sheet, 3, raw.data(), corners.data(), up);
    EXPECT_NEAR(Area(sheet), 1e-4, 1e-12);

    // One line bounds nothing; one circle gives its disc, even seen along a tilted normal.
    pm.modeler.CreateTrimmedPlaneSheet(&sheet, 1, raw.data(), corners.data(), up);
    EXPECT_EQ(sheet.Get(), nullptr);
    pm.modeler.CreatePlanarSheetFromChain(&sheet, 1, raw.data(), corners.data(), up);
    EXPECT_EQ(sheet.Get(), nullptr);
    const MDLCurve circle = pm.Circle({0, 0, 0}, 0.01, {0.01, 0, 0});
    ICurve* one[1] = {circle.Get()};
    // A closed curve has no corners, so its single chain point is simply a point on the circle.
    const mil_vector at[1] = {{0.01, 0, 0}};
    pm.modeler.CreateTrimmedPlaneSheet(&sheet, 1, one, at, up);
    ASSERT_NE(sheet.Get(), nullptr);
    // Pi * 0.01 * 0.01 is about 3.14159e-4.
    EXPECT_NEAR(Area(sheet), 3.14159265358979e-4, 1e-9);
    // The disc stays in the circle's own plane. Flattened along this normal, 45 degrees off, the
    // area would shrink to about 2.2e-4.
    pm.modeler.CreateDiscSheetFromCircle(&sheet, one, at, {0, 1, 1});
    ASSERT_NE(sheet.Get(), nullptr);
    EXPECT_NEAR(Area(sheet), 3.14159265358979e-4, 1e-9);

    // The polygon front end: two lines and an arc bulging out of the square's side.
    const std::vector<mil_vector> square = {{0, 0, 0}, {0.01, 0, 0}, {0.01, 0.01, 0}, {0, 0.01, 0}};
    // All four sides are straight, so the expected area is the plain square, 0.01 * 0.01 = 1e-4.
    const int kinds[4] = {MIL_SEGMENT_LINE, MIL_SEGMENT_LINE, MIL_SEGMENT_LINE, MIL_SEGMENT_LINE};
    pm.modeler.CreateSheetFromPolygon(&sheet, 4, square.data(), up, kinds, nullptr, nullptr, true, nullptr,
                                      nullptr, nullptr, nullptr);
    ASSERT_NE(sheet.Get(), nullptr);
    EXPECT_NEAR(Area(sheet), 1e-4, 1e-12);
    // One unknown kind among valid ones refuses the whole polygon. It is not skipped or treated as
    // a line.
    const int bad[4] = {MIL_SEGMENT_LINE, MIL_SEGMENT_LINE, 3, MIL_SEGMENT_LINE}; // 3 is no segment kind
    pm.modeler.CreateSheetFromPolygon(&sheet, 4, square.data(), up, bad, nullptr, nullptr, true, nullptr,
                                      nullptr, nullptr, nullptr);
    EXPECT_EQ(sheet.Get(), nullptr);
}

TEST(ModelerSheets, ATwoFacedResultWithAnotherFaceCountIsRefused) {
    SheetModeler pm;
    const std::vector<mil_vector> corners = kTriangle;
    const std::vector<MDLCurve> sides = pm.Sides(corners);
    const std::vector<ICurve*> raw = Raw(sides);
    // The host answers a block (six faces) for the tables.
    pm.host->topology_answer = [](IBody2** body) {
        MDLBody block = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
        *body = block.Get();
        block->AddRef();
        return S_OK;
    };
    MDLBody sheet;
    pm.modeler.CreateSheetFromCurveChain(&sheet, 3, raw.data(), corners.data(), {0, 0, 1});
    // The one call proves that the null result comes from refusing the host's body, not from
    // giving up before asking, and that no second attempt follows.
    EXPECT_EQ(pm.host->Calls("CreateBodyFromTopology"), 1);
    EXPECT_EQ(sheet.Get(), nullptr);
}

TEST(ModelerSheets, ChainPointsOfEdgeChainsAndSheetsFromEdges) {
    SheetModeler pm;
    const std::vector<MDLFace> faces = Faces(BlockAt(0, 0, 0.01, 0.01, 0.02, 0.01));
    MDLFace top;
    // The block's top is at z = 0.01. The side faces start at z = 0, so a low z above 0.0099
    // matches the top face alone.
    for (const MDLFace& face : faces)
        if (face.GetBox().value.z.low > 0.0099)
            top = face;
    ASSERT_NE(top.Get(), nullptr);
    mil_com_list loop;
    top.GetEdges(&loop);
    ASSERT_EQ(loop.GetCount(), 4);
    std::vector<mil_vector> points(6);
    ASSERT_TRUE(MIL_MODELER::GetEdgeChainPoints(loop, points.data(), false));
    mil_com_list open;
    for (int i = 0; i < 3; ++i)
        open.Add(loop.GetAt(i));
    // The nines mark slots that were never written. Three open edges must fill slots 0 to 3 and
    // leave slot 4 alone.
    std::vector<mil_vector> openPoints(6, {9, 9, 9});
    ASSERT_TRUE(MIL_MODELER::GetEdgeChainPoints(open, openPoints.data(), false));
    EXPECT_NE(openPoints[3].x, 9); // n + 1 points for three open edges
    EXPECT_EQ(openPoints[4].x, 9);

    MDLBody sheet;
    // The closed loop bounds the whole top face, 0.01 * 0.02 = 2e-4.
    pm.modeler.CreateSheetFromEdges(&sheet, loop, nullptr, 0, {0, 0, 1}, false, false, false);
    ASSERT_NE(sheet.Get(), nullptr);
    EXPECT_NEAR(Area(sheet), 2e-4, 1e-12);
    // The fourth side is missing, and with the first flag set the gap is closed by a straight
    // line. The missing side was straight too, so the area is again 2e-4.
    pm.modeler.CreateSheetFromEdges(&sheet, open, nullptr, 0, {0, 0, 1}, true, false, false);
    ASSERT_NE(sheet.Get(), nullptr);
    EXPECT_NEAR(Area(sheet), 2e-4, 1e-12);

    // Two edges whose free ends are 5e-5 apart close with no line: no sheet.
    const MDLCurve a = pm.Segment({0, 0, 0}, {0.01, 0, 0}), b = pm.Segment({0.01, 0, 0}, {5e-5, 0.00001, 0});
    IBody2* made = nullptr;
    IDispatch* both[2] = {a.Get(), b.Get()};
    // The edges must belong to a body, so the two segments first become a wire. made is released
    // once wire holds the body.
    ASSERT_EQ(pm.host->CreateBodyFromCurves(2, both, 0, &made), S_OK);
    MDLBody wire(made);
    made->Release();
    mil_com_list edges;
    wire.GetAllEdges(&edges);
    ASSERT_EQ(edges.GetCount(), 2);
    // The result must be null even though sheet still holds the rectangle from the call before.
    pm.modeler.CreateSheetFromEdges(&sheet, edges, nullptr, 0, {0, 0, 1}, false, true, false);
    EXPECT_EQ(sheet.Get(), nullptr);
}

TEST(ModelerSheets, ThreeCoEdgesOfASquareFaceCloseIntoItsSheet) {
    SheetModeler pm;
    MDLFace top;
    for (const MDLFace& face : Faces(BlockAt(0, 0, 0.01, 0.01, 0.02, 0.01)))
        if (face.GetBox().value.z.low > 0.0099)
            top = face;
    ASSERT_NE(top.Get(), nullptr);
    mil_com_list loop, three;
    mil_loop_coedges(top.GetFirstLoop().value, &loop);
    ASSERT_EQ(loop.GetCount(), 4);
    // Three of the four coedges leave one straight side open, which the call has to supply itself.
    for (int i = 0; i < 3; ++i)
        three.Add(loop.GetAt(i));
    const mil_vector nowhere = {1, 1, 1};
    MDLBody sheet;
    pm.modeler.CreateSheetFromCoEdgeChain(&sheet, three, false, 0, nowhere, true, 1);
    ASSERT_NE(sheet.Get(), nullptr);
    EXPECT_EQ(Faces(sheet).size(), 1u);
    // The full 0.01 * 0.02 shows that the added side joins the free ends. A sheet cut off anywhere
    // else would have another area.
    EXPECT_NEAR(Area(sheet), 2e-4, 1e-12);
    // The whole loop is no chain.
    pm.modeler.CreateSheetFromCoEdgeChain(&sheet, loop, false, 0, nowhere, true, 1);
    EXPECT_EQ(sheet.Get(), nullptr);
}

TEST(ModelerSheets, PiecesTheHostCannotTrimBecomeSplinesThroughTheirTessellation) {
    SheetModeler pm;
    const std::vector<mil_vector> corners = kTriangle;
    const std::vector<MDLCurve> sides = pm.Sides(corners);
    const std::vector<ICurve*> raw = Raw(sides);
    // The second chain point lies 3e-6 off both lines that meet there: the host cannot trim them.
    std::vector<mil_vector> off = corners;
    // Corner 1 moves from (0.02, 0) to (0.02, 3e-6), so neither side that should end there passes
    // through it exactly.
    off[1].y += 3e-6;
    MDLBody sheet;
    pm.modeler.CreatePlanarSheetFromChain(&sheet, 3, raw.data(), off.data(), {0, 0, 1});
    ASSERT_NE(sheet.Get(), nullptr);
    // The corner moved parallel to the side on x = 0, so base 0.01 and height 0.02 still give
    // 1e-4. The tolerance is wider than for the exact triangle because the replaced sides are
    // approximations.
    EXPECT_NEAR(Area(sheet), 1e-4, 1e-10);
    // A bow tie crosses itself: the host's check refuses the sheet.
    const std::vector<mil_vector> bow = {{0, 0, 0}, {0.01, 0.01, 0}, {0.01, 0, 0}, {0, 0.01, 0}};
    const std::vector<MDLCurve> crossing = pm.Sides(bow);
    const std::vector<ICurve*> crossed = Raw(crossing);
    pm.modeler.CreatePlanarSheetFromChain(&sheet, 4, crossed.data(), bow.data(), {0, 0, 1});
    EXPECT_EQ(sheet.Get(), nullptr);
}

TEST(ModelerChains, ARectangleInAnyOrderAndDirectionGathersIntoOneClosedChain) {
    SheetModeler pm;
    const double w = 0.02, h = 0.01;
    // Top, bottom, left, right; the left side reversed and its lower end 1e-6 short.
    const std::vector<MDLCurve> curves = {pm.Segment({w, h, 0}, {0, h, 0}), pm.Segment({0, 0, 0}, {w, 0, 0}),
                                          pm.Segment({0, 1e-6, 0}, {0, h, 0}),
                                          pm.Segment({w, 0, 0}, {w, h, 0})};
    mil_list pool;
    for (const MDLCurve& c : curves)
        pool.Add(new mil_chain_item(c.Get()));
    mil_curve_chain chain;
    // Gather moves items from the pool into the chain as their ends match. An empty pool therefore
    // means that all four were used, whatever their order or direction.
    ASSERT_TRUE(chain.Gather(&pool));
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(chain.Items().GetCount(), 4);
    // The chain counts as closed although one corner still has a gap of 1e-6. Closing that gap is
    // left to Fit.
    EXPECT_EQ(chain.IsClosed(), 1);
    // Fit changes the items' ends, so the exact corner can be checked only after it.
    ASSERT_TRUE(chain.Fit());
    // The short side was cut to the exact corner.
    int atCorner = 0;
    for (int i = 0; i < chain.Items().GetCount(); ++i) {
        auto* item = static_cast<mil_chain_item*>(const_cast<mil_list&>(chain.Items()).GetAt(i));
        // The filter selects ends at the lower left corner: x is 0 and y is below 0.005, which
        // leaves out the upper corner at y = 0.01. Without the fit one of them would have y = 1e-6
        // and miss the 1e-12 limit.
        for (const mil_vector& p : {item->start, item->end})
            if (std::fabs(p.x) < 1e-9 && p.y < h / 2) {
                EXPECT_LT(std::fabs(p.y), 1e-12);
                ++atCorner;
            }
    }
    // Two sides meet at the corner, the bottom and the left one. The count also keeps the loop
    // from passing without having checked anything.
    EXPECT_EQ(atCorner, 2);
    MDLBody sheet;
    chain.CreateSheet(&sheet, {0, 0, 1});
    ASSERT_NE(sheet.Get(), nullptr);
    EXPECT_NEAR(Area(sheet), w * h, 1e-12);

    mil_com_list bodies;
    // The same unsorted curves go in directly here, and this one call has to do the gathering,
    // fitting and sheet building.
    EXPECT_TRUE(pm.modeler.CreateSheetsFromCurves(ListOf(curves), mil_zero_vector, {0, 0, 1}, &bodies));
    EXPECT_EQ(bodies.GetCount(), 1);
}

TEST(ModelerChains, TwoLoopsGiveTwoSheetsAndASingleOpenSplineIsClosed) {
    SheetModeler pm;
    std::vector<MDLCurve> curves;
    // The triangles start at x = 0 and x = 0.05 and are 0.01 wide, so a clear gap of 0.04 keeps
    // their ends from matching each other.
    for (double x : {0.0, 0.05}) {
        const std::vector<mil_vector> c = {{x, 0, 0}, {x + 0.01, 0, 0}, {x, 0.01, 0}};
        // Each segment runs backwards, from corner 1 to 0, then 2 to 1, then 0 to 2, so the list
        // order is the reverse of the running order.
        for (int i = 0; i < 3; ++i)
            curves.push_back(pm.Segment(c[(i + 1) % 3], c[i]));
    }
    mil_com_list bodies;
    ASSERT_TRUE(pm.modeler.CreateSheetsFromCurves(ListOf(curves), mil_zero_vector, {0, 0, 1}, &bodies));
    EXPECT_EQ(bodies.GetCount(), 2);

    // An open wavy spline around three quarters of a turn closes onto its start.
    std::vector<mil_vector> points;
    // Thirteen points cover angles from 0 to 270 degrees. The first is (0.01, 0) and the last,
    // where the wave peaks at r = 0.013, is (0, -0.013), so the ends are about 0.016 apart before
    // the fit.
    for (int k = 0; k <= 12; ++k) {
        const double a = 1.5 * 3.14159265358979 * k / 12, r = 0.01 * (1 + 0.3 * std::sin(3 * a));
        points.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    MDLCurve spline;
    const int n = int(points.size());
    pm.modeler.CreateSplineThroughPoints(&spline, &n, points.data());
    ASSERT_NE(spline.Get(), nullptr);
    mil_list pool;
    pool.Add(new mil_chain_item(spline.Get()));
    mil_curve_chain chain;
    // The item is put in directly, without Gather, so closing the spline is entirely up to Fit.
    chain.SetItems(pool, 1);
    ASSERT_TRUE(chain.Fit());
    auto* item = static_cast<mil_chain_item*>(const_cast<mil_list&>(chain.Items()).GetAt(0));
    double t0 = 0, t1 = 0;
    bool closed = false;
    // The ends are evaluated on the curve itself. The item's stored start and end could agree
    // while the geometry was still open.
    item->curve.GetEndParams(&t0, &t1, &closed, nullptr);
    mil_vector a{}, b{};
    item->curve.Evaluate(t0, &a, nullptr);
    item->curve.Evaluate(t1, &b, nullptr);
    EXPECT_LT(mil_vector_distance(&a, &b), 1e-9);
}

TEST(ModelerChains, CircleThroughPointsRefusesCollinearPoints) {
    mil_vector centre{}, axis{};
    double radius = 0;
    // Points on one line have no circle through them, and the call reports that by returning
    // false.
    EXPECT_FALSE(
        mil_circle_through_points(nullptr, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, &centre, &axis, &radius));
    // Nearly collinear: the bisectors do not meet within the layer's tolerance.
    EXPECT_FALSE(
        mil_circle_through_points(nullptr, {0, 0, 0}, {1, 1e-13, 0}, {2, 0, 0}, &centre, &axis, &radius));
    // The points lie on the unit circle about the origin. Taken in this order they turn
    // counterclockwise, which is why the axis comes out as +z and not -z.
    ASSERT_TRUE(
        mil_circle_through_points(nullptr, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, &centre, &axis, &radius));
    EXPECT_NEAR(radius, 1.0, 1e-12);
    EXPECT_NEAR(centre.x, 0.0, 1e-12);
    EXPECT_NEAR(axis.z, 1.0, 1e-12);
}

TEST(ModelerCurves, ProjectionsOntoAPlane) {
    SheetModeler pm;
    // A semicircle through (0, 0.01) above the plane z = 0.
    MDLCurve arc;
    // Counterclockwise about z, the arc goes from (0.01, 0) over (0, 0.01) to (-0.01, 0), all at
    // height 0.005.
    pm.modeler.CreateArc(&arc, {0, 0, 0.005}, {0, 0, 1}, 0.01, {0.01, 0, 0.005}, {-0.01, 0, 0.005});
    ASSERT_NE(arc.Get(), nullptr);
    MDLCurve projected;
    ASSERT_EQ(pm.modeler.ProjectCurveOntoPlane(arc, {0, 0, 0}, {0, 0, 1}, &projected), 1);
    double t0 = 0, t1 = 0;
    projected.GetEndParams(&t0, &t1, nullptr, nullptr);
    mil_vector m{};
    // The middle parameter lands at the top of the semicircle. A straight line between the
    // projected ends would give y = 0 there, so this shows that the shape survived.
    projected.Evaluate((t0 + t1) / 2, &m, nullptr);
    EXPECT_NEAR(m.y, 0.01, 1e-6);
    EXPECT_NEAR(m.z, 0.0, 1e-12);

    // A segment along the normal collapses; a line whose ends meet does not project either.
    const MDLCurve upright = pm.Segment({0, 0, 0}, {0, 0, 0.01});
    EXPECT_EQ(pm.modeler.ProjectCurveOntoPlane(upright, {0, 0, 0}, {0, 0, 1}, &projected), 0);
    // Dropping z takes this segment from about 0.0141 long to 0.01, the distance between its ends
    // in the plane.
    const MDLCurve slanted = pm.Segment({0, 0, 0.01}, {0.01, 0, 0.02});
    ASSERT_EQ(pm.modeler.ProjectCurveOntoPlane(slanted, {0, 0, 0}, {0, 0, 1}, &projected), 1);
    projected.GetEndParams(&t0, &t1, nullptr, nullptr);
    EXPECT_NEAR(projected.GetLength(t0, t1).value, 0.01, 1e-9);

    // Short segments only between 1e-4 and 1e-3.
    MDLCurve piece;
    // 0.002 is too long and 5e-5 too short, while 5e-4 lies within the range.
    EXPECT_FALSE(MIL_MODELER::CreateShortLineSegment({0, 0, 0}, {0.002, 0, 0}, &piece));
    EXPECT_FALSE(MIL_MODELER::CreateShortLineSegment({0, 0, 0}, {5e-5, 0, 0}, &piece));
    EXPECT_TRUE(MIL_MODELER::CreateShortLineSegment({0, 0, 0}, {5e-4, 0, 0}, &piece));
}

TEST(ModelerCurves, LinesAndArcsTakeTheirBSplineForm) {
    SheetModeler pm;
    const MDLCurve line = pm.Segment({0, 0, 0}, {0.01, 0, 0});
    MDLCurve spline;
    ASSERT_TRUE(pm.modeler.ConvertLineToBSpline(line, &spline));
    // Starting at -1 means a GetType call that wrote nothing could not pass for a spline.
    int kind = -1;
    spline.GetType(&kind);
    EXPECT_EQ(kind, MIL_CURVE_BSPLINE);
    // Each conversion accepts its own kind of curve only, so a line given to the arc version is
    // refused.
    EXPECT_FALSE(pm.modeler.ConvertArcToBSpline(line, &spline));
    MDLCurve arc;
    pm.modeler.CreateArc(&arc, {0, 0, 0}, {0, 0, 1}, 0.01, {0.01, 0, 0}, {0, 0.01, 0});
    ASSERT_TRUE(pm.modeler.ConvertArcToBSpline(arc, &spline));
    double t0 = 0, t1 = 0;
    spline.GetEndParams(&t0, &t1, nullptr, nullptr);
    // The arc is a quarter turn, so its length is 0.01 * pi / 2, about 0.0157. The spline form
    // must keep it.
    EXPECT_NEAR(spline.GetLength(t0, t1).value, 0.01 * 3.14159265358979 / 2, 1e-8);
}

TEST(ModelerStitching, CoplanarHalvesStitchIntoOneBodyAndTwoResultsFail) {
    SheetModeler pm;
    mil_com_list halves;
    // The squares cover x from 0 to 0.01 and from 0.01 to 0.02, so they share the whole side at x
    // = 0.01.
    for (double x : {0.0, 0.01}) {
        const std::vector<mil_vector> c = {{x, 0, 0}, {x + 0.01, 0, 0}, {x + 0.01, 0.01, 0}, {x, 0.01, 0}};
        const std::vector<MDLCurve> sides = pm.Sides(c);
        const std::vector<ICurve*> raw = Raw(sides);
        MDLBody sheet;
        pm.modeler.CreateTrimmedPlaneSheet(&sheet, 4, raw.data(), c.data(), {0, 0, 1});
        ASSERT_NE(sheet.Get(), nullptr);
        // sheet goes out of scope at the end of each turn, so the list's own reference is what
        // keeps the half alive for the stitching below.
        halves.Add(sheet.Get());
    }
    MDLBody body;
    ASSERT_TRUE(pm.modeler.StitchBodies(halves, &body, false));
    // The flag reaches the host inverted: false is sent as option 1, and true, further down, as
    // option 0.
    EXPECT_EQ(pm.host->last_sheet_option, 1);
    // Stitching joins the halves along the shared side but does not merge them, so two coplanar
    // faces remain.
    EXPECT_EQ(Faces(body).size(), 2u);
    EXPECT_NEAR(Area(body), 2e-4, 1e-12);
    MDLBody faced;
    ASSERT_TRUE(pm.modeler.StitchBodies(halves, &faced));
    EXPECT_NEAR(Area(faced), 2e-4, 1e-12);
    MDLBody second;
    ASSERT_TRUE(pm.modeler.StitchBodies2(halves, &second, nullptr, 1e-6));

    // A host that answers two bodies: the stitch fails with its text and keeps the out holder.
    pm.host->sheets_answer = [&halves](LONG, IUnknown**, LONG capacity, LONG* made, IBody2** results,
                                       LONG* error) {
        for (int i = 0; i < 2 && i < capacity; ++i) {
            results[i] = static_cast<IBody2*>(halves.GetAt(i));
            results[i]->AddRef();
        }
        *made = 2;
        *error = kv::host::body_operation::kOk;
        return S_OK;
    };
    // Created only now, after the successful stitches, so that exactly one text is expected from
    // the failing call.
    FailureTexts failures;
    EXPECT_FALSE(pm.modeler.StitchBodies(halves, &body, true));
    EXPECT_EQ(pm.host->last_sheet_option, 0);
    // A failed stitch leaves the earlier body in place, unlike the sheet constructions above,
    // which empty their holder when they refuse.
    EXPECT_NE(body.Get(), nullptr);
    ASSERT_EQ(failures.texts.size(), 1u);
    EXPECT_TRUE(IsReport(failures.texts[0],
                         "KV API Failure: [ IBody::ICreateBodiesFromSheets in MIL_MODELER::StitchBodies() ]",
                         "MIL/KV/MilStitching.cpp"));

    // An empty list calls nothing.
    const int before = pm.host->TotalCalls();
    EXPECT_FALSE(pm.modeler.StitchBodies(mil_com_list(), &body, false));
    // With no curves the holder is emptied, whereas the refused stitch just before it returned
    // false.
    pm.modeler.CreateBodyFromCurves(&body, mil_com_list());
    EXPECT_EQ(body.Get(), nullptr);
    EXPECT_EQ(pm.host->TotalCalls(), before);
}

TEST(ModelerStitching, WireBodiesPassTheSameCurveOnce) {
    SheetModeler pm;
    const MDLCurve a = pm.Segment({0, 0, 0}, {0.01, 0, 0}), b = pm.Segment({0.01, 0, 0}, {0.01, 0.01, 0});
    // The same curve object is listed twice. Three curves go in and two edges come out, so the
    // repeat is dropped before the wire is made.
    ICurve* curves[3] = {a.Get(), a.Get(), b.Get()};
    const int count = 3;
    MDLBody wire;
    pm.modeler.CreateBodyFromCurves(&wire, &count, curves);
    ASSERT_NE(wire.Get(), nullptr);
    mil_com_list edges;
    wire.GetAllEdges(&edges);
    EXPECT_EQ(edges.GetCount(), 2);
    MDLBody again;
    // The wire's edges can serve as input in turn, which covers the way back from edges to a body.
    pm.modeler.CreateBodyFromEdges(&again, edges);
    ASSERT_NE(again.Get(), nullptr);
}

} // namespace
