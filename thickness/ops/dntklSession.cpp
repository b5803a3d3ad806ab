#include "thickness/ops/dntklSession.h"

#include "thickness/index/dntklGrid.h"
#include "thickness/index/dntklKdTreeGrid.h"
#include "thickness/index/dntklUniformGrid.h"
#include "thickness/io/dntklRecordFile.h"
#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/model/dntklParallel.h"
#include "thickness/model/dntklPtrList.h"
#include "thickness/ops/dntklOperation.h"
#include "thickness/section/dntklSectionFace.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <strings.h>
#include <thread>

namespace {

std::function<void(const std::string&)>& TraceSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

void Trace(const char* format, double value) {
    if (!TraceSink())
        return;
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    TraceSink()(text);
}

dntklSession* SessionOf(dntklSession** handle) {
    return handle ? *handle : nullptr;
}

/// The facet's body, or none when its face belongs to no body.
dntklLibBody* BodyOf(const dntklLibFacet* facet) {
    if (!facet || !facet->GetLibFace())
        return nullptr;
    return facet->GetLibFace()->GetLibBody();
}

int RunObject(dntklOperation& operation, dntklLibFacet* facet, const dntklOperationParams* params) {
    dntklLibBody* body = BodyOf(facet);
    if (!body || !params)
        return -1;
    return operation.Run(*params, body->GetCurrentGrid(), facet);
}

/// Hands the facet's value to the neighbours the run has not reached yet, as their starting value.
void PassValueToNeighbours(dntklLibFacet* facet, bool selectedOnly) {
    for (int i = 0; i < 3; ++i) {
        dntklLibFacet* neighbour = facet->GetNeighbour(i);
        if (neighbour && !neighbour->GetVisitedMark() && (!selectedOnly || neighbour->GetSelected()))
            neighbour->SetValue(facet->GetValue());
    }
}

/// Grid kind and cell-size factor of each routine.
struct RoutineTraits {
    double Factor;
    int Kind;
    bool Section;
};

RoutineTraits TraitsOf(dntklOperationRoutine routine) {
    const int kind = dntklLibBody::GridKindFor(routine);
    if (routine == dntklOneRayThicknessOp)
        return {0.45, kind, false};
    if (routine == dntklFiveRayThicknessOp)
        return {0.5, kind, false};
    if (routine == dntklSectionThicknessOp)
        return {1.1, kind, true};
    if (routine == dntklSphereThicknessOp || routine == dntklSphereClearanceOp)
        return {1.1, kind, false};
    return {1.0, kind, false};
}

double SecondsNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// One run of a routine over the chosen faces of a body.
class OperationRun {
public:
    using FacetOrder = dntklSession::PartsSplit::Facets;
    using TileStarts = std::vector<size_t>;

    OperationRun(dntklSession** handle, dntklOperationParams* params, dntklOperationRoutine routine,
                 const double* region)
        : m_handle(handle), m_params(params), m_routine(routine), m_region(region),
          m_progress((*handle)->Progress) {}

    /// Measures side by side on up to `threads` threads (one included) instead of in the walk itself,
    /// also on one: the split found first lets the facets be measured in the order of the grid's tiles
    /// (dntklUniformGrid::OrderByTiles), whose casts meet the same grid cells one after the other,
    /// where the floods' breadth-first order would spread them over the mesh, and a face's own order
    /// the cells of the face opposite across the part.
    /// A run of the one-ray routine without a region measures each facet on the grid in line
    /// (dntkl1RayThickness::Measure, what the routine does for a facet of the grid's body), without the
    /// routine's call.
    void SetThreads(int threads, dntklUniformGrid* grid) {
        m_threads = std::max(1, threads);
        m_sideBySide = true;
        m_rayGrid = grid;
        m_inLine = grid && m_routine == dntklOneRayThicknessOp && !m_region;
    }

    int& Cancel() { return m_cancel; }

    void Report(int stage, int count) {
        if (m_progress && m_progress(stage, count) == 0)
            m_cancel = 1;
    }

    void Process(dntklLibFacet* facet) {
        if (m_region) {
            double box[6];
            facet->GetBox(box);
            if (!dntkl::DoesBoxMeetBox(box, m_region))
                return;
        }
        m_routine(m_handle, facet, m_params, nullptr);
    }

    /// Breadth-first from one facet over selected neighbours; answers false when cancelled.
    bool Flood(dntklLibFacet* first, bool sliverTest, int& processed) {
        // A queue that takes and gives back its room a block of entries at a time: the flood over a
        // face of a million facets passes each through it.
        std::deque<dntklLibFacet*> queue{first};
        first->SetVisitedMark(1);
        while (!queue.empty()) {
            dntklLibFacet* facet = queue.front();
            queue.pop_front();
            if (sliverTest && facet->IsSliver()) {
                facet->SetValue(dntklSliverFacet);
            } else {
                Process(facet);
                Report(3, ++processed);
                if (m_cancel)
                    return false;
            }
            for (int i = 0; i < 3; ++i) {
                dntklLibFacet* neighbour = facet->GetNeighbour(i);
                if (neighbour && neighbour->GetSelected() && !neighbour->GetVisitedMark()) {
                    neighbour->SetVisitedMark(1);
                    queue.push_back(neighbour);
                }
            }
        }
        return true;
    }

    /// Measures on the split an earlier run kept, when this run measures side by side over the same
    /// faces at the same links generation; false, with nothing done, otherwise. Measuring on it reads
    /// no selection: only a walk needs the faces selected. Resets as MeasureKeptSplit does.
    bool MeasureOnKeptSplit(const std::vector<dntklLibFace*>& faces, bool reset, bool resetCorners) {
        if (!m_sideBySide || m_cancel)
            return false;
        return MeasureKeptSplit(faces, dntklLinkWatch::Observe(), reset, resetCorners);
    }

