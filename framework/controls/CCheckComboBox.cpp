/*
 * Keeps the check states in the combo box's item data and toggles them by subclassing the
 * drop-down list. The list's handle is learnt from its first WM_CTLCOLORLISTBOX, and CBN_DROPDOWN
 * records which box the static list procedure serves. Clicks and the space key change items
 * through SetCheck, which marks the joined text stale, and the parent then gets CBN_SELCHANGE. The
 * text is joined again on demand, for WM_GETTEXT, WM_GETTEXTLENGTH or the drawing of the closed
 * box.
 */
#include "framework/controls/CCheckComboBox.h"

#include "platform/mfc/window/CDC.h"
#include "platform/win32/SystemInfo.h"

namespace {

/// The box whose list was opened last; the subclass procedure of the lists works on it. Only
/// one list is open at a time on the user-interface thread.
CCheckComboBox* g_openBox = nullptr;

constexpr DWORD kDroppedStyleBits = 0x4 | 0x8;

} // namespace

BEGIN_MESSAGE_MAP(CCheckComboBox, CComboBox)
ON_MESSAGE(WM_CTLCOLORLISTBOX, OnCtlColorListBox)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

CCheckComboBox::~CCheckComboBox() {
    if (g_openBox == this)
        g_openBox = nullptr;
}

BOOL CCheckComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // CBS_HASSTRINGS keeps the item texts inside the control, which leaves the item data free for
    // the check state; the variable owner-draw style is what brings the MeasureItem and DrawItem
    // calls.
    style = (style & ~kDroppedStyleBits) | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
    return CComboBox::Create(style, rect, parent, id);
}

int CCheckComboBox::SetCheck(int index, BOOL check) {
    const int result = static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), check));
    if (result >= 0) {
        m_textValid = 0;
        Invalidate(FALSE);
    }
    return result;
}

void CCheckComboBox::SetAllChecks(BOOL check) {
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        SetCheck(i, check);
    if (m_listWindow)
        ::InvalidateRect(m_listWindow, nullptr, FALSE);
}

void CCheckComboBox::BuildText() {
    if (m_textValid)
        return;
    wchar_t buffer[10] = {};
    // The count returned includes the terminator, so 1 means an empty separator and 0 a failed
    // call; both fall back to a semicolon.
    const int written = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, buffer, 10);
    CString separator = written > 1 ? CString(buffer) : CString(L";");
    // Trailing spaces go before one is added, so a separator with or without its own space gives
    // the same result: ticked items A and C read "A, C" with a comma.
    separator.TrimRight(L' ');
    separator += L' ';
    CString text;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        if (!IsChecked(i))
            continue;
        CString item;
        GetLBText(i, item);
        if (!text.IsEmpty())
            text += separator;
        text += item;
    }
    m_text = text;
    m_textValid = 1;
}

LRESULT CCheckComboBox::OnGetText(WPARAM wParam, LPARAM lParam) {
    BuildText();
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    if (!buffer)
        return 0;
    // A buffer of size 0 has no room even for the terminator.
    if (wParam > 0) {
        const int count = std::min(m_text.GetLength(), static_cast<int>(wParam) - 1);
        std::copy_n(m_text.GetString(), count, buffer);
        buffer[count] = L'\0';
    }
    return m_text.GetLength();
}

LRESULT CCheckComboBox::OnGetTextLength(WPARAM, LPARAM) {
    BuildText();
    return m_text.GetLength();
}

LRESULT CCheckComboBox::OnCtlColorListBox(WPARAM wParam, LPARAM lParam) {
    HWND from = reinterpret_cast<HWND>(lParam);
    // This message comes again and again while the list is drawn; the null test installs the
    // subclass once per list window, until WM_NCDESTROY clears the handle.
    if (!m_listWindow && from && from != m_hWnd) {
        m_listWindow = from;
        SetWindowSubclass(from, &CCheckComboBox::ListProc, 0, 0);
    }
    return Default();
}

void CCheckComboBox::OnDropDown() {
    g_openBox = this;
}

