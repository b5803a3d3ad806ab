// The uniform grid (kind 0): equal cubic cells over the body's box, walked cell by cell by rays.
#pragma once

#include "thickness/index/dntklGrid.h"
#include "thickness/model/dntklBlockStore.h"

#include <memory>
#include <vector>

/// One cell: the facets whose triangles overlap it.
class dntklCell {
public:
    dntklCell(int i, int j, int k) : I(i), J(j), K(k) {}
    virtual ~dntklCell() = default;

    virtual void AddFacet(dntklLibFacet* facet) { m_facets.push_back(facet); }
    virtual int GetCount() const { return static_cast<int>(m_facets.size()); }
    virtual dntklLibFacet* GetFacet(int index) const { return m_facets[index]; }
    virtual void Clear() { decltype(m_facets)().swap(m_facets); }
    virtual int IsEmpty() const { return m_facets.empty(); }

    int I, J, K;
    /// Visited flag of one sphere query.
    int Mark = 0;

    DNTKL_STORED_IN_BLOCKS

private:
    std::vector<dntklLibFacet*, dntklBulkAllocator<dntklLibFacet*>> m_facets;
};

/// Grid kind 0, for the ray-firing operations.
class dntklUniformGrid : public dntklGrid {
public:
    /// Cells over the body's box; at most about 200000 of them.
    dntklUniformGrid(dntklLibBody* body, double cellSize);

    int GetType() const override { return dntklUniformGridKind; }
    void Finish() override {}
    int IsValid() const override;
    void AddFacet(dntklLibFacet* facet) override;
    dntklLibFacet* RayCast(const double* origin, const double* dir, const dntklOperationParams* params,
                           double& squared, const dntklLibFacet* ignore) override;
    int IsSphereEmpty(const dntklLibFacet* facet, const double* point, const double* centre,
                      double& radius) override;
    double GetCellSize() const override { return m_cellSize; }
    void GetCellsAtPoint(const double* point, std::vector<dntklCell*>& cells) override;

    int CountX() const { return m_nx; }
    int CountY() const { return m_ny; }
    int CountZ() const { return m_nz; }

private:
    dntklCell* CellAt(int i, int j, int k) const;
    void CellBox(const dntklCell* cell, double* box) const;
    /// Axis of the smallest pending crossing (ties go to the later axis).
    void ChooseNextCrossing();
    /// Ray parameter at which the ray meets the axis's plane of the given index.
    double PlaneCrossing(int axis, int index) const;
    void TestCell(const dntklCell* cell, const dntklLibFacet* ignore, double& best,
                  dntklLibFacet*& hit) const;

    std::vector<std::unique_ptr<dntklCell>, dntklBulkAllocator<std::unique_ptr<dntklCell>>> m_cells;
    int m_nx = 0, m_ny = 0, m_nz = 0;
    double m_cellSize = 0.0;
    double m_origin[3] = {0, 0, 0};
    // Traversal state of the ray being cast.
    double m_rayOrigin[3] = {0, 0, 0};
    double m_rayDirection[3] = {0, 0, 0};
    double m_previousCrossing = 0.0;
    double m_nextCrossing = 0.0;
    double m_pending[3] = {1e9, 1e9, 1e9};
    double m_axisFlags[3] = {0, 0, 0};
    int m_planeIndex[3] = {-1, -1, -1};
    /// Cells of the ray's current sample, kept between rays to spare an allocation per ray.
    std::vector<dntklCell*> m_working;
};
