// How far a face's material lies from an axis line: the largest (and smallest) radial distance
// of its surface points, over the whole face or over the part whose foot points fall between two
// axis points, and a radial profile along the axis. The face's surface is sampled on a parameter
// grid (at least 32 steps per direction), optionally only inside the face's boundary polygon in
// parameter space, and the maximum is sharpened by zooming into a smaller parameter box until
// the patch is flat enough or the box is narrower than the position tolerance T = mil_pos_tol.
// A box of zero width in u or v samples one line and stops.
#pragma once

#include "MIL/KV/MDL/MDLFace.h"

/// The face's boundary in parameter space: for every coedge of its outer loops (and of its inner
/// loops when with_holes is set, after the outer ones), the end point of a line or ten points
/// along any other curve, in the coedge's sense; each loop is closed by a copy of its own first
/// point, and every loop after the first is followed by a copy of the very first point (the
/// polygon walks back along the bridge it took, so that bridges cancel in the crossing test). The
/// caller frees both arrays with delete[]; they stay null when n is 1 or the face has
/// no such loop.
void mil_face_uv_boundary(const MDLFace& face, double** u, double** v, int* n, bool with_holes = false);
/// Even-odd crossing test of (u, v) against the polygon (tolerance T); inside when an array is
/// null or n is 1 or less.
bool mil_uv_point_in_polygon(double u, double v, const double* us, const double* vs, int n);
/// The modeler's name of the same test.
inline bool mil_uv_point_inside(double u, double v, const double* us, const double* vs, int n) {
    return mil_uv_point_in_polygon(u, v, us, vs, n);
}

/// The largest radial distance over the face (plus the final flatness bound of the refinement)
/// and, in pair, the z coordinates of the face's extreme points along and against direction, the
/// smaller first. False for a null face or a zero direction.
bool mil_face_axis_max_distance(const MDLFace& face, const mil_vector& point, const mil_vector& direction,
                                double* distance, double pair[2]);
/// The largest radial distance over the samples whose foot lies between a and b (plus the final
/// flatness bound), only inside the face's boundary when use_boundary is set (holes count as
/// outside with with_holes). grid (in-out) becomes at least 32. False when no sample qualifies.
bool mil_face_segment_max_distance(const MDLFace& face, const mil_vector& point, const mil_vector& direction,
                                   const mil_vector& a, const mil_vector& b, bool use_boundary, int* grid,
                                   double* distance, bool with_holes = false);
/// The smallest radial distance over the same samples (plus the final flatness bound of the
/// refinement around the largest). False for a null face or a zero direction only.
bool mil_face_segment_min_distance(const MDLFace& face, const mil_vector& point, const mil_vector& direction,
                                   const mil_vector& a, const mil_vector& b, bool use_boundary, int* grid,
                                   double* distance, bool with_holes = false);
/// Per bin of m along a-b the largest radial distance and an axial position (both arrays of m,
/// set to -1 first). False when an input is unusable or a bin stays empty.
bool mil_face_axis_distance_profile(const MDLFace& face, const mil_vector& point, const mil_vector& direction,
                                    const mil_vector& a, const mil_vector& b, bool use_boundary, int grid,
                                    int m, double* distances, double* positions, bool with_holes = false);

/// One refinement of the largest radial distance in box (u low, u high, v low, v high) with n
/// steps, zooming while the patch is not flatter than *flatness - T; *flatness is lowered to the
/// flatness reached. *out receives the deepest box's largest distance.
void mil_face_refine_axis_distance(const MDLFace& face, const double box[4], int n, double* flatness,
                                   const mil_vector& point, const mil_vector& direction, double* out);
/// The same over the samples inside the polygon (when use_boundary is set and it has more than one
/// point) whose foot lies between a and b; *out is left as it is when no sample qualifies.
void mil_face_refine_segment_distance(const MDLFace& face, const double box[4], int n, double* flatness,
                                      const mil_vector& point, const mil_vector& direction,
                                      const mil_vector& a, const mil_vector& b, const double* us,
                                      const double* vs, int count, bool use_boundary, double* out);