    /// Whether an earlier run kept a split over these faces at this links generation.
    bool KeptSplitFits(const std::vector<dntklLibFace*>& faces,
                       std::uint64_t links = dntklLinkWatch::Observe()) const {
        const dntklSession::PartsSplit& kept = (*m_handle)->Split;
        return kept.Valid && kept.Links == links && kept.Faces == faces;
    }

    /// With `select`, the floods spread over the faces' facets, which are selected first (a split side by
    /// side needs no selection, and selects them only where it falls back on the floods); without it,
    /// over the facets selected already.
    void Walk(const std::vector<dntklLibFace*>& faces, bool select) {
        m_selectForFloods = select;
        if (m_sideBySide) {
            WalkSideBySide(faces);
            return;
        }
        SelectForFloods(faces);
        int processed = 0;
        for (dntklLibFace* face : faces) {
            if (m_cancel)
                return;
            if (face->GetFacetCount() == 0)
                break;
            for (int i = 0; i < face->GetFacetCount(); ++i) {
                if (!face->GetFacet(i)->GetVisitedMark()) {
                    if (!Flood(face->GetFacet(i), true, processed))
                        return;
                    break;
                }
            }
        }
        std::vector<dntklLibFacet*> rest;
        for (dntklLibFace* face : faces)
            for (int i = 0; i < face->GetFacetCount(); ++i)
                if (!face->GetFacet(i)->GetVisitedMark())
                    rest.push_back(face->GetFacet(i));
        Report(2, static_cast<int>(rest.size()));
        processed = 0;
        for (dntklLibFacet* facet : rest) {
            if (m_cancel)
                return;
            if (!facet->GetVisitedMark() && !Flood(facet, false, processed))
                return;
        }
    }

    /// Whether the walk selected the faces' facets, which the run then unselects.
    bool Selected() const { return m_selected; }

private:
    /// Selects the faces' facets for the floods, once, where the walk asked for it.
    void SelectForFloods(const std::vector<dntklLibFace*>& faces) {
        if (!m_selectForFloods || m_selected)
            return;
        m_selected = true;
        const int threads = (*m_handle)->Threads;
        if (threads <= 1) {
            for (dntklLibFace* face : faces)
                face->SetSelected(1);
        } else {
            dntklForEachFacetInRanges(faces, threads,
                                      [](size_t, dntklLibFacet* facet) { facet->SetSelected(1); });
        }
    }

    /// The breadth-first order of Flood without measuring: slivers get their value at once (when
    /// tested), the other facets are appended to the list in the order Flood would process them.
    static void Order(dntklLibFacet* first, bool sliverTest, FacetOrder& order) {
        std::vector<dntklLibFacet*> queue{first};
        first->SetVisitedMark(1);
        for (size_t head = 0; head < queue.size(); ++head) {
            dntklLibFacet* facet = queue[head];
            if (sliverTest && facet->IsSliver())
                facet->SetValue(dntklSliverFacet);
            else
                order.push_back(facet);
            for (int i = 0; i < 3; ++i) {
                dntklLibFacet* neighbour = facet->GetNeighbour(i);
                if (neighbour && neighbour->GetSelected() && !neighbour->GetVisitedMark()) {
                    neighbour->SetVisitedMark(1);
                    queue.push_back(neighbour);
                }
            }
        }
    }

    /// Walk for routines that measure each facet from the mesh alone: the split of the facets into
    /// the floods of the faces' first facets (sliver-tested) and the rest is fixed first, with the
    /// marks, then the facets are measured by several threads, which write nothing but the results of
    /// their own facets. The progress callback is called on this thread with the counts Walk gives,
    /// each once its facet is measured; a cancel resets everything as there.
    void WalkSideBySide(const std::vector<dntklLibFace*>& faces) {
        if (m_cancel)
            return;
        // A split kept from an earlier run over the same faces spares finding the parts again.
        const std::uint64_t links = dntklLinkWatch::Observe();
        if (MeasureKeptSplit(faces, links))
            return;
        dntklSession::PartsSplit& kept = (*m_handle)->Split;
        FacetOrder first, second;
        size_t rest = 0;
        bool sliverTest = true;
        const FacetOrder* firstList = &first;
        const FacetOrder* secondList = &second;
        const TileStarts none;
        const TileStarts* firstTiles = &none;
        const TileStarts* secondTiles = &none;
        if (SplitByParts(faces, first, second, rest)) {
            kept.Faces = faces;
            kept.Links = links;
            kept.First = std::move(first);
            kept.Second = std::move(second);
            kept.Valid = true;
            if (m_rayGrid) {
                m_rayGrid->OrderByTiles(kept.First, m_threads, &kept.FirstTiles);
                m_rayGrid->OrderByTiles(kept.Second, m_threads, &kept.SecondTiles);
            } else {
                kept.FirstTiles.clear();
                kept.SecondTiles.clear();
            }
            firstList = &kept.First;
            secondList = &kept.Second;
            firstTiles = &kept.FirstTiles;
            secondTiles = &kept.SecondTiles;
        } else {
            // The breadth-first order of Walk, on this thread, with the slivers already valued.
            SelectForFloods(faces);
            first.clear();
            second.clear();
            sliverTest = false;
            for (dntklLibFace* face : faces) {
                if (face->GetFacetCount() == 0)
                    break;
                for (int i = 0; i < face->GetFacetCount(); ++i) {
                    if (!face->GetFacet(i)->GetVisitedMark()) {
                        Order(face->GetFacet(i), true, first);
                        break;
                    }
                }
            }
            std::vector<dntklLibFacet*> unvisited;
            for (dntklLibFace* face : faces)
                for (int i = 0; i < face->GetFacetCount(); ++i)
                    if (!face->GetFacet(i)->GetVisitedMark())
                        unvisited.push_back(face->GetFacet(i));
            rest = unvisited.size();
            for (dntklLibFacet* facet : unvisited)
                if (!facet->GetVisitedMark())
                    Order(facet, false, second);
        }
        // The split leaves its facets to be marked as they are measured; the walk's order marked its own.
        const bool mark = sliverTest;
        if (!MeasureSideBySide(*firstList, *firstTiles, sliverTest, mark))
            return;
        Report(2, static_cast<int>(rest));
        if (m_cancel)
            return;
        MeasureSideBySide(*secondList, *secondTiles, false, mark);
    }

