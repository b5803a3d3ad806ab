#include "thickness/index/dntklVertexGrid.h"

#include "thickness/model/dntklParallel.h"
#include "thickness/model/dntklTolerances.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

constexpr double kReach = dntklLengthTolerance;

} // namespace

bool dntklVertexGrid::Holds(const double* point) {
    // The bounds as the vertex hash wrote them: 1e12 grown by the reach, which rounds to 1e12.
    for (int i = 0; i < 3; ++i)
        if (!(-1e12 - kReach < point[i] && point[i] < 1e12 + kReach))
            return false;
    return true;
}

void dntklVertexGrid::CellsInReach(const double* point, std::int64_t* low, std::int64_t* high) {
    // The reach widened by more than the rounding of the bounds, so that no cell is missed far from the
    // origin.
    for (int i = 0; i < 3; ++i) {
        const double widened = 1.1 * kReach + 1e-15 * std::fabs(point[i]);
        low[i] = CellOf(point[i] - widened);
        high[i] = CellOf(point[i] + widened);
    }
}

dntklLibVertex* dntklVertexGrid::FindNear(const double* point) const {
    if (m_vertices.empty())
        return nullptr;
    // The cells a vertex within reach can lie in.
    std::int64_t low[3], high[3];
    CellsInReach(point, low, high);
    const std::size_t mask = m_slots.size() - 1;
    std::uint32_t first = NoEntry;
    for (std::int64_t x = low[0]; x <= high[0]; ++x)
        for (std::int64_t y = low[1]; y <= high[1]; ++y)
            for (std::int64_t z = low[2]; z <= high[2]; ++z) {
                const std::uint64_t hash = CellHash(x, y, z);
                for (std::size_t slot = hash & mask; m_slots[slot] != FreeSlot; slot = (slot + 1) & mask) {
                    const std::uint64_t held = m_slots[slot];
                    const auto entry = static_cast<std::uint32_t>(held);
                    if ((held & TagBits) != (hash & TagBits) || entry > first)
                        continue;
                    // Only the cell's own entries: those of other cells met on the way are not read
                    // further, nor is a vertex that moved found through another cell's entries.
                    const double* added = &m_positions[3 * static_cast<std::size_t>(entry)];
                    if (CellOf(added[0]) != x || CellOf(added[1]) != y || CellOf(added[2]) != z)
                        continue;
                    const double* q = m_vertices[entry]->Position();
                    if (std::fabs(point[0] - q[0]) < kReach && std::fabs(point[1] - q[1]) < kReach &&
                        std::fabs(point[2] - q[2]) < kReach)
                        first = entry;
                }
            }
    return first == NoEntry ? nullptr : m_vertices[first];
}

std::size_t dntklVertexGrid::HomeSlot(const double* point) const {
    return PointSlot(point, m_slots.size() - 1);
}

void dntklVertexGrid::Prefetch(const double* point) const {
    if (m_vertices.empty())
        return;
    std::int64_t low[3], high[3];
    CellsInReach(point, low, high);
    const std::size_t mask = m_slots.size() - 1;
    for (std::int64_t x = low[0]; x <= high[0]; ++x)
        for (std::int64_t y = low[1]; y <= high[1]; ++y)
            for (std::int64_t z = low[2]; z <= high[2]; ++z)
                __builtin_prefetch(&m_slots[CellSlot(x, y, z, mask)]);
}

void dntklVertexGrid::Enter(std::uint32_t entry) {
    const double* p = &m_positions[3 * static_cast<std::size_t>(entry)];
    const std::size_t mask = m_slots.size() - 1;
    const std::uint64_t hash = CellHash(CellOf(p[0]), CellOf(p[1]), CellOf(p[2]));
    const std::uint64_t held = (hash & TagBits) | entry;
    // Threads may enter vertices at once: a slot is claimed by the first that writes it.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        std::uint64_t expected = FreeSlot;
        if (std::atomic_ref<std::uint64_t>(m_slots[slot])
                .compare_exchange_strong(expected, held, std::memory_order_relaxed))
            return;
    }
}

