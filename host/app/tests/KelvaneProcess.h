// Runs the build's kelvane as a program of its own, for tests that play a macro the way a user
// does (a fresh process, the test's own KELVANE_HOME from the environment).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace kv::test {

/// Runs `binFolder`/kelvane with `arguments` (already quoted for the shell) in `folder`, with the
/// environment's `variables` ("NAME=value ...") added; `output` gets what it wrote to standard
/// output and error. Answers its wait status, -1 when it could not be started. The run is quiet:
/// on a busy machine a step may pass the two seconds after which its progress would show.
inline int RunKelvaneProcess(const std::filesystem::path& binFolder, const std::filesystem::path& folder,
                             const std::string& arguments, std::string& output,
                             const std::string& variables = std::string()) {
    const std::string command = "cd '" + folder.string() + "' && " + variables +
                                (variables.empty() ? "" : " ") + "'" + (binFolder / "kelvane").string() +
                                "' --quiet " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    return pclose(pipe);
}

} // namespace kv::test
