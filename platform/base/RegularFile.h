// Reading a whole input file that a person names on the command line (a macro, a UI script):
// only a regular file under a stated size is read, so that a device, a FIFO or an endless stream
// never blocks the program nor fills its memory.
#pragma once

#include <cstddef>
#include <string>

namespace kv {

/// Reads the regular file at `path` (UTF-8) into `content`. False, with `problem` saying why, for a
/// file that cannot be opened, that is no regular file (a FIFO, a device, a folder) or that holds
/// more than `maxBytes`. The file is opened without blocking and checked on the open descriptor,
/// so a FIFO put in its place between a check and the read is refused too.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content,
                     std::string& problem);

} // namespace kv
