// Work run in a child process hands back what it wrote or its reason; a child that crashes, throws
// or exits fails the call with how it ended, and the calling process and its state go on unharmed.
#include "host/geometry/KernelChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kv::host {
namespace {

int g_touched = 0;
volatile bool g_forever = true;

/// Recurses until the stack runs out, as the kernel does on a loop of references.
int Deeper(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return g_forever ? Deeper(depth + 1) + frame[0] : 0;
}

std::string OverflowTheStack(std::ostream&) {
    // A bounded stack, so that an unlimited one of the test's shell does not turn this into an
    // exhaustion of memory.
    rlimit limit{};
    getrlimit(RLIMIT_STACK, &limit);
    limit.rlim_cur = 8 << 20;
    setrlimit(RLIMIT_STACK, &limit);
    return std::to_string(Deeper(0));
}

TEST(KernelChild, AnswersWhatTheWorkWroteOrItsReasonOrHowTheChildEnded) {
    const std::string large(3 << 20, 'x'); // well over a pipe's buffer
    struct Case {
        const char* what;
        std::string (*work)(std::ostream&);
        ChildEnd end;
        std::string text;
    };
    static const std::string* result = &large;
    const Case cases[] = {
        {"writes a large result",
         [](std::ostream& out) {
             ++g_touched;
             out << *result;
             return std::string();
         },
         ChildEnd::Done, large},
        {"writes nothing", [](std::ostream&) { return std::string(); }, ChildEnd::Done, ""},
        {"answers a reason",
         [](std::ostream& out) {
             out << "half a result";
             return std::string("entity #4 is damaged");
         },
         ChildEnd::Refused, "entity #4 is damaged"},
        {"faults",
         [](std::ostream&) {
             std::raise(SIGSEGV);
             return std::string();
         },
         ChildEnd::Died, "signal 11"},
        {"overflows its stack", OverflowTheStack, ChildEnd::Died, "signal 11"},
        {"aborts",
         [](std::ostream&) {
             std::abort();
             return std::string();
         },
         ChildEnd::Died, "signal 6"},
        {"throws", [](std::ostream&) -> std::string { throw std::runtime_error("lost"); }, ChildEnd::Died,
         "an exception it did not catch"},
        {"exits", [](std::ostream&) -> std::string { _exit(3); }, ChildEnd::Died, "exit status 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildAnswer answer = RunInChild(c.work);
        EXPECT_EQ(answer.end, c.end);
        EXPECT_EQ(answer.text.size(), c.text.size());
        EXPECT_TRUE(answer.text == c.text) << answer.text.substr(0, 80);
    }
    // What the work changed stayed in the child.
    EXPECT_EQ(g_touched, 0);
}

TEST(KernelChild, AFaultHandlerOfTheProcessDoesNotRunInTheChild) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's handlers report the child's faults";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a sanitizer's handlers report the child's faults";
#endif
#endif
    // The kernel's own handlers turn a fault into an exception: the child must end on the fault.
    struct sigaction handler {
    }, saved{};
    handler.sa_handler = [](int) { _exit(0); };
    sigemptyset(&handler.sa_mask);
    ASSERT_EQ(sigaction(SIGSEGV, &handler, &saved), 0);
    const ChildAnswer answer = RunInChild([](std::ostream&) {
        std::raise(SIGSEGV);
        return std::string("went on after the fault");
    });
    sigaction(SIGSEGV, &saved, nullptr);
    EXPECT_EQ(answer.end, ChildEnd::Died);
    EXPECT_EQ(answer.text, "signal 11");
}

/// How often the kept child cleared up after an answer.
int g_clearedUp = 0;

/// What a kept child's work does with a request.
std::string KeptWork(const std::string& request, const KeptChild::Follow& follow, std::ostream& out) {
    static int calls = 0; // the child's: it counts the calls the one child answered
    static std::vector<std::unique_ptr<char[]>> kept; // left untouched: held, not resident
    ++g_touched;
    ++calls;
    std::string message;
    if (request == "count")
        out << calls;
    else if (request == "cleared up")
        out << g_clearedUp;
    else if (request == "echo")
        out << (follow(&message) ? message : "no message");
    else if (request == "refuse")
        return "entity #4 is damaged";
    else if (request == "fault")
        std::raise(SIGSEGV);
    else if (request == "throw")
        throw std::runtime_error("lost");
    else if (request == "exit")
        _exit(3);
    else if (request.rfind("wait for ", 0) == 0) // tells it started, then waits for the file
        for (std::ofstream(request.substr(9) + ".started"); !std::filesystem::exists(request.substr(9));)
            usleep(1000);
    else if (request == "keep 300 MB")
        kept.emplace_back(new char[std::size_t(300) << 20]);
    return "";
}

TEST(KernelChild, AKeptChildAnswersCallAfterCallAndIsReplacedWhenItEnds) {
    KeptChild kept(KeptWork, [] { ++g_clearedUp; });
    struct Step {
        const char* request;
        ChildEnd end;
        const char* text;
        bool kept;                  ///< the same child answers the next call
        const char* meanwhile = ""; ///< the caller's second message; "!" refuses the call
    };
    const Step steps[] = {
        {"count", ChildEnd::Done, "1", true},
        {"count", ChildEnd::Done, "2", true},
        {"echo", ChildEnd::Done, "no message", true},
        {"echo", ChildEnd::Done, "the scan's numbers", true, "the scan's numbers"},
        // A second message the work does not take is passed over.
        {"count", ChildEnd::Done, "5", true, "not taken"},
        // After each answer it keeps, the child clears up while the caller goes on.
        {"cleared up", ChildEnd::Done, "5", true},
        // The caller's refusal ends the child at once, whatever the child would answer.
        {"echo", ChildEnd::Refused, "!", false, "!"},
        {"count", ChildEnd::Done, "1", true},
        {"refuse", ChildEnd::Refused, "entity #4 is damaged", false, "not taken"},
        {"count", ChildEnd::Done, "1", true},
        // A refusal or an exception may leave the work's state half made: the child ends.
        {"refuse", ChildEnd::Refused, "entity #4 is damaged", false},
        {"count", ChildEnd::Done, "1", true},
        {"fault", ChildEnd::Died, "signal 11", false},
        {"count", ChildEnd::Done, "1", true},
        {"throw", ChildEnd::Died, "an exception it did not catch", false},
        {"exit", ChildEnd::Died, "exit status 3", false},
        // A call that leaves much memory behind ends the child once it answered.
        {"keep 300 MB", ChildEnd::Done, "", false},
        {"count", ChildEnd::Done, "1", true},
    };
    pid_t before = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.request);
        const ChildAnswer answer = *step.meanwhile ? kept.Run(step.request,
                                                              [&](std::string* message) {
                                                                  *message = step.meanwhile;
                                                                  return *step.meanwhile != '!';
                                                              })
                                                   : kept.Run(step.request);
        EXPECT_EQ(answer.end, step.end);
        EXPECT_EQ(answer.text, step.text);
        const pid_t child = kept.ChildForTesting();
        EXPECT_EQ(child != 0, step.kept);
        if (before != 0 && step.kept) {
            EXPECT_EQ(child, before);
        }
        before = child;
    }
    EXPECT_EQ(g_touched, 0);
    EXPECT_EQ(g_clearedUp, 0);
    // A child that ended between calls is replaced without failing the next call.
    ASSERT_GT(before, 0);
    kill(before, SIGKILL);
    int status = 0;
    waitpid(before, &status, 0);
    EXPECT_EQ(kept.Run("count").text, "1");
}

