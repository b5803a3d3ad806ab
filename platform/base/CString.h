// CString (wide text, one code point per wchar_t) and CStringA (UTF-8 bytes), with the search,
// cut and case operations of the Windows string class. Positions and lengths count units of the
// underlying string; every out-of-range position or count is clamped, and a failed search gives -1.
#pragma once

#include "platform/base/Export.h"
#include "platform/base/FormatArg.h"
#include "platform/base/WinTypes.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

class CString;

/// Narrow text: UTF-8 bytes over std::string.
class KV_EXPORT_CLASS CStringA {
public:
    CStringA() = default;
    CStringA(const CStringA&) = default;
    CStringA(CStringA&&) noexcept = default;
    CStringA(std::nullptr_t) {}
    /// A null pointer gives an empty string.
    CStringA(const char* text);
    CStringA(const char* text, int length);
    /// Converts to UTF-8.
    CStringA(const wchar_t* text);
    CStringA(const CString& text);
    CStringA(char ch, int repeat = 1);
    CStringA(const std::string& text) : m_text(text) {}
    CStringA(std::string&& text) noexcept : m_text(std::move(text)) {}

    CStringA& operator=(const CStringA&) = default;
    CStringA& operator=(CStringA&&) noexcept = default;
    CStringA& operator=(const char* text);
    CStringA& operator=(const wchar_t* text);
    CStringA& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    /// The byte at `index`, or 0 when it is out of range.
    char GetAt(int index) const;
    /// Ignored when `index` is out of range.
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator LPCSTR() const { return m_text.c_str(); }
    LPCSTR GetString() const { return m_text.c_str(); }
    const std::string& Str() const { return m_text; }

    CStringA& operator+=(const CStringA& text);
    CStringA& operator+=(const char* text);
    CStringA& operator+=(char ch);

    int Compare(const char* text) const;
    /// ASCII letters fold to lower case; everything else compares by byte value.
    int CompareNoCase(const char* text) const;

    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;
    CStringA Mid(int first) const;
    CStringA Mid(int first, int count) const;
    CStringA Left(int count) const;
    CStringA Right(int count) const;
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);
    CStringA& Trim();
    CStringA& Trim(char ch);
    CStringA& Trim(const char* set);
    CStringA& TrimLeft();
    CStringA& TrimLeft(char ch);
    CStringA& TrimLeft(const char* set);
    CStringA& TrimRight();
    CStringA& TrimRight(char ch);
    CStringA& TrimRight(const char* set);
    CStringA& MakeUpper();
    CStringA& MakeLower();

    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    /// -1 takes the length up to the first zero byte.
    void ReleaseBuffer(int newLength = -1);

    /// Replaces the text with the formatted result (the one formatting engine, UTF-8 format).
    template <class... Args> void Format(const char* format, const Args&... args);
    template <class... Args> void AppendFormat(const char* format, const Args&... args);

private:
    std::string m_text;
};

/// Wide text over std::wstring; narrow input is UTF-8.
class KV_EXPORT_CLASS CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(std::nullptr_t) {}
    /// A null pointer gives an empty string.
    CString(const wchar_t* text);
    /// At most `length` characters; stops early at a zero.
    CString(const wchar_t* text, int length);
    /// UTF-8; a null pointer gives an empty string.
    CString(const char* text);
    CString(const CStringA& text);
    CString(wchar_t ch, int repeat = 1);
    CString(const std::wstring& text) : m_text(text) {}
    CString(std::wstring&& text) noexcept : m_text(std::move(text)) {}
    CString(std::wstring_view text) : m_text(text) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const wchar_t* text);
    CString& operator=(const char* text);
    CString& operator=(const CStringA& text);
    CString& operator=(wchar_t ch);
    CString& operator=(const std::wstring& text);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    /// The character at `index`, or 0 when it is out of range.
    wchar_t GetAt(int index) const;
    /// Ignored when `index` is out of range.
    void SetAt(int index, wchar_t ch);
    wchar_t operator[](int index) const { return GetAt(index); }
    operator LPCWSTR() const { return m_text.c_str(); }
    LPCWSTR GetString() const { return m_text.c_str(); }
    /// The underlying standard string.
    const std::wstring& Str() const { return m_text; }

    CString& operator+=(const CString& text);
    CString& operator+=(const wchar_t* text);
    CString& operator+=(const char* text);
    CString& operator+=(const CStringA& text);
    CString& operator+=(wchar_t ch);

    /// <0, 0 or >0 by code point.
    int Compare(const wchar_t* text) const;
    /// ASCII letters fold to lower case ('_' sorts before letters); the rest compares by code point.
    int CompareNoCase(const wchar_t* text) const;
    int Collate(const wchar_t* text) const { return Compare(text); }
    int CollateNoCase(const wchar_t* text) const { return CompareNoCase(text); }

    /// Position of `ch` at or after `start`, or -1; a negative start counts as 0.
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* text, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* set) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const wchar_t* set) const;
    CString SpanExcluding(const wchar_t* set) const;
    /// The next token at or after `start`, skipping leading delimiters; `start` becomes the
    /// position after the token, or -1 (with an empty result) when no token is left.
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    /// Returns the number of replacements; an empty `oldText` replaces nothing.
    int Replace(wchar_t oldCh, wchar_t newCh);
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Remove(wchar_t ch);
    /// Returns the new length; the index is clamped to 0…length.
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* text);
    /// Returns the new length.
    int Delete(int index, int count = 1);

    /// Whitespace is space, \t, \r, \n, \v and \f.
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const wchar_t* set);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const wchar_t* set);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const wchar_t* set);

    /// ASCII letters only, as the "C" locale does.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    /// A writable buffer of at least `minLength` characters plus a terminating zero.
    wchar_t* GetBuffer(int minLength = 0);
    wchar_t* GetBufferSetLength(int length);
    /// -1 takes the length up to the first zero.
    void ReleaseBuffer(int newLength = -1);

    /// Replaces the text with the formatted result.
    template <class... Args> void Format(const wchar_t* format, const Args&... args);
    /// Formats with the string resource `formatId` as the format.
    template <class... Args> void Format(UINT formatId, const Args&... args);
    template <class... Args> void AppendFormat(const wchar_t* format, const Args&... args);

    /// Loads a string resource from the current resource handle (defined with the resources).
    BOOL LoadString(UINT id);
    /// A new BSTR holding the text (defined with the COM runtime).
    BSTR AllocSysString() const;
    /// Frees *bstr and replaces it with a copy of the text (defined with the COM runtime).
    BSTR SetSysString(BSTR* bstr) const;

