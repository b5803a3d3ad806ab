// The shared dialogs on a tool's resource library: the report name and repository, the folder
// picker, the progress window with its stages, and the add-view dialog with the view-name map.
#include "framework/app/dnViewNameMap.h"
#include "pageframework/dialogs/CAddViewInRep.h"
#include "pageframework/dialogs/CReportNameDlg.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/base/Utf.h"
#include "platform/mfc/window/Messages.h"
#include "platform/res/Resources.h"
#include "platform/ui/Activity.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const char* kResources = R"({
  "strings": {"168": "Front", "169": "Back", "170": "Left", "171": "Right", "172": "Top",
              "173": "Bottom", "174": "Isometric", "175": "Trimetric", "176": "Dimetric",
              "376": "tool.chm", "900": "Reading"},
  "dialogs": {
    "313": {"caption": "Progress", "size": [200, 80], "style": ["WS_POPUP"],
            "controls": [{"id": 381, "kind": "progress", "rect": [5, 5, 190, 10]},
                         {"id": 383, "kind": "static", "rect": [5, 20, 190, 8]},
                         {"id": 384, "kind": "static", "rect": [5, 30, 190, 8]},
                         {"id": 385, "kind": "static", "rect": [5, 40, 190, 8]},
                         {"id": 386, "kind": "static", "rect": [5, 50, 190, 8]},
                         {"id": 387, "kind": "static", "rect": [5, 60, 20, 8]},
                         {"id": 2, "kind": "button", "text": "Cancel", "rect": [140, 60, 50, 14]}]},
    "317": {"caption": "Report Name", "size": [220, 90], "style": ["DS_MODALFRAME", "WS_POPUP"],
            "controls": [{"id": 400, "kind": "edit", "rect": [5, 5, 150, 12]},
                         {"id": 402, "kind": "edit", "rect": [5, 20, 150, 12]},
                         {"id": 403, "kind": "button", "text": "...", "rect": [160, 20, 20, 12]},
                         {"id": 404, "kind": "check", "text": "Open", "rect": [5, 35, 80, 10]},
                         {"id": 405, "kind": "check", "text": "Reuse", "rect": [5, 47, 80, 10]},
                         {"id": 5, "kind": "button", "text": "Options", "rect": [5, 70, 50, 14]},
                         {"id": 1, "kind": "defbutton", "text": "OK", "rect": [110, 70, 50, 14]},
                         {"id": 2, "kind": "button", "text": "Cancel", "rect": [165, 70, 50, 14]}]},
    "326": {"caption": "Add View", "size": [220, 120], "style": ["DS_MODALFRAME", "WS_POPUP"],
            "controls": [{"id": 1074, "kind": "listview", "rect": [5, 5, 90, 90]},
                         {"id": 1110, "kind": "listview", "rect": [125, 5, 90, 90]},
                         {"id": 1075, "kind": "button", "text": "<", "rect": [100, 10, 20, 12]},
                         {"id": 1076, "kind": "button", "text": ">", "rect": [100, 25, 20, 12]},
                         {"id": 1078, "kind": "button", "text": "<<", "rect": [100, 40, 20, 12]},
                         {"id": 1079, "kind": "button", "text": ">>", "rect": [100, 55, 20, 12]},
                         {"id": 1, "kind": "defbutton", "text": "OK", "rect": [110, 100, 50, 14]},
                         {"id": 2, "kind": "button", "text": "Cancel", "rect": [165, 100, 50, 14]}]}}
})";

// The fixture deletes this key under the current user before and after each test, so a test that
// needs a stored repository has to write it itself.
const CString kKey = L"Software\\Kelvane\\KELVANE 2026\\Utilities\\CommonSettings";

