// Loops, coedges and faces through the flat entry points over real host bodies: loop selection
// and winding, coedge walks under the orientation option, convexity kinds, and the wrapper
// additions they stand on (B-spline data, body edges and vertices, transforms, facets).
#include "MIL/KV/MDL/FRFACEREF.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MDL/tests/SrTestBodies.h"
#include "MIL/MilComList.h"
#include "MIL/MilOptions.h"
#include "MIL/MilTransform.h"
#include "MIL/SimGeomSurface.h"
#include "host/builder/SplineCopy.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using namespace mdl_test;

// Correct to about 3e-15, well below the tightest tolerance it is used with here, the 1e-10 on a
// volume.
constexpr double kPi = 3.14159265358979;

// The list is gone when this returns, so the result relies on the MDLLoop handles keeping their
// own hold on the loops. The order is that of GetAllLoops, which lets tests address the loops of a
// face by index.
std::vector<MDLLoop> Loops(const MDLFace& face) {
    mil_com_list list;
    face.GetAllLoops(&list);
    std::vector<MDLLoop> loops;
    for (int i = 0; i < list.GetCount(); ++i)
        loops.emplace_back(static_cast<ILoop*>(list.GetAt(i)));
    return loops;
}

// Same pattern as Loops, but filled by the flat entry point mil_loop_coedges, so the coedges come
// in the order that function gives.
std::vector<MDLCoEdge> CoEdges(const MDLLoop& loop) {
    mil_com_list list;
    mil_loop_coedges(loop, &list);
    std::vector<MDLCoEdge> coedges;
    for (int i = 0; i < list.GetCount(); ++i)
        coedges.emplace_back(static_cast<ICoEdge*>(list.GetAt(i)));
    return coedges;
}

// The coedge of face whose edge's middle is nearest point.
MDLCoEdge CoEdgeNear(const MDLFace& face, const mil_vector& point) {
    // Stays null when the face has no coedges, which is why the convexity test asserts each coedge
    // before using it.
    MDLCoEdge best;
    double distance = 1e9;
    for (const MDLLoop& loop : Loops(face))
        for (const MDLCoEdge& c : CoEdges(loop)) {
            const mil_vector m = mil_coedge_mid_point(c).value;
            // Strictly less, so of two middles equally far from the point the first one met wins.
            // Choose a point close to one edge's middle, or the answer depends on loop order.
            if (mil_vector_distance(&m, &point) < distance) {
                distance = mil_vector_distance(&m, &point);
                best = c;
            }
        }
    return best;
}

// Pins the difference between an empty answer and an error: a null surface gives status MIL_OK
// with value false, clears the output curve and reports nothing.
TEST(MilTopology, IsoCurveOfNoSurfaceIsTheEmptyAnswerWithoutReport) {
    mil_com_list edges;
    Faces(Block())[0].GetEdges(&edges);
    // A real curve is put into iso first. Were it null from the start, the null check at the end
    // would pass even if MakeIsoCurve never touched its output.
    MDLCurve iso = MDLEdge(static_cast<IEdge*>(edges.GetAt(0))).GetCurve().value;
    ASSERT_TRUE(iso != nullptr);
    FailureTexts reports;
    const mil_bool_result none = MDLSurface().MakeIsoCurve(0, 0.5, &iso);
    EXPECT_EQ(none.status, MIL_OK);
    EXPECT_FALSE(none.value);
    EXPECT_TRUE(iso == nullptr);
    EXPECT_TRUE(reports.texts.empty());
}

// A packed record as the host writes it: int32 pairs, low half first.
double Pair(int low, int high) {
    // Only the bit pattern matters; read as a number the result means nothing. The memcpy keeps
    // the bits exactly and avoids reading the integers through a double pointer, and the first
    // array element lands in the low half on a little-endian machine.
    const std::uint32_t halves[2] = {static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(high)};
    double packed;
    std::memcpy(&packed, halves, sizeof(packed));
    return packed;
}

// Builds a record by hand, once open and once periodic in u, and checks that the reader cuts it at
// the right places; then checks the same size rules on the record of a real spline face.
TEST(MilTopology, BSplineSurfaceRecordKnotCountsFollowOrderAndPeriodicity) {
    for (int u_periodic : {0, 1}) {
        SCOPED_TRACE(u_periodic);
        // An open direction has count + order knots, a periodic one count + 1. With 6 points of
        // order 4 in u that is 10 or 7; v stays open with 5 points of order 3, so 8.
        const int u_knots = u_periodic ? 7 : 10, v_knots = 8;
        // Four packed doubles: the orders (4, 3), the point counts (6, 5), the periodic flags for
        // u and v, and 3, which matches the three numbers stored for each point below.
        std::vector<double> record = {Pair(4, 3), Pair(6, 5), Pair(u_periodic, 0), Pair(3, 0)};
        // The knots simply count up across both directions, so a value tells its position in the
        // record. The first v knot must therefore equal u_knots; a wrong u count would shift it.
        for (int i = 0; i < u_knots + v_knots; ++i)
            record.push_back(i);
        // 6 * 5 = 30 points, with values that encode the index, so the last one must read (29, 58,
        // 87). The open record ends up 4 + 18 + 90 = 112 doubles long, the periodic one 109.
        for (int i = 0; i < 30; ++i)
            record.insert(record.end(), {double(i), 2.0 * i, 3.0 * i});
        mil_bsurf_info info;
        ASSERT_TRUE(mil_bsurf_info_read(record.data(), static_cast<long>(record.size()), &info));
        EXPECT_EQ(info.u_order, 4);
        EXPECT_EQ(info.v_order, 3);
        EXPECT_EQ(info.u_knots.size(), static_cast<size_t>(u_knots));
        EXPECT_EQ(info.v_knots.size(), 8u);
        EXPECT_EQ(info.v_knots[0], u_knots);
        ASSERT_EQ(info.points.size(), 30u);
        ExpectVector(info.points[29], {29, 58, 87}, 0.0);
        // Three numbers per point leave no room for a weight, so the list must come back empty
        // rather than filled with ones.
        EXPECT_TRUE(info.weights.empty());
        // A record shorter than its headers say is refused.
        EXPECT_FALSE(mil_bsurf_info_read(record.data(), static_cast<long>(record.size()) - 1, &info));
    }
    // A spline face answers a record whose sizes agree with its knots.
    IBody2* raw = kv::host::builder::CreateSplineCopy(Cylinder().Get());
    ASSERT_NE(raw, nullptr);
    // The handle takes a reference of its own, so the one from CreateSplineCopy is released right
    // after. Releasing first could destroy the body before the handle has it.
    const MDLBody spline(raw);
    raw->Release();
    mil_bsurf_info info;
    const mil_bool_result read = Faces(spline)[0].GetSurface().value.GetBSurfParams(&info);
    ASSERT_EQ(read.status, MIL_OK);
    // This is the rule for an open direction. A surface periodic in u would have u_count + 1
    // knots, so the check also expects the copied face to be open in u.
    EXPECT_EQ(info.u_knots.size(), static_cast<size_t>(info.u_count + info.u_order));
    EXPECT_EQ(info.points.size(), static_cast<size_t>(info.u_count * info.v_count));
}

