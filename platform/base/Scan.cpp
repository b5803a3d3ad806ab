/*
 * Walks a format string against a text and stores each converted field as its typed target
 * dictates. ScanTargets builds a Scanner for its character width; Run handles blanks and literals
 * itself and hands each conversion to a parser for that kind of field. The parsers measure a field
 * ahead of the shared position and move it only once the field is accepted. The first mismatch or
 * early end of the text stops the run, and Finish turns the state reached into the return value.
 */
#include "platform/base/Scan.h"

#include "platform/base/LiveObjects.h"
#include "platform/base/Utf.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace kv::scan {

namespace {

// The largest size_t, so the parsers' "n < width" tests need no special case for a missing width.
// For %c it is replaced by 1.
constexpr size_t kNoWidth = std::numeric_limits<size_t>::max();

// Failed and EndOfInput both stop the scan; they differ only in Finish, where an end of input
// before the first conversion gives -1.
enum class Result { Matched, Failed, EndOfInput };

template <class C> bool IsSpace(C c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Letters run on past F, and 99 lies above every base in use, so "DigitValue(c) < base" is a
// complete digit test: 'g' gives 16 and fails for hexadecimal.
template <class C> int DigitValue(C c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'z')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z')
        return static_cast<int>(c - 'A' + 10);
    return 99;
}

template <class C> bool IsLetter(C c, char lower) {
    return c == lower || c == lower - 'a' + 'A';
}

// Keeps the low bytes of the value, whatever the target's signedness: -1 arrives as all ones and
// becomes 0xFFFF in two bytes. The copy by memcpy puts no alignment demand on the target.
void StoreInteger(const Target& t, uint64_t bits) {
    switch (t.size) {
    case 1: {
        const uint8_t v = static_cast<uint8_t>(bits);
        std::memcpy(t.where, &v, 1);
        break;
    }
    case 2: {
        const uint16_t v = static_cast<uint16_t>(bits);
        std::memcpy(t.where, &v, 2);
        break;
    }
    case 4: {
        const uint32_t v = static_cast<uint32_t>(bits);
        std::memcpy(t.where, &v, 4);
        break;
    }
    default:
        std::memcpy(t.where, &bits, 8);
        break;
    }
}

// Good for a single Run, since the position and counters are not reset. The text and the targets
// are borrowed and must outlive it.
template <class C> class Scanner {
public:
    using View = std::basic_string_view<C>;

    Scanner(View text, const Target* targets, size_t count)
        : m_in(text), m_targets(targets), m_count(count) {}

    int Run(View format) {
        size_t f = 0;
        while (f < format.size()) {
            const C c = format[f];
            // A blank in the format matches any run of blanks in the text, including none.
            if (IsSpace(c)) {
                SkipSpace();
                ++f;
                continue;
            }
            if (c != '%' || (f + 1 < format.size() && format[f + 1] == '%')) {
                // A literal, or "%%" which matches one '%' after optional blanks.
                if (c == '%') {
                    SkipSpace();
                    ++f;
                }
                // After the step for "%%", format[f] is the second '%', so the same comparison
                // serves both cases. With format "a%d", empty text returns -1 and text "b" returns
                // 0.
                if (m_pos >= m_in.size())
                    return Finish(true);
                if (m_in[m_pos] != format[f])
                    return Finish(false);
                ++m_pos;
                ++f;
                continue;
            }
            const Result r = Conversion(format, f);
            if (r != Result::Matched)
                return Finish(r == Result::EndOfInput);
        }
        return m_assigned;
    }

private:
    // A suppressed conversion counts as converted though not as assigned, so "%*d %d" on "5"
    // returns 0 rather than -1.
    int Finish(bool endOfInput) const { return endOfInput && !m_converted ? -1 : m_assigned; }

    void SkipSpace() {
        while (m_pos < m_in.size() && IsSpace(m_in[m_pos]))
            ++m_pos;
    }

    // Parses the conversion at format[f] == '%' and advances f past it.
    Result Conversion(View format, size_t& f) {
        ++f;
        bool suppress = false;
        if (f < format.size() && format[f] == '*') {
            suppress = true;
            ++f;
        }
        size_t width = kNoWidth;
        if (f < format.size() && format[f] >= '1' && format[f] <= '9') {
            width = 0;
            // Clamping at each digit keeps a long width from overflowing size_t. The first digit
            // is not 0, so a width is at least 1.
            for (; f < format.size() && format[f] >= '0' && format[f] <= '9'; ++f)
                width = std::min<size_t>(width * 10 + static_cast<size_t>(format[f] - '0'), 1u << 20);
        }
        // Size prefixes are skipped without effect because the target carries its own size; the
        // same goes for I, I32 and I64 below.
        while (f < format.size() &&
               (format[f] == 'l' || format[f] == 'h' || format[f] == 'L' || format[f] == 'w' ||
                format[f] == 'z' || format[f] == 'j' || format[f] == 't'))
            ++f;
        if (f < format.size() && format[f] == 'I') {
            const bool sized = f + 2 < format.size() && ((format[f + 1] == '6' && format[f + 2] == '4') ||
                                                         (format[f + 1] == '3' && format[f + 2] == '2'));
            f += sized ? 3 : 1;
        }
        if (f >= format.size())
            return Result::Failed;
        const C conversion = format[f++];

        const Target* target = nullptr;
        // The target is claimed before the text is looked at, so a format with more conversions
        // than targets fails here instead of reading past the array.
        if (!suppress && conversion != 'n') {
            if (m_next >= m_count)
                return Result::Failed;
            target = &m_targets[m_next++];
        }
        // Handled ahead of the blank skipping and the end test, so it also works at the end of the
        // text. "%s%n" on "abc" stores 3, and the %n adds nothing to the returned count.
        if (conversion == 'n') {
            if (m_next >= m_count)
                return Result::Failed;
            const Target& t = m_targets[m_next++];
            if (t.kind != TargetKind::Integer)
                return Result::Failed;
            StoreInteger(t, m_pos);
            return Result::Matched;
        }
        // %c takes blanks as data, so it skips none and tests for the end of the text itself.
        if (conversion != 'c') {
            SkipSpace();
            if (m_pos >= m_in.size())
                return Result::EndOfInput;
        }
        Result r;
        switch (conversion) {
        case 'd':
            r = Integer(target, width, 10);
            break;
        case 'i':
            // Base 0 lets the field's own prefix choose between 8, 10 and 16.
            r = Integer(target, width, 0);
            break;
        case 'u':
            r = Integer(target, width, 10);
            break;
        case 'x':
        case 'X':
            r = Integer(target, width, 16);
            break;
        case 'o':
            r = Integer(target, width, 8);
            break;
        case 'p':
            r = Pointer(target, width);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            r = Floating(target, width);
            break;
        case 's':
            r = Text(target, width);
            break;
        case 'c':
            r = Chars(target, width == kNoWidth ? 1 : width);
            break;
        default:
            r = Result::Failed;
            break;
        }
        if (r == Result::Matched) {
            m_converted = true;
            if (target)
                ++m_assigned;
        }
        return r;
    }

    // Past the end this gives 0, which is no digit, sign or letter, so callers may look ahead
    // without a bounds test.
    C At(size_t i) const { return m_pos + i < m_in.size() ? m_in[m_pos + i] : C(0); }

    Result Integer(const Target* target, size_t width, int base) {
        if (target && target->kind != TargetKind::Integer)
            return Result::Failed;
        // n counts the characters taken so far. m_pos stays put until digits are found, so a
        // failed field consumes nothing.
        size_t n = 0;
        auto more = [&] { return n < width && m_pos + n < m_in.size(); };
        bool negative = false;
        if (more() && (At(n) == '-' || At(n) == '+')) {
            negative = At(n) == '-';
            ++n;
        }
        // The prefix is taken only when a hexadecimal digit follows inside the width. "0xg" under
        // %x therefore reads as 0 and leaves "xg" for the rest of the format.
        if ((base == 16 || base == 0) && more() && At(n) == '0' && n + 1 < width &&
            IsLetter(At(n + 1), 'x') && DigitValue(At(n + 2)) < 16 && n + 2 < width) {
            base = 16;
            n += 2;
        } else if (base == 0) {
            // The leading 0 is not consumed here, so it still counts as a digit and a lone "0" is
            // valid. "017" gives 15, while "09" gives 0 and leaves the 9.
            base = more() && At(n) == '0' ? 8 : 10;
        }
        uint64_t value = 0;
        size_t digits = 0;
        // Too large a number wraps modulo 2^64 and is not reported.
        for (; more() && DigitValue(At(n)) < base; ++n, ++digits)
            value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(At(n)));
        if (digits == 0)
            return Result::Failed;
        m_pos += n;
        // Two's complement negation in unsigned arithmetic, which cannot overflow: "-5" stored in
        // two bytes is 0xFFFB.
        if (negative)
            value = ~value + 1;
        if (target)
            StoreInteger(*target, value);
        return Result::Matched;
    }

