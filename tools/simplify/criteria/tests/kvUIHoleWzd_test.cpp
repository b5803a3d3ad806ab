// The hole-wizard sheet with its grid pages, the all-types page and the legacy page: cell rules
// by end condition, the start tab and the tab of the last OK, comparison buttons in find mode
// only, blanks, the legacy types and values, and help.
#include "tools/simplify/criteria/CPageAllWzd.h"
#include "tools/simplify/criteria/CPageInfo.h"
#include "tools/simplify/criteria/CPageLegacy.h"
#include "tools/simplify/criteria/kvUIHoleWzdSheet.h"
#include "tools/simplify/criteria/tests/CriteriaFixture.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using kv::test::CriteriaTest;

/// The end-condition entries of a row set, from the tool's library.
CStringList* EndConditions(int mode) {
    // The mode decides entry 0: the "any" text for find, the unchanged text for modify. The six
    // strings after it take entries 1 to 6, so entry n is string 2742 + n, for example 2743 at
    // entry 1.
    auto* items = new CStringList;
    items->AddTail(CriteriaTest::String(mode == kFindMode ? 2812 : 2813));
    for (UINT id = 2743; id <= 2748; ++id)
        items->AddTail(CriteriaTest::String(id));
    return items;
}

// Labels go in column 0, the column that holds no values.
CCellInfo* Label(int row, UINT text) {
    auto* cell = new CStaticCell;
    cell->InitText(row, 0, -1, CriteriaTest::String(text));
    return cell;
}

// Lengths are passed in metres; drill angles go through the same helper. The last InitNumber
// argument depends on the mode, as the presence of comparison buttons in the grid does.
CCellInfo* Value(int row, int column, const wchar_t* name, double value, int mode) {
    auto* cell = new CEditDoubleCell;
    cell->InitNumber(row, column, 1, 1000.0, 0.0, modParam<double>(value, 3), mode == kFindMode ? 1 : 0);
    cell->m_name = name;
    return cell;
}

// A position without content still needs a cell object. The pointer arrays in RowSet are allocated
// without initial values, so a skipped position would hold a garbage pointer.
CCellInfo* Empty(int row, int column) {
    auto* cell = new CStaticCell;
    cell->InitText(row, column, -1, CString());
    return cell;
}

/// A row set laid out as the handler lays out the counterbore page (or, with `tap`, the tapped
/// hole page, whose drill angle sits in row 1, column 2).
template <class Info> std::unique_ptr<Info> RowSet(int mode, int endCondition, bool tap = false) {
    // Info is the concrete row-set class, whose UpdateCellStates applies its own rules to the
    // cells placed here. The cell positions must therefore fit the class: the tapped layout goes
    // with CPageInfoTap in the rule test.
    auto info = std::make_unique<Info>();
    info->mode = mode;
    info->title = CriteriaTest::String(tap ? 2761 : 2758);
    info->pictureBitmapId = tap ? 359 : 355;
    info->m_rowCount = 3;
    info->m_rows = new CRowInfo*[3];
    for (int row = 0; row < 3; ++row) {
        info->m_rows[row] = new CRowInfo;
        info->m_rows[row]->m_count = 3;
        // This array starts uninitialised. The code below fills all nine positions in both
        // layouts, and must go on doing so if a row or column is added.
        info->m_rows[row]->m_cells = new CCellInfo*[3];
    }
    CCellInfo** r0 = info->m_rows[0]->m_cells;
    r0[0] = Label(0, tap ? 2819 : 2811);
    auto* end = new CComboCell;
    // endCondition is an index into the list from EndConditions, so 0 is the mode's first text and
    // 1 is string 2743.
    end->InitChoice(7, EndConditions(mode), 0, 1, -1, endCondition, 0);
    end->m_name = L"EndCondition";
    r0[1] = end;
    r0[2] = Value(0, 2, tap ? L"Tap Drill Depth" : L"Hole Depth", 0.01, mode);
    CCellInfo** r1 = info->m_rows[1]->m_cells;
    r1[0] = Label(1, tap ? 2820 : 2814);
    r1[1] = Value(1, 1, tap ? L"Tap Drill Dia." : L"Hole Dia.", 0.005, mode);
    // The two layouts swap the place of the drill angle: row 1, column 2 for the tapped hole, row
    // 2, column 1 for the counterbore. Tests that look the cell up by position must choose
    // accordingly.
    r1[2] = tap ? Value(1, 2, L"Drill Angle", 2.0, mode) : Empty(1, 2);
    CCellInfo** r2 = info->m_rows[2]->m_cells;
    r2[0] = Label(2, tap ? 2731 : 2815);
    r2[1] = tap ? Empty(2, 1) : Value(2, 1, L"Drill Angle", 2.0, mode);
    r2[2] = tap ? Value(2, 2, L"Thread Depth", 0.008, mode) : Empty(2, 2);
    return info;
}