/// The tool's resource library made current.
class SharedDialogs : public testing::Test {
protected:
    // No DLL file is written: the load works from the folder of the same base name and its
    // resources.json, which is in place before LoadLibraryW is called.
    void SetUp() override {
        kv::ui::ResetForTests();
        const fs::path folder = fs::path(std::getenv("TMPDIR")) / "lang" / "english" / "DialogsResu";
        fs::create_directories(folder);
        std::ofstream(folder / "resources.json") << kResources;
        module_ = LoadLibraryW(kv::FromUtf8((folder.parent_path() / "DialogsResu.dll").string()).c_str());
        ASSERT_NE(nullptr, module_);
        AfxSetResourceHandle(module_);
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    }
    void TearDown() override {
        // A progress window still current here would leak into the next test. The indicators are
        // locals of the test bodies, so they are gone by now.
        EXPECT_EQ(nullptr, dnMultiProgressIndicator::Current());
        AfxSetResourceHandle(nullptr);
        FreeLibrary(module_);
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    }
    HMODULE module_ = nullptr;
};

// The key has just been deleted, so the dialog has no repository to read and falls back on the
// temporary folder, which it also stores on OK.
TEST_F(SharedDialogs, WithoutARepositoryTheTemporaryFolderIsShownAndStored) {
    CReportNameDlg dialog(kKey, 0);
    kv::ui::ScopedScript script;
    // Two of these steps are meant to fail and to be recorded as errors: the first click on OK,
    // while the name is empty, and the check of 405. The second click on OK closes the dialog.
    script.dialog().id(317).click(1).set(400, L"Run1").check(404, 1).check(405, 1).click(1);
    ASSERT_EQ(IDOK, dialog.DoModal());
    // OK is disabled while the name is empty, and reuse is not offered.
    EXPECT_EQ(2u, kv::ui::Errors().size());
    CString stored;
    ASSERT_TRUE(ReadReportRepositoryValue(kKey, stored));
    EXPECT_FALSE(stored.IsEmpty());
    wchar_t temp[1024] = {};
    GetTempPathW(1024, temp);
    // The last character of the temporary path, its separator, is dropped before the comparison,
    // and position 0 means that the stored path begins with the rest.
    EXPECT_EQ(0, stored.Find(CString(temp).Left(CString(temp).GetLength() - 1)));
    EXPECT_EQ(stored + L"Run1", dialog.GetReportPath());
    EXPECT_EQ(1, dialog.GetCheck404());
    EXPECT_EQ(0, dialog.GetCheck405()); // reuse not allowed: its box is disabled
}

