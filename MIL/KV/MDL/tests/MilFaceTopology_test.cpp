// Face, loop and vertex neighbourhood queries and the axial extents of analytic faces, over real
// host bodies.
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilEdgeEntries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilFaceExtents.h"
#include "MIL/KV/MDL/MilFaceTopology.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MDL/tests/SrTestBodies.h"
#include "MIL/MilComList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace mdl_test;

double RadialDistance(const mil_vector& p) {
    return std::hypot(p.x, p.z); // about the y axis of the revolved fixtures
}

TEST(MilFaceExtents, AxisExtentsOfCylinderConeAndFrustum) {
    struct Case {
        const char* name;
        MDLBody body;
        double low;
        double high;
        double length;
    };
    const Case cases[] = {{"cylinder", Cylinder(), 0.01, 0.01, 0.02},
                          {"frustum", Frustum(), 0.005, 0.01, 0.01},
                          {"cone", Cone(), 0.0, 0.01, 0.02}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MDLFace face = FirstOfKind(c.body, MIL_SURFACE_CONE);
        ASSERT_TRUE(face != nullptr);
        mil_vector a{}, b{};
        double ra = -1, rb = -1;
        const mil_bool_result extent = mil_face_cone_axis_extent(face, &a, &b, &ra, &rb);
        ASSERT_EQ(extent.status, MIL_OK);
        ASSERT_TRUE(extent.value);
        EXPECT_NEAR(std::min(ra, rb), c.low, 1e-7);
        EXPECT_NEAR(std::max(ra, rb), c.high, 1e-7);
        // The two axis points are the face's two ends, one height apart.
        EXPECT_NEAR(mil_vector_distance(&a, &b), c.length, 1e-7);

        mil_vector small{}, large{};
        double rs = -1, rl = -1;
        ASSERT_TRUE(mil_face_cone_rims(face, &small, &rs, &large, &rl).value);
        EXPECT_NEAR(rs, c.low, 1e-7);
        EXPECT_NEAR(rl, c.high, 1e-7);
    }
}

TEST(MilFaceExtents, WrongKindAndSphericalCapRims) {
    // A cap of the sphere r 0.01 about the origin above y 0.006: rim radius 0.008, pole at y 0.01.
    const MDLBody cap = Revolved({{0, 0.006}, {0.008, 0.006, true, 0, 0}, {0, 0.01}});
    const MDLFace sphere = FirstOfKind(cap, MIL_SURFACE_SPHERE);
    ASSERT_TRUE(sphere != nullptr);
    mil_vector a{}, b{};
    double ra = -1, rb = -1;
    EXPECT_FALSE(mil_face_cone_axis_extent(sphere, &a, &b, &ra, &rb).value);
    EXPECT_EQ(ra, -1); // outputs untouched

    const mil_vector up{0, 1, 0};
    ASSERT_TRUE(mil_face_sphere_extent(sphere, up, &a, &b, &ra, &rb).value);
    EXPECT_NEAR(a.y, 0.01, 1e-7);
    EXPECT_NEAR(ra, 0.0, 1e-9);
    EXPECT_NEAR(b.y, 0.006, 1e-7);
    EXPECT_NEAR(rb, 0.008, 1e-7);

    // The cap does not reach the equator: the larger rim is its edge, not the sphere's radius.
    mil_vector small{}, large{};
    double rs = -1, rl = -1;
    ASSERT_TRUE(mil_face_sphere_rims(sphere, up, &small, &rs, &large, &rl).value);
    EXPECT_NEAR(rs, 0.0, 1e-9);
    EXPECT_NEAR(rl, 0.008, 1e-7);
    EXPECT_NEAR(large.y, 0.006, 1e-7);
    EXPECT_NEAR(RadialDistance(large), 0.008, 1e-7);
    EXPECT_NEAR(small.y, 0.01, 1e-7);
}

TEST(MilFaceExtents, TorusRadiusRange) {
    const MDLFace torus = FirstOfKind(Torus(), MIL_SURFACE_TORUS);
    ASSERT_TRUE(torus != nullptr);
    mil_vector low{}, high{};
    double rmin = 1.0, rmax = 0.0;
    EXPECT_FALSE(mil_face_torus_radius_range(torus, &low, &rmin, &high, &rmax, 1, 8).value);
    EXPECT_EQ(rmin, 1.0);
    ASSERT_TRUE(mil_face_torus_radius_range(torus, &low, &rmin, &high, &rmax, 9, 9).value);
    EXPECT_NEAR(rmin, 0.015, 1e-7);
    EXPECT_NEAR(rmax, 0.025, 1e-7);
}

