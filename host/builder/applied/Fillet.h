// Rounded edges: constant and variable radius fillets.
#pragma once

#include "host/builder/applied/AppliedContext.h"
#include "host/builder/applied/ShapeEdit.h"

#include <TopoDS_Edge.hxx>

#include <optional>
#include <vector>

namespace kv::host::builder {

/// An edge to round; the radius changes linearly from its start to its end (equal for a constant
/// fillet). Tangent edges are rounded with it.
struct FilletEdge {
    TopoDS_Edge edge;
    double startRadius = 0;
    double endRadius = 0;
};

/// The body with the edges rounded; empty when the kernel cannot round them.
std::optional<ShapeEdit> RoundEdges(const TopoDS_Shape& body, const std::vector<FilletEdge>& edges);

/// The fillet a "Fillet" (constant radius) or "VarFillet" definition describes on `body`: its
/// edges and the edges of its faces, with their radii. Empty when it names no edge of the body or
/// the kernel cannot round them.
std::optional<ShapeEdit> FilletFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                              const AppliedContext& context);

} // namespace kv::host::builder
