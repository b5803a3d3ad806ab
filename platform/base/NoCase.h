// Comparison without case: ASCII letters fold to lower case, every other character compares by
// its code point (the "C" locale rule), so '_' sorts before the letters.
#pragma once

#include <cstddef>
#include <string_view>

/// <0, 0 or >0; a null pointer compares as empty text.
int _wcsicmp(const wchar_t* a, const wchar_t* b);
/// As _wcsicmp over at most `count` characters.
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);

namespace kv {

/// -1, 0 or 1 after folding ASCII A–Z to a–z.
int CompareNoCase(std::wstring_view a, std::wstring_view b);
/// Bytes compare unsigned, so UTF-8 text orders by code point.
int CompareNoCase(std::string_view a, std::string_view b);
/// Equality without case.
bool EqualNoCase(std::wstring_view a, std::wstring_view b);

} // namespace kv
