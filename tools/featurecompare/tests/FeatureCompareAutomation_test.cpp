// The automation object, the recorded command, the settings, the message map and the control, in
// process and through kelvane runs of macros with the suite loaded from the build.
#include "tools/featurecompare/tests/FeatureCompareFixture.h"

#include "comparebase/dnfdfSettings.h"
#include "comparebase/dnfdfValueText.h"
#include "framework/app/dnResLoader.h"
#include "host/app/Examples.h"
#include "host/app/KelvaneCommand.h"
#include "pageframework/report/dnReportElement.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlSite.h"
#include "platform/com/DispArgs.h"
#include "platform/com/tests/ComTestObjects.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/Messages.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/testing/TestText.h"
#include "tools/featurecompare/CFDFOpenPartFilesDlg.h"
#include "tools/featurecompare/dnVoziRadoResultDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"
#include "tools/featurecompare/dnfdfDoc.h"
#include "tools/featurecompare/dnfdfKvAPI.h"
#include "tools/featurecompare/dnfdfkvInterface.h"
#include "tools/featurecompare/dnfdfkvMsgMap.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace featurecompare_test {
namespace {

using kv::testing::Text;

/// Runs `macro` in kelvane from `folder`; the exit code and standard output.
std::pair<int, std::string> RunMacro(const fs::path& macro) {
    // kelvane runs inside this process. Text written to the error stream is appended to the
    // output, so a test that compares the output exactly also fails when the run reports an error.
    std::ostringstream out, error;
    const int code = kv::host::RunKelvane({"run", macro.string()}, out, error);
    return {code, out.str() + error.str()};
}

// Drives the tool through the interface a script uses. The automation object is fetched on first
// use, so a test that never calls Tool() starts without one.
class FeatureCompareAutomation : public FeatureCompareTest {
protected:
    /// The automation object's early-bound interface (one reference, released by TearDown).
    ICompareFeature* Tool() {
        // Later calls hand out the same pointer without adding a reference, so callers must not
        // release it.
        if (tool_)
            return tool_.Get();
        kv::ComPtr<IDispatch> dispatch;
        // A failure gives null here. Compare() dereferences Tool() unchecked, which is why the
        // tests that use it assert Tool() first.
        if (FAILED(dnfdfGetToolObject1(host_.Get(), dispatch.GetAddressOf())) || !dispatch)
            return nullptr;
        // tool_ takes a reference of its own, so the object survives when dispatch releases its
        // one on return.
        dispatch->QueryInterface(IID_ICompareFeature, reinterpret_cast<void**>(tool_.GetAddressOf()));
        return tool_.Get();
    }
    // Runs one comparison and returns the tool's own code. A refusal is still S_OK as an HRESULT,
    // with the reason in the result. The result starts at -1, so a call that never writes it does
    // not pass for success.
    LONG Compare(const std::wstring& file1, const std::wstring& config1, const std::wstring& file2,
                 const std::wstring& config2, LONG options, const std::wstring& report,
                 bool overwrite = true) {
        LONG result = -1;
        // The last two inputs are VARIANT_BOOLs, where true is -1: overwrite becomes -1 or 0, and
        // the flag before it stays false.
        EXPECT_EQ(Tool()->CompareFeatures2(Text(file1), Text(config1), Text(file2), Text(config2), options,
                                           Text(report), 0, overwrite ? -1 : 0, &result),
                  S_OK);
        return result;
    }
    // The reference goes first, while the application and the host still exist. As a member, tool_
    // would otherwise be released only after the base TearDown had ended both.
    void TearDown() override {
        tool_ = nullptr;
        FeatureCompareTest::TearDown();
    }
    std::wstring Example(const char* name) const { return (ExamplesFolder() / name).wstring(); }

