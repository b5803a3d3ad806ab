// What a Compare Documents run shows of Compare BOMs: the silent selection dialog compares two
// documents' BOMs, the result pane lists the differences, and the report writes them with a
// picture of each BOM. The report is checked in headless Chromium where it is installed.
#include "tools/bomdiff/tests/BomDiffFixture.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/settings/CSettingsKey.h"
#include "host/ui/view/tests/JpegPicture.h"
#include "pageframework/report/dnRepWriter.h"
#include "pageframework/report/tests/HeadlessBrowser.h"
#include "platform/base/Utf.h"
#include "platform/mfc/window/CTreeCtrl.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "platform/win32/SystemInfo.h"
#include "tools/bomdiff/CBOMResultDlg.h"
#include "tools/bomdiff/CSelectionsDlg.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"
#include "tools/bomdiff/dnbomDoc.h"
#include "tools/bomdiff/dnbomReport.h"

#include <fstream>
#include <sstream>

namespace bomdiff_test {

namespace {

using kv::host::TableData;
using kv::test::kChromium;

// The reference side of the report tests. The quantity "1|2" puts a separator character inside a
// value, to show that it does not split a cell.
TableData DrawingBom() {
    return SimpleBom(L"Drawing BOM", {L"PART NUMBER", L"DESCRIPTION", L"QTY."},
                     {{L"1", L"BR-100", L"Mounting bracket", L"2"}, {L"2", L"SP-20", L"Spacer", L"1|2"}});
}

// The compared side, chosen to differ from DrawingBom in each kind of result: DESCRIPTION is
// missing, MATERIAL and row 3 are extra, and both shared parts differ in QTY. BR-100 has an empty
// quantity, and the rows stop before the MATERIAL cell.
TableData AssemblyBom() {
    return SimpleBom(L"Single", {L"PART NUMBER", L"QTY.", L"MATERIAL"},
                     {{L"1", L"BR-100", L""}, {L"2", L"SP-20", L"1"}, {L"3", L"SC-M4", L"4"}});
}

// Decodes the page as UTF-16 with the low byte first: the bytes 41 00 become "A". A byte order
// mark would stay as the first character, and a file that cannot be opened gives an empty text, so
// the searches in it fail.
std::wstring ReadPage(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::wstring text;
    // Testing i + 1 against the size keeps an empty file and an odd last byte from being read past
    // the end.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(wchar_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return text;
}

/// Compare Documents' use of the library: the silent dialog registered in the application,
/// both documents browsed, their BOMs chosen, compared on `criteria`.
class SilentRun {
public:
    // Start must have succeeded before, since the constructor works on g_pBOMApp. The parent
    // window and the dialog are registered first, then both documents are browsed, then the bills
    // chosen and compared.
    SilentRun(const std::wstring& reference, const std::wstring& compared, const CString& criteria) {
        parent_.CreateEx(0, nullptr, L"result dialog", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 700, nullptr,
                         nullptr);
        g_pBOMApp->SetParentWnd(&parent_);
        g_pBOMApp->SetSelectionsDlg(&dialog);
        CString configuration;
        // The second document is not browsed when the first one fails; browsed is then false and
        // the comparison is not run.
        browsed = dialog.BrowsePart1(reference.c_str(), configuration, 0, nullptr, false) == dnErrNone &&
                  dialog.BrowsePart2(compared.c_str(), configuration, 0, nullptr, false) == dnErrNone;
        for (bool side : {true, false}) {
            dnbomDoc* doc = side ? dialog.GetRefDoc() : dialog.GetModDoc();
            // The bill names are fixed: a reference document needs a bill "Drawing BOM" and a
            // compared one a bill "Single".
            const CString name = side ? L"Drawing BOM" : L"Single";
            if (doc)
                dialog.SelChangeBOM(name, side, nullptr, false, doc->GetDoc());
        }
        result = browsed ? dialog.RunSilent(criteria) : dnErrFailed;
    }
    // The result pane goes before the parent window it was given, and the dialog is unregistered
    // while it still exists, so the application keeps no pointer to a destroyed member.
    ~SilentRun() {
        g_pBOMApp->DestroyResultDlg();
        g_pBOMApp->SetSelectionsDlg(nullptr);
        parent_.DestroyWindow();
    }
    CBOMResultDlg* Pane() const { return g_pBOMApp->GetResultDlg(); }