    /// Measures the facets as WalkSideBySide does after a split, on the split kept from an earlier run
    /// when it was kept over the same faces at the same links generation; false, with nothing done,
    /// when there is none such (the kept one is then dropped). The run reset every facet's mark before,
    /// so each is marked as it is measured, as SplitByParts would have marked it before.
    /// With reset, each facet's results are reset (ResetFacetResults, with its corners' values where
    /// resetCorners is set) as it is taken, where the run left them.
    bool MeasureKeptSplit(const std::vector<dntklLibFace*>& faces, std::uint64_t links, bool reset = false,
                          bool resetCorners = true) {
        dntklSession::PartsSplit& kept = (*m_handle)->Split;
        if (!KeptSplitFits(faces, links)) {
            kept.Valid = false;
            return false;
        }
        if (MeasureSideBySide(kept.First, kept.FirstTiles, true, true, reset, resetCorners)) {
            Report(2, static_cast<int>(kept.Second.size()));
            if (!m_cancel)
                MeasureSideBySide(kept.Second, kept.SecondTiles, false, true, reset, resetCorners);
        }
        return true;
    }

    static bool Distinct(const std::vector<dntklLibFace*>& faces) {
        std::vector<const dntklLibFace*> sorted(faces.size());
        std::copy(faces.begin(), faces.end(), sorted.begin());
        std::sort(sorted.begin(), sorted.end());
        return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    }

