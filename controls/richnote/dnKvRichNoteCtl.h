// The rich-edit control: a read-only multi-line text field driven through the dispatch
// interface. Its find takes the text, flags and range as values.
#pragma once

#include "CxRichNoteCtl.h"

#include "platform/mfc/window/COleControl.h"

#include <memory>

class dnKvRichNoteCtl : public COleControl {
public:
    dnKvRichNoteCtl();
    ~dnKvRichNoteCtl() override;

    /// The edit window (null before the control window exists).
    CxRichNoteCtl* Edit() const { return m_edit && m_edit->m_hWnd ? m_edit.get() : nullptr; }

    CString GetText();
    void SetText(LPCWSTR text);
    void GetSel(LONG* start, LONG* end);
    void Clear();
    void SetSel(LONG start, LONG end);
    void HideSelection(BOOL hide, BOOL permanent);
    LONG GetTextLength();
    /// The first match of `text` in [start, end) (end -1: the end of the text) searching down
    /// with FR_DOWN, else up from `start` back to `end`; -1 when there is none.
    LONG FindText(LPCWSTR text, LONG flags, LONG start, LONG end);
    void ReplaceSel(LPCWSTR text, BOOL canUndo);
    void AboutBox();

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()

private:
    std::unique_ptr<CxRichNoteCtl> m_edit;
};
