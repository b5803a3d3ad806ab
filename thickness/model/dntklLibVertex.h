// Mesh vertices and the mesh edges that join them.
#pragma once

#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklPtrList.h"
#include "thickness/model/dntklVertex.h"

#include <atomic>
#include <memory>
#include <vector>

class dntklLibVertex;

/// A mesh edge between two vertices; owned by the body.
class dntkl3DEdge final {
public:
    // Not polymorphic: a mesh has a million edges, and a table pointer would add a sixth to each.
    dntkl3DEdge(dntklLibVertex* first, dntklLibVertex* second) : First(first), Second(second) {}

    dntklLibVertex* First;
    dntklLibVertex* Second;
    /// Contact radius cached by one sphere search; -1 when not computed.
    double Candidate = -1.0;
    /// The next edge in the edge lists of the first and of the second vertex: a mesh has a million
    /// edges, and links of their own would cost twice the edges' size again.
    dntkl3DEdge* NextAtFirst = nullptr;
    dntkl3DEdge* NextAtSecond = nullptr;

    DNTKL_STORED_IN_BLOCKS
};

/// The facets that use a vertex, in the order they were attached: a compact array, since a mesh has
/// millions of such entries. Reading by index clamps like the library's list.
class dntklFacetRefs {
public:
    dntklFacetRefs() = default;
    /// The room a list takes for its first entry; it doubles when full.
    static constexpr int FirstRoom = 8;
    /// The bytes of that first room, which the block store serves.
    static constexpr std::size_t FirstRoomBytes = FirstRoom * sizeof(dntklLibFacet*);
    dntklFacetRefs(const dntklFacetRefs&) = delete;
    dntklFacetRefs& operator=(const dntklFacetRefs&) = delete;
    ~dntklFacetRefs() { Release(); }

    void Append(dntklLibFacet* facet);
    /// Removes the first entry holding the facet; 1 when there was one.
    int Remove(const dntklLibFacet* facet);
    void Clear() { Release(); }
    /// Room for that many entries in all, so that a list filled in one go is allocated once.
    void Reserve(int count);
    /// Takes the room (of a batch's chunk) when the list has none and the room is a block's size.
    void Adopt(dntklLibFacet** room, int count) {
        if (!m_items && count > 0 &&
            static_cast<std::size_t>(count) * sizeof(dntklLibFacet*) <= dntklBlockStore::MaxBlock) {
            m_items = room;
            m_capacity = count;
        }
    }
    int Contains(const dntklLibFacet* facet) const;
    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    /// The entry at the index clamped to the list; none for an empty list.
    dntklLibFacet* GetAt(int index) const;
    dntklLibFacet* const* begin() const { return m_items; }
    dntklLibFacet* const* end() const { return m_items + m_count; }

private:
    void Release();
    dntklLibFacet** m_items = nullptr;
    int m_count = 0;
    int m_capacity = 0;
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
    /// Kept in the side record unless it is 0: a body made without owner data gives its vertices none.
    dntklUserData GetUserData() const override { return m_side ? m_side->UserData : 0; }
    void SetUserData(dntklUserData data) override;
    int GetFacetCount() const override { return m_facets.GetCount(); }
    dntklLibFacet* GetFacet(int index) const override { return m_facets.GetAt(index); }
    const dntklFacetRefs& Facets() const { return m_facets; }
    /// Mean of the facets' normals, normalised; zero when they cancel.
    void GetMeanNormal(double* out) const override;
    /// Area-weighted thickness over the facets with a thickness above 1e-5; 0 when none.
    double GetWeightedThickness() const override;
    void SetValue(double value) override {
        if (value != -1.0)
            dntklVertexValueWatch::NoteChange();
        m_candidate = value;
    }
    /// SetValue for a pass in which several threads may set the same vertex to the same value.
    void SetValueShared(double value) {
        if (value != -1.0)
            dntklVertexValueWatch::NoteChange();
        std::atomic_ref<double>(m_candidate).store(value, std::memory_order_relaxed);
    }
    /// Candidate value in the caller's units before scale normalisation.
    double GetValueInUnits() const override { return m_candidate / dntklGetScaleFactor(); }
    /// The edge to the other vertex, created when missing; found is 1 when it existed.
    dntkl3DEdge* FindOrAddEdge(dntklLibVertex* other, int& found);
    /// The edge FindOrAddEdge would find, without adding one; none when there is none.
    dntkl3DEdge* FindEdge(const dntklLibVertex* other) const;
    /// As above; none, and found 0, when the other vertex is not a library vertex.
    dntkl3DEdge* FindOrAddEdge(dntklVertex* other, int& found) override;
    int GetFlag() const override { return m_flag; }
    void SetFlag(int flag) override { m_flag = flag; }