    kv::ComPtr<ICompareFeature> tool_;
};

// Each row has to be refused with its own code and leave nothing running, so the Close at the end
// finds no comparison to end.
TEST_F(FeatureCompareAutomation, AnswersItsCodesBeforeAndAfterOpening) {
    // Without the built examples, the rows would answer missing-file codes for the wrong reason.
    ASSERT_TRUE(fs::exists(ExamplesFolder() / "bracket.kvlprt"));
    ASSERT_NE(Tool(), nullptr);
    const std::wstring bracket = Example("bracket.kvlprt");
    const std::wstring second = Example("bracket-v2.kvlprt");
    const std::wstring missing = (folder_ / "missing.kvlprt").wstring();
    const std::wstring report = (folder_ / "report").wstring();
    const std::wstring link = (folder_ / "link.kvlprt").wstring();
    // The link gives one file two paths, so the row that uses it passes only if the tool looks at
    // the file behind the path and not just at the text.
    fs::create_symlink(ExamplesFolder() / "bracket.kvlprt", folder_ / "link.kvlprt");
    // Opened so that its bare name, without folder or extension, refers to a loaded document. The
    // row then answers "not a part" and not "first file missing".
    OpenFile(ExamplesFolder() / "bracket-assembly.kvlasm");
    struct Case {
        const char* what;
        std::wstring file1, config1, file2, config2;
        LONG options;
        LONG expected;
    };
    // Configuration names match without regard to letter case: "Default" and "default" on one file
    // count as the same configuration. With both names empty, the same file answers a different
    // code.
    const Case cases[] = {
        {"options 4 are refused before opening", bracket, L"", second, L"", 4, dnErrOptions},
        {"options -1 are refused before opening", bracket, L"", second, L"", -1, dnErrOptions},
        {"the same file twice, no configuration", bracket, L"", bracket, L"", 2, dnErrSameFileNoConfig},
        {"the same file and configuration", bracket, L"Default", bracket, L"default", 2,
         dnErrSameFileAndConfig},
        {"the same file through a link", link, L"", bracket, L"", 2, dnErrSameFileNoConfig},
        // Letter case counts on this file system: another spelling is another (missing) file.
        {"the name in capitals", bracket, L"Default", Example("BRACKET.kvlprt"), L"Default", 2, dnErrFile2},
        {"an empty first file", L"", L"", second, L"", 2, dnErrFile1},
        {"a missing first file", missing, L"", second, L"", 2, dnErrFile1},
        {"a missing second file", bracket, L"", missing, L"", 2, dnErrFile2},
        {"an open assembly's bare name", L"bracket-assembly", L"", bracket, L"", 2, dnErrNotPart},
        {"a configuration the part lacks", bracket, L"Heavy", second, L"", 2, dnErrConfiguration1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Compare(c.file1, c.config1, c.file2, c.config2, c.options, report), c.expected);
        EXPECT_FALSE(dnfdfKvAPI::IsVoziRadoRunning()) << "a refused run leaves no comparison";
    }
    // Close also reports through its output value: with nothing to end it still returns S_OK and
    // answers dnErrNotRunning.
    LONG closed = -1;
    ASSERT_EQ(Tool()->Close(&closed), S_OK);
    EXPECT_EQ(closed, dnErrNotRunning);
}

TEST_F(FeatureCompareAutomation, OptionsZeroWriteTheReportAndTheSamePathWithoutOverwriteIsRefused) {
    ASSERT_NE(Tool(), nullptr);
    // The report argument names a folder, which the run creates; the page lies below it in
    // dnReport.
    const std::wstring report = (folder_ / "bracket-features").wstring();
    EXPECT_EQ(
        Compare(Example("bracket.kvlprt"), L"Default", Example("bracket-v2.kvlprt"), L"Default", 0, report),
        dnErrNone);
    EXPECT_TRUE(fs::exists(folder_ / "bracket-features" / "dnReport" / "details.htm"));
    // Without a pane the comparison still stays current until Close, so its counts and its set can
    // be read here.
    EXPECT_EQ(dnfdfKvAPI::GetDoc2NumUniqueFeats(), 1);
    EXPECT_EQ(g_pFDFApp->GetCurrentDiffSet()->GetResultDlg(), nullptr) << "options 0 show no pane";
    LONG closed = -1;
    ASSERT_EQ(Tool()->Close(&closed), S_OK);
    EXPECT_EQ(closed, dnErrNone);
    // Same report path as the first run, whose folder is still there, now with overwrite off.
    EXPECT_EQ(Compare(Example("bracket.kvlprt"), L"Default", Example("bracket-v2.kvlprt"), L"Default", 2,
                      report, false),
              dnErrReportExists);
    // Close ended the first comparison above, so the one running here was made by the call that
    // was then refused for its report.
    EXPECT_TRUE(dnfdfKvAPI::IsVoziRadoRunning()) << "the comparison stays current";
    // Paths that give the report no name of its own. For the empty name, folder_ / name already
    // ends in a separator and one more is added, so nothing follows the last one. Overwrite is on
    // here, so the refusal cannot come from an existing folder.
    for (const wchar_t* name : {L".", L"..", L""}) {
        SCOPED_TRACE(kv::ToUtf8(name));
        EXPECT_EQ(Compare(Example("bracket.kvlprt"), L"Default", Example("bracket-v2.kvlprt"), L"Default", 2,
                          (folder_ / name).wstring() + (std::wstring(name).empty() ? L"/" : L"")),
                  dnErrReportName);
    }
    // A report page that cannot be written answers the report's code, and no package is made
    // from what was written.
    fs::create_directories(folder_ / "blocked" / "dnReport" / "details.htm");
    LONG result = -1;
    // Called directly because Compare() passes 0 for the flag before overwrite, and this case
    // needs both flags true.
    ASSERT_EQ(Tool()->CompareFeatures2(Text(Example("bracket.kvlprt")), Text(L"Default"),
                                       Text(Example("bracket-v2.kvlprt")), Text(L"Default"), 2,
                                       Text((folder_ / "blocked").wstring()), -1, -1, &result),
              S_OK);
    // Overwrite lets the run accept the existing "blocked" folder, so the failure comes from the
    // page: a directory already has the name details.htm.
    EXPECT_EQ(result, dnErrReportFolder);
    // The set is still current after the failed report, so both documents can be checked for the
    // package.
    dnfdfDiffSet* set = g_pFDFApp->GetCurrentDiffSet();
    ASSERT_NE(set, nullptr);
    for (dnfdfDoc* doc : {set->GetDocument1(), set->GetDocument2()})
        EXPECT_FALSE(doc->HasBinderAttachment(L"blocked.ruz"));
}

TEST_F(FeatureCompareAutomation, AStepModelIsImportedAsAPartAndCompared) {
    ASSERT_NE(Tool(), nullptr);
    const fs::path step = folder_ / "bracket.stp";
    // The model is written from the bracket example, so the imported part has real geometry to
    // compare with the second bracket.
    ASSERT_TRUE(kv::host::WriteStepFile(kv::host::BracketExample(), step.wstring(), nullptr));
    // The imported side gets an empty configuration name. Success, where the assembly was refused
    // as no part, shows that the import was accepted as one.
    EXPECT_EQ(Compare(step.wstring(), L"", Example("bracket-v2.kvlprt"), L"Default", 2,
                      (folder_ / "step-features").wstring()),
              dnErrNone);
    EXPECT_TRUE(fs::exists(folder_ / "step-features" / "dnReport" / "details.htm"));
    LONG closed = -1;
    ASSERT_EQ(Tool()->Close(&closed), S_OK);
    EXPECT_EQ(closed, dnErrNone);
}

TEST_F(FeatureCompareAutomation, TheLightConfigurationIsComparedOnATemporaryCopyDeletedAtTheEnd) {
    ASSERT_NE(Tool(), nullptr);
    const std::wstring bracket = Example("bracket.kvlprt");
    OpenFile(ExamplesFolder() / "bracket.kvlprt", L"Default");
    // One file may be given twice when the configurations differ; only an equal pair, or two empty
    // names, is refused.
    EXPECT_EQ(Compare(bracket, L"Default", bracket, L"Light", 2, (folder_ / "light").wstring()), dnErrNone);
    dnfdfDiffSet* set = g_pFDFApp->GetCurrentDiffSet();
    ASSERT_NE(set, nullptr);
    dnfdfDoc* copy = set->GetDocument2();
    // Copied out now, because Close ends the comparison this document belongs to and the path is
    // needed afterwards.
    const fs::path copyPath = copy->GetPathName().GetString();
    // "bracket_Light.kvlprt", or with "_n" before the extension when a copy of that name exists.
    EXPECT_EQ(copyPath.filename().string().rfind("bracket_Light", 0), 0u) << copyPath;
    EXPECT_EQ(copyPath.extension(), ".kvlprt");
    // GetPathName gives the file really open, the temporary copy, while GetPathText gives the path
    // shown to the user.
    EXPECT_EQ(std::wstring(copy->GetPathText().GetString()), bracket) << "the copy is labelled by the file";
    EXPECT_TRUE(fs::exists(copyPath));
    // One match among the first document's modified features is enough; other modified features do
    // not matter.
    bool lighteningModified = false;
    for (int i = 0; i < set->GetDocument1()->ModifiedFeatures().GetSize(); ++i)
        lighteningModified |=
            dnAt(set->GetDocument1()->ModifiedFeatures(), i)->GetName() == L"Lightening Cut";
    EXPECT_TRUE(lighteningModified) << "the cut is suppressed in one configuration only";
    LONG closed = -1;
    ASSERT_EQ(Tool()->Close(&closed), S_OK);
    EXPECT_FALSE(fs::exists(copyPath)) << "the temporary copy is deleted at the end";
}

// Asks for the object directly and not through Tool(), whose stored reference would keep it alive
// and hide the last release.
TEST_F(FeatureCompareAutomation, GetToolObjectTwiceGivesOneObjectThatLivesWhileAScriptHoldsIt) {
    EXPECT_FALSE(dnfdfHasAutomationObject());
    kv::ComPtr<IDispatch> first, second;
    ASSERT_EQ(dnfdfGetToolObject1(host_.Get(), first.GetAddressOf()), S_OK);
    ASSERT_EQ(dnfdfGetToolObject1(host_.Get(), second.GetAddressOf()), S_OK);
    // Both requests return the same object, but each adds a reference, so dropping the first
    // leaves the second valid.
    EXPECT_EQ(first.Get(), second.Get());
    first = nullptr;
    EXPECT_TRUE(dnfdfHasAutomationObject()) << "a script still holds it";
    second = nullptr;
    EXPECT_FALSE(dnfdfHasAutomationObject()) << "the last release frees it";
    // The next request makes a new one.
    ASSERT_EQ(dnfdfGetToolObject1(host_.Get(), first.GetAddressOf()), S_OK);
    // first is local, so it lets go of the object when the test body ends, before TearDown ends
    // the application.
    EXPECT_TRUE(dnfdfHasAutomationObject());
}

// ---- the recorded command ---------------------------------------------------------------------

TEST_F(FeatureCompareAutomation, TheRecordedCommandQuotesItsTextsAndReplaysInKelvane) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc1 = OpenFile(ExamplesFolder() / "bracket.kvlprt", L"Default");
    kv::ComPtr<IModelDoc2> doc2 = OpenFile(ExamplesFolder() / "bracket-v2.kvlprt", L"Default");
    dnfdfDiffSet* set = nullptr;
    dnError_e error = dnErrNone;
    // Compares without the automation object; set is an output and stays null if no comparison was
    // made.
    dnfdfKvAPI::PerformDiff(doc1.Get(), doc2.Get(), set, false, false, error);
    ASSERT_NE(set, nullptr);
    // The name given here is the variable the recorded line calls, so the replay macro below has
    // to define a variable of the same name.
    dnMacrokvDimObject object(dnkvMacroObject, L"kvUtilCompFeat");
    // No paths or configurations are passed in: the command reads them from the current
    // comparison, which must therefore exist already.
    dnfdfkvCmdCompareFeatures command(&object);
    const std::wstring base = (ExamplesFolder() / "bracket").wstring();
    // The match is exact, down to the two blanks before the options and those around False and
    // True. The default report path is the first part's without its extension: bracket.kvlprt
    // gives bracket.
    EXPECT_EQ(std::wstring(command.GetText().GetString()),
              L"longstatus = kvUtilCompFeat.CompareFeatures2(\"" + Example("bracket.kvlprt") +
                  L"\", \"Default\", \"" + Example("bracket-v2.kvlprt") + L"\", \"Default\",  2, \"" + base +
                  L"\", False , True )");
    // A quote inside a text is doubled, as Basic strings need: a"b is written as "a""b".
    // Undoubled, it would end the argument early.
    command.m_configuration2 = L"a\"b";
    // Points the report at the test's folder, away from the examples.
    command.SetReportPath((folder_ / "replayed").wstring().c_str());
    const CString line = command.GetText();
    EXPECT_NE(line.Find(L"\"a\"\"b\""), -1) << kv::ToUtf8(line.GetString());

