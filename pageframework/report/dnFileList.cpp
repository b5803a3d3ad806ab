#include "pageframework/report/dnFileList.h"

#include "pageframework/report/dnSplitPath.h"
#include "platform/base/Utf.h"
#include "platform/win32/CFileFind.h"

#include <filesystem>

namespace {

// A linked folder can point back up the tree; following it would never end.
bool IsLink(const CString& path) {
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::path(kv::ToUtf8(path.Str())), error);
}

} // namespace

dnFileList::dnFileList(const CString& pattern) : m_pattern(pattern) {
    Fill();
}

dnFileList::~dnFileList() {
    RemoveAll();
}

void dnFileList::Fill() {
    const CString mask = dnSplitPath(m_pattern).GetFileName();
    CFileFind finder;
    BOOL more = finder.FindFile(m_pattern);
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        const CString path = finder.GetFilePath();
        if (!finder.IsDirectory()) {
            AddTail(path);
            continue;
        }
        if (IsLink(path))
            continue;
        dnFileList inner(path + L"/" + mask);
        POSITION position = inner.GetTailPosition();
        while (position)
            AddHead(inner.GetPrev(position));
    }
}
