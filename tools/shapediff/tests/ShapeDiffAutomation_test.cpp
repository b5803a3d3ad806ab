// The exported interface and the automation object: the result codes of scripted comparisons,
// saving the volume results, closing, the tolerance exports, and the recorded comparison line,
// which replays in kelvane with the suite loaded from the build.
#include "tools/shapediff/tests/ShapeDiffFixture.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvGraphicsView.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IModelView.h"
#include "host/app/KelvaneCommand.h"
#include "host/files/DocumentFile.h"
#include "host/model/Document.h"
#include "host/model/DocumentData.h"
#include "journal/JournalManager.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/base/Utf.h"
#include "platform/com/ComError.h"
#include "platform/com/DispArgs.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/GdfVolumeEngine.h"
#include "tools/shapediff/dngdfKvAPI.h"
#include "tools/shapediff/dngdfProgress.h"
#include "tools/shapediff/dngdfkvInterface.h"
#include "tools/shapediff/gdfSmallDialogs.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace shapediff_test {
namespace {

using kv::testing::Text;

// Runs the macro inside the test process and gives back the exit code and the text. Standard
// output comes first with the error output after it, so a test that compares the whole text also
// notices an unexpected error message.
std::pair<int, std::string> RunMacro(const fs::path& macro) {
    std::ostringstream out, error;
    const int code = kv::host::RunKelvane({"run", macro.string()}, out, error);
    return {code, out.str() + error.str()};
}

// A file that cannot be opened gives an empty text and no error, so a caller that needs the file
// has to check for that.
std::string ReadFile(const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Keeps one automation object for the length of a test, so the comparison that one call leaves
// open is there for the next call to save or close. The helpers check that the COM call itself
// succeeded and hand back the tool's own result code, which each test then judges.
class ShapeDiffAutomation : public ShapeDiffTest {
protected:
    // The object is fetched at the first call and kept. It is null when the tool cannot be
    // reached, and the helpers below use it without looking, so a test asserts that it is there
    // before it calls them.
    ICompareGeometry* Tool() {
        if (tool_)
            return tool_.Get();
        kv::ComPtr<IDispatch> dispatch;
        if (FAILED(dngdfGetToolObject2(host_.Get(), dispatch.GetAddressOf())) || !dispatch)
            return nullptr;
        // QueryInterface adds a reference of its own, so the object stays alive in `tool_` when
        // `dispatch` goes out of scope.
        dispatch->QueryInterface(IID_ICompareGeometry, reinterpret_cast<void**>(tool_.GetAddressOf()));
        return tool_.Get();
    }
    LONG Compare(const fs::path& a, const std::wstring& configA, const fs::path& b,
                 const std::wstring& configB, LONG operation, LONG options = 2) {
        // The result starts at -1, so a call that writes nothing does not come back as 0. The 0
        // and -1 passed just before it are automation booleans, false and true.
        LONG result = -1;
        EXPECT_EQ(Tool()->CompareGeometry2(Text(a.wstring()), Text(configA), Text(b.wstring()), Text(configB),
                                           operation, options, Text((folder_ / "report").wstring()), 0, -1,
                                           &result),
                  S_OK);
        return result;
    }
    LONG Close() {
        LONG result = -1;
        EXPECT_EQ(Tool()->Close(&result), S_OK);
        return result;
    }
    LONG SaveVolumes(const fs::path& path) {
        LONG result = -1;
        EXPECT_EQ(Tool()->SaveCompareVolumeResults(Text(path.wstring()), &result), S_OK);
        return result;
    }
    void TearDown() override {
        // The fixture's members are destroyed only after TearDown has returned. Without this line
        // the object would still be held while the base class cleans up.
        tool_ = nullptr;
        ShapeDiffTest::TearDown();
    }
    fs::path Example(const char* name) const { return ExamplesFolder() / name; }

    kv::ComPtr<ICompareGeometry> tool_;
};

TEST_F(ShapeDiffAutomation, GetToolObjectTwiceGivesOneObjectThatLivesWhileAScriptHoldsIt) {
    EXPECT_FALSE(dngdfHasAutomationObject());
    kv::ComPtr<IDispatch> first, second;
    ASSERT_EQ(dngdfGetToolObject2(host_.Get(), first.GetAddressOf()), S_OK);
    ASSERT_EQ(dngdfGetToolObject2(host_.Get(), second.GetAddressOf()), S_OK);
    // Both calls give the same pointer, each with its own reference, so it takes two releases to
    // free the object.
    EXPECT_EQ(first.Get(), second.Get());
    first = nullptr;
    EXPECT_TRUE(dngdfHasAutomationObject()) << "a script still holds it";
    second = nullptr;
    EXPECT_FALSE(dngdfHasAutomationObject()) << "the last release frees it";
}

TEST_F(ShapeDiffAutomation, TheTolerancesAreMinusOneBeforeTheToolStartsAndStoredAfter) {
    // -1.0 is the answer while no tool is running, so a caller has to test for it before using the
    // number as a tolerance.
    EXPECT_EQ(dngdfGetPositionTol(), -1.0);
    EXPECT_EQ(dngdfGetAngularTol(), -1.0);
    dngdfSetPositionTol(2e-4); // without the tool: nothing to set
    ASSERT_TRUE(Start());
    // The default of 1e-4 shows that the 2e-4 set before the start was not kept for later.
    EXPECT_DOUBLE_EQ(dngdfGetPositionTol(), 1e-4);
    dngdfSetPositionTol(2e-4);
    dngdfSetAngularTol(1e-7);
    // Written to the registry: reading the key again keeps them.
    dngdfKvAPI::RestoreValFromRegistry(dngdfKvAPI::GetCBodyDiffSettings());
    EXPECT_DOUBLE_EQ(dngdfGetPositionTol(), 2e-4);
    EXPECT_DOUBLE_EQ(dngdfGetAngularTol(), 1e-7);
}

TEST_F(ShapeDiffAutomation, APartAgainstAnAssemblyLeavesNoPrivateFolderBehind) {
    if (!fs::exists(Example("bracket-assembly.kvlasm")))
        GTEST_SKIP() << "the built examples are missing";
    ASSERT_NE(Tool(), nullptr);
    // Collects the private folders by the start of their names: rfind with position 0 looks at the
    // beginning only. Comparing the sets from before and after a run keeps folders that were
    // already there from counting.
    auto folders = [] {
        std::set<std::string> found;
        const fs::path temp = kv::ToUtf8(kv::fs::TempFolder());
        for (const auto& entry : fs::directory_iterator(temp))
            if (entry.path().filename().string().rfind("AssembVolDiff_", 0) == 0)
                found.insert(entry.path().string());
        return found;
    };
    const std::set<std::string> before = folders();
    // A run that compares, and one whose arguments fail after the part was made (faces only).
    EXPECT_EQ(Compare(Example("bracket.kvlprt"), L"Default", Example("bracket-assembly.kvlasm"), L"", 1), 0);
    // The folder is already gone here, while the comparison is still open. It does not wait for
    // Close.
    EXPECT_EQ(folders(), before);
    EXPECT_EQ(Close(), 0);
    // The result is left unchecked here, as only the folders matter. The table of refused
    // arguments further down expects dnErrAssemblyFaces for faces only with an assembly.
    Compare(Example("bracket.kvlprt"), L"Default", Example("bracket-assembly.kvlasm"), L"", 0);
    Close();
    EXPECT_EQ(folders(), before);
}

TEST_F(ShapeDiffAutomation, AScriptedRunWhoseVolumesDoNotAddUpAnswersTheFailure) {
    ASSERT_NE(Tool(), nullptr);
    // The kernel loses the common volume and answers success.
    SetGdfResultHook([](long code, GdfBodyList* out) {
        // Only the intersection is emptied, and the other results stay as computed. Suppose a part
        // has a volume of 10 and shares 8 of it: the difference still gives 2, the common part now
        // gives 0, and the sum of 2 no longer matches the 10.
        if (code == kGdfIntersect)
            out->clear();
    });
    // All three start at -5, so a value that the call leaves unwritten can be recognised in the
    // output of a failed check.
    LONG face = -5, volume = -5, result = -5;
    const fs::path report = folder_ / "inconsistent";
    fs::create_directories(folder_);
    EXPECT_EQ(Tool()->CompareGeometry3(Text(Example("bracket.kvlprt").wstring()), Text(L"Light"),
                                       Text(Example("bracket-v2.kvlprt").wstring()), Text(L"Light"), 1, 2,
                                       Text(report.wstring()), 0, -1, &face, &volume, &result),
              S_OK);
    EXPECT_EQ(volume, kDiffFailed);
    // The report is written, but the asked-for comparison did not complete.
    EXPECT_EQ(result, dnErrNoWrapper);
    // The report says which results the kernel could not compute (its pages are UTF-16; the
    // texts looked for are ASCII).
    std::string page;
    // In UTF-16 each ASCII character has one zero byte, "A" being the bytes 41 and 00 in one order
    // or the other. Dropping the zeros leaves plain text that can be searched. A missing page ends
    // up as an empty text, which the assertion after the loop catches.
    for (char c : ReadFile(report / "dnReport" / "details.htm"))
        if (c != '\0')
            page += c;
    ASSERT_FALSE(page.empty());
    // Stays in scope for the whole loop, so the tool's resources are at hand while the texts are
    // loaded.
    dnResLoader resources;
    for (UINT id : {2828u, 2845u})
        EXPECT_NE(page.find(kv::ToUtf8(LPCWSTR(CAddInApp::LoadResourceText(id)))), std::string::npos) << id;
    Close();
    // The calls without statuses answer the same: nothing was made to save.
    EXPECT_EQ(Compare(Example("bracket.kvlprt"), L"Light", Example("bracket-v2.kvlprt"), L"Light", 1),
              dnErrNoWrapper);
    // The volume run did take place, so the code is that of a failed save. Without any run a save
    // with a good file name answers dnErrNoVolumeRun.
    EXPECT_EQ(SaveVolumes(folder_ / "none.kvlprt"), dnErrVolumeSaveFailed);
    Close();
    EXPECT_EQ(Tool()->CompareGeometry(Text(Example("bracket.kvlprt").wstring()),
                                      Text(Example("bracket-v2.kvlprt").wstring()), 2, 2,
                                      Text((folder_ / "plain").wstring()), &result),
              S_OK);
    EXPECT_EQ(result, dnErrNoWrapper);
    // The hook is set through a free function and does not belong to the fixture. Left in place,
    // it would go on emptying intersections in the tests that follow.
    SetGdfResultHook({});
    Close();
}

TEST_F(ShapeDiffAutomation, ARefusedRunLeavesBothStatusesNotRunOnEitherPath) {
    ASSERT_NE(Tool(), nullptr);
    // This file is not created, so the run is refused over its first document.
    const std::wstring missing = (folder_ / "none.kvlprt").wstring();
    const std::wstring other = Example("bracket-v2.kvlprt").wstring();
    LONG face = -5, volume = -5, result = -5;
    EXPECT_EQ(Tool()->CompareGeometry3(Text(missing), Text(L""), Text(other), Text(L""), 2, 2, Text(L""), 0,
                                       0, &face, &volume, &result),
              S_OK);
    EXPECT_EQ(result, dnErrGdfFile1);
    EXPECT_EQ(face, kDiffNotRun);
    EXPECT_EQ(volume, kDiffNotRun);
    // A script's late-bound call passes its own variables by reference.
    face = volume = -5;
    // The same refusal through IDispatch. The code arrives in `answer` here, where the direct call
    // wrote it through its last pointer, and the two statuses are again written through pointers.
    // They were set back to -5 first, so that values left from the direct call cannot pass for new
    // ones.
    VARIANT answer;
    ASSERT_EQ(kv::com::Invoke(Tool(), 3, DISPATCH_METHOD, &answer, missing, L"", other, L"", LONG(2), LONG(2),
                              L"", false, false, &face, &volume),
              S_OK);
    EXPECT_EQ(answer.lVal, dnErrGdfFile1);
    EXPECT_EQ(face, kDiffNotRun);
    EXPECT_EQ(volume, kDiffNotRun);
}

TEST_F(ShapeDiffAutomation, ArgumentsThatCannotRunAnswerTheirCodesAndCompareNothing) {
    ASSERT_NE(Tool(), nullptr);
    const fs::path a = Example("bracket.kvlprt"), b = Example("bracket-v2.kvlprt");
    // Each row has one thing wrong with it. Elsewhere in these tests the operations run from 0 to
    // 2 and the options from 0 to 3, so 3, 4 and -1 lie just outside what is accepted. The pair
    // "Default" and "default" shows that configuration names match whatever their letter case.
    const struct {
        const char* what;
        fs::path first;
        std::wstring configFirst;
        fs::path second;
        std::wstring configSecond;
        LONG operation, options, expected;
    } cases[] = {
        {"same path, no configuration", a, L"", a, L"", 2, 2, dnErrSameFileNoConfig},
        {"same path and configuration", a, L"Default", a, L"default", 2, 2, dnErrSameFileAndConfig},
        {"operation 3", a, L"", b, L"", 3, 2, dnErrOperation},
        {"options 4", a, L"", b, L"", 2, 4, dnErrGdfOptions},
        {"options -1", a, L"", b, L"", 2, -1, dnErrGdfOptions},
        {"missing file", folder_ / "none.kvlprt", L"", b, L"", 2, 2, dnErrGdfFile1},
        {"an assembly, faces only", a, L"", Example("bracket-assembly.kvlasm"), L"", 0, 2,
         dnErrAssemblyFaces},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Compare(c.first, c.configFirst, c.second, c.configSecond, c.operation, c.options),
                  c.expected)
            << c.what;
        // A refusal has to clear the running mark as well. If it stayed set, the tool would count
        // as busy although nothing was compared.
        EXPECT_FALSE(dngdfKvAPI::IsGeomDiffRunning()) << c.what;
    }
    // An assembly that edits one of its parts in context is refused before anything is compared.
    kv::ComPtr<IModelDoc2> assembly = OpenFile(Example("bracket-assembly.kvlasm"));
    // SetEditTarget belongs to the host's own document class and not to the interface, hence the
    // cast. It gives null for any other implementation, which the assertion catches.
    auto* document = dynamic_cast<kv::host::Document*>(assembly.Get());
    ASSERT_TRUE(document && document->SetEditTarget(L"spacer-1"));
    EXPECT_EQ(Compare(a, L"", Example("bracket-assembly.kvlasm"), L"", 1), dnErrEditingInContext);
    EXPECT_FALSE(dngdfKvAPI::IsGeomDiffRunning());
    // Ends the editing in context, so the state that caused the refusal does not stay with the
    // open assembly.
    ASSERT_TRUE(document->SetEditTarget(L""));
    EXPECT_FALSE(fs::exists(folder_ / "report")) << "no report for a refused run";
    EXPECT_EQ(Close(), dnErrNoComparison);
    EXPECT_EQ(SaveVolumes(""), dnErrNoFileName);
    // The path given here is usable, so the missing volume run is the reason for the refusal.
    EXPECT_EQ(dngdfKvAPI::SilentSaveVolDiff(true, (folder_ / "x.kvlprt").wstring().c_str()),
              dnErrNoVolumeRun);
}

TEST_F(ShapeDiffAutomation, APartWrittenWithoutConfigurationsIsComparedInTheHostsDefault) {
    ASSERT_NE(Tool(), nullptr);
    kv::host::DocumentData data;
    kv::host::FileError error;
    ASSERT_TRUE(kv::host::ReadDocumentFile(Example("bracket.kvlprt").wstring(), kv::host::DocumentKind::Part,
                                           &data, &error));
    // The list and the active name are cleared together, as a name without its entry would point
    // at nothing.
    data.configurations.clear();
    data.activeConfiguration.clear();
    const fs::path unconfigured = folder_ / "unconfigured.kvlprt";
    ASSERT_TRUE(kv::host::WriteDocumentFile(unconfigured.wstring(), data, &error));
    // The geometry is the same as in the example, so either way of asking has to give "identical".
    // Each round closes its comparison before the next one begins.
    for (const wchar_t* configuration : {L"", L"Default"}) {
        LONG face = -5, volume = -5, result = -5;
        EXPECT_EQ(Tool()->CompareGeometry3(Text(Example("bracket.kvlprt").wstring()), Text(L""),
                                           Text(unconfigured.wstring()), Text(configuration), 0, 2,
                                           Text((folder_ / "report").wstring()), 0, -1, &face, &volume,
                                           &result),
                  S_OK);
        EXPECT_EQ(result, dnErrNone) << kv::ToUtf8(configuration);
        EXPECT_EQ(face, kDiffIdentical) << kv::ToUtf8(configuration);
        EXPECT_EQ(Close(), dnErrNone);
    }
}

TEST_F(ShapeDiffAutomation, OptionsZeroWriteTheReportAndShowNoResult) {
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(Compare(Example("bracket.kvlprt"), L"", Example("bracket-v2.kvlprt"), L"", 0, 0), dnErrNone);
    EXPECT_TRUE(fs::exists(folder_ / "report" / "dnReport" / "details.htm"));
    // The application may be missing if the comparison did not start the tool. Testing the pointer
    // first turns that into a failed assertion instead of a crash.
    CDiffSet* set = m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->m_pResultWnd, nullptr) << "options 0 stand for 2: no result shown";
    EXPECT_EQ(Close(), dnErrNone);
}

