// What the benchmark programs share: their clock and the release of face arrays the body
// difference engine hands back.
#pragma once

#include "host/api/IFace.h"

#include <chrono>

namespace kv::bench {

using Clock = std::chrono::steady_clock;

/// Seconds since `start`.
inline double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Releases each face of an array made with new[] and the array itself.
inline void FreeFaces(IFace2** array, int count) {
    for (int i = 0; i < count; ++i)
        array[i]->Release();
    delete[] array;
}

} // namespace kv::bench
