#include "thickness/index/dntklUniformGrid.h"

#include "thickness/index/dntklCellSearch.h"
#include "thickness/index/dntklFlatTriangle.h"
#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/model/dntklParallel.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

namespace {

/// Cap on the number of cells; the cell size grows to respect it.
constexpr double kMaxCells = 200000.0;

/// A number no earlier ray run of any grid took.
std::uint64_t NextRunStamp() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

/// Entries of the walks' resume table per thread (a power of two).
constexpr size_t kResumeEntries = 2048;

/// Offset of the facet's plane through its centre, the centre taken as GetCentroid takes it; every ray
/// test takes it here, so that the planes a run takes ahead are those a single cast computes.
double PlaneOffset(const double* n, const double* p0, const double* p1, const double* p2) {
    double c[3];
    for (int a = 0; a < 3; ++a)
        c[a] = (p0[a] + p1[a] + p2[a]) * 0.3333333333333333;
    return -(n[0] * c[0] + n[1] * c[1] + n[2] * c[2]);
}

/// A single-precision number not above x (NaN stays NaN): x moved down by far more than the rounding
/// to single precision can move it up, without the cost of stepping to the neighbouring number.
float FloatAtMost(double x) {
    constexpr double largest = std::numeric_limits<float>::max();
    const double y = x - std::fabs(x) * 1e-6 - 1e-30;
    if (y >= largest)
        return std::numeric_limits<float>::max();
    if (!(y >= -largest))
        return std::isnan(y) ? std::numeric_limits<float>::quiet_NaN()
                             : -std::numeric_limits<float>::infinity();
    return static_cast<float>(y);
}

/// A single-precision number not below x (NaN stays NaN).
float FloatAtLeast(double x) {
    constexpr double largest = std::numeric_limits<float>::max();
    const double y = x + std::fabs(x) * 1e-6 + 1e-30;
    if (y <= -largest)
        return -std::numeric_limits<float>::max();
    if (!(y <= largest))
        return std::isnan(y) ? std::numeric_limits<float>::quiet_NaN()
                             : std::numeric_limits<float>::infinity();
    return static_cast<float>(y);
}

/// Keeps the facet when its hit point lies nearer the origin than the best so far.
void KeepNearer(const double* origin, const double* h, dntklLibFacet* facet, double& best,
                dntklLibFacet*& hit) {
    const double d[3] = {h[0] - origin[0], h[1] - origin[1], h[2] - origin[2]};
    const double squared = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (squared < best) {
        best = squared;
        hit = facet;
    }
}
} // namespace

dntklUniformGrid::dntklUniformGrid(dntklLibBody* body, double cellSize) : m_body(body) {
    if (!body || !(cellSize > 0.0))
        return;
    double box[6];
    body->GetBox(box);
    const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
    double s = cellSize;
    if ((dx / s) * (dy / s) * (dz / s) > kMaxCells)
        s = std::cbrt(dx * dy * dz / kMaxCells);
    const double counts[3] = {std::ceil(dx / s), std::ceil(dy / s), std::ceil(dz / s)};
    // A flat box has no cells (the grid is not valid); absurd counts are refused the same way.
    for (double c : counts)
        if (!(c >= 1.0 && c < 1e7))
            return;
    m_nx = static_cast<int>(counts[0]);
    m_ny = static_cast<int>(counts[1]);
    m_nz = static_cast<int>(counts[2]);
    m_cellSize = s;
    m_inverseCellSize = 1.0 / s;
    std::copy(box, box + 3, m_origin);
    // Twice the widest margin CellsMeeting takes around a facet whose bounds lie below 1e6 (1e-6 +
    // 1e-12 (|origin| + |low| + |high|) on each axis), in cells: far above the roundings of a bound
    // taken in cells, which are a few parts in 1e16 of the bound's magnitude times the inverse size.
    const double widest = std::max({std::fabs(box[0]), std::fabs(box[1]), std::fabs(box[2])});
    m_rangeSlack = 2.0 * (1e-6 + 1e-12 * (widest + 2e6)) * m_inverseCellSize + 1e-6;
    m_cells.Resize(static_cast<size_t>(m_nx) * m_ny * m_nz);
}

dntklUniformGrid::LazyCells::~LazyCells() {
    for (size_t c = 0; c < m_count; ++c)
        delete m_cells[c].load(std::memory_order_relaxed);
}

void dntklUniformGrid::LazyCells::Resize(size_t count) {
    m_cells = std::make_unique<std::atomic<dntklCell*>[]>(count);
    m_count = count;
}

