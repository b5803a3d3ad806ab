#include "host/geometry/KernelChild.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv::host {

namespace {

// The child hands back one frame: a tag, the text's length (8 bytes, little-endian) and the text.
// A frame cut short means the child died while writing it. A kept child's requests come in frames
// of the same form.
constexpr char kDoneTag = 'D';
constexpr char kRefusedTag = 'R';
/// Done, and the kept child ends after it: the caller waits for it rather than sending it more.
constexpr char kLastDoneTag = 'L';
constexpr char kRequestTag = 'Q';
/// A request the caller sends a second message on, in a frame of its own.
constexpr char kFollowedRequestTag = 'P';
constexpr char kFollowTag = 'F';
constexpr std::size_t kHeaderBytes = 1 + 8;
/// The child's exit status when an exception left the work or its answer could not be written.
constexpr int kUncaughtStatus = 125;
/// A kept child's exit status when it ended for want of a call.
constexpr int kIdleStatus = 124;
constexpr int kUnwrittenStatus = 126;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

/// A fault in the child ends it with the signal, which the parent names. Handlers the process may
/// have installed (the kernel's own turn faults into exceptions, and cannot run on an overflowed
/// stack) are not trusted there; a sanitizer's are kept, as they report the fault with its trace.
void DefaultFaultSignals() {
    if (kSanitized)
        return;
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(fault, &action, nullptr);
    }
}

/// Moves all `size` bytes with `step` (one read or write of at most the bytes left), again after an
/// interruption; false when the other end closed or failed first.
template <typename Byte, typename Step> bool MoveAll(Byte* data, std::size_t size, Step step) {
    while (size > 0) {
        const ssize_t moved = step(data, size);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        data += moved;
        size -= static_cast<std::size_t>(moved);
    }
    return true;
}

/// Writes all of `head` and then all of `body`, in one call where the connection takes them: a reader
/// woken by the head alone would sleep again until the body came. False when the other end is gone.
/// A socket's end that is gone raises no SIGPIPE: that would end the caller.
bool WriteAll(int fd, const char* head, std::size_t headSize, const char* body, std::size_t bodySize) {
    while (headSize + bodySize > 0) {
        iovec parts[2];
        int count = 0;
        if (headSize > 0)
            parts[count++] = {const_cast<char*>(head), headSize};
        if (bodySize > 0)
            parts[count++] = {const_cast<char*>(body), bodySize};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = std::size_t(count);
        ssize_t sent = sendmsg(fd, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == ENOTSOCK)
            sent = writev(fd, parts, count);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        const std::size_t fromHead = std::min(headSize, std::size_t(sent));
        head += fromHead;
        headSize -= fromHead;
        body += std::size_t(sent) - fromHead;
        bodySize -= std::size_t(sent) - fromHead;
    }
    return true;
}

/// The text's length a frame's header holds.
std::uint64_t FrameLength(const char* header) {
    std::uint64_t length = 0;
    for (std::size_t i = 0; i < 8; ++i)
        length |= std::uint64_t(static_cast<unsigned char>(header[1 + i])) << (8 * i);
    return length;
}

bool WriteFrame(int fd, char tag, const std::string& text) {
    char header[kHeaderBytes];
    header[0] = tag;
    const std::uint64_t length = text.size();
    for (std::size_t i = 0; i < 8; ++i)
        header[1 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return WriteAll(fd, header, kHeaderBytes, text.data(), text.size());
}

/// The child's start: it ends when its caller is killed, rather than reading on for no one, and on
/// a fault with the signal.
void StartChild(pid_t parent) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(kUnwrittenStatus);
    DefaultFaultSignals();
}

/// Runs `work` in the child: the frame's tag (done or refused) and its text. An exception ends the
/// child.
template <typename Work> std::pair<char, std::string> Answer(const Work& work) {
    try {
        std::ostringstream result;
        std::string text = work(result);
        if (!text.empty())
            return {kRefusedTag, std::move(text)};
        return {kDoneTag, std::move(result).str()};
    } catch (...) {
        _exit(kUncaughtStatus);
    }
}

[[noreturn]] void RunChild(int fd, pid_t parent, const std::function<std::string(std::ostream&)>& work) {
    StartChild(parent);
    const auto [tag, text] = Answer(work);
    // _exit: the parent's atexit handlers, static destructors and stdio buffers are not the child's.
    _exit(WriteFrame(fd, tag, text) ? 0 : kUnwrittenStatus);
}

