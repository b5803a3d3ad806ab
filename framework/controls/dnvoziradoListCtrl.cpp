/*
 * Paints the rows of a report list by hand and owns the colour record each colour row carries as
 * its item data. DrawItem fills the row, draws the text cells and turns textless, imageless cells
 * of columns 1 and 2 into framed colour squares taken from that record. The records are reachable
 * only through the rows, so they are freed before the rows or the window go. The focus handlers
 * repaint the rows whose highlight depends on whether the list has the focus.
 */
#include "framework/controls/dnvoziradoListCtrl.h"

#include "platform/mfc/window/CDC.h"
#include "platform/win32/SystemInfo.h"

namespace {

constexpr int kTextInset = 4;
constexpr UINT kFirstColumnFormat =
    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS;
constexpr UINT kCellFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

/// Fills `rect` with `colour` through a brush that lives for this call only.
void Fill(CDC* dc, const CRect& rect, COLORREF colour) {
    CBrush brush(colour);
    dc->FillRect(&rect, &brush);
}

void Frame(CDC* dc, const CRect& rect, COLORREF colour) {
    CBrush brush(colour);
    dc->FrameRect(&rect, &brush);
}

} // namespace

BEGIN_MESSAGE_MAP(dnvoziradoListCtrl, CListCtrl)
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_WM_DESTROY()
END_MESSAGE_MAP()

dnvoziradoListCtrl::~dnvoziradoListCtrl() {
    // A window that was destroyed earlier freed its records in OnDestroy; without a handle there
    // are no rows to ask for item data.
    if (GetSafeHwnd())
        DeleteAllRows();
}

void dnvoziradoListCtrl::OnDestroy() {
    // Must come before the default handling, while the rows can still be read.
    DeleteAllRows();
    Default();
}

void dnvoziradoListCtrl::DeleteAllRows() {
    // Caption rows of derived lists mark themselves with -1, which owns nothing.
    for (int row = 0; row < GetItemCount(); ++row)
        if (GetItemData(row) != static_cast<DWORD_PTR>(-1))
            delete reinterpret_cast<dnVoziRadoListCtrlColorData*>(GetItemData(row));
    // Until this call the rows hold pointers to records that are already deleted, so nothing may
    // draw or read them in between.
    DeleteAllItems();
}

void dnvoziradoListCtrl::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc)
        return;
    const int saved = dc->SaveDC();
    const int row = static_cast<int>(item->itemID);
    const bool focused = GetFocus() == this;
    const bool keepsSelection = (GetStyle() & LVS_SHOWSELALWAYS) != 0;
    const UINT state = GetItemState(row, LVIS_DROPHILITED | LVIS_SELECTED | LVIS_FOCUSED);
    // A drop target is highlighted whatever the focus; a selected row only while the list has the
    // focus or the style keeps the selection visible.
    const bool highlighted =
        (state & LVIS_DROPHILITED) != 0 || ((state & LVIS_SELECTED) != 0 && (focused || keepsSelection));

    CRect bounds, label;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    GetItemRect(row, &label, LVIR_LABEL);
    CRect highlight = bounds;
    // Mode 1 starts both the fill and the focus rectangle at the label; other modes take the full
    // row.
    if (m_nHighlight == 1)
        highlight.left = label.left;

    const COLORREF background = highlighted ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW);
    if (highlighted) {
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc->SetBkColor(background);
    }
    Fill(dc, highlight, background);

    const auto* colours = reinterpret_cast<const dnVoziRadoListCtrlColorData*>(GetItemData(row));
    CRect column = bounds;
    column.right = column.left + GetColumnWidth(0);
    CRect text = column;
    text.left += kTextInset;
    // Column 0's text draws unclipped up to the column's edge, the other cells within the row.
    CRgn columnClip;
    columnClip.CreateRectRgnIndirect(&column);
    dc->SelectClipRgn(&columnClip);
    dc->DrawText(GetItemText(row, 0), &text, kFirstColumnFormat);
    CRgn rowClip;
    rowClip.CreateRectRgnIndirect(&bounds);
    dc->SelectClipRgn(&rowClip);

    CHeaderCtrl* header = GetHeaderCtrl();
    const int columns = header ? header->GetItemCount() : 0;
    for (int sub = 1; sub < columns; ++sub) {
        // Cells follow one another from the scrolled row bounds: with bounds.left at -10 and
        // widths 100 and 120, column 1 runs from 90 to 210.
        column.left = column.right;
        column.right = column.left + GetColumnWidth(sub);
        const CString cell = GetItemText(row, sub);
        if (!cell.IsEmpty()) {
            CRect inner = column;
            inner.left += kTextInset;
            inner.right -= kTextInset;
            dc->DrawText(cell, &inner, kCellFormat);
            continue;
        }
        LVITEMW image{};
        image.mask = LVIF_IMAGE;
        image.iItem = row;
        image.iSubItem = sub;
        // Preset to -1 so that a cell for which no image is reported counts as having none; a cell
        // with an image is left as it is.
        image.iImage = -1;
        GetItem(&image);
        if (image.iImage != -1)
            continue;
        Fill(dc, column, background);
        if (colours && (sub == 1 || sub == 2)) {
            Fill(dc, column, sub == 1 ? colours->m_colour1 : colours->m_colour2);
            Frame(dc, column, RGB(0, 0, 0));
        }
    }
    if ((state & LVIS_FOCUSED) && focused)
        dc->DrawFocusRect(&highlight);
    // Drops the row's clip region and text colours, so the next row starts from an unchanged
    // device context.
    dc->RestoreDC(saved);
}

void dnvoziradoListCtrl::RepaintSelectedItems() {
    CRect bounds, label;
    const int focusedRow = GetNextItem(-1, LVNI_FOCUSED);
    auto invalidate = [&](int row) {
        GetItemRect(row, &bounds, LVIR_BOUNDS);
        GetItemRect(row, &label, LVIR_LABEL);
        bounds.left = label.left;
        InvalidateRect(&bounds, FALSE);
    };
    if (focusedRow >= 0)
        invalidate(focusedRow);
    // With LVS_SHOWSELALWAYS the selected rows look the same with and without the focus, so only
    // the focused row's rectangle changes.
    if ((GetStyle() & LVS_SHOWSELALWAYS) == 0)
        for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
            invalidate(row);
    UpdateWindow();
}

void dnvoziradoListCtrl::OnKillFocus(CWnd* newWnd) {
    Default();
    // The focus only moved to a child window of the list, which does not count as leaving it.
    if (newWnd && newWnd->GetParent() == this)
        return;
    if ((GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        RepaintSelectedItems();
}

void dnvoziradoListCtrl::OnSetFocus(CWnd* oldWnd) {
    Default();
    if (oldWnd && oldWnd->GetParent() == this)
        return;
    if ((GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        RepaintSelectedItems();
}
