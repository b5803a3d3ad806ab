// printf-style formatting over typed arguments. One engine serves CString::Format, the sprintf
// and fprintf replacements below and resource texts used as formats. Rules:
//  - in wide formats %s and %c take wide text, %S narrow, %hs/%ls say it explicitly; every text
//    kind (CString, CStringA, wchar_t/char pointers, std strings) is accepted and converted;
//  - 'l' on an integer conversion means 32 bits, 'll'/'I64' 64 bits, 'h' 16 bits;
//  - %p writes 16 upper-case hex digits without "0x": the live-object key of a registered
//    object (LiveObjects.h), otherwise the value given;
//  - numbers always use the "C" locale; a negative precision means none;
//  - a conversion that does not fit its argument, or has no argument, renders "<?>".
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Utf.h"

#include <cstdio>
#include <string>

namespace kv {

/// Formats with a wide format.
template <class... Args> std::wstring Format(const wchar_t* format, const Args&... args) {
    return fmt::FormatWide(format ? format : L"", args...);
}

/// Formats with a UTF-8 format; wide text arguments are written as UTF-8.
template <class... Args> std::string Format(const char* format, const Args&... args) {
    return fmt::FormatNarrow(format ? format : "", args...);
}

namespace fmt {
/// Copies `text` into `buffer` (at most size-1 units plus a zero) and returns text's length.
int CopyOut(char* buffer, size_t size, const std::string& text);
int CopyOut(wchar_t* buffer, size_t size, const std::wstring& text);
/// Writes UTF-8 to `file`; returns `units` on success, -1 on failure.
int WriteOut(FILE* file, const std::string& utf8, int units);
} // namespace fmt

/// Bounded sprintf: never writes more than `size` bytes (always zero-terminated when size > 0);
/// returns the length of the complete result, as snprintf does.
template <class... Args> int sprintf(char* buffer, size_t size, const char* format, const Args&... args) {
    return fmt::CopyOut(buffer, size, Format(format, args...));
}

/// sprintf into an array, bounded by its size.
template <size_t N, class... Args> int sprintf(char (&buffer)[N], const char* format, const Args&... args) {
    return fmt::CopyOut(buffer, N, Format(format, args...));
}

/// Bounded swprintf: `count` is in characters.
template <class... Args>
int swprintf(wchar_t* buffer, size_t count, const wchar_t* format, const Args&... args) {
    return fmt::CopyOut(buffer, count, Format(format, args...));
}

template <size_t N, class... Args>
int swprintf(wchar_t (&buffer)[N], const wchar_t* format, const Args&... args) {
    return fmt::CopyOut(buffer, N, Format(format, args...));
}

/// Writes the formatted text; returns the number of bytes written or -1.
template <class... Args> int fprintf(FILE* file, const char* format, const Args&... args) {
    const std::string text = Format(format, args...);
    return fmt::WriteOut(file, text, static_cast<int>(text.size()));
}

/// Writes the formatted wide text as UTF-8; returns the number of characters written or -1.
template <class... Args> int fwprintf(FILE* file, const wchar_t* format, const Args&... args) {
    const std::wstring text = Format(format, args...);
    return fmt::WriteOut(file, ToUtf8(text), static_cast<int>(text.size()));
}

} // namespace kv