class HoleWzdTest : public CriteriaTest {
protected:
    void SetUp() override {
        CriteriaTest::SetUp();
        OpenPart();
    }
    /// Five row sets of one mode, and the sheet over them with the handler's two pages.
    void MakeSheet(int mode) {
        // A second call replaces the row sets before the previous sheet is released. Tests
        // therefore destroy the sheet's window before calling this again.
        for (int i = 0; i < 5; ++i) {
            // Sets 0 to 2 have the counterbore layout, 3 and 4 the tapped one; all five use the
            // same class.
            infos[i] = RowSet<CPageInfoCounterBore>(mode, 1, i >= 3);
            raw[i] = infos[i].get();
        }
        sheet =
            std::make_unique<kvUIHoleWzdSheet>(String(mode == kFindMode ? 2795 : 2796), nullptr, raw, mode);
        // Of the two extra pages only the mode is written here, so values a test has put into them
        // beforehand survive this call.
        legacy.mode = allTypes.mode = mode;
        // The order of these calls fixes the tab numbers. The five grid pages are tabs 0 to 4, the
        // legacy page becomes 5 and the all-types page 6, and the tests address them by these
        // numbers.
        sheet->AddPage(&legacy);
        sheet->AddPage(&allTypes);
    }

    std::unique_ptr<CPageInfo> infos[5];
    // These pointers do not own anything; infos does. They give the sheet a plain array and let
    // tests reach a row set after the sheet has been built.
    CPageInfo* raw[5] = {};
    CPageLegacy legacy;
    CPageAllWzd allTypes;
    // Members are destroyed in reverse order of declaration. Being last, the sheet goes first,
    // while the pages and row sets it refers to still exist.
    std::unique_ptr<kvUIHoleWzdSheet> sheet;
};

TEST_F(HoleWzdTest, CellEditabilityFollowsTheEndConditionText) {
    // Only entry 1 opens the depth cell. The drill angle is open for entry 1 and for 4 to 6, so
    // the two flags cannot be derived from each other.
    struct Case {
        int entry; ///< 0 is 2812 (any), then 2743 to 2748
        bool depth;
        bool drillAngle;
    } cases[] = {{0, false, false}, {1, true, true},  {2, false, false}, {3, false, false},
                 {4, false, true},  {5, false, true}, {6, false, true}};
    for (bool tap : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.entry) + (tap ? " tap" : " counterbore"));
            std::unique_ptr<CPageInfo> info =
                tap ? std::unique_ptr<CPageInfo>(RowSet<CPageInfoTap>(kFindMode, c.entry, true))
                    : std::unique_ptr<CPageInfo>(RowSet<CPageInfoCounterBore>(kFindMode, c.entry));
            // The rules work on the cell objects alone, so no sheet or window is needed here.
            info->UpdateCellStates();
            EXPECT_EQ(info->Cell(0, 2)->m_editable, c.depth);
            EXPECT_EQ((tap ? info->Cell(1, 2) : info->Cell(2, 1))->m_editable, c.drillAngle);
        }

    // Modify mode: the handler's flags, whatever the combo shows.
    auto modify = RowSet<CPageInfoCounterBore>(kModifyMode, 1);
    // End condition 1 would open the depth cell in find mode. With the flag off it must stay
    // closed, which shows that modify mode does not consult the combo.
    modify->depthEditable = false;
    modify->drillAngleEditable = true;
    modify->UpdateCellStates();
    EXPECT_EQ(modify->Cell(0, 2)->m_editable, 0);
    EXPECT_EQ(modify->Cell(2, 1)->m_editable, 1);
}

