#include "tools/notereplace/dnFraTextSearch.h"

#include <cwchar>

namespace {

/// The characters that end a whole word.
constexpr const wchar_t* kSeparators = L" ,.;:!?\r\n";

bool IsSeparator(wchar_t c) {
    return c != 0 && std::wcschr(kSeparators, c) != nullptr;
}

} // namespace

dnFraTextSearch::dnFraTextSearch(const CString& text, const CString& findText, const CString& replaceText,
                                 int matchCase, int wholeWord)
    : m_text(text), m_findText(findText), m_replaceText(replaceText), m_matchCase(matchCase),
      m_wholeWord(wholeWord), m_searchedText(text), m_searchedFind(findText) {
    if (!m_matchCase) {
        m_searchedText.MakeUpper();
        m_searchedFind.MakeUpper();
    }
}

bool dnFraTextSearch::IsWholeWordAt(int position) const {
    const int end = position + m_searchedFind.GetLength();
    const bool before = position == 0 || IsSeparator(m_searchedText[position - 1]);
    const bool after = end >= m_searchedText.GetLength() || IsSeparator(m_searchedText[end]);
    return before && after;
}

int dnFraTextSearch::FindForward(int from) const {
    // An empty find text would match everywhere and never move on.
    if (m_searchedFind.IsEmpty())
        return -1;
    int position = m_searchedText.Find(m_searchedFind.GetString(), from < 0 ? 0 : from);
    while (position >= 0 && m_wholeWord && !IsWholeWordAt(position))
        position = m_searchedText.Find(m_searchedFind.GetString(), position + 1);
    return position;
}

int dnFraTextSearch::FindBackward(int before) const {
    const int length = m_searchedFind.GetLength();
    if (length == 0)
        return -1;
    const int limit = before < 0 || before > m_searchedText.GetLength() ? m_searchedText.GetLength() : before;
    for (int position = limit - length; position >= 0; --position) {
        if (m_searchedText.Mid(position, length) != m_searchedFind)
            continue;
        if (!m_wholeWord || IsWholeWordAt(position))
            return position;
    }
    return -1;
}

CString dnFraTextSearch::ReplaceAt(int position) const {
    CString text = m_text;
    if (position < 0 || position > text.GetLength())
        return text;
    text.Delete(position, m_findText.GetLength());
    text.Insert(position, m_replaceText.GetString());
    return text;
}

bool dnFraTextSearch::MatchesCell(const CString& text, const CString& findText, int matchCase,
                                  int wholeWord) {
    CString cell = text;
    CString find = findText;
    if (!matchCase) {
        cell.MakeLower();
        find.MakeLower();
    }
    if (wholeWord)
        return cell == find;
    return cell.Find(find.GetString()) >= 0;
}
