// Drafted faces about a neutral plane.
#pragma once

#include "host/builder/applied/AppliedContext.h"
#include "host/builder/applied/ShapeEdit.h"

#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include <optional>
#include <vector>

namespace kv::host::builder {

/// The body with `faces` tilted by `angle` (radians) about their lines on the neutral plane, so
/// that they open towards the plane's normal (the pull direction). Empty when the kernel cannot
/// draft them.
std::optional<ShapeEdit> DraftFaces(const TopoDS_Shape& body, const std::vector<TopoDS_Face>& faces,
                                    double angle, const gp_Pln& neutralPlane);

/// The same with the pull direction given apart from the plane the faces hinge on.
std::optional<ShapeEdit> DraftFaces(const TopoDS_Shape& body, const std::vector<TopoDS_Face>& faces,
                                    double angle, const gp_Pln& neutralPlane, const gp_Dir& pull);

/// A parting-line draft ("Type" 1, or 3 for a step draft): the faces along the "PartingLines",
/// which lie in one plane, tilted about their lines on it; the pull direction is that of the
/// "DirectionReference" (an edge's line or a plane's normal), reversed by "ReverseDirection".
std::optional<ShapeEdit> PartingDraftFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                                    const AppliedContext& context);

/// The draft a "Draft" definition describes on `body`: neutral plane drafts (type 0) and parting
/// line and step drafts (types 1 and 3). The neutral draft's pull direction is the neutral plane's
/// normal (a face's points out of the material), reversed by "ReverseDirection".
std::optional<ShapeEdit> DraftFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                             const AppliedContext& context);

} // namespace kv::host::builder