    /// Finds without a walk the facets Walk's first floods reach (into first, in face order) and the
    /// others (into second), and leaves each facet's place in its mark, for the measure to mark it
    /// visited; rest is the count Walk reports before the second floods. A flood spreads over the
    /// faces' facets, which a walk selects, and reaches the whole connected part of its first facet
    /// when every link between them runs both ways, so the parts are found by joining neighbours on
    /// the run's threads: a neighbour is one of them when its mark holds its place, and no selection is
    /// needed. Answers false, with every mark as it was, where that does not hold: a face given twice,
    /// a facet marked already, a link that runs one way.
    bool SplitByParts(const std::vector<dntklLibFace*>& faces, FacetOrder& first, FacetOrder& second,
                      size_t& rest) {
        if (!Distinct(faces))
            return false;
        std::vector<size_t> faceStart{0};
        for (const dntklLibFace* face : faces)
            faceStart.push_back(faceStart.back() + static_cast<size_t>(face->GetFacetCount()));
        const size_t total = faceStart.back();
        if (total >= static_cast<size_t>(INT_MAX) - 2)
            return false;
        // Sized without clearing: each range's thread writes its own, in the one pass that brings every
        // facet in before the parts are joined. Each facet's place in the list is kept in its mark while
        // the parts are found; a facet marked already keeps its mark. Parts as trees of places whose
        // root is the part's smallest place: a root is only ever hung under a smaller one. The places
        // are taken atomically once set.
        FacetOrder all(total);
        const std::unique_ptr<std::uint32_t[]> places(new std::uint32_t[total]);
        std::atomic<bool> usable{true};
        dntklForEachFacetInRanges(faces, m_threads, [&](size_t i, dntklLibFacet* facet) {
            all[i] = facet;
            places[i] = static_cast<std::uint32_t>(i);
            if (facet->GetVisitedMark() != 0)
                usable.store(false, std::memory_order_relaxed);
            else
                facet->SetVisitedMark(static_cast<int>(i) + 2);
        });
        auto parent = [&places](std::uint32_t x) { return std::atomic_ref<std::uint32_t>(places[x]); };
        auto find = [&parent](std::uint32_t x) {
            for (;;) {
                std::uint32_t up = parent(x).load();
                if (up == x)
                    return x;
                const std::uint32_t above = parent(up).load();
                if (above != up)
                    parent(x).compare_exchange_weak(up, above);
                x = above;
            }
        };
        auto join = [&](std::uint32_t a, std::uint32_t b) {
            for (;;) {
                a = find(a);
                b = find(b);
                if (a == b)
                    return;
                if (a < b)
                    std::swap(a, b);
                std::uint32_t expected = a;
                if (parent(a).compare_exchange_strong(expected, b))
                    return;
            }
        };
        dntkl::InRangesInTurn(all.size(), m_threads, [&](size_t begin, size_t end) {
            // A neighbour a row of the mesh on lies far ahead of the facets taken in turn: the neighbours
            // of the facets a few on are fetched early.
            constexpr size_t Ahead = 8;
            for (size_t i = begin; i < std::min(end, begin + Ahead); ++i)
                all[i]->PrefetchNeighbourLinks();
            for (size_t i = begin; i < end && usable.load(std::memory_order_relaxed); ++i) {
                if (i + Ahead < end)
                    all[i + Ahead]->PrefetchNeighbourLinks();
                const dntklLibFacet* facet = all[i];
                for (int k = 0; k < 3; ++k) {
                    const dntklLibFacet* neighbour = facet->GetNeighbour(k);
                    if (!neighbour)
                        continue;
                    // A facet outside the faces, which no flood would reach.
                    const long long place = static_cast<long long>(neighbour->GetVisitedMark()) - 2;
                    if (place < 0 || place >= static_cast<long long>(all.size()) || all[place] != neighbour)
                        continue;
                    const bool both = neighbour->GetNeighbour(0) == facet ||
                                      neighbour->GetNeighbour(1) == facet ||
                                      neighbour->GetNeighbour(2) == facet;
                    if (!both) {
                        usable = false;
                        break;
                    }
                    if (static_cast<size_t>(place) > i)
                        join(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(place));
                }
            }
        });
        if (!usable) {
            dntkl::InRangesInTurn(all.size(), m_threads, [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i)
                    if (all[i]->GetVisitedMark() == static_cast<int>(i) + 2)
                        all[i]->SetVisitedMark(0);
            });
            return false;
        }
        // The facets keep their places in their marks: the measure that takes them next marks each
        // visited as it brings it in, where a pass here would bring every facet in once more. No
        // measure reads another facet's mark.
        dntkl::InRangesInTurn(all.size(), m_threads, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                parent(static_cast<std::uint32_t>(i)).store(find(static_cast<std::uint32_t>(i)));
        });
        // The first floods start, face by face up to the first empty one, at the face's first facet
        // that no earlier flood reached.
        std::vector<char> flooded(all.size(), 0);
        for (size_t f = 0; f < faces.size(); ++f) {
            if (faceStart[f] == faceStart[f + 1])
                break;
            for (size_t i = faceStart[f]; i < faceStart[f + 1]; ++i) {
                const std::uint32_t root = places[i];
                if (!flooded[root]) {
                    flooded[root] = 1;
                    break;
                }
            }
        }
        std::atomic<size_t> reached{0};
        dntkl::InRangesInTurn(all.size(), m_threads, [&](size_t begin, size_t end) {
            size_t here = 0;
            for (size_t i = begin; i < end; ++i)
                here += flooded[places[i]];
            reached.fetch_add(here, std::memory_order_relaxed);
        });
        if (reached == all.size()) {
            // One connected mesh, the common case: the first flood reaches everything.
            first.swap(all);
        } else {
            first.reserve(reached);
            second.reserve(all.size() - reached);
            for (size_t i = 0; i < all.size(); ++i)
                (flooded[places[i]] ? first : second).push_back(all[i]);
        }
        rest = second.size();
        return true;
    }

    /// Measures the facets with m_threads threads, this one included, reporting stage 3 as they are
    /// measured; false when cancelled. With sliverTest a sliver is valued as one instead, without a
    /// report; with mark each facet is marked visited as it is taken, with reset its results are reset
    /// first (and with resetCorners its corners' values). `tiles` gives where the grid's tiles start in
    /// the list (OrderByTiles), or nothing.
    bool MeasureSideBySide(const FacetOrder& facets, const TileStarts& tiles, bool sliverTest,
                           bool mark = false, bool reset = false, bool resetCorners = true) {
        // The list is cut into blocks of whole tiles, some couple of thousand facets each where the
        // tiles are small, so that a tile's casts, which read the same few cells, run on one processor;
        // a small list still gives each thread some sixteen blocks.
        constexpr size_t LeastBlock = 256, LargestBlock = 2048;
        const size_t Block = std::clamp<size_t>(facets.size() / (16 * static_cast<size_t>(m_threads)),
                                                LeastBlock, LargestBlock);
        // Block b is facets bounds[b] .. bounds[b + 1]. A tile of more than two blocks' facets is cut.
        std::vector<size_t> bounds{0};
        auto cutAt = [&](size_t to) {
            while (to - bounds.back() > 2 * Block)
                bounds.push_back(bounds.back() + Block);
            bounds.push_back(to);
        };
        for (size_t t = 1; t < tiles.size(); ++t)
            if (tiles[t] - bounds.back() >= Block)
                cutAt(tiles[t]);
        if (facets.size() > bounds.back())
            cutAt(facets.size());
        const size_t blocks = bounds.size() - 1;
        // Each thread measures a run of blocks of its own, in order, then takes blocks from the end of
        // the run with most blocks left. In order, a block finds much of its data (the facets', their
        // corners', the cells') brought in by the block before; blocks taken in turn by whichever
        // thread is free put each thread's next block far down the list from its last, and on four
        // threads the casts took a fifth more processor time than on one.
        const size_t parts = std::clamp<size_t>(blocks, 1, static_cast<size_t>(m_threads));
        struct alignas(64) Run {
            /// The run's first block left (low half) and the block after its last (high half).
            std::atomic<std::uint64_t> Left;
        };
        std::vector<Run> runs(parts);
        for (size_t p = 0; p < parts; ++p)
            runs[p].Left = (blocks * p / parts) | static_cast<std::uint64_t>(blocks * (p + 1) / parts) << 32;
        constexpr size_t None = SIZE_MAX;
        // Takes the first block left of the run, or with `last` the last one.
        auto takeFrom = [](Run& run, bool last) {
            std::uint64_t left = run.Left.load();
            for (;;) {
                const std::uint64_t first = left & 0xffffffffu, end = left >> 32;
                if (first >= end)
                    return None;
                const std::uint64_t rest = last ? first | (end - 1) << 32 : (first + 1) | end << 32;
                if (run.Left.compare_exchange_weak(left, rest))
                    return static_cast<size_t>(last ? end - 1 : first);
            }
        };
        // The next block for the part's thread; None once no run has any left.
        auto take = [&](size_t part) {
            size_t block = takeFrom(runs[part], false);
            while (block == None) {
                size_t most = 0, longest = 0;
                for (size_t p = 0; p < parts; ++p) {
                    const std::uint64_t left = runs[p].Left.load(std::memory_order_relaxed);
                    const std::uint64_t first = left & 0xffffffffu, end = left >> 32;
                    if (end > first + longest) {
                        longest = static_cast<size_t>(end - first);
                        most = p;
                    }
                }
                if (longest == 0)
                    return None;
                block = takeFrom(runs[most], true);
            }
            return block;
        };
        // The facets measured in the blocks done.
        std::atomic<size_t> measuredSoFar{0};
        std::atomic<bool> stop{false};
        auto measureBlock = [&](size_t block) {
            const size_t end = bounds[block + 1];
            size_t measured = 0;
            for (size_t i = bounds[block]; i < end; ++i) {
                // The facets lie in memory in this order, but the casts between them read so much of
                // the grid that the processor does not fetch them ahead: the record of the facet after
                // next (every cache line of it) and the corners of the next are asked for while this
                // one is measured.
                if (i + 2 < end) {
                    const char* later = reinterpret_cast<const char*>(facets[i + 2]);
                    for (size_t at = 0; at < sizeof(dntklLibFacet); at += 64)
                        __builtin_prefetch(later + at);
                    __builtin_prefetch(later + sizeof(dntklLibFacet) - 1);
                }
                if (i + 1 < end) {
                    dntklLibVertex* const* corners = facets[i + 1]->GetLibVertices();
                    for (int k = 0; k < 3; ++k)
                        __builtin_prefetch(corners[k]->Position());
                }
                if (reset)
                    dntklLibBody::ResetFacetResults(facets[i], m_threads > 1, resetCorners);
                if (mark)
                    facets[i]->SetVisitedMark(1);
                if (sliverTest && facets[i]->IsSliver()) {
                    facets[i]->SetValue(dntklSliverFacet);
                    continue;
                }
                if (m_inLine)
                    dntkl1RayThickness::Measure(*m_params, m_rayGrid, facets[i]);
                else
                    Process(facets[i]);
                ++measured;
            }
            measuredSoFar.fetch_add(measured);
        };
        // Reports the facets of the blocks done so far, on this thread.
        size_t processed = 0;
        auto report = [&] {
            for (const size_t sofar = measuredSoFar.load(); processed < sofar && !m_cancel;)
                Report(3, static_cast<int>(++processed));
        };
        // Every thread measures until no block is left to take, this one reporting after each block;
        // the last blocks' facets are reported once every part has ended. This thread waits for those
        // blocks as RunParts waits, looking for a while and then asleep: a wait that looked all along
        // spent a processor on nothing for as long as another thread's processor was taken from it. A
        // part no kept thread takes runs here once the others have ended, and finds no block.
        dntkl::InParts(parts, [&](size_t part) {
            while (!stop.load(std::memory_order_relaxed)) {
                const size_t block = take(part);
                if (block == None)
                    return;
                measureBlock(block);
                if (part == 0) {
                    report();
                    if (m_cancel)
                        stop = true;
                }
            }
        });
        report();
        return !m_cancel;
    }

