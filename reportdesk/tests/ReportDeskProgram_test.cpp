// The program ReportDesk run as the loader starts it, on a fresh home and with a UI script on
// reports written by the report writer; the overview page it writes, opened in a browser.
#include "ReportDeskFixture.h"

#include "pageframework/report/dnRepWriter.h"
#include "pageframework/report/tests/HeadlessBrowser.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "reportdesk/ReportDeskIds.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include <sys/wait.h>

using namespace reportdesk;

namespace {

const std::string kProgram = KV_BIN_DIR "/ReportDesk";

/// Runs the program with its own home and temp folder below `sandbox`; its exit code is 0 when
/// RunWithTimeLimit answers true.
bool RunReportDesk(const std::string& sandbox, const std::vector<std::string>& arguments,
                   std::string& failure) {
    std::filesystem::create_directories(sandbox + "/home");
    std::filesystem::create_directories(sandbox + "/tmp");
    const std::string home = std::getenv("KELVANE_HOME") ? std::getenv("KELVANE_HOME") : "";
    const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    // The started program inherits the environment, so both variables point into the sandbox
    // during the run and are set back after it. That keeps the program's settings and temporary
    // files apart from those of the test process.
    setenv("KELVANE_HOME", (sandbox + "/home").c_str(), 1);
    setenv("TMPDIR", (sandbox + "/tmp").c_str(), 1);
    std::vector<std::string> argv{kProgram, "--ui-log", sandbox + "/ui.log"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const bool ran = kv::test::RunWithTimeLimit(argv, failure);
    // The UI log shows how far the program got, so it is added to the failure text; a run that
    // ended before writing a log adds just a line break.
    if (!ran) {
        const auto log = kv::text::ReadBytes(kv::text::FilePath(sandbox + "/ui.log"));
        failure += "\n" + log.value_or(std::string());
    }
    setenv("KELVANE_HOME", home.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    return ran;
}

// Stores the script as a file and returns its path for --ui-script. Tests call this while they put
// the arguments together, before RunReportDesk makes its folders, so the sandbox is created here
// too. The write is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value.
std::string Script(const std::string& json, const std::string& sandbox) {
    std::filesystem::create_directories(sandbox);
    const std::string path = sandbox + "/script.json";
    EXPECT_TRUE(kv::text::WriteBytes(kv::text::FilePath(path), json));
    return path;
}

/// Writes a report with the tools' report writer into the repository of the common key.
void WriteToolReport(const wchar_t* name, const wchar_t* tool) {
    // These are free functions that pass no report object along, so their order matters.
    // RepCreateReportFolders, for instance, takes no report name and depends on what the calls
    // before it have set. The ASSERT lines leave this helper alone, not the test that called it.
    RepBegin(::kCommonSettingsKey, tool);
    ASSERT_TRUE(RepIsReportNameFree(::kCommonSettingsKey, name));
    ASSERT_TRUE(RepCreateReportFolders(L"Could not create the folder %s."));
    RepWriteTitle(L"Check Report", L"English", L"Report name:|", name, L"Document:|", L"bracket.kvlprt", L"",
                  L"", L"Date:|", L"User:|", L"Report", L"Report", L"", L"", L"", L"");
    RepSelectSection(REPORT_SECTION_RESULTS, L"Results");
    RepAddSection(2, L"Faces", true);
    RepAddTableRow(L"Face|Area");
    RepAddTableDataRow(L"Face 1|12.5");
    RepEndTable();
    RepWriteReport(REPORT_OPTIONS_LAST);
    RepEnd();
}

std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "%20" becomes character 32, a blank: two hex digits are read, i moves on by 2, and the
        // loop's ++i passes the third character. A "%" with fewer than two characters after it is
        // copied as it stands. Anything else after a "%" must be hexadecimal, or std::stoi throws.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

using ReportDeskProgramTest = ReportDeskTest;

} // namespace

TEST_F(ReportDeskProgramTest, FirstStartSavesTheTempFolderAsRepository) {
    const std::string sandbox = kv::ToUtf8(m_repository.Str()) + "/fresh";
    std::string failure;
    // No --ui-script is passed, so this run lists reports without a window; choosing and saving
    // the repository has to happen on that path as well.
    ASSERT_TRUE(RunReportDesk(sandbox, {"english"}, failure)) << failure;

    // Read back from the program's own hive.
    const std::string home = std::getenv("KELVANE_HOME") ? std::getenv("KELVANE_HOME") : "";
    setenv("KELVANE_HOME", (sandbox + "/home").c_str(), 1);
    // The registry state of this process is reset after each change of KELVANE_HOME, so the value
    // is looked up below the sandbox first and later lookups use the test's own home again.
    kv::registry::ResetForTests();
    CString saved;
    const bool found = ReadReportRepositoryValue(::kCommonSettingsKey, saved);
    setenv("KELVANE_HOME", home.c_str(), 1);
    kv::registry::ResetForTests();
    // The result is checked only now because a failing ASSERT leaves the test at once, which would
    // skip putting the home back.
    ASSERT_TRUE(found);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // folder's name is left open.
    EXPECT_EQ(kv::ToUtf8(saved.Str()).rfind(sandbox + "/tmp/kelvane-", 0), 0u) << kv::ToUtf8(saved.Str());
}

TEST_F(ReportDeskProgramTest, LanguageMustNameAPlainFolder) {
    struct Case {
        std::string language;
        std::string script;
    };
    // The script tells the outcomes apart. A language that falls back to the default reaches
    // dialog 103 and cancels it, while "two words" is accepted as a folder name and ends in the
    // message about the library it lacks. RunReportDesk must answer true in the three cases, so
    // that message still goes with exit code 0.
    const Case cases[] = {
        // Not a plain folder name: the default language's resources.
        {"../../x", R"([{"kind":"dialog","id":103,"actions":[["click","IDCANCEL"]]}])"},
        {"", R"([{"kind":"dialog","id":103,"actions":[["click","IDCANCEL"]]}])"},
        // Several words name one folder, blanks included.
        {"two words",
         R"([{"kind":"msgbox","text":"*/lang/two words/ReportDeskRes.dll : Resource dll could not be loaded"}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const std::string sandbox = kv::ToUtf8(m_repository.Str()) + "/run";
        std::string failure;
        EXPECT_TRUE(RunReportDesk(sandbox, {c.language, "--ui-script", Script(c.script, sandbox)}, failure))
            << failure;
    }
}

TEST_F(ReportDeskProgramTest, ScriptedRunDeletesOneReportCopiesTheOtherAndIndexesTheCopy) {
    CString repository = m_repository + L"/repository";
    std::filesystem::create_directories(repository.Str());
    // The report writer finds its folder through this saved value, so it has to be set before
    // WriteToolReport is called.
    SetRepositoryValue(repository);
    WriteToolReport(L"Report A", L"Geometry Check");
    WriteToolReport(L"Report B", L"Compare Features");
    ASSERT_TRUE(Exists(repository + L"/Report B/dnReportIndex.htm"));

    const std::string root = kv::ToUtf8(m_repository.Str());
    // The copies go beside the repository, not into it, so they cannot turn up as further rows in
    // the list being worked on.
    const std::string destination = root + "/briefcase";
    std::filesystem::create_directories(destination);
    // The program has a home of its own and does not see the repository value saved above, so the
    // script enters the folder in field 1000 and refreshes with 1001. In list 1004 it then deletes
    // Report A (1017) and copies Report B (1019). The entries after the dialog answer what those
    // clicks raise: the confirmation, the folder picker and the closing message. The paths go into
    // the JSON unescaped, so they must hold no quotation mark or backslash.
    const std::string script = R"([
      {"kind":"dialog","id":103,"actions":[["set",1000,")" +
                               root + R"(/repository"],["click",1001],
        ["select",1004,"Report A"],["click",1017],["select",1004,"Report B"],["click",1019],["click","IDCANCEL"]]},
      {"kind":"msgbox","text":"The selected reports will be deleted*","answer":"IDOK"},
      {"kind":"folder","path":")" +
                               destination + R"("},
      {"kind":"msgbox","text":"All selected reports were copied.","answer":"IDOK"}])";
    std::string failure;
    ASSERT_TRUE(
        RunReportDesk(root + "/run", {"english", "--ui-script", Script(script, root + "/run")}, failure))
        << failure;

    EXPECT_FALSE(Exists(repository + L"/Report A"));
    EXPECT_TRUE(Exists(repository + L"/Report B/dnReportIndex.htm"));
    EXPECT_TRUE(Exists(repository + L"/Index.html"));
    const CString copy = CString(kv::FromUtf8(destination).c_str()) + L"/Report B";
    EXPECT_TRUE(Exists(copy + L"/dnReportIndex.htm"));
    EXPECT_TRUE(Exists(copy + L"/dnReport/details.htm"));

    // The file checks above come first, so they count even where the browser part is skipped.
    if (access(kv::test::kChromium, X_OK) != 0) {
        // CI installs Chromium, so there a missing browser is a failure, never a skip.
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true")
            << "Chromium is not installed at " << kv::test::kChromium;
        GTEST_SKIP() << "Chromium is not installed at " << kv::test::kChromium;
    }
    std::string dom;
    ASSERT_TRUE(kv::test::DumpDom(destination + "/Index.html", dom, failure)) << failure;
    EXPECT_NE(dom.find("Brindle Report Briefcase"), std::string::npos);
    EXPECT_NE(dom.find("Report B"), std::string::npos);
    std::smatch link;
    ASSERT_TRUE(std::regex_search(dom, link, std::regex("href=\"\\s*([^\"]+)\"")));
    // The link is relative to the page and may be percent-encoded: "Report%20B/dnReportIndex.htm"
    // decodes to the path expected below. The decoded path is then opened as well, so the link has
    // to lead to a page that loads.
    const std::string target = destination + "/" + PercentDecoded(link[1].str());
    EXPECT_EQ(target, destination + "/Report B/dnReportIndex.htm");
    std::string linked;
    ASSERT_TRUE(kv::test::DumpDom(target, linked, failure)) << failure;
    EXPECT_NE(linked.find("frame"), std::string::npos);
}

namespace {

/// Runs the program in a shell without a UI script; `output` gets its standard output. Its exit code.
int RunAtTerminal(const std::string& arguments, std::string& output) {
    // Only the program's path is quoted here. The arguments reach the shell as they are, so
    // callers must quote folders themselves; error output is dropped, and a run that only
    // complains leaves `output` empty.
    FILE* pipe = popen(("'" + kProgram + "' " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    // A program ended by a signal has no exit code and gives -1, the same as a pipe that could not
    // be opened.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(ReportDeskProgramTest, AtATerminalItListsTheReportsOfARepositoryAndAnswersHelp) {
    CString repository = m_repository + L"/listed";
    std::filesystem::create_directories(repository.Str());
    SetRepositoryValue(repository);
    WriteToolReport(L"Report A", L"Geometry Check");
    WriteToolReport(L"Report B", L"Compare Features");
    const std::string folder = kv::ToUtf8(repository.Str());

    std::string listed;
    EXPECT_EQ(RunAtTerminal("--repository '" + folder + "'", listed), 0);
    // Each row is searched for in the whole output, so the order of the reports is not tested.
    // From the match up to the line feed is one report's line; the text after its last tab is the
    // index file, and the part of `row` before its first tab is the folder name.
    for (const std::string row : {"Report A\tGeometry Check\t", "Report B\tCompare Features\t"}) {
        const size_t at = listed.find(row);
        ASSERT_NE(at, std::string::npos) << row << " in\n" << listed;
        const std::string line = listed.substr(at, listed.find('\n', at) - at);
        EXPECT_EQ(line.substr(line.rfind('\t') + 1),
                  folder + "/" + row.substr(0, row.find('\t')) + "/dnReportIndex.htm");
    }
    std::string missing;
    EXPECT_EQ(RunAtTerminal("--repository '" + folder + "/none'", missing), 3);
    EXPECT_EQ(missing, "");

    std::string usage;
    EXPECT_EQ(RunAtTerminal("--help", usage), 0);
    EXPECT_EQ(usage.rfind("usage: ReportDesk", 0), 0u) << usage;
    EXPECT_NE(usage.find("--repository FOLDER"), std::string::npos) << usage;
}
