// User actions on live windows and the state snapshot tests compare.
#include "platform/mfc/window/WindowDriver.h"

#include "platform/base/Utf.h"
#include "platform/mfc/window/CEdit.h"
#include "platform/mfc/window/CTabCtrl.h"
#include "platform/mfc/window/CTreeCtrl.h"
#include "platform/mfc/window/Hooks.h"
#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/ui/UiDriver.h"

#include <cstdio>
#include <functional>

namespace kv::wnd {
namespace {

/// Refuses an action on a control the user could not reach, and says why.
bool Reachable(HWND control, const wchar_t* action) {
    // Existence is tested first, because the later message reads the control's id. Each refusal is
    // reported here, so callers just return false.
    if (!Find(control)) {
        kv::ui::ReportError(std::wstring(action) + L": no such window");
        return false;
    }
    if (!IsWindowVisible(control) || !IsWindowEnabled(control)) {
        kv::ui::ReportError(std::wstring(action) + L": control " + std::to_wstring(GetDlgCtrlID(control)) +
                            L" is hidden or disabled");
        return false;
    }
    return true;
}

// Each control class has its own count message, so the class name picks it. A class not listed has
// 0 items, which makes Select refuse every index on it.
int ItemCount(HWND control) {
    const std::wstring cls = ClassOf(control);
    if (SameText(cls, L"combobox"))
        return static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0));
    if (SameText(cls, L"listbox"))
        return static_cast<int>(SendMessageW(control, LB_GETCOUNT, 0, 0));
    if (SameText(cls, L"syslistview32"))
        return static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0));
    if (SameText(cls, L"systabcontrol32"))
        return static_cast<int>(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0));
    if (SameText(cls, L"systreeview32")) {
        int count = 0;
        // Counts the rows by the same next-visible walk that TreeRow uses, so each index below the
        // count names a row there.
        for (LPARAM item = SendMessageW(control, TVM_GETNEXTITEM, TVGN_ROOT, 0); item;
             item = SendMessageW(control, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, item))
            ++count;
        return count;
    }
    return 0;
}

