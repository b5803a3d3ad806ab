// The round trip of a recorded session, shared by the tables of tools/tests: a session on an
// example document is driven by a UI-driver script and recorded with --journal; the journal is
// then played with `kelvane run` in a fresh process on a fresh copy of the same documents, and
// both give the same result (the report's figures, the selection, the document saved). Each
// session runs two short kelvane processes on the small examples. A tool whose window is a task
// pane takes its entry (kind dialog, the pane's title as caption) when the statement that opened
// the pane returns.
#pragma once

#include "host/app/tests/KelvaneProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kv::test::roundtrip {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::stringstream read;
    read << std::ifstream(path, std::ios::binary).rdbuf();
    return read.str();
}

/// A report page (UTF-16LE) as its plain words: tags dropped, blanks joined, the date and the
/// user left out (they differ between two runs by nature).
inline std::string ReportWords(const fs::path& page) {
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

/// What the controls a UI script read showed, by control id: one row of cells per row the
/// control shows (a list's columns, a tree's labels), or its text as the only row.
using Shown = std::map<int, std::vector<std::vector<std::string>>>;

/// The "UI read" lines of a UI-driver log, as the rows each control showed.
inline Shown ReadRows(const std::string& log) {
    Shown shown;
    static const std::regex line("^UI read (-?[0-9]+) (row [0-9]+( level [0-9]+)?|[a-z0-9]+) (.*)$");
    static const std::regex cell("\"((?:[^\"\\\\]|\\\\.)*)\"");
    std::istringstream lines(log);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (!std::regex_match(text, match, line) || match[2] == "columns")
            continue;
        std::vector<std::string> cells;
        const std::string rest = match[4];
        for (auto at = std::sregex_iterator(rest.begin(), rest.end(), cell); at != std::sregex_iterator();
             ++at)
            cells.push_back(std::regex_replace((*at)[1].str(), std::regex("\\\\(.)"), "$1"));
        // A list's own line (its text and row count) is left out: its rows follow.
        if (match[2].str().rfind("row ", 0) != 0 && std::regex_search(rest, std::regex(" rows=[0-9]+$")))
            continue;
        shown[std::stoi(match[1])].push_back(cells);
    }
    return shown;
}

/// The private temp folder the spawned kelvane uses (this program's TMPDIR).
inline fs::path KelvaneTemp() {
    return fs::path(std::getenv("TMPDIR")) / ("kelvane-" + std::to_string(geteuid()));
}

/// One tool's session: the documents it works on (the first is the one worked on), the macro
/// that opens it and starts the tool as its command does, the user's answers, the statements of
/// the tool's own that the journal holds, and the report the session writes (nullptr for none).
struct Session {
    const char* tool;
    std::vector<const char*> documents;
    std::string macro;
    std::string answers;
    std::vector<std::string> recorded;
    const char* report;
    /// What the replay must give as the session did: 2 the selection count too, 1 the saved
    /// document and the report, 0 the report alone (none for a row without one) and a replay
    /// that plays to its end, -1 no replay (the session is recorded only).
    int compared;
    /// The start of the tool's own calls ("longstatus = kvUtilCompFeat.CompareFeatures2("): each
    /// is played on replay (none lies in a skipped block) and answers 0. Null for none.
    const char* call = nullptr;
    /// The report folder beside the documents that the replayed calls write: its page names
    /// every document of the session by the user's path. Null for none.
    const char* replayReport = nullptr;
    /// Whether the saved documents are compared byte for byte, or as `kelvane info` lists them
    /// (features, configurations, properties, bodies).
    bool wholeFile = true;
    /// A file the session writes beside the documents, compared whole; null for none.
    const char* output = nullptr;
    /// Writes a document of the session that no example holds; null when all are examples.
    bool (*write)(const fs::path& path) = nullptr;
    /// Words the replay's report holds beyond the session's, left out before the two are
    /// compared; null for none.
    const char* replayAdds = nullptr;
    /// The result the session's pane showed, compared with the replay's: called with the rows
    /// the session's UI script read (its "read" actions) and the words of the report the
    /// replayed calls wrote (`replayReport`). Null for none.
    void (*shown)(const Shown& read, const std::string& replayReport) = nullptr;
};

