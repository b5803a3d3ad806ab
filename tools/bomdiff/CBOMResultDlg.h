// The Compare BOMs result pane shown by RunSilent: a tree with one node per result list and its
// count, a list of the selected node's entries, the compared documents aligned beside it.
#pragma once

#include "framework/controls/CResizeDialog.h"
#include "tools/bomdiff/dnBOMListCtrl.h"

#include <memory>

class CTreeCtrl;

class CBOMResultDlg : public CResizeDialog {
public:
    CBOMResultDlg(CString criteria, CWnd* parent);
    ~CBOMResultDlg() override;

    /// The list (null before the window exists).
    dnBOMListCtrl* GetList() { return m_list.GetSafeHwnd() ? &m_list : nullptr; }
    CTreeCtrl* GetTree() const;
    /// True while the pane is shown and the reference document has an active view.
    bool AreViewsLinked() const { return m_bViewsLinked; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSelchangedTree(NMHDR* header, LRESULT* result);
    void OnClose();
    void OnShowWindow(BOOL show, UINT status);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    /// Every list column gets an equal share of the list's client width.
    void SpreadColumns();
    /// Fills the list with the entries of tree node `item`.
    void ShowNode(HTREEITEM item);
    void ShowPane();

    dnBOMListCtrl m_list;
    CString m_Criteria;
    bool m_bViewsLinked = false;
};
