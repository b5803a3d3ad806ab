/*
 * Shows the reports below a repository folder in a list and lets the user open, sort, copy and
 * delete them. RefreshList is the centre: it reads the folder from the edit field, scans it with
 * CRepositoryMgr and adds one row per readable index file. Column 4 of a row holds the index
 * file's path, which the other commands use to find the report and which carries the selection
 * across a rebuild or a sort. The folder shown and the folder saved in the settings are separate,
 * and browsing changes only the first.
 */
#include "reportdesk/CReportMgrDlg.h"

#include "frameworkbase/dnSplitPath.h"
#include "frameworkbase/dnStrtok.h"
#include "pageframework/dialogs/CReportNameDlg.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Icons.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/window/Menu.h"
#include "platform/ui/Shell.h"
#include "platform/win32/Module.h"
#include "platform/win32/SystemInfo.h"
#include "reportdesk/COverWriteDlg.h"
#include "reportdesk/ReportDeskIds.h"
#include "reportdesk/ReportPaths.h"

using namespace reportdesk;

namespace {

// The item state bits that SwapRows moves along with a row's text.
constexpr UINT kCarriedStates = 0x10028;
// The column titles are the strings IDS_COLUMN_NAME + 0 to + 4, so those ids must stay consecutive
// and in column order.
constexpr int kColumns = 5;

/// The folder of the module named `name`, ending with a separator; the program's own folder
/// when no module of that name is loaded.
CString GetModuleFolder(const CString& name) {
    wchar_t path[1000] = {};
    GetModuleFileNameW(GetModuleHandleW(name), path, 999);
    return dnSplitPath(path).GetFolder();
}

} // namespace

CReportMgrDlg::CReportMgrDlg(CWnd* parent, const CString& language)
    : CDialog(IDD_REPORTMGR, parent), CResize(this, 0) {
    // The string comes from the current resource handle, so the language library must be set
    // before this dialog is constructed.
    CString helpName;
    helpName.LoadString(IDS_HELP_FILE);
    // The installation keeps the language folders beside the program.
    m_strHelpFile = GetModuleFolder(helpName) + L"lang/" + language + L"/" + helpName;
}

// UpdateData(TRUE) replaces the path and count members with the text of the controls, and
// UpdateData(FALSE) does the reverse. A member that was changed but not written to its control is
// therefore lost at the next UpdateData(TRUE).
void CReportMgrDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_REPORT_LIST, m_listReports);
    DDX_Text(dx, IDC_REPOSITORY_PATH, m_strRepositoryPath);
    DDX_Text(dx, IDC_REPORT_COUNT, m_strReportCount);
}

// The order matters: the base call attaches the list control, the path must be in its field before
// RefreshList reads it, and the window is shown before the scan so that the progress can be seen.
BOOL CReportMgrDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CResize::Initialize();
    SetIcon(
        static_cast<HICON>(LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_REPORTDESK), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)),
        FALSE);
    SetUpRepositoryPath();
    struct Layout {
        int id;
        float factors[4];
    };
    static const Layout layout[] = {
        {IDC_REPOSITORY_PATH, {0, 0, 1, 0}}, {IDC_BROWSE, {1, 0, 1, 0}},
        {IDC_REPORT_LIST, {0, 0, 1, 1}},     {IDC_LIST_FRAME, {0, 0, 1, 1}},
        {IDC_OPEN, {0.5f, 1, 0.5f, 1}},      {IDC_COPY, {0.5f, 1, 0.5f, 1}},
        {IDC_DELETE, {0.5f, 1, 0.5f, 1}},    {IDC_CHANGE_REPOSITORY, {0.5f, 1, 0.5f, 1}},
        {IDCANCEL, {0.5f, 1, 0.5f, 1}},      {IDC_HELP, {0.5f, 1, 0.5f, 1}},
        {IDC_SCAN_LABEL, {0, 1, 0, 1}},      {IDC_SCAN_FOLDER, {0, 1, 1, 1}},
        {IDC_REPORT_COUNT, {1, 1, 1, 1}},
    };
    for (const Layout& entry : layout)
        SetControl(entry.id, entry.factors);
    InitColumns();
    ShowWindow(SW_SHOW);
    RefreshList();
    return TRUE;
}

