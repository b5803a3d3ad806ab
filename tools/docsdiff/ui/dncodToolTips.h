// The tool-tip texts of the tool's dialogs: their tool bars and controls ask their owner.
#pragma once

#include "platform/mfc/Afx.h"

/// Answers a tool-tip text request (TTN_NEEDTEXTW in `lParam`) with `text` of the tool's id, or of
/// its window's control id when the tool is a window (TTF_IDISHWND). False, with nothing written,
/// for another notification or an empty text, so the dialog's base handles it.
bool dncodAnswerToolTip(LPARAM lParam, CString (*text)(UINT id), LRESULT* result);