private:
    dntklSession** m_handle;
    dntklOperationParams* m_params;
    dntklOperationRoutine m_routine;
    const double* m_region;
    dntklProgressCallback m_progress;
    /// Threads that measure side by side when m_sideBySide and more than one; else the walk measures.
    int m_threads = 1;
    bool m_sideBySide = false;
    /// The grid the casts of a side-by-side run walk, by whose cells the kept split is ordered.
    dntklUniformGrid* m_rayGrid = nullptr;
    /// Whether the one-ray routine measures each facet on that grid in line (SetThreads).
    bool m_inLine = false;
    /// Set by Walk where its floods spread over the faces' facets, which it selects once (m_selected).
    bool m_selectForFloods = false;
    bool m_selected = false;
    int m_cancel = 0;
};

void ResetAll(dntklSession* session) {
    for (const auto& body : session->Bodies)
        body->ResetResults();
}

} // namespace

void dntklSetTraceSink(std::function<void(const std::string&)> sink) {
    TraceSink() = std::move(sink);
}

dntklSession** dntklCreateSession(dntklSession** handle) {
    if (handle)
        *handle = new dntklSession();
    return handle;
}

void dntklDestroySession(dntklSession** handle) {
    if (!handle || !*handle)
        return;
    delete *handle;
    *handle = nullptr;
}

void dntklSetThreadCount(dntklSession** handle, int count) {
    dntklSession* session = SessionOf(handle);
    if (!session)
        return;
    if (count <= 0)
        count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    session->Threads = count;
}

void dntklSetProgressCallback(dntklSession** handle, dntklProgressCallback callback) {
    if (dntklSession* session = SessionOf(handle))
        session->Progress = callback;
}

dntklLibBody* dntklAddBody(dntklSession** handle, int id, void* ownerData, const char* path, double scale) {
    dntklSession* session = SessionOf(handle);
    if (!session)
        return nullptr;
    session->Bodies.push_back(
        std::make_unique<dntklLibBody>(id, reinterpret_cast<std::uintptr_t>(ownerData)));
    dntklLibBody* body = session->Bodies.back().get();
    if (path && !body->ReadFile(path, scale))
        return nullptr;
    return body;
}

void dntklRemoveBodies(dntklSession** handle, int id) {
    if (dntklSession* session = SessionOf(handle))
        std::erase_if(session->Bodies, [id](const auto& body) { return body->GetId() == id; });
}

int dntklGetBodyCount(dntklSession** handle) {
    dntklSession* session = SessionOf(handle);
    return session ? static_cast<int>(session->Bodies.size()) : 0;
}

dntklLibBody* dntklGetBody(dntklSession** handle, int index) {
    dntklSession* session = SessionOf(handle);
    if (!session || index < 0 || index >= static_cast<int>(session->Bodies.size()))
        return nullptr;
    return session->Bodies[index].get();
}

dntklLibBody* dntklFindBody(dntklSession** handle, int id) {
    dntklSession* session = SessionOf(handle);
    if (!session)
        return nullptr;
    for (const auto& body : session->Bodies)
        if (body->GetId() == id)
            return body.get();
    return nullptr;
}