private:
    std::wstring m_text;
};

namespace kv {
/// -1, 0 or 1 by code point. Wide text is compared element by element: the C library's vectorised
/// wmemcmp reads past the end of short strings, which memory checkers report in every caller.
inline int CompareCodePoints(std::wstring_view a, std::wstring_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
} // namespace kv

// Comparisons by code point (CString) or byte (CStringA); the other relations follow from <=>.
inline bool operator==(const CString& a, const CString& b) {
    return a.GetLength() == b.GetLength() && kv::CompareCodePoints(a.Str(), b.Str()) == 0;
}
inline bool operator==(const CString& a, const wchar_t* b) {
    return kv::CompareCodePoints(a.Str(), b ? b : L"") == 0;
}
inline std::strong_ordering operator<=>(const CString& a, const CString& b) {
    return kv::CompareCodePoints(a.Str(), b.Str()) <=> 0;
}
inline std::strong_ordering operator<=>(const CString& a, const wchar_t* b) {
    return kv::CompareCodePoints(a.Str(), b ? b : L"") <=> 0;
}

inline CString operator+(const CString& a, const CString& b) {
    return CString(a.Str() + b.Str());
}
inline CString operator+(const CString& a, const wchar_t* b) {
    return CString(a.Str() + (b ? b : L""));
}
inline CString operator+(const wchar_t* a, const CString& b) {
    return CString((a ? a : L"") + b.Str());
}
inline CString operator+(const CString& a, wchar_t b) {
    return CString(a.Str() + b);
}
inline CString operator+(wchar_t a, const CString& b) {
    return CString(a + b.Str());
}

inline bool operator==(const CStringA& a, const CStringA& b) {
    return a.Str() == b.Str();
}
inline bool operator==(const CStringA& a, const char* b) {
    return a.Str() == (b ? b : "");
}
inline std::strong_ordering operator<=>(const CStringA& a, const CStringA& b) {
    return a.Str().compare(b.Str()) <=> 0;
}
inline std::strong_ordering operator<=>(const CStringA& a, const char* b) {
    return a.Str().compare(b ? b : "") <=> 0;
}

inline CStringA operator+(const CStringA& a, const CStringA& b) {
    return CStringA(a.Str() + b.Str());
}
inline CStringA operator+(const CStringA& a, const char* b) {
    return CStringA(a.Str() + (b ? b : ""));
}
inline CStringA operator+(const char* a, const CStringA& b) {
    return CStringA((a ? a : "") + b.Str());
}
inline CStringA operator+(const CStringA& a, char b) {
    return CStringA(a.Str() + b);
}

/// Writes the text as UTF-8 (test messages, logs).
std::ostream& operator<<(std::ostream& out, const CString& text);
std::ostream& operator<<(std::ostream& out, const CStringA& text);

/// CString and CStringA go to %s as text.
inline kv::fmt::Arg MakeFormatArg(const CString& text) {
    return kv::fmt::MakeFormatArg(text.Str());
}
inline kv::fmt::Arg MakeFormatArg(const CStringA& text) {
    return kv::fmt::MakeFormatArg(text.Str());
}

template <> struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::wstring>()(s.Str()); }
};
template <> struct std::hash<CStringA> {
    size_t operator()(const CStringA& s) const noexcept { return std::hash<std::string>()(s.Str()); }
};

namespace kv::fmt {
template <class... Args> std::wstring FormatWide(std::wstring_view format, const Args&... args) {
    using kv::fmt::MakeFormatArg;
    const Arg captured[] = {MakeFormatArg(args)..., Arg()};
    return FormatArgs(format, captured, sizeof...(Args));
}
template <class... Args> std::string FormatNarrow(std::string_view format, const Args&... args) {
    using kv::fmt::MakeFormatArg;
    const Arg captured[] = {MakeFormatArg(args)..., Arg()};
    return FormatArgs(format, captured, sizeof...(Args));
}
} // namespace kv::fmt

template <class... Args> inline void CString::Format(const wchar_t* format, const Args&... args) {
    m_text = kv::fmt::FormatWide(format ? format : L"", args...);
}

template <class... Args> inline void CString::Format(UINT formatId, const Args&... args) {
    CString format;
    format.LoadString(formatId);
    m_text = kv::fmt::FormatWide(format.Str(), args...);
}

template <class... Args> inline void CString::AppendFormat(const wchar_t* format, const Args&... args) {
    m_text += kv::fmt::FormatWide(format ? format : L"", args...);
}

template <class... Args> inline void CStringA::Format(const char* format, const Args&... args) {
    m_text = kv::fmt::FormatNarrow(format ? format : "", args...);
}

template <class... Args> inline void CStringA::AppendFormat(const char* format, const Args&... args) {
    m_text += kv::fmt::FormatNarrow(format ? format : "", args...);
}
