// The uniform grid (kind 0): equal cubic cells over the body's box, walked cell by cell by rays.
#pragma once

#include "thickness/index/dntklGrid.h"
#include "thickness/model/dntklBlockStore.h"
#include "thickness/model/dntklGeometry.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/// One cell: the facets whose triangles overlap it.
class dntklCell {
public:
    dntklCell(int i, int j, int k) : I(i), J(j), K(k) {}
    virtual ~dntklCell() = default;

    virtual void AddFacet(dntklLibFacet* facet) {
        OwnList();
        m_facets.push_back(facet);
    }
    /// Room for that many facets in all (at least twice the room it had, once it must grow).
    void ReserveFacets(size_t count) {
        OwnList();
        if (count > m_facets.capacity())
            m_facets.reserve(std::max(count, 2 * m_facets.capacity()));
    }
    virtual int GetCount() const { return StoredCount(); }
    virtual dntklLibFacet* GetFacet(int index) const { return StoredFacet(index); }
    virtual void Clear() {
        m_shared = nullptr;
        m_sharedFacets = nullptr;
        m_sharedCount = 0;
        decltype(m_facets)().swap(m_facets);
    }
    virtual int IsEmpty() const { return StoredCount() == 0; }
    /// The list this class keeps, for a grid whose cells are all of this class.
    dntklLibFacet* StoredFacet(int index) const {
        return m_shared ? m_sharedFacets[m_shared[index]] : m_facets[static_cast<size_t>(index)];
    }
    int StoredCount() const { return m_shared ? m_sharedCount : static_cast<int>(m_facets.size()); }
    /// Makes the cell's list a run of positions in an array of facets, both of which its grid keeps as
    /// long as the cell shares them: the whole list, the facets it held first. A facet added later
    /// copies the list into one of the cell's own.
    void ShareList(const std::uint32_t* run, dntklLibFacet* const* facets, int count) {
        decltype(m_facets)().swap(m_facets);
        m_shared = run;
        m_sharedFacets = facets;
        m_sharedCount = count;
    }
    /// Copies a shared list into one of the cell's own, for a grid about to drop the arrays it shares.
    void OwnList() {
        if (!m_shared)
            return;
        m_facets.resize(static_cast<size_t>(m_sharedCount));
        for (int i = 0; i < m_sharedCount; ++i)
            m_facets[static_cast<size_t>(i)] = m_sharedFacets[m_shared[i]];
        m_shared = nullptr;
        m_sharedFacets = nullptr;
        m_sharedCount = 0;
    }

    int I, J, K;
    /// Visited flag of one sphere query.
    int Mark = 0;

    DNTKL_STORED_IN_BLOCKS

private:
    std::vector<dntklLibFacet*, dntklBulkAllocator<dntklLibFacet*>> m_facets;
    const std::uint32_t* m_shared = nullptr;
    dntklLibFacet* const* m_sharedFacets = nullptr;
    int m_sharedCount = 0;
};

/// Grid kind 0, for the ray-firing operations.
class dntklUniformGrid : public dntklGrid {
public:
    /// Cells over the body's box; at most about 200000 of them.
    dntklUniformGrid(dntklLibBody* body, double cellSize);

    int GetType() const override { return dntklUniformGridKind; }
    /// Lays the cells' lists out for the ray casts of a run (see PrepareRayRun).
    void Finish() override;
    int IsValid() const override;
    void AddFacet(dntklLibFacet* facet) override;
    /// AddFacet for each facet in turn, the cells each meets found on up to `threads` threads. The cells
    /// may be left to Finish, which then finds those of every facet waiting in one pass and lays the
    /// cells' lists out side by side in one array: a grid filled this way is finished before its cells
    /// are read, and its facets' corners stay where they are until then.
    void AddFacets(dntklLibFacet* const* facets, size_t count, int threads);
    /// AddFacets over the list (a body's FacetList), which a grid that has no facets yet keeps as its own
    /// rather than copy.
    void AddFacets(std::vector<dntklLibFacet*, dntklUntouchedAllocator<dntklLibFacet*>>&& facets,
                   int threads);
    dntklLibFacet* RayCast(const double* origin, const double* dir, const dntklOperationParams* params,
                           double& squared, const dntklLibFacet* ignore) override;
    int IsSphereEmpty(const dntklLibFacet* facet, const double* point, const double* centre,
                      double& radius) override;
    double GetCellSize() const override { return m_cellSize; }
    void GetCellsAtPoint(const double* point, std::vector<dntklCell*>& cells) override;