// Takes one hand-made cubic curve through the wrapper: reading its data back, two evaluation forms
// that must agree, tessellation, trimming and conversion.
TEST(MilTopology, BSplineCurveDataEvaluationTessellationAndTrimming) {
    IModeler* modeler = kv::host::CreateModeler();
    // The pairs read back below as dimension 3 and order 4, then 7 control points and not
    // periodic.
    const double header[2] = {Pair(3, 4), Pair(7, 0)};
    // 7 points + order 4 = 11 knots. The four equal knots at each end make the curve start at its
    // first control point and stop at its last, over the range 0 to 1.
    const double knots[11] = {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1};
    double controls[21];
    // The points step along x by 0.01 and alternate between y = 0 and y = 0.005, so the curve
    // bends and its derivatives change along its length.
    for (int i = 0; i < 7; ++i) {
        controls[3 * i] = 0.01 * i;
        controls[3 * i + 1] = 0.005 * (i % 2);
        controls[3 * i + 2] = 0;
    }
    ICurve* raw = nullptr;
    ASSERT_EQ(modeler->CreateBsplineCurve(header, knots, controls, &raw), S_OK);
    // The modeler is needed only to create the curve. The curve itself lives on through the handle
    // made on the next line.
    modeler->Release();
    const MDLCurve curve(raw);
    raw->Release();

    mil_bcurve_info info{};
    std::vector<double> k, c;
    ASSERT_TRUE(curve.GetBCurveParams(&info, &k, &c).value);
    EXPECT_EQ(info.dimension, 3);
    EXPECT_EQ(info.order, 4);
    EXPECT_EQ(info.count, 7);
    EXPECT_EQ(info.periodic, 0);
    EXPECT_EQ(k.size(), 11u);
    EXPECT_EQ(c.size(), 21u);

    mil_vector point, derivatives[2], tangent, first;
    // 0.3 lies inside a knot span, not on a knot, so the derivatives asked for are defined without
    // choosing a side. The first of them must match the one from the shorter Evaluate.
    ASSERT_TRUE(curve.Evaluate2(0.3, 2, &point, derivatives, &tangent).value);
    ASSERT_TRUE(curve.Evaluate(0.3, &point, &first).value);
    ExpectVector(derivatives[0], first);

    mil_list points;
    ASSERT_TRUE(curve.Tessellate(&points, 1e-4).value);
    EXPECT_GE(points.GetCount(), 2);
    // Tessellate fills the list with heap-allocated vectors that the caller owns. The list holds
    // them as void pointers, so they must be cast back to mil_vector before being deleted.
    for (void* p : points)
        delete static_cast<mil_vector*>(p);

    const MDLCurve piece = curve.CreateTrimmedCurve(0.25, 0.75);
    ASSERT_TRUE(piece != nullptr);
    double t0 = 0, t1 = 0;
    // The piece is asked for its own end parameters instead of assuming 0.25 and 0.75, because
    // trimming need not keep the parameters. What must agree is the point: the start of the piece
    // and the original at 0.25.
    ASSERT_TRUE(piece.GetEndParams(&t0, &t1, nullptr, nullptr).value);
    mil_vector a, b;
    piece.Evaluate(t0, &a, nullptr);
    curve.Evaluate(0.25, &b, nullptr);
    ExpectVector(a, b, 1e-7);
    EXPECT_TRUE(curve.Convert() != nullptr);
}

