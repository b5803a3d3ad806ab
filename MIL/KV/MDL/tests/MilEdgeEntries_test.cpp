// Edge, curve and coedge entry points: the edge's curve kind resolved by recognition and cached
// as its record, the parameter queries' status 3, wire bodies from curves and the coedge pairs.
#include "MIL/KV/MDL/MilEdgeEntries.h"

#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MDL/tests/SrTestBodies.h"
#include "MIL/MilComList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace mdl_test;

// Gives each test an attribute prefix for the records it stores on edges. TearDown also runs when
// an ASSERT ends a test early, so neither the attributes nor the prefix carries over into the next
// test.
class MilEdgeEntries : public ::testing::Test {
protected:
    void SetUp() override { mil_set_attribute_prefix("MilEdgeEntries_"); }
    void TearDown() override {
        mil_release_geom_attribs();
        mil_free_attribute_prefix();
    }
};

std::vector<MDLEdge> Edges(const MDLBody& body) {
    mil_com_list list;
    body.GetAllEdges(&list);
    std::vector<MDLEdge> edges;
    for (int i = 0; i < list.GetCount(); ++i)
        edges.emplace_back(static_cast<IEdge*>(list.GetAt(i)));
    return edges;
}

std::string Record(const MDLEdge& edge) {
    char* text = mil_edge_get_geom_record(edge.GetEntity().value);
    std::string value = text ? text : "<none>";
    std::free(text);
    return value;
}

TEST_F(MilEdgeEntries, AStraightSplineEdgeTypesAsALineThroughItsStoredRecord) {
    MDLBody splines = sr_test::SplineCopy(Block());
    ASSERT_TRUE(splines.Get());
    MDLEdge edge = Edges(splines).front();
    // Asking the curve gives the kind it is stored as, a spline, and leaves no record on the edge.
    // Asking the edge recognises the straight line behind it and writes the record checked below.
    EXPECT_EQ(mil_get_curve_type(edge.GetCurve().value), MIL_CURVE_BSPLINE);
    EXPECT_EQ(Record(edge), "<none>");
    EXPECT_EQ(mil_get_edge_curve_type(edge), MIL_CURVE_LINE);
    const std::string stored = Record(edge);
    // A record starts with its curve kind: 1 for a line here, 2 for the circle written next.
    EXPECT_EQ(stored.substr(0, 2), "1 ");

    // The second call reads the record: a circle record there now makes the edge a circle.
    mil_edge_set_geom_record(edge.GetEntity().value, "2 1 2 3 0 0 1 0.5");
    EXPECT_EQ(mil_get_edge_curve_type(edge), MIL_CURVE_CIRCLE);
    // The sevens occur nowhere in the record, so an output that was not written would show.
    mil_vector centre = {7, 7, 7}, axis = {7, 7, 7};
    double radius = 7;
    mil_bool_result circle = mil_edge_circle_params(edge, &centre, &axis, &radius);
    EXPECT_EQ(circle.status, MIL_OK);
    // The record "2 1 2 3 0 0 1 0.5" reads as kind 2, centre (1, 2, 3), axis (0, 0, 1) and radius
    // 0.5, although the edge itself is straight.
    EXPECT_EQ(centre.x, 1);
    EXPECT_EQ(centre.z, 3);
    EXPECT_EQ(axis.z, 1);
    EXPECT_EQ(radius, 0.5);

    // The line record has to be put back first: the parameter queries go by the record, and the
    // circle would make the line query answer with another kind.
    mil_edge_set_geom_record(edge.GetEntity().value, stored.c_str());
    mil_vector root = {7, 7, 7}, direction = {7, 7, 7};
    mil_bool_result line = mil_edge_line_params(edge, &root, &direction);
    EXPECT_EQ(line.status, MIL_OK);
    EXPECT_TRUE(line.value);
    // The sum is 1 for a unit vector along a coordinate axis, in either sense; a slanted one such
    // as (0.6, 0.8, 0) would give 1.4.
    EXPECT_NEAR(std::abs(direction.x) + std::abs(direction.y) + std::abs(direction.z), 1.0, 1e-6);
}

TEST_F(MilEdgeEntries, ParametersOfAnotherKindAnswerStatus3AndWriteNothing) {
    MDLEdge straight = Edges(Block()).front();
    mil_vector centre = {7, 7, 7}, axis = {7, 7, 7};
    double radius = 7;
    FailureTexts failures;
    mil_bool_result circle = mil_edge_circle_params(straight, &centre, &axis, &radius);
    EXPECT_EQ(circle.status, MIL_WRONG_GEOMETRY);
    EXPECT_EQ(centre.x, 7);
    EXPECT_EQ(radius, 7);
    // Asking for the wrong kind is an ordinary answer and reports no failure, so callers can try
    // one kind after another.
    EXPECT_TRUE(failures.texts.empty());

    MDLEdge round;
    for (const MDLEdge& edge : Edges(Cylinder()))
        if (mil_get_curve_type(edge.GetCurve().value) == MIL_CURVE_CIRCLE)
            round = edge;
    ASSERT_TRUE(round.Get());
    EXPECT_EQ(mil_edge_circle_params(round, &centre, &axis, &radius).status, MIL_OK);
    EXPECT_NEAR(radius, 0.01, 1e-12);
    mil_vector root;
    EXPECT_EQ(mil_edge_line_params(round, &root, nullptr).status, MIL_WRONG_GEOMETRY);
}

