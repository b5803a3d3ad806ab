// The body wrapper: one counted host body and the body queries of the layer.
#pragma once

#include "MIL/KV/MDL/MDLHolder.h"
#include "MIL/MilStatus.h"
#include "host/api/IBody.h"

class mil_com_list;
class FRBODYREF;
struct mil_transform;
struct mil_box_result;
struct mil_entity_result;
struct mil_face_result;
struct mil_edge_result;
struct mil_body_result;

/// Holds one host body (null allowed).
class MDLBody : public MDLHolder<MDLBody, IBody2> {
public:
    using MDLHolder::MDLHolder;
    using MDLHolder::operator=;

    /// Takes other's body (nothing on self-assignment).
    void Assign(const MDLBody& other) { *this = other; }
    mil_entity_result GetEntity() const;
    mil_box_result GetBox() const;
    mil_int_result GetNumFaces() const;
    mil_face_result GetFirstFace() const;
    /// Always a null edge for a body that is not null.
    mil_edge_result GetFirstEdge() const;
    /// Adds every face to list; the value is the host's face count.
    mil_int_result GetAllFaces(mil_com_list* list) const;
    /// A temporary copy held only by the result.
    mil_body_result Copy() const;
    /// The first three mass values into point and the other nine into values (each may be null).
    mil_bool_result GetMassProperties(mil_vector* point, double* values) const;
    /// True exactly when the host answers 1.
    mil_bool_result RemoveRedundantTopology() const;
    /// Whether the body is valid: with option 0 on, when it has faces and each has a surface;
    /// otherwise by the host's check. Always status 0.
    mil_bool_result MILCheck() const;
    /// Whether the body has faces and each has a surface. Always status 0.
    mil_bool_result HasAllSurfaces() const;
    /// Lets go of a temporary body the layer no longer needs; the holder's release frees it.
    mil_bool_result Discard() const;
    /// Whether the body is a sheet.
    mil_bool_result CheckIfSheet() const;
    mil_bool_result GetExtremePoint(const mil_vector& direction, mil_vector* point) const;
    /// Adds every edge not yet in list; the value is the list's count (0, status 0, when the host
    /// does not cooperate).
    mil_int_result GetAllEdges(mil_com_list* list) const;
    /// Adds the start and end vertex of every edge not yet in list (a closed edge without vertex
    /// adds one null entry); the value is the list's count.
    mil_int_result GetAllVertices(mil_com_list* list) const;
    /// Adds the first edge of each pair along the curves where this body meets tool (this body's
    /// edge of the pair); status 2 for a null tool as for a null body.
    mil_bool_result GetIntersectionEdges(const MDLBody& tool, mil_com_list* list) const;
    /// Transforms the body in place by t (the identity when null); true when the host did.
    mil_bool_result Trandform(const mil_transform* t) const;
    /// The low byte of the host's check answer into check (0 first); true whenever the call
    /// succeeds.
    mil_bool_result MILCheck(unsigned char* check) const;
    /// The transform that moves this body onto other, when other is a moved copy of it; false
    /// (status 0) otherwise and for a null other.
    mil_bool_result GetTransformTo(const MDLBody& other, mil_transform* transform) const;
    /// Moves the body so that the axis through p along d becomes the x axis at the origin: forward
    /// gets the transform applied, inverse the one that undoes it.
    mil_bool_result AlignToAxis(const mil_vector& p, const mil_vector& d, mil_transform* forward,
                                mil_transform* inverse) const;
    // Operations that change or build host geometry (MDLBodyOperations.cpp). The ones that
    // change this body in place run the host call on copies first.
    /// Unites other into this body; the result is this body.
    mil_body_result Unite(const MDLBody& other) const;
    /// The pieces of this body minus tool go into list (each with the list's own reference).
    mil_bool_result Subtract(const MDLBody& tool, mil_com_list* list) const;
    mil_bool_result Intersect(const MDLBody& other, mil_com_list* list) const;
    /// Deletes faces of this body and heals it; option goes to the host unchanged.
    mil_bool_result DeleteFaces(const mil_com_list& faces, unsigned char option) const;
    mil_bool_result DeleteBlends(const mil_com_list& faces) const;
    /// A new body from copies of the faces (this body is not used).
    mil_body_result CreateBodyFromFaces(const mil_com_list& faces) const;
    /// The pieces on the side of the plane (p, n) that n points to go to a, the others to b;
    /// false without the process modeler.
    mil_bool_result SplitByPlane(const mil_vector& p, const mil_vector& n, mil_com_list* a,
                                 mil_com_list* b) const;
    /// One face reference per face the host gave facets, with shared corner records per face.
    mil_bool_result Tessellate(double a, double b, FRBODYREF* body) const;
};
