// The library's fixed tolerances, each named once by what it measures. They are absolute: a body is
// built in model units (the tool's bodies in millimetres), and every test of nearly touching, nearly
// parallel or nearly degenerate geometry takes one of these.
#pragma once

/// Lengths, coordinates and distances in model units, and the values measured in them (thicknesses,
/// radii, ray parameters along unit directions): two vertices within it on every axis coincide, a
/// point within it of a box lies in the box, a length below it counts as none. The products and ratios
/// of lengths that a test takes as zero (areas, determinants, quadratic coefficients, weights along an
/// edge) take it too.
inline constexpr double dntklLengthTolerance = 1e-5;

/// Components of unit vectors and their dot and cross products (cosines and sines): a direction
/// component within it of 0 runs along that axis's planes, a ray whose dot product with a normal lies
/// within it of 0 runs along the plane, normals equal within it on every component are one.
inline constexpr double dntklDirectionTolerance = 1e-5;

/// Angles in degrees: within it of 0 or of 180 two directions are parallel.
inline constexpr double dntklAngleTolerance = 1e-5;

/// Positions measured in grid cells: within it of a whole number a point lies on the border between
/// two cells, and belongs to both.
inline constexpr double dntklCellTolerance = 1e-5;

/// Fractions of the colour scale (hues, saturation, lightness and colour channels between 0 and 1).
inline constexpr double dntklColorTolerance = 1e-5;

/// The separating-axis triangle-box test and the plane-side tests, in favour of overlap.
inline constexpr double dntklBoxTestTolerance = 1e-8;

/// The point-in-polygon test's crossings: a vertex within it of the ray's line counts as on it.
inline constexpr double dntklPolygonTolerance = 1e-9;

/// Squared lengths and cross products in the 2D segment intersections, where a cross product of two
/// segments' directions within it of 0 makes them parallel.
inline constexpr double dntklSegmentTolerance = 1e-12;
