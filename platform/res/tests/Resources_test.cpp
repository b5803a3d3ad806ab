/*
 * Runs the resource layer against real folders on disk. The fixture writes a language module with
 * strings, a dialog, bitmaps, a menu and a tool bar, loads it by a .dll name, and afterwards
 * undoes the process-wide state the tests touch. The tests then read the same data through the
 * Windows-style calls, through CString and through the kv::res lookups, and check the search order
 * between modules. The last ones cover a missing module and resource files that must be refused.
 */
#include "platform/res/Resources.h"

#include "platform/base/CString.h"
#include "platform/base/DialogCodes.h"
#include "platform/base/ModuleState.h"
#include "platform/base/Utf.h"
#include "platform/mfc/window/Menu.h"
#include "platform/res/tests/BmpWriter.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace kv::res;

namespace {

// Creates the parent folders first, because an ofstream does not make them. Binary mode keeps the
// BMP bytes that come through the overload below unchanged.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// The ids are picked for the tests: strings 121 and 122 share the block 112..127 while 130 falls
// into the next one, bitmap 126 names a malformed file, and 127 is left out so that it can stand
// for a missing id.
const char* kResources = R"({
  "strings": {"121": "Hello %s", "122": "Zweite", "130": "Ende"},
  "dialogs": {"317": {"caption": "Select Folder", "size": [220, 60], "font": ["Segoe UI", 8],
                      "style": ["DS_MODALFRAME", "WS_POPUP"],
                      "controls": [
                        {"id": -1, "kind": "static", "text": "Folder:", "rect": [7, 7, 40, 8]},
                        {"id": 400, "kind": "edit", "rect": [50, 7, 160, 12], "style": ["ES_AUTOHSCROLL"]},
                        {"id": 1, "kind": "defbutton", "text": "OK", "rect": [110, 40, 50, 14]},
                        {"id": 2, "kind": "button", "text": "Cancel", "rect": [165, 40, 50, 14]},
                        {"id": 410, "kind": "combo", "combo": "dropdownlist", "rect": [0, 0, 10, 10]},
                        {"id": 411, "kind": "custom", "class": "KvGrid", "rect": [0, 0, 10, 10]}]}},
  "bitmaps": {"124": "bitmaps/124.bmp", "125": "bitmaps/125.bmp", "126": "bitmaps/broken.bmp"},
  "menus": {"158": [{"text": "&Edit", "items": [{"id": 32771, "text": "&Copy", "flags": ["checked"]},
                                               {"separator": true},
                                               {"id": 32772, "text": "&Paste", "flags": ["grayed"]}]}]},
  "toolbars": {"458": {"bitmap": 124, "width": 16, "height": 15, "ids": [32771, 0, 32772]}}
})";

/// A language resource module made in the test's temp folder, loaded by its .dll name.
class ResourceModule : public testing::Test {
protected:
    // Each test gets a folder named after itself, so files of one test never mix with those of
    // another. TMPDIR must be set, since a path cannot be built from a null pointer; the test main
    // sets it before the tests run.
    void SetUp() override {
        root_ =
            fs::path(std::getenv("TMPDIR")) / testing::UnitTest::GetInstance()->current_test_info()->name();
        const fs::path folder = root_ / "lang" / "english" / "TestResu";
        WriteFile(folder / "resources.json", kResources);
        // Columns alternate between the two palette entries, so pixel (1, 0) has index 1 and the
        // colour 0x112233.
        WriteFile(folder / "bitmaps" / "124.bmp",
                  test::MakeBmp(4, 2, 8, {0x000000, 0x112233}, [](int x, int) { return uint32_t(x % 2); }));
        WriteFile(folder / "bitmaps" / "125.bmp",
                  test::MakeBmp(2, 2, 32, {}, [](int, int) { return 0x7F405060u; }));
        // Three bytes: the right signature, then nothing that could hold a header. The file
        // exists, so bitmap 126 fails in parsing and not in opening.
        WriteFile(folder / "bitmaps" / "broken.bmp", std::string("BM\x10"));
        // No file of this name is written; the folder lang/english/TestResu is what the name leads
        // to.
        module_ = LoadLibraryW(Path("lang/english/TestResu.dll").c_str());
    }

    // Runs even when an ASSERT ended the test early, hence the null check. The resource handle and
    // the cached modules belong to the process, so without the two resets a later test could look
    // into a module that is already freed.
    void TearDown() override {
        if (module_)
            FreeLibrary(module_);
        kv::ProgramModuleState()->resourceHandle = nullptr;
        ResetForTests();
    }

