// Cutting a formatted note text into words at its font tags, replacing plain-text positions in
// the words and joining them back.
#include "tools/notereplace/dnFnRplFormatText.h"

namespace {

const wchar_t* const kTagOpen = L"<";
const wchar_t* const kTagName = L"FONT";
const wchar_t* const kTagClose = L">";
const wchar_t* const kMark = L"$";

} // namespace

dnFnRplFormatText::dnFnRplFormatText(const CString& formatted) : m_formatted(formatted) {}

dnFnRplFormatText::~dnFnRplFormatText() {
    ClearWords();
}

// The returned pointer goes into the word vector, so it is valid only until the next Parse or
// successful Replace.
const dnKvFnRplRichWord* dnFnRplFormatText::GetWord(int index) const {
    return index >= 0 && index < GetWordCount() ? &m_words[std::size_t(index)] : nullptr;
}

CString dnFnRplFormatText::GetPlainText() const {
    CString plain;
    for (const dnKvFnRplRichWord& word : m_words)
        plain += word.text;
    return plain;
}

void dnFnRplFormatText::ClearWords() {
    m_words.clear();
}

void dnFnRplFormatText::AddWord(const CString& format, int offset, const CString& text) {
    m_words.push_back({format, offset, text});
}

void dnFnRplFormatText::Parse() {
    ClearWords();
    m_split = false;
    const int mark = m_formatted.Find(kMark);
    // A "$" at index 0 does not count, since no text would stand before it; such a text is
    // searched for tags like the others.
    if (mark > 0) {
        SplitAtMark(mark);
        return;
    }
    const CString tag = CString(kTagOpen) + kTagName;
    int scan = 0;
    int offset = 0;
    CString pending;
    for (;;) {
        const int at = m_formatted.Find(tag, scan);
        if (at < 0)
            return;
        // Text before the first tag becomes a word without format. Moving scan to the tag, which
        // is not 0, keeps this branch from running twice.
        if (scan == 0 && at != 0) {
            AddWord(CString(), 0, m_formatted.Left(at));
            offset = at;
            scan = at;
            continue;
        }
        const int close = m_formatted.Find(kTagClose, at);
        // A tag that is never closed is kept as the plain text of a last word.
        if (close < 0) {
            AddWord(pending, offset, m_formatted.Mid(at));
            return;
        }
        pending += m_formatted.Mid(at, close - at + 1);
        scan = close + 1;
        const int next = m_formatted.Find(tag, scan);
        const CString text = next < 0 ? m_formatted.Mid(scan) : m_formatted.Mid(scan, next - scan);
        // Tags that follow each other directly collect in pending and go together to the next word
        // that has text.
        if (text.IsEmpty())
            continue;
        AddWord(pending, offset, text);
        offset += text.GetLength();
        pending.Empty();
    }
}

// For "12$ab" the word's text is "12" and its format "$ab". Here the format stands behind the
// text, so m_split tells Rebuild to join the two the other way round.
void dnFnRplFormatText::SplitAtMark(int mark) {
    m_split = true;
    AddWord(m_formatted.Mid(mark), 0, m_formatted.Left(mark));
}

void dnFnRplFormatText::Rebuild() {
    m_formatted.Empty();
    for (const dnKvFnRplRichWord& word : m_words)
        m_formatted += m_split ? word.text + word.format : word.format + word.text;
}

// Deletes what this word holds from the position on and carries the rest over to the start of the
// next word. A word emptied this way stays in the list, so its tags survive.
void dnFnRplFormatText::DeleteRange(int word, int position, int count) {
    if (word >= GetWordCount() || count <= 0)
        return;
    CString& text = m_words[std::size_t(word)].text;
    const int available = text.GetLength() - position;
    if (available < count) {
        text.Delete(position, available);
        DeleteRange(word + 1, 0, count - available);
    } else {
        text.Delete(position, count);
    }
}

bool dnFnRplFormatText::Replace(int start, int end, const CString& text) {
    // Positions are plain-text positions, which only the words' texts hold: a text without words
    // (no tag and no "$" after its first character) or a range reaching into the part kept behind
    // the "$" has no place for the replacement, and rebuilding would lose or misplace text.
    if (m_words.empty() || start < 0 || end < start || end > GetPlainText().GetLength())
        return false;
    int word = 0;
    // This stops at the first word starting at or after the range, or at the last word; the step
    // back below then finds the word holding the start. With offsets 0, 5 and 9, start 7 stops at
    // 9 and goes back to 5, while start 5 stays at 5.
    while (word + 1 < GetWordCount() && m_words[std::size_t(word)].offset < start)
        ++word;
    if (m_words[std::size_t(word)].offset > start && word > 0)
        --word;
    dnKvFnRplRichWord& target = m_words[std::size_t(word)];
    const int position = start - target.offset;
    DeleteRange(word, position, end - start);
    // With "Hello" and "World" in two formats, replacing [3, 7) by "X" leaves "HelX" and "rld",
    // each behind its own tag. The reference is still valid because DeleteRange changes texts but
    // never the number of words.
    target.text.Insert(position, text);
    Rebuild();
    // The offsets of later words are out of date after the edit, and parsing again renews them.
    Parse();
    return true;
}