TEST_F(ShapeDiffAutomation, AReportPageThatCannotBeWrittenAnswersTheReportsCodeAndIsNotPacked) {
    ASSERT_NE(Tool(), nullptr);
    // A folder is made under the very name the report page needs, so the page cannot be opened for
    // writing.
    fs::create_directories(folder_ / "report" / "dnReport" / "details.htm");
    LONG result = -1;
    // Called directly because Compare passes 0 for the argument after the report folder, where
    // this run passes -1.
    EXPECT_EQ(Tool()->CompareGeometry2(Text(Example("bracket.kvlprt").wstring()), Text(L""),
                                       Text(Example("bracket-v2.kvlprt").wstring()), Text(L""), 0, 2,
                                       Text((folder_ / "report").wstring()), -1, -1, &result),
              S_OK);
    EXPECT_EQ(result, dnErrReportFolder);
    CDiffSet* set = m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
    ASSERT_NE(set, nullptr);
    // The failed report still leaves a comparison open. A document pointer may be null here, which
    // counts as having nothing attached.
    for (CAddInDoc* doc : {set->m_pDocA, set->m_pDocB})
        EXPECT_FALSE(doc && doc->HasAttachedFile(L"report.ruz"));
    EXPECT_EQ(Close(), dnErrNone);
}