TEST(KernelChild, ACallWhileAnotherThreadHasTheKeptChildTakesAChildOfItsOwn) {
    KeptChild kept(KeptWork);
    const std::string go = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/kept-child-go." + std::to_string(getpid());
    std::filesystem::remove(go);
    std::filesystem::remove(go + ".started");
    ChildAnswer waited;
    std::thread other([&] { waited = kept.Run("wait for " + go); });
    while (!std::filesystem::exists(go + ".started"))
        usleep(1000);
    // Were this call to wait for the kept child, the other call would never end.
    const ChildAnswer answer = kept.Run("count");
    std::ofstream{go};
    other.join();
    EXPECT_EQ(answer.end, ChildEnd::Done);
    EXPECT_EQ(answer.text, "1");
    EXPECT_EQ(waited.end, ChildEnd::Done);
    std::filesystem::remove(go);
    std::filesystem::remove(go + ".started");
}

TEST(KernelChild, AKeptChildEndsWhenNoCallCameForItsIdleTimeAndANewOneTakesTheNext) {
    KeptChild kept(KeptWork, {}, std::chrono::milliseconds(10));
    ASSERT_EQ(kept.Run("count").text, "1");
    // Waits for the child to end on its own, leaving it for the kept child to reap.
    siginfo_t ended{};
    ASSERT_EQ(waitid(P_PID, id_t(kept.ChildForTesting()), &ended, WEXITED | WNOWAIT), 0);
    const ChildAnswer answer = kept.Run("count");
    EXPECT_EQ(answer.end, ChildEnd::Done);
    EXPECT_EQ(answer.text, "1");
}

