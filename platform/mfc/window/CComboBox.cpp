/*
 * Implements the combo box as a window procedure over a ComboData kept with each window, and
 * CComboBox as a thin layer that sends CB_ messages to it. Items live in the combo itself; the
 * drop-down is a separate child list box, refilled from them whenever it opens. Measuring and
 * drawing are requested from the parent, and OnChildNotify turns the reflected requests into
 * virtual calls. A message to the parent can run code that destroys the combo, so helpers look the
 * window up again before they touch its state.
 */
#include "platform/mfc/window/CComboBox.h"

#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/ItemList.h"

#include "platform/gdi/Drawing.h"

#include <algorithm>

KV_PLATFORM_CLASS(CComboBox, CWnd)

namespace kv::wnd {
namespace {

// State of one combo. The selection is either CB_ERR or an index into the list, so each insertion
// and deletion has to adjust it.
struct ComboData : ControlData {
    ItemList list;
    int current = CB_ERR;
    // Zero means no width was set, and CB_GETDROPPEDWIDTH then answers the window's own width.
    int droppedWidth = 0;
    int itemHeight = 13;
    int fieldHeight = 15;
    int horizontalExtent = 0;
    UINT limit = 0;
    // Tracks the open state on its own; the list window may exist while hidden.
    bool dropped = false;
    HWND dropList = nullptr; ///< the drop-down list, made when first needed
};

constexpr int kDropListId = 1000;

bool IsOwnerDrawCombo(const Window& window) {
    return (window.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

/// Asks the owner for the height of the selection field (-1) or of an item.
void MeasureItem(HWND hwnd, int index) {
    Window* window = Find(hwnd);
    if (!window || !window->parent || !IsOwnerDrawCombo(*window))
        return;
    ComboData& data = ControlState<ComboData>(*window);
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_COMBOBOX;
    measure.CtlID = static_cast<UINT>(window->id);
    // The field's index -1 becomes the largest UINT here, which is how the owner tells the field
    // from an item.
    measure.itemID = static_cast<UINT>(index);
    // The present height goes in as the starting value, so an owner that leaves the structure
    // alone changes nothing.
    measure.itemHeight = static_cast<UINT>(index < 0 ? data.fieldHeight : data.itemHeight);
    if (data.list.Valid(index))
        measure.itemData = data.list.items[static_cast<size_t>(index)].data;
    SendMessageW(window->parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // The owner's handler may have destroyed the combo, so the earlier pointer and reference are
    // not used past the send.
    if (Window* still = Find(hwnd)) {
        // One height serves every item of the list.
        ComboData& now = ControlState<ComboData>(*still);
        (index < 0 ? now.fieldHeight : now.itemHeight) = static_cast<int>(measure.itemHeight);
    }
}

/// The drop-down list window, a child list box that reports to the combo.
HWND DropList(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window)
        return nullptr;
    // A list made earlier is reused as long as its window exists; a null or dead handle leads to a
    // new one.
    if (HWND list = ControlState<ComboData>(*window).dropList; IsWindow(list))
        return list;
    // No WS_VISIBLE, so the list starts hidden, and no LBS_SORT, so it keeps the order of the
    // combo's items.
    DWORD style = WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    if (window->style & CBS_OWNERDRAWFIXED)
        style |= LBS_OWNERDRAWFIXED;
    if (window->style & CBS_OWNERDRAWVARIABLE)
        style |= LBS_OWNERDRAWVARIABLE;
    if (window->style & CBS_HASSTRINGS)
        style |= LBS_HASSTRINGS;
    CRect client;
    ::GetClientRect(hwnd, &client);
    // The list starts at the bottom edge of the client area and takes its full width. Being a
    // child of the combo, it sends its notifications and colour requests there.
    HWND list =
        CreateWindowExW(0, L"ComboLBox", nullptr, style, 0, client.bottom, client.Width(), 100, hwnd,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(kDropListId)), nullptr, nullptr);
    // Creating a window sends messages too, so the combo is looked up afresh before the handle is
    // stored.
    if (Window* still = Find(hwnd))
        ControlState<ComboData>(*still).dropList = list;
    return list;
}

/// Opens the list: the owner hears CBN_DROPDOWN first, then the list shows the items and asks
/// the combo for its colours.
void OpenDropList(HWND hwnd) {
    // The owner may fill the combo while handling this notification, so the items are read only
    // afterwards.
    NotifyParent(hwnd, CBN_DROPDOWN);
    HWND list = DropList(hwnd);
    Window* window = Find(hwnd);
    if (!list || !window)
        return;
    // A full copy, because the messages below can run other code that changes or destroys the
    // combo while the loop walks the items.
    const ComboData data = ControlState<ComboData>(*window);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const ListItem& item : data.list.items) {
        // The item data is set at the index the list answers. As the list does not sort, the
        // positions match and the selection index below fits both.
        const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(item.data));
    }
    // One height stands for all rows, so it is set through row 0 only.
    SendMessageW(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(data.itemHeight, 0));
    // A selection of CB_ERR is passed on as -1, which leaves the list with no row selected.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(data.current), 0);
    // Shown without activation, so the focus stays on the combo; losing it would close the list
    // again through WM_KILLFOCUS.
    ShowWindow(list, SW_SHOWNA);
    // The DC serves only this colour request. The window procedure hands it on to the combo's
    // parent, and the brush that comes back is not used here.
    HDC dc = GetDC(list);
    SendMessageW(hwnd, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list));
    ReleaseDC(list, dc);
}