    // Replayed with the suite loaded from the build: the quote stays inside its argument, so the
    // call runs and answers that configuration's failure. This session's comparison ends first,
    // as it would before a replay: it holds the tool's running flag.
    dnfdfKvAPI::Clean(set, error);
    const fs::path macro = folder_ / "replay.kvb";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before kelvane reads it.
    std::ofstream(macro) << "Dim longstatus As Long\n"
                         << "loaded = kvApp.LoadAddIn(\"" << KV_BIN_DIR << "/AddinHub.so\")\n"
                         << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                         << "Set kvUtilCompFeat = kvUtil.CompareFeature\n"
                         << kv::ToUtf8(line.GetString()) << "\n"
                         << "Debug.Print longstatus\n";
    auto [code, output] = RunMacro(macro);
    // The failed comparison is only a value in longstatus, so the macro itself ends normally and
    // prints that code.
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(output, "6010\n");
}

TEST_F(FeatureCompareAutomation, AnInteractiveRunRecordsItsCallWhichReplaysInKelvane) {
    // Works on copies because the report is written beside the first part, which should be the
    // test's folder.
    for (const char* name : {"bracket.kvlprt", "bracket-v2.kvlprt"})
        fs::copy_file(ExamplesFolder() / name, folder_ / name);
    ASSERT_TRUE(Start());
    // The result pane goes into the window the caller gives, as Compare Documents does.
    CWnd parent;
    parent.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 600, nullptr, nullptr);
    g_pFDFApp->SetParentWnd(&parent);
    const CString path1 = (folder_ / "bracket.kvlprt").wstring().c_str();
    const CString path2 = (folder_ / "bracket-v2.kvlprt").wstring().c_str();
    CFDFOpenPartFilesDlg dialog(nullptr, L"bracket.kvlprt", L"bracket-v2.kvlprt", path1, path2, L"Default",
                                L"Default");
    int status = 0;
    // Two separate answers: the return value says whether the run worked, and status says what it
    // found.
    ASSERT_EQ(dialog.RunSilent(status), dnErrNone);
    ASSERT_EQ(status, dnfdfStatusDifferent);
    dnfdfDiffSet* set = g_pFDFApp->GetCurrentDiffSet();
    ASSERT_TRUE(set && set->GetResultDlg());
    // The replay must find what this run found: its report's summary rows carry these counts.
    std::vector<std::string> summary;
    {
        dnResLoader scope;
        // Each row pairs the id of a format text with the counts of both parts, and is formatted
        // the way the report writes its summary rows.
        const struct {
            UINT text;
            int part1, part2;
        } rows[] = {
            {393, set->GetDocument1()->GetNumUniqueFeats(), set->GetDocument2()->GetNumUniqueFeats()},
            {392, set->GetDocument1()->GetNumModifiedFeats(), set->GetDocument2()->GetNumModifiedFeats()},
        };
        for (const auto& row : rows) {
            CString format;
            ASSERT_TRUE(format.LoadString(row.text));
            summary.push_back(kv::ToUtf8(
                dnReportElement::MakeDataRow(fdf::FormatCounts(format, row.part1, row.part2)).GetString()));
        }
        // With all counts at zero, matching rows would not show that the replay found the same
        // differences.
        ASSERT_GT(set->GetDocument2()->GetNumUniqueFeats() + set->GetDocument1()->GetNumModifiedFeats(), 0);
    }
    // The counts above are read before this, since closing the pane ends the comparison that holds
    // them.
    set->GetResultDlg()->ClosePane();
    // An interactive run records options 2 and a report folder beside the first part, with its
    // name: folder_/bracket.
    const std::wstring expected = L"longstatus = kvUtilCompFeat.CompareFeatures2(\"" + std::wstring(path1) +
                                  L"\", \"Default\", \"" + std::wstring(path2) + L"\", \"Default\",  2, \"" +
                                  (folder_ / "bracket").wstring() + L"\", False , True )";
    const std::vector<std::wstring>& lines = JournalLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << kv::ToUtf8(expected);

    // The journal replays in kelvane with the suite loaded from the build: the same comparison,
    // whose report lands beside the first part.
    const fs::path macro = folder_ / "replay.kvb";
    ASSERT_TRUE(host_->MacroJournal().Save(macro.wstring()));
    std::ifstream in(macro);
    std::stringstream text;
    text << in.rdbuf();
    std::string replay = text.str();
    // The last "End Sub" is searched, and the print goes in before it, so it runs after the
    // recorded call.
    const size_t end = replay.rfind("End Sub");
    ASSERT_NE(end, std::string::npos);
    replay.insert(end, "Debug.Print longstatus\n");
    // Position just past the line that holds "Sub main", so the suite is loaded before the
    // recorded lines use it. This insertion comes second: done first, it would shift the text and
    // leave end pointing at the wrong place.
    const size_t start = replay.find('\n', replay.find("Sub main")) + 1;
    replay.insert(start, std::string("loaded = kvApp.LoadAddIn(\"") + KV_BIN_DIR + "/AddinHub.so\")\n");
    std::ofstream(macro, std::ios::trunc) << replay;
    auto [code, output] = RunMacro(macro);
    EXPECT_EQ(code, 0) << output << replay;
    EXPECT_EQ(output, "0\n") << replay;
    // An absent value means the page could not be read. The bytes are decoded and turned into
    // UTF-8, the form the summary rows were stored in.
    const std::optional<std::string> page =
        kv::text::ReadBytes((folder_ / "bracket" / "dnReport" / "details.htm").wstring());
    ASSERT_TRUE(page) << "the replay writes its report";
    const std::string html = kv::ToUtf8(kv::text::Decode(*page));
    for (const std::string& row : summary)
        EXPECT_NE(html.find(row), std::string::npos) << row << "\n" << html;
    // parent is local while the application lives until TearDown, so the application must drop its
    // pointer before the window is destroyed.
    g_pFDFApp->SetParentWnd(nullptr);
    parent.DestroyWindow();
    kv::wnd::ResetForTests();
}

