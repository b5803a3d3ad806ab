/*
 * Runs the host's add-in support against two real libraries built for the tests, one holding an
 * add-in and one a pane control. The tests act through Application and its AddIns host, then
 * compare the returned codes with the counters the add-in keeps in its TestAddInState. That state
 * lives inside the add-in library, so the fixture holds the library from SetUp to the end of
 * TearDown and resets the state before a new Application is made. TearDown repeats the unloading
 * and requires that no callback is left alive. The task pane tests use the control library, which
 * SetUp registers first so that the control can be created by its ProgID.
 */
#include "host/model/Application.h"
#include "host/ui/TaskPaneView.h"
#include "host/ui/macro/MacroRunner.h"
#include "host/ui/tests/TestIds.h"
#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/Bstr.h"
#include "platform/com/ControlSite.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

namespace kv::host {
namespace {

using kv::testing::Text;

// Must stay above the two paths below: globals in one source file are initialised in the order
// they are written, and both paths are built from this one.
const std::wstring kModuleDir = kv::FromUtf8(KV_TEST_MODULE_DIR);
const std::wstring kAddInPath = kModuleDir + L"/KvTestAddIn.so";
const std::wstring kControlPath = kModuleDir + L"/KvTestPaneControl.so";

// Runs a library's own registration and unloads it again. E_FAIL stands for two cases, a library
// that does not load and one that has no DllRegisterServer; otherwise the result is the library's
// own.
HRESULT RegisterModule(const std::wstring& path) {
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return E_FAIL;
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    HRESULT hr = registerServer ? registerServer() : E_FAIL;
    // Freed only after the call, since the function pointer leads into the module.
    FreeLibrary(module);
    return hr;
}

/// An application and the test add-in's state; the fixture keeps its own reference to the add-in
/// library so that the state outlives the host's unloading.
class AddInsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the control is registered here. The add-in is loaded by path in most tests, and the
        // registry test registers it itself.
        ASSERT_EQ(S_OK, RegisterModule(kControlPath));
        module_ = LoadLibraryW(kAddInPath.c_str());
        ASSERT_NE(nullptr, module_);
        // The pointer leads into the add-in library's memory and is valid only while module_ is
        // held.
        state_ = reinterpret_cast<TestAddInState* (*)()>(GetProcAddress(module_, "KvTestAddInState"))();
        *state_ = TestAddInState{};
        application_.Attach(new Application);
    }
    void TearDown() override {
        // Several tests have already unloaded everything by now, so UnloadAll has to accept an
        // empty host.
        if (application_)
            application_->AddInHost().UnloadAll();
        // The application is let go before the count is read, so a callback it still held would
        // show up as a leak. FreeLibrary comes last because state_ points into that module.
        application_ = nullptr;
        EXPECT_EQ(0, state_->liveCallbacks);
        FreeLibrary(module_);
    }

    // Loads an add-in and returns its status. The call itself is expected to give S_OK even when
    // the add-in is refused; the refusal shows only in the status, which starts at -1 so that an
    // unwritten value can be noticed.
    LONG Load(const std::wstring& path) {
        Text text(path);
        LONG status = -1;
        EXPECT_EQ(S_OK, application_->LoadAddIn(text, &status));
        return status;
    }
    // Tells whether the host knows an object under this ProgID. The reference is given back before
    // returning, so the pointer is good for a comparison with null and must not be called through.
    IDispatch* AddInObject(const std::wstring& progId) {
        Text text(progId);
        IDispatch* object = nullptr;
        EXPECT_EQ(S_OK, application_->GetAddInObject(text, &object));
        if (object)
            object->Release();
        return object;
    }

    HMODULE module_ = nullptr;
    TestAddInState* state_ = nullptr;
    kv::ComPtr<Application> application_;
};