// Lets the owner draw the selection field of an owner-drawn combo. For other styles it just begins
// and ends the paint, which still validates the area so that WM_PAINT does not keep coming.
void PaintField(HWND hwnd) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    if (!dc)
        return;
    Window* window = Find(hwnd);
    if (window && window->parent && IsOwnerDrawCombo(*window)) {
        const ComboData& data = ControlState<ComboData>(*window);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = static_cast<UINT>(window->id);
        // With nothing selected the id is CB_ERR as a UINT and the item data stays 0; the owner is
        // still asked, so that it can draw an empty field.
        item.itemID = static_cast<UINT>(data.current);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ODS_COMBOBOXEDIT | (::GetFocus() == hwnd ? ODS_FOCUS : 0u) |
                         ((window->style & WS_DISABLED) ? ODS_DISABLED : 0u);
        item.hwndItem = hwnd;
        item.hDC = dc;
        ::GetClientRect(hwnd, &item.rcItem);
        if (data.list.Valid(data.current))
            item.itemData = data.list.items[static_cast<size_t>(data.current)].data;
        // Neither the window pointer nor the data is used after this send, since the owner may
        // destroy the combo in it.
        SendMessageW(window->parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }
    EndPaint(hwnd, &paint);
}

// The low two bits hold the combo type as a number, not as flags: CBS_DROPDOWNLIST is 3 and shares
// bits with CBS_SIMPLE (1) and CBS_DROPDOWN (2), so both bits must be compared.
bool IsDropDownList(const Window& window) {
    return (window.style & 3u) == CBS_DROPDOWNLIST;
}

// Copies the selected item's text into the window text, or empties it without a selection. It
// writes the member directly; a WM_SETTEXT would search the items again for a drop-down list.
void ShowSelection(Window& window, const ComboData& data) {
    window.text =
        data.list.Valid(data.current) ? data.list.items[static_cast<size_t>(data.current)].text : L"";
}

} // namespace