// Covers how the collecting calls treat a list that already has entries, and how AlignToAxis and
// Trandform move a body. Movements are made on copies, so block keeps its place as the reference.
TEST(MilTopology, EdgesVerticesAndTransformsOfABody) {
    const MDLBody block = Block();
    mil_com_list edges, vertices;
    edges.Add(Faces(block)[0].Get()); // held before: counted, not an edge
    // The result is the length of the list after the call, not the number added: one face already
    // there plus 12 edges gives 13.
    EXPECT_EQ(block.GetAllEdges(&edges).value, 13);
    EXPECT_EQ(block.GetAllEdges(&edges).value, 13); // each edge once
    mil_com_list fresh;
    EXPECT_EQ(block.GetAllEdges(&fresh).value, 12);
    for (int i = 0; i < fresh.GetCount(); ++i) {
        // Shifted by one because the face added beforehand sits at index 0 of edges.
        EXPECT_EQ(edges.GetAt(i + 1), fresh.GetAt(i)); // the host's order
        EXPECT_FALSE(fresh.AddUnique(fresh.GetAt(i)));
    }
    EXPECT_EQ(block.GetAllVertices(&vertices).value, 8);
    EXPECT_EQ(block.GetAllVertices(&vertices).value, 8); // each vertex once

    // A cylinder's circles have no vertex: one null entry.
    mil_com_list none;
    // Both end circles lack a vertex, yet the list gets a single null, since an entry already held
    // is not added again. Code that walks a vertex list must be ready for that null.
    EXPECT_EQ(Cylinder().GetAllVertices(&none).value, 1);
    EXPECT_EQ(none.GetAt(0), nullptr);

    // Preset to a value other than the expected 1, so the check below proves that MILCheck wrote
    // its output.
    unsigned char check = 7;
    ASSERT_TRUE(block.MILCheck(&check).value);
    EXPECT_EQ(check, 1);

    // Aligning along x is the pure translation by -p; the inverse undoes it.
    const MDLBody copy = block.Copy().value;
    const mil_vector p{0.1, 0.2, 0.3};
    mil_transform forward, inverse, translation;
    // Moves the body so that the given point comes to the origin and the given direction to x, and
    // hands back both that transform and its inverse. The direction is already x here, so only the
    // shift by -p remains.
    const mil_bool_result aligned = copy.AlignToAxis(p, mil_x_axis, &forward, &inverse);
    EXPECT_EQ(aligned.status, MIL_OK);
    EXPECT_TRUE(aligned.value);
    const mil_vector back{-0.1, -0.2, -0.3};
    EXPECT_TRUE(mil_transform_is_identical(&forward, mil_transform_translate(&translation, &back)));
    const mil_box moved = copy.GetBox().value, before = block.GetBox().value;
    // The copy's box must have moved by the same amounts, 0.1 down in x and 0.3 down in z, which
    // shows that the body was moved and not just the transform computed.
    EXPECT_NEAR(moved.x.low, before.x.low - 0.1, 1e-12);
    EXPECT_NEAR(moved.z.high, before.z.high - 0.3, 1e-12);
    ASSERT_TRUE(copy.Trandform(&inverse).value);
    EXPECT_NEAR(copy.GetBox().value.z.high, before.z.high, 1e-12);
    // A null transform is the identity.
    ASSERT_TRUE(copy.Trandform(nullptr).value);
    EXPECT_NEAR(copy.GetBox().value.z.high, before.z.high, 1e-12);

    // A turn about z: the axis along y goes to x.
    mil_transform turn, undo;
    const MDLBody second = block.Copy().value;
    ASSERT_TRUE(second.AlignToAxis(mil_zero_vector, mil_y_axis, &turn, &undo).value);
    mil_vector y_moved;
    mil_transform_direction(&y_moved, &mil_y_axis, &turn);
    // With the origin as the point there is no shift, which leaves the turn alone to be checked: y
    // must land on x.
    ExpectVector(y_moved, mil_x_axis, 1e-12);
}

TEST(MilTopology, FaceExtremeCentroidAndFacets) {
    const MDLFace top = FaceAt(Block(), 0, 0, 0.03);
    ASSERT_TRUE(top != nullptr);
    mil_vector extreme, centroid;
    // The direction need not have unit length. It leans along both x and y so that one corner wins
    // outright: (0.005, 0.01) scores 0.015, more than the other three. Along x alone, a whole edge
    // would tie.
    ASSERT_TRUE(mil_get_face_extreme(top, {1, 1, 0}, &extreme));
    ExpectVector(extreme, {0.005, 0.01, 0.03});
    EXPECT_EQ(mil_face_centroid(top, &centroid).status, MIL_OK);

    FRFACEREF reference;
    ASSERT_TRUE(top.GetTessFacets(&reference).value);
    // The reference filled by GetTessFacets must point at the very face that was asked, and so
    // must the facets it holds.
    EXPECT_TRUE(reference.GetPointer() == top.Get());
    ASSERT_GE(reference.GetFacets().GetCount(), 2);
    for (void* element : reference.GetFacets()) {
        // The list stores void pointers, so the cast has to name the real element type. The facets
        // are only looked at here and stay with the reference, unlike the points from Tessellate.
        const auto* facet = static_cast<const MILTessFacet*>(element);
        ExpectVector(facet->GetNormal(), {0, 0, 1});
        EXPECT_TRUE(facet->GetFace() == top.Get());
    }
    // The entity references of edges and vertices hold a reference like the face one.
    mil_com_list edges;
    top.GetEdges(&edges);
    FREDGEREF edge(static_cast<IEdge*>(edges.GetAt(0)));
    FREDGEREF same(static_cast<IEdge*>(edges.GetAt(0)));
    // Two references built separately from one edge compare equal, so the comparison goes by the
    // edge referred to, not by the reference object.
    EXPECT_TRUE(edge == same);
    FRVERTEXREF vertex(MDLEdge(static_cast<IEdge*>(edges.GetAt(0))).GetStartVertex().value.Get());
    EXPECT_TRUE(vertex.GetPointer() != nullptr);
}

// Reads one loop with the default orientation and again with the option at 0, and expects the
// walk, the end points, the tangent and the face normal all to reverse. Three coedges are the
// fewest for which next and previous differ.
TEST(MilTopology, CoedgeOrderAndEndsTurnWithTheOrientationOption) {
    // A triangle's top face: coedges A, B, C in the host's order.
    kv::host::builder::Sketch triangle(kv::host::builder::SketchPlane::Front());
    triangle.Polygon({{0, 0}, {0.02, 0}, {0, 0.01}});
    // The pick point must lie on the triangle: 0.005 / 0.02 + 0.002 / 0.01 = 0.45, below 1, so it
    // is inside the slanted side.
    const MDLFace top = FaceAt(Extruded(triangle, 0.01), 0.005, 0.002, 0.01);
    const MDLLoop loop = mil_face_query_first_loop(top);
    ASSERT_EQ(mil_loop_edge_count(loop).value, 3);
    const MDLCoEdge a = mil_loop_first_coedge(loop);
    const MDLCoEdge b = mil_coedge_next(a), c = mil_coedge_next(b);
    EXPECT_TRUE(mil_coedge_next(c) == a);
    EXPECT_TRUE(mil_coedge_previous(a) == c);
    const mil_vector start = mil_coedge_start_point(a).value, end = mil_coedge_end_point(a).value;
    const mil_vector tangent = mil_coedge_mid_tangent(a).value;
    // The end of A is the start of B, so the direction of a coedge agrees with the direction in
    // which mil_coedge_next walks.
    ExpectVector(end, mil_coedge_start_point(b).value);

    // The option is global. The values are read into locals and compared only after
    // mil_reset_options, so no assertion can leave the test early and pass the changed option on
    // to later tests.
    ASSERT_TRUE(mil_set_option(MIL_OPTION_ORIENTATION, 0));
    const MDLCoEdge next = mil_coedge_next(a), previous = mil_coedge_previous(a);
    const mil_vector start2 = mil_coedge_start_point(a).value, end2 = mil_coedge_end_point(a).value;
    const mil_vector tangent2 = mil_coedge_mid_tangent(a).value;
    const mil_vector normal2 = mil_face_plane_normal(top).value;
    mil_reset_options();
    // The walk A, B, C becomes A, C, B: the coedge after A is now C and the one before it is B.
    EXPECT_TRUE(next == c);
    EXPECT_TRUE(previous == b);
    ExpectVector(start2, end);
    ExpectVector(end2, start);
    ExpectVector(tangent2, {-tangent.x, -tangent.y, -tangent.z});
    ExpectVector(normal2, {0, 0, -1});
    // Asked again after the reset, the normal points along +z once more, which shows that the
    // option is applied at the time of the query and not stored in the face.
    ExpectVector(mil_face_plane_normal(top).value, {0, 0, 1});
}

