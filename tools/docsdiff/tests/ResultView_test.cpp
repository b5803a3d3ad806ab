// The result view of a run: difference rows formatted by value kind in the tool's units, the
// detail list's drawing, and folding control groups.
#include "tools/docsdiff/tests/DocsDiffFixture.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/CResizeDialog.h"
#include "framework/settings/CSettingsKey.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/Hooks.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Registry.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodDoc.h"
#include "tools/docsdiff/dncodMessageIds.h"
#include "tools/docsdiff/dncodResultDlg.h"
#include "tools/docsdiff/dncodResultDlgPage.h"
#include "tools/docsdiff/dncodkvCmdCompareDocument.h"
#include "tools/docsdiff/ui/dncodControlFolder.h"
#include "tools/docsdiff/ui/dncodListCtrl.h"
#include "tools/docsdiff/ui/dncodOptionsDlg.h"
#include "tools/docsdiff/ui/dncodResultNodes.h"
#include "tools/docsdiff/ui/dncodUnits.h"

#include <regex>

namespace kv::test {
namespace {

// Makes a row on the heap for the caller to put into a compare list; ClearCompareList releases it
// from there. The kind decides how the view formats the two values.
dnCompareInfo* DoubleRow(int kind, double first, double second) {
    auto* row = new dnTplCompareInfo<double>(modParam<double>(first), modParam<double>(second));
    row->name = L"Item";
    row->group = L"Group";
    row->kind = kind;
    return row;
}

// The counterpart for kinds whose value is a whole number, such as colours and pictures. It is
// handed over to a compare list in the same way.
dnCompareInfo* IntRow(int kind, int first, int second) {
    auto* row = new dnTplCompareInfo<int>(modParam<int>(first), modParam<int>(second));
    row->name = L"Item";
    row->kind = kind;
    return row;
}

// Gives each test a real list control with the styles the result page relies on, so that texts,
// row data and drawn pixels can be checked without a run of the tool.
class ResultViewBench : public DocsDiffBench {
protected:
    void SetUp() override {
        DocsDiffBench::SetUp();
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, L"Page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 300), nullptr, 0));
        // Owner drawing lets the list control paint its own cells, which the pixel checks depend
        // on. The list has the control id it has on the result page.
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                                  CRect(0, 0, 600, 280), &m_parent, dncodResultDlgPage::kList));
        // The columns hold the name, the first value and the second value. At 200 pixels each, the
        // values start at x = 200 and x = 400, and the pixel checks below count on these places.
        for (int column = 0; column < 3; ++column)
            m_list.InsertColumn(column, L"", LVCFMT_LEFT, 200);
    }
    void TearDown() override {
        // Some rows own data, such as a pair of colours, that the list frees when it deletes them.
        // This has to happen while the list window still exists, and the list goes before its
        // parent.
        m_list.DeleteAllRows();
        m_list.DestroyWindow();
        m_parent.DestroyWindow();
        ClearCompareList(m_rows);
        DocsDiffBench::TearDown();
    }
    /// The rows of `m_rows` listed with the length unit `code` and `decimals` places.
    void List(int code, int decimals) {
        dncodUnitContext context;
        context.app = m_host.Get();
        context.length.unit = code;
        context.length.significantDigits = static_cast<short>(decimals);
        dnNode node;
        dncodInsertDiffRows(node, &m_list, &m_rows, context);
    }
    CString Label(int id) {
        // The loader has to stay alive while the text is loaded, so it is a named local and not a
        // temporary.
        const dnResLoader scope;
        return dnLoadToolText(id);
    }
    /// The length unit of the host application at `code` with `decimals` places.
    std::unique_ptr<dnKvLengthUnit> Unit(int code, int decimals) {
        // Used to work out the expected text with the same unit class, for kinds whose exact
        // wording the test does not want to fix.
        auto unit = std::make_unique<dnKvLengthUnit>(static_cast<IKelvane*>(m_host.Get()));
        unit->ApplyLengthOptions(dnLengthUnitOpt{code, -1, -1, static_cast<short>(decimals), -1});
        return unit;
    }

    CWnd m_parent;
    dncodListCtrl m_list;
    dnCompareList m_rows;
};

