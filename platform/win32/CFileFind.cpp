/*
 * Runs a find one match ahead of its caller: FindFile fetches the first match into m_next, and
 * FindNextFile moves it to m_current and fetches the one after it. The getters read m_current, so
 * they give empty or zero values until FindNextFile has been called. Close ends the handle, and
 * both the destructor and a new FindFile go through it.
 */
#include "platform/win32/CFileFind.h"

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"

#include <filesystem>

CFileFind::~CFileFind() {
    Close();
}

BOOL CFileFind::FindFile(LPCWSTR name, DWORD unused) {
    Close();
    std::wstring pattern = name && *name ? name : L"*.*";
    size_t cut = pattern.find_last_of(L"/\\");
    if (cut == std::wstring::npos) {
        std::error_code error;
        m_root = kv::FromUtf8(std::filesystem::current_path(error).string());
        m_separator = L'/';
    } else {
        // For "/x*" the cut is 0, and the root stays "/" instead of becoming empty.
        m_root = cut == 0 ? std::wstring(1, pattern[0]) : pattern.substr(0, cut);
        m_separator = pattern[cut];
    }
    HANDLE find = FindFirstFileW(pattern.c_str(), &m_next);
    if (find == INVALID_HANDLE_VALUE) {
        m_root.clear();
        return FALSE;
    }
    m_find = find;
    m_haveNext = true;
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (!m_find || !m_haveNext) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    m_current = m_next;
    m_haveCurrent = true;
    // With matches a and b, the first call returns TRUE on a and the second FALSE on b. A third
    // sets ERROR_NO_MORE_FILES and leaves b readable.
    m_haveNext = FindNextFileW(m_find, &m_next) != FALSE;
    return m_haveNext ? TRUE : FALSE;
}

void CFileFind::Close() {
    if (m_find)
        FindClose(m_find);
    m_find = nullptr;
    m_haveCurrent = false;
    m_haveNext = false;
}

CString CFileFind::GetFileName() const {
    return m_haveCurrent ? CString(m_current.cFileName) : CString();
}

CString CFileFind::GetFilePath() const {
    if (!m_haveCurrent)
        return CString();
    std::wstring path = m_root;
    if (path.empty() || (path.back() != L'/' && path.back() != L'\\'))
        path += m_separator;
    return CString(path + m_current.cFileName);
}

CString CFileFind::GetFileTitle() const {
    std::wstring name = m_haveCurrent ? m_current.cFileName : L"";
    size_t dot = name.rfind(L'.');
    // The last dot counts, so a.tar.gz gives a.tar.
    return CString(dot == std::wstring::npos || IsDots() ? name : name.substr(0, dot));
}

CString CFileFind::GetRoot() const {
    return CString(m_root);
}

ULONGLONG CFileFind::GetLength() const {
    return m_haveCurrent ? (ULONGLONG(m_current.nFileSizeHigh) << 32) | m_current.nFileSizeLow : 0;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const {
    if (!m_haveCurrent || !time)
        return FALSE;
    *time = m_current.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD mask) const {
    return m_haveCurrent && (m_current.dwFileAttributes & mask) != 0;
}

BOOL CFileFind::IsDots() const {
    if (!m_haveCurrent || !IsDirectory())
        return FALSE;
    std::wstring name = m_current.cFileName;
    return name == L"." || name == L"..";
}
