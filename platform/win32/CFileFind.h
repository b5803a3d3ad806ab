// CFileFind: the framework's iterator over FindFirstFileW/FindNextFileW. FindFile positions
// before the first match; each FindNextFile steps onto the next match and returns FALSE when
// the one it stepped onto is the last.
#pragma once

#include "platform/base/CString.h"
#include "platform/win32/FileSystem.h"

class KV_EXPORT_CLASS CFileFind {
public:
    CFileFind() = default;
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    /// Starts a find; a null name means "*.*" in the current folder. FALSE when nothing matches.
    BOOL FindFile(LPCWSTR name = nullptr, DWORD unused = 0);
    /// Steps onto the next match; FALSE when that match is the last one (it is still readable).
    BOOL FindNextFile();
    /// Ends the find.
    void Close();

    CString GetFileName() const;
    /// The folder of the find, a separator and the name.
    CString GetFilePath() const;
    /// The name without its extension.
    CString GetFileTitle() const;
    /// The folder the find runs in, without a trailing separator.
    CString GetRoot() const;
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(FILETIME* time) const;

    BOOL MatchesMask(DWORD mask) const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    /// True for "." and "..".
    BOOL IsDots() const;

private:
    HANDLE m_find = nullptr;
    bool m_haveCurrent = false;
    bool m_haveNext = false;
    WIN32_FIND_DATAW m_current{};
    WIN32_FIND_DATAW m_next{};
    std::wstring m_root;
    wchar_t m_separator = L'/';
};