    /// Takes every facet's plane and box, as they are now, for the ray casts that follow, which then
    /// read them from the grid instead of the facets. Only while nothing moves a vertex or changes a
    /// normal: the caller ends the run with EndRayRun, after which casts read the facets again.
    /// Facets and cells are taken on up to `threads` threads; what an earlier run took is kept when no
    /// vertex moved and no normal changed since (dntklGeometryWatch) and no facet came.
    void PrepareRayRun(int threads = 1);
    void EndRayRun() { m_rayRun = false; }

    /// Reorders the facets so that those whose first corners lie in one tile of cells (TileCells a side)
    /// come together, tile by tile, each keeping the order it had, on up to `threads` threads. Casts from
    /// the facets of a tile read the same few cells' lists one after the other, where the order of a
    /// face's rows would take the cells of another face's rows across the whole part, each read from
    /// memory afresh. With tileStarts, also gives where each tile's facets start in the new order (0
    /// first, then ascending), or nothing where the facets are left as they were.
    void OrderByTiles(std::vector<dntklLibFacet*, dntklUntouchedAllocator<dntklLibFacet*>>& facets,
                      int threads, std::vector<size_t>* tileStarts = nullptr) const;
    static constexpr int TileCells = 8;

    int CountX() const { return m_nx; }
    int CountY() const { return m_ny; }
    int CountZ() const { return m_nz; }

private:
    /// The state of one ray's walk, kept by the cast itself so that rays may be cast side by side.
    struct RayWalk {
        double Origin[3];
        double Direction[3];
        double PreviousCrossing = 0.0;
        double NextCrossing = 0.0;
        double Pending[3] = {1e9, 1e9, 1e9};
        /// The axis whose plane the walk crosses next.
        int Axis = 0;
        int PlaneIndex[3] = {-1, -1, -1};
    };

