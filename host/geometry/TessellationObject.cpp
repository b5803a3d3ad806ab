/*
 * Exposes a body's triangle mesh through COM-style calls that return HRESULTs. The setters only
 * store tolerances, angles and the improvement level; Tessellate combines them and builds the
 * mesh, so a changed setting has no effect until it runs again. The queries then lead from a face
 * to its facets, from a facet to its three fins, from a fin to its two vertices and from a vertex
 * to its coordinates. Those ids are positions in the current mesh, so ids obtained before another
 * Tessellate must not be reused.
 */
#include "host/geometry/TessellationObject.h"

#include "host/geometry/BodyObject.h"
#include "host/geometry/EntitySelection.h"
#include "host/model/VariantArrays.h"

namespace kv::host {

TessellationObject::TessellationObject(BodyObject* body, std::vector<int> faces)
    : HostObject("tessellation"), body_(body), faces_(std::move(faces)) {
    // The reference keeps the body alive as long as this object, which reads its shape and
    // topology at each Tessellate; the destructor gives it back. body must not be null.
    body_->AddRef();
}

TessellationObject::~TessellationObject() {
    body_->Release();
}

HRESULT TessellationObject::get_CurveChordTolerance(double* value) {
    if (!value)
        return E_POINTER;
    *value = chordTolerance_;
    return S_OK;
}

HRESULT TessellationObject::put_CurveChordTolerance(double value) {
    chordTolerance_ = value;
    return S_OK;
}

HRESULT TessellationObject::put_CurveChordAngle(double value) {
    chordAngle_ = value;
    return S_OK;
}

HRESULT TessellationObject::put_SurfaceTolerance(double value) {
    surfaceTolerance_ = value;
    return S_OK;
}

HRESULT TessellationObject::put_SurfaceAngle(double value) {
    surfaceAngle_ = value;
    return S_OK;
}

HRESULT TessellationObject::get_MaxDeviation(double* value) {
    if (!value)
        return E_POINTER;
    *value = maxDeviation_;
    return S_OK;
}

HRESULT TessellationObject::put_MaxDeviation(double value) {
    maxDeviation_ = value;
    return S_OK;
}

HRESULT TessellationObject::put_ImprovementLevel(LONG value) {
    improvement_ = value;
    return S_OK;
}

HRESULT TessellationObject::Tessellate(VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    // A mesh that cannot be built is reported through done, with S_OK as the result. Build empties
    // its arrays on failure, so the id range checks in the fin and vertex queries then reject
    // every id.
    return Log("Tessellate", Guarded([&]() -> HRESULT {
                   std::vector<std::pair<int, TopoDS_Face>> faces;
                   // The body may have changed since: faces it no longer has are not meshed.
                   const auto& bodyFaces = body_->Topology().Faces();
                   for (int index : faces_) {
                       if (index < static_cast<int>(bodyFaces.size()))
                           faces.emplace_back(index, bodyFaces[index].face);
                   }
                   // The finer of the chord and surface tolerances bounds the mesh's distance to the body.
                   double deflection = chordTolerance_;
                   // Zero or less means unset. Chord 0.5 with surface 0.1 gives 0.1, as does chord
                   // 0 with surface 0.1. With both unset, Build derives the tolerance from the
                   // body's box. The angles below combine in the same way.
                   if (surfaceTolerance_ > 0 && (deflection <= 0 || surfaceTolerance_ < deflection))
                       deflection = surfaceTolerance_;
                   double angle = chordAngle_;
                   if (surfaceAngle_ > 0 && (angle <= 0 || surfaceAngle_ < angle))
                       angle = surfaceAngle_;
                   built_ = mesh_.Build(body_->Shape(), faces, deflection, angle, improvement_);
                   // Stores the deflection that was asked for, not a measured distance. A positive
                   // value already present is kept, and Build is not given it.
                   if (built_ && maxDeviation_ <= 0)
                       maxDeviation_ = deflection;
                   *done = built_ ? 1 : 0;
                   return S_OK;
               }));
}

int TessellationObject::FaceIndex(IFace2* face) const {
    // Answers -1 for a null face, a face object of another class, a face of another body or one no
    // longer attached, which the callers turn into E_INVALIDARG.
    auto* object = dynamic_cast<FaceObject*>(face);
    return object && object->Body() == body_ && object->IsAttached() ? object->Index() : -1;
}

HRESULT TessellationObject::GetFacetCount(IFace2* face, LONG* count) {
    if (!count)
        return E_POINTER;
    const int index = FaceIndex(face);
    if (!built_ || index < 0)
        return E_INVALIDARG;
    *count = static_cast<LONG>(mesh_.FacetsOfFace(index).size());
    return S_OK;
}

HRESULT TessellationObject::GetFacets(IFace2* face, VARIANT* ids) {
    if (!ids)
        return E_POINTER;
    const int index = FaceIndex(face);
    if (!built_ || index < 0)
        return E_INVALIDARG;
    const std::vector<int> facets = mesh_.FacetsOfFace(index);
    if (!ids)
        return E_POINTER;
    LongsToVariant(std::vector<LONG>(facets.begin(), facets.end()), ids);
    return S_OK;
}

HRESULT TessellationObject::GetFinCount(LONG facet, LONG* count) {
    if (!count)
        return E_POINTER;
    std::array<int, 3> corners;
    // The corners are not used; the call only checks that the facet id exists.
    if (!mesh_.FacetCorners(facet, &corners))
        return E_INVALIDARG;
    *count = 3;
    return S_OK;
}

HRESULT TessellationObject::GetFins(LONG facet, VARIANT* ids) {
    if (!ids)
        return E_POINTER;
    std::array<int, 3> corners;
    if (!mesh_.FacetCorners(facet, &corners))
        return E_INVALIDARG;
    if (!ids)
        return E_POINTER;
    // Fin ids are computed, not stored: facet 4 has fins 12, 13 and 14. FinVertices reverses this
    // by dividing by 3.
    LongsToVariant({3 * facet, 3 * facet + 1, 3 * facet + 2}, ids);
    return S_OK;
}

HRESULT TessellationObject::GetFinVertices(LONG fin, VARIANT* ids) {
    if (!ids)
        return E_POINTER;
    int start, end;
    // Fin 14 is side 2 of facet 4, so it runs from corner 2 back to corner 0.
    if (!mesh_.FinVertices(fin, &start, &end))
        return E_INVALIDARG;
    if (!ids)
        return E_POINTER;
    LongsToVariant({start, end}, ids);
    return S_OK;
}

HRESULT TessellationObject::GetVertexPoint(LONG vertex, VARIANT* point) {
    if (!point)
        return E_POINTER;
    double p[3];
    // Build adds the nodes of each face separately, so a point on an edge shared by two faces has
    // a different vertex id in each.
    if (!mesh_.VertexPoint(vertex, p))
        return E_INVALIDARG;
    if (!point)
        return E_POINTER;
    DoublesToVariant({p[0], p[1], p[2]}, point);
    return S_OK;
}

} // namespace kv::host