    std::wstring Path(const char* relative) const { return kv::FromUtf8((root_ / relative).string()); }

    fs::path root_;
    HMODULE module_ = nullptr;
};

TEST_F(ResourceModule, LoadsByDllNameAndReadsStringsById) {
    ASSERT_NE(module_, nullptr);
    EXPECT_EQ(ModuleError(module_), L"");

    wchar_t buffer[16];
    EXPECT_EQ(LoadStringW(module_, 121, buffer, 16), 8);
    EXPECT_STREQ(buffer, L"Hello %s");
    EXPECT_EQ(LoadStringW(module_, 121, buffer, 4), 3); // cut to the buffer, terminated
    EXPECT_STREQ(buffer, L"Hel");
    // The buffer still holds "Hel" here, so the empty text below shows that a missing id
    // overwrites the old content.
    EXPECT_EQ(LoadStringW(module_, 999, buffer, 16), 0);
    EXPECT_STREQ(buffer, L"");

    const wchar_t* direct = nullptr;
    // With a size of 0 the buffer argument is really the address of a pointer, hence the cast. The
    // returned length, 6, bounds the text, so the next check does not rely on a terminating zero.
    EXPECT_EQ(LoadStringW(module_, 122, reinterpret_cast<LPWSTR>(&direct), 0), 6);
    EXPECT_EQ(std::wstring(direct, 6), L"Zweite");
}

TEST_F(ResourceModule, CStringLoadsThroughTheResourceHandle) {
    ASSERT_NE(module_, nullptr);
    // Starts with a text so that the failed load can be seen to empty the string and not to leave
    // "old" in it.
    CString text(L"old");
    EXPECT_FALSE(text.LoadString(121)); // the program has no such string
    EXPECT_TRUE(text.IsEmpty());

    AfxSetResourceHandle(module_);
    EXPECT_EQ(AfxGetResourceHandle(), module_);
    EXPECT_TRUE(text.LoadString(121));
    EXPECT_STREQ(text.GetString(), L"Hello %s");
    EXPECT_FALSE(text.LoadString(999));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ResourceModule, FindResourceHandleSearchesTheExtensionChain) {
    ASSERT_NE(module_, nullptr);
    // Compares with `module_` and not with null, because a failed search falls back to the current
    // resource handle.
    EXPECT_NE(AfxFindResourceHandle(MAKEINTRESOURCEW(124), RT_BITMAP), module_);
    RegisterExtensionModule(module_);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(124), RT_BITMAP), module_);
    CString text;
    // No resource handle is set in this test, so the string can only come from the extension
    // chain.
    EXPECT_TRUE(text.LoadString(130));
    UnregisterExtensionModule(module_);
    EXPECT_NE(AfxFindResourceHandle(MAKEINTRESOURCEW(124), RT_BITMAP), module_);
}

TEST_F(ResourceModule, CodeModuleResourcesComeFromTheResFolderAfterTheResourceHandle) {
    ASSERT_NE(module_, nullptr);
    // Id 1 exists only here, while 122 is also in the language module with another text. The pair
    // shows both the fallback and which module wins.
    WriteFile(root_ / "Tool.res" / "resources.json",
              R"({"strings": {"1": "About Tool", "122": "Tool's own"}})");
    HMODULE tool = kv::RegisterModuleRecord(L"Tool.dll", Path("Tool.so"));
    ASSERT_NE(tool, nullptr);

    // Declared outside the scope object, so that it outlives it and its handle can still be read
    // after the scope has ended.
    kv::ModuleState state;
    state.module = tool;
    {
        kv::ModuleStateScope scope(&state);
        CString text;
        EXPECT_TRUE(text.LoadString(1));
        EXPECT_STREQ(text.GetString(), L"About Tool");
        AfxSetResourceHandle(module_); // the language module comes first, the module's own after it
        EXPECT_TRUE(text.LoadString(122));
        EXPECT_STREQ(text.GetString(), L"Zweite");
        EXPECT_TRUE(text.LoadString(1));
        // String resources are found by block: 1 / 16 + 1 = 1 covers ids 0..15. The language
        // module has no string there, so the search goes on to the tool.
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(1 / 16 + 1), RT_STRING), tool);
    }
    EXPECT_EQ(state.resourceHandle, module_); // the handle belongs to that module's state
    FreeLibrary(tool);
}

