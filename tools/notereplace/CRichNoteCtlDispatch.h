// Calls into the rich-edit field the Find/Replace page hosts: its text, selection and find.
#pragma once

#include "platform/mfc/Afx.h"
#include "platform/mfc/COleDispatchDriver.h"

/// The find flags of the field's find: search down, whole word, match case.
inline constexpr long kFindDown = 1;
inline constexpr long kFindWholeWord = 2;
inline constexpr long kFindMatchCase = 4;

class CRichNoteCtlDispatch : public COleDispatchDriver {
public:
    /// Takes over `dispatch` (released with the wrapper).
    explicit CRichNoteCtlDispatch(IDispatch* dispatch) : COleDispatchDriver(dispatch, TRUE) {}

    CString GetText();
    void SetText(const CString& text);
    void GetSel(LONG& start, LONG& end);
    void Clear();
    void SetSel(LONG start, LONG end);
    void HideSelection(BOOL hide, BOOL permanent);
    LONG GetTextLength();
    /// The first match of `text` in [start, end) (end -1: the text's end), or -1.
    LONG FindText(const CString& text, long flags, LONG start, LONG end);
    void ReplaceSel(const CString& text, BOOL canUndo);
};
