// The modeler's face splitting along edges, coedge chains and corners, vertex points on an edge
// and outline curves, on the host's modeler.
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/modeler.h"
#include "MIL/KV/tests/ForwardingModeler.h"
#include "MIL/MilComList.h"
#include "MIL/MilList.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mdl_test;

// The host's modeler as the process-wide one while it lives, with a host application for the
// calls that need one.
struct HostModeler {
    // The Release drops the reference CreateModeler handed over. After it raw is a borrowed
    // pointer that lives through modeler, so tests may call it but must not release it. raw is
    // declared before modeler because modeler is built from it.
    HostModeler() : raw(kv::host::CreateModeler()), modeler(raw) {
        raw->Release();
        mil_host_release();
        application.Attach(new kv::host::Application);
        mil_host_attach(application.Get());
    }
    // This body runs before the members are destroyed, so the process-wide modeler and the host
    // connection are dropped while application and modeler still exist.
    ~HostModeler() {
        MIL_MODELER::ReleaseProcessModeler();
        mil_host_release();
    }
    IModeler* raw;
    MIL_MODELER modeler;
    kv::ComPtr<kv::host::Application> application;
};

// Keeps the loop's own order, which the tests rely on: entries 0 and 1 are neighbours, 0 and 2 are
// opposite sides of a four-sided face.
std::vector<MDLCoEdge> OuterCoEdges(const MDLFace& face) {
    mil_com_list coedges;
    mil_loop_coedges(mil_get_face_outer_loop(face), &coedges);
    std::vector<MDLCoEdge> out;
    for (int i = 0; i < coedges.GetCount(); ++i)
        out.emplace_back(static_cast<ICoEdge*>(coedges.GetAt(i)));
    return out;
}

mil_com_list ListOf(std::initializer_list<MDLCoEdge> coedges) {
    mil_com_list list;
    for (const MDLCoEdge& c : coedges)
        list.Add(c.Get());
    return list;
}

TEST(ModelerProjection, FaceSplitIntoTwoLeavesTheBodyNullWithTheListsFilled) {
    HostModeler host;
    // A 0.04 square in the plane z = 0, so it reaches from -0.02 to 0.02 and the cutting edge at x
    // 0.005 falls inside it.
    const double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    IBody2* raw = nullptr;
    ASSERT_EQ(host.raw->CreatePlanarSheet(centre, normal, 0.04, 0.04, kv::host::kPlanarSheetRectangle, &raw),
              S_OK);
    MDLBody sheet(raw);
    raw->Release();
    // A block's top edge along y at x 0.005 crosses the sheet from side to side.
    mil_com_list edges, all;
    // The block is 0.1 long in y with its top at z = 0, so its long top edges lie in the sheet's
    // plane and overshoot it at both ends.
    BlockAt(0, 0, 0.0, 0.01, 0.1, 0.01).GetAllEdges(&all);
    for (int i = 0; i < all.GetCount(); ++i) {
        const MDLEdge edge(static_cast<IEdge*>(all.GetAt(i)));
        const mil_box box = edge.GetBox().value;
        // The z test keeps the four top edges, the y extent above 0.05 leaves the two of length
        // 0.1, and x.low > 0 leaves the one at x 0.005, not its twin at -0.005.
        if (std::fabs(box.z.high) < 1e-9 && std::fabs(box.z.low) < 1e-9 && box.y.high - box.y.low > 0.05 &&
            box.x.low > 0)
            edges.Add(edge.Get());
    }
    ASSERT_EQ(edges.GetCount(), 1);
    MDLBody out;
    mil_com_list faces, others;
    // False does not mean that nothing was split. Two resulting faces leave no single body to
    // return, yet both lists are filled, so a caller has to look at the lists as well.
    EXPECT_FALSE(host.modeler.SplitFaceByEdges(edges, sheet, &out, &faces, &others));
    EXPECT_TRUE(out == nullptr);
    EXPECT_EQ(faces.GetCount(), 2);
    EXPECT_GE(others.GetCount(), 1);
}

