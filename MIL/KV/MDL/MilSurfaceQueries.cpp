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
    if (kind >= 0 && kind <= 3)
        return kind;
    if (kind >= 4 && kind <= 6)
        return 4;
    return 5;
}
