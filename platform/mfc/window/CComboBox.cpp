#include "platform/mfc/window/CComboBox.h"

#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/ItemList.h"

#include <algorithm>

KV_PLATFORM_CLASS(CComboBox, CWnd)

namespace kv::wnd {
namespace {

struct ComboData : ControlData {
    ItemList list;
    int current = CB_ERR;
    int droppedWidth = 0;
    int itemHeight = 13;
    int fieldHeight = 15;
    int horizontalExtent = 0;
    UINT limit = 0;
    bool dropped = false;
};

bool IsDropDownList(const Window& window) {
    return (window.style & 3u) == CBS_DROPDOWNLIST;
}

void ShowSelection(Window& window, const ComboData& data) {
    window.text =
        data.list.Valid(data.current) ? data.list.items[static_cast<size_t>(data.current)].text : L"";
}

} // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    ComboData& data = ControlState<ComboData>(*window);
    const std::wstring text =
        (lParam && (message == CB_ADDSTRING || message == CB_INSERTSTRING || message == CB_FINDSTRING ||
                    message == CB_FINDSTRINGEXACT || message == CB_SELECTSTRING))
            ? reinterpret_cast<LPCWSTR>(lParam)
            : L"";
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (message) {
    case CB_ADDSTRING: {
        const int at = data.list.Add(text, (window->style & CBS_SORT) != 0);
        if (data.current >= at)
            ++data.current;
        return at;
    }
    case CB_INSERTSTRING: {
        const int at = data.list.Insert(index, text);
        if (at >= 0 && data.current >= at)
            ++data.current;
        return at < 0 ? CB_ERR : at;
    }
    case CB_DELETESTRING: {
        const int left = data.list.Delete(index);
        if (left < 0)
            return CB_ERR;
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
        return data.list.Find(index, text, message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        const int found = data.list.Find(index, text, false);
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
        return data.droppedWidth > 0 ? data.droppedWidth : window->rect.Width();
    case CB_SETITEMHEIGHT:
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
        if ((wParam != 0) != data.dropped) {
            data.dropped = wParam != 0;
            NotifyParent(hwnd, data.dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return data.dropped ? TRUE : FALSE;
    case CB_GETEDITSEL:
        return MAKELONG(0, window->text.size());
    case CB_SETEDITSEL:
        return IsDropDownList(*window) ? CB_ERR : TRUE;
    case WM_SETTEXT:
        if (IsDropDownList(*window)) {
            // The field shows the selection only: the text must name an item.
            const int found = data.list.Find(-1, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", true);
            if (found < 0)
                return CB_ERR;
            data.current = found;
            ShowSelection(*window, data);
            return TRUE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (data.dropped) {
            data.dropped = false;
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
void CComboBox::GetLBText(int index, CString& text) const {
    const int length = GetLBTextLen(index);
    if (length < 0) {
        text.Empty();
        return;
    }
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
DWORD_PTR CComboBox::GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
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
