// Recorded sessions replay: for each tool that writes journal lines, a session recorded with
// --journal and its journal played with `kelvane run` give the same result (JournalRoundTrip.h).
#include "tools/tests/JournalRoundTrip.h"

namespace {

using namespace kv::test::roundtrip;

/// The two brackets open, the second version first, as a user has them before comparing.
const std::string kOpenBrackets =
    "Set other = kvApp.OpenDocument(\"bracket-v2.kvlprt\", 1, 1, \"\", errors, warnings)\n"
    "Set part = kvApp.OpenDocument(\"bracket.kvlprt\", 1, 1, \"\", errors, warnings)\n";

/// Compare Documents' pane answered: the brackets chosen, the comparisons ticked (properties,
/// features, geometry), Compare, the `reads` of the results, the Report button of the first tab's
/// pane when a `report` name is given (the report then written under that name; the Escape that
/// follows reaches the pane, which hands it to the results), and `ending`: Escape on the results
/// by default, which ends the tool; the pane's close ends it too, and with no ending the pane
/// stays open until the end of the macro closes it.
std::string CompareAnswers(int properties, int features, int geometry, const std::string& report = "",
                           const std::string& reads = "",
                           const std::string& ending = R"(["key", "VK_ESCAPE"])") {
    std::string last = reads + (report.empty() ? "" : R"(["click", 1043], )") + ending;
    if (ending.empty() && last.size() >= 2)
        last.resize(last.size() - 2); // the separator after the last action
    return R"([{"kind": "dialog", "caption": "Compare Documents",
          "actions": [["select", 1000, "bracket.kvlprt"], ["select", 1001, "bracket-v2.kvlprt"], ["check", 427, )" +
           std::to_string(properties) + "], [\"check\", 1019, " + std::to_string(features) +
           "], [\"check\", 429, " + std::to_string(geometry) + R"(],
                      ["click", "IDOK"])" +
           (last.empty() ? "" : ", " + last) + "]}," +
           (report.empty() ? ""
                           : R"({"kind": "dialog", "id": 326, "actions": [["set", 400, ")" + report +
                                 R"("], ["click", 1]]},)") +
           R"(
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])";
}

/// The properties tab's list of differences and the geometry tab's counts, as Compare Documents'
/// results show them.
constexpr int kPropertyList = 1011;
constexpr int kNewFaces = 1162, kChangedFaces = 1163, kAMinusB = 1164, kBMinusA = 1165, kCommon = 1166;

/// The numbers after `label` in a report's words ("Unique faces 3 5"), `count` of them; empty
/// when the report has no such row.
std::vector<int> Figures(const std::string& words, const std::string& label, int count) {
    std::string pattern = label;
    for (int i = 0; i < count; ++i)
        pattern += " ([0-9]+)";
    std::smatch match;
    if (!std::regex_search(words, match, std::regex(pattern + " ")))
        return {};
    std::vector<int> figures;
    for (int i = 1; i <= count; ++i)
        figures.push_back(std::stoi(match[i]));
    return figures;
}

/// Every difference the properties list showed (the property and its value in each document) is
/// a row of the replay's report, which counts as many groups and differences as the list shows.
void PropertyDifferences(const Shown& read, const std::string& report) {
    const auto list = read.find(kPropertyList);
    ASSERT_NE(list, read.end());
    int groups = 0, differences = 0;
    for (const std::vector<std::string>& row : list->second) {
        ASSERT_EQ(row.size(), 3u);
        if (row[0].rfind(' ', 0) == 0) { // a group's caption row
            ++groups;
            continue;
        }
        ++differences;
        std::string figures;
        for (const std::string& cell : row)
            if (!cell.empty())
                figures += " " + cell;
        EXPECT_NE(report.find(figures + " "), std::string::npos) << "shown:" << figures << "\n" << report;
    }
    EXPECT_GT(differences, 0);
    EXPECT_NE(report.find("Total " + std::to_string(groups) + " " + std::to_string(differences) + " "),
              std::string::npos)
        << "shown: " << groups << " groups, " << differences << " differences\n"
        << report;
}

