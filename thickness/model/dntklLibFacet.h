// Triangle facets of a library face with their derived quantities and analysis results.
#pragma once

#include "thickness/model/dntklBlockStore.h"
#include "thickness/model/dntklFacet.h"
#include "thickness/model/dntklFacetDetails.h"
#include "thickness/model/dntklPtrList.h"

#include <atomic>
#include <cstdint>
#include <memory>

class dntkl3DEdge;
class dntklLibFace;
class dntklLibVertex;

/// Facet value codes besides a measured thickness of 0 or more.
inline constexpr double dntklNotAnalysed = -1.0;
inline constexpr double dntklNoOppositeWall = -2.0;
inline constexpr double dntklSliverFacet = -3.0;

/// Tells data derived from the mesh whether it still holds: every change of the kind watched, in any
/// body, moves the generation on once it has been observed. Changes and observations do not overlap: a
/// pass that observes changes nothing of that kind while it runs.
template <int Kind> class dntklChangeWatch {
public:
    /// The current generation; the next change moves it on.
    static std::uint64_t Observe() {
        s_observed.store(true, std::memory_order_relaxed);
        return s_generation.load(std::memory_order_relaxed);
    }
    /// Called before a change. Cheap while nothing observed the generation, as during a mesh build
    /// that makes a million facets and sets their normals on several threads.
    static void NoteChange() {
        if (s_observed.load(std::memory_order_relaxed)) {
            s_observed.store(false, std::memory_order_relaxed);
            s_generation.fetch_add(1, std::memory_order_relaxed);
        }
    }

private:
    static inline std::atomic<bool> s_observed{false};
    static inline std::atomic<std::uint64_t> s_generation{0};
};
/// Moves of a vertex and changes of a facet's normal (the ray grid's planes and boxes).
using dntklGeometryWatch = dntklChangeWatch<0>;
/// Facets made or destroyed and neighbours found again (the split of a run's facets into parts).
using dntklLinkWatch = dntklChangeWatch<1>;
/// Edges given to facets through SetEdges (the edges a build gave a face's facets, which hold until
/// then: a vertex's chain of edges only grows at its end, so the edge its corners' chain gives first
/// stays the same).
using dntklEdgeWatch = dntklChangeWatch<2>;
/// Facets listed at a vertex or taken off its list (the lists AddTriangles makes as it goes, which
/// BuildConnectivity keeps while no list changed and no facet was made or destroyed otherwise).
using dntklListWatch = dntklChangeWatch<3>;
/// Values other than -1 (what a reset leaves) set on vertices: a body whose vertices a reset left at -1
/// needs no other while none was set.
using dntklVertexValueWatch = dntklChangeWatch<4>;

/// A triangle of a face: vertices V1, V2, V3, neighbours, edges and results.
class dntklLibFacet final : public dntklFacet {
public:
    dntklLibFacet(dntklLibVertex* v1, dntklLibVertex* v2, dntklLibVertex* v3, int id, dntklLibFace* face,
                  dntklUserData userData);
    ~dntklLibFacet() override;

    int Equals(const dntklEntity* other) const override;
    int InBox(const double* box) const override;
    double GetValue() const override { return m_thickness; }
    void GetBox(double* box) const override;

