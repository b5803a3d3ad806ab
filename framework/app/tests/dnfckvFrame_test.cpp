// A tool frame adds its menus to the host once per document kind and finds menu paths in the
// main window's menus, which show the host's menu bar.
#include "framework/app/dnfckvFrame.h"

#include "framework/app/CKvApp.h"
#include "host/api/IFrame.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/mfc/window/Menu.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/res/Resources.h"
#include "platform/res/tests/BmpWriter.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The smallest application a tool frame can work with. Its base name, VoziRod, shows up with a "u"
// appended at the front of the menu callbacks checked below.
class FrameApp : public CKvApp {
public:
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override { return NewPartDoc(doc); }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const override { return NewAssemblyDoc(doc); }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc* doc) const override { return NewDrawingDoc(doc); }
    CString GetModuleBaseName() const override { return CString(L"VoziRod"); }
};

/// The Simplify tool's menus: Tools, its submenu Simplify and the item Find.
class ToolFrame : public dnfckvFrame {
public:
    using dnfckvFrame::dnfckvFrame;
    // Runs once for each document kind that is added, which the counter records. The last item has
    // an empty text and type 1, which makes it a separator.
    bool AddDefaultMenus(bool) override {
        ++added;
        CString tools = L"Tools";
        AddFrameMenu(L"", tools, static_cast<UINT>(-1));
        CString simplify = L"Simplify";
        AddFrameMenu(tools, simplify, static_cast<UINT>(-1));
        AddFrameMenuItem(simplify, L"Find", 0, L"Finds features", L"FindFeatures", L"UpdateMenuState");
        AddFrameMenuItem(simplify, L"", 1, L"", L"", L"");
        return true;
    }
    int added = 0;
};

