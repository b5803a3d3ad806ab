#include "MIL/KV/MDL/MilFaceQueries.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilSurfaceQueries.h"
#include "MIL/MilOptions.h"

#include <cmath>

namespace {

// A plane's unit normals may differ by this much per component (option 1 loosens it).
constexpr double kPlaneNormalTol = 1e-9;
constexpr double kPlaneNormalLooseTol = 1e-8;
// A plane's root point may lie this far from the other plane.
constexpr double kPlaneDistanceTol = 1e-6;

bool near(double a, double b) {
    return std::fabs(a - b) < mil_pos_tol;
}

// |a . b| strictly between 1 - tol and 1 + tol.
bool parallel_axes(const mil_vector& a, const mil_vector& b) {
    const double d = std::fabs(mil_vector_dot(&a, &b));
    return d > 1.0 - mil_pos_tol && d < 1.0 + mil_pos_tol;
}

// Runs the shared first step of the parameter queries: status 3 when the face is not of want.
bool face_of_type(const MDLFace& face, int want, mil_bool_result* result) {
    int type = 7;
    bool recognised = false;
    *result = mil_face_query_surface_type(face, &type, &recognised);
    result->value = false;
    if (result->status != MIL_OK)
        return false;
    if (type != want) {
        result->status = MIL_WRONG_GEOMETRY;
        return false;
    }
    return true;
}

bool same_plane(const mil_vector& pa, const mil_vector& na, const mil_vector& pb, const mil_vector& nb) {
    const double tol = mil_option_on(MIL_OPTION_FINE_PLANES) ? kPlaneNormalLooseTol : kPlaneNormalTol;
    if (std::fabs(na.x - nb.x) > tol || std::fabs(na.y - nb.y) > tol || std::fabs(na.z - nb.z) > tol)
        return false;
    mil_vector d;
    mil_vector_subtract(&d, &pb, &pa);
    return std::fabs(mil_vector_dot(&d, &na)) <= kPlaneDistanceTol;
}

struct face_geometry {
    int type = 7;
    bool recognised = false;
    mil_vector point = mil_zero_vector;
    mil_vector direction = mil_zero_vector;
    double first = 0.0;
    double second = 0.0;
};

bool read_geometry(const MDLFace& face, face_geometry* g) {
    const mil_bool_result r =
        mil_face_geometry(face, &g->type, &g->recognised, &g->point, &g->direction, &g->first, &g->second);
    return r.status == MIL_OK && r.value;
}

bool same_cone(const face_geometry& a, const face_geometry& b) {
    if (!parallel_axes(a.direction, b.direction))
        return false;
    mil_vector w, between;
    mil_vector_subtract(&between, &b.point, &a.point);
    mil_vector_unit(&w, &between);
    const double along = std::fabs(mil_vector_dot(&w, &a.direction));
    const bool on_axis_line = along > 1.0 - mil_pos_tol && along < 1.0 + mil_pos_tol;
    if (!on_axis_line && !mil_vector_is_equal(&a.point, &b.point))
        return false;
    if (!near(a.second, b.second))
        return false;
    if (std::fabs(a.second) < mil_pos_tol)
        return near(a.first, b.first);
    if (mil_vector_parallel_sense(&a.direction, &b.direction) != 1)
        return false;
    return std::fabs(std::fabs(a.first - b.first) - std::tan(a.second) * mil_vector_length(&between)) <
           mil_pos_tol;
}

} // namespace

mil_bool_result mil_face_query_surface_type(const MDLFace& face, int* type, bool* recognised) {
    mil_bool_result result{MIL_OK, false};
    int t = 7;
    bool flag = false;
    const mil_surface_result surface = face.GetSurface();
    if (surface.status != MIL_OK) {
        result.status = surface.status;
    } else {
        const mil_bool_result kind = surface.value.GetType(&t);
        result.status = kind.status;
        result.value = kind.status == MIL_OK;
        // A free-form face is recognised only through its recognition record, which this
        // layer does not keep: the type stays free-form.
        flag = result.value && t >= 4 && t <= 6;
    }
    if (type)
        *type = t;
    if (recognised)
        *recognised = flag;
    return result;
}

mil_bool_result mil_face_plane_params(const MDLFace& face, mil_vector* root, mil_vector* normal) {
    mil_bool_result result{MIL_OK, false};
    if (!face_of_type(face, 0, &result))
        return result;
    const mil_surface_result surface = face.GetSurface();
    mil_vector n = mil_zero_vector;
    result = surface.value.GetPlaneParams(root, &n);
    if (result.status != MIL_OK)
        return result;
    if (!face.GetSense().value)
        mil_vector_negate(&n, &n);
    mil_vector_copy_out(&n, normal);
    result.value = true;
    return result;
}