TEST(MilTopology, LoopsOfCylindersAndCones) {
    // End circles of a cylinder are outer by winding, whatever the host says of the second.
    const std::vector<MDLFace> walls = FacesOfKind(Cylinder(), MIL_SURFACE_CONE);
    ASSERT_EQ(walls.size(), 1u);
    const std::vector<MDLLoop> ends = Loops(walls[0]);
    ASSERT_EQ(ends.size(), 2u);
    // The host's flag and the wrapper's verdict differ for this loop: IsExternal says no, while
    // mil_loop_is_outer below must say yes because the loop winds around the axis.
    EXPECT_FALSE(ends[1].IsExternal().value);
    for (const MDLLoop& loop : ends) {
        EXPECT_TRUE(mil_loop_winds_around_axis(loop).value);
        EXPECT_TRUE(mil_loop_is_outer(loop).value);
        EXPECT_NEAR(mil_loop_length(loop).value, 2 * kPi * 0.01, 1e-7);
        EXPECT_TRUE(mil_loop_is_closed(loop, 1e-7).value);
    }
    mil_com_list outer, inner;
    // Counts the loops put into both lists: two outer and no inner.
    EXPECT_EQ(mil_face_loop_lists(walls[0], &outer, &inner).value, 2);
    EXPECT_EQ(outer.GetCount(), 2);
    EXPECT_EQ(mil_face_inner_loops(walls[0]).value, 0);

    // A hole in the wall turns back on itself: it does not wind around the axis.
    int holes = 0, circles = 0;
    for (const MDLFace& wall : FacesOfKind(DrilledCylinder(), MIL_SURFACE_CONE)) {
        double radius = 0;
        mil_face_cone_params(wall, nullptr, &radius, nullptr, nullptr);
        // The drilled hole's own wall is of the cone kind too. Only the wall of the main cylinder,
        // radius 0.01, is of interest here.
        if (std::fabs(radius - 0.01) > 1e-9)
            continue;
        for (const MDLLoop& loop : Loops(wall)) {
            // Hole and end circle are told apart by their number of host edges, which does not
            // depend on the winding test and so can serve to check it.
            const bool hole = mil_loop_host_edge_count(loop).value == 2;
            ++(hole ? holes : circles);
            EXPECT_EQ(mil_loop_winds_around_axis(loop).value, !hole);
        }
    }
    EXPECT_EQ(holes, 1);
    EXPECT_EQ(circles, 2);

    // A cone: its base circle comes first, its apex is a vertex loop of its own, outer, kept.
    const std::vector<MDLFace> cones = FacesOfKind(Cone(), MIL_SURFACE_CONE);
    ASSERT_EQ(cones.size(), 1u);
    const MDLLoop first = mil_face_query_first_loop(cones[0]);
    ASSERT_TRUE(first != nullptr);
    EXPECT_EQ(mil_loop_edge_count(first).value, 1);
    // Searched for by kind, because the position of the vertex loop among the face's loops is not
    // what is tested here.
    MDLLoop tip;
    for (const MDLLoop& loop : Loops(cones[0]))
        if (mil_loop_is_vertex_loop(loop).value)
            tip = loop;
    ASSERT_TRUE(tip != nullptr);
    EXPECT_FALSE(tip == first);
    // A vertex loop has no edges and no length, but it is not degenerate: it counts as outer and
    // stays among the valid loops.
    EXPECT_FALSE(mil_loop_is_degenerate(tip).value);
    EXPECT_TRUE(mil_loop_is_outer(tip).value);
    EXPECT_EQ(mil_loop_edge_count(tip).value, 0);
    const mil_double_result empty = mil_loop_length(tip);
    // A loop without edges gets a status of its own beside the length 0.0, so a caller can tell it
    // from a measured length.
    EXPECT_EQ(empty.status, MIL_EMPTY_LENGTH);
    EXPECT_EQ(empty.value, 0.0);
    mil_vector apex;
    // The apex is worked out starting from the base circle, not from the vertex loop. It lies at
    // (0, 0.02, 0).
    ASSERT_TRUE(mil_loop_cone_apex(first, &apex).value);
    ExpectVector(apex, {0, 0.02, 0}, 1e-9);
    mil_com_list valid;
    EXPECT_EQ(mil_face_valid_loops(cones[0], &valid).value, 2);
    // Both loops of the cone count as outer, yet the single outer loop asked for is the base
    // circle, the one that has an edge.
    EXPECT_TRUE(mil_get_face_outer_loop(cones[0]) == first);
}

