/*
 * Implements a tree view control and the CTreeCtrl methods that drive it. The methods pack their
 * arguments into TVM_ messages, and TreeViewProc carries these out, together with mouse, keyboard
 * and paint messages, on a TreeData kept for the window. Items live in a map by handle, while
 * sibling lists of handles give their order; the rows on screen are worked out afresh from both
 * whenever they are needed. Notifications run the parent's code in the middle of an operation, so
 * the helpers look up the window's data and the item again after sending one.
 */
#include "platform/mfc/window/CTreeCtrl.h"

#include "platform/gdi/Drawing.h"
#include "platform/mfc/window/CEdit.h"
#include "platform/mfc/window/Internal.h"
#include "platform/win32/SystemInfo.h"

#include <algorithm>
#include <cwchar>
#include <map>

KV_PLATFORM_CLASS(CTreeCtrl, CWnd)

namespace kv::wnd {
namespace {

// Marks a colour nobody has set. Paint then takes the system colour, and the colour messages
// return this mark unchanged.
constexpr COLORREF kDefaultColour = CLR_INVALID;
constexpr int kIndent = 19;
/// The least indent a tree takes.
constexpr int kMinIndent = 5;
/// The subclass id of a label's edit control.
constexpr UINT_PTR kLabelEditSubclass = 0x7E11;
constexpr int kIconWidth = 16;
/// Width of the check box (state image) in front of an item of a tree with check boxes.
constexpr int kCheckWidth = 13;
/// State image indices of a tree with check boxes.
constexpr UINT kUnchecked = kUncheckedStateImage;
constexpr UINT kChecked = kCheckedStateImage;

// One item of the tree. It refers to its parent and children by handle, so every step through the
// tree goes through the map in TreeData.
struct TreeItem {
    std::wstring text;
    int image = 0;
    int selectedImage = 0;
    LPARAM data = 0;
    // TVIS_ bits, with the state image index (the check box) in bits 12 to 15.
    UINT state = 0;
    // What the caller said about children. It counts in FillTvItem while the item has no real
    // children; expanding and the button hit test look at `children` alone.
    int childrenFlag = 0;
    // Null for a top-level item.
    HTREEITEM parent = nullptr;
    std::vector<HTREEITEM> children;
};

// The state of one tree window. A handle in `roots` or in a `children` list must also be a key of
// `items`, because several loops index the map directly and would otherwise create an empty item.
struct TreeData : ControlData {
    // A map does not move its entries when others come or go, so a TreeItem pointer holds until
    // that item itself is erased.
    std::map<HTREEITEM, TreeItem> items;
    std::vector<HTREEITEM> roots;
    // The current item, or null. SelectCaret keeps its selected bit in step, but TVM_SETITEMW can
    // set that bit on other items too.
    HTREEITEM caret = nullptr;
    int itemHeight = 16;
    int top = 0; ///< first visible row
    COLORREF text = kDefaultColour;
    COLORREF background = kDefaultColour;
    DWORD extendedStyle = 0;
    HIMAGELIST images = nullptr;
    int indent = kIndent;
    /// The item whose label is being edited and its edit control.
    HTREEITEM editing = nullptr;
    // Non-null exactly while a label is being edited; EndLabelEdit takes it as the sign that there
    // is something to end.
    HWND edit = nullptr;
};

/// Item handles are unique in the process and stay below 2^31, so a handle truncated to 32
/// bits and widened again still names its item.
HTREEITEM NewHandle() {
    static uintptr_t next = 0x1000;
    // The first handle is 0x1001. Handles are never null and lie well below the TVI_ constants
    // such as TVI_ROOT, so they cannot be mistaken for one.
    next = next >= 0x7FFFFFF0 ? 0x1000 : next + 1;
    return reinterpret_cast<HTREEITEM>(next);
}

// Null once the window is gone. Code that has sent a notification calls this again and does not
// trust its old pointer.
TreeData* DataOf(HWND hwnd) {
    Window* window = Find(hwnd);
    return window ? &ControlState<TreeData>(*window) : nullptr;
}

// Null for an unknown handle, which includes a null handle and TVI_ROOT.
TreeItem* ItemOf(TreeData& data, HTREEITEM item) {
    auto it = data.items.find(item);
    return it == data.items.end() ? nullptr : &it->second;
}

// The list that holds the children of `parent`; a null or unknown parent gives the top-level list.
// The reference points into the tree's data and ends with the parent item.
std::vector<HTREEITEM>& SiblingsOf(TreeData& data, HTREEITEM parent) {
    TreeItem* owner = parent ? ItemOf(data, parent) : nullptr;
    return owner ? owner->children : data.roots;
}

// One line of the tree as displayed: the item and its depth, with 0 for top-level items.
struct Row {
    HTREEITEM item;
    int level;
};

// Walks depth first, so an item comes directly before its children. With A expanded over B and C,
// followed by a collapsed D, the rows are A 0, B 1, C 1, D 0.
void AddRows(TreeData& data, const std::vector<HTREEITEM>& items, int level, std::vector<Row>& rows) {
    for (HTREEITEM item : items) {
        rows.push_back({item, level});
        const TreeItem& entry = data.items[item];
        if (entry.state & TVIS_EXPANDED)
            AddRows(data, entry.children, level + 1, rows);
    }
}

/// The rows a user sees when the tree is scrolled to the top: roots, and the children of
/// expanded items.
std::vector<Row> VisibleRows(TreeData& data) {
    std::vector<Row> rows;
    AddRows(data, data.roots, 0, rows);
    return rows;
}

// Returns -1 when the item is not displayed, for example below a collapsed parent.
int RowOf(const std::vector<Row>& rows, HTREEITEM item) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].item == item)
            return int(i);
    return -1;
}

/// The label's left edge and width for an item at `level`.
UINT StateImage(const TreeItem& item) {
    // A state of 0x2020 holds the index 2 in bits 12 to 15, beside the expanded bit 0x20.
    return (item.state & TVIS_STATEIMAGEMASK) >> 12;
}
void SetStateImage(TreeItem& item, UINT index) {
    // Replaces the index and keeps the other state bits; an index above 15 loses its upper bits.
    item.state = (item.state & ~UINT(TVIS_STATEIMAGEMASK)) | ((index << 12) & TVIS_STATEIMAGEMASK);
}
bool HasCheckBoxes(const Window& window) {
    return (window.style & TVS_CHECKBOXES) != 0;
}