TEST_F(MilEdgeEntries, CurvePointsAndWireBodies) {
    const mil_vector origin = mil_curve_mid_point(MDLCurve());
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    EXPECT_EQ(origin.z, 0);
    MDLEdge edge = Edges(Block()).front();
    MDLCurve curve = edge.GetCurve().value;
    double t0 = 0, t1 = 0;
    mil_vector p0, p1;
    ASSERT_EQ(edge.GetCurveParams(&t0, &t1, &p0, &p1).status, MIL_OK);
    mil_vector start, end;
    EXPECT_EQ(mil_edge_has_curve_params(edge, &start, &end), MIL_EDGE_CURVE_PARAMS_READ);
    EXPECT_EQ(start.x, p0.x);
    // A null edge is told apart by the returned value alone, without a status.
    EXPECT_EQ(mil_edge_has_curve_params(MDLEdge(), &start, &end), MIL_EDGE_CURVE_PARAMS_UNREAD);
    MDLBody wire;
    ASSERT_TRUE(mil_curve_wire_body(curve, t0, (t0 + t1) / 2, &wire));
    LONG edges = 0, type = 5;
    wire->GetEdgeCount(&edges);
    wire->GetType(&type);
    EXPECT_EQ(edges, 1);
    EXPECT_EQ(type, kv::host::kBodyWire);
    // The second overload takes both parameters as one array, start first.
    const double pair[2] = {t0, t1};
    MDLBody whole;
    ASSERT_TRUE(mil_curve_wire_body(curve, pair, &whole));
    EXPECT_FALSE(mil_curve_wire_body(MDLCurve(), pair, &whole));
    // whole held the body of the previous call; a failing call clears it instead of leaving the
    // old body in place.
    EXPECT_EQ(whole.Get(), nullptr);
    mil_interval range;
    ASSERT_TRUE(mil_curve_range(curve, &range, &p1, &p0));
    // The interval runs from low to high, while the edge's own parameters may run the other way,
    // hence the absolute difference.
    EXPECT_NEAR(range.high - range.low, std::abs(t1 - t0), 1e-9);
}

TEST_F(MilEdgeEntries, CoedgePairsAndTheFacesOfAnEdge) {
    MDLEdge edge = Edges(Block()).front();
    mil_com_list coedges;
    // In a closed solid an edge is used twice, once by each of the two faces that meet in it.
    ASSERT_EQ(edge.GetAllCoEdges(&coedges).value, 2);
    MDLCoEdge a(static_cast<ICoEdge*>(coedges.GetAt(0)));
    MDLCoEdge b(static_cast<ICoEdge*>(coedges.GetAt(1)));
    EXPECT_TRUE(mil_coedges_closed_pair(a, b));
    // The next coedge in the loop lies on another edge, so it shares a corner with a but is not
    // its partner.
    MDLCoEdge next = a.GetNext().value;
    EXPECT_FALSE(mil_coedges_closed_pair(a, next));
    // Both senses are taken against the face of a, so the coedge is the only thing that differs
    // between the calls.
    EXPECT_NE(mil_coedge_face_sense(a, mil_coedge_face(a)), mil_coedge_face_sense(b, mil_coedge_face(a)));
    mil_com_list faces;
    EXPECT_TRUE(mil_edge_faces(edge, &faces));
    EXPECT_EQ(faces.GetCount(), 2);
    EXPECT_NEAR(mil_coedge_edge_length(a), edge.GetLength().value, 1e-12);
}

TEST_F(MilEdgeEntries, TangentNeighboursAndParallelLines) {
    MDLBody filleted = FilletedBlock();
    MDLEdge arc;
    for (const MDLEdge& edge : Edges(filleted))
        if (mil_get_curve_type(edge.GetCurve().value) == MIL_CURVE_CIRCLE)
            arc = edge;
    ASSERT_TRUE(arc.Get());
    mil_com_list neighbours;
    EXPECT_TRUE(mil_edge_tangent_neighbours(arc, &neighbours));
    // One neighbour at each end of the arc: the straight side that it runs into smoothly. The
    // edges that meet it at an angle are left out.
    EXPECT_EQ(neighbours.GetCount(), 2);
    MDLCoEdge onArc = arc.GetFirstCoEdge().value;
    mil_vector centre = {7, 7, 7}, axis = {7, 7, 7};
    EXPECT_EQ(mil_coedge_recognised_kind(onArc, &centre, &axis), MIL_CURVE_CIRCLE);
    EXPECT_NEAR(std::abs(axis.y), 1.0, 1e-6);

    MDLBody block = Block();
    mil_com_list none;
    // Finding no tangent neighbour still counts as success; the empty list carries the answer.
    EXPECT_TRUE(mil_edge_tangent_neighbours(Edges(block).front(), &none));
    EXPECT_EQ(none.GetCount(), 0);
    // Around a block face: the first and third sides are parallel, the first and second not.
    MDLCoEdge first = Edges(block).front().GetFirstCoEdge().value;
    MDLCoEdge second = first.GetNext().value;
    MDLCoEdge third = second.GetNext().value;
    EXPECT_TRUE(mil_coedges_parallel_lines(first, third));
    EXPECT_FALSE(mil_coedges_parallel_lines(first, second));
    // The two sides share a corner but meet at a right angle, and touching alone does not make
    // them tangent.
    EXPECT_FALSE(mil_coedges_tangent(first, second));
}

} // namespace
