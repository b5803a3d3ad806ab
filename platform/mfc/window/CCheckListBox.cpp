/*
 * Keeps one row of check and enabled state beside each string of the list box, in the same order.
 * The string methods let CListBox act first and then change the rows at the index it answers.
 * Mouse and key handlers run the list's default handling before they toggle a row.
 */
#include "platform/mfc/window/CCheckListBox.h"

#include "platform/mfc/window/Messages.h"

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

int CCheckListBox::GetCheck(int index) const {
    return index >= 0 && std::size_t(index) < m_rows.size() ? m_rows[std::size_t(index)].check : 0;
}

void CCheckListBox::SetCheck(int index, int check) {
    if (index < 0 || std::size_t(index) >= m_rows.size())
        return;
    m_rows[std::size_t(index)].check = check ? 1 : 0;
    if (m_hWnd)
        Invalidate();
}

void CCheckListBox::Enable(int index, BOOL enabled) {
    if (index >= 0 && std::size_t(index) < m_rows.size())
        m_rows[std::size_t(index)].enabled = enabled != FALSE;
}

BOOL CCheckListBox::IsEnabled(int index) const {
    return index >= 0 && std::size_t(index) < m_rows.size() && m_rows[std::size_t(index)].enabled;
}

int CCheckListBox::AddString(LPCWSTR text) {
    const int at = CListBox::AddString(text);
    // The answered index can lie before the end, so the row goes in there and not at the back; a
    // negative answer adds nothing.
    if (at >= 0 && std::size_t(at) <= m_rows.size())
        m_rows.insert(m_rows.begin() + at, Row{});
    return at;
}

int CCheckListBox::InsertString(int index, LPCWSTR text) {
    const int at = CListBox::InsertString(index, text);
    if (at >= 0 && std::size_t(at) <= m_rows.size())
        m_rows.insert(m_rows.begin() + at, Row{});
    return at;
}

int CCheckListBox::DeleteString(UINT index) {
    const int left = CListBox::DeleteString(index);
    if (left >= 0 && index < m_rows.size())
        m_rows.erase(m_rows.begin() + index);
    return left;
}

void CCheckListBox::ResetContent() {
    CListBox::ResetContent();
    m_rows.clear();
}

int CCheckListBox::CheckBoxWidth() const {
    const int height = GetItemHeight(0);
    return height > 0 ? height : 16;
}

// Runs for the user's clicks and keys; SetCheck alone neither looks at the enabled flag nor tells
// the parent. IsEnabled is false for -1, so a missing selection ends here.
void CCheckListBox::Toggle(int index) {
    if (!IsEnabled(index))
        return;
    SetCheck(index, GetCheck(index) ? 0 : 1);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

void CCheckListBox::OnLButtonDown(UINT flags, CPoint point) {
    // The row is worked out before Default, which may scroll the list. With height 16, top row 3
    // and y 40 it is 3 + 2 = 5.
    const int height = GetItemHeight(0);
    const int index = height > 0 && point.y >= 0 ? GetTopIndex() + point.y / height : -1;
    const bool onBox = index >= 0 && index < GetCount() && point.x >= 0 && point.x < CheckBoxWidth();
    Default();
    if (onBox && m_hWnd)
        Toggle(index);
    (void)flags;
}

void CCheckListBox::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    Default();
    if (key == VK_SPACE && m_hWnd)
        Toggle(GetCurSel());
    (void)repeat;
    (void)flags;
}