// Drawing, hit testing, item rectangles and label editing share this one calculation, so a change
// here moves all of them together. At level 1 with the default indent, lines at the root, images
// and check boxes, `left` is 19 * 2 + 19 + 16 = 73.
void LabelSpan(const Window& window, const TreeData& data, const TreeItem& item, int level, int& left,
               int& width) {
    left = data.indent * (level + ((window.style & TVS_LINESATROOT) ? 1 : 0)) +
           (data.images ? kIconWidth + 3 : 0) + (HasCheckBoxes(window) ? kCheckWidth + 3 : 0);
    // The width is an estimate from the item height, not a measurement of the font. At height 16 a
    // character counts 8 pixels, or 9 in bold, so a plain label of 4 characters is 4 * 8 + 6 = 38
    // wide.
    const int average = std::max(1, data.itemHeight / 2) + ((item.state & TVIS_BOLD) ? 1 : 0);
    width = average * int(item.text.size()) + 6;
}

void FillTvItem(const TreeItem& item, HTREEITEM handle, TVITEMW& out) {
    // Overwrites the whole structure, so a caller must set its own mask or text pointer
    // afterwards. The text pointer is left null here.
    out = TVITEMW{};
    out.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    out.hItem = handle;
    out.state = item.state;
    out.stateMask = 0xFFFF;
    out.iImage = item.image;
    out.iSelectedImage = item.selectedImage;
    out.lParam = item.data;
    // Real children outweigh the flag the caller gave.
    out.cChildren = item.children.empty() ? item.childrenFlag : 1;
}

/// Moves the caret; the parent may refuse with a non-zero answer to TVN_SELCHANGING.
bool SelectCaret(HWND hwnd, HTREEITEM item, UINT action) {
    // A null `item` clears the caret. The result is false for an unknown item or a refusal, and
    // true without any notification when the item is already the caret.
    TreeData* data = DataOf(hwnd);
    if (!data || (item && !ItemOf(*data, item)))
        return false;
    if (data->caret == item)
        return true;
    NMTREEVIEWW notice{};
    notice.action = action;
    if (TreeItem* old = ItemOf(*data, data->caret))
        FillTvItem(*old, data->caret, notice.itemOld);
    if (TreeItem* next = ItemOf(*data, item))
        FillTvItem(*next, item, notice.itemNew);
    // The question goes out before anything changes, so a refusal leaves nothing to undo.
    if (NotifyParent(hwnd, notice.hdr, TVN_SELCHANGINGW) != 0)
        return false;
    // The parent's handler may have deleted items or destroyed the tree, so both are checked again
    // before the state is touched.
    data = DataOf(hwnd);
    if (!data || (item && !ItemOf(*data, item)))
        return false;
    // Reads the caret again, since the handler may itself have moved it.
    if (TreeItem* old = ItemOf(*data, data->caret))
        old->state &= ~UINT(TVIS_SELECTED);
    data->caret = item;
    if (TreeItem* next = ItemOf(*data, item))
        next->state |= TVIS_SELECTED;
    if (Window* window = Find(hwnd))
        window->dirty = true;
    NotifyParent(hwnd, notice.hdr, TVN_SELCHANGEDW);
    return true;
}

// Changes the expanded bit without telling the parent; UserExpand adds the notifications. Returns
// false for an unknown item and when the item already is as asked.
bool SetExpanded(TreeData& data, HTREEITEM item, UINT code) {
    TreeItem* entry = ItemOf(data, item);
    if (!entry)
        return false;
    const bool expanded = (entry->state & TVIS_EXPANDED) != 0;
    // The low two bits hold the action, and further flags may sit above them: 0x4002 still means
    // expand.
    const bool expand = code == TVE_TOGGLE ? !expanded : (code & 0x3) == TVE_EXPAND;
    if (expand == expanded)
        return false;
    entry->state = expand ? entry->state | TVIS_EXPANDED : entry->state & ~UINT(TVIS_EXPANDED);
    return true;
}

/// Expanding or collapsing as a user does: TVN_ITEMEXPANDING (a non-zero answer refuses),
/// the change, TVN_ITEMEXPANDED.
void UserExpand(HWND hwnd, HTREEITEM item, UINT code) {
    TreeData* data = DataOf(hwnd);
    TreeItem* entry = data ? ItemOf(*data, item) : nullptr;
    // Without real children there is nothing to open, so the parent is not asked, even if the item
    // claims children through its flag.
    if (!entry || entry->children.empty())
        return;
    const bool expanded = (entry->state & TVIS_EXPANDED) != 0;
    // A toggle is resolved first, so the parent is told whether the item opens or closes.
    const UINT action = code == TVE_TOGGLE ? (expanded ? TVE_COLLAPSE : TVE_EXPAND) : code;
    if ((action == TVE_EXPAND) == expanded)
        return;
    NMTREEVIEWW notice{};
    notice.action = action;
    FillTvItem(*entry, item, notice.itemNew);
    if (NotifyParent(hwnd, notice.hdr, TVN_ITEMEXPANDINGW) != 0)
        return;
    // The handler may have removed the item or already changed it. In both cases SetExpanded
    // returns false and no second notification follows.
    data = DataOf(hwnd);
    if (!data || !SetExpanded(*data, item, action))
        return;
    if (Window* window = Find(hwnd))
        window->dirty = true;
    // Filled again so that the closing notification carries the new state.
    if (TreeItem* still = ItemOf(*data, item))
        FillTvItem(*still, item, notice.itemNew);
    NotifyParent(hwnd, notice.hdr, TVN_ITEMEXPANDEDW);
}

