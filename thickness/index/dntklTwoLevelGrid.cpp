/*
 * Indexes facets in coarse cells, with fine sub-grids inside the occupied ones, and answers ray
 * and sphere queries from them. Facets are added first, then Finish refines the occupied cells.
 * Each grid follows a ray with its own walk state: StartWalk finds the first cells, StepWalk the
 * next, Expand goes down into sub-grids, and RayCast returns to the parent when a sub-grid runs
 * out. That state sits in the grid objects, so one grid handles one ray at a time. A grid whose
 * constructor returned early has no cells and reports nothing.
 */
#include "thickness/index/dntklTwoLevelGrid.h"

#include "thickness/index/dntklCellSearch.h"
#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMaxTopCells = 50000.0;
constexpr double kMaxFineCells = 150000.0;
} // namespace

dntklTwoLevelCell::dntklTwoLevelCell(int i, int j, int k, dntklTwoLevelGrid* owner)
    : dntklCell(i, j, k), m_owner(owner) {}

// Defined here because deleting the sub-grid needs the complete grid type, which the header
// declares only after the cell.
dntklTwoLevelCell::~dntklTwoLevelCell() = default;

int dntklTwoLevelCell::Refine(dntklTwoLevelGrid* owner, int threshold, const double* box, double fineSize) {
    if (GetCount() < threshold)
        return 0;
    m_subGrid = std::make_unique<dntklTwoLevelGrid>(owner, box, fineSize);
    // Each facet is filed again under the fine cells it meets; the cell's own list may be cleared
    // only after this loop has read it.
    for (int f = 0; f < GetCount(); ++f)
        m_subGrid->AddFacet(GetFacet(f));
    Clear();
    return 1;
}

