// Refinement of a body's facets: long thin facets are split and turned until their shape is
// bounded, keeping the mesh closed across faces and its geometry unchanged. Plain numbers only.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace kv::host {

/// One facet: the index of its face and its corner vertex ids in outward order.
struct MeshFacet {
    int face;
    std::array<int, 3> corners;
};

struct RefinementLimits {
    /// A facet whose longest edge squared exceeds this many times its area is split.
    double shapeBound;
    /// Facets whose longest edge is shorter than this are left as they are ...
    double shortestEdge;
    /// No split is made once the mesh holds this many facets.
    std::size_t facetLimit;
    /// ... unless their longest edge squared exceeds this many times their area (0: no such
    /// facets): those are split down to `sliverEdge` and until the mesh holds `sliverFacetLimit`
    /// facets, so that a small face meshed only with needles comes out with measurable facets.
    double sliverBound = 0;
    double sliverEdge = 0;
    std::size_t sliverFacetLimit = 0;
};

/// The facets the split of the needles among `facets` makes at most: a needle whose longest edge
/// squared is s times its area (s above `sliverBound`) is cut across about s / `sliverBound` times,
/// and each cut adds a facet to it and one to its neighbour across the long edge. The budget grows
/// with what the faces need, so that no count of faces exhausts it.
std::size_t NeedleSplitBudget(const std::vector<double>& points, const std::vector<MeshFacet>& facets,
                              double sliverBound);

/// Improves the facets whose shape exceeds the limits: turns an edge shared by two facets of one
/// face in one plane when that makes the worse of them better, else splits an edge at its midpoint
/// in every facet that has it, also across faces, so the mesh stays closed; a split that leaves a
/// facet worse than the worst one it replaced is undone. `points` holds x, y, z per vertex id;
/// vertices at one position are one vertex for finding neighbours. A new midpoint gets one new
/// vertex id per face that uses it, appended to `points`; existing ids keep their points. Corners
/// keep their outward order; the facets come back grouped by face in the order the faces first
/// appear, each face's facets in a fixed order. The same input gives the same mesh.
void RefineFacets(std::vector<double>& points, std::vector<MeshFacet>& facets,
                  const RefinementLimits& limits);

} // namespace kv::host