// The legacy key is only asked when the current key yields no path.
bool CReportMgrDlg::ReadSavedRepository(CString& path) const {
    return CRepositoryMgr::ReadRepositoryPath(m_strSettingsKey, path) ||
           CRepositoryMgr::ReadRepositoryPath(kLegacySettingsKey, path);
}

void CReportMgrDlg::SetUpRepositoryPath() {
    m_strSettingsKey = kCommonSettingsKey;
    m_strRepositoryPath = CRepositoryMgr::StartRepository(m_strSettingsKey, kLegacySettingsKey);
    SetDlgItemText(IDC_REPOSITORY_PATH, m_strRepositoryPath);
    // CreateDirectoryW makes just the last folder of the path. If the parent is missing nothing is
    // created, and the RefreshList that follows tells the user that the folder does not exist.
    if (!CRepositoryMgr::FolderExists(m_strRepositoryPath))
        CreateDirectoryW(m_strRepositoryPath, nullptr);
}

void CReportMgrDlg::InitColumns() {
    CRect client;
    m_listReports.GetClientRect(&client);
    // Equal shares of the list's width, so 800 pixels give 160 per column. The lower bound of 1
    // keeps a column from getting width 0 while the list is very narrow.
    const int width = std::max(1, client.Width() / kColumns);
    for (int i = 0; i < kColumns; ++i) {
        CString title;
        title.LoadString(IDS_COLUMN_NAME + i);
        m_listReports.InsertColumn(i, title, LVCFMT_LEFT, width);
    }
}

// Returns the button pressed, which OnDeleteReports uses to tell a confirmation from a cancel.
int CReportMgrDlg::Inform(UINT textId, UINT buttons) {
    CString text, caption;
    text.LoadString(textId);
    caption.LoadString(IDS_CAPTION);
    return MessageBoxW(GetSafeHwnd(), text, caption, buttons | MB_ICONINFORMATION);
}

void CReportMgrDlg::ShowCount() {
    m_strReportCount.Format(IDS_REPORT_COUNT, m_listReports.GetItemCount());
    // This writes the repository path back to its field as well, so the member must be current
    // when the count is shown.
    UpdateData(FALSE);
}

// ---- rows ----

void CReportMgrDlg::ShowScanProgress(int mode, const CString& text) {
    // The scan callback has no dialog at hand, so the controls are looked up through the main
    // window, which is this dialog while the program runs. Mode 0 starts the display, 1 names the
    // folder being scanned and 3 brings the count back; without a live window nothing happens.
    CWnd* main = AfxGetMainWnd();
    if (!main || !::IsWindow(main->GetSafeHwnd()))
        return;
    auto show = [main](int id, bool visible) {
        if (CWnd* control = main->GetDlgItem(id))
            control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    };
    if (mode == 0) {
        show(IDC_SCAN_LABEL, true);
        show(IDC_SCAN_FOLDER, true);
        show(IDC_REPORT_COUNT, false);
    } else if (mode == 1) {
        main->SetDlgItemText(IDC_SCAN_FOLDER, text);
    } else if (mode == 3) {
        show(IDC_SCAN_LABEL, false);
        show(IDC_SCAN_FOLDER, false);
        show(IDC_REPORT_COUNT, true);
    }
    // The scan keeps the message loop from running, so the repaint has to be forced here for the
    // folder name to appear.
    main->UpdateWindow();
}