// Deletes an item and everything below it, children first. The parent gets one TVN_DELETEITEM for
// each item, sent when that item has already left the tree.
void DeleteTree(HWND hwnd, HTREEITEM item) {
    TreeData* data = DataOf(hwnd);
    TreeItem* entry = data ? ItemOf(*data, item) : nullptr;
    if (!entry)
        return;
    // A copy, because every recursive call removes its item from the original list.
    const std::vector<HTREEITEM> children = entry->children;
    for (HTREEITEM child : children)
        DeleteTree(hwnd, child);
    // The notifications for the children ran the parent's code, which may have deleted this item
    // or the whole window.
    data = DataOf(hwnd);
    entry = data ? ItemOf(*data, item) : nullptr;
    if (!entry)
        return;
    NMTREEVIEWW notice{};
    // Taken before the erase, so the parent still receives the item's data value, for instance to
    // release what it points to.
    FillTvItem(*entry, item, notice.itemOld);
    // The item leaves its sibling list while `entry` can still name its parent; `entry` is invalid
    // after the erase from the map.
    std::erase(SiblingsOf(*data, entry->parent), item);
    // The caret is cleared without a selection notification, and no neighbour is selected in its
    // place.
    if (data->caret == item)
        data->caret = nullptr;
    data->items.erase(item);
    NotifyParent(hwnd, notice.hdr, TVN_DELETEITEMW);
}

// Adds an item and returns its handle, or null when the parent is unknown. A null parent and
// TVI_ROOT both mean the top level.
HTREEITEM Insert(TreeData& data, const TVINSERTSTRUCTW& insert) {
    HTREEITEM parent = insert.hParent == TVI_ROOT ? nullptr : insert.hParent;
    if (parent && !ItemOf(data, parent))
        return nullptr;
    TreeItem item;
    item.parent = parent;
    const TVITEMW& fields = insert.item;
    // Fields not named in the mask keep the defaults of TreeItem, and a null text gives an empty
    // label.
    if ((fields.mask & TVIF_TEXT) && fields.pszText)
        item.text = fields.pszText;
    if (fields.mask & TVIF_IMAGE)
        item.image = fields.iImage;
    if (fields.mask & TVIF_SELECTEDIMAGE)
        item.selectedImage = fields.iSelectedImage;
    if (fields.mask & TVIF_PARAM)
        item.data = fields.lParam;
    // The selected bit is dropped, so inserting cannot produce a selected item that is not the
    // caret.
    if (fields.mask & TVIF_STATE)
        item.state = fields.state & fields.stateMask & ~UINT(TVIS_SELECTED);
    if (fields.mask & TVIF_CHILDREN)
        item.childrenFlag = fields.cChildren;
    const HTREEITEM handle = NewHandle();
    std::vector<HTREEITEM>& siblings = SiblingsOf(data, parent);
    auto at = siblings.end();
    if (insert.hInsertAfter == TVI_FIRST) {
        at = siblings.begin();
    } else if (insert.hInsertAfter == TVI_SORT) {
        // Goes before the first sibling with a greater text, and after those equal apart from
        // case. This presumes that the siblings are already in order: "Fig" put among "Apple" and
        // "Pear" lands before "Pear".
        at = std::find_if(siblings.begin(), siblings.end(), [&](HTREEITEM other) {
            return kv::wnd::EqualNoCase(data.items[other].text, item.text)
                       ? false
                       : data.items[other].text > item.text;
        });
    } else if (insert.hInsertAfter != TVI_LAST) {
        // An unknown handle to insert after leaves `at` at the end, so the item is appended.
        auto found = std::find(siblings.begin(), siblings.end(), insert.hInsertAfter);
        if (found != siblings.end())
            at = found + 1;
    }
    // The list and the map must both receive the handle, since AddRows looks up in the map
    // whatever a list contains.
    siblings.insert(at, handle);
    data.items.emplace(handle, std::move(item));
    return handle;
}

// Answers every TVM_GETNEXTITEM question; null means there is no such item or the code is not
// handled.
HTREEITEM Next(TreeData& data, HTREEITEM item, UINT code) {
    TreeItem* entry = item ? ItemOf(data, item) : nullptr;
    switch (code) {
    case TVGN_ROOT:
        return data.roots.empty() ? nullptr : data.roots.front();
    case TVGN_CARET:
        return data.caret;
    case TVGN_PARENT:
        return entry ? entry->parent : nullptr;
    case TVGN_CHILD:
        // A null item or TVI_ROOT stands for the invisible root, whose first child is the first
        // top-level item.
        if (!item || item == TVI_ROOT)
            return data.roots.empty() ? nullptr : data.roots.front();
        return entry && !entry->children.empty() ? entry->children.front() : nullptr;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (!entry)
            return nullptr;
        const std::vector<HTREEITEM>& siblings = SiblingsOf(data, entry->parent);
        // An existing item is in its parent's list, so the search succeeds and stepping from `it`
        // is valid.
        auto it = std::find(siblings.begin(), siblings.end(), item);
        if (code == TVGN_NEXT)
            return it + 1 < siblings.end() ? *(it + 1) : nullptr;
        return it != siblings.begin() ? *(it - 1) : nullptr;
    }
    case TVGN_FIRSTVISIBLE:
    case TVGN_LASTVISIBLE: {
        const std::vector<Row> rows = VisibleRows(data);
        if (rows.empty())
            return nullptr;
        // Collapsing or deleting does not adjust `top`, so it is brought into the range of rows
        // before it is used as an index.
        return code == TVGN_LASTVISIBLE
                   ? rows.back().item
                   : rows[std::size_t(std::clamp(data.top, 0, int(rows.size()) - 1))].item;
    }
    // Visible means displayed through expanded parents, not inside the window's area, so these
    // steps go on past the edges.
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        const std::vector<Row> rows = VisibleRows(data);
        const int row = RowOf(rows, item);
        if (row < 0)
            return nullptr;
        const int other = code == TVGN_NEXTVISIBLE ? row + 1 : row - 1;
        return other >= 0 && other < int(rows.size()) ? rows[std::size_t(other)].item : nullptr;
    }
    default:
        return nullptr;
    }
}

