#include "host/api/IFrame.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "host/ui/tests/TestIds.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispArgs.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/Menu.h"
#include "platform/mfc/window/Messages.h"
#include "platform/testing/TestText.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

namespace kv::host {
namespace {

using kv::testing::Text;

TEST(CallbackText, SplitsModuleCommandEnableAndHint) {
    struct Case {
        std::wstring text;
        bool ok;
        CallbackText parsed;
    } cases[] = {
        {L"VoziRodu@FindFeatures@UpdateMenuState,Finds features",
         true,
         {L"VoziRodu", L"FindFeatures", L"UpdateMenuState", L"Finds features"}},
        {L"VoziRodu@FindFeatures", true, {L"VoziRodu", L"FindFeatures", L"", L""}},
        {L"VoziRodu@FindFeatures,a, b", true, {L"VoziRodu", L"FindFeatures", L"", L"a, b"}},
        {L"FindFeatures", false, {}},
        {L"@FindFeatures", false, {}},
        {L"VoziRodu@", false, {}},
        {L"VoziRodu@A@B@C", false, {}},
    };
    for (const Case& c : cases) {
        CallbackText parsed{L"x", L"x", L"x", L"x"};
        SCOPED_TRACE(kv::ToUtf8(c.text));
        ASSERT_EQ(c.ok, ParseCallbackText(c.text, parsed));
        CallbackText expected = c.ok ? c.parsed : CallbackText{L"x", L"x", L"x", L"x"};
        EXPECT_EQ(expected.module, parsed.module);
        EXPECT_EQ(expected.command, parsed.command);
        EXPECT_EQ(expected.enable, parsed.enable);
        EXPECT_EQ(expected.hint, parsed.hint);
    }
}

TEST(MenuBar, ItemsAddUnderTheirMenuAndRunTheirModuleExportsByName) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    VARIANT_BOOL done = -5;
    ASSERT_EQ(S_OK, application->AddMenu(1, Text(L"Tools"), -1, &done));
    EXPECT_EQ(1, done);
    ASSERT_EQ(S_OK, application->AddMenu(1, Text(L"Tools"), -1, &done));
    EXPECT_EQ(0, done);
    ASSERT_EQ(S_OK, application->AddMenu(1, Text(L"Sub@Missing"), -1, &done));
    EXPECT_EQ(0, done);

    const std::wstring callback = L"KvTestAddIn@KvTestMenuCommand@KvTestMenuEnable,Runs the test";
    ASSERT_EQ(S_OK, application->AddMenuItem(1, Text(L"Tools"), Text(L"Run"), -1, Text(callback), &done));
    EXPECT_EQ(1, done);
    ASSERT_EQ(S_OK, application->AddMenuItem(1, Text(L"Tools"), nullptr, 0, nullptr, &done));
    EXPECT_EQ(1, done);
    ASSERT_EQ(S_OK, application->AddMenuItem(1, Text(L"Tools"), Text(L"Run"), -1, Text(callback), &done));
    EXPECT_EQ(0, done);
    ASSERT_EQ(S_OK,
              application->AddMenuItem(1, Text(L"Tools"), Text(L"Bad"), -1, Text(L"NoModulePart"), &done));
    EXPECT_EQ(0, done);

    MenuBar& menus = application->Menus();
    EXPECT_TRUE(menus.Exists(L"Run@Tools"));
    EXPECT_FALSE(menus.Exists(L"run@Tools"));
    std::vector<MenuBar::Entry> items = menus.Children(L"Tools");
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(L"", items[0].path);
    EXPECT_EQ(L"Run@Tools", items[1].path);

