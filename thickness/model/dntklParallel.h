// Work split over threads for the passes that touch every facet of a mesh.
#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace dntkl {

/// Calls work(begin, end) on contiguous ranges covering [0, count), on up to `threads` threads, this
/// one included; a range is left to this thread when the system refuses a thread. Each index is
/// handled once whatever the split, so results that depend on the index alone do not depend on it.
template <class Work> void InRanges(std::size_t count, int threads, const Work& work) {
    constexpr std::size_t kSmallest = 4096;
    const std::size_t parts =
        std::max<std::size_t>(1, std::min<std::size_t>(threads > 1 ? threads : 1, count / kSmallest));
    std::vector<std::thread> workers;
    std::size_t started = 1;
    try {
        for (; started < parts; ++started)
            workers.emplace_back(work, count * started / parts, count * (started + 1) / parts);
    } catch (const std::system_error&) {
    }
    work(std::size_t{0}, count / parts);
    for (std::size_t t = started; t < parts; ++t)
        work(count * t / parts, count * (t + 1) / parts);
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace dntkl