TEST(ModelerProjection, CoEdgeChainsAndCorners) {
    const MDLFace side = FirstOfKind(Block(), MIL_SURFACE_PLANE);
    const std::vector<MDLCoEdge> loop = OuterCoEdges(side);
    ASSERT_EQ(loop.size(), 4u);
    // A chain of n coedges writes n + 1 points, so four coedges need five slots.
    mil_vector points[5] = {};
    const mil_vector nowhere{1, 1, 1};
    ASSERT_TRUE(MIL_MODELER::GetCoEdgeChainPoints(points, ListOf({loop[0], loop[1], loop[2], loop[3]}), false,
                                                  0, nowhere, 0));
    ExpectVector(points[4], points[0]); // a closed chain of four gives its four corners and the first again
    // The closing check alone would also pass if all five points were equal, so each side must
    // have a real length too.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(mil_vector_distance(&points[i], &points[i + 1]), 1e-3);

    // A chain of one starts at the coedge's own start point, so the direction of the coedge
    // counts, not that of the edge under it.
    ASSERT_TRUE(MIL_MODELER::GetCoEdgeChainPoints(points, ListOf({loop[0]}), false, 0, nowhere, 1));
    ExpectVector(points[0], mil_coedge_start_point(loop[0]).value);
    // Opposite sides share no vertex.
    EXPECT_FALSE(MIL_MODELER::GetCoEdgeChainPoints(points, ListOf({loop[0], loop[2]}), false, 0, nowhere, 1));
    // A hole's coedge lies in another loop than the outline's.
    const MDLFace top = FaceAt(PlateWithHole(), 0.015, 0.015, 0.005);
    // The one inner loop is the hole's rim, which supplies a coedge of the same face that belongs
    // to a different loop.
    mil_com_list outer, inner;
    mil_face_loop_lists(top, &outer, &inner);
    ASSERT_EQ(inner.GetCount(), 1);
    const MDLCoEdge rim = MDLLoop(static_cast<ILoop*>(inner.GetAt(0))).GetFirstCoEdge().value;
    EXPECT_FALSE(
        MIL_MODELER::GetCoEdgeChainPoints(points, ListOf({OuterCoEdges(top)[0], rim}), false, 0, nowhere, 0));

    // shared is where the first coedge ends and the second begins. far1 and far2 are the ends away
    // from it, so the two sides run far1, shared, far2.
    mil_vector far1{}, far2{}, shared{};
    ASSERT_EQ(MIL_MODELER::GetCoEdgeCorner(&far1, &far2, loop[0], loop[1], &shared), 1);
    ExpectVector(shared, mil_coedge_end_point(loop[0]).value);
    ExpectVector(far1, mil_coedge_start_point(loop[0]).value);
    ExpectVector(far2, mil_coedge_end_point(loop[1]).value);
    EXPECT_EQ(MIL_MODELER::GetCoEdgeCorner(&far1, &far2, loop[0], loop[2], &shared), 0);
    EXPECT_EQ(MIL_MODELER::GetCoEdgeCornerTol(&far1, &far2, loop[0], loop[1], &shared, 1e-8), 1);
}

TEST(ModelerProjection, VertexPointsOnTheFirstEdge) {
    const MDLBody block = Block();
    mil_com_list vertices;
    block.GetAllVertices(&vertices);
    ASSERT_EQ(vertices.GetCount(), 8);
    mil_list points;
    // The result is false even though points are delivered, so the check that matters is the
    // count: eight vertices go in and the two on the first edge come out.
    EXPECT_FALSE(MIL_MODELER::GetVertexPointsOnFirstEdge(block, vertices, &points));
    EXPECT_EQ(points.GetCount(), 2); // the first edge's two ends
    // The list holds plain pointers and the caller owns the points, so each is deleted here under
    // its real type.
    for (int i = 0; i < points.GetCount(); ++i)
        delete static_cast<mil_vector*>(points.GetAt(i));
}

TEST(ModelerOutline, OutlineCurvesOfABlockAndARing) {
    HostModeler host;
    mil_com_list curves;
    ASSERT_TRUE(host.modeler.GetOutlineCurves(Block(), {0, 0, 1}, &curves));
    EXPECT_EQ(curves.GetCount(), 4); // the rectangle seen from above
    mil_com_list ring;
    ASSERT_TRUE(host.modeler.GetOutlineCurves(Ring(), {0, 1, 0}, &ring));
    EXPECT_GE(ring.GetCount(), 2); // the two circles seen along the axis
    // The fixture's modeler is still alive at this point, so a default-built wrapper does not fall
    // back on it and the call fails.
    EXPECT_FALSE(MIL_MODELER().GetOutlineCurves(Block(), {0, 0, 1}, &curves));
}