// Returns 1 only when the row was inserted and its date cell was set. A file that cannot be read
// adds no row.
int CReportMgrDlg::AddReportRow(const CString& indexPath, int row) {
    CString text;
    if (!CRepositoryMgr::ReadIndexText(indexPath, text))
        return 0;
    const dnReportFields fields = CRepositoryMgr::ExtractFields(text);
    // The list decides the final position, so the cells below are filled at the returned index and
    // not at the one asked for.
    const int at = m_listReports.InsertItem(row, fields.reportName);
    if (at < 0)
        return 0;
    m_listReports.SetItemText(at, 1, fields.toolName);
    m_listReports.SetItemText(at, 2, fields.user);
    const BOOL dated = m_listReports.SetItemText(at, 3, fields.date);
    m_listReports.SetItemText(at, 4, indexPath);
    const DWORD wanted = LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER;
    m_listReports.SetExtendedStyle((m_listReports.GetExtendedStyle() | wanted) & ~DWORD(LVS_EX_TRACKSELECT));
    return dated ? 1 : 0;
}

void CReportMgrDlg::RefreshList() {
    ShowScanProgress(0, CString());
    UpdateData(TRUE);
    // An empty field is not a missing folder: it empties the list and asks for a folder below.
    if (!m_strRepositoryPath.IsEmpty() && !CRepositoryMgr::FolderExists(m_strRepositoryPath)) {
        // The old rows stay in the list here, because they are removed only after this check.
        Inform(IDS_NO_FOLDER);
        ShowScanProgress(3, CString());
        return;
    }
    // Row numbers mean nothing once the list is rebuilt, so the selection is kept as paths and
    // must be taken before the rows go.
    RememberSelection();
    ShowCount();
    if (m_listReports.GetItemCount() > 0) {
        m_listReports.DeleteAllItems();
        ShowCount();
    }
    UpdateData(TRUE);
    GetDlgItemText(IDC_REPOSITORY_PATH, m_strRepositoryPath);
    if (m_strRepositoryPath.IsEmpty()) {
        Inform(IDS_EMPTY_PATH);
    } else {
        CWaitCursor wait;
        CStringArray found;
        CRepositoryMgr scan([](const CString& folder) { ShowScanProgress(1, folder); });
        scan.FindReports(m_strRepositoryPath, found);
        for (INT_PTR i = 0; i < found.GetSize(); ++i)
            AddReportRow(found[i], m_listReports.GetItemCount());
        ShowCount();
        // The message box waits for the user, so it comes after the rows and the count are in
        // place.
        ReportOversizedIndexFiles(scan.OversizedIndexFiles());
    }
    RestoreSelection();
    ShowScanProgress(3, CString());
}

void CReportMgrDlg::ReportOversizedIndexFiles(const CStringArray& files) {
    if (files.GetSize() == 0)
        return;
    // The first few files are named; the count tells how many there are in all.
    constexpr INT_PTR kNamed = 10;
    CString text, caption;
    // The string resource takes two integers in this order, the number of files and the limit in
    // KB; each language's text has to match. With 12 files the text says 12, names ten and ends
    // with dots.
    text.Format(IDS_INDEX_TOO_LARGE, static_cast<int>(files.GetSize()),
                static_cast<int>(CRepositoryMgr::kIndexFileLimit / 1024));
    for (INT_PTR i = 0; i < files.GetSize() && i < kNamed; ++i)
        text += L"\n" + files[i];
    if (files.GetSize() > kNamed)
        text += L"\n...";
    caption.LoadString(IDS_CAPTION);
    MessageBoxW(GetSafeHwnd(), text, caption, MB_OK | MB_ICONINFORMATION);
}

// Yields the rows in ascending order, since each search starts after the row found last.
// DeleteRows depends on that order.
void CReportMgrDlg::SelectedRows(CArray<int, int>& rows) const {
    rows.RemoveAll();
    for (int row = m_listReports.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_listReports.GetNextItem(row, LVNI_SELECTED))
        rows.Add(row);
}

int CReportMgrDlg::RememberSelection() {
    m_selectedPaths.RemoveAll();
    CArray<int, int> rows;
    SelectedRows(rows);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        m_selectedPaths.Add(m_listReports.GetItemText(rows[i], 4));
    return static_cast<int>(m_selectedPaths.GetSize());
}