    CSelectionsDlg dialog{nullptr};
    bool browsed = false;
    // Starts as a failure, so a run that never reached RunSilent cannot pass for a good one.
    dnError_e result = dnErrFailed;

private:
    CWnd parent_;
};

/// Makes the folder "reports" of the test folder the report repository.
fs::path UseReportRepository(const fs::path& folder) {
    const fs::path repository = folder / "reports";
    fs::create_directories(repository);
    CSettingsKey common(L"CommonSettings", CString(kSettingsBasePath) + L"\\CommonSettings");
    common.AddStringValue(kReportRepositoryValue, CString(repository.wstring().c_str()));
    common.SaveValues();
    return repository;
}

// Reads the direct children of the root in display order; entries nested below them are not
// included.
std::vector<std::wstring> NodeTexts(CTreeCtrl* tree) {
    std::vector<std::wstring> texts;
    for (HTREEITEM item = tree->GetChildItem(tree->GetRootItem()); item;
         item = tree->GetNextSiblingItem(item))
        texts.push_back(tree->GetItemText(item).GetString());
    return texts;
}

} // namespace

TEST_F(BomDiffTest, APaneWithoutDifferencesShowsEmptyListsAndKeepsItsSplitWhenResized) {
    const std::wstring reference = Write(DrawingWithBoms({DrawingBom()}), "ref.kvldrw");
    TableData same = DrawingBom();
    // SilentRun looks for the compared bill under the name "Single", so the copy is renamed while
    // its cells stay equal.
    same.bomFeature = L"Single";
    const std::wstring compared = Write(AssemblyWithBoms({same}), "same.kvlasm");
    ASSERT_TRUE(Start());
    SilentRun run(reference, compared, L"");
    ASSERT_TRUE(run.browsed);
    ASSERT_EQ(run.result, dnErrNone);
    CBOMResultDlg* pane = run.Pane();
    ASSERT_NE(pane, nullptr);
    CTreeCtrl* tree = pane->GetTree();
    ASSERT_NE(tree, nullptr);
    // The four list nodes carry their count after the title, here zero. With empty criteria the
    // fifth node shows the text for missing criteria instead of a count.
    const auto counted = [&](UINT id) { return std::wstring(Text(id).GetString()) + L" (0)"; };
    EXPECT_EQ(NodeTexts(tree),
              (std::vector<std::wstring>{counted(dnbom::kIdsMissingColumns), counted(dnbom::kIdsExtraColumns),
                                         counted(dnbom::kIdsMissingRows), counted(dnbom::kIdsExtraRows),
                                         std::wstring(Text(dnbom::kIdsNoCriteria).GetString())}));
    // Selecting the node fills the list. Without failed rows its single column header carries the
    // message, which is why asking for column 1 must fail.
    tree->SelectItem(run.dialog.m_hFailedRowsItem);
    LVCOLUMN column{};
    column.mask = LVCF_TEXT;
    wchar_t title[80] = {};
    column.pszText = title;
    column.cchTextMax = 80;
    ASSERT_TRUE(pane->GetList()->GetColumn(0, &column));
    EXPECT_EQ(std::wstring(title), std::wstring(Text(dnbom::kIdsNoFailedRows).GetString()));
    EXPECT_FALSE(pane->GetList()->GetColumn(1, &column));

    CRect window, treeBefore, listBefore, treeAfter, listAfter;
    pane->GetWindowRect(&window);
    tree->GetWindowRect(&treeBefore);
    pane->GetList()->GetWindowRect(&listBefore);
    // The window grows by 50 across and 100 down. The tree's top stays and its bottom moves by 40,
    // so the list starts 40 lower, ends 100 lower and is itself 60 taller.
    pane->MoveWindow(window.left, window.top, window.Width() + 50, window.Height() + 100);
    tree->GetWindowRect(&treeAfter);
    pane->GetList()->GetWindowRect(&listAfter);
    EXPECT_EQ(treeAfter.top, treeBefore.top);
    EXPECT_EQ(treeAfter.bottom - treeBefore.bottom, 40) << "the tree takes 40 % of the growth";
    EXPECT_EQ(listAfter.top - listBefore.top, 40);
    EXPECT_EQ(listAfter.bottom - listBefore.bottom, 100);
    EXPECT_EQ(listAfter.Width() - listBefore.Width(), 50);
}

TEST_F(BomDiffTest, TheReportListsTheDifferencesAndShowsBothBoms) {
    ASSERT_TRUE(Start());
    // The repository setting is saved before the comparison and the report, which is written below
    // this folder.
    const fs::path repository = UseReportRepository(folder_);
    SilentRun run(Write(DrawingWithBoms({DrawingBom()}), "bracket.kvldrw"),
                  Write(AssemblyWithBoms({AssemblyBom()}), "bracket-assembly.kvlasm"), L"PART NUMBER");
    ASSERT_EQ(run.result, dnErrNone);
    EXPECT_EQ(run.dialog.m_MissingColumns.GetSize(), 1);
    // Both failures are in QTY.: BR-100 has "2" against an empty cell and SP-20 has "1|2" against
    // "1". Their item numbers agree and add nothing.
    ASSERT_EQ(run.dialog.m_FailedRows.size(), 2u);

    const dnbomReportResult_e written =
        dnbomWriteReport(L"Bracket", CString((repository / "Bracket").wstring().c_str()), 0, 0);
    // Called before the result is asserted, so the report is ended even when writing it failed.
    RepEnd();
    ASSERT_EQ(written, dnbomReportWritten);
    const fs::path folder = repository / ("Bracket - " + kv::ToUtf8(Text(dnbom::kIdsToolTitle).GetString()));
    const std::wstring details = ReadPage(folder / "dnReport" / "details.htm");
    EXPECT_NE(details.find(L"<strong>" + std::wstring(Text(dnbom::kIdsMissingColumns).GetString()) +
                           L":</strong> DESCRIPTION.<br />"),
              std::wstring::npos)
        << kv::ToUtf8(details);
    // Each failed row has its four cells: a "|" in a value and an empty value stay cells.
    for (const wchar_t* key : {L"BR-100</font>", L"SP-20</font>"}) {
        // The search for the key starts at the "Failed Rows" heading, because the part number may
        // also stand earlier in the page. If the heading is absent the inner search gives npos,
        // the outer one then finds nothing, and the assertion below reports it.
        const size_t start = details.find(key, details.find(L"Failed Rows:</strong>"));
        ASSERT_NE(start, std::wstring::npos) << kv::ToUtf8(key);
        const std::wstring row = details.substr(start, details.find(L"</tr>", start) - start);
        // The text of the row begins inside the key's own cell, past its opening tag, so counting
        // starts at one. Column name, reference value and compared value bring it to four.
        size_t cells = 1;
        for (size_t at = row.find(L"<td"); at != std::wstring::npos; at = row.find(L"<td", at + 1))
            ++cells;
        EXPECT_EQ(cells, 4u) << kv::ToUtf8(row);
    }
    // In the file the bar is written as a character reference; the browser check further down sees
    // it as a plain "|" again.
    EXPECT_NE(details.find(L"1&#124;2"), std::wstring::npos);
    for (const char* name : {"RefBOM.jpg", "ModBOM.jpg"}) {
        kv::test::Decoded picture;
        // Collected for the failure message, to show which files the report does hold when a
        // picture is absent or unreadable.
        std::string listing;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            listing += entry.path().string() + "\n";
        ASSERT_TRUE(kv::test::Decode(folder / "dnReport" / "jpeg" / name, &picture))
            << name << " decodes; the report holds\n"
            << listing;
        size_t dark = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const auto rgb = picture.At(x, y);
                // A pixel counts as dark when its three channels sum to less than 288, an average
                // below 96: (90, 90, 90) gives 270 and counts, (100, 100, 100) gives 300 and does
                // not. A blank white picture therefore scores zero.
                dark += rgb[0] + rgb[1] + rgb[2] < 3 * 96;
            }
        EXPECT_GT(dark, 50u) << name << " shows the table's lines and texts";
    }

