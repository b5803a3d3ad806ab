/*
 * Checks that kv::ReadRegularFile reads a small regular file and turns down a file over its size
 * cap, a FIFO, a device, a folder and a missing path, each with its own problem text or a shared
 * one.
 */
#include "platform/base/RegularFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(RegularFile, ReadsOnlyARegularFileUnderItsCap) {
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                            ("regular-file-" + std::to_string(::getpid()));
    // Leftovers of a run with the same process id would make mkfifo fail, as it does not replace
    // an existing path.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "small.txt", std::ios::binary) << "abc";
    // Eleven bytes, one more than the cap of 10 passed below.
    std::ofstream(folder / "large.txt", std::ios::binary) << std::string(11, 'x');
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        bool read;
        const char* problem;
    } cases[] = {
        {(folder / "small.txt").string(), true, ""},
        {(folder / "large.txt").string(), false, "larger than 10 bytes"},
        {(folder / "fifo").string(), false, "not a regular file"}, // no writer: must not block
        {"/dev/zero", false, "not a regular file"},
        {folder.string(), false, "not a regular file"},
        {(folder / "none.txt").string(), false, "cannot open the file"},
    };
    for (const auto& c : cases) {
        // The content starts filled so that the last check proves a failed read empties it.
        std::string content = "old", problem;
        EXPECT_EQ(kv::ReadRegularFile(c.path, 10, content, problem), c.read) << c.path;
        EXPECT_EQ(problem, c.problem) << c.path;
        EXPECT_EQ(content, c.read ? "abc" : "") << c.path;
    }
    fs::remove_all(folder);
}

} // namespace