    dntklCell* CellAt(int i, int j, int k) const;
    /// floor, ceil and dntklCellIndicesAt of d over the cell size, as the quotient gives them: decided
    /// on d times the inverse size where that lies clear of every integer (the two differ by far less
    /// than the clearance), else on the quotient itself. A division is many times a multiplication,
    /// and a ray takes one at every sample.
    double CellFloor(double d) const;
    double CellCeil(double d) const;
    int CellIndicesAlong(double d, int count, int* chosen) const;
    /// Appends the positions in m_cells of the cells whose box the facet's triangle meets, in the
    /// order of their indices.
    template <class List> void CellsMeeting(const dntklLibFacet* facet, List& cells) const;
    /// The cells of a run of facets, found on up to `threads` threads, each taking a range of them:
    /// per range the cells of its facets in turn and how many each facet has.
    struct FoundCells;
    /// When perCell is given, each cell's count there is raised by the facets found meeting it.
    FoundCells FindCells(dntklLibFacet* const* facets, size_t count, int threads,
                         std::uint32_t* perCell = nullptr) const;
    /// Appends to m_pairs those of the found cells, the first facet at that position in m_added.
    void AppendPairs(const FoundCells& found, std::uint64_t first);
    /// Finds the cells of the facets AddFacets left waiting, as pairs.
    void PairWaitingFacets();
    /// Finish when every facet added is waiting: the lists laid out from the cells found, without
    /// pairs.
    void LayOutWaitingFacets();
    /// Adds the facet to the cells at those positions, in that order.
    void AddToCells(dntklLibFacet* facet, const std::uint32_t* cells, size_t count);
    /// Fills the cells' own lists from the pairs when AddFacets left them to Finish.
    void FillPendingLists();
    void CellBox(const dntklCell* cell, double* box) const;
    /// The cells at the point as GetCellsAtPoint gives them (at most 8); answers their number.
    int CellsAt(const double* point, dntklCell** cells) const;
    /// Sets the walk's first crossings from its origin and direction.
    void StartWalk(RayWalk& walk) const;
    /// Axis of the smallest pending crossing (ties go to the later axis).
    static void ChooseNextCrossing(RayWalk& walk);
    /// The point midway between the last two plane crossings, where the walk looks for cells.
    static void NextSample(RayWalk& walk, double* p);
    /// Moves the walk past its next plane; false once it has left the grid.
    bool Step(RayWalk& walk) const;
    /// Ray parameter at which the ray meets the axis's plane of the given index.
    double PlaneCrossing(const RayWalk& walk, int axis, int index) const;
    void TestCell(const RayWalk& walk, const dntklCell* cell, const dntklLibFacet* ignore, double& best,
                  dntklLibFacet*& hit) const;
    /// TestCell on the plane data taken by PrepareRayRun: the same tests, the same answer.
    void TestCellPrepared(const RayWalk& walk, size_t cellIndex, const int* cellAxes,
                          const dntklLibFacet* ignore, double& best, dntklLibFacet*& hit) const;
    /// TestCellPrepared for a cell whose facets all lie in one plane (one normal, one offset), which the
    /// ray meets ahead of its origin at parameter t: it meets them all at the same point, so the point
    /// is found once and the first facet that holds it is the cell's answer.
    void TestCoplanarCell(const RayWalk& walk, size_t cellIndex, const int* cellAxes, double t,
                          const dntklLibFacet* ignore, double& best, dntklLibFacet*& hit) const;
    /// The cells along one axis that every sample of a walk shares.
    struct AxisCells {
        bool Fixed = false;
        int Count = 0;
        int Chosen[2] = {0, 0};
    };
    /// CellsAt answering the cells' positions in m_cells, and with axes given, each cell's indices along
    /// the axes there (which the cell's position gives back only through three divisions); the axes
    /// marked in fixed (when given) take their cells from there.
    int CellIndicesAt(const double* point, const AxisCells* fixed, size_t* cells,
                      int (*axes)[3] = nullptr) const;
    /// Where a walk along an axis came to its first step that reads more of the ray than the direction
    /// and the coordinate along the axis: the walk's state there and the cells of that sample. Up to
    /// it, every step takes only those two and the cells of the other axes (which the walk finds first),
    /// so a ray that shares them with an earlier one of the same run starts there. Rays from one flat
    /// face share them column by column.
    struct WalkResume {
        /// The run (m_runStamp) the entry was taken in; 0 for none.
        std::uint64_t Stamp = 0;
        /// The fixed axes' cells (their part of a cell's position) and the axis the walk moves on.
        size_t Base = 0;
        int Moving = 0;
        /// The walk at the step, whose direction and coordinate along the axis a ray must share bit for
        /// bit to start there, and the cells of its sample (at most two, along the moving axis).
        RayWalk Walk;
        int Count = 0;
        size_t Working[2] = {0, 0};
        int WorkingAlong[2] = {0, 0};
        /// The first cell of the sample to take up; -1 when the walk ended before any such step.
        int Resume = -1;
        /// Set when that cell is coplanar and its plane lies ahead of every such ray, at CoplanarAt.
        bool Coplanar = false;
        double CoplanarAt = 0.0;
    };
    /// This thread's entries, a couple of thousand (some 360 KB), placed by the cells of the fixed axes.
    static WalkResume* ResumeEntries();
    /// Fills m_passable from the cells' lists and planes, on up to `threads` threads.
    void PreparePassableRuns(int threads);
    /// For a ray that resumes from the entry on a coplanar cell, the last of the entry's sample: tests
    /// the cell as the walk would and answers whether the walk would stop there. Where it would go on,
    /// the walk takes up its next step with the best distance and hit so far.
    bool ResumedOnCoplanarCell(const RayWalk& walk, const WalkResume& entry, const AxisCells* fixed,
                               const dntklLibFacet* ignore, double& squared, dntklLibFacet*& hit) const;
    /// The walk of RayCast over the data taken by PrepareRayRun, from the walk's origin and direction.
    dntklLibFacet* WalkPrepared(RayWalk& walk, const dntklLibFacet* ignore, double& squared) const;

