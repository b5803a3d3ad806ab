// How far a face on a surface with an axis (cylinder, cone, torus) or a centre (sphere) reaches:
// the axis points at its two ends with the radial distance of its material there, the rims of a
// spherical cap or conical face, and the radius range of a toroidal face. Each query types the
// face first: a face of another kind gives ok false with status 0; host failures pass their
// status through. Outputs are written only when ok is set.
#pragma once

#include "MIL/KV/MDL/MDLFace.h"

/// The axis points level with the face's extremes along +axis and -axis and the radial distance
/// at each (0 below 1e-6); cylinder or cone faces.
mil_bool_result mil_face_cone_axis_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                                          double* first_radius, double* second_radius);
/// The same for a torus face.
mil_bool_result mil_face_torus_axis_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                                           double* first_radius, double* second_radius);
/// The points on the line through the sphere's centre along direction level with the face's reach
/// along +direction and -direction, and the radial distance at each (0 below 1e-6).
mil_bool_result mil_face_sphere_extent(const MDLFace& face, const mil_vector& direction, mil_vector* first,
                                       mil_vector* second, double* first_radius, double* second_radius);
/// The axis points level with the torus face's reach along +axis and -axis (probing from the side
/// of the face) and the radial distance at each.
mil_bool_result mil_face_torus_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                                      double* first_radius, double* second_radius);
/// The axis points level with the reach of a surface-of-revolution face along +axis and -axis
/// (probing from twice its box diagonal) and the radial distance at each (0 below 0.99e-6).
mil_bool_result mil_face_revolve_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                                        double* first_radius, double* second_radius);
/// Samples nu points along the middle v line and nv along the middle u line of a surface-of-
/// revolution face and improves the caller's running minimum and maximum radial distance (with
/// their axis points); ok false when a count is below 2.
mil_bool_result mil_face_revolve_radius_range(const MDLFace& face, mil_vector* min_point, double* min_radius,
                                              mil_vector* max_point, double* max_radius, int nu, int nv);
/// Samples an nu x nv grid over the torus face and improves the caller's running minimum and
/// maximum radial distance (with their axis points); ok false when a count is below 2.
mil_bool_result mil_face_torus_radius_range(const MDLFace& face, mil_vector* min_point, double* min_radius,
                                            mil_vector* max_point, double* max_radius, int nu, int nv);
/// The smaller and the larger rim of a spherical face cut across direction: points on the
/// surface and their radii about the line through the centre along direction.
mil_bool_result mil_face_sphere_rims(const MDLFace& face, const mil_vector& direction, mil_vector* small_rim,
                                     double* small_radius, mil_vector* large_rim, double* large_radius);
/// The smaller and the larger end of a cylinder or cone face: rim points on the surface and the
/// end radii.
mil_bool_result mil_face_cone_rims(const MDLFace& face, mil_vector* small_rim, double* small_radius,
                                   mil_vector* large_rim, double* large_radius);