/// Lines played at the end of the session and of its replay: the first document (in `folder`)
/// saved beside the documents as "result" and its selection count printed.
inline std::string Probe(const Session& session, const fs::path& folder) {
    return "Dim probeErrors As Long\nDim probeWarnings As Long\n"
           "Set probe = kvApp.GetOpenDocumentByName(\"" +
           (folder / session.documents[0]).string() +
           "\", 0, probeErrors)\n"
           "Debug.Print \"selected\", probe.GetSelectionManager().GetSelectedObjectCount(-1)\n"
           "saved = probe.SaveAs(\"result" +
           fs::path(session.documents[0]).extension().string() +
           "\", 0, 1, probeErrors, probeWarnings)\n"
           "Debug.Print \"saved\", saved\n";
}

/// What a session leaves: its printed lines, the saved document, the report's words and the
/// file it writes.
struct Outcome {
    std::string printed;
    std::string document;
    std::string report;
    std::string output;
};

inline Outcome Result(const Session& session, const fs::path& folder, const std::string& printed) {
    const fs::path saved = folder / ("result" + fs::path(session.documents[0]).extension().string());
    Outcome outcome{printed, ReadFile(saved), {}, {}};
    if (!session.wholeFile && session.compared > 0) {
        outcome.document.clear();
        EXPECT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, "info '" + saved.string() + "'",
                                              outcome.document),
                  0)
            << outcome.document;
    }
    if (session.output)
        outcome.output = ReadFile(folder / session.output);
    if (session.report)
        outcome.report = ReportWords(KelvaneTemp() / session.report / "dnReport" / "details.htm");
    return outcome;
}

/// A fresh folder holding fresh copies of `documents`, and nothing the tools left before.
inline fs::path FreshFolder(const Session& session) {
    const fs::path folder = fs::path(std::getenv("TMPDIR")) / "session";
    fs::remove_all(folder);
    fs::remove_all(KelvaneTemp());
    fs::create_directories(folder);
    for (const char* document : session.documents) {
        const fs::path example = fs::path(KV_BIN_DIR) / "examples" / document;
        if (session.write && !fs::exists(example))
            EXPECT_TRUE(session.write(folder / document)) << document;
        else
            fs::copy_file(example, folder / document);
    }
    return folder;
}

/// The suite registered once per test program, as a user has it: every session finds it at start.
class JournalRoundTrip : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string output;
        ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, KV_BIN_DIR,
                                              "register '" + std::string(KV_BIN_DIR) + "/AddinHub.so'",
                                              output),
                  0)
            << output;
    }
};

