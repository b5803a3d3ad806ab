// What a person at a terminal gets from kelvane as a program of its own: Ctrl-C stops a run and
// keeps what it had written, message boxes reach standard error, and a UI script that cannot be
// played fails the run.
#include "host/app/Examples.h"
#include "host/app/KelvaneCommand.h"
#include "host/app/tests/KelvaneProcess.h"
#include "platform/base/Utf.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;

/// Starts kelvane with `arguments` in `folder`, its standard output and error going to the files
/// "out.txt" and "err.txt" there; answers its process id, -1 when it could not be started.
pid_t StartKelvane(const fs::path& folder, const std::vector<std::string>& arguments) {
    const std::string program = (fs::path(KV_BIN_DIR) / "kelvane").string();
    const std::string out = (folder / "out.txt").string(), err = (folder / "err.txt").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child != 0)
        return child;
    // The child: only calls that are safe between fork and exec.
    const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(folder.c_str()) != 0 || outFile < 0 || errFile < 0)
        _exit(127);
    dup2(outFile, STDOUT_FILENO);
    dup2(errFile, STDERR_FILENO);
    execv(program.c_str(), argv.data());
    _exit(127);
}

std::string Read(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

/// Every file below `folder` with its bytes, by path.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code failed;
    for (const auto& entry : fs::recursive_directory_iterator(folder, failed))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = Read(entry.path());
    return files;
}

/// Waits for `done` (polled), at most a minute; false when it never came.
template <class Condition> bool WaitFor(Condition done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

fs::path FreshFolder(const char* name) {
    const fs::path folder = kv::testing::TempFolder("kelvane-interrupt") / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::wstring message;
    EXPECT_TRUE(WriteExamples(folder.wstring(), &message)) << kv::ToUtf8(message);
    return folder;
}

/// A macro of `runs` thickness runs of the example housing, each into the report "thin" over the
/// one before it.
std::string ThicknessRuns(int runs) {
    std::string macro = "Dim st As Long\n"
                        "Dim errors As Long\n"
                        "Dim warnings As Long\n"
                        "loaded = kvApp.LoadAddIn(\"AddinHub.dll\")\n"
                        "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                        "Set part = kvApp.OpenDocument(\"housing.kvlprt\", 1, 1, \"\", errors, warnings)\n"
                        "Set tck = kvUtil.ThicknessAnalysis\n"
                        "st = tck.Init()\n";
    for (int run = 0; run < runs; ++run) {
        macro += "st = tck.RunThinAnalysis2(0.003, 3, 2, \"./thin\", False, False, True)\n"
                 "Debug.Print \"thin\", st\n";
    }
    return macro + "st = tck.Close()\nDebug.Print \"end\"\n";
}

TEST(KelvaneProgram, CtrlCStopsTheMacroKeepsTheReportWholeAndExits130) {
    const fs::path folder = FreshFolder("stop");
    // A report made by a run played to its end: the one the stopped run must leave whole.
    std::ofstream(folder / "once.kvb") << ThicknessRuns(1);
    std::string output;
    ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, "run once.kvb", output), 0) << output;
    const std::map<std::string, std::string> report = Files(folder / "thin");
    ASSERT_EQ(report.count("dnReportIndex.htm"), 1u) << output;

    // The same report written over and over: Ctrl-C comes while one of the runs is at work.
    std::ofstream(folder / "many.kvb") << ThicknessRuns(200);
    const auto firstWrite = fs::last_write_time(folder / "thin" / "dnReportIndex.htm");
    const pid_t child = StartKelvane(folder, {"run", "many.kvb"});
    ASSERT_GT(child, 0);
    EXPECT_TRUE(WaitFor([&] {
        std::error_code failed;
        return fs::last_write_time(folder / "thin" / "dnReportIndex.htm", failed) != firstWrite;
    }));
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string out = Read(folder / "out.txt"), err = Read(folder / "err.txt");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << err;
    EXPECT_EQ(WEXITSTATUS(status), exit_code::kInterrupted) << out << err;
    EXPECT_NE(err.find("many.kvb:"), std::string::npos) << err;
    EXPECT_NE(err.find("stopped by the user (Ctrl-C)"), std::string::npos) << err;
    EXPECT_EQ(out.find("end"), std::string::npos) << "the macro ran on after the stop\n" << out;
    // The report is the one a whole run writes, file for file.
    const std::map<std::string, std::string> after = Files(folder / "thin");
    ASSERT_EQ(after.size(), report.size()) << err;
    for (const auto& [file, bytes] : report)
        EXPECT_EQ(after.count(file), 1u) << file;
}