dntklCell* dntklUniformGrid::LazyCells::Keep(size_t position, std::unique_ptr<dntklCell> made) {
    dntklCell* expected = nullptr;
    if (m_cells[position].compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return made.release();
    return expected;
}

dntklCell* dntklUniformGrid::Cell(size_t position) const {
    if (dntklCell* cell = m_cells.Find(position)) [[likely]]
        return cell;
    const size_t perColumn = static_cast<size_t>(m_nz), perSlab = static_cast<size_t>(m_ny) * m_nz;
    auto made = std::make_unique<dntklCell>(static_cast<int>(position / perSlab),
                                            static_cast<int>(position / perColumn % m_ny),
                                            static_cast<int>(position % perColumn));
    // Every build that fills the cells' own lists made every cell first: a cell made now lists what the
    // lay-out placed at its position, or nothing before the facets came.
    if (m_laidOut)
        made->ShareList(m_cellEntries.data() + m_cellStart[position], m_added.data(),
                        static_cast<int>(m_cellStart[position + 1] - m_cellStart[position]));
    return m_cells.Keep(position, std::move(made));
}

void dntklUniformGrid::MakeEveryCell() {
    if (m_everyCellMade)
        return;
    m_everyCellMade = true;
    size_t missing = 0;
    for (size_t c = 0; c < m_cells.size(); ++c)
        missing += m_cells.Find(c) == nullptr;
    // Their pages mapped in one go, as for a build that makes many objects one after the other.
    dntklBlockStore::Reserve(sizeof(dntklCell), missing,
                             static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    for (size_t c = 0; c < m_cells.size(); ++c)
        Cell(c);
}

int dntklUniformGrid::IsValid() const {
    return !m_cells.empty() && m_nx && m_ny && m_nz && m_cellSize > 0.0;
}

dntklCell* dntklUniformGrid::CellAt(int i, int j, int k) const {
    return Cell((static_cast<size_t>(i) * m_ny + j) * m_nz + k);
}

namespace {
/// Whether the product, whose fraction is given, lies further than margin plus its possible error from
/// every integer: the quotient then has the same floor and the same distance test answers.
inline bool ClearOfIntegers(double product, double fraction, double margin) {
    const double slack = margin + 1e-12 * (1.0 + std::fabs(product));
    return fraction > slack && fraction < 1.0 - slack;
}
} // namespace

namespace {
/// floor(u) for |u| below 2^53 (truncated, then one down when truncation went up); NaN elsewhere.
inline double FloorWithinRange(double u) {
    if (!(std::fabs(u) < 1e15))
        return std::numeric_limits<double>::quiet_NaN();
    const double t = static_cast<double>(static_cast<long long>(u));
    return t > u ? t - 1.0 : t;
}
} // namespace

inline double dntklUniformGrid::CellFloor(double d) const {
    const double u = d * m_inverseCellSize;
    const double f = FloorWithinRange(u);
    return ClearOfIntegers(u, u - f, 0.0) ? f : std::floor(d / m_cellSize);
}

inline double dntklUniformGrid::CellCeil(double d) const {
    const double u = d * m_inverseCellSize;
    const double f = FloorWithinRange(u);
    return ClearOfIntegers(u, u - f, 0.0) ? f + 1.0 : std::ceil(d / m_cellSize);
}

inline int dntklUniformGrid::CellIndicesAlong(double d, int count, int* chosen) const {
    const double u = d * m_inverseCellSize;
    const double f = FloorWithinRange(u);
    // Clear of the borders around every integer: one cell, or none outside the grid.
    if (ClearOfIntegers(u, u - f, dntklCellTolerance)) {
        if (!(f >= 0.0 && f < count))
            return 0;
        chosen[0] = static_cast<int>(f);
        return 1;
    }
    return dntklCellIndicesAt(d / m_cellSize, count, chosen);
}

void dntklUniformGrid::CellBox(const dntklCell* cell, double* box) const {
    dntklCellBoxAt(cell, m_origin, m_cellSize, box);
}

template <class List> void dntklUniformGrid::CellsMeeting(const dntklLibFacet* facet, List& cells) const {
    dntklLibVertex* const* v = facet->GetLibVertices();
    const double* p0 = v[0]->Position();
    const double* p1 = v[1]->Position();
    const double* p2 = v[2]->Position();
    double box[6];
    dntkl::TriangleBox(p0, p1, p2, box);
    const int counts[3] = {m_nx, m_ny, m_nz};
    // A triangle inside a cell's box meets it: every separating-axis test holds with room to spare
    // when the coordinates are moderate (rounding far below the test's 1e-8 slack), so the tests are
    // spared for the many small facets that lie within one cell.
    bool moderate = true;
    for (double b : box)
        moderate &= std::fabs(b) < 1e6;
    int lo[3], hi[3];
    for (int a = 0; a < 3 && moderate; ++a) {
        // The cells the margin of the exact bounds below takes, and perhaps one more at either end: a
        // cell past those lies farther than the margin from the facet's box, and the tests below refuse
        // it (the box cannot lie inside it nor a corner within it, and the overlap test fails its first
        // check), so the same cells are listed. Each bound is taken in cells on one multiplication,
        // widened by more than the margin and its roundings.
        const double low = (box[a] - m_origin[a]) * m_inverseCellSize - m_rangeSlack;
        const double high = (box[a + 3] - m_origin[a]) * m_inverseCellSize + m_rangeSlack;
        lo[a] = low > 0.0 ? static_cast<int>(std::min(low, counts[a] - 1.0)) : 0;
        hi[a] = high > 0.0 ? static_cast<int>(std::min(high, counts[a] - 1.0)) : 0;
    }
    for (int a = 0; a < 3 && !moderate; ++a) {
        // Cells farther than a margin from the facet's box fail the overlap test's first check (slack
        // 1e-8) anyway; the margin also covers the rounding of the cell bounds.
        const double margin =
            1e-6 + 1e-12 * (std::fabs(m_origin[a]) + std::fabs(box[a]) + std::fabs(box[a + 3]));
        const double first = CellFloor(box[a] - margin - m_origin[a]);
        const double last = CellFloor(box[a + 3] + margin - m_origin[a]);
        // With the margin under a quarter of a cell (its 1e-12 part far above the roundings of the
        // differences), first is at most one below the cell of the box's low end and last under one
        // past the ceiling of its high end: inside the grid they are what the wider range below is cut
        // to, without taking that range.
        if (4.0 * margin < m_cellSize && first >= 0.0 && first <= counts[a] - 1) {
            lo[a] = static_cast<int>(first);
            hi[a] = static_cast<int>(std::min(last, counts[a] - 1.0));
            continue;
        }
        lo[a] = std::max(0, static_cast<int>(CellFloor(box[a] - m_origin[a])) - 1);
        hi[a] = std::min(counts[a] - 1, static_cast<int>(CellCeil(box[a + 3] - m_origin[a])) + 1);
        if (first > lo[a] && first <= hi[a])
            lo[a] = static_cast<int>(first);
        if (last < hi[a] && last >= lo[a])
            hi[a] = static_cast<int>(last);
    }
    // The cell at (i, j, k) is the one made with those indices: its box as dntklCellBoxAt takes it,
    // without reading the cell. The position's factors are kept here: the list's writes could reach
    // the grid's members for all the compiler knows.
    const size_t ny = static_cast<size_t>(m_ny), nz = static_cast<size_t>(m_nz);
    // Most cells a facet spans hold one of its corners, which settles the test as the corner test
    // settles it; the full test is left to the others.
    constexpr int MaxSpan = 4;
    if (hi[0] - lo[0] >= MaxSpan || hi[1] - lo[1] >= MaxSpan || hi[2] - lo[2] >= MaxSpan ||
        (lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2])) {
        // One cell (which most small facets lie within), or a long way along an axis.
        for (int i = lo[0]; i <= hi[0]; ++i)
            for (int j = lo[1]; j <= hi[1]; ++j)
                for (int k = lo[2]; k <= hi[2]; ++k) {
                    const double cellBox[6] = {PlanePosition(0, i),     PlanePosition(1, j),
                                               PlanePosition(2, k),     PlanePosition(0, i + 1),
                                               PlanePosition(1, j + 1), PlanePosition(2, k + 1)};
                    const bool inside = moderate && cellBox[0] <= box[0] && cellBox[1] <= box[1] &&
                                        cellBox[2] <= box[2] && box[3] <= cellBox[3] &&
                                        box[4] <= cellBox[4] && box[5] <= cellBox[5];
                    if (inside || dntkl::TriangleCornerMeetsBox(cellBox, p0, p1, p2) ||
                        dntkl::TriangleMeetsBox(cellBox, p0, p1, p2))
                        cells.push_back(static_cast<std::uint32_t>((i * ny + j) * nz + k));
                }
        return;
    }
    // A few cells along each axis: what the tests take of a cell's box along an axis depends on the
    // cell's index along it alone, and is taken once per index.
    struct Along {
        double Low, High;
        bool Inside;
        dntkl::CornerTestAxis Corner;
    };
    Along along[3][MaxSpan];
    for (int a = 0; a < 3; ++a)
        for (int n = 0; n <= hi[a] - lo[a]; ++n) {
            Along& s = along[a][n];
            s.Low = PlanePosition(a, lo[a] + n);
            s.High = PlanePosition(a, lo[a] + n + 1);
            s.Inside = s.Low <= box[a] && box[a + 3] <= s.High;
            s.Corner = dntkl::CornerTestAlong(s.Low, s.High, p0[a], p1[a], p2[a]);
        }
    for (int i = lo[0]; i <= hi[0]; ++i)
        for (int j = lo[1]; j <= hi[1]; ++j)
            for (int k = lo[2]; k <= hi[2]; ++k) {
                const Along& x = along[0][i - lo[0]];
                const Along& y = along[1][j - lo[1]];
                const Along& z = along[2][k - lo[2]];
                bool meets = (moderate && x.Inside && y.Inside && z.Inside) ||
                             dntkl::CornerTestMeets(x.Corner, y.Corner, z.Corner);
                if (!meets) {
                    const double cellBox[6] = {x.Low, y.Low, z.Low, x.High, y.High, z.High};
                    meets = dntkl::TriangleMeetsBox(cellBox, p0, p1, p2);
                }
                if (meets)
                    cells.push_back(static_cast<std::uint32_t>((i * ny + j) * nz + k));
            }
}

void dntklUniformGrid::AddFacet(dntklLibFacet* facet) {
    if (!IsValid())
        return;
    thread_local std::vector<std::uint32_t> cells;
    cells.clear();
    CellsMeeting(facet, cells);
    AddToCells(facet, cells.data(), cells.size());
}

struct dntklUniformGrid::FoundCells {
    size_t Parts = 0;
    /// Range p holds the facets Bounds[p] .. Bounds[p + 1] of the run.
    std::vector<size_t> Bounds;
    std::vector<FilledArray<std::uint32_t>> Cells, Counts;
};

dntklUniformGrid::FoundCells dntklUniformGrid::FindCells(dntklLibFacet* const* facets, size_t count,
                                                         int threads, std::uint32_t* perCell) const {
    FoundCells found;
    found.Parts = dntkl::RangeCount(count, threads);
    found.Cells.resize(found.Parts);
    found.Counts.resize(found.Parts);
    found.Bounds.resize(found.Parts + 1);
    for (size_t p = 0; p <= found.Parts; ++p)
        found.Bounds[p] = count * p / found.Parts;
    dntkl::InParts(found.Parts, [&](size_t p) {
        // Filled as lists of this thread's own and handed over at the end: the lists' records lie side
        // by side, and a thread growing its list in place would keep taking its neighbours' cache line.
        // Room for a few cells per facet, whose pages only those used take.
        const size_t begin = found.Bounds[p], end = found.Bounds[p + 1];
        FilledArray<std::uint32_t> own, ownCounts;
        own.reserve(4 * (end - begin));
        ownCounts.resize(end - begin);
        for (size_t i = begin; i < end; ++i) {
            const size_t before = own.size();
            CellsMeeting(facets[i], own);
            ownCounts[i - begin] = static_cast<std::uint32_t>(own.size() - before);
            // One range counts alone: an atomic step per entry would cost it as much as the search.
            if (perCell && found.Parts == 1)
                for (size_t c = before; c < own.size(); ++c)
                    ++perCell[own[c]];
            else if (perCell)
                for (size_t c = before; c < own.size(); ++c)
                    std::atomic_ref<std::uint32_t>(perCell[own[c]]).fetch_add(1, std::memory_order_relaxed);
        }
        found.Cells[p].swap(own);
        found.Counts[p].swap(ownCounts);
    });
    return found;
}

void dntklUniformGrid::AppendPairs(const FoundCells& found, std::uint64_t first) {
    // Room for the run at once, then each range's pairs written by its own thread where the facets
    // taken in order would have put them.
    std::vector<size_t> pairStart(found.Parts + 1, m_pairs.size());
    for (size_t p = 0; p < found.Parts; ++p)
        pairStart[p + 1] = pairStart[p] + found.Cells[p].size();
    dntklMakeRoom(m_pairs, pairStart[found.Parts]);
    m_pairs.resize(pairStart[found.Parts]);
    dntkl::InParts(found.Parts, [&](size_t p) {
        const std::uint32_t* next = found.Cells[p].data();
        std::uint64_t* pair = m_pairs.data() + pairStart[p];
        for (size_t i = found.Bounds[p]; i < found.Bounds[p + 1]; ++i) {
            const std::uint64_t position = first + i;
            const std::uint32_t n = found.Counts[p][i - found.Bounds[p]];
            for (std::uint32_t c = 0; c < n; ++c)
                *pair++ = static_cast<std::uint64_t>(next[c]) << 32 | position;
            next += n;
        }
    });
}

void dntklUniformGrid::PairWaitingFacets() {
    if (m_paired >= m_added.size())
        return;
    const FoundCells found =
        FindCells(m_added.data() + m_paired, m_added.size() - m_paired, m_waitingThreads);
    AppendPairs(found, m_paired);
    m_paired = m_added.size();
}

void dntklUniformGrid::FillPendingLists() {
    if (!m_listsPending)
        return;
    PairWaitingFacets();
    m_listsPending = false;
    // Every facet added has its pairs, in the order the facets came: each cell's list anew from them.
    MakeEveryCell();
    for (size_t c = 0; c < m_cells.size(); ++c)
        m_cells.Find(c)->Clear();
    for (std::uint64_t pair : m_pairs)
        m_cells.Find(pair >> 32)->AddFacet(m_added[static_cast<std::uint32_t>(pair)]);
}

void dntklUniformGrid::AddToCells(dntklLibFacet* facet, const std::uint32_t* cells, size_t count) {
    FillPendingLists();
    MakeEveryCell();
    if (m_laidOut) {
        // A facet after the lay-out: the ray casts keep to the cells' own lists from now on, which
        // take what they shared of the arrays dropped here.
        for (size_t c = 0; c < m_cells.size(); ++c)
            m_cells.Find(c)->OwnList();
        m_laidOut = false;
        m_pairsComplete = false;
        m_rayRun = false;
        m_prepared = false;
        decltype(m_added)().swap(m_added);
        Array<std::uint32_t>().swap(m_cellStart);
        decltype(m_cellEntries)().swap(m_cellEntries);
        decltype(m_rayPlanes)().swap(m_rayPlanes);
        decltype(m_rayOffsets)().swap(m_rayOffsets);
        decltype(m_normalRuns)().swap(m_normalRuns);
        decltype(m_rayBoxes)().swap(m_rayBoxes);
        decltype(m_rayPoints)().swap(m_rayPoints);
        m_bodyPoints = nullptr;
        m_bodyPointCount = 0;
    }
    const std::uint64_t position = m_added.size();
    if (m_pairsComplete)
        m_added.push_back(facet);
    for (size_t c = 0; c < count; ++c) {
        m_cells.Find(cells[c])->AddFacet(facet);
        if (m_pairsComplete)
            m_pairs.push_back(static_cast<std::uint64_t>(cells[c]) << 32 | position);
    }
    m_paired = m_added.size();
}

void dntklUniformGrid::AddFacets(dntklLibFacet* const* facets, size_t count, int threads) {
    if (!IsValid())
        return;
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i)
            AddFacet(facets[i]);
        return;
    }
    if (CanWaitForFinish(count)) {
        // The facets wait for Finish (or the first read of a list), which finds the cells of every
        // batch in one pass: the threads are started once for the whole build instead of twice per
        // batch, and unless a facet came one by one no pairs are written and read again.
        const size_t first = m_added.size();
        dntklMakeRoom(m_added, first + count);
        m_added.resize(first + count);
        dntkl::InRangesInTurn(count, threads, [&](size_t begin, size_t end) {
            std::copy(facets + begin, facets + end,
                      m_added.begin() + static_cast<std::ptrdiff_t>(first + begin));
        });
        WaitForFinish(threads);
        return;
    }
    PairWaitingFacets();
    // Each range's cells on a thread of its own, then added in the facets' order on this one.
    const FoundCells found = FindCells(facets, count, threads);
    const size_t parts = found.Parts;
    const auto& cells = found.Cells;
    const auto& counts = found.Counts;
    const auto& bounds = found.Bounds;
    if (m_laidOut || parts <= 1) {
        for (size_t p = 0; p < parts; ++p) {
            const std::uint32_t* next = cells[p].data();
            for (size_t i = bounds[p]; i < bounds[p + 1]; ++i) {
                const std::uint32_t n = counts[p][i - bounds[p]];
                AddToCells(facets[i], next, n);
                next += n;
            }
        }
        return;
    }
    // What AddToCells leaves for each facet in turn: the facets and pairs appended here, the cells'
    // lists filled side by side, each range of cells by one thread taking the facets in order.
    if (m_pairsComplete) {
        const std::uint64_t first = m_added.size();
        dntklMakeRoom(m_added, first + count);
        m_added.insert(m_added.end(), facets, facets + count);
        AppendPairs(found, first);
        m_paired = m_added.size();
    }
    const size_t cellCount = m_cells.size();
    // With every facet's pairs kept, the cells' lists are laid out by Finish from them, side by side.
    if (m_pairsComplete && m_added.size() < UINT32_MAX && m_pairs.size() < UINT32_MAX &&
        cellCount < UINT32_MAX) {
        m_listsPending = true;
        return;
    }
    if (m_listsPending)
        FillPendingLists();
    MakeEveryCell();
    // The lists are given their room here, so that the threads filling them allocate nothing: memory a
    // thread takes stays with that thread's store once it ends.
    std::vector<std::uint32_t> added(cellCount, 0);
    dntkl::InParts(parts, [&](size_t owner) {
        const size_t low = cellCount * owner / parts, high = cellCount * (owner + 1) / parts;
        for (const auto& part : cells)
            for (std::uint32_t c : part)
                if (c >= low && c < high)
                    ++added[c];
    });
    for (size_t c = 0; c < cellCount; ++c)
        if (added[c])
            m_cells.Find(c)->ReserveFacets(static_cast<size_t>(m_cells.Find(c)->GetCount()) + added[c]);
    dntkl::InParts(parts, [&](size_t owner) {
        const size_t low = cellCount * owner / parts, high = cellCount * (owner + 1) / parts;
        for (size_t p = 0; p < parts; ++p) {
            const std::uint32_t* next = cells[p].data();
            for (size_t i = bounds[p]; i < bounds[p + 1]; ++i) {
                const std::uint32_t n = counts[p][i - bounds[p]];
                for (std::uint32_t c = 0; c < n; ++c)
                    if (next[c] >= low && next[c] < high)
                        m_cells.Find(next[c])->AddFacet(facets[i]);
                next += n;
            }
        }
    });
}

