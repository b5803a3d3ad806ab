// Asking for a report's name, showing the report repository and letting the user pick another.
#pragma once

#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CDialog.h"

/// The platform's folder picker behind the browse buttons.
class CFolderPathDialog : public CWnd {
public:
    /// Only the initial folder is used.
    CFolderPathDialog(const CString& caption, const CString& prompt, const CString& initialFolder,
                      CWnd* parent = nullptr);
    /// S_OK when a folder was picked; E_ABORT when the picker could not be made, was cancelled
    /// or gave nothing.
    virtual HRESULT DoModal();
    CString GetFolderPath() const { return m_folderPath; }

private:
    CString m_initialFolder;
    CString m_folderPath;
};

/// The report name dialog's resource ids: each module's resource library has its own.
struct dnReportNameIds {
    UINT templateId = 317;
    int name = 400;
    int folder = 402;
    int browse = 403;
    int open = 404;
    int reuse = 405;
    int options = 5;
};

/// The repository folder is the value "ReportRepositoryPath" of the caller's key.
class CReportNameDlg : public CDialog {
public:
    /// `keyPath` below HKEY_CURRENT_USER; `reuseAllowed` 0 disables the reuse check box.
    CReportNameDlg(const CString& keyPath, int reuseAllowed, CWnd* parent = nullptr,
                   const dnReportNameIds& ids = {});

    CString GetReportName() const { return m_reportName; }
    /// The repository folder immediately followed by the report name.
    CString GetReportPath() const { return m_folder + m_reportName; }
    int GetCheck404() const { return m_open; }
    int GetCheck405() const { return m_reuse; }

    /// The options command; the base does nothing.
    virtual void OnOptions() {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    /// Stores `folder` as the repository; false (folder unchanged) when the write fails.
    bool WriteFolder(const CString& folder);
    void Browse();
    void UpdateOkButton();

    CString m_reportName;
    CString m_folder;
    int m_open = 0;
    int m_reuse = 0;
    CString m_keyPath;
    int m_reuseAllowed;
    dnReportNameIds m_ids;
};
