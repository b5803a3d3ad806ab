// Recorded sessions replay: for each tool that writes journal lines, a session on an example
// document is driven by a UI-driver script and recorded with --journal; the journal is then played
// with `kelvane run` in a fresh process on a fresh copy of the same documents, and both give the
// same result (the report's figures, the selection, the document saved). Each row runs two short
// kelvane processes on the small examples. A tool whose window is a task pane takes its entry
// (kind dialog, the pane's title as caption) when the statement that opened the pane returns.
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

/// One tool's session: the documents it works on (the first is the one worked on), the macro
/// that opens it and starts the tool as its command does, the user's answers, a statement of the
/// tool's own that the journal holds, and the report the session writes (nullptr for none).
struct Session {
    const char* tool;
    std::vector<const char*> documents;
    std::string macro;
    std::string answers;
    std::string recorded;
    const char* report;
    /// What the replay must give as the session did: 2 the selection count too, 1 the saved
    /// document and the report, 0 nothing but a replay that plays to its end, -1 no replay (the
    /// session is recorded only).
    int compared;
};

const Session kSessions[] = {
    {"Geometry Analysis",
     {"bracket.kvlprt"},
     "Set part = kvApp.OpenDocument(\"bracket.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnGeometryAnalysis\n",
     R"([{"kind": "dialog", "caption": "Geometry Analysis",
          "actions": [["set", 12004, "10"], ["set", 12014, "100"], ["click", 12022], ["click", 6],
                      ["key", "VK_RETURN"]]},
         {"kind": "dialog", "id": 326, "actions": [["set", 400, "ga-report"], ["click", 1]]}])",
     // The page leaves the edges it found selected; no statement records that selection.
     "kvUtilGeometryAnalysis.GetShortEdgesCount(", "ga-report", 1},
    {"Thickness Analysis",
     {"housing.kvlprt"},
     "Set part = kvApp.OpenDocument(\"housing.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnThicknessAnalysis\n",
     R"([{"kind": "dialog", "caption": "Thickness Analysis",
          "actions": [["click", 4], ["click", 33], ["key", "VK_RETURN"]]},
         {"kind": "dialog", "id": 326, "actions": [["set", 400, "ta-report"], ["click", 1]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     "kvUtilThicknessAnalysis.RunThinAnalysis2(", "ta-report", 2},
    {"Find/Replace Annotations",
     {"bracket.kvldrw", "bracket.kvlprt"},
     "Set drawing = kvApp.OpenDocument(\"bracket.kvldrw\", 3, 1, \"\", errors, warnings)\n"
     "kvUtil.OnFindReplaceAnnotation\n",
     R"([{"kind": "dialog", "caption": "Find/Replace Annotations",
          "actions": [["set", 2, "REV"], ["set", 4, "ISSUE"], ["check", 12, 1], ["click", 8],
                      ["key", "VK_RETURN"]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     "kvUtilFindReplaceAnnotations.ReplaceAll()", nullptr, 2},
    // Bend Sequence records no statement of its own (its Part writes none and does not skip the
    // host's lines): its journal replays the selections on the part, not the drawing it made,
    // and leaves out the lines on that new drawing, which a replay could not open.
    {"Bend Sequence",
     {"channel.kvlprt"},
     "Set part = kvApp.OpenDocument(\"channel.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnBendSequence\n",
     R"([{"kind": "dialog", "caption": "Bend Sequence",
          "actions": [["click", 6], ["select", 8, 2], ["set", 9, "steps"], ["check", 13, 1], ["key", "VK_RETURN"]]},
         {"kind": "file", "path": ")" KV_BIN_DIR R"(/sheetformats/a3 - iso.kvldrt"}])",
     "Part.SelectByID(\"Bend1\"", nullptr, 0},
    // Symmetry Check has no automation object and records no statement of its own: its
    // journal holds the skipped block of its host calls, and replays without them.
    {"Symmetry Check",
     {"symmetric.kvlprt"},
     "Set part = kvApp.OpenDocument(\"symmetric.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnMirrorAudit\n",
     R"([{"kind": "dialog", "caption": "Symmetry Check", "actions": [["click", 4], ["key", "VK_RETURN"]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     "#IF 0 THEN", nullptr, 0},
    // Power Select's pane plays its entry when the statement that opened it returns: the convex
    // edges instead of the colour filter (a space shows a row's panel, the next ticks it), Done.
    {"Power Select",
     {"symmetric.kvlprt"},
     "Set part = kvApp.OpenDocument(\"symmetric.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnPowSelect\n",
     R"([{"kind": "dialog", "caption": "Power Select",
          "actions": [["check", 183, 1], ["check", 436, 0], ["select", 452, 3], ["key", "VK_SPACE"],
                      ["key", "VK_SPACE"], ["select", 452, 0], ["key", "VK_SPACE"], ["key", "VK_SPACE"],
                      ["click", "IDOK"], ["click", 428]]}])",
     "kvUtilPsl.SetEdgeConvexityFilter(True, False, False)", nullptr, 2},
    // Simplify's Find page finds the plate's fillets. The tool records no statement of its own:
    // its journal replays the host's lines only.
    {"Simplify",
     {"plate.kvlprt"},
     "Set part = kvApp.OpenDocument(\"plate.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnFindFeatures\n",
     R"([{"kind": "dialog", "caption": "Find Features",
          "actions": [["select", 596, "Other features"], ["select", 1087, "Fillets"], ["click", 734]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     "#IF 0 THEN", nullptr, 2},
    // Compare Documents by properties and features, its results closed with Escape. Recorded
    // only: its journal gets the tool's object as kvUtil.GeometryAnalysis and calls
    // CompareDocument2, which its automation object does not have.
    {"Compare Documents",
     {"bracket.kvlprt", "bracket-v2.kvlprt"},
     "Set other = kvApp.OpenDocument(\"bracket-v2.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "Set part = kvApp.OpenDocument(\"bracket.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnCompareDocuments\n",
     R"([{"kind": "dialog", "caption": "Compare Documents",
          "actions": [["select", 1000, "bracket.kvlprt"], ["select", 1001, "bracket-v2.kvlprt"], ["check", 427, 1],
                      ["check", 1019, 1], ["check", 429, 0], ["click", "IDOK"], ["key", "VK_ESCAPE"]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     "longstatus = kvUtilCompdoc.Close()", nullptr, -1},
};

/// Lines played at the end of the session and of its replay: the active document saved beside
/// the documents as "result" and its selection count printed.
std::string Probe(const Session& session) {
    return "Dim probeErrors As Long\nDim probeWarnings As Long\n"
           "Set probe = kvApp.GetActiveDocument()\n"
           "Debug.Print \"selected\", probe.GetSelectionManager().GetSelectedObjectCount(-1)\n"
           "saved = probe.SaveAs(\"result" +
           fs::path(session.documents[0]).extension().string() +
           "\", 0, 1, probeErrors, probeWarnings)\n"
           "Debug.Print \"saved\", saved\n";
}

/// What a session leaves: its printed lines, the saved document and the report's words.
struct Outcome {
    std::string printed;
    std::string document;
    std::string report;
};

Outcome Result(const Session& session, const fs::path& folder, const std::string& printed) {
    Outcome outcome{printed, ReadFile(folder / ("result" + fs::path(session.documents[0]).extension().string())),
                    {}};
    if (session.report)
        outcome.report = ReportWords(KelvaneTemp() / session.report / "dnReport" / "details.htm");
    return outcome;
}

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
    const fs::path replay = fs::path(std::getenv("TMPDIR")) / "replay.kvb";
    for (const Session& session : kSessions) {
        SCOPED_TRACE(session.tool);
        fs::path folder = FreshFolder(session);
        std::ofstream(folder / "session.kvb") << "Dim errors As Long\nDim warnings As Long\n"
                                                 "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                                              << session.macro << (session.compared > 0 ? Probe(session) : "");
        std::ofstream(folder / "answers.json") << session.answers;
        std::string printed;
        ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder,
                                              "--journal '" + journal.string() +
                                                  "' --ui-script answers.json run session.kvb",
                                              printed),
                  0)
            << printed;
        if (session.compared > 0) {
            EXPECT_NE(printed.find("saved True"), std::string::npos) << printed;
        }
        const Outcome recorded = Result(session, folder, printed);
        std::string text = ReadFile(journal);
        EXPECT_NE(text.find(session.recorded), std::string::npos) << text;
        EXPECT_EQ(text.find(KelvaneTemp().string() + "/" + fs::path(session.documents[0]).stem().string()),
                  std::string::npos)
            << "the journal names a private copy:\n"
            << text;

        if (session.compared < 0)
            continue;
        // The journal as it was written, with the same look at the end.
        const size_t end = text.rfind("End Sub");
        ASSERT_NE(end, std::string::npos);
        std::ofstream(replay, std::ios::binary) << text.substr(0, end) << (session.compared > 0 ? Probe(session) : "")
                                                 << text.substr(end);
        folder = FreshFolder(session);
        std::string replayed;
        ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, "run '" + replay.string() + "'", replayed), 0)
            << replayed << "\n"
            << text;
        if (session.compared == 0)
            continue;
        const Outcome again = Result(session, folder, replayed);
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
        EXPECT_EQ(again.report, recorded.report) << text;
    }
}

} // namespace