TEST(KernelChild, AKeptChildWorksOnTheCallersProcessorAndTheCallerGetsItsProcessorsBack) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    std::vector<int> mine;
    for (int cpu = 0; cpu < CPU_SETSIZE && mine.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &saved))
            mine.push_back(cpu);
    if (mine.size() < 2)
        GTEST_SKIP() << "the test runs on one processor";
    // The caller may run on two processors: the child works on the one it was called on, the
    // caller's work meanwhile on the other.
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(mine[0], &two);
    CPU_SET(mine[1], &two);
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    // The work answers the processor it started on and how many it may run on.
    KeptChild kept([](const std::string& request, const KeptChild::Follow& follow, std::ostream& out) {
        cpu_set_t allowed;
        sched_getaffinity(0, sizeof allowed, &allowed);
        out << sched_getcpu() << ' ' << CPU_COUNT(&allowed);
        std::string message;
        follow(&message);
        if (request == "fault")
            std::raise(SIGSEGV);
        return std::string();
    });
    const auto meanwhile = [](int* processor, int* allowedCount) {
        return [processor, allowedCount](std::string* message) {
            cpu_set_t allowed;
            sched_getaffinity(0, sizeof allowed, &allowed);
            *allowedCount = CPU_COUNT(&allowed);
            *processor = sched_getcpu();
            *message = "numbers";
            return true;
        };
    };
    for (const char* request : {"work", "work", "fault", "work"}) {
        SCOPED_TRACE(request);
        int processor = -1, allowedCount = 0;
        const ChildAnswer answer = kept.Run(request, meanwhile(&processor, &allowedCount));
        EXPECT_EQ(allowedCount, 1);
        if (std::string(request) == "fault") {
            EXPECT_EQ(answer.end, ChildEnd::Died);
        } else {
            // A child forked after the last one died may run on both processors too.
            EXPECT_EQ(answer.text, std::to_string(mine[0] + mine[1] - processor) + " 2");
        }
        cpu_set_t after;
        ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
        EXPECT_TRUE(CPU_EQUAL(&after, &two));
    }
    // A caller that works nothing meanwhile, and one whose work refuses the call, get their
    // processors back too.
    EXPECT_EQ(kept.Run("work").end, ChildEnd::Done);
    EXPECT_EQ(kept.Run("work",
                       [](std::string* message) {
                           *message = "refused";
                           return false;
                       })
                  .end,
              ChildEnd::Refused);
    cpu_set_t after;
    ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&after, &two));
    sched_setaffinity(0, sizeof saved, &saved);
}

TEST(KernelChild, AKeptChildHoldsNoDescriptorOfTheCaller) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    KeptChild kept(KeptWork);
    ASSERT_EQ(kept.Run("count").end, ChildEnd::Done);
    // Were the child holding the pipe's writing end, the read would wait for it.
    close(fds[1]);
    char byte = 0;
    EXPECT_EQ(read(fds[0], &byte, 1), 0);
    close(fds[0]);
}

} // namespace
} // namespace kv::host
