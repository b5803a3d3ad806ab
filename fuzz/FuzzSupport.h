// What the fuzz targets share: a folder of their own for the files they hand the readers, and the
// check that a reader given a damaged file left everything on disk as it found it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace kv::fuzz {

namespace fs = std::filesystem;

/// A fresh folder of this process below TMPDIR, removed at exit. KELVANE_HOME and TMPDIR point
/// inside it, so nothing a reader does reaches the user's hives or temp files.
inline const fs::path& Folder() {
    static const fs::path folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvfuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("kvfuzz: cannot make a temporary folder");
            std::abort();
        }
        fs::create_directories(fs::path(pattern) / "home");
        fs::create_directories(fs::path(pattern) / "tmp");
        setenv("KELVANE_HOME", (pattern + "/home").c_str(), 1);
        setenv("TMPDIR", (pattern + "/tmp").c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return fs::path(pattern);
    }();
    return folder;
}

/// The subfolder `name` of Folder(), emptied.
inline fs::path CleanFolder(const char* name) {
    fs::path folder = Folder() / name;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return folder;
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "kvfuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

/// Every entry below `folder` by its relative path: "f" and a regular file's bytes, "d" for a
/// folder, "l" and the target for a symbolic link, "s" for anything else.
using Snapshot = std::map<std::string, std::string>;

inline Snapshot Take(const fs::path& folder) {
    Snapshot snapshot;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink())
            snapshot[name] = "l" + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            snapshot[name] = "d";
        else if (it->is_regular_file()) {
            std::ifstream file(it->path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            snapshot[name] = "f" + bytes.str();
        } else
            snapshot[name] = "s";
    }
    return snapshot;
}

/// Aborts, which the fuzzer reports as a fault, when `after` differs from `before`.
inline void ExpectUnchanged(const Snapshot& before, const Snapshot& after, const char* reader) {
    if (before == after)
        return;
    for (const auto& [name, bytes] : before)
        if (!after.count(name) || after.at(name) != bytes)
            std::fprintf(stderr, "kvfuzz: %s changed or removed %s\n", reader, name.c_str());
    for (const auto& [name, bytes] : after)
        if (!before.count(name))
            std::fprintf(stderr, "kvfuzz: %s left %s behind\n", reader, name.c_str());
    std::abort();
}

/// Aborts with `message` when `condition` does not hold.
inline void Expect(bool condition, const char* message) {
    if (!condition) {
        std::fprintf(stderr, "kvfuzz: %s\n", message);
        std::abort();
    }
}

} // namespace kv::fuzz
