// Face typing by the grid recogniser with the verdict cached on the face, the plane-only typing,
// the tolerance variants and the parameter queries, on host faces and their spline copies.
#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/MilFaceTyping.h"
#include "MIL/KV/MDL/SrRecognizerHandle.h"
#include "MIL/KV/MDL/SrSampleGrid.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MDL/tests/SrTestBodies.h"
#include "MIL/SimGeomSurface.h"
#include "MIL/SrAnalysis.h"
#include "MIL/SrNumerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using mdl_test::Faces;
using mdl_test::KindOf;

std::string Record(const MDLFace& face) {
    char* text = mil_face_get_geom_record(face.GetEntity().value);
    std::string record = text ? text : "";
    std::free(text);
    return record;
}

void SetRecord(const MDLFace& face, const char* text) {
    mil_face_set_geom_record(face.GetEntity().value, text);
}

// The spline copy's face standing where body's first face of the MIL kind stands.
MDLFace SplineFaceOfKind(const MDLBody& body, int kind, MDLBody* keep) {
    *keep = sr_test::SplineCopy(body);
    const std::vector<MDLFace> faces = Faces(body), copies = Faces(*keep);
    for (size_t i = 0; i < faces.size() && i < copies.size(); ++i)
        if (KindOf(faces[i]) == kind)
            return copies[i];
    return {};
}

class MilFaceTyping : public ::testing::Test {
protected:
    void SetUp() override {
        mil_set_attribute_prefix("MilFaceTypingTest");
        SrResetAnalysis();
        SrResetTolerances();
    }
    void TearDown() override {
        SrResetAnalysis();
        SrResetTolerances();
        sr_grid_rows = sr_grid_columns = 10;
        // The record definitions were made under this fixture's prefix: a later test makes its own.
        mil_release_geom_attribs();
        mil_free_attribute_prefix();
    }
};

TEST_F(MilFaceTyping, HostAnalyticFacesTouchNoRecord) {
    for (const MDLBody& body :
         {mdl_test::Block(), mdl_test::Cone(), mdl_test::Torus(), mdl_test::Cylinder()}) {
        for (const MDLFace& face : Faces(body)) {
            int type = MIL_SURFACE_UNDETERMINED;
            bool recognised = true;
            ASSERT_TRUE(mil_face_query_recognised_type(face, &type, &recognised).value);
            EXPECT_EQ(type, KindOf(face));
            EXPECT_FALSE(recognised);
            EXPECT_TRUE(Record(face).empty());
        }
    }
}

TEST_F(MilFaceTyping, FreeFormFacesAreRecognisedOnceThenReadFromTheirRecord) {
    struct Case {
        MDLBody body;
        int kind;
        int type;
        int code;
    };
    const Case cases[] = {
        {mdl_test::Block(), MIL_SURFACE_PLANE, MIL_SURFACE_PLANE, 101},
        {mdl_test::Cone(), MIL_SURFACE_CONE, MIL_SURFACE_CONE, 103},
        {mdl_test::Cylinder(), MIL_SURFACE_CONE, MIL_SURFACE_CONE, 103},
        {mdl_test::CylinderBulgeSphere(), MIL_SURFACE_SPHERE, MIL_SURFACE_SPHERE, 105},
        {mdl_test::Torus(), MIL_SURFACE_TORUS, MIL_SURFACE_TORUS, 104},
        {mdl_test::CylinderBulgeSphere(), MIL_SURFACE_REVOLUTION, MIL_SURFACE_TORUS,
         104}, // a revolved arc is a torus
        {sr_test::EllipticRing(), MIL_SURFACE_REVOLUTION, MIL_SURFACE_REVOLUTION, 107},
        {sr_test::EllipticPrism(0.0), MIL_SURFACE_EXTRUSION, MIL_SURFACE_EXTRUSION, 106},
    };
    for (const Case& c : cases) {
        MDLBody copy;
        const MDLFace face = SplineFaceOfKind(c.body, c.kind, &copy);
        ASSERT_NE(face, nullptr) << c.kind;
        ASSERT_EQ(KindOf(face), MIL_SURFACE_FREE_FORM);
        int type = MIL_SURFACE_UNDETERMINED;
        bool recognised = false;
        ASSERT_TRUE(mil_face_query_recognised_type(face, &type, &recognised).value);
        EXPECT_EQ(type, c.type) << c.code;
        EXPECT_TRUE(recognised);
        EXPECT_EQ(ParseRecordType(Record(face).c_str()), c.code);
    }

    // The second query reads the record and runs no recognition: a record saying sphere wins.
    MDLBody copy;
    const MDLFace cone = SplineFaceOfKind(mdl_test::Cone(), MIL_SURFACE_CONE, &copy);
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    mil_face_query_recognised_type(cone, &type, &recognised);
    SetRecord(cone, "105 0 0 0 0.5 1");
    mil_face_query_recognised_type(cone, &type, &recognised);
    EXPECT_EQ(type, MIL_SURFACE_SPHERE);
    EXPECT_EQ(Record(cone), "105 0 0 0 0.5 1");
}

