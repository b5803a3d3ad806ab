// Small functions the framework's and the tools' dialogs share: resource strings, enumeration
// texts, combo drop-down widths, the help file's path, a descending sort and the three-state
// compare buttons.
#pragma once

#include "platform/mfc/Afx.h"

class CComboBox;
class dnMessageMap;
struct IModelDoc;

/// The tool's message-text map, set by the tool's application object when it starts (the
/// Simplify tool's); null while no tool has one.
extern dnMessageMap* dnfrskvMsgMap;

/// The string `id` of the current resource module; empty when there is none.
CString LoadResString(UINT id);
/// The message text of an enumeration value: `map` gives the value's message id in the tool's
/// message-text map. Empty for a null map, an absent value, a negative id or no tool map.
CString GetEnumText(int value, const CMap<int, int, int, int>* map);
/// A range warning: `format` (a resource text) with its two text placeholders filled with
/// `lower` and `upper`, in that order. Only "%s" (also "%ls") takes an argument and "%%" gives "%";
/// any other placeholder, or a third text one, is left as written, so no resource text can make
/// the formatting read what was not passed.
CString FormatRangeMessage(const CString& format, const CString& lower, const CString& upper);
/// Widens the combo box's drop-down list to its longest item (measured in the combo's own font)
/// + `margin` pixels; nothing for null.
void FitComboDropWidth(CComboBox* combo, int margin = 10);
/// The tool's help file: its language folder and the name in string 2679 of its library.
CString GetHelpFilePath();
/// The host document of the tool application's active document; null without a tool
/// application or an active document.
IModelDoc* dnActiveHostDocument();
/// Sorts `values[0..count)` with larger values first.
void SortIntsDescending(int* values, int count);

/// Scrolls a dialog's content within its first size: lines and pages move `offset` by `step`
/// pixels, a thumb track goes to `position`, other codes do not move; `offset` stays between 0
/// and `extent`, and the window's content and scroll bar `bar` follow a change.
void dnScrollWithin(CWnd* window, int bar, UINT code, UINT position, int step, int extent, int& offset);

/// Compare states of the three-state compare buttons, in the order of successive clicks 1, 3, 2.
/// Advances `state` (1 → 3 → 2 → 1) and shows the new state's text on `button`; other states
/// change nothing.
void dnAdvanceCompareState(HWND button, int& state);
/// Shows the text of `state` on `button` without changing it (1: 2858, 2: 2857, 3: 2859).
void dnShowCompareState(HWND button, int state);