TEST_F(ShapeDiffAutomation, VolumeResultsAreSavedOnceAndNeverOverAnExistingFile) {
    ASSERT_NE(Tool(), nullptr);
    const fs::path a = Example("bracket.kvlprt"), b = Example("bracket-v2.kvlprt");
    ASSERT_EQ(Compare(a, L"Default", b, L"Default", 1), dnErrNone);
    EXPECT_EQ(dngdfKvAPI::GetVolumeDiffStatus(), kDiffCompared);
    {
        // The save question (dialog 159): F1 opens its help topic; Cancel and "Do not save" save
        // nothing.
        kv::ui::ScopedScript script;
        // The two entries answer two questions in this order: the first is met with F1 and then
        // Cancel, the second with "Do not save".
        script.dialog(CSaveVolDiffResults::kTemplateId).key(VK_F1).click(IDCANCEL);
        script.dialog(CSaveVolDiffResults::kTemplateId).click(CSaveVolDiffResults::kDoNotSave);
        dnDialogOptions_e answer = dnDialogNotShown;
        // Both refusals return dnErrNone, so the return value does not tell what the user chose.
        // The caller has to look at `answer` for that.
        EXPECT_EQ(dngdfKvAPI::ProposeSavingVolDiff(answer), dnErrNone);
        EXPECT_EQ(answer, dnDialogCancel);
        EXPECT_EQ(dngdfKvAPI::ProposeSavingVolDiff(answer), dnErrNone);
        EXPECT_EQ(answer, dnDialogDoNotSave);
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        ASSERT_FALSE(kv::ui::Requests().empty());
        // Each matching request adds 1, so the total also shows that F1 opened the topic once and
        // not twice.
        int helped = 0;
        for (const kv::ui::Request& request : kv::ui::Requests())
            helped += request.kind == kv::ui::Kind::Help && request.data == 1069;
        EXPECT_EQ(helped, 1);
        // Neither answer marks the results as saved, which leaves the silent save below free to do
        // it.
        EXPECT_EQ(m_pTheApp->GetCurrentDiffSet()->m_bResultsSaved, 0);
    }
    // Saved as features in the result document, which has no file to go to.
    EXPECT_EQ(dngdfKvAPI::SilentSaveVolDiff(true, CString()), dnErrNoFileName);
    // The call before this one answered dnErrNoFileName, yet it did make the features, and that
    // counts as the one save. A second attempt is turned away before the file name matters.
    EXPECT_EQ(dngdfKvAPI::SilentSaveVolDiff(true, CString()), dnErrVolumeSavedBefore);
    EXPECT_EQ(Close(), dnErrNone);
    EXPECT_EQ(Close(), dnErrNoComparison);

    const fs::path existing = folder_ / "taken.kvlprt";
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before the comparison starts.
    std::ofstream(existing) << "mine";
    // A new comparison starts unsaved, so the save that follows is judged by its file name and not
    // by the save made above.
    ASSERT_EQ(Compare(a, L"Default", b, L"Default", 1), dnErrNone);
    EXPECT_EQ(SaveVolumes(existing), dnErrFileExists);
    EXPECT_EQ(ReadFile(existing), "mine");
    const fs::path result = folder_ / "result";
    // Being refused over the existing file has already used up the save, just as a missing file
    // name did. Another name does not help within the same comparison.
    EXPECT_EQ(dngdfKvAPI::SilentSaveVolDiff(true, (result.wstring() + L".kvlprt").c_str()),
              dnErrVolumeSavedBefore);
    EXPECT_EQ(Close(), dnErrNone);
}

