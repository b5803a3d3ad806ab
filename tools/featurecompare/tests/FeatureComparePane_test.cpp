// The part selection run, the result pane with its two linked trees and difference list, the
// result nodes' difference rows and the options sheet, driven as a user drives them.
#include "tools/featurecompare/tests/FeatureComparePaneFixture.h"

#include "comparebase/dnOptSheet.h"
#include "comparebase/dnfdfSettings.h"
#include "featurewrappers/modHostArrays.h"
#include "framework/controls/dnvoziradoListCtrl.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IFeature.h"
#include "platform/base/Utf.h"
#include "platform/gdi/Icons.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "tools/featurecompare/CFDFOpenPartFilesDlg.h"
#include "tools/featurecompare/dnTreeNode.h"
#include "tools/featurecompare/dnVoziRadoResultDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"

#include <memory>
#include <vector>

namespace featurecompare_test {
namespace {

/// The texts of a tree's items below `parent`, in order.
std::vector<std::wstring> ChildTexts(CTreeCtrl& tree, HTREEITEM parent) {
    // The walk stays on one level, so grandchildren are left out, while a blank row still counts
    // as an empty string. That keeps indexes comparable between the two trees.
    std::vector<std::wstring> texts;
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        texts.push_back(tree.GetItemText(item).GetString());
    return texts;
}

// Looks among the direct children of `parent` for an exact, case-sensitive match and returns the
// first one, or nullptr when there is none. Callers assert on the result before they use the
// handle.
HTREEITEM ChildNamed(CTreeCtrl& tree, HTREEITEM parent, const std::wstring& text) {
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item).GetString() == text)
            return item;
    return nullptr;
}

/// The rows of a list as "column 0|column 1|column 2|column 3".
std::vector<std::wstring> Rows(CListCtrl& list) {
    std::vector<std::wstring> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::wstring text;
        // A bar goes before columns 1 to 3 whether or not they hold text, so a row has at least
        // three bars. A row "Name" with "a", "-" and an empty column 3 reads "Name|a|-|".
        for (int column = 0; column < 4; ++column)
            text += std::wstring(column ? L"|" : L"") + list.GetItemText(row, column).GetString();
        rows.push_back(text);
    }
    return rows;
}

// Reads the value straight from the registry instead of through the settings object, so a caller
// sees what has been stored and not what is merely held in memory. A key or value that cannot be
// read gives -1.
int ReadCommonInt(const wchar_t* name) {
    const std::wstring key = std::wstring(kSettingsBasePath) + L"\\" + kFdfCommonSettingsName;
    DWORD value = 0, size = sizeof(value), type = 0;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return -1;
    // `size` tells the call that four bytes are available; a longer value fails and so ends as -1.
    // The key is closed before the result is looked at, so both outcomes release it.
    const LONG result =
        RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(opened);
    return result == ERROR_SUCCESS ? static_cast<int>(value) : -1;
}

/// The red, green and blue (0 to 255) of the host feature `name`'s own appearance.
COLORREF FeatureColour(IModelDoc2* doc, const std::wstring& name) {
    // Stays CLR_INVALID when no feature has the name, the call fails or fewer than three values
    // come back. CLR_INVALID equals no RGB() value, so such a case cannot pass for a colour.
    COLORREF colour = CLR_INVALID;
    // The walk does not stop at a match: if two features shared the name, the later one with
    // readable values would decide the result.
    ForEachFeature(doc, [&](IFeature* feature, const std::wstring& featureName) {
        if (featureName != name)
            return;
        VARIANT configuration;
        VariantInit(&configuration);
        VARIANT values;
        VariantInit(&values);
        if (SUCCEEDED(feature->GetMaterialPropertyValues(configuration, &values))) {
            const std::vector<double> rgb = TakeDoubleArray(values, 9);
            // The components are fractions of 1. Adding 0.5 before the cut to int rounds to the
            // nearest step: 1.0 gives 255.5 and so 255, 0.5 gives 128.
            if (rgb.size() >= 3)
                colour = RGB(int(rgb[0] * 255 + 0.5), int(rgb[1] * 255 + 0.5), int(rgb[2] * 255 + 0.5));
        }
        VariantClear(&values);
    });
    return colour;
}

using FeatureComparePane = FeatureCompareWithPane;

