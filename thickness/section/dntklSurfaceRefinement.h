// Refinement of a triangle soup into a welded surface mesh whose edges are not much longer than a
// target length, improved by edge flips that keep the surface's bends.
#pragma once

#include <vector>

/// Vertex coordinates (x, y, z each) and vertex-index triples.
struct dntklTriangleSoup {
    std::vector<double> Points;
    std::vector<int> Triangles;
    int GetVertexCount() const { return static_cast<int>(Points.size() / 3); }
    int GetTriangleCount() const { return static_cast<int>(Triangles.size() / 3); }
};

/// Welds the soup (1e-6), splits edges of 1.25 L or more level by level, flips for shape, and writes
/// the result; 1 on success, 0 (output untouched) for an empty soup, L below 1e-6, a face on a
/// repeated node, a third face on an edge or an inconsistently oriented surface.
int RefineSurface(const dntklTriangleSoup& soup, double length, int flipMode, dntklTriangleSoup& out);
