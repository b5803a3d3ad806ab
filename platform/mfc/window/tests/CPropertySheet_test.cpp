// Property sheets: pages made on their first activation, the exchange on leaving and entering a
// page, OK for the created pages only, scripted page changes; and the entries a template gives
// its combos.
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/CPropertySheet.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/res/Resources.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Two page templates, keyed by the numbers the pages are constructed with. The combo's two items
// belong to the template, so they have to be in the list without any code in the page adding them.
const char* kSheetResources = R"({
  "dialogs": {
    "600": {"caption": "First", "size": [150, 80], "style": ["WS_CHILD", "DS_CONTROL"],
            "controls": [{"id": 401, "kind": "edit", "rect": [7, 7, 60, 12]},
                         {"id": 402, "kind": "combo", "combo": "dropdownlist", "items": ["Any", "Blind"],
                          "rect": [7, 22, 60, 40]}]},
    "601": {"caption": "Second", "size": [120, 90], "style": ["WS_CHILD", "DS_CONTROL"],
            "controls": [{"id": 411, "kind": "edit", "rect": [7, 7, 60, 12]}]}
  }
})";

/// A page that counts its calls and refuses to be left while its field says "stay".
class CountingPage : public CPropertyPage {
public:
    explicit CountingPage(UINT id) : CPropertyPage(id) {}
    BOOL OnInitDialog() override {
        ++inits;
        return CPropertyPage::OnInitDialog();
    }
    // One class serves both templates: 600 binds its text to edit 401, any other number to edit
    // 411. The count rises in both directions of the exchange.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, m_nIDTemplate == 600 ? 401 : 411, text);
        ++exchanges;
    }
    // The base call comes first because it brings the edit's content into the text member. With
    // the operands swapped, the comparison would see the text from before the user typed.
    BOOL OnKillActive() override { return CPropertyPage::OnKillActive() && text != L"stay"; }
    // Counts only, so a page's number tells how often the sheet's OK reached it.
    void OnOK() override { ++oks; }

    CString text;
    int inits = 0;
    int exchanges = 0;
    int oks = 0;
};

class PropertySheetTest : public testing::Test {
protected:
    void SetUp() override {
        const fs::path root = fs::path(std::getenv("TMPDIR")) / "property-sheet";
        fs::create_directories(root / "lang" / "english" / "SheetResu");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the module is loaded from it.
        std::ofstream(root / "lang" / "english" / "SheetResu" / "resources.json") << kSheetResources;
        // No DLL is written here, only a folder with the same stem next to the path; loading has
        // to succeed from the JSON inside it.
        module_ = LoadLibraryW(kv::FromUtf8((root / "lang" / "english" / "SheetResu.dll").string()).c_str());
        ASSERT_NE(module_, nullptr);
        // The pages name their templates by number alone, so the module that holds them has to be
        // the current resource module before a page is created.
        AfxSetResourceHandle(module_);
        kv::ui::ResetForTests();
    }
    void TearDown() override {
        // Windows go first, while their resources are still loaded. The resource handle is cleared
        // before the module is freed, so that it never names an unloaded one.
        kv::wnd::ResetForTests();
        AfxSetResourceHandle(nullptr);
        // TearDown also runs when SetUp stopped at its assertion, and the module is null then.
        if (module_)
            FreeLibrary(module_);
        kv::res::ResetForTests();
        kv::ui::ResetForTests();
    }
    HMODULE module_ = nullptr;
};