    // A menu never loads code: before its module is loaded the click fails.
    EXPECT_EQ(E_FAIL, menus.Click(L"Run@Tools"));
    HMODULE module = LoadLibraryW(kv::FromUtf8(KV_TEST_MODULE_DIR "/KvTestAddIn.so").c_str());
    ASSERT_NE(nullptr, module);
    TestAddInState* state =
        reinterpret_cast<TestAddInState* (*)()>(GetProcAddress(module, "KvTestAddInState"))();
    *state = TestAddInState{};
    EXPECT_EQ(S_OK, menus.Click(L"Run@Tools"));
    EXPECT_EQ(1, state->menuRuns);
    state->enableAnswer = 0;
    EXPECT_EQ(S_FALSE, menus.Click(L"Run@Tools"));
    EXPECT_EQ(1, state->menuRuns);
    EXPECT_EQ(E_INVALIDARG, menus.Click(L"Tools"));
    EXPECT_EQ(E_INVALIDARG, menus.Click(L""));
    FreeLibrary(module);
}

TEST(MenuBar, FrameMenuCallsExtendTheApplicationMenusEarlyAndLateBound) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    kv::ComPtr<IFrame> frame;
    ASSERT_EQ(S_OK, application->GetFrame(frame.GetAddressOf()));
    VARIANT_BOOL done = -5;
    ASSERT_EQ(S_OK, frame->AddMenu(Text(L"Tools"), -1, &done));
    EXPECT_EQ(1, done);
    ASSERT_EQ(S_OK, frame->AddMenu(Text(L"Tools"), -1, &done));
    EXPECT_EQ(0, done);

    // Late-bound, as a macro calls it: AddMenuItem(type, menu, item, position, callback).
    LPOLESTR name = const_cast<LPOLESTR>(L"addmenuitem");
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(S_OK, frame->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    kv::com::DispArgs args(LONG(1), L"Tools", L"Run", LONG(-1), L"KvTestAddIn@KvTestMenuCommand");
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(S_OK,
              frame->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, args.Params(), &result, nullptr, nullptr));
    EXPECT_EQ(VT_BOOL, result.vt);
    EXPECT_NE(0, result.boolVal);

    std::vector<MenuBar::Entry> items = application->Menus().Children(L"Tools");
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(L"Run@Tools", items[0].path);
    EXPECT_EQ(1, items[0].documentType);
}

TEST(MenuBar, ToolBarsAndTheMdiClientAreRecorded) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG first = 0, second = 0;
    ASSERT_EQ(S_OK, application->AddToolbar(Text(L"A"), Text(L"a"), nullptr, nullptr, 1, 2, &first));
    ASSERT_EQ(S_OK, application->AddToolbar(Text(L"B"), Text(L"b"), nullptr, nullptr, 0, 0, &second));
    EXPECT_EQ(Application::kFirstToolbarId, first);
    EXPECT_EQ(first + 1, second);
    EXPECT_NE(nullptr, ::GetDlgItem(kv::wnd::MainFrameWindow(), second)) << "the tool bar's window";
    VARIANT_BOOL done = 0;
    ASSERT_EQ(S_OK, application->AddToolbarCommand(Text(L"Run"), second, 3, Text(L"Run@CanRun"), &done));
    EXPECT_EQ(1, done);
    ASSERT_EQ(S_OK, application->AddToolbarCommand(Text(L"Run"), 7, 0, Text(L"Run"), &done));
    EXPECT_EQ(0, done);
    ASSERT_EQ(S_OK, application->SetToolbarText(Text(L"ready"), second));
    const auto& bars = application->Toolbars();
    ASSERT_EQ(2u, bars.size());
    EXPECT_TRUE(bars[0].commands.empty());
    ASSERT_EQ(1u, bars[1].commands.size());
    EXPECT_EQ(L"Run@CanRun", bars[1].commands[0].callback);
    EXPECT_EQ(3, bars[1].commands[0].index);
    EXPECT_EQ(L"ready", bars[1].text);

    kv::ComPtr<IFrame> frame;
    ASSERT_EQ(S_OK, application->GetFrame(frame.GetAddressOf()));
    HWND client = nullptr, again = nullptr;
    ASSERT_EQ(S_OK, frame->GetMDIClient(&client));
    ASSERT_EQ(S_OK, frame->GetMDIClient(&again));
    EXPECT_EQ(client, again);
    EXPECT_EQ(kv::wnd::MainFrameWindow(), ::GetParent(client));
    CallLog::Instance().Clear();
    CallLog::Instance().SetEnabled(true);
    ::SendMessageW(client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    CallLog::Instance().SetEnabled(false);
    const auto tiles = CallLog::Instance().Find("WM_MDITILE");
    ASSERT_EQ(1u, tiles.size());
    EXPECT_EQ("1", tiles[0].args);
    EXPECT_EQ(E_POINTER, frame->GetMDIClient(nullptr));
}

} // namespace
} // namespace kv::host
