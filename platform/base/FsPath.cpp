/*
 * Converts through UTF-8 in both directions; path.native() already holds narrow bytes here, so no
 * locale takes part.
 */
#include "platform/base/FsPath.h"

#include "platform/base/Utf.h"

namespace kv {

bool IsWholeFsPath(std::wstring_view path) {
    return path.find(L'\0') == std::wstring_view::npos;
}

std::filesystem::path FsPath(std::wstring_view path) {
    return std::filesystem::path(ToUtf8(path));
}

std::wstring WidePath(const std::filesystem::path& path) {
    return FromUtf8(path.native());
}

} // namespace kv
