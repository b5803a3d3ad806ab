#include "platform/mfc/window/CListBox.h"

#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/ItemList.h"

#include <algorithm>

KV_PLATFORM_CLASS(CListBox, CWnd)

namespace kv::wnd {
namespace {

struct ListBoxData : ControlData {
    ItemList list;
    int current = LB_ERR; // single selection, or the caret of a multiple-selection list
    int top = 0;
    int itemHeight = 13;
    int horizontalExtent = 0;
};

bool IsMulti(const Window& window) {
    return (window.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

} // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    ListBoxData& data = ControlState<ListBoxData>(*window);
    const bool textArgument = message == LB_ADDSTRING || message == LB_INSERTSTRING ||
                              message == LB_FINDSTRING || message == LB_FINDSTRINGEXACT ||
                              message == LB_SELECTSTRING;
    const std::wstring text = (textArgument && lParam) ? reinterpret_cast<LPCWSTR>(lParam) : L"";
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    auto& items = data.list.items;
    switch (message) {
    case LB_ADDSTRING: {
        const int at = data.list.Add(text, (window->style & LBS_SORT) != 0);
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
        if (IsMulti(*window))
            return data.list.Valid(data.current) ? data.current : 0;
        return data.current;
    case LB_SETCURSEL:
        if (IsMulti(*window))
            return LB_ERR;
        for (ListItem& item : items)
            item.selected = false;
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
        if (!data.list.Valid(index) && index != 0)
            return LB_ERR;
        data.top = index;
        return 0;
    case LB_SETITEMHEIGHT:
        data.itemHeight = LOWORD(lParam);
        return 0;
    case LB_GETITEMHEIGHT:
        return data.itemHeight;
    case LB_SETHORIZONTALEXTENT:
        data.horizontalExtent = index;
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return data.horizontalExtent;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        if (window->style & LBS_NOTIFY)
            NotifyParent(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (window->style & LBS_NOTIFY)
            NotifyParent(hwnd, LBN_KILLFOCUS);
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
DWORD_PTR CListBox::GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(
        SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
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