// Follows one add-in through its whole life: load, second load, commands, task pane, unload.
TEST_F(AddInsTest, StartsOnceBuildsItsGroupRunsCommandsByNameAndShutsDownAtExit) {
    ASSERT_EQ(addin_status::kLoaded, Load(kAddInPath));
    // The second load of the same path reports its own status and leaves the start count at 1.
    EXPECT_EQ(addin_status::kAlreadyLoaded, Load(kAddInPath));
    EXPECT_EQ(1, state_->starts);
    EXPECT_TRUE(state_->sawApplication);
    // The name is in lower case here and in mixed case further down, so the lookup must ignore
    // case.
    EXPECT_NE(nullptr, AddInObject(L"kvtest.addinapp"));
    // A replayed journal reaches the add-in's object late-bound, as recorded.
    const auto replay = kv::host::RunMacroText(L"Set kvUtil = kvApp.GetAddInObject(\"KvTest.AddInApp\")",
                                               static_cast<IKelvane*>(application_.Get()));
    EXPECT_TRUE(replay.ok) << replay.message;

    CommandManager* manager = application_->AddInHost().Manager(1);
    ASSERT_NE(nullptr, manager);
    CommandGroup* group = manager->Group(59536);
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(L"Test tools", group->Title());
    EXPECT_TRUE(group->IsActive());
    // An ASSERT, because the lines below index the items up to 2.
    ASSERT_EQ(3u, group->Items().size());
    EXPECT_EQ(L"Run test", group->Items()[0].name);
    EXPECT_EQ(L"", group->Items()[1].name);
    EXPECT_EQ(L"Open pane", group->Items()[2].name);

    AddIns& host = application_->AddInHost();
    EXPECT_EQ(S_OK, host.ClickItem(L"Run test"));
    EXPECT_EQ(1, state_->commandRuns);
    // Only an enable answer of exactly 1 enables.
    for (LONG answer : {0, -1, 2}) {
        // The add-in reads this answer when the host asks about the command. With 0, -1 or 2 the
        // click returns S_FALSE and commandRuns stays at the 1 reached above.
        state_->enableAnswer = answer;
        EXPECT_FALSE(group->IsEnabled(L"Run test")) << answer;
        EXPECT_EQ(S_FALSE, host.ClickItem(L"Run test")) << answer;
    }
    EXPECT_EQ(1, state_->commandRuns);
    // An unknown name is an error, unlike a known but disabled command, which gives S_FALSE.
    EXPECT_EQ(E_INVALIDARG, host.ClickItem(L"No such item"));

    // enableAnswer is still 2 from the loop, yet this command runs, so the answer governs "Run
    // test" alone.
    EXPECT_EQ(S_OK, host.ClickItem(L"Open pane"));
    EXPECT_EQ(42, state_->controlPing);

    // Unloaded here and not left to TearDown, so that the counters and the empty host can be
    // checked afterwards.
    host.UnloadAll();
    EXPECT_EQ(1, state_->exits);
    EXPECT_EQ(0, state_->liveCallbacks);
    EXPECT_EQ(nullptr, AddInObject(L"KvTest.AddInApp"));
    EXPECT_TRUE(host.Loaded().empty());
}

