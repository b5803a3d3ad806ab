// The connector's scene file: glTF 2.0 binary (one JSON chunk, one binary chunk).
#pragma once

#include "host/viewer/pVConnector.h"

#include <string>

namespace kv::viewer {

/// Writes `scene` to `path`; false when the file cannot be written.
bool WriteGltfScene(const PVScene& scene, const ExportParams& params, const std::string& path);

/// The code page 932 bytes `text` as UTF-8 (undecodable bytes become U+FFFD).
std::string Cp932ToUtf8(const std::string& text);

} // namespace kv::viewer
