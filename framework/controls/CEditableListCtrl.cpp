/*
 * Supplies a list whose cells are edited in place, a plain list with compare buttons, and a tab
 * control that fills its own background. A click is mapped to a cell of the table and passed to
 * its StartEdit; the editors are child windows of the list that take the focus when created.
 * Losing the focus ends the edit: an accepted result goes into the cell, LVN_ENDLABELEDITW goes to
 * the list's parent, and the editor posts WM_CLOSE to itself and is deleted with its window. Both
 * lists paint through one shared routine that adds grid lines and cuts overlapping siblings out of
 * the window region.
 */
#include "framework/controls/CEditableListCtrl.h"

#include "framework/controls/dnDialogHelpers.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/Scrolling.h"
#include "platform/res/Resources.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMinimumCellWidth = 10;
// Widens the region past the client area on each side; without it the region would cut off borders
// and scroll bars, which lie outside that area.
constexpr int kRegionMargin = 36;
constexpr int kMaxSiblings = 256;
constexpr UINT kNotCompared = 2857;
/// Posted by a numeric editor to itself when its entry was refused: the warning comes after the
/// focus change that ended the edit.
constexpr UINT kShowRangeWarning = WM_USER + 1;

/// Sends the end of an edit to the grid's parent as the list would: LVN_ENDLABELEDITW from the
/// list, with the text null when the edit was cancelled.
void SendEndEdit(CWnd* list, UINT editorId, int row, int column, const CString* text) {
    if (!list || !::IsWindow(list->GetSafeHwnd()) || !list->GetParent())
        return;
    NMLVDISPINFOW notice{};
    notice.hdr.hwndFrom = list->GetSafeHwnd();
    notice.hdr.idFrom = editorId;
    notice.hdr.code = LVN_ENDLABELEDITW;
    notice.item.mask = LVIF_TEXT;
    notice.item.iItem = row;
    notice.item.iSubItem = column;
    // The copy gives the notice a writable buffer that lives until SendMessage returns, so a
    // receiver must copy the text to keep it. Empty text still yields a non-null pointer, which
    // keeps an emptied entry apart from a cancelled one.
    std::wstring buffer = text ? std::wstring(text->GetString()) : std::wstring();
    notice.item.pszText = text ? buffer.data() : nullptr;
    notice.item.cchTextMax = text ? static_cast<int>(buffer.size()) : 0;
    list->GetParent()->SendMessage(WM_NOTIFY, editorId, reinterpret_cast<LPARAM>(&notice));
}

/// Return and Escape end an in-place edit: they are handled at once, before any dialog sees them.
bool DispatchEndKey(MSG* msg) {
    if (msg->message != WM_KEYDOWN || (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE))
        return false;
    ::TranslateMessage(msg);
    ::DispatchMessageW(msg);
    // Answering true from PreTranslateMessage ends the handling of the message, so a dialog cannot
    // take Return as OK or Escape as Cancel; the editor's OnKeyDown has already run by then.
    return true;
}

CString CompareText() {
    CString text;
    text.LoadString(kNotCompared);
    return text;
}

} // namespace

// ---- compare button ----