// Selects the rows whose path was remembered, ignoring case, and stops once all are found. Paths
// of reports that are gone match nothing and stay in the array until RememberSelection empties it.
// Rows already selected are not cleared.
void CReportMgrDlg::RestoreSelection() {
    const INT_PTR wanted = m_selectedPaths.GetSize();
    INT_PTR selected = 0;
    for (int row = 0; row < m_listReports.GetItemCount() && selected < wanted; ++row) {
        const CString path = m_listReports.GetItemText(row, 4);
        for (INT_PTR i = 0; i < m_selectedPaths.GetSize(); ++i) {
            if (path.CompareNoCase(m_selectedPaths[i]) != 0)
                continue;
            // A used path is taken out so that it selects one row only. The indices behind it
            // shift, which is why the inner loop must end here.
            m_selectedPaths.RemoveAt(i);
            m_listReports.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            ++selected;
            break;
        }
    }
}

void CReportMgrDlg::ClearSelection() {
    CArray<int, int> rows;
    SelectedRows(rows);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        m_listReports.SetItemState(rows[i], 0, LVIS_SELECTED);
}

// ---- sorting ----

void CReportMgrDlg::OnColumnClick(NMHDR* notice, LRESULT* result) {
    // Sorting moves texts between rows, so the selection is saved as paths and cleared first, then
    // set again on whichever rows hold those paths afterwards.
    RememberSelection();
    ClearSelection();
    const int clicked = reinterpret_cast<NMLISTVIEW*>(notice)->iSubItem;
    wchar_t title[51] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = 50;
    int matched = -1;
    if (m_listReports.GetColumn(clicked, &column)) {
        // The clicked header is identified by its title, compared with the column strings, and the
        // matching number becomes the column to sort by.
        for (int i = 0; i < kColumns && matched < 0; ++i) {
            CString name;
            name.LoadString(IDS_COLUMN_NAME + i);
            if (name.CompareNoCase(title) == 0)
                matched = i;
        }
    }
    if (matched >= 0)
        SortRows(matched, !m_bSortDescending);
    // One flag serves all columns and flips on each click. A click that sorts by name ascending
    // makes the next click sort descending, even on another column.
    m_bSortDescending = !m_bSortDescending;
    UpdateData(FALSE);
    RestoreSelection();
    *result = 0;
}

// Exchanges two rows in place: first the text of each column, then image, item data and the
// carried states.
void CReportMgrDlg::SwapRows(int a, int b) {
    const int columns = m_listReports.GetHeaderCtrl()->GetItemCount();
    for (int c = 0; c < columns; ++c) {
        const CString first = m_listReports.GetItemText(a, c);
        m_listReports.SetItemText(a, c, m_listReports.GetItemText(b, c));
        m_listReports.SetItemText(b, c, first);
    }
    LVITEMW itemA{}, itemB{};
    itemA.mask = itemB.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    itemA.stateMask = itemB.stateMask = kCarriedStates;
    itemA.iItem = a;
    itemB.iItem = b;
    m_listReports.GetItem(&itemA);
    m_listReports.GetItem(&itemB);
    // Both items are read before either is written; exchanging only their row numbers then sends
    // each one to the other's row.
    std::swap(itemA.iItem, itemB.iItem);
    m_listReports.SetItem(&itemA);
    m_listReports.SetItem(&itemB);
}

// Quicksort on the control's own rows, comparing cells as text, so dates sort by their characters.
// Returns false when the column does not exist or the range has fewer than two rows.
bool CReportMgrDlg::SortRows(int column, bool ascending, int low, int high) {
    if (column >= m_listReports.GetHeaderCtrl()->GetItemCount())
        return false;
    // -1 stands for the last row. The recursive calls never pass it, because they run only when
    // the upper bound is greater than the lower one.
    if (high == -1)
        high = m_listReports.GetItemCount() - 1;
    int lo = low, hi = high;
    if (lo >= hi)
        return false;
    // The pivot is kept as text because its row may move. Sorting C, A, B ascending takes A as
    // pivot and swaps rows 0 and 1, giving A, C, B with lo = 1 and hi = 0. Only rows 1 to 2
    // remain, and there pivot C swaps them to A, B, C.
    const CString pivot = m_listReports.GetItemText((lo + hi) / 2, column);
    auto text = [&](int row) { return m_listReports.GetItemText(row, column); };
    while (lo <= hi) {
        while (lo < high && (ascending ? text(lo) < pivot : text(lo) > pivot))
            ++lo;
        while (hi > low && (ascending ? text(hi) > pivot : text(hi) < pivot))
            --hi;
        if (lo <= hi) {
            // Equal texts need no swap, but both bounds must still move on or the loop would not
            // end.
            if (text(lo) != text(hi))
                SwapRows(lo, hi);
            ++lo;
            --hi;
        }
    }
    if (low < hi)
        SortRows(column, ascending, low, hi);
    if (lo < high)
        SortRows(column, ascending, lo, high);
    return true;
}