// The stored repository does not exist, so the picker starts from a folder that is gone. The
// folder chosen in it must still replace the stored one.
TEST_F(SharedDialogs, APickIsTakenEvenWhenTheInitialFolderIsGone) {
    const fs::path picked = fs::path(std::getenv("TMPDIR")) / "Reports";
    fs::create_directories(picked);
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &key, nullptr));
    const std::wstring gone = L"/no/such/repository/";
    // The registry counts bytes, with the closing null included: the 20 characters of this path
    // take 21 times sizeof(wchar_t).
    RegSetValueExW(key, kReportRepositoryValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(gone.c_str()),
                   DWORD((gone.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);

    // The 1 allows reuse, so checking 405 works here and raises no error, unlike in the test
    // above, which passes 0.
    CReportNameDlg dialog(kKey, 1);
    kv::ui::ScopedScript script;
    script.dialog().id(317).set(400, L"R").click(403).check(405, 1).click(1);
    // Queued before DoModal, since that call does not return until the dialog closes, and the
    // click on 403 opens the picker while it is still running.
    script.folder().caption(L"Select Folder").path(picked.wstring());
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(kv::ui::Errors().empty());
    CString stored;
    ASSERT_TRUE(ReadReportRepositoryValue(kKey, stored));
    EXPECT_STREQ(picked.wstring().c_str(), stored.GetString());
    EXPECT_EQ(CString(picked.wstring().c_str()) + L"R", dialog.GetReportPath());
    EXPECT_EQ(1, dialog.GetCheck405());

    // A cancelled pick changes nothing.
    CFolderPathDialog picker(CString(), CString(), CString(L"/no/such/repository"));
    // The first script is still alive, and this second one answers just the picker made above.
    // Cancelling shows in the return value as E_ABORT, and the path stays empty.
    kv::ui::ScopedScript cancel;
    cancel.folder().cancel();
    EXPECT_EQ(E_ABORT, picker.DoModal());
    EXPECT_TRUE(picker.GetFolderPath().IsEmpty());
}

// Asks the bar control itself for its position, so the checks see what the window shows and not
// what the indicator worked out. A progress window must be current, as neither pointer is tested.
int BarPosition() {
    return int(dnMultiProgressIndicator::Current()
                   ->GetDlgItem(dnMultiProgressDlg::kIdBar)
                   ->SendMessage(PBM_GETPOS, 0, 0));
}

// Follows the bar through equal stages, weighted stages and out-of-range input, then goes on in
// the same window with nesting, the spinner and cancelling. The order matters, because the later
// parts use the indicator and window made in the middle.
TEST_F(SharedDialogs, StagesShareTheBarAndCancelStopsTheRun) {
    {
        dnMultiProgressIndicator progress(4);
        ASSERT_NE(nullptr, dnMultiProgressIndicator::Current());
        // Stages count from 0 and four equal ones take 25 each: stage 2 at 50 percent is 50 +
        // 12.5, shown as 62.
        progress.SetStage(2);
        EXPECT_TRUE(progress.SetStepPercent(50));
        EXPECT_EQ(62, BarPosition());
        progress.SetStage(7); // past the stages: the bar stays in its range
        progress.SetStepPercent(100);
        EXPECT_EQ(100, BarPosition());
    }
    EXPECT_EQ(nullptr, dnMultiProgressIndicator::Current());
    // With weights the bar adds up the stages already done: stage 1 at 100 percent gives 10 + 20 =
    // 30.
    const int weights[] = {10, 20, 70};
    dnMultiProgressIndicator progress(3, weights);
    dnMultiProgressDlg* window = dnMultiProgressIndicator::Current();
    progress.SetStage(1);
    progress.SetStepPercent(100);
    EXPECT_EQ(30, BarPosition());
    progress.SetStage(2);
    // Stage 2 begins at 30, so a bar put at 35 by hand shows whether -1 moves it. It must stay at
    // 35, not go back to the start of the stage.
    window->GetDlgItem(dnMultiProgressDlg::kIdBar)->SendMessage(PBM_SETPOS, 35, 0);
    progress.SetStepPercent(-1);
    EXPECT_EQ(35, BarPosition());
    // Stage 0 weighs 10, so 1000 percent of it comes to 100. Limiting the step to 100 percent
    // before weighting would give 10 and fail the check, so the expected limit is on the bar.
    progress.SetStage(0);
    progress.SetStepPercent(1000); // a stray percentage cannot leave 0 to 100
    EXPECT_EQ(100, BarPosition());
    {
        // An indicator made while a window is open joins that window, and its end must not close
        // it. Level 2 writes the inner lines, and 900 is the string id of "Reading", which is
        // still in the line after the nested indicator has gone.
        dnMultiProgressIndicator nested(2);
        EXPECT_EQ(window, dnMultiProgressIndicator::Current());
        EXPECT_TRUE(nested.SetTexts(2, 900, L"part 1"));
    }
    EXPECT_EQ(window, dnMultiProgressIndicator::Current());
    CString line;
    window->GetDlgItemText(dnMultiProgressDlg::kIdInnerFirst, line);
    EXPECT_STREQ(L"Reading", line.GetString());

    // Each SetStepPercent call moves the spinner on by one frame. Five calls on a cycle of four
    // frames make sure that the step from the last frame back to the first is covered.
    progress.SetSpinner(true);
    std::vector<std::wstring> frames;
    for (int i = 0; i < 5; ++i) {
        progress.SetStepPercent(10);
        window->GetDlgItemText(dnMultiProgressDlg::kIdSpinner, line);
        frames.push_back(line.GetString());
    }
    // The frame is module-wide: a later dialog's spinner goes on from where the last one stopped.
    const std::vector<std::wstring> cycle{L"---", L"\\", L"|", L"/"};
    // The starting frame depends on what ran before, so it is looked up and the rest is checked
    // relative to it. If the first frame is "|" at index 2, the next must be "/" at 3, then "---"
    // at (2 + 2) % 4 = 0.
    const auto first = std::find(cycle.begin(), cycle.end(), frames[0]);
    ASSERT_NE(first, cycle.end()) << kv::ToUtf8(frames[0]);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(cycle[(size_t(first - cycle.begin()) + i) % cycle.size()], frames[i]) << i;

    // Sends what a click on Cancel would send. The cancelled state has to last: the calls after it
    // keep answering false, although nothing more is clicked.
    window->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(progress.Continue());
    EXPECT_FALSE(progress.SetStepPercent(50));
    EXPECT_FALSE(progress.Continue());
    EXPECT_EQ(window, dnMultiProgressIndicator::Current()); // the window stays until the end
}

// Guards against a line being left stale when texts repeat. The steps hold a full repeat, a change
// of one text beside an unchanged one, a change of level in between, and texts going back to
// empty.
TEST_F(SharedDialogs, TheTextLinesShowTheTextsLastGivenWhenSomeRepeat) {
    dnMultiProgressIndicator progress(1);
    dnMultiProgressDlg* window = dnMultiProgressIndicator::Current();
    ASSERT_NE(nullptr, window);
    struct Step {
        int level;
        const wchar_t* first;
        const wchar_t* second;
    };
    // A run's pattern: the same label again and again, the counts changing beside it.
    const Step steps[] = {{1, L"Small edges", L"0 found"}, {1, L"Small edges", L"0 found"},
                          {2, L"Processed:", L"1 of 4"},   {1, L"Small edges", L"1 found"},
                          {2, L"Processed:", L"2 of 4"},   {1, L"Small faces", L"1 found"},
                          {2, L"Processed:", L"2 of 4"},   {2, L"", L""},
                          {2, L"Processed:", L""}};
    // Lines 383 and 385 are the outer level's, 384 and 386 the inner one's.
    std::wstring expected[4] = {L"", L"", L"", L""};
    // Keeps its own picture of the four lines in step with the calls. Level 1 fills slots 0 and 2,
    // which are controls 383 and 385; level 2 fills slots 1 and 3, which are 384 and 386.
    for (const Step& step : steps) {
        EXPECT_TRUE(progress.SetTexts(step.level, step.first, step.second));
        const int inner = step.level >= 2 ? 1 : 0;
        expected[inner] = step.first;
        expected[inner + 2] = step.second;
        // All four lines are compared after each step, so a call that disturbs the other level's
        // lines fails as well.
        for (int line = 0; line < 4; ++line) {
            CString shown;
            window->GetDlgItemText(383 + line, shown);
            EXPECT_EQ(expected[line], shown.GetString()) << "line " << 383 + line;
        }
    }
}

// The window is destroyed while the indicator lives on. Current() must become null at once, and
// the calls that would draw answer false. Continue() stays true, because losing the window is not
// a cancel and the run may go on.
TEST_F(SharedDialogs, WithoutAWindowEveryCallIsHarmless) {
    dnMultiProgressIndicator progress(2);
    ASSERT_NE(nullptr, dnMultiProgressIndicator::Current());
    dnMultiProgressIndicator::Current()->DestroyWindow(); // closed from outside the run
    EXPECT_EQ(nullptr, dnMultiProgressIndicator::Current());
    EXPECT_TRUE(progress.Continue());
    EXPECT_FALSE(progress.SetStepPercent(50));
    EXPECT_FALSE(progress.SetTexts(1, L"a", L"b"));
    EXPECT_FALSE(progress.SetSpinner(true));
}

// A stop request must end a run even if no window was shown, so the same steps run with the
// display on and off. Each round makes its own indicator, after the display has been set.
TEST_F(SharedDialogs, CtrlCStopsTheRunWithAndWithoutAWindow) {
    for (const bool window : {true, false}) {
        dnSetProgressDisplay(window);
        dnMultiProgressIndicator progress(2);
        EXPECT_EQ(window, dnMultiProgressIndicator::Current() != nullptr);
        EXPECT_TRUE(progress.Continue());
        kv::ui::RequestStop();
        EXPECT_FALSE(progress.Continue()) << window;
        // The request would otherwise still stand in the next round, where the first Continue() is
        // expected to be true.
        kv::ui::ClearStopRequest();
    }
    // The loop ends with the display off, and the setting outlives the indicators, so it is turned
    // on again for the tests that follow.
    dnSetProgressDisplay(true);
}

/// A document with its named views and its chosen ones.
class ViewDocument : public dnAddViewDocument {
public:
    std::vector<CString> GetCustomViewNames() const override { return custom; }
    std::vector<CString> CopyViewIDList() const override { return chosen; }
    // Replaces the whole list, so an empty argument clears the choice. The checks on chosen below
    // read what the dialog handed over on OK.
    void SetViewIDList(const std::vector<CString>& names) override { chosen = names; }
    std::vector<CString> custom;
    std::vector<CString> chosen;
};

// The map is checked first, then three runs of the dialog: OK without changes, add all, and remove
// all. The document is shared by the runs, so what one leaves in chosen is the next one's starting
// point.
TEST_F(SharedDialogs, AddViewRoundTripsTheStandardViewsAndRemoveAllEmptiesThem) {
    dnViewNameMap views;
    views.SetupViewNamesMaps();
    // A number the map does not know, such as 10, leaves the caller's string as it was, so a
    // caller has to set its own default beforehand.
    CString name = L"unchanged";
    views.GetViewNameFromViewID(L"10", name);
    EXPECT_STREQ(L"unchanged", name.GetString());
    views.GetViewNameFromViewID(L"2", name);
    EXPECT_STREQ(L"Front", name.GetString());
    CString id;
    views.GetViewIDFromViewName(L"Isometric", id);
    EXPECT_STREQ(L"4", id.GetString());

    ViewDocument document;
    document.custom = {L"Detail"};
    {
        // The input lacks the closing comma and the result has it: the dialog takes both forms and
        // gives back the one in which each number is followed by ",".
        CAddViewInRep dialog(L"2,5", &document, views);
        kv::ui::ScopedScript script;
        script.dialog().id(326).click(1);
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_STREQ(L"2,5,", dialog.m_standardViews.GetString());
        EXPECT_TRUE(document.chosen.empty());
    }
    {
        // One standard pair and the named view are already chosen, so adding all must not add them
        // twice. Views 2 and 5 keep their place, and the missing seven follow in rising order.
        document.chosen = {L"Detail"};
        CAddViewInRep dialog(L"2,5,", &document, views);
        kv::ui::ScopedScript script;
        script.dialog().id(326).click(1078).click(1);
        ASSERT_EQ(IDOK, dialog.DoModal());
        // All nine and the named view, each once: the chosen ones stay first.
        EXPECT_STREQ(L"2,5,1,3,4,6,7,8,9,", dialog.m_standardViews.GetString());
        EXPECT_EQ(std::vector<CString>{L"Detail"}, document.chosen);
    }
    {
        // The document still holds "Detail" from the run before, so removing all has to empty both
        // the standard list and the named one.
        CAddViewInRep dialog(L"2,5,", &document, views);
        kv::ui::ScopedScript script;
        script.dialog().id(326).click(1079).click(1);
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_STREQ(L"", dialog.m_standardViews.GetString());
        EXPECT_TRUE(document.chosen.empty());
    }
}

} // namespace