    Result Pointer(const Target* target, size_t width) {
        if (target && target->kind != TargetKind::Pointer && target->kind != TargetKind::Integer)
            return Result::Failed;
        size_t n = 0;
        // As in Integer, "0x" counts as a prefix only with a digit after it; otherwise the 0 is
        // read as the whole number.
        if (At(0) == '0' && IsLetter(At(1), 'x') && DigitValue(At(2)) < 16 && width > 2)
            n = 2;
        uint64_t value = 0;
        size_t digits = 0;
        // Sixteen digits fill 64 bits exactly, so the value cannot overflow; a seventeenth digit
        // stays in the text.
        for (; digits < 16 && n < width && DigitValue(At(n)) < 16; ++n, ++digits)
            value = value * 16 + static_cast<uint64_t>(DigitValue(At(n)));
        if (digits == 0)
            return Result::Failed;
        m_pos += n;
        if (!target)
            return Result::Matched;
        if (target->kind == TargetKind::Integer) {
            StoreInteger(*target, value);
        } else {
            // The text came from outside: only a live key yields an object, never a raw address.
            void* p = LiveObjects::Resolve(value);
            std::memcpy(target->where, &p, sizeof p);
        }
        return Result::Matched;
    }

    // Matches the longest prefix that reads as a decimal floating number, "inf" or "nan".
    size_t FloatLength(size_t width) const {
        auto fits = [&](size_t k) { return k < width && m_pos + k < m_in.size(); };
        size_t n = 0;
        if (fits(n) && (At(n) == '-' || At(n) == '+'))
            ++n;
        // The longer word must come first, or "infinity" would stop after "inf". A partial word
        // such as "infin" matches "inf" and leaves "in".
        for (const char* word : {"infinity", "inf", "nan"}) {
            size_t k = 0;
            while (word[k] && fits(n + k) && IsLetter(At(n + k), word[k]))
                ++k;
            if (!word[k])
                return n + k;
        }
        size_t digits = 0;
        while (fits(n) && DigitValue(At(n)) < 10) {
            ++n;
            ++digits;
        }
        if (fits(n) && At(n) == '.') {
            ++n;
            while (fits(n) && DigitValue(At(n)) < 10) {
                ++n;
                ++digits;
            }
        }
        // One digit on either side of the point is enough: ".5" and "5." pass, a lone "." does
        // not.
        if (digits == 0)
            return 0;
        // The exponent is tried with a separate index and accepted only if it has a digit, so
        // "1e+" reads as 1 and leaves "e+".
        if (fits(n) && IsLetter(At(n), 'e')) {
            size_t k = n + 1;
            if (fits(k) && (At(k) == '-' || At(k) == '+'))
                ++k;
            if (fits(k) && DigitValue(At(k)) < 10) {
                while (fits(k) && DigitValue(At(k)) < 10)
                    ++k;
                n = k;
            }
        }
        return n;
    }

