// Flat entry points on bodies: the forwarding ones hand back the MDLBody operation's record or
// its plain value; the composite ones transform with cache clearing, subtract after a trial,
// split by a face's plane, test symmetry and find the nearest face to a point.
#pragma once

#include "MIL/KV/MDL/MDLResults.h"

class mil_com_list;
class FRBODYREF;
struct IModeler;
struct mil_transform;

// ---- forwarding ----
mil_bool_result mil_body_mass_properties(const MDLBody& body, mil_vector* point, double* values);
mil_double_result mil_body_volume(const MDLBody& body);
/// True when the volume is above 0 (written to volume when given).
bool mil_body_volume_positive(const MDLBody& body, double* volume);
mil_box_result mil_body_box(const MDLBody& body);
mil_int_result mil_body_face_count(const MDLBody& body);
MDLFace mil_get_body_first_face(const MDLBody& body);
/// Adds the faces to list; the count (0 on failure).
int mil_get_body_faces(const MDLBody& body, mil_com_list* list);
MDLEdge mil_body_first_edge(const MDLBody& body);
int mil_get_body_edges(const MDLBody& body, mil_com_list* list);
mil_int_result mil_get_body_vertices(const MDLBody& body, mil_com_list* list);
bool mil_get_body_vertices_flag(const MDLBody& body, mil_com_list* list);
mil_bool_result mil_body_faces_have_surfaces(const MDLBody& body);
mil_bool_result mil_body_intersection_edges(const MDLBody& body, const MDLBody& tool, mil_com_list* list);
bool mil_body_intersection_edges_flag(const MDLBody& body, const MDLBody& tool, mil_com_list* list);
/// The transform onto other; {0, false} for a null other.
mil_bool_result mil_body_transform_to(const MDLBody& body, const MDLBody& other, mil_transform* transform);
mil_bool_result mil_body_remove_redundant_topology(const MDLBody& body);
MDLBody mil_copy_body(const MDLBody& body);
MDLBody mil_body_from_faces(const MDLBody& body, const mil_com_list& faces);
/// The united body; the tool is left as it is (the host never consumes it).
MDLBody mil_unite_bodies(const MDLBody& body, MDLBody* tool);
mil_bool_result mil_subtract_bodies(const MDLBody& body, MDLBody* tool, mil_com_list* list);
mil_bool_result mil_intersect_bodies(const MDLBody& body, MDLBody* tool, mil_com_list* list);
bool mil_intersect_bodies_flag(const MDLBody& body, MDLBody* tool, mil_com_list* list);
mil_bool_result mil_body_split_by_plane(const MDLBody& body, const mil_vector& point,
                                        const mil_vector& normal, mil_com_list* a, mil_com_list* b);
bool mil_body_split_by_plane_flag(const MDLBody& body, const mil_vector& point, const mil_vector& normal,
                                  mil_com_list* a, mil_com_list* b);
mil_bool_result mil_body_check(const MDLBody& body);
mil_bool_result mil_body_check_with(const MDLBody& body, unsigned char* check);
mil_bool_result mil_body_align_transforms(const MDLBody& body, const mil_vector& point,
                                          const mil_vector& direction, mil_transform* forward,
                                          mil_transform* inverse);
mil_bool_result mil_body_tessellate(const MDLBody& body, double a, double b, FRBODYREF* out);
mil_bool_result mil_body_is_sheet(const MDLBody& body);
bool mil_body_is_sheet_flag(const MDLBody& body);
bool mil_delete_faces(const MDLBody& body, const mil_com_list& faces, unsigned char flag);
bool mil_delete_faces_keep(const MDLBody& body, const mil_com_list& faces);
bool mil_delete_faces_heal(const MDLBody& body, const mil_com_list& faces);
bool mil_delete_blends(const MDLBody& body, const mil_com_list& faces);
/// The extreme point along direction; {0, false} without a host call for a zero direction.
mil_bool_result mil_body_extreme_point(const MDLBody& body, const mil_vector& direction, mil_vector* point);
bool mil_body_extreme_point_flag(const MDLBody& body, const mil_vector& direction, mil_vector* point);
/// Lets go of a temporary body; true.
bool mil_delete_body(const MDLBody& body);
mil_bool_result mil_body_reset();
MDLBody mil_body_null();
MDLFace mil_face_null();
bool mil_is_false();
bool mil_is_true();
void mil_no_op();

