// Value-returning geometry queries on surfaces, faces and bodies: public surface codes, evaluation
// shortcuts, the host's point-on-face test and face box body, a face's B-spline form and body
// boxes. Failures are reported by the entity classes; these return false, null or zero.
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLCurve.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLLoop.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MDLSurface.h"
#include "MIL/KV/MDL/MilSurfaceQueries.h"
#include "MIL/MilBox.h"
#include "MIL/MilComList.h"

/// The mil_surface_class of the surface's kind; MIL_SURFACE_CLASS_UNKNOWN for a null surface.
int mil_get_surface_type(const MDLSurface& surface);
bool mil_surface_is_free_form(const MDLSurface& surface);
/// The mil_surface_class of the face's type (typing may recognise the face and cache its record);
/// MIL_SURFACE_CLASS_UNKNOWN when the face cannot be typed.
int mil_get_face_surface_type(const MDLFace& face);
/// The same with the from-record flag; false when the typing did not run.
bool mil_get_face_surface_type_checked(const MDLFace& face, int* code, bool* from_record);
/// The mil_surface_class, from-record flag and analytic parameters (see mil_face_geometry).
bool mil_get_face_analytic_params(const MDLFace& face, int* code, bool* from_record, mil_vector* point,
                                  mil_vector* direction, double* first, double* second);

/// The success flags of the face extent queries (MilFaceExtents.h), arguments passed through.
bool mil_get_face_cone_axis_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                                   double* first_radius, double* second_radius);
bool mil_get_face_sphere_extent(const MDLFace& face, mil_vector direction, mil_vector* first,
                                mil_vector* second, double* first_radius, double* second_radius);
bool mil_get_face_torus_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                               double* first_radius, double* second_radius);

/// Host entity holders of a loop and a surface; null on failure.
MDLEntity mil_get_loop_entity(const MDLLoop& loop);
MDLEntity mil_get_surface_entity(const MDLSurface& surface);
/// The body the planar loop sweeps about the axis (point, direction) by angle; null on failure.
MDLBody mil_revolve_planar_loop(const MDLLoop& loop, const mil_vector& point, const mil_vector& direction,
                                double angle);

/// Point, (nu + 1) x (nv + 1) derivative vectors in the evaluator's order (when derivatives is
/// given) and unit normal at (u, v).
bool mil_get_surface_derivatives(const MDLSurface& surface, double u, double v, int nu, int nv,
                                 mil_vector* point, mil_vector* derivatives, mil_vector* normal);
bool mil_get_surface_closest_point(const MDLSurface& surface, const mil_vector& point, mil_vector* closest);
/// Point, unit derivatives and unit normal at (u, v); derivatives and normal follow layer option 3.
bool mil_get_surface_frame(const MDLSurface& surface, double u, double v, mil_vector* point, mil_vector* du,
                           mil_vector* dv, mil_vector* normal);
/// Point and unit u (v) derivative at (u, v), written to both tangent outputs.
bool mil_get_surface_u_tangent(const MDLSurface& surface, double u, double v, mil_vector* point,
                               mil_vector* tangent, mil_vector* tangent_copy);
bool mil_get_surface_v_tangent(const MDLSurface& surface, double u, double v, mil_vector* point,
                               mil_vector* tangent, mil_vector* tangent_copy);
/// The parameter-line curve in direction 0 (u) or 1 (v) at parameter; null otherwise.
MDLCurve mil_get_surface_param_curve(const MDLSurface& surface, int direction, double parameter);
/// Whether the point of the face's surface at (u, v) lies on the face.
bool mil_is_surface_point_on_face(const MDLFace& face, double u, double v);
/// A temporary sheet body of the part of the face inside box; null when none or on failure.
MDLBody mil_get_face_box_body(const MDLFace& face, const mil_box& box);
/// One facet record per triangle of the face's host mesh (option passed to the host) appended to
/// facets, which takes the face; ok is false when no facet was made.
mil_bool_result mil_face_tessellate(const MDLFace& face, FRFACEREF* facets, LONG option);

/// A face's B-spline form over its parameter bounds. The caller frees the four arrays with array
/// delete (weights is null unless the dimension is 4).
bool mil_get_face_bspline_data(const MDLFace& face, int* u_order, int* v_order, int* u_count, int* v_count,
                               int* u_periodic, int* v_periodic, int* dimension, int* u_knot_count,
                               double** u_knots, int* v_knot_count, double** v_knots, int* point_count,
                               mil_vector** points, double** weights);

// The face's packed trim array (IFace2::GetPackedTrimData): up to 100000 elements are copied into
// the layer's shared array buffer (valid until the next copy), handed back through *elements as
// the elements' bits. Every index the readers compute is checked against the copied length; an
// index outside it, like a failed or empty request, answers 0.
/// The low half of the surface header element: the dimension of the face's B-spline form (3 or 4).
int mil_get_face_packed_block_value(const MDLFace& face, void*** elements);
/// The low half of the array's last element (with the surface): the array's length.
int mil_get_face_packed_tail_value(const MDLFace& face, void*** elements);
/// Asks for the block reader's array and destroys it at once; true when it was destroyed.
bool mil_discard_face_packed_array(const MDLFace& face);

mil_box mil_get_body_box(const MDLBody& body);
/// The body of bodies (not empty) with the longest box diagonal; the first among equals.
void mil_get_largest_body(mil_com_list& bodies, MDLBody* largest);
