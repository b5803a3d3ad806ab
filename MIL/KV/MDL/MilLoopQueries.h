// Flat entry points over one loop holder. They hide the host's special cases: loops without
// coedges, vertex loops (a cone apex) and the loops of cylindrical and conical faces, where the
// host's outer-loop flag alone is not enough (a full cylinder face has one loop per end circle).
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLCoEdge.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLLoop.h"
#include "MIL/MilBox.h"
#include "host/api/IEntity.h"
#include "platform/com/ComPtr.h"

class mil_com_list;
struct mil_box_result;

/// The loop's generic entity (null on failure).
kv::ComPtr<IEntity> mil_loop_entity(const MDLLoop& loop);
/// MDLLoop::RevolvePlanarLoop's body.
MDLBody mil_loop_revolve(const MDLLoop& loop, const mil_vector& point, const mil_vector& direction,
                         double angle);
/// The host's edge count.
mil_int_result mil_loop_host_edge_count(const MDLLoop& loop);
MDLFace mil_loop_face(const MDLLoop& loop);
MDLCoEdge mil_loop_first_coedge(const MDLLoop& loop);
/// The host's next loop of the face.
MDLLoop mil_loop_host_next(const MDLLoop& loop);
/// The next loop of the face that is not degenerate; null at the end.
MDLLoop mil_loop_next(const MDLLoop& loop);
/// A loop without coedges on a face that is no cylinder or cone.
mil_bool_result mil_loop_is_degenerate(const MDLLoop& loop);
/// A loop of no coedge, or of one coedge that is its own neighbour, without partner or curve.
mil_bool_result mil_loop_is_vertex_loop(const MDLLoop& loop);
/// The host's outer flag; on a cylinder or cone, also a loop that winds once around the axis.
mil_bool_result mil_loop_is_outer(const MDLLoop& loop);
/// Whether the loop runs once around the axis of its cylindrical or conical face.
mil_bool_result mil_loop_winds_around_axis(const MDLLoop& loop);
/// A point on the axis of the loop's face: the apex of a cone, the root point of a cylinder.
mil_bool_result mil_loop_cone_apex(const MDLLoop& loop, mil_vector* point);
/// Whether each coedge ends within tolerance (per coordinate) of where the next one starts.
mil_bool_result mil_loop_is_closed(const MDLLoop& loop, double tolerance);
/// 0 for a vertex loop, else the host's count.
mil_int_result mil_loop_edge_count(const MDLLoop& loop);
/// Adds the loop's coedges in loop order (each once); the value is their number.
mil_int_result mil_loop_coedges(const MDLLoop& loop, mil_com_list* list);
/// Adds the face across each coedge (each once); always true.
mil_bool_result mil_loop_adjacent_faces(const MDLLoop& loop, mil_com_list* list);
/// The sum of the edge lengths; status 7 when it is within the position tolerance of 0.
mil_double_result mil_loop_length(const MDLLoop& loop);
/// The box of the loop's edges.
mil_box_result mil_loop_box(const MDLLoop& loop);
