// Recognition of the analytic shape of a face whose host surface is free-form: samples of the
// surface over a parameter box give a candidate plane, cone, cylinder, torus or sphere, and a grid
// of samples confirms it within the recognition tolerances (SrNumerics.h).
//
// Every test takes a use-face-box flag: set, the samples cover the face's own parameter bounds;
// clear, the whole parameter range of its surface. A test answers false for a null face, a face
// without surface or any failed evaluation (the entity class reports the host failure); its
// outputs mean nothing then. Units: model units (metres) and radians.
#pragma once

#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/SimGeomSurface.h"

/// The shape code of the face (SrSurfaceType: 1 plane, 2 cylinder, 3 cone, 4 torus, 5 sphere, 0
/// none), trying plane, cone, cylinder, torus and sphere in that order. With make 1 a new record of
/// the shape found goes to *record (the caller deletes it); otherwise *record is null.
int SrRecogniseFace(const MDLFace& face, unsigned char make, CSimGeomSurface** record, bool use_face_box);

/// Whether the face is planar; root point and surface normal at the centre of the box.
bool SrIsPlanarFace(const MDLFace& face, mil_vector* root, mil_vector* normal, bool use_face_box);
/// Whether the face is conical: a point on the axis, the radius vector from it to a surface point,
/// the unit axis pointing away from the apex, sine and cosine of the half angle, and whether the
/// surface normal points away from the axis.
bool SrIsConicalFace(const MDLFace& face, mil_vector* axis_point, mil_vector* radius_vector, mil_vector* axis,
                     double* sine, double* cosine, unsigned char* sense, bool use_face_box);
/// Whether the face is cylindrical (radius at most sr_max_radius): a point on the axis, the radius
/// vector to a surface point, the unit axis, and whether the surface normal points away from the axis.
bool SrIsCylindricalFace(const MDLFace& face, mil_vector* axis_point, mil_vector* radius_vector,
                         mil_vector* axis, unsigned char* sense, bool use_face_box);
/// Whether the face is toroidal: centre, unit axis, major and minor radius, and whether the face
/// normal points away from the spine circle. On the inner part of a self-intersecting torus (tube
/// radius above the major radius) the major radius comes out negative.
bool SrIsToroidalFace(const MDLFace& face, mil_vector* centre, mil_vector* axis, double* major_radius,
                      double* minor_radius, unsigned char* sense, bool use_face_box);
/// Whether the face is spherical (radius at most sr_max_radius): centre, radius, and whether the
/// surface normal points away from the centre.
bool SrIsSphericalFace(const MDLFace& face, mil_vector* centre, double* radius, unsigned char* sense,
                       bool use_face_box);