void dntklUniformGrid::AddFacets(FilledArray<dntklLibFacet*>&& facets, int threads) {
    if (m_added.empty() && IsValid() && CanWaitForFinish(facets.size())) {
        // As AddFacets leaves them: waiting for Finish.
        m_added = std::move(facets);
        WaitForFinish(threads);
        return;
    }
    AddFacets(facets.data(), facets.size(), threads);
}

bool dntklUniformGrid::CanWaitForFinish(size_t count) const {
    return !m_laidOut && m_pairsComplete && m_added.size() + count < UINT32_MAX &&
           m_cells.size() < UINT32_MAX;
}

void dntklUniformGrid::WaitForFinish(int threads) {
    m_waitingThreads = std::max(m_waitingThreads, threads);
    m_listsPending = true;
}

void dntklUniformGrid::Finish() {
    if (!m_pairsComplete || m_laidOut || !IsValid())
        return;
    if (m_listsPending && m_paired == 0 && m_pairs.empty()) {
        LayOutWaitingFacets();
        return;
    }
    PairWaitingFacets();
    const size_t cells = m_cells.size();
    if (m_added.size() >= UINT32_MAX || m_pairs.size() >= UINT32_MAX || cells >= UINT32_MAX) {
        FillPendingLists();
        m_pairsComplete = false;
        decltype(m_pairs)().swap(m_pairs);
        decltype(m_added)().swap(m_added);
        return;
    }
    // Counted, then filled in the order the facets came, which is each cell's own order: each range of
    // the pairs is counted and placed by a thread of its own, after the ranges before it in every cell.
    const size_t pairCount = m_pairs.size();
    const size_t parts =
        dntkl::RangeCount(pairCount, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    m_cellStart.assign(cells + 1, 0);
    m_cellEntries.resize(pairCount);
    if (parts <= 1) {
        for (std::uint64_t pair : m_pairs)
            ++m_cellStart[(pair >> 32) + 1];
        for (size_t c = 0; c < cells; ++c)
            m_cellStart[c + 1] += m_cellStart[c];
        Array<std::uint32_t> next(m_cellStart.begin(), m_cellStart.end() - 1);
        for (std::uint64_t pair : m_pairs)
            m_cellEntries[next[pair >> 32]++] = static_cast<std::uint32_t>(pair);
    } else {
        // Per range, then per cell: the range's count, later where its entries of the cell go.
        std::vector<std::uint32_t, dntklUntouchedAllocator<std::uint32_t>> slots;
        slots.resize(parts * cells);
        dntkl::InParts(parts, [&](size_t p) {
            std::uint32_t* own = slots.data() + p * cells;
            std::fill(own, own + cells, 0u);
            for (size_t i = pairCount * p / parts; i < pairCount * (p + 1) / parts; ++i)
                ++own[m_pairs[i] >> 32];
        });
        std::uint32_t start = 0;
        for (size_t c = 0; c < cells; ++c) {
            m_cellStart[c] = start;
            for (size_t p = 0; p < parts; ++p) {
                const std::uint32_t n = slots[p * cells + c];
                slots[p * cells + c] = start;
                start += n;
            }
        }
        m_cellStart[cells] = start;
        dntkl::InParts(parts, [&](size_t p) {
            std::uint32_t* next = slots.data() + p * cells;
            for (size_t i = pairCount * p / parts; i < pairCount * (p + 1) / parts; ++i)
                m_cellEntries[next[m_pairs[i] >> 32]++] = static_cast<std::uint32_t>(m_pairs[i]);
        });
    }
    decltype(m_pairs)().swap(m_pairs);
    if (m_listsPending) {
        // The cells' lists are their runs of the entries: each cell's facets in the order they came, as
        // AddToCells would have listed them.
        const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        dntkl::InRangesInTurn(cells, threads, [this](size_t begin, size_t end) {
            for (size_t c = begin; c < end; ++c)
                if (dntklCell* cell = m_cells.Find(c))
                    cell->ShareList(m_cellEntries.data() + m_cellStart[c], m_added.data(),
                                    static_cast<int>(m_cellStart[c + 1] - m_cellStart[c]));
        });
        m_listsPending = false;
    }
    m_laidOut = true;
}

void dntklUniformGrid::LayOutWaitingFacets() {
    const size_t count = m_added.size(), cells = m_cells.size();
    // Each cell's count of facets, taken by the threads as they find the cells.
    m_cellStart.assign(cells + 1, 0);
    const FoundCells found = FindCells(m_added.data(), count, m_waitingThreads, m_cellStart.data());
    size_t total = 0;
    for (const auto& part : found.Cells)
        total += part.size();
    if (total >= UINT32_MAX) {
        // Too many entries for the laid-out lists: the cells keep lists of their own, as Finish leaves
        // them for pairs too many.
        MakeEveryCell();
        for (size_t c = 0; c < cells; ++c)
            m_cells.Find(c)->Clear();
        for (size_t p = 0; p < found.Parts; ++p) {
            const std::uint32_t* next = found.Cells[p].data();
            for (size_t i = found.Bounds[p]; i < found.Bounds[p + 1]; ++i) {
                const std::uint32_t n = found.Counts[p][i - found.Bounds[p]];
                for (std::uint32_t c = 0; c < n; ++c)
                    m_cells.Find(next[c])->AddFacet(m_added[i]);
                next += n;
            }
        }
        Array<std::uint32_t>().swap(m_cellStart);
        decltype(m_added)().swap(m_added);
        m_paired = 0;
        m_listsPending = false;
        m_pairsComplete = false;
        return;
    }
    // Each cell's end; the threads then place each range's entries of a cell from there downwards,
    // its last facet first, which leaves every count where its cell starts.
    std::uint32_t end = 0;
    for (size_t c = 0; c < cells; ++c) {
        end += m_cellStart[c];
        m_cellStart[c] = end;
    }
    m_cellStart[cells] = end;
    m_cellEntries.resize(total);
    dntkl::InParts(found.Parts, [&](size_t p) {
        const std::uint32_t* cellsOf = found.Cells[p].data();
        size_t next = found.Cells[p].size();
        for (size_t i = found.Bounds[p + 1]; i-- > found.Bounds[p];) {
            const std::uint32_t n = found.Counts[p][i - found.Bounds[p]];
            next -= n;
            for (std::uint32_t c = 0; c < n; ++c) {
                std::uint32_t& cellEnd = m_cellStart[cellsOf[next + c]];
                // As in the search, one range places its entries without atomic steps.
                const std::uint32_t slot =
                    found.Parts == 1
                        ? --cellEnd
                        : std::atomic_ref<std::uint32_t>(cellEnd).fetch_sub(1, std::memory_order_relaxed) - 1;
                m_cellEntries[slot] = static_cast<std::uint32_t>(i);
            }
        }
    });
    // A cell met by facets of several ranges has each range's entries in order, but the ranges in the
    // order their threads came: sorted back into the order the facets came, each cell's list is then
    // the one AddToCells would have made.
    dntkl::InRangesInTurn(cells, m_waitingThreads, [this](size_t begin, size_t end) {
        for (size_t c = begin; c < end; ++c) {
            std::uint32_t* first = m_cellEntries.data() + m_cellStart[c];
            std::uint32_t* last = m_cellEntries.data() + m_cellStart[c + 1];
            if (!std::is_sorted(first, last))
                std::sort(first, last);
            if (dntklCell* cell = m_cells.Find(c))
                cell->ShareList(first, m_added.data(), static_cast<int>(last - first));
        }
    });
    m_paired = count;
    m_listsPending = false;
    m_laidOut = true;
}

void dntklUniformGrid::PrepareRayRun(int threads) {
    m_rayRun = false;
    if (!m_laidOut || !IsValid())
        return;
    const std::uint64_t generation = dntklGeometryWatch::Observe();
    m_runStamp = NextRunStamp();
    if (m_prepared && m_preparedGeneration == generation) {
        // No vertex moved since; vertices added since may have moved the array.
        if (m_bodyPointCount)
            m_bodyPoints = m_body->PositionsChecked();
        m_rayRun = true;
        return;
    }
    m_prepared = false;
    // Taken afresh when a pass between runs moved a vertex or turned a normal.
    if (!PrepareRayFacets(threads))
        return;
    // Every record is written below, each range's by its own thread.
    m_cellPlanes.resize(m_cells.size());
    dntkl::InRangesInTurn(m_cells.size(), threads, [this](size_t begin, size_t end) {
        for (size_t c = begin; c < end; ++c) {
            CellPlane& plane = m_cellPlanes[c];
            plane.Shared = m_cellStart[c] < m_cellStart[c + 1];
            if (!plane.Shared) {
                std::fill(plane.Normal, plane.Normal + 3, 0.0);
                plane.LowOffset = plane.HighOffset = 0.0;
                plane.FlatAxis = -1;
                continue;
            }
            const std::uint32_t firstFacet = m_cellEntries[m_cellStart[c]];
            const double* first = m_added[firstFacet]->Normal();
            std::copy(first, first + 3, plane.Normal);
            // Equal offsets leave the first facet's own in both bounds.
            plane.LowOffset = plane.HighOffset = m_rayOffsets[firstFacet];
            const std::uint32_t run = m_normalRuns[firstFacet];
            for (std::uint32_t e = m_cellStart[c]; e < m_cellStart[c + 1] && plane.Shared; ++e) {
                const std::uint32_t facet = m_cellEntries[e];
                const double offset = m_rayOffsets[facet];
                // A facet of the first one's run has its normal; only the others' are read.
                plane.Shared = (m_normalRuns[facet] == run ||
                                std::memcmp(first, m_added[facet]->Normal(), 3 * sizeof(double)) == 0) &&
                               std::isfinite(offset);
                plane.LowOffset = std::min(plane.LowOffset, offset);
                plane.HighOffset = std::max(plane.HighOffset, offset);
            }
            const double* n = plane.Normal;
            plane.FlatAxis = !plane.Shared            ? -1
                             : std::fabs(n[0]) == 1.0 ? 0
                             : std::fabs(n[1]) == 1.0 ? 1
                             : std::fabs(n[2]) == 1.0 ? 2
                                                      : -1;
        }
    });
    PrepareRayPlanes(threads);
    PreparePassableRuns(threads);
    m_prepared = true;
    m_preparedGeneration = generation;
    m_rayRun = true;
}

void dntklUniformGrid::PrepareRayPlanes(int threads) {
    // A cell is tested facet by facet unless its facets share a normal and an offset (the walk's test
    // of a shared normal with several offsets reads each facet's plane too).
    dntkl::InRangesInTurn(m_cells.size(), threads, [this](size_t begin, size_t end) {
        for (size_t c = begin; c < end; ++c) {
            const CellPlane& plane = m_cellPlanes[c];
            if (plane.Shared && plane.LowOffset == plane.HighOffset)
                continue;
            for (std::uint32_t e = m_cellStart[c]; e < m_cellStart[c + 1]; ++e)
                std::atomic_ref<std::uint32_t>(m_rayBoxes[m_cellEntries[e]].Plane)
                    .store(0, std::memory_order_relaxed);
        }
    });
    // The planes numbered in the facets' order: each range (taken in turn) counts its own, then numbers
    // them after those of the ranges before it as it copies them.
    const size_t parts = dntkl::TurnRangeCount(m_rayBoxes.size(), threads);
    const int rangeThreads = static_cast<int>(dntkl::RangeCount(m_rayBoxes.size(), threads));
    std::vector<std::uint32_t> firstPlane(parts + 1, 0);
    auto range = [this, parts](size_t part) {
        return std::make_pair(m_rayBoxes.size() * part / parts, m_rayBoxes.size() * (part + 1) / parts);
    };
    dntkl::InTurn(parts, rangeThreads, [&](size_t part) {
        const auto [begin, end] = range(part);
        std::uint32_t planes = 0;
        for (size_t i = begin; i < end; ++i)
            planes += m_rayBoxes[i].Plane != NoRayPlane;
        firstPlane[part + 1] = planes;
    });
    for (size_t part = 0; part < parts; ++part)
        firstPlane[part + 1] += firstPlane[part];
    m_rayPlanes.resize(firstPlane[parts]);
    dntkl::InTurn(parts, rangeThreads, [&](size_t part) {
        const auto [begin, end] = range(part);
        std::uint32_t place = firstPlane[part];
        for (size_t i = begin; i < end; ++i) {
            if (m_rayBoxes[i].Plane == NoRayPlane)
                continue;
            m_rayBoxes[i].Plane = place;
            const double* n = m_added[i]->Normal();
            std::copy(n, n + 3, m_rayPlanes[place].Normal);
            m_rayPlanes[place].Offset = m_rayOffsets[i];
            ++place;
        }
    });
    decltype(m_rayOffsets)().swap(m_rayOffsets);
    decltype(m_normalRuns)().swap(m_normalRuns);
}

bool dntklUniformGrid::PrepareRayFacets(int threads) {
    // Where each owner's vertices start among the points: the body's first, then its faces' in order.
    const dntklLibBody* body = m_body;
    using FaceStart = std::pair<const dntklLibFace*, std::uint64_t>;
    auto byFace = [](const FaceStart& a, const FaceStart& b) {
        return std::less<const dntklLibFace*>()(a.first, b.first);
    };
    std::vector<FaceStart> faceStarts;
    std::uint64_t owned = body ? static_cast<std::uint64_t>(body->GetVertexCount()) : 0;
    for (int f = 0; body && f < body->GetFaceCount(); ++f) {
        const dntklLibFace* face = body->GetFace(f);
        if (face->GetVertexCount() > 0) {
            faceStarts.emplace_back(face, owned);
            owned += static_cast<std::uint64_t>(face->GetVertexCount());
        }
    }
    std::sort(faceStarts.begin(), faceStarts.end(), byFace);
    // A corner that is no owner's vertex of its number is marked here, then given a point of its own
    // after the owners'.
    constexpr std::uint32_t Unplaced = UINT32_MAX;
    if (owned >= Unplaced)
        return false;
    m_rayOffsets.resize(m_added.size());
    m_normalRuns.resize(m_added.size());
    m_rayBoxes.resize(m_added.size());
    std::atomic<std::uint64_t> unplaced{0};
    dntkl::InRangesInTurn(m_added.size(), threads, [&](size_t begin, size_t end) {
        // A face's facets come one after the other: its start is looked up once per run of them.
        const dntklLibFace* face = nullptr;
        const FaceStart* faceStart = nullptr;
        bool looked = false;
        std::uint64_t unplacedHere = 0;
        const double* previousNormal = nullptr;
        for (size_t i = begin; i < end; ++i) {
            const dntklLibFacet* facet = m_added[i];
            const double* n = facet->Normal();
            dntklLibVertex* const* v = facet->GetLibVertices();
            const double* p[3] = {v[0]->Position(), v[1]->Position(), v[2]->Position()};
            m_rayOffsets[i] = PlaneOffset(n, p[0], p[1], p[2]);
            const bool sameNormal = previousNormal && std::memcmp(n, previousNormal, 3 * sizeof(double)) == 0;
            m_normalRuns[i] = sameNormal ? m_normalRuns[i - 1] : static_cast<std::uint32_t>(i);
            previousNormal = n;
            RayBox& box = m_rayBoxes[i];
            box.Plane = NoRayPlane;
            for (int a = 0; a < 3; ++a) {
                box.Low[a] = FloatAtMost(std::min({p[0][a], p[1][a], p[2][a]}) - dntklLengthTolerance);
                box.High[a] = FloatAtLeast(std::max({p[0][a], p[1][a], p[2][a]}) + dntklLengthTolerance);
            }
            if (!looked || facet->GetLibFace() != face) {
                looked = true;
                face = facet->GetLibFace();
                const auto at =
                    std::lower_bound(faceStarts.begin(), faceStarts.end(), FaceStart{face, 0}, byFace);
                faceStart = at != faceStarts.end() && at->first == face ? &*at : nullptr;
            }
            for (int k = 0; k < 3; ++k) {
                if (body && dntklIsNumberedVertexOf(*body, v[k])) {
                    box.Corners[k] = static_cast<std::uint32_t>(v[k]->GetId());
                } else if (faceStart && dntklIsNumberedVertexOf(*face, v[k])) {
                    box.Corners[k] = static_cast<std::uint32_t>(faceStart->second +
                                                                static_cast<std::uint64_t>(v[k]->GetId()));
                } else {
                    box.Corners[k] = Unplaced;
                    ++unplacedHere;
                }
            }
        }
        unplaced.fetch_add(unplacedHere, std::memory_order_relaxed);
    });
    const std::uint64_t points = owned + unplaced.load();
    if (points >= Unplaced)
        return false;
    m_bodyPoints = body ? body->PositionsInPlace(threads) : nullptr;
    m_bodyPointCount = m_bodyPoints ? static_cast<std::uint32_t>(body->GetVertexCount()) : 0;
    m_rayPoints.resize(3 * (points - m_bodyPointCount));
    auto copy = [this](const dntklLibVertex* vertex, std::uint64_t place) {
        std::copy(vertex->Position(), vertex->Position() + 3,
                  m_rayPoints.begin() + static_cast<std::ptrdiff_t>(3 * (place - m_bodyPointCount)));
    };
    if (body && !m_bodyPoints)
        dntkl::InRangesInTurn(static_cast<size_t>(body->GetVertexCount()), threads,
                              [&](size_t begin, size_t end) {
                                  for (size_t n = begin; n < end; ++n)
                                      copy(body->GetVertex(static_cast<int>(n)), n);
                              });
    dntkl::InRangesInTurn(faceStarts.size(), threads, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f)
            for (int n = 0; n < faceStarts[f].first->GetVertexCount(); ++n)
                copy(faceStarts[f].first->GetVertex(n), faceStarts[f].second + static_cast<std::uint64_t>(n));
    });
    // The unplaced corners, in the facets' order (few: facets over vertices no owner of theirs numbers).
    std::uint64_t next = owned;
    for (size_t i = 0; i < m_added.size() && next < points; ++i)
        for (int k = 0; k < 3; ++k)
            if (m_rayBoxes[i].Corners[k] == Unplaced) {
                copy(m_added[i]->GetLibVertices()[k], next);
                m_rayBoxes[i].Corners[k] = static_cast<std::uint32_t>(next++);
            }
    return true;
}

