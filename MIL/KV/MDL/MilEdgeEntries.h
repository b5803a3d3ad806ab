// Flat entry points on edges, curves and coedges. The edge's curve kind is resolved through the
// shape recognition when the host's curve is free-form; the recognised kind is kept on the edge
// as its curve record, and the line, circle and ellipse queries answer from that record.
#pragma once

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"

class mil_com_list;
struct mil_interval;

// ---- edge forwarding ----
MDLEntity mil_edge_entity(const MDLEdge& edge);
mil_bool_result mil_edge_param_info(const MDLEdge& edge, double t, mil_vector* point, mil_vector* tangent);
mil_bool_result mil_edge_curve_params(const MDLEdge& edge, double* start, double* end,
                                      mil_vector* start_point, mil_vector* end_point);
mil_double_result mil_edge_start_param(const MDLEdge& edge);
mil_double_result mil_edge_end_param(const MDLEdge& edge);
mil_vector_result mil_edge_start_point(const MDLEdge& edge);
mil_vector_result mil_edge_end_point(const MDLEdge& edge);
/// The mid point of the edge's first coedge.
mil_vector_result mil_edge_mid_point(const MDLEdge& edge);
mil_box_result mil_edge_box(const MDLEdge& edge);
mil_double_result mil_edge_length(const MDLEdge& edge);
mil_bool_result mil_edge_closest_point(const MDLEdge& edge, const mil_vector& point, mil_vector* closest,
                                       double* parameter);
mil_bool_result mil_edge_contains_point(const MDLEdge& edge, const mil_vector& point);
mil_bool_result mil_edge_in_face_sense(const MDLEdge& edge, const MDLFace& face);
MDLCurve mil_edge_curve(const MDLEdge& edge);
/// The first coedge (also into second when given).
MDLCoEdge mil_edge_first_coedge(const MDLEdge& edge, MDLCoEdge* second = nullptr);
mil_int_result mil_edge_coedges(const MDLEdge& edge, mil_com_list* list);
mil_bool_result mil_edge_adjacent_faces(const MDLEdge& edge, MDLFace* first, MDLFace* second);
MDLVertex mil_edge_start_vertex(const MDLEdge& edge);
MDLVertex mil_edge_end_vertex(const MDLEdge& edge);
/// What mil_edge_has_curve_params answers. Only the two values are fixed; the layer gives them no
/// further meaning than whether the edge's curve parameters could be read.
enum mil_edge_curve_params_answer : int {
    MIL_EDGE_CURVE_PARAMS_UNREAD = 0,
    MIL_EDGE_CURVE_PARAMS_READ = 2, ///< the start and end points were written
};

/// A mil_edge_curve_params_answer.
int mil_edge_has_curve_params(const MDLEdge& edge, mil_vector* start_point, mil_vector* end_point);

// ---- curves ----
/// The curve's mil_curve_kind (MIL_CURVE_UNKNOWN when it cannot be read).
int mil_get_curve_type(const MDLCurve& curve);
MDLEntity mil_curve_entity(const MDLCurve& curve);
bool mil_curve_closest_point(const MDLCurve& curve, const mil_vector& point, mil_vector* closest,
                             double* parameter);
bool mil_curve_param_of_point(const MDLCurve& curve, const mil_vector& point, double* parameter);
/// The point at t; (0, 0, 0) on failure.
mil_vector mil_curve_point_at(const MDLCurve& curve, double t);
/// With both points: their parameters in either order; without: the curve's own bounds.
bool mil_curve_range(const MDLCurve& curve, mil_interval* range, const mil_vector* start = nullptr,
                     const mil_vector* end = nullptr);
mil_vector mil_curve_start_point(const MDLCurve& curve);
mil_vector mil_curve_mid_point(const MDLCurve& curve);
mil_vector mil_curve_end_point(const MDLCurve& curve);
mil_bool_result mil_curve_line_params(const MDLCurve& curve, mil_vector* root, mil_vector* direction,
                                      double* length);
MDLCurve mil_curve_trim(const MDLCurve& curve, double a, double b);
/// The piece between two points (null for a null curve or a host failure).
MDLCurve mil_curve_between_points(const MDLCurve& curve, const mil_vector& start, const mil_vector& end);
MDLCurve mil_curve_between_positions(const MDLCurve& curve, const double* start, const double* end);
/// A wire body of the piece between the parameters u0 and u1 (pair form: through the two points;
/// array form: through the two positions); false for a null curve or when the host makes none.
bool mil_curve_wire_body(const MDLCurve& curve, double u0, double u1, MDLBody* body);
bool mil_curve_wire_body(const MDLCurve& curve, const double* u, MDLBody* body);
MDLCurve mil_curve_null();

