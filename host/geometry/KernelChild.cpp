#include "host/geometry/KernelChild.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv::host {

namespace {

// The child hands back one frame: a tag, the text's length (8 bytes, little-endian) and the text.
// A frame cut short means the child died while writing it.
constexpr char kDoneTag = 'D';
constexpr char kRefusedTag = 'R';
constexpr std::size_t kHeaderBytes = 1 + 8;
/// The child's exit status when an exception left the work or its answer could not be written.
constexpr int kUncaughtStatus = 125;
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

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

[[noreturn]] void RunChild(int fd, pid_t parent, const std::function<std::string(std::ostream&)>& work) {
    // A child whose caller was killed ends too, rather than reading on for no one.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(kUnwrittenStatus);
    DefaultFaultSignals();
    char header[kHeaderBytes];
    std::string text;
    try {
        std::ostringstream result;
        text = work(result);
        header[0] = text.empty() ? kDoneTag : kRefusedTag;
        if (text.empty())
            text = std::move(result).str();
    } catch (...) {
        _exit(kUncaughtStatus);
    }
    const std::uint64_t length = text.size();
    for (std::size_t i = 0; i < 8; ++i)
        header[1 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    const bool written = WriteAll(fd, header, kHeaderBytes) && WriteAll(fd, text.data(), text.size());
    // _exit: the parent's atexit handlers, static destructors and stdio buffers are not the child's.
    _exit(written ? 0 : kUnwrittenStatus);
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
    std::uint64_t length = 0;
    for (std::size_t i = 0; i < 8; ++i)
        length |= std::uint64_t(static_cast<unsigned char>(bytes[1 + i])) << (8 * i);
    if (length != bytes.size() - kHeaderBytes)
        return false;
    answer->end = bytes[0] == kDoneTag ? ChildEnd::Done : ChildEnd::Refused;
    bytes.erase(0, kHeaderBytes);
    answer->text = std::move(bytes);
    return true;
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

} // namespace

ChildAnswer RunInChild(const std::function<std::string(std::ostream& result)>& work) {
    // Close-on-exec: a program another thread starts meanwhile must not hold the pipe open.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {ChildEnd::NotRun, std::strerror(errno)};
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(fds[0]);
        close(fds[1]);
        return {ChildEnd::NotRun, std::strerror(error)};
    }
    if (child == 0) {
        close(fds[0]);
        RunChild(fds[1], parent, work);
    }
    close(fds[1]);
    std::string bytes = ReadAll(fds[0]);
    close(fds[0]);
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    ChildAnswer answer;
    // Without a status (the process reaps its children itself) a whole frame still means the
    // child finished: it writes the frame last.
    const bool exited = waited < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (exited && ParseFrame(std::move(bytes), &answer))
        return answer;
    return {ChildEnd::Died, waited < 0 ? "no status" : Ending(status)};
}

} // namespace kv::host
