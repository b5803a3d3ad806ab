#include "host/geometry/BrepTopology.h"

#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>

namespace kv::host {

namespace {

bool IsConicalFace(const TopoDS_Face& face) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface); !trimmed.IsNull())
        surface = trimmed->BasisSurface();
    return !Handle(Geom_ConicalSurface)::DownCast(surface).IsNull();
}

/// The wire's edges in connection order, each as it runs in the oriented face.
std::vector<TopoDS_Edge> OrderedEdges(const TopoDS_Wire& wire, const TopoDS_Face& face) {
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer it(wire, face); it.More(); it.Next())
        edges.push_back(it.Current());
    // The wire explorer skips nothing on valid wires; an edge it cannot chain would be lost, so
    // fall back to the wire's own order when the counts differ.
    int count = 0;
    for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next())
        ++count;
    if (static_cast<int>(edges.size()) != count) {
        edges.clear();
        for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next())
            edges.push_back(TopoDS::Edge(it.Current()));
    }
    return edges;
}

/// True when the face runs along the edge twice, once in each direction: a seam of that face. An
/// edge split off a seam by a Boolean keeps both curves on the surface (the kernel answers it closed
/// on every face of that surface) although a face may use it only once, as a boundary.
bool IsSeamOf(const TopoDS_Edge& edge, const TopoDS_Face& face) {
    if (!BRep_Tool::IsClosed(edge, face))
        return false;
    bool forward = false, reversed = false;
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
        if (!it.Current().IsSame(edge))
            continue;
        if (it.Current().Orientation() == TopAbs_REVERSED)
            reversed = true;
        else
            forward = true;
    }
    return forward && reversed;
}

bool IsHiddenUse(const TopoDS_Edge& edge, const TopoDS_Face& face) {
    return BRep_Tool::Degenerated(edge) || IsSeamOf(edge, face);
}

TopoDS_Vertex StartOf(const TopoDS_Edge& edge) {
    return TopExp::FirstVertex(edge, Standard_True);
}
TopoDS_Vertex EndOf(const TopoDS_Edge& edge) {
    return TopExp::LastVertex(edge, Standard_True);
}

} // namespace

BrepTopology::BrepTopology(const TopoDS_Shape& shape) : shape_(shape) {
    Build(nullptr);
}

BrepTopology::BrepTopology(const TopoDS_Shape& shape, const BrepTopology& earlier) : shape_(shape) {
    Build(&earlier);
}

void BrepTopology::Build(const BrepTopology* earlier) {
    TopExp::MapShapes(shape_, TopAbs_FACE, faceMap_);
    TopExp::MapShapes(shape_, TopAbs_EDGE, edgeMap_);
    TopExp::MapShapes(shape_, TopAbs_VERTEX, vertexMap_);
    faces_.resize(faceMap_.Extent());
    // Faces keep the orientation of their first use in the body, which gives the outward sense.
    for (TopExp_Explorer it(shape_, TopAbs_FACE); it.More(); it.Next()) {
        const int index = faceMap_.FindIndex(it.Current()) - 1;
        if (faces_[index].face.IsNull())
            faces_[index].face = TopoDS::Face(it.Current());
    }
    // A regeneration changes a few faces of a large body: the others' wires need no walk.
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
        if (!earlier || !TakeFace(i, *earlier))
            BuildFace(i);
    BuildEdgesAndVertices();
    LinkPartners();
}

void BrepTopology::BuildFace(int faceIndex) {
    const TopoDS_Face& face = faces_[faceIndex].face;
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    std::vector<TopoDS_Wire> wires;
    for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next())
        wires.push_back(TopoDS::Wire(it.Current()));
    std::stable_partition(wires.begin(), wires.end(),
                          [&](const TopoDS_Wire& w) { return !outer.IsNull() && w.IsSame(outer); });
    for (size_t w = 0; w < wires.size(); ++w) {
        const bool isOuter = !outer.IsNull() && wires[w].IsSame(outer);
        const std::vector<TopoDS_Edge> edges = OrderedEdges(wires[w], face);
        if (!SplitWire(faceIndex, edges, isOuter)) {
            // Hiding the seams would leave an open chain: show them as edges with two coedges.
            std::vector<TopoDS_Edge> kept;
            for (const TopoDS_Edge& e : edges) {
                if (!BRep_Tool::Degenerated(e))
                    kept.push_back(e);
            }
            if (!kept.empty())
                AddLoop(faceIndex, kept, isOuter);
        }
        // A cone's apex is a loop of its own, whatever happened to the seams around it.
        if (IsConicalFace(face)) {
            for (const TopoDS_Edge& e : edges)
                if (BRep_Tool::Degenerated(e))
                    AddVertexLoop(faceIndex, StartOf(e));
        }
    }
}