TEST_F(FeatureCompareAutomation, TheExampleMacroComparesTheBracketsAndWritesTheReport) {
    const fs::path examples = folder_ / "examples";
    // The macro's report goes below "reports", so that folder is made beforehand next to the
    // copied parts.
    fs::create_directories(examples / "reports");
    for (const char* name : {"bracket.kvlprt", "bracket-v2.kvlprt"})
        fs::copy_file(ExamplesFolder() / name, examples / name);
    std::ifstream in(fs::path(KV_SOURCE_DIR) / "examples" / "compare-bracket.kvb");
    std::stringstream text;
    text << in.rdbuf();
    std::string macro = text.str();
    // The macro loads the suite from the installation folder, kelvane's; in this test program that
    // is the test folder, so the suite is named by its place in the build.
    const std::string relative = "\"AddinHub.dll\"";
    const size_t at = macro.find(relative);
    // If the macro no longer names the library this way, the test stops here and does not go on
    // with an unchanged macro.
    ASSERT_NE(at, std::string::npos);
    macro.replace(at, relative.size(), std::string("\"") + KV_BIN_DIR + "/AddinHub.so\"");
    std::ofstream(examples / "compare-bracket.kvb") << macro;
    // The working directory belongs to the whole process, which kelvane shares, so it is put back
    // straight after the run for the tests that follow.
    const fs::path previous = fs::current_path();
    fs::current_path(examples);
    auto [code, output] = RunMacro(examples / "compare-bracket.kvb");
    fs::current_path(previous);
    EXPECT_EQ(code, 0) << output;
    // Only looks for this text, so the example may print other lines too.
    EXPECT_NE(output.find("Compare Features: 0"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(examples / "reports" / "bracket-features" / "dnReport" / "details.htm"));
}

TEST_F(FeatureCompareAutomation, AScriptsCloseEndsThePaneItsRunShowedAndFreesTheSuite) {
    for (const char* name : {"bracket.kvlprt", "bracket-v2.kvlprt"})
        fs::copy_file(ExamplesFolder() / name, folder_ / name);
    // Ends with a comma and a blank, so each call below only has to add its options and what
    // follows them.
    const std::string pair = "\"" + (folder_ / "bracket.kvlprt").string() + "\", \"Default\", \"" +
                             (folder_ / "bracket-v2.kvlprt").string() + "\", \"Default\", ";
    const fs::path macro = folder_ / "shown.kvb";
    // Options 1 and 3 show the pane; each Close ends it, so the next run and the other tools
    // find the suite free. A second Close has no comparison left.
    std::ofstream(macro) << "loaded = kvApp.LoadAddIn(\"" << KV_BIN_DIR << "/AddinHub.so\")\n"
                         << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                         << "Set f = kvUtil.CompareFeature\n"
                         << "Debug.Print f.CompareFeatures2(" << pair << "1, \"" << (folder_ / "r1").string()
                         << "\", False, True), f.Close()\n"
                         << "Debug.Print f.CompareFeatures2(" << pair << "3, \"" << (folder_ / "r3").string()
                         << "\", False, True), f.Close(), f.Close()\n"
                         << "Set g = kvUtil.CompareGeometry\n"
                         << "Debug.Print g.CompareGeometry2(" << pair << "0, 2, \""
                         << (folder_ / "g").string() << "\", False, True), g.Close()\n";
    auto [code, output] = RunMacro(macro);
    EXPECT_EQ(code, 0) << output;
    // One line for each Debug.Print, values separated by a blank: run and Close succeed for
    // options 1, then the same for options 3 with a second Close finding nothing, then the
    // geometry run and its Close.
    EXPECT_EQ(output, "0 0\n0 0 " + std::to_string(dnErrNotRunning) + "\n0 0\n");
    EXPECT_TRUE(fs::exists(folder_ / "r3" / "dnReport" / "details.htm"));

    // The user ends the pane in their turn, by Escape or by closing it: the comparison ends
    // with it, so Close finds none and the next run is not refused.
    const fs::path answers = folder_ / "answers.json";
    // One answer for each of the two runs below, in order: the first pane gets Escape, the second
    // is closed.
    std::ofstream(answers)
        << R"([{"kind": "dialog", "caption": "Compare Features", "actions": [["key", "VK_ESCAPE"]]},
                                  {"kind": "dialog", "caption": "Compare Features", "actions": [["close"]]}])";
    std::ofstream(macro, std::ios::trunc)
        << "loaded = kvApp.LoadAddIn(\"" << KV_BIN_DIR << "/AddinHub.so\")\n"
        << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
        << "Set f = kvUtil.CompareFeature\n"
        << "shown = f.CompareFeatures2(" << pair << "1, \"" << (folder_ / "r1").string()
        << "\", False, True)\n"
        << "Debug.Print shown, f.Close()\n"
        << "shown = f.CompareFeatures2(" << pair << "1, \"" << (folder_ / "r1").string()
        << "\", False, True)\n"
        << "Debug.Print shown, f.Close()\n";
    // RunMacro takes no further arguments, so kelvane is called directly to pass the answers file.
    // Its error text is kept apart here and only explains a failure.
    std::ostringstream out, error;
    EXPECT_EQ(kv::host::RunKelvane({"--ui-script", answers.string(), "run", macro.string()}, out, error), 0)
        << error.str();
    // Both runs must print the same line: the comparison succeeded, and Close found nothing left
    // to end.
    const std::string closed = "0 " + std::to_string(dnErrNotRunning) + "\n";
    EXPECT_EQ(out.str(), closed + closed) << error.str();
}