// ---- the edge's curve kind ----
/// The edge's curve kind; recognition decides for free-form curves (and ellipses unless
/// ellipse), its code cached as the edge's curve record. The value is true when the
/// recognition decided.
mil_bool_result mil_edge_curve_kind(const MDLEdge& edge, int* kind, bool ellipse);
int mil_get_edge_curve_type(const MDLEdge& edge);
/// Status 3 (nothing written) when the edge's resolved kind is not a line.
mil_bool_result mil_edge_line_params(const MDLEdge& edge, mil_vector* root, mil_vector* direction);
mil_bool_result mil_edge_circle_params(const MDLEdge& edge, mil_vector* centre, mil_vector* axis,
                                       double* radius);
mil_bool_result mil_edge_ellipse_params(const MDLEdge& edge, mil_vector* centre, double* major_radius,
                                        mil_vector* major_axis, double* minor_radius, mil_vector* minor_axis);
bool mil_edges_same_kind(const MDLEdge& a, const MDLEdge& b);

// ---- coedges ----
MDLLoop mil_coedge_loop(const MDLCoEdge& coedge);
MDLFace mil_coedge_face(const MDLCoEdge& coedge);
MDLFace mil_coedge_partner_face(const MDLCoEdge& coedge);
MDLEdge mil_coedge_edge(const MDLCoEdge& coedge);
/// The length of the coedge's edge; 0 on failure.
double mil_coedge_edge_length(const MDLCoEdge& coedge);
/// The length of the edge's curve from parameter 0 to t; 0 on failure.
double mil_coedge_length_to(const MDLCoEdge& coedge, double t);
/// The mil_convexity_kind at the coedge's start, middle or end.
unsigned mil_coedge_start_convexity_kind(const MDLCoEdge& coedge, double* angle = nullptr);
unsigned mil_coedge_mid_convexity_kind(const MDLCoEdge& coedge, double* angle = nullptr);
unsigned mil_coedge_end_convexity_kind(const MDLCoEdge& coedge, double* angle = nullptr);
/// The mid convexity kind with its angle written to angle when given (the second form of the
/// layer's callers).
unsigned mil_coedge_mid_convexity_kind2(const MDLCoEdge& coedge, double* angle = nullptr);
/// The mil_vertex_concave_answer of mil_coedge_vertex_has_kind1_edge.
int mil_coedge_vertex_kind(const MDLCoEdge& coedge, int flag);
/// The flag of mil_coedge_same_loop.
bool mil_coedge_same_loop_flag(const MDLCoEdge& coedge, const MDLCoEdge& other, const unsigned char* flag);
/// The mil_curve_kind of the shape the recognition (tolerance 0.001) finds for the coedge's edge:
/// a line, a circle (centre and axis written), an ellipse, or MIL_CURVE_UNKNOWN for anything else.
int mil_coedge_recognised_kind(const MDLCoEdge& coedge, mil_vector* centre, mil_vector* axis);
/// True when both recognise as lines whose start-to-end directions are parallel either way.
bool mil_coedges_parallel_lines(const MDLCoEdge& a, const MDLCoEdge& b);
/// True when the coedges share an end point and their tangents there are parallel either way.
bool mil_coedges_tangent(const MDLCoEdge& a, const MDLCoEdge& b);
/// Adds, once each, the other edges whose coedges follow or precede one of the edge's coedges
/// tangentially; false when the edge's coedges cannot be listed.
bool mil_edge_tangent_neighbours(const MDLEdge& edge, mil_com_list* list);
/// The edge's sense in face, inverted when the coedge runs against its edge.
bool mil_coedge_face_sense(const MDLCoEdge& coedge, const MDLFace& face);
/// The mil_curve_kind of the edge's curve; for a circle its centre and radius too;
/// MIL_CURVE_UNKNOWN on failure.
int mil_coedge_circle(const MDLCoEdge& coedge, mil_vector* centre, double* radius);
/// The same through the resolved kind of the edge.
int mil_coedge_circle_resolved(const MDLCoEdge& coedge, mil_vector* centre, double* radius);
/// True when the second ends where the first starts and starts where the first ends.
bool mil_coedges_closed_pair(const MDLCoEdge& a, const MDLCoEdge& b);
/// Adds the faces of the edge's coedges, each once; true.
bool mil_edge_faces(const MDLEdge& edge, mil_com_list* list);

// ---- constant answers ----
mil_bool_result mil_result_true();
mil_bool_result mil_result_false();
/// Writes (0, 0, 0); false.
bool mil_zero_point(mil_vector* point);
int mil_zero();