// The values come in SI units and the length unit decides the mass and density units too. With
// code 0 a mass of 1 kg is multiplied by 1000 and reads 1000.000, with code 2 it reads 1.0, and
// with code 3 a mass of 0.45359237 kg reads 1.0000. The number of decimals applies to masses,
// whereas the densities and the plain value do not follow it: 1000 with two places asked still
// reads "1000", and code 4 gives "0.3048".
TEST_F(ResultViewBench, ValuesAreFormattedByKindInTheToolsUnits) {
    struct Case {
        int kind;
        double value;
        int code;
        int decimals;
        CString expected;
    };
    const Case cases[] = {
        {kUnitMass, 1.0, 0, 3, L"1000.000 " + Label(1638)},
        {kUnitMass, 1.0, 2, 1, L"1.0 " + Label(1639)},
        {kUnitMass, 0.45359237, 3, 4, L"1.0000 " + Label(1640)},
        {kUnitDensity, 1000.0, 0, 2, L"0.001 " + Label(1642)},
        {kUnitDensity, 1000.0, 2, 2, L"1000 " + Label(1644)},
        {kUnitPlain, 1.0, 4, 2, L"0.3048 "},
        {kUnitLength, 0.025, 0, 2, Unit(0, 2)->ValueToText(0.025, 1, 0)},
        {kUnitVolume, 1e-6, 0, 2, Unit(0, 2)->FormatVolume(1e-6)},
    };
    for (const Case& c : cases) {
        // Names the failing case by one number, kind times 100 plus unit code.
        SCOPED_TRACE(c.kind * 100 + c.code);
        // Both lists are emptied for each case, because List adds to what is there. Without this,
        // row 0 would go on showing the first case.
        ClearCompareList(m_rows);
        m_list.DeleteAllRows();
        // The two sides are equal on purpose: the view lists each row it is given and does not
        // compare the values again, so both columns must show the same text.
        m_rows.Add(DoubleRow(c.kind, c.value, c.value));
        List(c.code, c.decimals);
        ASSERT_EQ(m_list.GetItemCount(), 1);
        EXPECT_EQ(m_list.GetItemText(0, 0), CString(L"Item"));
        EXPECT_EQ(m_list.GetItemText(0, 1), c.expected);
        EXPECT_EQ(m_list.GetItemText(0, 2), c.expected);
    }
}

// Unit code 5 has no cubic form of its own, so volumes fall back to the inches of code 3, while
// lengths keep code 5.
TEST_F(ResultViewBench, FeetAndInchesShowVolumesInCubicInchesAndKeepTheirUnitForLengths) {
    // One cubic inch in cubic metres, about 1.64e-5, so the two volumes are 1 and 2 in the unit
    // shown.
    const double cubicInch = 0.0254 * 0.0254 * 0.0254;
    m_rows.Add(DoubleRow(kUnitVolume, cubicInch, 2 * cubicInch));
    m_rows.Add(DoubleRow(kUnitLength, 0.3048, 0.3048));
    List(5, 2);
    ASSERT_EQ(m_list.GetItemCount(), 2);
    EXPECT_EQ(m_list.GetItemText(0, 1), Unit(3, 2)->FormatVolume(cubicInch));
    EXPECT_EQ(m_list.GetItemText(0, 2), Unit(3, 2)->FormatVolume(2 * cubicInch));
    EXPECT_NE(m_list.GetItemText(0, 1).Find(L"^3"), -1);
    EXPECT_EQ(m_list.GetItemText(1, 1), Unit(5, 2)->ValueToText(0.3048, 1, 0));
    // Makes sure that codes 3 and 5 really write this length differently; otherwise the line above
    // could not tell them apart.
    EXPECT_NE(m_list.GetItemText(1, 1), Unit(3, 2)->ValueToText(0.3048, 1, 0));
}

TEST_F(ResultViewBench, TextColourAndPictureRowsAndNullRecords) {
    auto* texts = new dnTplCompareStringInfo(L"", L"");
    texts->name = L"Author";
    m_rows.Add(texts);
    // A null entry is skipped and takes up no line. Four entries give three rows, so the colours
    // are in list row 1 and the picture in row 2.
    m_rows.Add(nullptr);
    m_rows.Add(IntRow(kUnitColour, RGB(255, 0, 0), RGB(0, 0, 255)));
    const int known = 0; // a picture value the tool's map does not know reads -1
    m_rows.Add(IntRow(kUnitPicture, known, known));
    List(0, 2);
    ASSERT_EQ(m_list.GetItemCount(), 3);
    // An empty text reads "-", so that the reader sees a value that is missing and not a blank
    // cell.
    EXPECT_EQ(m_list.GetItemText(0, 1), CString(L"-"));
    EXPECT_EQ(m_list.GetItemText(0, 2), CString(L"-"));
    // A colour row has no text. Its two colours travel in the item data, from which the list draws
    // them.
    EXPECT_EQ(m_list.GetItemText(1, 1), CString());
    const auto* colours = reinterpret_cast<dnVoziRadoListCtrlColorData*>(m_list.GetItemData(1));
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->m_colour1, RGB(255, 0, 0));
    EXPECT_EQ(colours->m_colour2, RGB(0, 0, 255));
    LVITEMW image{};
    image.mask = LVIF_IMAGE;
    image.iItem = 2;
    image.iSubItem = 1;
    m_list.GetItem(&image);
    // The structure starts with image 0, so -1 shows that the list answered and has no picture for
    // this cell.
    EXPECT_EQ(image.iImage, -1);
}