void dntklUniformGrid::PreparePassableRuns(int threads) {
    const size_t cells = m_cells.size();
    // Every entry is written below: each line of cells along each axis by one thread, the lines of all
    // three axes taken in one split, whose parts write apart.
    m_passable.resize(6 * cells);
    const int counts[3] = {m_nx, m_ny, m_nz};
    const size_t strides[3] = {static_cast<size_t>(m_ny) * m_nz, static_cast<size_t>(m_nz), 1};
    // The lines along each axis, by the indices of their first cell on the other two, numbered axis
    // after axis.
    size_t firstLine[4] = {0, 0, 0, 0};
    for (int a = 0; a < 3; ++a) {
        const int across[2] = {a == 0 ? 1 : 0, a == 2 ? 1 : 2};
        firstLine[a + 1] = firstLine[a] + static_cast<size_t>(counts[across[0]]) * counts[across[1]];
    }
    dntkl::InRangesInTurn(firstLine[3], threads, 256, [&](size_t begin, size_t end) {
        for (size_t numbered = begin; numbered < end; ++numbered) {
            const int a = numbered < firstLine[1] ? 0 : numbered < firstLine[2] ? 1 : 2;
            // Half the walk's parallel bound, so that a direction component up to 1.5 keeps the product
            // below it whatever the rounding.
            auto passable = [&](size_t c) {
                if (m_cellStart[c] == m_cellStart[c + 1])
                    return true;
                const CellPlane& plane = m_cellPlanes[c];
                return plane.Shared && std::isfinite(plane.Normal[0]) && std::isfinite(plane.Normal[1]) &&
                       std::isfinite(plane.Normal[2]) &&
                       std::fabs(plane.Normal[a]) < dntklDirectionTolerance / 2;
            };
            std::uint32_t* down = m_passable.data() + (2 * a) * cells;
            std::uint32_t* up = m_passable.data() + (2 * a + 1) * cells;
            const int across[2] = {a == 0 ? 1 : 0, a == 2 ? 1 : 2};
            const size_t line = numbered - firstLine[a];
            const size_t c =
                line / counts[across[1]] * strides[across[0]] + line % counts[across[1]] * strides[across[1]];
            for (int i = 0; i < counts[a]; ++i) {
                const size_t cell = c + i * strides[a];
                down[cell] = passable(cell) ? 1 + (i > 0 ? down[cell - strides[a]] : 0) : 0;
            }
            for (int i = counts[a] - 1; i >= 0; --i) {
                const size_t cell = c + i * strides[a];
                up[cell] = passable(cell) ? 1 + (i + 1 < counts[a] ? up[cell + strides[a]] : 0) : 0;
            }
        }
    });
}