// The steps build on one another: the pane must be shown before it is clicked, the chamfer must be
// selected before its colour is read, and the close comes last because it takes the current
// comparison away.
TEST_F(FeatureComparePane, TheTreesPairTheFeaturesRowByRowAndASelectionInTreeTwoSelectsItsTwin) {
    dnVoziRadoResultDlg* pane = CompareBrackets();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->GetSafeHwnd());
    EXPECT_FALSE(pane->IsWindowVisible()) << "a silent run leaves its pane hidden";
    CTreeCtrl& tree1 = pane->m_Tree1;
    CTreeCtrl& tree2 = pane->m_Tree2;
    const HTREEITEM root1 = tree1.GetRootItem();
    const HTREEITEM root2 = tree2.GetRootItem();
    EXPECT_EQ(tree1.GetIndent(), tree2.GetIndent());
    EXPECT_LT(tree1.GetIndent(), 19u) << "the least indent";
    const std::vector<std::wstring> rows1 = ChildTexts(tree1, root1);
    const std::vector<std::wstring> rows2 = ChildTexts(tree2, root2);
    // This has to be an ASSERT, since the loop below uses one index for both lists.
    ASSERT_EQ(rows1.size(), rows2.size()) << "the trees stay row by row in step";
    // Part 2's only unique feature comes last, facing a blank row in tree 1.
    ASSERT_FALSE(rows2.empty());
    EXPECT_EQ(rows2.back(), L"Edge Chamfer");
    EXPECT_EQ(rows1.back(), L"");
    // Stops one short of the end, because the last row is the chamfer facing a blank and would not
    // match. With five rows, i runs from 0 to 3.
    for (size_t i = 0; i + 1 < rows1.size(); ++i)
        EXPECT_EQ(rows1[i], rows2[i]) << "a modified pair shares its row";

    // The silent run left the pane hidden, and the clicks below are aimed at items on screen.
    pane->ShowWindow(SW_SHOW);
    const HTREEITEM flange2 = ChildNamed(tree2, root2, L"Flange-Extrude");
    ASSERT_NE(flange2, nullptr);
    CRect rect;
    // TRUE asks for the rectangle of the text alone, so its centre lies on the label and not on
    // the expand button or the indent. The call fails for an item that is not visible.
    ASSERT_TRUE(tree2.GetItemRect(flange2, &rect, TRUE));
    ASSERT_TRUE(kv::wnd::ClickAt(tree2.GetSafeHwnd(), rect.CenterPoint()));
    EXPECT_EQ(tree2.GetSelectedItem(), flange2);
    // Nothing has touched tree 1 directly, so its selection can only have followed from the click
    // in tree 2.
    const HTREEITEM flange1 = tree1.GetSelectedItem();
    ASSERT_NE(flange1, nullptr);
    EXPECT_EQ(tree1.GetItemText(flange1), L"Flange-Extrude") << "the twin is selected in tree 1";
    // The item data of a tree item carries the pointer to its dnTreeNode, and `m_hLinkedItem` in
    // it is a handle of the opposite tree. Passing that handle to the node's own tree would be
    // wrong.
    auto* node = reinterpret_cast<dnTreeNode*>(tree2.GetItemData(flange2));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_hLinkedItem, flange1);
    // The pair's differences are listed once, though both trees selected it.
    const std::vector<std::wstring> listed = Rows(*pane->m_pDiffList);
    EXPECT_FALSE(listed.empty());
    // std::unique finds neighbouring duplicates only, so the rows are sorted first. If it returns
    // the end of the range, it had nothing to drop.
    std::vector<std::wstring> unique = listed;
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "no row twice";

    // A unique feature takes the new-feature colour; new colours from the options repaint it.
    const HTREEITEM chamfer = ChildNamed(tree2, root2, L"Edge Chamfer");
    ASSERT_NE(chamfer, nullptr);
    ASSERT_TRUE(tree2.GetItemRect(chamfer, &rect, TRUE));
    ASSERT_TRUE(kv::wnd::ClickAt(tree2.GetSafeHwnd(), rect.CenterPoint()));
    // The colour is read from the document of part 2, not from the tree, so this checks that the
    // selection reached the model itself.
    EXPECT_EQ(FeatureColour(doc2_.Get(), L"Edge Chamfer"), RGB(255, 0, 0));
    {
        // SendMessage returns only when the command's handler is done, so the answers to the
        // dialogs it opens must be queued before it is sent. The colour chooser opens while the
        // options dialog is still up.
        kv::ui::ScopedScript script;
        script.dialog()
            .caption(L"Compare Features Options")
            .page(1)
            .click(dnOptColorPg::kChooseButton)
            .click(IDOK);
        script.color().color(RGB(0, 255, 0));
        pane->SendMessage(WM_COMMAND, dnVoziRadoResultDlg::kOptionsButton);
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    }
    // No click comes between the options and this check, so the repaint has to come from the
    // options command itself.
    EXPECT_EQ(FeatureColour(doc2_.Get(), L"Edge Chamfer"), RGB(0, 255, 0));

    // The pane's small icon is the resource library's 316.
    kv::gdi::IconDetails icon;
    ASSERT_TRUE(kv::gdi::GetIconDetails(pane->GetIcon(FALSE), &icon));
    EXPECT_EQ(icon.id, 316u);
    EXPECT_EQ(icon.width, 16);

    // Resting the mouse on a part's label, as a UI script moves it, shows its path and
    // configuration in the tip window; moving onto the trees hides it.
    pane->ShowWindow(SW_SHOW);
    // An ASSERT inside the lambda leaves the lambda only. After a failed move the test goes on,
    // and the tip checks that follow report their own failures.
    const auto move = [&](CWnd* window) {
        ASSERT_TRUE(
            kv::wnd::ApplyAction(window->GetSafeHwnd(), {kv::ui::Action::Type::MouseMove, 0, 0, L"", 2, 2}));
    };
    move(pane->GetDlgItem(dnVoziRadoResultDlg::kLabel2));
    EXPECT_TRUE(pane->m_ToolTip.IsWindowVisible());
    CString tip;
    pane->m_ToolTip.GetWindowText(tip);
    EXPECT_EQ(tip, pane->m_strTip2);
    EXPECT_NE(tip.Find(L"bracket-v2.kvlprt (Default)"), -1) << kv::ToUtf8(tip.GetString());
    move(&tree1);
    EXPECT_FALSE(pane->m_ToolTip.IsWindowVisible());

    // Closing the pane ends the comparison and records the run's close.
    pane->SendMessage(WM_COMMAND, dnVoziRadoResultDlg::kCloseButton);
    // The current comparison is null afterwards, so a pointer to it taken before the close must
    // not be used here.
    EXPECT_EQ(g_pFDFApp->GetCurrentDiffSet(), nullptr);
}

