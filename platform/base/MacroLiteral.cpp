/*
 * Builds a Basic string expression by gathering ordinary characters into quoted runs and giving
 * each control character its own Chr call.
 */
#include "platform/base/MacroLiteral.h"

namespace kv {

std::wstring MacroStringLiteral(std::wstring_view text) {
    std::wstring line;
    std::wstring literal;
    bool literalOpen = false;
    auto join = [&line](const std::wstring& part) {
        if (!line.empty())
            line += L" & ";
        line += part;
    };
    auto closeLiteral = [&]() {
        if (literalOpen)
            join(L"\"" + literal + L"\"");
        literal.clear();
        literalOpen = false;
    };
    // For a, tab, b the tab closes the open run, so the result is "a" & Chr(9) & "b".
    for (wchar_t c : text) {
        if (c < 0x20 || c == 0x7f) {
            closeLiteral();
            join(L"Chr(" + std::to_wstring(unsigned(c)) + L")");
            continue;
        }
        literalOpen = true;
        literal += c;
        if (c == L'"')
            literal += L'"';
    }
    closeLiteral();
    return line.empty() ? L"\"\"" : line;
}

} // namespace kv