TEST(MilFaceExtents, RevolveQueriesRefuseOtherKindsAndShortCounts) {
    // A revolved arc is a torus: the surface-of-revolution queries leave it to the torus ones.
    const MDLFace bulge = FirstOfKind(CylinderBulgeSphere(), MIL_SURFACE_REVOLUTION);
    ASSERT_TRUE(bulge != nullptr);
    mil_vector a{}, b{};
    double ra = -1.0, rb = -1.0;
    const mil_bool_result extent = mil_face_revolve_extent(bulge, &a, &b, &ra, &rb);
    EXPECT_EQ(extent.status, MIL_OK);
    EXPECT_FALSE(extent.value);
    EXPECT_EQ(ra, -1.0);
    mil_vector low{}, high{};
    double rmin = 1.0, rmax = 0.0;
    EXPECT_FALSE(mil_face_revolve_radius_range(bulge, &low, &rmin, &high, &rmax, 1, 9).value);
    EXPECT_FALSE(mil_face_revolve_radius_range(FirstOfKind(Frustum(), MIL_SURFACE_CONE), &low, &rmin, &high,
                                               &rmax, 9, 9)
                     .value);
    EXPECT_EQ(rmin, 1.0);
    EXPECT_EQ(rmax, 0.0);
}

TEST(MilFaceExtents, RevolveExtentAndRadiusRangeOfAnEllipticRing) {
    // An ellipse of semi-axes 0.005 (radial) and 0.01 (axial) about x 0.02 revolved about y: no
    // torus. Its reach along the axis is y -0.01 to 0.01, about radius 0.02 there; its material
    // lies between radii 0.015 and 0.025.
    const MDLBody ring = sr_test::EllipticRing();
    const MDLFace face = FirstOfKind(ring, MIL_SURFACE_REVOLUTION);
    ASSERT_TRUE(face != nullptr);
    mil_vector a{}, b{};
    double ra = -1.0, rb = -1.0;
    const mil_bool_result extent = mil_face_revolve_extent(face, &a, &b, &ra, &rb);
    ASSERT_EQ(extent.status, MIL_OK);
    ASSERT_TRUE(extent.value);
    for (const mil_vector& p : {a, b})
        EXPECT_NEAR(RadialDistance(p), 0.0, 1e-6) << "the outputs lie on the axis";
    // The face point nearest a far axis point sits a little inside the ellipse's top.
    EXPECT_NEAR(std::max(a.y, b.y), 0.01, 1e-4);
    EXPECT_NEAR(std::min(a.y, b.y), -0.01, 1e-4);
    EXPECT_NEAR(ra, 0.02, 1e-3);
    EXPECT_NEAR(rb, 0.02, 1e-3);

    // The running values are only improved: a minimum already below the ring's stays.
    mil_vector low{}, high{};
    double rmin = 1.0, rmax = 0.0;
    ASSERT_TRUE(mil_face_revolve_radius_range(face, &low, &rmin, &high, &rmax, 9, 9).value);
    EXPECT_NEAR(rmin, 0.015, 1e-4);
    EXPECT_NEAR(rmax, 0.025, 1e-4);
    EXPECT_NEAR(RadialDistance(low), 0.0, 1e-6);
    double lower = 0.001, upper = 0.0;
    ASSERT_TRUE(mil_face_revolve_radius_range(face, &low, &lower, &high, &upper, 9, 9).value);
    EXPECT_EQ(lower, 0.001);
    EXPECT_NEAR(upper, 0.025, 1e-4);
}