// ---- opening, menu, help ----

void CReportMgrDlg::OpenSelectedReport() {
    UpdateData(TRUE);
    CArray<int, int> rows;
    SelectedRows(rows);
    if (rows.GetSize() > 1) {
        Inform(IDS_OPEN_ONE);
        return;
    }
    if (rows.GetSize() == 0) {
        Inform(IDS_NO_SELECTION);
        return;
    }
    const CString path = m_listReports.GetItemText(rows[0], 4);
    // The list shows the state of the last scan, so the file may have been removed since.
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        Inform(IDS_INDEX_MISSING);
        return;
    }
    ShellExecuteW(nullptr, L"open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

void CReportMgrDlg::OnListDblClk(NMHDR*, LRESULT* result) {
    // With no row selected the double click is ignored, where the Open button would show a
    // message.
    if (m_listReports.GetSelectedCount() > 0)
        OpenSelectedReport();
    UpdateData(TRUE);
    *result = 0;
}

void CReportMgrDlg::OnContextMenu(CWnd*, CPoint point) {
    if (m_listReports.GetSelectedCount() == 0)
        return;
    // Windows sends -1, -1 when the menu is opened from the keyboard. It then appears 5 pixels
    // inside the client area: a corner at 200, 100 gives 205, 105.
    if (point.x == -1 && point.y == -1) {
        POINT corner{0, 0};
        ClientToScreen(&corner);
        point = CPoint(corner.x + 5, corner.y + 5);
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_LISTMENU))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, GetTopLevelParent());
}

void CReportMgrDlg::OnHelpCommand() {
    HtmlHelpW(nullptr, m_strHelpFile, HH_HELP_CONTEXT, kHelpContext);
}

void CReportMgrDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Resize(nullptr);
}

void CReportMgrDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
    GetMinMaxInfo(info);
}

// ---- the folder shown and the folder saved ----

void CReportMgrDlg::OnBrowseFolder() {
    CString start;
    // Starts from the text in the field, even if the user typed it and has not refreshed yet; the
    // member is the fallback for an empty field.
    GetDlgItemText(IDC_REPOSITORY_PATH, start);
    if (start.IsEmpty())
        start = m_strRepositoryPath;
    CFolderPathDialog picker(L"", L"", start, nullptr);
    if (picker.DoModal() != S_OK)
        return;
    m_strRepositoryPath = picker.GetFolderPath();
    // RefreshList begins by reading the field into the member, so without this line the picked
    // folder would be overwritten by the old one.
    SetDlgItemText(IDC_REPOSITORY_PATH, m_strRepositoryPath);
    RefreshList();
}

void CReportMgrDlg::OnChangeRepository() {
    // The picker starts at the saved folder, not at the one shown, and only a confirmed choice is
    // written to the settings.
    ReadSavedRepository(m_strRepositoryPath);
    CFolderPathDialog picker(L"", L"", m_strRepositoryPath, nullptr);
    if (picker.DoModal() != S_OK)
        return;
    m_strRepositoryPath = picker.GetFolderPath();
    CRepositoryMgr::WriteRepositoryPath(m_strSettingsKey, m_strRepositoryPath);
    SetDlgItemText(IDC_REPOSITORY_PATH, m_strRepositoryPath);
    RefreshList();
}

// ---- delete ----