    // The file checks above have run by now, so a machine without the browser loses just the
    // rendered check. With CI set to "true" a missing browser is a failure, so the check cannot be
    // skipped there unnoticed.
    if (access(kChromium, X_OK) != 0) {
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true") << "Chromium is not installed at " << kChromium;
        GTEST_SKIP() << "Chromium is not installed at " << kChromium << "; the report was not opened";
    }
    std::string text, failure;
    // Here the page is read after the browser has parsed it, which shows that the markup survives
    // parsing and not merely that the strings were written.
    ASSERT_TRUE(kv::test::DumpDom((folder / "dnReport" / "details.htm").string(), text, failure)) << failure;
    for (const char* shown : {"Missing Columns:</strong> DESCRIPTION.", "Extra Columns:</strong> MATERIAL.",
                              "Extra Rows:</strong> 3.", "BR-100", "QTY.", "RefBOM.jpg", "ModBOM.jpg"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    // The failed rows are one table of four cells a row, the "|" value in one cell.
    EXPECT_NE(text.find("1|2"), std::string::npos) << text;
}

TEST_F(BomDiffTest, ListsWriteTheirEmptyEntriesAsThePlaceholder) {
    CStringArray entries;
    for (const wchar_t* entry : {L"a", L"", L"c<d"})
        entries.Add(entry);
    // An empty entry becomes the emphasised placeholder with its angle brackets escaped, "c<d" is
    // escaped too, and the entries are joined by commas and closed with a full stop.
    EXPECT_EQ(dnbomListParagraph(L"Missing Rows", entries, L"empty"),
              CString(L"<strong>Missing Rows:</strong> a, <em>&lt;empty&gt;</em>, c&lt;d.<br />"));
}

TEST_F(BomDiffTest, AttachingWhenADocumentCarriesThePackageAsksBeforeReplacingIt) {
    ASSERT_TRUE(Start());
    const fs::path repository = UseReportRepository(folder_);
    SilentRun run(Write(DrawingWithBoms({DrawingBom()}), "bracket.kvldrw"),
                  Write(AssemblyWithBoms({AssemblyBom()}), "bracket-assembly.kvlasm"), L"PART NUMBER");
    ASSERT_EQ(run.result, dnErrNone);
    // The attached file needs the very name the report's package would get, or there would be no
    // clash to ask about. Its content plays no part in the test.
    const std::string packageName =
        "Bracket - " + kv::ToUtf8(Text(dnbom::kIdsToolTitle).GetString()) + ".ruz";
    const fs::path package = folder_ / packageName;
    std::ofstream(package) << "an earlier package";
    // Attached to the compared document, so the clash is found on that side.
    ASSERT_EQ(run.dialog.GetModDoc()->GetDoc()->AttachPackageFile(CString(package.wstring().c_str())), 1);

    // Drops the messages recorded so far, so that the list checked below holds the one question.
    kv::ui::ResetForTests();
    kv::ui::ScopedScript script;
    script.msgbox().answer(IDNO);
    // The third argument is 1 here and 0 in the test that merely writes the report; with 1 the
    // attached package matters and the question is asked. The scripted answer No must come back as
    // declined.
    EXPECT_EQ(dnbomWriteReport(L"Bracket", CString((repository / "Bracket").wstring().c_str()), 1, 0),
              dnbomReportDeclined);
    RepEnd();
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{Text(dnbom::kIdsAttachedExists).GetString()});
    // Cutting the four characters of ".ruz" leaves the name of the report folder, which must not
    // exist after a refusal.
    EXPECT_FALSE(fs::exists(repository / packageName.substr(0, packageName.size() - 4)));
}

} // namespace bomdiff_test