void dntklUniformGrid::OrderByTiles(FilledArray<dntklLibFacet*>& facets, int threads,
                                    std::vector<size_t>* tileStarts) const {
    if (tileStarts)
        tileStarts->clear();
    // Eight cells a side: a tile's facets and the cells they cast into take some tens of kilobytes.
    constexpr int Tile = TileCells;
    const int counts[3] = {m_nx, m_ny, m_nz};
    size_t tilesAlong[3], tiles = 1;
    for (int a = 0; a < 3; ++a) {
        tilesAlong[a] = static_cast<size_t>(std::max(1, (counts[a] + Tile - 1) / Tile));
        tiles *= tilesAlong[a];
    }
    const size_t count = facets.size();
    // A tile's number in two bytes, which the cap on the cells leaves room for.
    if (count < 2 || tiles < 2 || tiles > UINT16_MAX || m_cells.empty())
        return;
    // Sized without clearing: each part fills its own range.
    FilledArray<std::uint16_t> tileOf(count);
    // Ranges taken in turn where their counts per tile take no more than an eighth of the list's room.
    const int rangeThreads = static_cast<int>(dntkl::RangeCount(count, threads));
    const size_t turnRanges = dntkl::TurnRangeCount(count, threads);
    const size_t parts = turnRanges * tiles <= count / 8 ? turnRanges : static_cast<size_t>(rangeThreads);
    // Per range, then per tile: the range's facets in the tile, then where the first of them goes.
    std::vector<size_t> places(parts * tiles, 0);
    dntkl::InTurn(parts, rangeThreads, [&](size_t part) {
        const size_t begin = count * part / parts, end = count * (part + 1) / parts;
        size_t* here = places.data() + part * tiles;
        for (size_t i = begin; i < end; ++i) {
            // A facet's first corner places it as well as its centre would, for a third of the reads.
            const double* c = facets[i]->GetLibVertices()[0]->Position();
            size_t tile = 0;
            for (int a = 0; a < 3; ++a) {
                // A corner outside the grid (or not a number) takes the nearest tile.
                const double along = (c[a] - m_origin[a]) * m_inverseCellSize;
                const int cell = along > 0.0 ? static_cast<int>(std::min(along, counts[a] - 1.0)) : 0;
                tile = tile * tilesAlong[a] + static_cast<size_t>(cell / Tile);
            }
            tileOf[i] = static_cast<std::uint16_t>(tile);
            ++here[tile];
        }
    });
    size_t next = 0;
    for (size_t tile = 0; tile < tiles; ++tile) {
        const size_t start = next;
        for (size_t part = 0; part < parts; ++part) {
            const size_t n = places[part * tiles + tile];
            places[part * tiles + tile] = next;
            next += n;
        }
        if (tileStarts && next > start)
            tileStarts->push_back(start);
    }
    FilledArray<dntklLibFacet*> ordered(count);
    dntkl::InTurn(parts, rangeThreads, [&](size_t part) {
        const size_t begin = count * part / parts, end = count * (part + 1) / parts;
        size_t* here = places.data() + part * tiles;
        for (size_t i = begin; i < end; ++i)
            ordered[here[tileOf[i]]++] = facets[i];
    });
    facets.swap(ordered);
}

