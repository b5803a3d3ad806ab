#include "frameworkbase/dnStrtok.h"

dnStrtok::dnStrtok(const CString& text, const CString& delimiters) {
    const std::wstring& source = text.Str();
    const std::wstring& delims = delimiters.Str();
    size_t start = source.find_first_not_of(delims);
    while (start != std::wstring::npos) {
        size_t end = source.find_first_of(delims, start);
        m_tokens.Add(CString(source.substr(start, end == std::wstring::npos ? end : end - start)));
        start = end == std::wstring::npos ? end : source.find_first_not_of(delims, end);
    }
    m_count = static_cast<int>(m_tokens.GetSize());
    m_cursor = m_count > 0 ? 0 : -1;
}

dnStrtok::~dnStrtok() {
    m_tokens.RemoveAll();
    m_count = 0;
    m_cursor = -1;
}

CString dnStrtok::GetToken(int index) {
    if (index < 0 || index >= m_count)
        return CString();
    m_cursor = index;
    return m_tokens[index];
}

bool dnStrtok::GetFirstToken(CString& token) {
    if (m_count == 0)
        return false;
    m_cursor = 0;
    token = m_tokens[m_cursor];
    return true;
}

bool dnStrtok::GetLastToken(CString& token) {
    if (m_count == 0)
        return false;
    m_cursor = m_count - 1;
    token = m_tokens[m_cursor];
    return true;
}

bool dnStrtok::GetNextToken(CString& token) {
    if (m_count == 0 || m_cursor >= m_count - 1)
        return false;
    token = m_tokens[++m_cursor];
    return true;
}

bool dnStrtok::GetPrevToken(CString& token) {
    if (m_count == 0 || m_cursor <= 0)
        return false;
    token = m_tokens[--m_cursor];
    return true;
}