namespace bomdiff_test {

TEST_F(BomDiffTest, ThePanesListDrawsBannerRowsAndFillsTheEmptyCellsOfTheSelectedRow) {
    ASSERT_TRUE(Start());
    SilentRun run(Write(DrawingWithBoms({DrawingBom()}), "bracket.kvldrw"),
                  Write(AssemblyWithBoms({AssemblyBom()}), "bracket-assembly.kvlasm"), L"PART NUMBER");
    ASSERT_EQ(run.result, dnErrNone);
    CBOMResultDlg* pane = run.Pane();
    ASSERT_NE(pane, nullptr);
    pane->GetTree()->SelectItem(run.dialog.m_hFailedRowsItem);
    dnBOMListCtrl* list = pane->GetList();
    ASSERT_EQ(list->GetItemCount(), 2) << "BR-100 (compared value empty), SP-20";
    // Appended after the two failed rows at index 2; the item data is what marks it as a banner,
    // not its text.
    const int banner = list->InsertItem(2, L"Section");
    list->SetItemData(banner, dnBOMListCtrl::kBannerRow);
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    kv::wnd::Focus(list->GetSafeHwnd());
    list->Invalidate();
    // Forces the painting to happen now, with selection and focus already set, so that GetPixel
    // reads the finished picture.
    list->UpdateWindow();

    CRect row, bannerRow;
    list->GetItemRect(0, row, LVIR_BOUNDS);
    list->GetItemRect(banner, bannerRow, LVIR_BOUNDS);
    CClientDC dc(list);
    // The sum of the first three widths is where the fourth column begins. With widths 100, 80, 60
    // and 40 the sample is taken at 240 + 20 = 260, the middle of the empty compared value, where
    // no text can cover the fill.
    const int lastCell = list->GetColumnWidth(0) + list->GetColumnWidth(1) + list->GetColumnWidth(2);
    EXPECT_EQ(dc.GetPixel(lastCell + list->GetColumnWidth(3) / 2, row.CenterPoint().y),
              COLORREF(GetSysColor(COLOR_HIGHLIGHT)))
        << "the selected row's empty cell takes the highlight colour";
    // Sampled three pixels inside the right edge, far from the banner's text, to show that the
    // fill spans the whole row.
    EXPECT_EQ(dc.GetPixel(bannerRow.right - 3, bannerRow.CenterPoint().y), dnbom::kDialogColour)
        << "a banner row is filled across in the dialog colour";
}

} // namespace bomdiff_test
