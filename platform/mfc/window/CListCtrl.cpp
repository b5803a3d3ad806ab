/*
 * Implements the report-style list view and its column header as two window procedures, with
 * CListCtrl and CHeaderCtrl methods that forward to them through LVM_* and HDM_* messages.
 * ListViewProc owns the columns, rows and scroll offsets in ListViewData; HeaderProc keeps just
 * its drag state and reads the columns from its parent list. State changes go through SetState and
 * ChangeState, which notify the parent, and scrolling goes through ClampScroll, which limits the
 * offsets and updates the scroll bars. Drawing, hit testing and item rectangles share the same
 * geometry helpers. Because notices can run parent code that destroys the list or edits its rows,
 * handlers look the window up again before continuing.
 */
#include "platform/mfc/window/CListCtrl.h"

#include "platform/mfc/window/Internal.h"

#include "platform/gdi/Drawing.h"
#include "platform/mfc/window/Scrolling.h"
#include "platform/win32/SystemInfo.h"

#include <algorithm>

KV_PLATFORM_CLASS(CListCtrl, CWnd)
KV_PLATFORM_CLASS(CHeaderCtrl, CWnd)

namespace kv::wnd {
namespace {

// One column as inserted. Fields the caller leaves out of the mask keep these defaults, so a
// column without a width is 0 pixels wide and cannot be hit by a click.
struct Column {
    std::wstring text;
    int width = 0;
    int format = LVCFMT_LEFT;
};

// One row. The texts vector can be shorter than the column list, so reads go through TextOf, which
// gives an empty string for absent entries.
struct Row {
    std::vector<std::wstring> texts; // item text, then sub-items
    LPARAM data = 0;
    UINT state = 0;
    int image = 0;
    /// With LVS_EX_SUBITEMIMAGES: the images of sub-items 1, 2, ... (-1: none).
    std::vector<int> subImages;
};

// State of one list view. The horizontal offset counts pixels but the vertical one counts rows, so
// the two need different conversions in scrolling and geometry.
struct ListViewData : ControlData {
    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD extendedStyle = 0;
    HIMAGELIST images[3] = {}; ///< normal, small and state image lists, not owned
    int scrollX = 0;           ///< pixels scrolled to the left
    int top = 0;               ///< first visible row
    HWND header = nullptr;     ///< made when first asked for
};

/// Whether `item` names a sub-item image the list keeps apart from the row's image.
bool IsSubItemImage(const ListViewData& data, const LVITEMW* item) {
    return item->iSubItem > 0 && (data.extendedStyle & LVS_EX_SUBITEMIMAGES) != 0;
}

bool Valid(const ListViewData& data, int item) {
    return item >= 0 && item < static_cast<int>(data.rows.size());
}

// Grows the text list as needed: a row with one text given sub-item 3 ends up with four, entries 1
// and 2 being empty. A null text stores an empty string and a negative sub-item is ignored.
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

// Copies what fits and always terminates a usable buffer. With room for 4, "hello" becomes "hel"
// and 3 is returned. The result excludes the terminator, which GetItemText relies on to detect
// truncation.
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
    // Bits outside the mask survive. With old state 3, new state 0 and mask 1, the result is 2.
    const UINT now = (old & ~mask) | (state & mask);
    // No notice goes out when nothing changes, so selecting a selected row again is silent.
    if (now == old)
        return;
    row.state = now;
    NMLISTVIEW notice{};
    notice.iItem = item;
    notice.uNewState = now;
    notice.uOldState = old;
    notice.uChanged = LVIF_STATE;
    notice.lParam = row.data;
    // Sent after the row is updated, and the last step here, because the handler may delete the
    // row or the window that the local references point into.
    NotifyParent(hwnd, notice.hdr, LVN_ITEMCHANGED);
}

// Applies a state change to one row, or to every row for item -1, and withdraws selection or focus
// from other rows where needed. The scan runs from the top, so notices arrive in row order: moving
// a single selection from row 2 to row 5 reports row 2 losing it first.
void SetState(HWND hwnd, int item, UINT state, UINT mask) {
    Window* window = Find(hwnd);
    if (!window)
        return;
    const bool single = (window->style & LVS_SINGLESEL) != 0;
    // The count is taken once, although handlers may remove rows or the window during the loop.
    // ChangeState looks both up afresh on each call and ignores a row that is gone.
    const int count = static_cast<int>(ControlState<ListViewData>(*window).rows.size());
    for (int i = 0; i < count; ++i) {
        if (item != -1 && i != item) {
            // One selected and one focused row at a time where the style or the bit asks for it.
            UINT clear = 0;
            if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && single)
                clear |= LVIS_SELECTED;
            // Focus is exclusive in every list, while selection is exclusive just with
            // LVS_SINGLESEL.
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

// Fixed geometry of the headless list view (report view): the header is 24 pixels high and a
// row is the font's text height plus 4.
constexpr int kHeaderHeight = 24;
// Split evenly above and below the text: PaintRows starts the text half of this below the row's
// top.
constexpr int kRowPadding = 4;
// Pixels moved by one horizontal line step; a vertical line step is one row.
constexpr int kLineScroll = 10;
// A press this many pixels or fewer from a column's right edge counts as being on the divider.
constexpr int kTrackSlop = 3;

bool IsReport(const Window& window) {
    return (window.style & LVS_TYPEMASK) == LVS_REPORT;
}

// The y where rows begin, also used as the header window's height. It is 0 outside report view or
// with LVS_NOCOLUMNHEADER, so rows then start at the top.
int HeaderBottom(const Window& window) {
    return IsReport(window) && !(window.style & LVS_NOCOLUMNHEADER) ? kHeaderHeight : 0;
}

// Several callers divide by this. The padding keeps it above zero for any font height of zero or
// more.
int RowHeight(const Window& window) {
    return kv::gdi::FontHeight(window.font) + kRowPadding;
}

int TotalWidth(const ListViewData& data) {
    int width = 0;
    for (const Column& column : data.columns)
        width += column.width;
    return width;
}

CRect Client(HWND hwnd) {
    CRect client;
    ::GetClientRect(hwnd, &client);
    return client;
}

/// Rows wholly inside the client area below the header.
int RowsPerPage(HWND hwnd, const Window& window) {
    // With a client height of 200, the header at 24 and rows of 17, this is 176 / 17 = 10. It can
    // be 0 in a small window, so callers that use it as a scrolling step raise it to 1.
    return std::max(0, (Client(hwnd).Height() - HeaderBottom(window)) / RowHeight(window));
}

// Client rectangle of a row under the current scrolling. With the header at 24, rows of 17 and top
// 2, item 5 starts at 24 + 3 * 17 = 75. The width is that of the columns, not of the window.
CRect RowBounds(const Window& window, const ListViewData& data, int item) {
    const int top = HeaderBottom(window) + (item - data.top) * RowHeight(window);
    return CRect(-data.scrollX, top, TotalWidth(data) - data.scrollX, top + RowHeight(window));
}

/// Keeps the scroll offsets inside the content and mirrors them in the scroll bars.
void ClampScroll(HWND hwnd, Window& window, ListViewData& data) {
    // The lower limit of 0 matters when the content is smaller than the window: std::clamp needs
    // its upper bound to be no less than its lower one.
    const int maxX = std::max(0, TotalWidth(data) - Client(hwnd).Width());
    // The last page stays filled: 30 rows at 10 per page give a greatest top of 20.
    const int maxTop = std::max(0, static_cast<int>(data.rows.size()) - RowsPerPage(hwnd, window));
    data.scrollX = std::clamp(data.scrollX, 0, maxX);
    data.top = std::clamp(data.top, 0, maxTop);
    // Entry 0 is the horizontal bar and entry 1 the vertical one. Code that moves the offsets has
    // to come through here, or the bars would show an old position.
    window.scrollBars[0].position = data.scrollX;
    window.scrollBars[1].position = data.top;
    window.dirty = true;
}

/// The row and column (in display order's index) under a client point; row -1 when none.
void HitTestPoint(HWND hwnd, Window& window, ListViewData& data, POINT point, LVHITTESTINFO& info) {
    info.iItem = -1;
    info.iSubItem = 0;
    info.flags = LVHT_NOWHERE;
    const int headerBottom = HeaderBottom(window);
    // Points over the header or outside the client area vertically are misses. The test also keeps
    // the division below from seeing a negative distance.
    if (point.y < headerBottom || point.y >= Client(hwnd).bottom)
        return;
    // With the header at 24, rows of 17 and top 0, y 60 gives 36 / 17 = row 2.
    const int item = data.top + (point.y - headerBottom) / RowHeight(window);
    if (!Valid(data, item))
        return;
    int left = -data.scrollX;
    for (size_t i = 0; i < data.columns.size(); ++i) {
        const int width = data.columns[i].width;
        // The left edge belongs to the column and the right edge to the next one. A point to the
        // right of the last column matches nothing, so the row is reported as -1 there.
        if (point.x >= left && point.x < left + width) {
            info.iItem = item;
            info.iSubItem = static_cast<int>(i);
            info.flags = LVHT_ONITEMLABEL;
            return;
        }
        left += width;
    }
}

void PaintRows(HWND hwnd) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    if (!dc)
        return;
    Window* window = Find(hwnd);
    const CRect client = Client(hwnd);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    // Other view styles get just the background. The window may also be absent here, and EndPaint
    // has to run in either case.
    if (window && IsReport(*window)) {
        const ListViewData& data = ControlState<ListViewData>(*window);
        const bool ownerDraw = (window->style & LVS_OWNERDRAWFIXED) != 0;
        for (int i = data.top; i < static_cast<int>(data.rows.size()); ++i) {
            const CRect bounds = RowBounds(*window, data, i);
            if (bounds.top >= client.bottom)
                break;
            if (ownerDraw) {
                // An owner-drawn row is requested from the list's parent, with the row's lParam as
                // item data so the owner can find its own record.
                DRAWITEMSTRUCT item{};
                item.CtlType = ODT_LISTVIEW;
                item.CtlID = static_cast<UINT>(window->id);
                item.itemID = static_cast<UINT>(i);
                item.itemAction = ODA_DRAWENTIRE;
                item.itemState =
                    (data.rows[static_cast<size_t>(i)].state & LVIS_SELECTED) ? ODS_SELECTED : 0u;
                item.hwndItem = hwnd;
                item.hDC = dc;
                item.rcItem = bounds;
                item.itemData = static_cast<ULONG_PTR>(data.rows[static_cast<size_t>(i)].data);
                SendMessageW(window->parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
                // The parent's drawing code may have destroyed the list, so the pointer is
                // refreshed before the next row uses it.
                if (!(window = Find(hwnd)))
                    break;
                continue;
            }
            int left = bounds.left;
            const Row& row = data.rows[static_cast<size_t>(i)];
            for (size_t column = 0; column < data.columns.size(); ++column) {
                const std::wstring text = TextOf(row, static_cast<int>(column));
                TextOutW(dc, left + 2, bounds.top + kRowPadding / 2, text.c_str(),
                         static_cast<int>(text.size()));
                // Columns are laid side by side from the scrolled left edge, the same walk
                // HitTestPoint makes, so a click lands in the column drawn there.
                left += data.columns[column].width;
            }
        }
    }
    EndPaint(hwnd, &paint);
}

void Scroll(HWND hwnd, UINT message, WPARAM wParam) {
    Window* window = Find(hwnd);
    if (!window)
        return;
    ListViewData& data = ControlState<ListViewData>(*window);
    const bool horizontal = message == WM_HSCROLL;
    // A reference to the chosen offset lets one switch serve both directions. The horizontal codes
    // such as SB_LINELEFT have the same values as their vertical counterparts.
    int& position = horizontal ? data.scrollX : data.top;
    const int line = horizontal ? kLineScroll : 1;
    const int page = horizontal ? Client(hwnd).Width() : std::max(1, RowsPerPage(hwnd, *window));
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb position travels in the upper 16 bits and is read as signed, so a negative
        // value stays negative and is then clamped to 0.
        position = static_cast<short>(HIWORD(wParam));
        break;
    default:
        // Other codes, such as the end-of-scroll notice, leave the offset and the bars as they
        // are.
        return;
    }
    ClampScroll(hwnd, *window, data);
}

} // namespace

// Handles the list view's messages. The data reference belongs to the window found at entry, so
// cases that notify the parent and then continue have to fetch it again. An unknown window gives
// 0.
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
        // An index past the end appends: asking for 10 with three columns inserts at 3 and returns
        // 3, so callers should use the returned position.
        const int at = std::min(index, static_cast<int>(data.columns.size()));
        data.columns.insert(data.columns.begin() + at, column);
        return at;
    }
    case LVM_DELETECOLUMN:
        if (index < 0 || index >= static_cast<int>(data.columns.size()))
            return FALSE;
        data.columns.erase(data.columns.begin() + index);
        // A row may hold fewer texts than there are columns, hence the size test. Entry 0 is the
        // row's own label, which searches use, and it stays in place even when column 0 is
        // removed.
        for (Row& row : data.rows)
            if (static_cast<size_t>(index) < row.texts.size() && index > 0)
                row.texts.erase(row.texts.begin() + index);
        return TRUE;
    case LVM_GETCOLUMNW: {
        LVCOLUMNW* description = reinterpret_cast<LVCOLUMNW*>(lParam);
        if (!description || index < 0 || index >= static_cast<int>(data.columns.size()))
            return FALSE;
        const Column& column = data.columns[static_cast<size_t>(index)];
        // The mask is input here: it tells which fields the caller wants filled, and text also
        // needs a buffer and its size.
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
        // Out-of-range positions are pulled into range, so with 3 rows an iItem of 100 appends at
        // 3 and a negative one inserts at the front.
        const int at = std::clamp(item->iItem, 0, static_cast<int>(data.rows.size()));
        data.rows.insert(data.rows.begin() + at, row);
        NMLISTVIEW notice{};
        notice.iItem = at;
        notice.lParam = row.data;
        NotifyParent(hwnd, notice.hdr, LVN_INSERTITEM);
        // The row goes in with state 0 and gets its state after the insert notice. Going through
        // SetState keeps single selection exclusive and sends the change notice. The lookup covers
        // a handler that destroyed the list.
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
        if ((item->mask & LVIF_IMAGE) && IsSubItemImage(data, item)) {
            // Sub-item 1 is stored in slot 0. Setting an image for sub-item 3 on a row without any
            // grows the list to three entries, with the first two at -1, meaning no image.
            if (row.subImages.size() < static_cast<size_t>(item->iSubItem))
                row.subImages.resize(static_cast<size_t>(item->iSubItem), -1);
            row.subImages[static_cast<size_t>(item->iSubItem) - 1] = item->iImage;
        } else if (item->mask & LVIF_IMAGE) {
            row.image = item->iImage;
        }
        // Done last because the notices it sends can run parent code that invalidates the row
        // reference.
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
        // With LVS_EX_SUBITEMIMAGES a sub-item without a stored image reads as -1. Without that
        // style, a sub-item request gets the row's own image.
        if ((item->mask & LVIF_IMAGE) && IsSubItemImage(data, item))
            item->iImage = static_cast<size_t>(item->iSubItem) <= row.subImages.size()
                               ? row.subImages[static_cast<size_t>(item->iSubItem) - 1]
                               : -1;
        else if (item->mask & LVIF_IMAGE)
            item->iImage = row.image;
        if (item->mask & LVIF_STATE)
            item->state = row.state & item->stateMask;
        return TRUE;
    }
    case LVM_SETITEMTEXTW: {
        const LVITEMW* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (!item || !Valid(data, index))
            return FALSE;
        // The row comes from wParam, not from the structure's iItem, which SetItemText leaves at
        // 0.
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
        // Index -1 is let through on purpose: SetState takes it as every row.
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
        // The notice goes out while the row is still present, so the parent can read it and
        // release whatever its lParam refers to.
        NotifyParent(hwnd, notice.hdr, LVN_DELETEITEM);
        if (Window* still = Find(hwnd)) {
            ListViewData& now = ControlState<ListViewData>(*still);
            // The handler may have destroyed the list or removed rows, so both the window and the
            // index are checked again before erasing.
            if (Valid(now, index))
                now.rows.erase(now.rows.begin() + index);
        }
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        NMLISTVIEW notice{};
        notice.iItem = -1;
        // A nonzero answer tells the list to skip the notice for each row; the rows are removed
        // either way.
        const bool quiet = NotifyParent(hwnd, notice.hdr, LVN_DELETEALLITEMS) != 0;
        if (!Find(hwnd))
            return TRUE;
        if (!quiet) {
            // The loop walks a copy because a handler may change the live rows. Each notice
            // carries the index and data the row had before deletion began.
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
        // The LVNI_ and LVIS_ bits for selected and focused have the same values, so they compare
        // directly against the row state. With both requested, a row needs both; with neither, the
        // very next row matches.
        const UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED);
        // The search starts after the given row, so -1 starts at row 0, and passing each result
        // back in walks through the selection once.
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
        // The empty list is answered here, which also keeps the modulo below from dividing by
        // zero.
        if (!find || count == 0)
            return -1;
        // With 5 rows and a start of 3, the search begins at 4. Without LVFI_WRAP it takes one
        // step; with it, five steps visit 4, 0, 1, 2 and 3, so the starting row is tried last. A
        // start of -1 or out of range begins at row 0.
        const int first = (index < 0 || index >= count) ? 0 : index + 1;
        const int steps = (find->flags & LVFI_WRAP) ? count : count - first;
        const std::wstring text = find->psz ? find->psz : L"";
        for (int step = 0; step < steps; ++step) {
            const int i = (first + step) % count;
            const Row& row = data.rows[static_cast<size_t>(i)];
            // A search by lParam ignores the text altogether.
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
        // A zero mask means every bit is replaced. Otherwise unmasked bits stay: old 0x21 with
        // mask 0x20 and value 0 leaves 0x01. The old style is returned.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        data.extendedStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return data.extendedStyle;
    case LVM_SETIMAGELIST:
        // The three slots are indexed by the LVSIL_ value, so anything above LVSIL_STATE would run
        // past the array.
        if (wParam > LVSIL_STATE)
            return 0;
        // Returns the list it replaces, because ownership stays with the caller, who may need to
        // release it.
        return reinterpret_cast<LRESULT>(
            std::exchange(data.images[wParam], reinterpret_cast<HIMAGELIST>(lParam)));
    case LVM_GETIMAGELIST:
        return wParam > LVSIL_STATE ? 0 : reinterpret_cast<LRESULT>(data.images[wParam]);
    case LVM_ENSUREVISIBLE: {
        if (!Valid(data, index))
            return FALSE;
        const int perPage = std::max(1, RowsPerPage(hwnd, *window));
        // When the caller accepts partial display, the row just below the last whole one is left
        // alone if its top edge is already inside the client area.
        const bool partlyShown = lParam && index == data.top + perPage &&
                                 RowBounds(*window, data, index).top < Client(hwnd).bottom;
        // Scrolls as little as possible. With top 0 and 10 rows per page, item 12 sets top to 3
        // and becomes the last whole row, while an item above the page becomes the first row.
        if (index < data.top)
            data.top = index;
        else if (index >= data.top + perPage && !partlyShown)
            data.top = index - perPage + 1;
        ClampScroll(hwnd, *window, data);
        return TRUE;
    }
    case LVM_GETITEMRECT: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !Valid(data, index))
            return FALSE;
        CRect bounds = RowBounds(*window, data, index);
        // On entry the left field holds the code saying which part is wanted, and it is
        // overwritten with the result. LVIR_LABEL narrows the rectangle to the first column; other
        // codes give the full row.
        if (rect->left == LVIR_LABEL && !data.columns.empty())
            bounds.right = bounds.left + data.columns.front().width;
        *rect = bounds;
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        LVHITTESTINFO* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        HitTestPoint(hwnd, *window, data, info->pt, *info);
        // The plain hit test reports just the row. The column found by HitTestPoint is kept for
        // LVM_SUBITEMHITTEST alone.
        if (message == LVM_HITTEST)
            info->iSubItem = 0;
        return info->iItem;
    }
    case LVM_GETTOPINDEX:
        return data.top;
    case LVM_GETCOUNTPERPAGE:
        return RowsPerPage(hwnd, *window);
    case LVM_SCROLL: {
        data.scrollX += static_cast<int>(static_cast<intptr_t>(wParam));
        const int dy = static_cast<int>(lParam);
        const int rowHeight = RowHeight(*window);
        // The vertical distance is in pixels but scrolling moves by whole rows, so it rounds away
        // from zero: with rows of 17, 20 moves two rows and -1 moves one row up. The negative case
        // is negated first because integer division would otherwise drop the remainder.
        data.top +=
            dy == 0 ? 0 : (dy > 0 ? (dy + rowHeight - 1) / rowHeight : -((-dy + rowHeight - 1) / rowHeight));
        ClampScroll(hwnd, *window, data);
        return TRUE;
    }
    case LVM_GETHEADER: {
        // The header window is created on the first request and reused while it exists; a
        // destroyed one is replaced. Creating a window sends messages, so the list is looked up
        // again before the handle is stored.
        if (!IsWindow(data.header)) {
            const int width = Client(hwnd).Width();
            HWND header = CreateWindowExW(0, L"SysHeader32", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, width,
                                          HeaderBottom(*window), hwnd, nullptr, nullptr, nullptr);
            if (Window* still = Find(hwnd))
                ControlState<ListViewData>(*still).header = header;
            return reinterpret_cast<LRESULT>(header);
        }
        return reinterpret_cast<LRESULT>(data.header);
    }
    case LVM_GETCOLUMNORDERARRAY: {
        int* order = reinterpret_cast<int*>(lParam);
        // The count must equal the number of columns exactly, which ensures the array is filled
        // completely. Columns are not reordered, so the result is 0, 1, 2 and so on.
        if (!order || index != static_cast<int>(data.columns.size()))
            return FALSE;
        for (int i = 0; i < index; ++i)
            order[i] = i;
        return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        Scroll(hwnd, message, wParam);
        return 0;
    case WM_PAINT:
        PaintRows(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        ::SetFocus(hwnd);
        // Taking the focus notifies the parent, which may destroy the list, so the state is
        // fetched after it.
        Window* still = Find(hwnd);
        if (!still)
            return 0;
        LVHITTESTINFO hit{};
        hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        HitTestPoint(hwnd, *still, ControlState<ListViewData>(*still), hit.pt, hit);
        // Focus and selection move together to the clicked row. Clicking an empty area leaves the
        // current selection as it is.
        if (hit.iItem >= 0)
            SetState(hwnd, hit.iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The notice follows the state change and goes out even when no row was hit, with iItem
        // -1, so receivers must check the index.
        if (message == WM_LBUTTONDBLCLK && Find(hwnd)) {
            NMITEMACTIVATE notice{};
            notice.iItem = hit.iItem;
            notice.iSubItem = hit.iSubItem;
            notice.ptAction = hit.pt;
            NotifyParent(hwnd, notice.hdr, NM_DBLCLK);
        }
        return 0;
    }
    case WM_NOTIFY: {
        // A click on a column of the header becomes the list's own column-click notice.
        const NMHEADERW* notice = reinterpret_cast<const NMHEADERW*>(lParam);
        // The sender test keeps notices from other child windows out, and LVS_NOSORTHEADER turns
        // column clicks off.
        if (!notice || notice->hdr.code != HDN_ITEMCLICKW || notice->hdr.hwndFrom != data.header ||
            (GetWindowLongW(hwnd, GWL_STYLE) & LVS_NOSORTHEADER))
            return 0;
        NMLISTVIEW click{};
        // LVN_COLUMNCLICK carries the column in iSubItem, with iItem at -1 because no row is
        // involved.
        click.iItem = -1;
        click.iSubItem = notice->iItem;
        NotifyParent(hwnd, click.hdr, LVN_COLUMNCLICK);
        return 0;
    }
    case WM_GETDLGCODE:
        // Asks a dialog to deliver arrow keys and characters to this control rather than using
        // them for navigation.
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

/// The column header of a report view: its items are the list's columns. A press on a divider
/// asks the list (HDN_BEGINTRACKW) before the release resizes the column; a double click on one
/// asks (HDN_DIVIDERDBLCLICKW) before the column fits its texts. A press and release on one
/// column away from its dividers is a click on it (HDN_ITEMCLICKW).
LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    HWND list = window->parent;
    Window* listWindow = Find(list);
    // The columns live in the parent's state, so without a parent there is nothing to show and
    // default handling applies.
    if (!listWindow)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    ListViewData& data = ControlState<ListViewData>(*listWindow);
    // Drag state lasting from press to release. A press sets at most one of column and pressed to
    // a valid index, so the release is a resize or a click, not both.
    struct Track : ControlData {
        int column = -1;
        // The x of the resized column's left edge at the press; the release measures the new width
        // from it.
        int left = 0;
        int pressed = -1; ///< the column a press began on away from its dividers
    };
    Track& track = ControlState<Track>(*window);
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    const int x = GET_X_LPARAM(lParam);
    // Finds the column whose right edge is near the point and returns it with its left edge. With
    // widths 100 and 50 and no scrolling, x 102 gives column 0 and left 0, while x 104 is 4 pixels
    // away and gives -1. The first match wins when narrow columns put two edges within reach.
    auto divider = [&](int at) {
        int right = -data.scrollX;
        for (size_t i = 0; i < data.columns.size(); ++i) {
            right += data.columns[i].width;
            if (std::abs(at - right) <= kTrackSlop)
                return std::make_pair(static_cast<int>(i), right - data.columns[i].width);
        }
        return std::make_pair(-1, 0);
    };
    auto columnAt = [&](int at) {
        int left = -data.scrollX;
        for (size_t i = 0; i < data.columns.size(); ++i) {
            if (at >= left && at < left + data.columns[i].width)
                return static_cast<int>(i);
            left += data.columns[i].width;
        }
        return -1;
    };
    // Sends a header notice to the list. True means the receiver answered nonzero, which callers
    // treat as a refusal.
    auto ask = [&](UINT code, int column) {
        NMHEADERW notice{};
        notice.iItem = column;
        return NotifyParent(hwnd, notice.hdr, code) != 0;
    };
    switch (message) {
    case HDM_GETITEMCOUNT:
        return static_cast<LRESULT>(data.columns.size());
    case HDM_GETITEMRECT: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || index < 0 || index >= static_cast<int>(data.columns.size()))
            return FALSE;
        // The left edge is the sum of the widths before the column, less the horizontal scroll, so
        // header cells line up with the rows beneath them.
        int left = -data.scrollX;
        for (int i = 0; i < index; ++i)
            left += data.columns[static_cast<size_t>(i)].width;
        *rect =
            RECT{left, 0, left + data.columns[static_cast<size_t>(index)].width, HeaderBottom(*listWindow)};
        return TRUE;
    }
    case HDM_GETORDERARRAY:
        return SendMessageW(list, LVM_GETCOLUMNORDERARRAY, wParam, lParam);
    case WM_LBUTTONDOWN: {
        const auto [column, left] = divider(x);
        // A refused drag is stored as -1, so the release will not resize anything.
        track.column = (column >= 0 && !ask(HDN_BEGINTRACKW, column)) ? column : -1;
        track.left = left;
        // A press on a divider is not recorded as a column press, even when resizing was refused,
        // so its release does not sort.
        track.pressed = column >= 0 ? -1 : columnAt(x);
        return 0;
    }
    case WM_LBUTTONUP: {
        const int pressed = track.pressed;
        // The new width is the distance from the column's left edge: left 100 and release at 160
        // give 60, and a release left of the edge gives 0. It goes through the list's own message,
        // so the list's procedure makes the change.
        if (track.column >= 0)
            SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(track.column),
                         MAKELPARAM(std::max(0, x - track.left), 0));
        // Resizing sends a message to the list, so the header is looked up again before its drag
        // state is cleared. The pressed column was saved beforehand for the click test below.
        if (Window* still = Find(hwnd)) {
            ControlState<Track>(*still).column = -1;
            ControlState<Track>(*still).pressed = -1;
        }
        // Released on the column it was pressed on: a click on that column.
        if (pressed >= 0 && columnAt(x) == pressed)
            ask(HDN_ITEMCLICKW, pressed);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const int column = divider(x).first;
        if (column < 0 || ask(HDN_DIVIDERDBLCLICKW, column))
            return 0;
        int widest = 0;
        HDC dc = GetDC(list);
        // Measures this column's text in every row; the heading itself is not included. With a
        // widest text of 80 pixels the column becomes 92 wide, and with no rows it becomes 12.
        for (const Row& row : data.rows) {
            const std::wstring text = TextOf(row, column);
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            widest = std::max<int>(widest, size.cx);
        }
        ReleaseDC(list, dc);
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(widest + 12, 0));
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
// Builds the column description from separate arguments. A width or subItem of -1 leaves the
// matching mask bit off, so an omitted width leaves the column at its default of 0.
int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem) {
    LVCOLUMNW description{};
    description.mask = LVCF_TEXT | LVCF_FMT;
    // The cast just satisfies the structure's type; the insert handler copies the text and does
    // not write to it.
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
// The width travels in 16 bits of lParam and is read back as signed, so values above 32767 do not
// survive.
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
// The caller fills in iItem, the mask and, for text, the buffer with its size before calling;
// FALSE means the row does not exist.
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
// Fetches text of any length by retrying with a doubled buffer, since the message reports how much
// was copied rather than the full length.
CString CListCtrl::GetItemText(int item, int subItem) const {
    std::wstring buffer(256, L'\0');
    for (;;) {
        LVITEMW description{};
        description.iSubItem = subItem;
        description.pszText = buffer.data();
        description.cchTextMax = static_cast<int>(buffer.size());
        const int copied = static_cast<int>(
            SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&description)));
        // A completely filled buffer may mean truncation, so it is tried again. With 256
        // characters of room, 254 copied ends the loop, while 255 leads to another try at 512. An
        // invalid row copies 0 and returns an empty string.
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
// An invalid row gives 0, the same as a row whose data is 0.
DWORD_PTR CListCtrl::GetItemData(int item) const {
    LVITEMW description{};
    description.mask = LVIF_PARAM;
    description.iItem = item;
    return GetItem(&description) ? static_cast<DWORD_PTR>(description.lParam) : 0;
}
// No mask field is needed: the handler reads just state and stateMask. Item -1 applies the change
// to every row.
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
// Sends a zero mask, so the given style replaces the whole extended style instead of adding to it.
// To add a bit, combine it with GetExtendedStyle first.
DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}
HIMAGELIST CListCtrl::SetImageList(HIMAGELIST list, int which) {
    return reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list)));
}
HIMAGELIST CListCtrl::GetImageList(int which) const {
    return reinterpret_cast<HIMAGELIST>(
        ::SendMessageW(m_hWnd, LVM_GETIMAGELIST, static_cast<WPARAM>(which), 0));
}
DWORD CListCtrl::GetExtendedStyle() const {
    return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}