TEST_F(ShapeDiffAutomation, TheSilentSaveStopsTheSpinnerOfTheWindowItShows) {
    ASSERT_NE(Tool(), nullptr);
    ASSERT_EQ(Compare(Example("bracket.kvlprt"), L"Default", Example("bracket-v2.kvlprt"), L"Default", 1),
              dnErrNone);
    // The setting belongs to the whole tool, so the old value is kept and put back at the end of
    // the test.
    const bool visible = dngdfIsProgressVisible();
    dngdfSetProgressVisible(true);
    const fs::path saved = folder_ / "saved-results.kvlprt";
    {
        // A window the caller shows with its spinner turning: the save shares it, and stops and
        // clears the spinner before its own captions.
        std::optional<dnResLoader> resources(std::in_place); // the window's template
        dnMultiProgressIndicator outer(1);
        // The loader is needed only until the window has been made. It is released before the save
        // starts.
        resources.reset();
        dnMultiProgressDlg* window = dnMultiProgressIndicator::Current();
        ASSERT_NE(window, nullptr);
        window->SetSpinner(true);
        window->SetStepPercent(10);
        CWnd* spinner = window->GetDlgItem(dnMultiProgressDlg::kIdSpinner);
        ASSERT_NE(spinner, nullptr);
        CString text;
        // A turning spinner shows some text and a stopped one shows none, so the text tells the
        // two apart.
        spinner->GetWindowText(text);
        ASSERT_FALSE(text.IsEmpty()) << "turning";
        EXPECT_EQ(dngdfKvAPI::SilentSaveVolDiff(true, saved.wstring().c_str()), dnErrNone);
        spinner->GetWindowText(text);
        EXPECT_TRUE(text.IsEmpty());
        // SetSpinner answers with the state from before the call, so false means that the save had
        // already stopped it.
        EXPECT_FALSE(window->SetSpinner(false)) << "stopped";
    }
    // The scope above has ended by now, so the window was closed while progress was still set to
    // visible, the same as when it was made.
    dngdfSetProgressVisible(visible);
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(Close(), dnErrNone);
}