// ---- settings and messages ------------------------------------------------------------------------

TEST_F(FeatureCompareAutomation, AFirstStartHasTheDefaultsAndTheMessageMapItsTexts) {
    ASSERT_TRUE(Start());
    // Starts with a text that is no default, so a read that leaves the output untouched is
    // noticed.
    CString views = L"unset";
    dnfdfKvAPI::GetValue(L"ViewIDList", views, dnfdfKvAPI::GetfdfSettingsKey());
    EXPECT_EQ(views, L"7,9,8,");
    unsigned long changed = 0;
    dnfdfKvAPI::GetValue(L"ChangedFeatureColor", changed, dnfdfKvAPI::GetfdfSettingsKey());
    EXPECT_EQ(changed, 0x80FFFFul);
    CSettingsKey* common = dnfdfKvAPI::GetfdfCommonSettingsKey();
    int unit = -1;
    // Saves the default 0 first. Then 2 is set in memory only and read back as 2, and restoring
    // from the registry brings back 0.
    dnfdfKvAPI::SaveValuesToRegistry(common);
    dnfdfKvAPI::SetValue(L"LenUnit", 2, common);
    dnfdfKvAPI::GetValue(L"LenUnit", unit, common);
    EXPECT_EQ(unit, 2);
    dnfdfKvAPI::RestoreValFromRegistry(common);
    dnfdfKvAPI::GetValue(L"LenUnit", unit, common);
    EXPECT_EQ(unit, 0) << "set values reach the registry only when saved";
    double notDouble = 1.5;
    dnfdfKvAPI::GetValue(L"LenUnit", notDouble, common);
    EXPECT_EQ(notDouble, 1.5) << "a value of another kind leaves the output alone";

    dnMessageMap* messages = reinterpret_cast<dnMessageMap*>(g_pFDFApp->GetMessageMap());
    // Reads the expected text from the resources by id, so the map is checked against the library
    // and not against texts copied into the test.
    auto resource = [](UINT id) {
        dnResLoader scope;
        CString text;
        text.LoadString(id);
        return text;
    };
    struct Pair {
        int message;
        UINT resource; ///< 0: no text
    };
    // Message ids and resource ids are separate numberings: message 29 has the text of resource
    // 31. Message 145 has no text and must give an empty string.
    for (const Pair& pair : {Pair{29, 31}, Pair{1302, 151}, Pair{521, 676}, Pair{145, 0}}) {
        SCOPED_TRACE(pair.message);
        EXPECT_EQ(messages->GetText(pair.message), pair.resource ? resource(pair.resource) : CString());
        if (pair.resource) {
            // Two texts that both failed to load would be empty and compare equal, so the text
            // must also not be empty.
            EXPECT_FALSE(messages->GetText(pair.message).IsEmpty());
        }
    }
    EXPECT_TRUE(g_pFDFApp->GetMessageMap()->Fill()) << "the shipped library holds every text";

    // After the host ends, the tool key holds every value.
    dnfdfApp* app = g_pFDFApp;
    // Cleared so that TearDown does not notify the same application a second time.
    g_pFDFApp = nullptr;
    app->OnAppDestroyNotify();
    dnfdfKvSettings reread;
    // Blanks the value in this separate settings object first, so what is read below can only come
    // from LoadValues.
    reread.SetStringValue(L"ViewIDList", L"");
    reread.LoadValues();
    CString stored;
    reread.GetStringValue(L"ViewIDList", stored);
    EXPECT_EQ(stored, L"7,9,8,");
}