BEGIN_MESSAGE_MAP(CCmpBtn, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CCmpBtn::OnClicked() {
    dnAdvanceCompareState(m_hWnd, m_state);
    dnShowCompareState(m_hWnd, m_state);
}

// ---- cells and rows ----

void CCellInfo::InitText(int, int, int, const CString&) {}
void CCellInfo::InitNumber(int, int, int, double, double, const modParam<double>&, int) {}
void CCellInfo::InitChoice(int, CStringList*, int, int, int, int, int) {}

CCellInfo::~CCellInfo() {
    delete m_button;
}

// Common part of the Init methods. A cell may be initialised again, since the former button is
// deleted first. Kind 1 gets a new button object here, but its window is made later by
// CreateCellButtons.
void CCellInfo::SetCell(int row, int column, int image, int kind) {
    m_row = row;
    m_column = column;
    m_image = image;
    m_kind = kind;
    delete m_button;
    m_button = nullptr;
    if (kind == 1)
        m_button = new CCmpBtn;
}

CRowInfo::~CRowInfo() {
    for (int i = 0; m_cells && i < m_count; ++i)
        delete m_cells[i];
    delete[] m_cells;
}

void CStaticCell::InitText(int row, int column, int image, const CString& text) {
    SetCell(row, column, image, 0);
    m_text = text;
}
void CStaticCell::StartEdit(const CRect&, CWnd*) {}
CString CStaticCell::GetText() {
    return m_text;
}
int CStaticCell::EndEdit() {
    return -1;
}

CComboCell::~CComboCell() = default;

void CComboCell::InitChoice(int itemCount, CStringList* items, int row, int column, int image, int selected,
                            int kind) {
    SetCell(row, column, image, kind);
    m_itemCount = itemCount;
    // The cell takes over the list. Passing the list it already holds must not reach reset, which
    // would delete that list and leave the pointer dangling.
    if (items != m_items.get())
        m_items.reset(items);
    m_selected = selected;
}

CString CComboCell::GetText() {
    // An index of -1, which GetCurSel gives for no selection, ends here as empty text. For index 2
    // the loop below steps twice from the head to reach the third item.
    if (!m_items || m_selected < 0 || m_selected >= m_items->GetCount())
        return CString(); // no item at that index
    POSITION position = m_items->GetHeadPosition();
    for (int i = 0; i < m_selected; ++i)
        m_items->GetNext(position);
    return m_items->GetAt(position);
}

int CComboCell::EndEdit() {
    return 1;
}

void CComboCell::CreateList(const CRect& rect, CWnd* parent) {
    if (!m_editable || !parent)
        return;
    CRect drop = rect;
    // The height given at creation includes the open list: a cell 18 high gives 108 for the field
    // and its drop-down together.
    drop.bottom = drop.top + 6 * rect.Height();
    auto made = std::make_unique<CInPlaceList>(m_row, m_column, m_selected, this);
    if (!made->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWNLIST | CBS_DISABLENOSCROLL, drop,
                      parent, CInPlaceList::kControlId))
        return;
    // The window deletes itself when it is destroyed.
    CInPlaceList* list = made.release();
    m_editor = list;
    list->SetItemHeight(-1, static_cast<UINT>(rect.Height()));
    list->SetHorizontalExtent(static_cast<UINT>(3 * rect.Width()));
    for (POSITION position = m_items ? m_items->GetHeadPosition() : nullptr; position;)
        list->AddString(m_items->GetNext(position));
    list->SetCurSel(m_selected);
}

// ---- the in-place list ----

BEGIN_MESSAGE_MAP(CInPlaceList, CComboBox)
ON_WM_CREATE()
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

CInPlaceList::CInPlaceList(int row, int column, int selected, CComboCell* cell)
    : m_cell(cell), m_row(row), m_column(column), m_initialSelection(selected) {}

int CInPlaceList::OnCreate(LPCREATESTRUCT create) {
    if (CComboBox::OnCreate(create) == -1)
        return -1;
    SetFont(GetParent()->GetFont());
    // The focus is taken at once because its loss is what ends the edit and closes the editor.
    SetFocus();
    return 0;
}

BOOL CInPlaceList::PreTranslateMessage(MSG* msg) {
    return DispatchEndKey(msg) || CComboBox::PreTranslateMessage(msg);
}

void CInPlaceList::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Escape leaves a mark that makes OnKillFocus send null text; Return moves the focus to the
    // list, and that runs OnKillFocus.
    if (key == VK_ESCAPE) {
        m_cancelled = true;
        return;
    }
    if (key == VK_RETURN) {
        GetParent()->SetFocus();
        return;
    }
    CComboBox::OnKeyDown(key, repeat, flags);
}

void CInPlaceList::OnCloseUp() {
    GetParent()->SetFocus();
}

void CInPlaceList::OnKillFocus(CWnd* newWnd) {
    CComboBox::OnKillFocus(newWnd);
    CString text;
    GetWindowText(text);
    if (m_cell) {
        // The cell is updated before the notice goes out, so a handler that reads the cell finds
        // the new selection and no open editor.
        m_cell->m_selected = GetCurSel();
        m_cell->m_editor = nullptr;
    }
    SendEndEdit(GetParent(), GetDlgCtrlID(), m_row, m_column, m_cancelled ? nullptr : &text);
    // Posted, not sent, so that the window is destroyed after this handler has returned;
    // PostNcDestroy then deletes the object.
    PostMessage(WM_CLOSE);
}

void CInPlaceList::PostNcDestroy() {
    delete this;
}

// ---- numeric cells and their edits ----