TEST_F(ShapeDiffAutomation, TheSaveQuestionLeavesTheResultsToCloseOrSavesThemIntoTheResultDocument) {
    ASSERT_NE(Tool(), nullptr);
    ASSERT_EQ(Compare(Example("bracket.kvlprt"), L"Default", Example("bracket-v2.kvlprt"), L"Default", 1),
              dnErrNone);
    CDiffSet* set = m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
    ASSERT_NE(set, nullptr);
    ASSERT_NE(set->m_pResultDoc, nullptr);
    // "Do not save" after a save records the results as not saved: they go with the comparison.
    struct Case {
        int button;
        dnDialogOptions_e answer;
        bool saved;
        int closes; ///< the result document is closed with the comparison: 1, 0, or -1 as before
    } cases[] = {{IDCANCEL, dnDialogCancel, false, -1},
                 {7, dnDialogDoNotSave, false, 1},
                 {IDOK, dnDialogSave, true, 0},
                 {7, dnDialogDoNotSave, false, 1}};
    // The rows share one comparison, so each starts from what the last one left. Cancel changes
    // nothing, button 7 marks the result document for closing, OK saves and takes that mark away,
    // and button 7 once more undoes both. Changing their order changes what is tested.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        kv::ui::ScopedScript script;
        script.strict();
        script.dialog(CSaveVolDiffResults::kTemplateId).click(c.button);
        dnDialogOptions_e answer = dnDialogNotShown;
        // Read before the question is asked, because the Cancel row expects the mark to be the
        // same afterwards.
        const int closedBefore = set->m_bCloseResultDoc != 0;
        // A save with no file to go to keeps the results as features of the result document.
        EXPECT_EQ(dngdfKvAPI::ProposeSavingVolDiff(answer), c.saved ? dnErrNoFileName : dnErrNone);
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(set->m_bResultsSaved != 0, c.saved);
        EXPECT_EQ(int(set->m_bCloseResultDoc != 0), c.closes < 0 ? closedBefore : c.closes);
    }
    // Each result body is a body feature; the intersection's are in a folder of their own.
    EXPECT_EQ(set->m_IntersectFeatures.size(), 1u);
    // The last answer was not to save, and the features are still counted here. That answer
    // changes the marks and leaves the result document as it is until Close. The bodies that B has
    // beyond A are kept with document B, not with the set.
    EXPECT_EQ(int(set->m_AMinusBFeatures.size()), set->m_AMinusBBodies.GetCount());
    EXPECT_EQ(int(set->m_pDocB->GetResultFeatures().size()), set->m_pDocB->GetBMinusABodies().GetCount());
    EXPECT_FALSE(set->m_pDocB->GetResultFeatures().empty());
    CString intersection;
    {
        dnResLoader resources;
        intersection = CAddInApp::LoadResourceText(31);
    }
    kv::ComPtr<IPartDoc> part;
    ASSERT_EQ(set->m_pResultDoc->GetModelDoc2()->QueryInterface(
                  IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf())),
              S_OK);
    // Two features are looked up: one named by the resource text itself and one with "1" added to
    // it. The pointer is new for each name, so finding the first cannot hide that the second is
    // missing.
    for (const CString& name : {intersection, intersection + L"1"}) {
        kv::ComPtr<IFeature> feature;
        part->FeatureByName(Text(name.GetString()), &feature);
        EXPECT_TRUE(feature) << kv::ToUtf8(name.GetString());
    }
    EXPECT_EQ(Close(), dnErrNone);
}

