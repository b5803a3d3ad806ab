// The binary space-partitioning tree behind the vertex hash and the k-d tree grid.
#pragma once

#include "thickness/index/dntklGrid.h"
#include "thickness/model/dntklPtrList.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class dntklEntity;

/// A node covering a box; leaves list entities and split across their longest axis when too full.
class kdTree : public dntklGrid {
public:
    kdTree() = default;
    ~kdTree() override = default;

    int GetType() const override { return dntklKdTreeKind; }

    /// Destroys both children.
    virtual void DeleteChildren();
    /// Appends every leaf whose region accepts the entity.
    virtual void CollectLeaves(const dntklEntity* entity, std::vector<kdTree*>& leaves);
    /// Whether the entity belongs to this node's region.
    virtual int Accepts(const dntklEntity* entity) const = 0;
    /// Whether a leaf must split now.
    virtual int ShouldSplit() const = 0;
    /// Creates the two child nodes.
    virtual void CreateChildren() = 0;
    /// The two halves of this node's box across its longest axis.
    virtual void ComputeChildBoxes(double* boxA, double* boxB) const;
    /// The halves of this node's box across x, y or z.
    virtual void SplitX(double* boxA, double* boxB) const { SplitAxis(0, boxA, boxB); }
    virtual void SplitY(double* boxA, double* boxB) const { SplitAxis(1, boxA, boxB); }
    virtual void SplitZ(double* boxA, double* boxB) const { SplitAxis(2, boxA, boxB); }
    /// 0, 1 or 2: the axis to split; ties never pick the earlier axis.
    static int LongestAxis(double dx, double dy, double dz);

    /// Stores the entity here or in the children that accept it; 0 when none did.
    int Insert(dntklEntity* entity);
    /// Makes this leaf an inner node and hands its entities to the children.
    void Subdivide();
    /// The first entity of this leaf that equals the given one, or none.
    dntklEntity* FindEqual(const dntklEntity* entity) const;
    int ContainsEqual(const dntklEntity* entity) const { return FindEqual(entity) != nullptr; }
    int Depth() const;
    int IsLeaf() const { return !m_left && !m_right; }
    void SetLeafCapacity(int count) { m_leafCapacity = count; }
    void SetBox(const double* box);
    const double* Box() const { return m_box; }
    kdTree* Left() const { return m_left.get(); }
    kdTree* Right() const { return m_right.get(); }
    kdTree* Parent() const { return m_parent; }
    const dntklPtrList<dntklEntity>& Entities() const { return m_entities; }
    int IsListEmpty() const { return m_entities.IsEmpty(); }
    int IsEmpty() const { return IsLeaf() && m_entities.IsEmpty(); }

    DNTKL_STORED_IN_BLOCKS

protected:
    /// Halves the box across the axis at the midpoint.
    void SplitAxis(int axis, double* boxA, double* boxB) const;

    std::unique_ptr<kdTree> m_left;
    std::unique_ptr<kdTree> m_right;
    kdTree* m_parent = nullptr;
    int m_isSplit = 0;
    double m_box[6] = {0, 0, 0, 0, 0, 0};
    int m_leafCapacity = 20;
    dntklPtrList<dntklEntity> m_entities;
};

/// Spatial hash that finds coincident vertices while a mesh is built; not a facet index.
class dntklKdTreeHash : public kdTree {
public:
    /// Covers +-1e12 on every axis; leaves smaller than minimumEdge cubed never split.
    explicit dntklKdTreeHash(double minimumEdge);

    void Finish() override {}
    void AddFacet(dntklLibFacet*) override {}
    dntklLibFacet* RayCast(const double*, const double*, const dntklOperationParams*, double&,
                           const dntklLibFacet*) override {
        return nullptr;
    }
    int IsSphereEmpty(const dntklLibFacet*, const double*, const double*, double&) override { return 0; }

    int Accepts(const dntklEntity* entity) const override;
    int ShouldSplit() const override;
    void CreateChildren() override;
    void ComputeChildBoxes(double* boxA, double* boxB) const override;

    /// The leaves CollectLeaves gives for a vertex at the point, in the same order. Meshes add their
    /// vertices in runs of neighbours, so the search starts from the deepest node of the previous
    /// answer's path that no leaf outside it can share the point with; and a mesh names each corner
    /// several times, so the leaves of a point already asked for are kept and only the ones split
    /// since are searched again (nodes are never removed, a split leaf's region is its children's).
    void CollectLeavesAt(const double* point, std::vector<kdTree*>& leaves);
    /// Makes room for remembering the leaves of that many more points at once, rather than by doubling.
    void ReserveKnownPoints(size_t count);
    /// Drops what the searches remember (the known points' leaves, the last paths): it only speeds up
    /// a run of searches among neighbours, and a mesh's face is merged in one run, after which the
    /// table would keep some hundred bytes per vertex for nothing. Later searches find the same leaves.
    void ForgetSearches();
    /// The first vertex of the leaf within 1e-5 of the point on every axis (the vertex Equals test).
    static dntklEntity* FindEqualAt(const kdTree& leaf, const double* point);

private:
    struct ChildTag {};
    dntklKdTreeHash(ChildTag, double minimumVolume, int leafCapacity);
    void CollectFrom(kdTree* node, const double* point, std::vector<kdTree*>& path,
                     std::vector<kdTree*>& leaves);
    void CollectFromHint(const double* point, std::vector<kdTree*>& leaves);
    /// The leaves below top that accept the point, in depth-first order, starting from the path.
    void CollectBelow(kdTree* top, std::vector<kdTree*>& path, const double* point,
                      std::vector<kdTree*>& leaves);

    double m_minimumVolume;
    /// Leaves found for points asked for before, by the exact bits of the point: an open-addressed
    /// table, half full at most.
    struct KnownPoint {
        static constexpr int Capacity = 4;
        std::uint64_t Bits[3];
        kdTree* Leaves[Capacity];
        /// 0 a free slot; -1 a point whose leaves are too many to keep.
        int Count = 0;
    };
    /// A node of the depth-first search: entered (0), left child done (1), both done (2).
    struct SearchFrame {
        kdTree* Node;
        int Stage;
        bool OnPath;
    };
    /// What the searches remember; only the root has it, the tree has a node per few vertices.
    struct SearchState {
        /// Root-to-leaf path of the last search's first leaf.
        std::vector<kdTree*> LastPath;
        /// Root-to-leaf paths below the children of nodes where a search took both ways, by child.
        std::unordered_map<const kdTree*, std::vector<kdTree*>> ForkPaths;
        std::vector<KnownPoint, dntklBulkAllocator<KnownPoint>> Known;
        size_t KnownCount = 0;
        std::vector<kdTree*> ScratchPath;
        std::vector<SearchFrame> Stack;
    };
    std::unique_ptr<SearchState> m_search;
    KnownPoint* FindKnown(const std::uint64_t* bits);
    void Remember(const std::uint64_t* bits, const std::vector<kdTree*>& leaves);
    KnownPoint* FreeSlot(const std::uint64_t* bits);
};
