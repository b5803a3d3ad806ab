// The body's vertex index: which vertex a new corner merges into.
#pragma once

#include "thickness/model/dntklBlockStore.h"
#include "thickness/model/dntklLibVertex.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

/// Vertices in small cubic cells kept in an open-addressed table. A point merges into the vertex added
/// first among those within 1e-5 of it on every axis. The answer depends only on the vertices added,
/// not on the order of earlier questions or on how the table grew, so threads may ask at once while
/// none adds, and a mesh can be merged point by point on threads. A vertex stays in the cell of the
/// position it was added at and is compared where it is now: one moved since is found only near both,
/// as the faces' vertex hash finds its vertices.
class dntklVertexGrid {
public:
    /// Whether a vertex can be kept at the point: every coordinate a number strictly within 1e12 of
    /// the origin. Elsewhere a vertex is neither merged nor kept.
    static bool Holds(const double* point);
    /// The first vertex added within 1e-5 of the point on every axis; none when none is.
    dntklLibVertex* FindNear(const double* point) const;
    /// Starts fetching what FindNear reads first for the point (the slots of every cell it looks in),
    /// for a caller that asks about many points in turn to call a few points ahead.
    void Prefetch(const double* point) const;
    /// Adds the vertex, whose position Holds.
    void Add(dntklLibVertex* vertex);
    /// Adds vertices first .. first + count - 1 of the array at their positions (which Holds), in that
    /// order, on up to `threads` threads.
    void AddRange(const dntklVertexArray& vertices, std::size_t first, std::size_t count, int threads);
    std::size_t GetCount() const { return m_vertices.size(); }
    /// Gives back the table's memory (a sixth of a million-vertex mesh's records), keeping the vertices
    /// and the positions they were added at, for a body whose build is over: until Restore enters them
    /// again, FindNear and Prefetch must not be asked. The answers after do not change.
    void SetAside();
    /// Enters the vertices again after SetAside, on up to `threads` threads; nothing otherwise. Add and
    /// AddRange restore the table themselves.
    void Restore(int threads);
    /// Whether the vertices are those of the array, in its order, each still where it was added (every
    /// coordinate the same double); checked on up to `threads` threads.
    bool HoldsInPlace(const dntklVertexArray& vertices, int threads) const;
    /// The positions the vertices were added at, three doubles each in the order of adding: a vertex's
    /// stay where they are while vertices are added after it, though the array may move.
    const double* AddedPositions() const { return m_positions.data(); }

    /// Cells 2^-12 wide: a power of two, so that a cell number is the coordinate scaled exactly. At mesh
    /// scale a cell holds a vertex or none, and a point's reach of 1e-5 seldom leaves its cell.
    static constexpr double CellsPerUnit = 4096.0;
    /// The number of the cell holding the coordinate along one axis.
    static std::int64_t CellOf(double coordinate) {
        return static_cast<std::int64_t>(std::floor(coordinate * CellsPerUnit));
    }
    /// The cell's hash: its low bits are the cell's slot (CellSlot), and its high 32 bits tell most
    /// cells whose runs meet apart without reading their entries.
    static std::uint64_t CellHash(std::int64_t x, std::int64_t y, std::int64_t z) {
        std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                          static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
                          static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return h;
    }
    /// The cell's slot in a table of mask + 1 slots (a power of two), where its run of entries starts.
    static std::size_t CellSlot(std::int64_t x, std::int64_t y, std::int64_t z, std::size_t mask) {
        return static_cast<std::size_t>(CellHash(x, y, z)) & mask;
    }
    /// The slot of the cell holding the point, in a table of mask + 1 slots.
    static std::size_t PointSlot(const double* point, std::size_t mask) {
        return CellSlot(CellOf(point[0]), CellOf(point[1]), CellOf(point[2]), mask);
    }

private:
    static constexpr std::uint32_t NoEntry = UINT32_MAX;
    /// A slot holds its entry under the high half of the hash of the cell the entry was added in
    /// (CellHash), which tells apart most entries of other cells met in a run without reading them.
    static constexpr std::uint64_t FreeSlot = UINT64_MAX;
    static constexpr std::uint64_t TagBits = ~std::uint64_t{0} << 32;
    /// The vertices in the order of adding, and the positions they were added at (x, y, z each).
    /// Sized without clearing by AddRange, whose threads write every new record.
    std::vector<dntklLibVertex*, dntklUntouchedAllocator<dntklLibVertex*>> m_vertices;
    std::vector<double, dntklUntouchedAllocator<double>> m_positions;
    /// Entries (their order of adding) by cell under their cells' tags, FreeSlot for a free slot; at most
    /// half full.
    std::vector<std::uint64_t, dntklUntouchedAllocator<std::uint64_t>> m_slots;
    /// Enough slots for `count` entries at most half full (a quarter when it grows); re-enters every entry
    /// when it grows.
    void Grow(std::size_t count, int threads);
    /// The cells, from low to high along each axis, that a vertex within reach of the point can lie in.
    static void CellsInReach(const double* point, std::int64_t* low, std::int64_t* high);
    /// The slot a vertex at the point is entered from.
    std::size_t HomeSlot(const double* point) const;
    void Enter(std::uint32_t entry);
    /// Enters entries begin .. end - 1 in that order.
    void EnterRange(std::size_t begin, std::size_t end);
};