/// Reads `size` bytes; false when the other end closed or failed first.
bool ReadExactly(int fd, char* data, std::size_t size) {
    return MoveAll(data, size, [fd](char* into, std::size_t count) { return read(fd, into, count); });
}

/// One whole frame: its tag and text; false when the other end closed or failed before its end.
bool ReadFrame(int fd, char* tag, std::string* text) {
    char header[kHeaderBytes];
    if (!ReadExactly(fd, header, kHeaderBytes))
        return false;
    const std::uint64_t length = FrameLength(header);
    *tag = header[0];
    try {
        text->resize(length);
    } catch (const std::exception&) {
        return false;
    }
    return ReadExactly(fd, text->data(), text->size());
}

/// The bytes the heap holds of the system: what a kept child's work leaves behind grows it.
std::size_t HeapBytes() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.arena + heap.hblkhd;
}

/// A kept child's request starts with the processor its caller runs on (4 bytes, little-endian; all
/// ones when it is not known).
constexpr std::size_t kProcessorBytes = 4;

std::string WithProcessor(int processor, const std::string& request) {
    std::string framed(kProcessorBytes, '\0');
    const auto value = static_cast<std::uint32_t>(processor);
    for (std::size_t i = 0; i < kProcessorBytes; ++i)
        framed[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return framed + request;
}

/// Takes the processor off the front of `request`; -1 when it is not known.
int TakeProcessor(std::string* request) {
    if (request->size() < kProcessorBytes)
        return -1;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kProcessorBytes; ++i)
        value |= std::uint32_t(static_cast<unsigned char>((*request)[i])) << (8 * i);
    request->erase(0, kProcessorBytes);
    return static_cast<int>(value);
}

/// Whether `processor` is one of `allowed`.
bool Allows(const cpu_set_t& allowed, int processor) {
    return processor >= 0 && processor < CPU_SETSIZE && CPU_ISSET(processor, &allowed);
}

/// Moves the calling process onto `processor` when it may run there, and leaves it free to move on
/// from there as the system sees fit.
void MoveTo(int processor) {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !Allows(allowed, processor))
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0)
        sched_setaffinity(0, sizeof allowed, &allowed);
}

/// The kept child's work runs on the processor its caller waits on. A processor that ran nothing
/// for a while starts slow (its caches hold others' work, and it may run at a low clock): a small
/// file's read took half as long again on the idle processor the child woke on as on the caller's,
/// which had just run the kernel. The caller's thread leaves the processor while it works meanwhile,
/// is held there while it waits (so that it goes on there, where the child's work left the caches
/// warm), and gets back the processors it may run on when the call ends.
class ProcessorHandOff {
public:
    ProcessorHandOff() : processor_(sched_getcpu()) {
        if (sched_getaffinity(0, sizeof allowed_, &allowed_) != 0 || !Allows(allowed_, processor_))
            processor_ = -1;
    }
    ~ProcessorHandOff() { Restore(); }
    ProcessorHandOff(const ProcessorHandOff&) = delete;
    ProcessorHandOff& operator=(const ProcessorHandOff&) = delete;

    int Processor() const { return processor_; }

    /// Moves the thread off the processor, when it has another to go to.
    void Leave() {
        if (processor_ < 0 || CPU_COUNT(&allowed_) < 2)
            return;
        cpu_set_t others = allowed_;
        CPU_CLR(processor_, &others);
        changed_ |= sched_setaffinity(0, sizeof others, &others) == 0;
    }

    /// Gives the thread back the processors it may run on (a child forked now takes them).
    void Restore() {
        if (changed_)
            sched_setaffinity(0, sizeof allowed_, &allowed_);
        changed_ = false;
    }

    /// Holds the thread on the processor.
    void Stay() {
        if (processor_ < 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor_, &one);
        changed_ |= sched_setaffinity(0, sizeof one, &one) == 0;
    }

private:
    int processor_;
    cpu_set_t allowed_;
    bool changed_ = false;
};

/// The kept child's loop: answers requests until its caller closes the connection, the work
/// refuses one, or the heap grew past its bound.
/// Waits for the next request; false when none came for `idle`.
bool AwaitRequest(int fd, std::chrono::milliseconds idle) {
    pollfd ready{fd, POLLIN, 0};
    int got;
    do
        got = poll(&ready, 1, int(idle.count()));
    while (got < 0 && errno == EINTR);
    return got != 0;
}

