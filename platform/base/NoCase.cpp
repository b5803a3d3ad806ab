/*
 * Orders text by folding one character at a time and comparing the results as unsigned numbers.
 * The C-style functions first turn their pointers into views; they and the kv functions share one
 * template for both character widths.
 */
#include "platform/base/NoCase.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace {

template <class C> uint32_t Fold(C ch) {
    // Going through the unsigned type keeps a char byte such as 0xC3 at 195 instead of letting it
    // sign-extend to a huge value.
    uint32_t c = static_cast<std::make_unsigned_t<C>>(ch);
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

template <class C> int Compare(std::basic_string_view<C> a, std::basic_string_view<C> b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t x = Fold(a[i]);
        const uint32_t y = Fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When the common part is equal the shorter text sorts first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

template <class C> std::basic_string_view<C> View(const C* text, size_t limit) {
    if (!text)
        return {};
    size_t n = 0;
    // The limit is tested before the read, so text without a terminator works if it holds at least
    // that many characters.
    while (n < limit && text[n])
        ++n;
    return {text, n};
}

constexpr size_t kNoLimit = static_cast<size_t>(-1);

} // namespace

int _wcsicmp(const wchar_t* a, const wchar_t* b) {
    return Compare(View(a, kNoLimit), View(b, kNoLimit));
}
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count) {
    return Compare(View(a, count), View(b, count));
}
int _stricmp(const char* a, const char* b) {
    return Compare(View(a, kNoLimit), View(b, kNoLimit));
}
int _strnicmp(const char* a, const char* b, size_t count) {
    return Compare(View(a, count), View(b, count));
}

namespace kv {

int CompareNoCase(std::wstring_view a, std::wstring_view b) {
    return Compare(a, b);
}
int CompareNoCase(std::string_view a, std::string_view b) {
    return Compare(a, b);
}
bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && Compare(a, b) == 0;
}

} // namespace kv