int dntklUniformGrid::CellsAt(const double* point, dntklCell** cells) const {
    if (!IsValid())
        return 0;
    size_t found[8];
    const int n = CellIndicesAt(point, nullptr, found);
    for (int c = 0; c < n; ++c)
        cells[c] = Cell(found[c]);
    return n;
}

void dntklUniformGrid::GetCellsAtPoint(const double* point, std::vector<dntklCell*>& cells) {
    FillPendingLists();
    dntklCell* found[8];
    const int n = CellsAt(point, found);
    cells.insert(cells.end(), found, found + n);
}

inline double dntklUniformGrid::PlaneCrossing(const RayWalk& walk, int axis, int index) const {
    const double offset = -PlanePosition(axis, index);
    // The parameter is taken as computed, also when it is not ahead of the origin. Over a unit
    // component (a ray along an axis) the quotient is the numerator or its negation, exactly.
    const double numerator = -(walk.Origin[axis] + offset);
    const double d = walk.Direction[axis];
    if (d == 1.0)
        return numerator;
    if (d == -1.0)
        return -numerator;
    return numerator / d;
}

void dntklUniformGrid::NextSample(RayWalk& walk, double* p) {
    const double t = (walk.PreviousCrossing + walk.NextCrossing) / 2.0;
    for (int a = 0; a < 3; ++a)
        p[a] = walk.Origin[a] + walk.Direction[a] * t;
    walk.PreviousCrossing = walk.NextCrossing;
}

inline bool dntklUniformGrid::Step(RayWalk& walk) const {
    const int counts[3] = {m_nx, m_ny, m_nz};
    const int a = walk.Axis;
    if (walk.PlaneIndex[a] > counts[a] || walk.PlaneIndex[a] < 0)
        return false;
    walk.PlaneIndex[a] += walk.Direction[a] > 0.0 ? 1 : -1;
    walk.Pending[a] = PlaneCrossing(walk, a, walk.PlaneIndex[a]);
    ChooseNextCrossing(walk);
    return true;
}

inline void dntklUniformGrid::ChooseNextCrossing(RayWalk& walk) {
    walk.Axis = dntklNextCrossingAxis(walk.Pending);
    walk.NextCrossing = walk.Pending[walk.Axis];
}

void dntklUniformGrid::TestCell(const RayWalk& walk, const dntklCell* cell, const dntklLibFacet* ignore,
                                double& best, dntklLibFacet*& hit) const {
    double box[6];
    CellBox(cell, box);
    const double* origin = walk.Origin;
    const double* direction = walk.Direction;
    // The grid makes its cells itself, all of the base class, so their lists are read directly.
    const int count = cell->StoredCount();
    for (int f = 0; f < count; ++f) {
        dntklLibFacet* facet = cell->StoredFacet(f);
        if (facet == ignore)
            continue;
        const double* n = facet->Normal();
        // The ray-plane parameter as RayPlaneParameter takes it; a facet parallel to the ray is
        // rejected on its normal alone, before its corners are read.
        const double along = n[0] * direction[0] + n[1] * direction[1] + n[2] * direction[2];
        if (along > -dntklDirectionTolerance && along < dntklDirectionTolerance)
            continue;
        dntklLibVertex* const* v = facet->GetLibVertices();
        const double* p0 = v[0]->Position();
        const double* p1 = v[1]->Position();
        const double* p2 = v[2]->Position();
        const double offset = PlaneOffset(n, p0, p1, p2);
        const double t = -((n[0] * origin[0] + n[1] * origin[1] + n[2] * origin[2]) + offset) / along;
        if (!(t > dntklLengthTolerance))
            continue;
        double h[3];
        for (int a = 0; a < 3; ++a)
            h[a] = origin[a] + t * direction[a];
        if (!dntkl::IsPointInBox(h, box))
            continue;
        if (!dntkl::IsPointInTriangle(h, p0, p1, p2))
            continue;
        KeepNearer(origin, h, facet, best, hit);
    }
}

int dntklUniformGrid::CellIndicesAt(const double* point, const AxisCells* fixed, size_t* cells,
                                    int (*axes)[3]) const {
    const int counts[3] = {m_nx, m_ny, m_nz};
    int chosen[3][2];
    int chosenCount[3];
    for (int a = 0; a < 3; ++a) {
        if (fixed && fixed[a].Fixed) {
            // The point keeps the origin's coordinate (a lost walk gives a NaN, which no cell holds).
            if (std::isnan(point[a]))
                return 0;
            chosenCount[a] = fixed[a].Count;
            chosen[a][0] = fixed[a].Chosen[0];
            chosen[a][1] = fixed[a].Chosen[1];
        } else {
            chosenCount[a] = CellIndicesAlong(point[a] - m_origin[a], counts[a], chosen[a]);
        }
        if (!chosenCount[a])
            return 0;
    }
    if (chosenCount[0] == 1 && chosenCount[1] == 1 && chosenCount[2] == 1) {
        cells[0] = (static_cast<size_t>(chosen[0][0]) * m_ny + chosen[1][0]) * m_nz + chosen[2][0];
        if (axes)
            for (int a = 0; a < 3; ++a)
                axes[0][a] = chosen[a][0];
        return 1;
    }
    int n = 0;
    for (int i = 0; i < chosenCount[0]; ++i)
        for (int j = 0; j < chosenCount[1]; ++j)
            for (int k = 0; k < chosenCount[2]; ++k) {
                if (axes) {
                    axes[n][0] = chosen[0][i];
                    axes[n][1] = chosen[1][j];
                    axes[n][2] = chosen[2][k];
                }
                cells[n++] = (static_cast<size_t>(chosen[0][i]) * m_ny + chosen[1][j]) * m_nz + chosen[2][k];
            }
    return n;
}

inline void dntklUniformGrid::PreparedCellBox(const int* cellAxes, double* box) const {
    // As dntklCellBoxAt computes it.
    for (int a = 0; a < 3; ++a) {
        box[a] = PlanePosition(a, cellAxes[a]);
        box[a + 3] = PlanePosition(a, cellAxes[a] + 1);
    }
}

inline bool dntklUniformGrid::PlaneHit(const RayWalk& walk, const double* n, double offset, double* h) {
    const double* origin = walk.Origin;
    const double* direction = walk.Direction;
    const double along = n[0] * direction[0] + n[1] * direction[1] + n[2] * direction[2];
    if (along > -dntklDirectionTolerance && along < dntklDirectionTolerance)
        return false;
    const double t = -((n[0] * origin[0] + n[1] * origin[1] + n[2] * origin[2]) + offset) / along;
    if (!(t > dntklLengthTolerance))
        return false;
    for (int a = 0; a < 3; ++a)
        h[a] = origin[a] + t * direction[a];
    return true;
}

inline bool dntklUniformGrid::RayBoxHolds(std::uint32_t entry, const double* h) const {
    // The single-precision box holds the exact one: a point outside it fails the exact test after it.
    return dntkl::FloatBoxHolds(m_rayBoxes[entry].Low, h);
}

