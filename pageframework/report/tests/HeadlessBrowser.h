// Running the headless browser that renders reports in the tests: the program, its time limit and
// a runner that never goes through a shell.
#pragma once

#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"

#include <chrono>
#include <fstream>
#include <regex>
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

/// Runs the program once without a shell, its standard output into the file `output` (discarded
/// when empty); false, with `failure` said, when it does not end with 0 within the limit.
/// `crashed` tells whether a signal other than the limit's own ended it.
inline bool RunOnceWithTimeLimit(const std::vector<std::string>& argv, std::string& failure,
                                 const std::string& output, bool& crashed) {
    crashed = false;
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
    if (WIFSIGNALED(status)) {
        crashed = true;
        failure = "the browser was ended by signal " + std::to_string(WTERMSIG(status));
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = "the browser failed with status " + std::to_string(WEXITSTATUS(status));
        return false;
    }
    return true;
}

/// Runs the program as RunOnceWithTimeLimit does; a run ended by a crash (the browser now and
/// then dies of a signal on a loaded machine, whatever the page) is tried again, twice at most.
/// A run that exits with a failure or outlasts the limit is not.
inline bool RunWithTimeLimit(const std::vector<std::string>& argv, std::string& failure,
                             const std::string& output = std::string()) {
    constexpr int kAttempts = 3;
    std::string crashes;
    for (int attempt = 1;; ++attempt) {
        bool crashed = false;
        if (RunOnceWithTimeLimit(argv, failure, output, crashed))
            return true;
        if (!crashed || attempt == kAttempts) {
            if (!crashes.empty())
                failure += " (after" + crashes + ")";
            return false;
        }
        crashes += " " + failure + ";";
    }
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

/// Loads the report index page `index` in a window `width` px wide (the browser's frameset
/// splits it as the page says) and lists every element of its frame pages that reaches past
/// the right edge of its frame, outermost ones only, as "page: <tag> reaches x px of w";
/// false, with `failure` said, when the browser did not run through or measured nothing.
inline bool FindWideElements(const std::string& index, int width, std::vector<std::string>& found,
                             std::string& failure) {
    const std::string folder = kv::ToUtf8(kv::fs::MakeUniqueFolder(L"report-width"));
    if (folder.empty()) {
        failure = "no folder for the measuring page";
        return false;
    }
    const std::string marker = "measured frames: ";
    // The measuring page holds the report in a frame of the window's size and writes what it
    // found into its own document, which the browser then prints.
    std::ofstream(folder + "/measure.html")
        << "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"report\" src=\"file://" << index
        << "\" style=\"border:0;width:" << width << "px;height:900px\"></iframe><pre id=\"found\"></pre>"
        << "<script>window.onload = function () {\n"
           "  var found = [], frames = document.getElementById('report').contentWindow.frames;\n"
           "  for (var i = 0; i < frames.length; ++i) {\n"
           "    var page = frames[i].document, name = frames[i].location.pathname.split('/').pop();\n"
           "    var limit = page.documentElement.clientWidth;\n"
           "    var wide = function (e) { var box = e.getBoundingClientRect();\n"
           "      return box.width > 0 && box.right > limit + 1; };\n"
           "    page.querySelectorAll('body *').forEach(function (e) {\n"
           "      if (wide(e) && !(e.parentElement !== page.body && wide(e.parentElement)))\n"
           "        found.push(name + ': <' + e.tagName.toLowerCase() + '> reaches ' +\n"
           "                   Math.round(e.getBoundingClientRect().right) + ' px of ' + limit);\n"
           "    });\n"
           "  }\n"
           "  document.getElementById('found').textContent = '"
        << marker << "' + frames.length + '\\n' + found.join('\\n');\n};</script></body></html>";
    const std::string profile = folder + "/profile";
    const std::string output = folder + "/dom.html";
    const bool ran = RunWithTimeLimit(
        {kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--allow-file-access-from-files",
         "--user-data-dir=" + profile, "--dump-dom", "file://" + folder + "/measure.html"},
        failure, output);
    std::stringstream text;
    text << std::ifstream(output).rdbuf();
    kv::fs::DeleteCreatedPath(kv::FromUtf8(folder));
    if (!ran)
        return false;
    const std::string dom = text.str();
    const size_t start = dom.find(marker);
    const size_t end = dom.find("</pre>", start);
    if (start == std::string::npos || end == std::string::npos ||
        dom.compare(start + marker.size(), 2, "0\n") == 0) {
        failure = "the report's frames were not measured";
        return false;
    }
    std::istringstream lines(dom.substr(start, end - start));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
        if (!line.empty())
            found.push_back(std::regex_replace(std::regex_replace(line, std::regex("&lt;"), "<"),
                                               std::regex("&gt;"), ">"));
    return true;
}

} // namespace kv::test