namespace {

/// Creates the in-place `Editor` over `rect` for `cell`, bound to `doc`, showing the value with
/// all of it selected.
template <class Editor>
CWnd* OpenNumberEditor(CEditDoubleCell& cell, IModelDoc* doc, const CRect& rect, CWnd* parent) {
    auto made = std::make_unique<Editor>(cell.m_row, cell.m_column, &cell);
    // The limits go in as lower, then upper, though InitNumber takes the upper one first. The last
    // argument is true while the cell is in edit stage 1, which EndEdit moves on to 2.
    made->SetupInPlace(doc, cell.m_value.value, cell.m_lower, cell.m_upper, cell.m_editStage == 1);
    if (!made->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, parent, Editor::kControlId))
        return nullptr;
    // The window deletes itself when it is destroyed.
    Editor* edit = made.release();
    edit->SetWindowText(edit->GetText());
    edit->SetSel(0, -1);
    return edit;
}

} // namespace

void CEditDoubleCell::InitNumber(int row, int column, int image, double upper, double lower,
                                 const modParam<double>& value, int kind) {
    SetCell(row, column, image, kind);
    m_upper = upper;
    m_lower = lower;
    m_value = value;
}

void CEditDoubleCell::StartEdit(const CRect& rect, CWnd* parent) {
    if (m_editable != 1 || !parent)
        return;
    // Without a document there is no unit to read an entry with: every entry would be refused,
    // or an optional one emptied.
    IModelDoc* doc = dnActiveHostDocument();
    if (!doc)
        return;
    CRect area = rect;
    // The left part of the cell is where CreateCellButtons puts the compare button, which the
    // editor must not cover.
    area.left += CCmpBtn::kWidth;
    m_editor = IsAngle() ? OpenNumberEditor<CInPlaceAngEdit>(*this, doc, area, parent)
                         : OpenNumberEditor<CInPlaceEdit>(*this, doc, area, parent);
}

CString CEditDoubleCell::GetText() {
    IModelDoc* doc = dnActiveHostDocument();
    if (IsAngle())
        return dnKvAngleUnit(doc).ValueToText(m_value.value, 1, 0);
    return dnKvLengthUnit(doc).ValueToText(m_value.value, 1, 0);
}

int CEditDoubleCell::EndEdit() {
    // Runs from OnEndEdit while the editor window still exists, since the empty test reads its
    // text. An empty entry gives m_hasValue 0 and mode 7, any other 1 and mode 3; without an
    // editor the cell counts as filled.
    const bool leftEmpty = m_editor && m_editor->GetSafeHwnd() && m_editor->GetWindowTextLength() == 0;
    m_editStage = 2;
    m_hasValue = leftEmpty ? 0 : 1;
    m_value.mode = leftEmpty ? 7 : 3;
    return 1;
}

BEGIN_TEMPLATE_MESSAGE_MAP(CInPlaceNumberEdit, Edit, Edit)
ON_WM_CREATE()
ON_WM_KEYDOWN()
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnEndEdit)
ON_MESSAGE(kShowRangeWarning, OnRangeWarning)
END_MESSAGE_MAP()

template <class Edit>
CInPlaceNumberEdit<Edit>::CInPlaceNumberEdit(int row, int column, CEditDoubleCell* cell)
    : m_cell(cell), m_row(row), m_column(column) {}

template <class Edit> int CInPlaceNumberEdit<Edit>::OnCreate(LPCREATESTRUCT create) {
    if (Edit::OnCreate(create) == -1)
        return -1;
    this->SetFont(this->GetParent()->GetFont());
    this->SetFocus();
    return 0;
}

template <class Edit> BOOL CInPlaceNumberEdit<Edit>::PreTranslateMessage(MSG* msg) {
    return DispatchEndKey(msg) || Edit::PreTranslateMessage(msg);
}

template <class Edit> void CInPlaceNumberEdit<Edit>::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key != VK_ESCAPE && key != VK_RETURN) {
        Edit::OnKeyDown(key, repeat, flags);
        return;
    }
    if (key == VK_ESCAPE)
        m_cancelled = true;
    this->SetSel(0, -1);
}

template <class Edit> void CInPlaceNumberEdit<Edit>::OnEndEdit() {
    // An accepted entry goes to the cell before EndEdit and the notice, so that a handler in the
    // parent reads the new value. A refused one leaves the cell as it was and sends no notice.
    if (this->Validate()) {
        const CString text = this->m_empty ? CString() : this->GetText();
        if (m_cell) {
            m_cell->m_value.value = this->GetValue();
            m_cell->EndEdit();
        }
        SendEndEdit(this->GetParent(), this->GetDlgCtrlID(), m_row, m_column, m_cancelled ? nullptr : &text);
    } else {
        // Posted ahead of WM_CLOSE, and posted messages keep their order, so the warning starts
        // while the editor still exists.
        this->PostMessage(kShowRangeWarning);
    }
    this->PostMessage(WM_CLOSE);
}

