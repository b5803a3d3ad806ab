// The surface wrapper: one counted host surface and its analytic parameters, kind, evaluation,
// parameters of a point and parameter range. Directions and normals follow layer option 3.
#pragma once

#include "MIL/KV/MDL/MDLHolder.h"
#include "MIL/MilBox.h"
#include "MIL/MilStatus.h"
#include "MIL/MilSurfaceKind.h"
#include "host/api/ISurface.h"

#include <vector>

class MDLCurve;

/// The B-spline data of a surface. Knot counts follow the periodic flags: control points + 1 in
/// a periodic direction, control points + order otherwise.
struct mil_bsurf_info {
    int u_order = 0;
    int v_order = 0;
    int u_count = 0; ///< control points along u
    int v_count = 0;
    int u_periodic = 0;
    int v_periodic = 0;
    int dimension = 0; ///< 3, or 4 when the control points carry weights
    std::vector<double> u_knots;
    std::vector<double> v_knots;
    std::vector<mil_vector> points; ///< u_count x v_count, u-major
    std::vector<double> weights;    ///< empty unless dimension is 4
};

/// Reads the host's packed B-spline surface record (four int32-pair headers, u knots, v knots,
/// control points) of size doubles into info; false when the record is shorter than its headers
/// say.
bool mil_bsurf_info_read(const double* record, long size, mil_bsurf_info* info);
/// The two int32 values a packed host record keeps in one double's bits, low half first.
void mil_unpack_pair(double packed, int* low, int* high);
struct mil_entity_result;
struct mil_surface_result;

/// Holds one host surface (null allowed).
class MDLSurface : public MDLHolder<MDLSurface, ISurface> {
public:
    using MDLHolder::MDLHolder;
    using MDLHolder::operator=;

    mil_entity_result GetEntity() const;
    /// An independent copy of the surface.
    mil_surface_result Copy() const;
    /// Status 3 (no report) for a surface that is no plane.
    mil_bool_result GetPlaneParams(mil_vector* root, mil_vector* normal) const;
    /// Cylinder (half angle 0) or cone; a cone's axis points away from its apex. Status 3 for others.
    mil_bool_result GetConeParams(mil_vector* origin, double* radius, double* half_angle,
                                  mil_vector* axis) const;
    /// Status 3 (no report) for a surface that is no torus.
    mil_bool_result GetTorusParams(mil_vector* centre, double* first_radius, double* second_radius,
                                   mil_vector* axis) const;
    /// Status 3 (no report) for a surface that is no sphere.
    mil_bool_result GetSphereParams(mil_vector* centre, double* radius) const;
    /// Point, the (nu + 1) x (nv + 1) point and derivative vectors (orders at most 2) and the unit
    /// normal at (u, v); outputs may be null.
    mil_bool_result Evaluate(double u, double v, int nu, int nv, mil_vector* point, mil_vector* derivatives,
                             mil_vector* normal) const;
    /// The surface's B-spline data (status 2 for a null surface).
    mil_bool_result GetBSurfParams(mil_bsurf_info* info) const;
    /// Point and unit normal at (u, v).
    mil_bool_result EvalAtUVParam(double u, double v, mil_vector* point, mil_vector* normal) const;
    /// Both first derivatives, point and unit normal at (u, v); with option 3 clear the
    /// derivatives and the normal turn round.
    mil_bool_result EvalAtUVParam(double u, double v, mil_vector* du, mil_vector* dv, mil_vector* point,
                                  mil_vector* normal) const;
    /// The u derivative (which 0) or the v derivative (which 1), point and unit normal at (u, v);
    /// option 3 plays no part.
    mil_bool_result EvalAtUVParam(double u, double v, int which, mil_vector* derivative, mil_vector* point,
                                  mil_vector* normal) const;
    /// Principal directions and curvatures and the normal at the surface point nearest point; each
    /// output may be null.
    mil_bool_result EvalAtPos(const mil_vector& point, mil_vector* first_direction, double* first_curvature,
                              mil_vector* second_direction, double* second_curvature,
                              mil_vector* normal) const;
    /// EvalAtPos at the surface point of (u, v).
    mil_bool_result GetCurvatures(double u, double v, mil_vector* first_direction, double* first_curvature,
                                  mil_vector* second_direction, double* second_curvature,
                                  mil_vector* normal) const;
    /// The principal curvatures at the centre of the parameter range; both -1.0 on failure.
    mil_bool_result GetCurvatures(double* first_curvature, double* second_curvature) const;
    /// The parameters of a point, written into uv (two doubles).
    mil_bool_result GetParam(const mil_vector& point, double* uv) const;
    mil_bool_result GetUVRange(mil_par_box* range) const;
    mil_bool_result GetClosestPoint(const mil_vector& point, mil_vector* closest) const;
    /// One of mil_surface_kind up to MIL_SURFACE_REVOLUTION. True whenever the surface is not null.
    mil_bool_result GetType(int* kind) const;
    /// Whether the surface closes on itself in u (in v); false after a reported failure.
    bool IsPeriodic_U() const;
    bool IsPeriodic_V() const;
    /// The iso-parameter curve at parameter in direction 0 (u) or 1 (v) into curve (null for
    /// another direction or when the host makes none). Always status 0 and false.
    mil_bool_result MakeIsoCurve(int direction, double parameter, MDLCurve* curve) const;
    /// Status 0 and false; nothing else.
    mil_bool_result Validate() const;
};
