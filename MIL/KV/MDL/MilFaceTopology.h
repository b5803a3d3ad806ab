// Topology questions about a face, its loops, its neighbours and a vertex's neighbourhood, in two
// layers: the status-returning queries (mil_face_...) and the value-returning ones (mil_get_...,
// mil_faces_touch, mil_is_point_on_...), which drop the status and answer an empty list, a null
// holder, 0 or false when a host call fails.
//
// Lists are the caller's: queries append and never clear them first (mil_get_face_coedges, which
// replaces, excepted); a returned count is the list's size afterwards, old elements included.
// Valid loops are the face's loops that are not degenerate (see MilLoopQueries.h), so the
// coedge-less apex loop of a cone is kept.
#pragma once

#include "MIL/KV/MDL/MDLCoEdge.h"
#include "MIL/KV/MDL/MDLEdge.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLLoop.h"
#include "MIL/KV/MDL/MDLVertex.h"
#include "MIL/MilComList.h"
#include "host/api/IEntity.h"
#include "platform/com/ComPtr.h"

#include <vector>

// ---- status-returning face queries ----
/// Distance from point to the face's closest point.
mil_double_result mil_face_point_distance(const MDLFace& face, const mil_vector& point);
mil_int_result mil_face_valid_loop_count(const MDLFace& face);
mil_int_result mil_face_outer_loop_count(const MDLFace& face);
/// Coedges of the outer loops into outer, of the inner loops into inner (either may be null),
/// add-unique; the value is the given lists' sizes added.
mil_int_result mil_face_loop_coedges_split(const MDLFace& face, mil_com_list* outer, mil_com_list* inner);
/// Faces across the coedges of every valid loop, add-unique, never the face itself.
mil_int_result mil_face_adjacent_faces(const MDLFace& face, mil_com_list* list);
/// Faces across the outer loops into outer, across the inner loops into inner (either may be
/// null); the value is the given lists' sizes added.
mil_int_result mil_face_adjacent_faces_split(const MDLFace& face, mil_com_list* outer, mil_com_list* inner);
/// Start and end vertex of each of the face's edges, add-unique.
mil_int_result mil_face_vertices(const MDLFace& face, mil_com_list* list);
/// Coedges of this face whose partner lies on other, walking the face with fewer valid loops;
/// false when a coedge-less loop stops the walk (what was found stays in the list).
mil_bool_result mil_face_shared_coedges(const MDLFace& face, const MDLFace& other, mil_com_list* list);
/// The first coedge whose partner face is other (a cone's leading apex loop skipped), with its
/// loop when loop is given; null when none.
MDLCoEdge mil_face_first_shared_coedge(const MDLFace& face, const MDLFace& other, MDLLoop* loop = nullptr);
/// Position of that coedge in the walk over the valid loops (no apex skip); -1 when none.
mil_int_result mil_face_shared_coedge_index(const MDLFace& face, const MDLFace& other);
/// The edge's coedge that lies on the face; null when none.
MDLCoEdge mil_face_edge_coedge(const MDLFace& face, const MDLEdge& edge);
mil_bool_result mil_face_is_adjacent(const MDLFace& face, const MDLFace& other);
/// On a cylinder or cone face with two outer loops one of which is a vertex loop: the apex, the
/// vertex loop and the other loop (either loop output may be null).
mil_bool_result mil_face_cone_apex(const MDLFace& face, mil_vector* apex, MDLLoop* apex_loop = nullptr,
                                   MDLLoop* other_loop = nullptr);

// ---- value-returning face and loop queries ----
MDLLoop mil_get_face_first_loop(const MDLFace& face);
/// Every valid loop, plain add, in host order.
void mil_get_face_valid_loops(const MDLFace& face, mil_com_list* list);
/// Every loop, degenerate ones included; count is the host's loop count (0 on failure).
std::vector<MDLLoop> mil_get_face_all_loops(const MDLFace& face, int* count);
/// The host's edges, plain add; 0 when the face has none or the host fails.
int mil_get_face_edges(const MDLFace& face, mil_com_list* list);
int mil_get_face_vertices(const MDLFace& face, mil_com_list* list);
void mil_get_face_outer_inner_edges(const MDLFace& face, mil_com_list* outer, mil_com_list* inner);
/// The face's coedges (outer loops first); a given list is emptied first and receives exactly
/// them. The value is the number found.
int mil_get_face_coedges(const MDLFace& face, mil_com_list* list);
mil_com_list mil_get_face_shared_coedges(const MDLFace& a, const MDLFace& b);
int mil_get_face_shared_coedge_index(const MDLFace& a, const MDLFace& b);
/// Faces across the outer loops and across the inner loops, built apart: both sets go to all
/// (a face beside both kinds of loop twice), each to its own list when given. The value is the
/// two sets' sizes added.
int mil_get_face_adjacent_faces(const MDLFace& face, mil_com_list* all, mil_com_list* outer,
                                mil_com_list* inner);
/// Faces across the loop's coedges, or with through_vertices the faces of every edge at each
/// coedge's start vertex; never face itself. The value is the list's count.
int mil_get_loop_adjacent_faces(const MDLFace& face, const MDLLoop& loop, mil_com_list* list,
                                bool through_vertices);
/// The partner face of each coedge of a loop that is no vertex loop, add-unique.
void mil_get_loop_faces(const MDLLoop& loop, mil_com_list* list);
MDLLoop mil_get_loop_next(const MDLLoop& loop);
MDLFace mil_get_loop_face(const MDLLoop& loop);
/// Whether the faces share an edge, or with by_vertex at least a vertex.
bool mil_faces_touch(const MDLFace& a, const MDLFace& b, bool by_vertex);
/// The bend of the first edge a shares with b: convex set true for a convex or smooth convex
/// edge, false for a concave or smooth concave one, untouched otherwise. False when they share
/// no edge.
bool mil_get_common_edge_convexity(const MDLFace& a, const MDLFace& b, bool* convex);
/// The coedge whose edge is nearest point; an earlier coedge stays on near ties (within the
/// position tolerance).
MDLCoEdge mil_get_face_closest_coedge(const MDLFace& face, const mil_vector& point);
/// Whether point lies on the face (within 1e-8); with exclude_edges a point on an edge does not.
bool mil_is_point_on_face(const MDLFace& face, const mil_vector& point, const bool& exclude_edges);
/// As mil_is_point_on_face excluding edges, but a point on an edge counts when the face's
/// closest coedge to it is in coedges.
bool mil_is_point_on_face_or_coedges(const MDLFace& face, const mil_vector& point,
                                     const mil_com_list& coedges);
/// The middle of the face's parameter box and the surface point and unit normal there (zero
/// vectors when the evaluation fails); always true.
bool mil_get_face_mid_point_normal(const MDLFace& face, double* u, double* v, mil_vector* point,
                                   mil_vector* normal);

// ---- vertex neighbourhood ----
/// The edges at the vertex, add-unique; 0 for a null vertex.
int mil_get_vertex_edges(const MDLVertex& vertex, mil_com_list* list);
/// Both ends of every edge at the vertex (the vertex itself included), add-unique; 0 when a
/// query fails.
int mil_get_vertex_neighbour_vertices(const MDLVertex& vertex, mil_com_list* list);
/// The vertex's generic entity into *entity (null for a null vertex); answers *entity.
kv::ComPtr<IEntity>& mil_get_vertex_entity(const MDLVertex& vertex, kv::ComPtr<IEntity>* entity);
