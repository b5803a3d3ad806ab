// A note's formatted text (its plain text with "<FONT…>" tags in front of the runs they format)
// cut into words, so that a range of plain-text positions can be replaced without losing the tags.
// A text holding a "$" after its first character is one word (the text before the "$") with
// everything from the "$" on kept unchanged behind it.
#pragma once

#include "platform/mfc/Afx.h"

#include <vector>

/// One run of plain text with the format tags that stand in front of it.
struct dnKvFnRplRichWord {
    /// The tags before the text, each from "<" to ">"; in the split form the "$" and all after it.
    CString format;
    /// Position of the word's first character in the plain text.
    int offset = 0;
    CString text;
};

class dnFnRplFormatText {
public:
    explicit dnFnRplFormatText(const CString& formatted);
    virtual ~dnFnRplFormatText();
    dnFnRplFormatText(const dnFnRplFormatText&) = delete;
    dnFnRplFormatText& operator=(const dnFnRplFormatText&) = delete;

    /// Builds the words from the formatted text, dropping earlier ones.
    void Parse();
    /// Replaces the plain-text positions [start, end) by `text`, which takes the format of the
    /// word the range begins in; then rebuilds and parses again. Answers false, changing
    /// nothing, when the range cannot be placed in the words: no words at all, or a range that
    /// reaches past the words' text (into the kept part behind a "$").
    bool Replace(int start, int end, const CString& text);
    CString GetFormattedText() const { return m_formatted; }

    int GetWordCount() const { return static_cast<int>(m_words.size()); }
    /// Word `index` in text order, or null.
    const dnKvFnRplRichWord* GetWord(int index) const;
    /// The words' texts joined: the plain text the positions refer to.
    CString GetPlainText() const;

private:
    void SplitAtMark(int mark);
    void Rebuild();
    void DeleteRange(int word, int position, int count);
    void ClearWords();
    void AddWord(const CString& format, int offset, const CString& text);

    std::vector<dnKvFnRplRichWord> m_words; ///< numbered 0, 1, 2, … in text order
    CString m_formatted;
    bool m_split = false;
};
