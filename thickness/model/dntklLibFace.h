// Faces of a library body: their facets, their own merged vertices and the host surface they came from.
#pragma once

#include "thickness/model/dntklEntity.h"

#include <memory>
#include <vector>

class dntklKdTreeHash;
class dntklLibBody;
class dntklLibFacet;
class dntklLibVertex;

/// The analytic surface of the host face a library face was made from.
struct dntklFaceSurface {
    double Axis[3] = {-1.0, -1.0, -1.0};
    double Origin[3] = {-1.0, -1.0, -1.0};
    /// Radius of a cylinder or sphere, tube radius of a torus.
    double Radius = -1.0;
    /// -1 described by the axis line, 0 by the centre point, else the radius of the centre circle.
    double SpineRadius = -1.0;
    /// 0 another surface, 1 plane, 2 a surface with centre geometry.
    int Kind = 1;
    /// Faces of kind 2 with the same tag lie on the same surface.
    int Tag = -1;
    /// 1 when filled from a host face.
    int Filled = -1;
    int SurfaceFlag = -1;
};

/// A face of a library body; owns its facets and the vertices created through it.
class dntklLibFace : public dntklEntity {
public:
    dntklLibFace(int id, dntklLibBody* body, dntklUserData userData);
    ~dntklLibFace() override;

    int Equals(const dntklEntity*) const override { return 0; }
    int InBox(const double*) const override { return 0; }
    double GetValue() const override { return 0.0; }
    /// Box of the facets; all zeros without facets.
    void GetBox(double* box) const override;

    /// The face's vertex within 1e-5 of the position, created when there is none.
    dntklLibVertex* AddVertex(double x, double y, double z, dntklUserData userData);
    /// A new facet; none when two of the vertices are the same object.
    dntklLibFacet* CreateFacet(dntklLibVertex* v1, dntklLibVertex* v2, dntklLibVertex* v3, int id,
                               dntklUserData userData);
    int GetFacetCount() const { return static_cast<int>(m_facets.size()); }
    dntklLibFacet* GetFacet(int index) const { return m_facets[index].get(); }
    int GetId() const { return m_id; }
    dntklLibBody* GetBody() const { return m_body; }
    dntklLibFacet* FindFacet(int id) const;
    dntklUserData GetUserData() const { return m_userData; }
    void SetUserData(dntklUserData data) { m_userData = data; }
    int GetSurfaceKind() const { return m_surface.Kind; }
    int GetSurfaceTag() const { return m_surface.Tag; }
    double GetSurfaceRadius() const { return m_surface.Radius; }
    int HasSurfaceData() const { return m_surface.Filled; }
    int IsPlanar() const { return m_surface.Kind == 1; }
    int GetSurfaceFlag() const { return m_surface.SurfaceFlag; }
    void SetSurface(const dntklFaceSurface& surface) { m_surface = surface; }
    const dntklFaceSurface& GetSurface() const { return m_surface; }
    /// Nearest point of the surface's centre geometry to p; 0 when the surface has none.
    int GetReferencePoint(const double* p, double* out) const;

    int GetVertexCount() const { return static_cast<int>(m_vertices.size()); }
    dntklLibVertex* GetVertex(int index) const { return m_vertices[index].get(); }
    /// Sets the selection flag of every facet.
    void SetSelected(int flag);
    /// Destroys the facet when it belongs to this face; 1 when it did.
    int RemoveFacet(dntklLibFacet* facet);
    /// Scales the radius of a surface with centre geometry.
    void ScaleRadius(double factor);

private:
    std::vector<std::unique_ptr<dntklLibVertex>> m_vertices;
    int m_id;
    std::vector<std::unique_ptr<dntklLibFacet>> m_facets;
    dntklUserData m_userData;
    dntklLibBody* m_body;
    std::unique_ptr<dntklKdTreeHash> m_vertexIndex;
    dntklFaceSurface m_surface;
};

/// Merges a new vertex through a vertex hash: the stored equal vertex, or the new one once stored.
/// Answers none (and stores nothing) for a position that lies outside every leaf.
dntklLibVertex* dntklMergeVertex(dntklKdTreeHash& index,
                                 std::vector<std::unique_ptr<dntklLibVertex>>& vertices, double x, double y,
                                 double z, dntklUserData userData);
