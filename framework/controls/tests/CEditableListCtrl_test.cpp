// The editable grid: cell hit tests and rectangles that scroll a cell into view, the in-place
// drop-down list and the length and angle edits ending an edit, Escape, fixed columns, compare
// buttons, the region that keeps overlapping siblings visible, and the coloured tabs.
#include "framework/controls/CEditableListCtrl.h"

#include "framework/controls/tests/ToolLibrary.h"
#include "platform/base/Utf.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/mfc/window/Scrolling.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr double kPi = 3.141592653589793;

/// A table of rows of three cells, each made by `make` (row, column).
class Table : public CPageInfoBase {
public:
    // Counts the grid's requests to re-evaluate the cells, which lets tests tell whether and how
    // often an edit reached the owner.
    int updates = 0;
    void UpdateCellStates() override { ++updates; }

    Table(int rows, const std::function<CCellInfo*(int, int)>& make) {
        // The row count must match the array built below, since the destructor and the fixture's
        // loops run up to it.
        m_rowCount = rows;
        m_rows = new CRowInfo*[rows];
        for (int row = 0; row < rows; ++row) {
            auto* info = new CRowInfo;
            info->m_count = 3;
            info->m_cells = new CCellInfo*[3];
            for (int column = 0; column < 3; ++column)
                info->m_cells[column] = make(row, column);
            m_rows[row] = info;
        }
    }
    ~Table() override {
        for (int row = 0; row < m_rowCount; ++row)
            delete m_rows[row];
        delete[] m_rows;
    }
    CCellInfo* Cell(int row, int column) { return m_rows[row]->m_cells[column]; }
    // Unchecked casts: Choice fits only columns 1 and 2 of a ChoiceCell table, Number only those
    // of a NumberCell table.
    CComboCell* Choice(int row, int column) { return static_cast<CComboCell*>(Cell(row, column)); }
    CEditDoubleCell* Number(int row, int column) { return static_cast<CEditDoubleCell*>(Cell(row, column)); }
};

/// The row's first cell, a fixed text.
CCellInfo* NameCell(int row, const wchar_t* text) {
    auto* name = new CStaticCell;
    name->InitText(row, 0, -1, text);
    return name;
}

/// Rows "Type | choice | choice", the middle choice with a compare button.
CCellInfo* ChoiceCell(int row, int column) {
    if (column == 0)
        return NameCell(row, L"Type");
    auto* choice = new CComboCell;
    auto* items = new CStringList;
    items->AddTail(L"Blind");
    items->AddTail(L"Through");
    // The first argument matches the two items added above. The last one asks for a compare
    // button, in column 1 only.
    choice->InitChoice(2, items, row, column, -1, 0, column == 1 ? 1 : 0);
    return choice;
}

class Grid : public testing::Test {
protected:
    // The cell maker is a parameter so that NumberGrid can reuse the whole fixture with number
    // cells.
    explicit Grid(const std::function<CCellInfo*(int, int)>& make = ChoiceCell) : table_(3, make) {}

