// The two-level grid (kind 1): a coarse grid whose occupied cells each hold a fine sub-grid of the
// same class. Rays walk the coarse cells and, inside an occupied one, the fine cells of its sub-grid.
#pragma once

#include "thickness/index/dntklUniformGrid.h"

#include <memory>
#include <vector>

class dntklTwoLevelGrid;

/// A cell of a two-level grid; an occupied top cell hands its facets to its own sub-grid.
class dntklTwoLevelCell : public dntklCell {
public:
    dntklTwoLevelCell(int i, int j, int k, dntklTwoLevelGrid* owner);
    ~dntklTwoLevelCell() override;

    dntklTwoLevelGrid* GetSubGrid() const { return m_subGrid.get(); }
    int HasSubGrid() const { return m_subGrid != nullptr; }
    dntklTwoLevelGrid* GetOwner() const { return m_owner; }
    /// Moves the facets into a new sub-grid over the box with cells of the size; 0 below the threshold.
    int Refine(dntklTwoLevelGrid* owner, int threshold, const double* box, double fineSize);

private:
    std::unique_ptr<dntklTwoLevelGrid> m_subGrid;
    dntklTwoLevelGrid* m_owner;
};

/// Grid kind 1. The same class serves as top level and as sub-grid.
class dntklTwoLevelGrid : public dntklGrid {
public:
    /// Top level over the body, sized so that about one cell in 3 f^3 / area holds a facet.
    dntklTwoLevelGrid(dntklLibBody* body, double fineCellSize);
    /// Sub-grid over the box with cells of size f.
    dntklTwoLevelGrid(dntklTwoLevelGrid* parent, const double* box, double f);
    ~dntklTwoLevelGrid() override;

    int GetType() const override { return dntklTwoLevelGridKind; }
    /// Gives every occupied top cell its sub-grid.
    void Finish() override;
    int IsValid() const override;
    void AddFacet(dntklLibFacet* facet) override;
    dntklLibFacet* RayCast(const double* origin, const double* dir, const dntklOperationParams* params,
                           double& squared, const dntklLibFacet* ignore) override;
    int IsSphereEmpty(const dntklLibFacet* facet, const double* point, const double* centre,
                      double& radius) override;
    double GetCellSize() const override { return m_cellSize; }
    /// Top cells at the point, each occupied one replaced by its sub-grid's cells there.
    void GetCellsAtPoint(const double* point, std::vector<dntklCell*>& cells) override;

    int CountX() const { return m_n[0]; }
    int CountY() const { return m_n[1]; }
    int CountZ() const { return m_n[2]; }
    double GetFineCellSize() const { return m_fineSize; }
    dntklTwoLevelGrid* GetParent() const { return m_parent; }
    dntklTwoLevelCell* CellAt(int i, int j, int k) const;
    void CellBox(const dntklCell* cell, double* box) const;

private:
    /// Cells of this grid alone at the point.
    void OwnCellsAtPoint(const double* point, std::vector<dntklCell*>& cells) const;
    /// Starts this grid's walk of the ray; the cells of its first step.
    void StartWalk(const double* origin, const double* dir, std::vector<dntklCell*>& cells);
    /// One step of this grid's walk; nothing once the ray has left the grid.
    void StepWalk(std::vector<dntklCell*>& cells);
    void ChooseNextCrossing();
    void SampleAtMidpoint(std::vector<dntklCell*>& cells);
    /// Appends the cells, each occupied one replaced by its sub-grid's first cells from the point.
    void Expand(const std::vector<dntklCell*>& cells, const double* entry, std::vector<dntklCell*>& out);
    void TestCell(const dntklCell* cell, const dntklLibFacet* ignore, double& best,
                  dntklLibFacet*& hit) const;

    dntklTwoLevelGrid* m_parent = nullptr;
    std::vector<dntklCell*> m_currentCells;
    int m_isSubGrid = 0;
    std::vector<std::unique_ptr<dntklTwoLevelCell>> m_cells;
    int m_n[3] = {0, 0, 0};
    int m_threshold = 1;
    double m_cellSize = 0.0;
    double m_fineSize = 0.0;
    double m_origin[3] = {0, 0, 0};
    double m_rayOrigin[3] = {0, 0, 0};
    double m_exitPoint[3] = {0, 0, 0};
    double m_rayDirection[3] = {0, 0, 0};
    double m_previousCrossing = 0.0;
    double m_nextCrossing = 0.0;
    double m_pending[3] = {1e9, 1e9, 1e9};
    double m_axisFlags[3] = {0, 0, 0};
    int m_planeIndex[3] = {-1, -1, -1};
};
