/*
 * Paints the rows of the result list cell by cell, with a grid, a selectable highlight width and
 * banner rows. DrawItem handles one row at a time and passes rows whose item data is kBannerRow to
 * DrawBanner. Because the highlight depends on the focus and can reach past the last column, the
 * paint and focus handlers invalidate areas the base control might leave as they are.
 */
#include "tools/bomdiff/dnBOMListCtrl.h"

#include "platform/win32/SystemInfo.h"
#include "tools/bomdiff/dnbomDefs.h"

namespace {

constexpr int kTextInset = 4;
// DT_NOPREFIX shows an ampersand in a cell as it is instead of underlining the next letter. Text
// that is too long ends in an ellipsis.
constexpr UINT kCellText = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

UINT AlignmentOf(int format) {
    // The mask drops the other format bits, such as image flags, which would otherwise keep the
    // cases from matching.
    switch (format & (LVCFMT_RIGHT | LVCFMT_CENTER)) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(dnBOMListCtrl, CListCtrl)
ON_WM_PAINT()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void dnBOMListCtrl::DrawBanner(CDC& dc, const CRect& bounds, const CString& text, bool focused) {
    // The font is copied from the list once, at the first banner, and kept; a later change of the
    // list's font does not reach it.
    if (!m_bannerFont.GetSafeHandle())
        if (CFont* font = GetFont()) {
            LOGFONT description{};
            font->GetLogFont(&description);
            m_bannerFont.CreateFontIndirect(&description);
        }
    dc.SetBkMode(TRANSPARENT);
    CFont* old = m_bannerFont.GetSafeHandle() ? dc.SelectObject(&m_bannerFont) : nullptr;
    dc.FillSolidRect(bounds, dnbom::kDialogColour);
    CRect textRect = bounds;
    dc.DrawText(text, textRect, kCellText);
    if (old)
        dc.SelectObject(old);
    if (focused)
        dc.DrawFocusRect(bounds);
}

void dnBOMListCtrl::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item)
        return;
    const int index = int(item->itemID);
    CRect bounds, label, icon;
    GetItemRect(index, bounds, LVIR_BOUNDS);
    GetItemRect(index, label, LVIR_LABEL);
    GetItemRect(index, icon, LVIR_ICON);
    const UINT state = GetItemState(index, LVIS_DROPHILITED | LVIS_SELECTED | LVIS_FOCUSED);
    const bool listFocused = ::GetFocus() == GetSafeHwnd();
    // A drop target is always highlighted. A selected row is highlighted only while the list has
    // the focus or has the LVS_SHOWSELALWAYS style.
    const bool highlighted = (state & LVIS_DROPHILITED) ||
                             ((state & LVIS_SELECTED) && (listFocused || (GetStyle() & LVS_SHOWSELALWAYS)));
    const bool focused = (state & LVIS_FOCUSED) && listFocused;
    const CString first = GetItemText(index, 0);
    // A banner is drawn through its own client DC, and the return comes before SaveDC, so there is
    // no state to restore.
    if (GetItemData(index) == kBannerRow) {
        CClientDC dc(this);
        DrawBanner(dc, bounds, first, focused);
        return;
    }
    CDC* dc = CDC::FromHandle(item->hDC);
    const int saved = dc->SaveDC();
    // With bounds from 0 to 300, an icon starting at 2 and a client width of 400, mode 1 fills 2
    // to 300 and mode 2 fills 2 to 400.
    CRect highlight = label;
    if (m_nHighlight == 1 || m_nHighlight == 2) {
        highlight = bounds;
        highlight.left = icon.left;
        if (m_nHighlight == 2) {
            CRect client;
            GetClientRect(&client);
            highlight.right = client.right;
        }
    }
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF fill = highlighted ? ::GetSysColor(COLOR_HIGHLIGHT) : window;
    dc->SetTextColor(highlighted ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : ::GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkColor(fill);
    dc->FillSolidRect(highlight, fill);
    CBrush frame;
    frame.CreateSolidBrush(dnbom::kDialogColour);
    // In report view the item bounds span all columns, so the first cell is cut to the width of
    // column 0.
    CRect cell = bounds;
    cell.right = cell.left + GetColumnWidth(0);
    CRect text = cell;
    text.left += kTextInset;
    dc->DrawText(first, text, kCellText | DT_NOCLIP);
    if (m_nHighlight == 0) {
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(window);
    }
    dc->FrameRect(cell, &frame);
    LVCOLUMN column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    // GetColumn fails past the last column, which ends the loop. Each cell starts where the
    // previous one ended: widths 100, 60 and 80 from 0 give 0-100, 100-160 and 160-240. Cells
    // follow the column index.
    for (int sub = 1; GetColumn(sub, &column); ++sub) {
        cell.left = cell.right;
        cell.right = cell.left + column.cx;
        if (m_nHighlight == 0)
            dc->FillSolidRect(cell, window);
        const CString value = GetItemText(index, sub);
        if (value.IsEmpty()) {
            dc->FillSolidRect(cell, highlighted ? ::GetSysColor(COLOR_HIGHLIGHT) : window);
        } else {
            text = cell;
            text.DeflateRect(kTextInset, 0);
            dc->DrawText(value, text, kCellText | AlignmentOf(column.fmt));
        }
        dc->FrameRect(cell, &frame);
    }
    // Drawn last, so that the cell fills and frames do not cover it.
    if (focused)
        dc->DrawFocusRect(highlight);
    dc->RestoreDC(saved);
}

void dnBOMListCtrl::OnPaint() {
    // Mode 2 paints beyond the item's own bounds. With items ending at 240 in a client 400 wide,
    // the strip from 240 to 400 is added to the update region before the control paints, so an old
    // highlight does not linger there.
    if (m_nHighlight == 2 && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT && GetItemCount() > 0) {
        CRect first, client;
        GetItemRect(0, first, LVIR_BOUNDS);
        GetClientRect(&client);
        if (first.right < client.right)
            InvalidateRect(CRect(first.right, client.top, client.right, client.bottom), FALSE);
    }
    Default();
}

void dnBOMListCtrl::RedrawFocusRows(CWnd* other) {
    if (other && ::IsChild(GetSafeHwnd(), other->GetSafeHwnd()))
        return;
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return;
    // The focused and selected rows change their colours with the focus.
    if (GetNextItem(-1, LVNI_FOCUSED) >= 0 || GetNextItem(-1, LVNI_SELECTED) >= 0) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void dnBOMListCtrl::OnKillFocus(CWnd* other) {
    // The control handles the focus change first, so the redraw that follows shows its new state.
    Default();
    RedrawFocusRows(other);
}

void dnBOMListCtrl::OnSetFocus(CWnd* other) {
    Default();
    RedrawFocusRows(other);
}
