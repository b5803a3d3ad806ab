// Edge chains, loop prisms and the curve and surface entry points on real host bodies.
#include "MIL/KV/MDL/MilCurveEntries.h"
#include "MIL/KV/MDL/MilEdgeChains.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MDL/MilSurfaceQueries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MDL/tests/SrTestBodies.h"
#include "MIL/MilTransform.h"
#include "host/model/Application.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mdl_test;

// The edges of the face's first loop, in loop order.
mil_com_list LoopEdges(const MDLFace& face) {
    mil_com_list edges;
    mil_get_loop_edges(face.GetFirstLoop().value, &edges);
    return edges;
}

// The static_cast is not checked at run time, so the list must hold nothing but edges.
MDLEdge EdgeAt(mil_com_list& list, int i) {
    return MDLEdge(static_cast<IEdge*>(list.GetAt(i)));
}

mil_com_list ListOf(std::initializer_list<MDLEdge> edges) {
    mil_com_list list;
    for (const MDLEdge& e : edges)
        list.Add(e.Get());
    return list;
}

TEST(EdgeChains, UnorderedEdgesOfALoopAreChainedAroundTheirMiddleEdge) {
    mil_com_list loop = LoopEdges(Faces(Block()).front());
    ASSERT_EQ(loop.GetCount(), 4);
    const MDLEdge A = EdgeAt(loop, 0), B = EdgeAt(loop, 1), C = EdgeAt(loop, 2), D = EdgeAt(loop, 3);
    bool closed = true;
    // A and C are opposite sides of the four-sided loop and meet only through B. With B listed
    // first, A and C become neighbours without a shared end, so the list as it stands is no chain,
    // although the same edges can be ordered into one.
    mil_com_list listed = ListOf({B, A, C});
    EXPECT_FALSE(mil_edges_form_chain(listed, &closed, false));

    mil_com_list ordered;
    ASSERT_TRUE(mil_order_edge_chain(ListOf({B, A, C}), &ordered));
    ASSERT_EQ(ordered.GetCount(), 3);
    // B is the one edge that touches both others, so it has to land in the middle; whether A or C
    // comes first is left open.
    EXPECT_EQ(EdgeAt(ordered, 1), B);
    EXPECT_TRUE(mil_edges_form_chain(ordered, &closed, false));
    // Three sides of a four-sided loop leave one gap, so the chain is valid but open.
    EXPECT_FALSE(closed);

    // The whole loop closes; a list with an edge that touches none of the others does not chain.
    mil_com_list all;
    ASSERT_TRUE(mil_order_edge_chain(ListOf({C, A, D, B}), &all));
    EXPECT_TRUE(mil_edges_form_chain(all, &closed, false));
    EXPECT_TRUE(closed);
    mil_com_list apart;
    // Opposite sides share no vertex, so no order of these two makes a chain. An empty list fails
    // in the same way.
    EXPECT_FALSE(mil_order_edge_chain(ListOf({A, C}), &apart));
    EXPECT_FALSE(mil_order_edge_chain(mil_com_list(), &apart));
}

TEST(EdgeChains, ClosedChainsOfOneAndTwoEdges) {
    // The cylinder's end circle, and the two edges of a half disk's cap.
    mil_com_list circle =
        LoopEdges(FirstOfKind(Revolved({{0, 0}, {0.01, 0}, {0.01, 0.02}, {0, 0.02}}), MIL_SURFACE_PLANE));
    // A full circle starts and ends at one point, so a single edge can already be a closed chain.
    ASSERT_EQ(circle.GetCount(), 1);
    bool closed = false;
    EXPECT_TRUE(mil_edges_form_chain(circle, &closed, false));
    EXPECT_TRUE(closed);

    mil_com_list lens;
    // The last plane face with a two-edge loop wins. With two edges, the pair that joins the chain
    // is also the pair that closes it, so both ends have to meet.
    for (const MDLFace& f : Faces(sr_test::HalfDiskPlate()))
        if (KindOf(f) == MIL_SURFACE_PLANE && LoopEdges(f).GetCount() == 2)
            lens = LoopEdges(f);
    ASSERT_EQ(lens.GetCount(), 2);
    closed = false;
    EXPECT_TRUE(mil_edges_form_chain(lens, &closed, false));
    EXPECT_TRUE(closed);

    mil_com_list empty;
    // closed is still true from the lens here, and the failing call on an empty list does not
    // clear it.
    EXPECT_FALSE(mil_edges_form_chain(empty, &closed, false));
    EXPECT_TRUE(closed);
}

