/*
 * Runs a dialog that collects a report name and two check boxes, and keeps the repository folder
 * in the registry under the caller's key. On opening, the folder comes from the registry or,
 * failing that, from the temporary directory. Browsing writes a picked folder back at once, so the
 * new repository stays even if the dialog is then cancelled. Members and controls are matched
 * through UpdateData, and the direction of each call matters.
 */
#include "pageframework/dialogs/CReportNameDlg.h"

#include "pageframework/report/dnRepWriter.h"
#include "platform/com/Activation.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/DataExchange.h"
#include "platform/mfc/window/Messages.h"
#include "platform/ui/FolderPicker.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"

#include <vector>

// ---- CFolderPathDialog ----

CFolderPathDialog::CFolderPathDialog(const CString&, const CString&, const CString& initialFolder, CWnd*)
    : m_initialFolder(initialFolder) {}

// The result starts as S_OK and drops to E_ABORT at the first failing step, so a cancel and a real
// error look the same to the caller.
HRESULT CFolderPathDialog::DoModal() {
    kv::ComPtr<IFileDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                                reinterpret_cast<void**>(&dialog))) ||
        !dialog)
        return E_ABORT;
    HRESULT result = S_OK;
    dialog->SetTitle(L"Select Folder");
    // A missing initial folder is only not preset: the user's pick still counts.
    kv::ComPtr<IShellItem> start;
    if (SUCCEEDED(SHCreateItemFromParsingName(m_initialFolder.GetString(), nullptr, IID_IShellItem,
                                              reinterpret_cast<void**>(&start))) &&
        start) {
        dialog->SetFolder(start);
        start = nullptr;
    }
    // The defaults are read first and the folder flag added to them, because SetOptions replaces
    // the whole set.
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options)))
        result = E_ABORT;
    else
        dialog->SetOptions(options | FOS_PICKFOLDERS);
    if (SUCCEEDED(result)) {
        // Show also returns a failure code when the user cancels.
        if (FAILED(dialog->Show(nullptr))) {
            result = E_ABORT;
            m_folderPath.Empty();
        } else {
            kv::ComPtr<IShellItem> item;
            LPWSTR name = nullptr;
            if (FAILED(dialog->GetResult(&item)) || !item ||
                FAILED(item->GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, &name)) || !name) {
                result = E_ABORT;
            } else {
                // The name was allocated by the shell, so it is copied into the member and then
                // freed here.
                m_folderPath = name;
                CoTaskMemFree(name);
            }
        }
    }
    return result;
}

// ---- CReportNameDlg ----

CReportNameDlg::CReportNameDlg(const CString& keyPath, int reuseAllowed, CWnd* parent,
                               const dnReportNameIds& ids)
    : CDialog(ids.templateId, parent), m_keyPath(keyPath), m_reuseAllowed(reuseAllowed), m_ids(ids) {}

void CReportNameDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, m_ids.name, m_reportName);
    DDX_Text(dx, m_ids.folder, m_folder);
    DDX_Check(dx, m_ids.open, m_open);
    DDX_Check(dx, m_ids.reuse, m_reuse);
}

// Creates the key if needed, and changes m_folder only once the value is stored. The size counts
// bytes with the terminator: "C:\R\" has 5 characters, so (5 + 1) * 2 = 12 bytes.
bool CReportNameDlg::WriteFolder(const CString& folder) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, m_keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // Stored with its terminator; readers take either form.
    const DWORD bytes = static_cast<DWORD>((folder.GetLength() + 1) * sizeof(wchar_t));
    const bool written =
        RegSetValueExW(key, kReportRepositoryValue, 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(folder.GetString()), bytes) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (written)
        m_folder = folder;
    return written;
}

BOOL CReportNameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CString stored;
    if (ReadReportRepositoryValue(m_keyPath, stored))
        m_folder = stored;
    if (m_folder.IsEmpty()) {
        std::vector<wchar_t> temp(1024, L'\0');
        // With too small a buffer the call returns the size it needs, not 0, so a usable result
        // must be both above 0 and below the buffer size.
        const DWORD length = GetTempPathW(DWORD(temp.size()), temp.data());
        if (length > 0 && length < temp.size()) {
            // GetReportPath puts nothing between folder and name, hence the closing separator:
            // "C:\Temp\" and "Frame" give "C:\Temp\Frame".
            CString folder(temp.data());
            if (folder.Right(1) != L"\\" && folder.Right(1) != L"/")
                folder += L"\\";
            // On success WriteFolder has set m_folder itself; if the registry refuses, the folder
            // still serves this one dialog.
            if (!WriteFolder(folder))
                m_folder = folder;
        }
    }
    if (CWnd* folder = GetDlgItem(m_ids.folder))
        folder->EnableWindow(FALSE);
    // Must come before UpdateOkButton, which reads the name from the control.
    UpdateData(FALSE);
    UpdateOkButton();
    if (!m_reuseAllowed)
        if (CWnd* reuse = GetDlgItem(m_ids.reuse))
            reuse->EnableWindow(FALSE);
    return TRUE;
}

// Asks the control, not m_reportName, because the member lags behind typing until the next
// UpdateData(TRUE).
void CReportNameDlg::UpdateOkButton() {
    CString name;
    GetDlgItemText(m_ids.name, name);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(!name.IsEmpty());
}

void CReportNameDlg::Browse() {
    // Fetches what the user has typed so far; otherwise the UpdateData(FALSE) at the end would
    // overwrite it with the old member values.
    UpdateData(TRUE);
    CFolderPathDialog picker(CString(), CString(), m_folder, this);
    if (picker.DoModal() == S_OK)
        WriteFolder(picker.GetFolderPath());
    UpdateData(FALSE);
}

BOOL CReportNameDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == m_ids.name && code == EN_CHANGE) {
        UpdateOkButton();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        if (id == m_ids.browse) {
            Browse();
            return TRUE;
        }
        if (id == m_ids.open) {
            m_open = 1;
            return TRUE;
        }
        if (id == m_ids.options) {
            OnOptions();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CReportNameDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // An empty name keeps the dialog open, whatever the state of the OK button.
    if (m_reportName.IsEmpty())
        return;
    CDialog::OnOK();
}
