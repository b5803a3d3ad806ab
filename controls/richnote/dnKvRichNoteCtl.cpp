/*
 * Exposes a read-only rich-edit window through dispatch IDs. OnCreate makes the edit window as a
 * child of the control, OnSize keeps it over the client area, and the dispatch methods reach it
 * through Edit(). While Edit() is null they do nothing or return an empty value, so a container
 * may call them before the control has a window.
 */
#include "dnKvRichNoteCtl.h"

#include "RichNoteIds.h"

BEGIN_MESSAGE_MAP(dnKvRichNoteCtl, COleControl)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(dnKvRichNoteCtl, COleControl)
DISP_PROPERTY_EX_ID(dnKvRichNoteCtl, "Text", 1, GetText, SetText, VT_BSTR)
DISP_FUNCTION_ID(dnKvRichNoteCtl, "GetSel", 2, GetSel, VT_EMPTY, VTS_PI4 VTS_PI4)
DISP_FUNCTION_ID(dnKvRichNoteCtl, "Clear", 3, Clear, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnKvRichNoteCtl, "SetSel", 4, SetSel, VT_EMPTY, VTS_I4 VTS_I4)
DISP_FUNCTION_ID(dnKvRichNoteCtl, "HideSelection", 5, HideSelection, VT_EMPTY, VTS_BOOL VTS_BOOL)
DISP_FUNCTION_ID(dnKvRichNoteCtl, "GetTextLength", 6, GetTextLength, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnKvRichNoteCtl, "FindText", 7, FindText, VT_I4, VTS_BSTR VTS_I4 VTS_I4 VTS_I4)
DISP_FUNCTION_ID(dnKvRichNoteCtl, "ReplaceSel", 8, ReplaceSel, VT_EMPTY, VTS_BSTR VTS_BOOL)
DISP_FUNCTION_ID(dnKvRichNoteCtl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

dnKvRichNoteCtl::dnKvRichNoteCtl() {
    InitializeIIDs(&IID_IKVRichNoteCtl, &IID_IKVRichNoteCtlEvents);
    SetPropertyPage(IDD_PROPPAGE_RICHNOTECTL, IDS_RICHNOTECTL_PPG_CAPTION);
}

dnKvRichNoteCtl::~dnKvRichNoteCtl() {
    // Covers an edit window that still exists when the control object goes, before m_edit deletes
    // its wrapper.
    if (m_edit && m_edit->m_hWnd)
        m_edit->DestroyWindow();
}

int dnKvRichNoteCtl::OnCreate(LPCREATESTRUCT) {
    m_edit = std::make_unique<CxRichNoteCtl>();
    CRect client;
    GetClientRect(&client);
    // Returning -1 from WM_CREATE makes the creation of the control window fail too.
    if (!m_edit->Create(WS_CHILD | WS_BORDER | WS_VSCROLL | ES_READONLY | ES_MULTILINE, client, this,
                        IDC_RICHNOTE))
        return -1;
    m_edit->ShowWindow(SW_SHOW);
    return 0;
}

void dnKvRichNoteCtl::OnSize(UINT, int cx, int cy) {
    if (CxRichNoteCtl* edit = Edit())
        edit->MoveWindow(0, 0, cx, cy);
}

CString dnKvRichNoteCtl::GetText() {
    CString text;
    if (CxRichNoteCtl* edit = Edit())
        edit->GetWindowText(text);
    return text;
}

void dnKvRichNoteCtl::SetText(LPCWSTR text) {
    if (CxRichNoteCtl* edit = Edit()) {
        edit->SetWindowText(text);
        // Set only when the text reached an edit window; a call without one leaves the control
        // unmodified.
        SetModifiedFlag();
    }
}

void dnKvRichNoteCtl::GetSel(LONG* start, LONG* end) {
    LONG first = 0;
    LONG last = 0;
    if (CxRichNoteCtl* edit = Edit())
        edit->GetSel(first, last);
    // Either pointer may be null when the caller wants one end; without an edit window both ends
    // are 0.
    if (start)
        *start = first;
    if (end)
        *end = last;
}

void dnKvRichNoteCtl::Clear() {
    CxRichNoteCtl* edit = Edit();
    if (!edit)
        return;
    LONG start = 0;
    LONG end = 0;
    edit->GetSel(start, end);
    // With nothing selected there is nothing to delete, so the read-only state is not touched.
    if (start == end)
        return;
    // The field stays read-only for the user; only this deletion is let through.
    edit->SetReadOnly(FALSE);
    edit->Clear();
    edit->SetReadOnly(TRUE);
}

void dnKvRichNoteCtl::SetSel(LONG start, LONG end) {
    if (CxRichNoteCtl* edit = Edit())
        edit->SetSel(start, end);
}

void dnKvRichNoteCtl::HideSelection(BOOL hide, BOOL permanent) {
    if (CxRichNoteCtl* edit = Edit())
        edit->HideSelection(hide, permanent);
}

LONG dnKvRichNoteCtl::GetTextLength() {
    CxRichNoteCtl* edit = Edit();
    return edit ? edit->GetTextLength() : 0;
}

LONG dnKvRichNoteCtl::FindText(LPCWSTR text, LONG flags, LONG start, LONG end) {
    CxRichNoteCtl* edit = Edit();
    if (!edit)
        return -1;
    // The last pair receives the range of the match and is dropped; the caller gets the start
    // position. In "Nut bolts BOLT bolt", searching down for "bolt" from 0 to -1 returns 4.
    FINDTEXTEXW find{{start, end}, text, {-1, -1}};
    return edit->FindText(DWORD(flags), &find);
}

void dnKvRichNoteCtl::ReplaceSel(LPCWSTR text, BOOL canUndo) {
    // Needs no read-only switch as Clear does: replacing the selection from code also works on a
    // read-only edit window.
    if (CxRichNoteCtl* edit = Edit())
        edit->ReplaceSel(text, canUndo);
}

void dnKvRichNoteCtl::AboutBox() {
    CDialog about(IDD_ABOUTBOX_RICHNOTECTL);
    about.DoModal();
}
