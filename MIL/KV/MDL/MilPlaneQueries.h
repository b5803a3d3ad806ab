// Planes and the queries that measure faces, loops and bodies against planes and directions.
// Tolerance: the position tolerance mil_pos_tol unless a query names another; the planar-face
// direction tests use |n . d| > 0.9999.
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLCoEdge.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLLoop.h"
#include "MIL/MilLines.h"

class mil_com_list;

/// A plane that remembers the coedge it was made from.
struct mil_plane_extension : mil_plane {
    mil_plane_extension() = default;
    mil_plane_extension(const MDLCoEdge& from, const mil_vector& point_on_plane,
                        const mil_vector& plane_normal)
        : mil_plane(point_on_plane, plane_normal), coedge(from) {}

    MDLCoEdge coedge;
    unsigned short flags = 0;
};

/// n . p - n . q with the plane's normal n as stored and its point q: the signed distance when n
/// is a unit vector.
double mil_plane_signed_distance(const mil_plane& plane, const mil_vector& point);
/// Where the line through point along direction meets the plane. False for a zero direction and
/// for a line parallel to the plane that does not lie in it; a line in the plane answers its own
/// point.
bool mil_plane_line_intersection(const mil_plane& plane, const mil_vector& direction, const mil_vector& point,
                                 mil_vector* out);
/// Whether the two faces lie on one underlying surface, free-form faces included.
bool mil_faces_same_surface(const MDLFace& a, const MDLFace& b);
/// The distance between the face of loop and the one planar face that every coedge of the loop
/// leads to across its neighbour (two coedges further along the partner's loop): a pocket's depth
/// from its opening. False when the coedges lead to different faces or either face is not planar.
bool mil_loop_opposite_face_distance(MDLLoop loop, double* distance);
/// Adds (once each) the body's planar faces whose normal is parallel or opposite to direction.
/// Always true.
bool mil_get_body_faces_normal_to(MDLBody body, const mil_vector& direction, mil_com_list* faces);
/// The body's planar faces facing the x, y and z axes, one face per distinct plane in each list.
void mil_get_body_axis_planar_faces(const MDLBody& body, mil_com_list* x, mil_com_list* y, mil_com_list* z);
/// The faces of the list whose outer loop starts furthest along +x (max) and -x (min); ties keep
/// the earlier face. An empty list leaves both outputs untouched.
void mil_get_extreme_faces_x(mil_com_list& faces, MDLFace* max, MDLFace* min);
void mil_get_extreme_faces_y(mil_com_list& faces, MDLFace* max, MDLFace* min);
void mil_get_extreme_faces_z(mil_com_list& faces, MDLFace* max, MDLFace* min);
/// The body's planar face parallel to face that lies nearest to face's plane (face itself when it
/// belongs to the body); a null holder when none.
MDLFace& mil_get_closest_parallel_face(MDLFace* out, const MDLBody& body, const MDLFace& face);
/// The body's planar faces square to direction furthest along it (high) and against it (low);
/// both stay null when the body has none.
void mil_get_extreme_faces_along(MDLBody body, MDLFace* low, MDLFace* high, const mil_vector& direction);
/// The common edge a wall stands on for mil_get_wall_height.
enum mil_wall_edge_mode : int {
    MIL_WALL_ON_CONCAVE_EDGE = 0,
    MIL_WALL_ON_CONVEX_EDGE = 1,
};

/// The height of wall face b above (or below) planar face a, measured from their first common
/// coedge along a's normal, for the common edge of the mil_wall_edge_mode mode; the smallest
/// height with minimum, else the largest. 0 for every case it does not handle (no common coedge,
/// the other bend, a planar wall of at most two edges).
double mil_get_wall_height(const MDLFace& a, const MDLFace& b, int mode, bool minimum);