/// A difference record of two values of type T, with its kind.
template <typename T>
std::unique_ptr<dnCompareInfo> Record(const wchar_t* caption, T first, T second, int kind) {
    // Both values are wrapped as the same T, and the caller receives the base type, so records of
    // double, int and CString can stand together in one list.
    auto record = std::make_unique<dnTplCompareInfo<T>>(modParam<T>(first), modParam<T>(second));
    record->name = caption;
    record->kind = kind;
    return record;
}

// Seven entries go in, six records and a null, and five rows come out: kind 4 and the null make
// none. The row indexes used below follow from that, with Volume at 1 and Colour at 2.
TEST_F(FeatureComparePane, DifferenceRowsFollowTheirKindsAndTheUserUnits) {
    ASSERT_TRUE(Start());
    // Feet and inches (code 5): a volume is shown in cubic inches (code 3).
    g_pFDFApp->GetCommonSettingsKey()->SetIntValue(L"LenUnit", 5);
    // `owned` keeps the records alive while `records` holds bare pointers to them. It is declared
    // first and therefore destroyed last.
    std::vector<std::unique_ptr<dnCompareInfo>> owned;
    // Lengths are given in metres: 0.0254 is one inch and 0.0508 two, hence the expected 0' 1.00"
    // and 0' 2.00". The volume below is 0.0254 cubed, exactly one cubic inch.
    owned.push_back(Record<double>(L"Depth", 0.0254, 0.0508, 1));
    owned.push_back(Record<double>(L"Hidden", 1.0, 2.0, 4));
    owned.push_back(Record<double>(L"Volume", 0.0254 * 0.0254 * 0.0254, 0.0, 5));
    owned.push_back(Record<int>(L"Colour", RGB(255, 0, 0), RGB(0, 0, 255), 7));
    owned.push_back(Record<double>(L"Zero", 0.0, 1.0, 11));
    owned.push_back(Record<CString>(L"Name", CString(L"a"), CString(L""), 2));
    dnCompareList records;
    for (const std::unique_ptr<dnCompareInfo>& record : owned)
        records.Add(record.get());
    // A null entry in the list has to be passed over without making a row or ending the run.
    records.Add(nullptr);

    // The list needs a parent window, and that window is visible so that the list is really
    // painted for the pixel checks.
    CWnd host;
    host.CreateEx(0, nullptr, L"list", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    dnvoziradoListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 400, 300),
                            &host, dnvoziradoListCtrl::kWindowId));
    // Four columns of 90 take 360 of the 400 pixels, so the points probed later, the furthest at
    // 270 + 45 = 315, lie inside the list without scrolling.
    for (int column = 0; column < 4; ++column)
        list.InsertColumn(column, L"", LVCFMT_LEFT, 90);
    // The node has no tree item behind it: the rows are made from the records and the user's
    // settings alone.
    dnTreeNode node(nullptr, nullptr);
    node.InsertDiffDetails(&list, &records);
    const std::vector<std::wstring> rows = Rows(list);
    ASSERT_EQ(rows.size(), 5u) << "kind 4 makes no row; the colour row carries its colours";
    EXPECT_EQ(rows[0], L"Depth|0' 1.00\"|0' 2.00\"|");
    EXPECT_EQ(rows[1].substr(0, 7), L"Volume|");
    EXPECT_EQ(rows[1], L"Volume|1.00in^3|0.00in^3|") << "feet and inches show volumes in cubic inches";
    // The text cells of a colour row stay empty. Its two colours travel in the row's item data,
    // where the painting code can find them.
    EXPECT_EQ(rows[2], L"Colour|||");
    const auto* colours = reinterpret_cast<dnVoziRadoListCtrlColorData*>(list.GetItemData(2));
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->m_colour1, RGB(255, 0, 0));
    EXPECT_EQ(colours->m_colour2, RGB(0, 0, 255));
    EXPECT_EQ(rows[3].substr(0, 14), L"Zero|0.000000|") << "a dash of kind 11 reads as zero";
    EXPECT_EQ(rows[4], L"Name|a|-|") << "an empty value shows a dash";
    // The colour row paints each part's colour as a square framed in black.
    list.UpdateWindow();
    CRect row;
    ASSERT_TRUE(list.GetItemRect(2, &row, LVIR_BOUNDS));
    CClientDC dc(&list);
    const int middle = (row.top + row.bottom) / 2;
    // Column 1 starts at 90 and is 90 wide, so 90 + 45 is its centre; 180 + 45 is that of column
    // 2. The probe at 90 exactly hits the left edge of the frame.
    EXPECT_EQ(dc.GetPixel(row.left + 90 + 45, middle), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(row.left + 180 + 45, middle), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(row.left + 90, middle), RGB(0, 0, 0));
    EXPECT_NE(dc.GetPixel(row.left + 270 + 45, middle), RGB(0, 0, 255)) << "column 3 has no square";
    // Starts at -1 so that a read that leaves it alone cannot pass as 5. Showing the volume in
    // code 3 must not leave 3 behind in the settings.
    int unit = -1;
    g_pFDFApp->GetCommonSettingsKey()->GetIntValue(L"LenUnit", unit);
    EXPECT_EQ(unit, 5) << "the user's unit is kept";

    // The base keeps a dash of kind 11 and lists no colour row.
    list.DeleteAllRows();
    // Supplies just the OnSelected override, so the call below runs the InsertDiffDetails that the
    // base provides instead of the one used through dnTreeNode above.
    struct BaseOnly : dnBaseNode {
        void OnSelected(dnptrWrapper, CListCtrl*) override {}
    } base;
    base.InsertDiffDetails(&list, &records);
    const std::vector<std::wstring> baseRows = Rows(list);
    // The five rows of before without the colour row make four, so Zero moves up from index 3 to
    // index 2.
    ASSERT_EQ(baseRows.size(), 4u);
    EXPECT_EQ(baseRows[2].substr(0, 7), L"Zero|-|");
    list.DeleteAllRows();
    // Destroying the host also destroys the list's window, which is its child, while both C++
    // objects still exist.
    host.DestroyWindow();
}

