// Test main: every test program runs with its own empty KELVANE_HOME and temp root,
// so no test reads or writes the user's registry hives or temp files.
#include <gtest/gtest.h>

#include <cstdio>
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

/// The seed of the first round of a shuffled run: with it, a failed run repeats in the same order
/// (each later round takes the seed after the one before).
class FirstShuffleSeed : public testing::EmptyTestEventListener {
public:
    void OnTestIterationStart(const testing::UnitTest& unit, int iteration) override {
        if (iteration == 0)
            seed = unit.random_seed();
    }
    int seed = 0;
};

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
    auto* shuffleSeed = new FirstShuffleSeed; // the listener list owns it
    testing::UnitTest::GetInstance()->listeners().Append(shuffleSeed);
    int result = RUN_ALL_TESTS();
    if (result != 0 && GTEST_FLAG_GET(shuffle))
        std::fprintf(stderr, "The cases ran in a shuffled order: --gtest_random_seed=%d repeats it\n",
                     shuffleSeed->seed);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::remove_all(temp, ignored);
    return result;
}
