/*
 * Keeps a row of tabs with one selection, lays them out from left to right and paints them or has
 * the owner draw them. CTabCtrl's members turn calls into messages, and TabProc answers them from
 * the TabData stored with the window. Painting, hit testing and item rectangles share TabRect, so
 * they agree on where a tab lies. A click asks the parent before it changes the selection and
 * reports afterwards, while a selection set by message notifies nobody. Since the parent's
 * handlers may alter or destroy the control, the window is looked up again after calls to it.
 */
#include "platform/mfc/window/CTabCtrl.h"

#include "platform/gdi/Drawing.h"
#include "platform/mfc/window/Internal.h"
#include "platform/win32/SystemInfo.h"

#include <algorithm>

KV_PLATFORM_CLASS(CTabCtrl, CWnd)

namespace kv::wnd {
namespace {

constexpr int kTabHeight = 24;

struct Tab {
    std::wstring text;
    int image = -1;
    LPARAM data = 0;
};

// `current` is an index into `tabs`, or -1 when there is no selection, so inserting or erasing a
// tab has to adjust it. An item width of 0 means that tabs are sized by their text.
struct TabData : ControlData {
    std::vector<Tab> tabs;
    int current = -1;
    SIZE itemSize{0, 0};
    SIZE padding{6, 3};
    HIMAGELIST images = nullptr;
};

bool Valid(const TabData& data, int index) {
    return index >= 0 && index < static_cast<int>(data.tabs.size());
}

// Estimates the text width as half the font height per character instead of measuring it. With a
// font height of 16, a four-letter tab takes 4 * 8 + 2 * 6 = 44 pixels. The minimum of 1 keeps
// very small fonts from giving the text no width.
int TabWidth(const Window& window, const TabData& data, const Tab& tab) {
    if ((window.style & TCS_FIXEDWIDTH) || data.itemSize.cx > 0)
        return data.itemSize.cx;
    const int average = std::max(1, kv::gdi::FontHeight(window.font) / 2);
    return average * static_cast<int>(tab.text.size()) + 2 * data.padding.cx;
}

// Adds up the widths of the tabs before this one, so a change to one tab moves those after it. The
// index must be valid; callers check it or loop within the count.
CRect TabRect(const Window& window, const TabData& data, int index) {
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += TabWidth(window, data, data.tabs[static_cast<size_t>(i)]);
    return CRect(left, 0, left + TabWidth(window, data, data.tabs[static_cast<size_t>(index)]), kTabHeight);
}

void Describe(const Tab& tab, TCITEMW& item) {
    if ((item.mask & TCIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        // cchTextMax includes the terminator: a buffer of 5 receives "Gene" from "General" and
        // then the null. Longer text is cut without an error.
        const size_t count = std::min(tab.text.size(), static_cast<size_t>(item.cchTextMax) - 1);
        std::copy_n(tab.text.begin(), count, item.pszText);
        item.pszText[count] = L'\0';
    }
    if (item.mask & TCIF_IMAGE)
        item.iImage = tab.image;
    if (item.mask & TCIF_PARAM)
        item.lParam = tab.data;
}

// Copies only the fields named in the mask. On a new Tab the others keep their defaults, such as
// image -1, and on an existing one they keep their old values. A null text pointer leaves the text
// alone.
void Apply(const TCITEMW& item, Tab& tab) {
    if ((item.mask & TCIF_TEXT) && item.pszText)
        tab.text = item.pszText;
    if (item.mask & TCIF_IMAGE)
        tab.image = item.iImage;
    if (item.mask & TCIF_PARAM)
        tab.data = item.lParam;
}

void PaintTabs(HWND hwnd) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    if (!dc)
        return;
    Window* window = Find(hwnd);
    // Works on a copy, because the owner's WM_DRAWITEM handler may add or delete tabs while the
    // loop is running.
    const TabData data = window ? ControlState<TabData>(*window) : TabData{};
    for (int i = 0; window && i < static_cast<int>(data.tabs.size()); ++i) {
        const CRect rect = TabRect(*window, data, i);
        if (window->style & TCS_OWNERDRAWFIXED) {
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_TAB;
            item.CtlID = static_cast<UINT>(window->id);
            item.itemID = static_cast<UINT>(i);
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = i == data.current ? ODS_SELECTED : 0u;
            item.hwndItem = hwnd;
            item.hDC = dc;
            item.rcItem = rect;
            item.itemData = static_cast<ULONG_PTR>(data.tabs[static_cast<size_t>(i)].data);
            SendMessageW(window->parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
            // The handler may have destroyed the control. A null result ends the loop through its
            // condition, and EndPaint still runs.
            window = Find(hwnd);
            continue;
        }
        const std::wstring& text = data.tabs[static_cast<size_t>(i)].text;
        TextOutW(dc, rect.left + data.padding.cx, rect.top + data.padding.cy, text.c_str(),
                 static_cast<int>(text.size()));
    }
    EndPaint(hwnd, &paint);
}

} // namespace

LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    TabData& data = ControlState<TabData>(*window);
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (message) {
    case TCM_INSERTITEMW: {
        const TCITEMW* item = reinterpret_cast<const TCITEMW*>(lParam);
        if (!item || index < 0)
            return -1;
        Tab tab;
        Apply(*item, tab);
        // An index past the end appends: with three tabs, 10 becomes 3, and that is the index
        // returned.
        const int at = std::min(index, static_cast<int>(data.tabs.size()));
        data.tabs.insert(data.tabs.begin() + at, tab);
        // The first tab becomes the selection. Later, an insertion at or before the selected tab
        // shifts the index so that the same tab stays selected: with 1 selected, inserting at 0
        // makes it 2.
        if (data.current < 0)
            data.current = 0;
        else if (data.current >= at && data.tabs.size() > 1)
            ++data.current;
        window->dirty = true;
        return at;
    }
    case TCM_GETITEMW:
    case TCM_SETITEMW: {
        TCITEMW* item = reinterpret_cast<TCITEMW*>(lParam);
        if (!item || !Valid(data, index))
            return FALSE;
        if (message == TCM_GETITEMW)
            Describe(data.tabs[static_cast<size_t>(index)], *item);
        else
            Apply(*item, data.tabs[static_cast<size_t>(index)]);
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (!Valid(data, index))
            return FALSE;
        data.tabs.erase(data.tabs.begin() + index);
        // Deleting the selected tab selects the first one left, or none. Deleting an earlier tab
        // lowers the index so that the selection stays on the same tab.
        if (data.current == index)
            data.current = data.tabs.empty() ? -1 : 0;
        else if (data.current > index)
            --data.current;
        return TRUE;
    case TCM_DELETEALLITEMS:
        data.tabs.clear();
        data.current = -1;
        return TRUE;
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(data.tabs.size());
    case TCM_GETCURSEL:
        return data.current;
    case TCM_SETCURSEL: {
        if (!Valid(data, index))
            return -1;
        const int old = data.current;
        data.current = index;
        window->dirty = true;
        return old;
    }
    case TCM_GETITEMRECT: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !Valid(data, index))
            return FALSE;
        *rect = TabRect(*window, data, index);
        return TRUE;
    }
    case TCM_ADJUSTRECT: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        // Only the top edge differs between window and display area, by the height of the tab row:
        // a top of 0 becomes 24, and a non-zero wParam turns it back.
        if (rect)
            rect->top += wParam ? -kTabHeight : kTabHeight;
        return 0;
    }
    case TCM_SETITEMSIZE: {
        const SIZE old = data.itemSize;
        // Width and height are unsigned 16-bit halves of lParam. The previous size is returned
        // packed the same way, which SetItemSize unpacks.
        data.itemSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
        return MAKELONG(old.cx, old.cy);
    }
    case TCM_SETPADDING:
        data.padding = SIZE{LOWORD(lParam), HIWORD(lParam)};
        return 0;
    case TCM_SETIMAGELIST: {
        HIMAGELIST old = data.images;
        data.images = reinterpret_cast<HIMAGELIST>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(data.images);
    case WM_LBUTTONDOWN: {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        for (int i = 0; i < static_cast<int>(data.tabs.size()); ++i) {
            // A click on the tab already selected falls through without any notification.
            if (!TabRect(*window, data, i).PtInRect(point) || i == data.current)
                continue;
            NMHDR header{};
            // A non-zero answer to TCN_SELCHANGING vetoes the change, so it has to be sent while
            // the old selection is still in place.
            if (NotifyParent(hwnd, header, TCN_SELCHANGING) != 0)
                return 0;
            // The parent may have destroyed the control in its handler, which would leave `window`
            // and `data` dangling. The state is therefore fetched afresh.
            Window* still = Find(hwnd);
            if (!still)
                return 0;
            ControlState<TabData>(*still).current = i;
            still->dirty = true;
            // Sent once the new index is stored, so a handler that asks for the selection gets the
            // new tab.
            NMHDR changed{};
            NotifyParent(hwnd, changed, TCN_SELCHANGE);
            return 0;
        }
        return 0;
    }
    case WM_PAINT:
        PaintTabs(hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"SysTabControl32", nullptr, style, rect, parent, id);
}
LONG CTabCtrl::InsertItem(int item, LPCWSTR text) {
    TCITEMW description{};
    description.mask = TCIF_TEXT;
    // The cast is needed because TCITEMW has one text pointer for both directions. Insertion only
    // reads through it.
    description.pszText = const_cast<LPWSTR>(text);
    return InsertItem(item, &description);
}
LONG CTabCtrl::InsertItem(int item, TCITEMW* description) {
    return static_cast<LONG>(
        SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(description)));
}
BOOL CTabCtrl::GetItem(int item, TCITEMW* description) const {
    return static_cast<BOOL>(
        SendMessage(TCM_GETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(description)));
}
BOOL CTabCtrl::SetItem(int item, TCITEMW* description) {
    return static_cast<BOOL>(
        SendMessage(TCM_SETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(description)));
}
BOOL CTabCtrl::DeleteItem(int item) {
    return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(item)));
}
BOOL CTabCtrl::DeleteAllItems() {
    return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS));
}
int CTabCtrl::GetItemCount() const {
    return static_cast<int>(SendMessage(TCM_GETITEMCOUNT));
}
int CTabCtrl::GetCurSel() const {
    return static_cast<int>(SendMessage(TCM_GETCURSEL));
}
int CTabCtrl::SetCurSel(int item) {
    return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(item)));
}
BOOL CTabCtrl::GetItemRect(int item, LPRECT rect) const {
    return static_cast<BOOL>(
        SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) {
    SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect));
}
CSize CTabCtrl::SetItemSize(CSize size) {
    const LRESULT old = SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
    return CSize(LOWORD(old), HIWORD(old));
}
void CTabCtrl::SetPadding(CSize size) {
    SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy));
}
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
// Takes draw requests reflected back from the parent and passes them to the virtual DrawItem, so a
// derived class can paint its own tabs. TRUE marks the message as handled; other messages go to
// the base class.
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (DRAWITEMSTRUCT* item = kv::wnd::ReflectedDrawItem(message, lParam)) {
        DrawItem(item);
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}