    Result Floating(const Target* target, size_t width) {
        if (target && target->kind != TargetKind::Floating)
            return Result::Failed;
        const size_t n = FloatLength(width);
        if (n == 0)
            return Result::Failed;
        // Narrowing loses nothing, since FloatLength accepts only ASCII characters.
        std::string ascii;
        for (size_t k = 0; k < n; ++k)
            ascii += static_cast<char>(At(k));
        m_pos += n;
        const char* first = ascii.c_str();
        // from_chars takes a leading '-' but not a '+'.
        if (*first == '+')
            ++first;
        double value = 0;
        const auto [end, ec] = std::from_chars(first, ascii.c_str() + ascii.size(), value);
        if (ec == std::errc::result_out_of_range) {
            // from_chars leaves the value alone out of range; strtod gives ±HUGE_VAL or the
            // nearest denormal or 0, as the C library's scanf does.
            static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
            value = strtod_l(first, nullptr, c);
        } else if (ec != std::errc() || end != ascii.c_str() + ascii.size()) {
            return Result::Failed;
        }
        if (!target)
            return Result::Matched;
        if (target->size == sizeof(float)) {
            const float v = static_cast<float>(value);
            std::memcpy(target->where, &v, sizeof v);
        } else {
            std::memcpy(target->where, &value, sizeof value);
        }
        return Result::Matched;
    }