TEST_F(MilFaceTyping, ParametersOfRecognisedFaces) {
    MDLBody keep_cone, keep_prism, keep_bulge;
    const MDLFace cone = SplineFaceOfKind(mdl_test::Cone(), MIL_SURFACE_CONE, &keep_cone);
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    mil_vector point{}, vector{};
    double first = 0.0, second = 0.0;
    ASSERT_TRUE(mil_face_surface_params(cone, &type, &recognised, &point, &vector, &first, &second).value);
    EXPECT_EQ(type, MIL_SURFACE_CONE);
    EXPECT_NEAR(second, std::atan(0.5), 1e-7);
    EXPECT_NEAR(std::fabs(vector.y), 1.0, 1e-7);

    const MDLFace prism = SplineFaceOfKind(sr_test::EllipticPrism(0.0), MIL_SURFACE_EXTRUSION, &keep_prism);
    mil_vector direction{};
    double half = -1.0;
    ASSERT_TRUE(mil_face_extrude_params(prism, &direction, &half).value);
    EXPECT_NEAR(std::fabs(direction.z), 1.0, 1e-9);
    EXPECT_NEAR(half, 0.0, 1e-9);
    mil_vector axis{}, axis_point{};
    EXPECT_EQ(mil_face_revolve_params(prism, &axis, &axis_point).status, MIL_WRONG_GEOMETRY);

    const MDLFace bulge = SplineFaceOfKind(sr_test::EllipticRing(), MIL_SURFACE_REVOLUTION, &keep_bulge);
    ASSERT_TRUE(mil_face_revolve_params(bulge, &axis, &axis_point).value);
    EXPECT_NEAR(std::fabs(axis.y), 1.0, 1e-6);
    EXPECT_NEAR(axis_point.x, 0.0, 1e-6);

    // Analysis without the face's record, and the host's own parameters.
    ASSERT_TRUE(mil_face_analyse_surface_params(bulge, &type, &point, &vector, &first, &second).value);
    EXPECT_EQ(type, MIL_SURFACE_REVOLUTION);
    const MDLFace host_cone = mdl_test::FirstOfKind(mdl_test::Cone(), MIL_SURFACE_CONE);
    ASSERT_TRUE(mil_face_host_surface_params(host_cone, &type, &point, &vector, &first, &second).value);
    EXPECT_EQ(type, MIL_SURFACE_CONE);
    EXPECT_FALSE(mil_face_host_surface_params(bulge, &type, &point, &vector, &first, &second).value);
    EXPECT_TRUE(mil_face_is_planar(mdl_test::FirstOfKind(mdl_test::Block(), MIL_SURFACE_PLANE)).value);
    EXPECT_FALSE(mil_face_is_planar(host_cone).value);
}

TEST_F(MilFaceTyping, HostExtrusionWithNothingFoundAnswersItsKindThenFreeForm) {
    const MDLBody prism = sr_test::EllipticPrism(0.0);
    const MDLFace wall = mdl_test::FirstOfKind(prism, MIL_SURFACE_EXTRUSION);
    ASSERT_NE(wall, nullptr);
    // Three samples round the closed profile (two of them the same point) fit nothing.
    sr_grid_rows = 3;
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    ASSERT_TRUE(mil_face_query_recognised_type(wall, &type, &recognised).value);
    EXPECT_EQ(type, MIL_SURFACE_EXTRUSION);
    EXPECT_EQ(Record(wall), "100");
    mil_face_query_recognised_type(wall, &type, &recognised);
    EXPECT_EQ(type, MIL_SURFACE_FREE_FORM);
    mil_vector point{}, vector{};
    double first = 0.0, second = 0.0;
    ASSERT_TRUE(mil_face_surface_params(wall, &type, &recognised, &point, &vector, &first, &second).value);
    EXPECT_EQ(type, MIL_SURFACE_FREE_FORM);
}

