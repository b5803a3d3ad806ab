/*
 * Keeps an edit control's text, selection, modified flag and length limit, and answers the edit
 * messages that read or change them. Typed characters, Backspace and WM_CLEAR are turned into
 * EM_REPLACESEL, so inserting, limiting and notifying happen in one place. EditType and WM_SETTEXT
 * instead replace the whole text. Changes are stored before the parent hears EN_UPDATE and then
 * EN_CHANGE, since its handlers may read the control or destroy it. The CEdit methods are thin
 * wrappers that send these messages.
 */
#include "platform/mfc/window/CEdit.h"

#include "platform/mfc/window/Internal.h"

#include <algorithm>

KV_PLATFORM_CLASS(CEdit, CWnd)

namespace kv::wnd {
namespace {

// The selection runs from selStart up to but not including selEnd; equal values mean a bare caret.
// Handlers keep selStart at or below selEnd.
struct EditData : ControlData {
    int selStart = 0;
    int selEnd = 0;
    bool modified = false;
    UINT limit = 0x7FFFFFFE;
};

// Used for program-set text and restored when a limit of 0 is asked for.
constexpr UINT kDefaultLimit = 0x7FFFFFFE;

int Length(const Window& window) {
    return static_cast<int>(window.text.size());
}

// Pulls the selection back inside the text: 5 to 9 on a text of 6 characters becomes 5 to 6.
// EM_REPLACESEL relies on this, as a position past the end would make the string replace throw.
void Clamp(EditData& data, const Window& window) {
    data.selStart = std::clamp(data.selStart, 0, Length(window));
    data.selEnd = std::clamp(data.selEnd, 0, Length(window));
}

/// Filters text the way the edit's styles ask (limit, case, digits only).
std::wstring Filter(const Window& window, const EditData& data, std::wstring text, size_t room) {
    // Changes the letters a to z alone; accented and other letters pass through as they are.
    if (window.style & ES_UPPERCASE)
        for (wchar_t& c : text)
            c = (c >= L'a' && c <= L'z') ? wchar_t(c - L'a' + L'A') : c;
    if (window.style & ES_LOWERCASE)
        for (wchar_t& c : text)
            c = (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
    // A single-line edit keeps what comes before the first line break, so "ab\r\ncd" becomes "ab".
    if (!(window.style & ES_MULTILINE)) {
        const size_t end = text.find_first_of(L"\r\n");
        if (end != std::wstring::npos)
            text.resize(end);
    }
    if (text.size() > room)
        text.resize(room);
    return text;
}

} // namespace

// Enters text as a user would, replacing the whole content instead of inserting at the caret.
// Returns false when the window is gone or read-only. The limit applies, and the edit counts as
// modified.
bool EditType(HWND edit, const std::wstring& text) {
    Window* window = Find(edit);
    if (!window || (window->style & ES_READONLY))
        return false;
    EditData& data = ControlState<EditData>(*window);
    const std::wstring typed = Filter(*window, data, text, data.limit);
    window->text = typed;
    data.modified = true;
    data.selStart = data.selEnd = Length(*window);
    NotifyParent(edit, EN_UPDATE);
    NotifyParent(edit, EN_CHANGE);
    return true;
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    EditData& data = ControlState<EditData>(*window);
    switch (message) {
    case WM_SETTEXT:
        // Uses the default limit, not the one from EM_LIMITTEXT, which restrains typing and
        // insertion. A null pointer sets an empty text.
        window->text = Filter(*window, data, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", kDefaultLimit);
        // Text set by the program does not count as a user's change, unlike EditType.
        data.modified = false;
        data.selStart = data.selEnd = 0;
        NotifyParent(hwnd, EN_UPDATE);
        NotifyParent(hwnd, EN_CHANGE);
        return TRUE;
    case EM_GETSEL:
        Clamp(data, *window);
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(data.selStart);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(data.selEnd);
        // The packed answer has 16 bits per position, so longer texts need the two pointers, which
        // receive the full values.
        return MAKELONG(data.selStart, data.selEnd);
    case EM_SETSEL: {
        int start = static_cast<int>(static_cast<intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        if (start == -1) {
            data.selEnd = data.selStart; // -1 removes the selection
            return 0;
        }
        // A negative or too large end means the end of the text, so 0 and -1 together select
        // everything.
        if (end < 0 || end > Length(*window))
            end = Length(*window);
        start = std::clamp(start, 0, Length(*window));
        // The ends may come in either order: 7 and 3 select 3 to 7.
        data.selStart = std::min(start, end);
        data.selEnd = std::max(start, end);
        return 0;
    }
    case EM_REPLACESEL: {
        Clamp(data, *window);
        const std::wstring insert = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        // The selected text is about to go, so it does not count against the limit. With a limit
        // of 10, 8 characters and 3 of them selected, 5 are kept and 5 may be inserted.
        const size_t kept = window->text.size() - static_cast<size_t>(data.selEnd - data.selStart);
        // The comparison guards the unsigned subtraction, which would wrap to a huge room when the
        // text is already over the limit.
        const size_t room = data.limit > kept ? data.limit - kept : 0;
        const std::wstring text = Filter(*window, data, insert, room);
        window->text.replace(static_cast<size_t>(data.selStart),
                             static_cast<size_t>(data.selEnd - data.selStart), text);
        // Leaves the caret just after the inserted text, with nothing selected.
        data.selStart = data.selEnd = data.selStart + static_cast<int>(text.size());
        data.modified = true;
        NotifyParent(hwnd, EN_UPDATE);
        NotifyParent(hwnd, EN_CHANGE);
        return 0;
    }
    case WM_CLEAR:
        // Checked here because EM_REPLACESEL itself also works on a read-only edit.
        if (window->style & ES_READONLY)
            return 0;
        return EditProc(hwnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L""));
    case EM_GETMODIFY:
        return data.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        data.modified = wParam != 0;
        return 0;
    case EM_SETREADONLY:
        if (wParam)
            window->style |= ES_READONLY;
        else
            window->style &= ~ES_READONLY;
        return TRUE;
    case EM_LIMITTEXT:
        // Affects later input; text already longer than the new limit is not cut.
        data.limit = wParam ? static_cast<UINT>(wParam) : kDefaultLimit;
        return 0;
    case EM_GETLIMITTEXT:
        return data.limit;
    case EM_GETLINECOUNT:
        // Counts line feeds, so an empty text has 1 line and "a\nb\n" has 3.
        return 1 + std::count(window->text.begin(), window->text.end(), L'\n');
    case EM_SCROLLCARET:
        return TRUE;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // A multi-line edit with ES_WANTRETURN asks for all keys, so that Return reaches it and
        // not the dialog's default button.
        if ((window->style & ES_MULTILINE) && (window->style & ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    // Selects the whole text, not just the word under the pointer.
    case WM_LBUTTONDBLCLK:
        data.selStart = 0;
        data.selEnd = Length(*window);
        return 0;
    case WM_SETFOCUS:
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_CHAR: {
        if (window->style & ES_READONLY)
            return 0;
        const wchar_t ch = static_cast<wchar_t>(wParam);
        if (ch == VK_BACK) {
            Clamp(data, *window);
            // With no selection, Backspace first selects the character before the caret; the empty
            // replacement then removes whatever is selected.
            if (data.selStart == data.selEnd && data.selStart > 0)
                --data.selStart;
            return EditProc(hwnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L""));
        }
        // Drops control characters, except Return in a multi-line edit.
        if (ch < 0x20 && !(ch == L'\r' && (window->style & ES_MULTILINE)))
            return 0;
        if ((window->style & ES_NUMBER) && (ch < L'0' || ch > L'9'))
            return 0;
        // Return is stored as a single line feed, the character EM_GETLINECOUNT counts.
        const wchar_t text[2] = {ch == L'\r' ? L'\n' : ch, L'\0'};
        return EditProc(hwnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"Edit", nullptr, style, rect, parent, id);
}
// The cast carries a start of -1 through WPARAM, and EditProc casts it back to a signed value.
void CEdit::SetSel(int start, int end, BOOL) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
}
// Takes the start from the low word and the end from the high word, both as unsigned 16-bit
// values.
void CEdit::SetSel(DWORD selection, BOOL noScroll) {
    SetSel(LOWORD(selection), HIWORD(selection), noScroll);
}
// Reads through the pointers, so positions above 65535 arrive whole, unlike in the packed
// overload.
void CEdit::GetSel(int& start, int& end) const {
    DWORD first = 0;
    DWORD last = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = static_cast<int>(first);
    end = static_cast<int>(last);
}
DWORD CEdit::GetSel() const {
    return static_cast<DWORD>(SendMessage(EM_GETSEL));
}
// EditProc does not look at canUndo, so the replacement is the same either way.
void CEdit::ReplaceSel(LPCWSTR text, BOOL canUndo) {
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
}
BOOL CEdit::GetModify() const {
    return static_cast<BOOL>(SendMessage(EM_GETMODIFY));
}
void CEdit::SetModify(BOOL modified) {
    SendMessage(EM_SETMODIFY, modified);
}
BOOL CEdit::SetReadOnly(BOOL readOnly) {
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly));
}
// A value of 0 brings back the default limit.
void CEdit::LimitText(int maxChars) {
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
}
void CEdit::SetLimitText(UINT maxChars) {
    SendMessage(EM_LIMITTEXT, maxChars);
}
UINT CEdit::GetLimitText() const {
    return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT));
}
int CEdit::GetLineCount() const {
    return static_cast<int>(SendMessage(EM_GETLINECOUNT));
}
void CEdit::Clear() {
    SendMessage(WM_CLEAR);
}