TEST_F(ResourceModule, DialogTemplateHasControlsWithKindsAndRectangles) {
    ASSERT_NE(module_, nullptr);
    const DialogTemplate* dialog = FindDialog(module_, 317);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, L"Select Folder");
    EXPECT_EQ(dialog->size.cx, 220);
    EXPECT_EQ(dialog->fontFace, L"Segoe UI");
    EXPECT_EQ(dialog->fontPoints, 8);
    EXPECT_TRUE(dialog->HasStyle("DS_MODALFRAME"));
    ASSERT_EQ(dialog->controls.size(), 6u);
    const DialogControl* edit = dialog->Find(400);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->kind, ControlKind::Edit);
    EXPECT_EQ(edit->rect.left, 50);
    // The file gives x, y, width and height, the template keeps edges: 50 + 160 = 210 and 7 + 12 =
    // 19.
    EXPECT_EQ(edit->rect.right, 210);
    EXPECT_EQ(edit->rect.bottom, 19);
    EXPECT_EQ(dialog->Find(IDOK)->kind, ControlKind::DefButton);
    EXPECT_EQ(dialog->Find(IDCANCEL)->text, L"Cancel");
    EXPECT_EQ(dialog->Find(410)->combo, ComboStyle::DropDownList);
    EXPECT_EQ(dialog->Find(411)->className, L"KvGrid");
    EXPECT_EQ(FindDialog(module_, 318), nullptr);
}

TEST_F(ResourceModule, BitmapsLoadWithTheirDepthAndAsRawResources) {
    ASSERT_NE(module_, nullptr);
    auto eight = LoadDib(module_, 124);
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->bitCount, 8);
    EXPECT_EQ(eight->ColorAt(1, 0), RGB(0x11, 0x22, 0x33));
    auto full = LoadDib(module_, 125);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->bitCount, 32);
    EXPECT_EQ(full->AlphaAt(0, 0), 0x7F);
    EXPECT_FALSE(LoadDib(module_, 126)); // malformed file
    EXPECT_FALSE(LoadDib(module_, 127)); // no such id

    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(124), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    const auto* header = static_cast<const uint8_t*>(LockResource(LoadResource(module_, found)));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header[0], 40); // the info header comes first, without the file header
    // For this 4 x 2 picture that is 40 header bytes, two palette entries of 4 and two rows of 4,
    // 56 in all.
    EXPECT_EQ(SizeofResource(module_, found), eight->packed.size());
    // The malformed file is already refused by the find call, so callers get no handle that would
    // fail later.
    EXPECT_EQ(FindResourceW(module_, MAKEINTRESOURCEW(126), RT_BITMAP), nullptr);
}

TEST_F(ResourceModule, ToolBarStringBlockAndMenuResources) {
    ASSERT_NE(module_, nullptr);
    HRSRC bar = FindResourceW(module_, MAKEINTRESOURCEW(458), RT_TOOLBAR);
    ASSERT_NE(bar, nullptr);
    const auto* words = static_cast<const uint16_t*>(LockResource(LoadResource(module_, bar)));
    // Version, width, height and count come before the ids. The separator's 0 is counted too,
    // which makes three ids and seven words.
    const std::vector<uint16_t> expected{1, 16, 15, 3, 32771, 0, 32772};
    ASSERT_EQ(SizeofResource(module_, bar), expected.size() * 2);
    EXPECT_EQ(std::vector<uint16_t>(words, words + expected.size()), expected);

    // 121 / 16 + 1 = 8, the block whose first id is (8 - 1) * 16 = 112.
    HRSRC block = FindResourceW(module_, MAKEINTRESOURCEW(121 / 16 + 1), RT_STRING);
    ASSERT_NE(block, nullptr);
    const auto* units = static_cast<const uint16_t*>(LockResource(LoadResource(module_, block)));
    // ids 112..127: 121 is the tenth entry, after nine empty ones
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(units[i], 0);
    // An empty entry takes just its zero length word, so the nine before it fill indexes 0 to 8,
    // and the text follows its own length from index 10 on.
    EXPECT_EQ(units[9], 8);
    EXPECT_EQ(units[10], u'H');

    const Menu* menu = FindMenu(module_, 158);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 1u);
    const auto& popup = menu->items[0].items;
    ASSERT_EQ(popup.size(), 3u);
    EXPECT_TRUE(popup[0].checked);
    EXPECT_TRUE(popup[1].separator);
    EXPECT_TRUE(popup[2].grayed);
    EXPECT_EQ(FindToolBar(module_, 458)->bitmap, 124u);
}