    /// The vertices through the abstract interface, from the facet's side record (made on first use).
    dntklVertex* const* GetVertices() const override { return Extra().VertexSlots; }
    /// V1, V2, V3 as library vertices.
    dntklLibVertex* const* GetLibVertices() const { return m_vertices; }
    void GetNormal(double* out) const override;
    const double* Normal() const { return m_normal; }
    /// Unit normal of (V3 - V2) x (V1 - V2); 0 and the normal unchanged for a degenerate facet.
    int ComputeNormal() override;
    /// Stores the triple normalised (a zero triple stays zero).
    void SetNormal(const double* normal) override;
    int GetId() const override { return m_id; }
    dntklFace* GetFace() const override;
    dntklLibFace* GetLibFace() const { return m_face; }
    /// Keeps the facet when it is a library facet, else none.
    void SetOppositeFacet(dntklFacet* facet) override;
    void SetOppositeFacet(dntklLibFacet* facet) { m_opposite = facet; }
    dntklLibFacet* GetOppositeFacet() const override { return m_opposite; }
    /// Kept in the side record when it is not the user data the face was made with, which most
    /// facets take.
    dntklUserData GetUserData() const override;
    void SetUserData(dntklUserData data) override;
    const dntklFacetDetails* GetDetails() const override {
        const SideRecord* side = Side();
        return side ? side->Details.get() : nullptr;
    }
    /// Replaces the detail record (none drops it).
    void SetDetails(std::unique_ptr<dntklFacetDetails> details) {
        if (details)
            Extra().Details = std::move(details);
        else if (SideRecord* side = Side())
            side->Details.reset();
    }
    double GetArea() const override;
    void GetCentroid(double* out) const override;
    void GetAreaVector(double* out) const override;
    /// 1 when the plane (point, normal) passes through the facet rather than along it.
    int CrossesPlane(const double* point, const double* normal) override;
    /// The facet sharing A and B, with its third vertex; none when there is none.
    dntklLibFacet* GetAdjacentFacetAndVertex(dntklVertex* a, dntklVertex* b,
                                             dntklVertex*& third) const override;
    dntklLibFacet* GetAdjacentFacetAndVertex(dntklLibVertex* a, dntklLibVertex* b,
                                             dntklLibVertex*& third) const;
    /// The first facet other than this one in the facet lists of both A and B.
    dntklLibFacet* FindAdjacentFacet(const dntklVertex* a, const dntklVertex* b) const override;
    dntklLibFacet* FindAdjacentFacet(const dntklLibVertex* a, const dntklLibVertex* b) const;
    /// Neighbour i shares the edge opposite vertex i.
    dntklLibFacet* GetNeighbour(int index) const override {
        const std::int32_t steps = m_neighbourSteps[index];
        if (steps == FarNeighbour)
            return Side()->FarNeighbours[index];
        if (steps == 0)
            return nullptr;
        return reinterpret_cast<dntklLibFacet*>(reinterpret_cast<std::intptr_t>(this) +
                                                static_cast<std::intptr_t>(steps) * NeighbourStep);
    }
    int IsNeighbour(const dntklFacet* facet) const override;
    int TouchesFace(const dntklFace* face) const override;
    int GetVisitedMark() const override { return m_visited; }
    void SetVisitedMark(int mark) override { m_visited = mark; }
    /// Asks the processor for what a walk over the links reads of each neighbour (its mark and its own
    /// neighbours, which lie side by side), for a pass that takes the facets one after the other: the
    /// record is fetched ahead by the processor, but a neighbour a row of the mesh on is not.
    void PrefetchNeighbourLinks() const {
        for (int i = 0; i < 3; ++i)
            if (const dntklLibFacet* neighbour = GetNeighbour(i))
                __builtin_prefetch(&neighbour->m_visited);
    }
    int IsFaceBoundary() const override;
    void SetValue(double value) override { m_thickness = value; }
    void SetCode(unsigned char code) override { m_code = code; }
    unsigned char GetCode() const override { return m_code; }
    /// The edges, which the body builds on the first call that finds none (see EnsureEdges).
    dntkl3DEdge* const* GetEdges() const override { return m_edgeRoom ? m_edgeRoom : EdgesOnFirstRead(); }
    /// The three edge slots themselves, for a build that fills them in place, made (all none) when the
    /// facet has none: on one thread at a time unless HasEdgeSlots. What it writes is not a change the
    /// edge watch notes: it must be side i's edge that vertex i's chain gives first (as FindOrAddEdge
    /// finds or makes it).
    dntkl3DEdge** EdgeSlots();
    bool HasEdgeSlots() const { return m_edgeRoom != nullptr; }
    void SetEdges(dntkl3DEdge* e0, dntkl3DEdge* e1, dntkl3DEdge* e2) override;
    /// Thickness in the caller's units before scale normalisation.
    double GetValueInUnits() const override { return m_thickness / dntklGetScaleFactor(); }
    dntkl3DEdge* GetSharedEdge(const dntklFacet* other) const override;
    dntklVertex* GetSharedVertex(const dntklFacet* other) const override;
    dntklLibVertex* GetSharedVertex(const dntklLibFacet* other) const;
    int SetCornerFrame(const dntklFacet* other, int flag) override;
    void SetFrame(const double* cornerPoint, const double* normal) override;
    /// The corner point; the origin until a frame was set.
    const double* CornerPoint() const;
    int GetCornerRecordFlag() const override {
        const SideRecord* side = Side();
        return side ? side->CornerRecordFlag : 0;
    }
    void SetCornerRecordFlag(int flag) override {
        if (flag || Side())
            Extra().CornerRecordFlag = flag;
    }
    int GetCornerFlag() const override {
        const SideRecord* side = Side();
        return side ? side->CornerFlag : 0;
    }
    void SetCornerFlag(int flag) override {
        if (flag || Side())
            Extra().CornerFlag = flag;
    }
    /// Renumbers the facet.
    virtual void SetId(int id) { m_id = id; }

    DNTKL_STORED_IN_BLOCKS