// Finds the row at a client point and says in `flags` which part was hit. The item is returned for
// its whole row, indent and empty space included, so callers must look at the flags before acting.
HTREEITEM HitTestRows(Window& window, TreeData& data, POINT point, UINT& flags) {
    flags = TVHT_NOWHERE;
    if (point.y < 0 || point.x < 0)
        return nullptr;
    const std::vector<Row> rows = VisibleRows(data);
    const int row = point.y / data.itemHeight + data.top;
    if (row >= int(rows.size()))
        return nullptr;
    const Row& hit = rows[std::size_t(row)];
    const TreeItem& item = data.items[hit.item];
    int left = 0;
    int width = 0;
    LabelSpan(window, data, item, hit.level, left, width);
    // Works back from the label in the order LabelSpan added the parts. For a label at 73 with
    // images and check boxes, the icon starts at 54, the box at 38 and the button at 19.
    const int iconLeft = left - (data.images ? kIconWidth + 3 : 0);
    const int checkLeft = iconLeft - (HasCheckBoxes(window) ? kCheckWidth + 3 : 0);
    const int buttonLeft = checkLeft - data.indent;
    // Points from the check box rightwards are taken by the earlier tests, so the button test
    // needs just its left limit and otherwise falls to the indent.
    if (data.images && point.x >= iconLeft && point.x < left)
        flags = TVHT_ONITEMICON;
    else if (HasCheckBoxes(window) && point.x >= checkLeft && point.x < iconLeft)
        flags = TVHT_ONITEMSTATEICON;
    else if (point.x >= left && point.x < left + width)
        flags = TVHT_ONITEMLABEL;
    else if (point.x >= left + width)
        flags = TVHT_ONITEMRIGHT;
    else if ((window.style & TVS_HASBUTTONS) && !item.children.empty() && point.x >= buttonLeft)
        flags = TVHT_ONITEMBUTTON;
    else
        flags = TVHT_ONITEMINDENT;
    return hit.item;
}

// Draws the background and the rows from `top` downwards. BeginPaint and EndPaint run even without
// tree data, because the window would otherwise keep being asked to paint.
void Paint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    Window* window = Find(hwnd);
    TreeData* data = DataOf(hwnd);
    if (window && data) {
        const COLORREF background =
            data->background == kDefaultColour ? GetSysColor(COLOR_WINDOW) : data->background;
        const COLORREF text = data->text == kDefaultColour ? GetSysColor(COLOR_WINDOWTEXT) : data->text;
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        SetBkMode(dc, TRANSPARENT);
        const std::vector<Row> rows = VisibleRows(*data);
        // Rows below the window are drawn too and are cut off by clipping.
        for (std::size_t i = std::size_t(std::max(0, data->top)); i < rows.size(); ++i) {
            const TreeItem& item = data->items[rows[i].item];
            int left = 0;
            int width = 0;
            LabelSpan(*window, *data, item, rows[i].level, left, width);
            const int y = (int(i) - data->top) * data->itemHeight;
            // The highlight follows the state bit and not the caret, so several items can appear
            // selected.
            const bool selected = (item.state & TVIS_SELECTED) != 0;
            if (selected) {
                HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
                const RECT label{left, y, left + width, y + data->itemHeight};
                FillRect(dc, &label, highlight);
                DeleteObject(highlight);
            }
            if (HasCheckBoxes(*window)) {
                // The same position HitTestRows tests, so box and click area must be changed
                // together.
                const int boxLeft = left - (data->images ? kIconWidth + 3 : 0) - kCheckWidth - 3;
                // Centres the box in the row: at height 16 it starts (16 - 13) / 2 = 1 pixel down.
                // Rows lower than the box start it at their top.
                const int boxTop = y + std::max(0, (data->itemHeight - kCheckWidth) / 2);
                const RECT box{boxLeft, boxTop, boxLeft + kCheckWidth, boxTop + kCheckWidth};
                FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                if (StateImage(item) == kChecked) {
                    // The check mark is a filled square 3 pixels in from the frame, 7 by 7 in a
                    // box of 13.
                    const RECT mark{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
                    FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                }
            }
            ::SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
            // The 3 pixels to the left are half of the 6 spare pixels LabelSpan adds to the width.
            TextOutW(dc, left + 3, y, item.text.c_str(), int(item.text.size()));
            // Bold items: the text drawn twice, one pixel apart.
            if (item.state & TVIS_BOLD)
                TextOutW(dc, left + 4, y, item.text.c_str(), int(item.text.size()));
        }
    }
    EndPaint(hwnd, &paint);
}

/// The check box of a tree with check boxes changes between checked and unchecked.
void ToggleCheck(Window& window, TreeData& data, HTREEITEM item) {
    TreeItem* entry = ItemOf(data, item);
    if (!entry || !HasCheckBoxes(window))
        return;
    // Any state image other than the checked one becomes checked. The parent is not notified.
    SetStateImage(*entry, StateImage(*entry) == kChecked ? kUnchecked : kChecked);
    window.dirty = true;
}

// A move that leads nowhere, such as Up on the first row, arrives as null and keeps the caret;
// passing it on would clear the selection.
void Select(HWND hwnd, TreeData& data, HTREEITEM item, UINT action) {
    if (item)
        SelectCaret(hwnd, item, action);
    (void)data;
}

// Moves the caret and opens or closes items by keyboard, through the same notifying helpers the
// mouse uses, so the parent can refuse these changes as well.
void KeyDown(HWND hwnd, UINT key) {
    TreeData* data = DataOf(hwnd);
    if (!data)
        return;
    HTREEITEM caret = data->caret;
    TreeItem* entry = ItemOf(*data, caret);
    switch (key) {
    case VK_DOWN:
        // Without a caret, Down starts at the first top-level item, while Up does nothing.
        Select(hwnd, *data, caret ? Next(*data, caret, TVGN_NEXTVISIBLE) : Next(*data, nullptr, TVGN_ROOT),
               TVC_BYKEYBOARD);
        break;
    case VK_UP:
        Select(hwnd, *data, caret ? Next(*data, caret, TVGN_PREVIOUSVISIBLE) : nullptr, TVC_BYKEYBOARD);
        break;
    case VK_HOME:
        Select(hwnd, *data, Next(*data, nullptr, TVGN_ROOT), TVC_BYKEYBOARD);
        break;
    case VK_END:
        Select(hwnd, *data, Next(*data, nullptr, TVGN_LASTVISIBLE), TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (entry && !entry->children.empty()) {
            // The first press opens the item and the next one enters it.
            if (entry->state & TVIS_EXPANDED)
                Select(hwnd, *data, entry->children.front(), TVC_BYKEYBOARD);
            else
                UserExpand(hwnd, caret, TVE_EXPAND);
        }
        break;
    case VK_SPACE:
        if (Window* window = Find(hwnd); window && caret)
            ToggleCheck(*window, *data, caret);
        break;
    case VK_LEFT:
        // The reverse of Right: an open item is closed first, and then the caret goes up to the
        // parent.
        if (entry && (entry->state & TVIS_EXPANDED))
            UserExpand(hwnd, caret, TVE_COLLAPSE);
        else if (entry && entry->parent)
            Select(hwnd, *data, entry->parent, TVC_BYKEYBOARD);
        break;
    default:
        break;
    }
}

// Declared ahead because EndLabelEdit has to name this procedure to remove it, while the procedure
// calls EndLabelEdit.
LRESULT LabelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR tree);

