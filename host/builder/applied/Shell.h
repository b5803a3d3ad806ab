// Hollowed bodies: a shell of a given wall thickness with faces removed.
#pragma once

#include "host/builder/applied/AppliedContext.h"
#include "host/builder/applied/ShapeEdit.h"

#include <TopoDS_Face.hxx>

#include <optional>
#include <utility>
#include <vector>

namespace kv::host::builder {

/// The body hollowed to walls of `thickness` (inside the body, or outside when `outward`), open
/// where `removed` faces were (a closed void when none is); `faceThickness` gives some faces their
/// own wall thickness. Empty when the kernel cannot make the shell or the thickness is not
/// positive.
std::optional<ShapeEdit> HollowBody(const TopoDS_Shape& body, const std::vector<TopoDS_Face>& removed,
                                    double thickness, bool outward,
                                    const std::vector<std::pair<TopoDS_Face, double>>& faceThickness);

/// The shell a "Shell" definition describes on `body`.
std::optional<ShapeEdit> ShellFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                             const AppliedContext& context);

} // namespace kv::host::builder
