/*
 * Runs dialogs end to end with no user present and checks what they leave behind. The fixture
 * writes dialog templates to a temp folder, loads them as a resource module and makes that module
 * the resource handle, which is where the dialog classes below find their template ids. Modal
 * tests queue their answers in a script before DoModal blocks, while the modeless tests drive the
 * live window step by step through the kv::wnd functions. Results come back through the dialogs'
 * data exchange members and through the UI driver's log and error list, process-wide state that
 * the fixture clears around its tests.
 */
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/window/CColorDialog.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/CEdit.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/res/Resources.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The keys are the template ids that the dialog constructors pass. In 318, WS_GROUP on 402 opens
// the radio group and on 404 closes it, so 402 and 403 are indexes 0 and 1 of one group. The order
// of the controls is also the tab order the keyboard test walks.
const char* kResources = R"({
  "dialogs": {
    "317": {"caption": "Select Folder", "size": [220, 60], "style": ["DS_MODALFRAME", "WS_POPUP", "WS_CAPTION"],
            "controls": [
              {"id": -1, "kind": "static", "text": "Folder:", "rect": [7, 7, 40, 8]},
              {"id": 400, "kind": "edit", "rect": [50, 7, 160, 12], "style": ["ES_AUTOHSCROLL"]},
              {"id": 1, "kind": "defbutton", "text": "OK", "rect": [110, 40, 50, 14]},
              {"id": 2, "kind": "button", "text": "Cancel", "rect": [165, 40, 50, 14]}]},
    "318": {"caption": "Count", "size": [120, 70],
            "controls": [
              {"id": 401, "kind": "edit", "rect": [7, 7, 60, 12]},
              {"id": 402, "kind": "radio", "text": "Small", "rect": [7, 22, 60, 10], "style": ["WS_GROUP", "WS_TABSTOP"]},
              {"id": 403, "kind": "radio", "text": "Large", "rect": [7, 34, 60, 10]},
              {"id": 404, "kind": "check", "text": "Again", "rect": [7, 46, 60, 10], "style": ["WS_GROUP"]},
              {"id": 1, "kind": "defbutton", "text": "OK", "rect": [70, 50, 45, 14]},
              {"id": 2, "kind": "button", "text": "Cancel", "rect": [70, 34, 45, 14]}]}
  }
})";

/// A resource module written to the test's temp folder and made the program's resource handle.
class DialogTest : public testing::Test {
protected:
    void SetUp() override {
        const fs::path root =
            fs::path(std::getenv("TMPDIR")) / testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(root / "lang" / "english" / "DialogResu");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the module is loaded from it.
        std::ofstream(root / "lang" / "english" / "DialogResu" / "resources.json") << kResources;
        // No DialogResu.dll is written: the load has to succeed from the folder of the same stem
        // beside that path.
        module_ = LoadLibraryW(kv::FromUtf8((root / "lang" / "english" / "DialogResu.dll").string()).c_str());
        ASSERT_NE(module_, nullptr);
        AfxSetResourceHandle(module_);
        kv::ui::ResetForTests();
    }

    void TearDown() override {
        // Windows go first, while the module they were built from is still loaded. The resource
        // handle is then cleared before FreeLibrary, so it never names an unloaded module.
        kv::wnd::ResetForTests();
        AfxSetResourceHandle(nullptr);
        // Null when the assertion in SetUp failed: googletest skips the test body then but still
        // runs TearDown.
        if (module_)
            FreeLibrary(module_);
        kv::res::ResetForTests();
        kv::ui::ResetForTests();
    }

    static bool Logged(const std::wstring& part) {
        // Held in a local so that begin and end belong to the same container.
        const auto log = kv::ui::Log();
        return std::any_of(log.begin(), log.end(),
                           [&](const std::wstring& line) { return line.find(part) != std::wstring::npos; });
    }

    HMODULE module_ = nullptr;
};

class FolderDialog : public CDialog {
public:
    FolderDialog() : CDialog(317) {}
    CString m_path = L"start";
    CEdit m_edit;
    bool initialised = false;
    bool editIsMember = false;

    BOOL OnInitDialog() override {
        initialised = true;
        // The base call runs the first data exchange, which attaches m_edit to control 400, so the
        // ownership check has to come after it.
        CDialog::OnInitDialog();
        // The control's own object answers for its handle from now on.
        editIsMember = CWnd::FromHandlePermanent(GetDlgItem(400)->m_hWnd) == &m_edit;
        // TRUE leaves the initial focus to the dialog manager. It lands on edit 400, which the
        // scripted F1 test relies on.
        return TRUE;
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 400, m_edit);
        DDX_Text(dx, 400, m_path);
    }
};

