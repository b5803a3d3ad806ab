// Recorded sessions replay: for each tool that writes journal lines, a session on an example
// document is driven by a UI-driver script and recorded with --journal; the journal is then played
// with `kelvane run` in a fresh process on a fresh copy of the same documents, and both give the
// same result (the report's figures, the selection, the document saved). Each row runs two short
// kelvane processes on the small examples.
#include "host/app/tests/KelvaneProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::stringstream read;
    read << std::ifstream(path, std::ios::binary).rdbuf();
    return read.str();
}

/// A report page (UTF-16LE) as its plain words: tags dropped, blanks joined, the date and the
/// user left out (they differ between two runs by nature).
std::string ReportWords(const fs::path& page) {
    const std::string bytes = ReadFile(page);
    std::string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += bytes[i + 1] == 0 ? bytes[i] : '?';
    text = std::regex_replace(text, std::regex("<[^>]*>"), " ");
    text = std::regex_replace(text, std::regex("&nbsp;"), " ");
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    text = std::regex_replace(text, std::regex("Date: [0-9/]+ [0-9:]+ User: \\S+"), "");
    return text;
}

/// The private temp folder the spawned kelvane uses (this program's TMPDIR).
fs::path KelvaneTemp() {
    return fs::path(std::getenv("TMPDIR")) / ("kelvane-" + std::to_string(geteuid()));
}

/// One tool's session: the documents it works on, the macro that opens them and starts the tool
/// as its command does, the user's answers, the line its journal must hold, and how the result
/// is read from what the session leaves (the same reading after the recording and the replay).
struct Session {
    const char* tool;
    std::vector<const char*> documents;
    std::string macro;
    std::string answers;
    std::string recorded; ///< a statement of the tool's own the journal holds
    std::string (*result)(const fs::path& folder, const std::string& printed);
};

std::string ReportIn(const char* name) {
    return ReportWords(KelvaneTemp() / name / "dnReport" / "details.htm");
}

const Session kSessions[] = {
    {"Geometry Analysis",
     {"bracket.kvlprt"},
     "Set part = kvApp.OpenDocument(\"bracket.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnGeometryAnalysis\n",
     R"([{"kind": "dialog", "caption": "Geometry Analysis",
          "actions": [["set", 12004, "10"], ["set", 12014, "100"], ["click", 12022], ["click", 6],
                      ["key", "VK_RETURN"]]},
         {"kind": "dialog", "id": 326, "actions": [["set", 400, "ga-report"], ["click", 1]]}])",
     "kvUtilGeometryAnalysis.GetShortEdgesCount(",
     [](const fs::path&, const std::string&) { return ReportIn("ga-report"); }},
    {"Thickness Analysis",
     {"housing.kvlprt"},
     "Set part = kvApp.OpenDocument(\"housing.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnThicknessAnalysis\n",
     R"([{"kind": "dialog", "caption": "Thickness Analysis",
          "actions": [["click", 4], ["click", 33], ["key", "VK_RETURN"]]},
         {"kind": "dialog", "id": 326, "actions": [["set", 400, "ta-report"], ["click", 1]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     "kvUtilThicknessAnalysis.RunThinAnalysis2(",
     [](const fs::path&, const std::string&) { return ReportIn("ta-report"); }},
};

class JournalRoundTrip : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The suite registered once, as a user has it: both sessions find it at start.
        std::string output;
        ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, KV_BIN_DIR,
                                              "register '" + std::string(KV_BIN_DIR) + "/AddinHub.so'", output),
                  0)
            << output;
    }

    /// A fresh folder holding fresh copies of `documents`, and nothing the tools left before.
    static fs::path FreshFolder(const Session& session) {
        const fs::path folder = fs::path(std::getenv("TMPDIR")) / "session";
        fs::remove_all(folder);
        fs::remove_all(KelvaneTemp());
        fs::create_directories(folder);
        for (const char* document : session.documents)
            fs::copy_file(fs::path(KV_BIN_DIR) / "examples" / document, folder / document);
        return folder;
    }
};

TEST_F(JournalRoundTrip, EveryToolsRecordedSessionReplaysToTheSameResult) {
    const fs::path journal = fs::path(std::getenv("TMPDIR")) / "journal.kvb";
    for (const Session& session : kSessions) {
        SCOPED_TRACE(session.tool);
        fs::path folder = FreshFolder(session);
        std::ofstream(folder / "session.kvb") << "Dim errors As Long\nDim warnings As Long\n"
                                                 "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                                              << session.macro;
        std::ofstream(folder / "answers.json") << session.answers;
        std::string printed;
        ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder,
                                              "--journal '" + journal.string() +
                                                  "' --ui-script answers.json run session.kvb",
                                              printed),
                  0)
            << printed;
        const std::string recorded = session.result(folder, printed);
        const std::string text = ReadFile(journal);
        EXPECT_NE(text.find(session.recorded), std::string::npos) << text;
        EXPECT_EQ(text.find(KelvaneTemp().string() + "/" + fs::path(session.documents[0]).stem().string()),
                  std::string::npos)
            << "the journal names a private copy:\n"
            << text;

        folder = FreshFolder(session);
        std::string replayed;
        ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, "run '" + journal.string() + "'", replayed), 0)
            << replayed << "\n"
            << text;
        EXPECT_FALSE(recorded.empty());
        EXPECT_EQ(session.result(folder, replayed), recorded) << text;
    }
}

} // namespace
