// A triangle mesh of a body's faces with stable ids: facet ids run over the faces in body order,
// fin i of facet f has id 3f + i and runs from corner i to corner i + 1, corners give the outward
// normal by the right-hand rule. Private to host/geometry: it includes OCCT.
#pragma once

#include "host/geometry/MeshRefinement.h"

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <vector>

namespace kv::host {

class BodyMesh {
public:
    /// Meshes a private copy of `shape`. `faces` are the oriented faces to mesh, each with the index
    /// the caller knows it by. `chordTolerance` ≤ 0 means 0.001 × the box diagonal; `angle` ≤ 0
    /// means 0.5 rad where the chord tolerance allows it, a given angle holds on every radius. An
    /// `improvement` level above 0 then splits long thin facets (`ShapeBound`). Answers false when meshing
    /// fails.
    bool Build(const TopoDS_Shape& shape, const std::vector<std::pair<int, TopoDS_Face>>& faces,
               double chordTolerance, double angle, int improvement = 0);

    /// The largest ratio of a facet's longest edge squared to its area that an improvement level
    /// leaves unsplit; 0 for level 0 and below (no refinement).
    static double ShapeBound(int improvement);
    /// The shape beyond which a facet is a needle a thickness analysis gives no value: with an
    /// improvement level such facets are split whatever their size, down to a thousandth of the
    /// chord tolerance.
    static constexpr double kSliverBound = 60;

    /// Facet ids of the face known by `faceIndex` (empty when not meshed).
    std::vector<int> FacetsOfFace(int faceIndex) const;
    /// FacetsOfFace of every face index from 0 to `faceCount` - 1, in one pass over the facets.
    std::vector<std::vector<int>> FacetsByFace(int faceCount) const;
    int FacetCount() const { return static_cast<int>(facets_.size()); }
    /// Corner vertex ids of a facet in outward order; false for an unknown id.
    bool FacetCorners(int facet, std::array<int, 3>* corners) const;
    /// Start and end vertex ids of a fin.
    bool FinVertices(int fin, int* start, int* end) const;
    bool VertexPoint(int vertex, double out[3]) const;
    int VertexCount() const { return static_cast<int>(points_.size()) / 3; }

private:
    std::vector<MeshFacet> facets_;
    std::vector<double> points_;
};

} // namespace kv::host
