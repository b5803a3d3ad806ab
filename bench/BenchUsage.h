// The one answer every benchmark program gives to --help (or -h): its arguments and what it
// prints, on standard output, before it builds or reads anything.
#pragma once

#include <cstdio>
#include <cstring>

namespace kv::bench {

/// True, after printing `usage`, when the first argument asks for help: the caller exits 0.
inline bool AnswersHelp(int argc, char** argv, const char* usage) {
    if (argc < 2 || (std::strcmp(argv[1], "--help") != 0 && std::strcmp(argv[1], "-h") != 0))
        return false;
    std::fputs(usage, stdout);
    return true;
}

} // namespace kv::bench
