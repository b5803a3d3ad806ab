// The report list window: rows, refresh, sorting by a header click, opening, the context menu,
// the saved repository, and the delete and copy commands.
#include "ReportDeskFixture.h"

#include "pageframework/report/dnRepWriter.h"
#include "platform/base/Text.h"
#include "platform/gdi/Icons.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "reportdesk/CReportMgrDlg.h"
#include "reportdesk/CRepositoryMgr.h"
#include "reportdesk/ReportDeskIds.h"

#include <filesystem>
#include <memory>
#include <optional>

using namespace reportdesk;

// Runs the real dialog inside the test process on report folders below m_repository. Column,
// SelectedNames, Select and ClickHeader go through m_dialog without a check, so Open has to come
// first. Questions the dialog asks are answered by a ScopedScript, whose answers must be queued
// before the call that raises them, and kv::ui::Requests tells afterwards what was asked.
class ReportMgrDlgTest : public ReportDeskTest {
protected:
    /// Writes reports named `names` in folders of the same names.
    void WriteReports(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) {
            IndexValues values;
            values.reportName = name;
            WriteReport(m_repository + L"/" + name, values);
        }
    }

    /// The dialog, made modeless; its start-up scans the saved repository.
    CReportMgrDlg& Open() {
        // The repository is scanned during Create, so reports, settings and any answers for
        // start-up messages have to be in place before Open. A second Open replaces the dialog
        // object, which is why tests that reopen destroy the old window first.
        m_dialog = std::make_unique<CReportMgrDlg>();
        EXPECT_TRUE(m_dialog->Create(IDD_REPORTMGR));
        return *m_dialog;
    }

    std::vector<std::wstring> Column(int column) const {
        std::vector<std::wstring> texts;
        for (int row = 0; row < m_dialog->m_listReports.GetItemCount(); ++row)
            texts.push_back(m_dialog->m_listReports.GetItemText(row, column).Str());
        return texts;
    }

    std::vector<std::wstring> SelectedNames() const {
        std::vector<std::wstring> names;
        for (int row = 0; row < m_dialog->m_listReports.GetItemCount(); ++row)
            if (m_dialog->m_listReports.GetItemState(row, LVIS_SELECTED))
                names.push_back(m_dialog->m_listReports.GetItemText(row, 0).Str());
        return names;
    }

    void Select(std::initializer_list<const wchar_t*> names) {
        CListCtrl& list = m_dialog->m_listReports;
        // The old selection is cleared first, so Select({}) leaves nothing selected. A name that
        // is not in the list is passed over without a failure, and a name shown in several rows
        // selects them all.
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetItemState(row, 0, LVIS_SELECTED);
        for (const wchar_t* name : names)
            for (int row = 0; row < list.GetItemCount(); ++row)
                if (list.GetItemText(row, 0) == name)
                    list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }

    /// Clicks the header of `column` as the user's mouse does.
    void ClickHeader(int column) {
        CHeaderCtrl* header = m_dialog->m_listReports.GetHeaderCtrl();
        RECT rect{};
        ASSERT_TRUE(header->GetItemRect(column, &rect));
        // The click goes to the middle of the column, away from its edges, where a header takes
        // the mouse for resizing.
        ASSERT_TRUE(kv::wnd::ClickAt(header->GetSafeHwnd(), {(rect.left + rect.right) / 2, 5}));
    }

    int Requests(kv::ui::Kind kind) const {
        int count = 0;
        for (const kv::ui::Request& request : kv::ui::Requests())
            count += request.kind == kind;
        return count;
    }

    std::unique_ptr<CReportMgrDlg> m_dialog;
};

