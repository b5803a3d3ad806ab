// A tool frame adds its menus to the host once per document kind and finds menu paths in the
// main window's menus, which show the host's menu bar.
#include "framework/app/dnfckvFrame.h"

#include "framework/app/CKvApp.h"
#include "host/model/Application.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/Menu.h"

#include <gtest/gtest.h>

namespace {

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
        ToolFrame frame(app);
        EXPECT_FALSE(frame.MenuPathExists(L"Find@Simplify@Tools")) << "nothing added yet";
        EXPECT_TRUE(frame.AddPartMenus(true));
        EXPECT_FALSE(frame.AddPartMenus(true));
        EXPECT_EQ(frame.added, 1);
        EXPECT_TRUE(frame.AddAsslyMenus(true)) << "each document kind once";
        EXPECT_EQ(frame.added, 2);

        const auto items = host->Menus().Children(L"Simplify@Tools");
        // The assembly run finds its menus and item in place; only the separator is added again.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].callback, L"VoziRodu@FindFeatures@UpdateMenuState,Finds features");
        EXPECT_TRUE(items[1].path.empty());
        EXPECT_TRUE(items[2].path.empty());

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
        const int tools = dnfckvFrame::FindMenuItem(bar, L"Tools");
        ASSERT_GE(tools, 0);
        CString text;
        bar->GetMenuString(static_cast<UINT>(tools), text, MF_BYPOSITION);
        EXPECT_EQ(text, CString(L"Tools"));
        EXPECT_EQ(dnfckvFrame::FindMenuItem(bar->GetSubMenu(tools), L"Simplify"), 0);
        EXPECT_EQ(bar->GetSubMenu(tools)->GetSubMenu(0)->GetMenuItemCount(), 3);
    }
    app->Terminate();
}

} // namespace
