// The text rules of a find and replace: where a find text occurs in an annotation's text
// (forward, backward, as a whole word or not), how a match is replaced, and whether a table
// cell's text counts as a match.
#pragma once

#include "platform/base/CString.h"

/// The current match in the current text: start and end (end excluded), both -1 for none.
class dnFraMatchRange {
public:
    int GetStart() const { return m_start; }
    int GetEnd() const { return m_end; }
    void SetStart(int start) { m_start = start; }
    void SetEnd(int end) { m_end = end; }
    void Clear() { m_start = m_end = -1; }
    bool IsEmpty() const { return m_start == -1; }

private:
    int m_start = -1;
    int m_end = -1;
};

/// One search request: made for each search or replace and dropped after it.
class dnFraTextSearch {
public:
    dnFraTextSearch(const CString& text, const CString& findText, const CString& replaceText, int matchCase,
                    int wholeWord);

    /// The first counting occurrence at or after `from` (negative counts as 0), or -1.
    int FindForward(int from) const;
    /// The last counting occurrence lying wholly before index `before` (-1: the whole text), or -1.
    int FindBackward(int before) const;
    /// The text with the find text's length of characters at `position` replaced.
    CString ReplaceAt(int position) const;
    /// The text with every counting occurrence replaced, in one pass: what replacing the first
    /// occurrence at or after 0 and then searching on after each replacement gives (a
    /// replacement is never searched, and a whole word is bounded by what precedes it then).
    /// `count` gets the number of replacements.
    CString ReplaceEvery(int& count) const;

    /// Whether a table cell's text counts as a match: equal with whole word on, else containing
    /// the find text; letters compared without case unless match case is on.
    static bool MatchesCell(const CString& text, const CString& findText, int matchCase, int wholeWord);

private:
    /// Whether the occurrence at `position` is bounded by separators (or the text's ends).
    bool IsWholeWordAt(int position) const;

    CString m_text;
    CString m_findText;
    CString m_replaceText;
    int m_matchCase;
    int m_wholeWord;
    CString m_searchedText; ///< the text as compared (folded unless match case is on)
    CString m_searchedFind;
};