TEST(MilTopology, PlateLoopsCoedgesAndNeighbours) {
    const MDLBody plate = PlateWithHole();
    const MDLFace top = FaceAt(plate, 0.01, 0.01, 0.005);
    ASSERT_TRUE(top != nullptr);
    mil_com_list outer, inner;
    // Either list may be null, and the result then counts only the loops asked for: one inner loop
    // here, one outer loop on the next line.
    EXPECT_EQ(mil_face_loop_lists(top, nullptr, &inner).value, 1);
    EXPECT_EQ(mil_face_loop_lists(top, &outer, nullptr).value, 1);
    EXPECT_EQ(mil_face_inner_loops(top).value, 1);
    mil_com_list coedges, edges, neighbours;
    // Four coedges on the rectangular outline and one on the hole's rim.
    EXPECT_EQ(mil_face_coedges(top, &coedges).value, 5);
    EXPECT_EQ(mil_face_outer_loop_edges(top, &edges).value, 4);
    // Takes the inner loops collected above and gives the faces across their edges. For this plate
    // that is only the wall of the hole.
    EXPECT_EQ(mil_face_loop_neighbours(top, inner, &neighbours).value, 1);
    EXPECT_EQ(KindOf(MDLFace(static_cast<IFace2*>(neighbours.GetAt(0)))), MIL_SURFACE_CONE);
    mil_com_list around;
    ASSERT_TRUE(mil_loop_adjacent_faces(mil_get_face_outer_loop(top), &around).value);
    // Four side faces meet the outline. The face itself is not among its neighbours.
    EXPECT_EQ(around.GetCount(), 4);
    const mil_box box = mil_loop_box(mil_get_face_outer_loop(top)).value;
    EXPECT_NEAR(box.x.low, -0.02, 1e-9);
    EXPECT_NEAR(box.y.high, 0.02, 1e-9);
    // The rim of a hole is convex; the foot of a boss is concave.
    mil_com_list concave;
    mil_face_inner_loops_by_convexity(top, &concave);
    EXPECT_EQ(concave.GetCount(), 0);
    // The list is reused without being cleared. That is sound because the line above has just
    // shown it to be empty, so the one entry must come from the boss.
    mil_face_inner_loops_by_convexity(FaceAt(PlateWithBoss(), 0.01, 0.01, 0.005), &concave);
    EXPECT_EQ(concave.GetCount(), 1);
}

TEST(MilTopology, ConvexityKindsOfBlockFilletKnifeAndSheetEdges) {
    const MDLBody block = Block(), filleted = FilletedBlock(), knife = Knife();
    const MDLBody sheet = FaceAt(block, 0, 0, 0.03).CreateSheetBody().value;
    const MDLBody step = Step();
    // A case passes if the kind is among those listed; tangent and folded edges accept a group, as
    // the exact member is not pinned. A negative angle means the angle is not checked. The angles
    // read as the turn between the two faces' normals: 0 for tangent faces, a quarter turn for the
    // block's edge, three quarters for the concave step.
    const struct {
        const char* name;
        MDLCoEdge coedge;
        std::vector<unsigned> kinds;
        double angle;
    } cases[] = {
        // The block's edge between top and side, seen from either face.
        {"convex block edge",
         CoEdgeNear(FaceAt(block, 0, 0, 0.03), {0.005, 0, 0.03}),
         {MIL_CONVEXITY_CONVEX},
         kPi / 2},
        {"concave step edge",
         CoEdgeNear(FaceAt(step, 0.015, 0.01, 0.005), {0.01, 0.01, 0.005}),
         {MIL_CONVEXITY_CONCAVE},
         3 * kPi / 2},
        {"fillet tangent edge",
         CoEdgeNear(FaceAt(filleted, 0, 0, 0.01), {0.007, 0, 0.01}),
         {MIL_CONVEXITY_SMOOTH_CONVEX, MIL_CONVEXITY_SMOOTH_CONCAVE, MIL_CONVEXITY_SMOOTH_FLAT},
         0.0},
        {"knife edge",
         CoEdgeNear(FaceAt(knife, 0.01, 0, 0.005), {0, 0, 0.005}),
         {MIL_CONVEXITY_FOLDED_CONCAVE, MIL_CONVEXITY_FOLDED_CONVEX, MIL_CONVEXITY_FOLDED_FLAT},
         -1.0},
        {"laminar sheet edge",
         CoEdgeNear(Faces(sheet)[0], {0.005, 0, 0.03}),
         {MIL_CONVEXITY_UNCLASSIFIED},
         0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.coedge != nullptr);
        // Starting values that no case expects, so a result left unwritten fails the checks.
        unsigned kind = 99;
        double angle = -5;
        const mil_bool_result r = mil_coedge_mid_convexity(c.coedge, &kind, &angle);
        EXPECT_EQ(r.status, MIL_OK);
        // An edge that cannot be classified is an answer, not an error: the status stays MIL_OK
        // and only the value turns false.
        EXPECT_EQ(r.value, kind != MIL_CONVEXITY_UNCLASSIFIED);
        EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), kind), c.kinds.end()) << kind;
        if (c.angle >= 0) {
            EXPECT_NEAR(angle, c.angle, 1e-6);
        }
    }
    // A laminar edge has no face across: two reports, one per missing step.
    {
        FailureTexts reports;
        MDLFace across;
        // Index 4 is the laminar sheet edge and index 0 below the convex block edge, so the order
        // of the table matters to these checks.
        EXPECT_EQ(mil_coedge_get_partner_face(cases[4].coedge, &across), MIL_NULL_ENTITY);
        EXPECT_EQ(reports.texts.size(), 2u);
        EXPECT_TRUE(across == nullptr);
    }
    // The partner sees the same edge from the other face: the same kind.
    const MDLCoEdge edge = cases[0].coedge;
    unsigned kind = 99;
    double angle = 0;
    // Asked at the start of the edge instead of the middle. The edge is straight between two
    // planes, so the kind is the same along its length.
    mil_coedge_start_convexity(mil_coedge_partner(edge), &kind, &angle);
    EXPECT_EQ(kind, MIL_CONVEXITY_CONVEX);
}