// A modeler double as the process-wide modeler, with a host application.
struct CountingModeler {
    // As in HostModeler, host is borrowed once released and stays valid through modeler. Tests use
    // it to set answers and read call counts.
    CountingModeler() : host(new mil_test::ForwardingModeler), modeler(host) {
        host->Release();
        mil_host_release();
        application.Attach(new kv::host::Application);
        mil_host_attach(application.Get());
    }
    ~CountingModeler() {
        MIL_MODELER::ReleaseProcessModeler();
        mil_host_release();
    }
    mil_test::ForwardingModeler* host;
    MIL_MODELER modeler;
    kv::ComPtr<kv::host::Application> application;
};

// Neither the index nor the cast is checked, so callers assert the list's count first and pass
// lists of bodies only.
mil_box BoxOf(mil_com_list& sheets, int i) {
    return MDLBody(static_cast<IBody2*>(sheets.GetAt(i))).GetBox().value;
}

TEST(ModelerOutline, RingAlongItsAxisGivesAnOuterAndAnInnerSheet) {
    HostModeler host;
    mil_com_list outer, inner;
    ASSERT_TRUE(host.modeler.CreateOutlineRegions(Ring(), {0, -0.05, 0}, {0, 1, 0}, &outer, &inner));
    ASSERT_EQ(outer.GetCount(), 1);
    ASSERT_EQ(inner.GetCount(), 1);
    const mil_box big = BoxOf(outer, 0), small = BoxOf(inner, 0);
    // The extents are diameters: 0.04 for the ring's outer circle and 0.02 for its hole.
    EXPECT_NEAR(big.x.high - big.x.low, 0.04, 1e-6);
    EXPECT_NEAR(small.x.high - small.x.low, 0.02, 1e-6);
    EXPECT_NEAR(big.y.low, -0.05, 1e-9); // on the plane through the given point

    mil_com_list largest, others;
    // This variant sorts by size instead of by outer and inner: the biggest region goes to the
    // first list, the remaining one to the second.
    ASSERT_TRUE(host.modeler.CreateOutlineRegionsByArea(Ring(), {0, -0.05, 0}, {0, 1, 0}, &largest, &others));
    ASSERT_EQ(largest.GetCount(), 1);
    EXPECT_EQ(others.GetCount(), 1);
    EXPECT_NEAR(BoxOf(largest, 0).x.high, 0.02, 1e-6);
}

TEST(ModelerOutline, NoOutlineAlongTheDirectionIsRetriedAlongTheReversedOne) {
    CountingModeler counting;
    // S_OK with a count of 0 is a valid but empty outline. S_FALSE leaves the call to the wrapped
    // modeler, which is why later calls still return real curves although nothing is written here.
    counting.host->outline_answer = [](int call, VARIANT*, LONG* count) -> HRESULT {
        if (call > 1)
            return S_FALSE;
        *count = 0; // nothing seen the first time
        return S_OK;
    };
    mil_com_list outer, inner;
    ASSERT_TRUE(counting.modeler.CreateOutlineRegions(Ring(), {0, -0.05, 0}, {0, 1, 0}, &outer, &inner));
    // One call for the empty answer and one for the reversed direction.
    EXPECT_EQ(counting.host->Calls("GetOutline"), 2);
    EXPECT_EQ(outer.GetCount(), 1);
    EXPECT_EQ(inner.GetCount(), 1);
    mil_com_list curves;
    ASSERT_TRUE(counting.modeler.ProjectBodyOutlineOntoPlane(Block(), {0, 0, -1}, {0, 0, 1}, &curves));
    // The count rises by one only, because an outline that is not empty needs no second try.
    EXPECT_EQ(counting.host->Calls("GetOutline"), 3);
}

