// Running the headless browser that renders reports in the tests: the program, its time limit and
// a runner that never goes through a shell.
#pragma once

#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv::test {

inline const char kChromium[] = "/usr/bin/chromium";
inline constexpr auto kBrowserLimit = std::chrono::seconds(90);

/// Runs the program without a shell, its standard output into the file `output` (discarded when
/// empty); false, with `failure` said, when it does not end with 0 within the limit.
inline bool RunWithTimeLimit(const std::vector<std::string>& argv, std::string& failure,
                             const std::string& output = std::string()) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        failure = "fork failed";
        return false;
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        const int out = output.empty() ? null : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + kBrowserLimit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            failure = "the browser did not finish within its time limit";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = "the browser failed with status " + std::to_string(status);
        return false;
    }
    return true;
}

/// Loads the page file `page` in the headless browser with a profile of its own and gives the
/// document it built in `dom`; false, with `failure` said, when the browser did not run through.
inline bool DumpDom(const std::string& page, std::string& dom, std::string& failure) {
    const std::string profile = kv::ToUtf8(kv::fs::MakeUniqueFolder(L"chromium-profile"));
    if (profile.empty()) {
        failure = "no folder for the browser's profile";
        return false;
    }
    const std::string output = profile + "-dom.html";
    const bool ran =
        RunWithTimeLimit({kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                          "--disable-background-networking", "--disable-component-update",
                          "--user-data-dir=" + profile, "--dump-dom", "file://" + page},
                         failure, output);
    kv::fs::DeleteCreatedPath(kv::FromUtf8(profile));
    std::stringstream text;
    text << std::ifstream(output).rdbuf();
    unlink(output.c_str());
    dom = text.str();
    return ran;
}

} // namespace kv::test
