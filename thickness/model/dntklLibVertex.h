// Mesh vertices and the mesh edges that join them.
#pragma once

#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklPtrList.h"
#include "thickness/model/dntklVertex.h"

#include <memory>
#include <vector>

class dntklLibVertex;

/// A mesh edge between two vertices; owned by the body's edge list.
class dntkl3DEdge {
public:
    dntkl3DEdge(dntklLibVertex* first, dntklLibVertex* second) : First(first), Second(second) {}
    virtual ~dntkl3DEdge() = default;

    dntklLibVertex* First;
    dntklLibVertex* Second;
    /// Contact radius cached by one sphere search; -1 when not computed.
    double Candidate = -1.0;

    DNTKL_STORED_IN_BLOCKS
};

/// The vertices a body or face owns.
using dntklVertexArray =
    std::vector<std::unique_ptr<dntklLibVertex>, dntklBulkAllocator<std::unique_ptr<dntklLibVertex>>>;

/// A mesh vertex with the facets and edges that use it.
class dntklLibVertex final : public dntklVertex {
public:
    dntklLibVertex(double x, double y, double z, int id, dntklUserData userData);

    int Equals(const dntklEntity* other) const override;
    int InBox(const double* box) const override;
    double GetValue() const override { return m_candidate; }
    void GetBox(double* box) const override;

    int GetId() const override { return m_id; }
    /// Writes the position into a raw triple.
    void GetPosition(double* out) const override;
    /// The position as a raw triple.
    const double* Position() const { return m_position; }
    dntklUserData GetUserData() const override { return m_userData; }
    void SetUserData(dntklUserData data) override { m_userData = data; }
    int GetFacetCount() const override { return m_facets.GetCount(); }
    /// Moves the facet list's cursor, so reading in increasing index order is linear.
    dntklLibFacet* GetFacet(int index) const override { return m_facets.GetAt(index); }
    const dntklPtrList<dntklLibFacet>& Facets() const { return m_facets; }
    /// Mean of the facets' normals, normalised; zero when they cancel.
    void GetMeanNormal(double* out) const override;
    /// Area-weighted thickness over the facets with a thickness above 1e-5; 0 when none.
    double GetWeightedThickness() const override;
    void SetValue(double value) override { m_candidate = value; }
    /// Candidate value in the caller's units before scale normalisation.
    double GetValueInUnits() const override { return m_candidate / dntklGetScaleFactor(); }
    /// The edge to the other vertex, created when missing; found is 1 when it existed.
    dntkl3DEdge* FindOrAddEdge(dntklLibVertex* other, int& found);
    /// As above; none, and found 0, when the other vertex is not a library vertex.
    dntkl3DEdge* FindOrAddEdge(dntklVertex* other, int& found) override;
    int GetFlag() const override { return m_flag; }
    void SetFlag(int flag) override { m_flag = flag; }

    void AttachFacet(dntklLibFacet* facet) { m_facets.Append(facet); }
    /// Removes the facet's entry; nothing when it is not there.
    void DetachFacet(const dntklLibFacet* facet);
    void ClearFacets() { m_facets.Clear(); }
    void AttachEdge(dntkl3DEdge* edge) { m_edges.Append(edge); }
    int GetEdgeCount() const { return m_edges.GetCount(); }
    void SetPosition(const double* position);
    /// Subtracts the offset from the position.
    void Translate(const double* offset);

    DNTKL_STORED_IN_BLOCKS

private:
    int m_id;
    double m_position[3];
    dntklUserData m_userData;
    // Indexed reads move the cursor, which is no observable state of the vertex.
    mutable dntklPtrList<dntklLibFacet> m_facets;
    dntklPtrList<dntkl3DEdge> m_edges;
    double m_candidate = -1.0;
    int m_flag = 0;
};
