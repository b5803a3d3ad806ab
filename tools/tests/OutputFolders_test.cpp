// Every tool that writes a report, package, viewer file or drawing, played in kelvane run as a
// user plays a macro: output folders follow one rule (an existing folder, a missing chain made,
// a relative path taken from the working folder, an absolute one as given, and a folder that
// cannot be made refused with the tool's code), and documents, report names and folders may hold
// letters outside ASCII, CJK and emoji whatever the locale.
#include "host/app/tests/KelvaneProcess.h"
#include "platform/base/FsPath.h"
#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path U8(const std::wstring& path) {
    return kv::FsPath(path);
}

std::string Narrow(const std::wstring& text) {
    return kv::ToUtf8(text);
}

// The documents and the sheet format are copied into folders named outside ASCII.
const std::wstring kDocuments = L"Dokumente-\u00FC \u6587\u4EF6 \U0001F4C1";
const std::wstring kBracket = kDocuments + L"/br\u00E4-\u62A5\u544A.kvlprt";
const std::wstring kBracketV2 = kDocuments + L"/br\u00E4-v2-\U0001F600.kvlprt";
const std::wstring kHousing = kDocuments + L"/Geh\u00E4use-\u7BB1.kvlprt";
const std::wstring kChannel = kDocuments + L"/Kanal-\U0001F527.kvlprt";
const std::wstring kFormat = L"Formate-\u00FC/a3 - iso.kvldrt";

struct Row {
    const char* name;
    std::wstring folder;  // as the macro gives it
    fs::path where;       // where the output must land, "" when it must be refused
    std::wstring channel; // the sheet-metal part Bend Sequence draws
};

/// The macro lines that run every writing tool once with its output in `folder`; each prints
/// "<tool>-<row> <code>". The report names hold "ü", CJK or an emoji by row.
std::string ToolRuns(const Row& row, const std::wstring& reportName) {
    const std::string tag = row.name;
    const std::string folder = Narrow(row.folder);
    auto report = [&](const char* tool) {
        return "\"" + folder + "/" + Narrow(reportName) + "-" + tool + "\"";
    };
    const std::string d1 = "\"./" + Narrow(kBracket) + "\"", d2 = "\"./" + Narrow(kBracketV2) + "\"";
    std::ostringstream m;
    m << "status = cf.CompareFeatures2(" << d1 << ", \"Default\", " << d2 << ", \"Default\", 2, "
      << report("cf") << ", True, True)\n"
      << "Debug.Print \"cf-" << tag << "\", status\n"
      << "closed = cf.Close()\n"
      << "status = cg.CompareGeometry2(" << d1 << ", \"Default\", " << d2 << ", \"Default\", 2, 2, "
      << report("cg") << ", True, True)\n"
      << "Debug.Print \"cg-" << tag << "\", status\n"
      << "closed = cg.Close()\n"
      << "status = cd.CompareDocument2(" << d1 << ", \"\", " << d2 << ", \"\", 7, 2, " << report("cd")
      << ", True, True)\n"
      << "Debug.Print \"cd-" << tag << "\", status\n"
      << "closed = cd.Close()\n"
      << "Set part = kvApp.OpenDocument(\"" << Narrow(kHousing) << "\", 1, 1, \"\", errors, warnings)\n"
      << "status = t.Init()\n"
      << "status = t.RunThinAnalysis2(0.003, 1, 2, " << report("ta") << ", True, True, True)\n"
      << "Debug.Print \"ta-" << tag << "\", status\n"
      << "status = t.Close()\n"
      << "status = g.Init()\n"
      << "status = g.SaveReport2(" << report("ga") << ", True, True)\n"
      << "Debug.Print \"ga-" << tag << "\", status\n"
      << "status = g.Close()\n"
      << "closed = kvApp.CloseDocument(\"" << Narrow(kHousing) << "\")\n"
      << "Set part = kvApp.OpenDocument(\"" << Narrow(row.channel) << "\", 1, 1, \"\", errors, warnings)\n"
      << "status = b.Init()\n"
      << "status = b.GenerateDrawing(\"" << Narrow(kFormat) << "\", \"" << folder << "\", False, \"steps-"
      << Narrow(reportName) << "\", True, drawings)\n"
      << "Debug.Print \"bs-" << tag << "\", status\n"
      << "closed = kvApp.CloseDocument(\"" << Narrow(row.channel) << "\")\n";
    // The drawing, closed with its part, opens again from its file with its views: "dv-<row>"
    // prints their count, or -1 when it does not open.
    if (row.where.empty())
        return m.str();
    const std::string drawing = "\"" + folder + "/steps-" + Narrow(reportName) + ".kvldrw\"";
    m << "closed = kvApp.CloseDocument(" << drawing << ")\n"
      << "Set dr = kvApp.OpenDocument(" << drawing << ", 3, 1, \"\", errors, warnings)\n"
      << "If dr Is Nothing Then\n"
      << "    Debug.Print \"dv-" << tag << "\", -1\n"
      << "Else\n"
      << "    Debug.Print \"dv-" << tag << "\", dr.GetViewCount()\n"
      << "    closed = kvApp.CloseDocument(" << drawing << ")\n"
      << "End If\n";
    return m.str();
}

std::map<std::string, long> Codes(const std::string& output) {
    std::map<std::string, long> codes;
    std::istringstream lines(output);
    std::string key;
    long code = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        if (fields >> key >> code)
            codes[key] = code;
    }
    return codes;
}

