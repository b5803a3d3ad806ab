// Face surface typing by the grid recogniser, with the verdict cached on the face as its
// recognition record, and the analytic parameters of a face by kind.
//
// Types are mil_surface_kind. A face on a host plane, cylinder, cone, sphere or torus is typed by
// the host and no record is touched; a free-form face (host kind free form, extrusion or
// revolution) is recognised once and its record ("101" ... "107", or "100" when nothing fits)
// answers every later query. Parameters by kind: plane root point, normal; cone root point on the
// axis, axis, radius, half angle; sphere centre, radius; torus centre, axis, major and minor
// radius; extrusion direction, half angle (second scalar); revolution axis point, axis direction.
// Units: model units and radians.
#pragma once

#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/MilStatus.h"
#include "MIL/MilVector.h"

/// The face's MIL type; recognised is set when the host kind was free-form.
mil_bool_result mil_face_query_recognised_type(const MDLFace& face, int* type, bool* recognised);
/// Direction and half angle of an extrusion face; status 3 for another type.
mil_bool_result mil_face_extrude_params(const MDLFace& face, mil_vector* direction, double* half_angle);
/// Axis direction and axis point of a revolution face; status 3 for another type.
mil_bool_result mil_face_revolve_params(const MDLFace& face, mil_vector* axis_direction,
                                        mil_vector* axis_point);

/// Fresh fit-based recognition at tolerance (never cached): the type. Below 0: ok false, type
/// MIL_SURFACE_UNDETERMINED;
/// exactly 0: the cached typing answers. The recognition settings are restored afterwards.
mil_bool_result mil_face_surface_type_tol(const MDLFace& face, double tolerance, int* type);
/// The same for a plane: root point and normal.
mil_bool_result mil_face_plane_params_tol(const MDLFace& face, double tolerance, mil_vector* root,
                                          mil_vector* normal);
/// The same for a cone or cylinder (half angle 0): root point, radius, half angle, axis; radius
/// and half angle start at the largest double.
mil_bool_result mil_face_cone_params_tol(const MDLFace& face, double tolerance, mil_vector* root,
                                         double* radius, double* half_angle, mil_vector* axis);

/// Type, recognised flag and parameters by kind; ok when the type is known.
mil_bool_result mil_face_surface_params(const MDLFace& face, int* type, bool* recognised, mil_vector* point,
                                        mil_vector* vector, double* first, double* second);
/// ok exactly when the face's type is MIL_SURFACE_PLANE.
mil_bool_result mil_face_is_planar(const MDLFace& face);
/// Fit-based recognition, nothing read or written on the face: type (MIL_SURFACE_FREE_FORM and ok
/// false when nothing fits) and parameters.
mil_bool_result mil_face_recognise_surface_params(const MDLFace& face, int* type, mil_vector* point,
                                                  mil_vector* vector, double* first, double* second);
/// Grid recognition, nothing read or written on the face: type (MIL_SURFACE_FREE_FORM when nothing
/// fits) and parameters.
mil_bool_result mil_face_analyse_surface_params(const MDLFace& face, int* type, mil_vector* point,
                                                mil_vector* vector, double* first, double* second);
/// The host surface's kind and parameters (the plane normal as the surface has it); ok false for
/// a free-form kind.
mil_bool_result mil_face_host_surface_params(const MDLFace& face, int* type, mil_vector* point,
                                             mil_vector* vector, double* first, double* second);
