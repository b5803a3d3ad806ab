// The grid recogniser: whether a free-form surface is in truth a plane, an extrusion (straight or
// drafted), a cone or cylinder, a surface of revolution, a sphere or a torus, answered from the
// sample grid of the surface alone (SrSampleGrid.h) with point-set fits over its lines and its
// node normals. A plane has one normal; an extrusion's normals lie on a circle (a great circle when
// straight); a cone is an extrusion with a circular profile; a surface of revolution has circular
// lines with parallel normals and collinear centres; a sphere and a torus are surfaces of
// revolution with a circular profile, the sphere's centred on the axis.
//
// Each cached test is computed once per recogniser; the cone and cylinder reuse the extrusion, the
// sphere and torus the revolution. Tolerances: the analysis settings (SrAnalysis.h) and the
// position tolerance mil_pos_tol (orients a cone axis). Units: model units and radians.
#pragma once

#include "MIL/KV/MDL/SrSampleGrid.h"

#include <memory>

struct SrPlaneResult {
    mil_vector point{};
    mil_vector normal{};
};

struct SrExtrusionResult {
    /// Radians, 0 for a straight extrusion.
    double half_angle = -1.0;
    /// Points away from the profile end.
    mil_vector direction{};
    /// The end line whose first step is the longer (the larger section of a drafted extrusion).
    SrGridLineRef profile;
    unsigned char planar_profile = 0;
    unsigned char spare = 0;
};

struct SrRevolutionResult {
    mil_vector axis_point{};
    /// The mean of the circles' normals (not renormalised).
    mil_vector axis_direction{};
    SrGridLineRef profile;
    unsigned char meridian_profile = 0;
};

struct SrConeResult {
    mil_vector centre{};
    /// Points from the apex side towards the profile end.
    mil_vector axis{};
    double radius = -1.0;
    double half_angle = -1.0;
    unsigned char spare = 0;
};

struct SrCylinderResult {
    mil_vector centre{};
    mil_vector axis{};
    double radius = -1.0;
};

struct SrSphereResult {
    mil_vector centre{};
    double radius = -1.0;
};

struct SrTorusResult {
    mil_vector centre{};
    mil_vector axis{};
    double major_radius = -1.0;
    double minor_radius = -1.0;
};

struct SrProportionResult {
    SrGridLineRef first;
    SrGridLineRef second;
    unsigned char constant_ratio = 0;
    unsigned char parallel_planes = 0;
    unsigned char linear_ratio = 0;
    unsigned char done = 0;
    unsigned char normals_in_planes = 0;
};

/// The sign of the curvatures along one family of parameter lines.
enum SrCurvatureSign : int {
    SR_CURVATURE_MIXED = -1,
    SR_CURVATURE_FLAT = 0,
    SR_CURVATURE_NOT_NEGATIVE = 1,
    SR_CURVATURE_NOT_POSITIVE = 2,
};

/// The signs of both families together.
enum SrCurvatureSignPair : int {
    /// Either family mixed.
    SR_CURVATURE_PAIR_MIXED = -1,
    SR_CURVATURE_PAIR_FLAT = 0,
    SR_CURVATURE_PAIR_ONE_FLAT = 1,
    /// Both not negative, or both not positive.
    SR_CURVATURE_PAIR_ALIKE = 2,
    SR_CURVATURE_PAIR_OPPOSITE = 3,
};

/// Classes of the parameter-line curvatures: an SrCurvatureSign per family and their
/// SrCurvatureSignPair.
struct SrSignClass {
    int along1 = SR_CURVATURE_MIXED;
    int along2 = SR_CURVATURE_MIXED;
    int combined = SR_CURVATURE_PAIR_MIXED;
};

/// The knot-profile record of the facade (never filled: the test answers false).
struct SrKnotProfile {
    int first = -1;
    int second = -1;
    int third = -1;
    int count = 0;
    double* values = nullptr;
};

class SrRecognizer {
public:
    /// Takes ownership of grid (from SrBuildSampleGrid).
    explicit SrRecognizer(SrSampleGrid* grid);
    ~SrRecognizer();
    SrRecognizer(const SrRecognizer&) = delete;
    SrRecognizer& operator=(const SrRecognizer&) = delete;

    /// Releases and frees the grid and every cached result.
    void Release();

    bool IsPlane(SrPlaneResult* out = nullptr);
    bool IsExtrusion(SrExtrusionResult* out = nullptr);
    bool IsRevolution(SrRevolutionResult* out = nullptr);
    bool IsCone(SrConeResult* out = nullptr);
    bool IsCylinder(SrCylinderResult* out = nullptr);
    bool IsSphere(SrSphereResult* out = nullptr);
    bool IsTorus(SrTorusResult* out = nullptr);
    /// Whether the curvature across one family of lines is a constant (or linear) multiple of a
    /// reference line's.
    bool IsCurvatureProportional(SrProportionResult* out = nullptr);
    bool ProportionalProfileRadius(double* radius = nullptr);
    bool IsProportionalCircular();
    bool ProportionalEndLines(SrGridLineRef* first = nullptr, SrGridLineRef* second = nullptr);
    bool IsGaussianFlat();
    /// Always true once the grid exists.
    bool CurvatureSignClass(SrSignClass* out = nullptr);
    /// Always false.
    bool SplineKnotProfile(SrKnotProfile* out = nullptr);

    const SrSampleGrid* Grid() const { return grid_.get(); }

private:
    bool ComputePlane();
    bool ComputeExtrusion();
    bool ComputeRevolution();
    bool RevolutionAlong(int a);
    bool ComputeProportion();
    bool ProportionAlong(int a);
    bool ComputeGaussianFlat();

    std::unique_ptr<SrSampleGrid> grid_;
    // -1 not yet asked, 0 no, 1 yes.
    int plane_ = -1, extrusion_ = -1, revolution_ = -1, proportion_ = -1, gaussian_flat_ = -1;
    SrPlaneResult plane_result_;
    SrExtrusionResult extrusion_result_;
    SrRevolutionResult revolution_result_;
    SrProportionResult proportion_result_;
};
