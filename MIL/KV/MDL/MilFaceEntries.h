// Flat entry points over one face holder: the forwarding ones hand back the face method's
// record, the plain ones its value only; the loop selections skip degenerate loops and sort the
// others into outer and inner loops (on cylinders and cones by winding, see MilLoopQueries.h).
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLLoop.h"
#include "MIL/KV/MDL/MDLSurface.h"
#include "host/api/IEntity.h"
#include "platform/com/ComPtr.h"

class mil_com_list;
struct mil_box_result;

// ---- forwarding (the face method's record, or its value where a holder is answered) ----
kv::ComPtr<IEntity> mil_face_entity(const MDLFace& face);
mil_bool_result mil_face_sense(const MDLFace& face);
mil_box_result mil_face_box(const MDLFace& face);
mil_bool_result mil_face_remove_redundant_topology(const MDLFace& face);
mil_bool_result mil_face_uv_bounds(const MDLFace& face, double* bounds);
mil_vector_result mil_face_closest_point(const MDLFace& face, const mil_vector& point);
mil_bool_result mil_face_contains_point(const MDLFace& face, const mil_vector& point, bool exclude_edges);
mil_double_result mil_face_area(const MDLFace& face);
mil_bool_result mil_face_callback_query(const MDLFace& face);
MDLSurface mil_face_surface(const MDLFace& face);
MDLFace mil_face_next(const MDLFace& face);
MDLBody mil_face_body(const MDLFace& face);
/// The host's first loop, degenerate or not.
MDLLoop mil_face_host_first_loop(const MDLFace& face);
mil_int_result mil_face_all_loops(const MDLFace& face, mil_com_list* list);
mil_int_result mil_face_edge_count(const MDLFace& face);
mil_int_result mil_face_edges(const MDLFace& face, mil_com_list* list);
MDLBody mil_face_sheet_body(const MDLFace& face);
/// The face's extreme point along direction; true whenever the status is 0.
mil_bool_result mil_face_extreme(const MDLFace& face, const mil_vector& direction, mil_vector* point);
mil_bool_result mil_face_centroid(const MDLFace& face, mil_vector* point);
/// When the face lies on a sheet body: the host's object for the sheet holding the listed
/// entities replaces *sheet and the value is true. Status 2 for a null face; false (status 0) for
/// an empty list, a face of a solid, or a host that gives nothing back.
mil_bool_result mil_face_sheet_entity_query(const MDLFace& face, const mil_com_list& entities,
                                            kv::ComPtr<IDispatch>* sheet);

// ---- plain values ----
kv::ComPtr<IEntity> mil_get_face_entity(const MDLFace& face);
MDLSurface mil_get_face_surface(const MDLFace& face);
MDLBody mil_get_face_body(const MDLFace& face);
MDLBody mil_make_face_sheet_body(const MDLFace& face);
bool mil_get_face_uv_bounds(const MDLFace& face, double* bounds);
bool mil_get_face_extreme(const MDLFace& face, const mil_vector& direction, mil_vector* point);
bool mil_get_face_centroid(const MDLFace& face, mil_vector* point);

// ---- type and loop selection ----
/// Whether the face's mil_surface_kind is MIL_SURFACE_PLANE.
mil_bool_result mil_face_is_plane(const MDLFace& face);
/// The first loop that is not degenerate (a cone's apex loop is skipped); null when none.
MDLLoop mil_face_query_first_loop(const MDLFace& face);
/// The face's first outer loop; null when none.
MDLLoop mil_get_face_outer_loop(const MDLFace& face);
/// Adds every loop that is not degenerate; the value is the list's count.
mil_int_result mil_face_valid_loops(const MDLFace& face, mil_com_list* list);
/// Sorts the loops that are not degenerate into outer and inner (either list may be null); the
/// value is the two lists' counts added.
mil_int_result mil_face_loop_lists(const MDLFace& face, mil_com_list* outer, mil_com_list* inner);
/// The record of mil_face_loop_lists.
mil_int_result mil_get_face_loop_lists(const MDLFace& face, mil_com_list* outer, mil_com_list* inner);
/// The number of loops neither degenerate nor outer.
mil_int_result mil_face_inner_loops(const MDLFace& face);
/// Adds each inner loop whose first coedge has mid convexity MIL_CONVEXITY_CONCAVE.
void mil_face_inner_loops_by_convexity(const MDLFace& face, mil_com_list* list);
/// Adds the coedges of the outer loops, then of the inner loops (each once); the value is the
/// list's count.
mil_int_result mil_face_coedges(const MDLFace& face, mil_com_list* list);
/// Adds the edge of each coedge of the outer loop (twice for an edge used twice).
mil_int_result mil_face_outer_loop_edges(const MDLFace& face, mil_com_list* list);
/// Adds the faces across the given loops' edges, never this face; the value is the list's count.
mil_int_result mil_face_loop_neighbours(const MDLFace& face, const mil_com_list& loops, mil_com_list* faces);