    void SetUp() override {
        ASSERT_TRUE(
            dialog_.CreateEx(0, nullptr, L"Hole", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        // 200 x 100 client: header 24, rows of 20; columns 100, 120, 100 wider than the list.
        HWND list =
            CreateWindowExW(0, L"SysListView32", nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS,
                            10, 10, 200, 100, dialog_, reinterpret_cast<HMENU>(1001), nullptr, nullptr);
        // The control is created as a plain list view and attached afterwards, so what the grid
        // adds on subclassing can be seen on its own.
        ASSERT_TRUE(grid_.SubclassWindow(list));
        const int widths[] = {100, 120, 100};
        // The columns add up to 320 in a client width of 200, so the list can scroll by up to 120.
        for (int column = 0; column < 3; ++column)
            grid_.InsertColumn(column, L"c", LVCFMT_LEFT, widths[column]);
        // The texts are copied from the cells here. From then on list and cell can differ, and the
        // Escape tests rely on telling them apart.
        for (int row = 0; row < table_.m_rowCount; ++row) {
            grid_.InsertItem(row, table_.Cell(row, 0)->GetText());
            for (int column = 1; column < 3; ++column)
                grid_.SetItemText(row, column, table_.Cell(row, column)->GetText());
        }
        grid_.SetPageInfo(&table_);
    }
    void TearDown() override {
        // An ended editor closes through posted work, which has to run before the windows are
        // reset.
        kv::wnd::DrainMessages(nullptr);
        kv::wnd::ResetForTests();
    }

    // Null when no editor is open, which is how the tests check that a click was ignored.
    HWND Editor() { return ::GetDlgItem(grid_, CInPlaceList::kControlId); }
    /// Opens the editor's drop-down and clicks its item `index`.
    void Choose(HWND editor, int index) {
        ::SendMessageW(editor, CB_SHOWDROPDOWN, TRUE, 0);
        // The drop-down is a window of its own, so its handle has to be asked for; cbSize must be
        // set before the call.
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ::SendMessageW(editor, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
        const int height = static_cast<int>(::SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
        // Two pixels below the item's top edge: with items 13 high, index 1 is clicked at y = 15.
        kv::wnd::ClickAt(info.hwndList, POINT{5, index * height + 2});
    }

    CWnd dialog_;
    CEditableListCtrl grid_;
    Table table_;
};

TEST_F(Grid, SubclassingClipsSiblingsAndChildren) {
    // SetUp creates the list without these two styles, so they can only come from the subclassing.
    EXPECT_EQ(grid_.GetStyle() & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              DWORD(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
}

TEST_F(Grid, AClickOnAColumnScrolledOffLeftScrollsItInThenEdits) {
    grid_.Scroll(CSize(110, 0)); // column 1 now runs from -10 to 110
    int column = -1;
    // y = 30 lies in row 0, which runs from 24 to 44 below the header.
    EXPECT_EQ(grid_.HitTestCell(CPoint(50, 30), &column), 0);
    EXPECT_EQ(column, 1);
    kv::wnd::ClickAt(grid_, POINT{50, 30});
    // Column 1 starts at 100 in the unscrolled list, so a scroll position of 100 puts its left
    // edge at 0.
    EXPECT_EQ(grid_.GetScrollPos(SB_HORZ), 100) << "the cell now starts at the left edge";
    HWND editor = Editor();
    ASSERT_TRUE(::IsWindow(editor));
    CRect rect;
    ::GetWindowRect(editor, &rect);
    grid_.ScreenToClient(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 24);
    EXPECT_EQ(::GetFocus(), editor);

    Choose(editor, 1);
    EXPECT_EQ(grid_.GetItemText(0, 1), CString(L"Through")) << "a choice ends the edit at once";
    EXPECT_EQ(table_.Choice(0, 1)->m_selected, 1);
    EXPECT_EQ(table_.updates, 1);
    kv::wnd::DrainMessages(nullptr);
    EXPECT_FALSE(::IsWindow(editor)) << "the editor closed itself";
}

TEST_F(Grid, EscapeKeepsTheListText) {
    // Row 1 runs from y = 44 to 64 and column 1 from x = 100 to 220.
    kv::wnd::ClickAt(grid_, POINT{150, 50}); // row 1, column 1
    HWND editor = Editor();
    ASSERT_TRUE(::IsWindow(editor));
    ::SendMessageW(editor, CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL sends no selection notification, so unlike Choose the line above changes the
    // editor without ending the edit. Escape is then pressed with a changed choice pending.
    kv::wnd::Key(dialog_, VK_ESCAPE);
    // Moving the focus away is what ends the edit.
    dialog_.SetFocus();
    EXPECT_EQ(grid_.GetItemText(1, 1), CString(L"Blind"));
    EXPECT_EQ(table_.updates, 1) << "the owner still re-evaluates";
    EXPECT_EQ(table_.Choice(1, 1)->m_selected, 1) << "the cell keeps what the editor held";
}

TEST_F(Grid, NoEditorOutsideCellsWithoutLabelEditingOrOnLockedCells) {
    kv::wnd::ClickAt(grid_, POINT{50, 30}); // the static cell
    EXPECT_EQ(Editor(), nullptr);
    // y = 70 falls in row 2, so the locked cell is the one clicked.
    table_.Choice(2, 1)->m_editable = 0;
    kv::wnd::ClickAt(grid_, POINT{150, 70});
    EXPECT_EQ(Editor(), nullptr);
    // The cell at (150, 30) opens an editor in other tests; without LVS_EDITLABELS the same click
    // must do nothing.
    grid_.ModifyStyle(LVS_EDITLABELS, 0);
    kv::wnd::ClickAt(grid_, POINT{150, 30});
    EXPECT_EQ(Editor(), nullptr);
    // Columns are 0 to 2, so 3 names none.
    EXPECT_TRUE(grid_.GetCellRect(0, 3).IsRectEmpty());
    // Column 2 exists, but at 9 pixels it is too narrow to be given a rectangle.
    grid_.SetColumnWidth(2, 9);
    EXPECT_TRUE(grid_.GetCellRect(0, 2).IsRectEmpty());
}

TEST_F(Grid, AChoiceIndexNamingNoItemGivesAnEmptyText) {
    CComboCell* cell = table_.Choice(0, 2);
    // The valid indexes are 0 and 1: one value below them, one just past the end and one far
    // beyond.
    for (int index : {-1, 2, 7}) {
        cell->m_selected = index;
        EXPECT_EQ(cell->GetText(), CString(L"")) << index;
    }
}

TEST_F(Grid, ColumnsKeepTheirWidths) {
    // A drag of the divider at x = 100 to 140 would widen column 0 to 140, and a double click
    // there would fit it to its text. Both must leave it at 100.
    HWND header = grid_.GetHeaderCtrl()->GetSafeHwnd();
    ::SendMessageW(header, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 5));
    ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(140, 5));
    ::SendMessageW(header, WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, 5));
    EXPECT_EQ(grid_.GetColumnWidth(0), 100);
}

TEST_F(Grid, CompareButtonsSitAtTheCellsLeftEdgeAndCycleBack) {
    grid_.CreateCellButtons();
    CCmpBtn* button = table_.Choice(0, 1)->m_button;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(::IsWindow(button->GetSafeHwnd()));
    EXPECT_EQ(button->GetDlgCtrlID(), int(CCmpBtn::kControlId));
    CRect rect;
    button->GetWindowRect(&rect);
    grid_.ScreenToClient(&rect);
    // The cell's left edge at 100 plus a button 16 wide, over the full row height from 24 to 44.
    EXPECT_EQ(rect, CRect(100, 24, 116, 44));
    EXPECT_EQ(table_.Choice(0, 2)->m_button, nullptr);
    // The codes do not follow in numeric order: the clicks give 1, then 3, then 2.
    for (int state : {1, 3, 2}) {
        kv::wnd::Click(button->GetSafeHwnd());
        EXPECT_EQ(button->m_state, state);
    }
}

TEST_F(Grid, PaintingCutsOverlappingSiblingsOutOfTheRegion) {
    CButton over;
    // The list sits at (10, 10) in the dialog, so this button covers (40, 40) to (60, 50) in the
    // list's own coordinates.
    ASSERT_TRUE(over.Create(L"x", WS_CHILD | WS_VISIBLE, CRect(50, 50, 70, 60), &dialog_, 7));
    CButton beside;
    // Lies wholly outside the list, which ends at (210, 110), so it must leave no mark in the
    // region.
    ASSERT_TRUE(beside.Create(L"y", WS_CHILD | WS_VISIBLE, CRect(300, 200, 320, 210), &dialog_, 8));
    grid_.Invalidate();
    // The region is set while painting, so the paint has to happen before it is read.
    grid_.UpdateWindow();
    // GetWindowRgn copies into an existing region, hence the empty one made first.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(grid_.GetWindowRgn(region), ERROR);
    // The 200 x 100 list widened by 36 on each side: 200 + 36 = 236 and 100 + 36 = 136.
    HRGN expected = CreateRectRgn(-36, -36, 236, 136);
    HRGN hole = CreateRectRgn(40, 40, 60, 50); // the button's area in the list's coordinates
    CombineRgn(expected, expected, hole, RGN_DIFF);
    EXPECT_TRUE(EqualRgn(region, expected));
    for (HRGN each : {region, expected, hole})
        DeleteObject(each);
}

/// Rows "Depth | length with compare button | angle" in a tool with an open part: lengths from 0
/// to 0.5 m at 0.01 m, angles from 0 to pi at pi/2.
CCellInfo* NumberCell(int row, int column) {
    if (column == 0)
        return NameCell(row, L"Depth");
    auto* number = new CEditDoubleCell;
    number->m_name = column == 1 ? L"Hole Depth" : L"Head Angle";
    const double upper = column == 1 ? 0.5 : kPi;
    // The modParam is built without a mode and so starts at 3, equal. The last argument gives only
    // the length column a compare button.
    number->InitNumber(row, column, -1, upper, 0, modParam<double>(column == 1 ? 0.01 : kPi / 2),
                       column == 1);
    return number;
}

const char* kGridResources = R"({
  "strings": {"2810": "Enter a value between %s and %s.", "2857": "Less", "2858": "Equal", "2859": "Greater"}
})";

class NumberGrid : public Grid {
protected:
    NumberGrid() : Grid(NumberCell) {}
    void SetUp() override {
        // The library and the open part must come before the base set-up, which already asks the
        // cells for their text; without a document unit that text would be empty.
        tool_ = std::make_unique<kv::test::ToolLibrary>(kGridResources);
        ASSERT_TRUE(tool_->Loaded());
        ASSERT_TRUE(tool_->OpenPart());
        Grid::SetUp();
    }
    void TearDown() override {
        // The reverse order of SetUp: the grid goes while the library and its part are still
        // there.
        Grid::TearDown();
        tool_.reset();
    }

    // Hides the base version, because number cells open an edit control with another id than the
    // choice list.
    HWND Editor() { return ::GetDlgItem(grid_, static_cast<int>(CInPlaceEdit::kControlId)); }
    /// Clicks the cell at `point`; its editor.
    HWND Open(POINT point) {
        kv::wnd::ClickAt(grid_, point);
        return Editor();
    }
    /// Types `text` into the editor and leaves it; its posted work (warning, closing) runs
    /// before this returns.
    void Leave(HWND editor, const wchar_t* text) {
        // An ASSERT in a helper ends only the helper; the calling test goes on.
        ASSERT_TRUE(::IsWindow(editor));
        ASSERT_TRUE(kv::wnd::Type(editor, text));
        dialog_.SetFocus();
        kv::wnd::DrainMessages(nullptr);
        EXPECT_FALSE(::IsWindow(editor)) << "the editor closed itself";
    }

    std::unique_ptr<kv::test::ToolLibrary> tool_;
};

TEST_F(NumberGrid, StageOneRefusesEmptyAfterACommitEmptyGivesNoValue) {
    CEditDoubleCell* cell = table_.Number(0, 1);
    HWND editor = Open(POINT{150, 30});
    ASSERT_TRUE(::IsWindow(editor));
    EXPECT_EQ(::GetFocus(), editor);
    CRect rect;
    ::GetWindowRect(editor, &rect);
    grid_.ScreenToClient(&rect);
    EXPECT_EQ(rect.left, 116) << "right of the compare button";
    CString shown;
    CWnd::FromHandle(editor)->GetWindowText(shown);
    EXPECT_EQ(shown, CString(L"10.00mm"));
    // "10.00mm" has 7 characters, so the whole text is selected on opening and typing replaces it.
    EXPECT_EQ(::SendMessageW(editor, EM_GETSEL, 0, 0), MAKELRESULT(0, 7));

    // One edit each, with the state expected after it. The steps build on one another: "12"
    // commits 0.012 m and moves the stage to 2, after which an empty text is accepted as mode 7
    // with the old number kept. "600" exceeds the 500 mm limit and changes nothing, and "7" brings
    // back a value and mode 3.
    struct Step {
        const wchar_t* text;
        bool refused;
        const wchar_t* listText;
        int stage, hasValue, mode;
        double value;
    } steps[] = {
        {L"", true, L"10.00mm", 1, 1, 3, 0.01}, // the value is still required
        {L"abc", true, L"10.00mm", 1, 1, 3, 0.01}, {L"12", false, L"12.00mm", 2, 1, 3, 0.012},
        {L"", false, L"", 2, 0, 7, 0.012},   // now empty stands for no value
        {L"600", true, L"", 2, 0, 7, 0.012}, // out of range
        {L"7", false, L"7.00mm", 2, 1, 3, 0.007},
    };
    int updates = table_.updates;
    for (const Step& step : steps) {
        SCOPED_TRACE(kv::ToUtf8(step.text));
        kv::ui::ScopedScript script;
        script.strict();
        // The upper limit of 0.5 m appears as 500 mm, with eight decimals where the cell's own
        // text has two.
        if (step.refused)
            script.msgbox().text(L"Enter a value between 0.00000000mm and 500.00000000mm.").answer(IDOK);
        // The first step uses the editor opened above; each later one needs a new click, because
        // Leave closes the editor.
        Leave(editor ? editor : Open(POINT{150, 30}), step.text);
        editor = nullptr;
        // Fails when a refused step did not show its message.
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        EXPECT_TRUE(kv::ui::Errors().empty());
        EXPECT_EQ(grid_.GetItemText(0, 1), CString(step.listText));
        EXPECT_EQ(cell->m_editStage, step.stage);
        EXPECT_EQ(cell->m_hasValue, step.hasValue);
        EXPECT_EQ(cell->m_value.mode, step.mode);
        EXPECT_NEAR(cell->m_value.value, step.value, 1e-12);
        EXPECT_EQ(table_.updates, step.refused ? updates : updates + 1) << "re-evaluated after a commit only";
        // Carried forward so that each step is compared with the one before it, not with the
        // start.
        updates = table_.updates;
        EXPECT_EQ(cell->m_editor, nullptr);
    }
}

TEST_F(NumberGrid, EscapeKeepsTheListTextAndReturnKeepsEditing) {
    HWND editor = Open(POINT{150, 50}); // row 1, column 1
    ASSERT_TRUE(::IsWindow(editor));
    ASSERT_TRUE(kv::wnd::Type(editor, L"25"));
    kv::wnd::Key(dialog_, VK_RETURN);
    EXPECT_EQ(::GetFocus(), editor) << "Return does not end the edit";
    ::SendMessageW(editor, EM_SETSEL, 2, 2);
    // The caret was just put at the end with nothing selected, so the selection 0 to 2 found next
    // can only come from Escape. It also shows that the typed "25" is still there.
    kv::wnd::Key(dialog_, VK_ESCAPE);
    EXPECT_EQ(::SendMessageW(editor, EM_GETSEL, 0, 0), MAKELRESULT(0, 2)) << "all text selected";
    dialog_.SetFocus();
    kv::wnd::DrainMessages(nullptr);
    EXPECT_FALSE(::IsWindow(editor));
    EXPECT_EQ(grid_.GetItemText(1, 1), CString(L"10.00mm"));
    EXPECT_EQ(table_.updates, 1) << "the owner still re-evaluates";
    // 25 mm is 0.025 m: the cell took the typed number although the list still shows 10.00mm.
    EXPECT_NEAR(table_.Number(1, 1)->m_value.value, 0.025, 1e-12) << "the cell keeps what the editor held";
}

TEST_F(NumberGrid, AnAngleCellIsEditedInTheDocumentsAngleUnit) {
    CEditDoubleCell* cell = table_.Number(0, 2);
    EXPECT_EQ(grid_.GetItemText(0, 2), CString(L"90.00deg"));
    // Column 2 starts at 220, and 220 - 120 = 100.
    grid_.Scroll(CSize(120, 0)); // column 2 now runs from 100 to 200
    HWND editor = Open(POINT{150, 30});
    // FromHandlePermanent answers only an object attached to the window, so the cast tests the
    // editor's real class and not a temporary wrapper.
    EXPECT_NE(dynamic_cast<CInPlaceAngEdit*>(CWnd::FromHandlePermanent(editor)), nullptr);
    Leave(editor, L"45");
    EXPECT_EQ(grid_.GetItemText(0, 2), CString(L"45.00deg"));
    // 45 degrees are pi / 4 radians, the internal unit in which the cell keeps its value.
    EXPECT_NEAR(cell->m_value.value, kPi / 4, 1e-12);

    // Without an active document there is no unit: no text, no editor.
    dnResLoader::SetApplication(nullptr);
    // The cell still holds its number; only the unit needed to show it is gone.
    EXPECT_EQ(cell->GetText(), CString());
    EXPECT_EQ(Open(POINT{150, 30}), nullptr);
}

TEST(CoveredTabs, EraseWithTheirColourAndDrawTheirOwnTabs) {
    CWnd sheet;
    ASSERT_TRUE(
        sheet.CreateEx(0, nullptr, L"Sheet", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CTabCtrlInPropertySheet tabs;
    // Set before the window exists, so that the first erase already uses it.
    tabs.m_background = RGB(10, 20, 30);
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(0, 0, 200, 100), &sheet, 5));
    tabs.InsertItem(0, L"Counterbore");
    tabs.UpdateWindow();
    CClientDC dc(&tabs);
    // This point is well below the tab row and right of the single short tab, so it shows the
    // erased background and not tab drawing.
    EXPECT_EQ(dc.GetPixel(150, 80), RGB(10, 20, 30));
    // This test has no fixture, so it resets the window state itself.
    kv::wnd::ResetForTests();
}

} // namespace
