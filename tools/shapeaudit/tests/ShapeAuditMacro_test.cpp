// Geometry Analysis as the host's macros see it: the lines an interactive run hands to the macro
// journal, their replay in kelvane, and a script through the suite's automation object.
#include "tools/shapeaudit/tests/ShapeAuditFixture.h"

#include "framework/settings/CSettingsKey.h"
#include "host/app/KelvaneCommand.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Registry.h"
#include "tools/shapeaudit/dnPMPropPageGckResults.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckEntry.h"
#include "tools/shapeaudit/dngckKvDoc.h"
#include "tools/shapeaudit/dngckSettings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace shapeaudit_test {
namespace {

// Binary mode keeps the bytes as they are, which matters because the replay test edits this text
// and writes it back.
std::string ReadText(const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

/// Registers the suite's loader from the build, as an installation would.
void RegisterSuite() {
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
    // next step.
    std::ostringstream out, error;
    ASSERT_EQ(kv::host::RunKelvane({"register", std::string(KV_BIN_DIR) + "/AddinHub.so"}, out, error),
              kv::host::exit_code::kOk)
        << error.str();
}

/// Runs `macro` in kelvane; its standard output.
std::string RunMacro(const fs::path& macro) {
    std::ostringstream out, error;
    const int code = kv::host::RunKelvane({"run", macro.string()}, out, error);
    // ASSERT macros need a function that returns void, so this one uses EXPECT and still hands
    // back whatever the macro printed.
    EXPECT_EQ(code, kv::host::exit_code::kOk) << error.str();
    return out.str();
}

// Checks that an interactive run and a script agree: closing the results page must journal the run
// as automation calls, and playing that journal back must give the same counts.
TEST_F(ShapeAuditTest, ClosingThePageAfterARunRecordsTheSessionWhichReplaysToTheSameCounts) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(ChamferedBlock(), "block.kvlprt"));
    dngckOnGeomCheck();
    dnPMPropPageGckResults* page = ActiveDoc()->GetResultsPage();
    ASSERT_NE(page, nullptr);
    page->OnButtonPressed(dngck_page::kCalculate);
    ASSERT_EQ(page->HasResults(), 1);
    // Taken after the calculation and before the page closes, so that the journal can be shown not
    // to have shrunk on closing.
    const size_t before = JournalLines().size();
    page->OnClosed();

    // The expected report path is the part's file path without its extension: block.kvlprt gives
    // the folder "block".
    const std::wstring path = (folder_ / "block").wstring();
    const std::vector<std::wstring> expected = {
        L"'--------------------Geometry Analysis--------------------",
        L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")",
        L"Set kvUtilGeometryAnalysis = kvUtil.GeometryAnalysis",
        L"longstatus = kvUtilGeometryAnalysis.Init()",
        L"'ShortEdges",
        L"lShortEdgeCount = kvUtilGeometryAnalysis.GetShortEdgesCount(0.000100,longstatus)",
        L"'SmallFaces",
        L"lSmallFaceCount = kvUtilGeometryAnalysis.GetSmallFacesCount(0.000100,longstatus)",
        L"'SliverFaces",
        L"lSliverFaceCount = kvUtilGeometryAnalysis.GetSliverFacesCount(0.000100,longstatus)",
        L"'KnifeEdges",
        L"lKnifeEdgeCount = kvUtilGeometryAnalysis.GetKnifeEdgesCount(5.000000,longstatus)",
        L"'KnifeVertexs",
        L"lKnifeVertexCount = kvUtilGeometryAnalysis.GetKnifeVerticesCount(5.000000,longstatus)",
        L"'DiscontinuousEdges",
        L"lDiscontinuousEdgeCount = kvUtilGeometryAnalysis.GetDiscontinuousEdgesCount(longstatus)",
        L"'DiscontinuousFaces",
        L"lDiscontinuousFaceCount = kvUtilGeometryAnalysis.GetDiscontinuousFacesCount(longstatus)",
        L"longstatus = kvUtilGeometryAnalysis.SaveReport2(\"" + path + L"\", False, True)",
        L"longstatus = kvUtilGeometryAnalysis.Close()",
        L"'--------------------Geometry Analysis--------------------",
    };
    const std::vector<std::wstring>& lines = JournalLines();
    ASSERT_GE(lines.size(), before);
    // The host's own lines of the run (its skipped block) come first; the tool's lines close it.
    ASSERT_GE(lines.size(), expected.size());
    // Compares only the tail of the journal, so the host's lines ahead of it do not matter. The
    // size check above keeps the iterator arithmetic inside the vector.
    EXPECT_EQ(std::vector<std::wstring>(lines.end() - expected.size(), lines.end()), expected);
    EXPECT_FALSE(g_pGCKApp->IsBusy());

    // Replayed in kelvane with the suite installed: the same counts.
    RegisterSuite();
    const fs::path macro = folder_ / "replay.kvb";
    ASSERT_TRUE(host_->MacroJournal().Save(macro.wstring()));
    std::string text = ReadText(macro);
    // Searches from the back to find the macro's last "End Sub". The print goes in just ahead of
    // it, so it runs after all the recorded calls.
    const size_t end = text.rfind("End Sub");
    ASSERT_NE(end, std::string::npos);
    text.insert(end, "Debug.Print lShortEdgeCount, lSmallFaceCount, lSliverFaceCount, lKnifeEdgeCount, "
                     "lKnifeVertexCount, lDiscontinuousEdgeCount, lDiscontinuousFaceCount, longstatus\n");
    std::ofstream(macro, std::ios::binary | std::ios::trunc) << text;
    // Read in the order of the print: 2 short edges, 0 small faces, 1 sliver face (the long,
    // narrow chamfer), then 0 for both knife and both discontinuity checks. The last 0 is
    // longstatus, which each call overwrites, so it holds the result of Close.
    EXPECT_EQ(RunMacro(macro), "2 0 1 0 0 0 0 0\n");
    EXPECT_TRUE(fs::exists(folder_ / "block" / "dnReport" / "details.htm")) << "the replayed report";
}