TEST_F(ResourceModule, ALoadedMenuPopsUpWithTheScriptedPickAndRefusesWhatItDoesNotOffer) {
    ASSERT_EQ(LoadMenuW(module_, MAKEINTRESOURCEW(999)), nullptr);
    HMENU bar = LoadMenuW(module_, MAKEINTRESOURCEW(158));
    ASSERT_NE(bar, nullptr);
    HMENU edit = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(edit), 3);
    // `pick` is the command the script answers with, `expected` what TrackPopupMenu must return;
    // they differ where the menu has to refuse the pick.
    struct Case {
        int pick;
        int expected;
    };
    // Copy is offered; Paste is grayed; 40000 is not in the menu.
    for (const Case& c : {Case{32771, 32771}, Case{32772, 0}, Case{40000, 0}, Case{0, 0}}) {
        // Errors are checked for each case, so those of a refused pick must not carry over into
        // the next one.
        kv::ui::ResetForTests();
        kv::ui::ScopedScript script;
        // The script names the menu by its resource id, 158, although the handle that pops up is
        // the submenu.
        script.menu(158).answer(c.pick);
        // TPM_RETURNCMD makes the call return the chosen command id, with 0 for no choice.
        EXPECT_EQ(TrackPopupMenu(edit, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), c.expected) << c.pick;
        // An error is expected exactly when the pick was refused. Picking 0 returns 0 and logs
        // none, as closing a menu without a choice is allowed.
        EXPECT_EQ(kv::ui::Errors().empty(), c.pick == c.expected) << c.pick;
    }
    kv::ui::ResetForTests();
    // By command, the item is found inside the submenu.
    EXPECT_TRUE(DeleteMenu(bar, 32771, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(edit), 2);
    EXPECT_FALSE(DeleteMenu(bar, 32771, MF_BYCOMMAND));
    EXPECT_TRUE(DestroyMenu(bar));
    // -1 marks a handle that is no longer valid; a menu that was merely empty would give 0.
    EXPECT_EQ(GetMenuItemCount(edit), -1) << "the submenu goes with its menu";
}

TEST_F(ResourceModule, MissingModuleGivesNull) {
    // SetUp has created lang/english, so only the module's own folder is missing.
    EXPECT_EQ(LoadLibraryW(Path("lang/english/NoSuchResu.dll").c_str()), nullptr);
    wchar_t buffer[4] = L"x";
    EXPECT_EQ(LoadStringW(nullptr, 121, buffer, 4), 0);
    EXPECT_EQ(FindDialog(nullptr, 317), nullptr);
}

TEST_F(ResourceModule, MalformedResourceFilesLeaveTheModuleEmptyWithAReason) {
    // Each text breaks one rule: broken JSON, a key that is no number, an id above 65535, a value
    // of the wrong type, an unknown control kind, a size with one number, a bitmap path leading
    // out of the module folder (relative, then absolute), a tool-bar id that is text, a top level
    // that is no object, and an unknown section.
    const char* cases[] = {
        "{\"strings\": {\"1\": \"unterminated}",
        "{\"strings\": {\"abc\": \"x\"}}",
        "{\"strings\": {\"70000\": \"x\"}}",
        "{\"strings\": {\"1\": 5}}",
        "{\"dialogs\": {\"5\": {\"controls\": [{\"id\": 1, \"kind\": \"wheel\"}]}}}",
        "{\"dialogs\": {\"5\": {\"size\": [1]}}}",
        "{\"bitmaps\": {\"5\": \"../../outside.bmp\"}}",
        "{\"bitmaps\": {\"5\": \"/etc/passwd\"}}",
        "{\"toolbars\": {\"5\": {\"ids\": [\"x\"]}}}",
        "[1, 2]",
        "{\"strings\": {\"1\": \"fine\"}, \"extra\": {}}",
    };
    int n = 0;
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Resources are read once per module and kept, so every case gets a name of its own,
        // Bad0Resu, Bad1Resu and so on.
        const std::string name = "Bad" + std::to_string(n++) + "Resu";
        WriteFile(root_ / "lang" / name / "resources.json", text);
        HMODULE bad = LoadLibraryW(Path(("lang/" + name + ".dll").c_str()).c_str());
        // Loading still succeeds, since the folder is there; the bad content shows only in
        // ModuleError and in lookups that find nothing.
        ASSERT_NE(bad, nullptr);
        EXPECT_NE(ModuleError(bad), L"");
        wchar_t buffer[8];
        // In the last case string 1 is well formed, yet it must not load: one bad section discards
        // the whole file.
        EXPECT_EQ(LoadStringW(bad, 1, buffer, 8), 0);
        FreeLibrary(bad);
    }
}

} // namespace