    /// What a ray test reads of a facet, copied so that the test reads compact records instead of the
    /// facet and its three vertices, kept apart by how often a walk reads them: the plane (normal,
    /// offset through the centre) of every facet of a cell whose facets differ in plane, and of those
    /// alone (a cell whose facets share one plane, as most of a flat face's do, is tested on the cell's
    /// plane); the box of every facet the ray's point is checked against, with where its corners lie;
    /// the corners only of the few whose box holds it.
    struct RayPlane {
        double Normal[3];
        double Offset;
    };
    /// The triangle's box widened by the in-box tolerance, rounded outward to single precision: a point
    /// outside it is outside the box the exact test takes, so most facets are turned away on its six
    /// floats. Then its corners' places in m_rayPoints, which the test of a facet whose box holds the
    /// point finds on the line it just read, and its plane's place in m_rayPlanes where it has one.
    struct RayBox {
        float Low[3];
        float High[3];
        std::uint32_t Corners[3];
        std::uint32_t Plane;
    };
    /// RayBox::Plane of a facet whose cells are all tested on their shared plane.
    static constexpr std::uint32_t NoRayPlane = UINT32_MAX;
    /// Each facet's plane offset, in m_added's order, while PrepareRayRun takes the cells' planes.
    std::vector<double, dntklUntouchedAllocator<double>> m_rayOffsets;
    /// Each facet's run, for as long: facets of one run of facets in m_added's order (within a range of
    /// PrepareRayFacets) whose normals are the same bits share the run's first position, so that a cell
    /// whose facets share a run is found to share a normal without reading them.
    std::vector<std::uint32_t, dntklUntouchedAllocator<std::uint32_t>> m_normalRuns;
    /// Gives a RayPlane to every facet of a cell that is not tested on one plane alone, from the facets'
    /// normals and m_rayOffsets, on up to `threads` threads.
    void PrepareRayPlanes(int threads);
    /// Takes every facet's plane and box on up to `threads` threads, and m_rayPoints with the boxes'
    /// corners: the vertices of the body (by their numbers) and of each of its faces (by theirs, after
    /// the body's) in the places those numbers give, and a point of its own for a corner that is
    /// neither's (a facet over another body's or another face's vertices). A vertex shared by several
    /// facets is read from one place, so the few facets a ray tests share their lines. False when the
    /// places do not fit the boxes' numbers: the run then casts as outside one.
    bool PrepareRayFacets(int threads);
    /// Whether, on a walk along the axis in the way given (+1 or -1), no cell past the plane the walk
    /// crosses next can hold a hit whose squared distance is below best.
    bool NothingNearerAhead(const RayWalk& walk, int axis, int way, double best) const;
    /// The coordinate along the axis of the cells' plane of that index: every cell box, crossing and
    /// bound of the walk takes it so, and the walk's exactness rests on their taking the same number.
    double PlanePosition(int axis, int index) const { return m_origin[axis] + index * m_cellSize; }
    /// The box of the cell of those indices along the axes, as dntklCellBoxAt gives it.
    void PreparedCellBox(const int* cellAxes, double* box) const;
    /// Where the ray meets the facet's plane ahead of its origin, into h; false when it runs along
    /// the plane or meets it behind.
    static bool PlaneHit(const RayWalk& walk, const double* normal, double offset, double* h);
    /// Whether h lies in the entry's single-precision box: the first test of every facet a ray's point
    /// is checked against, kept apart so that a cell's loop runs it in line.
    bool RayBoxHolds(std::uint32_t entry, const double* h) const;
    /// Whether `count` facets more may wait for Finish, which finds their cells all in one pass.
    bool CanWaitForFinish(size_t count) const;
    /// Leaves the facets added last to Finish, which finds their cells on up to `threads` threads.
    void WaitForFinish(int threads);
    /// For h within the entry's single-precision box: the facet of the entry when h lies in its box,
    /// widened by the in-box tolerance of the point-in-triangle test, and in its triangle, and it is
    /// not ignore.
    /// With flatAxis (0 to 2), a facet whose corners share their coordinate along that axis is first
    /// tested in its plane, which decides most points as the test would.
    dntklLibFacet* FacetHoldingInRayBox(std::uint32_t entry, const double* h, const dntklLibFacet* ignore,
                                        int flatAxis = -1) const;

    /// The cells by position, each made on its first use and owned here until the grid ends. A ray run
    /// over laid-out lists reads the entries and never a cell, and a cell takes some seventy bytes
    /// where its entries take four a facet: a grid whose lists are laid out makes only the cells a
    /// sphere search or a cast outside a run asks for, each sharing its run of the entries.
    class LazyCells {
    public:
        LazyCells() = default;
        LazyCells(const LazyCells&) = delete;
        LazyCells& operator=(const LazyCells&) = delete;
        ~LazyCells();
        /// Room for that many cells, none made.
        void Resize(size_t count);
        size_t size() const { return m_count; }
        bool empty() const { return m_count == 0; }
        /// The cell at the position; none while none was made.
        dntklCell* Find(size_t position) const { return m_cells[position].load(std::memory_order_acquire); }
        /// Keeps `made` at the position unless another thread kept one there first; answers the one kept.
        dntklCell* Keep(size_t position, std::unique_ptr<dntklCell> made);

