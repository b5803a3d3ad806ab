/*
 * Checks how command lines are split and how CreateProcessW, ShellExecuteW, HtmlHelpW and the help
 * module behave under the UI driver. By default a call is recorded or logged and gets its answer
 * without a program being started. SetSpawnProcesses and SetOpenShell switch to real starts, and a
 * ScopedScript entry with cancel makes a request fail. The fixture resets the driver before and
 * after a test, so requests, log lines and switches do not carry over.
 */
#include "platform/ui/Shell.h"

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace kv::ui;

namespace {

/// argv as one line with the arguments in brackets, which shows empty ones.
std::wstring Show(const std::vector<std::wstring>& argv) {
    std::wstring out;
    for (const std::wstring& arg : argv)
        out += L"[" + arg + L"]";
    return out;
}

class Shell : public testing::Test {
protected:
    void SetUp() override { ResetForTests(); }
    void TearDown() override { ResetForTests(); }
};

TEST_F(Shell, CommandLinesSplitWithWindowsQuoting) {
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> argv;
    };
    // Backslashes are special only in front of a quote. Two before a quote give one backslash and
    // the quote opens a quoted part, so a\\"b c" becomes a\b c. With three, the pair gives one
    // backslash and the third makes the quote literal, so a\\\"b becomes a\"b. In \\server no
    // quote follows and both stay. A doubled quote inside quotes stands for one quote, and an
    // unclosed quote runs to the end of the line.
    const Case cases[] = {
        {L"notepad  a.txt", {L"notepad", L"a.txt"}},
        {L"\"C:\\Program Files\\x.exe\" english", {L"C:\\Program Files\\x.exe", L"english"}},
        {L"p \"a b\" c", {L"p", L"a b", L"c"}},
        {L"p a\\\\b \\\\server", {L"p", L"a\\\\b", L"\\\\server"}},
        {L"p a\\\"b", {L"p", L"a\"b"}},
        {L"p a\\\\\"b c\"", {L"p", L"a\\b c"}},
        {L"p a\\\\\\\"b", {L"p", L"a\\\"b"}},
        {L"p \"a\"\"b\"", {L"p", L"a\"b"}},
        {L"p \"\" x", {L"p", L"", L"x"}},
        {L"p\ta\t\tb", {L"p", L"a", L"b"}},
        {L"p \"open", {L"p", L"open"}},
        {L"   ", {}},
    };
    // Both sides go through Show, so an empty argument differs from a missing one: p "" x has to
    // give [p][][x].
    for (const Case& c : cases)
        EXPECT_EQ(Show(SplitCommandLine(c.line)), Show(c.argv)) << kv::ToUtf8(c.line);
}

TEST_F(Shell, ProcessesAreRecordedWithTheirArgvWithoutStarting) {
    const std::wstring folder = kv::InstallationFolder();
    // CreateProcessW takes a writable command line, so it is built in a string and passed with
    // data().
    std::wstring line = L"\"" + folder + L"/ReportDesk.exe\" english \"two words\"";
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, Kind::Process);
    EXPECT_EQ(Show(requests[0].argv), L"[" + folder + L"/ReportDesk][english][two words]");

    // Nothing was started, yet the handle acts like a process that has already finished: even an
    // endless wait returns, and the exit code is 0. The 99 below is there to be overwritten.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 99;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(CloseHandle(pi.hThread));
    EXPECT_TRUE(CloseHandle(pi.hProcess));
    // A closed handle must be refused from then on, and a wait on it fails instead of timing out.
    EXPECT_FALSE(CloseHandle(pi.hProcess));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_FAILED);
}

