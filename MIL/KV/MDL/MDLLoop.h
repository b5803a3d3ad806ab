// The loop wrapper: one counted host loop, its face, first coedge, next loop and edge count.
#pragma once

#include "platform/com/ComPtr.h"
#include "MIL/MilStatus.h"
#include "host/api/ILoop.h"

struct mil_entity_result;
struct mil_face_result;
struct mil_coedge_result;
struct mil_loop_result;
struct mil_body_result;

/// Holds one host loop (null allowed).
class MDLLoop {
public:
    MDLLoop() = default;
    /// Takes its own reference on loop.
    MDLLoop(ILoop* loop) : m_loop(loop) {}
    MDLLoop& operator=(ILoop* loop) {
        m_loop = loop;
        return *this;
    }
    ILoop* Get() const { return m_loop.Get(); }
    ILoop* operator->() const { return m_loop.Get(); }
    bool operator==(const MDLLoop& other) const = default;
    bool operator==(const ILoop* loop) const { return m_loop.Get() == loop; }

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

private:
    kv::ComPtr<ILoop> m_loop;
};