template <class Edit> LRESULT CInPlaceNumberEdit<Edit>::OnRangeWarning(WPARAM, LPARAM) {
    this->ShowRangeMessage();
    return 0;
}

template <class Edit> void CInPlaceNumberEdit<Edit>::PostNcDestroy() {
    // By now the cell may point to a newer editor, so the link is cleared just when it still names
    // this one.
    if (m_cell && m_cell->m_editor == this)
        m_cell->m_editor = nullptr;
    delete this;
}

// The member definitions stand in this source file, so both versions are instantiated here for
// other sources to link against.
template class CInPlaceNumberEdit<dnKvFRSLenEdit>;
template class CInPlaceNumberEdit<dnKvFRSAngEdit>;

// ---- the grid ----

BEGIN_MESSAGE_MAP(CEditableListCtrl, CListCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, OnEndLabelEdit)
END_MESSAGE_MAP()

void CEditableListCtrl::PreSubclassWindow() {
    CListCtrl::PreSubclassWindow();
    // Clipping children keeps the list from painting over its buttons and open editors.
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
}

void CEditableListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

int CEditableListCtrl::HitTestCell(CPoint point, int* column) {
    const int row = HitTest(point);
    if (column)
        *column = 0;
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return row;
    const int top = GetTopIndex();
    // One row past the full page is included, as the last visible row may be partly cut off: top
    // 0, 10 per page and 25 items test rows 0 to 10.
    const int last = std::min(top + GetCountPerPage(), GetItemCount() - 1);
    CHeaderCtrl* header = GetHeaderCtrl();
    const int columns = header ? header->GetItemCount() : 0;
    std::vector<int> order(static_cast<size_t>(std::max(columns, 0)));
    // The array maps screen position to column index; if it cannot be read, the columns are taken
    // in index order.
    if (columns > 0 && !GetColumnOrderArray(order.data(), columns))
        for (int i = 0; i < columns; ++i)
            order[static_cast<size_t>(i)] = i;
    for (int item = top; item <= last; ++item) {
        CRect bounds;
        GetItemRect(item, &bounds, LVIR_BOUNDS);
        if (!bounds.PtInRect(point))
            continue;
        int left = bounds.left;
        for (int i = 0; i < columns; ++i) {
            const int width = GetColumnWidth(order[static_cast<size_t>(i)]);
            // A border belongs to the column on its left, which is tested first: with widths 60
            // and 80 from 0, x = 60 hits the first and 61 the second.
            if (point.x >= left && point.x <= left + width) {
                if (column)
                    *column = order[static_cast<size_t>(i)];
                return item;
            }
            left += width;
        }
    }
    return -1;
}

CRect CEditableListCtrl::GetCellRect(int row, int column) {
    CHeaderCtrl* header = GetHeaderCtrl();
    const int columns = header ? header->GetItemCount() : 0;
    // EnsureVisible scrolls the row into view, so asking for a rectangle can move the list. A
    // failed scroll, a column out of range or one narrower than 10 pixels gives an empty
    // rectangle.
    if (!EnsureVisible(row, TRUE) || column < 0 || column >= columns ||
        GetColumnWidth(column) < kMinimumCellWidth)
        return CRect();
    CRect bounds;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    int x = bounds.left;
    for (int i = 0; i < column; ++i)
        x += GetColumnWidth(i);
    CRect client;
    GetClientRect(&client);
    CRect cell;
    cell.left = x;
    // A column that starts outside the client area is brought in by scrolling: x = 500 in a client
    // 300 wide asks for a scroll by 500, and the cell then starts at 0.
    if (x < 0 || x > client.right) {
        Scroll(CSize(x, 0));
        cell.left = 0;
    }
    cell.right = std::min<LONG>(cell.left + GetColumnWidth(column), client.right);
    cell.top = bounds.top;
    cell.bottom = bounds.bottom;
    return cell;
}

