/*
 * The constructor runs the whole search, and each matching sub-folder is searched by a nested list
 * whose paths are then copied into this one.
 */
#include "pageframework/report/dnFileList.h"

#include "frameworkbase/dnSplitPath.h"
#include "platform/base/Utf.h"
#include "platform/win32/CFileFind.h"
#include "platform/win32/FileSystem.h"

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
        // Advances before the entry is read; the result only tells whether another follows, so the
        // last entry is still handled.
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        const CString path = finder.GetFilePath();
        if (!finder.IsDirectory()) {
            AddTail(path);
            continue;
        }
        // Links are not entered, so one pointing back to a parent cannot cause endless recursion.
        if (kv::fs::IsSymlink(path.Str()))
            continue;
        dnFileList inner(path + L"/" + mask);
        // Walking backwards while adding at the head keeps the inner order.
        POSITION position = inner.GetTailPosition();
        while (position)
            AddHead(inner.GetPrev(position));
    }
}
