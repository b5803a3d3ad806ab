// Edit control: a text buffer with selection, modify flag, read-only flag and limit.
#pragma once

#include "platform/mfc/window/CWnd.h"

/// An edit control ("Edit" window class).
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void SetSel(DWORD selection, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    DWORD GetSel() const;
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE);
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void LimitText(int maxChars = 0);
    void SetLimitText(UINT maxChars);
    UINT GetLimitText() const;
    int GetLineCount() const;
    void Clear();
};

namespace kv::wnd {
/// Replaces the text as typing does: sets the modify flag and sends EN_UPDATE and EN_CHANGE.
/// False when the edit is read-only.
bool EditType(HWND edit, const std::wstring& text);
} // namespace kv::wnd