TEST_F(ResultViewBench, ColourRowsDrawTwoFramedBoxesAndCaptionRowsTheirBackground) {
    m_list.InsertItem(0, L" Set - Group");
    // The mark in the item data is what makes a row a caption row. It is a plain value and not a
    // pointer like the data of a colour row, so deletion has to tell the two apart.
    m_list.SetItemData(0, kCaptionRowData);
    // The caption row is selected before the check, so its background must stay the caption colour
    // even then.
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    m_rows.Add(IntRow(kUnitColour, RGB(255, 0, 0), RGB(0, 0, 255)));
    List(0, 2);
    // Paints at once; without it the pixels read below might not have been drawn yet.
    m_list.UpdateWindow();
    CRect caption, colour;
    m_list.GetItemRect(0, &caption, LVIR_BOUNDS);
    m_list.GetItemRect(1, &colour, LVIR_BOUNDS);
    CClientDC dc(&m_list);
    // Twenty pixels from the right edge is well clear of the caption's text.
    EXPECT_EQ(dc.GetPixel(caption.right - 20, caption.CenterPoint().y), kCaptionColour);
    const int middle = colour.CenterPoint().y;
    // x = 300 and x = 500 are the middles of the two value columns, so they lie inside the boxes.
    EXPECT_EQ(dc.GetPixel(300, middle), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(500, middle), RGB(0, 0, 255));
    // The boxes start two pixels inside their columns, at 202 and 402. The frame of the cell is
    // found at 200 and 400.
    for (int x : {202, 402}) {
        EXPECT_EQ(dc.GetPixel(x - 2, middle), kCaptionColour); // the cell's frame
        EXPECT_EQ(dc.GetPixel(x, middle), RGB(0, 0, 0));       // the box's own
    }
    // Deleting the rows frees the colour pair and leaves the caption row's mark alone.
    m_list.DeleteAllRows();
    EXPECT_EQ(m_list.GetItemCount(), 0);
}

/// A dialog whose controls follow its size and fold in groups.
class FoldingDialog : public CWnd, public CResize {
public:
    // The dialog is both the window and its own resizing layout. Without the limit on a smallest
    // size the test can freely change its width.
    FoldingDialog() : CResize(this, RSZ_NOGRIP | RSZ_NOMINSIZE) {}
};

