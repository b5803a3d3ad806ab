// Flat entry points over one surface holder that the geometry queries and the recognition call.
// Each forwards one MDLSurface method and passes its result record on (status and value) unless
// its comment says otherwise; a failing method has already reported its text.
#pragma once

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MDLSurface.h"

/// The coarse classes of mil_surface_kind the layer's users compare: the analytic kinds keep their
/// values and the three free-form kinds share one.
enum mil_surface_class : int {
    MIL_SURFACE_CLASS_PLANE = MIL_SURFACE_PLANE,
    MIL_SURFACE_CLASS_CONE = MIL_SURFACE_CONE,
    MIL_SURFACE_CLASS_SPHERE = MIL_SURFACE_SPHERE,
    MIL_SURFACE_CLASS_TORUS = MIL_SURFACE_TORUS,
    MIL_SURFACE_CLASS_FREE_FORM = 4,
    /// No surface, or a kind that is not determined.
    MIL_SURFACE_CLASS_UNKNOWN = 5,
};

/// Point and unit normal of the surface at (u, v); the method's record.
mil_bool_result mil_surface_point_normal_at(const MDLSurface& surface, double u, double v, mil_vector* point,
                                            mil_vector* normal);
/// The surface's parameter range; the method's record.
mil_bool_result mil_surface_uv_range(const MDLSurface& surface, mil_par_box* range);
/// The parameters (u, v) of a point; the method's record.
mil_bool_result mil_surface_param_at(const MDLSurface& surface, const mil_vector& point, double* uv);
/// The surface's generic entity; null on failure.
MDLEntity mil_surface_get_entity(const MDLSurface& surface);
/// The copy alone (null on failure).
MDLSurface mil_surface_copy(const MDLSurface& surface);
mil_bool_result mil_surface_plane_params(const MDLSurface& surface, mil_vector* root, mil_vector* normal);
mil_bool_result mil_surface_cone_params(const MDLSurface& surface, mil_vector* origin, double* radius,
                                        double* half_angle, mil_vector* axis);
mil_bool_result mil_surface_torus_params(const MDLSurface& surface, mil_vector* centre, double* first_radius,
                                         double* second_radius, mil_vector* axis);
mil_bool_result mil_surface_sphere_params(const MDLSurface& surface, mil_vector* centre, double* radius);
mil_bool_result mil_surface_bsurf_params(const MDLSurface& surface, mil_bsurf_info* info);
mil_bool_result mil_surface_evaluate(const MDLSurface& surface, double u, double v, int nu, int nv,
                                     mil_vector* point, mil_vector* derivatives, mil_vector* normal);
/// Both first derivatives, point and unit normal at (u, v).
mil_bool_result mil_surface_derivs_at(const MDLSurface& surface, double u, double v, mil_vector* du,
                                      mil_vector* dv, mil_vector* point, mil_vector* normal);
/// Principal directions and curvatures and the normal at the surface point nearest point.
mil_bool_result mil_surface_eval_at_pos(const MDLSurface& surface, const mil_vector& point,
                                        mil_vector* first_direction, double* first_curvature,
                                        mil_vector* second_direction, double* second_curvature,
                                        mil_vector* normal);
mil_bool_result mil_surface_curvatures_at(const MDLSurface& surface, double u, double v,
                                          mil_vector* first_direction, double* first_curvature,
                                          mil_vector* second_direction, double* second_curvature,
                                          mil_vector* normal);
/// The unit normal at the parameters of point; the evaluation's record (a failed parameter query
/// leaves the parameters at (0, 0)).
mil_bool_result mil_surface_normal_at_point(const MDLSurface& surface, const mil_vector& point,
                                            mil_vector* normal);
/// The surface's mil_surface_kind.
mil_bool_result mil_surface_identity(const MDLSurface& surface, int* kind);
/// The normal curvature along direction at point: k1 (d . e1)^2 + k2 (d . e2)^2 from the principal
/// curvatures and directions (direction not normalised); value 0 with the method's failure status.
mil_double_result mil_surface_normal_curvature(const MDLSurface& surface, const mil_vector& point,
                                               const mil_vector& direction);
/// A plane's root point; the zero vector with the method's status otherwise (3 for no plane).
mil_vector_result mil_surface_plane_point(const MDLSurface& surface);
mil_bool_result mil_surface_closest_point(const MDLSurface& surface, const mil_vector& point,
                                          mil_vector* closest);
/// Point and unit normal at (u, v); true when the evaluation succeeded.
bool mil_surface_point_unit_normal(const MDLSurface& surface, double u, double v, mil_vector* point,
                                   mil_vector* normal);
/// The mil_surface_class of a mil_surface_kind.
int mil_surface_type_from_host(int kind);