TEST(OutputFolders, EveryWritingToolFollowsTheFolderRuleWithNamesOutsideAscii) {
    const char* tmp = std::getenv("TMPDIR");
    const fs::path work = fs::path(tmp ? tmp : "/tmp") / ("output-folders-" + std::to_string(getpid()));
    fs::remove_all(work);
    const fs::path examples = fs::path(KV_BIN_DIR) / "examples";
    fs::create_directories(work / U8(kDocuments));
    fs::create_directories(work / "macros");
    fs::create_directories(work / U8(kFormat).parent_path());
    fs::copy_file(examples / "bracket.kvlprt", work / U8(kBracket));
    fs::copy_file(examples / "bracket-v2.kvlprt", work / U8(kBracketV2));
    fs::copy_file(examples / "housing.kvlprt", work / U8(kHousing));
    fs::copy_file(examples / "channel.kvlprt", work / U8(kChannel));
    fs::copy_file(fs::path(KV_BIN_DIR) / "sheetformats" / "a3 - iso.kvldrt", work / U8(kFormat));
    fs::create_directories(work / "have");
    // The existing folder holds the part itself: its drawing keeps the model by a relative path.
    const std::wstring channelInFolder = L"have/Kanal-\U0001F527.kvlprt";
    fs::copy_file(examples / "channel.kvlprt", work / U8(channelInFolder));
    std::ofstream(work / "blocker") << "a file, not a folder";
    const std::wstring absolute = kv::WidePath(work) + L"/abs/\u00FC/\u6DF1";

    std::vector<Row> rows = {
        {"existing", L"have", work / "have", channelInFolder},
        {"missing", L"./neu/tief", work / "neu" / "tief", kChannel},
        {"absolute", absolute, U8(absolute), kChannel},
        // Below a regular file no folder can be made, not even by root.
        {"unwritable", L"./blocker/sub", fs::path(), kChannel},
    };
    // A folder without write permission holds only for users other than root.
    if (geteuid() != 0) {
        fs::create_directories(work / "locked");
        fs::permissions(work / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        rows.push_back({"locked", L"./locked/inner", fs::path(), kChannel});
    }
    const std::wstring names[] = {L"Pr\u00FCf", L"\u5831\u544A", L"\U0001F600", L"x", L"y"};

    std::ostringstream macro;
    macro << "Dim status As Long\nDim errors As Long\nDim warnings As Long\nDim drawings As Variant\n"
          << "loaded = kvApp.LoadAddIn(\"AddinHub.dll\")\n"
          << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
          << "Set cf = kvUtil.CompareFeature\nSet cg = kvUtil.CompareGeometry\nSet cd = "
             "kvUtil.CompareDocument\n"
          << "Set t = kvUtil.ThicknessAnalysis\nSet g = kvUtil.GeometryAnalysis\n"
          << "Set b = kvUtil.BendSequenceDrawing\n";
    for (size_t i = 0; i < rows.size(); ++i)
        macro << ToolRuns(rows[i], names[i]);
    std::ofstream(work / "macros" / "outputs.kvb", std::ios::binary) << macro.str();

    // Played from the working folder with the macro elsewhere: relative paths are the working
    // folder's, in the "C" locale as in the user's.
    std::string output;
    const int status = kv::test::RunKelvaneProcess(KV_BIN_DIR, work, "run macros/outputs.kvb", output);
    ASSERT_EQ(status, 0) << output;
    const std::map<std::string, long> codes = Codes(output);
    EXPECT_EQ(output.find("Cannot convert"), std::string::npos) << output;

    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const std::wstring name = names[i];
        auto code = [&](const char* tool) {
            const auto found = codes.find(std::string(tool) + "-" + row.name);
            return found == codes.end() ? -9999L : found->second;
        };
        auto report = [&](const char* tool) { return row.where / U8(name + L"-" + kv::FromUtf8(tool)); };
        const bool refused = row.where.empty();
        for (const char* tool : {"cf", "cg", "cd", "ga"}) {
            SCOPED_TRACE(tool);
            EXPECT_EQ(code(tool), refused ? 14 : 0) << output;
            if (!refused) {
                EXPECT_TRUE(fs::is_regular_file(report(tool) / "dnReport" / "details.htm"));
            }
        }
        // The drawing is saved in the folder whether its model lies inside it (kept as a relative
        // path) or elsewhere (kept as an absolute one), and reopens with its views.
        if (refused) {
            EXPECT_EQ(code("bs"), 13005) << output;
        } else {
            EXPECT_EQ(code("bs"), 0) << output;
            EXPECT_TRUE(fs::is_regular_file(row.where / U8(L"steps-" + name + L".kvldrw")));
            EXPECT_GT(code("dv"), 0) << output;
        }
        EXPECT_FALSE(refused && fs::exists(work / "blocker" / "sub"));
        if (refused)
            EXPECT_EQ(code("ta"), 14) << output;
        else {
            EXPECT_TRUE(fs::is_directory(row.where));
            EXPECT_EQ(code("ta"), 0) << output;
            EXPECT_TRUE(fs::is_regular_file(report("ta") / "dnReport" / "details.htm"));
            EXPECT_TRUE(fs::is_regular_file(report("ta") / U8(L"Geh\u00E4use-\u7BB1.pprt")));
        }
    }
    EXPECT_FALSE(fs::exists(work / "macros" / "neu")) << "relative to the working folder, not the macro's";
    if (geteuid() != 0)
        fs::permissions(work / "locked", fs::perms::owner_all);
    fs::remove_all(work);
}

} // namespace