dntklLibFacet* dntklUniformGrid::FacetHoldingInRayBox(std::uint32_t entry, const double* h,
                                                      const dntklLibFacet* ignore, int flatAxis) const {
    const std::uint32_t* corners = m_rayBoxes[entry].Corners;
    const double* p0 = RayPoint(corners[0]);
    const double* p1 = RayPoint(corners[1]);
    const double* p2 = RayPoint(corners[2]);
    if (flatAxis >= 0) {
        // Most candidates of a face square to an axis are decided in its plane, far from the edges.
        const float* box = m_rayBoxes[entry].Low;
        const int side = m_fourWide ? dntklFlatTriangleSideWide(box, h, p0, p1, p2, flatAxis)
                                    : dntklFlatTriangleSide(box, h, p0, p1, p2, flatAxis);
        if (side == 0)
            return nullptr;
        if (side == 1) {
            dntklLibFacet* facet = m_added[entry];
            return facet == ignore ? nullptr : facet;
        }
    }
    if (m_fourWide) {
        // The triangle's box as TriangleBox takes it, widened as IsPointInBox widens it, which is the
        // point-in-triangle test's own box test on the same numbers, then its edge squares, taken
        // four-wide, which decide nearly every candidate without the test's calls. The facet is read only
        // for a candidate they do not turn away.
        const int decided = dntkl::TriangleBoxThenEdgeSidesWide(h, p0, p1, p2);
        if (decided == 0)
            return nullptr;
        dntklLibFacet* facet = m_added[entry];
        if (facet == ignore)
            return nullptr;
        if (decided == 1)
            return facet;
        return dntkl::IsPointInTriangleWithinBox(h, p0, p1, p2) ? facet : nullptr;
    }
    if (!dntkl::IsPointInTriangleBox(h, p0, p1, p2, false))
        return nullptr;
    dntklLibFacet* facet = m_added[entry];
    if (facet == ignore || !dntkl::IsPointInTriangleWithinBox(h, p0, p1, p2))
        return nullptr;
    return facet;
}

void dntklUniformGrid::TestCellPrepared(const RayWalk& walk, size_t cellIndex, const int* cellAxes,
                                        const dntklLibFacet* ignore, double& best,
                                        dntklLibFacet*& hit) const {
    double box[6];
    PreparedCellBox(cellAxes, box);
    const std::uint32_t* entry = m_cellEntries.data() + m_cellStart[cellIndex];
    const std::uint32_t* end = m_cellEntries.data() + m_cellStart[cellIndex + 1];
    // TestCell's tests on the same numbers; only their order differs, which no answer depends on.
    for (; entry != end; ++entry) {
        double h[3];
        const RayPlane& plane = m_rayPlanes[m_rayBoxes[*entry].Plane];
        if (!PlaneHit(walk, plane.Normal, plane.Offset, h) || !dntkl::IsPointInBox(h, box))
            continue;
        if (!RayBoxHolds(*entry, h))
            continue;
        if (dntklLibFacet* facet = FacetHoldingInRayBox(*entry, h, ignore))
            KeepNearer(walk.Origin, h, facet, best, hit);
    }
}

void dntklUniformGrid::TestCoplanarCell(const RayWalk& walk, size_t cellIndex, const int* cellAxes, double t,
                                        const dntklLibFacet* ignore, double& best,
                                        dntklLibFacet*& hit) const {
    const std::uint32_t* entry = m_cellEntries.data() + m_cellStart[cellIndex];
    const std::uint32_t* end = m_cellEntries.data() + m_cellStart[cellIndex + 1];
    // The point every facet of the cell would give, where PlaneHit puts it.
    double h[3], box[6];
    for (int a = 0; a < 3; ++a)
        h[a] = walk.Origin[a] + t * walk.Direction[a];
    PreparedCellBox(cellAxes, box);
    if (!dntkl::IsPointInBox(h, box))
        return;
    // RayBoxHolds's test, the boxes taken four-wide where the processor has it.
    // The box is the record's first six floats, which the test reads alone.
    constexpr size_t Stride = sizeof(RayBox) / sizeof(float);
    static_assert(sizeof(RayBox) == 10 * sizeof(float) && offsetof(RayBox, Low) == 0 &&
                      offsetof(RayBox, High) == 3 * sizeof(float),
                  "a record is ten floats' room, its box first, its low corner first");
    const float* boxes = m_rayBoxes[0].Low;
    auto next = [&](const std::uint32_t* from) {
        return m_fourWide ? dntkl::NextBoxHoldingWide(boxes, Stride, from, end, h)
                          : dntkl::NextBoxHolding(boxes, Stride, from, end, h, false);
    };
    // The axis the cell's plane is square to, if any: its facets are tested in that plane first.
    const int flatAxis = m_cellPlanes[cellIndex].FlatAxis;
    for (entry = next(entry); entry != end; entry = next(entry + 1))
        if (dntklLibFacet* facet = FacetHoldingInRayBox(*entry, h, ignore, flatAxis)) {
            // Later facets meet the ray at the same point, never nearer.
            KeepNearer(walk.Origin, h, facet, best, hit);
            return;
        }
}

void dntklUniformGrid::StartWalk(RayWalk& walk) const {
    const int counts[3] = {m_nx, m_ny, m_nz};
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(walk.Direction[a]) > dntklDirectionTolerance) {
            const double d = walk.Origin[a] - m_origin[a];
            const double index = walk.Direction[a] > 0.0 ? CellCeil(d) : CellFloor(d);
            // An index far outside the grid can only leave it; clamping keeps the int conversion defined.
            walk.PlaneIndex[a] = static_cast<int>(std::clamp(index, -2.0, counts[a] + 2.0));
            walk.Pending[a] = PlaneCrossing(walk, a, walk.PlaneIndex[a]);
        }
    }
    ChooseNextCrossing(walk);
}

dntklLibFacet* dntklUniformGrid::RayCast(const double* origin, const double* dir, const dntklOperationParams*,
                                         double& squared, const dntklLibFacet* ignore) {
    squared = 1e9;
    RayWalk walk;
    std::copy(origin, origin + 3, walk.Origin);
    std::copy(dir, dir + 3, walk.Direction);
    // PrepareRayRun found the grid valid: a run whose lists are laid out needs neither step.
    if (!m_rayRun || m_listsPending) {
        if (!IsValid())
            return nullptr;
        FillPendingLists();
    }
    if (m_rayRun)
        return WalkPrepared(walk, ignore, squared);
    StartWalk(walk);

    dntklCell* working[8];
    auto sample = [&] {
        double p[3];
        NextSample(walk, p);
        return CellsAt(p, working);
    };
    int count = sample();

    dntklLibFacet* hit = nullptr;
    while (count > 0) {
        for (int c = 0; c < count; ++c)
            TestCell(walk, working[c], ignore, squared, hit);
        if (!Step(walk))
            break;
        count = sample();
    }
    return hit;
}

dntklUniformGrid::WalkResume* dntklUniformGrid::ResumeEntries() {
    // Made on a thread's first walk of a run, as most threads of a process never walk a grid. Every walk
    // asks: the plain pointer is read without the owner's guard.
    static thread_local WalkResume* entries = nullptr;
    if (!entries) [[unlikely]] {
        static thread_local std::unique_ptr<WalkResume[]> owner;
        owner = std::make_unique<WalkResume[]>(kResumeEntries);
        entries = owner.get();
    }
    return entries;
}

