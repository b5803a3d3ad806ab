// The coedge wrapper: one counted host coedge (the use of an edge by one loop). Its direction,
// ends and order in the loop follow layer option 3.
#pragma once

#include "MIL/KV/MDL/MDLHolder.h"
#include "MIL/MilStatus.h"
#include "host/api/ICoEdge.h"

struct mil_coedge_result;
struct mil_edge_result;
struct mil_face_result;
struct mil_loop_result;

/// Holds one host coedge (null allowed).
class MDLCoEdge : public MDLHolder<MDLCoEdge, ICoEdge> {
public:
    using MDLHolder::MDLHolder;
    using MDLHolder::operator=;

    /// Parameters and points where the coedge starts and ends; each output may be null.
    mil_bool_result GetStartEndParamsPos(double* start, double* end, mil_vector* start_point,
                                         mil_vector* end_point) const;
    /// Point and unit tangent at t; each output may be null.
    mil_bool_result GetParamInfo(double t, mil_vector* point, mil_vector* tangent) const;
    /// (u, v) on the surface of the coedge's face at t, from the edge's own curve on that face;
    /// false (status 0, uv untouched) where the host keeps no such curve.
    mil_bool_result GetFaceParams(double t, double* uv) const;
    /// Whether the coedge runs along its edge.
    mil_bool_result GetSense() const;
    mil_coedge_result GetNext() const;
    mil_coedge_result GetPrevious() const;
    /// The other use of the same edge; null on an open boundary.
    mil_coedge_result GetPartner() const;
    mil_loop_result GetLoop() const;
    mil_edge_result GetEdge() const;
    /// The face on the other side of the coedge's edge.
    mil_face_result GetPartnerFace() const;
};