dntklTwoLevelGrid::dntklTwoLevelGrid(dntklLibBody* body, double fineCellSize) : m_fineSize(fineCellSize) {
    if (!body || !(fineCellSize > 0.0))
        return;
    const double area = body->GetTotalArea();
    if (!(area > 0.0))
        return;
    double box[6];
    body->GetBox(box);
    const double d[3] = {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
    const double f = fineCellSize;
    // With volume V and area A, about V/s^3 coarse cells plus A/s^2 occupied ones of (s/f)^3 fine
    // cells each are needed; this s makes that sum smallest. A cube of side 10 with A = 600 and f
    // = 1 gives s = 5^0.25 = 1.495, so 7 cells per axis.
    double s = std::pow(3.0 * d[0] * d[1] * d[2] * f * f * f / area, 0.25);
    if (!(s > 0.0))
        return;
    double counts[3];
    for (int a = 0; a < 3; ++a)
        counts[a] = std::ceil(d[a] / s);
    if (counts[0] * counts[1] * counts[2] > kMaxTopCells) {
        // Spreads the limit over the box volume; rounding up per axis can still end slightly above
        // it.
        s = std::cbrt(d[0] * d[1] * d[2] / kMaxTopCells);
        for (int a = 0; a < 3; ++a)
            counts[a] = std::ceil(d[a] / s);
    }
    // A flat box has no cells (the grid is not valid).
    for (double c : counts)
        if (!(c >= 1.0 && c <= kMaxTopCells))
            return;
    m_cellSize = s;
    std::copy(box, box + 3, m_origin);
    for (int a = 0; a < 3; ++a)
        m_n[a] = static_cast<int>(counts[a]);
    m_cells.reserve(static_cast<size_t>(m_n[0]) * m_n[1] * m_n[2]);
    for (int i = 0; i < m_n[0]; ++i)
        for (int j = 0; j < m_n[1]; ++j)
            for (int k = 0; k < m_n[2]; ++k)
                m_cells.push_back(std::make_unique<dntklTwoLevelCell>(i, j, k, this));
}

dntklTwoLevelGrid::dntklTwoLevelGrid(dntklTwoLevelGrid* parent, const double* box, double f)
    : m_parent(parent), m_isSubGrid(1), m_cellSize(f), m_fineSize(f) {
    std::copy(box, box + 3, m_origin);
    if (!(f > 0.0))
        return;
    for (int a = 0; a < 3; ++a) {
        // Checked as a double before the cast, so a NaN or a count too large for an int is never
        // converted.
        const double c = std::ceil((box[a + 3] - box[a]) / f);
        if (!(c >= 1.0 && c <= kMaxFineCells))
            return;
        m_n[a] = static_cast<int>(c);
    }
    if (static_cast<double>(m_n[0]) * m_n[1] * m_n[2] > kMaxFineCells) {
        m_n[0] = m_n[1] = m_n[2] = 0;
        return;
    }
    m_cells.reserve(static_cast<size_t>(m_n[0]) * m_n[1] * m_n[2]);
    for (int i = 0; i < m_n[0]; ++i)
        for (int j = 0; j < m_n[1]; ++j)
            for (int k = 0; k < m_n[2]; ++k)
                m_cells.push_back(std::make_unique<dntklTwoLevelCell>(i, j, k, this));
}

dntklTwoLevelGrid::~dntklTwoLevelGrid() = default;

int dntklTwoLevelGrid::IsValid() const {
    return !m_cells.empty() && m_n[0] && m_n[1] && m_n[2] && m_cellSize > 0.0;
}

dntklTwoLevelCell* dntklTwoLevelGrid::CellAt(int i, int j, int k) const {
    // The constructors push cells with k running fastest, and this index must match: with counts
    // 2, 3, 4, cell (1,2,3) is (1*3+2)*4+3 = 23, the last of 24.
    return m_cells[(static_cast<size_t>(i) * m_n[1] + j) * m_n[2] + k].get();
}

void dntklTwoLevelGrid::CellBox(const dntklCell* cell, double* box) const {
    dntklCellBoxAt(cell, m_origin, m_cellSize, box);
}

void dntklTwoLevelGrid::AddFacet(dntklLibFacet* facet) {
    if (!IsValid())
        return;
    double box[6];
    facet->GetBox(box);
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        // The range is one cell wider on each side, and the triangle test below drops the surplus:
        // with cells of 1 from 0, a facet from 1.2 to 2.7 tries cells 0 to 4. The clamps leave lo
        // above hi for a facet well outside the grid, so the loops do not run.
        const double low = std::floor((box[a] - m_origin[a]) / m_cellSize) - 1.0;
        const double high = std::ceil((box[a + 3] - m_origin[a]) / m_cellSize) + 1.0;
        lo[a] = static_cast<int>(std::clamp(low, 0.0, static_cast<double>(m_n[a])));
        hi[a] = static_cast<int>(std::clamp(high, -1.0, static_cast<double>(m_n[a] - 1)));
    }
    dntklLibVertex* const* v = facet->GetLibVertices();
    for (int i = lo[0]; i <= hi[0]; ++i)
        for (int j = lo[1]; j <= hi[1]; ++j)
            for (int k = lo[2]; k <= hi[2]; ++k) {
                dntklTwoLevelCell* cell = CellAt(i, j, k);
                double cellBox[6];
                CellBox(cell, cellBox);
                if (!dntkl::TriangleMeetsBox(cellBox, v[0]->Position(), v[1]->Position(), v[2]->Position()))
                    continue;
                if (cell->HasSubGrid())
                    cell->GetSubGrid()->AddFacet(facet);
                else
                    cell->AddFacet(facet);
            }
}

void dntklTwoLevelGrid::Finish() {
    if (!IsValid() || m_isSubGrid)
        return;
    double occupied = 0.0;
    for (const auto& cell : m_cells)
        if (cell->GetCount() > m_threshold)
            occupied += 1.0;
    const double s = m_cellSize;
    double f = m_fineSize;
    // Coarsens the fine cells until the estimate fits the limit: 100 counted cells with s = 10 and
    // f = 0.1 would need 100 million, so f becomes cbrt(100000/150000) = 0.874. With no counted
    // cell f stays as it is.
    if (occupied * std::ceil(std::pow(s / f, 3.0)) > kMaxFineCells)
        f = std::cbrt(occupied * s * s * s / kMaxFineCells);
    // Every cell with a facet is refined, also one that the count above left out.
    for (auto& cell : m_cells) {
        double box[6];
        CellBox(cell.get(), box);
        cell->Refine(this, m_threshold, box, f);
    }
}

void dntklTwoLevelGrid::OwnCellsAtPoint(const double* point, std::vector<dntklCell*>& cells) const {
    if (!IsValid())
        return;
    // An axis can give two indices, so a point can yield up to eight cells; an axis that gives
    // none ends the search with nothing added.
    int chosen[3][2];
    int chosenCount[3];
    for (int a = 0; a < 3; ++a)
        if (!(chosenCount[a] = dntklCellIndicesAt((point[a] - m_origin[a]) / m_cellSize, m_n[a], chosen[a])))
            return;
    for (int i = 0; i < chosenCount[0]; ++i)
        for (int j = 0; j < chosenCount[1]; ++j)
            for (int k = 0; k < chosenCount[2]; ++k)
                cells.push_back(CellAt(chosen[0][i], chosen[1][j], chosen[2][k]));
}

