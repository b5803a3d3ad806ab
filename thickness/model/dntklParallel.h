// Work split over threads for the passes that touch every facet of a mesh.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <utility>

namespace dntkl {

/// The shortest range by default: it suits a pass of a few arithmetic steps an item, while a pass whose
/// items each wait on memory scattered over a large table pays for its split with far fewer.
inline constexpr std::size_t kSmallestRange = 4096;

/// The number of ranges InRanges splits a count into: one per thread, none shorter than `smallest`.
inline std::size_t RangeCount(std::size_t count, int threads, std::size_t smallest = kSmallestRange) {
    return std::max<std::size_t>(1, std::min<std::size_t>(threads > 1 ? threads : 1, count / smallest));
}

/// Runs call(context, part) for every part in [0, parts): part 0 on this thread, the others on the
/// threads the process keeps for this (started on first need and kept for later calls: a mesh build
/// splits work dozens of times, and a thread started and ended each time costs more than many a
/// split part), and on this thread again for every part no kept thread has taken when it is free.
/// Returns once every part is done; a part that throws on this thread has the parts taken by then
/// finished, and its exception passed on, without the parts not yet taken.
void RunParts(std::size_t parts, void (*call)(const void* context, std::size_t part), const void* context);

/// Starts call(context, 1) on a kept thread, to run beside this thread's own work; answers what
/// FinishBackground takes. Where no kept thread takes it, FinishBackground runs it on this thread.
void* StartBackground(void (*call)(const void* context, std::size_t part), const void* context);
/// Waits for the work StartBackground started (running it here if no kept thread took it), once.
void FinishBackground(void* started);

/// Work run beside this thread's own on one of the kept threads, finished at the latest when the
/// object ends; the work must stay alive as long.
class BackgroundWork {
public:
    template <class Work>
    explicit BackgroundWork(const Work& work)
        : m_started(StartBackground(
              [](const void* context, std::size_t) { (*static_cast<const Work*>(context))(); }, &work)) {}
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    ~BackgroundWork() { Finish(); }
    /// Returns once the work is done.
    void Finish() {
        if (m_started)
            FinishBackground(std::exchange(m_started, nullptr));
    }

private:
    void* m_started;
};

/// Calls work(part) for every part in [0, parts), each on a thread of its own where one is free but
/// part 0, which runs on this thread, as does any part no other thread takes.
template <class Work> void InParts(std::size_t parts, const Work& work) {
    if (parts <= 1) {
        work(std::size_t{0});
        return;
    }
    RunParts(
        parts, [](const void* context, std::size_t part) { (*static_cast<const Work*>(context))(part); },
        &work);
}

/// Calls work(begin, end) on contiguous ranges covering [0, count), none shorter than `smallest` (see
/// RangeCount), on up to `threads` threads, this one included. Each index is handled once whatever the
/// split, so results that depend on the index alone do not depend on it.
template <class Work> void InRanges(std::size_t count, int threads, std::size_t smallest, const Work& work) {
    const std::size_t parts = RangeCount(count, threads, smallest);
    InParts(parts, [&](std::size_t part) { work(count * part / parts, count * (part + 1) / parts); });
}

/// InRanges with ranges of at least kSmallestRange.
template <class Work> void InRanges(std::size_t count, int threads, const Work& work) {
    InRanges(count, threads, kSmallestRange, work);
}

/// How many ranges a thread takes in turn in InRangesInTurn.
inline constexpr std::size_t kRangesPerThread = 8;

/// The number of ranges InRangesInTurn splits a count into: kRangesPerThread for each of RangeCount's
/// threads, or one where RangeCount gives one.
inline std::size_t TurnRangeCount(std::size_t count, int threads, std::size_t smallest = kSmallestRange) {
    const std::size_t parts = RangeCount(count, threads, smallest);
    return parts <= 1 ? 1 : kRangesPerThread * parts;
}

/// Calls work(item) for every item in [0, items) on up to `threads` threads, this one included, each
/// thread taking the next item once done with its last. Where every thread takes an equal share, one
/// slower than the others (a processor shared with other work, a share whose pages come slower) keeps
/// them all waiting: in a fresh process's first mesh build and ray run on four threads, passes over
/// every facet ran on one thread alone for a third of their time.
template <class Work> void InTurn(std::size_t items, int threads, const Work& work) {
    const std::size_t parts = std::min<std::size_t>(items, threads > 1 ? threads : 1);
    if (parts <= 1) {
        for (std::size_t item = 0; item < items; ++item)
            work(item);
        return;
    }
    std::atomic<std::size_t> next{0};
    InParts(parts, [&](std::size_t) {
        for (std::size_t item; (item = next.fetch_add(1, std::memory_order_relaxed)) < items;)
            work(item);
    });
}

/// InRanges over TurnRangeCount ranges, taken in turn (see InTurn) by as many threads as InRanges
/// takes: each index is handled once, in a range that does not depend on which thread takes it.
template <class Work>
void InRangesInTurn(std::size_t count, int threads, std::size_t smallest, const Work& work) {
    const std::size_t ranges = TurnRangeCount(count, threads, smallest);
    InTurn(ranges, static_cast<int>(RangeCount(count, threads, smallest)),
           [&](std::size_t range) { work(count * range / ranges, count * (range + 1) / ranges); });
}

/// InRangesInTurn with ranges of at least kSmallestRange / kRangesPerThread.
template <class Work> void InRangesInTurn(std::size_t count, int threads, const Work& work) {
    InRangesInTurn(count, threads, kSmallestRange, work);
}

} // namespace dntkl
