// Public surface codes, the host's point-on-face test and face box body, a face's B-spline form
// and the largest of several bodies.
#include "MIL/KV/MDL/MilBodyEntries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilGeometryQueries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MDL/tests/SrTestBodies.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using mdl_test::Faces;

MDLSurface SurfaceOf(const MDLFace& face) {
    return face.GetSurface().value;
}

// The plate's top face (z 0.005).
MDLFace PlateTop(const MDLBody& plate) {
    for (const MDLFace& face : mdl_test::FacesOfKind(plate, 0)) {
        const mil_box box = face.GetBox().value;
        if (box.z.low > 0.004)
            return face;
    }
    return {};
}

TEST(MilGeometryQueries, PublicCodesOfHostAndSplineFaces) {
    EXPECT_EQ(mil_get_surface_type(MDLSurface()), 5);
    EXPECT_EQ(mil_get_face_surface_type(MDLFace()), 5);
    const MDLBody cylinder = mdl_test::Cylinder();
    for (const MDLFace& face : Faces(cylinder)) {
        const int kind = mdl_test::KindOf(face);
        EXPECT_EQ(mil_get_surface_type(SurfaceOf(face)), kind);
        int code = -1;
        bool from_record = true;
        EXPECT_TRUE(mil_get_face_surface_type_checked(face, &code, &from_record));
        EXPECT_EQ(code, kind);
        EXPECT_FALSE(from_record);
    }
    // Spline faces are free-form for their surface and planes once the face is typed.
    const MDLBody spline = sr_test::SplineCopy(mdl_test::Block());
    ASSERT_NE(spline, nullptr);
    for (const MDLFace& face : Faces(spline)) {
        EXPECT_TRUE(mil_surface_is_free_form(SurfaceOf(face)));
        int code = -1;
        bool from_record = false;
        mil_vector point{}, normal{};
        double first = 0, second = 0;
        EXPECT_TRUE(
            mil_get_face_analytic_params(face, &code, &from_record, &point, &normal, &first, &second));
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(from_record);
        EXPECT_NEAR(mil_vector_length(&normal), 1.0, 1e-9);
    }
}

TEST(MilGeometryQueries, PointOnFaceTestsTheTrimmedFace) {
    const MDLFace top = PlateTop(mdl_test::PlateWithHole());
    ASSERT_NE(top, nullptr);
    const MDLSurface surface = SurfaceOf(top);
    struct Case {
        mil_vector point;
        bool on;
    };
    for (const Case& c : {Case{{0.01, 0.01, 0.005}, true}, Case{{0.0, 0.0, 0.005}, false},
                          Case{{0.03, 0.0, 0.005}, false}, Case{{0.02, 0.0, 0.005}, true}}) {
        double uv[2] = {};
        ASSERT_TRUE(surface.GetParam(c.point, uv).value);
        EXPECT_EQ(mil_is_surface_point_on_face(top, uv[0], uv[1]), c.on) << c.point.x << " " << c.point.y;
    }
    EXPECT_FALSE(mil_is_surface_point_on_face(MDLFace(), 0, 0));
}

TEST(MilGeometryQueries, FaceBoxBodyKeepsThePartInsideTheBox) {
    const MDLFace top = PlateTop(mdl_test::PlateWithHole());
    ASSERT_NE(top, nullptr);
    mil_box quarter;
    const mil_vector low{0.0, 0.0, 0.0}, high{0.03, 0.03, 0.01};
    mil_box_set(&quarter, &low, &high);
    const MDLBody part = mil_get_face_box_body(top, quarter);
    ASSERT_NE(part, nullptr);
    const std::vector<MDLFace> faces = Faces(part);
    ASSERT_EQ(faces.size(), 1u);
    const double hole = 3.14159265358979 * 0.005 * 0.005 / 4;
    EXPECT_NEAR(mil_face_area(faces[0]).value, 0.02 * 0.02 - hole, 1e-9);

    mil_box away;
    const mil_vector far_low{1, 1, 1}, far_high{2, 2, 2};
    mil_box_set(&away, &far_low, &far_high);
    EXPECT_EQ(mil_get_face_box_body(top, away), nullptr);
    EXPECT_EQ(mil_get_face_box_body(MDLFace(), quarter), nullptr);
}

TEST(MilGeometryQueries, FaceBsplineDataAndLargestBody) {
    const MDLBody spline = sr_test::SplineCopy(mdl_test::Cylinder());
    ASSERT_NE(spline, nullptr);
    for (const MDLFace& face : Faces(spline)) {
        int ints[10] = {};
        double *u_knots = nullptr, *v_knots = nullptr, *weights = nullptr;
        mil_vector* points = nullptr;
        ASSERT_TRUE(mil_get_face_bspline_data(face, &ints[0], &ints[1], &ints[2], &ints[3], &ints[4],
                                              &ints[5], &ints[6], &ints[7], &u_knots, &ints[8], &v_knots,
                                              &ints[9], &points, &weights));
        const std::unique_ptr<double[]> uk(u_knots), vk(v_knots), w(weights);
        const std::unique_ptr<mil_vector[]> p(points);
        EXPECT_EQ(ints[7], ints[2] + (ints[4] ? 1 : ints[0]));
        EXPECT_EQ(ints[8], ints[3] + (ints[5] ? 1 : ints[1]));
        EXPECT_EQ(ints[9], ints[2] * ints[3]);
        EXPECT_EQ(weights != nullptr, ints[6] == 4);
    }

    const MDLBody small = mdl_test::Block(), large = mdl_test::BlockAt(0, 0, 0.1, 0.05, 0.05, 0.05),
                  equal = mdl_test::BlockAt(0.2, 0, 0.1, 0.05, 0.05, 0.05);
    mil_com_list bodies;
    bodies.Add(small.Get());
    bodies.Add(large.Get());
    bodies.Add(equal.Get());
    MDLBody largest;
    mil_get_largest_body(bodies, &largest);
    EXPECT_EQ(largest.Get(), large.Get());
}

} // namespace
