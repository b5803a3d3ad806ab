// The tool-tip texts of the tool's dialogs: their tool bars and controls ask their owner.
#pragma once

#include "platform/mfc/Afx.h"

/// Answers a tool-tip text request (TTN_NEEDTEXTW in `lParam`) with `text` of the tool's id, or of
/// its window's control id when the tool is a window (TTF_IDISHWND). False, with nothing written,
/// for another notification or an empty text, so the dialog's base handles it.
bool dncodAnswerToolTip(LPARAM lParam, CString (*text)(UINT id), LRESULT* result);

/// Offers `msg` to the pre-translation of the windows from its target up to `control`, when the
/// target is `control` or lies inside it: the host's loop does not pre-translate the tool's
/// messages, so its hooks do, and its dialogs' tool tips see the mouse and the dialogs their keys.
/// True when one of those windows took the message.
bool dncodPreTranslateWithin(HWND control, MSG* msg);
