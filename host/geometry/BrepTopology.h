// The host's view of an OCCT shape: faces, loops, coedges, edges and vertices as the system expects
// them (no seam or degenerate edges, split loops on periodic faces, cone apex vertex loops, loop-less
// closed faces, vertex-less closed edges). Private to host/geometry: it includes OCCT.
#pragma once

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>

#include <vector>

namespace kv::host {

/// One use of a shown edge by one face, in the face's loop direction.
struct PresentedCoEdge {
    int edge = -1;        ///< index into BrepTopology::Edges()
    int face = -1;        ///< index into BrepTopology::Faces()
    int use = 0;          ///< 0, or 1 for the second use of a shown seam on the same face
    bool sense = true;    ///< runs with the edge's own (FORWARD) direction
    int loop = -1;        ///< index into BrepTopology::Loops()
    int next = -1;        ///< coedge after this one in its loop (closed walk)
    int previous = -1;    ///< coedge before this one in its loop
    int partner = -1;     ///< the other face's coedge of the same edge; -1 on a boundary
    TopoDS_Edge oriented; ///< the edge as it runs in the loop
};

/// A loop of a face: a closed chain of coedges, or a vertex loop (cone apex) without coedges.
struct PresentedLoop {
    int face = -1;
    std::vector<int> coedges; ///< indices into BrepTopology::CoEdges(), loop order
    bool outer = false;
    TopoDS_Vertex apex; ///< set for a vertex loop (the cone apex); such a loop has no coedges

    bool IsVertexLoop() const { return !apex.IsNull(); }
};

/// A face and its loops, outer loop first.
struct PresentedFace {
    TopoDS_Face face;       ///< as oriented in the body
    std::vector<int> loops; ///< indices into BrepTopology::Loops()
};

/// A shown edge with its shown end vertices (-1 where a closed edge's vertex is not shown).
struct PresentedEdge {
    TopoDS_Edge edge;         ///< FORWARD: the host's edge direction is the curve's
    int startVertex = -1;     ///< index into Vertices()
    int endVertex = -1;       ///< index into Vertices()
    std::vector<int> coedges; ///< every coedge of the edge, face order then use
};

/// The presented topology of one body state. Orders are stable: faces and edges follow
/// TopExp::MapShapes over the shape, so two walks of the same body meet the same indices.
class BrepTopology {
public:
    explicit BrepTopology(const TopoDS_Shape& shape);
    /// The topology of `shape`, a later state of `earlier`'s body: each face it still holds as it
    /// was (the same face, placed and oriented alike) takes its loops from `earlier` instead of
    /// walking its wires again. The result is the one the walk gives.
    BrepTopology(const TopoDS_Shape& shape, const BrepTopology& earlier);

    const TopoDS_Shape& Shape() const { return shape_; }
    const std::vector<PresentedFace>& Faces() const { return faces_; }
    const std::vector<PresentedLoop>& Loops() const { return loops_; }
    const std::vector<PresentedCoEdge>& CoEdges() const { return coedges_; }
    const std::vector<PresentedEdge>& Edges() const { return edges_; }
    /// Shown vertices (those that end a shown edge), in MapShapes order.
    const std::vector<TopoDS_Vertex>& Vertices() const { return vertices_; }

    /// Every face, edge or vertex (`kind`) of the shape, hidden ones too, in TopExp::MapShapes
    /// order.
    const TopTools_IndexedMapOfShape& Map(TopAbs_ShapeEnum kind) const {
        return kind == TopAbs_FACE ? faceMap_ : kind == TopAbs_EDGE ? edgeMap_ : vertexMap_;
    }

    /// Index of a face, shown edge or shown vertex matching `shape` by IsSame; -1 when none.
    int FaceIndex(const TopoDS_Shape& shape) const;
    int EdgeIndex(const TopoDS_Shape& shape) const;
    int VertexIndex(const TopoDS_Shape& shape) const;

    /// Distinct shown edges of a face, in loop order.
    std::vector<int> FaceEdges(int face) const;
    /// Shown edges that end at a shown vertex, in edge order.
    std::vector<int> VertexEdges(int vertex) const;
    /// Faces that use a shown edge, in face order, each once.
    std::vector<int> EdgeFaces(int edge) const;

private:
    void Build(const BrepTopology* earlier);
    void BuildFace(int faceIndex);
    /// Gives the face the loops it has in `earlier`; false when `earlier` does not hold it alike.
    bool TakeFace(int faceIndex, const BrepTopology& earlier);
    void AddVertexLoop(int faceIndex, const TopoDS_Vertex& apex);
    bool SplitWire(int faceIndex, const std::vector<TopoDS_Edge>& wireEdges, bool outerWire);
    void AddLoop(int faceIndex, const std::vector<TopoDS_Edge>& chain, bool outer);
    void LinkPartners();
    void BuildEdgesAndVertices();

    TopoDS_Shape shape_;
    TopTools_IndexedMapOfShape faceMap_;
    TopTools_IndexedMapOfShape edgeMap_;
    TopTools_IndexedMapOfShape vertexMap_;
    std::vector<int> shownEdgeOfMapEdge_;     ///< edgeMap_ index - 1 → shown edge index or -1
    std::vector<int> shownVertexOfMapVertex_; ///< vertexMap_ index - 1 → shown vertex or -1
    std::vector<PresentedFace> faces_;
    std::vector<PresentedLoop> loops_;
    std::vector<PresentedCoEdge> coedges_;
    std::vector<PresentedEdge> edges_;
    std::vector<TopoDS_Vertex> vertices_;
};

} // namespace kv::host
