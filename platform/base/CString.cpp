/*
 * Implements the wide CString and the UTF-8 CStringA on top of std::wstring and std::string. The
 * work is done once, in the templates below, and the methods of both classes mostly pass their
 * m_text on to them. Text that crosses from one class to the other is converted between UTF-8 and
 * wide characters on the way. Positions and counts are signed ints that are clamped or tested
 * before they reach the standard library, so a bad index gives an empty or unchanged result
 * instead of an exception, and "not found" is -1.
 */
#include "platform/base/CString.h"

#include "platform/base/NoCase.h"
#include "platform/base/Utf.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <ostream>

namespace {

// The operations are shared by both string classes; S is std::wstring or std::string.
template <class S> using Char = typename S::value_type;

// Null, and the small integers that stand for resource ids (MAKEINTRESOURCE), are not text:
// they read as empty instead of being dereferenced.
template <class C> const C* OrEmpty(const C* text) {
    // Static, so the pointer handed back stays valid after the return.
    static const C empty[1] = {};
    return IS_INTRESOURCE(text) ? empty : text;
}

// Just these six ASCII characters count as space; a no-break space, for example, is not trimmed.
template <class C> bool IsSpace(C ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

template <class C> bool InSet(C ch, const C* set) {
    // The loop ends at the terminator, so a null character is never in the set, and an empty set
    // holds nothing.
    for (const C* p = set; *p; ++p)
        if (*p == ch)
            return true;
    return false;
}

// Clamps a position to 0…size.
template <class S> size_t ClampPos(const S& s, int pos) {
    // Must come before the cast, which would turn a negative position into a huge one and clamp it
    // to the end instead of the start.
    if (pos < 0)
        return 0;
    return std::min(static_cast<size_t>(pos), s.size());
}

template <class S> int ToIndex(size_t pos) {
    return pos == S::npos ? -1 : static_cast<int>(pos);
}

template <class S> int FindChar(const S& s, Char<S> ch, int start) {
    if (start < 0)
        start = 0;
    if (static_cast<size_t>(start) >= s.size())
        return -1;
    return ToIndex<S>(s.find(ch, static_cast<size_t>(start)));
}

// Searches element by element (see kv::CompareCodePoints for why not the library's find).
template <class S> size_t FindFrom(const S& s, std::basic_string_view<Char<S>> needle, size_t from) {
    const auto hit =
        std::search(s.begin() + static_cast<std::ptrdiff_t>(from), s.end(), needle.begin(), needle.end());
    // When nothing is found std::search returns the end, but for an empty needle it returns its
    // starting point, which may be the end too. The second test keeps that case a hit. The caller
    // must pass a starting point no greater than the size.
    return hit == s.end() && !needle.empty() ? S::npos : static_cast<size_t>(hit - s.begin());
}

template <class S> int FindText(const S& s, const Char<S>* text, int start) {
    if (start < 0)
        start = 0;
    // Unlike the character search, this lets the search start right at the end, where empty text
    // can still be found: looking for "" in "abc" from 3 gives 3, from 4 gives -1.
    if (static_cast<size_t>(start) > s.size())
        return -1;
    return ToIndex<S>(
        FindFrom(s, std::basic_string_view<Char<S>>(OrEmpty(text)), static_cast<size_t>(start)));
}

// Both ends are clipped to the text: first 1 and count 99 on "abc" take min(99, 2) characters,
// "bc". A first past the end gives empty text.
template <class S> S MidOf(const S& s, int first, int count) {
    const size_t from = ClampPos(s, first);
    if (count <= 0)
        return S();
    return s.substr(from, std::min(static_cast<size_t>(count), s.size() - from));
}

// Asking for more than there is gives the whole text; zero or a negative count gives none.
template <class S> S RightOf(const S& s, int count) {
    if (count <= 0)
        return S();
    const size_t n = std::min(static_cast<size_t>(count), s.size());
    return s.substr(s.size() - n);
}

template <class S> int ReplaceText(S& s, const Char<S>* oldText, const Char<S>* newText) {
    const S from = OrEmpty(oldText);
    const S to = OrEmpty(newText);
    // Empty text would be found at every position without moving on, and the loop below would not
    // end.
    if (from.empty())
        return 0;
    int count = 0;
    S result;
    size_t pos = 0;
    // Searches the old text and builds the new one apart from it, so inserted text is not searched
    // again. Replacing "a" by "aa" in "aba" gives "aabaa" with a count of 2, and ends.
    for (size_t hit; (hit = FindFrom(s, std::basic_string_view<Char<S>>(from), pos)) != S::npos;
         pos = hit + from.size()) {
        result.append(s, pos, hit - pos);
        result += to;
        ++count;
    }
    if (count == 0)
        return 0;
    // Adds what follows the last hit. At this point pos is at most the size, so the append is in
    // range.
    result.append(s, pos, S::npos);
    s = std::move(result);
    return count;
}

template <class S> int ReplaceChar(S& s, Char<S> oldCh, Char<S> newCh) {
    int count = 0;
    for (auto& ch : s) {
        if (ch == oldCh) {
            ch = newCh;
            ++count;
        }
    }
    return count;
}

template <class S> int RemoveChar(S& s, Char<S> ch) {
    const size_t before = s.size();
    // std::remove just moves the kept characters forward; the erase cuts off the leftover tail.
    // The drop in size is the number removed.
    s.erase(std::remove(s.begin(), s.end(), ch), s.end());
    return static_cast<int>(before - s.size());
}

// A negative index inserts at the front and one past the end appends. The return value is the new
// length, not the position.
template <class S> int InsertText(S& s, int index, const S& text) {
    s.insert(ClampPos(s, index), text);
    return static_cast<int>(s.size());
}

template <class S> int DeleteText(S& s, int index, int count) {
    const size_t from = ClampPos(s, index);
    // A count that reaches past the end removes the rest, since erase clips it. The new length is
    // returned even when nothing was removed.
    if (count > 0 && from < s.size())
        s.erase(from, static_cast<size_t>(count));
    return static_cast<int>(s.size());
}

// Counts first and erases once, so the rest of the text is moved a single time.
template <class S, class Pred> void TrimLeftIf(S& s, Pred drop) {
    size_t n = 0;
    while (n < s.size() && drop(s[n]))
        ++n;
    s.erase(0, n);
}

template <class S, class Pred> void TrimRightIf(S& s, Pred drop) {
    size_t n = s.size();
    while (n > 0 && drop(s[n - 1]))
        --n;
    s.erase(n);
}

// Changes a to z alone. Accented letters stay as they are, and in UTF-8 text the bytes of longer
// characters lie outside this range, so they are not damaged.
template <class S> void UpperAscii(S& s) {
    for (auto& ch : s)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<Char<S>>(ch - 'a' + 'A');
}

template <class S> void LowerAscii(S& s) {
    for (auto& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<Char<S>>(ch - 'A' + 'a');
}

// Grows the string itself, not just its capacity, so the length includes the added null characters
// until Release cuts them off. It never shrinks the text. For "ab" and 10 the length is 10; after
// the caller writes "hello" and its terminator, Release with -1 brings it to 5. The pointer holds
// until the string is next changed in size.
template <class S> Char<S>* Buffer(S& s, int minLength) {
    if (minLength > 0 && static_cast<size_t>(minLength) > s.size())
        s.resize(static_cast<size_t>(minLength));
    return s.data();
}

template <class S> void Release(S& s, int newLength) {
    if (newLength < 0) {
        // A negative length means that the caller wrote terminated text, so the string is cut at
        // the first null character.
        s.resize(std::char_traits<Char<S>>::length(s.c_str()));
        return;
    }
    // Can shorten but not lengthen: characters past the size set by the buffer call were never
    // part of the string.
    s.resize(std::min(static_cast<size_t>(newLength), s.size()));
}

// Measures the leading run of characters that are in the set, or with including false, of those
// that are not.
template <class S> size_t Span(const S& s, const Char<S>* set, bool including) {
    const Char<S>* chars = OrEmpty(set);
    size_t n = 0;
    while (n < s.size() && InSet(s[n], chars) == including)
        ++n;
    return n;
}

} // namespace

// ---- CStringA ----

CStringA::CStringA(const char* text) : m_text(OrEmpty(text)) {}

CStringA::CStringA(const char* text, int length) {
    // Stops at a null character or at the length, whichever comes first, so the text needs no
    // terminator if the length is right.
    if (text && length > 0)
        m_text.assign(text, strnlen(text, static_cast<size_t>(length)));
}

CStringA::CStringA(const wchar_t* text) : m_text(kv::ToUtf8(OrEmpty(text))) {}
CStringA::CStringA(const CString& text) : m_text(kv::ToUtf8(text.Str())) {}
// A negative repeat is raised to 0, as the cast would otherwise ask for an enormous string.
CStringA::CStringA(char ch, int repeat) : m_text(static_cast<size_t>(std::max(repeat, 0)), ch) {}

CStringA& CStringA::operator=(const char* text) {
    m_text = OrEmpty(text);
    return *this;
}

CStringA& CStringA::operator=(const wchar_t* text) {
    m_text = kv::ToUtf8(OrEmpty(text));
    return *this;
}

CStringA& CStringA::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

// An index outside the text reads as a null character, so a loop may run until it gets one.
char CStringA::GetAt(int index) const {
    return index >= 0 && index < GetLength() ? m_text[static_cast<size_t>(index)] : '\0';
}

// Outside the text this does nothing; it does not extend the string.
void CStringA::SetAt(int index, char ch) {
    if (index >= 0 && index < GetLength())
        m_text[static_cast<size_t>(index)] = ch;
}

CStringA& CStringA::operator+=(const CStringA& text) {
    m_text += text.m_text;
    return *this;
}

CStringA& CStringA::operator+=(const char* text) {
    m_text += OrEmpty(text);
    return *this;
}

CStringA& CStringA::operator+=(char ch) {
    m_text += ch;
    return *this;
}

int CStringA::Compare(const char* text) const {
    // compare may return any negative or positive number, so the sign is reduced to -1, 0 or 1.
    // Bytes are compared as unsigned values.
    const int c = m_text.compare(OrEmpty(text));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CStringA::CompareNoCase(const char* text) const {
    return kv::CompareNoCase(m_text, OrEmpty(text));
}
int CStringA::Find(char ch, int start) const {
    return FindChar(m_text, ch, start);
}
int CStringA::Find(const char* text, int start) const {
    return FindText(m_text, text, start);
}
int CStringA::ReverseFind(char ch) const {
    return ToIndex<std::string>(m_text.rfind(ch));
}
CStringA CStringA::Mid(int first) const {
    // The whole length is more than can be left after first, and MidOf clips it to the rest.
    return Mid(first, GetLength());
}
CStringA CStringA::Mid(int first, int count) const {
    return CStringA(MidOf(m_text, first, count));
}
CStringA CStringA::Left(int count) const {
    return Mid(0, count);
}
CStringA CStringA::Right(int count) const {
    return CStringA(RightOf(m_text, count));
}
int CStringA::Replace(char oldCh, char newCh) {
    return ReplaceChar(m_text, oldCh, newCh);
}
int CStringA::Replace(const char* oldText, const char* newText) {
    return ReplaceText(m_text, oldText, newText);
}
int CStringA::Remove(char ch) {
    return RemoveChar(m_text, ch);
}
int CStringA::Insert(int index, char ch) {
    return InsertText(m_text, index, std::string(1, ch));
}
int CStringA::Insert(int index, const char* text) {
    return InsertText(m_text, index, std::string(OrEmpty(text)));
}
int CStringA::Delete(int index, int count) {
    return DeleteText(m_text, index, count);
}

CStringA& CStringA::Trim() {
    // TrimLeft returns this same object, so both calls work in place and no copy is made.
    return TrimLeft().TrimRight();
}
CStringA& CStringA::Trim(char ch) {
    return TrimLeft(ch).TrimRight(ch);
}
CStringA& CStringA::Trim(const char* set) {
    return TrimLeft(set).TrimRight(set);
}

CStringA& CStringA::TrimLeft() {
    TrimLeftIf(m_text, IsSpace<char>);
    return *this;
}

CStringA& CStringA::TrimLeft(char ch) {
    TrimLeftIf(m_text, [ch](char c) { return c == ch; });
    return *this;
}

CStringA& CStringA::TrimLeft(const char* set) {
    // The set is made readable before the scan, so a null set trims nothing. The lambda keeps just
    // the pointer, which is enough because it runs before this call returns.
    TrimLeftIf(m_text, [set = OrEmpty(set)](char c) { return InSet(c, set); });
    return *this;
}

CStringA& CStringA::TrimRight() {
    TrimRightIf(m_text, IsSpace<char>);
    return *this;
}

CStringA& CStringA::TrimRight(char ch) {
    TrimRightIf(m_text, [ch](char c) { return c == ch; });
    return *this;
}

CStringA& CStringA::TrimRight(const char* set) {
    TrimRightIf(m_text, [set = OrEmpty(set)](char c) { return InSet(c, set); });
    return *this;
}

CStringA& CStringA::MakeUpper() {
    UpperAscii(m_text);
    return *this;
}

CStringA& CStringA::MakeLower() {
    LowerAscii(m_text);
    return *this;
}

char* CStringA::GetBuffer(int minLength) {
    return Buffer(m_text, minLength);
}

// Sets the length exactly, cutting longer text and filling shorter text with null characters,
// where GetBuffer just grows.
char* CStringA::GetBufferSetLength(int length) {
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return m_text.data();
}

void CStringA::ReleaseBuffer(int newLength) {
    Release(m_text, newLength);
}

// ---- CString ----

CString::CString(const wchar_t* text) : m_text(OrEmpty(text)) {}

CString::CString(const wchar_t* text, int length) {
    if (text && length > 0)
        m_text.assign(text, wcsnlen(text, static_cast<size_t>(length)));
}

// Narrow text is taken as UTF-8 here and in the assignments and appends below, whatever code page
// the system uses.
CString::CString(const char* text) : m_text(kv::FromUtf8(OrEmpty(text))) {}
CString::CString(const CStringA& text) : m_text(kv::FromUtf8(text.Str())) {}
CString::CString(wchar_t ch, int repeat) : m_text(static_cast<size_t>(std::max(repeat, 0)), ch) {}

CString& CString::operator=(const wchar_t* text) {
    m_text = OrEmpty(text);
    return *this;
}

CString& CString::operator=(const char* text) {
    m_text = kv::FromUtf8(OrEmpty(text));
    return *this;
}

CString& CString::operator=(const CStringA& text) {
    m_text = kv::FromUtf8(text.Str());
    return *this;
}

CString& CString::operator=(wchar_t ch) {
    m_text.assign(1, ch);
    return *this;
}

// Takes the string with its length, so null characters inside it are kept, whereas the pointer
// versions stop at the first.
CString& CString::operator=(const std::wstring& text) {
    m_text = text;
    return *this;
}

wchar_t CString::GetAt(int index) const {
    return index >= 0 && index < GetLength() ? m_text[static_cast<size_t>(index)] : L'\0';
}

void CString::SetAt(int index, wchar_t ch) {
    if (index >= 0 && index < GetLength())
        m_text[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const wchar_t* text) {
    m_text += OrEmpty(text);
    return *this;
}

CString& CString::operator+=(const char* text) {
    // Each piece is converted on its own, so a character of several UTF-8 bytes must arrive whole
    // in one call.
    m_text += kv::FromUtf8(OrEmpty(text));
    return *this;
}

CString& CString::operator+=(const CStringA& text) {
    m_text += kv::FromUtf8(text.Str());
    return *this;
}

CString& CString::operator+=(wchar_t ch) {
    m_text += ch;
    return *this;
}

int CString::Compare(const wchar_t* text) const {
    // Goes through the shared helper rather than the library's compare, as the narrow class does
    // with its bytes.
    return kv::CompareCodePoints(m_text, OrEmpty(text));
}

int CString::CompareNoCase(const wchar_t* text) const {
    return kv::CompareNoCase(m_text, OrEmpty(text));
}
int CString::Find(wchar_t ch, int start) const {
    return FindChar(m_text, ch, start);
}
int CString::Find(const wchar_t* text, int start) const {
    return FindText(m_text, text, start);
}
int CString::ReverseFind(wchar_t ch) const {
    return ToIndex<std::wstring>(m_text.rfind(ch));
}

int CString::FindOneOf(const wchar_t* set) const {
    // Gives the position of the first character that is in the set, not of the set as a text. An
    // empty or null set finds nothing and gives -1.
    return ToIndex<std::wstring>(m_text.find_first_of(OrEmpty(set)));
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}
CString CString::Mid(int first, int count) const {
    return CString(MidOf(m_text, first, count));
}
CString CString::Left(int count) const {
    return Mid(0, count);
}
CString CString::Right(int count) const {
    return CString(RightOf(m_text, count));
}

// Takes from the start alone: "12ab3" with a set of digits gives "12". Text that starts with
// another character gives an empty string.
CString CString::SpanIncluding(const wchar_t* set) const {
    return CString(m_text.substr(0, Span(m_text, set, true)));
}

// The part before the first character of the set: "a.b" with "." gives "a". If none occurs, the
// whole text comes back.
CString CString::SpanExcluding(const wchar_t* set) const {
    return CString(m_text.substr(0, Span(m_text, set, false)));
}

// The caller starts with 0, passes the same variable each time and stops when it is -1. Runs of
// delimiters count as one, so no empty tokens come out. For "a,,b" with ",": the first call
// returns "a" and sets start to 2, the second skips the comma there, returns "b" and sets 4, and
// the third sets -1. Without delimiters the whole text is one token.
CString CString::Tokenize(const wchar_t* delimiters, int& start) const {
    if (start < 0 || static_cast<size_t>(start) >= m_text.size()) {
        start = -1;
        return CString();
    }
    const wchar_t* set = OrEmpty(delimiters);
    size_t from = static_cast<size_t>(start);
    while (from < m_text.size() && InSet(m_text[from], set))
        ++from;
    // Nothing but delimiters was left, so the end is reported now and not as an empty token.
    if (from == m_text.size()) {
        start = -1;
        return CString();
    }
    size_t to = from;
    while (to < m_text.size() && !InSet(m_text[to], set))
        ++to;
    // Past the delimiter that ended the token, or at the end when the text ran out: the next
    // call then reports the end instead of returning the last token again.
    start = static_cast<int>(std::min(to + 1, m_text.size()));
    return CString(m_text.substr(from, to - from));
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
    return ReplaceChar(m_text, oldCh, newCh);
}
int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
    return ReplaceText(m_text, oldText, newText);
}
int CString::Remove(wchar_t ch) {
    return RemoveChar(m_text, ch);
}
int CString::Insert(int index, wchar_t ch) {
    return InsertText(m_text, index, std::wstring(1, ch));
}
int CString::Insert(int index, const wchar_t* text) {
    return InsertText(m_text, index, std::wstring(OrEmpty(text)));
}
int CString::Delete(int index, int count) {
    return DeleteText(m_text, index, count);
}

CString& CString::Trim() {
    // The rules for trimming, buffers and bounds are the same as for CStringA, as both classes use
    // the same templates.
    return TrimLeft().TrimRight();
}
CString& CString::Trim(wchar_t ch) {
    return TrimLeft(ch).TrimRight(ch);
}
CString& CString::Trim(const wchar_t* set) {
    return TrimLeft(set).TrimRight(set);
}

CString& CString::TrimLeft() {
    TrimLeftIf(m_text, IsSpace<wchar_t>);
    return *this;
}

CString& CString::TrimLeft(wchar_t ch) {
    TrimLeftIf(m_text, [ch](wchar_t c) { return c == ch; });
    return *this;
}

CString& CString::TrimLeft(const wchar_t* set) {
    TrimLeftIf(m_text, [set = OrEmpty(set)](wchar_t c) { return InSet(c, set); });
    return *this;
}

CString& CString::TrimRight() {
    TrimRightIf(m_text, IsSpace<wchar_t>);
    return *this;
}

CString& CString::TrimRight(wchar_t ch) {
    TrimRightIf(m_text, [ch](wchar_t c) { return c == ch; });
    return *this;
}

CString& CString::TrimRight(const wchar_t* set) {
    TrimRightIf(m_text, [set = OrEmpty(set)](wchar_t c) { return InSet(c, set); });
    return *this;
}

CString& CString::MakeUpper() {
    UpperAscii(m_text);
    return *this;
}

CString& CString::MakeLower() {
    LowerAscii(m_text);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

wchar_t* CString::GetBuffer(int minLength) {
    return Buffer(m_text, minLength);
}

wchar_t* CString::GetBufferSetLength(int length) {
    // As in the constructor, a negative length counts as 0.
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    Release(m_text, newLength);
}

std::ostream& operator<<(std::ostream& out, const CString& text) {
    // Writes UTF-8 bytes, so wide text can go to narrow streams such as logs and test messages.
    return out << kv::ToUtf8(text.Str());
}
std::ostream& operator<<(std::ostream& out, const CStringA& text) {
    // Already UTF-8, so the bytes go out unchanged.
    return out << text.Str();
}