/// Ends the label editing of the tree `hwnd`: TVN_ENDLABELEDIT with the edit's text (null when
/// cancelled); a non-zero answer gives the item the text. The edit control goes.
bool EndLabelEdit(HWND hwnd, bool cancel) {
    TreeData* data = DataOf(hwnd);
    if (!data || !data->edit)
        return false;
    // Both fields are cleared before anything else. Destroying the edit can take the focus from
    // it, and a nested call then finds no edit and returns at once.
    const HWND edit = std::exchange(data->edit, nullptr);
    const HTREEITEM item = std::exchange(data->editing, nullptr);
    // The text has to be read while the edit still exists.
    std::wstring text(std::size_t(std::max(0, GetWindowTextLengthW(edit))) + 1, L'\0');
    GetWindowTextW(edit, text.data(), int(text.size()));
    text.resize(wcslen(text.c_str()));
    // With the subclass removed first, messages sent during destruction no longer reach
    // LabelEditProc.
    RemoveWindowSubclass(edit, LabelEditProc, kLabelEditSubclass);
    DestroyWindow(edit);
    TreeItem* entry = ItemOf(*data, item);
    if (!entry)
        return false;
    NMTVDISPINFOW notice{};
    FillTvItem(*entry, item, notice.item);
    // Narrows the mask to what the parent should read; a null text pointer tells it that the edit
    // was cancelled.
    notice.item.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_PARAM;
    notice.item.pszText = cancel ? nullptr : text.data();
    notice.item.cchTextMax = int(text.size());
    const LRESULT keep = NotifyParent(hwnd, notice.hdr, TVN_ENDLABELEDITW);
    // The parent may have deleted the item while answering, so the text is stored only if the item
    // is still found.
    data = DataOf(hwnd);
    entry = data ? ItemOf(*data, item) : nullptr;
    if (!cancel && keep && entry) {
        entry->text = text;
        if (Window* window = Find(hwnd))
            window->dirty = true;
    }
    return true;
}

/// The label's edit control: Return ends the edit keeping the text, Escape cancels it, and a
/// focus that leaves it keeps the text.
LRESULT LabelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR tree) {
    // The tree's handle travels as the subclass reference data, given in BeginLabelEdit.
    const HWND hwnd = reinterpret_cast<HWND>(tree);
    // Inside a dialog, Return and Escape would otherwise go to the dialog's buttons and not reach
    // the edit.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS | DefSubclassProc(edit, message, wParam, lParam);
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        // The edit is destroyed by this call, so the key must not be passed on to it.
        EndLabelEdit(hwnd, wParam == VK_ESCAPE);
        return 0;
    }
    if (message == WM_KILLFOCUS) {
        // The default handling comes first, because ending the edit destroys the window it works
        // on.
        const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
        // True while this edit is still the tree's current one; if the edit was already ended
        // there is nothing left to do.
        if (TreeData* data = DataOf(hwnd); data && data->edit == edit)
            EndLabelEdit(hwnd, false);
        return result;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

// Puts an edit control over the item's label and returns it, or null when the item is unknown, the
// parent refuses or the control cannot be created.
HWND BeginLabelEdit(HWND hwnd, HTREEITEM item) {
    TreeData* data = DataOf(hwnd);
    Window* window = Find(hwnd);
    TreeItem* entry = data ? ItemOf(*data, item) : nullptr;
    if (!entry || !window)
        return nullptr;
    // One label is edited at a time: an edit still open ends as if confirmed. Its notification can
    // delete the new item, hence the lookup that follows.
    if (data->edit)
        EndLabelEdit(hwnd, false);
    data = DataOf(hwnd);
    entry = data ? ItemOf(*data, item) : nullptr;
    if (!entry)
        return nullptr;
    NMTVDISPINFOW notice{};
    FillTvItem(*entry, item, notice.item);
    // The parent receives a copy, so writing through the pointer does not change the item.
    std::wstring text = entry->text;
    notice.item.pszText = text.data();
    notice.item.cchTextMax = int(text.size()) + 1;
    if (NotifyParent(hwnd, notice.hdr, TVN_BEGINLABELEDITW) != 0)
        return nullptr;
    data = DataOf(hwnd);
    entry = data ? ItemOf(*data, item) : nullptr;
    if (!entry)
        return nullptr;
    const std::vector<Row> rows = VisibleRows(*data);
    const int row = RowOf(rows, item);
    int left = 0, width = 0;
    // An item without a row is treated as lying at level 0.
    LabelSpan(*window, *data, *entry, row < 0 ? 0 : rows[std::size_t(row)].level, left, width);
    CRect client;
    GetClientRect(hwnd, &client);
    // The same row arithmetic as in Paint, so the edit covers the drawn label.
    const int y = (std::max(row, 0) - data->top) * data->itemHeight;
    // The edit reaches to the right edge of the window, or spans the label's width if that is
    // greater.
    const HWND edit = CreateWindowExW(
        0, L"Edit", entry->text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, left, y,
        std::max(width, int(client.right) - left), data->itemHeight, hwnd, nullptr, nullptr, nullptr);
    if (!edit)
        return nullptr;
    // Recorded before the focus moves, since LabelEditProc and EndLabelEdit recognise the current
    // edit by these fields.
    data->edit = edit;
    data->editing = item;
    SetWindowSubclass(edit, LabelEditProc, kLabelEditSubclass, reinterpret_cast<DWORD_PTR>(hwnd));
    // The range 0 to -1 selects the whole text, so typing replaces it.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return edit;
}

// For notifications that carry nothing beyond the header; the parent's answer is returned.
LRESULT Notify(HWND hwnd, UINT code) {
    NMHDR header{};
    return NotifyParent(hwnd, header, code);
}

} // namespace