[[noreturn]] void ServeRequests(int fd, pid_t parent, const KeptChild::Work& work,
                                const KeptChild::AfterAnswer& afterAnswer, std::chrono::milliseconds idle) {
    StartChild(parent);
    // Its own end of the connection and the standard error only (where a sanitizer reports): a
    // descriptor of the caller's held here would keep a pipe the caller reads from open, or a file
    // the caller closed.
    if (fd != 3) {
        if (dup2(fd, 3) < 0)
            _exit(kUnwrittenStatus);
        fd = 3;
    }
    if (const int nothing = open("/dev/null", O_RDWR); nothing >= 0) {
        for (const int standard : {0, 1})
            if (nothing != standard)
                dup2(nothing, standard);
        if (nothing > 3)
            close(nothing);
    }
    if (close_range(4, ~0U, 0) != 0)
        for (int other = 4; other < 65536; ++other)
            close(other);
    const std::size_t heapAtStart = HeapBytes();
    for (;;) {
        if (!AwaitRequest(fd, idle))
            _exit(kIdleStatus);
        char tag = 0;
        std::string request;
        if (!ReadFrame(fd, &tag, &request) || (tag != kRequestTag && tag != kFollowedRequestTag))
            _exit(0);
        MoveTo(TakeProcessor(&request));
        bool followPending = tag == kFollowedRequestTag;
        const KeptChild::Follow follow = [&](std::string* message) {
            if (!followPending)
                return false;
            followPending = false;
            char followTag = 0;
            return ReadFrame(fd, &followTag, message) && followTag == kFollowTag;
        };
        auto [answerTag, text] = Answer([&](std::ostream& result) { return work(request, follow, result); });
        request = std::string();
        // The caller sends its second message before it reads the answer: it is taken first, so
        // that neither waits on the other with a full connection.
        std::string unread;
        if (answerTag == kDoneTag && followPending && !follow(&unread))
            _exit(kUnwrittenStatus);
        const bool last = answerTag != kDoneTag || HeapBytes() > heapAtStart + KeptChild::kKeptHeapGrowth;
        if (last && answerTag == kDoneTag)
            answerTag = kLastDoneTag;
        if (!WriteFrame(fd, answerTag, text))
            _exit(kUnwrittenStatus);
        if (last)
            _exit(0);
        if (afterAnswer) {
            try {
                afterAnswer();
            } catch (...) {
                _exit(kUncaughtStatus);
            }
        }
    }
}

/// Everything the child wrote until it closed its end.
std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            return bytes;
    }
}

/// The child's answer when `bytes` is one whole frame.
bool ParseFrame(std::string bytes, ChildAnswer* answer) {
    if (bytes.size() < kHeaderBytes || (bytes[0] != kDoneTag && bytes[0] != kRefusedTag))
        return false;
    if (FrameLength(bytes.data()) != bytes.size() - kHeaderBytes)
        return false;
    answer->end = bytes[0] == kDoneTag ? ChildEnd::Done : ChildEnd::Refused;
    bytes.erase(0, kHeaderBytes);
    answer->text = std::move(bytes);
    return true;
}

/// Waits for `child` to end; its status, false when there is none (the process reaps its children
/// itself).
bool WaitFor(pid_t child, int* status) {
    pid_t waited;
    do
        waited = waitpid(child, status, 0);
    while (waited < 0 && errno == EINTR);
    return waited >= 0;
}

std::string Ending(int status) {
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) == kUncaughtStatus)
        return "an exception it did not catch";
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

/// Forks a child that runs `serve` (which does not return) on its end of the connection `fds`
/// (the second) with the caller's pid; the caller keeps the first end. The child's pid, or -1 with
/// `reason` set and both ends closed.
template <typename Serve> pid_t ForkOnConnection(const int fds[2], std::string* reason, Serve serve) {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        *reason = std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (child == 0) {
        close(fds[0]);
        serve(fds[1], parent);
    }
    close(fds[1]);
    return child;
}

} // namespace

ChildAnswer RunInChild(const std::function<std::string(std::ostream& result)>& work) {
    // Close-on-exec: a program another thread starts meanwhile must not hold the pipe open.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {ChildEnd::NotRun, std::strerror(errno)};
    std::string reason;
    const pid_t child =
        ForkOnConnection(fds, &reason, [&](int fd, pid_t parent) { RunChild(fd, parent, work); });
    if (child < 0)
        return {ChildEnd::NotRun, reason};
    std::string bytes = ReadAll(fds[0]);
    close(fds[0]);
    int status = 0;
    const bool waited = WaitFor(child, &status);
    ChildAnswer answer;
    // Without a status (the process reaps its children itself) a whole frame still means the
    // child finished: it writes the frame last.
    const bool exited = !waited || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (exited && ParseFrame(std::move(bytes), &answer))
        return answer;
    return {ChildEnd::Died, !waited ? "no status" : Ending(status)};
}

