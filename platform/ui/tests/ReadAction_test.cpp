// The read action: a script asks what a control shows, and the UI driver's log gets it as the
// user would read it off the screen.
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/CEdit.h"
#include "platform/mfc/window/CListBox.h"
#include "platform/mfc/window/CListCtrl.h"
#include "platform/mfc/window/CStatic.h"
#include "platform/mfc/window/CTabCtrl.h"
#include "platform/mfc/window/CTreeCtrl.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kv::ui;

namespace {

class ReadAction : public testing::Test {
protected:
    void SetUp() override {
        ResetForTests();
        ASSERT_TRUE(
            host_.CreateEx(0, nullptr, L"Results", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    void TearDown() override {
        kv::wnd::ResetForTests();
        ResetForTests();
    }

    /// Plays a JSON pump entry's actions on the host window; the log lines they added.
    std::vector<std::wstring> Play(const std::string& actions) {
        Script parsed;
        std::wstring error;
        EXPECT_TRUE(ParseScript(R"([{"kind": "pump", "actions": )" + actions + "}]", parsed, &error))
            << kv::ToUtf8(error);
        ScopedScript script(std::move(parsed));
        const size_t before = Log().size() + 1; // the pump's own line comes first
        for (const Action& action : OnPump())
            kv::wnd::ApplyAction(host_.m_hWnd, action);
        const std::vector<std::wstring> log = Log();
        return {log.begin() + std::min(before, log.size()), log.end()};
    }

    CWnd host_;
};

TEST_F(ReadAction, EachKindOfControlIsReadAsItShows) {
    CStatic label;
    ASSERT_TRUE(label.Create(L"12 faces", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 10), &host_, 10));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 10), &host_, 11));
    edit.SetWindowText(L"say \"R1\"");
    CButton check;
    ASSERT_TRUE(check.Create(L"Properties", BS_AUTOCHECKBOX | WS_VISIBLE, CRect(0, 0, 50, 10), &host_, 12));
    check.SetCheck(1);
    check.EnableWindow(FALSE); // a disabled control still shows what it holds
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 50, 50), &host_, 13));
    list.AddString(L"Bracket");
    list.AddString(L"Spacer");
    list.SetCurSel(1);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(0, 0, 50, 100), &host_, 14));
    combo.AddString(L"mm");
    combo.AddString(L"in");
    combo.SetCurSel(0);
    CListCtrl view;
    ASSERT_TRUE(view.Create(LVS_REPORT | WS_VISIBLE, CRect(0, 0, 300, 100), &host_, 15));
    view.InsertColumn(0, L"Item", LVCFMT_LEFT, 100);
    view.InsertColumn(1, L"a.kvlprt", LVCFMT_LEFT, 100);
    view.InsertColumn(2, L"b.kvlprt", LVCFMT_LEFT, 100);
    view.InsertItem(0, L"Mass");
    view.SetItemText(0, 1, L"230.55 g");
    view.SetItemText(0, 2, L"273.48 g");
    view.InsertItem(1, L"Title");
    view.SetItemText(1, 2, L"Bracket, version B");
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &host_, 16));
    const HTREEITEM faces = tree.InsertItem(L"Faces");
    tree.InsertItem(L"Unique faces: 3", faces);
    const HTREEITEM volumes = tree.InsertItem(L"Volumes");
    tree.InsertItem(L"Common volume: 1", volumes); // collapsed: not shown, not read
    tree.Expand(faces, TVE_EXPAND);
    tree.SelectItem(volumes);
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &host_, 17));
    tabs.InsertItem(0, L"Properties");
    tabs.InsertItem(1, L"Geometry");

    struct Case {
        int id;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {10, {L"UI read 10 static \"12 faces\""}},
        {11, {L"UI read 11 edit \"say \\\"R1\\\"\""}},
        {12, {L"UI read 12 button \"Properties\" check=1"}},
        {13,
         {L"UI read 13 listbox \"\" rows=2", L"UI read 13 row 0 \"Bracket\"",
          L"UI read 13 row 1 \"Spacer\" selected"}},
        {14,
         {L"UI read 14 combobox \"mm\" rows=2", L"UI read 14 row 0 \"mm\" selected",
          L"UI read 14 row 1 \"in\""}},
        {15,
         {L"UI read 15 listview \"\" rows=2", L"UI read 15 columns \"Item\" \"a.kvlprt\" \"b.kvlprt\"",
          L"UI read 15 row 0 \"Mass\" \"230.55 g\" \"273.48 g\"",
          L"UI read 15 row 1 \"Title\" \"\" \"Bracket, version B\""}},
        {16,
         {L"UI read 16 treeview \"\" rows=3", L"UI read 16 row 0 level 0 \"Faces\"",
          L"UI read 16 row 1 level 1 \"Unique faces: 3\"", L"UI read 16 row 2 level 0 \"Volumes\" selected"}},
        {17,
         {L"UI read 17 tab \"\" rows=2", L"UI read 17 row 0 \"Properties\" selected",
          L"UI read 17 row 1 \"Geometry\""}},
    };
    for (const Case& c : cases) {
        const std::vector<std::wstring> lines = Play("[[\"read\", " + std::to_string(c.id) + "]]");
        EXPECT_EQ(lines, c.lines) << c.id;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ReadAction, AHiddenOrMissingControlIsAnErrorAndSelectingATabShowsItsPage) {
    CStatic hidden;
    ASSERT_TRUE(hidden.Create(L"secret", WS_CHILD, CRect(0, 0, 50, 10), &host_, 10));
    EXPECT_TRUE(Play(R"([["read", 10], ["read", 99]])").empty());
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[0].find(L"control 10 is hidden"), std::wstring::npos) << kv::ToUtf8(Errors()[0]);
    EXPECT_NE(Errors()[1].find(L"has no control 99"), std::wstring::npos) << kv::ToUtf8(Errors()[1]);

    // A tab is selected as a user clicks it, and read again.
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &host_, 17));
    tabs.InsertItem(0, L"Properties");
    tabs.InsertItem(1, L"Geometry");
    EXPECT_EQ(Play(R"([["select", 17, "Geometry"], ["read", 17]])"),
              (std::vector<std::wstring>{L"UI read 17 tab \"\" rows=2", L"UI read 17 row 0 \"Properties\"",
                                         L"UI read 17 row 1 \"Geometry\" selected"}));
    EXPECT_EQ(tabs.GetCurSel(), 1);
}