// The window procedure of the tree. Messages that change the picture mark the window dirty;
// messages it does not know go to the default procedure.
LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    TreeData& data = ControlState<TreeData>(*window);
    // Read in advance for the messages that pass a handle in lParam. For the others the value has
    // no meaning and must not be used.
    const HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
    case TVM_INSERTITEMW: {
        const auto* insert = reinterpret_cast<const TVINSERTSTRUCTW*>(lParam);
        if (!insert)
            return 0;
        window->dirty = true;
        const HTREEITEM inserted = Insert(data, *insert);
        // A tree with check boxes gives every new item the unchecked box unless it names a state image.
        if (TreeItem* entry = ItemOf(data, inserted);
            entry && HasCheckBoxes(*window) && StateImage(*entry) == 0)
            SetStateImage(*entry, kUnchecked);
        return reinterpret_cast<LRESULT>(inserted);
    }
    case TVM_DELETEITEM:
        // Null or TVI_ROOT empties the whole tree. The loop runs over a copy of the top-level
        // list, which DeleteTree shrinks as it goes.
        if (!item || item == TVI_ROOT) {
            for (HTREEITEM root : std::vector<HTREEITEM>(data.roots))
                DeleteTree(hwnd, root);
            return TRUE;
        }
        if (!ItemOf(data, item))
            return FALSE;
        DeleteTree(hwnd, item);
        return TRUE;
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(Next(data, item, UINT(wParam)));
    case TVM_GETCOUNT:
        // Counts all items, including those under collapsed parents.
        return LRESULT(data.items.size());
    case TVM_GETINDENT:
        return data.indent;
    case TVM_SETINDENT:
        // An indent of 3 is raised to 5.
        data.indent = std::max(kMinIndent, int(wParam));
        window->dirty = true;
        return 0;
    case TVM_EDITLABELW:
        return reinterpret_cast<LRESULT>(BeginLabelEdit(hwnd, item));
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(data.edit);
    case TVM_ENDEDITLABELNOW:
        return EndLabelEdit(hwnd, wParam != 0) ? TRUE : FALSE;
    case WM_VSCROLL: {
        // A line up or down moves the first visible row.
        const int rows = int(VisibleRows(data).size());
        // Line steps are handled here; `top` stays between 0 and the last row, so at least one row
        // remains in view.
        if (LOWORD(wParam) == SB_LINEUP)
            data.top = std::max(0, data.top - 1);
        else if (LOWORD(wParam) == SB_LINEDOWN)
            data.top = std::min(std::max(0, rows - 1), data.top + 1);
        window->dirty = true;
        return 0;
    }
    case TVM_SETIMAGELIST:
        // Hands back the list used before. From now on LabelSpan leaves room for an icon, or no
        // longer does when the new list is null.
        return reinterpret_cast<LRESULT>(std::exchange(data.images, reinterpret_cast<HIMAGELIST>(lParam)));
    case TVM_GETITEMW:
    case TVM_SETITEMW: {
        auto* fields = reinterpret_cast<TVITEMW*>(lParam);
        // The item is named by the structure and not by lParam itself.
        TreeItem* entry = fields ? ItemOf(data, fields->hItem) : nullptr;
        if (!entry)
            return FALSE;
        if (message == TVM_GETITEMW) {
            // A separate structure, because FillTvItem would wipe the caller's mask and buffer
            // pointer.
            TVITEMW full;
            FillTvItem(*entry, fields->hItem, full);
            if ((fields->mask & TVIF_TEXT) && fields->pszText && fields->cchTextMax > 0) {
                // Cuts the text to the buffer with its terminator: a buffer of 4 receives at most
                // 3 characters.
                const std::size_t count = std::min(entry->text.size(), std::size_t(fields->cchTextMax - 1));
                std::copy_n(entry->text.begin(), count, fields->pszText);
                fields->pszText[count] = L'\0';
            }
            if (fields->mask & TVIF_IMAGE)
                fields->iImage = full.iImage;
            if (fields->mask & TVIF_SELECTEDIMAGE)
                fields->iSelectedImage = full.iSelectedImage;
            if (fields->mask & TVIF_PARAM)
                fields->lParam = full.lParam;
            if (fields->mask & TVIF_STATE)
                fields->state = full.state & fields->stateMask;
            if (fields->mask & TVIF_CHILDREN)
                fields->cChildren = full.cChildren;
            return TRUE;
        }
        if ((fields->mask & TVIF_TEXT) && fields->pszText)
            entry->text = fields->pszText;
        if (fields->mask & TVIF_IMAGE)
            entry->image = fields->iImage;
        if (fields->mask & TVIF_SELECTEDIMAGE)
            entry->selectedImage = fields->iSelectedImage;
        if (fields->mask & TVIF_PARAM)
            entry->data = fields->lParam;
        if (fields->mask & TVIF_STATE) {
            // As in Windows, the selected bit may be set on any item: multiple-selection trees
            // keep several rows selected themselves while the caret marks one.
            const UINT mask = fields->stateMask;
            // Bits outside the mask survive: state 0x22 with mask 0x02 and new state 0 becomes
            // 0x20, so the item stays expanded.
            entry->state = (entry->state & ~mask) | (fields->state & mask);
        }
        if (fields->mask & TVIF_CHILDREN)
            entry->childrenFlag = fields->cChildren;
        window->dirty = true;
        return TRUE;
    }
    case TVM_GETITEMSTATE: {
        TreeItem* entry = ItemOf(data, reinterpret_cast<HTREEITEM>(wParam));
        return entry ? LRESULT(entry->state & UINT(lParam)) : 0;
    }
    case TVM_SELECTITEM:
        if (wParam != TVGN_CARET)
            return item == nullptr || ItemOf(data, item) ? TRUE : FALSE;
        // Selecting from code sends the same notifications as a click, so the parent can refuse
        // it.
        return SelectCaret(hwnd, item, TVC_UNKNOWN) ? TRUE : FALSE;
    case TVM_EXPAND:
        window->dirty = true;
        // Expanding from code sends no notifications, unlike UserExpand. The result says whether
        // anything changed.
        return SetExpanded(data, item, UINT(wParam)) ? TRUE : FALSE;
    case TVM_ENSUREVISIBLE: {
        TreeItem* entry = ItemOf(data, item);
        if (!entry)
            return FALSE;
        // All parents are opened first, since an item below a collapsed one has no row to scroll
        // to. This happens without notifications.
        for (HTREEITEM parent = entry->parent; parent; parent = data.items[parent].parent)
            data.items[parent].state |= TVIS_EXPANDED;
        const std::vector<Row> rows = VisibleRows(data);
        const int row = RowOf(rows, item);
        CRect client;
        GetClientRect(hwnd, &client);
        // A window lower than one row still counts as one row, which keeps the scrolling
        // arithmetic valid.
        const int perPage = std::max(1, int(client.Height()) / data.itemHeight);
        // Scrolls no further than needed: with 10 rows per page and top 0, row 14 gives top 5, and
        // the item is the last full row.
        if (row < data.top)
            data.top = row;
        else if (row >= data.top + perPage)
            data.top = row - perPage + 1;
        window->dirty = true;
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        info->hItem = HitTestRows(*window, data, info->pt, info->flags);
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return FALSE;
        // The caller stores the item's handle in the memory of the rectangle that takes the
        // answer, so it must be read before the rectangle is written.
        const HTREEITEM wanted = *reinterpret_cast<HTREEITEM*>(rect);
        const std::vector<Row> rows = VisibleRows(data);
        const int row = RowOf(rows, wanted);
        if (row < 0)
            return FALSE;
        // Negative for a row above the first visible one; the rectangle is still given.
        const int y = (row - data.top) * data.itemHeight;
        // A non-zero wParam asks for the label alone, otherwise the whole width of the window is
        // given.
        if (wParam) {
            int left = 0;
            int width = 0;
            LabelSpan(*window, data, data.items[wanted], rows[std::size_t(row)].level, left, width);
            *rect = RECT{left, y, left + width, y + data.itemHeight};
        } else {
            CRect client;
            GetClientRect(hwnd, &client);
            *rect = RECT{0, y, client.right, y + data.itemHeight};
        }
        return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
        const int previous = data.itemHeight;
        // The cast restores the sign of a 16-bit value, so 0xFFFF is read as -1, which brings back
        // the default of 16. Other values below 1 become 1, because the height is used as a
        // divisor.
        const int height = int(static_cast<short>(wParam));
        data.itemHeight = height == -1 ? 16 : std::max(1, height);
        window->dirty = true;
        return previous;
    }
    case TVM_GETITEMHEIGHT:
        return data.itemHeight;
    case TVM_SETTEXTCOLOR:
    case TVM_SETBKCOLOR: {
        COLORREF& slot = message == TVM_SETTEXTCOLOR ? data.text : data.background;
        window->dirty = true;
        // The previous colour is CLR_INVALID if none was set, and passing that value returns to
        // the system colour.
        return LRESULT(std::exchange(slot, COLORREF(lParam)));
    }
    case TVM_GETTEXTCOLOR:
        return LRESULT(data.text);
    case TVM_GETBKCOLOR:
        return LRESULT(data.background);
    case TVM_SETEXTENDEDSTYLE: {
        const DWORD previous = data.extendedStyle;
        // A mask of 0 means all bits, so the style is then replaced as a whole.
        const DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFF;
        data.extendedStyle = (data.extendedStyle & ~mask) | (DWORD(lParam) & mask);
        return previous;
    }
    case TVM_GETEXTENDEDSTYLE:
        return data.extendedStyle;
    case WM_GETDLGCODE:
        // Lets the tree in a dialog receive the arrow keys, which would otherwise move between
        // controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        UINT flags = 0;
        const HTREEITEM hit =
            HitTestRows(*window, data, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, flags);
        // The check box must be tested before TVHT_ONITEM, which includes its bit. Clicks in the
        // indent or to the right of the label select nothing.
        if (hit && (flags & TVHT_ONITEMBUTTON))
            UserExpand(hwnd, hit, TVE_TOGGLE);
        else if (hit && (flags & TVHT_ONITEMSTATEICON))
            ToggleCheck(*window, data, hit);
        else if (hit && (flags & TVHT_ONITEM))
            SelectCaret(hwnd, hit, TVC_BYMOUSE);
        return 0;
    }
    case WM_LBUTTONUP:
        Notify(hwnd, NM_CLICK);
        return 0;
    case WM_LBUTTONDBLCLK: {
        UINT flags = 0;
        const HTREEITEM hit =
            HitTestRows(*window, data, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, flags);
        // The parent hears of the double click first and can stop the toggle with a non-zero
        // answer. UserExpand looks the item up again, so it may have been deleted meanwhile.
        if (Notify(hwnd, NM_DBLCLK) == 0 && hit && (flags & TVHT_ONITEM))
            UserExpand(hwnd, hit, TVE_TOGGLE);
        return 0;
    }
    case WM_RBUTTONDOWN:
        // Unless the parent takes the right click, it becomes the tree's context menu message,
        // which goes up to the parent.
        if (Notify(hwnd, NM_RCLICK) == 0 && IsWindow(hwnd)) {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // WM_CONTEXTMENU carries screen coordinates, while the click came in client
            // coordinates.
            ClientToScreen(hwnd, &at);
            SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(at.x, at.y));
        }
        return 0;
    case WM_KEYDOWN:
        KeyDown(hwnd, UINT(wParam));
        return 0;
    case WM_SETFOCUS:
        Notify(hwnd, NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Notify(hwnd, NM_KILLFOCUS);
        return 0;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // painting fills the background itself
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_TREEVIEWW, nullptr, style, rect, parent, id);
}
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after) {
    // The text pointer in the structure is not const, hence the cast below; Insert copies the text
    // and does not write to it.
    TVINSERTSTRUCTW insert{parent, after, {}};
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&insert);
}
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after) {
    TVINSERTSTRUCTW insert{parent, after, {}};
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    return InsertItem(&insert);
}
HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCTW* insert) {
    // Null when the parent item is unknown or `insert` is null.
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::DeleteAllItems() {
    // TVI_ROOT makes the message delete every top-level item with all that is below it.
    return DeleteItem(TVI_ROOT);
}
// The navigation methods below are all this call with a fixed code; a null result means there is
// no such item.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}
HTREEITEM CTreeCtrl::GetRootItem() const {
    return GetNextItem(nullptr, TVGN_ROOT);
}
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    // A null `item` gives the first top-level item.
    return GetNextItem(item, TVGN_CHILD);
}
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_NEXT);
}
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_PREVIOUS);
}
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_PARENT);
}
HTREEITEM CTreeCtrl::GetSelectedItem() const {
    return GetNextItem(nullptr, TVGN_CARET);
}
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const {
    return GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
}
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_NEXTVISIBLE);
}
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_PREVIOUSVISIBLE);
}
UINT CTreeCtrl::GetIndent() const {
    return static_cast<UINT>(SendMessage(TVM_GETINDENT));
}
void CTreeCtrl::SetIndent(UINT indent) {
    // Values below the least indent are raised, so GetIndent can return more than was set.
    SendMessage(TVM_SETINDENT, indent);
}
CEdit* CTreeCtrl::EditLabel(HTREEITEM item) {
    // Null when the item is unknown or the parent refuses the edit. The control lasts until the
    // edit ends, which losing the focus is enough to cause.
    const HWND edit = reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)));
    return edit ? static_cast<CEdit*>(CWnd::FromHandle(edit)) : nullptr;
}
CEdit* CTreeCtrl::GetEditControl() const {
    const HWND edit = reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL));
    return edit ? static_cast<CEdit*>(CWnd::FromHandle(edit)) : nullptr;
}
BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel) {
    // False when no label is being edited, or when its item was deleted meanwhile.
    return static_cast<BOOL>(SendMessage(TVM_ENDEDITLABELNOW, cancel));
}
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    TVITEMW fields{};
    fields.mask = TVIF_CHILDREN | TVIF_HANDLE;
    fields.hItem = item;
    // Also true for an item without child items whose flag announces some, which suits parents
    // that add children on expanding.
    return GetItem(&fields) && fields.cChildren != 0;
}
UINT CTreeCtrl::GetCount() const {
    return static_cast<UINT>(SendMessage(TVM_GETCOUNT));
}
BOOL CTreeCtrl::GetItem(TVITEMW* item) const {
    return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::SetItem(TVITEMW* item) {
    return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    // Labels longer than 4095 characters are cut; an unknown item gives an empty string.
    std::vector<wchar_t> buffer(4096, L'\0');
    TVITEMW fields{};
    fields.mask = TVIF_TEXT | TVIF_HANDLE;
    fields.hItem = item;
    fields.pszText = buffer.data();
    fields.cchTextMax = int(buffer.size());
    return GetItem(&fields) ? CString(buffer.data()) : CString();
}
// A null text leaves the label as it is and still returns TRUE for an existing item.
BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text) {
    TVITEMW fields{};
    fields.mask = TVIF_TEXT | TVIF_HANDLE;
    fields.hItem = item;
    fields.pszText = const_cast<LPWSTR>(text);
    return SetItem(&fields);
}
BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    TVITEMW fields{};
    fields.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    fields.hItem = item;
    // On failure both output values stay untouched.
    if (!GetItem(&fields))
        return FALSE;
    image = fields.iImage;
    selectedImage = fields.iSelectedImage;
    return TRUE;
}
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEMW fields{};
    fields.mask = TVIF_PARAM | TVIF_HANDLE;
    fields.hItem = item;
    // 0 stands both for an unknown item and for data that is 0.
    return GetItem(&fields) ? DWORD_PTR(fields.lParam) : 0;
}
BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    TVITEMW fields{};
    fields.mask = TVIF_PARAM | TVIF_HANDLE;
    fields.hItem = item;
    fields.lParam = LPARAM(data);
    return SetItem(&fields);
}
UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
    // The item goes in wParam and the mask in lParam, unlike in the other item messages.
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), LPARAM(mask)));
}
BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    TVITEMW fields{};
    fields.mask = TVIF_STATE | TVIF_HANDLE;
    fields.hItem = item;
    fields.state = state;
    // Bits outside the mask keep their value, so one flag can be changed without reading the state
    // first.
    fields.stateMask = mask;
    return SetItem(&fields);
}
BOOL CTreeCtrl::GetCheck(HTREEITEM item) const {
    // The state image index lies in bits 12 to 15; index values other than the checked one,
    // including none, give FALSE.
    return ((GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == kv::wnd::kCheckedStateImage) ? TRUE : FALSE;
}
BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) {
    // The mask limits the change to the state image, leaving selection and expansion alone.
    return SetItemState(item, (check ? kv::wnd::kCheckedStateImage : kv::wnd::kUncheckedStateImage) << 12,
                        TVIS_STATEIMAGEMASK);
}
BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    // A null item clears the selection; FALSE can also mean that the parent refused.
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
    // FALSE for an unknown item; collapsed parents are opened as part of the call.
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
}
HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
    TVHITTESTINFO info{point, 0, nullptr};
    // The point is in client coordinates; the flags say which part of the row was hit.
    HTREEITEM item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
    if (!rect)
        return FALSE;
    *reinterpret_cast<HTREEITEM*>(rect) = item;
    // The line above puts the handle where the message expects it. When the item has no row the
    // call fails and the rectangle still holds those handle bytes, so its content counts only
    // after TRUE.
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
}
COLORREF CTreeCtrl::SetTextColor(COLORREF colour) {
    return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, LPARAM(colour)));
}
COLORREF CTreeCtrl::GetTextColor() const {
    return static_cast<COLORREF>(SendMessage(TVM_GETTEXTCOLOR));
}
COLORREF CTreeCtrl::SetBkColor(COLORREF colour) {
    return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, LPARAM(colour)));
}
SHORT CTreeCtrl::SetItemHeight(SHORT height) {
    // Going through USHORT sends -1 as 0xFFFF without sign extension, and the window procedure
    // turns it back into -1.
    return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, WPARAM(USHORT(height))));
}
SHORT CTreeCtrl::GetItemHeight() const {
    return static_cast<SHORT>(SendMessage(TVM_GETITEMHEIGHT));
}
DWORD CTreeCtrl::GetExtendedStyle() const {
    return static_cast<DWORD>(SendMessage(TVM_GETEXTENDEDSTYLE));
}
DWORD CTreeCtrl::SetExtendedStyle(DWORD mask, DWORD style) {
    // Changes the bits in `mask`, or all of them when it is 0, and returns the style from before.
    return static_cast<DWORD>(SendMessage(TVM_SETEXTENDEDSTYLE, mask, LPARAM(style)));
}