TEST_F(DialogTest, ScriptedModalDialogTypesIntoTheEditAndClicksOk) {
    kv::ui::ScopedScript script;
    // Queued before DoModal, which does not return until the dialog has ended.
    script.dialog(317).set(400, L"R1").click(IDOK);

    FolderDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_TRUE(dialog.initialised);
    EXPECT_TRUE(dialog.editIsMember);
    EXPECT_EQ(dialog.m_path, CString(L"R1"));
    EXPECT_EQ(dialog.m_edit.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_hWnd, nullptr); // gone when DoModal returns
    EXPECT_TRUE(script.AllUsed());
    EXPECT_TRUE(kv::ui::Errors().empty());
    EXPECT_TRUE(Logged(L"317"));
}

TEST_F(DialogTest, UnscriptedModalDialogTakesTheDefaultAnswerAndLogsIt) {
    FolderDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK); // Enter presses the default button
    EXPECT_TRUE(dialog.initialised);
    // The text went into the edit and came back unchanged on OK.
    EXPECT_EQ(dialog.m_path, CString(L"start"));
    EXPECT_TRUE(Logged(L"(default)"));
    EXPECT_TRUE(Logged(L"Select Folder"));
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerOnlyWhileOpen) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600),
                               nullptr, 0));
    // DoModal blocks its caller, so the owner's state can only be sampled from inside the dialog.
    // OnOK reads it before the base call ends the dialog.
    struct Probe : FolderDialog {
        CWnd* owner = nullptr;
        BOOL ownerEnabledDuringRun = TRUE;
        void OnOK() override {
            ownerEnabledDuringRun = owner->IsWindowEnabled();
            FolderDialog::OnOK();
        }
    } dialog;
    dialog.owner = &owner;
    dialog.m_pParentWnd = &owner;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(dialog.ownerEnabledDuringRun);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, MissingTemplateFailsWithMinusOne) {
    CDialog dialog(999);
    EXPECT_EQ(dialog.DoModal(), -1);
}

class CountDialog : public CDialog {
public:
    CountDialog() : CDialog(318) {}
    int m_count = 3;
    int m_size = 1;
    int m_again = 0;

    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 401, m_count);
        // Follows the exchange of the same control, because a failed check puts the focus back on
        // the control exchanged last. Both bounds are allowed: 0 and 8 pass, 12 does not.
        DDV_MinMaxInt(dx, m_count, 0, 8);
        // Holds the index within the group that starts at 402, not a control id: the initial 1
        // checks 403, and clicking 402 brings back 0.
        DDX_Radio(dx, 402, m_size);
        DDX_Check(dx, 404, m_again);
    }
};

TEST_F(DialogTest, FailedValidationShowsTheFixedMessageAndKeepsTheDialogOpen) {
    kv::ui::ScopedScript script;
    // One answer covers three OK clicks, since a failed one leaves the dialog open. "12" parses
    // but fails the range check, "abc" already fails in DDX_Text, and "5" passes both and ends the
    // dialog.
    script.dialog(318)
        .set(401, L"12")
        .click(IDOK)
        .set(401, L"abc")
        .click(IDOK)
        .set(401, L"5")
        .click(402)
        .check(404)
        .click(IDOK);

    CountDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_count, 5);
    EXPECT_EQ(dialog.m_size, 0);
    EXPECT_EQ(dialog.m_again, 1);
    EXPECT_TRUE(Logged(L"\"Please enter an integer between 0 and 8.\""));
    EXPECT_TRUE(Logged(L"\"Please enter an integer.\""));
    EXPECT_TRUE(kv::ui::Errors().empty());
}

