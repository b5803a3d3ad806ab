// Triangle facets of a library face with their derived quantities and analysis results.
#pragma once

#include "thickness/model/dntklEntity.h"
#include "thickness/model/dntklFacetDetails.h"
#include "thickness/model/dntklPtrList.h"

#include <memory>
#include <vector>

class dntkl3DEdge;
class dntklLibFace;
class dntklLibVertex;

/// Facet value codes besides a measured thickness of 0 or more.
inline constexpr double dntklNotAnalysed = -1.0;
inline constexpr double dntklNoOppositeWall = -2.0;
inline constexpr double dntklSliverFacet = -3.0;

/// A triangle of a face: vertices V1, V2, V3, neighbours, edges and results.
class dntklLibFacet : public dntklEntity {
public:
    dntklLibFacet(dntklLibVertex* v1, dntklLibVertex* v2, dntklLibVertex* v3, int id, dntklLibFace* face,
                  dntklUserData userData);
    ~dntklLibFacet() override;

    int Equals(const dntklEntity* other) const override;
    int InBox(const double* box) const override;
    double GetValue() const override { return m_thickness; }
    void GetBox(double* box) const override;

    dntklLibVertex* const* GetVertices() const { return m_vertices; }
    void GetNormal(double* out) const;
    const double* Normal() const { return m_normal; }
    /// Unit normal of (V3 - V2) x (V1 - V2); 0 and the normal unchanged for a degenerate facet.
    int ComputeNormal();
    /// Stores the triple normalised (a zero triple stays zero).
    void SetNormal(const double* normal);
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    dntklLibFace* GetFace() const { return m_face; }
    void SetOppositeFacet(dntklLibFacet* facet) { m_opposite = facet; }
    dntklLibFacet* GetOppositeFacet() const { return m_opposite; }
    dntklUserData GetUserData() const { return m_userData; }
    void SetUserData(dntklUserData data) { m_userData = data; }
    const dntklFacetDetails* GetDetails() const { return m_details.get(); }
    /// Replaces the detail record (none drops it).
    void SetDetails(std::unique_ptr<dntklFacetDetails> details) { m_details = std::move(details); }
    double GetArea() const;
    void GetCentroid(double* out) const;
    void GetAreaVector(double* out) const;
    /// 1 when the plane (point, normal) passes through the facet rather than along it.
    int CrossesPlane(const double* point, const double* normal);
    /// The facet sharing A and B, with its third vertex; none when there is none.
    dntklLibFacet* GetAdjacentFacetAndVertex(dntklLibVertex* a, dntklLibVertex* b,
                                             dntklLibVertex*& third) const;
    /// The first facet other than this one in the facet lists of both A and B.
    dntklLibFacet* FindAdjacentFacet(const dntklLibVertex* a, const dntklLibVertex* b) const;
    /// Neighbour i shares the edge opposite vertex i.
    dntklLibFacet* GetNeighbour(int index) const { return m_neighbours[index]; }
    int IsNeighbour(const dntklLibFacet* facet) const;
    int TouchesFace(const dntklLibFace* face) const;
    int GetVisitedMark() const { return m_visited; }
    void SetVisitedMark(int mark) { m_visited = mark; }
    int IsFaceBoundary() const;
    void SetValue(double value) { m_thickness = value; }
    void SetCode(unsigned char code) { m_code = code; }
    unsigned char GetCode() const { return m_code; }
    dntkl3DEdge* const* GetEdges() const { return m_edges; }
    void SetEdges(dntkl3DEdge* e0, dntkl3DEdge* e1, dntkl3DEdge* e2);
    /// Thickness in the caller's units before scale normalisation.
    double GetValueInUnits() const { return m_thickness / dntklGetScaleFactor(); }
    dntkl3DEdge* GetSharedEdge(const dntklLibFacet* other) const;
    dntklLibVertex* GetSharedVertex(const dntklLibFacet* other) const;
    int SetCornerFrame(const dntklLibFacet* other, int flag);
    void SetFrame(const double* cornerPoint, const double* normal);
    const double* CornerPoint() const { return m_cornerPoint; }
    int GetCornerRecordFlag() const { return m_cornerRecordFlag; }
    void SetCornerRecordFlag(int flag) { m_cornerRecordFlag = flag; }
    int GetCornerFlag() const { return m_cornerFlag; }
    void SetCornerFlag(int flag) { m_cornerFlag = flag; }

    /// Finds the three neighbours through the vertices' facet lists.
    void ComputeNeighbours();
    /// 1 when the longest edge squared over the area exceeds 60, or the normal is zero. The answer is
    /// kept until the normal is computed or set again; moving vertices without that keeps it.
    int IsSliver() const;
    int SharesFaceWith(const dntklLibFace* face) const;
    /// Appends every facet of the three vertices' facet lists.
    void CollectVertexNeighbours(dntklPtrList<dntklLibFacet>& list) const;
    int TouchesPlaneAtCoplanarFacet(const double* point, const double* normal);

    int GetSelected() const { return m_selected; }
    void SetSelected(int flag) { m_selected = flag; }
    double GetSphereCandidate() const { return m_sphereCandidate; }
    void SetSphereCandidate(double value) { m_sphereCandidate = value; }

private:
    int m_selected = 0;
    double m_sphereCandidate = -1.0;
    dntklLibFace* m_face;
    dntklLibFacet* m_opposite = nullptr;
    dntklLibFacet* m_neighbours[3] = {nullptr, nullptr, nullptr};
    dntklLibVertex* m_vertices[3];
    dntkl3DEdge* m_edges[3] = {nullptr, nullptr, nullptr};
    double m_normal[3] = {0.0, 0.0, 0.0};
    double m_cornerPoint[3] = {0.0, 0.0, 0.0};
    double m_thickness = dntklNotAnalysed;
    int m_id;
    dntklUserData m_userData;
    int MeasureSliver() const;

    std::unique_ptr<dntklFacetDetails> m_details;
    int m_visited = 0;
    unsigned char m_code = 85;
    int m_cornerFlag = 0;
    int m_cornerRecordFlag = 0;
    /// -1 until IsSliver has measured the facet's shape.
    mutable int m_sliver = -1;
};
