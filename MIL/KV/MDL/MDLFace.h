// The face wrapper: one counted host face and the face queries of the layer, each answering a
// result record with the layer's status and reporting each failure once.
#pragma once

#include "MIL/KV/MDL/MDLHolder.h"
#include "MIL/MilStatus.h"
#include "host/api/IFace.h"

#include <vector>

class FRFACEREF;
class mil_com_list;
struct mil_box_result;
struct mil_entity_result;
struct mil_surface_result;
struct mil_face_result;
struct mil_body_result;
struct mil_loop_result;

/// Holds one host face (null allowed).
class MDLFace : public MDLHolder<MDLFace, IFace2> {
public:
    using MDLHolder::MDLHolder;
    using MDLHolder::operator=;

    /// The face's generic entity interface.
    mil_entity_result GetEntity() const;
    /// True exactly when the host says the face runs with its surface (answer 0).
    mil_bool_result GetSense() const;
    mil_box_result GetBox() const;
    /// The u range then the v range, written into bounds (four doubles).
    mil_bool_result GetUVBounds(double* bounds) const;
    mil_vector_result GetClosestPointOn(const mil_vector& point) const;
    /// Whether the point lies on the face (within the position tolerance); with exclude_edges set a
    /// point on one of the face's edges does not count.
    mil_bool_result IsOnFace(const mil_vector& point, bool exclude_edges) const;
    mil_double_result GetArea() const;
    /// The callback's answer to request 2 with this holder; true without a callback.
    mil_bool_result CallbackQuery() const;
    mil_surface_result GetSurface() const;
    /// The next face of the body's face list; null after the last.
    mil_face_result GetNext() const;
    mil_body_result GetBody() const;
    /// The first loop; null when the face has none.
    mil_loop_result GetFirstLoop() const;
    /// Adds every loop to list; the value is the host's loop count.
    mil_int_result GetAllLoops(mil_com_list* list) const;
    mil_int_result GetNumEdges() const;
    /// Adds every edge to list; the value is the list's count afterwards.
    mil_int_result GetEdges(mil_com_list* list) const;
    /// A new sheet body made of a copy of the face, held only by the result.
    mil_body_result CreateSheetBody() const;
    /// Merges the face's edges that lie on one curve; true when the host did.
    mil_bool_result RemoveRedundantTopology() const;
    /// The host's display triangles for flag (1: the display mesh), three corners each, into
    /// points (replaced); the value is the triangle count.
    mil_int_result GetTessTriangles(std::vector<mil_vector>* points, LONG flag = 1) const;
    /// The face's point farthest along direction, through a temporary sheet body of the face.
    mil_bool_result GetFaceExtreme(const mil_vector& direction, mil_vector* point) const;
    /// The centre of the face's area, through a temporary sheet body; status 2 when no sheet
    /// body can be made.
    mil_bool_result GetCentroid(mil_vector* point) const;
    /// Gives reference this face and one facet per display triangle (ids from 1, corners of their
    /// own, outward normals), the host's triangles for flag; false when the face has no triangles.
    mil_bool_result GetTessFacets(FRFACEREF* reference, LONG flag = 1) const;
};
