// What the report tests check of the folders the writer and the helpers make.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Utf.h"

#include <filesystem>

/// Whether `path` names an existing folder.
inline bool IsFolder(const CString& path) {
    return std::filesystem::is_directory(kv::ToUtf8(path.Str()));
}
