// A library body: one closed triangle mesh with its faces, merged vertices, edges and search grids.
#pragma once

#include "thickness/model/dntklBlockStore.h"
#include "thickness/model/dntklBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklPtrList.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class dntklGrid;
struct dntklOperationParams;
struct dntklSession;

/// Per-facet routine handed to dntklRunOperation; the fourth argument is ignored.
using dntklOperationRoutine = int (*)(dntklSession** handle, dntklLibFacet* facet,
                                      dntklOperationParams* params, void* reserved);
class dntklVertexGrid;
class dntklLoopList;

/// Points (x, y, z each) and triangles (three point indices each) to be added to a body.
struct dntklTriangleSet {
    std::vector<double> Points;
    std::vector<int> Triangles;
};

/// The unit the library analyses; owns faces, vertices, edges and grids.
class dntklLibBody : public dntklBody {
public:
    /// The facets of a body in face order. A pass lists them on each run: a large list given back is
    /// kept for the next one rather than unmapped, whose pages would be cleared again on every run.
    /// Sized without clearing, since the threads that list the facets write every entry.
    using FacetList = std::vector<dntklLibFacet*, dntklUntouchedAllocator<dntklLibFacet*>>;

    dntklLibBody(int id, dntklUserData userData);
    ~dntklLibBody() override;

    int Equals(const dntklEntity*) const override { return 0; }
    int InBox(const double*) const override { return 0; }
    double GetValue() const override { return 0.0; }
    /// Cached union of the faces' boxes; all zeros without faces. Not refreshed when facets change.
    void GetBox(double* box) const override;

    dntklLibFace* CreateFace(int id, dntklUserData userData) override;
    /// The vertex added first among the body's vertices within 1e-5 of the point on every axis, or a new
    /// one there; none for a point the body cannot keep (a coordinate not a number, or beyond 1e12).
    /// A vertex moved since it was added is looked for where it was added and compared where it is.
    dntklLibVertex* AddVertex(double x, double y, double z, dntklUserData userData) override;
    int GetFaceCount() const override { return static_cast<int>(m_faces.size()); }
    dntklLibFace* GetFace(int index) const override { return m_faces[index].get(); }
    int GetId() const override { return m_id; }
    dntklLibFace* FindFace(int faceId) const override;
    dntklUserData GetUserData() const override { return m_userData; }
    void SetUserData(dntklUserData data) override { m_userData = data; }
    /// Writes the body as ASCII STL (".stl"), XML session (".xml"), point (".pt") or value (".val")
    /// file by the path's ending; always 0. Nothing is written for another ending or a file that
    /// cannot be opened.
    int WriteFile(const char* path) override;
    /// Writes the faces' facets as ASCII STL, corners reversed and normals negated.
    void WriteStl(const char* path) override;
    /// Normalises the normal, cuts the current grid and makes section faces of the loops; the grid's
    /// answer, -1 without a grid that cuts.
    int CutSection(const double* point, double* normal) override;
    dntklSectionFace* CreateSectionFace() override;
    int GetSectionFaceCount() const override { return static_cast<int>(m_sectionFaces.size()); }
    dntklSectionFace* GetSectionFace(int index) const override { return m_sectionFaces[index].get(); }
    void ClearSections() override;
    /// One section face per outer loop with its holes; islands become faces of later passes. Takes
    /// every loop out of the list.
    void BuildSectionFaces(const double* normal, dntklLoopList& loops);
    void BuildKdTreeGrid() override;
    int CastRay(const double* origin, double* direction, double* hitPoint) override;
    dntklLibFacet* FindFacetAt(const double* centre, double& radius) override;
    /// Vertex facet lists, neighbours and edges, on a thread per processor. The lists AddTriangles made
    /// as it went are kept where nothing else changed a list, or made or destroyed a facet, since.
    void BuildConnectivity() override;
    /// The same on up to `threads` threads: the same lists, neighbours and edges, in the same order.
    void BuildConnectivity(int threads);
    void AlignWith(const dntklBody& other) override;
    void AddEdge(dntkl3DEdge* edge) override;
    /// The edges from each corner to the next (corner 2 to corner 0 last) into `edges`, each found
    /// at its first vertex or made and added.
    void FindOrAddEdges(dntklLibVertex* const* corners, dntkl3DEdge** edges);
    /// Builds the edges first where they do not hold (see EnsureEdges).
    int GetEdgeCount() const;
    int GetVertexCount() const override { return static_cast<int>(m_vertices.size()); }
    dntklLibVertex* GetVertex(int index) const override { return m_vertices[index].get(); }
    /// The body's vertices' positions, three doubles each by their numbers, where the vertex index keeps
    /// them, when every vertex is still where it was added (see dntklVertexGrid::HoldsInPlace); else
    /// none. They stay while no vertex moves, though they move when vertices are added.
    const double* PositionsInPlace(int threads) const;
    /// The same without the check, for a caller that made it and saw no vertex move since.
    const double* PositionsChecked() const;
    void BuildNeighbourhoodGrid() override;
    /// Nothing before the neighbourhood grid exists.
    void GetFacetsNear(const double* point, dntklPtrList<dntklFacet>& facets) const override;
    /// The body owns the copy until the results are reset.
    void AddCornerRecord(const dntklCornerRecord& record) override;
    int GetCornerRecordCount() const { return m_cornerRecords.GetCount(); }
    void GetCornerRecord(int facetId, double* point, double* normal) const override;

