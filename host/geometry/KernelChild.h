// Runs geometry-kernel work in a child process forked from the caller's, so that a crash of the
// kernel there (a bad pointer, a recursion without end) fails the one call and the process goes on.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace kv::host {

/// How the child's work ended.
enum class ChildEnd {
    Done,    ///< the work succeeded: the answer's text holds what it wrote
    Refused, ///< the work answered a reason: the answer's text holds it
    Died,    ///< the child ended without an answer: the text says how ("signal 11", "exit status 1")
    NotRun,  ///< no child could be started: the text says why
};

struct ChildAnswer {
    ChildEnd end = ChildEnd::Died;
    std::string text;
};

/// Runs `work` in a child process and hands back its answer. `work` writes its result to the
/// stream it is given and answers an empty string, or answers the reason it could not. The child
/// has one thread (the caller's): `work` must start no thread and use only what is safe after a
/// fork. The caller's process and state stay as they were whatever the child does.
ChildAnswer RunInChild(const std::function<std::string(std::ostream& result)>& work);

/// A child process kept for many calls of one work: forked at the first call, it answers each
/// request in turn, so that a call costs no fork (which grows with the caller's memory) and the
/// work runs on the memory the calls before it left, as in the caller's own process. As with
/// RunInChild, a crash of the child fails the one call it was answering and the caller goes on;
/// the next call forks a new child. The child also ends after a refusal or an exception (what the
/// work left half done stays with it), after a call that left its heap more than
/// kKeptHeapGrowth larger than at its start, and when no call came for the idle time it was given
/// (it holds the caller's pages as they were at its fork, which the caller's later writes copy).
/// It is forked from the caller as it is at that first
/// call: what the work needs of state the caller may change later comes in the request. It holds
/// no descriptor of the caller's but its own end of the connection. A call made while another
/// thread's call has the child runs in a child of its own; a process forked from the caller starts
/// its own child.
class KeptChild {
public:
    /// Gives the caller's second message on the request (see Run); false when there is none.
    using Follow = std::function<bool(std::string* message)>;
    /// Work on one request: writes its result to `result` and answers an empty string, or answers
    /// the reason it could not. As for RunInChild, it must start no thread.
    using Work =
        std::function<std::string(const std::string& request, const Follow& follow, std::ostream& result)>;
    /// Runs in the caller while the child works on a request: true with the message the work's
    /// `follow` gives, or false with the reason the call is refused.
    using Meanwhile = std::function<bool(std::string* message)>;
    /// The heap growth past which the child ends after its answer: a large file's read leaves
    /// its memory to no one.
    static constexpr std::size_t kKeptHeapGrowth = std::size_t(256) << 20;
    /// How long a child waits for the next call before it ends.
    static constexpr std::chrono::milliseconds kKeptIdle{60000};

    /// Runs in the child after each answer it gives and keeps, while the caller goes on: the work's
    /// clearing up after one request and its making ready for the next.
    using AfterAnswer = std::function<void()>;

    explicit KeptChild(Work work, AfterAnswer afterAnswer = {}, std::chrono::milliseconds idle = kKeptIdle);
    /// Closes the connection and waits for the child to end.
    ~KeptChild();
    KeptChild(const KeptChild&) = delete;
    KeptChild& operator=(const KeptChild&) = delete;

    /// The work's answer to `request`, as RunInChild answers. `meanwhile`, when given, runs in the
    /// caller while the child starts on the request, and what it answers goes to the work's
    /// `follow`; when it refuses, the child is ended at once and the call answers Refused with its
    /// reason, whatever the child would have answered.
    /// The child works on the processor the call came on, where the calling thread waits for the
    /// answer; `meanwhile` runs on the thread's other processors (a thread it starts keeps to
    /// those). The thread may run on all of its processors again when the call returns.
    ChildAnswer Run(const std::string& request, const Meanwhile& meanwhile = {});
    /// The child answering now, 0 when none: for tests.
    pid_t ChildForTesting();

private:
    std::string Start();
    /// Waits for the child to end; how it ended. `leftIdle`, when given, says whether it ended
    /// for want of a call (before it took one).
    std::string Reap(bool* leftIdle = nullptr);
    /// The call's answer from the child's frame.
    ChildAnswer Answered(char tag, std::string text);
    /// Lets go of a child that belongs to the process this one was forked from.
    void Forget();

    Work work_;
    AfterAnswer afterAnswer_;
    std::chrono::milliseconds idle_;
    std::mutex mutex_;
    pid_t owner_ = 0; ///< the process whose child it is
    pid_t child_ = 0;
    int connection_ = -1;
};

} // namespace kv::host
