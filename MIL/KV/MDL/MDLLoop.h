// The loop wrapper: one counted host loop, its face, first coedge, next loop and edge count.
#pragma once

#include "MIL/KV/MDL/MDLHolder.h"
#include "MIL/MilStatus.h"
#include "host/api/ILoop.h"

struct mil_entity_result;
struct mil_face_result;
struct mil_coedge_result;
struct mil_loop_result;
struct mil_body_result;

/// Holds one host loop (null allowed).
class MDLLoop : public MDLHolder<MDLLoop, ILoop> {
public:
    using MDLHolder::MDLHolder;
    using MDLHolder::operator=;

    mil_entity_result GetEntity() const;
    mil_int_result GetNumEdges() const;
    mil_face_result GetFace() const;
    /// Null for a loop without coedges.
    mil_coedge_result GetFirstCoEdge() const;
    /// The next loop of the face in the host's order; null after the last.
    mil_loop_result GetNext() const;
    /// Whether the loop is the face's outer loop.
    mil_bool_result IsExternal() const;
    /// The body the planar loop sweeps about the axis through point along direction, by angle
    /// radians (at most a full turn); null (status 0) for an angle within the position tolerance of 0.
    mil_body_result RevolvePlanarLoop(const mil_vector& point, const mil_vector& direction,
                                      double angle) const;
};