TEST_F(FeatureComparePane, TheOptionsSheetValidatesAndStoresItsPages) {
    ASSERT_TRUE(Start());
    dnfdfKvCommonSettings* common = g_pFDFApp->GetCommonSettingsKey();
    // The values must stand before the sheet is created, since the checks below expect the units
    // page to come up showing them.
    common->SetIntValue(L"LenUnit", 3);
    common->SetIntValue(L"LenUnitFractBase", 1);
    common->SaveValues();
    // The sheet is opened with Create and not run modally, so control comes back at once and the
    // test can work on its pages and buttons directly.
    dnOptSheet sheet(nullptr, false);
    ASSERT_TRUE(sheet.Create(&parent_));
    // A property page gets its window when it is first made active. Without this step the
    // GetDlgItem calls on the units page could find no controls.
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_GenPage));
    // Stored "LenUnit" 3 shows inches with the decimals/fractions choice; fractions are off.
    dnOptGenPg& units = sheet.m_GenPage;
    CString unitText;
    // Compares the text of the chosen entry rather than its index, so the check does not depend on
    // the order of the combo box.
    units.m_LengthCombo.GetLBText(units.m_LengthCombo.GetCurSel(), unitText);
    EXPECT_EQ(unitText, L"Inches");
    EXPECT_TRUE(units.GetDlgItem(dnOptGenPg::kDecimalsRadio)->IsWindowEnabled());
    EXPECT_TRUE(units.GetDlgItem(dnOptGenPg::kFractionsRadio)->IsWindowEnabled());
    EXPECT_FALSE(units.GetDlgItem(dnOptGenPg::kDenominator)->IsWindowEnabled());
    // Millimetres have no fractions: the choice goes grey whatever it was.
    ASSERT_TRUE(kv::wnd::Select(units.m_LengthCombo.GetSafeHwnd(), L"Millimetres"));
    EXPECT_FALSE(units.GetDlgItem(dnOptGenPg::kDecimalsRadio)->IsWindowEnabled());

    // The order of the cases matters, because both use the same sheet: the refused 9 leaves it
    // open for the second case, and the accepted 4 closes it.
    struct Case {
        const char* what;
        std::wstring places;
        bool stillOpen;
        int storedPlaces;
    } cases[] = {
        {"nine decimal places are refused and the sheet stays open", L"9", true, 2},
        {"four decimal places are stored at once", L"4", false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::ui::ScopedScript script;
        // A message is expected for the refused value alone, so an answer is queued just for that
        // case.
        if (c.stillOpen)
            script.msgbox().answer(IDOK);
        ASSERT_TRUE(kv::wnd::Type(units.GetDlgItem(dnOptGenPg::kLengthDecimals)->GetSafeHwnd(), c.places));
        ASSERT_TRUE(kv::wnd::Click(sheet.GetDlgItem(IDOK)->GetSafeHwnd()));
        // The handle is tested first, because after an accepted OK there may be no window left to
        // ask about its visibility.
        EXPECT_EQ(::IsWindow(sheet.GetSafeHwnd()) && sheet.IsWindowVisible(), c.stillOpen ? TRUE : FALSE);
        EXPECT_EQ(ReadCommonInt(L"LenUnitSigDigits"), c.storedPlaces);
        // Millimetres was chosen before the loop, yet the registry still holds 3 after the refused
        // OK. A sheet with one bad field stores nothing, and the 0 for millimetres arrives
        // together with the accepted 4.
        EXPECT_EQ(ReadCommonInt(L"LenUnit"), c.stillOpen ? 3 : 0);
    }
    if (sheet.GetSafeHwnd())
        sheet.DestroyWindow();

    // The embedded sheet has no units page: its defaults reset colours and report views only.
    g_pFDFApp->GetSettingsKey()->SetColorValue(L"NewFeatureColor", RGB(1, 2, 3));
    // Both values are set away from their defaults, so that the reset further down has something
    // visible to change.
    g_pFDFApp->GetSettingsKey()->SetStringValue(L"ViewIDList", L"1,");
    // The caller owns the returned sheet, and the unique_ptr frees it at the end of the test.
    const std::unique_ptr<CPropertySheet> embedded(CFDFOpenPartFilesDlg::GetOptionsSheet(&parent_));
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->GetPageCount(), 2);
    // The cast is unchecked: it relies on GetOptionsSheet building a dnOptSheet behind the
    // CPropertySheet pointer.
    auto* options = static_cast<dnOptSheet*>(embedded.get());
    options->OnDefaults();
    EXPECT_EQ(options->m_ReportPage.m_strViewList, L"7,9,8,");
    // A COLORREF keeps red in its lowest byte, so 0xFF is pure red, RGB(255, 0, 0), in place of
    // the RGB(1, 2, 3) set above.
    EXPECT_EQ(options->m_ColorPage.m_ColourList.GetItemData(0), 0xFFu);
    EXPECT_EQ(ReadCommonInt(L"LenUnitSigDigits"), 4) << "nothing stored before OK";
    // The window goes before the unique_ptr deletes the object it belongs to.
    embedded->DestroyWindow();
}

