// The surface wrapper: one counted host surface and its analytic parameters, kind, evaluation,
// parameters of a point and parameter range. Directions and normals follow layer option 3.
#pragma once

#include "MIL/KV/MDL/MilComPtr.h"
#include "MIL/MilBox.h"
#include "MIL/MilStatus.h"
#include "host/api/ISurface.h"

class MDLCurve;
struct mil_entity_result;
struct mil_surface_result;

/// Holds one host surface (null allowed).
class MDLSurface : public MilComPtr<ISurface> {
public:
    using MilComPtr::MilComPtr;
    using MilComPtr::operator=;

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
    /// Point and unit normal at (u, v).
    mil_bool_result EvalAtUVParam(double u, double v, mil_vector* point, mil_vector* normal) const;
    /// The parameters of a point, written into uv (two doubles).
    mil_bool_result GetParam(const mil_vector& point, double* uv) const;
    mil_bool_result GetUVRange(mil_par_box* range) const;
    mil_bool_result GetClosestPoint(const mil_vector& point, mil_vector* closest) const;
    /// The MIL surface kind: 0 plane, 1 cylinder or cone, 2 sphere, 3 torus, 6 revolved, 5 swept,
    /// 4 other. True whenever the surface is not null.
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
