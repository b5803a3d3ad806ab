/*
 * Wraps each member of the hosted field as one dispatch call with a fixed id: id 1 is the text
 * property, ids 2 to 8 are methods. Results start from a neutral value, and no failure is reported
 * to the caller.
 */
#include "tools/notereplace/CRichNoteCtlDispatch.h"

#include "platform/com/ComError.h"

namespace {

constexpr WORD kMethod = DISPATCH_METHOD;

// Takes ownership of the string: false makes the wrapper adopt it without copying, and its
// destructor frees it after the returned CString has been built. Null gives an empty text.
CString TakeBstr(BSTR text) {
    const _bstr_t owned(text, false);
    return CString(text ? text : L"");
}

} // namespace

CString CRichNoteCtlDispatch::GetText() {
    BSTR text = nullptr;
    if (FAILED(GetProperty(1, VT_BSTR, &text)))
        return CString();
    return TakeBstr(text);
}

void CRichNoteCtlDispatch::SetText(const CString& text) {
    const _bstr_t value(text.GetString());
    SetProperty(1, VT_BSTR, value.GetBSTR());
}

void CRichNoteCtlDispatch::GetSel(LONG& start, LONG& end) {
    // Both ends are cleared first, so a call that writes nothing leaves the empty selection 0, 0
    // and not the caller's old values.
    start = end = 0;
    InvokeHelper(2, kMethod, VT_EMPTY, nullptr, nullptr, &start, &end);
}

void CRichNoteCtlDispatch::Clear() {
    InvokeHelper(3, kMethod, VT_EMPTY, nullptr, nullptr);
}

void CRichNoteCtlDispatch::SetSel(LONG start, LONG end) {
    InvokeHelper(4, kMethod, VT_EMPTY, nullptr, nullptr, start, end);
}

void CRichNoteCtlDispatch::HideSelection(BOOL hide, BOOL permanent) {
    InvokeHelper(5, kMethod, VT_EMPTY, nullptr, nullptr, hide, permanent);
}

LONG CRichNoteCtlDispatch::GetTextLength() {
    LONG length = 0;
    InvokeHelper(6, kMethod, VT_I4, &length, nullptr);
    return length;
}

LONG CRichNoteCtlDispatch::FindText(const CString& text, long flags, LONG start, LONG end) {
    LONG position = -1;
    const _bstr_t value(text.GetString());
    // A failed call answers -1, the same as no match. The named string must outlive the call,
    // because only its raw pointer is passed.
    if (FAILED(InvokeHelper(7, kMethod, VT_I4, &position, nullptr, value.GetBSTR(), LONG(flags), start, end)))
        position = -1;
    return position;
}

void CRichNoteCtlDispatch::ReplaceSel(const CString& text, BOOL canUndo) {
    const _bstr_t value(text.GetString());
    InvokeHelper(8, kMethod, VT_EMPTY, nullptr, nullptr, value.GetBSTR(), canUndo);
}
