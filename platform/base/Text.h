// Text files with an explicit encoding and line-end policy: UTF-16LE pages, Latin-1 pages and a
// line reader that recognises the byte-order mark. Failures return false or an empty optional.
#pragma once

#include "platform/base/CString.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::text {

/// A file name given as UTF-8 or wide text (converted to UTF-8).
class FilePath {
public:
    FilePath(const char* path) : m_path(path ? path : "") {}
    FilePath(const std::string& path) : m_path(path) {}
    FilePath(const wchar_t* path);
    FilePath(const std::wstring& path);
    FilePath(const CString& path);
    const std::string& Utf8() const { return m_path; }

private:
    std::string m_path;
};

/// UTF-16LE bytes of `text`, optionally after the mark FF FE; no terminating zero. Characters above
/// U+FFFF become surrogate pairs; line ends are written exactly as the text has them.
std::string EncodeUtf16LE(std::wstring_view text, bool bom);
/// ISO-8859-1 bytes; a character above U+00FF becomes '?', and "\n" becomes "\r\n" when `crlf`.
std::string EncodeLatin1(std::wstring_view text, bool crlf);
/// Decodes file bytes: FF FE means UTF-16LE, EF BB BF UTF-8, anything else one Latin-1
/// character per byte. The mark itself is not part of the result.
std::wstring Decode(std::string_view bytes);
/// Splits at "\n" and "\r\n"; a final line end does not start another line.
std::vector<std::wstring> SplitLines(std::wstring_view text);

/// Writes `text` as UTF-16LE (see EncodeUtf16LE), replacing the file.
bool WriteUtf16LE(const FilePath& path, std::wstring_view text, bool bom);
/// Writes `text` as ISO-8859-1 (see EncodeLatin1), replacing the file.
bool WriteLatin1(const FilePath& path, std::wstring_view text, bool crlf);
/// Reads the whole file as bytes.
std::optional<std::string> ReadBytes(const FilePath& path);
/// Reads at most `limit` bytes from the start of the file.
std::optional<std::string> ReadHead(const FilePath& path, std::size_t limit);
/// Writes the bytes, replacing the file.
bool WriteBytes(const FilePath& path, std::string_view bytes);
/// How deeply arrays and objects nest in JSON text, brackets inside strings not counted. Readers
/// check it before parsing, since copying or printing a parsed value recurses once per level.
std::size_t JsonNestingDepth(std::string_view json);
/// The file's lines after Decode and SplitLines; empty when it cannot be read.
std::optional<std::vector<std::wstring>> ReadLines(const FilePath& path);

} // namespace kv::text
