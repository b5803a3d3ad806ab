// The platform's built-in text faces, each with a pattern for every printable ASCII character and
// the few signs unit texts use (°, µ, ², ³): a small 5 × 7 face for small cells and the 3D drawing
// calls' bitmap fonts, and a larger face for cells of 8 × 16 pixels and more, which is every stock
// font's. A character a face lacks shows as a box.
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

/// Whether the faces have their own pattern for `character` (space included); both faces hold the
/// same characters.
bool HasGlyph(wchar_t character);

/// The larger face's cell: 7 columns of ink and one of space; the top row stays empty so that
/// lines set one cell apart never touch, capitals and figures fill the next 12 rows and
/// descenders the last 3.
inline constexpr int kLargeCellWidth = 8;
inline constexpr int kLargeGlyphColumns = 7;
inline constexpr int kLargeGlyphRows = 16;

/// A pattern of the larger face: the cell's rows from the top, bit 6 of each the leftmost column.
using LargeGlyphPattern = std::array<unsigned char, kLargeGlyphRows>;

/// The larger face's pattern of `character`: empty for space and control characters, a box
/// outline for a character the face lacks.
LargeGlyphPattern LargeGlyphOf(wchar_t character);

} // namespace kv::gdi
