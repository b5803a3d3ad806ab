// Recorded sessions replay: a session of a tool on a small document is driven by a UI-driver
// script and recorded with --journal; the journal is then played with `kelvane run` in a fresh
// process on a fresh copy of the same documents, and both leave the same document (and, where
// the tool's statements replay them, the same selection, report and drawing). Each row runs two
// short kelvane processes.
#include "host/api/IModeler.h"
#include "host/app/tests/KelvaneProcess.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

/// A part of two solid blocks, 4 mm and 12 mm thick: "Thin" and "Thick".
bool WriteTwoBlocks(const fs::path& path) {
    kv::host::DocumentData data;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(kv::host::CreateModeler());
    if (!modeler)
        return false;
    const double thin[] = {0, 0, 0.004, 0, 0, 1, 0.05, 0.03, 0.004};
    const double thick[] = {0.1, 0, 0.012, 0, 0, 1, 0.05, 0.03, 0.012};
    kv::ComPtr<IBody2> first, second;
    modeler->CreateBlockBody(thin, first.GetAddressOf());
    modeler->CreateBlockBody(thick, second.GetAddressOf());
    if (!first || !second)
        return false;
    data.bodies = {{L"Thin", kv::host::ShapeOfBody(first.Get())}, {L"Thick", kv::host::ShapeOfBody(second.Get())}};
    return kv::host::WriteDocumentFile(path.wstring(), data, nullptr);
}

/// One tool's session: its documents (the first is the one whose saved state is compared), the
/// macro that opens them and starts the tool as its command does, the user's answers, the
/// statements of the tool's own that the journal holds, and the report the session writes
/// (nullptr for none).
struct Session {
    const char* tool;
    std::vector<const char*> documents;
    std::string macro;
    std::string answers;
    std::vector<std::string> recorded;
    const char* report;
    /// Whether the replay leaves the same selection as the session did.
    bool sameSelection;
    /// Whether the saved documents are compared byte for byte, or as `kelvane info` lists them
    /// (features, configurations, properties, bodies).
    bool wholeFile;
    /// A file the session writes beside the documents, compared whole; nullptr for none.
    const char* output = nullptr;
};

const Session kSessions[] = {
    // The source (the first feature selected) painted onto the target from the pane: the journal
    // repeats the paint through the tool's automation object.
    {"Feature Paint",
     {"bracket.kvlprt"},
     "Set part = kvApp.OpenDocument(\"bracket.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "picked = part.SelectByID(\"Base-Extrude\", \"BODYFEATURE\", 0, 0, 0, False, 0, Nothing, 0)\n"
     "picked = part.SelectByID(\"Flange-Extrude\", \"BODYFEATURE\", 0, 0, 0, True, 0, Nothing, 0)\n"
     "kvUtil.OnFeaturePaint\n",
     R"([{"kind": "dialog", "caption": "Feature Paint", "actions": [["click", "IDOK"]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     {"longstatus = kvUtilDadiVuvid.FeaturePaint2(\"Base-Extrude@", "\", \"Flange-Extrude@"},
     nullptr,
     true,
     true},
    // A thin analysis of the second body of a two-body part: the journal hands the call the body
    // it selects by name, and the replay analyses that body to the same report.
    {"Thickness Analysis",
     {"blocks.kvlprt"},
     "Set part = kvApp.OpenDocument(\"blocks.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "picked = part.SelectByID(\"Thick\", \"SOLIDBODY\", 0, 0, 0, False, 0, Nothing, 0)\n"
     "kvUtil.OnThicknessAnalysis\n",
     R"([{"kind": "dialog", "caption": "Thickness Analysis",
          "actions": [["click", 4], ["click", 33], ["key", "VK_RETURN"]]},
         {"kind": "dialog", "id": 326, "actions": [["set", 400, "ta-report"], ["click", 1]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     {"boolstatus = kvApp.GetActiveDocument().SelectByID(\"Thick\", \"SOLIDBODY\"",
      "longstatus = kvUtilThicknessAnalysis.SetThicknessAnalysisBody(kvThicknessBody)",
      "kvUtilThicknessAnalysis.RunThinAnalysis2("},
     "ta-report",
     true,
     true},
    // Symmetry Check has no automation object and writes no statement: its journal holds the
    // skipped block of its host calls, and the replay leaves the part as the check did. The
    // check gives back the view settings it changed, which the saved file then holds as values
    // of their own: the parts are compared as `kelvane info` lists them. The plane the check
    // leaves selected is not replayed.
    {"Symmetry Check",
     {"symmetric.kvlprt"},
     "Set part = kvApp.OpenDocument(\"symmetric.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnMirrorAudit\n",
     R"([{"kind": "dialog", "caption": "Symmetry Check", "actions": [["select", 10, "Right Plane"], ["click", 4], ["key", "VK_RETURN"]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     {"#IF 0 THEN"},
     nullptr,
     false,
     false},
    // Bend Sequence's page run is journaled as the automation calls that repeat it: the replay
    // makes the same step configurations in the part and the same drawing, which both save.
    {"Bend Sequence",
     {"channel.kvlprt"},
     "Set part = kvApp.OpenDocument(\"channel.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnBendSequence\n",
     R"([{"kind": "dialog", "caption": "Bend Sequence",
          "actions": [["click", 6], ["select", 8, 2], ["set", 9, "steps"], ["check", 13, 1], ["key", "VK_RETURN"]]},
         {"kind": "file", "path": ")" KV_BIN_DIR R"(/sheetformats/a3 - iso.kvldrt"}])",
     {"longstatus = kvUtilBendSequenceDrawing.Init()", "longstatus = kvUtilBendSequenceDrawing.GenerateDrawing("},
     nullptr,
     true,
     true,
     "steps.kvldrw"},
};

