// Dialogs built from resource templates: modal through the UI driver, or modeless.
#pragma once

#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/DataExchange.h"

/// A dialog box window ("#32770" window class).
class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    /// Shows the dialog modally: creates it, runs OnInitDialog, disables the owner, applies
    /// the UI driver's answer until EndDialog, re-enables the owner and destroys the window.
    /// Returns the EndDialog value, or -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    /// Creates the dialog modelessly (visible when its template says so).
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    /// Ends a modal dialog with `result`; the window goes away when DoModal returns.
    void EndDialog(int result);

    DWORD GetDefID() const;
    void SetDefID(UINT id);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    /// Dialog units to pixels with the fixed base units (x: 6/4, y: 13/8).
    void MapDialogRect(LPRECT rect) const;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(HWND owner);
    void RunModal(HWND owner);

    int m_nModalResult = -1;
    bool m_modal = false;
    bool m_ended = false;
};

namespace kv::wnd {
/// Dialog units to pixels, rounded as the system's dialog mapping rounds.
int DialogUnitsToX(int units);
int DialogUnitsToY(int units);
} // namespace kv::wnd
