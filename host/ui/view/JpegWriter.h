// Writes a picture as a baseline JPEG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::host {

/// The JPEG quality of view pictures (0–100).
inline constexpr int kPictureQuality = 90;

/// Writes `rgba` (width × height pixels, R, G, B, A bytes, rows from the top; alpha is dropped)
/// to `path` through a temporary file beside it, so that a failed write leaves any earlier file
/// as it was. Answers false with a message in `error`.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
               int quality, std::string* error);

} // namespace kv::host