    private:
        std::unique_ptr<std::atomic<dntklCell*>[]> m_cells;
        size_t m_count = 0;
    };
    /// The cell at the position, made when missing (from any thread): with the lists laid out, it shares
    /// its run of the entries.
    dntklCell* Cell(size_t position) const;
    /// Makes every cell still missing, for the builds that fill the cells' own lists.
    void MakeEveryCell();
    mutable LazyCells m_cells;
    /// Set once every cell was made: the cells' own lists may then be filled.
    bool m_everyCellMade = false;
    int m_nx = 0, m_ny = 0, m_nz = 0;
    double m_cellSize = 0.0;
    double m_inverseCellSize = 0.0;
    /// In cells: more than the widest margin CellsMeeting takes around a facet of moderate coordinates,
    /// with the roundings of a coordinate taken in cells (see CellsMeeting).
    double m_rangeSlack = 0.0;
    double m_origin[3] = {0, 0, 0};

    /// The facets in the order they were added; the cells' lists again as positions in it (cell c's
    /// are m_cellEntries[m_cellStart[c] .. m_cellStart[c + 1]]), in the cells' own order.
    template <class T> using Array = std::vector<T, dntklBulkAllocator<T>>;
    /// Arrays that threads fill after sizing them: resizing leaves the new entries to them.
    template <class T> using FilledArray = std::vector<T, dntklUntouchedAllocator<T>>;
    FilledArray<dntklLibFacet*> m_added;
    FilledArray<std::uint64_t> m_pairs;
    Array<std::uint32_t> m_cellStart;
    FilledArray<std::uint32_t> m_cellEntries;
    /// Set while the cells' lists are the pairs alone: AddFacets left them to Finish.
    bool m_listsPending = false;
    /// The facets of m_added before this position have their pairs (or, once laid out, their entries);
    /// those after it wait for their cells to be found, on up to m_waitingThreads threads.
    size_t m_paired = 0;
    int m_waitingThreads = 1;
    /// The planes by RayBox::Plane, and the boxes per facet in m_added's order, filled by PrepareRayRun's
    /// threads, each touching its own pages first.
    std::vector<RayPlane, dntklUntouchedAllocator<RayPlane>> m_rayPlanes;
    std::vector<RayBox, dntklUntouchedAllocator<RayBox>> m_rayBoxes;
    /// The corners' positions, three doubles each, where the boxes' Corners place them: the body's
    /// vertices (places below m_bodyPointCount) read where its vertex index keeps them when they are
    /// still where they were added, the rest from m_rayPoints, which copies them otherwise.
    std::vector<double, dntklUntouchedAllocator<double>> m_rayPoints;
    const double* m_bodyPoints = nullptr;
    std::uint32_t m_bodyPointCount = 0;
    const double* RayPoint(std::uint32_t place) const {
        return place < m_bodyPointCount
                   ? m_bodyPoints + 3 * static_cast<size_t>(place)
                   : m_rayPoints.data() + 3 * static_cast<size_t>(place - m_bodyPointCount);
    }
    /// The body the grid was made over, whose vertices and faces' vertices m_rayPoints lays out.
    const dntklLibBody* m_body = nullptr;
    /// Per cell: the normal all its facets share, when they do, and the range of their (finite)
    /// offsets, which lets a ray along them, or one that meets none of their planes ahead, pass the
    /// cell without reading its facets.
    struct CellPlane {
        double Normal[3];
        double LowOffset;
        double HighOffset;
        bool Shared;
        /// With a shared normal along an axis (a component of 1 or -1), that axis; else -1.
        signed char FlatAxis;
    };
    FilledArray<CellPlane> m_cellPlanes;
    /// Per axis and direction (index 2 * axis + 1 for increasing), then per cell: how many cells from
    /// this one on, along that way, a ray along the axis passes without a test (empty cells, and
    /// cells whose shared normal is square to the axis); 0 for a cell it must test.
    FilledArray<std::uint32_t> m_passable;
    /// Set where the processor takes the point-in-triangle test's edge squares four-wide.
    bool m_fourWide = dntkl::HasFourWideDoubles();
    /// Set once Finish laid the lists out and no facet came after.
    bool m_laidOut = false;
    /// Cleared when a facet comes after Finish: the lists are then never laid out again.
    bool m_pairsComplete = true;
    /// Set between PrepareRayRun and EndRayRun.
    bool m_rayRun = false;
    /// Set while the planes, boxes and cell data were taken at m_preparedGeneration for the laid-out lists.
    bool m_prepared = false;
    std::uint64_t m_preparedGeneration = 0;
    /// Set afresh by every PrepareRayRun, unique over all grids: the walks' resume entries of one run.
    std::uint64_t m_runStamp = 0;
};
