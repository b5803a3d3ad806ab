// Bodies as OCCT BREP text, the form document files keep them in.
#pragma once

#include "host/geometry/GeometryShape.h"

#include <string>

namespace kv::host {

/// The shape as BREP text; false for an empty shape.
bool ShapeToBrepText(const GeometryShapePtr& shape, std::string* text);
/// Reads BREP text; on failure answers false, leaves `shape` untouched and sets `error`.
bool ShapeFromBrepText(const std::string& text, GeometryShapePtr* shape, std::string* error);

} // namespace kv::host