bool BrepTopology::TakeFace(int faceIndex, const BrepTopology& earlier) {
    // A face's loops follow from the face alone: its wires, their edges' curves on it and the
    // sense it is used in. The same face placed and oriented alike has the same loops, each
    // coedge on an edge that the new shape numbers anew.
    const TopoDS_Face& face = faces_[faceIndex].face;
    const int before = earlier.FaceIndex(face);
    if (before < 0 || !earlier.faces_[before].face.IsEqual(face))
        return false;
    std::vector<TopoDS_Edge> chain;
    for (int loopIndex : earlier.faces_[before].loops) {
        const PresentedLoop& loop = earlier.loops_[loopIndex];
        if (loop.IsVertexLoop()) {
            AddVertexLoop(faceIndex, loop.apex);
            continue;
        }
        chain.clear();
        for (int c : loop.coedges)
            chain.push_back(earlier.coedges_[c].oriented);
        AddLoop(faceIndex, chain, loop.outer);
    }
    return true;
}

void BrepTopology::AddVertexLoop(int faceIndex, const TopoDS_Vertex& apex) {
    PresentedLoop loop;
    loop.face = faceIndex;
    loop.outer = true;
    loop.apex = apex;
    faces_[faceIndex].loops.push_back(static_cast<int>(loops_.size()));
    loops_.push_back(loop);
}

bool BrepTopology::SplitWire(int faceIndex, const std::vector<TopoDS_Edge>& edges, bool outerWire) {
    const TopoDS_Face& face = faces_[faceIndex].face;
    const size_t n = edges.size();
    size_t firstHidden = n;
    for (size_t i = 0; i < n; ++i) {
        if (IsHiddenUse(edges[i], face)) {
            firstHidden = i;
            break;
        }
    }
    if (firstHidden == n) {
        AddLoop(faceIndex, edges, outerWire);
        return true;
    }
    // Runs of shown uses between hidden ones, starting after a hidden use so no run wraps.
    std::vector<std::vector<TopoDS_Edge>> runs;
    std::vector<TopoDS_Edge> run;
    for (size_t k = 1; k <= n; ++k) {
        const TopoDS_Edge& e = edges[(firstHidden + k) % n];
        if (IsHiddenUse(e, face)) {
            if (!run.empty())
                runs.push_back(std::move(run));
            run.clear();
        } else {
            run.push_back(e);
        }
    }
    if (!run.empty())
        runs.push_back(std::move(run));

    // Join runs into closed chains by matching their end vertices.
    std::vector<std::vector<TopoDS_Edge>> chains;
    std::vector<bool> used(runs.size(), false);
    for (size_t r = 0; r < runs.size(); ++r) {
        if (used[r])
            continue;
        used[r] = true;
        std::vector<TopoDS_Edge> chain = runs[r];
        const TopoDS_Vertex start = StartOf(chain.front());
        while (!EndOf(chain.back()).IsSame(start)) {
            size_t found = runs.size();
            for (size_t s = 0; s < runs.size(); ++s) {
                if (!used[s] && StartOf(runs[s].front()).IsSame(EndOf(chain.back()))) {
                    found = s;
                    break;
                }
            }
            if (found == runs.size())
                return false;
            used[found] = true;
            chain.insert(chain.end(), runs[found].begin(), runs[found].end());
        }
        chains.push_back(std::move(chain));
    }
    for (size_t c = 0; c < chains.size(); ++c)
        AddLoop(faceIndex, chains[c], outerWire && c == 0);
    return true;
}

void BrepTopology::AddLoop(int faceIndex, const std::vector<TopoDS_Edge>& chain, bool outer) {
    PresentedLoop loop;
    loop.face = faceIndex;
    loop.outer = outer;
    const int loopIndex = static_cast<int>(loops_.size());
    const int first = static_cast<int>(coedges_.size());
    const int count = static_cast<int>(chain.size());
    for (int i = 0; i < count; ++i) {
        PresentedCoEdge coedge;
        coedge.edge = edgeMap_.FindIndex(chain[i]) - 1; // remapped to shown edges later
        coedge.face = faceIndex;
        coedge.sense = chain[i].Orientation() != TopAbs_REVERSED;
        coedge.loop = loopIndex;
        coedge.next = first + (i + 1) % count;
        coedge.previous = first + (i + count - 1) % count;
        coedge.oriented = chain[i];
        loop.coedges.push_back(first + i);
        coedges_.push_back(coedge);
    }
    faces_[faceIndex].loops.push_back(loopIndex);
    loops_.push_back(std::move(loop));
}