TEST_F(DialogTest, ModelessDialogFollowsTabEnterAndEscapeKeys) {
    CountDialog dialog;
    ASSERT_TRUE(dialog.Create(318));
    // The members' initial values show up here: m_count 3 as the edit text, m_size 1 as the check
    // on 403, m_again 0 as the clear check box.
    EXPECT_STREQ(kv::wnd::Snapshot(dialog.m_hWnd).c_str(), L"#32770 \"Count\" hidden\n"
                                                           L"  Edit id=401 \"3\" focus\n"
                                                           L"  Button id=402 \"Small\" check=0\n"
                                                           L"  Button id=403 \"Large\" check=1\n"
                                                           L"  Button id=404 \"Again\" check=0\n"
                                                           L"  Button id=1 \"OK\" default\n"
                                                           L"  Button id=2 \"Cancel\"\n");
    // Needed before the input below, as Type refuses hidden controls.
    dialog.ShowWindow(SW_SHOW);
    EXPECT_EQ(kv::wnd::FindByCaption(L"Count"), dialog.m_hWnd);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandle(dialog.m_hWnd)), &dialog);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDialog, dialog.GetDlgItem(401)), nullptr);
    EXPECT_EQ(kv::wnd::FindById(dialog.m_hWnd, 404), dialog.GetDlgItem(404)->m_hWnd);

    kv::wnd::Key(dialog.m_hWnd, VK_TAB);
    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(402)->m_hWnd); // the group's tab stop
    kv::wnd::Key(dialog.m_hWnd, VK_TAB, kv::wnd::Shift);
    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(401)->m_hWnd);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0); // released again
    kv::wnd::Key(dialog.m_hWnd, VK_TAB);
    kv::wnd::Key(dialog.m_hWnd, VK_DOWN); // arrows move and check within the group
    EXPECT_EQ(dialog.IsDlgButtonChecked(403), BST_CHECKED);

    // Typing also moves the focus to the edit, so the Enter that follows goes to the default
    // button and not to a radio.
    kv::wnd::Type(dialog.GetDlgItem(401)->m_hWnd, L"99");
    kv::wnd::Key(dialog.m_hWnd, VK_RETURN); // default button: OnOK, whose validation fails
    EXPECT_TRUE(Logged(L"\"Please enter an integer between 0 and 8.\""));
    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(401)->m_hWnd);

    // The edit still holds 99, so an Enter that reached OK would fail validation again and leave
    // the dialog visible.
    ASSERT_TRUE(kv::wnd::Focus(dialog.GetDlgItem(IDCANCEL)->m_hWnd));
    kv::wnd::Key(dialog.m_hWnd, VK_RETURN); // Enter presses the focused push button
    EXPECT_FALSE(dialog.IsWindowVisible()); // OnCancel ended it

    // Ending a modeless dialog only hides it. The window lives on, can be shown again for the
    // Escape case, and needs the explicit DestroyWindow at the end.
    dialog.ShowWindow(SW_SHOW);
    kv::wnd::Key(dialog.m_hWnd, VK_ESCAPE);
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(dialog.DestroyWindow());
}

/// The folder dialog with context help: it keeps what each help request named.
class HelpedDialog : public FolderDialog {
public:
    std::vector<int> helpedIds;
    BOOL OnHelpInfo(HELPINFO* info) {
        // A request without window context is recorded as -1, so it fails the comparison with the
        // expected id instead of going unnoticed.
        helpedIds.push_back(info && info->iContextType == HELPINFO_WINDOW ? info->iCtrlId : -1);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// This entry is what routes the help message to OnHelpInfo, which is not declared as an override.
BEGIN_MESSAGE_MAP(HelpedDialog, FolderDialog)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

/// A dialog without a help handler whose ID_HELP command counts.
class HelpCommandDialog : public FolderDialog {
public:
    int helpCommands = 0;
    void OnHelpCommand() { ++helpCommands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HelpCommandDialog, FolderDialog)
ON_COMMAND(ID_HELP, OnHelpCommand)
END_MESSAGE_MAP()

TEST_F(DialogTest, F1AsksForHelpOnTheFocusedControlAndEndsAtTheMainWindowsHelpCommand) {
    {
        // A scripted F1 reaches the modal dialog's help with the focused control's id.
        kv::ui::ScopedScript script;
        // The key comes before the click because IDCANCEL ends the dialog.
        script.dialog(317).key(VK_F1).click(IDCANCEL);
        HelpedDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.helpedIds, std::vector<int>{400});
        EXPECT_TRUE(script.AllUsed());
    }
    // Help no window takes becomes the application's ID_HELP command to its main window.
    std::optional<CWinApp> own;
    // A process has one application object, so one is created only if none exists yet. The
    // optional is declared before the dialog and therefore outlives it.
    if (!AfxGetApp())
        own.emplace(L"DialogTest");
    AfxSetResourceHandle(module_); // an application object starts with its module's resources
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    HelpCommandDialog dialog;
    ASSERT_TRUE(dialog.Create(317));
    app->m_pMainWnd = &dialog;
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(kv::wnd::Focus(dialog.GetDlgItem(IDOK)->m_hWnd));
    kv::wnd::Key(dialog.m_hWnd, VK_F1);
    // The main window pointer refers to a local dialog, so it is cleared before that object goes
    // away.
    app->m_pMainWnd = nullptr;
    EXPECT_EQ(dialog.helpCommands, 1);
    EXPECT_TRUE(dialog.DestroyWindow());
}

// Uses no fixture, as the colour dialog needs no template from the test module.
TEST(ColorDialog, TakesTheScriptedColourAndKeepsTheInitialOneOnCancel) {
    {
        CColorDialog dialog(RGB(1, 2, 3));
        EXPECT_EQ(dialog.DoModal(), IDCANCEL); // the default answer
        EXPECT_EQ(dialog.GetColor(), RGB(1, 2, 3));
    }
    // Created only after the unscripted run above, which must find no answer waiting.
    kv::ui::ScopedScript script;
    // Answers are used in the order queued: the colour goes to the first DoModal below, the cancel
    // to the second.
    script.color().color(RGB(200, 10, 20));
    script.color().cancel();
    CColorDialog chosen(RGB(1, 2, 3));
    EXPECT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(chosen.GetColor(), RGB(200, 10, 20));
    CColorDialog cancelled(RGB(4, 5, 6));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetColor(), RGB(4, 5, 6));
}

} // namespace
