// A library body: one closed triangle mesh with its faces, merged vertices, edges and search grids.
#pragma once

#include "thickness/model/dntklEntity.h"
#include "thickness/model/dntklPtrList.h"

#include <memory>
#include <optional>
#include <vector>

class dntkl3DEdge;
class dntklGrid;
class dntklKdTreeHash;
class dntklLibFace;
class dntklLibFacet;
class dntklLibVertex;

/// Progress callback: stage 0 to 3 and a count; answering 0 asks for cancellation.
using dntklProgressCallback = int (*)(int stage, int count);

/// Points (x, y, z each) and triangles (three point indices each) to be added to a body.
struct dntklTriangleSet {
    std::vector<double> Points;
    std::vector<int> Triangles;
};

/// Where the corner pass measures a facet from.
struct dntklCornerRecord {
    double Point[3] = {0, 0, 0};
    double Normal[3] = {0, 0, 0};
    int FacetId = -1;
};

/// The unit the library analyses; owns faces, vertices, edges and grids.
class dntklLibBody : public dntklEntity {
public:
    dntklLibBody(int id, dntklUserData userData);
    ~dntklLibBody() override;

    int Equals(const dntklEntity*) const override { return 0; }
    int InBox(const double*) const override { return 0; }
    double GetValue() const override { return 0.0; }
    /// Cached union of the faces' boxes; all zeros without faces. Not refreshed when facets change.
    void GetBox(double* box) const override;

    dntklLibFace* CreateFace(int id, dntklUserData userData);
    /// The body's vertex within 1e-5 of the position, created when there is none.
    dntklLibVertex* AddVertex(double x, double y, double z, dntklUserData userData);
    int GetFaceCount() const { return static_cast<int>(m_faces.size()); }
    dntklLibFace* GetFace(int index) const { return m_faces[index].get(); }
    int GetId() const { return m_id; }
    /// The first face with the id; none when the body has no such face.
    dntklLibFace* FindFace(int faceId) const;
    dntklUserData GetUserData() const { return m_userData; }
    void SetUserData(dntklUserData data) { m_userData = data; }
    /// Body files are not written by this build of the library: answers 0 and writes nothing.
    int WriteFile(const char* path) { return 0; }
    /// Section cuts are not built by this build of the library: answers -1.
    int CutSection(const double* point, double* normal) { return -1; }
    /// This build of the library makes no section faces.
    int GetSectionFaceCount() const { return 0; }
    /// Builds (once) and selects the k-d tree grid over every facet.
    void BuildKdTreeGrid();
    /// Last facet the ray meets through the current grid; 1 with the hit point.
    int CastRay(const double* origin, double* direction, double* hitPoint);
    /// Facet nearest to centre within radius through the current grid.
    dntklLibFacet* FindFacetAt(const double* centre, double& radius);
    /// Vertex facet lists, facet neighbours and mesh edges; building twice changes nothing.
    void BuildConnectivity();
    /// Moves this body so that its vertex centroid matches the other's.
    void AlignWith(const dntklLibBody& other);
    /// Takes ownership of a mesh edge.
    void AddEdge(dntkl3DEdge* edge);
    int GetEdgeCount() const { return static_cast<int>(m_edges.size()); }
    int GetVertexCount() const { return static_cast<int>(m_vertices.size()); }
    dntklLibVertex* GetVertex(int index) const { return m_vertices[index].get(); }
    void BuildNeighbourhoodGrid();
    /// Appends the facets of the neighbourhood grid's cells at the point; nothing before the grid exists.
    void GetFacetsNear(const double* point, std::vector<dntklLibFacet*>& facets) const;
    /// Keeps a copy of the record; the body owns it until the results are reset.
    void AddCornerRecord(const dntklCornerRecord& record);
    int GetCornerRecordCount() const { return m_cornerRecords.GetCount(); }
    void GetCornerRecord(int facetId, double* point, double* normal) const;

    /// Adds one face made of the triangles, corners reversed, scaled by scale; answers the facets made.
    int AddTriangles(const dntklTriangleSet& triangles, double scale);
    void BuildEdges();
    int GetTotalFacetCount() const;
    /// Mean longest edge of the facets; 0 for a body without facets.
    double GetMeanFacetSize() const;
    double GetTotalArea() const;
    /// Mean position of the body's own vertices; the origin when it has none.
    void GetCentroid(double* out) const;
    void Translate(const double* offset);
    /// Makes the first grid of the kind current (1), or a new one (0).
    int SelectGrid(double cellSize, int kind);
    /// Makes a grid of the kind current, filling a new one with every facet and reporting progress.
    void BuildGridForRun(double cellSize, int kind, dntklProgressCallback progress, int& cancel);
    dntklGrid* GetCurrentGrid() const { return m_currentGrid; }
    int IsGridValid() const;
    void DeleteCurrentGrid();
    void DeleteGrids();
    void ClearSelection();
    /// Values -1, marks cleared, details and corner records dropped; geometry and grids stay.
    void ResetResults();
    /// Scales the cached box; nothing when no box was cached.
    void ScaleBox(double factor);
    /// Body files are not read by this build of the library: answers 0.
    int ReadFile(const char* path, double scale) { return 0; }

private:
    std::vector<std::unique_ptr<dntklGrid>> m_grids;
    int m_id;
    dntklUserData m_userData;
    dntklGrid* m_currentGrid = nullptr;
    std::vector<std::unique_ptr<dntklLibFace>> m_faces;
    std::unique_ptr<dntklKdTreeHash> m_vertexIndex;
    std::vector<std::unique_ptr<dntklLibVertex>> m_vertices;
    std::vector<std::unique_ptr<dntkl3DEdge>> m_edges;
    mutable std::optional<std::vector<double>> m_box;
    std::unique_ptr<dntklGrid> m_neighbourhoodGrid;
    int m_neighbourhoodBuilt = 0;
    /// Owned records; the list itself never owns what it points to.
    dntklPtrList<dntklCornerRecord> m_cornerRecords;
    void ClearCornerRecords();
};