void CReportMgrDlg::OnDeleteReports() {
    UpdateData(TRUE);
    CArray<int, int> selected;
    SelectedRows(selected);
    if (selected.GetSize() == 0) {
        Inform(IDS_NO_SELECTION);
        return;
    }
    if (Inform(IDS_CONFIRM_DELETE, MB_OKCANCEL) == IDCANCEL)
        return;
    // Only rows whose report was really deleted are collected, so a failed one stays listed and
    // selected.
    CArray<int, int> deleted;
    for (INT_PTR i = 0; i < selected.GetSize(); ++i)
        if (DeleteReport(m_listReports.GetItemText(selected[i], 4)) == 1)
            deleted.Add(selected[i]);
    CStringArray folders;
    // The parent folders are read from the rows' paths, so this has to happen before DeleteRows
    // removes them.
    CollectParentFolders(deleted, folders);
    CRepositoryMgr manager;
    for (INT_PTR i = 0; i < folders.GetSize(); ++i) {
        manager.RemoveIndexPage(folders[i]);
        manager.WriteIndexPage(folders[i]);
    }
    DeleteRows(deleted);
    ShowCount();
}

int CReportMgrDlg::DeleteReport(const CString& indexPath) {
    const CString reportFolder = FolderOf(indexPath);
    // An index file that is already gone counts as not deleted, without a message, and its row
    // stays until the next refresh.
    if (GetFileAttributesW(indexPath) == INVALID_FILE_ATTRIBUTES)
        return 0;
    if (!CRepositoryMgr::CanReadWrite(indexPath)) {
        Inform(IDS_NOT_WRITABLE);
        return 0;
    }
    // The pages go first and the index file last, so a report that cannot be deleted whole
    // keeps its index file and stays listed.
    CRepositoryMgr manager;
    if (manager.DeleteFolder(reportFolder + L"/" + kReportPagesFolder) && DeleteFileW(indexPath)) {
        // Removes the report folder only if it is empty. Other files in it keep the folder, and
        // the report still counts as deleted.
        RemoveDirectoryW(reportFolder);
        return 1;
    }
    CString text, caption;
    text.LoadString(IDS_DELETE_FAILED);
    caption.LoadString(IDS_CAPTION);
    MessageBoxW(nullptr, text, caption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return 0;
}

void CReportMgrDlg::CollectParentFolders(const CArray<int, int>& rows, CStringArray& folders) {
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        // Two steps up from the index file: /data/R1/index gives /data/R1, then /data. Each parent
        // is added once, ignoring case, so its index page is rebuilt once however many reports
        // were deleted there.
        const CString folder = FolderOf(FolderOf(m_listReports.GetItemText(rows[i], 4))) + L"/";
        bool known = false;
        for (INT_PTR k = 0; k < folders.GetSize() && !known; ++k)
            known = folders[k].CompareNoCase(folder) == 0;
        if (!known)
            folders.Add(folder);
    }
}

// Needs ascending rows, because each deletion moves the later rows up by one. Rows 2, 5 and 6 are
// deleted as 2, 4 and 4.
void CReportMgrDlg::DeleteRows(const CArray<int, int>& rows) {
    for (INT_PTR k = 0; k < rows.GetSize(); ++k)
        m_listReports.DeleteItem(rows[k] - static_cast<int>(k));
}

// ---- copy ----