/// Records `session`, replays its journal in a fresh process on fresh copies and compares.
inline void PlayRoundTrip(const Session& session) {
    const fs::path journal = fs::path(std::getenv("TMPDIR")) / "journal.kvb";
    const fs::path replay = fs::path(std::getenv("TMPDIR")) / "replay.kvb";
    SCOPED_TRACE(session.tool);
    fs::path folder = FreshFolder(session);
    std::ofstream(folder / "session.kvb")
        << "Dim errors As Long\nDim warnings As Long\n"
           "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
        << session.macro << (session.compared > 0 ? Probe(session, folder) : "");
    std::ofstream(folder / "answers.json") << session.answers;
    // The UI driver's log of the session holds what its script read.
    const fs::path uiLog = fs::path(std::getenv("TMPDIR")) / "ui.log";
    fs::remove(uiLog);
    if (session.shown)
        setenv("KV_UI_LOG", uiLog.c_str(), 1);
    std::string printed;
    const int status = kv::test::RunKelvaneProcess(
        KV_BIN_DIR, folder, "--journal '" + journal.string() + "' --ui-script answers.json run session.kvb",
        printed);
    unsetenv("KV_UI_LOG");
    ASSERT_EQ(status, 0) << printed;
    const Shown read = ReadRows(ReadFile(uiLog));
    if (session.shown) {
        EXPECT_FALSE(read.empty()) << ReadFile(uiLog);
    }
    if (session.compared > 0) {
        EXPECT_NE(printed.find("saved True"), std::string::npos) << printed;
    }
    const Outcome recorded = Result(session, folder, printed);
    std::string text = ReadFile(journal);
    for (const std::string& statement : session.recorded)
        EXPECT_NE(text.find(statement), std::string::npos) << statement << "\n" << text;
    EXPECT_EQ(text.find(KelvaneTemp().string() + "/" + fs::path(session.documents[0]).stem().string()),
              std::string::npos)
        << "the journal names a private copy:\n"
        << text;

    if (session.compared < 0)
        return;
    // The journal as it was written, with the same look at the end.
    const size_t end = text.rfind("End Sub");
    ASSERT_NE(end, std::string::npos);
    std::string played = text.substr(0, end);
    int calls = 0;
    if (session.call) {
        // Each call of the tool followed by a line that prints what it answered.
        std::istringstream lines(played);
        played.clear();
        for (std::string line; std::getline(lines, line);) {
            played += line + "\n";
            if (line.rfind(session.call, 0) == 0) {
                played += "Debug.Print \"call answered\", longstatus\n";
                ++calls;
            }
        }
        EXPECT_GT(calls, 0) << text;
    }
    folder = FreshFolder(session);
    std::ofstream(replay, std::ios::binary)
        << played << (session.compared > 0 ? Probe(session, folder) : "") << text.substr(end);
    std::string replayed;
    // The replay answers no box from a script: the lines the boxes write to standard error are not
    // what the macro printed.
    ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, "run '" + replay.string() + "'", replayed,
                                          "KV_UI_LOG=off"),
              0)
        << replayed << "\n"
        << text;
    if (session.call) {
        int answered = 0;
        for (size_t at = replayed.find("call answered 0\n"); at != std::string::npos;
             at = replayed.find("call answered 0\n", at + 1))
            ++answered;
        EXPECT_EQ(answered, calls) << replayed << "\n" << text;
    }
    const Outcome again = Result(session, folder, replayed);
    // The report the replayed calls wrote (beside the documents, or where the session wrote its
    // own) names every document of the session by the user's path.
    if (session.replayReport || (session.call && session.report)) {
        const std::string words =
            session.replayReport ? ReportWords(folder / session.replayReport / "dnReport" / "details.htm")
                                 : again.report;
        for (const char* document : session.documents)
            EXPECT_NE(words.find((folder / document).string()), std::string::npos) << document << "\n"
                                                                                   << words;
        if (session.shown)
            session.shown(read, words);
    }
    std::string replayedReport = again.report;
    if (session.replayAdds) {
        const size_t at = replayedReport.find(session.replayAdds);
        EXPECT_NE(at, std::string::npos) << session.replayAdds;
        if (at != std::string::npos)
            replayedReport.erase(at, std::string(session.replayAdds).size());
    }
    EXPECT_EQ(replayedReport, recorded.report) << text;
    if (session.report) {
        EXPECT_FALSE(recorded.report.empty()) << session.report;
    }
    if (session.output) {
        EXPECT_FALSE(recorded.output.empty()) << session.output;
        EXPECT_TRUE(again.output == recorded.output) << session.output << " differs";
    }
    if (session.compared == 0)
        return;
    if (session.compared == 2) {
        EXPECT_EQ(again.printed, recorded.printed) << text;
    }
    // The documents are compared whole; KV_KEEP_ROUND_TRIP names a folder that gets both
    // when they differ.
    if (again.document != recorded.document) {
        ADD_FAILURE() << "the documents saved differ";
        if (const char* keep = std::getenv("KV_KEEP_ROUND_TRIP")) {
            std::ofstream(fs::path(keep) / "recorded.zip", std::ios::binary) << recorded.document;
            std::ofstream(fs::path(keep) / "replayed.zip", std::ios::binary) << again.document;
        }
    }
}

} // namespace kv::test::roundtrip
