/*
 * Turns UI requests and their answers into readable log text, and holds the small text rules that
 * go with it: glob matching, quoting and button sets. LogLine joins the request's description, the
 * answer's description and the answer's origin; both descriptions switch on the request's kind,
 * because the same field is printed differently from kind to kind. The functions keep no state
 * between calls, so they can be called in any order.
 */
#include "platform/ui/UiText.h"

#include "platform/base/Utf.h"
#include "platform/win32/Module.h"

#include <cwchar>
#include <filesystem>

namespace kv::ui {
namespace {

// Folds ASCII letters only, whatever the locale; other letters must match exactly, so Ä and ä stay
// different in a glob.
wchar_t Fold(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
}

// Pads to at least two upper-case digits: 10 gives "0A".
std::wstring Hex(unsigned value) {
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"%02X", value);
    return buffer;
}

// Red sits in the lowest byte of a COLORREF, so 0x00FF8000 prints as RGB(0,128,255).
std::wstring ColorText(COLORREF c) {
    return L"RGB(" + std::to_wstring(GetRValue(c)) + L"," + std::to_wstring(GetGValue(c)) + L"," +
           std::to_wstring(GetBValue(c)) + L")";
}

std::wstring CaptionPart(const Request& r) {
    return L" [" + r.caption + L"]";
}

// Prints only what counts for the kind: dialogs and pumps show their actions and ignore the code,
// while a path or colour appears only with IDOK, since it means nothing after a cancel.
std::wstring AnswerPart(const Request& r, const Answer& a) {
    switch (r.kind) {
    case Kind::MsgBox:
        return ButtonName(a.code);
    case Kind::Dialog:
    case Kind::Pump:
        return a.actions.empty() ? L"nothing" : DescribeActions(a.actions);
    case Kind::File:
    case Kind::Folder:
        return a.code == IDOK ? Quote(a.path) : L"cancel";
    case Kind::Color:
        return a.code == IDOK ? ColorText(a.color) : L"cancel";
    case Kind::Menu:
        return std::to_wstring(a.code);
    case Kind::Help:
    case Kind::Shell:
    case Kind::Process:
    case Kind::Balloon:
        return a.code == IDOK ? L"ok" : L"failed";
    }
    // Reached only by a value outside the enumerators; with no default case, the compiler can warn
    // when a new kind is not handled.
    return L"";
}

} // namespace

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::MsgBox:
        return "msgbox";
    case Kind::Dialog:
        return "dialog";
    case Kind::File:
        return "file";
    case Kind::Folder:
        return "folder";
    case Kind::Color:
        return "color";
    case Kind::Menu:
        return "menu";
    case Kind::Pump:
        return "pump";
    case Kind::Help:
        return "help";
    case Kind::Shell:
        return "shell";
    case Kind::Process:
        return "process";
    case Kind::Balloon:
        return "balloon";
    }
    return "";
}

// Matches the whole text, not a part of it. Only the latest star is remembered, because a later
// star can absorb anything an earlier one could have been stretched over. With "*ab" on "aab", b
// fails against the second a, the star takes the first a, and the retry matches.
bool GlobMatch(const std::wstring& glob, const std::wstring& text) {
    size_t g = 0, t = 0, starG = std::wstring::npos, starT = 0;
    while (t < text.size()) {
        // Tested before the literal comparison: otherwise a star in the text would use up the
        // glob's star as an ordinary character.
        if (g < glob.size() && glob[g] == L'*') {
            starG = g++;
            starT = t;
        } else if (g < glob.size() && (glob[g] == L'?' || Fold(glob[g]) == Fold(text[t]))) {
            ++g;
            ++t;
        } else if (starG != std::wstring::npos) {
            // Gives the star one more character and restarts just behind it.
            g = starG + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "*" accepts an empty text, while an empty glob accepts
    // only an empty text.
    while (g < glob.size() && glob[g] == L'*')
        ++g;
    return g == glob.size();
}

// Escapes quotes and control characters so that a multi-line message stays on one log line.
// Backslashes are kept as they are, so the result is for reading, not for parsing back.
std::wstring Quote(const std::wstring& text) {
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        switch (c) {
        case L'"':
            out += L"\\\"";
            break;
        case L'\n':
            out += L"\\n";
            break;
        case L'\r':
            out += L"\\r";
            break;
        case L'\t':
            out += L"\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F)
                out += L"\\x" + Hex(unsigned(c));
            else
                out += c;
        }
    }
    return out + L"\"";
}

// The mask drops icon and default-button flags, so MB_YESNO | MB_ICONQUESTION still gives Yes and
// No. An unknown style falls back to a lone OK.
std::vector<int> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    case 6:
        return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
        return {IDOK};
    }
}

// An id without a name prints as its number, so an unusual scripted answer stays visible in the
// log.
std::wstring ButtonName(int id) {
    switch (id) {
    case IDOK:
        return L"OK";
    case IDCANCEL:
        return L"Cancel";
    case IDABORT:
        return L"Abort";
    case IDRETRY:
        return L"Retry";
    case IDIGNORE:
        return L"Ignore";
    case IDYES:
        return L"Yes";
    case IDNO:
        return L"No";
    case IDCLOSE:
        return L"Close";
    case IDHELP:
        return L"Help";
    case IDTRYAGAIN:
        return L"Try Again";
    case IDCONTINUE:
        return L"Continue";
    default:
        return std::to_wstring(id);
    }
}