TEST(MilTopology, FaceNormalsSamePlaneAndSameGeometry) {
    // Coplanar faces with opposite normals: the block's top and the bottom of a block above it.
    kv::host::builder::Sketch above(kv::host::builder::SketchPlane::Front(0.03));
    // A small square, 0.004 wide, that stands on the block's top plane at z = 0.03, so the two
    // faces share a plane while their outward normals are opposed.
    above.Rectangle(-0.002, -0.002, 0.002, 0.002);
    const MDLBody stacked = Extruded(above, 0.01);
    const MDLFace top = FaceAt(Block(), 0, 0, 0.03), bottom = FaceAt(stacked, 0, 0, 0.03);
    ASSERT_TRUE(top != nullptr && bottom != nullptr);
    ExpectVector(mil_face_normal_at(top, {0, 0, 0.03}).value, {0, 0, 1});
    ExpectVector(mil_face_normal_at(bottom, {0, 0, 0.03}).value, {0, 0, -1});
    // Coplanar means lying in one plane, whichever way the normals point. The parallel face at z =
    // 0.04 and the null face below must both give false.
    EXPECT_TRUE(mil_faces_coplanar(top, bottom));
    EXPECT_FALSE(mil_faces_coplanar(top, FaceAt(stacked, 0, 0, 0.04)));
    EXPECT_FALSE(mil_faces_coplanar(top, MDLFace()));

    // A split cylinder's halves lie on one cylinder; radii 2e-4 apart do not.
    const std::vector<MDLFace> halves = FacesOfKind(SplitCylinder(), MIL_SURFACE_CONE);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_TRUE(mil_faces_same_geometry(halves[0], halves[1]));
    EXPECT_FALSE(mil_faces_same_geometry(halves[0], FacesOfKind(Cylinder(0.0102), MIL_SURFACE_CONE)[0]));
    // The match also holds for a wall from a separate body, so the surfaces are compared by
    // geometry and not by identity.
    EXPECT_TRUE(mil_faces_same_geometry(halves[0], FacesOfKind(Cylinder(0.01), MIL_SURFACE_CONE)[0]));

    // Interior points lie inside the face, also for a face with a hole.
    for (const MDLFace& face : {top, FaceAt(PlateWithHole(), 0.01, 0.01, 0.005)}) {
        // The face with a hole is the telling case, since a point taken simply from the middle of
        // the outline could fall into a hole.
        const mil_vector_result inside = mil_face_sample_interior_point(face);
        ASSERT_EQ(inside.status, MIL_OK);
        EXPECT_TRUE(face.IsOnFace(inside.value, true).value);
        EXPECT_TRUE(face.IsOnFace(mil_face_interior_point(face), true).value);
    }
}

// Gives an empty string when the face has no record. The text comes back as a C allocation owned
// by the caller, hence the copy followed by std::free, which accepts null.
std::string Record(const MDLFace& face) {
    char* text = mil_face_get_geom_record(face.GetEntity().value);
    const std::string record = text ? text : "";
    std::free(text);
    return record;
}

// A free-form face is typed by its recognition record, stored on the first query and read on
// the next; a stored record outranks the host geometry.
TEST(MilTopology, SplineFacesAnswerTheShapeTheirRecordNames) {
    // Set before the first record is read or written, and released again at the end of the test.
    mil_set_attribute_prefix("MilTopologyTest");
    const MDLBody block = sr_test::SplineCopy(Block());
    ASSERT_TRUE(block != nullptr);
    const mil_vector centre{0, 0, 0.015};
    for (const MDLFace& face : Faces(block)) {
        EXPECT_EQ(KindOf(face), MIL_SURFACE_FREE_FORM);
        // Must be checked before the type query below, since that query is what stores the record.
        EXPECT_TRUE(Record(face).empty());
        int type = MIL_SURFACE_UNDETERMINED;
        bool recognised = false;
        ASSERT_TRUE(mil_face_query_surface_type(face, &type, &recognised).value);
        EXPECT_EQ(type, MIL_SURFACE_PLANE);
        EXPECT_TRUE(recognised);
        // The query left its verdict on the face, so the record now parses to the plane type
        // although the host geometry is still free-form.
        EXPECT_EQ(ParseRecordType(Record(face).c_str()), SR_SURFACE_PLANE);
        mil_vector root, normal, out;
        ASSERT_TRUE(mil_face_plane_params(face, &root, &normal).value);
        EXPECT_NEAR(mil_vector_length(&normal), 1.0, 1e-9);
        // The normal must point out of the block. For the top face, a root at z = 0.03 lies 0.015
        // above the centre, and with a normal of +z the product is positive.
        EXPECT_GT(mil_vector_dot(mil_vector_subtract(&out, &root, &centre), &normal), 0.0);
    }
    const MDLFace face = Faces(block)[0];
    // The face is really flat, so a cone answer with radius 0.5 can only have come from this
    // record. That proves that a stored record wins over the shape itself.
    mil_face_set_geom_record(face.GetEntity().value, "102 0 0 0 0 0 1 0.5 0 0");
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    mil_face_query_surface_type(face, &type, &recognised);
    EXPECT_EQ(type, MIL_SURFACE_CONE);
    // Preset to 7 so that the zero expected below has to be written by the call.
    double radius = 0, half_angle = 7;
    ASSERT_TRUE(mil_face_cone_params(face, nullptr, &radius, &half_angle, nullptr).value);
    EXPECT_EQ(radius, 0.5);
    EXPECT_EQ(half_angle, 0.0);
    // Every typing path reads records alike: a revolution record gives the revolution type, the
    // bare analysed verdict the free-form type.
    mil_face_set_geom_record(face.GetEntity().value, "7 0 0 0 0 0 1");
    mil_face_query_surface_type(face, &type, &recognised);
    EXPECT_EQ(type, MIL_SURFACE_REVOLUTION);
    EXPECT_TRUE(recognised);
    mil_face_set_geom_record(face.GetEntity().value, "100");
    mil_face_query_surface_type(face, &type, &recognised);
    EXPECT_EQ(type, MIL_SURFACE_FREE_FORM);

    // A spline cylinder answers its cylinder from the record: the split halves are one surface.
    const std::vector<MDLFace> halves = Faces(sr_test::SplineCopy(SplitCylinder()));
    std::vector<MDLFace> walls;
    for (const MDLFace& half : halves) {
        int t = MIL_SURFACE_UNDETERMINED;
        // The end faces are queried too and drop out as planes. The query also stores the record
        // on which the cone parameters and the comparison below rest.
        mil_face_query_surface_type(half, &t, &recognised);
        if (t == MIL_SURFACE_CONE)
            walls.push_back(half);
    }
    ASSERT_EQ(walls.size(), 2u);
    ASSERT_TRUE(mil_face_cone_params(walls[0], nullptr, &radius, &half_angle, nullptr).value);
    // The radius is recovered from spline data, hence a tolerance, while the half angle of a
    // recognised cylinder is exactly zero.
    EXPECT_NEAR(radius, 0.01, 1e-6);
    EXPECT_EQ(half_angle, 0.0);
    EXPECT_TRUE(mil_faces_same_geometry(walls[0], walls[1]));
    mil_free_attribute_prefix();
}

