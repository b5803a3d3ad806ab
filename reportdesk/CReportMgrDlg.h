// The report manager's window: the list of the reports below a folder, and the commands that
// open, delete and copy them and change the folder shown or saved.
#pragma once

#include "framework/controls/CResizeDialog.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/CListCtrl.h"
#include "reportdesk/CRepositoryMgr.h"

class CReportMgrDlg : public CDialog, public CResize {
public:
    /// `language` names the language folder that holds the help file.
    explicit CReportMgrDlg(CWnd* parent = nullptr, const CString& language = L"english");

    // ---- report rows ----
    /// Reads the index file and inserts its row at `row`; 0 when the file cannot be read.
    int AddReportRow(const CString& indexPath, int row);
    /// Rescans the folder of the path field and rebuilds every row (command 1001).
    void RefreshList();
    /// Tells the user which index files the scan left out for their size.
    void ReportOversizedIndexFiles(const CStringArray& files);
    /// Remembers the paths of the selected rows in selection order; answers their number.
    int RememberSelection();
    /// Selects again the rows whose paths were remembered, wherever they are now.
    void RestoreSelection();
    void ClearSelection();
    /// On the program's main window: 0 shows the scan texts, 1 names the folder being scanned,
    /// 3 shows the count again.
    static void ShowScanProgress(int mode, const CString& text);

    // ---- commands ----
    void OpenSelectedReport();
    void OnBrowseFolder();
    void OnChangeRepository();
    void OnDeleteReports();
    void OnCopyReports();
    void OnHelpCommand();
    /// Sorts all rows by the text of `column`; false for a column the header does not have.
    bool SortRows(int column, bool ascending, int low = 0, int high = -1);

    // ---- copy and delete ----
    /// Deletes the report's pages, then its index file, then its folder when empty; 1 when the
    /// report is gone.
    int DeleteReport(const CString& indexPath);
    int CopyReport(const CString& indexPath);
    bool ReportExistsIn(const CString& indexPath, const CString& destination);
    void CollectParentFolders(const CArray<int, int>& rows, CStringArray& folders);
    void DeleteRows(const CArray<int, int>& rows);

    CListCtrl m_listReports;
    CString m_strRepositoryPath;
    CString m_strReportCount;
    CString m_strCopyFolder;
    CString m_strHelpFile;
    CStringArray m_selectedPaths;
    CString m_strSettingsKey;
    bool m_bSortDescending = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnListDblClk(NMHDR* notice, LRESULT* result);
    void OnColumnClick(NMHDR* notice, LRESULT* result);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    void SetUpRepositoryPath();
    /// The saved repository: the common value, or the older installations' one while it is unset.
    bool ReadSavedRepository(CString& path) const;
    void InitColumns();
    void ShowCount();
    int Inform(UINT textId, UINT buttons = MB_OK);
    void SwapRows(int a, int b);
    void SelectedRows(CArray<int, int>& rows) const;
};
