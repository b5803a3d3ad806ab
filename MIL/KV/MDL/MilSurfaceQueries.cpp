#include "MIL/KV/MDL/MilSurfaceQueries.h"

mil_bool_result mil_surface_point_normal_at(const MDLSurface& surface, double u, double v, mil_vector* point,
                                            mil_vector* normal) {
    return surface.EvalAtUVParam(u, v, point, normal);
}

mil_bool_result mil_surface_uv_range(const MDLSurface& surface, mil_par_box* range) {
    return surface.GetUVRange(range);
}

mil_bool_result mil_surface_param_at(const MDLSurface& surface, const mil_vector& point, double* uv) {
    return surface.GetParam(point, uv);
}

int mil_surface_type_from_host(int kind) {
    if (kind >= MIL_SURFACE_PLANE && kind <= MIL_SURFACE_TORUS)
        return kind;
    if (kind >= MIL_SURFACE_FREE_FORM && kind <= MIL_SURFACE_REVOLUTION)
        return MIL_SURFACE_CLASS_FREE_FORM;
    return MIL_SURFACE_CLASS_UNKNOWN;
}

MDLEntity mil_surface_get_entity(const MDLSurface& surface) {
    return surface.GetEntity().value;
}

MDLSurface mil_surface_copy(const MDLSurface& surface) {
    return surface.Copy().value;
}

mil_bool_result mil_surface_plane_params(const MDLSurface& surface, mil_vector* root, mil_vector* normal) {
    return surface.GetPlaneParams(root, normal);
}

mil_bool_result mil_surface_cone_params(const MDLSurface& surface, mil_vector* origin, double* radius,
                                        double* half_angle, mil_vector* axis) {
    return surface.GetConeParams(origin, radius, half_angle, axis);
}

mil_bool_result mil_surface_torus_params(const MDLSurface& surface, mil_vector* centre, double* first_radius,
                                         double* second_radius, mil_vector* axis) {
    return surface.GetTorusParams(centre, first_radius, second_radius, axis);
}

mil_bool_result mil_surface_sphere_params(const MDLSurface& surface, mil_vector* centre, double* radius) {
    return surface.GetSphereParams(centre, radius);
}

mil_bool_result mil_surface_bsurf_params(const MDLSurface& surface, mil_bsurf_info* info) {
    return surface.GetBSurfParams(info);
}

mil_bool_result mil_surface_evaluate(const MDLSurface& surface, double u, double v, int nu, int nv,
                                     mil_vector* point, mil_vector* derivatives, mil_vector* normal) {
    return surface.Evaluate(u, v, nu, nv, point, derivatives, normal);
}

mil_bool_result mil_surface_derivs_at(const MDLSurface& surface, double u, double v, mil_vector* du,
                                      mil_vector* dv, mil_vector* point, mil_vector* normal) {
    return surface.EvalAtUVParam(u, v, du, dv, point, normal);
}

mil_bool_result mil_surface_eval_at_pos(const MDLSurface& surface, const mil_vector& point,
                                        mil_vector* first_direction, double* first_curvature,
                                        mil_vector* second_direction, double* second_curvature,
                                        mil_vector* normal) {
    return surface.EvalAtPos(point, first_direction, first_curvature, second_direction, second_curvature,
                             normal);
}

mil_bool_result mil_surface_curvatures_at(const MDLSurface& surface, double u, double v,
                                          mil_vector* first_direction, double* first_curvature,
                                          mil_vector* second_direction, double* second_curvature,
                                          mil_vector* normal) {
    return surface.GetCurvatures(u, v, first_direction, first_curvature, second_direction, second_curvature,
                                 normal);
}

mil_bool_result mil_surface_normal_at_point(const MDLSurface& surface, const mil_vector& point,
                                            mil_vector* normal) {
    double uv[2] = {0.0, 0.0};
    surface.GetParam(point, uv);
    return surface.EvalAtUVParam(uv[0], uv[1], nullptr, normal);
}

mil_bool_result mil_surface_identity(const MDLSurface& surface, int* kind) {
    return surface.GetType(kind);
}

mil_double_result mil_surface_normal_curvature(const MDLSurface& surface, const mil_vector& point,
                                               const mil_vector& direction) {
    mil_vector e1, e2;
    double k1 = 0.0, k2 = 0.0;
    const mil_bool_result at = surface.EvalAtPos(point, &e1, &k1, &e2, &k2, nullptr);
    if (at.status != MIL_OK)
        return {at.status, 0.0};
    const double a = mil_vector_dot(&direction, &e1), b = mil_vector_dot(&direction, &e2);
    return {MIL_OK, k1 * a * a + k2 * b * b};
}

mil_vector_result mil_surface_plane_point(const MDLSurface& surface) {
    mil_vector root = mil_zero_vector, normal;
    const mil_bool_result plane = surface.GetPlaneParams(&root, &normal);
    if (plane.status != MIL_OK)
        return {plane.status, mil_zero_vector};
    return {MIL_OK, root};
}

mil_bool_result mil_surface_closest_point(const MDLSurface& surface, const mil_vector& point,
                                          mil_vector* closest) {
    return surface.GetClosestPoint(point, closest);
}

bool mil_surface_point_unit_normal(const MDLSurface& surface, double u, double v, mil_vector* point,
                                   mil_vector* normal) {
    mil_vector p, n;
    if (mil_surface_evaluate(surface, u, v, 0, 0, &p, nullptr, &n).status != MIL_OK)
        return false;
    *point = p;
    mil_vector_unit(normal, &n);
    return true;
}