// The host answers (this body's edge, the tool's edge) pairs; the list keeps the first of each.
TEST(MilTopology, IntersectionEdgesAreThisBodysEdgeOfEachPair) {
    const MDLBody block = Block();
    const MDLBody moved = block.Copy().value;
    mil_transform shift;
    // Smaller than the block in all three directions, so the two bodies overlap without one
    // containing the other and their faces really cross.
    const mil_vector by{0.002, 0.003, 0.01};
    ASSERT_TRUE(moved.Trandform(mil_transform_translate(&shift, &by)).value);
    // The bodies get the names A and B so that an edge can later be traced to its owner.
    IBody2* a = kv::host::CreateTemporaryBody(kv::host::ShapeOfBody(block.Get()), nullptr, L"A");
    IBody2* b = kv::host::CreateTemporaryBody(kv::host::ShapeOfBody(moved.Get()), nullptr, L"B");
    const MDLBody body(a), tool(b);
    a->Release();
    b->Release();
    LONG pairs = 0;
    ASSERT_EQ(body->IGetIntersectionEdgeCount(tool.Get(), &pairs), S_OK);
    ASSERT_GT(pairs, 0);
    mil_com_list edges;
    const mil_bool_result found = body.GetIntersectionEdges(tool, &edges);
    ASSERT_EQ(found.status, MIL_OK);
    EXPECT_TRUE(found.value);
    // One edge is kept per pair, so the list is as long as the host's pair count.
    ASSERT_EQ(edges.GetCount(), pairs);
    for (int i = 0; i < edges.GetCount(); ++i) {
        BSTR owner = nullptr;
        ASSERT_EQ(static_cast<IEdge*>(edges.GetAt(i))->GetOwnerText(&owner), S_OK);
        // Had the tool's edge been taken from a pair, the owner here would read B.
        EXPECT_EQ(std::wstring(owner), L"A");
        SysFreeString(owner);
    }
    FailureTexts reports;
    // A null tool is an error with a report, unlike the empty answer a null surface gives to
    // MakeIsoCurve.
    EXPECT_EQ(body.GetIntersectionEdges(MDLBody(), &edges).status, MIL_NULL_ENTITY);
    EXPECT_EQ(reports.texts.size(), 1u);
}

TEST(MilTopology, TransformOntoAMovedCopyAndCurveTransforms) {
    const MDLBody block = Block();
    const MDLBody moved = block.Copy().value;
    mil_transform shift, found;
    const mil_vector by{0.01, -0.02, 0.03};
    ASSERT_TRUE(moved.Trandform(mil_transform_translate(&shift, &by)).value);
    ASSERT_TRUE(block.GetTransformTo(moved, &found).value);
    // A block looks the same after half a turn about its own z axis, so a corner is followed. The
    // plain shift takes it to (0.015, -0.01, 0.06); with a half turn added it would land at
    // (0.005, -0.03, 0.06).
    mil_vector corner{0.005, 0.01, 0.03}, image;
    mil_transform_point(&image, &corner, &found);
    ExpectVector(image, {0.015, -0.01, 0.06}, 1e-9);
    // No rigid motion carries a block onto a cylinder, so the answer is false; the null body on
    // the next line gives the same.
    EXPECT_FALSE(block.GetTransformTo(Cylinder(), &found).value);
    EXPECT_FALSE(block.GetTransformTo(MDLBody(), &found).value);

    // A curve moves through the host's math utility; without a host nothing happens.
    mil_com_list edges;
    FaceAt(block, 0, 0, 0.03).GetEdges(&edges);
    // A copy of the edge's curve is transformed, so the block itself is left as it was.
    const MDLCurve line = MDLEdge(static_cast<IEdge*>(edges.GetAt(0))).GetCurve().value.Copy().value;
    mil_vector before, after;
    line.GetLineParams(&before, nullptr);
    // Makes sure no host is attached, so the first Transform has to fail whatever ran before.
    mil_host_release();
    EXPECT_FALSE(line.Transform(shift).value);
    kv::ComPtr<IKelvane> host;
    // Attach takes over the reference that comes with new, so none is added and the pointer frees
    // the application at the end of the test.
    host.Attach(new kv::host::Application);
    mil_host_attach(host.Get());
    const mil_bool_result done = line.Transform(shift);
    mil_host_release();
    EXPECT_EQ(done.status, MIL_OK);
    EXPECT_TRUE(done.value);
    line.GetLineParams(&after, nullptr);
    mil_vector image_of_root;
    mil_transform_point(&image_of_root, &before, &shift);
    double parameter = 0;
    mil_vector foot;
    // A line may be described by a different root after the move, so the roots are not compared.
    // Instead the moved image of the old root must lie on the new line, which means its closest
    // point is itself.
    ASSERT_TRUE(line.GetClosestPoint(image_of_root, &foot, &parameter).value);
    ExpectVector(foot, image_of_root, 1e-9);
}

