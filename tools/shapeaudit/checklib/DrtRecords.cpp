// Accessors of the result records and the delete operations of their lists.
#include "tools/shapeaudit/checklib/DrtInternal.h"

// Stores and hands back what the checks found, one record class per kind of finding, and frees
// whole lists of such records. The accessors copy a value or go through an entity holder's
// GetPointer and SetPointer, and they report success in every case without checking the output
// pointer, so callers must pass a valid address. A check fills a record before appending it to a
// list; the list then keeps it until the matching delete function passes the list to
// drt::DeleteRecords.
DrtStatus DrtFeature::GetDeletable(bool* deletable) const {
    *deletable = m_deletable;
    return drt::Success();
}

// Only stores the flag. drt::DeleteRecords does not consult it, so a record marked as not
// deletable is still freed along with its list.
DrtStatus DrtFeature::SetDeletable(bool deletable) {
    m_deletable = deletable;
    return drt::Success();
}

DrtStatus DrtShortEdge::GetFace(MilHostFace** value) const {
    *value = m_face.GetPointer();
    return drt::Success();
}
// Face and edge are set independently, and nothing checks that the edge belongs to the face; the
// caller has to pass a matching pair.
DrtStatus DrtShortEdge::SetFace(MilHostFace* value) {
    m_face.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtShortEdge::GetEdge(MilHostEdge** value) const {
    *value = m_edge.GetPointer();
    return drt::Success();
}
DrtStatus DrtShortEdge::SetEdge(MilHostEdge* value) {
    m_edge.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtShortEdge::GetLength(double* value) const {
    *value = m_length;
    return drt::Success();
}
// Keeps the number as given. Setting another edge does not update it, so edge and length must be
// set together.
DrtStatus DrtShortEdge::SetLength(double value) {
    m_length = value;
    return drt::Success();
}

DrtStatus DrtShortEdge::GetReferenceLength(double* value) const {
    *value = m_referenceLength;
    return drt::Success();
}
// Held next to the measured length and not compared with it here; whoever fills the record has
// already decided that the edge counts as short.
DrtStatus DrtShortEdge::SetReferenceLength(double value) {
    m_referenceLength = value;
    return drt::Success();
}

DrtStatus DrtSmallFace::GetFace(MilHostFace** value) const {
    *value = m_face.GetPointer();
    return drt::Success();
}
DrtStatus DrtSmallFace::SetFace(MilHostFace* value) {
    m_face.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtSmallFace::GetArea(double* value) const {
    *value = m_area;
    return drt::Success();
}
// A snapshot taken when the record is filled; it does not follow later changes to the face.
DrtStatus DrtSmallFace::SetArea(double value) {
    m_area = value;
    return drt::Success();
}

DrtStatus DrtSliverFace::GetFace(MilHostFace** value) const {
    *value = m_face.GetPointer();
    return drt::Success();
}
DrtStatus DrtSliverFace::SetFace(MilHostFace* value) {
    m_face.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtSliverFace::GetArea(double* value) const {
    *value = m_area;
    return drt::Success();
}
DrtStatus DrtSliverFace::SetArea(double value) {
    m_area = value;
    return drt::Success();
}

DrtStatus DrtSliverFace::GetPerimeter(double* value) const {
    *value = m_perimeter;
    return drt::Success();
}
// Area and perimeter are stored separately, with no ratio worked out and no check that both come
// from the same face.
DrtStatus DrtSliverFace::SetPerimeter(double value) {
    m_perimeter = value;
    return drt::Success();
}

DrtStatus DrtSkewEdgeAngle::GetFace1(MilHostFace** value) const {
    *value = m_face1.GetPointer();
    return drt::Success();
}
// Fills the first of two separate slots. The faces are neither sorted nor compared, so the
// caller's order is what readers get back.
DrtStatus DrtSkewEdgeAngle::SetFace1(MilHostFace* value) {
    m_face1.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtSkewEdgeAngle::GetFace2(MilHostFace** value) const {
    *value = m_face2.GetPointer();
    return drt::Success();
}
DrtStatus DrtSkewEdgeAngle::SetFace2(MilHostFace* value) {
    m_face2.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtSkewEdgeAngle::GetEdge(MilHostEdge** value) const {
    *value = m_edge.GetPointer();
    return drt::Success();
}
DrtStatus DrtSkewEdgeAngle::SetEdge(MilHostEdge* value) {
    m_edge.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtSkewEdgeAngle::GetAngle(double* value) const {
    *value = m_angle;
    return drt::Success();
}
// Stored without conversion or range check, so readers get the value in whatever unit the caller
// used.
DrtStatus DrtSkewEdgeAngle::SetAngle(double value) {
    m_angle = value;
    return drt::Success();
}

DrtStatus DrtSkewVertexAngle::GetFace(MilHostFace** value) const {
    *value = m_face.GetPointer();
    return drt::Success();
}
DrtStatus DrtSkewVertexAngle::SetFace(MilHostFace* value) {
    m_face.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtSkewVertexAngle::GetVertex(MilHostVertex** value) const {
    *value = m_vertex.GetPointer();
    return drt::Success();
}
// The vertex is kept beside the face in whose context the angle was taken; setting one leaves the
// other unchanged.
DrtStatus DrtSkewVertexAngle::SetVertex(MilHostVertex* value) {
    m_vertex.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtSkewVertexAngle::GetAngle(double* value) const {
    *value = m_angle;
    return drt::Success();
}
DrtStatus DrtSkewVertexAngle::SetAngle(double value) {
    m_angle = value;
    return drt::Success();
}

DrtStatus DrtDiscontinuousEdge::GetEdge(MilHostEdge** value) const {
    *value = m_edge.GetPointer();
    return drt::Success();
}
// DiscontEdgeWalk calls this before the record reaches the list or the post-phase report, so a
// listener that receives a record can already read its edge.
DrtStatus DrtDiscontinuousEdge::SetEdge(MilHostEdge* value) {
    m_edge.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtDiscontinuousFace::GetFace(MilHostFace** value) const {
    *value = m_face.GetPointer();
    return drt::Success();
}
// DiscontFaceWalk sets the face before the post-phase report too. The break counts are not kept in
// the record; a reader who wants them can call DrtCountSurfaceBreaks on the face.
DrtStatus DrtDiscontinuousFace::SetFace(MilHostFace* value) {
    m_face.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtNonManifoldVertex::GetVertex(MilHostVertex** value) const {
    *value = m_vertex.GetPointer();
    return drt::Success();
}
DrtStatus DrtNonManifoldVertex::SetVertex(MilHostVertex* value) {
    m_vertex.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtNonManifoldVertex::GetEdge(MilHostEdge** value) const {
    *value = m_edge.GetPointer();
    return drt::Success();
}
DrtStatus DrtNonManifoldVertex::SetEdge(MilHostEdge* value) {
    m_edge.SetPointer(value);
    return drt::Success();
}

DrtStatus DrtNonManifoldVertex::GetX(double* value) const {
    *value = m_x;
    return drt::Success();
}
// The coordinates are set one at a time and are not derived from the vertex, so all three setters
// must be called before the position is read as a whole.
DrtStatus DrtNonManifoldVertex::SetX(double value) {
    m_x = value;
    return drt::Success();
}

DrtStatus DrtNonManifoldVertex::GetY(double* value) const {
    *value = m_y;
    return drt::Success();
}
DrtStatus DrtNonManifoldVertex::SetY(double value) {
    m_y = value;
    return drt::Success();
}

DrtStatus DrtNonManifoldVertex::GetZ(double* value) const {
    *value = m_z;
    return drt::Success();
}
DrtStatus DrtNonManifoldVertex::SetZ(double value) {
    m_z = value;
    return drt::Success();
}

// Frees the records and empties the list, but does not delete the list object. Pointers to its
// records are invalid afterwards. A record must not sit in two lists, or it would be freed twice.
// A null list still gives success, and status may be null.
void DrtDeleteShortEdges(DrtStatus* status, DrtShortEdgeList* list) {
    drt::DeleteRecords(status, list);
}

void DrtDeleteSmallFaces(DrtStatus* status, DrtSmallFaceList* list) {
    drt::DeleteRecords(status, list);
}

void DrtDeleteSliverFaces(DrtStatus* status, DrtSliverFaceList* list) {
    drt::DeleteRecords(status, list);
}

void DrtDeleteSkewEdgeAngles(DrtStatus* status, DrtSkewEdgeAngleList* list) {
    drt::DeleteRecords(status, list);
}

void DrtDeleteSkewVertexAngles(DrtStatus* status, DrtSkewVertexAngleList* list) {
    drt::DeleteRecords(status, list);
}

// Covers only records that were appended to a list; those made during a run without a list were
// already freed by DiscontEdgeWalk after their report.
void DrtDeleteDiscontinuousEdges(DrtStatus* status, DrtDiscontinuousEdgeList* list) {
    drt::DeleteRecords(status, list);
}

void DrtDeleteDiscontinuousFaces(DrtStatus* status, DrtDiscontinuousFaceList* list) {
    drt::DeleteRecords(status, list);
}

// The non-manifold analyses add no records, so after them this frees only what the list held
// before; an empty list simply gives success.
void DrtDeleteNonManifoldVertices(DrtStatus* status, DrtNonManifoldVertexList* list) {
    drt::DeleteRecords(status, list);
}

void DrtDeleteNonManifoldEdges(DrtStatus* status, DrtNonManifoldEdgeList* list) {
    drt::DeleteRecords(status, list);
}
