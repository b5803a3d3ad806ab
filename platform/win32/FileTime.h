// FILETIME: a count of 100-nanosecond intervals since 1 January 1601 (UTC), split in two halves.
#pragma once

#include "platform/base/WinTypes.h"

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;
typedef const FILETIME* LPCFILETIME;

namespace kv {

/// Packs a 100-ns tick count into a FILETIME.
inline FILETIME MakeFileTime(uint64_t ticks) {
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}
/// The 100-ns tick count a FILETIME holds.
inline uint64_t FileTimeTicks(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
/// 100-ns ticks between 1601-01-01 and the Unix epoch.
inline constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ull;

} // namespace kv