TEST(MilTopology, PlanarFaceExtrudedWithItsHoleIsASolidWithAThroughHole) {
    const MDLFace top = FaceAt(PlateWithHole(), 0.01, 0.01, 0.005);
    MDLBody solid;
    // The direction's length counts: 2 times the distance 0.005 gives a height of 0.01, so the
    // solid reaches from z = 0.005 to z = 0.015.
    ASSERT_TRUE(mil_extrude_planar_face(top, {0, 0, 2}, 0.005, &solid));
    ASSERT_TRUE(solid != nullptr);
    EXPECT_FALSE(solid.CheckIfSheet().value);
    const mil_box box = solid.GetBox().value;
    EXPECT_NEAR(box.z.low, 0.005, 1e-9);
    EXPECT_NEAR(box.z.high, 0.015, 1e-9);
    double values[9] = {};
    ASSERT_TRUE(solid.GetMassProperties(nullptr, values).value);
    // The first value is the volume: the 0.04 square less the hole of radius 0.005, times the
    // height 0.01, about 1.52e-5. A filled hole would give 1.6e-5.
    EXPECT_NEAR(values[0], (0.04 * 0.04 - kPi * 0.005 * 0.005) * 0.01, 1e-10);
    // The hole runs through: a cylinder face from the bottom to the top.
    const std::vector<MDLFace> walls = FacesOfKind(solid, MIL_SURFACE_CONE);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_NEAR(walls[0].GetBox().value.z.low, 0.005, 1e-9);
    EXPECT_NEAR(walls[0].GetBox().value.z.high, 0.015, 1e-9);

    // Only an outer loop: the solid of that loop. Not planar, or no direction: nothing.
    ASSERT_TRUE(mil_extrude_planar_face(FaceAt(Block(), 0, 0, 0.03), {0, 0, 1}, 0.01, &solid));
    EXPECT_NEAR(solid.GetBox().value.z.high, 0.04, 1e-9);
    EXPECT_FALSE(
        mil_extrude_planar_face(FacesOfKind(Cylinder(), MIL_SURFACE_CONE)[0], {0, 0, 1}, 0.01, &solid));
    // The handle still held the previous solid, so this shows that a refused face clears the
    // output.
    EXPECT_TRUE(solid == nullptr);
    EXPECT_FALSE(mil_extrude_planar_face(top, mil_zero_vector, 0.01, &solid));
}

TEST(MilTopology, SurfaceDerivativesAndCurvatures) {
    // The sphere of radius 0.01: both principal curvatures 1 / r in size.
    MDLSurface sphere;
    for (const MDLFace& face : Faces(CylinderBulgeSphere()))
        if (KindOf(face) == MIL_SURFACE_SPHERE)
            sphere = face.GetSurface().value;
    ASSERT_TRUE(sphere != nullptr);
    double k1 = 0, k2 = 0;
    ASSERT_TRUE(sphere.GetCurvatures(&k1, &k2).value);
    // Compared by size only, because the sign depends on which way the surface's normal points: 1
    // / 0.01 = 100.
    EXPECT_NEAR(std::fabs(k1), 100.0, 1e-6);
    EXPECT_NEAR(std::fabs(k2), 100.0, 1e-6);
    mil_par_box range;
    ASSERT_TRUE(sphere.GetUVRange(&range).value);
    // The middle of the range keeps clear of the sphere's poles, where one derivative vanishes and
    // the curvature directions are not defined.
    const double u = (range.u.low + range.u.high) / 2, v = (range.v.low + range.v.high) / 2;
    mil_vector du, dv, point, normal, d1, d2, at_normal;
    ASSERT_TRUE(sphere.EvalAtUVParam(u, v, &du, &dv, &point, &normal).value);
    ASSERT_TRUE(sphere.GetCurvatures(u, v, &d1, &k1, &d2, &k2, &at_normal).value);
    ExpectVector(at_normal, normal, 1e-9);
    EXPECT_NEAR(mil_vector_dot(&du, &normal), 0.0, 1e-9);
    mil_vector u_only, v_only;
    // The number picks the derivative: 0 for u, 1 for v. Both must equal what the full form gives
    // at the same point.
    ASSERT_TRUE(sphere.EvalAtUVParam(u, v, 0, &u_only, nullptr, nullptr).value);
    ASSERT_TRUE(sphere.EvalAtUVParam(u, v, 1, &v_only, nullptr, nullptr).value);
    ExpectVector(u_only, du, 1e-12);
    ExpectVector(v_only, dv, 1e-12);

    // With orientation off both derivatives and the normal turn round; the one-derivative forms
    // do not.
    ASSERT_TRUE(mil_set_option(MIL_OPTION_ORIENTATION, 0));
    mil_vector du2, dv2, normal2, u_only2;
    sphere.EvalAtUVParam(u, v, &du2, &dv2, nullptr, &normal2);
    sphere.EvalAtUVParam(u, v, 0, &u_only2, nullptr, nullptr);
    // Reset before the comparisons, so a failing check cannot leave the option changed.
    mil_reset_options();
    ExpectVector(du2, {-du.x, -du.y, -du.z}, 1e-12);
    ExpectVector(dv2, {-dv.x, -dv.y, -dv.z}, 1e-12);
    ExpectVector(normal2, {-normal.x, -normal.y, -normal.z}, 1e-12);
    ExpectVector(u_only2, u_only, 1e-12);

    FailureTexts reports;
    k1 = k2 = 7;
    EXPECT_EQ(MDLSurface().GetCurvatures(&k1, &k2).status, MIL_NULL_ENTITY);
    // On a null surface both outputs are set to -1. A real surface can have that curvature too, so
    // a caller has to look at the status.
    EXPECT_EQ(k1, -1.0);
    EXPECT_EQ(k2, -1.0);
}

TEST(MilTopology, ListsHandedToTheHostAsArrays) {
    const std::vector<MDLFace> faces = Faces(Block());
    mil_com_list list;
    list.Add(faces[0].Get());
    list.Add(nullptr);
    list.Add(faces[1].Get());
    void* copied[3] = {};
    // Copies the bare pointers, null included, and the test releases nothing afterwards, in
    // contrast to QueryToArray below.
    ASSERT_TRUE(list.CopyToArray(3, copied));
    EXPECT_EQ(copied[0], faces[0].Get());
    EXPECT_EQ(copied[1], nullptr);
    // The middle slot gets a marker address, so that a slot left alone can be told from one set to
    // null.
    void* asked[3] = {nullptr, &asked, nullptr};
    // The null element makes the whole call answer false, yet the elements around it are still
    // filled in. They carry references that must be released even after this failure.
    EXPECT_FALSE(list.QueryToArray(3, asked, IID_IFace2));
    EXPECT_EQ(asked[1], &asked); // the null element's slot is left alone
    ASSERT_NE(asked[2], nullptr);
    EXPECT_EQ(asked[2], faces[1].Get());
    static_cast<IUnknown*>(asked[0])->Release();
    static_cast<IUnknown*>(asked[2])->Release();
    // With the null gone the same call succeeds for the two faces left.
    list.RemoveAt(1);
    void* all[2] = {};
    EXPECT_TRUE(list.QueryToArray(2, all, IID_IFace2));
    for (void* face : all)
        static_cast<IUnknown*>(face)->Release();
}

} // namespace
