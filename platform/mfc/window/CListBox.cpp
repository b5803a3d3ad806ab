/*
 * Implements the list box as a window procedure over per-window state, with CListBox methods that
 * turn calls into LB_* messages for it. ListBoxProc looks up the window, fetches its ListBoxData
 * and edits the items, the selection bits and the current index together, so they have to stay in
 * step. Painting and clicking share one fixed row height and the first visible row, so drawn rows
 * and hit rows agree. The same procedure serves a combo box's drop-down list, whose owner-draw
 * requests and selection notices go out through the combo. Sending a message can run owner code
 * that destroys the window, so the helpers look the window up again before using its state
 * afterwards.
 */
#include "platform/mfc/window/CListBox.h"

#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/ItemList.h"

#include "platform/gdi/Drawing.h"
#include "platform/win32/SystemInfo.h"

#include <algorithm>

KV_PLATFORM_CLASS(CListBox, CWnd)

namespace kv::wnd {
namespace {

// State kept for one list box window. The selected bit in the items and the current index are
// separate records: single-selection code has to write both, while a multiple-selection list uses
// current as its caret.
struct ListBoxData : ControlData {
    ItemList list;
    int current = LB_ERR; // single selection, or the caret of a multiple-selection list
    // Index of the first row shown. ItemRect and ItemAt both count from it, so scrolling changes
    // this number and leaves the items alone.
    int top = 0;
    // One height in pixels shared by the rows. Zero is possible through LB_SETITEMHEIGHT, and
    // ItemAt tests for it before dividing.
    int itemHeight = 13;
    int horizontalExtent = 0;
};

// Either style counts as multiple selection here. The two differ in ClickItem, where
// LBS_MULTIPLESEL toggles a row and LBS_EXTENDEDSEL alone sets it.
bool IsMulti(const Window& window) {
    return (window.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

bool IsOwnerDraw(const Window& window) {
    return (window.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

/// The drop-down list of a combo box: it draws, colours and reports through its combo.
bool IsComboList(HWND hwnd) {
    return IsClass(hwnd, L"ComboLBox");
}

// Client rectangle of a row, spanning the full client width. With top 2 and height 13, item 5
// covers y 39 to 52. Rows above the first visible one get negative coordinates, and the index is
// not checked here.
CRect ItemRect(HWND hwnd, const ListBoxData& data, int index) {
    CRect client;
    ::GetClientRect(hwnd, &client);
    const int top = (index - data.top) * data.itemHeight;
    return CRect(0, top, client.right, top + data.itemHeight);
}

/// Asks the owner to draw one item: the parent for a list box, the combo's parent (as if the
/// combo asked) for a drop-down list.
void DrawListItem(HWND hwnd, int index, UINT action, HDC dc) {
    Window* window = Find(hwnd);
    if (!window)
        return;
    ListBoxData& data = ControlState<ListBoxData>(*window);
    DRAWITEMSTRUCT item{};
    const bool comboList = IsComboList(hwnd);
    // For a drop-down list the combo stands in as the sender, so the control id, the window handle
    // and the receiving parent are the combo's, while the rectangle, item data and state still
    // come from the list.
    HWND sender = comboList ? window->parent : hwnd;
    Window* senderWindow = Find(sender);
    if (!senderWindow || !senderWindow->parent)
        return;
    item.CtlType = comboList ? ODT_COMBOBOX : ODT_LISTBOX;
    item.CtlID = static_cast<UINT>(senderWindow->id);
    item.itemID = static_cast<UINT>(index);
    item.itemAction = action;
    // An index outside the list still sends the request, with item data 0 and no selected state.
    if (data.list.Valid(index)) {
        const ListItem& entry = data.list.items[static_cast<size_t>(index)];
        item.itemData = entry.data;
        if (entry.selected)
            item.itemState |= ODS_SELECTED;
    }
    // The focus mark needs both the current index and real keyboard focus, which is why the focus
    // messages redraw this row when focus moves.
    if (index == data.current && ::GetFocus() == hwnd)
        item.itemState |= ODS_FOCUS;
    if (window->style & WS_DISABLED)
        item.itemState |= ODS_DISABLED;
    item.hwndItem = sender;
    item.hDC = dc;
    item.rcItem = ItemRect(hwnd, data, index);
    SendMessageW(senderWindow->parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID),
                 reinterpret_cast<LPARAM>(&item));
}

// Paints the background, then the rows from the first visible one down to the bottom edge.
// BeginPaint and EndPaint must stay paired, so once painting has begun the early exits leave the
// loop rather than the function.
void PaintList(HWND hwnd) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    if (!dc)
        return;
    Window* window = Find(hwnd);
    const HWND colourOwner = window && window->parent ? window->parent : nullptr;
    // The parent may supply the background brush and set text colours on this device context
    // before rows are drawn. The brush is used without being deleted, since it belongs to the
    // parent; a null answer falls back to the system window colour.
    HBRUSH brush = colourOwner ? reinterpret_cast<HBRUSH>(SendMessageW(colourOwner, WM_CTLCOLORLISTBOX,
                                                                       reinterpret_cast<WPARAM>(dc),
                                                                       reinterpret_cast<LPARAM>(hwnd)))
                               : nullptr;
    CRect client;
    ::GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
    // The colour request ran parent code, so the window is looked up again before its state is
    // read.
    if ((window = Find(hwnd)) != nullptr) {
        const ListBoxData& data = ControlState<ListBoxData>(*window);
        const int count = data.list.Count();
        const bool ownerDraw = IsOwnerDraw(*window);
        for (int i = data.top; i < count; ++i) {
            if (ItemRect(hwnd, data, i).top >= client.bottom)
                break;
            if (ownerDraw) {
                DrawListItem(hwnd, i, ODA_DRAWENTIRE, dc);
                // The owner's drawing code may have destroyed the list. Leaving the loop here
                // keeps the next pass from reading freed state, and EndPaint still runs.
                if (!Find(hwnd))
                    break;
                continue;
            }
            const CRect rect = ItemRect(hwnd, data, i);
            const std::wstring& text = data.list.items[static_cast<size_t>(i)].text;
            TextOutW(dc, rect.left + 2, rect.top, text.c_str(), static_cast<int>(text.size()));
        }
    }
    EndPaint(hwnd, &paint);
}

/// The item under a point of the client area, or -1.
int ItemAt(const ListBoxData& data, POINT point) {
    // Integer division rounds toward zero, so a y of -5 would otherwise land on the first visible
    // row. The height test prevents a division by zero.
    if (point.y < 0 || data.itemHeight <= 0)
        return -1;
    // With top 2 and height 13, y 40 gives 2 + 3 = item 5, matching the rectangle ItemRect returns
    // for it.
    const int index = data.top + point.y / data.itemHeight;
    return data.list.Valid(index) ? index : -1;
}

/// What a click does: selects the item under the point and tells the owner.
void ClickItem(HWND hwnd, POINT point) {
    Window* window = Find(hwnd);
    if (!window)
        return;
    ListBoxData& data = ControlState<ListBoxData>(*window);
    const int index = ItemAt(data, point);
    const bool comboList = IsComboList(hwnd);
    // A drop-down list does not take the focus on a click. For an ordinary list SetFocus sends
    // messages first, hence the second lookup before the state is touched.
    if (!comboList)
        ::SetFocus(hwnd);
    if (index < 0 || !Find(hwnd))
        return;
    if (IsMulti(*window)) {
        ListItem& item = data.list.items[static_cast<size_t>(index)];
        // LBS_MULTIPLESEL flips the clicked row; without it the row is set and the other rows keep
        // their bits. In both cases the caret moves to the clicked row.
        item.selected = (window->style & LBS_MULTIPLESEL) ? !item.selected : true;
        data.current = index;
    } else {
        // Single selection clears every bit before setting one, so at most one row stays marked.
        for (ListItem& item : data.list.items)
            item.selected = false;
        data.list.items[static_cast<size_t>(index)].selected = true;
        data.current = index;
    }
    window->dirty = true;
    // Sent last, after bits, index and dirty flag are updated, so an owner that queries the list
    // inside LBN_SELCHANGE sees the new selection.
    if ((window->style & LBS_NOTIFY) || comboList)
        NotifyParent(hwnd, LBN_SELCHANGE);
}

/// A drop-down list's button release: the combo takes the list's selection and closes it.
void CloseComboList(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window)
        return;
    HWND combo = window->parent;
    const LRESULT chosen = SendMessageW(hwnd, LB_GETCURSEL, 0, 0);
    const LRESULT before = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    // Clicking the row the combo already shows sends no CBN_SELCHANGE. With nothing chosen the
    // result is negative and the combo keeps its selection, but the list still closes below.
    if (chosen >= 0 && chosen != before) {
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
        NotifyParent(combo, CBN_SELCHANGE);
    }
    // The CBN_SELCHANGE handler may have destroyed the combo, so it is tested before the closing
    // notices.
    if (IsWindow(combo)) {
        NotifyParent(combo, CBN_SELENDOK);
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
}

} // namespace

// Handles the LB_* messages and the window messages of a list box. It returns 0 for an unknown
// window, and messages it does not handle go to DefWindowProcW.
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    ListBoxData& data = ControlState<ListBoxData>(*window);
    // For other messages lParam is a number or a pointer to something else, so it may be read as a
    // string just for these five. A null pointer becomes empty text.
    const bool textArgument = message == LB_ADDSTRING || message == LB_INSERTSTRING ||
                              message == LB_FINDSTRING || message == LB_FINDSTRINGEXACT ||
                              message == LB_SELECTSTRING;
    const std::wstring text = (textArgument && lParam) ? reinterpret_cast<LPCWSTR>(lParam) : L"";
    // The cast through intptr_t keeps the sign, so a wParam made from -1 arrives as -1 rather than
    // a large positive index.
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    auto& items = data.list.items;
    switch (message) {
    case LB_ADDSTRING: {
        const int at = data.list.Add(text, (window->style & LBS_SORT) != 0);
        // An item placed at or before the current one pushes it down: with current 3, adding at 1
        // or 3 makes it 4, and adding at 4 leaves it. LB_ERR is negative and stays put.
        if (data.current >= at)
            ++data.current;
        return at;
    }
    case LB_INSERTSTRING: {
        const int at = data.list.Insert(index, text);
        if (at >= 0 && data.current >= at)
            ++data.current;
        return at < 0 ? LB_ERR : at;
    }
    case LB_DELETESTRING: {
        const int left = data.list.Delete(index);
        if (left < 0)
            return LB_ERR;
        // Deleting the current row leaves nothing current. Deleting an earlier one shifts it: with
        // current 3, removing item 1 gives 2.
        if (data.current == index)
            data.current = LB_ERR;
        else if (data.current > index)
            --data.current;
        return left;
    }
    case LB_RESETCONTENT:
        items.clear();
        data.current = LB_ERR;
        data.top = 0;
        return 0;
    case LB_GETCOUNT:
        return data.list.Count();
    case LB_GETCURSEL:
        // A multiple-selection list answers with its caret, or 0 when the caret is not on an item,
        // so 0 there does not prove that a row exists.
        if (IsMulti(*window))
            return data.list.Valid(data.current) ? data.current : 0;
        return data.current;
    case LB_SETCURSEL:
        if (IsMulti(*window))
            return LB_ERR;
        window->dirty = true;
        for (ListItem& item : items)
            item.selected = false;
        // An invalid index such as -1 is the way to clear the selection. The bits are already
        // cleared by now, and the LB_ERR returned is the normal answer to that request.
        if (!data.list.Valid(index)) {
            data.current = LB_ERR;
            return LB_ERR;
        }
        data.current = index;
        items[static_cast<size_t>(index)].selected = true;
        return index;
    case LB_SETSEL: {
        if (!IsMulti(*window))
            return LB_ERR;
        const int target = static_cast<int>(lParam);
        // Target -1 applies the state to every row and leaves the caret where it was.
        if (target == -1) {
            for (ListItem& item : items)
                item.selected = wParam != 0;
            return 0;
        }
        if (!data.list.Valid(target))
            return LB_ERR;
        items[static_cast<size_t>(target)].selected = wParam != 0;
        data.current = target;
        return 0;
    }
    case LB_GETSEL:
        return data.list.Valid(index) ? (items[static_cast<size_t>(index)].selected ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
        if (!IsMulti(*window))
            return LB_ERR;
        return std::count_if(items.begin(), items.end(), [](const ListItem& item) { return item.selected; });
    case LB_GETSELITEMS: {
        if (!IsMulti(*window))
            return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        int count = 0;
        // Here wParam is the capacity of the output array, not an item index; copying stops at
        // that many entries and the count written is returned.
        for (int i = 0; i < data.list.Count() && count < index; ++i)
            if (items[static_cast<size_t>(i)].selected)
                out[count++] = i;
        return count;
    }
    case LB_GETTEXT: {
        if (!data.list.Valid(index) || !lParam)
            return LB_ERR;
        const std::wstring& item = items[static_cast<size_t>(index)].text;
        LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
        // No buffer size travels with LB_GETTEXT, so the caller must provide room for
        // LB_GETTEXTLEN characters plus the terminator.
        std::copy(item.begin(), item.end(), buffer);
        buffer[item.size()] = L'\0';
        return static_cast<LRESULT>(item.size());
    }
    case LB_GETTEXTLEN:
        return data.list.Valid(index) ? static_cast<LRESULT>(items[static_cast<size_t>(index)].text.size())
                                      : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return data.list.Find(index, text, message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        const int found = data.list.Find(index, text, false);
        if (found < 0)
            return LB_ERR;
        // Reuses the two selection messages so bits and caret follow the same rules. LB_SETSEL
        // takes the state in wParam and the item in lParam, while LB_SETCURSEL takes the item in
        // wParam, hence the swapped arguments. The found index is returned in both modes.
        return ListBoxProc(hwnd, IsMulti(*window) ? LB_SETSEL : LB_SETCURSEL, IsMulti(*window) ? TRUE : found,
                           found) == LB_ERR
                   ? LB_ERR
                   : found;
    }
    case LB_GETITEMDATA:
        return data.list.Valid(index) ? static_cast<LRESULT>(items[static_cast<size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!data.list.Valid(index))
            return LB_ERR;
        items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        return 0;
    case LB_GETTOPINDEX:
        return data.top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted even for an empty list, so resetting the scroll position succeeds
        // there.
        if (!data.list.Valid(index) && index != 0)
            return LB_ERR;
        data.top = index;
        return 0;
    case LB_SETITEMHEIGHT:
        data.itemHeight = LOWORD(lParam);
        return 0;
    case LB_GETITEMHEIGHT:
        return data.itemHeight;
    case LB_GETITEMRECT: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !data.list.Valid(index))
            return LB_ERR;
        *rect = ItemRect(hwnd, data, index);
        return 0;
    }
    case LB_ITEMFROMPOINT: {
        const int item = ItemAt(data, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // A miss is reported with 1 in the high word and the item count in the low word, so
        // callers must check the high word before using the low one as an index.
        return item >= 0 ? item : MAKELONG(data.list.Count(), 1);
    }
    case LB_GETCARETINDEX:
        return data.current;
    case WM_PAINT:
        PaintList(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
        ClickItem(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        if (IsComboList(hwnd))
            CloseComboList(hwnd);
        return 0;
    case LB_SETHORIZONTALEXTENT:
        data.horizontalExtent = index;
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return data.horizontalExtent;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Redraws the current row so the owner can add or remove its focus mark. That request may
        // destroy the window, so it is looked up again before the notice.
        if (IsOwnerDraw(*window) && data.list.Valid(data.current)) {
            HDC dc = GetDC(hwnd);
            DrawListItem(hwnd, data.current, ODA_FOCUS, dc);
            ReleaseDC(hwnd, dc);
        }
        if ((window = Find(hwnd)) != nullptr && (window->style & LBS_NOTIFY))
            NotifyParent(hwnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"ListBox", nullptr, style, rect, parent, id);
}
int CListBox::AddString(LPCWSTR text) {
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CListBox::InsertString(int index, LPCWSTR text) {
    return static_cast<int>(
        SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CListBox::DeleteString(UINT index) {
    return static_cast<int>(SendMessage(LB_DELETESTRING, index));
}
void CListBox::ResetContent() {
    SendMessage(LB_RESETCONTENT);
}
int CListBox::GetCount() const {
    return static_cast<int>(SendMessage(LB_GETCOUNT));
}
int CListBox::GetCurSel() const {
    return static_cast<int>(SendMessage(LB_GETCURSEL));
}
int CListBox::SetCurSel(int index) {
    return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
}
int CListBox::GetSel(int index) const {
    return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index)));
}
int CListBox::SetSel(int index, BOOL select) {
    return static_cast<int>(SendMessage(LB_SETSEL, select, index));
}
int CListBox::GetSelCount() const {
    return static_cast<int>(SendMessage(LB_GETSELCOUNT));
}
int CListBox::GetSelItems(int maxItems, int* items) const {
    return static_cast<int>(
        SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(maxItems), reinterpret_cast<LPARAM>(items)));
}
int CListBox::GetText(int index, LPWSTR buffer) const {
    return static_cast<int>(
        SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
// Asks for the length first, sizes a buffer with one extra character for the terminator, then
// trims it. An invalid index yields an empty string.
void CListBox::GetText(int index, CString& text) const {
    const int length = GetTextLen(index);
    if (length < 0) {
        text.Empty();
        return;
    }
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    GetText(index, buffer.data());
    buffer.resize(static_cast<size_t>(length));
    text = buffer.c_str();
}
int CListBox::GetTextLen(int index) const {
    return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
}
int CListBox::FindString(int startAfter, LPCWSTR text) const {
    return static_cast<int>(
        SendMessage(LB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::FindStringExact(int startAfter, LPCWSTR text) const {
    return static_cast<int>(
        SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::SelectString(int startAfter, LPCWSTR text) {
    return static_cast<int>(
        SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
// An invalid index returns LB_ERR converted to DWORD_PTR, which looks the same as a stored value
// of -1.
DWORD_PTR CListBox::GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(
        SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
// For an invalid index the pointer is the converted LB_ERR, not null, so a null test does not
// detect a bad index.
void* CListBox::GetItemDataPtr(int index) const {
    return reinterpret_cast<void*>(GetItemData(index));
}
int CListBox::SetItemDataPtr(int index, void* data) {
    return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
int CListBox::GetTopIndex() const {
    return static_cast<int>(SendMessage(LB_GETTOPINDEX));
}
int CListBox::SetTopIndex(int index) {
    return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
}
// The index is passed along, but the window procedure keeps one height for the whole list and does
// not read it.
int CListBox::GetItemHeight(int index) const {
    return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}
int CListBox::SetItemHeight(int index, UINT height) {
    return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0)));
}
void CListBox::SetHorizontalExtent(int extent) {
    SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent));
}
int CListBox::GetHorizontalExtent() const {
    return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT));
}

int CListBox::GetItemRect(int index, LPRECT rect) const {
    return static_cast<int>(
        SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Receives owner-draw requests the parent reflects back and hands them to the virtual methods.
// TRUE marks the message as handled; anything else goes to the base class.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (DRAWITEMSTRUCT* item = kv::wnd::ReflectedDrawItem(message, lParam)) {
        DrawItem(item);
        return TRUE;
    }
    if (MEASUREITEMSTRUCT* item = kv::wnd::ReflectedMeasureItem(message, lParam)) {
        MeasureItem(item);
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}
