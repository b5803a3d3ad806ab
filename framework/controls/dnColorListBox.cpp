/*
 * Draws the rows of two owner-drawn list boxes and supplies the brushes for the area behind them.
 * Both draw in the same order: background first, then the row text through the shared DrawRowText,
 * then a new horizontal extent for the list. The plain box colours each row by its own selection
 * state. The derived box colours its rows by whether it has the focus and whether anything is
 * selected, so a change of either has to repaint the whole control.
 */
#include "framework/controls/dnColorListBox.h"

#include "platform/win32/SystemInfo.h"

#include <algorithm>

namespace {

void Fill(CDC* dc, const RECT& rect, COLORREF colour) {
    CBrush brush(colour);
    dc->FillRect(&rect, &brush);
}

CString RowText(const CListBox* list, int index) {
    CString text;
    list->GetText(index, text);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(dnColorListBox, CListBox)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

dnColorListBox::dnColorListBox() {
    m_fieldBrush.CreateSolidBrush(m_fieldColour);
}

HBRUSH dnColorListBox::CtlColor(CDC*, UINT) {
    return m_fieldBrush;
}

void dnColorListBox::DrawRowText(LPDRAWITEMSTRUCT item, COLORREF colour) {
    CDC* dc = CDC::FromHandle(item->hDC);
    const CString text = RowText(this, static_cast<int>(item->itemID));
    const COLORREF oldColour = dc->SetTextColor(colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    UINT format = DT_SINGLELINE | DT_NOPREFIX;
    if (GetStyle() & LBS_USETABSTOPS)
        format |= DT_EXPANDTABS;
    // The measuring pass resizes this copy of the row rectangle to the text, so the second pass
    // clips at the end of the text and not at the row's right edge. Text wider than the box
    // therefore stays readable when scrolled sideways.
    CRect rect = item->rcItem;
    dc->DrawText(text, &rect, format | DT_CALCRECT | DT_NOCLIP);
    dc->DrawText(text, &rect, format);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

void dnColorListBox::DrawItem(LPDRAWITEMSTRUCT item) {
    // An empty list box that gets the focus sends item -1, which arrives as a large unsigned
    // number; the cast makes it negative again.
    if (static_cast<int>(item->itemID) < 0)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    if (selected && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        Fill(dc, item->rcItem, GetSysColor(COLOR_HIGHLIGHT));
    if (!selected && (item->itemAction & ODA_SELECT))
        Fill(dc, item->rcItem, m_fieldColour);
    // DrawFocusRect inverts pixels, so the call for a lost focus erases the frame that the call
    // for the gained focus drew. It has to follow the fills, which would paint over it.
    if (item->itemAction & ODA_FOCUS)
        dc->DrawFocusRect(&item->rcItem);
    const COLORREF colour = selected                                ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                            : (item->itemState & ODS_DISABLED) != 0 ? GetSysColor(COLOR_GRAYTEXT)
                                                                    : GetSysColor(COLOR_WINDOWTEXT);
    DrawRowText(item, colour);
    FitListBoxHorizontalExtent(this);
}

void dnColorListBox::FitListBoxHorizontalExtent(CListBox* list) {
    if (!list || !::IsWindow(list->GetSafeHwnd()))
        return;
    int widest = 0;
    HDC dc = ::GetDC(list->GetSafeHwnd());
    const int count = list->GetCount();
    for (int i = 0; i < count; ++i) {
        const CString text = RowText(list, i);
        SIZE size{};
        if (GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size))
            widest = std::max<int>(widest, size.cx);
    }
    ::ReleaseDC(list->GetSafeHwnd(), dc);
    // A widest text of 250 pixels gives an extent of 200.
    list->SetHorizontalExtent(static_cast<int>(0.8 * widest));
}

BEGIN_MESSAGE_MAP(dnfrsColorListBox, dnColorListBox)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_COMMAND(kClearSelectionCommand, OnClearSelection)
END_MESSAGE_MAP()

dnfrsColorListBox::dnfrsColorListBox() {
    m_windowBrush.CreateSolidBrush(GetSysColor(COLOR_WINDOW));
}

HBRUSH dnfrsColorListBox::CtlColor(CDC*, UINT) {
    // This must choose by the same selection test as DrawItem, or the area below the rows would
    // differ in colour from the rows.
    return GetCurSel() == LB_ERR ? static_cast<HBRUSH>(m_windowBrush) : static_cast<HBRUSH>(m_fieldBrush);
}

void dnfrsColorListBox::DrawItem(LPDRAWITEMSTRUCT item) {
    if (static_cast<int>(item->itemID) < 0)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool focused = ::GetFocus() == m_hWnd;
    const bool anySelected = GetCurSel() != LB_ERR;
    if (selected && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        dc->DrawFocusRect(&item->rcItem);
    // With the focus and a selection, each row that has text is highlighted, not just the selected
    // one. A row with empty text is left as the background brush painted it.
    if (focused && anySelected) {
        if (!RowText(this, static_cast<int>(item->itemID)).IsEmpty())
            Fill(dc, item->rcItem, GetSysColor(COLOR_HIGHLIGHT));
    } else {
        Fill(dc, item->rcItem, anySelected ? m_fieldColour : GetSysColor(COLOR_WINDOW));
    }
    if ((item->itemAction & ODA_FOCUS) && !(item->itemState & ODS_FOCUS))
        Fill(dc, item->rcItem, anySelected ? m_fieldColour : GetSysColor(COLOR_WINDOW));
    // Selected text takes the highlight text colour only while the box has the focus; otherwise it
    // lies on the light field and needs the normal window text colour.
    const COLORREF colour = selected ? GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT)
                            : (item->itemState & ODS_DISABLED) != 0 ? GetSysColor(COLOR_GRAYTEXT)
                                                                    : GetSysColor(COLOR_WINDOWTEXT);
    DrawRowText(item, colour);
    FitListBoxHorizontalExtent(this);
}

void dnfrsColorListBox::SelectAndRedraw(int index) {
    SetCurSel(index);
    // The list box itself redraws only the rows whose selection changed, but here the background
    // of the whole field depends on the selection.
    Invalidate(TRUE);
}

void dnfrsColorListBox::OnSetFocus(CWnd* oldWnd) {
    dnColorListBox::OnSetFocus(oldWnd);
    Invalidate(TRUE);
}

void dnfrsColorListBox::OnKillFocus(CWnd* newWnd) {
    dnColorListBox::OnKillFocus(newWnd);
    // Nothing is drawn here: the rows are painted later, when GetFocus in DrawItem already reports
    // the new focus window.
    Invalidate(TRUE);
}

// With a parent that does not implement the interface the cast gives null and the command does
// nothing.
void dnfrsColorListBox::OnClearSelection() {
    // The box sits only on the Simplify find page, so its parent is that page.
    if (auto* owner = dynamic_cast<dnfrsResultSelectionOwner*>(GetParent()))
        owner->ClearResultSelection();
}
