// Flat entry points over one surface holder that the geometry queries and the recognition call.
#pragma once

#include "MIL/KV/MDL/MDLSurface.h"

/// Point and unit normal of the surface at (u, v); the method's record.
mil_bool_result mil_surface_point_normal_at(const MDLSurface& surface, double u, double v, mil_vector* point,
                                            mil_vector* normal);
/// The surface's parameter range; the method's record.
mil_bool_result mil_surface_uv_range(const MDLSurface& surface, mil_par_box* range);
/// The parameters (u, v) of a point; the method's record.
mil_bool_result mil_surface_param_at(const MDLSurface& surface, const mil_vector& point, double* uv);
/// The coarse class of a MIL surface kind: 0-3 kept, 4-6 become 4, anything else 5.
int mil_surface_type_from_host(int kind);