mil_bool_result mil_face_cone_params(const MDLFace& face, mil_vector* origin, double* radius,
                                     double* half_angle, mil_vector* axis) {
    mil_bool_result result{MIL_OK, false};
    if (!face_of_type(face, 1, &result))
        return result;
    result = face.GetSurface().value.GetConeParams(origin, radius, half_angle, axis);
    return result;
}

mil_bool_result mil_face_sphere_params(const MDLFace& face, mil_vector* centre, double* radius) {
    mil_bool_result result{MIL_OK, false};
    if (!face_of_type(face, 2, &result))
        return result;
    result = face.GetSurface().value.GetSphereParams(centre, radius);
    return result;
}

mil_bool_result mil_face_torus_params(const MDLFace& face, mil_vector* centre, double* first_radius,
                                      double* second_radius, mil_vector* axis) {
    mil_bool_result result{MIL_OK, false};
    if (!face_of_type(face, 3, &result))
        return result;
    result = face.GetSurface().value.GetTorusParams(centre, first_radius, second_radius, axis);
    return result;
}

mil_bool_result mil_face_geometry(const MDLFace& face, int* type, bool* recognised, mil_vector* point,
                                  mil_vector* direction, double* first, double* second) {
    *type = 7;
    *recognised = false;
    *point = mil_zero_vector;
    *direction = mil_zero_vector;
    *first = 0.0;
    *second = 0.0;
    mil_bool_result result = mil_face_query_surface_type(face, type, recognised);
    if (result.status != MIL_OK)
        return result;
    mil_bool_result query{MIL_OK, true};
    switch (*type) {
    case 0:
        query = mil_face_plane_params(face, point, direction);
        break;
    case 1:
        query = mil_face_cone_params(face, point, first, second, direction);
        break;
    case 2:
        query = mil_face_sphere_params(face, point, first);
        break;
    case 3:
        query = mil_face_torus_params(face, point, first, second, direction);
        break;
    default:
        break;
    }
    if (query.status != MIL_OK) {
        result.status = query.status;
        result.value = false;
        return result;
    }
    result.value = *type != 7;
    return result;
}

bool mil_face_uv_box(const MDLFace& face, mil_par_box* box) {
    mil_par_box_init_empty(box);
    double bounds[4] = {};
    if (face.GetUVBounds(bounds).status != MIL_OK)
        return false;
    mil_interval_make(&box->u, bounds[0], bounds[1]);
    mil_interval_make(&box->v, bounds[2], bounds[3]);
    return true;
}

bool mil_faces_on_same_surface(const MDLFace& a, const MDLFace& b) {
    mil_par_box box;
    if (!mil_face_uv_box(a, &box))
        return false;
    const MDLSurface sa = a.GetSurface().value, sb = b.GetSurface().value;
    const double du = (box.u.high - box.u.low) / 4.0, dv = (box.v.high - box.v.low) / 4.0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            mil_vector p;
            if (mil_surface_point_normal_at(sa, box.u.low + i * du, box.v.low + j * dv, &p, nullptr).status !=
                MIL_OK)
                return false;
            double uv[2] = {};
            if (!mil_surface_param_at(sb, p, uv).value)
                return false;
        }
    }
    return true;
}

bool mil_faces_same_geometry(const MDLFace& a, const MDLFace& b) {
    face_geometry ga, gb;
    if (!read_geometry(a, &ga) || !read_geometry(b, &gb))
        return false;
    const int ta = mil_surface_type_from_host(ga.type), tb = mil_surface_type_from_host(gb.type);
    if (ta == 4)
        return mil_faces_on_same_surface(a, b);
    if (tb == 4)
        return mil_faces_on_same_surface(b, a);
    if (ta != tb)
        return false;
    switch (ta) {
    case 0: {
        if (same_plane(ga.point, ga.direction, gb.point, gb.direction))
            return true;
        mil_vector reversed;
        mil_vector_negate(&reversed, &gb.direction);
        return same_plane(ga.point, ga.direction, gb.point, reversed);
    }
    case 1:
        return same_cone(ga, gb);
    case 3:
        return parallel_axes(ga.direction, gb.direction) && mil_vector_is_equal(&ga.point, &gb.point) &&
               near(ga.first, gb.first) && near(ga.second, gb.second);
    case 2:
        return mil_vector_is_equal(&ga.point, &gb.point) && near(ga.first, gb.first);
    default:
        return false;
    }
}