void dntklVertexGrid::EnterRange(std::size_t begin, std::size_t end) {
    // Each entry waits on a slot scattered over the table: the slots of the entries a few on are
    // fetched early.
    constexpr std::size_t Ahead = 8;
    for (std::size_t entry = begin; entry < std::min(end, begin + Ahead); ++entry)
        __builtin_prefetch(&m_slots[HomeSlot(&m_positions[3 * entry])], 1);
    for (std::size_t entry = begin; entry < end; ++entry) {
        if (entry + Ahead < end)
            __builtin_prefetch(&m_slots[HomeSlot(&m_positions[3 * (entry + Ahead)])], 1);
        Enter(static_cast<std::uint32_t>(entry));
    }
}

void dntklVertexGrid::Grow(std::size_t count, int threads) {
    if (2 * count <= m_slots.size())
        return;
    // Grown to a quarter full at most: a body given a large face and then another as large enters the
    // second without entering the first again, and questions about points not held end sooner.
    std::size_t slots = std::max<std::size_t>(1024, m_slots.size());
    while (slots < 4 * count)
        slots *= 2;
    m_slots.clear();
    m_slots.resize(slots);
    dntkl::InRangesInTurn(slots, threads, [&](std::size_t begin, std::size_t end) {
        std::fill(m_slots.begin() + static_cast<std::ptrdiff_t>(begin),
                  m_slots.begin() + static_cast<std::ptrdiff_t>(end), FreeSlot);
    });
    dntkl::InRangesInTurn(m_vertices.size(), threads,
                          [&](std::size_t begin, std::size_t end) { EnterRange(begin, end); });
}

void dntklVertexGrid::SetAside() {
    decltype(m_slots)().swap(m_slots);
}

void dntklVertexGrid::Restore(int threads) {
    if (m_slots.empty() && !m_vertices.empty())
        Grow(m_vertices.size(), threads);
}

bool dntklVertexGrid::HoldsInPlace(const dntklVertexArray& vertices, int threads) const {
    if (vertices.size() != m_vertices.size())
        return false;
    std::atomic<bool> held{true};
    dntkl::InRangesInTurn(vertices.size(), threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t n = begin; n < end && held.load(std::memory_order_relaxed); ++n)
            if (vertices[n].get() != m_vertices[n] ||
                std::memcmp(vertices[n]->Position(), &m_positions[3 * n], 3 * sizeof(double)) != 0) {
                held.store(false, std::memory_order_relaxed);
                return;
            }
    });
    return held.load();
}

void dntklVertexGrid::Add(dntklLibVertex* vertex) {
    Grow(m_vertices.size() + 1, 1);
    m_positions.insert(m_positions.end(), vertex->Position(), vertex->Position() + 3);
    m_vertices.push_back(vertex);
    Enter(static_cast<std::uint32_t>(m_vertices.size() - 1));
}

void dntklVertexGrid::AddRange(const dntklVertexArray& vertices, std::size_t first, std::size_t count,
                               int threads) {
    const std::size_t before = m_vertices.size();
    // Grown before the entries are written, so that a growth re-enters only the older ones.
    Grow(before + count, threads);
    dntklMakeRoom(m_positions, 3 * (before + count));
    dntklMakeRoom(m_vertices, before + count);
    m_positions.resize(3 * (before + count));
    m_vertices.resize(before + count);
    // Each entry waits on a slot scattered over the table, so that even a few thousand are worth
    // splitting.
    dntkl::InRangesInTurn(count, threads, 512, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            m_vertices[before + k] = vertices[first + k].get();
            vertices[first + k]->GetPosition(&m_positions[3 * (before + k)]);
        }
        EnterRange(before + begin, before + end);
    });
}
