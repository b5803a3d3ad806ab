// Folders the tests write their files to.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace kv::testing {

/// The folder `name` under the test's temp root (TMPDIR, /tmp without it), created if missing.
inline std::filesystem::path TempFolder(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp") / name;
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace kv::testing
