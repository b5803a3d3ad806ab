/*
 * Implements the rich edit control as a layer over the edit control. RichEditProc answers the
 * extended selection, hide and find messages itself and passes everything else to EditProc, so
 * text and selection live in the edit control alone. The one extra piece of state, the
 * hidden-selection flag, sits in a map keyed by window handle, which IsSelectionHidden reads. The
 * CRichEditCtrl methods hold no state and turn each call into a message.
 */
#include "platform/mfc/window/CRichEditCtrl.h"

#include "platform/mfc/window/Internal.h"

#include <cwctype>
#include <map>

KV_PLATFORM_CLASS(CRichEditCtrl, CEdit)

namespace kv::wnd {
namespace {

/// What the rich edit keeps beside the edit control's own state.
struct RichEditExtra {
    bool selectionHidden = false;
};

// The map is allocated once and never deleted, so it stays usable while other static objects are
// being destroyed at exit.
std::map<HWND, RichEditExtra>& Extras() {
    static auto* extras = new std::map<HWND, RichEditExtra>;
    return *extras;
}

bool IsWordCharacter(wchar_t c) {
    return std::iswalnum(static_cast<wint_t>(c)) != 0;
}

wchar_t Fold(wchar_t c) {
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// The caller must ensure that `at + wanted.size()` does not pass the end of `text`, because the
// loop indexes without a check. Find does so by stopping at `last`.
bool MatchesAt(const std::wstring& text, std::size_t at, const std::wstring& wanted, DWORD flags) {
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const wchar_t a = text[at + i];
        const wchar_t b = wanted[i];
        if ((flags & FR_MATCHCASE) ? a != b : Fold(a) != Fold(b))
            return false;
    }
    if (!(flags & FR_WHOLEWORD))
        return true;
    // The neighbours are taken from the whole text, even when they lie outside the searched range.
    // Only letters and digits belong to a word, so "cat" matches as a whole word in "cat_1" but
    // not in "cats".
    const bool startsWord = at == 0 || !IsWordCharacter(text[at - 1]);
    const std::size_t end = at + wanted.size();
    const bool endsWord = end >= text.size() || !IsWordCharacter(text[end]);
    return startsWord && endsWord;
}

// Returns the match's start, or -1 with `chrgText` left at {-1, -1}. With "one two one", wanted
// "one" and range {0, -1}, the range becomes 0 to 11 and `last` is 8; searching down finds 0,
// searching up finds 8.
LONG Find(const std::wstring& text, DWORD flags, FINDTEXTEXW& find) {
    find.chrgText = CHARRANGE{-1, -1};
    const std::wstring wanted = find.lpstrText ? find.lpstrText : L"";
    const LONG length = LONG(text.size());
    auto clampPosition = [&](LONG position) { return position < 0 || position > length ? length : position; };
    LONG low = clampPosition(find.chrg.cpMin);
    LONG high = clampPosition(find.chrg.cpMax);
    // An upward search may give its range from high to low, so the ends are ordered here and
    // FR_DOWN alone decides the direction.
    if (low > high)
        std::swap(low, high);
    if (wanted.empty() || LONG(wanted.size()) > high - low)
        return -1;
    const LONG last = high - LONG(wanted.size());
    if (flags & FR_DOWN) {
        for (LONG at = low; at <= last; ++at)
            if (MatchesAt(text, std::size_t(at), wanted, flags)) {
                find.chrgText = CHARRANGE{at, at + LONG(wanted.size())};
                return at;
            }
        return -1;
    }
    for (LONG at = last; at >= low; --at)
        if (MatchesAt(text, std::size_t(at), wanted, flags)) {
            find.chrgText = CHARRANGE{at, at + LONG(wanted.size())};
            return at;
        }
    return -1;
}

} // namespace

// Looks up without inserting, so asking about an unknown handle gives false and adds no entry.
bool IsSelectionHidden(HWND richEdit) {
    auto it = Extras().find(richEdit);
    return it != Extras().end() && it->second.selectionHidden;
}

LRESULT RichEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        // Entries are not removed when a window goes, so each creation drops those whose window no
        // longer exists. The new handle then gets a fresh record, which keeps a reused handle from
        // inheriting a hidden selection.
        std::erase_if(Extras(), [](const auto& entry) { return !Find(entry.first); });
        Extras()[hwnd] = RichEditExtra{};
        return EditProc(hwnd, message, wParam, lParam);
    case EM_EXGETSEL: {
        auto* range = reinterpret_cast<CHARRANGE*>(lParam);
        if (!range)
            return 0;
        DWORD start = 0;
        DWORD end = 0;
        EditProc(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        *range = CHARRANGE{LONG(start), LONG(end)};
        return 0;
    }
    case EM_EXSETSEL: {
        const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
        if (!range)
            return 0;
        // The cast through `intptr_t` keeps the sign, so a `cpMin` of -1 reaches EditProc as -1.
        EditProc(hwnd, EM_SETSEL, WPARAM(intptr_t(range->cpMin)), range->cpMax);
        DWORD end = 0;
        // Reads the selection back so that the result is the end the edit control really set, not
        // the one requested.
        EditProc(hwnd, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
        return LRESULT(end);
    }
    case EM_HIDESELECTION:
        Extras()[hwnd].selectionHidden = wParam != 0;
        window->dirty = true;
        return 0;
    case EM_FINDTEXTEXW: {
        auto* find = reinterpret_cast<FINDTEXTEXW*>(lParam);
        return find ? Find(window->text, DWORD(wParam), *find) : -1;
    }
    default:
        return EditProc(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(RICHEDIT_CLASSW, nullptr, style, rect, parent, id);
}
void CRichEditCtrl::GetSel(LONG& start, LONG& end) const {
    // Starts at zero so that both outputs are defined even if the message leaves the record
    // unfilled.
    CHARRANGE range{0, 0};
    SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    start = range.cpMin;
    end = range.cpMax;
}
void CRichEditCtrl::SetSel(LONG start, LONG end) {
    CHARRANGE range{start, end};
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}
void CRichEditCtrl::HideSelection(BOOL hide, BOOL permanent) {
    SendMessage(EM_HIDESELECTION, hide, permanent);
}
LONG CRichEditCtrl::GetTextLength() const {
    return LONG(SendMessage(WM_GETTEXTLENGTH));
}
LONG CRichEditCtrl::FindText(DWORD flags, FINDTEXTEXW* find) const {
    return LONG(SendMessage(EM_FINDTEXTEXW, flags, reinterpret_cast<LPARAM>(find)));
}
