// Geometric identity: which faces, edges and vertices of a rebuilt shape are the same entities as
// those of the shape before. Private to host/geometry and host/builder: it includes OCCT.
#pragma once

#include "host/geometry/BodyObject.h"

#include <TopoDS_Shape.hxx>

namespace kv::host {

/// Images that take each face, edge and vertex of `before` to the entity of the same kind in
/// `after` with the same geometry: same surface or curve type, same area or length, centroid and
/// second moments (faces, edges) or the same point (vertices), within 1e-9 of the shapes' size.
/// An entity with no match has no image.
ShapeImages MatchingImages(const TopoDS_Shape& before, const TopoDS_Shape& after);
/// MatchingImages of the topologies' shapes, taking the entities from the maps they hold.
ShapeImages MatchingImages(const BrepTopology& before, const BrepTopology& after);

} // namespace kv::host
