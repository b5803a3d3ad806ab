#include "frameworkbase/dnSplitPath.h"

#include "platform/win32/FileSystem.h"

dnSplitPath::dnSplitPath(const CString& path) {
    Split(path);
}

dnSplitPath::~dnSplitPath() = default;

void dnSplitPath::Split(const CString& path) {
    m_path = path;
    // The unlimited split: a part longer than the classic limits is kept whole rather than cut.
    kv::fs::PathParts parts = kv::fs::SplitPath(path.Str());
    m_drive = parts.drive;
    m_directory = parts.dir;
    m_fileTitle = parts.fname;
    m_extension = parts.ext;
}

CString dnSplitPath::GetFolderWithoutSeparator() const {
    CString folder = GetFolder();
    const int length = folder.GetLength();
    if (length < 3)
        return folder;
    const wchar_t last = folder.GetAt(length - 1);
    if ((last == L'\\' || last == L'/') && folder.ReverseFind(L':') != length - 2)
        return folder.Left(length - 1);
    return folder;
}
