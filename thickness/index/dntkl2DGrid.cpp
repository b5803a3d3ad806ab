/*
 * Divides a rectangle of the section plane into square cells and files boundary items under them,
 * so that a box query reads just the cells near the box. The constructor fixes the origin, cell
 * size and counts, and FindCell turns coordinates into indices for the other methods. A rectangle
 * that cannot be divided leaves the grid without cells: adding and collecting then do nothing and
 * FindCell answers null. The cells keep plain pointers, so the items must outlive the grid.
 */
#include "thickness/index/dntkl2DGrid.h"

#include "thickness/model/dntklEdge.h"

#include <algorithm>
#include <cmath>

namespace {
/// A grid far larger than any section is refused rather than allocated.
constexpr double kMaxCells = 1e7;
} // namespace

// A rectangle 25.5 wide and 10 high gets cells of size 1: the width is raised to 26, giving 26
// columns and 10 rows.
dntkl2DGrid::dntkl2DGrid(const dntklRectangle& r) : m_rectangle(r) {
    double w = r.Corner(2).x - r.Corner(3).x;
    double h = r.Corner(2).y - r.Corner(1).y;
    const bool byHeight = h < w;
    const double size = 0.1 * (byHeight ? h : w);
    m_origin = r.Corner(0);
    // Written as a negation so that NaN is refused too; a rectangle without height or width also
    // ends here.
    if (!(size > 0.0) || !std::isfinite(size))
        return;
    // The longer side is raised to a whole number of cells.
    if (byHeight) {
        const double cells = std::ceil(w / size);
        if (cells != w / size)
            w = cells * size;
    } else {
        const double cells = std::ceil(h / size);
        if (cells != h / size)
            h = cells * size;
    }
    m_rectangle = dntklRectangle(m_origin, dntklPoint(m_origin.x + w, m_origin.y + h, 0.0));
    const double columns = std::ceil((m_rectangle.Corner(2).x - m_origin.x) / size);
    const double rows = std::ceil((m_rectangle.Corner(2).y - m_origin.y) / size);
    // Checked while still doubles, since the limit on the product also keeps both counts within
    // the range of int.
    if (!(columns >= 1.0 && rows >= 1.0 && columns * rows <= kMaxCells))
        return;
    m_cellSize = size;
    m_columns = static_cast<int>(columns);
    m_rows = static_cast<int>(rows);
    m_cells.reserve(static_cast<size_t>(m_columns) * m_rows);
    // Stored column by column: cell (i, j) lands at j + i * rows, the index AddEdgeItem, FindCell
    // and GetCell compute.
    for (int i = 0; i < m_columns; ++i)
        for (int j = 0; j < m_rows; ++j)
            m_cells.emplace_back(
                dntklRectangle({m_origin.x + i * size, m_origin.y + j * size, 0.0},
                               {m_origin.x + (i + 1) * size, m_origin.y + (j + 1) * size, 0.0}));
}

void dntkl2DGrid::AddItems(const std::vector<std::unique_ptr<dntklConcavePointOrEdge>>& items) {
    for (const auto& item : items) {
        if (item->IsEdge())
            AddEdgeItem(item.get());
        else
            AddPointItem(item.get());
    }
}

void dntkl2DGrid::AddPointItem(const dntklConcavePointOrEdge* item) {
    int column = 0, row = 0;
    if (dntkl2DCell* cell = FindCell(*item->GetPoint(), column, row))
        cell->AddItem(item);
}

void dntkl2DGrid::AddEdgeItem(const dntklConcavePointOrEdge* item) {
    if (m_cells.empty())
        return;
    const dntklEdge& edge = *item->GetEdge();
    const dntklRectangle bounds = edge.GetBoundingRectangle();
    int i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    FindCell(bounds.Corner(0), i0, j0);
    FindCell(bounds.Corner(2), i1, j1);
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) {
            dntkl2DCell& cell = m_cells[static_cast<size_t>(j) + static_cast<size_t>(i) * m_rows];
            // The bounding rectangle only gives candidates; a slanted edge misses many of them,
            // hence the test per cell.
            if (cell.GetRectangle().OverlapsSegment(edge))
                cell.AddItem(item);
        }
}

dntkl2DCell* dntkl2DGrid::FindCell(const dntklPoint& point, int& column, int& row) {
    if (m_cells.empty())
        return nullptr;
    auto index = [this](double offset, int count) {
        const double q = offset / m_cellSize;
        // Clamped before the conversion so that a far point stays defined.
        double i = std::trunc(std::clamp(q, -1.0, static_cast<double>(count) + 1.0));
        // A whole quotient is a border: 3.0 gives cell 2, 3.2 gives cell 3, and 0 stays in cell 0.
        if (q == i && i != 0.0)
            i -= 1.0;
        return std::clamp(static_cast<int>(i), 0, count - 1);
    };
    column = index(point.x - m_origin.x, m_columns);
    row = index(point.y - m_origin.y, m_rows);
    return &m_cells[static_cast<size_t>(row) + static_cast<size_t>(column) * m_rows];
}

dntkl2DCell* dntkl2DGrid::GetCell(int column, int row) {
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return nullptr;
    return &m_cells[static_cast<size_t>(row) + static_cast<size_t>(column) * m_rows];
}

void dntkl2DGrid::CollectInBox(const dntklRectangle& box,
                               std::vector<const dntklConcavePointOrEdge*>& items) {
    if (m_cells.empty())
        return;
    int i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    // FindCell clamps both corners, so GetCell cannot answer null in the loop below.
    FindCell(box.Corner(0), i0, j0);
    FindCell(box.Corner(2), i1, j1);
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j)
            for (const dntklConcavePointOrEdge* item : GetCell(i, j)->GetItems())
                items.push_back(item);
}