TEST(EdgeChains, TightEndsMayBeAPositionToleranceApart) {
    const MDLBody block = Block();
    const MDLBody moved = block.Copy().value;
    mil_transform shift;
    // The copy is moved by half of the 1e-4 position tolerance while the block stays put. Edge 0
    // of both faces is then the same edge, 5e-5 apart; this relies on the copy keeping the order
    // of faces and edges.
    const mil_vector by{5e-5, 0, 0};
    ASSERT_TRUE(moved.Trandform(mil_transform_translate(&shift, &by)).value);
    mil_com_list a = LoopEdges(Faces(block).front()), b = LoopEdges(Faces(moved).front());
    mil_vector shared = mil_zero_vector;
    EXPECT_TRUE(mil_edges_touch(EdgeAt(a, 0), EdgeAt(b, 0), &shared, true));
    // The last argument decides whether the gap is tolerated: the same two edges do not touch
    // without it. The shared point may be null when it is not wanted.
    EXPECT_FALSE(mil_edges_touch(EdgeAt(a, 0), EdgeAt(b, 0), nullptr, false));
    mil_vector start, end;
    EdgeAt(a, 0).GetCurveParams(nullptr, nullptr, &start, &end);
    // The shared point is taken unchanged from an end of the first edge, not averaged between the
    // two bodies, hence the exact comparison with 0.0. Either end will do.
    EXPECT_TRUE(mil_vector_distance(&shared, &start) == 0.0 || mil_vector_distance(&shared, &end) == 0.0);
}

TEST(EdgeChains, LoopPrismHasItsCapsAndTheLoopItsEdges) {
    const MDLFace face = Faces(Block()).front();
    mil_com_list edges = LoopEdges(face);
    EXPECT_EQ(edges.GetCount(), 4);
    mil_vector root, normal;
    ASSERT_EQ(face.GetSurface().value.GetPlaneParams(&root, &normal).status, MIL_OK);
    MDLBody prism;
    MDLFace caps[2];
    mil_loop_extrude(face.GetFirstLoop().value, &prism, normal, 0.01, caps);
    ASSERT_NE(prism, nullptr);
    // The four loop edges sweep into four side faces, and the two caps make six.
    EXPECT_EQ(prism.GetNumFaces().value, 6);
    EXPECT_NE(caps[0], nullptr);
    EXPECT_NE(caps[1], nullptr);
    MDLBody none;
    EXPECT_EQ(mil_loop_extrude(MDLLoop(), &none, normal, 0.01, nullptr), nullptr);
}

TEST(CurveEntries, CircleOfANullCurveAnswersStatusZeroWithOneReport) {
    // The collector has to exist before the call, because it gathers the reports made during its
    // lifetime.
    FailureTexts failures;
    mil_vector centre, axis;
    double radius = 0.0;
    const mil_bool_result r = mil_curve_get_circle_params(MDLCurve(), &centre, &axis, &radius);
    // The status is MIL_OK even for a null curve, so a caller must look at the value to learn that
    // no circle was read.
    EXPECT_EQ(r.status, MIL_OK);
    EXPECT_FALSE(r.value);
    EXPECT_EQ(failures.texts.size(), 1u);
}

TEST(CurveEntries, APointLiesOnACurveWithinThePositionTolerance) {
    mil_com_list edges = LoopEdges(Faces(Block()).front());
    const MDLEdge edge = EdgeAt(edges, 0);
    mil_vector start, end;
    ASSERT_EQ(edge.GetCurveParams(nullptr, nullptr, &start, &end).status, MIL_OK);
    const MDLCurve curve = edge.GetCurve().value;
    mil_vector mid, along, side, off;
    mil_vector_lerp(&mid, 0.5, &start, &end);
    // The subtraction returns its output vector, so along serves as both input and output of the
    // normalisation.
    mil_vector_unit(&along, mil_vector_subtract(&along, &end, &start));
    // A unit direction across the line.
    const mil_vector other = std::fabs(along.x) < 0.9 ? mil_x_axis : mil_y_axis;
    // An axis is chosen that is well off the line, so the cross product cannot vanish. For along =
    // (1, 0, 0) the y axis is taken and side becomes (0, 0, 1).
    mil_vector_unit(&side, mil_vector_cross(&side, &along, &other));
    // The two offsets bracket a tolerance of 1e-4. They are applied at the middle of the edge, so
    // the ends play no part in the answer.
    for (const auto& c : {std::pair{0.99e-4, true}, std::pair{1.1e-4, false}}) {
        mil_vector_add(&off, &mid, mil_vector_scale(&off, &side, c.first));
        EXPECT_EQ(mil_curve_contains_point(curve, off).value, c.second) << c.first;
    }
    EXPECT_EQ(mil_curve_type_from_host(9), MIL_CURVE_UNKNOWN);
    EXPECT_EQ(mil_curve_type_from_host(MIL_CURVE_GENERAL), MIL_CURVE_GENERAL);
}