int dntklRunOperation(dntklSession** handle, dntklOperationParams* params, dntklOperationRoutine routine,
                      int bodyId, int faceCount, const int* faceIds, const double* regionBox) {
    dntklSession* session = SessionOf(handle);
    dntklLibBody* body = dntklFindBody(handle, bodyId);
    // An unknown body, a missing routine or missing parameters leave every result as it was.
    if (!body || !routine || !params)
        return 0;
    const RoutineTraits traits = TraitsOf(routine);
    const double start = SecondsNow();
    Trace("\n<FACTOR>%lf</FACTOR>", traits.Factor);

    OperationRun run(handle, params, routine, regionBox);
    std::vector<dntklLibFace*> faces;
    if (traits.Section) {
        // The section routine walks the section faces: all of them, or those at the given positions.
        const int count = faceIds ? faceCount : body->GetSectionFaceCount();
        for (int i = 0; i < count; ++i) {
            const int index = faceIds ? faceIds[i] : i;
            if (index >= 0 && index < body->GetSectionFaceCount())
                faces.push_back(body->GetSectionFace(index));
        }
    } else {
        if (faceIds) {
            for (int i = 0; i < faceCount; ++i)
                if (dntklLibFace* face = body->FindFace(faceIds[i]))
                    faces.push_back(face);
        } else {
            for (int i = 0; i < body->GetFaceCount(); ++i)
                faces.push_back(body->GetFace(i));
        }
    }
    // Only routines whose result for a facet depends on nothing but the mesh, over a uniform grid,
    // whose ray casts keep their walk to themselves, measure side by side.
    const bool sideBySide = routine == dntklOneRayThicknessOp || routine == dntklFiveRayThicknessOp;
    // A run of a routine that measures side by side over every face of the body, on the split an
    // earlier run kept, resets each facet as it measures it, where a pass over every facet would first
    // bring each record in only to have the run bring it in again. Every facet is measured there, and
    // no measure reads another facet's results; the grid is built from the geometry alone.
    const bool resetAsMeasured =
        !traits.Section && !faceIds && !regionBox && sideBySide && run.KeptSplitFits(faces);
    // Corners a reset left at -1, on which no other value was set since, are left as they are.
    bool cornersReset = false;
    if (!traits.Section) {
        if (resetAsMeasured)
            cornersReset = body->ResetResultsButFacets();
        else
            body->ResetResults(session->Threads);
        // An empty mesh has no facet size to size a grid with: the run fails like an unusable grid.
        if (body->GetTotalFacetCount() == 0) {
            ResetAll(session);
            return 0;
        }
        // A grid kept from an earlier run is taken whatever the size, which spares the measuring.
        const double cellSize = body->HasGrid(traits.Kind) ? 0.0 : body->GetMeanFacetSize() * traits.Factor;
        body->BuildGridForRun(cellSize, traits.Kind, session->Progress, run.Cancel(), session->Threads);
        if (run.Cancel()) {
            ResetAll(session);
            return 1;
        }
        if (!body->IsGridValid()) {
            ResetAll(session);
            return 0;
        }
        // The sphere routines read the facets' edges: built here on the run's threads rather than on
        // the first facet's call.
        if (routine == dntklSphereThicknessOp || routine == dntklSphereClearanceOp)
            body->EnsureEdges(session->Threads);
    }

    int total = 0;
    for (const dntklLibFace* face : faces)
        total += face->GetFacetCount();
    run.Report(2, total);
    // These routines change no vertex and no normal, so their casts may read the planes the grid takes
    // at the start.
    dntklUniformGrid* rayGrid = nullptr;
    if (sideBySide && body->GetCurrentGrid() && body->GetCurrentGrid()->GetType() == dntklUniformGridKind) {
        rayGrid = static_cast<dntklUniformGrid*>(body->GetCurrentGrid());
        run.SetThreads(session->Threads, rayGrid);
        rayGrid->PrepareRayRun(session->Threads);
    }
    // The reset left every facet unselected; the walk selects the faces where it floods over selected
    // neighbours, and they are unselected after it.
    const bool measured = !traits.Section && run.MeasureOnKeptSplit(faces, resetAsMeasured, !cornersReset);
    // The grid is not one to measure on side by side: the facets are reset before the walk.
    if (resetAsMeasured && !measured)
        body->ResetResults(session->Threads);
    if (!measured)
        run.Walk(faces, !traits.Section);
    if (rayGrid)
        rayGrid->EndRayRun();

    if (run.Cancel()) {
        ResetAll(session);
        return 1;
    }
    if (run.Selected())
        body->ClearSelection(session->Threads);
    Trace("\n<TotalTime>%lf</TotalTime>", SecondsNow() - start);
    return 0;
}

int dntklSphereThicknessOp(dntklSession**, dntklLibFacet* facet, dntklOperationParams* params, void*) {
    dntklSphereThickness operation;
    const int result = RunObject(operation, facet, params);
    if (result == 0)
        PassValueToNeighbours(facet, true);
    return result;
}

int dntklOneRayThicknessOp(dntklSession**, dntklLibFacet* facet, dntklOperationParams* params, void*) {
    dntkl1RayThickness operation;
    return RunObject(operation, facet, params);
}

int dntklFiveRayThicknessOp(dntklSession**, dntklLibFacet* facet, dntklOperationParams* params, void*) {
    dntkl5RayThickness operation;
    return RunObject(operation, facet, params);
}

int dntklSphereClearanceOp(dntklSession**, dntklLibFacet* facet, dntklOperationParams* params, void*) {
    dntklSphereClearance operation;
    return RunObject(operation, facet, params);
}

int dntklSectionThicknessOp(dntklSession**, dntklLibFacet* facet, dntklOperationParams* params, void*) {
    dntklSectionThickness operation;
    const int result = RunObject(operation, facet, params);
    if (result == 0)
        PassValueToNeighbours(facet, false);
    return result;
}

void dntklResetResults(dntklSession** handle) {
    if (dntklSession* session = SessionOf(handle))
        ResetAll(session);
}

int dntklOperationCode(const char* name) {
    if (!name)
        return 0;
    if (strcasecmp(name, "Section2D") == 0)
        return 1;
    if (strcasecmp(name, "SectionThickness") == 0)
        return 2;
    return 0;
}

