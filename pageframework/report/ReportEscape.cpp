/*
 * Rewrites plain text one unit at a time into a new string, for markup by replacing special
 * characters with references and for link paths by percent-coding UTF-8 bytes; text already
 * escaped is escaped again, so a value should pass through once.
 */
#include "pageframework/report/ReportEscape.h"

#include "platform/base/Utf.h"

namespace {

const wchar_t* Reference(wchar_t ch) {
    switch (ch) {
    case L'&':
        return L"&amp;";
    case L'<':
        return L"&lt;";
    case L'>':
        return L"&gt;";
    case L'"':
        return L"&quot;";
    case L'\'':
        return L"&#39;";
    default:
        return nullptr;
    }
}

bool IsLinkSafe(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

} // namespace

CString HtmlEscape(const CString& text) {
    std::wstring out;
    out.reserve(text.Str().size());
    for (wchar_t ch : text.Str()) {
        const wchar_t* reference = Reference(ch);
        if (reference)
            out += reference;
        else
            out += ch;
    }
    return CString(std::move(out));
}

CString HtmlEscapeCell(const CString& text) {
    CString escaped = HtmlEscape(text);
    // Must follow HtmlEscape: the other way round, the ampersand of this reference would itself be
    // escaped.
    escaped.Replace(L"|", L"&#124;");
    return escaped;
}

CString EncodeLinkPath(const CString& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::wstring out;
    for (unsigned char byte : kv::ToUtf8(path.Str())) {
        if (IsLinkSafe(byte)) {
            out += static_cast<wchar_t>(byte);
            continue;
        }
        // A space, byte 0x20, has the halves 2 and 0 and becomes %20.
        out += L'%';
        out += static_cast<wchar_t>(kHex[byte >> 4]);
        out += static_cast<wchar_t>(kHex[byte & 0x0F]);
    }
    return CString(std::move(out));
}