/// The tree's row `index` as a user sees the rows from the top (null when there is none).
HTREEITEM TreeRow(HWND control, int index) {
    LPARAM item = SendMessageW(control, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    for (int i = 0; item && i < index; ++i)
        item = SendMessageW(control, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, item);
    return reinterpret_cast<HTREEITEM>(item);
}

// Gives the text of one row in any of the listed control classes. The column matters only to a
// list view, and a row that cannot be read gives an empty string.
std::wstring ItemText(HWND control, int index, int column = 0) {
    const std::wstring cls = ClassOf(control);
    std::wstring text;
    if (SameText(cls, L"combobox") || SameText(cls, L"listbox")) {
        const bool combo = SameText(cls, L"combobox");
        const LRESULT length =
            SendMessageW(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        // The control answers a negative value for a row it does not have; converted to size_t it
        // would ask for a huge string.
        if (length < 0)
            return {};
        // The control also writes a terminating null, so a text of length 5 needs 6 characters
        // here. The resize below drops the extra one again.
        text.assign(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
    } else if (SameText(cls, L"syslistview32")) {
        wchar_t buffer[512];
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = 512;
        // The message answers how many characters it copied, which is why this buffer, unlike
        // those below, needs no clearing first.
        const LRESULT copied = SendMessageW(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(&item));
        text.assign(buffer, static_cast<size_t>(copied));
    } else if (SameText(cls, L"systreeview32")) {
        wchar_t buffer[512] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT | TVIF_HANDLE;
        item.hItem = TreeRow(control, index);
        item.pszText = buffer;
        item.cchTextMax = 512;
        if (item.hItem && SendMessageW(control, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
            text = buffer;
    } else if (SameText(cls, L"systabcontrol32")) {
        wchar_t buffer[512] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 512;
        if (SendMessageW(control, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
            text = buffer;
    }
    return text;
}

/// The number of columns of a list view (0 for another control).
int ColumnCount(HWND control) {
    if (!SameText(ClassOf(control), L"syslistview32"))
        return 0;
    int count = 0;
    LVCOLUMNW column{};
    // The description's mask is zero, so no column data is requested and only success or failure
    // matters. The first index that fails equals the number of columns.
    while (
        SendMessageW(control, LVM_GETCOLUMNW, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&column)))
        ++count;
    return count;
}

/// Whether row `index` of a list box, combo, list view, tree or tab control is selected.
bool RowSelected(HWND control, int index) {
    const std::wstring cls = ClassOf(control);
    // LB_GETSEL is positive for a selected row and negative on error, so testing for non-zero
    // would count an error as selected.
    if (SameText(cls, L"listbox"))
        return SendMessageW(control, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
    if (SameText(cls, L"combobox"))
        return SendMessageW(control, CB_GETCURSEL, 0, 0) == index;
    if (SameText(cls, L"syslistview32"))
        return (SendMessageW(control, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED) &
                LVIS_SELECTED) != 0;
    if (SameText(cls, L"systabcontrol32"))
        return SendMessageW(control, TCM_GETCURSEL, 0, 0) == index;
    if (SameText(cls, L"systreeview32")) {
        // The null test matters: a missing row and a tree without a caret item are both null and
        // would compare equal.
        const HTREEITEM row = TreeRow(control, index);
        return row &&
               reinterpret_cast<HTREEITEM>(SendMessageW(control, TVM_GETNEXTITEM, TVGN_CARET, 0)) == row;
    }
    return false;
}

/// The depth of tree row `index` below the roots (0 for a root).
int TreeLevel(HWND control, int index) {
    int level = 0;
    // The walk begins at the row's parent, so a root never enters the loop, and an item two steps
    // below a root gives 2.
    for (LPARAM item = SendMessageW(control, TVM_GETNEXTITEM, TVGN_PARENT,
                                    reinterpret_cast<LPARAM>(TreeRow(control, index)));
         item; item = SendMessageW(control, TVM_GETNEXTITEM, TVGN_PARENT, item))
        ++level;
    return level;
}

// Escapes quotes, backslashes and line breaks so that each text stays on one line and its end is
// unambiguous. The text a"b becomes "a\"b", and a newline becomes a backslash followed by n.
std::wstring Quote(const std::wstring& text) {
    std::wstring quoted = L"\"";
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\')
            quoted += L'\\';
        if (c == L'\n') {
            quoted += L"\\n";
            continue;
        }
        if (c == L'\r') {
            quoted += L"\\r";
            continue;
        }
        quoted += c;
    }
    return quoted + L"\"";
}

// Writes one line for the window, then its items, then its children one level deeper, at two
// spaces per level. Tests compare this text, so a changed word or order here alters every snapshot
// it appears in.
void SnapshotInto(HWND hwnd, int depth, std::wstring& out) {
    Window* window = Find(hwnd);
    if (!window)
        return;
    std::wstring line(static_cast<size_t>(depth) * 2, L' ');
    line += window->className;
    if (window->IsChild())
        line += L" id=" + std::to_wstring(window->id);
    line += L" " + Quote(TextOf(hwnd));
    if (!(window->style & WS_VISIBLE))
        line += L" hidden";
    if (window->style & WS_DISABLED)
        line += L" disabled";
    if (GetFocus() == hwnd)
        line += L" focus";
    const std::wstring cls = ClassOf(hwnd);
    if (SameText(cls, L"button")) {
        const DWORD type = window->style & BS_TYPEMASK;
        // Push buttons and group boxes have no check state to show, so only the remaining button
        // types are asked for one.
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_GROUPBOX)
            line += L" check=" + std::to_wstring(SendMessageW(hwnd, BM_GETCHECK, 0, 0));
        if (type == BS_DEFPUSHBUTTON)
            line += L" default";
    } else if (SameText(cls, L"edit")) {
        if (SendMessageW(hwnd, EM_GETMODIFY, 0, 0))
            line += L" modified";
        if (window->style & ES_READONLY)
            line += L" readonly";
    } else if (SameText(cls, L"combobox")) {
        line += L" sel=" + std::to_wstring(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
    } else if (SameText(cls, L"listbox")) {
        line += L" sel=" + std::to_wstring(SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
    } else if (SameText(cls, L"msctls_progress32")) {
        line += L" pos=" + std::to_wstring(SendMessageW(hwnd, PBM_GETPOS, 0, 0));
    }
    out += line + L"\n";
    // Rows are listed for these three classes only, and a list view shows just its first column.
    // Read also covers trees, tabs and further columns.
    if (SameText(cls, L"combobox") || SameText(cls, L"listbox") || SameText(cls, L"syslistview32")) {
        const int count = ItemCount(hwnd);
        for (int i = 0; i < count; ++i) {
            std::wstring item(static_cast<size_t>(depth + 1) * 2, L' ');
            item += L"item " + std::to_wstring(i) + L" " + Quote(ItemText(hwnd, i));
            if (SameText(cls, L"listbox") && SendMessageW(hwnd, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                item += L" selected";
            if (SameText(cls, L"syslistview32") &&
                (SendMessageW(hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) & LVIS_SELECTED))
                item += L" selected";
            out += item + L"\n";
        }
    }
    // The recursion sends messages to each child, so it walks a copy of the list rather than the
    // live one.
    for (HWND child : std::vector<HWND>(window->children))
        SnapshotInto(child, depth + 1, out);
}

} // namespace

// Looks through the windows that are not children. The first visible match wins at once; the first
// hidden match is kept as a fallback, so a hidden window cannot mask a visible one with the same
// caption.
HWND FindByCaption(const std::wstring& caption) {
    HWND hidden = nullptr;
    for (HWND hwnd : AllWindows()) {
        Window* window = Find(hwnd);
        if (!window || window->IsChild() || !SameText(window->text, caption.c_str()))
            continue;
        if (window->style & WS_VISIBLE)
            return hwnd;
        if (!hidden)
            hidden = hwnd;
    }
    return hidden;
}

std::vector<HWND> OwnedPopups(HWND owner) {
    std::vector<HWND> popups;
    for (HWND hwnd : AllWindows()) {
        Window* window = Find(hwnd);
        if (!window || window->IsChild() || !(window->style & WS_VISIBLE))
            continue;
        const HWND by = GetWindow(hwnd, GW_OWNER);
        // The owner may be a control inside the given window, so popups owned by its descendants
        // count as well.
        if (by && (by == owner || IsChild(owner, by)))
            popups.push_back(hwnd);
    }
    return popups;
}

// Direct children are tried before any deeper level, then each child's subtree in order. With
// duplicate ids a direct child therefore wins over a nested one. The root's own id is not
// compared.
HWND FindById(HWND root, int id) {
    Window* window = Find(root);
    if (!window)
        return nullptr;
    if (HWND direct = GetDlgItem(root, id))
        return direct;
    for (HWND child : window->children)
        if (HWND found = FindById(child, id))
            return found;
    return nullptr;
}

bool Focus(HWND control) {
    if (!Reachable(control, L"focus"))
        return false;
    SetFocus(control);
    // The focus is read back because a focus handler may have moved it elsewhere.
    return GetFocus() == control;
}

bool Type(HWND control, const std::wstring& text) {
    if (!Reachable(control, L"type"))
        return false;
    SetFocus(control);
    // Handlers run by the focus change may have destroyed the control.
    if (!Find(control))
        return false;
    const std::wstring cls = ClassOf(control);
    if (SameText(cls, L"edit")) {
        if (!EditType(control, text)) {
            kv::ui::ReportError(L"type: edit " + std::to_wstring(GetDlgCtrlID(control)) + L" is read-only");
            return false;
        }
        return true;
    }
    if (SameText(cls, L"combobox")) {
        // The low two bits of the style hold the combo box kind. A drop-down list has no edit
        // field, so typing into it means choosing the item with that text.
        if ((GetWindowLongW(control, GWL_STYLE) & 3) == CBS_DROPDOWNLIST)
            return Select(control, text);
        // Replaces the whole text by calling the default procedure directly, so the message does
        // not go through the control's own window procedure. The parent then hears the update
        // notification before the change one, as it does when a user types.
        DefWindowProcW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        NotifyParent(control, CBN_EDITUPDATE);
        NotifyParent(control, CBN_EDITCHANGE);
        return true;
    }
    kv::ui::ReportError(L"type: control " + std::to_wstring(GetDlgCtrlID(control)) + L" takes no typing");
    return false;
}

namespace {
/// The screen point of the last mouse message the driver sent.
POINT g_cursor{0, 0};
} // namespace

// Takes the point in client coordinates and sends press and release straight to the window. The
// cursor position is stored first, so a handler that calls GetCursorPos sees the place of this
// click.
bool ClickAt(HWND window, POINT point, bool doubleClick, unsigned modifiers) {
    if (!Reachable(window, L"click at"))
        return false;
    g_cursor = point;
    ::ClientToScreen(window, &g_cursor);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    WPARAM keys = 0;
    // A modifier is recorded twice, as key state and as a message flag, because handlers may
    // consult either one. The key state stays set through both messages and is cleared afterwards.
    if (modifiers & Shift) {
        SetKeyDown(VK_SHIFT, true);
        keys |= MK_SHIFT;
    }
    if (modifiers & Control) {
        SetKeyDown(VK_CONTROL, true);
        keys |= MK_CONTROL;
    }
    // A double click is sent as the double-click message alone, without an ordinary press and
    // release before it.
    SendMessageW(window, doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    // The press may have destroyed the window. The release carries no MK_LBUTTON, since the button
    // is up by then.
    if (IsWindow(window))
        SendMessageW(window, WM_LBUTTONUP, keys, at);
    if (modifiers & Shift)
        SetKeyDown(VK_SHIFT, false);
    if (modifiers & Control)
        SetKeyDown(VK_CONTROL, false);
    return true;
}

// Takes client coordinates like ClickAt, but reports no buttons or modifiers as held. True means
// the move was delivered, not that anything reacted to it.
bool MoveMouse(HWND window, POINT point) {
    if (!Reachable(window, L"move the mouse over"))
        return false;
    g_cursor = point;
    ::ClientToScreen(window, &g_cursor);
    // Input, not a sent message: the hooks and every PreTranslateMessage up the chain see the move
    // first, which is where the tools relay it to their tool tips.
    MSG move{window, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y), static_cast<DWORD>(Now()), g_cursor};
    DeliverInput(move);
    return true;
}

// Clicks a control by its class rather than at a chosen point. Buttons get BM_CLICK, while other
// classes get a press and release at their client origin.
bool Click(HWND control) {
    if (!Reachable(control, L"click"))
        return false;
    const std::wstring cls = ClassOf(control);
    if (SameText(cls, L"button")) {
        const DWORD type = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK;
        // A group box is only a frame and does not take the focus.
        if (type != BS_GROUPBOX)
            SetFocus(control);
        // Losing the focus may make another control's handler close the dialog, so the button is
        // looked up again.
        if (Find(control))
            SendMessageW(control, BM_CLICK, 0, 0);
        return true;
    }
    // A static control is clicked without moving the focus to it.
    if (SameText(cls, L"static")) {
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(control, WM_LBUTTONUP, 0, 0);
        return true;
    }
    SetFocus(control);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(control, WM_LBUTTONUP, 0, 0);
    return true;
}

// Chooses an item as a user would, including the notifications that a bare selection message does
// not raise. Lists and combo boxes are set by message and the parent told by hand; trees and tabs
// are really clicked, so their own mouse handling does the rest.
bool Select(HWND control, int index) {
    if (!Reachable(control, L"select"))
        return false;
    // Checked before the focus moves, so a bad index leaves the window as it was.
    if (index < 0 || index >= ItemCount(control)) {
        kv::ui::ReportError(L"select: control " + std::to_wstring(GetDlgCtrlID(control)) + L" has no item " +
                            std::to_wstring(index));
        return false;
    }
    SetFocus(control);
    if (!Find(control))
        return false;
    const std::wstring cls = ClassOf(control);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    if (SameText(cls, L"combobox")) {
        // CB_SETCURSEL does not notify the parent, so both notifications are sent here, after the
        // new selection is in place for handlers to read.
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        NotifyParent(control, CBN_SELCHANGE);
        NotifyParent(control, CBN_SELENDOK);
    } else if (SameText(cls, L"listbox")) {
        if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
            // Index -1 addresses every row, so an extended list first drops its old selection, as
            // a plain click does.
            if (style & LBS_EXTENDEDSEL)
                SendMessageW(control, LB_SETSEL, FALSE, -1);
            // A multiple-selection list toggles: choosing row 1 when it is already selected
            // deselects it. An extended list ends with the row selected either way.
            const bool selected = SendMessageW(control, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
            SendMessageW(control, LB_SETSEL, (style & LBS_MULTIPLESEL) ? !selected : TRUE, index);
        } else {
            SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        }
        // A list box without LBS_NOTIFY does not tell its parent about selection changes.
        if (style & LBS_NOTIFY)
            NotifyParent(control, LBN_SELCHANGE);
    } else if (SameText(cls, L"systreeview32")) {
        // A click on the row's label, so a tree that handles the mouse itself sees it.
        const HTREEITEM row = TreeRow(control, index);
        // Scrolls the row into view first, because a row out of view has no rectangle to click.
        SendMessageW(control, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(row));
        // TVM_GETITEMRECT reads the item handle from the start of the rectangle it then fills in.
        // TRUE asks for the label alone, so the midpoint falls on the text: edges 20 and 60 give x
        // = 40.
        RECT label{};
        *reinterpret_cast<HTREEITEM*>(&label) = row;
        if (!SendMessageW(control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)))
            return false;
        return ClickAt(control, POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2});
    } else if (SameText(cls, L"systabcontrol32")) {
        // A click on the tab, which asks the parent before it changes the page.
        RECT tab{};
        if (!SendMessageW(control, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                          reinterpret_cast<LPARAM>(&tab)))
            return false;
        return ClickAt(control, POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    } else {
        // Just list views get here: ItemCount gives 0 for every class without a branch, so the
        // range check has refused those. A class added to ItemCount needs its own branch above.
        LVITEMW item{};
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // Index -1 applies the change to all items. The mask names only the selected bit, so the
        // focused item is left alone. A single-selection list needs no such step.
        if (!(style & LVS_SINGLESEL)) {
            LVITEMW clear{};
            clear.stateMask = LVIS_SELECTED;
            SendMessageW(control, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(&clear));
        }
        SendMessageW(control, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        // Setting the state by message is not a mouse click, so the parent is sent NM_CLICK
        // separately.
        NMHDR header{};
        NotifyParent(control, header, NM_CLICK);
    }
    return true;
}

// The first item whose text matches without regard to case is chosen, so later duplicates can be
// reached only by index. A window that does not exist counts as having no items and ends in the
// report below.
bool Select(HWND control, const std::wstring& itemText) {
    const int count = Find(control) ? ItemCount(control) : 0;
    for (int i = 0; i < count; ++i)
        if (EqualNoCase(ItemText(control, i), itemText))
            return Select(control, i);
    kv::ui::ReportError(L"select: control " + std::to_wstring(GetDlgCtrlID(control)) + L" has no item \"" +
                        itemText + L"\"");
    return false;
}

// Brings a button to the given check state by clicking, so the program's click handlers run as
// they would for a user.
bool Check(HWND control, int state) {
    if (!Reachable(control, L"check"))
        return false;
    if (!IsClass(control, L"button")) {
        kv::ui::ReportError(L"check: control " + std::to_wstring(GetDlgCtrlID(control)) +
                            L" is not a button");
        return false;
    }
    const DWORD type = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK;
    const bool automatic = type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
    // A three-state box goes through 0, 1, 2 and back to 0, so reaching 0 from 1 takes two clicks.
    // The state is tested before each click, so a box that already shows it is not clicked at all.
    for (int clicks = 0; clicks < 3; ++clicks) {
        if (!Find(control) || SendMessageW(control, BM_GETCHECK, 0, 0) == state)
            return true;
        if (!automatic) {
            // The program checks these itself when it hears the click; set the state it asked for.
            SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(state), 0);
            Click(control);
            return true;
        }
        Click(control);
    }
    // The loop tests only before a click, so the result of the third one is tested here. A state
    // the button never shows, such as 2 on a two-state box, ends in the report.
    const bool reached = Find(control) && SendMessageW(control, BM_GETCHECK, 0, 0) == state;
    if (!reached)
        kv::ui::ReportError(L"check: control " + std::to_wstring(GetDlgCtrlID(control)) +
                            L" cannot show state " + std::to_wstring(state));
    return reached;
}

// Sends the key to the focused window if it lies within root, and otherwise to root itself. Press
// and release go through DeliverInput like real input, not straight to the window procedure.
void Key(HWND root, int virtualKey, unsigned modifiers) {
    HWND target = GetFocus();
    if (!target || !IsSelfOrDescendant(root, target))
        target = root;
    if (!Find(target))
        return;
    // Holds the modifier keys down for the rest of the function. The destructor releases them on
    // every way out, including the early return when the key press destroyed the target.
    struct Held {
        unsigned keys;
        Held(unsigned k) : keys(k) {
            if (keys & Shift)
                SetKeyDown(VK_SHIFT, true);
            if (keys & Control)
                SetKeyDown(VK_CONTROL, true);
        }
        ~Held() {
            if (keys & Shift)
                SetKeyDown(VK_SHIFT, false);
            if (keys & Control)
                SetKeyDown(VK_CONTROL, false);
        }
    } held(modifiers);
    MSG down{target, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1, static_cast<DWORD>(Now()), {0, 0}};
    DeliverInput(down);
    // Whatever the key press posted is handled now, while the modifiers still read as held and
    // before the release arrives.
    DrainMessages(TopLevel(root) ? TopLevel(root) : root);
    // The press may have closed the window, as Escape can in a dialog; then there is nothing left
    // to receive the release.
    if (!Find(target))
        return;
    MSG up{target,
           WM_KEYUP,
           static_cast<WPARAM>(virtualKey),
           static_cast<LPARAM>(0xC0000001u),
           static_cast<DWORD>(Now()),
           {0, 0}};
    DeliverInput(up);
}

// Appends a heading line, a line of column titles if there are any, and one line per row, for
// example: row 2 level 1 "Name" selected. Lines already in the vector are kept. A disabled control
// can be read, since a user still sees it.
bool Read(HWND control, std::vector<std::wstring>& lines) {
    if (!Find(control)) {
        kv::ui::ReportError(L"read: no such window");
        return false;
    }
    if (!IsWindowVisible(control)) {
        kv::ui::ReportError(L"read: control " + std::to_wstring(GetDlgCtrlID(control)) + L" is hidden");
        return false;
    }
    const std::wstring cls = ClassOf(control);
    const bool rows = SameText(cls, L"combobox") || SameText(cls, L"listbox") ||
                      SameText(cls, L"syslistview32") || SameText(cls, L"systreeview32") ||
                      SameText(cls, L"systabcontrol32");
    // Common controls get short names here, and other classes appear under their own name.
    std::wstring head = SameText(cls, L"syslistview32")     ? L"listview"
                        : SameText(cls, L"systreeview32")   ? L"treeview"
                        : SameText(cls, L"systabcontrol32") ? L"tab"
                                                            : cls;
    head += L" " + Quote(TextOf(control));
    if (SameText(cls, L"button")) {
        const DWORD type = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK;
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_GROUPBOX)
            head += L" check=" + std::to_wstring(SendMessageW(control, BM_GETCHECK, 0, 0));
    }
    const int count = rows ? ItemCount(control) : 0;
    if (rows)
        head += L" rows=" + std::to_wstring(count);
    lines.push_back(head);
    // Zero for a list view without columns and for every other class. At least one column is still
    // read, so each row gives its main text.
    const int headed = ColumnCount(control);
    const int columns = std::max(1, headed);
    if (headed > 0) {
        std::wstring headings = L"columns";
        for (int column = 0; column < headed; ++column) {
            wchar_t buffer[512] = {};
            LVCOLUMNW description{};
            description.mask = LVCF_TEXT;
            description.pszText = buffer;
            description.cchTextMax = 512;
            SendMessageW(control, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                         reinterpret_cast<LPARAM>(&description));
            headings += L" " + Quote(buffer);
        }
        lines.push_back(headings);
    }
    const bool tree = SameText(cls, L"systreeview32");
    for (int row = 0; row < count; ++row) {
        std::wstring line = L"row " + std::to_wstring(row);
        // The rows form a flat list, so the level is the only sign of how the tree nests.
        if (tree)
            line += L" level " + std::to_wstring(TreeLevel(control, row));
        for (int column = 0; column < columns; ++column)
            line += L" " + Quote(ItemText(control, row, column));
        if (RowSelected(control, row))
            line += L" selected";
        lines.push_back(line);
    }
    return true;
}

namespace {

/// Each text `control` shows, one a row cell: its own text, then its rows' cells in order.
std::vector<std::wstring> ShownTexts(HWND control) {
    // The control's own text comes first, then the cells row by row. A list view with 2 rows and 3
    // columns gives 7 texts.
    std::vector<std::wstring> texts{TextOf(control)};
    const int columns = std::max(1, ColumnCount(control));
    const int rows = ItemCount(control);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            texts.push_back(ItemText(control, row, column));
    return texts;
}

} // namespace

// Depth starts at 0 for the given window, and a window that does not exist gives an empty string.
std::wstring Snapshot(HWND hwnd) {
    std::wstring out;
    SnapshotInto(hwnd, 0, out);
    return out;
}

// Runs one scripted action against the window root. Keys, mouse moves, clicks at a point and
// closing act on root itself and are handled first; the rest name a control id, which is looked up
// only after that.
bool ApplyAction(HWND root, const kv::ui::Action& action) {
    using ActionType = kv::ui::Action::Type;
    if (action.type == ActionType::Key) {
        // Key gives no result, so a key action counts as done even if no window handled it.
        Key(root, action.value);
        return true;
    }
    if (action.type == ActionType::MouseMove)
        return MoveMouse(root, POINT{action.x, action.y});
    if (action.type == ActionType::MouseClick)
        return ClickAt(root, POINT{action.x, action.y});
    if (action.type == ActionType::Close) {
        SendMessageW(root, WM_CLOSE, 0, 0);
        return true;
    }
    if (action.type == ActionType::End || action.type == ActionType::Page) {
        kv::ui::ReportError(L"window " + TextOf(root) + L": action not supported here");
        return false;
    }
    HWND control = FindById(root, action.control);
    if (!control) {
        kv::ui::ReportError(L"window \"" + TextOf(root) + L"\" has no control " +
                            std::to_wstring(action.control));
        return false;
    }
    switch (action.type) {
    case ActionType::SetText:
        return Type(control, action.text);
    case ActionType::Check:
        return Check(control, action.value);
    case ActionType::Select:
        // An empty text means the item is named by its index in value, so an item without text can
        // be chosen only that way.
        return action.text.empty() ? Select(control, action.value) : Select(control, action.text);
    case ActionType::Click:
        return Click(control);
    case ActionType::Read: {
        std::vector<std::wstring> lines;
        if (!Read(control, lines))
            return false;
        // Notes are written only after Read has succeeded, each with the control's id in front so
        // that lines from several controls can be told apart.
        for (const std::wstring& line : lines)
            kv::ui::Note(L"UI read " + std::to_wstring(action.control) + L" " + line);
        return true;
    }
    case ActionType::Expect:
        // A hidden control fails the expectation even if its text would match, while a disabled
        // one may still be tested.
        if (!IsWindowVisible(control)) {
            kv::ui::ReportError(L"expect: control " + std::to_wstring(action.control) + L" is hidden");
            return false;
        }
        return kv::ui::Expect(action.control, ShownTexts(control), action.text);
    default:
        return false;
    }
}

// Windows that are not children go first, taking their children with them, and the second pass
// destroys whatever is left. The queue, input state and hooks are reset last, so anything posted
// while the windows were being destroyed is cleared too.
void ResetForTests() {
    for (HWND hwnd : AllWindows())
        if (Window* window = Find(hwnd); window && !window->IsChild())
            DestroyWindow(hwnd);
    for (HWND hwnd : AllWindows())
        DestroyWindow(hwnd);
    ResetQueueForTests();
    ResetInputForTests();
    RemoveAllHooks();
}

} // namespace kv::wnd

// Answers the driver's stored point in screen coordinates, (0, 0) until a click or move has been
// sent. The variable sits in an unnamed namespace, so this definition has to stay in the same
// source file.
BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    *point = kv::wnd::g_cursor;
    return TRUE;
}
