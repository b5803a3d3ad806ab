// Face geometry from real host faces: the records of the geometry pass, the grouping of faces on
// one surface, the same-surface test and the parameter queries.
#include "MIL/KV/MDL/FRFACEREF.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mdl_test;

const double kQueryTol = 1e-9;

// Accepts both senses of the axis, since a surface may report its axis pointing up or down.
bool AlongY(const mil_vector& v) {
    return std::fabs(v.x) < kQueryTol && std::fabs(std::fabs(v.y) - 1.0) < kQueryTol &&
           std::fabs(v.z) < kQueryTol;
}

// The height is left free, because any point of the axis line describes the same axis.
bool OnYAxis(const mil_vector& p) {
    return std::fabs(p.x) < kQueryTol && std::fabs(p.z) < kQueryTol;
}

// A body reference holding the faces of the bodies, in order.
void Hold(FRBODYREF* reference, const std::vector<MDLBody>& bodies) {
    mil_list faces;
    for (const MDLBody& body : bodies)
        for (const MDLFace& face : Faces(body))
            faces.Add(new FRFACEREF(face.Get()));
    reference->SetFaces(faces);
}

std::vector<fr_face_geom> Records(const FRBODYREF& reference) {
    mil_list faces;
    reference.GetFaces(&faces);
    std::vector<fr_face_geom> records;
    // The list yields void pointers. The cast holds because Hold adds nothing but FRFACEREF
    // objects, and each record is copied out by value.
    for (void* element : faces)
        records.push_back(*static_cast<FRFACEREF*>(element)->GetGeometry());
    return records;
}

TEST(FaceGeometry, GeometryPassRecordsCylinderSphereTorusAndConeFaces) {
    const MDLBody body = CylinderBulgeSphere();
    FRBODYREF reference(body.Get());
    // The reference is made for one body but given the faces of three; the geometry pass works on
    // the faces it holds.
    Hold(&reference, {body, Torus(), Frustum()});
    reference.ComputeFaceGeometry();
    // The kind is used as an index, so the bodies chosen here must have surfaces whose kinds lie
    // below MIL_SURFACE_UNDETERMINED.
    int seen[MIL_SURFACE_UNDETERMINED] = {};
    for (const fr_face_geom& g : Records(reference)) {
        SCOPED_TRACE(g.kind);
        EXPECT_EQ(g.filled, 1);
        EXPECT_FALSE(g.reversed);
        // The geometry pass leaves the group at -1; numbers are handed out by GroupFaces.
        EXPECT_EQ(g.group, -1);
        ++seen[g.kind];
        switch (g.kind) {
        case MIL_SURFACE_CONE:
            // Cylinders and true cones share one kind, and a half angle of exactly 0 marks the
            // cylinder.
            if (g.half_angle != 0.0) { // the frustum's cone keeps no axis line or radius
                // The angle is in radians: a radius that changes by 0.5 per unit of height gives
                // atan(0.5), about 0.464.
                EXPECT_NEAR(g.half_angle, std::atan(0.5), kQueryTol);
                EXPECT_EQ(g.radius, -1.0);
                EXPECT_EQ(g.axis.x, -1.0);
                break;
            }
            EXPECT_NEAR(g.radius, 0.01, kQueryTol);
            EXPECT_TRUE(AlongY(g.axis));
            EXPECT_TRUE(OnYAxis(g.point));
            break;
        case MIL_SURFACE_SPHERE:
            EXPECT_NEAR(g.radius, 0.01, kQueryTol);
            EXPECT_NEAR(g.point.y, 0.03, kQueryTol);
            EXPECT_TRUE(OnYAxis(g.point));
            break;
        case MIL_SURFACE_TORUS:
            // For a torus the smaller radius goes into radius and the larger one into
            // other_radius.
            EXPECT_NEAR(g.radius, 0.005, kQueryTol);
            EXPECT_NEAR(g.other_radius, 0.02, kQueryTol);
            EXPECT_NEAR(g.point.y, 0.01, kQueryTol);
            EXPECT_TRUE(OnYAxis(g.point));
            EXPECT_TRUE(AlongY(g.axis));
            break;
        default: // planes and the general surface of revolution keep the initial values
            EXPECT_EQ(g.radius, -1.0);
            EXPECT_EQ(g.point.x, -1.0);
            break;
        }
    }
    // One is the cylinder and the other the frustum's cone.
    EXPECT_EQ(seen[MIL_SURFACE_CONE], 2);
    EXPECT_EQ(seen[MIL_SURFACE_SPHERE], 1);
    EXPECT_EQ(seen[MIL_SURFACE_TORUS], 1);
    EXPECT_EQ(seen[MIL_SURFACE_REVOLUTION], 1);
}

TEST(FaceGeometry, CoaxialCylinderFacesOfOneRadiusShareAGroup) {
    const MDLBody shaft = GroovedShaft();
    FRBODYREF reference(shaft.Get());
    Hold(&reference, {shaft});
    reference.ComputeFaceGeometry();
    // Starting above zero shows that numbering goes on from the caller's counter. It is raised
    // before each use, so the two groups get 6 and 7, and it ends on the last number given out.
    int counter = 5;
    reference.GroupFaces(&counter);
    EXPECT_EQ(counter, 7);
    int outer = 0, groove = 0;
    for (const fr_face_geom& g : Records(reference)) {
        if (g.kind != MIL_SURFACE_CONE) {
            EXPECT_EQ(g.group, -1);
            continue;
        }
        const bool is_outer = std::fabs(g.radius - 0.01) < kQueryTol;
        // The outer cylinder gets the lower number because one of its faces comes first in the
        // body's face order. Its three faces share a group although the grooves separate them.
        EXPECT_EQ(g.group, is_outer ? 6 : 7);
        ++(is_outer ? outer : groove);
    }
    EXPECT_EQ(outer, 3);
    EXPECT_EQ(groove, 2);
}