TEST(MilFaceTopology, PlateWithHoleLoopsAndPrefilledLists) {
    const MDLBody plate = PlateWithHole();
    const MDLFace top = FaceAt(plate, 0.01, 0.01, 0.005);
    ASSERT_TRUE(top != nullptr);
    EXPECT_EQ(mil_face_valid_loop_count(top).value, 2);
    EXPECT_EQ(mil_face_outer_loop_count(top).value, 1);

    mil_com_list outer, inner;
    const mil_int_result split = mil_face_loop_coedges_split(top, &outer, &inner);
    ASSERT_EQ(split.status, MIL_OK);
    EXPECT_EQ(outer.GetCount(), 4);
    EXPECT_EQ(inner.GetCount(), 1);
    EXPECT_EQ(split.value, 5);

    // Lists already holding elements: nothing twice, and the counts include the old elements.
    const MDLFace bottom = FaceAt(plate, 0.01, 0.01, 0.0);
    mil_com_list again_outer, again_inner;
    again_outer.Add(outer.GetAt(0));
    again_inner.Add(bottom.Get());
    EXPECT_EQ(mil_face_loop_coedges_split(top, &again_outer, &again_inner).value, 4 + 2);
    EXPECT_EQ(again_outer.GetCount(), 4);
    mil_com_list vertices;
    vertices.Add(bottom.Get());
    EXPECT_EQ(mil_get_face_vertices(top, &vertices), 1 + 4); // the hole's circle has no vertex
    EXPECT_EQ(mil_get_face_vertices(top, &vertices), 1 + 4); // the hole's circle has no vertex
    mil_com_list edges;
    edges.Add(bottom.Get());
    EXPECT_EQ(mil_get_face_edges(top, &edges), 1 + 5);

    // The coedge list is replaced, not appended to.
    mil_com_list coedges;
    coedges.Add(bottom.Get());
    EXPECT_EQ(mil_get_face_coedges(top, &coedges), 5);
    EXPECT_EQ(coedges.GetCount(), 5);
    EXPECT_FALSE(coedges.Find(bottom.Get()));

    // Neighbours: four sides across the outer loop, the hole's wall across the inner one.
    mil_com_list all, beside_outer, beside_inner;
    EXPECT_EQ(mil_get_face_adjacent_faces(top, &all, &beside_outer, &beside_inner), 5);
    EXPECT_EQ(beside_outer.GetCount(), 4);
    ASSERT_EQ(beside_inner.GetCount(), 1);
    EXPECT_EQ(KindOf(MDLFace(static_cast<IFace2*>(beside_inner.GetAt(0)))), MIL_SURFACE_CONE);
    mil_com_list neighbours;
    neighbours.Add(top.Get());
    EXPECT_EQ(mil_face_adjacent_faces(top, &neighbours).value, 6);
    EXPECT_FALSE(mil_faces_touch(top, bottom, true));
    EXPECT_TRUE(mil_faces_touch(top, MDLFace(static_cast<IFace2*>(beside_inner.GetAt(0))), false));

    // Every loop, the degenerate ones included, as holders.
    int count = -1;
    const std::vector<MDLLoop> loops = mil_get_face_all_loops(top, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(loops.size(), 2u);
    EXPECT_TRUE(mil_get_face_first_loop(top) != nullptr);
    EXPECT_TRUE(mil_get_face_first_loop(MDLFace()) == nullptr);
}

TEST(MilFaceTopology, FacesSharingTwoEdges) {
    const std::vector<MDLFace> halves = FacesOfKind(SplitCylinder(), MIL_SURFACE_CONE);
    ASSERT_EQ(halves.size(), 2u);
    const MDLFace& a = halves[0];
    const MDLFace& b = halves[1];
    mil_com_list shared;
    const mil_bool_result walked = mil_face_shared_coedges(a, b, &shared);
    EXPECT_TRUE(walked.value);
    ASSERT_EQ(shared.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        MDLFace on;
        mil_coedge_get_face(MDLCoEdge(static_cast<ICoEdge*>(shared.GetAt(i))), &on);
        EXPECT_TRUE(on == a);
    }
    EXPECT_EQ(mil_get_face_shared_coedges(b, a).GetCount(), 2);
    EXPECT_GE(mil_get_face_shared_coedge_index(a, b), 0);
    MDLLoop loop;
    const MDLCoEdge first = mil_face_first_shared_coedge(a, b, &loop);
    ASSERT_TRUE(first != nullptr);
    EXPECT_TRUE(shared.Find(first.Get()));
    EXPECT_TRUE(loop == mil_coedge_loop(first));
    EXPECT_TRUE(mil_face_edge_coedge(a, mil_coedge_edge(first)) == first);
    EXPECT_TRUE(mil_face_edge_coedge(b, mil_coedge_edge(first)) == mil_coedge_partner(first));
    EXPECT_TRUE(mil_face_is_adjacent(a, b).value);
    EXPECT_FALSE(mil_face_shared_coedges(a, MDLFace(), &shared).value);
    EXPECT_EQ(mil_get_face_shared_coedge_index(a, MDLFace()), -1);
}

TEST(MilFaceTopology, ConeApexLoop) {
    const MDLFace cone = FirstOfKind(Cone(), MIL_SURFACE_CONE);
    ASSERT_TRUE(cone != nullptr);
    mil_com_list loops;
    mil_get_face_valid_loops(cone, &loops);
    EXPECT_EQ(loops.GetCount(), 2); // the apex loop is kept on a cone
    mil_vector apex{};
    MDLLoop apex_loop, base_loop;
    const mil_bool_result found = mil_face_cone_apex(cone, &apex, &apex_loop, &base_loop);
    ASSERT_TRUE(found.value);
    ExpectVector(apex, {0, 0.02, 0}, 1e-7);
    EXPECT_TRUE(mil_loop_is_vertex_loop(apex_loop).value);
    EXPECT_FALSE(mil_loop_is_vertex_loop(base_loop).value);
    // The base disk lies across the base loop, whichever loop comes first.
    const MDLFace disk = FirstOfKind(Cone(), MIL_SURFACE_PLANE);
    EXPECT_TRUE(mil_get_face_closest_coedge(cone, {0.02, 0, 0}) != nullptr);
    EXPECT_FALSE(mil_faces_touch(cone, disk, false)); // different bodies
    const MDLBody body = Cone();
    const MDLFace side = FirstOfKind(body, MIL_SURFACE_CONE), bottom = FirstOfKind(body, MIL_SURFACE_PLANE);
    EXPECT_TRUE(mil_face_first_shared_coedge(side, bottom) != nullptr);
    bool convex = false;
    EXPECT_TRUE(mil_get_common_edge_convexity(side, bottom, &convex));
    EXPECT_TRUE(convex);
}

TEST(MilFaceTopology, CornerFacesTouchOnlyByVertex) {
    const MDLBody pyramid = Pyramid();
    ASSERT_EQ(Faces(pyramid).size(), 5u);
    const MDLFace left = FaceAt(pyramid, -0.005, 0, 0.005), right = FaceAt(pyramid, 0.005, 0, 0.005);
    const MDLFace front = FaceAt(pyramid, 0, -0.005, 0.005);
    ASSERT_TRUE(left != nullptr && right != nullptr && front != nullptr);
    EXPECT_FALSE(mil_faces_touch(left, right, false));
    EXPECT_TRUE(mil_faces_touch(left, right, true));
    EXPECT_TRUE(mil_faces_touch(left, front, false));
    EXPECT_FALSE(mil_face_is_adjacent(left, right).value);
    EXPECT_EQ(mil_get_face_shared_coedge_index(left, right), -1);
    // Around the left slope's loop through its vertices: every other face of the pyramid.
    mil_com_list around;
    EXPECT_EQ(mil_get_loop_adjacent_faces(left, mil_get_face_first_loop(left), &around, true), 4);
    mil_com_list across;
    EXPECT_EQ(mil_get_loop_adjacent_faces(left, mil_get_face_first_loop(left), &across, false), 3);
}

TEST(MilVertexQueries, CornerOfThreeEdges) {
    const MDLBody block = Block();
    const MDLFace top = FaceAt(block, 0, 0, 0.03);
    ASSERT_TRUE(top != nullptr);
    mil_com_list vertices;
    ASSERT_EQ(mil_get_face_vertices(top, &vertices), 4);
    const MDLVertex corner(static_cast<IVertex*>(vertices.GetAt(0)));

    mil_com_list edges;
    EXPECT_EQ(mil_get_vertex_edges(corner, &edges), 3);
    mil_com_list holding_one;
    holding_one.Add(edges.GetAt(1));
    EXPECT_EQ(mil_get_vertex_edges(corner, &holding_one), 3);
    mil_com_list neighbours;
    EXPECT_EQ(mil_get_vertex_neighbour_vertices(corner, &neighbours), 4);
    EXPECT_TRUE(neighbours.Find(corner.Get()));

    FailureTexts failures;
    mil_com_list untouched;
    EXPECT_EQ(mil_get_vertex_edges(MDLVertex(), &untouched), 0);
    EXPECT_EQ(mil_get_vertex_neighbour_vertices(MDLVertex(), &untouched), 0);
    EXPECT_EQ(untouched.GetCount(), 0);
    MDLEntity entity;
    EXPECT_TRUE(mil_get_vertex_entity(corner, std::addressof(entity)) != nullptr);
    EXPECT_TRUE(mil_get_vertex_entity(MDLVertex(), std::addressof(entity)) == nullptr);
    EXPECT_FALSE(failures.texts.empty());
}

TEST(MilFaceTopology, PointOnFaceAndMidPoint) {
    const MDLBody block = Block();
    const MDLFace top = FaceAt(block, 0, 0, 0.03);
    ASSERT_TRUE(top != nullptr);
    const mil_vector inside{0.001, 0.002, 0.03}, on_edge{0.005, 0.0, 0.03};
    const bool exclude = true, include = false;
    EXPECT_TRUE(mil_is_point_on_face(top, inside, exclude));
    EXPECT_FALSE(mil_is_point_on_face(top, on_edge, exclude));
    EXPECT_TRUE(mil_is_point_on_face(top, on_edge, include));
    EXPECT_FALSE(mil_is_point_on_face(top, {0, 0, 0.031}, include));
    EXPECT_NEAR(mil_face_point_distance(top, {0, 0, 0.031}).value, 0.001, 1e-9);

    const MDLCoEdge nearest = mil_get_face_closest_coedge(top, on_edge);
    ASSERT_TRUE(nearest != nullptr);
    mil_com_list listed, other;
    listed.Add(nearest.Get());
    EXPECT_TRUE(mil_is_point_on_face_or_coedges(top, on_edge, listed));
    mil_com_list coedges;
    mil_get_face_coedges(top, &coedges);
    for (int i = 0; i < coedges.GetCount(); ++i)
        if (coedges.GetAt(i) != nearest.Get())
            other.Add(coedges.GetAt(i));
    EXPECT_FALSE(mil_is_point_on_face_or_coedges(top, on_edge, other));

    double u = -1, v = -1;
    mil_vector point{}, normal{};
    EXPECT_TRUE(mil_get_face_mid_point_normal(top, &u, &v, &point, &normal));
    EXPECT_NEAR(point.z, 0.03, 1e-9);
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-9);
}

} // namespace

