// Chamfered edges and vertices.
#pragma once

#include "host/builder/applied/AppliedContext.h"
#include "host/builder/applied/ShapeEdit.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <array>
#include <optional>
#include <vector>

namespace kv::host::builder {

/// The chamfer kinds by their definition codes.
enum ChamferType : int {
    kChamferAngleDistance = 1,
    kChamferDistanceDistance = 2,
    kChamferVertex = 3,
    /// Type 17 is refused.
    kChamferEqualDistance = 18,
    kChamferEqualVertex = 19,
};

/// An edge to chamfer and the face its first distance is measured on.
struct ChamferEdge {
    TopoDS_Edge edge;
    TopoDS_Face face;
};

/// The body with the edges chamfered: by `distance` on the edge's face and `angle` (radians) from
/// that face for angle-distance, by `distance` on the face and `secondDistance` on the other face
/// for distance-distance. Empty when the kernel cannot chamfer them.
std::optional<ShapeEdit> ChamferEdges(const TopoDS_Shape& body, const std::vector<ChamferEdge>& edges,
                                      ChamferType type, double distance, double secondDistance, double angle);

/// The body with the corner at `vertex` cut off by the plane through the points at the three
/// distances along its edges (in the order TopExp gives the vertex's edges). Empty when the vertex
/// does not join three edges or a distance is not on its edge.
std::optional<ShapeEdit> ChamferVertex(const TopoDS_Shape& body, const TopoDS_Vertex& vertex,
                                       const std::array<double, 3>& distances);

/// The face of `body` next to `edge` that a chamfer measures its first distance on: the first
/// one, or the second when `flip`.
TopoDS_Face ChamferFace(const TopoDS_Shape& body, const TopoDS_Edge& edge, bool flip);

/// The chamfer a "Chamfer" definition describes on `body`.
std::optional<ShapeEdit> ChamferFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                               const AppliedContext& context);

} // namespace kv::host::builder
