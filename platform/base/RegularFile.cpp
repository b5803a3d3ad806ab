/*
 * Opens a file, checks it and reads it in blocks, applying the size limit both before and during
 * the read. On failure content is left empty, problem gets a message and an opened descriptor is
 * closed; on success problem is not touched.
 */
#include "platform/base/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content,
                     std::string& problem) {
    content.clear();
    // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open the file";
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = "not a regular file";
        return false;
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (std::size_t(info.st_size) > maxBytes) {
        ::close(fd);
        problem = tooLarge;
        return false;
    }
    // The size is checked again while reading: the file may grow after fstat.
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read before data arrives is no error, so the read is tried
        // again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            content.clear();
            problem = "cannot read the file";
            return false;
        }
        if (got == 0)
            break;
        // Tested before appending, so content never passes the limit: with 100 allowed and 90
        // held, a block of 20 fails and one of 10 fits.
        if (content.size() + std::size_t(got) > maxBytes) {
            ::close(fd);
            content.clear();
            problem = tooLarge;
            return false;
        }
        content.append(buffer, std::size_t(got));
    }
    ::close(fd);
    return true;
}

} // namespace kv
