// The modeler's face splitting along edges, coedge chains and corners, vertex points on an edge
// and outline curves, on the host's modeler.
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/modeler.h"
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
    HostModeler() : raw(kv::host::CreateModeler()), modeler(raw) {
        raw->Release();
        mil_host_release();
        application.Attach(new kv::host::Application);
        mil_host_attach(application.Get());
    }
    ~HostModeler() {
        MIL_MODELER::ReleaseProcessModeler();
        mil_host_release();
    }
    IModeler* raw;
    MIL_MODELER modeler;
    kv::ComPtr<kv::host::Application> application;
};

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
    const double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    IBody2* raw = nullptr;
    ASSERT_EQ(host.raw->CreatePlanarSheet(centre, normal, 0.04, 0.04, 0, &raw), S_OK);
    MDLBody sheet(raw);
    raw->Release();
    // A block's top edge along y at x 0.005 crosses the sheet from side to side.
    mil_com_list edges, all;
    BlockAt(0, 0, 0.0, 0.01, 0.1, 0.01).GetAllEdges(&all);
    for (int i = 0; i < all.GetCount(); ++i) {
        const MDLEdge edge(static_cast<IEdge*>(all.GetAt(i)));
        const mil_box box = edge.GetBox().value;
        if (std::fabs(box.z.high) < 1e-9 && std::fabs(box.z.low) < 1e-9 && box.y.high - box.y.low > 0.05 &&
            box.x.low > 0)
            edges.Add(edge.Get());
    }
    ASSERT_EQ(edges.GetCount(), 1);
    MDLBody out;
    mil_com_list faces, others;
    EXPECT_FALSE(host.modeler.SplitFaceByEdges(edges, sheet, &out, &faces, &others));
    EXPECT_TRUE(out == nullptr);
    EXPECT_EQ(faces.GetCount(), 2);
    EXPECT_GE(others.GetCount(), 1);
}

TEST(ModelerProjection, CoEdgeChainsAndCorners) {
    const MDLFace side = FirstOfKind(Block(), 0);
    const std::vector<MDLCoEdge> loop = OuterCoEdges(side);
    ASSERT_EQ(loop.size(), 4u);
    mil_vector points[5] = {};
    const mil_vector nowhere{1, 1, 1};
    ASSERT_TRUE(MIL_MODELER::GetCoEdgeChainPoints(points, ListOf({loop[0], loop[1], loop[2], loop[3]}), false,
                                                  0, nowhere, 0));
    ExpectVector(points[4], points[0]); // a closed chain of four gives its four corners and the first again
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(mil_vector_distance(&points[i], &points[i + 1]), 1e-3);

    ASSERT_TRUE(MIL_MODELER::GetCoEdgeChainPoints(points, ListOf({loop[0]}), false, 0, nowhere, 1));
    ExpectVector(points[0], mil_coedge_start_point(loop[0]).value);
    // Opposite sides share no vertex.
    EXPECT_FALSE(MIL_MODELER::GetCoEdgeChainPoints(points, ListOf({loop[0], loop[2]}), false, 0, nowhere, 1));
    // A hole's coedge lies in another loop than the outline's.
    const MDLFace top = FaceAt(PlateWithHole(), 0.015, 0.015, 0.005);
    mil_com_list outer, inner;
    mil_face_loop_lists(top, &outer, &inner);
    ASSERT_EQ(inner.GetCount(), 1);
    const MDLCoEdge rim = MDLLoop(static_cast<ILoop*>(inner.GetAt(0))).GetFirstCoEdge().value;
    EXPECT_FALSE(
        MIL_MODELER::GetCoEdgeChainPoints(points, ListOf({OuterCoEdges(top)[0], rim}), false, 0, nowhere, 0));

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
    EXPECT_FALSE(MIL_MODELER::GetVertexPointsOnFirstEdge(block, vertices, &points));
    EXPECT_EQ(points.GetCount(), 2); // the first edge's two ends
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
    EXPECT_FALSE(MIL_MODELER().GetOutlineCurves(Block(), {0, 0, 1}, &curves));
}

} // namespace
