// Property sheets and pages: a sheet window with a tab control, OK, Cancel, Apply and Help
// buttons, and one page per tab. A page's window exists only after its first activation.
#pragma once

#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/CTabCtrl.h"

#include <vector>

/// Page flag: the page's title comes from `m_psp.pszTitle` rather than its template caption.
#define PSP_USETITLE 0x00000008
/// Sheet flags.
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_HASHELP 0x00000200
/// The sheet's tab control and its Apply button.
#define AFX_IDC_TAB_CONTROL 0x3020
#define ID_APPLY_NOW 0x3021

/// The creation data of a page, as far as pages set it.
struct PROPSHEETPAGEW {
    DWORD dwFlags = 0;
    LPCWSTR pszTitle = nullptr;
};

/// The creation data of a sheet.
struct PROPSHEETHEADERW {
    DWORD dwFlags = 0;
    UINT nStartPage = 0;
};

class CPropertySheet;

/// A page: a child dialog of its sheet's template, created on its first activation.
class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)

public:
    CPropertyPage();
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    /// Becomes the visible page: the first time after OnInitDialog's exchange, later an exchange
    /// into the controls. FALSE keeps the previous page.
    virtual BOOL OnSetActive();
    /// Leaves the page: the exchange out of the controls. FALSE keeps the page active.
    virtual BOOL OnKillActive();
    /// The sheet's OK and Cancel, for pages whose window exists.
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnApply();
    /// Enables the sheet's Apply button.
    void SetModified(BOOL changed = TRUE);
    /// The tab title: the creation data's title, else the template's caption.
    CString GetTitle() const;

    PROPSHEETPAGEW m_psp;
    CPropertySheet* m_pSheet = nullptr;

private:
    friend class CPropertySheet;
    bool m_firstSetActive = true;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)

public:
    explicit CPropertySheet(LPCWSTR caption = L"", CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    /// Takes the page off the sheet (its window goes; the object stays its owner's).
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    int GetActiveIndex() const { return m_active; }
    CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    /// Activates a page by index or object: the current page must let go (OnKillActive), the new
    /// one is created on first use and accepts (OnSetActive). FALSE for a page not on the sheet.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    CTabCtrl* GetTabControl() const;
    void SetTitle(LPCWSTR title);

    /// Shows the sheet modally through the UI driver; IDOK, IDCANCEL or -1 when it could not be made.
    virtual INT_PTR DoModal();
    /// Creates the sheet modelessly: by default a visible pop-up window owned by `parent`; with
    /// WS_CHILD in `style` a child window of `parent` (shown only when `style` holds WS_VISIBLE)
    /// with the tab control and pages but without the OK, Cancel, Apply and Help buttons, as a
    /// sheet embedded in another dialog has.
    virtual BOOL Create(CWnd* parent = nullptr, DWORD style = DWORD(-1), DWORD exStyle = 0);
    /// Activates the start page.
    virtual BOOL OnInitDialog();
    void EndDialog(int result);

    PROPSHEETHEADERW m_psh;

protected:
    /// OK: the active page must let go, then every created page gets OnOK and the sheet ends.
    void OnOkButton();
    void OnCancelButton();
    void OnApplyButton();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateSheet(HWND owner, bool visible, DWORD style = DWORD(-1), DWORD exStyle = 0);
    void RunModal(HWND owner);
    CRect PageArea() const;

    std::vector<CPropertyPage*> m_pages;
    CTabCtrl m_tab;
    CString m_caption;
    CWnd* m_parent;
    int m_active = -1;
    int m_result = -1;
    bool m_ended = false;
    bool m_modal = false;
};