TEST_F(HoleWzdTest, TheFindSheetOpensOnTheAllTypesTabAndReopensOnTheTabOfTheLastOk) {
    MakeSheet(kFindMode);
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog().caption(std::wstring(String(2795).GetString())).page(1).click(IDOK);
    ASSERT_EQ(sheet->DoModal(), IDOK);
    ExpectNoErrors();
    // OK stores the current tab in the sheet object, and the next Create on that same object reads
    // it. A newly built sheet does not inherit it.
    EXPECT_EQ(sheet->activePage, 1);

    ASSERT_TRUE(sheet->Create());
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_EQ(Text(sheet->GetSafeHwnd(), IDHELP), String(2849));
    sheet->DestroyWindow();

    // A fresh sheet starts on tab 6; pages are made only when shown.
    MakeSheet(kFindMode);
    ASSERT_TRUE(sheet->Create());
    EXPECT_EQ(sheet->GetActiveIndex(), 6);
    EXPECT_TRUE(allTypes.GetSafeHwnd() != nullptr);
    EXPECT_EQ(sheet->pages[1]->GetSafeHwnd(), nullptr);
    sheet->DestroyWindow();
}

TEST_F(HoleWzdTest, AModifySheetWithOnePageShowsThatPageWithoutComparisonButtons) {
    MakeSheet(kModifyMode);
    // Removing a tab does not destroy its page object: pages[0] is still there to be added again
    // below.
    while (sheet->GetPageCount() > 0)
        sheet->RemovePage(0);
    // The flag is set through the raw pointer before Create, because the grid takes its texts from
    // the row set when the page is made.
    raw[0]->blankValues = true;
    sheet->AddPage(sheet->pages[0]);
    ASSERT_TRUE(sheet->Create());
    EXPECT_EQ(sheet->GetActiveIndex(), 0); // tab 6 does not exist: the only tab is shown
    CEditableListCtrl* grid = sheet->pages[0]->grid;
    ASSERT_NE(grid->GetSafeHwnd(), nullptr);
    EXPECT_EQ(grid->GetItemText(0, 1), String(2743)); // the end condition keeps its text
    EXPECT_EQ(grid->GetItemText(0, 2), CString());
    EXPECT_EQ(grid->GetItemText(1, 1), CString());
    // GetDlgItem returns null when the grid has no child with that id, so this covers the whole
    // grid and not one cell.
    EXPECT_EQ(::GetDlgItem(grid->GetSafeHwnd(), CCmpBtn::kControlId), nullptr);
    EXPECT_EQ(grid->GetItemText(1, 0), String(2814));
    sheet->DestroyWindow();
}

TEST_F(HoleWzdTest, FindGridsHaveComparisonButtonsAndANarrowColumnGivesAnEmptyRectangle) {
    MakeSheet(kFindMode);
    // Without this the sheet would open on tab 6 and the first page, with its grid and buttons,
    // would not have been made yet.
    sheet->activePage = 0;
    ASSERT_TRUE(sheet->Create());
    CEditableListCtrl* grid = sheet->pages[0]->grid;
    CCellInfo* depth = raw[0]->Cell(0, 2);
    ASSERT_NE(depth->m_button, nullptr);
    ASSERT_NE(depth->m_button->GetSafeHwnd(), nullptr);
    EXPECT_EQ(Text(grid->GetSafeHwnd(), CCmpBtn::kControlId), String(2857));
    CRect rect;
    depth->m_button->GetWindowRect(&rect);
    EXPECT_FALSE(rect.IsRectEmpty());
    CRect placeholder;
    ::GetWindowRect(::GetDlgItem(sheet->pages[0]->GetSafeHwnd(), kvUIHoleWzdPage::kIdPlaceholder),
                    &placeholder);
    // The widths are percentages of the placeholder in whole pixels, rounded down. A placeholder
    // 250 pixels wide gives 110 for column 0 and 67 for column 2.
    EXPECT_EQ(grid->GetColumnWidth(0), placeholder.Width() * 44 / 100);
    EXPECT_EQ(grid->GetColumnWidth(2), placeholder.Width() * 27 / 100);
    // Nine pixels is just under the ten a cell needs here to get a rectangle at all.
    grid->SetColumnWidth(2, 9);
    EXPECT_TRUE(grid->GetCellRect(0, 2).IsRectEmpty());
    sheet->DestroyWindow();
}

