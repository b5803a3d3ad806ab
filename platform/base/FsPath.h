// The one conversion between the platform's wide path texts and the file system's paths.
//
// The file system takes a path as UTF-8 bytes whatever the process locale. The wide
// conversions std::filesystem::path makes on its own follow the "C" locale and fail on every
// character outside ASCII ("Cannot convert character sequence"), so a path made from wide text,
// and the wide text of a path, always go through these two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

/// True when the file system can take `path` whole: it stops a path at a NUL, so a path holding
/// one would reach another file than the one named.
bool IsWholeFsPath(std::wstring_view path);
/// The file-system path of a wide path text (its UTF-8 bytes).
std::filesystem::path FsPath(std::wstring_view path);
/// The wide text of a file-system path; bytes that are not UTF-8 become U+FFFD.
std::wstring WidePath(const std::filesystem::path& path);

} // namespace kv
