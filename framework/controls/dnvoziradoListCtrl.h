// The difference list under the result trees (owner-drawn, colour squares for colour rows) and
// the report name dialog of Compare Features.
#pragma once

#include "pageframework/dialogs/CReportNameDlg.h"
#include "platform/base/Export.h"
#include "platform/mfc/window/CListCtrl.h"

class KV_EXPORT_CLASS dnvoziradoListCtrl : public CListCtrl {
public:
    static constexpr UINT kWindowId = 87563;

    explicit dnvoziradoListCtrl(int highlightMode = 1) : m_nHighlight(highlightMode) {}
    ~dnvoziradoListCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    /// Repaints the focused row and, unless the selection is always shown, every selected row.
    void RepaintSelectedItems();
    /// Deletes every row and the colour records the rows carry.
    void DeleteAllRows();

    int m_nHighlight;

protected:
    void OnKillFocus(CWnd* newWnd);
    void OnSetFocus(CWnd* oldWnd);
    void OnPaint() { Default(); }
    /// The rows' colour records go with the window.
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

/// The report name dialog (template 326); its options button opens the report views page.
class KV_EXPORT_CLASS dnfdfReportNameDlg : public CReportNameDlg {
public:
    static constexpr UINT kTemplateId = 326;

    dnfdfReportNameDlg(const CString& keyPath, int binderAllowed, CWnd* parent = nullptr);
    void OnOptions() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()
};