TEST_F(HoleWzdTest, HelpAsksForTheSheetsTopicByMode) {
    for (int mode : {kFindMode, kModifyMode}) {
        MakeSheet(mode);
        ASSERT_TRUE(sheet->Create());
        help->topics.clear();
        Click(sheet->GetSafeHwnd(), IDHELP);
        HELPINFO info{};
        ::SendMessageW(sheet->GetSafeHwnd(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        const LONG topic = mode == kFindMode ? 1028 : 1041;
        EXPECT_EQ(help->topics, (std::vector<LONG>{topic, topic}));
        // The window goes before the next round, which rebuilds the sheet and its row sets for the
        // other mode.
        sheet->DestroyWindow();
    }
}

TEST_F(HoleWzdTest, AllTypesPageLimitsBlanksAndTheLockedEndCondition) {
    MakeSheet(kModifyMode);
    // These members are set before Create, since the page fills its controls from them when it is
    // shown.
    allTypes.blankValues = true;
    allTypes.depthEditable = false;
    allTypes.diameter = 0.004;
    ASSERT_TRUE(sheet->Create());
    const HWND page = allTypes.GetSafeHwnd();
    EXPECT_EQ(Text(page, CPageAllWzd::kIdDiameterEdit), CString());
    EXPECT_FALSE(Enabled(page, CPageAllWzd::kIdDepthEdit));
    EXPECT_FALSE(Enabled(page, CPageAllWzd::kIdEndConditionCombo));
    EXPECT_EQ(
        Entry(page, CPageAllWzd::kIdEndConditionCombo, Selected(page, CPageAllWzd::kIdEndConditionCombo)),
        String(2813));
    EXPECT_FALSE(Visible(page, CPageAllWzd::kIdDiameterCompare));
    // Changing the tab makes the page store its fields, so the flags are read after leaving it.
    // Blank and disabled fields both count as not given.
    ASSERT_TRUE(sheet->SetActivePage(0));
    EXPECT_FALSE(allTypes.diameterGiven);
    EXPECT_FALSE(allTypes.depthGiven);
    ASSERT_TRUE(sheet->SetActivePage(6));
    EXPECT_EQ(Text(page, CPageAllWzd::kIdDiameterEdit), CString()); // blank again on every activation
    // Modify mode does not take a diameter of 0; its lower limit is 0.001 mm.
    ExpectEntry(page, CPageAllWzd::kIdDiameterEdit, L"0", false,
                L"Enter a value between 0.00100000mm and 1000000.00000000mm.");
    ExpectEntry(page, CPageAllWzd::kIdDiameterEdit, L"5", true, L"");
    ASSERT_TRUE(sheet->SetActivePage(0));
    EXPECT_TRUE(allTypes.diameterGiven);
    EXPECT_FALSE(allTypes.depthGiven);
    // The typed 5 mm replaces the 0.004 m that was set at the start but never shown.
    EXPECT_NEAR(allTypes.diameter, 0.005, 1e-12);
    sheet->DestroyWindow();
}

/// The grid page with a placeholder 24 dialog units wide: its last column (27 percent) is 9
/// pixels wide.
class NarrowGridTest : public HoleWzdTest {
protected:
    void AdjustLibrary(const std::filesystem::path& json) override {
        std::ifstream in(json);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string wide =
            "\"id\": 1003,\n     \"kind\": \"static\",\n     \"rect\": [\n      5,\n      5,\n      240,";
        const size_t at = text.find(wide);
        // The search depends on the exact spacing and order of the JSON text. If the library is
        // written differently, the test stops here instead of running with a wide grid.
        ASSERT_NE(at, std::string::npos);
        // The search text ends in "240,", so size() - 4 is the position of its "2". Three digits
        // are replaced and the comma stays.
        text.replace(at + wide.size() - 4, 3, "24");
        std::ofstream(json) << text;
    }
};

TEST_F(NarrowGridTest, AComparisonButtonInAColumnUnderTenPixelsGetsAnEmptyRectangle) {
    MakeSheet(kFindMode);
    sheet->activePage = 0;
    ASSERT_TRUE(sheet->Create());
    CEditableListCtrl* grid = sheet->pages[0]->grid;
    // Whole-pixel division gives 9 for a placeholder 34 to 37 pixels wide: 34 * 27 / 100 and 37 *
    // 27 / 100 both round down to 9.
    EXPECT_LT(grid->GetColumnWidth(2), 10);
    CCellInfo* depth = raw[0]->Cell(0, 2);
    // The button window is still created in the narrow column. Just its rectangle is empty, so
    // code that uses m_button need not expect a missing window there.
    ASSERT_NE(depth->m_button->GetSafeHwnd(), nullptr);
    CRect rect;
    depth->m_button->GetClientRect(&rect);
    EXPECT_TRUE(rect.IsRectEmpty());
    // The diameter sits in column 1, which stays wide enough; the empty rectangle is decided per
    // column.
    CCellInfo* diameter = raw[0]->Cell(1, 1);
    diameter->m_button->GetClientRect(&rect);
    EXPECT_FALSE(rect.IsRectEmpty());
    sheet->DestroyWindow();
}

class LegacyTest : public HoleWzdTest {
protected:
    /// Ends an in-place edit of row `row` with `text`, as the list reports it.
    void EndEdit(int row, const wchar_t* text) {
        // No edit control is opened. The page acts on the list's notification, so sending that
        // message alone drives the same handler, and its result can be checked as soon as
        // SendMessage returns.
        NMLVDISPINFOW info{};
        info.hdr.hwndFrom = legacy.valueList.GetSafeHwnd();
        info.hdr.idFrom = CPageLegacy::kIdList;
        info.hdr.code = LVN_ENDLABELEDITW;
        info.item.iItem = row;
        info.item.pszText = const_cast<LPWSTR>(text);
        ::SendMessageW(legacy.GetSafeHwnd(), WM_NOTIFY, CPageLegacy::kIdList,
                       reinterpret_cast<LPARAM>(&info));
    }
    void Open(int mode) {
        MakeSheet(mode);
        // Tab 5 is the legacy page. Opening directly on it makes its window and list exist when
        // Create returns.
        sheet->activePage = 5;
        ASSERT_TRUE(sheet->Create());
    }
};

TEST_F(LegacyTest, TypesDecideTheRowsAndValuesKeepTheirPlaces) {
    legacy.holeTypeIndex = 1;
    legacy.values[0] = 0.01;
    legacy.values[1] = 0.02;
    Open(kFindMode);
    EXPECT_EQ(legacy.valueList.GetItemCount(), 6);
    EXPECT_EQ(legacy.valueList.GetItemText(0, 0), CString(L"10.00mm"));
    int buttons = 0;
    // The comparison buttons are direct children of the list and share one control id, so they
    // have to be counted by walking the children; GetDlgItem would find just one.
    for (HWND child = ::GetWindow(legacy.valueList.GetSafeHwnd(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT))
        buttons += ::GetDlgCtrlID(child) == CCmpBtn::kControlId;
    EXPECT_EQ(buttons, 6);
    Choose(legacy.GetSafeHwnd(), CPageLegacy::kIdHoleTypeCombo, 6);
    EXPECT_EQ(legacy.valueList.GetItemCount(), 2);
    // Values belong to row numbers, not to a hole type. Changing from six rows to two leaves
    // values[1] at 0.02, shown as 20.00mm.
    EXPECT_EQ(legacy.valueList.GetItemText(1, 0), CString(L"20.00mm"));
    EXPECT_EQ(legacy.valueList.GetItemText(1, 1), String(2720));
    EXPECT_EQ(CPageLegacy::TypeAt(6)->picture, 348u);
    // STM_GETIMAGE returns the bitmap handle held by the picture control; zero would mean that
    // none was set.
    EXPECT_NE(
        ::SendDlgItemMessageW(legacy.GetSafeHwnd(), CPageLegacy::kIdPicture, STM_GETIMAGE, IMAGE_BITMAP, 0),
        0);
    sheet->DestroyWindow();
}

TEST_F(LegacyTest, InPlaceValuesAreCheckedInTheDocumentsUnits) {
    legacy.holeTypeIndex = 0; // row 4 is the drill angle
    Open(kFindMode);
    struct Case {
        int row;
        const wchar_t* text;
        bool accepted;
    } cases[] = {{1, L"1000000", true},
                 {1, L"1000100", false},
                 {4, L"180", true},
                 {4, L"181", false},
                 {0, L"x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.text));
        kv::ui::ScopedScript script;
        script.strict();
        if (!c.accepted)
            script.msgbox().text(L"Enter a value between 0.00000000* and *.").answer(IDOK);
        // The text is read before the edit, because a refused entry must leave the row as it was.
        const CString before = legacy.valueList.GetItemText(c.row, 0);
        EndEdit(c.row, c.text);
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        ExpectNoErrors();
        // An accepted entry stays in the list as typed, without a unit added.
        EXPECT_EQ(legacy.valueList.GetItemText(c.row, 0), c.accepted ? CString(c.text) : before);
    }
    // Lengths are stored in metres and angles in radians: 1000000 mm is 1000, and 180 degrees is
    // pi. The refused entries that followed on the same rows changed neither.
    EXPECT_NEAR(legacy.values[1], 1000.0, 1e-9);
    EXPECT_NEAR(legacy.values[4], 3.141592653589793, 1e-12);
    sheet->DestroyWindow();
}

TEST_F(LegacyTest, ModifyWithSeveralHolesGivesOnlyTypedValues) {
    legacy.blankValues = true;
    legacy.holeTypeIndex = 6;
    Open(kModifyMode);
    EXPECT_FALSE(Enabled(legacy.GetSafeHwnd(), CPageLegacy::kIdHoleTypeCombo));
    EXPECT_EQ(legacy.valueList.GetItemText(0, 0), CString());
    kv::ui::ScopedScript script;
    script.strict();
    // One box is expected for the two edits below: 0 is under the modify limit, 12 passes.
    script.msgbox().text(L"Enter a value between 0.00100000mm and *").answer(IDOK);
    EndEdit(0, L"0");
    EndEdit(0, L"12");
    // Leaving the tab stores the page, so the flags and values are checked afterwards.
    ASSERT_TRUE(sheet->SetActivePage(6));
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    ExpectNoErrors();
    EXPECT_TRUE(legacy.valueGiven[0]);
    // The flags are kept per row: typing in row 0 does not mark the untouched row 1 as given.
    EXPECT_FALSE(legacy.valueGiven[1]);
    EXPECT_NEAR(legacy.values[0], 0.012, 1e-12);
    sheet->DestroyWindow();
}

TEST_F(LegacyTest, TheDepthRowWarnsUnlessTheEndConditionIsBlind) {
    Open(kFindMode);
    const HWND page = legacy.GetSafeHwnd();
    struct Case {
        int endCondition;
        bool warned;
    } cases[] = {{2, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endCondition);
        Choose(page, CPageLegacy::kIdEndConditionCombo, c.endCondition);
        kv::ui::ScopedScript script;
        script.strict();
        if (c.warned)
            script.msgbox().text(std::wstring(String(2834).GetString())).answer(IDOK);
        // The notification sent below carries no row number, so the depth row has to be selected
        // first.
        legacy.valueList.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        NMHDR click{legacy.valueList.GetSafeHwnd(), CPageLegacy::kIdList, static_cast<UINT>(NM_CLICK)};
        ::SendMessageW(page, WM_NOTIFY, CPageLegacy::kIdList, reinterpret_cast<LPARAM>(&click));
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        ExpectNoErrors();
    }
    sheet->DestroyWindow();
}

} // namespace
