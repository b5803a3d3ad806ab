// Work run in a child process hands back what it wrote or its reason; a child that crashes, throws
// or exits fails the call with how it ended, and the calling process and its state go on unharmed.
#include "host/geometry/KernelChild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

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

} // namespace
} // namespace kv::host