// One dialog object serves all the blocks, and what a block leaves in it is used later: the copy
// opened as part 2 becomes both sides of the same-document case.
TEST_F(FeatureComparePane, ThePartChoiceAnswersItsCodesAndOpensAnotherConfigurationAsACopy) {
    const fs::path bracket = ExamplesFolder() / "bracket.kvlprt";
    ASSERT_TRUE(fs::exists(bracket)) << "the build writes the examples";
    // An earlier run of this case in the process left its copy in the private temp folder.
    fs::remove(fs::path(kv::fs::TempFolder()) / "bracket_Light.kvlprt");
    ASSERT_TRUE(Start());
    // The file has to be open already in Default, because the refusal and the copy below both
    // depend on that.
    doc1_ = OpenFile(bracket, L"Default");
    CFDFOpenPartFilesDlg dialog(&parent_, L"", L"", L"", L"", L"", L"");
    {
        SCOPED_TRACE("a cancelled browse chooses nothing and says nothing");
        kv::ui::ScopedScript script;
        script.strict();
        // A cancelled browse returns the same code as a successful one. Callers must look at the
        // document pointer to tell the two apart.
        EXPECT_EQ(dialog.BrowsePart1(), dnErrNone);
        EXPECT_EQ(dialog.m_pDoc1, nullptr);
    }
    {
        SCOPED_TRACE("the file open in the asked configuration: one message, the choice kept");
        kv::ui::ScopedScript script;
        script.msgbox().text(L"The file bracket is already open in the configuration Default.").answer(IDOK);
        dialog.m_strPath1 = bracket.c_str();
        dialog.m_strConfig1 = L"Default";
        EXPECT_EQ(dialog.BrowsePart1(), dnErrSameFileAndConfig);
        EXPECT_EQ(dialog.m_pDoc1, nullptr);
        EXPECT_TRUE(script.AllUsed());
    }
    {
        SCOPED_TRACE("another configuration of the open file opens as a copy named after it");
        dialog.m_strPath2 = bracket.c_str();
        dialog.m_strConfig2 = L"Light";
        EXPECT_EQ(dialog.BrowsePart2(), dnErrNone);
        ASSERT_NE(dialog.m_pDoc2, nullptr);
        EXPECT_EQ(dialog.m_pDoc2->GetPathText(), CString(bracket.c_str()))
            << "the pane shows the chosen file";
        // GetPathText gives the file the user picked, while GetPathName gives the file really
        // open, here the copy with "_Light" added to its name. The two must not be exchanged.
        EXPECT_EQ(fs::path(dialog.m_pDoc2->GetPathName().GetString()).filename(), "bracket_Light.kvlprt");
        EXPECT_EQ(dialog.m_pDoc2->GetActiveConfigurationName(), L"Light");
    }
    {
        SCOPED_TRACE("one document on both sides");
        kv::ui::ScopedScript script;
        script.msgbox().text(L"Part 1 and part 2 are the same document*").answer(IDOK);
        // Part 1 was never opened in this dialog, so it borrows the pointer of part 2. Both names
        // are filled in as well, as they would be after two real choices.
        dialog.m_pDoc1 = dialog.m_pDoc2;
        dialog.m_strName1 = dialog.m_strName2 = L"bracket";
        int status = 0;
        EXPECT_EQ(dialog.RunFDF(status), dnErrSameFileNoConfig);
        EXPECT_EQ(status, dnfdfStatusNotRun);
        EXPECT_TRUE(script.AllUsed());
    }
    // The separator is a tab, and there must be text on both sides of it. A space does not
    // separate, since it may be part of a file name.
    const struct {
        const wchar_t* pair;
        bool valid;
    } pairs[] = {{L"a.kvlprt\tb.kvlprt", true},
                 {L"a.kvlprt b.kvlprt", false},
                 {L"\tb.kvlprt", false},
                 {L"a.kvlprt\t", false}};
    for (const auto& pair : pairs) {
        // The starting text shows whether the outputs were written: a refused pair must leave
        // `path1` as it was, an accepted one must replace it.
        CString path1 = L"kept", path2 = L"kept";
        EXPECT_EQ(CFDFOpenPartFilesDlg::iGetFileNames(pair.pair, path1, path2), pair.valid)
            << kv::ToUtf8(pair.pair);
        EXPECT_EQ(path1 == L"kept", !pair.valid);
    }
}