TEST_F(ShapeDiffAutomation, ViewSynchronisationGivesBTheViewOfA) {
    ASSERT_NE(Tool(), nullptr);
    ASSERT_EQ(Compare(Example("bracket.kvlprt"), L"Default", Example("bracket-v2.kvlprt"), L"Default", 0),
              dnErrNone);
    CDiffSet* set = m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
    ASSERT_NE(set, nullptr);
    // Synchronisation is switched off first. Otherwise turning A would move B at once, and there
    // would be no difference for SyncViews to remove.
    ASSERT_TRUE(dngdfKvAPI::SetDiffSetDoViewSynch(false));
    const auto active = [](CAddInDoc* doc) {
        kv::ComPtr<IModelView> view;
        doc->GetModelDoc2()->GetActiveView(&view);
        return view;
    };
    kv::ComPtr<IModelView> viewA = active(set->m_pDocA), viewB = active(set->m_pDocB);
    ASSERT_TRUE(viewA && viewB);
    // The comparison opened both files before their wrappers listened: each window has its
    // wrapper all the same.
    CKvGraphicsView* wrapperA = set->m_pDocA->FindChild(viewA.Get());
    CKvGraphicsView* wrapperB = set->m_pDocB->FindChild(viewB.Get());
    ASSERT_TRUE(wrapperA && wrapperB);
    // A turned to its isometric view and zoomed in.
    ASSERT_EQ(set->m_pDocA->GetModelDoc2()->ShowNamedView(Text(L"*Isometric"), 7), S_OK);
    ASSERT_EQ(viewA->put_Scale(2.5), S_OK);
    double orientationA[16], orientationB[16], translationA[3], translationB[3], scaleA = 0, scaleB = 0;
    ASSERT_TRUE(wrapperA->GetViewTransform(orientationA, scaleA, translationA));
    ASSERT_TRUE(wrapperB->GetViewTransform(orientationB, scaleB, translationB));
    // If both scales were equal already, the checks after SyncViews would pass without anything
    // having been copied.
    ASSERT_NE(scaleA, scaleB) << "without synchronisation B keeps its view";
    ASSERT_TRUE(dngdfKvAPI::SetDiffSetDoViewSynch(true));
    // The view passed in is the one that was changed, so B is brought in line with A and not the
    // other way round.
    set->SyncViews(viewA.Get());
    ASSERT_TRUE(wrapperB->GetViewTransform(orientationB, scaleB, translationB));
    EXPECT_NEAR(scaleB, 2.5, 1e-12);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(orientationB[i], orientationA[i], 1e-9) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(translationB[i], translationA[i], 1e-12) << i;
    // With synchronisation on, a change of A's view reaches B through the view's own event.
    ASSERT_EQ(viewA->put_Scale(4.0), S_OK);
    ASSERT_TRUE(wrapperB->GetViewTransform(orientationB, scaleB, translationB));
    EXPECT_NEAR(scaleB, 4.0, 1e-12);
    EXPECT_EQ(Close(), dnErrNone);
}

TEST_F(ShapeDiffAutomation, TheRecordedComparisonQuotesItsTextsAndReplaysInKelvane) {
    ASSERT_NE(Tool(), nullptr);
    for (const char* name : {"bracket.kvlprt", "bracket-v2.kvlprt"})
        fs::copy_file(Example(name), folder_ / name);
    // The run works on copies because the recorded line takes its report folder from the first
    // file: "bracket.kvlprt" becomes the folder "bracket" beside it. That is not the "report"
    // folder which Compare passed to the run.
    const fs::path a = folder_ / "bracket.kvlprt", b = folder_ / "bracket-v2.kvlprt";
    ASSERT_EQ(Compare(a, L"Default", b, L"Default", 0), dnErrNone);
    // The name given here is the one the recorded call is made on, so the replay macro has to
    // define a variable of the same name.
    dnMacrokvDimObject variable(dnkvMacroObject, L"kvUtilCompGeom");
    dngdfkvCmdCompareGeometry command(&variable);
    // The line is made from the settings, where the run left its choice: faces only.
    EXPECT_EQ(std::wstring(command.GetText().GetString()),
              L"longstatus = kvUtilCompGeom.CompareGeometry2(\"" + a.wstring() + L"\", \"Default\", \"" +
                  b.wstring() + L"\", \"Default\", 0, 2, \"" + (folder_ / "bracket").wstring() +
                  L"\", False, True)");
    // Written out as it stands, this name would close the quoted text and the call, and go on with
    // a statement on a new line.
    command.m_modifiedConfiguration = L"x\")\nkvApp.Quit(\"";
    EXPECT_EQ(command.GetText().Find(L'\n'), -1) << "a line break cannot start another statement";
    // The right name is put back because the same command object supplies the line for the replay
    // below.
    command.m_modifiedConfiguration = L"Default";
    EXPECT_EQ(Close(), dnErrNone);

    const fs::path macro = folder_ / "replay.kvb";
    // The recorded line is not a whole macro. The lines before it declare `longstatus`, load the
    // suite and set `kvUtilCompGeom`, and the line after it prints the result.
    std::ofstream(macro) << "Dim longstatus As Long\n"
                         << "loaded = kvApp.LoadAddIn(\"" << KV_BIN_DIR << "/AddinHub.so\")\n"
                         << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                         << "Set kvUtilCompGeom = kvUtil.CompareGeometry\n"
                         << kv::ToUtf8(command.GetText().GetString()) << "\n"
                         << "Debug.Print longstatus\n";
    auto [code, output] = RunMacro(macro);
    EXPECT_EQ(code, 0) << output;
    // The text holds both output streams, so this also checks that the replay reported no error.
    EXPECT_EQ(output, "0\n");
    EXPECT_TRUE(fs::exists(folder_ / "bracket" / "dnReport" / "details.htm"))
        << "the replay writes its report";
}