// ---- the control -------------------------------------------------------------------------------

constexpr IID kControlEvents = {0x61D8E354, 0x8280, 0x43DF, {0x8C, 0x5C, 0x76, 0x3F, 0xAB, 0xCA, 0xB0, 0x0D}};

TEST_F(FeatureCompareAutomation, TheControlIsMadeByItsProgIdAndEscapeEndsTheRun) {
    HMODULE module = LoadLibraryW((kv::FromUtf8(KV_BIN_DIR) + L"/FeatureCompareCtl.so").c_str());
    ASSERT_NE(module, nullptr);
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    ASSERT_TRUE(registerServer);
    // Registration has to come before CreateControl, which finds the control by its ProgID.
    ASSERT_EQ(registerServer(), S_OK);
    EXPECT_NE(GetProcAddress(module, "GetToolObject1"), nullptr);
    // GetProcAddress takes an ordinal in place of the name pointer, so this checks that ordinal 1
    // and the name lead to the same function.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(1)), GetProcAddress(module, "GetToolObject1"));

    CWnd pane;
    pane.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 600, nullptr, nullptr);
    kv::ComPtr<IUnknown> control;
    HWND window = nullptr;
    ASSERT_EQ(kv::com::CreateControl(L"FEATURECOMPARECTL.FeatureCompareCtlCtrl.34", pane.m_hWnd,
                                     CRect(0, 0, 300, 500), &control, &window),
              S_OK);
    kv::ComPtr<kv::com::testing::RecordingSink> sink;
    // Attach takes over the reference the new sink starts with; adding another would leak it.
    sink.Attach(new kv::com::testing::RecordingSink(kControlEvents));
    DWORD cookie = 0;
    // TRUE makes the connection hold a reference to the sink, so AfxConnectionUnadvise below must
    // be given TRUE as well to release it.
    ASSERT_TRUE(AfxConnectionAdvise(control.Get(), kControlEvents, sink.Get(), TRUE, &cookie));
    kv::wnd::Key(window, VK_ESCAPE);
    // Comparing the whole list demands exactly one event, without arguments.
    EXPECT_EQ(sink->calls, std::vector<std::string>{"1()"}) << "Escape before StartVoziRado ends the run";
    // Undone in reverse order: the sink is disconnected while the control exists, and the control
    // is released before the window that hosts it.
    AfxConnectionUnadvise(control.Get(), kControlEvents, sink.Get(), TRUE, cookie);
    control = nullptr;
    pane.DestroyWindow();
    kv::wnd::ResetForTests();
}

} // namespace
} // namespace featurecompare_test