    // A plain char or wchar_t pointer is refused for %s because its length is unknown; an array
    // brings its capacity, and the string classes grow.
    static bool TakesText(const Target& t) {
        switch (t.kind) {
        case TargetKind::StdString:
        case TargetKind::StdWString:
        case TargetKind::WideCString:
        case TargetKind::NarrowCString:
            return true;
        case TargetKind::NarrowChars:
        case TargetKind::WideChars:
            return t.isArray;
        default:
            return false;
        }
    }

    Result Text(const Target* target, size_t width) {
        if (target && !TakesText(*target))
            return Result::Failed;
        // Conversion has already skipped blanks and ruled out the end of the text, so the field
        // has at least one character.
        size_t n = 0;
        while (n < width && m_pos + n < m_in.size() && !IsSpace(At(n)))
            ++n;
        const View field = m_in.substr(m_pos, n);
        m_pos += n;
        if (target)
            Store(*target, field, true);
        return Result::Matched;
    }

    Result Chars(const Target* target, size_t width) {
        const bool buffer =
            target && (target->kind == TargetKind::NarrowChars || target->kind == TargetKind::WideChars);
        // A character buffer must have room for the full width: "%4c" needs an array of at least
        // 4, while a bare %c also fits a plain pointer.
        if (target && !(buffer ? width <= target->capacity : TakesText(*target)))
            return Result::Failed;
        if (m_pos >= m_in.size())
            return Result::EndOfInput;
        // Text shorter than the width is no failure; what is left is stored.
        const size_t n = std::min(width, m_in.size() - m_pos);
        const View field = m_in.substr(m_pos, n);
        m_pos += n;
        if (target)
            Store(*target, field, false);
        return Result::Matched;
    }

    // Stores text; `terminate` adds a zero after the characters in a character array (%s).
    static void Store(const Target& t, View field, bool terminate) {
        // Both encodings are prepared, so a target of either width can take a field from either
        // kind of text. Capacity is therefore applied after conversion, in UTF-8 bytes for a char
        // array.
        std::wstring wide;
        std::string narrow;
        if constexpr (std::is_same_v<C, wchar_t>) {
            wide.assign(field);
            narrow = ToUtf8(wide);
        } else {
            narrow.assign(field);
            wide = FromUtf8(narrow);
        }
        switch (t.kind) {
        case TargetKind::StdString:
            *static_cast<std::string*>(t.where) = narrow;
            break;
        case TargetKind::StdWString:
            *static_cast<std::wstring*>(t.where) = wide;
            break;
        case TargetKind::WideCString:
            *static_cast<CString*>(t.where) = CString(wide);
            break;
        case TargetKind::NarrowCString:
            *static_cast<CStringA*>(t.where) = CStringA(narrow);
            break;
        case TargetKind::NarrowChars:
            StoreChars(static_cast<char*>(t.where), t.capacity, narrow, terminate);
            break;
        case TargetKind::WideChars:
            StoreChars(static_cast<wchar_t*>(t.where), t.capacity, wide, terminate);
            break;
        default:
            break;
        }
    }

    // A field longer than the array is cut, keeping room for the zero.
    template <class D>
    static void StoreChars(D* out, size_t capacity, const std::basic_string<D>& s, bool terminate) {
        // The subtraction needs a capacity of at least 1, which holds because only arrays get this
        // far with terminate set. "hello" into char[4] stores "hel" and the zero, yet the whole
        // field is consumed. For %c, elements beyond the field keep their old values.
        const size_t room = terminate ? capacity - 1 : capacity;
        const size_t n = std::min(s.size(), room);
        std::char_traits<D>::copy(out, s.data(), n);
        if (terminate)
            out[n] = D(0);
    }

    View m_in;
    size_t m_pos = 0;
    const Target* m_targets;
    size_t m_count;
    // Index of the next unclaimed target; suppressed fields do not move it, but %n does.
    size_t m_next = 0;
    int m_assigned = 0;
    bool m_converted = false;
};

} // namespace

// The count leaves out the blank Target that Scan appends so that its array is not empty when no
// targets are passed.
int ScanTargets(std::wstring_view text, std::wstring_view format, const Target* targets, size_t count) {
    return Scanner<wchar_t>(text, targets, count).Run(format);
}

int ScanTargets(std::string_view text, std::string_view format, const Target* targets, size_t count) {
    return Scanner<char>(text, targets, count).Run(format);
}

} // namespace kv::scan