TEST_F(ReadAction, AnExpectHoldsWhenTheGlobMatchesTheTextOrARowAndIsAnErrorOtherwise) {
    CStatic label;
    ASSERT_TRUE(label.Create(L"A plane was found", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 10), &host_, 10));
    CListCtrl view;
    ASSERT_TRUE(view.Create(LVS_REPORT | WS_VISIBLE, CRect(0, 0, 300, 100), &host_, 15));
    view.InsertColumn(0, L"Item", LVCFMT_LEFT, 100);
    view.InsertColumn(1, L"a.kvlprt", LVCFMT_LEFT, 100);
    view.InsertItem(0, L"Mass");
    view.SetItemText(0, 1, L"230.55 g");
    CStatic hidden;
    ASSERT_TRUE(hidden.Create(L"secret", WS_CHILD, CRect(0, 0, 50, 10), &host_, 11));
    struct Case {
        const char* action;
        const wchar_t* error; // null: the expectation holds
    };
    const Case cases[] = {
        {R"(["expect", 10, "a plane*"])", nullptr},
        {R"(["expect", 15, "230.?? g"])", nullptr},
        {R"(["expect", 10, "No plane*"])",
         L"expect: control 10 shows \"A plane was found\", not \"No plane*\""},
        {R"(["expect", 15, "Volume"])",
         L"expect: control 15 shows \"\", \"Mass\", \"230.55 g\", not \"Volume\""},
        {R"(["expect", 11, "secret"])", L"expect: control 11 is hidden"},
        {R"(["expect", 99, "*"])", L"has no control 99"},
    };
    for (const Case& c : cases) {
        ResetForTests();
        EXPECT_TRUE(Play(std::string("[") + c.action + "]").empty()) << c.action;
        const std::vector<std::wstring> errors = Errors();
        if (!c.error) {
            EXPECT_TRUE(errors.empty()) << c.action;
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.action;
        EXPECT_NE(errors[0].find(c.error), std::wstring::npos) << kv::ToUtf8(errors[0]);
    }
}

} // namespace
