// List views in report view: columns, items with sub-item texts, data and state bits.
#pragma once

#include "platform/mfc/window/CWnd.h"

/// The column header of a report-view list ("SysHeader32"); its items are the list's columns.
class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)

public:
    int GetItemCount() const;
    BOOL GetItemRect(int index, LPRECT rect) const;
    BOOL GetOrderArray(int* order, int count) const;
};

/// A list view control ("SysListView32" window class). In report view rows are the font's
/// height + 4 pixels below a 24-pixel header; the list scrolls by pixels sideways and by rows
/// up and down.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    int InsertColumn(int column, const LVCOLUMN* description);
    BOOL DeleteColumn(int column);
    BOOL GetColumn(int column, LVCOLUMN* description) const;
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    int InsertItem(int item, LPCWSTR text);
    int InsertItem(const LVITEM* item);
    BOOL SetItem(const LVITEM* item);
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItemText(int item, int subItem, LPCWSTR text);
    CString GetItemText(int item, int subItem) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    int GetItemCount() const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetNextItem(int start, int flags) const;
    UINT GetSelectedCount() const;
    int FindItem(LVFINDINFO* find, int start = -1) const;
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const;
    /// Sets image list `which` (LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE), which the caller keeps;
    /// answers the previous one.
    HIMAGELIST SetImageList(HIMAGELIST list, int which);
    HIMAGELIST GetImageList(int which) const;
    BOOL EnsureVisible(int item, BOOL partialOk);
    /// LVIR_BOUNDS: the whole row, scrolled; LVIR_LABEL: its first column.
    BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int HitTest(LVHITTESTINFO* info) const;
    int SubItemHitTest(LVHITTESTINFO* info);
    int GetTopIndex() const;
    /// Rows wholly visible below the header.
    int GetCountPerPage() const;
    /// Scrolls by size.cx pixels and by the rows size.cy pixels reach.
    BOOL Scroll(CSize size);
    CHeaderCtrl* GetHeaderCtrl() const;
    BOOL GetColumnOrderArray(int* order, int count) const;
    /// Owner-drawn report views (LVS_OWNERDRAWFIXED) draw their rows here; the default does nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
