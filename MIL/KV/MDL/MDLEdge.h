// The edge wrapper: one counted host edge and the edge queries of the layer.
#pragma once

#include "MIL/KV/MDL/MDLHolder.h"
#include "MIL/MilStatus.h"
#include "host/api/IEdge.h"

class MDLFace;
class mil_com_list;
struct mil_box_result;
struct mil_coedge_result;
struct mil_entity_result;
struct mil_curve_result;
struct mil_vertex_result;

/// Holds one host edge (null allowed).
class MDLEdge : public MDLHolder<MDLEdge, IEdge> {
public:
    using MDLHolder::MDLHolder;
    using MDLHolder::operator=;

    mil_entity_result GetEntity() const;
    mil_curve_result GetCurve() const;
    /// The curve's parameters and points at the edge's ends; each output may be null.
    mil_bool_result GetCurveParams(double* start, double* end, mil_vector* start_point,
                                   mil_vector* end_point) const;
    /// The edge's length along its curve between its end parameters.
    mil_double_result GetLength() const;
    /// The box of a temporary wire body of the edge; empty (status 0) when the host makes none.
    mil_box_result GetBox() const;
    /// The coedge the host's enumeration lists first.
    mil_coedge_result GetFirstCoEdge() const;
    /// Adds every coedge to list; the value is the list's count afterwards.
    mil_int_result GetAllCoEdges(mil_com_list* list) const;
    /// Point and unit tangent at curve parameter t; each output may be null.
    mil_bool_result GetParamInfo(double t, mil_vector* point, mil_vector* tangent) const;
    /// The closest point on the edge and its curve parameter.
    mil_bool_result GetClosestPointOn(const mil_vector& point, mil_vector* closest, double* parameter) const;
    /// True when the host accepts the point as on the edge; nothing reported when it does not.
    mil_bool_result IsOnEdge(const mil_vector& point) const;
    /// True exactly when the host answers 1.
    mil_bool_result EdgeInFaceSense(const MDLFace& face) const;
    /// The two faces along the edge; the second null when there is one. Holders unchanged on false.
    mil_bool_result GetAdjFaces(MDLFace* first, MDLFace* second) const;
    /// Null for a closed edge without vertex.
    mil_vertex_result GetStartVertex() const;
    mil_vertex_result GetEndVertex() const;
};