TEST(CurveEntries, ATransformedCopyMovesWhileTheCurveStays) {
    mil_com_list edges = LoopEdges(Faces(Block()).front());
    const MDLCurve curve = EdgeAt(edges, 0).GetCurve().value;
    mil_vector root, direction;
    ASSERT_EQ(curve.GetLineParams(&root, &direction).status, MIL_OK);
    // Across the line, so that the moved line misses the original.
    const mil_vector other = std::fabs(direction.x) < 0.9 ? mil_x_axis : mil_y_axis;
    mil_vector by;
    // Normalising before scaling makes the shift 0.01 long whatever the angle between the vectors.
    // That is a hundred times the tolerance, so the contains checks below cannot pass by nearness.
    mil_vector_scale(&by, mil_vector_unit(&by, mil_vector_cross(&by, &direction, &other)), 0.01);
    mil_transform shift;
    mil_transform_translate(&shift, &by);
    kv::ComPtr<IKelvane> host;
    host.Attach(new kv::host::Application);
    mil_host_attach(host.Get());
    MDLCurve moved;
    const mil_bool_result done = mil_curve_transformed_copy(curve, shift, &moved);
    // The host is released before the first assertion that can end the test, so a failure below
    // does not leave it attached for later tests.
    mil_host_release();
    EXPECT_EQ(done.status, MIL_OK);
    EXPECT_TRUE(done.value);
    ASSERT_NE(moved, nullptr);
    mil_vector image;
    mil_transform_point(&image, &root, &shift);
    // Each curve is tested against both the old and the new point: the copy must have left its old
    // place, and the original must not have moved.
    EXPECT_TRUE(mil_curve_contains_point(moved, image).value);
    EXPECT_FALSE(mil_curve_contains_point(moved, root).value);
    EXPECT_TRUE(mil_curve_contains_point(curve, root).value);
    EXPECT_FALSE(mil_curve_contains_point(curve, image).value);
}

TEST(SurfaceEntries, NormalCurvatureAlongAndAcrossACylinderAndNoPlanePointOnIt) {
    // A cylinder is reported under the cone kind. The rectangle turns about the y axis, which
    // gives a radius of 2.
    const MDLFace face = FirstOfKind(Revolved({{0, 0}, {2, 0}, {2, 1}, {0, 1}}), MIL_SURFACE_CONE);
    ASSERT_NE(face, nullptr);
    const MDLSurface surface = face.GetSurface().value;
    const mil_vector point{2, 0.5, 0};
    const mil_double_result along = mil_surface_normal_curvature(surface, point, mil_y_axis);
    ASSERT_EQ(along.status, MIL_OK);
    EXPECT_NEAR(along.value, 0.0, 1e-9);
    // Across the axis the curvature is that of the circle, 1 / 2 = 0.5. Its sign depends on the
    // side the surface normal points to, so only the size is compared.
    EXPECT_NEAR(std::fabs(mil_surface_normal_curvature(surface, point, mil_z_axis).value), 0.5, 1e-9);

    const mil_vector_result root = mil_surface_plane_point(surface);
    // On a surface that is not a plane the result carries a zero vector, which is also a possible
    // point of a plane; only the status tells the two apart.
    EXPECT_EQ(root.status, MIL_WRONG_GEOMETRY);
    EXPECT_TRUE(mil_vector_is_zero(&root.value));
    EXPECT_EQ(mil_surface_type_from_host(MIL_SURFACE_REVOLUTION), MIL_SURFACE_CLASS_FREE_FORM);
    EXPECT_EQ(mil_surface_type_from_host(MIL_SURFACE_UNDETERMINED), MIL_SURFACE_CLASS_UNKNOWN);
}

} // namespace
