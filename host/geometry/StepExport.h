// Writes body shapes to a STEP file (AP214, metres), so that a part made by the builder can be
// read back as a part made elsewhere.
#pragma once

#include "host/geometry/GeometryShape.h"

#include <string>
#include <vector>

namespace kv::host {

/// Writes `shapes` to the STEP file at `path` (UTF-8), each solid as a solid of the file. On
/// failure answers false and sets `error` to a sentence naming the file and the reason.
bool ExportStep(const std::vector<GeometryShapePtr>& shapes, const std::string& path, std::string* error);

} // namespace kv::host
