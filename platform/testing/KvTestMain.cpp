// Test main: every test program runs with its own empty KELVANE_HOME and temp root,
// so no test reads or writes the user's registry hives or temp files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string MakeFolder(const std::string& base, const char* name) {
    std::string pattern = base + "/kvtest-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    std::string home = MakeFolder(base, "home");
    std::string temp = MakeFolder(base, "tmp");
    if (home.empty() || temp.empty())
        return 2;
    setenv("KELVANE_HOME", home.c_str(), 1);
    setenv("TMPDIR", temp.c_str(), 1);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::remove_all(temp, ignored);
    return result;
}