TEST_F(ReportMgrDlgTest, StartUpListsTheSavedRepositoryWithItsCount) {
    WriteReports({L"A", L"B"});
    CReportMgrDlg& dialog = Open();
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"Geometry Check", L"Geometry Check"}));
    // Column 4 holds the full path of the index file; the tests use it to tie a row to its folder
    // on disk.
    EXPECT_EQ(Column(4)[1], (m_repository + L"/B/dnReportIndex.htm").Str());
    CString count;
    dialog.GetDlgItemText(IDC_REPORT_COUNT, count);
    EXPECT_EQ(count, L"Reports: 2");
    // The small icon is the resource library's icon 316 at the system's small-icon size.
    kv::gdi::IconDetails icon;
    ASSERT_TRUE(kv::gdi::GetIconDetails(dialog.GetIcon(FALSE), &icon));
    EXPECT_EQ(icon.id, 316u);
    EXPECT_EQ(icon.width, 16);
    EXPECT_EQ(icon.height, 16);
    EXPECT_EQ(dialog.GetIcon(TRUE), nullptr);
    const DWORD styles = dialog.m_listReports.GetExtendedStyle();
    // The mask holds one style more than the expected value: LVS_EX_TRACKSELECT must be off while
    // the other four are on.
    EXPECT_EQ(styles & (LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER |
                        LVS_EX_TRACKSELECT),
              DWORD(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER));
}

TEST_F(ReportMgrDlgTest, RepositorySettingFallsBackToTheOlderKeyThenToTheTempFolder) {
    // The fixture has already saved a repository under the common key; while that value exists,
    // the older key is not consulted.
    RegDeleteKeyW(HKEY_CURRENT_USER, ::kCommonSettingsKey);
    // This is not const because WriteRepositoryPath writes the stored text back into its argument,
    // and the comparison below uses that text.
    CString legacy = m_repository + L"/legacy";
    std::filesystem::create_directories(legacy.Str());
    ASSERT_EQ(CRepositoryMgr::WriteRepositoryPath(kLegacySettingsKey, legacy), 1);
    EXPECT_EQ(Open().m_strRepositoryPath, legacy);
    m_dialog->DestroyWindow();

    // The common value wins once it is set.
    CString common = m_repository;
    ASSERT_EQ(CRepositoryMgr::WriteRepositoryPath(::kCommonSettingsKey, common), 1);
    EXPECT_EQ(Open().m_strRepositoryPath, m_repository);
    m_dialog->DestroyWindow();

    // Neither set: the temp folder becomes the repository and is saved under the common key.
    RegDeleteKeyW(HKEY_CURRENT_USER, ::kCommonSettingsKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, kLegacySettingsKey);
    Open();
    CString saved;
    ASSERT_TRUE(ReadReportRepositoryValue(::kCommonSettingsKey, saved));
    EXPECT_EQ(saved, CString(kv::fs::TempFolder().c_str()));
}

TEST_F(ReportMgrDlgTest, AnotherFolderIsShownWithoutSavingItUntilTheRepositoryChanges) {
    WriteReports({L"A"});
    // This folder lies below the repository, so the start-up scan lists both A and B. A list with
    // B alone therefore shows that the picked folder was scanned.
    const CString other = m_repository + L"/other";
    IndexValues values;
    values.reportName = L"B";
    WriteReport(other + L"/B", values);
    CReportMgrDlg& dialog = Open();
    kv::ui::ScopedScript script;
    // Reads the setting anew at each call, so the checks see what is stored and not what the
    // dialog holds.
    auto saved = [] {
        CString path;
        ReadReportRepositoryValue(::kCommonSettingsKey, path);
        return path;
    };

    // An empty path field starts the picker in the folder shown; the pick is scanned, not saved.
    dialog.SetDlgItemText(IDC_REPOSITORY_PATH, L"");
    script.folder().path(other.Str());
    dialog.OnBrowseFolder();
    // For a folder request, the recorded text is the folder the picker started in.
    EXPECT_EQ(kv::ui::Requests().back().text, m_repository.Str());
    EXPECT_EQ(Column(0), std::vector<std::wstring>{L"B"});
    EXPECT_EQ(saved(), m_repository);

    // Changing the repository starts in the saved folder; a cancel changes nothing.
    script.folder().cancel();
    dialog.OnChangeRepository();
    // The window shows the other folder by now, so this start folder can only have come from the
    // saved value.
    EXPECT_EQ(kv::ui::Requests().back().text, m_repository.Str());
    EXPECT_EQ(Column(0), std::vector<std::wstring>{L"B"});
    EXPECT_EQ(saved(), m_repository);
    script.folder().path(other.Str());
    dialog.OnChangeRepository();
    EXPECT_EQ(saved(), other);
    CString shown;
    dialog.GetDlgItemText(IDC_REPOSITORY_PATH, shown);
    EXPECT_EQ(shown, other);
}

