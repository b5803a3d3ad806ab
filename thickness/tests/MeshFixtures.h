// Closed meshes built in code for the thickness tests and the benchmark.
#pragma once

#include "thickness/model/dntklLibBody.h"

#include <cstdint>

/// Face ids of the six sides of a box made by AddBoxSides, in creation order.
enum BoxSide { MinusZ = 0, PlusZ = 1, MinusY = 2, PlusY = 3, MinusX = 4, PlusX = 5 };

/// Adds the six sides of the box [0, x] x [0, y] x [0, z] as six faces of right triangles whose legs
/// are about `edge` long, wound outwards as a host hands them over (the body reverses them, so the
/// facet normals point into the material). Answers the number of facets made.
int AddBoxSides(dntklLibBody& body, double x, double y, double z, double edge);
/// The triangles AddBoxSides adds for one side (a BoxSide), into set: what a host hands over, made
/// apart from the body so that a benchmark can time the body's build alone.
void BoxSideTriangles(int side, double x, double y, double z, double edge, dntklTriangleSet& set);

/// FNV-1a over every facet's value bits and its opposite facet's face and facet id, in body order: the
/// figure the thickness benchmarks print, which a faster build or pass must leave as it was.
std::uint64_t ResultChecksum(const dntklLibBody& body);