TEST(FaceGeometry, SameGeometryOfFacePairs) {
    // Shaft faces in order: bottom, then up the profile; ring: bottom, outer, top, inner.
    std::vector<MDLFace> cylinders, shaft_planes;
    // The conditional picks the list that the face is added to: cylinders in one, all other faces
    // in the other.
    for (const MDLFace& face : Faces(GroovedShaft()))
        (KindOf(face) == MIL_SURFACE_CONE ? cylinders : shaft_planes).push_back(face);
    std::vector<MDLFace> ring_planes;
    for (const MDLFace& face : Faces(Ring()))
        if (KindOf(face) == MIL_SURFACE_PLANE)
            ring_planes.push_back(face);
    MDLFace bulge, sphere;
    for (const MDLFace& face : Faces(CylinderBulgeSphere())) {
        if (KindOf(face) == MIL_SURFACE_REVOLUTION)
            bulge = face;
        if (KindOf(face) == MIL_SURFACE_SPHERE)
            sphere = face;
    }
    ASSERT_EQ(cylinders.size(), 5u);
    // The bottom plane is found by its box, whose top stays at y = 0; the other planes lie higher.
    // A null face comes back when there is none.
    auto bottom = [](const std::vector<MDLFace>& planes) {
        for (const MDLFace& face : planes)
            if (face.GetBox().value.y.high < 1e-9)
                return face;
        return MDLFace();
    };
    // A cylinder answers the cone query, and the parameters that are not wanted are passed as
    // null.
    auto radius = [](const MDLFace& face) {
        double r = 0;
        face.GetSurface().value.GetConeParams(nullptr, &r, nullptr, nullptr);
        return r;
    };
    std::vector<MDLFace> outer, inner;
    // The limit of 0.009 lies between the outer radius of 0.01 and the smaller groove radius.
    for (const MDLFace& face : cylinders)
        (radius(face) > 0.009 ? outer : inner).push_back(face);
    ASSERT_EQ(outer.size(), 3u);
    ASSERT_EQ(inner.size(), 2u);
    // The ring has two plane faces, so the one that is not the bottom is the top.
    const MDLFace ring_top = ring_planes[0] == bottom(ring_planes) ? ring_planes[1] : ring_planes[0];

    // Same geometry means lying on the same surface, not being the same face: separated faces, and
    // even planes in two bodies, match, while an equal kind with another radius or height does
    // not. A null face matches nothing here.
    const struct {
        const char* name;
        MDLFace a, b;
        bool same;
    } cases[] = {
        {"faces of the outer cylinder", outer[0], outer[2], true},
        {"faces of the groove cylinder", inner[1], inner[0], true},
        {"other radius", outer[1], inner[0], false},
        {"cylinder and plane", outer[0], shaft_planes[0], false},
        {"planes of one plane in two bodies", bottom(shaft_planes), bottom(ring_planes), true},
        {"parallel planes", bottom(shaft_planes), ring_top, false},
        {"sphere with itself", sphere, sphere, true},
        {"sphere and cylinder", sphere, outer[0], false},
        {"general surface with itself", bulge, bulge, true},
        {"null face", MDLFace(), outer[0], false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mil_faces_same_geometry(c.a, c.b), c.same);
    }
}

TEST(FaceGeometry, ParameterQueriesAnswerTheirTypeOnlyAndPlanesFaceOut) {
    const MDLBody block = Block();
    const mil_vector centre{0, 0, 0.015};
    for (const MDLFace& face : Faces(block)) {
        int type = -1;
        // Starts as true so that the false expected below must have been written by the call.
        bool recognised = true;
        mil_vector point, normal;
        double first = 7, second = 7;
        const mil_bool_result geometry =
            mil_face_geometry(face, &type, &recognised, &point, &normal, &first, &second);
        ASSERT_EQ(geometry.status, MIL_OK);
        EXPECT_TRUE(geometry.value);
        EXPECT_EQ(type, MIL_SURFACE_PLANE);
        EXPECT_FALSE(recognised);
        // Every face normal points out of the block, whichever way its plane runs.
        mil_vector out;
        mil_vector_subtract(&out, &point, &centre);
        // The dot product is the distance from the block's centre to the face's plane, whichever
        // point of that plane is reported. It is positive only if the normal points outward.
        EXPECT_GT(mil_vector_dot(&out, &normal), 0.0);

        mil_vector origin = {7, 7, 7}, axis = {7, 7, 7};
        double radius = 7, half_angle = 7;
        // A new collector for each face, so a report is traced to the face that caused it.
        FailureTexts reports;
        EXPECT_EQ(mil_face_cone_params(face, &origin, &radius, &half_angle, &axis).status,
                  MIL_WRONG_GEOMETRY);
        EXPECT_EQ(mil_face_torus_params(face, &origin, &radius, &half_angle, &axis).status,
                  MIL_WRONG_GEOMETRY);
        EXPECT_TRUE(reports.texts.empty());
        // A query for another kind leaves the caller's values alone, so the sevens must survive
        // both calls.
        EXPECT_EQ(origin.x, 7.0);
        EXPECT_EQ(radius, 7.0);
    }
    int type = -1;
    bool recognised = false;
    mil_vector point, direction;
    double first, second;
    const mil_bool_result none =
        mil_face_geometry(MDLFace(), &type, &recognised, &point, &direction, &first, &second);
    EXPECT_EQ(none.status, MIL_NULL_ENTITY);
    // Even for a null face the type is written, replacing the -1, so code that switches on the
    // type meets a defined value.
    EXPECT_EQ(type, MIL_SURFACE_UNDETERMINED);
}

} // namespace