void CEditableListCtrl::CreateCellButtons() {
    if (!m_table || !m_table->m_rows || m_table->m_rowCount <= 0 || !m_table->m_rows[0])
        return;
    // The first row sets the column count, and each row's own count still bounds the access, so
    // shorter rows are not overrun.
    const int cellCount = m_table->m_rows[0]->m_count;
    for (int row = 0; row < m_table->m_rowCount; ++row) {
        CRowInfo* info = m_table->m_rows[row];
        for (int i = 0; info && i < cellCount && i < info->m_count; ++i) {
            CCellInfo* cell = info->m_cells[i];
            if (!cell || cell->m_kind != 1 || !cell->m_button)
                continue;
            CRect rect = GetCellRect(row, i);
            rect.right = rect.left + CCmpBtn::kWidth;
            cell->m_button->Create(CompareText(), WS_CHILD | WS_VISIBLE, rect, this, CCmpBtn::kControlId);
            dnShowCompareState(cell->m_button->GetSafeHwnd(), cell->m_button->m_state);
        }
    }
}

BOOL CEditableListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
    // Columns keep their widths: no dragging, no double-click fitting.
    if (code == HDN_BEGINTRACKW || code == HDN_BEGINTRACKA || code == HDN_DIVIDERDBLCLICKW) {
        *result = 1;
        // The header is a child of the list, so its notices arrive here; the non-zero result
        // refuses the drag.
        return TRUE;
    }
    return CListCtrl::OnNotify(wParam, lParam, result);
}

void CEditableListCtrl::OnLButtonDown(UINT flags, CPoint point) {
    // The base call comes first because the list takes the focus on a click. Here that ends an
    // edit still open; after StartEdit it would take the focus from the new editor.
    CListCtrl::OnLButtonDown(flags, point);
    int column = 0;
    const int row = HitTestCell(point, &column);
    if (row < 0 || !(GetStyle() & LVS_EDITLABELS) || !m_table || row >= m_table->m_rowCount)
        return;
    CRowInfo* info = m_table->m_rows[row];
    if (!info || column >= info->m_count || !info->m_cells[column])
        return;
    const CRect rect = GetCellRect(row, column);
    info->m_cells[column]->StartEdit(rect, this);
}

void CEditableListCtrl::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    // Taking the focus ends an open edit before its cell moves. The full repaint then renews the
    // grid lines, which OnPaint adds after the control has drawn itself.
    if (GetFocus() != this)
        SetFocus();
    Invalidate(TRUE);
    CListCtrl::OnHScroll(code, position, bar);
}

void CEditableListCtrl::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
    if (GetFocus() != this)
        SetFocus();
    Invalidate(TRUE);
    CListCtrl::OnVScroll(code, position, bar);
}

void CEditableListCtrl::OnBeginLabelEdit(NMHDR* header, LRESULT* result) {
    // The list's own label editing is refused: cells have their editors.
    *result = reinterpret_cast<NMLVDISPINFOW*>(header)->item.iSubItem == 0 ? TRUE : FALSE;
}

// Receives the notice of SendEndEdit when the parent reflects it, as MFC parents do. Null text
// means a cancelled edit and leaves the item as it was; the cell states are updated in both cases.
void CEditableListCtrl::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    const LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
    if (item.pszText)
        SetItemText(item.iItem, item.iSubItem, item.pszText);
    *result = 0;
    if (m_table)
        m_table->UpdateCellStates();
}

void CEditableListCtrl::OnPaint() {
    // The control paints itself first and validates the area; the lines then go on top through a
    // client device context.
    Default();
    dnGrid::PaintLinesAndRegion(*this, m_table ? m_table->m_rowCount : 0);
}