void BrepTopology::BuildEdgesAndVertices() {
    // An edge is shown when a loop uses it, or when no face bounds it (a wire body's free edge):
    // an edge of a face that no loop kept is degenerate or a seam of every face it bounds. Every
    // coedge thus has its edge, whichever faces see the edge as a seam.
    std::vector<bool> inLoop(edgeMap_.Extent(), false);
    for (const PresentedCoEdge& coedge : coedges_)
        inLoop[coedge.edge] = true;
    std::vector<bool> onFace(edgeMap_.Extent(), false);
    for (const PresentedFace& f : faces_) {
        for (TopExp_Explorer it(f.face, TopAbs_EDGE); it.More(); it.Next())
            onFace[edgeMap_.FindIndex(it.Current()) - 1] = true;
    }
    shownEdgeOfMapEdge_.assign(edgeMap_.Extent(), -1);
    for (int i = 0; i < edgeMap_.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edgeMap_(i + 1));
        if (!inLoop[i] && (onFace[i] || BRep_Tool::Degenerated(e)))
            continue;
        // A free edge (wire body) has no coedge but is still an edge of the body.
        shownEdgeOfMapEdge_[i] = static_cast<int>(edges_.size());
        PresentedEdge edge;
        edge.edge = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
        edges_.push_back(edge);
    }
    for (int c = 0; c < static_cast<int>(coedges_.size()); ++c) {
        PresentedCoEdge& coedge = coedges_[c];
        coedge.edge = shownEdgeOfMapEdge_[coedge.edge];
        std::vector<int>& list = edges_[coedge.edge].coedges;
        for (int other : list) {
            if (coedges_[other].face == coedge.face)
                coedge.use = std::max(coedge.use, coedges_[other].use + 1);
        }
        list.push_back(c);
    }

    // Count the shown edges at each vertex; a closed edge counts once.
    std::vector<int> touching(vertexMap_.Extent(), 0);
    std::vector<bool> openTouch(vertexMap_.Extent(), false);
    for (const PresentedEdge& e : edges_) {
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(e.edge, v1, v2);
        const bool closed = !v1.IsNull() && v1.IsSame(v2);
        for (const TopoDS_Vertex& v : {v1, v2}) {
            if (v.IsNull())
                continue;
            const int index = vertexMap_.FindIndex(v) - 1;
            if (!closed)
                openTouch[index] = true;
        }
        if (!v1.IsNull())
            ++touching[vertexMap_.FindIndex(v1) - 1];
        if (!v2.IsNull() && !closed)
            ++touching[vertexMap_.FindIndex(v2) - 1];
    }
    shownVertexOfMapVertex_.assign(vertexMap_.Extent(), -1);
    for (int i = 0; i < vertexMap_.Extent(); ++i) {
        if (!openTouch[i] && touching[i] < 2)
            continue;
        shownVertexOfMapVertex_[i] = static_cast<int>(vertices_.size());
        vertices_.push_back(TopoDS::Vertex(vertexMap_(i + 1)));
    }
    for (PresentedEdge& e : edges_) {
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(e.edge, v1, v2);
        if (!v1.IsNull())
            e.startVertex = shownVertexOfMapVertex_[vertexMap_.FindIndex(v1) - 1];
        if (!v2.IsNull())
            e.endVertex = shownVertexOfMapVertex_[vertexMap_.FindIndex(v2) - 1];
    }
}

void BrepTopology::LinkPartners() {
    for (const PresentedEdge& e : edges_) {
        const std::vector<int>& list = e.coedges;
        if (list.size() < 2)
            continue;
        for (size_t i = 0; i < list.size(); ++i) {
            PresentedCoEdge& coedge = coedges_[list[i]];
            // Prefer a use on another face; a shown seam pairs its two uses on one face.
            int partner = -1;
            for (size_t k = 1; k < list.size() && partner < 0; ++k) {
                const int other = list[(i + k) % list.size()];
                if (coedges_[other].face != coedge.face)
                    partner = other;
            }
            if (partner < 0)
                partner = list[(i + 1) % list.size()];
            coedge.partner = partner;
        }
    }
}

int BrepTopology::FaceIndex(const TopoDS_Shape& shape) const {
    return faceMap_.FindIndex(shape) - 1;
}

int BrepTopology::EdgeIndex(const TopoDS_Shape& shape) const {
    const int index = edgeMap_.FindIndex(shape);
    return index == 0 ? -1 : shownEdgeOfMapEdge_[index - 1];
}

int BrepTopology::VertexIndex(const TopoDS_Shape& shape) const {
    const int index = vertexMap_.FindIndex(shape);
    return index == 0 ? -1 : shownVertexOfMapVertex_[index - 1];
}

std::vector<int> BrepTopology::FaceEdges(int face) const {
    std::vector<int> result;
    for (int loop : faces_[face].loops) {
        for (int c : loops_[loop].coedges) {
            if (std::find(result.begin(), result.end(), coedges_[c].edge) == result.end())
                result.push_back(coedges_[c].edge);
        }
    }
    return result;
}

std::vector<int> BrepTopology::VertexEdges(int vertex) const {
    std::vector<int> result;
    for (int e = 0; e < static_cast<int>(edges_.size()); ++e) {
        if (edges_[e].startVertex == vertex || edges_[e].endVertex == vertex)
            result.push_back(e);
    }
    return result;
}

std::vector<int> BrepTopology::EdgeFaces(int edge) const {
    std::vector<int> result;
    for (int c : edges_[edge].coedges) {
        if (std::find(result.begin(), result.end(), coedges_[c].face) == result.end())
            result.push_back(coedges_[c].face);
    }
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace kv::host
