// Reads STEP files (.step/.stp) into one body shape, in metres.
#pragma once

#include "host/geometry/GeometryShape.h"

#include <string>
#include <vector>

namespace kv::host {

/// Reads the STEP file at `path` (UTF-8) into one shape holding its solids (or, when it has none,
/// its faces). On failure answers false, leaves `shape` untouched and sets `error` to a sentence
/// naming the file and the reason. A file beyond the caps (StepTextLimits) or whose shapes rest on
/// damaged entities (a missing or wrongly typed reference, a loop of references, an empty list of
/// points or edges) is refused, naming the entity, before the kernel makes shapes of it. The kernel
/// reads the file in a child process: should it crash there on a damage the checks do not know,
/// the import fails ("the geometry kernel failed on it (signal 11)") and the caller goes on.
bool ImportStep(const std::string& path, GeometryShapePtr* shape, std::string* error);
/// As ImportStep, one shape per solid of the file (in file order); a file without solids gives
/// one shape holding its faces. `shapes` is untouched on failure.
bool ImportStepSolids(const std::string& path, std::vector<GeometryShapePtr>* shapes, std::string* error);

} // namespace kv::host
