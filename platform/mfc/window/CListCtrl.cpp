#include "platform/mfc/window/CListCtrl.h"

#include "platform/mfc/window/Internal.h"

#include <algorithm>

KV_PLATFORM_CLASS(CListCtrl, CWnd)

namespace kv::wnd {
namespace {

struct Column {
    std::wstring text;
    int width = 0;
    int format = LVCFMT_LEFT;
};

struct Row {
    std::vector<std::wstring> texts; // item text, then sub-items
    LPARAM data = 0;
    UINT state = 0;
    int image = 0;
};

struct ListViewData : ControlData {
    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD extendedStyle = 0;
};

bool Valid(const ListViewData& data, int item) {
    return item >= 0 && item < static_cast<int>(data.rows.size());
}

void SetText(Row& row, int subItem, LPCWSTR text) {
    if (subItem < 0)
        return;
    if (row.texts.size() <= static_cast<size_t>(subItem))
        row.texts.resize(static_cast<size_t>(subItem) + 1);
    row.texts[static_cast<size_t>(subItem)] = text ? text : L"";
}

std::wstring TextOf(const Row& row, int subItem) {
    return (subItem >= 0 && static_cast<size_t>(subItem) < row.texts.size())
               ? row.texts[static_cast<size_t>(subItem)]
               : std::wstring();
}

int CopyText(const std::wstring& text, LPWSTR buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0)
        return 0;
    const size_t count = std::min(text.size(), static_cast<size_t>(bufferMax) - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = L'\0';
    return static_cast<int>(count);
}

/// Changes the state bits of one row and tells the parent, as the control does for any change.
void ChangeState(HWND hwnd, int item, UINT state, UINT mask) {
    Window* window = Find(hwnd);
    if (!window)
        return;
    ListViewData& data = ControlState<ListViewData>(*window);
    if (!Valid(data, item))
        return;
    Row& row = data.rows[static_cast<size_t>(item)];
    const UINT old = row.state;
    const UINT now = (old & ~mask) | (state & mask);
    if (now == old)
        return;
    row.state = now;
    NMLISTVIEW notice{};
    notice.iItem = item;
    notice.uNewState = now;
    notice.uOldState = old;
    notice.uChanged = LVIF_STATE;
    notice.lParam = row.data;
    NotifyParent(hwnd, notice.hdr, LVN_ITEMCHANGED);
}

void SetState(HWND hwnd, int item, UINT state, UINT mask) {
    Window* window = Find(hwnd);
    if (!window)
        return;
    const bool single = (window->style & LVS_SINGLESEL) != 0;
    const int count = static_cast<int>(ControlState<ListViewData>(*window).rows.size());
    for (int i = 0; i < count; ++i) {
        if (item != -1 && i != item) {
            // One selected and one focused row at a time where the style or the bit asks for it.
            UINT clear = 0;
            if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && single)
                clear |= LVIS_SELECTED;
            if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
                clear |= LVIS_FOCUSED;
            if (clear)
                ChangeState(hwnd, i, 0, clear);
            continue;
        }
        ChangeState(hwnd, i, state, mask);
    }
}

bool StartsNoCase(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    ListViewData& data = ControlState<ListViewData>(*window);
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (message) {
    case LVM_INSERTCOLUMNW: {
        const LVCOLUMNW* description = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (!description || index < 0)
            return -1;
        Column column;
        if ((description->mask & LVCF_TEXT) && description->pszText)
            column.text = description->pszText;
        if (description->mask & LVCF_WIDTH)
            column.width = description->cx;
        if (description->mask & LVCF_FMT)
            column.format = description->fmt;
        const int at = std::min(index, static_cast<int>(data.columns.size()));
        data.columns.insert(data.columns.begin() + at, column);
        return at;
    }
    case LVM_DELETECOLUMN:
        if (index < 0 || index >= static_cast<int>(data.columns.size()))
            return FALSE;
        data.columns.erase(data.columns.begin() + index);
        for (Row& row : data.rows)
            if (static_cast<size_t>(index) < row.texts.size() && index > 0)
                row.texts.erase(row.texts.begin() + index);
        return TRUE;
    case LVM_GETCOLUMNW: {
        LVCOLUMNW* description = reinterpret_cast<LVCOLUMNW*>(lParam);
        if (!description || index < 0 || index >= static_cast<int>(data.columns.size()))
            return FALSE;
        const Column& column = data.columns[static_cast<size_t>(index)];
        if (description->mask & LVCF_TEXT)
            CopyText(column.text, description->pszText, description->cchTextMax);
        if (description->mask & LVCF_WIDTH)
            description->cx = column.width;
        if (description->mask & LVCF_FMT)
            description->fmt = column.format;
        if (description->mask & LVCF_SUBITEM)
            description->iSubItem = index;
        return TRUE;
    }
    case LVM_SETCOLUMNW: {
        const LVCOLUMNW* description = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (!description || index < 0 || index >= static_cast<int>(data.columns.size()))
            return FALSE;
        Column& column = data.columns[static_cast<size_t>(index)];
        if ((description->mask & LVCF_TEXT) && description->pszText)
            column.text = description->pszText;
        if (description->mask & LVCF_WIDTH)
            column.width = description->cx;
        if (description->mask & LVCF_FMT)
            column.format = description->fmt;
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return (index >= 0 && index < static_cast<int>(data.columns.size()))
                   ? data.columns[static_cast<size_t>(index)].width
                   : 0;
    case LVM_SETCOLUMNWIDTH:
        if (index < 0 || index >= static_cast<int>(data.columns.size()))
            return FALSE;
        data.columns[static_cast<size_t>(index)].width = static_cast<short>(LOWORD(lParam));
        return TRUE;
    case LVM_INSERTITEMW: {
        const LVITEMW* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (!item || item->iSubItem != 0)
            return -1;
        Row row;
        row.texts.push_back((item->mask & LVIF_TEXT) && item->pszText ? item->pszText : L"");
        if (item->mask & LVIF_PARAM)
            row.data = item->lParam;
        if (item->mask & LVIF_IMAGE)
            row.image = item->iImage;
        const int at = std::clamp(item->iItem, 0, static_cast<int>(data.rows.size()));
        data.rows.insert(data.rows.begin() + at, row);
        NMLISTVIEW notice{};
        notice.iItem = at;
        notice.lParam = row.data;
        NotifyParent(hwnd, notice.hdr, LVN_INSERTITEM);
        if ((item->mask & LVIF_STATE) && Find(hwnd))
            SetState(hwnd, at, item->state, item->stateMask);
        return at;
    }
    case LVM_SETITEMW: {
        const LVITEMW* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (!item || !Valid(data, item->iItem))
            return FALSE;
        Row& row = data.rows[static_cast<size_t>(item->iItem)];
        if (item->mask & LVIF_TEXT)
            SetText(row, item->iSubItem, item->pszText);
        if (item->mask & LVIF_PARAM)
            row.data = item->lParam;
        if (item->mask & LVIF_IMAGE)
            row.image = item->iImage;
        if (item->mask & LVIF_STATE)
            SetState(hwnd, item->iItem, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMW: {
        LVITEMW* item = reinterpret_cast<LVITEMW*>(lParam);
        if (!item || !Valid(data, item->iItem))
            return FALSE;
        const Row& row = data.rows[static_cast<size_t>(item->iItem)];
        if (item->mask & LVIF_TEXT)
            CopyText(TextOf(row, item->iSubItem), item->pszText, item->cchTextMax);
        if (item->mask & LVIF_PARAM)
            item->lParam = row.data;
        if (item->mask & LVIF_IMAGE)
            item->iImage = row.image;
        if (item->mask & LVIF_STATE)
            item->state = row.state & item->stateMask;
        return TRUE;
    }
    case LVM_SETITEMTEXTW: {
        const LVITEMW* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (!item || !Valid(data, index))
            return FALSE;
        SetText(data.rows[static_cast<size_t>(index)], item->iSubItem, item->pszText);
        return TRUE;
    }
    case LVM_GETITEMTEXTW: {
        LVITEMW* item = reinterpret_cast<LVITEMW*>(lParam);
        if (!item || !Valid(data, index))
            return 0;
        return CopyText(TextOf(data.rows[static_cast<size_t>(index)], item->iSubItem), item->pszText,
                        item->cchTextMax);
    }
    case LVM_SETITEMSTATE: {
        const LVITEMW* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (!item || (index != -1 && !Valid(data, index)))
            return FALSE;
        SetState(hwnd, index, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return Valid(data, index) ? data.rows[static_cast<size_t>(index)].state & static_cast<UINT>(lParam)
                                  : 0;
    case LVM_GETITEMCOUNT:
        return static_cast<LRESULT>(data.rows.size());
    case LVM_DELETEITEM: {
        if (!Valid(data, index))
            return FALSE;
        NMLISTVIEW notice{};
        notice.iItem = index;
        notice.lParam = data.rows[static_cast<size_t>(index)].data;
        NotifyParent(hwnd, notice.hdr, LVN_DELETEITEM);
        if (Window* still = Find(hwnd)) {
            ListViewData& now = ControlState<ListViewData>(*still);
            if (Valid(now, index))
                now.rows.erase(now.rows.begin() + index);
        }
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        NMLISTVIEW notice{};
        notice.iItem = -1;
        const bool quiet = NotifyParent(hwnd, notice.hdr, LVN_DELETEALLITEMS) != 0;
        if (!Find(hwnd))
            return TRUE;
        if (!quiet) {
            const std::vector<Row> rows = data.rows;
            for (size_t i = 0; i < rows.size(); ++i) {
                NMLISTVIEW each{};
                each.iItem = static_cast<int>(i);
                each.lParam = rows[i].data;
                NotifyParent(hwnd, each.hdr, LVN_DELETEITEM);
            }
        }
        if (Window* still = Find(hwnd))
            ControlState<ListViewData>(*still).rows.clear();
        return TRUE;
    }
    case LVM_GETNEXTITEM: {
        const UINT flags = static_cast<UINT>(lParam);
        const UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED);
        for (int i = index + 1; i < static_cast<int>(data.rows.size()); ++i)
            if ((data.rows[static_cast<size_t>(i)].state & want) == want)
                return i;
        return -1;
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(data.rows.begin(), data.rows.end(),
                             [](const Row& row) { return row.state & LVIS_SELECTED; });
    case LVM_FINDITEMW: {
        const LVFINDINFOW* find = reinterpret_cast<const LVFINDINFOW*>(lParam);
        const int count = static_cast<int>(data.rows.size());
        if (!find || count == 0)
            return -1;
        const int first = (index < 0 || index >= count) ? 0 : index + 1;
        const int steps = (find->flags & LVFI_WRAP) ? count : count - first;
        const std::wstring text = find->psz ? find->psz : L"";
        for (int step = 0; step < steps; ++step) {
            const int i = (first + step) % count;
            const Row& row = data.rows[static_cast<size_t>(i)];
            if (find->flags & LVFI_PARAM) {
                if (row.data == find->lParam)
                    return i;
                continue;
            }
            const std::wstring label = TextOf(row, 0);
            if ((find->flags & LVFI_PARTIAL) ? StartsNoCase(label, text) : EqualNoCase(label, text))
                return i;
        }
        return -1;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = data.extendedStyle;
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        data.extendedStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return data.extendedStyle;
    case LVM_ENSUREVISIBLE:
        return Valid(data, index) ? TRUE : FALSE;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        NMHDR header{};
        NotifyParent(hwnd, header, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"SysListView32", nullptr, style, rect, parent, id);
}
int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem) {
    LVCOLUMNW description{};
    description.mask = LVCF_TEXT | LVCF_FMT;
    description.pszText = const_cast<LPWSTR>(heading);
    description.fmt = format;
    if (width != -1) {
        description.mask |= LVCF_WIDTH;
        description.cx = width;
    }
    if (subItem != -1) {
        description.mask |= LVCF_SUBITEM;
        description.iSubItem = subItem;
    }
    return InsertColumn(column, &description);
}
int CListCtrl::InsertColumn(int column, const LVCOLUMN* description) {
    return static_cast<int>(
        SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(description)));
}
BOOL CListCtrl::DeleteColumn(int column) {
    return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column)));
}
BOOL CListCtrl::GetColumn(int column, LVCOLUMN* description) const {
    return static_cast<BOOL>(
        SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(description)));
}
int CListCtrl::GetColumnWidth(int column) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}
BOOL CListCtrl::SetColumnWidth(int column, int width) {
    return static_cast<BOOL>(
        SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)));
}
int CListCtrl::InsertItem(int item, LPCWSTR text) {
    LVITEMW description{};
    description.mask = LVIF_TEXT;
    description.iItem = item;
    description.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&description);
}
int CListCtrl::InsertItem(const LVITEM* item) {
    return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CListCtrl::SetItem(const LVITEM* item) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CListCtrl::GetItem(LVITEM* item) const {
    return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CListCtrl::SetItemText(int item, int subItem, LPCWSTR text) {
    LVITEMW description{};
    description.iSubItem = subItem;
    description.pszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&description)));
}
CString CListCtrl::GetItemText(int item, int subItem) const {
    std::wstring buffer(256, L'\0');
    for (;;) {
        LVITEMW description{};
        description.iSubItem = subItem;
        description.pszText = buffer.data();
        description.cchTextMax = static_cast<int>(buffer.size());
        const int copied = static_cast<int>(
            SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&description)));
        if (copied < static_cast<int>(buffer.size()) - 1) {
            buffer.resize(static_cast<size_t>(copied));
            return CString(buffer.c_str());
        }
        buffer.resize(buffer.size() * 2);
    }
}
BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
    LVITEMW description{};
    description.mask = LVIF_PARAM;
    description.iItem = item;
    description.lParam = static_cast<LPARAM>(data);
    return SetItem(&description);
}
DWORD_PTR CListCtrl::GetItemData(int item) const {
    LVITEMW description{};
    description.mask = LVIF_PARAM;
    description.iItem = item;
    return GetItem(&description) ? static_cast<DWORD_PTR>(description.lParam) : 0;
}
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    LVITEMW description{};
    description.state = state;
    description.stateMask = mask;
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&description)));
}
UINT CListCtrl::GetItemState(int item, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
}
int CListCtrl::GetItemCount() const {
    return static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
}
BOOL CListCtrl::DeleteItem(int item) {
    return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item)));
}
BOOL CListCtrl::DeleteAllItems() {
    return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS));
}
int CListCtrl::GetNextItem(int start, int flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
}
UINT CListCtrl::GetSelectedCount() const {
    return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT));
}
int CListCtrl::FindItem(LVFINDINFO* find, int start) const {
    return static_cast<int>(
        SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(find)));
}
DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}
DWORD CListCtrl::GetExtendedStyle() const {
    return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}
BOOL CListCtrl::EnsureVisible(int item, BOOL partialOk) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOk));
}