// Drives the tool from a macro alone, without the fixture's Start or Open: the macro loads a STEP
// file, counts its short edges at 0.006 and saves a report, which the test then searches for the
// same count.
TEST_F(ShapeAuditTest, AMacroThroughTheSuiteCountsTheSampleSteppedPartAndReportsIt) {
    const fs::path step =
        fs::path(KV_SOURCE_DIR) / ".." / "shared" / "testdata" / "step" / "face_recognition_sample_part.stp";
    if (!fs::exists(step))
        GTEST_SKIP() << "the shared STEP models are absent: " << step;
    RegisterSuite();
    const fs::path report = folder_ / "reports" / "sample";
    // Only the parent folder is made here; "sample" itself has to come from SaveReport2, or the
    // page read below would be empty.
    fs::create_directories(report.parent_path());
    const fs::path macro = folder_ / "sample.kvb";
    // Every call's result goes into a variable of its own, so the single line printed at the end
    // shows which step failed.
    std::ofstream(macro) << "Dim st As Long\n"
                         << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                         << "opened = kvApp.LoadFile(\"" << step.string() << "\", \"\")\n"
                         << "Set tool = kvUtil.GeometryAnalysis\n"
                         << "started = tool.Init()\n"
                         << "count = tool.GetShortEdgesCount(0.006, st)\n"
                         << "saved = tool.SaveReport2(\"" << report.string() << "\", False, True)\n"
                         << "closed = tool.Close()\n"
                         << "Debug.Print opened, started, count, st, saved, closed\n";
    // In print order: the file opened (True), Init gave 0, 8 short edges were counted with status
    // 0, and SaveReport2 and Close gave 0.
    EXPECT_EQ(RunMacro(macro), "True 0 8 0 0 0\n");
    const std::string details = kv::ToUtf8(ReadReportPage(report / "dnReport" / "details.htm"));
    const size_t row = details.find("Short edges");
    ASSERT_NE(row, std::string::npos) << details;
    // The row's count cell, before the next check's row.
    EXPECT_LT(details.find("\n8</font>", row), details.find("Small faces", row)) << details.substr(row, 300);
}

} // namespace
} // namespace shapeaudit_test

namespace shapeaudit_test {
namespace {

// Follows the report button through its dialogs, then checks each place the choices should reach:
// the report folder, the file stored in the part, the saved settings and the journal line.
TEST_F(ShapeAuditTest, TheReportButtonNamesTheReportSetsItsOptionsAndTheJournalKeepsItsFolder) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(ChamferedBlock(), "block.kvlprt"));
    const fs::path repository = folder_ / "repository";
    fs::create_directories(repository);
    HKEY key = nullptr;
    const std::wstring common = std::wstring(kSettingsBasePath) + L"\\" + kCommonSettingsKeyName;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, common.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const std::wstring folder = repository.wstring() + L"/";
    // The size of a REG_SZ value is in bytes and includes the closing null, hence the one added
    // before multiplying: a path of 9 characters is stored as 10 * sizeof(wchar_t) bytes.
    RegSetValueExW(key, L"ReportRepositoryPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   DWORD((folder.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);

    dngckOnGeomCheck();
    dnPMPropPageGckResults* page = ActiveDoc()->GetResultsPage();
    ASSERT_NE(page, nullptr);
    page->OnButtonPressed(dngck_page::kCalculate);
    {
        // The answers are queued before the button is pressed, because the dialogs open and close
        // inside OnButtonPressed. AllUsed then proves that all three dialogs really appeared.
        kv::ui::ScopedScript script;
        // The name, then the options (additional views, all of them added in this module's
        // add-view dialog), then the package, then OK.
        script.dialog().id(326).set(400, L"Interactive").click(3).check(405, 1).click(1);
        script.dialog().id(347).click(382).click(433).click(1);
        script.dialog().id(348).click(440).click(1);
        page->OnButtonPressed(dngck_page::kReport);
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    }
    EXPECT_TRUE(fs::exists(repository / "Interactive" / "dnReport" / "details.htm"));
    EXPECT_EQ(ActiveDoc()->IsFileStored(L"Interactive.ruz"), 1);
    dngckKvReportSettings report;
    // Loads the settings into a new object, so the checks below see what was stored and not what
    // the page holds in memory. Starting `additional` at -1 keeps a value that was never read from
    // passing as 1.
    report.LoadValues();
    int additional = -1;
    report.GetIntValue(L"bAdditionalViewsOpt", additional);
    EXPECT_EQ(additional, 1);
    CString views;
    report.GetStringValue(L"ViewIDList", views);
    // Nine view numbers, each followed by a comma, the last one too.
    EXPECT_EQ(std::wstring(views.GetString()), L"1,2,3,4,5,6,7,8,9,");

    page->OnClosed();
    // The first flag is True here because the package box (405) was ticked; the run without the
    // report dialog journals False in that place. The path is the repository folder joined with
    // the name typed in the dialog.
    const std::wstring expected = L"longstatus = kvUtilGeometryAnalysis.SaveReport2(\"" +
                                  (repository / "Interactive").wstring() + L"\", True, True)";
    // Looks for the line anywhere in the journal, since the test above already covers the order of
    // the whole block.
    EXPECT_NE(std::find(JournalLines().begin(), JournalLines().end(), expected), JournalLines().end())
        << kv::ToUtf8(expected);
}

} // namespace
} // namespace shapeaudit_test