namespace {

TEST(MilFaceEntries, SheetEntityQuery) {
    const MDLBody block = Block();
    const MDLFace top = FaceAt(block, 0, 0, 0.03);
    ASSERT_TRUE(top != nullptr);
    const MDLBody sheet = mil_make_face_sheet_body(top);
    ASSERT_TRUE(sheet != nullptr);
    const MDLFace sheet_face = sheet.GetFirstFace().value;
    ASSERT_TRUE(sheet_face != nullptr);

    kv::ComPtr<IDispatch> answer;
    mil_com_list faces;
    EXPECT_FALSE(mil_face_sheet_entity_query(sheet_face, faces, std::addressof(answer)).value); // empty list
    faces.Add(sheet_face.Get());
    const mil_bool_result found = mil_face_sheet_entity_query(sheet_face, faces, std::addressof(answer));
    ASSERT_EQ(found.status, MIL_OK);
    ASSERT_TRUE(found.value);
    EXPECT_TRUE(answer.Get() == static_cast<IDispatch*>(sheet.Get()));

    // A face of a solid, or a listed face of another body, gives nothing; the holder stays.
    mil_com_list solid_faces;
    solid_faces.Add(top.Get());
    EXPECT_FALSE(mil_face_sheet_entity_query(top, solid_faces, std::addressof(answer)).value);
    EXPECT_FALSE(mil_face_sheet_entity_query(sheet_face, solid_faces, std::addressof(answer)).value);
    EXPECT_TRUE(answer.Get() == static_cast<IDispatch*>(sheet.Get()));

    FailureTexts failures;
    EXPECT_EQ(mil_face_sheet_entity_query(MDLFace(), faces, std::addressof(answer)).status, MIL_NULL_ENTITY);
    EXPECT_EQ(failures.texts.size(), 1u);
}

} // namespace