TEST_F(ShapeDiffAutomation, CloseReadsBackOnlyAPartTheComparisonLeftChanged) {
    ASSERT_NE(Tool(), nullptr);
    const struct {
        const char* name;
        /// A change the host holds unsaved, made while the comparison is open.
        bool hostChange;
        /// A change the comparison notes it keeps nothing of to give back.
        bool unkeptChange;
        bool reloaded;
        /// A change the user left unsaved before the run: the run keeps it.
        bool changedBefore = false;
    } cases[] = {
        {"unchanged", false, false, false},
        {"changed-in-the-host", true, false, true},
        {"changed-without-a-kept-state", false, true, true},
        {"changed-before-the-run", false, true, false, true},
    };
    // The reload drops what the run or the host changed on the open part. The fourth case has the
    // same unkept change as the third, but the user had unsaved work before the run, which a
    // reload would lose, so it is left alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path a = folder_ / (std::string(c.name) + ".kvlprt");
        const fs::path b = folder_ / (std::string(c.name) + "-v2.kvlprt");
        fs::copy_file(Example("bracket.kvlprt"), a);
        fs::copy_file(Example("bracket-v2.kvlprt"), b);
        kv::ComPtr<IModelDoc2> doc = OpenFile(a, L"Default");
        ASSERT_TRUE(doc);
        // Taken before the run: a reload detaches it.
        kv::ComPtr<IFeature> first;
        // This feature serves as the probe for a reload: if the part was read again, asking it for
        // its name fails with E_FAIL.
        ASSERT_EQ(doc->FirstFeature(first.GetAddressOf()), S_OK);
        LONG properties = -1;
        doc->GetCustomPropertyCount(Text(L""), &properties);
        ASSERT_GE(properties, 0);
        if (c.changedBefore) {
            VARIANT_BOOL done = 0;
            doc->AddCustomProperty(Text(L""), Text(L"Finish"), kv::host::property_type::kText,
                                   Text(L"Painted"), &done);
            ASSERT_EQ(done, 1);
            // A property added before the run belongs to the state that has to survive, so the
            // expected count goes up by one. A property added during the comparison is left out of
            // the count.
            ++properties;
        }
        ASSERT_EQ(Compare(a, L"Default", b, L"Default", dnGdfFaceOnly), dnErrNone);
        ASSERT_NE(Wrapper(doc.Get()), nullptr);
        // At least one face has to be marked as modified, or the check on colours at the end would
        // have nothing to show.
        ASSERT_GT(Wrapper(doc.Get())->GetModifiedFaces().GetSize(), 0);
        if (c.hostChange) {
            VARIANT_BOOL done = 0;
            doc->AddCustomProperty(Text(L""), Text(L"Finish"), kv::host::property_type::kText,
                                   Text(L"Painted"), &done);
            ASSERT_EQ(done, 1);
        }
        if (c.unkeptChange)
            Wrapper(doc.Get())->NoteUnkeptChange();
        EXPECT_EQ(Close(), dnErrNone);
        BSTR name = nullptr;
        EXPECT_EQ(first->get_Name(&name), c.reloaded ? E_FAIL : S_OK);
        // The name is still null when the call failed, and SysFreeString accepts that.
        SysFreeString(name);
        VARIANT_BOOL modified = -1;
        doc->GetSaveFlag(&modified);
        // The part counts as changed only where it was changed before the run. In the other cases
        // it ends up unmodified, with or without a reload.
        EXPECT_EQ(modified, c.changedBefore ? 1 : 0);
        LONG after = -1;
        doc->GetCustomPropertyCount(Text(L""), &after);
        EXPECT_EQ(after, properties) << "the change made in the host is dropped with the reload";
        // Without a reload too, no face keeps a comparison colour.
        CAddInDoc* wrapper = Wrapper(doc.Get());
        ASSERT_NE(wrapper, nullptr);
        const std::vector<kv::ComPtr<IFace2>> faces = wrapper->GetAllFaces();
        ASSERT_FALSE(faces.empty());
        int coloured = 0;
        for (const kv::ComPtr<IFace2>& face : faces) {
            _variant_t values;
            // S_OK means that the face has colour values of its own, so a count of 0 means that no
            // face was left coloured.
            coloured += face->GetMaterialPropertyValues(values.GetAddress()) == S_OK ? 1 : 0;
        }
        EXPECT_EQ(coloured, 0);
    }
}

