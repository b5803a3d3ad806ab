// Path tokens as the report manager takes them apart: both separators are accepted, so paths
// written on another system still split.
#pragma once

#include "platform/base/CString.h"

#include <algorithm>

namespace reportdesk {

inline bool IsSeparator(wchar_t ch) {
    return ch == L'/' || ch == L'\\';
}

/// The path without one trailing separator (a lone root keeps it).
inline CString WithoutOneSeparator(const CString& path) {
    if (path.GetLength() > 1 && IsSeparator(path[path.GetLength() - 1]))
        return path.Left(path.GetLength() - 1);
    return path;
}

inline int LastSeparator(const CString& path) {
    return std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
}

/// The path up to its last separator ("" without one).
inline CString FolderOf(const CString& path) {
    const int slash = LastSeparator(path);
    return slash < 0 ? CString() : path.Left(slash);
}

/// The last component of the path.
inline CString NameOf(const CString& path) {
    return path.Mid(LastSeparator(path) + 1);
}

inline CString JoinPath(const CString& folder, const CString& name) {
    return WithoutOneSeparator(folder) + L"/" + name;
}

} // namespace reportdesk
