// Faces of a library body: their facets, their own merged vertices and the host surface they came from.
#pragma once

#include "thickness/model/dntklFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/model/dntklParallel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class dntklKdTreeHash;
class dntklLibBody;

/// A face of a library body; owns its facets and the vertices created through it.
class dntklLibFace : public dntklFace {
public:
    dntklLibFace(int id, dntklLibBody* body, dntklUserData userData);
    ~dntklLibFace() override;

    int Equals(const dntklEntity*) const override { return 0; }
    int InBox(const double*) const override { return 0; }
    double GetValue() const override { return 0.0; }
    /// Box of the facets; all zeros without facets.
    void GetBox(double* box) const override;

    /// The face's vertex within 1e-5 of the position, created when there is none.
    dntklLibVertex* AddVertex(double x, double y, double z, dntklUserData userData) override;
    /// A new facet; none when two of the vertices are the same object.
    dntklLibFacet* CreateFacet(dntklLibVertex* v1, dntklLibVertex* v2, dntklLibVertex* v3, int id,
                               dntklUserData userData);
    dntklLibFacet* CreateFacet(dntklVertex* v1, dntklVertex* v2, dntklVertex* v3, int id,
                               dntklUserData userData) override;
    /// Places for that many more facets at the end, empty until PlaceFacet fills them; the first's index.
    size_t AddFacetSlots(size_t count);
    /// Makes the facet of a place AddFacetSlots gave, on any thread (each place once); the corners are
    /// distinct library vertices, as CreateFacet takes them.
    dntklLibFacet* PlaceFacet(size_t slot, dntklLibVertex* v1, dntklLibVertex* v2, dntklLibVertex* v3, int id,
                              dntklUserData userData);
    int GetFacetCount() const override { return static_cast<int>(m_facets.size()); }
    /// Room for that many facets in all.
    void ReserveFacets(int count) { m_facets.reserve(static_cast<size_t>(std::max(count, 0))); }
    dntklLibFacet* GetFacet(int index) const override { return m_facets[index].get(); }
    int GetId() const override { return m_id; }
    dntklBody* GetBody() const override;
    dntklLibBody* GetLibBody() const { return m_body; }
    dntklLibFacet* FindFacet(int id) const override;
    dntklUserData GetUserData() const override { return m_userData; }
    void SetUserData(dntklUserData data) override { m_userData = data; }
    /// The user data the face was made with, which a facet of it has unless it was given other.
    dntklUserData GetFacetUserData() const { return m_facetUserData; }
    int GetSurfaceKind() const override { return m_surface.Kind; }
    int GetSurfaceTag() const override { return m_surface.Tag; }
    double GetSurfaceRadius() const override { return m_surface.Radius; }

    // A plain face has no section: these answer "nothing there" until a section face fills them in.
    void GetPlaneNormal(double*) const override {}
    void SetOuterLoop(dntklSectionLoop*) override {}
    void AddInnerLoop(dntklSectionLoop*) override {}
    int PrepareSection(double) override { return -1; }
    int MeasureSection(dntklProgressCallback, int, double) override { return -1; }
    int TriangulateSection(double) override { return -1; }
    dntklSectionLoop* GetOuterLoop() const override { return nullptr; }
    dntklSectionLoop* GetInnerLoop(int) const override { return nullptr; }
    void AttachFacetsToVertices() override {}
    void* GetExtension() const override { return nullptr; }
    void LocateInPlane(const double*, double&, double&) const override {}
    void SetPlaneOrigin(const double*, const double*) override {}

    int HasSurfaceData() const override { return m_surface.Filled; }
    int IsPlanar() const override { return m_surface.Kind == 1; }
    int GetSurfaceFlag() const override { return m_surface.SurfaceFlag; }
    void SetSurface(const dntklFaceSurface& surface) override { m_surface = surface; }
    const dntklFaceSurface& GetSurface() const { return m_surface; }
    int GetReferencePoint(const double* p, double* out) const override;
    double GetMeshSize() const override { return 0.0; }

    /// Lets the vertex merge forget what speeds up a run of merges (vertices merge as before): for a
    /// face whose corners have all been added, as its body's next face begins.
    void EndVertexRun();
    int GetVertexCount() const { return static_cast<int>(m_vertices.size()); }
    dntklLibVertex* GetVertex(int index) const { return m_vertices[index].get(); }
    /// Sets the selection flag of every facet.
    void SetSelected(int flag);
    /// Destroys the facet when it belongs to this face; 1 when it did.
    int RemoveFacet(dntklLibFacet* facet);
    /// Scales the radius of a surface with centre geometry.
    void ScaleRadius(double factor);
    /// Notes that a build has just given every facet the face has side i's edge from vertex i's chain.
    void NoteEdgesBuilt() { m_edgesBuilt = dntklEdgeWatch::Observe(); }
    /// Whether the edges a build gave the facets still hold at the edge watch's generation: then each
    /// facet that has all three edges has the ones its corners' chains give (a facet made since has none).
    bool EdgesBuiltHold(std::uint64_t generation) const { return m_edgesBuilt == generation; }
    /// Room for one facet's three edges, all none, which stays where it is while the face lives.
    dntkl3DEdge** AddEdgeRoom() {
        m_edgeRooms.push_back({nullptr, nullptr, nullptr});
        return m_edgeRooms.back().data();
    }

private:
    dntklVertexArray m_vertices;
    int m_id;
    std::vector<std::unique_ptr<dntklLibFacet>, dntklBulkAllocator<std::unique_ptr<dntklLibFacet>>> m_facets;
    dntklUserData m_userData;
    const dntklUserData m_facetUserData;
    dntklLibBody* m_body;
    std::unique_ptr<dntklKdTreeHash> m_vertexIndex;
    dntklFaceSurface m_surface;
    /// The edge watch's generation when a build last gave the facets their edges; none at first.
    std::uint64_t m_edgesBuilt = UINT64_MAX;
    /// The facets' edges, kept here rather than in every facet: only the routines that read them make
    /// them. Grown at its end, which moves no room.
    std::deque<std::array<dntkl3DEdge*, 3>> m_edgeRooms;
};

/// Calls fn(index, facet) for every facet of the faces (pointers to faces, plain or owning), the index
/// its place among them in face order, on up to `threads` threads, each taking the next contiguous
/// range of places in turn: without listing the facets first.
template <class Faces, class Fn>
void dntklForEachFacetInRanges(const Faces& faces, int threads, const Fn& fn) {
    std::vector<std::size_t> starts(faces.size() + 1, 0);
    for (std::size_t f = 0; f < faces.size(); ++f)
        starts[f + 1] = starts[f] + static_cast<std::size_t>(faces[f]->GetFacetCount());
    dntkl::InRangesInTurn(starts.back(), threads, [&](std::size_t begin, std::size_t end) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), begin);
        std::size_t f = static_cast<std::size_t>(after - starts.begin()) - 1;
        for (std::size_t i = begin; i < end; ++f)
            for (; i < end && i < starts[f + 1]; ++i)
                fn(i, faces[f]->GetFacet(static_cast<int>(i - starts[f])));
    });
}

/// Merges a new vertex through a vertex hash: the stored equal vertex, or the new one once stored.
/// Answers none (and stores nothing) for a position that lies outside every leaf.
dntklLibVertex* dntklMergeVertex(dntklKdTreeHash& index, dntklVertexArray& vertices, double x, double y,
                                 double z, dntklUserData userData);