// Flattened: the walk and the tests it makes run in one frame. A ray made five nested calls, each saving
// and restoring registers, which came to a tenth of its instructions.
__attribute__((flatten)) dntklLibFacet*
dntklUniformGrid::WalkPrepared(RayWalk& walk, const dntklLibFacet* ignore, double& squared) const {
    const double* d = walk.Direction;
    // Along an axis the ray does not move on, every sample keeps the origin's coordinate (origin plus
    // zero times a finite parameter), so that axis's cells are found once. A ray along an axis (the
    // common case) moves on one axis only, with one cell on each of the others.
    AxisCells fixed[3];
    const int counts[3] = {m_nx, m_ny, m_nz};
    const size_t strides[3] = {static_cast<size_t>(m_ny) * m_nz, static_cast<size_t>(m_nz), 1};
    int moving = -1, fixedCount = 0;
    size_t base = 0;
    for (int a = 0; a < 3; ++a) {
        fixed[a].Fixed = d[a] == 0.0;
        if (fixed[a].Fixed)
            fixed[a].Count = CellIndicesAlong(walk.Origin[a] - m_origin[a], counts[a], fixed[a].Chosen);
        if (fixed[a].Fixed && fixed[a].Count == 1) {
            ++fixedCount;
            base += fixed[a].Chosen[0] * strides[a];
        } else {
            moving = a;
        }
    }
    const bool alongAxis = fixedCount == 2;
    // Along an axis, the walk up to its first step that reads the ray's other coordinates is the one an
    // earlier ray of this run took when it had the same direction, the same coordinate along the axis
    // and the same cells on the other axes: it starts where that one's came to such a step.
    WalkResume* entry = nullptr;
    bool matched = false;
    dntklLibFacet* hit = nullptr;
    // Set when the entry's first cell was tested here, before the walk takes up the rest.
    bool firstTested = false;
    if (alongAxis) {
        const std::uint64_t key = (base * 3 + static_cast<size_t>(moving)) * 0x9E3779B97F4A7C15ull;
        entry = ResumeEntries() + (key >> 40) % kResumeEntries;
        matched = entry->Stamp == m_runStamp && entry->Base == base && entry->Moving == moving &&
                  std::memcmp(entry->Walk.Direction, d, sizeof entry->Walk.Direction) == 0 &&
                  std::memcmp(&entry->Walk.Origin[moving], &walk.Origin[moving], sizeof(double)) == 0;
        if (matched && entry->Resume < 0)
            return nullptr;
        if (matched && entry->Coplanar && entry->Resume + 1 == entry->Count) {
            firstTested = true;
            if (ResumedOnCoplanarCell(walk, *entry, fixed, ignore, squared, hit))
                return hit;
        }
    }
    size_t working[8] = {};
    int workingAxes[8][3];
    // Along an axis, every cell has the fixed axes' indices.
    for (int a = 0; a < 3 && alongAxis; ++a)
        workingAxes[0][a] = workingAxes[1][a] = a == moving ? 0 : fixed[a].Chosen[0];
    auto sample = [&] {
        if (!alongAxis) {
            double p[3];
            NextSample(walk, p);
            return CellIndicesAt(p, fixed, working, workingAxes);
        }
        // NextSample on the moving axis alone. The other axes keep the origin's (finite) coordinates
        // plus zero times the parameter, which is a NaN exactly when the parameter is not finite.
        const double t = (walk.PreviousCrossing + walk.NextCrossing) / 2.0;
        walk.PreviousCrossing = walk.NextCrossing;
        if (!std::isfinite(t))
            return 0;
        int chosen[2];
        const double along = walk.Origin[moving] + walk.Direction[moving] * t;
        const int n = CellIndicesAlong(along - m_origin[moving], counts[moving], chosen);
        for (int c = 0; c < n; ++c) {
            working[c] = base + chosen[c] * strides[moving];
            workingAxes[c][moving] = chosen[c];
        }
        return n;
    };

    bool recording = false;
    int firstCell = 0;
    bool resumed = false;
    // Set when the walk starts on a coplanar cell whose plane lies ahead, at that parameter.
    bool resumeCoplanar = false;
    double resumeAt = 0.0;
    int count = 0;
    if (alongAxis) {
        if (matched) {
            // The ray keeps its own origin; the rest of the walk is the entry's.
            const double origin[3] = {walk.Origin[0], walk.Origin[1], walk.Origin[2]};
            walk = entry->Walk;
            std::copy(origin, origin + 3, walk.Origin);
            count = entry->Count;
            for (int c = 0; c < 2; ++c) {
                working[c] = entry->Working[c];
                workingAxes[c][moving] = entry->WorkingAlong[c];
            }
            firstCell = entry->Resume + (firstTested ? 1 : 0);
            resumed = true;
            resumeCoplanar = entry->Coplanar && !firstTested;
            resumeAt = entry->CoplanarAt;
        } else {
            recording = true;
            entry->Stamp = 0;
        }
    }
    // Keeps the walk's state at the step that starts on the sample's cell c (-1: the walk ended); for a
    // coplanar cell whose plane lies ahead, also the parameter it lies at.
    auto record = [&](int c, bool coplanar = false, double at = 0.0) {
        recording = false;
        entry->Coplanar = coplanar;
        entry->CoplanarAt = at;
        entry->Base = base;
        entry->Moving = moving;
        entry->Walk = walk;
        entry->Count = count;
        for (int k = 0; k < 2; ++k) {
            entry->Working[k] = working[k];
            entry->WorkingAlong[k] = workingAxes[k][moving];
        }
        entry->Resume = c;
        entry->Stamp = m_runStamp;
    };
    if (!resumed) {
        StartWalk(walk);
        count = sample();
    }

    // Along an axis, runs of cells the walk would pass one by one without a test are passed at once:
    // the walk's state after them is what those steps would leave, as every step sets the crossing
    // from the plane's index alone.
    const int way = moving >= 0 && d[moving] > 0.0 ? 1 : -1;
    const std::uint32_t* passable = alongAxis && std::fabs(d[moving]) <= 1.5
                                        ? m_passable.data() + (2 * moving + (way > 0)) * m_cells.size()
                                        : nullptr;
    // The components of a normal along the fixed axes, which the offset test multiplies by the ray's
    // other coordinates.
    const int others[2] = {moving == 0 ? 1 : 0, moving == 2 ? 1 : 2};

    while (count > 0) {
        if (!resumed && passable && count == 1 && passable[working[0]] >= 2) {
            const int at = workingAxes[0][moving];
            // Only from a sample between the cell's own planes, whose next plane is the cell's far one.
            if (walk.PlaneIndex[moving] == (way > 0 ? at + 1 : at) &&
                walk.NextCrossing == walk.PreviousCrossing) {
                const int skipped = static_cast<int>(passable[working[0]]) - 1;
                walk.PlaneIndex[moving] += way * skipped;
                walk.Pending[moving] = PlaneCrossing(walk, moving, walk.PlaneIndex[moving]);
                ChooseNextCrossing(walk);
                walk.PreviousCrossing = walk.NextCrossing;
            }
        }
        resumed = false;
        for (int c = firstCell; c < count; ++c) {
            const size_t cell = working[c];
            if (resumeCoplanar) {
                resumeCoplanar = false;
                TestCoplanarCell(walk, cell, workingAxes[c], resumeAt, ignore, squared, hit);
                continue;
            }
            if (m_cellStart[cell] == m_cellStart[cell + 1])
                continue;
            const CellPlane& plane = m_cellPlanes[cell];
            if (plane.Shared) {
                // Every facet of the cell would be found parallel to the ray, one by one.
                const double* n = plane.Normal;
                const double along = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
                if (along > -dntklDirectionTolerance && along < dntklDirectionTolerance)
                    continue;
                if (recording && (n[others[0]] != 0.0 || n[others[1]] != 0.0))
                    record(c);
                // With one normal the ray parameter of a facet's plane is monotonic in its offset, so
                // when neither end of the offsets puts a plane ahead of the origin, none is.
                const double* o = walk.Origin;
                const double a = n[0] * o[0] + n[1] * o[1] + n[2] * o[2];
                const double low = -(a + plane.LowOffset) / along, high = -(a + plane.HighOffset) / along;
                if (!(low > dntklLengthTolerance) && !(high > dntklLengthTolerance))
                    continue;
                // With one offset, low is the parameter PlaneHit would take for each facet, and it
                // lies ahead of the origin. The normal has no part along the other axes here, so the
                // parameter is the same for every ray that starts at this step.
                const bool coplanar = plane.LowOffset == plane.HighOffset;
                if (recording)
                    record(c, coplanar, low);
                if (coplanar) {
                    TestCoplanarCell(walk, cell, workingAxes[c], low, ignore, squared, hit);
                    continue;
                }
            } else if (recording) {
                record(c);
            }
            TestCellPrepared(walk, cell, workingAxes[c], ignore, squared, hit);
        }
        firstCell = 0;
        if (hit && alongAxis && NothingNearerAhead(walk, moving, way, squared))
            break;
        if (!Step(walk))
            break;
        count = sample();
    }
    if (recording)
        record(-1);
    return hit;
}

bool dntklUniformGrid::ResumedOnCoplanarCell(const RayWalk& walk, const WalkResume& entry,
                                             const AxisCells* fixed, const dntklLibFacet* ignore,
                                             double& squared, dntklLibFacet*& hit) const {
    // The walk's first test from the entry: the coplanar cell, on the ray's origin and direction alone.
    const int moving = entry.Moving;
    int axes[3];
    for (int a = 0; a < 3; ++a)
        axes[a] = a == moving ? entry.WorkingAlong[entry.Resume] : fixed[a].Chosen[0];
    TestCoplanarCell(walk, entry.Working[entry.Resume], axes, entry.CoplanarAt, ignore, squared, hit);
    // Then, as the walk goes on from the entry's state: it stops where nothing nearer lies ahead, where
    // its step leaves the grid, and where the next sample has no cell along the axis.
    if (hit && NothingNearerAhead(entry.Walk, moving, walk.Direction[moving] > 0.0 ? 1 : -1, squared))
        return true;
    // Step on the entry's walk, taken on its crossings alone, without a copy of the whole walk for the
    // one parameter it gives.
    const RayWalk& at = entry.Walk;
    const int counts[3] = {m_nx, m_ny, m_nz};
    const int a = at.Axis;
    if (at.PlaneIndex[a] > counts[a] || at.PlaneIndex[a] < 0)
        return true;
    double pending[3] = {at.Pending[0], at.Pending[1], at.Pending[2]};
    pending[a] = PlaneCrossing(at, a, at.PlaneIndex[a] + (at.Direction[a] > 0.0 ? 1 : -1));
    const double t = (at.PreviousCrossing + pending[dntklNextCrossingAxis(pending)]) / 2.0;
    if (!std::isfinite(t))
        return true;
    int chosen[2];
    return CellIndicesAlong(walk.Origin[moving] + walk.Direction[moving] * t - m_origin[moving],
                            counts[moving], chosen) == 0;
}

inline bool dntklUniformGrid::NothingNearerAhead(const RayWalk& walk, int axis, int way, double best) const {
    // The cells past the plane the walk crosses next have their boxes beyond it (PreparedCellBox takes
    // their sides at PlanePosition too), and a facet is met there only inside its cell's box widened by
    // 1e-5. The point's distance along the axis is then at least the gap below, and its square at least
    // the gap's: each step here rounds the way the distance's own steps round, never past it.
    const double plane = PlanePosition(axis, walk.PlaneIndex[axis]);
    const double o = walk.Origin[axis];
    if (way > 0) {
        const double gap = (plane - dntklLengthTolerance) - o;
        return gap > 0.0 && best < gap * gap;
    }
    const double gap = (plane + dntklLengthTolerance) - o;
    return gap < 0.0 && best < gap * gap;
}

int dntklUniformGrid::IsSphereEmpty(const dntklLibFacet* facet, const double* point, const double* centre,
                                    double& radius) {
    if (!IsValid())
        return 1;
    FillPendingLists();
    const double r = radius;
    double step = m_cellSize / 2.0;
    if (r / step < 5.0)
        step = r / 5.0;
    if (!(step > 0.0))
        return 1;
    return dntklIsSphereEmptyInCells(*this, facet, centre, r, step);
}