TEST_F(ShapeDiffAutomation, AScriptsCloseEndsThePaneItsRunShowedAndFreesTheSuite) {
    for (const char* name : {"bracket.kvlprt", "bracket-v2.kvlprt"})
        fs::copy_file(Example(name), folder_ / name);
    // The text ends in a comma, so each call in the macro adds just its operation and what
    // follows.
    const std::string pair = "\"" + (folder_ / "bracket.kvlprt").string() + "\", \"Default\", \"" +
                             (folder_ / "bracket-v2.kvlprt").string() + "\", \"Default\", ";
    const fs::path macro = folder_ / "shown.kvb";
    // Options 1 and 3 show the pane; each Close ends it, so the next run and the other tools
    // find the suite free. A second Close has no comparison left.
    std::ofstream(macro) << "loaded = kvApp.LoadAddIn(\"" << KV_BIN_DIR << "/AddinHub.so\")\n"
                         << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                         << "Set g = kvUtil.CompareGeometry\n"
                         << "Debug.Print g.CompareGeometry2(" << pair << "2, 1, \""
                         << (folder_ / "r1").string() << "\", False, True), g.Close()\n"
                         << "Debug.Print g.CompareGeometry2(" << pair << "0, 3, \""
                         << (folder_ / "r3").string() << "\", False, True), g.Close(), g.Close()\n"
                         << "Set f = kvUtil.CompareFeature\n"
                         << "Debug.Print f.CompareFeatures2(" << pair << "2, \"" << (folder_ / "f").string()
                         << "\", False, True), f.Close()\n";
    auto [code, output] = RunMacro(macro);
    EXPECT_EQ(code, 0) << output;
    // Each Print line gives its values in the order they were called, the comparison before its
    // Close. The second line has a third value from the extra Close, which finds nothing left to
    // end.
    EXPECT_EQ(output, "0 0\n0 0 " + std::to_string(dnErrNoComparison) + "\n0 0\n");
    EXPECT_TRUE(fs::exists(folder_ / "r3" / "dnReport" / "details.htm"));

    // The pane shows its results as a pop-up over its control: the user closes it in their turn
    // all the same, which ends the comparison, so Close finds none.
    const fs::path answers = folder_ / "answers.json";
    // The scripted user closes the dialog with that caption. The comparison therefore ends before
    // the macro gets to its own Close.
    std::ofstream(answers)
        << R"([{"kind": "dialog", "caption": "Compare Geometry", "actions": [["close"]]}])";
    std::ofstream(macro, std::ios::trunc)
        << "loaded = kvApp.LoadAddIn(\"" << KV_BIN_DIR << "/AddinHub.so\")\n"
        << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
        << "Set g = kvUtil.CompareGeometry\n"
        << "shown = g.CompareGeometry2(" << pair << "0, 1, \"" << (folder_ / "r1").string()
        << "\", False, True)\n"
        << "Debug.Print shown, g.Close()\n";
    // RunMacro has no place for the extra option, so the command is run directly. The two outputs
    // stay apart here, and only the standard one is compared.
    std::ostringstream out, error;
    EXPECT_EQ(kv::host::RunKelvane({"--ui-script", answers.string(), "run", macro.string()}, out, error), 0)
        << error.str();
    EXPECT_EQ(out.str(), "0 " + std::to_string(dnErrNoComparison) + "\n") << error.str();
}

TEST_F(ShapeDiffAutomation, TheExampleMacroAlsoComparesTheBracketsGeometry) {
    const fs::path examples = folder_ / "examples";
    // The reports folder is made beforehand, next to the copies, and the reports checked at the
    // end are looked for inside it.
    fs::create_directories(examples / "reports");
    for (const char* name : {"bracket.kvlprt", "bracket-v2.kvlprt"})
        fs::copy_file(Example(name), examples / name);
    std::string macro = ReadFile(fs::path(KV_SOURCE_DIR) / "examples" / "compare-bracket.kvb");
    // The macro loads the suite from kelvane's installation folder; here it is named by its place
    // in the build.
    const std::string relative = "\"AddinHub.dll\"";
    // If the macro no longer contains this name, the test stops here and not later with an add-in
    // that cannot be loaded.
    const size_t at = macro.find(relative);
    ASSERT_NE(at, std::string::npos);
    macro.replace(at, relative.size(), std::string("\"") + KV_BIN_DIR + "/AddinHub.so\"");
    std::ofstream(examples / "compare-bracket.kvb") << macro;
    // The current folder belongs to the whole process. It is changed so that the macro runs from
    // the folder with the copies, and set back before the first check, so a failed check cannot
    // leave later tests in the wrong place.
    const fs::path previous = fs::current_path();
    fs::current_path(examples);
    auto [code, output] = RunMacro(examples / "compare-bracket.kvb");
    fs::current_path(previous);
    EXPECT_EQ(code, 0) << output;
    // Only this part of the output is looked for, because the macro prints the results of other
    // comparisons too.
    EXPECT_NE(output.find("Compare Geometry: 0"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(examples / "reports" / "bracket-geometry" / "dnReport" / "details.htm"));
    // It ends with Compare Documents' run of all three comparisons.
    EXPECT_NE(output.find("Compare Documents: 0"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(examples / "reports" / "bracket-documents" / "dnReport" / "details.htm"));
}

} // namespace
} // namespace shapediff_test
