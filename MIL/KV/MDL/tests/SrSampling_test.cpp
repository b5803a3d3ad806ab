// Recognition by sampling on real faces: extrusions, surfaces of revolution and offset samples.
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/SrSampling.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace mdl_test;

// Used where two results should agree up to rounding; fitted axes and points get the wider 1e-6.
const double kSampleTol = 1e-9;

TEST(SrSampling, ExtrusionFoundAcrossPlanarSectionsOnly) {
    const MDLFace cylinder = FirstOfKind(GroovedShaft(), MIL_SURFACE_CONE);
    const MDLFace torus = FirstOfKind(Torus(), MIL_SURFACE_TORUS);
    ASSERT_TRUE(cylinder != nullptr && torus != nullptr);
    // The sevens are no possible unit normal, so the checks below pass only if the call really
    // wrote its results.
    mil_vector normal{7, 7, 7};
    double angle = 7;
    ASSERT_TRUE(SrRecogniseExtrusionBySampling(cylinder, &normal, &angle));
    // The sense of a found direction is free, hence the absolute value here and the angle near
    // either 0 or pi below.
    EXPECT_NEAR(std::fabs(normal.y), 1.0, 1e-6);
    // The rulings run along the axis, the sections' normal.
    EXPECT_NEAR(std::min(angle, 3.14159265358979 - angle), 0.0, 1e-6);
    EXPECT_FALSE(SrRecogniseExtrusionBySampling(torus, &normal, &angle));
    // A null face has to be refused without a crash.
    EXPECT_FALSE(SrRecogniseExtrusionBySampling(MDLFace(), &normal, &angle));
}

TEST(SrSampling, RevolutionFoundOnTorusAndCylinderNotOnPlane) {
    for (const MDLFace& face :
         {FirstOfKind(Torus(), MIL_SURFACE_TORUS), FirstOfKind(GroovedShaft(), MIL_SURFACE_CONE)}) {
        mil_vector axis, point;
        ASSERT_TRUE(SrRecogniseRevolutionBySampling(face, 10, 10, &axis, &point));
        EXPECT_NEAR(std::fabs(axis.y), 1.0, 1e-6);
        // The point may lie anywhere along the y axis, so y stays unchecked.
        EXPECT_NEAR(point.x, 0.0, 1e-6);
        EXPECT_NEAR(point.z, 0.0, 1e-6);

        CSimGeomSurface* record = nullptr;
        ASSERT_EQ(SrRecogniseRevolvedFace(face, true, &record), SR_SURFACE_REVOLUTION);
        // Owns the record before the next assertion, which could leave the test early and leak it.
        std::unique_ptr<CSimGeomSurface> owned(record);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetType(), SR_SURFACE_REVOLUTION);
        mil_vector recorded_axis, recorded_point;
        static_cast<CSimGeomRevolvedSurface*>(record)->GetParams(&recorded_axis, &recorded_point);
        EXPECT_NEAR(recorded_axis.y, axis.y, kSampleTol);
    }
    const MDLFace plane = FirstOfKind(Block(), MIL_SURFACE_PLANE);
    mil_vector axis{7, 7, 7}, point;
    EXPECT_FALSE(SrRecogniseRevolutionBySampling(plane, 10, 10, &axis, &point));
    // The preset 7 must survive, which shows that a failed recognition leaves the axis alone.
    EXPECT_EQ(axis.x, 7.0);
    // A single sample in one direction is refused as well.
    EXPECT_FALSE(SrRecogniseRevolutionBySampling(plane, 1, 10, &axis, &point));
    CSimGeomSurface* record = nullptr;
    EXPECT_EQ(SrRecogniseRevolvedFace(plane, true, &record), SR_SURFACE_NONE);
    EXPECT_EQ(record, nullptr);
}

TEST(SrSampling, OffsetPointsLieOffTheSurfaceAlongItsNormal) {
    const MDLFace cylinder = FirstOfKind(GroovedShaft(), MIL_SURFACE_CONE);
    mil_par_box box;
    ASSERT_TRUE(mil_face_uv_box(cylinder, &box));
    std::vector<mil_vector> points;
    ASSERT_TRUE(SrSampleOffsetPoints(cylinder.GetSurface().value, box, 0.001, &points));
    ASSERT_EQ(points.size(), 100u);
    // The distance is measured from the y axis: 0.011 is a radius of 0.01 plus the offset of
    // 0.001.
    for (const mil_vector& p : points)
        EXPECT_NEAR(std::hypot(p.x, p.z), 0.011, kSampleTol);
    EXPECT_FALSE(SrSampleOffsetPoints(MDLSurface(), box, 0.001, &points));
    // The refused call must leave the earlier 100 points in place.
    EXPECT_EQ(points.size(), 100u);
}

} // namespace