void dntklTwoLevelGrid::GetCellsAtPoint(const double* point, std::vector<dntklCell*>& cells) {
    std::vector<dntklCell*> top;
    OwnCellsAtPoint(point, top);
    for (dntklCell* cell : top) {
        auto* twoLevel = static_cast<dntklTwoLevelCell*>(cell);
        if (twoLevel->HasSubGrid())
            twoLevel->GetSubGrid()->OwnCellsAtPoint(point, cells);
        else
            cells.push_back(cell);
    }
}

void dntklTwoLevelGrid::ChooseNextCrossing() {
    // The flag tells the next StepWalk which axis to move on to its following plane.
    const int axis = dntklNextCrossingAxis(m_pending);
    m_axisFlags[axis] = 1.0;
    m_nextCrossing = m_pending[axis];
}

void dntklTwoLevelGrid::SampleAtMidpoint(std::vector<dntklCell*>& cells) {
    double p[3];
    // The middle of the interval between two crossings lies inside a cell rather than on its face.
    // With cells of 1, a ray along +x from 0.5 crosses at t = 0.5 and 1.5, and is sampled at x =
    // 0.75 and then 1.5.
    const double t = (m_previousCrossing + m_nextCrossing) / 2.0;
    for (int a = 0; a < 3; ++a)
        p[a] = m_rayOrigin[a] + m_rayDirection[a] * t;
    m_previousCrossing = m_nextCrossing;
    OwnCellsAtPoint(p, cells);
}

void dntklTwoLevelGrid::StartWalk(const double* origin, const double* dir, std::vector<dntklCell*>& cells) {
    std::copy(origin, origin + 3, m_rayOrigin);
    std::copy(dir, dir + 3, m_rayDirection);
    m_previousCrossing = m_nextCrossing = 0.0;
    for (int a = 0; a < 3; ++a) {
        m_axisFlags[a] = 0.0;
        // An axis the ray barely moves along keeps this far value, which also avoids dividing by a
        // direction near zero.
        m_pending[a] = 1e9;
        m_planeIndex[a] = -1;
        if (std::fabs(dir[a]) > dntklDirectionTolerance) {
            const double u = (origin[a] - m_origin[a]) / m_cellSize;
            const double index = dir[a] > 0.0 ? std::ceil(u) : std::floor(u);
            // Planes are numbered from 0 to the cell count; the clamp leaves room beyond both
            // ends, so StepWalk can still tell that the ray is outside.
            m_planeIndex[a] = static_cast<int>(std::clamp(index, -2.0, m_n[a] + 2.0));
            m_pending[a] = -(m_rayOrigin[a] - (m_origin[a] + m_planeIndex[a] * m_cellSize)) / dir[a];
        }
    }
    ChooseNextCrossing();
    SampleAtMidpoint(cells);
}

void dntklTwoLevelGrid::StepWalk(std::vector<dntklCell*>& cells) {
    // Stored before the test for leaving the grid, since Expand uses this point as the start of
    // the walk in the next sub-grid.
    for (int a = 0; a < 3; ++a)
        m_exitPoint[a] = m_rayOrigin[a] + m_rayDirection[a] * m_nextCrossing;
    for (int a = 0; a < 3; ++a)
        if (m_axisFlags[a] != 0.0 && (m_planeIndex[a] > m_n[a] || m_planeIndex[a] < 0))
            return;
    for (int a = 0; a < 3; ++a) {
        if (m_axisFlags[a] == 0.0)
            continue;
        m_planeIndex[a] += m_rayDirection[a] > 0.0 ? 1 : -1;
        m_pending[a] = -(m_rayOrigin[a] - (m_origin[a] + m_planeIndex[a] * m_cellSize)) / m_rayDirection[a];
        m_axisFlags[a] = 0.0;
        // One axis moves per step. When two planes are crossed at the same t, the second takes a
        // step of its own with an interval of zero length.
        break;
    }
    ChooseNextCrossing();
    SampleAtMidpoint(cells);
}

