// Operations on a few edges at once: whether edges touch, whether a list of them forms a chain
// (and a closed one), the ordering of an unordered edge list into a chain; and a loop's prism and
// its edges.
//
// End point equality: with the tight flag set the points may differ by the position tolerance
// (1e-4 per coordinate and in length), with it clear by 1e-8.
#pragma once

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilComList.h"

/// Whether an end of a equals an end of b; shared (may be null) gets that end of a (a's start
/// when both of a's ends match).
bool mil_edges_touch(const MDLEdge& a, const MDLEdge& b, mil_vector* shared, bool tight);
/// Whether each edge of the list touches the next; *closed tells whether the chain closes (one
/// edge: its ends meet; two: both ends pair up; more: the last touches the first). An empty list
/// answers false and leaves *closed alone.
bool mil_edges_form_chain(mil_com_list& edges, bool* closed, bool tight);
/// Orders the edges into one chain in out, walking back from the first edge's start and then on
/// from its end; true when every edge found its place. An empty list answers false.
bool mil_order_edge_chain(mil_com_list edges, mil_com_list* out);
/// The prism the host sweeps from the planar loop along direction by distance into out (and its
/// start and end faces into faces[0] and faces[1] when faces is given); out unchanged when the
/// loop is null or the host makes none. Nothing is reported. Returns out.
MDLBody mil_loop_extrude(const MDLLoop& loop, MDLBody* out, const mil_vector& direction, double distance,
                         MDLFace* faces);
/// Adds the edges of the loop's coedges, in loop order, to out; the number added (0 for a vertex
/// loop).
int mil_get_loop_edges(const MDLLoop& loop, mil_com_list* out);