void CCheckComboBox::ReportChange() {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

void CCheckComboBox::ClickInList(HWND list, POINT point) {
    // The list is asked through DefSubclassProc, which goes past ListProc and its fixed answers to
    // the control itself. That call needs a message of this list to be in progress, so this method
    // must be run from ListProc.
    const int height = static_cast<int>(DefSubclassProc(list, LB_GETITEMHEIGHT, 0, 0));
    if (height <= 0)
        return; // no rows to hit
    // With rows 18 high, top index 5 and y = 40, the item is 5 + 40 / 18 = 7. The rectangle test
    // below then rejects a point under the last row, where the computed index has no item.
    const int item = static_cast<int>(DefSubclassProc(list, LB_GETTOPINDEX, 0, 0)) + point.y / height;
    RECT rect{};
    if (DefSubclassProc(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)) ==
            LB_ERR ||
        !CRect(rect).PtInRect(point))
        return;
    ::InvalidateRect(list, &rect, FALSE);
    const BOOL check = IsChecked(item) ? FALSE : TRUE;
    SetCheck(item, check);
    if (item == m_allIndex) {
        SetAllChecks(check);
        ::InvalidateRect(list, nullptr, FALSE);
    } else if (m_allIndex >= 0) {
        // Clearing one item also clears the all item, while ticking one sets it if the rest are
        // ticked: with the all item at 0 and items 1 and 2 ticked, ticking the last item 3 ticks 0
        // as well.
        if (!check) {
            SetCheck(m_allIndex, FALSE);
        } else {
            bool all = true;
            for (int i = 0; i < GetCount() && all; ++i)
                all = i == m_allIndex || IsChecked(i);
            if (all)
                SetCheck(m_allIndex, TRUE);
        }
        RECT allRect{};
        if (DefSubclassProc(list, LB_GETITEMRECT, static_cast<WPARAM>(m_allIndex),
                            reinterpret_cast<LPARAM>(&allRect)) != LB_ERR)
            ::InvalidateRect(list, &allRect, FALSE);
    }
    ReportChange();
}

LRESULT CCheckComboBox::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    CCheckComboBox* box = g_openBox;
    switch (message) {
    case WM_LBUTTONDOWN: {
        RECT client{};
        ::GetClientRect(list, &client);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (box && CRect(client).PtInRect(point))
            box->ClickInList(list, point);
        break;
    }
    case WM_LBUTTONUP:
        return 0; // the list stays open while items are clicked
    case LB_GETCURSEL:
        return -1; // the combo box never takes a list selection
    case WM_CHAR: {
        if (wParam != L' ')
            break;
        // The control's own current index is needed here; sending LB_GETCURSEL to the window would
        // come back through ListProc and give -1.
        const int current = static_cast<int>(DefSubclassProc(list, LB_GETCURSEL, 0, 0));
        if (box && current >= 0) {
            box->SetCheck(current, box->IsChecked(current) ? FALSE : TRUE);
            RECT rect{};
            if (DefSubclassProc(list, LB_GETITEMRECT, static_cast<WPARAM>(current),
                                reinterpret_cast<LPARAM>(&rect)) != LB_ERR)
                ::InvalidateRect(list, &rect, FALSE);
            box->ReportChange();
        }
        return 0;
    }
    case WM_NCDESTROY:
        // The subclass is taken off before the window goes, and the cleared handle lets
        // OnCtlColorListBox hook a list created later.
        RemoveWindowSubclass(list, &CCheckComboBox::ListProc, 0);
        if (box && box->m_listWindow == list)
            box->m_listWindow = nullptr;
        break;
    default:
        break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

void CCheckComboBox::MeasureItem(LPMEASUREITEMSTRUCT item) {
    CFont* font = GetFont();
    if (!font || !font->GetSafeHandle())
        return;
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(font);
    if (!previous)
        return;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(previous);
    item->itemHeight = static_cast<UINT>(metrics.tmHeight + metrics.tmExternalLeading + 2);
    // Index -1 addresses the closed field, not a row. The flag limits this to the first measured
    // item: a font of height 16 without external leading makes the field 18 high.
    if (!m_itemHeightSet) {
        m_itemHeightSet = 1;
        SetItemHeight(-1, item->itemHeight);
    }
}

void CCheckComboBox::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect textRect = item->rcItem;
    CString text;
    // A negative id means the closed field without a selected item, the usual case as ListProc
    // reports no selection; it shows the joined text and gets no check box.
    if (static_cast<int>(item->itemID) < 0) {
        BuildText();
        text = m_text;
    } else {
        GetLBText(static_cast<int>(item->itemID), text);
        TEXTMETRIC metrics{};
        dc->GetTextMetrics(&metrics);
        CRect box = item->rcItem;
        box.left = 0;
        box.right = metrics.tmHeight + metrics.tmExternalLeading + 6;
        box.top += 1;
        box.bottom -= 1;
        dc->SetBkColor(GetSysColor(COLOR_WINDOW));
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc->DrawFrameControl(&box, DFC_BUTTON,
                             DFCS_BUTTONCHECK |
                                 (IsChecked(static_cast<int>(item->itemID)) ? DFCS_CHECKED : 0));
        textRect.left = box.right;
    }
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    dc->SetBkColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->FillSolidRect(&textRect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->DrawText(L" " + text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (selected && (item->itemState & ODS_FOCUS))
        dc->DrawFocusRect(&textRect);
}