void dntklTwoLevelGrid::Expand(const std::vector<dntklCell*>& cells, const double* entry,
                               std::vector<dntklCell*>& out) {
    for (dntklCell* cell : cells) {
        auto* twoLevel = static_cast<dntklTwoLevelCell*>(cell);
        // The sub-grid measures its t from the entry point, not from the start of the query, so
        // crossings of different grids cannot be compared.
        if (twoLevel->HasSubGrid())
            twoLevel->GetSubGrid()->StartWalk(entry, m_rayDirection, out);
        else
            out.push_back(cell);
    }
}

void dntklTwoLevelGrid::TestCell(const dntklCell* cell, const dntklLibFacet* ignore, double& best,
                                 dntklLibFacet*& hit) const {
    double box[6];
    // The box comes from the grid that owns the cell, while the ray is that of the grid RayCast
    // was called on, so distances from different sub-grids share one origin.
    static_cast<const dntklTwoLevelCell*>(cell)->GetOwner()->CellBox(cell, box);
    for (int f = 0; f < cell->GetCount(); ++f) {
        dntklLibFacet* facet = cell->GetFacet(f);
        if (facet == ignore)
            continue;
        const double* n = facet->Normal();
        double c[3];
        facet->GetCentroid(c);
        double t = 0.0;
        const double offset = -(n[0] * c[0] + n[1] * c[1] + n[2] * c[2]);
        if (!dntkl::RayPlaneParameter(m_rayOrigin, m_rayDirection, n, offset, t))
            continue;
        double h[3];
        for (int a = 0; a < 3; ++a)
            h[a] = m_rayOrigin[a] + t * m_rayDirection[a];
        // A facet is listed in each cell it meets; a hit counts only in a cell whose box contains
        // it.
        if (!dntkl::IsPointInBox(h, box))
            continue;
        dntklLibVertex* const* v = facet->GetLibVertices();
        if (!dntkl::IsPointInTriangleByEdges(h, v[0]->Position(), v[1]->Position(), v[2]->Position(), n))
            continue;
        const double d[3] = {h[0] - m_rayOrigin[0], h[1] - m_rayOrigin[1], h[2] - m_rayOrigin[2]};
        const double squared = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        // The strict comparison keeps the first facet found when two are equally far.
        if (squared < best) {
            best = squared;
            hit = facet;
        }
    }
}

dntklLibFacet* dntklTwoLevelGrid::RayCast(const double* origin, const double* dir,
                                          const dntklOperationParams*, double& squared,
                                          const dntklLibFacet* ignore) {
    // Also the search limit: a hit at a squared distance of 1e9 or more, about 31623 in length, is
    // not reported.
    squared = 1e9;
    if (!IsValid())
        return nullptr;
    // The working lists belong to this query, so two grids may be queried at once.
    std::vector<dntklCell*> first, working, stepped, copy;
    StartWalk(origin, dir, first);
    Expand(first, origin, working);
    m_currentCells = working;

    dntklLibFacet* hit = nullptr;
    // The walk does not stop at a hit but goes on until no cells are left; TestCell keeps the
    // nearest.
    while (!working.empty()) {
        for (const dntklCell* cell : working)
            TestCell(cell, ignore, squared, hit);
        working.clear();
        copy = m_currentCells;
        // Every current cell advances the grid that owns it by one step.
        for (dntklCell* cell : copy) {
            dntklTwoLevelGrid* grid = static_cast<dntklTwoLevelCell*>(cell)->GetOwner();
            stepped.clear();
            grid->StepWalk(stepped);
            if (!stepped.empty()) {
                grid->Expand(stepped, grid->m_exitPoint, working);
            } else if (dntklTwoLevelGrid* parent = grid->m_parent) {
                // The sub-grid has no further cells, so its parent moves on one coarse step and
                // the walk enters whatever lies there.
                parent->StepWalk(stepped);
                parent->Expand(stepped, parent->m_exitPoint, working);
            }
        }
        m_currentCells = working;
    }
    return hit;
}

int dntklTwoLevelGrid::IsSphereEmpty(const dntklLibFacet* facet, const double*, const double* centre,
                                     double& radius) {
    if (!IsValid())
        return 1;
    const double r = radius;
    double step = m_fineSize / 2.0;
    // Keeps at least five steps to the radius: with a fine size of 1 the step is 0.5, which stays
    // for r = 4 but becomes 0.4 for r = 2. A radius of zero gives a zero step and counts as empty.
    if (r / step < 5.0)
        step = r / 5.0;
    if (!(step > 0.0))
        return 1;
    return dntklIsSphereEmptyInCells(*this, facet, centre, r, step);
}