    void AttachFacet(dntklLibFacet* facet) {
        dntklListWatch::NoteChange();
        m_facets.Append(facet);
    }
    /// Room for that many facets in all.
    void ReserveFacets(int count) { m_facets.Reserve(count); }
    /// Room for a list that has none yet: `count` entries of a batch's chunk, which the list then
    /// holds until it needs more (nothing is given back for it). Nothing for a list that has room, or
    /// more entries than the block store serves blocks for.
    void OfferFacetRoom(dntklLibFacet** room, int count) { m_facets.Adopt(room, count); }
    /// Removes the facet's entry; nothing when it is not there.
    void DetachFacet(const dntklLibFacet* facet);
    void ClearFacets() {
        dntklListWatch::NoteChange();
        m_facets.Clear();
    }
    /// Appends to the edge list.
    void AttachEdge(dntkl3DEdge* edge);
    /// AttachEdge for a new edge that ends here and is in no chain yet, without looking for it first.
    void ChainNewEdge(dntkl3DEdge* edge);
    /// The edges attached: the chain's and those kept aside.
    int GetEdgeCount() const;
    void SetPosition(const double* position);
    /// Subtracts the offset from the position.
    void Translate(const double* offset);

    DNTKL_STORED_IN_BLOCKS

private:
    // What a pass reads of every corner, the position and the value, comes first, together.
    double m_position[3];
    double m_candidate = -1.0;
    dntklFacetRefs m_facets;
    /// The edge list: edges ending here are chained through their own links, first to last; an
    /// edge attached that does not end here, or a second time, is kept aside (it can never be found
    /// as an edge to another vertex). A mesh has half a million vertices: the chain's end and the
    /// count are found by walking it (a vertex has some six edges) rather than kept.
    dntkl3DEdge* m_firstEdge = nullptr;
    /// What few vertices have: user data, and edges kept aside. A host that gives its vertices data
    /// gives it to every vertex, and hardly any has an edge kept aside: the record is the data and a
    /// link, from the block store.
    struct SideRecord {
        dntklUserData UserData = 0;
        std::unique_ptr<dntklPtrList<dntkl3DEdge>> OtherEdges;

        DNTKL_STORED_IN_BLOCKS
    };
    std::unique_ptr<SideRecord> m_side;
    SideRecord& Side();
    int m_id;
    int m_flag = 0;
    /// The link after the edge in this vertex's chain.
    dntkl3DEdge*& NextEdge(dntkl3DEdge* edge) const {
        return edge->First == this ? edge->NextAtFirst : edge->NextAtSecond;
    }
};

/// Whether the vertex is the owner's (a body's or a face's) of its number: an owner numbers its vertices
/// from 0 as it makes them, and GetVertex gives each back by its number.
template <class Owner> bool dntklIsNumberedVertexOf(const Owner& owner, const dntklLibVertex* vertex) {
    // The owner's own count and list, called directly rather than through the interface: this is asked
    // for every corner of a mesh.
    const int id = vertex->GetId();
    return id >= 0 && id < owner.Owner::GetVertexCount() && owner.Owner::GetVertex(id) == vertex;
}
