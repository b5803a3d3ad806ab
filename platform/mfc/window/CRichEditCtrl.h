// Rich edit fields ("RICHEDIT" and "RichEdit20W" window classes): the edit control's text,
// selection and read-only behaviour, extended selections, hidden selection and a typed find.
// Find takes a wide find record in process; nothing reads an address from a script (the
// single-byte record behind message 1103 is not offered).
#pragma once

#include "platform/mfc/window/CEdit.h"

#define RICHEDIT_CLASSW L"RichEdit20W"

#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_FINDTEXTEXW (WM_USER + 124)

#define FR_DOWN 0x00000001
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004

struct CHARRANGE {
    LONG cpMin;
    LONG cpMax; ///< -1: the end of the text
};

/// What EM_FINDTEXTEXW searches: `chrg` is the range (searching up, from cpMin back to cpMax),
/// `chrgText` receives the match.
struct FINDTEXTEXW {
    CHARRANGE chrg;
    LPCWSTR lpstrText;
    CHARRANGE chrgText;
};

/// A rich edit control.
class CRichEditCtrl : public CEdit {
    DECLARE_DYNAMIC(CRichEditCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void GetSel(LONG& start, LONG& end) const;
    void SetSel(LONG start, LONG end);
    void HideSelection(BOOL hide, BOOL permanent);
    LONG GetTextLength() const;
    /// The match's start, or -1; `find->chrgText` receives the match.
    LONG FindText(DWORD flags, FINDTEXTEXW* find) const;
};

namespace kv::wnd {
/// Whether the selection of a rich edit is hidden (EM_HIDESELECTION).
bool IsSelectionHidden(HWND richEdit);
} // namespace kv::wnd
