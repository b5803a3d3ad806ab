// The face's MIL surface type and analytic parameters, and whether two faces lie on one
// analytic surface. Tolerance: the position tolerance mil_pos_tol unless a query names another.
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLCoEdge.h"
#include "MIL/KV/MDL/MDLEdge.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLSurface.h"
#include "MIL/MilBox.h"

#include <string>

class CSimGeomSurface;

/// The face's mil_surface_kind and whether it came from a recognised free-form face.
mil_bool_result mil_face_query_surface_type(const MDLFace& face, int* type, bool* recognised);
/// The face normal at the surface point of point (or of the face point closest to it).
mil_vector_result mil_face_normal_at(const MDLFace& face, const mil_vector& point);
/// The face normal where the coedge lies at its parameter t: at the coedge's own (u, v) on the
/// face when it is a coedge of that face and the host keeps them (no projection), otherwise as
/// mil_face_normal_at at the coedge's point there.
mil_vector_result mil_face_normal_at_coedge(const MDLFace& face, const MDLCoEdge& coedge, double t);
/// Root point and unit face normal of a planar face; status 3 for another type.
mil_bool_result mil_face_plane_params(const MDLFace& face, mil_vector* root, mil_vector* normal);
/// Origin, radius, half angle (0 for a cylinder) and axis; status 3 for another type.
mil_bool_result mil_face_cone_params(const MDLFace& face, mil_vector* origin, double* radius,
                                     double* half_angle, mil_vector* axis);
/// Centre and radius; status 3 for another type.
mil_bool_result mil_face_sphere_params(const MDLFace& face, mil_vector* centre, double* radius);
/// Centre, first and second radius and axis; status 3 for another type.
mil_bool_result mil_face_torus_params(const MDLFace& face, mil_vector* centre, double* first_radius,
                                      double* second_radius, mil_vector* axis);
/// The parameters of a plane, cone, sphere or torus face by the per-kind queries above; {0, true}
/// and nothing written for another type.
mil_bool_result mil_face_kind_params(const MDLFace& face, int type, mil_vector* point, mil_vector* direction,
                                     double* first, double* second);
/// The text of the face's recognition record; empty when it has none.
std::string mil_face_stored_record(const MDLFace& face);
/// The face's type with its parameters in one form: plane (root, normal), cone (origin, axis,
/// radius, half angle), sphere (centre, radius), torus (centre, axis, both radii). True when the
/// type is known.
mil_bool_result mil_face_geometry(const MDLFace& face, int* type, bool* recognised, mil_vector* point,
                                  mil_vector* direction, double* first, double* second);
/// Whether every point of a 4 x 4 grid over face a's parameter box lies on face b's surface.
bool mil_faces_on_same_surface(const MDLFace& a, const MDLFace& b);
/// Whether both faces lie on one analytic surface (planes, cylinders and cones, spheres, tori).
bool mil_faces_same_geometry(const MDLFace& a, const MDLFace& b);
/// The face's parameter box from its parameter bounds; false when the host query fails.
bool mil_face_uv_box(const MDLFace& face, mil_par_box* box);
/// The unit normal of a planar face; the zero vector (status 0) for a face of another type.
mil_vector_result mil_face_plane_normal(const MDLFace& face);
/// The parameters of a recognised shape (or of the empty record without one) by mil_surface_kind:
/// plane (point, normal), cone (point, direction, radius, half angle), sphere (point, radius),
/// torus (point, direction, both radii), extrusion (direction, value), revolution (point,
/// direction); false for another kind.
mil_bool_result ParseSurfaceRecord(const CSimGeomSurface* shape, int kind, mil_vector* point,
                                   mil_vector* direction, double* first, double* second);
/// A surface point just inside the corner where arriving meets leaving: the middle, in the
/// surface's parameters, of the two edges' points a fiftieth of the shorter range from the corner.
mil_vector mil_corner_surface_point(const MDLEdge& leaving, const MDLEdge& arriving, double leaving_start,
                                    double arriving_end, const MDLSurface& surface);
/// A point inside the face (off its edges), from pairs of edge middles, then rings in parameter
/// space; status 3 and the zero vector when none is found.
mil_vector_result mil_face_sample_interior_point(const MDLFace& face);
/// A point just inside a corner of the face; the zero vector when none.
mil_vector mil_face_corner_interior_point(const MDLFace& face);
/// The sampled interior point, else the corner one.
mil_vector mil_face_interior_point(const MDLFace& face);
/// Whether two planar faces lie in one plane, their normals the same or opposite.
bool mil_faces_coplanar(const MDLFace& a, const MDLFace& b);
/// The solid swept by the planar face along direction by distance (inner loops become through
/// holes) into *body; false, with *body null, when the face is not planar or nothing is made.
bool mil_extrude_planar_face(const MDLFace& face, const mil_vector& direction, double distance,
                             MDLBody* body);
