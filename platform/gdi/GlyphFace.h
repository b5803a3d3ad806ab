// The platform's built-in text face: a 5 × 7 pixel pattern for every printable ASCII character
// and the few signs unit texts use (°, µ, ², ³). GDI text and the 3D drawing calls' bitmap fonts
// both draw with it; a character it lacks shows as a box.
#pragma once

#include <array>

namespace kv::gdi {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 7;

/// A pattern: rows from the top, bit 4 of each the leftmost column.
using GlyphPattern = std::array<unsigned char, kGlyphRows>;

/// The pattern of `character`: empty for space and control characters, a box outline for a
/// character the face lacks.
GlyphPattern GlyphOf(wchar_t character);

/// Whether the face has its own pattern for `character` (space included).
bool HasGlyph(wchar_t character);

} // namespace kv::gdi
