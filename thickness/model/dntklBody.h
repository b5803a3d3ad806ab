// The abstract body: one triangle mesh with its faces, vertices, edges, grids and corner records.
#pragma once

#include "thickness/model/dntklEntity.h"
#include "thickness/model/dntklPtrList.h"

class dntkl3DEdge;
class dntklFace;
class dntklFacet;
class dntklSectionFace;
class dntklVertex;

/// Where the corner pass measures a facet from.
struct dntklCornerRecord {
    double Point[3] = {0, 0, 0};
    double Normal[3] = {0, 0, 0};
    int FacetId = -1;
};

/// The unit the library analyses.
class dntklBody : public dntklEntity {
public:
    virtual dntklFace* CreateFace(int id, dntklUserData userData) = 0;
    /// The body's vertex within 1e-5 of the position, created when there is none.
    virtual dntklVertex* AddVertex(double x, double y, double z, dntklUserData userData) = 0;
    virtual int GetFaceCount() const = 0;
    virtual dntklFace* GetFace(int index) const = 0;
    virtual int GetId() const = 0;
    /// The first face with the id; none when the body has no such face.
    virtual dntklFace* FindFace(int faceId) const = 0;
    virtual dntklUserData GetUserData() const = 0;
    virtual void SetUserData(dntklUserData data) = 0;
    /// Writes the body to a file chosen by the path's ending; always 0.
    virtual int WriteFile(const char* path) = 0;
    /// Cuts the body with the plane into section faces; the grid's answer, -1 when there is none.
    virtual int CutSection(const double* point, double* normal) = 0;
    virtual dntklSectionFace* CreateSectionFace() = 0;
    virtual int GetSectionFaceCount() const = 0;
    virtual dntklSectionFace* GetSectionFace(int index) const = 0;
    /// Resets the results and drops every section face.
    virtual void ClearSections() = 0;
    /// Builds (once) and selects the k-d tree grid over every facet.
    virtual void BuildKdTreeGrid() = 0;
    /// Last facet the ray meets through the current grid; 1 with the hit point.
    virtual int CastRay(const double* origin, double* direction, double* hitPoint) = 0;
    /// Facet nearest to centre within radius through the current grid.
    virtual dntklFacet* FindFacetAt(const double* centre, double& radius) = 0;
    /// Vertex facet lists, facet neighbours and mesh edges; building twice changes nothing.
    virtual void BuildConnectivity() = 0;
    /// Moves this body so that its vertex centroid matches the other's.
    virtual void AlignWith(const dntklBody& other) = 0;
    /// Takes ownership of a mesh edge.
    virtual void AddEdge(dntkl3DEdge* edge) = 0;
    virtual int GetVertexCount() const = 0;
    virtual dntklVertex* GetVertex(int index) const = 0;
    virtual void BuildNeighbourhoodGrid() = 0;
    /// Appends the facets of the neighbourhood grid's cells at the point, once per cell.
    virtual void GetFacetsNear(const double* point, dntklPtrList<dntklFacet>& facets) const = 0;
    /// Writes the body as an ASCII STL file; a body that cannot does nothing.
    virtual void WriteStl(const char*) {}
    /// Keeps a copy of the record.
    virtual void AddCornerRecord(const dntklCornerRecord& record) = 0;
    /// Point and normal of the first record of the facet; nothing written when there is none.
    virtual void GetCornerRecord(int facetId, double* point, double* normal) const = 0;
};
