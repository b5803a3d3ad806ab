// Work split over threads for the passes that touch every facet of a mesh.
#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace dntkl {

/// The number of ranges InRanges splits a count into: one per thread, none shorter than 4096.
inline std::size_t RangeCount(std::size_t count, int threads) {
    constexpr std::size_t kSmallest = 4096;
    return std::max<std::size_t>(1, std::min<std::size_t>(threads > 1 ? threads : 1, count / kSmallest));
}

/// Calls work(part) for every part in [0, parts), each on a thread of its own but part 0, which runs
/// on this thread, as does any part whose thread the system refuses.
template <class Work> void InParts(std::size_t parts, const Work& work) {
    std::vector<std::thread> workers;
    std::size_t started = 1;
    try {
        for (; started < parts; ++started)
            workers.emplace_back(work, started);
    } catch (const std::system_error&) {
    }
    work(std::size_t{0});
    for (std::size_t part = started; part < parts; ++part)
        work(part);
    for (std::thread& worker : workers)
        worker.join();
}

/// Calls work(begin, end) on contiguous ranges covering [0, count), on up to `threads` threads, this
/// one included; a range is left to this thread when the system refuses a thread. Each index is
/// handled once whatever the split, so results that depend on the index alone do not depend on it.
template <class Work> void InRanges(std::size_t count, int threads, const Work& work) {
    const std::size_t parts = RangeCount(count, threads);
    InParts(parts, [&](std::size_t part) { work(count * part / parts, count * (part + 1) / parts); });
}

} // namespace dntkl