TEST_F(MilFaceTyping, UntaggedNothingAndUnreadableRecordsAreRecognisedAnew) {
    MDLBody copy;
    const MDLFace plane = SplineFaceOfKind(mdl_test::Block(), MIL_SURFACE_PLANE, &copy);
    for (const char* stale : {"0", "not a number"}) {
        SetRecord(plane, stale);
        int type = MIL_SURFACE_UNDETERMINED;
        bool recognised = false;
        ASSERT_TRUE(mil_face_query_recognised_type(plane, &type, &recognised).value);
        EXPECT_EQ(type, MIL_SURFACE_PLANE) << stale;
        EXPECT_EQ(ParseRecordType(Record(plane).c_str()), 101) << stale;
    }
}

TEST_F(MilFaceTyping, ToleranceVariantsAnswerFreshAndRestoreTheSettings) {
    MDLBody copy;
    const MDLFace cylinder = SplineFaceOfKind(mdl_test::Cylinder(), MIL_SURFACE_CONE, &copy);
    int type = 0;
    EXPECT_FALSE(mil_face_surface_type_tol(cylinder, -1.0, &type).value);
    EXPECT_EQ(type, MIL_SURFACE_UNDETERMINED);
    EXPECT_FALSE(mil_face_surface_type_tol(cylinder, std::nan(""), &type).value);

    // Zero answers from the cached record.
    SetRecord(cylinder, "105 0 0 0 0.5 1");
    ASSERT_TRUE(mil_face_surface_type_tol(cylinder, 0.0, &type).value);
    EXPECT_EQ(type, MIL_SURFACE_SPHERE);

    SrUseCustomTolerance(0);
    SrSetTolerance(0.002, 0);
    const double tol = sr_tol, fine = sr_fine_tol;
    ASSERT_TRUE(mil_face_surface_type_tol(cylinder, 1e-5, &type).value);
    EXPECT_EQ(type, MIL_SURFACE_CONE);
    mil_vector root{}, axis{};
    double radius = 0.0, half = 0.0;
    ASSERT_TRUE(mil_face_cone_params_tol(cylinder, 1e-5, &root, &radius, &half, &axis).value);
    EXPECT_NEAR(radius, 0.01, 1e-7);
    EXPECT_EQ(half, 0.0);
    mil_vector normal{};
    EXPECT_FALSE(mil_face_plane_params_tol(cylinder, 1e-5, &root, &normal).value);
    EXPECT_EQ(sr_tol, tol);
    EXPECT_EQ(sr_fine_tol, fine);
    EXPECT_FALSE(SrGetUseCustomTolerance());
}

TEST_F(MilFaceTyping, PlaneTypingCachesItsVerdictAndRestoresTheTightFactor) {
    MDLBody copy;
    const MDLFace plane = SplineFaceOfKind(mdl_test::Block(), MIL_SURFACE_PLANE, &copy);
    SrSetAnalysisRelative(false);
    int type = MIL_SURFACE_UNDETERMINED;
    bool from_record = false;
    ASSERT_TRUE(mil_face_query_planar_type(plane, &type, &from_record).value);
    EXPECT_EQ(type, MIL_SURFACE_PLANE);
    EXPECT_TRUE(from_record);
    EXPECT_EQ(ParseRecordType(Record(plane).c_str()), 101);
    EXPECT_EQ(sr_analysis_tight_factor, sr_analysis_tight_tol);
    SrSetAnalysisRelative(true);

    // The second typing reads the record: one saying "analysed, nothing found" stands.
    SetRecord(plane, "100");
    mil_face_query_planar_type(plane, &type, &from_record);
    EXPECT_EQ(type, MIL_SURFACE_FREE_FORM);
    EXPECT_EQ(Record(plane), "100");

    // An unreadable record is replaced by a fresh verdict; a cylinder is no plane.
    SetRecord(plane, "x");
    mil_face_query_planar_type(plane, &type, &from_record);
    EXPECT_EQ(type, MIL_SURFACE_PLANE);
    const MDLFace cylinder = SplineFaceOfKind(mdl_test::Cylinder(), MIL_SURFACE_CONE, &copy);
    mil_face_query_planar_type(cylinder, &type, &from_record);
    EXPECT_EQ(type, MIL_SURFACE_FREE_FORM);
    EXPECT_EQ(Record(cylinder), "100");
    mil_face_clear_geom_record(cylinder);
    EXPECT_TRUE(Record(cylinder).empty());

    // Host analytic faces are typed by the host.
    const MDLFace host_plane = mdl_test::FirstOfKind(mdl_test::Block(), MIL_SURFACE_PLANE);
    mil_face_query_planar_type(host_plane, &type, &from_record);
    EXPECT_EQ(type, MIL_SURFACE_PLANE);
    EXPECT_FALSE(from_record);
    EXPECT_TRUE(Record(host_plane).empty());
}

} // namespace