TEST_F(ReportMgrDlgTest, RefreshReportsAnEmptyOrMissingFolder) {
    WriteReports({L"A"});
    CReportMgrDlg& dialog = Open();
    kv::ui::ScopedScript script;
    script.msgbox().text(L"Please enter the folder*").answer(IDOK);
    kv::wnd::Type(kv::wnd::FindById(dialog.GetSafeHwnd(), IDC_REPOSITORY_PATH), L"");
    dialog.RefreshList();
    // An empty path empties the list, unlike the missing folder further down.
    EXPECT_EQ(dialog.m_listReports.GetItemCount(), 0);

    // A folder that is not there keeps the list as it is.
    dialog.SetDlgItemText(IDC_REPOSITORY_PATH, m_repository);
    // The list is filled again here; otherwise the last check could not tell a list that was kept
    // from one that was already empty.
    dialog.RefreshList();
    script.msgbox().text(L"The report folder does not exist.").answer(IDOK);
    dialog.SetDlgItemText(IDC_REPOSITORY_PATH, m_repository + L"/gone");
    dialog.RefreshList();
    EXPECT_EQ(Column(0), std::vector<std::wstring>{L"A"});
}

TEST_F(ReportMgrDlgTest, HeaderClicksSortByCodeUnitsAndToggleTheDirection) {
    WriteReports({L"a", L"2 plates", L"B", L"10 brackets"});
    Open();
    ClickHeader(0);
    // The first characters decide: "1" is 0x31, "2" is 0x32, "B" is 0x42 and "a" is 0x61. Sorting
    // by number would put 2 before 10, and ignoring case would put a before B.
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"10 brackets", L"2 plates", L"B", L"a"}));
    ClickHeader(0);
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"a", L"B", L"2 plates", L"10 brackets"}));
    // The direction flips on every click, whichever column: the third click sorts ascending.
    ClickHeader(4);
    // Sorting by path gives the same order as sorting by name because each folder is named after
    // its report and the paths share everything before that.
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"10 brackets", L"2 plates", L"B", L"a"}));
    // Rows move whole: every column goes with its row.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Column(4)[row],
                  (m_repository + L"/" + Column(0)[row].c_str() + L"/dnReportIndex.htm").Str());
}

TEST_F(ReportMgrDlgTest, SelectionIsKeptOverSortAndRefresh) {
    WriteReports({L"c", L"a", L"b"});
    CReportMgrDlg& dialog = Open();
    Select({L"c", L"a"});
    ClickHeader(0);
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"a", L"c"}));

    // A new report found first moves the rows; the same reports stay selected.
    WriteReports({L"0 new"});
    dialog.RefreshList();
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"0 new", L"a", L"b", L"c"}));
    // Report a moves from row 0 to row 1 and c from row 2 to row 3, so a selection restored by row
    // number would now mark "0 new" and b.
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"a", L"c"}));
}

TEST_F(ReportMgrDlgTest, OpenNeedsExactlyOneExistingReport) {
    WriteReports({L"A", L"B"});
    CReportMgrDlg& dialog = Open();
    kv::ui::ScopedScript script;
    script.msgbox().text(L"Please select a report first.").answer(IDOK);
    dialog.OpenSelectedReport();
    Select({L"A", L"B"});
    script.msgbox().text(L"Please select only one report*").answer(IDOK);
    dialog.OpenSelectedReport();
    // Both refusals must come before anything is handed to the shell.
    EXPECT_EQ(Requests(kv::ui::Kind::Shell), 0);

    // A double-click on a row opens it in the browser.
    Select({});
    CListCtrl& list = dialog.m_listReports;
    RECT row{};
    ASSERT_TRUE(list.GetItemRect(1, &row, LVIR_BOUNDS));
    // The point lies 5 pixels into row 1, which is B, and the last argument makes it a
    // double-click. The selection was cleared before, so the click itself has to select the row
    // that is opened.
    ASSERT_TRUE(kv::wnd::ClickAt(list.GetSafeHwnd(), {row.left + 5, (row.top + row.bottom) / 2}, true));
    ASSERT_EQ(Requests(kv::ui::Kind::Shell), 1);
    EXPECT_EQ(kv::ui::Requests().back().text, (m_repository + L"/B/dnReportIndex.htm").Str());

    // The menu key opens the context menu; its Open command opens the selected report.
    Select({L"A"});
    script.menu(IDR_LISTMENU).answer(ID_MENU_OPEN);
    // A WM_CONTEXTMENU position of -1, -1 stands for the keyboard; a mouse click would carry
    // screen coordinates.
    dialog.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(-1, -1));
    ASSERT_EQ(Requests(kv::ui::Kind::Shell), 2);
    EXPECT_EQ(kv::ui::Requests().back().text, (m_repository + L"/A/dnReportIndex.htm").Str());

    // Without a selection there is no menu.
    Select({});
    dialog.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(-1, -1));
    // The one menu counted is the one from the step before, so this message added none.
    EXPECT_EQ(Requests(kv::ui::Kind::Menu), 1);

    // The file goes after the scan, so B still has its row and the check has to happen at the
    // moment of opening.
    std::filesystem::remove((m_repository + L"/B/dnReportIndex.htm").Str());
    Select({L"B"});
    script.msgbox().text(L"The index file of the selected report no longer exists.").answer(IDOK);
    dialog.OpenSelectedReport();
}