TEST_F(FeatureComparePane, NodeRelationsFollowTheTree) {
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD, CRect(0, 0, 200, 200), &parent_, 1));
    const HTREEITEM root = tree.InsertItem(L"root");
    const HTREEITEM a = tree.InsertItem(L"a", root);
    const HTREEITEM b = tree.InsertItem(L"b", root);
    const HTREEITEM a1 = tree.InsertItem(L"a1", a);
    // The second argument ties a node to its tree item. The nodes are made by hand, so no
    // comparison is needed to ask for their relations.
    dnTreeNode nRoot(nullptr, root), nA(nullptr, a), nB(nullptr, b), nA1(nullptr, a1);
    // The tree is set once for the whole class, not per node. The nodes hold bare item handles, so
    // it must be set before a relation or a child count is asked for.
    dnTreeNode::SetTreeCtrl(&tree);
    // The codes describe `now` as seen from `before`: 1 for its child, 0 for its parent, 2 for a
    // sibling. 3 covers the rest, such as a1 after b, or no earlier node at all.
    const struct {
        dnTreeNode* now;
        dnTreeNode* before;
        int relation;
    } cases[] = {{&nA1, &nA, 1}, {&nA, &nA1, 0}, {&nA, &nB, 2},
                 {&nB, &nA, 2},  {&nA1, &nB, 3}, {&nA, nullptr, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(dnTreeNode::GetNodeRelation(c.now, c.before), c.relation);
    // Counts direct children: a and b make 2, and a1 below a is not added.
    EXPECT_EQ(nRoot.GetChildCount(), 2);
    EXPECT_EQ(nB.GetChildCount(), 0);
    tree.DestroyWindow();
}

TEST_F(FeatureComparePane, ASilentRunsPaneGoesWithItsWindowWhicheverOfItAndItsComparisonGoesFirst) {
    // The caller that shows a silent run's pane ends it with its own windows: the comparison
    // then forgets the pane, and a pane whose comparison went first shows nothing of it.
    for (const bool comparisonFirst : {false, true}) {
        SCOPED_TRACE(comparisonFirst ? "the comparison goes first" : "the window goes first");
        dnVoziRadoResultDlg* pane = CompareBrackets();
        ASSERT_NE(pane, nullptr);
        // A bare pointer that DeleteDiffSet makes invalid. In the round where the comparison goes
        // first it is not touched again after that call.
        dnfdfDiffSet* set = g_pFDFApp->GetCurrentDiffSet();
        ASSERT_EQ(set->GetResultDlg(), pane);
        if (comparisonFirst)
            g_pFDFApp->DeleteDiffSet(set);
        // Destroying the parent window takes the pane with it, so `pane` must not be used from
        // here on.
        parent_.DestroyWindow();
        if (!comparisonFirst) {
            EXPECT_EQ(set->GetResultDlg(), nullptr) << "the pane went with its window";
            g_pFDFApp->DeleteDiffSet(set);
        }
        EXPECT_EQ(g_pFDFApp->GetDiffSetCount(), 0);
        // Run by hand so that the second round starts from a fresh fixture. The last SetUp is
        // matched by the TearDown that the framework calls after the test, which keeps the pairs
        // balanced.
        TearDown();
        SetUp();
    }
}

TEST_F(FeatureComparePane, AShownRunWithoutAControlKeepsNoPaneItCouldNotShow) {
    // The pane of a shown run lives in the control's window: without a control it has no window
    // to live in, and the comparison is left without a pane instead of with a lost one.
    ASSERT_TRUE(fs::exists(ExamplesFolder() / "bracket-v2.kvlprt")) << "the build writes the examples";
    ASSERT_TRUE(Start());
    doc1_ = OpenFile(ExamplesFolder() / "bracket.kvlprt", L"Default");
    doc2_ = OpenFile(ExamplesFolder() / "bracket-v2.kvlprt", L"Default");
    CFDFOpenPartFilesDlg dialog(&parent_, L"", L"", L"", L"", L"", L"");
    dialog.m_strName1 = L"bracket";
    dialog.m_strName2 = L"bracket-v2";
    dialog.m_pDoc1 = Wrapper(doc1_.Get());
    dialog.m_pDoc2 = Wrapper(doc2_.Get());
    ASSERT_TRUE(dialog.m_pDoc1 && dialog.m_pDoc2);
    // The whole case rests on this precondition: with a control window present, the pane would
    // have somewhere to live.
    ASSERT_EQ(g_pFDFApp->GetCtrlWnd(), nullptr);
    int status = 0;
    // The missing pane does not count as an error. The run still compares the parts and reports
    // them as different.
    ASSERT_EQ(dialog.RunFDF(status), dnErrNone);
    EXPECT_EQ(status, dnfdfStatusDifferent);
    dnfdfDiffSet* set = g_pFDFApp->GetCurrentDiffSet();
    ASSERT_NE(set, nullptr) << "the comparison is kept";
    EXPECT_EQ(set->GetResultDlg(), nullptr);
}

TEST_F(FeatureComparePane, ModifiedSubFeaturesHangBelowTheirFeatureInBothTreesLinkedAndMirrored) {
    ASSERT_TRUE(fs::exists(ExamplesFolder() / "sheetmetal-v2.kvlprt")) << "the build writes the examples";
    ASSERT_TRUE(Start());
    // The dialog below is created without a parent, so the application is given the window for the
    // pane of the silent run.
    g_pFDFApp->SetParentWnd(&parent_);
    doc1_ = OpenFile(ExamplesFolder() / "sheetmetal.kvlprt");
    doc2_ = OpenFile(ExamplesFolder() / "sheetmetal-v2.kvlprt");
    CFDFOpenPartFilesDlg dialog(nullptr, L"sheetmetal.kvlprt", L"sheetmetal-v2.kvlprt", L"", L"", L"", L"");
    int status = 0;
    ASSERT_EQ(dialog.RunSilent(status), dnErrNone);
    dnfdfDiffSet* set = g_pFDFApp->GetCurrentDiffSet();
    ASSERT_NE(set, nullptr);
    dnVoziRadoResultDlg* pane = set->GetResultDlg();
    ASSERT_NE(pane, nullptr);
    CTreeCtrl& tree1 = pane->m_Tree1;
    CTreeCtrl& tree2 = pane->m_Tree2;
    const HTREEITEM jog1 = ChildNamed(tree1, tree1.GetRootItem(), L"Jog1");
    ASSERT_NE(jog1, nullptr);
    EXPECT_EQ(ChildTexts(tree1, jog1), (std::vector<std::wstring>{L"JogBend1", L"JogBend2"}));
    // Every item with children faces its twin with the same children, each linked to its own.
    for (HTREEITEM item = tree1.GetChildItem(tree1.GetRootItem()); item;
         item = tree1.GetNextSiblingItem(item)) {
        auto* node = reinterpret_cast<dnTreeNode*>(tree1.GetItemData(item));
        ASSERT_NE(node, nullptr);
        const HTREEITEM twin = node->m_hLinkedItem;
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(ChildTexts(tree1, item), ChildTexts(tree2, twin))
            << kv::ToUtf8(tree1.GetItemText(item).GetString());
        // The two child lists are walked in step and the loop ends with the shorter one. A missing
        // child is caught by the comparison of the texts just above, not here.
        HTREEITEM child2 = tree2.GetChildItem(twin);
        for (HTREEITEM child1 = tree1.GetChildItem(item); child1 && child2;
             child1 = tree1.GetNextSiblingItem(child1), child2 = tree2.GetNextSiblingItem(child2)) {
            EXPECT_EQ(reinterpret_cast<dnTreeNode*>(tree1.GetItemData(child1))->m_hLinkedItem, child2);
            EXPECT_EQ(reinterpret_cast<dnTreeNode*>(tree1.GetItemData(child1))->m_nState, kNodeModified);
        }
    }

    // The user's expanding and collapsing of a feature in tree 1 is done to its twin in tree 2.
    const HTREEITEM twin = reinterpret_cast<dnTreeNode*>(tree1.GetItemData(jog1))->m_hLinkedItem;
    // GetItemState returns the state bits, so the expanded bit is masked out and turned into a
    // bool.
    const auto expanded = [](CTreeCtrl& tree, HTREEITEM item) {
        return (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    };
    // The twin must start collapsed, or finding it expanded later would prove nothing about the
    // mirroring.
    ASSERT_FALSE(expanded(tree2, twin));
    // The arrow keys act on the selected item, so the feature is selected first. Right expands it
    // and left collapses it again.
    tree1.SelectItem(jog1);
    tree1.SendMessage(WM_KEYDOWN, VK_RIGHT);
    EXPECT_TRUE(expanded(tree1, jog1));
    EXPECT_TRUE(expanded(tree2, twin)) << "the expansion is mirrored";
    tree1.SendMessage(WM_KEYDOWN, VK_LEFT);
    EXPECT_FALSE(expanded(tree1, jog1));
    EXPECT_FALSE(expanded(tree2, twin)) << "the collapse is mirrored";

    // A scroll of either tree brings the other to the same positions.
    for (CTreeCtrl* tree : {&tree1, &tree2})
        for (int bar : {SB_HORZ, SB_VERT})
            tree->SetScrollRange(bar, 0, 10, FALSE);
    // SetScrollPos moves the thumb without telling the window procedure, so the scroll message is
    // sent by hand to set off the mirroring.
    tree1.SetScrollPos(SB_VERT, 3);
    tree1.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3));
    EXPECT_EQ(tree2.GetScrollPos(SB_VERT), 3);
    tree2.SetScrollPos(SB_HORZ, 2);
    tree2.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2));
    EXPECT_EQ(tree1.GetScrollPos(SB_HORZ), 2);
    // The vertical position from the first scroll must survive the horizontal one made from tree
    // 2: bringing the trees together again may not reset the other bar.
    EXPECT_EQ(tree1.GetScrollPos(SB_VERT), 3);
}

} // namespace
} // namespace featurecompare_test
