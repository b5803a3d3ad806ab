// A uniform grid of square cells over a rectangle in the plane of a section; its cells list the
// boundary items (edges and concave points) of the section loops that pass through them.
#pragma once

#include "thickness/index/dntklRectangle.h"

#include <memory>
#include <vector>

class dntklConcavePointOrEdge;

/// One square cell: the items registered in it (not owned) and its rectangle.
class dntkl2DCell {
public:
    explicit dntkl2DCell(const dntklRectangle& rectangle) : m_rectangle(rectangle) {}
    virtual ~dntkl2DCell() = default;

    void AddItem(const dntklConcavePointOrEdge* item) { m_items.push_back(item); }
    const std::vector<const dntklConcavePointOrEdge*>& GetItems() const { return m_items; }
    const dntklRectangle& GetRectangle() const { return m_rectangle; }

private:
    std::vector<const dntklConcavePointOrEdge*> m_items;
    dntklRectangle m_rectangle;
};

/// Cell (i, j) covers x from origin.x + i size to origin.x + (i + 1) size, y likewise with j.
class dntkl2DGrid {
public:
    /// Cells of a tenth of the rectangle's smaller side; the other side rounded up to whole cells.
    explicit dntkl2DGrid(const dntklRectangle& rectangle);
    virtual ~dntkl2DGrid() = default;

    double GetCellSize() const { return m_cellSize; }
    int GetColumnCount() const { return m_columns; }
    int GetRowCount() const { return m_rows; }
    const dntklRectangle& GetRectangle() const { return m_rectangle; }

    /// Registers each item: an edge in every cell it passes through, a point in its cell.
    void AddItems(const std::vector<std::unique_ptr<dntklConcavePointOrEdge>>& items);
    void AddPointItem(const dntklConcavePointOrEdge* item);
    void AddEdgeItem(const dntklConcavePointOrEdge* item);
    /// The cell of the point, clamped to the grid; a point on a border belongs to the lower cell.
    dntkl2DCell* FindCell(const dntklPoint& point, int& column, int& row);
    /// None when the column or row is not below its count.
    dntkl2DCell* GetCell(int column, int row);
    /// Appends the items of every cell between the cells of the box's corners 0 and 2, once per cell.
    void CollectInBox(const dntklRectangle& box, std::vector<const dntklConcavePointOrEdge*>& items);

private:
    std::vector<dntkl2DCell> m_cells;
    double m_cellSize = 0.0;
    int m_columns = 0;
    int m_rows = 0;
    dntklPoint m_origin;
    dntklRectangle m_rectangle;
};
