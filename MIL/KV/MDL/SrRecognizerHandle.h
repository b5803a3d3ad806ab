// The face typing's handle on the grid recogniser: it owns one recogniser over one surface
// adapter, offers one call per test (an SrHandleAnswer) and one call per test that copies its
// result out to plain variables. Also the plane-only typing of free-form faces with its cached verdict.
#pragma once

#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/SrAppSurface.h"
#include "MIL/MilStatus.h"

#include <memory>

class SrRecognizer;

/// The answers of the handle's calls.
enum SrHandleAnswer : int {
    SR_TEST_HOLDS = 0,
    /// The test does not hold, there is no recogniser, or the test threw.
    SR_TEST_FAILS = 1,
};

class SrRecognizerHandle {
public:
    /// surface must outlive the handle.
    explicit SrRecognizerHandle(const SrAppSurface* surface);
    ~SrRecognizerHandle();
    SrRecognizerHandle(const SrRecognizerHandle&) = delete;
    SrRecognizerHandle& operator=(const SrRecognizerHandle&) = delete;

    /// Samples the surface and makes the recogniser: SR_TEST_HOLDS; SR_TEST_FAILS when sampling
    /// throws (nothing kept).
    int Build();
    /// Frees the recogniser; never throws.
    void Release();

    int IsPlane();
    int IsExtrusion();
    int IsCone();
    int IsCylinder();
    int IsRevolution();
    int IsTorus();
    int IsSphere();
    int IsCurvatureProportional();
    int HasProportionalProfileRadius();
    int IsProportionalCircular();
    int HasProportionalEndLines();
    int IsGaussianFlat();
    int HasSplineKnotProfile();

    // Result calls: outputs written only when the answer is SR_TEST_HOLDS; null scalar outputs are
    // skipped.
    int GetPlane(mil_vector* point, mil_vector* normal);
    /// Direction, half angle, profile line (direction flag, parameter), spare and planar-profile flags.
    int GetExtrusion(mil_vector* direction, double* half_angle, int* profile_direction,
                     double* profile_parameter, int* spare, int* planar_profile);
    /// Centre, axis, radius, half angle and the result's spare flag.
    int GetCone(mil_vector* centre, mil_vector* axis, double* radius, double* half_angle, int* spare);
    int GetCylinder(mil_vector* centre, mil_vector* axis, double* radius);
    /// Axis point and direction, profile line (direction flag, parameter), meridian-profile flag.
    int GetRevolution(mil_vector* axis_point, mil_vector* axis_direction, int* profile_direction,
                      double* profile_parameter, int* meridian_profile);
    /// Centre, axis, major and minor radius.
    int GetTorus(mil_vector* centre, mil_vector* axis, double* major_radius, double* minor_radius);
    int GetSphere(mil_vector* centre, double* radius);
    /// Both reference lines (direction flag, parameter), then the linear-ratio, parallel-planes,
    /// normals-in-planes and constant-ratio flags.
    int GetCurvatureProportion(int* first_direction, double* first_parameter, int* second_direction,
                               double* second_parameter, int* linear_ratio, int* parallel_planes,
                               int* normals_in_planes, int* constant_ratio);
    int GetProportionalProfileRadius(double* radius);
    int GetProportionalEndLines(int* first_direction, double* first_parameter, int* second_direction,
                                double* second_parameter);
    /// Three ints of the record, the value count and, when values is given, a new array of that
    /// many doubles (delete[]).
    int GetSplineKnotProfile(int* first, int* second, int* third, int* count, double** values);
    int GetCurvatureSignClass(int* along1, int* along2, int* combined);

private:
    template <typename Test> int Answer(Test test);

    std::unique_ptr<SrRecognizer> recognizer_;
    const SrAppSurface* surface_;
};

/// The face's mil_surface_kind where free-form faces are tested for planes only (plane or free form),
/// the verdict cached on the face ("101 ..." or "100"); from_record is set for a free-form face.
/// A record of a known code answers without sampling; any other record is replaced.
mil_bool_result mil_face_query_planar_type(const MDLFace& face, int* type, bool* from_record);
/// Forgets the face's cached recognition verdict.
void mil_face_clear_geom_record(const MDLFace& face);