/// The geometry tab's counts are the replay's report figures: new faces are both parts' unique
/// faces, changed faces the reference part's modified ones, then the volumes' bodies.
void GeometryCounts(const Shown& read, const std::string& report) {
    auto shown = [&](int id) {
        const auto at = read.find(id);
        return at == read.end() || at->second.empty() || at->second[0].empty() ? -1
                                                                               : std::stoi(at->second[0][0]);
    };
    const std::vector<int> unique = Figures(report, "Unique faces", 2);
    const std::vector<int> modified = Figures(report, "Modified faces", 2);
    ASSERT_EQ(unique.size(), 2u) << report;
    ASSERT_EQ(modified.size(), 2u) << report;
    EXPECT_EQ(shown(kNewFaces), unique[0] + unique[1]) << report;
    EXPECT_EQ(shown(kChangedFaces), modified[0]) << report;
    EXPECT_EQ(std::vector<int>{shown(kAMinusB)}, Figures(report, "Reference minus modified", 1)) << report;
    EXPECT_EQ(std::vector<int>{shown(kBMinusA)}, Figures(report, "Modified minus reference", 1)) << report;
    EXPECT_EQ(std::vector<int>{shown(kCommon)}, Figures(report, "Common volume", 1)) << report;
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
     // The page leaves the edges it found selected; no statement records that selection.
     {"kvUtilGeometryAnalysis.GetShortEdgesCount("},
     "ga-report",
     1},
    {"Thickness Analysis",
     {"housing.kvlprt"},
     "Set part = kvApp.OpenDocument(\"housing.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnThicknessAnalysis\n",
     R"([{"kind": "dialog", "caption": "Thickness Analysis",
          "actions": [["click", 4], ["click", 33], ["key", "VK_RETURN"]]},
         {"kind": "dialog", "id": 326, "actions": [["set", 400, "ta-report"], ["click", 1]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     {"kvUtilThicknessAnalysis.RunThinAnalysis2("},
     "ta-report",
     2},
    // A script's run is recorded with the folder its report went to: the replay writes it again.
    {"Thickness Analysis (script)",
     {"housing.kvlprt"},
     "Set part = kvApp.OpenDocument(\"housing.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "Set thickness = kvUtil.ThicknessAnalysis\n"
     "longstatus = thickness.Init()\n"
     "longstatus = thickness.RunThinAnalysis2(0.003, 3, 2, \"reports/j1\", False, False, True)\n",
     "[]",
     {"kvUtilThicknessAnalysis.RunThinAnalysis2(0.00300000000000,3, 2, \""},
     nullptr,
     0,
     "longstatus = kvUtilThicknessAnalysis.RunThinAnalysis2(",
     "reports/j1"},
    {"Find/Replace Annotations",
     {"bracket.kvldrw", "bracket.kvlprt"},
     "Set drawing = kvApp.OpenDocument(\"bracket.kvldrw\", 3, 1, \"\", errors, warnings)\n"
     "kvUtil.OnFindReplaceAnnotation\n",
     R"([{"kind": "dialog", "caption": "Find/Replace Annotations",
          "actions": [["set", 2, "REV"], ["set", 4, "ISSUE"], ["check", 12, 1], ["click", 8],
                      ["key", "VK_RETURN"]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     {"kvUtilFindReplaceAnnotations.ReplaceAll()"},
     nullptr,
     2},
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
     {"kvUtilPsl.SetEdgeConvexityFilter(True, False, False)"},
     nullptr,
     2},
    // Simplify's Find page finds the plate's fillets. The tool records no statement of its own:
    // its journal replays the host's lines only.
    {"Simplify",
     {"plate.kvlprt"},
     "Set part = kvApp.OpenDocument(\"plate.kvlprt\", 1, 1, \"\", errors, warnings)\n"
     "kvUtil.OnFindFeatures\n",
     R"([{"kind": "dialog", "caption": "Find Features",
          "actions": [["select", 596, "Other features"], ["select", 1087, "Fillets"], ["click", 734]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     {"#IF 0 THEN"},
     nullptr,
     2},
    // The four comparisons run in Compare Documents' pane, each from its own command with its
    // own check box, their results closed with Escape. Each records the call of its automation
    // object, which the replay plays: it compares the fresh copies again and writes the report
    // the call names (beside the first document, its title as name). Compare Documents runs
    // its properties and geometry (the feature comparison costs the most; its row has it): each
    // tab records its own calls (CompareDocument2 compares the properties only), and every one
    // of them, Close included, is played. Compare Features and Compare Geometry write their
    // report from their own tab's Report button: the call records where, and the replay writes
    // the same report there.
    {"Compare Documents",
     {"bracket.kvlprt", "bracket-v2.kvlprt"},
     kOpenBrackets + "kvUtil.OnCompareDocuments\n",
     // The geometry tab's counts are read and compared with the report the replay leaves, the
     // one Compare Geometry's call writes (the properties' report, written first under the same
     // name, is replaced by it).
     CompareAnswers(1, 0, 1, "",
                    R"(["select", 436, 1], ["read", 1162], ["read", 1163], ["read", 1164], ["read", 1165],
                      ["read", 1166], )"),
     {"longstatus = kvUtilCompdoc.CompareDocument2("},
     nullptr,
     0,
     "longstatus = kvUtilComp",
     "bracket",
     true,
     nullptr,
     nullptr,
     nullptr,
     &GeometryCounts},
    // Compare Documents on the properties alone: the differences its list shows are those of
    // the report the replayed CompareDocument2 writes.
    {"Compare Documents (properties)",
     {"bracket.kvlprt", "bracket-v2.kvlprt"},
     kOpenBrackets + "kvUtil.OnCompareDocuments\n",
     CompareAnswers(1, 0, 0, "", R"(["read", 1011], )"),
     {"longstatus = kvUtilCompdoc.CompareDocument2("},
     nullptr,
     0,
     "longstatus = kvUtilCompdoc.",
     "bracket",
     true,
     nullptr,
     nullptr,
     nullptr,
     &PropertyDifferences},
    {"Compare Features",
     {"bracket.kvlprt", "bracket-v2.kvlprt"},
     kOpenBrackets + "kvUtil.OnCompareFeatures\n",
     CompareAnswers(0, 1, 0, "feature-report"),
     {"longstatus = kvUtilCompFeat.CompareFeatures2("},
     "feature-report",
     0,
     "longstatus = kvUtilCompFeat.CompareFeatures2("},
    {"Compare Geometry",
     {"bracket.kvlprt", "bracket-v2.kvlprt"},
     kOpenBrackets + "kvUtil.OnCompareGeometry\n",
     CompareAnswers(0, 0, 1, "geometry-report"),
     {"longstatus = kvUtilCompGeom.CompareGeometry2("},
     "geometry-report",
     0,
     "longstatus = kvUtilCompGeom.CompareGeometry2(",
     nullptr,
     true,
     nullptr,
     nullptr,
     // The replayed call's report also shows the volume result's view, which the pane's did not.
     "Current view Volume comparison result "},
    // The same session with the results' pane closed, as a user closes it, and left open: the end
    // of the macro closes it then. Either way its close records the comparison.
    {"Compare Geometry (its pane closed)",
     {"bracket.kvlprt", "bracket-v2.kvlprt"},
     kOpenBrackets + "kvUtil.OnCompareGeometry\n",
     CompareAnswers(0, 0, 1, "geometry-report", "", R"(["close"])"),
     {"longstatus = kvUtilCompGeom.CompareGeometry2("},
     "geometry-report",
     0,
     "longstatus = kvUtilCompGeom.CompareGeometry2(",
     nullptr,
     true,
     nullptr,
     nullptr,
     "Current view Volume comparison result "},
    {"Compare Geometry (its pane left open)",
     {"bracket.kvlprt", "bracket-v2.kvlprt"},
     kOpenBrackets + "kvUtil.OnCompareGeometry\n",
     CompareAnswers(0, 0, 1, "geometry-report", "", ""),
     {"longstatus = kvUtilCompGeom.CompareGeometry2("},
     "geometry-report",
     0,
     "longstatus = kvUtilCompGeom.CompareGeometry2(",
     nullptr,
     true,
     nullptr,
     nullptr,
     "Current view Volume comparison result "},
    // Compare BOMs has no automation object and records no statement of its own: its journal
    // holds the host's lines around the skipped block of its run, and replays without them.
    {"Compare BOMs",
     {"bracket.kvldrw", "bracket-assembly.kvlasm", "bracket.kvlprt", "spacer.kvlprt"},
     "Set other = kvApp.OpenDocument(\"bracket-assembly.kvlasm\", 2, 1, \"\", errors, warnings)\n"
     "Set drawing = kvApp.OpenDocument(\"bracket.kvldrw\", 3, 1, \"\", errors, warnings)\n"
     "kvUtil.OnCompareBOMs\n",
     R"([{"kind": "dialog", "caption": "Compare Documents",
          "actions": [["select", 1000, "bracket.kvldrw"], ["select", 1001, "bracket-assembly.kvlasm"], ["check", 427, 0],
                      ["check", 430, 1], ["click", "IDOK"], ["key", "VK_ESCAPE"]]},
         {"kind": "msgbox", "answer": "IDOK", "repeat": true, "optional": true}])",
     {"#IF 0 THEN"},
     nullptr,
     0},
};

TEST_F(JournalRoundTrip, EveryToolsRecordedSessionReplaysToTheSameResult) {
    for (const Session& session : kSessions) {
        PlayRoundTrip(session);
    }
}

} // namespace
