// How the model finds the faces, edges and vertices of its bodies again: a point on an entity
// names it in a form that survives regeneration, and the nearest entity to such a point is the
// one it names. No OCCT here.
#pragma once

#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/ISelectionManager.h"

#include <array>

namespace kv::host {

/// Entity kinds as selection types.
inline constexpr LONG kLocatedEdge = selection_type::kEdgeType;
inline constexpr LONG kLocatedFace = selection_type::kFaceType;
inline constexpr LONG kLocatedVertex = selection_type::kVertexType;

/// A face, edge or vertex of a body made by the geometry factory: its body (borrowed), its kind
/// (kLocatedFace, kLocatedEdge, kLocatedVertex) and a point on it (inside a face, the middle of an
/// edge). False for any other object and for an entity its body no longer has.
bool LocateBodyEntity(IUnknown* entity, IBody2** body, LONG* kind, std::array<double, 3>* point);
/// The entity of `kind` of `body` nearest to `point` when it lies within `tolerance` of it (a new
/// reference, its distance in `*distance`); null otherwise.
IDispatch* NearestBodyEntity(IBody2* body, LONG kind, const std::array<double, 3>& point, double tolerance,
                             double* distance);
/// The index of a face in its body's face order, with the body (borrowed); -1 for another object.
int FaceIndexOf(IUnknown* face, IBody2** body);
/// Face `index` of a body in its face order (a new reference); null for a bad index.
IFace2* FaceOfBody(IBody2* body, int index);

} // namespace kv::host