// Unloads by path while a caller still holds one of the add-in's command groups.
TEST_F(AddInsTest, UnloadCallsShutDownOnceAndCutsTheGroupsItLeftBehind) {
    ASSERT_EQ(addin_status::kLoaded, Load(kAddInPath));
    // This reference keeps the group object alive past the unload, which makes the late click
    // below possible.
    kv::ComPtr<CommandGroup> kept = application_->AddInHost().Manager(1)->Group(59536);
    Text path(kAddInPath);
    LONG status = -1;
    ASSERT_EQ(S_OK, application_->UnloadAddIn(path, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(1, state_->exits);
    EXPECT_EQ(0, state_->liveCallbacks);
    // The group has lost its link to the add-in: the click fails and commandRuns stays 0, so no
    // call reaches the add-in after its shutdown.
    EXPECT_EQ(E_FAIL, kept->Click(L"Run test"));
    EXPECT_EQ(0, state_->commandRuns);
    // Unloading again is still S_OK, but the status changes from 0 to 1 and the exit count stays
    // at 1.
    ASSERT_EQ(S_OK, application_->UnloadAddIn(path, &status));
    EXPECT_EQ(1, status);
    EXPECT_EQ(1, state_->exits);
}

// ExitApp must do the unloading itself, so the checks come before TearDown calls UnloadAll.
TEST_F(AddInsTest, ExitAppShutsTheAddInsDown) {
    ASSERT_EQ(addin_status::kLoaded, Load(kAddInPath));
    ASSERT_EQ(S_OK, application_->ExitApp());
    EXPECT_EQ(1, state_->exits);
    EXPECT_EQ(0, state_->liveCallbacks);
    EXPECT_TRUE(application_->AddInHost().Loaded().empty());
}

TEST_F(AddInsTest, AFailedStartIsUnloadedWithWhatItRegistered) {
    // Set before the load because it decides how the start ends. The host gets the same module the
    // fixture already holds, so it sees this value.
    state_->startAnswer = -1;
    EXPECT_EQ(addin_status::kFailed, Load(kAddInPath));
    EXPECT_EQ(1, state_->starts);
    // An add-in whose start failed is not asked to shut down: one start, no exit. The host itself
    // removes the callbacks, the object and the command manager registered during the start.
    EXPECT_EQ(0, state_->exits);
    EXPECT_EQ(0, state_->liveCallbacks);
    EXPECT_EQ(nullptr, AddInObject(kTestAddInProgId));
    EXPECT_EQ(nullptr, application_->AddInHost().Manager(1));
    EXPECT_TRUE(application_->AddInHost().Loaded().empty());
}

TEST_F(AddInsTest, LibrariesThatAreMissingOrHaveNoStartUpAreRefused) {
    EXPECT_EQ(addin_status::kFailed, Load(kModuleDir + L"/NoSuchAddIn.so"));
    // The control library exists and loads, but has no add-in start-up, so it is refused like a
    // missing file.
    EXPECT_EQ(addin_status::kFailed, Load(kControlPath));
    EXPECT_EQ(addin_status::kFailed, Load(L""));
    EXPECT_TRUE(application_->AddInHost().Loaded().empty());
}

TEST_F(AddInsTest, RegisteredAddInsLoadFromTheRegistryAndBrokenEntriesAreReported) {
    ASSERT_EQ(S_OK, RegisterModule(kAddInPath));
    HKEY key = nullptr;
    // A key with no values under it: an entry that names an application but gives nothing to load.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Kelvane\\Applications\\Broken",
                                             0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);

    // The broken entry is reported by name and does not keep the working add-in from loading.
    std::vector<std::wstring> problems = application_->AddInHost().LoadRegistered();
    ASSERT_EQ(1u, problems.size()) << kv::ToUtf8(problems.back());
    EXPECT_NE(std::wstring::npos, problems[0].find(L"Broken"));
    ASSERT_EQ(1u, application_->AddInHost().Loaded().size());
    EXPECT_EQ(1, state_->starts);
    EXPECT_EQ(S_OK, application_->AddInHost().ClickItem(L"Run test"));
    EXPECT_EQ(1, state_->commandRuns);
}

TEST_F(AddInsTest, CallbackAndCommandManagerCallsCheckTheirArguments) {
    Text progId(L"Some.App");
    LONG cookie = -1;
    // With no callback object given, the call is refused and the cookie keeps its -1.
    EXPECT_EQ(E_INVALIDARG, application_->SetAddinCallbackInfo(progId, nullptr, nullptr, &cookie));
    EXPECT_EQ(-1, cookie);
    ICommandManager* manager = nullptr;
    // No add-in is loaded in this test, so the number 7 belongs to none and the out pointer stays
    // null.
    EXPECT_EQ(E_INVALIDARG, application_->GetCommandManager(7, &manager));
    EXPECT_EQ(nullptr, manager);
}

TEST_F(AddInsTest, ATaskPaneHoldsOneControlCreatedByProgId) {
    LONG prepared = -1;
    EXPECT_EQ(S_OK, application_->PrepareTaskPane(30, -1, &prepared));
    EXPECT_EQ(0, prepared);
    // A pane reads the state as it opens, sets it while open and writes the read value back.
    VARIANT_BOOL before = -5;
    ASSERT_EQ(S_OK, application_->get_CommandInProgress(&before));
    EXPECT_EQ(0, before);
    // Written as -1, the COM value for true, but read back as 1 below. The -5 put in before the
    // reads is neither, so a getter that writes nothing would be caught.
    ASSERT_EQ(S_OK, application_->put_CommandInProgress(-1));
    VARIANT_BOOL during = -5;
    ASSERT_EQ(S_OK, application_->get_CommandInProgress(&during));
    EXPECT_EQ(1, during);

    Text bitmap(L"pane.bmp");
    Text tip(L"Tip");
    kv::ComPtr<ITaskPaneView> pane;
    ASSERT_EQ(S_OK, application_->CreateTaskPaneView(bitmap, tip, &pane));
    // A marker that is only compared and never called through: it shows that a failed AddControl
    // leaves the out pointer alone.
    IUnknown* control = reinterpret_cast<IUnknown*>(0x1);
    Text unknown(L"NoSuch.Control.1");
    Text license(L"");
    EXPECT_EQ(E_FAIL, pane->AddControl(unknown, license, &control));
    EXPECT_EQ(reinterpret_cast<IUnknown*>(0x1), control);

    Text progId(kTestControlProgId);
    kv::ComPtr<IUnknown> created;
    ASSERT_EQ(S_OK, pane->AddControl(progId, license, &created));
    EXPECT_EQ(created.Get(), static_cast<TaskPaneView*>(pane.Get())->Control());
    // The control's window fills the pane's window of fixed size.
    HWND paneWindow = nullptr;
    ASSERT_EQ(S_OK, pane->GetWindowHandle(&paneWindow));
    HWND controlWindow = kv::com::ControlWindow(created.Get());
    ASSERT_NE(nullptr, controlWindow);
    EXPECT_EQ(paneWindow, GetParent(controlWindow));
    RECT area{};
    GetClientRect(controlWindow, &area);
    EXPECT_EQ(TaskPaneView::kWidth, area.right - area.left);
    EXPECT_EQ(TaskPaneView::kHeight, area.bottom - area.top);
    kv::ComPtr<IUnknown> second;
    // A pane takes one control; the second request is refused while the first is in place.
    EXPECT_EQ(E_UNEXPECTED, pane->AddControl(progId, license, &second));
    // Deleting the view drops the control and destroys the window, but the pane object lives on
    // through the reference held here. Its later calls must therefore fail cleanly: no window
    // handle, and no new control either.
    EXPECT_EQ(S_OK, pane->DeleteView());
    EXPECT_EQ(nullptr, static_cast<TaskPaneView*>(pane.Get())->Control());
    EXPECT_FALSE(IsWindow(paneWindow));
    EXPECT_EQ(E_FAIL, pane->GetWindowHandle(&paneWindow));
    EXPECT_EQ(E_UNEXPECTED, pane->AddControl(progId, license, &second));
}

// A pane gets one turn at the script, at the first PlayOpenWindows after it is created, whether or
// not an entry matches then.
TEST_F(AddInsTest, AnOpenTaskPanePlaysItsScriptEntryOnceWhenTheStatementReturns) {
    Text bitmap(L"pane.bmp");
    Text tip(L"Tip");
    Text progId(kTestControlProgId);
    Text license(L"");
    kv::ComPtr<ITaskPaneView> pane, closed;
    ASSERT_EQ(S_OK, application_->CreateTaskPaneView(bitmap, tip, &pane));
    kv::ComPtr<IUnknown> created;
    ASSERT_EQ(S_OK, pane->AddControl(progId, license, &created));
    // For a child window the menu argument is its control ID, here 7, which is the ID the script
    // entry sets below.
    HWND edit =
        CreateWindowExW(0, L"Edit", L"before", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                        kv::com::ControlWindow(created.Get()), reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    // Captures edit by reference, so it reads the new edit window once edit is reassigned further
    // down.
    auto text = [&] {
        wchar_t buffer[32] = {};
        GetWindowTextW(edit, buffer, 32);
        return std::wstring(buffer);
    };
    // A deleted pane is the user's no more.
    ASSERT_EQ(S_OK, application_->CreateTaskPaneView(bitmap, tip, &closed));
    ASSERT_EQ(S_OK, closed->DeleteView());
    {
        SCOPED_TRACE("without an entry the pane is left as it is, waiting for the user");
        kv::ui::ScopedScript script;
        // This uses up the pane's turn although the script is empty.
        PlayOpenWindows();
        EXPECT_EQ(text(), L"before");
    }
    ASSERT_EQ(S_OK, application_->CreateTaskPaneView(bitmap, tip, &closed));
    HWND later = nullptr;
    ASSERT_EQ(S_OK, closed->GetWindowHandle(&later));
    kv::ui::ScopedScript script;
    // The entry matches by caption, and the panes here share the tip "Tip". It has to repeat
    // because the pane behind later is played first and the recreated one after it.
    script.dialog().caption(L"Tip").set(7, L"typed").repeat();
    PlayOpenWindows();
    EXPECT_EQ(text(), L"before") << "the pane had its turn";
    EXPECT_TRUE(IsWindow(later));
    // A pane created after that plays at the next return; the one played before does not again.
    ASSERT_EQ(S_OK, pane->DeleteView());
    ASSERT_EQ(S_OK, application_->CreateTaskPaneView(bitmap, tip, &pane));
    // The old control reference is released before the new one is stored.
    ASSERT_EQ(S_OK, pane->AddControl(progId, license, created.ReleaseAndGetAddressOf()));
    edit =
        CreateWindowExW(0, L"Edit", L"before", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                        kv::com::ControlWindow(created.Get()), reinterpret_cast<HMENU>(7), nullptr, nullptr);
    PlayOpenWindows();
    EXPECT_EQ(text(), L"typed");
    EXPECT_EQ(S_OK, pane->DeleteView());
    EXPECT_EQ(S_OK, closed->DeleteView());
}

} // namespace
} // namespace kv::host
