// An OCCT shape behind an opaque handle, so host code outside host/geometry passes bodies around
// without including OCCT headers.
#pragma once

#include <memory>

namespace kv::host {

/// Defined in host/geometry/GeometryShapeData.h, which only host/geometry includes.
class GeometryShape;
using GeometryShapePtr = std::shared_ptr<GeometryShape>;

} // namespace kv::host