TEST_F(Shell, ProgramsOutsideTheInstallationFolderAreRefused) {
    std::wstring line = L"/usr/bin/env sh -c true";
    PROCESS_INFORMATION pi{};
    EXPECT_FALSE(
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    std::wstring windowsPath = L"\"C:\\Program Files\\Kelvane\\ReportDesk.exe\" english";
    EXPECT_FALSE(CreateProcessW(nullptr, windowsPath.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                nullptr, &pi));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    // A refused program leaves no request behind, so the list holds accepted starts only.
    EXPECT_TRUE(Requests().empty());

    ScopedScript s;
    s.process().cancel();
    std::wstring local = L"Tool.exe";
    EXPECT_FALSE(
        CreateProcessW(nullptr, local.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
}

TEST_F(Shell, SpawnedProgramIsWaitedForAndReaped) {
    SetSpawnProcesses(true);
    // The test program starts itself with a filter that names no test, so the child ends quickly
    // with code 0. The binary has to be called platform_ui_tests and lie in the installation
    // folder.
    const std::wstring self = kv::InstallationFolder() + L"/platform_ui_tests";
    std::wstring line = L"\"" + self + L"\" --gtest_filter=NoSuchTest.None";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    // The limit of 30000 ms keeps a hanging child from blocking the whole run.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 99;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    std::wstring missing = L"NoSuchProgram.exe";
    EXPECT_FALSE(
        CreateProcessW(nullptr, missing.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(Shell, ShellOpenIsRecordedAndSucceeds) {
    HINSTANCE result = ShellExecuteW(nullptr, L"open", L"/tmp/report/dnReportIndex.htm", nullptr, nullptr, 1);
    // ShellExecuteW reports success as a value above 32 and errors as small numbers, so the handle
    // is compared as a number.
    EXPECT_GT(reinterpret_cast<uintptr_t>(result), 32u);
    EXPECT_EQ(Log().back(), L"UI shell open \"/tmp/report/dnReportIndex.htm\" -> ok (default)");

    EXPECT_EQ(reinterpret_cast<uintptr_t>(ShellExecuteW(nullptr, L"runas", L"/bin/sh", nullptr, nullptr, 1)),
              uintptr_t(SE_ERR_NOASSOC));
    ScopedScript s;
    s.shell().cancel();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ShellExecuteW(nullptr, nullptr, L"x.htm", nullptr, nullptr, 1)),
              uintptr_t(SE_ERR_FNF));
}

TEST_F(Shell, HelpSucceedsOnlyWhenTheFileExists) {
    const std::string file = std::string(std::getenv("TMPDIR")) + "/tool.chm";
    std::ofstream(file) << "help";
    const std::wstring help = kv::FromUtf8(file);
    EXPECT_NE(HtmlHelpW(nullptr, help.c_str(), HH_HELP_CONTEXT, 1001), nullptr);
    EXPECT_EQ(Log().back(), L"UI help \"" + help + L"\" command 15 data 1001 -> ok (default)");
    // The part after :: names a topic inside the help file. It must not count as part of the file
    // name, or an existing file would be taken for a missing one.
    EXPECT_NE(HtmlHelpW(nullptr, (help + L"::/topic.htm").c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_EQ(HtmlHelpW(nullptr, L"/nowhere/tool.chm", HH_HELP_CONTEXT, 1001), nullptr);
    EXPECT_EQ(Log().back(), L"UI help \"/nowhere/tool.chm\" command 15 data 1001 -> failed (default)");

    ScopedScript s;
    // The file exists, so the null result below can come only from the script.
    s.help().cancel();
    EXPECT_EQ(HtmlHelpW(nullptr, help.c_str(), HH_HELP_CONTEXT, 1001), nullptr);
}

TEST_F(Shell, HelpModuleIsBuiltInWithHtmlHelpAtOrdinal15) {
    HMODULE module = LoadLibraryW(L"HHCTRL.OCX");
    ASSERT_NE(module, nullptr);
    // Module names compare without case, and this second load adds a reference to the same module.
    EXPECT_EQ(LoadLibraryW(L"hhctrl.ocx"), module);
    using HelpFunction = HWND (*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    // GetProcAddress accepts an ordinal as a small number in place of the name pointer, hence the
    // cast of 15.
    auto help = reinterpret_cast<HelpFunction>(GetProcAddress(module, reinterpret_cast<LPCSTR>(15)));
    ASSERT_EQ(help, &HtmlHelpW);
    EXPECT_EQ(GetProcAddress(module, "HtmlHelpW"), reinterpret_cast<FARPROC>(&HtmlHelpW));
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(14)), nullptr);
    EXPECT_EQ(help(nullptr, L"/nowhere/tool.chm", HH_HELP_CONTEXT, 1043), nullptr);
    EXPECT_EQ(Log().back(), L"UI help \"/nowhere/tool.chm\" command 15 data 1043 -> failed (default)");
    // Two loads need two frees: after the first the module is still found, after the second it is
    // gone.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(L"hhctrl.ocx"), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(L"hhctrl.ocx"), nullptr);
}

TEST_F(Shell, ShellOpenStartsTheDesktopHandlerOnlyWhenTurnedOn) {
    // A stand-in handler first on PATH writes the arguments it was given, one a line.
    const std::string folder = testing::TempDir() + "kv_shell_open_" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string written = folder + "/arguments";
    {
        // The inner block closes the stream, so the script is complete before it can run. The
        // script writes a .part file and renames it, so the reader finds either no file or a whole
        // one.
        std::ofstream handler(folder + "/xdg-open");
        handler << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << written
                << ".part'\nmv '" << written << ".part' '" << written << "'\n";
    }
    std::filesystem::permissions(folder + "/xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (folder + ":" + savedPath).c_str(), 1);

    auto readBack = [&](std::string& text) {
        // Polls up to 500 times for 10 ms, about 5 seconds, since the handler runs in its own
        // time. Removing the file afterwards makes the next case wait for its own output.
        for (int i = 0; i < 500 && !std::filesystem::exists(written); ++i)
            usleep(10000);
        std::ifstream in(written);
        text.assign(std::istreambuf_iterator<char>(in), {});
        std::filesystem::remove(written);
    };
    const std::wstring report = kv::FromUtf8(folder) + L"/my report; $(x)/dnReportIndex.htm";
    // Off (the default): recorded, nothing started.
    EXPECT_GT(
        reinterpret_cast<uintptr_t>(ShellExecuteW(nullptr, L"open", report.c_str(), nullptr, nullptr, 1)),
        32u);
    // An absence cannot be waited for, so a wrongly started handler gets 50 ms to show itself.
    usleep(50000);
    EXPECT_FALSE(std::filesystem::exists(written));

    SetOpenShell(true);
    struct Case {
        std::wstring file;
        const wchar_t* directory;
        std::string argument;
    };
    // A name that begins with a dash could be read as an option, so it has to arrive as a path:
    // behind the given directory, or behind ./ when there is none.
    const Case cases[] = {
        {report, nullptr, kv::ToUtf8(report)},
        {L"-report.htm", L"/srv/reports", "/srv/reports/-report.htm"},
        {L"-x.htm", nullptr, "./-x.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.file));
        EXPECT_GT(reinterpret_cast<uintptr_t>(
                      ShellExecuteW(nullptr, L"open", c.file.c_str(), nullptr, c.directory, 1)),
                  32u);
        std::string text;
        readBack(text);
        EXPECT_EQ(text, c.argument + "\n");
    }
    // No handler on PATH: no association.
    setenv("PATH", "/nonexistent", 1);
    EXPECT_EQ(
        reinterpret_cast<uintptr_t>(ShellExecuteW(nullptr, L"open", report.c_str(), nullptr, nullptr, 1)),
        uintptr_t(SE_ERR_NOASSOC));
    // PATH belongs to the whole process, so later tests need the old value back.
    setenv("PATH", savedPath.c_str(), 1);
    std::filesystem::remove_all(folder);
}

} // namespace