    /// Adds one face made of the triangles, corners reversed, scaled by scale; answers the facets made.
    /// The corners merge into vertices as AddVertex would merge them one by one in triangle order. While
    /// the vertices' facet lists are those BuildConnectivity would make, each new facet is listed at its
    /// corners as it is made, which keeps them so.
    int AddTriangles(const dntklTriangleSet& triangles, double scale);
    /// The same on up to `threads` threads (the other takes one per processor): the same facets,
    /// vertices and lists.
    int AddTriangles(const dntklTriangleSet& triangles, double scale, int threads);
    /// Sets every facet's edges, adding those missing; the facets are searched on up to `threads` threads
    /// and the missing edges added on this one, in facet order.
    void BuildEdges(int threads = 1);
    /// BuildEdges unless it ran since the last facet was made or destroyed, neighbours found again or
    /// edges given through SetEdges.
    /// The edges are derived from the corners alone, and only the sphere and corner routines read them:
    /// neither the mesh build nor the connectivity makes them (a million-facet mesh has one and a half
    /// million), and the first reader builds them. Several threads may ask at once.
    void EnsureEdges(int threads = 1) const;
    /// What the pass that finds the edges can measure of the facets on its way: each facet's longest
    /// edge (an entry per facet), and the box of all their corners, joined in facet order (no box when
    /// there are no facets or a corner is not a number).
    struct FacetMeasures {
        double* Longest = nullptr;
        bool HasBox = false;
        double Box[6] = {};
    };
    /// BuildEdges over the list AllFacets gives; with `neighboursFirst` each facet finds its neighbours
    /// from its corners' complete facet lists first, in the same pass, and, where `measures` is given,
    /// is measured; without `edges` the pass does only that. A facet keeps the edges a build gave its
    /// face while they hold (EdgesBuiltHold).
    void BuildEdges(const FacetList& facets, int threads, bool neighboursFirst = false,
                    FacetMeasures* measures = nullptr, bool edges = true);
    int GetTotalFacetCount() const;
    /// Facets whose distance to their opposite facet is not strictly within the tolerance of their
    /// value; facets without an opposite facet are not counted.
    int CountValueMismatches(double tolerance) const;
    /// Mean longest edge of the facets; 0 for a body without facets.
    double GetMeanFacetSize() const;
    double GetTotalArea() const;
    /// Mean position of the body's own vertices; the origin when it has none.
    void GetCentroid(double* out) const;
    void Translate(const double* offset);
    /// Grid kind a per-facet routine runs on: the uniform grid for the ray routines, else the k-d tree grid.
    static int GridKindFor(dntklOperationRoutine routine);
    /// Makes the first grid of the kind current (1), or a new one (0).
    int SelectGrid(double cellSize, int kind);
    /// Whether a grid of the kind was built already (SelectGrid then takes it, whatever the size).
    int HasGrid(int kind) const;
    /// Makes a grid of the kind current, filling a new one with every facet and reporting progress;
    /// a uniform grid is filled on up to `threads` threads, into the same cells.
    void BuildGridForRun(double cellSize, int kind, dntklProgressCallback progress, int& cancel,
                         int threads = 1);
    dntklGrid* GetCurrentGrid() const { return m_currentGrid; }
    int IsGridValid() const;
    void DeleteCurrentGrid();
    void DeleteGrids();
    /// Unselects every facet, on up to `threads` threads.
    void ClearSelection(int threads = 1);
    /// Values -1, marks cleared, details and corner records dropped; geometry and grids stay. The
    /// facets are taken on up to `threads` threads.
    void ResetResults(int threads = 1);
    /// What ResetResults resets but the facets and their corners' values (the corner records), for a
    /// run that resets each facet with ResetFacetResults as it measures it; answers whether the
    /// corners' values are -1 already (no value but -1 was set on a vertex since the last reset of
    /// them all), so that the run leaves them. From the call on, they count as reset.
    bool ResetResultsButFacets();
    /// ResetResults for one facet, and with corners its corners' values; `shared` where other threads
    /// may reset the same corners meanwhile.
    static void ResetFacetResults(dntklLibFacet* facet, bool shared, bool corners = true);
    /// Every facet of the faces in face order, listed on up to `threads` threads.
    FacetList AllFacets(int threads = 1) const;
    /// Scales the cached box; nothing when no box was cached.
    void ScaleBox(double factor);
    /// Reads an STL (".stl", ".STL") or XML session (".xml") file into the body; 1 when the body was
    /// filled (the XML reader: when the file ended with its session tag), else 0.
    int ReadFile(const char* path, double scale);
    /// Writes the body's result record at the file's position, dividing lengths by the scale factor.
    int WriteBinary(std::FILE* file, double scale, int kindCode);
    /// Reads a result record into the body; facet ids continue from the counters. 0, with the body
    /// unchanged, when the record is short, damaged or names entries it does not hold.
    int ReadBinary(std::FILE* file, int kindCode, int& facetCounter, int& sectionCounter);

private:
    /// The chunks the body's facets, vertices, edges and lists were made in side by side; first, so
    /// that it ends after everything made in them.
    dntklBlockStore::Batches m_batches;
    std::vector<std::unique_ptr<dntklGrid>> m_grids;
    int m_id;
    dntklUserData m_userData;
    dntklGrid* m_currentGrid = nullptr;
    std::vector<std::unique_ptr<dntklLibFace>> m_faces;
    std::vector<std::unique_ptr<dntklSectionFace>> m_sectionFaces;
    std::unique_ptr<dntklVertexGrid> m_vertexIndex;
    dntklVertexArray m_vertices;
    /// The number of edges the body owns, and those of them it deletes at its end: the ones made outside
    /// the chunks of its batches (or any), which end with their chunks. A mesh has one and a half edges
    /// per triangle, nearly all made in a batch.
    std::size_t m_edgeCount = 0;
    std::vector<dntkl3DEdge*> m_looseEdges;
    /// The generations of dntklLinkWatch and dntklEdgeWatch at which BuildEdges last ran over every
    /// facet, and the lock of the first readers.
    mutable std::optional<std::pair<std::uint64_t, std::uint64_t>> m_edgesBuiltAt;
    mutable std::mutex m_edgeLock;
    /// Counts the edges as the body's, and keeps those it deletes.
    void OwnEdges(dntkl3DEdge* const* edges, std::size_t count);
    mutable std::optional<std::vector<double>> m_box;
    /// The mean facet size and the box BuildConnectivity took on its way through the facets, and what
    /// they hold for: the generations of the positions and of the facets (no vertex moved, no facet made
    /// or destroyed since) and the number of facets. The box is the one GetBox makes while every face
    /// has facets and no section face has any.
    struct MeasuredMesh {
        std::uint64_t Geometry;
        std::uint64_t Links;
        std::size_t Facets;
        double Mean;
        bool HasBox;
        double Box[6];
    };
    std::optional<MeasuredMesh> m_measured;
    /// The generation of dntklVertexValueWatch at which a reset set every vertex's value to -1.
    std::optional<std::uint64_t> m_verticesReset;
    /// Whether the measures BuildConnectivity took still hold.
    bool MeasuresHold() const;
    /// When every vertex's facet list held each facet that uses it once, in the order of AllFacets
    /// (as BuildConnectivity lists them): the generations of the facets and of the lists then. The lists
    /// still hold so while neither moved on since: no facet was made or destroyed and no list changed,
    /// in any body.
    struct ListedMesh {
        std::uint64_t Links;
        std::uint64_t Lists;
    };
    std::optional<ListedMesh> m_listed;
    bool ListsHold() const;
    /// Notes that the lists hold as BuildConnectivity lists them, as of now.
    void NoteListsHold();
    /// Each vertex's facet list made anew from the facets in order, on up to `threads` threads.
    void ListFacetsAtVertices(const FacetList& facets, int threads);
    /// Notes that every face's facets have the edges their corners' chains give, as BuildEdges leaves
    /// them over the list AllFacets gives.
    void NoteEdgesBuilt();
    std::unique_ptr<dntklGrid> m_neighbourhoodGrid;
    int m_neighbourhoodBuilt = 0;
    /// Corner records in the order they were added; the store below owns them.
    dntklPtrList<dntklCornerRecord> m_cornerRecords;
    std::vector<std::unique_ptr<dntklCornerRecord>> m_cornerRecordStore;
    void ClearCornerRecords();
    dntklLibVertex* MergeVertex(const double* point, dntklUserData userData);
    int ReadStl(const char* path, double scale);
    int ReadBinaryStl(std::FILE* file, double scale);
    int ReadXml(const char* path);
};