KeptChild::KeptChild(Work work, AfterAnswer afterAnswer, std::chrono::milliseconds idle)
    : work_(std::move(work)), afterAnswer_(std::move(afterAnswer)), idle_(idle) {}

KeptChild::~KeptChild() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (owner_ != getpid()) {
        Forget();
        return;
    }
    // The child waits for a request: it ends on the closed connection at once.
    if (child_ > 0)
        Reap();
}

pid_t KeptChild::ChildForTesting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return owner_ == getpid() ? child_ : 0;
}

void KeptChild::Forget() {
    if (connection_ >= 0)
        close(connection_);
    connection_ = -1;
    child_ = 0;
    owner_ = getpid();
}

std::string KeptChild::Start() {
    // A socket rather than a pipe: a write to a child that died fails with an error instead of
    // raising SIGPIPE in the caller. Close-on-exec: a program another thread starts meanwhile must
    // not hold it open.
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return std::strerror(errno);
    std::string reason;
    const pid_t child = ForkOnConnection(
        fds, &reason, [&](int fd, pid_t parent) { ServeRequests(fd, parent, work_, afterAnswer_, idle_); });
    if (child < 0)
        return reason;
    owner_ = getpid();
    child_ = child;
    connection_ = fds[0];
    return "";
}

std::string KeptChild::Reap(bool* leftIdle) {
    close(connection_);
    connection_ = -1;
    int status = 0;
    const bool waited = WaitFor(child_, &status);
    child_ = 0;
    if (leftIdle != nullptr)
        *leftIdle = waited && WIFEXITED(status) && WEXITSTATUS(status) == kIdleStatus;
    return waited ? Ending(status) : "no status";
}

ChildAnswer KeptChild::Run(const std::string& request, const Meanwhile& meanwhile) {
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        // Another thread's call has the kept child: this one takes a child of its own rather than
        // wait for it.
        KeptChild once(work_, afterAnswer_, idle_);
        return once.Run(request, meanwhile);
    }
    if (owner_ != getpid())
        Forget();
    ProcessorHandOff handOff;
    std::string message;
    bool messageMade = false;
    // A child that was gone before it took this call (it left for want of calls as this one came,
    // or was killed) never worked on it: a new child takes it.
    for (int attempt = 0;; ++attempt) {
        // A child that ended between calls (killed, idle, or its forking thread ended) is replaced.
        if (child_ > 0) {
            int status = 0;
            if (waitpid(child_, &status, WNOHANG) != 0) {
                close(connection_);
                connection_ = -1;
                child_ = 0;
            }
        }
        if (child_ == 0) {
            handOff.Restore();
            if (std::string reason = Start(); !reason.empty())
                return {ChildEnd::NotRun, reason};
        }
        const bool sent = WriteFrame(connection_, meanwhile ? kFollowedRequestTag : kRequestTag,
                                     WithProcessor(handOff.Processor(), request));
        if (sent && meanwhile) {
            if (!messageMade)
                handOff.Leave();
            if (!messageMade && !meanwhile(&message)) {
                kill(child_, SIGKILL);
                Reap();
                return {ChildEnd::Refused, std::move(message)};
            }
            messageMade = true;
            // A child that already answered (a refusal) and ended no longer reads: its answer waits.
            WriteFrame(connection_, kFollowTag, message);
        }
        char tag = 0;
        std::string text;
        handOff.Stay();
        if (sent && ReadFrame(connection_, &tag, &text))
            return Answered(tag, std::move(text));
        bool leftIdle = false;
        std::string ending = Reap(&leftIdle);
        if ((sent && !leftIdle) || attempt > 0)
            return {ChildEnd::Died, std::move(ending)};
    }
}

ChildAnswer KeptChild::Answered(char tag, std::string text) {
    if (tag != kDoneTag && tag != kLastDoneTag && tag != kRefusedTag)
        return {ChildEnd::Died, Reap()};
    // The child ends after its last answer: it is waited for now, so the next call starts anew.
    if (tag != kDoneTag)
        Reap();
    return {tag == kRefusedTag ? ChildEnd::Refused : ChildEnd::Done, std::move(text)};
}

} // namespace kv::host