TEST(ControlFolder, FoldingMovesTheControlsBelowAndUnfoldingPutsThemBack) {
    FoldingDialog dialog;
    ASSERT_TRUE(
        dialog.CreateEx(0, nullptr, L"Folding", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    struct Control {
        int id;
        CRect rect;
    };
    // Group 1 (1 to 3, 2 kept visible), a control beside header 1, group 4 (4 and 5), and 6.
    const Control layout[] = {{1, {10, 10, 100, 30}},  {2, {10, 40, 100, 60}},   {3, {10, 70, 100, 90}},
                              {9, {200, 10, 300, 30}}, {4, {10, 100, 100, 120}}, {5, {10, 130, 100, 150}},
                              {6, {10, 160, 100, 180}}};
    // The child windows are held here so that they live until the end of the test. They are
    // declared after the dialog and therefore go before it.
    std::vector<std::unique_ptr<CWnd>> controls;
    for (const Control& c : layout) {
        controls.push_back(std::make_unique<CWnd>());
        ASSERT_TRUE(
            controls.back()->CreateEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE, c.rect, &dialog, c.id));
    }
    // Window rectangles come in screen coordinates, so they are converted to compare them with the
    // layout table.
    auto top = [&](int id) {
        CRect rect;
        dialog.GetDlgItem(id)->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect.top;
    };
    auto visible = [&](int id) { return dialog.GetDlgItem(id)->IsWindowVisible() != FALSE; };
    // Only the right edge follows a change in width, so a vertical move of control 6 can come from
    // the folding alone.
    const float widen[4] = {0, 0, 1, 0};
    dialog.Initialize();
    dialog.SetControl(6, widen);

    dncodControlFolder folder(&dialog);
    // The folder needs to know where a group ends. Without an entry for the header the call fails
    // and changes nothing.
    EXPECT_FALSE(folder.SetExpanded(1, false)); // no last control yet
    // Maps a header's id to the id of the last control in its group. The other map names a control
    // that stays visible when the group is folded.
    folder.m_mapLastControl.SetAt(1, 3);
    folder.m_mapKeepVisible.SetAt(1, 2);
    folder.m_mapLastControl.SetAt(4, 5);
    // The group is already open, so nothing moves, but the state is now known for the later calls.
    EXPECT_TRUE(folder.SetExpanded(1, true)); // only records the state
    EXPECT_TRUE(folder.SetExpanded(4, true));
    EXPECT_TRUE(folder.SetExpanded(4, false));
    EXPECT_FALSE(visible(5));
    // Folding group 4 brings control 6 up by 30, from 160 to 130, the height that control 5 took
    // with its gap.
    EXPECT_EQ(top(6), 130);

    // Folding group 1 moves what lies below by 60: header 4 goes from 100 to 40, the hidden
    // control 5 and control 6 from 130 to 70 each. Shifts add up, so control 6 is now 90 above its
    // place in the table.
    EXPECT_TRUE(folder.SetExpanded(1, false));
    EXPECT_TRUE(visible(2));
    EXPECT_FALSE(visible(3));
    // Control 9 has an id outside the group and stands level with header 1, so it neither hides
    // nor moves.
    EXPECT_EQ(top(9), 10);
    EXPECT_EQ(top(4), 40);
    EXPECT_EQ(top(5), 70); // hidden in its folded group, moved with its header
    EXPECT_EQ(top(6), 70); // right below folded header 4
    // Folding a folded group again must not shift the controls a second time.
    EXPECT_TRUE(folder.SetExpanded(1, false));
    EXPECT_EQ(top(4), 40);

    // The resizable layout keeps the folded place of a moved control.
    CRect window;
    dialog.GetWindowRect(&window);
    // A change of width makes the layout place its controls again. If it still remembered the
    // original rectangle, control 6 would jump back to 160.
    dialog.MoveWindow(window.left, window.top, window.Width() + 50, window.Height());
    dialog.Resize(nullptr);
    EXPECT_EQ(top(6), 70);

    // Unfolding group 1 gives back its 60 only. Group 4 is still folded, so control 5 stays hidden
    // and control 6 stops at 130.
    EXPECT_TRUE(folder.SetExpanded(1, true));
    EXPECT_TRUE(visible(3));
    EXPECT_FALSE(visible(5));
    for (const auto& [id, expected] : {std::pair{4, 100}, {5, 130}, {6, 130}, {9, 10}})
        EXPECT_EQ(top(id), expected) << id;
    // With the second group open too, the last 30 are returned and the positions match the table
    // again.
    EXPECT_TRUE(folder.SetExpanded(4, true));
    for (const auto& [id, expected] : {std::pair{4, 100}, {5, 130}, {6, 160}})
        EXPECT_EQ(top(id), expected) << id;
    EXPECT_TRUE(visible(5));
    kv::wnd::ResetForTests();
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

class OptionsBench : public DocsDiffBench {
protected:
    void SetUp() override {
        DocsDiffBench::SetUp();
        // The options dialog needs a visible owner window to be created on.
        ASSERT_TRUE(
            m_owner.CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    }
    void TearDown() override {
        m_owner.DestroyWindow();
        DocsDiffBench::TearDown();
    }
    /// The sheet itself is shown (the dialog around it need not be).
    static bool Shown(CPropertySheet* sheet) { return sheet && (sheet->GetStyle() & WS_VISIBLE) != 0; }
    CWnd m_owner;
};

TEST_F(OptionsBench, OpensOnTheAskedTabAndPageAndApplyStoresNothing) {
    const dnResLoader scope;
    CompOptionsDlg options(&m_owner);
    // The tab and the page are read when the dialog is created, so they have to be set before
    // Create.
    options.m_nInitTab = 1;
    options.m_nInitPage = 1;
    ASSERT_TRUE(options.Create(CompOptionsDlg::kTemplateId, &m_owner));
    EXPECT_EQ(options.m_wndTab.GetItemCount(), 3);
    EXPECT_EQ(options.m_wndTab.GetCurSel(), 1);
    ASSERT_NE(options.m_pFeatSheet, nullptr);
    ASSERT_NE(options.m_pGeomSheet, nullptr);
    EXPECT_TRUE(Shown(options.m_pFeatSheet.get()));
    // Three sheets exist at the same time and the tab decides which one shows, so the other two
    // must be hidden.
    EXPECT_FALSE(Shown(options.GetSheet(0)));
    EXPECT_FALSE(Shown(options.m_pGeomSheet.get()));
    // The page number counts within the sheet of the chosen tab, from zero.
    EXPECT_EQ(options.m_pFeatSheet->GetActiveIndex(), 1);
    EXPECT_EQ(options.m_sheetGeneral.GetPageCount(), 2); // units and tolerances only

    // Setting the selection from code does not send a notification in Windows. The test therefore
    // sends TCN_SELCHANGE itself, and that is what makes the dialog switch sheets.
    options.m_wndTab.SetCurSel(2);
    NMHDR change{options.m_wndTab.GetSafeHwnd(), CompOptionsDlg::kTabControl, TCN_SELCHANGE};
    options.SendMessage(WM_NOTIFY, CompOptionsDlg::kTabControl, reinterpret_cast<LPARAM>(&change));
    EXPECT_TRUE(Shown(options.m_pGeomSheet.get()));
    EXPECT_FALSE(Shown(options.m_pFeatSheet.get()));

    options.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    // The button is switched off once it has been applied, as there is nothing further to apply.
    EXPECT_FALSE(options.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    // The dialog was made with Create and not run modally, so it has to be destroyed explicitly.
    options.DestroyWindow();
}

TEST_F(OptionsBench, AnInitialTabOutsideTheThreeShowsNoSheet) {
    const dnResLoader scope;
    CompOptionsDlg options(&m_owner);
    // Tabs are numbered 0 to 2, so 3 is the first value outside. The dialog must still be created,
    // with its sheets hidden.
    options.m_nInitTab = 3;
    ASSERT_TRUE(options.Create(CompOptionsDlg::kTemplateId, &m_owner));
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_FALSE(Shown(options.GetSheet(tab))) << tab;
    options.DestroyWindow();
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

/// A set of hand-made groups, each with the given number of difference rows.
class HandMadeSet : public modPropertySet {
public:
    // The set supplies a caption and no document. Build does nothing, so the only groups are the
    // ones that a test puts into a record.
    HandMadeSet() : modPropertySet(kCaptionDocumentSet, nullptr, kMaskAll) {}
    void Build() override {}
};

class PropertiesPageBench : public DocsDiffBench {
protected:
    void SetUp() override {
        DocsDiffBench::SetUp();
        ASSERT_TRUE(
            m_owner.CreateEx(0, nullptr, L"Tabs", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
        // The loader must be alive while the page is created from its template.
        const dnResLoader scope;
        ASSERT_TRUE(m_page.Create(dncodResultDlgPage::kTemplateId, &m_owner));
    }
    void TearDown() override {
        m_page.SendMessage(WM_COMMAND, 16, 0);
        m_page.DestroyWindow();
        m_owner.DestroyWindow();
        // The groups are given up before the base bench shuts down, and not with the members
        // afterwards. The records that pointed to them were locals of the test and are already
        // gone.
        for (auto& group : m_groups)
            group.reset();
        DocsDiffBench::TearDown();
    }
    /// A record of `m_set` with one group per caption id, each with `rows[i]` text rows.
    std::unique_ptr<modPropertySetDiff> Record(std::vector<std::pair<int, int>> groups) {
        // The same set stands on both sides, as the page needs only its caption and the rows. The
        // record keeps plain pointers, so the set and the groups live in the bench and outlast it.
        auto record = std::make_unique<modPropertySetDiff>(&m_set, &m_set);
        for (const auto& [caption, rows] : groups) {
            m_groups.push_back(std::make_unique<modProperty>(caption, nullptr, kMaskAll));
            auto group = std::make_unique<modPropertyDiff>(m_groups.back().get(), m_groups.back().get());
            for (int i = 0; i < rows; ++i) {
                auto* row = new dnTplCompareStringInfo(L"a", L"b");
                // The name tells the position and the group, for example "row 0 of 2017", so a row
                // that lands under the wrong caption shows in the comparison.
                row->name.Format(L"row %d of %d", i, caption);
                group->m_rows.Add(row);
            }
            record->m_groups.push_back(std::move(group));
        }
        return record;
    }
    CString Name(int caption) { return m_messages.GetText(caption); }
    /// The list's column 0, caption rows marked with a leading "#".
    std::vector<CString> Rows() {
        // Turns the list into plain texts that can be compared as a whole. Caption rows start with
        // a space of their own, so with the mark they read "# " followed by the caption.
        std::vector<CString> rows;
        for (int i = 0; i < m_page.m_wndList.GetItemCount(); ++i)
            rows.push_back((m_page.m_wndList.GetItemData(i) == kCaptionRowData ? L"#" : L"") +
                           m_page.m_wndList.GetItemText(i, 0));
        return rows;
    }

    CWnd m_owner;
    dncodResultDlgPage m_page;
    HandMadeSet m_set;
    std::vector<std::unique_ptr<modProperty>> m_groups;
};

TEST_F(PropertiesPageBench, CaptionRowsNameTheSetAndGroupAndEveryGroupShows) {
    const CString set = Name(kCaptionDocumentSet);
    // Group 2018 has no rows and must still get its caption here, unlike in the view of the first
    // changed group.
    auto record = Record({{2017, 1}, {2018, 0}});
    m_page.AddPropertySet(record.get());
    EXPECT_EQ(Rows(), (std::vector<CString>{L"# " + set + L" - " + Name(2017), L"row 0 of 2017",
                                            L"# " + set + L" - " + Name(2018)}));
    auto empty = Record({});
    // A record without groups and a null record add nothing, so the list keeps its three rows.
    m_page.AddPropertySet(empty.get());
    m_page.AddPropertySet(nullptr);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(m_page.SendMessage(WM_COMMAND, 32771, 0), 1);
}

TEST_F(PropertiesPageBench, OnlyTheFirstChangedGroupShows) {
    // Groups 2017 and 2018 are passed over because they have no rows. The search stops at 2019, so
    // 2020 does not show although it has a row. The caption is the group's name without that of
    // the set.
    auto record = Record({{2017, 0}, {2018, 0}, {2019, 2}, {2020, 1}});
    m_page.AddFirstChangedGroup(record.get());
    EXPECT_EQ(Rows(), (std::vector<CString>{L"# " + Name(2019), L"row 0 of 2019", L"row 1 of 2019"}));
}

TEST_F(PropertiesPageBench, SubGroupsGoUnderTheDetailingGroup) {
    const CString set = Name(kCaptionDocumentSet);
    const dnResLoader scope;
    const CString container = dnLoadToolText(dncodResultDlgPage::kGroupContainerText);
    // A sub-group before group 2024 makes a plain container; 2024 then gets an item of its own
    // beside it and takes the sub-groups that follow.
    auto record = Record({{2017, 1}, {2030, 1}, {2024, 1}, {2018, 1}});
    // The list names the captions that count as sub-groups. 2017 is one, but 2024 has not come
    // yet, so it goes under the plain container. 2030 is not listed and stays directly below the
    // set. 2018 comes after 2024 and is placed under it.
    m_page.AddGroupedPropertySet(0, {2025, 2017, 2018, 2023, 2020, 2021, 2019}, record.get());
    EXPECT_EQ(Rows(), (std::vector<CString>{
                          L"# " + set + L" - " + container + L" - " + Name(2017), L"row 0 of 2017",
                          L"# " + set + L" - " + Name(2030), L"row 0 of 2030",
                          L"# " + set + L" - " + Name(2024), L"row 0 of 2024",
                          L"# " + set + L" - " + Name(2024) + L" - " + Name(2018), L"row 0 of 2018"}));
}

// Goes the whole way from the two documents through the sets and their comparison to the texts in
// the list.
TEST_F(PropertiesPageBench, TheBracketsDifferInPartNumberAndTitle) {
    dnPropertySetList first, second;
    dnPropertySetDiffList records;
    BuildSets(Example(L"bracket.kvlprt"), first);
    BuildSets(Example(L"bracket-v2.kvlprt"), second);
    ComparePropertySets(first, second, records);
    for (const auto& record : records)
        m_page.AddPropertySet(record.get());
    // Rows are stored by name, so a later row of the same name replaces an earlier one.
    std::map<CString, std::pair<CString, CString>> values;
    CString caption;
    // Caption rows come before the rows they head, so the last caption seen is the one a row
    // belongs to. It is stored under the row's first value.
    std::map<CString, CString> captionOf;
    for (int i = 0; i < m_page.m_wndList.GetItemCount(); ++i) {
        const CString name = m_page.m_wndList.GetItemText(i, 0);
        if (m_page.m_wndList.GetItemData(i) == kCaptionRowData) {
            caption = name;
            continue;
        }
        values[name] = {m_page.m_wndList.GetItemText(i, 1), m_page.m_wndList.GetItemText(i, 2)};
        captionOf[m_page.m_wndList.GetItemText(i, 1)] = caption;
    }
    // The records point into the two lists of sets, so they are cleared first. The texts checked
    // below were copied out of the list.
    records.clear();
    first.clear();
    second.clear();
    bool partNumber = false, title = false;
    for (const auto& [name, texts] : values) {
        // Looks for the pair of values whatever name the row has; each flag stays set once a row
        // has matched.
        partNumber |= texts == std::pair<CString, CString>{L"BR-100", L"BR-100-B"};
        title |= texts == std::pair<CString, CString>{L"Bracket", L"Bracket, version B"};
    }
    EXPECT_TRUE(partNumber);
    EXPECT_TRUE(title);
    EXPECT_FALSE(captionOf[L"BR-100"].IsEmpty());
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

/// A properties-only run of the two brackets in Compare Documents' own application, with its
/// result dialog in a control window.
class ResultDialogBench : public DocsDiffBench {
protected:
    void SetUp() override {
        DocsDiffBench::SetUp();
        // Reports are written below the test's own folder, which lets a test check that nothing at
        // all was written.
        m_repository = m_folder / "reports";
        std::filesystem::create_directories(m_repository);
        HKEY key = nullptr;
        const std::wstring path = std::wstring(kSettingsBasePath) + L"\\CommonSettings";
        // The report folder is a setting in the user's registry. It is stored before the
        // application is initialised, so the tool cannot start with another folder.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        const std::wstring folder = m_repository.wstring() + L"/";
        // The size is in bytes and includes the closing null character, as REG_SZ asks for.
        RegSetValueExW(key, L"ReportRepositoryPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        ASSERT_TRUE(m_control.CreateEx(0, nullptr, L"Control", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 700),
                                       nullptr, 0));
        // TearDown ends this application through EndRun and Terminate. The host gets an additional
        // reference before it is handed over.
        m_tool = new dncodApp;
        m_host->AddRef();
        ASSERT_TRUE(m_tool->Init(m_host.Get()));
        m_tool->SetCtrlWnd(&m_control);
        dncodDoc* first = Wrap(ExamplesFolder() / "bracket.kvlprt");
        dncodDoc* second = Wrap(ExamplesFolder() / "bracket-v2.kvlprt");
        ASSERT_TRUE(first && second);
        m_run = m_tool->CreateComparison(first, second);
        // The order matters: the properties are compared first, the differences must exist before
        // their results can be shown, and the dialog has to be created before the page goes into
        // it.
        m_run->CompareProperties();
        ASSERT_TRUE(m_run->m_bPropDiffs);
        m_run->CreateResultDialog();
        ASSERT_TRUE(m_run->ShowPropertyResults());
        m_dialog = m_run->GetResultDialog();
        ASSERT_NE(m_dialog, nullptr);
    }
    void TearDown() override {
        // SetUp may have stopped before the application was made, so the pointer can still be null
        // here.
        if (m_tool) {
            // Ends the run and the application while the control window they were given still
            // exists; the window is destroyed after that.
            m_tool->EndRun(false);
            m_tool->Terminate();
        }
        m_control.DestroyWindow();
        RepEnd();
        DocsDiffBench::TearDown();
    }
    // Opens a file in the host and gives the tool's wrapper for it, or null when the host did not
    // open it. SetUp asserts both results.
    dncodDoc* Wrap(const std::filesystem::path& path) {
        LONG errors = 0, warnings = 0;
        kv::ComPtr<IModelDoc2> doc;
        m_host->OpenDocument(kv::testing::Text(path.wstring()), 1, 1, kv::testing::Text(L""), &errors,
                             &warnings, doc.GetAddressOf());
        // The application takes over the reference the open handed out.
        return doc ? dncodDoc::FromWrapper(m_tool->FindOrCreateDoc(doc.Detach())) : nullptr;
    }

    std::filesystem::path m_repository;
    CWnd m_control;
    dncodApp* m_tool = nullptr;
    dncodComparison* m_run = nullptr;
    dncodResultDlg* m_dialog = nullptr;
};

TEST_F(ResultDialogBench, APropertiesOnlyRunShowsOneTabAndClosesWithItsConsent) {
    // Only the properties were compared in this run, so no tab for another kind of comparison may
    // appear.
    ASSERT_EQ(m_dialog->GetPages().size(), 1u);
    EXPECT_EQ(m_dialog->GetTabImage(0), dncodResultDlg::kImageProperties);
    ASSERT_NE(m_dialog->GetPropertiesPage(), nullptr);
    EXPECT_GT(m_dialog->GetPropertiesPage()->m_wndList.GetItemCount(), 0);
    const dnResLoader scope;
    // The mouse on the tab shows its page kind's name; off the tab strip the tip goes. The tool's
    // message hook alone brings the moves to the tip, as the host's loop pre-translates nothing.
    m_dialog->ShowWindow(SW_SHOW);
    const auto shownTip = [&] { return CToolTipCtrl::ShownTipText(m_dialog->GetSafeHwnd()); };
    CRect item;
    ASSERT_TRUE(m_dialog->m_wndTab.GetItemRect(0, &item));
    // Gives a mouse move to the installed message hooks alone, without delivering it to the
    // window. What the tip then shows can come only from the hook.
    const auto hooked = [&](CWnd& window, CPoint point) {
        MSG move{window.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y), 0, {}};
        kv::wnd::RunInputHooks(move);
    };
    hooked(m_dialog->m_wndTab, item.CenterPoint());
    EXPECT_EQ(shownTip(), dnLoadToolText(2990));
    EXPECT_FALSE(dnLoadToolText(2990).IsEmpty());
    // This move goes to a window of the dialog that is not the tab strip, so the tip has to go
    // away.
    ASSERT_TRUE(kv::wnd::MoveMouse(m_dialog->GetPropertiesPage()->GetSafeHwnd(), CPoint(20, 20)));
    EXPECT_EQ(shownTip(), CString()) << "a move onto the page hides it";
    ASSERT_TRUE(kv::wnd::MoveMouse(m_dialog->m_wndTab.GetSafeHwnd(), item.CenterPoint()));
    EXPECT_EQ(shownTip(), dnLoadToolText(2990));
    ASSERT_TRUE(
        kv::wnd::MoveMouse(m_dialog->m_wndTab.GetSafeHwnd(), CPoint(item.right + 30, item.CenterPoint().y)));
    EXPECT_EQ(shownTip(), CString()) << "where a second tab would be";
    // The tool-bar tips: Close (2) reads text 8, the other commands their own texts.
    for (const auto& [id, text] : {std::pair{2u, 8u}, {9u, 9u}, {424u, 424u}, {446u, 446u}, {1091u, 1091u}}) {
        // Asks for the text the way a tool tip does, with the button's id in the header. The
        // dialog answers by filling in the text pointer, which stays null if it knows no text.
        NMTTDISPINFOW tip{};
        tip.hdr = {m_dialog->GetSafeHwnd(), id, TTN_NEEDTEXTW};
        m_dialog->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
        EXPECT_EQ(CString(tip.lpszText ? tip.lpszText : L""), dnLoadToolText(text)) << id;
        EXPECT_FALSE(dnLoadToolText(text).IsEmpty());
    }
    // Escape on the hidden dialog does nothing.
    m_dialog->ShowWindow(SW_HIDE);
    // Escape arrives as IDCANCEL. The page must still be there afterwards, since a hidden dialog
    // is not to be closed by it.
    m_dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_NE(m_dialog->GetPropertiesPage(), nullptr);
    // The answer TRUE is the dialog's consent, and giving it already removes the pages. The page
    // pointer taken before is no longer to be used after this call.
    EXPECT_EQ(m_dialog->SendMessage(WM_COMMAND, dncod::kCmdMayDiscard, 0), TRUE);
    EXPECT_EQ(m_dialog->GetPropertiesPage(), nullptr);
    EXPECT_EQ(m_dialog->m_wndTab.GetItemCount(), 0);
    // The dialog is shown again, so a missing tip is not simply due to a hidden window.
    m_dialog->ShowWindow(SW_SHOW);
    hooked(m_dialog->m_wndTab, item.CenterPoint());
    EXPECT_EQ(shownTip(), CString()) << "the tabs, their tips and the hook went with the pages";
    // A second request finds no pages and must still consent.
    EXPECT_EQ(m_dialog->SendMessage(WM_COMMAND, dncod::kCmdMayDiscard, 0), TRUE);
}

TEST_F(ResultDialogBench, ACancelledReportNameWritesAndRecordsNothing) {
    ASSERT_NE(m_dialog->m_pCompareCmd, nullptr);
    // The text of the recorded command is kept to show that a cancelled report leaves it as it
    // was.
    const CString recorded = m_dialog->m_pCompareCmd->GetText();
    {
        // The script has to be in place before the command is sent, because the name dialog opens
        // within SendMessage and would otherwise wait for input. The inner block ends the script
        // before the results are checked.
        kv::ui::ScopedScript script;
        script.dialog(dncodReportNameDlg::kTemplateId)
            .set(dncodReportNameDlg::kIds.name, L"docs")
            .click(IDCANCEL);
        m_dialog->SendMessage(WM_COMMAND, dncodResultDlg::kCmdReport, 0);
    }
    // The folder was created empty, so any entry found in it is a failure and is named by its
    // path.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_repository))
        ADD_FAILURE() << entry.path();
    EXPECT_EQ(m_dialog->m_pCompareCmd->GetText(), recorded);
}

TEST_F(ResultDialogBench, TheReportShowsThePropertyTableAndIsRecorded) {
    {
        // The same steps as for the cancelled report, but confirmed with OK, so the name becomes a
        // folder below the report folder.
        kv::ui::ScopedScript script;
        script.dialog(dncodReportNameDlg::kTemplateId)
            .set(dncodReportNameDlg::kIds.name, L"docs")
            .click(IDOK);
        m_dialog->SendMessage(WM_COMMAND, dncodResultDlg::kCmdReport, 0);
    }
    const std::filesystem::path page = m_repository / "docs" / "dnReport" / "details.htm";
    ASSERT_TRUE(std::filesystem::exists(page)) << page;
    const std::string text = ReportDom(page);
    // Each row: the property, then the two documents' values, each in a cell of its own, then
    // the group text.
    const std::string cell = "\\s*</font></td><td><font[^>]*>\\s*";
    // The pattern `cell` spans the end of one cell and the start of the next. The two values must
    // therefore stand in neighbouring cells, followed by a group cell that holds just a
    // non-breaking space.
    EXPECT_TRUE(std::regex_search(text, std::regex(">\\s*BR-100" + cell + "BR-100-B" + cell + "&nbsp;")))
        << text;
    EXPECT_TRUE(
        std::regex_search(text, std::regex(">\\s*Bracket" + cell + "Bracket, version B" + cell + "&nbsp;")))
        << text;
    // The command records the report's own folder, not the page inside it, and without a slash at
    // the end.
    EXPECT_EQ(m_dialog->m_pCompareCmd->m_strReportPath, CString((m_repository / "docs").wstring().c_str()));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST_F(ResultViewBench, PicturesAreCachedAtTheirSizeAndDrawnInTheirCells) {
    // Fills the cache first, so the sizes checked below are those of freshly loaded pictures.
    ReloadPictures();
    for (const auto& [id, width] : {std::pair{331, kPictureWidth},
                                    {327, kPictureWidth},
                                    {341, kSmallPictureWidth},
                                    {319, kSmallPictureWidth}}) {
        BITMAP info{};
        ASSERT_NE(GetCachedPicture(id), nullptr) << id;
        // Reads the real size of the bitmap from the system, so a picture stored at another size
        // than its cell expects is noticed.
        GetObjectW(GetCachedPicture(id), sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, width) << id;
        EXPECT_EQ(info.bmHeight, kPictureHeight) << id;
    }
    // An unknown number gives null and not a substitute picture.
    EXPECT_EQ(GetCachedPicture(1), nullptr);
    // Picture 331 is a dashed black line across the middle of a white field.
    m_list.SetExtendedStyle(LVS_EX_SUBITEMIMAGES);
    dnNode node;
    // The first value cell gets picture 331 and the second gets none, which is what -1 means here.
    node.InsertListRow(&m_list, L"Line style", 331, -1, L"", 0);
    m_list.UpdateWindow();
    CRect row;
    m_list.GetItemRect(0, &row, LVIR_BOUNDS);
    CClientDC dc(&m_list);
    // The cell starts at x = 200 and the picture two pixels below the top of the row. Eight pixels
    // down meets a dash of the line, and two pixels down is still the white field.
    EXPECT_EQ(dc.GetPixel(200 + 10, row.top + 2 + 8), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(200 + 10, row.top + 2 + 2), RGB(255, 255, 255));
    // After clearing, a number that was found before gives null again, so a pointer taken from the
    // cache must not be kept beyond this call.
    ClearPictures();
    EXPECT_EQ(GetCachedPicture(331), nullptr);
}

} // namespace
} // namespace kv::test