/// Lines played at the end of the session and of its replay: the first document saved beside
/// the documents as "result" and the selection count printed.
std::string Probe(const Session& session, const fs::path& folder) {
    const fs::path document = folder / session.documents[0];
    return "Dim probeErrors As Long\nDim probeWarnings As Long\n"
           "Set probe = kvApp.GetOpenDocumentByName(\"" +
           document.string() +
           "\", 0, probeErrors)\n"
           "Debug.Print \"selected\", probe.GetSelectionManager().GetSelectedObjectCount(-1)\n"
           "saved = probe.SaveAs(\"result" +
           document.extension().string() +
           "\", 0, 1, probeErrors, probeWarnings)\n"
           "Debug.Print \"saved\", saved\n";
}

/// What a session leaves: its printed lines, the saved document and the report's words.
struct Outcome {
    std::string printed;
    std::string document;
    std::string report;
    std::string output;
};

Outcome Result(const Session& session, const fs::path& folder, const std::string& printed) {
    const fs::path saved = folder / ("result" + fs::path(session.documents[0]).extension().string());
    Outcome outcome{printed, ReadFile(saved), {}, {}};
    if (session.output)
        outcome.output = ReadFile(folder / session.output);
    if (!session.wholeFile) {
        outcome.document.clear();
        EXPECT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, "info '" + saved.string() + "'", outcome.document),
                  0)
            << outcome.document;
    }
    if (session.report)
        outcome.report = ReportWords(KelvaneTemp() / session.report / "dnReport" / "details.htm");
    return outcome;
}

class JournalRoundTripTools : public ::testing::Test {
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
        const fs::path folder = fs::path(std::getenv("TMPDIR")) / "tools-session";
        fs::remove_all(folder);
        fs::remove_all(KelvaneTemp());
        fs::create_directories(folder);
        for (const char* document : session.documents) {
            const fs::path example = fs::path(KV_BIN_DIR) / "examples" / document;
            if (fs::exists(example))
                fs::copy_file(example, folder / document);
            else
                EXPECT_TRUE(WriteTwoBlocks(folder / document)) << document;
        }
        return folder;
    }
};

TEST_F(JournalRoundTripTools, EachToolsRecordedSessionReplaysToTheSameDocument) {
    const fs::path journal = fs::path(std::getenv("TMPDIR")) / "tools-journal.kvb";
    const fs::path replay = fs::path(std::getenv("TMPDIR")) / "tools-replay.kvb";
    for (const Session& session : kSessions) {
        SCOPED_TRACE(session.tool);
        fs::path folder = FreshFolder(session);
        std::ofstream(folder / "session.kvb") << "Dim errors As Long\nDim warnings As Long\n"
                                                 "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                                              << session.macro << Probe(session, folder);
        std::ofstream(folder / "answers.json") << session.answers;
        std::string printed;
        ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder,
                                              "--journal '" + journal.string() +
                                                  "' --ui-script answers.json run session.kvb",
                                              printed),
                  0)
            << printed;
        EXPECT_NE(printed.find("saved True"), std::string::npos) << printed;
        const Outcome recorded = Result(session, folder, printed);
        const std::string text = ReadFile(journal);
        for (const std::string& statement : session.recorded)
            EXPECT_NE(text.find(statement), std::string::npos) << statement << "\n" << text;

        // The journal as it was written, with the same look at the end.
        const size_t end = text.rfind("End Sub");
        ASSERT_NE(end, std::string::npos);
        folder = FreshFolder(session);
        std::ofstream(replay, std::ios::binary) << text.substr(0, end) << Probe(session, folder) << text.substr(end);
        std::string replayed;
        ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, "run '" + replay.string() + "'", replayed), 0)
            << replayed << "\n"
            << text;
        const Outcome again = Result(session, folder, replayed);
        if (session.sameSelection) {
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
        if (session.output) {
            EXPECT_FALSE(recorded.output.empty()) << session.output;
            EXPECT_TRUE(again.output == recorded.output) << session.output << " differs";
        }
        if (session.report) {
            EXPECT_FALSE(recorded.report.empty());
        }
    }
}

} // namespace