TEST(ToolFrame, MenusAreAddedOncePerKindAndTheirPathsFoundExactly) {
    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    auto* app = new FrameApp;
    host->AddRef();
    app->Init(host.Get());
    {
        // The inner scope destroys the frame before the application is terminated.
        ToolFrame frame(app);
        EXPECT_FALSE(frame.MenuPathExists(L"Find@Simplify@Tools")) << "nothing added yet";
        EXPECT_TRUE(frame.AddPartMenus(true));
        // The second request for the same kind answers false and does not run AddDefaultMenus
        // again, so the counter stays at 1.
        EXPECT_FALSE(frame.AddPartMenus(true));
        EXPECT_EQ(frame.added, 1);
        EXPECT_TRUE(frame.AddAsslyMenus(true)) << "each document kind once";
        EXPECT_EQ(frame.added, 2);

        // Children takes a path with the innermost menu first, so this asks for what lies in
        // Simplify under Tools. After two runs that is Find followed by two separators.
        const auto items = host->Menus().Children(L"Simplify@Tools");
        // The assembly run finds its menus and item in place; only the separator is added again.
        ASSERT_EQ(items.size(), 3u);
        // The callback is the module name, the command and the update function joined by "@", then
        // a comma and the hint.
        EXPECT_EQ(items[0].callback, L"VoziRodu@FindFeatures@UpdateMenuState,Finds features");
        EXPECT_TRUE(items[1].path.empty());
        EXPECT_TRUE(items[2].path.empty());

        // Paths name the innermost entry first and must match in case, order and depth. A line
        // break separates names just as "@" does, and the empty name in a doubled "@@" is skipped,
        // so "Find\nSimplify@@Tools" is found. An empty path finds nothing.
        struct Case {
            const wchar_t* path;
            bool exists;
        } cases[] = {
            {L"Find@Simplify@Tools", true},
            {L"Simplify@Tools", true},
            {L"Tools", true},
            {L"find@Simplify@Tools", false},
            {L"Find@Simplify@TOOLS", false},
            {L"Simplify@Find@Tools", false},
            {L"X@Find@Simplify@Tools", false},
            {L"Find\nSimplify@@Tools", true},
            {L"", false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(kv::ToUtf8(c.path));
            EXPECT_EQ(frame.MenuPathExists(c.path), c.exists);
        }
        CWnd* main = AfxGetMainWnd();
        ASSERT_NE(main, nullptr);
        CMenu* bar = CMenu::FromHandle(::GetMenu(main->GetSafeHwnd()));
        ASSERT_NE(bar, nullptr);
        // The answer is a position, not a command id, which is why it is used with MF_BYPOSITION
        // and GetSubMenu. A negative value would mean that nothing was found.
        const int tools = dnfckvFrame::FindMenuItem(bar, L"Tools");
        ASSERT_GE(tools, 0);
        CString text;
        bar->GetMenuString(static_cast<UINT>(tools), text, MF_BYPOSITION);
        EXPECT_EQ(text, CString(L"Tools"));
        EXPECT_EQ(dnfckvFrame::FindMenuItem(bar->GetSubMenu(tools), L"Simplify"), 0);
        // Find and the two separators, the same three entries the host's own list holds.
        EXPECT_EQ(bar->GetSubMenu(tools)->GetSubMenu(0)->GetMenuItemCount(), 3);
    }
    app->Terminate();
    // The main window and its menus outlive the host in the window table.
    kv::wnd::ResetForTests();
}

TEST(ToolFrame, MenusOfTheApplicationAndItsToolBarGoThroughTheHostApplication) {
    namespace fs = std::filesystem;
    // The resources are a folder with a JSON index that maps ids to strings and bitmap files. The
    // library loaded below has the folder's name plus ".dll", and the test writes no such file.
    const fs::path folder = fs::path(std::getenv("TMPDIR")) / "lang" / "english" / "ToolBarResu";
    fs::create_directories(folder / "b");
    std::ofstream(folder / "resources.json") << R"({"strings": {"700": "Runs the check"},
                                                   "bitmaps": {"30": "b/30.bmp", "31": "b/31.bmp"}})";
    for (const char* name : {"30.bmp", "31.bmp"}) {
        // A bitmap of two pixels: the left one is 0x102030 and the right one is the grey 0xC0C0C0
        // that the colour map replaces further down.
        const std::vector<uint8_t> bytes =
            kv::res::test::MakeBmp(2, 1, 32, {}, [](int x, int) { return x ? 0x00C0C0C0u : 0x00102030u; });
        std::ofstream(folder / "b" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    HMODULE resources =
        LoadLibraryW(kv::FromUtf8((folder.parent_path() / "ToolBarResu.dll").string()).c_str());
    ASSERT_NE(resources, nullptr);
    // The lookups of bitmaps 30 and 31 and of string 700 go to this module until the handle is
    // cleared at the end.
    AfxSetResourceHandle(resources);

    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    auto* app = new FrameApp;
    host->AddRef();
    app->Init(host.Get());

    // Menus for a document type; a path that exists is not asked for again.
    CString name = L"Checks";
    EXPECT_EQ(app->AddMenu(1, L"", name, static_cast<UINT>(-1)), CString(L"Checks"));
    app->AddMenu(1, L"", name = L"Checks", static_cast<UINT>(-1));
    // Without an update function the callback has no second "@" part, as the check on items[0]
    // shows.
    EXPECT_EQ(app->AddMenuItem(1, L"Checks", L"Run", 0, L"Runs", L"RunCheck", L""), CString(L"Checks"));
    app->AddMenuItem(1, L"Checks", L"", 1, L"", L"", L"");
    const auto items = host->Menus().Children(L"Checks");
    ASSERT_EQ(items.size(), 1u) << "an empty item adds nothing through the application";
    EXPECT_EQ(items[0].callback, L"VoziRodu@RunCheck,Runs");

    // The tool bar: both bitmaps loaded, the host's id kept, commands with the hint string.
    app->AddToolbar(L"Checks", L"Checks tools", 30, 31, 2, 0);
    ASSERT_EQ(host->Toolbars().size(), 1u);
    // Held by reference, so the commands and the text added later are seen through it without
    // fetching the tool bar again.
    const auto& bar = host->Toolbars()[0];
    EXPECT_EQ(app->GetToolbarId(), bar.id);
    EXPECT_TRUE(bar.smallImage && bar.largeImage);
    EXPECT_EQ(bar.title, L"Checks");
    EXPECT_EQ(bar.first, 2);
    // String 700 becomes the hint after the comma. Unlike the menu callbacks, these carry no
    // module name.
    app->AddToolbarCommand(0, L"Run", 700, L"RunCheck", L"CanRun");
    // Hint id 0 leaves out the comma and the hint, and an empty update function leaves out the
    // "@", so only "StopCheck" remains.
    app->AddToolbarCommand(1, L"Stop", 0, L"StopCheck", L"");
    ASSERT_EQ(bar.commands.size(), 2u);
    EXPECT_EQ(bar.commands[0].callback, L"RunCheck@CanRun,Runs the check");
    EXPECT_EQ(bar.commands[1].callback, L"StopCheck");
    EXPECT_EQ(bar.commands[1].index, 1);
    app->PassToolbarText(L"3 found");
    EXPECT_EQ(bar.text, L"3 found") << "the main window shows the tool bar";

    // A mapped bitmap has its colours replaced; a missing one attaches nothing.
    CBitmap mapped;
    // One pair, the colour to find and then its replacement; the last argument of the call counts
    // pairs, not colours. The right pixel turns magenta and the left one, which does not match,
    // stays as it was.
    const COLORREF map[] = {RGB(0xC0, 0xC0, 0xC0), RGB(0xFF, 0, 0xFF)};
    ASSERT_TRUE(CKvApp::LoadMappedBitmap(mapped, 30, 0, map, 1));
    EXPECT_EQ(kv::gdi::GetBitmapPixel(mapped, 1, 0), RGB(0xFF, 0, 0xFF));
    EXPECT_EQ(kv::gdi::GetBitmapPixel(mapped, 0, 0), RGB(0x10, 0x20, 0x30));
    CBitmap missing;
    EXPECT_FALSE(CKvApp::LoadMappedBitmap(missing, 99, 0, nullptr, 0));
    mapped.DeleteObject();

    // Tiling reaches the host's MDI client.
    kv::host::CallLog::Instance().Clear();
    kv::host::CallLog::Instance().SetEnabled(true);
    dnfckvFrame::TileWindows(1);
    EXPECT_TRUE(kv::host::CallLog::Instance().Find("WM_MDITILE").empty()) << "no client made yet";
    kv::ComPtr<IFrame> frame;
    ASSERT_EQ(host->GetFrame(frame.GetAddressOf()), S_OK);
    HWND client = nullptr;
    // Asking for the client is what brings it into being: the same TileWindows call sends nothing
    // before this line and one message after it.
    ASSERT_EQ(frame->GetMDIClient(&client), S_OK);
    ASSERT_NE(client, nullptr);
    dnfckvFrame::TileWindows(1);
    const auto tiles = kv::host::CallLog::Instance().Find("WM_MDITILE");
    kv::host::CallLog::Instance().SetEnabled(false);
    ASSERT_EQ(tiles.size(), 1u);
    // The argument of TileWindows is passed on as the message's own argument.
    EXPECT_EQ(tiles[0].args, "1");

    EXPECT_EQ(GuidFromString(L"{B90793FB-EF3D-4B80-A5C4-99959CDB6CEB}"), IID_IModelDoc2);
    // Text that cannot be parsed gives GUID_NULL instead of an error.
    EXPECT_EQ(GuidFromString(L"not a guid"), GUID_NULL);
    app->Terminate();
    // The resource handle is cleared before the library behind it is freed, so it never refers to
    // an unloaded module.
    AfxSetResourceHandle(nullptr);
    FreeLibrary(resources);
    kv::wnd::ResetForTests();
}

} // namespace