// Keeps the order in which the actions apply. The default dialog answer reads "Enter, Escape, end
// Cancel"; an empty list gives "", which AnswerPart replaces with "nothing".
std::wstring DescribeActions(const std::vector<Action>& actions) {
    std::wstring out;
    for (const Action& a : actions) {
        if (!out.empty())
            out += L", ";
        const std::wstring control = std::to_wstring(a.control);
        switch (a.type) {
        case Action::Type::SetText:
            out += L"set " + control + L" " + Quote(a.text);
            break;
        case Action::Type::Check:
            out += L"check " + control + L" " + std::to_wstring(a.value);
            break;
        case Action::Type::Select:
            // A negative value means the item is chosen by its text, so the text is printed
            // instead of an index.
            out += L"select " + control + L" " + (a.value < 0 ? Quote(a.text) : std::to_wstring(a.value));
            break;
        case Action::Type::Click:
            out += L"click " + control;
            break;
        case Action::Type::Key:
            out += a.value == kKeyReturn   ? L"Enter"
                   : a.value == kKeyEscape ? L"Escape"
                                           : L"key " + std::to_wstring(a.value);
            break;
        case Action::Type::Read:
            out += L"read " + control;
            break;
        case Action::Type::Expect:
            out += L"expect " + control + L" " + Quote(a.text);
            break;
        case Action::Type::Page:
            out += L"page " + std::to_wstring(a.value);
            break;
        case Action::Type::Close:
            out += L"close";
            break;
        case Action::Type::End:
            out += L"end " + ButtonName(a.value);
            break;
        case Action::Type::MouseMove:
        case Action::Type::MouseClick:
            out += std::wstring(a.type == Action::Type::MouseMove ? L"mousemove " : L"mouseclick ") +
                   std::to_wstring(a.x) + L" " + std::to_wstring(a.y) +
                   (a.text.empty() ? L"" : L" " + Quote(a.text));
            break;
        }
    }
    return out;
}

std::wstring DescribeRequest(const Request& r) {
    std::wstring out = L"UI " + FromUtf8(KindName(r.kind));
    switch (r.kind) {
    case Kind::MsgBox: {
        out += CaptionPart(r) + L" " + Quote(r.text) + L" {";
        bool first = true;
        for (int id : MessageBoxButtons(r.type)) {
            out += (first ? L"" : L",") + ButtonName(id);
            first = false;
        }
        return out + L"}";
    }
    case Kind::Dialog:
    case Kind::Menu:
        // An empty caption is left out here, whereas the kinds that always call CaptionPart print
        // "[]".
        return out + L" " + std::to_wstring(r.resourceId) + (r.caption.empty() ? L"" : CaptionPart(r));
    case Kind::File:
        return out + (r.save ? L" save" : L" open") + CaptionPart(r) + L" " + Quote(r.text);
    case Kind::Folder:
        return out + CaptionPart(r) + L" " + Quote(r.text);
    case Kind::Color:
        return out + CaptionPart(r) + L" " + ColorText(r.color);
    case Kind::Pump:
        // A pump request carries its number in resourceId, which here is no template or menu id.
        return out + L" after " + std::to_wstring(r.resourceId);
    case Kind::Help:
        return out + L" " + Quote(r.text) + L" command " + std::to_wstring(r.type) + L" data " +
               std::to_wstring(r.data);
    case Kind::Shell:
        return out + L" " + r.caption + L" " + Quote(r.text);
    case Kind::Process:
        // Quoting each argument separately keeps the boundaries visible when an argument contains
        // spaces.
        for (const std::wstring& arg : r.argv)
            out += L" " + Quote(arg);
        return out;
    case Kind::Balloon:
        return out + CaptionPart(r) + L" " + Quote(r.text);
    }
    return out;
}

// A finished line looks like: UI msgbox [Save] "Overwrite?" {Yes,No} -> Yes (default).
std::wstring LogLine(const Request& request, const Answer& answer) {
    return DescribeRequest(request) + L" -> " + AnswerPart(request, answer) +
           (answer.scripted ? L" (script)" : L" (default)");
}

std::wstring ModuleName(HMODULE module) {
    // Must come before the lookup, since GetModuleFileNameW takes a null module to mean the
    // program itself.
    if (!module)
        return L"";
    wchar_t path[4096];
    const DWORD length = GetModuleFileNameW(module, path, 4096);
    // Zero means failure and a full buffer means a truncated path, whose last part could be a
    // wrong name.
    if (length == 0 || length >= 4096)
        return L"";
    std::wstring name =
        FromUtf8(std::filesystem::path(ToUtf8(std::wstring(path, length))).filename().string());
    // Cuts at the first dot, not the last: "AddinHub.dll.so" becomes "AddinHub", and "a.b.dll"
    // becomes "a".
    const size_t dot = name.find(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

} // namespace kv::ui