BOOL CListCtrl::EnsureVisible(int item, BOOL partialOk) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOk));
}
BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const {
    if (!rect)
        return FALSE;
    // The message has no separate parameter for the part wanted, so the code is passed in through
    // the left field that the result later overwrites.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(
        SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}
// Convenience form that returns the row and, if asked, the flags. The row is -1 over the header,
// below the last row or beside the columns.
int CListCtrl::HitTest(CPoint point, UINT* flags) const {
    LVHITTESTINFO info{};
    info.pt = point;
    const int item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}
int CListCtrl::HitTest(LVHITTESTINFO* info) const {
    return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) {
    return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
int CListCtrl::GetTopIndex() const {
    return static_cast<int>(SendMessage(LVM_GETTOPINDEX));
}
int CListCtrl::GetCountPerPage() const {
    return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE));
}
// Both distances are in pixels, but the vertical one is turned into whole rows, so even a small
// nonzero cy moves at least one row until the limits are reached.
BOOL CListCtrl::Scroll(CSize size) {
    return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy));
}
// The first call creates the header window, so it changes the control's children even though the
// method is const.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    return static_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))));
}
BOOL CListCtrl::GetColumnOrderArray(int* order, int count) const {
    return static_cast<BOOL>(
        SendMessage(LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order)));
}
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
// Takes reflected owner-draw requests for the virtual DrawItem, whose default draws nothing. Other
// notices go on to the base class.
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (DRAWITEMSTRUCT* item = kv::wnd::ReflectedDrawItem(message, lParam)) {
        DrawItem(item);
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

// The count is that of the parent list's columns, since the header keeps none of its own.
int CHeaderCtrl::GetItemCount() const {
    return static_cast<int>(SendMessage(HDM_GETITEMCOUNT));
}
BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
    return static_cast<BOOL>(
        SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
// The header passes this on to its list, so the count must equal the number of columns or the call
// returns FALSE without filling the array.
BOOL CHeaderCtrl::GetOrderArray(int* order, int count) const {
    return static_cast<BOOL>(
        SendMessage(HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order)));
}
