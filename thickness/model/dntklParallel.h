// Work split over threads for the passes that touch every facet of a mesh.
#pragma once

#include <algorithm>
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

} // namespace dntkl