// A second Ctrl-C is the user insisting: the program ends at once, still with its own status 130
// rather than killed by the signal.
TEST(KelvaneProgram, ASecondCtrlCEndsTheProgramAtOnceWith130) {
    const fs::path folder = FreshFolder("insist");
    std::ofstream(folder / "many.kvb") << ThicknessRuns(200);
    const pid_t child = StartKelvane(folder, {"run", "many.kvb"});
    ASSERT_GT(child, 0);
    EXPECT_TRUE(WaitFor([&] { return fs::exists(folder / "thin" / "dnReportIndex.htm"); }));
    kill(child, SIGINT);
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), exit_code::kInterrupted);
}

// Without a UI script the user would have seen the box: its caption, text and the answer taken go
// to standard error as one line each, unless KV_UI_LOG is "off"; a macro that shows none is silent.
TEST(KelvaneProgram, MessageBoxesReachStandardErrorWithoutAUiScript) {
    const fs::path folder = FreshFolder("boxes");
    std::ofstream(folder / "box.kvb")
        << "answer = kvApp.SendMessageToUser(\"Choose a sheet format\" & Chr(10) & "
           "\"first.\", 2, 3)\nDebug.Print \"answer\", answer\n";
    std::ofstream(folder / "quiet.kvb") << "Debug.Print \"nothing\"\n";
    std::ofstream(folder / "script.json") << R"([{"kind": "msgbox", "answer": "IDCANCEL"}])";
    const std::string line =
        "UI msgbox [Kelvane] \"Choose a sheet format\\nfirst.\" {OK,Cancel} -> OK (default)\n";
    struct Case {
        std::string arguments;
        std::string output; ///< standard output and error together
    } cases[] = {
        {"run box.kvb", line + "answer 1\n"},
        {"run quiet.kvb", "nothing\n"},
        {"--ui-script script.json run box.kvb", "answer 2\n"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, c.arguments, output), 0) << c.arguments;
        EXPECT_EQ(output, c.output) << c.arguments;
    }
    std::string off;
    EXPECT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, "run box.kvb", off, "KV_UI_LOG=off"), 0);
    EXPECT_EQ(off, "answer 1\n");
}

// An entry of the UI script that cannot be played fails the run (5) and names the entry.
TEST(KelvaneProgram, AUiScriptEntryThatCannotBePlayedFailsTheRun) {
    const fs::path folder = FreshFolder("script");
    std::ofstream(folder / "box.kvb") << "answer = kvApp.SendMessageToUser(\"Save?\", 2, 4)\n";
    struct Case {
        std::string script;
        std::string names; ///< what the error output says of the entry
    } cases[] = {
        {R"([{"kind": "msgbox", "answer": "IDOK"}])", "the scripted answer 1 is not a button of this box"},
        {R"([{"kind": "msgbox", "answer": "IDYES"}, {"kind": "dialog", "id": 4242}])",
         "unused script entry: dialog id=4242"},
    };
    for (const Case& c : cases) {
        std::ofstream(folder / "script.json") << c.script;
        std::string output;
        const int status =
            kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, "--ui-script script.json run box.kvb", output);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exit_code::kUiScriptFailed) << output;
        EXPECT_NE(output.find(c.names), std::string::npos) << output;
        EXPECT_NE(output.find("the UI script script.json could not be played"), std::string::npos) << output;
    }
}

} // namespace
