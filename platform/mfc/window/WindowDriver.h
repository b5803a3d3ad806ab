// What a user would do to live windows: type, click, select, check, press keys. The UI driver's
// dialog and pump answers run through these, and tests call them on modeless windows.
#pragma once

#include "platform/mfc/window/Messages.h"

#include <string>
#include <vector>

namespace kv::ui {
struct Action;
}

namespace kv::wnd {

/// The first live top-level window with this caption (visible ones first), or null.
HWND FindByCaption(const std::wstring& caption);
/// The visible top-level windows owned by `owner` or by a window inside it, in creation order: the
/// dialogs a control shows as pop-ups over the window that holds it.
std::vector<HWND> OwnedPopups(HWND owner);
/// The control `id` inside `root`, searching children before grandchildren; null when absent.
HWND FindById(HWND root, int id);

/// Replaces the text of an edit or an editable combo as typing would: focus, new text, the
/// modify flag and the change notifications. False (and a log line) when the control is
/// missing, disabled, hidden or read-only.
bool Type(HWND control, const std::wstring& text);
/// Clicks a button (auto check and radio logic, then BN_CLICKED) or a notifying static.
bool Click(HWND control);
/// Modifier keys held while Key presses its key or ClickAt clicks.
enum Modifiers : unsigned { NoModifiers = 0, Shift = 1, Control = 2 };

/// Presses and releases the left button at `point` (client coordinates of `window`), or
/// double-clicks there, as the user's mouse does, with `modifiers` held (in the button
/// message's key flags and for GetKeyState); false when the window is missing, hidden or
/// disabled.
bool ClickAt(HWND window, POINT point, bool doubleClick = false, unsigned modifiers = 0);
/// Moves the mouse to `point` (client coordinates of `window`) with no button held: the cursor
/// position follows and WM_MOUSEMOVE goes the way input goes (hooks, the pre-translation chain of
/// the window and its parents, then the window); false when the window is missing, hidden or
/// disabled.
bool MoveMouse(HWND window, POINT point);
/// Selects item `index` of a combo, list box or list view as the user would, with the
/// selection notifications; in a tree view the index counts the rows a user sees (expanded
/// items' children included) and the row is clicked on its label.
bool Select(HWND control, int index);
/// Selects the item with this text (compared without case).
bool Select(HWND control, const std::wstring& itemText);
/// Brings a check box or radio button to `state` (0, 1, 2) by clicking it, as a user would.
bool Check(HWND control, int state);

/// Presses and releases `virtualKey` on the focus window when it lies inside `root`, else on
/// `root`, through the pre-translation chain and the dialog manager, with `modifiers` held
/// (GetKeyState sees them).
void Key(HWND root, int virtualKey, unsigned modifiers = NoModifiers);
/// Presses a spin button's arrow `steps` times at once (negative: the down arrow): UDN_DELTAPOS
/// to the parent, which may refuse, then the new position in the buddy and a scroll message.
bool StepSpin(HWND spin, int steps);
/// Drags a slider's thumb to `position` (clamped to the range), with the scroll messages.
bool MoveSlider(HWND slider, int position);
/// Moves the focus to `control`.
bool Focus(HWND control);

/// What `control` shows a user, one line each: its text (with a check box's or radio's state and
/// the number of rows), a list view's column headings, then one line per row of a list box,
/// combo, list view (every column), tree (the rows shown, with their level) or tab control, the
/// selected rows marked. False (and an error) when the control is missing or hidden.
bool Read(HWND control, std::vector<std::wstring>& lines);

/// The state tree of a window as text: one line per window with class, id, text and state.
std::wstring Snapshot(HWND hwnd);

/// Applies one scripted action to the dialog or window `root` (an expect that does not hold is one
/// it could not); false when it could not
/// (the reason is reported to the UI driver's error list).
bool ApplyAction(HWND root, const kv::ui::Action& action);

/// Destroys every window, empties the queue, stops timers and clears focus, capture and key
/// state, so each test starts from nothing.
void ResetForTests();

} // namespace kv::wnd