void CReportMgrDlg::OnCopyReports() {
    CStringArray paths;
    CArray<int, int> rows;
    SelectedRows(rows);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        paths.Add(m_listReports.GetItemText(rows[i], 4));
    const int selected = static_cast<int>(paths.GetSize());
    if (selected == 0) {
        Inform(IDS_NO_SELECTION);
        return;
    }
    // Only a starting point for the picker. RefreshList later takes the path from the field again,
    // so the list keeps showing the folder it showed before.
    ReadSavedRepository(m_strRepositoryPath);
    CFolderPathDialog picker(L"", L"", m_strRepositoryPath, nullptr);
    if (picker.DoModal() != S_OK)
        return;
    m_strCopyFolder = picker.GetFolderPath();
    // One dialog object serves the whole loop, so an OverwriteAll answer lasts and suppresses the
    // later questions.
    COverWriteDlg question(this);
    int copied = 0;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        // The answer is asked for, and applies to, a report whose folder is already there; a
        // report without a conflict is always copied.
        const bool conflict = ReportExistsIn(paths[i], m_strCopyFolder);
        // DoModal gives -1 when the dialog could not be shown; without an answer nothing may be
        // overwritten, so this counts as Stop.
        if (conflict && question.m_nChoice != OverwriteAll && question.DoModal() == -1)
            question.m_nChoice = Stop;
        // Stop ends the loop but keeps the copies made so far, and they are still counted and
        // reported below.
        if (conflict && question.m_nChoice == Stop)
            break;
        if (conflict && question.m_nChoice != Overwrite && question.m_nChoice != OverwriteAll)
            continue;
        if (CopyReport(paths[i]))
            ++copied;
    }
    if (copied == 0)
        return;
    // With three reports selected and one skipped, copied is 2 and the message gives 2 and 3.
    if (copied == selected) {
        Inform(IDS_COPIED_ALL);
    } else {
        CString text, caption;
        text.Format(IDS_COPIED_SOME, copied, selected);
        caption.LoadString(IDS_CAPTION);
        MessageBoxW(GetSafeHwnd(), text, caption, MB_OK | MB_ICONINFORMATION);
    }
    CRepositoryMgr manager;
    // The destination has new reports, so its index page is removed and written anew, once after
    // all copies.
    manager.RemoveIndexPage(m_strCopyFolder);
    manager.WriteIndexPage(m_strCopyFolder);
    RefreshList();
    UpdateData(FALSE);
}

bool CReportMgrDlg::ReportExistsIn(const CString& indexPath, const CString& destination) {
    dnStrtok tokens(indexPath, L"/\\");
    if (tokens.GetCount() < 2)
        return false;
    // The second-last part is the report's folder: /data/R1/index gives R1, which is then looked
    // up below the destination. A plain file of that name counts as a conflict too.
    const CString name = tokens.GetToken(tokens.GetCount() - 2);
    const CString target = WithoutOneSeparator(destination) + L"/" + name;
    return GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES;
}

int CReportMgrDlg::CopyReport(const CString& indexPath) {
    const CString destination = WithoutOneSeparator(m_strCopyFolder);
    if (destination.IsEmpty()) {
        AfxMessageBox(IDS_NO_DESTINATION, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    CRepositoryMgr manager;
    // Tested before copying, because the failure message below is meant for a destination that did
    // not exist beforehand.
    if (CRepositoryMgr::FolderExists(destination))
        return manager.CopyReportTo(destination, indexPath);
    const int copied = manager.CopyReportTo(destination, indexPath);
    if (!copied)
        AfxMessageBox(IDS_COPY_FAILED_NEW, MB_OK);
    return copied;
}

// The context menu's commands share their handlers with the buttons, so a change to one of those
// handlers affects both.
BEGIN_MESSAGE_MAP(CReportMgrDlg, CDialog)
ON_COMMAND(IDC_REFRESH, RefreshList)
ON_COMMAND(IDC_BROWSE, OnBrowseFolder)
ON_COMMAND(IDC_DELETE, OnDeleteReports)
ON_COMMAND(IDC_OPEN, OpenSelectedReport)
ON_COMMAND(IDC_COPY, OnCopyReports)
ON_COMMAND(IDC_CHANGE_REPOSITORY, OnChangeRepository)
ON_COMMAND(IDC_HELP, OnHelpCommand)
ON_COMMAND(ID_MENU_DELETE, OnDeleteReports)
ON_COMMAND(ID_MENU_OPEN, OpenSelectedReport)
ON_COMMAND(ID_MENU_COPY, OnCopyReports)
ON_NOTIFY(NM_DBLCLK, IDC_REPORT_LIST, OnListDblClk)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_REPORT_LIST, OnColumnClick)
ON_WM_CONTEXTMENU()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()
