// The kept threads that split work: every part runs once, whoever calls and however calls nest.
#include "thickness/model/dntklParallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

/// Runs InParts with the part counts and checks that each part ran exactly once.
void ExpectEveryPartOnce(std::size_t parts) {
    std::vector<std::atomic<int>> runs(parts == 0 ? 1 : parts);
    dntkl::InParts(parts, [&](std::size_t part) { runs[part].fetch_add(1); });
    for (std::size_t p = 0; p < runs.size(); ++p)
        ASSERT_EQ(runs[p].load(), 1) << "part " << p << " of " << parts;
}

} // namespace

TEST(Parallel, EveryPartRunsOnceAlsoWhenCallsNestOrComeFromSeveralThreadsAtOnce) {
    for (std::size_t parts : {0, 1, 2, 3, 15, 64, 300})
        ExpectEveryPartOnce(parts);
    // Parts that split their own work again, on the kept threads and on the caller.
    std::vector<std::atomic<int>> cells(16 * 16);
    dntkl::InParts(16, [&](std::size_t outer) {
        dntkl::InParts(16, [&](std::size_t inner) { cells[outer * 16 + inner].fetch_add(1); });
    });
    for (const auto& cell : cells)
        ASSERT_EQ(cell.load(), 1);
    // Callers on threads of their own, side by side, each over its own counts.
    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int c = 0; c < 6; ++c)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                std::vector<std::atomic<int>> runs(7);
                dntkl::InParts(7, [&](std::size_t part) { runs[part].fetch_add(1); });
                for (const auto& r : runs)
                    wrong += r.load() != 1;
            }
        });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(wrong.load(), 0);
    // Ranges cover the count once, whatever the split.
    std::vector<std::atomic<int>> seen(100000);
    dntkl::InRanges(seen.size(), 9, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            seen[i].fetch_add(1);
    });
    for (const auto& s : seen)
        ASSERT_EQ(s.load(), 1);
    // Ranges taken in turn cover it once too, each range the same whichever thread takes it.
    for (std::size_t count : {0, 1, 5000, 100000})
        for (int threads : {1, 4, 9}) {
            std::vector<std::atomic<int>> covered(count);
            std::atomic<std::size_t> ranges{0};
            dntkl::InRangesInTurn(count, threads, [&](std::size_t begin, std::size_t end) {
                ranges.fetch_add(1);
                for (std::size_t i = begin; i < end; ++i)
                    covered[i].fetch_add(1);
            });
            EXPECT_EQ(ranges.load(), dntkl::TurnRangeCount(count, threads)) << count << " on " << threads;
            for (const auto& c : covered)
                ASSERT_EQ(c.load(), 1) << count << " on " << threads;
        }
}

TEST(Parallel, APartThatThrowsOnTheCallerPassesItsErrorOnOnceThePartsTakenAreDone) {
    std::atomic<int> running{0}, finished{0};
    EXPECT_THROW(dntkl::InParts(8,
                                [&](std::size_t part) {
                                    if (part == 0)
                                        throw std::runtime_error("part 0");
                                    ++running;
                                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                    ++finished;
                                }),
                 std::runtime_error);
    // Whatever the kept threads took was finished before the call returned.
    EXPECT_EQ(running.load(), finished.load());
    ExpectEveryPartOnce(8);
}

TEST(Parallel, BackgroundWorkRunsOnceBesideThisThreadAndIsDoneWhenFinished) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> runs{0};
        std::atomic<bool> seenDone{false};
        auto work = [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(round % 3));
            ++runs;
        };
        {
            dntkl::BackgroundWork background(work);
            // This thread splits work of its own meanwhile.
            ExpectEveryPartOnce(5);
            background.Finish();
            seenDone = runs.load() == 1;
            background.Finish();
        }
        EXPECT_TRUE(seenDone.load()) << round;
        EXPECT_EQ(runs.load(), 1) << round;
        // Left to the end of its scope, the work is finished there.
        std::atomic<int> later{0};
        {
            auto slow = [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++later;
            };
            dntkl::BackgroundWork background(slow);
        }
        EXPECT_EQ(later.load(), 1) << round;
    }
}