// Answers the messages of the "ComboBox" class. Cases that call the owner do so last or look the
// window up again, because the references taken at the top die with the window.
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    ComboData& data = ControlState<ComboData>(*window);
    // lParam is read as a string only for the messages that carry one; in others it is a number, a
    // structure or an output buffer. A null pointer counts as the empty string.
    const std::wstring text =
        (lParam && (message == CB_ADDSTRING || message == CB_INSERTSTRING || message == CB_FINDSTRING ||
                    message == CB_FINDSTRINGEXACT || message == CB_SELECTSTRING))
            ? reinterpret_cast<LPCWSTR>(lParam)
            : L"";
    // The signed step turns a WPARAM made from -1 back into -1, which stands for no selection, a
    // search from the start, or the selection field, depending on the message.
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (message) {
    case CB_ADDSTRING: {
        const int at = data.list.Add(text, (window->style & CBS_SORT) != 0);
        // Keeps the same item selected when one lands at or before it: with selection 2 and a new
        // item at 1 the selection becomes 3. CB_ERR is below every position and stays.
        if (data.current >= at)
            ++data.current;
        // Items are measured one by one only for the variable style; the fixed style was measured
        // at creation. The position is a local, so it can be returned whatever the owner did.
        if (window->style & CBS_OWNERDRAWVARIABLE)
            MeasureItem(hwnd, at);
        return at;
    }
    case CB_INSERTSTRING: {
        const int at = data.list.Insert(index, text);
        // A refused insertion answers a negative position, which must not move the selection or
        // ask for a measurement.
        if (at >= 0 && data.current >= at)
            ++data.current;
        if (at >= 0 && (window->style & CBS_OWNERDRAWVARIABLE))
            MeasureItem(hwnd, at);
        return at < 0 ? CB_ERR : at;
    }
    case CB_DELETESTRING: {
        const int left = data.list.Delete(index);
        if (left < 0)
            return CB_ERR;
        // Deleting the selected item leaves none selected, and deleting an earlier one moves the
        // index down: selection 4 becomes 3 when item 1 goes.
        if (data.current == index)
            data.current = CB_ERR;
        else if (data.current > index)
            --data.current;
        return left;
    }
    case CB_RESETCONTENT:
        data.list.items.clear();
        data.current = CB_ERR;
        window->text.clear();
        return CB_OKAY;
    case CB_GETCOUNT:
        return data.list.Count();
    case CB_GETCURSEL:
        return data.current;
    case CB_SETCURSEL:
        // An index out of range, -1 included, clears the selection and the shown text. The answer
        // is CB_ERR then too, so callers who clear on purpose must not take it for a failure.
        if (!data.list.Valid(index)) {
            data.current = CB_ERR;
            ShowSelection(*window, data);
            return CB_ERR;
        }
        data.current = index;
        ShowSelection(*window, data);
        return index;
    case CB_GETLBTEXT: {
        if (!data.list.Valid(index) || !lParam)
            return CB_ERR;
        const std::wstring& item = data.list.items[static_cast<size_t>(index)].text;
        LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
        // No buffer size comes with the message: the caller must provide room for CB_GETLBTEXTLEN
        // characters plus the terminating null.
        std::copy(item.begin(), item.end(), buffer);
        buffer[item.size()] = L'\0';
        return static_cast<LRESULT>(item.size());
    }
    case CB_GETLBTEXTLEN:
        return data.list.Valid(index)
                   ? static_cast<LRESULT>(data.list.items[static_cast<size_t>(index)].text.size())
                   : CB_ERR;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        // Both searches share one call, and the last argument asks for a match of the whole text.
        return data.list.Find(index, text, message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        const int found = data.list.Find(index, text, false);
        // Without a match the old selection and the shown text remain.
        if (found < 0)
            return CB_ERR;
        data.current = found;
        ShowSelection(*window, data);
        return found;
    }
    case CB_GETITEMDATA:
        return data.list.Valid(index) ? static_cast<LRESULT>(data.list.items[static_cast<size_t>(index)].data)
                                      : CB_ERR;
    case CB_SETITEMDATA:
        if (!data.list.Valid(index))
            return CB_ERR;
        data.list.items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        return CB_OKAY;
    case CB_SETDROPPEDWIDTH:
        data.droppedWidth = index;
        return index;
    case CB_GETDROPPEDWIDTH:
        // Falls back to the combo's own width until a positive width has been set.
        return data.droppedWidth > 0 ? data.droppedWidth : window->rect.Width();
    case CB_SETITEMHEIGHT:
        // Index -1 addresses the selection field; every other index sets the one height shared by
        // the items.
        if (index == -1)
            data.fieldHeight = static_cast<int>(lParam);
        else
            data.itemHeight = static_cast<int>(lParam);
        return CB_OKAY;
    case CB_GETITEMHEIGHT:
        return index == -1 ? data.fieldHeight : data.itemHeight;
    case CB_SETHORIZONTALEXTENT:
        data.horizontalExtent = index;
        return 0;
    case CB_GETHORIZONTALEXTENT:
        return data.horizontalExtent;
    case CB_LIMITTEXT:
        data.limit = static_cast<UINT>(wParam);
        return TRUE;
    case CB_SHOWDROPDOWN:
        // Asking for the state the combo already has does nothing, so the owner gets no second
        // notification and the list is not refilled.
        if ((wParam != 0) == data.dropped)
            return TRUE;
        // Set before the owner is notified: a handler of CBN_DROPDOWN that opens the list again is
        // stopped by the test above instead of recursing.
        data.dropped = wParam != 0;
        if (data.dropped) {
            OpenDropList(hwnd);
            return TRUE;
        }
        // The list may never have been made, or be gone already. It is hidden before CBN_CLOSEUP,
        // so the owner hears of a list that is already closed.
        if (IsWindow(data.dropList))
            ShowWindow(data.dropList, SW_HIDE);
        NotifyParent(hwnd, CBN_CLOSEUP);
        return TRUE;
    case CB_GETCOMBOBOXINFO: {
        COMBOBOXINFO* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
        // The caller must fill in cbSize beforehand; any other size is refused before a field is
        // written.
        if (!info || info->cbSize != sizeof(COMBOBOXINFO))
            return FALSE;
        info->hwndCombo = hwnd;
        info->hwndItem = nullptr;
        // Asking for the information makes the list window if there is none yet; it stays hidden.
        info->hwndList = DropList(hwnd);
        ::GetClientRect(hwnd, &info->rcItem);
        return TRUE;
    }
    case WM_CREATE:
        // The field is measured for both owner-drawn styles, the shared item height only for the
        // fixed one. There are no items yet, so the request for item 0 carries no item data.
        MeasureItem(hwnd, -1);
        if (Window* still = Find(hwnd); still && (still->style & CBS_OWNERDRAWFIXED))
            MeasureItem(hwnd, 0);
        return 0;
    case WM_PAINT:
        PaintField(hwnd);
        return 0;
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
        // Colour requests of the combo's parts go to the combo's own parent.
        return window->parent ? SendMessageW(window->parent, message, wParam, lParam) : 0;
    case CB_GETDROPPEDSTATE:
        return data.dropped ? TRUE : FALSE;
    case CB_GETEDITSEL:
        // The whole text is reported as selected: for "abc" the low word is 0 and the high word 3.
        return MAKELONG(0, window->text.size());
    case CB_SETEDITSEL:
        return IsDropDownList(*window) ? CB_ERR : TRUE;
    case WM_SETTEXT:
        if (IsDropDownList(*window)) {
            // The field shows the selection only: the text must name an item.
            const int found = data.list.Find(-1, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", true);
            // A text that names no item is refused, and selection and field keep their values.
            if (found < 0)
                return CB_ERR;
            data.current = found;
            ShowSelection(*window, data);
            return TRUE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Tells the dialog's keyboard handling to leave arrow keys and characters to the combo.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // An open list closes with the focus. The flag is cleared before the owner hears of it,
        // and CBN_CLOSEUP comes before CBN_KILLFOCUS. After the first notification only the handle
        // is used.
        if (data.dropped) {
            data.dropped = false;
            if (IsWindow(data.dropList))
                ShowWindow(data.dropList, SW_HIDE);
            NotifyParent(hwnd, CBN_CLOSEUP);
        }
        NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"ComboBox", nullptr, style, rect, parent, id);
}
// Answers the item's position, which under CBS_SORT need not be the last one.
int CComboBox::AddString(LPCWSTR text) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CComboBox::InsertString(int index, LPCWSTR text) {
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::DeleteString(UINT index) {
    return static_cast<int>(SendMessage(CB_DELETESTRING, index));
}
void CComboBox::ResetContent() {
    SendMessage(CB_RESETCONTENT);
}
int CComboBox::GetCount() const {
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}
int CComboBox::GetCurSel() const {
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}
int CComboBox::SetCurSel(int index) {
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}
int CComboBox::GetLBText(int index, LPWSTR buffer) const {
    return static_cast<int>(
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
// Asks for the length first, because the buffer overload passes no size. A missing row gives a
// negative length and an empty text.
void CComboBox::GetLBText(int index, CString& text) const {
    const int length = GetLBTextLen(index);
    if (length < 0) {
        text.Empty();
        return;
    }
    // One more character for the null that CB_GETLBTEXT writes; the resize below cuts it off
    // again.
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    GetLBText(index, buffer.data());
    buffer.resize(static_cast<size_t>(length));
    text = buffer.c_str();
}
int CComboBox::GetLBTextLen(int index) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}
int CComboBox::FindString(int startAfter, LPCWSTR text) const {
    return static_cast<int>(
        SendMessage(CB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::FindStringExact(int startAfter, LPCWSTR text) const {
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::SelectString(int startAfter, LPCWSTR text) {
    return static_cast<int>(
        SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
// A missing row answers CB_ERR, here a value with all bits set, which cannot be told from item
// data of -1.
DWORD_PTR CComboBox::GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
// For a missing row the pointer is CB_ERR converted, not null, so a null test does not detect it.
void* CComboBox::GetItemDataPtr(int index) const {
    return reinterpret_cast<void*>(GetItemData(index));
}
int CComboBox::SetItemDataPtr(int index, void* data) {
    return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
int CComboBox::GetDroppedWidth() const {
    return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH));
}
int CComboBox::SetDroppedWidth(UINT width) {
    return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width));
}
int CComboBox::GetItemHeight(int index) const {
    return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemHeight(int index, UINT height) {
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
}
void CComboBox::ShowDropDown(BOOL show) {
    SendMessage(CB_SHOWDROPDOWN, show);
}
BOOL CComboBox::GetDroppedState() const {
    return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}
BOOL CComboBox::LimitText(int maxChars) {
    return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maxChars)));
}
void CComboBox::SetHorizontalExtent(UINT extent) {
    SendMessage(CB_SETHORIZONTALEXTENT, extent);
}
UINT CComboBox::GetHorizontalExtent() const {
    return static_cast<UINT>(SendMessage(CB_GETHORIZONTALEXTENT));
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// TRUE marks a request as handled here. Messages for which both helpers answer null go on to CWnd.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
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