// ---- composite ----
/// Transforms the body; on success the recognition records of its faces and edges go.
mil_bool_result mil_body_transform(const MDLBody& body, const mil_transform* t);
/// Mirrors the body about the plane (normal, point), clearing the records as above.
bool mil_body_mirror(const MDLBody& body, const mil_vector& normal, const mil_vector& point);
/// Splits the body by the plane of the face at the centre of its box.
mil_bool_result mil_body_split_by_face(const MDLBody& body, const MDLFace& face, mil_com_list* a,
                                       mil_com_list* b);
/// Subtracts tool when a trial on copies leaves exactly one body, the body's copy itself.
bool mil_subtract_checked(const MDLBody& body, const MDLBody& tool, mil_com_list* list);
/// Subtracts tool when a trial on copies succeeds.
bool mil_subtract_trial(const MDLBody& body, const MDLBody& tool, mil_com_list* list);
/// Whether uniting other into body leaves one sound body: a trial on copies first (one result,
/// the copy and every result checked), then the bodies themselves (one checked result).
bool mil_bodies_single_result(const MDLBody& body, const MDLBody& other);
/// Merges two coplanar two-face sheets into one sheet in out (cleared first): their first faces
/// are swept into thin slabs behind the plane and united; when the union shows exactly one face
/// towards the first face's normal, a checked sheet of it goes to out. 1 when merged, else 0.
int mil_merge_coplanar_sheets(const MDLBody& a, const MDLBody& b, MDLBody* out);
bool mil_unite_nonempty(const MDLBody& body, const MDLBody& tool);
bool mil_intersect_nonempty(const MDLBody& body, const MDLBody& tool);
/// The sum of the face areas; 0 for a null body.
double mil_body_total_area(const MDLBody& body);
/// The point of the body's faces nearest point (the first face wins a tie); its face to face.
mil_vector_result mil_body_nearest_face(const MDLBody& body, const mil_vector& point, MDLFace* face);
mil_vector mil_body_closest_point(const MDLBody& body, const mil_vector& point, MDLFace* face);
/// 0 within the interval widened by the normalisation tolerance, else the signed gap.
double mil_box_axis_distance(double coordinate, const mil_interval& interval);
double mil_point_box_distance(const mil_vector& point, const mil_box& box);
/// Whether the body is mirror-symmetric about the plane (normal, point): one piece each side,
/// volumes within 1 % and mirrored centres of mass within the position tolerance.
bool mil_body_symmetric(const MDLBody& body, const mil_vector& normal, const mil_vector& point);
/// Fires count rays (origins 3 values each) along direction at the body through modeler. hit is
/// set when a face was hit; out gets the hit nearest reference projected onto the line through
/// reference along direction (with skip, projections within the position tolerance of
/// reference are passed over). False when nothing was hit.
bool mil_body_ray_hits(const MDLBody& body, const mil_vector& direction, const double* origins, int count,
                       IModeler* modeler, const mil_vector& reference, bool* hit, mil_vector* out, bool skip);
/// A solid from the body's first face: its outline loop extruded along direction by distance,
/// minus its inner loops swept over the same slab; a copy goes to out. False when the face has no
/// usable outline or a subtraction fails.
bool mil_face_prism(const MDLBody& body, const mil_vector& direction, double distance, MDLBody* out);
/// |a| × factor >= |a - b|.
bool mil_relative_equal(double a, double b, double factor);