    /// Finds the three neighbours through the vertices' facet lists.
    void ComputeNeighbours();
    /// The same while every vertex's facet list holds exactly the facets that use it, as right after
    /// the body attached its facets: then a facet of A's list is in B's list when B is one of its
    /// corners, which spares the walk through B's list.
    void ComputeNeighboursFromCompleteLists();
    /// Asks the processor for what ComputeNeighboursFromCompleteLists reads of the facets at the
    /// corners, for a pass that takes the facets one after the other: a corner's facets a row of the mesh
    /// on lie far ahead of them.
    void PrefetchCornerFacets() const;
    /// 1 when the longest edge squared over the area exceeds 60, or the normal is zero. The answer is
    /// kept until the normal is computed or set again; moving vertices without that keeps it.
    int IsSliver() const;
    int SharesFaceWith(const dntklLibFace* face) const;
    /// Distance from the centre to the opposite facet's triangle; -1 without an opposite facet.
    double DistanceToOpposite() const;
    /// 1 when the distance to the opposite facet lies strictly within 1e-5 of the value; 0 without one.
    int IsValueConsistent() const;
    /// Appends every facet of the three vertices' facet lists.
    void CollectVertexNeighbours(dntklPtrList<dntklLibFacet>& list) const;
    int TouchesPlaneAtCoplanarFacet(const double* point, const double* normal);

    /// 1 for any flag but 0.
    int GetSelected() const { return m_selected; }
    void SetSelected(int flag) { m_selected = flag != 0; }
    double GetSphereCandidate() const { return m_sphereCandidate; }
    void SetSphereCandidate(double value) { m_sphereCandidate = value; }

private:
    /// What few facets need: the detail record, the corner frame and flags, the vertices seen through
    /// the abstract interface, user data other than the face's and neighbours too far for the steps.
    /// A mesh has a million facets, and these would add a third to each; a facet makes its record when
    /// one of them is first set or the vertex slots are asked for.
    struct SideRecord {
        SideRecord(dntklLibVertex* const* vertices, dntklUserData userData);
        std::unique_ptr<dntklFacetDetails> Details;
        double CornerPoint[3] = {0.0, 0.0, 0.0};
        dntklVertex* VertexSlots[3];
        dntklUserData UserData;
        /// The neighbours too far from the facet for its steps (in practice none).
        std::unique_ptr<dntklLibFacet*[]> FarNeighbours;
        int CornerFlag = 0;
        int CornerRecordFlag = 0;

        DNTKL_STORED_IN_BLOCKS
    };
    /// The side record; none while the facet has none, or holds only its user data in m_side.
    SideRecord* Side() const {
        const std::uintptr_t word = m_side.load(std::memory_order_acquire);
        return word & UserDataTag ? nullptr : reinterpret_cast<SideRecord*>(word);
    }
    /// The side record, made when missing; several threads may ask for it at once.
    SideRecord& Extra() const;

    // What a ray pass reads and writes of every facet comes first, together, then what other passes
    // read; the small members sit together, where they leave no padding.
    dntklLibFace* m_face;
    dntklLibVertex* m_vertices[3];
    double m_normal[3] = {0.0, 0.0, 0.0};
    double m_thickness = dntklNotAnalysed;
    dntklLibFacet* m_opposite = nullptr;
    /// The side record's address, or user data of even value (a host's address, as a rule) with the
    /// low bit set: a host that gives every facet data of its own would otherwise make a record for
    /// every facet. 0 for neither.
    mutable std::atomic<std::uintptr_t> m_side{0};
    static constexpr std::uintptr_t UserDataTag = 1;
    /// The mark and, after the id, the neighbour steps lie side by side, on one line of the record, which
    /// PrefetchNeighbourLinks asks for.
    int m_visited = 0;
    int m_id;
    /// The neighbours as their distances from this facet in steps of 8 bytes (every facet lies on such
    /// a boundary), 0 for none; a neighbour farther than the steps reach is kept in the side record.
    /// The facets of a body lie within a few gigabytes of each other, and a pointer would take twice
    /// the room.
    std::int32_t m_neighbourSteps[3] = {0, 0, 0};
    unsigned char m_selected = 0;
    /// -1 until IsSliver has measured the facet's shape, then 0 or 1.
    mutable signed char m_sliver = -1;
    unsigned char m_code = 85;
    /// The face's room that holds the edges (dntklLibFace::AddEdgeRoom); none while none was made: a
    /// mesh's facets mostly never need edges, and three pointers would add a sixth to each.
    dntkl3DEdge** m_edgeRoom = nullptr;
    double m_sphereCandidate = -1.0;

    int MeasureSliver() const;
    /// GetEdges for a facet without a room: the body builds every facet's edges first.
    dntkl3DEdge* const* EdgesOnFirstRead() const;
    static constexpr std::int32_t FarNeighbour = INT32_MIN;
    static constexpr std::intptr_t NeighbourStep = 8;
    void SetNeighbour(int index, dntklLibFacet* facet);
};