int dntklWriteResults(dntklSession** handle, std::FILE* file, const char* operationName) {
    dntklSession* session = SessionOf(handle);
    if (!file || !session)
        return 0;
    if (!dntklWriteSizeTable(file) || !dntklWriteCount(file, 1) ||
        !dntklWriteCount(file, static_cast<std::int32_t>(session->Bodies.size())))
        return 0;
    const int code = dntklOperationCode(operationName);
    for (const auto& body : session->Bodies)
        if (!body->WriteBinary(file, dntklGetScaleFactor(), code))
            return 0;
    return 1;
}

namespace {

/// Reads the groups of body records into the bodies that take body j; false at the first fault.
template <typename BodyFor> bool ReadGroups(std::FILE* file, int code, BodyFor bodyFor) {
    std::int32_t groups = 0;
    if (!dntklReadSizeTable(file) || !dntklReadCount(file, groups))
        return false;
    int facetCounter = 0, sectionCounter = 0;
    for (std::int32_t g = 0; g < groups; ++g) {
        std::int32_t bodies = 0;
        if (!dntklReadCount(file, bodies))
            return false;
        for (std::int32_t j = 0; j < bodies; ++j)
            if (!bodyFor(j)->ReadBinary(file, code, facetCounter, sectionCounter))
                return false;
    }
    return true;
}

} // namespace

int dntklReadResults(dntklSession** handle, std::FILE* file) {
    dntklSession* session = SessionOf(handle);
    if (!file || !session)
        return 0;
    // The prefix: header position, two 15-byte fields, an integer and a 30-byte operation name.
    std::vector<std::uint8_t> prefix;
    if (!dntklReadBlock(file, 8 + 15 + 15 + 4 + 30, prefix))
        return 0;
    std::uint64_t offset = 0;
    for (int i = 0; i < 8; ++i)
        offset |= static_cast<std::uint64_t>(prefix[static_cast<size_t>(i)]) << (8 * i);
    const std::string field(prefix.begin() + 42, prefix.end());
    const std::string name = field.substr(0, std::min(field.find_first_of("\r\n"), field.find('\0')));
    const int code = dntklOperationCode(name.c_str());
    if (offset > static_cast<std::uint64_t>(LONG_MAX))
        return 0;
    // A first pass reads everything into scratch bodies: only a file read through without a fault
    // reaches the session's bodies.
    std::vector<std::unique_ptr<dntklLibBody>> scratch;
    auto scratchBody = [&scratch](std::int32_t j) {
        scratch.push_back(std::make_unique<dntklLibBody>(j, 0));
        return scratch.back().get();
    };
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0 || !ReadGroups(file, code, scratchBody))
        return 0;
    scratch.clear();
    auto sessionBody = [handle](std::int32_t j) {
        dntklLibBody* body = dntklFindBody(handle, j);
        return body ? body : dntklAddBody(handle, j, nullptr, nullptr, 1.0);
    };
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0 || !ReadGroups(file, code, sessionBody))
        return 0;
    return 1;
}

const char* dntklGetBuildStamp() {
    return "2005.01.13. 2.32p";
}

const char* dntklGetVersion() {
    return "2.6.0";
}

namespace {

/// Decimal exponent: multiplications by 10 to reach 1 or more, or minus the divisions to reach 10 or less.
int DecimalExponent(double x) {
    x = std::fabs(x);
    int exponent = 0;
    if (x < 1.0) {
        while (x < 1.0 && exponent < 400) {
            x *= 10.0;
            ++exponent;
        }
        return exponent;
    }
    while (x > 10.0 && exponent > -400) {
        x /= 10.0;
        --exponent;
    }
    return exponent;
}

} // namespace

void dntklNormaliseScale(dntklSession** handle) {
    dntklSession* session = SessionOf(handle);
    if (!session || session->Bodies.empty())
        return;
    std::vector<const dntklLibBody*> bodies;
    for (const auto& body : session->Bodies)
        bodies.push_back(body.get());
    double box[6];
    dntkl::BodiesBox(bodies.data(), static_cast<int>(bodies.size()), box);
    const double extents[3] = {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
    const double largest = std::max({extents[0], extents[1], extents[2]});
    const double smallest = std::min({extents[0], extents[1], extents[2]});
    double factor;
    if (dntklLengthTolerance < smallest && smallest < 8.99999) {
        factor = std::pow(10.0, DecimalExponent(smallest) + 2);
    } else if (largest < 1000.0) {
        dntklSetScaleFactor(1.0);
        return;
    } else {
        factor = std::pow(10.0, DecimalExponent(largest) + 2);
    }
    for (const auto& body : session->Bodies) {
        body->ScaleBox(factor);
        for (int i = 0; i < body->GetVertexCount(); ++i) {
            double p[3];
            body->GetVertex(i)->GetPosition(p);
            for (double& c : p)
                c *= factor;
            body->GetVertex(i)->SetPosition(p);
        }
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            dntklLibFace* face = body->GetFace(f);
            for (int v = 0; v < face->GetVertexCount(); ++v) {
                double p[3];
                face->GetVertex(v)->GetPosition(p);
                for (double& c : p)
                    c *= factor;
                face->GetVertex(v)->SetPosition(p);
            }
            for (int i = 0; i < face->GetFacetCount(); ++i)
                face->GetFacet(i)->ComputeNormal();
        }
    }
    dntklSetScaleFactor(factor);
}

void dntklApplyScaleToFaces(dntklSession** handle) {
    dntklSession* session = SessionOf(handle);
    const double factor = dntklGetScaleFactor();
    if (!session || factor == 1.0)
        return;
    for (const auto& body : session->Bodies)
        for (int f = 0; f < body->GetFaceCount(); ++f)
            if (body->GetFace(f)->HasSurfaceData() == 1)
                body->GetFace(f)->ScaleRadius(factor);
}