TEST_F(PropertySheetTest, PagesAreMadeOnFirstActivationAndOkReachesOnlyThem) {
    CountingPage first(600), second(601);
    CPropertySheet sheet(L"Options");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    kv::ui::ScopedScript script;
    script.strict();
    // Page 0 is active at the start. Going to page 1 stores "a" and creates the second page; going
    // back stores "b". By the time OK is clicked both pages exist, so both get it once.
    script.dialog().caption(L"Options").set(401, L"a").page(1).set(411, L"b").page(0).click(IDOK);
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    EXPECT_TRUE(kv::ui::Errors().empty());
    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(second.inits, 1);
    EXPECT_EQ(first.text, CString(L"a"));
    EXPECT_EQ(second.text, CString(L"b"));
    EXPECT_EQ(first.oks, 1);
    EXPECT_EQ(second.oks, 1);

    // A page never shown is never made, and OK does not reach it.
    CountingPage third(600), fourth(601);
    // The last argument is the index of the starting page: the sheet opens on the fourth page and
    // the third, at index 0, is never activated.
    CPropertySheet other(L"Other", nullptr, 1);
    other.AddPage(&third);
    other.AddPage(&fourth);
    kv::ui::ScopedScript quick;
    quick.strict();
    quick.dialog().click(IDOK);
    ASSERT_EQ(other.DoModal(), IDOK);
    EXPECT_EQ(third.inits, 0);
    EXPECT_EQ(third.oks, 0);
    EXPECT_EQ(fourth.oks, 1);
}

TEST_F(PropertySheetTest, APageThatRefusesToLetGoStaysActiveAndTemplatesFillTheirCombos) {
    CountingPage first(600), second(601);
    CPropertySheet sheet(L"Options");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // A modeless sheet returns at once with only its first page made, which is why the second
    // still has no handle.
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(second.GetSafeHwnd(), nullptr);
    HWND combo = ::GetDlgItem(first.GetSafeHwnd(), 402);
    EXPECT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    ASSERT_TRUE(kv::wnd::Type(::GetDlgItem(first.GetSafeHwnd(), 401), L"stay"));
    // Leaving page 0 runs its OnKillActive, which reads "stay" and refuses, so the index does not
    // move.
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // The sheet has pages 0 and 1, so 5 names none.
    EXPECT_FALSE(sheet.SetActivePage(5));
    ASSERT_TRUE(kv::wnd::Type(::GetDlgItem(first.GetSafeHwnd(), 401), L"go"));
    // With "go" in the field the first page lets go. The page is now chosen by pointer instead of
    // index, and the first is hidden, not destroyed.
    EXPECT_TRUE(sheet.SetActivePage(&second));
    EXPECT_FALSE(::IsWindowVisible(first.GetSafeHwnd()));
    // The removed page is the active one, so the sheet has to fall back to the remaining page, and
    // its tab goes too.
    sheet.RemovePage(&second);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 1);
    sheet.DestroyWindow();
}

// A sheet embedded in a dialog: a hidden child of it without buttons of its own, whose pages a
// script reaches through the dialog.
TEST_F(PropertySheetTest, AChildSheetLivesInsideItsParentWithoutButtons) {
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CountingPage first(600);
    CPropertySheet sheet(L"");
    sheet.AddPage(&first);
    // Created without WS_VISIBLE, so the sheet stays hidden until it is shown explicitly.
    ASSERT_TRUE(sheet.Create(&owner, WS_CHILD));
    EXPECT_EQ(::GetParent(sheet.GetSafeHwnd()), owner.GetSafeHwnd());
    EXPECT_FALSE(::IsWindowVisible(sheet.GetSafeHwnd()));
    for (int button : {IDOK, IDCANCEL, ID_APPLY_NOW, 9})
        EXPECT_EQ(::GetDlgItem(sheet.GetSafeHwnd(), button), nullptr) << button;
    // GetDlgItem looks at direct children only, whereas this search starts at the owner and has to
    // go down through the sheet into its page.
    EXPECT_EQ(kv::wnd::FindById(owner.GetSafeHwnd(), 401), ::GetDlgItem(first.GetSafeHwnd(), 401));
    sheet.ShowWindow(SW_SHOW);
    // A window counts as visible only if its ancestors are too, so the page shows up with the
    // sheet.
    EXPECT_TRUE(::IsWindowVisible(first.GetSafeHwnd()));
    sheet.DestroyWindow();
    owner.DestroyWindow();
}

} // namespace