TEST_F(ReportMgrDlgTest, DeleteRemovesTheReportsAndRewritesTheirFolderPage) {
    WriteReports({L"A", L"B", L"C"});
    WriteText(m_repository + L"/B/notes.txt", "mine");
    CReportMgrDlg& dialog = Open();
    Select({L"A", L"B"});
    CArray<int, int> rows;
    rows.Add(0);
    rows.Add(1);
    CStringArray folders;
    // A and B share one parent folder, so two rows give one entry, and its page needs writing just
    // once after the delete.
    dialog.CollectParentFolders(rows, folders);
    ASSERT_EQ(folders.GetSize(), 1);

    kv::ui::ScopedScript script;
    script.msgbox().text(L"The selected reports will be deleted*").answer(IDOK);
    dialog.OnDeleteReports();
    EXPECT_EQ(Column(0), std::vector<std::wstring>{L"C"});
    EXPECT_FALSE(Exists(m_repository + L"/A"));
    // Files that are not part of the report stay, and so does their folder.
    EXPECT_TRUE(Exists(m_repository + L"/B/notes.txt"));
    EXPECT_FALSE(Exists(m_repository + L"/B/dnReportIndex.htm"));
    EXPECT_FALSE(Exists(m_repository + L"/B/dnReport"));
    // The page must link the report that is left and no longer the deleted one, so it has to be
    // written after the folders are gone.
    const auto page = kv::text::ReadBytes(kv::text::FilePath(m_repository + L"/Index.html"));
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("C/dnReportIndex.htm"), std::string::npos);
    EXPECT_EQ(page->find("A/dnReportIndex.htm"), std::string::npos);
    CString count;
    dialog.GetDlgItemText(IDC_REPORT_COUNT, count);
    EXPECT_EQ(count, L"Reports: 1");
}

TEST_F(ReportMgrDlgTest, DeleteKeepsAReportWithAReadOnlyIndexAndCancelKeepsAll) {
    WriteReports({L"A"});
    CReportMgrDlg& dialog = Open();
    Select({L"A"});
    kv::ui::ScopedScript script;
    script.msgbox().text(L"The selected reports will be deleted*").answer(IDCANCEL);
    dialog.OnDeleteReports();
    EXPECT_TRUE(Exists(m_repository + L"/A/dnReport"));

    // The read-only mark is on the index file alone, yet the pages must survive too: the check has
    // to come before the first file is removed, or half a report would be left.
    SetFileAttributesW(m_repository + L"/A/dnReportIndex.htm", FILE_ATTRIBUTE_READONLY);
    script.msgbox().text(L"The selected reports will be deleted*").answer(IDOK);
    script.msgbox().text(L"*read-only*").answer(IDOK);
    dialog.OnDeleteReports();
    EXPECT_TRUE(Exists(m_repository + L"/A/dnReport/details.htm"));
    EXPECT_EQ(Column(0), std::vector<std::wstring>{L"A"});
    // Nothing was deleted in either round, so no overview page may appear.
    EXPECT_FALSE(Exists(m_repository + L"/Index.html"));
}