dntklLibFacet* dntklNearestGridFacet(dntklSession** handle, const double* point) {
    dntklSession* session = SessionOf(handle);
    if (!session || !point)
        return nullptr;
    dntklLibFacet* best = nullptr;
    double bestDistance = 0.0;
    for (const auto& body : session->Bodies) {
        body->BuildNeighbourhoodGrid();
        dntklPtrList<dntklFacet> facets;
        body->GetFacetsNear(point, facets);
        for (dntklFacet* candidate : facets) {
            // The neighbourhood grid holds the body's own facets only.
            auto* facet = static_cast<dntklLibFacet*>(candidate);
            double c[3];
            facet->GetCentroid(c);
            const double d = dntkl::PointDistance(c, point);
            if (!best || d <= bestDistance) {
                best = facet;
                bestDistance = d;
            }
        }
    }
    return best;
}

int dntklMeasureProximityOneWay(dntklSession** handle, dntklLibBody** a, int countA, dntklLibBody** b,
                                int countB, double distance) {
    dntklSession* session = SessionOf(handle);
    // The other set is what the grid is built over; without it there is nothing to measure against.
    if (!session || !b || countB < 1 || (countA > 0 && !a))
        return 0;
    int cancel = 0;
    auto report = [&](int stage, int count) {
        if (session->Progress && session->Progress(stage, count) == 0)
            cancel = 1;
    };
    int totalB = 0;
    double cell = 0.0;
    for (int i = 0; i < countB; ++i) {
        totalB += b[i]->GetTotalFacetCount();
        const double size = b[i]->GetMeanFacetSize();
        cell = i == 0 ? size : std::min(cell, size);
    }
    report(0, totalB);
    std::unique_ptr<dntklGrid> grid(CreateGrid(b[0], 1.1 * cell, dntklKdTreeKind));
    int inserted = 0;
    for (int i = 0; i < countB && !cancel; ++i) {
        for (int f = 0; f < b[i]->GetFaceCount() && !cancel; ++f) {
            dntklLibFace* face = b[i]->GetFace(f);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                grid->AddFacet(face->GetFacet(k));
                report(1, ++inserted);
            }
        }
    }
    if (cancel)
        return 1;
    grid->Finish();

    int totalA = 0;
    for (int i = 0; i < countA; ++i)
        totalA += a[i]->GetTotalFacetCount();
    report(2, totalA);
    dntklOperationParams params;
    params.Tolerance = distance;
    int counted = 0;
    for (int i = 0; i < countA; ++i) {
        for (int f = 0; f < a[i]->GetFaceCount(); ++f) {
            dntklLibFace* face = a[i]->GetFace(f);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                dntklLibFacet* facet = face->GetFacet(k);
                ++counted;
                if (cancel)
                    return 1;
                if (facet->GetVisitedMark())
                    continue;
                dntklSectionThickness operation;
                operation.Run(params, grid.get(), facet);
                facet->SetVisitedMark(1);
                PassValueToNeighbours(facet, false);
                report(3, counted);
            }
        }
    }
    return cancel ? 1 : 0;
}

int dntklMeasureProximity(dntklSession** handle, dntklLibBody** a, int countA, dntklLibBody** b, int countB,
                          double distance) {
    if (dntklMeasureProximityOneWay(handle, a, countA, b, countB, distance))
        return 1;
    for (int i = 0; i < countA; ++i) {
        for (int f = 0; f < a[i]->GetFaceCount(); ++f) {
            dntklLibFace* face = a[i]->GetFace(f);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                dntklLibFacet* facet = face->GetFacet(k);
                dntklLibFacet* opposite = facet->GetOppositeFacet();
                if (facet->GetValue() < distance && opposite) {
                    opposite->SetValue(0.0);
                    opposite->SetOppositeFacet(facet);
                    opposite->SetVisitedMark(1);
                }
            }
        }
    }
    return dntklMeasureProximityOneWay(handle, b, countB, a, countA, distance);
}

dntklEdge* dntklNearestSectionEdge(dntklSession** handle, const double* point) {
    dntklEdge* nearest = nullptr;
    double best = 0.0;
    const dntklPoint p(point);
    for (int b = 0; point && b < dntklGetBodyCount(handle); ++b) {
        const dntklLibBody* body = dntklGetBody(handle, b);
        for (int f = 0; f < body->GetSectionFaceCount(); ++f) {
            const dntklSectionFace* face = body->GetSectionFace(f);
            for (int l = -1; l < face->GetInnerLoopCount(); ++l) {
                const dntklSectionLoop* loop = l < 0 ? face->GetOuterLoop() : face->GetInnerLoop(l);
                for (int e = 0; loop && e < loop->GetEdgeCount(); ++e) {
                    // On equal distances the later edge wins.
                    const double d = Distance(loop->GetEdge(e)->GetMidpoint(), p);
                    if (!nearest || d <= best) {
                        nearest = loop->GetEdge(e);
                        best = d;
                    }
                }
            }
        }
    }
    return nearest;
}

dntklLibFacet* dntklNearestSectionFacet(dntklSession** handle, const double* point) {
    dntklLibFacet* nearest = nullptr;
    double best = 0.0;
    for (int b = 0; point && b < dntklGetBodyCount(handle); ++b) {
        const dntklLibBody* body = dntklGetBody(handle, b);
        for (int f = 0; f < body->GetSectionFaceCount(); ++f) {
            const dntklSectionFace* face = body->GetSectionFace(f);
            for (int i = 0; i < face->GetFacetCount(); ++i) {
                double centre[3];
                face->GetFacet(i)->GetCentroid(centre);
                // On equal distances the later facet wins.
                const double d = dntkl::PointDistance(centre, point);
                if (!nearest || d <= best) {
                    nearest = face->GetFacet(i);
                    best = d;
                }
            }
        }
    }
    return nearest;
}