TEST(ModelerOutline, OnlyTheTolerantPipelineTurnsCurvesThatRunEndToEnd) {
    CountingModeler counting;
    // A square whose second and fourth sides run against the others.
    const mil_vector corners[4] = {{0, 0, 0}, {0.01, 0, 0}, {0.01, 0.01, 0}, {0, 0.01, 0}};
    // Going round as 0, 1, 2, 3, the sides run 0 to 1, 2 to 1, 2 to 3 and 0 to 3, so the second
    // and fourth are backwards while all the ends still meet.
    const int from[4] = {0, 2, 2, 0}, to[4] = {1, 1, 3, 3};
    std::vector<MDLCurve> sides(4);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(MIL_MODELER::CreateLineSegment(corners[from[i]], corners[to[i]], &sides[i]));
    // sides is captured by reference and must outlive every outline call made through this answer.
    counting.host->outline_answer = [&sides](int, VARIANT* curves, LONG* count) -> HRESULT {
        IDispatch* array[4] = {sides[0].Get(), sides[1].Get(), sides[2].Get(), sides[3].Get()};
        *curves = mil_pack_dispatch_array(array, 4);
        *count = 4;
        return S_OK;
    };
    mil_com_list outer, inner;
    // The plain call does not turn curves round. It fails and leaves both lists empty, with no
    // partial result.
    EXPECT_FALSE(counting.modeler.CreateOutlineRegions(Block(), {0, 0, 0}, {0, 0, 1}, &outer, &inner));
    EXPECT_EQ(outer.GetCount() + inner.GetCount(), 0);
    mil_com_list largest, others;
    // The same four curves succeed here, since this path reverses the two backward sides before it
    // builds the region of 0.01 * 0.01 = 1e-4.
    ASSERT_TRUE(
        counting.modeler.CreateOutlineRegionsByArea(Block(), {0, 0, 0}, {0, 0, 1}, &largest, &others));
    ASSERT_EQ(largest.GetCount(), 1);
    EXPECT_EQ(others.GetCount(), 0);
    const MDLFace face = MDLBody(static_cast<IBody2*>(largest.GetAt(0))).GetFirstFace().value;
    EXPECT_NEAR(face.GetArea().value, 1e-4, 1e-9);
}

TEST(ModelerProjection, EdgesToSheetProjectsATopLoopAndRefusesNoEdgesAndAZeroNormal) {
    HostModeler host;
    const MDLBody block = BlockAt(0, 0, 0.03, 0.01, 0.02, 0.03);
    mil_com_list all, top;
    block.GetAllEdges(&all);
    for (int i = 0; i < all.GetCount(); ++i) {
        const MDLEdge edge(static_cast<IEdge*>(all.GetAt(i)));
        const mil_box box = edge.GetBox().value;
        // Both z limits must be 0.03. The upright edges also reach 0.03 at their high end but
        // start at 0.
        if (std::fabs(box.z.low - 0.03) < 1e-9 && std::fabs(box.z.high - 0.03) < 1e-9)
            top.Add(edge.Get());
    }
    ASSERT_EQ(top.GetCount(), 4);
    MDLBody sheet;
    mil_com_list none;
    // Both refusals run while sheet is still empty: first no edges at all, then a normal of length
    // zero, which defines no plane.
    EXPECT_FALSE(host.modeler.ProjectEdgesToSheet(none, {0, 0, 0}, {0, 0, 1}, &sheet));
    EXPECT_FALSE(host.modeler.ProjectEdgesToSheet(top, {0, 0, 0}, {0, 0, 0}, &sheet));
    // The top edges come in the body's order, not chain order; the loop is still closed.
    ASSERT_TRUE(host.modeler.ProjectEdgesToSheet(top, {0, 0, 0}, {0, 0, 1}, &sheet));
    ASSERT_EQ(sheet.GetNumFaces().value, 1);
    // Projecting along the normal of a level loop keeps its size, so the area stays 0.01 * 0.02
    // although the sheet lies 0.03 below the edges.
    EXPECT_NEAR(sheet.GetFirstFace().value.GetArea().value, 0.01 * 0.02, 1e-10);
    const mil_box box = sheet.GetBox().value;
    EXPECT_NEAR(box.z.low, 0.0, 1e-9);
    EXPECT_NEAR(box.z.high, 0.0, 1e-9);
    EXPECT_NEAR(box.x.high - box.x.low, 0.01, 1e-9);
}

} // namespace