void dnGrid::PaintLinesAndRegion(CListCtrl& list, int rows) {
    if ((list.GetStyle() & LVS_TYPEMASK) == LVS_REPORT) {
        CClientDC dc(&list);
        CRect client;
        list.GetClientRect(&client);
        CHeaderCtrl* header = list.GetHeaderCtrl();
        CRect headerRect;
        if (header)
            header->GetWindowRect(&headerRect);
        const int headerBottom = header ? headerRect.Height() : 0;
        CRect last;
        const int bottom =
            rows > 0 && list.GetItemRect(rows - 1, &last, LVIR_BOUNDS) ? last.bottom : headerBottom;
        // The lines follow the horizontal scroll: position 30 and widths 100 and 80 put them at x
        // = 70 and 150.
        int x = -list.GetScrollPos(SB_HORZ);
        const int columns = header ? header->GetItemCount() : 0;
        for (int i = 0; i < columns; ++i) {
            x += list.GetColumnWidth(i);
            if (x >= client.right)
                break;
            dc.MoveTo(x, headerBottom);
            dc.LineTo(x, bottom);
        }
        CRect first;
        if (list.GetItemRect(0, &first, LVIR_BOUNDS)) {
            const int height = first.Height();
            const int perPage = list.GetCountPerPage();
            for (int i = 1; i <= rows && i <= perPage; ++i) {
                dc.MoveTo(0, headerBottom + i * height);
                dc.LineTo(client.right, headerBottom + i * height);
            }
        }
    }
    // Siblings lying over the list stay visible: their areas are cut out of its region.
    CRect client;
    list.GetClientRect(&client);
    client.InflateRect(kRegionMargin, kRegionMargin);
    CRgn region;
    region.CreateRectRgnIndirect(&client);
    CRect own;
    list.GetWindowRect(&own);
    int taken = 0;
    for (CWnd* sibling = list.GetParent() ? list.GetParent()->GetWindow(GW_CHILD) : nullptr;
         sibling && taken < kMaxSiblings; sibling = sibling->GetWindow(GW_HWNDNEXT), ++taken) {
        if (sibling->GetSafeHwnd() == list.GetSafeHwnd() || !sibling->IsWindowVisible())
            continue;
        CRect area;
        sibling->GetWindowRect(&area);
        // A sibling counts as lying over the list if its centre is within the list's window; one
        // that just overlaps an edge is left out.
        if (!own.PtInRect(area.CenterPoint()))
            continue;
        sibling->GetClientRect(&area);
        sibling->ClientToScreen(&area);
        list.ScreenToClient(&area);
        CRgn cut;
        cut.CreateRectRgnIndirect(&area);
        region.CombineRgn(&region, &cut, RGN_DIFF);
    }
    if (!list.IsWindowVisible())
        return;
    CRgn current;
    // GetWindowRgn needs an existing region to fill, hence the empty one. The comparison stops a
    // loop: setting a region with redraw causes another paint, which would set it again.
    current.CreateRectRgn(0, 0, 0, 0);
    if (list.GetWindowRgn(current) != ERROR && current.EqualRgn(&region))
        return;
    if (list.SetWindowRgn(region, TRUE))
        region.Detach(); // the window owns it now
}

// ---- the list with six compare buttons ----

BEGIN_MESSAGE_MAP(ListOverlap, CListCtrl)
ON_WM_PAINT()
END_MESSAGE_MAP()

void ListOverlap::CreateButtons(int create) {
    if (create != 1)
        return;
    CRect rect;
    // Needs at least one item, as the first row's rectangle gives position and height. Each
    // further button lies one row lower, for example at 20, 37 and 54 with rows of 17.
    if (!GetItemRect(0, &rect, LVIR_BOUNDS))
        return;
    rect.right = rect.left + CCmpBtn::kWidth;
    const int height = rect.Height();
    for (CCmpBtn& button : m_buttons) {
        button.Create(CompareText(), WS_CHILD | WS_VISIBLE, rect, this, CCmpBtn::kControlId);
        dnShowCompareState(button.GetSafeHwnd(), button.m_state);
        rect.OffsetRect(0, height);
    }
}

void ListOverlap::OnPaint() {
    Default();
    dnGrid::PaintLinesAndRegion(*this, GetItemCount());
}

// ---- the coloured tab control ----

IMPLEMENT_DYNAMIC(CTabCtrlInPropertySheet, CTabCtrl)

BEGIN_MESSAGE_MAP(CTabCtrlInPropertySheet, CTabCtrl)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CTabCtrlInPropertySheet::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(&client, m_background);
    // The fill replaces the default erase, and TRUE tells the system that the background is done.
    return TRUE;
}

void CTabCtrlInPropertySheet::DrawItem(LPDRAWITEMSTRUCT item) {
    if (static_cast<int>(item->itemID) < 0)
        return;
    wchar_t text[64] = {};
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = text;
    // One character less than the buffer, whose last element stays zero, so a longer label is cut
    // but still terminated.
    tab.cchTextMax = 63;
    SendMessage(TCM_GETITEMW, item->itemID, reinterpret_cast<LPARAM>(&tab));
    CDC* dc = CDC::FromHandle(item->hDC);
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    CRect rect = item->rcItem;
    const UINT vertical = (item->itemState & ODS_SELECTED) ? DT_VCENTER : DT_BOTTOM;
    dc->DrawText(CString(text), &rect, DT_CENTER | vertical | DT_SINGLELINE);
    dc->RestoreDC(saved);
}
