/*
 * Finds and replaces text on two parallel copies: the comparisons run on a copy folded to upper
 * case unless case matters, while the replacements are cut from the original. An index found in
 * one copy is used in the other, so the folding must keep every character at its place.
 * FindForward and FindBackward give a position for ReplaceAt, while ReplaceEvery does its own
 * search in one pass. The members are set only in the constructor, and a changed text needs a new
 * object.
 */
#include "tools/notereplace/dnFraTextSearch.h"

#include <cwchar>
#include <string>

namespace {

/// The characters that end a whole word.
constexpr const wchar_t* kSeparators = L" ,.;:!?\r\n";

bool IsSeparator(wchar_t c) {
    // The zero test is needed because wcschr also finds the terminating null of the separator
    // list.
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
    // A rejected occurrence moves the search on by one character only, so an overlapping
    // occurrence is not missed.
    while (position >= 0 && m_wholeWord && !IsWholeWordAt(position))
        position = m_searchedText.Find(m_searchedFind.GetString(), position + 1);
    return position;
}

int dnFraTextSearch::FindBackward(int before) const {
    const int length = m_searchedFind.GetLength();
    if (length == 0)
        return -1;
    // The match must end at or before the limit. In "abcabc", searching "abc" before index 3
    // starts at 3 - 3 = 0 and finds 0, while -1 starts at 3 and finds 3.
    const int limit = before < 0 || before > m_searchedText.GetLength() ? m_searchedText.GetLength() : before;
    for (int position = limit - length; position >= 0; --position) {
        if (m_searchedText.Mid(position, length) != m_searchedFind)
            continue;
        if (!m_wholeWord || IsWholeWordAt(position))
            return position;
    }
    return -1;
}

// Does not check that the find text stands at the position; the caller passes one that a search
// returned. A position outside the text gives the text unchanged.
CString dnFraTextSearch::ReplaceAt(int position) const {
    CString text = m_text;
    if (position < 0 || position > text.GetLength())
        return text;
    text.Delete(position, m_findText.GetLength());
    text.Insert(position, m_replaceText.GetString());
    return text;
}

CString dnFraTextSearch::ReplaceEvery(int& count) const {
    count = 0;
    const int length = m_searchedFind.GetLength();
    if (length == 0)
        return m_text;
    const int size = m_searchedText.GetLength();
    const wchar_t* source = m_text.GetString();
    std::wstring out;
    int copied = 0; // the source characters before this index are in `out`
    int from = 0;
    for (;;) {
        const int position = m_searchedText.Find(m_searchedFind.GetString(), from);
        if (position < 0)
            break;
        if (m_wholeWord) {
            // Before the match lies the last character written, which a replacement may have put
            // there; after it the source is as it was.
            const bool before = position > copied ? IsSeparator(source[position - 1])
                                                  : out.empty() || IsSeparator(out.back());
            const int end = position + length;
            const bool after = end >= size || IsSeparator(m_searchedText[end]);
            if (!before || !after) {
                from = position + 1;
                continue;
            }
        }
        if (out.empty())
            out.reserve(size_t(size));
        out.append(source + copied, source + position);
        out.append(m_replaceText.GetString(), size_t(m_replaceText.GetLength()));
        copied = position + length;
        // The search goes on behind the match in the source, so a replacement that contains the
        // find text cannot make the loop run forever.
        from = copied;
        ++count;
    }
    if (count == 0)
        return m_text;
    out.append(source + copied, source + size);
    return CString(out);
}

bool dnFraTextSearch::MatchesCell(const CString& text, const CString& findText, int matchCase,
                                  int wholeWord) {
    CString cell = text;
    CString find = findText;
    if (!matchCase) {
        cell.MakeLower();
        find.MakeLower();
    }
    // A whole word here means the entire cell: "Part" does not match the cell "Part 12", although
    // it does with whole word off.
    if (wholeWord)
        return cell == find;
    return cell.Find(find.GetString()) >= 0;
}
