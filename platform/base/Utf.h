// Conversions between wide text (wchar_t, one code point per unit), UTF-8 and UTF-16.
// Invalid input never fails: bad UTF-8 bytes and lone surrogates become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace kv {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);
std::u16string ToUtf16(std::wstring_view text);
std::wstring FromUtf16(std::u16string_view text);

} // namespace kv
