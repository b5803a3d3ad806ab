/*
 * Formats printf-style text for char and wchar_t through one template, taking arguments as an
 * array of tagged Arg values instead of C varargs. Engine copies literal text, parses each %
 * sequence into a Directive, takes arguments strictly from left to right and renders each by its
 * tagged kind. Numbers go through snprintf under the "C" locale, while text, characters and
 * pointers are padded here so that width counts code points. An argument that is missing or of the
 * wrong kind yields "<?>" in the output, and formatting carries on. CopyOut and WriteOut then hand
 * a finished string to a buffer or a stream.
 */
#include "platform/base/Format.h"

#include "platform/base/LiveObjects.h"
#include "platform/base/Utf.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale.h>

namespace kv::fmt {

namespace {

// Shared by all threads, hence atomic. It is read only in builds without NDEBUG, where a mismatch
// stops at the assert unless this is switched off.
std::atomic<bool> g_mismatchAsserts{true};

// Width and precision beyond this are clamped so that a bad format cannot ask for gigabytes.
constexpr int kMaxField = 100000;

enum class Length { Default, Char, Short, Long, LongLong, Size, LongDouble, Wide };

// One parsed % sequence. Conversion fills it from left to right, and the Render methods only read
// it.
struct Directive {
    std::string flags; // any of "-+ #0", as written
    // Mirrors a '-' in flags: Pad reads this, while CFormat passes flags on to snprintf. A change
    // to one must be made to the other, or numbers and text would align differently.
    bool left = false;
    int width = -1;     // -1: none
    int precision = -1; // -1: none
    Length length = Length::Default;
    char conversion = 0;
};

// The "C" locale, whatever the process's global locale says.
class CLocaleScope {
public:
    // uselocale switches the calling thread only, so other threads keep their locale. The previous
    // one must come back on every exit path, which is why the destructor does it and copying is
    // deleted.
    CLocaleScope() : m_previous(uselocale(Locale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t Locale() {
        // Created once, on first use, and kept for the life of the process, so formatting a number
        // does not build a locale each time.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t m_previous;
};

// Runs snprintf with one conversion built from the directive (flags, width, precision) and `suffix`
// (length modifier and conversion letter).
template <class T> std::string CFormat(const Directive& directive, const char* suffix, T value) {
    // Flags "-", width 8, precision 2 and suffix "f" give "%-8.2f". The suffix must name exactly
    // the type T, since snprintf trusts it.
    std::string f = "%" + directive.flags;
    if (directive.width >= 0)
        f += std::to_string(directive.width);
    if (directive.precision >= 0)
        f += "." + std::to_string(directive.precision);
    f += suffix;
    CLocaleScope locale;
    char small[128];
    const int n = std::snprintf(small, sizeof small, f.c_str(), value);
    if (n < 0)
        return "<?>";
    // n leaves out the terminating zero, so 127 characters still fit the stack buffer. From 128
    // on, the text is formatted again into a string of the size just learned, with one extra place
    // for the zero that resize then drops.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), f.c_str(), value);
    big.resize(static_cast<size_t>(n));
    return big;
}

bool IsInteger(const Arg& a) {
    return a.kind == ArgKind::Signed || a.kind == ArgKind::Unsigned || a.kind == ArgKind::NarrowChar ||
           a.kind == ArgKind::WideChar;
}

// A signed value is sign-extended to 64 bits here, so the later cut to a narrower width gives the
// usual two's complement result: -1 becomes all ones.
uint64_t RawBits(const Arg& a) {
    return a.kind == ArgKind::Signed ? static_cast<uint64_t>(a.s) : a.u;
}

// An object registered as live is written as its key, so that the text can be read back safely;
// any other pointer as its address, which never resolves when it is read back.
uint64_t PointerText(const void* pointer) {
    const uint64_t key = LiveObjects::KeyOf(pointer);
    return key ? key : reinterpret_cast<uintptr_t>(pointer);
}

// The value as the conversion reads it: truncated to the width its length modifier names.
int64_t SignedValue(const Arg& a, Length length) {
    const uint64_t bits = RawBits(a);
    switch (length) {
    case Length::Char:
        return static_cast<int8_t>(bits);
    case Length::Short:
        return static_cast<int16_t>(bits);
    case Length::LongLong:
    case Length::Size:
        return static_cast<int64_t>(bits);
    // No modifier, 'l', 'w' and 'L' all read 32 bits, because long has 32 bits on Windows. A
    // 64-bit 4294967297 printed with %ld therefore gives 1; it needs %lld, %I64d or %zd to come
    // out whole.
    default:
        return static_cast<int32_t>(bits);
    }
}

// The same widths as SignedValue but zero-extended: -1 prints as ffff with %hx and as 4294967295
// with %u.
uint64_t UnsignedValue(const Arg& a, Length length) {
    const uint64_t bits = RawBits(a);
    switch (length) {
    case Length::Char:
        return static_cast<uint8_t>(bits);
    case Length::Short:
        return static_cast<uint16_t>(bits);
    case Length::LongLong:
    case Length::Size:
        return bits;
    default:
        return static_cast<uint32_t>(bits);
    }
}

// Units of text as counted for width and precision: code points, also in UTF-8.
size_t CountUnits(const std::wstring& s) {
    return s.size();
}
size_t CountUnits(const std::string& s) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "é" is two bytes but
    // one unit.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

void CutUnits(std::wstring& s, size_t units) {
    if (s.size() > units)
        s.resize(units);
}

void CutUnits(std::string& s, size_t units) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // The cut comes at the first byte of the character after the last one kept, so no
            // sequence is split. With units 2, "aéb" (4 bytes) is cut at index 3 and keeps both
            // bytes of "é".
            if (seen == units) {
                s.resize(i);
                return;
            }
            ++seen;
        }
    }
}

// Widens byte by byte, which is right only for ASCII. UTF-8 text has to go through FromNarrow
// instead.
std::wstring Widen(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

template <class C> std::basic_string<C> FromNarrow(const char* text, size_t length) {
    if constexpr (std::is_same_v<C, char>)
        return std::string(text, length);
    else
        return FromUtf8(std::string_view(text, length));
}

template <class C> std::basic_string<C> FromWide(const wchar_t* text, size_t length) {
    if constexpr (std::is_same_v<C, wchar_t>)
        return std::wstring(text, length);
    else
        return ToUtf8(std::wstring_view(text, length));
}

template <class C> std::basic_string<C> FromAscii(const std::string& ascii) {
    if constexpr (std::is_same_v<C, char>)
        return ascii;
    else
        return Widen(ascii);
}

// Serves a single Run: the argument position is never reset and the output is moved out at the
// end. The argument array is borrowed and must outlive the call.
template <class C> class Engine {
public:
    using String = std::basic_string<C>;

    Engine(const Arg* args, size_t count) : m_args(args), m_count(count) {}

    String Run(std::basic_string_view<C> format) {
        size_t i = 0;
        while (i < format.size()) {
            const size_t percent = format.find(C('%'), i);
            if (percent == format.npos) {
                m_out.append(format.substr(i));
                break;
            }
            m_out.append(format.substr(i, percent - i));
            // Conversion returns an index past the '%', so the loop moves forward even on
            // malformed input.
            i = Conversion(format, percent);
        }
        return std::move(m_out);
    }

private:
    // Handles the conversion starting at format[start] == '%'; returns the index after it.
    size_t Conversion(std::basic_string_view<C> format, size_t start) {
        size_t i = start + 1;
        Directive directive;
        bool broken = false;
        for (; i < format.size(); ++i) {
            const C c = format[i];
            if (c != '-' && c != '+' && c != ' ' && c != '#' && c != '0')
                break;
            if (c == '-')
                directive.left = true;
            directive.flags += static_cast<char>(c);
        }
        if (i < format.size() && format[i] == '*') {
            ++i;
            const Arg* a = Take();
            // A bad '*' argument is only noted here. Parsing goes on and the value argument is
            // still taken below, so that later conversions keep their own arguments: in "%*d %s"
            // with text for the '*', the number is used up, "<?>" is written and %s still gets its
            // string.
            if (!a || !IsInteger(*a)) {
                broken = true;
            } else {
                // A negative run-time width means left alignment, as in C: -5 acts like "-5" in
                // the format. Negating in 64 bits keeps the smallest 32-bit value from overflowing
                // before the clamp.
                const int64_t w = SignedValue(*a, Length::Default);
                if (w < 0) {
                    directive.left = true;
                    directive.flags += '-';
                }
                directive.width = static_cast<int>(std::min<int64_t>(w < 0 ? -w : w, kMaxField));
            }
        } else {
            directive.width = Number(format, i);
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (i < format.size() && format[i] == '*') {
                ++i;
                const Arg* a = Take();
                if (!a || !IsInteger(*a))
                    broken = true;
                else
                    directive.precision = static_cast<int>(
                        std::clamp<int64_t>(SignedValue(*a, Length::Default), -1, kMaxField));
            } else if (i < format.size() && format[i] == '-') {
                // A precision built at run time from a negative count: no precision at all.
                ++i;
                // Called only to step over the digits; the number itself is dropped.
                Number(format, i);
                directive.precision = -1;
            } else {
                // A '.' without digits means precision 0, while Number reports missing digits as
                // -1.
                directive.precision = std::max(Number(format, i), 0);
            }
        }
        i = LengthModifier(format, i, directive);
        // The format ended inside a conversion, so it is copied as written: "100%" prints "100%".
        if (i >= format.size()) {
            m_out.append(format.substr(start));
            return format.size();
        }
        // Wide characters above ASCII become '?', which is no conversion letter. Plain narrowing
        // would turn U+0164 into 0x64, which is 'd'.
        directive.conversion = static_cast<char>(format[i] < 0x80 ? format[i] : '?');
        ++i;
        // Returns before Take, so "%%" uses no argument.
        if (directive.conversion == '%') {
            m_out += C('%');
            return i;
        }
        // strchr also finds the terminating zero of its list, so a zero character in the format
        // needs its own test. Unknown conversions are copied as written and take no value
        // argument.
        if (!std::strchr("diuxXocCsSfFeEgGaAp", directive.conversion) || directive.conversion == 0) {
            m_out.append(format.substr(start, i - start));
            return i;
        }
        const Arg* a = Take();
        if (broken || !a || !Render(directive, *a))
            Mismatch();
        return i;
    }

    // Returns -1 and leaves i alone when there is no digit. The clamp at each step keeps a long
    // run of digits from overflowing while still consuming all of it.
    static int Number(std::basic_string_view<C> format, size_t& i) {
        if (i >= format.size() || format[i] < '0' || format[i] > '9')
            return -1;
        int64_t n = 0;
        for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
            n = std::min<int64_t>(n * 10 + (format[i] - '0'), kMaxField);
        return static_cast<int>(n);
    }

    static size_t LengthModifier(std::basic_string_view<C> format, size_t i, Directive& directive) {
        // Reads zero past the end, so looking ahead for "ll" or "I64" needs no bounds checks.
        auto at = [&](size_t k) -> C { return i + k < format.size() ? format[i + k] : C(0); };
        switch (at(0)) {
        case 'h':
            if (at(1) == 'h') {
                directive.length = Length::Char;
                return i + 2;
            }
            directive.length = Length::Short;
            return i + 1;
        case 'l':
            if (at(1) == 'l') {
                directive.length = Length::LongLong;
                return i + 2;
            }
            directive.length = Length::Long;
            return i + 1;
        case 'L':
            directive.length = Length::LongDouble;
            return i + 1;
        case 'w':
            directive.length = Length::Wide;
            return i + 1;
        case 'z':
        case 'j':
        case 't':
            directive.length = Length::Size;
            return i + 1;
        case 'I':
            if (at(1) == '6' && at(2) == '4') {
                directive.length = Length::LongLong;
                return i + 3;
            }
            if (at(1) == '3' && at(2) == '2') {
                directive.length = Length::Long;
                return i + 3;
            }
            // A bare 'I' is the Windows modifier for pointer-sized integers, read as 64 bits here.
            // "I64" and "I32" have to be tested first, or their digits would be taken for the
            // conversion letter.
            directive.length = Length::Size;
            return i + 1;
        default:
            return i;
        }
    }

    // Gives null once the arguments run out, which the callers treat as a mismatch. Surplus
    // arguments are ignored.
    const Arg* Take() { return m_next < m_count ? &m_args[m_next++] : nullptr; }

    void Mismatch() {
#ifndef NDEBUG
        assert(!g_mismatchAsserts.load() && "format conversion does not fit its argument");
#endif
        m_out += FromAscii<C>("<?>");
    }

    // Appends text padded with blanks to the directive's width.
    void Pad(const Directive& directive, const String& text) {
        // Width counts code points, so "é" under %5s gets four blanks although it is two bytes in
        // UTF-8. The '0' flag has no effect here; the fill is blanks.
        const size_t units = CountUnits(text);
        const size_t width = directive.width < 0 ? 0 : static_cast<size_t>(directive.width);
        if (units >= width) {
            m_out += text;
            return;
        }
        const String fill(width - units, C(' '));
        m_out += directive.left ? text + fill : fill + text;
    }

    // Returns false, with nothing appended, when the argument's kind does not fit the letter;
    // Conversion then writes the marker.
    bool Render(const Directive& directive, const Arg& a) {
        switch (directive.conversion) {
        case 'd':
        case 'i':
            if (!IsInteger(a))
                return false;
            // The value is already cut to its named width and is then passed as long long, so
            // "lld" is right whatever modifier the format had.
            m_out += FromAscii<C>(
                CFormat(directive, "lld", static_cast<long long>(SignedValue(a, directive.length))));
            return true;
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            if (!IsInteger(a))
                return false;
            const char suffix[] = {'l', 'l', directive.conversion, '\0'};
            m_out += FromAscii<C>(CFormat(
                directive, suffix, static_cast<unsigned long long>(UnsignedValue(a, directive.length))));
            return true;
        }
        case 'c':
        case 'C':
            return RenderChar(directive, a);
        case 's':
        case 'S':
            return RenderText(directive, a);
        case 'p':
            return RenderPointer(directive, a);
        default: {
            // The floating-point letters remain. An integer is not converted for them: 1 passed to
            // %f is a mismatch, 1.0 is not.
            if (a.kind != ArgKind::Floating)
                return false;
            const char suffix[] = {directive.conversion, '\0'};
            // The sign of a NaN is noise from the computation that made it; print "nan" alone.
            const double value = std::isnan(a.d) ? std::copysign(a.d, 1.0) : a.d;
            m_out += FromAscii<C>(CFormat(directive, suffix, value));
            return true;
        }
        }
    }

    bool RenderChar(const Directive& directive, const Arg& a) {
        if (!IsInteger(a))
            return false;
        const uint32_t code =
            static_cast<uint32_t>(a.kind == ArgKind::Signed ? static_cast<uint64_t>(a.s) : a.u);
        // In narrow output a char goes out as its raw byte, so a UTF-8 sequence sent byte by byte
        // stays intact. Any other integer is a code point and is encoded as UTF-8.
        if constexpr (std::is_same_v<C, char>) {
            if (a.kind == ArgKind::NarrowChar)
                Pad(directive, String(1, static_cast<char>(code)));
            else
                Pad(directive, ToUtf8(std::wstring(1, static_cast<wchar_t>(code))));
        } else {
            Pad(directive, String(1, static_cast<wchar_t>(code)));
        }
        return true;
    }

    // The argument's own kind decides how text is read, so %s, %S, %hs and %ls all accept narrow
    // and wide strings alike.
    bool RenderText(const Directive& directive, const Arg& a) {
        String text;
        // Must come before any read through the pointer: a value below 65536 is an id and not an
        // address. Null is left out of the test because it prints as "(null)".
        if ((a.kind == ArgKind::NarrowText && IS_INTRESOURCE(a.narrow) && a.narrow) ||
            (a.kind == ArgKind::WideText && IS_INTRESOURCE(a.wide) && a.wide))
            return false; // a resource id, not text
        if (a.kind == ArgKind::Null || (a.kind == ArgKind::NarrowText && !a.narrow) ||
            (a.kind == ArgKind::WideText && !a.wide)) {
            text = FromAscii<C>("(null)");
        } else if (a.kind == ArgKind::NarrowText) {
            // Without a stored length the text must end in a zero even when a precision is given,
            // because the precision is applied only after the whole text has been converted.
            text = FromNarrow<C>(a.narrow, a.length == Arg::npos ? std::strlen(a.narrow) : a.length);
        } else if (a.kind == ArgKind::WideText) {
            text = FromWide<C>(a.wide, a.length == Arg::npos ? std::wcslen(a.wide) : a.length);
        } else {
            return false;
        }
        if (directive.precision >= 0)
            CutUnits(text, static_cast<size_t>(directive.precision));
        Pad(directive, text);
        return true;
    }

    bool RenderPointer(const Directive& directive, const Arg& a) {
        uint64_t value = 0;
        // Strings are accepted too and print their pointer, not their text. Characters and
        // floating-point values are mismatches.
        if (a.kind == ArgKind::Pointer || a.kind == ArgKind::NarrowText || a.kind == ArgKind::WideText)
            value = PointerText(a.pointer);
        else if (a.kind == ArgKind::Signed || a.kind == ArgKind::Unsigned)
            value = RawBits(a);
        else if (a.kind != ArgKind::Null)
            return false;
        // Sixteen upper-case hex digits and the terminating zero: 31 prints as 000000000000001F.
        // Precision and the '#' flag are not used.
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llX", static_cast<unsigned long long>(value));
        Pad(directive, FromAscii<C>(digits));
        return true;
    }

    const Arg* m_args;
    size_t m_count;
    size_t m_next = 0;
    String m_out;
};

// Follows snprintf: the result is the full text length even if less was copied, so a return value
// of size or more means truncation. A null buffer or zero size only measures; otherwise the buffer
// always ends in a zero.
template <class C> int CopyTo(C* buffer, size_t size, const std::basic_string<C>& text) {
    if (buffer && size > 0) {
        const size_t n = std::min(text.size(), size - 1);
        std::char_traits<C>::copy(buffer, text.data(), n);
        buffer[n] = C(0);
    }
    return static_cast<int>(text.size());
}

} // namespace

std::wstring FormatArgs(std::wstring_view format, const Arg* args, size_t count) {
    return Engine<wchar_t>(args, count).Run(format);
}

std::string FormatArgs(std::string_view format, const Arg* args, size_t count) {
    return Engine<char>(args, count).Run(format);
}

// Affects the whole process. With it off, mismatches in debug builds can be observed as "<?>" in
// the output.
void SetMismatchAsserts(bool on) {
    g_mismatchAsserts = on;
}

int CopyOut(char* buffer, size_t size, const std::string& text) {
    return CopyTo(buffer, size, text);
}
int CopyOut(wchar_t* buffer, size_t size, const std::wstring& text) {
    return CopyTo(buffer, size, text);
}

// The caller supplies units, the count to report on success, because the number of UTF-8 bytes
// written may differ from the length of the original text. A null file or short write gives -1;
// empty text succeeds without touching the file.
int WriteOut(FILE* file, const std::string& utf8, int units) {
    if (!file)
        return -1;
    if (!utf8.empty() && std::fwrite(utf8.data(), 1, utf8.size(), file) != utf8.size())
        return -1;
    return units;
}

} // namespace kv::fmt
