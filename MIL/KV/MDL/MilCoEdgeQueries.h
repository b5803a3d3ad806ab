// Flat entry points over one coedge holder: parameters, points, tangents and face normals in the
// coedge's own sense, its neighbours, and the convexity of its edge at a point.
#pragma once

#include "MIL/KV/MDL/MDLCoEdge.h"
#include "MIL/KV/MDL/MDLCurve.h"
#include "MIL/KV/MDL/MDLEdge.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLLoop.h"
#include "MIL/KV/MDL/MDLVertex.h"

/// How the two faces of an edge meet at a point, with Nc and Np the face normals of the coedge and
/// of its partner there, T the coedge's tangent, y = (Nc x Np) . T and x = cos(Nc, Np). The angle
/// that goes with a kind is atan2(y, x) in [0, 2 pi), or 0 where the kind says so.
enum mil_convexity_kind : unsigned {
    /// y above the threshold.
    MIL_CONVEXITY_CONVEX = 0,
    /// y below minus the threshold.
    MIL_CONVEXITY_CONCAVE = 1,
    /// y within the threshold and x > 0 (tangent faces, angle 0): the curvatures bend the faces
    /// one way, the other, or neither.
    MIL_CONVEXITY_SMOOTH_CONVEX = 2,
    MIL_CONVEXITY_SMOOTH_CONCAVE = 3,
    MIL_CONVEXITY_SMOOTH_FLAT = 4,
    /// y within the threshold and x at most 0 (the faces fold back): the mean curvature below
    /// minus the curvature tolerance, above it, or within it.
    MIL_CONVEXITY_FOLDED_CONCAVE = 5,
    MIL_CONVEXITY_FOLDED_CONVEX = 6,
    MIL_CONVEXITY_FOLDED_FLAT = 7,
    /// No partner: the edge has one face (angle 0).
    MIL_CONVEXITY_UNCLASSIFIED = 8,
};

/// The answers of mil_coedge_vertex_has_kind1_edge.
enum mil_vertex_concave_answer : int {
    MIL_VERTEX_NO_CONCAVE_EDGE = 0,
    MIL_VERTEX_HAS_CONCAVE_EDGE = 1,
    MIL_VERTEX_NOT_EXAMINED = 4,
};

/// Parameters and points where the coedge starts and ends; each output may be null.
mil_bool_result mil_coedge_start_end_params(const MDLCoEdge& coedge, double* start, double* end,
                                            mil_vector* start_point, mil_vector* end_point);
/// (start + end) / 2.
mil_double_result mil_coedge_mid_param(const MDLCoEdge& coedge);
mil_vector_result mil_coedge_start_point(const MDLCoEdge& coedge);
mil_vector_result mil_coedge_end_point(const MDLCoEdge& coedge);
mil_vector_result mil_coedge_mid_point(const MDLCoEdge& coedge);
mil_vector_result mil_coedge_point_at(const MDLCoEdge& coedge, double t);
/// Unit tangents along the coedge.
mil_vector_result mil_coedge_start_tangent(const MDLCoEdge& coedge);
mil_vector_result mil_coedge_end_tangent(const MDLCoEdge& coedge);
mil_vector_result mil_coedge_mid_tangent(const MDLCoEdge& coedge);
mil_vector_result mil_coedge_tangent_at(const MDLCoEdge& coedge, double t);
/// The normal of the coedge's face at the coedge's point.
mil_vector_result mil_coedge_start_normal(const MDLCoEdge& coedge);
mil_vector_result mil_coedge_end_normal(const MDLCoEdge& coedge);
mil_vector_result mil_coedge_mid_normal(const MDLCoEdge& coedge);
mil_vector_result mil_coedge_normal_at(const MDLCoEdge& coedge, double t);
/// Point, tangent and (when asked and the evaluation succeeded) face normal at t into result's
/// place; point and normal may be null.
void mil_coedge_evaluate(const MDLCoEdge& coedge, mil_bool_result* result, double t, mil_vector* point,
                         mil_vector* tangent, mil_vector* normal);
/// The face surface's parameters (u, v) of the point at *t.
mil_bool_result mil_coedge_param_uv(const MDLCoEdge& coedge, const double* t, double* uv);
/// The face's normal curvature along the coedge at t (signed by the face's sense).
mil_double_result mil_coedge_normal_curvature(const MDLCoEdge& coedge, double t);
/// The highest and lowest of 21 samples along direction.
mil_bool_result mil_coedge_extreme_points(const MDLCoEdge& coedge, const mil_vector& direction,
                                          mil_vector* high, mil_vector* low);
mil_bool_result mil_coedge_sense(const MDLCoEdge& coedge);
/// The vertex where the coedge starts (ends), in its own sense.
MDLVertex mil_coedge_start_vertex(const MDLCoEdge& coedge);
MDLVertex mil_coedge_end_vertex(const MDLCoEdge& coedge);
MDLCoEdge mil_coedge_next(const MDLCoEdge& coedge);
MDLCoEdge mil_coedge_previous(const MDLCoEdge& coedge);
MDLCoEdge mil_coedge_partner(const MDLCoEdge& coedge);
/// The loop, the loop's face, the edge and the face across the coedge into out; the status of the
/// step that failed.
mil_status mil_coedge_get_loop(const MDLCoEdge& coedge, MDLLoop* out);
mil_status mil_coedge_get_face(const MDLCoEdge& coedge, MDLFace* out);
mil_status mil_coedge_get_edge(const MDLCoEdge& coedge, MDLEdge* out);
mil_status mil_coedge_get_partner_face(const MDLCoEdge& coedge, MDLFace* out);
/// Always the null curve.
void mil_coedge_curve(const MDLCoEdge& coedge, MDLCurve* out);
/// With *flag 0, whether both coedges lie in one loop; with a non-zero flag, false.
mil_bool_result mil_coedge_same_loop(const MDLCoEdge& coedge, const MDLCoEdge& other,
                                     const unsigned char* flag);
/// The mil_convexity_kind and angle at parameter a of the coedge and b of its partner.
mil_bool_result mil_coedge_convexity(const MDLCoEdge& coedge, double a, double b, unsigned* kind,
                                     double* angle);
/// The convexity at the coedge's start, middle or end; MIL_CONVEXITY_UNCLASSIFIED and false
/// without a partner.
mil_bool_result mil_coedge_start_convexity(const MDLCoEdge& coedge, unsigned* kind, double* angle);
mil_bool_result mil_coedge_mid_convexity(const MDLCoEdge& coedge, unsigned* kind, double* angle);
mil_bool_result mil_coedge_end_convexity(const MDLCoEdge& coedge, unsigned* kind, double* angle);
/// Whether an edge at the start (flag 0) or end (flag 1) vertex of the coedge's edge has mid
/// convexity MIL_CONVEXITY_CONCAVE, as a mil_vertex_concave_answer (MIL_VERTEX_NOT_EXAMINED, then
/// false, when the vertex could not be examined).
mil_bool_result mil_coedge_vertex_has_kind1_edge(const MDLCoEdge& coedge, int flag, int* answer);