TEST_F(ReportMgrDlgTest, CopyAsksOnlyForConflictsAndFollowsTheAnswers) {
    WriteReports({L"A", L"B", L"C", L"D"});
    // Outside the repository, so the rescans after each copy list the originals only.
    const CString destination(kv::fs::MakeUniqueFolder(L"briefcase").c_str());
    std::filesystem::create_directories((destination + L"/A").Str());
    std::filesystem::create_directories((destination + L"/C").Str());
    CReportMgrDlg& dialog = Open();
    // A and C already exist in the destination as empty folders, and that alone makes a conflict.
    // "Overwrite all" is asked at A and covers C, so there is one question. "Skip" is asked at A
    // and again at C, which makes two, and B and D are copied. "Stop" at A ends the command before
    // B, which had no conflict.
    struct Case {
        const char* name;
        int button; ///< the answer to the first question
        std::vector<std::wstring> copied;
        int questions;
    };
    const Case cases[] = {
        {"overwrite all answers every later conflict", IDC_OVERWRITE_ALL, {L"A", L"B", L"C", L"D"}, 1},
        {"skip leaves the conflict, not the reports after it", IDC_SKIP, {L"B", L"D"}, 2},
        {"stop ends the command", IDC_STOP_COPY, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same destination, A and C present but empty, whatever the case
        // before it copied there.
        for (const auto& entry : std::filesystem::directory_iterator(destination.Str()))
            std::filesystem::remove_all(entry.path());
        std::filesystem::create_directories((destination + L"/A").Str());
        std::filesystem::create_directories((destination + L"/C").Str());
        // The requests are cleared per case; otherwise the questions of earlier cases would be
        // counted again below.
        kv::ui::ResetForTests();
        kv::ui::ScopedScript script;
        script.folder().path(destination.Str());
        // The same button answers each overwrite question of the case, so the number of questions
        // depends on the dialog alone.
        script.dialog(IDD_OVERWRITE).click(c.button).repeat();
        // The closing message is optional because the stop case copies nothing and need not report
        // anything.
        script.msgbox().answer(IDOK).repeat().optional();
        Select({L"A", L"B", L"C", L"D"});
        dialog.OnCopyReports();
        std::vector<std::wstring> copied;
        for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
            if (Exists(destination + L"/" + name + L"/dnReportIndex.htm"))
                copied.push_back(name);
        EXPECT_EQ(copied, c.copied);
        int questions = 0;
        for (const kv::ui::Request& request : kv::ui::Requests())
            questions += request.kind == kv::ui::Kind::Dialog && request.resourceId == IDD_OVERWRITE;
        EXPECT_EQ(questions, c.questions);
        // Copies are indexed in the destination and reported.
        const auto page = kv::text::ReadBytes(kv::text::FilePath(destination + L"/Index.html"));
        // B is among the copies whenever anything is copied, so the page must name B exactly when
        // `copied` is not empty. With "stop", a missing page and a page without B both pass.
        EXPECT_EQ(page.has_value() && page->find("B/dnReportIndex.htm") != std::string::npos,
                  !c.copied.empty());
        if (!c.copied.empty()) {
            EXPECT_EQ(kv::ui::Requests().back().kind, kv::ui::Kind::MsgBox);
        }
    }
    // The destination is a unique folder outside the fixture's repository, so the test removes it
    // itself.
    kv::fs::DeleteCreatedPath(destination.Str());
}

TEST_F(ReportMgrDlgTest, CopyIntoANewNestedFolderCreatesEveryLevel) {
    WriteReports({L"A"});
    CReportMgrDlg& dialog = Open();
    const CString index = m_repository + L"/A/dnReportIndex.htm";
    // Three levels are missing and the path ends in a separator, which must not lead to an empty
    // folder name between "march" and "A".
    dialog.m_strCopyFolder = m_repository + L"/briefcase/2026/march/";
    EXPECT_NE(dialog.CopyReport(index), 0);
    // The picture lies two levels below the report's folder, so this also proves that sub-folders
    // of the pages are copied.
    EXPECT_TRUE(Exists(m_repository + L"/briefcase/2026/march/A/dnReport/jpeg/view.jpg"));
    EXPECT_TRUE(dialog.ReportExistsIn(index, dialog.m_strCopyFolder));

    kv::ui::ScopedScript script;
    script.msgbox().text(L"No destination folder was given.").answer(IDOK);
    dialog.m_strCopyFolder.Empty();
    EXPECT_EQ(dialog.CopyReport(index), 0);
}

TEST_F(ReportMgrDlgTest, DeletingAReportWhosePagesFolderIsALinkRemovesOnlyTheLink) {
    // A real index file and a pages folder that links to a folder outside the repository.
    const std::filesystem::path outside(kv::fs::MakeUniqueFolder(L"outside"));
    std::filesystem::create_directories(outside / "work");
    ASSERT_TRUE(kv::text::WriteBytes((outside / "work" / "thesis.txt").string(), "mine"));
    WriteReports({L"Evil"});
    // WriteReports has made a real pages folder, which must go before a link can take its name.
    std::filesystem::remove_all((m_repository + L"/Evil/dnReport").Str());
    std::filesystem::create_directory_symlink(outside, (m_repository + L"/Evil/dnReport").Str());
    CReportMgrDlg& dialog = Open();
    ASSERT_EQ(Column(0), std::vector<std::wstring>{L"Evil"});
    Select({L"Evil"});
    kv::ui::ScopedScript script;
    script.msgbox().text(L"The selected reports will be deleted*").answer(IDOK);
    dialog.OnDeleteReports();
    EXPECT_TRUE(Column(0).empty());
    // symlink_status looks at the entry itself and does not follow a link, so a link left behind
    // would be noticed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status((m_repository + L"/Evil").Str())));
    // The file lies one level down in the linked folder, where a delete that followed the link and
    // descended would reach it. A missing file gives an empty optional, which also fails the
    // comparison.
    EXPECT_EQ(kv::text::ReadBytes((outside / "work" / "thesis.txt").string()), std::string("mine"));
    kv::fs::DeleteCreatedPath(outside.wstring());
}

TEST_F(ReportMgrDlgTest, RefreshNamesTheIndexFilesTooLargeToList) {
    WriteReports({L"A", L"Big"});
    // A's complete index followed by 65536 blanks is larger than the limit by the length of A's
    // own file. Its header is still in order, so size is the one reason left for not listing it.
    WriteText(m_repository + L"/Big/dnReportIndex.htm",
              *kv::text::ReadBytes(kv::text::FilePath(m_repository + L"/A/dnReportIndex.htm")) +
                  std::string(CRepositoryMgr::kIndexFileLimit, ' '));
    kv::ui::ScopedScript script;
    // The message comes from the start-up scan, so its answer is queued before Open.
    script.msgbox()
        .text(L"1 index file(s) larger than 64 KB were not listed:*Big/dnReportIndex.htm")
        .answer(IDOK);
    CReportMgrDlg& dialog = Open();
    EXPECT_EQ(Column(0), std::vector<std::wstring>{L"A"});
    EXPECT_EQ(Requests(kv::ui::Kind::MsgBox), 1);
    (void)dialog;
}

TEST_F(ReportMgrDlgTest, F1AnywhereOpensTheHelpThroughTheApplicationsHelpCommand) {
    CReportMgrDlg& dialog = Open();
    // The program runs the dialog as its main window.
    std::optional<CWinApp> own;
    // CWinApp registers itself as the application, so one is made only when the test process has
    // none yet, and it lives until the end of the test.
    if (!AfxGetApp())
        own.emplace(L"ReportDesk");
    AfxGetApp()->m_pMainWnd = &dialog;
    ASSERT_TRUE(kv::wnd::Focus(dialog.m_listReports.GetSafeHwnd()));
    // The focus is in the list while the key goes through the dialog, so F1 has to work from a
    // child control as well.
    kv::wnd::Key(dialog.GetSafeHwnd(), VK_F1);
    // The pointer is cleared before the checks, since a failing ASSERT would otherwise leave the
    // application pointing at a dialog that goes away with the fixture.
    AfxGetApp()->m_pMainWnd = nullptr;
    ASSERT_EQ(Requests(kv::ui::Kind::Help), 1);
    EXPECT_EQ(kv::ui::Requests().back().data, 1042u);
    EXPECT_EQ(kv::ui::Requests().back().text, std::wstring(dialog.m_strHelpFile.GetString()));
}
